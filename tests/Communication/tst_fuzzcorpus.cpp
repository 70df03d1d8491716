// Replays the inputs the link fuzz target found interesting (tools/fuzz-link.sh)
// through the same framing, reply check and state reader, and those of the
// reply fuzz targets through the same command readers and what follows them;
// any crash, sanitizer report or broken limit fails the test.

#include "../../fuzz/LinkFuzzInput.h"
#include "../../fuzz/ReplyFuzzInput.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTest>

class tst_FuzzCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // Malformed replies are logged one by one; thousands of lines say nothing here.
        QLoggingCategory::setFilterRules(QStringLiteral("velmarin.link.debug=false"));
        ReplyFuzz::setUp();
    }
    void cleanupTestCase() { Job::setTagLevelNameSource({}); }
    void replay_data();
    void replay();
    void replayReplies_data();
    void replayReplies();
};

void tst_FuzzCorpus::replay_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(VELMARIN_SOURCE_DIR "/tests/Communication/fuzz-corpus"));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY2(!names.isEmpty(), qPrintable(dir.path()));
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void tst_FuzzCorpus::replay()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    runLinkFuzzInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

void tst_FuzzCorpus::replayReplies_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("path");
    const struct {
        ReplyFamily family;
        const char* folder;
    } families[] = {{ReplyFamily::Jobs, "jobs"},
                    {ReplyFamily::Samples, "samples"},
                    {ReplyFamily::System, "system"},
                    {ReplyFamily::Settings, "settings"},
                    {ReplyFamily::Targeting, "targeting"}};
    for (const auto& f : families) {
        const QDir dir(QStringLiteral(VELMARIN_SOURCE_DIR "/tests/Communication/fuzz-corpus-replies/")
                       + QLatin1String(f.folder));
        const QStringList names = dir.entryList(QDir::Files, QDir::Name);
        QVERIFY2(!names.isEmpty(), qPrintable(dir.path()));
        for (const QString& name : names)
            QTest::newRow(qPrintable(QLatin1String(f.folder) + QLatin1Char('/') + name))
                << int(f.family) << dir.filePath(name);
    }
}

void tst_FuzzCorpus::replayReplies()
{
    QFETCH(int, family);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    runReplyFuzzInput(ReplyFamily(family), reinterpret_cast<const uint8_t*>(bytes.constData()),
                      size_t(bytes.size()));
}

VELMARIN_TEST_GUILESS_MAIN(tst_FuzzCorpus)
#include "tst_fuzzcorpus.moc"

// Replays the inputs the link fuzz target found interesting (tools/fuzz-link.sh)
// through the same framing, reply check and state reader; any crash or
// sanitizer report fails the test.

#include "../../fuzz/LinkFuzzInput.h"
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
    }
    void replay_data();
    void replay();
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

VELMARIN_TEST_GUILESS_MAIN(tst_FuzzCorpus)
#include "tst_fuzzcorpus.moc"

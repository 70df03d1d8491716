/*
 * Holds the demo device tree to what the program can read: an outside validator, the Tags and
 * XMLParser classes and the resources built into the program each judge some of its files. Device
 * paths go through device(), and readAll() brings most contents in as plain bytes, so a file that
 * cannot be opened reaches a check as an empty array. The slots share no state and can run alone
 * or in any order. Where files are found by listing a directory, one known name is checked as
 * well, because an empty listing would pass unnoticed.
 */
#include "Tags.h"
#include "TestSupport.h"
#include "XMLParser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {
// Joins the two parts without a separator, so the path must begin with a slash; the macro must
// expand to a string literal.
QString device(const char* path)
{
    return QStringLiteral(VELMARIN_DEVICE_DIR) + QLatin1String(path);
}

// Gives an empty array both for an empty file and for one that cannot be opened; callers that care
// must check the content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The demo device tree that run.sh uses must hold files the program accepts.
class TestDemoDeviceFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    // An independent validator agrees that the demo files match the built-in schemas.
    void xmllintAcceptsDemoFiles_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("document");
        // The schemas come from the source tree here, not from the demo tree's own copies, which
        // have a slot of their own below.
        const QString etc = QStringLiteral(VELMARIN_SOURCE_DIR "/GUIApplication/Resources/etc/");
        QTest::newRow("filters") << etc + "FilterSchema.xsd" << device("/opt/Filter/Filter.xml");
        QTest::newRow("translations") << etc + "TranslationSchema.xsd" << device("/opt/Filter/FilterTranslation.xml");
    }
    void xmllintAcceptsDemoFiles()
    {
        QFETCH(QString, schema);
        QFETCH(QString, document);
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        // Skipping ends the row without a failure, so a machine without the tool can still run the
        // rest.
        if (xmllint.isEmpty())
            QSKIP("xmllint (libxml2-utils) is not installed");
        QProcess p;
        TestSupport::startChildOfTest(p, xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"), schema, document});
        // The exit code means something only once the process has ended, so a timeout has to fail
        // here first.
        QVERIFY(p.waitForFinished(TestSupport::bound(30000)));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    }

    void demoSchemasAreTheBuiltInOnes()
    {
        QCOMPARE(readAll(device("/opt/Filter/FilterSchema.xsd")), readAll(QStringLiteral(":/etc/FilterSchema.xsd")));
        QCOMPARE(readAll(device("/opt/Filter/TranslationSchema.xsd")), readAll(QStringLiteral(":/etc/TranslationSchema.xsd")));
    }

    void demoTreeInstalls()
    {
        QByteArray filters = readAll(device("/opt/Filter/Filter.xml"));
        QByteArray translations = readAll(device("/opt/Filter/FilterTranslation.xml"));
        Tags tags;
        // Installing comes before any lookup; a refusal ends the slot here, so the lookups below
        // work on loaded tags.
        QVERIFY(tags.setTagsArray(filters, translations));
        QCOMPARE(tags.getFilterName(TAG_STATE_1, QStringLiteral("ko")), QStringLiteral("제조사"));
        QCOMPARE(tags.getFilterName(TAG_STATE_3, QStringLiteral("de")), QStringLiteral("Farbgruppe"));
        QVERIFY(tags.doesTagNameExist(TAG_STATE_2, QStringLiteral("Öste Kombi")));
        QCOMPARE(int(tags.getRules()), 3);
    }

    // The Wi-Fi page shows the first word of the radio's address file.
    void demoMacAddressFileHoldsOneAddress()
    {
        // Latin-1 turns each byte into one character, so a stray byte stays visible to the pattern
        // instead of being merged or replaced.
        const QString text = QString::fromLatin1(readAll(device("/sys/class/net/wlan0/address")));
        // Five pairs with a colon and one without make six; capitals, a second line or a missing
        // line end all fail.
        QVERIFY(QRegularExpression(QStringLiteral("^([0-9a-f]{2}:){5}[0-9a-f]{2}\\n$")).match(text).hasMatch());
    }

    // The licence viewer wraps each line at its own width; a line broken at
    // another width by the file would read ragged, so every paragraph (list
    // items and headings included) is one line, set off by an empty line.
    void demoLicenceTextsArePlainParagraphs_data()
    {
        QTest::addColumn<QString>("file");
        const QString root = device("/opt/GUI/Legal/open_source");
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Rows are named by the path below the root; the extra 1 drops the slash after it.
            QTest::newRow(qPrintable(path.mid(root.size() + 1))) << path;
        }
        // A missing directory makes the iterator yield nothing and report nothing, so one file
        // known to belong there is asked for by name.
        QVERIFY(QFile::exists(root + QStringLiteral("/README.txt")));
    }
    void demoLicenceTextsArePlainParagraphs()
    {
        QFETCH(QString, file);
        // Empty parts are kept, so "a\n" gives two lines, while an unreadable file gives one and
        // fails the size check.
        const QStringList lines = QString::fromUtf8(readAll(file)).split(QLatin1Char('\n'));
        QVERIFY(lines.size() > 1);
        for (int i = 1; i < lines.size(); ++i) {
            const bool broken = !lines.at(i - 1).trimmed().isEmpty() && !lines.at(i).trimmed().isEmpty();
            QVERIFY2(!broken, qPrintable(QStringLiteral("line %1 goes on from the line before: \"%2\"")
                                             .arg(i + 1)
                                             .arg(lines.at(i))));
        }
    }

    void demoKeypadsParse()
    {
        // The listing returns bare file names, so the directory is put in front again when each
        // file is read.
        const QStringList files = QDir(device("/opt/GUI/Keypad")).entryList({QStringLiteral("keypad_*.xml")});
        QVERIFY(files.contains(QStringLiteral("keypad_wifi.xml")));
        XMLParser parser{QString(), QString()};
        for (const QString& name : files) {
            QVector<KEYPAD_BUTTON_T> keys;
            QVERIFY2(parser.parseKeypadXML(readAll(device("/opt/GUI/Keypad/") + name), keys) == 0, qPrintable(name));
            // The whole key must lie on the 320 by 480 area: at x = 300 a width of 20 fits and 21
            // does not.
            for (const KEYPAD_BUTTON_T& key : keys)
                QVERIFY2(QRect(0, 0, 320, 480).contains(key.geometry), qPrintable(name));
        }
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestDemoDeviceFiles)
#include "tst_demodevicefiles.moc"

/*
 * Checks the lookups between ids and texts: getStringFromList() goes from an id and a table to a
 * text, getValueFromList() from a text and a table back to an id. A miss gives "UNKNOWN" one way
 * and -1 the other. Both read tables that the tests share, filled by Init() before the first test
 * and built again by reTranslateStringTables(). The last two tests rebuild them, once under
 * another language and once while a second thread is reading.
 */
#include "StringTables.h"
#include "TestSupport.h"

#include <QThread>
#include <QTranslator>
#include <atomic>

namespace {
// A translator for the "StringTables" context without a compiled .qm file.
class SpanishTranslator : public QTranslator
{
public:
    // A null string means that this translator has no answer; Qt then asks the next one and in the
    // end falls back to the source text. Texts not listed here therefore stay English after a
    // rebuild.
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        if (qstrcmp(context, "StringTables") != 0)
            return QString();
        const QByteArray s(source);
        if (s == "English") return QStringLiteral("Inglés");
        if (s == "Diffuse") return QStringLiteral("Difuso");
        if (s == "No Averaging") return QStringLiteral("Sin promedio");
        if (s == "White Tile Complete") return QStringLiteral("Placa blanca completa");
        return QString();
    }
    // With no .qm file loaded the base class would report itself empty, and installTranslator()
    // returns false for an empty translator and sends no LanguageChange event.
    bool isEmpty() const override { return false; }
};
} // namespace

class TestStringTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        StringTables::instance()->Init();
    }

    void textLookup_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("text");
        QTest::newRow("D65/10 with degree sign") << 9 << int(ILLUM_OBS_TABLE) << QStringLiteral("D65/10°");
        QTest::newRow("A/2 first row") << 0 << int(ILLUM_OBS_TABLE) << QStringLiteral("A/2°");
        QTest::newRow("F12/10 last row") << 23 << int(ILLUM_OBS_TABLE) << QStringLiteral("F12/10°");
        // The row above holds the last id, 23, so 24 is the first one past the end.
        QTest::newRow("illuminant id past the end") << 24 << int(ILLUM_OBS_TABLE) << "UNKNOWN";
        QTest::newRow("table 10 does not exist") << 0 << 10 << "UNKNOWN";
        QTest::newRow("table -1 does not exist") << 0 << -1 << "UNKNOWN";
        QTest::newRow("image angle -45") << int(IMAGE_NEG_45) << int(IMAGE_ANGLE_TABLE) << QStringLiteral("-45°");
        QTest::newRow("image diffuse") << int(IMAGE_DIFFUSE) << int(IMAGE_ANGLE_TABLE) << "Diffuse";
        QTest::newRow("service image name") << int(IMAGE_80) << int(IMAGE_FROM_SERVER_ANGLE_TABLE) << "r15as80";
        QTest::newRow("reflectance 110") << int(REFL_D45_110) << int(ANGLE_TABLE) << QStringLiteral("110°");
        QTest::newRow("reflectance 15 series -45") << int(REFL_D15_NEG_45) << int(ANGLE_TABLE) << QStringLiteral("-45°");
        QTest::newRow("service angle name") << int(REFL_D15_80) << int(ANGLE_FROM_SERVER_TABLE) << "r15as80";
        QTest::newRow("model") << int(MODEL_CEDAR) << int(MODEL_TYPES_TABLE) << "Cedar";
        QTest::newRow("averaging SMC") << int(JOB_AVG_MODE_SMC) << int(JOB_AVERAGING_MODES_TABLE) << "SMC m:n";
        // An enum value that has no row in its table is answered like an id out of range.
        QTest::newRow("no GUI averaging row") << int(JOB_AVG_MODE_GUI) << int(JOB_AVERAGING_MODES_TABLE) << "UNKNOWN";
        QTest::newRow("self test") << int(SELF_TEST_EFFECT_TILE) << int(SELF_TEST_TYPES_TABLE) << "Reference Tile";
        QTest::newRow("self test complete") << int(SELF_TEST_DEVICE_LIFTED) << int(SELF_TEST_TYPES_COMPLETE_TABLE) << "Lifted Complete";
        QTest::newRow("language") << 8 << int(LANGUAGE_TABLE) << "Chinese Simplified";
    }
    void textLookup()
    {
        QFETCH(int, id);
        QFETCH(int, table);
        QFETCH(QString, text);
        QCOMPARE(getStringFromList(id, static_cast<STRING_LOOKUP_TABLE_T>(table)), text);
    }

    void valueLookup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("id");
        QTest::newRow("case ignored") << "R45AS-15" << int(ANGLE_FROM_SERVER_TABLE) << 0;
        QTest::newRow("15 series 15") << "r15as15" << int(ANGLE_FROM_SERVER_TABLE) << 8;
        // The same text is looked up in two tables here and in the next row: it is missing from
        // the reflectance names but has id 5 among the image names. The table is part of the
        // question.
        QTest::newRow("diffuse is no reflectance angle") << "r15d" << int(ANGLE_FROM_SERVER_TABLE) << -1;
        QTest::newRow("diffuse image angle") << "r15d" << int(IMAGE_FROM_SERVER_ANGLE_TABLE) << 5;
        // Both reflectance series hold this text, and the first match wins: id 1, although the 15
        // series has its own 15 degree angle at id 8 (see "15 series 15"). An id of the 15 series
        // can therefore not be recovered from a text that both series show.
        QTest::newRow("duplicate text gives the 45 series") << QStringLiteral("15°") << int(ANGLE_TABLE) << 1;
        QTest::newRow("duplicate -15 gives the 45 series") << QStringLiteral("-15°") << int(ANGLE_TABLE) << 0;
        QTest::newRow("only in the 15 series") << QStringLiteral("80°") << int(ANGLE_TABLE) << 10;
        QTest::newRow("table that does not exist") << "r15d" << 11 << -1;
        QTest::newRow("empty text") << QString() << int(ANGLE_FROM_SERVER_TABLE) << -1;
    }
    void valueLookup()
    {
        QFETCH(QString, text);
        QFETCH(int, table);
        QFETCH(int, id);
        QCOMPARE(getValueFromList(text, static_cast<STRING_LOOKUP_TABLE_T>(table)), id);
    }

    void rebuildFollowsTheLanguage()
    {
        SpanishTranslator spanish;
        QCoreApplication::installTranslator(&spanish);
        // Install first, then rebuild: a rebuild made before the translator is in place would find
        // only the English texts.
        reTranslateStringTables();
        QCOMPARE(getStringFromList(0, LANGUAGE_TABLE), QStringLiteral("Inglés"));
        QCOMPARE(getStringFromList(IMAGE_DIFFUSE, IMAGE_ANGLE_TABLE), QStringLiteral("Difuso"));
        QCOMPARE(getStringFromList(JOB_AVG_MODE_NONE, JOB_AVERAGING_MODES_TABLE), QStringLiteral("Sin promedio"));
        QCOMPARE(getStringFromList(SELF_TEST_WHITE_TILE, SELF_TEST_TYPES_COMPLETE_TABLE), QStringLiteral("Placa blanca completa"));
        // Id 99 has no row in either language, and SpanishTranslator has no entry for "UNKNOWN",
        // so the answer for a miss stays the same.
        QCOMPARE(getStringFromList(99, LANGUAGE_TABLE), QStringLiteral("UNKNOWN"));
        // Service names never change with the language.
        QCOMPARE(getValueFromList(QStringLiteral("r15d"), IMAGE_FROM_SERVER_ANGLE_TABLE), 5);
        // The tables outlive this test, so they are put back into English, which also proves the
        // way back. The translator is taken out before the rebuild, or the rebuild would find the
        // Spanish texts again.
        QCoreApplication::removeTranslator(&spanish);
        reTranslateStringTables();
        QCOMPARE(getStringFromList(0, LANGUAGE_TABLE), QStringLiteral("English"));
    }

    void rebuildWhileAnotherThreadLooksUp()
    {
        std::atomic<bool> stop{false};
        std::atomic<int> bad{0};
        // The lambda holds stop and bad by reference, so the thread has to end before this
        // function returns. Misses are counted and compared after the join, because a failing
        // QCOMPARE in here would only leave the lambda.
        QThread* reader = QThread::create([&] {
            while (!stop.load()) {
                // Neither answer depends on the language, so any other result means that the
                // reader met a table in the middle of a rebuild.
                if (getValueFromList(QStringLiteral("r15as80"), ANGLE_FROM_SERVER_TABLE) != REFL_D15_80)
                    ++bad;
                if (getStringFromList(REFL_D45_25, ANGLE_TABLE) != QStringLiteral("25°"))
                    ++bad;
            }
        });
        reader->start();
        for (int i = 0; i < 300; ++i)
            reTranslateStringTables();
        stop = true;
        // The join comes before the delete, since a QThread must not be destroyed while it runs,
        // and before bad is read for the last time.
        QVERIFY(reader->wait(TestSupport::bound(10000)));
        delete reader;
        QCOMPARE(bad.load(), 0);
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestStringTables)
#include "tst_stringtables.moc"

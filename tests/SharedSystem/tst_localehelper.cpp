/*
 * Tests which font family LocaleHelper picks for a language code, and whether the chosen CJK fonts
 * can really draw their script. The first pair of functions compares only family names, so it
 * needs no CJK font installed; the second looks the font up in the system and skips a row whose
 * family is absent. Qt feeds the rows of a _data function to the function of the same name.
 */
#include "LocaleHelper.h"
#include "TestSupport.h"

#include <QFontDatabase>

class TestLocaleHelper : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void fontForLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("family");
        // The expected Latin family depends on the machine: Roboto Condensed where the font
        // database lists it, otherwise Liberation Sans Narrow.
        const bool roboto = QFontDatabase().families().contains(QStringLiteral("Roboto Condensed"));
        const QString latin = roboto ? QStringLiteral("Roboto Condensed") : QStringLiteral("Liberation Sans Narrow");
        QTest::newRow("simplified Chinese") << "zh_CN" << "Noto Sans Mono CJK SC";
        QTest::newRow("traditional Chinese") << "zh_TW" << "Noto Sans Mono CJK TC";
        QTest::newRow("Korean") << "ko" << "Noto Sans Mono CJK KR";
        QTest::newRow("Japanese") << "ja" << "Noto Sans Mono CJK JP";
        QTest::newRow("Thai") << "th" << "Noto Sans Thai Condensed";
        QTest::newRow("English") << "en" << latin;
        QTest::newRow("German") << "de" << latin;
        QTest::newRow("unknown code") << "xx" << latin;
    }
    void fontForLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, family);
        QCOMPARE(LocaleHelper::instance()->determineFontFromCountryCode(code).family(), family);
    }

    // The CJK families resolve to themselves and carry the glyphs of their script.
    void cjkFontResolvesWithItsGlyphs_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sample");
        QTest::newRow("simplified Chinese") << "zh_Hans" << QStringLiteral("中国");
        QTest::newRow("traditional Chinese") << "zh_Hant" << QStringLiteral("中國ㄓ");
        QTest::newRow("Korean") << "ko" << QStringLiteral("가한");
        QTest::newRow("Japanese") << "ja" << QStringLiteral("日本かな");
    }
    void cjkFontResolvesWithItsGlyphs()
    {
        QFETCH(QString, code);
        QFETCH(QString, sample);
        const QFont font = LocaleHelper::instance()->determineFontFromCountryCode(code);
        if (!QFontDatabase().families().contains(font.family()))
            QSKIP("the Noto CJK fonts (fonts-noto-cjk) are not installed");
        // QFontInfo reports the font Qt really matched, so a silent substitution would show here
        // as a different name.
        QCOMPARE(QFontInfo(font).family(), font.family());
        const QFontMetrics metrics(font);
        for (QChar c : sample)
            QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
    }
};

VELMARIN_TEST_MAIN(TestLocaleHelper)
#include "tst_localehelper.moc"

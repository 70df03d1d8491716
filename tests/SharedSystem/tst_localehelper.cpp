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
        const bool roboto = QFontDatabase().families().contains(QStringLiteral("Roboto Condensed"));
        const QString latin = roboto ? QStringLiteral("Roboto Condensed") : QStringLiteral("Liberation Sans Narrow");
        QTest::newRow("simplified Chinese") << "zh_CN" << "Noto Sans Mono CJK SC Regular";
        QTest::newRow("traditional Chinese") << "zh_TW" << "Noto Sans Mono CJK TC Regular";
        QTest::newRow("Korean") << "ko" << "Noto Sans Mono CJK KR Regular";
        QTest::newRow("Japanese") << "ja" << "Noto Sans Mono CJK JP Regular";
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
};

VELMARIN_TEST_MAIN(TestLocaleHelper)
#include "tst_localehelper.moc"

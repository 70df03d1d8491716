#include "LocaleHelper.h"

#include <QFontDatabase>
#include <QLocale>

LocaleHelper* LocaleHelper::instance()
{
    static LocaleHelper* helper = new LocaleHelper();
    return helper;
}

LocaleHelper::LocaleHelper()
    : QObject(nullptr)
{
}

void LocaleHelper::Init()
{
}

// Families by the names fontconfig matches: the style ("Regular") is not part
// of a family name, and a name with it falls back to a font without Han glyphs.
QFont LocaleHelper::determineFontFromCountryCode(const QString& code) const
{
    const QLocale locale(code);
    QFont font(QStringLiteral("Roboto Condensed"));
    if (locale.script() == QLocale::SimplifiedHanScript) {
        font.setFamily(QStringLiteral("Noto Sans Mono CJK SC"));
    } else if (locale.script() == QLocale::TraditionalHanScript) {
        font.setFamily(QStringLiteral("Noto Sans Mono CJK TC"));
    } else if (locale.language() == QLocale::Korean) {
        font.setFamily(QStringLiteral("Noto Sans Mono CJK KR"));
    } else if (locale.language() == QLocale::Thai) {
        font.setFamily(QStringLiteral("Noto Sans Thai Condensed"));
    } else if (locale.language() == QLocale::Japanese) {
        font.setFamily(QStringLiteral("Noto Sans Mono CJK JP"));
    } else if (!QFontDatabase().families().contains(QStringLiteral("Roboto Condensed"), Qt::CaseSensitive)) {
        font.setFamily(QStringLiteral("Liberation Sans Narrow"));
    }
    return font;
}

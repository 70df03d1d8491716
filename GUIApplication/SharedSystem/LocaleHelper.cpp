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

QFont LocaleHelper::determineFontFromCountryCode(const QString& code) const
{
    const QLocale locale(code);
    QFont font(QStringLiteral("Roboto Condensed"));
    if (locale.script() == QLocale::SimplifiedHanScript) {
        font.setFamily(QStringLiteral("Noto Sans Mono CJK SC Regular"));
    } else if (locale.script() == QLocale::TraditionalHanScript) {
        font.setFamily(QStringLiteral("Noto Sans Mono CJK TC Regular"));
    } else if (locale.language() == QLocale::Korean) {
        font.setFamily(QStringLiteral("Noto Sans Mono CJK KR Regular"));
    } else if (locale.language() == QLocale::Thai) {
        font.setFamily(QStringLiteral("Noto Sans Thai Condensed"));
    } else if (locale.language() == QLocale::Japanese) {
        font.setFamily(QStringLiteral("Noto Sans Mono CJK JP Regular"));
    } else if (!QFontDatabase().families().contains(QStringLiteral("Roboto Condensed"), Qt::CaseSensitive)) {
        font.setFamily(QStringLiteral("Liberation Sans Narrow"));
    }
    return font;
}

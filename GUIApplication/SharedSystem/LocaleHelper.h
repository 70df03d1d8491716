#ifndef LOCALEHELPER_H
#define LOCALEHELPER_H

#include <QFont>
#include <QObject>

// Chooses a user-interface font that has the characters of a language.
class LocaleHelper : public QObject
{
    Q_OBJECT
public:
    static LocaleHelper* instance();
    void Init();
    QFont determineFontFromCountryCode(const QString& code) const;

private:
    LocaleHelper();
};

#endif

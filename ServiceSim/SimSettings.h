#ifndef SIMSETTINGS_H
#define SIMSETTINGS_H

// Named whole-number settings of the stand-in service (phase durations and
// the like). Each family declares its own with a realistic default; tests
// lower them through the control port or a scenario file.

#include <QMap>
#include <QString>
#include <QStringList>

class SimSettings
{
public:
    void declare(const QString& name, qint64 defaultValue, const QString& help);
    bool has(const QString& name) const;
    // The value of a declared setting; 0 for an unknown name.
    qint64 value(const QString& name) const;
    // False for an unknown name.
    bool set(const QString& name, qint64 value);
    // "name=value" lines, sorted, for the control port.
    QStringList describe() const;

private:
    struct Entry {
        qint64 value = 0;
        qint64 defaultValue = 0;
        QString help;
    };
    QMap<QString, Entry> m_entries;
};

#endif

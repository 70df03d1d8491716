/*
 * Keeps the settings in a map sorted by name. A name must be declared before set accepts it, so a
 * misspelt one is refused and not stored.
 */
#include "SimSettings.h"

// Declaring a name again replaces its entry and puts the value back to the default.
void SimSettings::declare(const QString& name, qint64 defaultValue, const QString& help)
{
    Entry e;
    e.value = defaultValue;
    e.defaultValue = defaultValue;
    e.help = help;
    m_entries.insert(name, e);
}

bool SimSettings::has(const QString& name) const
{
    return m_entries.contains(name);
}

// A stored 0 looks the same as an unknown name; has tells them apart.
qint64 SimSettings::value(const QString& name) const
{
    const auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? 0 : it->value;
}

bool SimSettings::set(const QString& name, qint64 value)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return false;
    it->value = value;
    return true;
}

QStringList SimSettings::describe() const
{
    QStringList lines;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
        lines << it.key() + QLatin1Char('=') + QString::number(it->value);
    return lines;
}

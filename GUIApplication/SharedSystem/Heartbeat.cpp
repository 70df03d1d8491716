/*
 * Writes a rising count to a file from a timer on the owning thread; a failed write is logged
 * once, and the count goes on rising.
 */
#include "Heartbeat.h"

#include "Logging.h"

#include <QSaveFile>

Heartbeat::Heartbeat(const QString& path, int intervalMs, QObject* parent)
    : QObject(parent)
    , m_timer(this)
    , m_path(path)
{
    connect(&m_timer, &QTimer::timeout, this, &Heartbeat::beat);
    m_timer.start(intervalMs);
    // The first count is written before the constructor returns, without waiting for the event
    // loop.
    beat();
}

Heartbeat* Heartbeat::startFromEnvironment(QObject* parent)
{
    const QString path = qEnvironmentVariable(kEnvironmentVariable);
    if (path.isEmpty())
        return nullptr;
    qCInfo(lcCore).noquote() << QStringLiteral("Heartbeat every %1 ms in %2").arg(kIntervalMs).arg(path);
    return new Heartbeat(path, kIntervalMs, parent);
}

void Heartbeat::beat()
{
    ++m_count;
    // Replaced whole, so the watcher never reads half a count.
    QSaveFile file(m_path);
    // Only commit() replaces the target; a failed open or write skips it, so the previous count
    // stays in place.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(m_count) + '\n') > 0
                         && file.commit();
    if (!written && !m_failureLogged) {
        m_failureLogged = true;
        qCWarning(lcCore).noquote() << QStringLiteral("Heartbeat: cannot write %1").arg(m_path);
    }
}

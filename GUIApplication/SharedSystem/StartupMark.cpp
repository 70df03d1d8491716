#include "StartupMark.h"

#include "Logging.h"

#include <QEvent>
#include <QSaveFile>

#include <ctime>

StartupMark::StartupMark(const QString& path, QObject* target)
    : QObject(target)
    , m_path(path)
{
    target->installEventFilter(this);
}

StartupMark* StartupMark::armFromEnvironment(QObject* target)
{
    const QString path = qEnvironmentVariable(kEnvironmentVariable);
    if (!target || path.isEmpty())
        return nullptr;
    return new StartupMark(path, target);
}

qint64 StartupMark::nowNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool StartupMark::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        watched->removeEventFilter(this);
        // Queued: the window's backing store is flushed after all of its
        // widgets have painted, before the loop takes the next event.
        QMetaObject::invokeMethod(this, &StartupMark::write, Qt::QueuedConnection);
    }
    return false;
}

void StartupMark::write()
{
    const qint64 ns = nowNs();
    // Replaced whole, so the watcher never reads half a time.
    QSaveFile file(m_path);
    m_written = file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(ns) + '\n') > 0 && file.commit();
    if (!m_written)
        qCWarning(lcCore).noquote() << QStringLiteral("Start-up mark: cannot write %1").arg(m_path);
}

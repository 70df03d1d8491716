/*
 * Stops exceptions from event handlers at the event loop: notify logs them and reports the event
 * as unhandled, so the application keeps running. The log directory is shared static state,
 * guarded by a mutex so that logging and changing it may happen in different threads.
 */
#include "MyApplication.h"

#include "ApplicationCore.h"

#include <QDateTime>
#include <QMutex>

namespace {
QMutex s_dirMutex;
QString s_logDir;
}

MyApplication::MyApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool MyApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        logError(QDateTime::currentDateTime().toString(Qt::TextDate) + exceptionLogText(std::current_exception()));
        return false;
    }
}

void MyApplication::logError(const QString& message)
{
    appendErrorLog(logDirectory(), message);
}

void MyApplication::setLogDirectory(const QString& dir)
{
    QMutexLocker lock(&s_dirMutex);
    s_logDir = dir;
}

QString MyApplication::logDirectory()
{
    QMutexLocker lock(&s_dirMutex);
    return s_logDir.isEmpty() ? QCoreApplication::applicationDirPath() : s_logDir;
}

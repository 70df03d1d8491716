#ifndef LOGCAPTURE_H
#define LOGCAPTURE_H

// Collects the log lines while it exists, passing them on to the handler
// that was installed before (QTest's, and the warning guard behind it).
// Lines may come from any thread (the back end logs from its own), so the
// collection is locked.

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    LogCapture()
    {
        QMutexLocker lock(&mutex());
        lines().clear();
        previous() = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(previous()); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A line exactly this.
    bool contains(const QString& line) const { return snapshot().contains(line); }
    // Some line holding text anywhere.
    bool containsAnywhere(const QString& text) const
    {
        for (const QString& line : snapshot()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
    int count() const { return snapshot().size(); }
    // A line beginning with start.
    bool containsLineStartingWith(const QString& start) const
    {
        for (const QString& line : snapshot()) {
            if (line.startsWith(start))
                return true;
        }
        return false;
    }

private:
    static QStringList snapshot()
    {
        QMutexLocker lock(&mutex());
        return lines();
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            QMutexLocker lock(&mutex());
            lines().append(message);
        }
        if (previous())
            previous()(type, context, message);
    }
};

#endif

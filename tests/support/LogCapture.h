#ifndef LOGCAPTURE_H
#define LOGCAPTURE_H

// Collects the log lines while it exists, passing them on to the handler
// that was installed before (QTest's, and the warning guard behind it).
// Lines come from every thread, so the list is read and written under a
// lock; readers work on a copy.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

class LogCapture
{
public:
    LogCapture()
    {
        // The handler to pass lines on to is set under the lock: another
        // thread may log through the new handler the moment it is installed.
        std::lock_guard<std::mutex> lock(mutex());
        lines().clear();
        previous() = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        std::lock_guard<std::mutex> lock(mutex());
        qInstallMessageHandler(previous());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A line exactly this.
    bool contains(const QString& line) const { return captured().contains(line); }
    // Some line holding text anywhere.
    bool containsAnywhere(const QString& text) const
    {
        for (const QString& line : captured()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
    int count() const { return captured().size(); }
    // A line beginning with start.
    bool containsLineStartingWith(const QString& start) const
    {
        for (const QString& line : captured()) {
            if (line.startsWith(start))
                return true;
        }
        return false;
    }

private:
    static QStringList captured()
    {
        // Element by element: a shared copy of the list would be released
        // in this thread and written in place by the next logging thread
        // without an ordering the thread sanitizer can see.
        std::lock_guard<std::mutex> lock(mutex());
        QStringList copy;
        copy.reserve(lines().size());
        for (const QString& line : lines())
            copy.append(line);
        return copy;
    }
    static std::mutex& mutex()
    {
        static std::mutex m;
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
        QtMessageHandler next = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex());
            lines().append(message);
            next = previous();
        }
        if (next)
            next(type, context, message);
    }
};

#endif

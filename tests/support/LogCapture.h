#ifndef LOGCAPTURE_H
#define LOGCAPTURE_H

// Collects the log lines while it exists, passing them on to the handler
// that was installed before (QTest's, and the warning guard behind it).

#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    LogCapture()
    {
        lines().clear();
        previous() = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(previous()); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A line exactly this.
    bool contains(const QString& line) const { return lines().contains(line); }
    // Some line holding text anywhere.
    bool containsAnywhere(const QString& text) const
    {
        for (const QString& line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
    int count() const { return lines().size(); }
    // A line beginning with start.
    bool containsLineStartingWith(const QString& start) const
    {
        for (const QString& line : lines()) {
            if (line.startsWith(start))
                return true;
        }
        return false;
    }

private:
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
        lines().append(message);
        if (previous())
            previous()(type, context, message);
    }
};

#endif

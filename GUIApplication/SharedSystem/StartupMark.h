#ifndef STARTUPMARK_H
#define STARTUPMARK_H

// The moment a watcher outside the program (the start-up benchmark in
// bench/) waits for: the first frame of a chosen widget, painted and handed
// to the window system. The file named is replaced once with the system's
// monotonic clock (CLOCK_MONOTONIC, nanoseconds), which the watcher reads
// with its own; without the variable nothing is watched.

#include <QObject>
#include <QString>

class StartupMark : public QObject
{
    Q_OBJECT
public:
    // The variable naming the file; unset or empty, there is no mark.
    static constexpr const char* kEnvironmentVariable = "VELMARIN_STARTUP_MARK_FILE";

    // Watches target's next paint; the mark is written once control is back
    // in the event loop, after that paint and the flush of its window. A
    // child of target, so a target deleted first takes it along unwritten.
    StartupMark(const QString& path, QObject* target);

    // A mark on target's next paint, or null without the variable.
    static StartupMark* armFromEnvironment(QObject* target);

    // The system-wide monotonic clock, the watcher's time base.
    static qint64 nowNs();

    QString path() const { return m_path; }
    bool isWritten() const { return m_written; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void write();

    QString m_path;
    bool m_painted = false;
    bool m_written = false;
};

#endif

#ifndef HEARTBEAT_H
#define HEARTBEAT_H

// The pulse of the thread that owns it, for a watcher outside the program
// (the soak in tools/): the file named is replaced every interval with a
// rising count, from that thread's event loop. A count that stands still
// tells the watcher that the loop stopped answering.

#include <QObject>
#include <QString>
#include <QTimer>

class Heartbeat : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 250;
    // The variable naming the file; unset or empty, there is no pulse.
    static constexpr const char* kEnvironmentVariable = "VELMARIN_HEARTBEAT_FILE";

    // Beats at once, then every intervalMs, in the calling thread.
    Heartbeat(const QString& path, int intervalMs, QObject* parent = nullptr);

    // A heartbeat on the file the variable names, or null without one.
    static Heartbeat* startFromEnvironment(QObject* parent);

    quint64 count() const { return m_count; }
    QString path() const { return m_path; }

private:
    void beat();

    QTimer m_timer;
    QString m_path;
    quint64 m_count = 0;
    bool m_failureLogged = false;
};

#endif

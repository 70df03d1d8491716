#ifndef IDLESTATEWAIT_H
#define IDLESTATEWAIT_H

#include <QObject>
#include <QTimer>

// Waits, driven by its own timer, until the mirrored system state is idle
// (STATE_INIT), for a bounded time. Owned by the popup or screen that waits:
// when that goes, the timer goes with it and nothing is announced later.
class IdleStateWait : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;
    static constexpr int kLimitMs = 30000;

    explicit IdleStateWait(QObject* parent = nullptr);

    // The check interval and the bound of every wait started from now on
    // (tests); the limit is measured on the program's monotonic clock.
    static void setTiming(int pollMs, int limitMs);
    static int pollMs();
    static int limitMs();

    // Checks at once and then every poll interval; emits idle() or, once
    // the limit has passed, timedOut(). A new start restarts the wait.
    void start();
    void stop();
    bool isWaiting() const { return m_timer.isActive() || m_checking; }

signals:
    void idle();
    void timedOut();

private:
    void check();

    QTimer m_timer;
    qint64 m_startedMs = 0;
    int m_limitMs = kLimitMs;
    bool m_checking = false;
};

#endif

#ifndef STEPTIMER_H
#define STEPTIMER_H

#include <QObject>
#include <QTimer>

// A timer of the user-interface thread with the QTimer calls the screens use.
// Normally it is a QTimer. Seam for tests: while stepped mode is on, timers
// started from then on do not run on their own; advance() moves their common
// time and fires every timer that falls due, in the order of their deadlines,
// so a test decides exactly which readings come before which time-out.
class StepTimer : public QObject
{
    Q_OBJECT
public:
    explicit StepTimer(QObject* parent = nullptr);
    ~StepTimer() override;

    void setSingleShot(bool singleShot);
    bool isSingleShot() const { return m_singleShot; }
    void start(int ms);
    void stop();
    bool isActive() const;
    int interval() const { return m_interval; }
    // Milliseconds until the next time-out; -1 when stopped.
    int remainingTime() const;

    static void setStepped(bool stepped);
    static bool isStepped();
    // Moves the stepped time by ms, firing what falls due (user-interface
    // thread only).
    static void advance(int ms);

signals:
    void timeout();

private:
    void fire();

    QTimer m_timer;
    int m_interval = 0;
    bool m_singleShot = false;
    // Stepped mode: armed, and the stepped time of the next time-out.
    bool m_steppedActive = false;
    qint64 m_deadline = 0;
};

#endif

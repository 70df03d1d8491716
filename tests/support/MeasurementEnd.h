#ifndef MEASUREMENTEND_H
#define MEASUREMENTEND_H

#include <QObject>
#include <QPointer>
#include <QString>

class TargetingScreen;

// One measurement on the targeting screen, seen to its end as real time
// brings it. The tests step the screen's timers, but the end arrives in real
// time: the polling's end of the sequence, the data manager's mirror of the
// service's state (the measuring popup opens on it, late when that thread is
// behind), the loop started again, the popup closed. Stepped time may move
// only after all of it: a popup that closes after a step restarts the
// refusal window in stepped time, where it never runs out, and every press
// after it is ignored. Made before the trigger; wait() after it.
class MeasurementEnd
{
public:
    explicit MeasurementEnd(TargetingScreen* screen);
    ~MeasurementEnd();
    MeasurementEnd(const MeasurementEnd&) = delete;
    MeasurementEnd& operator=(const MeasurementEnd&) = delete;

    // Until the end has come in full, bounded by TestSupport::bound(timeoutMs);
    // false (with pending() saying what is missing) when it did not.
    bool wait(int timeoutMs = 10000);
    // What the end still waits for; empty once it has come.
    QString pending() const;

private:
    QPointer<TargetingScreen> m_screen;
    // Counted in the test's thread, queued behind the screen's own slot.
    QObject m_receiver;
    int m_ends = 0;
    bool m_mirrorCaughtUp = false;
};

#endif

#ifndef QUEUEDSPY_H
#define QUEUEDSPY_H

// Counts a signal's emissions in the test's thread. QSignalSpy records in
// the emitting thread, so a signal of the data manager's or the link's
// thread would be appended to while the test reads it; here every emission
// is queued to the thread that made the spy and counted there. The
// arguments are not kept.

#include <QObject>
#include <QSignalSpy>

#include "TestTime.h"

class QueuedSpy : public QObject
{
    Q_OBJECT

public:
    template <typename Sender, typename Signal>
    QueuedSpy(const Sender* sender, Signal signal)
    {
        connect(
            sender, signal, this,
            [this] {
                ++m_count;
                emit recorded();
            },
            Qt::QueuedConnection);
    }

    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    void clear() { m_count = m_awaited = 0; }
    // Until an emission not yet waited for has been counted (one that came
    // before the call counts), or false after timeoutMs (a plain build's
    // bound, stretched by the build's factor).
    bool wait(int timeoutMs = 5000)
    {
        if (m_count == m_awaited) {
            QSignalSpy next(this, &QueuedSpy::recorded);
            if (!next.wait(TestSupport::bound(timeoutMs)))
                return false;
        }
        m_awaited = m_count;
        return true;
    }

signals:
    void recorded();

private:
    int m_count = 0;
    int m_awaited = 0;
};

#endif

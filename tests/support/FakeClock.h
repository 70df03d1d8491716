#ifndef FAKECLOCK_H
#define FAKECLOCK_H

#include "MonotonicClock.h"

#include <atomic>

namespace TestSupport {

// Installs itself as the program's monotonic clock while it exists; time
// moves only through advance().
class FakeClock
{
public:
    explicit FakeClock(qint64 startMs = 1000000)
        : m_now(startMs)
    {
        setMonotonicClock([this] { return m_now.load(); });
    }
    ~FakeClock() { setMonotonicClock({}); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void advance(qint64 ms) { m_now += ms; }
    qint64 now() const { return m_now.load(); }

private:
    std::atomic<qint64> m_now;
};

} // namespace TestSupport

#endif

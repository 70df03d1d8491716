#include "MonotonicClock.h"

#include <QElapsedTimer>

#include <mutex>

namespace {
std::mutex s_clockMutex;
std::function<qint64()> s_clock;

qint64 realClock()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}
} // namespace

qint64 monotonicMs()
{
    std::function<qint64()> clock;
    {
        std::lock_guard<std::mutex> lock(s_clockMutex);
        clock = s_clock;
    }
    return clock ? clock() : realClock();
}

void setMonotonicClock(std::function<qint64()> clock)
{
    std::lock_guard<std::mutex> lock(s_clockMutex);
    s_clock = std::move(clock);
}

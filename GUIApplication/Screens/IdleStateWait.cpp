/*
 * Polls the mirrored system state until it is idle or the time is up. start() notes the time and
 * limit, and each check() either leaves the timer running or stops it and emits one signal.
 */
#include "IdleStateWait.h"

#include "DataManager.h"
#include "Logging.h"
#include "MonotonicClock.h"

#include <atomic>

namespace {
std::atomic<int> s_pollMs{IdleStateWait::kPollMs};
std::atomic<int> s_limitMs{IdleStateWait::kLimitMs};
} // namespace

IdleStateWait::IdleStateWait(QObject* parent)
    : QObject(parent)
{
    m_timer.setParent(this);
    connect(&m_timer, &QTimer::timeout, this, &IdleStateWait::check);
}

void IdleStateWait::setTiming(int pollMs, int limitMs)
{
    s_pollMs = qMax(1, pollMs);
    s_limitMs = qMax(0, limitMs);
}

int IdleStateWait::pollMs()
{
    return s_pollMs;
}

int IdleStateWait::limitMs()
{
    return s_limitMs;
}

void IdleStateWait::start()
{
    m_startedMs = monotonicMs();
    m_limitMs = s_limitMs;
    // Started before the direct check, which returns at once when the timer is inactive. A signal
    // may thus arrive before start() returns.
    m_timer.start(s_pollMs);
    check();
}

void IdleStateWait::stop()
{
    m_timer.stop();
}

void IdleStateWait::check()
{
    if (!m_timer.isActive())
        return;
    m_checking = true;
    const bool idleNow = DataManager::instance()->getSystemStatus().getSystemState() == STATE_INIT;
    // Idle wins over a passed limit. With a limit of 0, the first check already times out unless
    // the state is idle.
    const bool expired = !idleNow && monotonicMs() - m_startedMs >= m_limitMs;
    m_checking = false;
    if (!idleNow && !expired)
        return;
    m_timer.stop();
    // The receivers may delete this object's owner: nothing follows.
    if (idleNow) {
        emit idle();
    } else {
        qCInfo(lcUi) << "The instrument did not become idle in time";
        emit timedOut();
    }
}

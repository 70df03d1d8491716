#include "StepTimer.h"

#include <QVector>

#include <algorithm>

namespace {
bool s_stepped = false;
qint64 s_now = 0;
QVector<StepTimer*>& allTimers()
{
    static QVector<StepTimer*> timers;
    return timers;
}
} // namespace

StepTimer::StepTimer(QObject* parent)
    : QObject(parent)
{
    allTimers().append(this);
    // Held by its owner, so that whoever hears a timer event can tell whose it is.
    m_timer.setParent(this);
    connect(&m_timer, &QTimer::timeout, this, &StepTimer::fire);
}

StepTimer::~StepTimer()
{
    allTimers().removeAll(this);
}

void StepTimer::setSingleShot(bool singleShot)
{
    m_singleShot = singleShot;
    m_timer.setSingleShot(singleShot);
}

void StepTimer::start(int ms)
{
    m_interval = qMax(0, ms);
    m_timer.stop();
    m_steppedActive = false;
    if (s_stepped) {
        m_steppedActive = true;
        m_deadline = s_now + m_interval;
        return;
    }
    m_timer.start(m_interval);
}

void StepTimer::stop()
{
    m_timer.stop();
    m_steppedActive = false;
}

bool StepTimer::isActive() const
{
    return m_steppedActive || m_timer.isActive();
}

int StepTimer::remainingTime() const
{
    if (m_steppedActive)
        return int(m_deadline - s_now);
    return m_timer.isActive() ? m_timer.remainingTime() : -1;
}

void StepTimer::fire()
{
    emit timeout();
}

void StepTimer::setStepped(bool stepped)
{
    s_stepped = stepped;
}

bool StepTimer::isStepped()
{
    return s_stepped;
}

void StepTimer::advance(int ms)
{
    const qint64 target = s_now + qMax(0, ms);
    for (;;) {
        StepTimer* next = nullptr;
        for (StepTimer* timer : qAsConst(allTimers())) {
            if (timer->m_steppedActive && timer->m_deadline <= target
                && (!next || timer->m_deadline < next->m_deadline))
                next = timer;
        }
        if (!next)
            break;
        s_now = std::max(s_now, next->m_deadline);
        if (next->m_singleShot)
            next->m_steppedActive = false;
        else
            // A zero interval would never let the time move on.
            next->m_deadline = s_now + std::max(1, next->m_interval);
        // The receiver may delete the timer: the next round looks it up afresh.
        emit next->timeout();
    }
    s_now = target;
}

/*
 * Switches the power fallback between a recorder, which appends each action to a list under a
 * mutex, and a guard that logs a critical message. Two atomics hold which of them is in place.
 */
#include "PowerRecorder.h"

#include "SystemOutSelfTestPowerCommands.h"

#include <QMutexLocker>
#include <QtGlobal>

#include <atomic>

namespace {
std::atomic<bool> s_guardInstalled{false};
// The recorder that is the fallback now; an older one leaves it in place.
std::atomic<PowerRecorder*> s_current{nullptr};
}

PowerRecorder::PowerRecorder()
{
    s_guardInstalled = false;
    s_current = this;
    setPowerFallback([this](POWER_T power) {
        QMutexLocker locker(&m_lock);
        m_calls.append(power);
    });
}

PowerRecorder::~PowerRecorder()
{
    PowerRecorder* self = this;
    // With A made before B, destroying A changes nothing; destroying B installs the guard, even
    // while A still lives.
    if (s_current.compare_exchange_strong(self, nullptr))
        installGuard();
}

void PowerRecorder::installGuard()
{
    setPowerFallback([](POWER_T power) {
        qCritical("Local power action %d requested with no PowerRecorder installed", int(power));
    });
    s_guardInstalled = true;
}

bool PowerRecorder::guardInstalled()
{
    return s_guardInstalled;
}

QVector<POWER_T> PowerRecorder::calls() const
{
    QMutexLocker locker(&m_lock);
    return m_calls;
}

void PowerRecorder::clear()
{
    QMutexLocker locker(&m_lock);
    m_calls.clear();
}

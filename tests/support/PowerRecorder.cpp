#include "PowerRecorder.h"

#include "SystemOutSelfTestPowerCommands.h"

#include <QMutexLocker>
#include <QtGlobal>

PowerRecorder::PowerRecorder()
{
    setPowerFallback([this](POWER_T power) {
        QMutexLocker locker(&m_lock);
        m_calls.append(power);
    });
}

PowerRecorder::~PowerRecorder()
{
    setPowerFallback([](POWER_T power) {
        qCritical("Local power action %d requested with no PowerRecorder installed", int(power));
    });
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

/*
 * Keeps one shared set of sensor readings, each made of a base value and a list of timed changes.
 * Reading picks the value due by the elapsed time and alters nothing, so restarting the clock
 * plays the same schedule again. Switches and orientation have separate lists but share that
 * clock.
 */
#include "SimSensors.h"

#include <algorithm>

SimSensors& SimSensors::instance()
{
    static SimSensors sensors;
    return sensors;
}

SimSensors::SimSensors()
{
    reset();
    m_since.start();
}

// Leaves the clock running; restartSchedule is what sets it back.
void SimSensors::reset()
{
    // As an instrument ready to measure is.
    m_switches = PRESSURE_SWITCH_T();
    m_switches.Switch1 = m_switches.Switch2 = m_switches.Switch3 = 1;
    m_orientation = ACCELEROMETER_ORIENTATION_T();
    m_orientation.OrientationZ = 1000;
    calibrationStatus = CALIBRATION_STATUS_GOOD;
    clearSchedule();
}

template <typename T>
T SimSensors::current(const T& base, const QVector<Change<T>>& changes, qint64 now)
{
    T value = base;
    // Needs the list sorted by time, as the last change due wins: with changes at 500 and 1200 ms,
    // a reading at 800 ms gives the first.
    for (const Change<T>& c : changes) {
        if (c.atMs <= now)
            value = c.value;
    }
    return value;
}

PRESSURE_SWITCH_T SimSensors::switches() const
{
    return current(m_switches, m_switchChanges, m_since.elapsed());
}

ACCELEROMETER_ORIENTATION_T SimSensors::orientation() const
{
    return current(m_orientation, m_orientationChanges, m_since.elapsed());
}

bool SimSensors::resting() const
{
    // One copy, so all three switches are judged at the same moment.
    const PRESSURE_SWITCH_T s = switches();
    return s.Switch1 != 0 || s.Switch2 != 0 || s.Switch3 != 0;
}

void SimSensors::setSwitches(const PRESSURE_SWITCH_T& value, qint64 afterMs)
{
    // An immediate value also drops the pending changes, which would otherwise override it. Zero
    // is not immediate: it joins the schedule.
    if (afterMs < 0) {
        m_switches = value;
        m_switchChanges.clear();
        return;
    }
    m_switchChanges.append({afterMs, value});
    // Stable, so of two changes at the same time the one added later wins.
    std::stable_sort(m_switchChanges.begin(), m_switchChanges.end(),
                     [](const auto& a, const auto& b) { return a.atMs < b.atMs; });
}

void SimSensors::setOrientation(const ACCELEROMETER_ORIENTATION_T& value, qint64 afterMs)
{
    if (afterMs < 0) {
        m_orientation = value;
        m_orientationChanges.clear();
        return;
    }
    m_orientationChanges.append({afterMs, value});
    std::stable_sort(m_orientationChanges.begin(), m_orientationChanges.end(),
                     [](const auto& a, const auto& b) { return a.atMs < b.atMs; });
}

void SimSensors::clearSchedule()
{
    m_switchChanges.clear();
    m_orientationChanges.clear();
}

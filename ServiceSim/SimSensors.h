#ifndef SIMSENSORS_H
#define SIMSENSORS_H

// What the instrument's sensors read: the three pressure switches, the
// orientation and the calibration status, with changes a scenario can
// schedule, counted from the moment targeting mode is entered. Shared by the
// targeting and the measurement families (a sample records the readings of
// its moment).

#include "Instrument.h"

#include <QElapsedTimer>
#include <QVector>

class SimSensors
{
public:
    static SimSensors& instance();

    PRESSURE_SWITCH_T switches() const;
    ACCELEROMETER_ORIENTATION_T orientation() const;
    // True when at least one switch is pressed: the instrument rests on the panel.
    bool resting() const;

    // afterMs < 0: from now on; otherwise that long after targeting mode is entered.
    void setSwitches(const PRESSURE_SWITCH_T& value, qint64 afterMs);
    void setOrientation(const ACCELEROMETER_ORIENTATION_T& value, qint64 afterMs);
    void clearSchedule();
    // Resting on the panel, level, calibrated; no schedule.
    void reset();
    // Targeting mode was entered: the schedule starts again.
    void restartSchedule() { m_since.start(); }
    qint64 sinceTargetingStart() const { return m_since.elapsed(); }

    CALIBRATION_STATUS_T calibrationStatus = CALIBRATION_STATUS_GOOD;

private:
    SimSensors();

    template <typename T>
    struct Change {
        qint64 atMs;
        T value;
    };
    template <typename T>
    static T current(const T& base, const QVector<Change<T>>& changes, qint64 now);

    PRESSURE_SWITCH_T m_switches;
    ACCELEROMETER_ORIENTATION_T m_orientation;
    QVector<Change<PRESSURE_SWITCH_T>> m_switchChanges;
    QVector<Change<ACCELEROMETER_ORIENTATION_T>> m_orientationChanges;
    QElapsedTimer m_since;
};

#endif

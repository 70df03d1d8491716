#ifndef POLLSTATUS_H
#define POLLSTATUS_H

// Keeps the user interface's picture of the instrument current: polls the
// service's state with one timer per mode (idle, each operation sequence,
// targeting), hands every snapshot to the hub and decides when a sequence
// has ended. Lives in the data-manager thread; every slot runs there.

#include "Instrument.h"
#include "SystemStatus.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>

#include <mutex>

class PollStatus : public QObject
{
    Q_OBJECT

public:
    // Poll periods and pauses; tests shorten them.
    struct Intervals {
        int measurementMs = 100;
        int measurementKillMs = 25000;
        int idleMs = 500;
        int calibrateMs = 100;
        int targetingMs = 200;
        int referenceMs = 100;
        int selfTestMs = 100;
        // Blocking pause before a trigger command is sent.
        int triggerPauseMs = 50;
        // Blocking pause after targeting mode was asked for.
        int targetingStartPauseMs = 100;
        // How long the state of a calibration, reference check or self test
        // may stay unreadable before the sequence ends with an issue.
        int sequenceStateLostMs = 10000;
    };

    // One bit per timer, for inspection.
    enum TimerBit : unsigned int {
        TimerIdle = 0x01,
        TimerMeasurement = 0x02,
        TimerMeasurementKill = 0x04,
        TimerCalibrate = 0x08,
        TimerReference = 0x10,
        TimerSelfTest = 0x20,
        TimerTargeting = 0x40
    };

    // A full RGB888 preview of the targeting camera.
    static constexpr int kTargetingImageBytes = 482 * 348 * 3;
    // Targeting ticks between two reads of the calibration state.
    static constexpr int kTargetingCalStateTicks = 300;

    explicit PollStatus(QObject* parent = nullptr);
    ~PollStatus() override;

    // Makes every connection; once.
    void Init();

    // Set before polling starts (any thread), or from the poller's thread.
    void setIntervals(const Intervals& intervals);
    Intervals intervals() const;
    // The timers running now (TimerBit mask); from the poller's thread.
    unsigned int activeTimers() const;

public slots:
    void onStartPolling();
    void onStopPolling();
    void onTriggerResumeIdle();
    void onTriggerMeasurement();
    void onTriggerCalibration();
    void onTriggerReferenceCheck();
    void onTriggerSelfTest(TEST test);
    void onTriggerTargetingStart();
    void onTriggerTargetingStop();

    void onIdleTimer();
    void onMeasurementTimer();
    void onMeasurementKillTimer();
    void onCalibratingTimer();
    void onReferenceTimer();
    void onSelfTestTimer();
    void onTargetingTimer();

private:
    enum Sequence { SeqMeasurement, SeqCalibration, SeqReference, SeqSelfTest, NumSequences };

    enum KillTimerChoice { StopKillTimer, KeepKillTimer };

    void stopTimers(unsigned int mask);
    // Stops every sequence timer and polls idle; the kill timer goes on only
    // when asked, for a measurement whose end can no longer be seen.
    void resumeIdle(KillTimerChoice kill);
    void attachAndEmit();
    // One tick of the calibration, reference-check and self-test sequences:
    // state and calibration state read and dispatched; false after a failed
    // state read. The sequence polls on over failed reads until its state
    // has been unreadable for sequenceStateLostMs; then it ends with the
    // read's status as its issue, and idle polling resumes.
    bool pollSequenceState(Sequence sequence);
    void emitStatus();
    // After a successful trigger: nothing of an earlier, interrupted
    // sequence of the same kind may end this one.
    void resetSequence(Sequence sequence);
    // Stops the other timers, sends the trigger and, when it is accepted,
    // starts the sequence's timer; a refusal raises the issue and goes back
    // to idle polling. True when the sequence started.
    bool startSequence(const std::function<STATUS_T()>& trigger, Sequence sequence, QTimer& timer,
                       int Intervals::*period, const std::function<void()>& onAccepted = {});

    QTimer m_MeasurementTimer;
    QTimer m_MeasurementKillTimer;
    QTimer m_IdleTimer;
    QTimer m_CalibrateTimer;
    QTimer m_TargetingTimer;
    QTimer m_ReferenceTimer;
    QTimer m_SelfTestTimer;
    QByteArray m_imageData;
    TEST m_currentSelfTest;
    SystemStatus m_statusInfo;
    STATUS_T m_status = STATUS_OK;
    CALIBRATION_STATE_T m_calState;
    PRESSURE_SWITCH_T m_pressureSwitch;
    ACCELEROMETER_ORIENTATION_T m_orientation;
    CALIBRATION_STATUS_T m_calibStatus = CALIBRATION_STATUS_GOOD;
    int m_triggerStatus = 0;

    bool m_started[NumSequences] = {false, false, false, false};
    // Monotonic time of the sequence's last successful state read (or of
    // its trigger).
    qint64 m_lastStateReadMs = 0;
    int m_checkCalStatus = 0;
    unsigned int m_testResult = 0;
    mutable std::mutex m_intervalsMutex;
    Intervals m_intervals;
    bool m_initDone = false;
};

#endif

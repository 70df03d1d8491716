#include "PollStatus.h"

#include "CalibrationOutCommands.h"
#include "GUIAPI.h"
#include "Logging.h"
#include "MeasureAPI.h"
#include "MeasurementOutCommands.h"
#include "MonotonicClock.h"
#include "RankedMutex.h"
#include "SystemAPI.h"
#include "SystemOutCommands.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "TargetingOutCommands.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// The polling lock: held by every slot for its whole run, also across the
// pauses and the event processing of the measurement and calibration ticks.
RankedMutex s_pollingLock(LOCK_RANK_POLLING, "polling");

const unsigned int kAllButIdle = PollStatus::TimerMeasurement | PollStatus::TimerMeasurementKill
    | PollStatus::TimerCalibrate | PollStatus::TimerReference | PollStatus::TimerSelfTest
    | PollStatus::TimerTargeting;

API_SignalMaster* hub()
{
    return API_SignalMaster::instance();
}

} // namespace

PollStatus::PollStatus(QObject* parent)
    : QObject(parent)
    // Children, held by value: they follow the poller into its thread.
    , m_MeasurementTimer(this)
    , m_MeasurementKillTimer(this)
    , m_IdleTimer(this)
    , m_CalibrateTimer(this)
    , m_TargetingTimer(this)
    , m_ReferenceTimer(this)
    , m_SelfTestTimer(this)
{
    qCDebug(lcCore).noquote() << QStringLiteral("PollStatus Object is : %1")
                                     .arg(static_cast<qulonglong>(reinterpret_cast<quintptr>(this)));
    qCDebug(lcCore) << "PollStatus Object Created";
}

PollStatus::~PollStatus() = default;

void PollStatus::Init()
{
    RankedLocker lock(s_pollingLock);
    if (m_initDone)
        return;
    m_initDone = true;
    m_imageData.reserve(kTargetingImageBytes);
    m_MeasurementKillTimer.setSingleShot(true);
    m_currentSelfTest.description = QStringLiteral("0");
    m_currentSelfTest.deviceLocation = 0;
    m_currentSelfTest.approxDuration = 0;
    m_currentSelfTest.num = 0;

    connect(&m_MeasurementTimer, &QTimer::timeout, this, &PollStatus::onMeasurementTimer);
    connect(&m_MeasurementKillTimer, &QTimer::timeout, this, &PollStatus::onMeasurementKillTimer);
    connect(&m_IdleTimer, &QTimer::timeout, this, &PollStatus::onIdleTimer);
    connect(&m_CalibrateTimer, &QTimer::timeout, this, &PollStatus::onCalibratingTimer);
    connect(&m_TargetingTimer, &QTimer::timeout, this, &PollStatus::onTargetingTimer);
    connect(&m_ReferenceTimer, &QTimer::timeout, this, &PollStatus::onReferenceTimer);
    connect(&m_SelfTestTimer, &QTimer::timeout, this, &PollStatus::onSelfTestTimer);

    API_SignalMaster* h = hub();
    connect(h, &API_SignalMaster::TcpDisconnected, this, &PollStatus::onStopPolling);
    connect(h, &API_SignalMaster::TriggerResumeIdle, this, &PollStatus::onTriggerResumeIdle);
    connect(h, &API_SignalMaster::TriggerMeasurement, this, &PollStatus::onTriggerMeasurement);
    connect(h, &API_SignalMaster::TriggerCalibration, this, &PollStatus::onTriggerCalibration);
    connect(h, &API_SignalMaster::TriggerReferenceCheck, this, &PollStatus::onTriggerReferenceCheck);
    connect(h, &API_SignalMaster::TriggerSelfTest, this, &PollStatus::onTriggerSelfTest);
    connect(h, &API_SignalMaster::LockStarted, this, &PollStatus::onTriggerResumeIdle);
}

void PollStatus::setIntervals(const Intervals& intervals)
{
    std::lock_guard<std::mutex> guard(m_intervalsMutex);
    m_intervals = intervals;
}

PollStatus::Intervals PollStatus::intervals() const
{
    std::lock_guard<std::mutex> guard(m_intervalsMutex);
    return m_intervals;
}

unsigned int PollStatus::activeTimers() const
{
    unsigned int mask = 0;
    if (m_IdleTimer.isActive())
        mask |= TimerIdle;
    if (m_MeasurementTimer.isActive())
        mask |= TimerMeasurement;
    if (m_MeasurementKillTimer.isActive())
        mask |= TimerMeasurementKill;
    if (m_CalibrateTimer.isActive())
        mask |= TimerCalibrate;
    if (m_ReferenceTimer.isActive())
        mask |= TimerReference;
    if (m_SelfTestTimer.isActive())
        mask |= TimerSelfTest;
    if (m_TargetingTimer.isActive())
        mask |= TimerTargeting;
    return mask;
}

void PollStatus::stopTimers(unsigned int mask)
{
    if (mask & TimerIdle)
        m_IdleTimer.stop();
    if (mask & TimerMeasurement)
        m_MeasurementTimer.stop();
    if (mask & TimerMeasurementKill)
        m_MeasurementKillTimer.stop();
    if (mask & TimerCalibrate)
        m_CalibrateTimer.stop();
    if (mask & TimerReference)
        m_ReferenceTimer.stop();
    if (mask & TimerSelfTest)
        m_SelfTestTimer.stop();
    if (mask & TimerTargeting)
        m_TargetingTimer.stop();
}

void PollStatus::emitStatus()
{
    MeasAPI_NoteLatestStatus(m_statusInfo);
    hub()->emitStatusUpdated(m_statusInfo);
}

void PollStatus::attachAndEmit()
{
    m_statusInfo.setCalState(m_calState);
    emitStatus();
}

void PollStatus::resetSequence(Sequence sequence)
{
    m_started[sequence] = false;
    m_lastStateReadMs = monotonicMs();
    if (sequence == SeqSelfTest)
        m_testResult = 0;
}

void PollStatus::onStartPolling()
{
    RankedLocker lock(s_pollingLock);
    m_IdleTimer.start(intervals().idleMs);
}

void PollStatus::onStopPolling()
{
    RankedLocker lock(s_pollingLock);
    qCDebug(lcCore) << "PollStatus: stopping polling";
    // The kill timer too: its way home would take away the error screen
    // while the service is still gone. The lost link already ended the
    // measurement's screen, and the next synchronisation goes home itself.
    stopTimers(TimerIdle | kAllButIdle);
}

void PollStatus::onTriggerResumeIdle()
{
    RankedLocker lock(s_pollingLock);
    resumeIdle(StopKillTimer);
}

void PollStatus::resumeIdle(KillTimerChoice kill)
{
    stopTimers(kill == KeepKillTimer ? (kAllButIdle & ~TimerMeasurementKill) : kAllButIdle);
    m_IdleTimer.start(intervals().idleMs);
}

void PollStatus::onTriggerMeasurement()
{
    RankedLocker lock(s_pollingLock);
    const Intervals iv = intervals();
    stopTimers(TimerIdle | kAllButIdle);
    QThread::msleep(static_cast<unsigned long>(iv.triggerPauseMs));
    m_triggerStatus = static_cast<int>(CmdOut_TriggerMeasurement());
    if (m_triggerStatus != 0) {
        MeasAPI_RaiseOperationIssue(m_triggerStatus);
        onTriggerTargetingStart();
        return;
    }
    resetSequence(SeqMeasurement);
    hub()->emitMeasurementStarted();
    m_MeasurementTimer.start(iv.measurementMs);
    m_MeasurementKillTimer.start(iv.measurementKillMs);
}

bool PollStatus::startSequence(const std::function<STATUS_T()>& trigger, Sequence sequence, QTimer& timer,
                               int Intervals::*period, const std::function<void()>& onAccepted)
{
    const Intervals iv = intervals();
    stopTimers(TimerIdle | kAllButIdle);
    CmdOut_StopTargetingMode();
    QThread::msleep(static_cast<unsigned long>(iv.triggerPauseMs));
    m_triggerStatus = static_cast<int>(trigger());
    if (m_triggerStatus != 0) {
        MeasAPI_RaiseOperationIssue(m_triggerStatus);
        // Status, lock detection and the job counters must not freeze.
        onTriggerResumeIdle();
        return false;
    }
    resetSequence(sequence);
    if (onAccepted)
        onAccepted();
    timer.start(iv.*period);
    return true;
}

void PollStatus::onTriggerCalibration()
{
    RankedLocker lock(s_pollingLock);
    startSequence(CmdOut_TriggerCalibration, SeqCalibration, m_CalibrateTimer, &Intervals::calibrateMs);
}

void PollStatus::onTriggerReferenceCheck()
{
    RankedLocker lock(s_pollingLock);
    startSequence(CmdOut_TriggerReferenceCheck, SeqReference, m_ReferenceTimer, &Intervals::referenceMs);
}

void PollStatus::onTriggerSelfTest(TEST test)
{
    RankedLocker lock(s_pollingLock);
    startSequence([&test] { return CmdOut_TriggerSelfTest(test.num); }, SeqSelfTest, m_SelfTestTimer,
                  &Intervals::selfTestMs, [this, &test] { m_currentSelfTest = test; });
}

void PollStatus::onTriggerTargetingStart()
{
    RankedLocker lock(s_pollingLock);
    const Intervals iv = intervals();
    qCDebug(lcCore).noquote() << Q_FUNC_INFO << " beginning";
    stopTimers(TimerIdle | kAllButIdle);
    CmdOut_StartTargetingMode();
    QThread::msleep(static_cast<unsigned long>(iv.targetingStartPauseMs));
    m_TargetingTimer.start(iv.targetingMs);
    qCDebug(lcCore).noquote() << Q_FUNC_INFO << " end";
}

void PollStatus::onTriggerTargetingStop()
{
    RankedLocker lock(s_pollingLock);
    m_MeasurementKillTimer.stop();
    CmdOut_StopTargetingMode();
    onTriggerResumeIdle();
}

void PollStatus::onIdleTimer()
{
    RankedLocker lock(s_pollingLock);
    // The kill timer runs on here only after a measurement lost its polling
    // to a failed state read: it still has to end that one.
    if (CmdOut_GetState(m_statusInfo) != STATUS_OK)
        return;
    if (CmdOut_GetCalibrationState(m_calState) != STATUS_OK)
        return;
    attachAndEmit();
}

void PollStatus::onMeasurementTimer()
{
    RankedLocker lock(s_pollingLock);
    m_status = CmdOut_GetState(m_statusInfo);
    if (m_status != STATUS_OK) {
        // The measurement's end can no longer be seen; its screen still
        // waits, and the kill timer ends it.
        resumeIdle(KeepKillTimer);
        return;
    }
    m_calState = MeasAPI_LatestStatus().getCalState();
    attachAndEmit();

    const SYSTEM_STATE_T state = m_statusInfo.getSystemState();
    if (state != STATE_INIT) {
        m_started[SeqMeasurement] = true;
        QCoreApplication::processEvents();
    }
    if (state == STATE_INIT && m_started[SeqMeasurement]) {
        onTriggerResumeIdle();
        m_started[SeqMeasurement] = false;
        MeasAPI_MeasurementComplete();
        MeasAPI_CalculationComplete();
    }
    emitStatus();
}

void PollStatus::onMeasurementKillTimer()
{
    RankedLocker lock(s_pollingLock);
    onTriggerResumeIdle();
    hub()->emitGoHome();
}

bool PollStatus::pollSequenceState(Sequence sequence)
{
    m_status = CmdOut_GetState(m_statusInfo);
    if (m_status != STATUS_OK) {
        // One lost read (a time-out while the service is busy) says nothing
        // of the outcome: the next tick asks again. No sequence polls for
        // ever, and none ends unseen: past the bound it ends with an issue.
        if (monotonicMs() - m_lastStateReadMs < intervals().sequenceStateLostMs)
            return false;
        onTriggerResumeIdle();
        m_started[sequence] = false;
        MeasAPI_RaiseOperationIssue(int(m_status));
        return false;
    }
    m_lastStateReadMs = monotonicMs();
    // A failed read keeps the calibration state the snapshot had.
    if (CmdOut_GetCalibrationState(m_calState) != STATUS_OK)
        m_calState = m_statusInfo.getCalState();
    attachAndEmit();
    return true;
}

void PollStatus::onCalibratingTimer()
{
    RankedLocker lock(s_pollingLock);
    if (!pollSequenceState(SeqCalibration))
        return;

    const SYSTEM_STATE_T state = m_statusInfo.getSystemState();
    if (state != STATE_INIT) {
        m_started[SeqCalibration] = true;
        QCoreApplication::processEvents();
    }
    if (state == STATE_INIT && m_started[SeqCalibration]) {
        onTriggerResumeIdle();
        m_started[SeqCalibration] = false;
        // With errors the data manager's status dispatch has reported them.
        if (m_statusInfo.getNumOfErrors() == 0)
            MeasAPI_CalibrationComplete();
    }
}

void PollStatus::onReferenceTimer()
{
    RankedLocker lock(s_pollingLock);
    if (!pollSequenceState(SeqReference))
        return;

    const SYSTEM_STATE_T state = m_statusInfo.getSystemState();
    if (state != STATE_INIT)
        m_started[SeqReference] = true;
    if (state == STATE_INIT && m_started[SeqReference]) {
        onTriggerResumeIdle();
        m_started[SeqReference] = false;
        MeasAPI_ReferenceCheckComplete();
    }
}

void PollStatus::onSelfTestTimer()
{
    RankedLocker lock(s_pollingLock);
    if (!pollSequenceState(SeqSelfTest))
        return;

    const SYSTEM_STATE_T state = m_statusInfo.getSystemState();
    if (state != STATE_INIT)
        m_started[SeqSelfTest] = true;
    // A failed read leaves the result as it was.
    CmdOut_GetSelfTestResult(m_currentSelfTest.num, m_testResult);
    if ((state == STATE_INIT && m_started[SeqSelfTest]) || m_testResult != 0) {
        onTriggerResumeIdle();
        m_started[SeqSelfTest] = false;
        MeasAPI_SelfTestComplete(m_currentSelfTest);
    }
}

void PollStatus::onTargetingTimer()
{
    RankedLocker lock(s_pollingLock);
    m_calState = MeasAPI_LatestStatus().getCalState();
    m_calibStatus = static_cast<CALIBRATION_STATUS_T>(0);
    m_pressureSwitch = PRESSURE_SWITCH_T();
    m_orientation = ACCELEROMETER_ORIENTATION_T();
    m_checkCalStatus = (m_checkCalStatus + 1) % kTargetingCalStateTicks;

    if (CmdOut_GetTargetingInfo(m_pressureSwitch, m_orientation, m_calibStatus, m_imageData) == STATUS_OK) {
        hub()->emitPressureSwitchesUpdated(m_pressureSwitch);
        hub()->emitTargetingImageUpdated(m_imageData);
        hub()->emitOrientationUpdated(m_orientation);
    }

    // This retry only bridges a refused trigger until the targeting screen's
    // own loop runs again: once targeting mode has ended (the screen left
    // and stopped it, or the service did) it says so once and gives way to
    // idle polling, so it neither reads on behind other screens nor tells a
    // later targeting screen that its targeting stopped.
    if (CmdOut_GetState(m_statusInfo) != STATUS_OK) {
        TargetingAPI_StopPolling();
        onTriggerResumeIdle();
        return;
    }
    if (m_checkCalStatus == 0)
        CmdOut_GetCalibrationState(m_calState);
    attachAndEmit();
    if (m_statusInfo.getSystemState() == STATE_INIT) {
        TargetingAPI_StopPolling();
        onTriggerResumeIdle();
    }
}

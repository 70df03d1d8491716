/*
 * Raises the hub's signals: each forwarder emits the signal of the same name with its arguments
 * unchanged. Receivers connected directly run inside the emit, before the forwarder returns, while
 * queued ones run later from their own thread's event loop. The forwarders take no lock and keep
 * no value, so a receiver that connects late cannot ask here for what it missed. Callers reach
 * them through instance(), which builds the single object on first use.
 */
#include "GUIAPI.h"

#include "Logging.h"

#include <mutex>

namespace {
// Written once, inside the call_once below, and then read without a lock: call_once makes the
// write visible to every caller that returns from it.
API_SignalMaster* API_SignalMasterWorker = nullptr;
std::once_flag s_createOnce;
} // namespace

API_SignalMaster* API_SignalMaster::instance()
{
    // The first caller's thread becomes the object's thread. Delivery does not depend on that,
    // since an automatic connection compares the emitting thread with the receiver's.
    std::call_once(s_createOnce, [] { API_SignalMasterWorker = new API_SignalMaster(); });
    return API_SignalMasterWorker;
}

API_SignalMaster::API_SignalMaster()
    : QObject(nullptr)
{
    // The address goes through quintptr so that arg() can format it, which prints it in decimal.
    qCDebug(lcCore).noquote()
        << QStringLiteral("API_SignalMaster Object is : %1").arg(reinterpret_cast<quintptr>(this));
}

void API_SignalMaster::Init()
{
}

void API_SignalMaster::emitTcpReconnected()
{
    emit TcpReconnected();
}

void API_SignalMaster::emitTcpDisconnected()
{
    emit TcpDisconnected();
}

void API_SignalMaster::emitSadPuppy()
{
    emit SadPuppy();
}

void API_SignalMaster::emitStatusUpdated(SystemStatus statusInfo)
{
    emit StatusUpdated(statusInfo);
}

void API_SignalMaster::emitTriggerResumeIdle()
{
    emit TriggerResumeIdle();
}

// MeasureAPI.cpp calls this with its sequence lock held, so a directly connected receiver runs
// under that lock.
void API_SignalMaster::emitTriggerMeasurement()
{
    emit TriggerMeasurement();
}

void API_SignalMaster::emitTriggerCalibration()
{
    emit TriggerCalibration();
}

void API_SignalMaster::emitTriggerReferenceCheck()
{
    emit TriggerReferenceCheck();
}

void API_SignalMaster::emitTriggerSelfTest(TEST test)
{
    emit TriggerSelfTest(test);
}

void API_SignalMaster::emitTriggerTargetingStart()
{
    emit TriggerTargetingStart();
}

void API_SignalMaster::emitTriggerTargetingStop()
{
    emit TriggerTargetingStop();
}

void API_SignalMaster::emitMeasurementStarted()
{
    emit MeasurementStarted();
}

// Not a sign of success: MeasAPI_MeasurementComplete raises it after a failed measurement too,
// once the issue is out.
void API_SignalMaster::emitMeasurementComplete()
{
    emit MeasurementComplete();
}

void API_SignalMaster::emitCalculationComplete()
{
    emit CalculationComplete();
}

// Unlike MeasurementComplete, raised only when no issue was reported for the calibration.
void API_SignalMaster::emitCalibrationComplete()
{
    emit CalibrationComplete();
}

void API_SignalMaster::emitReferenceCheckComplete()
{
    emit ReferenceCheckComplete();
}

void API_SignalMaster::emitSelfTestTestComplete(TEST test, uint result)
{
    emit SelfTestTestComplete(test, result);
}

void API_SignalMaster::emitSelfTestWhiteComplete()
{
    emit SelfTestWhiteComplete();
}

void API_SignalMaster::emitSelfTestReferenceComplete()
{
    emit SelfTestReferenceComplete();
}

void API_SignalMaster::emitSelfTestOtherComplete()
{
    emit SelfTestOtherComplete();
}

void API_SignalMaster::emitMeasurementIssue(int issue)
{
    emit MeasurementIssue(issue);
}

void API_SignalMaster::emitOperationIssue(int issue)
{
    emit OperationIssue(issue);
}

void API_SignalMaster::emitDisplayCalibrationPopup()
{
    emit DisplayCalibrationPopup();
}

void API_SignalMaster::emitTemperatureWarning()
{
    emit TemperatureWarning();
}

// QByteArray shares its data, so passing it by value, even into a queue, copies no image bytes
// until someone modifies them.
void API_SignalMaster::emitTargetingImageUpdated(QByteArray imageData)
{
    emit TargetingImageUpdated(imageData);
}

void API_SignalMaster::emitPressureSwitchesUpdated(PRESSURE_SWITCH_T pressureSwitches)
{
    emit PressureSwitchesUpdated(pressureSwitches);
}

void API_SignalMaster::emitOrientationUpdated(ACCELEROMETER_ORIENTATION_T orientation)
{
    emit OrientationUpdated(orientation);
}

void API_SignalMaster::emitJobInfoUpdated()
{
    emit JobInfoUpdated();
}

void API_SignalMaster::emitLockStarted()
{
    emit LockStarted();
}

void API_SignalMaster::emitGoHome()
{
    emit GoHome();
}

void API_SignalMaster::emitPowerAccepted()
{
    emit PowerAccepted();
}

void API_SignalMaster::emitGoToLabMode()
{
    emit GoToLabMode();
}

void API_SignalMaster::emitGoToWhiteCalibration()
{
    emit GoToWhiteCalibration();
}

void API_SignalMaster::emitGoToRefCheck()
{
    emit GoToRefCheck();
}

void API_SignalMaster::emitJobDeleteCurrent(int jobDBIndex)
{
    emit JobDeleteCurrent(jobDBIndex);
}

// The signal takes the vector by value, so a queued receiver has its own even after the caller's
// is gone.
void API_SignalMaster::emitJobDeleteAllCompleted(const QVector<int>& jobDBIndexes)
{
    emit JobDeleteAllCompleted(jobDBIndexes);
}

void API_SignalMaster::emitJobDeleteAllSamples(int jobDBIndex)
{
    emit JobDeleteAllSamples(jobDBIndex);
}

void API_SignalMaster::emitJobDeleteAll()
{
    emit JobDeleteAll();
}

// The three numbers convert to each other silently, so a swapped order would still compile.
void API_SignalMaster::emitSampleCurrentDelete(int jobDBIndex, unsigned int sampleIndex, int sampleDBIndex)
{
    emit SampleCurrentDelete(jobDBIndex, sampleIndex, sampleDBIndex);
}

void API_SignalMaster::emitJobUpdate()
{
    emit JobUpdate();
}

void API_SignalMaster::emitLockFinished()
{
    emit LockFinished();
}

void API_SignalMaster::emitSyncScreen()
{
    emit SyncScreen();
}

void API_SignalMaster::emitJobDelete(uint index)
{
    emit JobDelete(index);
}

void API_SignalMaster::emitTriggerWifiScan()
{
    emit TriggerWifiScan();
}

void API_SignalMaster::emitAddedSample(Sample sample)
{
    emit AddedSample(sample);
}

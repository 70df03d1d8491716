#ifndef GUIAPI_H
#define GUIAPI_H

// The signal hub: units that do not know each other exchange events here.
// It holds no state and receives nothing; every connection to it uses
// automatic delivery, so a receiver gets a call directly when the signal is
// raised in its own thread and a queued copy otherwise. Every argument type
// is registered at start-up (registerQueuedMetaTypes) so it can be queued.

#include "Instrument.h"
#include "Sample.h"
#include "SystemStatus.h"

#include <QByteArray>
#include <QObject>
#include <QVector>

class API_SignalMaster : public QObject
{
    Q_OBJECT

public:
    // Created on the first call, without a parent; safe from any thread.
    static API_SignalMaster* instance();
    void Init();

    // Raise a signal with one call; records are copied on the way.
    void emitTcpReconnected();
    void emitTcpDisconnected();
    void emitSadPuppy();
    void emitStatusUpdated(SystemStatus statusInfo);
    void emitTriggerResumeIdle();
    void emitTriggerMeasurement();
    void emitTriggerCalibration();
    void emitTriggerReferenceCheck();
    void emitTriggerSelfTest(TEST test);
    void emitTriggerTargetingStart();
    void emitTriggerTargetingStop();
    void emitMeasurementStarted();
    void emitMeasurementComplete();
    void emitCalculationComplete();
    void emitCalibrationComplete();
    void emitReferenceCheckComplete();
    void emitSelfTestTestComplete(TEST test, uint result);
    void emitSelfTestWhiteComplete();
    void emitSelfTestReferenceComplete();
    void emitSelfTestOtherComplete();
    void emitMeasurementIssue(int issue);
    // Raised right after MeasurementIssue when that issue ended the operation
    // the last trigger started (its refusal, its errors, its failed check, its
    // state no longer readable): only that operation's popup ends on it.
    void emitOperationIssue(int issue);
    void emitDisplayCalibrationPopup();
    void emitTemperatureWarning();
    void emitTargetingImageUpdated(QByteArray imageData);
    void emitPressureSwitchesUpdated(PRESSURE_SWITCH_T pressureSwitches);
    void emitOrientationUpdated(ACCELEROMETER_ORIENTATION_T orientation);
    void emitJobInfoUpdated();
    void emitLockStarted();
    void emitGoHome();
    void emitGoToLabMode();
    void emitGoToWhiteCalibration();
    void emitGoToRefCheck();
    // The service has just accepted a reboot, shutdown or standby (the power
    // command notes which and when): the instrument is about to go down.
    void emitPowerAccepted();
    // The deletions name what the operator confirmed, read in the emitting
    // thread: the selection may change before the data manager gets to them.
    void emitJobDeleteCurrent(int jobDBIndex);
    void emitJobDeleteAllCompleted(const QVector<int>& jobDBIndexes);
    void emitJobDeleteAllSamples(int jobDBIndex);
    void emitJobDeleteAll();
    void emitSampleCurrentDelete(int jobDBIndex, unsigned int sampleIndex, int sampleDBIndex);
    void emitJobUpdate();

    // Forwarders of the signals that nothing raises while the system runs.
    void emitLockFinished();
    void emitSyncScreen();
    void emitJobDelete(uint index);
    void emitTriggerWifiScan();
    void emitAddedSample(Sample sample);

    // Public so that receivers can connect with member pointers; raise them
    // through the forwarders above.
signals:
    void TcpReconnected();
    void TcpDisconnected();
    void SadPuppy();
    void StatusUpdated(SystemStatus statusInfo);
    void TriggerResumeIdle();
    void TriggerMeasurement();
    void TriggerCalibration();
    void TriggerReferenceCheck();
    void TriggerSelfTest(TEST test);
    void TriggerTargetingStart();
    void TriggerTargetingStop();
    void MeasurementStarted();
    void MeasurementComplete();
    void CalculationComplete();
    void CalibrationComplete();
    void ReferenceCheckComplete();
    void SelfTestTestComplete(TEST test, uint result);
    void SelfTestWhiteComplete();
    void SelfTestReferenceComplete();
    void SelfTestOtherComplete();
    void MeasurementIssue(int issue);
    void OperationIssue(int issue);
    void DisplayCalibrationPopup();
    void TemperatureWarning();
    void TargetingImageUpdated(QByteArray imageData);
    void PressureSwitchesUpdated(PRESSURE_SWITCH_T pressureSwitches);
    void OrientationUpdated(ACCELEROMETER_ORIENTATION_T orientation);
    void JobInfoUpdated();
    void LockStarted();
    void GoHome();
    void GoToLabMode();
    void GoToWhiteCalibration();
    void GoToRefCheck();
    void PowerAccepted();
    void JobDeleteCurrent(int jobDBIndex);
    void JobDeleteAllCompleted(QVector<int> jobDBIndexes);
    void JobDeleteAllSamples(int jobDBIndex);
    void JobDeleteAll();
    void SampleCurrentDelete(int jobDBIndex, unsigned int sampleIndex, int sampleDBIndex);
    void JobUpdate();

    // Connected, but nothing raises them while the system runs.
    void LockFinished();
    void SyncScreen();
    void JobDelete(uint index);
    void TriggerWifiScan();
    void AddedSample(Sample sample);

private:
    API_SignalMaster();
};

#endif

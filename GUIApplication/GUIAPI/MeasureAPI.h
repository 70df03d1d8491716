#ifndef MEASUREAPI_H
#define MEASUREAPI_H

// The two ends of every operation the instrument performs for the operator:
// the triggers the screens call, and the completions the status poller calls
// once it has seen a sequence end. Outcomes are announced on the signal hub.

#include "Instrument.h"
#include "SystemStatus.h"

#include <functional>

// Triggers (user-interface thread): clear the service's error list and ask
// the poller, queued, to start the sequence.
void MeasAPI_TriggerMeasurement();
void MeasAPI_TriggerUserCalibration();
void MeasAPI_TriggerReferenceCheck();
void MeasAPI_TriggerSelfTest(const TEST& test);

// Completions (data-manager thread, from the poller).
void MeasAPI_MeasurementComplete();
void MeasAPI_CalculationComplete();
void MeasAPI_CalibrationComplete();
void MeasAPI_ReferenceCheckComplete();
// Emits SelfTestTestComplete with the test's result as the service reads
// it, or kSelfTestResultUnread when the read failed.
void MeasAPI_SelfTestComplete(const TEST& test);
// Stands for a self test's result the service did not give; the service's
// own results (0 none yet to its error numbers from 1001) stay far below it.
constexpr unsigned int kSelfTestResultUnread = 0xFFFFFFFFu;

// An issue that ends the operation the last trigger started: raised as
// every issue is (MeasurementIssue), then as that operation's own
// (OperationIssue), so a screen running it tells it from any other.
void MeasAPI_RaiseOperationIssue(int issue);

// Error triage: reads the service's error list, reports its first reportable
// error (2044 as the calibration popup, none reportable as issue 0), clears
// the list. True when it emitted something.
bool MeasAPI_CheckAndHandleErrors();
// The service's own text of the error last reported as issue 0 (none
// reportable), empty when it sent none; cleared by every trigger.
QString MeasAPI_UnreportedErrorText();
// True from a trigger until a completion.
bool MeasAPI_GetMeasurementInProcess();
bool MeasAPI_CollectLatestSampleData();
void MeasAPI_TemperatureCheck();

// Whether the service's error identifier is one the user is shown.
bool MeasAPI_IsReportableError(int errorID);

// The latest status handed to the data manager, whose error count decides a
// measurement's outcome. Replaceable so the sequences can run without one.
SystemStatus MeasAPI_LatestStatus();
void MeasAPI_SetLatestStatusSource(std::function<SystemStatus()> source);
// Kept by the poller for the default source.
void MeasAPI_NoteLatestStatus(const SystemStatus& status);

#endif

#include "MeasureAPI.h"

#include "CalibrationOutCommands.h"
#include "GUIAPI.h"
#include "MeasurementOutCommands.h"
#include "RankedMutex.h"
#include "Sample.h"
#include "SystemAPI.h"
#include "SystemOutCommands.h"
#include "UserParams.h"

#include <QVector>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

const int kCalibrationPopupError = 2044;
const int kIssueNoReportableError = 0;
const int kIssueMeasurementWithoutError = -1;
const int kIssueReferenceCheckFailed = -2;
const unsigned short kSampleTemperatureSelector = 3;

// Sorted for the binary search.
const int kReportableErrors[] = {1065, 1066, 2001, 2005, 2006, 2012, 2013, 2014, 2028, 2032, 2033, 2034, 2035,
                                 2036, 2037, 2042, 2043, 2047, 2100, 2101, 2102, 2103, 2118, 2119, 3234, 3235,
                                 3236, 3237};

// The measurement-sequence lock.
RankedMutex s_sequenceLock(LOCK_RANK_MEASUREMENT_SEQUENCE, "measurement-sequence");

std::atomic<bool> s_measurementInProcess{false};
// An issue was already raised for the operation started by the last
// trigger (the data manager's triage of the final status comes before the
// completion's own): the completion must not add a success on top of it.
bool s_issueRaisedForOperation = false;

// The service's own text of the first error it listed that the program has
// no text for (issue 0), until the next trigger: the screen that tells the
// operator a measurement failed shows it.
std::mutex s_unreportedTextMutex;
QString s_unreportedText;

void setUnreportedText(const QString& text)
{
    std::lock_guard<std::mutex> guard(s_unreportedTextMutex);
    s_unreportedText = text;
}

std::mutex s_statusSourceMutex;
std::function<SystemStatus()> s_statusSource;
// Never destroyed: the data-manager thread outlives static destruction.
SystemStatus& notedStatus()
{
    static SystemStatus* noted = new SystemStatus;
    return *noted;
}

API_SignalMaster* hub()
{
    return API_SignalMaster::instance();
}

void startOperation()
{
    s_measurementInProcess = true;
    s_issueRaisedForOperation = false;
    setUnreportedText(QString());
    CmdOut_ResetErrorDescriptions();
}

} // namespace

bool MeasAPI_IsReportableError(int errorID)
{
    return std::binary_search(std::begin(kReportableErrors), std::end(kReportableErrors), errorID);
}

void MeasAPI_TriggerMeasurement()
{
    RankedLocker lock(s_sequenceLock);
    startOperation();
    hub()->emitTriggerMeasurement();
}

void MeasAPI_TriggerUserCalibration()
{
    RankedLocker lock(s_sequenceLock);
    startOperation();
    hub()->emitTriggerCalibration();
}

void MeasAPI_TriggerReferenceCheck()
{
    RankedLocker lock(s_sequenceLock);
    startOperation();
    hub()->emitTriggerReferenceCheck();
}

void MeasAPI_TriggerSelfTest(const TEST& test)
{
    RankedLocker lock(s_sequenceLock);
    startOperation();
    hub()->emitTriggerSelfTest(test);
}

void MeasAPI_RaiseOperationIssue(int issue)
{
    hub()->emitMeasurementIssue(issue);
    hub()->emitOperationIssue(issue);
}

bool MeasAPI_CheckAndHandleErrors()
{
    RankedLocker lock(s_sequenceLock);
    bool handled = false;
    QVector<ERROR_DESCRIPTION_T> errors;
    const STATUS_T status = CmdOut_GetErrorDescriptions(errors);
    CmdOut_ResetErrorDescriptions();

    // While an operation runs, the service's errors are that operation's.
    const bool ofOperation = s_measurementInProcess;
    auto raise = [ofOperation](int issue) {
        if (ofOperation)
            MeasAPI_RaiseOperationIssue(issue);
        else
            hub()->emitMeasurementIssue(issue);
    };
    if (status != STATUS_OK || !errors.isEmpty()) {
        for (const ERROR_DESCRIPTION_T& error : qAsConst(errors)) {
            if (MeasAPI_IsReportableError(error.errorID)) {
                raise(error.errorID);
                handled = true;
            } else if (error.errorID == kCalibrationPopupError) {
                hub()->emitDisplayCalibrationPopup();
                handled = true;
            }
            if (handled)
                break;
        }
        if (!handled) {
            QString text;
            for (const ERROR_DESCRIPTION_T& error : qAsConst(errors)) {
                text = error.description.trimmed();
                if (!text.isEmpty())
                    break;
            }
            // Before the issue: its receivers read it when they handle it.
            setUnreportedText(text);
            raise(kIssueNoReportableError);
            handled = true;
        }
    }
    if (handled && s_measurementInProcess)
        s_issueRaisedForOperation = true;
    return handled;
}

void MeasAPI_MeasurementComplete()
{
    // Read before the sequence lock: the data manager's lock comes first in
    // the lock order.
    const int errorCount = MeasAPI_LatestStatus().getNumOfErrors();

    RankedLocker lock(s_sequenceLock);
    bool reported = s_issueRaisedForOperation;
    if (errorCount != 0)
        reported = MeasAPI_CheckAndHandleErrors() || reported;
    if (!reported)
        hub()->emitMeasurementIssue(kIssueMeasurementWithoutError);
    s_measurementInProcess = false;
    s_issueRaisedForOperation = false;
    hub()->emitMeasurementComplete();
}

void MeasAPI_CalculationComplete()
{
    RankedLocker lock(s_sequenceLock);
    s_measurementInProcess = false;
    hub()->emitCalculationComplete();
}

void MeasAPI_CalibrationComplete()
{
    RankedLocker lock(s_sequenceLock);
    // Triaged while the operation still runs: its errors end it.
    const bool reported = MeasAPI_CheckAndHandleErrors() || s_issueRaisedForOperation;
    s_measurementInProcess = false;
    s_issueRaisedForOperation = false;
    if (!reported)
        hub()->emitCalibrationComplete();
}

void MeasAPI_ReferenceCheckComplete()
{
    RankedLocker lock(s_sequenceLock);
    // An error the status dispatch already reported (and cleared) ends the
    // check too: the stored result may be an earlier check's pass.
    const bool reported = MeasAPI_CheckAndHandleErrors() || s_issueRaisedForOperation;
    s_measurementInProcess = false;
    s_issueRaisedForOperation = false;
    if (reported)
        return;
    bool passed = false;
    const STATUS_T status = CmdOut_ReferenceCheck(passed);
    if (status == STATUS_OK && passed)
        hub()->emitReferenceCheckComplete();
    else
        MeasAPI_RaiseOperationIssue(kIssueReferenceCheckFailed);
}

void MeasAPI_SelfTestComplete(const TEST& test)
{
    // Not 0 for a failed read: that is the result of a test not yet run, and
    // the run would take the test for done.
    unsigned int result = 0;
    if (!SysAPI_GetSelfTestResult(test.num, result))
        result = kSelfTestResultUnread;
    s_measurementInProcess = false;
    hub()->emitSelfTestTestComplete(test, result);
}

QString MeasAPI_UnreportedErrorText()
{
    std::lock_guard<std::mutex> guard(s_unreportedTextMutex);
    return s_unreportedText;
}

bool MeasAPI_GetMeasurementInProcess()
{
    return s_measurementInProcess;
}

bool MeasAPI_CollectLatestSampleData()
{
    RankedLocker lock(s_sequenceLock);
    Sample sample;
    const STATUS_T status = CmdOut_GetRefinishSample(sample, QString(), 0);
    if (status != STATUS_OK) {
        hub()->emitMeasurementIssue(static_cast<int>(status));
        return false;
    }
    hub()->emitAddedSample(sample);
    return true;
}

void MeasAPI_TemperatureCheck()
{
    UserParams* params = UserParams::instance();
    if (!params->getSampleTempCheckEnabled())
        return;
    float temperature = 0.0f;
    CmdOut_GetTemperature(temperature, kSampleTemperatureSelector);
    if (temperature > params->getSampleTempCheckHighLimit() || temperature < params->getSampleTempCheckLowLimit())
        hub()->emitTemperatureWarning();
}

SystemStatus MeasAPI_LatestStatus()
{
    std::function<SystemStatus()> source;
    {
        std::lock_guard<std::mutex> guard(s_statusSourceMutex);
        if (!s_statusSource)
            return notedStatus();
        source = s_statusSource;
    }
    return source();
}

void MeasAPI_SetLatestStatusSource(std::function<SystemStatus()> source)
{
    std::lock_guard<std::mutex> guard(s_statusSourceMutex);
    s_statusSource = std::move(source);
}

void MeasAPI_NoteLatestStatus(const SystemStatus& status)
{
    std::lock_guard<std::mutex> guard(s_statusSourceMutex);
    notedStatus() = status;
}

// The status dispatch: every snapshot the poller delivers is compared field
// by field with the one stored before and turned into change signals,
// parameter re-reads and the navigation requests the service can impose.

#include "DataManager.h"
#include "DataManagerLock.h"

#include "GUIAPI.h"
#include "Logging.h"
#include "MeasureAPI.h"
#include "SystemAPI.h"
#include "UserParams.h"

#include <QThread>

namespace {

const int kIssueFilterReloadFailed = -92934;
const int kEntityJob = 1007;
const int kEntityChangeEdited = 2;

bool readParameter(PARAMETER_TYPE_T param, PARAMETER_CONTENT_TYPES& value)
{
    return SysAPI_GetParameter(param, value);
}

bool readInt(PARAMETER_TYPE_T param, int& out)
{
    PARAMETER_CONTENT_TYPES value;
    if (!readParameter(param, value))
        return false;
    out = value.parameterInt;
    return true;
}

bool readText(PARAMETER_TYPE_T param, QString& out)
{
    PARAMETER_CONTENT_TYPES value;
    if (!readParameter(param, value))
        return false;
    out = value.parameterString;
    return true;
}

bool bitSet(unsigned int bits, int bit)
{
    return (bits >> bit) & 1u;
}

JOB_AVERAGING_MODE_T averagingMode(const QString& modeText, int averagingNumber)
{
    const QString mode = modeText.toUpper();
    if (mode == QLatin1String("SMC"))
        return JOB_AVG_MODE_SMC;
    if (mode == QLatin1String("AVERAGE")) {
        if (averagingNumber == 3)
            return JOB_AVG_MODE_SIMPLE_3;
        if (averagingNumber == 5)
            return JOB_AVG_MODE_SIMPLE_5;
    }
    return JOB_AVG_MODE_NONE;
}

bool sameAveraging(const JOB_AVERAGING_INFO_T& a, const JOB_AVERAGING_INFO_T& b)
{
    return a.mode == b.mode && a.smcGoodMeasurements == b.smcGoodMeasurements
        && a.smcMaxMeasurements == b.smcMaxMeasurements && a.averageNumber == b.averageNumber;
}

} // namespace

void DataManager::setSystemStatus(const SystemStatus& newStatus)
{
    RankedLocker locker(dataManagerLock());
    API_SignalMaster* hub = API_SignalMaster::instance();
    UserParams* up = params();
    // A copy: the re-reads below may run nested dispatches.
    const SystemStatus old = m_SystemStatus;

    // 1. System state; every locked status keeps the lock screen up.
    const SYSTEM_STATE_T state = newStatus.getSystemState();
    if (state != old.getSystemState())
        emit updateSystemState(state);
    if (state == STATE_LOCK)
        hub->emitLockStarted();
    else if (old.getSystemState() == STATE_LOCK)
        hub->emitGoHome();

    // 2. Progress.
    if (newStatus.getPercentComplete() != old.getPercentComplete())
        emit updatePercentComplete(newStatus.getPercentComplete());

    // 3. Errors outside a running operation (during one, its sequence
    //    handles them).
    if (newStatus.getNumOfErrors() > 0 && !isMeasurementInProgress(state))
        MeasAPI_CheckAndHandleErrors();

    // 4. The plain fields.
    if (newStatus.getSystemTime() != old.getSystemTime())
        emit updateSystemTime(newStatus.getSystemTime());
    if (newStatus.getBatteryState() != old.getBatteryState())
        emit updateBatteryState(newStatus.getBatteryState());
    if (newStatus.getBatteryChargePercent() != old.getBatteryChargePercent())
        emit updateBatteryChargePercent(newStatus.getBatteryChargePercent());
    if (newStatus.getWifiState() != old.getWifiState())
        emit updateWifiState(newStatus.getWifiState());
    if (newStatus.getWifiLevel() != old.getWifiLevel())
        emit updateWifiLevel(newStatus.getWifiLevel());
    if (newStatus.getUSBState() != old.getUSBState())
        emit updateUSBState(newStatus.getUSBState());

    // 5. Calibration validity: only a change of sign is reported.
    const int nextCal = newStatus.getCalState().nextExternalWhiteCal;
    const int oldNextCal = old.getCalState().nextExternalWhiteCal;
    if (nextCal <= 0 && oldNextCal > 0)
        emit updateCalValid(false);
    else if (nextCal > 0 && oldNextCal <= 0)
        emit updateCalValid(true);

    // 6. Job and measurement counters.
    const bool countersChanged
        = newStatus.getJobID() != old.getJobID() || newStatus.getMeasureID() != old.getMeasureID();
    if (countersChanged) {
        if (m_fullJobUpdateFlag) {
            updateJobInfos();
        } else if (!updateCurrentJobInfo()) {
            updateJobInfos();
        }
    }

    // 7. The settings the service changed, each bit on its own.
    const unsigned int bits = newStatus.getSettingsBits();
    if (bitSet(bits, 0)) {
        QString code;
        if (readText(PARAMETER_CURRENT_LANGUAGE_ID, code)
            && code.trimmed().toUpper() != up->getLanguageCode().trimmed().toUpper())
            setLanguageCode(code);
    }
    if (bitSet(bits, 2)) {
        unsigned int brightness = 0;
        if (SysAPI_GetDisplayBrightness(brightness) && brightness != up->getDisplayBrightness()) {
            up->setDisplayBrightness(brightness);
            emit displayBrightnessChanged();
        }
    }
    if (bitSet(bits, 3)) {
        unsigned int volume = 0;
        if (SysAPI_GetBeeperVolume(volume) && volume != up->getBeeperVolume()) {
            up->setBeeperVolume(volume);
            emit beeperVolumeChanged();
        }
    }
    if (bitSet(bits, 5))
        emit wifiSettingsChanged();
    if (bitSet(bits, 15)) {
        int size = 0;
        if (readInt(PARAMETER_DEFAULT_MIN_NUMBER_OF_SAMPLES, size)
            && static_cast<unsigned int>(size) != up->getJobDefaultSize()) {
            up->setJobDefaultSize(static_cast<unsigned int>(size));
            emit paramUpdate();
        }
    }
    if (bitSet(bits, 14)) {
        QString name;
        if (readText(PARAMETER_DEFAULT_JOB_NAME, name) && name != up->getJobDefaultName()) {
            up->setJobDefaultName(name);
            emit paramUpdate();
        }
    }
    if (bitSet(bits, 20)) {
        int value = 0;
        if (readInt(PARAMETER_AUTO_MEASURE, value) && (value == 1) != up->getAutoMeasure()) {
            up->setAutoMeasure(value == 1);
            emit autoMeasureChanged();
        }
    }
    if (bitSet(bits, 16)) {
        int value = 0;
        if (readInt(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, value) && value != up->getPowerDisplayOffTime()) {
            up->setPowerDisplayOffTime(value);
            emit powerDisplayOffTimeChanged();
        }
    }
    if (bitSet(bits, 17)) {
        int value = 0;
        if (readInt(PARAMETER_DEFAULT_STANDBY_TIME, value) && value != up->getPowerStandbyTime()) {
            up->setPowerStandbyTime(value);
            emit powerStandbyTimeChanged();
        }
    }
    if (bitSet(bits, 18)) {
        int value = 0;
        if (readInt(PARAMETER_DEFAULT_POWER_OFF_TIME, value) && value != up->getPowerOffTime()) {
            up->setPowerOffTime(value);
            emit powerOffTimeChanged();
        }
    }
    if (bitSet(bits, 21)) {
        QString text;
        if (readText(PARAMETER_TEXT_MESSAGE, text))
            emit showMessageBox(QString(), text);
    }
    if (bitSet(bits, 22)) {
        int value = 0;
        if (readInt(PARAMETER_ENABLE_VIEW_MEASUREMENTS_OF_COMPLETED_JOBS, value)
            && (value == 1) != up->getEnableViewMeasurements())
            up->setEnableViewMeasurements(value == 1);
    }
    if (bitSet(bits, 23)) {
        onLoadWifiSettings();
        emit wifiSettingsChanged();
    }
    if (bitSet(bits, 11)) {
        QString id;
        if (readText(PARAMETER_MEASURING_CIRCLE_ID, id))
            up->setMeasuringCircleID(id);
    }
    if (bits & 0x1E000000u) {
        QString modeText;
        int good = 0;
        int max = 0;
        int number = 0;
        if (readText(PARAMETER_MEASUREMENT_MODE, modeText) && readInt(PARAMETER_SMC_GOOD_MEASUREMENTS, good)
            && readInt(PARAMETER_SMC_MAX_MEASUREMENTS, max)
            && readInt(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES, number)) {
            JOB_AVERAGING_INFO_T info;
            info.mode = averagingMode(modeText, number);
            info.smcGoodMeasurements = good;
            info.smcMaxMeasurements = max;
            info.averageNumber = number;
            if (!sameAveraging(info, up->getJobDefaultAvgInfo())) {
                up->setJobDefaultAvgInfo(info);
                emit paramUpdate();
            }
        }
    }
    if (bitSet(bits, 29)) {
        int value = 0;
        if (readInt(PARAMETER_ORIENATION_ENABLED, value) && (value == 1) != up->getOrientationEnabled()) {
            up->setOrientationEnabled(value == 1);
            emit updateOrientatonEnabled(value == 1);
        }
    }
    if (bitSet(bits, 4)) {
        if (!loadFilters())
            hub->emitMeasurementIssue(kIssueFilterReloadFailed);
    }
    if (bitSet(bits, 30)) {
        QString jobName;
        if (readText(PARAMETER_ONLINE_MODE_JOB, jobName) && jobName != up->getLabModeJob()) {
            if (countersChanged) {
                qCDebug(lcCore) << "Pausing, job was updated...";
                QThread::yieldCurrentThread();
            }
            if (!jobName.isEmpty()) {
                refreshJobInfos();
                up->setLabModeJob(jobName);
                setActiveJob(findJobByName(jobName));
                qCDebug(lcCore).noquote() << QStringLiteral("Going to lab mode with new job name: ")
                        + getActiveJobObject().getName();
                hub->emitGoToLabMode();
            } else {
                up->setLabModeJob(QString());
                qCDebug(lcCore) << "Going Home";
                hub->emitGoHome();
                TargetingAPI_StopPolling();
                qCDebug(lcCore) << "Pausing, going home...";
                QThread::yieldCurrentThread();
            }
        }
    }
    if (bitSet(bits, 19)) {
        int request = 0;
        if (readInt(PARAMETER_WHITE_TRANSFER_REQUEST, request)) {
            if (request == 1) {
                QThread::yieldCurrentThread();
                hub->emitGoToWhiteCalibration();
                TargetingAPI_StopPolling();
            } else if (request == 2) {
                QThread::yieldCurrentThread();
                hub->emitGoToRefCheck();
                TargetingAPI_StopPolling();
            }
        }
    }

    // 8. Entity changes: the active job re-read, any other job at most one
    //    full refresh per status.
    bool fullRefreshDone = false;
    const QVector<SystemStatus::EntityChange> changes = newStatus.getEntityChanges();
    for (const SystemStatus::EntityChange& change : changes) {
        if (change.entity != kEntityJob || change.change != kEntityChangeEdited)
            continue;
        if (!activeJobExists())
            continue;
        if (change.identifier1 == m_JobList.at(static_cast<int>(m_CurrentJobIndex)).getName()) {
            updateCurrentJobInfo();
        } else if (!fullRefreshDone) {
            updateJobInfos();
            fullRefreshDone = true;
        }
    }

    // 9. Stored last.
    m_SystemStatus = newStatus;
}

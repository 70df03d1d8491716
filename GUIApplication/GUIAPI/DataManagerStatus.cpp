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
#include <QVariant>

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

// The settings bits of a status, named after what each asks to re-read.
// Bits 1, 6-10, 12, 13, 24 and 31 mean nothing.
enum SettingsBit : unsigned int {
    SETTINGS_LANGUAGE = 1u << 0,
    SETTINGS_DISPLAY_BRIGHTNESS = 1u << 2,
    SETTINGS_BEEPER_VOLUME = 1u << 3,
    SETTINGS_FILTER_FILES = 1u << 4,
    SETTINGS_WIFI = 1u << 5,
    SETTINGS_MEASURING_CIRCLE = 1u << 11,
    SETTINGS_DEFAULT_JOB_NAME = 1u << 14,
    SETTINGS_DEFAULT_JOB_SIZE = 1u << 15,
    SETTINGS_DISPLAY_DIMMER_TIME = 1u << 16,
    SETTINGS_STANDBY_TIME = 1u << 17,
    SETTINGS_POWER_OFF_TIME = 1u << 18,
    SETTINGS_WHITE_TRANSFER_REQUEST = 1u << 19,
    SETTINGS_AUTO_MEASURE = 1u << 20,
    SETTINGS_TEXT_MESSAGE = 1u << 21,
    SETTINGS_VIEW_COMPLETED_JOBS = 1u << 22,
    SETTINGS_WIFI_LIST = 1u << 23,
    // Any of bits 25-28: the four averaging parameters, read together.
    SETTINGS_AVERAGING = 0xFu << 25,
    SETTINGS_ORIENTATION_ENABLED = 1u << 29,
    SETTINGS_ONLINE_MODE_JOB = 1u << 30
};

// What a settings action needs beyond the data manager.
struct StatusDispatch {
    DataManager& dm;
    UserParams& up;
    API_SignalMaster& hub;
    // The job or measurement counter moved with this status.
    bool countersChanged;
};

thread_local const SystemStatus* t_statusInDispatch = nullptr;

// Marks the status being dispatched in this thread, for as long as its
// dispatch runs; a nested dispatch marks its own and gives the outer back.
class DispatchMark
{
public:
    explicit DispatchMark(const SystemStatus& status)
        : m_outer(t_statusInDispatch)
    {
        t_statusInDispatch = &status;
    }
    ~DispatchMark() { t_statusInDispatch = m_outer; }
    DispatchMark(const DispatchMark&) = delete;
    DispatchMark& operator=(const DispatchMark&) = delete;

private:
    const SystemStatus* m_outer;
};

// One row per settings bit (or group of bits), in the order they are handled.
// Most mirror one setting of UserParams: re-read from the service (a failed
// read does nothing), compared with the stored value (always stored when
// there is nothing to compare), stored and signalled. The others act.
struct SettingsRow {
    unsigned int bits; // the row runs when any of them is set
    bool (*read)(QVariant& value);
    QVariant (*stored)(const UserParams& up); // null: stored unconditionally
    void (*store)(UserParams& up, const QVariant& value);
    void (*changed)(DataManager& dm, const QVariant& value); // null: no signal
    void (*act)(StatusDispatch& dispatch);
};

constexpr SettingsRow mirror(unsigned int bits, bool (*read)(QVariant&), QVariant (*stored)(const UserParams&),
                             void (*store)(UserParams&, const QVariant&),
                             void (*changed)(DataManager&, const QVariant&))
{
    return {bits, read, stored, store, changed, nullptr};
}

constexpr SettingsRow action(unsigned int bits, void (*act)(StatusDispatch&))
{
    return {bits, nullptr, nullptr, nullptr, nullptr, act};
}

template <PARAMETER_TYPE_T Param>
bool readNumber(QVariant& value)
{
    int number = 0;
    if (!readInt(Param, number))
        return false;
    value = number;
    return true;
}

template <PARAMETER_TYPE_T Param>
bool readCount(QVariant& value)
{
    int number = 0;
    if (!readInt(Param, number))
        return false;
    value = static_cast<unsigned int>(number);
    return true;
}

// 1 is on, anything else off.
template <PARAMETER_TYPE_T Param>
bool readSwitch(QVariant& value)
{
    int number = 0;
    if (!readInt(Param, number))
        return false;
    value = number == 1;
    return true;
}

template <PARAMETER_TYPE_T Param>
bool readString(QVariant& value)
{
    QString text;
    if (!readText(Param, text))
        return false;
    value = text;
    return true;
}

template <bool (*Get)(unsigned int&)>
bool readFromService(QVariant& value)
{
    unsigned int number = 0;
    if (!Get(number))
        return false;
    value = number;
    return true;
}

void readLanguage(StatusDispatch& d)
{
    QString code;
    if (readText(PARAMETER_CURRENT_LANGUAGE_ID, code)
        && code.trimmed().toUpper() != d.up.getLanguageCode().trimmed().toUpper())
        d.dm.setLanguageCode(code);
}

void announceWifiSettings(StatusDispatch& d)
{
    emit d.dm.wifiSettingsChanged();
}

void showTextMessage(StatusDispatch& d)
{
    QString text;
    if (readText(PARAMETER_TEXT_MESSAGE, text))
        emit d.dm.showMessageBox(QString(), text);
}

void reloadWifiList(StatusDispatch& d)
{
    d.dm.onLoadWifiSettings();
    emit d.dm.wifiSettingsChanged();
}

// The first failed read stops the step.
void readAveraging(StatusDispatch& d)
{
    QString modeText;
    int good = 0;
    int max = 0;
    int number = 0;
    if (!readText(PARAMETER_MEASUREMENT_MODE, modeText) || !readInt(PARAMETER_SMC_GOOD_MEASUREMENTS, good)
        || !readInt(PARAMETER_SMC_MAX_MEASUREMENTS, max) || !readInt(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES, number))
        return;
    JOB_AVERAGING_INFO_T info;
    info.mode = averagingMode(modeText, number);
    info.smcGoodMeasurements = good;
    info.smcMaxMeasurements = max;
    info.averageNumber = number;
    if (!sameAveraging(info, d.up.getJobDefaultAvgInfo())) {
        d.up.setJobDefaultAvgInfo(info);
        emit d.dm.paramUpdate();
    }
}

void reloadFilterFiles(StatusDispatch& d)
{
    if (!d.dm.loadFilters())
        d.hub.emitMeasurementIssue(kIssueFilterReloadFailed);
}

// The job the service imposes for online measuring, empty for none.
void switchOnlineMode(StatusDispatch& d)
{
    QString jobName;
    if (!readText(PARAMETER_ONLINE_MODE_JOB, jobName) || jobName == d.up.getLabModeJob())
        return;
    if (d.countersChanged) {
        qCDebug(lcCore) << "Pausing, job was updated...";
        QThread::yieldCurrentThread();
    }
    if (!jobName.isEmpty()) {
        d.dm.goToOnlineModeJob(jobName);
    } else {
        d.up.setLabModeJob(QString());
        qCDebug(lcCore) << "Going Home";
        d.hub.emitGoHome();
        TargetingAPI_StopPolling();
        qCDebug(lcCore) << "Pausing, going home...";
        QThread::yieldCurrentThread();
    }
}

void followWhiteTransferRequest(StatusDispatch& d)
{
    int request = 0;
    if (!readInt(PARAMETER_WHITE_TRANSFER_REQUEST, request))
        return;
    if (request == 1) {
        QThread::yieldCurrentThread();
        d.hub.emitGoToWhiteCalibration();
        TargetingAPI_StopPolling();
    } else if (request == 2) {
        QThread::yieldCurrentThread();
        d.hub.emitGoToRefCheck();
        TargetingAPI_StopPolling();
    }
}

const SettingsRow kSettingsRows[] = {
    action(SETTINGS_LANGUAGE, readLanguage),
    mirror(SETTINGS_DISPLAY_BRIGHTNESS, readFromService<SysAPI_GetDisplayBrightness>,
           [](const UserParams& up) -> QVariant { return up.getDisplayBrightness(); },
           [](UserParams& up, const QVariant& v) { up.setDisplayBrightness(v.toUInt()); },
           [](DataManager& dm, const QVariant&) { emit dm.displayBrightnessChanged(); }),
    mirror(SETTINGS_BEEPER_VOLUME, readFromService<SysAPI_GetBeeperVolume>,
           [](const UserParams& up) -> QVariant { return up.getBeeperVolume(); },
           [](UserParams& up, const QVariant& v) { up.setBeeperVolume(v.toUInt()); },
           [](DataManager& dm, const QVariant&) { emit dm.beeperVolumeChanged(); }),
    action(SETTINGS_WIFI, announceWifiSettings),
    mirror(SETTINGS_DEFAULT_JOB_SIZE, readCount<PARAMETER_DEFAULT_MIN_NUMBER_OF_SAMPLES>,
           [](const UserParams& up) -> QVariant { return up.getJobDefaultSize(); },
           [](UserParams& up, const QVariant& v) { up.setJobDefaultSize(v.toUInt()); },
           [](DataManager& dm, const QVariant&) { emit dm.paramUpdate(); }),
    mirror(SETTINGS_DEFAULT_JOB_NAME, readString<PARAMETER_DEFAULT_JOB_NAME>,
           [](const UserParams& up) -> QVariant { return up.getJobDefaultName(); },
           [](UserParams& up, const QVariant& v) { up.setJobDefaultName(v.toString()); },
           [](DataManager& dm, const QVariant&) { emit dm.paramUpdate(); }),
    mirror(SETTINGS_AUTO_MEASURE, readSwitch<PARAMETER_AUTO_MEASURE>,
           [](const UserParams& up) -> QVariant { return up.getAutoMeasure(); },
           [](UserParams& up, const QVariant& v) { up.setAutoMeasure(v.toBool()); },
           [](DataManager& dm, const QVariant&) { emit dm.autoMeasureChanged(); }),
    mirror(SETTINGS_DISPLAY_DIMMER_TIME, readNumber<PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME>,
           [](const UserParams& up) -> QVariant { return up.getPowerDisplayOffTime(); },
           [](UserParams& up, const QVariant& v) { up.setPowerDisplayOffTime(v.toInt()); },
           [](DataManager& dm, const QVariant&) { emit dm.powerDisplayOffTimeChanged(); }),
    mirror(SETTINGS_STANDBY_TIME, readNumber<PARAMETER_DEFAULT_STANDBY_TIME>,
           [](const UserParams& up) -> QVariant { return up.getPowerStandbyTime(); },
           [](UserParams& up, const QVariant& v) { up.setPowerStandbyTime(v.toInt()); },
           [](DataManager& dm, const QVariant&) { emit dm.powerStandbyTimeChanged(); }),
    mirror(SETTINGS_POWER_OFF_TIME, readNumber<PARAMETER_DEFAULT_POWER_OFF_TIME>,
           [](const UserParams& up) -> QVariant { return up.getPowerOffTime(); },
           [](UserParams& up, const QVariant& v) { up.setPowerOffTime(v.toInt()); },
           [](DataManager& dm, const QVariant&) { emit dm.powerOffTimeChanged(); }),
    action(SETTINGS_TEXT_MESSAGE, showTextMessage),
    mirror(SETTINGS_VIEW_COMPLETED_JOBS, readSwitch<PARAMETER_ENABLE_VIEW_MEASUREMENTS_OF_COMPLETED_JOBS>,
           [](const UserParams& up) -> QVariant { return up.getEnableViewMeasurements(); },
           [](UserParams& up, const QVariant& v) { up.setEnableViewMeasurements(v.toBool()); },
           nullptr),
    action(SETTINGS_WIFI_LIST, reloadWifiList),
    mirror(SETTINGS_MEASURING_CIRCLE, readString<PARAMETER_MEASURING_CIRCLE_ID>,
           nullptr,
           [](UserParams& up, const QVariant& v) { up.setMeasuringCircleID(v.toString()); },
           nullptr),
    action(SETTINGS_AVERAGING, readAveraging),
    mirror(SETTINGS_ORIENTATION_ENABLED, readSwitch<PARAMETER_ORIENATION_ENABLED>,
           [](const UserParams& up) -> QVariant { return up.getOrientationEnabled(); },
           [](UserParams& up, const QVariant& v) { up.setOrientationEnabled(v.toBool()); },
           [](DataManager& dm, const QVariant& v) { emit dm.updateOrientatonEnabled(v.toBool()); }),
    action(SETTINGS_FILTER_FILES, reloadFilterFiles),
    action(SETTINGS_ONLINE_MODE_JOB, switchOnlineMode),
    action(SETTINGS_WHITE_TRANSFER_REQUEST, followWhiteTransferRequest),
};

void applySettingsRow(const SettingsRow& row, StatusDispatch& d)
{
    if (row.act) {
        row.act(d);
        return;
    }
    QVariant value;
    if (!row.read(value))
        return;
    if (row.stored && value == row.stored(d.up))
        return;
    row.store(d.up, value);
    if (row.changed)
        row.changed(d.dm, value);
}

} // namespace

void DataManager::goToOnlineModeJob(const QString& jobName, bool reread)
{
    RankedLocker locker(dataManagerLock());
    if (reread)
        refreshJobInfos();
    params()->setLabModeJob(jobName);
    setActiveJob(findJobByName(jobName));
    qCDebug(lcCore).noquote() << QStringLiteral("Going to lab mode with new job name: ")
            + getActiveJobObject().getName();
    API_SignalMaster::instance()->emitGoToLabMode();
}

void DataManager::showOnlineModeJobAgain()
{
    RankedLocker locker(dataManagerLock());
    QString jobName;
    // Unknown: online mode stays on as the mirror holds it, and is shown,
    // not left unseen until the operator happens to go home again. The
    // service's end of it comes with its settings bit.
    if (!readText(PARAMETER_ONLINE_MODE_JOB, jobName)) {
        jobName = params()->getLabModeJob();
        qCDebug(lcCore).noquote() << QStringLiteral("Online-mode job not read, showing the last one known: ") + jobName;
    }
    if (jobName.isEmpty()) {
        params()->setLabModeJob(QString());
        return;
    }
    // A list read whole since (a reconnection's synchronisation has just
    // read it) that holds the job serves as it is.
    goToOnlineModeJob(jobName, !m_jobListWhole || findJobByName(jobName) == kNoIndex);
}

const SystemStatus* DataManager::statusInDispatch()
{
    return t_statusInDispatch;
}

void DataManager::setSystemStatus(const SystemStatus& newStatus)
{
    const DispatchMark mark(newStatus);
    API_SignalMaster* hub = API_SignalMaster::instance();
    bool lockStarted = false;
    {
        RankedLocker locker(dataManagerLock());
        UserParams* up = params();
        // A copy: the re-reads below may run nested dispatches.
        const SystemStatus old = m_SystemStatus;

        // 1. System state; every locked status keeps the lock screen up.
        const SYSTEM_STATE_T state = newStatus.getSystemState();
        if (state != old.getSystemState())
            emit updateSystemState(state);
        if (state == STATE_LOCK)
            lockStarted = true;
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
        StatusDispatch dispatch{*this, *up, *hub, countersChanged};
        for (const SettingsRow& row : kSettingsRows) {
            if (bits & row.bits)
                applySettingsRow(row, dispatch);
        }

        // 8. Entity changes: the active job re-read and any other job one full
        //    refresh, each at most once per status (one reply can name the
        //    same job tens of thousands of times).
        bool fullRefreshDone = false;
        bool activeRereadDone = false;
        const QVector<SystemStatus::EntityChange> changes = newStatus.getEntityChanges();
        for (const SystemStatus::EntityChange& change : changes) {
            if (change.entity != kEntityJob || change.change != kEntityChangeEdited)
                continue;
            if (!activeJobExists())
                continue;
            if (change.identifier1 == m_JobList.at(static_cast<int>(m_CurrentJobIndex)).getName()) {
                if (!activeRereadDone)
                    updateCurrentJobInfo();
                activeRereadDone = true;
            } else if (!fullRefreshDone) {
                updateJobInfos();
                fullRefreshDone = true;
            }
        }

        // 9. Stored last. The polled snapshot carries no memory figures: the
        // ones last read from the service stay, or a failed read would fall
        // back to the built-in defaults.
        const MEMORY_INFO_T memory = m_SystemStatus.getMemInfo();
        m_SystemStatus = newStatus;
        m_SystemStatus.setMemInfo(memory);
    }
    // Raised once the lock is free, as the synchronisation raises its status:
    // the poller answers it in this thread under its own lock, which comes
    // before ours.
    if (lockStarted)
        hub->emitLockStarted();
}

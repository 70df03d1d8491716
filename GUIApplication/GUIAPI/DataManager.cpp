#include "DataManager.h"

#include "CalibrationOutCommands.h"
#include "Commands.h"
#include "DataManagerLock.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "Logging.h"
#include "MeasureAPI.h"
#include "MeasurementOutCommands.h"
#include "SharedValue.h"
#include "SystemAPI.h"
#include "SystemOutCommands.h"
#include "UserParams.h"

#include <QAtomicPointer>
#include <QCoreApplication>

#include <cstdlib>

namespace {

QAtomicPointer<DataManager> dataManagerWorker;

// Objects created on the user-interface thread that the data manager's
// thread takes over. One created elsewhere cannot be moved from here (and
// needs no move when it already lives there).
void moveIntoThread(QObject* object, QThread* target)
{
    if (object->thread() == target)
        return;
    if (object->thread() != QThread::currentThread()) {
        qCDebug(lcCore).noquote() << QStringLiteral("DataManager: %1 stays in its thread")
                                         .arg(QString::fromLatin1(object->metaObject()->className()));
        return;
    }
    object->moveToThread(target);
}

} // namespace

RankedMutex& dataManagerLock()
{
    static RankedMutex lock(LOCK_RANK_DATA_MANAGER, "data manager");
    return lock;
}

DataManager::DataManager(QObject* parent)
    : QObject(parent)
{
    // Built in the data-manager thread without parents, so the timer (and the
    // poller) belong to this thread.
    m_initTimer.setSingleShot(true);
    qCDebug(lcCore) << "DataManager Object Created";
}

DataManager* DataManager::instance()
{
    DataManager* worker = dataManagerWorker.loadAcquire();
    if (worker)
        return worker;
    try {
        DataManagerTask::instance();
    } catch (STATUS_T status) {
        qCCritical(lcCore).noquote() << QStringLiteral("DataManager: the data-manager thread could not be started: 0x%1")
                                            .arg(QString::number(status, 16));
        std::abort();
    }
    return checkedInstance(dataManagerWorker.loadAcquire());
}

DataManager* DataManager::checkedInstance(DataManager* worker)
{
    if (!worker) {
        // Every caller uses the object at once: stop here rather than at a null dereference.
        qCCritical(lcCore) << "DataManager: the data manager does not exist";
        std::abort();
    }
    return worker;
}

void DataManager::Init()
{
    API_SignalMaster* hub = API_SignalMaster::instance();
    UserParams* userParams = UserParams::instance();
    Commands* commands = Commands::instance();
    moveIntoThread(hub, thread());
    moveIntoThread(userParams, thread());
    moveIntoThread(commands, thread());

    hub->Init();
    userParams->Init();
    m_pPollStatus.Init();
    {
        RankedLocker locker(dataManagerLock());
        m_UserParameters = userParams;
    }
    // The measurement trigger names the active job; it asks here before it
    // takes its own command lock, as the lock order wants.
    setActiveJobNameSource([this] { return getActiveJobObject().getName(); });
    qCDebug(lcCore).noquote() << QStringLiteral("DataManager Object is : %1").arg(reinterpret_cast<quintptr>(this));

    connect(&m_initTimer, &QTimer::timeout, this, &DataManager::onInit);
    connect(hub, &API_SignalMaster::StatusUpdated, this, &DataManager::onSystemStatusUpdated);
    connect(hub, &API_SignalMaster::OrientationUpdated, this, &DataManager::onOrientationUpdated);
    connect(hub, &API_SignalMaster::PressureSwitchesUpdated, this, &DataManager::onPressureSwitchesUpdated);
    connect(hub, &API_SignalMaster::AddedSample, this, &DataManager::onAddSample);
    connect(hub, &API_SignalMaster::JobDeleteCurrent, this, &DataManager::deleteActiveJob);
    connect(hub, &API_SignalMaster::JobDeleteAllSamples, this, &DataManager::onDeleteActiveJobSamples);
    connect(hub, &API_SignalMaster::SampleCurrentDelete, this, &DataManager::deleteActiveSample);
    connect(hub, &API_SignalMaster::JobDeleteAll, this, &DataManager::deleteAllJobs);
    connect(hub, &API_SignalMaster::JobDeleteAllCompleted, this, &DataManager::deleteCompletedJobs);
    connect(hub, &API_SignalMaster::JobDelete, this, &DataManager::deleteJob);
    connect(hub, &API_SignalMaster::TcpReconnected, this, &DataManager::onInit);
    connect(hub, &API_SignalMaster::TcpDisconnected, this, &DataManager::onClearEverything);
    connect(hub, &API_SignalMaster::SadPuppy, this, &DataManager::onClearEverything);
    connect(hub, &API_SignalMaster::TriggerWifiScan, this, &DataManager::onTriggerWifiScan);

    onClearEverything();
    // The retry timer is single-shot from its construction and not started:
    // the first synchronisation waits for TcpReconnected.
}

void DataManager::setRetryInterval(int ms)
{
    m_retryIntervalMs.store(ms);
}

int DataManager::retryInterval() const
{
    return m_retryIntervalMs.load();
}

void DataManager::setInitCompleteDelay(int ms)
{
    m_initCompleteDelayMs.store(ms);
}

int DataManager::initCompleteDelay() const
{
    return m_initCompleteDelayMs.load();
}

UserParams* DataManager::params() const
{
    return m_UserParameters ? m_UserParameters : UserParams::instance();
}

void DataManager::onInit()
{
    // Runs without the data manager's lock: the event processing and the hub
    // signals below reach the poller directly in this thread, and the
    // poller's lock comes before ours. The synchronisation takes the lock itself.
    //
    // A stale retry must not run a second synchronisation on a connection
    // that this attempt serves.
    m_initTimer.stop();
    if (m_attemptRunning) {
        // Delivered by the event processing below, before the running
        // attempt has sent anything: that attempt serves this request too.
        return;
    }
    m_attemptRunning = true;
    QCoreApplication::processEvents();
    // Whatever arrived meanwhile is served by this attempt.
    m_initTimer.stop();
    const bool ok = onSync();
    m_attemptRunning = false;

    if (!ok) {
        m_initTimer.start(m_retryIntervalMs.load());
        qCDebug(lcCore) << "DataManager: init failed, trying again";
        return;
    }

    API_SignalMaster* hub = API_SignalMaster::instance();
    hub->emitGoHome();
    hub->emitTriggerResumeIdle();
    qCDebug(lcCore) << "DataManager: init completed successfully";
    MeasAPI_CheckAndHandleErrors();
    // The thread processes nothing meanwhile, as on the instrument.
    QThread::msleep(static_cast<unsigned long>(qMax(0, m_initCompleteDelayMs.load())));
    emit DataManagerInitComplete();
}

bool DataManager::onSync()
{
    SystemStatus status;
    bool dispatch = false;
    bool result = false;
    {
        RankedLocker locker(dataManagerLock());
        bool ok = true;
        try {
            clearTagLists();
            clearAllJobs();
            m_synchronisedJobList = false;

            if (!SysAPI_SetInterfaceConfig(kInterfaceVersion)) {
                qCDebug(lcCore).noquote() << QStringLiteral("DataManager: issue setting interface version ")
                                                 + QString::number(kInterfaceVersion);
                throw STATUS_BAD_CMD;
            }

            loadFilters();

            if (!replaceShared(m_LanguagesInstalled, SysAPI_GetLanguages)) {
                ok = false;
                qCDebug(lcCore) << "DataManager: issue obtaining installed languages";
            }

            unsigned int volume = 0;
            if (SysAPI_GetBeeperVolume(volume)) {
                params()->setBeeperVolume(volume);
            } else {
                ok = false;
                qCDebug(lcCore) << "DataManager: issue obtaining beeper volume";
            }

            unsigned int brightness = 0;
            if (SysAPI_GetDisplayBrightness(brightness)) {
                params()->setDisplayBrightness(brightness);
            } else {
                ok = false;
                qCDebug(lcCore) << "DataManager: issue obtaining display brightness";
            }

            if (SysAPI_GetUserParams())
                emit languageChanged(params()->getLanguageCode());
            else
                qCDebug(lcCore) << "DataManager: issue obtaining user parameters";

            Instrument_Determine_Model_Type();
            getUpdatedMemInfo();

            if (ok && !loadKeypad(params()->getLanguageCode(), m_keypadKeys))
                ok = false;

            if (CmdOut_GetState(status) == STATUS_OK) {
                CALIBRATION_STATE_T calState;
                if (CmdOut_GetCalibrationState(calState) == STATUS_OK) {
                    status.setCalState(calState);
                    dispatch = true;
                }
            }

            m_DataInitialized = ok;
        } catch (STATUS_T) {
            m_DataInitialized = false;
        }
        result = m_DataInitialized;
    }
    // Dispatched as a polled status is: its signals may reach the poller,
    // whose lock comes before ours.
    if (dispatch)
        onSystemStatusUpdated(status);
    if (result) {
        RankedLocker locker(dataManagerLock());
        // The dispatch re-reads the list when the counters moved.
        m_synchronisedJobList = m_jobListWhole;
    }
    return result;
}

void DataManager::onClearEverything()
{
    RankedLocker locker(dataManagerLock());
    // The memory figures last read stay: defaults would pass for an empty
    // store until a read succeeds again.
    const MEMORY_INFO_T memory = m_SystemStatus.getMemInfo();
    replaceShared(m_SystemStatus, [&memory](SystemStatus& status) {
        status.ClearContents();
        status.setMemInfo(memory);
    });
    params()->setDefaults();

    m_PressureSensorStatus.Switch1 = 1;
    m_PressureSensorStatus.Switch2 = 1;
    m_PressureSensorStatus.Switch3 = 1;
    m_InstrumentOrientation = ACCELEROMETER_ORIENTATION_T();

    m_keypadKeys = KeypadArray();
    clearTagLists();
    clearAllJobs();

    m_DataInitialized = false;
    m_activeImage = IMAGE_NEG_45;
    m_CurrentSampleIndex = kNoIndex;
    m_CurrentJobIndex = kNoIndex;

    m_targetingImage.image = QImage();
    m_targetingImage.buffer.clear();

    API_SignalMaster::instance()->emitJobInfoUpdated();
}

void DataManager::onSystemStatusUpdated(SystemStatus newStatus)
{
    // The dispatch takes the lock itself, and raises what must wait for its
    // release only once the lock is free: not under a lock held here.
    setSystemStatus(newStatus);
}

// setSystemStatus, the status dispatch, is in DataManagerStatus.cpp.

SystemStatus DataManager::getSystemStatus()
{
    RankedLocker locker(dataManagerLock());
    return m_SystemStatus;
}

CALIBRATION_STATE_T DataManager::getCalState()
{
    RankedLocker locker(dataManagerLock());
    return m_SystemStatus.getCalState();
}

bool DataManager::getDataInitialized()
{
    RankedLocker locker(dataManagerLock());
    return m_DataInitialized;
}

bool DataManager::isMeasurementInProgress(SYSTEM_STATE_T state)
{
    return state != STATE_INIT && state != STATE_TARGETING;
}

bool DataManager::isMeasurementInProgress()
{
    SystemStatus status;
    CmdOut_GetState(status);
    return isMeasurementInProgress(status.getSystemState());
}

DataManagerTask* DataManagerTask::instance()
{
    static DataManagerTask* task = nullptr;
    if (!task)
        task = new DataManagerTask(nullptr);
    return task;
}

DataManagerTask::DataManagerTask(QObject* parent)
    : WorkerTask(parent)
{
    startAndWaitForWorker();
}

void DataManagerTask::createWorker()
{
    dataManagerWorker.storeRelease(new DataManager(nullptr));
    qCDebug(lcCore, "DataManager Thread is Running: %llu",
            static_cast<unsigned long long>(reinterpret_cast<quintptr>(QThread::currentThreadId())));
}

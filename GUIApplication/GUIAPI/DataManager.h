#ifndef DATAMANAGER_H
#define DATAMANAGER_H

// The mirror of what the instrument's system service knows: its jobs and
// samples, the tag filter tree, the installed languages, the keyboard
// layout, the Wi-Fi networks and the last status snapshot (the settings live
// in UserParams). The object lives in its own thread (DataManagerTask) and
// synchronises with the service after every connection. Every operation
// takes the data manager's one recursive lock, so a screen calling in waits
// while the data-manager thread talks to the service.

#include "Instrument.h"
#include "Job.h"
#include "PollStatus.h"
#include "Sample.h"
#include "SystemStatus.h"
#include "Tags.h"
#include "WorkerTask.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <optional>

class UserParams;

class DataManager : public QObject
{
    Q_OBJECT

public:
    // No job or no sample selected.
    static constexpr unsigned int kNoIndex = 0xFFFF;
    // No job's database index: a job creation that failed.
    static constexpr int kNoJobDBIndex = -1;
    // The interface version this program speaks.
    static constexpr int kInterfaceVersion = 7;
    static constexpr int kDefaultRetryIntervalMs = 500;
    static constexpr int kDefaultInitCompleteDelayMs = 1000;
    // Attempts of a job creation or copy that the service refuses.
    static constexpr int kMaxAddJobAttempts = 7;

    // The one data manager; created with its thread on the first call. Never
    // null: when it cannot be created the program stops with a log line.
    static DataManager* instance();
    // worker itself, or, for null, a log line and the end of the program:
    // no caller may go on with a data manager that does not exist.
    static DataManager* checkedInstance(DataManager* worker);

    // Wiring at start-up, on the user-interface thread.
    void Init();

    // Seams for tests: the retry interval after a failed synchronisation
    // and the wait between a synchronisation and DataManagerInitComplete.
    void setRetryInterval(int ms);
    int retryInterval() const;
    void setInitCompleteDelay(int ms);
    int initCompleteDelay() const;
    // The retry timer and the status poller, for inspection in their own thread.
    const QTimer& initTimer() const { return m_initTimer; }
    PollStatus& poller() { return m_pPollStatus; }

    // ---- status
    SystemStatus getSystemStatus();
    CALIBRATION_STATE_T getCalState();
    bool getDataInitialized();
    static bool isMeasurementInProgress(SYSTEM_STATE_T state);
    // Asks the service now; takes no lock and changes nothing.
    bool isMeasurementInProgress();
    void setSystemStatus(const SystemStatus& newStatus);
    // The status whose dispatch is running in the calling thread (the
    // innermost, for nested ones), or null outside one: a listener to a
    // signal the dispatch raises tells by it which status the signal came from.
    static const SystemStatus* statusInDispatch();

    // ---- jobs and samples
    unsigned int getNumberOfJobs();
    QVector<Job> getAllJobs();
    // The listed job of that database index, wherever a re-read has put it;
    // none once the list no longer holds it.
    std::optional<Job> getJobOfDBIndex(int jobDBIndex);
    unsigned int getActiveJob();
    Job getAJobObject(unsigned int JobIndex);
    Job getActiveJobObject();
    void setActiveJob(unsigned int JobIndex);
    // Selects the listed job of that database index, wherever a re-read has
    // put it; none when the list no longer holds it (false).
    bool setActiveJobOfDBIndex(int jobDBIndex);
    // Selects the listed job of that database index and, in it, the sample
    // of that database index (sampleIndex, its place when the row was built,
    // is preferred while it still holds it; 255 for the averaged sample),
    // wherever a re-read has put them. No sample when the job no longer
    // holds it, no job when the list no longer holds that.
    void setActiveSampleOfDBIndex(int jobDBIndex, unsigned int sampleIndex, int sampleDBIndex);
    unsigned int getActiveSample();
    Sample getASampleObject(unsigned int sampleIndex);
    Sample getActiveSampleObject();
    void setActiveSample(unsigned int SampleIndex);
    unsigned int getCurrentNumberOfJobSamples();
    unsigned int getTotalNumSamples();
    void setActiveImage(const IMAGE_ANGLE_T& image);
    IMAGE_ANGLE_T getActiveImage();
    bool doesJobNameExist(const QString& jobName);
    unsigned int findJobByName(const QString& jobName);
    bool doesJobDisplayNameExist(const QString& jobDisplayName);
    void setFullJobUpdateFlag(bool fullUpdate);
    // Once after a synchronisation that read the whole job list, while
    // nothing has re-read only part of it since: the job list coming back on
    // the synchronisation's way home shows that list rather than read it again.
    bool takeSynchronisedJobList();

    unsigned int createNewJob();
    unsigned int addJob(const Job& job);
    void copyJob(unsigned int JobIndex);
    // Copies the listed job of that database index, wherever a re-read has
    // put it; a job no longer listed is refused as the service refuses an
    // unknown one (STATUS_JOB_DOES_NOT_EXIST as a measurement issue).
    void copyJobOfDBIndex(int jobDBIndex);
    void editJob(unsigned int JobIndex, const Job& job);
    void editJobName(unsigned int JobIndex, const QString& JobName);
    void editCurrentJobName(const QString& JobName);
    void editJobDisplayName(unsigned int JobIndex, const QString& JobDisplayName);
    void editCurrentJobDisplayName(const QString& JobDisplayName);
    void editJobTag(unsigned int JobIndex, TAG_STATES_T TagIndex, const TAG_ENTRY_DATA_T& TagData);
    // Sends the edited job under the name of the listed job with that database
    // index, wherever a re-read has put it. A job no longer listed is refused
    // as the service refuses an unknown one (STATUS_JOB_DOES_NOT_EXIST as a
    // measurement issue), and nothing is sent.
    void editJobOfDBIndex(int jobDBIndex, const Job& job);
    void deleteSample(unsigned int SampleIndex);
    void clearAllJobs();
    void setJobList(const QVector<Job>& jobList);

    bool refreshJobInfos();
    bool updateJobInfos();
    bool loadJobs();
    bool refreshCurrentJobInfo();
    bool updateCurrentJobInfo();

    void quickLoadCurrentJobSamples();
    void quickLoadJobSamples(unsigned int jobIndex);
    void loadCurrentSamplesImages();
    void loadCurrentSamplesTextures();
    void loadSamplesTextures(unsigned int sampleIndex);
    void loadSamplesImages(unsigned int sampleIndex);
    void loadSamplesTexturesAndImages(unsigned int sampleIndex);
    QImage getSampleImage(IMAGE_ANGLE_T angle, int sampleNum);
    QImage getActiveSampleImage(IMAGE_ANGLE_T angle);

    // ---- tags
    void clearTagLists();
    bool doesTagExist();
    bool doesTagNameExist(const QString& tagName);
    bool doesTagNameExist(TAG_STATES_T state, const QString& tagName);
    QVector<TAG_ENTRY_DATA_T> getTagData(TAG_STATES_T TagState);
    QVector<TAG_ENTRY_DATA_T> getSmartTagData(TAG_STATES_T TagState);
    QVector<TAG_ENTRY_DATA_T> tagAutoLookupBeginsWith(const QString& beginsWith);
    QVector<TAG_ENTRY_DATA_T> tagAutoLookupBeginsWith(TAG_STATES_T state, const QString& beginsWith);
    QVector<TAG_ENTRY_DATA_T> tagSmartAutoLookupBeginsWith(TAG_STATES_T state, const QString& beginsWith);
    // The same, narrowed by the level-1 and level-2 tags of the given job
    // instead of the active one's.
    QVector<TAG_ENTRY_DATA_T> tagSmartAutoLookupBeginsWith(TAG_STATES_T state, const QString& beginsWith,
                                                           const Job& job);
    QStringList tagAutoLookupBeginsWithStringList(const QString& beginsWith);
    QStringList tagAutoLookupBeginsWithStringList(TAG_STATES_T state, const QString& beginsWith);
    QStringList tagSmartAutoLookupBeginsWithStringList(TAG_STATES_T state, const QString& beginsWith);
    TAG_ENTRY_DATA_T getParentFilterTag(const TAG_ENTRY_DATA_T& childTag);
    QVector<TAG_ENTRY_DATA_T> getAncestorTags(const TAG_ENTRY_DATA_T& childTag, TAG_STATES_T ancestorState);
    quint8 getTagRules();
    QString getTagStateName(TAG_STATES_T TagState);
    // The filter name of a tag level as the filter file writes it ("default" language).
    QString getTagStateNameDefaultLanguage(TAG_STATES_T TagState);
    QString getTagID(TAG_STATES_T TagState, const QString& TagText);
    QString getTagText(TAG_STATES_T TagState, const QString& TagID);
    void createNewTag(TAG_STATES_T TagState, const QString& TagID, const QString& TagText);
    TAG_ITEM_T getTag(TAG_STATES_T TagState, int index);
    QString getTagID_FromIndex(TAG_STATES_T TagState, int index);
    QString getTagText_FromIndex(TAG_STATES_T TagState, int index);
    void setTagStateName(TAG_STATES_T TagState, const QString& name);
    int getNumberOfTags(TAG_STATES_T TagState, bool SmartFilter);

    // ---- filters, keyboard, languages and settings
    bool loadFilters();
    bool loadKeypad(const QString& languageCode, KeypadArray& keypadKeys);
    KeypadArray getKeypadArray();
    QVector<TAG_ITEM_T> getLanguagesInstalled();
    QString getLanguageStringFromCode(const QString& languageCode);
    // What became of a setting written to the service.
    enum class SettingWrite { Applied, Refused, Unconfirmed };
    // Each returns true only when the service took the value: a failed write
    // is read back, and a value the service holds other than the one asked
    // for is kept and signalled to the pages (Refused). A read that fails as
    // well leaves the value asked for, until the link's next
    // synchronisation, and is no success (Unconfirmed).
    bool setLanguageCode(const QString& languageCode, SettingWrite* outcome = nullptr);
    bool setBeeperVolume(unsigned int beeperVolume, SettingWrite* outcome = nullptr);
    bool setDisplayBrightness(unsigned int displayBrightness, SettingWrite* outcome = nullptr);
    // After a factory reset: the brightness and the volume the service now
    // holds, each signalled when it differs from the mirror.
    void reloadBrightnessAndVolume();
    // With setUserParams the local mirror alone is cleared; otherwise the
    // service is asked to end online mode, and only when it takes the
    // write is the mirror cleared. False when the service refused it.
    bool turnOffLabMode(bool setUserParams);
    // The service imposes its online-mode job: the jobs re-read (unless
    // reread is false), that job active, the screens sent to it.
    void goToOnlineModeJob(const QString& jobName, bool reread = true);

    // ---- Wi-Fi
    QString loadWifiSSID();
    // The connected network's name as the last Wi-Fi load found it; asks nothing.
    QString getWifiSSID();
    QString getIpAddress();
    QVector<NETWORK_DESCRIPTION_T> getKnownNetworkDescriptions();
    QVector<NETWORK_DESCRIPTION_T> getUnknownNetworkDescriptions();
    NETWORK_DESCRIPTION_T getNetworkDescription(int index);
    bool removeSSID(const QString& ssid);
    bool triggerWifiScan();

    // ---- memory, self tests and sensors
    MEMORY_INFO_T getUpdatedMemInfo();
    MEMORY_INFO_T getMemInfo();
    bool isThereEnoughRoomToMeasure(int jobIndex);
    // The same for the listed job of that database index, found under the
    // same lock as its room is read; none once the list no longer holds it.
    std::optional<bool> isThereEnoughRoomToMeasureJobOfDBIndex(int jobDBIndex);
    bool isThereEnoughRoomToAddJob();
    QVector<TEST> getAllTests();
    QVector<TEST> getTests(SELF_TEST_TYPE testType);
    int getInstrumentPosition();

signals:
    void DataManagerInitComplete();
    void languageChanged(QString languageCode);
    void updateSystemState(SYSTEM_STATE_T state);
    void updatePercentComplete(int percent);
    void updateSystemTime(QDateTime time);
    void updateBatteryState(BATTERY_STATUS_T state);
    void updateBatteryChargePercent(int percent);
    void updateWifiState(WIFI_STATUS_T state);
    void updateWifiLevel(int level);
    void updateUSBState(USB_STATUS_T state);
    void updateCalValid(bool valid);
    void displayBrightnessChanged();
    void beeperVolumeChanged();
    void wifiSettingsChanged();
    void autoMeasureChanged();
    void powerDisplayOffTimeChanged();
    void powerStandbyTimeChanged();
    void powerOffTimeChanged();
    void paramUpdate();
    void showMessageBox(QString headerText, QString messageText);
    void updateOrientatonEnabled(bool enabled);
    void updatePressureSensorStatus(PRESSURE_SWITCH_T status);
    void updateInstrumentPosition(int position);
    // The new job's database index (kNoJobDBIndex when none was made): a
    // re-read before it arrives may move the job in the list.
    void jobCreated(int jobDBIndex);
    // The end of a reload asked for by onUpdateJobInfos, failed or not.
    void jobInfosReloaded(bool ok);
    void completedJobsDeleted();
    // After the request to delete every job; wiped is false when the service refused it.
    void DataBaseWiped(bool wiped);
    void syncJobPercent(QString jobIdentifier, bool complete, int percentComplete);
    void loadQuickCurrentJobSamplesComplete();
    void loadCurrentSamplesImagesComplete();
    void loadCurrentSamplesTexturesComplete();
    void loadCurrentSamplesTexturesAndImagesComplete();
    void loadWifiSettingsComplete();
    // Declared for their receivers; nothing raises them.
    void updateTargetingImage(QImage image);
    void powerManagementLevelChanged();
    void displayLABCHChanged();
    void OverridePressureSensorChanged();

public slots:
    bool onSync();

    void onCreateNewJob();
    void onUpdateJobInfos();
    void onQuickLoadCurrentJobSamples();
    void onLoadCurrentSamplesImages();
    void onLoadCurrentSamplesTextures();
    void onLoadCurrentSamplesTexturesAndImages();
    void deleteJob(unsigned int JobIndex);
    // The job and sample the operator confirmed, named by the job's
    // database index; nothing when that job is no longer listed.
    void deleteActiveJob(int jobDBIndex);
    // The jobs that were complete when the operator confirmed, by their
    // database indexes; those no longer listed are passed over.
    void deleteCompletedJobs(QVector<int> jobDBIndexes);
    void deleteAllJobs();
    // Every sample of the confirmed job, named by its database index; none
    // when that job is no longer listed.
    void onDeleteActiveJobSamples(int jobDBIndex);
    // The confirmed sample: its job's database index, its place in the list
    // and its own database index, by which it is found again when the list
    // has moved; nothing when the list no longer holds it.
    void deleteActiveSample(int jobDBIndex, unsigned int sampleIndex, int sampleDBIndex);
    unsigned int onAddSample(Sample sampleBuffer);

    void onLoadWifiSettings();
    void onPressureSwitchesUpdated(PRESSURE_SWITCH_T PressureSensorStatus);
    void onOrientationUpdated(ACCELEROMETER_ORIENTATION_T Orientation);
    void onTriggerWifiScan();
    // The screens are home while online mode was on: asks the service for
    // its online-mode job and, while it holds one, brings it back as when
    // it first imposed it; none any more clears the mirror. Not answered,
    // the mirror's job is brought back.
    void showOnlineModeJobAgain();

private slots:
    void onInit();
    void onClearEverything();
    void onSystemStatusUpdated(SystemStatus newStatus);

private:
    friend class DataManagerTask;
    explicit DataManager(QObject* parent = nullptr);

    UserParams* params() const;
    bool jobExists(unsigned int jobIndex) const;
    bool activeJobExists() const;
    unsigned int jobIndexOfDBIndex(int jobDBIndex) const;
    static bool roomToMeasure(const Job& job, const MEMORY_INFO_T& memory);
    void deleteJobSample(unsigned int JobIndex, unsigned int SampleIndex);
    // True, with a refusal reported, for a job whose name reads as empty:
    // the service would take it for every job.
    static bool refuseNamelessJob(const Job& job);
    // Where the list now holds the confirmed sample of job jobIndex:
    // sampleIndex while it is still there, else its new place; kNoIndex
    // when the list no longer holds it.
    unsigned int confirmedSamplePlace(unsigned int jobIndex, unsigned int sampleIndex, int sampleDBIndex) const;
    // The service's number of a sample: its index plus 1, 255 for the averaged one.
    static int serviceSampleNumber(unsigned int sampleIndex);

    unsigned int m_CurrentJobIndex = kNoIndex;
    QVector<Job> m_JobList;
    unsigned int m_CurrentSampleIndex = kNoIndex;
    QVector<NETWORK_DESCRIPTION_T> m_NetworkDescriptions;
    QString m_ipAddress;
    QString m_wifiSSID;
    TAG_LIST_T m_TagList[NUM_TAG_STATES];
    Tags m_TagFilters;
    QVector<TAG_ITEM_T> m_LanguagesInstalled;
    KeypadArray m_keypadKeys;
    KeypadArray m_keypadEnglishKeys;
    SystemStatus m_SystemStatus;
    IMAGE_CONTAINER_T m_targetingImage;
    PRESSURE_SWITCH_T m_PressureSensorStatus;
    ACCELEROMETER_ORIENTATION_T m_InstrumentOrientation;
    IMAGE_ANGLE_T m_activeImage = IMAGE_NEG_45;
    UserParams* m_UserParameters = nullptr;
    bool m_DataInitialized = false;
    QTimer m_initTimer;
    bool m_fullJobUpdateFlag = false;
    // The list is the service's last full read: no clear and no re-read of
    // the active job alone since.
    bool m_jobListWhole = false;
    // The last synchronisation left the list whole; taken by the job list.
    bool m_synchronisedJobList = false;
    // Held by value, so that it and its timers belong to the data-manager thread.
    PollStatus m_pPollStatus;

    // A synchronisation attempt is running in this thread (its event
    // processing may deliver another request).
    bool m_attemptRunning = false;
    std::atomic<int> m_retryIntervalMs{kDefaultRetryIntervalMs};
    std::atomic<int> m_initCompleteDelayMs{kDefaultInitCompleteDelayMs};
};

class DataManagerTask : public WorkerTask
{
public:
    static DataManagerTask* instance();
    explicit DataManagerTask(QObject* parent = nullptr);

protected:
    void createWorker() override;
};

#endif

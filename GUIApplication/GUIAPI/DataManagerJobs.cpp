// The data manager's jobs and samples: selection, naming, adding, copying,
// editing and deleting through the service, re-reading the list in order,
// and loading a sample's data on demand.

#include "DataManager.h"

#include "DataManagerLock.h"
#include "GUIAPI.h"
#include "JobOutCommands.h"
#include "Logging.h"
#include "SharedValue.h"
#include "SystemAPI.h"
#include "UserParams.h"

namespace {

bool isAveragedMode(JOB_AVERAGING_MODE_T mode)
{
    return mode == JOB_AVG_MODE_SIMPLE_3 || mode == JOB_AVG_MODE_SIMPLE_5 || mode == JOB_AVG_MODE_SMC;
}

bool isAveragedSampleIndex(unsigned int sampleIndex)
{
    return sampleIndex == unsigned(Job::kAveragedSampleIndex);
}

// The place of the job's listed sample with this database index, or none.
unsigned int placeOfSample(const Job& job, int sampleDBIndex)
{
    for (unsigned int s = 0; s < job.getNumSamples(); ++s) {
        if (job.getSample(int(s)).getSampleInfo().dbIndex == sampleDBIndex)
            return s;
    }
    return DataManager::kNoIndex;
}

void reportIssue(STATUS_T status)
{
    API_SignalMaster::instance()->emitMeasurementIssue(int(status));
}

// The service's answer to a job whose name is empty or taken: another name
// may be taken where this one was not.
bool isNameClash(STATUS_T status)
{
    return status == STATUS_BAD_CMD_ARG;
}

// The job records carry no averaged sample. Reads it into job again; true
// when the service still holds the one with that database index.
bool rereadAveragedSample(Job& job, int sampleDBIndex)
{
    Sample sample;
    if (!SysAPI_GetQuickSampleInformation(job.getName(), Job::kAveragedSampleIndex, sample)
        || sample.getSampleInfo().dbIndex != sampleDBIndex)
        return false;
    job.setAveragedSample(sample);
    return true;
}

// The list with job in place jobIndex: a new list, so that the copies the
// screens hold are never written into (SharedValue.h).
void putJob(QVector<Job>& list, unsigned int jobIndex, const Job& job)
{
    replaceShared(list, [&](QVector<Job>& jobs) { jobs[int(jobIndex)] = job; });
}

} // namespace

bool DataManager::jobExists(unsigned int jobIndex) const
{
    return jobIndex < unsigned(m_JobList.size());
}

bool DataManager::activeJobExists() const
{
    return jobExists(m_CurrentJobIndex);
}

unsigned int DataManager::jobIndexOfDBIndex(int jobDBIndex) const
{
    for (int i = 0; i < m_JobList.size(); ++i) {
        if (m_JobList.at(i).getDBIndex() == jobDBIndex)
            return unsigned(i);
    }
    return kNoIndex;
}

int DataManager::serviceSampleNumber(unsigned int sampleIndex)
{
    return isAveragedSampleIndex(sampleIndex) ? Job::kAveragedSampleIndex : int(sampleIndex) + 1;
}

// ---------------------------------------------------------------- selection

unsigned int DataManager::getNumberOfJobs()
{
    RankedLocker locker(dataManagerLock());
    return unsigned(m_JobList.size());
}

QVector<Job> DataManager::getAllJobs()
{
    RankedLocker locker(dataManagerLock());
    return m_JobList;
}

unsigned int DataManager::getActiveJob()
{
    RankedLocker locker(dataManagerLock());
    return m_CurrentJobIndex;
}

Job DataManager::getAJobObject(unsigned int JobIndex)
{
    RankedLocker locker(dataManagerLock());
    return jobExists(JobIndex) ? m_JobList.at(int(JobIndex)) : Job();
}

Job DataManager::getActiveJobObject()
{
    RankedLocker locker(dataManagerLock());
    return getAJobObject(m_CurrentJobIndex);
}

void DataManager::setActiveJob(unsigned int JobIndex)
{
    RankedLocker locker(dataManagerLock());
    m_CurrentJobIndex = jobExists(JobIndex) ? JobIndex : kNoIndex;
}

bool DataManager::setActiveJobOfDBIndex(int jobDBIndex)
{
    RankedLocker locker(dataManagerLock());
    m_CurrentJobIndex = jobIndexOfDBIndex(jobDBIndex);
    return m_CurrentJobIndex != kNoIndex;
}

std::optional<Job> DataManager::getJobOfDBIndex(int jobDBIndex)
{
    RankedLocker locker(dataManagerLock());
    const unsigned int jobIndex = jobIndexOfDBIndex(jobDBIndex);
    if (jobIndex == kNoIndex)
        return std::nullopt;
    return m_JobList.at(int(jobIndex));
}

void DataManager::setActiveSampleOfDBIndex(int jobDBIndex, unsigned int sampleIndex, int sampleDBIndex)
{
    RankedLocker locker(dataManagerLock());
    m_CurrentJobIndex = jobIndexOfDBIndex(jobDBIndex);
    m_CurrentSampleIndex =
        activeJobExists() ? confirmedSamplePlace(m_CurrentJobIndex, sampleIndex, sampleDBIndex) : kNoIndex;
}

unsigned int DataManager::getActiveSample()
{
    RankedLocker locker(dataManagerLock());
    return m_CurrentSampleIndex;
}

Sample DataManager::getASampleObject(unsigned int sampleIndex)
{
    RankedLocker locker(dataManagerLock());
    if (!activeJobExists())
        return Sample();
    return m_JobList.at(int(m_CurrentJobIndex)).getSample(int(sampleIndex));
}

Sample DataManager::getActiveSampleObject()
{
    RankedLocker locker(dataManagerLock());
    return getASampleObject(m_CurrentSampleIndex);
}

void DataManager::setActiveSample(unsigned int SampleIndex)
{
    RankedLocker locker(dataManagerLock());
    if (!activeJobExists())
        return;
    const unsigned int count = m_JobList.at(int(m_CurrentJobIndex)).getNumSamples();
    m_CurrentSampleIndex = (SampleIndex < count || isAveragedSampleIndex(SampleIndex)) ? SampleIndex : kNoIndex;
}

unsigned int DataManager::getCurrentNumberOfJobSamples()
{
    RankedLocker locker(dataManagerLock());
    return activeJobExists() ? m_JobList.at(int(m_CurrentJobIndex)).getNumSamples() : 0;
}

unsigned int DataManager::getTotalNumSamples()
{
    RankedLocker locker(dataManagerLock());
    unsigned int total = 0;
    for (const Job& job : qAsConst(m_JobList))
        total += job.getNumSamples();
    return total;
}

void DataManager::setActiveImage(const IMAGE_ANGLE_T& image)
{
    RankedLocker locker(dataManagerLock());
    m_activeImage = image;
}

IMAGE_ANGLE_T DataManager::getActiveImage()
{
    RankedLocker locker(dataManagerLock());
    return m_activeImage;
}

bool DataManager::doesJobNameExist(const QString& jobName)
{
    RankedLocker locker(dataManagerLock());
    return findJobByName(jobName) != kNoIndex;
}

unsigned int DataManager::findJobByName(const QString& jobName)
{
    RankedLocker locker(dataManagerLock());
    for (int i = 0; i < m_JobList.size(); ++i) {
        if (m_JobList.at(i).getName() == jobName)
            return unsigned(i);
    }
    return kNoIndex;
}

bool DataManager::doesJobDisplayNameExist(const QString& jobDisplayName)
{
    RankedLocker locker(dataManagerLock());
    for (const Job& job : qAsConst(m_JobList)) {
        if (job.getDisplayName() == jobDisplayName)
            return true;
    }
    return false;
}

void DataManager::setFullJobUpdateFlag(bool fullUpdate)
{
    RankedLocker locker(dataManagerLock());
    m_fullJobUpdateFlag = fullUpdate;
}

bool DataManager::takeSynchronisedJobList()
{
    RankedLocker locker(dataManagerLock());
    const bool whole = m_synchronisedJobList && m_jobListWhole;
    m_synchronisedJobList = false;
    return whole;
}

// ------------------------------------------------------- create, copy, edit

void DataManager::onCreateNewJob()
{
    RankedLocker locker(dataManagerLock());
    const unsigned int index = createNewJob();
    emit jobCreated(jobExists(index) ? m_JobList.at(int(index)).getDBIndex() : kNoJobDBIndex);
}

unsigned int DataManager::createNewJob()
{
    RankedLocker locker(dataManagerLock());
    if (params()->getLabModeEnabled())
        return kNoIndex;

    QString name = QStringLiteral("Job");
    QString displayName;
    PARAMETER_CONTENT_TYPES value;
    if (SysAPI_GetParameter(PARAMETER_DEFAULT_JOB_NAME, value))
        displayName = value.parameterString;
    else
        displayName = params()->getJobDefaultName();

    unsigned int n = 1;
    STATUS_T refusal = STATUS_OK;
    for (int attempt = 0; attempt < kMaxAddJobAttempts; ++attempt) {
        // The numbered candidates always use the user's default name.
        while (doesJobDisplayNameExist(displayName))
            displayName = QStringLiteral("%1 %2").arg(params()->getJobDefaultName()).arg(n++);
        if (doesJobNameExist(name)) {
            n = 1;
            do {
                name = QStringLiteral("Job-%1").arg(n++);
            } while (doesJobNameExist(name));
        }

        Job job;
        job.setName(name);
        job.setDisplayName(displayName);
        // As for a copy: the attempts are the new job's own business, and a
        // refusal is one message, not one per name tried.
        int dbIndex = 0;
        refusal = CmdOut_AddJob(job, dbIndex);
        if (refusal == STATUS_OK) {
            updateJobInfos();
            return jobIndexOfDBIndex(dbIndex);
        }
        if (!isNameClash(refusal))
            break;
    }
    reportIssue(refusal);
    return kNoIndex;
}

unsigned int DataManager::addJob(const Job& job)
{
    RankedLocker locker(dataManagerLock());
    int dbIndex = 0;
    const STATUS_T status = CmdOut_AddJob(job, dbIndex);
    if (status != STATUS_OK) {
        reportIssue(status);
        return kNoIndex;
    }
    updateJobInfos();
    return jobIndexOfDBIndex(dbIndex);
}

void DataManager::copyJob(unsigned int JobIndex)
{
    RankedLocker locker(dataManagerLock());
    if (!jobExists(JobIndex))
        return;
    Job copy = m_JobList.at(int(JobIndex));
    copy.clearSampleList();
    copy.clearAveragedSample();
    copy.setDBIndex(0);
    const QString sourceName = copy.getName();
    const QString sourceDisplayName = copy.getDisplayName();

    // The name's number keeps counting across the attempts; the display
    // name's starts again at 1 each time.
    unsigned int n = 1;
    STATUS_T refusal = STATUS_OK;
    for (int attempt = 0; attempt < kMaxAddJobAttempts; ++attempt) {
        QString name = sourceName;
        while (doesJobNameExist(name))
            name = QStringLiteral("%1 %2").arg(sourceName).arg(n++);
        QString displayName = sourceDisplayName;
        unsigned int d = 1;
        while (doesJobDisplayNameExist(displayName))
            displayName = QStringLiteral("%1 %2").arg(sourceDisplayName).arg(d++);

        copy.setName(name);
        copy.setDisplayName(displayName);
        // The attempts are the copy's own business: a refused copy is one
        // message, not one per name tried.
        int dbIndex = 0;
        refusal = CmdOut_AddJob(copy, dbIndex);
        if (refusal == STATUS_OK) {
            updateJobInfos();
            return;
        }
        // A full store, a lost answer, a service that takes no job: no
        // other name would change that.
        if (!isNameClash(refusal))
            break;
    }
    reportIssue(refusal);
}

void DataManager::copyJobOfDBIndex(int jobDBIndex)
{
    RankedLocker locker(dataManagerLock());
    // Found and copied under one lock: no re-read can put another job in
    // its place between the two.
    const unsigned int jobIndex = jobIndexOfDBIndex(jobDBIndex);
    if (jobIndex == kNoIndex) {
        reportIssue(STATUS_JOB_DOES_NOT_EXIST);
        return;
    }
    copyJob(jobIndex);
}

void DataManager::editJob(unsigned int JobIndex, const Job& job)
{
    RankedLocker locker(dataManagerLock());
    if (!jobExists(JobIndex))
        return;
    // No re-read here: the service's job counter moves and the status dispatch re-reads.
    const STATUS_T status = CmdOut_EditJob(m_JobList.at(int(JobIndex)).getName(), job);
    if (status != STATUS_OK)
        reportIssue(status);
}

void DataManager::editJobName(unsigned int JobIndex, const QString& JobName)
{
    RankedLocker locker(dataManagerLock());
    if (!jobExists(JobIndex))
        return;
    Job copy = m_JobList.at(int(JobIndex));
    const QString oldName = copy.getName();
    copy.setName(JobName);
    if (copy.getDisplayName().isEmpty() || copy.getDisplayName() == oldName)
        copy.setDisplayName(JobName);
    editJob(JobIndex, copy);
}

void DataManager::editCurrentJobName(const QString& JobName)
{
    RankedLocker locker(dataManagerLock());
    editJobName(m_CurrentJobIndex, JobName);
}

void DataManager::editJobDisplayName(unsigned int JobIndex, const QString& JobDisplayName)
{
    RankedLocker locker(dataManagerLock());
    if (!jobExists(JobIndex))
        return;
    Job copy = m_JobList.at(int(JobIndex));
    copy.setDisplayName(JobDisplayName);
    editJob(JobIndex, copy);
}

void DataManager::editCurrentJobDisplayName(const QString& JobDisplayName)
{
    RankedLocker locker(dataManagerLock());
    editJobDisplayName(m_CurrentJobIndex, JobDisplayName);
}

void DataManager::editJobTag(unsigned int JobIndex, TAG_STATES_T TagIndex, const TAG_ENTRY_DATA_T& TagData)
{
    RankedLocker locker(dataManagerLock());
    if (!jobExists(JobIndex))
        return;
    Job copy = m_JobList.at(int(JobIndex));
    copy.setTagData(TagIndex, TagData);
    editJob(JobIndex, copy);
}

void DataManager::editJobOfDBIndex(int jobDBIndex, const Job& job)
{
    RankedLocker locker(dataManagerLock());
    const unsigned int jobIndex = jobIndexOfDBIndex(jobDBIndex);
    if (jobIndex == kNoIndex) {
        reportIssue(STATUS_JOB_DOES_NOT_EXIST);
        return;
    }
    editJob(jobIndex, job);
}

// ------------------------------------------------------------------ delete

bool DataManager::refuseNamelessJob(const Job& job)
{
    // An empty name deletes every job on the service, and a name that starts
    // with a zero byte reads as empty: only the clear-database path may send it.
    if (!job.getName().isEmpty())
        return false;
    reportIssue(STATUS_BAD_CMD_ARG);
    return true;
}

void DataManager::deleteJob(unsigned int JobIndex)
{
    RankedLocker locker(dataManagerLock());
    if (!jobExists(JobIndex) || refuseNamelessJob(m_JobList.at(int(JobIndex))))
        return;
    const STATUS_T status = CmdOut_DeleteJob(m_JobList.at(int(JobIndex)).getName());
    if (status != STATUS_OK)
        reportIssue(status);
}

void DataManager::deleteActiveJob(int jobDBIndex)
{
    RankedLocker locker(dataManagerLock());
    // By database index: a tap on another row since the request, or a
    // re-read that reordered the list, must not move the deletion.
    deleteJob(jobIndexOfDBIndex(jobDBIndex));
}

void DataManager::deleteCompletedJobs(QVector<int> jobDBIndexes)
{
    RankedLocker locker(dataManagerLock());
    // The jobs complete as the operator confirmed, not those complete now:
    // one finished since keeps its place, one gone meanwhile is passed over.
    for (int dbIndex : qAsConst(jobDBIndexes))
        deleteJob(jobIndexOfDBIndex(dbIndex));
    emit completedJobsDeleted();
}

void DataManager::deleteAllJobs()
{
    RankedLocker locker(dataManagerLock());
    // An empty name deletes every job on the service.
    const STATUS_T status = CmdOut_DeleteJob(QString());
    if (status != STATUS_OK)
        reportIssue(status);
    emit DataBaseWiped(status == STATUS_OK);
}

void DataManager::deleteSample(unsigned int SampleIndex)
{
    RankedLocker locker(dataManagerLock());
    deleteJobSample(m_CurrentJobIndex, SampleIndex);
}

void DataManager::deleteJobSample(unsigned int JobIndex, unsigned int SampleIndex)
{
    RankedLocker locker(dataManagerLock());
    if (!jobExists(JobIndex))
        return;
    Job job = m_JobList.at(int(JobIndex));
    if (refuseNamelessJob(job))
        return;
    if (SampleIndex < job.getNumSamples()) {
        const STATUS_T status = CmdOut_DeleteSample(job.getName(), int(SampleIndex) + 1);
        if (status != STATUS_OK)
            reportIssue(status);
    } else if (isAveragedSampleIndex(SampleIndex)) {
        // Cleared only once the service has let it go: after a refusal the
        // operator still sees the sample the service keeps.
        const STATUS_T status = CmdOut_DeleteSample(job.getName(), Job::kAveragedSampleIndex);
        if (status != STATUS_OK) {
            reportIssue(status);
        } else {
            job.clearAveragedSample();
            putJob(m_JobList, JobIndex, job);
        }
    }
}

unsigned int DataManager::confirmedSamplePlace(unsigned int jobIndex, unsigned int sampleIndex, int sampleDBIndex) const
{
    const Job& job = m_JobList.at(int(jobIndex));
    if (isAveragedSampleIndex(sampleIndex)) {
        const Sample averaged = job.getAveragedSample();
        return averaged.isSampleValid() && averaged.getSampleInfo().dbIndex == sampleDBIndex ? sampleIndex : kNoIndex;
    }
    if (sampleIndex < job.getNumSamples() && job.getSample(int(sampleIndex)).getSampleInfo().dbIndex == sampleDBIndex)
        return sampleIndex;
    return placeOfSample(job, sampleDBIndex);
}

void DataManager::deleteActiveSample(int jobDBIndex, unsigned int sampleIndex, int sampleDBIndex)
{
    RankedLocker locker(dataManagerLock());
    const unsigned int jobIndex = jobIndexOfDBIndex(jobDBIndex);
    if (jobIndex == kNoIndex || refuseNamelessJob(m_JobList.at(int(jobIndex))))
        return;
    // By the sample's database index: a re-read since the confirmation may
    // have moved it, and another sample may stand in its place. One the
    // list no longer holds is not deleted.
    const unsigned int place = confirmedSamplePlace(jobIndex, sampleIndex, sampleDBIndex);
    if (place == kNoIndex)
        return;
    // The selection is cleared only while it still names the deleted sample:
    // one made since the request stays.
    if (jobIndex == m_CurrentJobIndex) {
        const Sample selected = getActiveSampleObject();
        if (selected.isSampleValid() && selected.getSampleInfo().dbIndex == sampleDBIndex)
            m_CurrentSampleIndex = kNoIndex;
    }
    deleteJobSample(jobIndex, place);
}

void DataManager::onDeleteActiveJobSamples(int jobDBIndex)
{
    RankedLocker locker(dataManagerLock());
    // By database index: a job opened since the confirmation keeps its samples.
    const unsigned int jobIndex = jobIndexOfDBIndex(jobDBIndex);
    if (jobIndex == kNoIndex || refuseNamelessJob(m_JobList.at(int(jobIndex))))
        return;
    for (int i = int(m_JobList.at(int(jobIndex)).getNumSamples()) - 1; i >= 0; --i)
        deleteJobSample(jobIndex, unsigned(i));
}

unsigned int DataManager::onAddSample(Sample sampleBuffer)
{
    Q_UNUSED(sampleBuffer);
    RankedLocker locker(dataManagerLock());
    return 0;
}

// ---------------------------------------------------------------- the list

void DataManager::clearAllJobs()
{
    RankedLocker locker(dataManagerLock());
    m_CurrentJobIndex = kNoIndex;
    m_jobListWhole = false;
    // Released, not cleared in place: clear() first copies a list still
    // shared with a copy handed to the user interface, only to empty it.
    m_JobList = QVector<Job>();
}

void DataManager::setJobList(const QVector<Job>& jobList)
{
    RankedLocker locker(dataManagerLock());
    clearAllJobs();
    m_JobList = jobList;
}

bool DataManager::refreshJobInfos()
{
    RankedLocker locker(dataManagerLock());
    QVector<Job> jobs;
    if (!SysAPI_GetJobs(jobs))
        return false;

    // The selection is kept by database index; the averaged sample as long
    // as the service still holds it.
    bool keepJob = false;
    int jobDBIndex = 0;
    bool keepSample = false;
    int sampleDBIndex = 0;
    bool keepAveraged = false;
    if (activeJobExists()) {
        const Job& active = m_JobList.at(int(m_CurrentJobIndex));
        for (const Job& job : qAsConst(jobs)) {
            if (job.getDBIndex() != active.getDBIndex())
                continue;
            keepJob = true;
            jobDBIndex = job.getDBIndex();
            if (isAveragedSampleIndex(m_CurrentSampleIndex) && active.getAveragedSampleComplete()) {
                keepAveraged = true;
                sampleDBIndex = active.getAveragedSample().getSampleInfo().dbIndex;
            } else if (m_CurrentSampleIndex < active.getNumSamples()) {
                const int activeSampleDB = active.getSample(int(m_CurrentSampleIndex)).getSampleInfo().dbIndex;
                if (placeOfSample(job, activeSampleDB) != kNoIndex) {
                    keepSample = true;
                    sampleDBIndex = activeSampleDB;
                }
            }
            break;
        }
    }

    setJobList(jobs);
    m_CurrentSampleIndex = kNoIndex;

    if (keepJob) {
        const unsigned int jobIndex = jobIndexOfDBIndex(jobDBIndex);
        if (jobIndex != kNoIndex)
            setActiveJob(jobIndex);
    }
    if (keepSample && activeJobExists()) {
        const unsigned int place = placeOfSample(m_JobList.at(int(m_CurrentJobIndex)), sampleDBIndex);
        if (place != kNoIndex)
            setActiveSample(place);
    }
    if (keepAveraged && activeJobExists()) {
        Job active = m_JobList.at(int(m_CurrentJobIndex));
        if (rereadAveragedSample(active, sampleDBIndex)) {
            putJob(m_JobList, m_CurrentJobIndex, active);
            setActiveSample(unsigned(Job::kAveragedSampleIndex));
        }
    }

    // Newest completion first; jobs with equal dates keep their order.
    replaceShared(m_JobList, [](QVector<Job>& list) {
        for (int i = 1; i < list.size(); ++i) {
            for (int j = i; j > 0 && list.at(j - 1).getDateComplete() < list.at(j).getDateComplete(); --j)
                std::swap(list[j - 1], list[j]);
        }
    });

    // The sort moved the active job: select it again by its database index.
    // Every uploaded job reports its state, before and after the active one.
    m_CurrentJobIndex = kNoIndex;
    for (int i = 0; i < m_JobList.size(); ++i) {
        const Job& job = m_JobList.at(i);
        if (keepJob && job.getDBIndex() == jobDBIndex && m_CurrentJobIndex == kNoIndex)
            m_CurrentJobIndex = unsigned(i);
        if (job.getJobState() == Job::kJobStateUploaded)
            emit syncJobPercent(job.getName(), true, 100);
    }
    m_jobListWhole = true;
    return true;
}

bool DataManager::updateJobInfos()
{
    RankedLocker locker(dataManagerLock());
    qCDebug(lcCore) << "updateJobInfos";
    if (!refreshJobInfos())
        return false;
    API_SignalMaster::instance()->emitJobInfoUpdated();
    return true;
}

void DataManager::onUpdateJobInfos()
{
    bool ok = false;
    {
        RankedLocker locker(dataManagerLock());
        ok = updateJobInfos();
    }
    // Success or not: whoever waits behind an overlay must learn the end.
    emit jobInfosReloaded(ok);
}

bool DataManager::loadJobs()
{
    RankedLocker locker(dataManagerLock());
    return updateJobInfos();
}

bool DataManager::refreshCurrentJobInfo()
{
    RankedLocker locker(dataManagerLock());
    if (!activeJobExists())
        return false;
    const Job& active = m_JobList.at(int(m_CurrentJobIndex));
    Job fresh;
    const bool ok = SysAPI_GetJob(active.getName(), fresh);
    if (fresh.getJobState() == Job::kJobStateUploaded)
        emit syncJobPercent(fresh.getName(), true, 100);
    if (!ok)
        return false;
    // The averaged sample being looked at stays while the service holds it.
    if (isAveragedSampleIndex(m_CurrentSampleIndex) && active.getAveragedSampleComplete())
        rereadAveragedSample(fresh, active.getAveragedSample().getSampleInfo().dbIndex);
    // A single sample stays selected by its database index: a sample deleted
    // before it moves it to another place, and its old place may now hold
    // its neighbour.
    if (m_CurrentSampleIndex < active.getNumSamples()) {
        m_CurrentSampleIndex =
            placeOfSample(fresh, active.getSample(int(m_CurrentSampleIndex)).getSampleInfo().dbIndex);
    }
    putJob(m_JobList, m_CurrentJobIndex, fresh);
    m_jobListWhole = false;
    return true;
}

bool DataManager::updateCurrentJobInfo()
{
    RankedLocker locker(dataManagerLock());
    if (!refreshCurrentJobInfo())
        return false;
    API_SignalMaster::instance()->emitJobInfoUpdated();
    return true;
}

// ------------------------------------------------------------- sample data

void DataManager::onQuickLoadCurrentJobSamples()
{
    RankedLocker locker(dataManagerLock());
    quickLoadCurrentJobSamples();
    emit loadQuickCurrentJobSamplesComplete();
}

void DataManager::quickLoadCurrentJobSamples()
{
    RankedLocker locker(dataManagerLock());
    quickLoadJobSamples(m_CurrentJobIndex);
}

void DataManager::quickLoadJobSamples(unsigned int jobIndex)
{
    RankedLocker locker(dataManagerLock());
    if (!jobExists(jobIndex))
        return;
    Job job = m_JobList.at(int(jobIndex));
    Sample sample;
    if (isAveragedMode(job.getJobAveragingMode())) {
        sample.clearContents();
        if (SysAPI_GetQuickSampleInformation(job.getName(), Job::kAveragedSampleIndex, sample)) {
            job.setAveragedSample(sample);
            putJob(m_JobList, jobIndex, job);
        }
        return;
    }
    const int count = int(job.getNumSamples());
    for (int k = 1; k <= count; ++k) {
        sample.clearContents();
        if (SysAPI_GetQuickSampleInformation(job.getName(), k, sample))
            job.updateSample(k - 1, sample);
    }
    putJob(m_JobList, jobIndex, job);
}

void DataManager::onLoadCurrentSamplesImages()
{
    RankedLocker locker(dataManagerLock());
    loadCurrentSamplesImages();
    emit loadCurrentSamplesImagesComplete();
}

void DataManager::onLoadCurrentSamplesTextures()
{
    RankedLocker locker(dataManagerLock());
    loadCurrentSamplesTextures();
    emit loadCurrentSamplesTexturesComplete();
}

void DataManager::onLoadCurrentSamplesTexturesAndImages()
{
    RankedLocker locker(dataManagerLock());
    onLoadCurrentSamplesImages();
    onLoadCurrentSamplesTextures();
    emit loadCurrentSamplesTexturesAndImagesComplete();
}

void DataManager::loadCurrentSamplesImages()
{
    RankedLocker locker(dataManagerLock());
    loadSamplesImages(m_CurrentSampleIndex);
}

void DataManager::loadCurrentSamplesTextures()
{
    RankedLocker locker(dataManagerLock());
    loadSamplesTextures(m_CurrentSampleIndex);
}

void DataManager::loadSamplesTextures(unsigned int sampleIndex)
{
    RankedLocker locker(dataManagerLock());
    if (!activeJobExists())
        return;
    Sample sample = getASampleObject(sampleIndex);
    if (!sample.isSampleValid())
        return;
    Job job = m_JobList.at(int(m_CurrentJobIndex));
    const int number = serviceSampleNumber(sampleIndex);
    const bool parameters = params()->getDisplayTextureParameters();
    // Each read asks for the whole sample; an angle still missing when its
    // turn comes is asked again.
    const unsigned int angles = Instrument_Get_Num_Camera_Images();
    for (unsigned int a = 0; a < angles; ++a) {
        if (sample.hasTexture(IMAGE_ANGLE_T(a)))
            continue;
        if (parameters)
            SysAPI_GetSampleTextureParameters(job.getName(), number, sample);
        else
            SysAPI_GetSampleTextures(job.getName(), number, sample);
    }
    job.updateSample(int(sampleIndex), sample);
    putJob(m_JobList, m_CurrentJobIndex, job);
}

void DataManager::loadSamplesImages(unsigned int sampleIndex)
{
    RankedLocker locker(dataManagerLock());
    if (!activeJobExists())
        return;
    Sample sample = getASampleObject(sampleIndex);
    if (!sample.isSampleValid())
        return;
    Job job = m_JobList.at(int(m_CurrentJobIndex));
    const int number = serviceSampleNumber(sampleIndex);
    const unsigned int angles = Instrument_Get_Num_Camera_Images();
    for (unsigned int a = 0; a < angles; ++a) {
        if (!sample.hasImage(IMAGE_ANGLE_T(a)))
            SysAPI_GetSampleImages(job.getName(), number, sample);
    }
    job.updateSample(int(sampleIndex), sample);
    putJob(m_JobList, m_CurrentJobIndex, job);
}

void DataManager::loadSamplesTexturesAndImages(unsigned int sampleIndex)
{
    RankedLocker locker(dataManagerLock());
    if (!activeJobExists())
        return;
    Job job = m_JobList.at(int(m_CurrentJobIndex));
    if (isAveragedMode(job.getJobAveragingMode())) {
        Sample sample = job.getAveragedSample();
        if (!sample.isSampleValid())
            return;
        SysAPI_GetSampleTextureAndImages(job.getName(), Job::kAveragedSampleIndex, sample);
        job.setAveragedSample(sample);
        putJob(m_JobList, m_CurrentJobIndex, job);
        return;
    }
    Sample sample = getASampleObject(sampleIndex);
    if (!sample.isSampleValid())
        return;
    SysAPI_GetSampleTextureAndImages(job.getName(), int(sampleIndex) + 1, sample);
    job.updateSample(int(sampleIndex), sample);
    putJob(m_JobList, m_CurrentJobIndex, job);
}

QImage DataManager::getSampleImage(IMAGE_ANGLE_T angle, int sampleNum)
{
    RankedLocker locker(dataManagerLock());
    Sample sample = getASampleObject(unsigned(sampleNum));
    if (!sample.isSampleValid())
        return QImage();
    if (sample.hasImage(angle))
        return sample.getSampleImage(angle);
    if (!activeJobExists())
        return QImage();
    Job job = m_JobList.at(int(m_CurrentJobIndex));
    SysAPI_GetSampleImage(job.getName(), serviceSampleNumber(unsigned(sampleNum)), sample, angle);
    job.updateSample(sampleNum, sample);
    putJob(m_JobList, m_CurrentJobIndex, job);
    return sample.hasImage(angle) ? sample.getSampleImage(angle) : QImage();
}

QImage DataManager::getActiveSampleImage(IMAGE_ANGLE_T angle)
{
    RankedLocker locker(dataManagerLock());
    return getSampleImage(angle, int(m_CurrentSampleIndex));
}

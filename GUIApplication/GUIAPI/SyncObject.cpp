/*
 * Has the service upload jobs to the web server one at a time and polls each upload until it is
 * confirmed, refused or out of time, reporting through signals. SyncObject::instance() builds the
 * task on first use, and the task's createWorker() publishes the worker pointer. Each request
 * holds the web-sync lock to its end and works on its own copy of the backend, so setBackend()
 * affects requests that start later, not one already polling.
 */
#include "SyncObject.h"

#include "DataManager.h"
#include "DataManager.h"
#include "Instrument.h"
#include "Job.h"
#include "Job.h"
#include "Logging.h"
#include "MonotonicClock.h"
#include "RankedMutex.h"
#include "SystemAPI.h"
#include "UserParams.h"

#include <QAtomicPointer>
#include <mutex>

namespace {
// Stored with release and loaded with acquire, so a thread that sees the pointer also sees the
// finished object.
QAtomicPointer<SyncObject> syncObjectWorker;
// The web-sync lock: held for a whole request, across its waits.
RankedMutex s_webSyncLock(LOCK_RANK_WEB_SYNC, "web-sync");

// Held only while the backend is copied in or out, not while one of its calls runs.
std::mutex s_backendMutex;
SyncBackend& backendSetting()
{
    static SyncBackend backend = SyncObject::defaultBackend();
    return backend;
}

SyncBackend currentBackend()
{
    std::lock_guard<std::mutex> lock(s_backendMutex);
    return backendSetting();
}

// The service side of the upload: parameter 3100 with the job's name starts
// it; the job's web state and percentage follow it.
bool serviceSyncJobToWebServer(const QString& jobName)
{
    return SysAPI_SyncJobToWebServer(jobName);
}

bool serviceGetJobStateWeb(const QString& jobName, unsigned long& state, unsigned long& percent)
{
    return SysAPI_GetJobStateWeb(jobName, state, percent);
}

// The data manager's copy of the job list, newest completion first (taken
// under its lock, which comes after the web-sync lock).
QVector<SyncJobEntry> dataManagerJobs()
{
    QVector<SyncJobEntry> entries;
    const QVector<Job> jobs = DataManager::instance()->getAllJobs();
    entries.reserve(jobs.size());
    for (const Job& job : jobs)
        entries.append(SyncJobEntry{job.getName(), job.isJobComplete(), static_cast<unsigned long>(job.getJobState())});
    return entries;
}
} // namespace

SyncObject::SyncObject(QObject* parent)
    : QObject(parent)
{
}

SyncObject* SyncObject::instance()
{
    SyncObject* worker = syncObjectWorker.loadAcquire();
    if (!worker) {
        SyncObjectTask::instance();
        // Relies on the task's constructor having waited until createWorker() stored the pointer.
        worker = syncObjectWorker.loadAcquire();
    }
    return worker;
}

SyncBackend SyncObject::defaultBackend()
{
    SyncBackend b;
    b.allowSync = [] { return UserParams::instance()->getAllowSync(); };
    b.allJobs = dataManagerJobs;
    b.syncJobToWebServer = serviceSyncJobToWebServer;
    b.getJobStateWeb = serviceGetJobStateWeb;
    b.delay = [](unsigned int ms) { Delay(ms); };
    b.elapsedMs = [] { return monotonicMs(); };
    return b;
}

void SyncObject::setBackend(const SyncBackend& backend)
{
    const SyncBackend defaults = defaultBackend();
    // Gaps are filled from the defaults, not from the backend in force, so partial settings do not
    // add up: setting only delay and then only elapsedMs brings the default delay back. Calling an
    // empty std::function would throw.
    SyncBackend b = backend;
    if (!b.allowSync)
        b.allowSync = defaults.allowSync;
    if (!b.allJobs)
        b.allJobs = defaults.allJobs;
    if (!b.syncJobToWebServer)
        b.syncJobToWebServer = defaults.syncJobToWebServer;
    if (!b.getJobStateWeb)
        b.getJobStateWeb = defaults.getJobStateWeb;
    if (!b.delay)
        b.delay = defaults.delay;
    if (!b.elapsedMs)
        b.elapsedMs = defaults.elapsedMs;
    std::lock_guard<std::mutex> lock(s_backendMutex);
    backendSetting() = b;
}

void SyncObject::onSyncAllJobs()
{
    RankedLocker lock(s_webSyncLock);
    const SyncBackend backend = currentBackend();
    const QVector<SyncJobEntry> jobs = backend.allJobs();
    if (!backend.allowSync())
        return;
    for (const SyncJobEntry& job : jobs) {
        // Of a complete job in state 2008, an incomplete one and a complete one in state 0, only
        // the last is uploaded. onSyncJob takes the web-sync lock again, so the lock must allow
        // re-entry by its holder. It also asks allowSync again, so switching sync off midway keeps
        // the remaining jobs from starting.
        if (job.complete && job.state != kStateSentToWeb)
            onSyncJob(job.name);
    }
}

void SyncObject::onSyncJob(const QString& jobIdentifier)
{
    RankedLocker lock(s_webSyncLock);
    const SyncBackend backend = currentBackend();
    if (!backend.allowSync())
        return;

    if (!backend.syncJobToWebServer(jobIdentifier)) {
        // Refused: nothing is uploading, so nothing to wait for; the next
        // request need not queue behind two minutes of polling.
        qCInfo(lcCore).noquote() << QStringLiteral("Upload of %1 refused").arg(jobIdentifier);
        emit syncJobPercent(jobIdentifier, false, 0);
        emit syncJobFailed(jobIdentifier, true);
        return;
    }
    const qint64 start = backend.elapsedMs();
    for (;;) {
        backend.delay(kPollIntervalMs);
        unsigned long state = 0;
        unsigned long percent = 0;
        // A failed read counts as no progress and polling goes on; the percentage shown may fall
        // back to 0 for that round.
        if (!backend.getJobStateWeb(jobIdentifier, state, percent)) {
            state = 0;
            percent = 0;
        }
        // Taken before the state is judged but acted on after it, so a confirmation in the last
        // round still counts. Exactly 120000 ms is not yet expired; with instant reads, the poll
        // at 120500 ms is the last.
        const bool expired = backend.elapsedMs() - start > kUploadLimitMs;
        if (state == kStateSentToWeb) {
            emit syncJobPercent(jobIdentifier, true, 100);
            return;
        }
        // The service's figure is unsigned and unbounded; the indicators read 0..100.
        emit syncJobPercent(jobIdentifier, false, static_cast<int>(qMin(percent, 100UL)));
        if (expired)
            break;
    }
    qCInfo(lcCore).noquote() << QStringLiteral("Upload of %1 not confirmed in time").arg(jobIdentifier);
    emit syncJobPercent(jobIdentifier, false, 0);
    emit syncJobFailed(jobIdentifier, false);
}

SyncObjectTask* SyncObjectTask::instance()
{
    // The constructor waits for the worker inside this initialization, so createWorker() must not
    // call either instance().
    static SyncObjectTask* task = new SyncObjectTask(nullptr);
    return task;
}

SyncObjectTask::SyncObjectTask(QObject* parent)
    : WorkerTask(parent)
{
    // Called here and not in the base constructor, because createWorker() resolves to this class
    // only once the base part is built.
    startAndWaitForWorker();
}

void SyncObjectTask::createWorker()
{
    syncObjectWorker.storeRelease(new SyncObject(nullptr));
}

/*
 * Keeps jobs and their samples in memory and converts them to and from the layout used in
 * commands. Jobs are looked up by name, and both ways of adding one end in insert(), which keeps
 * names unique and hands out the index. Index counters only go up, so deleting or clearing frees
 * no number for reuse. An upload has no timer: its progress moves when advanceUpload() is called.
 * The store reports nothing to SimState itself; callers do that with the two functions at the end.
 */
#include "SimJobStore.h"

#include "SimState.h"
#include "SimWire.h"

SAMPLE_INFO_T SimSample::info() const
{
    SAMPLE_INFO_T i;
    i.dbIndex = dbIndex;
    i.timeStamp = time;
    i.temperature = temperature;
    i.accelerationInfo = orientation;
    i.calibrationStatus = calibrationStatus;
    i.pressureStatus = pressure;
    return i;
}

SimJobStore::SimJobStore()
{
    // Upload progress is measured on this clock, so it must run before the first startUpload().
    m_clock.start();
}

// Exact, case-sensitive match. The pointer leads into m_jobs, so don't keep it across adding or
// removing a job.
SimJob* SimJobStore::find(const QString& name)
{
    for (SimJob& job : m_jobs) {
        if (job.name == name)
            return &job;
    }
    return nullptr;
}

const SimJob* SimJobStore::find(const QString& name) const
{
    return const_cast<SimJobStore*>(this)->find(name);
}

// Both refusals come before an index is taken, so a failed insert uses up no number and leaves
// dbIndex unset. A maxJobs of 0 refuses every job.
STATUS_T SimJobStore::insert(SimJob job, int maxJobs, int& dbIndex)
{
    if (contains(job.name))
        return STATUS_BAD_CMD_ARG;
    if (m_jobs.size() >= maxJobs)
        return STATUS_TOO_MANY_JOBS;
    job.dbIndex = m_nextJobIndex++;
    // No limit given means the job's size: size 5 with maxSamples 0 is stored with 5.
    if (job.maxSamples <= 0)
        job.maxSamples = job.size;
    if (job.recordModeText.isEmpty())
        job.recordModeText = job.modeText;
    m_jobs.append(job);
    dbIndex = job.dbIndex;
    return STATUS_OK;
}

STATUS_T SimJobStore::addLocal(SimJob job, int maxJobs, int& dbIndex)
{
    if (job.name.isEmpty())
        return STATUS_BAD_CMD_ARG;
    // Padded to four digits: 7 gives local_0007. The counter moves only after a successful insert,
    // so a refused job leaves no gap.
    job.fileId = QStringLiteral("local_%1").arg(m_nextLocalFile, 4, 10, QLatin1Char('0'));
    const STATUS_T status = insert(job, maxJobs, dbIndex);
    if (status == STATUS_OK)
        ++m_nextLocalFile;
    return status;
}

STATUS_T SimJobStore::addDownloaded(SimJob job, int maxJobs, int& dbIndex)
{
    // Uses the index insert() is about to assign, so file id and index agree: job 12 becomes
    // web_0012. An id that came with the job is kept.
    if (job.fileId.isEmpty())
        job.fileId = QStringLiteral("web_%1").arg(m_nextJobIndex, 4, 10, QLatin1Char('0'));
    return insert(job, maxJobs, dbIndex);
}

bool SimJobStore::remove(const QString& name)
{
    for (int i = 0; i < m_jobs.size(); ++i) {
        if (m_jobs.at(i).name == name) {
            m_jobs.remove(i);
            return true;
        }
    }
    return false;
}

void SimJobStore::clear()
{
    m_jobs.clear();
}

// Ordinary samples are numbered from 1, so number 3 is samples[2]. The averaged sample has its own
// number, tested before the range check. Null means no such job or sample.
SimSample* SimJobStore::sample(const QString& jobName, int number)
{
    SimJob* job = find(jobName);
    if (!job)
        return nullptr;
    if (number == kAveragedSampleNumber)
        return job->hasAveraged ? &job->averaged : nullptr;
    if (number < 1 || number > job->samples.size())
        return nullptr;
    return &job->samples[number - 1];
}

// The job must be one held by the store, not a copy. The returned reference holds until the job's
// sample list changes.
SimSample& SimJobStore::appendSample(SimJob& job, SimSample sample)
{
    sample.dbIndex = m_nextSampleIndex++;
    sample.fileId = qint8(job.samples.size() + 1);
    job.samples.append(sample);
    return job.samples.last();
}

// Replaces an earlier average. It takes its index from the same counter as ordinary samples but
// stays outside the samples list, so sampleCount() and the job record leave it out.
void SimJobStore::setAveraged(SimJob& job, SimSample sample)
{
    sample.dbIndex = m_nextSampleIndex++;
    sample.fileId = qint8(-1);
    job.averaged = sample;
    job.hasAveraged = true;
}

STATUS_T SimJobStore::deleteSample(const QString& jobName, int number)
{
    SimJob* job = find(jobName);
    if (!job)
        return STATUS_JOB_DOES_NOT_EXIST;
    if (number == kAveragedSampleNumber) {
        if (!job->hasAveraged)
            return STATUS_SAMPLE_DOES_NOT_EXIST;
        job->hasAveraged = false;
        job->averaged = SimSample();
        return STATUS_OK;
    }
    if (number < 1 || number > job->samples.size())
        return STATUS_SAMPLE_DOES_NOT_EXIST;
    // Later samples move down one number: after deleting 2 of 4, the former 3 is found as 2. Their
    // dbIndex does not change.
    job->samples.remove(number - 1);
    return STATUS_OK;
}

int SimJobStore::sampleCount() const
{
    int n = 0;
    for (const SimJob& job : m_jobs)
        n += job.samples.size();
    return n;
}

// Starting again during an upload begins anew at 0 percent. The job's state changes only when the
// upload completes.
bool SimJobStore::startUpload(const QString& jobName, qint64 durationMs)
{
    SimJob* job = find(jobName);
    if (!job)
        return false;
    job->uploading = true;
    job->uploadPercent = 0;
    job->uploadStartMs = m_clock.elapsed();
    job->uploadDurationMs = qMax<qint64>(0, durationMs);
    return true;
}

// Returns true only for the call that completes the upload, so a caller can react to it once;
// calls before and after return false.
bool SimJobStore::advanceUpload(SimJob& job)
{
    if (!job.uploading)
        return false;
    const qint64 elapsed = m_clock.elapsed() - job.uploadStartMs;
    // A duration of 0 never gets in here, which also rules out a division by zero. After 1500 of
    // 4000 ms the percentage is 37, rounded down.
    if (elapsed < job.uploadDurationMs) {
        job.uploadPercent = int(elapsed * 100 / job.uploadDurationMs);
        return false;
    }
    job.uploading = false;
    job.uploadPercent = 100;
    job.state = SimJob::kStateOnWebServer;
    return true;
}

// Each read consumes the next argument, so the order of these lines is the wire layout. The
// dbIndex read here is replaced when the job is inserted.
SimJob SimJobStore::readJobDescription(CmdData& request)
{
    SimJob job;
    job.dbIndex = request.nextArg_si32();
    job.name = request.nextArgString();
    const int count8 = request.nextArgCount(CmdData::kMinTagBytes);
    for (int i = 0; i < count8; ++i)
        job.tags8.append(request.nextArgTag());
    const int count32 = request.nextArgCount(CmdData::kMinTagBytes);
    for (int i = 0; i < count32; ++i)
        job.tags32.append(request.nextArgTag32());
    job.size = request.nextArg_ui8();
    job.fileId = request.nextArgString();
    job.modeText = request.nextArgString();
    job.maxSamples = request.nextArg_ui8();
    return job;
}

void SimJobStore::appendSampleInfo(CmdData& reply, const SimSample& sample)
{
    reply.append_si32(sample.dbIndex);
    SimWire::appendTime(reply, sample.time);
    reply.append_f32(0.0f); // read and dropped by the program
    reply.append_f32(0.0f);
    reply.append_f32(sample.temperature);
    reply.append_si16(short(sample.orientation.OrientationX));
    reply.append_si16(short(sample.orientation.OrientationY));
    reply.append_si16(short(sample.orientation.OrientationZ));
    reply.append_si16(short(sample.orientation.OrientationPosition));
    reply.append_ui8(char(sample.orientation.OrientationAcceleration));
    reply.append_ui8(char(sample.calibrationStatus));
    reply.append_ui8(char(sample.pressure.Switch1));
    reply.append_ui8(char(sample.pressure.Switch2));
    reply.append_ui8(char(sample.pressure.Switch3));
}

// Begins with the same fields in the same order as readJobDescription(), then adds the samples and
// the state; a change to the shared part belongs in both.
void SimJobStore::appendJobRecord(CmdData& reply, const SimJob& job)
{
    reply.append_si32(job.dbIndex);
    reply.appendString(job.name);
    reply.append_si32(job.tags8.size());
    for (const TAG_ITEM_T& tag : job.tags8)
        reply.appendTag(tag);
    reply.append_si32(job.tags32.size());
    for (const TAG_ITEM_T& tag : job.tags32)
        reply.appendTag32(tag);
    reply.append_ui8(char(job.size));
    reply.appendString(job.fileId);
    reply.appendString(job.modeText);
    // One byte here, so a limit of 300 goes out as 255; the full number follows as 32 bits near
    // the end of the record.
    reply.append_ui8(char(qBound(0, job.maxSamples, 255)));

    reply.append_si32(job.samples.size());
    for (const SimSample& sample : job.samples)
        appendSampleInfo(reply, sample);
    reply.append_si32(job.state);
    reply.appendString(job.recordModeText);
    reply.append_si32(job.size);
    reply.append_si32(job.maxSamples);
    reply.append_si32(0); // no trailing bytes
}

void noteJobChanged(SimState& state, const QString& jobName)
{
    state.bumpJobCounter();
    SimEntityChange change;
    change.entity = kEntityJob;
    change.identifier = jobName;
    change.change = kChangeJobChanged;
    state.addEntityChange(change);
}

// A changed sample also counts as a changed job, so both counters move and one job entry is added.
void noteSamplesChanged(SimState& state, const QString& jobName)
{
    state.bumpMeasureCounter();
    noteJobChanged(state, jobName);
}

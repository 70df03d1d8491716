// The job commands: the job list and single jobs, the web state, adding,
// editing, saving and deleting jobs, and deleting samples. Jobs live in the
// state's job store; every change moves the job counter.

#include "CommandFamily.h"
#include "SimSettings.h"
#include "SimState.h"

namespace {

const int32_t kGetJobInfos = 0x40010000;
const int32_t kGetJobInfo = 0x40010020;
const int32_t kGetJobInfoWeb = 0x40010022;
const int32_t kAddJob = 0x40010030;
const int32_t kDeleteJob = 0x40010040;
const int32_t kEditJob = 0x40010050;
const int32_t kSetJobSaved = 0x40010070;
const int32_t kDeleteSample = 0x41000110;

// The state of a job the operator has finished and saved.
const int kStateSaved = 2002;

const QString kMaxJobs = QStringLiteral("jobs.max");

class JobFamily : public CommandFamily
{
public:
    QString name() const override { return QStringLiteral("jobs"); }
    QVector<int32_t> codes() const override
    {
        return {kGetJobInfos, kGetJobInfo, kGetJobInfoWeb, kAddJob, kDeleteJob, kEditJob, kSetJobSaved, kDeleteSample};
    }

    void declareSettings(SimSettings& settings) override
    {
        settings.declare(kMaxJobs, SimJobStore::kDefaultMaxJobs,
                         QStringLiteral("jobs the store holds; adding one more answers 0x501"));
    }

    void handle(int32_t code, CmdData& request, CmdData& reply, SimContext& context) override
    {
        SimState& s = context.state;
        SimJobStore& store = s.jobStore();
        switch (code) {
        case kGetJobInfos: {
            QVector<SimJob>& jobs = store.jobs();
            for (SimJob& job : jobs)
                advance(s, job);
            reply.append_si32(jobs.size());
            for (const SimJob& job : jobs)
                SimJobStore::appendJobRecord(reply, job);
            break;
        }
        case kGetJobInfo: {
            SimJob& job = existing(store, request.nextArgString());
            advance(s, job);
            SimJobStore::appendJobRecord(reply, job);
            break;
        }
        case kGetJobInfoWeb: {
            SimJob& job = existing(store, request.nextArgString());
            advance(s, job);
            reply.append_ui32(unsigned(job.state));
            reply.append_ui32(unsigned(job.uploadPercent));
            break;
        }
        case kAddJob: {
            const SimJob job = SimJobStore::readJobDescription(request);
            int dbIndex = 0;
            const STATUS_T status = store.addLocal(job, int(context.settings.value(kMaxJobs)), dbIndex);
            if (status != STATUS_OK)
                throw status;
            reply.append_si32(dbIndex);
            noteJobChanged(s, job.name);
            break;
        }
        case kDeleteJob: {
            const QString name = request.nextArgString();
            if (name.isEmpty()) {
                const QVector<SimJob> all = store.jobs();
                store.clear();
                for (const SimJob& job : all)
                    noteJobChanged(s, job.name);
                break;
            }
            if (!store.remove(name))
                throw STATUS_JOB_DOES_NOT_EXIST;
            noteJobChanged(s, name);
            break;
        }
        case kEditJob: {
            const QString name = request.nextArgString();
            const SimJob edited = SimJobStore::readJobDescription(request);
            SimJob& job = existing(store, name);
            // A new name must not be another job's.
            if (edited.name.isEmpty() || (edited.name != name && store.contains(edited.name)))
                throw STATUS_BAD_CMD_ARG;
            // The service keeps its own identity of the job: index, file, samples, state.
            job.name = edited.name;
            job.tags8 = edited.tags8;
            job.tags32 = edited.tags32;
            job.size = edited.size;
            job.modeText = edited.modeText;
            noteJobChanged(s, name);
            if (edited.name != name)
                noteJobChanged(s, edited.name);
            break;
        }
        case kSetJobSaved: {
            const QString name = request.nextArgString();
            SimJob& job = existing(store, name);
            job.saved = true;
            if (job.state == SimJob::kStateNew)
                job.state = kStateSaved;
            noteJobChanged(s, name);
            break;
        }
        case kDeleteSample: {
            const QString name = request.nextArgString();
            const int number = request.nextArg_ui8();
            const STATUS_T status = store.deleteSample(name, number);
            if (status != STATUS_OK)
                throw status;
            noteSamplesChanged(s, name);
            break;
        }
        default:
            throw STATUS_BAD_CMD;
        }
    }

    // job-add FILEID NAME...: a job as if downloaded from the web server
    // (size 5, no averaging); job-samples COUNT NAME...: COUNT more samples in
    // the named job; job-averaged NAME...: the named job gets its averaged
    // sample; jobs: the number of jobs.
    bool control(const QStringList& words, QString& answer, SimContext& context) override
    {
        SimState& s = context.state;
        SimJobStore& store = s.jobStore();
        const QString& verb = words.first();
        if (verb == QLatin1String("jobs")) {
            answer = QStringLiteral("OK ") + QString::number(store.jobCount());
            return true;
        }
        if (verb == QLatin1String("job-add")) {
            if (words.size() < 3) {
                answer = QStringLiteral("ERR usage: job-add FILEID NAME");
                return true;
            }
            SimJob job;
            job.fileId = words.at(1);
            job.name = words.mid(2).join(QLatin1Char(' '));
            job.size = 5;
            job.modeText = QStringLiteral("NONE");
            int dbIndex = 0;
            const STATUS_T status = store.addDownloaded(job, int(context.settings.value(kMaxJobs)), dbIndex);
            if (status != STATUS_OK) {
                answer = QStringLiteral("ERR status ") + QString::number(status, 16);
                return true;
            }
            noteJobChanged(s, job.name);
            answer = QStringLiteral("OK ") + QString::number(dbIndex);
            return true;
        }
        if (verb == QLatin1String("job-averaged")) {
            SimJob* job = store.find(words.mid(1).join(QLatin1Char(' ')));
            if (!job) {
                answer = QStringLiteral("ERR usage: job-averaged NAME (an existing job)");
                return true;
            }
            SimSample sample;
            sample.time = s.clock();
            store.setAveraged(*job, sample);
            noteSamplesChanged(s, job->name);
            answer = QStringLiteral("OK");
            return true;
        }
        if (verb == QLatin1String("job-samples")) {
            bool ok = false;
            const int count = words.value(1).toInt(&ok);
            SimJob* job = store.find(words.mid(2).join(QLatin1Char(' ')));
            if (words.size() < 3 || !ok || count < 0 || !job) {
                answer = QStringLiteral("ERR usage: job-samples COUNT NAME (an existing job)");
                return true;
            }
            for (int i = 0; i < count; ++i) {
                SimSample sample;
                sample.time = s.clock();
                store.appendSample(*job, sample);
            }
            noteSamplesChanged(s, job->name);
            answer = QStringLiteral("OK ") + QString::number(job->samples.size());
            return true;
        }
        return false;
    }

private:
    static SimJob& existing(SimJobStore& store, const QString& name)
    {
        SimJob* job = store.find(name);
        if (!job)
            throw STATUS_JOB_DOES_NOT_EXIST;
        return *job;
    }

    static void advance(SimState& s, SimJob& job)
    {
        if (s.jobStore().advanceUpload(job))
            noteJobChanged(s, job.name);
    }
};

} // namespace

SIM_REGISTER_FAMILY(JobFamily)

// The job commands: the job list and single jobs, the web state, adding,
// editing, saving and deleting jobs, and deleting samples. Jobs live in the
// state's job store; every change moves the job counter.

#include "CommandFamily.h"
#include "FaultInjector.h"
#include "SimSettings.h"
#include "SimState.h"

#include <QHash>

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

// The mode text of a job made on the instrument, which leaves its averaging
// to the service.
const char* const kModeLeftToTheService = "DEV_MODE";

const QString kMaxJobs = QStringLiteral("jobs.max");

// The tag levels of the demo filter tree, for job-add's tag1 to tag3.
const QString kTagLevels[] = {QStringLiteral("Make"), QStringLiteral("Model"), QStringLiteral("Colour Group")};

// Sample numbers are one byte and 255 is the averaged sample.
const int kMostSamples = 254;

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
            SimJob job = SimJobStore::readJobDescription(request);
            takeDefaultAveraging(job, s);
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
            // Left to the service again: the averaging it chose stays.
            if (!isLeftToTheService(edited))
                job.recordModeText = edited.modeText;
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

    // job-add FILEID NAME... [OPTION=VALUE...]: a job as if downloaded from
    // the web server (size 5, no averaging unless the options say otherwise);
    // job-samples COUNT NAME...: COUNT more samples in
    // the named job; job-averaged NAME...: the named job gets its averaged
    // sample; job-reopen NAME...: the named job open again, without
    // samples; jobs: the number of jobs; job-sample-indexes NAME...: the
    // database indexes of the job's samples.
    bool control(const QStringList& words, QString& answer, SimContext& context) override
    {
        SimState& s = context.state;
        SimJobStore& store = s.jobStore();
        const QString& verb = words.first();
        if (verb == QLatin1String("jobs")) {
            answer = QStringLiteral("OK ") + QString::number(store.jobCount());
            return true;
        }
        if (verb == QLatin1String("job-sample-indexes")) {
            const SimJob* job = store.find(words.mid(1).join(QLatin1Char(' ')));
            if (!job) {
                answer = QStringLiteral("ERR usage: job-sample-indexes NAME (an existing job)");
                return true;
            }
            QStringList indexes;
            for (const SimSample& sample : job->samples)
                indexes << QString::number(sample.dbIndex);
            if (job->hasAveraged)
                indexes << QStringLiteral("avg=%1").arg(job->averaged.dbIndex);
            answer = (QStringList{QStringLiteral("OK")} + indexes).join(QLatin1Char(' '));
            return true;
        }
        if (verb == QLatin1String("job-add")) {
            answer = addFromControl(words, context);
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
        if (verb == QLatin1String("job-reopen")) {
            SimJob* job = store.find(words.mid(1).join(QLatin1Char(' ')));
            if (!job) {
                answer = QStringLiteral("ERR usage: job-reopen NAME (an existing job)");
                return true;
            }
            // As the service opens a job again: no samples, no average, taking measurements.
            job->samples.clear();
            job->hasAveraged = false;
            job->averaged = SimSample();
            job->state = SimJob::kStateNew;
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
    static bool isLeftToTheService(const SimJob& job)
    {
        return job.modeText.trimmed().toUpper() == QLatin1String(kModeLeftToTheService);
    }

    // A job made on the instrument ("DEV_MODE") is averaged as the service's
    // own defaults say (its measurement mode and averaging number), decided
    // once as it is added: "AVERAGE" of 3 or 5 samples, with that many as
    // the job's size; "SMC"; anything else, an averaging number other than 3
    // or 5 among it, keeps single samples ("NONE"), as the program reads
    // those parameters. The description's text stays as the program sent it.
    static void takeDefaultAveraging(SimJob& job, const SimState& s)
    {
        if (!isLeftToTheService(job))
            return;
        const QString mode = s.parameterText(PARAMETER_MEASUREMENT_MODE).trimmed().toUpper();
        const int number = s.parameterText(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES).toInt();
        if (mode == QLatin1String("SMC")) {
            job.recordModeText = mode;
        } else if (mode == QLatin1String("AVERAGE") && (number == 3 || number == 5)) {
            job.recordModeText = mode;
            job.size = number;
            job.maxSamples = number;
        } else {
            job.recordModeText = QStringLiteral("NONE");
        }
    }

    // The job-add options. The name may hold blanks, so the first word of
    // the form KEY=VALUE with one of these keys ends it; a later word without
    // a known key continues the value before it (notes with blanks).
    QString addFromControl(const QStringList& words, SimContext& context)
    {
        static const QStringList keys = {QStringLiteral("size"), QStringLiteral("mode"),  QStringLiteral("tag1"),
                                         QStringLiteral("tag2"), QStringLiteral("tag3"),  QStringLiteral("notes"),
                                         QStringLiteral("state"), QStringLiteral("samples"),
                                         QStringLiteral("temperature"), QStringLiteral("name-hex")};
        const QString usage = QStringLiteral("ERR usage: job-add FILEID NAME|name-hex=HEX [size=N] "
                                             "[mode=AVERAGE|SMC|NONE] [tag1=T] [tag2=T] [tag3=T] [notes=T] "
                                             "[state=N] [samples=N] [temperature=TENTHS]");
        if (words.size() < 3)
            return usage;
        QStringList nameWords;
        QStringList order;
        QHash<QString, QString> options;
        for (const QString& word : words.mid(2)) {
            const int eq = word.indexOf(QLatin1Char('='));
            const QString key = eq > 0 ? word.left(eq) : QString();
            if (keys.contains(key)) {
                if (options.contains(key))
                    return QStringLiteral("ERR option given twice: ") + key;
                options.insert(key, word.mid(eq + 1));
                order.append(key);
            } else if (order.isEmpty()) {
                nameWords.append(word);
            } else {
                options[order.last()] += QLatin1Char(' ') + word;
            }
        }
        // The name as raw bytes: a job from the server may come without a
        // name, or with one that starts with a zero byte.
        const bool rawName = options.contains(QStringLiteral("name-hex"));
        if (nameWords.isEmpty() == !rawName)
            return usage;

        SimJob job;
        job.fileId = words.at(1);
        if (rawName) {
            const QByteArray bytes = QByteArray::fromHex(options.value(QStringLiteral("name-hex")).toLatin1());
            job.name = QString::fromUtf8(bytes.constData(), bytes.size());
        } else {
            job.name = nameWords.join(QLatin1Char(' '));
        }
        job.size = 5;
        job.modeText = QStringLiteral("NONE");
        qint64 samples = 0;
        float temperature = SimSample().temperature;
        for (const QString& key : qAsConst(order)) {
            const QString value = options.value(key);
            qint64 n = 0;
            const bool number = parseSimNumber(value, n);
            if (key == QLatin1String("size")) {
                if (!number || n < 0 || n > 255)
                    return QStringLiteral("ERR size takes 0 to 255");
                job.size = int(n);
            } else if (key == QLatin1String("mode")) {
                const QString mode = value.toUpper();
                if (mode != QLatin1String("AVERAGE") && mode != QLatin1String("SMC") && mode != QLatin1String("NONE"))
                    return QStringLiteral("ERR mode takes AVERAGE, SMC or NONE");
                job.modeText = mode;
            } else if (key == QLatin1String("state")) {
                if (!number)
                    return QStringLiteral("ERR state takes a number");
                job.state = int(n);
            } else if (key == QLatin1String("samples")) {
                if (!number || n < 0 || n > kMostSamples)
                    return QStringLiteral("ERR samples takes 0 to %1").arg(kMostSamples);
                samples = n;
            } else if (key == QLatin1String("temperature")) {
                if (!number)
                    return QStringLiteral("ERR temperature takes tenths of a degree");
                temperature = float(n) / 10.0f;
            } else if (key == QLatin1String("notes")) {
                addTag(job, QStringLiteral("DisplayNotes"), value);
            } else if (key == QLatin1String("name-hex")) {
                // Taken above.
            } else {
                addTag(job, kTagLevels[key.right(1).toInt() - 1], value);
            }
        }

        int dbIndex = 0;
        SimJobStore& store = context.state.jobStore();
        const STATUS_T status = store.addDownloaded(job, int(context.settings.value(kMaxJobs)), dbIndex);
        if (status != STATUS_OK)
            return QStringLiteral("ERR status ") + QString::number(status, 16);
        SimJob* added = store.find(job.name);
        for (qint64 i = 0; added && i < samples; ++i) {
            SimSample sample;
            sample.time = context.state.clock();
            sample.temperature = temperature;
            store.appendSample(*added, sample);
        }
        if (samples > 0)
            noteSamplesChanged(context.state, job.name);
        else
            noteJobChanged(context.state, job.name);
        return QStringLiteral("OK ") + QString::number(dbIndex);
    }

    // In the list the program sends them in: texts beyond Latin-1 and the
    // display texts go as 32-bit strings.
    static void addTag(SimJob& job, const QString& key, const QString& text)
    {
        TAG_ITEM_T tag;
        tag.tagID = key;
        tag.tagText = text;
        bool latin1 = true;
        for (const QChar c : text)
            latin1 = latin1 && c.unicode() < 0x100;
        if (key.startsWith(QLatin1String("Display")) || !latin1)
            job.tags32.append(tag);
        else
            job.tags8.append(tag);
    }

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

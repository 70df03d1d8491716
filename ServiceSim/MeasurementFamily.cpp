// Measuring and the sample data. A measurement of a job runs as a measuring
// phase and then a calculating phase; at its end the new sample is stored
// in the job and the counters move. Averaging jobs ("AVERAGE", 3 or 5
// samples) and SMC series keep their result as the averaged sample (255).
//
// SMC series: a measurement is good unless a scenario marks it bad
// (measure-bad); the series ends when enough are good (job state 2002, the
// average of the good ones) or the maximum is reached without them (2005,
// every reading averaged). Forced to finish, it ends force-finished: 2003
// with the average of the good ones, or 2006 with every reading averaged
// when none was good.

#include "CommandFamily.h"
#include "FaultInjector.h"
#include "SimSampleData.h"
#include "SimSensors.h"
#include "SimSettings.h"
#include "SimState.h"
#include "StringTables.h"

#include <QSet>

#include <optional>

namespace {

const int32_t kTriggerMeasurement = 0x41000000;
const int32_t kGetSample = 0x41000100;
const int32_t kForceFinishSMC = 0x40010060;
const int32_t kGetTemperature = 0x400a0e22;
const int32_t kGetSpectralResult = 0x40008002;
const int32_t kGetImageResult = 0x40008001;

// The service's answer while it cannot take a request now.
const STATUS_T kStatusBusy = 19;

// The four states that seriesEnded counts as final. A job in one of them takes no further
// measurement until its state is changed, as job-reopen does.
const int kJobStateComplete = 2002;
const int kJobStateSmcForced = 2003;
const int kJobStateSmcAtMaximum = 2005;
const int kJobStateSmcForcedWithoutGood = 2006;
// Sample numbers are one byte and 255 is the averaged sample.
const int kMostSamples = 254;
const int kSampleTemperatureSelector = 3;

const char* const kMeasuringMs = "measurement.measuring_ms";
const char* const kCalculatingMs = "measurement.calculating_ms";
const char* const kSmcGood = "measurement.smc_good";
const char* const kSmcMax = "measurement.smc_max";
const char* const kSmcForceFinishLate = "measurement.smc_force_finish_late";
const char* const kPaint = "measurement.paint";
const char* const kSampleTemperature = "measurement.sample_temperature_tenths";
const char* const kInstrumentTemperature = "measurement.instrument_temperature_tenths";
// Only read here, to choose the angle set; declareSettings below does not declare it.
const char* const kDeviceModel = "device.model";

const QString kAll = QStringLiteral("ALL");

// How a job's samples are combined: not at all, after a fixed count, or by the SMC rules.
enum class Averaging { None, Simple, Smc };

// Goes by recordModeText and not modeText: for a job that left its averaging to the service, the
// choice made when it was added stands only there. A text that is neither AVERAGE nor SMC means
// single samples.
Averaging averagingOf(const SimJob& job)
{
    const QString mode = job.recordModeText.trimmed().toUpper();
    if (mode == QLatin1String("AVERAGE"))
        return Averaging::Simple;
    if (mode == QLatin1String("SMC"))
        return Averaging::Smc;
    return Averaging::None;
}

// As the program reads the description: 5 for size 5, 3 otherwise.
int simpleCount(const SimJob& job) { return job.size == 5 ? 5 : 3; }

// Goes by the state alone, not by the samples. A new job that the program marks as saved also gets
// 2002 and so counts as ended here, whatever its averaging.
bool seriesEnded(const SimJob& job)
{
    return job.state == kJobStateComplete || job.state == kJobStateSmcForced || job.state == kJobStateSmcAtMaximum
        || job.state == kJobStateSmcForcedWithoutGood;
}

// Simulates measuring and answers sample queries. trigger checks a request, freezes its
// circumstances in a Pending and starts the measuring phase, whose end starts the calculating
// phase, whose end calls store. store appends the sample, fills in its data and closes the
// averaging series when it is due; forceFinish closes an SMC series early. Control words prepare
// the outcome of coming measurements through m_badToCome and m_failWith, which the next accepted
// trigger uses up. answerSample reads what store left in the job store and finds the latest
// measurement through m_latestJob and m_latestNumber.
class MeasurementFamily : public CommandFamily
{
public:
    MeasurementFamily() { StringTables::instance()->Init(); }

    QString name() const override { return QStringLiteral("measurement"); }
    QVector<int32_t> codes() const override
    {
        return {kTriggerMeasurement, kGetSample, kForceFinishSMC, kGetTemperature, kGetSpectralResult,
                kGetImageResult};
    }

    // The values are read where they are used, not kept, so a change acts on the next step that
    // needs it, even within a running series. Temperatures are whole tenths: 231 is answered as
    // 23.1.
    void declareSettings(SimSettings& settings) override
    {
        settings.declare(QLatin1String(kMeasuringMs), 1500, QStringLiteral("length of the measuring phase"));
        settings.declare(QLatin1String(kCalculatingMs), 800, QStringLiteral("length of the calculating phase"));
        settings.declare(QLatin1String(kSmcGood), 3, QStringLiteral("good measurements that end an SMC series"));
        settings.declare(QLatin1String(kSmcMax), 5, QStringLiteral("most measurements of an SMC series"));
        settings.declare(QLatin1String(kSmcForceFinishLate), 0,
                         QStringLiteral("1: a force-finish is accepted and the series runs on as if not yet ended"));
        settings.declare(QLatin1String(kPaint), -1,
                         QStringLiteral("paint of the next measurements (0-%1), -1 a new one each time")
                             .arg(SimSampleData::paintCount() - 1));
        settings.declare(QLatin1String(kSampleTemperature), 231,
                         QStringLiteral("sample temperature (selector 3) in tenths of a degree"));
        settings.declare(QLatin1String(kInstrumentTemperature), 318,
                         QStringLiteral("instrument temperature (selectors 0-2) in tenths of a degree"));
    }

    // Requests are refused by throwing a status. An accepted trigger or force-finish adds nothing
    // to the reply.
    void handle(int32_t code, CmdData& request, CmdData& reply, SimContext& context) override
    {
        switch (code) {
        case kTriggerMeasurement:
            trigger(request.nextArgString(), context);
            break;
        case kGetSample:
            answerSample(request, reply, context);
            break;
        case kForceFinishSMC:
            forceFinish(request.nextArgString(), context);
            break;
        case kGetTemperature: {
            // Selectors 0 to 2 give the instrument temperature and 3 the sample temperature; 4 and
            // above are refused.
            const int selector = request.nextArg_ui16();
            if (selector > kSampleTemperatureSelector)
                throw STATUS_BAD_CMD_ARG;
            const char* setting = selector == kSampleTemperatureSelector ? kSampleTemperature : kInstrumentTemperature;
            reply.append_f32(float(context.settings.value(QLatin1String(setting))) / 10.0f);
            break;
        }
        // Both codes are accepted and add nothing to the reply.
        case kGetSpectralResult:
        case kGetImageResult:
            break;
        default:
            throw STATUS_BAD_CMD;
        }
    }

    // measure-bad [N]: the next N measurements (1) fall outside the SMC
    // tolerance; latest-sample: the number and job of the latest
    // measurement; job-state NAME: the job's state, its number of samples
    // and whether it has the averaged sample (1 or 0).
    bool control(const QStringList& words, QString& answer, SimContext& context) override
    {
        const QString& verb = words.first();
        if (verb == QLatin1String("measure-bad")) {
            qint64 n = 1;
            // With no number n keeps its 1. Zero is allowed and takes back bad measurements still
            // to come.
            if (words.size() > 2 || (words.size() == 2 && (!parseSimNumber(words.at(1), n) || n < 0))) {
                answer = QStringLiteral("ERR usage: measure-bad [N]");
                return true;
            }
            // Sets the count instead of adding to it: "measure-bad 2" given twice still means two.
            m_badToCome = int(n);
            answer = QStringLiteral("OK");
            return true;
        }
        if (verb == QLatin1String("measure-error")) {
            qint64 id = 0;
            qint64 category = 0;
            qint64 priority = 0;
            if (words.size() < 4 || !parseSimNumber(words.at(1), id) || !parseSimNumber(words.at(2), category)
                || !parseSimNumber(words.at(3), priority)) {
                answer = QStringLiteral("ERR usage: measure-error ID CATEGORY PRIORITY [TEXT]");
                return true;
            }
            SimError e;
            e.errorID = int16_t(id);
            e.category = int16_t(category);
            e.priority = uint8_t(priority);
            // The text is the rest of the words and may be empty.
            e.description = words.mid(4).join(QLatin1Char(' '));
            // One error is held at a time; a second measure-error before the next measurement
            // replaces the first.
            m_failWith = e;
            answer = QStringLiteral("OK");
            return true;
        }
        if (verb == QLatin1String("job-state")) {
            // Job names may hold blanks, so the words after the verb are joined again to form the
            // name.
            const SimJob* job = context.state.jobStore().find(words.mid(1).join(QLatin1Char(' ')));
            if (!job)
                answer = QStringLiteral("ERR no such job");
            else
                answer = QStringLiteral("OK %1 %2 %3").arg(job->state).arg(job->samples.size()).arg(int(job->hasAveraged));
            return true;
        }
        if (verb == QLatin1String("latest-sample")) {
            // An empty name stands for "nothing measured yet"; store sets the name and the number
            // together.
            if (m_latestJob.isEmpty())
                answer = QStringLiteral("ERR no measurement yet");
            else
                answer = QStringLiteral("OK %1 %2").arg(m_latestNumber).arg(m_latestJob);
            return true;
        }
        return false;
    }

    // The job database is emptied with it: nothing of the old samples stays.
    void factoryReset(SimContext& context) override
    {
        Q_UNUSED(context)
        m_badToCome = 0;
        // Without this, an error prepared before the reset would end the first measurement after
        // it.
        m_failWith.reset();
        m_paintCycle = 0;
        // The marks are database indexes of samples that are gone; a kept one would make a new
        // sample with the same index count as bad.
        m_badSamples.clear();
        m_latestJob.clear();
        m_latestNumber = 0;
    }

private:
    static bool elevenAngles(const SimContext& context)
    {
        return context.settings.value(QLatin1String(kDeviceModel)) == MODEL_REFINISH_ORVEX;
    }

    // Every refusal comes before the prepared outcomes are touched, so a refused trigger uses up
    // no bad mark, no prepared error and no paint. The order of the checks decides which status is
    // answered when several apply: unknown job, busy, calibration, then too many samples.
    void trigger(const QString& jobName, SimContext& context)
    {
        SimState& s = context.state;
        SimJob* job = jobName.isEmpty() ? nullptr : s.jobStore().find(jobName);
        if (!job)
            throw STATUS_JOB_DOES_NOT_EXIST;
        // STATE_NOT_CALIBRATED passes the busy check on purpose, so that the program is told to
        // calibrate instead of being told to wait.
        const SYSTEM_STATE_T state = s.systemState();
        // Measuring from targeting mode ends it.
        if (s.operationRunning()
            || (state != STATE_INIT && state != STATE_TARGETING && state != STATE_NOT_CALIBRATED))
            throw kStatusBusy;
        if (state == STATE_NOT_CALIBRATED || SimSensors::instance().calibrationStatus == CALIBRATION_STATUS_REQUIRED)
            throw STATUS_CAL_REQUIRED;
        if (!acceptsMore(*job, context))
            throw STATUS_TOO_MANY_SAMPLES;

        Pending pending;
        // The name is kept, not the job pointer, because the job can be deleted while the phases
        // run; store looks it up again.
        pending.jobName = jobName;
        pending.paint = nextPaint(context);
        // A bad mark is used up even when the same measurement also ends with a prepared error and
        // leaves no sample.
        pending.bad = m_badToCome > 0;
        if (pending.bad)
            --m_badToCome;
        pending.failWith = m_failWith;
        // Cleared at once so that just this measurement fails.
        m_failWith.reset();
        // Time, switches, orientation and calibration are those of the moment of triggering, not
        // of the end of the calculation.
        pending.time = s.clock();
        pending.switches = SimSensors::instance().switches();
        pending.orientation = SimSensors::instance().orientation();
        pending.calibration = SimSensors::instance().calibrationStatus;
        s.setSystemState(STATE_INIT);
        // Only the measuring time is fixed here; the calculating time is read when the measuring
        // phase ends.
        const qint64 measuringMs = context.settings.value(QLatin1String(kMeasuringMs));
        // pending and context are captured by value because the callbacks run after this call has
        // returned. The lambdas are mutable since store takes a non-const context, which a
        // captured copy would otherwise not provide.
        s.startOperation(STATE_MEASURING, measuringMs, [this, pending, context]() mutable {
            context.state.startOperation(STATE_CALCULATING,
                                         context.settings.value(QLatin1String(kCalculatingMs)),
                                         [this, pending, context]() mutable { store(pending, context); });
        });
    }

    // Tells whether one more sample fits. The limit of 254 holds for every mode and is the only
    // one for single samples besides an ended state. An averaging job stops at 3 or 5, an SMC job
    // at the smc_max setting.
    bool acceptsMore(const SimJob& job, const SimContext& context) const
    {
        if (seriesEnded(job) || job.samples.size() >= kMostSamples)
            return false;
        switch (averagingOf(job)) {
        case Averaging::Simple:
            return job.samples.size() < simpleCount(job);
        case Averaging::Smc:
            return job.samples.size() < context.settings.value(QLatin1String(kSmcMax));
        case Averaging::None:
            break;
        }
        return true;
    }

    // A paint set by the user is used each time and leaves the cycle where it was. Numbers past
    // the last paint wrap around, so the result is a valid index.
    int nextPaint(const SimContext& context)
    {
        const qint64 chosen = context.settings.value(QLatin1String(kPaint));
        if (chosen >= 0)
            return int(chosen % SimSampleData::paintCount());
        // The counter is raised after use, so the cycle starts with paint 0 and returns to it
        // after the last one.
        return m_paintCycle++ % SimSampleData::paintCount();
    }

    // What a measurement carries from trigger through both phases to store. The sample temperature
    // is not part of it: store reads that setting at the end.
    struct Pending {
        QString jobName;
        int paint = 0;
        bool bad = false;
        std::optional<SimError> failWith;
        QDateTime time;
        PRESSURE_SWITCH_T switches;
        ACCELEROMETER_ORIENTATION_T orientation;
        CALIBRATION_STATUS_T calibration = CALIBRATION_STATUS_GOOD;
    };

    // Runs at the end of the calculating phase. The steps depend on each other: the sample must be
    // in the job before it gets its data, and must have its data before a series average can use
    // it.
    void store(const Pending& pending, SimContext& context)
    {
        SimState& s = context.state;
        if (pending.failWith) {
            // A failed measurement leaves no sample, only its error.
            SimError e = *pending.failWith;
            // An error bears the time at which the measurement ended, while a sample bears the
            // time of its trigger.
            e.time = s.clock();
            s.addError(e);
            return;
        }
        SimJob* job = s.jobStore().find(pending.jobName);
        if (!job)
            return; // deleted while it was being measured
        SimSample fresh;
        fresh.time = pending.time;
        fresh.temperature = float(context.settings.value(QLatin1String(kSampleTemperature))) / 10.0f;
        fresh.orientation = pending.orientation;
        fresh.pressure = pending.switches;
        fresh.calibrationStatus = pending.calibration;
        // Appended first because the filling needs the database index the stored sample has. The
        // reference points into the job, so it must not be used after another sample is added.
        SimSample& sample = s.jobStore().appendSample(*job, fresh);
        SimSampleData::fill(sample, pending.paint, elevenAngles(context), quint32(sample.dbIndex));
        // Marked in any mode, but only an SMC series asks for it, through goodSamples.
        if (pending.bad)
            m_badSamples.insert(sample.dbIndex);
        m_latestJob = job->name;
        // The new sample is the last one, so the count is also its number, starting at 1.
        m_latestNumber = job->samples.size();

        switch (averagingOf(*job)) {
        case Averaging::Simple:
            // Below the full count nothing is averaged and the job stays open for the next
            // measurement.
            if (job->samples.size() >= simpleCount(*job))
                finishSeries(*job, allSamples(*job), kJobStateComplete, context);
            break;
        case Averaging::Smc: {
            // Enough good readings are tested before the maximum. With 3 good of at most 5, the
            // run good, bad, good, bad, good meets both limits at the fifth reading and ends as
            // 2002 with the three good ones averaged, not as 2005.
            const QVector<const SimSample*> good = goodSamples(*job);
            if (good.size() >= context.settings.value(QLatin1String(kSmcGood)))
                finishSeries(*job, good, kJobStateComplete, context);
            else if (job->samples.size() >= context.settings.value(QLatin1String(kSmcMax)))
                finishSeries(*job, allSamples(*job), kJobStateSmcAtMaximum, context);
            break;
        }
        case Averaging::None:
            break;
        }
        // Reported once, after the series may have been closed, so that a program which then reads
        // the job sees the sample, the average and the state together.
        noteSamplesChanged(s, job->name);
    }

    // The pointers refer to the job's own samples and hold only until samples are added or
    // removed; use the list at once.
    static QVector<const SimSample*> allSamples(const SimJob& job)
    {
        QVector<const SimSample*> all;
        for (const SimSample& s : job.samples)
            all.append(&s);
        return all;
    }

    // Good means not marked in m_badSamples, so samples added by control words count as good. The
    // pointers live as briefly as those of allSamples.
    QVector<const SimSample*> goodSamples(const SimJob& job) const
    {
        QVector<const SimSample*> good;
        for (const SimSample& s : job.samples) {
            if (!m_badSamples.contains(s.dbIndex))
                good.append(&s);
        }
        return good;
    }

    // Sets the final state even when there is nothing to average: an SMC job forced to finish
    // without samples becomes 2006 and gets no averaged sample.
    static void finishSeries(SimJob& job, const QVector<const SimSample*>& used, int state, SimContext& context)
    {
        if (!used.isEmpty())
            context.state.jobStore().setAveraged(job, SimSampleData::average(used, elevenAngles(context)));
        job.state = state;
    }

    void forceFinish(const QString& jobName, SimContext& context)
    {
        SimState& s = context.state;
        SimJob* job = s.jobStore().find(jobName);
        if (!job)
            throw STATUS_JOB_DOES_NOT_EXIST;
        // Only an SMC series that is still open can be forced; an averaging job or an ended series
        // is refused as a bad argument.
        if (averagingOf(*job) != Averaging::Smc || seriesEnded(*job))
            throw STATUS_BAD_CMD_ARG;
        // A running measurement would still add its sample when it ends, so the series must not be
        // closed under it.
        if (s.operationRunning())
            throw kStatusBusy;
        // Accepted, not yet done: the next reads still show the series running.
        if (context.settings.value(QLatin1String(kSmcForceFinishLate)) != 0)
            return;
        // Bad readings are used only when there is no good one: good, bad gives 2003 with one
        // reading averaged, bad, bad gives 2006 with both.
        const QVector<const SimSample*> good = goodSamples(*job);
        if (good.isEmpty())
            finishSeries(*job, allSamples(*job), kJobStateSmcForcedWithoutGood, context);
        else
            finishSeries(*job, good, kJobStateSmcForced, context);
        noteJobChanged(s, job->name);
    }

    // ---- the sample query

    void answerSample(CmdData& request, CmdData& reply, SimContext& context)
    {
        // The arguments are read one after the other from the request, so these reads must keep
        // the order in which the program writes them.
        const QString jobName = request.nextArgString();
        const int number = request.nextArg_ui8();
        const QStringList imageNames = readNames(request);
        const QStringList reflNames = readNames(request);
        const QVector<int> imageKinds = readKinds(request);
        const QVector<int> spectralKinds = readKinds(request);
        // Each can be up to 65535, so their product can exceed an int; the size check below
        // multiplies in 64 bits. It applies only when a thumbnail is asked for.
        const int width = request.nextArg_ui16();
        const int height = request.nextArg_ui16();
        request.nextArg_si32();
        request.nextArg_si32();

        SimJobStore& store = context.state.jobStore();
        QString owner = jobName;
        int wanted = number;
        // An empty job name with number 0 asks for the latest measurement. An empty name with
        // another number finds no job and is answered as a missing sample, not as a missing job.
        if (jobName.isEmpty() && number == 0) {
            owner = m_latestJob;
            wanted = m_latestNumber;
        }
        const SimJob* job = owner.isEmpty() ? nullptr : store.find(owner);
        if (!job)
            throw jobName.isEmpty() ? STATUS_SAMPLE_DOES_NOT_EXIST : STATUS_JOB_DOES_NOT_EXIST;
        SimSample* sample = store.sample(owner, wanted);
        if (!sample)
            throw STATUS_SAMPLE_DOES_NOT_EXIST;
        const bool eleven = elevenAngles(context);
        // Samples made without a measurement (the job family's) get their data now.
        if (sample->numAngles == 0)
            SimSampleData::fill(*sample, sample->dbIndex, eleven, quint32(sample->dbIndex));

        // Names become angle numbers here, and an angle the model lacks is refused before anything
        // is written to the reply.
        const QVector<int> images = anglesNamed(imageNames, SimSampleData::imageAngles(eleven),
                                                IMAGE_FROM_SERVER_ANGLE_TABLE);
        const QVector<int> curves = anglesNamed(reflNames, SimSampleData::reflectanceAngles(eleven),
                                                ANGLE_FROM_SERVER_TABLE);
        // All kinds are checked before the first append, so a refusal cannot come halfway through
        // the reply, and the append methods need not handle unknown kinds.
        for (int kind : imageKinds) {
            if (kind != IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE && kind != IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL
                && kind != IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE_PARAMETER)
                throw STATUS_BAD_CMD_ARG;
        }
        // Kind 0 is the reflectance curve, 3 the L, a, b values and 4 the L, C, h values, as
        // appendSpectralBlock writes them.
        for (int kind : spectralKinds) {
            if (kind != 0 && kind != 3 && kind != 4)
                throw STATUS_BAD_CMD_ARG;
        }
        // The largest picture a reply can carry is the camera's own.
        if (imageKinds.contains(IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL)
            && (width < 1 || height < 1 || qint64(width) * height > 482 * 348))
            throw STATUS_BAD_CMD_ARG;

        reply.appendString(job->fileId);
        reply.append_si8(sample->fileId);
        SimJobStore::appendSampleInfo(reply, *sample);
        // The announced count must match the two loops below: 2 angles and 3 kinds give 6 blocks,
        // ordered by angle and then by kind.
        reply.append_si32(images.size() * imageKinds.size());
        for (int angle : images) {
            for (int kind : imageKinds) {
                reply.appendString(getStringFromList(angle, IMAGE_FROM_SERVER_ANGLE_TABLE));
                // Combines sample and angle into one number: index 12 and angle 3 give 123. It is
                // the same for every kind at that angle.
                reply.append_si32(sample->dbIndex * 10 + angle);
                reply.append_si32(kind);
                appendImageContent(reply, *sample, angle, kind, width, height);
            }
        }
        reply.append_si32(curves.size());
        for (int angle : curves) {
            reply.appendString(getStringFromList(angle, ANGLE_FROM_SERVER_TABLE));
            reply.append_si32(spectralKinds.size());
            for (int kind : spectralKinds)
                appendSpectralBlock(reply, *sample, angle, kind);
        }
    }

    // A count comes first, then that many strings; zero gives an empty list and so no blocks in
    // the reply.
    static QStringList readNames(CmdData& request)
    {
        const int n = request.nextArgCount(4);
        QStringList names;
        for (int i = 0; i < n; ++i)
            names.append(request.nextArgString());
        return names;
    }

    // Unlike angles, repeated kinds are kept, and each repetition gets its own block.
    static QVector<int> readKinds(CmdData& request)
    {
        const int n = request.nextArgCount(4);
        QVector<int> kinds;
        for (int i = 0; i < n; ++i)
            kinds.append(request.nextArg_si32());
        return kinds;
    }

    // "ALL" gives every angle of the model; a name the model does not
    // measure is refused.
    static QVector<int> anglesNamed(const QStringList& names, const QVector<int>& available,
                                    STRING_LOOKUP_TABLE_T table)
    {
        QVector<int> angles;
        for (const QString& name : names) {
            if (name.compare(kAll, Qt::CaseInsensitive) == 0) {
                // Replaces what was collected so far. Names after it are still checked, but add
                // nothing since their angles are already in the list.
                angles = available;
                continue;
            }
            const int angle = getValueFromList(name, table);
            if (!available.contains(angle))
                throw STATUS_SAMPLE_INVALID_ANGLE;
            // An angle named twice is answered once, at its first place.
            if (!angles.contains(angle))
                angles.append(angle);
        }
        return angles;
    }

    // Writes the part that differs by kind. The last branch stands for texture parameters, because
    // answerSample has already refused other kinds.
    static void appendImageContent(CmdData& reply, const SimSample& sample, int angle, int kind, int width,
                                   int height)
    {
        if (kind == IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE) {
            const TEXTURE_T& t = sample.texture[angle];
            reply.appendString(t.description);
            // Eleven floats in a fixed order without names or a count, so the order is part of the
            // reply's layout.
            for (double v : {t.simpleCoarseness, t.backGroundCoarseness, t.directionalCoarseness, t.sparkleArea,
                             t.sparkleIntensity, t.sparkleGrade, t.sparkleDensity, t.res1, t.res2, t.res3, t.res4})
                reply.append_f32(float(v));
        } else if (kind == IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL) {
            // Pictures have three bytes per pixel. A stored thumbnail or picture is used if it has
            // the size asked for, otherwise one is rendered. The width test is needed beside the
            // byte count, since 56 by 40 and 40 by 56 pixels both take 6720 bytes.
            QByteArray bytes;
            if (sample.thumbnail[angle].size() == width * height * 3 && width == 56)
                bytes = sample.thumbnail[angle];
            else if (sample.image[angle].size() == width * height * 3)
                bytes = sample.image[angle];
            else
                bytes = SimSampleData::renderPicture(sample, angle, width, height);
            reply.append_ui16(static_cast<unsigned short>(width));
            reply.append_ui16(static_cast<unsigned short>(height));
            // The byte count goes before the data; at the largest size allowed, 482 by 348, it is
            // 503208.
            reply.append_si32(bytes.size());
            reply.appendBuffer(bytes);
        } else {
            const QVector<TEXTURE_PARAMETER_T>& parameters = sample.textureParameters[angle];
            reply.append_si32(parameters.size());
            for (const TEXTURE_PARAMETER_T& p : parameters) {
                reply.appendString(p.name);
                reply.appendString(p.version);
                reply.append_f32(p.value);
            }
        }
    }

    static void appendSpectralBlock(CmdData& reply, const SimSample& sample, int angle, int kind)
    {
        // The kind comes first, as the layout after it differs: a curve with its wavelength grid,
        // or three colour values.
        reply.append_si32(kind);
        const LABCH_T& v = sample.labch[angle];
        if (kind == 0) {
            reply.append_f32(400.0f); // first wavelength and step, nm
            reply.append_f32(10.0f);
            reply.append_si32(NUM_WAVELENGTHS);
            // Value w belongs to 400 + 10 * w nm, so the sixth one (w = 5) is at 450 nm.
            for (int w = 0; w < NUM_WAVELENGTHS; ++w)
                reply.append_f32(float(sample.reflectance[angle][w]));
        } else {
            reply.append_si32(SimSampleData::kReportIlluminantObserver);
            reply.append_si32(0);
            reply.append_f32(float(v.l));
            // Both colour kinds start with L; kind 3 goes on with a and b, kind 4 with c and h.
            reply.append_f32(float(kind == 3 ? v.a : v.c));
            reply.append_f32(float(kind == 3 ? v.b : v.h));
        }
    }

    // Measurements still to be marked bad; each accepted trigger takes one off until it is zero.
    int m_badToCome = 0;
    std::optional<SimError> m_failWith; // the error the next measurement ends with
    int m_paintCycle = 0;
    // Database indexes, not sample numbers, because numbers start again in each job.
    QSet<int> m_badSamples;
    // Held by name, so once that job is deleted a query for the latest sample is answered as a
    // missing sample.
    QString m_latestJob;
    int m_latestNumber = 0;
};

} // namespace

SIM_REGISTER_FAMILY(MeasurementFamily)

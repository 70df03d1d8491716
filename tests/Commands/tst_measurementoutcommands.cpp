// The measurement commands against a running service-sim: the measurement
// phases as a 100 ms poll sees them, the new sample's data, averaging jobs,
// SMC series, refusals and warnings.

#include "ColorMathSpaces.h"
#include "CommandShape.h"
#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "Job.h"
#include "JobOutCommands.h"
#include "MeasurementOutCommands.h"
#include "RankedMutex.h"
#include "Sample.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "StringTables.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "SystemOutCommands.h"
#include "SystemStatus.h"
#include "TestSupport.h"

#include <QTest>
#include <QTimer>

#include <cmath>
#include <future>
#include <mutex>
#include <type_traits>

namespace {

// The phases a poller at kPollMs must see several times, as long as a plain
// build writes them; a slower build stretches them (TestTime.h), the poll
// stays: a loaded build's late ticks still fall inside them.
const int kMeasuringMs = TestSupport::bound(700);
// About five polls in a plain build; the phase test needs to catch just one of them.
const int kCalculatingMs = TestSupport::bound(500);
const int kPollMs = 100;

// Builds the job in this process only; addJob() sends it. The averaging rows pass their number of
// readings as the size, the SMC series passes 0 because its limits are set on the service.
Job makeJob(const QString& name, JOB_AVERAGING_MODE_T mode, unsigned size)
{
    Job job;
    job.setName(name);
    job.setDisplayName(name);
    job.setJobSize(size);
    job.setJobAveragingMode(mode);
    return job;
}

// What a poller at kPollMs sees of one operation: the states in the order
// they came (repeats folded), and the percents seen in each.
struct PhaseLog {
    QVector<int> states;
    // Keyed by state, so the progress of one phase can be checked without the values of the next
    // mixed in.
    QHash<int, QVector<int>> percents;
    // Stays false when the time runs out, so callers check it before they trust the states.
    bool ended = false;
};

// Samples the service from a timer while qWaitFor() runs the event loop. The ticks run on the
// calling thread and only during that wait, so the log needs no lock and the references to the
// locals stay valid.
PhaseLog pollUntilIdle(int timeoutMs)
{
    PhaseLog log;
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, [&log, &poll] {
        SystemStatus status;
        // A failed query drops this tick only; the next one asks again.
        if (CmdOut_GetState(status) != STATUS_OK)
            return;
        const int state = status.getSystemState();
        if (log.states.isEmpty() || log.states.last() != state)
            log.states.append(state);
        log.percents[state].append(status.getPercentComplete());
        // Idle counts as the end only after another state was seen. A first tick that still reads
        // STATE_INIT leaves one entry in the list and polling goes on; measuring, calculating,
        // idle makes three and stops it.
        if (state == STATE_INIT && log.states.size() > 1) {
            log.ended = true;
            poll.stop();
        }
    });
    poll.start();
    if (!QTest::qWaitFor([&log] { return log.ended; }, timeoutMs))
        qWarning("no end of the operation within %d ms", timeoutMs);
    return log;
}

// The service's running measurement number, or -1 when the state cannot be read. Tests compare two
// readings of it, since init() does not reset it.
short measureCounter()
{
    SystemStatus status;
    if (CmdOut_GetState(status) != STATUS_OK)
        return -1;
    return status.getMeasureID();
}

// Takes the lock from another thread: true when no thread holds it.
template <typename Lock>
bool freeElsewhere(Lock& lock)
{
    // Trying the lock on the calling thread would not answer the question, as that thread may be
    // the holder. The async policy forces a second thread, where a deferred task would run inside
    // get() on this one. A lock that was obtained is released when the task returns.
    return std::async(std::launch::async, [&lock] {
               std::unique_lock<Lock> taken(lock, std::try_to_lock);
               return taken.owns_lock();
           })
        .get();
}

} // namespace

// One service process serves all tests, so jobs and settings outlive a test unless init() resets
// them; cleanup() does the same for the state held in this process. A typical test adds a job,
// makes it the active one through setActiveJobNameSource(), triggers, and then compares what the
// commands return with what the control channel reports.
class tst_MeasurementOutCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void measurementPhasesAndNewSample_data();
    void measurementPhasesAndNewSample();
    void triggerRefused_data();
    void triggerRefused();
    void triggerReadsTheJobNameOutsideTheCommandLock();
    void angleRefused_data();
    void angleRefused();
    void sampleReplyStatus_data();
    void sampleReplyStatus();
    void sampleQueriesOnTheWire_data();
    void sampleQueriesOnTheWire();
    void sampleNumberOutsideOneByteIsRefused_data();
    void sampleNumberOutsideOneByteIsRefused();
    void simpleAveragingGivesTheAveragedSample_data();
    void simpleAveragingGivesTheAveragedSample();
    void smcSeries_data();
    void smcSeries();
    void textureParametersAreAppended();
    void temperature_data();
    void temperature();
    void unusedResultCommands();
    void factoryResetForgetsTheLatestMeasurement();

private:
    void control(const QString& line) { m_sim.control(line); }
    void measure(const QString& jobName);
    void addJob(const Job& job);
    // "OK <state> <samples> <1 with the averaged sample>" from the service.
    QString jobState(const QString& name) { return m_sim.sendControl(QStringLiteral("job-state ") + name); }
    int sampleCount(const QString& jobName);

    ServiceSimRunner m_sim;
};

void tst_MeasurementOutCommands::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    StringTables::instance()->Init();
    QVERIFY(ServiceLink::startAndConnect(m_sim));
}

void tst_MeasurementOutCommands::init()
{
    // Faults go first, then the states and settings that a row may have changed, and the delete
    // comes last because its STATUS_OK is checked and a leftover fault could turn it into a
    // failure. The SMC limits and the paint are not reset here; the tests that use them set them.
    control(QStringLiteral("clear-faults"));
    control(QStringLiteral("state state INIT"));
    control(QStringLiteral("calibration-status good"));
    control(QStringLiteral("set device.model 2"));
    control(QStringLiteral("measure-bad 0"));
    // Short phases where only the result counts.
    control(QStringLiteral("set measurement.measuring_ms 150"));
    // With the 150 ms above, a reading takes at least 250 ms, so the row with five readings needs
    // 1.25 s or more. The phase test overrides both values.
    control(QStringLiteral("set measurement.calculating_ms 100"));
    // Rows of one test reuse the same job name, and their expected sample numbers and counts start
    // from a new job.
    QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_OK);
}

void tst_MeasurementOutCommands::cleanup()
{
    // The installed source is a lambda that may refer to locals of the test that set it, as in
    // triggerReadsTheJobNameOutsideTheCommandLock(), so it must not outlive that test. This also
    // runs after a failed check.
    setActiveJobNameSource({});
    // The model type is state of the whole process, and the phase test changes it.
    Instrument_Set_Model_Type(MODEL_REFINISH_MAPLE);
}

void tst_MeasurementOutCommands::addJob(const Job& job)
{
    // The tests address jobs by name, so the index handed back is dropped.
    int dbIndex = 0;
    QCOMPARE(CmdOut_AddJob(job, dbIndex), STATUS_OK);
}

// Takes one reading for an existing job and returns when it is stored, so the caller can query it
// at once. The job stays the active one afterwards.
void tst_MeasurementOutCommands::measure(const QString& jobName)
{
    // Waiting for one more than before lets the helper serve any reading of a series: with two
    // samples stored it waits for three.
    const int before = sampleCount(jobName);
    // Captured by value, because the source stays installed after this function has returned.
    setActiveJobNameSource([jobName] { return jobName; });
    QCOMPARE(CmdOut_TriggerMeasurement(), STATUS_OK);
    // The sample is stored as the calculation ends and the state returns to idle.
    QTRY_COMPARE_WITH_TIMEOUT(sampleCount(jobName), before + 1, 10000);
    SystemStatus status;
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    QCOMPARE(status.getSystemState(), STATE_INIT);
}

int tst_MeasurementOutCommands::sampleCount(const QString& jobName)
{
    // "OK 2001 1 0" splits into four words and gives 1. A reply with another number of words gives
    // -1, which no number of stored samples equals.
    const QStringList words = jobState(jobName).split(QLatin1Char(' '));
    return words.size() == 4 ? words.at(2).toInt() : -1;
}

void tst_MeasurementOutCommands::measurementPhasesAndNewSample_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("curveNames");
    QTest::addColumn<QVector<int>>("imageAngles");

    // The first six curves are the same in both rows. The second model adds five under 15° light
    // but lacks the diffuse picture, so the rows differ in both directions.
    QTest::newRow("default model: 6 angles of 45° light, 6 pictures")
        << int(MODEL_REFINISH_KALMET)
        << QStringList{"r45as-15", "r45as15", "r45as25", "r45as45", "r45as75", "r45as110"}
        << QVector<int>{IMAGE_NEG_45, IMAGE_NEG_15, IMAGE_15, IMAGE_45, IMAGE_80, IMAGE_DIFFUSE};
    QTest::newRow("11-angle model: 11 angles, 5 pictures")
        << int(MODEL_REFINISH_ORVEX)
        << QStringList{"r45as-15", "r45as15", "r45as25", "r45as45", "r45as75", "r45as110",
                       "r15as-45", "r15as-15", "r15as15", "r15as45", "r15as80"}
        << QVector<int>{IMAGE_NEG_45, IMAGE_NEG_15, IMAGE_15, IMAGE_45, IMAGE_80};
}

void tst_MeasurementOutCommands::measurementPhasesAndNewSample()
{
    QFETCH(int, model);
    QFETCH(QStringList, curveNames);
    QFETCH(QVector<int>, imageAngles);
    // Replaces the short phases from init(), of which a 100 ms poll might catch a single tick or
    // none.
    control(QStringLiteral("set measurement.measuring_ms %1").arg(kMeasuringMs));
    control(QStringLiteral("set measurement.calculating_ms %1").arg(kCalculatingMs));
    // The model has to be set on both sides: this line tells the service, the next one tells the
    // process under test.
    control(QStringLiteral("set device.model %1").arg(model));
    Instrument_Set_Model_Type(MODEL_TYPES_T(model));

    const QString name = QStringLiteral("Kotflügel vorn");
    addJob(makeJob(name, JOB_AVG_MODE_NONE, 5));
    const short before = measureCounter();

    setActiveJobNameSource([name] { return name; });
    QCOMPARE(CmdOut_TriggerMeasurement(), STATUS_OK);
    const PhaseLog log = pollUntilIdle(TestSupport::bound(10000));
    QVERIFY(log.ended);
    // The comparison is exact, so the service must have left idle by the first tick, 100 ms after
    // polling starts; an early STATE_INIT would appear as a fourth entry.
    QCOMPARE(log.states, (QVector<int>{STATE_MEASURING, STATE_CALCULATING, STATE_INIT}));
    const QVector<int> measuring = log.percents.value(STATE_MEASURING);
    // The plain 700 ms phase spans about seven ticks, so three leave room for late ones.
    QVERIFY2(measuring.size() >= 3, "a 100 ms poll sees the measuring phase several times");
    // Equal neighbours pass here, as the percentage need not grow at each tick; the next check
    // asks for real progress over the phase.
    QVERIFY(std::is_sorted(measuring.begin(), measuring.end()));
    QVERIFY(measuring.last() > measuring.first());
    QVERIFY(measuring.last() < 100);
    QVERIFY(!log.percents.value(STATE_CALCULATING).isEmpty());
    // The cast back to short keeps the difference right when the counter wraps: from 32767 to
    // -32768 the int difference is -65535, which becomes 1.
    QCOMPARE(short(measureCounter() - before), short(1));

    // The latest measurement, and the same sample by the job's name and number.
    Sample latest;
    QCOMPARE(CmdOut_GetRefinishSample(latest, QString(), 0), STATUS_OK);
    Sample byNumber;
    QCOMPARE(CmdOut_GetRefinishSample(byNumber, name, 1), STATUS_OK);
    QCOMPARE(latest.getSampleInfo(), byNumber.getSampleInfo());
    QVERIFY(latest.isColorFilledIn());
    QCOMPARE(latest.getFileID(), 1u);

    // 2001 is also the state of the untouched job in triggerRefused(), so one reading does not end
    // a job without averaging.
    QCOMPARE(jobState(name), QStringLiteral("OK 2001 1 0"));
    // makeJob() sets no file ID; the one that comes back with the sample carries this prefix.
    QVERIFY(latest.getJobFileId().startsWith(QLatin1String("local")));
    QVERIFY(latest.getSampleInfo().dbIndex > 0);

    // Curves named by the service's names, with colour values computed from them.
    QCOMPARE(int(latest.getNumAngleCurves()), curveNames.size());
    for (const QString& curveName : curveNames) {
        const REFL_ANGLE_T angle = REFL_ANGLE_T(getValueFromList(curveName, ANGLE_FROM_SERVER_TABLE));
        double curve[NUM_WAVELENGTHS];
        for (int w = 0; w < NUM_WAVELENGTHS; ++w) {
            curve[w] = latest.getRefl(angle, WAVELENGTH_ID_T(w));
            // The upper limit is 2 and not 1, because effect paints can reflect more than a white
            // standard near the gloss angle.
            QVERIFY2(curve[w] > 0.0 && curve[w] < 2.0, qPrintable(curveName));
            // Smooth: no jump of more than a few percent between 10 nm bands.
            if (w > 0)
                QVERIFY2(qAbs(curve[w] - curve[w - 1]) < 0.25, qPrintable(curveName));
        }
        CIELABCOORD lab{};
        // Colour values are worked out again from the curve just read and compared with those in
        // the sample, which ties the two together. The 0.01 leaves room for rounding.
        QVERIFY(ColorMath_ReflToCIELAB(curve, D65_10, &lab));
        const LABCH_T v = latest.getLabch(angle);
        QVERIFY2(qAbs(v.l - lab.L) < 0.01 && qAbs(v.a - lab.a) < 0.01 && qAbs(v.b - lab.b) < 0.01,
                 qPrintable(curveName));
        // Chroma is the distance from the grey axis: a = 3 and b = 4 give c = 5.
        QVERIFY(qAbs(v.c - std::hypot(lab.a, lab.b)) < 0.01);
    }

    // Thumbnails for the model's cameras, and the full picture of each.
    const int side = int(Instrument_Get_Sample_Thumbnail_Width());
    // Goes through all image angles and not just the expected ones, so that a picture the model
    // should not have is noticed as well. On the 11-angle model the diffuse thumbnail must be
    // null.
    for (int a = 0; a < NUM_OF_IMAGE_ANGLES; ++a) {
        const IMAGE_ANGLE_T angle = IMAGE_ANGLE_T(a);
        QCOMPARE(latest.getSampleThumbnail(angle).isNull(), !imageAngles.contains(a));
        if (!imageAngles.contains(a))
            continue;
        QCOMPARE(latest.getSampleThumbnail(angle).size(), QSize(side, side));
        QByteArray image;
        QCOMPARE(CmdOut_GetAngleFullImage(angle, name, 1, image), STATUS_OK);
        QCOMPARE(image.size(), Sample::kImageBytes);
        // The picture is set on a copy, so the thumbnail checks of later rounds still see the
        // sample as it was read.
        Sample withImage = latest;
        withImage.setImage(image, angle);
        QCOMPARE(withImage.getSampleImage(angle).size(), QSize(Sample::kImageWidth, Sample::kImageHeight));
        TEXTURE_T texture;
        QCOMPARE(CmdOut_GetAngleTexture(angle, name, 1, texture), STATUS_OK);
        QVERIFY(!texture.description.isEmpty());
        QVERIFY(texture.simpleCoarseness > 0.0);
    }
}

void tst_MeasurementOutCommands::triggerRefused_data()
{
    // "setup" is a control line sent before the trigger, empty for none; "sent" tells whether the
    // trigger command may reach the service at all.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("jobName");
    QTest::addColumn<uint>("result");
    QTest::addColumn<bool>("sent");

    QTest::newRow("unknown job") << QString() << QStringLiteral("Nirgendwo") << uint(STATUS_JOB_DOES_NOT_EXIST) << true;
    QTest::newRow("instrument busy") << QStringLiteral("state state BUSY") << QStringLiteral("Haube") << 19u << true;
    QTest::newRow("calibration required") << QStringLiteral("calibration-status required") << QStringLiteral("Haube")
                                          << uint(STATUS_CAL_REQUIRED) << true;
    QTest::newRow("not calibrated") << QStringLiteral("state state NOT_CALIBRATED") << QStringLiteral("Haube")
                                    << uint(STATUS_CAL_REQUIRED) << true;
    // The empty name would start a reference check.
    QTest::newRow("no active job: nothing sent") << QString() << QString() << uint(STATUS_JOB_DOES_NOT_EXIST)
                                                 << false;
}

void tst_MeasurementOutCommands::triggerRefused()
{
    QFETCH(QString, setup);
    QFETCH(QString, jobName);
    QFETCH(uint, result);
    QFETCH(bool, sent);
    addJob(makeJob(QStringLiteral("Haube"), JOB_AVG_MODE_NONE, 5));
    if (!setup.isEmpty())
        control(setup);
    // The two replies are compared as text: only whether the count of received triggers changed
    // matters, not its value.
    const QString countBefore = m_sim.sendControl(QStringLiteral("received 0x41000000"));
    const short counterBefore = measureCounter();

    setActiveJobNameSource([jobName] { return jobName; });
    QCOMPARE(uint(CmdOut_TriggerMeasurement()), result);

    const QString countAfter = m_sim.sendControl(QStringLiteral("received 0x41000000"));
    QCOMPARE(countAfter != countBefore, sent);
    // A refused trigger uses up no measurement number.
    QCOMPARE(measureCounter(), counterBefore);
    // Haube exists in each row, so this also shows that a trigger naming another job, or none,
    // leaves no sample in it.
    QCOMPARE(jobState(QStringLiteral("Haube")), QStringLiteral("OK 2001 0 0"));
}

void tst_MeasurementOutCommands::triggerReadsTheJobNameOutsideTheCommandLock()
{
    const QString name = QStringLiteral("Tür");
    addJob(makeJob(name, JOB_AVG_MODE_NONE, 5));
    // Stands for the data manager's lock, which comes before every command
    // lock: checked builds abort if it is taken inside one.
    RankedMutex dataManagerLock(LOCK_RANK_DATA_MANAGER, "data manager (test)");
    // Starts as false, so the test also fails if the source is never called.
    bool unitLockFree = false;
    setActiveJobNameSource([&] {
        RankedLocker locker(dataManagerLock);
        // Asked inside the callback, at the very moment the trigger fetches the name. After the
        // trigger has returned, the lock would be free in any case and the answer would prove
        // nothing.
        unitLockFree = freeElsewhere(measurementOutCommandsLock());
        return name;
    });
    QCOMPARE(CmdOut_TriggerMeasurement(), STATUS_OK);
    QVERIFY(unitLockFree);
    // Waits for the reading to end, so that the next init() does not delete the job in the middle
    // of a measurement.
    QTRY_COMPARE_WITH_TIMEOUT(sampleCount(name), 1, 10000);
}

void tst_MeasurementOutCommands::angleRefused_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("angle");

    QTest::newRow("angle outside the table") << int(MODEL_REFINISH_KALMET) << 9;
    QTest::newRow("diffuse picture on the 11-angle model") << int(MODEL_REFINISH_ORVEX) << int(IMAGE_DIFFUSE);
}

void tst_MeasurementOutCommands::angleRefused()
{
    QFETCH(int, model);
    QFETCH(int, angle);
    // Only the service is told the model. Instrument_Set_Model_Type() is not called, so the
    // refusal of the diffuse picture does not rest on this process knowing the model.
    control(QStringLiteral("set device.model %1").arg(model));
    const QString name = QStringLiteral("Dach");
    addJob(makeJob(name, JOB_AVG_MODE_NONE, 5));
    measure(name);

    // Marked contents in the output arguments must survive the refusals. For the parameter list
    // its size of 1 is the mark: clearing or appending would change it.
    QByteArray image("kept");
    TEXTURE_T texture;
    texture.description = QStringLiteral("kept");
    QVector<TEXTURE_PARAMETER_T> parameters(1);
    // Validated: the service's STATUS_SAMPLE_INVALID_ANGLE arrives as 2.
    QCOMPARE(CmdOut_GetAngleFullImage(IMAGE_ANGLE_T(angle), name, 1, image), STATUS_BAD_CMD_ARG);
    QCOMPARE(CmdOut_GetAngleTexture(IMAGE_ANGLE_T(angle), name, 1, texture), STATUS_BAD_CMD_ARG);
    QCOMPARE(CmdOut_GetAngleTextureParameters(IMAGE_ANGLE_T(angle), name, 1, parameters), STATUS_BAD_CMD_ARG);
    QCOMPARE(image, QByteArray("kept"));
    QCOMPARE(texture.description, QStringLiteral("kept"));
    QCOMPARE(parameters.size(), 1);
}

void tst_MeasurementOutCommands::sampleReplyStatus_data()
{
    QTest::addColumn<uint>("status");
    QTest::addColumn<uint>("result");
    QTest::addColumn<bool>("sampleRead");

    // Both ends belong to the warnings; the rows for 1999 and 2007 sit just outside and must read
    // nothing.
    for (uint warning = 2000; warning <= 2006; ++warning)
        QTest::addRow("warning %u: read all the same", warning) << warning << warning << true;
    QTest::newRow("status 5: nothing read") << 5u << 5u << false;
    QTest::newRow("status 1999: nothing read") << 1999u << 1999u << false;
    QTest::newRow("status 2007: nothing read") << 2007u << 2007u << false;
}

void tst_MeasurementOutCommands::sampleReplyStatus()
{
    QFETCH(uint, status);
    QFETCH(uint, result);
    QFETCH(bool, sampleRead);
    const QString name = QStringLiteral("Schweller");
    addJob(makeJob(name, JOB_AVG_MODE_NONE, 5));
    measure(name);

    // With payload=keep the reply still carries the full sample, so the status alone decides
    // whether it is read. The fault lasts for one reply and is armed again for the second query
    // below.
    control(QStringLiteral("fault status value=%1 payload=keep code=0x41000100 next=1").arg(status));
    Sample sample;
    QCOMPARE(uint(CmdOut_GetRefinishSample(sample, name, 1)), result);
    QCOMPARE(sample.isSampleValid(), sampleRead);
    QCOMPARE(sample.isColorFilledIn(), sampleRead);
    if (sampleRead) {
        // Six curves belong to the model that init() selects.
        QCOMPARE(sample.getNumAngleCurves(), 6u);
        QVERIFY(sample.getRefl(REFL_D45_45, WAVELENGTH_550) > 0.0);
        QVERIFY(!sample.getSampleThumbnail(IMAGE_45).isNull());
    }

    // The one-angle queries are validated: a warning is a failure there.
    control(QStringLiteral("fault status value=%1 payload=keep code=0x41000100 next=1").arg(status));
    QByteArray image;
    // Each status of the table ends as this one result here, and the image stays empty although
    // its data arrived.
    QCOMPARE(CmdOut_GetAngleFullImage(IMAGE_45, name, 1, image), STATUS_BAD_CMD_ARG);
    QVERIFY(image.isEmpty());
}

void tst_MeasurementOutCommands::sampleQueriesOnTheWire_data()
{
    // "query" selects the command in the test's switch, and "hex" is the whole payload it must
    // send. The literals are split at the fields of the layout below and joined by the compiler.
    QTest::addColumn<int>("query");
    QTest::addColumn<QString>("hex");

    // name "J" | number | image angles | curve angles | image kinds | spectral kinds | w h | 5 1
    const QString tail = QStringLiteral("0500000001000000");
    QTest::newRow("whole sample 3") << 0
                                    << QStringLiteral("010000004a" "03" "0100000003000000414c4c"
                                                      "0100000003000000414c4c" "0100000002000000"
                                                      "03000000000000000300000004000000" "38004e00")
            + tail;
    QTest::newRow("full image -45°, averaged sample")
        << 1
        << QStringLiteral("010000004a" "ff" "01000000080000007231356173" "2d3435" "00000000"
                          "0100000002000000" "00000000" "ec002401")
            + tail;
    QTest::newRow("texture, diffuse, latest")
        << 2 << QStringLiteral("010000004a" "00" "010000000400000072313564" "00000000" "0100000001000000" "00000000"
                               "e2015c01")
            + tail;
    QTest::newRow("texture parameters 80°, sample 7")
        << 3
        << QStringLiteral("010000004a" "07" "01000000070000007231356173" "3830" "00000000" "0100000004000000"
                          "00000000" "e2015c01")
            + tail;
}

void tst_MeasurementOutCommands::sampleQueriesOnTheWire()
{
    QFETCH(int, query);
    QFETCH(QString, hex);
    // init() has deleted all jobs, so each query is refused; only the bytes sent matter. The
    // whole-sample query passes the service's status on, while the three validated ones turn the
    // same refusal into STATUS_BAD_CMD_ARG.
    const QString job = QStringLiteral("J");
    Sample sample;
    QByteArray image;
    TEXTURE_T texture;
    QVector<TEXTURE_PARAMETER_T> parameters;
    switch (query) {
    case 0:
        QCOMPARE(CmdOut_GetRefinishSample(sample, job, 3), STATUS_JOB_DOES_NOT_EXIST);
        break;
    case 1:
        QCOMPARE(CmdOut_GetAngleFullImage(IMAGE_NEG_45, job, 255, image), STATUS_BAD_CMD_ARG);
        break;
    case 2:
        QCOMPARE(CmdOut_GetAngleTexture(IMAGE_DIFFUSE, job, 0, texture), STATUS_BAD_CMD_ARG);
        break;
    default:
        QCOMPARE(CmdOut_GetAngleTextureParameters(IMAGE_80, job, 7, parameters), STATUS_BAD_CMD_ARG);
        break;
    }
    // All four commands use this one code and differ only in the payload, so the last payload
    // received under it is that of the query just made.
    QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x41000100")), QStringLiteral("OK ") + hex);
}

void tst_MeasurementOutCommands::sampleNumberOutsideOneByteIsRefused_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("256 would name the latest measurement") << 256;
    QTest::newRow("257 would name sample 1") << 257;
    // The low byte of -1 is 255, which would ask for the averaged sample.
    QTest::newRow("negative") << -1;
}

void tst_MeasurementOutCommands::sampleNumberOutsideOneByteIsRefused()
{
    QFETCH(int, number);
    // The unchanged count below proves that the refusal happens before anything is sent. The
    // status agrees: for a job that does not exist, the service would have answered the
    // whole-sample query with STATUS_JOB_DOES_NOT_EXIST.
    const QString before = m_sim.sendControl(QStringLiteral("received 0x41000100"));
    Sample sample;
    QByteArray image;
    TEXTURE_T texture;
    QVector<TEXTURE_PARAMETER_T> parameters;
    QCOMPARE(CmdOut_GetRefinishSample(sample, QStringLiteral("X"), number), STATUS_BAD_CMD_ARG);
    QCOMPARE(CmdOut_GetAngleFullImage(IMAGE_15, QStringLiteral("X"), number, image), STATUS_BAD_CMD_ARG);
    QCOMPARE(CmdOut_GetAngleTexture(IMAGE_15, QStringLiteral("X"), number, texture), STATUS_BAD_CMD_ARG);
    QCOMPARE(CmdOut_GetAngleTextureParameters(IMAGE_15, QStringLiteral("X"), number, parameters),
             STATUS_BAD_CMD_ARG);
    QCOMPARE(m_sim.sendControl(QStringLiteral("received 0x41000100")), before);
    QVERIFY(!sample.isSampleValid());
}

void tst_MeasurementOutCommands::simpleAveragingGivesTheAveragedSample_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("count");
    QTest::newRow("simple 3") << int(JOB_AVG_MODE_SIMPLE_3) << 3;
    QTest::newRow("simple 5") << int(JOB_AVG_MODE_SIMPLE_5) << 5;
}

void tst_MeasurementOutCommands::simpleAveragingGivesTheAveragedSample()
{
    QFETCH(int, mode);
    QFETCH(int, count);
    const QString name = QStringLiteral("Mittelwert");
    addJob(makeJob(name, JOB_AVERAGING_MODE_T(mode), unsigned(count)));

    double sum = 0.0;
    for (int i = 1; i <= count; ++i) {
        Sample averaged;
        // Asked before each reading: with simple 3 the averaged sample must be missing with 0, 1
        // and 2 samples stored, and it exists only after the third.
        QCOMPARE(CmdOut_GetRefinishSample(averaged, name, 255), STATUS_SAMPLE_DOES_NOT_EXIST);
        measure(name);
        Sample one;
        QCOMPARE(CmdOut_GetRefinishSample(one, name, i), STATUS_OK);
        // One angle at one wavelength stands for the whole curve; the sum divided by the count is
        // the plain mean expected below.
        sum += one.getRefl(REFL_D45_15, WAVELENGTH_600);
    }

    Sample averaged;
    QCOMPARE(CmdOut_GetRefinishSample(averaged, name, 255), STATUS_OK);
    QCOMPARE(averaged.getFileID(), 0xFFFFFFFFu); // the file number -1, widened with its sign
    // Curves travel as float32.
    QVERIFY(qAbs(averaged.getRefl(REFL_D45_15, WAVELENGTH_600) - sum / count) < 1e-5);
    // "OK 2002 3 1" for simple 3: the averaged sample is flagged separately and not counted among
    // the readings.
    QCOMPARE(jobState(name), QStringLiteral("OK 2002 %1 1").arg(count));

    // The series is complete.
    setActiveJobNameSource([name] { return name; });
    QCOMPARE(CmdOut_TriggerMeasurement(), STATUS_TOO_MANY_SAMPLES);
}

void tst_MeasurementOutCommands::smcSeries_data()
{
    // "badFirst" is how many readings the service spoils from the start of the series,
    // "measurements" how many are taken in total, and "averaged" whether sample 255 exists at the
    // end.
    QTest::addColumn<int>("badFirst");
    QTest::addColumn<int>("measurements");
    QTest::addColumn<bool>("forceFinish");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("averaged");

    // Good 3 out of at most 5.
    QTest::newRow("three good in a row") << 0 << 3 << false << 2002 << true;
    QTest::newRow("one bad, then three good") << 1 << 4 << false << 2002 << true;
    // Three bad readings and two good ones reach the limit of five with one good reading too few,
    // which gives a state of its own.
    QTest::newRow("maximum without enough good, all averaged") << 3 << 5 << false << 2005 << true;
    QTest::newRow("forced after two good") << 0 << 2 << true << 2003 << true;
    QTest::newRow("forced without a good one, all averaged") << 1 << 1 << true << 2006 << true;
    // Ends in the same state as the row before but has nothing to average, so no averaged sample
    // exists.
    QTest::newRow("forced before any reading") << 0 << 0 << true << 2006 << false;
}

void tst_MeasurementOutCommands::smcSeries()
{
    QFETCH(int, badFirst);
    QFETCH(int, measurements);
    QFETCH(bool, forceFinish);
    QFETCH(int, state);
    QFETCH(bool, averaged);
    // init() does not set these limits, and the expected states in the table hold only for 3 and
    // 5.
    control(QStringLiteral("set measurement.smc_good 3"));
    control(QStringLiteral("set measurement.smc_max 5"));
    control(QStringLiteral("measure-bad %1").arg(badFirst));
    const QString name = QStringLiteral("SMC Serie");
    addJob(makeJob(name, JOB_AVG_MODE_SMC, 0));

    for (int i = 0; i < measurements; ++i)
        measure(name);
    // For the row that reaches the maximum this is "OK 2005 5 1".
    const QString ended = QStringLiteral("OK %1 %2 %3").arg(state).arg(measurements).arg(int(averaged));
    if (forceFinish) {
        // Before it is forced the series must still be open. After two good readings it goes from
        // "OK 2001 2 0" to "OK 2003 2 1"; the unforced rows end by themselves with their last
        // reading.
        QCOMPARE(jobState(name), QStringLiteral("OK 2001 %1 0").arg(measurements));
        QCOMPARE(CmdOut_ForceFinishSMC(name), STATUS_OK);
    }
    QCOMPARE(jobState(name), ended);
    // An ended series is neither measured further nor finished again.
    QCOMPARE(CmdOut_ForceFinishSMC(name), STATUS_BAD_CMD_ARG);
    setActiveJobNameSource([name] { return name; });
    QCOMPARE(CmdOut_TriggerMeasurement(), STATUS_TOO_MANY_SAMPLES);

    Sample sample;
    QCOMPARE(CmdOut_GetRefinishSample(sample, name, 255), averaged ? STATUS_OK : STATUS_SAMPLE_DOES_NOT_EXIST);
}

void tst_MeasurementOutCommands::textureParametersAreAppended()
{
    const QString name = QStringLiteral("Blende");
    control(QStringLiteral("set measurement.paint 2")); // a metallic
    addJob(makeJob(name, JOB_AVG_MODE_NONE, 5));
    measure(name);
    // init() does not reset the paint, so it is put back here. The queries below read the stored
    // sample and are not affected.
    control(QStringLiteral("set measurement.paint -1"));

    QVector<TEXTURE_PARAMETER_T> parameters;
    QCOMPARE(CmdOut_GetAngleTextureParameters(IMAGE_15, name, 1, parameters), STATUS_OK);
    // The second call must double this number, and the entry at this index is then the first one
    // of the second reply, equal to the first of all.
    const int once = parameters.size();
    QVERIFY(once > 0);
    QVERIFY(!parameters.first().name.isEmpty());
    QVERIFY(!parameters.first().version.isEmpty());
    QCOMPARE(CmdOut_GetAngleTextureParameters(IMAGE_15, name, 1, parameters), STATUS_OK);
    QCOMPARE(parameters.size(), 2 * once);
    QCOMPARE(parameters.at(once).name, parameters.first().name);
    QCOMPARE(parameters.at(once).value, parameters.first().value);

    // Sparkle near the gloss angle, little of it far from it.
    TEXTURE_T nearGloss;
    TEXTURE_T farFromGloss;
    QCOMPARE(CmdOut_GetAngleTexture(IMAGE_15, name, 1, nearGloss), STATUS_OK);
    QCOMPARE(CmdOut_GetAngleTexture(IMAGE_80, name, 1, farFromGloss), STATUS_OK);
    QVERIFY(nearGloss.sparkleIntensity > farFromGloss.sparkleIntensity);
}

void tst_MeasurementOutCommands::temperature_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<uint>("result");
    QTest::addColumn<float>("value");

    QTest::newRow("sample temperature (3)") << 3 << uint(STATUS_OK) << 23.1f;
    QTest::newRow("instrument temperature (0)") << 0 << uint(STATUS_OK) << 31.8f;
    QTest::newRow("unknown selector: kept") << 9 << uint(STATUS_BAD_CMD_ARG) << -99.0f;
}

void tst_MeasurementOutCommands::temperature()
{
    QFETCH(int, selector);
    QFETCH(uint, result);
    QFETCH(float, value);
    // The row with the unknown selector expects this same value back, which shows that a refused
    // query leaves the variable alone.
    float temperature = -99.0f;
    QCOMPARE(uint(CmdOut_GetTemperature(temperature, static_cast<unsigned short>(selector))), result);
    // QCOMPARE allows floats a small relative difference, so the reading need not match to the
    // last bit.
    QCOMPARE(temperature, value);
}

void tst_MeasurementOutCommands::unusedResultCommands()
{
    QCOMPARE(CmdOut_GetSpectralResult(), STATUS_OK);
    QCOMPARE(CmdOut_GetImageResult(), STATUS_OK);
    // Status 7 reaches the caller as STATUS_BAD_CMD_ARG, so this command validates its reply like
    // the one-angle queries do.
    control(QStringLiteral("fault status value=7 code=0x40008001 next=1"));
    QCOMPARE(CmdOut_GetImageResult(), STATUS_BAD_CMD_ARG);
}

void tst_MeasurementOutCommands::factoryResetForgetsTheLatestMeasurement()
{
    const QString name = QStringLiteral("Spiegel");
    addJob(makeJob(name, JOB_AVG_MODE_NONE, 5));
    measure(name);
    Sample latest;
    // Proves that a latest measurement exists, so its absence afterwards is the work of the reset.
    QCOMPARE(CmdOut_GetRefinishSample(latest, QString(), 0), STATUS_OK);

    QCOMPARE(CmdOut_PowerOffReset(POWER_FACTORY), STATUS_OK);
    // Checked on the control channel and then through the command, which shows that the service
    // itself has dropped the measurement.
    QCOMPARE(m_sim.sendControl(QStringLiteral("latest-sample")), QStringLiteral("ERR no measurement yet"));
    Sample none;
    QCOMPARE(CmdOut_GetRefinishSample(none, QString(), 0), STATUS_SAMPLE_DOES_NOT_EXIST);
}

VELMARIN_TEST_GUILESS_MAIN(tst_MeasurementOutCommands)
#include "tst_measurementoutcommands.moc"

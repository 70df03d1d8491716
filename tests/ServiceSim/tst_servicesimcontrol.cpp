// The control lines of service-sim that the screens' tests lean on, seen
// through the program's own commands: service-side parameter changes,
// parameter writes refused, the
// payload history, downloaded jobs with their options (a name given as
// bytes among them) and their samples' indexes, a measurement that fails
// with an error, SMC ends, texture parameter names and the factory reset.

#include "CalibrationOutCommands.h"
#include "CmdData.h"
#include "Commands.h"
#include "Instrument.h"
#include "Job.h"
#include "JobOutCommands.h"
#include "MeasurementOutCommands.h"
#include "ParametersOutCommands.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "StringTables.h"
#include "SystemOutCommands.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "SystemOutWifiCommands.h"
#include "SystemStatus.h"
#include "TestSupport.h"

#include <QTest>

namespace {

// This code is the key into the simulator's payload history. The same value stands as text in the
// "last" control line of historyKeepsEveryPayloadUntilCleared(), so the two have to change
// together.
const long kSetParameter = 0x400a0e10;
// The state query carries no payload, which makes it the code by which the history test shows that
// empty payloads are recorded too.
const long kGetState = 0x10000000;

// The level is used directly as an index without a range check, so it must be below
// NUM_TAG_STATES. initTestCase() hands this function to Job as its source of level names.
QString levelName(TAG_STATES_T level)
{
    // The array takes its size from the enum: a name too many does not compile, while a level
    // added to the enum without a name here leaves a null entry, which becomes an empty string.
    static const char* const names[NUM_TAG_STATES] = {"Make", "Model", "Colour Group"};
    return QString::fromLatin1(names[level]);
}

// Builds the payload expected for an integer parameter: the number as 16 bits, then the value as
// signed 32 bits. It goes through CmdData so that the byte order is the one the program itself
// uses. Parameters holding text, lists or floats need a different payload.
QByteArray parameterWrite(int number, int value)
{
    CmdData c;
    c.append_ui16(static_cast<unsigned short>(number));
    c.append_si32(value);
    return c.getBuffer();
}

} // namespace

// All the tests share one running service, so whatever a test changes there outlives it. init()
// brings back the common ground before each test function and each data row; settings it does not
// touch have to be set by the tests that need them.
class tst_ServiceSimControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parameterSetActsAsAServiceSideChange_data();
    void parameterSetActsAsAServiceSideChange();
    void parameterSetRefusesBadValues_data();
    void parameterSetRefusesBadValues();
    void parameterWritesRefusedOnRequest();
    void historyKeepsEveryPayloadUntilCleared();
    void jobAddOptions_data();
    void jobAddOptions();
    void jobAddTakesTheNameAsBytes_data();
    void jobAddTakesTheNameAsBytes();
    void measurementEndsWithTheErrorAsked();
    void smcEnds_data();
    void smcEnds();
    void jobMadeOnTheInstrumentIsAveragedByTheServiceDefaults_data();
    void jobMadeOnTheInstrumentIsAveragedByTheServiceDefaults();
    void textureParametersCarryTheNamesThePagesShow();
    void factoryResetRestoresEveryFamily();

private:
    // Hands back no reply. Tests that look at the answer, or expect a refusal, call
    // m_sim.sendControl() instead.
    void control(const QString& line) { m_sim.control(line); }
    // Triggers a measurement of the job and waits until the service is idle again.
    void measure(const QString& jobName);
    // "OK <state> <samples> <1 with the averaged sample>" from the service.
    QString jobState(const QString& name) { return m_sim.sendControl(QStringLiteral("job-state ") + name); }

    ServiceSimRunner m_sim;
};

// If a check in here fails, Qt Test runs none of the test functions, so they may all take a
// connected service for granted.
void tst_ServiceSimControl::initTestCase()
{
    // Comes before the service is started, so that warnings raised while connecting are covered as
    // well.
    TestSupport::failOnUnexpectedWarnings();
    StringTables::instance()->Init();
    Job::setTagLevelNameSource(levelName);
    QVERIFY(ServiceLink::startAndConnect(m_sim));
}

// Qt Test calls this before every data row too, not just once per test function, so each row
// starts from the same service state.
void tst_ServiceSimControl::init()
{
    control(QStringLiteral("clear-faults"));
    control(QStringLiteral("clear-errors"));
    control(QStringLiteral("state state INIT"));
    control(QStringLiteral("calibration-status good"));
    control(QStringLiteral("measure-bad 0"));
    // The two phases add up to about 150 ms, which keeps the tests with several measurements short
    // and far below the 10 second limit in measure().
    control(QStringLiteral("set measurement.measuring_ms 100"));
    control(QStringLiteral("set measurement.calculating_ms 50"));
    // Jobs of earlier rows must be gone by now: the tests use IDs such as web_1 and web_2 more
    // than once, and jobAddTakesTheNameAsBytes() expects exactly two jobs in the list.
    QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_OK);
    // Tests count on these defaults without setting them, for example
    // parameterSetRefusesBadValues(), which expects parameter 9 to read 60.
    QCOMPARE(CmdOut_SetParametersToDefaults(), STATUS_OK);
    SystemStatus drain; // delivers the bits the defaults raised
    QCOMPARE(CmdOut_GetState(drain), STATUS_OK);
}

// measure() leaves its job name source installed, so it is taken away here and the next test does
// not measure into the job of the last one.
void tst_ServiceSimControl::cleanup()
{
    setActiveJobNameSource({});
}

// The trigger command takes no job name; the name comes from the source installed here, which
// stays in place after the return until cleanup(). A failed check leaves only this helper, not the
// calling test, so the caller's later comparisons may then fail as a consequence.
void tst_ServiceSimControl::measure(const QString& jobName)
{
    // The name is captured by value because the source outlives this call, while the parameter is
    // only a reference.
    setActiveJobNameSource([jobName] { return jobName; });
    QCOMPARE(CmdOut_TriggerMeasurement(), STATUS_OK);
    // Measuring is followed by calculating without an idle state between.
    const auto idle = [] {
        // Each poll asks with a fresh object, and a query that fails counts as not idle, so a lost
        // answer leads to another try and not to an early end.
        SystemStatus status;
        return CmdOut_GetState(status) == STATUS_OK && status.getSystemState() == STATE_INIT;
    };
    // This works because the service has left STATE_INIT by the time the trigger is answered; if
    // it had not, the first poll would end the wait before the measurement.
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
}

// The column "bit" holds the position of the settings bit the change raises, with -1 for
// parameters that raise none.
void tst_ServiceSimControl::parameterSetActsAsAServiceSideChange_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("bit");

    QTest::newRow("integer, dimmer time") << int(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME) << QStringLiteral("120")
                                          << QStringLiteral("120") << 16;
    QTest::newRow("32-bit text with blanks and umlauts") << int(PARAMETER_DEFAULT_JOB_NAME)
                                                         << QStringLiteral("Auftrag Süd") << QStringLiteral("Auftrag Süd")
                                                         << 14;
    // The bar separates the entries on the control line and again in the service's reply, so
    // "15as|45as" stands for a list of two channels.
    QTest::newRow("string list split at bars") << int(PARAMETER_DISPLAYED_CHANNELS) << QStringLiteral("15as|45as")
                                               << QStringLiteral("15as|45as") << -1;
    QTest::newRow("read-only address") << int(PARAMETER_WEBSERVER_ADDRESS) << QStringLiteral("https://other.example")
                                       << QStringLiteral("https://other.example") << -1;
    QTest::newRow("float, temperature limit") << int(PARAMETER_SAMPLE_TEMP_LIMIT_LOW) << QStringLiteral("12.5")
                                              << QStringLiteral("12.5") << -1;
}

// Looks at one change from three sides: the settings ID and bits in the system status, the text
// the service has stored, and the value the program decodes.
void tst_ServiceSimControl::parameterSetActsAsAServiceSideChange()
{
    QFETCH(int, number);
    QFETCH(QString, line);
    QFETCH(QString, stored);
    QFETCH(int, bit);

    SystemStatus before;
    // The ID is read first because the test checks a step and not a fixed number. The query also
    // collects bits that are still pending, which would otherwise show up in the exact comparison
    // further down.
    QCOMPARE(CmdOut_GetState(before), STATUS_OK);
    control(QStringLiteral("parameter-set %1 %2").arg(number).arg(line));

    SystemStatus after;
    QCOMPARE(CmdOut_GetState(after), STATUS_OK);
    // The ID counts in one byte and wraps: after 254 comes 255, and after 255 comes (255 + 1) &
    // 0xFF = 0. One parameter-set line moves it by exactly one step.
    QCOMPARE(after.getSettingsID(), short((before.getSettingsID() + 1) & 0xFF));
    // The whole mask is compared, so no other bit may be set. Bit 14 gives 1u << 14 = 16384, and
    // -1 gives 0; the condition also keeps the shift from running with a negative count.
    QCOMPARE(after.getSettingsBits(), bit >= 0 ? 1u << bit : 0u);
    QCOMPARE(m_sim.sendControl(QStringLiteral("parameter %1").arg(number)), QStringLiteral("OK ") + stored);

    // The program reads the new value in its own form.
    PARAMETER_CONTENT_TYPES value;
    QCOMPARE(CmdOut_GetParameter(PARAMETER_TYPE_T(number), value), STATUS_OK);
    // The parameter decides which member of the value gets filled. Whatever is not named here is
    // compared as a string, so a new row with another integer, float or list parameter needs its
    // own branch.
    if (number == PARAMETER_DISPLAYED_CHANNELS)
        QCOMPARE(value.paramterStringList.join(QLatin1Char('|')), stored);
    else if (number == PARAMETER_SAMPLE_TEMP_LIMIT_LOW)
        QCOMPARE(value.parameterFloat, 12.5f);
    else if (number == PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME)
        QCOMPARE(value.parameterInt, 120);
    else
        QCOMPARE(value.parameterString, stored);
}

void tst_ServiceSimControl::parameterSetRefusesBadValues_data()
{
    QTest::addColumn<QString>("line");
    // The number 22 has to stay one without a parameter behind it.
    // parameterWritesRefusedOnRequest() uses it in the same way, so if it is ever assigned, both
    // tests need another number.
    QTest::newRow("unnamed number") << QStringLiteral("parameter-set 22 1");
    QTest::newRow("text for an integer") << QStringLiteral("parameter-set 9 soon");
    QTest::newRow("two words for an integer") << QStringLiteral("parameter-set 9 1 2");
    // 0x100000000 is 4294967296, one more than the largest value that fits into 32 unsigned bits,
    // so cutting it down would quietly store 0.
    QTest::newRow("integer beyond 32 bits") << QStringLiteral("parameter-set 9 0x100000000");
    QTest::newRow("no number") << QStringLiteral("parameter-set");
}

// The refusal alone is not enough: parameter 9 must still hold the 60 it got from the defaults in
// init(), which shows that a bad line is not stored in part.
void tst_ServiceSimControl::parameterSetRefusesBadValues()
{
    QFETCH(QString, line);
    QVERIFY(m_sim.sendControl(line).startsWith(QLatin1String("ERR")));
    QCOMPARE(m_sim.sendControl(QStringLiteral("parameter 9")), QStringLiteral("OK 60"));
}

void tst_ServiceSimControl::parameterWritesRefusedOnRequest()
{
    // The parameter gets a text first, so that an empty write that slipped through would be
    // visible as the loss of "Door".
    control(QStringLiteral("parameter-set %1 Door").arg(PARAMETER_ONLINE_MODE_JOB));
    QCOMPARE(m_sim.sendControl(QStringLiteral("parameter-refuse %1").arg(PARAMETER_ONLINE_MODE_JOB)),
             QStringLiteral("OK"));
    PARAMETER_CONTENT_TYPES empty;
    // Refused, and nothing stored; other parameters are written as before.
    QVERIFY(CmdOut_SetParameter(PARAMETER_ONLINE_MODE_JOB, empty) != STATUS_OK);
    QCOMPARE(m_sim.sendControl(QStringLiteral("parameter %1").arg(PARAMETER_ONLINE_MODE_JOB)), QStringLiteral("OK Door"));
    PARAMETER_CONTENT_TYPES value;
    value.parameterInt = 90;
    QCOMPARE(CmdOut_SetParameter(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, value), STATUS_OK);
    // Asking to refuse an unknown number is an error in itself and does not pass as a refusal that
    // never takes effect.
    QVERIFY(m_sim.sendControl(QStringLiteral("parameter-refuse 22")).startsWith(QLatin1String("ERR")));

    QCOMPARE(m_sim.sendControl(QStringLiteral("parameter-refuse none")), QStringLiteral("OK"));
    // The very write that was refused above goes through now, so the refusal came from the request
    // and not from the empty value.
    QCOMPARE(CmdOut_SetParameter(PARAMETER_ONLINE_MODE_JOB, empty), STATUS_OK);
    // For an empty text the reply is a bare "OK" without the blank that otherwise comes before the
    // value.
    QCOMPARE(m_sim.sendControl(QStringLiteral("parameter %1").arg(PARAMETER_ONLINE_MODE_JOB)), QStringLiteral("OK"));
}

void tst_ServiceSimControl::historyKeepsEveryPayloadUntilCleared()
{
    // init() has already sent commands of its own, so the history has to be emptied before exact
    // lists can be compared.
    m_sim.clearHistory();
    QVERIFY(m_sim.history(kSetParameter).isEmpty());

    PARAMETER_CONTENT_TYPES value;
    value.parameterInt = 90;
    QCOMPARE(CmdOut_SetParameter(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, value), STATUS_OK);
    value.parameterInt = 1;
    QCOMPARE(CmdOut_SetParameter(PARAMETER_AUTO_MEASURE, value), STATUS_OK);
    // Comparing whole lists checks the number of writes and their order as well: first the dimmer
    // time with 90, then auto measure with 1.
    QCOMPARE(m_sim.history(kSetParameter),
             (QList<QByteArray>{parameterWrite(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, 90),
                                parameterWrite(PARAMETER_AUTO_MEASURE, 1)}));

    // Empty payloads are kept as such.
    SystemStatus status;
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    const QList<QByteArray> states = m_sim.history(kGetState);
    // Comes before last(), which must not be called on an empty list. The number of state queries
    // is left open; only the newest one, sent just above, matters.
    QVERIFY(!states.isEmpty());
    QVERIFY(states.last().isEmpty());

    // Clearing empties every code; counts and the last payload stay.
    m_sim.clearHistory();
    QVERIFY(m_sim.history(kSetParameter).isEmpty());
    QVERIFY(m_sim.history(kGetState).isEmpty());
    // The last payload is kept apart from the history, so it still answers after clearing, as hex
    // digits of the second write.
    QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x400a0e10")),
             QStringLiteral("OK ") + QString::fromLatin1(parameterWrite(PARAMETER_AUTO_MEASURE, 1).toHex()));
}

// The first word after job-add is the ID, and the name runs on from there to the first known key.
// Where no option is given, the rows expect size 5, no averaging, state 2001 and no samples.
void tst_ServiceSimControl::jobAddOptions_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("colour");

    QTest::newRow("positional form, name with blanks")
        << QStringLiteral("job-add web_1 Tür hinten links") << QStringLiteral("Tür hinten links") << 5
        << int(JOB_AVG_MODE_NONE) << 2001 << 0 << QString() << QString() << QString();
    // Only known keys end the name. "a=" is none of them, so the whole of "Lack a=b" is the name.
    QTest::newRow("a word with an unknown key stays in the name")
        << QStringLiteral("job-add web_2 Lack a=b") << QStringLiteral("Lack a=b") << 5 << int(JOB_AVG_MODE_NONE)
        << 2001 << 0 << QString() << QString() << QString();
    // An option's value may hold blanks and ends at the next known key, so tag1 takes two words
    // before tag3 begins. The size picks the averaging mode: "average" with size 3 is read back as
    // JOB_AVG_MODE_SIMPLE_3.
    QTest::newRow("averaging 3 with samples and tags")
        << QStringLiteral("job-add web_3 Haube vorn size=3 mode=average samples=2 tag1=Alba Motors tag3=Rot")
        << QStringLiteral("Haube vorn") << 3 << int(JOB_AVG_MODE_SIMPLE_3) << 2001 << 2 << QString()
        << QStringLiteral("Alba Motors") << QStringLiteral("Rot");
    // The options come in another order than in the row above. The notes stand last and take the
    // rest of the line.
    QTest::newRow("SMC, ended, notes with blanks and umlauts")
        << QStringLiteral("job-add web_4 Serie mode=SMC size=0 state=2003 notes=Kratzer am Übergang")
        << QStringLiteral("Serie") << 0 << int(JOB_AVG_MODE_SMC) << 2003 << 0
        << QStringLiteral("Kratzer am Übergang") << QString() << QString();
}

// The job is made by a control line but read back by the program's own command, so the options are
// checked together with the way they travel over the wire.
void tst_ServiceSimControl::jobAddOptions()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(int, mode);
    QFETCH(int, state);
    QFETCH(int, samples);
    QFETCH(QString, notes);
    QFETCH(QString, make);
    QFETCH(QString, colour);

    control(line);
    Job job;
    QCOMPARE(CmdOut_GetJobInfo(name, job), STATUS_OK);
    QCOMPARE(job.getName(), name);
    QVERIFY(!job.getCreatedOnInstrument());
    QCOMPARE(int(job.getJobSize()), size);
    QCOMPARE(int(job.getJobAveragingMode()), mode);
    QCOMPARE(job.getJobState(), state);
    QCOMPARE(int(job.getNumSamples()), samples);
    QCOMPARE(job.getNotes(), notes);
    // tag1 and tag3 on the control line arrive as TAG_STATE_1 and TAG_STATE_3. No row sets the
    // level between them.
    QCOMPARE(job.getTagData(TAG_STATE_1).displayName, make);
    QCOMPARE(job.getTagData(TAG_STATE_3).displayName, colour);
}

// Both rows end in an empty name for the program, once because there are no bytes and once because
// the first byte already ends the name.
void tst_ServiceSimControl::jobAddTakesTheNameAsBytes_data()
{
    QTest::addColumn<QString>("nameHex");
    QTest::newRow("no name") << QString();
    QTest::newRow("a zero byte first") << QStringLiteral("00446f6f72");
}

// Such a job cannot be told apart by the name the program reads, so it is looked up by its place
// in the list: the jobs come in the order they were added, which puts it at index 1 behind "Door".
void tst_ServiceSimControl::jobAddTakesTheNameAsBytes()
{
    QFETCH(QString, nameHex);
    control(QStringLiteral("job-add web_1 Door samples=2"));
    const QString line = QStringLiteral("job-add web_2 name-hex=%1 samples=3").arg(nameHex);
    QVERIFY(m_sim.sendControl(line).startsWith(QLatin1String("OK ")));
    // The list carries the bytes; the program reads the name up to the first zero byte.
    QVector<Job> jobs;
    QCOMPARE(CmdOut_GetJobInfos(jobs), STATUS_OK);
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs.at(1).getName(), QString());
    // The count of 3 shows that options after name-hex are still read, and that this is not the
    // first job with its 2 samples.
    QCOMPARE(jobs.at(1).getNumSamples(), 3u);
    // The same line a second time is refused, and so is the next one, which gives a name both as
    // words and as bytes.
    QVERIFY(m_sim.sendControl(line).startsWith(QLatin1String("ERR")));
    QVERIFY(m_sim.sendControl(QStringLiteral("job-add web_3 Hood name-hex=41")).startsWith(QLatin1String("ERR")));

    // The expected reply is put together from the indexes the program has read, so no fixed
    // numbers are needed: two samples give "OK", the first index and the second index, parted by
    // blanks.
    QStringList indexes{QStringLiteral("OK")};
    for (unsigned int i = 0; i < jobs.at(0).getNumSamples(); ++i)
        indexes << QString::number(jobs.at(0).getSample(int(i)).getSampleInfo().dbIndex);
    QCOMPARE(m_sim.sendControl(QStringLiteral("job-sample-indexes Door")), indexes.join(QLatin1Char(' ')));
    control(QStringLiteral("job-averaged Door"));
    QVERIFY(m_sim.sendControl(QStringLiteral("job-sample-indexes Door")).contains(QLatin1String(" avg=")));
}

// The numbers after measure-error are the error's ID, category and priority, and the rest of the
// line is its text. The 2001 there is an error ID, while the 2001 in the job-state replies is the
// state of the job.
void tst_ServiceSimControl::measurementEndsWithTheErrorAsked()
{
    const QString name = QStringLiteral("Fehlmessung");
    control(QStringLiteral("job-add web_9 ") + name);
    control(QStringLiteral("measure-error 2001 1 2 Not on the white tile"));
    measure(name);
    // The failed measurement leaves the job as it was: same state, no sample, no averaged sample.
    QCOMPARE(jobState(name), QStringLiteral("OK 2001 0 0"));

    SystemStatus status;
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    QCOMPARE(status.getSystemState(), STATE_INIT);
    QCOMPARE(status.getNumOfErrors(), 1);
    QVector<ERROR_DESCRIPTION_T> errors;
    QCOMPARE(CmdOut_GetErrorDescriptions(errors), STATUS_OK);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().errorID, 2001);
    QCOMPARE(errors.first().category, 1);
    QCOMPARE(int(errors.first().priority), 2);
    QCOMPARE(errors.first().description, QStringLiteral("Not on the white tile"));

    // Only the next measurement fails.
    QCOMPARE(CmdOut_ResetErrorDescriptions(), STATUS_OK);
    measure(name);
    QCOMPARE(jobState(name), QStringLiteral("OK 2001 1 0"));
    // Emptied first, so that the entry read before cannot be taken for a new error.
    errors.clear();
    QCOMPARE(CmdOut_GetErrorDescriptions(errors), STATUS_OK);
    QVERIFY(errors.isEmpty());
}

// The first "bad" measurements fail the check and the rest are good. In the third row 2
// measurements with 1 bad leave 1 good one, too few for an end by itself, so forcing gives 2003;
// with both bad it gives 2006.
void tst_ServiceSimControl::smcEnds_data()
{
    QTest::addColumn<int>("bad");
    QTest::addColumn<int>("measurements");
    QTest::addColumn<bool>("forceFinish");
    QTest::addColumn<int>("state");

    // Good 3 out of at most 5; 2003 and 2006 are the force-finished ends.
    QTest::newRow("enough good") << 0 << 3 << false << 2002;
    QTest::newRow("maximum reached") << 5 << 5 << false << 2005;
    QTest::newRow("forced with good ones") << 1 << 2 << true << 2003;
    QTest::newRow("forced without a good one") << 2 << 2 << true << 2006;
}

void tst_ServiceSimControl::smcEnds()
{
    QFETCH(int, bad);
    QFETCH(int, measurements);
    QFETCH(bool, forceFinish);
    QFETCH(int, state);

    // init() does not set these limits, so each test with SMC jobs does it itself. The rows are
    // worked out for exactly 3 and 5.
    control(QStringLiteral("set measurement.smc_good 3"));
    control(QStringLiteral("set measurement.smc_max 5"));
    const QString name = QStringLiteral("SMC Reihe");
    control(QStringLiteral("job-add web_5 %1 mode=SMC size=0").arg(name));
    control(QStringLiteral("measure-bad %1").arg(bad));
    for (int i = 0; i < measurements; ++i)
        measure(name);
    if (forceFinish)
        QCOMPARE(CmdOut_ForceFinishSMC(name), STATUS_OK);
    // Bad measurements count as samples too, so five bad ones give "OK 2005 5 1". The closing 1 is
    // expected in each row: an averaged sample exists even where no measurement was good.
    QCOMPARE(jobState(name), QStringLiteral("OK %1 %2 1").arg(state).arg(measurements));
}

// The first two columns are the service's defaults and the third is the size the program sends.
// The record and read columns say what the service makes of them, and the last one is the
// job-state reply after the given number of measurements.
void tst_ServiceSimControl::jobMadeOnTheInstrumentIsAveragedByTheServiceDefaults_data()
{
    QTest::addColumn<QString>("defaultMode");
    QTest::addColumn<int>("averagingNumber");
    QTest::addColumn<int>("sentSize");
    QTest::addColumn<QString>("recordMode");
    QTest::addColumn<int>("readMode");
    QTest::addColumn<int>("readSize");
    QTest::addColumn<int>("measurements");
    QTest::addColumn<QString>("ended");

    QTest::newRow("averaging 3") << QStringLiteral("AVERAGE") << 3 << 3 << QStringLiteral("AVERAGE")
                                 << int(JOB_AVG_MODE_SIMPLE_3) << 3 << 3 << QStringLiteral("OK 2002 3 1");
    QTest::newRow("averaging 5") << QStringLiteral("AVERAGE") << 5 << 5 << QStringLiteral("AVERAGE")
                                 << int(JOB_AVG_MODE_SIMPLE_5) << 5 << 5 << QStringLiteral("OK 2002 5 1");
    // The service's number wins over a size the program had from older defaults.
    QTest::newRow("averaging 3, sent with size 5") << QStringLiteral("AVERAGE") << 3 << 5 << QStringLiteral("AVERAGE")
                                                   << int(JOB_AVG_MODE_SIMPLE_3) << 3 << 3
                                                   << QStringLiteral("OK 2002 3 1");
    // The averaging number of 5 has no say in SMC mode; the job ends after the 3 good measurements
    // set in the test. The mode is given in small letters and comes back as "SMC".
    QTest::newRow("SMC of 3 good") << QStringLiteral("smc") << 5 << 0 << QStringLiteral("SMC") << int(JOB_AVG_MODE_SMC)
                                   << 0 << 3 << QStringLiteral("OK 2002 3 1");
    // Single samples stay single, and the job stays new until it is saved.
    QTest::newRow("no averaging") << QStringLiteral("NONE") << 5 << 4 << QStringLiteral("NONE")
                                  << int(JOB_AVG_MODE_NONE) << 4 << 4 << QStringLiteral("OK 2001 4 0");
    // The rows know averaging modes for 3 and 5 samples only. With 4 the service falls back to
    // "NONE", and the job then behaves like the one in the row above.
    QTest::newRow("averaging number 4 keeps single samples")
        << QStringLiteral("AVERAGE") << 4 << 4 << QStringLiteral("NONE") << int(JOB_AVG_MODE_NONE) << 4 << 4
        << QStringLiteral("OK 2001 4 0");
}

// Follows one job from its creation through the raw record and the program's reading of it to its
// last measurement and saving, with the service's defaults deciding the averaging.
void tst_ServiceSimControl::jobMadeOnTheInstrumentIsAveragedByTheServiceDefaults()
{
    QFETCH(QString, defaultMode);
    QFETCH(int, averagingNumber);
    QFETCH(int, sentSize);
    QFETCH(QString, recordMode);
    QFETCH(int, readMode);
    QFETCH(int, readSize);
    QFETCH(int, measurements);
    QFETCH(QString, ended);

    control(QStringLiteral("parameter-set %1 %2").arg(PARAMETER_MEASUREMENT_MODE).arg(defaultMode));
    control(QStringLiteral("parameter-set %1 %2").arg(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES).arg(averagingNumber));
    control(QStringLiteral("set measurement.smc_good 3"));
    control(QStringLiteral("set measurement.smc_max 5"));
    const QString name = QStringLiteral("Vor Ort");
    Job made;
    made.setName(name);
    made.setDisplayName(name);
    made.setJobSize(unsigned(sentSize));
    // This mode leaves the choice to the service. The record keeps it as sent, next to the mode
    // that was chosen.
    made.setJobAveragingMode(JOB_AVG_MODE_GUI);
    int dbIndex = 0;
    QCOMPARE(CmdOut_AddJob(made, dbIndex), STATUS_OK);

    // On the wire: the first mode text as sent, the second the service's choice.
    CmdData query;
    // The record is fetched by hand because CmdOut_GetJobInfo() gives only one averaging mode.
    // Every nextArg call moves on through the record, so description, sample count, state and mode
    // text have to be read in this order.
    query.setCommandCode(0x40010020);
    query.appendString(name);
    CmdData record = Commands::instance()->sendAndReceive(query, true, 5000);
    Job described;
    record.nextArgJobDescription(described);
    QCOMPARE(int(described.getJobAveragingMode()), int(JOB_AVG_MODE_GUI));
    QCOMPARE(record.nextArg_si32(), 0); // no samples yet
    QCOMPARE(record.nextArg_si32(), 2001);
    QCOMPARE(record.nextArgString(), recordMode);

    // The program reads the service's choice and runs the job by it.
    Job read;
    QCOMPARE(CmdOut_GetJobInfo(name, read), STATUS_OK);
    QCOMPARE(int(read.getJobAveragingMode()), readMode);
    QCOMPARE(int(read.getJobSize()), readSize);
    for (int i = 0; i < measurements; ++i)
        measure(name);
    QCOMPARE(jobState(name), ended);
    QCOMPARE(CmdOut_GetJobInfo(name, read), STATUS_OK);
    // Holds for single samples too: the job is complete with 4 of 4 samples, although the service
    // still reports it as new with state 2001.
    QVERIFY(read.isJobComplete());
    Sample averaged;
    const bool averages = readMode != int(JOB_AVG_MODE_NONE);
    // Index 255 asks for the averaged sample, which a job without averaging does not have,
    // whatever number of single samples it holds.
    QCOMPARE(CmdOut_GetRefinishSample(averaged, name, 255), averages ? STATUS_OK : STATUS_SAMPLE_DOES_NOT_EXIST);
    setActiveJobNameSource([name] { return name; });
    // An averaged job that is complete takes no further measurement. The command is called
    // directly because measure() insists on STATUS_OK.
    if (averages)
        QCOMPARE(CmdOut_TriggerMeasurement(), STATUS_TOO_MANY_SAMPLES);

    // Saved, the single-sample job is no longer new.
    QCOMPARE(CmdOut_SetJobSaved(name), STATUS_OK);
    // Only the first two words are compared, since sample count and averaged flag differ from row
    // to row: "OK 2002 4 0" is cut to "OK 2002".
    QCOMPARE(jobState(name).section(QLatin1Char(' '), 0, 1), QStringLiteral("OK 2002"));
}

// The job needs one sample, since the parameters are asked for sample 1. Each of the two names
// must occur exactly once per angle, so a missing name and a doubled one both fail; other names
// are allowed.
void tst_ServiceSimControl::textureParametersCarryTheNamesThePagesShow()
{
    const QString name = QStringLiteral("Textur");
    control(QStringLiteral("job-add web_6 %1 samples=1").arg(name));
    for (int angle : {int(IMAGE_15), int(IMAGE_45)}) {
        QVector<TEXTURE_PARAMETER_T> parameters;
        QCOMPARE(CmdOut_GetAngleTextureParameters(IMAGE_ANGLE_T(angle), name, 1, parameters), STATUS_OK);
        QStringList names;
        for (const TEXTURE_PARAMETER_T& p : qAsConst(parameters))
            names << p.name;
        QCOMPARE(names.count(QStringLiteral("C")), 1);
        QCOMPARE(names.count(QStringLiteral("SG")), 1);
    }
}

// Each family is first moved away from its factory values, so that a part the reset leaves out
// shows up in the checks below.
void tst_ServiceSimControl::factoryResetRestoresEveryFamily()
{
    // Calibration and self tests are compared with what the service had at the start, not with
    // fixed values, so they have to be read before the first control line changes them.
    CALIBRATION_STATE_T calibrationAtStart;
    QCOMPARE(CmdOut_GetCalibrationState(calibrationAtStart), STATUS_OK);
    QVector<TEST> testsAtStart;
    QCOMPARE(CmdOut_GetSelfTestList(testsAtStart), STATUS_OK);

    control(QStringLiteral("job-add web_7 Alt samples=2"));
    control(QStringLiteral("parameter-set 9 120"));
    control(QStringLiteral("languages none"));
    control(QStringLiteral("wifi-network Garage known=1 range=1 connected=1"));
    control(QStringLiteral("wifi-address 198.51.100.7"));
    control(QStringLiteral("selftest-clear"));
    control(QStringLiteral("calibration external 100 2024-01-02T03:04:05 0.5 24"));
    // No measurement follows before the reset, so this error is still waiting when the reset
    // comes.
    control(QStringLiteral("measure-error 2001 1 1 pending"));

    QCOMPARE(CmdOut_PowerOffReset(POWER_FACTORY), STATUS_OK);

    QCOMPARE(m_sim.sendControl(QStringLiteral("jobs")), QStringLiteral("OK 0"));
    QCOMPARE(m_sim.sendControl(QStringLiteral("parameter 9")), QStringLiteral("OK 60"));
    QVector<TAG_ITEM_T> languages;
    QCOMPARE(CmdOut_GetLanguages(languages), STATUS_OK);
    QCOMPARE(languages.size(), 9);
    QString ssid;
    QCOMPARE(CmdOut_GetConnectedWifiSSID(ssid), STATUS_OK);
    QCOMPARE(ssid, QStringLiteral("Workshop"));
    QString address;
    QCOMPARE(CmdOut_GetIpAddress(address), STATUS_OK);
    QCOMPARE(address, QStringLiteral("192.0.2.15 255.255.255.0 dynamic"));
    QVector<NETWORK_DESCRIPTION_T> networks;
    QCOMPARE(CmdOut_GetWifiSettings(networks), STATUS_OK);
    // Name and authentication are joined into one text per network, so a single comparison covers
    // both and the order of the list.
    QStringList ssids;
    for (const NETWORK_DESCRIPTION_T& n : qAsConst(networks))
        ssids << n.SSID + QLatin1Char(' ') + n.Authentication;
    QCOMPARE(ssids, (QStringList{QStringLiteral("Workshop WPA2"), QStringLiteral("Office WPA2"), QStringLiteral("Guest OPEN")}));
    QVector<TEST> tests;
    QCOMPARE(CmdOut_GetSelfTestList(tests), STATUS_OK);
    QCOMPARE(tests.size(), testsAtStart.size());
    CALIBRATION_STATE_T calibration;
    QCOMPARE(CmdOut_GetCalibrationState(calibration), STATUS_OK);
    QCOMPARE(calibration.nextExternalWhiteCal, calibrationAtStart.nextExternalWhiteCal);
    QCOMPARE(calibration.lastExternalWhiteCal, calibrationAtStart.lastExternalWhiteCal);

    // The error asked for before the reset is gone with it.
    const QString name = QStringLiteral("Neu");
    control(QStringLiteral("job-add web_8 ") + name);
    measure(name);
    // Had the error survived, the measurement would have failed and the reply would be "OK 2001 0
    // 0", as in measurementEndsWithTheErrorAsked().
    QCOMPARE(jobState(name), QStringLiteral("OK 2001 1 0"));
}

VELMARIN_TEST_GUILESS_MAIN(tst_ServiceSimControl)
#include "tst_servicesimcontrol.moc"

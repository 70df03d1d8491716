/*
 * Runs the MeasAPI functions against a simulated service and compares the hub signals they raise
 * with an expected list. The simulator starts once and the link to it stays up; a test seeds
 * errors, results or read faults over a control line, builds an OutcomeTrace and then makes the
 * call to be judged. Set-up calls come before the trace, since the signals they raise would
 * otherwise be in the list. The number of errors the status reports and the error list in the
 * simulator are set separately, so the tests can make them disagree.
 */
#include "Commands.h"
#include "CalibrationOutCommands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "MeasureAPI.h"
#include "ServiceSimRunner.h"
#include "SystemOutCommands.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "SystemStatus.h"
#include "TcpClient.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Every outcome signal of the hub, in the order raised, as text.
class OutcomeTrace : public QObject
{
public:
    // The trace is the context of its connections, so they end with it. A signal raised in the
    // test's own thread is appended during the raising call, which is why most tests compare items
    // without running the event loop.
    OutcomeTrace()
    {
        API_SignalMaster* h = API_SignalMaster::instance();
        connect(h, &API_SignalMaster::MeasurementIssue, this,
                [this](int issue) { items << QStringLiteral("issue %1").arg(issue); });
        connect(h, &API_SignalMaster::DisplayCalibrationPopup, this, [this] { items << QStringLiteral("calpopup"); });
        connect(h, &API_SignalMaster::MeasurementComplete, this, [this] { items << QStringLiteral("measured"); });
        connect(h, &API_SignalMaster::CalculationComplete, this, [this] { items << QStringLiteral("calculated"); });
        connect(h, &API_SignalMaster::CalibrationComplete, this, [this] { items << QStringLiteral("calibrated"); });
        connect(h, &API_SignalMaster::ReferenceCheckComplete, this, [this] { items << QStringLiteral("refchecked"); });
        connect(h, &API_SignalMaster::SelfTestTestComplete, this, [this](TEST test, uint result) {
            items << QStringLiteral("selftest %1 %2").arg(test.num).arg(result);
        });
        connect(h, &API_SignalMaster::TemperatureWarning, this, [this] { items << QStringLiteral("temperature"); });
        connect(h, &API_SignalMaster::TriggerMeasurement, this, [this] { items << QStringLiteral("trigger measurement"); });
        connect(h, &API_SignalMaster::TriggerCalibration, this, [this] { items << QStringLiteral("trigger calibration"); });
        connect(h, &API_SignalMaster::TriggerReferenceCheck, this,
                [this] { items << QStringLiteral("trigger reference"); });
        connect(h, &API_SignalMaster::TriggerSelfTest, this,
                [this](TEST test) { items << QStringLiteral("trigger selftest %1").arg(test.num); });
    }
    // One text for each signal received, such as "issue 2001" or "measured". Comparing the whole
    // list checks order and absence as well as presence.
    QStringList items;
};

// Both codes are kept as text because they are pasted into control lines: this one makes the list
// read fail, the next one is counted to see whether the list was emptied.
const char kErrorListCode[] = "0x10000020";
const char kResetErrorsCode[] = "0x10000022";

} // namespace

// Qt Test pairs a function with its _data() function and runs it once for each row, with init()
// before each run.
class tst_MeasureAPI : public QObject
{
    Q_OBJECT

private slots:
    // The simulator has to run before its port can be asked for, and address and port are set
    // before Init() opens the link. The tests that follow send commands, so they need the link up.
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // Short run times keep the later waits for STATE_INIT, limited to 5000 ms, brief.
        QVERIFY(m_sim.start(QStringLiteral("set refcheck.duration_ms 100\n"
                                           "set selftest.duration_ms 100\n")));
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        // wait() below counts a signal that arrives while it runs the event loop, so the link is
        // expected to come up after Init() has returned.
        QSignalSpy up(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected);
        Commands::instance()->setWatchdogInterval(50);
        Commands::instance()->Init();
        QVERIFY(up.wait(TestSupport::bound(5000)));
    }

    // Undoes what a row may leave behind: an unspent fault, listed errors or a reference check set
    // not to pass.
    void init()
    {
        control(QStringLiteral("clear-faults"));
        control(QStringLiteral("clear-errors"));
        control(QStringLiteral("set refcheck.pass 1"));
        m_errorCount = 0;
        // The functor reads m_errorCount when it is called, so a test can change the count after
        // init() and the next status shows it.
        MeasAPI_SetLatestStatusSource([this] {
            SystemStatus status;
            status.setNumOfErrors(m_errorCount);
            return status;
        });
    }

    // The installed source captures this object, so it is replaced by an empty one before the
    // object goes away.
    void cleanupTestCase() { MeasAPI_SetLatestStatusSource({}); }

    // The list is searched from the front and the first known id decides. With {2044, 2001} the
    // popup is raised and 2001 is dropped; with {1, 2001} the 1 is skipped and 2001 is reported.
    void triage_data()
    {
        QTest::addColumn<QVector<int>>("errors");
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("handled");

        QTest::newRow("calibration popup before a reportable error")
            << QVector<int>{2044, 2001} << false << QStringList{QStringLiteral("calpopup")} << true;
        QTest::newRow("first reportable error after an unknown one")
            << QVector<int>{1, 2001} << false << QStringList{QStringLiteral("issue 2001")} << true;
        // A list with entries but no known id still counts as handled and ends as issue 0.
        QTest::newRow("no reportable error") << QVector<int>{5, 7} << false << QStringList{QStringLiteral("issue 0")}
                                             << true;
        QTest::newRow("only the first reportable one")
            << QVector<int>{3236, 1065} << false << QStringList{QStringLiteral("issue 3236")} << true;
        // The listed 2001 can't be seen when the read fails, so the outcome is the same issue 0 as
        // for unknown errors.
        QTest::newRow("list read fails") << QVector<int>{2001} << true << QStringList{QStringLiteral("issue 0")} << true;
        // The one row that returns false: nothing listed, nothing raised, and the caller is free
        // to report success.
        QTest::newRow("empty list") << QVector<int>{} << false << QStringList{} << false;
    }

    void triage()
    {
        QFETCH(QVector<int>, errors);
        QFETCH(bool, readFails);
        QFETCH(QStringList, expected);
        QFETCH(bool, handled);

        // Added in the row's order, because the order decides which error wins.
        for (int id : errors)
            control(QStringLiteral("error %1 1 1 text").arg(id));
        // The fault has to be used up by the triage's own read. errorListSize() at the end reads
        // the list again and would give -1 if that read failed too.
        if (readFails)
            control(QStringLiteral("fault status value=2 code=%1 next=1").arg(QLatin1String(kErrorListCode)));
        // Taken as a starting value so that resets sent by earlier rows don't count; exactly one
        // more is expected.
        const int resetsBefore = received(kResetErrorsCode);

        OutcomeTrace trace;
        QCOMPARE(MeasAPI_CheckAndHandleErrors(), handled);
        // Gives signals queued to this thread a chance to arrive, so an unexpected one shows up in
        // the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(trace.items, expected);
        // The list is emptied in every case, a failed read included.
        QCOMPARE(received(kResetErrorsCode), resetsBefore + 1);
        QCOMPARE(errorListSize(), 0);
    }

    // The passed-over ids are mostly neighbours of the reported ones: 1064 and 1067 enclose 1065
    // and 1066, 3233 and 3238 enclose 3234 to 3237. 2044 is not reportable here, although triage
    // answers it with the calibration popup.
    void reportableErrors_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("reportable");
        for (int id : {1065, 1066, 2001, 2005, 2006, 2012, 2013, 2014, 2028, 2032, 2035, 2037, 2042, 2043, 2047, 2100,
                       2103, 2118, 2119, 3234, 3237})
            QTest::addRow("%d reported", id) << id << true;
        for (int id : {0, 1064, 1067, 2000, 2002, 2031, 2038, 2044, 2046, 2099, 2104, 2117, 2120, 3233, 3238})
            QTest::addRow("%d passed over", id) << id << false;
    }

    void reportableErrors()
    {
        QFETCH(int, id);
        QFETCH(bool, reportable);
        QCOMPARE(MeasAPI_IsReportableError(id), reportable);
    }

    // The number picks the call in the switch of the test; 3 falls to the default branch.
    void triggersClearTheErrorListAndAskThePoller_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("expected");
        QTest::newRow("measurement") << 0 << QStringLiteral("trigger measurement");
        QTest::newRow("calibration") << 1 << QStringLiteral("trigger calibration");
        QTest::newRow("reference check") << 2 << QStringLiteral("trigger reference");
        QTest::newRow("self test") << 3 << QStringLiteral("trigger selftest 2");
    }

    void triggersClearTheErrorListAndAskThePoller()
    {
        QFETCH(int, which);
        QFETCH(QString, expected);
        control(QStringLiteral("error 2001 1 1 old"));
        // Ends an operation an earlier test left running. Without it the flag could already be up,
        // and the check after the trigger would prove nothing.
        MeasAPI_CalculationComplete();
        QVERIFY(!MeasAPI_GetMeasurementInProcess());

        OutcomeTrace trace;
        TEST test;
        // The number comes back in the expected text "trigger selftest 2".
        test.num = 2;
        switch (which) {
        case 0: MeasAPI_TriggerMeasurement(); break;
        case 1: MeasAPI_TriggerUserCalibration(); break;
        case 2: MeasAPI_TriggerReferenceCheck(); break;
        default: MeasAPI_TriggerSelfTest(test); break;
        }
        // Exactly one signal: the old error 2001 is thrown away by the trigger without being
        // reported as an issue.
        QCOMPARE(trace.items, QStringList{expected});
        QVERIFY(MeasAPI_GetMeasurementInProcess());
        QCOMPARE(errorListSize(), 0);
    }

    // In each row "measured" comes last, after one issue. Issue -1 stands for success, whether no
    // error was counted or one was counted but the list turned out empty.
    void measurementComplete_data()
    {
        QTest::addColumn<int>("errorCount");
        QTest::addColumn<QVector<int>>("errors");
        QTest::addColumn<bool>("triagedBefore");
        QTest::addColumn<QStringList>("expected");

        const QString done = QStringLiteral("measured");
        QTest::newRow("no error counted") << 0 << QVector<int>{} << false
                                          << QStringList{QStringLiteral("issue -1"), done};
        QTest::newRow("counted error reported")
            << 1 << QVector<int>{2001} << false << QStringList{QStringLiteral("issue 2001"), done};
        QTest::newRow("counted but already emptied, nothing raised")
            << 1 << QVector<int>{} << false << QStringList{QStringLiteral("issue -1"), done};
        // The data manager's dispatch of the final status triaged first.
        QTest::newRow("error issue raised before: no success after it")
            << 1 << QVector<int>{2013} << true << QStringList{QStringLiteral("issue 2013"), done};
    }

    void measurementComplete()
    {
        QFETCH(int, errorCount);
        QFETCH(QVector<int>, errors);
        QFETCH(bool, triagedBefore);
        QFETCH(QStringList, expected);

        // Has to come before the errors are added, because a trigger empties the error list.
        MeasAPI_TriggerMeasurement();
        for (int id : errors)
            control(QStringLiteral("error %1 1 1 text").arg(id));
        // Changes only what the status source reports; the simulator's list was filled above.
        m_errorCount = errorCount;
        OutcomeTrace trace;
        // Runs inside the trace, so its issue is part of the expected list. It also empties the
        // error list, so the completion finds nothing to report and must still not add issue -1,
        // although an empty list alone would give that.
        if (triagedBefore)
            QVERIFY(MeasAPI_CheckAndHandleErrors());
        MeasAPI_MeasurementComplete();
        QCOMPARE(trace.items, expected);
        QVERIFY(!MeasAPI_GetMeasurementInProcess());
    }

    // An issue raised in one measurement holds back that measurement's success, and the next
    // trigger must lift this. The first run reports 2001; the second, with no error counted, has
    // to give issue -1 again.
    void successOfTheNextMeasurementAfterAnErrorIssue()
    {
        MeasAPI_TriggerMeasurement();
        control(QStringLiteral("error 2001 1 1 text"));
        QVERIFY(MeasAPI_CheckAndHandleErrors());
        m_errorCount = 1;
        MeasAPI_MeasurementComplete();

        MeasAPI_TriggerMeasurement();
        m_errorCount = 0;
        // Built after the second trigger, so that neither the first run nor the trigger signal is
        // recorded.
        OutcomeTrace trace;
        MeasAPI_MeasurementComplete();
        QCOMPARE(trace.items, (QStringList{QStringLiteral("issue -1"), QStringLiteral("measured")}));
    }

    // Unlike a measurement, a calibration raises its completion only when triage finds an empty
    // list. The reported error count stays 0 in all rows, so the list alone decides.
    void calibrationComplete_data()
    {
        QTest::addColumn<QVector<int>>("errors");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no error") << QVector<int>{} << QStringList{QStringLiteral("calibrated")};
        QTest::newRow("reported error") << QVector<int>{2047} << QStringList{QStringLiteral("issue 2047")};
        QTest::newRow("calibration popup") << QVector<int>{2044} << QStringList{QStringLiteral("calpopup")};
        QTest::newRow("unknown error") << QVector<int>{9} << QStringList{QStringLiteral("issue 0")};
    }

    void calibrationComplete()
    {
        QFETCH(QVector<int>, errors);
        QFETCH(QStringList, expected);
        // Empties the list and raises the in-process flag, so the errors are added after it.
        MeasAPI_TriggerUserCalibration();
        for (int id : errors)
            control(QStringLiteral("error %1 1 1 text").arg(id));
        OutcomeTrace trace;
        MeasAPI_CalibrationComplete();
        QCOMPARE(trace.items, expected);
        QVERIFY(!MeasAPI_GetMeasurementInProcess());
    }

    // Issue -2 means no pass, either because the result says so or because it can't be read. A
    // listed error takes precedence: with 2028 present the outcome is issue 2028 alone, even
    // though the stored result is a pass.
    void referenceCheckComplete_data()
    {
        QTest::addColumn<int>("pass");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("resultReadFails");
        QTest::addColumn<bool>("triagedBefore");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("passed") << 1 << QString() << false << false << QStringList{QStringLiteral("refchecked")};
        QTest::newRow("not passed") << 0 << QString() << false << false << QStringList{QStringLiteral("issue -2")};
        QTest::newRow("result read fails")
            << 1 << QString() << true << false << QStringList{QStringLiteral("issue -2")};
        QTest::newRow("triage reports an error")
            << 1 << QStringLiteral("2028") << false << false << QStringList{QStringLiteral("issue 2028")};
        // The status dispatch of the final status reported and cleared the
        // error; the stored result still reads as passed.
        QTest::newRow("error reported before by the status dispatch: no pass after it")
            << 1 << QStringLiteral("2028") << false << true << QStringList{QStringLiteral("issue 2028")};
    }

    void referenceCheckComplete()
    {
        QFETCH(int, pass);
        QFETCH(QString, error);
        QFETCH(bool, resultReadFails);
        QFETCH(bool, triagedBefore);
        QFETCH(QStringList, expected);

        control(QStringLiteral("set refcheck.pass %1").arg(pass));
        // This raises the request signal and clears old errors; the command on the next line runs
        // the check in the simulator.
        MeasAPI_TriggerReferenceCheck();
        QCOMPARE(CmdOut_TriggerReferenceCheck(), STATUS_OK);
        // The result is looked at after the run, so the test waits until the service is back in
        // STATE_INIT.
        QTRY_COMPARE_WITH_TIMEOUT(serviceState(), STATE_INIT, 5000);
        if (!error.isEmpty())
            control(QStringLiteral("error %1 1 1 text").arg(error));
        if (resultReadFails)
            control(QStringLiteral("fault status value=2 code=0x40040010 next=1"));

        OutcomeTrace trace;
        // Uses up error 2028 before the completion. The completion then sees an empty list and a
        // passed result, and has to stay silent.
        if (triagedBefore)
            QVERIFY(MeasAPI_CheckAndHandleErrors());
        MeasAPI_ReferenceCheckComplete();
        QCOMPARE(trace.items, expected);
    }

    // OperationIssue carries an issue only while an operation is in process. The -1 row starts
    // none, so its error 2001 is handled but gives no OperationIssue.
    void issuesOfTheRunningOperationAreItsOwn_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("operationIssues");
        QTest::newRow("error of a running calibration") << 1 << QStringLiteral("2001") << QStringList{"2001"};
        QTest::newRow("unreportable error of a running calibration") << 1 << QStringLiteral("9") << QStringList{"0"};
        QTest::newRow("reference check not passed") << 2 << QString() << QStringList{"-2"};
        QTest::newRow("error while no operation runs") << -1 << QStringLiteral("2001") << QStringList{};
    }

    void issuesOfTheRunningOperationAreItsOwn()
    {
        QFETCH(int, which);
        QFETCH(QString, error);
        QFETCH(QStringList, operationIssues);
        control(QStringLiteral("set refcheck.pass 0"));
        // Makes sure that no operation is in process, which the row without one depends on.
        MeasAPI_CalculationComplete();
        if (which == 1)
            MeasAPI_TriggerUserCalibration();
        if (which == 2) {
            MeasAPI_TriggerReferenceCheck();
            QCOMPARE(CmdOut_TriggerReferenceCheck(), STATUS_OK);
            QTRY_COMPARE_WITH_TIMEOUT(serviceState(), STATE_INIT, 5000);
        }
        if (!error.isEmpty())
            control(QStringLiteral("error %1 1 1 text").arg(error));
        QStringList seen;
        // Declared after the list it fills, so it is destroyed first and its connection ends while
        // the list still exists.
        QObject context;
        connect(API_SignalMaster::instance(), &API_SignalMaster::OperationIssue, &context,
                [&seen](int issue) { seen << QString::number(issue); });
        if (which == 1)
            MeasAPI_CalibrationComplete();
        else if (which == 2)
            MeasAPI_ReferenceCheckComplete();
        else
            QVERIFY(MeasAPI_CheckAndHandleErrors());
        QCOMPARE(seen, operationIssues);
    }

    // The expected text holds the test number and then its result: outcome 7 for test 1 gives
    // "selftest 1 7".
    void selfTestCompleteCarriesTheResult_data()
    {
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<QString>("expected");
        QTest::newRow("result read") << false << QStringLiteral("selftest 1 7");
        // Not 0, which is the result of a test not yet run.
        QTest::newRow("result read fails: the unread marker")
            << true << QStringLiteral("selftest 1 %1").arg(kSelfTestResultUnread);
    }

    void selfTestCompleteCarriesTheResult()
    {
        QFETCH(bool, readFails);
        QFETCH(QString, expected);
        // Set before the run, which is to end with this result.
        control(QStringLiteral("selftest-outcome 1 7"));
        QCOMPARE(CmdOut_TriggerSelfTest(1), STATUS_OK);
        QTRY_COMPARE_WITH_TIMEOUT(serviceState(), STATE_INIT, 5000);
        // Set after the run, so that it meets the read of the result made by the completion.
        if (readFails)
            control(QStringLiteral("fault status value=2 code=0x60000102 next=1"));
        TEST test;
        test.num = 1;
        OutcomeTrace trace;
        MeasAPI_SelfTestComplete(test);
        QCOMPARE(trace.items, QStringList{expected});
    }

    // The simulator takes tenths of a degree and the limits are 10 and 40 degrees: 250 is 25.0 and
    // inside, 420 is 42.0 and above, 50 is 5.0 and below. A failed read is checked as 0, which
    // lies below 10 and warns.
    void temperatureCheck_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("tenths");
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<bool>("warned");
        QTest::newRow("inside the limits") << true << 250 << false << false;
        QTest::newRow("above the high limit") << true << 420 << false << true;
        QTest::newRow("below the low limit") << true << 50 << false << true;
        QTest::newRow("failed read checks 0") << true << 250 << true << true;
        QTest::newRow("check disabled") << false << 420 << false << false;
    }

    void temperatureCheck()
    {
        QFETCH(bool, enabled);
        QFETCH(int, tenths);
        QFETCH(bool, readFails);
        QFETCH(bool, warned);
        UserParams* params = UserParams::instance();
        // The parameters are one shared object and outlast a row, so each row sets all three.
        params->setSampleTempCheckEnabled(enabled);
        params->setSampleTempCheckLowLimit(10.0f);
        params->setSampleTempCheckHighLimit(40.0f);
        control(QStringLiteral("set measurement.sample_temperature_tenths %1").arg(tenths));
        if (readFails)
            control(QStringLiteral("fault status value=2 code=0x400a0e22 next=1"));
        const int readsBefore = received("0x400a0e22");
        OutcomeTrace trace;
        MeasAPI_TemperatureCheck();
        QCOMPARE(trace.items.contains(QStringLiteral("temperature")), warned);
        // A disabled check must not even ask the service, so the count of reads stays the same.
        QCOMPARE(received("0x400a0e22"), readsBefore + (enabled ? 1 : 0));
    }

private:
    // An answer that doesn't start with OK fails the test and shows the line with its answer.
    // QVERIFY2 returns from this helper only, so the calling test runs on.
    void control(const QString& line)
    {
        const QString answer = m_sim.sendControl(line);
        QVERIFY2(answer.startsWith(QLatin1String("OK")), qPrintable(line + QStringLiteral(" -> ") + answer));
    }
    // Takes the text after the first space, so "OK 3" gives 3. Text that is no number gives 0.
    int received(const char* code) const
    {
        return m_sim.sendControl(QStringLiteral("received %1").arg(QLatin1String(code))).section(QLatin1Char(' '), 1).toInt();
    }
    // Returns -1 when the read fails, so that an unreadable list is not taken for an empty one.
    int errorListSize() const
    {
        QVector<ERROR_DESCRIPTION_T> errors;
        if (CmdOut_GetErrorDescriptions(errors) != STATUS_OK)
            return -1;
        return errors.size();
    }
    // A failed read gives NUM_OF_SYSTEM_STATES, which doesn't equal STATE_INIT, so the waiting
    // loops simply ask again.
    static SYSTEM_STATE_T serviceState()
    {
        SystemStatus status;
        return CmdOut_GetState(status) == STATUS_OK ? status.getSystemState() : NUM_OF_SYSTEM_STATES;
    }

    ServiceSimRunner m_sim;
    int m_errorCount = 0;
};

VELMARIN_TEST_GUILESS_MAIN(tst_MeasureAPI)
#include "tst_measureapi.moc"

/*
 * Checks the status poller against a simulated service: which timers run, which signals come in
 * which order, and how a measurement, calibration, reference check or self test ends when things
 * go well or a state read fails. The poller lives in its own thread and raises signals on the hub;
 * a HubTrace in the test's thread writes them down as short texts, which the tests compare. Phases
 * in the service are set to fixed lengths, so that a test can place a fault or a time limit
 * before, inside or after them. init() and cleanup() bring service and poller back to rest between
 * tests.
 */
#include "ApplicationCore.h"
#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "MeasureAPI.h"
#include "MeasurementOutCommands.h"
#include "TargetingOutCommands.h"
#include "PollStatus.h"
#include "ServiceSimRunner.h"
#include "SystemStatus.h"
#include "TcpClient.h"
#include "TestSupport.h"
#include "ThreadCall.h"

#include <QThread>

#include <mutex>
#include <QSignalSpy>
#include <QTest>

namespace {

// The hub's traffic of the poller, recorded in the test's thread (queued,
// so in the order raised).
class HubTrace : public QObject
{
public:
    // The trace is the context object of the connections, so they end with it and a test's local
    // trace gets nothing from later tests.
    HubTrace()
    {
        API_SignalMaster* h = API_SignalMaster::instance();
        // The number is the system state. In the tests below 2 is idle, 3 a measurement or a
        // reference check, 4 a calibration, 6 a self test and 8 targeting.
        connect(h, &API_SignalMaster::StatusUpdated, this, [this](SystemStatus s) {
            items << QStringLiteral("status %1").arg(int(s.getSystemState()));
        });
        connect(h, &API_SignalMaster::MeasurementIssue, this,
                [this](int issue) { items << QStringLiteral("issue %1").arg(issue); });
        connect(h, &API_SignalMaster::MeasurementStarted, this, [this] { items << QStringLiteral("started"); });
        connect(h, &API_SignalMaster::MeasurementComplete, this, [this] { items << QStringLiteral("measured"); });
        connect(h, &API_SignalMaster::CalculationComplete, this, [this] { items << QStringLiteral("calculated"); });
        connect(h, &API_SignalMaster::CalibrationComplete, this, [this] { items << QStringLiteral("calibrated"); });
        connect(h, &API_SignalMaster::ReferenceCheckComplete, this, [this] { items << QStringLiteral("refchecked"); });
        connect(h, &API_SignalMaster::SelfTestTestComplete, this, [this](TEST t, uint result) {
            items << QStringLiteral("selftest %1 %2").arg(t.num).arg(result);
        });
        connect(h, &API_SignalMaster::GoHome, this, [this] { items << QStringLiteral("home"); });
        connect(h, &API_SignalMaster::TriggerTargetingStop, this, [this] { items << QStringLiteral("targeting stop"); });
        connect(h, &API_SignalMaster::PressureSwitchesUpdated, this, [this] { items << QStringLiteral("switches"); });
        connect(h, &API_SignalMaster::TargetingImageUpdated, this, [this] { items << QStringLiteral("image"); });
        connect(h, &API_SignalMaster::OrientationUpdated, this, [this] { items << QStringLiteral("orientation"); });
    }
    int count(const QString& item) const { return items.count(item); }
    // Snapshots come with every tick and their number depends on timing, so they are counted apart
    // from the events, whose exact list can be compared.
    int statusCount() const { return items.size() - events().size(); }
    // Everything but the status snapshots.
    QStringList events() const
    {
        QStringList out;
        for (const QString& item : items)
            if (!item.startsWith(QLatin1String("status")))
                out << item;
        return out;
    }
    // Filled and read in the test's thread only, so it needs no lock; it grows only while that
    // thread runs its event loop, as the QTRY macros do.
    QStringList items;
};

// The job is added to the service in initTestCase(). Making another name active is how a test gets
// a measurement rejected.
const QString kJob = QStringLiteral("PollJob");
// The measurement's time limit and the time a sequence may go unread, as a
// plain build writes them; a slower build stretches them as it stretches the
// service's phases (ServiceSimRunner::setDuration), which the poller's 100 ms
// ticks must see: a measurement of those phases still ends inside its limit.
const int kKillMs = TestSupport::bound(900);
// Must stay below the 5000 ms of the sequences that become unreadable, so that this limit ends
// them and not their own end.
const int kStateLostMs = TestSupport::bound(1500);
const char kTargetingInfo[] = "0x41000220";

} // namespace

class tst_PollStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // Has to come before the first signal crosses threads: a queued connection cannot carry an
        // argument whose type is not registered.
        registerQueuedMetaTypes();
        // The self test is set to report state 6, which is the busy state sequenceBusy() expects
        // for it.
        QVERIFY(m_sim.start(QStringLiteral("calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                                           "set selftest.state 6\n"
                                           "set calibration.calculating_ms 0\n")));
        m_sim.setDuration("measurement.measuring_ms", 300);
        m_sim.setDuration("measurement.calculating_ms", 200);
        setSequenceDurations(300);
        control(QStringLiteral("job-add f1 %1").arg(kJob));
        setActiveJobNameSource([this] { return activeJob(); });
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        // The spy is made before Init() starts the connection, so that the signal cannot come
        // before anyone listens.
        QSignalSpy up(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected);
        Commands::instance()->setWatchdogInterval(50);
        Commands::instance()->Init();
        QVERIFY(up.wait(TestSupport::bound(5000)));

        m_thread.setObjectName(QStringLiteral("data-manager stand-in"));
        m_thread.start();
        // Made without a parent, since Qt does not move an object that has one to another thread.
        // The intervals are set while the poller still belongs to this thread.
        m_poller = new PollStatus;
        PollStatus::Intervals iv;
        iv.idleMs = 100;
        iv.measurementKillMs = kKillMs;
        iv.targetingMs = 100;
        iv.sequenceStateLostMs = kStateLostMs;
        m_poller->setIntervals(iv);
        // From here on the poller belongs to m_thread, and the helpers below reach its timers and
        // intervals through callInThreadOf().
        m_poller->moveToThread(&m_thread);
        m_poller->Init();
    }

    // Runs before every test and every data row. It puts back the settings named here; a test that
    // changes others, such as measurement.calculating_ms, has to put them back itself.
    void init()
    {
        control(QStringLiteral("clear-faults"));
        control(QStringLiteral("clear-errors"));
        control(QStringLiteral("set calibration.fail_error 0"));
        m_sim.setDuration("measurement.measuring_ms", 300);
        m_sim.setDuration("selftest.duration_ms", 300);
        control(QStringLiteral("selftest-outcome 1 1"));
        setActiveJob(kJob);
    }

    void cleanup()
    {
        // Resuming idle polling ends whatever sequence a test left running, and the disconnect
        // signal then stops the idle timer as well. The signals take effect in the poller's
        // thread, so the zero has to be waited for before the service's state is reset.
        API_SignalMaster::instance()->emitTriggerResumeIdle();
        API_SignalMaster::instance()->emitTcpDisconnected();
        QTRY_COMPARE(activeTimers(), 0u);
        control(QStringLiteral("state state INIT"));
        QCoreApplication::processEvents();
    }

    void cleanupTestCase()
    {
        // The thread must have ended before the poller is deleted from this one, or a tick could
        // run in a deleted object. The job source is cleared last because its lambda holds a
        // pointer to this test object.
        m_thread.quit();
        m_thread.wait(TestSupport::bound(5000));
        delete m_poller;
        setActiveJobNameSource({});
    }

    void defaultIntervalsAreTheInstrumentsOwn()
    {
        // The other tests run with shortened intervals, so this is the one place that pins the
        // values an untouched poller uses.
        const PollStatus::Intervals d;
        QCOMPARE(d.idleMs, 500);
        QCOMPARE(d.measurementMs, 100);
        QCOMPARE(d.measurementKillMs, 25000);
        QCOMPARE(d.calibrateMs, 100);
        QCOMPARE(d.referenceMs, 100);
        QCOMPARE(d.selfTestMs, 100);
        QCOMPARE(d.targetingMs, 200);
        QCOMPARE(d.sequenceStateLostMs, 10000);
    }

    void idlePollingCarriesOnOverAFailedRead()
    {
        HubTrace trace;
        API_SignalMaster::instance()->emitTriggerResumeIdle();
        QTRY_VERIFY(trace.count(QStringLiteral("status 2")) >= 1);
        QCOMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));
        // Three reads in a row are refused, so that a poller which tolerates only one failure
        // would be caught.
        control(QStringLiteral("fault status value=2 code=0x10000000 next=3"));
        // The faults are used up by the poller's own reads, as no one else asks for the state;
        // zero left means that it went on after the first and second failure.
        QTRY_COMPARE(faultsLeft(), 0);
        const int before = trace.items.size();
        QTRY_VERIFY(trace.items.size() > before);
        QCOMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));
        // A failed idle read stays silent: it raises no issue.
        QVERIFY(trace.events().isEmpty());
    }

    void measurementEndsWithTheSignalsInOrder()
    {
        HubTrace trace;
        // The trigger only starts the sequence. The poller sees state 3 for about 500 ms, in ticks
        // of 100 ms, and takes the change back to idle as the end.
        MeasAPI_TriggerMeasurement();
        QTRY_VERIFY_WITH_TIMEOUT(trace.items.contains(QStringLiteral("calculated")), 5000);
        QCoreApplication::processEvents();
        QCOMPARE(trace.events(), (QStringList{QStringLiteral("started"), QStringLiteral("issue -1"),
                                              QStringLiteral("measured"), QStringLiteral("calculated")}));
        // Every tick emits its snapshot twice; the last pair frames the end.
        const int end = trace.items.indexOf(QStringLiteral("issue -1"));
        // The three closing events stand at end, end + 1 and end + 2, so the second snapshot of
        // the last pair is at end + 3.
        QCOMPARE(trace.items.at(end - 1), QStringLiteral("status 2"));
        QCOMPARE(trace.items.at(end + 3), QStringLiteral("status 2"));
        // The busy state must have been seen before the end, otherwise the measurement would have
        // ended on a first idle reading.
        QVERIFY(trace.items.mid(0, end).contains(QStringLiteral("status 3")));
        QCOMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));
        QVERIFY(!MeasAPI_GetMeasurementInProcess());
    }

    void firstIdleTickDoesNotEndAMeasurementTheKillTimerDoes()
    {
        // The phase is over before the first tick: every tick reads idle.
        control(QStringLiteral("set measurement.measuring_ms 1"));
        // Both phases together take about 2 ms, against 100 ms to the first tick.
        control(QStringLiteral("set measurement.calculating_ms 1"));
        HubTrace trace;
        MeasAPI_TriggerMeasurement();
        QTRY_VERIFY(trace.items.contains(QStringLiteral("started")));
        // Four entries are two ticks with two snapshots each. An idle reading alone must not count
        // as the end, because the service may not have begun yet.
        QTRY_VERIFY(trace.count(QStringLiteral("status 2")) >= 4);
        QVERIFY(!trace.items.contains(QStringLiteral("home")));
        QTRY_VERIFY_WITH_TIMEOUT(trace.items.contains(QStringLiteral("home")), 5000);
        // No completion is reported for a measurement that was never seen running; the kill timer
        // just goes home and returns to idle polling.
        QCOMPARE(trace.events(), (QStringList{QStringLiteral("started"), QStringLiteral("home")}));
        QCOMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));
        // init() does not reset this phase, and later tests count on its 200 ms.
        m_sim.setDuration("measurement.calculating_ms", 200);
    }

    // That a measurement has been seen busy must be forgotten when it is interrupted. If it were
    // kept, the first idle tick of the second measurement, which is too short to be seen busy,
    // would report it as measured.
    void interruptedMeasurementDoesNotEndTheNextOne()
    {
        HubTrace trace;
        m_sim.setDuration("measurement.measuring_ms", 5000);
        MeasAPI_TriggerMeasurement();
        QTRY_VERIFY(trace.items.contains(QStringLiteral("status 3")));
        // A lock ends the sequence's polling without completion.
        API_SignalMaster::instance()->emitLockStarted();
        QTRY_COMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));
        control(QStringLiteral("state state INIT"));

        control(QStringLiteral("set measurement.measuring_ms 1"));
        control(QStringLiteral("set measurement.calculating_ms 1"));
        // Clears the first measurement's entries, so that the checks below judge the second one
        // alone.
        trace.items.clear();
        MeasAPI_TriggerMeasurement();
        QTRY_VERIFY_WITH_TIMEOUT(trace.items.contains(QStringLiteral("home")), 5000);
        QVERIFY(!trace.items.contains(QStringLiteral("measured")));
        m_sim.setDuration("measurement.calculating_ms", 200);
    }

    void rejectedMeasurementTargetsUntilTargetingModeEnds_data()
    {
        // A control line to send to the service, except for "stop", which the test turns into the
        // client's own stop command.
        QTest::addColumn<QString>("end");
        QTest::newRow("the targeting screen leaves and stops targeting mode") << QStringLiteral("stop");
        QTest::newRow("the service leaves targeting mode") << QStringLiteral("state state INIT");
        QTest::newRow("the state can no longer be read")
            << QStringLiteral("fault status value=2 code=0x10000000 next=1");
    }

    void rejectedMeasurementTargetsUntilTargetingModeEnds()
    {
        QFETCH(QString, end);
        // The service does not know this job, so the trigger is refused and the poller goes over
        // to targeting instead of measuring.
        setActiveJob(QStringLiteral("NoSuchJob"));
        HubTrace trace;
        MeasAPI_TriggerMeasurement();
        QTRY_VERIFY(trace.items.contains(QStringLiteral("status 8")));
        // The reason comes first, followed by one full round of targeting reads. Further rounds
        // repeat the last three, so only the first four events are compared.
        QCOMPARE(trace.events().mid(0, 4),
                 (QStringList{QStringLiteral("issue %1").arg(int(STATUS_JOB_DOES_NOT_EXIST)), QStringLiteral("switches"),
                              QStringLiteral("image"), QStringLiteral("orientation")}));
        QVERIFY(!trace.items.contains(QStringLiteral("targeting stop")));
        // Targeting polling takes the place of idle polling; the two timers must not run side by
        // side.
        QCOMPARE(activeTimers(), unsigned(PollStatus::TimerTargeting));
        if (end == QLatin1String("stop"))
            QCOMPARE(CmdOut_StopTargetingMode(), STATUS_OK);
        else
            control(end);
        // Said once, then idle polling: no more targeting reads behind the
        // screens that follow, no stop for a later targeting screen.
        QTRY_COMPARE(trace.count(QStringLiteral("targeting stop")), 1);
        QTRY_COMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));
        // Counted at the service, which sees reads that raise no signal here. Three more snapshots
        // give a targeting timer left running the time to show itself.
        const int reads = received(kTargetingInfo);
        const int statuses = trace.statusCount();
        QTRY_VERIFY(trace.statusCount() >= statuses + 3);
        QCOMPARE(received(kTargetingInfo), reads);
        QCOMPARE(trace.count(QStringLiteral("targeting stop")), 1);
        QVERIFY(!trace.items.contains(QStringLiteral("started")));
    }

    void rejectedTriggerResumesIdlePolling_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("code");
        // The code belongs to the command that starts the sequence, so the trigger itself is
        // refused and not a later state read.
        QTest::newRow("calibration") << 1 << QStringLiteral("0x60000021");
        QTest::newRow("reference check") << 2 << QStringLiteral("0x41000000");
        QTest::newRow("self test") << 3 << QStringLiteral("0x60000101");
    }

    void rejectedTriggerResumesIdlePolling()
    {
        QFETCH(int, which);
        QFETCH(QString, code);
        control(QStringLiteral("fault status value=2 code=%1 next=1").arg(code));
        HubTrace trace;
        trigger(which);
        // Status 2 from the fault arrives unchanged as the number of the issue.
        QTRY_VERIFY(trace.items.contains(QStringLiteral("issue 2")));
        QTRY_COMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));
        const int before = trace.count(QStringLiteral("status 2"));
        // Two further snapshots are asked for, as one could still be on its way when the count was
        // taken.
        QTRY_VERIFY(trace.count(QStringLiteral("status 2")) > before + 1);
        QCOMPARE(trace.events(), QStringList{QStringLiteral("issue 2")});
    }

    void sequenceEnds_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("completion");
        QTest::newRow("calibration") << 1 << QStringLiteral("calibrated");
        QTest::newRow("reference check") << 2 << QStringLiteral("refchecked");
        QTest::newRow("self test") << 3 << QStringLiteral("selftest 1 1");
    }

    void sequenceEnds()
    {
        QFETCH(int, which);
        QFETCH(QString, completion);
        HubTrace trace;
        trigger(which);
        QTRY_VERIFY_WITH_TIMEOUT(trace.items.contains(completion), 5000);
        // One completion and nothing else: no start signal and no issue, unlike a measurement.
        QCOMPARE(trace.events(), QStringList{completion});
        QCOMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));
    }

    void calibrationWithErrorsGivesNoCompletion()
    {
        // The calibration runs its course in the service but ends with an error, so the poller
        // must stop without calling it complete.
        control(QStringLiteral("set calibration.fail_error 2047"));
        HubTrace trace;
        MeasAPI_TriggerUserCalibration();
        // The busy state is waited for first, since the check for the idle timer could otherwise
        // pass before the calibration has begun.
        QTRY_VERIFY(trace.items.contains(QStringLiteral("status 4")));
        QTRY_COMPARE_WITH_TIMEOUT(activeTimers(), unsigned(PollStatus::TimerIdle), 5000);
        QTRY_VERIFY(trace.count(QStringLiteral("status 2")) >= 2);
        QVERIFY(trace.events().isEmpty());
    }

    // Unlike a measurement, a self test may end without having been seen busy: its result decides,
    // and anything but zero means that it is over.
    void selfTestEndsOnANonZeroResult()
    {
        // Over before the first tick: the state never leaves idle.
        control(QStringLiteral("set selftest.duration_ms 1"));
        // 3 differs from the usual outcome 1, so the signal must carry the service's value and not
        // a fixed one.
        control(QStringLiteral("selftest-outcome 1 3"));
        HubTrace trace;
        TEST test;
        test.num = 1;
        test.description = QStringLiteral("white tile");
        MeasAPI_TriggerSelfTest(test);
        QTRY_VERIFY_WITH_TIMEOUT(trace.items.contains(QStringLiteral("selftest 1 3")), 5000);
        QVERIFY(!trace.items.contains(QStringLiteral("status 6")));
        QCOMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));
    }

    void sequenceFollowsTheServiceOverALostStateRead_data()
    {
        sequenceRows();
        QTest::addColumn<QString>("fault");
        // The columns of sequenceRows() come first and the fault last; the rows must stream their
        // values in that order. The trigger number is i + 1, because 0 stands for the measurement.
        const QString refused = QStringLiteral("fault status value=2 code=0x10000000 next=1");
        for (int i = 0; i < 3; ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1, a state read refused").arg(sequenceName(i))))
                << i + 1 << sequenceBusy(i) << sequenceCompletion(i) << refused;
        // Past the link's 4000 ms: the read times out while the test runs.
        QTest::newRow("self test, a state read timing out")
            << 3 << sequenceBusy(2) << sequenceCompletion(2)
            << QStringLiteral("fault late ms=4500 code=0x10000000 next=1");
    }

    void sequenceFollowsTheServiceOverALostStateRead()
    {
        QFETCH(int, which);
        QFETCH(QString, busy);
        QFETCH(QString, completion);
        QFETCH(QString, fault);
        // Longer than the usual 300 ms, so that the fault armed after the first busy snapshot
        // still falls inside the sequence.
        setSequenceDurations(1000);
        // A read that times out costs about 4000 ms by itself, more than the 1500 ms of a plain
        // build's test limit. The default of 10000 ms leaves room for it.
        setStateLostInterval(PollStatus::Intervals().sequenceStateLostMs);
        HubTrace trace;
        trigger(which);
        QTRY_VERIFY(trace.items.contains(busy));
        // One state read lost in the middle: the verdict is still the
        // service's, once its state can be read again.
        control(fault);
        QTRY_VERIFY_WITH_TIMEOUT(trace.items.contains(completion), 10000);
        // Shows that a state read really was lost; without this the test would also pass if the
        // fault had come too late.
        QCOMPARE(faultsLeft(), 0);
        QCOMPARE(trace.events(), QStringList{completion});
        QCOMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));
        // Neither this interval nor the calibration and reference check durations are reset by
        // init(), so they go back here.
        setStateLostInterval(kStateLostMs);
        setSequenceDurations(300);
    }

    void sequenceWhoseStateStaysUnreadableEndsWithAnIssue_data()
    {
        sequenceRows();
        for (int i = 0; i < 3; ++i)
            QTest::newRow(qPrintable(sequenceName(i))) << i + 1 << sequenceBusy(i) << sequenceCompletion(i);
    }

    void sequenceWhoseStateStaysUnreadableEndsWithAnIssue()
    {
        QFETCH(int, which);
        QFETCH(QString, busy);
        QFETCH(QString, completion);
        // The sequence would run for 5000 ms, well past the limit for an unreadable state, so the
        // limit must be what ends it.
        setSequenceDurations(5000);
        HubTrace trace;
        QStringList operationIssues;
        // Declared after the list and so destroyed before it, which ends the connection while the
        // list still exists. Being in the test's thread, it also brings the lambda there.
        QObject context;
        connect(API_SignalMaster::instance(), &API_SignalMaster::OperationIssue, &context,
                [&operationIssues](int issue) { operationIssues << QString::number(issue); });
        trigger(which);
        QTRY_VERIFY(trace.items.contains(busy));
        // With "all" the fault stays until clear-faults, where next=1 would let the following read
        // succeed and the sequence carry on.
        control(QStringLiteral("fault status value=2 code=0x10000000 all"));
        // Ended, as a measurement's kill timer ends it, with the read's status.
        const QString issue = QStringLiteral("issue 2");
        QTRY_VERIFY_WITH_TIMEOUT(trace.items.contains(issue), 5000);
        QCOMPARE(trace.events(), QStringList{issue});
        QTRY_COMPARE(operationIssues, QStringList{QStringLiteral("2")});
        QCOMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));
        // Readable again: idle polling shows the service, no late completion.
        control(QStringLiteral("clear-faults"));
        control(QStringLiteral("state state INIT"));
        const int idleStatus = trace.count(QStringLiteral("status 2"));
        QTRY_VERIFY(trace.count(QStringLiteral("status 2")) >= idleStatus + 2);
        // The poller has let go of the sequence, so the service going idle later must not bring
        // its completion after the issue.
        QVERIFY(!trace.items.contains(completion));
        setSequenceDurations(300);
    }

    void killTimerEndsAMeasurementCutOff()
    {
        // Far beyond the kill time of 900 ms, so the measurement cannot end by itself first.
        m_sim.setDuration("measurement.measuring_ms", 5000);
        HubTrace trace;
        MeasAPI_TriggerMeasurement();
        QTRY_VERIFY(trace.items.contains(QStringLiteral("status 3")));
        // One refused read is enough to end the polling of a measurement, while a calibration,
        // reference check or self test rides it out.
        control(QStringLiteral("fault status value=2 code=0x10000000 next=1"));
        // The link stays, nothing sees this measurement end: the kill timer has to.
        QTRY_VERIFY_WITH_TIMEOUT(trace.items.contains(QStringLiteral("home")), 5000);
        QCOMPARE(trace.events(), (QStringList{QStringLiteral("started"), QStringLiteral("home")}));
        QCOMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));
    }

    void lostLinkStopsTheKillTimer_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::newRow("link lost") << QString();
        QTest::newRow("connection dropped at a state read")
            << QStringLiteral("fault close-before code=0x10000000 next=1");
    }

    void lostLinkStopsTheKillTimer()
    {
        QFETCH(QString, cut);
        m_sim.setDuration("measurement.measuring_ms", 5000);
        HubTrace trace;
        MeasAPI_TriggerMeasurement();
        QTRY_VERIFY(trace.items.contains(QStringLiteral("status 3")));
        // The first row only raises the signal, with no fault armed; in the second the service
        // closes the connection and the poller's own read runs into it. Both must stop the kill
        // timer along with the rest.
        if (cut.isEmpty())
            API_SignalMaster::instance()->emitTcpDisconnected();
        else
            control(cut);
        // Its way home would take the error screen away while the service
        // is gone; the synchronisation after the reconnection goes home.
        QTRY_COMPARE(activeTimers(), 0u);
        QVERIFY(!trace.items.contains(QStringLiteral("home")));
    }

    void killTimerDoesNotCutALaterCalibrationShort()
    {
        m_sim.setDuration("measurement.measuring_ms", 5000);
        // In a plain build 900 + 500 = 1400 ms: a kill timer still running from the measurement
        // would fire in the middle of the calibration and go home.
        control(QStringLiteral("set calibration.duration_ms %1").arg(kKillMs + TestSupport::bound(500)));
        HubTrace trace;
        MeasAPI_TriggerMeasurement();
        QTRY_VERIFY(trace.items.contains(QStringLiteral("status 3")));
        // Puts the service back to idle, so that it is free to take the calibration.
        control(QStringLiteral("state state INIT"));
        MeasAPI_TriggerUserCalibration();
        QTRY_VERIFY_WITH_TIMEOUT(trace.items.contains(QStringLiteral("calibrated")), 5000);
        QVERIFY(!trace.items.contains(QStringLiteral("home")));
        m_sim.setDuration("calibration.duration_ms", 300);
    }

    void staleKillTimerDoesNotEndTheNextSequence_data()
    {
        QTest::addColumn<int>("which");
        // The completion is the last event of its sequence; for a measurement that is
        // "calculated", which follows "measured".
        QTest::addColumn<QString>("completion");
        QTest::newRow("a measurement") << 0 << QStringLiteral("calculated");
        QTest::newRow("a calibration") << 1 << QStringLiteral("calibrated");
        QTest::newRow("a reference check") << 2 << QStringLiteral("refchecked");
    }

    void staleKillTimerDoesNotEndTheNextSequence()
    {
        QFETCH(int, which);
        QFETCH(QString, completion);
        // The second sequence starts before the first one's kill time and
        // ends after it, well within its own: the times stretched alike, so
        // that the margins hold in a slow build too.
        const int killMs = TestSupport::bound(2000);
        setKillInterval(killMs);
        m_sim.setDuration("measurement.measuring_ms", 1100);
        HubTrace trace;
        MeasAPI_TriggerMeasurement();
        QTRY_VERIFY(trace.items.contains(QStringLiteral("status 3")));
        // A failed state read ends the polling of the measurement, not its
        // kill timer; the link stays and idle polling goes on.
        control(QStringLiteral("fault status value=2 code=0x10000000 next=1"));
        // The timers are bits of one number, so this asks for exactly these two: idle polling is
        // back and the kill timer has not been stopped.
        QTRY_COMPARE(activeTimers(), unsigned(PollStatus::TimerIdle | PollStatus::TimerMeasurementKill));
        // The cut-off measurement runs on in the service; wait for its end.
        const int cutAt = trace.items.size();
        // Only entries after the cut count, as the trace may hold an idle snapshot from before it.
        // The kill timer must not have fired yet, or there would be nothing stale left to test.
        QTRY_VERIFY_WITH_TIMEOUT(trace.items.mid(cutAt).contains(QStringLiteral("status 2")), 5000);
        QVERIFY(!trace.items.contains(QStringLiteral("home")));

        m_sim.setDuration("measurement.measuring_ms", 1000);
        m_sim.setDuration("calibration.duration_ms", 1200);
        m_sim.setDuration("refcheck.duration_ms", 1200);
        // The first measurement's entries must not satisfy the wait for the second one's
        // completion.
        trace.items.clear();
        trigger(which);
        QTRY_VERIFY_WITH_TIMEOUT(trace.items.contains(completion), 10000);
        QVERIFY(!trace.items.contains(QStringLiteral("home")));
        QCOMPARE(activeTimers(), unsigned(PollStatus::TimerIdle));

        // These three are not reset by init(), and later sequences rely on the usual values.
        setKillInterval(kKillMs);
        m_sim.setDuration("calibration.duration_ms", 300);
        m_sim.setDuration("refcheck.duration_ms", 300);
    }

private:
    // The calibration, the reference check and the self test: their names,
    // their busy states and their completions as the trace writes them.
    void sequenceRows()
    {
        // Has to be called before further columns are added, since a row's values go to the
        // columns in the order of their creation.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("busy");
        QTest::addColumn<QString>("completion");
    }
    static QString sequenceName(int i)
    {
        // i runs from 0 to 2, here and in the two functions below; trigger() takes the same
        // sequences as 1 to 3.
        return QStringList{QStringLiteral("calibration"), QStringLiteral("reference check"),
                           QStringLiteral("self test")}.at(i);
    }
    static QString sequenceBusy(int i)
    {
        // The reference check reports the same state 3 as a measurement, so the trace tells them
        // apart only by the completion.
        return QStringList{QStringLiteral("status 4"), QStringLiteral("status 3"), QStringLiteral("status 6")}.at(i);
    }
    static QString sequenceCompletion(int i)
    {
        return QStringList{QStringLiteral("calibrated"), QStringLiteral("refchecked"),
                           QStringLiteral("selftest 1 1")}.at(i);
    }
    void setStateLostInterval(int ms)
    {
        // Reading, changing and writing back happen in one call in the poller's thread, so no tick
        // can come in between and the other intervals are kept.
        TestSupport::callInThreadOf(m_poller, [this, ms] {
            PollStatus::Intervals iv = m_poller->intervals();
            iv.sequenceStateLostMs = ms;
            m_poller->setIntervals(iv);
        });
    }
    void setSequenceDurations(int ms)
    {
        m_sim.setDuration("calibration.duration_ms", ms);
        m_sim.setDuration("refcheck.duration_ms", ms);
        m_sim.setDuration("selftest.duration_ms", ms);
    }
    int received(const char* code) const
    {
        // The number is the second word of the answer: "OK 3" gives 3. Text that is not a number
        // gives 0.
        return m_sim.sendControl(QStringLiteral("received %1").arg(QLatin1String(code))).section(QLatin1Char(' '), 1).toInt();
    }
    void control(const QString& line)
    {
        const QString answer = m_sim.sendControl(line);
        // A failed check marks the test as failed but leaves only this function, so the calling
        // test runs on.
        QVERIFY2(answer.startsWith(QLatin1String("OK")), qPrintable(line + QStringLiteral(" -> ") + answer));
    }
    int faultsLeft() const { return m_sim.sendControl(QStringLiteral("faults")).section(QLatin1Char(' '), 1).toInt(); }
    void setKillInterval(int ms)
    {
        TestSupport::callInThreadOf(m_poller, [this, ms] {
            PollStatus::Intervals iv = m_poller->intervals();
            iv.measurementKillMs = ms;
            m_poller->setIntervals(iv);
        });
    }
    unsigned int activeTimers()
    {
        // Asked in the poller's own thread, so the answer is not taken halfway through a tick that
        // stops one timer and starts another.
        return TestSupport::callInThreadOf(m_poller, [this] { return m_poller->activeTimers(); });
    }
    void trigger(int which)
    {
        // Used by the self test alone. Number 1 matches the outcome set in init() and the
        // "selftest 1 1" the tests expect.
        TEST test;
        test.num = 1;
        switch (which) {
        case 0: MeasAPI_TriggerMeasurement(); break;
        case 1: MeasAPI_TriggerUserCalibration(); break;
        case 2: MeasAPI_TriggerReferenceCheck(); break;
        default: MeasAPI_TriggerSelfTest(test); break;
        }
    }
    QString activeJob() const
    {
        // The name is returned as a copy made under the lock, so the caller can use it after
        // another thread has changed the member.
        std::lock_guard<std::mutex> guard(m_jobMutex);
        return m_activeJob;
    }
    void setActiveJob(const QString& name)
    {
        std::lock_guard<std::mutex> guard(m_jobMutex);
        m_activeJob = name;
    }

    ServiceSimRunner m_sim;
    QThread m_thread;
    // Has no parent and is owned by this class, which deletes it in cleanupTestCase().
    PollStatus* m_poller = nullptr;
    // Mutable because activeJob() is const and still has to lock it.
    mutable std::mutex m_jobMutex;
    QString m_activeJob;
};

VELMARIN_TEST_GUILESS_MAIN(tst_PollStatus)
#include "tst_pollstatus.moc"

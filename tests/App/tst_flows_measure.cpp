// Measuring end to end: the program's screen manager over the real back end
// and a real service-sim, driven only by taps and keys on what the screens
// show. An averaging job measured to its end and saved, an SMC series
// force-finished, the automatic-measurement countdown (also after Back and
// No on the stop question while it runs), a refused trigger left behind by
// Back without targeting reads on the job list, and the connection
// lost in the middle of a measurement. Time runs for real here; every wait
// is bounded.

#include "DataManager.h"
#include "FlowFixture.h"
#include "GUIAPI.h"
#include "PollStatus.h"
#include "QueuedSpy.h"
#include "TargetingScreen.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {
constexpr long kMeasure = 0x41000000;
constexpr long kTargetingInfo = 0x41000220;
constexpr long kState = 0x10000000;
constexpr long kForceFinish = 0x40010060;
constexpr long kJobSaved = 0x40010070;

// "Door" is an SMC series of two good measurements that needs five to end
// by itself; "Roof" and "Trunk" are plain jobs with room left; "Bonnet"
// averages three.
const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "set measurement.measuring_ms 200\n"
                         "set measurement.calculating_ms 100\n"
                         "set measurement.smc_good 5\n"
                         "set measurement.smc_max 8\n"
                         "set jobs.max 1000\n"
                         "job-add f1 Door mode=SMC size=3 samples=2\n"
                         "job-add f2 Roof size=5 samples=1\n"
                         "job-add f3 Trunk size=5 samples=1\n"
                         "job-add f4 Bonnet mode=AVERAGE size=3\n";

bool payloadNames(const QByteArray& payload, const QString& name)
{
    return payload.contains(name.toUtf8());
}
} // namespace

class tst_FlowsMeasure : public QObject
{
    Q_OBJECT

private:
    FlowFixture m_flow;

    QString jobState(const QString& name)
    {
        return m_flow.sim().sendControl(QStringLiteral("job-state ") + name);
    }


    // The targeting screen shown and its live loop asking the service.
    bool targetingRuns()
    {
        if (!m_flow.waitForScreen(QStringLiteral("TargetingScreen")))
            return false;
        const int before = m_flow.received(kTargetingInfo);
        return QTest::qWaitFor([&] { return m_flow.received(kTargetingInfo) > before + 2; }, TestSupport::bound(10000));
    }

private slots:
    void initTestCase()
    {
        UserParams* params = UserParams::instance();
        params->setEnableViewMeasurements(true);
        params->setAllowSync(false);
        params->setSampleTempCheckEnabled(false);
        QVERIFY2(m_flow.start(QString::fromLatin1(kScenario)), m_flow.why());
    }

    void init()
    {
        UserParams::instance()->setAutoMeasure(false);
        QVERIFY2(m_flow.reset(), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("sensors-clear")), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
    }

    void cleanup()
    {
        // No flow leaves a measurement running into the next one.
        QTRY_VERIFY_WITH_TIMEOUT(!DataManager::instance()->isMeasurementInProgress(), 10000);
    }

    void cleanupTestCase() { m_flow.finish(); }

    void averagingJobMeasuredToItsEndOnTheDetailsAndSaved()
    {
        QVERIFY2(m_flow.openJob(QStringLiteral("Bonnet")), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        const QString name = QStringLiteral("Bonnet");
        QCOMPARE(int(DataManager::instance()->getActiveJobObject().getJobAveragingMode()), int(JOB_AVG_MODE_SIMPLE_3));

        // The key, the button, the key: the third ends the job.
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(m_flow.measure(i != 1), qPrintable(QStringLiteral("measurement %1 not taken: %2").arg(i + 1).arg(m_flow.why())));
            if (i < 2)
                QTRY_COMPARE_WITH_TIMEOUT(jobState(name), QStringLiteral("OK 2001 %1 0").arg(i + 1), 10000);
        }
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobMeasureScreen"), 20000), m_flow.why());
        QCOMPARE(jobState(name), QStringLiteral("OK 2002 3 1"));
        const QList<QByteArray> measured = m_flow.history(kMeasure);
        QCOMPARE(measured.size(), 3);
        for (const QByteArray& payload : measured)
            QVERIFY(payloadNames(payload, name));

        // The check button saves it and goes back to the list.
        QVERIFY2(m_flow.waitForWidget(QStringLiteral("BtnNext")) && m_flow.tap(QStringLiteral("BtnNext")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QTRY_COMPARE(m_flow.history(kJobSaved).size(), 1);
        QVERIFY(payloadNames(m_flow.history(kJobSaved).first(), name));
        QCOMPARE(jobState(name), QStringLiteral("OK 2002 3 1"));
    }

    void smcSeriesTerminatedStoresItsAverage()
    {
        const int measurementsBefore = m_flow.received(kMeasure);
        QVERIFY2(m_flow.openJob(QStringLiteral("Door")), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        // Terminate is offered from the third measurement.
        QVERIFY(!m_flow.find(QStringLiteral("BtnSMCDone")));
        QVERIFY2(m_flow.measure(true), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(jobState(QStringLiteral("Door")), QStringLiteral("OK 2001 3 0"), 10000);
        QVERIFY2(m_flow.waitForWidget(QStringLiteral("BtnSMCDone")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnSMCDone")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("TerminateJobPopup")), m_flow.why());
        QCOMPARE(m_flow.received(kForceFinish), 0);
        QVERIFY2(m_flow.tap(QStringLiteral("BtnStoreAverage")), m_flow.why());

        QVERIFY2(m_flow.waitForText(QStringLiteral("SMC force finished, all readings averaged for result.")),
                 m_flow.why());
        QCOMPARE(m_flow.history(kForceFinish).size(), 1);
        QVERIFY(payloadNames(m_flow.history(kForceFinish).first(), QStringLiteral("Door")));
        QCOMPARE(jobState(QStringLiteral("Door")), QStringLiteral("OK 2003 3 1"));
        QCOMPARE(m_flow.popups().size(), 1);
        QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobMeasureScreen"), 15000), m_flow.why());
        QCOMPARE(m_flow.received(kMeasure), measurementsBefore + 1);
    }

    void automaticMeasurementCountdownMeasuresByItself()
    {
        UserParams::instance()->setAutoMeasure(true);
        UserParams::instance()->setAutoMeasureTimeout(1.0f);
        const int measurementsBefore = m_flow.received(kMeasure);
        QVERIFY2(m_flow.openJob(QStringLiteral("Roof")), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QPointer<TargetingScreen> screen(m_flow.targeting());
        QVERIFY(screen);
        // Kept on the sample from the start: nothing is counted down.
        QVERIFY(!m_flow.find(QStringLiteral("labelAutoMeasure")));
        QCOMPARE(m_flow.received(kMeasure), measurementsBefore);

        // Lifted long enough, then set down: the countdown shows and measures.
        QVERIFY2(m_flow.control(QStringLiteral("switches 0 0 0")), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_PRESSED_AND_WAITING, 10000);
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
        QVERIFY2(m_flow.waitForWidget(QStringLiteral("labelAutoMeasure")), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(m_flow.received(kMeasure), measurementsBefore + 1, 10000);
        QVERIFY(payloadNames(m_flow.last(kMeasure), QStringLiteral("Roof")));
        QTRY_COMPARE_WITH_TIMEOUT(jobState(QStringLiteral("Roof")), QStringLiteral("OK 2001 2 0"), 10000);

        // Staying on the sample does not measure it again.
        QTRY_VERIFY_WITH_TIMEOUT(screen && screen->isLoopRunning(), 10000);
        QTRY_COMPARE(int(screen->autoMeasureState()), int(TARGETING_AUTO_MEASURE_NOT_READY));
        const int ticks = m_flow.received(kTargetingInfo);
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.received(kTargetingInfo) > ticks + 10, 10000);
        QCOMPARE(m_flow.received(kMeasure), measurementsBefore + 1);
        QCOMPARE(m_flow.topName(), QStringLiteral("TargetingScreen"));
    }

    void automaticMeasurementAfterBackThenNoDuringTheCountdown()
    {
        UserParams::instance()->setAutoMeasure(true);
        // Long enough for the taps to fall inside it.
        UserParams::instance()->setAutoMeasureTimeout(3.0f);
        const int measurementsBefore = m_flow.received(kMeasure);
        QVERIFY2(m_flow.openJob(QStringLiteral("Roof")), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QPointer<TargetingScreen> screen(m_flow.targeting());
        QVERIFY(screen);
        QVERIFY2(m_flow.control(QStringLiteral("switches 0 0 0")), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_PRESSED_AND_WAITING, 10000);
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
        QVERIFY2(m_flow.waitForWidget(QStringLiteral("labelAutoMeasure")), m_flow.why());

        // Back, and the countdown runs out behind "Stop Measuring?"; then No.
        QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("DeletePopup")), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(screen && !screen->isAutoMeasureDelayArmed(), 10000);
        QVERIFY2(m_flow.tap(QStringLiteral("BtnCancel")), m_flow.why());
        QTRY_VERIFY(m_flow.popups().isEmpty());
        QCOMPARE(m_flow.received(kMeasure), measurementsBefore);

        // Lifted and set down again: measured by itself.
        QVERIFY2(m_flow.control(QStringLiteral("switches 0 0 0")), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_PRESSED_AND_WAITING, 10000);
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(m_flow.received(kMeasure), measurementsBefore + 1, 10000);
        QVERIFY(payloadNames(m_flow.last(kMeasure), QStringLiteral("Roof")));

        // Once: staying on the sample measures nothing more.
        QTRY_VERIFY_WITH_TIMEOUT(screen && screen->isLoopRunning(), 10000);
        QTRY_COMPARE(int(screen->autoMeasureState()), int(TARGETING_AUTO_MEASURE_NOT_READY));
        const int ticks = m_flow.received(kTargetingInfo);
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.received(kTargetingInfo) > ticks + 20, 10000);
        QCOMPARE(m_flow.received(kMeasure), measurementsBefore + 1);
        QCOMPARE(m_flow.topName(), QStringLiteral("TargetingScreen"));
    }

    void refusedTriggerLeavesNoTargetingReadsBehindTheScreen()
    {
        // Leaving by Back clears the job's samples: no later flow measures "Roof".
        QVERIFY2(m_flow.openJob(QStringLiteral("Roof")), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        // Refused as not calibrated (0x407); the service stays in targeting mode.
        QVERIFY2(m_flow.control(QStringLiteral("calibration-status required")), m_flow.why());
        QVERIFY2(m_flow.measure(true), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("ErrorPopup")), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("calibration-status good")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());

        QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("DeletePopup")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnConfirm")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        // On the job list: the state polled as while idle, the targeting
        // picture no longer fetched.
        const int states = m_flow.received(kState);
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.received(kState) >= states + 2, 5000);
        const int reads = m_flow.received(kTargetingInfo);
        const int later = m_flow.received(kState);
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.received(kState) >= later + 4, 5000);
        QCOMPARE(m_flow.received(kTargetingInfo), reads);
        QCOMPARE(m_flow.topName(), QStringLiteral("JobListScreen"));
    }

    void lostConnectionDuringAMeasurementShowsTheErrorScreenAndTheWayBack()
    {
        QVERIFY2(m_flow.control(QStringLiteral("set measurement.measuring_ms 5000")), m_flow.why());
        QVERIFY2(m_flow.openJob(QStringLiteral("Trunk")), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QVERIFY2(m_flow.measure(true), m_flow.why());

        // Gone while it measures: the error screen alone over the job list.
        m_flow.sim().stop();
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("SadPuppyScreen")), m_flow.why());
        QCOMPARE(m_flow.stackNames(), (QStringList{QStringLiteral("JobListScreen"), QStringLiteral("SadPuppyScreen")}));
        QVERIFY2(m_flow.findText(QStringLiteral("Error")), "the error screen has no title");

        QueuedSpy up(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected);
        QVERIFY2(m_flow.restartService(), m_flow.why());
        QTRY_VERIFY(!up.isEmpty());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
        QTRY_VERIFY_WITH_TIMEOUT(!DataManager::instance()->isMeasurementInProgress(), 10000);

        // The service started again from its scenario; measuring works over
        // the new connection.
        QVERIFY2(m_flow.control(QStringLiteral("set measurement.measuring_ms 200")), m_flow.why());
        QVERIFY2(m_flow.openJob(QStringLiteral("Trunk")), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QVERIFY2(m_flow.measure(true), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(jobState(QStringLiteral("Trunk")), QStringLiteral("OK 2001 2 0"), 10000);
        QCOMPARE(m_flow.topName(), QStringLiteral("TargetingScreen"));
    }

    void errorScreenStaysWhileTheServiceIsAwayPastTheMeasurementsTimeLimit()
    {
        // The measurement's time limit shortened, so that it runs out while
        // the service is away.
        PollStatus& poller = DataManager::instance()->poller();
        const PollStatus::Intervals before = poller.intervals();
        PollStatus::Intervals shortKill = before;
        shortKill.measurementKillMs = 1500;
        poller.setIntervals(shortKill);
        auto restore = qScopeGuard([&] { poller.setIntervals(before); });
        QVERIFY2(m_flow.control(QStringLiteral("set measurement.measuring_ms 5000")), m_flow.why());
        QVERIFY2(m_flow.openJob(QStringLiteral("Trunk")), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QVERIFY2(m_flow.measure(true), m_flow.why());

        QueuedSpy down(API_SignalMaster::instance(), &API_SignalMaster::TcpDisconnected);
        m_flow.sim().stop();
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("SadPuppyScreen")), m_flow.why());
        // The link's watchdog finds it down every 100 ms: 30 of its ticks
        // are well past the time limit of the measurement.
        const int ticks = down.count();
        QTRY_VERIFY_WITH_TIMEOUT(down.count() > ticks + 30, 20000);
        QCOMPARE(m_flow.stackNames(), (QStringList{QStringLiteral("JobListScreen"), QStringLiteral("SadPuppyScreen")}));
        // Whatever else asks to go home meanwhile.
        API_SignalMaster::instance()->emitGoHome();
        QCoreApplication::processEvents();
        QCOMPARE(m_flow.stackNames(), (QStringList{QStringLiteral("JobListScreen"), QStringLiteral("SadPuppyScreen")}));

        // Back: the synchronisation goes home.
        QVERIFY2(m_flow.restartService(), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
        QTRY_VERIFY_WITH_TIMEOUT(!DataManager::instance()->isMeasurementInProgress(), 10000);
        QVERIFY2(m_flow.control(QStringLiteral("set measurement.measuring_ms 200")), m_flow.why());
    }
};

VELMARIN_TEST_MAIN(tst_FlowsMeasure)
#include "tst_flows_measure.moc"

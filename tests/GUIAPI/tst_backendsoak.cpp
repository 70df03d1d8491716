// A bounded soak of the headless back end against service-sim: replies late
// by 0-50 ms, connections dropped now and then, operations triggered from
// this (user-interface) thread while the data manager's getters are
// hammered. Every wait is bounded; each reconnection must be followed by a
// fresh synchronisation.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "MeasureAPI.h"
#include "PollStatus.h"
#include "ServiceSimRunner.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Twelve cycles give four link drops, in cycles 2, 5, 8 and 11. The two waits below are in
// milliseconds and pass through TestSupport::bound before use.
const int kCycles = 12;
const int kOutcomeWaitMs = 8000;
const int kSyncWaitMs = 20000;

// Resident memory of this process in kB, taken from the VmRSS line of /proc/self/status. It gives
// 0 when the file cannot be opened or has no such line, so 0 means unknown.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(status.readAll());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)")).match(text);
    return m.hasMatch() ? m.captured(1).toLong() : 0;
}

} // namespace

// initTestCase brings the back end up once and leaves it connected, synchronised and with an
// active job; soak() relies on all three. The signals only bump counters, and the test compares a
// counter with the value it noted earlier.
class tst_BackEndSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::makeTemporaryDeviceRoot();
        // The scripted operations last 100 to 150 ms a phase, far below the outcome wait, so many
        // cycles fit in a short run. The job added here is the one looked up by name below.
        QVERIFY(m_sim.start(QStringLiteral("calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                                           "set measurement.measuring_ms 150\n"
                                           "set measurement.calculating_ms 100\n"
                                           "set calibration.duration_ms 150\n"
                                           "set refcheck.duration_ms 150\n"
                                           "set selftest.duration_ms 150\n"
                                           "set power.reboot_offline_ms 200\n"
                                           "job-add f1 Soak\n")));
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        registerQueuedMetaTypes();
        startBackEnd();
        m_dm = DataManager::instance();
        m_dm->setInitCompleteDelay(0);
        PollStatus::Intervals iv;
        // Kept below kOutcomeWaitMs, 3000 against 8000, so this interval runs out while the cycle
        // is still waiting.
        iv.measurementKillMs = 3000;
        m_dm->poller().setIntervals(iv);

        API_SignalMaster* h = API_SignalMaster::instance();
        // Builds a slot that takes no arguments, so it also fits signals that carry some, such as
        // MeasurementIssue. It holds a reference to the counter, which must therefore be a member
        // and not a local.
        auto count = [](int& n) { return [&n] { ++n; }; };
        // Connected before Init() starts the link, so the first connection and synchronisation are
        // counted too; the closing comparison in soak() needs that.
        connect(h, &API_SignalMaster::TcpReconnected, this, count(m_reconnected));
        connect(m_dm, &DataManager::DataManagerInitComplete, this, count(m_synchronised));
        // Any of these six signals counts as an outcome. One operation may raise several, so the
        // counter tells that something ended, not how many operations did.
        connect(h, &API_SignalMaster::CalculationComplete, this, count(m_outcomes));
        connect(h, &API_SignalMaster::CalibrationComplete, this, count(m_outcomes));
        connect(h, &API_SignalMaster::ReferenceCheckComplete, this, count(m_outcomes));
        connect(h, &API_SignalMaster::SelfTestTestComplete, this, count(m_outcomes));
        connect(h, &API_SignalMaster::MeasurementIssue, this, count(m_outcomes));
        connect(h, &API_SignalMaster::GoHome, this, count(m_outcomes));

        Commands::instance()->setWatchdogInterval(100);
        Commands::instance()->Init();
        // The job can be found by name only after the first synchronisation has brought the job
        // list over.
        QTRY_VERIFY_WITH_TIMEOUT(m_synchronised >= 1, kSyncWaitMs);
        m_dm->setActiveJob(m_dm->findJobByName(QStringLiteral("Soak")));
    }

    void soak()
    {
        // A fixed seed gives the same draws in each run; the timing between the threads still
        // varies.
        QRandomGenerator rng(20261216);
        long rssAfterWarmUp = 0;
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            // Late replies for the next stretch of commands.
            m_sim.sendControl(QStringLiteral("clear-faults"));
            // Three late faults, each with a delay of 0 to 50 ms for the next 1 to 20 replies.
            for (int i = 0; i < 3; ++i)
                m_sim.sendControl(QStringLiteral("fault late ms=%1 next=%2")
                                      .arg(rng.bounded(51))
                                      .arg(1 + rng.bounded(20)));
            // Every third cycle drops the link. Both counters are noted before the fault is set,
            // so a reconnection that comes while the operation is still being waited for is not
            // missed.
            const bool drop = cycle % 3 == 2;
            const int syncsBefore = m_synchronised;
            const int reconnectsBefore = m_reconnected;
            if (drop)
                m_sim.sendControl(QStringLiteral("fault close-before skip=%1 next=1").arg(rng.bounded(6)));

            // Noted before the trigger, so an outcome raised during the call itself counts.
            const int outcomesBefore = m_outcomes;
            trigger(static_cast<int>(rng.bounded(4)));
            // The result is ignored on purpose: an operation hit by a fault may end without an
            // outcome, and the checks below decide whether the back end recovered.
            hammerUntil([&] { return m_outcomes > outcomesBefore; }, kOutcomeWaitMs);

            if (drop) {
                // Whatever the operation did, the link comes back and the
                // data manager synchronises afresh.
                QVERIFY2(hammerUntil([&] { return m_reconnected > reconnectsBefore; }, kSyncWaitMs),
                         qPrintable(QStringLiteral("cycle %1: no reconnection").arg(cycle)));
                QVERIFY2(hammerUntil([&] { return m_synchronised > syncsBefore; }, kSyncWaitMs),
                         qPrintable(QStringLiteral("cycle %1: no synchronisation").arg(cycle)));
                // Chosen again after the fresh synchronisation, so the next cycle starts with an
                // active job.
                m_dm->setActiveJob(m_dm->findJobByName(QStringLiteral("Soak")));
            }
            // Back to idle before the next cycle.
            m_sim.sendControl(QStringLiteral("clear-faults"));
            m_sim.sendControl(QStringLiteral("state state INIT"));
            // Waits for the data manager's own copy of the state, which follows the simulator's
            // only after a poll.
            QVERIFY2(hammerUntil([&] { return m_dm->getSystemStatus().getSystemState() == STATE_INIT; }, kSyncWaitMs),
                     qPrintable(QStringLiteral("cycle %1: not back to idle").arg(cycle)));
            // By the end of cycle 2 each kind of cycle, with and without a drop, has run once. The
            // figures are only printed, with no limit checked.
            if (cycle == 2)
                rssAfterWarmUp = residentKb();
        }
        // Exactly one synchronisation for each connection, the first included. With four drops
        // there must be at least 1 + 12 / 3 = 5 connections.
        QCOMPARE(m_synchronised, m_reconnected);
        QVERIFY(m_reconnected >= 1 + kCycles / 3);
        qInfo("resident memory: %ld kB after warm-up, %ld kB at the end", rssAfterWarmUp, residentKb());
    }

private:
    // Takes 0 to 3, as drawn by the caller; 3 falls to the self-test, the only case that uses the
    // TEST value.
    void trigger(int which)
    {
        TEST test;
        test.num = 1;
        switch (which) {
        case 0: MeasAPI_TriggerMeasurement(); break;
        case 1: MeasAPI_TriggerUserCalibration(); break;
        case 2: MeasAPI_TriggerReferenceCheck(); break;
        default: MeasAPI_TriggerSelfTest(test); break;
        }
    }

    // Calls the getters the screens use while events are processed, until
    // the condition holds or the time is up.
    template <typename Condition>
    bool hammerUntil(Condition done, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        // The condition is tested before the clock, so one that already holds returns true at
        // once, even with no time left.
        while (!done()) {
            if (clock.elapsed() > TestSupport::bound(timeoutMs))
                return false;
            // The values are of no interest. The calls are made for their contention with the data
            // manager's thread, which is working at the same time.
            const SystemStatus status = m_dm->getSystemStatus();
            const QVector<Job> jobs = m_dm->getAllJobs();
            const unsigned int n = m_dm->getNumberOfJobs();
            const Job active = m_dm->getActiveJobObject();
            m_dm->getCalState();
            m_dm->getDataInitialized();
            Q_UNUSED(status);
            Q_UNUSED(jobs);
            Q_UNUSED(n);
            Q_UNUSED(active);
            // Signals queued from other threads are delivered here. Without this call the counters
            // would stand still and each wait would time out.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QTest::qSleep(2);
        }
        return true;
    }

    ServiceSimRunner m_sim;
    DataManager* m_dm = nullptr;
    // Plain ints are enough: the slots have this object as context and so run in its thread, the
    // one that reads the counters.
    int m_reconnected = 0;
    int m_synchronised = 0;
    int m_outcomes = 0;
};

VELMARIN_TEST_GUILESS_MAIN(tst_BackEndSoak)
#include "tst_backendsoak.moc"

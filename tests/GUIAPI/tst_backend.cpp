// The back end as the program starts it, without the screens, against
// service-sim: it synchronises, polls, and a scripted measurement leaves
// the expected trace on the hub.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "MeasureAPI.h"
#include "ServiceSimRunner.h"
#include "TestSupport.h"

#include <QTest>

namespace {

// The hub's signals as they reach the user-interface thread (queued from the
// data-manager thread, so in the order raised).
class HubTrace : public QObject
{
public:
    HubTrace()
    {
        API_SignalMaster* h = API_SignalMaster::instance();
        auto note = [this](const char* name) { return [this, name] { items << QLatin1String(name); }; };
        connect(h, &API_SignalMaster::TcpReconnected, this, note("TcpReconnected"));
        connect(h, &API_SignalMaster::TriggerResumeIdle, this, note("TriggerResumeIdle"));
        connect(h, &API_SignalMaster::GoHome, this, note("GoHome"));
        connect(h, &API_SignalMaster::TriggerMeasurement, this, note("TriggerMeasurement"));
        connect(h, &API_SignalMaster::MeasurementStarted, this, note("MeasurementStarted"));
        connect(h, &API_SignalMaster::MeasurementComplete, this, note("MeasurementComplete"));
        connect(h, &API_SignalMaster::CalculationComplete, this, note("CalculationComplete"));
        connect(h, &API_SignalMaster::JobInfoUpdated, this, note("JobInfoUpdated"));
        connect(h, &API_SignalMaster::LockStarted, this, note("LockStarted"));
        connect(h, &API_SignalMaster::MeasurementIssue, this,
                [this](int issue) { items << QStringLiteral("MeasurementIssue %1").arg(issue); });
        connect(h, &API_SignalMaster::StatusUpdated, this, [this](SystemStatus s) {
            items << QStringLiteral("StatusUpdated %1").arg(int(s.getSystemState()));
        });
    }
    // From the first occurrence of an item on, runs of equal status
    // snapshots folded into one.
    QStringList from(const QString& first) const
    {
        QStringList out;
        for (int i = items.indexOf(first); i >= 0 && i < items.size(); ++i) {
            if (!out.isEmpty() && out.last() == items.at(i) && items.at(i).startsWith(QLatin1String("StatusUpdated")))
                continue;
            out << items.at(i);
        }
        return out;
    }
    QStringList items;
};

} // namespace

class tst_BackEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::makeTemporaryDeviceRoot();
        // Both phases of the measurement below are seen by the poller's
        // 100 ms ticks, in a slow build too.
        QVERIFY(m_sim.start(QStringLiteral("calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                                           "set measurement.measuring_ms %1\n"
                                           "set measurement.calculating_ms %2\n"
                                           "job-add f1 Fender\n")
                                .arg(TestSupport::bound(400))
                                .arg(TestSupport::bound(300))));
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        registerQueuedMetaTypes();
    }

    void scriptedMeasurementLeavesTheExpectedTrace()
    {
        HubTrace trace;
        startBackEnd();
        DataManager* dm = DataManager::instance();
        int synchronised = 0;
        connect(dm, &DataManager::DataManagerInitComplete, this, [&synchronised] { ++synchronised; });
        // The link starts as when the job list is shown.
        Commands::instance()->setWatchdogInterval(100);
        Commands::instance()->Init();
        QTRY_VERIFY_WITH_TIMEOUT(synchronised == 1, 10000);
        QTRY_VERIFY(trace.items.contains(QStringLiteral("StatusUpdated 2")));
        // The mirror cleared at start-up, then the connection, the
        // synchronisation (its jobs and status), home and idle polling.
        const QStringList start = trace.from(QStringLiteral("JobInfoUpdated")).mid(0, 7);
        QCOMPARE(start, (QStringList{QStringLiteral("JobInfoUpdated"), QStringLiteral("TcpReconnected"),
                                     QStringLiteral("JobInfoUpdated"), QStringLiteral("JobInfoUpdated"),
                                     QStringLiteral("GoHome"), QStringLiteral("TriggerResumeIdle"),
                                     QStringLiteral("StatusUpdated 2")}));

        dm->setActiveJob(dm->findJobByName(QStringLiteral("Fender")));
        QCOMPARE(dm->getActiveJobObject().getName(), QStringLiteral("Fender"));
        MeasAPI_TriggerMeasurement();
        QTRY_VERIFY_WITH_TIMEOUT(trace.items.contains(QStringLiteral("CalculationComplete")), 10000);
        QTRY_VERIFY(trace.items.lastIndexOf(QStringLiteral("StatusUpdated 2"))
                    > trace.items.indexOf(QStringLiteral("CalculationComplete")));

        // An idle tick may still come between the trigger and its start.
        QVERIFY(trace.items.indexOf(QStringLiteral("TriggerMeasurement"))
                < trace.items.indexOf(QStringLiteral("MeasurementStarted")));
        const QStringList expected{QStringLiteral("MeasurementStarted"),
                                   QStringLiteral("StatusUpdated 3"),
                                   QStringLiteral("StatusUpdated 7"),
                                   // The dispatch of the idle snapshot: the
                                   // counters moved, and the active job's
                                   // entity change.
                                   QStringLiteral("StatusUpdated 2"),
                                   QStringLiteral("JobInfoUpdated"),
                                   QStringLiteral("JobInfoUpdated"),
                                   QStringLiteral("MeasurementIssue -1"),
                                   QStringLiteral("MeasurementComplete"),
                                   QStringLiteral("CalculationComplete"),
                                   QStringLiteral("StatusUpdated 2")};
        const QStringList actual = trace.from(QStringLiteral("MeasurementStarted"));
        QVERIFY2(actual.mid(0, expected.size()) == expected, qPrintable(actual.join(QLatin1String(", "))));
        QCOMPARE(dm->getActiveJobObject().getName(), QStringLiteral("Fender"));
        QVERIFY(m_sim.sendControl(QStringLiteral("job-state Fender")).startsWith(QLatin1String("OK")));
        QVERIFY(!MeasAPI_GetMeasurementInProcess());
    }

private:
    ServiceSimRunner m_sim;
};

VELMARIN_TEST_GUILESS_MAIN(tst_BackEnd)
#include "tst_backend.moc"

// The status dispatch against service-sim: every settings bit re-reads its
// parameter, the state, lock and calibration-validity rules, the job
// refreshes of counters and entity changes, the error check outside an
// operation. The poller is stopped after the synchronisation so that only
// the statuses of the test are dispatched.

#include "Commands.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemAPI.h"
#include "SystemStatus.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "UserParams.h"

#include <QTest>

namespace {

// Signals of the data manager and the hub, in the order they arrive here.
class DispatchTrace : public QObject
{
public:
    // Each connection names this object as its context. A signal raised in the test's own thread
    // therefore runs its lambda at once, one raised in another thread waits for the event loop,
    // and the connections end with the trace. Only what is raised after its construction is
    // recorded, so a test builds it after its setup.
    DispatchTrace(DataManager* dm)
    {
        API_SignalMaster* h = API_SignalMaster::instance();
        // The inner lambda keeps just the pointer to the name, so a name must outlive the
        // connection; the string literals passed below do.
        auto note = [this](const char* name) { return [this, name] { items << QLatin1String(name); }; };
        // The state is noted as its number: STATE_INIT appears as "state 2" and STATE_LOCK as
        // "state 5" in the expected lists.
        connect(dm, &DataManager::updateSystemState, this,
                [this](SYSTEM_STATE_T s) { items << QStringLiteral("state %1").arg(int(s)); });
        connect(dm, &DataManager::updatePercentComplete, this,
                [this](int p) { items << QStringLiteral("percent %1").arg(p); });
        connect(dm, &DataManager::updateBatteryChargePercent, this,
                [this](int p) { items << QStringLiteral("charge %1").arg(p); });
        connect(dm, &DataManager::updateWifiLevel, this, [this](int p) { items << QStringLiteral("wifi level %1").arg(p); });
        connect(dm, &DataManager::updateCalValid, this,
                [this](bool v) { items << QStringLiteral("calvalid %1").arg(v ? 1 : 0); });
        connect(dm, &DataManager::languageChanged, this,
                [this](const QString& c) { items << QStringLiteral("language ") + c; });
        connect(dm, &DataManager::displayBrightnessChanged, this, note("brightness"));
        connect(dm, &DataManager::beeperVolumeChanged, this, note("volume"));
        connect(dm, &DataManager::wifiSettingsChanged, this, note("wifi settings"));
        connect(dm, &DataManager::loadWifiSettingsComplete, this, note("wifi loaded"));
        connect(dm, &DataManager::autoMeasureChanged, this, note("automeasure"));
        connect(dm, &DataManager::powerDisplayOffTimeChanged, this, note("display off"));
        connect(dm, &DataManager::powerStandbyTimeChanged, this, note("standby"));
        connect(dm, &DataManager::powerOffTimeChanged, this, note("power off"));
        connect(dm, &DataManager::paramUpdate, this, note("params"));
        // The brackets keep an empty header visible, as in "message [] Service due". Passing both
        // strings to one arg() call keeps a percent sign in the header from being taken for a
        // place marker.
        connect(dm, &DataManager::showMessageBox, this, [this](const QString& header, const QString& text) {
            items << QStringLiteral("message [%1] %2").arg(header, text);
        });
        connect(dm, &DataManager::updateOrientatonEnabled, this,
                [this](bool on) { items << QStringLiteral("orientation %1").arg(on ? 1 : 0); });
        connect(h, &API_SignalMaster::LockStarted, this, note("lock"));
        connect(h, &API_SignalMaster::GoHome, this, note("home"));
        connect(h, &API_SignalMaster::GoToLabMode, this, note("labmode"));
        connect(h, &API_SignalMaster::GoToWhiteCalibration, this, note("white calibration"));
        connect(h, &API_SignalMaster::GoToRefCheck, this, note("refcheck"));
        connect(h, &API_SignalMaster::TriggerTargetingStop, this, note("targeting stop"));
        connect(h, &API_SignalMaster::JobInfoUpdated, this, note("jobs"));
        connect(h, &API_SignalMaster::MeasurementIssue, this,
                [this](int issue) { items << QStringLiteral("issue %1").arg(issue); });
    }
    QStringList items;
};

// The fields not set here keep their defaults. The state equals that of the status init()
// dispatches, so a test using this status as it stands causes no "state" item.
SystemStatus statusWith(unsigned int bits)
{
    SystemStatus s;
    s.setSystemState(STATE_INIT);
    s.setSettingsBits(bits);
    return s;
}

} // namespace

class tst_DataManagerStatus : public QObject
{
    Q_OBJECT

private slots:
    // The synchronisation needs the live connection, so polling is stopped only after it. A failed
    // check here makes Qt Test skip the test functions.
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::makeTemporaryDeviceRoot();
        m_dm = ServiceLink::startAndSynchronise(m_sim);
        QVERIFY(m_dm);
        stopPolling();
    }

    // Runs before each test function and each data row. It brings three places back to a known
    // start: the faults set at the service, the parameters mirrored here, and the last status that
    // the next one is compared with.
    void init()
    {
        control(QStringLiteral("clear-faults"));
        // Withdraws what a row's "fail N" left behind, since settingsBit() does not do so itself.
        control(QStringLiteral("parameter-fail none"));
        // Rows that expect no signal count on these defaults: writing 0 to parameter 13 must find
        // automatic measurement already off.
        UserParams::instance()->setDefaults();
        // Dispatched before a test builds its trace, so signals it raises are not recorded.
        // Without it, the state or percentage left by the previous test would decide which changes
        // the next one sees.
        m_dm->setSystemStatus(statusWith(0));
    }

    void cleanup() { stopPolling(); }

    // The number in a row's name is the bit position: bit 20 is 0x100000, and bits 25 and 27
    // together are 0x2000000 + 0x8000000 = 0xA000000. The setup lines are run by apply() in their
    // order, and the expected list is the complete trace, so an empty one demands silence.
    void settingsBit_data()
    {
        QTest::addColumn<unsigned int>("bits");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("expected");

        // The QStringList parameters let the rows use plain braces, which the stream operator
        // could not take. The values must follow the order and types of the columns above.
        auto row = [](const char* name, unsigned int bits, QStringList setup, QStringList expected) {
            QTest::newRow(name) << bits << setup << expected;
        };
        row("0 language", 0x1, {"p 18 de"}, {"language de"});
        // apply() keeps everything after the second blank, so the service holds " EN " with its
        // blanks. No signal may follow, because case and surrounding blanks do not make it a
        // different language from the current one.
        row("0 language in other capitals and blanks", 0x1, {"p 18  EN "}, {});
        row("2 brightness", 0x4, {"brightness 42"}, {"brightness"});
        row("3 volume", 0x8, {"volume 9"}, {"volume"});
        row("5 Wi-Fi settings", 0x20, {}, {"wifi settings"});
        row("15 default job size", 0x8000, {"p 8 7"}, {"params"});
        row("14 default job name", 0x4000, {"p 7 PAINT"}, {"params"});
        row("20 automatic measurement", 0x100000, {"p 13 1"}, {"automeasure"});
        // The counterpart of the row above: the parameter is read again but equals the mirrored
        // value, so no change is announced.
        row("20 automatic measurement unchanged", 0x100000, {"p 13 0"}, {});
        row("16 display-off time", 0x10000, {"p 9 120"}, {"display off"});
        row("17 standby time", 0x20000, {"p 10 900"}, {"standby"});
        row("18 power-off time", 0x40000, {"p 11 7200"}, {"power off"});
        row("21 text message", 0x200000, {"p 14 Service due"}, {"message [] Service due"});
        // This bit raises none of the traced signals, so its effect is checked on UserParams after
        // the dispatch; the measuring circle of bit 11 is checked the same way.
        row("22 view measurements of completed jobs", 0x400000, {"p 17 1"}, {});
        row("23 Wi-Fi list", 0x800000, {}, {"wifi loaded", "wifi settings"});
        // Shows the order of handling: bit 5 comes first with its one signal, then bit 23 with its
        // two. The settings signal therefore appears twice and is not merged.
        row("5 and 23 together", 0x800020, {}, {"wifi settings", "wifi loaded", "wifi settings"});
        row("11 measuring circle", 0x800, {"p 46 circle-b"}, {});
        // The odd capitals show that the mode name is matched without regard to case. The name and
        // the count of 5 together give JOB_AVG_MODE_SIMPLE_5, and the two bits raise a single
        // "params".
        row("25 and 27 averaging, AVERAGE of 5", 0xA000000, {"p 1000 aVeRaGe", "p 1013 5"}, {"params"});
        row("26 averaging SMC", 0x4000000, {"p 1000 smc", "p 1001 2", "p 1002 6"}, {"params"});
        row("29 orientation switch", 0x20000000, {"p 19 0"}, {"orientation 0"});
        row("4 filter files that cannot be read", 0x10, {}, {"issue -92934"});
        // The job is added before parameter 1050 names it, because the dispatch must find it at
        // the service and make it the active job.
        row("30 online-mode job", 0x40000000, {"job LabJob", "p 1050 LabJob"}, {"labmode"});
        row("19 white calibration request", 0x80000, {"p 1060 1"}, {"white calibration", "targeting stop"});
        row("19 reference-check request", 0x80000, {"p 1060 2"}, {"refcheck", "targeting stop"});
        // Only the values 1 and 2 start something; 3 must not even stop the targeting.
        row("19 other request value", 0x80000, {"p 1060 3"}, {});
        // The service does hold the new value 1, but its read is refused. The mirror must keep its
        // old value and stay silent, where the plain row for bit 20 announces the change.
        row("failed read does nothing", 0x100000, {"p 13 1", "fail 13"}, {});
        // Sets bits 1, 6 and 31 (0x2 + 0x40 + 0x80000000), to which the dispatch attaches no
        // action.
        row("meaningless bits", 0x80000042u, {}, {});
    }

    void settingsBit()
    {
        QFETCH(unsigned int, bits);
        QFETCH(QStringList, setup);
        QFETCH(QStringList, expected);
        for (const QString& line : setup)
            apply(line);

        DispatchTrace trace(m_dm);
        m_dm->setSystemStatus(statusWith(bits));
        // Delivers signals that were raised in another thread and are still queued for the trace.
        // Without it, an unwanted late signal would go unseen.
        QCoreApplication::processEvents();
        QCOMPARE(trace.items, expected);

        // The row's name selects the further check. The blank in a prefix such as "2 " matters, as
        // without it the rows for bits 20 to 29 would match too. The language check compares the
        // whole name, to leave out the second language row.
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        UserParams* up = UserParams::instance();
        if (row == QLatin1String("0 language"))
            QCOMPARE(up->getLanguageCode(), QStringLiteral("de"));
        else if (row.startsWith(QLatin1String("2 ")))
            QCOMPARE(up->getDisplayBrightness(), 42u);
        else if (row.startsWith(QLatin1String("15 ")))
            QCOMPARE(up->getJobDefaultSize(), 7u);
        else if (row.startsWith(QLatin1String("22 ")))
            QVERIFY(up->getEnableViewMeasurements());
        else if (row.startsWith(QLatin1String("11 ")))
            QVERIFY(up->getMeasuringCircleID().endsWith(QLatin1String("/circle-b")));
        else if (row.startsWith(QLatin1String("25 ")))
            QCOMPARE(int(up->getJobDefaultAvgInfo().mode), int(JOB_AVG_MODE_SIMPLE_5));
        else if (row.startsWith(QLatin1String("26 ")))
            QCOMPARE(int(up->getJobDefaultAvgInfo().mode), int(JOB_AVG_MODE_SMC));
        else if (row.startsWith(QLatin1String("30 ")))
            QCOMPARE(m_dm->getActiveJobObject().getName(), QStringLiteral("LabJob"));
        else if (row == QLatin1String("failed read does nothing"))
            QVERIFY(!up->getAutoMeasure());
        // Put back what a row changed on the service.
        apply(QStringLiteral("p 18 en"));
        apply(QStringLiteral("p 13 0"));
        apply(QStringLiteral("p 19 1"));
        apply(QStringLiteral("p 1060 0"));
    }

    // A set bit 21 counts as a new message even when the text and the whole status equal the
    // previous ones. Comparing with the last text, as is done for automatic measurement, would
    // swallow a repeated message.
    void sameMessageTwiceShowsItTwice()
    {
        apply(QStringLiteral("p 14 hello"));
        DispatchTrace trace(m_dm);
        m_dm->setSystemStatus(statusWith(0x200000));
        m_dm->setSystemStatus(statusWith(0x200000));
        QCOMPARE(trace.items, (QStringList{QStringLiteral("message [] hello"), QStringLiteral("message [] hello")}));
    }

    void onlineModeEndsWithAnEmptyName()
    {
        apply(QStringLiteral("job Online"));
        apply(QStringLiteral("p 1050 Online"));
        // Enters online mode before the trace exists, so its "labmode" is not part of the expected
        // items.
        m_dm->setSystemStatus(statusWith(0x40000000));
        DispatchTrace trace(m_dm);
        // The same name again does nothing; then an empty one goes home.
        m_dm->setSystemStatus(statusWith(0x40000000));
        QVERIFY(trace.items.isEmpty());
        // The trailing blank matters: it gives the line an empty third field, so an empty string
        // is written.
        apply(QStringLiteral("p 1050 "));
        m_dm->setSystemStatus(statusWith(0x40000000));
        QCOMPARE(trace.items, (QStringList{QStringLiteral("home"), QStringLiteral("targeting stop")}));
        QVERIFY(UserParams::instance()->getLabModeJob().isEmpty());
    }

    // Home with online mode on, the service is asked for its job again: a
    // job it still holds comes back (the jobs read again only when the
    // list held whole lacks it), none clears the mirror, and an unanswered
    // question brings back the job the mirror holds rather than nothing.
    void onlineModeJobShownAgain_data()
    {
        // Only whether atService is empty counts; the job's actual name is chosen in the test.
        // listReads is the number of job list requests the call may cause.
        QTest::addColumn<QString>("atService");
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<bool>("jobNewToTheList");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("listReads");
        const QStringList labmode{QStringLiteral("labmode")};
        QTest::newRow("still held, in the list read whole") << "Online3" << false << false << labmode << 0;
        QTest::newRow("still held, new to the list") << "Online3" << false << true << labmode << 1;
        QTest::newRow("none any more") << "" << false << false << QStringList() << 0;
        QTest::newRow("the question not answered") << "Online3" << true << false << labmode << 0;
    }

    void onlineModeJobShownAgain()
    {
        QFETCH(QString, atService);
        QFETCH(bool, readFails);
        QFETCH(bool, jobNewToTheList);
        QFETCH(QStringList, expected);
        QFETCH(int, listReads);
        // Jobs added by earlier rows stay at the service, so Online3 would already be in the list.
        // The row that needs an unknown job takes a name of its own.
        const QString job = jobNewToTheList ? QStringLiteral("Online4") : QStringLiteral("Online3");
        // When the service has no job, the mirror still gets a name, so that there is something to
        // clear.
        const QString mirrored = atService.isEmpty() ? QStringLiteral("Online3") : job;
        if (!jobNewToTheList)
            apply(QStringLiteral("job ") + job);
        // The place of this load makes the difference between the rows: a job added before it is
        // in the list, while Online4, added after it, is missing and forces one more list read.
        QVERIFY(m_dm->loadJobs());
        if (jobNewToTheList)
            apply(QStringLiteral("job ") + job);
        apply(QStringLiteral("p 1050 ") + (atService.isEmpty() ? QString() : job));
        // Sets the mirror directly, without a status, to stand for online mode being on already.
        UserParams::instance()->setLabModeJob(mirrored);
        if (readFails)
            apply(QStringLiteral("fail 1050"));
        const int readsBefore = received("0x40010000");

        DispatchTrace trace(m_dm);
        m_dm->showOnlineModeJobAgain();
        QCoreApplication::processEvents();
        QCOMPARE(trace.items, expected);
        QCOMPARE(received("0x40010000") - readsBefore, listReads);
        // An empty trace must go with a cleared mirror. Otherwise the mirror and the active job
        // both name the job, which in the unanswered case can only come from the mirror.
        if (expected.isEmpty()) {
            QVERIFY(UserParams::instance()->getLabModeJob().isEmpty());
        } else {
            QCOMPARE(UserParams::instance()->getLabModeJob(), job);
            QCOMPARE(m_dm->getActiveJobObject().getName(), job);
        }
        control(QStringLiteral("parameter-fail none"));
        apply(QStringLiteral("p 1050 "));
    }

    // Two locked and two free statuses: the state is announced only when it changes, the lock at
    // both locked statuses, and the return home only at the first free one, after its state
    // change.
    void lockRaisedForEveryLockedStatusHomeOnceAfter()
    {
        DispatchTrace trace(m_dm);
        SystemStatus locked = statusWith(0);
        locked.setSystemState(STATE_LOCK);
        m_dm->setSystemStatus(locked);
        m_dm->setSystemStatus(locked);
        m_dm->setSystemStatus(statusWith(0));
        m_dm->setSystemStatus(statusWith(0));
        QCOMPARE(trace.items, (QStringList{QStringLiteral("state 5"), QStringLiteral("lock"), QStringLiteral("lock"),
                                           QStringLiteral("state 2"), QStringLiteral("home")}));
    }

    void identicalStatusEmitsNoChange()
    {
        SystemStatus s = statusWith(0);
        s.setPercentComplete(40);
        s.setBatteryChargePercent(77);
        s.setWifiLevel(3);
        DispatchTrace trace(m_dm);
        m_dm->setSystemStatus(s);
        m_dm->setSystemStatus(s);
        QCOMPARE(trace.items,
                 (QStringList{QStringLiteral("percent 40"), QStringLiteral("charge 77"), QStringLiteral("wifi level 3")}));
    }

    // Against the status from init(), 10 raises "calvalid 1". Then 0 raises nothing, as zero still
    // counts as valid, -5 raises "calvalid 0", 3 raises "calvalid 1" again, and 8 nothing.
    void calibrationValidityOnASignChange()
    {
        DispatchTrace trace(m_dm);
        for (int next : {10, 0, -5, 3, 8}) {
            SystemStatus s = statusWith(0);
            CALIBRATION_STATE_T cal;
            cal.nextExternalWhiteCal = next;
            s.setCalState(cal);
            m_dm->setSystemStatus(s);
        }
        QCOMPARE(trace.items, (QStringList{QStringLiteral("calvalid 1"), QStringLiteral("calvalid 0"),
                                           QStringLiteral("calvalid 1")}));
    }

    void errorsHandledOnlyOutsideAnOperation()
    {
        control(QStringLiteral("error 2012 1 1 text"));
        SystemStatus s = statusWith(0);
        s.setNumOfErrors(1);
        s.setSystemState(STATE_MEASURING);
        DispatchTrace trace(m_dm);
        m_dm->setSystemStatus(s);
        QVERIFY(!trace.items.contains(QStringLiteral("issue 2012")));
        // The error count stays at 1 and only the state changes, so a pending error is taken up
        // after the measurement even though its count is no longer new.
        s.setSystemState(STATE_INIT);
        m_dm->setSystemStatus(s);
        QVERIFY(trace.items.contains(QStringLiteral("issue 2012")));
    }

    void entityChangesRefreshAtMostOnce()
    {
        apply(QStringLiteral("job EntA"));
        apply(QStringLiteral("job EntB"));
        apply(QStringLiteral("job EntC"));
        // The simulated disconnection before each test empties the job list, so it must be read
        // before the job can be found by name and made active.
        QVERIFY(m_dm->updateJobInfos());
        const unsigned int active = m_dm->findJobByName(QStringLiteral("EntA"));
        m_dm->setActiveJob(active);

        auto entity = [](const QString& name) {
            SystemStatus::EntityChange c;
            c.entity = 1007;
            c.change = 2;
            c.identifier1 = name;
            return c;
        };
        SystemStatus others = statusWith(0);
        others.setEntityChanges({entity(QStringLiteral("EntB")), entity(QStringLiteral("EntC"))});
        const int listsBefore = received("0x40010000");
        const int jobsBefore = received("0x40010020");
        m_dm->setSystemStatus(others);
        // Two changed jobs, neither of them active, cost one list request, not two.
        QCOMPARE(received("0x40010000"), listsBefore + 1);

        SystemStatus mine = statusWith(0);
        mine.setEntityChanges({entity(QStringLiteral("EntA"))});
        m_dm->setSystemStatus(mine);
        // A change to the active job leaves the list alone and reads that job instead.
        QCOMPARE(received("0x40010000"), listsBefore + 1);
        QVERIFY(received("0x40010020") > jobsBefore);

        // However often one status names the active job (a reply can hold
        // tens of thousands of changes), that job is read once.
        const int oneBefore = received("0x40010020");
        m_dm->setSystemStatus(mine);
        // Reading one job may take several requests, so the number is measured here and compared,
        // not assumed. The check that it is above zero keeps the later comparison from passing
        // with nothing read at all.
        const int once = received("0x40010020") - oneBefore;
        QVERIFY(once > 0);
        SystemStatus many = statusWith(0);
        many.setEntityChanges(QVector<SystemStatus::EntityChange>(500, entity(QStringLiteral("EntA"))));
        const int manyBefore = received("0x40010020");
        m_dm->setSystemStatus(many);
        QCOMPARE(received("0x40010020") - manyBefore, once);

        // Without an active job they are ignored.
        m_dm->setActiveJob(DataManager::kNoIndex);
        // Counted after the active job is dropped, so requests from that step or the earlier ones
        // cannot blur the comparison.
        const int listsNow = received("0x40010000");
        const int jobsNow = received("0x40010020");
        m_dm->setSystemStatus(others);
        QCOMPARE(received("0x40010000"), listsNow);
        QCOMPARE(received("0x40010020"), jobsNow);
    }

    void countersRefreshTheJobs()
    {
        DispatchTrace trace(m_dm);
        SystemStatus s = statusWith(0);
        s.setMeasureID(41);
        m_dm->setSystemStatus(s);
        QVERIFY(trace.items.contains(QStringLiteral("jobs")));
        trace.items.clear();
        m_dm->setSystemStatus(s);
        QVERIFY(!trace.items.contains(QStringLiteral("jobs")));
    }

private:
    // A failed check leaves only this helper: the test is marked as failed, but the caller goes on
    // with its next line.
    void control(const QString& line)
    {
        const QString answer = m_sim.sendControl(line);
        QVERIFY2(answer.startsWith(QLatin1String("OK")), qPrintable(line + QStringLiteral(" -> ") + answer));
    }
    // Takes the number after the first blank, so "OK 12" gives 12 and an answer without a number
    // gives 0. The count runs on across tests, so callers compare differences.
    int received(const char* code) const
    {
        return m_sim.sendControl(QStringLiteral("received %1").arg(QLatin1String(code)))
            .section(QLatin1Char(' '), 1)
            .toInt();
    }
    // "p N VALUE" writes a parameter, "brightness N", "volume N", "job NAME",
    // "fail N" makes reads of parameter N fail.
    void apply(const QString& line)
    {
        const QString verb = line.section(QLatin1Char(' '), 0, 0);
        const QString arg = line.section(QLatin1Char(' '), 1, 1);
        if (verb == QLatin1String("p")) {
            // Everything from the third field on belongs to the value, blanks included: "p 14
            // Service due" writes "Service due".
            const QString text = line.section(QLatin1Char(' '), 2);
            PARAMETER_CONTENT_TYPES value;
            value.parameterString = text;
            // Both members are filled, so a line need not say whether its parameter is text or a
            // number: "7" gives 7, and "de" gives 0 beside its string.
            value.parameterInt = text.toInt();
            QVERIFY2(SysAPI_SetParameter(PARAMETER_TYPE_T(arg.toInt()), value), qPrintable(line));
        } else if (verb == QLatin1String("brightness")) {
            QVERIFY(SysAPI_SetDisplayBrightness(arg.toUInt()));
        } else if (verb == QLatin1String("volume")) {
            QVERIFY(SysAPI_SetBeeperVolume(arg.toUInt()));
        } else if (verb == QLatin1String("job")) {
            // The name is a single field and so cannot contain blanks; "job EntA" sends "job-add
            // f-EntA EntA". The answer is not checked, unlike in control(), and rows do add the
            // same job again.
            m_sim.sendControl(QStringLiteral("job-add f-%1 %1").arg(arg));
        } else if (verb == QLatin1String("fail")) {
            control(QStringLiteral("parameter-fail ") + arg);
        }
    }
    // The poller and the mirror rest: a lost connection as the hub tells it.
    void stopPolling()
    {
        // Only the signal is raised. The connection to service-sim stays open, so the tests can
        // still write parameters and read jobs.
        API_SignalMaster::instance()->emitTcpDisconnected();
        // The empty call returns once the data manager's thread has run it, and calls queued there
        // earlier run first. The disconnection is thus handled before a test goes on.
        TestSupport::callInThreadOf(m_dm, [] {});
    }

    ServiceSimRunner m_sim;
    DataManager* m_dm = nullptr;
};

VELMARIN_TEST_GUILESS_MAIN(tst_DataManagerStatus)
#include "tst_datamanager_status.moc"

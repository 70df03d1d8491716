// The program end to end: its screen manager over the real back end and a
// real service-sim, driven only by taps and keys on what the screens show,
// checking the screens that follow and what the service received.

#include "DaddyPanel.h"
#include "DataManager.h"
#include "FlowFixture.h"
#include "GUIAPI.h"
#include "PowerRecorder.h"
#include "QueuedSpy.h"
#include "ScreenMaster.h"
#include "SoundRecorder.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {
constexpr long kTargetingOn = 0x41000200;
constexpr long kTargetingOff = 0x41000210;
constexpr long kTargetingInfo = 0x41000220;
constexpr long kAddJob = 0x40010030;
constexpr long kDeleteJob = 0x40010040;
constexpr long kJobSaved = 0x40010070;
constexpr long kPower = 0x400a1000;
constexpr long kGetJobInfos = 0x40010000;
constexpr long kGetState = 0x10000000;
constexpr long kGetLanguages = 0x400a0900;

// "Fender" is open, "Hood" complete (as many samples as its size).
const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "job-add f1 Fender\n"
                         "job-add f2 Hood\n"
                         "job-samples 5 Hood\n"
                         "set jobs.max 1000\n";

bool payloadNames(const QByteArray& payload, const QString& name)
{
    return payload.contains(name.toUtf8());
}

int simJobs(FlowFixture& flow)
{
    const QString answer = flow.sim().sendControl(QStringLiteral("jobs"));
    return answer.startsWith(QLatin1String("OK ")) ? answer.mid(3).toInt() : -1;
}
} // namespace

class tst_Flows : public QObject
{
    Q_OBJECT

private:
    FlowFixture m_flow;


    // With VELMARIN_SCREENSHOT_DIR set, the main window as it stands.
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QCoreApplication::processEvents();
        QDir().mkpath(dir);
        QVERIFY(m_flow.master()->grab().save(dir + QLatin1Char('/') + name));
    }

    DaddyPanel* jobListScreen() const { return qobject_cast<DaddyPanel*>(m_flow.master()->screens().value(0)); }

    // The instrument's button held until the power-down popup asks.
    bool powerDownAsked()
    {
        return m_flow.keyDown(Qt::Key_Return) && m_flow.waitForWidget(QStringLiteral("PowerDownPopup"))
               && m_flow.keyUp(Qt::Key_Return);
    }

    // How often the error sound has been played.
    static int errorSounds(const SoundRecorder& sounds)
    {
        int n = 0;
        for (const SoundRecorder::Play& play : sounds.plays())
            n += play.arguments.join(QLatin1Char(' ')).contains(QLatin1String("errorApocalypse"));
        return n;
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
        UserParams::instance()->setEnableViewMeasurements(true);
        UserParams::instance()->setAllowSync(false);
        QVERIFY2(m_flow.start(QString::fromLatin1(kScenario)), m_flow.why());
    }

    void init() { QVERIFY2(m_flow.reset(), m_flow.why()); }

    void cleanupTestCase() { m_flow.finish(); }

    void completedJobToItsDetailsAndSavedBackToTheList()
    {
        QVERIFY2(m_flow.openJob(QStringLiteral("Hood"), true), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobMeasureScreen")), m_flow.why());
        QVERIFY2(m_flow.waitForText(QStringLiteral("Hood")), m_flow.why());
        // The sync overlay of a slow sample load may stand between them for a moment.
        QTRY_COMPARE_WITH_TIMEOUT(m_flow.stackNames(),
                                  (QStringList{QStringLiteral("JobListScreen"), QStringLiteral("JobMeasureScreen")}), 10000);

        // The check button saves the job and closes the details.
        QVERIFY2(m_flow.tap(QStringLiteral("BtnNext")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        const QList<QByteArray> saved = m_flow.history(kJobSaved);
        QCOMPARE(saved.size(), 1);
        QVERIFY(payloadNames(saved.first(), QStringLiteral("Hood")));
        QCOMPARE(m_flow.received(kDeleteJob), 0);
    }

    void openJobToTargetingAndBackWithoutLosingIt()
    {
        QVERIFY2(m_flow.openJob(QStringLiteral("Fender"), false), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QCOMPARE(m_flow.history(kTargetingOn).size(), 1);
        QVERIFY2(m_flow.findText(QStringLiteral("Fender")), "the targeting title does not name the job");

        // Back asks first; cancelling keeps targeting.
        QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("DeletePopup")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnCancel")), m_flow.why());
        QTRY_VERIFY(m_flow.popups().isEmpty());
        QVERIFY2(targetingRuns(), m_flow.why());
        QCOMPARE(m_flow.received(kTargetingOff), 0);

        // Confirmed: a downloaded job loses only its samples, never itself.
        QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("DeletePopup")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnConfirm")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QTRY_VERIFY(m_flow.received(kTargetingOff) >= 1);
        QCOMPARE(m_flow.sim().sendControl(QStringLiteral("job-state Fender")).section(QLatin1Char(' '), 0, 0),
                 QStringLiteral("OK"));
        QVERIFY2(m_flow.findText(QStringLiteral("Fender")), "the open job left the list");
    }

    void newJobOpensTargetingAndStoppingDeletesIt()
    {
        const int jobsBefore = simJobs(m_flow);
        QVERIFY2(m_flow.tap(QStringLiteral("BtnAddJob")), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        const QList<QByteArray> added = m_flow.history(kAddJob);
        QCOMPARE(added.size(), 1);
        QCOMPARE(simJobs(m_flow), jobsBefore + 1);
        const QString name = DataManager::instance()->getActiveJobObject().getName();
        QVERIFY(!name.isEmpty());
        QVERIFY(payloadNames(added.first(), name));

        // A job made here goes with its samples when targeting stops.
        QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("DeletePopup")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnConfirm")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QTRY_COMPARE(m_flow.history(kDeleteJob).size(), 1);
        QVERIFY(payloadNames(m_flow.history(kDeleteJob).first(), name));
        QTRY_COMPARE(simJobs(m_flow), jobsBefore);
        QTRY_VERIFY(!m_flow.findText(name));
    }

    void powerButtonHeldOffersPowerDownAndCancelSendsNothing()
    {
        // The instrument's button is the Return key; held, it asks.
        QVERIFY2(m_flow.keyDown(Qt::Key_Return), m_flow.why());
        QVERIFY2(m_flow.waitForWidget(QStringLiteral("PowerDownPopup")), m_flow.why());
        QVERIFY2(m_flow.keyUp(Qt::Key_Return), m_flow.why());
        QVERIFY2(m_flow.find(QStringLiteral("BtnPowerOff")) && m_flow.find(QStringLiteral("BtnReboot")),
                 "the popup offers no power action");
        QVERIFY2(m_flow.tap(QStringLiteral("BtnCancel")), m_flow.why());
        QTRY_VERIFY(!m_flow.find(QStringLiteral("PowerDownPopup")));
        QCOMPARE(m_flow.topName(), QStringLiteral("JobListScreen"));
        QCOMPARE(m_flow.received(kPower), 0);
    }

    void askedForPowerDownShowsTheOutageNotAnError_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("offline");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("comesBack");
        QTest::newRow("reboot, back within a reboot's time")
            << QStringLiteral("BtnReboot") << QStringLiteral("power.reboot_offline_ms") << QStringLiteral("Instrument Is Restarting")
            << true;
        QTest::newRow("power off, gone for longer than a reboot takes")
            << QStringLiteral("BtnPowerOff") << QStringLiteral("power.shutdown_offline_ms")
            << QStringLiteral("Instrument Is Shutting Down") << false;
    }

    void askedForPowerDownShowsTheOutageNotAnError()
    {
        QFETCH(QString, button);
        QFETCH(QString, offline);
        QFETCH(QString, title);
        QFETCH(bool, comesBack);
        PowerRecorder power;
        SoundRecorder sounds;
        // The reboot's reconnection has to come within it: a bound like the others.
        const int limitMs = TestSupport::bound(4000);
        m_flow.master()->setPowerOutageLimit(limitMs);
        auto restore = qScopeGuard([this] { m_flow.master()->setPowerOutageLimit(ScreenMaster::kPowerOutageLimitMs); });
        // Back well within the limit, or not before the test brings it back.
        QVERIFY2(m_flow.control(QStringLiteral("set %1 %2").arg(offline).arg(comesBack ? 1000 : 600000)), m_flow.why());

        QVERIFY2(m_flow.keyDown(Qt::Key_Return), m_flow.why());
        QVERIFY2(m_flow.waitForWidget(QStringLiteral("PowerDownPopup")), m_flow.why());
        QVERIFY2(m_flow.keyUp(Qt::Key_Return), m_flow.why());
        QueuedSpy lost(API_SignalMaster::instance(), &API_SignalMaster::SadPuppy);
        QVERIFY2(m_flow.tap(button), m_flow.why());
        QCOMPARE(m_flow.history(kPower).size(), 1);

        // The service accepted and went away: said as what it is.
        QVERIFY(lost.wait());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("PowerOutageScreen")), m_flow.why());
        QCOMPARE(m_flow.stackNames(), (QStringList{QStringLiteral("JobListScreen"), QStringLiteral("PowerOutageScreen")}));
        QVERIFY2(m_flow.findText(title), "the outage does not say what the instrument does");
        // The question went with its answer: nothing of it under the card.
        QVERIFY(jobListScreen());
        QVERIFY2(!jobListScreen()->powerDownPopup(), "the power question stays under the outage");
        shoot(comesBack ? QStringLiteral("power-outage-restarting.png") : QStringLiteral("power-outage-shutting-down.png"));

        if (comesBack) {
            QueuedSpy synchronised(DataManager::instance(), &DataManager::DataManagerInitComplete);
            QVERIFY(synchronised.wait(TestSupport::bound(20000)));
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
            QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
        } else {
            // Longer away than a reboot takes: that is an error after all.
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("SadPuppyScreen"), limitMs + 10000), m_flow.why());
            QCOMPARE(m_flow.stackNames(), (QStringList{QStringLiteral("JobListScreen"), QStringLiteral("SadPuppyScreen")}));
            QTRY_COMPARE(errorSounds(sounds), 1);
            QVERIFY2(m_flow.restartService(), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        }
        if (comesBack)
            QCOMPARE(errorSounds(sounds), 0);
        QVERIFY(power.calls().isEmpty());
    }

    // Back within a reboot's time, but the synchronisation keeps failing:
    // once a reboot's time has passed that is an error after all; once the
    // service answers again the program is home.
    void rebootAcceptedButNeverSynchronisedEndsInTheErrorScreen()
    {
        PowerRecorder power;
        SoundRecorder sounds;
        const int limitMs = 4000;
        m_flow.master()->setPowerOutageLimit(limitMs);
        auto restore = qScopeGuard([this] {
            m_flow.master()->setPowerOutageLimit(ScreenMaster::kPowerOutageLimitMs);
            m_flow.control(QStringLiteral("set power.reboot_offline_ms 20000"));
        });
        QVERIFY2(m_flow.control(QStringLiteral("set power.reboot_offline_ms 300")), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("fault status value=2 code=0x%1").arg(kGetLanguages, 0, 16)), m_flow.why());

        QVERIFY2(powerDownAsked(), m_flow.why());
        QueuedSpy back(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected);
        QVERIFY2(m_flow.tap(QStringLiteral("BtnReboot")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("PowerOutageScreen")), m_flow.why());
        QVERIFY(back.wait(TestSupport::bound(10000)));
        // The synchronisation asks for the languages and is refused, again and again.
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.received(kGetLanguages) >= 2, TestSupport::bound(10000));
        QCOMPARE(m_flow.topName(), QStringLiteral("PowerOutageScreen"));

        QVERIFY2(m_flow.waitForScreen(QStringLiteral("SadPuppyScreen"), limitMs + 10000), m_flow.why());
        QCOMPARE(m_flow.stackNames(), (QStringList{QStringLiteral("JobListScreen"), QStringLiteral("SadPuppyScreen")}));
        QTRY_COMPARE(errorSounds(sounds), 1);

        // The service answers in full again: the next attempt goes home.
        QueuedSpy synchronised(DataManager::instance(), &DataManager::DataManagerInitComplete);
        QVERIFY2(m_flow.control(QStringLiteral("clear-faults")), m_flow.why());
        QVERIFY(synchronised.wait(TestSupport::bound(20000)));
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
        QVERIFY(power.calls().isEmpty());
    }

    // The power-down popup's answer always ends in something the operator
    // sees: a refusal is said at once; a yes after which the instrument
    // stays up shows the outage, then says that it did not happen.
    void powerDownAnswerEndsInWhatTheOperatorSees_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("saysYes");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shot");
        QTest::newRow("reboot refused") << QStringLiteral("BtnReboot") << false << QStringLiteral("Reboot Failed")
                                        << QStringLiteral("The instrument could not be rebooted.")
                                        << QStringLiteral("power-reboot-failed.png");
        QTest::newRow("power off refused") << QStringLiteral("BtnPowerOff") << false << QStringLiteral("Shutdown Failed")
                                           << QStringLiteral("The instrument could not be shut down.") << QString();
        QTest::newRow("reboot accepted, the link never drops")
            << QStringLiteral("BtnReboot") << true << QStringLiteral("Reboot Failed")
            << QStringLiteral("The instrument could not be rebooted.") << QString();
        QTest::newRow("power off accepted, the link never drops")
            << QStringLiteral("BtnPowerOff") << true << QStringLiteral("Shutdown Failed")
            << QStringLiteral("The instrument could not be shut down.") << QString();
    }

    void powerDownAnswerEndsInWhatTheOperatorSees()
    {
        QFETCH(QString, button);
        QFETCH(bool, saysYes);
        QFETCH(QString, header);
        QFETCH(QString, message);
        QFETCH(QString, shot);
        PowerRecorder power;
        const int limitMs = 3000;
        m_flow.master()->setPowerOutageLimit(limitMs);
        auto restore = qScopeGuard([this] {
            m_flow.master()->setPowerOutageLimit(ScreenMaster::kPowerOutageLimitMs);
            m_flow.control(QStringLiteral("set power.refuse 0"));
        });
        QVERIFY2(m_flow.control(QStringLiteral("set power.refuse 2")), m_flow.why());
        if (saysYes) {
            // A service that answers yes and then does nothing.
            QVERIFY2(m_flow.control(QStringLiteral("fault status value=0 code=0x%1").arg(kPower, 0, 16)), m_flow.why());
        } else {
            TestSupport::allowWarning(QRegularExpression(QStringLiteral("Power command [01] refused")));
        }
        QueuedSpy lost(API_SignalMaster::instance(), &API_SignalMaster::SadPuppy);

        QVERIFY2(powerDownAsked(), m_flow.why());
        QVERIFY2(m_flow.tap(button), m_flow.why());
        QCOMPARE(m_flow.history(kPower).size(), 1);
        // The question goes with its answer.
        QTRY_VERIFY(jobListScreen() && !jobListScreen()->powerDownPopup());
        if (saysYes) {
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("PowerOutageScreen")), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen"), limitMs + 10000), m_flow.why());
        }
        // One notice for both, named for what it says.
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("PowerFailedPopup")), m_flow.why());
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
        QVERIFY2(m_flow.findText(header), "the notice has no title");
        QVERIFY2(m_flow.findText(message), "the notice does not say what did not happen");
        if (!shot.isEmpty())
            shoot(shot);
        QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
        QTRY_VERIFY(m_flow.popups().isEmpty());
        QVERIFY(lost.isEmpty());
        QVERIFY(power.calls().isEmpty());
    }

    void lostConnectionDuringTargetingShowsTheErrorScreenAndTheWayBack_data()
    {
        QTest::addColumn<bool>("tapOkWhileAway");
        QTest::newRow("OK tapped while the service is away") << true;
        QTest::newRow("the service back first") << false;
    }

    void lostConnectionDuringTargetingShowsTheErrorScreenAndTheWayBack()
    {
        QFETCH(bool, tapOkWhileAway);
        QVERIFY2(m_flow.openJob(QStringLiteral("Fender"), false), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());

        m_flow.sim().stop();
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("SadPuppyScreen")), m_flow.why());
        // Home first: the error screen stands alone over the job list.
        QCOMPARE(m_flow.stackNames(), (QStringList{QStringLiteral("JobListScreen"), QStringLiteral("SadPuppyScreen")}));
        QVERIFY2(m_flow.findText(QStringLiteral("Error")), "the error screen has no title");
        if (tapOkWhileAway) {
            QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        }

        // Back and synchronised again, the program is home on the job list.
        QueuedSpy up(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected);
        QVERIFY2(m_flow.restartService(), m_flow.why());
        QTRY_VERIFY(!up.isEmpty());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});

        // And the way on works again over the new connection.
        QVERIFY2(m_flow.openJob(QStringLiteral("Fender"), false), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QCOMPARE(m_flow.history(kTargetingOn).size(), 1);
    }

    // The link drops and comes back to the same service: its synchronisation
    // reads the job list once, whichever screen the operator was on.
    void reconnectionReadsTheJobListOnce_data()
    {
        QTest::addColumn<bool>("inSettings");
        QTest::newRow("on the job list") << false;
        QTest::newRow("in the settings, brought home by the synchronisation") << true;
    }
    void reconnectionReadsTheJobListOnce()
    {
        QFETCH(bool, inSettings);
        if (inSettings) {
            QVERIFY2(m_flow.tap(QStringLiteral("BtnSettings")), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("ConfigMainScreen")), m_flow.why());
        }
        QueuedSpy synchronised(DataManager::instance(), &DataManager::DataManagerInitComplete);
        m_flow.sim().clearHistory();
        m_flow.sim().control(QStringLiteral("fault close-before code=0x%1 next=1").arg(kGetState, 0, 16));
        QTRY_VERIFY_WITH_TIMEOUT(!synchronised.isEmpty(), TestSupport::bound(15000));
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QVERIFY2(m_flow.waitForJobList(), m_flow.why());
        QCOMPARE(m_flow.history(kGetJobInfos).size(), 1);
    }
};

VELMARIN_TEST_MAIN(tst_Flows)
#include "tst_flows.moc"

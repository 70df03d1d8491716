// The program end to end where the service leads or the instrument's own
// parts are at stake: an online-mode job the service imposes, measured to
// its end or left before it; a group of self tests started from the
// settings; a secured Wi-Fi network joined with its password typed on the
// keyboard. The screen manager runs over the real back end and a real
// service-sim, driven only by taps and keys on what the screens show.

#include "CmdData.h"
#include "ConfigMainScreen.h"
#include "DataManager.h"
#include "FlickList.h"
#include "FlowFixture.h"
#include "GUIAPI.h"
#include "KLabel.h"
#include "KeyboardFinger.h"
#include "LogCapture.h"
#include "SelfTestListItem.h"
#include "SelfTestScreen.h"
#include "SettingsListSelectionItem.h"
#include "SettingsListSelectionSubMenuItem.h"
#include "SettingsListSelectionToggleItem.h"
#include "SettingsListSelectionWifiItem.h"
#include "SettingsMainPage.h"
#include "SettingsNavigator.h"
#include "SettingsSystemAndDiagnosticsPage.h"
#include "SettingsWifiPage.h"
#include "ScreenMaster.h"
#include "TargetingScreen.h"
#include "PollStatus.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "UserParams.h"
#include "WifiPasswordScreen.h"
#include "XPushButton.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
constexpr long kMeasure = 0x41000000;
constexpr long kTargetingOn = 0x41000200;
constexpr long kTargetingInfo = 0x41000220;
constexpr long kState = 0x10000000;
constexpr long kGetJobInfos = 0x40010000;
constexpr long kSetParameter = 0x400a0e10;
constexpr long kForceFinishSmc = 0x40010060;
constexpr long kStartSelfTest = 0x60000101;
constexpr long kWifiEnable = 0x400a0c30;
constexpr long kWifiAdd = 0x400a0c10;
constexpr long kWifiVerify = 0x400a0c50;
constexpr long kWifiScan = 0x400a0ca0;

// "Panel" averages three and is the one the service puts online; "Sill" is
// another open job; "Door" and "Roof" average three too, for the online
// jobs left early; "Hood" runs an SMC series; "Trunk" averages three and
// is completed on the service's side as the way home begins. Self tests run quickly, the third of the white tile
// fails.
const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "set measurement.measuring_ms 200\n"
                         "set measurement.calculating_ms 100\n"
                         "set jobs.max 1000\n"
                         "set selftest.duration_ms 400\n"
                         "selftest-outcome 2 2\n"
                         "job-add f1 Panel mode=AVERAGE size=3\n"
                         "job-add f2 Sill size=5\n"
                         "job-add f3 Door mode=AVERAGE size=3\n"
                         "job-add f4 Roof mode=AVERAGE size=3\n"
                         "job-add f5 Hood mode=SMC\n"
                         "job-add f6 Trunk mode=AVERAGE size=3\n";

const char kOnlineJob[] = "Panel";
// The Office network's key at the service; typed, it needs the keyboard's
// special characters.
const char kOfficeKey[] = "office-key";

bool payloadNames(const QByteArray& payload, const QString& name)
{
    return payload.contains(name.toUtf8());
}

QByteArray number32(quint32 value)
{
    CmdData c;
    c.append_ui32(value);
    return c.getBuffer();
}

SettingsListSelectionSubMenuItem* subMenuRow(QWidget* page, const QString& text)
{
    if (!page)
        return nullptr;
    for (auto* row : page->findChildren<SettingsListSelectionSubMenuItem*>()) {
        if (row->getText() == text)
            return row;
    }
    return nullptr;
}

SettingsListSelectionWifiItem* networkRow(SettingsWifiPage* page, const QString& ssid)
{
    FlickList* list = page ? page->getSettingsList() : nullptr;
    for (int i = 0; list && i < list->count(); ++i) {
        auto* row = qobject_cast<SettingsListSelectionWifiItem*>(list->getWidget(i));
        if (row && row->getBtnSettingText() == ssid)
            return row;
    }
    return nullptr;
}

// What the page lists, for a failure's message.
QString listed(SettingsWifiPage* page)
{
    QStringList out;
    FlickList* list = page ? page->getSettingsList() : nullptr;
    for (int i = 0; list && i < list->count(); ++i) {
        QWidget* row = list->getWidget(i);
        if (auto* net = qobject_cast<SettingsListSelectionWifiItem*>(row))
            out << net->getBtnSettingText();
        else
            out << QLatin1String(row ? row->metaObject()->className() : "nothing");
    }
    if (page)
        out << QStringLiteral("(waiting %1, spinner %2)").arg(page->isWaiting()).arg(page->spinner().isVisible());
    return out.join(QLatin1String(", "));
}

// Known networks carry a delete mark; the connected one its Wi-Fi icon.
bool isKnown(SettingsListSelectionWifiItem* row)
{
    auto* mark = row ? row->findChild<QLabel*>(QStringLiteral("labelDelete")) : nullptr;
    return mark && mark->isVisibleTo(row);
}
bool showsConnected(SettingsListSelectionWifiItem* row)
{
    auto* icon = row ? row->findChild<QLabel*>(QStringLiteral("labelIcon")) : nullptr;
    return icon && icon->isVisibleTo(row);
}

QString labelText(QWidget* parent, const char* name)
{
    auto* label = parent ? parent->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QString();
}
} // namespace

class tst_FlowsService : public QObject
{
    Q_OBJECT

private:
    FlowFixture m_flow;

    QString jobState(const QString& name) { return m_flow.sim().sendControl(QStringLiteral("job-state ") + name); }
    QString onlineJobAtTheService()
    {
        return m_flow.sim().sendControl(QStringLiteral("parameter %1").arg(PARAMETER_ONLINE_MODE_JOB)).trimmed();
    }
    // The program's writes of the online-mode job, since the last reset.
    int onlineJobWrites() const
    {
        int n = 0;
        for (const QByteArray& payload : m_flow.history(kSetParameter))
            n += payload.startsWith(number32(PARAMETER_ONLINE_MODE_JOB)) ? 1 : 0;
        return n;
    }
    // Until the back end has asked the service for its state a few more times.
    bool letPollsPass(int rounds = 4)
    {
        const int before = m_flow.received(kState);
        return QTest::qWaitFor([&] { return m_flow.received(kState) >= before + rounds; }, TestSupport::bound(10000));
    }

    // The targeting screen of online mode shown and its live loop asking the service.
    bool onlineTargetingRuns()
    {
        if (!m_flow.waitForScreen(QStringLiteral("TargetingScreenLabMode"), 15000))
            return false;
        const int before = m_flow.received(kTargetingInfo);
        return QTest::qWaitFor([&] { return m_flow.received(kTargetingInfo) > before + 2; }, TestSupport::bound(10000));
    }

    // The service puts its job online while the job list is shown.
    bool serviceStartsOnlineMode(const QString& job)
    {
        if (!m_flow.waitForScreen(QStringLiteral("JobListScreen")))
            return false;
        return m_flow.control(QStringLiteral("parameter-set %1 %2").arg(PARAMETER_ONLINE_MODE_JOB).arg(job))
               && onlineTargetingRuns();
    }
    // From the job list to one of the main settings page's rows.
    bool openSettingsRow(SETTINGS_T setting)
    {
        if (!m_flow.tap(QStringLiteral("BtnSettings")) || !m_flow.waitForScreen(QStringLiteral("ConfigMainScreen")))
            return false;
        if (!QTest::qWaitFor([&] { return m_flow.settingsMainPage() && m_flow.settingsMainPage()->row(setting); }, TestSupport::bound(5000)))
            return false;
        return m_flow.tapSettingsRow(m_flow.settingsMainPage()->row(setting));
    }

    // ------------------------------------------------------------ Wi-Fi
    // Until the page is no longer busy and lists what the service holds.
    bool waitForNetworks(SettingsWifiPage* page, const QString& ssid)
    {
        QPointer<SettingsWifiPage> guard(page);
        return QTest::qWaitFor(
            [&] { return guard && !guard->isWaiting() && guard->spinner().isHidden() && networkRow(guard, ssid); }, TestSupport::bound(15000));
    }
    // A tap on the page's switch once it takes one again; then until the
    // service has the change.
    bool tapWifiSwitch(SettingsWifiPage* page)
    {
        QPointer<SettingsWifiPage> guard(page);
        const int before = m_flow.received(kWifiEnable);
        // A moment's overlay may stand over it: the tap waits until it is shown.
        const bool tapped = QTest::qWaitFor(
            [&] {
                return guard && guard->toggleRow() && guard->toggleRow()->switchButton()->isEnabled()
                       && !guard->isWaiting() && m_flow.tap(guard->toggleRow()->switchButton());
            },
            TestSupport::bound(10000));
        return tapped && QTest::qWaitFor([&] { return m_flow.received(kWifiEnable) > before; }, TestSupport::bound(10000));
    }

private slots:
    void initTestCase()
    {
        UserParams* params = UserParams::instance();
        params->setAllowSync(false);
        params->setSampleTempCheckEnabled(false);
        QVERIFY2(m_flow.start(QString::fromLatin1(kScenario)), m_flow.why());
        // The Wi-Fi keyboard's layout where the program looks for it.
        QVERIFY2(m_flow.installDeviceFile(QStringLiteral("/opt/GUI/Keypad/keypad_wifi.xml")), m_flow.why());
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
        // No flow leaves online mode or a measurement behind for the next.
        m_flow.control(QStringLiteral("parameter-refuse none"));
        m_flow.control(QStringLiteral("parameter-set %1").arg(PARAMETER_ONLINE_MODE_JOB));
        QTRY_VERIFY_WITH_TIMEOUT(!UserParams::instance()->getLabModeEnabled(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!DataManager::instance()->isMeasurementInProgress(), 10000);
    }

    void cleanupTestCase() { m_flow.finish(); }

    void onlineJobStartedByTheServiceMeasuredToItsEnd()
    {
        QVERIFY2(serviceStartsOnlineMode(QString::fromLatin1(kOnlineJob)), m_flow.why());
        // Home first: online mode's targeting stands alone over the job list.
        QCOMPARE(m_flow.stackNames(),
                 (QStringList{QStringLiteral("JobListScreen"), QStringLiteral("TargetingScreenLabMode")}));
        QVERIFY(UserParams::instance()->getLabModeEnabled());
        QCOMPARE(DataManager::instance()->getActiveJobObject().getName(), QString::fromLatin1(kOnlineJob));
        QVERIFY2(m_flow.findText(QString::fromLatin1(kOnlineJob)), "the targeting title does not name the job");
        QCOMPARE(m_flow.history(kTargetingOn).size(), 1);

        // Three measurements end the averaging job; online mode says so.
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(m_flow.measure(), qPrintable(QStringLiteral("measurement %1 not taken: %2").arg(i + 1).arg(m_flow.why())));
            if (i < 2)
                QTRY_COMPARE_WITH_TIMEOUT(jobState(QLatin1String(kOnlineJob)),
                                          QStringLiteral("OK 2001 %1 0").arg(i + 1), 10000);
        }
        QVERIFY2(m_flow.waitForText(QStringLiteral("The job has completed.  Press OK to exit online mode"), 20000),
                 m_flow.why());
        QVERIFY2(m_flow.findText(QStringLiteral("Complete")), "the popup has no title");
        QCOMPARE(m_flow.topName(), QStringLiteral("TargetingScreenLabMode"));
        QCOMPARE(jobState(QLatin1String(kOnlineJob)), QStringLiteral("OK 2002 3 1"));
        const QList<QByteArray> measured = m_flow.history(kMeasure);
        QCOMPARE(measured.size(), 3);
        for (const QByteArray& payload : measured)
            QVERIFY(payloadNames(payload, QString::fromLatin1(kOnlineJob)));
        QCOMPARE(onlineJobWrites(), 0);
        const int targetingStarts = m_flow.received(kTargetingOn);

        // OK leaves online mode: the service is told, no job stays active,
        // and the job list is home again.
        QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QTRY_COMPARE(onlineJobAtTheService(), QStringLiteral("OK"));
        QCOMPARE(onlineJobWrites(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!UserParams::instance()->getLabModeEnabled(), 10000);
        QVERIFY(!DataManager::instance()->getActiveJobObject().isJobValid());
        // The service's echo of the change sends nobody anywhere again.
        QVERIFY2(letPollsPass(), "the back end stopped polling");
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
        QCOMPARE(m_flow.received(kTargetingOn), targetingStarts);
        QCOMPARE(jobState(QLatin1String(kOnlineJob)), QStringLiteral("OK 2002 3 1"));
    }

    void onlineModeLeftBeforeTheJobEnds_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<bool>("byTheOperator");
        QTest::newRow("the operator exits on the back button") << "Door" << true;
        QTest::newRow("the service clears its online-mode job") << "Roof" << false;
    }

    void onlineModeLeftBeforeTheJobEnds()
    {
        QFETCH(QString, job);
        QFETCH(bool, byTheOperator);
        QVERIFY2(serviceStartsOnlineMode(job), m_flow.why());
        QCOMPARE(DataManager::instance()->getActiveJobObject().getName(), job);
        QVERIFY2(m_flow.findText(QStringLiteral("Online Mode")) == nullptr, "an averaging job shows its counter");
        QVERIFY2(m_flow.measure(), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(jobState(job), QStringLiteral("OK 2001 1 0"), 10000);

        if (byTheOperator) {
            // Once the measurement's popup has gone from over the header.
            QTRY_VERIFY_WITH_TIMEOUT(
                m_flow.targeting() && m_flow.targeting()->popups().isEmpty() && m_flow.find(QStringLiteral("BtnBack")), 10000);
            QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
            QVERIFY2(m_flow.waitForPopup(QStringLiteral("DeletePopup")), m_flow.why());
            QVERIFY2(m_flow.findText(QStringLiteral("Exit Online Mode?")), "the popup does not ask about online mode");
            QVERIFY2(m_flow.tap(QStringLiteral("BtnConfirm")), m_flow.why());
        } else {
            QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1").arg(PARAMETER_ONLINE_MODE_JOB)), m_flow.why());
        }
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(!UserParams::instance()->getLabModeEnabled(), 10000);
        QCOMPARE(onlineJobAtTheService(), QStringLiteral("OK"));
        // Only the operator's exit is the program's to tell the service.
        QCOMPARE(onlineJobWrites(), byTheOperator ? 1 : 0);
        QVERIFY2(letPollsPass(), "the back end stopped polling");
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
        // Leaving online mode deletes nothing: the job keeps its measurement.
        QCOMPARE(jobState(job), QStringLiteral("OK 2001 1 0"));
        QVERIFY2(m_flow.waitForText(job), m_flow.why());
    }

    // Every way the online screen goes without Exit leaves the service's
    // online job in place: once the way home is done the screen is back, as
    // when the service first imposed the job, and it measures.
    void onlineScreenComesBackWhileTheServiceHoldsItsJob_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("the instrument locked and unlocked") << QStringLiteral("lock");
        QTest::newRow("the link dropped and came back") << QStringLiteral("link");
        QTest::newRow("a white calibration asked for and left") << QStringLiteral("white calibration");
        QTest::newRow("a measurement outlived its time") << QStringLiteral("measurement time");
    }

    void onlineScreenComesBackWhileTheServiceHoldsItsJob()
    {
        QFETCH(QString, way);
        const QString job = QStringLiteral("Sill");
        QVERIFY2(serviceStartsOnlineMode(job), m_flow.why());
        QPointer<TargetingScreen> first(m_flow.targeting());
        QVERIFY(first);

        if (way == QLatin1String("lock")) {
            QVERIFY2(m_flow.control(QStringLiteral("state state LOCK")), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("LockScreen")), m_flow.why());
            QVERIFY2(m_flow.control(QStringLiteral("state state INIT")), m_flow.why());
        } else if (way == QLatin1String("link")) {
            m_flow.sim().clearHistory();
            QVERIFY2(m_flow.control(QStringLiteral("fault close-before next=1")), m_flow.why());
        } else if (way == QLatin1String("measurement time")) {
            // A measurement the service takes longer over than the poller waits.
            PollStatus& poller = DataManager::instance()->poller();
            const PollStatus::Intervals plain = TestSupport::callInThreadOf(&poller, [&poller] { return poller.intervals(); });
            struct Restore {
                PollStatus& poller;
                PollStatus::Intervals intervals;
                FlowFixture& flow;
                ~Restore()
                {
                    TestSupport::callInThreadOf(&poller, [this] { poller.setIntervals(intervals); });
                    flow.control(QStringLiteral("set measurement.measuring_ms 200"));
                }
            } restore{poller, plain, m_flow};
            PollStatus::Intervals shortKill = plain;
            shortKill.measurementKillMs = 1000;
            TestSupport::callInThreadOf(&poller, [&] { poller.setIntervals(shortKill); });
            QVERIFY2(m_flow.control(QStringLiteral("set measurement.measuring_ms 2000")), m_flow.why());
            // The service answers the question for its online job once it has
            // ended that measurement, so the screen comes back on an idle service.
            QVERIFY2(m_flow.control(QStringLiteral("fault late ms=3000 code=0x400a0e00 next=1")), m_flow.why());
            const QString measured = QStringLiteral("OK 2001 %1 0").arg(jobState(job).section(QLatin1Char(' '), 2, 2).toInt() + 1);
            QVERIFY2(m_flow.measure(), m_flow.why());
            QTRY_VERIFY_WITH_TIMEOUT(!first, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(jobState(job), measured, 20000);
        } else {
            QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 1").arg(PARAMETER_WHITE_TRANSFER_REQUEST)),
                     m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("CalibrationWizardScreen")), m_flow.why());
            QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 0").arg(PARAMETER_WHITE_TRANSFER_REQUEST)),
                     m_flow.why());
            QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!first, 20000);

        QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreenLabMode"), 30000), m_flow.why());
        QVERIFY2(onlineTargetingRuns(), m_flow.why());
        QCOMPARE(m_flow.stackNames(),
                 (QStringList{QStringLiteral("JobListScreen"), QStringLiteral("TargetingScreenLabMode")}));
        QVERIFY(UserParams::instance()->getLabModeEnabled());
        QCOMPARE(DataManager::instance()->getActiveJobObject().getName(), job);
        QVERIFY2(m_flow.findText(QStringLiteral("Online Mode")), "the screen does not say it is online");
        QCOMPARE(onlineJobAtTheService(), QStringLiteral("OK ") + job);
        QCOMPARE(onlineJobWrites(), 0);
        // The synchronisation's read of the jobs serves the way back too.
        if (way == QLatin1String("link"))
            QCOMPARE(m_flow.history(kGetJobInfos).size(), 1);
        // And it measures into the service's job.
        const int samples = jobState(job).section(QLatin1Char(' '), 2, 2).toInt();
        QVERIFY2(m_flow.measure(), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(jobState(job), QStringLiteral("OK 2001 %1 0").arg(samples + 1), 10000);
        QCOMPARE(m_flow.topName(), QStringLiteral("TargetingScreenLabMode"));
    }

    // An Exit the service refuses leaves online mode on: the screen says so
    // and stays, measuring on; the next Exit it takes ends online mode.
    void onlineExitRefusedByTheServiceKeepsTheScreen()
    {
        const QString job = QStringLiteral("Sill");
        QVERIFY2(serviceStartsOnlineMode(job), m_flow.why());
        QPointer<TargetingScreen> screen(m_flow.targeting());
        QVERIFY2(m_flow.control(QStringLiteral("parameter-refuse %1").arg(PARAMETER_ONLINE_MODE_JOB)), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("DeletePopup")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnConfirm")), m_flow.why());
        QVERIFY2(m_flow.waitForText(QStringLiteral("Online mode could not be ended. Press Exit to try again.")),
                 m_flow.why());
        QCOMPARE(onlineJobWrites(), 1);
        QVERIFY2(letPollsPass(), "the back end stopped polling");
        QVERIFY(screen);
        QCOMPARE(m_flow.stackNames(),
                 (QStringList{QStringLiteral("JobListScreen"), QStringLiteral("TargetingScreenLabMode")}));
        QVERIFY(UserParams::instance()->getLabModeEnabled());
        QCOMPARE(onlineJobAtTheService(), QStringLiteral("OK ") + job);
        // The loop goes on behind the message.
        QVERIFY2(onlineTargetingRuns(), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
        QVERIFY2(m_flow.measure(), m_flow.why());

        QVERIFY2(m_flow.control(QStringLiteral("parameter-refuse none")), m_flow.why());
        // Asked again, the service takes it: home, and online mode stays off.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_flow.targeting() && m_flow.targeting()->popups().isEmpty() && m_flow.find(QStringLiteral("BtnBack")), 10000);
        QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("DeletePopup")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnConfirm")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QCOMPARE(onlineJobAtTheService(), QStringLiteral("OK"));
        QCOMPARE(onlineJobWrites(), 2);
        QVERIFY(!UserParams::instance()->getLabModeEnabled());
        QVERIFY2(letPollsPass(), "the back end stopped polling");
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
    }

    // Terminate, then Store Average, in online mode ends the series the way
    // online mode ends one: its own popup, whose OK leaves online mode, not
    // the job details with online mode still on.
    void onlineSmcStoredAverageLeavesOnlineMode()
    {
        const QString job = QStringLiteral("Hood");
        QVERIFY2(m_flow.control(QStringLiteral("measure-bad 3")), m_flow.why());
        QVERIFY2(serviceStartsOnlineMode(job), m_flow.why());
        for (int i = 0; i < 3; ++i)
            QVERIFY2(m_flow.measure(), qPrintable(QStringLiteral("measurement %1 not taken: %2").arg(i + 1).arg(m_flow.why())));
        QVERIFY2(m_flow.waitForWidget(QStringLiteral("BtnSMCDone"), 15000), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.targeting() && m_flow.targeting()->popups().isEmpty(), 10000);
        QVERIFY2(m_flow.tap(QStringLiteral("BtnSMCDone")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("TerminateJobPopup")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnStoreAverage")), m_flow.why());
        QVERIFY2(m_flow.waitForText(QStringLiteral("SMC force finished, all readings averaged for result.  Press OK to "
                                                   "exit online mode"),
                                    15000),
                 m_flow.why());
        QCOMPARE(m_flow.history(kForceFinishSmc).size(), 1);
        QCOMPARE(m_flow.topName(), QStringLiteral("TargetingScreenLabMode"));
        QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QCOMPARE(onlineJobAtTheService(), QStringLiteral("OK"));
        QCOMPARE(onlineJobWrites(), 1);
        QVERIFY(!UserParams::instance()->getLabModeEnabled());
        QVERIFY2(letPollsPass(), "the back end stopped polling");
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
    }

    // The targeting screen taken off on the way home is gone for good: the
    // job list's reload as it becomes active again finds the job complete,
    // and the screen that left neither ends the job (no job-complete sound,
    // no pause, no job details built) nor acts at all.
    void targetingTakenOffOnTheWayHomeEndsNoJob()
    {
        const QString job = QStringLiteral("Trunk");
        DataManager* data = DataManager::instance();
        QTRY_VERIFY(data->findJobByName(job) != DataManager::kNoIndex);
        data->setActiveJob(data->findJobByName(job));
        QPointer<TargetingScreen> screen(
            qobject_cast<TargetingScreen*>(m_flow.master()->onAddScreenToStack(TARGETING_SCREEN_ID)));
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen && screen->isLoopRunning(), 10000);
        QSignalSpy sounds(screen.data(), &VelmarinPanel::playASound);
        QList<SCREEN_ID_T> asked;
        ScreenMaster::setScreenBuilder([&asked](SCREEN_ID_T id, QWidget*) -> QWidget* {
            asked.append(id);
            return nullptr;
        });
        // The job's last samples reach the service as the way home begins.
        QVERIFY2(m_flow.control(QStringLiteral("job-samples 3 ") + job), m_flow.why());
        API_SignalMaster::instance()->emitGoHome();
        ScreenMaster::setScreenBuilder({});
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
        QVERIFY(data->getActiveJobObject().isJobComplete());
        QCOMPARE(asked, QList<SCREEN_ID_T>());
        for (const QList<QVariant>& play : qAsConst(sounds))
            QVERIFY(play.at(0).value<SOUNDS>() != eSoundJobComplete);
        QTRY_VERIFY_WITH_TIMEOUT(!screen, 5000);
        QVERIFY2(letPollsPass(), "the back end stopped polling");
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
    }

    void whiteTileSelfTestsRunFromTheSettingsAndTheWayBack()
    {
        QVERIFY2(openSettingsRow(SETTING_SYSTEM), m_flow.why());
        QPointer<SettingsSystemAndDiagnosticsPage> system = m_flow.waitForSettingsPage<SettingsSystemAndDiagnosticsPage>();
        QVERIFY(system);
        QVERIFY2(m_flow.tapSettingsRow(subMenuRow(system, QStringLiteral("Self Test"))), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("CalibrationWizardScreen")), m_flow.why());
        QVERIFY2(m_flow.waitForText(QStringLiteral("Self Test 1: White Tile")), m_flow.why());
        QCOMPARE(m_flow.received(kStartSelfTest), 0);

        // Calibrate opens the run, which lists every test and starts the white tile's.
        QVERIFY2(m_flow.tap(QStringLiteral("BtnCalibrate")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("SelfTestScreen")), m_flow.why());
        QPointer<SelfTestScreen> run = qobject_cast<SelfTestScreen*>(m_flow.top());
        QVERIFY(run);
        QCOMPARE(labelText(run, "labelText"), QStringLiteral("White Tile"));
        QCOMPARE(run->rows().size(), 7);
        for (SelfTestListItem* row : run->rows())
            QCOMPARE(row->resultText(), QString());
        // A long test runs under its progress popup.
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("SelfTestPopup"), 15000), m_flow.why());

        QVERIFY2(m_flow.waitForWidget(QStringLiteral("okBtn"), 30000), m_flow.why());
        QVERIFY(run);
        QCOMPARE(labelText(run, "labelText"), QStringLiteral("White Tile Complete"));
        QVERIFY(m_flow.popups().isEmpty());
        QStringList shown;
        for (SelfTestListItem* row : run->rows())
            shown << row->displayName() + QLatin1Char(' ') + row->resultText();
        QCOMPARE(shown, (QStringList{QStringLiteral("Temperature tests: Pass"), QStringLiteral("White Calibration: Pass"),
                                     QStringLiteral("Reference check on white: Fail"),
                                     QStringLiteral("Repeatability tests: Pass"), QStringLiteral("Effect tile test: "),
                                     QStringLiteral("Pressure sensor test: "), QStringLiteral("Check error logs: ")}));
        // The service started the white tile's four, each once, in its order.
        QCOMPARE(m_flow.history(kStartSelfTest),
                 (QList<QByteArray>{number32(0), number32(1), number32(2), number32(3)}));

        // OK: the wizard offers the next group; back leaves it for the settings.
        QVERIFY2(m_flow.tap(QStringLiteral("okBtn")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("CalibrationWizardScreen")), m_flow.why());
        QVERIFY2(m_flow.waitForText(QStringLiteral("Self Test 2: Reference Tile")), m_flow.why());
        QTRY_VERIFY(!run);
        QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("ConfigMainScreen")), m_flow.why());
        QVERIFY(system);
        QTRY_VERIFY(system->isVisible());
        QVERIFY2(letPollsPass(), "the back end stopped polling");
        QCOMPARE(m_flow.received(kStartSelfTest), 4);
    }

    void securedNetworkJoinedWithItsPasswordTyped()
    {
        QVERIFY2(openSettingsRow(SETTING_WIFI), m_flow.why());
        QPointer<SettingsWifiPage> page = m_flow.waitForSettingsPage<SettingsWifiPage>();
        QVERIFY(page);
        QVERIFY2(waitForNetworks(page, QStringLiteral("Office")),
                 qPrintable(QStringLiteral("Office not listed: ") + listed(page)));

        // Off first, so that it is switched on here: only the known networks stay.
        QVERIFY2(tapWifiSwitch(page), m_flow.why());
        QCOMPARE(m_flow.history(kWifiEnable).last(), QByteArray(1, '\0'));
        QTRY_VERIFY_WITH_TIMEOUT(page && !page->isWaiting() && networkRow(page, QStringLiteral("Workshop"))
                                     && !networkRow(page, QStringLiteral("Office")),
                                 15000);
        QVERIFY2(tapWifiSwitch(page), m_flow.why());
        QCOMPARE(m_flow.history(kWifiEnable).last(), QByteArray(1, '\1'));
        QVERIFY2(waitForNetworks(page, QStringLiteral("Office")),
                 qPrintable(QStringLiteral("Office not listed again: ") + listed(page)));
        QVERIFY(!isKnown(networkRow(page, QStringLiteral("Office"))));
        QVERIFY(page->toggleRow()->switchButton()->isChecked());

        // The secured unknown network asks for its password.
        QLoggingCategory::setFilterRules(QStringLiteral("velmarin.*.debug=true"));
        LogCapture log;
        QVERIFY2(m_flow.tap(networkRow(page, QStringLiteral("Office")), QPoint(150, 20)), m_flow.why());
        QTRY_VERIFY(page->passwordScreen() && m_flow.find(QStringLiteral("WifiPasswordScreen")));
        QPointer<WifiPasswordScreen> keyboard = page->passwordScreen();
        QCOMPARE(KeyboardFinger::type(keyboard, QString::fromLatin1(kOfficeKey)), QString());
        QCOMPARE(keyboard->textField()->echoMode(), QLineEdit::Password);
        QCOMPARE(keyboard->textField()->text(), QString::fromLatin1(kOfficeKey));
        QCOMPARE(m_flow.received(kWifiAdd), 0);
        QVERIFY2(m_flow.tap(QStringLiteral("BtnNext")), m_flow.why());
        QTRY_VERIFY(!keyboard);

        // Verified after the service's pending answers: Office is known and connected.
        QTRY_VERIFY_WITH_TIMEOUT(page && !page->isJoining(), 40000);
        QTRY_VERIFY_WITH_TIMEOUT(page && !page->isWaiting() && isKnown(networkRow(page, QStringLiteral("Office")))
                                     && showsConnected(networkRow(page, QStringLiteral("Office"))),
                                 15000);
        QVERIFY(!showsConnected(networkRow(page, QStringLiteral("Workshop"))));
        QVERIFY(m_flow.popups().isEmpty());
        QVERIFY(!m_flow.findText(QStringLiteral("Connection Issue")));
        QLoggingCategory::setFilterRules(QString());

        // The key travelled only in the add: one network added, sent again
        // unchanged while the service answered busy, as the service wants.
        CmdData office;
        office.appendString(QStringLiteral("Office"));
        office.appendString(QStringLiteral("WPA2"));
        office.appendString(QString::fromLatin1(kOfficeKey));
        office.append_si32(0);
        const QList<QByteArray> added = m_flow.history(kWifiAdd);
        QVERIFY(!added.isEmpty());
        for (const QByteArray& payload : added)
            QCOMPARE(payload, office.getBuffer());
        QVERIFY(m_flow.history(kWifiVerify).size() >= 3);
        for (long code : {kWifiVerify, kWifiScan, kWifiEnable}) {
            for (const QByteArray& payload : m_flow.history(code))
                QVERIFY(!payloadNames(payload, QString::fromLatin1(kOfficeKey)));
        }
        QVERIFY(log.containsAnywhere(QStringLiteral("SettingsWifiPage::OnPasswordEntryComplete")));
        QVERIFY(!log.containsAnywhere(QString::fromLatin1(kOfficeKey)));
        QTRY_COMPARE(DataManager::instance()->getWifiSSID(), QStringLiteral("Office"));

        // Back on the main page, its Wi-Fi row names the network.
        QVERIFY2(m_flow.tap(page->findChild<QWidget*>(QStringLiteral("BtnBack"))), m_flow.why());
        QTRY_VERIFY(!page && m_flow.settingsMainPage() && m_flow.settingsMainPage()->isVisible());
        QTRY_COMPARE(m_flow.settingsMainPage()->row(SETTING_WIFI)->getBtnStatusText(), QStringLiteral("Office"));
    }
};

VELMARIN_TEST_MAIN(tst_FlowsService)
#include "tst_flows_service.moc"

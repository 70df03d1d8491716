// The service's text message, end to end: the program's screen manager over
// the real back end and a real service-sim. Whichever way the screen that
// shows the message goes (the job's last sample, the way home, the service's
// calibration request, the lock's end, online mode), the message is on the
// screen the operator comes to, once, until its OK; so it is after a tap on
// the job list's go-home corner, and over the Wi-Fi key entry that lies
// inside the settings screen.

#include "DaddyPanel.h"
#include "DataManager.h"
#include "FlickList.h"
#include "FlowFixture.h"
#include "GUIAPI.h"
#include "JobListScreen.h"
#include "NotificationPopup.h"
#include "ScreenMaster.h"
#include "SettingsListSelectionItem.h"
#include "SettingsListSelectionWifiItem.h"
#include "SettingsMainPage.h"
#include "SettingsWifiPage.h"
#include "TargetingScreen.h"
#include "TestSupport.h"
#include "UserParams.h"
#include "WifiPasswordScreen.h"
#include "XPushButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

namespace {
constexpr long kTargetingInfo = 0x41000220;

// "Last" ends with its next sample; calibrations and measurements are quick.
const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "set measurement.measuring_ms 200\n"
                         "set measurement.calculating_ms 100\n"
                         "set jobs.max 1000\n"
                         "job-add f1 Hood size=200 samples=1\n"
                         "job-add f2 Sill size=5\n";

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
} // namespace

class tst_FlowsMessages : public QObject
{
    Q_OBJECT

private:
    FlowFixture m_flow;
    int m_jobs = 0;

    bool targetingRuns(const QString& screenName = QStringLiteral("TargetingScreen"))
    {
        if (!m_flow.waitForScreen(screenName, 15000))
            return false;
        const int before = m_flow.received(kTargetingInfo);
        return QTest::qWaitFor([&] { return m_flow.received(kTargetingInfo) > before + 2; }, TestSupport::bound(10000));
    }

    // The settings button: a tap within its debounce time of the one before
    // is let go, and one taken disables the job list until it is back.
    bool openSettings()
    {
        auto* jobList = qobject_cast<JobListScreen*>(m_flow.master()->screens().value(0));
        QElapsedTimer sinceTap;
        return QTest::qWaitFor(
            [&] {
                // A burst of taps is one: each release starts the debounce time again.
                if (m_flow.top() == jobList && jobList->isEnabled()
                    && (!sinceTap.isValid() || sinceTap.elapsed() > 1500)) {
                    m_flow.tap(QStringLiteral("BtnSettings"));
                    sinceTap.start();
                }
                return m_flow.topName() == QLatin1String("ConfigMainScreen");
            },
            TestSupport::bound(10000));
    }

    bool sendMessage(const QString& text)
    {
        return m_flow.control(QStringLiteral("parameter-set %1 %2").arg(PARAMETER_TEXT_MESSAGE).arg(text))
               && QTest::qWaitFor([&] { return m_flow.unansweredMessage() == text; }, TestSupport::bound(10000));
    }

    // The boxes of the window that show this text.
    QList<NotificationPopup*> boxesOf(const QString& text) const
    {
        QList<NotificationPopup*> boxes;
        for (NotificationPopup* box : m_flow.master()->findChildren<NotificationPopup*>()) {
            if (box->messageText() == text && box->isVisible())
                boxes << box;
        }
        return boxes;
    }

    // Shown once where a tap reaches it; its OK ends it, and nothing of it stays.
    void readAndAnswer(const QString& text)
    {
        QVERIFY2(m_flow.textMessageKept(), m_flow.why());
        QVERIFY2(m_flow.coversAgree(), m_flow.why());
        const QList<NotificationPopup*> boxes = boxesOf(text);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(m_flow.tapText(QStringLiteral("OK")), m_flow.why());
        QVERIFY(m_flow.unansweredMessage().isNull());
        QTRY_VERIFY_WITH_TIMEOUT(boxesOf(text).isEmpty(), 5000);
        for (QWidget* w : m_flow.master()->screens()) {
            if (auto* screen = qobject_cast<DaddyPanel*>(w))
                QVERIFY2(!screen->messageBox(), qPrintable(w->objectName()));
        }
        QVERIFY2(m_flow.coversAgree(), m_flow.why());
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
        QVERIFY2(m_flow.control(QStringLiteral("set measurement.measuring_ms 200")), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("sensors-clear")), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
    }

    void cleanup()
    {
        m_flow.control(QStringLiteral("parameter-set %1").arg(PARAMETER_ONLINE_MODE_JOB));
        m_flow.control(QStringLiteral("parameter-set %1 0").arg(PARAMETER_WHITE_TRANSFER_REQUEST));
        m_flow.control(QStringLiteral("state state INIT"));
        QTRY_VERIFY_WITH_TIMEOUT(!UserParams::instance()->getLabModeEnabled(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!DataManager::instance()->isMeasurementInProgress(), 10000);
    }

    void cleanupTestCase() { m_flow.finish(); }

    void messageFollowsTheOperator_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("the job's last sample measured while it is shown") << QStringLiteral("last sample");
        QTest::newRow("the way home") << QStringLiteral("home");
        QTest::newRow("the service's calibration request") << QStringLiteral("calibration");
        QTest::newRow("the lock's end") << QStringLiteral("lock");
        QTest::newRow("online mode") << QStringLiteral("online");
    }

    void messageFollowsTheOperator()
    {
        QFETCH(QString, way);
        const QString text = QStringLiteral("Note %1").arg(++m_jobs);
        if (way == QLatin1String("last sample")) {
            // A job that its next sample completes, measured slowly enough for
            // the message to come during the measurement.
            const QString job = QStringLiteral("Last%1").arg(m_jobs);
            QVERIFY2(m_flow.control(QStringLiteral("job-add g%1 %2 size=1").arg(m_jobs).arg(job)), m_flow.why());
            QVERIFY2(m_flow.waitForJobList(), m_flow.why());
            QVERIFY2(m_flow.openJob(job), m_flow.why());
            QVERIFY2(targetingRuns(), m_flow.why());
            m_flow.sim().setDuration("measurement.measuring_ms", 3000);
            QVERIFY2(m_flow.measure(), m_flow.why());
            QVERIFY2(m_flow.waitForPopup(QStringLiteral("MeasuringPopup")), m_flow.why());
            QVERIFY2(sendMessage(text), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobMeasureScreen"), 20000), m_flow.why());
            QTRY_VERIFY_WITH_TIMEOUT(!m_flow.stackNames().contains(QStringLiteral("TargetingScreen")), 10000);
        } else if (way == QLatin1String("home")) {
            QVERIFY2(m_flow.openJob(QStringLiteral("Hood")), m_flow.why());
            QVERIFY2(targetingRuns(), m_flow.why());
            QVERIFY2(sendMessage(text), m_flow.why());
            QVERIFY2(m_flow.textMessageKept(), m_flow.why());
            API_SignalMaster::instance()->emitGoHome();
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        } else if (way == QLatin1String("calibration")) {
            QVERIFY2(m_flow.openJob(QStringLiteral("Hood")), m_flow.why());
            QVERIFY2(targetingRuns(), m_flow.why());
            QVERIFY2(sendMessage(text), m_flow.why());
            QVERIFY2(m_flow.textMessageKept(), m_flow.why());
            QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 1").arg(PARAMETER_WHITE_TRANSFER_REQUEST)),
                     m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("CalibrationWizardScreen")), m_flow.why());
        } else if (way == QLatin1String("lock")) {
            QVERIFY2(m_flow.openJob(QStringLiteral("Hood")), m_flow.why());
            QVERIFY2(targetingRuns(), m_flow.why());
            QVERIFY2(m_flow.control(QStringLiteral("state state LOCK")), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("LockScreen")), m_flow.why());
            QVERIFY2(sendMessage(text), m_flow.why());
            QVERIFY2(m_flow.textMessageKept(), m_flow.why());
            QVERIFY2(m_flow.control(QStringLiteral("state state INIT")), m_flow.why());
            QTRY_VERIFY_WITH_TIMEOUT(!m_flow.stackNames().contains(QStringLiteral("LockScreen")), 10000);
        } else {
            QVERIFY2(m_flow.openJob(QStringLiteral("Hood")), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreen")), m_flow.why());
            QVERIFY2(sendMessage(text), m_flow.why());
            QVERIFY2(m_flow.textMessageKept(), m_flow.why());
            QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 Sill").arg(PARAMETER_ONLINE_MODE_JOB)), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreenLabMode"), 15000), m_flow.why());
        }
        readAndAnswer(text);
    }

    // The corner at the top left is the way home; on the job list, already
    // home, it changes nothing, and the next message is shown there.
    void homeCornerAtHomeKeepsTheMessages()
    {
        auto* jobList = qobject_cast<JobListScreen*>(m_flow.top());
        QVERIFY(jobList);
        QVERIFY2(m_flow.tap(jobList->hotCorner()), m_flow.why());
        QCoreApplication::processEvents();
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
        QVERIFY(!jobList->isCloseRequested());
        QCOMPARE(m_flow.master()->topPanel(), jobList);
        const QString text = QStringLiteral("After the corner");
        QVERIFY2(sendMessage(text), m_flow.why());
        readAndAnswer(text);
        // And the job list still takes the operator's taps.
        QVERIFY2(openSettings(), m_flow.why());
    }

    // The key entry lies inside the Wi-Fi page, not on the stack: one box,
    // over it, and one OK.
    void oneMessageOverTheWifiKeyEntry()
    {
        QVERIFY2(openSettings(), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.settingsMainPage() && m_flow.settingsMainPage()->row(SETTING_WIFI), 5000);
        QVERIFY2(m_flow.tapSettingsRow(m_flow.settingsMainPage()->row(SETTING_WIFI)), m_flow.why());
        QPointer<SettingsWifiPage> page = m_flow.waitForSettingsPage<SettingsWifiPage>();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page && !page->isWaiting() && networkRow(page, QStringLiteral("Office")), 15000);
        QVERIFY2(m_flow.tap(networkRow(page, QStringLiteral("Office")), QPoint(150, 20)), m_flow.why());
        QTRY_VERIFY(page->passwordScreen() && m_flow.find(QStringLiteral("WifiPasswordScreen")));
        QPointer<WifiPasswordScreen> keyboard = page->passwordScreen();

        const QString text = QStringLiteral("Over the key entry");
        QVERIFY2(sendMessage(text), m_flow.why());
        readAndAnswer(text);
        // The key entry is there again, where the operator left it.
        QVERIFY(keyboard);
        QVERIFY2(m_flow.find(QStringLiteral("WifiPasswordScreen")), m_flow.why());
        QVERIFY2(m_flow.tap(keyboard->findChild<XPushButton*>(QStringLiteral("BtnBack"))), m_flow.why());
        QTRY_VERIFY(!keyboard);
    }
};

VELMARIN_TEST_MAIN(tst_FlowsMessages)
#include "tst_flows_messages.moc"

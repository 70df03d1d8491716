// The service's text message, end to end: the program's screen manager over
// the real back end and a real service-sim. Whichever way the screen that
// shows the message goes (the job's last sample, with the text sent at any
// moment of the job's end; the way home, the service's calibration request,
// the lock and its end, online mode), the message is on the screen the
// operator comes to, once, until its OK; one text read twice gives one box;
// so it is after a tap on the job list's go-home corner, and over the Wi-Fi
// key entry that lies inside the settings screen.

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
#include "ThreadCall.h"
#include "UserParams.h"
#include "WifiPasswordScreen.h"
#include "XPushButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace {
constexpr long kTargetingInfo = 0x41000220;

// "Last" ends with its next sample; calibrations and measurements are quick.
const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "set measurement.measuring_ms 200\n"
                         "set measurement.calculating_ms 100\n"
                         "set jobs.max 1000\n"
                         "job-add f1 Hood size=200 samples=1\n"
                         "job-add f2 Sill size=5\n";

// A control line, then the screen it brings (none: the line is all).
struct Step {
    QString line;
    QString screen;
};
using Steps = QVector<Step>;

// When the text is sent: once the screen it is shown on is up, before the
// way that takes it away; or along the job's end: as the measurement runs,
// a time after the service stored the sample (in the screen's pause before
// the job details), or as the job details are made.
enum class Moment { BeforeTheWay, DuringTheMeasurement, AfterTheSampleIsStored, AsTheDetailsOpen };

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

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Moment)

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
        // The lock's end goes home: that is on its way before the next flow starts.
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getSystemState() == STATE_INIT, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!UserParams::instance()->getLabModeEnabled(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!DataManager::instance()->isMeasurementInProgress(), 10000);
    }

    void cleanupTestCase() { m_flow.finish(); }

    void messageFollowsTheOperator_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<Steps>("before");
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<Steps>("way");
        QTest::addColumn<QString>("screen");
        const QString online = QStringLiteral("parameter-set %1 Sill").arg(PARAMETER_ONLINE_MODE_JOB);
        const QString offline = QStringLiteral("parameter-set %1").arg(PARAMETER_ONLINE_MODE_JOB);
        const QString calibration = QStringLiteral("parameter-set %1 1").arg(PARAMETER_WHITE_TRANSFER_REQUEST);
        const QString lock = QStringLiteral("state state LOCK");
        const QString unlock = QStringLiteral("state state INIT");
        const QString details = QStringLiteral("JobMeasureScreen");
        // An empty job: a job that its next sample completes, new for the row.
        const QString last;
        QTest::newRow("the job's last sample, the text during the measurement")
            << last << Steps{} << Moment::DuringTheMeasurement << 0 << Steps{} << details;
        QTest::newRow("the job's last sample, the text as the sample is stored")
            << last << Steps{} << Moment::AfterTheSampleIsStored << 0 << Steps{} << details;
        QTest::newRow("the job's last sample, the text 0.3 s into the pause after it")
            << last << Steps{} << Moment::AfterTheSampleIsStored << 300 << Steps{} << details;
        QTest::newRow("the job's last sample, the text 0.6 s into the pause after it")
            << last << Steps{} << Moment::AfterTheSampleIsStored << 600 << Steps{} << details;
        QTest::newRow("the job's last sample, the text as the job details open")
            << last << Steps{} << Moment::AsTheDetailsOpen << 0 << Steps{} << details;
        QTest::newRow("the way home, as online mode ends")
            << QString() << Steps{{online, QStringLiteral("TargetingScreenLabMode")}} << Moment::BeforeTheWay << 0
            << Steps{{offline, QStringLiteral("JobListScreen")}} << QStringLiteral("JobListScreen");
        QTest::newRow("the service's calibration request")
            << QStringLiteral("Hood") << Steps{} << Moment::BeforeTheWay << 0 << Steps{{calibration, {}}}
            << QStringLiteral("CalibrationWizardScreen");
        QTest::newRow("the lock") << QStringLiteral("Hood") << Steps{} << Moment::BeforeTheWay << 0
                                  << Steps{{lock, {}}} << QStringLiteral("LockScreen");
        QTest::newRow("the lock's end") << QStringLiteral("Hood") << Steps{{lock, QStringLiteral("LockScreen")}}
                                        << Moment::BeforeTheWay << 0 << Steps{{unlock, {}}}
                                        << QStringLiteral("JobListScreen");
        QTest::newRow("online mode") << QStringLiteral("Hood") << Steps{} << Moment::BeforeTheWay << 0
                                     << Steps{{online, {}}} << QStringLiteral("TargetingScreenLabMode");
    }

    void messageFollowsTheOperator()
    {
        QFETCH(QString, job);
        QFETCH(Steps, before);
        QFETCH(Moment, moment);
        QFETCH(int, delayMs);
        QFETCH(Steps, way);
        QFETCH(QString, screen);
        const QString text = QStringLiteral("Note %1").arg(++m_jobs);
        const QString send = QStringLiteral("parameter-set %1 %2").arg(PARAMETER_TEXT_MESSAGE).arg(text);
        const bool jobsEnd = moment != Moment::BeforeTheWay;
        if (jobsEnd) {
            job = QStringLiteral("Last%1").arg(m_jobs);
            QVERIFY2(m_flow.control(QStringLiteral("job-add g%1 %2 size=1").arg(m_jobs).arg(job)), m_flow.why());
            QVERIFY2(m_flow.waitForJobList(), m_flow.why());
            QVERIFY2(m_flow.control(QStringLiteral("set measurement.calculating_ms 100")), m_flow.why());
        }
        if (!job.isEmpty()) {
            QVERIFY2(m_flow.openJob(job), m_flow.why());
            QVERIFY2(targetingRuns(), m_flow.why());
        }
        for (const Step& step : qAsConst(before)) {
            QVERIFY2(m_flow.control(step.line), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(step.screen, 15000), m_flow.why());
        }

        // The text along the job's end: from another thread, which the
        // screen's pause does not hold, or as the job details are made.
        std::thread sender;
        std::atomic<bool> sent{false};
        bool sentAsDetailsOpen = false;
        auto builderGuard = qScopeGuard([] { ScreenMaster::setScreenBuilder({}); });
        switch (moment) {
        case Moment::BeforeTheWay:
            QVERIFY2(sendMessage(text), m_flow.why());
            QVERIFY2(m_flow.textMessageKept(), m_flow.why());
            break;
        case Moment::DuringTheMeasurement:
            m_flow.sim().setDuration("measurement.measuring_ms", 3000);
            break;
        case Moment::AfterTheSampleIsStored: {
            const ServiceSimRunner* sim = &m_flow.sim();
            const QString stored = QStringLiteral("OK 1 %1").arg(job);
            sender = std::thread([sim, stored, send, delayMs, &sent] {
                QElapsedTimer waited;
                waited.start();
                while (sim->sendControl(QStringLiteral("latest-sample")) != stored
                       && waited.elapsed() < TestSupport::bound(20000))
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                sent = sim->sendControl(send).startsWith(QLatin1String("OK"));
            });
            break;
        }
        case Moment::AsTheDetailsOpen: {
            const ServiceSimRunner* sim = &m_flow.sim();
            ScreenMaster::setScreenBuilder([sim, send, &sentAsDetailsOpen](SCREEN_ID_T id, QWidget*) -> QWidget* {
                if (id == JOB_MEASURE_SCREEN_ID && !sentAsDetailsOpen)
                    sentAsDetailsOpen = sim->sendControl(send).startsWith(QLatin1String("OK"));
                return nullptr;
            });
            break;
        }
        }
        if (jobsEnd) {
            auto joined = qScopeGuard([&sender] {
                if (sender.joinable())
                    sender.join();
            });
            QVERIFY2(m_flow.measure(), m_flow.why());
            if (moment == Moment::DuringTheMeasurement) {
                QVERIFY2(m_flow.waitForPopup(QStringLiteral("MeasuringPopup")), m_flow.why());
                QVERIFY2(sendMessage(text), m_flow.why());
            }
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobMeasureScreen"), 20000), m_flow.why());
            QTRY_VERIFY_WITH_TIMEOUT(!m_flow.stackNames().contains(QStringLiteral("TargetingScreen")), 10000);
        }
        if (sender.joinable())
            sender.join();
        if (moment == Moment::AfterTheSampleIsStored)
            QVERIFY2(sent, "the text was not sent after the sample");
        if (moment == Moment::AsTheDetailsOpen)
            QVERIFY2(sentAsDetailsOpen, "the text was not sent as the job details opened");

        for (const Step& step : qAsConst(way)) {
            QVERIFY2(m_flow.control(step.line), m_flow.why());
            if (!step.screen.isEmpty())
                QVERIFY2(m_flow.waitForScreen(step.screen, 15000), m_flow.why());
        }
        QVERIFY2(m_flow.waitForScreen(screen, 20000), m_flow.why());
        // The text has been read; whichever screen it came to shows it.
        QTRY_COMPARE_WITH_TIMEOUT(m_flow.unansweredMessage(), text, 10000);
        readAndAnswer(text);
    }

    // The service's text is read again from the same status (each
    // measurement tick dispatches its status twice): an OK between the two
    // reads does not bring it back. The same words sent anew are a new text.
    void oneTextGivesOneBox()
    {
        const QString text = QStringLiteral("Read twice");
        DataManager* data = DataManager::instance();
        // The status that carried the text, as the poller dispatched it.
        std::mutex mutex;
        std::optional<SystemStatus> carrier;
        QObject context;
        QMetaObject::Connection watch = QObject::connect(
            API_SignalMaster::instance(), &API_SignalMaster::StatusUpdated, &context,
            [&mutex, &carrier](SystemStatus status) {
                std::lock_guard<std::mutex> guard(mutex);
                if (!carrier && (status.getSettingsBits() & (1u << 21)))
                    carrier = status;
            },
            Qt::DirectConnection);
        auto unwatch = qScopeGuard([&watch] { QObject::disconnect(watch); });
        QVERIFY2(sendMessage(text), m_flow.why());
        readAndAnswer(text);
        QObject::disconnect(watch);
        std::optional<SystemStatus> again;
        {
            std::lock_guard<std::mutex> guard(mutex);
            again = carrier;
        }
        QVERIFY(again);

        TestSupport::callInThreadOf(data, [data, &again] { data->setSystemStatus(*again); });
        // Whatever that dispatch posted here has arrived once this has.
        bool through = false;
        TestSupport::callInThreadOf(data, [&through] { postToThreadOf(qApp, [&through] { through = true; }); });
        QTRY_VERIFY(through);
        QCoreApplication::processEvents();
        QVERIFY2(boxesOf(text).isEmpty(), "the text answered came back");

        QVERIFY2(sendMessage(text), m_flow.why());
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

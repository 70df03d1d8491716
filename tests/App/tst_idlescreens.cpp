// Every screen an operator can leave open, reached by taps in the whole
// program against service-sim, then left alone for a second while a filter on
// the application counts what is delivered: no mouse event may arrive (no
// finger is down), and everything else must be explained by the timers that
// fired, a handful of events each (the update they ask for, the link's
// replies), not by a loop that posts to itself.

#include "ClickableLabel.h"
#include "ConfigMainScreen.h"
#include "FlickList.h"
#include "DataManager.h"
#include "FlowFixture.h"
#include "JobSummaryEditSelectionItem.h"
#include "SampleListSelectionItem.h"
#include "SampleResultsPage.h"
#include "SampleViewPageContainer.h"
#include "SampleViewScreen.h"
#include "SettingsListSelectionItem.h"
#include "SettingsListSelectionSubMenuItem.h"
#include "SettingsListSelectionWifiItem.h"
#include "SettingsMainPage.h"
#include "SettingsNavigator.h"
#include "SettingsWifiPage.h"
#include "TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QTest>

namespace {
const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "job-add f1 Fender\n"
                         "job-add local_0001 Door\n"
                         "job-samples 5 Door\n"
                         "wifi-network Office known=0 key=officekey range=1\n"
                         "set jobs.max 1000\n";

bool isMouse(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

// Counts what the application delivers to the objects of its own thread.
class Deliveries : public QObject
{
public:
    int mouse = 0;
    int timerEvents = 0;
    int others = 0;
    QMap<QString, int> mouseReceivers;
    // Each timer that fired, with its interval, and how often.
    QMap<QString, int> timers;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (isMouse(type)) {
            ++mouse;
            ++mouseReceivers[describe(receiver)];
        } else if (type == QEvent::Timer) {
            ++timerEvents;
            const int id = static_cast<QTimerEvent*>(event)->timerId();
            int interval = -1;
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(receiver->thread())) {
                for (const QAbstractEventDispatcher::TimerInfo& info : dispatcher->registeredTimers(receiver)) {
                    if (info.timerId == id)
                        interval = info.interval;
                }
            }
            ++timers[QStringLiteral("%1 every %2 ms").arg(describe(receiver)).arg(interval)];
        } else if (type != QEvent::Paint) {
            // Paints are sent by the update a timer asked for, one per
            // widget drawn: they follow from what is counted here already.
            ++others;
        }
        return false;
    }

    static QString describe(QObject* object)
    {
        QString text = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            text += QLatin1Char(' ') + object->objectName();
        if (QObject* parent = object->parent())
            text += QStringLiteral(" in ") + QString::fromLatin1(parent->metaObject()->className());
        return text;
    }

    QString report() const
    {
        QStringList lines;
        for (auto it = mouseReceivers.cbegin(); it != mouseReceivers.cend(); ++it)
            lines << QStringLiteral("mouse event to %1: %2").arg(it.key()).arg(it.value());
        for (auto it = timers.cbegin(); it != timers.cend(); ++it)
            lines << QStringLiteral("timer of %1: %2").arg(it.key()).arg(it.value());
        lines << QStringLiteral("%1 mouse, %2 timer and %3 other events").arg(mouse).arg(timerEvents).arg(others);
        return lines.join(QStringLiteral("; "));
    }
};
} // namespace

class tst_IdleScreens : public QObject
{
    Q_OBJECT

private:
    FlowFixture m_flow;
    QString m_error;

    bool fail(const QString& why)
    {
        m_error = why + QStringLiteral(" (") + m_flow.lastError() + QStringLiteral(")");
        return false;
    }

    SettingsPage* topSettingsPage() const
    {
        SettingsNavigator* navigator = m_flow.settingsNavigator();
        return navigator ? navigator->topPage() : nullptr;
    }

    // Until a settings page other than the one given is on top and the one
    // below it has slid away, or a screen of its own has come over the settings.
    bool waitForNextPage(SettingsPage* before)
    {
        const bool came = QTest::qWaitFor(
            [&] {
                if (m_flow.topName() != QLatin1String("ConfigMainScreen"))
                    return true;
                SettingsNavigator* n = m_flow.settingsNavigator();
                SettingsPage* top = n ? n->topPage() : nullptr;
                if (!top || top == before)
                    return false;
                SettingsPage* below = n->pages().value(n->pages().size() - 2);
                return !below || !below->isVisible();
            },
            TestSupport::bound(5000));
        return came || fail(QStringLiteral("no settings page came"));
    }

    QWidget* subMenuRow(const QString& text) const
    {
        SettingsPage* page = topSettingsPage();
        for (auto* row : page ? page->findChildren<SettingsListSelectionSubMenuItem*>() : QList<SettingsListSelectionSubMenuItem*>()) {
            if (row->getText() == text)
                return row;
        }
        return nullptr;
    }

    JobSummaryEditSelectionItem* detailsRow(const QString& description) const
    {
        QWidget* details = m_flow.top();
        if (!details || details->objectName() != QLatin1String("JobMeasureScreen") || !details->isEnabled())
            return nullptr;
        for (auto* row : details->findChildren<JobSummaryEditSelectionItem*>()) {
            if (row->description() == description && row->isVisible())
                return row;
        }
        return nullptr;
    }

    // One step of the way to a screen, as the operator takes it:
    //   settings, main:<row>, sub:<text>, job:<name>, done:<name>,
    //   details:<row>, sample:<index>, thumbnail:<index>, tap:<button>,
    //   control:<line>, wifi:<network>, stop, screen:<object name>.
    bool step(const QString& what)
    {
        const QString kind = what.section(QLatin1Char(':'), 0, 0);
        const QString arg = what.section(QLatin1Char(':'), 1);
        if (kind == QLatin1String("settings")) {
            if (!m_flow.tap(QStringLiteral("BtnSettings")) || !m_flow.waitForScreen(QStringLiteral("ConfigMainScreen")))
                return fail(QStringLiteral("no settings screen"));
            return QTest::qWaitFor([this] { return m_flow.settingsMainPage() && m_flow.settingsMainPage()->row(SETTING_SYSTEM); },
                                   TestSupport::bound(5000))
                || fail(QStringLiteral("no settings rows"));
        }
        if (kind == QLatin1String("main")) {
            SettingsPage* before = topSettingsPage();
            if (!m_flow.tapSettingsRow(m_flow.settingsMainPage()->row(SETTINGS_T(arg.toInt()))))
                return fail(QStringLiteral("no main row %1").arg(arg));
            return waitForNextPage(before);
        }
        if (kind == QLatin1String("sub")) {
            SettingsPage* before = topSettingsPage();
            QWidget* row = nullptr;
            if (!QTest::qWaitFor([&] { return (row = subMenuRow(arg)) != nullptr; }, TestSupport::bound(5000))
                || !m_flow.tapSettingsRow(row))
                return fail(QStringLiteral("no row %1").arg(arg));
            return waitForNextPage(before);
        }
        if (kind == QLatin1String("job") || kind == QLatin1String("done")) {
            if (!m_flow.openJob(arg, kind == QLatin1String("done")))
                return fail(QStringLiteral("job %1 not opened").arg(arg));
            return true;
        }
        if (kind == QLatin1String("details")) {
            const bool tapped = QTest::qWaitFor(
                [&] {
                    JobSummaryEditSelectionItem* row = detailsRow(arg);
                    return row && m_flow.tap(row, QPoint(150, 30));
                },
                TestSupport::bound(10000));
            return tapped || fail(QStringLiteral("no details row %1").arg(arg));
        }
        if (kind == QLatin1String("sample")) {
            const bool tapped = QTest::qWaitFor(
                [&] {
                    QWidget* details = m_flow.top();
                    if (!details || details->objectName() != QLatin1String("JobMeasureScreen") || !details->isEnabled())
                        return false;
                    for (auto* row : details->findChildren<SampleListSelectionItem*>()) {
                        if (row->sampleIndex() == arg.toInt())
                            return m_flow.tapSettingsRow(row);
                    }
                    return false;
                },
                TestSupport::bound(10000));
            return tapped || fail(QStringLiteral("no sample row %1").arg(arg));
        }
        if (kind == QLatin1String("thumbnail")) {
            auto* view = qobject_cast<SampleViewScreen*>(m_flow.top());
            auto* results = view && view->pageContainer() ? qobject_cast<SampleResultsPage*>(view->pageContainer()->page(0)) : nullptr;
            const bool ready = QTest::qWaitFor(
                [&] {
                    return results && results->thumbnails().value(arg.toInt()) && results->thumbnails().at(arg.toInt())->isEnabled();
                },
                TestSupport::bound(10000));
            return (ready && m_flow.tap(results->thumbnails().at(arg.toInt()))) || fail(QStringLiteral("no thumbnail"));
        }
        if (kind == QLatin1String("tap"))
            return (m_flow.waitForWidget(arg) && m_flow.tap(arg)) || fail(QStringLiteral("no %1 to tap").arg(arg));
        if (kind == QLatin1String("wifi")) {
            const bool tapped = QTest::qWaitFor(
                [&] {
                    auto* page = qobject_cast<SettingsWifiPage*>(topSettingsPage());
                    FlickList* list = page ? page->getSettingsList() : nullptr;
                    for (int i = 0; list && i < list->count(); ++i) {
                        auto* row = qobject_cast<SettingsListSelectionWifiItem*>(list->getWidget(i));
                        if (row && row->getBtnSettingText() == arg && row->isVisible())
                            return m_flow.tap(row, QPoint(150, 20)) && page->passwordScreen();
                    }
                    return false;
                },
                TestSupport::bound(10000));
            return tapped || fail(QStringLiteral("no network %1").arg(arg));
        }
        if (kind == QLatin1String("control"))
            return m_flow.control(arg) || fail(QStringLiteral("control refused"));
        if (kind == QLatin1String("stop")) {
            m_flow.sim().stop();
            return true;
        }
        if (kind == QLatin1String("screen"))
            return m_flow.waitForScreen(arg, 20000) || fail(QStringLiteral("no %1").arg(arg));
        return fail(QStringLiteral("unknown step %1").arg(what));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_flow.start(QString::fromLatin1(kScenario)), m_flow.why());
        // The tag tree for the tag picker, the legal pictures for their page.
        for (const char* file : {"/opt/Filter/Filter.xml", "/opt/Filter/FilterTranslation.xml", "/opt/Filter/FilterSchema.xsd",
                                 "/opt/Filter/TranslationSchema.xsd", "/opt/GUI/Legal/E_labels/01_conformity.png",
                                 "/opt/GUI/Legal/E_labels/02_disposal.png"})
            QVERIFY2(m_flow.installDeviceFile(QString::fromLatin1(file)), m_flow.why());
        DataManager::instance()->clearTagLists();
        QVERIFY(DataManager::instance()->loadFilters());
    }

    void init()
    {
        if (!m_flow.sim().isRunning())
            QVERIFY2(m_flow.restartService(), m_flow.why());
        QVERIFY2(m_flow.reset(), m_flow.why());
    }

    void cleanupTestCase() { m_flow.finish(); }

    void leftAloneDoesNoWork_data()
    {
        QTest::addColumn<QStringList>("way");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("judged");
        auto settings = [](std::initializer_list<const char*> steps) {
            QStringList way{QStringLiteral("settings")};
            for (const char* s : steps)
                way << QString::fromUtf8(s);
            return way;
        };
        QTest::newRow("job list") << QStringList() << "JobListScreen" << true;
        QTest::newRow("settings list") << settings({}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: power down") << settings({"main:0"}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: language") << settings({"main:1"}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: measurement") << settings({"main:3"}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: Wi-Fi") << settings({"main:4"}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: display") << settings({"main:5"}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: volume") << settings({"main:6"}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: power saving") << settings({"main:7"}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: system & diagnostics") << settings({"main:8"}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: system information")
            << settings({"main:8", "sub:System Information"}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: open source")
            << settings({"main:8", "sub:System Information", "sub:Open Source"}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: database / memory")
            << settings({"main:8", "sub:Database / Memory"}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: legal") << settings({"main:8", "sub:Legal Information"}) << "ConfigMainScreen" << true;
        QTest::newRow("settings: Wi-Fi key entry")
            << settings({"main:4", "wifi:Office"}) << "ConfigMainScreen" << true;
        QTest::newRow("calibration wizard") << settings({"main:2", "screen:CalibrationWizard"})
                                            << "CalibrationWizard" << true;
        QTest::newRow("self test, its first step")
            << settings({"main:8", "sub:Self Test", "screen:CalibrationWizardScreen"}) << "CalibrationWizardScreen" << true;
        QTest::newRow("self test, run to its end")
            << settings({"main:8", "sub:Self Test", "screen:CalibrationWizardScreen", "tap:BtnCalibrate",
                         "screen:SelfTestScreen"})
            << "SelfTestScreen" << true;
        QTest::newRow("job details") << QStringList{"done:Door", "screen:JobMeasureScreen"} << "JobMeasureScreen" << true;
        QTest::newRow("name keyboard") << QStringList{"done:Door", "screen:JobMeasureScreen", "details:Name:",
                                                      "screen:JobNameEditScreen"}
                                       << "JobNameEditScreen" << true;
        QTest::newRow("notes editor") << QStringList{"done:Door", "screen:JobMeasureScreen", "details:Notes:",
                                                     "screen:JobFreeTextEditScreen"}
                                      << "JobFreeTextEditScreen" << true;
        QTest::newRow("tag picker") << QStringList{"done:Door", "screen:JobMeasureScreen", "details:Make:",
                                                   "screen:JobTagEditScreen"}
                                    << "JobTagEditScreen" << true;
        QTest::newRow("sample view") << QStringList{"done:Door", "screen:JobMeasureScreen", "sample:4",
                                                    "screen:SampleViewScreen"}
                                     << "SampleViewScreen" << true;
        QTest::newRow("image viewer") << QStringList{"done:Door", "screen:JobMeasureScreen", "sample:4",
                                                     "screen:SampleViewScreen", "thumbnail:1", "screen:ImageViewScreen"}
                                      << "ImageViewScreen" << true;
        // The camera's picture is what the targeting screen shows: its cost
        // is reported, and goes to the benchmark.
        QTest::newRow("targeting") << QStringList{"job:Fender", "screen:TargetingScreen"} << "TargetingScreen" << false;
        QTest::newRow("lock screen") << QStringList{"control:state state LOCK", "screen:LockScreen"} << "LockScreen" << true;
        QTest::newRow("offline screen") << QStringList{"stop", "screen:SadPuppyScreen"} << "SadPuppyScreen" << true;
    }

    void leftAloneDoesNoWork()
    {
        QFETCH(QStringList, way);
        QFETCH(QString, shown);
        QFETCH(bool, judged);
        for (const QString& s : way)
            QVERIFY2(step(s), qPrintable(QStringLiteral("%1: %2").arg(s, m_error)));
        QVERIFY2(m_flow.waitForScreen(shown), m_flow.why());
        // Whatever the way there started (a page's slide, a load) settles first.
        QTest::qWait(1500);

        Deliveries deliveries;
        qApp->installEventFilter(&deliveries);
        QTest::qWait(1000);
        qApp->removeEventFilter(&deliveries);

        qInfo().noquote() << deliveries.report();
        if (!judged)
            return;
        QVERIFY2(deliveries.mouse == 0, qPrintable(deliveries.report()));
        // A timer's firing explains the few events it causes; the poll's
        // replies from the link's thread come with its timer's.
        const int explained = 10 * deliveries.timerEvents + 40;
        QVERIFY2(deliveries.others <= explained, qPrintable(deliveries.report()));
    }
};

VELMARIN_TEST_MAIN(tst_IdleScreens)
#include "tst_idlescreens.moc"

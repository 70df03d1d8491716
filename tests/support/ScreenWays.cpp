#include "ScreenWays.h"

#include "ClickableLabel.h"
#include "Commands.h"
#include "ConfigMainScreen.h"
#include "DataManager.h"
#include "FlickList.h"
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
#include "TargetingScreen.h"
#include "TcpClient.h"
#include "TestTime.h"

#include <QTest>

#include <initializer_list>

namespace ScreenWays {

QString scenario()
{
    return QStringLiteral("calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                          "job-add f1 Fender\n"
                          "job-add local_0001 Door\n"
                          "job-samples 5 Door\n"
                          "wifi-network Office known=0 key=officekey range=1\n"
                          "set jobs.max 1000\n");
}

bool installFiles(FlowFixture& flow)
{
    for (const char* file : {"/opt/Filter/Filter.xml", "/opt/Filter/FilterTranslation.xml", "/opt/Filter/FilterSchema.xsd",
                             "/opt/Filter/TranslationSchema.xsd", "/opt/GUI/Legal/E_labels/01_conformity.png",
                             "/opt/GUI/Legal/E_labels/02_disposal.png"}) {
        if (!flow.installDeviceFile(QString::fromLatin1(file)))
            return false;
    }
    DataManager::instance()->clearTagLists();
    return DataManager::instance()->loadFilters();
}

QList<ScreenWay> all()
{
    auto settings = [](std::initializer_list<const char*> steps) {
        QStringList way{QStringLiteral("settings")};
        for (const char* s : steps)
            way << QString::fromUtf8(s);
        return way;
    };
    const QStringList details{QStringLiteral("done:Door"), QStringLiteral("screen:JobMeasureScreen")};
    const QStringList sampleView = details + QStringList{QStringLiteral("sample:4"), QStringLiteral("screen:SampleViewScreen")};
    const QStringList selfTest = settings({"main:8", "sub:Self Test", "screen:CalibrationWizardScreen"});
    const QString config = QStringLiteral("ConfigMainScreen");
    // The text cursor's blink, on every screen with a text edit in focus.
    const IdleTimer cursor{QStringLiteral("QPlainTextEditControl"), 500};
    return {
        {QStringLiteral("job list"), {}, QStringLiteral("JobListScreen"), {}},
        {QStringLiteral("settings list"), settings({}), config, {}},
        {QStringLiteral("settings: power down"), settings({"main:0"}), config, {}},
        {QStringLiteral("settings: language"), settings({"main:1"}), config, {}},
        {QStringLiteral("settings: measurement"), settings({"main:3"}), config, {}},
        {QStringLiteral("settings: Wi-Fi"), settings({"main:4"}), config, {}},
        {QStringLiteral("settings: display"), settings({"main:5"}), config, {}},
        {QStringLiteral("settings: volume"), settings({"main:6"}), config, {}},
        {QStringLiteral("settings: power saving"), settings({"main:7"}), config, {}},
        {QStringLiteral("settings: system & diagnostics"), settings({"main:8"}), config, {}},
        {QStringLiteral("settings: system information"), settings({"main:8", "sub:System Information"}), config, {}},
        {QStringLiteral("settings: open source"), settings({"main:8", "sub:System Information", "sub:Open Source"}), config, {}},
        {QStringLiteral("settings: database / memory"), settings({"main:8", "sub:Database / Memory"}), config, {}},
        {QStringLiteral("settings: legal"), settings({"main:8", "sub:Legal Information"}), config, {}},
        {QStringLiteral("settings: Wi-Fi key entry"), settings({"main:4", "wifi:Office"}), config, {}},
        {QStringLiteral("calibration wizard"), settings({"main:2", "screen:CalibrationWizard"}),
         QStringLiteral("CalibrationWizard"), {}},
        {QStringLiteral("self test, its first step"), selfTest, QStringLiteral("CalibrationWizardScreen"), {}},
        // At its end, its results listed and its OK shown: what the
        // operator leaves open, with nothing left to run.
        {QStringLiteral("self test, at its end with its results"),
         selfTest
             + QStringList{QStringLiteral("tap:BtnCalibrate"), QStringLiteral("screen:SelfTestScreen"),
                           QStringLiteral("shown:okBtn")},
         QStringLiteral("SelfTestScreen"), {}},
        {QStringLiteral("job details"), details, QStringLiteral("JobMeasureScreen"), {}},
        {QStringLiteral("name keyboard"), details + QStringList{QStringLiteral("details:Name:"), QStringLiteral("screen:JobNameEditScreen")},
         QStringLiteral("JobNameEditScreen"), {cursor}},
        {QStringLiteral("notes editor"),
         details + QStringList{QStringLiteral("details:Notes:"), QStringLiteral("screen:JobFreeTextEditScreen")},
         QStringLiteral("JobFreeTextEditScreen"), {cursor}},
        {QStringLiteral("tag picker"), details + QStringList{QStringLiteral("details:Make:"), QStringLiteral("screen:JobTagEditScreen")},
         QStringLiteral("JobTagEditScreen"), {cursor}},
        {QStringLiteral("sample view"), sampleView, QStringLiteral("SampleViewScreen"), {}},
        {QStringLiteral("image viewer"),
         sampleView + QStringList{QStringLiteral("thumbnail:1"), QStringLiteral("screen:ImageViewScreen")},
         QStringLiteral("ImageViewScreen"), {}},
        // The camera's picture is what the targeting screen shows: its
        // tick reads it.
        {QStringLiteral("targeting"), {QStringLiteral("job:Fender"), QStringLiteral("screen:TargetingScreen")},
         QStringLiteral("TargetingScreen"), {{QStringLiteral("TargetingScreen"), TargetingScreen::kTickMs}}, false},
        {QStringLiteral("lock screen"), {QStringLiteral("control:state state LOCK"), QStringLiteral("screen:LockScreen")},
         QStringLiteral("LockScreen"), {{QStringLiteral("SpinnyCircle"), 250}}},
        {QStringLiteral("offline screen"), {QStringLiteral("stop"), QStringLiteral("screen:SadPuppyScreen")},
         QStringLiteral("SadPuppyScreen"), {}},
    };
}

QList<IdleTimer> everyScreen()
{
    TcpClient* link = Commands::instance()->client();
    return {
        {QStringLiteral("TcpClient"), link ? link->watchdogInterval() : TcpClient::kWatchdogIntervalMs},
        {QStringLiteral("PollStatus"), DataManager::instance()->poller().intervals().idleMs},
        // Qt's own: the font cache (a QObject of no class of its own)
        // looks for fonts to drop and the network configuration manager for
        // new interfaces every ten seconds, the pixmap cache for pixmaps to
        // drop every thirty.
        {QStringLiteral("QObject"), 10000},
        {QStringLiteral("QNetworkConfigurationManagerPrivate"), 10000},
        {QStringLiteral("QPMCache"), 30000},
    };
}

} // namespace ScreenWays

bool ScreenWalker::walk(const ScreenWay& way)
{
    for (const QString& s : way.steps) {
        if (!step(s)) {
            m_error = s + QStringLiteral(": ") + m_error;
            return false;
        }
    }
    return m_flow.waitForScreen(way.shown) || fail(QStringLiteral("no %1 at the end").arg(way.shown));
}

bool ScreenWalker::fail(const QString& why)
{
    m_error = why + QStringLiteral(" (") + m_flow.lastError() + QStringLiteral(")");
    return false;
}

SettingsPage* ScreenWalker::topSettingsPage() const
{
    SettingsNavigator* navigator = m_flow.settingsNavigator();
    return navigator ? navigator->topPage() : nullptr;
}

// Until a settings page other than the one given is on top and the one
// below it has slid away, or a screen of its own has come over the settings.
bool ScreenWalker::waitForNextPage(SettingsPage* before)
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

QWidget* ScreenWalker::subMenuRow(const QString& text) const
{
    SettingsPage* page = topSettingsPage();
    for (auto* row : page ? page->findChildren<SettingsListSelectionSubMenuItem*>() : QList<SettingsListSelectionSubMenuItem*>()) {
        if (row->getText() == text)
            return row;
    }
    return nullptr;
}

bool ScreenWalker::step(const QString& what)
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
                JobSummaryEditSelectionItem* row = m_flow.detailsRow(arg);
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
    if (kind == QLatin1String("shown"))
        return m_flow.waitForWidget(arg, 60000) || fail(QStringLiteral("no %1 shown").arg(arg));
    if (kind == QLatin1String("screen"))
        return m_flow.waitForScreen(arg, 20000) || fail(QStringLiteral("no %1").arg(arg));
    return fail(QStringLiteral("unknown step %1").arg(what));
}

/*
 * Describes routes through the program's screens as lists of "kind:argument" strings and plays
 * them on the running program. A walk performs the steps in order, stops at the first failure and
 * then waits for the route's final screen; a later check confirms that this end state still holds,
 * and leaving runs the route's closing steps. All steps go through one dispatcher, which drives
 * the flow fixture and polls with a time limit where the program needs time. Failures return false
 * and leave their reason in m_error. The routes rely on the jobs and the network named in the
 * scenario.
 */
#include "ScreenWays.h"

#include "CalibrationWizardScreen.h"
#include "ClickableLabel.h"
#include "Commands.h"
#include "ConfigMainScreen.h"
#include "DataManager.h"
#include "FlickList.h"
#include "FlowFixture.h"
#include "Instrument.h"
#include "JobSummaryEditSelectionItem.h"
#include "PopupPanel.h"
#include "SampleListSelectionItem.h"
#include "ScreenMaster.h"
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
#include "UserParams.h"

#include <QPointer>
#include <QTest>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace ScreenWays {

// The routes look these names up: "job:Fender", "done:Door", "done:Wide" and "wifi:Office".
// Renaming one here without its steps makes those routes fail.
QString scenario()
{
    return QStringLiteral("calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                          "job-add f1 Fender\n"
                          "job-add local_0001 Door\n"
                          "job-samples 5 Door\n"
                          // Opened only once the service is the 11-angle
                          // model: its samples get their data at the first
                          // query, with every angle.
                          "job-add local_0002 Wide\n"
                          "job-samples 5 Wide\n"
                          "wifi-network Office known=0 key=officekey range=1\n"
                          "set jobs.max 1000\n");
}

// Stops at the first file that cannot be installed, before the tag lists are touched. The lists
// are emptied before the filters load, so nothing from an earlier load is left in them when the
// new files are read.
bool installFiles(FlowFixture& flow)
{
    for (const char* file : {"/opt/Filter/Filter.xml", "/opt/Filter/FilterTranslation.xml", "/opt/Filter/FilterSchema.xsd",
                             "/opt/Filter/TranslationSchema.xsd", "/opt/GUI/Legal/E_labels/01_conformity.png",
                             "/opt/GUI/Legal/E_labels/02_disposal.png", "/opt/GUI/Legal/open_source/README.txt"}) {
        if (!flow.installDeviceFile(QString::fromLatin1(file)))
            return false;
    }
    DataManager::instance()->clearTagLists();
    return DataManager::instance()->loadFilters();
}

// An entry gives a name, the steps, the screen expected on top at the end and the timers expected
// there; some add a flag and closing steps for leave(). The poll intervals are read from the data
// manager when this is called, so the list reflects its settings at that moment.
QList<ScreenWay> all()
{
    // Puts the step that opens the settings screen in front: settings({"main:8", "sub:Legal
    // Information"}) becomes "settings", "main:8", "sub:Legal Information".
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
    const QString jobList = QStringLiteral("JobListScreen");
    // Takes the way by value, so the shared wizard route stays unchanged while three calibration
    // entries each extend a copy of it.
    auto plus = [](QStringList way, std::initializer_list<const char*> steps) {
        for (const char* s : steps)
            way << QString::fromUtf8(s);
        return way;
    };
    // "main:2" brings up a screen of its own, not a page within the settings, so the route goes on
    // with "screen:" steps instead of "sub:" ones.
    const QStringList wizard = settings({"main:2", "screen:CalibrationWizard", "text:Calibrate", "screen:CalibrationWizardScreen"});
    // Starts by switching the service to 11 angles, so an entry using it needs "model:6" among its
    // closing steps, or the routes walked after it would meet the wrong model.
    const QStringList wideSample = {QStringLiteral("model:11"), QStringLiteral("done:Wide"), QStringLiteral("screen:JobMeasureScreen"),
                                    QStringLiteral("sample:4"), QStringLiteral("screen:SampleViewScreen")};
    // The text cursor's blink, on every screen with a text edit in focus.
    const IdleTimer cursor{QStringLiteral("QPlainTextEditControl"), 500};
    // While the service runs a calibration or a reference check: the poll
    // at its pace for the operation, and the ring's animation to each new
    // percent, which the next one restarts (Qt's driver at the display's rate).
    const PollStatus::Intervals poll = DataManager::instance()->poller().intervals();
    const IdleTimer ringAnimation{QStringLiteral("QDefaultAnimationDriver"), 16};
    // The two lists differ in the poll's interval alone: a calibration and a reference check each
    // have their own.
    const QList<IdleTimer> calibrating{{QStringLiteral("PollStatus"), poll.calibrateMs}, ringAnimation};
    const QList<IdleTimer> checking{{QStringLiteral("PollStatus"), poll.referenceMs}, ringAnimation};
    // Entries that alter the service's switches, durations, tag setting or model put them back in
    // their closing steps. The lock and offline entries have none: one leaves the service in LOCK,
    // the other leaves it stopped. They stand at the end of the list, and a new entry placed after
    // them would start from that state.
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
        {QStringLiteral("settings: open source file"),
         settings({"main:8", "sub:System Information", "sub:Open Source", "sub:README.txt"}), config, {}},
        {QStringLiteral("settings: restore factory settings"),
         settings({"main:8", "sub:System Information", "sub:Restore Factory Settings", "screen:RestoreFactorySettingsPopup"}),
         QStringLiteral("RestoreFactorySettingsPopup"), {}},
        {QStringLiteral("settings: clear database"),
         settings({"main:8", "sub:Database / Memory", "sub:Clear Database", "screen:DeleteAllSamplesPopup"}),
         QStringLiteral("DeleteAllSamplesPopup"), {}},
        {QStringLiteral("settings: Wi-Fi key entry"), settings({"main:4", "wifi:Office"}), config, {}},
        {QStringLiteral("calibration wizard"), settings({"main:2", "screen:CalibrationWizard"}),
         QStringLiteral("CalibrationWizard"), {}},
        // The sensors as they are, read while the question is open.
        {QStringLiteral("calibration: the sensor question"),
         QStringList{QStringLiteral("control:switches 1 0 1")} + plus(wizard, {"tap:BtnCalibrate", "popup:CalibrationSensorPopup"}),
         QStringLiteral("CalibrationWizardScreen"), {{QStringLiteral("CalibrationSensorPopup"), 200}}, true,
         {QStringLiteral("control:switches 1 1 1")}},
        // Long enough for the time left alone; then the operation ends as
        // it would, not cut off into a failure that the next way would meet.
        {QStringLiteral("calibration: white calibration running"),
         QStringList{QStringLiteral("control:set calibration.duration_ms 12000")}
             + plus(wizard, {"tap:BtnCalibrate", "popup:CalibrationPopup", "sent:0x60000021"}),
         QStringLiteral("CalibrationWizardScreen"), calibrating, true,
         {QStringLiteral("gone:CalibrationPopup"), QStringLiteral("control:set calibration.duration_ms 4000")}},
        {QStringLiteral("calibration: reference check running"),
         QStringList{QStringLiteral("control:set refcheck.duration_ms 12000")}
             + plus(wizard, {"calibrate:white", "tap:BtnCalibrate", "popup:CalibrationReferenceCheckPopup", "sent:0x41000000"}),
         QStringLiteral("CalibrationWizardScreen"), checking, true,
         {QStringLiteral("gone:CalibrationReferenceCheckPopup"), QStringLiteral("control:set refcheck.duration_ms 3000")}},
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
        {QStringLiteral("tag picker, second level"),
         details + QStringList{QStringLiteral("details:Model:"), QStringLiteral("screen:JobTagEditScreen")},
         QStringLiteral("JobTagEditScreen"), {cursor}},
        {QStringLiteral("tag picker, third level"),
         details + QStringList{QStringLiteral("details:Colour Group:"), QStringLiteral("screen:JobTagEditScreen")},
         QStringLiteral("JobTagEditScreen"), {cursor}},
        // The service's word that tags are typed, not picked from the tree.
        {QStringLiteral("free-text tag screen"),
         QStringList{QStringLiteral("tags:free")} + details
             + QStringList{QStringLiteral("details:Make:"), QStringLiteral("screen:JobTagFreeEditScreen")},
         QStringLiteral("JobTagFreeEditScreen"), {cursor}, true, {QStringLiteral("tags:filter")}},
        {QStringLiteral("sample view"), sampleView, QStringLiteral("SampleViewScreen"), {}},
        {QStringLiteral("sample view: 45-degree values"), sampleView + QStringList{QStringLiteral("page:1")},
         QStringLiteral("SampleViewScreen"), {}},
        {QStringLiteral("sample view: texture values"), sampleView + QStringList{QStringLiteral("page:2")},
         QStringLiteral("SampleViewScreen"), {}},
        {QStringLiteral("sample view: 15-degree values"), wideSample + QStringList{QStringLiteral("page:2")},
         QStringLiteral("SampleViewScreen"), {}, true, {QStringLiteral("model:6")}},
        {QStringLiteral("sample view: delete question"),
         sampleView + QStringList{QStringLiteral("tap:BtnTrash"), QStringLiteral("popup:DeleteSamplePopup")},
         QStringLiteral("SampleViewScreen"), {}},
        {QStringLiteral("image viewer"),
         sampleView + QStringList{QStringLiteral("thumbnail:1"), QStringLiteral("screen:ImageViewScreen")},
         QStringLiteral("ImageViewScreen"), {}},
        // The camera's picture is what the targeting screen shows: its
        // tick reads it.
        {QStringLiteral("targeting"), {QStringLiteral("job:Fender"), QStringLiteral("screen:TargetingScreen")},
         QStringLiteral("TargetingScreen"), {{QStringLiteral("TargetingScreen"), TargetingScreen::kTickMs}}, false},
        // Covered, the targeting screen's loop stops.
        {QStringLiteral("targeting: the discard question"),
         {QStringLiteral("job:Fender"), QStringLiteral("screen:TargetingScreen"), QStringLiteral("tap:BtnBack"),
          QStringLiteral("popup:DeletePopup")},
         QStringLiteral("TargetingScreen"), {}},
        {QStringLiteral("job actions"), {QStringLiteral("actions:Fender")}, jobList, {}},
        {QStringLiteral("job actions: delete question"),
         {QStringLiteral("tap:BtnRightTab"), QStringLiteral("actions:Door"), QStringLiteral("tap:BtnDelete"),
          QStringLiteral("popup:DeletePopup")},
         jobList, {}},
        // Held by the keeper until its OK.
        {QStringLiteral("a kept notice"),
         {QStringLiteral("control:parameter-set 14 Service visit due"), QStringLiteral("shows:Service visit due")}, jobList, {}},
        {QStringLiteral("the power question"), {QStringLiteral("hold:power")}, jobList, {}},
        {QStringLiteral("lock screen"), {QStringLiteral("control:state state LOCK"), QStringLiteral("screen:LockScreen")},
         QStringLiteral("LockScreen"), {{QStringLiteral("SpinnyCircle"), 250}}},
        {QStringLiteral("offline screen"), {QStringLiteral("stop"), QStringLiteral("screen:SadPuppyScreen")},
         QStringLiteral("SadPuppyScreen"), {}},
    };
}

QList<IdleTimer> everyScreen()
{
    // Without a link the class's constant stands in for the interval, so the list can be built
    // before a client exists.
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
    // The failing step is put in front of the reason, so a message reads like "popup:DeletePopup:
    // no popup DeletePopup (...)", with the fixture's last error in the brackets. The steps after
    // it are not tried, since they count on the screen it should have brought.
    for (const QString& s : way.steps) {
        if (!step(s)) {
            m_error = s + QStringLiteral(": ") + m_error;
            return false;
        }
    }
    return m_flow.waitForScreen(way.shown) || fail(QStringLiteral("no %1 at the end").arg(way.shown));
}

// Looks once and does not wait, unlike walk(): the screen has to be there at the moment of the
// call.
bool ScreenWalker::stillShown(const ScreenWay& way)
{
    if (m_flow.topName() != way.shown)
        return fail(QStringLiteral("%1 is on top, not %2").arg(m_flow.topName(), way.shown));
    // A route without steps, such as the job list, has size 0, and value(-1) gives an empty
    // string. No kind matches it, so the name of the top screen decides alone.
    const QString last = way.steps.value(way.steps.size() - 1);
    const QString kind = last.section(QLatin1Char(':'), 0, 0);
    const QString arg = last.section(QLatin1Char(':'), 1);
    bool shown = true;
    // A popup is not the top screen, so the name check above cannot notice that it has closed. The
    // last step tells what else to look for; after a last step of another kind, such as "sent:",
    // the screen's name is the whole check.
    if (kind == QLatin1String("popup")) {
        shown = false;
        for (PopupPanel* popup : m_flow.popups())
            shown = shown || (popup && popup->objectName() == arg && popup->isVisible());
    } else if (kind == QLatin1String("shown")) {
        shown = m_flow.find(arg) != nullptr;
    } else if (kind == QLatin1String("shows")) {
        shown = m_flow.findText(arg) != nullptr;
    }
    return shown || fail(QStringLiteral("%1 is no longer shown").arg(arg));
}

bool ScreenWalker::leave(const ScreenWay& way)
{
    bool ok = true;
    // Goes on after a failure, unlike walk(), so that one refused step does not keep the later
    // ones from restoring the service. When several fail, m_error keeps the last.
    for (const QString& s : way.after) {
        if (!step(s)) {
            m_error = s + QStringLiteral(": ") + m_error;
            ok = false;
        }
    }
    return ok;
}

// Returns false in every case, which lets callers write "condition || fail(...)": the reason is
// recorded only when the condition did not hold.
bool ScreenWalker::fail(const QString& why)
{
    m_error = why + QStringLiteral(" (") + m_flow.lastError() + QStringLiteral(")");
    return false;
}

// Null when there is no settings navigator, which callers have to allow for.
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
            // A row may open a separate screen, as the calibration wizard's does. No new page
            // would then come on top in the navigator, and waiting for one would run into the time
            // limit.
            if (m_flow.topName() != QLatin1String("ConfigMainScreen"))
                return true;
            SettingsNavigator* n = m_flow.settingsNavigator();
            SettingsPage* top = n ? n->topPage() : nullptr;
            if (!top || top == before)
                return false;
            // The page below the top is at size - 2: with two pages that is index 0, the main
            // page, which must be hidden before the slide counts as over. With a single page the
            // index is -1, value() gives null and there is nothing to wait for.
            SettingsPage* below = n->pages().value(n->pages().size() - 2);
            return !below || !below->isVisible();
        },
        TestSupport::bound(5000));
    return came || fail(QStringLiteral("no settings page came"));
}

QWidget* ScreenWalker::subMenuRow(const QString& text) const
{
    SettingsPage* page = topSettingsPage();
    // A missing page gives an empty list, so the answer is null, the same as for a row that has
    // not been built yet. The text must match exactly.
    for (auto* row : page ? page->findChildren<SettingsListSelectionSubMenuItem*>() : QList<SettingsListSelectionSubMenuItem*>()) {
        if (row->getText() == text)
            return row;
    }
    return nullptr;
}

// Swiped on, a page at a time, until the sample view's page of this index
// is current and has come to rest in the middle.
bool ScreenWalker::showPage(int index)
{
    auto* view = qobject_cast<SampleViewScreen*>(m_flow.top());
    // The waits below run the event loop, in which the container may be deleted. The QPointer
    // turns null then, each condition ends its wait on that, and the checks after the waits report
    // the failure.
    QPointer<SampleViewPageContainer> pages = view ? view->pageContainer() : nullptr;
    // The texture page comes after the load of the textures.
    if (!pages || !QTest::qWaitFor([&] { return !pages || (pages->textureViewer() && pages->page(index)); }, TestSupport::bound(10000))
        || !pages)
        return fail(QStringLiteral("no page %1").arg(index));
    // At rest the page is centred: a page 400 wide in a container 480 wide must stand at x = 40.
    // Being the current page is not enough, since it may still be sliding, and the next swipe
    // would start in the middle of that movement. A container that has gone also counts as
    // settled, to end the wait early.
    auto settled = [&](int at) {
        QWidget* page = pages ? pages->page(at) : nullptr;
        return !pages
            || (pages->getCurrentPage() == at && page
                && page->mapTo(pages, QPoint(0, 0)).x() == (pages->width() - page->width()) / 2);
    };
    // Moves forward only, one swipe from right to left for each page. Asked for page 1 while page
    // 2 is current, the loop does not run and the check after it fails.
    while (pages && pages->getCurrentPage() < index) {
        const int next = pages->getCurrentPage() + 1;
        const int y = pages->height() / 2;
        if (!m_flow.swipe(pages, QPoint(pages->width() - 10, y), QPoint(10, y))
            || !QTest::qWaitFor([&] { return settled(next); }, TestSupport::bound(5000)) || !pages)
            return fail(QStringLiteral("page %1 did not come").arg(next));
    }
    return (pages && pages->getCurrentPage() == index) || fail(QStringLiteral("not on page %1").arg(index));
}

// The link dropped once: the program synchronises again, reads the
// service's settings and parameters anew and comes back to the job list.
bool ScreenWalker::resyncUntil(const std::function<bool()>& learnt, const QString& what)
{
    if (!m_flow.control(QStringLiteral("fault close-before next=1")))
        return fail(QStringLiteral("the link could not be dropped"));
    // Both conditions are needed: the value shows that the program has read the service anew, and
    // the job list that it has finished coming back. The predicate looks at what the program
    // holds, not at what was sent to the service.
    const bool back = QTest::qWaitFor([&] { return learnt() && m_flow.topName() == QLatin1String("JobListScreen"); },
                                      TestSupport::bound(20000));
    return (back && m_flow.waitForJobList()) || fail(QStringLiteral("the program did not learn %1").arg(what));
}

// Parameters the program reads only as it synchronises.
bool ScreenWalker::useFilterFile(bool filter)
{
    // "tags:filter" sends 1 and "tags:free" sends 0; the resync then waits until UserParams gives
    // the same answer.
    if (!m_flow.control(QStringLiteral("parameter-set %1 %2").arg(int(PARAMETER_USE_FILTER_FILE)).arg(filter ? 1 : 0)))
        return fail(QStringLiteral("parameter refused"));
    return resyncUntil([filter] { return UserParams::instance()->getUseFilterFile() == filter; }, QStringLiteral("the tag setting"));
}

// The service becomes the model with this many angles.
bool ScreenWalker::switchModel(int angles)
{
    // 11 selects model 1 and other numbers select model 0, so "model:6" sets 0 and then waits
    // until the program reports six angles.
    if (!m_flow.control(QStringLiteral("set device.model %1").arg(angles == 11 ? 1 : 0)))
        return fail(QStringLiteral("model not set"));
    return resyncUntil([angles] { return Instrument_Get_Num_Spectral_Angles() == unsigned(angles); },
                       QStringLiteral("the %1-angle model").arg(angles));
}

// Does one step and returns once its effect is visible, so that the next step may act at once;
// "stop" and "control" are exceptions and need a following step that waits. Kinds are tried in
// turn, and a kind that is not known fails at the end rather than passing unnoticed.
bool ScreenWalker::step(const QString& what)
{
    const QString kind = what.section(QLatin1Char(':'), 0, 0);
    // Takes everything after the first colon, later colons included: "details:Colour Group:" gives
    // "Colour Group:", the label as the row is looked up. A bare "stop" gives an empty argument.
    const QString arg = what.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("settings")) {
        if (!m_flow.tap(QStringLiteral("BtnSettings")) || !m_flow.waitForScreen(QStringLiteral("ConfigMainScreen")))
            return fail(QStringLiteral("no settings screen"));
        // The screen can be on top before its rows exist. The "main:" step takes its row without
        // waiting, so the rows have to be there when this step ends.
        return QTest::qWaitFor([this] { return m_flow.settingsMainPage() && m_flow.settingsMainPage()->row(SETTING_SYSTEM); },
                               TestSupport::bound(5000))
            || fail(QStringLiteral("no settings rows"));
    }
    if (kind == QLatin1String("main")) {
        // Noted before the tap: read afterwards, it could already be the new page, and the wait
        // for a different one would fail.
        SettingsPage* before = topSettingsPage();
        if (!m_flow.tapSettingsRow(m_flow.settingsMainPage()->row(SETTINGS_T(arg.toInt()))))
            return fail(QStringLiteral("no main row %1").arg(arg));
        return waitForNextPage(before);
    }
    if (kind == QLatin1String("sub")) {
        SettingsPage* before = topSettingsPage();
        QWidget* row = nullptr;
        // The lookup is repeated because a page may fill its rows after it has come on top. The
        // row found is kept for the tap that follows.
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
    if (kind == QLatin1String("actions")) {
        // Each part depends on the one before: the job's name must be on screen before it can be
        // tapped, and the tap must open the popup.
        const bool shown = m_flow.waitForText(arg) && m_flow.tapText(arg) && m_flow.waitForPopup(QStringLiteral("JobActionsPopup"));
        return shown || fail(QStringLiteral("no actions of %1").arg(arg));
    }
    if (kind == QLatin1String("popup"))
        return m_flow.waitForPopup(arg) || fail(QStringLiteral("no popup %1").arg(arg));
    if (kind == QLatin1String("gone")) {
        // Passes when no popup of that name is visible, whether it is hidden or no longer exists.
        // The 30 seconds leave room for an operation that a route has stretched to 12000 ms.
        const bool gone = QTest::qWaitFor(
            [&] {
                const QList<PopupPanel*> all = m_flow.master()->findChildren<PopupPanel*>(arg);
                return std::none_of(all.cbegin(), all.cend(), [](PopupPanel* p) { return p->isVisible(); });
            },
            TestSupport::bound(30000));
        return gone || fail(QStringLiteral("%1 stayed").arg(arg));
    }
    if (kind == QLatin1String("text"))
        return (m_flow.waitForText(arg) && m_flow.tapText(arg)) || fail(QStringLiteral("no \"%1\" to tap").arg(arg));
    if (kind == QLatin1String("shows"))
        return m_flow.waitForText(arg) || fail(QStringLiteral("\"%1\" not shown").arg(arg));
    if (kind == QLatin1String("hold") && arg == QLatin1String("power")) {
        // The instrument's button, held until the power question asks.
        const bool asked = m_flow.keyDown(Qt::Key_Return) && m_flow.waitForWidget(QStringLiteral("PowerDownPopup"));
        // Released even when the popup did not come, or the key would stay down for the steps that
        // follow.
        m_flow.keyUp(Qt::Key_Return);
        return asked || fail(QStringLiteral("no power question"));
    }
    if (kind == QLatin1String("calibrate") && arg == QLatin1String("white")) {
        // The wizard is held by a QPointer because it can be deleted during the wait; the message
        // then says "the step gone" instead of reading its state.
        QPointer<CalibrationWizardScreen> wizard = qobject_cast<CalibrationWizardScreen*>(m_flow.top());
        if (!wizard || !m_flow.tap(QStringLiteral("BtnCalibrate")))
            return fail(QStringLiteral("no white calibration step"));
        // The state alone is not enough: the popup must be gone too, since the route's next step
        // taps BtnCalibrate on the wizard for the reference check.
        const bool done = QTest::qWaitFor(
            [&] { return wizard && wizard->state() == CALIBRATION_REFERENCE_CHECK_STATE && !wizard->calibrationPopup(); },
            TestSupport::bound(20000));
        return done
            || fail(QStringLiteral("the white calibration did not end at the reference check (%1, stack: %2)")
                        .arg(wizard ? QStringLiteral("state %1").arg(int(wizard->state())) : QStringLiteral("the step gone"),
                             m_flow.stackNames().join(QLatin1Char(' '))));
    }
    if (kind == QLatin1String("sent")) {
        // Base 0 lets the prefix decide, so "0x60000021" is read as hexadecimal and a number
        // without a prefix as decimal.
        const long code = arg.toLong(nullptr, 0);
        return QTest::qWaitFor([&] { return !m_flow.history(code).isEmpty(); }, TestSupport::bound(15000))
            || fail(QStringLiteral("the service received no %1").arg(arg));
    }
    if (kind == QLatin1String("page"))
        return showPage(arg.toInt());
    if (kind == QLatin1String("tags"))
        return useFilterFile(arg == QLatin1String("filter"));
    if (kind == QLatin1String("model"))
        return switchModel(arg.toInt());
    if (kind == QLatin1String("details")) {
        // The lookup and the tap form one condition: if the row is missing or the tap fails, both
        // are tried again until the time is up.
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
                // The details must be on top and enabled before a row is tapped; until then the
                // attempt counts as not yet possible and is repeated.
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
                // value() gives null for an index beyond the list, so thumbnails not yet made just
                // prolong the wait. at() is reached only after value() has shown that the entry
                // exists.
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
                // The page and its list are fetched anew on each try, as rows may come and go
                // while networks are found. A tap counts only if the page then has its password
                // screen; otherwise the search is repeated.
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
        // Does not wait for the program to notice. The route's next step, "screen:SadPuppyScreen",
        // does that.
        m_flow.sim().stop();
        return true;
    }
    // Allows a full minute, because the self test shows its okBtn only at its end, after all its
    // checks have run.
    if (kind == QLatin1String("shown"))
        return m_flow.waitForWidget(arg, 60000) || fail(QStringLiteral("no %1 shown").arg(arg));
    // Waits up to 20 seconds, as some screens follow a change in the service and not a tap: the
    // lock screen, for one, comes after a "control:" step.
    if (kind == QLatin1String("screen"))
        return m_flow.waitForScreen(arg, 20000) || fail(QStringLiteral("no %1").arg(arg));
    return fail(QStringLiteral("unknown step %1").arg(what));
}

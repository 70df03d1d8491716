// The settings screen against service-sim: the navigator's slides (also
// under taps landing inside them), the main page's rows and status texts,
// the language, volume, display and power pages, driven by taps on their
// named widgets.

#include "ApplicationCore.h"
#include "AudioPlayer.h"
#include "BackEndStart.h"
#include "CalibrationWizard.h"
#include "Commands.h"
#include "ConfigMainScreen.h"
#include "DataManager.h"
#include "DeletePopup.h"
#include "FakeClock.h"
#include "FlickList.h"
#include "GUIAPI.h"
#include "KLabel.h"
#include "NotificationPopup.h"
#include "PowerRecorder.h"
#include "QueuedSpy.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SettingsDirectoryExplorerPage.h"
#include "SettingsDisplayPage.h"
#include "SettingsLanguagePage.h"
#include "SettingsListSelectionCheckableItem.h"
#include "SettingsListSelectionItem.h"
#include "SettingsListSelectionSliderItem.h"
#include "SettingsListSelectionSubMenuItem.h"
#include "SettingsMainPage.h"
#include "SettingsNavigator.h"
#include "SettingsPowerPage.h"
#include "SettingsSystemAndDiagnosticsPage.h"
#include "SettingsSystemInformationPage.h"
#include "SettingsVolumePage.h"
#include "SettingsWifiPage.h"
#include "SettingsListSelectionWifiItem.h"
#include "SystemAPI.h"
#include "SliderGestures.h"
#include "SoundRecorder.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "TestAnimationDriver.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "UserParams.h"
#include "XPushButton.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidgetItem>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Drives the real settings screen, back end and data manager against one simulated service that
// lives for the whole run. A tap or a control line starts a change, the service answers through
// the back end's threads, and the tests wait until widgets, the UserParams mirror and the
// simulator's request counts agree. Two ways of tapping are used: straight at a named widget, or
// through the window at a point, where whatever lies on top gets it. The slide tests bring the
// screen to rest first and then step animation time by hand. Simulator and mirror carry their
// state from one test to the next, so what a test leaves behind matters, and the tests that cut
// the link come last.
const char kValidCalibration[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5";
// Differs from the valid line only in the number after "external". statusTexts sends this one and
// waits until nextExternalWhiteCal reads 0, then sends the valid line again for the tests that
// follow.
const char kExpiredCalibration[] = "calibration external 0 2024-02-28T17:45:12 0 24.5";
// The request codes are kept as text because they are pasted into control lines such as "received
// 0x400a0d20". The simulator's history() takes the same kind of code as a number instead.
const char kConnectedSSID[] = "0x400a0d20";
const char kWifiList[] = "0x400a0c00";
const char kState[] = "0x10000000";
const char kPower[] = "0x400a1000";
const char kSetParameter[] = "0x400a0e10";
const char kSetBeeperVolume[] = "0x400a0a10";
const char kSetBrightness[] = "0x400a0a30";

// Comparing by class name lets a test check for a screen whose header is not included here, such
// as JobListScreen. There must be a current screen when this is called.
QString topClass(const ScreenMaster& master)
{
    return QString::fromLatin1(master.currentScreen()->metaObject()->className());
}

// Scrolls the row into the list's view and taps it.
void tapRow(QWidget* row)
{
    // A failed check in a helper returns from the helper only. The test is marked as failed, but
    // the caller goes on with its next line.
    QVERIFY(row);
    // An item widget is a child of the list's viewport, so the list is the row's grandparent. The
    // cast gives null, and the next check fails, for a row that sits anywhere else.
    auto* list = qobject_cast<FlickList*>(row->parentWidget() ? row->parentWidget()->parentWidget() : nullptr);
    QVERIFY(list);
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemWidget(list->item(i)) == row)
            list->scrollToItem(list->item(i));
    }
    // Lets the scroll and the layout it causes take effect before the click.
    QCoreApplication::processEvents();
    // The event is handed to the row itself, whatever may lie over it. Tests that care about
    // covering use fingerTap() instead.
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(100, row->height() / 2));
}

void tapBack(QWidget* page)
{
    // The button is looked up by object name in the page's whole subtree, so one helper serves
    // each type of page that has a BtnBack.
    QTest::mouseClick(page->findChild<XPushButton*>(QStringLiteral("BtnBack")), Qt::LeftButton);
}

// Finds a row by its exact text, so it depends on the language being shown; the callers run in
// English. Gives null when no row matches, which tapRow() then reports as a failure.
SettingsListSelectionSubMenuItem* subMenuRow(QWidget* page, const QString& text)
{
    for (auto* row : page->findChildren<SettingsListSelectionSubMenuItem*>()) {
        if (row->getText() == text)
            return row;
    }
    return nullptr;
}

QString titleOf(QWidget* page)
{
    return page->findChild<KLabel*>(QStringLiteral("labelSubHeader"))->text();
}

// The payload of a power command with this action's word (little-endian si32).
QByteArray powerPayload(POWER_T power)
{
    // The unsigned cast below keeps the shifts well defined for a negative word. A word of
    // 0x01020304 gives the bytes 04 03 02 01, and -2 gives FE FF FF FF. The power tests compare
    // this with the payload the simulator recorded.
    const int32_t word = powerActionWord(power);
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((uint32_t(word) >> (8 * i)) & 0xFF));
    return bytes;
}

} // namespace

// Needed for POWER_T to be a test data column: addColumn and QFETCH store values in a QVariant.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(POWER_T)

class tst_ConfigMainScreen : public QObject
{
    Q_OBJECT

private:
    // One simulator serves all tests. Settings, networks and faults set through it stay until
    // changed again, so most tests that alter it put things back at their end. Declared first, it
    // is destroyed after the members below.
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_sounds;
    std::unique_ptr<PowerRecorder> m_power;
    std::unique_ptr<ScreenMaster> m_master;
    // Becomes null by itself when the screen is deleted. mainPageBackClosesTheScreen waits for
    // exactly that, and openSettings() points it at the new screen.
    QPointer<ConfigMainScreen> m_screen;

    // How many requests with this code the simulator reports. "OK 12" gives 12, and an answer that
    // does not begin with "OK " gives -1. The tests take a count before an action and look at its
    // growth, since earlier tests have sent requests too.
    int received(const char* code) const
    {
        const QString answer = m_sim.sendControl(QStringLiteral("received ") + QLatin1String(code));
        return answer.startsWith(QLatin1String("OK ")) ? answer.mid(3).toInt() : -1;
    }

    // Until every sound queued to the audio thread so far has been played
    // (and recorded), so a count sees all of them and nothing comes later.
    static void settleSounds() { TestSupport::callInThreadOf(AudioPlayer::instance(), [] {}); }

    // Until every request queued to the data-manager thread so far has run.
    static void drainDataManager()
    {
        // The empty call waits its turn behind the requests already queued to that thread, so its
        // return means they are done.
        TestSupport::callInThreadOf(DataManager::instance(), [] {});
        // What the data manager has posted back to this thread meanwhile is delivered here, before
        // the caller looks at a widget or takes a count.
        QCoreApplication::processEvents();
    }

    // Lets the back end poll the service a few times: whatever a change
    // raised has been handled by then.
    void letSeveralPollsPass()
    {
        // Measured by the state requests the simulator has seen, not by time: from 20, the wait
        // ends at 24. Several are waited for because a change may be noticed in one poll and its
        // follow-up work done after it.
        const int before = received(kState);
        QTRY_VERIFY_WITH_TIMEOUT(received(kState) >= before + 4, 10000);
        drainDataManager();
    }

    // Goes through m_screen, so this and the two helpers below are usable only after
    // openSettings() and while that screen exists.
    SettingsNavigator* navigator() const { return m_screen->navigator(); }
    // The stack runs from the main page at the bottom to the shown page at the end, so the main
    // page is the first entry however many pages are open above it.
    SettingsMainPage* mainPage() const { return qobject_cast<SettingsMainPage*>(navigator()->pages().first()); }
    SettingsPage* top() const { return navigator()->topPage(); }

    // A fresh settings screen on top of the job list, its slides finished.
    void openSettings()
    {
        // Going home first closes whatever the previous test left open, failed or not. With the
        // job list alone at the start, the settings screen makes two screens and a screen above it
        // three, which later tests count on.
        m_master->onGotoHomeScreen();
        QTRY_COMPARE(m_master->screens().size(), 1);
        m_screen = qobject_cast<ConfigMainScreen*>(m_master->onAddScreenToStack(CONFIG_MAIN_SCREEN_ID));
        QVERIFY(m_screen);
        QCOMPARE(m_screen->objectName(), QStringLiteral("ConfigMainScreen"));
        // fingerTap() needs the native window, and the visibility checks need a shown one, so the
        // window must be up before a test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(m_master.get()));
    }

    // Taps the main page's row and waits until the page it opens is on top.
    template <typename Page>
    Page* openFromMain(SETTINGS_T setting)
    {
        // Gives null on a timeout instead of failing by itself, because QVERIFY cannot return from
        // a function with a result. Each caller has to check the pointer before using it.
        tapRow(mainPage()->row(setting));
        // The new page is on top from the moment of the tap. Waiting for the main page to be
        // hidden as well makes sure the slide has ended.
        if (!QTest::qWaitFor([this] { return qobject_cast<Page*>(top()) && !mainPage()->isVisible(); }, TestSupport::bound(5000)))
            return nullptr;
        return qobject_cast<Page*>(top());
    }

    void goBack()
    {
        // The page is remembered before the tap, because top() may answer with another page
        // afterwards. The guard turns null when the page is deleted, which happens after the slide
        // back, so returning means the slide is over.
        SettingsPage* leaving = top();
        QPointer<SettingsPage> guard(leaving);
        tapBack(leaving);
        QTRY_VERIFY(!guard);
    }

    void shoot(const QString& name)
    {
        // Pictures are taken only when this variable names a directory; otherwise the call does
        // nothing. When it is set, a picture that cannot be saved fails the test.
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QCoreApplication::processEvents();
        QVERIFY(m_master->grab().save(dir + QLatin1Char('/') + name));
    }


    // ------------------------------------------------------------ a finger on the navigator
    // Inside the back button of a page at the navigator's origin.
    static constexpr QPoint kBackPoint{30, 33};

    // Points in the tests are given in the navigator's coordinates, while a tap and a hit test
    // need the window's.
    QPoint onScreen(QPoint inNavigator) const { return navigator()->mapTo(m_master.get(), inNavigator); }
    // childAt() gives the deepest visible widget at the point, or null when there is none. It is
    // the question "what would a finger touch here", so a covering page or shadow is found instead
    // of what lies below it.
    QWidget* underFinger(QPoint inNavigator) const { return m_master->childAt(onScreen(inNavigator)); }
    // True for the widget itself and for anything inside it, because a hit test often finds a
    // label or icon within a button or row. Nothing hit counts as not within.
    static bool within(QWidget* widget, QWidget* hit) { return hit && (hit == widget || widget->isAncestorOf(hit)); }

    // A tap as the window system delivers it: to whatever lies at the point,
    // covered or not, enabled or not.
    void fingerTap(QPoint inNavigator)
    {
        // Sent to the window and not to a widget, so Qt's own delivery picks the receiver.
        QTest::mouseClick(m_master->windowHandle(), Qt::LeftButton, Qt::NoModifier, onScreen(inNavigator));
    }

    // Rows that open a page of the navigator (none that opens a screen, a
    // popup or talks to the service).
    static QList<QWidget*> navigatingRows(SettingsPage* page)
    {
        // Stays empty for a type of page not named below; callers then leave that page alone.
        QList<QWidget*> rows;
        FlickList* list = page->getSettingsList();
        if (auto* main = qobject_cast<SettingsMainPage*>(page)) {
            // The calibration row is left out because it opens a wizard screen above the settings,
            // and the Wi-Fi row is left out as well. SETTING_POWERDOWN and SETTING_POWER are two
            // different rows.
            for (SETTINGS_T setting : {SETTING_POWERDOWN, SETTING_LANGUAGE, SETTING_MEASUREMENT, SETTING_DISPLAY,
                                       SETTING_VOLUME, SETTING_POWER, SETTING_SYSTEM})
                rows << main->row(setting);
        } else if (qobject_cast<SettingsSystemAndDiagnosticsPage*>(page)) {
            // This row and the next are picked by position, so a change in the order of either
            // page's list has to be followed here.
            rows << list->getWidget(0); // System Information
        } else if (qobject_cast<SettingsSystemInformationPage*>(page)) {
            rows << list->getWidget(2); // Open Source
        } else if (qobject_cast<SettingsDirectoryExplorerPage*>(page)) {
            // Folders and files alike open a further page, so with the small tree made in
            // initTestCase() the walk can go several levels deep.
            for (int i = 0; i < list->count(); ++i)
                rows << list->getWidget(i);
        }
        // A lookup can give null, as row() does for an entry the page does not show. Such entries
        // go, so callers may use each row without a check.
        rows.removeAll(nullptr);
        return rows;
    }

    QList<SettingsPage*> shownPages() const
    {
        // Taken from the navigator's children and not from its stack. A page that is still visible
        // though it has left the stack is found this way, and checkPages() fails on it.
        QList<SettingsPage*> shown;
        for (SettingsPage* page : navigator()->findChildren<SettingsPage*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (page->isVisible())
                shown << page;
        }
        return shown;
    }

    static bool takesTaps(SettingsPage* page)
    {
        // One of the two being enabled is enough to count as reachable. A covered page must
        // therefore have both its back button and its list disabled to pass checkPages().
        return page->findChild<XPushButton*>(QStringLiteral("BtnBack"))->isEnabled()
               || page->getSettingsList()->isEnabled();
    }

    static QString describe(const QList<SettingsPage*>& pages)
    {
        // Text for failure messages only. It marks the disabled pages, so a message shows both
        // what was visible and what could be tapped.
        QStringList names;
        for (SettingsPage* page : pages)
            names << QString::fromLatin1(page->metaObject()->className()) + (takesTaps(page) ? "" : " (disabled)");
        return names.join(QStringLiteral(", "));
    }

    // What the operator can see and reach of the pages. During a slide: the
    // top page and the one below it at most, and only the top takes taps.
    // Once the slide is over: the top page alone, in place, taking taps,
    // its back button and list under the finger.
    void checkPages(bool atRest, const QString& trail)
    {
        // Called with atRest false while a slide may still be running, which relaxes the checks.
        // As in tapRow(), a failure returns only from here; a caller that loops has to ask
        // currentTestFailed().
        const QVector<SettingsPage*> stack = navigator()->pages();
        QVERIFY2(!stack.isEmpty(), qPrintable(trail));
        SettingsPage* top = stack.last();
        // With a single page this asks for index -1. value() then gives null instead of failing,
        // and no shown page equals null, so a lone page has no permitted neighbour.
        SettingsPage* below = stack.value(stack.size() - 2);
        const QList<SettingsPage*> shown = shownPages();
        // The message is built before the checks, so each of them reports the same full picture of
        // shown pages and stack depth.
        const QString seen = QStringLiteral("%1\nshown: %2; top: %3, %4 on the stack")
                                 .arg(trail, describe(shown), QString::fromLatin1(top->metaObject()->className()))
                                 .arg(stack.size());
        // An empty list of shown pages passes this loop; only the comparison for the resting state
        // below demands that the top page is visible.
        for (SettingsPage* page : shown) {
            QVERIFY2(page == top || (!atRest && page == below), qPrintable(seen));
            QVERIFY2(page == top || !takesTaps(page), qPrintable(seen));
        }
        if (!atRest)
            return;
        // Comparing whole lists checks two things at once: the top page is visible, and no other
        // page is.
        QVERIFY2(shown == QList<SettingsPage*>{top}, qPrintable(seen));
        // A slide that was cut short would leave the page at some negative x, still visible and
        // enabled, and only this check would name that.
        QVERIFY2(top->pos() == QPoint(0, 0), qPrintable(seen));
        QVERIFY2(takesTaps(top), qPrintable(seen));
        // Being enabled is not enough: the button must also be what a finger hits, so that nothing
        // invisible or left over lies on it.
        QVERIFY2(within(top->findChild<XPushButton*>(QStringLiteral("BtnBack")), underFinger(kBackPoint)),
                 qPrintable(seen));
        QVERIFY2(within(top, underFinger(QPoint(160, 300))), qPrintable(seen));
    }

    // A finger on a row that opens a page, of any page shown, at a point of
    // it not covered; false (no tap) when there is none.
    bool tapNavigatingRow(QRandomGenerator& random, QString& what)
    {
        // Collects one point for each row that can be hit now and then picks among the points, so
        // rows of both pages in a slide get their turn.
        QList<QPoint> reachable;
        for (SettingsPage* page : shownPages()) {
            for (QWidget* row : navigatingRows(page)) {
                // Keeps 20 pixels away from either end of the row. For a row 320 wide,
                // bounded(280) gives 0 to 279, so x runs from 20 to 299. The row has to be wider
                // than 40 for this to work.
                const QPoint at =
                    row->mapTo(navigator(), QPoint(20 + random.bounded(row->width() - 40), row->height() / 2));
                // Rows scrolled out of view fall outside the navigator or behind other parts of
                // the page, and rows of a covered page are hidden by the one above. Both are
                // dropped, as a finger could not reach them.
                if (navigator()->rect().contains(at) && within(row, underFinger(at)))
                    reachable << at;
            }
        }
        if (reachable.isEmpty())
            return false;
        const QPoint at = reachable.at(random.bounded(reachable.size()));
        // A text in what tells the random walk that something was done. Returning without setting
        // it makes the walk skip its checks for that step.
        what = QStringLiteral("row at (%1, %2)").arg(at.x()).arg(at.y());
        fingerTap(at);
        return true;
    }

    // A finger on the back button's place; never the main page's own back
    // button, which closes the screen.
    bool tapBackPlace(QPoint at, QString& what)
    {
        // Only what lies on top at the point counts. If another page covers the main page's button
        // there, the tap is made.
        if (within(mainPage()->findChild<XPushButton*>(QStringLiteral("BtnBack")), underFinger(at)))
            return false;
        what = QStringLiteral("Back at (%1, %2)").arg(at.x()).arg(at.y());
        fingerTap(at);
        return true;
    }

    void scrollToRow(QRandomGenerator& random, QString& what)
    {
        // Any shown page may be picked, also the one sliding away, so scrolling is tried on both
        // pages of a slide.
        const QList<SettingsPage*> shown = shownPages();
        SettingsPage* page = shown.at(random.bounded(shown.size()));
        const QList<QWidget*> rows = navigatingRows(page);
        if (rows.isEmpty())
            return;
        QWidget* row = rows.at(random.bounded(rows.size()));
        FlickList* list = page->getSettingsList();
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemWidget(list->item(i)) == row)
                list->scrollToItem(list->item(i));
        }
        what = QStringLiteral("scroll");
    }

    // What reaches pages from outside while the operator taps: a page's own
    // refresh, the data manager's change signals, settings bits from the
    // service (their reloads land later, between steps).
    void refreshSomething(QRandomGenerator& random, QString& what)
    {
        // One of eight disturbances with equal chance. None of them is a tap, so none may open,
        // close or move a page; the caller's checkPages() tests that.
        DataManager* dm = DataManager::instance();
        const QVector<SettingsPage*> stack = navigator()->pages();
        switch (random.bounded(8)) {
        case 0: {
            // Picked from the whole stack, so hidden pages far below the top are refreshed too. A
            // refresh must not make them visible or enable them again.
            SettingsPage* page = stack.at(random.bounded(stack.size()));
            what = QStringLiteral("refresh of %1").arg(QLatin1String(page->metaObject()->className()));
            page->onUpdatePage();
            break;
        }
        case 1:
            what = QStringLiteral("Wi-Fi settings changed");
            // Emitted from this thread, so slots of widgets here that use an automatic connection
            // run before the emit returns, possibly in the middle of a slide.
            emit dm->wifiSettingsChanged();
            break;
        case 2:
            what = QStringLiteral("Wi-Fi load complete");
            emit dm->loadWifiSettingsComplete();
            break;
        case 3:
            what = QStringLiteral("beeper volume changed");
            emit dm->beeperVolumeChanged();
            break;
        case 4:
            what = QStringLiteral("brightness changed");
            emit dm->displayBrightnessChanged();
            break;
        case 5:
            what = QStringLiteral("calibration validity");
            // Valid and expired come up equally often, so the main page's calibration status can
            // change in both directions while covered.
            emit dm->updateCalValid(random.bounded(2) == 1);
            break;
        case 6:
            what = QStringLiteral("parameters changed");
            emit dm->paramUpdate();
            emit dm->autoMeasureChanged();
            break;
        default:
            // Wi-Fi, brightness, volume and the Wi-Fi list.
            what = QStringLiteral("settings bits");
            // Unlike the emitted signals above, this goes through the simulator. The effect takes
            // the way over the back end and reaches the pages at some later step that processes
            // events.
            m_sim.control(QStringLiteral("settings-bits 0x80002c"));
            break;
        }
    }

    void retranslate(const QString& code)
    {
        m_master->onLoadLanguage(code);
        // The translator's change reaches the application, then the window.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The settings screen opened and at rest, before stepped time is used.
    void openSettingsAtRest()
    {
        openSettings();
        // The screen's own entry must be finished before a TestAnimationDriver exists. From then
        // on animations move only when the test steps them, so an unfinished entry would still be
        // under way at the first tap.
        QTRY_VERIFY(m_screen->GetTransitionInComplete());
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        // From here on a warning nobody announced fails the test. Tests that provoke one name it
        // first with allowWarning().
        TestSupport::failOnUnexpectedWarnings();
        const QString root = TestSupport::makeTemporaryDeviceRoot();
        // The demo translation as the build made it, where the program looks for it.
        QVERIFY(QDir().mkpath(root + QStringLiteral("/opt/GUI/Languages")));
        // The path leads from the test's directory to the program's directory next to it in the
        // build tree, so the translation must have been built before this test runs.
        const QString qm = QCoreApplication::applicationDirPath() + QStringLiteral("/../GUIApplication/VelGuiApp_de.qm");
        QVERIFY2(QFile::copy(qm, root + QStringLiteral("/opt/GUI/Languages/VelGuiApp_de.qm")), qPrintable(qm));
        // A small tree for the open-source pages: folders in folders, files.
        const QString openSource = root + QStringLiteral("/opt/GUI/Legal/open_source");
        QVERIFY(QDir().mkpath(openSource + QStringLiteral("/qt5/notes")));
        for (const char* name : {"/README.txt", "/qt5/LICENSE.txt", "/qt5/notes/NOTICE.txt"}) {
            QFile file(openSource + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Licence text.\n");
        }
        // Types sent through queued connections between threads must be registered before the
        // first such signal, so this comes ahead of the back end.
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        // Both recorders are in place before the back end and the screens start, so that a sound
        // or power action from the start on is recorded.
        m_sounds = std::make_unique<SoundRecorder>();
        m_power = std::make_unique<PowerRecorder>();
        // The two short offline times keep the simulated outages of the last test brief. They are
        // handed over at the start, together with a valid calibration.
        QVERIFY(m_sim.start(QStringList{QString::fromLatin1(kValidCalibration), QStringLiteral("set power.reboot_offline_ms 300"),
                                        QStringLiteral("set power.shutdown_offline_ms 300")}
                                .join(QLatin1Char('\n'))));
        setIpAddress(QStringLiteral("127.0.0.1"));
        // The simulator's port is known only once it runs, and the address and port must be set
        // before startBackEnd() uses them.
        setIpPort(m_sim.port());
        Commands::instance()->setWatchdogInterval(100);
        // The first synchronisation ends with a way home, which would close
        // the first test's settings screen under it.
        QueuedSpy home(API_SignalMaster::instance(), &API_SignalMaster::GoHome);
        startBackEnd();
        m_master.reset(new ScreenMaster);
        m_master->show();
        // Initialised data alone is not enough to go on. The way home is a separate signal, waited
        // for next, and the processEvents() after it lets the screens act on it.
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!home.isEmpty(), 15000);
        QCoreApplication::processEvents();
    }

    void init()
    {
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        // Runs before each row of each test. mainPageListsItsEntries switches Wi-Fi off for one of
        // its rows, and the tests after it need the Wi-Fi entry back.
        UserParams::instance()->setWifiEnabled(true);
    }

    void cleanupTestCase()
    {
        // The widgets go before the player is stopped, so no screen is left that could still ask
        // for a sound.
        m_master.reset();
        SoundRecorder::stopPlayer();
    }

    void mainPageListsItsEntries_data()
    {
        QTest::addColumn<bool>("wifi");
        QTest::newRow("with Wi-Fi: nine rows") << true;
        QTest::newRow("without Wi-Fi: eight rows, no network asked for") << false;
    }
    void mainPageListsItsEntries()
    {
        QFETCH(bool, wifi);
        UserParams::instance()->setWifiEnabled(wifi);
        // A request still queued from an earlier test would otherwise be counted as one caused by
        // this screen, which would spoil the exact comparison in the row without Wi-Fi.
        drainDataManager();
        const int asked = received(kConnectedSSID);
        openSettings();
        SettingsMainPage* page = mainPage();
        QCOMPARE(page->objectName(), QStringLiteral("SettingsSettingsPage"));
        QCOMPARE(page->getSettingsList()->count(), wifi ? 9 : 8);
        QCOMPARE(page->row(SETTING_WIFI) != nullptr, wifi);
        // The expected order of the entries from top to bottom, in English.
        const QStringList names{QStringLiteral("Power"), QStringLiteral("Language"), QStringLiteral("Calibration"),
                                QStringLiteral("Measurement Options"), QStringLiteral("Wi-Fi"),
                                QStringLiteral("Display Settings"), QStringLiteral("Beeper Volume"),
                                QStringLiteral("Power Saving Options"), QStringLiteral("System & Diagnostics")};
        QStringList shown;
        for (int i = 0; i < page->getSettingsList()->count(); ++i)
            shown << qobject_cast<SettingsListSelectionItem*>(page->getSettingsList()->getWidget(i))->getBtnSettingText();
        QStringList expected = names;
        // The enum value serves as the index into names. This holds while SETTINGS_T has the same
        // order as the list above, where Wi-Fi is at index 4.
        if (!wifi)
            expected.removeAt(SETTING_WIFI);
        QCOMPARE(shown, expected);

        // Two refreshes in direct succession, with no chance for an answer between them, to see
        // whether loads pile up.
        page->onUpdatePage();
        page->onUpdatePage();
        drainDataManager();
        if (wifi) {
            // One load in flight at a time, however often the page refreshes.
            QTRY_VERIFY(received(kConnectedSSID) > asked);
            // Opening the page and refreshing it twice are three occasions to load, but at most
            // two requests may come of them: one in flight and one after it.
            QVERIFY(received(kConnectedSSID) <= asked + 2);
        } else {
            // Exactly equal: with Wi-Fi off, not even one request may go out.
            QCOMPARE(received(kConnectedSSID), asked);
        }
        shoot(wifi ? QStringLiteral("settings2-main-page.png") : QStringLiteral("settings2-main-page-no-wifi.png"));

        // Every row keeps its own entry, the last one included.
        tapRow(page->row(SETTING_SYSTEM));
        QTRY_VERIFY(qobject_cast<SettingsSystemAndDiagnosticsPage*>(top()));
    }

    void statusTexts()
    {
        openSettings();
        SettingsMainPage* page = mainPage();
        // Written into the mirror only; the service is not told. The page builds its texts from
        // the mirror, so this is enough to test the format.
        UserParams::instance()->setBeeperVolume(55);
        UserParams::instance()->setDisplayBrightness(55);
        m_sim.control(QString::fromLatin1(kExpiredCalibration));
        // The new calibration state travels from the simulator through the back end's polling, so
        // it has to be waited for. Refreshing earlier would show the old state.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getCalState().nextExternalWhiteCal, 0, 5000);
        page->onUpdatePage();
        // The volume carries a percent sign and the brightness does not, although both are set to
        // 55 here.
        QCOMPARE(page->row(SETTING_VOLUME)->getBtnStatusText(), QStringLiteral("55%"));
        QCOMPARE(page->row(SETTING_DISPLAY)->getBtnStatusText(), QStringLiteral("55"));
        QCOMPARE(page->row(SETTING_CALIBRATION)->getBtnStatusText(), QStringLiteral("Expired"));
        QCOMPARE(page->row(SETTING_LANGUAGE)->getBtnStatusText(), QStringLiteral("English"));
        QVERIFY(page->row(SETTING_POWER)->getBtnStatusText().isEmpty());

        // The signal alone turns it valid, without a refresh.
        emit DataManager::instance()->updateCalValid(true);
        // Checked right after the emit with no wait, so the slot has to run directly and change
        // this one row by itself.
        QCOMPARE(page->row(SETTING_CALIBRATION)->getBtnStatusText(), QStringLiteral("Valid"));
        // The simulator is shared, so the valid calibration is put back for the later tests.
        m_sim.control(QString::fromLatin1(kValidCalibration));
    }

    void networkNameStatus_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("shown");
        // The rows build on each other and have to run in this order. This one moves the
        // connection from Workshop to Lab and expects the quotes to be gone from the shown name.
        QTest::newRow("connected, name in quotes") << QStringList{QStringLiteral("wifi-network Workshop connected=0"),
                                                                  QStringLiteral("wifi-network \"Lab\" connected=1")}
                                                   << QStringLiteral("Lab");
        QTest::newRow("no connection") << QStringList{QStringLiteral("wifi-network Workshop connected=0"),
                                                      QStringLiteral("wifi-network \"Lab\" connected=0")}
                                       << QStringLiteral("Not Connected");
        // Lab is already disconnected by the row before, so one line is enough. It leaves Workshop
        // connected, the name wifiListLoadedOncePerChange expects later.
        QTest::newRow("connected again") << QStringList{QStringLiteral("wifi-network Workshop connected=1")}
                                         << QStringLiteral("Workshop");
    }
    void networkNameStatus()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, shown);
        openSettings();
        for (const QString& line : lines)
            m_sim.control(line);
        // The refresh asks for the name, and the answer comes back through another thread. The row
        // may show an older text until then, hence the wait.
        mainPage()->onUpdatePage();
        QTRY_COMPARE_WITH_TIMEOUT(mainPage()->row(SETTING_WIFI)->getBtnStatusText(), shown, 5000);
    }

    // With the Wi-Fi page open over the main page: the network list is read
    // once for a change of Wi-Fi, and not at all for one of volume or
    // brightness; the main page still shows the connected network.
    void wifiListLoadedOncePerChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("loads");
        QTest::newRow("a network appears") << "network" << 1;
        QTest::newRow("the volume changes on the instrument") << "volume" << 0;
        QTest::newRow("the brightness changes on the instrument") << "brightness" << 0;
    }
    void wifiListLoadedOncePerChange()
    {
        QFETCH(QString, change);
        QFETCH(int, loads);
        // Shortens the scan for this test; it is set to 300 again at the end.
        m_sim.control(QStringLiteral("set wifi.scan_ms 0"));
        // A reconnection still settling would take the screen home under the test.
        letSeveralPollsPass();
        openSettings();
        // Held in a QPointer because the page goes with its screen if the program goes home. The
        // waits below test for null first, so they end at once in that case and the QVERIFY after
        // them reports it.
        QPointer<SettingsWifiPage> wifi = openFromMain<SettingsWifiPage>(SETTING_WIFI);
        QVERIFY(wifi);
        // Hidden rows do not count, so a row the page keeps but does not show is not taken for a
        // listed network.
        auto listed = [&wifi](const QString& ssid) {
            for (auto* row : wifi->findChildren<SettingsListSelectionWifiItem*>()) {
                if (!row->isHidden() && row->getBtnSettingText() == ssid)
                    return true;
            }
            return false;
        };
        // The page's first scan and the reload it brings.
        QTRY_VERIFY_WITH_TIMEOUT(
            !wifi || (!wifi->isWaiting() && wifi->spinner().isHidden() && listed(QStringLiteral("Guest"))), 10000);
        QVERIFY(wifi);
        // The counts taken next are the base for exact comparisons, so loads still under way from
        // opening the page must have been made by now.
        letSeveralPollsPass();
        const int before = received(kWifiList);
        const int namesBefore = received(kConnectedSSID);
        UserParams* params = UserParams::instance();
        const unsigned int volume = params->getBeeperVolume();
        const unsigned int brightness = params->getDisplayBrightness();
        if (change == QLatin1String("network")) {
            m_sim.control(QStringLiteral("wifi-network Probe quality=0.5"));
            QTRY_VERIFY_WITH_TIMEOUT(!wifi || listed(QStringLiteral("Probe")), 10000);
            QVERIFY(wifi);
        } else if (change == QLatin1String("volume")) {
            // Sent by the system API and not through the data manager, so the program learns of it
            // from the service like a change made on the instrument. The value always differs from
            // the old one: 40 becomes 41, anything else becomes 40. Otherwise the wait below could
            // not end.
            QVERIFY(SysAPI_SetBeeperVolume(volume == 40 ? 41 : 40));
            QTRY_VERIFY_WITH_TIMEOUT(params->getBeeperVolume() != volume, 10000);
        } else {
            QVERIFY(SysAPI_SetDisplayBrightness(brightness == 40 ? 41 : 40));
            QTRY_VERIFY_WITH_TIMEOUT(params->getDisplayBrightness() != brightness, 10000);
        }
        // A second, unwanted load would come a little later than the first. These polls give it
        // time to appear before the exact comparison.
        letSeveralPollsPass();
        QVERIFY(wifi);
        // Exact in both directions: from a count of 5, a new network must give 6, and a changed
        // volume or brightness must leave it at 5.
        QCOMPARE(received(kWifiList), before + loads);
        // The connected name, unlike the list, is asked for again after each of the three kinds of
        // change.
        QTRY_VERIFY(received(kConnectedSSID) > namesBefore);
        QTRY_COMPARE(mainPage()->row(SETTING_WIFI)->getBtnStatusText(), QStringLiteral("Workshop"));

        // Only the first row has added Probe, so the answer to this line is not looked at.
        m_sim.sendControl(QStringLiteral("wifi-remove Probe"));
        m_sim.control(QStringLiteral("set wifi.scan_ms 300"));
        // Goes through the data manager this time, so the old value is restored in the service as
        // well as in the mirror.
        if (change == QLatin1String("volume"))
            DataManager::instance()->setBeeperVolume(volume);
        else if (change == QLatin1String("brightness"))
            DataManager::instance()->setDisplayBrightness(brightness);
        letSeveralPollsPass();
    }

    void navigatorSlidesPagesInAndOut()
    {
        openSettings();
        QPointer<SettingsMainPage> page = mainPage();
        // At first the page is 335 wide, 15 more than the 320 it moves by; once it has come back
        // it is 320 wide, as checked at the end.
        QCOMPARE(page->geometry(), QRect(0, 0, 335, 480));
        // From here on the slides stand still except for advanceBy(), so positions halfway can be
        // checked without depending on the machine's speed.
        TestSupport::TestAnimationDriver driver;
        tapRow(page->row(SETTING_VOLUME));
        QTRY_COMPARE(navigator()->pages().size(), 2);
        QPointer<SettingsPage> volume = top();
        QVERIFY(qobject_cast<SettingsVolumePage*>(volume));
        // The new page is there at once; the old one slides over it to the left.
        QCOMPARE(volume->pos(), QPoint(0, 0));
        QVERIFY(volume->isVisible());
        // Somewhere in the middle: only the range is checked, so the easing curve may change
        // without breaking this.
        driver.advanceBy(125);
        QVERIFY(page->x() < 0 && page->x() > -320);
        QVERIFY(page->isVisible());
        // Brings the total to 325 ms, past the end of the slide, where the position must be exact.
        driver.advanceBy(200);
        QCOMPARE(page->pos(), QPoint(-320, 0));
        QTRY_VERIFY(!page->isVisible());
        // A page that is left must be disabled as well as hidden, so that no tap can reach it
        // during a later slide.
        QVERIFY(!page->getSettingsList()->isEnabled());
        QVERIFY(!page->findChild<XPushButton*>(QStringLiteral("BtnBack"))->isEnabled());

        // Back: the lower page shows fresh values before it slides in.
        UserParams::instance()->setBeeperVolume(42);
        tapBack(volume);
        // Checked before any time is stepped: the refresh has to happen in the tap itself, or the
        // old value would be seen sliding in.
        QCOMPARE(page->row(SETTING_VOLUME)->getBtnStatusText(), QStringLiteral("42%"));
        QVERIFY(page->isVisible());
        driver.advanceBy(125);
        QVERIFY(page->x() < 0 && page->x() > -320);
        // The page being left is still needed for the picture during the slide, so it must not be
        // deleted yet.
        QVERIFY(volume);
        driver.advanceBy(200);
        // Deleted later, from the event loop, never under a wait of its own.
        QVERIFY(volume);
        QVERIFY(!volume->isVisible());
        QTRY_VERIFY(!volume);
        QCOMPARE(page->geometry(), QRect(0, 0, 320, 480));
        QVERIFY(page->getSettingsList()->isEnabled());
        QCOMPARE(navigator()->pages().size(), 1);
    }

    // Back tapped on the new page as soon as the page sliding out over it
    // uncovers that point of its back button, before the slide has ended:
    // that page turns back from where it is and stays.
    void backAtTheEndOfTheSlideOutReturnsToTheMainPage_data()
    {
        QTest::addColumn<QPoint>("finger");
        // With a page 335 wide sliding to -320, x = 100 comes free once its left edge is at -235,
        // and x = 20 only at -315, a moment before the end.
        QTest::newRow("right of the back button, uncovered first") << QPoint(100, 33);
        // Left of it the shadow of the page sliding away lies over it to the end.
        QTest::newRow("left of the back button, uncovered last") << QPoint(20, 33);
    }
    void backAtTheEndOfTheSlideOutReturnsToTheMainPage()
    {
        QFETCH(QPoint, finger);
        openSettingsAtRest();
        TestSupport::TestAnimationDriver driver;
        tapRow(mainPage()->row(SETTING_VOLUME));
        QPointer<SettingsPage> volume = top();
        QVERIFY(qobject_cast<SettingsVolumePage*>(volume));
        auto* back = volume->findChild<XPushButton*>(QStringLiteral("BtnBack"));
        // Steps by 2 ms until a finger at the point would hit the new page's back button. This
        // finds the earliest possible moment without knowing the easing curve.
        int ms = 0;
        for (; ms < SettingsNavigator::kSlideMs && !within(back, underFinger(finger)); ms += 2)
            driver.advanceBy(2);
        QVERIFY2(ms < SettingsNavigator::kSlideMs, "the back button is never under the finger during the slide");
        // Makes sure the tap below falls inside the slide. With the main page already hidden this
        // would be an ordinary Back.
        QVERIFY(mainPage()->isVisible());
        fingerTap(finger);
        // The full slide time plus 50 ms, so even a slide that starts afresh at the tap is over
        // when the pages are checked.
        driver.advanceBy(SettingsNavigator::kSlideMs + 50);
        checkPages(true, QStringLiteral("Back after %1 ms of the slide-out").arg(ms));
        QCOMPARE(navigator()->pages(), QVector<SettingsPage*>{mainPage()});
        QTRY_VERIFY(!volume);
    }

    // A row of the new page tapped where the page sliding out over it has
    // uncovered it: that page leaves for good, not halfway.
    void rowOfTheNewPageTappedDuringTheSlideOutLeavesOnePageShown()
    {
        openSettingsAtRest();
        TestSupport::TestAnimationDriver driver;
        // fingerTap() does not scroll as tapRow() does, so the last row has to be brought into
        // view first.
        mainPage()->getSettingsList()->scrollToBottom();
        QCoreApplication::processEvents();
        QWidget* systemRow = mainPage()->row(SETTING_SYSTEM);
        fingerTap(systemRow->mapTo(navigator(), QPoint(100, systemRow->height() / 2)));
        // Opening puts the page on the stack within the tap, so it can be read before any time is
        // stepped.
        QPointer<SettingsPage> system = top();
        QVERIFY(qobject_cast<SettingsSystemAndDiagnosticsPage*>(system));
        driver.advanceBy(100);
        QVERIFY(mainPage()->isVisible());
        QWidget* infoRow = navigatingRows(system).value(0);
        QVERIFY(infoRow);
        // The height is taken from the row, and x is then set in the navigator's coordinates. The
        // main page leaves to the left, so a point at 290 near the right edge comes free early.
        QPoint at = infoRow->mapTo(navigator(), QPoint(0, 40));
        at.setX(290);
        // Guards the test itself: if the slide's timing changed and the row were still covered,
        // the tap would hit the main page and prove nothing.
        QVERIFY2(within(infoRow, underFinger(at)), "the row is still covered");
        fingerTap(at);
        // The third page is pushed while the first is still sliding out, so the slide in progress
        // has to be finished off and not just dropped.
        QVERIFY(qobject_cast<SettingsSystemInformationPage*>(top()));
        driver.advanceBy(SettingsNavigator::kSlideMs + 50);
        checkPages(true, QStringLiteral("row tapped 100 ms into the slide-out"));

        // Back leads down one page at a time.
        fingerTap(kBackPoint);
        driver.advanceBy(SettingsNavigator::kSlideMs + 50);
        QCOMPARE(navigator()->pages(), (QVector<SettingsPage*>{mainPage(), system}));
        checkPages(true, QStringLiteral("Back to System & Diagnostics"));
        fingerTap(kBackPoint);
        driver.advanceBy(SettingsNavigator::kSlideMs + 50);
        QCOMPARE(navigator()->pages(), QVector<SettingsPage*>{mainPage()});
        checkPages(true, QStringLiteral("Back to the main page"));
    }

    // A tap on a row of the page being left, where the page coming back has
    // not covered it yet.
    void rowOfThePageBeingLeftTappedDuringTheSlideBackChangesNothing_data()
    {
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<int>("x");
        // The page coming back moves in from the left and covers the row from there. At 20 ms x =
        // 200 is still free, while at 150 ms only a point near the right edge such as 290 is.
        QTest::newRow("early in the slide-back") << 20 << 200;
        QTest::newRow("late in the slide-back") << 150 << 290;
    }
    void rowOfThePageBeingLeftTappedDuringTheSlideBackChangesNothing()
    {
        QFETCH(int, afterMs);
        QFETCH(int, x);
        openSettingsAtRest();
        TestSupport::TestAnimationDriver driver;
        mainPage()->getSettingsList()->scrollToBottom();
        QCoreApplication::processEvents();
        QWidget* systemRow = mainPage()->row(SETTING_SYSTEM);
        fingerTap(systemRow->mapTo(navigator(), QPoint(100, systemRow->height() / 2)));
        QPointer<SettingsPage> system = top();
        QVERIFY(qobject_cast<SettingsSystemAndDiagnosticsPage*>(system));
        driver.advanceBy(SettingsNavigator::kSlideMs + 50);
        checkPages(true, QStringLiteral("System & Diagnostics opened"));

        fingerTap(kBackPoint);
        driver.advanceBy(afterMs);
        // The page being left is still alive here, so its row can be found, though it must no
        // longer react.
        QWidget* infoRow = navigatingRows(system).value(0);
        QVERIFY(infoRow);
        QPoint at = infoRow->mapTo(navigator(), QPoint(0, 40));
        at.setX(x);
        QVERIFY2(within(infoRow, underFinger(at)), "the row is covered already");
        fingerTap(at);
        driver.advanceBy(SettingsNavigator::kSlideMs + 50);
        checkPages(true, QStringLiteral("row tapped %1 ms into the slide-back").arg(afterMs));
        // The tap may neither open System Information nor stop the slide back: one page is left,
        // and the page being left is deleted as after any Back.
        QCOMPARE(navigator()->pages(), QVector<SettingsPage*>{mainPage()});
        QTRY_VERIFY(!system);
    }

    // Taps on rows and on Back at random moments inside the slides, time
    // stepped on by random amounts, with refreshes and retranslations in
    // between; the pages are checked after every step, and at the end Back
    // leads down one page at a time.
    void randomTapsInsideTheSlidesKeepOnePageOnTop_data()
    {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make a run repeatable. The failure message names the seed and the step,
        // which is enough to walk the same way again.
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u})
            QTest::addRow("random taps, steps and refreshes, seed %u", seed) << seed;
    }
    void randomTapsInsideTheSlidesKeepOnePageOnTop()
    {
        QFETCH(quint32, seed);
        // The walk may stop in German or at a failed check, which returns at once. The guard puts
        // English and the test font back on each way out.
        auto english = qScopeGuard([this] {
            retranslate(QStringLiteral("en"));
            TestSupport::applyTestFont();
        });
        openSettingsAtRest();
        // The slides' time and the buttons' (their debounce) step together.
        TestSupport::TestAnimationDriver driver;
        TestSupport::FakeClock clock;
        auto step = [&](int ms) {
            driver.advanceBy(ms);
            clock.advance(ms);
        };
        QRandomGenerator random(seed);
        constexpr int kRestMs = SettingsNavigator::kSlideMs + 50;
        // Stepped time since the last tap. It starts as if at rest, is set to 0 by any tap, even
        // one that changes nothing, and grows only by step().
        int sinceTap = kRestMs;
        // The stack a Back tapped at rest on the top page leads to, until
        // the slide is over or something else is tapped.
        QVector<SettingsPage*> afterBack;
        QStringList trail;
        int opened = 0;
        for (int n = 0; n < 500; ++n) {
            QString what;
            // The share of each kind out of 100: 30 rows, 16 Back, 28 time steps, 7 scrolls, 3
            // language changes, 10 refreshes and 6 rounds of events.
            const int pick = random.bounded(100);
            const bool atRest = sinceTap >= kRestMs;
            const QVector<SettingsPage*> before = navigator()->pages();
            if (pick < 30) {
                if (tapNavigatingRow(random, what)) {
                    sinceTap = 0;
                    afterBack.clear();
                }
            } else if (pick < 46) {
                // Covers the area of the back button and its surroundings, x from 5 to 99 and y
                // from 5 to 60, so some taps hit its edge or miss it.
                const QPoint at(5 + random.bounded(95), 5 + random.bounded(56));
                // Has to be found out before the tap, which may already change what is on top.
                const bool onTopBack =
                    within(before.last()->findChild<XPushButton*>(QStringLiteral("BtnBack")), underFinger(at));
                if (tapBackPlace(at, what)) {
                    sinceTap = 0;
                    afterBack.clear();
                    // Only a Back from rest has a result that is known in advance: the stack
                    // without its last page. During a slide the tap may be ignored or reverse the
                    // slide, so then just the general checks apply.
                    if (atRest && onTopBack)
                        afterBack = before.mid(0, before.size() - 1);
                }
            } else if (pick < 74) {
                const int ms = 1 + random.bounded(120);
                what = QStringLiteral("%1 ms").arg(ms);
                step(ms);
                sinceTap += ms;
            } else if (pick < 81) {
                scrollToRow(random, what);
            } else if (pick < 84) {
                what = random.bounded(2) ? QStringLiteral("German") : QStringLiteral("English");
                retranslate(what == QLatin1String("German") ? QStringLiteral("de") : QStringLiteral("en"));
            } else if (pick < 94) {
                refreshSomething(random, what);
            } else {
                what = QStringLiteral("events");
                QCoreApplication::processEvents();
                // processEvents() called straight from a test does not carry out deleteLater(), so
                // the deletions are asked for explicitly. This way pages also disappear at random
                // moments of the walk.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            // Nothing was done in this step, for instance because no row was reachable, so there
            // is nothing to check or to note.
            if (what.isEmpty())
                continue;
            if (navigator()->pages().size() > before.size())
                ++opened;
            trail << what;
            // Keeps the last twelve steps, enough to follow a failure without printing the whole
            // walk.
            while (trail.size() > 12)
                trail.removeFirst();
            const QString at =
                QStringLiteral("seed %1, step %2: %3").arg(seed).arg(n).arg(trail.join(QStringLiteral(" / ")));
            checkPages(sinceTap >= kRestMs, at);
            // A failure inside checkPages() does not end this function. Without this the walk
            // would go on and bury the first message under later ones.
            if (QTest::currentTestFailed())
                return;
            // Scrolls, refreshes and language changes in between do not clear the expectation,
            // since none of them may change where Back leads.
            if (sinceTap >= kRestMs && !afterBack.isEmpty()) {
                QVERIFY2(navigator()->pages() == afterBack,
                         qPrintable(at + QStringLiteral(": Back did not lead one page down")));
                afterBack.clear();
            }
        }
        // Guards against a walk that passes because its taps hit nothing.
        QVERIFY2(opened > 10, "the walk hardly opened a page");

        step(kRestMs);
        checkPages(true, QStringLiteral("seed %1, after the walk").arg(seed));
        // Each round takes one page off, so the loop ends; a Back that does nothing fails the
        // comparison below at once.
        while (navigator()->pages().size() > 1) {
            const QVector<SettingsPage*> before = navigator()->pages();
            QPointer<SettingsPage> leaving = before.last();
            fingerTap(kBackPoint);
            step(kRestMs);
            QCOMPARE(navigator()->pages(), before.mid(0, before.size() - 1));
            checkPages(true, QStringLiteral("seed %1, going back down").arg(seed));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The page must not just be hidden but deleted, once the deferred deletions have run.
            QVERIFY(!leaving);
        }
    }

    void mainPageBackClosesTheScreen()
    {
        openSettings();
        tapBack(mainPage());
        // The job list alone is left. The settings screen itself is deleted afterwards, which the
        // next line waits for.
        QTRY_COMPARE(m_master->screens().size(), 1);
        QTRY_VERIFY(!m_screen);
    }

    void calibrationOpensTheWizardAboveTheSettings()
    {
        openSettings();
        tapRow(mainPage()->row(SETTING_CALIBRATION));
        QTRY_COMPARE(topClass(*m_master), QStringLiteral("CalibrationWizard"));
        // Job list, settings and wizard: the wizard is a screen of its own and not a page of the
        // navigator, whose stack stays at one page.
        QCOMPARE(m_master->screens().size(), 3);
        QVERIFY(m_screen);
        QCOMPARE(navigator()->pages().size(), 1);
    }

    void languageTapSwitchesTheInterface()
    {
        openSettings();
        auto* page = openFromMain<SettingsLanguagePage>(SETTING_LANGUAGE);
        QVERIFY(page);
        const auto rows = page->findChildren<SettingsListSelectionCheckableItem*>();
        QCOMPARE(rows.size(), DataManager::instance()->getLanguagesInstalled().size());
        // Gives null for an unknown language, which tapRow() reports. The rows were fetched once
        // above and are used through the changes of language, so the page has to keep them.
        auto rowOf = [&rows](const QString& text) -> SettingsListSelectionCheckableItem* {
            for (auto* r : rows) {
                if (r->getText() == text)
                    return r;
            }
            return nullptr;
        };
        auto checkedRows = [&rows] {
            QStringList out;
            for (auto* r : rows) {
                if (r->getChecked())
                    out << r->getText();
            }
            return out;
        };
        QCOMPARE(checkedRows(), QStringList{QStringLiteral("English")});
        shoot(QStringLiteral("settings2-language-page.png"));

        m_sim.clearHistory();
        tapRow(rowOf(QStringLiteral("Deutsch")));
        // Compared without a wait: the check mark has to move, and the old one go, within the tap.
        QCOMPARE(checkedRows(), QStringList{QStringLiteral("Deutsch")});
        // Asks the simulator and not the mirror, which proves that the new language has reached
        // the service.
        QCOMPARE(m_sim.sendControl(QStringLiteral("parameter %1").arg(PARAMETER_CURRENT_LANGUAGE_ID)),
                 QStringLiteral("OK de"));
        // The translation reaches every page of the screen.
        QTRY_COMPARE(titleOf(page), QStringLiteral("Sprache"));
        QTRY_COMPARE(titleOf(mainPage()), QStringLiteral("Einstellungen"));
        // Two different texts: the entry's name follows the translation, while its status names
        // the chosen language.
        QCOMPARE(mainPage()->row(SETTING_LANGUAGE)->getBtnSettingText(), QStringLiteral("Sprache"));
        QCOMPARE(mainPage()->row(SETTING_LANGUAGE)->getBtnStatusText(), QStringLiteral("Deutsch"));
        shoot(QStringLiteral("settings2-language-page-de.png"));

        // A tap on the row already checked leaves it the only one checked.
        tapRow(rowOf(QStringLiteral("Deutsch")));
        QCOMPARE(checkedRows(), QStringList{QStringLiteral("Deutsch")});

        tapRow(rowOf(QStringLiteral("English")));
        QCOMPARE(checkedRows(), QStringList{QStringLiteral("English")});
        QTRY_COMPARE(titleOf(mainPage()), QStringLiteral("Settings"));
        QCOMPARE(UserParams::instance()->getLanguageCode(), QStringLiteral("en"));
    }

    void volumeAndBrightnessSendOnRelease()
    {
        openSettings();
        auto* volume = openFromMain<SettingsVolumePage>(SETTING_VOLUME);
        QVERIFY(volume);
        QSlider* slider = volume->findChild<QSlider*>(QStringLiteral("horizontalSlider"));
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 100);
        const int sent = received(kSetBeeperVolume);
        // The taps that opened the page may have sounds still on the way to the audio thread. They
        // are let through and cleared so that only the drag is counted.
        settleSounds();
        m_sounds->clear();
        // The callback given to dragTo() checks that the count has not moved while the drag goes
        // on; the one request is due after the release.
        QVERIFY(SliderGestures::dragTo(slider, 70, [&] { QCOMPARE(received(kSetBeeperVolume), sent); }));
        QTRY_COMPARE(received(kSetBeeperVolume), sent + 1);
        QCOMPARE(UserParams::instance()->getBeeperVolume(), 70u);
        settleSounds();
        // One sound for the whole drag, not one for each value passed.
        QCOMPARE(m_sounds->plays().size(), 1);
        shoot(QStringLiteral("settings2-volume-page.png"));
        goBack();
        QCOMPARE(mainPage()->row(SETTING_VOLUME)->getBtnStatusText(), QStringLiteral("70%"));

        auto* display = openFromMain<SettingsDisplayPage>(SETTING_DISPLAY);
        QVERIFY(display);
        slider = display->findChild<QSlider*>(QStringLiteral("horizontalSlider"));
        // Unlike the volume, which goes down to 0, the brightness starts at 1.
        QCOMPARE(slider->minimum(), 1);
        const int brightness = received(kSetBrightness);
        settleSounds();
        m_sounds->clear();
        QVERIFY(SliderGestures::dragTo(slider, 40));
        QTRY_COMPARE(received(kSetBrightness), brightness + 1);
        QCOMPARE(UserParams::instance()->getDisplayBrightness(), 40u);
        settleSounds();
        // The brightness slider makes no sound, in contrast to the volume slider above.
        QCOMPARE(m_sounds->plays().size(), 0);
        shoot(QStringLiteral("settings2-display-page.png"));
        goBack();
        QCOMPARE(mainPage()->row(SETTING_DISPLAY)->getBtnStatusText(), QStringLiteral("40"));
    }

    // A value the service does not take: the slider, the mirror and the main
    // page go back to what the service holds, and a notice says so. An
    // answer lost after the service took the value is no refusal.
    void refusedSliderShowsWhatTheServiceHolds_data()
    {
        QTest::addColumn<bool>("volume");
        QTest::addColumn<bool>("taken");
        QTest::newRow("beeper volume refused") << true << false;
        QTest::newRow("display brightness refused") << false << false;
        QTest::newRow("beeper volume taken, its answer lost") << true << true;
        QTest::newRow("display brightness taken, its answer lost") << false << true;
    }
    void refusedSliderShowsWhatTheServiceHolds()
    {
        QFETCH(bool, volume);
        QFETCH(bool, taken);
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("refused, the service keeps")));
        // Read straight from the service, since the page must later return to what the service
        // holds, whatever the mirror says.
        unsigned int held = 0;
        QVERIFY(volume ? SysAPI_GetBeeperVolume(held) : SysAPI_GetDisplayBrightness(held));
        // Must differ from the held value, or going back could not be told from never having
        // changed: a held 40 asks for 60, anything else for 40.
        const int wanted = held == 40 ? 60 : 40;
        openSettings();
        SettingsPage* page = volume ? static_cast<SettingsPage*>(openFromMain<SettingsVolumePage>(SETTING_VOLUME))
                                    : openFromMain<SettingsDisplayPage>(SETTING_DISPLAY);
        QVERIFY(page);
        QSlider* slider = page->findChild<QSlider*>(QStringLiteral("horizontalSlider"));
        // Two ways to get an error answer. The fault spoils the status of the next answer to this
        // code although the value is taken; refuse_writes makes the simulator not take the value
        // at all.
        if (taken)
            m_sim.control(QStringLiteral("fault status value=2 next=1 code=%1")
                              .arg(QLatin1String(volume ? kSetBeeperVolume : kSetBrightness)));
        else
            m_sim.control(QStringLiteral("set device.refuse_writes 2"));
        const int sent = received(volume ? kSetBeeperVolume : kSetBrightness);
        QVERIFY(SliderGestures::dragTo(slider, wanted));
        // The request must have reached the simulator before the refusal is switched off below, or
        // it would be accepted.
        QTRY_COMPARE(received(volume ? kSetBeeperVolume : kSetBrightness), sent + 1);
        m_sim.control(QStringLiteral("set device.refuse_writes 0"));

        UserParams* params = UserParams::instance();
        if (taken) {
            QCOMPARE(volume ? params->getBeeperVolume() : params->getDisplayBrightness(), unsigned(wanted));
            QCOMPARE(slider->value(), wanted);
            // A notice could come late, so it gets time to appear before its absence is checked.
            letSeveralPollsPass();
            QVERIFY(m_screen->popups().isEmpty());
            return;
        }
        // The mirror, the slider and, after going back, the main page's row are checked one by
        // one, because each could keep the refused value by itself.
        QCOMPARE(volume ? params->getBeeperVolume() : params->getDisplayBrightness(), held);
        QCOMPARE(slider->value(), int(held));
        QTRY_COMPARE(m_screen->popups().size(), 1);
        auto* notice = qobject_cast<NotificationPopup*>(m_screen->popups().first());
        QVERIFY(notice);
        QCOMPARE(notice->headerText(), volume ? QStringLiteral("Volume Not Changed") : QStringLiteral("Brightness Not Changed"));
        QCOMPARE(notice->messageText(),
                 volume ? QStringLiteral("The instrument keeps the beeper volume at %1%.").arg(held)
                        : QStringLiteral("The instrument keeps the display brightness at %1.").arg(held));
        if (volume)
            shoot(QStringLiteral("settings2-volume-refused.png"));
        // The notice is closed by its own button and waited for, so that it no longer lies over
        // the page when Back is tapped.
        QPointer<NotificationPopup> guard(notice);
        QTest::mouseClick(notice->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QTRY_VERIFY(!guard);
        goBack();
        QCOMPARE(mainPage()->row(volume ? SETTING_VOLUME : SETTING_DISPLAY)->getBtnStatusText(),
                 volume ? QStringLiteral("%1%").arg(held) : QString::number(held));
    }

    // A write whose answer is lost and whose value cannot be read back either
    // is no success: the page keeps what was asked and says the instrument
    // did not confirm it.
    void unconfirmedSettingSaysSo_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("message");
        // Each row sets two faults: the first spoils the answer to the write, the second the
        // reading back, so the program has no means left to learn the outcome.
        QTest::newRow("beeper volume")
            << QStringLiteral("volume")
            << QStringList{QStringLiteral("fault status value=2 next=1 code=0x400a0a10"),
                           QStringLiteral("fault status value=0x200 next=1 code=0x400a0a00")}
            << QStringLiteral("Volume Not Confirmed") << QStringLiteral("The instrument did not confirm the beeper volume of %1%.");
        QTest::newRow("display brightness")
            << QStringLiteral("brightness")
            << QStringList{QStringLiteral("fault status value=2 next=1 code=0x400a0a30"),
                           QStringLiteral("fault status value=0x200 next=1 code=0x400a0a20")}
            << QStringLiteral("Brightness Not Confirmed")
            << QStringLiteral("The instrument did not confirm the display brightness of %1.");
        QTest::newRow("language")
            << QStringLiteral("language")
            << QStringList{QStringLiteral("fault status value=2 next=1 code=0x400a0e10"),
                           QStringLiteral("parameter-fail %1").arg(PARAMETER_CURRENT_LANGUAGE_ID)}
            // Said in the language asked for, which the program now shows.
            << QStringLiteral("Sprache nicht best\u00E4tigt")
            << QStringLiteral("Das Ger\u00E4t hat die Sprache Deutsch nicht best\u00E4tigt.");
    }
    void unconfirmedSettingSaysSo()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, faults);
        QFETCH(QString, header);
        QFETCH(QString, message);
        // Runs on each way out, also after a failed check. The language is set to English after
        // all three rows, which changes nothing for the two sliders.
        auto restore = qScopeGuard([this] {
            m_sim.control(QStringLiteral("clear-faults"));
            m_sim.control(QStringLiteral("parameter-fail none"));
            DataManager::instance()->setLanguageCode(QStringLiteral("en"));
        });
        openSettings();
        const bool volume = setting == QLatin1String("volume");
        const bool language = setting == QLatin1String("language");
        SettingsPage* page = language ? static_cast<SettingsPage*>(openFromMain<SettingsLanguagePage>(SETTING_LANGUAGE))
            : volume                  ? static_cast<SettingsPage*>(openFromMain<SettingsVolumePage>(SETTING_VOLUME))
                                      : openFromMain<SettingsDisplayPage>(SETTING_DISPLAY);
        QVERIFY(page);
        // Stays 0 in the language row, where held and wanted are not used for the tap or the
        // notice.
        unsigned int held = 0;
        if (!language)
            QVERIFY(volume ? SysAPI_GetBeeperVolume(held) : SysAPI_GetDisplayBrightness(held));
        const int wanted = held == 40 ? 60 : 40;
        // Set only after the value has been read and the page opened, because each status fault
        // covers just the next request with its code.
        for (const QString& line : faults)
            m_sim.control(line);
        if (language) {
            SettingsListSelectionCheckableItem* deutsch = nullptr;
            for (auto* row : page->findChildren<SettingsListSelectionCheckableItem*>()) {
                if (row->getText() == QLatin1String("Deutsch"))
                    deutsch = row;
            }
            QVERIFY(deutsch);
            tapRow(deutsch);
        } else {
            QSlider* slider = page->findChild<QSlider*>(QStringLiteral("horizontalSlider"));
            QVERIFY(SliderGestures::dragTo(slider, wanted));
            // The slider stays where it was dragged, unlike after a refusal, where it goes back.
            QCOMPARE(slider->value(), wanted);
        }
        QTRY_COMPARE(m_screen->popups().size(), 1);
        auto* notice = qobject_cast<NotificationPopup*>(m_screen->popups().first());
        QVERIFY(notice);
        QCOMPARE(notice->headerText(), header);
        // The slider messages have a place for the number, so asking for 60 gives "of 60%" for the
        // volume. The language message is already complete.
        QCOMPARE(notice->messageText(), language ? message : message.arg(wanted));
        // Kept as asked: the service did take it.
        UserParams* params = UserParams::instance();
        if (language)
            QCOMPARE(params->getLanguageCode(), QStringLiteral("de"));
        else
            QCOMPARE(volume ? params->getBeeperVolume() : params->getDisplayBrightness(), unsigned(wanted));
        QPointer<NotificationPopup> guard(notice);
        QTest::mouseClick(notice->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QTRY_VERIFY(!guard);
    }

    void refusedLanguageKeepsTheServicesLanguage()
    {
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("refused, the service keeps")));
        openSettings();
        auto* page = openFromMain<SettingsLanguagePage>(SETTING_LANGUAGE);
        QVERIFY(page);
        SettingsListSelectionCheckableItem* deutsch = nullptr;
        for (auto* row : page->findChildren<SettingsListSelectionCheckableItem*>()) {
            if (row->getText() == QLatin1String("Deutsch"))
                deutsch = row;
        }
        QVERIFY(deutsch);
        // Names the language parameter, so other parameters are not affected.
        m_sim.control(QStringLiteral("parameter-refuse %1 2").arg(PARAMETER_CURRENT_LANGUAGE_ID));
        tapRow(deutsch);
        // Can be lifted right after the tap because the tap itself carries out the write: the next
        // line already compares the result without waiting.
        m_sim.control(QStringLiteral("parameter-refuse none"));
        QCOMPARE(UserParams::instance()->getLanguageCode(), QStringLiteral("en"));
        QStringList checked;
        for (auto* row : page->findChildren<SettingsListSelectionCheckableItem*>()) {
            if (row->getChecked())
                checked << row->getText();
        }
        QCOMPARE(checked, QStringList{QStringLiteral("English")});
        QTRY_COMPARE(m_screen->popups().size(), 1);
        auto* notice = qobject_cast<NotificationPopup*>(m_screen->popups().first());
        QVERIFY(notice);
        QCOMPARE(notice->headerText(), QStringLiteral("Language Not Changed"));
        QCOMPARE(notice->messageText(), QStringLiteral("The instrument keeps the language English."));
        shoot(QStringLiteral("settings2-language-refused.png"));
        // Had the program started to load German, the change would arrive now. Only after that do
        // the English titles prove anything.
        QCoreApplication::processEvents();
        QCOMPARE(titleOf(page), QStringLiteral("Language"));
        QCOMPARE(mainPage()->row(SETTING_LANGUAGE)->getBtnStatusText(), QStringLiteral("English"));
        QPointer<NotificationPopup> guard(notice);
        QTest::mouseClick(notice->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QTRY_VERIFY(!guard);
    }

    void powerNoSendsNothing()
    {
        openSettings();
        // The page with Power Off and Reboot belongs to SETTING_POWERDOWN; SETTING_POWER is the
        // row for the power saving options.
        auto* page = openFromMain<SettingsPowerPage>(SETTING_POWERDOWN);
        QVERIFY(page);
        shoot(QStringLiteral("settings2-power-page.png"));
        const int sent = received(kPower);
        tapRow(subMenuRow(page, QStringLiteral("Power Off")));
        QTRY_COMPARE(m_screen->popups().size(), 1);
        QPointer<DeletePopup> popup = qobject_cast<DeletePopup*>(m_screen->popups().first());
        QVERIFY(popup);
        QCOMPARE(popup->findChild<KLabel*>(QStringLiteral("labelHeader"))->text(), QStringLiteral("Shutdown Instrument?"));
        shoot(QStringLiteral("settings2-power-popup.png"));
        QTest::mouseClick(popup->findChild<QPushButton*>(QStringLiteral("BtnCancel")), Qt::LeftButton);
        QTRY_VERIFY(!popup);
        QVERIFY(m_screen->popups().isEmpty());
        // No is answered on the program's side alone: the number of power requests is the same as
        // before the question.
        QCOMPARE(received(kPower), sent);
    }

    void powerRefusedClosesThePopupAndSaysSo()
    {
        openSettings();
        auto* page = openFromMain<SettingsPowerPage>(SETTING_POWERDOWN);
        QVERIFY(page);
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("Power command 0 refused")));
        m_sim.control(QStringLiteral("set power.refuse 2"));
        // Empties the record, so the comparison below sees the requests of this test only.
        m_sim.clearHistory();
        tapRow(subMenuRow(page, QStringLiteral("Reboot")));
        QTRY_COMPARE(m_screen->popups().size(), 1);
        QPointer<DeletePopup> popup = qobject_cast<DeletePopup*>(m_screen->popups().first());
        QTest::mouseClick(popup->findChild<QPushButton*>(QStringLiteral("BtnConfirm")), Qt::LeftButton);
        QTRY_VERIFY(!popup);
        // The list must hold exactly one entry: the reboot was asked for once and not repeated
        // after the refusal.
        QCOMPARE(m_sim.history(0x400a1000), QList<QByteArray>{powerPayload(POWER_REBOOT)});
        // Checked without a wait once the question is gone: the notice has to be there already,
        // and no second popup with it.
        QCOMPARE(m_screen->popups().size(), 1);
        auto* refusal = qobject_cast<NotificationPopup*>(m_screen->popups().first());
        QVERIFY(refusal);
        QCOMPARE(refusal->headerText(), QStringLiteral("Reboot Failed"));
        // A refused command must not lead to a power action by the program itself.
        QVERIFY(m_power->calls().isEmpty());
        shoot(QStringLiteral("settings2-reboot-failed.png"));
        QTest::mouseClick(refusal->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QTRY_VERIFY(m_screen->popups().isEmpty());
        // The next test needs its power commands accepted.
        m_sim.control(QStringLiteral("set power.refuse 0"));
    }

    // Last: the service drops the link after an accepted power command.
    void powerYesSendsTheWordAndTheOutageTakesOver_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<POWER_T>("power");
        QTest::addColumn<QString>("outage");
        QTest::newRow("power off") << QStringLiteral("Power Off") << POWER_SHUTDOWN << QStringLiteral("Instrument Is Shutting Down");
        QTest::newRow("reboot") << QStringLiteral("Reboot") << POWER_REBOOT << QStringLiteral("Instrument Is Restarting");
    }
    void powerYesSendsTheWordAndTheOutageTakesOver()
    {
        QFETCH(QString, row);
        QFETCH(POWER_T, power);
        QFETCH(QString, outage);
        // The row before ended with an outage, so the data must be in place again before a new
        // screen is opened.
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
        openSettings();
        auto* page = openFromMain<SettingsPowerPage>(SETTING_POWERDOWN);
        QVERIFY(page);
        m_sim.clearHistory();
        tapRow(subMenuRow(page, row));
        QTRY_COMPARE(m_screen->popups().size(), 1);
        QPointer<DeletePopup> popup = qobject_cast<DeletePopup*>(m_screen->popups().first());
        QVERIFY(popup);
        QPushButton* yes = popup->findChild<QPushButton*>(QStringLiteral("BtnConfirm"));
        QPushButton* no = popup->findChild<QPushButton*>(QStringLiteral("BtnCancel"));
        QCOMPARE(yes->text(), QStringLiteral("Yes"));
        QCOMPARE(no->text(), QStringLiteral("No"));
        // Both spies are set up before Yes is tapped. With an offline time of only 300 ms, the
        // signals could otherwise pass before anyone listens.
        QueuedSpy reconnected(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected);
        QueuedSpy synchronised(DataManager::instance(), &DataManager::DataManagerInitComplete);
        // What the screen manager shows for the loss of the link, taken as it happens.
        QStringList shownAtLoss;
        // The lambda holds references to local variables, so the connection must not outlive this
        // function. Having this as its context makes it run in the test's thread, where widgets
        // may be read.
        QMetaObject::Connection atLoss = connect(API_SignalMaster::instance(), &API_SignalMaster::SadPuppy, this, [&] {
            QWidget* shown = m_master->currentScreen();
            // A screen without that label adds an empty text, so the comparison later fails with a
            // readable list instead of a crash.
            auto* title = shown->findChild<QLabel*>(QStringLiteral("labelTextTitle"));
            shownAtLoss << shown->objectName() << (title ? title->text() : QString());
        });
        // Declared after shownAtLoss and therefore run before it is destroyed, also when a check
        // fails and returns early.
        auto disconnectAtLoss = qScopeGuard([&atLoss] { QObject::disconnect(atLoss); });
        QTest::mouseClick(yes, Qt::LeftButton);
        // The word has to be with the simulator by the time the tap returns, once and with the
        // right action.
        QCOMPARE(m_sim.history(0x400a1000), QList<QByteArray>{powerPayload(power)});
        // The question goes with its answer; the outage is said.
        QVERIFY2(!popup || popup->isHidden(), "the question stays once answered");
        QTRY_VERIFY(!popup);
        QTRY_COMPARE(m_master->currentScreen()->objectName(), QStringLiteral("PowerOutageScreen"));
        // The instrument is switched off by the service; the program itself must not carry out a
        // power action.
        QVERIFY(m_power->calls().isEmpty());
        // The service drops the link and comes back after its short offline time.
        QVERIFY(reconnected.wait(TestSupport::bound(20000)));
        // The next row starts only after the new synchronisation, whose
        // go-home would otherwise close that row's screen under it.
        QVERIFY(!synchronised.isEmpty() || synchronised.wait(TestSupport::bound(20000)));
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
        // Asked for: the outage said as what it is, never as an error, until
        // the new synchronisation goes home.
        QCOMPARE(shownAtLoss, (QStringList{QStringLiteral("PowerOutageScreen"), outage}));
        // Ends each row on the job list, the same starting point the other tests have.
        QTRY_COMPARE_WITH_TIMEOUT(topClass(*m_master), QStringLiteral("JobListScreen"), 20000);
    }
};

VELMARIN_TEST_MAIN(tst_ConfigMainScreen)
#include "tst_configmainscreen.moc"

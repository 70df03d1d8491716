/*
 * Runs the program against a simulated service and works it as an operator would, by taps, drags
 * and keys, then asks the service what it received. start() brings up the simulator, the back end
 * and the main window in that order, reset() returns to a bare job list between flows, and
 * finish() takes the window down before the recorder. Lookups by name or text give only widgets
 * whose centre a finger can reach, and taps rely on that. A step that fails stores its reason
 * through failWith() and returns false; why() hands the reason to the test.
 */
#include "FlowFixture.h"

#include "ApplicationCore.h"
#include "CalibrationWizardScreen.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "ConfigMainScreen.h"
#include "CoverCheck.h"
#include "DaddyPanel.h"
#include "DataManager.h"
#include "FlickList.h"
#include "GUIAPI.h"
#include "JobListScreen.h"
#include "JobSummaryEditSelectionItem.h"
#include "NotificationPopup.h"
#include "PopupPanel.h"
#include "QueuedSpy.h"
#include "ScreenMaster.h"
#include "SettingsMainPage.h"
#include "SoundRecorder.h"
#include "TargetingScreen.h"
#include "TestSupport.h"
#include "TextMessageRelay.h"
#include "ThreadCall.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {
// Already passed through bound(), so waits take it as it is.
constexpr int kSyncTimeoutMs = TestSupport::bound(20000);
constexpr long kMeasure = 0x41000000; // trigger a measurement

JobListScreen* jobListOf(ScreenMaster* master)
{
    // The job list is the bottom screen of the stack. value(0) gives null on an empty stack, and
    // the cast gives null for another kind of screen.
    return master ? qobject_cast<JobListScreen*>(master->screens().value(0)) : nullptr;
}

// What a finger on the widget touches: a widget that lets the mouse
// through (a label drawn on a row) passes the touch to its parent.
QWidget* touched(QWidget* widget)
{
    // QTest delivers a click to the very widget it is given, so without this walk a label would
    // receive a click that a real finger gives to the row beneath it.
    while (widget && widget->testAttribute(Qt::WA_TransparentForMouseEvents) && widget->parentWidget())
        widget = widget->parentWidget();
    return widget;
}

// Until the data manager holds this state, which the service holds already,
// and has handed the change to the screens, or false after timeoutMs. The
// poller reads the status and the data manager dispatches it in one go in
// the data manager's thread: once a call posted there has run, every status
// read before has been dispatched, and every one read later holds the state.
bool stateHandedOn(SYSTEM_STATE_T state, int timeoutMs)
{
    DataManager* data = DataManager::instance();
    TestSupport::callInThreadOf(data, [] {});
    const bool held = QTest::qWaitFor(
        [data, state] { return data->getSystemStatus().getSystemState() == state; }, timeoutMs);
    // What the data manager posted to the screens, delivered, and what they
    // let go of, deleted.
    QCoreApplication::sendPostedEvents();
    // A general sendPostedEvents() can leave deferred deletes queued, so they are asked for by
    // type. They come second because the events delivered above may call deleteLater() themselves.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return held;
}

QString textOf(QWidget* widget)
{
    // text() is not virtual in QAbstractButton, so a button that keeps its caption in a child
    // label reads as empty here, and a text search has to find the label instead. Other widget
    // classes read as empty too.
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return QString();
}
} // namespace

FlowFixture::FlowFixture() = default;

FlowFixture::~FlowFixture()
{
    finish();
}

// Returns false so that a step can end with "return failWith(...)". A later failure replaces the
// reason, and a later success does not clear it, so the reason means something only after a step
// returned false.
bool FlowFixture::failWith(const QString& reason)
{
    m_error = reason;
    return false;
}

const char* FlowFixture::why() const
{
    // The bytes are kept in a member because the caller gets a bare pointer into them; it holds
    // until the next call of why() or the end of the fixture.
    m_errorText = m_error.toLocal8Bit();
    return m_errorText.constData();
}

bool FlowFixture::start(const QString& scenario)
{
    TestSupport::failOnUnexpectedWarnings();
    TestSupport::makeTemporaryDeviceRoot();
    // Queued signals can carry these types only once they are registered, so this comes before any
    // connection or thread that uses them.
    registerQueuedMetaTypes();
    registerWidgetQueuedMetaTypes();
    m_recorder = std::make_unique<SoundRecorder>();
    if (!m_sim.start(scenario))
        return failWith(QStringLiteral("service-sim did not start"));
    // The port is known only once the simulator runs, and address and port have to be in place
    // before the back end starts.
    setIpAddress(QStringLiteral("127.0.0.1"));
    setIpPort(m_sim.port());
    Commands::instance()->setWatchdogInterval(100);
    JobListScreen::setInitDelay(50);
    startBackEnd();
    // A bare context object for the connections whose lambdas capture this fixture. Destroying it
    // cuts them all at once.
    m_messageWatch = std::make_unique<QObject>();
    // Heard as the program hears it: the same text read twice from one
    // status is one text.
    m_textRelay = new TextMessageRelay(DataManager::instance());
    // Queued, so the text is stored from the event loop of the fixture's own thread, whichever
    // thread emits. Only the latest text is kept: a new one replaces one still unanswered.
    QObject::connect(m_textRelay, &TextMessageRelay::textRead, m_messageWatch.get(),
                     [this](const QString&, const QString& text) { m_unansweredMessage = text; },
                     Qt::QueuedConnection);
    m_master = std::make_unique<ScreenMaster>();
    // The start-up's two synchronisations (the back end's and the one the job
    // list's first show starts) each go home; a flow starts after both, or the
    // second would close its first screen.
    QueuedSpy wentHome(API_SignalMaster::instance(), &API_SignalMaster::GoHome);
    // The spy already listens at this point, so a GoHome that comes early is counted too.
    m_master->show(); // the job list's first show starts the link
    if (!QTest::qWaitFor([] { return DataManager::instance()->getDataInitialized(); }, kSyncTimeoutMs))
        return failWith(QStringLiteral("the back end did not synchronise with service-sim"));
    if (!QTest::qWaitFor([this] { return jobListOf(m_master.get())->isReady(); }, kSyncTimeoutMs))
        return failWith(QStringLiteral("the job list did not become ready"));
    (void)QTest::qWaitFor([&wentHome] { return wentHome.count() >= 2; }, TestSupport::bound(10000));
    // The wait for two GoHome signals may run out without failing the start; whether the start
    // worked is decided by the job count here.
    return waitForJobList();
}

bool FlowFixture::installDeviceFile(const QString& path)
{
    // The path is appended to both roots without a separator, so it brings its own leading slash:
    // root "/tmp/r" and path "/a/b.txt" give "/tmp/r/a/b.txt".
    const QString root = qEnvironmentVariable("VELMARIN_ROOT");
    if (root.isEmpty())
        return failWith(QStringLiteral("no device root"));
    if (!QDir().mkpath(QFileInfo(root + path).path()))
        return failWith(QStringLiteral("no folder for ") + path);
    // QFile::copy() refuses to overwrite, so an earlier copy goes first. The result is ignored
    // because a file that was not there is just as good.
    QFile::remove(root + path);
    if (!QFile::copy(QStringLiteral(VELMARIN_DEVICE_DIR) + path, root + path))
        return failWith(QStringLiteral("could not copy ") + path);
    return true;
}

bool FlowFixture::waitForJobList(int timeoutMs)
{
    // The service is asked once, and the list then has to reach that number. Call this only after
    // start() has built the main window, as the job list is taken from it.
    const QString answer = m_sim.sendControl(QStringLiteral("jobs"));
    if (!answer.startsWith(QLatin1String("OK ")))
        return failWith(QStringLiteral("jobs -> ") + answer);
    // "OK 12" becomes 12: the three characters of the prefix are cut off.
    const int jobs = answer.mid(3).toInt();
    JobListScreen* jobList = jobListOf(m_master.get());
    // Both tabs count, since the service's number is compared with open and completed jobs
    // together.
    auto shown = [jobList] { return jobList->openJobCount() + jobList->completedJobCount(); };
    if (QTest::qWaitFor([&] { return shown() == jobs; }, TestSupport::bound(timeoutMs)))
        return true;
    return failWith(QStringLiteral("the job list shows %1 jobs, the service holds %2").arg(shown()).arg(jobs));
}

bool FlowFixture::reset()
{
    // The active screen grabs the keyboard, which the offscreen platform cannot.
    TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
    if (!m_master)
        return failWith(QStringLiteral("not started"));
    // A flow may have left the service stopped. It has to run again first, because the control
    // lines below are answered by it.
    if (!m_sim.isRunning() && !m_sim.restart())
        return failWith(QStringLiteral("service-sim did not come back"));
    if (!control(QStringLiteral("clear-faults")) || !control(QStringLiteral("history-clear"))
        || !control(QStringLiteral("state state INIT")))
        return false;
    // The screens the last flow left, destroyed before the next begins: one
    // deleted later would do its last work in the middle of the next flow.
    QList<QPointer<QWidget>> left;
    // Collected before the stack goes home, which takes these screens off it. mid(1) leaves out
    // the job list, which stays. Each QPointer turns null when its screen is destroyed.
    for (QWidget* screen : m_master->screens().mid(1))
        left.append(screen);
    m_master->onGotoHomeScreen();
    if (!QTest::qWaitFor([this] { return m_master->screens().size() == 1; }, TestSupport::bound(5000)))
        return failWith(QStringLiteral("the stack did not go home: ") + stackNames().join(QLatin1Char(' ')));
    // Leaving the stack and being destroyed are separate events, so each gets its own wait. With
    // no screens left over the list is empty and this is true at once.
    auto destroyed = [&left] {
        return std::all_of(left.cbegin(), left.cend(), [](const QPointer<QWidget>& screen) { return !screen; });
    };
    if (!QTest::qWaitFor(destroyed, TestSupport::bound(5000)))
        return failWith(QStringLiteral("a screen the last flow left was not destroyed"));
    JobListScreen* jobList = jobListOf(m_master.get());
    jobList->onCloseAllPopups();
    // A text message the flow left unanswered follows the way home; the next
    // flow starts without it.
    QMetaObject::invokeMethod(jobList, "onCloseMessageBox");
    m_unansweredMessage.clear();
    // openJob() switches tabs only for completed jobs, so a list left on the completed tab would
    // hide the open jobs from the next flow.
    if (jobList->showsCompleted())
        QTest::mouseClick(jobList->findChild<QWidget*>(QStringLiteral("BtnLeftTab")), Qt::LeftButton);
    if (!QTest::qWaitFor([jobList] { return jobList->isEnabled() && jobList->isReady(); }, kSyncTimeoutMs))
        return failWith(QStringLiteral("the job list did not become ready again"));
    if (!waitForJobList())
        return false;
    // The state set above read back and handed to the screens before the
    // next flow begins: a change the last flow left unread (its targeting
    // ended) would reach the next flow's screens, and close a calibrating
    // overlay there.
    if (!stateHandedOn(STATE_INIT, kSyncTimeoutMs))
        return failWith(QStringLiteral("the data manager did not come to the service's state INIT"));
    // Drops reasons stored by tries that failed during the last flow, so that the next one starts
    // without an old message.
    m_error.clear();
    return true;
}

void FlowFixture::finish()
{
    // deleteLater() lets the relay die in the event loop of its own thread, not while it is
    // handling a signal there.
    if (m_textRelay)
        m_textRelay->deleteLater();
    // Cuts the connections into this fixture before the objects their lambdas touch are gone.
    m_messageWatch.reset();
    // If start() failed before the window was built, the recorder is left to its own smart
    // pointer.
    if (!m_master)
        return;
    // The window goes first, so no screen is left to start another sound after the player has been
    // stopped.
    m_master.reset();
    // The last sound ended, so that no play outlives the recorder.
    SoundRecorder::stopPlayer();
    m_recorder.reset();
}

// ------------------------------------------------------------ screens

QWidget* FlowFixture::top() const
{
    return m_master ? m_master->currentScreen() : nullptr;
}

QString FlowFixture::topName() const
{
    QWidget* screen = top();
    return screen ? screen->objectName() : QString();
}

QStringList FlowFixture::stackNames() const
{
    QStringList names;
    if (m_master) {
        for (QWidget* screen : m_master->screens())
            names << screen->objectName();
    }
    return names;
}

bool FlowFixture::waitForScreen(const QString& objectName, int timeoutMs)
{
    // qWaitFor() runs the event loop between checks, which is what lets the screen change
    // meanwhile. The failure text is built afterwards and so names the stack as it stood at the
    // end of the wait.
    if (QTest::qWaitFor([&] { return topName() == objectName; }, TestSupport::bound(timeoutMs)))
        return true;
    return failWith(QStringLiteral("the top screen is %1, not %2 (stack: %3)")
                        .arg(topName(), objectName, stackNames().join(QLatin1Char(' '))));
}

QList<PopupPanel*> FlowFixture::popups() const
{
    auto* screen = qobject_cast<DaddyPanel*>(top());
    QList<PopupPanel*> out;
    if (screen) {
        // An entry can be null, which is why waitForPopup() tests each one before using it.
        for (PopupPanel* popup : screen->popups())
            out << popup;
    }
    return out;
}

PopupPanel* FlowFixture::topPopup() const
{
    const QList<PopupPanel*> list = popups();
    return list.isEmpty() ? nullptr : list.last();
}

bool FlowFixture::waitForPopup(const QString& objectName, int timeoutMs)
{
    // Asks for the popups afresh at each check, because the top screen itself may change during
    // the wait. A popup that exists but is hidden does not count.
    auto held = [&] {
        for (PopupPanel* popup : popups()) {
            if (popup && popup->objectName() == objectName && popup->isVisible())
                return true;
        }
        return false;
    };
    if (QTest::qWaitFor(held, TestSupport::bound(timeoutMs)))
        return true;
    QStringList names;
    for (PopupPanel* popup : popups())
        names << (popup ? popup->objectName() : QStringLiteral("(gone)"));
    return failWith(QStringLiteral("no popup %1 on %2 (popups: %3)")
                        .arg(objectName, topName(), names.join(QLatin1Char(' '))));
}

// ------------------------------------------------------------ widgets

// The window's own children, topmost first: popups and overlays are raised
// over the screens, and the top screen over the ones below it.
QList<QWidget*> FlowFixture::layers() const
{
    QList<QWidget*> out;
    if (!m_master)
        return out;
    const QObjectList children = m_master->children();
    // Qt keeps the widget raised last at the end of the children, so reading backwards turns job
    // list, screen, popup into popup, screen, job list.
    for (int i = children.size() - 1; i >= 0; --i) {
        auto* widget = qobject_cast<QWidget*>(children.at(i));
        if (widget && !widget->isWindow() && widget->isVisible())
            out << widget;
    }
    return out;
}

bool FlowFixture::isShown(QWidget* widget) const
{
    if (!widget || !m_master || !widget->isVisible() || widget->rect().isEmpty())
        return false;
    // mapTo() needs the main window to be an ancestor, so a widget in a window of its own is
    // turned away before the mapping.
    if (widget->window() != m_master.get())
        return false;
    const QPoint centre = widget->mapTo(m_master.get(), widget->rect().center());
    // childAt() skips widgets that let the mouse through. For a label drawn on a row it gives the
    // row, and touched() leads from the label to the same row, so the two can be compared.
    QWidget* hit = m_master->childAt(centre);
    QWidget* target = touched(widget);
    // A hit on a child counts as well, as for a button under its own label. Only the centre is
    // tested: a widget covered at its edges is still shown, one covered in the middle is not.
    return hit && (hit == target || target->isAncestorOf(hit));
}

QString FlowFixture::describe(QWidget* widget) const
{
    if (!widget)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
}

QWidget* FlowFixture::find(const QString& objectName) const
{
    // Top layer first, so when two screens of the stack hold a widget of the same name the upper
    // one is found. One that is covered is passed over and the search goes on.
    for (QWidget* layer : layers()) {
        QList<QWidget*> candidates;
        // findChildren() looks only below the layer, so the layer itself, a popup for example, is
        // tried separately.
        if (layer->objectName() == objectName)
            candidates << layer;
        candidates += layer->findChildren<QWidget*>(objectName);
        for (QWidget* candidate : qAsConst(candidates)) {
            if (isShown(candidate))
                return candidate;
        }
    }
    return nullptr;
}

QWidget* FlowFixture::findText(const QString& text) const
{
    for (QWidget* layer : layers()) {
        const QList<QWidget*> all = layer->findChildren<QWidget*>();
        for (QWidget* candidate : all) {
            // The whole text has to match, line breaks included: a caption wrapped to "Send\nall
            // jobs" is not found as "Send all jobs". Unlike find(), the search does not try the
            // layer widget itself.
            if (textOf(candidate) == text && isShown(candidate))
                return candidate;
        }
    }
    return nullptr;
}

bool FlowFixture::waitForText(const QString& text, int timeoutMs)
{
    if (QTest::qWaitFor([&] { return findText(text) != nullptr; }, TestSupport::bound(timeoutMs)))
        return true;
    // Say whether it is there but covered, and by what.
    if (m_master) {
        // Searches all widgets of the window without the reach test that findText() makes, so a
        // match here is one whose centre something else takes.
        for (QWidget* candidate : m_master->findChildren<QWidget*>()) {
            if (textOf(candidate) == text && candidate->isVisible()) {
                const QPoint centre = candidate->mapTo(m_master.get(), candidate->rect().center());
                return failWith(QStringLiteral("\"%1\" on %2 is covered by %3")
                                    .arg(text, topName(), describe(m_master->childAt(centre))));
            }
        }
    }
    // Say what is shown instead, top layer first.
    QStringList shown;
    for (QWidget* layer : layers()) {
        for (QWidget* candidate : layer->findChildren<QWidget*>()) {
            // Line breaks and runs of blanks become single blanks, which keeps the message on one
            // line.
            const QString t = textOf(candidate).simplified();
            if (!t.isEmpty() && isShown(candidate))
                shown << QStringLiteral("%1: \"%2\"").arg(describe(layer), t);
        }
    }
    return failWith(QStringLiteral("nothing shown reads \"%1\" on %2; shown: %3")
                        .arg(text, topName(), shown.isEmpty() ? QStringLiteral("no text") : shown.join(QStringLiteral(", "))));
}

bool FlowFixture::waitForWidget(const QString& objectName, int timeoutMs)
{
    if (QTest::qWaitFor([&] { return find(objectName) != nullptr; }, TestSupport::bound(timeoutMs)))
        return true;
    return failWith(QStringLiteral("no shown widget %1 on %2").arg(objectName, topName()));
}

// ------------------------------------------------------------ jobs

bool FlowFixture::openJob(const QString& name, bool completedTab)
{
    // For an open job the tab is left as it is, so the list has to be on the open tab already, as
    // reset() leaves it.
    if (completedTab && !tap(QStringLiteral("BtnRightTab")))
        return false;
    // Each step waits for or needs the one before, and && stops at the first that fails, so the
    // reason stored is that step's own.
    return waitForText(name) && tapText(name) && waitForPopup(QStringLiteral("JobActionsPopup"))
           && tap(QStringLiteral("BtnViewEditStart"));
}

// ------------------------------------------------------------ the finger and the keys

bool FlowFixture::tap(const QString& objectName)
{
    QWidget* widget = find(objectName);
    if (!widget) {
        // Say whether it exists at all, and what covers it.
        QWidget* anywhere = m_master ? m_master->findChild<QWidget*>(objectName) : nullptr;
        if (anywhere && anywhere->isVisible()) {
            const QPoint centre = anywhere->mapTo(m_master.get(), anywhere->rect().center());
            return failWith(QStringLiteral("%1 is covered by %2").arg(objectName, describe(m_master->childAt(centre))));
        }
        return failWith(QStringLiteral("no shown widget %1 on %2").arg(objectName, topName()));
    }
    return tap(widget);
}

bool FlowFixture::tapText(const QString& text)
{
    QWidget* widget = findText(text);
    if (!widget)
        return failWith(QStringLiteral("nothing shown reads \"%1\" on %2").arg(text, topName()));
    return tap(widget);
}

bool FlowFixture::tap(QWidget* widget, QPoint at)
{
    // Done before the click: if this tap answers a message box, the connection that notes the
    // answer has to exist by then.
    watchMessageBoxes();
    if (!isShown(widget))
        return failWith(QStringLiteral("%1 is not shown").arg(describe(widget)));
    // A disabled widget would drop the click without a trace, and the flow would fail later at
    // some other step.
    if (!widget->isEnabled())
        return failWith(QStringLiteral("%1 is disabled").arg(describe(widget)));
    QWidget* target = touched(widget);
    // A negative x stands for the centre. The point is given in the widget's coordinates but the
    // click goes to the target: for a label at (20, 5) on its row, (30, 10) becomes (50, 15).
    const QPoint point = widget->mapTo(target, at.x() < 0 ? widget->rect().center() : at);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point);
    // True means that the click was sent; whether anything came of it is for the caller to wait
    // for.
    return true;
}

bool FlowFixture::swipe(QWidget* widget, QPoint from, QPoint to, int steps)
{
    // The drag is sent to this very widget, without the walk to a parent that tap() makes, so pass
    // the one that handles the drag.
    if (!isShown(widget))
        return failWith(QStringLiteral("%1 is not shown").arg(describe(widget)));
    // As the window system delivers a drag: the button held in every move,
    // which QTest::mouseMove does not send.
    auto send = [widget](QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    // Handling an event or the pause between moves can destroy the widget. The drag then simply
    // stops, and still counts as done.
    QPointer<QWidget> alive(widget);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= steps && alive; ++i) {
        // Multiplied before it is divided, so the last move lands exactly on the end point. From y
        // 300 to y 100 in 4 steps the moves go to 250, 200, 150 and 100.
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::LeftButton);
        // Lets timers and repaints run between the moves, as they would under a real finger.
        QTest::qWait(10);
    }
    if (alive)
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    return true;
}

bool FlowFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* screen = top();
    if (!screen)
        return failWith(QStringLiteral("no screen"));
    // Goes to the top screen itself, so it does not depend on which widget has the focus.
    QTest::keyClick(screen, key, modifiers);
    return true;
}

bool FlowFixture::keyDown(Qt::Key key)
{
    QWidget* screen = top();
    if (!screen)
        return failWith(QStringLiteral("no screen"));
    QTest::keyPress(screen, key);
    return true;
}

bool FlowFixture::keyUp(Qt::Key key)
{
    // The release goes to the screen on top now, which is another one than keyDown() pressed on if
    // the stack changed in between.
    QWidget* screen = top();
    if (!screen)
        return failWith(QStringLiteral("no screen"));
    QTest::keyRelease(screen, key);
    return true;
}

// ------------------------------------------------------------ targeting

TargetingScreen* FlowFixture::targeting() const
{
    return qobject_cast<TargetingScreen*>(top());
}

bool FlowFixture::measure(bool byKey)
{
    // A trigger can lead to the screen being closed, so it is held by a pointer that turns null
    // with it.
    QPointer<TargetingScreen> screen(targeting());
    if (!screen)
        return failWith(QStringLiteral("no targeting screen to measure on, %1 is on top").arg(topName()));
    // The service's counter also holds earlier measurements, so only the difference from here on
    // says what this trigger did.
    const int before = received(kMeasure);
    QElapsedTimer spent;
    spent.start();
    // A press the screen swallowed is made again; one whose measurement
    // reached the service later than the wait for it is not.
    while (received(kMeasure) == before && spent.elapsed() < TestSupport::bound(15000)) {
        // A trigger is due only while the loop runs, the debounce time is over and no popup is
        // open. A screen that is gone ends the wait too and is reported just below.
        const bool ready = QTest::qWaitFor(
            [&] { return !screen || (screen->isLoopRunning() && screen->isDebounced() && screen->popups().isEmpty()); },
            TestSupport::bound(10000));
        if (!ready || !screen)
            return failWith(QStringLiteral("the targeting screen took no trigger"));
        // The measurement of the previous press may have arrived during the wait for readiness;
        // pressing again would make it two.
        if (received(kMeasure) > before)
            break;
        if (!(byKey ? press(Qt::Key_Return) : tap(QStringLiteral("BtnMeasure"))))
            return false;
        (void)QTest::qWaitFor([&] { return received(kMeasure) > before; }, TestSupport::bound(1000));
    }
    // One trigger has to give one measurement: 3 before and 4 after is right, while 5 after is
    // reported as 2 measurements for one trigger.
    const int measured = received(kMeasure) - before;
    if (measured == 0)
        return failWith(QStringLiteral("the service received no measurement"));
    if (measured != 1)
        return failWith(QStringLiteral("%1 measurements for one trigger").arg(measured));
    return true;
}

// ------------------------------------------------------------ settings

SettingsNavigator* FlowFixture::settingsNavigator() const
{
    auto* screen = qobject_cast<ConfigMainScreen*>(top());
    return screen ? screen->navigator() : nullptr;
}

SettingsMainPage* FlowFixture::settingsMainPage() const
{
    SettingsNavigator* n = settingsNavigator();
    return n && !n->pages().isEmpty() ? qobject_cast<SettingsMainPage*>(n->pages().first()) : nullptr;
}

JobSummaryEditSelectionItem* FlowFixture::detailsRow(const QString& description) const
{
    QWidget* details = top();
    // A disabled screen gives no row, so a caller that polls gets one only once the screen takes
    // taps.
    if (!details || details->objectName() != QLatin1String("JobMeasureScreen") || !details->isEnabled())
        return nullptr;
    for (auto* row : details->findChildren<JobSummaryEditSelectionItem*>()) {
        if (row->description() == description && row->isVisible())
            return row;
    }
    return nullptr;
}

bool FlowFixture::tapSettingsRow(QWidget* row)
{
    QPointer<QWidget> guard(row);
    // An item widget is a child of the list's viewport, so the list is two parents up from the
    // row.
    auto* list = qobject_cast<FlickList*>(row && row->parentWidget() ? row->parentWidget()->parentWidget() : nullptr);
    for (int i = 0; list && i < list->count(); ++i) {
        // A row scrolled out of view fails the reach test in tap(), so it is brought into view
        // first.
        if (list->itemWidget(list->item(i)) == row)
            list->scrollToItem(list->item(i));
    }
    // The tap is tried again until it succeeds, and the first success ends the wait, so one click
    // is sent. It aims 100 pixels in and at most 40 down: a row 60 high is hit at 30, one 120 high
    // at 40.
    return QTest::qWaitFor([&] { return guard && tap(guard, QPoint(100, qMin(40, guard->height() / 2))); }, TestSupport::bound(5000));
}

// ------------------------------------------------------------ the service's side

bool FlowFixture::calibrateThroughTheWizard()
{
    constexpr long kCalibrate = 0x60000021;
    if (!waitForScreen(QStringLiteral("CalibrationWizardScreen")))
        return false;
    // The wizard's end is noticed by this pointer turning null, so it must not be a plain one.
    QPointer<CalibrationWizardScreen> step = qobject_cast<CalibrationWizardScreen*>(top());
    if (!step)
        return failWith(QStringLiteral("the wizard's step is no CalibrationWizardScreen"));
    const int calibrations = history(kCalibrate).size();
    if (!tap(QStringLiteral("BtnCalibrate")))
        return false;
    if (!QTest::qWaitFor([&] { return history(kCalibrate).size() > calibrations; }, TestSupport::bound(15000)))
        return failWith(QStringLiteral("the service received no calibration"));
    // A step that vanishes also ends this wait, so as not to sit out the timeout, and the second
    // test turns that into a failure.
    if (!QTest::qWaitFor([&] { return !step || step->state() == CALIBRATION_REFERENCE_CHECK_STATE; },
                         TestSupport::bound(15000))
        || !step)
        return failWith(QStringLiteral("the wizard did not come to the reference check"));
    // While the popup lies over the button, the next tap would be refused as covered.
    if (!QTest::qWaitFor([&] { return !step || !step->calibrationPopup(); }, TestSupport::bound(10000)))
        return failWith(QStringLiteral("the calibration's popup stayed"));
    if (!tap(QStringLiteral("BtnCalibrate")))
        return false;
    // After the second tap the step's disappearance is the success, where during the calibration
    // it was a failure.
    if (!QTest::qWaitFor([&] { return !step; }, TestSupport::bound(20000)))
        return failWith(QStringLiteral("the wizard did not end (stack: %1)").arg(stackNames().join(QLatin1Char(' '))));
    return true;
}

bool FlowFixture::coversAgree()
{
    if (!m_master)
        return failWith(QStringLiteral("no main window"));
    const QString fault = coverFault(*m_master);
    // failWith() returns false, so a fault both stores its text and becomes the result.
    return fault.isEmpty() || failWith(fault);
}

void FlowFixture::watchMessageBoxes()
{
    // A null text means that no message waits for an answer; clear() makes it null again.
    if (!m_master || m_unansweredMessage.isNull())
        return;
    for (NotificationPopup* box : m_master->findChildren<NotificationPopup*>()) {
        // This runs before every tap, so the property marks boxes already connected and keeps them
        // from being connected twice.
        if (box->messageText() != m_unansweredMessage || box->property("flowWatched").toBool())
            continue;
        box->setProperty("flowWatched", true);
        const QString text = m_unansweredMessage;
        // The text is captured by value and compared again on the click, so answering an older box
        // does not clear a newer message.
        QObject::connect(box, &NotificationPopup::btnClicked, m_messageWatch.get(), [this, text] {
            if (m_unansweredMessage == text)
                m_unansweredMessage.clear();
        });
    }
}

bool FlowFixture::textMessageKept()
{
    if (!m_master)
        return failWith(QStringLiteral("no main window"));
    // Holds what the latest check saw, for the failure text after the wait.
    QString seen;
    // The box comes from the same queued signal the fixture heard it by.
    auto shownOnce = [this, &seen] {
        // No message, or one already answered, leaves nothing to keep.
        if (m_unansweredMessage.isNull())
            return true;
        int shown = 0;
        bool reached = false;
        for (NotificationPopup* box : m_master->findChildren<NotificationPopup*>()) {
            if (box->messageText() != m_unansweredMessage || !box->isVisible())
                continue;
            ++shown;
            // Reached, or under what came over its screen after it.
            QWidget* hit = QApplication::widgetAt(box->mapToGlobal(box->rect().center()));
            for (QWidget* w : m_master->screens()) {
                auto* screen = qobject_cast<DaddyPanel*>(w);
                const QVector<QWidget*> covers = screen ? screen->covers() : QVector<QWidget*>();
                // Starts at the box's own place among the covers. With the box at 0 and a keypad
                // at 1, a tap that lands in the keypad is fine, but one that lands in an earlier
                // cover is not. For a screen that does not hold the box the index is -1 and the
                // loop is skipped.
                for (int i = covers.indexOf(box); i >= 0 && i < covers.size(); ++i)
                    reached = reached || (hit && (hit == covers.at(i) || covers.at(i)->isAncestorOf(hit)));
            }
        }
        seen = QStringLiteral("%1 boxes shown, %2").arg(shown).arg(reached ? "reached by a tap" : "none reached by a tap");
        // Exactly one box: two copies of the message fail even if one of them can be tapped.
        return shown == 1 && reached;
    };
    if (QTest::qWaitFor(shownOnce, TestSupport::bound(2000))) {
        // The box is there now, so its answer can be followed from here on, before the next tap.
        watchMessageBoxes();
        return true;
    }
    return failWith(QStringLiteral("the service's text message \"%1\" is not answered and not shown once where a tap "
                                   "reaches it (%2; screens: %3)")
                        .arg(m_unansweredMessage, seen, stackNames().join(QLatin1Char(' '))));
}

bool FlowFixture::targetingLiveWhenFree(int withinMs)
{
    constexpr long kTargetingInfo = 0x41000220;
    QPointer<TargetingScreen> screen(targeting());
    // In each of these cases the screen is not expected to read pictures, so there is nothing to
    // check and the answer is yes.
    if (!screen || !screen->covers().isEmpty() || screen->isStartWaiting() || screen->isMeasurementInFlight()
        || DataManager::instance()->isMeasurementInProgress()
        || !TargetingScreen::isJobOpen(DataManager::instance()->getActiveJobObject()))
        return true;
    const int reads = received(kTargetingInfo);
    // Asks for at least two new reads, 12 after 10, because a single one could belong to a request
    // already on its way when the count was taken.
    if (QTest::qWaitFor([&] { return received(kTargetingInfo) > reads + 1; }, TestSupport::bound(withinMs)))
        return true;
    // A screen that was closed, replaced or covered during the wait had a reason to stop reading.
    if (!screen || top() != screen.data() || !screen->covers().isEmpty())
        return true;
    return failWith(QStringLiteral("the targeting screen is on top with nothing over it, its job open and nothing "
                                   "under way, and reads no picture (loop %1)")
                        .arg(screen->isLoopRunning() ? QStringLiteral("running") : QStringLiteral("stopped")));
}

int FlowFixture::received(long code) const
{
    // The code is sent as hexadecimal, cut to 32 bits so that a negative long does not grow to 16
    // digits.
    const QString answer = m_sim.sendControl(QStringLiteral("received 0x") + QString::number(quint32(code), 16));
    // -1 stands for an answer that is not OK and so differs from a true count of 0.
    return answer.startsWith(QLatin1String("OK ")) ? answer.mid(3).toInt() : -1;
}

QByteArray FlowFixture::last(long code) const
{
    const QString answer = m_sim.sendControl(QStringLiteral("last 0x") + QString::number(quint32(code), 16));
    // "OK 0a1b" gives the two bytes 0a and 1b. A bare "OK" is accepted too and gives an empty
    // array, the same as a refused request, so empty alone does not tell the two apart.
    return answer.startsWith(QLatin1String("OK")) ? QByteArray::fromHex(answer.mid(2).trimmed().toLatin1())
                                                  : QByteArray();
}

QList<QByteArray> FlowFixture::history(long code) const
{
    return m_sim.history(code);
}

bool FlowFixture::restartService(int timeoutMs)
{
    // Listens before the restart, so a synchronisation that finishes quickly is not missed.
    QueuedSpy synchronised(DataManager::instance(), &DataManager::DataManagerInitComplete);
    if (!m_sim.restart())
        return failWith(QStringLiteral("service-sim did not start again"));
    // A signal that already came is enough; waiting then would be for another one.
    if (synchronised.isEmpty() && !synchronised.wait(timeoutMs))
        return failWith(QStringLiteral("the data manager did not synchronise again"));
    return waitForJobList(timeoutMs);
}

bool FlowFixture::control(const QString& line)
{
    const QString answer = m_sim.sendControl(line);
    // Whatever follows the OK is ignored here, while a refusal is stored with the line that caused
    // it.
    if (answer.startsWith(QLatin1String("OK")))
        return true;
    return failWith(line + QStringLiteral(" -> ") + (answer.isEmpty() ? QStringLiteral("no answer") : answer));
}

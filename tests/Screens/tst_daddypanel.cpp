/*
 * Tests the DaddyPanel screen base: transitions, closing and navigation, the Return hold that
 * opens the power-down popup, popup ownership, overlays and the system state slot. Small recorder
 * classes override hooks or offer slots. The tests drive a screen by direct calls, by slots
 * invoked by name or by signals from API_SignalMaster and DataManager, then read the recorders and
 * signal spies. Animation tests step a driver by hand, so positions can be compared with numbers.
 * Popups closed by a live screen are hidden first and deleted later, so the ownership tests check
 * both stages, with flushDeletes between them.
 */
#include "ApplicationCore.h"
#include "CrossThread.h"
#include "DaddyPanel.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "NotificationPopup.h"
#include "SoundRecorder.h"
#include "TestAnimationDriver.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "XPushButton.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

namespace {
// Counts the hooks that the base calls when API_SignalMaster raises a signal or a listed popup
// goes. The counts show whether the base's connections are still alive, for instance after
// CloseScreen.
class CountingScreen : public DaddyPanel
{
    Q_OBJECT
public:
    using DaddyPanel::DaddyPanel;
    int issues = 0;
    int updates = 0;
    PopupPanel* onMeasurementIssue(int issue) override
    {
        // The number is dropped because the tests only ask whether the hook ran. Returning nullptr
        // means that no popup comes out of it.
        Q_UNUSED(issue);
        ++issues;
        return nullptr;
    }
    void onUpdateScreen() override { ++updates; }
    // Rises when a popup on the list has been destroyed by something other than the screen. The
    // call may come through the event loop, so a test has to wait for it.
    int coversGone = 0;

protected:
    void onCoverGone() override { ++coversGone; }
};

// The states its slot was called with. Overridden, not declared a slot
// again: the connection by name reaches it through DaddyPanel's own slot.
class StateScreen : public DaddyPanel
{
    Q_OBJECT
public:
    using DaddyPanel::DaddyPanel;
    // Kept in order of arrival and compared as a whole, so a lost, doubled or reordered state
    // makes a test fail.
    QVector<SYSTEM_STATE_T> states;
    void onUpdateSystemState(SYSTEM_STATE_T state) override
    {
        // The state is recorded before the base reacts to it. The base call stays in because the
        // slot has work of its own, such as closing the calibration overlay on STATE_INIT.
        states.append(state);
        DaddyPanel::onUpdateSystemState(state);
    }
};

// A parent offering only some of the navigation slots.
class StackStandIn : public QWidget
{
    Q_OBJECT
public:
    // Screen ids are stored as plain ints, so the expected list can be written as a QVector<int>.
    QVector<int> added;
    QVector<QWidget*> closed;
public slots:
    // DaddyPanel cannot know this class, which is local to this source, so it can reach these
    // methods only through the meta-object. The names, the parameter types and the slots section
    // are therefore all part of the contract.
    void onAddScreenToStack(SCREEN_ID_T id) { added.append(int(id)); }
    void onCloseScreen(QWidget* w) { closed.append(w); }
};

// A popup with a button signal, touching itself after emitting it, as a
// popup's own click handler does.
class ButtonPopup : public PopupPanel
{
    Q_OBJECT
public:
    using PopupPanel::PopupPanel;
    // Stays empty until click() has come back from its signal. A filled value shows that the
    // popup's own code could still read its members at that point.
    QString afterClick;
    void click()
    {
        // Slots connected directly run inside this emit, including the one that closes the popup.
        // If closing deleted the object at once, the next line would read a destroyed one.
        emit btnClicked();
        afterClick = objectName();
    }
signals:
    void btnClicked();
};

// Delivers the key straight to the widget, which needs neither focus nor a visible window.
// sendEvent returns after the handler has run and takes no ownership, so the event can live on the
// stack. The autoRepeat flag tells the repeats of a held key from a real press or release.
void sendKey(QWidget* w, QEvent::Type type, bool autoRepeat)
{
    QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(w, &event);
}

// deleteLater only posts an event, and a running test function does not return to the event loop
// by itself. A null receiver means the pending deletions of all objects are carried out here, in
// the order they were posted.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class tst_DaddyPanel : public QObject
{
    Q_OBJECT

private:
    // Made once in initTestCase and held by the test object, so the same recorder serves all the
    // test functions.
    std::unique_ptr<SoundRecorder> m_recorder;

private slots:
    void initTestCase()
    {
        // Installed before anything else is built. From here on a warning fails a test unless that
        // test has allowed it by pattern, as the two timed-out transition tests do.
        TestSupport::failOnUnexpectedWarnings();
        m_recorder = std::make_unique<SoundRecorder>();
    }
    // QtTest runs this after each test function and after each data row, so nothing done here may
    // depend on which test came before.
    void cleanup()
    {
        // The factory is static and outlives the screen it was set for. Without this reset, a
        // later test that shows an error popup would still get a ButtonPopup.
        DaddyPanel::setPopupFactory(DaddyPanelPopupFactory());
        flushDeletes();
    }

    void constructorsStartWithPop_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("plain") << 0;
        // The row passes IN_DOWN, yet the test expects IN_LEFT as in the plain case: the
        // constructor argument does not change the starting direction. The fade row shows the same
        // for the effect, which stays POP.
        QTest::newRow("direction (not applied)") << 1;
        QTest::newRow("effect fade (not applied)") << 2;
    }
    void constructorsStartWithPop()
    {
        QFETCH(int, which);
        std::unique_ptr<DaddyPanel> screen;
        // The constructors differ in their parameter types, which a data column cannot carry, so a
        // number picks the one to call.
        if (which == 0)
            screen = std::make_unique<DaddyPanel>(nullptr);
        else if (which == 1)
            screen = std::make_unique<DaddyPanel>(TRANSITION_DIRECTION_IN_DOWN, nullptr);
        else
            screen = std::make_unique<DaddyPanel>(TRANSITION_EFFECT_FADE, nullptr);
        QCOMPARE(screen->GetTransitionInEffect(), TRANSITION_EFFECT_POP);
        QCOMPARE(screen->GetTransitionOutEffect(), TRANSITION_EFFECT_POP);
        QCOMPARE(screen->GetTransitionInDirection(), TRANSITION_DIRECTION_IN_LEFT);
        QCOMPARE(int(screen->GetTransitionOutDirection()), int(TRANSITION_DIRECTION_OUT_RIGHT));
        QVERIFY(screen->GetTransitionInComplete());
        QCOMPARE(screen->size(), QSize(320, 480));
        // Drawn plainly, through no effect, until a fade runs.
        QVERIFY(!screen->graphicsEffect());
        QVERIFY(!screen->opacityEffect());
    }

    // Setting the way in also sets the way out to its opposite: IN_UP gives OUT_DOWN, and IN_RIGHT
    // gives OUT_LEFT. The effect is copied rather than reversed, so a slide in also means a slide
    // out.
    void settersPairDirectionsAndRejectOutOfRange()
    {
        DaddyPanel screen;
        screen.SetTransitionInDirection(TRANSITION_DIRECTION_IN_UP);
        QCOMPARE(screen.GetTransitionInDirection(), TRANSITION_DIRECTION_IN_UP);
        QCOMPARE(int(screen.GetTransitionOutDirection()), int(TRANSITION_DIRECTION_OUT_DOWN));
        // 4 and 3 lie outside the accepted values and leave the direction at IN_UP and the effect
        // at POP. The -1 given to the way out must not disturb the way in either.
        screen.SetTransitionInDirection(4);
        screen.SetTransitionInEffect(3);
        screen.SetTransitionOutDirection(-1);
        QCOMPARE(screen.GetTransitionInDirection(), TRANSITION_DIRECTION_IN_UP);
        QCOMPARE(screen.GetTransitionInEffect(), TRANSITION_EFFECT_POP);
        screen.SetTransitionIn(TRANSITION_EFFECT_SLIDE, TRANSITION_DIRECTION_IN_RIGHT);
        QCOMPARE(screen.GetTransitionOutEffect(), TRANSITION_EFFECT_SLIDE);
        QCOMPARE(int(screen.GetTransitionOutDirection()), int(TRANSITION_DIRECTION_OUT_LEFT));
        // GetGeometry answers for the direction it is given, not for the one set above. The result
        // is the starting place just off the 320 by 480 screen: moving left starts at x = 320,
        // moving down at y = -480.
        QCOMPARE(screen.GetGeometry(TRANSITION_DIRECTION_IN_LEFT), QRect(320, 0, 320, 480));
        QCOMPARE(screen.GetGeometry(TRANSITION_DIRECTION_IN_DOWN), QRect(0, -480, 320, 480));
    }

    void fadeClampsAndStepsTheOpacity_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        // Both ends are held between 0.1 and 1.0, so a fade asked to run from 0.0 to 2.0 runs from
        // 0.1 to 1.0.
        QTest::newRow("fade in, clamped: drawn plainly once at full opacity") << 0.0 << 2.0 << 0.1 << 1.0;
        QTest::newRow("fade out: stays dim, through its effect") << 1.0 << 0.1 << 1.0 << 0.1;
    }
    void fadeClampsAndStepsTheOpacity()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, start);
        QFETCH(double, end);
        // Declared first and so destroyed last, after the screen and the animation that it steps.
        TestSupport::TestAnimationDriver driver;
        DaddyPanel screen;
        QPropertyAnimation animation;
        // The animation belongs to the caller. FadeTransition gives it its end values and duration
        // and also starts it, since nothing else in this test does.
        screen.FadeTransition(from, to, &animation);
        QCOMPARE(animation.startValue().toDouble(), start);
        QCOMPARE(animation.endValue().toDouble(), end);
        QCOMPARE(animation.duration(), 150);
        QVERIFY(!screen.GetTransitionInComplete());
        // Drawn through the effect the fade steps.
        QVERIFY(screen.opacityEffect());
        QCOMPARE(screen.graphicsEffect(), screen.opacityEffect());
        // Advancing by nothing delivers the first frame, which puts the start value on the effect
        // without using up any of the 150 ms.
        driver.advanceBy(0);
        QCOMPARE(screen.opacityEffect()->opacity(), start);
        // 75 of 150 ms is half the fade. Both rows run between 0.1 and 1.0, in opposite
        // directions, so both pass (0.1 + 1.0) / 2 = 0.55 here. The 0.03 allowed below is worth 5
        // ms, as the opacity moves 0.9 in 150 ms.
        driver.advanceBy(75);
        // Half way, give or take the few milliseconds of wall clock Qt stamps
        // on an animation's first frame when the machine is loaded.
        QVERIFY2(qAbs(screen.opacityEffect()->opacity() - 0.55) < 0.03,
            qPrintable(QString::number(screen.opacityEffect()->opacity())));
        driver.advanceBy(75);
        QCOMPARE(animation.state(), QAbstractAnimation::Stopped);
        // A fade ending below full opacity must keep its effect, or the screen would jump back to
        // full strength. One that ends at 1.0 drops it, and opacityEffect() is null again.
        if (end < 1.0) {
            QCOMPARE(screen.opacityEffect()->opacity(), end);
            QCOMPARE(screen.graphicsEffect(), screen.opacityEffect());
        } else {
            QVERIFY(!screen.graphicsEffect());
            QVERIFY(!screen.opacityEffect());
        }
    }

    void slideInMovesFromTheRightAndSignalsOnce()
    {
        TestSupport::TestAnimationDriver driver;
        QWidget window;
        window.resize(320, 480);
        DaddyPanel screen(&window);
        screen.SetTransitionIn(TRANSITION_EFFECT_SLIDE, TRANSITION_DIRECTION_IN_LEFT);
        // The spy must exist before the window is shown, because showing the window also shows its
        // child and so starts the slide.
        QSignalSpy inView(&screen, &DaddyPanel::pageInView);
        window.show();
        driver.advanceBy(0);
        QCOMPARE(screen.geometry(), QRect(320, 0, 320, 480));
        QCOMPARE(inView.count(), 0);
        // The slide covers 320 px in 250 ms, so after 125 ms x should be 320 - 160 = 160. The 4 px
        // allowed below amount to about 3 ms.
        driver.advanceBy(125);
        // Half way, give or take the wall clock on the first frame (above).
        QVERIFY2(qAbs(screen.x() - 160) <= 4, qPrintable(QString::number(screen.x())));
        driver.advanceBy(125);
        QCOMPARE(screen.geometry(), QRect(0, 0, 320, 480));
        // Still 0 at the first frame and 1 here: pageInView marks the end of the slide, not the
        // moment of showing.
        QCOMPARE(inView.count(), 1);
        QVERIFY(screen.GetTransitionInComplete());
    }

    void slideAfterAnEndedAnimationIgnoresTheWallClockBetween()
    {
        {
            // The inner scope removes this driver before the second one is made. 200 ms is longer
            // than the 150 ms fade, so the animation has stopped by itself and is not cut off by
            // the end of the scope.
            TestSupport::TestAnimationDriver driver;
            DaddyPanel faded;
            QPropertyAnimation animation;
            faded.FadeTransition(0.0, 1.0, &animation);
            driver.advanceBy(200);
            QCOMPARE(animation.state(), QAbstractAnimation::Stopped);
        }
        // Wall-clock time between the two, as a slow machine puts between
        // two tests: none of it may reach the next animation's frames.
        QTest::qSleep(10);
        TestSupport::TestAnimationDriver driver;
        QWidget window;
        window.resize(320, 480);
        DaddyPanel screen(&window);
        screen.SetTransitionIn(TRANSITION_EFFECT_SLIDE, TRANSITION_DIRECTION_IN_LEFT);
        window.show();
        driver.advanceBy(0);
        driver.advanceBy(125);
        // Compared exactly, unlike the slide test above. Even one stray millisecond would move x
        // by more than a pixel, and keeping such time out is what this test is for.
        QCOMPARE(screen.x(), 160);
    }

    void popShowsAtOnce()
    {
        // No animation driver is needed: with the default POP effect the signal has already come
        // when show() returns.
        DaddyPanel screen;
        QSignalSpy inView(&screen, &DaddyPanel::pageInView);
        // QtTest also fails a test whose expected message never comes, so this line checks that
        // the panel logs its object name when shown. It must stand before show(), as must the
        // naming.
        QTest::ignoreMessage(QtDebugMsg, "Now Showing panel ShownScreen");
        screen.setObjectName(QStringLiteral("ShownScreen"));
        screen.show();
        QCOMPARE(inView.count(), 1);
    }

    // The go-home corner takes a tap at the top left over whatever the
    // screen holds there: its form's widgets, made with it, and a page
    // added once it is shown, as the settings screen adds its pages.
    void goHomeCornerTakesTheTapOverWhatTheScreenHolds_data()
    {
        QTest::addColumn<bool>("addedWhenShown");
        QTest::newRow("a widget of the screen's form") << false;
        QTest::newRow("a page added once the screen is shown") << true;
    }

    void goHomeCornerTakesTheTapOverWhatTheScreenHolds()
    {
        QFETCH(bool, addedWhenShown);
        DaddyPanel screen;
        QTest::ignoreMessage(QtDebugMsg, "Now Showing panel CornerScreen");
        screen.setObjectName(QStringLiteral("CornerScreen"));
        // Makes a child as large as the screen. A new child is stacked above its older siblings,
        // so it would cover the corner unless the screen raises the corner again. The explicit
        // show() matters when the screen is already visible, because a child added then stays
        // hidden until shown.
        auto cover = [&screen] {
            auto* page = new QWidget(&screen);
            page->setGeometry(screen.rect());
            page->show();
        };
        if (!addedWhenShown)
            cover();
        screen.show();
        if (addedWhenShown)
            cover();
        // childAt gives the topmost visible child at that point, which is the one a tap would
        // reach.
        QCOMPARE(screen.childAt(1, 1), static_cast<QWidget*>(screen.hotCorner()));
    }

    // The first CloseScreen settles how the screen ends. A second close, going home or moving to
    // another screen is then ignored, so the owner is never told to remove the same screen twice.
    void closeScreenTwiceEmitsOnce()
    {
        DaddyPanel screen;
        QSignalSpy closed(&screen, &DaddyPanel::CloseScreenSignal);
        QSignalSpy home(&screen, &DaddyPanel::GotoHomeScreenSignal);
        QSignalSpy replaced(&screen, &DaddyPanel::RemoveAndAddScreenToStack);
        screen.CloseScreen();
        screen.CloseScreen();
        screen.onGoHome();
        screen.CloseAndGotoScreen(JOB_MEASURE_SCREEN_ID);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).value<QWidget*>(), static_cast<QWidget*>(&screen));
        QCOMPARE(home.count(), 0);
        QCOMPARE(replaced.count(), 0);
    }

    void closingScreenGetsNoMoreIssues()
    {
        CountingScreen screen;
        // This round proves that both signals reach the screen while it is open. Without it,
        // unchanged counts after the close could also mean that nothing was ever connected.
        API_SignalMaster::instance()->emitMeasurementIssue(5);
        API_SignalMaster::instance()->emitJobInfoUpdated();
        QCOMPARE(screen.issues, 1);
        QCOMPARE(screen.updates, 1);
        screen.CloseScreen();
        API_SignalMaster::instance()->emitMeasurementIssue(6);
        API_SignalMaster::instance()->emitJobInfoUpdated();
        QCOMPARE(screen.issues, 1);
        QCOMPARE(screen.updates, 1);
    }

    // The parent has slots for adding and closing but not for the other navigation signals. Qt
    // warns when a slot is looked up by name and not found, and such a warning would fail this
    // test, so the screen has to check first which slots its parent offers.
    void navigationReachesOnlyTheParentsSlots()
    {
        StackStandIn stack;
        auto* screen = new DaddyPanel(&stack);
        screen->GotoScreen(TARGETING_SCREEN_ID);
        screen->onStatusBarBtn_clicked();
        QCOMPARE(stack.added, (QVector<int>{TARGETING_SCREEN_ID, CONFIG_MAIN_SCREEN_ID}));
        screen->CloseScreen();
        QCOMPARE(stack.closed, (QVector<QWidget*>{screen}));
    }

    void outTransitionWaitIsBounded()
    {
        // The animation clock never moves: the wait must end on its own.
        TestSupport::TestAnimationDriver driver;
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("^Transition did not finish in time")));
        DaddyPanel screen;
        // With an effect other than POP, CloseScreen waits for the way out to finish. Time on the
        // driver stands still, so only the screen's own limit can end the wait, and the signal
        // must still be sent before the call returns.
        screen.SetTransitionOutEffect(TRANSITION_EFFECT_FADE);
        QSignalSpy closed(&screen, &DaddyPanel::CloseScreenSignal);
        screen.CloseScreen();
        QCOMPARE(closed.count(), 1);
    }

    void screenDestroyedWhileClosingDoesNotSignal()
    {
        TestSupport::TestAnimationDriver driver;
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("^Transition did not finish in time")));
        auto* screen = new DaddyPanel;
        screen->SetTransitionOutEffect(TRANSITION_EFFECT_SLIDE);
        QPointer<DaddyPanel> guard(screen);
        int signalled = 0;
        connect(screen, &DaddyPanel::CloseScreenSignal, this, [&signalled] { ++signalled; });
        // Fires from the event loop that CloseScreen runs while it waits, so the screen is deleted
        // in the middle of its own method. After the wait the method has to notice this before it
        // touches a member or emits.
        QTimer::singleShot(0, this, [screen] { delete screen; });
        screen->CloseScreen();
        QVERIFY(!guard);
        QCOMPARE(signalled, 0);
    }

    void returnHeldStartsPowerDown()
    {
        DaddyPanel screen;
        // Return counts only on an active screen; inactiveScreenIgnoresReturn shows the same key
        // press without this call.
        screen.SetActiveStatus(true);
        sendKey(&screen, QEvent::KeyPress, false);
        QVERIFY(screen.powerDownTimer()->isActive());
        QCOMPARE(screen.powerDownTimer()->interval(), 2000);
        QVERIFY(screen.powerDownTimer()->isSingleShot());
        // The real timer: held for 2000 ms, the popup opens.
        QTRY_VERIFY_WITH_TIMEOUT(screen.powerDownPopup() != nullptr, 5000);
        QCOMPARE(screen.powerDownPopup()->parentWidget(), static_cast<QWidget*>(&screen));
        // This screen is never shown, and a child of a hidden widget cannot be visible, so
        // visibility is only demanded when the parent has it.
        QVERIFY(screen.powerDownPopup()->isVisible() || !screen.isVisible());
        sendKey(&screen, QEvent::KeyRelease, false);
        screen.SetActiveStatus(false);
    }

    // Letting go before the 2000 ms are over stops the timer, so no popup is ever made.
    void returnReleasedEarlierOpensNothing()
    {
        DaddyPanel screen;
        screen.SetActiveStatus(true);
        sendKey(&screen, QEvent::KeyPress, false);
        sendKey(&screen, QEvent::KeyRelease, false);
        QVERIFY(!screen.powerDownTimer()->isActive());
        QVERIFY(!screen.powerDownPopup());
        screen.SetActiveStatus(false);
    }

    void inactiveScreenIgnoresReturn()
    {
        DaddyPanel screen;
        sendKey(&screen, QEvent::KeyPress, false);
        QVERIFY(!screen.powerDownTimer()->isActive());
    }

    void autoRepeatDoesNotRestartTheHold()
    {
        DaddyPanel screen;
        screen.SetActiveStatus(true);
        sendKey(&screen, QEvent::KeyPress, false);
        // Lets more than 10 ms of the hold pass first. Remaining time is then below 1990 ms, and a
        // restarted timer would stand out by jumping back to about 2000.
        QTRY_VERIFY(screen.powerDownTimer()->remainingTime() < 1990);
        const int before = screen.powerDownTimer()->remainingTime();
        // While a key is held, Qt can report release and press pairs marked as repeats. Acting on
        // the release would cancel the hold, and acting on the press would start it afresh.
        sendKey(&screen, QEvent::KeyRelease, true);
        sendKey(&screen, QEvent::KeyPress, true);
        QVERIFY(screen.powerDownTimer()->isActive());
        QVERIFY(screen.powerDownTimer()->remainingTime() <= before);
        sendKey(&screen, QEvent::KeyRelease, false);
        QVERIFY(!screen.powerDownTimer()->isActive());
        screen.SetActiveStatus(false);
    }

    void holdingAgainReplacesThePowerDownPopup()
    {
        DaddyPanel screen;
        screen.SetActiveStatus(true);
        // Raises the timer's own signal by name, which opens the popup without waiting two
        // seconds.
        QVERIFY(QMetaObject::invokeMethod(screen.powerDownTimer(), "timeout"));
        QPointer<PopupPanel> first = screen.powerDownPopup();
        QVERIFY(first);
        QVERIFY(QMetaObject::invokeMethod(screen.powerDownTimer(), "timeout"));
        // The first popup is only hidden at this point and still occupies its memory, so a
        // different address really does mean a new object.
        QVERIFY(screen.powerDownPopup() && screen.powerDownPopup() != first.data());
        QVERIFY(first && first->isHidden());
        flushDeletes();
        QVERIFY(!first);
        screen.SetActiveStatus(false);
    }

    void powerDownHotCornerClosesAndGoesHome()
    {
        DaddyPanel screen;
        screen.resize(320, 480);
        // Shown for real, because the popup has to be visible to take the mouse click on its
        // corner.
        screen.show();
        QVERIFY(QMetaObject::invokeMethod(screen.powerDownTimer(), "timeout"));
        QPointer<PopupPanel> popup = screen.powerDownPopup();
        QVERIFY(popup && popup->isVisible());
        QSignalSpy home(API_SignalMaster::instance(), &API_SignalMaster::GoHome);
        QTest::mouseClick(popup->hotCorner(), Qt::LeftButton);
        QCOMPARE(home.count(), 1);
        // The screen forgets the popup at once, while the object itself lasts until the pending
        // deletions run. The click comes from the popup's own corner, so it must survive its
        // handler.
        QVERIFY(!screen.powerDownPopup());
        flushDeletes();
        QVERIFY(!popup);
    }

    void closeAllPopupsNewestFirst()
    {
        QWidget window;
        auto* screen = new DaddyPanel(&window);
        QStringList destroyedOrder;
        QVector<QPointer<PopupPanel>> added;
        for (int i = 1; i <= 3; ++i) {
            // The popups are children of the window, not of the screen. Only the screen's own list
            // can therefore explain the order in which they go.
            auto* popup = new PopupPanel(&window);
            popup->setObjectName(QStringLiteral("popup%1").arg(i));
            connect(popup, &QObject::destroyed, this, [&destroyedOrder, i] { destroyedOrder << QString::number(i); });
            screen->onAddPopup(popup);
            added.append(popup);
        }
        // A null popup is ignored: the list keeps its three entries.
        screen->onAddPopup(nullptr);
        QCOMPARE(screen->popups().size(), 3);
        screen->onCloseAllPopups();
        QVERIFY(screen->popups().isEmpty());
        for (const auto& p : added)
            QVERIFY(p && p->isHidden());
        flushDeletes();
        // Deletions are carried out in the order they were asked for, so 3, 2, 1 shows that the
        // list was closed from its newest end.
        QCOMPARE(destroyedOrder, (QStringList{"3", "2", "1"}));
    }

    // Deleted by someone else while listed (its parent going, as the screen
    // manager's children go at its end): off the list, and the screen hears
    // once the popup is gone, never reading it while it is half destroyed.
    void popupDeletedWhileListedLeavesTheListAndIsTold()
    {
        QWidget window;
        auto* screen = new CountingScreen(&window);
        auto* kept = new PopupPanel(&window);
        auto* holder = new QWidget(&window);
        // Held by a parent of its own, so it can be destroyed without the screen taking part. When
        // QObject's destructor runs, the NotificationPopup and PopupPanel parts are already gone,
        // so only the pointer value may still be used.
        auto* doomed = new NotificationPopup(holder);
        screen->onAddPopup(kept);
        screen->onAddPopup(doomed);
        delete holder;
        // The list must be right as soon as the delete returns, whereas the hook is waited for
        // below.
        QCOMPARE(screen->popups(), (QVector<PopupPanel*>{kept}));
        QTRY_COMPARE(screen->coversGone, 1);
        QCOMPARE(screen->popups(), (QVector<PopupPanel*>{kept}));
    }

    void popupClosedFromItsOwnButtonIsDeletedLater()
    {
        DaddyPanelPopupFactory f;
        // Replaces the popup the screen would make with one whose click can be followed. The kind
        // and the texts are ignored, but the parent is passed on, and the test checks that it is
        // the window.
        f.notificationPopup = [](QWidget* parent, DaddyPanelPopupFactory::NotificationKind, const QString&,
                                 const QString&, const QString&) -> PopupPanel* {
            auto* p = new ButtonPopup(parent);
            p->setObjectName(QStringLiteral("ButtonPopup"));
            return p;
        };
        DaddyPanel::setPopupFactory(f);
        QWidget window;
        auto* screen = new DaddyPanel(&window);
        PopupPanel* shown = nullptr;
        // Called by name with a return value. Both sides live in this thread, so the slot runs
        // directly and the pointer is filled in when the call returns.
        QVERIFY(QMetaObject::invokeMethod(screen, "onShowErrorPopup", Q_RETURN_ARG(PopupPanel*, shown),
                                          Q_ARG(QString, QStringLiteral("OK")), Q_ARG(QString, QStringLiteral("Error")),
                                          Q_ARG(QString, QStringLiteral("Text"))));
        auto* popup = qobject_cast<ButtonPopup*>(shown);
        QVERIFY(popup);
        QCOMPARE(popup->parentWidget(), &window);
        QCOMPARE(screen->popups(), (QVector<PopupPanel*>{popup}));
        QPointer<ButtonPopup> guard(popup);
        // The screen takes the popup off its list and hides it inside this call. The popup must
        // still be whole when its click handler goes on.
        popup->click();
        QCOMPARE(popup->afterClick, QStringLiteral("ButtonPopup"));
        QVERIFY(screen->popups().isEmpty());
        QVERIFY(popup->isHidden());
        flushDeletes();
        QVERIFY(!guard);
        // A popup no longer listed is still closed without harm.
        screen->onClosePopup(static_cast<PopupPanel*>(nullptr));
    }

    // There is one message box at a time, held apart from popups(). Showing another replaces it,
    // and the old one goes with the pending deletions, so only the guard may be asked about it
    // afterwards.
    void messageBoxIsReplacedAndNotListed()
    {
        QWidget window;
        auto* screen = new DaddyPanel(&window);
        PopupPanel* first = nullptr;
        QVERIFY(QMetaObject::invokeMethod(screen, "onShowMessageBoxPopup", Q_RETURN_ARG(PopupPanel*, first),
                                          Q_ARG(QString, QStringLiteral("H")), Q_ARG(QString, QStringLiteral("M"))));
        QPointer<PopupPanel> firstGuard(first);
        QCOMPARE(screen->messageBox(), first);
        PopupPanel* second = nullptr;
        QVERIFY(QMetaObject::invokeMethod(screen, "onShowMessageBoxPopup", Q_RETURN_ARG(PopupPanel*, second),
                                          Q_ARG(QString, QStringLiteral("H2")), Q_ARG(QString, QStringLiteral("M2"))));
        QCOMPARE(screen->messageBox(), second);
        QVERIFY(screen->popups().isEmpty());
        flushDeletes();
        QVERIFY(!firstGuard);
    }

    void overlays()
    {
        QWidget window;
        auto* screen = new DaddyPanel(&window);
        screen->onShowLockScreen();
        QWidget* lock = screen->lockScreen();
        // The window itself is never shown, so isVisible() would be false. isVisibleTo asks
        // whether the overlay would appear if the window did.
        QVERIFY(lock && lock->isVisibleTo(&window));
        screen->onShowLockScreen();
        screen->onShowSyncScreen();
        // Lock and sync share one overlay: asking for either while it is up keeps the same widget,
        // and closing sync takes away what the lock request had made.
        QCOMPARE(screen->lockScreen(), lock);
        screen->onCloseSyncScreen();
        QVERIFY(!screen->lockScreen());

        screen->onShowCalScreen();
        QVERIFY(screen->calScreen());
        // The return to STATE_INIT ends the calibration overlay without a separate close call.
        screen->onUpdateSystemState(STATE_INIT);
        QVERIFY(!screen->calScreen());
    }

    // The data manager raises its state in its own thread; every screen's
    // constructor joins it by name to the state slot, which takes each
    // state queued, in the order raised.
    void stateRaisedInTheDataManagersThreadReachesTheScreen()
    {
        // A queued call stores copies of its arguments, which Qt can do only for types known to
        // its meta-type system, so this has to come before the first emit across threads.
        registerQueuedMetaTypes();
        StateScreen screen(nullptr);
        DataManager* data = DataManager::instance();
        const QVector<SYSTEM_STATE_T> raised{STATE_MEASURING, STATE_CALCULATING, STATE_INIT};
        TestSupport::callInThreadOf(data, [data, raised] {
            for (SYSTEM_STATE_T state : raised)
                emit data->updateSystemState(state);
        });
        // The states wait in this thread's event queue until the waiting macro runs the loop.
        // Comparing the full list also checks that they were not merged or swapped.
        QTRY_COMPARE(screen.states, raised);
    }

    // Races of the program's own at the state slot's call, each on purpose:
    // run one row at a time by ctest in the thread-sanitizer build
    // (tests/CMakeLists.txt), which passes the row only when the sanitizer
    // reports the race. The rule tests/tsan.supp keeps for that slot must
    // hide neither. The other thread's write and this read are unordered:
    // the flag between them is relaxed.
    void raceAtTheStateSlotIsReported_data()
    {
        QTest::addColumn<bool>("emitted");
        QTest::newRow("an argument another thread wrote, read as the slot is called") << false;
        QTest::newRow("a state another thread wrote, raised by the data manager") << true;
    }
    void raceAtTheStateSlotIsReported()
    {
        // In an ordinary run both rows are skipped, since the race is meant to be seen only by the
        // sanitizer.
        if (qEnvironmentVariableIsEmpty("VELMARIN_TSAN_REPRODUCER"))
            QSKIP("races on purpose: run by ctest under the thread sanitizer, which reads its report");
        QFETCH(bool, emitted);
        registerQueuedMetaTypes();
        StateScreen screen(nullptr);
        DataManager* data = DataManager::instance();
        // Deliberately a plain variable shared by two threads. Making it atomic would remove the
        // race that the rows exist to show.
        SYSTEM_STATE_T state = STATE_INIT;
        std::atomic<bool> written{false};
        std::thread writer([&state, &written] {
            // Written before the flag is raised, but a relaxed store gives the reader no ordering
            // with this write. A release and acquire pair here would make the access ordered and
            // leave nothing to report.
            state = STATE_MEASURING;
            written.store(true, std::memory_order_relaxed);
        });
        // Joined only after the read: the join would order them itself.
        auto joined = qScopeGuard([&writer] { writer.join(); });
        if (emitted) {
            // Copied into the signal's argument by the data manager's thread.
            QVERIFY(postToThreadOf(data, [data, &state, &written] {
                // Waits for the flag so that the value read is the new one in practice, although
                // the language does not order the two accesses.
                while (!written.load(std::memory_order_relaxed))
                    std::this_thread::yield();
                emit data->updateSystemState(state);
            }));
        } else {
            while (!written.load(std::memory_order_relaxed))
                std::this_thread::yield();
            // Read by moc's unpacking, as the connection by name calls the slot.
            QVERIFY(QMetaObject::invokeMethod(&screen, "onUpdateSystemState", Qt::DirectConnection,
                                              Q_ARG(SYSTEM_STATE_T, state)));
        }
        // Both rows must end with exactly one call carrying STATE_MEASURING, whether it was queued
        // or made directly.
        QTRY_COMPARE(screen.states, QVector<SYSTEM_STATE_T>{STATE_MEASURING});
    }

    void destructionClosesEverythingInOrder()
    {
        QWidget window;
        auto* screen = new DaddyPanel(&window);
        QStringList order;
        // The name is captured as text beforehand, since destroyed arrives when the object can no
        // longer be asked what it was.
        auto track = [&order, this](QObject* o, const QString& name) {
            connect(o, &QObject::destroyed, this, [&order, name] { order << name; });
        };
        for (int i = 1; i <= 2; ++i) {
            auto* popup = new PopupPanel(&window);
            track(popup, QStringLiteral("popup%1").arg(i));
            screen->onAddPopup(popup);
        }
        screen->onShowLockScreen();
        track(screen->lockScreen(), QStringLiteral("lock"));
        screen->onShowCalScreen();
        track(screen->calScreen(), QStringLiteral("cal"));
        QVERIFY(QMetaObject::invokeMethod(screen, "onShowMessageBoxPopup", Q_ARG(QString, QString()), Q_ARG(QString, QString())));
        track(screen->messageBox(), QStringLiteral("message"));
        QVERIFY(QMetaObject::invokeMethod(screen->powerDownTimer(), "timeout"));
        track(screen->powerDownPopup(), QStringLiteral("powerdown"));
        // The destructor logs the object name, so both the expectation and the name must be in
        // place before the delete.
        QTest::ignoreMessage(QtDebugMsg, "Removing panel Doomed");
        screen->setObjectName(QStringLiteral("Doomed"));
        delete screen;
        // Compared without flushing pending deletions, so the destructor must have deleted
        // everything itself before returning. The list goes first, newest popup first, followed by
        // the lock and calibration overlays, the message box and the power-down popup.
        QCOMPARE(order, (QStringList{"popup2", "popup1", "lock", "cal", "message", "powerdown"}));
    }
};

// Provides the program's main. The moc output is included after it because classes with Q_OBJECT
// are declared in this source and not in a header.
VELMARIN_TEST_MAIN(tst_DaddyPanel)
#include "tst_daddypanel.moc"

// The calibration-needed, sensor, calibration and reference-check popups
// against a real service-sim: the due-time texts, the live sensors, the
// countdown and the bounded wait for the idle state before the trigger, and
// the outcome each popup shows.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "CalibrationNeededPopup.h"
#include "CalibrationPopup.h"
#include "CalibrationReferenceCheckPopup.h"
#include "CalibrationSensorPopup.h"
#include "Commands.h"
#include "DataManager.h"
#include "FakeClock.h"
#include "GUIAPI.h"
#include "IdleStateWait.h"
#include "PictureFit.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SoundRecorder.h"
#include "TestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Command codes in the spelling that the simulator's "received" request takes. Its counts run on
// through the whole class, so the tests compare them with a count taken beforehand and not with
// fixed numbers.
const char kCalibrate[] = "0x60000021";
const char kMeasure[] = "0x41000000";
const char kState[] = "0x10000000";

// A null parent or a missing label gives a marker text with the label's name, so a comparison
// fails with a readable message instead of a crash.
QString textOf(QWidget* parent, const char* name)
{
    auto* label = parent ? parent->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// Uses isHidden() because the window is not shown in these tests: isVisible() would be false for
// every child, while isHidden() tells whether the popup hid the widget itself. A missing widget
// counts as not shown. The parent must not be null.
bool shown(QWidget* parent, const char* name)
{
    auto* w = parent->findChild<QWidget*>(QLatin1String(name));
    return w && !w->isHidden();
}

// Lets a timer's tick happen now, without waiting for its interval. The signal is invoked by name
// because QTimer::timeout is private to QTimer and cannot be emitted from outside. In the timer's
// own thread the call is direct, so the connected slots have run when fire() returns. The timer
// itself is neither stopped nor restarted.
void fire(QTimer* timer)
{
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

// The countdown's three further ticks: the third one reaches the trigger step.
void runCountdown(CalibrationPopup* popup)
{
    fire(popup->countdownTimer());
    fire(popup->countdownTimer());
    fire(popup->countdownTimer());
}

} // namespace

// One simulator and one back end serve all tests; initTestCase() starts them once. init() puts the
// simulator and the wait's timing back to known values before each test, and cleanup() undoes what
// a test may have changed. A test usually changes the simulator, waits until the program has
// noticed, and only then looks at the popup.
class tst_CalibrationPopups : public QObject
{
    Q_OBJECT

private:
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    QWidget m_window;
    // The state last announced by DataManager's signal. It is written only by the handler
    // connected in initTestCase(), which runs in this object's thread.
    SYSTEM_STATE_T m_uiState = STATE_POWER_UP;

    // Returns the number in the second field of an "OK" answer, so "OK 7" gives 7. Any other
    // answer gives -1, which no real count can be.
    int simCount(const QString& line) const
    {
        const QString answer = m_sim.sendControl(line);
        return answer.startsWith(QLatin1String("OK ")) ? answer.section(QLatin1Char(' '), 1, 1).toInt() : -1;
    }
    int received(const char* code) const { return simCount(QStringLiteral("received %1").arg(QLatin1String(code))); }

    void setServiceState(const char* name, SYSTEM_STATE_T state)
    {
        // The simulator changes at once, but the program learns of it only with a later reading.
        // Both the announced and the stored state are awaited, so that what follows does not run
        // against the old one.
        m_sim.control(QStringLiteral("state state %1").arg(QLatin1String(name)));
        QTRY_COMPARE_WITH_TIMEOUT(m_uiState, state, 5000);
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getSystemState(), state);
    }

    // Lets the idle polling run a few more rounds.
    void letPollingRun(int rounds)
    {
        // Measures progress in state requests that reach the simulator, not in time, so a slow
        // machine only takes longer. Some tests call this when no popup is waiting any more, so it
        // relies on state requests that go on without one.
        const int before = received(kState);
        QTRY_VERIFY_WITH_TIMEOUT(received(kState) >= before + rounds, 10000);
    }

    void shoot(QWidget* popup, const QString& name)
    {
        // Pictures are taken only when the variable names a directory; otherwise this does nothing
        // and the test is not affected.
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        // Delivers pending events first, so that the picture does not miss a change still in the
        // queue.
        QCoreApplication::processEvents();
        QVERIFY(popup->grab().save(dir + QLatin1Char('/') + name));
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::makeTemporaryDeviceRoot();
        // Signals that cross threads through a queued connection can carry only registered types,
        // so this comes before the back end starts.
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        // Each phase gets a few hundred milliseconds: long enough for the QTRY loops to see its
        // title, short enough not to hold up the run.
        QVERIFY(m_sim.start(QStringLiteral("calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                                           "set calibration.duration_ms 400\n"
                                           "set calibration.calculating_ms 300\n"
                                           "set refcheck.duration_ms 400\n")));
        // The port is known only once the simulator runs, and the back end needs address and port
        // when it starts, hence this order.
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        Commands::instance()->setWatchdogInterval(100);
        startBackEnd();
        // Connected before Init() so that the first announced state is not missed. Passing this as
        // context makes the lambda run in the test's thread even when the signal comes from
        // another one.
        connect(DataManager::instance(), &DataManager::updateSystemState, this,
                [this](SYSTEM_STATE_T state) { m_uiState = state; });
        Commands::instance()->Init();
        // Init() does not wait for the data, so the tests may begin only when DataManager reports
        // that it has it.
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
        m_window.resize(320, 480);
    }

    void init()
    {
        // The timing is static and outlives a popup, so a limit shortened by one test would
        // otherwise apply to the next.
        IdleStateWait::setTiming(IdleStateWait::kPollMs, IdleStateWait::kLimitMs);
        m_sim.control(QStringLiteral("set calibration.fail_error 0"));
        m_sim.control(QStringLiteral("set refcheck.pass 1"));
        setServiceState("INIT", STATE_INIT);
    }

    // Runs after a failed test as well, where the test function returned early and skipped its own
    // last lines.
    void cleanup()
    {
        // A test's reader holds a reference to a vector local to that test, so it must be gone
        // before another popup asks for a reading.
        CalibrationSensorPopup::setSensorReader({});
        m_sim.control(QStringLiteral("switches 1 1 1"));
        m_sim.control(QStringLiteral("state state INIT"));
        m_sim.control(QStringLiteral("clear-errors"));
        // Objects given to deleteLater() are deleted here and not in the middle of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void neededPopupTellsHowSoonTheCalibrationIsDue_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("text");
        const QString required = QStringLiteral("New measurements cannot be made until the instrument is calibrated. "
                                                "Press Calibrate to start the calibration sequence.");
        // Zero and below are one case: the calibration is due, and no remaining time is given.
        QTest::newRow("due now: required") << 0 << true << required;
        QTest::newRow("overdue: required") << -5 << true << required;
        // From here on the expected number is the remaining time itself below a minute, and the
        // whole units plus one above it: 3599 s is 59 whole minutes and gives 60, 3600 s is one
        // whole hour and gives 2, 86399 s is 23 whole hours and gives 24. The rows sit on both
        // sides of each change of unit.
        QTest::newRow("59 s") << 59 << false << QStringLiteral("Calibration needed within 59 seconds");
        QTest::newRow("60 s counts on to 2 minutes") << 60 << false << QStringLiteral("Calibration needed within 2 minutes");
        QTest::newRow("3599 s") << 3599 << false << QStringLiteral("Calibration needed within 60 minutes");
        QTest::newRow("3600 s") << 3600 << false << QStringLiteral("Calibration needed within 2 hours");
        QTest::newRow("86399 s") << 86399 << false << QStringLiteral("Calibration needed within 24 hours");
        QTest::newRow("86400 s") << 86400 << false << QStringLiteral("Calibration needed within 2 days");
    }
    void neededPopupTellsHowSoonTheCalibrationIsDue()
    {
        QFETCH(int, seconds);
        QFETCH(bool, required);
        QFETCH(QString, text);
        m_sim.control(QStringLiteral("calibration external %1 2024-02-28T17:45:12 0 24.5").arg(seconds));
        // The popup's text is compared right after its construction, so the new due time must have
        // arrived before the popup is made.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getCalState().nextExternalWhiteCal, seconds, 5000);
        CalibrationNeededPopup popup(&m_window);
        QCOMPARE(popup.objectName(), QStringLiteral("CalibrationNeededPopup"));
        QCOMPARE(textOf(&popup, "labelText"), text);
        // The header and the icon exclude each other: the header belongs to the required case, the
        // icon to the one with time left.
        QCOMPARE(shown(&popup, "labelHeaderText"), required);
        QCOMPARE(shown(&popup, "labelIcon"), !required);
        if (required)
            QCOMPARE(textOf(&popup, "labelHeaderText"), QStringLiteral("Calibration Required"));
        // One picture for each of the two layouts is enough, so of the eight rows only 0 s and
        // 3600 s take one.
        if (seconds == 0 || seconds == 3600)
            shoot(&popup, required ? QStringLiteral("calibration-needed-required.png")
                                   : QStringLiteral("calibration-needed-within.png"));

        QSignalSpy confirmed(&popup, &CalibrationNeededPopup::confirmCalibration);
        QSignalSpy closed(&popup, &PopupPanel::closePopup);
        QSignalSpy sounds(&popup, &VelmarinPanel::playASound);
        // Both buttons are pressed on the same popup, so the counts below are totals: one
        // confirmation, one close request and a click sound for each press.
        QTest::mouseClick(popup.findChild<QPushButton*>(QStringLiteral("BtnConfirm")), Qt::LeftButton);
        QTest::mouseClick(popup.findChild<QPushButton*>(QStringLiteral("BtnCancel")), Qt::LeftButton);
        QCOMPARE(confirmed.count(), 1);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(sounds.count(), 2);
        QCOMPARE(sounds.at(0).at(0).value<SOUNDS>(), eSoundButtonClick);
        // Puts back the due time that initTestCase() set.
        m_sim.control(QStringLiteral("calibration external 100000 2024-02-28T17:45:12 0 24.5"));
    }

    // Its cancel button is narrower than the cancel picture: the rounded
    // ends stay as drawn.
    void sensorPopupCancelKeepsItsEnds()
    {
        CalibrationSensorPopup popup(&m_window);
        auto* cancel = popup.findChild<QPushButton*>(QStringLiteral("BtnCancel"));
        QVERIFY(cancel);
        const QImage picture(QStringLiteral(":/Assets/cancel_button.png"));
        // With equal sizes nothing would be scaled and the comparison below would prove nothing.
        QVERIFY(picture.size() != cancel->size());
        const QString differs = PictureFit::cornersDiffer(PictureFit::drawnAlone(cancel), picture, 10);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    void sensorPopupShowsTheSwitchesLive()
    {
        // Only the second switch is off, and it is the top left label that must show it. This pins
        // down the order of the numbers as well as the pictures.
        m_sim.control(QStringLiteral("switches 1 0 1"));
        CalibrationSensorPopup popup(&m_window);
        QCOMPARE(popup.objectName(), QStringLiteral("CalibrationSensorPopup"));
        // Loaded through QPixmap like the label's own picture, because two QImages are equal only
        // if their pixel formats match too.
        const QImage on = QPixmap(QStringLiteral(":/Assets/sensor_on.png")).toImage();
        const QImage off = QPixmap(QStringLiteral(":/Assets/sensor_off.png")).toImage();
        auto image = [&popup](const char* name) {
            return popup.findChild<QLabel*>(QLatin1String(name))->pixmap(Qt::ReturnByValue).toImage();
        };
        // The reading arrives later, so the first comparison has to wait. Once the top left label
        // has changed, the reading has been applied and the other two can be compared directly.
        QTRY_COMPARE(image("labelSensorTopLeft"), off);
        QCOMPARE(image("labelSensorBottomLeft"), on);
        QCOMPARE(image("labelSensorRight"), on);
        shoot(&popup, QStringLiteral("calibration-sensor-popup.png"));
        // Pressed later: the next readings follow, and OK does not come by itself.
        QSignalSpy closed(&popup, &PopupPanel::closePopup);
        QSignalSpy cancelled(&popup, &CalibrationSensorPopup::cancelPopup);
        m_sim.control(QStringLiteral("switches 1 1 1"));
        QTRY_COMPARE(image("labelSensorTopLeft"), on);
        QCOMPARE(closed.count(), 0);
        QSignalSpy sounds(&popup, &VelmarinPanel::playASound);
        QTest::mouseClick(popup.findChild<QPushButton*>(QStringLiteral("BtnOkay")), Qt::LeftButton);
        QTest::mouseClick(popup.findChild<QPushButton*>(QStringLiteral("BtnCancel")), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(cancelled.count(), 1);
        // Unlike the calibration-needed popup, this one plays no sound for its buttons.
        QCOMPARE(sounds.count(), 0);
        // Stops new readings and waits for the last one, so that the popup is not destroyed while
        // an answer is still on its way.
        popup.pressureSensorTimer()->stop();
        QTRY_VERIFY(!popup.isReadPending());
    }

    void sensorPopupSkipsATickWhileAReadIsPending()
    {
        QVector<CalibrationSensorPopup::SensorDone> reads;
        // This reader keeps the callbacks and answers nothing, so a reading stays pending until
        // the test calls its callback. It must be set before the popup exists, because the
        // constructor already asks for a reading.
        CalibrationSensorPopup::setSensorReader(
            [&reads](QObject*, CalibrationSensorPopup::SensorDone done) { reads.append(done); });
        CalibrationSensorPopup popup(&m_window);
        // From here on only fire() makes a tick, so the number of readings is exact.
        popup.pressureSensorTimer()->stop();
        QCOMPARE(reads.size(), 1); // the constructor's reading
        fire(popup.pressureSensorTimer());
        fire(popup.pressureSensorTimer());
        QCOMPARE(reads.size(), 1);
        PRESSURE_SWITCH_T none;
        // takeFirst() empties the list before the callback runs, so a size of 1 after the next
        // tick means a new reading, not the old one.
        reads.takeFirst()(STATUS_OK, none);
        fire(popup.pressureSensorTimer());
        QCOMPARE(reads.size(), 1);
        // A failed reading also ends the pending one, and keeps the images.
        const QImage before = popup.findChild<QLabel*>(QStringLiteral("labelSensorRight"))->pixmap(Qt::ReturnByValue).toImage();
        reads.takeFirst()(STATUS_TCP_TIMEOUT, PRESSURE_SWITCH_T{1, 1, 1});
        QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("labelSensorRight"))->pixmap(Qt::ReturnByValue).toImage(), before);
        fire(popup.pressureSensorTimer());
        // This last callback is not called: the popup is declared after the list and is therefore
        // destroyed first.
        QCOMPARE(reads.size(), 1);
    }

    // Walks one calibration through all its steps: the countdown, the wait for idle, the trigger,
    // then each title as the simulator moves on. The command count is compared before the trigger,
    // after it and at the very end, so a command sent too early or a second time shows up.
    void calibrationWaitsForTheCountdownAndForIdleThenTriggersOnce()
    {
        setServiceState("STATE_BUSY", STATE_BUSY);
        const int before = received(kCalibrate);
        auto* popup = new CalibrationPopup(&m_window, STATE_POPUP_INIT);
        std::unique_ptr<CalibrationPopup> owner(popup);
        QCOMPARE(textOf(popup, "labelText"), QStringLiteral("Calibration Starting"));
        QCOMPARE(textOf(popup, "labelTimerSubtext"), QStringLiteral("3"));
        QCOMPARE(textOf(popup, "labelWarningSubText"), QStringLiteral("Do not touch or bump instrument"));
        QCOMPARE(popup->countdownTimer()->interval(), 1000);
        shoot(popup, QStringLiteral("calibration-popup-countdown.png"));
        // A state change during the countdown changes nothing.
        setServiceState("CALIBRATING", STATE_CALIBRATING);
        QCOMPARE(textOf(popup, "labelText"), QStringLiteral("Calibration Starting"));
        fire(popup->countdownTimer());
        QCOMPARE(textOf(popup, "labelTimerSubtext"), QStringLiteral("2"));
        fire(popup->countdownTimer());
        QCOMPARE(textOf(popup, "labelTimerSubtext"), QStringLiteral("1"));
        // Two ticks are not enough: the wait for idle begins only with the third.
        QVERIFY(!popup->idleWait()->isWaiting());
        fire(popup->countdownTimer());
        // 3000 ms on: the countdown is over, the service still busy.
        QVERIFY(!popup->countdownTimer()->isActive());
        QVERIFY(popup->idleWait()->isWaiting());
        // The third tick leaves the last number in place, so the label reads 3, 2, 1 and never 0.
        QCOMPARE(textOf(popup, "labelTimerSubtext"), QStringLiteral("1"));
        setServiceState("STATE_BUSY", STATE_BUSY);
        // Several rounds give a popup that wrongly takes busy for idle the chance to send its
        // command, so the unchanged count means something.
        letPollingRun(3);
        QVERIFY(!popup->isTriggered());
        QCOMPARE(received(kCalibrate), before);

        setServiceState("INIT", STATE_INIT);
        QTRY_VERIFY(popup->isTriggered());
        // isTriggered() tells only that the popup has acted; the count proves that the command
        // reached the service.
        QTRY_COMPARE(received(kCalibrate), before + 1);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(popup, "labelText"), QStringLiteral("Calibrating"), 5000);
        QVERIFY(shown(popup, "labelWarningSubText"));
        QVERIFY(!shown(popup, "labelTimerSubtext"));
        shoot(popup, QStringLiteral("calibration-popup-calibrating.png"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(popup, "labelText"), QStringLiteral("Calculating"), 5000);
        shoot(popup, QStringLiteral("calibration-popup-calculating.png"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(popup, "labelText"), QStringLiteral("Complete"), 5000);
        QCOMPARE(textOf(popup, "labelSubText"), QStringLiteral("OK to move instrument"));
        QVERIFY(shown(popup, "labelCheckMark"));
        // The popup closes by itself after 2000 ms. The interval is checked and the tick fired by
        // hand, so the test does not sit through it.
        QCOMPARE(popup->closeTimer()->interval(), 2000);
        QVERIFY(popup->closeTimer()->isActive());
        shoot(popup, QStringLiteral("calibration-popup-complete.png"));
        QSignalSpy closed(popup, &PopupPanel::closePopup);
        fire(popup->closeTimer());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(received(kCalibrate), before + 1);
    }

    void calibrationReportsSuccessOnlyOnItsCompletion_data()
    {
        QTest::addColumn<int>("failError");
        QTest::addColumn<QString>("finalTitle");
        QTest::newRow("succeeds: Complete after the completion") << 0 << QStringLiteral("Complete");
        // The service goes back to idle after a failure just as after a success, so the state
        // alone must not lead to "Complete".
        QTest::newRow("fails with an unlisted error: back to idle is no success")
            << 4321 << QStringLiteral("Calibration Failed");
    }
    void calibrationReportsSuccessOnlyOnItsCompletion()
    {
        QFETCH(int, failError);
        QFETCH(QString, finalTitle);
        m_sim.control(QStringLiteral("set calibration.fail_error %1").arg(failError));
        // Joined before the popup, so it sees the popup as it was before the completion.
        QString titleAtCompletion;
        // Declared before the lambda that captures it by reference. It is null until the popup
        // exists, and the lambda allows for that.
        QPointer<CalibrationPopup> popup;
        const auto joined = connect(API_SignalMaster::instance(), &API_SignalMaster::CalibrationComplete, this,
                                    [&] { titleAtCompletion = popup ? textOf(popup, "labelText") : QString(); });
        popup = new CalibrationPopup(&m_window, STATE_POPUP_INIT);
        std::unique_ptr<CalibrationPopup> owner(popup.data());
        runCountdown(popup);
        QTRY_VERIFY(popup->isTriggered());
        // The state is already INIT when the test begins, so waiting for INIT alone would succeed
        // at once. Seeing CALCULATING first proves that the calibration has run.
        QTRY_COMPARE_WITH_TIMEOUT(m_uiState, STATE_CALCULATING, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_uiState, STATE_INIT, 5000);
        if (failError == 0) {
            QTRY_COMPARE(textOf(popup, "labelText"), finalTitle);
            // The title still read "Calculating" when the completion arrived, so the popup had not
            // already reported success because of the idle state.
            QCOMPARE(titleAtCompletion, QStringLiteral("Calculating"));
        } else {
            // Idle without a completion: the bounded wait for it runs out.
            QTRY_VERIFY(popup->verdictTimer()->isActive());
            QCOMPARE(textOf(popup, "labelText"), QStringLiteral("Calculating"));
            // Stands for the end of the wait for a completion; until then the popup keeps
            // "Calculating" and gives no verdict.
            fire(popup->verdictTimer());
            QCOMPARE(textOf(popup, "labelText"), finalTitle);
            QVERIFY(!shown(popup, "labelCheckMark"));
            // textOf() does not give an empty text for this label, so an empty value means that no
            // completion was signalled.
            QVERIFY(titleAtCompletion.isEmpty());
            shoot(popup, QStringLiteral("calibration-popup-failed.png"));
        }
        QVERIFY(popup->closeTimer()->isActive());
        // The lambda refers to locals of this function while its context object lives on, so the
        // connection is cut here.
        disconnect(joined);
    }

    void waitForIdleIsBoundedAndSendsNothingWhenItRunsOut()
    {
        TestSupport::FakeClock clock;
        // Set before the popup is made: a poll every 50 ms and a limit of 20000 ms, measured on
        // the fake clock so that no real time has to pass.
        IdleStateWait::setTiming(50, 20000);
        setServiceState("STATE_BUSY", STATE_BUSY);
        const int before = received(kCalibrate);
        CalibrationPopup popup(&m_window, STATE_POPUP_INIT);
        runCountdown(&popup);
        QVERIFY(popup.idleWait()->isWaiting());
        // One millisecond short of the limit the popup must still wait, even after another poll.
        // The next step makes it exactly 20000 ms, which ends the wait.
        clock.advance(19999);
        letPollingRun(1);
        QVERIFY(popup.idleWait()->isWaiting());
        clock.advance(1);
        QTRY_VERIFY(!popup.idleWait()->isWaiting());
        QCOMPARE(textOf(&popup, "labelText"), QStringLiteral("Instrument Busy"));
        QCOMPARE(textOf(&popup, "labelSubText"), QStringLiteral("The instrument is busy. Please try again"));
        QVERIFY(popup.closeTimer()->isActive());
        shoot(&popup, QStringLiteral("calibration-popup-busy.png"));
        // The service becomes idle only after the popup has given up. The rounds that follow show
        // that this late idle state no longer triggers anything.
        setServiceState("INIT", STATE_INIT);
        letPollingRun(3);
        QVERIFY(!popup.isTriggered());
        QCOMPARE(received(kCalibrate), before);
    }

    void closingDuringTheWaitSendsNothingLater_data()
    {
        QTest::addColumn<bool>("referenceCheck");
        QTest::newRow("calibration") << false;
        QTest::newRow("reference check") << true;
    }
    void closingDuringTheWaitSendsNothingLater()
    {
        QFETCH(bool, referenceCheck);
        setServiceState("STATE_BUSY", STATE_BUSY);
        // Both counts are kept for both rows, so that neither popup can send the other's command
        // unnoticed.
        const int calibrations = received(kCalibrate);
        const int measurements = received(kMeasure);
        // The reference check popup is handled through the base class pointer, since it shares the
        // countdown and the wait.
        QPointer<CalibrationPopup> popup = referenceCheck ? new CalibrationReferenceCheckPopup(&m_window)
                                                          : new CalibrationPopup(&m_window, STATE_POPUP_INIT);
        runCountdown(popup);
        QVERIFY(popup->idleWait()->isWaiting());
        popup->deleteLater();
        // The deletion happens in the event loop that QTRY_VERIFY runs, and the QPointer then
        // turns null. Only after that does the service become idle, so a poll left behind by the
        // popup would be caught.
        QTRY_VERIFY(!popup);
        setServiceState("INIT", STATE_INIT);
        letPollingRun(4);
        QCOMPARE(received(kCalibrate), calibrations);
        QCOMPARE(received(kMeasure), measurements);
    }

    void referenceCheckCompletesOnItsResultNotOnIdle()
    {
        QString titleAtResult;
        QPointer<CalibrationReferenceCheckPopup> popup;
        // Joined before the popup is made, so that the lambda runs ahead of the popup's own
        // handler and sees the title from before the result.
        const auto joined = connect(API_SignalMaster::instance(), &API_SignalMaster::ReferenceCheckComplete, this,
                                    [&] { titleAtResult = popup ? textOf(popup, "labelText") : QString(); });
        const int before = received(kMeasure);
        popup = new CalibrationReferenceCheckPopup(&m_window);
        std::unique_ptr<CalibrationReferenceCheckPopup> owner(popup.data());
        QCOMPARE(popup->objectName(), QStringLiteral("CalibrationReferenceCheckPopup"));
        QCOMPARE(textOf(popup, "labelText"), QStringLiteral("Measurement Starting"));
        QCOMPARE(textOf(popup, "labelTimerSubtext"), QStringLiteral("3"));
        shoot(popup, QStringLiteral("calibration-refcheck-countdown.png"));
        runCountdown(popup);
        QTRY_VERIFY(popup->isTriggered());
        QTRY_COMPARE(received(kMeasure), before + 1);
        QCOMPARE(m_sim.sendControl(QStringLiteral("last %1").arg(QLatin1String(kMeasure))),
                 QStringLiteral("OK 00000000"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(popup, "labelText"), QStringLiteral("Measuring"), 5000);
        shoot(popup, QStringLiteral("calibration-refcheck-measuring.png"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(popup, "labelText"), QStringLiteral("Complete"), 5000);
        // "Measuring" at the moment of the result shows that "Complete" came from the result and
        // not from an earlier change of state.
        QCOMPARE(titleAtResult, QStringLiteral("Measuring"));
        QVERIFY(popup->closeTimer()->isActive());
        disconnect(joined);
    }

    void failingReferenceCheckClosesThePopupAtOnce()
    {
        m_sim.control(QStringLiteral("set refcheck.pass 0"));
        CalibrationReferenceCheckPopup popup(&m_window);
        QSignalSpy closed(&popup, &PopupPanel::closePopup);
        // The poller's thread raises the issue: recorded in this thread, where
        // the test reads it (a QSignalSpy would append in the poller's).
        QVector<int> issues;
        const auto issueRaised = connect(
            API_SignalMaster::instance(), &API_SignalMaster::MeasurementIssue, this,
            [&issues](int issue) { issues.append(issue); }, Qt::QueuedConnection);
        runCountdown(&popup);
        // The close timer is not fired here: after a failed check the popup has to ask for closing
        // by itself.
        QTRY_VERIFY_WITH_TIMEOUT(closed.count() >= 1, 8000);
        // The issue arrives through the event queue and may come later than the close request, so
        // it is awaited as well.
        QTRY_VERIFY(issues.contains(-2));
        disconnect(issueRaised);
        QVERIFY(textOf(&popup, "labelText") != QStringLiteral("Complete"));
    }
};

VELMARIN_TEST_MAIN(tst_CalibrationPopups)
#include "tst_calibrationpopups.moc"

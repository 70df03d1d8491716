// The targeting screen's measurement triggers against service-sim: the
// measure key and the invisible button, the pressure-sensor rules with and
// without the override, the refusal windows, the busy service, a refused
// trigger, and the automatic measurement's lift, contact and countdown. The
// screen's timers are stepped: a test moves their time, and each loop tick
// then reads the sensors the test has just set in service-sim; the poller's
// real-time targeting reads are held off.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "DaddyPanel.h"
#include "DataManager.h"
#include "DeletePopup.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "MeasureAPI.h"
#include "MeasurementEnd.h"
#include "MeasuringPopup.h"
#include "NotificationPopup.h"
#include "OverridePopup.h"
#include "PollStatus.h"
#include "QueuedSpy.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SoundRecorder.h"
#include "StepTimer.h"
#include "SystemAPI.h"
#include "TargetingScreen.h"
#include "TcpClient.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// Command code of the measurement trigger. received() asks service-sim for its count, and
// refusedTriggerRestartsTheLoop() aims a fault at it.
constexpr int kMeasure = 0x41000000;
// Command code counted to see the targeting loop being started again: partial contact raises its
// count by one, a press without contact leaves it alone.
constexpr int kStart = 0x41000200;
} // namespace

// Each row runs as init(), the test, cleanup(), all against one service, one back end and one
// screen stack built in initTestCase(). A typical test opens the screen, sets the switches, steps
// one tick so that the screen reads them, notes the command counts, triggers, and compares the
// counts afterwards. Only stepped time moves the screen's timers; the service answers in real
// time, so waits on it use QTRY or qWait.
class tst_TargetingTriggers : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last: members go in reverse order, which keeps the service
    // alive until the screens and the recorder are gone.
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    std::unique_ptr<ScreenMaster> m_master;

    // Count of commands with this code that service-sim has seen. The code is sent in hexadecimal,
    // so kMeasure asks "received 0x41000000", and an answer of "OK 3" gives 3. An answer without
    // "OK " gives -1, which no real count can equal. Tests compare against a count taken earlier,
    // not against fixed totals.
    int received(int code) const
    {
        const QString answer = m_sim.sendControl(QStringLiteral("received 0x%1").arg(code, 0, 16));
        return answer.startsWith(QLatin1String("OK ")) ? answer.mid(3).toInt() : -1;
    }

    // The state as DataManager mirrors it, which can trail the one service-sim holds; cleanup()
    // therefore polls it.
    static SYSTEM_STATE_T mirroredState() { return DataManager::instance()->getSystemStatus().getSystemState(); }

    // First popup on the screen that is a T, or null when there is none. The match is by
    // qobject_cast, so a subclass of T counts too.
    template <typename T> static T* popupOf(TargetingScreen* screen)
    {
        for (PopupPanel* p : screen->popups()) {
            if (T* t = qobject_cast<T*>(p))
                return t;
        }
        return nullptr;
    }

    // Finds a button by object name at any depth below w; null when no child has that name.
    static QPushButton* button(QWidget* w, const char* name)
    {
        return w->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Sets the three sensors in service-sim only. The screen still holds its previous reading
    // until a tick is stepped, so a StepTimer::advance() normally follows.
    void switches(int s1, int s2, int s3)
    {
        m_sim.control(QStringLiteral("switches %1 %2 %3").arg(s1).arg(s2).arg(s3));
    }

    // Opens the screen with its loop running, past the first refusal window.
    TargetingScreen* open()
    {
        // qobject_cast also turns a null or a screen of another type into null, so callers can
        // test the one result.
        auto* screen = qobject_cast<TargetingScreen*>(m_master->onAddScreenToStack(TARGETING_SCREEN_ID));
        if (!screen)
            return nullptr;
        // Waits in real time, since starting the loop needs the service's answer and not just
        // stepped time.
        if (!QTest::qWaitFor([screen] { return screen->isLoopRunning(); }, TestSupport::bound(10000)))
            return nullptr;
        // Without this step a test's first press would fall into the refusal window and be
        // dropped, whatever the sensors say.
        StepTimer::advance(TargetingScreen::kPopupDebounceMs);
        return screen;
    }

    // The two manual triggers. Test tables carry them as int, so the rows write int(Key) and
    // press() gets Way(way) back.
    enum Way { Key, Button };

    // The key goes to the screen itself, the click to its button; both end in the same decision on
    // the last reading.
    static void press(TargetingScreen* screen, Way way)
    {
        if (way == Key)
            QTest::keyClick(screen, Qt::Key_Return);
        else
            QTest::mouseClick(button(screen, "BtnMeasure"), Qt::LeftButton);
    }

    // The one measurement asked for, seen to its end before the test steps
    // time again (the trigger paused the loop at once, before the service
    // heard of it).
    void waitForMeasurementEnd(MeasurementEnd& end, int measurementsBefore)
    {
        // The service's count comes first and in real time: it proves that the trigger arrived,
        // and an exact match fails if a second one did. The macros return only from this helper,
        // so code after a call still runs when one fails.
        QTRY_COMPARE_WITH_TIMEOUT(received(kMeasure), measurementsBefore + 1, 10000);
        // Callers construct end before they trigger, so that it is already watching when the
        // measurement begins; on a time-out, pending() says what was still awaited.
        QVERIFY2(end.wait(), qPrintable(end.pending()));
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        TestSupport::makeTemporaryDeviceRoot();
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        // Switched on before any screen exists, so that the screens' timers run on stepped time
        // from the start.
        StepTimer::setStepped(true);
        m_recorder = std::make_unique<SoundRecorder>();
        // The service is given short phases, 200 ms measuring and 100 ms calculating, because
        // measurements run in real time here. The job Fender is the one init() looks up and makes
        // active.
        QVERIFY(m_sim.start(QStringLiteral("calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                                           "set measurement.measuring_ms 200\n"
                                           "set measurement.calculating_ms 100\n"
                                           "job-add f1 Fender size=200\n")));
        setIpAddress(QStringLiteral("127.0.0.1"));
        // The port is known only once service-sim has started, and has to be set before the back
        // end connects.
        setIpPort(m_sim.port());
        startBackEnd();
        // The poller's own targeting reads reach the screen's sensor handling
        // in real time, between the stepped ticks and behind the switches
        // just set: here the ticks are the only readings.
        PollStatus::Intervals intervals = DataManager::instance()->poller().intervals();
        // One day, 86,400,000 ms, which still fits an int. It is far longer than a test run, so no
        // such read comes due.
        intervals.targetingMs = 24 * 60 * 60 * 1000;
        DataManager::instance()->poller().setIntervals(intervals);
        // The spy is set up before Init() so that a quick completion cannot slip past it.
        QueuedSpy synced(DataManager::instance(), &DataManager::DataManagerInitComplete);
        Commands::instance()->setWatchdogInterval(50);
        Commands::instance()->Init();
        QVERIFY(synced.wait(TestSupport::bound(10000)));
        // Built only after the first synchronisation, so the screens start from mirrored data.
        m_master = std::make_unique<ScreenMaster>();
    }

    void cleanupTestCase()
    {
        // The screens go while time is still stepped; only then are the timers switched back to
        // real time.
        m_master.reset();
        StepTimer::setStepped(false);
        QVERIFY(m_recorder->silence());
    }

    // Puts back what an earlier row may have changed: faults, service state, sensors and settings.
    // The starting point is full contact with automatic measurement and override off, so a test
    // sets only what it is about.
    void init()
    {
        m_sim.control(QStringLiteral("clear-faults"));
        m_sim.control(QStringLiteral("state state INIT"));
        m_sim.control(QStringLiteral("sensors-clear"));
        switches(1, 1, 1);
        UserParams* params = UserParams::instance();
        params->setLabModeJob(QString());
        params->setAutoMeasure(false);
        params->setAutoMeasureTimeout(1.0f);
        params->setOverridePressureSensors(false);
        DataManager* dm = DataManager::instance();
        // The connection and the job list arrive asynchronously, hence the polling. The job index
        // is looked up again for every row instead of being kept.
        QTRY_VERIFY(Commands::instance()->client()->isConnected());
        QTRY_VERIFY(dm->findJobByName(QStringLiteral("Fender")) != DataManager::kNoIndex);
        dm->setActiveJob(dm->findJobByName(QStringLiteral("Fender")));
        QVERIFY(dm->getActiveJobObject().isJobValid());
        // One screen on the stack means just the home screen, so open() adds the targeting screen
        // to a known base.
        QTRY_COMPARE(m_master->screens().size(), 1);
    }

    void cleanup()
    {
        // Also runs after a failed test, which may have left a measurement going. Leaving the
        // screen waits for its end, so that no late result reaches the next row.
        QTRY_VERIFY_WITH_TIMEOUT(!DataManager::isMeasurementInProgress(mirroredState()), 10000);
        m_master->onGotoHomeScreen();
        QTRY_COMPARE(m_master->screens().size(), 1);
        // One turn of the event loop, in which qWait() also carries out pending deferred
        // deletions, so the old screen does not live on into the next row.
        QTest::qWait(0);
        m_sim.control(QStringLiteral("state state INIT"));
    }

    // The outcome follows the number of pressed sensors: three measure, one or two lead to a
    // question or a notice depending on the override, none does nothing. The last row has the
    // override on to show that it does not help without contact.
    void pressDecidesBySensors_data()
    {
        QTest::addColumn<int>("s1");
        QTest::addColumn<int>("s2");
        QTest::addColumn<int>("s3");
        QTest::addColumn<bool>("override");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("all three, measure key") << 1 << 1 << 1 << false << int(Key) << "measure";
        QTest::newRow("all three, button over the reticle") << 1 << 1 << 1 << false << int(Button) << "measure";
        QTest::newRow("two pressed, override on") << 1 << 0 << 1 << true << int(Key) << "override";
        QTest::newRow("one pressed, override off") << 0 << 1 << 0 << false << int(Key) << "notice";
        QTest::newRow("none pressed") << 0 << 0 << 0 << true << int(Key) << "nothing";
    }

    void pressDecidesBySensors()
    {
        QFETCH(int, s1);
        QFETCH(int, s2);
        QFETCH(int, s3);
        QFETCH(bool, override);
        QFETCH(int, way);
        QFETCH(QString, outcome);
        UserParams::instance()->setOverridePressureSensors(override);
        // A QPointer, so that a screen deleted during the test reads as null and not as a dangling
        // pointer.
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        switches(s1, s2, s3);
        // The press decides by the last reading, so one tick has to pick up the new switches
        // first.
        StepTimer::advance(TargetingScreen::kTickMs);
        // Both counts are taken after the screen has opened and ticked, so the start command sent
        // by opening is not mistaken for one caused by the press.
        const int measurements = received(kMeasure);
        const int starts = received(kStart);
        MeasurementEnd end(screen);
        press(screen, Way(way));

        if (outcome == QLatin1String("measure")) {
            // Paused at once; the service measures, the popup follows it.
            QVERIFY(!screen->isLoopRunning());
            QTRY_VERIFY_WITH_TIMEOUT(popupOf<MeasuringPopup>(screen), 10000);
            // It closes itself at the end, and is deleted from the event loop.
            QPointer<MeasuringPopup> measuring(popupOf<MeasuringPopup>(screen));
            waitForMeasurementEnd(end, measurements);
            QTRY_VERIFY(!measuring);
            // Exactly one measurement for the press.
            QCOMPARE(received(kMeasure), measurements + 1);
            return;
        }
        // From here on the row expects no measurement: the loop must still run and the count must
        // not have moved.
        QCOMPARE(received(kMeasure), measurements);
        QVERIFY(screen->isLoopRunning());
        if (outcome == QLatin1String("nothing")) {
            QVERIFY(screen->popups().isEmpty());
            QCOMPARE(received(kStart), starts);
            // Still refused for the full window.
            QVERIFY(!screen->isDebounced());
            return;
        }
        // Partial contact restarts the loop before the question.
        QCOMPARE(received(kStart), starts + 1);
        // Exactly one popup, so the override question and the notice cannot both appear for one
        // press.
        QCOMPARE(screen->popups().size(), 1);
        if (outcome == QLatin1String("override")) {
            QVERIFY(popupOf<OverridePopup>(screen));
        } else {
            auto* notice = popupOf<NotificationPopup>(screen);
            QVERIFY(notice);
            QCOMPARE(notice->headerText(), QStringLiteral("Information"));
            QCOMPARE(notice->messageText(), QStringLiteral("Not all pressure sensors are active. Please ensure all "
                                                           "pressure sensors are active before measuring"));
            // The notice is closed within the test and its removal awaited, because closing goes
            // through the event loop.
            QTest::mouseClick(button(notice, "Btn"), Qt::LeftButton);
            QTRY_VERIFY(screen->popups().isEmpty());
        }
    }

    // "Measure" in the override question is only honoured while at least one sensor is pressed;
    // the second row lets go behind the question, the third declines.
    void overridePopupButtons_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("stillPressed");
        QTest::addColumn<bool>("measures");
        QTest::newRow("Measure with one sensor still pressed") << "BtnMeasure" << 1 << true;
        QTest::newRow("Measure with none pressed any more") << "BtnMeasure" << 0 << false;
        QTest::newRow("Cancel") << "BtnCancel" << 1 << false;
    }

    void overridePopupButtons()
    {
        QFETCH(QString, choice);
        QFETCH(int, stillPressed);
        QFETCH(bool, measures);
        UserParams::instance()->setOverridePressureSensors(true);
        QPointer<TargetingScreen> screen(open());
        // Two of three sensors with the override on: the partial contact that opens the question.
        switches(1, 1, 0);
        StepTimer::advance(TargetingScreen::kTickMs);
        press(screen, Key);
        auto* popup = popupOf<OverridePopup>(screen);
        QVERIFY(popup);
        // No tick is stepped between this change and the click, so the last ticked reading still
        // shows two sensors pressed. For the row with 0 to end without a measurement, the answer
        // has to rest on a newer reading than that one.
        switches(stillPressed, 0, 0);
        const int measurements = received(kMeasure);
        MeasurementEnd end(screen);
        // The text behind qPrintable() lives until the end of this full expression, which is long
        // enough because button() copies the name at once.
        QTest::mouseClick(button(popup, qPrintable(choice)), Qt::LeftButton);
        if (measures) {
            QVERIFY(!screen->isLoopRunning());
            waitForMeasurementEnd(end, measurements);
        } else {
            QTRY_VERIFY(screen->popups().isEmpty());
            QVERIFY(screen->isLoopRunning());
            // Real time for a wrongly sent trigger to reach the service; without it the unchanged
            // count would prove little.
            QTest::qWait(100);
            QCOMPARE(received(kMeasure), measurements);
        }
    }

    // Counts from the accepted press at 0. A press at kTickMs and one at kTriggerDebounceMs - 1
    // are refused, the one at exactly kTriggerDebounceMs measures. The refused presses therefore
    // do not start the window anew.
    void secondPressWithinTwoSecondsIsRefused()
    {
        QPointer<TargetingScreen> screen(open());
        // An accepted press that measures nothing still opens the window.
        switches(0, 0, 0);
        StepTimer::advance(TargetingScreen::kTickMs);
        press(screen, Key);
        switches(1, 1, 1);
        // Full contact is read inside the window, so the refusals below can come only from the
        // window and not from the sensors.
        StepTimer::advance(TargetingScreen::kTickMs);
        const int measurements = received(kMeasure);
        press(screen, Key);
        // Takes off the tick already stepped and one more millisecond, which lands on the last
        // refused instant.
        StepTimer::advance(TargetingScreen::kTriggerDebounceMs - TargetingScreen::kTickMs - 1);
        press(screen, Button);
        QVERIFY(screen->isLoopRunning());
        QCOMPARE(received(kMeasure), measurements);
        // The last millisecond closes the window; the same key with the same reading now measures.
        StepTimer::advance(1);
        MeasurementEnd end(screen);
        press(screen, Key);
        QVERIFY(!screen->isLoopRunning());
        waitForMeasurementEnd(end, measurements);
    }

    // Closing a popup opens a window of its own: a press kPopupDebounceMs - 1 after it is refused,
    // one millisecond later it measures.
    void pressSoonAfterAPopupClosedIsRefused()
    {
        QPointer<TargetingScreen> screen(open());
        switches(1, 0, 0);
        StepTimer::advance(TargetingScreen::kTickMs);
        press(screen, Key);
        auto* notice = popupOf<NotificationPopup>(screen);
        QVERIFY(notice);
        switches(1, 1, 1);
        // The loop keeps reading behind the notice, so the screen knows of full contact before the
        // notice is closed.
        StepTimer::advance(TargetingScreen::kTickMs);
        QTest::mouseClick(button(notice, "Btn"), Qt::LeftButton);
        QTRY_VERIFY(screen->popups().isEmpty());
        const int measurements = received(kMeasure);
        // Stepped only after the popup has really gone, since the window counts from its closing.
        StepTimer::advance(TargetingScreen::kPopupDebounceMs - 1);
        press(screen, Key);
        QVERIFY(screen->isLoopRunning());
        QCOMPARE(received(kMeasure), measurements);
        StepTimer::advance(1);
        MeasurementEnd end(screen);
        press(screen, Key);
        QVERIFY(!screen->isLoopRunning());
        waitForMeasurementEnd(end, measurements);
    }

    void pressWhileTheServiceIsBusyIsDropped_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("busy") << QStringLiteral("STATE_BUSY");
        QTest::newRow("calculating") << QStringLiteral("CALCULATING");
    }

    void pressWhileTheServiceIsBusyIsDropped()
    {
        QFETCH(QString, state);
        QPointer<TargetingScreen> screen(open());
        // Full contact is read before the state changes, which leaves the service's state as the
        // one reason to drop the press.
        StepTimer::advance(TargetingScreen::kTickMs);
        m_sim.control(QStringLiteral("state state ") + state);
        const int measurements = received(kMeasure);
        press(screen, Key);
        // Dropped without a word and without opening the refusal window.
        QVERIFY(screen->isDebounced());
        QVERIFY(screen->isLoopRunning());
        QVERIFY(screen->popups().isEmpty());
        QTest::qWait(100);
        QCOMPARE(received(kMeasure), measurements);
        // Lifts the forced state, because cleanup() waits until the mirrored state no longer
        // counts as a measurement in progress.
        m_sim.control(QStringLiteral("state state TARGETING"));
    }

    void pressBehindAPopupOrWithTheLoopStoppedDoesNothing_data()
    {
        QTest::addColumn<bool>("loopStopped");
        QTest::newRow("behind the stop question") << false;
        QTest::newRow("loop stopped behind the question, No: started again, the stale reading dropped") << true;
    }

    void pressBehindAPopupOrWithTheLoopStoppedDoesNothing()
    {
        QFETCH(bool, loopStopped);
        QPointer<TargetingScreen> screen(open());
        StepTimer::advance(TargetingScreen::kTickMs);
        // Back asks before it leaves; this DeletePopup is the popup that covers the screen in both
        // rows.
        QTest::mouseClick(button(screen, "BtnBack"), Qt::LeftButton);
        auto* question = popupOf<DeletePopup>(screen);
        QVERIFY(question);
        if (loopStopped) {
            // Stopped behind the question: no idle popup over a popup; its
            // No uncovers the screen, whose loop runs again from a reading
            // of its own, not the one from before the stop.
            TargetingAPI_StopPolling();
            QVERIFY(!screen->isLoopRunning());
            // "BtnCancel" is the No of the question: the operator stays on the screen.
            QTest::mouseClick(button(question, "BtnCancel"), Qt::LeftButton);
            QTRY_VERIFY(screen->popups().isEmpty());
            QVERIFY(screen->isLoopRunning());
            // Back to 0 although the tick before had read full contact. No tick is stepped after
            // the restart, so the press below finds no contact and must not measure.
            QCOMPARE(screen->lastPressureSwitch().Switch3, 0u);
            const int measurements = received(kMeasure);
            press(screen, Key);
            QTest::qWait(100);
            QCOMPARE(received(kMeasure), measurements);
            QVERIFY(!popupOf<MeasuringPopup>(screen));
            return;
        }
        // The last reading was full contact; the window has long passed.
        StepTimer::advance(TargetingScreen::kTriggerDebounceMs);
        // Together with the next check this rules out the other reasons for a refusal: the window
        // is over and the reading is full contact, so only the popup on top can hold the press
        // back.
        QVERIFY(screen->isDebounced());
        QCOMPARE(screen->lastPressureSwitch().Switch3, 1u);
        const int measurements = received(kMeasure);
        press(screen, Key);
        QTest::qWait(100);
        QCOMPARE(received(kMeasure), measurements);
        QVERIFY(!popupOf<MeasuringPopup>(screen));
    }

    // Both rows must end with the loop running again: at once after a code that opens no popup,
    // and only after the notice is closed when there is one.
    void refusedTriggerRestartsTheLoop_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("notice");
        QTest::newRow("code that opens no popup") << 0x7777 << false;
        QTest::newRow("busy, with the generic notice") << 19 << true;
    }

    void refusedTriggerRestartsTheLoop()
    {
        QFETCH(int, status);
        QFETCH(bool, notice);
        QPointer<TargetingScreen> screen(open());
        StepTimer::advance(TargetingScreen::kTickMs);
        // The status goes out in decimal and the command code in hexadecimal. The second row sends
        // "fault status value=19 code=0x41000000 next=1", so the trigger is refused while other
        // commands pass.
        m_sim.control(QStringLiteral("fault status value=%1 code=0x%2 next=1").arg(status).arg(kMeasure, 0, 16));
        const int starts = received(kStart);
        press(screen, Key);
        // Paused by the press itself, before the refusal has come back.
        QVERIFY(!screen->isLoopRunning());
        if (notice) {
            QTRY_VERIFY_WITH_TIMEOUT(popupOf<NotificationPopup>(screen), 10000);
            auto* error = popupOf<NotificationPopup>(screen);
            QCOMPARE(error->objectName(), QStringLiteral("ErrorPopup"));
            // The loop stays paused for as long as the notice is open; closing it is what starts
            // it again.
            QVERIFY(!screen->isLoopRunning());
            QTest::mouseClick(button(error, "Btn"), Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(screen->isLoopRunning(), 10000);
        // A running loop on the screen is not enough: the service must have received a new start
        // command as well.
        QTRY_VERIFY(received(kStart) > starts);
        QVERIFY(screen->popups().isEmpty());
    }

    void countdownTimeIsTheSettingTruncated_data()
    {
        QTest::addColumn<float>("seconds");
        QTest::addColumn<int>("ms");
        QTest::newRow("default 1 s") << 1.0f << 1000;
        QTest::newRow("2.5 s") << 2.5f << 2500;
        QTest::newRow("zero") << 0.0f << 0;
        QTest::newRow("negative counts as zero") << -3.0f << 0;
    }

    // Seconds to milliseconds with a floor of zero: 2.5 gives 2500, and -3 gives 0 instead of a
    // negative timer interval.
    void countdownTimeIsTheSettingTruncated()
    {
        QFETCH(float, seconds);
        QFETCH(int, ms);
        QCOMPARE(TargetingScreen::autoMeasureCountdownMs(seconds), ms);
    }

    // Every script begins with the same lift. "short lift" and "reset" end without a measurement,
    // while "plain" and "release" run on to the shared ending with exactly one.
    void automaticMeasurement_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("lifted 700 ms, then contact measures after the time-out") << QStringLiteral("plain");
        QTest::newRow("a released sensor restarts the countdown") << QStringLiteral("release");
        QTest::newRow("a 600 ms lift arms nothing") << QStringLiteral("short lift");
        QTest::newRow("a reset cancels the armed countdown") << QStringLiteral("reset");
    }

    void automaticMeasurement()
    {
        QFETCH(QString, script);
        // Has to match the 2.5 s set below; the checks on the remaining time count from it.
        const int countdown = 2500;
        UserParams::instance()->setAutoMeasure(true);
        UserParams::instance()->setAutoMeasureTimeout(2.5f);
        QPointer<TargetingScreen> screen(open());
        auto* icon = screen->findChild<QLabel*>(QStringLiteral("labelAutoMeasure"));
        StepTimer::advance(TargetingScreen::kTickMs);
        QCOMPARE(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_NOT_READY);
        // Kept on the sample: nothing arms.
        StepTimer::advance(3 * TargetingScreen::kTickMs);
        QVERIFY(!screen->isAutoMeasureDelayArmed());

        // Lifted: the tick that reads it arms the 700 ms.
        switches(0, 0, 0);
        StepTimer::advance(TargetingScreen::kTickMs);
        QVERIFY(screen->isAutoMeasureDelayArmed());
        if (script == QLatin1String("short lift")) {
            // Two more ticks and then the one that reads contact put the sensors down three ticks
            // after the arming, before kAutoMeasureLiftMs has run out. The delay is cancelled and
            // the state never leaves not ready.
            StepTimer::advance(2 * TargetingScreen::kTickMs);
            switches(1, 1, 1);
            StepTimer::advance(TargetingScreen::kTickMs);
            QVERIFY(!screen->isAutoMeasureDelayArmed());
            const int measurements = received(kMeasure);
            // 5000 ms, twice the countdown, so a countdown wrongly started would have run out by
            // now.
            StepTimer::advance(countdown * 2);
            QCOMPARE(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_NOT_READY);
            QVERIFY(screen->isLoopRunning());
            QVERIFY(icon->isHidden());
            QCOMPARE(received(kMeasure), measurements);
            return;
        }
        const int lift = screen->autoMeasureTimer().remainingTime();
        // A range and not one value: the tick can fall anywhere inside the step, so up to just
        // under one tick of the lift delay may already have passed.
        QVERIFY2(lift > TargetingScreen::kAutoMeasureLiftMs - TargetingScreen::kTickMs
                     && lift <= TargetingScreen::kAutoMeasureLiftMs,
                 qPrintable(QString::number(lift)));
        // Steps to one millisecond before the end and then over it, to pin the change of state to
        // the exact end of the delay.
        StepTimer::advance(lift - 1);
        QCOMPARE(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_NOT_READY);
        StepTimer::advance(1);
        // Reached with all sensors released: in this state the screen waits for the sample to be
        // set down.
        QCOMPARE(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_PRESSED_AND_WAITING);
        QVERIFY(icon->isHidden());

        // Set down: full contact sounds, shows the icon, starts the countdown.
        switches(1, 1, 1);
        StepTimer::advance(TargetingScreen::kTickMs);
        QVERIFY(screen->isAutoMeasureDelayArmed());
        QVERIFY(!icon->isHidden());
        // True while the countdown is at most one tick old: the remaining time lies above 2500 -
        // kTickMs and not over 2500.
        const auto isFullCountdown = [&screen, countdown] {
            const int left = screen->autoMeasureTimer().remainingTime();
            return left > countdown - TargetingScreen::kTickMs && left <= countdown;
        };
        QVERIFY(isFullCountdown());
        const int measurements = received(kMeasure);

        if (script == QLatin1String("release")) {
            // Leaves at most 500 ms of the first countdown. One tick then reads a released sensor
            // and the next full contact again, so a countdown merely resumed would fail
            // isFullCountdown(). A new 700 ms lift is not needed after such a release.
            StepTimer::advance(2000);
            switches(1, 0, 1);
            StepTimer::advance(TargetingScreen::kTickMs);
            QVERIFY(!screen->isAutoMeasureDelayArmed());
            QVERIFY(icon->isHidden());
            switches(1, 1, 1);
            StepTimer::advance(TargetingScreen::kTickMs);
            QVERIFY(screen->isAutoMeasureDelayArmed());
            // A full countdown again from this contact.
            QVERIFY(isFullCountdown());
        } else if (script == QLatin1String("reset")) {
            StepTimer::advance(1000);
            // Emitted directly to stand for a changed setting. The checks follow without waiting,
            // so the reset must take place within the signal.
            emit DataManager::instance()->autoMeasureChanged();
            QVERIFY(!screen->isAutoMeasureDelayArmed());
            QVERIFY(icon->isHidden());
            QVERIFY(!screen->autoMeasureTimer().isActive());
            // The sensors still read full contact all this time; after a reset only a new lift may
            // arm anything.
            StepTimer::advance(countdown * 2);
            QCOMPARE(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_NOT_READY);
            QVERIFY(screen->isLoopRunning());
            QCOMPARE(received(kMeasure), measurements);
            return;
        }
        // Asks the timer for what is left, as that differs between "plain" and "release", and
        // stops one millisecond short.
        StepTimer::advance(screen->autoMeasureTimer().remainingTime() - 1);
        QVERIFY(screen->isLoopRunning());
        QCOMPARE(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_PRESSED_AND_WAITING);
        // Set up between the last idle millisecond and the one that triggers, so it sees the whole
        // measurement.
        MeasurementEnd end(screen);
        StepTimer::advance(1);
        QCOMPARE(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_PRESSED_AND_MEASURING);
        QVERIFY(!screen->isLoopRunning());
        waitForMeasurementEnd(end, measurements);
        // The error-free end resets to not ready: staying on the sample
        // never starts a second measurement.
        QTRY_COMPARE(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_NOT_READY);
        StepTimer::advance(countdown * 2);
        QCOMPARE(received(kMeasure), measurements + 1);
    }

    // Back during the countdown, then No: whatever happened behind the
    // question, the next lift and contact measure by themselves, once.
    void automaticMeasurementAfterTheStopQuestion_data()
    {
        QTest::addColumn<bool>("runsOutBehind");
        QTest::newRow("the countdown runs out behind the question") << true;
        QTest::newRow("No before the countdown has run out") << false;
    }

    void automaticMeasurementAfterTheStopQuestion()
    {
        QFETCH(bool, runsOutBehind);
        const int countdown = 2500;
        UserParams::instance()->setAutoMeasure(true);
        UserParams::instance()->setAutoMeasureTimeout(2.5f);
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        auto* icon = screen->findChild<QLabel*>(QStringLiteral("labelAutoMeasure"));
        StepTimer::advance(TargetingScreen::kTickMs);
        // One complete lift and set-down, ending with the countdown running and the icon shown. A
        // failing check returns from the lambda only, so callers must look at currentTestFailed()
        // before they go on.
        const auto liftAndSetDown = [&] {
            switches(0, 0, 0);
            StepTimer::advance(TargetingScreen::kTickMs);
            QVERIFY(screen->isAutoMeasureDelayArmed());
            StepTimer::advance(screen->autoMeasureTimer().remainingTime());
            QCOMPARE(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_PRESSED_AND_WAITING);
            switches(1, 1, 1);
            StepTimer::advance(TargetingScreen::kTickMs);
            QVERIFY(screen->isAutoMeasureDelayArmed());
            QVERIFY(!icon->isHidden());
        };
        liftAndSetDown();
        if (QTest::currentTestFailed())
            return;
        const int measurements = received(kMeasure);

        QTest::mouseClick(button(screen, "BtnBack"), Qt::LeftButton);
        auto* question = popupOf<DeletePopup>(screen);
        QVERIFY(question);
        // The question hides the icon at once, in both rows, whether or not the countdown goes on
        // behind it.
        QVERIFY(icon->isHidden());
        if (runsOutBehind) {
            // The loop keeps reading full contact behind the question.
            StepTimer::advance(screen->autoMeasureTimer().remainingTime());
            QVERIFY(screen->isLoopRunning());
            QVERIFY(!screen->isAutoMeasureDelayArmed());
            QCOMPARE(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_NOT_READY);
        } else {
            // 1250 of 2500 ms, so the question is answered while the countdown would still have
            // time left.
            StepTimer::advance(countdown / 2);
        }
        QCOMPARE(received(kMeasure), measurements);
        QTest::mouseClick(button(question, "BtnCancel"), Qt::LeftButton);
        QTRY_VERIFY(screen->popups().isEmpty());
        // The same end in both rows: No drops a countdown that is still pending instead of letting
        // it carry on.
        QCOMPARE(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_NOT_READY);
        QVERIFY(!screen->isAutoMeasureDelayArmed());

        // Left on the sample: nothing is counted down or measured.
        StepTimer::advance(countdown * 2);
        QVERIFY(screen->isLoopRunning());
        QVERIFY(icon->isHidden());
        QCOMPARE(received(kMeasure), measurements);

        // The full cycle again, to show that the cancelled countdown left nothing behind that
        // blocks the next one.
        liftAndSetDown();
        if (QTest::currentTestFailed())
            return;
        MeasurementEnd end(screen);
        StepTimer::advance(screen->autoMeasureTimer().remainingTime());
        waitForMeasurementEnd(end, measurements);
        QTRY_COMPARE(screen->autoMeasureState(), TARGETING_AUTO_MEASURE_NOT_READY);
        StepTimer::advance(countdown * 2);
        // One more than before the question, so the cancelled round and the long wait on the
        // sample added nothing.
        QCOMPARE(received(kMeasure), measurements + 1);
    }

    // Leaving puts the pressure-sensor override back off; when the service
    // refuses, the mirror keeps what the service holds and the screen the
    // operator comes to says so.
    void overrideResetOnLeavingKeepsWhatTheServiceHolds_data()
    {
        // Control lines sent just before leaving, the service's expected answer afterwards, and
        // the expected notice. An empty message also stands for a mirror that is off.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("message");
        QTest::newRow("taken: off") << QStringList() << QStringLiteral("OK 0") << QString();
        QTest::newRow("refused: still on, as the service holds it")
            << QStringList{QStringLiteral("parameter-refuse 45 2")} << QStringLiteral("OK 1")
            << QStringLiteral("The instrument keeps the pressure sensors overridden.");
        QTest::newRow("refused and not read back: not confirmed")
            << QStringList{QStringLiteral("parameter-refuse 45 2"), QStringLiteral("parameter-fail 45")}
            << QStringLiteral("OK 1")
            << QStringLiteral("The instrument did not confirm that the pressure sensors are no longer overridden.");
    }
    void overrideResetOnLeavingKeepsWhatTheServiceHolds()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, held);
        QFETCH(QString, message);
        // The rows write this parameter as 45; they take effect on the override only as long as
        // the enumerator has that value.
        const int number = int(PARAMETER_OVERRIDE_PRESSURE_SENSORS);
        // The override is switched on in the service and in the mirror, so both agree before the
        // screen resets it.
        m_sim.control(QStringLiteral("parameter-set %1 1").arg(number));
        UserParams::instance()->setDisplayOverridePressureSensorMenuItem(true);
        UserParams::instance()->setOverridePressureSensors(true);
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        // Sent after the screen has opened and before it is left, so that they meet the reset and
        // not the opening.
        for (const QString& line : lines)
            m_sim.control(line);
        m_master->onGotoHomeScreen();
        // Waits for the screen's destruction, so the refusals stay in force for the whole of
        // leaving and are lifted only afterwards.
        QTRY_VERIFY(!screen);
        m_sim.control(QStringLiteral("parameter-refuse none"));
        m_sim.control(QStringLiteral("parameter-fail none"));
        QCOMPARE(m_sim.sendControl(QStringLiteral("parameter %1").arg(number)), held);
        // The mirror must agree with the service: off after "OK 0" with no message, still on after
        // "OK 1" in the two refused rows.
        QCOMPARE(UserParams::instance()->getOverridePressureSensors(), !message.isEmpty());
        auto* home = qobject_cast<DaddyPanel*>(m_master->screens().first());
        QVERIFY(home);
        // Collects the home screen's notices afresh on each call, which lets QTRY_COMPARE poll it
        // until one appears.
        auto notices = [home] {
            QVector<NotificationPopup*> out;
            for (PopupPanel* p : home->popups()) {
                if (auto* n = qobject_cast<NotificationPopup*>(p))
                    out << n;
            }
            return out;
        };
        if (message.isEmpty()) {
            // Gives a queued notice the chance to show up before its absence is checked.
            QCoreApplication::processEvents();
            QVERIFY(notices().isEmpty());
        } else {
            QTRY_COMPARE(notices().size(), 1);
            QCOMPARE(notices().first()->headerText(), QStringLiteral("Override Not Ended"));
            QCOMPARE(notices().first()->messageText(), message);
            // Closing deletes the notice, and the list is then empty; the QPointer turns null and
            // can be waited on safely.
            QPointer<NotificationPopup> guard(notices().first());
            QTest::mouseClick(guard->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
            QTRY_VERIFY(!guard);
        }
        // Undoes the override on both sides: the refused rows leave the service at 1, and init()
        // resets only the user parameter.
        UserParams::instance()->setOverridePressureSensors(false);
        m_sim.control(QStringLiteral("parameter-set %1 0").arg(number));
    }
};

// The moc include has to come after the class, since a Q_OBJECT class defined in a .cpp gets its
// meta-object code from there.
VELMARIN_TEST_MAIN(tst_TargetingTriggers)
#include "tst_targetingtriggers.moc"

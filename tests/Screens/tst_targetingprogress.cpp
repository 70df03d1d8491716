// The targeting screen's job progress against service-sim: the counter along
// the bottom, a simple average run to its end on the job details screen, the
// ends of an SMC series with their one popup, "Terminate" and its choices,
// the temperature warning, the way back, the jobs and samples its deletes
// reach, and the idle and time-out popups.
// The screen's timers are stepped (see tst_targetingtriggers). With
// VELMARIN_SCREENSHOT_DIR set the popups are also written there as PNG files.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "DataManager.h"
#include "DeletePopup.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "KLabel.h"
#include "MeasurementEnd.h"
#include "MeasuringPopup.h"
#include "NotificationPopup.h"
#include "OverridePopup.h"
#include "QueuedSpy.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SoundRecorder.h"
#include "StepTimer.h"
#include "SystemAPI.h"
#include "TargetingScreen.h"
#include "TcpClient.h"
#include "TerminateJobPopup.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "UserParams.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// Command codes as service-sim counts them. They go into its control lines in hex, so kForceFinish
// becomes 0x40010060 both in "received" and in a fault's "code=" field.
constexpr int kMeasure = 0x41000000;
constexpr int kForceFinish = 0x40010060;
constexpr int kDeleteSample = 0x41000110;
constexpr int kGetJobs = 0x40010000;
} // namespace

// The tests share one simulator, one back end and one ScreenMaster, so they run in sequence on
// state that init() and cleanup() put back. A typical test adds a job on the simulator, opens the
// screen on it, presses keys or buttons, and then compares what the screen shows with what the
// simulator stored.
class tst_TargetingProgress : public QObject
{
    Q_OBJECT

private:
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    // Holds the screen stack for the whole run. Tests keep the screens they open in a QPointer,
    // because the screens delete themselves when they close.
    std::unique_ptr<ScreenMaster> m_master;
    // Counts the jobs added in the whole run and is not set back between tests, so a name such as
    // Job7 is not used twice although jobs may stay on the simulator.
    int m_jobs = 0;

    // Asks the simulator how often a command reached it; "OK 4" gives 4, and an answer without "OK
    // " gives -1. The count runs on across tests, so callers take it before an action and compare
    // the difference afterwards.
    int received(int code) const
    {
        const QString answer = m_sim.sendControl(QStringLiteral("received 0x%1").arg(code, 0, 16));
        return answer.startsWith(QLatin1String("OK ")) ? answer.mid(3).toInt() : -1;
    }

    // The state as the client last learned it, which can lag behind the simulator. Tests therefore
    // wait for it instead of reading it once.
    static SYSTEM_STATE_T mirroredState() { return DataManager::instance()->getSystemStatus().getSystemState(); }

    // Finds the first open popup of type T in the screen's own order, or nullptr. qobject_cast
    // also accepts classes derived from T, so popups that share a class have to be told apart by
    // text or object name.
    template <typename T> static T* popupOf(TargetingScreen* screen)
    {
        for (PopupPanel* p : screen->popups()) {
            if (T* t = qobject_cast<T*>(p))
                return t;
        }
        return nullptr;
    }

    // Counts the popups instead of finding one, for the tests where a second popup of the same
    // kind would be the error.
    template <typename T> static int countOf(TargetingScreen* screen)
    {
        int n = 0;
        for (PopupPanel* p : screen->popups())
            n += qobject_cast<T*>(p) ? 1 : 0;
        return n;
    }

    // Looks the button up by object name anywhere below the widget, which lets data rows and
    // conditional code carry the button as plain text.
    static QPushButton* button(QWidget* w, const char* name)
    {
        return w->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // A fresh job of its own name for each test; made active.
    QString addJob(const QString& options, const QString& fileId = QString())
    {
        // The counter is raised before the name and the default id are built, so both carry the
        // same number: the first job is Job1 with id dl1. A caller that builds its own id can
        // foresee the number as m_jobs + 1.
        const QString name = QStringLiteral("Job%1").arg(++m_jobs);
        const QString id = fileId.isEmpty() ? QStringLiteral("dl%1").arg(m_jobs) : fileId;
        const QString answer = m_sim.sendControl(QStringLiteral("job-add %1 %2 %3").arg(id, name, options));
        // An empty string reports failure to the caller, which checks it with QVERIFY. The macro
        // itself cannot stand here, since it leaves the function with a return that has no value.
        if (!answer.startsWith(QLatin1String("OK")))
            return QString();
        DataManager* dm = DataManager::instance();
        // The simulator has the job at once, but the client learns of it later. The job must be in
        // the data manager before its index can be looked up and made active.
        if (!QTest::qWaitFor([dm, name] { return dm->findJobByName(name) != DataManager::kNoIndex; }, TestSupport::bound(10000)))
            return QString();
        // The job added last is the active one, so a test with two jobs adds the one it wants to
        // open last.
        dm->setActiveJob(dm->findJobByName(name));
        return name;
    }

    // Opens the screen on the active job and waits for its loop to run. It returns nullptr if the
    // screen could not be made or closed itself meanwhile. If the loop has not started in time,
    // the screen is still returned, but without the step of time below.
    TargetingScreen* open()
    {
        auto* screen = qobject_cast<TargetingScreen*>(m_master->onAddScreenToStack(TARGETING_SCREEN_ID));
        if (!screen)
            return nullptr;
        QPointer<TargetingScreen> guard(screen);
        // The wait also ends when the screen is gone, so a screen that closes early does not use
        // up the whole time limit.
        if (!QTest::qWaitFor([guard] { return !guard || guard->isLoopRunning(); }, TestSupport::bound(10000)) || !guard)
            return guard.data();
        // Past the first refusal window and the first full progress check.
        StepTimer::advance(TargetingScreen::kPopupDebounceMs);
        // The step of time can run code that closes the screen, so the guarded pointer is returned
        // and not the raw one.
        return guard.data();
    }

    // One press past the refusal window that measures. Unless the sample
    // ends the job (and the screen), the measurement is seen to its end:
    // the next step of time must come after it.
    void measureOnce(TargetingScreen* screen, bool endsTheJob)
    {
        // A press counts only while the loop runs, and after an earlier sample the loop needs a
        // moment to come back.
        QTRY_VERIFY_WITH_TIMEOUT(screen->isLoopRunning(), 10000);
        // Timers do not move by themselves here, so without this step the screen would still be
        // inside its refusal window and ignore the key.
        StepTimer::advance(TargetingScreen::kTriggerDebounceMs);
        const int before = received(kMeasure);
        // Created before the key press, so that it is already in place when the measurement
        // starts.
        MeasurementEnd end(screen);
        QTest::keyClick(screen, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(received(kMeasure), before + 1, 10000);
        if (!endsTheJob)
            QVERIFY2(end.wait(), qPrintable(end.pending()));
    }

    // Does nothing unless the environment variable is set, so ordinary runs write no files. With
    // it, shot("idle") writes targeting-idle.png.
    void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        // Lets pending show, layout and paint events run first, so that a popup opened a moment
        // ago is in the picture.
        QCoreApplication::processEvents();
        QDir().mkpath(dir);
        QVERIFY(m_master->grab().toImage().save(dir + QStringLiteral("/targeting-") + name + QStringLiteral(".png")));
    }

private slots:
    // Runs once, and its order matters: timers are switched to stepping before a screen exists,
    // the simulator is up before the client gets its port, and the screens are made after the
    // first synchronisation has finished.
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // Some Qt platform plugins print this when a popup grabs the keyboard. Without the
        // exception the line above would turn it into a failure.
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        TestSupport::makeTemporaryDeviceRoot();
        // Signals that cross threads are queued, and Qt can only queue argument types it knows by
        // their meta type.
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        StepTimer::setStepped(true);
        m_recorder = std::make_unique<SoundRecorder>();
        // The settings keep a simulated measurement short, 200 ms of measuring and 100 ms of
        // calculating, since that part runs in real time and not in stepped time.
        QVERIFY(m_sim.start(QStringLiteral("calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                                           "set measurement.measuring_ms 200\n"
                                           "set measurement.calculating_ms 100\n")));
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        startBackEnd();
        // The spy has to exist before Init() is called, or a quick synchronisation could finish
        // unseen.
        QueuedSpy synced(DataManager::instance(), &DataManager::DataManagerInitComplete);
        Commands::instance()->setWatchdogInterval(50);
        Commands::instance()->Init();
        QVERIFY(synced.wait(TestSupport::bound(10000)));
        m_master = std::make_unique<ScreenMaster>();
        m_master->resize(320, 480);
    }

    // The screens go first, while timers are still stepped, so that none of them goes on with
    // running timers. The sound recorder is checked last, when nothing is left to make a sound.
    void cleanupTestCase()
    {
        m_master.reset();
        StepTimer::setStepped(false);
        QVERIFY(m_recorder->silence());
    }

    // Undoes what an earlier test may have left behind, also one that stopped halfway: faults,
    // service state, sensors, switches, online mode and the temperature check. The override for
    // the pressure sensors is not among these; the tests that depend on it set it themselves.
    void init()
    {
        m_sim.control(QStringLiteral("clear-faults"));
        m_sim.control(QStringLiteral("state state INIT"));
        m_sim.control(QStringLiteral("sensors-clear"));
        m_sim.control(QStringLiteral("switches 1 1 1"));
        UserParams* params = UserParams::instance();
        params->setLabModeJob(QString());
        params->setAutoMeasure(false);
        params->setSampleTempCheckEnabled(false);
        // A test may start only with the client connected and one screen, the home screen, on the
        // stack.
        QTRY_VERIFY(Commands::instance()->client()->isConnected());
        QTRY_COMPARE(m_master->screens().size(), 1);
    }

    // Qt calls this after failed tests too, so a measurement can still be under way. It has to end
    // before the screen is taken away, or its end would reach the next test.
    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!DataManager::isMeasurementInProgress(mirroredState()), 10000);
        m_master->onGotoHomeScreen();
        QTRY_COMPARE(m_master->screens().size(), 1);
        // Lets the event loop carry out deferred deletions, so the closed screens are destroyed
        // before the next test begins.
        QTest::qWait(0);
        m_sim.control(QStringLiteral("state state INIT"));
    }

    // "marked" is a zero-based index and equals the number of samples already measured: with two
    // measured it is 2, the label that reads "3".
    void counterMarksTheNextSample_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("marked");
        QTest::newRow("five, two measured: the third") << "size=5 samples=2" << 5 << 2;
        QTest::newRow("three, none measured: the first") << "size=3" << 3 << 0;
    }

    // The ring has no number of its own. Which sample it marks is read from its position, which
    // must match that label's geometry exactly.
    void counterMarksTheNextSample()
    {
        QFETCH(QString, options);
        QFETCH(int, labels);
        QFETCH(int, marked);
        QVERIFY(!addJob(options).isEmpty());
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        QCOMPARE(screen->sampleLabels().size(), labels);
        auto* ring = screen->findChild<QLabel*>(QStringLiteral("labelSampleBox"));
        QVERIFY(!ring->isHidden());
        QCOMPARE(ring->geometry(), screen->sampleLabels().at(marked)->geometry());
        QCOMPARE(screen->sampleLabels().at(0)->text(), QStringLiteral("1"));
    }

    // Measures a job of three from the first press to the end, so the counter, the closing of the
    // screen and the stored result are checked in one run.
    void simpleAverageEndsOnTheJobDetails()
    {
        const QString name = addJob(QStringLiteral("mode=AVERAGE size=3"));
        QVERIFY(!name.isEmpty());
        // Makes sure the simulator's options arrived as a simple average of three; otherwise the
        // third sample would not end the job.
        QCOMPARE(DataManager::instance()->getActiveJobObject().getJobAveragingMode(), JOB_AVG_MODE_SIMPLE_3);
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        auto* ring = screen->findChild<QLabel*>(QStringLiteral("labelSampleBox"));
        for (int i = 0; i < 3; ++i) {
            // Sample index 2 is the third and last. It closes the screen, so measureOnce() must
            // not wait for an end on it.
            measureOnce(screen, i == 2);
            // A failed check inside measureOnce() returns only from that helper, so the loop has
            // to ask and stop by itself.
            if (QTest::currentTestFailed())
                return;
            if (i < 2) {
                // The counter moves on with the refreshed job.
                QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getActiveJobObject().getNumSamples(), unsigned(i + 1),
                                          10000);
                // After the first sample (i = 0) the ring belongs on label index 1. The geometry
                // is polled because the screen may follow the data a little later.
                QTRY_COMPARE(ring->geometry(), screen->sampleLabels().at(i + 1)->geometry());
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(!screen, 15000);
        QTRY_COMPARE(m_master->currentScreen()->objectName(), QStringLiteral("JobMeasureScreen"));
        // The service holds the three samples and their average.
        QCOMPARE(m_sim.sendControl(QStringLiteral("job-state ") + name), QStringLiteral("OK 2002 3 1"));
    }

    // States 2002 and 2005 share one message, and 2003 and 2006 the other; the header follows the
    // same split, Information or Warning.
    void smcEndShowsOnePopup_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("message");
        const QString force = QStringLiteral("SMC force finished, all readings averaged for result.");
        const QString most = QStringLiteral("Maximum number of SMC measurements used for this job");
        QTest::newRow("ended good, 2002") << 2002 << "Information" << most;
        QTest::newRow("force-finished, 2003") << 2003 << "Warning" << force;
        QTest::newRow("at the maximum, 2005") << 2005 << "Information" << most;
        QTest::newRow("force-finished without good ones, 2006") << 2006 << "Warning" << force;
    }

    // The job is added with its series already over, so the screen has to notice the end on
    // opening, without a measurement.
    void smcEndShowsOnePopup()
    {
        QFETCH(int, state);
        QFETCH(QString, header);
        QFETCH(QString, message);
        QVERIFY(!addJob(QStringLiteral("mode=SMC size=3 samples=3 state=%1").arg(state)).isEmpty());
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        QTRY_COMPARE(countOf<NotificationPopup>(screen), 1);
        // Refreshes of the job do not add another.
        API_SignalMaster::instance()->emitJobInfoUpdated();
        API_SignalMaster::instance()->emitJobInfoUpdated();
        // That no further popup comes cannot be polled for, so the test gives queued signals some
        // time and then counts again.
        QTest::qWait(50);
        QCOMPARE(countOf<NotificationPopup>(screen), 1);
        auto* popup = popupOf<NotificationPopup>(screen);
        QCOMPARE(popup->headerText(), header);
        QCOMPARE(popup->messageText(), message);
        QVERIFY(!screen->isLoopRunning());
        // One picture for each of the two messages is enough, so the other two states write none.
        if (state == 2003)
            shot(QStringLiteral("smc-force-finished"));
        if (state == 2005)
            shot(QStringLiteral("smc-maximum"));
        // The series is over: OK ends on the job details.
        QTest::mouseClick(button(popup, "Btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen, 10000);
        QTRY_COMPARE(m_master->currentScreen()->objectName(), QStringLiteral("JobMeasureScreen"));
    }

    // The button appears with the third sample; two and three are the values on either side of
    // that limit.
    void terminateFromTheThirdSample_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("shown");
        QTest::newRow("two samples") << 2 << false;
        QTest::newRow("three samples") << 3 << true;
    }

    void terminateFromTheThirdSample()
    {
        QFETCH(int, samples);
        QFETCH(bool, shown);
        QVERIFY(!addJob(QStringLiteral("mode=SMC size=3 samples=%1").arg(samples)).isEmpty());
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        QPushButton* terminate = button(screen, "BtnSMCDone");
        // isHidden() tells whether the button itself was hidden, whatever the state of its
        // parents.
        QCOMPARE(!terminate->isHidden(), shown);
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("labelSMC"))->text().startsWith(
            QStringLiteral("Averaged %1 of SMC").arg(samples)));
    }

    // Three of the choices are not button names but ways for Store Average to go wrong. The test
    // sets up the fault and then replaces the choice with BtnStoreAverage.
    void terminateChoices_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("Store Average") << "BtnStoreAverage";
        QTest::newRow("Store Average refused") << "refused";
        QTest::newRow("Store Average, the first re-read of the jobs fails") << "reread once";
        QTest::newRow("Store Average, every re-read fails until OK reads again") << "reread fails";
        QTest::newRow("Restart Job") << "BtnRestartJob";
        QTest::newRow("Cancel") << "BtnCancel";
    }

    void terminateChoices()
    {
        QFETCH(QString, choice);
        const QString name = addJob(QStringLiteral("mode=SMC size=3 samples=3"));
        QVERIFY(!name.isEmpty());
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        QTest::mouseClick(button(screen, "BtnSMCDone"), Qt::LeftButton);
        auto* popup = popupOf<TerminateJobPopup>(screen);
        QVERIFY(popup);
        QVERIFY(!screen->isLoopRunning());
        if (choice == QLatin1String("BtnCancel"))
            shot(QStringLiteral("terminate"));
        // Taken before the click, so that later exactly one more force-finish can be demanded,
        // also when the re-read had to be repeated.
        const int finishes = received(kForceFinish);
        if (choice == QLatin1String("refused")) {
            // "next=1" limits the fault to one force-finish.
            m_sim.control(QStringLiteral("fault status value=2 code=0x%1 next=1").arg(kForceFinish, 0, 16));
            choice = QStringLiteral("BtnStoreAverage");
        }
        // An answer other than "OK 0" means a fault is set. This must be asked before the re-read
        // faults are added below, or those rows would count as refused too.
        const bool refused = m_sim.sendControl(QStringLiteral("faults")) != QStringLiteral("OK 0");
        // Remembered now, because choice is overwritten before the value is needed.
        const bool rereadFails = choice == QLatin1String("reread fails");
        // These rows let the force-finish through and fail the job list read after it. With one
        // failure a later attempt succeeds; with kJobRereadAttempts failures the screen runs out
        // of attempts and has to say so.
        if (choice.startsWith(QLatin1String("reread"))) {
            // The job list read after the force-finish: once, or as often as it is tried.
            m_sim.control(QStringLiteral("fault status value=0x200 code=0x%1 next=%2")
                              .arg(kGetJobs, 0, 16)
                              .arg(rereadFails ? TargetingScreen::kJobRereadAttempts : 1));
            choice = QStringLiteral("BtnStoreAverage");
        }
        QTest::mouseClick(button(popup, qPrintable(choice)), Qt::LeftButton);
        QTRY_VERIFY(!popupOf<TerminateJobPopup>(screen));
        if (rereadFails) {
            // Said, and decided only once a read succeeds.
            QTRY_VERIFY(popupOf<NotificationPopup>(screen));
            auto* error = popupOf<NotificationPopup>(screen);
            QCOMPARE(error->messageText(),
                     QStringLiteral("The job could not be read from the instrument. Press OK to read it again."));
            QVERIFY(!screen->isLoopRunning());
            // The fault must be gone before OK is pressed, since OK starts the next read.
            m_sim.control(QStringLiteral("clear-faults"));
            QTest::mouseClick(button(error, "Btn"), Qt::LeftButton);
            // The end notice is of the same class as the error, so the test waits for a popup that
            // is not the old one.
            QTRY_VERIFY(popupOf<NotificationPopup>(screen) && popupOf<NotificationPopup>(screen) != error);
        }

        if (choice == QLatin1String("BtnStoreAverage")) {
            QCOMPARE(received(kForceFinish), finishes + 1);
            // After a refusal the series is not over: the loop runs again even while the notice is
            // open, and closing the notice leaves the screen in place.
            if (refused) {
                // Said, and measuring goes on.
                auto* notice = popupOf<NotificationPopup>(screen);
                QVERIFY(notice);
                QCOMPARE(notice->messageText(), QStringLiteral("The average could not be stored"));
                QTRY_VERIFY(screen->isLoopRunning());
                QTest::mouseClick(button(notice, "Btn"), Qt::LeftButton);
                QTRY_VERIFY(screen->popups().isEmpty());
                QVERIFY(screen->isLoopRunning());
                return;
            }
            // One popup, though the refresh reported the end too.
            QTRY_COMPARE(countOf<NotificationPopup>(screen), 1);
            // Leaves time for a second popup, since both the answer to the force-finish and the
            // refreshed job report the end.
            QTest::qWait(100);
            QCOMPARE(screen->popups().size(), 1);
            auto* end = popupOf<NotificationPopup>(screen);
            QCOMPARE(end->messageText(), QStringLiteral("SMC force finished, all readings averaged for result."));
            // The answer holds the state, the number of samples and the number of averages: 2003
            // is force-finished, with three samples and one average.
            QCOMPARE(m_sim.sendControl(QStringLiteral("job-state ") + name), QStringLiteral("OK 2003 3 1"));
            QTest::mouseClick(button(end, "Btn"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!screen, 10000);
            QTRY_COMPARE(m_master->currentScreen()->objectName(), QStringLiteral("JobMeasureScreen"));
            return;
        }
        // Restart Job and Cancel both return to measuring with no popup left; they differ in what
        // the simulator still holds.
        QTRY_VERIFY(screen->isLoopRunning());
        QVERIFY(screen->popups().isEmpty());
        if (choice == QLatin1String("BtnRestartJob")) {
            // Restarting empties the job through separate deletes, so the result is waited for:
            // state 2001, no samples, no average.
            QTRY_COMPARE_WITH_TIMEOUT(m_sim.sendControl(QStringLiteral("job-state ") + name),
                                      QStringLiteral("OK 2001 0 0"), 10000);
        } else {
            // Cancel sends nothing that changes the job, so its three samples must still be there.
            QCOMPARE(m_sim.sendControl(QStringLiteral("job-state ") + name), QStringLiteral("OK 2001 3 0"));
        }
    }

    // The job's temperature is in tenths and the limits are in whole units, so 311 is 31.1 against
    // 30.0, and 99 is 9.9 against 10.0. A value equal to a limit does not warn.
    void temperatureWarningOncePerVisit_data()
    {
        QTest::addColumn<int>("tenths");
        QTest::addColumn<bool>("warns");
        QTest::newRow("one above the high limit") << 311 << true;
        QTest::newRow("at the high limit") << 300 << false;
        QTest::newRow("one below the low limit") << 99 << true;
        QTest::newRow("at the low limit") << 100 << false;
    }

    void temperatureWarningOncePerVisit()
    {
        QFETCH(int, tenths);
        QFETCH(bool, warns);
        UserParams* params = UserParams::instance();
        // init() switched the check off. It has to be on, with its limits, before the screen
        // opens, because the warning belongs to the opening.
        params->setSampleTempCheckEnabled(true);
        params->setSampleTempCheckHighLimit(30.0f);
        params->setSampleTempCheckLowLimit(10.0f);
        QVERIFY(!addJob(QStringLiteral("size=5 samples=2 temperature=%1").arg(tenths)).isEmpty());
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        if (!warns) {
            QVERIFY(screen->popups().isEmpty());
            QVERIFY(screen->isLoopRunning());
            return;
        }
        auto* warning = popupOf<DeletePopup>(screen);
        QVERIFY(warning);
        // The warning uses the same class as the question behind Back, so the object name shows
        // that this is the right one.
        QCOMPARE(warning->objectName(), QStringLiteral("TempWarning"));
        QVERIFY(!screen->isLoopRunning());
        if (tenths > 300)
            shot(QStringLiteral("temperature"));
        QTest::mouseClick(button(warning, "BtnCancel"), Qt::LeftButton);
        QTRY_VERIFY(screen->popups().isEmpty());
        QTRY_VERIFY(screen->isLoopRunning());
        // Not again on this visit, however often the job is refreshed.
        API_SignalMaster::instance()->emitJobInfoUpdated();
        API_SignalMaster::instance()->emitTemperatureWarning();
        QTest::qWait(50);
        QVERIFY(screen->popups().isEmpty());
        QVERIFY(screen->isLoopRunning());
    }

    // The start of the file id decides, and case matters: with "local-" the whole job goes, while
    // with "LOCAL-" or "web-" the job stays and loses its samples.
    void backDeletesByWhereTheJobWasMade_data()
    {
        QTest::addColumn<QString>("fileId");
        QTest::addColumn<bool>("jobGoes");
        QTest::newRow("downloaded") << QStringLiteral("web-17") << false;
        QTest::newRow("downloaded, LOCAL in capitals") << QStringLiteral("LOCAL-17") << false;
        QTest::newRow("made on the instrument") << QStringLiteral("local-17") << true;
    }

    void backDeletesByWhereTheJobWasMade()
    {
        QFETCH(QString, fileId);
        QFETCH(bool, jobGoes);
        // The argument is worked out before addJob() raises the counter, so m_jobs + 1 is the new
        // job's own number. With 20 jobs so far, "local-17" becomes "local-1721" for Job21.
        const QString name = addJob(QStringLiteral("size=5 samples=2"), fileId + QString::number(m_jobs + 1));
        QVERIFY(!name.isEmpty());
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        QTest::mouseClick(button(screen, "BtnBack"), Qt::LeftButton);
        auto* question = popupOf<DeletePopup>(screen);
        QVERIFY(question);
        QTest::mouseClick(button(question, "BtnConfirm"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen, 10000);
        // An ERR answer means the simulator no longer knows the job. A downloaded job must still
        // answer, in state 2001 with no samples.
        if (jobGoes)
            QTRY_VERIFY_WITH_TIMEOUT(m_sim.sendControl(QStringLiteral("job-state ") + name).startsWith(
                                         QLatin1String("ERR")),
                                     10000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(m_sim.sendControl(QStringLiteral("job-state ") + name),
                                      QStringLiteral("OK 2001 0 0"), 10000);
    }

    // Four ways to act on a job, each with the switch to another job before and after the tap,
    // which makes eight rows.
    void deletesReachTheJobAskedAbout_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("fileId");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("beforeYes");
        QTest::addColumn<bool>("jobGoes");
        for (bool before : {false, true}) {
            const char* when = before ? "another job made active before Yes" : "another job made active after Yes";
            QTest::addRow("Back, then Delete: the samples of a downloaded job, %s", when)
                << QStringLiteral("size=5 samples=2") << QString() << QStringLiteral("delete") << before << false;
            QTest::addRow("Back, then Delete: a job made here, %s", when)
                << QStringLiteral("size=5 samples=2") << QStringLiteral("local-%1").arg(int(before))
                << QStringLiteral("delete") << before << true;
            QTest::addRow("Terminate, then Restart Job, %s", when)
                << QStringLiteral("mode=SMC size=3 samples=3") << QString() << QStringLiteral("restart") << before
                << false;
            QTest::addRow("Terminate, then Store Average, %s", when)
                << QStringLiteral("mode=SMC size=3 samples=3") << QString() << QStringLiteral("average") << before
                << false;
        }
    }

    // The question names the job active when it opened; the data-manager
    // thread is held while another job becomes active (before or after the
    // tap on Yes), then let go.
    void deletesReachTheJobAskedAbout()
    {
        QFETCH(QString, options);
        QFETCH(QString, fileId);
        QFETCH(QString, way);
        QFETCH(bool, beforeYes);
        QFETCH(bool, jobGoes);
        // Added first, so that the second addJob() leaves the job under test active.
        const QString other = addJob(QStringLiteral("size=5 samples=2"));
        // An empty file id is passed on as empty so that addJob() chooses its default; with the
        // number appended it would no longer be empty and would be taken as an id.
        const QString name = addJob(options, fileId.isEmpty() ? QString() : fileId + QString::number(m_jobs + 1));
        QVERIFY(!other.isEmpty() && !name.isEmpty());
        // The other job's samples and the number of jobs are noted now, so that a delete which
        // hits the wrong job shows up at the end.
        const QString otherStored = m_sim.sendControl(QStringLiteral("job-state ") + other);
        const int jobsStored = m_sim.sendControl(QStringLiteral("jobs")).mid(3).toInt();
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        const int deletes = received(kDeleteSample);
        const int finishes = received(kForceFinish);

        // Held by the common base class, since the way chosen decides which popup opens; the click
        // further down only needs a widget to search.
        PopupPanel* popup = nullptr;
        if (way == QLatin1String("delete")) {
            QTest::mouseClick(button(screen, "BtnBack"), Qt::LeftButton);
            popup = popupOf<DeletePopup>(screen);
        } else {
            QTest::mouseClick(button(screen, "BtnSMCDone"), Qt::LeftButton);
            popup = popupOf<TerminateJobPopup>(screen);
        }
        QVERIFY(popup);
        DataManager* dm = DataManager::instance();
        // While the thread is held, work queued for it piles up. The tap and the change of job are
        // then both made before either is handled, which fixes their order without relying on
        // timing.
        std::promise<void> release = TestSupport::holdThreadOf(dm);
        if (beforeYes)
            dm->setActiveJob(dm->findJobByName(other));
        const char* yes = way == QLatin1String("delete")    ? "BtnConfirm"
                          : way == QLatin1String("restart") ? "BtnRestartJob"
                                                            : "BtnStoreAverage";
        QTest::mouseClick(button(popup, yes), Qt::LeftButton);
        if (!beforeYes)
            dm->setActiveJob(dm->findJobByName(other));
        // Must come before the waits below: the results they look for need the data-manager thread
        // to run again.
        release.set_value();

        if (way == QLatin1String("average")) {
            // The force-finish names the series the popup was opened for.
            QTRY_COMPARE_WITH_TIMEOUT(received(kForceFinish), finishes + 1, 10000);
            // The answer is "OK" followed by the last payload in hex. Turned back into bytes, it
            // can be searched for the job names as UTF-8.
            const QByteArray sent =
                QByteArray::fromHex(m_sim.sendControl(QStringLiteral("last 0x%1").arg(kForceFinish, 0, 16)).mid(2).trimmed().toLatin1());
            QVERIFY2(sent.contains(name.toUtf8()) && !sent.contains(other.toUtf8()),
                     qPrintable(QStringLiteral("asked for %1, the payload names %2")
                                    .arg(name, sent.contains(other.toUtf8()) ? other : QString::fromLatin1(sent.toHex()))));
            // Storing the average must not remove any samples.
            QCOMPARE(received(kDeleteSample), deletes);
        } else if (jobGoes) {
            QTRY_VERIFY_WITH_TIMEOUT(
                m_sim.sendControl(QStringLiteral("job-state ") + name).startsWith(QLatin1String("ERR")), 10000);
            // Exactly one job fewer, so no second job was removed along with it.
            QCOMPARE(m_sim.sendControl(QStringLiteral("jobs")), QStringLiteral("OK %1").arg(jobsStored - 1));
            // A job made here is deleted as a whole, without a delete for each sample.
            QCOMPARE(received(kDeleteSample), deletes);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(m_sim.sendControl(QStringLiteral("job-state ") + name),
                                      QStringLiteral("OK 2001 0 0"), 10000);
            // One command for each stored sample: two for the job behind Back, three for the SMC
            // series behind Restart Job.
            QCOMPARE(received(kDeleteSample), deletes + (way == QLatin1String("delete") ? 2 : 3));
        }
        // Checked for all ways: the job that became active in between keeps its state and its
        // samples.
        QCOMPARE(m_sim.sendControl(QStringLiteral("job-state ") + other), otherStored);
    }

    void idlePopupAfterTheServiceWentIdle()
    {
        QVERIFY(!addJob(QStringLiteral("size=5")).isEmpty());
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        // Puts the service back to INIT behind the screen's back while its loop is running.
        m_sim.control(QStringLiteral("state state INIT"));
        // The screen notices the change on its own tick, so one tick of stepped time is enough.
        StepTimer::advance(TargetingScreen::kTickMs);
        QTRY_VERIFY(screen->idlePopup());
        QCOMPARE(screen->idlePopup()->headerText(), QStringLiteral("Continue Measuring?"));
        shot(QStringLiteral("idle"));
        // Guarded, because the popup is destroyed after the click and the test waits for exactly
        // that.
        QPointer<NotificationPopup> idle(screen->idlePopup());
        QTest::mouseClick(button(idle, "Btn"), Qt::LeftButton);
        QTRY_VERIFY(!idle);
        QVERIFY(!screen->idlePopup());
        QTRY_VERIFY(screen->isLoopRunning());
    }

    void timeoutPopupClosesTheScreen()
    {
        QVERIFY(!addJob(QStringLiteral("size=5")).isEmpty());
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        // The issue is raised on the client's signal object, so the test needs no real waiting
        // time for the job to run out.
        API_SignalMaster::instance()->emitMeasurementIssue(TargetingScreen::kTimeoutIssue);
        QTRY_VERIFY(popupOf<NotificationPopup>(screen));
        auto* popup = popupOf<NotificationPopup>(screen);
        QCOMPARE(popup->headerText(), QStringLiteral("Job Time Elapsed"));
        shot(QStringLiteral("timeout"));
        QTest::mouseClick(button(popup, "Btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen, 10000);
    }

    // Opens the screen on a job that is already complete while online mode names it; the screen
    // must offer the way out instead of measuring.
    void onlineModeJobCompleteLeavesOnlineMode()
    {
        const QString name = addJob(QStringLiteral("mode=AVERAGE size=3 samples=3"));
        QVERIFY(!name.isEmpty());
        m_sim.control(QStringLiteral("job-averaged ") + name);
        // The client has to know that the job is complete before the screen opens, since the popup
        // depends on it.
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getActiveJobObject().isJobComplete(), 10000);
        UserParams::instance()->setLabModeJob(name);
        // open() is not used here, because it waits for the loop to run and this popup holds the
        // loop back.
        QPointer<TargetingScreen> screen(qobject_cast<TargetingScreen*>(m_master->onAddScreenToStack(TARGETING_SCREEN_ID)));
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(popupOf<NotificationPopup>(screen), 10000);
        auto* popup = popupOf<NotificationPopup>(screen);
        QCOMPARE(popup->headerText(), QStringLiteral("Complete"));
        QCOMPARE(popup->messageText(), QStringLiteral("The job has completed.  Press OK to exit online mode"));
        QVERIFY(!screen->isLoopRunning());
        shot(QStringLiteral("online-complete"));
        QTest::mouseClick(button(popup, "Btn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen, 10000);
        // Online mode is cleared on the service; no job is active any more.
        QTRY_COMPARE(m_sim.sendControl(QStringLiteral("parameter 1050")), QStringLiteral("OK"));
        // The job itself may still exist on the simulator; what must be gone is its selection as
        // the active job.
        QVERIFY(!DataManager::instance()->getActiveJobObject().isJobValid());
        UserParams::instance()->setLabModeJob(QString());
    }

    void errorFreeEndForAVanishedJobClosesTheScreen()
    {
        QVERIFY(!addJob(QStringLiteral("size=5")).isEmpty());
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        // Takes the active job away under the open screen, so the end reported next has no job to
        // belong to.
        DataManager::instance()->setActiveJob(DataManager::kNoIndex);
        API_SignalMaster::instance()->emitMeasurementIssue(TargetingScreen::kIssueWithoutError);
        QTRY_VERIFY_WITH_TIMEOUT(!screen, 10000);
        // Closing is not enough: the client must also see the service back in its initial state.
        QTRY_COMPARE_WITH_TIMEOUT(mirroredState(), STATE_INIT, 5000);
    }

    void overridePopupOverTheScreen()
    {
        QVERIFY(!addJob(QStringLiteral("size=5 samples=1")).isEmpty());
        // With the override allowed, a missing sensor leads to a question and not just to a
        // notice.
        UserParams::instance()->setOverridePressureSensors(true);
        // The middle one of the three switches is off, so not all sensors are active when the key
        // is pressed.
        m_sim.control(QStringLiteral("switches 1 0 1"));
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        StepTimer::advance(TargetingScreen::kTriggerDebounceMs);
        QTest::keyClick(screen, Qt::Key_Return);
        // Checked without waiting, since keyClick() delivers the key directly and the popup opens
        // while it is handled.
        QVERIFY(popupOf<OverridePopup>(screen));
        shot(QStringLiteral("override"));
        // Set back here because init() does not do it.
        UserParams::instance()->setOverridePressureSensors(false);
    }

    void notAllSensorsWithoutTheOverrideOnlyTells()
    {
        QVERIFY(!addJob(QStringLiteral("size=5 samples=1")).isEmpty());
        // The same sensors as in the test before, but with the override off, so the press must end
        // in a notice with no way to measure anyway.
        UserParams::instance()->setOverridePressureSensors(false);
        m_sim.control(QStringLiteral("switches 1 0 1"));
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->isLoopRunning(), 10000);
        StepTimer::advance(TargetingScreen::kTriggerDebounceMs);
        const int before = received(kMeasure);
        QTest::keyClick(screen, Qt::Key_Return);
        auto* popup = popupOf<NotificationPopup>(screen);
        QVERIFY(popup);
        QVERIFY(!popupOf<OverridePopup>(screen));
        QCOMPARE(popup->headerText(), QStringLiteral("Information"));
        QCOMPARE(popup->messageText(), QStringLiteral("Not all pressure sensors are active. Please ensure all "
                                                      "pressure sensors are active before measuring"));
        shot(QStringLiteral("sensor-notice"));
        QTest::mouseClick(button(popup, "Btn"), Qt::LeftButton);
        QTRY_VERIFY(!popupOf<NotificationPopup>(screen));
        // The pointer is guarded, so this shows that OK closed the notice and not the screen.
        QVERIFY(screen);
        // Compared last, so it covers both the refused press and the click on OK: neither may
        // start a measurement.
        QCOMPARE(received(kMeasure), before);
    }
};

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
VELMARIN_TEST_MAIN(tst_TargetingProgress)
#include "tst_targetingprogress.moc"

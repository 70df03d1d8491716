// The calibration entry screen, the wizard's step screen with its pages and
// its state machine, driven by taps against a real service-sim: from the job
// list with an expired calibration through the white calibration and the
// reference check, the sensor check before each operation, failures, and the
// moves between the self-test states.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "CalibrationPopup.h"
#include "CalibrationReferenceCheckPopup.h"
#include "CalibrationSensorPopup.h"
#include "CalibrationStep3PageContents.h"
#include "CalibrationWizard.h"
#include "CalibrationWizardPage.h"
#include "CalibrationWizardPageContainer.h"
#include "CalibrationWizardScreen.h"
#include "ClickableLabel.h"
#include "Commands.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "IssueFromElsewhere.h"
#include "JobListScreen.h"
#include "JobListSelectionItem.h"
#include "JobOutCommands.h"
#include "NotificationPopup.h"
#include "PollStatus.h"
#include "QueuedSpy.h"
#include "ScreenMaster.h"
#include "SelfTestScreen.h"
#include "ServiceSimRunner.h"
#include "SoundRecorder.h"
#include "SystemOutCommands.h"
#include "CalibrationOutCommands.h"
#include "TestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The two lines differ only in the number after external, which the service mirror exposes as
// nextExternalWhiteCal. The expired line sends 0 there, and the first test waits for the mirror to
// read exactly 0 before it goes on.
const char kValidCalibration[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5";
const char kExpiredCalibration[] = "calibration external 0 2024-02-28T17:45:12 0 24.5";
// Command codes are kept as text because received() pastes them unchanged into a control line for
// the simulator.
const char kCalibrate[] = "0x60000021";
const char kMeasure[] = "0x41000000";

// A null parent or a missing label yields a marker text instead of a crash, so a failed comparison
// prints which label was absent. For example, a missing labelText gives "<no label labelText>".
// The search covers the whole subtree of parent, not just its direct children.
QString textOf(QWidget* parent, const char* name)
{
    auto* label = parent ? parent->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// Keeps the order of screen->popups() and picks entries with qobject_cast, so popups of classes
// derived from T are counted too. The pointers are borrowed: closing a popup can leave an entry of
// the returned vector dangling, which is why tests call this afresh after each tap.
template <typename T>
QVector<T*> popupsOf(DaddyPanel* screen)
{
    QVector<T*> out;
    for (PopupPanel* p : screen->popups()) {
        if (auto* t = qobject_cast<T*>(p))
            out << t;
    }
    return out;
}

// QTimer::timeout is a private signal that outside code cannot emit, so it is invoked by name.
// Slots connected in this thread run before the call returns, which lets a test step a countdown
// without waiting for real time.
void fire(QTimer* timer)
{
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

// Three ticks finish the countdown, and only then does the popup send its command to the service.
// The popup must stay alive through all three, because its timer is fetched again for each tick.
void runCountdown(CalibrationPopup* popup)
{
    for (int i = 0; i < 3; ++i)
        fire(popup->countdownTimer());
}

// The self-test lists the rows of the transition table name.
QStringList testLines(const QString& which)
{
    // The clear comes first because the simulator outlives each data row and would otherwise still
    // list the rows of the one before. As an example, "white lifted" gives the clear line, then
    // row 0 and row 2, with no row 1.
    QStringList lines{QStringLiteral("selftest-clear")};
    if (which.contains(QLatin1String("white")))
        lines << QStringLiteral("selftest-add 0 800 TEMPERATURE TESTS");
    if (which.contains(QLatin1String("effect")))
        lines << QStringLiteral("selftest-add 1 3000 EFFECT TILE TEST");
    if (which.contains(QLatin1String("lifted")))
        lines << QStringLiteral("selftest-add 2 500 CHECK ERROR LOGS");
    return lines;
}

} // namespace

// One simulator, one back end and one ScreenMaster serve every test function here. State therefore
// leaks from test to test unless it is put back: tests start from the job list through home() or
// openStep(), and init() and cleanup() restore the common simulator settings.
class tst_CalibrationWizard : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order of declaration, so the simulator declared first
    // outlives the recorder and the screens. Keep m_sim at the top when adding members that talk
    // to it.
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    std::unique_ptr<ScreenMaster> m_master;

    // Takes the bottom of the screen stack, so it finds the job list even while a wizard or a lock
    // lies over it.
    JobListScreen* jobList() const { return qobject_cast<JobListScreen*>(m_master->screens().first()); }
    // Comparing class names as text lets the tests name screens such as LockScreen or
    // TargetingScreen without including their headers. The match is on the exact class, so a
    // derived screen would not pass for its base.
    QString topClass() const { return QString::fromLatin1(m_master->currentScreen()->metaObject()->className()); }
    DaddyPanel* top() const { return qobject_cast<DaddyPanel*>(m_master->currentScreen()); }
    // Gives null when the top screen is of another class, so a test that opened the wrong screen
    // can catch it with QVERIFY(step).
    CalibrationWizardScreen* wizard() const { return qobject_cast<CalibrationWizardScreen*>(m_master->currentScreen()); }

    // An answer "OK 7" gives 7. An answer that does not begin with "OK " gives -1, a value that no
    // real count can have.
    int simCount(const QString& line) const
    {
        const QString answer = m_sim.sendControl(line);
        return answer.startsWith(QLatin1String("OK ")) ? answer.section(QLatin1Char(' '), 1, 1).toInt() : -1;
    }
    // The count covers traffic of earlier tests as well, so callers note it before an action and
    // compare against that number, for instance calibrations + 1 for exactly one new command.
    int received(const char* code) const { return simCount(QStringLiteral("received %1").arg(QLatin1String(code))); }

    void shoot(const QString& name)
    {
        // Pictures are taken only when the environment variable names a directory. In that case
        // pending events are processed first so the picture shows the current layout, which also
        // means that such a run handles events at points where a normal run does not.
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QCoreApplication::processEvents();
        QVERIFY(m_master->grab().save(dir + QLatin1Char('/') + name));
    }

    // Brings the application back to a bare, usable job list. The stack must shrink to one screen
    // before popups are closed, and the deferred deletions are flushed by hand so that old wizards
    // and popups are really gone before the next test looks for children or compares pointers. A
    // disabled job list would swallow taps, hence the last wait.
    void home()
    {
        m_master->onGotoHomeScreen();
        QTRY_COMPARE(m_master->screens().size(), 1);
        jobList()->onCloseAllPopups();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(jobList()->isEnabled());
    }

    // Screen ids for the wizard run on from CAL_WIZARD_STEPS_INSTRUCTIONS_ID in the order of the
    // states: state 0 opens the base id itself, state 4 the base plus 4. Reordering either enum
    // breaks this sum. Going home first makes the wizard the second screen on the stack.
    CalibrationWizardScreen* openStep(CALIBRATION_STATES state)
    {
        home();
        m_master->onAddScreenToStack(SCREEN_ID_T(CAL_WIZARD_STEPS_INSTRUCTIONS_ID + int(state)));
        return wizard();
    }

    // The click is handled before this returns, so callers may look at calibrationPopup() or the
    // sensor popups on the next line without waiting.
    void clickCalibrate(CalibrationWizardScreen* step)
    {
        QTest::mouseClick(step->findChild<QPushButton*>(QStringLiteral("BtnCalibrate")), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::makeTemporaryDeviceRoot();
        // Queued signals can carry only argument types that are registered with Qt, so both
        // registrations come before the back end and the screens start exchanging signals.
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        // The script is one text of control lines joined by newlines. It gives a valid
        // calibration, the Fender job that the first test looks up by name, and operations of a
        // few hundred milliseconds, far below the 10000 ms that the tests allow for them.
        QVERIFY(m_sim.start(QStringList{QString::fromLatin1(kValidCalibration), QStringLiteral("job-add f1 Fender"),
                                        QStringLiteral("set calibration.duration_ms 400"),
                                        QStringLiteral("set calibration.calculating_ms 300"),
                                        QStringLiteral("set refcheck.duration_ms 400")}
                                .join(QLatin1Char('\n'))));
        // The simulator must already be running to give its port, and both address and port must
        // be set before startBackEnd() so that the back end talks to this simulator.
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        Commands::instance()->setWatchdogInterval(100);
        startBackEnd();
        JobListScreen::setInitDelay(50);
        m_master.reset(new ScreenMaster);
        // The start-up's synchronisations each go home: let them pass before
        // any wizard opens (the second one comes with the job list's own link).
        QueuedSpy wentHome(API_SignalMaster::instance(), &API_SignalMaster::GoHome);
        // The spy above has to exist before the master is shown, or an early GoHome would be
        // missed. The result of the wait is dropped on purpose: it only lets late trips home pass,
        // while the two checks after it decide whether the start-up succeeded.
        m_master->show();
        (void)QTest::qWaitFor([&wentHome] { return wentHome.count() >= 2; }, TestSupport::bound(5000));
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
        QTRY_VERIFY(jobList()->isReady());
    }

    void init()
    {
        // Qt platforms without keyboard grabbing log this message, and initTestCase() has made
        // unexpected warnings fail a test. QtTest calls init() before each data row as well as
        // each plain test, so the allowance is renewed every time.
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        // Starts each row with all three sensors pressed and both operations succeeding, so rows
        // that set an error or a failed check need not undo it. The durations are not reset here:
        // a test that lengthens them has to set them back to 400 itself.
        m_sim.control(QStringLiteral("switches 1 1 1"));
        m_sim.control(QStringLiteral("set calibration.fail_error 0"));
        m_sim.control(QStringLiteral("set refcheck.pass 1"));
    }

    // Runs after failed tests too, so a row that stopped halfway leaves no expired calibration,
    // lock or stored error to the next one. Faults set with "fault status" are not cleared here.
    void cleanup()
    {
        m_sim.control(QString::fromLatin1(kValidCalibration));
        m_sim.control(QStringLiteral("state state INIT"));
        m_sim.control(QStringLiteral("clear-errors"));
    }

    // The screens are destroyed while the simulator and the application object still exist, not
    // later with the other members.
    void cleanupTestCase() { m_master.reset(); }

    void expiredCalibrationLeadsThroughBothStepsBackToTargeting()
    {
        home();
        m_sim.control(QString::fromLatin1(kExpiredCalibration));
        // The tap below is decided from the DataManager's mirror of the service, which follows the
        // simulator with a delay. Tapping before the mirror reads 0 would still find the
        // calibration valid and open the job in targeting.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getCalState().nextExternalWhiteCal, 0, 5000);
        const int fender = int(DataManager::instance()->findJobByName(QStringLiteral("Fender")));
        QTest::mouseClick(jobList()->openRow(fender)->findChild<QPushButton*>(QStringLiteral("BtnAction")),
                          Qt::LeftButton);
        QTRY_COMPARE(topClass(), QStringLiteral("CalibrationWizard"));
        auto* entry = qobject_cast<CalibrationWizard*>(top());
        // The popup is created after the entry screen has reached the top, so it is waited for and
        // not read at once.
        QTRY_VERIFY(entry->neededPopup());
        QCOMPARE(textOf(entry->neededPopup(), "labelHeaderText"), QStringLiteral("Calibration Required"));
        shoot(QStringLiteral("calibration-entry.png"));
        QTest::mouseClick(entry->neededPopup()->findChild<QPushButton*>(QStringLiteral("BtnConfirm")), Qt::LeftButton);
        QTRY_COMPARE(topClass(), QStringLiteral("CalibrationWizardScreen"));
        QCOMPARE(m_master->screens().size(), 2); // it took the entry screen's place

        CalibrationWizardScreen* step = wizard();
        QCOMPARE(step->state(), CALIBRATION_WHITE_STATE);
        QCOMPARE(step->title(), QStringLiteral("Calibration"));
        shoot(QStringLiteral("calibration-wizard-white.png"));
        const int calibrations = received(kCalibrate);
        clickCalibrate(step);
        QPointer<CalibrationPopup> popup = step->calibrationPopup();
        QVERIFY(popup);
        // The wizard counts as calibrating from the opening of the popup, during the countdown and
        // before any command has been sent.
        QVERIFY(step->isCalibrating());
        shoot(QStringLiteral("calibration-wizard-white-countdown.png"));
        runCountdown(popup);
        QTRY_COMPARE_WITH_TIMEOUT(step->state(), CALIBRATION_REFERENCE_CHECK_STATE, 10000);
        QCOMPARE(step->title(), QStringLiteral("Reference Tile Check"));
        // After a white calibration the operator is meant to go on to the check, so the back
        // button is hidden. It returns when the reference check is started, which is tested below.
        QVERIFY(step->findChild<QPushButton*>(QStringLiteral("BtnBack"))->isHidden());
        QCOMPARE(received(kCalibrate), calibrations + 1);
        // Read without a wait: the mirror must already hold the new value by the time the wizard
        // changes state, otherwise the finished calibration would still look due.
        QVERIFY(DataManager::instance()->getCalState().nextExternalWhiteCal > 0);
        QTRY_VERIFY(popup && textOf(popup, "labelText") == QStringLiteral("Complete"));
        // The popup stays open over the wizard's new state for a while. The next tap on the
        // calibrate button has to wait for its end, because the button does nothing while a popup
        // is open.
        QTRY_VERIFY_WITH_TIMEOUT(!step->calibrationPopup(), 5000); // closed 2000 ms later
        shoot(QStringLiteral("calibration-wizard-reference.png"));

        const int measurements = received(kMeasure);
        clickCalibrate(step);
        QPointer<CalibrationPopup> check = step->calibrationPopup();
        // The wizard's state selects the popup class. The reference check uses a derived popup, so
        // runCountdown() and the CalibrationPopup pointer work for both operations.
        QVERIFY(qobject_cast<CalibrationReferenceCheckPopup*>(check.data()));
        QVERIFY(!step->findChild<QPushButton*>(QStringLiteral("BtnBack"))->isHidden());
        runCountdown(check);
        QTRY_COMPARE_WITH_TIMEOUT(topClass(), QStringLiteral("JobListScreen"), 10000);
        QCOMPARE(received(kMeasure), measurements + 1);
        QTRY_VERIFY(jobList()->isEnabled());

        // Calibrated now: the job opens in targeting.
        QTest::mouseClick(jobList()->openRow(fender)->findChild<QPushButton*>(QStringLiteral("BtnAction")),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(topClass(), QStringLiteral("TargetingScreen"), 10000);
    }

    void stateTransitions_data()
    {
        // The states are plain numbers here and are cast to CALIBRATION_STATES in the test. The
        // tests column is a word list for testLines(), and title and backShown are read only in
        // rows where the wizard stays open, so closing rows carry dummy values.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("tests");
        QTest::addColumn<int>("next"); // -1: the screen closes
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("backShown");
        const QString all = QStringLiteral("white effect lifted");
        QTest::newRow("white calibrated: reference check, no back button")
            << 0 << "calibration" << all << 1 << "Reference Tile Check" << false;
        QTest::newRow("reference checked: closes") << 1 << "reference" << all << -1 << "" << true;
        QTest::newRow("white tile tests done: effect tile next")
            << 2 << "white" << all << 3 << "Self Test 2: Reference Tile" << true;
        // The number in the title belongs to the state and not to the position in the sequence:
        // with the effect tile tests left out, the lifted tests come second but are still titled
        // Self Test 3.
        QTest::newRow("white tile tests done, no effect tests: lifted is number 3")
            << 2 << "white" << "white lifted" << 4 << "Self Test 3: Lifted" << true;
        QTest::newRow("white tile tests done, nothing follows: closes") << 2 << "white" << "white" << -1 << "" << true;
        QTest::newRow("a calibration completion in state 2 moves on the same way")
            << 2 << "calibration" << all << 3 << "Self Test 2: Reference Tile" << true;
        QTest::newRow("effect tile tests done: lifted next")
            << 3 << "effect" << all << 4 << "Self Test 3: Lifted" << true;
        QTest::newRow("effect tile tests done, no lifted tests: closes")
            << 3 << "effect" << "white effect" << -1 << "" << true;
        QTest::newRow("lifted tests done: closes") << 4 << "other" << all << -1 << "" << true;
        // Opened directly, state 4 has the title "Calibration", while reaching it by a transition
        // gives "Self Test 3: Lifted". The unchanged title therefore shows that the completion
        // caused no new entry into the state.
        QTest::newRow("lifted state: a calibration completion changes nothing")
            << 4 << "calibration" << all << 4 << "Calibration" << true;
    }
    void stateTransitions()
    {
        QFETCH(int, state);
        QFETCH(QString, signal);
        QFETCH(QString, tests);
        QFETCH(int, next);
        QFETCH(QString, title);
        QFETCH(bool, backShown);
        // The list must be in the simulator before the wizard is opened, since the choice of the
        // next state depends on which kinds of test it contains.
        for (const QString& line : testLines(tests))
            m_sim.control(line);
        CalibrationWizardScreen* step = openStep(CALIBRATION_STATES(state));
        QVERIFY(step);
        QCOMPARE(step->title(), state == 2 ? QStringLiteral("Self Test 1: White Tile") : QStringLiteral("Calibration"));
        // The guard turns null if the wizard is deleted. Rows that expect it to stay check the
        // guard first, so a wrongly closed wizard fails the test instead of being used after its
        // end.
        QPointer<CalibrationWizardScreen> guard(step);
        // The completions are raised straight on the signal hub, so no operation runs in the
        // simulator and each row tests the state machine alone.
        API_SignalMaster* hub = API_SignalMaster::instance();
        if (signal == QLatin1String("calibration"))
            hub->emitCalibrationComplete();
        else if (signal == QLatin1String("reference"))
            hub->emitReferenceCheckComplete();
        else if (signal == QLatin1String("white"))
            hub->emitSelfTestWhiteComplete();
        else if (signal == QLatin1String("effect"))
            hub->emitSelfTestReferenceComplete();
        else
            hub->emitSelfTestOtherComplete();
        QCoreApplication::processEvents();
        // Closing goes through the trip home, which can take several rounds of the event loop and
        // is waited for. A change of state must be finished after the single processEvents()
        // above.
        if (next < 0) {
            QTRY_COMPARE(topClass(), QStringLiteral("JobListScreen"));
        } else {
            QVERIFY(guard);
            QCOMPARE(int(step->state()), next);
            QCOMPARE(step->title(), title);
            QCOMPARE(!step->findChild<QPushButton*>(QStringLiteral("BtnBack"))->isHidden(), backShown);
            QCOMPARE(step->pageContainer()->objectName(), QStringLiteral("PageContainer"));
            // The container of the new state has to carry the same name and fill the same area,
            // from y 66 down to 66 + 414 = 480, and it must begin at the first page whatever page
            // was open before.
            QCOMPARE(step->pageContainer()->geometry(), QRect(0, 66, 320, 414));
            QCOMPARE(step->pageContainer()->getCurrentPage(), 0);
        }
    }

    void eachStateShowsItsPages_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("lastTop");
        // The %1 in a first text is a placeholder that the test fills with a serial number read
        // from the service. The last row has none, because the lifted test needs no tile.
        QTest::newRow("white calibration") << 0 << 3
            << "Calibrate your instrument by using the white reference tile included with your instrument. Serial Number: %1"
            << "Tap the calibrate button to start calibration";
        QTest::newRow("reference check") << 1 << 3
            << "Verify your instrument by using the effect reference tile included with your instrument. Serial Number: %1"
            << "Tap the calibrate button to start calibration";
        QTest::newRow("self test on the white tile") << 2 << 3
            << "Self test your instrument by using the white reference tile included with your instrument. Serial Number: %1"
            << "Tap the self test button to start self testing";
        QTest::newRow("self test on the effect tile") << 3 << 3
            << "Self test your instrument by using the effect reference tile included with your instrument. Serial Number: %1"
            << "Tap the self test button to start self testing";
        QTest::newRow("self test lifted: two steps") << 4 << 2
            << "Self test your instrument by lifting the instrument into open air (not placed on anything)"
            << "Tap the self test button to start self testing";
    }
    void eachStateShowsItsPages()
    {
        QFETCH(int, state);
        QFETCH(int, pages);
        QFETCH(QString, firstText);
        QFETCH(QString, lastTop);
        DEVICE_INFO_T info;
        // The serial number is asked from the service and not written into the table, so the
        // expected text follows whatever the simulator reports.
        QCOMPARE(CmdOut_GetDeviceInfo(info), STATUS_OK);
        CalibrationWizardScreen* step = openStep(CALIBRATION_STATES(state));
        QVERIFY(step);
        CalibrationWizardPageContainer* container = step->pageContainer();
        QCOMPARE(container->getNumberOfPages(), pages);
        // The first page has no left arrow and the last no right one. With two pages, page 0 shows
        // only the right arrow and page 1 only the left. isHidden() is used because isVisible()
        // would also depend on the parents being shown.
        for (int i = 0; i < pages; ++i) {
            CalibrationWizardPage* page = container->page(i);
            QCOMPARE(page->title(), QStringLiteral("Step %1").arg(i + 1));
            auto* left = page->findChild<ClickableLabel*>(QStringLiteral("BtnPageLeft"));
            auto* right = page->findChild<ClickableLabel*>(QStringLiteral("BtnPageRight"));
            QCOMPARE(left->isHidden(), i == 0);
            QCOMPARE(right->isHidden(), i == pages - 1);
            QCOMPARE(page->pageContents()->geometry(), QRect(0, 45, 320, 350));
        }
        // QString::arg() on a text without a placeholder logs a warning, which would fail the test
        // here, so the text without %1 is compared as it stands.
        QCOMPARE(textOf(container->page(0), "labelInstructionText"),
                 firstText.contains(QLatin1String("%1")) ? firstText.arg(info.whitetileSerialNum) : firstText);
        QCOMPARE(textOf(container->page(pages - 1), "labelInstructionText"), lastTop);
        QCOMPARE(textOf(container->page(pages - 1), "labelInstructionText_2"),
                 QStringLiteral("Press the measurement button on the instrument"));
        shoot(QStringLiteral("calibration-wizard-state%1-step1.png").arg(state));

        // The arrows play the click and slide to the neighbouring page.
        QSignalSpy sounds(container->page(0), &VelmarinPanel::playASound);
        QTest::mouseClick(container->page(0)->findChild<ClickableLabel*>(QStringLiteral("BtnPageRight")),
                          Qt::LeftButton);
        QCOMPARE(sounds.count(), 1);
        QTRY_COMPARE(container->getCurrentPage(), 1);
        // The current page index can change before the slide has ended. A page has settled when
        // its left edge maps to x 0 of the container; taps and pictures before that would meet a
        // page still on the move.
        auto settled = [container](int index) {
            return container->page(index)->mapTo(container, QPoint(0, 0)).x() == 0;
        };
        QTRY_VERIFY(settled(1));
        // Only one state walks on to the third page, as the arrows work the same way in the
        // others. The lifted state has just two pages, so index 2 would not exist there.
        if (state == 0) {
            shoot(QStringLiteral("calibration-wizard-state0-step2.png"));
            QTest::mouseClick(container->page(1)->findChild<ClickableLabel*>(QStringLiteral("BtnPageRight")),
                              Qt::LeftButton);
            QTRY_COMPARE(container->getCurrentPage(), 2);
            QTRY_VERIFY(settled(2));
            shoot(QStringLiteral("calibration-wizard-state0-step3.png"));
        }
        // The last page's button reaches the container's signal.
        QSignalSpy clicked(container, &CalibrationWizardPageContainer::calibrationClicked);
        // The last page has this contents class in every state, also where it is only the second
        // page. The cast returns null if a state is given other contents.
        auto* contents = qobject_cast<CalibrationStep3PageContents*>(container->page(pages - 1)->pageContents());
        QVERIFY(contents);
        emit contents->calibrationClicked();
        QCOMPARE(clicked.count(), 1);
        home();
    }

    void partlyPressedSensorsOpenTheSensorPopupAndSendNothing()
    {
        CalibrationWizardScreen* step = openStep(CALIBRATION_WHITE_STATE);
        // The switches are changed after the wizard has opened: the sensors are checked at each
        // start of an operation, not when the screen is entered.
        m_sim.control(QStringLiteral("switches 1 0 1"));
        const int calibrations = received(kCalibrate);
        clickCalibrate(step);
        QCOMPARE(popupsOf<CalibrationSensorPopup>(step).size(), 1);
        QVERIFY(!step->calibrationPopup());
        // The sensor popup reads the switches on its own after opening, so the picture waits until
        // that read has been answered.
        QTRY_VERIFY(!popupsOf<CalibrationSensorPopup>(step).first()->isReadPending());
        shoot(QStringLiteral("calibration-wizard-sensor-popup.png"));
        // While a popup is open the header button and the measurement key do nothing.
        clickCalibrate(step);
        QTest::keyClick(step, Qt::Key_Return);
        QCOMPARE(step->popups().size(), 1);
        // OK with the sensors still not all pressed: a new sensor popup.
        QPointer<CalibrationSensorPopup> first = popupsOf<CalibrationSensorPopup>(step).first();
        QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("BtnOkay")), Qt::LeftButton);
        QCOMPARE(step->popups().size(), 1);
        // A different object shows that OK ran the sensor check again and opened a fresh popup,
        // and did not simply leave the old one in place.
        QVERIFY(popupsOf<CalibrationSensorPopup>(step).first() != first.data());
        QCOMPARE(received(kCalibrate), calibrations);
        // Cancel only closes it.
        QTest::mouseClick(popupsOf<CalibrationSensorPopup>(step).first()->findChild<QPushButton*>(
                              QStringLiteral("BtnCancel")),
                          Qt::LeftButton);
        QVERIFY(step->popups().isEmpty());
        QVERIFY(!step->isCalibrating());
        // All pressed: OK starts the calibration.
        QTest::keyClick(step, Qt::Key_Return);
        QCOMPARE(popupsOf<CalibrationSensorPopup>(step).size(), 1);
        // The switches change while the popup is already open, so OK must act on the sensors as
        // they are at the tap and not on what was read when the popup opened.
        m_sim.control(QStringLiteral("switches 1 1 1"));
        QTest::mouseClick(popupsOf<CalibrationSensorPopup>(step).first()->findChild<QPushButton*>(
                              QStringLiteral("BtnOkay")),
                          Qt::LeftButton);
        QVERIFY(step->calibrationPopup());
        QCOMPARE(popupsOf<CalibrationSensorPopup>(step).size(), 0);
        QCOMPARE(received(kCalibrate), calibrations);
        // The countdown is never run here, so leaving the wizard interrupts it. The count is
        // compared again after the deferred deletions, to show that neither going home nor
        // destroying the popup sends the calibrate command.
        home();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(received(kCalibrate), calibrations);
    }

    void liftedTestsStartWithoutTheSensorCheck()
    {
        CalibrationWizardScreen* step = openStep(CALIBRATION_SELF_TEST_OTHER_STATE);
        // With no sensor pressed, the other states would open the sensor popup. The lifted test is
        // made in open air, so this state must skip that check and go straight to the self-test
        // screen.
        m_sim.control(QStringLiteral("switches 0 0 0"));
        QTest::keyClick(step, Qt::Key_Return);
        QTRY_COMPARE(topClass(), QStringLiteral("SelfTestScreen"));
        QCOMPARE(qobject_cast<SelfTestScreen*>(top())->type(), SELF_TEST_DEVICE_LIFTED);
        // The wizard is still on the stack under the self-test screen, which is why step may be
        // used here.
        QVERIFY(step->popups().isEmpty());
        home();
    }

    void failuresShowTheirIssueAndKeepTheState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("message");
        // The first code has an issue popup with its own header and text. The second has none and
        // falls back to the general "Warning" with "Calibration Failed". The last row is a check
        // that runs to its end with a negative result, not an error code.
        QTest::newRow("calibration error") << 0 << "set calibration.fail_error 2001" << "Calibration Error"
                                           << "Instrument not on white tile, or internal white dirty";
        QTest::newRow("calibration error without a popup of its own")
            << 0 << "set calibration.fail_error 4321" << "Warning" << "Calibration Failed";
        QTest::newRow("reference check failed") << 1 << "set refcheck.pass 0" << "Warning" << "Reference Check Failed";
    }
    void failuresShowTheirIssueAndKeepTheState()
    {
        QFETCH(int, state);
        QFETCH(QString, setting);
        QFETCH(QString, header);
        QFETCH(QString, message);
        m_sim.control(setting);
        CalibrationWizardScreen* step = openStep(CALIBRATION_STATES(state));
        clickCalibrate(step);
        QPointer<CalibrationPopup> popup = step->calibrationPopup();
        QVERIFY(popup);
        runCountdown(popup);
        // The pointer turns null only when the popup has been deleted, so this waits for its real
        // end and not just for it to be hidden. The notification is looked for after that.
        QTRY_VERIFY_WITH_TIMEOUT(!popup, 10000);
        QTRY_COMPARE(popupsOf<NotificationPopup>(step).size(), 1);
        NotificationPopup* notice = popupsOf<NotificationPopup>(step).first();
        QCOMPARE(notice->headerText(), header);
        QCOMPARE(notice->messageText(), message);
        // The state is compared before and after the OK, since the operator must be able to repeat
        // the same step after a failure.
        QCOMPARE(int(step->state()), state);
        if (state == 1)
            shoot(QStringLiteral("calibration-wizard-reference-failed.png"));
        QTest::mouseClick(notice->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QVERIFY(step->popups().isEmpty());
        QCOMPARE(int(step->state()), state);
        home();
    }

    // The failure is read wherever the operator is taken before its OK:
    // over the lock, which leaves the wizard in its state beneath, or on the
    // job list after the lock's end.
    void failureIsReadWhereverTheOperatorGoes_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("message");
        // The way is a list of control lines sent in order after the failure has appeared. One
        // entry ends the row on the lock, while two lock and unlock again, which leads to the job
        // list.
        QTest::addColumn<QStringList>("way");
        QTest::addColumn<QString>("screen");
        const QString lock = QStringLiteral("state state LOCK");
        const QString unlock = QStringLiteral("state state INIT");
        const QString calibration = QStringLiteral("set calibration.fail_error 4321");
        const QString check = QStringLiteral("set refcheck.pass 0");
        QTest::newRow("calibration failed, the lock")
            << 0 << calibration << "Calibration Failed" << QStringList{lock} << "LockScreen";
        QTest::newRow("calibration failed, the lock and its end")
            << 0 << calibration << "Calibration Failed" << QStringList{lock, unlock} << "JobListScreen";
        QTest::newRow("reference check failed, the lock")
            << 1 << check << "Reference Check Failed" << QStringList{lock} << "LockScreen";
        QTest::newRow("reference check failed, the lock and its end")
            << 1 << check << "Reference Check Failed" << QStringList{lock, unlock} << "JobListScreen";
    }
    void failureIsReadWhereverTheOperatorGoes()
    {
        QFETCH(int, state);
        QFETCH(QString, setting);
        QFETCH(QString, message);
        QFETCH(QStringList, way);
        QFETCH(QString, screen);
        // A lock left by a row before has ended, and its way home has gone by.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getSystemState(), STATE_INIT, 10000);
        m_sim.control(setting);
        // Held by a guarded pointer because in some rows the wizard is deleted in the middle of
        // the test, when the end of the lock goes home.
        QPointer<CalibrationWizardScreen> step = openStep(CALIBRATION_STATES(state));
        QVERIFY(step);
        clickCalibrate(step);
        QPointer<CalibrationPopup> popup = step->calibrationPopup();
        QVERIFY(popup);
        runCountdown(popup);
        QTRY_VERIFY_WITH_TIMEOUT(!popup, 10000);
        QTRY_COMPARE(popupsOf<NotificationPopup>(step).size(), 1);
        for (const QString& line : qAsConst(way)) {
            // The application learns of the lock by polling. If the unlock line followed at once,
            // both changes could fall between two reads and the row would pass no lock at all.
            m_sim.control(line);
            // The lock is seen before it ends.
            if (line.endsWith(QLatin1String("LOCK")))
                QTRY_COMPARE_WITH_TIMEOUT(topClass(), QStringLiteral("LockScreen"), 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(topClass(), screen, 10000);
        QCoreApplication::processEvents();
        const QVector<NotificationPopup*> shown = popupsOf<NotificationPopup>(top());
        // Exactly one popup on the top screen: the message has to follow the operator without
        // being lost on the way or shown twice.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->headerText(), QStringLiteral("Warning"));
        QCOMPARE(shown.first()->messageText(), message);
        QVERIFY(shown.first()->isVisible());
        // The notification's look, not an error's.
        QVERIFY(!qobject_cast<ErrorPopup*>(shown.first()));
        // A wizard still waiting beneath the lock must not keep a copy of its own, or the operator
        // would have to confirm the same failure again after the unlock.
        if (step)
            QVERIFY(popupsOf<NotificationPopup>(step).isEmpty());
        QTest::mouseClick(shown.first()->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Searches the whole widget tree of the master, so a notification left hidden on a covered
        // screen is found too. The deletions are flushed just before, because a popup waiting for
        // deletion would still be a child.
        QVERIFY(m_master->findChildren<NotificationPopup*>().isEmpty());
        // In the rows that end on the lock, the wizard has survived with its state and the lock is
        // lifted only now. In the other rows the unlock was already part of the way.
        if (screen == QLatin1String("LockScreen")) {
            QVERIFY(step);
            QCOMPARE(int(step->state()), state);
            m_sim.control(QStringLiteral("state state INIT"));
        }
        // The lock's end goes home, taking the wizard with it.
        QTRY_VERIFY_WITH_TIMEOUT(!step, 10000);
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getSystemState(), STATE_INIT);
        home();
    }

    void otherIssuesShowOverARunningOperationWithoutEndingIt_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("raise");
        // An empty text means that no notification may appear over the operation, and the test
        // then expects 0 notices instead of 1.
        QTest::addColumn<QString>("shownMessage"); // empty: no popup of its own
        const QString filterBit = QStringLiteral("settings-bits 0x10");
        QTest::newRow("filter reload failing during the calibration") << 0 << filterBit << QString();
        QTest::newRow("a code outside the issue tables from elsewhere during the calibration")
            << 0 << QStringLiteral("7777") << QString();
        QTest::newRow("an error popup from elsewhere during the calibration")
            << 0 << QStringLiteral("2036") << QStringLiteral("Error in shutter motor");
        QTest::newRow("filter reload failing during the reference check") << 1 << filterBit << QString();
        QTest::newRow("a code outside the issue tables from elsewhere during the reference check")
            << 1 << QStringLiteral("7777") << QString();
    }
    void otherIssuesShowOverARunningOperationWithoutEndingIt()
    {
        QFETCH(int, state);
        QFETCH(QString, raise);
        QFETCH(QString, shownMessage);
        // At the usual 400 ms the operation could be over before the issue arrives. The longer
        // duration keeps it running while the issue is raised and examined.
        m_sim.setDuration("calibration.duration_ms", 1500);
        m_sim.setDuration("refcheck.duration_ms", 1500);
        QPointer<CalibrationWizardScreen> step = openStep(CALIBRATION_STATES(state));
        clickCalibrate(step);
        QPointer<CalibrationPopup> popup = step->calibrationPopup();
        QVERIFY(popup);
        runCountdown(popup);
        const SYSTEM_STATE_T busy = state == 0 ? STATE_CALIBRATING : STATE_MEASURING;
        // Waiting for the mirror to show the working state makes sure that the issue falls into
        // the running operation and not into the moment before its start.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getSystemState(), busy, 5000);

        TestSupport::raiseIssueFromElsewhere(m_sim, raise);
        // A failed QVERIFY inside a helper returns only from that helper, so the test has to ask
        // for the failure and stop by itself.
        if (QTest::currentTestFailed())
            return;
        QCoreApplication::processEvents();
        // The operator is still told not to move the instrument.
        QVERIFY(popup);
        QCOMPARE(step->calibrationPopup(), popup.data());
        QVERIFY(!popup->isHidden());
        const QVector<NotificationPopup*> notices = popupsOf<NotificationPopup>(step);
        QCOMPARE(notices.size(), shownMessage.isEmpty() ? 0 : 1);
        if (!shownMessage.isEmpty()) {
            QCOMPARE(notices.first()->messageText(), shownMessage);
            // Later entries of popups() were opened later and lie on top. With the calibration
            // popup at index 0 and the notice at 1, the notice is shown over it.
            QVERIFY(step->popups().indexOf(notices.first()) > step->popups().indexOf(popup.data()));
        }

        // The operation ends on its own verdict. The wizard and its popup
        // each hear the completion in a delivery of their own, which the
        // thread raising it may post apart: the popup's may come after the
        // wizard has moved on.
        if (state == 0) {
            QTRY_COMPARE_WITH_TIMEOUT(step->state(), CALIBRATION_REFERENCE_CHECK_STATE, 10000);
            QTRY_VERIFY(popup && textOf(popup, "labelText") == QStringLiteral("Complete"));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(topClass(), QStringLiteral("JobListScreen"), 10000);
        }
        if (state == 0) {
            // The notice from elsewhere may still be open at this point, so the list need not be
            // empty. It only must not contain a calibration failure, as the calibration itself
            // succeeded.
            for (NotificationPopup* notice : popupsOf<NotificationPopup>(step))
                QVERIFY2(notice->messageText() != QStringLiteral("Calibration Failed"), "shown as failed");
        }
        // Neither init() nor cleanup() resets the durations, so they are put back here for the
        // tests that follow.
        m_sim.control(QStringLiteral("set calibration.duration_ms 400"));
        m_sim.control(QStringLiteral("set refcheck.duration_ms 400"));
        home();
    }

    void referenceCheckFailingWithAnErrorAfterAPassedOneIsNoSuccess()
    {
        // An earlier check passed: the service's stored result reads so.
        QCOMPARE(CmdOut_TriggerReferenceCheck(), STATUS_OK);
        // Asks the service itself and not the mirror. A failed read gives NUM_OF_SYSTEM_STATES,
        // which equals no real state, so the wait below simply tries again.
        auto serviceState = [] {
            SystemStatus status;
            return CmdOut_GetState(status) == STATUS_OK ? status.getSystemState() : NUM_OF_SYSTEM_STATES;
        };
        QTRY_COMPARE_WITH_TIMEOUT(serviceState(), STATE_INIT, 5000);
        // The mirror has seen the end too, so the popup's wait is not misled.
        const int reads = received("0x10000000");
        // The count goes up when a request arrives, and one read may have been under way when it
        // was noted. From 40 reads the wait lasts until 42, so at least one full read has begun
        // after the service was idle and the mirror can be compared directly.
        QTRY_VERIFY(received("0x10000000") >= reads + 2);
        QCOMPARE(DataManager::instance()->getSystemStatus().getSystemState(), STATE_INIT);
        m_sim.setDuration("refcheck.duration_ms", 1500);
        QPointer<CalibrationWizardScreen> step = openStep(CALIBRATION_REFERENCE_CHECK_STATE);
        clickCalibrate(step);
        QPointer<CalibrationPopup> check = step->calibrationPopup();
        runCountdown(check);
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getSystemState(), STATE_MEASURING, 5000);
        // The error arrives in the middle of the second check, while the stored result still says
        // passed. The wizard must take its verdict from the error.
        m_sim.control(QStringLiteral("error 2028 1 1 tile dirty"));
        QTRY_VERIFY_WITH_TIMEOUT(!check, 10000);
        QVERIFY(step);
        QTRY_COMPARE(popupsOf<NotificationPopup>(step).size(), 1);
        QCOMPARE(popupsOf<NotificationPopup>(step).first()->messageText(),
                 QStringLiteral("External white tile too dirty or incorrect white tile"));
        // The check's end has been seen and polling is idle again: the
        // wizard stays, in its state, under the error.
        const int later = received("0x10000000");
        // Three more state reads, say from 50 to 53, give a late success time to close the wizard.
        // Checking at once could pass before the wrong closing had happened.
        QTRY_VERIFY_WITH_TIMEOUT(received("0x10000000") >= later + 3, 5000);
        QVERIFY2(step, "closed as a success over its error");
        QCOMPARE(step->state(), CALIBRATION_REFERENCE_CHECK_STATE);
        QCOMPARE(m_master->currentScreen(), step.data());
        m_sim.control(QStringLiteral("set refcheck.duration_ms 400"));
        home();
    }

    void operationFollowsTheServiceOverALostStateRead_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("white calibration") << 0;
        QTest::newRow("reference check") << 1;
    }
    void operationFollowsTheServiceOverALostStateRead()
    {
        QFETCH(int, state);
        m_sim.setDuration("calibration.duration_ms", 1500);
        m_sim.setDuration("refcheck.duration_ms", 1500);
        QPointer<CalibrationWizardScreen> step = openStep(CALIBRATION_STATES(state));
        clickCalibrate(step);
        QPointer<CalibrationPopup> popup = step->calibrationPopup();
        runCountdown(popup);
        const SYSTEM_STATE_T busy = state == 0 ? STATE_CALIBRATING : STATE_MEASURING;
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getSystemState(), busy, 5000);
        // One state read lost while the service works.
        m_sim.control(QStringLiteral("fault status value=2 code=0x10000000 next=1"));
        if (state == 0) {
            QTRY_COMPARE_WITH_TIMEOUT(step->state(), CALIBRATION_REFERENCE_CHECK_STATE, 10000);
            QVERIFY(popup && textOf(popup, "labelText") == QStringLiteral("Complete"));
            QVERIFY(popupsOf<NotificationPopup>(step).isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(topClass(), QStringLiteral("JobListScreen"), 10000);
        }
        m_sim.control(QStringLiteral("set calibration.duration_ms 400"));
        m_sim.control(QStringLiteral("set refcheck.duration_ms 400"));
        home();
    }

    void operationWhoseStateStaysUnreadableEndsWithItsIssue()
    {
        PollStatus& poller = DataManager::instance()->poller();
        // The poller belongs to the DataManager and is shared by all tests, so the original
        // intervals are kept in a copy and set back at the end.
        const PollStatus::Intervals saved = poller.intervals();
        PollStatus::Intervals shortened = saved;
        // This is how long the state may stay unreadable before the operation is given up.
        // Shortening it to 1500 ms lets the test see that within its 10000 ms wait.
        shortened.sequenceStateLostMs = 1500;
        poller.setIntervals(shortened);
        m_sim.setDuration("calibration.duration_ms", 1500);
        QPointer<CalibrationWizardScreen> step = openStep(CALIBRATION_WHITE_STATE);
        clickCalibrate(step);
        QPointer<CalibrationPopup> popup = step->calibrationPopup();
        runCountdown(popup);
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getSystemState(), STATE_CALIBRATING, 5000);
        // Unlike the single lost read, this fault hits every state read until it is cleared. It is
        // set only after the calibrating state has been seen, so the operation is known to have
        // started.
        m_sim.control(QStringLiteral("fault status value=2 code=0x10000000 all"));
        QTRY_VERIFY_WITH_TIMEOUT(!popup, 10000);
        QTRY_COMPARE(popupsOf<NotificationPopup>(step).size(), 1);
        // The text comes from the refused state read and not from the calibration, whose outcome
        // could not be learned. The wizard stays in its white calibration state.
        QCOMPARE(popupsOf<NotificationPopup>(step).first()->messageText(),
                 QStringLiteral("The instrument refused the request"));
        QCOMPARE(step->state(), CALIBRATION_WHITE_STATE);
        // The fault is lifted before going home, and cleanup() would not do it: with every state
        // read refused, the following tests could not see the service change state.
        m_sim.control(QStringLiteral("clear-faults"));
        poller.setIntervals(saved);
        m_sim.control(QStringLiteral("set calibration.duration_ms 400"));
        home();
    }

    void calibrationRequestsOpenNoSecondWizard()
    {
        CalibrationWizardScreen* step = openStep(CALIBRATION_WHITE_STATE);
        // Both signals would normally lead to a request for calibration. With a wizard already on
        // top they must change nothing, so the stack keeps its two screens, the job list and this
        // wizard, and no popup opens.
        API_SignalMaster::instance()->emitMeasurementIssue(15);
        API_SignalMaster::instance()->emitDisplayCalibrationPopup();
        QCoreApplication::processEvents();
        QCOMPARE(m_master->screens().size(), 2);
        QCOMPARE(m_master->currentScreen(), step);
        QVERIFY(step->popups().isEmpty());
        home();
    }

    void entryScreenCreatesItsPopupOnceAndIgnoreSendsNothing()
    {
        home();
        m_master->onAddScreenToStack(CAL_WIZARD_SCREEN_ID);
        auto* entry = qobject_cast<CalibrationWizard*>(top());
        QVERIFY(entry);
        QTRY_COMPARE(entry->popups().size(), 1);
        // A screen is hidden and shown again whenever another one covers it. Two such rounds must
        // leave the single popup from the first showing and not add one each time.
        entry->hide();
        entry->show();
        entry->hide();
        entry->show();
        QCOMPARE(entry->popups().size(), 1);
        const int calibrations = received(kCalibrate);
        const int measurements = received(kMeasure);
        // Cancel leaves the entry screen for the job list. The two counts taken before the tap
        // must be unchanged, so neither a calibration nor a measurement was requested.
        QTest::mouseClick(entry->neededPopup()->findChild<QPushButton*>(QStringLiteral("BtnCancel")), Qt::LeftButton);
        QTRY_COMPARE(topClass(), QStringLiteral("JobListScreen"));
        QCOMPARE(received(kCalibrate), calibrations);
        QCOMPARE(received(kMeasure), measurements);
    }
};

// The test class is declared in a source file and not in a header, so the generated meta-object
// code has to be included below, after the class is complete.
VELMARIN_TEST_MAIN(tst_CalibrationWizard)
#include "tst_calibrationwizard.moc"

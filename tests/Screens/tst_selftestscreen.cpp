// The self-test run screen against a real service-sim: the tests of a group
// one after the other, each result in its row, the progress popup of the
// long tests, the error popups that pause the run, failed starts, the
// group's completion signal, and one start per test whatever else happens.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "DataManager.h"
#include "FakeClock.h"
#include "GUIAPI.h"
#include "IdleStateWait.h"
#include "IssueFromElsewhere.h"
#include "JobListScreen.h"
#include "NotificationPopup.h"
#include "PollStatus.h"
#include "QueuedSpy.h"
#include "ScreenMaster.h"
#include "SelfTestListItem.h"
#include "SelfTestPopup.h"
#include "SelfTestScreen.h"
#include "ServiceSimRunner.h"
#include "SoundRecorder.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Self-test runs are driven through the real main window and back end against a simulated service.
// They are judged by the rows, popups and headings on the screen and by the number of start
// commands the simulator has received. One window serves the whole class: a run test scripts the
// simulator's test list, opens a run on a stack cut back to the home screen, and waits for the OK
// button. Start counts are compared with a value read beforehand, so the starts of earlier runs do
// not matter.
const char kStart[] = "0x60000101";
// The code of a state read: its arrivals at the simulator measure polling rounds, and faults set
// on it keep the back end from learning the state.
const char kState[] = "0x10000000";

// A missing parent or label gives a marker such as "<no label labelText>" instead of a null
// dereference, so the comparison fails with the label's name in its message.
QString textOf(QWidget* parent, const char* name)
{
    auto* label = parent ? parent->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// Keeps the order of the screen's popup list, so first() is the earliest match in that list. The
// cast also accepts classes derived from T. The screen must not be null.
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

// Returns the raw style sheet, so the expected colours have to match it character by character,
// spaces included. The row must contain the result label, as the pointer is used unchecked.
QString colourOf(SelfTestListItem* row)
{
    return row->findChild<QLabel*>(QStringLiteral("labelTestResult"))->styleSheet();
}

} // namespace

// The simulator and the window are shared by all tests, so what a test scripts stays in force
// until something sets it again. init() puts back the idle wait's timing, the faults and the test
// duration; the test list is replaced by setTests(), which a run test calls before it opens its
// screen.
class tst_SelfTestScreen : public QObject
{
    Q_OBJECT

private:
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    // Declared last and so destroyed first: the window goes before the recorder and the simulator
    // it is linked to.
    std::unique_ptr<ScreenMaster> m_master;

    // Takes the second word of an answer that starts with "OK ", so "OK 7" gives 7. An answer of
    // another form gives -1, which cannot be mistaken for a count; a second word that is no number
    // gives 0.
    int simCount(const QString& line) const
    {
        const QString answer = m_sim.sendControl(line);
        return answer.startsWith(QLatin1String("OK ")) ? answer.section(QLatin1Char(' '), 1, 1).toInt() : -1;
    }
    int received(const char* code) const { return simCount(QStringLiteral("received %1").arg(QLatin1String(code))); }

    // Waits for this many further state reads, which gives the back end time to react before a
    // test asserts that nothing was started. With 40 reads so far and rounds at 2, it returns once
    // 42 have arrived. A timeout marks the test as failed but leaves only this helper, so the
    // caller goes on.
    void letPollingRun(int rounds)
    {
        const int before = received(kState);
        QTRY_VERIFY_WITH_TIMEOUT(received(kState) >= before + rounds, 10000);
    }

    // Does nothing unless the environment variable names a folder. That folder has to exist, since
    // a picture that cannot be saved fails the test. Pending events are handled first so that
    // queued changes are in the picture.
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QCoreApplication::processEvents();
        QVERIFY(m_master->grab().save(dir + QLatin1Char('/') + name));
    }

    // Cuts the stack back to its bottom screen, then destroys at once what is waiting in
    // deleteLater(). Without that last step a closed run screen could live on into the next test,
    // and a QPointer to it would not yet be null.
    void home()
    {
        m_master->onGotoHomeScreen();
        QTRY_COMPARE(m_master->screens().size(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The given tests (location, duration, name) as the service's list.
    void setTests(const QStringList& tests)
    {
        m_sim.control(QStringLiteral("selftest-clear"));
        for (const QString& t : tests)
            m_sim.control(QStringLiteral("selftest-add ") + t);
    }

    // The screen ID is the white tile's ID plus the group's value, so a type of value 2 opens the
    // ID two after the white one; the IDs must therefore follow the order of SELF_TEST_TYPE.
    // Returns null if the top screen is not a run screen.
    SelfTestScreen* openRun(SELF_TEST_TYPE type)
    {
        home();
        m_master->onAddScreenToStack(SCREEN_ID_T(SELF_TEST_SCREEN_WHITE_ID + int(type)));
        return qobject_cast<SelfTestScreen*>(m_master->currentScreen());
    }

    // A run counts as over when its OK button is no longer hidden. isHidden() reads the button's
    // own flag, so the answer does not depend on whether its parents are visible. The wait also
    // ends if the screen is destroyed, so a dead screen is not touched, and the last check then
    // reports it.
    void okFinished(SelfTestScreen* screen)
    {
        QPointer<SelfTestScreen> guard(screen);
        QTRY_VERIFY_WITH_TIMEOUT(!guard || !guard->findChild<QPushButton*>(QStringLiteral("okBtn"))->isHidden(), 20000);
        QVERIFY(guard);
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::makeTemporaryDeviceRoot();
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        QVERIFY(m_sim.start(QStringLiteral("calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                                           "set selftest.duration_ms 200\n")));
        // Address and port have to be in place before the window is shown, because showing it
        // opens the link.
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        Commands::instance()->setWatchdogInterval(100);
        startBackEnd();
        // Comes before the window is built, so that its job list does not start with the ordinary
        // delay.
        JobListScreen::setInitDelay(50);
        m_master.reset(new ScreenMaster);
        // The start-up's synchronisations each go home: let them pass before
        // any run screen opens (the second one comes with the job list's own link).
        QueuedSpy wentHome(API_SignalMaster::instance(), &API_SignalMaster::GoHome);
        // The result of the wait below is discarded: fewer than two signals in time do not fail
        // the set-up by themselves. The two checks after it decide whether the start-up is over.
        m_master->show();
        (void)QTest::qWaitFor([&wentHome] { return wentHome.count() >= 2; }, TestSupport::bound(5000));
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
        // The job list's own start-up is over before any run screen opens.
        QTRY_VERIFY(qobject_cast<JobListScreen*>(m_master->screens().first())->isReady());
        // Set on the class, not on one screen, so this single call covers the run screens of all
        // tests.
        SelfTestScreen::setStartDelay(0);
    }

    // Runs before each test and each data row. Timing, faults and duration are restored here and
    // not at the end of the tests that change them, so a test that stops early at a failed check
    // does not pass its settings on.
    void init()
    {
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        IdleStateWait::setTiming(IdleStateWait::kPollMs, IdleStateWait::kLimitMs);
        m_sim.control(QStringLiteral("clear-faults"));
        m_sim.control(QStringLiteral("set selftest.duration_ms 200"));
    }

    // The order matters: a run that is still waiting for a busy instrument is removed first, since
    // INIT would otherwise let it start a test.
    void cleanup()
    {
        home();
        m_sim.control(QStringLiteral("state state INIT"));
    }

    // Destroys the window while the simulator still exists; m_sim goes only with the test object.
    void cleanupTestCase() { m_master.reset(); }

    void mapTestNameKnowsTheServiceNames_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("shown");
        QTest::newRow("temperature") << "TEMPERATURE TESTS" << "Temperature tests";
        QTest::newRow("reference check on white") << "REFERENCE CHECK ON WHITE" << "Reference check on white";
        QTest::newRow("repeatability") << "REPEATABILITY TESTS" << "Repeatability tests";
        QTest::newRow("effect tile") << "EFFECT TILE TEST" << "Effect tile test";
        QTest::newRow("pressure sensor") << "PRESSURE SENSOR TEST" << "Pressure sensor test";
        QTest::newRow("error logs") << "CHECK ERROR LOGS" << "Check error logs";
        QTest::newRow("white transfer is the white calibration") << "WHITE TRANSFER" << "White Calibration";
        QTest::newRow("any letter case") << "White Transfer" << "White Calibration";
        QTest::newRow("unknown name unchanged") << "Lamp drift" << "Lamp drift";
        QTest::newRow("empty") << "" << "";
    }
    void mapTestNameKnowsTheServiceNames()
    {
        QFETCH(QString, service);
        QFETCH(QString, shown);
        QCOMPARE(mapTestName(service), shown);
        // The row shows the mapped name with a colon but keeps the service's own name: "WHITE
        // TRANSFER" is displayed as "White Calibration:", while getTestName() still returns "WHITE
        // TRANSFER".
        SelfTestListItem row(service, 0, nullptr);
        QCOMPARE(row.displayName(), shown + QLatin1Char(':'));
        QCOMPARE(row.getTestName(), service);
    }

    // The error rows lie on both sides of the code that pauses the run: 4 and 1000 show "Error"
    // and go on, 1001 opens a popup, and 1500 shows "Error" without one. A large number alone
    // therefore does not hold the run.
    void resultsAreShownAsTheirRowsSay_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("errorPopup");
        QTest::addColumn<QString>("heading");
        const QString done = QStringLiteral("White Tile Complete");
        QTest::newRow("0: empty, dark grey") << 0 << "" << "color: rgb(45, 45, 45);" << false << done;
        QTest::newRow("1: pass") << 1 << "Pass" << "color: rgb(0, 146, 69);" << false << done;
        QTest::newRow("2: fail") << 2 << "Fail" << "color: rgb(255, 62, 62);" << false << done;
        QTest::newRow("3: canceled stops the run")
            << 3 << "Canceled" << "color: rgb(28, 117, 188);" << false << "Self Tests Canceled";
        QTest::newRow("4: error, the run goes on") << 4 << "Error" << "color: rgb(255, 62, 62);" << false << done;
        QTest::newRow("1000: error, the run goes on") << 1000 << "Error" << "color: rgb(255, 62, 62);" << false << done;
        QTest::newRow("1001: error popup pauses the run")
            << 1001 << "Error" << "color: rgb(255, 62, 62);" << true << done;
        QTest::newRow("1500: an error without a popup does not stall")
            << 1500 << "Error" << "color: rgb(255, 62, 62);" << false << done;
    }
    // The result under test goes to the first of three tests, and the second one passes, which
    // shows whether the run went on. The third belongs to group 2, so a white tile run lists it
    // but does not start it. Hence a run that goes through sends two starts, and a cancelled one
    // sends one.
    void resultsAreShownAsTheirRowsSay()
    {
        QFETCH(int, result);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        QFETCH(bool, errorPopup);
        QFETCH(QString, heading);
        setTests({QStringLiteral("0 500 TEMPERATURE TESTS"), QStringLiteral("0 500 REPEATABILITY TESTS"),
                  QStringLiteral("2 500 CHECK ERROR LOGS")});
        m_sim.control(QStringLiteral("selftest-outcome 0 %1").arg(result));
        m_sim.control(QStringLiteral("selftest-outcome 1 1"));
        const int starts = received(kStart);
        SelfTestScreen* screen = openRun(SELF_TEST_WHITE_TILE);
        QVERIFY(screen);
        QCOMPARE(textOf(screen, "labelText"), QStringLiteral("White Tile"));
        // Every test of every kind is listed, with an empty result here.
        QCOMPARE(screen->rows().size(), 3);
        QCOMPARE(screen->rows().at(2)->displayName(), QStringLiteral("Check error logs:"));
        // Result 0: empty, in dark grey.
        QCOMPARE(screen->rows().at(2)->resultText(), QString());
        QCOMPARE(colourOf(screen->rows().at(2)), QStringLiteral("color: rgb(45, 45, 45);"));
        SelfTestListItem* first = screen->rows().first();
        if (errorPopup) {
            QTRY_COMPARE_WITH_TIMEOUT(popupsOf<NotificationPopup>(screen).size(), 1, 10000);
            QCOMPARE(first->resultText(), text);
            QCOMPARE(received(kStart), starts + 1);
            shoot(QStringLiteral("calibration-selftest-error.png"));
            // Two more state reads pass with the popup open. The start count stays at one, so it
            // is the button and not the passing of time that lets the run go on.
            letPollingRun(2);
            QCOMPARE(received(kStart), starts + 1);
            QTest::mouseClick(popupsOf<NotificationPopup>(screen).first()->findChild<QPushButton*>(
                                  QStringLiteral("Btn")),
                              Qt::LeftButton);
        }
        if (result == 3) {
            QTRY_COMPARE_WITH_TIMEOUT(textOf(screen, "labelText"), heading, 10000);
            okFinished(screen);
            // OK is already showing; two further polls give a late second start the time to reach
            // the simulator before the count is checked.
            letPollingRun(2);
            QCOMPARE(received(kStart), starts + 1);
        } else {
            okFinished(screen);
            QCOMPARE(textOf(screen, "labelText"), heading);
            QCOMPARE(screen->rows().at(1)->resultText(), QStringLiteral("Pass"));
            QCOMPARE(received(kStart), starts + 2);
        }
        QCOMPARE(first->resultText(), text);
        QCOMPARE(colourOf(first), colour);
        QCOMPARE(first->findChild<QLabel*>(QStringLiteral("labelTestName"))->styleSheet(), colour);
        // OK sends the group's completion, also after a cancel, and closes.
        QSignalSpy white(API_SignalMaster::instance(), &API_SignalMaster::SelfTestWhiteComplete);
        // The click may destroy the screen, so from here on it is reached only through the guard.
        // Being gone and being about to close both count as closed.
        QPointer<SelfTestScreen> guard(screen);
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("okBtn")), Qt::LeftButton);
        // Checked without a wait, so the signal has to be sent while the click is being handled.
        QCOMPARE(white.count(), 1);
        QTRY_VERIFY(!guard || guard->isScreenClosing());
    }

    void groupsSendTheirOwnCompletion_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("shot");
        QTest::newRow("effect tile") << int(SELF_TEST_EFFECT_TILE) << "Reference Tile Complete"
                                     << "calibration-selftest-effect-complete.png";
        QTest::newRow("lifted") << int(SELF_TEST_DEVICE_LIFTED) << "All Tests Complete"
                                << "calibration-selftest-lifted-complete.png";
    }
    // One test is listed for each group, and only the one of the group being run is started. Test
    // 0 belongs to the white tile group, so its row can show a result here only if that was stored
    // earlier; the direct trigger below creates it.
    void groupsSendTheirOwnCompletion()
    {
        QFETCH(int, type);
        QFETCH(QString, heading);
        QFETCH(QString, shot);
        setTests({QStringLiteral("0 500 TEMPERATURE TESTS"), QStringLiteral("1 500 EFFECT TILE TEST"),
                  QStringLiteral("2 500 CHECK ERROR LOGS")});
        m_sim.control(QStringLiteral("selftest-outcome 0 2"));
        // The stored results of the earlier runs are shown on these screens.
        QCOMPARE(CmdOut_TriggerSelfTest(0), STATUS_OK);
        // Triggering only starts the test, so its result is polled for. Beginning at 0 means that
        // the scripted 2 can come only from a successful read.
        unsigned int stored = 0;
        QTRY_VERIFY_WITH_TIMEOUT(CmdOut_GetSelfTestResult(0, stored) == STATUS_OK && stored == 2, 5000);
        // The back end must have seen the end of the direct test as well; otherwise the run would
        // open on a busy instrument and hold back its first start.
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getSystemState(), STATE_INIT);
        SelfTestScreen* screen = openRun(SELF_TEST_TYPE(type));
        // Read straight after opening, with no wait: the stored results are already in the rows
        // when openRun() returns.
        QCOMPARE(screen->rows().first()->resultText(), QStringLiteral("Fail"));
        okFinished(screen);
        QCOMPARE(textOf(screen, "labelText"), heading);
        shoot(shot);
        QSignalSpy effect(API_SignalMaster::instance(), &API_SignalMaster::SelfTestReferenceComplete);
        QSignalSpy other(API_SignalMaster::instance(), &API_SignalMaster::SelfTestOtherComplete);
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("okBtn")), Qt::LeftButton);
        // Each group sends its own signal and not the other's: for the effect tile the counts are
        // 1 and 0, for the lifted group 0 and 1.
        QCOMPARE(effect.count(), type == SELF_TEST_EFFECT_TILE ? 1 : 0);
        QCOMPARE(other.count(), type == SELF_TEST_DEVICE_LIFTED ? 1 : 0);
    }

    // The service answered the test's end but not its result: the row says
    // so and the run does not end as done.
    void unreadableResultsAreErrorsAndTheRunIsNotComplete_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("onlyTheFirst");
        QTest::addColumn<QString>("shot");
        QTest::newRow("white tile, no result readable")
            << int(SELF_TEST_WHITE_TILE) << false << "calibration-selftest-unread.png";
        QTest::newRow("lifted, no result readable") << int(SELF_TEST_DEVICE_LIFTED) << false << "";
        QTest::newRow("white tile, only the first result unreadable") << int(SELF_TEST_WHITE_TILE) << true << "";
    }
    void unreadableResultsAreErrorsAndTheRunIsNotComplete()
    {
        QFETCH(int, type);
        QFETCH(bool, onlyTheFirst);
        QFETCH(QString, shot);
        // Both tests are put into the group being run, so two starts are expected whichever type
        // the data row names.
        setTests({QStringLiteral("%1 500 TEMPERATURE TESTS").arg(type),
                  QStringLiteral("%1 500 REPEATABILITY TESTS").arg(type)});
        m_sim.control(QStringLiteral("selftest-outcome 0 1"));
        m_sim.control(QStringLiteral("selftest-outcome 1 1"));
        // Long enough that the faults are gone before the second test ends.
        if (onlyTheFirst)
            m_sim.setDuration("selftest.duration_ms", 1500);
        // The word "all" keeps the fault in force for every command with this code until
        // clear-faults, whereas "next=1" in other tests uses it up after one.
        m_sim.control(QStringLiteral("fault status value=0x200 code=0x60000102 all"));
        const int starts = received(kStart);
        SelfTestScreen* screen = openRun(SELF_TEST_TYPE(type));
        QVERIFY(screen);
        // The first row's error shows that its result read has already failed. The second test
        // lasts 1500 ms, so clearing the faults now lets its result be read, and the rows end as
        // "Error" and "Pass".
        if (onlyTheFirst) {
            QTRY_COMPARE_WITH_TIMEOUT(screen->rows().first()->resultText(), QStringLiteral("Error"), 10000);
            m_sim.control(QStringLiteral("clear-faults"));
        }
        okFinished(screen);
        QCOMPARE(received(kStart), starts + 2);
        QCOMPARE(screen->rows().first()->resultText(), QStringLiteral("Error"));
        QCOMPARE(colourOf(screen->rows().first()), QStringLiteral("color: rgb(255, 62, 62);"));
        QCOMPARE(screen->rows().at(1)->resultText(), onlyTheFirst ? QStringLiteral("Pass") : QStringLiteral("Error"));
        // One unreadable result is enough for this heading, even when the other test has passed.
        QCOMPARE(textOf(screen, "labelText"), QStringLiteral("Self Tests Incomplete"));
        if (!shot.isEmpty())
            shoot(shot);
    }

    void headingAndOkLieOnTheCard()
    {
        setTests({QStringLiteral("1 500 EFFECT TILE TEST")});
        SelfTestScreen* screen = openRun(SELF_TEST_EFFECT_TILE);
        QVERIFY(screen);
        okFinished(screen);
        auto* card = screen->findChild<QLabel*>(QStringLiteral("icnPopupBkgnd"));
        auto* heading = screen->findChild<QLabel*>(QStringLiteral("labelText"));
        auto* ok = screen->findChild<QPushButton*>(QStringLiteral("okBtn"));
        QVERIFY(card && heading && ok);
        // Drawn whole in its place: a card of another size would be centred
        // and cut, and leave the heading over the screen below.
        QCOMPARE(card->pixmap(Qt::ReturnByValue).size(), card->size());
        QVERIFY(card->geometry().contains(heading->geometry()));
        QVERIFY(card->geometry().contains(ok->geometry()));
        QCoreApplication::processEvents();
        const QImage shown = m_master->grab().toImage();
        // Two pixels inside the corner of the heading's box. The heading's coordinates are used as
        // those of the window, so the screen has to lie at the window's origin and the card at its
        // own place in it. The pixel comes from the whole window, so anything drawn over the card
        // at this point would show.
        const QPoint besideHeading = heading->geometry().topLeft() + QPoint(2, 2);
        QCOMPARE(shown.pixelColor(besideHeading), QColor(Qt::white));
    }

    // The popup goes by the duration in the list, not by the time a test takes. All three run for
    // 600 ms here, yet the tests listed with 1001 and 1500 get a popup of their own and the one
    // with 1000 does not.
    void longTestsGetAProgressPopup()
    {
        // 1001 ms and 1500 ms long, then one of exactly 1000 ms.
        setTests({QStringLiteral("0 1001 WHITE TRANSFER"), QStringLiteral("0 1500 REPEATABILITY TESTS"),
                  QStringLiteral("0 1000 TEMPERATURE TESTS")});
        m_sim.setDuration("selftest.duration_ms", 600);
        SelfTestScreen* screen = openRun(SELF_TEST_WHITE_TILE);
        QTRY_VERIFY(screen->progressPopup());
        // The replaced popup may be destroyed while it is still being compared with. The pointer
        // then turns null, and the check for a different popup below still holds, because it also
        // asks for one to be present.
        QPointer<SelfTestPopup> first = screen->progressPopup();
        QCOMPARE(first->objectName(), QStringLiteral("SelfTestPopup"));
        QCOMPARE(textOf(first, "labelText"), QStringLiteral("White Calibration"));
        QTRY_VERIFY_WITH_TIMEOUT(!first->findChild<QLabel*>(QStringLiteral("labelWarningSubText"))->isHidden(), 5000);
        shoot(QStringLiteral("calibration-selftest-running.png"));
        // The second long test replaces the first popup...
        QTRY_VERIFY_WITH_TIMEOUT(screen->progressPopup() && screen->progressPopup() != first.data(), 10000);
        QPointer<SelfTestPopup> second = screen->progressPopup();
        QCOMPARE(textOf(second, "labelText"), QStringLiteral("Repeatability tests"));
        QCOMPARE(popupsOf<SelfTestPopup>(screen).size(), 1);
        // ...and stays open over the short one after it, until the run ends.
        QTRY_COMPARE_WITH_TIMEOUT(screen->rows().at(1)->resultText(), QStringLiteral("Pass"), 10000);
        QVERIFY(second);
        QCOMPARE(screen->progressPopup(), second.data());
        okFinished(screen);
        QTRY_VERIFY(!second);
        shoot(QStringLiteral("calibration-selftest-complete.png"));
    }

    void liftedTestsNeverShowTheWarning()
    {
        setTests({QStringLiteral("2 1500 PRESSURE SENSOR TEST")});
        m_sim.setDuration("selftest.duration_ms", 800);
        SelfTestScreen* screen = openRun(SELF_TEST_DEVICE_LIFTED);
        QTRY_VERIFY(screen->progressPopup());
        SelfTestPopup* popup = screen->progressPopup();
        QTRY_COMPARE_WITH_TIMEOUT(popup->findChild<QLabel*>(QStringLiteral("labelText"))->text(),
                                  QStringLiteral("Pressure sensor test"), 5000);
        // A missing warning proves something only once the test is under way. So the pending start
        // and the measuring state are awaited and queued events handled before the label is looked
        // at.
        QTRY_VERIFY(screen->isStartPending());
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getSystemState(), STATE_MEASURING, 5000);
        QCoreApplication::processEvents();
        QVERIFY(popup->findChild<QLabel*>(QStringLiteral("labelWarningSubText"))->isHidden());
        okFinished(screen);
    }

    // Guards against a popup's closing being taken for the run's own signal to go on. If it were,
    // a test would be started a second time and the count would exceed three.
    void oneStartPerTestWhenAnUnrelatedErrorPopupCloses()
    {
        setTests({QStringLiteral("0 500 TEMPERATURE TESTS"), QStringLiteral("0 500 REPEATABILITY TESTS"),
                  QStringLiteral("0 500 REFERENCE CHECK ON WHITE")});
        m_sim.setDuration("selftest.duration_ms", 700);
        const int starts = received(kStart);
        SelfTestScreen* screen = openRun(SELF_TEST_WHITE_TILE);
        QTRY_COMPARE_WITH_TIMEOUT(received(kStart), starts + 1, 10000);
        // An error popup that has nothing to do with the run, closed mid-test.
        PopupPanel* unrelated = screen->DaddyPanel::onMeasurementIssue(2036);
        QVERIFY(qobject_cast<ErrorPopup*>(unrelated));
        QTest::mouseClick(unrelated->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        // isStartPending() holds from the wait for a free instrument until the test has ended, not
        // just until the command is sent. True here means that closing the popup did not end the
        // running test.
        QVERIFY(screen->isStartPending());
        okFinished(screen);
        QCOMPARE(received(kStart), starts + 3);
        for (SelfTestListItem* row : screen->rows())
            QCOMPARE(row->resultText(), QStringLiteral("Pass"));
    }

    // An issue raised by something else while a test runs is shown over the
    // run; the test goes on to its own result.
    void otherIssuesLeaveTheRunningTestAlone_data()
    {
        QTest::addColumn<QString>("raise");
        QTest::addColumn<bool>("popup");
        QTest::newRow("filter reload failing") << QStringLiteral("settings-bits 0x10") << false;
        QTest::newRow("a code outside the issue tables") << QStringLiteral("7777") << false;
        QTest::newRow("an error popup from elsewhere") << QStringLiteral("2036") << true;
    }
    void otherIssuesLeaveTheRunningTestAlone()
    {
        QFETCH(QString, raise);
        QFETCH(bool, popup);
        setTests({QStringLiteral("0 500 TEMPERATURE TESTS"), QStringLiteral("0 500 REPEATABILITY TESTS")});
        m_sim.control(QStringLiteral("selftest-outcome 0 1"));
        m_sim.control(QStringLiteral("selftest-outcome 1 1"));
        m_sim.setDuration("selftest.duration_ms", 1500);
        const int starts = received(kStart);
        // Held in a QPointer because an issue from elsewhere could take the screen away while
        // events are handled; the check after the issue would then fail cleanly instead of using a
        // dead object.
        QPointer<SelfTestScreen> screen = openRun(SELF_TEST_WHITE_TILE);
        QTRY_COMPARE_WITH_TIMEOUT(received(kStart), starts + 1, 10000);
        // The issue is raised only once the test is measuring. With a duration of 1500 ms it falls
        // in the middle of the first test and not between two tests.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getSystemState(), STATE_MEASURING, 5000);
        TestSupport::raiseIssueFromElsewhere(m_sim, raise);
        // A failed check inside a helper returns only from the helper, so the test has to ask for
        // itself and stop here.
        if (QTest::currentTestFailed())
            return;
        QCoreApplication::processEvents();
        QVERIFY(screen);
        // Still pending and with an empty result: the issue was taken neither as the end of the
        // test nor as its error.
        QVERIFY(screen->isStartPending());
        QCOMPARE(screen->rows().first()->resultText(), QString());
        if (popup) {
            QTRY_COMPARE(popupsOf<ErrorPopup>(screen).size(), 1);
            QTest::mouseClick(popupsOf<ErrorPopup>(screen).first()->findChild<QPushButton*>(QStringLiteral("Btn")),
                              Qt::LeftButton);
        }
        okFinished(screen);
        QCOMPARE(received(kStart), starts + 2);
        for (SelfTestListItem* row : screen->rows())
            QCOMPARE(row->resultText(), QStringLiteral("Pass"));
    }

    void refusedStartMarksTheTestAndTheRunGoesOn()
    {
        setTests({QStringLiteral("0 500 TEMPERATURE TESTS"), QStringLiteral("0 500 REPEATABILITY TESTS")});
        // Only the next start is answered with status 2. The simulator still counts it as
        // received, so the refused start is the first of the two expected and the second test's
        // start, answered normally, is the other.
        m_sim.control(QStringLiteral("fault status value=2 code=%1 next=1").arg(QLatin1String(kStart)));
        const int starts = received(kStart);
        SelfTestScreen* screen = openRun(SELF_TEST_WHITE_TILE);
        QTRY_COMPARE_WITH_TIMEOUT(popupsOf<NotificationPopup>(screen).size(), 1, 10000);
        QCOMPARE(screen->rows().first()->resultText(), QStringLiteral("Error"));
        QCOMPARE(received(kStart), starts + 1);
        // The injected refusal hides a start the service did carry out: let it end.
        letPollingRun(2);
        QTest::mouseClick(popupsOf<NotificationPopup>(screen).first()->findChild<QPushButton*>(QStringLiteral("Btn")),
                          Qt::LeftButton);
        okFinished(screen);
        QCOMPARE(received(kStart), starts + 2);
        QCOMPARE(screen->rows().first()->resultText(), QStringLiteral("Error"));
        QCOMPARE(screen->rows().at(1)->resultText(), QStringLiteral("Pass"));
        // A test that ended without a result leaves the run not complete.
        QCOMPARE(textOf(screen, "labelText"), QStringLiteral("Self Tests Incomplete"));
    }

    void runGoesOnOverALostStateRead()
    {
        setTests({QStringLiteral("0 500 TEMPERATURE TESTS"), QStringLiteral("0 500 REPEATABILITY TESTS")});
        m_sim.control(QStringLiteral("selftest-outcome 0 1"));
        m_sim.control(QStringLiteral("selftest-outcome 1 1"));
        m_sim.setDuration("selftest.duration_ms", 1000);
        const int starts = received(kStart);
        SelfTestScreen* screen = openRun(SELF_TEST_WHITE_TILE);
        QTRY_COMPARE_WITH_TIMEOUT(received(kStart), starts + 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getSystemState(), STATE_MEASURING, 5000);
        // One state read lost while the test runs: its result still comes.
        m_sim.control(QStringLiteral("fault status value=2 code=%1 next=1").arg(QLatin1String(kState)));
        okFinished(screen);
        QCOMPARE(received(kStart), starts + 2);
        for (SelfTestListItem* row : screen->rows())
            QCOMPARE(row->resultText(), QStringLiteral("Pass"));
        // The lost read must not reach the operator as a notice either; the next successful poll
        // makes up for it.
        QVERIFY(popupsOf<NotificationPopup>(screen).isEmpty());
    }

    void runWhoseStateStaysUnreadableShowsTheIssueAndGoesOn()
    {
        // The poller is shared by all tests, so its intervals are saved and put back further down.
        // The time after which an unreadable state ends a test is cut to 1500 ms, which lets the
        // limit pass within the waits used here.
        PollStatus& poller = DataManager::instance()->poller();
        const PollStatus::Intervals saved = poller.intervals();
        PollStatus::Intervals shortened = saved;
        shortened.sequenceStateLostMs = 1500;
        poller.setIntervals(shortened);
        setTests({QStringLiteral("0 500 TEMPERATURE TESTS"), QStringLiteral("0 500 REPEATABILITY TESTS")});
        m_sim.control(QStringLiteral("selftest-outcome 0 1"));
        m_sim.control(QStringLiteral("selftest-outcome 1 1"));
        m_sim.setDuration("selftest.duration_ms", 1500);
        const int starts = received(kStart);
        SelfTestScreen* screen = openRun(SELF_TEST_WHITE_TILE);
        QTRY_COMPARE_WITH_TIMEOUT(received(kStart), starts + 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getSystemState(), STATE_MEASURING, 5000);
        // From here on every state read fails. The simulator still finishes the test, but the back
        // end cannot learn of it, so only the time limit can end the wait.
        m_sim.control(QStringLiteral("fault status value=2 code=%1 all").arg(QLatin1String(kState)));
        // Not left waiting: the test ends with the issue, shown.
        QTRY_COMPARE_WITH_TIMEOUT(popupsOf<NotificationPopup>(screen).size(), 1, 10000);
        QCOMPARE(popupsOf<NotificationPopup>(screen).first()->messageText(),
                 QStringLiteral("The instrument refused the request"));
        QCOMPARE(screen->rows().first()->resultText(), QStringLiteral("Error"));
        m_sim.control(QStringLiteral("clear-faults"));
        poller.setIntervals(saved);
        // INIT has to be seen before the popup is closed, so that the second test starts on an
        // instrument known to be idle.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getSystemState(), STATE_INIT, 5000);
        // Closing it goes on with the next test.
        QTest::mouseClick(popupsOf<NotificationPopup>(screen).first()->findChild<QPushButton*>(QStringLiteral("Btn")),
                          Qt::LeftButton);
        okFinished(screen);
        QCOMPARE(received(kStart), starts + 2);
        QCOMPARE(screen->rows().first()->resultText(), QStringLiteral("Error"));
        QCOMPARE(screen->rows().at(1)->resultText(), QStringLiteral("Pass"));
        QCOMPARE(textOf(screen, "labelText"), QStringLiteral("Self Tests Incomplete"));
    }

    void busyServiceIsAwaitedWithinABound()
    {
        // Created before the screen opens, so the wait for a free instrument is measured on this
        // clock from its beginning and the 30000 ms limit can pass without real waiting.
        TestSupport::FakeClock clock;
        IdleStateWait::setTiming(50, 30000);
        setTests({QStringLiteral("0 500 TEMPERATURE TESTS")});
        m_sim.control(QStringLiteral("state state STATE_BUSY"));
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getSystemState(), STATE_BUSY);
        const int starts = received(kStart);
        SelfTestScreen* screen = openRun(SELF_TEST_WHITE_TILE);
        QTRY_VERIFY(screen->isStartPending());
        // Polling goes on while the fake clock stands still: the limit is not reached, and no
        // start may be sent to a busy instrument.
        letPollingRun(2);
        QCOMPARE(received(kStart), starts);
        // Advances by exactly the limit, which must already be enough to end the wait with the
        // notice.
        clock.advance(30000);
        QTRY_COMPARE(popupsOf<NotificationPopup>(screen).size(), 1);
        QCOMPARE(popupsOf<NotificationPopup>(screen).first()->messageText(),
                 QStringLiteral("The instrument is busy. Please try again"));
        QCOMPARE(screen->rows().first()->resultText(), QStringLiteral("Error"));
        m_sim.control(QStringLiteral("state state INIT"));
        QTest::mouseClick(popupsOf<NotificationPopup>(screen).first()->findChild<QPushButton*>(QStringLiteral("Btn")),
                          Qt::LeftButton);
        okFinished(screen);
        // The instrument is free again, yet the test that was given up is not tried once more: the
        // start count stays where it was before the run.
        letPollingRun(2);
        QCOMPARE(received(kStart), starts);
    }

    // The busy notice is read wherever the operator is taken before its
    // OK. Read over the lock, the run goes on with its next test (which
    // waits for the instrument to be free); read on the job list after the
    // lock's end, nothing more starts.
    void busyNoticeIsReadWhereverTheOperatorGoes_data()
    {
        // "way" lists the simulator commands sent one after the other while the notice is open;
        // "screen" is the class expected on top after the last of them.
        QTest::addColumn<QStringList>("way");
        QTest::addColumn<QString>("screen");
        const QString lock = QStringLiteral("state state LOCK");
        QTest::newRow("the lock") << QStringList{lock} << QStringLiteral("LockScreen");
        QTest::newRow("the lock and its end") << QStringList{lock, QStringLiteral("state state INIT")}
                                              << QStringLiteral("JobListScreen");
    }
    void busyNoticeIsReadWhereverTheOperatorGoes()
    {
        QFETCH(QStringList, way);
        QFETCH(QString, screen);
        const QString busy = QStringLiteral("The instrument is busy. Please try again");
        TestSupport::FakeClock clock;
        IdleStateWait::setTiming(50, 30000);
        setTests({QStringLiteral("0 500 TEMPERATURE TESTS"), QStringLiteral("0 500 REPEATABILITY TESTS")});
        m_sim.control(QStringLiteral("state state STATE_BUSY"));
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getSystemState(), STATE_BUSY);
        const int starts = received(kStart);
        QPointer<SelfTestScreen> run = openRun(SELF_TEST_WHITE_TILE);
        QTRY_VERIFY(run->isStartPending());
        clock.advance(30000);
        QTRY_COMPARE(popupsOf<NotificationPopup>(run).size(), 1);
        // Reaching the limit has ended the wait. Nothing is pending while the notice is open, so a
        // pending start found after the click can only mean that the run went on.
        QVERIFY(!run->isStartPending());
        auto topClass = [this] { return QString::fromLatin1(m_master->currentScreen()->metaObject()->className()); };
        for (const QString& line : qAsConst(way)) {
            m_sim.control(line);
            // The lock is seen before it ends.
            if (line.endsWith(QLatin1String("LOCK")))
                QTRY_COMPARE_WITH_TIMEOUT(topClass(), QStringLiteral("LockScreen"), 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(topClass(), screen, 10000);
        QCoreApplication::processEvents();
        auto* holder = qobject_cast<DaddyPanel*>(m_master->currentScreen());
        QVERIFY(holder);
        // The notice is looked for on whatever screen is on top, so it has to have followed the
        // operator there, as one copy with the same text.
        const QVector<NotificationPopup*> shown = popupsOf<NotificationPopup>(holder);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->messageText(), busy);
        QVERIFY(shown.first()->isVisible());
        // Asks which widget lies at the popup's centre on the display. It has to belong to the
        // main window, so no other window covers the notice.
        QCOMPARE(QApplication::widgetAt(shown.first()->mapToGlobal(shown.first()->rect().center()))->window(),
                 m_master.get());
        // Under the lock the run screen still exists, and the notice must have left it; after the
        // lock's end the screen may already be gone.
        if (run)
            QVERIFY(popupsOf<NotificationPopup>(run).isEmpty());
        QTest::mouseClick(shown.first()->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Destroys the closed popup now, so the search below finds only what is really left. It
        // covers the whole window, which also rules out a second copy on a lower screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_master->findChildren<NotificationPopup*>().isEmpty());
        // Under the lock the run goes on to its second test, whose start is held back because the
        // instrument is not free. On the job list the run screen itself has to disappear.
        if (screen == QLatin1String("LockScreen")) {
            QVERIFY(run);
            QVERIFY2(run->isStartPending(), "the run did not go on after its notice was read");
        } else {
            QTRY_VERIFY(!run);
        }
        // Gone before the instrument is free: nothing is started later.
        home();
        m_sim.control(QStringLiteral("state state INIT"));
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getSystemState(), STATE_INIT);
        letPollingRun(2);
        QCOMPARE(received(kStart), starts);
    }

    void closingDuringTheWaitSendsNothingLater()
    {
        setTests({QStringLiteral("0 500 TEMPERATURE TESTS"), QStringLiteral("0 500 REPEATABILITY TESTS")});
        m_sim.control(QStringLiteral("state state STATE_BUSY"));
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getSystemState(), STATE_BUSY);
        const int starts = received(kStart);
        QPointer<SelfTestScreen> screen = openRun(SELF_TEST_WHITE_TILE);
        QTRY_VERIFY(screen->isStartPending());
        home();
        // The guard turns null only when the screen is destroyed, not when it is merely hidden, so
        // this has to hold before the instrument is set free.
        QTRY_VERIFY(!screen);
        m_sim.control(QStringLiteral("state state INIT"));
        // Four state reads after INIT give a wait that outlived its screen the chance to send a
        // start; neither of the two tests may be started.
        letPollingRun(4);
        QCOMPARE(received(kStart), starts);
    }
};

VELMARIN_TEST_MAIN(tst_SelfTestScreen)
#include "tst_selftestscreen.moc"

// The notices and questions the screens build in code, each reached as the
// operator reaches it: the whole program over the real back end and a real
// service-sim in the state that raises it (a full store, a refused save, an
// online-mode job...), driven by taps. Each flow checks what the popup says
// and that nothing was sent that the popup holds back. With
// VELMARIN_SCREENSHOT_DIR set the main window is also written there as PNG
// files, for the documentation.

#include "DataManager.h"
#include "FlowFixture.h"
#include "JobKeypadScreen.h"
#include "JobSummaryEditSelectionItem.h"
#include "KeyboardFinger.h"
#include "MonotonicClock.h"
#include "NotificationPopup.h"
#include "PopupPanel.h"
#include "ScreenMaster.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

#include <atomic>

namespace {
// Codes of the commands whose arrival the flows count. Keep them equal to what the program sends:
// a wrong code would count 0, and a check that nothing was sent would pass without testing
// anything.
constexpr long kAddJob = 0x40010030;
constexpr long kDeleteJob = 0x40010040;
constexpr long kEditJob = 0x40010050;
constexpr long kJobSaved = 0x40010070;
constexpr long kTargetingOn = 0x41000200;
constexpr long kTargetingOff = 0x41000210;
constexpr long kTargetingInfo = 0x41000220;
// Number of the service parameter that holds the online job's name; the last flow sets it and
// later reads it back.
constexpr int kOnlineModeJob = 1050;

// "Fender" is open and downloaded; "Door" was made here and is complete.
const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "job-add f1 Fender\n"
                         "job-add local_0001 Door\n"
                         "job-samples 5 Door\n"
                         "set jobs.max 1000\n";
} // namespace

// The flows share one running program and one service-sim, both started in initTestCase. What a
// flow changes in the service lasts until reset() or cleanup() undoes it, so a new setting used by
// a flow needs its counterpart there.
class tst_ScreenGallery : public QObject
{
    Q_OBJECT

private:
    FlowFixture m_flow;
    QElapsedTimer m_clock;
    // Milliseconds added to the program's clock. It is atomic because the clock function may be
    // asked from another thread than the one in which the tests add to it.
    std::atomic<qint64> m_skipped{0};

    // The program's clock a second on: the flows follow each other faster
    // than a finger, and a button's debounce would take a first tap for a
    // bounce of the last flow's.
    void later() { m_skipped += 1000; }

    // Without the environment variable this does nothing, so the checks of a flow must not depend
    // on it. The QVERIFY inside returns from this helper only: the flow is marked failed but runs
    // on.
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        // Lets pending layout and paint events finish, so that the picture shows the state just
        // checked.
        QCoreApplication::processEvents();
        QDir().mkpath(dir);
        QVERIFY(m_flow.master()->grab().save(dir + QLatin1Char('/') + name));
    }

    // Null when there is no popup or the top one is of another type. The flows wait for a
    // NotificationPopup before they use the result.
    NotificationPopup* notice() const { return qobject_cast<NotificationPopup*>(m_flow.topPopup()); }


    // A completed job's details, usable (the sample load's overlay gone).
    bool openDetails(const QString& name)
    {
        if (!m_flow.openJob(name, true) || !m_flow.waitForScreen(QStringLiteral("JobMeasureScreen")))
            return false;
        // The screen's name alone is not enough, since the screen can be on top while it is still
        // disabled. The stack is compared as a whole, so a further screen above the details also
        // keeps the wait going.
        return QTest::qWaitFor(
            [this] {
                return m_flow.top() && m_flow.top()->isEnabled()
                       && m_flow.stackNames() == QStringList({QStringLiteral("JobListScreen"), QStringLiteral("JobMeasureScreen")});
            },
            TestSupport::bound(10000));
    }

    // Repeats until the tap has succeeded or the time is up. A row that is not there yet, a
    // disabled screen and a failed tap all lead to another try.
    bool tapDetailsRow(const QString& description)
    {
        return QTest::qWaitFor(
            [&] {
                // Looked up again on each poll, because the event loop runs in between and the
                // screen can be replaced meanwhile.
                QWidget* details = m_flow.top();
                if (!details || !details->isEnabled())
                    return false;
                for (auto* row : details->findChildren<JobSummaryEditSelectionItem*>()) {
                    // Rows are told apart by their label, and a hidden row with the same label is
                    // passed over.
                    if (row->description() == description && row->isVisible())
                        return m_flow.tap(row, QPoint(150, 30));
                }
                return false;
            },
            TestSupport::bound(10000));
    }

    // Gives the value without the leading "OK ". An answer of "OK" alone gives an empty string,
    // because mid(3) starts past its end. A refusal is wrapped in angle brackets, so it cannot be
    // mistaken for an empty value.
    QString serviceParameter(int number)
    {
        const QString answer = m_flow.sim().sendControl(QStringLiteral("parameter %1").arg(number));
        return answer.startsWith(QLatin1String("OK")) ? answer.mid(3) : QStringLiteral("<%1>").arg(answer);
    }

private slots:
    void initTestCase()
    {
        // The settings are made before the program starts, so that it finds them from the
        // beginning.
        UserParams::instance()->setEnableViewMeasurements(true);
        UserParams::instance()->setAllowSync(false);
        m_clock.start();
        // The time is a base plus real time plus the skipped seconds: 250 ms after the start and
        // after two calls of later() it is 1000000 + 250 + 2000 = 1002250. It is installed before
        // the start, so the program does not see a change from one clock to another.
        setMonotonicClock([this] { return 1000000 + m_clock.elapsed() + m_skipped.load(); });
        QVERIFY2(m_flow.start(QString::fromLatin1(kScenario)), m_flow.why());
    }

    void init()
    {
        // Reset comes first, then the clock moves on, so the first tap of the new flow is well
        // apart from the last one of the flow before.
        QVERIFY2(m_flow.reset(), m_flow.why());
        later();
    }

    void cleanup()
    {
        // Puts back both limits that the full-store rows lower. Qt Test calls cleanup after a
        // failed test too, so a failure there does not leave the service full for the next flow.
        m_flow.control(QStringLiteral("set jobs.max 1000"));
        m_flow.control(QStringLiteral("set memory.max_measurements 5000"));
    }

    void cleanupTestCase()
    {
        m_flow.finish();
        // The clock function captures this object, so it is taken out before the object goes, and
        // only after the program that uses it has been finished.
        setMonotonicClock({});
    }

    void fullStoreRefusesBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("newJob");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shot");
        // The scenario already holds two jobs, Fender and Door, so a limit of 2 leaves no place
        // for a third.
        QTest::newRow("as many jobs as the service holds: no new job")
            << "set jobs.max 2" << true
            << "A new job cannot be created until one or more existing jobs are removed from the instrument."
            << "joblist-jobs-full.png";
        // Door already holds five samples. With a limit of 9 there is room for 9 - 5 = 4 more, one
        // fewer than the open job needs.
        QTest::newRow("no room for the open job's five samples: no targeting")
            << "set memory.max_measurements 9" << false
            << "There is not enough memory to complete the requested Job. Please remove existing jobs to free up memory."
            << "joblist-measurements-full.png";
    }

    void fullStoreRefusesBeforeAnythingIsSent()
    {
        QFETCH(QString, limit);
        QFETCH(bool, newJob);
        QFETCH(QString, message);
        QFETCH(QString, shot);
        QVERIFY2(m_flow.control(limit), m_flow.why());
        // The two limits are met on different ways: the job limit on the button for a new job, the
        // sample limit on opening the job that would be measured.
        if (newJob)
            QVERIFY2(m_flow.tap(QStringLiteral("BtnAddJob")), m_flow.why());
        else
            QVERIFY2(m_flow.openJob(QStringLiteral("Fender"), false), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("NotificationPopup")), m_flow.why());
        QCOMPARE(notice()->headerText(), QStringLiteral("Instrument Is Full"));
        QCOMPARE(notice()->messageText(), message);
        shoot(shot);
        // Counted while the notice is still open: the refusal has to come from the program itself,
        // before it asks the service for anything.
        QCOMPARE(m_flow.received(kAddJob), 0);
        QCOMPARE(m_flow.received(kTargetingOn), 0);
        QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
        QTRY_VERIFY(m_flow.popups().isEmpty());
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
    }

    void detailsBackAsksBeforeDeletingTheJob()
    {
        QVERIFY2(openDetails(QStringLiteral("Door")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("DeletePopup")), m_flow.why());
        QVERIFY2(m_flow.findText(QStringLiteral("Delete Job?")), "no delete question");
        QVERIFY2(m_flow.findText(QStringLiteral("The entire job and all samples will be permanently deleted.")),
                 "the question does not say what goes");
        shoot(QStringLiteral("jobdetails-delete.png"));
        QVERIFY2(m_flow.tap(QStringLiteral("BtnCancel")), m_flow.why());
        QTRY_VERIFY(m_flow.popups().isEmpty());
        QCOMPARE(m_flow.topName(), QStringLiteral("JobMeasureScreen"));
        // Counted after the popup has gone, so a delete sent by the back button or by Cancel would
        // show here.
        QCOMPARE(m_flow.received(kDeleteJob), 0);
    }

    void refusedSaveKeepsTheDetailsOpen()
    {
        QVERIFY2(openDetails(QStringLiteral("Door")), m_flow.why());
        // Announced before the tap, because the refused save is what raises this warning.
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("the job could not be saved")));
        // The code is that of kJobSaved, and the fault holds for the next such command only. That
        // is why the second try below succeeds without anything being cleared.
        QVERIFY2(m_flow.control(QStringLiteral("fault status value=2 code=0x40010070 next=1")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnNext")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("NotificationPopup")), m_flow.why());
        QCOMPARE(notice()->headerText(), QStringLiteral("Job Not Saved"));
        QCOMPARE(m_flow.topName(), QStringLiteral("JobMeasureScreen"));
        shoot(QStringLiteral("jobdetails-save-failed.png"));
        QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
        QTRY_VERIFY(m_flow.popups().isEmpty());

        // Tried again, the save goes through and the details close.
        later();
        QVERIFY2(m_flow.tap(QStringLiteral("BtnNext")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        // Both attempts reached the service: the refused one is in the history along with the one
        // that went through.
        QCOMPARE(m_flow.history(kJobSaved).size(), 2);
    }

    void emptyNameIsRefusedOnTheKeyboard()
    {
        QVERIFY2(openDetails(QStringLiteral("Door")), m_flow.why());
        QVERIFY2(tapDetailsRow(QStringLiteral("Name:")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobNameEditScreen")), m_flow.why());
        // The QPointer becomes null if the screen is deleted. Checked again at the end, it shows
        // that this very keyboard survived the notice and was not replaced by a new one.
        QPointer<JobKeypadScreen> keyboard = qobject_cast<JobKeypadScreen*>(m_flow.top());
        QVERIFY(keyboard);
        KeyboardFinger::clear(keyboard);
        // A single blank has to be refused like no text at all. The field is cleared first because
        // the job already has a name.
        QCOMPARE(KeyboardFinger::type(keyboard, QStringLiteral(" ")), QString());
        KeyboardFinger::click(keyboard, "BtnNext");
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("NotificationPopup")), m_flow.why());
        QCOMPARE(notice()->headerText(), QStringLiteral("Job Name cannot be empty"));
        QCOMPARE(notice()->messageText(), QStringLiteral("Enter a unique job name that is not empty"));
        shoot(QStringLiteral("editors-name-empty.png"));
        QCOMPARE(m_flow.received(kEditJob), 0);
        QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
        QTRY_VERIFY(m_flow.popups().isEmpty());
        QVERIFY(keyboard);
        QCOMPARE(m_flow.topName(), QStringLiteral("JobNameEditScreen"));
    }

    void targetingBackAsksBeforeDeletingTheSamples()
    {
        QVERIFY2(m_flow.openJob(QStringLiteral("Fender"), false), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreen")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("DeletePopup")), m_flow.why());
        QVERIFY2(m_flow.findText(QStringLiteral("Stop Measuring?")), "no stop question");
        // A downloaded job keeps itself: only its samples are named.
        QVERIFY2(m_flow.findText(QStringLiteral("All measured samples from this job will be permanently deleted.")),
                 "the question does not say what goes");
        shoot(QStringLiteral("targeting-stop.png"));
        QVERIFY2(m_flow.tap(QStringLiteral("BtnCancel")), m_flow.why());
        QTRY_VERIFY(m_flow.popups().isEmpty());
        QCOMPARE(m_flow.topName(), QStringLiteral("TargetingScreen"));
        QCOMPARE(m_flow.received(kDeleteJob), 0);
        // Cancel means that measuring goes on, so not even the command that switches targeting off
        // may have been sent.
        QCOMPARE(m_flow.received(kTargetingOff), 0);
    }

    void onlineModeJobTargetsUntilItsExit()
    {
        // The service names a job for online measuring: its targeting opens by itself.
        QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 Fender").arg(kOnlineModeJob)), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreenLabMode")), m_flow.why());
        QVERIFY2(m_flow.waitForText(QStringLiteral("Fender")), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.received(kTargetingOn) >= 1, 10000);
        // The live loop has brought the service's picture.
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.received(kTargetingInfo) > 2, 10000);
        shoot(QStringLiteral("targeting-online.png"));

        QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("DeletePopup")), m_flow.why());
        QVERIFY2(m_flow.findText(QStringLiteral("Exit Online Mode?")), "no exit question");
        QVERIFY2(m_flow.findText(QStringLiteral("Exit")), "no exit button");
        shoot(QStringLiteral("targeting-online-exit.png"));

        // Leaving clears the service's online job and deletes nothing.
        QVERIFY2(m_flow.tap(QStringLiteral("BtnConfirm")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        // Polled, since the screen can change before the service has the cleared value. Only a
        // plain "OK" with nothing after it gives the empty string compared here.
        QTRY_COMPARE(serviceParameter(kOnlineModeJob), QString());
        // The program's own flag has to go as well as the service's parameter.
        QTRY_VERIFY(!UserParams::instance()->getLabModeEnabled());
        QCOMPARE(m_flow.received(kDeleteJob), 0);
        QVERIFY2(m_flow.waitForText(QStringLiteral("Fender")), "the online job left the list");
    }
};

VELMARIN_TEST_MAIN(tst_ScreenGallery)
#include "tst_screengallery.moc"

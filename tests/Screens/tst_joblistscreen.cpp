// The job list against a real service-sim, driven by taps on its named
// widgets: start-up, the rows of both tabs, the checks before a new or an
// opened job, the wait for the idle state, the popups, copy and delete.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "DataManager.h"
#include "DeletePopup.h"
#include "FlickList.h"
#include "GUIAPI.h"
#include "HeldDelete.h"
#include "JobActionsPopup.h"
#include "JobListQuickSelectionItem.h"
#include "JobListScreen.h"
#include "JobListSelectionItem.h"
#include "JobOutCommands.h"
#include "KLabel.h"
#include "NotificationPopup.h"
#include "QueuedSpy.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SignalReceivers.h"
#include "SoundRecorder.h"
#include "StartupMark.h"
#include "SyncObject.h"
#include "TcpClient.h"
#include "TargetingScreen.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "UserParams.h"
#include "WebSyncButton.h"
#include "WebSyncWidget.h"
#include "XPushButton.h"

#include <QImage>
#include <QLabel>
#include <QListWidgetItem>
#include <QPixmap>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// The sync thread's upload failures, counted in the test's thread: a spy
// would count them in the sync thread while the test reads the count. Each
// arrives after the screen manager's own queued answer to it.
class UploadFailures : public QObject
{
public:
    // The object must be made in the test's thread and after the window exists: its connection
    // then comes after the screen manager's, and Qt posts a signal to its receivers in the order
    // they connected. Both functions that use it call refuseUploadsOf(), and with it
    // buildScreen(), first.
    UploadFailures()
    {
        // The third argument, this, is what moves the count to the test's thread: Qt runs the
        // lambda in the thread of that context object, through its event queue. The count
        // therefore grows only while the test processes events, as QTRY_COMPARE does.
        connect(SyncObject::instance(), &SyncObject::syncJobFailed, this, [this] { ++m_count; });
    }
    int count() const { return m_count; }
    // Lets one object count a second burst from zero, so that the wait for the next refusal is not
    // met by the failures of the first.
    void clear() { m_count = 0; }

private:
    // A plain int is enough, as the lambda, count() and clear() run in the test's thread.
    int m_count = 0;
};

// The two calibration lines differ in one figure, 100000 here and 0 in the next.
// waitForCalibration() tells them apart by whether the data manager's nextExternalWhiteCal is
// above zero.
const char kValidCalibration[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5";
const char kExpiredCalibration[] = "calibration external 0 2024-02-28T17:45:12 0 24.5";

// The class name comes from the meta-object of the screen itself, not from the pointer's static
// type, so a test can expect a screen such as CalibrationWizard by its name without including its
// header.
QString topClass(const ScreenMaster& master)
{
    return QString::fromLatin1(master.currentScreen()->metaObject()->className());
}

// The search goes down through all descendants and yields null when no widget has both the name
// and the type. Most callers use the result unchecked, so an object name changed in the product
// stops a test here with a crash rather than a failed comparison.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

// The text of a named label, or a text that no comparison expects.
QString textOf(QWidget* parent, const char* name)
{
    // A null parent or a missing label gives a text with the label's name in it, so that a failed
    // comparison prints which label was looked for instead of crashing the run.
    auto* label = parent ? parent->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// The popups the screen holds, of one class.
template <typename T>
QVector<T*> popupsOf(JobListScreen* screen)
{
    // The result is a snapshot of plain pointers. Once a popup may have been closed, ask again, or
    // hold it in a QPointer as the tests do that change the list under an open popup.
    QVector<T*> out;
    for (PopupPanel* p : screen->popups()) {
        // The cast accepts subclasses too: an ErrorPopup is found when asking for
        // NotificationPopup, so a count of notifications includes the errors.
        if (auto* t = qobject_cast<T*>(p))
            out << t;
    }
    return out;
}

QStringList shownButtons(QWidget* popup)
{
    // The texts come in the order of the names in the loop, whatever the layout, so the expected
    // lists in the data rows must keep that order: start, copy, send, delete, cancel.
    QStringList out;
    for (const char* name : {"BtnViewEditStart", "BtnCopy", "BtnSync", "BtnDelete", "BtnCancel"}) {
        auto* b = child<QPushButton>(popup, name);
        // isHidden() asks whether the button itself was hidden. isVisible() would also be false
        // while a parent is not on screen, and every button would then be missing from the list.
        if (b && !b->isHidden())
            out << b->text();
    }
    return out;
}

} // namespace

// Qt Test calls the private slots without parameters in the order they are declared, and the
// window, the simulator and the rows already made carry over from one function to the next. Each
// function therefore sets up its own jobs with buildScreen() and resetJobs(), while init() and
// cleanup() put the shared settings back.
class tst_JobListScreen : public QObject
{
    Q_OBJECT

private:
    // One simulator serves the whole run, so its counters of received commands keep growing. Tests
    // compare them with a figure taken just before the tap, or clear the history first.
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    // Made by the first function that needs it, then reused. It is declared after the simulator
    // and the recorder, so it would also be destroyed before them.
    std::unique_ptr<ScreenMaster> m_master;
    // The last state announced by the data manager, written by the connection made in
    // initTestCase(). It keeps its value between functions, so waitForState() returns without a
    // wait when the state asked for is the one already announced.
    SYSTEM_STATE_T m_uiState = STATE_POWER_UP;

    // The job list is the bottom of the screen stack, so it is found there even with settings or
    // targeting on top of it. Valid only once the window exists.
    JobListScreen* jobList() const { return qobject_cast<JobListScreen*>(m_master->screens().first()); }

    // Takes the second word of an answer that starts with OK: "OK 3" gives 3, and "OK 2001 5 0"
    // would give 2001. A refusal gives -1, which no real count can equal.
    int simCount(const QString& line) const
    {
        const QString answer = m_sim.sendControl(line);
        return answer.startsWith(QLatin1String("OK ")) ? answer.section(QLatin1Char(' '), 1, 1).toInt() : -1;
    }

    // Empties the service's job store, runs the control lines and waits until
    // the list shows the jobs.
    void resetJobs(const QStringList& lines, int expectedJobs)
    {
        // A delete without a name empties the store. A QCOMPARE that fails in a helper such as
        // this leaves only the helper, not the test function that called it; a caller that must
        // not go on asks currentTestFailed().
        QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_T(STATUS_OK));
        // Both zero waits are needed before the new jobs are sent. Going from two old jobs to two
        // new ones, a wait for the count 2 alone would be met at once by the old jobs, and the
        // test would tap rows that are about to change.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getAllJobs().size(), 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(jobList()->openJobCount() + jobList()->completedJobCount(), 0, 10000);
        for (const QString& line : lines)
            m_sim.control(line);
        // Generous: several hundred rows take their time under the sanitizers.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getAllJobs().size(), expectedJobs, 30000);
        // The data manager's list is filled first and the rows follow when this thread handles its
        // signals, so the rows are awaited separately. Open and completed jobs are added up
        // because the caller gives one total.
        QTRY_COMPARE_WITH_TIMEOUT(jobList()->openJobCount() + jobList()->completedJobCount(), expectedJobs, 30000);
    }

    // A job list built and initialised over the synchronised back end. One
    // main window serves every test function after the first: the back end
    // keeps polling from its own thread, and each window less destroyed is
    // one cross-thread disconnection less.
    void buildScreen()
    {
        // With a window already there, what an earlier function may have left is undone step by
        // step: other screens, popups, the completed tab, a shortened state wait. The jobs are not
        // touched; resetJobs() is for them.
        if (m_master) {
            m_master->onGotoHomeScreen();
            // The list must be the only screen left before its popups and tabs are used, and the
            // others may need the event loop to go.
            QTRY_COMPARE(m_master->screens().size(), 1);
            jobList()->onCloseAllPopups();
            // Tapped only when the completed tab is in front, so that each function starts on the
            // open jobs, which tapOpenRow() and tapOpenArrow() require to be shown.
            if (jobList()->showsCompleted())
                QTest::mouseClick(child<QPushButton>(jobList(), "BtnLeftTab"), Qt::LeftButton);
            // Puts back the usual poll interval and limit, which the tests of the idle wait
            // replace with their own figures.
            jobList()->setStateWait(JobListScreen::kStatePollMs, JobListScreen::kStateWaitLimitMs);
            // The screen is disabled while a new job is being created, so a function that ended in
            // the middle of that is waited out here.
            QTRY_VERIFY(jobList()->isEnabled());
            QTRY_VERIFY(jobList()->isReady());
            return;
        }
        // Reached only when no earlier function has made the window, for instance when a single
        // function is picked on the command line. Showing it starts the link, hence the long first
        // wait.
        m_master.reset(new ScreenMaster);
        m_master->show();
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
        QTRY_VERIFY(jobList()->isReady());
    }

    // A control line changes the service at once, but the screens judge by the data manager's
    // copy, which follows with a later read. A tap before that would be checked against the former
    // calibration.
    void waitForCalibration(bool valid)
    {
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getCalState().nextExternalWhiteCal > 0, valid, 5000);
    }

    // Until the screens have seen the state. The data manager's thread posts
    // the change to each receiver in turn, and this thread may take the
    // test's before the screens' is posted: the screens' would then arrive
    // during whatever the test does next (a state change closes the list's
    // overlay). Once a call queued to that thread has run, the emission
    // that told the test has ended and all it posted is here to deliver.
    void waitForState(SYSTEM_STATE_T state)
    {
        QTRY_COMPARE_WITH_TIMEOUT(m_uiState, state, 5000);
        TestSupport::callInThreadOf(DataManager::instance(), [] {});
        QCoreApplication::processEvents();
    }

    // The index is the job's place in the data manager's list, not its place among the visible
    // rows. Each list has a row for every job and hides those that belong to the other, so the row
    // is checked for being shown and not just for being there.
    void tapOpenRow(int jobIndex)
    {
        JobListSelectionItem* row = jobList()->openRow(jobIndex);
        QVERIFY(row && JobListScreen::isRowShown(jobList()->openList(), row));
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    }

    // Taps the row's action button instead of its body. The tap can return late: when the service
    // is busy, the wait for the idle state runs inside the click, so whatever must happen during
    // it has to be put on a timer beforehand.
    void tapOpenArrow(int jobIndex)
    {
        JobListSelectionItem* row = jobList()->openRow(jobIndex);
        QVERIFY(row && JobListScreen::isRowShown(jobList()->openList(), row));
        QTest::mouseClick(child<QPushButton>(row, "BtnAction"), Qt::LeftButton);
    }

    // With VELMARIN_SCREENSHOT_DIR set, the main window as it stands.
    void shoot(const QString& name)
    {
        // Without the variable nothing is saved and nothing can fail. With it, the directory must
        // exist already, since the save fails the test if it cannot write.
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        // Lets pending layout and paint events run, so that the picture shows a popup opened just
        // before.
        QCoreApplication::processEvents();
        QVERIFY(m_master->grab().save(dir + QLatin1Char('/') + name));
    }

    // The index holds only until the list is read again: a job sorted in or deleted moves those
    // behind it. Look it up after the last change to the jobs.
    int indexOf(const QString& name) const { return int(DataManager::instance()->findJobByName(name)); }

    // The first memory read of this thread from tap() on (the room checks
    // ask the service for it) first replaces the data manager's list by
    // jobs, as a re-read that sorts the jobs anew replaces it; a re-read
    // keeps the selection by database index, keptDBIndex here (none:
    // kNoJobDBIndex). Returns once the list has been replaced.
    void replaceTheListAtTheNextMemoryRead(const QVector<Job>& jobs, int keptDBIndex, const std::function<void()>& tap)
    {
        DataManager* data = DataManager::instance();
        // Every exchange still goes to the service.
        TcpClient* client = Commands::instance()->client();
        // The replacement below passes each command on through this client, so it must exist
        // before the tap.
        QVERIFY(client);
        QThread* const testThread = QThread::currentThread();
        // Touched only by the test's thread, in the exchange as well as in the final wait. The
        // exchange compares the thread first, so the data-manager thread's own commands never read
        // the flag.
        bool armed = true;
        // The function holds references to this function's locals, so it may stay installed only
        // until they go; the guard below takes it out on every way out.
        Commands::instance()->setExchange([&, client, testThread](const CmdData& command) {
            // 0x400a0b00 is the memory read. Testing the thread as well keeps the polling of the
            // other threads from using up the one replacement before the tap asks.
            if (QThread::currentThread() == testThread && armed && command.getCommandCode() == 0x400a0b00) {
                // Disarmed before the list is changed, so that the replacement happens once even
                // if the tap reads the memory several times.
                armed = false;
                data->setJobList(jobs);
                // Follows the new list, as the selection must point into it. With no index given
                // the selection is left to setJobList(), and the code under test has to know its
                // job by itself.
                if (keptDBIndex != DataManager::kNoJobDBIndex)
                    data->setActiveJobOfDBIndex(keptDBIndex);
            }
            // The list has already changed when the request goes out, so by the time the answer is
            // back the caller's old index can mean another job.
            return client->sendAndReceive(command, TestSupport::bound(5000));
        });
        // An empty exchange ends the replacement. The guard also runs when the wait below fails
        // and returns early.
        auto restore = qScopeGuard([] { Commands::instance()->setExchange(Commands::Exchange()); });
        tap();
        // Some taps check the room only after the popup they close has gone.
        QTRY_VERIFY(!armed);
    }

private slots:
    void initTestCase()
    {
        // From here on an unexpected warning fails the test, which is why init() allows the one
        // about the keyboard for each function.
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::makeTemporaryDeviceRoot();
        // Qt can queue a signal between threads only if its argument types are registered;
        // otherwise the call is dropped with a warning. The back end's threads report to the
        // screens in this way, so this precedes startBackEnd().
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        // The script gives the store one open job, Fender, and one complete job, Hood, which five
        // samples complete. The first test function counts on exactly these two.
        QVERIFY(m_sim.start(QStringList{QString::fromLatin1(kValidCalibration), QStringLiteral("job-add f1 Fender"),
                                        QStringLiteral("job-add f2 Hood"), QStringLiteral("job-samples 5 Hood"), QStringLiteral("set jobs.max 1000")}
                                .join(QLatin1Char('\n'))));
        setIpAddress(QStringLiteral("127.0.0.1"));
        // The port is known only once the simulator has started, and both address and port must be
        // set before the back end starts to connect.
        setIpPort(m_sim.port());
        Commands::instance()->setWatchdogInterval(100);
        startBackEnd();
        // With this as the context, the lambda runs in the test's thread although the data manager
        // emits from its own, so m_uiState needs no lock.
        connect(DataManager::instance(), &DataManager::updateSystemState, this,
                [this](SYSTEM_STATE_T state) { m_uiState = state; });
    }

    void init()
    {
        // The active screen grabs the keyboard, which the offscreen platform cannot.
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        // These settings are global and outlive a function. init() runs before every data row, so
        // each starts from the same values, and a test sets its own before it calls buildScreen().
        JobListScreen::setInitDelay(50);
        UserParams::instance()->setEnableViewMeasurements(true);
        UserParams::instance()->setAllowSync(false);
    }

    // Takes the window down while the simulator still runs, rather than leaving it to the
    // destruction of the test object.
    void cleanupTestCase() { m_master.reset(); }

    void cleanup()
    {
        // Runs after every data row, also after a failed one. A fault set with "all" would go on
        // refusing commands in the next function, and a busy state or a low limit would stop its
        // taps. The jobs stay; resetJobs() removes them.
        m_sim.control(QStringLiteral("clear-faults"));
        m_sim.control(QString::fromLatin1(kValidCalibration));
        m_sim.control(QStringLiteral("state state INIT"));
        m_sim.control(QStringLiteral("state wifi 0"));
        m_sim.control(QStringLiteral("set jobs.max 1000"));
        m_sim.control(QStringLiteral("set memory.max_measurements 100000"));
    }

    // Must run first: the back end synchronises for the first time here.
    void startsDisabledAndEmptyThenFillsOnceSynchronised()
    {
        // Far above the 50 that init() sets, so that the buttons can be seen disabled first and
        // their enabling later is owed to the synchronisation.
        JobListScreen::setInitDelay(60000);
        // Made but not shown: the link starts with show(), so the screen can be examined before
        // any answer from the service could reach it.
        m_master.reset(new ScreenMaster);
        JobListScreen* screen = jobList();
        // Attached before show(), so the sound that the start-up plays cannot be missed.
        QSignalSpy sounds(screen, &VelmarinPanel::playASound);
        QVERIFY(!child<QPushButton>(screen, "BtnAddJob")->isEnabled());
        QVERIFY(!child<QPushButton>(screen, "BtnSettings")->isEnabled());
        QCOMPARE(screen->openList()->count(), 0);
        QCOMPARE(screen->completedList()->count(), 2); // delete-all and send-all rows
        QVERIFY(!screen->showsCompleted());

        // The start-up benchmark's mark, asked for as the benchmark does.
        QTemporaryDir markDir;
        const QString markPath = markDir.filePath(QStringLiteral("started"));
        // The variable is set before the window is shown, because the mark is wanted for the first
        // filled row to be painted after that.
        qputenv(StartupMark::kEnvironmentVariable, markPath.toLocal8Bit());

        // The spy has to listen before show() starts the link, or a quick synchronisation could be
        // over before the wait begins.
        QueuedSpy synchronised(DataManager::instance(), &DataManager::DataManagerInitComplete);
        // The lower bound for the time in the mark file, taken just before the window is shown.
        // The upper bound is the time when the file has been read.
        const qint64 shownNs = StartupMark::nowNs();
        m_master->show(); // starts the link
        QVERIFY(synchronised.wait(TestSupport::bound(15000)));
        // Awaited rather than compared at once, as the screen handles the end of the
        // synchronisation on its own and perhaps after the spy.
        QTRY_VERIFY(child<QPushButton>(screen, "BtnAddJob")->isEnabled());
        QVERIFY(child<QPushButton>(screen, "BtnSettings")->isEnabled());
        QCOMPARE(screen->openJobCount(), 1);
        QCOMPARE(screen->completedJobCount(), 1);
        QCOMPARE(child<QPushButton>(screen, "BtnLeftTab")->text(), QStringLiteral("Open (1)"));
        QCOMPARE(child<QPushButton>(screen, "BtnRightTab")->text(), QStringLiteral("Complete (1)"));

        // Both lists keep the data manager's order, row i showing job i.
        const QVector<Job> jobs = DataManager::instance()->getAllJobs();
        for (int i = 0; i < jobs.size(); ++i) {
            // Each job has a row at the same index in both lists, and one of the two is hidden.
            // For the open job Fender, openRow(i) is shown and completedRow(i) exists but is not.
            const bool complete = jobs.at(i).isJobComplete();
            JobListSelectionItem* shown = complete ? screen->completedRow(i) : screen->openRow(i);
            JobListSelectionItem* hidden = complete ? screen->openRow(i) : screen->completedRow(i);
            QVERIFY(JobListScreen::isRowShown(complete ? screen->completedList() : screen->openList(), shown));
            QVERIFY(!JobListScreen::isRowShown(complete ? screen->openList() : screen->completedList(), hidden));
            QCOMPARE(textOf(shown, "labelName"), jobs.at(i).getDisplayName());
        }
        QCOMPARE(textOf(screen->openRow(indexOf(QStringLiteral("Fender"))), "labelName"),
                 QStringLiteral("Fender"));

        // Counts only the device-ready sound among all those recorded, since other sounds may be
        // played in between. The lambda reads the spy anew at each call, so the same count can be
        // taken again after the reconnection.
        auto deviceReady = [&sounds] {
            int n = 0;
            for (const QList<QVariant>& s : sounds)
                n += s.at(0).value<SOUNDS>() == eSoundDeviceReady;
            return n;
        };
        QCOMPARE(deviceReady(), 1);

        // The mark follows the paint of the first row the service's jobs filled.
        QList<StartupMark*> marks = screen->findChildren<StartupMark*>();
        QCOMPARE(marks.size(), 1);
        // Fender is the open job and the open tab is in front, so its row is the first one with
        // the service's data that can be painted.
        QCOMPARE(marks.first()->parent(), screen->openRow(indexOf(QStringLiteral("Fender"))));
        // The mark exists before it is written: the file comes with the paint, which needs the
        // event loop.
        QTRY_VERIFY(marks.first()->isWritten());
        QFile mark(markPath);
        QVERIFY(mark.open(QIODevice::ReadOnly));
        const qint64 markedNs = mark.readAll().trimmed().toLongLong();
        // The two bounds show that the time belongs to this start and was taken with the same
        // clock as nowNs().
        QVERIFY(markedNs >= shownNs);
        QVERIFY(markedNs <= StartupMark::nowNs());

        // A reconnection synchronises again; the sound is not repeated, nor the mark.
        synchronised.clear();
        // The spy was cleared first, so what is awaited next is the synchronisation after the
        // restart and not the one already counted.
        QVERIFY(m_sim.restart());
        QVERIFY(synchronised.wait(TestSupport::bound(15000)));
        QTRY_VERIFY(screen->isReady());
        // Still one in total: the count covers both synchronisations, as the spy on the sounds was
        // not cleared.
        QCOMPARE(deviceReady(), 1);
        QCOMPARE(screen->findChildren<StartupMark*>().size(), 1);
        qunsetenv(StartupMark::kEnvironmentVariable);
        // Leaves the back end synchronised, so that the next function does not meet the tail of
        // the restart.
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 10000);
    }

    void jobLimitShowsTheJobsFullPopupAndSendsNothing()
    {
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender"), QStringLiteral("job-add f2 Hood")}, 2);
        // Set after the jobs are in, to exactly their number: with two jobs and a limit of two
        // there is no room for a third.
        m_sim.control(QStringLiteral("set jobs.max 2"));
        // 0x40010030 is the command that adds a job. The jobs just set up came by control lines
        // and the counter runs on through all functions, so the figure before the tap is what
        // counts.
        const int adds = simCount(QStringLiteral("received 0x40010030"));
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnAddJob"), Qt::LeftButton);
        // No wait is needed: the room check and its popup are finished when the click returns.
        const auto popups = popupsOf<NotificationPopup>(jobList());
        QCOMPARE(popups.size(), 1);
        QCOMPARE(textOf(popups.first(), "labelTextTitle"), QStringLiteral("Instrument Is Full"));
        QCOMPARE(simCount(QStringLiteral("received 0x40010030")), adds);
        QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
    }

    void memoryFullShowsTheMeasuresFullPopup()
    {
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        // Three measurements are too few for Fender, so opening it is stopped by the room check,
        // before any screen change.
        m_sim.control(QStringLiteral("set memory.max_measurements 3"));
        tapOpenArrow(indexOf(QStringLiteral("Fender")));
        const auto popups = popupsOf<NotificationPopup>(jobList());
        QCOMPARE(popups.size(), 1);
        // Only the start of the message is compared, so the rest of its wording is not tied down
        // here.
        QVERIFY(textOf(popups.first(), "labelTextSummary").startsWith(QStringLiteral("There is not enough memory")));
        QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
    }

    void expiredCalibrationLeadsToTheWizard_data()
    {
        QTest::addColumn<bool>("newJob");
        QTest::newRow("new job") << true;
        QTest::newRow("opened job") << false;
    }
    void expiredCalibrationLeadsToTheWizard()
    {
        QFETCH(bool, newJob);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        m_sim.control(QString::fromLatin1(kExpiredCalibration));
        // Without this the tap could still be judged by the valid calibration and lead to a new
        // job or to targeting.
        waitForCalibration(false);
        const int adds = simCount(QStringLiteral("received 0x40010030"));
        if (newJob)
            QTest::mouseClick(child<QPushButton>(jobList(), "BtnAddJob"), Qt::LeftButton);
        else
            tapOpenArrow(indexOf(QStringLiteral("Fender")));
        QTRY_COMPARE(topClass(*m_master), QStringLiteral("CalibrationWizard"));
        // Holds for both rows: the calibration is checked before the creation, so a tap for a new
        // job must not have added one by the time the wizard is up.
        QCOMPARE(simCount(QStringLiteral("received 0x40010030")), adds);
    }

    void newJobIsCreatedAndOpensTargetingWithoutTheStateWait()
    {
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        // The function before this one ends with an expired calibration. cleanup() has sent the
        // valid line, but the data manager may not have read it yet.
        waitForCalibration(true);
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnAddJob"), Qt::LeftButton);
        // Already so when the click returns: the creation runs in the data manager's thread, and
        // the disabled screen takes no second tap meanwhile.
        QVERIFY(!jobList()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(topClass(*m_master), QStringLiteral("TargetingScreen"), 10000);
        QCOMPARE(simCount(QStringLiteral("jobs")), 2);
        const Job active = DataManager::instance()->getActiveJobObject();
        QVERIFY(active.isJobValid());
        // The name is chosen by the program, so the test can only say that the active job is not
        // the one that was there before.
        QVERIFY(active.getName() != QStringLiteral("Fender"));
    }

    // The creation has run in the data-manager thread, its answer still on
    // its way here, when a completed job comes from the server and is sorted
    // in front of the new one; the data-manager thread is held meanwhile.
    // Targeting opens on the new job, or, with it deleted elsewhere too, on
    // none.
    void newJobIsSelectedByItsDatabaseIndex_data()
    {
        QTest::addColumn<bool>("newJobGone");
        QTest::newRow("a completed job from the server sorted in before it") << false;
        QTest::newRow("a completed job from the server sorted in, the new job deleted elsewhere") << true;
    }
    void newJobIsSelectedByItsDatabaseIndex()
    {
        QFETCH(bool, newJobGone);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        waitForCalibration(true);
        DataManager* data = DataManager::instance();
        // From here the history holds only what the tap causes, so exactly one add command is
        // expected in it.
        m_sim.clearHistory();
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnAddJob"), Qt::LeftButton);
        // The creation was queued before this call; jobCreated waits in this
        // thread's queue until the next event processing.
        TestSupport::callInThreadOf(data, [] {});
        const auto added = m_sim.history(0x40010030);
        QCOMPARE(added.size(), 1);
        QString created;
        // The new job's name is not known beforehand. With Fender the only other job, whatever
        // else is listed is the one just created.
        for (const Job& job : data->getAllJobs()) {
            if (job.getName() != QLatin1String("Fender"))
                created = job.getName();
        }
        // The name found in the list must also be in the bytes sent, which ties the listed job to
        // this one command. On failure the bytes are printed in hex.
        QVERIFY2(!created.isEmpty() && added.first().contains(created.toUtf8()), added.first().toHex().constData());

        {
            // With its thread held, the data manager cannot re-read the list by itself, so the
            // only change is the one made here. The block ends with the release, before any wait
            // that needs that thread.
            std::promise<void> release = TestSupport::holdThreadOf(data);
            QVERIFY(m_sim.sendControl(QStringLiteral("job-add w1 Server samples=5")).startsWith(QLatin1String("OK")));
            if (newJobGone)
                QCOMPARE(CmdOut_DeleteJob(created), STATUS_T(STATUS_OK));
            // Called from the test's thread, so the re-read is complete when it returns.
            QVERIFY(data->refreshJobInfos());
            // Proves the premise of the test: the completed job stands first, so whatever was
            // listed before has moved back one place and an index remembered from the creation
            // would be wrong.
            QCOMPARE(data->getAllJobs().first().getName(), QStringLiteral("Server"));
            release.set_value();
        }

        if (newJobGone) {
            // With the new job gone, the sign that the answer was handled is the screen being
            // enabled again. Nothing may be selected in place of the missing job; the two jobs
            // left are Fender and Server.
            QTRY_VERIFY_WITH_TIMEOUT(jobList()->isEnabled(), 10000);
            QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
            QCOMPARE(data->getActiveJob(), DataManager::kNoIndex);
            QCOMPARE(simCount(QStringLiteral("jobs")), 2);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(topClass(*m_master), QStringLiteral("TargetingScreen"), 10000);
        QCOMPARE(data->getActiveJobObject().getName(), created);
        // Fender, the new job and Server.
        QCOMPARE(simCount(QStringLiteral("jobs")), 3);
    }

    void busyServiceIsAwaitedBehindTheCalibratingOverlay_data()
    {
        QTest::addColumn<bool>("becomesIdle");
        QTest::newRow("idle in time: targeting") << true;
        QTest::newRow("never idle: the list stays") << false;
    }
    void busyServiceIsAwaitedBehindTheCalibratingOverlay()
    {
        QFETCH(bool, becomesIdle);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        waitForCalibration(true);
        // The limit of 2000 ms lies well above the 900 ms after which the service may become idle,
        // so the first row ends by the idle state and the second by the limit.
        jobList()->setStateWait(JobListScreen::kStatePollMs, 2000);
        m_sim.control(QStringLiteral("state state STATE_BUSY"));
        // The tap must find the state already busy on the screens' side; otherwise it would open
        // targeting without a wait.
        waitForState(STATE_BUSY);

        bool overlayDuringWait = false;
        int polls = 0;
        // The status reads are counted from just before the tap, since the regular polling has
        // been raising the counter all along.
        const int statesBefore = simCount(QStringLiteral("received 0x10000000"));
        // Has to be set before the tap, which does not return until the wait is over; the timer
        // fires inside it. That is also why the overlay can be looked at only from here.
        QTimer::singleShot(900, this, [&] {
            overlayDuringWait = jobList()->calScreen() != nullptr;
            polls = simCount(QStringLiteral("received 0x10000000")) - statesBefore;
            if (becomesIdle)
                m_sim.control(QStringLiteral("state state INIT"));
        });
        tapOpenArrow(indexOf(QStringLiteral("Fender")));
        // Compared without a wait: if the tap had returned before the 900 ms were up, the timer
        // would not have run yet and this would fail.
        QVERIFY(overlayDuringWait);
        // The screen's own reads every 300 ms, besides the idle polling.
        QVERIFY2(polls >= 2, qPrintable(QString::number(polls)));
        QVERIFY(!jobList()->calScreen());
        // Also compared at once, because the decision between targeting and staying has been made
        // inside the tap.
        QCOMPARE(topClass(*m_master), becomesIdle ? QStringLiteral("TargetingScreen") : QStringLiteral("JobListScreen"));
    }

    // While the list waits for the idle state, a state change closes the
    // overlay and uncovers it; the operator taps again, and the service
    // becomes idle while that tap's own consequences still run.
    void tapsDuringTheIdleWaitNeverStackTargetingTwiceOrOverAnotherScreen_data()
    {
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QString>("top");
        QTest::newRow("Settings: the wait ends, no targeting over the settings")
            << QStringLiteral("settings") << QStringLiteral("ConfigMainScreen");
        QTest::newRow("the same job's arrow: one targeting screen") << QStringLiteral("arrow")
                                                                     << QStringLiteral("TargetingScreen");
        QTest::newRow("the same job's row, acting at once: one targeting screen")
            << QStringLiteral("row") << QStringLiteral("TargetingScreen");
    }
    void tapsDuringTheIdleWaitNeverStackTargetingTwiceOrOverAnotherScreen()
    {
        QFETCH(QString, tap);
        QFETCH(QString, top);
        // For the row tap the actions popup must be off, so that the tap goes straight to
        // targeting and meets the wait that is already running.
        UserParams::instance()->setEnableViewMeasurements(tap != QLatin1String("row"));
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        waitForCalibration(true);
        // Polls quickly and waits up to ten seconds, so that the wait under test does not run out
        // while the state changes, the second tap and the idle state follow one another.
        jobList()->setStateWait(100, 10000);
        m_sim.control(QStringLiteral("state state STATE_BUSY"));
        waitForState(STATE_BUSY);
        const int fender = indexOf(QStringLiteral("Fender"));

        // Once the wait's overlay is up: the state changes, the overlay goes,
        // the tap; idle a moment later, while what the tap started still runs.
        bool tapped = false;
        bool uncovered = false;
        bool idle = false;
        QTimer watch;
        // Looks every 10 ms for the overlay. It works because the first tap runs the event loop
        // while it waits.
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            // Passes once: not before the overlay is there, and not again after the second tap has
            // been given.
            if (tapped || !jobList()->calScreen())
                return;
            tapped = true;
            // Stopped before the waiting below, which runs the event loop as well and would let
            // the timer fire again inside its own handler.
            watch.stop();
            // CALCULATING is a change of state but not the idle one, so the overlay closes while
            // the wait beneath it goes on.
            m_sim.control(QStringLiteral("state state CALCULATING"));
            uncovered = QTest::qWaitFor([&] { return m_uiState == STATE_CALCULATING && !jobList()->calScreen(); }, TestSupport::bound(5000));
            // Started before the second tap, since that tap may itself wait for the idle state and
            // would otherwise never see it come.
            QTimer::singleShot(500, this, [&] {
                m_sim.control(QStringLiteral("state state INIT"));
                idle = true;
            });
            if (tap == QLatin1String("settings"))
                QTest::mouseClick(child<QPushButton>(jobList(), "BtnSettings"), Qt::LeftButton);
            else if (tap == QLatin1String("arrow"))
                QTest::mouseClick(child<QPushButton>(jobList()->openRow(fender), "BtnAction"), Qt::LeftButton);
            else
                QTest::mouseClick(jobList()->openRow(fender), Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
        });
        // An overlay left from earlier would make the timer act before the wait under test has
        // started.
        QVERIFY(!jobList()->calScreen());
        watch.start();
        // Returns when the wait it starts has ended.
        tapOpenArrow(fender);
        watch.stop();
        QVERIFY(tapped);
        QVERIFY(uncovered);
        // The tap on Settings ends the wait early, perhaps before the service is idle. Only after
        // the idle state could a leftover wait push targeting over the settings, so the checks
        // come after it.
        QTRY_VERIFY_WITH_TIMEOUT(idle, 5000);

        QCOMPARE(topClass(*m_master), top);
        // The whole stack is counted, because a second targeting screen beneath the first would
        // not show in topClass().
        int targeting = 0;
        for (QWidget* screen : m_master->screens())
            targeting += qobject_cast<TargetingScreen*>(screen) ? 1 : 0;
        QCOMPARE(targeting, top == QLatin1String("TargetingScreen") ? 1 : 0);
        QVERIFY(!jobList()->calScreen());
        // Asks whether the list is enabled apart from the job list itself, which may be covered by
        // another screen; the wait must not leave its rows locked.
        QVERIFY(jobList()->openList()->isEnabledTo(jobList()));
    }

    void targetingLeftBehindIsEndedBeforeTargetingOpens()
    {
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        waitForCalibration(true);
        m_sim.control(QStringLiteral("state state TARGETING"));
        waitForState(STATE_TARGETING);
        // 0x41000210 is the command counted as the end of targeting. One more than before is
        // expected: the run left behind is ended once, not for every check on the way in.
        const int stops = simCount(QStringLiteral("received 0x41000210"));
        tapOpenArrow(indexOf(QStringLiteral("Fender")));
        QCOMPARE(simCount(QStringLiteral("received 0x41000210")), stops + 1);
        QCOMPARE(topClass(*m_master), QStringLiteral("TargetingScreen"));
    }

    void deleteAllRowNeedsTwoCompletedJobs_data()
    {
        QTest::addColumn<int>("completed");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two") << 2 << true;
    }
    void deleteAllRowNeedsTwoCompletedJobs()
    {
        QFETCH(int, completed);
        QFETCH(bool, shown);
        buildScreen();
        QStringList lines{QStringLiteral("job-add f0 Open")};
        // For two completed jobs this adds Done0 and Done1 with five samples each; with the open
        // job that makes the three that resetJobs() waits for.
        for (int i = 0; i < completed; ++i)
            lines << QStringLiteral("job-add c%1 Done%1").arg(i) << QStringLiteral("job-samples 5 Done%1").arg(i);
        resetJobs(lines, completed + 1);
        QCOMPARE(jobList()->completedJobCount(), completed);
        // One completed job is the edge case: it can be deleted from its own row, and the row for
        // all of them stays hidden.
        QCOMPARE(JobListScreen::isRowShown(jobList()->completedList(), jobList()->quickDeleteRow()), shown);
    }

    void sendAllRowNeedsWifiAndUploads_data()
    {
        QTest::addColumn<int>("wifi");
        QTest::addColumn<bool>("allowSync");
        QTest::addColumn<bool>("shown");
        QTest::newRow("connected, uploads allowed") << int(WIFI_STATUS_CONNECTED) << true << true;
        QTest::newRow("connected, uploads not allowed") << int(WIFI_STATUS_CONNECTED) << false << false;
        QTest::newRow("on without connection") << int(WIFI_STATUS_ON_NO_CONNECTION) << true << false;
        QTest::newRow("off") << int(WIFI_STATUS_OFF) << true << false;
    }
    void sendAllRowNeedsWifiAndUploads()
    {
        QFETCH(int, wifi);
        QFETCH(bool, allowSync);
        QFETCH(bool, shown);
        // Set before the jobs are listed again, so that the rows are filled under the setting of
        // this data row.
        UserParams::instance()->setAllowSync(allowSync);
        buildScreen();
        // Open jobs only: the row follows the Wi-Fi, not the jobs' states.
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        m_sim.control(QStringLiteral("state wifi %1").arg(wifi));
        // Needed above all for the rows that expect nothing: a hidden row would satisfy the next
        // check even before the radio's state had arrived.
        QTRY_COMPARE(int(DataManager::instance()->getSystemStatus().getWifiState()), wifi);
        QTRY_COMPARE(JobListScreen::isRowShown(jobList()->completedList(), jobList()->sendAllRow()), shown);
        // Every job row shows its upload indicator by the same rule.
        QCOMPARE(child<QWidget>(jobList()->openRow(0), "webSyncWidget")->isVisibleTo(jobList()->openRow(0)), shown);
    }

    void actionsPopupOffersWhatTheJobAllows_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("wifiAndSync");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("open") << false << false
                              << QStringList{QStringLiteral("Execute Job"), QStringLiteral("Copy Job"), QStringLiteral("Cancel")};
        // The same buttons as without Wi-Fi: sending is offered for completed jobs only.
        QTest::newRow("open, Wi-Fi and uploads")
            << false << true
            << QStringList{QStringLiteral("Execute Job"), QStringLiteral("Copy Job"), QStringLiteral("Cancel")};
        QTest::newRow("complete") << true << false
                                  << QStringList{QStringLiteral("View/Edit Job"), QStringLiteral("Copy Job"),
                                                 QStringLiteral("Delete Job"), QStringLiteral("Cancel")};
        QTest::newRow("complete, Wi-Fi and uploads")
            << true << true
            << QStringList{QStringLiteral("View/Edit Job"), QStringLiteral("Copy Job"), QStringLiteral("Send Job To Server"),
                           QStringLiteral("Delete Job"), QStringLiteral("Cancel")};
    }
    void actionsPopupOffersWhatTheJobAllows()
    {
        QFETCH(bool, complete);
        QFETCH(bool, wifiAndSync);
        QFETCH(QStringList, buttons);
        UserParams::instance()->setAllowSync(wifiAndSync);
        buildScreen();
        QStringList lines{QStringLiteral("job-add f1 Fender")};
        // Five samples are what turns the new job into a completed one; without them it stays
        // open.
        if (complete)
            lines << QStringLiteral("job-samples 5 Fender");
        resetJobs(lines, 1);
        m_sim.control(QStringLiteral("state wifi %1").arg(wifiAndSync ? 1 : 0));
        // The popup chooses its buttons when it opens, so the Wi-Fi state must have arrived before
        // the tap.
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getWifiState() == WIFI_STATUS_CONNECTED, wifiAndSync);

        if (complete) {
            QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
            QVERIFY(jobList()->showsCompleted());
            QTest::mouseClick(jobList()->completedRow(0), Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
        } else {
            tapOpenRow(0);
        }
        const auto popups = popupsOf<JobActionsPopup>(jobList());
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first()->objectName(), QStringLiteral("JobActionsPopup"));
        QCOMPARE(textOf(popups.first(), "labelName"), QStringLiteral("Fender"));
        // Compares the shown texts and their order in one step, so a button too many fails as well
        // as one missing.
        QCOMPARE(shownButtons(popups.first()), buttons);
        if (complete && wifiAndSync)
            shoot(QStringLiteral("joblist-actions-popup.png"));

        QTest::mouseClick(child<QPushButton>(popups.first(), "BtnCancel"), Qt::LeftButton);
        QVERIFY(popupsOf<JobActionsPopup>(jobList()).isEmpty());
    }

    void copyReachesTheServiceAndTheListFollows()
    {
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        tapOpenRow(0);
        const auto popups = popupsOf<JobActionsPopup>(jobList());
        QCOMPARE(popups.size(), 1);
        QTest::mouseClick(child<QPushButton>(popups.first(), "BtnCopy"), Qt::LeftButton);
        QVERIFY(popupsOf<JobActionsPopup>(jobList()).isEmpty());
        // The copy goes to the service within the tap, so its count is right at once. The list
        // learns of it only by a later read and is therefore awaited.
        QCOMPARE(simCount(QStringLiteral("jobs")), 2);
        QTRY_COMPARE_WITH_TIMEOUT(jobList()->openJobCount(), 2, 5000);
    }

    // One refusal, one message, however many names the copy tries.
    void copyOnAFullStoreSaysSoOnce_data()
    {
        QTest::addColumn<int>("maxJobs");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("adds");
        QTest::addColumn<QString>("header");
        // One job with a limit of one: the program's own check stops the copy, and the count of
        // add commands stays at zero.
        QTest::newRow("as many jobs as allowed: the room check, nothing sent")
            << 1 << QString() << 0 << QStringLiteral("Instrument Is Full");
        // Here the limit leaves room, so the refusal comes from the service itself. The status for
        // too many jobs ends the attempt after one command, since another name would not help.
        QTest::newRow("room by the figures, the service refuses: too many jobs")
            << 1000 << QStringLiteral("fault status value=0x501 code=0x40010030 all") << 1 << QStringLiteral("Error");
        // A refusal with status 2 may concern the name, so further names are tried: seven add
        // commands in all, and still a single message.
        QTest::newRow("room by the figures, the service refuses every name")
            << 1000 << QStringLiteral("fault status value=2 code=0x40010030 all") << 7 << QStringLiteral("Error");
        QTest::newRow("room by the figures, the answer lost: no other name tried")
            << 1000 << QStringLiteral("fault status value=0x103 code=0x40010030 all") << 1 << QStringLiteral("Error");
    }
    void copyOnAFullStoreSaysSoOnce()
    {
        QFETCH(int, maxJobs);
        QFETCH(QString, fault);
        QFETCH(int, adds);
        QFETCH(QString, header);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        // Set after the jobs were added, as a limit of one is reached by the job that is already
        // there.
        m_sim.control(QStringLiteral("set jobs.max %1").arg(maxJobs));
        if (!fault.isEmpty())
            m_sim.control(fault);
        const int addsBefore = simCount(QStringLiteral("received 0x40010030"));
        tapOpenRow(0);
        const auto actions = popupsOf<JobActionsPopup>(jobList());
        QCOMPARE(actions.size(), 1);
        QTest::mouseClick(child<QPushButton>(actions.first(), "BtnCopy"), Qt::LeftButton);
        // Lets any further message still in the queue appear before the popups are counted, so
        // that "once" is really tested.
        QCoreApplication::processEvents();
        const auto popups = popupsOf<NotificationPopup>(jobList());
        QCOMPARE(popups.size(), 1);
        QCOMPARE(textOf(popups.first(), "labelTextTitle"), header);
        // The difference across the tap is the number of names tried.
        QCOMPARE(simCount(QStringLiteral("received 0x40010030")) - addsBefore, adds);
        QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
    }

    // The figures of the last memory read stand while the read fails.
    // A new job the service refuses is one message; only a name the service
    // takes for another job's is worth a further name.
    void newJobTheServiceRefusesSaysSoOnce_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("adds");
        QTest::addColumn<QString>("message");
        // The same three refusals as for a copy, but the creation runs in the data manager's
        // thread, and here the message itself is compared and not just its title.
        QTest::newRow("too many jobs: no other name tried")
            << QStringLiteral("fault status value=0x501 code=0x40010030 all") << 1
            << QStringLiteral("Too many jobs. Please remove existing jobs");
        QTest::newRow("the answer lost on the way: no other name tried")
            << QStringLiteral("fault status value=0x103 code=0x40010030 all") << 1
            << QStringLiteral("Communication with the instrument failed");
        QTest::newRow("every name taken: each name tried, one message")
            << QStringLiteral("fault status value=2 code=0x40010030 all") << 7
            << QStringLiteral("The instrument refused the request");
    }
    void newJobTheServiceRefusesSaysSoOnce()
    {
        QFETCH(QString, fault);
        QFETCH(int, adds);
        QFETCH(QString, message);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        waitForCalibration(true);
        m_sim.control(fault);
        // Taken after the fault is set and before the tap, so only the attempts of this one
        // creation are counted.
        const int addsBefore = simCount(QStringLiteral("received 0x40010030"));
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnAddJob"), Qt::LeftButton);
        // The issues come from the data-manager thread ahead of its answer.
        QTRY_VERIFY_WITH_TIMEOUT(jobList()->isEnabled(), 10000);
        QCoreApplication::processEvents();
        const auto popups = popupsOf<NotificationPopup>(jobList());
        QCOMPARE(popups.size(), 1);
        QCOMPARE(textOf(popups.first(), "labelTextSummary"), message);
        QCOMPARE(simCount(QStringLiteral("received 0x40010030")) - addsBefore, adds);
        QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
    }

    void failedMemoryReadKeepsTheLastFigures_data()
    {
        QTest::addColumn<bool>("newJob");
        QTest::newRow("a new job on a store with as many jobs as allowed") << true;
        QTest::newRow("an open job on a store without room for its measurements") << false;
    }
    void failedMemoryReadKeepsTheLastFigures()
    {
        QFETCH(bool, newJob);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        // Each case uses up its own limit: one job allowed with one there, or three measurements
        // where the open job needs more.
        m_sim.control(newJob ? QStringLiteral("set jobs.max 1") : QStringLiteral("set memory.max_measurements 3"));
        // Both taps, before and after the memory read begins to fail, have to be the same; only
        // the source of the figures differs.
        auto tap = [&] {
            if (newJob)
                QTest::mouseClick(child<QPushButton>(jobList(), "BtnAddJob"), Qt::LeftButton);
            else
                tapOpenArrow(indexOf(QStringLiteral("Fender")));
        };
        // Read once: full.
        tap();
        // This first tap makes the data manager read the low limit while reading still works,
        // which gives it the figures to fall back on.
        QCOMPARE(popupsOf<NotificationPopup>(jobList()).size(), 1);
        jobList()->onCloseAllPopups();

        // From now on the memory read fails; statuses keep coming.
        m_sim.control(QStringLiteral("fault status value=2 code=0x400a0b00 all"));
        // The spy starts after the fault is set, so two further statuses prove that the link is
        // still alive and that only the memory read fails.
        QueuedSpy statuses(API_SignalMaster::instance(), &API_SignalMaster::StatusUpdated);
        QTRY_VERIFY(statuses.count() >= 2);
        const int adds = simCount(QStringLiteral("received 0x40010030"));
        tap();
        const auto popups = popupsOf<NotificationPopup>(jobList());
        QCOMPARE(popups.size(), 1);
        QCOMPARE(textOf(popups.first(), "labelTextTitle"), QStringLiteral("Instrument Is Full"));
        QCOMPARE(simCount(QStringLiteral("received 0x40010030")), adds);
        QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
        // The figures themselves must have survived the failed read: the limits of 1 and 3, not
        // zeros or the earlier large values.
        const MEMORY_INFO_T memory = DataManager::instance()->getUpdatedMemInfo();
        QCOMPARE(newJob ? memory.maxNumJobs : memory.maxNumMeasurements, newJob ? 1 : 3);
    }

    void failedUploadSaysSo_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused: at once") << true << QStringLiteral("The job could not be sent to the server.");
        QTest::newRow("never confirmed: when it gives up")
            << false << QStringLiteral("The server did not confirm the job in time. Please send it again.");
    }
    void failedUploadSaysSo()
    {
        QFETCH(bool, refused);
        QFETCH(QString, message);
        UserParams::instance()->setAllowSync(true);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender samples=5")}, 1);
        m_sim.control(QStringLiteral("state wifi 1"));
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_CONNECTED);
        // The sync backend is global and the upload time is not among the things cleanup() puts
        // back, so both are restored here, also when a check fails midway.
        auto restore = qScopeGuard([this] {
            SyncObject::setBackend(SyncObject::defaultBackend());
            m_sim.control(QStringLiteral("set upload.duration_ms 3000"));
        });
        if (refused) {
            // The request to upload (a write of parameter 3100) is refused.
            m_sim.control(QStringLiteral("fault status value=2 code=0x400a0e10 next=1"));
        } else {
            // An upload that never ends, followed on a clock that runs a
            // minute with every look at it.
            m_sim.control(QStringLiteral("set upload.duration_ms 100000000"));
            SyncBackend backend;
            // Shared and atomic because the sync thread calls the clock, and a copy of the backend
            // can outlive this block.
            auto minutes = std::make_shared<std::atomic<qint64>>(0);
            // The first look gives 60000, the second 120000 and so on, so the upload's time limit
            // is passed after a few looks instead of minutes of real waiting.
            backend.elapsedMs = [minutes] { return (*minutes += 60000); };
            SyncObject::setBackend(backend);
        }
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
        QTest::mouseClick(jobList()->completedRow(0), Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
        const auto actions = popupsOf<JobActionsPopup>(jobList());
        QCOMPARE(actions.size(), 1);
        QTest::mouseClick(child<QPushButton>(actions.first(), "BtnSync"), Qt::LeftButton);
        QTRY_COMPARE(popupsOf<NotificationPopup>(jobList()).size(), 1);
        const auto popups = popupsOf<NotificationPopup>(jobList());
        QCOMPARE(popups.first()->objectName(), QStringLiteral("UploadFailedPopup"));
        // The same object must also be an ErrorPopup: popupsOf() asked for the base class and
        // would accept a plain notification.
        QVERIFY(qobject_cast<ErrorPopup*>(popups.first()));
        QCOMPARE(textOf(popups.first(), "labelTextSummary"), message);
        QCOMPARE(simCount(QStringLiteral("faults")), 0);
        if (refused)
            shoot(QStringLiteral("joblist-upload-failed.png"));
        QTest::mouseClick(child<QPushButton>(popups.first(), "Btn"), Qt::LeftButton);
        QVERIFY(popupsOf<NotificationPopup>(jobList()).isEmpty());
    }

    // The upload notices on the job list (one class, one object name).
    QVector<NotificationPopup*> uploadNotices(DaddyPanel* screen) const
    {
        // Takes parameters, as refuseUploadsOf() does, so Qt Test does not run it as a test
        // although it stands among the slots.
        QVector<NotificationPopup*> out;
        for (PopupPanel* p : screen->popups()) {
            if (p->objectName() == QLatin1String("UploadFailedPopup"))
                out << qobject_cast<NotificationPopup*>(p);
        }
        return out;
    }

    // Completed jobs, uploads allowed over a connected radio, and every
    // request to upload (a write of parameter 3100) refused.
    void refuseUploadsOf(const QStringList& jobs)
    {
        // The preparation shared by the tests of refused uploads. The order matters: uploads
        // allowed, window, jobs, radio, then the fault, so that nothing before the test's own
        // request is refused.
        UserParams::instance()->setAllowSync(true);
        buildScreen();
        QStringList lines;
        for (int i = 0; i < jobs.size(); ++i)
            lines << QStringLiteral("job-add c%1 %2 samples=5").arg(i).arg(jobs.at(i));
        resetJobs(lines, jobs.size());
        m_sim.control(QStringLiteral("state wifi 1"));
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_CONNECTED);
        // With "all" the refusals go on until cleanup() clears them, so the tests can send again
        // after the first notice and be refused again.
        m_sim.control(QStringLiteral("fault status value=2 code=0x400a0e10 all"));
        // Leaves the completed tab in front, and the callers tap its rows straight away.
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
    }

    // One notice for a burst of refusals, counting the jobs not sent.
    void refusedUploadsOfABurstAreOneNotice_data()
    {
        QTest::addColumn<bool>("sendAll");
        QTest::addColumn<QStringList>("jobs");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("message");
        // Three requests for three jobs: the notice gives the number of jobs.
        QTest::newRow("Send All over three refused jobs")
            << true << QStringList{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")} << 3
            << QStringLiteral("3 jobs could not be sent to the server.");
        // Also three requests, but for one job, so the notice stays in the singular: jobs are
        // counted, not refusals.
        QTest::newRow("Send asked three times for one job")
            << false << QStringList{QStringLiteral("Red")} << 3 << QStringLiteral("The job could not be sent to the server.");
    }
    void refusedUploadsOfABurstAreOneNotice()
    {
        QFETCH(bool, sendAll);
        QFETCH(QStringList, jobs);
        QFETCH(int, requests);
        QFETCH(QString, message);
        // Must come before the counter below is made, because it may create the window whose
        // answer to each failure has to be posted first.
        refuseUploadsOf(jobs);
        UploadFailures failed;
        if (sendAll) {
            // The row appears only when the list has been told of the Wi-Fi state, which can be
            // after the data manager has it.
            QTRY_VERIFY(JobListScreen::isRowShown(jobList()->completedList(), jobList()->sendAllRow()));
            QTest::mouseClick(jobList()->sendAllRow(), Qt::LeftButton);
        } else {
            // The first by the actions popup's Send; the others as a screen's
            // Send asks, queued to the sync thread before the first refusal
            // is shown (taps behind a running upload, or from the job's own
            // screen).
            QTest::mouseClick(jobList()->completedRow(0), Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
            const auto actions = popupsOf<JobActionsPopup>(jobList());
            QCOMPARE(actions.size(), 1);
            QTest::mouseClick(child<QPushButton>(actions.first(), "BtnSync"), Qt::LeftButton);
            // Starts at 1 because the tap above was the first request. For three requests this
            // queues two more.
            for (int i = 1; i < requests; ++i)
                QMetaObject::invokeMethod(SyncObject::instance(), "onSyncJob", Qt::QueuedConnection,
                                          Q_ARG(QString, jobs.first()));
        }
        // The wait is for the last refusal, so that the number of notices is judged after the
        // whole burst and not during it.
        QTRY_COMPARE(failed.count(), requests);
        // Every failure was posted here before the spy saw it.
        QCoreApplication::processEvents();
        const auto notices = uploadNotices(jobList());
        QCOMPARE(notices.size(), 1);
        // Guards against the null entry that uploadNotices() can return for a popup of another
        // class.
        QVERIFY(notices.first());
        QCOMPARE(textOf(notices.first(), "labelTextSummary"), message);
        if (sendAll)
            shoot(QStringLiteral("joblist-uploads-refused.png"));
        QTest::mouseClick(child<QPushButton>(notices.first(), "Btn"), Qt::LeftButton);
        QVERIFY(uploadNotices(jobList()).isEmpty());

        // Taken: the next refusal is a notice of its own, for its own job.
        failed.clear();
        // The fault still refuses everything. A new notice in the singular shows that the count
        // began anew when the first one was closed.
        QMetaObject::invokeMethod(SyncObject::instance(), "onSyncJob", Qt::QueuedConnection,
                                  Q_ARG(QString, jobs.first()));
        QTRY_COMPARE(failed.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(uploadNotices(jobList()).size(), 1);
        QCOMPARE(textOf(uploadNotices(jobList()).first(), "labelTextSummary"),
                 QStringLiteral("The job could not be sent to the server."));
        QTest::mouseClick(child<QPushButton>(uploadNotices(jobList()).first(), "Btn"), Qt::LeftButton);
    }

    // A notice given on a screen that leaves before it is taken is shown on
    // the screen beneath, once.
    void uploadNoticeOfAScreenThatLeavesIsShownOnTheNext()
    {
        refuseUploadsOf({QStringLiteral("Red")});
        // The settings screen now lies on top, so the failure is announced there and not on the
        // list.
        auto* settings = qobject_cast<DaddyPanel*>(m_master->onAddScreenToStack(CONFIG_MAIN_SCREEN_ID));
        QVERIFY(settings);
        UploadFailures failed;
        // As a screen's Send asks for it: queued to the sync thread.
        QMetaObject::invokeMethod(SyncObject::instance(), "onSyncJob", Qt::QueuedConnection,
                                  Q_ARG(QString, QStringLiteral("Red")));
        QTRY_COMPARE(failed.count(), 1);
        QCoreApplication::processEvents();
        // The notice belongs to one screen at a time: on the settings now, on the list only after
        // they have gone.
        QCOMPARE(uploadNotices(settings).size(), 1);
        QVERIFY(uploadNotices(jobList()).isEmpty());

        m_master->onCloseCurrentScreen();
        // The notice is handed over as the screen leaves, so the stack is waited for before the
        // list is examined.
        QTRY_COMPARE(m_master->screens().size(), 1);
        const auto notices = uploadNotices(jobList());
        QCOMPARE(notices.size(), 1);
        QVERIFY(notices.first());
        QCOMPARE(textOf(notices.first(), "labelTextSummary"), QStringLiteral("The job could not be sent to the server."));
        // A notice that was moved but left hidden would still be counted, so its visibility is
        // checked too.
        QVERIFY(notices.first()->isVisible());
        QTest::mouseClick(child<QPushButton>(notices.first(), "Btn"), Qt::LeftButton);
        QVERIFY(uploadNotices(jobList()).isEmpty());
    }

    // The list alone hears the upload progress, once, and hands each report
    // to its rows: however many rows it has made, the workers hold one
    // connection of the list's, and a report reaches the rows of its job.
    void uploadProgressReachesTheRowOfItsJobThroughTheList()
    {
        UserParams::instance()->setAllowSync(true);
        buildScreen();
        // openRow() gives null past the last row ever made, hidden rows included, so the loop
        // finds how many row pairs exist from earlier functions.
        int rowsMade = 0;
        while (jobList()->openRow(rowsMade))
            ++rowsMade;
        // One job more than ever listed: the rebuild makes a row pair.
        QStringList lines{QStringLiteral("job-add c0 Red samples=5"), QStringLiteral("job-add c1 Green samples=5"),
                          QStringLiteral("job-add c2 Blue samples=5")};
        // Fills up to rowsMade inclusive, which makes rowsMade + 1 jobs. With 5 rows made, the
        // three named jobs are followed by Fill3, Fill4 and Fill5: six jobs, one more than there
        // are rows.
        for (int i = lines.size(); i <= rowsMade; ++i)
            lines << QStringLiteral("job-add c%1 Fill%1 samples=5").arg(i);
        resetJobs(lines, lines.size());
        // The new row exists in the open list although all the jobs are complete, as rows are made
        // in pairs.
        QVERIFY(jobList()->openRow(rowsMade));
        m_sim.control(QStringLiteral("state wifi 1"));
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_CONNECTED);
        SyncObject* sync = SyncObject::instance();
        // One receiver for each signal after hundreds of possible rows shows that the rows do not
        // connect themselves.
        QCOMPARE(TestSupport::receiverCount(sync, &SyncObject::syncJobPercent), 1);
        QCOMPARE(TestSupport::receiverCount(DataManager::instance(), &DataManager::syncJobPercent), 1);

        // One poll under way at 64 %, the next one sent.
        auto polls = std::make_shared<std::atomic<int>>(0);
        SyncBackend backend;
        backend.syncJobToWebServer = [](const QString&) { return true; };
        backend.getJobStateWeb = [polls](const QString&, unsigned long& state, unsigned long& percent) {
            // The old value of the counter is tested, so the first poll gives 2007 and each later
            // one 2008. The counter is atomic and shared because the sync thread does the polling.
            state = (*polls)++ == 0 ? 2007 : 2008;
            percent = 64;
            return true;
        };
        // No pause between the polls, so the upload ends at once and the call queued behind it
        // returns quickly.
        backend.delay = [](unsigned int) {};
        SyncObject::setBackend(backend);
        auto restore = qScopeGuard([] { SyncObject::setBackend(SyncObject::defaultBackend()); });
        // Finds the row by name at each call instead of keeping a pointer, so it follows the job
        // if the list is sorted anew.
        const auto indicator = [this](const QString& name) {
            return child<WebSyncWidget>(jobList()->completedRow(indexOf(name)), "webSyncWidget");
        };
        QCOMPARE(indicator(QStringLiteral("Green"))->jobName(), QStringLiteral("Green"));
        // As a screen's Send asks for it: queued to the sync thread.
        QMetaObject::invokeMethod(sync, "onSyncJob", Qt::QueuedConnection, Q_ARG(QString, QStringLiteral("Green")));
        QTRY_COMPARE(indicator(QStringLiteral("Green"))->label()->text(), QStringLiteral("64%"));
        // Until the upload has ended and its last report is handed on: the
        // completion leaves the percentage as it is.
        TestSupport::callInThreadOf(sync, [] {});
        // One poll with the upload running and one with it finished. More would mean that the end
        // was not recognised.
        QCOMPARE(polls->load(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(indicator(QStringLiteral("Green"))->label()->text(), QStringLiteral("64%"));
        const QImage pending = QPixmap(QStringLiteral(":/Assets/sync_job_pending.png")).toImage();
        // The other two completed jobs have rows as well and must not show Green's figure: no
        // text, and still the picture of a job waiting to be sent.
        for (const QString& other : {QStringLiteral("Red"), QStringLiteral("Blue")}) {
            QCOMPARE(indicator(other)->label()->text(), QString());
            QCOMPARE(indicator(other)->label()->pixmap(Qt::ReturnByValue).toImage(), pending);
        }
    }

    // The list alone hears the Wi-Fi state and hands it to its rows: a
    // rebuild that makes rows adds no connection to the data manager, a row
    // made while connected shows its indicator at once, and a later change
    // reaches every row.
    void wifiStateReachesTheRowsThroughTheList()
    {
        UserParams::instance()->setAllowSync(true);
        buildScreen();
        resetJobs({QStringLiteral("job-add c0 Red samples=5"), QStringLiteral("job-add o1 Green")}, 2);
        m_sim.control(QStringLiteral("state wifi 1"));
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_CONNECTED);
        // Counted after the first jobs are listed, so that these are included and the next rebuild
        // really has to make a row.
        int rowsMade = 0;
        while (jobList()->openRow(rowsMade))
            ++rowsMade;
        DataManager* data = DataManager::instance();
        // The number itself does not matter, as others may listen too; it must only stay the same
        // when rows are added.
        const int receivers = TestSupport::receiverCount(data, &DataManager::updateWifiState);

        // One job more than ever listed, made while connected: the rebuild
        // makes a row pair.
        QStringList lines{QStringLiteral("job-add c0 Red samples=5"), QStringLiteral("job-add o1 Green")};
        for (int i = lines.size(); i <= rowsMade; ++i)
            lines << QStringLiteral("job-add c%1 Fill%1 samples=5").arg(i);
        // Deletes the first two jobs again, which is why Red and Green are in the new lines as
        // well.
        resetJobs(lines, lines.size());
        // The last index of the new list, for which no row existed before. Which job lands there
        // depends on the sorting, but the row has an indicator whether it is shown or not.
        JobListSelectionItem* newRow = jobList()->completedRow(rowsMade);
        QVERIFY(newRow);
        QCOMPARE(TestSupport::receiverCount(data, &DataManager::updateWifiState), receivers);
        const auto indicatorShown = [](JobListSelectionItem* row) {
            return child<QWidget>(row, "webSyncWidget")->isVisibleTo(row);
        };
        // The radio was connected before this row was made, so no change of state will come to
        // tell it: it must have been given the current state at its making.
        QVERIFY(indicatorShown(newRow));

        // One row made just now and one from before in the completed list, and one in the open
        // list, so that both lists and both ages of row are covered.
        const QVector<JobListSelectionItem*> rows{newRow, jobList()->completedRow(indexOf(QStringLiteral("Red"))),
                                                  jobList()->openRow(indexOf(QStringLiteral("Green")))};
        // Off first and then on again: each row has to follow two changes, and a row stuck in
        // either position fails one of the loops.
        m_sim.control(QStringLiteral("state wifi 0"));
        for (JobListSelectionItem* row : rows)
            QTRY_VERIFY(!indicatorShown(row));
        m_sim.control(QStringLiteral("state wifi 1"));
        for (JobListSelectionItem* row : rows)
            QTRY_VERIFY(indicatorShown(row));
    }

    void deleteOfACompletedJobHitsTheConfirmedJob()
    {
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Keep"), QStringLiteral("job-samples 5 Keep"), QStringLiteral("job-add f2 Gone"),
                   QStringLiteral("job-samples 5 Gone")},
                  2);
        // Looked up after both jobs are complete, as completion can change the order of the list.
        const int gone = indexOf(QStringLiteral("Gone"));
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(jobList()->completedRow(gone), "BtnAction"), Qt::LeftButton);
        const auto popups = popupsOf<DeletePopup>(jobList());
        QCOMPARE(popups.size(), 1);
        QCOMPARE(textOf(popups.first(), "labelHeader"), QStringLiteral("Delete Job?"));
        shoot(QStringLiteral("joblist-delete-popup.png"));
        QTest::mouseClick(child<QPushButton>(popups.first(), "BtnConfirm"), Qt::LeftButton);
        QVERIFY(popupsOf<DeletePopup>(jobList()).isEmpty());
        // The service and then the list: the first shows that the delete was sent, the second that
        // the row went too.
        QTRY_COMPARE_WITH_TIMEOUT(simCount(QStringLiteral("jobs")), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(jobList()->completedJobCount(), 1, 5000);
        QCOMPARE(DataManager::instance()->getAllJobs().first().getName(), QStringLiteral("Keep"));

        // The tap on the row's action did not swallow the next tap on the row.
        QTest::mouseClick(jobList()->completedRow(0), Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
        QCOMPARE(popupsOf<JobActionsPopup>(jobList()).size(), 1);
    }

    // The question names the job whose row was tapped. The data-manager
    // thread is held while the list changes under the question, then let go.
    void deleteHitsTheJobAskedAbout_data()
    {
        QTest::addColumn<bool>("goneElsewhere");
        QTest::newRow("another job made active before Yes") << false;
        QTest::newRow("the job deleted elsewhere, the list re-read and another job active before Yes") << true;
    }
    void deleteHitsTheJobAskedAbout()
    {
        QFETCH(bool, goneElsewhere);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Keep samples=5"), QStringLiteral("job-add f2 Gone samples=5")}, 2);
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(jobList()->completedRow(indexOf(QStringLiteral("Gone"))), "BtnAction"),
                          Qt::LeftButton);
        const auto popups = popupsOf<DeletePopup>(jobList());
        QCOMPARE(popups.size(), 1);
        // The helper holds the data manager's thread, changes the active job or the list, and taps
        // Yes. An implementation that deleted the active job would hit Keep.
        TestSupport::confirmDeleteWhileTheListChanges(m_sim, child<QPushButton>(popups.first(), "BtnConfirm"),
                                                      QStringLiteral("Gone"), QStringLiteral("Keep"), goneElsewhere);
        // A check that failed inside the helper has returned only from there, and the checks below
        // would report misleading failures after it.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(simCount(QStringLiteral("jobs")), 1);
        // One job left is not enough by itself; it has to be Keep, whose state the service still
        // gives.
        QVERIFY(m_sim.sendControl(QStringLiteral("job-state Keep")).startsWith(QLatin1String("OK")));
    }

    // Delete in the actions popup asks about the job whose row opened the
    // popup, although another job became active before the tap on Delete.
    void actionsPopupDeleteHitsTheRowTapped_data()
    {
        QTest::addColumn<bool>("goneElsewhere");
        QTest::newRow("another job made active before Delete") << false;
        QTest::newRow("the job deleted elsewhere, the list re-read and another job active before Delete") << true;
    }
    void actionsPopupDeleteHitsTheRowTapped()
    {
        QFETCH(bool, goneElsewhere);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Keep samples=5"), QStringLiteral("job-add f2 Gone samples=5")}, 2);
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
        QTest::mouseClick(jobList()->completedRow(indexOf(QStringLiteral("Gone"))), Qt::LeftButton, Qt::NoModifier,
                          QPoint(100, 40));
        const auto actions = popupsOf<JobActionsPopup>(jobList());
        QCOMPARE(actions.size(), 1);
        QCOMPARE(textOf(actions.first(), "labelName"), QStringLiteral("Gone"));
        // The popup may be destroyed while the helper runs the event loop, and the QPointer then
        // reads as null instead of pointing to freed memory.
        QPointer<JobActionsPopup> popup = actions.first();
        TestSupport::confirmDeleteWhileTheListChanges(
            m_sim,
            [this, popup] {
                QVERIFY(popup);
                QTest::mouseClick(child<QPushButton>(popup, "BtnDelete"), Qt::LeftButton);
                // The question is opened inside the helper's action, after the list or the active
                // job has changed, so its job can only come from the popup.
                const auto questions = popupsOf<DeletePopup>(jobList());
                QCOMPARE(questions.size(), 1);
                QTest::mouseClick(child<QPushButton>(questions.first(), "BtnConfirm"), Qt::LeftButton);
            },
            QStringLiteral("Gone"), QStringLiteral("Keep"), goneElsewhere);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(simCount(QStringLiteral("jobs")), 1);
        QVERIFY(m_sim.sendControl(QStringLiteral("job-state Keep")).startsWith(QLatin1String("OK")));
    }

    // View/Edit (Execute on an open job), Copy and Send in the actions popup
    // act on the job whose row opened the popup, although another job became
    // active before the tap; with that job deleted elsewhere and the list
    // re-read, they say so and nothing is opened or sent.
    void actionsPopupActionsHitTheRowTapped_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("goneElsewhere");
        // Four actions, each with the two variants of the loop below, give eight rows. The samples
        // choose the kind of job: 5 for a completed one and 2 for an open one, whose same button
        // means Execute.
        const struct {
            const char* what;
            const char* button;
            int samples;
        } actions[] = {
            {"View/Edit", "BtnViewEditStart", 5},
            {"Execute", "BtnViewEditStart", 2},
            {"Copy", "BtnCopy", 5},
            {"Send", "BtnSync", 5},
        };
        for (const auto& a : actions) {
            QTest::addRow("%s, another job made active before the tap", a.what) << a.button << a.samples << false;
            QTest::addRow("%s, the job deleted elsewhere, the list re-read and another job active before the tap", a.what)
                << a.button << a.samples << true;
        }
    }
    void actionsPopupActionsHitTheRowTapped()
    {
        QFETCH(QString, button);
        QFETCH(int, samples);
        QFETCH(bool, goneElsewhere);
        // The same bound of five samples that the service uses to complete a job; it decides which
        // tab holds the row.
        const bool complete = samples >= 5;
        const bool send = button == QLatin1String("BtnSync");
        UserParams::instance()->setAllowSync(send);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Keep samples=5"), QStringLiteral("job-add f2 Shown samples=%1").arg(samples)},
                  2);
        // Queued behind any upload in the sync thread, the empty call returns once that upload has
        // ended. Being a guard, it also runs when a check fails.
        auto waitForUpload = qScopeGuard([send] {
            // No upload left running into the next test.
            if (send)
                TestSupport::callInThreadOf(SyncObject::instance(), [] {}, 15000);
        });
        if (send) {
            m_sim.control(QStringLiteral("state wifi 1"));
            QTRY_COMPARE(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_CONNECTED);
        }
        waitForCalibration(true);
        const int shown = indexOf(QStringLiteral("Shown"));
        if (complete) {
            QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
            QTest::mouseClick(jobList()->completedRow(shown), Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
        } else {
            tapOpenRow(shown);
        }
        const auto actions = popupsOf<JobActionsPopup>(jobList());
        QCOMPARE(actions.size(), 1);
        QCOMPARE(textOf(actions.first(), "labelName"), QStringLiteral("Shown"));
        QPointer<JobActionsPopup> popup = actions.first();
        QVERIFY(!child<QPushButton>(popup, qPrintable(button))->isHidden());
        m_sim.clearHistory();

        DataManager* data = DataManager::instance();
        {
            // While the thread is held, the active job and the list stay as the test sets them up
            // to the moment of the tap.
            std::promise<void> release = TestSupport::holdThreadOf(data);
            if (goneElsewhere) {
                QCOMPARE(CmdOut_DeleteJob(QStringLiteral("Shown")), STATUS_T(STATUS_OK));
                QVERIFY(data->refreshJobInfos());
            }
            // Makes the wrong job the active one. An action that used the active job instead of
            // the popup's would open, copy or send Keep.
            data->setActiveJob(data->findJobByName(QStringLiteral("Keep")));
            QVERIFY(popup);
            QTest::mouseClick(child<QPushButton>(popup, qPrintable(button)), Qt::LeftButton);
            release.set_value();
        }
        // The popup has to close in every case, also when its job has gone. The pointer turns null
        // when it is destroyed, which needs the event loop.
        QTRY_VERIFY(!popup);

        if (goneElsewhere) {
            const auto errors = popupsOf<NotificationPopup>(jobList());
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors.first()->messageText(), QStringLiteral("The job does not exist"));
            QTest::mouseClick(child<QPushButton>(errors.first(), "Btn"), Qt::LeftButton);
            // Whatever was queued has run: the data-manager thread's work,
            // an upload, an entry into targeting.
            TestSupport::callInThreadOf(data, [] {});
            TestSupport::callInThreadOf(SyncObject::instance(), [] {});
            QCoreApplication::processEvents();
            QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
            // Neither a job added nor an upload asked for: the history was cleared before the tap,
            // so an empty one proves that nothing was sent.
            QVERIFY(m_sim.history(0x40010030).isEmpty());
            QVERIFY(m_sim.history(0x400a0e10).isEmpty());
            QCOMPARE(simCount(QStringLiteral("jobs")), 1);
            return;
        }
        if (button == QLatin1String("BtnViewEditStart")) {
            const QString opened = complete ? QStringLiteral("JobMeasureScreen") : QStringLiteral("TargetingScreen");
            QTRY_COMPARE_WITH_TIMEOUT(topClass(*m_master), opened, 10000);
            QCOMPARE(data->getActiveJobObject().getName(), QStringLiteral("Shown"));
        } else if (button == QLatin1String("BtnCopy")) {
            const auto added = m_sim.history(0x40010030);
            QCOMPARE(added.size(), 1);
            // Both conditions are needed, as a copy of the active job would carry the name Keep.
            QVERIFY2(added.first().contains("Shown") && !added.first().contains("Keep"), added.first().toHex().constData());
            QCOMPARE(simCount(QStringLiteral("jobs")), 3);
        } else {
            // The request goes out from the sync thread, so it is awaited, unlike the copy, which
            // is sent within the tap.
            QTRY_COMPARE_WITH_TIMEOUT(m_sim.history(0x400a0e10).size(), 1, 10000);
            const QByteArray sent = m_sim.history(0x400a0e10).first();
            QVERIFY2(sent.contains("Shown") && !sent.contains("Keep"), sent.toHex().constData());
        }
    }

    // The job of the row tapped was deleted on the instrument and the list
    // re-read after the list was shown (or after the delete question was
    // asked): the tap says so, and nothing is opened, asked or sent.
    void tapOnAJobGoneSinceTheListWasShownSaysSo_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("viewMeasurements");
        QTest::addColumn<QString>("tap");
        QTest::newRow("open row tap, acting at once") << false << false << QStringLiteral("row");
        QTest::newRow("open row tap, the actions popup") << false << true << QStringLiteral("row");
        QTest::newRow("open row arrow") << false << true << QStringLiteral("arrow");
        QTest::newRow("completed row tap, the delete question") << true << false << QStringLiteral("row");
        QTest::newRow("completed row tap, the actions popup") << true << true << QStringLiteral("row");
        QTest::newRow("completed row delete arrow") << true << true << QStringLiteral("arrow");
        QTest::newRow("completed row delete arrow, Yes after the job went") << true << true << QStringLiteral("yes");
    }
    void tapOnAJobGoneSinceTheListWasShownSaysSo()
    {
        QFETCH(bool, complete);
        QFETCH(bool, viewMeasurements);
        QFETCH(QString, tap);
        // Decides what a tap on a row does: with it off the row acts at once, with it on the
        // actions popup opens. The arrow does not depend on it.
        UserParams::instance()->setEnableViewMeasurements(viewMeasurements);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Keep samples=5"),
                   QStringLiteral("job-add f2 Gone samples=%1").arg(complete ? 5 : 2)},
                  2);
        waitForCalibration(true);
        // The index and the row are taken while the job still exists. After the re-read the name
        // would no longer be found, yet the tap has to go to that row.
        const int gone = indexOf(QStringLiteral("Gone"));
        JobListSelectionItem* row = complete ? jobList()->completedRow(gone) : jobList()->openRow(gone);
        if (complete)
            QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
        QVERIFY(row && JobListScreen::isRowShown(complete ? jobList()->completedList() : jobList()->openList(), row));
        QPointer<DeletePopup> question;
        // In this case the question is already open when the job disappears, so it is Yes that has
        // to notice it and not the tap on the row.
        if (tap == QLatin1String("yes")) {
            QTest::mouseClick(child<QPushButton>(row, "BtnAction"), Qt::LeftButton);
            const auto questions = popupsOf<DeletePopup>(jobList());
            QCOMPARE(questions.size(), 1);
            question = questions.first();
        }

        DataManager* data = DataManager::instance();
        {
            std::promise<void> release = TestSupport::holdThreadOf(data);
            QCOMPARE(CmdOut_DeleteJob(QStringLiteral("Gone")), STATUS_T(STATUS_OK));
            QVERIFY(data->refreshJobInfos());
            // Cleared after the test's own delete, which would otherwise be found by the check
            // that the tap sent no delete.
            m_sim.clearHistory();
            if (tap == QLatin1String("row")) {
                QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
            } else if (tap == QLatin1String("arrow")) {
                QTest::mouseClick(child<QPushButton>(row, "BtnAction"), Qt::LeftButton);
            } else {
                QVERIFY(question);
                QTest::mouseClick(child<QPushButton>(question, "BtnConfirm"), Qt::LeftButton);
            }
            release.set_value();
        }

        // No wait: the message has to be up when the tap returns, although the data manager's
        // thread was held all the time.
        const auto errors = popupsOf<NotificationPopup>(jobList());
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first()->messageText(), QStringLiteral("The job does not exist"));
        QVERIFY(errors.first()->isVisible());
        QVERIFY(popupsOf<JobActionsPopup>(jobList()).isEmpty());
        QVERIFY(popupsOf<DeletePopup>(jobList()).isEmpty());
        QTest::mouseClick(child<QPushButton>(errors.first(), "Btn"), Qt::LeftButton);
        // Whatever was queued has run: the data-manager thread's work, an
        // entry into targeting.
        TestSupport::callInThreadOf(data, [] {});
        QCoreApplication::processEvents();
        QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
        QVERIFY(m_sim.history(0x40010040).isEmpty());
        QCOMPARE(simCount(QStringLiteral("jobs")), 1);
    }

    // The room check before targeting asks the service for its memory;
    // meanwhile the list is re-read in another order. The room checked is
    // that of the job tapped: of the two, one fits and the other does not.
    void roomCheckIsOfTheTappedJobWhenTheListIsReRead_data()
    {
        QTest::addColumn<QString>("tap");
        QTest::addColumn<bool>("tappedFits");
        const struct {
            const char* what;
            const char* tap;
        } taps[] = {{"open row tap", "row"}, {"open row arrow", "arrow"}, {"Execute in the actions popup", "execute"}};
        for (const auto& t : taps) {
            QTest::addRow("%s, the job tapped fits and the other does not", t.what) << QString::fromLatin1(t.tap) << true;
            QTest::addRow("%s, the job tapped does not fit and the other does", t.what) << QString::fromLatin1(t.tap) << false;
        }
    }
    void roomCheckIsOfTheTappedJobWhenTheListIsReRead()
    {
        QFETCH(QString, tap);
        QFETCH(bool, tappedFits);
        // Only Execute goes by way of the actions popup. The row tap has to act at once to reach
        // the room check, and the arrow acts at once in either case.
        UserParams::instance()->setEnableViewMeasurements(tap == QLatin1String("execute"));
        buildScreen();
        // Sizes 1 and 50 on either side of the limit of 20 set next: Small fits and Large does
        // not, so the outcome tells which of the two was checked.
        resetJobs({QStringLiteral("job-add f1 Small size=1"), QStringLiteral("job-add f2 Large size=50")}, 2);
        m_sim.control(QStringLiteral("set memory.max_measurements 20"));
        waitForCalibration(true);
        DataManager* data = DataManager::instance();
        const QString tapped = tappedFits ? QStringLiteral("Small") : QStringLiteral("Large");
        const int place = indexOf(tapped);
        // The database index stays with the job when the order changes, so the replacement can
        // select the same job again, as a real re-read does.
        const int tappedDBIndex = data->getAJobObject(unsigned(place)).getDBIndex();
        // Built here, outside every lock, and kept alive here.
        const QVector<Job> listed = data->getAllJobs();
        // With two jobs, swapping them makes every old index mean the other one. If Small was
        // tapped at place 0, place 0 is Large during the check, and a check by place would refuse
        // the job.
        const QVector<Job> reordered{listed.at(1), listed.at(0)};

        QPointer<JobActionsPopup> actions;
        if (tap == QLatin1String("execute")) {
            // The popup is opened before the exchange is replaced, so that the one replacement is
            // left for the tap on Execute.
            tapOpenRow(place);
            QCOMPARE(popupsOf<JobActionsPopup>(jobList()).size(), 1);
            actions = popupsOf<JobActionsPopup>(jobList()).first();
        }
        replaceTheListAtTheNextMemoryRead(reordered, tappedDBIndex, [&] {
            if (tap == QLatin1String("row"))
                tapOpenRow(place);
            else if (tap == QLatin1String("arrow"))
                tapOpenArrow(place);
            else
                QTest::mouseClick(child<QPushButton>(actions, "BtnViewEditStart"), Qt::LeftButton);
        });
        if (QTest::currentTestFailed())
            return;

        if (tappedFits) {
            QTRY_COMPARE_WITH_TIMEOUT(topClass(*m_master), QStringLiteral("TargetingScreen"), 10000);
            QCOMPARE(data->getActiveJobObject().getName(), tapped);
            return;
        }
        const auto popups = popupsOf<NotificationPopup>(jobList());
        QCOMPARE(popups.size(), 1);
        // Large was tapped: although the place it was tapped at now holds Small, which would fit,
        // the message must still come.
        QVERIFY(textOf(popups.first(), "labelTextSummary").startsWith(QStringLiteral("There is not enough memory")));
        QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
    }

    // The room check before a copy asks the service; meanwhile the data
    // manager's list is replaced by one in another order, as a re-read that
    // sorts the jobs anew replaces it. The copy is still of the job the popup
    // showed.
    void copyAfterTheRoomCheckTakesThePopupsJob()
    {
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Keep samples=5"), QStringLiteral("job-add f2 Source")}, 2);
        DataManager* data = DataManager::instance();
        const int before = indexOf(QStringLiteral("Source"));
        tapOpenRow(before);
        const auto actions = popupsOf<JobActionsPopup>(jobList());
        QCOMPARE(actions.size(), 1);
        QCOMPARE(textOf(actions.first(), "labelName"), QStringLiteral("Source"));

        // Built here, outside every lock; the list it replaces stays alive
        // here too, so that nothing is copied or freed inside the exchange.
        const QVector<Job> listed = data->getAllJobs();
        // The swap puts Keep where Source was, so a copy by the index from before the check would
        // copy Keep.
        const QVector<Job> reordered{listed.at(1), listed.at(0)};

        m_sim.clearHistory();
        // No selection is restored after the replacement, so the copy cannot lean on the active
        // job either.
        replaceTheListAtTheNextMemoryRead(reordered, DataManager::kNoJobDBIndex, [&actions] {
            QTest::mouseClick(child<QPushButton>(actions.first(), "BtnCopy"), Qt::LeftButton);
        });
        if (QTest::currentTestFailed())
            return;
        const auto added = m_sim.history(0x40010030);
        QCOMPARE(added.size(), 1);
        // The name in the command decides: the copy's name contains that of its source.
        QVERIFY2(added.first().contains("Source") && !added.first().contains("Keep"), added.first().toHex().constData());
        QCOMPARE(simCount(QStringLiteral("jobs")), 3);
    }

    // Two jobs that both read as unnamed: a tap on the row of the one that a
    // search by name does not find first selects that job, by its database
    // index.
    void rowOfAnUnnamedJobSelectsItsOwnJob()
    {
        buildScreen();
        resetJobs({}, 0);
        // The service's database index of each, with the tag it shows.
        QHash<int, QString> tagOf;
        for (const QString& tag : {QStringLiteral("Alpha"), QStringLiteral("Beta")}) {
            const QString line = tag == QLatin1String("Alpha") ? QStringLiteral("job-add f1 name-hex= tag1=Alpha samples=5")
                                                               : QStringLiteral("job-add f2 name-hex=00446f6f72 tag1=Beta samples=5");
            const QString answer = m_sim.sendControl(line);
            QVERIFY2(answer.startsWith(QLatin1String("OK ")), qPrintable(answer));
            // The second word of the answer is the new job's database index, so an answer "OK 7"
            // would file the tag under 7.
            tagOf.insert(answer.section(QLatin1Char(' '), 1, 1).toInt(), tag);
        }
        QTRY_COMPARE_WITH_TIMEOUT(jobList()->completedJobCount(), 2, 10000);
        DataManager* data = DataManager::instance();
        const unsigned int foundByName = data->findJobByName(QString());
        // Makes sure that a job was found and that its index is one of the two, so that the next
        // line gives a valid index.
        QVERIFY(foundByName < 2);
        // With two jobs the other place is 1 minus the one found: 0 gives 1, and 1 gives 0. This
        // is the job that a search by name would miss.
        const int other = int(1 - foundByName);
        QCOMPARE(data->getAJobObject(unsigned(other)).getName(), QString());
        const int otherIndex = data->getAJobObject(unsigned(other)).getDBIndex();
        QVERIFY(tagOf.contains(otherIndex));

        JobListSelectionItem* row = jobList()->completedRow(other);
        // Checks the premise before the tap: the row carries the job at its own place and not the
        // first unnamed one.
        QCOMPARE(row->job().getDBIndex(), otherIndex);
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
        QCOMPARE(data->getActiveJobObject().getDBIndex(), otherIndex);
        const auto popups = popupsOf<JobActionsPopup>(jobList());
        QCOMPARE(popups.size(), 1);
        // The tag is the only visible difference between the two jobs, so it shows that the popup
        // was filled from the right one.
        QVERIFY2(textOf(popups.first(), "labelTags").startsWith(tagOf.value(otherIndex)),
                 qPrintable(textOf(popups.first(), "labelTags")));
        QTest::mouseClick(child<QPushButton>(popups.first(), "BtnCancel"), Qt::LeftButton);
    }

    void deleteAllCompletedTakesTheJobsCompleteWhenAsked_data()
    {
        QTest::addColumn<bool>("beforeYes");
        QTest::newRow("an open job completed and the list re-read before Yes") << true;
        QTest::newRow("an open job completed and the list re-read after Yes") << false;
    }
    void deleteAllCompletedTakesTheJobsCompleteWhenAsked()
    {
        QFETCH(bool, beforeYes);
        buildScreen();
        // Open has four samples, one short of complete. A single further sample completes it while
        // the question is being asked.
        resetJobs({QStringLiteral("job-add f0 Open samples=4"), QStringLiteral("job-add c1 Done1 samples=5"),
                   QStringLiteral("job-add c2 Done2 samples=5")},
                  3);
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
        QTest::mouseClick(jobList()->quickDeleteRow(), Qt::LeftButton);
        const auto popups = popupsOf<DeletePopup>(jobList());
        QCOMPARE(popups.size(), 1);
        m_sim.clearHistory();

        DataManager* data = DataManager::instance();
        // Held across the tap on Yes, so the deletes cannot start before the list has changed, in
        // the second case too. Both cases thus depend on the jobs being fixed when the question
        // was asked.
        std::promise<void> release = TestSupport::holdThreadOf(data);
        // Completes the open job at the service and re-reads the list, then makes sure that the
        // data manager sees it as complete; otherwise the test would prove nothing.
        const auto completeOpen = [this, data] {
            m_sim.control(QStringLiteral("job-samples 1 Open"));
            QVERIFY(data->refreshJobInfos());
            QVERIFY(data->getAJobObject(unsigned(indexOf(QStringLiteral("Open")))).isJobComplete());
        };
        if (beforeYes)
            completeOpen();
        QTest::mouseClick(child<QPushButton>(popups.first(), "BtnConfirm"), Qt::LeftButton);
        if (!beforeYes)
            completeOpen();
        release.set_value();

        // The deletes were queued in that thread before this call, so they have been sent when it
        // returns and can be counted without a further wait.
        TestSupport::callInThreadOf(data, [] {});
        const auto sent = m_sim.history(0x40010040);
        // Two deletes, for Done1 and Done2. A third would be the job completed after the question
        // had been put.
        QCOMPARE(sent.size(), 2);
        for (const QByteArray& payload : sent)
            QVERIFY2(payload.contains("Done"), payload.toHex().constData());
        QCOMPARE(simCount(QStringLiteral("jobs")), 1);
        // The job is still there and has five samples, the four it started with and the one added
        // during the question.
        QCOMPARE(m_sim.sendControl(QStringLiteral("job-state Open")), QStringLiteral("OK 2001 5 0"));
    }

    // A job the service lists without a name (or with one that starts with a
    // zero byte, so that it reads as none): its delete would name every job.
    void deleteOfANamelessJobIsRefused_data()
    {
        QTest::addColumn<QString>("nameHex");
        QTest::newRow("no name") << QString();
        QTest::newRow("a name starting with a zero byte") << QStringLiteral("00446f6f72");
    }
    void deleteOfANamelessJobIsRefused()
    {
        QFETCH(QString, nameHex);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Keep samples=5"), QStringLiteral("job-add f2 Open"),
                   QStringLiteral("job-add f3 name-hex=%1 samples=5").arg(nameHex)},
                  3);
        // Keep and Open have names, so the search without one can find only the third job.
        const int nameless = int(DataManager::instance()->findJobByName(QString()));
        QVERIFY(nameless >= 0);
        const int deletes = simCount(QStringLiteral("received 0x40010040"));
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(jobList()->completedRow(nameless), "BtnAction"), Qt::LeftButton);
        const auto popups = popupsOf<DeletePopup>(jobList());
        QCOMPARE(popups.size(), 1);
        // The question may be asked and confirmed as for any job; the refusal comes after Yes.
        QTest::mouseClick(child<QPushButton>(popups.first(), "BtnConfirm"), Qt::LeftButton);

        // Refused as the service refuses a delete: said, and nothing sent.
        QTRY_VERIFY_WITH_TIMEOUT(!popupsOf<NotificationPopup>(jobList()).isEmpty(), 5000);
        QCOMPARE(popupsOf<NotificationPopup>(jobList()).first()->messageText(),
                 QStringLiteral("The instrument refused the request"));
        QCOMPARE(simCount(QStringLiteral("received 0x40010040")), deletes);
        // All three jobs must still be there, as a delete without a name takes every job in the
        // store.
        QCOMPARE(simCount(QStringLiteral("jobs")), 3);
        QTest::mouseClick(child<QPushButton>(popupsOf<NotificationPopup>(jobList()).first(), "Btn"), Qt::LeftButton);
    }

    void deleteAllCompletedAsksThenDeletes()
    {
        buildScreen();
        resetJobs({QStringLiteral("job-add f0 Open"), QStringLiteral("job-add c1 Done1"), QStringLiteral("job-samples 5 Done1"),
                   QStringLiteral("job-add c2 Done2"), QStringLiteral("job-samples 5 Done2")},
                  3);
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
        // The row for all completed jobs is shown here because there are two of them.
        QTest::mouseClick(jobList()->quickDeleteRow(), Qt::LeftButton);
        const auto popups = popupsOf<DeletePopup>(jobList());
        QCOMPARE(popups.size(), 1);
        QCOMPARE(textOf(popups.first(), "labelHeader"), QStringLiteral("Delete All Completed Jobs?"));
        shoot(QStringLiteral("joblist-delete-all-popup.png"));
        QTest::mouseClick(child<QPushButton>(popups.first(), "BtnConfirm"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(simCount(QStringLiteral("jobs")), 1, 5000);
        // Zero completed jobs and one open job: only the completed ones were taken.
        QTRY_COMPARE_WITH_TIMEOUT(jobList()->completedJobCount(), 0, 5000);
        QCOMPARE(jobList()->openJobCount(), 1);
    }

    void tapActsAtOnceWithoutTheActionsPopup()
    {
        UserParams::instance()->setEnableViewMeasurements(false);
        buildScreen();
        resetJobs({QStringLiteral("job-add f1 Fender"), QStringLiteral("job-add f2 Hood"), QStringLiteral("job-samples 5 Hood")}, 2);
        waitForCalibration(true);
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
        QTest::mouseClick(jobList()->completedRow(indexOf(QStringLiteral("Hood"))), Qt::LeftButton, Qt::NoModifier,
                          QPoint(100, 40));
        // With the actions popup turned off, a tap on a completed job goes directly to the delete
        // question, and one on an open job to targeting.
        QCOMPARE(popupsOf<DeletePopup>(jobList()).size(), 1);
        QTest::mouseClick(child<QPushButton>(popupsOf<DeletePopup>(jobList()).first(), "BtnCancel"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnLeftTab"), Qt::LeftButton);
        tapOpenRow(indexOf(QStringLiteral("Fender")));
        QCOMPARE(topClass(*m_master), QStringLiteral("TargetingScreen"));
    }

    // The overlay here never closes itself, so only the screen can close it.
    void syncOverlayClosesWhenTheLargeReloadFails()
    {
        // The overlay made by this factory only counts itself and stays until it is closed by
        // someone else. One that closed by itself would hide a screen that forgot to.
        DaddyPanelPopupFactory factory;
        int overlays = 0;
        factory.syncScreen = [&overlays](QWidget* parent) -> QWidget* {
            ++overlays;
            auto* w = new QWidget(parent);
            w->setObjectName(QStringLiteral("StayingSyncOverlay"));
            return w;
        };
        DaddyPanel::setPopupFactory(factory);
        buildScreen();
        QStringList lines;
        // Runs up to kManyJobs inclusive, which gives one job more than that number.
        for (int i = 0; i <= JobListScreen::kManyJobs; ++i)
            lines << QStringLiteral("job-add f%1 Job%1").arg(i);
        resetJobs(lines, JobListScreen::kManyJobs + 1);
        // The overlay of the first, successful load must be gone before the failing one is
        // started.
        QTRY_VERIFY(!jobList()->lockScreen());

        // Away and back: the reload runs in the data-manager thread and fails.
        m_sim.control(QStringLiteral("fault status value=2 code=0x40010000 next=1"));
        // Set to zero after the setup, so that only the overlay of the reload is counted.
        overlays = 0;
        m_master->onAddScreenToStack(CONFIG_MAIN_SCREEN_ID);
        m_master->onCloseCurrentScreen();
        QTRY_COMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
        // No fault left means that the reload has met its refusal. Only then does it make sense to
        // ask whether the overlay went.
        QTRY_COMPARE(simCount(QStringLiteral("faults")), 0);
        QCOMPARE(overlays, 1);
        QTRY_VERIFY(!jobList()->lockScreen());

        // A new job the service refuses: the overlay goes, the screen comes back.
        m_sim.control(QStringLiteral("fault status value=2 code=0x40010030 all"));
        overlays = 0;
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnAddJob"), Qt::LeftButton);
        // Already counted when the click returns: the overlay goes up before the answer of the
        // data manager's thread can be handled.
        QCOMPARE(overlays, 1);
        QTRY_VERIFY_WITH_TIMEOUT(jobList()->isEnabled(), 10000);
        QVERIFY(!jobList()->lockScreen());
        QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
        m_sim.control(QStringLiteral("clear-faults"));
        DaddyPanel::setPopupFactory(DaddyPanelPopupFactory());
    }

    void rendersBothTabs()
    {
        UserParams::instance()->setAllowSync(true);
        buildScreen();
        // Two open jobs, one of them with two samples, and two completed ones with five. The two
        // completed jobs also bring up the row for deleting them all.
        resetJobs({QStringLiteral("job-add f1 Front Fender"), QStringLiteral("job-add f2 Hood Left"),
                   QStringLiteral("job-samples 2 Hood Left"), QStringLiteral("job-add f3 Tailgate"),
                   QStringLiteral("job-samples 5 Tailgate"), QStringLiteral("job-add f4 Door Rear Right"),
                   QStringLiteral("job-samples 5 Door Rear Right")},
                  4);
        m_sim.control(QStringLiteral("state wifi 1"));
        QTRY_VERIFY(JobListScreen::isRowShown(jobList()->completedList(), jobList()->sendAllRow()));
        QCOMPARE(jobList()->openJobCount(), 2);
        shoot(QStringLiteral("joblist-open.png"));
        QTest::mouseClick(child<QPushButton>(jobList(), "BtnRightTab"), Qt::LeftButton);
        QVERIFY(jobList()->completedList()->isVisible());
        QVERIFY(!jobList()->openList()->isVisible());
        // The styling of the tabs follows this property, so it is checked along with the visible
        // list.
        QCOMPARE(child<QPushButton>(jobList(), "BtnRightTab")->property("selected").toBool(), true);
        QCOMPARE(child<QPushButton>(jobList(), "BtnLeftTab")->property("selected").toBool(), false);
        shoot(QStringLiteral("joblist-complete.png"));
    }

    void moreJobsThanEverBeforeGrowTheRows()
    {
        // The 450 jobs below need room at the service; the limit is set here so that the function
        // also works by itself.
        m_sim.control(QStringLiteral("set jobs.max 1000"));
        buildScreen();
        QStringList lines;
        for (int i = 0; i < 450; ++i)
            lines << QStringLiteral("job-add f%1 Job%1").arg(i);
        resetJobs(lines, 450);
        QCOMPARE(jobList()->openJobCount(), 450);
        // Rows are not deleted, so this equality holds only if no earlier function has listed more
        // than 450 jobs. A new test with more must come after this one.
        QCOMPARE(jobList()->openList()->count(), 450);
        // 450 job rows and the two fixed ones for deleting and sending all.
        QCOMPARE(jobList()->completedList()->count(), 452);
        QVERIFY(!jobList()->calScreen());
        QCOMPARE(child<QPushButton>(jobList(), "BtnLeftTab")->text(), QStringLiteral("Open (450)"));
        resetJobs({QStringLiteral("job-add f1 Fender")}, 1);
        // Rows beyond the jobs are hidden, not deleted.
        QCOMPARE(jobList()->openList()->count(), 450);
        // Index 449 is the last of the 450 rows. It still exists after the list has shrunk to one
        // job, but is hidden.
        QVERIFY(!JobListScreen::isRowShown(jobList()->openList(), jobList()->openRow(449)));
    }
};

VELMARIN_TEST_MAIN(tst_JobListScreen)
#include "tst_joblistscreen.moc"

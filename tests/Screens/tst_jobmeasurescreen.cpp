// The job details screen against a real service-sim, driven by taps on its
// named widgets: the list for jobs without averaging, averaging and SMC
// jobs, the edit permissions, save, measure, the measure key, delete, the
// upload row and a screen without a job.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "DataManager.h"
#include "DeletePopup.h"
#include "FlickList.h"
#include "GUIAPI.h"
#include "HeldDelete.h"
#include "JobGoneNotice.h"
#include "JobListScreen.h"
#include "JobMeasureListingHeader.h"
#include "JobMeasureScreen.h"
#include "JobOutCommands.h"
#include "KLabel.h"
#include "JobSummaryEditSelectionItem.h"
#include "ListingHeader.h"
#include "NotificationPopup.h"
#include "SampleColorStrip.h"
#include "SampleListSelectionItem.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SignalReceivers.h"
#include "SoundRecorder.h"
#include "SpinnyCircle.h"
#include "SyncObject.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "UserParams.h"
#include "WebSyncButton.h"
#include "WebSyncWidget.h"
#include "XPushButton.h"

#include "OverridePopup.h"

#include <QLabel>
#include <QListWidgetItem>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

// First of the three control lines the simulator starts with. initTestCase joins them with
// newlines, so this text has to stay on one line.
const char kValidCalibration[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5";

// The name comes from the object's own meta object, so it is that of its actual class, and a
// screen can be checked by name without including its header. The master must have a current
// screen, since the result is dereferenced directly.
QString topClass(const ScreenMaster& master)
{
    return QString::fromLatin1(master.currentScreen()->metaObject()->className());
}

// Searches the whole subtree by object name, not just direct children. A null parent gives null,
// so a lookup inside a popup that did not open ends as a missing child.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

// A missing label yields a text such as "<no label labelHeader>", so a failed comparison names the
// widget that was not found instead of crashing on it.
QString textOf(QWidget* parent, const char* name)
{
    auto* label = child<QLabel>(parent, name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// One line per shown row of the list, telling its kind and texts.
QStringList describe(FlickList* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        // A row can stay in the list and be hidden, as the upload row test checks for. Skipping it
        // here means the expected lists name visible rows only.
        if (list->item(i)->isHidden())
            continue;
        QWidget* w = list->itemWidget(list->item(i));
        // The casts are tried from top to bottom and the first match decides the text. If one of
        // these classes derives from another, the derived one has to come first. A row with no
        // widget, or with one of an unlisted class, ends as "?" and so fails the comparison
        // visibly.
        if (auto* h = qobject_cast<JobMeasureListingHeader*>(w))
            out << QStringLiteral("details: %1").arg(h->leftText());
        else if (auto* e = qobject_cast<JobSummaryEditSelectionItem*>(w))
            out << QStringLiteral("%1 %2").arg(e->description(), e->value());
        else if (auto* s = qobject_cast<SampleListSelectionItem*>(w))
            out << QStringLiteral("sample %1").arg(textOf(s, "labelNumber"));
        else if (auto* b = qobject_cast<WebSyncButton*>(w))
            out << QStringLiteral("upload: %1").arg(b->labelText());
        else if (auto* l = qobject_cast<ListingHeader*>(w))
            out << QStringLiteral("results: %1|%2").arg(l->leftText(), l->rightText());
        else
            out << QStringLiteral("?");
    }
    return out;
}

// Returns the first row of the wanted class from the top, which for samples without averaging is
// the newest one. Hidden rows count here, unlike in describe. The description matters only for the
// edit rows, which share one class and differ by their text, such as "Name:" and "Notes:"; for
// other classes it is ignored.
template <typename T>
T* rowOf(FlickList* list, const QString& description = QString())
{
    for (int i = 0; i < list->count(); ++i) {
        auto* row = qobject_cast<T*>(list->itemWidget(list->item(i)));
        if (!row)
            continue;
        // The branch is resolved at compile time because the other row classes need not have a
        // description() method; a plain if would have to compile for them too.
        if constexpr (std::is_same<T, JobSummaryEditSelectionItem>::value) {
            if (row->description() != description)
                continue;
        }
        return row;
    }
    return nullptr;
}

// The warning before a downloaded job is edited, and its confirm button.
PopupPanel* warningOf(DaddyPanel* screen)
{
    for (PopupPanel* p : screen->popups()) {
        // The class alone does not identify the warning, so the title is compared as well.
        if (qobject_cast<OverridePopup*>(p) && textOf(p, "labelTextTitle") == QLatin1String("Warning"))
            return p;
    }
    return nullptr;
}

// The confirm button keeps the object name BtnMeasure even where its text reads "Edit", as the
// edit permission test checks.
QPushButton* confirmOf(PopupPanel* popup)
{
    return child<QPushButton>(popup, "BtnMeasure");
}

} // namespace

// One simulator, one back end and the process-wide singletons serve the whole run, while the
// ScreenMaster is built anew for each data row. A test therefore starts by setting its UserParams,
// then resetJobs, then openDetails: the jobs of the row before are still in the service until
// resetJobs removes them, and the details list is built when the screen opens.
class tst_JobMeasureScreen : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the simulator, declared first, outlives the
    // screens and the recorder below it.
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    std::unique_ptr<ScreenMaster> m_master;
    // The last state delivered by updateSystemState. It is not reset between rows, so a test that
    // depends on a state sets it in the simulator and then waits for it here.
    SYSTEM_STATE_T m_uiState = STATE_POWER_UP;

    // The job list is the bottom screen of the stack, so it is found here even while the details
    // or another screen lies above it.
    JobListScreen* jobList() const { return qobject_cast<JobListScreen*>(m_master->screens().first()); }
    // Null as soon as another class of screen is on top. Tests in which the details close or get
    // covered therefore keep a QPointer from before the tap instead of asking again.
    JobMeasureScreen* details() const { return qobject_cast<JobMeasureScreen*>(m_master->currentScreen()); }

    // Back on the details asks whether to delete the job: the question, or
    // none when it did not open.
    static DeletePopup* askToDelete(JobMeasureScreen* screen)
    {
        // The popups are read directly after the click, with no wait, so the question has to open
        // within the click itself. A screen that answers with a notice instead yields null, which
        // the tests with a vanished job rely on.
        QTest::mouseClick(child<QPushButton>(screen, "BtnBack"), Qt::LeftButton);
        DeletePopup* popup = nullptr;
        for (PopupPanel* p : screen->popups())
            popup = popup ? popup : qobject_cast<DeletePopup*>(p);
        return popup;
    }

    // Takes the second word of the reply as a number: "OK 3" gives 3. A reply that does not begin
    // with "OK " gives -1, which differs from every real count.
    int simCount(const QString& line) const
    {
        const QString answer = m_sim.sendControl(line);
        return answer.startsWith(QLatin1String("OK ")) ? answer.section(QLatin1Char(' '), 1, 1).toInt() : -1;
    }

    int indexOf(const QString& name) const { return int(DataManager::instance()->findJobByName(name)); }

    void buildMaster()
    {
        // The argument is constructed before reset lets go of the old pointer, so two masters
        // would exist for a moment if cleanup had not emptied it first.
        m_master.reset(new ScreenMaster);
        m_master->show();
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
        // Data that has been initialized does not yet mean a usable job list; the list has its own
        // readiness, which init speeds up by setting a short delay before calling this method.
        QTRY_VERIFY(jobList()->isReady());
    }

    // Empties the service's job store and runs the control lines.
    void resetJobs(const QStringList& lines, int expectedJobs)
    {
        QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_T(STATUS_OK));
        // The program's own list must be seen empty before jobs are added. With one job left from
        // the row before and one expected, the size check at the end would otherwise be met at
        // once by the old job.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getAllJobs().size(), 0, 10000);
        for (const QString& line : lines)
            QVERIFY2(m_sim.sendControl(line).startsWith(QLatin1String("OK")), qPrintable(line));
        // The expected number is passed in because it is not the number of lines: a job-averaged
        // line adds no job. rendersTheDetailsOfFourJobs sends six lines and expects four jobs.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getAllJobs().size(), expectedJobs, 10000);
    }

    // Makes the job active and opens its details, waiting for the list.
    void openDetails(const QString& name)
    {
        const int index = indexOf(name);
        // The index was cast from unsigned, so both ends are checked before it is cast back and
        // made active.
        QVERIFY(index >= 0 && index < DataManager::instance()->getAllJobs().size());
        // The details show the job that is active when the screen is stacked, so this has to come
        // before onAddScreenToStack.
        DataManager::instance()->setActiveJob(unsigned(index));
        QVERIFY(m_master->onAddScreenToStack(JOB_MEASURE_SCREEN_ID));
        QCOMPARE(topClass(*m_master), QStringLiteral("JobMeasureScreen"));
        // The list is filled after the screen opens. Both conditions are needed: a hidden spinner
        // alone could also mean that loading has not begun. isVisibleTo asks about the spinner
        // relative to its screen, so the answer does not depend on the window being on display.
        QTRY_VERIFY_WITH_TIMEOUT(!details()->spinner()->isVisibleTo(details()) && details()->sampleList()->count() > 0,
                                 10000);
    }

    // Does nothing unless VELMARIN_SCREENSHOT_DIR is set, so ordinary runs write no pictures. The
    // directory has to exist already: saving does not create it, and a failed save fails the test.
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        // Pending layout and visibility changes are applied before the picture is taken.
        QCoreApplication::processEvents();
        QVERIFY(m_master->grab().save(dir + QLatin1Char('/') + name));
    }

    // Waits for the state as delivered by the signal, not for the simulator's acknowledgement,
    // because a control line is answered before the program has necessarily heard of the change.
    void waitForState(SYSTEM_STATE_T state) { QTRY_COMPARE_WITH_TIMEOUT(m_uiState, state, 5000); }

private slots:
    void initTestCase()
    {
        // Comes first so that warnings from the remaining setup count too. A test that provokes a
        // warning on purpose has to announce it with allowWarning before the step that causes it.
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::makeTemporaryDeviceRoot();
        // Signals queued between threads need their argument types registered, or Qt drops the
        // call with a warning. Both registrations therefore precede the start of the back end.
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        // Wi-Fi off unless a test says otherwise, as each cleanup leaves it.
        QVERIFY(m_sim.start(QStringList{QString::fromLatin1(kValidCalibration), QStringLiteral("set jobs.max 1000"),
                                        QStringLiteral("state wifi 0")}
                                .join(QLatin1Char('\n'))));
        // The port is known only once the simulator runs, and the back end needs address and port
        // when it starts, which fixes the order: simulator, address, back end.
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        Commands::instance()->setWatchdogInterval(100);
        startBackEnd();
        // The test object is given as context, so the lambda runs in the test's thread and
        // m_uiState needs no lock even when the signal comes from another one.
        connect(DataManager::instance(), &DataManager::updateSystemState, this,
                [this](SYSTEM_STATE_T state) { m_uiState = state; });
    }

    void init()
    {
        // Platform plugins without keyboard grabbing print this message, which would otherwise
        // fail the test as an unexpected warning.
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        JobListScreen::setInitDelay(50);
        // UserParams is shared by the whole process, so the settings that tests change are put
        // back here for each row. A test then alters just those it is about, after this and before
        // it opens the details.
        UserParams* params = UserParams::instance();
        params->setAllowSync(false);
        params->setDisplayEditFreeText(true);
        params->setDownloadedJobNameEditable(false);
        params->setDownloadedJobAttributesEditable(false);
        params->setDisplayLABCH(true);
        params->setDisplayRainbow(true);
        params->setDisplayTexture(true);
        buildMaster();
    }

    void cleanup()
    {
        // The screens go first, so the state changes below do not reach a screen that is about to
        // be destroyed. This also runs after a failed test, where clearing the faults keeps one
        // that was armed but not used from hitting the next row.
        m_master.reset();
        m_sim.control(QStringLiteral("clear-faults"));
        m_sim.control(QStringLiteral("state state INIT"));
        m_sim.control(QStringLiteral("state wifi 0"));
    }

    // Each row pairs control lines with the full list expected from describe, top to bottom. A
    // header prints as left|right, so "results: Average Results|" is a header whose right text is
    // empty.
    void resultsSectionFollowsTheAveragingMode_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("rows");
        // Sample labels count from 1 and run downwards, newest first: three samples give 3, 2, 1.
        // The size is not set here, and the header's "of 5" shows the default.
        QTest::newRow("no averaging, 3 of 5: newest first")
            << QStringList{QStringLiteral("job-add f1 Door samples=3")}
            << QStringList{QStringLiteral("details: Job Details"), QStringLiteral("Name: Door"), QStringLiteral("Notes: -"),
                           QStringLiteral("results: Measurements|3 of 5 completed"), QStringLiteral("sample 3"),
                           QStringLiteral("sample 2"), QStringLiteral("sample 1")};
        QTest::newRow("averaging 3, complete: one averaged row")
            << QStringList{QStringLiteral("job-add f2 Hood mode=AVERAGE size=3 notes=scratched bonnet samples=3"),
                           QStringLiteral("job-averaged Hood")}
            << QStringList{QStringLiteral("details: Job Details"), QStringLiteral("Name: Hood"),
                           QStringLiteral("Notes: scratched bonnet"), QStringLiteral("results: Average Results|"),
                           QStringLiteral("sample 1")};
        // With 2 of 5 samples and no job-averaged line there is no averaged sample yet, so the
        // results header stands alone and the two single samples are not listed.
        QTest::newRow("averaging 5, not complete: no row")
            << QStringList{QStringLiteral("job-add f3 Roof mode=AVERAGE size=5 samples=2")}
            << QStringList{QStringLiteral("details: Job Details"), QStringLiteral("Name: Roof"), QStringLiteral("Notes: -"),
                           QStringLiteral("results: Average Results|")};
        // The job is added with state 2002, the same value that saveSendsJobSavedAndCloses reads
        // back after a save.
        QTest::newRow("SMC, finished: SMC header and the averaged row")
            << QStringList{QStringLiteral("job-add f4 Trunk mode=SMC samples=3 state=2002"), QStringLiteral("job-averaged Trunk")}
            << QStringList{QStringLiteral("details: Job Details"), QStringLiteral("Name: Trunk"), QStringLiteral("Notes: -"),
                           QStringLiteral("results: SMC Results|"), QStringLiteral("sample 1")};
    }
    void resultsSectionFollowsTheAveragingMode()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, rows);
        resetJobs(lines, 1);
        openDetails(DataManager::instance()->getAllJobs().first().getName());
        QCOMPARE(describe(details()->sampleList()), rows);
        // The averaged row stands for the averaged sample.
        if (auto* sample = rowOf<SampleListSelectionItem>(details()->sampleList())) {
            const bool averaged = DataManager::instance()->getActiveJobObject().getJobAveragingMode() != JOB_AVG_MODE_NONE;
            // The plain case has three samples, indexed 0 to 2, and the newest stands on top,
            // hence 2 for the row labelled 3. The averaged sample has the index 255 instead of a
            // position, though its row is labelled 1.
            QCOMPARE(sample->sampleIndex(), averaged ? 255 : 2);
            QCOMPARE(sample->colorStrip()->patches().size(), 6);
        }
    }

    void notesRowFollowsItsSetting()
    {
        // Changed before the details open, because the rows are made then. With the setting off
        // the Notes row is missing altogether, not shown empty.
        UserParams::instance()->setDisplayEditFreeText(false);
        resetJobs({QStringLiteral("job-add f1 Door samples=1")}, 1);
        openDetails(QStringLiteral("Door"));
        QCOMPARE(describe(details()->sampleList()),
                 (QStringList{QStringLiteral("details: Job Details"), QStringLiteral("Name: Door"),
                              QStringLiteral("results: Measurements|1 of 5 completed"), QStringLiteral("sample 1")}));
    }

    // The permissions matter for downloaded jobs only: local_0042 has both off and still expects
    // two editable rows, while web_18, with just the name allowed, expects an editable name and
    // fixed notes. A warning is expected where a downloaded job has at least one editable row, so
    // web_17, with none, expects no warning either.
    void editPermission_data()
    {
        QTest::addColumn<QString>("fileId");
        QTest::addColumn<bool>("namePermission");
        QTest::addColumn<bool>("attributesPermission");
        QTest::addColumn<bool>("nameEditable");
        QTest::addColumn<bool>("notesEditable");
        QTest::addColumn<bool>("warns");
        QTest::newRow("created on the instrument, permissions off") << "local_0042" << false << false << true << true << false;
        QTest::newRow("created on the instrument, permissions on") << "local_0043" << true << true << true << true << false;
        QTest::newRow("downloaded, both off") << "web_17" << false << false << false << false << false;
        QTest::newRow("downloaded, name on") << "web_18" << true << false << true << false << true;
        QTest::newRow("downloaded, attributes on") << "web_19" << false << true << false << true << true;
        QTest::newRow("downloaded, both on") << "web_20" << true << true << true << true << true;
    }
    void editPermission()
    {
        QFETCH(QString, fileId);
        QFETCH(bool, namePermission);
        QFETCH(bool, attributesPermission);
        QFETCH(bool, nameEditable);
        QFETCH(bool, notesEditable);
        QFETCH(bool, warns);
        UserParams::instance()->setDownloadedJobNameEditable(namePermission);
        UserParams::instance()->setDownloadedJobAttributesEditable(attributesPermission);
        resetJobs({QStringLiteral("job-add %1 Panel samples=5").arg(fileId)}, 1);
        openDetails(QStringLiteral("Panel"));
        // Held as a QPointer because an editor is opened above the screen and closed again; the
        // check after that proves the same screen survived.
        QPointer<JobMeasureScreen> screen = details();
        auto* name = rowOf<JobSummaryEditSelectionItem>(screen->sampleList(), QStringLiteral("Name:"));
        auto* notes = rowOf<JobSummaryEditSelectionItem>(screen->sampleList(), QStringLiteral("Notes:"));
        QVERIFY(name && notes);
        QCOMPARE(name->isEditable(), nameEditable);
        QCOMPARE(notes->isEditable(), notesEditable);
        // The pencil label has to agree with isEditable, so the user is not shown an edit sign on
        // a row that ignores taps.
        QCOMPARE(child<QLabel>(name, "labelEditIcon")->isVisibleTo(name), nameEditable);

        // The first editable row: the warning first (for a downloaded job),
        // then the editor; afterwards the other row opens at once.
        JobSummaryEditSelectionItem* first = nameEditable ? name : notes;
        JobSummaryEditSelectionItem* second = nameEditable ? notes : name;
        const QString firstEditor = nameEditable ? QStringLiteral("JobNameEditScreen") : QStringLiteral("JobFreeTextEditScreen");
        // With nothing editable, taps on both rows must leave no trace: no popup, no editor, and a
        // screen that is still enabled.
        if (!nameEditable && !notesEditable) {
            QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
            QTest::mouseClick(notes, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
            QVERIFY(screen->popups().isEmpty());
            QCOMPARE(topClass(*m_master), QStringLiteral("JobMeasureScreen"));
            QVERIFY(screen->isEnabled());
            return;
        }
        QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
        if (warns) {
            PopupPanel* warning = warningOf(screen);
            QVERIFY(warning);
            QCOMPARE(topClass(*m_master), QStringLiteral("JobMeasureScreen"));
            // The flag is still false while the question is open; the tap on "Edit" is what lets
            // the editor open.
            QVERIFY(!screen->isJobEditConfirmed());
            QCOMPARE(confirmOf(warning)->text(), QStringLiteral("Edit"));
            // Three rows get here with a warning; one picture of it is enough.
            if (QTest::currentDataTag() == QLatin1String("downloaded, name on"))
                shoot(QStringLiteral("jobdetails-edit-warning.png"));
            QTest::mouseClick(confirmOf(warning), Qt::LeftButton);
            QVERIFY(!warningOf(screen));
        } else {
            QVERIFY(screen->popups().isEmpty());
        }
        QCOMPARE(topClass(*m_master), firstEditor);
        // The details are disabled while an editor lies above them and enabled again when it
        // closes, which the checks after onCloseCurrentScreen confirm.
        QVERIFY(!screen->isEnabled());
        m_master->onCloseCurrentScreen();
        QTRY_COMPARE(topClass(*m_master), QStringLiteral("JobMeasureScreen"));
        QVERIFY(screen && screen->isEnabled());

        // Reached with an editable second row by the two instrument jobs and by web_20; web_18 and
        // web_19 have one editable row each. For web_20 it shows that one confirmation covers the
        // whole screen: the second row opens its editor without asking again.
        if (second->isEditable()) {
            QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
            QVERIFY(!warningOf(screen));
            QVERIFY(topClass(*m_master) != QStringLiteral("JobMeasureScreen"));
        }
    }

    void warningCancelledOpensNothing()
    {
        UserParams::instance()->setDownloadedJobNameEditable(true);
        resetJobs({QStringLiteral("job-add web_1 Panel samples=5")}, 1);
        openDetails(QStringLiteral("Panel"));
        QPointer<JobMeasureScreen> screen = details();
        QTest::mouseClick(rowOf<JobSummaryEditSelectionItem>(screen->sampleList(), QStringLiteral("Name:")), Qt::LeftButton,
                          Qt::NoModifier, QPoint(150, 30));
        PopupPanel* warning = warningOf(screen);
        QVERIFY(warning);
        QTest::mouseClick(child<QPushButton>(warning, "BtnCancel"), Qt::LeftButton);
        QVERIFY(!warningOf(screen));
        QCOMPARE(topClass(*m_master), QStringLiteral("JobMeasureScreen"));
        // Cancelling must not count as consent: the flag stays false, no editor is stacked and the
        // screen remains usable.
        QVERIFY(!screen->isJobEditConfirmed());
        QVERIFY(screen->isEnabled());
    }

    void saveSendsJobSavedAndCloses()
    {
        resetJobs({QStringLiteral("job-add f1 Door samples=5")}, 1);
        openDetails(QStringLiteral("Door"));
        // BtnNext has two roles. With all 5 of 5 samples taken it reads "Save"; with 2 of 5 it
        // reads "Measure", as the test for measuring checks.
        QCOMPARE(textOf(details(), "labelSaveText"), QStringLiteral("Save"));
        // Clears what was received while the job was set up and opened, so the history below holds
        // the commands of this tap alone.
        m_sim.control(QStringLiteral("history-clear"));
        QTest::mouseClick(child<QPushButton>(details(), "BtnNext"), Qt::LeftButton);
        // Compared without a wait: the save is sent, answered and the screen closed before the
        // click returns.
        QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
        const QList<QByteArray> history = m_sim.history(0x40010070);
        QCOMPARE(history.size(), 1);
        QVERIFY2(history.first().contains("Door"), history.first().toHex().constData());
        // The job-state reply carries the state as its second word, so this checks that the
        // service really took the save and did not merely receive it.
        QCOMPARE(m_sim.sendControl(QStringLiteral("job-state Door")).section(QLatin1Char(' '), 1, 1), QStringLiteral("2002"));
    }

    void failedSaveShowsANoticeAndStays()
    {
        resetJobs({QStringLiteral("job-add f1 Door samples=5")}, 1);
        openDetails(QStringLiteral("Door"));
        // The fault is armed for the next command with the save code and is used up by it. Setting
        // it after the details have opened keeps it for the tap.
        m_sim.control(QStringLiteral("fault status value=2 code=0x40010070 next=1"));
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("the job could not be saved")));
        const int saves = simCount(QStringLiteral("received 0x40010070"));
        QTest::mouseClick(child<QPushButton>(details(), "BtnNext"), Qt::LeftButton);
        // Exactly one more than before: the refused save is not sent a second time by itself.
        QCOMPARE(simCount(QStringLiteral("received 0x40010070")), saves + 1);
        QCOMPARE(topClass(*m_master), QStringLiteral("JobMeasureScreen"));
        QVector<NotificationPopup*> notices;
        for (PopupPanel* p : details()->popups()) {
            if (auto* n = qobject_cast<NotificationPopup*>(p))
                notices << n;
        }
        QCOMPARE(notices.size(), 1);
        QCOMPARE(textOf(notices.first(), "labelTextTitle"), QStringLiteral("Job Not Saved"));
        QTest::mouseClick(child<QPushButton>(notices.first(), "Btn"), Qt::LeftButton);
        // The notice need not vanish within the tap, hence the wait.
        QTRY_VERIFY(details()->popups().isEmpty());
    }

    void measureReplacesTheScreenWithTargeting()
    {
        resetJobs({QStringLiteral("job-add f1 Door samples=2")}, 1);
        openDetails(QStringLiteral("Door"));
        QCOMPARE(textOf(details(), "labelSaveText"), QStringLiteral("Measure"));
        const int saves = simCount(QStringLiteral("received 0x40010070"));
        QPointer<JobMeasureScreen> screen = details();
        QTest::mouseClick(child<QPushButton>(screen, "BtnNext"), Qt::LeftButton);
        QCOMPARE(topClass(*m_master), QStringLiteral("TargetingScreen"));
        // Two screens, the job list and targeting: the details were replaced, not covered. Had
        // targeting been stacked on top, there would be three.
        QCOMPARE(m_master->screens().size(), 2);
        // The replaced screen leaves the stack at once but its object is deleted later, so its end
        // is waited for.
        QTRY_VERIFY(!screen);
        QCOMPARE(simCount(QStringLiteral("received 0x40010070")), saves);
    }

    void returnKeyMeasuresOnlyAnIncompleteJobWhileIdle_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("top");
        QTest::newRow("incomplete, idle: targeting") << 2 << "INIT" << "TargetingScreen";
        QTest::newRow("incomplete, busy: stays") << 2 << "STATE_BUSY" << "JobMeasureScreen";
        QTest::newRow("complete, idle: stays") << 5 << "INIT" << "JobMeasureScreen";
    }
    // Return may start a measurement only when samples are missing and the system is idle. The
    // three rows cover the one case where both hold and the two where one of them fails; 5 samples
    // complete the job, 2 do not.
    void returnKeyMeasuresOnlyAnIncompleteJobWhileIdle()
    {
        QFETCH(int, samples);
        QFETCH(QString, state);
        QFETCH(QString, top);
        resetJobs({QStringLiteral("job-add f1 Door samples=%1").arg(samples)}, 1);
        openDetails(QStringLiteral("Door"));
        m_sim.control(QStringLiteral("state state %1").arg(state));
        // The key must not be pressed before the program knows the state, or it would act on the
        // one from before.
        waitForState(state == QLatin1String("INIT") ? STATE_INIT : STATE_BUSY);
        QTest::keyClick(details(), Qt::Key_Return);
        QCOMPARE(topClass(*m_master), top);
    }

    void deleteClosesTheScreenAfterTheReload()
    {
        // The second job is there to be spared: with a single job, deleting the wrong one could
        // not be told from deleting the right one.
        resetJobs({QStringLiteral("job-add f1 Keep samples=5"), QStringLiteral("job-add f2 Gone samples=5")}, 2);
        openDetails(QStringLiteral("Gone"));
        QPointer<JobMeasureScreen> screen = details();
        DeletePopup* popup = askToDelete(screen);
        QVERIFY(popup);
        QCOMPARE(textOf(popup, "labelHeader"), QStringLiteral("Delete Job?"));
        QTest::mouseClick(child<QPushButton>(popup, "BtnConfirm"), Qt::LeftButton);
        // The screen stays until the delete has been answered and the job list read again, so this
        // needs a wait where Save did not.
        QTRY_COMPARE_WITH_TIMEOUT(topClass(*m_master), QStringLiteral("JobListScreen"), 10000);
        QTRY_VERIFY(!screen);
        QCOMPARE(simCount(QStringLiteral("jobs")), 1);
        QCOMPARE(DataManager::instance()->getAllJobs().first().getName(), QStringLiteral("Keep"));
    }

    void deleteHitsTheJobAskedAbout_data()
    {
        QTest::addColumn<bool>("goneElsewhere");
        QTest::newRow("another job made active before Yes") << false;
        QTest::newRow("the job deleted elsewhere, the list re-read and another job active before Yes") << true;
    }
    // The question names the job shown when it opened. The data-manager
    // thread is held while the list changes under the question, then let go.
    void deleteHitsTheJobAskedAbout()
    {
        QFETCH(bool, goneElsewhere);
        resetJobs({QStringLiteral("job-add f1 Keep samples=5"), QStringLiteral("job-add f2 Gone samples=5")}, 2);
        openDetails(QStringLiteral("Gone"));
        QPointer<JobMeasureScreen> screen = details();
        DeletePopup* popup = askToDelete(screen);
        QVERIFY(popup);
        TestSupport::confirmDeleteWhileTheListChanges(m_sim, child<QPushButton>(popup, "BtnConfirm"),
                                                      QStringLiteral("Gone"), QStringLiteral("Keep"), goneElsewhere);
        // A check that fails inside a helper returns from the helper only; without this the test
        // would go on and report follow-up failures.
        if (QTest::currentTestFailed())
            return;
        // One job remains in both rows. Either this delete removes Gone, or Gone went before and
        // the delete must not fall on Keep, which is now the active job.
        QCOMPARE(simCount(QStringLiteral("jobs")), 1);
        QVERIFY(m_sim.sendControl(QStringLiteral("job-state Keep")).startsWith(QLatin1String("OK")));
    }

    // The job shown was deleted elsewhere and the list re-read before the tap
    // on Delete, or before Yes. The screen says so and sends nothing; the
    // news of the re-read, arriving before OK, does not take the notice away
    // with the screen; after OK the screen, without a job, closes, with or
    // without that news.
    void deleteOfAJobGoneSinceItWasShownSaysSo_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("newsBeforeOk");
        QTest::newRow("Delete tapped after the job went, the re-read's news before OK") << false << true;
        QTest::newRow("Yes tapped after the job went, the re-read's news before OK") << true << true;
        QTest::newRow("Yes tapped after the job went, no news before OK") << true << false;
    }
    void deleteOfAJobGoneSinceItWasShownSaysSo()
    {
        QFETCH(bool, yes);
        QFETCH(bool, newsBeforeOk);
        resetJobs({QStringLiteral("job-add f1 Keep samples=5"), QStringLiteral("job-add f2 Gone samples=5")}, 2);
        openDetails(QStringLiteral("Gone"));
        QPointer<JobMeasureScreen> screen = details();
        QPointer<DeletePopup> question;
        if (yes) {
            question = askToDelete(screen);
            QVERIFY(question);
        }

        DataManager* data = DataManager::instance();
        {
            // While the thread is held, it cannot act on news from the service, so the list
            // changes exactly where this block says. The test calls refreshJobInfos itself, in its
            // own thread, to bring the program's list up to date.
            std::promise<void> release = TestSupport::holdThreadOf(data);
            // Sent directly by the test, past the screen, which is how a deletion from elsewhere
            // looks to the screen.
            QCOMPARE(CmdOut_DeleteJob(QStringLiteral("Gone")), STATUS_T(STATUS_OK));
            QVERIFY(data->refreshJobInfos());
            // The test's own delete has the same code 0x40010040 as one from the screen, so it is
            // cleared before the tap; anything found later came from the screen.
            m_sim.clearHistory();
            if (yes)
                QTest::mouseClick(child<QPushButton>(question, "BtnConfirm"), Qt::LeftButton);
            else
                QVERIFY(!askToDelete(screen));
            // Has to come before the calls into that thread below, which would otherwise wait for
            // a thread that is still held.
            release.set_value();
        }
        // Whatever the taps queued for the data-manager thread has run.
        TestSupport::callInThreadOf(data, [] {});
        // Stands in for the re-read's signal, so the test decides whether it arrives before the
        // notice is confirmed.
        if (newsBeforeOk)
            API_SignalMaster::instance()->emitJobInfoUpdated();
        // Signals queued for the screens are delivered in this thread, so they must be processed
        // before the notice is examined.
        QCoreApplication::processEvents();

        NotificationPopup* notice = nullptr;
        // The helper returns a description of what is wrong, and none when the notice is as it
        // should be; it hands back the notice through the pointer so its button can be tapped
        // below.
        QCOMPARE(TestSupport::jobGoneNoticeFault(*m_master, screen, &notice), QString());
        QVERIFY(m_sim.history(0x40010040).isEmpty());

        QTest::mouseClick(child<QPushButton>(notice, "Btn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(topClass(*m_master), QStringLiteral("JobListScreen"), 10000);
        QTRY_VERIFY(!screen);
        TestSupport::callInThreadOf(data, [] {});
        // Checked a second time, after the data-manager thread has drained, to catch a delete sent
        // only when the notice was confirmed.
        QVERIFY(m_sim.history(0x40010040).isEmpty());
        QCOMPARE(simCount(QStringLiteral("jobs")), 1);
    }

    // Delete (Back), Save, Measure and Send act on the job the screen shows,
    // although another job became active before the tap; with the job shown
    // deleted elsewhere and the list re-read, they say so and send nothing.
    void buttonsActOnTheJobShown_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("goneElsewhere");
        // Measure gets 2 samples because BtnNext saves a complete job; the other actions take a
        // complete one. Four actions times two situations make eight rows.
        const struct {
            const char* action;
            int samples;
        } actions[] = {{"delete", 5}, {"save", 5}, {"measure", 2}, {"send", 5}};
        for (const auto& a : actions) {
            QTest::addRow("%s, another job made active before the tap", a.action) << a.action << a.samples << false;
            QTest::addRow("%s, the job shown deleted elsewhere, the list re-read and another job active", a.action)
                << a.action << a.samples << true;
        }
    }
    void buttonsActOnTheJobShown()
    {
        QFETCH(QString, action);
        QFETCH(int, samples);
        QFETCH(bool, goneElsewhere);
        const bool send = action == QLatin1String("send");
        UserParams::instance()->setAllowSync(send);
        resetJobs({QStringLiteral("job-add f1 Keep samples=5"), QStringLiteral("job-add f2 Shown samples=%1").arg(samples)},
                  2);
        // Sending needs the upload row on display, and that requires uploads to be allowed and the
        // Wi-Fi connected. Both are set before the details open.
        if (send) {
            m_sim.control(QStringLiteral("state wifi 1"));
            QTRY_COMPARE(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_CONNECTED);
        }
        openDetails(QStringLiteral("Shown"));
        QPointer<JobMeasureScreen> screen = details();
        QCOMPARE(rowOf<JobSummaryEditSelectionItem>(screen->sampleList(), QStringLiteral("Name:"))->value(),
                 QStringLiteral("Shown"));
        m_sim.clearHistory();
        // The command expected from the action, or forbidden when the job is gone. Measure falls
        // into the last branch with Send; it uses the code only in the gone case, since a
        // successful measure returns before the history is read.
        const quint32 code = action == QLatin1String("delete") ? 0x40010040u
            : action == QLatin1String("save")                  ? 0x40010070u
                                                               : 0x400a0e10u;

        DataManager* data = DataManager::instance();
        {
            std::promise<void> release = TestSupport::holdThreadOf(data);
            if (goneElsewhere) {
                QCOMPARE(CmdOut_DeleteJob(QStringLiteral("Shown")), STATUS_T(STATUS_OK));
                QVERIFY(data->refreshJobInfos());
                // What the program sends from here on.
                m_sim.clearHistory();
            }
            // From here the active job and the job on display differ. A button that used the
            // active job would now hit Keep.
            data->setActiveJob(data->findJobByName(QStringLiteral("Keep")));
            if (action == QLatin1String("delete")) {
                DeletePopup* popup = askToDelete(screen);
                if (popup)
                    QTest::mouseClick(child<QPushButton>(popup, "BtnConfirm"), Qt::LeftButton);
                else
                    QVERIFY(goneElsewhere);
            } else if (send) {
                QTest::mouseClick(screen->webSyncRow(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 40));
            } else {
                QTest::mouseClick(child<QPushButton>(screen, "BtnNext"), Qt::LeftButton);
            }
            release.set_value();
        }
        // Waits until both threads have worked off what was queued. The data manager comes first,
        // so work it passes to the SyncObject is covered as well; the second wait has a longer
        // limit as an upload may be running there.
        auto settle = [data] {
            TestSupport::callInThreadOf(data, [] {});
            TestSupport::callInThreadOf(SyncObject::instance(), [] {}, 15000);
        };

        if (goneElsewhere) {
            QVERIFY(screen);
            QCOMPARE(m_master->currentScreen(), screen.data());
            QVector<NotificationPopup*> notices;
            for (PopupPanel* p : screen->popups()) {
                if (auto* n = qobject_cast<NotificationPopup*>(p))
                    notices << n;
            }
            QCOMPARE(notices.size(), 1);
            QCOMPARE(notices.first()->messageText(), QStringLiteral("The job does not exist"));
            // An empty history proves something only after the queues have drained; checked
            // earlier, a late command would slip by.
            settle();
            QVERIFY(m_sim.history(code).isEmpty());
            QCOMPARE(simCount(QStringLiteral("jobs")), 1);
            // Keep still has state 2001; a save that fell on it would have made it 2002, as the
            // save test shows.
            QVERIFY(m_sim.sendControl(QStringLiteral("job-state Keep")).startsWith(QLatin1String("OK 2001")));
            return;
        }
        if (action == QLatin1String("measure")) {
            QCOMPARE(topClass(*m_master), QStringLiteral("TargetingScreen"));
            // Measuring sends none of the commands above, so the proof lies in the data: the tap
            // made the shown job active again in place of Keep.
            QCOMPARE(data->getActiveJobObject().getName(), QStringLiteral("Shown"));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.history(code).size(), 1, 10000);
        const QByteArray sent = m_sim.history(code).first();
        // The payload carries the job's name, so it tells directly which job the command was meant
        // for.
        QVERIFY2(sent.contains("Shown") && !sent.contains("Keep"), sent.toHex().constData());
        settle();
        QCOMPARE(simCount(QStringLiteral("jobs")), action == QLatin1String("delete") ? 1 : 2);
        QVERIFY(m_sim.sendControl(QStringLiteral("job-state Keep")).startsWith(QLatin1String("OK 2001")));
    }

    // A sample row selects the sample it was built for, by database index: a
    // re-read since (a sample deleted elsewhere) moved the samples, and
    // another stands in its place. The view opens on that sample at its new
    // place and deletes that one; a sample gone opens nothing and says so.
    void sampleRowOpensItsOwnSampleAfterTheListMoved_data()
    {
        // The test deletes the sample at index 0 each time. Tapping index 1 then means a sample
        // that moved up by one, and tapping index 0 one that no longer exists.
        QTest::addColumn<int>("tapped");
        QTest::addColumn<bool>("tappedGone");
        QTest::newRow("the sample before it deleted elsewhere") << 1 << false;
        QTest::newRow("the sample itself deleted elsewhere") << 0 << true;
    }
    void sampleRowOpensItsOwnSampleAfterTheListMoved()
    {
        QFETCH(int, tapped);
        QFETCH(bool, tappedGone);
        resetJobs({QStringLiteral("job-add f1 Door samples=3")}, 1);
        openDetails(QStringLiteral("Door"));
        QPointer<JobMeasureScreen> screen = details();
        SampleListSelectionItem* row = nullptr;
        FlickList* list = screen->sampleList();
        // Found by sample index, not by place in the list, because the list runs newest first:
        // index 0 is the bottom sample row.
        for (int i = 0; i < list->count() && !row; ++i) {
            auto* r = qobject_cast<SampleListSelectionItem*>(list->itemWidget(list->item(i)));
            if (r && r->sampleIndex() == tapped)
                row = r;
        }
        QVERIFY(row);
        DataManager* data = DataManager::instance();
        QVector<int> indexes;
        for (unsigned int i = 0; i < 3; ++i)
            indexes << data->getActiveJobObject().getSample(int(i)).getSampleInfo().dbIndex;
        // The database indexes have to be distinct, or the comparisons below could not tell one
        // sample from another.
        QCOMPARE(QSet<int>(indexes.cbegin(), indexes.cend()).size(), 3);
        const int tappedDB = indexes.at(tapped);

        {
            std::promise<void> release = TestSupport::holdThreadOf(data);
            // The command counts samples from 1, so this removes index 0. Taking the samples as a,
            // b, c, the service now has b, c, while the screen still shows three rows.
            QCOMPARE(CmdOut_DeleteSample(QStringLiteral("Door"), 1), STATUS_T(STATUS_OK));
            QVERIFY(data->refreshJobInfos());
            QCOMPARE(data->getActiveJobObject().getNumSamples(), 2u);
            QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(150, 40));
            release.set_value();
        }

        if (tappedGone) {
            QCOMPARE(m_master->currentScreen(), screen.data());
            QCOMPARE(screen->popups().size(), 1);
            QCOMPARE(qobject_cast<NotificationPopup*>(screen->popups().first())->messageText(),
                     QStringLiteral("The sample does not exist, or the job takes no more samples"));
            QVERIFY(screen->isEnabled());
            return;
        }
        QCOMPARE(topClass(*m_master), QStringLiteral("SampleViewScreen"));
        QCOMPARE(data->getActiveSampleObject().getSampleInfo().dbIndex, tappedDB);
        // Sample b stood at index 1 with the label 2; after a has gone it is at index 0, and the
        // view labels it 1.
        QCOMPARE(textOf(m_master->currentScreen(), "labelNumber"), QStringLiteral("1"));

        // Its delete is of that sample, not of the one now in its old place.
        QTest::mouseClick(child<QPushButton>(m_master->currentScreen(), "BtnTrash"), Qt::LeftButton);
        QPushButton* confirm = nullptr;
        for (PopupPanel* p : qobject_cast<DaddyPanel*>(m_master->currentScreen())->popups())
            confirm = confirm ? confirm : child<QPushButton>(p, "BtnConfirm");
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        TestSupport::callInThreadOf(data, [] {});
        // First a went elsewhere, then b through the view, so only the third database index may
        // remain. A delete by the old position would have removed c and left b.
        QCOMPARE(m_sim.sendControl(QStringLiteral("job-sample-indexes Door")),
                 QStringLiteral("OK %1").arg(indexes.at(2)));
    }

    // The service answers Delete with "no such job" (the reply's status
    // only: the job goes): the notice says so, and the re-read that follows
    // closes the screen. The notice goes on to the
    // job list, where it stays until its OK.
    void deleteAnsweredNoSuchJobIsToldAfterTheScreenGoes()
    {
        resetJobs({QStringLiteral("job-add f1 Door samples=5")}, 1);
        openDetails(QStringLiteral("Door"));
        QPointer<JobMeasureScreen> screen = details();
        DeletePopup* popup = askToDelete(screen);
        QVERIFY(popup);
        // The status is replaced in the reply alone, and for one command, so the service does
        // delete the job and the re-read finds it gone.
        m_sim.control(QStringLiteral("fault status value=0x500 code=0x40010040 next=1"));
        QTest::mouseClick(child<QPushButton>(popup, "BtnConfirm"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen, 10000);
        NotificationPopup* notice = nullptr;
        // The helper runs anew at each attempt, so the pointer belongs to the attempt that
        // succeeded. The notice is looked for on the job list, since the details that opened it no
        // longer exist.
        QTRY_COMPARE_WITH_TIMEOUT(TestSupport::jobGoneNoticeFault(*m_master, jobList(), &notice), QString(), 5000);
        QPointer<NotificationPopup> told(notice);
        QTest::mouseClick(child<QPushButton>(notice, "Btn"), Qt::LeftButton);
        // Objects released with deleteLater go when their deferred-delete event is handled, which
        // processEvents does not do at this level. Sending those events makes the check below
        // exact instead of a matter of timing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!told);
        QVERIFY(jobList()->popups().isEmpty());
    }

    void failedDeleteEnablesTheScreenAgain()
    {
        resetJobs({QStringLiteral("job-add f1 Door samples=5")}, 1);
        openDetails(QStringLiteral("Door"));
        QPointer<JobMeasureScreen> screen = details();
        // The program's copy names a job the service does not know, so the
        // service refuses the delete and no job changes.
        QVector<Job> jobs = DataManager::instance()->getAllJobs();
        // Only the program's copy is renamed. It is put back with setJobList and made active again
        // before the question is asked, so the delete goes out under a name the service will
        // refuse.
        jobs[0].setName(QStringLiteral("Ghost"));
        DataManager::instance()->setJobList(jobs);
        DataManager::instance()->setActiveJob(0);
        m_sim.clearHistory();
        DeletePopup* popup = askToDelete(screen);
        QVERIFY(popup);
        QTest::mouseClick(child<QPushButton>(popup, "BtnConfirm"), Qt::LeftButton);
        // The screen is locked from the tap on Yes until the answer is in, so no second action can
        // start in between.
        QVERIFY(!screen->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.history(0x40010040).size(), 1, 10000);
        QVERIFY(m_sim.history(0x40010040).first().contains("Ghost"));
        // A refused delete must release that lock, or the screen would stay unusable. The QPointer
        // is tested as well, because the screen must not have closed.
        QTRY_VERIFY_WITH_TIMEOUT(screen && screen->isEnabled(), 10000);
        QCOMPARE(topClass(*m_master), QStringLiteral("JobMeasureScreen"));
        QCOMPARE(simCount(QStringLiteral("jobs")), 1);
        // The refresh rebuilt the list.
        QTRY_VERIFY_WITH_TIMEOUT(rowOf<SampleListSelectionItem>(screen->sampleList()), 10000);
    }

    void withoutAValidJobTheScreenIsNotStacked()
    {
        resetJobs({QStringLiteral("job-add f1 Door samples=5")}, 1);
        // There is a job in the list but none is active, which shows that the screen depends on
        // the active index and not on the list being filled.
        DataManager::instance()->setActiveJob(DataManager::kNoIndex);
        QVERIFY(!m_master->onAddScreenToStack(JOB_MEASURE_SCREEN_ID));
        QCOMPARE(m_master->screens().size(), 1);
        QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
        // The rejected screen may be deleted at once or merely marked for closing; both are
        // accepted here. After the deferred deletes have been sent, none may be left.
        QVERIFY(m_master->findChildren<JobMeasureScreen*>().isEmpty()
                || m_master->findChildren<JobMeasureScreen*>().first()->isCloseRequested());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_master->findChildren<JobMeasureScreen*>().isEmpty());
    }

    void jobDeletedElsewhereClosesTheScreen()
    {
        resetJobs({QStringLiteral("job-add f1 Door samples=5")}, 1);
        openDetails(QStringLiteral("Door"));
        QPointer<JobMeasureScreen> screen = details();
        // Nothing is tapped here. The program has to learn of the deletion from the service and
        // close the details by itself.
        QCOMPARE(CmdOut_DeleteJob(QStringLiteral("Door")), STATUS_T(STATUS_OK));
        QTRY_COMPARE_WITH_TIMEOUT(topClass(*m_master), QStringLiteral("JobListScreen"), 10000);
        QTRY_VERIFY(!screen);
    }

    void uploadRowFollowsWifiAcrossRefreshes_data()
    {
        QTest::addColumn<bool>("allowSync");
        QTest::newRow("uploads allowed") << true;
        QTest::newRow("uploads not allowed") << false;
    }
    void uploadRowFollowsWifiAcrossRefreshes()
    {
        QFETCH(bool, allowSync);
        UserParams::instance()->setAllowSync(allowSync);
        resetJobs({QStringLiteral("job-add f1 Door samples=5")}, 1);
        m_sim.control(QStringLiteral("state wifi 1"));
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_CONNECTED);
        openDetails(QStringLiteral("Door"));
        JobMeasureScreen* screen = details();
        // The row counts as shown when the index the screen keeps is valid, leads to the very
        // widget the screen calls its upload row, and is not hidden. A stale index after a rebuild
        // would fail the widget comparison.
        auto shown = [screen] {
            const int i = screen->webSyncRowIndex();
            return i >= 0 && screen->sampleList()->itemWidget(screen->sampleList()->item(i)) == screen->webSyncRow()
                && !screen->sampleList()->item(i)->isHidden();
        };
        QCOMPARE(shown(), allowSync);
        // Checked in both data rows: the widget exists even when uploads are not allowed and it is
        // not on display.
        QCOMPARE(screen->webSyncRow()->labelText(), QStringLiteral("Send Job To Server"));

        // A rebuilt list has a new row at its own index, which the Wi-Fi follows.
        QPointer<WebSyncButton> oldRow = screen->webSyncRow();
        screen->onUpdateScreen();
        QTRY_VERIFY(!screen->spinner()->isVisibleTo(screen) && screen->webSyncRow());
        // The old row's deletion may be deferred, so it is waited for; after that the checks below
        // can only concern the new row.
        QTRY_VERIFY(!oldRow);
        m_sim.control(QStringLiteral("state wifi 0"));
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_OFF);
        // Hiding goes through the index, so this fails if the screen still held the index of the
        // row before the rebuild.
        QTRY_VERIFY(!shown());
        m_sim.control(QStringLiteral("state wifi 1"));
        // With uploads not allowed the expected value is false, so a Wi-Fi that comes back must
        // not reveal the row.
        QTRY_COMPARE(shown(), allowSync);

        if (allowSync) {
            // Counted before the tap, since the simulator's total includes uploads from earlier
            // tests.
            const int uploads = simCount(QStringLiteral("received 0x400a0e10"));
            QTest::mouseClick(screen->webSyncRow(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 40));
            QTRY_VERIFY_WITH_TIMEOUT(simCount(QStringLiteral("received 0x400a0e10")) > uploads, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(m_sim.sendControl(QStringLiteral("job-state Door")).section(QLatin1Char(' '), 1, 1),
                                      QStringLiteral("2008"), 15000);
        }
    }

    // The screen hands the upload progress to the header it shows now (a
    // refresh makes it again), and only its own job's.
    void uploadProgressReachesTheHeaderThroughTheScreen()
    {
        UserParams::instance()->setAllowSync(true);
        resetJobs({QStringLiteral("job-add f1 Door samples=5"), QStringLiteral("job-add f2 Gate samples=5")}, 2);
        openDetails(QStringLiteral("Door"));
        QPointer<JobMeasureScreen> screen = details();
        // Forces a rebuild, so the progress has to reach a header made after the screen opened and
        // not the first one.
        screen->onUpdateScreen();
        QTRY_VERIFY(!screen->spinner()->isVisibleTo(screen) && screen->webSyncRow());
        const auto headers = [screen] { return screen->sampleList()->findChildren<JobMeasureListingHeader*>(); };
        // The one before goes later.
        QTRY_COMPARE(headers().size(), 1);
        QPointer<WebSyncWidget> indicator = headers().first()->webSyncWidget();
        QCOMPARE(indicator->jobName(), QStringLiteral("Door"));
        // Tells a header that was replaced from one with an empty label; without the "<gone>" text
        // the two would look alike.
        const auto shown = [&indicator] { return indicator ? indicator->label()->text() : QStringLiteral("<gone>"); };

        // Each upload: one poll under way, the next one sent.
        auto polls = std::make_shared<std::atomic<int>>(0);
        SyncBackend backend;
        backend.syncJobToWebServer = [](const QString&) { return true; };
        backend.getJobStateWeb = [polls](const QString& name, unsigned long& state, unsigned long& percent) {
            // Even calls report 2007 and odd ones 2008, so an upload ends at its second poll. Gate
            // uses calls 0 and 1, and Door starts again on an even count with call 2.
            state = (*polls)++ % 2 == 0 ? 2007 : 2008;
            // Different figures for the two jobs: if Gate's report reached Door's header, the
            // label would read 30% and not stay empty.
            percent = name == QLatin1String("Door") ? 64 : 30;
            return true;
        };
        // No pause between polls, so an upload finishes as fast as the thread runs.
        backend.delay = [](unsigned int) {};
        SyncObject::setBackend(backend);
        // Puts the default backend back on every way out, including a failed check that returns
        // early; otherwise later tests would upload to the stub.
        auto restore = qScopeGuard([] { SyncObject::setBackend(SyncObject::defaultBackend()); });
        SyncObject* sync = SyncObject::instance();
        QMetaObject::invokeMethod(sync, "onSyncJob", Qt::QueuedConnection, Q_ARG(QString, QStringLiteral("Gate")));
        // Until that upload has ended and its reports are handed on.
        TestSupport::callInThreadOf(sync, [] {});
        // Both polls of Gate's upload are over, so its reports have been sent, and processing the
        // events delivers them to the screen before the label is checked.
        QCOMPARE(polls->load(), 2);
        QCoreApplication::processEvents();
        QVERIFY(screen);
        QCOMPARE(shown(), QString());

        QMetaObject::invokeMethod(sync, "onSyncJob", Qt::QueuedConnection, Q_ARG(QString, QStringLiteral("Door")));
        QTRY_COMPARE(shown(), QStringLiteral("64%"));
    }

    // The screen alone hears the Wi-Fi state, once, and hands it to the
    // header it shows now: a header made while connected shows its
    // indicator, a later change reaches it, and however many headers the
    // refreshes have made, the data manager holds one connection more than
    // before the screen was opened, the screen's.
    void wifiStateReachesTheHeaderThroughTheScreen()
    {
        UserParams::instance()->setAllowSync(true);
        resetJobs({QStringLiteral("job-add f1 Door samples=5")}, 1);
        m_sim.control(QStringLiteral("state wifi 1"));
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_CONNECTED);
        DataManager* data = DataManager::instance();
        // Taken before the details open, because other objects may be connected to this signal
        // already. The comparison below is with this number plus one.
        const int receivers = TestSupport::receiverCount(data, &DataManager::updateWifiState);
        openDetails(QStringLiteral("Door"));
        QPointer<JobMeasureScreen> screen = details();
        screen->onUpdateScreen();
        QTRY_VERIFY(!screen->spinner()->isVisibleTo(screen) && screen->webSyncRow());
        const auto headers = [screen] { return screen->sampleList()->findChildren<JobMeasureListingHeader*>(); };
        // The one before goes later.
        QTRY_COMPARE(headers().size(), 1);
        // Taken after a rebuild: if headers connected themselves, the count would have grown by
        // more than the screen's one connection.
        QCOMPARE(TestSupport::receiverCount(data, &DataManager::updateWifiState), receivers + 1);
        QPointer<JobMeasureListingHeader> header = headers().first();
        const auto indicatorShown = [&header] { return header && header->webSyncWidget()->isVisibleTo(header); };
        // No wait: a header made while the Wi-Fi is connected has to show its indicator from the
        // start, without a further state change.
        QVERIFY(indicatorShown());

        m_sim.control(QStringLiteral("state wifi 0"));
        // Spelled out instead of negating indicatorShown, which is also false when the header is
        // gone and would then pass for the wrong reason.
        QTRY_VERIFY(header && !header->webSyncWidget()->isVisibleTo(header));
        QVERIFY(screen);
        // Still the same header object, so the change was handed to it and not produced by
        // rebuilding the list.
        QCOMPARE(headers(), QList<JobMeasureListingHeader*>{header});
        m_sim.control(QStringLiteral("state wifi 1"));
        QTRY_VERIFY(indicatorShown());
        QVERIFY(screen);
        QCOMPARE(headers(), QList<JobMeasureListingHeader*>{header});
    }

    void sampleRowOpensTheSampleView_data()
    {
        QTest::addColumn<bool>("pages");
        QTest::newRow("pages to show") << true;
        QTest::newRow("no page to show") << false;
    }
    void sampleRowOpensTheSampleView()
    {
        QFETCH(bool, pages);
        // LABCH is the one page this test switches; with rainbow and texture off, turning it off
        // as well leaves the sample view nothing to show.
        UserParams::instance()->setDisplayLABCH(pages);
        UserParams::instance()->setDisplayRainbow(false);
        UserParams::instance()->setDisplayTexture(false);
        resetJobs({QStringLiteral("job-add f1 Door samples=3")}, 1);
        openDetails(QStringLiteral("Door"));
        auto* newest = rowOf<SampleListSelectionItem>(details()->sampleList());
        QVERIFY(newest);
        QCOMPARE(newest->sampleIndex(), 2);
        // Clears the active sample, so index 2 afterwards can only come from the tap. Without a
        // page to show, the tap must leave it unset.
        DataManager::instance()->setActiveSample(DataManager::kNoIndex);
        QTest::mouseClick(newest, Qt::LeftButton, Qt::NoModifier, QPoint(150, 40));
        QCOMPARE(topClass(*m_master), pages ? QStringLiteral("SampleViewScreen") : QStringLiteral("JobMeasureScreen"));
        QCOMPARE(DataManager::instance()->getActiveSample(), pages ? 2u : DataManager::kNoIndex);
    }

    void rendersTheDetailsOfFourJobs()
    {
        UserParams::instance()->setAllowSync(true);
        // Names may contain spaces: the words up to the first key=value part form the name, as in
        // "Front Fender notes=left side samples=2".
        resetJobs({QStringLiteral("job-add local_0001 Front Fender notes=left side samples=2"),
                   QStringLiteral("job-add local_0002 Tailgate notes=after repair samples=5"),
                   QStringLiteral("job-add web_3 Hood Average mode=AVERAGE size=3 samples=3"),
                   QStringLiteral("job-averaged Hood Average"),
                   QStringLiteral("job-add web_4 Door SMC mode=SMC samples=4 state=2002"),
                   QStringLiteral("job-averaged Door SMC")},
                  4);
        m_sim.control(QStringLiteral("state wifi 1"));
        QTRY_COMPARE(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_CONNECTED);
        const QStringList names{QStringLiteral("Front Fender"), QStringLiteral("Tailgate"), QStringLiteral("Hood Average"),
                                QStringLiteral("Door SMC")};
        const QStringList files{QStringLiteral("jobdetails-open.png"), QStringLiteral("jobdetails-complete.png"),
                                QStringLiteral("jobdetails-average.png"), QStringLiteral("jobdetails-smc.png")};
        // The two lists run in parallel, so a name and its picture share an index. Each screen is
        // closed before the next job is opened, and the name row is checked even when no pictures
        // are written.
        for (int i = 0; i < names.size(); ++i) {
            openDetails(names.at(i));
            QVERIFY(rowOf<JobSummaryEditSelectionItem>(details()->sampleList(), QStringLiteral("Name:")));
            shoot(files.at(i));
            m_master->onCloseCurrentScreen();
            QTRY_COMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
        }
    }
};

// The moc include below is needed because the class with Q_OBJECT is defined in this source file
// and not in a header.
VELMARIN_TEST_MAIN(tst_JobMeasureScreen)
#include "tst_jobmeasurescreen.moc"

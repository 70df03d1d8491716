// The job name, notes and free-tag editors against a real service-sim,
// typed on their keys: what Next sends and what the service then holds, the
// refusals with their popups, the red duplicate name, a refused edit, an
// editor whose job goes away, edits that stay with the job the editor was
// opened on while another becomes active, and the way in from the job
// details screen.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "JobFreeTextEditScreen.h"
#include "JobKeypadScreen.h"
#include "JobListScreen.h"
#include "JobMeasureScreen.h"
#include "JobNameEditScreen.h"
#include "JobOutCommands.h"
#include "JobSummaryEditSelectionItem.h"
#include "JobTagEditScreen.h"
#include "JobTagFreeEditScreen.h"
#include "KeyPadLabel.h"
#include "KeyboardFinger.h"
#include "FlickList.h"
#include "NotificationPopup.h"
#include "QueuedSpy.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SoundRecorder.h"
#include "SpinnyCircle.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "UserParams.h"
#include "WordWrapButton.h"
#include "XPushButton.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidgetItem>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <future>
#include <memory>

namespace {

// Handed to the simulator when initTestCase starts it, before the back end first connects, so
// every test runs against this one calibration state.
const char kValidCalibration[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5";
// The request code that stands for a job edit here. edits() counts requests with it and the
// refusal test aims its fault at it, both writing it in hex as 0x40010050, so the two must share
// this constant.
const int kEditJob = 0x40010050;
// Matched as literal text inside the field's style sheet, so a change of spacing or of a number on
// the editor's side makes the red checks fail.
const char kRed[] = "color: rgb(200, 0, 0)";

// Needs a screen on the stack, since the current screen is dereferenced without a check. The name
// comes from the meta-object, so it is that of the most derived class that carries Q_OBJECT.
QString topClass(const ScreenMaster& master)
{
    return QString::fromLatin1(master.currentScreen()->metaObject()->className());
}

// The header of every notification popup the screen shows.
QStringList popupHeaders(DaddyPanel* screen)
{
    QStringList out;
    for (PopupPanel* p : screen->popups()) {
        // Popups of other kinds are skipped. Comparing the result with a one-entry list therefore
        // also proves that exactly one notification is shown, not merely that the expected one is
        // among several.
        if (auto* n = qobject_cast<NotificationPopup*>(p))
            out << n->headerText();
    }
    return out;
}

// Every field an editor writes, "name|notes|make|model|colour".
QString editedFields(const Job& job)
{
    // Tag names are taken in the default language, and a level without a tag adds an empty field,
    // so the number of bars stays the same. A job Door with the notes "old notes" and only a make
    // gives "Door|old notes|Hanul||".
    QStringList out{job.getDisplayName(), job.getNotes()};
    for (int s = 0; s < NUM_TAG_STATES; ++s) {
        const TAG_ENTRY_DATA_T tag = job.getTagData(TAG_STATES_T(s));
        out << tag.nameHash.value(QStringLiteral("default"));
    }
    return out.join(QLatin1Char('|'));
}

bool copyFile(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing target, so any old file goes first. The result is
    // ignored because the target is normally absent.
    QFile::remove(to);
    return QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to);
}

} // namespace

// The simulator and back end are started once and serve all tests, while each test gets a fresh
// ScreenMaster and a fresh job list. DataManager and UserParams are singletons that outlive a
// test, so whatever a test changes in them has to be set again by init or put back afterwards.
class tst_JobTextEditors : public QObject
{
    Q_OBJECT

private:
    // Its port is only known once it has started, and its request counters run on from test to
    // test.
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    // Replaced by init and dropped by cleanup. Being declared last it is also destroyed first, so
    // no screen outlives the simulator.
    std::unique_ptr<ScreenMaster> m_master;

    // Takes the second word of the answer as the number, so "OK 3" gives 3. An answer that does
    // not begin with "OK " gives -1, which cannot be mistaken for a real count.
    int simCount(const QString& line) const
    {
        const QString answer = m_sim.sendControl(line);
        return answer.startsWith(QLatin1String("OK ")) ? answer.section(QLatin1Char(' '), 1, 1).toInt() : -1;
    }
    // A running total of the edit requests received, refused ones included. Tests read it shortly
    // before pressing Next and compare the difference, never an absolute number.
    int edits() const { return simCount(QStringLiteral("received 0x%1").arg(kEditJob, 0, 16)); }

    // Null when the top screen is not a keypad screen, which openEditor uses to check that an
    // editor really came up. The tag picker counts as one too.
    JobKeypadScreen* editor() const { return qobject_cast<JobKeypadScreen*>(m_master->currentScreen()); }

    // The job as the service holds it now.
    static Job serviceJob(const QString& name)
    {
        Job job;
        const STATUS_T status = CmdOut_GetJobInfo(name, job);
        if (status != STATUS_OK)
            qWarning("no job %s on the service", qPrintable(name));
        return job;
    }

    // Replaces all jobs on the service and waits until DataManager has followed. A failed check in
    // a helper like this one returns from the helper only, with the failure already recorded for
    // the running test.
    void resetJobs(const QStringList& lines)
    {
        QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_T(STATUS_OK));
        // Without this wait the last comparison could be met by the old list: with two jobs before
        // and two after, the size would match before the new ones had arrived.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getAllJobs().size(), 0, 10000);
        for (const QString& line : lines)
            QVERIFY2(m_sim.sendControl(line).startsWith(QLatin1String("OK")), qPrintable(line));
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getAllJobs().size(), lines.size(), 10000);
    }

    // Makes the job active and opens the editor on top of the job list.
    void openEditor(const QString& job, SCREEN_ID_T id)
    {
        const unsigned int index = DataManager::instance()->findJobByName(job);
        QVERIFY(index != DataManager::kNoIndex);
        DataManager::instance()->setActiveJob(index);
        QVERIFY(m_master->onAddScreenToStack(id));
        QVERIFY(editor());
    }

    // While the data manager's thread is held (as it is while it works), the
    // service deletes the edited job if asked, and another job becomes
    // active, as an online-mode job the service imposes would; the screen
    // change that would follow has not arrived when the thread goes on.
    void openAnotherJobUnderTheEditor(const QString& other, const QString& deleted)
    {
        DataManager* data = DataManager::instance();
        // The data manager's thread stays blocked until the promise is fulfilled. What it would
        // send to the screens is held back with it, while this thread can go on calling the data
        // manager directly.
        std::promise<void> release = TestSupport::holdThreadOf(data);
        if (!deleted.isEmpty())
            QCOMPARE(CmdOut_DeleteJob(deleted), STATUS_T(STATUS_OK));
        data->setActiveJob(data->findJobByName(other));
        release.set_value();
        // This wait has to come after the release, as the held thread could not take in the
        // deletion before.
        if (!deleted.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(data->findJobByName(deleted) == DataManager::kNoIndex, 10000);
        // Checked last, so that it also proves the other job is still the active one after the
        // list has changed.
        QCOMPARE(data->getActiveJobObject().getName(), other);
    }

    // Next, then the wait until the editor has left the stack.
    void nextAndWaitForClose()
    {
        // A QPointer becomes null when the screen is deleted, so both ways of leaving count: the
        // object is gone, or it still exists but another screen is on top. A plain pointer could
        // be left dangling during the wait.
        QPointer<JobKeypadScreen> screen = editor();
        KeyboardFinger::click(screen, "BtnNext");
        QTRY_VERIFY(!screen || m_master->currentScreen() != screen.data());
    }

    // Does nothing unless the environment variable names a directory, so ordinary runs write no
    // pictures. The directory must exist already, as saving a pixmap does not create it.
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        // Lets pending layout and paint events run, so that the picture shows the state just
        // reached.
        QCoreApplication::processEvents();
        QVERIFY(m_master->grab().save(dir + QLatin1Char('/') + name));
    }

private slots:
    // The order matters: the device files must be in place, the types registered and the simulator
    // listening before startBackEnd, which comes last because it begins to use all of them.
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        const QString root = TestSupport::makeTemporaryDeviceRoot();
        for (const char* file : {"/opt/Filter/Filter.xml", "/opt/Filter/FilterTranslation.xml",
                                 "/opt/Filter/FilterSchema.xsd", "/opt/Filter/TranslationSchema.xsd",
                                 "/opt/GUI/Keypad/keypad_ko.xml"}) {
            // Each file keeps its device path below the temporary root, so
            // "/opt/Filter/Filter.xml" is copied to the root followed by that same path. The
            // Korean keypad is needed by nameComposedInKorean.
            const QString path = QLatin1String(file);
            QVERIFY(copyFile(QStringLiteral(VELMARIN_DEVICE_DIR) + path, root + path));
        }
        // Signals that cross threads carry their arguments through queued connections, which Qt
        // can only deliver for registered types. This has to happen before the back end's threads
        // emit anything.
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        QVERIFY(m_sim.start(QString::fromLatin1(kValidCalibration)));
        setIpAddress(QStringLiteral("127.0.0.1"));
        // Read after the start above, because the simulator's port is not known earlier.
        setIpPort(m_sim.port());
        Commands::instance()->setWatchdogInterval(100);
        startBackEnd();
    }

    // Runs before every test and every data row, so each begins with a new stack of screens and
    // the same two jobs.
    void init()
    {
        // Some Qt platform plugins log this line when a widget grabs the keyboard. It has no
        // bearing on the editors, but would otherwise count as an unexpected warning.
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        JobListScreen::setInitDelay(50);
        // These settings live in a singleton and keep their value from one test to the next, so
        // both are set again each time.
        UserParams::instance()->setAllowSync(false);
        UserParams::instance()->setDisplayEditFreeText(true);
        m_master.reset(new ScreenMaster);
        m_master->show();
        // The jobs can only be replaced once the first load is complete, since resetJobs watches
        // DataManager's list. The long limit leaves room for the first test, which also waits for
        // the connection to come up.
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
        QTRY_VERIFY(DataManager::instance()->doesTagExist());
        // Door is the job most tests edit. Hood is the bystander whose name is taken and which
        // must stay unchanged.
        resetJobs({QStringLiteral("job-add local_0001 Door notes=old notes"), QStringLiteral("job-add local_0002 Hood")});
    }

    // Qt Test also calls this after a failed row, so neither a fault that was never used up nor a
    // changed language reaches the next test. The screens go first, so none is alive when the
    // language changes.
    void cleanup()
    {
        m_master.reset();
        m_sim.control(QStringLiteral("clear-faults"));
        if (UserParams::instance()->getLanguageCode() != QLatin1String("en"))
            DataManager::instance()->setLanguageCode(QStringLiteral("en"));
    }

    void nameEditorStartsWithTheNameSelected()
    {
        openEditor(QStringLiteral("Door"), JOB_NAME_SCREEN_ID);
        JobKeypadScreen* screen = editor();
        QCOMPARE(screen->objectName(), QStringLiteral("JobNameEditScreen"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("TxtTitle"))->text(), QStringLiteral("Name"));
        QPlainTextEdit* edit = screen->getTextEditPointer();
        QCOMPARE(edit->toPlainText(), QStringLiteral("Door"));
        // The whole name must be selected, not just shown: with only a cursor in the field, the
        // first key would add to Door instead of replacing it.
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("Door"));
        QCOMPARE(screen->entryLength(), 20);
        shoot(QStringLiteral("editors-name.png"));
        // The first key replaces the whole name.
        QCOMPARE(KeyboardFinger::type(screen, QStringLiteral("W")), QString());
        // An unselected field would hold "DoorW" or "WDoor" here.
        QCOMPARE(edit->toPlainText(), QStringLiteral("W"));
    }

    // The field's underline, counted on the rendered screen: one line under
    // the whole field, however tall the field is, and no other blue there.
    void textFieldShowsOneUnderline_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("bottom"); // the entry area's last row
        QTest::newRow("name editor") << int(JOB_NAME_SCREEN_ID) << 147;
        QTest::newRow("notes editor") << int(JOB_FREE_TEXT_SCREEN_ID) << 147;
        QTest::newRow("free-tag editor") << int(JOB_TAGS_1_FREE_EDIT_SCREEN_ID) << 147;
    }

    // Works on the pixels of the rendered screen instead of the style sheet, because a line
    // repeated for each row of text would not show up in any property of the widget.
    void textFieldShowsOneUnderline()
    {
        QFETCH(int, id);
        QFETCH(int, bottom);
        openEditor(QStringLiteral("Door"), SCREEN_ID_T(id));
        QPlainTextEdit* edit = editor()->getTextEditPointer();
        // No selection: its highlight is blue as well.
        QTextCursor cursor = edit->textCursor();
        cursor.clearSelection();
        edit->setTextCursor(cursor);
        QCoreApplication::processEvents();
        const QImage shown = m_master->grab().toImage();
        // Blue must exceed red by 60 and green by 30. A colour of 60, 100, 200 passes with 140 and
        // 100, greys fail with 0 and 0, and 100, 150, 170 fails because it exceeds green by only
        // 20.
        auto blue = [](const QColor& c) { return c.blue() - c.red() >= 60 && c.blue() - c.green() >= 30; };

        // Rows holding blue, run together into lines.
        struct Line {
            // Rows are inclusive. The left and right ends finish as the stretch that every row of
            // the line covers, not the widest one.
            int top;
            int bottom;
            int left;
            int right;
        };
        QVector<Line> lines;
        // Counts the blue pixels in rows that are too sparse to belong to a line.
        int stray = 0;
        for (int y = 66; y <= bottom; ++y) {
            int count = 0;
            int left = shown.width();
            // Starting left at the image width and right at -1 makes the first blue pixel set
            // both.
            int right = -1;
            for (int x = 0; x < shown.width(); ++x) {
                if (blue(shown.pixelColor(x, y))) {
                    ++count;
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
            // A row with fewer than 8 blue pixels is no line. It also ends a line above it,
            // because the next blue row no longer directly follows that line's last row.
            if (count < 8) {
                stray += count;
                continue;
            }
            // Only directly adjacent rows join: blue rows 140 and 141 form one line, while blue
            // again at 143 after a clear 142 starts a second.
            if (!lines.isEmpty() && lines.last().bottom == y - 1) {
                // The line's narrowest row: each of its rows must reach across.
                Line& l = lines.last();
                l.bottom = y;
                // Taking the larger left and the smaller right narrows the line: a row across
                // 20-299 followed by one across 25-290 leaves 25-290.
                l.left = qMax(l.left, left);
                l.right = qMin(l.right, right);
            } else {
                lines.append({y, y, left, right});
            }
        }
        QStringList found;
        for (const Line& l : qAsConst(lines))
            found << QStringLiteral("rows %1-%2, x %3-%4").arg(l.top).arg(l.bottom).arg(l.left).arg(l.right);
        // Logged on success as well, so the measured rows can be read from a passing run.
        qInfo("underlines: %s; %d stray blue pixels", qPrintable(found.join(QStringLiteral("; "))), stray);
        // This has to come before the checks below, which take the first entry of both lists and
        // need one to exist.
        QVERIFY2(lines.size() == 1, qPrintable(QStringLiteral("underlines: ") + found.join(QStringLiteral("; "))));
        const QRect field = edit->geometry();
        // Two pixels of slack at each end. For a field at x 20 with width 280 the right edge is
        // 299, so the line must start at 22 or before and reach at least 297.
        QVERIFY2(lines.first().left <= field.left() + 2 && lines.first().right >= field.right() - 2,
                 qPrintable(QStringLiteral("the underline (%1) is not under the whole field, x %2-%3")
                                .arg(found.first())
                                .arg(field.left())
                                .arg(field.right())));
        // The line may end one row below the field and must start within its last rows. With the
        // field's last row at 143, it has to lie between rows 137 and 144.
        QVERIFY2(lines.first().bottom <= field.bottom() + 1 && lines.first().top >= field.bottom() - 6,
                 qPrintable(QStringLiteral("the underline (%1) is not at the field's foot, row %2")
                                .arg(found.first())
                                .arg(field.bottom())));
        QVERIFY2(stray == 0, qPrintable(QStringLiteral("%1 stray blue pixels beside the underline").arg(stray)));
    }

    // (typed text after clearing the field; null: Next at once) -> popup or stored name
    void nameNext_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("stored");
        QTest::newRow("blanks only: cannot be empty") << "   " << "Job Name cannot be empty" << "Door";
        QTest::newRow("empty: cannot be empty") << "" << "Job Name cannot be empty" << "Door";
        QTest::newRow("another job's name: exists") << "Hood" << "Job Name Already Exists" << "Door";
        QTest::newRow("another job's name within blanks: exists") << "  Hood " << "Job Name Already Exists" << "Door";
        // Names are compared with regard to case, so HOOD may stand beside Hood.
        QTest::newRow("another job's name in other case: accepted") << "HOOD" << "" << "HOOD";
        QTest::newRow("new name within blanks: stored trimmed") << " Wing Left  " << "" << "Wing Left";
        // A null string, unlike the "" of the empty row, which is not null: that row clears the
        // field, while this one leaves it untouched.
        QTest::newRow("own name kept: sent unchanged") << QString() << "" << "Door";
    }
    void nameNext()
    {
        QFETCH(QString, typed);
        QFETCH(QString, popup);
        QFETCH(QString, stored);
        openEditor(QStringLiteral("Door"), JOB_NAME_SCREEN_ID);
        QPointer<JobKeypadScreen> screen = editor();
        if (!typed.isNull()) {
            KeyboardFinger::clear(screen);
            QCOMPARE(KeyboardFinger::type(screen, typed), QString());
        }
        // Read after the typing, so the difference covers nothing but the press of Next.
        const int before = edits();
        KeyboardFinger::click(screen, "BtnNext");
        if (!popup.isEmpty()) {
            QCOMPARE(popupHeaders(screen), QStringList{popup});
            // A refused name must not close the editor, or the operator would lose the text.
            QCOMPARE(m_master->currentScreen(), screen.data());
            if (QTest::currentDataTag() == QLatin1String("another job's name: exists"))
                shoot(QStringLiteral("editors-name-taken.png"));
            // OK closes the popup and leaves the text as it was.
            auto* box = qobject_cast<NotificationPopup*>(screen->popups().first());
            QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
            // Waited for, as the popup need not be gone the moment its button is clicked.
            QTRY_VERIFY(screen->popups().isEmpty());
            QCOMPARE(screen->getTextEditPointer()->toPlainText(), typed);
            QCOMPARE(m_master->currentScreen(), screen.data());
            // The editor itself turns these names down: the service receives no edit request at
            // all.
            QCOMPARE(edits(), before);
        } else {
            QTRY_VERIFY(!screen || m_master->currentScreen() != screen.data());
            // One edit is sent even when the name was not changed.
            QCOMPARE(edits(), before + 1);
        }
        // Checked for both outcomes, so a refused name is also proved not to have reached the
        // service.
        QCOMPARE(serviceJob(QStringLiteral("Door")).getDisplayName(), stored);
    }

    // The rows mark the limits of the rule: blanks around the name are ignored, case counts, a
    // mere beginning is not enough, and the job's own name is no duplicate.
    void nameShownRedExactlyForAnotherJobsName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("red");
        QTest::newRow("another job's name") << "Hood" << true;
        QTest::newRow("another job's name within blanks") << " Hood  " << true;
        QTest::newRow("its beginning") << "Hoo" << false;
        QTest::newRow("in other case") << "hood" << false;
        QTest::newRow("the job's own name") << "Door" << false;
        QTest::newRow("a new name") << "Wing" << false;
    }
    // Next is never pressed here. The colour has to follow the text while it is typed.
    void nameShownRedExactlyForAnotherJobsName()
    {
        QFETCH(QString, typed);
        QFETCH(bool, red);
        openEditor(QStringLiteral("Door"), JOB_NAME_SCREEN_ID);
        JobKeypadScreen* screen = editor();
        KeyboardFinger::clear(screen);
        QCOMPARE(KeyboardFinger::type(screen, typed), QString());
        // Both values are tested, so a field that stayed red for a free name fails just as one
        // that never turns red.
        QCOMPARE(screen->getTextEditPointer()->styleSheet().contains(QLatin1String(kRed)), red);
        if (QTest::currentDataTag() == QLatin1String("another job's name"))
            shoot(QStringLiteral("editors-name-red.png"));
    }

    // Notes may be emptied, unlike a name. The last row is exactly 40 characters long (10, 10, 10
    // and 7 letters with 3 blanks), which is the limit.
    void notesNext_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("sent trimmed") << "  Scratch on the wing " << "Scratch on the wing";
        QTest::newRow("empty accepted") << "" << "";
        QTest::newRow("forty characters on two lines") << "Abcdefghij abcdefghij abcdefghij abcdefg"
                                                        << "Abcdefghij abcdefghij abcdefghij abcdefg";
    }
    void notesNext()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        openEditor(QStringLiteral("Door"), JOB_FREE_TEXT_SCREEN_ID);
        QPointer<JobKeypadScreen> screen = editor();
        QCOMPARE(screen->objectName(), QStringLiteral("JobFreeTextEditScreen"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("TxtTitle"))->text(), QStringLiteral("Notes"));
        QPlainTextEdit* edit = screen->getTextEditPointer();
        QCOMPARE(edit->geometry(), QRect(20, 66, 280, 78));
        QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("old notes"));
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("m_pBtnBackground")));
        KeyboardFinger::clear(screen);
        QCOMPARE(KeyboardFinger::type(screen, typed), QString());
        // Met by the last data row only. The limit has to be checked before Next, while the keys
        // are still on screen.
        if (typed.size() == 40) {
            // At the limit the keys and Space are off; the text wrapped.
            QVERIFY(!KeyboardFinger::button(screen, "BtnSpace")->isEnabled());
            QVERIFY(!KeyboardFinger::key(screen, QStringLiteral("a"))->isEnabled());
            // The text holds no line break and so is a single block. Two or more layout lines in
            // that block can only come from wrapping.
            QVERIFY(edit->document()->firstBlock().layout()->lineCount() >= 2);
            shoot(QStringLiteral("editors-notes.png"));
        }
        const int before = edits();
        nextAndWaitForClose();
        QCOMPARE(edits(), before + 1);
        // The trimmed form is what must arrive: the blanks typed around the text are not stored.
        QCOMPARE(serviceJob(QStringLiteral("Door")).getNotes(), stored);
    }

    // (level, typed) -> the tag the service holds at that level
    void freeTagNext_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        // The match ignores case and supplies the identifier, but the stored name keeps the
        // operator's spelling: "alba MOTORS" is not turned into the entry's own form.
        QTest::newRow("make in other case: the entry's identifier")
            << 0 << "alba MOTORS" << "mk-alba" << "alba MOTORS";
        QTest::newRow("colour within blanks: trimmed, identifier") << 2 << " Red  " << "cg-red" << "Red";
        QTest::newRow("unknown model: no identifier") << 1 << "Roadster" << "" << "Roadster";
        QTest::newRow("empty accepted") << 0 << "" << "" << "";
    }
    void freeTagNext()
    {
        QFETCH(int, level);
        QFETCH(QString, typed);
        QFETCH(QString, id);
        QFETCH(QString, name);
        const auto state = TAG_STATES_T(level);
        // The job starts with a tag at every level, so that the closing loop would notice a level
        // that was overwritten or cleared by mistake.
        resetJobs({QStringLiteral("job-add local_0003 Door tag1=Hanul tag2=Sora tag3=Blue")});
        // Relies on the three free-edit screen ids following each other in the order of the
        // levels: level 2 gives the third, the one for colour.
        openEditor(QStringLiteral("Door"), SCREEN_ID_T(JOB_TAGS_1_FREE_EDIT_SCREEN_ID + level));
        QPointer<JobKeypadScreen> screen = editor();
        QCOMPARE(screen->objectName(), QStringLiteral("JobTagFreeEditScreen"));
        const QString levelName = DataManager::instance()->getTagStateNameDefaultLanguage(state);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("TxtTitle"))->text(), levelName);
        // The editor must open with the job's present tag selected, so it is read from the active
        // job before anything is typed.
        const QString before = DataManager::instance()->getActiveJobObject().getTagData(state).nameHash.value("default");
        QCOMPARE(screen->getTextEditPointer()->textCursor().selectedText(), before);
        QCOMPARE(screen->getTextEditPointer()->geometry(), QRect(20, 66, 280, 78));
        KeyboardFinger::clear(screen);
        QCOMPARE(KeyboardFinger::type(screen, typed), QString());
        if (level == 0 && !typed.isEmpty())
            shoot(QStringLiteral("editors-freetag.png"));
        const int sent = edits();
        nextAndWaitForClose();
        QCOMPARE(edits(), sent + 1);
        const TAG_ENTRY_DATA_T tag = serviceJob(QStringLiteral("Door")).getTagData(state);
        QCOMPARE(tag.nameHash.value(QStringLiteral("default")), name);
        QCOMPARE(tag.id, id);
        // The other levels stay as they were.
        const Job job = serviceJob(QStringLiteral("Door"));
        const QStringList others{QStringLiteral("Hanul"), QStringLiteral("Sora"), QStringLiteral("Blue")};
        for (int other = 0; other < NUM_TAG_STATES; ++other) {
            // For level 1, for instance, the make must still be Hanul and the colour Blue.
            if (other != level)
                QCOMPARE(job.getTagData(TAG_STATES_T(other)).nameHash.value(QStringLiteral("default")), others.at(other));
        }
    }

    // The service refuses the edit once: the editor stays with the error
    // popup; after OK a second Next goes through.
    void refusedEditKeepsTheEditorWithItsError_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::newRow("name") << int(JOB_NAME_SCREEN_ID) << "Wing";
        QTest::newRow("notes") << int(JOB_FREE_TEXT_SCREEN_ID) << "Dent";
        QTest::newRow("free tag") << int(JOB_TAGS_2_FREE_EDIT_SCREEN_ID) << "Corsa";
        QTest::newRow("tag picker") << int(JOB_TAGS_1_SCREEN_ID) << "Hanul";
    }
    // The error and the typed text must both survive a refusal, so that the operator can try again
    // without typing anew.
    void refusedEditKeepsTheEditorWithItsError()
    {
        QFETCH(int, id);
        QFETCH(QString, typed);
        openEditor(QStringLiteral("Door"), SCREEN_ID_T(id));
        QPointer<JobKeypadScreen> screen = editor();
        KeyboardFinger::clear(screen);
        QCOMPARE(KeyboardFinger::type(screen, typed), QString());
        // Set only after the typing and limited to the next request with the edit code, so it
        // meets the first Next and leaves the second one alone.
        m_sim.control(QStringLiteral("fault status value=2 code=0x%1 next=1").arg(kEditJob, 0, 16));
        const int before = edits();
        KeyboardFinger::click(screen, "BtnNext");
        // Compared without waiting: the request has been made by the time the click returns. A
        // refused request counts as received too.
        QCOMPARE(edits(), before + 1);
        // The pointer is checked first because the lines below dereference it.
        QVERIFY(screen);
        QCOMPARE(m_master->currentScreen(), screen.data());
        QCOMPARE(popupHeaders(screen), QStringList{QStringLiteral("Error")});
        auto* error = qobject_cast<NotificationPopup*>(screen->popups().first());
        QVERIFY(error->isVisible());
        QCOMPARE(error->messageText(), QStringLiteral("The instrument refused the request"));

        QTest::mouseClick(error->findChild<QPushButton*>(), Qt::LeftButton);
        QTRY_VERIFY(screen->popups().isEmpty());
        QCOMPARE(screen->getTextEditPointer()->toPlainText(), typed);
        nextAndWaitForClose();
        // Two requests in all: the refused one and the one that went through.
        QCOMPARE(edits(), before + 2);
    }

    // The editor was opened on Door; Hood became active before Next. The
    // text goes to Door, or, with Door deleted meanwhile, nowhere: the
    // editor shows that the job does not exist.
    void editGoesToTheJobItWasOpenedOn_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("doorAfter");
        QTest::addColumn<bool>("deleted");
        const struct {
            const char* editor;
            SCREEN_ID_T id;
            const char* typed;
            const char* doorAfter;
        } editors[] = {
            {"name", JOB_NAME_SCREEN_ID, "Wing", "Wing|old notes|Hanul||"},
            {"notes", JOB_FREE_TEXT_SCREEN_ID, "Dent", "Door|Dent|Hanul||"},
            {"free tag", JOB_TAGS_2_FREE_EDIT_SCREEN_ID, "Roadster", "Door|old notes|Hanul|Roadster|"},
            {"tag picker", JOB_TAGS_2_SCREEN_ID, "Sora", "Door|old notes|Hanul|Sora|"},
        };
        for (const auto& e : editors) {
            QTest::addRow("%s, another job opened", e.editor) << int(e.id) << e.typed << e.doorAfter << false;
            QTest::addRow("%s, its job deleted and another opened", e.editor) << int(e.id) << e.typed << "" << true;
        }
    }
    void editGoesToTheJobItWasOpenedOn()
    {
        QFETCH(int, id);
        QFETCH(QString, typed);
        QFETCH(QString, doorAfter);
        QFETCH(bool, deleted);
        // Both jobs get notes and a make that differ, so text or tags landing in the wrong job
        // show up in the comparison.
        resetJobs({QStringLiteral("job-add local_0001 Door notes=old notes tag1=Hanul"),
                   QStringLiteral("job-add local_0002 Hood notes=hood notes tag1=Birkenwerk tag2=Delta")});
        const QString hoodBefore = editedFields(serviceJob(QStringLiteral("Hood")));
        openEditor(QStringLiteral("Door"), SCREEN_ID_T(id));
        QPointer<JobKeypadScreen> screen = editor();
        KeyboardFinger::clear(screen);
        QCOMPARE(KeyboardFinger::type(screen, typed), QString());
        const int before = edits();

        // The deletion is staged here by hand, because Next has to be pressed while the thread is
        // still held, and openAnotherJobUnderTheEditor releases it before returning.
        if (deleted) {
            // Next once the list was re-read without Door, before the news of
            // it has reached the editor (which then closes it).
            DataManager* data = DataManager::instance();
            {
                std::promise<void> release = TestSupport::holdThreadOf(data);
                QCOMPARE(CmdOut_DeleteJob(QStringLiteral("Door")), STATUS_T(STATUS_OK));
                // Called from this thread while the data manager's own is held: the list is
                // brought up to date, but the screens have not been told.
                QVERIFY(data->refreshJobInfos());
                // Looked up after the refresh, because an index is a position in the list and may
                // shift when Door drops out.
                data->setActiveJob(data->findJobByName(QStringLiteral("Hood")));
                QVERIFY(screen);
                QCOMPARE(m_master->currentScreen(), screen.data());
                KeyboardFinger::click(screen, "BtnNext");
                release.set_value();
            }
            // These checks come before the wait below, during which the editor closes and takes
            // its popup with it.
            QCOMPARE(edits(), before);
            QCOMPARE(m_master->currentScreen(), screen.data());
            QCOMPARE(popupHeaders(screen), QStringList{QStringLiteral("Error")});
            auto* error = qobject_cast<NotificationPopup*>(screen->popups().first());
            QCOMPARE(error->messageText(), QStringLiteral("The job does not exist"));
            // Only Hood is left, so Next did not bring Door back.
            QCOMPARE(DataManager::instance()->getAllJobs().size(), 1);
            // Once the thread runs again the news arrives, and the editor closes without any
            // further key.
            QTRY_VERIFY_WITH_TIMEOUT(!screen || m_master->currentScreen() != screen.data(), 10000);
        } else {
            openAnotherJobUnderTheEditor(QStringLiteral("Hood"), QString());
            QVERIFY(screen);
            QCOMPARE(m_master->currentScreen(), screen.data());
            KeyboardFinger::click(screen, "BtnNext");
            QTRY_VERIFY(!screen || m_master->currentScreen() != screen.data());
            QCOMPARE(edits(), before + 1);
            QCOMPARE(editedFields(serviceJob(QStringLiteral("Door"))), doorAfter);
        }
        // Holds in both branches: whatever became of Door, the job that happened to be active was
        // not touched.
        QCOMPARE(editedFields(serviceJob(QStringLiteral("Hood"))), hoodBefore);
    }

    // Opened while no job was active, an editor edits none: not the job made
    // active since, even one whose database index is 0.
    void editorOpenedWithoutAJobEditsNone_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::newRow("name") << int(JOB_NAME_SCREEN_ID) << "Wing";
        QTest::newRow("notes") << int(JOB_FREE_TEXT_SCREEN_ID) << "Dent";
        QTest::newRow("free tag") << int(JOB_TAGS_2_FREE_EDIT_SCREEN_ID) << "Roadster";
        // Without its job the picker offers no tag and takes no key.
        QTest::newRow("tag picker, empty tag") << int(JOB_TAGS_1_SCREEN_ID) << "";
    }
    // Does not use openEditor, which insists on making a job active first.
    void editorOpenedWithoutAJobEditsNone()
    {
        QFETCH(int, id);
        QFETCH(QString, typed);
        DataManager* data = DataManager::instance();
        const QString doorBefore = editedFields(serviceJob(QStringLiteral("Door")));
        const int before = edits();
        QPointer<JobKeypadScreen> screen;
        {
            // Held, so that no re-read replaces the list made here.
            std::promise<void> release = TestSupport::holdThreadOf(data);
            // The editor opened next finds no job to take as its own.
            data->setActiveJob(DataManager::kNoIndex);
            QVERIFY(m_master->onAddScreenToStack(SCREEN_ID_T(id)));
            screen = editor();
            QVector<Job> jobs = data->getAllJobs();
            const int door = int(data->findJobByName(QStringLiteral("Door")));
            // A zero index is the one most easily confused with having no job, so the job made
            // active is given exactly that.
            jobs[door].setDBIndex(0);
            data->setJobList(jobs);
            // Set after the list has been replaced, because the index refers to a position in the
            // new list.
            data->setActiveJob(unsigned(door));
            release.set_value();
        }
        QVERIFY(screen);
        KeyboardFinger::clear(screen);
        QCOMPARE(KeyboardFinger::type(screen, typed), QString());
        KeyboardFinger::click(screen, "BtnNext");
        // Nothing was sent, and the popup checked next is the editor's own answer.
        QCOMPARE(edits(), before);
        QCOMPARE(popupHeaders(screen), QStringList{QStringLiteral("Error")});
        QCOMPARE(qobject_cast<NotificationPopup*>(screen->popups().first())->messageText(),
                 QStringLiteral("The job does not exist"));
        QCOMPARE(editedFields(serviceJob(QStringLiteral("Door"))), doorBefore);
    }

    // The tag picker's keys and auto-fill follow the tags of the job it was
    // opened on, not those of a job opened since.
    void tagPickerOffersTheTagsOfItsOwnJob()
    {
        resetJobs({QStringLiteral("job-add local_0001 Door tag1=Hanul"),
                   QStringLiteral("job-add local_0002 Hood tag1=Birkenwerk")});
        openEditor(QStringLiteral("Door"), JOB_TAGS_2_SCREEN_ID);
        // The three suggestion buttons belong to the picker class, not to the common keypad
        // screen, so the cast is needed.
        auto* picker = qobject_cast<JobTagEditScreen*>(editor());
        QVERIFY(picker);
        openAnotherJobUnderTheEditor(QStringLiteral("Hood"), QString());
        // Door's model Sora, not Hood's Delta and Öste Kombi.
        KeyboardFinger::clear(picker);
        QCOMPARE(KeyboardFinger::type(picker, QStringLiteral("So")), QString());
        QVERIFY(picker->leftButton()->isVisible());
        QCOMPARE(picker->leftButton()->text(), QStringLiteral("Sora"));
        // A single suggestion fills the left button only. A visible middle button would mean that
        // a second model was offered.
        QVERIFY(!picker->middleButton()->isVisible());
    }

    void editorClosesWhenItsJobIsGone_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("name") << int(JOB_NAME_SCREEN_ID);
        QTest::newRow("notes") << int(JOB_FREE_TEXT_SCREEN_ID);
        QTest::newRow("free tag") << int(JOB_TAGS_3_FREE_EDIT_SCREEN_ID);
        QTest::newRow("tag picker") << int(JOB_TAGS_2_SCREEN_ID);
    }
    // Door is the only job, so no other one can become active. The deletion does not come from the
    // editor, which has to learn of it from the news and return to the job list.
    void editorClosesWhenItsJobIsGone()
    {
        QFETCH(int, id);
        resetJobs({QStringLiteral("job-add local_0004 Door")});
        openEditor(QStringLiteral("Door"), SCREEN_ID_T(id));
        QPointer<JobKeypadScreen> screen = editor();
        QCOMPARE(CmdOut_DeleteJob(QStringLiteral("Door")), STATUS_T(STATUS_OK));
        QTRY_VERIFY_WITH_TIMEOUT(!screen || m_master->currentScreen() != screen.data(), 10000);
        QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
    }

    // An editor follows its own job, not the active one: another job made
    // active and then gone leaves it open; its own job gone while another
    // is active closes it.
    void editorFollowsItsOwnJobNotTheActiveOne_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("ownJobGone");
        const struct {
            const char* editor;
            SCREEN_ID_T id;
        } editors[] = {{"name", JOB_NAME_SCREEN_ID}, {"tag picker", JOB_TAGS_2_SCREEN_ID}};
        for (const auto& e : editors) {
            QTest::addRow("%s, another job made active and deleted: stays", e.editor) << int(e.id) << false;
            QTest::addRow("%s, its own job deleted while another is active: closes", e.editor) << int(e.id) << true;
        }
    }
    // The spies must be set up after the editor is open and before the job is deleted, so that
    // they miss neither a request to close nor the news.
    void editorFollowsItsOwnJobNotTheActiveOne()
    {
        QFETCH(int, id);
        QFETCH(bool, ownJobGone);
        openEditor(QStringLiteral("Door"), SCREEN_ID_T(id));
        QPointer<JobKeypadScreen> screen = editor();
        // Catches a request to close even if the screen is still on top when the last check is
        // made.
        QSignalSpy closing(screen.data(), &DaddyPanel::CloseScreenSignal);
        DataManager* data = DataManager::instance();
        const QString gone = ownJobGone ? QStringLiteral("Door") : QStringLiteral("Hood");
        QueuedSpy reloaded(API_SignalMaster::instance(), &API_SignalMaster::JobInfoUpdated);
        {
            // The list re-read without the job; the news follows from the
            // data-manager thread once it goes on.
            std::promise<void> release = TestSupport::holdThreadOf(data);
            // In both cases Hood is the active job before the list is read again, so the rows
            // differ only in which job disappears.
            data->setActiveJob(data->findJobByName(QStringLiteral("Hood")));
            QCOMPARE(CmdOut_DeleteJob(gone), STATUS_T(STATUS_OK));
            QVERIFY(data->refreshJobInfos());
            QCOMPARE(data->findJobByName(gone), DataManager::kNoIndex);
            release.set_value();
        }
        if (ownJobGone) {
            QTRY_VERIFY_WITH_TIMEOUT(!screen || m_master->currentScreen() != screen.data(), 10000);
            QCOMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
            return;
        }
        // The news has come and gone: the editor saw it before this spy did.
        QVERIFY(reloaded.wait(10000));
        // The empty call returns once the data manager's thread has worked through what was queued
        // before it. The next line then delivers what that thread posted to this one. Only after
        // both does an unchanged editor prove anything.
        TestSupport::callInThreadOf(data, [] {});
        QCoreApplication::processEvents();
        QVERIFY(screen);
        QCOMPARE(closing.count(), 0);
        QCOMPARE(m_master->currentScreen(), screen.data());
    }

    // From the job details: rename the job and give it notes; the details
    // show both after the service applied them.
    void editedFromTheJobDetails()
    {
        const unsigned int index = DataManager::instance()->findJobByName(QStringLiteral("Door"));
        DataManager::instance()->setActiveJob(index);
        QVERIFY(m_master->onAddScreenToStack(JOB_MEASURE_SCREEN_ID));
        QPointer<JobMeasureScreen> details = qobject_cast<JobMeasureScreen*>(m_master->currentScreen());
        QVERIFY(details);
        // The rows only exist once the details have loaded, so both conditions are needed: no
        // spinner, and at least one row.
        QTRY_VERIFY_WITH_TIMEOUT(!details->spinner()->isVisibleTo(details) && details->sampleList()->count() > 0, 10000);

        // Looks the row up anew on each call instead of keeping a pointer, since the list may be
        // rebuilt when the job changes. Rows of another kind fail the cast and are passed over;
        // null means that no row has this description.
        auto row = [&](const QString& description) -> JobSummaryEditSelectionItem* {
            FlickList* list = details->sampleList();
            for (int i = 0; i < list->count(); ++i) {
                auto* r = qobject_cast<JobSummaryEditSelectionItem*>(list->itemWidget(list->item(i)));
                if (r && r->description() == description)
                    return r;
            }
            return nullptr;
        };
        QTest::mouseClick(row(QStringLiteral("Name:")), Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
        QCOMPARE(topClass(*m_master), QStringLiteral("JobNameEditScreen"));
        // The field is not cleared first: the name starts selected, so the F already replaces
        // Door.
        QCOMPARE(KeyboardFinger::type(editor(), QStringLiteral("Fender")), QString());
        nextAndWaitForClose();
        QTRY_COMPARE(topClass(*m_master), QStringLiteral("JobMeasureScreen"));
        // The row is tested for null first, as it may be absent for a moment while the details are
        // refreshed.
        QTRY_VERIFY_WITH_TIMEOUT(row(QStringLiteral("Name:")) && row(QStringLiteral("Name:"))->value() == QLatin1String("Fender"),
                                 10000);

        QTest::mouseClick(row(QStringLiteral("Notes:")), Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
        QCOMPARE(topClass(*m_master), QStringLiteral("JobFreeTextEditScreen"));
        QCOMPARE(KeyboardFinger::type(editor(), QStringLiteral("Polished")), QString());
        nextAndWaitForClose();
        // The value shown comes from the job as re-read after the edit, so it may arrive later
        // than the screen itself.
        QTRY_VERIFY_WITH_TIMEOUT(row(QStringLiteral("Notes:")) && row(QStringLiteral("Notes:"))->value() == QLatin1String("Polished"),
                                 10000);
        QCOMPARE(serviceJob(QStringLiteral("Door")).getDisplayName(), QStringLiteral("Fender"));
        QCOMPARE(serviceJob(QStringLiteral("Door")).getNotes(), QStringLiteral("Polished"));
    }

    // A downloaded job's editor opens after the warning. Another job became
    // active before Edit was tapped (the data-manager thread held meanwhile):
    // the editor is opened on the job the details show all the same; with
    // that job deleted elsewhere too, none opens and the operator is told.
    void downloadedJobsEditorIsOpenedOnTheJobShown_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("editorClass");
        QTest::addColumn<QString>("panelAfter");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("name, another job made active before Edit")
            << "Name:" << "JobNameEditScreen" << "Wing|panel notes|||" << false;
        QTest::newRow("notes, another job made active before Edit")
            << "Notes:" << "JobFreeTextEditScreen" << "Panel|Wing|||" << false;
        QTest::newRow("name, its job deleted elsewhere and another made active before Edit")
            << "Name:" << "JobNameEditScreen" << "" << true;
    }
    void downloadedJobsEditorIsOpenedOnTheJobShown()
    {
        QFETCH(QString, row);
        QFETCH(QString, editorClass);
        QFETCH(QString, panelAfter);
        QFETCH(bool, deleted);
        UserParams* params = UserParams::instance();
        const bool namePermission = params->getDownloadedJobNameEditable();
        const bool attributesPermission = params->getDownloadedJobAttributesEditable();
        // The permissions are singleton settings, and a failed check returns from the test at
        // once. The guard puts the old values back on every way out.
        const auto restore = qScopeGuard([=] {
            params->setDownloadedJobNameEditable(namePermission);
            params->setDownloadedJobAttributesEditable(attributesPermission);
        });
        params->setDownloadedJobNameEditable(true);
        params->setDownloadedJobAttributesEditable(true);
        // With these web ids a tap on a row brings up the warning first. The local jobs in
        // editedFromTheJobDetails go straight to the editor.
        resetJobs({QStringLiteral("job-add web_1 Panel notes=panel notes"),
                   QStringLiteral("job-add web_2 Hood notes=hood notes")});
        const QString hoodBefore = editedFields(serviceJob(QStringLiteral("Hood")));
        DataManager* data = DataManager::instance();
        data->setActiveJob(data->findJobByName(QStringLiteral("Panel")));
        QVERIFY(m_master->onAddScreenToStack(JOB_MEASURE_SCREEN_ID));
        QPointer<JobMeasureScreen> details = qobject_cast<JobMeasureScreen*>(m_master->currentScreen());
        QVERIFY(details);
        QTRY_VERIFY_WITH_TIMEOUT(!details->spinner()->isVisibleTo(details) && details->sampleList()->count() > 0, 10000);
        JobSummaryEditSelectionItem* tapped = nullptr;
        FlickList* list = details->sampleList();
        for (int i = 0; i < list->count() && !tapped; ++i) {
            auto* r = qobject_cast<JobSummaryEditSelectionItem*>(list->itemWidget(list->item(i)));
            if (r && r->description() == row)
                tapped = r;
        }
        QVERIFY(tapped);
        QTest::mouseClick(tapped, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
        QCOMPARE(details->popups().size(), 1);
        // Kept as a QPointer because the popup may be deleted once Edit is clicked, and it is
        // looked at again after that.
        QPointer<PopupPanel> warning = details->popups().first();
        QPushButton* edit = warning->findChild<QPushButton*>(QStringLiteral("BtnMeasure"));
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("Edit"));
        const int before = edits();

        {
            std::promise<void> release = TestSupport::holdThreadOf(data);
            if (deleted) {
                QCOMPARE(CmdOut_DeleteJob(QStringLiteral("Panel")), STATUS_T(STATUS_OK));
                // The list already lacks Panel when Edit is clicked, although the details screen
                // still shows it.
                QVERIFY(data->refreshJobInfos());
            }
            data->setActiveJob(data->findJobByName(QStringLiteral("Hood")));
            // Clicked while the thread is held, so the details screen has had no news of the
            // change and must go by the job it shows.
            QTest::mouseClick(edit, Qt::LeftButton);
            release.set_value();
        }
        QVERIFY(details);
        // Either outcome will do: the popup object is gone, or it still exists but is no longer
        // among the screen's popups.
        QVERIFY(!warning || !details->popups().contains(warning.data()));

        if (deleted) {
            // No editor may open for a job that is gone; the details stay on top with the error.
            QCOMPARE(m_master->currentScreen(), details.data());
            QCOMPARE(popupHeaders(details), QStringList{QStringLiteral("Error")});
            QCOMPARE(qobject_cast<NotificationPopup*>(details->popups().first())->messageText(),
                     QStringLiteral("The job does not exist"));
            QCOMPARE(edits(), before);
        } else {
            QCOMPARE(topClass(*m_master), editorClass);
            KeyboardFinger::clear(editor());
            QCOMPARE(KeyboardFinger::type(editor(), QStringLiteral("Wing")), QString());
            nextAndWaitForClose();
            QCOMPARE(edits(), before + 1);
            // Only the tapped field has changed. For the name row this is "Wing|panel notes|||",
            // with three empty tag levels at the end.
            QCOMPARE(editedFields(serviceJob(QStringLiteral("Panel"))), panelAfter);
        }
        QCOMPARE(editedFields(serviceJob(QStringLiteral("Hood"))), hoodBefore);
    }

    // In Korean the name is composed: G A gives 가, Enter commits it.
    void nameComposedInKorean()
    {
        // The screens are taken down before the language changes and built again afterwards, so
        // the keyboard is made for Korean from the start. The jobs from init are kept, and cleanup
        // switches back to English.
        m_master.reset();
        DataManager::instance()->setLanguageCode(QStringLiteral("ko"));
        m_master.reset(new ScreenMaster);
        m_master->show();
        QTRY_VERIFY(m_master->currentScreen());
        openEditor(QStringLiteral("Door"), JOB_NAME_SCREEN_ID);
        JobKeypadScreen* screen = editor();
        KeyboardFinger::clear(screen);
        QCOMPARE(KeyboardFinger::type(screen, QStringLiteral("GA")), QString());
        // The popup is open while a syllable is being composed. The field shows the syllable
        // already, before it is committed.
        QVERIFY(screen->multilingualPopup());
        QCOMPARE(screen->getTextEditPointer()->toPlainText(), QStringLiteral("가"));
        // Commits the syllable and closes the popup, which has to happen before Next is pressed.
        KeyboardFinger::click(screen, "BtnEnter");
        QVERIFY(!screen->multilingualPopup());
        nextAndWaitForClose();
        QCOMPARE(serviceJob(QStringLiteral("Door")).getDisplayName(), QStringLiteral("가"));
    }

};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included after it.
VELMARIN_TEST_MAIN(tst_JobTextEditors)
#include "tst_jobtexteditors.moc"

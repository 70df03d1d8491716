// The tag picker against a real service-sim and the demo filter tree (and a
// few trees made from it), typed on its keys: the predictive keys and
// auto-fill buttons, Next with known, unknown and other-case texts, the
// levels cleared or filled as the rule bits nest them, the More list, and a
// choice made while a Korean composition runs.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "FlickList.h"
#include "JobListScreen.h"
#include "JobMeasureScreen.h"
#include "JobSummaryEditSelectionItem.h"
#include "JobOutCommands.h"
#include "JobTagEditScreen.h"
#include "KeyPadLabel.h"
#include "KeyboardFinger.h"
#include "MultilingualPopup.h"
#include "NotificationPopup.h"
#include "PictureFit.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SoundRecorder.h"
#include "SpinnyCircle.h"
#include "TestSupport.h"
#include "UserParams.h"
#include "WordWrapButton.h"
#include "XPushButton.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidgetItem>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const char kValidCalibration[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5";
// edits() prints this in base 16 to build its query, "received 0x40010050", so the control line
// and this constant have to name the same command.
const int kEditJob = 0x40010050;
// Looked for as a substring of the entry's style sheet, so it must equal the picker's colour text
// to the character, blanks included.
const char kRed[] = "color: rgb(200, 0, 0)";

// A file that can't be opened gives an empty array and no error. installTree would write that
// empty array without complaint, because 0 bytes written equals a size of 0, so a wrong path shows
// up only in a later check.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the source device directory, not the temporary root that installTree overwrites. Each
// variant below therefore starts from the untouched demo tree, whatever an earlier test installed.
QByteArray demoTree()
{
    return readFile(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/Filter/Filter.xml"));
}

// The demo tree with more top-level filters after it: one gives rule bit 0
// only, two give no rule bits.
QByteArray treeWithTopFilters(int extra)
{
    // With extra 2 this puts "Finish 0" and "Finish 1" just before the closing tag. If the tag
    // were not in the text, replace would leave the tree as it was; cascade() compares the rule
    // bits after installing, so it would notice.
    QByteArray tree = demoTree();
    QByteArray filters;
    for (int i = 0; i < extra; ++i)
        filters += QByteArray("  <Filter Name=\"Finish ") + QByteArray::number(i) + "\"><Entry Id=\"fi-" +
                   QByteArray::number(i) + "\" Name=\"Matt\"/></Filter>\n";
    return tree.replace("</Filters>", filters + "</Filters>");
}

// The demo tree with a colour under Cielo whose name begins with the name of
// a colour of other models.
QByteArray treeWithRedwood()
{
    // The anchor has to match the demo file byte for byte, since replace silently changes nothing
    // when it finds no match. "Redwood" is chosen because it starts with "Red", so typing "Red"
    // under Cielo has a longer name to match.
    QByteArray tree = demoTree();
    return tree.replace("<Entry Id=\"cg-black\" Name=\"Black\"/>",
                        "<Entry Id=\"cg-black\" Name=\"Black\"/>\n<Entry Id=\"cg-redwood\" Name=\"Redwood\"/>");
}

// The demo tree with colours under Cielo that hold ß before more letters.
QByteArray treeWithSharpS()
{
    // Uses the same anchor as treeWithRedwood(). The two names differ in what follows ß: eight
    // more letters in one, a single one in the other.
    QByteArray tree = demoTree();
    return tree.replace("<Entry Id=\"cg-black\" Name=\"Black\"/>",
                        "<Entry Id=\"cg-black\" Name=\"Black\"/>\n<Entry Id=\"cg-weissmetallic\" Name=\"Weißmetallic\"/>"
                        "\n<Entry Id=\"cg-strasse\" Name=\"Straße\"/>");
}

// Sixteen makes and nothing below them.
QByteArray treeWithManyMakes()
{
    // Built from scratch, so a picker of makes has sixteen matches with nothing typed: two for the
    // buttons beside the entry, twelve for the list behind More, and two that are not listed.
    QByteArray tree("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Filters ContentVersion=\"2.1\">\n"
                    "  <Filter Name=\"Make\">\n");
    for (int i = 1; i <= 16; ++i) {
        // Padding to two digits gives "01" to "16", the same form in which moreList_data() writes
        // its expected names.
        const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
        tree += "    <Entry Id=\"mk-" + n + "\" Name=\"Make " + n + "\"/>\n";
    }
    return tree + "  </Filter>\n</Filters>\n";
}

// A tag without a "default" name gives a null string, which compares equal to "". An unset level
// can therefore be checked against an empty column.
QString defaultName(const TAG_ENTRY_DATA_T& tag)
{
    return tag.nameHash.value(QStringLiteral("default"));
}

// The texts of the enabled keys of the shown row, sorted.
QString enabledKeys(JobKeypadScreen* screen)
{
    // Only the row now on show is read, so the answer depends on the last key typed: after "B" the
    // capitals row offers "I", after "Bi" the lower-case row offers "r".
    QStringList out;
    for (KeyPadLabel* k : screen->keys().at(screen->currentRow())) {
        if (k->isEnabled())
            out << k->text();
    }
    // Sorting makes the result independent of where the keys lie on the keyboard, so the expected
    // value can be written as "ABH".
    std::sort(out.begin(), out.end());
    return out.join(QString());
}

// Popups of other kinds are left out, so an empty list does not mean that no popup is open. The
// tests check popups() itself for that and use these headers to explain a failure.
QStringList popupHeaders(DaddyPanel* screen)
{
    QStringList out;
    for (PopupPanel* p : screen->popups()) {
        if (auto* n = qobject_cast<NotificationPopup*>(p))
            out << n->headerText();
    }
    return out;
}

} // namespace

// One simulator and one back end serve the whole run, while init() gives each data row new screens
// and the demo tree. A test then goes in a fixed order: install a tree if it needs another, reset
// the job, open the picker, type, press Next, and read the result back from the service. The tree
// has to come before the picker, whose offers are made from it.
class tst_JobTagEditScreen : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase(), so its jobs and its count of received commands outlive a
    // single test. Hence resetJob() empties it first and edits() is used for differences.
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    // Owns the screens. A test that changes the language destroys it first and builds it again, so
    // a screen pointer from before that must not be used.
    std::unique_ptr<ScreenMaster> m_master;
    // Temporary device root holding copies of the filter and keypad files; installTree()
    // overwrites the filter tree here and leaves the source directory alone.
    QString m_root;

    // Asks the simulator how many edit commands have reached it. An answer such as "OK 3" gives 3,
    // and anything not starting with "OK " gives -1. Callers take the count just before Next and
    // compare with it afterwards, so edits from earlier tests do not matter.
    int edits() const
    {
        const QString answer = m_sim.sendControl(QStringLiteral("received 0x%1").arg(kEditJob, 0, 16));
        return answer.startsWith(QLatin1String("OK ")) ? answer.section(QLatin1Char(' '), 1, 1).toInt() : -1;
    }

    // Null when the screen on top is not a tag picker, which is why openPicker() verifies it
    // before reading the level.
    JobTagEditScreen* picker() const { return qobject_cast<JobTagEditScreen*>(m_master->currentScreen()); }

    // Asks through the command layer instead of reading the DataManager's job list, so the tests
    // see what was stored. After a failed request it warns and returns the job as the call left
    // it.
    static Job serviceJob(const QString& name)
    {
        Job job;
        if (CmdOut_GetJobInfo(name, job) != STATUS_OK)
            qWarning("no job %s on the service", qPrintable(name));
        return job;
    }

    // The job's three levels on the service, "make|model|colour", names or identifiers.
    static QString serviceLevels(bool ids)
    {
        // The job is fetched once, so the three levels belong to the same moment. Empty levels
        // keep their separators: a make alone reads "Hanul||". Tags given to resetJob() are names
        // without identifiers, so in the identifier form a filled place shows a level that the
        // picker itself wrote.
        const Job job = serviceJob(QStringLiteral("Door"));
        QStringList out;
        for (int s = 0; s < NUM_TAG_STATES; ++s) {
            const TAG_ENTRY_DATA_T tag = job.getTagData(TAG_STATES_T(s));
            out << (ids ? tag.id : defaultName(tag));
        }
        return out.join(QLatin1Char('|'));
    }

    // Puts a tree in place of the current one and loads it. The assertions here, as in the other
    // helpers, return only from the helper, so a caller goes on after a failure unless it asks
    // currentTestFailed().
    void installTree(const QByteArray& tree)
    {
        QFile f(m_root + QStringLiteral("/opt/Filter/Filter.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(tree), qint64(tree.size()));
        // Closing flushes the written bytes to the disk; loadFilters() opens the file by itself
        // and could otherwise read a shortened tree.
        f.close();
        // A new tree starts from no rule bits.
        DataManager::instance()->clearTagLists();
        QVERIFY(DataManager::instance()->loadFilters());
    }

    // Leaves exactly one job, "Door", on the service and makes it the active one. The options are
    // the tags in the simulator's own syntax, for example "tag1=Hanul tag2=Sora"; an empty text
    // gives a job without tags.
    void resetJob(const QString& options)
    {
        QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_T(STATUS_OK));
        // The job count follows the service with a delay. Without waiting for 0 here, the wait for
        // 1 below could be met by the job of the previous test, and the picker would open on old
        // tags.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getNumberOfJobs(), 0u, 10000);
        const QString line = QStringLiteral("job-add local_0001 Door ") + options;
        QVERIFY2(m_sim.sendControl(line).startsWith(QLatin1String("OK")), qPrintable(line));
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getNumberOfJobs(), 1u, 10000);
        // Index 0 is the new job, as the list has just been seen to hold one entry.
        DataManager::instance()->setActiveJob(0);
    }

    // Level is 0 for make, 1 for model and 2 for colour. The addition relies on the three picker
    // screens having consecutive identifiers, and the comparison of tagState() catches a change in
    // that order.
    void openPicker(int level)
    {
        QVERIFY(m_master->onAddScreenToStack(SCREEN_ID_T(JOB_TAGS_1_SCREEN_ID + level)));
        QVERIFY(picker());
        QCOMPARE(int(picker()->tagState()), level);
    }

    // The screens made anew in the language, the job's tags set, and the
    // picker of the level opened.
    void openPickerIn(const QString& language, const QString& tags, int level)
    {
        // The old screens go before the language changes, so none of them reacts to it, and the
        // new ones are built in the new language. Callers check currentTestFailed() afterwards,
        // because a failed assertion in here or in the helpers it calls does not end the test
        // itself.
        m_master.reset();
        DataManager::instance()->setLanguageCode(language);
        m_master.reset(new ScreenMaster);
        m_master->show();
        QTRY_VERIFY(m_master->currentScreen());
        resetJob(tags);
        openPicker(level);
    }

    // For a Next that is expected to be accepted. If the picker refuses the text, it stays the
    // current screen and the wait runs into its timeout, which fails the test.
    void nextAndWaitForClose()
    {
        // A guarded pointer, because the picker may be deleted while the wait below is handling
        // events. Null then counts as closed, and it is tested first.
        QPointer<JobKeypadScreen> screen = picker();
        KeyboardFinger::click(screen, "BtnNext");
        QTRY_VERIFY(!screen || m_master->currentScreen() != screen.data());
    }

    // Does nothing unless the environment names a directory, so an ordinary run writes no
    // pictures.
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        // Lets pending layout and paint events finish, so that the picture shows the state the
        // test has just reached.
        QCoreApplication::processEvents();
        QVERIFY(m_master->grab().save(dir + QLatin1Char('/') + name));
    }

private slots:
    // The order matters: the device root is filled before the back end starts, the simulator is
    // started before its port is asked for, and address and port are set before startBackEnd()
    // makes use of them.
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        m_root = TestSupport::makeTemporaryDeviceRoot();
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/opt/Filter")));
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/opt/GUI/Keypad")));
        for (const char* file :
             {"/opt/Filter/Filter.xml", "/opt/Filter/FilterTranslation.xml", "/opt/Filter/FilterSchema.xsd",
              "/opt/Filter/TranslationSchema.xsd", "/opt/GUI/Keypad/keypad_de.xml", "/opt/GUI/Keypad/keypad_ko.xml",
              "/opt/GUI/Keypad/keypad_zh_Hans.xml"}) {
            // QFile::copy creates no directories and does not overwrite, so the two paths have to
            // be made first and the root has to be a new one.
            QVERIFY(QFile::copy(QStringLiteral(VELMARIN_DEVICE_DIR) + QLatin1String(file), m_root + QLatin1String(file)));
        }
        // Types carried by queued signals must be known to the meta-object system before the first
        // such signal is sent, so both registrations come ahead of the back end.
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        QVERIFY(m_sim.start(QString::fromLatin1(kValidCalibration)));
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        Commands::instance()->setWatchdogInterval(100);
        startBackEnd();
    }

    // Qt Test runs this before each data row, not once per test function, so a row never sees the
    // tree or the screens of the row before it.
    void init()
    {
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        JobListScreen::setInitDelay(50);
        UserParams::instance()->setAllowSync(false);
        m_master.reset(new ScreenMaster);
        m_master->show();
        // The back end gets its data from the simulator in the background. The long limit allows
        // for the first start; in later rows the flag can be set already.
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
        installTree(demoTree());
        // 3 is bit 0 plus bit 1. As the cascade rows show, bit 0 ties the model to the make and
        // bit 1 ties the colour to the model. Tests that install no other tree count on both.
        QCOMPARE(int(DataManager::instance()->getTagRules()), 3);
    }

    // Runs after a failed row as well, so the language is put back here and not at the end of the
    // tests that change it. The screens are destroyed first, so none is there to react to the
    // change.
    void cleanup()
    {
        m_master.reset();
        m_sim.control(QStringLiteral("clear-faults"));
        if (UserParams::instance()->getLanguageCode() != QLatin1String("en"))
            DataManager::instance()->setLanguageCode(QStringLiteral("en"));
    }

    // The job's own tag is in the entry with all of it selected, so the first key typed replaces
    // it. "Sora" is the only match, which leaves the middle button hidden.
    void startsWithTheJobsTagSelected()
    {
        resetJob(QStringLiteral("tag1=Hanul tag2=Sora"));
        openPicker(1);
        JobTagEditScreen* screen = picker();
        QCOMPARE(screen->objectName(), QStringLiteral("JobTagEditScreen"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("TxtTitle"))->text(), QStringLiteral("Model"));
        QCOMPARE(screen->getTextEditPointer()->textCursor().selectedText(), QStringLiteral("Sora"));
        // The three buttons share a line with gaps of 6: the left one covers 6 to 125, the middle
        // one starts at 132 and ends at 251, and More starts at 258.
        QCOMPARE(screen->leftButton()->geometry(), QRect(6, 106, 120, 40));
        QCOMPARE(screen->middleButton()->geometry(), QRect(132, 106, 120, 40));
        QCOMPARE(screen->moreButton()->geometry(), QRect(258, 106, 55, 40));
        QVERIFY(screen->leftButton()->isVisible());
        QCOMPARE(screen->leftButton()->text(), QStringLiteral("Sora"));
        QVERIFY(!screen->middleButton()->isVisible());
    }

    // (level, the job's tags, typed) -> enabled keys of the shown row, auto-fill
    void predictiveKeys_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<bool>("more");
        QTest::addColumn<bool>("red");
        // Three makes match an empty entry, one for each enabled letter. Two fit on the buttons
        // and the third is what More is there for. The entry is red because an empty text is not a
        // whole name.
        QTest::newRow("makes, nothing typed") << 0 << "" << "" << "ABH" << "Alba Motors" << "Birkenwerk" << true << true;
        QTest::newRow("makes after B") << 0 << "" << "B" << "I" << "Birkenwerk" << "" << false << true;
        QTest::newRow("lower-case row continues in lower case") << 0 << "" << "Bi" << "r" << "Birkenwerk" << ""
                                                                << false << true;
        // Two models match, but only D is enabled: the row shown here has no enabled key for the Ö
        // of "Öste Kombi". That model can still be chosen with its button.
        QTest::newRow("models under the job's make") << 1 << "tag1=Birkenwerk" << "" << "D" << "Delta" << "Öste Kombi"
                                                     << false << true;
        // The buttons do not follow the alphabet: "Red" and "Silver" come ahead of the colour
        // beginning with B, which is left for More.
        QTest::newRow("colours under the job's make and model")
            << 2 << "tag1=Alba Motors tag2=Corsa" << "" << "BRS" << "Red" << "Silver" << true << true;
        QTest::newRow("a whole name: no key continues it")
            << 2 << "tag1=Alba Motors tag2=Corsa" << "Red" << "" << "Red" << "" << false << false;
        QTest::newRow("a whole name in capitals: no key, the entry, not red")
            << 2 << "tag1=Alba Motors tag2=Corsa" << "RED" << "" << "Red" << "" << false << false;
        // enabledKeys() sees the letter rows only, so a name that goes on with a blank gives an
        // empty set here. The text stays red, as "Pearl" is only the beginning of a name.
        QTest::newRow("a blank comes next: no key") << 2 << "tag1=Hanul tag2=Sora" << "Pearl" << "" << "Pearl White"
                                                    << "" << false << true;
        QTest::newRow("after the blank") << 2 << "tag1=Hanul tag2=Sora" << "Pearl " << "w" << "Pearl White" << ""
                                         << false << true;
        QTest::newRow("a whole name with a blank") << 2 << "tag1=Hanul tag2=Sora" << "Pearl White" << ""
                                                   << "Pearl White" << "" << false << false;
    }
    // Types the text and compares what the picker then offers. Each row sets tags only for the
    // levels above the opened one, so the entry starts empty and needs no clearing.
    void predictiveKeys()
    {
        QFETCH(int, level);
        QFETCH(QString, tags);
        QFETCH(QString, typed);
        QFETCH(QString, enabled);
        QFETCH(QString, left);
        QFETCH(QString, middle);
        QFETCH(bool, more);
        QFETCH(bool, red);
        resetJob(tags);
        openPicker(level);
        JobTagEditScreen* screen = picker();
        // The helper answers with an empty string when the whole text could be typed, so a
        // non-empty answer appears in the failure message.
        QCOMPARE(KeyboardFinger::type(screen, typed), QString());
        QCOMPARE(screen->getTextEditPointer()->toPlainText(), typed);
        QCOMPARE(enabledKeys(screen), enabled);
        // An empty column stands for a hidden button. Its text is compared only while it is shown,
        // so a leftover text on a hidden button does not count.
        QCOMPARE(screen->leftButton()->isVisible(), !left.isEmpty());
        if (!left.isEmpty())
            QCOMPARE(screen->leftButton()->text(), left);
        QCOMPARE(screen->middleButton()->isVisible(), !middle.isEmpty());
        if (!middle.isEmpty())
            QCOMPARE(screen->middleButton()->text(), middle);
        QCOMPARE(screen->moreButton()->isVisible(), more);
        QCOMPARE(screen->getTextEditPointer()->styleSheet().contains(QLatin1String(kRed)), red);
        // Space is the one control the lookups leave alone.
        QVERIFY(KeyboardFinger::button(screen, "BtnSpace")->isEnabled());
        // Wrapping one side in QLatin1String compares the texts; two plain char pointers would be
        // compared by address.
        if (QTest::currentDataTag() == QLatin1String("colours under the job's make and model"))
            shoot(QStringLiteral("editors-tagpicker.png"));
    }

    // (level, the job's tags, typed; null: the job's own tag) -> refused, or what the service holds
    void next_data()
    {
        // In the typed column null and empty differ: QString() leaves the job's own tag in the
        // entry, while "" clears the entry and types nothing. In the refused rows the name column
        // is what the service must still hold, and the id column is not compared.
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::newRow("exact make") << 0 << "" << "Hanul" << false << "Hanul" << "mk-hanul";
        QTest::newRow("make in capitals: the make, as it is spelled") << 0 << "" << "HANUL" << false << "Hanul"
                                                                      << "mk-hanul";
        QTest::newRow("colour in lower case: the colour, as it is spelled")
            << 2 << "tag1=Alba Motors tag2=Corsa" << "red" << false << "Red" << "cg-red";
        QTest::newRow("colour with a blank in capitals: the colour, as it is spelled")
            << 2 << "tag1=Hanul tag2=Sora" << "PEARL WHITE" << false << "Pearl White" << "cg-pearl";
        QTest::newRow("a make's beginning in capitals: refused") << 0 << "" << "BIRKEN" << true << "" << "";
        // "Zeta" is in no level of the tree. Pressing Next without typing is refused all the same,
        // and the service keeps the name it had.
        QTest::newRow("unknown tag the job came with: refused") << 0 << "tag1=Zeta" << QString() << true << "Zeta"
                                                                << "";
        // The job is created with the name alone. Next on the unchanged text still sends an edit,
        // and that edit adds the identifier from the tree.
        QTest::newRow("the job's known tag kept: its identifier") << 2 << "tag1=Alba Motors tag2=Corsa tag3=Silver"
                                                                  << QString() << false << "Silver" << "cg-silver";
        QTest::newRow("emptied: accepted, no tag") << 0 << "tag1=Hanul" << "" << false << "" << "";
    }
    void next()
    {
        QFETCH(int, level);
        QFETCH(QString, tags);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, name);
        QFETCH(QString, id);
        resetJob(tags);
        openPicker(level);
        // Guarded because an accepted Next closes the picker, which may then be deleted during the
        // wait further down.
        QPointer<JobTagEditScreen> screen = picker();
        // isNull(), not isEmpty(): the "emptied" row has an empty text that is not null, and it
        // has to reach the clear below.
        if (!typed.isNull()) {
            KeyboardFinger::clear(screen);
            QCOMPARE(KeyboardFinger::type(screen, typed), QString());
        }
        // Taken after the typing and right before Next, so the difference covers this one click.
        const int before = edits();
        KeyboardFinger::click(screen, "BtnNext");
        if (refused) {
            QCOMPARE(popupHeaders(screen), QStringList{QStringLiteral("Tag Name Does Not Exist")});
            auto* box = qobject_cast<NotificationPopup*>(screen->popups().first());
            QCOMPARE(box->messageText(),
                     QStringLiteral("This tag name does not exist. Please change the name to an existing tag name"));
            if (typed.isNull())
                shoot(QStringLiteral("editors-tagpicker-unknown.png"));
            QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
            // Waits, since the popup may leave the list only after its button's click has been
            // handled. After that the picker must still be the current screen and no edit may have
            // been sent.
            QTRY_VERIFY(screen->popups().isEmpty());
            QCOMPARE(m_master->currentScreen(), screen.data());
            QCOMPARE(edits(), before);
            const TAG_ENTRY_DATA_T tag = serviceJob(QStringLiteral("Door")).getTagData(TAG_STATES_T(level));
            QCOMPARE(defaultName(tag), name);
            return;
        }
        // Checked before waiting, so an unexpected refusal is reported with the popup's header and
        // not as a bare timeout.
        QVERIFY2(screen->popups().isEmpty(), qPrintable(popupHeaders(screen).join(QLatin1Char('|'))));
        QTRY_VERIFY(!screen || m_master->currentScreen() != screen.data());
        // Exactly one more: a missing edit and a doubled one both fail.
        QCOMPARE(edits(), before + 1);
        const TAG_ENTRY_DATA_T tag = serviceJob(QStringLiteral("Door")).getTagData(TAG_STATES_T(level));
        QCOMPARE(defaultName(tag), name);
        QCOMPARE(tag.id, id);
    }

    // A colour known under other models, typed where only a longer name
    // matches: it keeps its identifier and reaches the service.
    void knownTagUnderAnotherParentKeepsItsIdentifier()
    {
        // "Red" is no colour of Cielo, so the only offer is "Redwood", yet the text is not red and
        // Next accepts it. The model is already set and stays Cielo, although both rule bits are
        // on.
        installTree(treeWithRedwood());
        resetJob(QStringLiteral("tag1=Alba Motors tag2=Cielo"));
        openPicker(2);
        JobTagEditScreen* screen = picker();
        QCOMPARE(KeyboardFinger::type(screen, QStringLiteral("Red")), QString());
        QCOMPARE(screen->leftButton()->text(), QStringLiteral("Redwood"));
        QVERIFY(!screen->getTextEditPointer()->styleSheet().contains(QLatin1String(kRed)));
        nextAndWaitForClose();
        QCOMPARE(serviceLevels(false), QStringLiteral("Alba Motors|Cielo|Red"));
        // Make and model have no identifiers here because resetJob() gave them as names and the
        // picker did not write them again.
        QCOMPARE(serviceLevels(true), QStringLiteral("||cg-red"));
    }

    // (level, extra top-level filters, the job's tags, typed) -> the levels the service holds
    void cascade_data()
    {
        // The number of extra filters decides the rules: 0 leaves the demo tree with 3, one gives
        // 1 and two give 0. The rules column repeats this so that cascade() can check it before
        // using the tree.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("extraFilters");
        QTest::addColumn<int>("rules");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("ids");
        // Names only, without identifiers. In the ids column of the rows below, a level kept from
        // this text is therefore empty even where its name is still there.
        const QString full = QStringLiteral("tag1=Alba Motors tag2=Corsa tag3=Red");
        QTest::newRow("make changed, rules 3: model and colour cleared")
            << 0 << 0 << 3 << full << "Hanul" << "Hanul||" << "mk-hanul||";
        // Bit 0 clears the model when the make changes. Bit 1 is off, so the clearing stops there
        // and "Red" survives under an empty model.
        QTest::newRow("make changed, rules 1: model cleared") << 0 << 1 << 1 << full << "Hanul" << "Hanul||Red"
                                                              << "mk-hanul||";
        QTest::newRow("make changed, rules 0: the others kept") << 0 << 2 << 0 << full << "Hanul"
                                                                << "Hanul|Corsa|Red" << "mk-hanul||";
        // Nothing below is cleared when the make stays the same, but the make is still written and
        // gets its identifier.
        QTest::newRow("same make again, rules 3: the others kept")
            << 0 << 0 << 3 << full << "Alba Motors" << "Alba Motors|Corsa|Red" << "mk-alba||";
        QTest::newRow("make emptied, rules 3: all empty") << 0 << 0 << 3 << full << "" << "||" << "||";
        QTest::newRow("make emptied, rules 1: colour kept") << 0 << 1 << 1 << full << "" << "||Red" << "||";
        // The rules also work upwards: an empty make is filled from the place of the chosen model
        // in the tree, with its identifier.
        QTest::newRow("model without make, rules 3: make from the tree")
            << 1 << 0 << 3 << "" << "Delta" << "Birkenwerk|Delta|" << "mk-birk|md-birk-delta|";
        QTest::newRow("model without make, rules 0: make stays empty")
            << 1 << 2 << 0 << "" << "Delta" << "|Delta|" << "|md-birk-delta|";
        QTest::newRow("model emptied, rules 3: colour cleared") << 1 << 0 << 3 << full << "" << "Alba Motors||"
                                                                << "||";
        QTest::newRow("model emptied, rules 1: colour kept") << 1 << 1 << 1 << full << "" << "Alba Motors||Red"
                                                             << "||";
        QTest::newRow("colour alone, rules 3: its model and make from the tree")
            << 2 << 0 << 3 << "" << "Green" << "Birkenwerk|Delta|Green" << "mk-birk|md-birk-delta|cg-green";
        // "Red" stands under Corsa and under Öste Kombi. With no make to decide between them, the
        // one that comes first in the tree is taken, and its make with it.
        QTest::newRow("colour under two models, no make: the first model")
            << 2 << 0 << 3 << "" << "Red" << "Alba Motors|Corsa|Red" << "mk-alba|md-alba-corsa|cg-red";
        // The job's make narrows the search to Öste Kombi. The make itself is kept and not
        // written, so its identifier stays empty while the model gets one.
        QTest::newRow("colour under two models: the one under the job's make")
            << 2 << 0 << 3 << "tag1=Birkenwerk" << "Red" << "Birkenwerk|Öste Kombi|Red" << "|md-birk-ost|cg-red";
        // "Green" belongs to Delta, which is a model of another make. The colour is accepted, but
        // the make is not replaced to suit it and the model is not filled.
        QTest::newRow("colour not under the job's make: model stays empty")
            << 2 << 0 << 3 << "tag1=Alba Motors" << "Green" << "Alba Motors||Green" << "||cg-green";
        QTest::newRow("colour alone, rules 1: nothing filled") << 2 << 1 << 1 << "" << "Green" << "||Green"
                                                               << "||cg-green";
        QTest::newRow("colour emptied: nothing else") << 2 << 0 << 3 << full << "" << "Alba Motors|Corsa|" << "||";
    }
    void cascade()
    {
        QFETCH(int, level);
        QFETCH(int, extraFilters);
        QFETCH(int, rules);
        QFETCH(QString, tags);
        QFETCH(QString, typed);
        QFETCH(QString, names);
        QFETCH(QString, ids);
        // init() has already installed the demo tree, so rows without extra filters use it as it
        // is.
        if (extraFilters > 0)
            installTree(treeWithTopFilters(extraFilters));
        QCOMPARE(int(DataManager::instance()->getTagRules()), rules);
        resetJob(tags);
        openPicker(level);
        JobTagEditScreen* screen = picker();
        // In several rows the entry starts with the job's own tag. For an empty typed text this
        // clear is the whole edit.
        KeyboardFinger::clear(screen);
        QCOMPARE(KeyboardFinger::type(screen, typed), QString());
        const int before = edits();
        nextAndWaitForClose();
        QCOMPARE(edits(), before + 1);
        QCOMPARE(serviceLevels(false), names);
        QCOMPARE(serviceLevels(true), ids);
    }

    // (tree, typed) -> the list behind More: its buttons and background
    void moreList_data()
    {
        // The list has two columns, at x 6 and 132, and rows 50 apart from y 155. The background
        // is 50 high per row plus 9: one row gives 59, six give 309. The twelfth button is in the
        // second column of the sixth row, at 155 + 5 * 50 = 405.
        QTest::addColumn<bool>("many");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QRect>("last");
        QTest::addColumn<int>("height");
        QTest::newRow("3 matches: one button") << false << QStringList{QStringLiteral("Hanul")}
                                               << QRect(6, 155, 120, 40) << 59;
        QStringList twelve;
        // Matches 1 and 2 are on the buttons beside the entry, so the list starts at "Make 03". It
        // ends at twelve entries, which leaves out 15 and 16.
        for (int i = 3; i <= 14; ++i)
            twelve << QStringLiteral("Make %1").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow("16 matches: matches 3 to 14") << true << twelve << QRect(132, 405, 120, 40) << 309;
    }
    void moreList()
    {
        QFETCH(bool, many);
        QFETCH(QStringList, listed);
        QFETCH(QRect, last);
        QFETCH(int, height);
        if (many)
            installTree(treeWithManyMakes());
        resetJob(QString());
        openPicker(0);
        QPointer<JobTagEditScreen> screen = picker();
        XPushButton* more = screen->moreButton();
        QVERIFY(more->isVisible());
        QVERIFY(!more->property("selected").toBool());
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(more->property("selected").toBool());

        // A copy of the list; the picker empties its own once a choice is made, as checked further
        // down.
        const QVector<WordWrapButton*> buttons = screen->autoFillButtons();
        QStringList names;
        for (WordWrapButton* b : buttons) {
            QVERIFY(b->isVisible());
            QCOMPARE(b->objectName(), QStringLiteral("autoFillBtn"));
            names << b->text();
        }
        QCOMPARE(names, listed);
        QCOMPARE(buttons.first()->geometry(), QRect(6, 155, 120, 40));
        QCOMPARE(buttons.last()->geometry(), last);
        // The third button is the first of the second row, which shows that the list fills across
        // before it goes down.
        if (buttons.size() > 2)
            QCOMPARE(buttons.at(2)->geometry(), QRect(6, 205, 120, 40));
        QLabel* background = screen->autoFillBackground();
        QVERIFY(background && background->isVisible());
        QCOMPARE(background->objectName(), QStringLiteral("labelBackground"));
        QCOMPARE(background->geometry(), QRect(0, 147, 320, height));
        if (many)
            shoot(QStringLiteral("editors-tagpicker-more.png"));
        // Below the last row the list's ground is plain, the colour it has
        // beside the rows: no bar.
        {
            QCoreApplication::processEvents();
            const QImage shown = screen->grab().toImage();
            // The reference point is 2 in from the right edge and 10 down, at x 317 and y 157.
            // That is beside the first row, right of both columns, so it shows the bare ground.
            const QColor ground = shown.pixelColor(background->geometry().right() - 2, background->geometry().top() + 10);
            // QRect::bottom() is the last line inside the rectangle. With one row the scan runs
            // from 195 to 205, the 11 lines between the button and the end of the background, over
            // the full width.
            for (int y = last.bottom() + 1; y <= background->geometry().bottom(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    QVERIFY2(PictureFit::colourDistance(c, ground) <= 12,
                             qPrintable(QStringLiteral("%1 at %2,%3 under the last row, on the ground %4")
                                            .arg(c.name())
                                            .arg(x)
                                            .arg(y)
                                            .arg(ground.name())));
                }
            }
        }

        // While the list is open the keys take no finger.
        KeyPadLabel* below = KeyboardFinger::key(screen, QStringLiteral("H"));
        QVERIFY(below);
        KeyboardFinger::tap(screen, below);
        QCOMPARE(screen->getTextEditPointer()->toPlainText(), QString());

        // A choice from the list: the name, all of it selected; the list goes
        // once the click is over.
        QSignalSpy sounds(screen.data(), &VelmarinPanel::playASound);
        // The picker drops the button from its list at once, but the object must outlive its own
        // click handler, so it is deleted later. The guarded pointer lets the test wait for that.
        QPointer<WordWrapButton> chosen = buttons.last();
        QTest::mouseClick(chosen, Qt::LeftButton);
        QCOMPARE(screen->getTextEditPointer()->toPlainText(), listed.last());
        QCOMPARE(screen->getTextEditPointer()->textCursor().selectedText(), listed.last());
        QVERIFY(!more->property("selected").toBool());
        QVERIFY(screen->autoFillButtons().isEmpty());
        QTRY_VERIFY(!chosen);
        QCOMPARE(sounds.size(), 1);
        nextAndWaitForClose();
        QCOMPARE(defaultName(serviceJob(QStringLiteral("Door")).getTagData(TAG_STATE_1)), listed.last());
    }

    // The auto-fill buttons are longer and taller than their picture: its
    // rounded ends stay as drawn, only the flat middle is stretched.
    void autoFillButtonsKeepTheirEnds_data()
    {
        QTest::addColumn<bool>("pressed");
        QTest::newRow("released") << false;
        QTest::newRow("pressed") << true;
    }

    void autoFillButtonsKeepTheirEnds()
    {
        QFETCH(bool, pressed);
        // Sixteen makes give the full list of twelve, so with the left and middle buttons fourteen
        // are compared.
        installTree(treeWithManyMakes());
        resetJob(QString());
        openPicker(0);
        QPointer<JobTagEditScreen> screen = picker();
        QTest::mouseClick(screen->moreButton(), Qt::LeftButton);
        QVector<WordWrapButton*> buttons = screen->autoFillButtons();
        QVERIFY(!buttons.isEmpty());
        buttons << screen->leftButton() << screen->middleButton();
        const QImage picture(pressed ? QStringLiteral(":/Assets/keyboard_quick_select_button_hit.png")
                                     : QStringLiteral(":/Assets/keyboard_quick_select_button.png"));
        QVERIFY(!picture.isNull());
        for (WordWrapButton* b : qAsConst(buttons)) {
            QCOMPARE(b->size(), QSize(120, 40));
            // setDown() changes only how the button is drawn. It sends no click, so the list stays
            // open for the buttons still to come.
            b->setDown(pressed);
            const QString differs = PictureFit::cornersDiffer(PictureFit::drawnAlone(b), picture, 10);
            // Released before the check, because a failing QVERIFY2 returns at once and would
            // leave the button pressed.
            b->setDown(false);
            QVERIFY2(differs.isEmpty(), qPrintable(b->text() + QStringLiteral(": ") + differs));
        }
    }

    void moreClosedOnAnEmptyEntryHidesTheAutoFill()
    {
        resetJob(QString());
        openPicker(0);
        JobTagEditScreen* screen = picker();
        // The second click on More follows the first immediately; with debouncing on, it could be
        // dropped and the list would stay open.
        screen->moreButton()->setDebounceEnabled(false);
        QTest::mouseClick(screen->moreButton(), Qt::LeftButton);
        QVERIFY(screen->leftButton()->isVisible());
        QTest::mouseClick(screen->moreButton(), Qt::LeftButton);
        QVERIFY(!screen->moreButton()->property("selected").toBool());
        // Searches the child widgets instead of autoFillButtons(), so it waits until the buttons
        // are really deleted and not just taken off the list.
        QTRY_VERIFY(screen->findChildren<WordWrapButton*>(QStringLiteral("autoFillBtn")).isEmpty());
        QVERIFY(!screen->leftButton()->isVisible());
        QVERIFY(!screen->middleButton()->isVisible());
        // The next text change brings them back.
        QCOMPARE(KeyboardFinger::type(screen, QStringLiteral("B")), QString());
        QVERIFY(screen->leftButton()->isVisible());
    }

    // From the job details: a make, a model and a colour group picked in
    // turn; the details show them once the service has them.
    void pickedFromTheJobDetails()
    {
        // A precondition: the test expects the rows of the details to open the tag picker, which
        // works from the filter file.
        QVERIFY(UserParams::instance()->getUseFilterFile());
        resetJob(QString());
        QVERIFY(m_master->onAddScreenToStack(JOB_MEASURE_SCREEN_ID));
        QPointer<JobMeasureScreen> details = qobject_cast<JobMeasureScreen*>(m_master->currentScreen());
        QVERIFY(details);
        // isVisibleTo() asks whether the spinner itself is hidden, regardless of the windows above
        // it. The count is needed too, since a hidden spinner alone does not show that the list
        // has been filled.
        QTRY_VERIFY_WITH_TIMEOUT(!details->spinner()->isVisibleTo(details) && details->sampleList()->count() > 0, 10000);
        // Looks the row up again on each call and returns null when it isn't there. The list can
        // be rebuilt after a pick, so a row must not be kept from one pick to the next.
        auto row = [&](const QString& description) -> JobSummaryEditSelectionItem* {
            FlickList* list = details->sampleList();
            for (int i = 0; i < list->count(); ++i) {
                auto* r = qobject_cast<JobSummaryEditSelectionItem*>(list->itemWidget(list->item(i)));
                if (r && r->description() == description)
                    return r;
            }
            return nullptr;
        };
        const struct {
            const char* row;
            const char* typed;
        } picks[] = {{"Make:", "Alba"}, {"Model:", "Corsa"}, {"Colour Group:", "Red"}};
        // The order is make, model, colour. With both rule bits on, a make picked last would clear
        // the other two.
        for (const auto& pick : picks) {
            const QString description = QLatin1String(pick.row);
            // After a pick the details may still be taking in the new values; the click waits
            // until the row exists and the screen accepts input.
            QTRY_VERIFY(row(description) && details->isEnabled());
            QTest::mouseClick(row(description), Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
            QVERIFY(picker());
            QCOMPARE(KeyboardFinger::type(picker(), QLatin1String(pick.typed)), QString());
            // The first match completes it.
            KeyboardFinger::click(picker(), "m_pBtnLeft");
            nextAndWaitForClose();
            QCOMPARE(m_master->currentScreen(), details.data());
        }
        // The colour is the last edit sent, so once its row shows "Red" the two earlier picks can
        // be compared without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(row(QStringLiteral("Colour Group:")) &&
                                     row(QStringLiteral("Colour Group:"))->value() == QLatin1String("Red"),
                                 10000);
        QCOMPARE(row(QStringLiteral("Make:"))->value(), QStringLiteral("Alba Motors"));
        QCOMPARE(row(QStringLiteral("Model:"))->value(), QStringLiteral("Corsa"));
        // Each level was written by the picker this time, so all three identifiers are there,
        // unlike after a resetJob() with names.
        QCOMPARE(serviceLevels(true), QStringLiteral("mk-alba|md-alba-corsa|cg-red"));
    }

    // On the Korean and the pinyin keyboard the tags, written in Latin
    // letters, are typed letter by letter: where no tag matches what the
    // composition makes of the letters, the letters stay, as the tag spells
    // them.
    void tagTypedInLettersOnAComposingKeyboard_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("id");
        for (const char* language : {"ko", "zh_Hans"}) {
            const QString in = QStringLiteral(" (%1)").arg(QLatin1String(language));
            QTest::newRow(qPrintable(QStringLiteral("make") + in))
                << language << 0 << "" << "Hanul" << "mk-hanul";
            QTest::newRow(qPrintable(QStringLiteral("model") + in))
                << language << 1 << "tag1=Birkenwerk" << "Delta" << "md-birk-delta";
            QTest::newRow(qPrintable(QStringLiteral("colour") + in))
                << language << 2 << "tag1=Alba Motors tag2=Cielo" << "Black" << "cg-black";
        }
    }
    void tagTypedInLettersOnAComposingKeyboard()
    {
        QFETCH(QString, language);
        QFETCH(int, level);
        QFETCH(QString, tags);
        QFETCH(QString, typed);
        QFETCH(QString, id);
        openPickerIn(language, tags, level);
        // An assertion that fails inside openPickerIn() returns only from there, and picker()
        // could then be null.
        if (QTest::currentTestFailed())
            return;
        QPointer<JobTagEditScreen> screen = picker();
        QVERIFY(KeyboardFinger::button(screen, "BtnEnter")->isEnabled());
        KeyboardFinger::clear(screen);
        // These keyboards show their capitals only; the text takes the
        // tag's own spelling.
        for (int i = 0; i < typed.size(); ++i) {
            // Each letter goes in as a capital, yet the text must follow the tag: for "Hanul" the
            // keys H, A, N leave "Han" in the entry. Comparing after each letter shows the first
            // one the composition changes.
            QCOMPARE(KeyboardFinger::type(screen, typed.mid(i, 1).toUpper()), QString());
            QVERIFY(screen->multilingualPopup());
            QCOMPARE(screen->getTextEditPointer()->toPlainText(), typed.left(i + 1));
            // Red is allowed while the name is incomplete and not after its last letter. For the
            // letters before that, nothing is required of the colour.
            QVERIFY2(!screen->getTextEditPointer()->styleSheet().contains(QLatin1String(kRed)) || i + 1 < typed.size(),
                     qPrintable(typed.left(i + 1)));
            QCOMPARE(screen->leftButton()->text(), typed);
        }
        QVERIFY(!screen->getTextEditPointer()->styleSheet().contains(QLatin1String(kRed)));
        const int before = edits();
        nextAndWaitForClose();
        QCOMPARE(edits(), before + 1);
        const TAG_ENTRY_DATA_T tag = serviceJob(QStringLiteral("Door")).getTagData(TAG_STATES_T(level));
        QCOMPARE(defaultName(tag), typed);
        QCOMPARE(tag.id, id);
    }

    // On the German keyboard a tag holding ß before more letters is typed
    // to its end: the keys after ß stay offered.
    void tagWithSharpSTypedInGerman_data()
    {
        // QStringLiteral holds UTF-16, where ß is a single unit. The loop can thus take the names
        // apart with mid(i, 1), twelve steps for the first and six for the second.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("id");
        QTest::newRow("Weißmetallic") << QStringLiteral("Weißmetallic") << "cg-weissmetallic";
        QTest::newRow("Straße") << QStringLiteral("Straße") << "cg-strasse";
    }
    void tagWithSharpSTypedInGerman()
    {
        QFETCH(QString, typed);
        QFETCH(QString, id);
        installTree(treeWithSharpS());
        // The tree is loaded first; then the screens are destroyed, the language is changed and
        // new screens are built, the same order as in openPickerIn().
        m_master.reset();
        DataManager::instance()->setLanguageCode(QStringLiteral("de"));
        m_master.reset(new ScreenMaster);
        m_master->show();
        QTRY_VERIFY(m_master->currentScreen());
        resetJob(QStringLiteral("tag1=Alba Motors tag2=Cielo"));
        openPicker(2);
        QPointer<JobTagEditScreen> screen = picker();
        KeyboardFinger::clear(screen);
        // Makes sure that the German layout is the one in use, so a failure further down concerns
        // the offered keys and not the keyboard.
        QVERIFY(KeyboardFinger::key(screen, QStringLiteral("ß")));
        for (int i = 0; i < typed.size(); ++i) {
            // On a failure the message names the letter, the text before it and the keys that were
            // enabled, which shows where the prediction stopped.
            QVERIFY2(KeyboardFinger::type(screen, typed.mid(i, 1)).isEmpty(),
                     qPrintable(typed.mid(i, 1) + QLatin1String(" after ") + typed.left(i)
                                + QLatin1String(", offered: ") + enabledKeys(screen)));
            QCOMPARE(screen->getTextEditPointer()->toPlainText(), typed.left(i + 1));
            // From the letter where the other colours with W or S part, it is the one offered.
            if (i >= 1) {
                QVERIFY2(screen->leftButton()->isVisible(), qPrintable(typed.left(i + 1)));
                QCOMPARE(screen->leftButton()->text(), typed);
                QVERIFY(!screen->middleButton()->isVisible());
            }
            // Red must be there after each letter but the last; "Straß" is still red and "Straße"
            // is not.
            QCOMPARE(screen->getTextEditPointer()->styleSheet().contains(QLatin1String(kRed)), i + 1 < typed.size());
        }
        nextAndWaitForClose();
        const TAG_ENTRY_DATA_T tag = serviceJob(QStringLiteral("Door")).getTagData(TAG_STATE_3);
        QCOMPARE(defaultName(tag), typed);
        QCOMPARE(tag.id, id);
    }

    // On the English and the German keyboard the operator types a tag's
    // name to its end on the capitals row: the whole name is that tag (the
    // field turns from red once it is complete), and Next stores the tag
    // as the tree spells it.
    void nameTypedInCapitalsIsTheEntry_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        for (const char* language : {"en", "de"}) {
            const QString in = QStringLiteral(" (%1)").arg(QLatin1String(language));
            QTest::newRow(qPrintable(QStringLiteral("make BIRKENWERK") + in))
                << language << 0 << "" << "Birkenwerk" << "mk-birk";
            QTest::newRow(qPrintable(QStringLiteral("model DELTA") + in))
                << language << 1 << "tag1=Birkenwerk" << "Delta" << "md-birk-delta";
        }
        // This row and the next need keys for Ö and ß, so they run on the German keyboard only.
        QTest::newRow("model ÖSTE KOMBI (de)") << "de" << 1 << "tag1=Birkenwerk" << QStringLiteral("Öste Kombi")
                                               << "md-birk-ost";
        QTest::newRow("colour WEIßMETALLIC (de)")
            << "de" << 2 << "tag1=Alba Motors tag2=Cielo" << QStringLiteral("Weißmetallic") << "cg-weissmetallic";
    }
    void nameTypedInCapitalsIsTheEntry()
    {
        QFETCH(QString, language);
        QFETCH(int, level);
        QFETCH(QString, tags);
        QFETCH(QString, name);
        QFETCH(QString, id);
        // Installed for all rows, though only the ß colour needs it. Makes and models are the same
        // as in the demo tree.
        installTree(treeWithSharpS());
        openPickerIn(language, tags, level);
        if (QTest::currentTestFailed())
            return;
        QPointer<JobTagEditScreen> screen = picker();
        KeyboardFinger::clear(screen);
        // The upper case of ß is two letters; the keyboard's own ß stands
        // for it on the capitals row.
        const QString typed = name.toUpper().replace(QStringLiteral("SS"), QStringLiteral("ß"));
        for (int i = 0; i < typed.size(); ++i) {
            QVERIFY2(KeyboardFinger::type(screen, typed.mid(i, 1)).isEmpty(),
                     qPrintable(typed.mid(i, 1) + QLatin1String(" after ") + typed.left(i)
                                + QLatin1String(", offered: ") + enabledKeys(screen)));
            QCOMPARE(screen->getTextEditPointer()->toPlainText(), typed.left(i + 1));
            // An equality and not an implication: the entry must be red for each incomplete
            // beginning and must lose the colour exactly at the last letter.
            QVERIFY2(screen->getTextEditPointer()->styleSheet().contains(QLatin1String(kRed)) == (i + 1 < typed.size()),
                     qPrintable(typed.left(i + 1)));
        }
        // The button shows the spelling of the tree, not the typed capitals, and that spelling is
        // what the service must hold afterwards.
        QCOMPARE(screen->leftButton()->text(), name);
        const int before = edits();
        KeyboardFinger::click(screen, "BtnNext");
        QVERIFY2(screen->popups().isEmpty(), qPrintable(popupHeaders(screen).join(QLatin1Char('|'))));
        QTRY_VERIFY(!screen || m_master->currentScreen() != screen.data());
        QCOMPARE(edits(), before + 1);
        const TAG_ENTRY_DATA_T tag = serviceJob(QStringLiteral("Door")).getTagData(TAG_STATES_T(level));
        QCOMPARE(defaultName(tag), name);
        QCOMPARE(tag.id, id);
    }

    // A Korean composition runs when a tag is chosen: it ends, so nothing
    // of it replaces the chosen tag afterwards.
    void choiceDuringACompositionEndsIt()
    {
        // The language changes as the settings change it, with no screen
        // listening yet; the screens are built again in it.
        m_master.reset();
        DataManager::instance()->setLanguageCode(QStringLiteral("ko"));
        m_master.reset(new ScreenMaster);
        m_master->show();
        QTRY_VERIFY(m_master->currentScreen());
        resetJob(QString());
        openPicker(0);
        JobTagEditScreen* screen = picker();
        QVERIFY(KeyboardFinger::button(screen, "BtnEnter")->isEnabled());
        KeyPadLabel* a = KeyboardFinger::key(screen, QStringLiteral("A"));
        QVERIFY(a && a->isEnabled());
        KeyboardFinger::tap(screen, a);
        QVERIFY(screen->multilingualPopup());
        // The letter is held in the composition's buffer. This is the state that the choice has to
        // end, so it is confirmed before the click.
        QCOMPARE(screen->multilingualBuffer(), QStringLiteral("A"));
        QVERIFY(screen->leftButton()->isVisible());
        QCOMPARE(screen->leftButton()->text(), QStringLiteral("Alba Motors"));
        shoot(QStringLiteral("editors-tagpicker-korean.png"));

        // The button's click and the choice's: two click sounds.
        QSignalSpy sounds(screen, &VelmarinPanel::playASound);
        KeyboardFinger::click(screen, "m_pBtnLeft");
        QCOMPARE(sounds.size(), 2);
        QVERIFY(!screen->multilingualPopup());
        QVERIFY(screen->multilingualBuffer().isEmpty());
        QCOMPARE(screen->getTextEditPointer()->toPlainText(), QStringLiteral("Alba Motors"));
        // Space now steps no candidate into the text; it types a blank over
        // the selection as after any choice, and starts no composition.
        KeyboardFinger::click(screen, "BtnSpace");
        QVERIFY(!screen->multilingualPopup());
        QCOMPARE(screen->getTextEditPointer()->toPlainText(), QStringLiteral(" "));
        // Removes the blank typed just before. The entry is empty again, the first make is back on
        // the left button, and the next click chooses it a second time.
        KeyboardFinger::click(screen, "BtnDelete");
        KeyboardFinger::click(screen, "m_pBtnLeft");
        nextAndWaitForClose();
        QCOMPARE(serviceLevels(false), QStringLiteral("Alba Motors||"));
        QCOMPARE(serviceLevels(true), QStringLiteral("mk-alba||"));
    }
};

// The class is declared with Q_OBJECT in a source file, so its generated code has to be included
// here, after the full declaration.
VELMARIN_TEST_MAIN(tst_JobTagEditScreen)
#include "tst_jobtageditscreen.moc"

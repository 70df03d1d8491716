// The system and diagnostics pages and the two drag-to-confirm screens
// against service-sim: the sub-menu per device, the identity panel and its
// burn-in rows, the memory bar, the label pictures, the licence browser
// kept inside its folder, clearing the database and the factory reset.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "ConfigMainScreen.h"
#include "ConfirmationCircleWidget.h"
#include "DataManager.h"
#include "DeleteAllSamplesPopup.h"
#include "FlickList.h"
#include "GUIAPI.h"
#include "JobOutCommands.h"
#include "KLabel.h"
#include "NotificationPopup.h"
#include "PowerRecorder.h"
#include "QueuedSpy.h"
#include "RestoreFactorySettingsPopup.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SettingsDatabaseMemoryPage.h"
#include "SettingsDirectoryExplorerPage.h"
#include "SettingsFileDisplayPage.h"
#include "SettingsLegalInformationPage.h"
#include "SettingsListSelectionItem.h"
#include "SettingsListSelectionProgressItem.h"
#include "SettingsListSelectionSubMenuItem.h"
#include "SettingsListSelectionSystemInfo.h"
#include "SettingsMainPage.h"
#include "SettingsNavigator.h"
#include "SettingsSystemAndDiagnosticsPage.h"
#include "SettingsSystemInformationPage.h"
#include "SoundRecorder.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "TestSupport.h"
#include "UserParams.h"
#include "XPushButton.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTest>
#include <QtMath>

#include <sys/stat.h>

#include <memory>

namespace {

// The codes are kept as text because received() and the fault command splice them into control
// lines. The last test passes the power code to history() as a number, so the two spellings have
// to stay equal.
const char kPower[] = "0x400a1000";
const char kDeleteJob[] = "0x40010040";

// Taps a settings row the way a finger would. The list is found two parents up, because a list's
// item widgets are children of its viewport. A null row, such as subMenuRow() gives for an unknown
// text, ends here as a test failure and not as a crash.
void tapRow(QWidget* row)
{
    // QVERIFY only returns from this helper; the calling test runs on. That is why the open
    // functions hand back null and the tests check the page they get.
    QVERIFY(row);
    auto* list = qobject_cast<FlickList*>(row->parentWidget() ? row->parentWidget()->parentWidget() : nullptr);
    QVERIFY(list);
    // A row further down may lie outside the viewport, so its item is looked up by widget and
    // scrolled into view before the click.
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemWidget(list->item(i)) == row)
            list->scrollToItem(list->item(i));
    }
    // Lets pending layout and scroll events through, so that the row has its final place and
    // height when the click point is worked out.
    QCoreApplication::processEvents();
    // The click goes to half the row's height but never below 40: a row 60 high is hit at 30, one
    // 200 high at 40. In a tall row this keeps the point near the top.
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(100, qMin(40, row->height() / 2)));
}

// Turns a page into a list of strings, so that one comparison checks number, order and wording of
// its rows. A widget that is neither kind of text row appears under its class name, as the
// identity panel does in the system information test.
QStringList rowTexts(SettingsPage* page)
{
    QStringList texts;
    FlickList* list = page->getSettingsList();
    for (int i = 0; i < list->count(); ++i) {
        QWidget* w = list->getWidget(i);
        if (auto* sub = qobject_cast<SettingsListSelectionSubMenuItem*>(w))
            texts << sub->getText();
        else if (auto* item = qobject_cast<SettingsListSelectionItem*>(w))
            texts << item->getBtnSettingText();
        else
            texts << QString::fromLatin1(w->metaObject()->className());
    }
    return texts;
}

// Finds a row by its exact text and gives null when there is none. The texts are the displayed
// English ones, so a changed wording on a page makes the tap that looks for it fail.
SettingsListSelectionSubMenuItem* subMenuRow(SettingsPage* page, const QString& text)
{
    for (auto* row : page->findChildren<SettingsListSelectionSubMenuItem*>()) {
        if (row->getText() == text)
            return row;
    }
    return nullptr;
}

// A missing label yields a text such as "<no labelTitle>", so a failed comparison names the object
// that was not found and no null pointer is followed.
QString labelText(QWidget* parent, const char* name)
{
    auto* label = parent->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// The knob dragged once clockwise around the ring and let go at its start.
void dragAround(ConfirmationCircleWidget* ring)
{
    // Middle of the ring in the widget's own coordinates. Together with the radius of 59 below it
    // has to match the ring's geometry, or the moves leave the track.
    const QPoint centre(76, 76);
    // Angle 0 is the left end of the ring and angles grow clockwise, since y points down: 0 gives
    // (17, 76), 90 gives (76, 17) at the top, 180 gives (135, 76) on the right.
    auto at = [&centre](int angle) {
        const double a = qDegreesToRadians(double(angle));
        return centre + QPoint(qRound(-59 * std::cos(a)), qRound(-59 * std::sin(a)));
    };
    // Builds events as Qt itself reports them: a move names no changed button but has the left one
    // held, and a release names the left button with none held any more. sendEvent() delivers at
    // once, so what the ring does directly in response has happened when dragAround() returns.
    auto send = [ring](QEvent::Type type, QPoint pos) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, ring->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(ring, &event);
    };
    // The centre of this square is (17, 76), the same point as angle 0, so the press takes hold of
    // the knob in its middle.
    send(QEvent::MouseButtonPress, QRect(0, 59, 36, 36).center());
    // 35 moves of 10 degrees, each about 10 pixels long. The ring sees a continuous path through
    // all four quarters and no jump from start to end.
    for (int a = 10; a <= 350; a += 10)
        send(QEvent::MouseMove, at(a));
    // The knob is let go at 350 degrees, which is (18, 86): ten degrees short of a full turn but
    // still within the 36 by 36 square it was picked up from.
    send(QEvent::MouseButtonRelease, at(350));
}

// Creates missing parent folders and replaces an existing file. The file closes when the function
// returns, so its bytes are on disk before a page reads them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // write() returns a qint64 and QCOMPARE needs both sides to be of one type, hence the cast. A
    // short write fails the test here and not later as a puzzling text difference.
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The picture format follows from the suffix of the path, because save() is given no format of its
// own.
void writePicture(const QString& path, QSize size, QColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

} // namespace

// All tests share one service, one back end and one ScreenMaster, set up once in initTestCase().
// Qt Test runs the slots in the order they are declared, so jobs, files and settings left by one
// test are there for the next; a test that needs a certain state sets it itself, and the factory
// reset has to stay last.
class tst_SettingsSystemScreens : public QObject
{
    Q_OBJECT

private:
    ServiceSimRunner m_sim;
    // Temporary device root. The label and licence folders lie below it, so tests may delete and
    // refill them without touching the demo tree they copy from.
    QString m_root;
    std::unique_ptr<SoundRecorder> m_sounds;
    std::unique_ptr<PowerRecorder> m_power;
    std::unique_ptr<ScreenMaster> m_master;
    // Clears itself when the screen is deleted. Checking it after a popup or wizard has opened or
    // closed therefore proves that the settings screen underneath survived.
    QPointer<ConfigMainScreen> m_screen;

    // Asks the service how many commands with this code it has received: "OK 12" gives 12, an
    // answer without "OK " gives -1. Tests compare the count before and after an action, so
    // earlier traffic does not matter.
    int received(const char* code) const
    {
        const QString answer = m_sim.sendControl(QStringLiteral("received ") + QLatin1String(code));
        return answer.startsWith(QLatin1String("OK ")) ? answer.mid(3).toInt() : -1;
    }
    // Number of jobs the service itself holds, read past the three characters of "OK ". It shows
    // what a wipe really did, independent of what the screens display.
    int simJobs() const { return m_sim.sendControl(QStringLiteral("jobs")).mid(3).toInt(); }

    QString legalDir() const { return m_root + QStringLiteral("/opt/GUI/Legal/E_labels"); }
    QString openSourceDir() const { return m_root + QStringLiteral("/opt/GUI/Legal/open_source"); }

    // Usable only after openSettings() has set m_screen.
    SettingsNavigator* navigator() const { return m_screen->navigator(); }
    SettingsPage* top() const { return navigator()->topPage(); }

    // Returns to the home screen first and waits until it is the only one on the stack. Each test
    // thus gets a fresh settings screen, and pointers to pages of an earlier one must not be used
    // afterwards.
    void openSettings()
    {
        m_master->onGotoHomeScreen();
        QTRY_COMPARE(m_master->screens().size(), 1);
        m_screen = qobject_cast<ConfigMainScreen*>(m_master->onAddScreenToStack(CONFIG_MAIN_SCREEN_ID));
        QVERIFY(m_screen);
        // The window must be on screen before mouse events and visibility checks mean anything.
        QVERIFY(QTest::qWaitForWindowExposed(m_master.get()));
    }

    // Waits, while events keep running, until the top page is of the wanted type and the slide-in
    // has ended. Gives null on a timeout or when another page is on top, so callers check the
    // result before using it.
    template <typename Page>
    Page* waitForTop()
    {
        if (!QTest::qWaitFor([this] { return qobject_cast<Page*>(top()) != nullptr; }, TestSupport::bound(5000)))
            return nullptr;
        // Until the page below has slid away.
        SettingsPage* below = navigator()->pages().value(navigator()->pages().size() - 2);
        // With a single page the index is -1 and value() returns null, so there is nothing to wait
        // for. With three pages it is the second one that has to become invisible; a tap during
        // the slide could land on the wrong page.
        if (below && !QTest::qWaitFor([below] { return !below->isVisible(); }, TestSupport::bound(5000)))
            return nullptr;
        // The cast is repeated because the second wait ran events, and the top page may have
        // changed meanwhile.
        return qobject_cast<Page*>(top());
    }

    // First link in the chain of open functions. Each goes the way a user would, from the home
    // screen by taps, and hands null upwards as soon as one step fails.
    SettingsSystemAndDiagnosticsPage* openDiagnostics()
    {
        openSettings();
        if (!m_screen)
            return nullptr;
        // The main page is at the bottom of the navigator's pages, so it is first in the list
        // however deep the navigation goes.
        auto* main = qobject_cast<SettingsMainPage*>(navigator()->pages().first());
        tapRow(main->row(SETTING_SYSTEM));
        return waitForTop<SettingsSystemAndDiagnosticsPage>();
    }

    SettingsSystemInformationPage* openSystemInformation()
    {
        SettingsSystemAndDiagnosticsPage* menu = openDiagnostics();
        if (!menu)
            return nullptr;
        tapRow(subMenuRow(menu, QStringLiteral("System Information")));
        return waitForTop<SettingsSystemInformationPage>();
    }

    SettingsDatabaseMemoryPage* openDatabase()
    {
        SettingsSystemAndDiagnosticsPage* menu = openDiagnostics();
        if (!menu)
            return nullptr;
        tapRow(subMenuRow(menu, QStringLiteral("Database / Memory")));
        return waitForTop<SettingsDatabaseMemoryPage>();
    }

    // Null as long as another type of screen is on top, which lets QTRY_VERIFY poll it until a
    // popup has arrived.
    template <typename Screen>
    Screen* topScreen() const
    {
        return qobject_cast<Screen*>(m_master->currentScreen());
    }

    // Saves a picture only when the environment variable names a folder; an ordinary run returns
    // right away. The pending events are handled first so that the grab shows the current state.
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QCoreApplication::processEvents();
        QVERIFY(m_master->grab().save(dir + QLatin1Char('/') + name));
    }

    // The demo pictures and licence tree of the device, copied into the test's root.
    void copyDemoTree(const QString& from, const QString& to)
    {
        // Copies recursively, one call per folder. QFile::copy() does not overwrite, so the target
        // must not hold files of the same names; the tests remove the folder before they call
        // this.
        QDir().mkpath(to);
        // Without NoDotAndDotDot the listing would contain the folder itself and its parent, and
        // the recursion would not end.
        const QFileInfoList entries = QDir(from).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir())
                copyDemoTree(entry.absoluteFilePath(), to + QLatin1Char('/') + entry.fileName());
            else
                QVERIFY(QFile::copy(entry.absoluteFilePath(), to + QLatin1Char('/') + entry.fileName()));
        }
    }

private slots:
    // The order matters: the port is known only once the service runs, address and port must be
    // set before the back end connects, and the tests may start only when DataManager has loaded
    // its data.
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        m_root = TestSupport::makeTemporaryDeviceRoot();
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        // Both recorders exist before the back end and the screens, so nothing those do on
        // starting up is missed.
        m_sounds = std::make_unique<SoundRecorder>();
        m_power = std::make_unique<PowerRecorder>();
        QVERIFY(m_sim.start(QStringLiteral("set memory.max_measurements 1000")));
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        // Set before startBackEnd(), so the shorter interval is in force from the start.
        Commands::instance()->setWatchdogInterval(100);
        startBackEnd();
        m_master.reset(new ScreenMaster);
        m_master->show();
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
    }

    // Runs before every test and every data row. The keyboard warning is allowed anew each time
    // because unexpected warnings count as failures.
    void init()
    {
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        UserParams::instance()->setWifiEnabled(true);
    }

    // The screens go first, while the recorders and the service are still alive. Left to the
    // destructor, they would outlast the stopped player.
    void cleanupTestCase()
    {
        m_master.reset();
        SoundRecorder::stopPlayer();
    }

    // Covers all four combinations. The first two entries are present in each row; the legal entry
    // depends on the pictures, the self test on the user parameter, and the legal entry comes
    // before the self test when both are shown.
    void subMenuFollowsTheDevice_data()
    {
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<bool>("selfTest");
        QTest::addColumn<QStringList>("entries");
        const QString info = QStringLiteral("System Information");
        const QString db = QStringLiteral("Database / Memory");
        const QString legal = QStringLiteral("Legal Information");
        const QString self = QStringLiteral("Self Test");
        QTest::newRow("no pictures, no self test") << false << false << QStringList{info, db};
        QTest::newRow("no pictures, self test") << false << true << QStringList{info, db, self};
        QTest::newRow("pictures, no self test") << true << false << QStringList{info, db, legal};
        QTest::newRow("pictures and self test") << true << true << QStringList{info, db, legal, self};
    }
    void subMenuFollowsTheDevice()
    {
        QFETCH(bool, pictures);
        QFETCH(bool, selfTest);
        QFETCH(QStringList, entries);
        // Emptied for each data row, or the picture written for one row would still be there for
        // the next.
        QDir(legalDir()).removeRecursively();
        QDir().mkpath(legalDir());
        // Neither a text file nor a folder named like a picture counts.
        writeFile(legalDir() + QStringLiteral("/notes.txt"), "text");
        QDir().mkpath(legalDir() + QStringLiteral("/folder.png"));
        // The upper-case suffix is intended: the picture has to be found whatever the case of its
        // ending.
        if (pictures)
            writePicture(legalDir() + QStringLiteral("/label.PNG"), QSize(200, 100), Qt::darkGreen);
        // Set before the page is opened, as the rows are checked without any later change to it.
        UserParams::instance()->setDisplaySelfTest(selfTest);
        SettingsSystemAndDiagnosticsPage* menu = openDiagnostics();
        QVERIFY(menu);
        QCOMPARE(rowTexts(menu), entries);
        if (pictures && selfTest)
            shoot(QStringLiteral("settings2-system-diagnostics.png"));
        // The self test leads out of the settings to a screen of its own. The settings screen must
        // remain below it, which the check of m_screen shows.
        if (selfTest) {
            tapRow(subMenuRow(menu, QStringLiteral("Self Test")));
            QTRY_COMPARE(m_master->currentScreen()->objectName(), QStringLiteral("CalibrationWizardScreen"));
            QVERIFY(m_screen);
        }
    }

    // Checks that labels are scaled to a width of 320 with their proportions kept, and that an
    // unusable picture does not stop the others from being shown.
    void legalPagePicturesAtPageWidth()
    {
        QDir(legalDir()).removeRecursively();
        copyDemoTree(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/GUI/Legal/E_labels"), legalDir());
        // Too large to decode: left out as an empty label.
        writePicture(legalDir() + QStringLiteral("/zz_huge.png"), QSize(5000, 2), Qt::red);
        // A link out of the folder is not followed.
        QVERIFY(QFile::link(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/GUI/Branding/circle_standard.png"),
                            legalDir() + QStringLiteral("/link.png")));
        UserParams::instance()->setDisplaySelfTest(false);
        SettingsSystemAndDiagnosticsPage* menu = openDiagnostics();
        QVERIFY(menu);
        // The page warns while it loads the pictures, so the warning has to be allowed before the
        // tap that opens it.
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("Label picture .* skipped")));
        tapRow(subMenuRow(menu, QStringLiteral("Legal Information")));
        auto* page = waitForTop<SettingsLegalInformationPage>();
        QVERIFY(page);
        FlickList* list = page->getSettingsList();
        // Two demo labels and the oversized picture. The link would have made a fourth row.
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->getWidget(0)->size(), QSize(320, 160));
        QCOMPARE(list->getWidget(1)->size(), QSize(320, 128));
        // The name zz_huge.png sorts last, which makes the empty label the third row.
        QCOMPARE(list->getWidget(2)->size(), QSize(0, 0));
        shoot(QStringLiteral("settings2-legal-page.png"));
        // Puts the plain demo labels back, without the oversized picture and the link, for the
        // tests that follow.
        QDir(legalDir()).removeRecursively();
        copyDemoTree(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/GUI/Legal/E_labels"), legalDir());
    }

    void systemInformationAndBurnInRows()
    {
        // No value after the number leaves the parameter empty, and the server address rows are
        // then hidden. It has to happen before the page is opened.
        m_sim.control(QStringLiteral("parameter-set 3000"));
        SettingsSystemInformationPage* page = openSystemInformation();
        QVERIFY(page);
        SettingsListSelectionSystemInfo* panel = page->infoPanel();
        QCOMPARE(labelText(panel, "lblSerialNumber"), QStringLiteral("VM-2319-0417"));
        QVERIFY(!labelText(panel, "lblModelType").isEmpty());
        QVERIFY(!labelText(panel, "lblServerFirmwareVersion").isEmpty());
        QVERIFY(!labelText(panel, "lblBootloaderVersion").isEmpty());
        // isHidden() tells whether the label itself was hidden, regardless of whether its parents
        // are on screen; isVisible() would mix the two.
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("lblServerURL"))->isHidden());
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("lblServerURLTitle"))->isHidden());
        shoot(QStringLiteral("settings2-system-information.png"));
        const QStringList plain{QStringLiteral("SettingsListSelectionSystemInfo"),
                                QStringLiteral("Restore Factory Settings"), QStringLiteral("Open Source")};
        QCOMPARE(rowTexts(page), plain);

        // kBurnInTaps taps change nothing yet; it is the next one that adds the rows. Both sides
        // of the limit are checked, so an off-by-one in the counter shows up.
        for (int i = 0; i < SettingsSystemInformationPage::kBurnInTaps; ++i)
            QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
        QCOMPARE(rowTexts(page), plain);
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
        const QStringList burnIn = plain + QStringList{QStringLiteral("Burn in Kalmet Larch-A/Larch"),
                                                       QStringLiteral("Burn in Orvex Rowan"),
                                                       QStringLiteral("Burn in Hazel / Aspen")};
        QCOMPARE(rowTexts(page), burnIn);
        // A further tap must not add the three rows a second time.
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
        QCOMPARE(rowTexts(page), burnIn);

        // The row with the value 0 is tapped last, so the service is seen going from 2 back to 0.
        // Tapped first, it could not be told apart from a parameter that was 0 already.
        const struct {
            const char* row;
            const char* value;
        } taps[] = {{"Burn in Orvex Rowan", "OK 1"}, {"Burn in Hazel / Aspen", "OK 2"},
                    {"Burn in Kalmet Larch-A/Larch", "OK 0"}};
        for (const auto& tap : taps) {
            tapRow(subMenuRow(page, QString::fromLatin1(tap.row)));
            // Read back from the service straight after the tap without waiting, so the page must
            // have sent the parameter by the time the click returns.
            QCOMPARE(m_sim.sendControl(QStringLiteral("parameter %1").arg(PARAMETER_BURN_IN_TEST)),
                     QString::fromLatin1(tap.value));
        }

        // With an address the pair is shown.
        m_sim.control(QStringLiteral("parameter-set 3000 https://jobs.example.test"));
        // Opened anew to pick up the address. The old page and its panel belong to the previous
        // settings screen and are not touched again.
        page = openSystemInformation();
        QVERIFY(page);
        QCOMPARE(labelText(page->infoPanel(), "lblServerURL"), QStringLiteral("https://jobs.example.test"));
        QVERIFY(!page->infoPanel()->findChild<QLabel*>(QStringLiteral("lblServerURL"))->isHidden());
    }

    // Builds a tree with every kind of entry the browser has to list or leave out, then checks the
    // list, the viewer and the static functions behind them.
    void explorerListsFoldersThenFilesInsideItsRoot()
    {
        QDir(openSourceDir()).removeRecursively();
        QDir().mkpath(openSourceDir() + QStringLiteral("/a"));
        QDir().mkpath(openSourceDir() + QStringLiteral("/B"));
        writeFile(openSourceDir() + QStringLiteral("/c.txt"), "c");
        // The literal is split after \x9f because a hex escape takes in every hex digit that
        // follows, and the "e" would become part of it. Letters of two bytes and a euro sign of
        // three show that the file is read as UTF-8.
        writeFile(openSourceDir() + QStringLiteral("/D.txt"), "Gr\xc3\xb6\xc3\x9f" "e: \xe2\x82\xac 5\n");
        writeFile(openSourceDir() + QStringLiteral("/a/inner.txt"), "inner");
        writeFile(openSourceDir() + QStringLiteral("/<i>italic.txt"), "markup in a name");
        // Links out of the tree, to a folder and to a file, and a pipe: none listed.
        const QString outside = m_root + QStringLiteral("/secret");
        writeFile(outside + QStringLiteral("/key.txt"), "secret");
        QVERIFY(QFile::link(outside, openSourceDir() + QStringLiteral("/out")));
        QVERIFY(QFile::link(outside + QStringLiteral("/key.txt"), openSourceDir() + QStringLiteral("/key.txt")));
        // Opening a pipe that nobody writes to can block, so a browser or viewer that treated it
        // as a file might hang.
        QCOMPARE(::mkfifo(qPrintable(openSourceDir() + QStringLiteral("/pipe")), 0600), 0);
        // A link that stays inside is followed.
        QVERIFY(QFile::link(openSourceDir() + QStringLiteral("/c.txt"), openSourceDir() + QStringLiteral("/e.txt")));

        SettingsSystemInformationPage* info = openSystemInformation();
        QVERIFY(info);
        tapRow(subMenuRow(info, QStringLiteral("Open Source")));
        auto* explorer = waitForTop<SettingsDirectoryExplorerPage>();
        QVERIFY(explorer);
        // Folders come first, then files, each sorted without regard to case: plain character
        // order would put "B" before "a" and "D.txt" before "c.txt". inner.txt is absent because
        // only one level is listed.
        QCOMPARE(rowTexts(explorer), (QStringList{QStringLiteral("a"), QStringLiteral("B"),
                                                 QStringLiteral("<i>italic.txt"), QStringLiteral("c.txt"),
                                                 QStringLiteral("D.txt"), QStringLiteral("e.txt")}));
        // A name is shown as written, not as markup.
        QCOMPARE(subMenuRow(explorer, QStringLiteral("<i>italic.txt"))
                     ->findChild<QLabel*>(QStringLiteral("labelText"))
                     ->textFormat(),
                 Qt::PlainText);

        tapRow(subMenuRow(explorer, QStringLiteral("D.txt")));
        auto* viewer = waitForTop<SettingsFileDisplayPage>();
        QVERIFY(viewer);
        QCOMPARE(viewer->shownText(), QStringLiteral("Gr\u00f6\u00dfe: \u20ac 5\n"));

        // Asked directly, the refusals hold too.
        const QString root = QFileInfo(openSourceDir()).canonicalFilePath();
        // The root is passed in canonical form, with links in the temporary path resolved. A
        // refused file comes back as an empty text, even though key.txt behind the link has
        // content.
        QCOMPARE(SettingsFileDisplayPage::readText(openSourceDir() + QStringLiteral("/key.txt"), root), QString());
        QCOMPARE(SettingsFileDisplayPage::readText(openSourceDir() + QStringLiteral("/a/../../secret/key.txt"), root),
                 QString());
        // That the call returns at all is part of the check, as reading the pipe would wait for a
        // writer.
        QCOMPARE(SettingsFileDisplayPage::readText(openSourceDir() + QStringLiteral("/pipe"), root), QString());
        QVERIFY(!SettingsDirectoryExplorerPage::isInside(root, openSourceDir() + QStringLiteral("/out")));
        QVERIFY(SettingsDirectoryExplorerPage::isInside(root, openSourceDir() + QStringLiteral("/a/inner.txt")));
    }

    // Checks the size limit of the viewer at its default, at a cut within a character, and at
    // exactly the length of the file.
    void fileViewerCutsALargeFile()
    {
        QDir(openSourceDir()).removeRecursively();
        // Each line has 29 bytes, with three two-byte letters from byte 11 on, so a cut can fall
        // inside a character.
        QByteArray line = QByteArrayLiteral("0123456789 \xc3\xa9\xc3\xa9\xc3\xa9 abcdefghij\n");
        QByteArray big;
        while (big.size() < SettingsFileDisplayPage::kMaxBytes + 4096)
            big += line;
        writeFile(openSourceDir() + QStringLiteral("/big.txt"), big);
        const QString root = QFileInfo(openSourceDir()).canonicalFilePath();
        const QString text = SettingsFileDisplayPage::readText(openSourceDir() + QStringLiteral("/big.txt"), root);
        QVERIFY(text.endsWith(QStringLiteral("[The file is longer than 1024 KiB; the rest is not shown.]")));
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        // The 100 extra bytes leave room for the notice that is added after the cut text.
        QVERIFY(text.toUtf8().size() <= SettingsFileDisplayPage::kMaxBytes + 100);
        // Cut inside a character: the partial character is dropped, not shown broken.
        const QString cut = SettingsFileDisplayPage::readText(openSourceDir() + QStringLiteral("/big.txt"), root, 12);
        QVERIFY(cut.startsWith(QStringLiteral("0123456789 \n\n[")));
        // A limit equal to the file's size is not an overrun: the text comes back whole and
        // without the notice.
        const QString whole =
            SettingsFileDisplayPage::readText(openSourceDir() + QStringLiteral("/big.txt"), root, big.size());
        QCOMPARE(whole, QString::fromUtf8(big));
    }

    // Goes through the demo licence tree as it is shipped to the device, where the test above uses
    // one made up for its edge cases.
    void licenceTreeScreens()
    {
        QDir(openSourceDir()).removeRecursively();
        copyDemoTree(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/GUI/Legal/open_source"), openSourceDir());
        SettingsSystemInformationPage* info = openSystemInformation();
        QVERIFY(info);
        tapRow(subMenuRow(info, QStringLiteral("Open Source")));
        auto* explorer = waitForTop<SettingsDirectoryExplorerPage>();
        QVERIFY(explorer);
        shoot(QStringLiteral("settings2-open-source.png"));
        tapRow(subMenuRow(explorer, QStringLiteral("README.txt")));
        auto* viewer = waitForTop<SettingsFileDisplayPage>();
        QVERIFY(viewer);
        QVERIFY(viewer->shownText().startsWith(QStringLiteral("Open-source software")));
        shoot(QStringLiteral("settings2-file-viewer.png"));
    }

    // Besides an ordinary quarter-full memory, the rows cover more samples than room, down to no
    // room at all. The count must stay true while the percentage stops at 100.
    void databasePageShowsTheMemory_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("percentText");
        QTest::newRow("250 of 1000") << 1000 << 250 << "25% Full";
        QTest::newRow("three stored, room for two: the count, the bar full") << 2 << 3 << "100% Full";
        QTest::newRow("250 stored, room for 200: the count, the bar full") << 200 << 250 << "100% Full";
        QTest::newRow("three stored, no room at all: the count, the bar full") << 0 << 3 << "100% Full";
    }
    void databasePageShowsTheMemory()
    {
        QFETCH(int, capacity);
        QFETCH(int, samples);
        QFETCH(QString, percentText);
        // A failing check leaves the function early. The guard restores the limit on that way out
        // too, so later tests do not run with a tiny memory.
        auto restore = qScopeGuard([this] { m_sim.control(QStringLiteral("set memory.max_measurements 1000")); });
        // The store is emptied first, so the count shown comes only from the two jobs added below.
        QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_T(STATUS_OK));
        m_sim.control(QStringLiteral("set memory.max_measurements %1").arg(capacity));
        // The samples are split over two jobs, so the page has to add them up: 250 becomes 200 and
        // 50, while 3 becomes 3 and 0 because 3 / 5 rounds down. The sum is the wanted number in
        // each case.
        m_sim.control(QStringLiteral("job-add f1 Fender size=255 samples=%1").arg(samples - samples / 5));
        m_sim.control(QStringLiteral("job-add f2 Hood size=255 samples=%1").arg(samples / 5));
        SettingsDatabaseMemoryPage* page = openDatabase();
        QVERIFY(page);
        SettingsListSelectionProgressItem* bar = page->progressItem();
        QCOMPARE(labelText(bar, "labelValueText"), QStringLiteral("%1 Samples").arg(samples));
        QCOMPARE(labelText(bar, "labelPercentFullText"), percentText);
        auto* progress = bar->findChild<QProgressBar*>(QStringLiteral("progressBar"));
        // A bar without a span is drawn as Qt's busy indicator.
        QVERIFY(progress->maximum() > progress->minimum());
        // The fill is worked out from the bar's own range, so the check holds whatever minimum and
        // maximum the page chose.
        const double filled = double(progress->value() - progress->minimum()) / (progress->maximum() - progress->minimum());
        // The comparison comes before the division, so a capacity of 0 takes the 1.0 branch and is
        // never divided by. 250 of 1000 gives 0.25.
        QCOMPARE(filled, samples >= capacity ? 1.0 : double(samples) / capacity);
        if (capacity == 1000)
            shoot(QStringLiteral("settings2-database-page.png"));
    }

    // Leaving by the back button must not touch the data: no delete command reaches the service,
    // its jobs are still there, and the settings screen is still open.
    void clearDatabaseBackSendsNothing()
    {
        SettingsDatabaseMemoryPage* page = openDatabase();
        QVERIFY(page);
        // Counted after the page has opened, so commands sent on the way there are not part of the
        // comparison.
        const int deletes = received(kDeleteJob);
        tapRow(subMenuRow(page, QStringLiteral("Clear Database")));
        QTRY_VERIFY(topScreen<DeleteAllSamplesPopup>());
        QPointer<DeleteAllSamplesPopup> popup = topScreen<DeleteAllSamplesPopup>();
        QCOMPARE(labelText(popup, "labelTitle"), QStringLiteral("Clear Database"));
        QCOMPARE(labelText(popup, "labelInstructions"), QStringLiteral("Confirm by moving the dot around the circle"));
        shoot(QStringLiteral("settings2-clear-database.png"));
        QTest::mouseClick(popup->findChild<XPushButton*>(QStringLiteral("BtnBack")), Qt::LeftButton);
        // The QPointer turns null only when the popup is destroyed, so this waits for its real end
        // and not just for it to be hidden.
        QTRY_VERIFY(!popup);
        QCOMPARE(received(kDeleteJob), deletes);
        QVERIFY(simJobs() > 0);
        QVERIFY(m_screen);
    }

    void refusedWipeStaysVisible()
    {
        SettingsDatabaseMemoryPage* page = openDatabase();
        QVERIFY(page);
        tapRow(subMenuRow(page, QStringLiteral("Clear Database")));
        QTRY_VERIFY(topScreen<DeleteAllSamplesPopup>());
        QPointer<DeleteAllSamplesPopup> popup = topScreen<DeleteAllSamplesPopup>();
        // Makes the service answer the next delete command, and only that one, with an error
        // status. It is set just before the drag so that no other delete can use it up.
        m_sim.control(QStringLiteral("fault status value=7 code=%1 next=1").arg(QLatin1String(kDeleteJob)));
        dragAround(popup->findChild<ConfirmationCircleWidget*>(QStringLiteral("confirmationCircleWidget")));
        // The answer arrives later through the event loop, so the failure message has to be waited
        // for.
        QTRY_VERIFY(popup->failurePopup());
        QVERIFY(popup);
        // After a refusal neither the request nor the screen lock may remain, or the back button
        // used below could not close the popup.
        QVERIFY(!popup->isWipeRequested());
        QVERIFY(!popup->lockScreen());
        QCOMPARE(popup->failurePopup()->messageText(), QStringLiteral("The database could not be cleared."));
        QVERIFY(popup->failurePopup()->isVisible());
        shoot(QStringLiteral("settings2-clear-database-failed.png"));
        QCOMPARE(m_master->currentScreen(), popup.data());
        QTest::mouseClick(popup->failurePopup()->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QTRY_VERIFY(!popup->failurePopup());
        QTest::mouseClick(popup->findChild<XPushButton*>(QStringLiteral("BtnBack")), Qt::LeftButton);
        QTRY_VERIFY(!popup);
    }

    // Follows a wipe that succeeds: the drag locks the screen, the end of the wipe closes the
    // popup, and the database page underneath refreshes itself.
    void clearDatabaseWipesThenCloses()
    {
        SettingsDatabaseMemoryPage* page = openDatabase();
        QVERIFY(page);
        QPointer<SettingsDatabaseMemoryPage> guard(page);
        tapRow(subMenuRow(page, QStringLiteral("Clear Database")));
        QTRY_VERIFY(topScreen<DeleteAllSamplesPopup>());
        QPointer<DeleteAllSamplesPopup> popup = topScreen<DeleteAllSamplesPopup>();
        // Connected before the drag, since a signal sent earlier than the connection would be
        // lost.
        QueuedSpy wiped(DataManager::instance(), &DataManager::DataBaseWiped);
        dragAround(popup->findChild<ConfirmationCircleWidget*>(QStringLiteral("confirmationCircleWidget")));
        // Checked straight after the drag, before events run: the lock must be on before the
        // wipe's answer can arrive.
        QVERIFY(popup->lockScreen());
        // The wipe may have ended before a wait could begin.
        QTRY_VERIFY_WITH_TIMEOUT(!wiped.isEmpty(), 10000);
        QTRY_VERIFY(!popup);
        QCOMPARE(simJobs(), 0);
        QVERIFY(guard);
        // The page is not reopened; its label has to change to zero by itself, which may come a
        // little after the popup has closed.
        QTRY_COMPARE(labelText(guard->progressItem(), "labelValueText"), QStringLiteral("0 Samples"));
    }

    void restoreBackSendsNothing()
    {
        SettingsSystemInformationPage* info = openSystemInformation();
        QVERIFY(info);
        const int sent = received(kPower);
        tapRow(subMenuRow(info, QStringLiteral("Restore Factory Settings")));
        QTRY_VERIFY(topScreen<RestoreFactorySettingsPopup>());
        QPointer<RestoreFactorySettingsPopup> popup = topScreen<RestoreFactorySettingsPopup>();
        QCOMPARE(popup->objectName(), QStringLiteral("RestoreFactorySettingsPopup"));
        QCOMPARE(labelText(popup, "labelTitle"), QStringLiteral("Restore Factory Settings"));
        shoot(QStringLiteral("settings2-restore-factory-settings.png"));
        QTest::mouseClick(popup->findChild<XPushButton*>(QStringLiteral("BtnBack")), Qt::LeftButton);
        QTRY_VERIFY(!popup);
        QCOMPARE(received(kPower), sent);
    }

    // A refused reset must leave the popup open with a message. Unlike the refused wipe, the
    // result is there when the drag returns, so the message is checked without waiting.
    void refusedRestoreStaysAndSaysSo()
    {
        SettingsSystemInformationPage* info = openSystemInformation();
        QVERIFY(info);
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("Factory reset refused")));
        m_sim.control(QStringLiteral("set power.refuse 2"));
        tapRow(subMenuRow(info, QStringLiteral("Restore Factory Settings")));
        QTRY_VERIFY(topScreen<RestoreFactorySettingsPopup>());
        QPointer<RestoreFactorySettingsPopup> popup = topScreen<RestoreFactorySettingsPopup>();
        dragAround(popup->findChild<ConfirmationCircleWidget*>(QStringLiteral("confirmationCircleWidget")));
        // Switched back before the first check. A failing check would leave the function at once,
        // and the reset in the last test would still be refused.
        m_sim.control(QStringLiteral("set power.refuse 0"));
        QVERIFY(popup);
        QVERIFY(popup->failurePopup());
        QCOMPARE(popup->failurePopup()->headerText(), QStringLiteral("Restore Failed"));
        QCOMPARE(m_master->currentScreen(), popup.data());
        shoot(QStringLiteral("settings2-restore-failed.png"));
        QTest::mouseClick(popup->failurePopup()->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QTRY_VERIFY(!popup->failurePopup());
        QTest::mouseClick(popup->findChild<XPushButton*>(QStringLiteral("BtnBack")), Qt::LeftButton);
        QTRY_VERIFY(!popup);
    }

    // Last: the service is back at its defaults afterwards, brightness and
    // volume included, and the main page shows them.
    void restoreDragSendsTheResetOnce()
    {
        // The earlier wipe left the store empty, so a job is added to make the later count of 0
        // mean something.
        m_sim.control(QStringLiteral("job-add f3 Door"));
        // 40 and 30 differ from the values expected after the reset, 5 and 80, so the change can
        // be seen both in UserParams and on the main page.
        QVERIFY(DataManager::instance()->setBeeperVolume(40));
        QVERIFY(DataManager::instance()->setDisplayBrightness(30));
        SettingsSystemInformationPage* info = openSystemInformation();
        QVERIFY(info);
        // The page stays at the bottom of the navigator during the whole test, so the pointer is
        // used again after the reset, once m_screen has been found alive.
        auto* main = qobject_cast<SettingsMainPage*>(navigator()->pages().first());
        QCOMPARE(main->row(SETTING_VOLUME)->getBtnStatusText(), QStringLiteral("40%"));
        QCOMPARE(main->row(SETTING_DISPLAY)->getBtnStatusText(), QStringLiteral("30"));
        tapRow(subMenuRow(info, QStringLiteral("Restore Factory Settings")));
        QTRY_VERIFY(topScreen<RestoreFactorySettingsPopup>());
        QPointer<RestoreFactorySettingsPopup> popup = topScreen<RestoreFactorySettingsPopup>();
        // Cleared right before the drag, so that the history holds only what the drag itself
        // causes.
        m_sim.clearHistory();
        dragAround(popup->findChild<ConfirmationCircleWidget*>(QStringLiteral("confirmationCircleWidget")));
        QTRY_VERIFY(!popup);
        // The expected payload is the action word as four bytes, lowest first: 0x01020304 would
        // become 04 03 02 01. The conversion to unsigned keeps the shift free of the sign.
        const int32_t word = powerActionWord(POWER_FACTORY);
        QByteArray payload;
        for (int i = 0; i < 4; ++i)
            payload.append(char((uint32_t(word) >> (8 * i)) & 0xFF));
        // Comparing with a list of one entry checks the content and also that the command was sent
        // exactly once, although the ring gets many moves and a release.
        QCOMPARE(m_sim.history(0x400a1000), QList<QByteArray>{payload});
        QCOMPARE(simJobs(), 0);
        // The reset goes to the service as a command; no power call may have reached the recorder.
        QVERIFY(m_power->calls().isEmpty());
        QVERIFY(m_screen);
        QCOMPARE(UserParams::instance()->getBeeperVolume(), 5u);
        QCOMPARE(UserParams::instance()->getDisplayBrightness(), 80u);
        // The rows on the main page must follow the new values although that page lies below
        // others and is not opened again.
        QCOMPARE(main->row(SETTING_VOLUME)->getBtnStatusText(), QStringLiteral("5%"));
        QCOMPARE(main->row(SETTING_DISPLAY)->getBtnStatusText(), QStringLiteral("80"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it, or the meta-object functions would be undefined when linking.
VELMARIN_TEST_MAIN(tst_SettingsSystemScreens)
#include "tst_settingssystemscreens.moc"

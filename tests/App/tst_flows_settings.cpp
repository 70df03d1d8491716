// The program end to end through its editors and settings: the screen
// manager over the real back end and a real service-sim, driven only by
// taps and keys on what the screens show, checking the screens that follow
// and what the service received and stored.

#include "CalibrationPopup.h"
#include "CalibrationWizardScreen.h"
#include "ConfigMainScreen.h"
#include "ConfirmationCircleWidget.h"
#include "DataManager.h"
#include "DeleteAllSamplesPopup.h"
#include "FlickList.h"
#include "FlowFixture.h"
#include "GUIAPI.h"
#include "JobKeypadScreen.h"
#include "JobOutCommands.h"
#include "JobSummaryEditSelectionItem.h"
#include "KeyboardFinger.h"
#include "KLabel.h"
#include "PowerRecorder.h"
#include "QueuedSpy.h"
#include "RestoreFactorySettingsPopup.h"
#include "ScreenMaster.h"
#include "SettingsDatabaseMemoryPage.h"
#include "SettingsLanguagePage.h"
#include "SettingsListSelectionCheckableItem.h"
#include "SettingsListSelectionItem.h"
#include "SettingsListSelectionSubMenuItem.h"
#include "SettingsMainPage.h"
#include "SettingsNavigator.h"
#include "SettingsPowerPage.h"
#include "SettingsPowerOptionsPage.h"
#include "SettingsListSelectionCompressedSliderItem.h"
#include "SliderGestures.h"
#include "SettingsSystemAndDiagnosticsPage.h"
#include "SettingsSystemInformationPage.h"
#include "SettingsVolumePage.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSlider>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

namespace {
// Command codes as the service records them. The tests pass these to history() for the recorded
// payloads and to received() for a count, so a test can prove both that a command went and that it
// did not go twice.
constexpr long kEditJob = 0x40010050;
constexpr long kCalibrate = 0x60000021;
constexpr long kMeasure = 0x41000000;
constexpr long kTargetingOn = 0x41000200;
constexpr long kDeleteJob = 0x40010040;
constexpr long kPower = 0x400a1000;

// The two lines differ in the first number only, 100000 against 0. With 0 the program's
// nextExternalWhiteCal drops to 0, which makes opening a job ask for a calibration. cleanup()
// sends the valid line after each test, so an expired state does not reach the next one.
const char kValidCalibration[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5";
const char kExpiredCalibration[] = "calibration external 0 2024-02-28T17:45:12 0 24.5";

// "Door" was made here and is complete (as many samples as its size);
// "Fender" is open. Calibrations are quick.
const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "job-add local_0001 Door\n"
                         "job-samples 5 Door\n"
                         "job-add f1 Fender\n"
                         "set jobs.max 1000\n"
                         "set calibration.duration_ms 400\n"
                         "set calibration.calculating_ms 300\n"
                         "set refcheck.duration_ms 400\n";

// Asks the service itself rather than a screen or the program's cache, so a comparison on the
// result proves what was stored. The name is the job's identity and not its display name: "Door"
// still finds the job after it is shown as "Wing Left". On failure it warns and returns a default
// Job, which leaves the failing to the caller's comparison.
Job serviceJob(const QString& name)
{
    Job job;
    if (CmdOut_GetJobInfo(name, job) != STATUS_OK)
        qWarning("no job %s on the service", qPrintable(name));
    return job;
}

// The power command's payload for this action, as the service receives it.
QByteArray powerPayload(POWER_T action)
{
    // The word goes out as four bytes, lowest first, whatever the byte order of the host: a word
    // of 1 becomes 01 00 00 00. The cast to unsigned keeps a negative word from being shifted with
    // its sign.
    const int32_t word = powerActionWord(action);
    QByteArray payload;
    for (int i = 0; i < 4; ++i)
        payload.append(char((uint32_t(word) >> (8 * i)) & 0xFF));
    return payload;
}

// The number of jobs the simulator holds: "OK 3" gives 3. An answer without the "OK " prefix gives
// -1, so that a failed exchange cannot pass for an empty database where a test expects 0.
int simJobs(FlowFixture& flow)
{
    const QString answer = flow.sim().sendControl(QStringLiteral("jobs"));
    return answer.startsWith(QLatin1String("OK ")) ? answer.mid(3).toInt() : -1;
}

// Finds a row by the text it shows, so the English texts used by the callers need the program to
// be in English. A null page or an unknown text gives nullptr.
SettingsListSelectionSubMenuItem* subMenuRow(QWidget* page, const QString& text)
{
    if (!page)
        return nullptr;
    for (auto* row : page->findChildren<SettingsListSelectionSubMenuItem*>()) {
        if (row->getText() == text)
            return row;
    }
    return nullptr;
}

// A finger on the ring's knob, drawn once clockwise around and lifted at its start.
void dragAround(ConfirmationCircleWidget* ring)
{
    // The ring's geometry in the widget's own coordinates: centre (76, 76), radius 59. Angle 0 is
    // at the left, at (17, 76), and angle 90 at the top, at (76, 17). As y grows downwards, a
    // rising angle moves clockwise.
    const QPoint centre(76, 76);
    auto at = [&centre](int angle) {
        const double a = qDegreesToRadians(double(angle));
        return centre + QPoint(qRound(-59 * std::cos(a)), qRound(-59 * std::sin(a)));
    };
    auto send = [ring](QEvent::Type type, QPoint pos) {
        // Qt's convention for mouse events: a move has no causing button but reports the left one
        // as held, while a release names the left button and reports none as held. A widget that
        // checks buttons() during the drag would ignore moves sent without it.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, ring->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and the ring has handled each position before the next one is computed.
        QApplication::sendEvent(ring, &event);
    };
    // The centre of this rectangle is (17, 76) in integer arithmetic, the same point as angle 0,
    // so the press lands where the circle begins.
    send(QEvent::MouseButtonPress, QRect(0, 59, 36, 36).center());
    // Steps of ten degrees, about 10 pixels along the ring, make a continuous movement instead of
    // a jump. The last position, 350 degrees, is (18, 86), still inside the 36 by 36 square that
    // was pressed.
    for (int a = 10; a <= 350; a += 10)
        send(QEvent::MouseMove, at(a));
    send(QEvent::MouseButtonRelease, at(350));
}

// A missing page or label gives an empty string instead of a crash, so the result can be polled
// while pages are being built or replaced.
QString titleOf(QWidget* page)
{
    auto* title = page ? page->findChild<KLabel*>(QStringLiteral("labelSubHeader")) : nullptr;
    return title ? title->text() : QString();
}
} // namespace

// All tests share one running program and one simulator, and Qt Test runs the slots in the order
// they are declared. init() resets the fixture before each test and cleanup() puts back
// calibration and language, but jobs and settings on the service are shared state. That is why the
// factory reset has to stay the last test.
class tst_FlowsSettings : public QObject
{
    Q_OBJECT

private:
    // Holds the program and the simulator for the whole run. Its why() is passed as the message of
    // the checks, so a failed step reports the fixture's reason and not just the failed
    // expression.
    FlowFixture m_flow;

    // A tap on the details' row once it is shown: a moment's overlay (the
    // sample load's) may stand over it.
    bool tapDetailsRow(const QString& description)
    {
        // The row is looked up again on each poll, because the list may be rebuilt while the wait
        // runs and an old pointer would dangle. The wait ends with the first tap that the fixture
        // reports as made, so a covered row is retried but a tapped one is not tapped twice.
        return QTest::qWaitFor(
            [&] {
                JobSummaryEditSelectionItem* row = m_flow.detailsRow(description);
                return row && m_flow.tap(row, QPoint(150, 30));
            },
            TestSupport::bound(10000));
    }

    // The name editor and the tag editor are both driven through this type. With another screen on
    // top the cast gives nullptr, so callers wait for the editor's screen name first.
    JobKeypadScreen* keyboard() const { return qobject_cast<JobKeypadScreen*>(m_flow.top()); }

    // The keyboard's Next, then until the keyboard has left for the details.
    bool nextBackToDetails()
    {
        // Without a keyboard on top this fails at once instead of waiting for a screen change that
        // nothing has started.
        QPointer<JobKeypadScreen> screen = keyboard();
        if (!screen)
            return false;
        KeyboardFinger::click(screen, "BtnNext");
        return m_flow.waitForScreen(QStringLiteral("JobMeasureScreen"));
    }
    // From the job list to the settings' system page.
    SettingsSystemAndDiagnosticsPage* openSystemPage()
    {
        // Each step needs the screen the one before it opened, and the first that fails ends the
        // walk with nullptr. The returned pointer is not guarded: it holds only as long as the
        // page stays open, so callers use it straight away.
        if (!m_flow.tap(QStringLiteral("BtnSettings")) || !m_flow.waitForScreen(QStringLiteral("ConfigMainScreen")))
            return nullptr;
        // The settings screen can be on top before its main page and rows exist, so both are
        // polled before a row is used.
        if (!QTest::qWaitFor([this] { return m_flow.settingsMainPage() && m_flow.settingsMainPage()->row(SETTING_SYSTEM); }, TestSupport::bound(5000)))
            return nullptr;
        if (!m_flow.tapSettingsRow(m_flow.settingsMainPage()->row(SETTING_SYSTEM)))
            return nullptr;
        return m_flow.waitForSettingsPage<SettingsSystemAndDiagnosticsPage>();
    }

    // The drag on the confirmation ring once it is shown on the top screen.
    bool dragTheRing()
    {
        // The callers wait for the popup that holds the ring before they come here. A ring that is
        // not found gives false, and nothing is sent.
        auto* ring = m_flow.find<ConfirmationCircleWidget>(QStringLiteral("confirmationCircleWidget"));
        if (!ring)
            return false;
        dragAround(ring);
        return true;
    }

    // On the settings already: Power Saving Options opened, its standby
    // time dragged, and the service set to refuse that time when it is written.
    bool dragStandbyTheServiceRefuses()
    {
        if (!QTest::qWaitFor([this] { return m_flow.settingsMainPage() && m_flow.settingsMainPage()->row(SETTING_POWER); },
                             TestSupport::bound(5000)))
            return false;
        if (!m_flow.tapSettingsRow(m_flow.settingsMainPage()->row(SETTING_POWER)))
            return false;
        QPointer<SettingsPowerOptionsPage> page = m_flow.waitForSettingsPage<SettingsPowerOptionsPage>();
        if (!page)
            return false;
        // Stays null when no row matches, and the final expression then fails before it drags or
        // asks the service for anything.
        QSlider* standby = nullptr;
        for (auto* row : page->findChildren<SettingsListSelectionCompressedSliderItem*>()) {
            // The row is recognised by the beginning of its text only, so whatever follows those
            // words, such as the current value, does not matter.
            if (row->findChild<KLabel*>(QStringLiteral("labelSummaryText"))->text().startsWith(QLatin1String("Minutes until standby")))
                standby = row->findChild<QSlider*>(QStringLiteral("horizontalSlider"));
        }
        // The drag comes first and the refusal is set only if it worked. The refusal stays on the
        // service until "parameter-refuse none" is sent, which both tests that call this do in
        // their scope guards.
        return standby && SliderGestures::dragTo(standby, 115)
               && m_flow.control(QStringLiteral("parameter-refuse %1 2").arg(PARAMETER_DEFAULT_STANDBY_TIME));
    }

private slots:
    void initTestCase()
    {
        // Set before start(), so that the program already runs with synchronising disallowed when
        // it comes up.
        UserParams::instance()->setAllowSync(false);
        QVERIFY2(m_flow.start(QString::fromLatin1(kScenario)), m_flow.why());
        const QString root = qEnvironmentVariable("VELMARIN_ROOT");
        // The root is put in front of each path below. An empty one would turn them into /opt/...
        // on the machine running the test, and files there would be removed and replaced.
        QVERIFY(!root.isEmpty());
        // The demo tag tree and the demo translation as the build made them,
        // where the program looks for them.
        QVERIFY(QDir().mkpath(root + QStringLiteral("/opt/Filter")));
        for (const char* file : {"/opt/Filter/Filter.xml", "/opt/Filter/FilterTranslation.xml",
                                 "/opt/Filter/FilterSchema.xsd", "/opt/Filter/TranslationSchema.xsd"}) {
            // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
            // The result is ignored because the file may well not exist.
            QFile::remove(root + QLatin1String(file));
            QVERIFY(QFile::copy(QStringLiteral(VELMARIN_DEVICE_DIR) + QLatin1String(file), root + QLatin1String(file)));
        }
        // The program was started before these files were in place. Clearing the lists first keeps
        // tags from that time out of what loadFilters() reads now.
        DataManager::instance()->clearTagLists();
        QVERIFY(DataManager::instance()->loadFilters());
        // The test that picks a make from the details depends on the tag tree, so a program that
        // does not use it is reported here rather than there.
        QVERIFY(UserParams::instance()->getUseFilterFile());
        QVERIFY(QDir().mkpath(root + QStringLiteral("/opt/GUI/Languages")));
        // The translation is taken from the build tree, relative to the test's own binary. The
        // path is also the failure message, since a translation that was not built is found out by
        // this copy.
        const QString qm = QCoreApplication::applicationDirPath() + QStringLiteral("/../GUIApplication/VelGuiApp_de.qm");
        QVERIFY2(QFile::copy(qm, root + QStringLiteral("/opt/GUI/Languages/VelGuiApp_de.qm")), qPrintable(qm));
    }

    // A failed check here makes Qt Test skip the test body, so no test starts from a state that
    // could not be reset.
    void init() { QVERIFY2(m_flow.reset(), m_flow.why()); }

    void cleanup()
    {
        // Qt Test calls this after a failed test too, so an expired calibration does not outlive a
        // test that stopped halfway.
        m_flow.control(QString::fromLatin1(kValidCalibration));
        // Rows and titles are found by their English text, so a language test that stopped in
        // German would make later tests fail. The setter is skipped when nothing changed.
        if (UserParams::instance()->getLanguageCode() != QLatin1String("en"))
            DataManager::instance()->setLanguageCode(QStringLiteral("en"));
    }

    void cleanupTestCase() { m_flow.finish(); }

    void jobRenamedOnTheKeyboardAndItsMakePickedFromTheDetails()
    {
        QVERIFY2(m_flow.openJob(QStringLiteral("Door"), true), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobMeasureScreen")), m_flow.why());

        // The name row opens the keyboard on the name.
        QVERIFY2(tapDetailsRow(QStringLiteral("Name:")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobNameEditScreen")), m_flow.why());
        QPointer<JobKeypadScreen> screen = keyboard();
        QVERIFY(screen);
        QCOMPARE(screen->getTextEditPointer()->toPlainText(), QStringLiteral("Door"));
        // The editor opens with the old name in it, so without clearing it the typed letters would
        // be added to "Door".
        KeyboardFinger::clear(screen);
        // type() returns an empty string when it succeeded; comparing instead of testing puts
        // anything else it returns into the failure output.
        QCOMPARE(KeyboardFinger::type(screen, QStringLiteral("Wing Left")), QString());
        QVERIFY2(nextBackToDetails(), m_flow.why());
        // One edit command for the whole rename: neither opening the editor nor typing may have
        // sent one.
        QCOMPARE(m_flow.history(kEditJob).size(), 1);
        // The job is still looked up as "Door", since the rename changes the display name and
        // leaves the name the service knows it by.
        QCOMPARE(serviceJob(QStringLiteral("Door")).getDisplayName(), QStringLiteral("Wing Left"));
        // The row is refreshed some time after the editor closes. The macro evaluates the whole
        // expression again on each try, so the row is looked up afresh and may be missing for a
        // while.
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.detailsRow(QStringLiteral("Name:"))
                                     && m_flow.detailsRow(QStringLiteral("Name:"))->value() == QLatin1String("Wing Left"),
                                 10000);

        // The make row opens the tag picker; the first match completes it.
        QVERIFY2(tapDetailsRow(QStringLiteral("Make:")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobTagEditScreen")), m_flow.why());
        // Only the beginning is typed; the full value "Alba Motors" that the row shows later can
        // come only from the completion by the next click.
        QCOMPARE(KeyboardFinger::type(keyboard(), QStringLiteral("Alba")), QString());
        KeyboardFinger::click(keyboard(), "m_pBtnLeft");
        QVERIFY2(nextBackToDetails(), m_flow.why());
        // The history goes on counting within a test, so 2 means that picking the make added
        // exactly one command to the rename's.
        QCOMPARE(m_flow.history(kEditJob).size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.detailsRow(QStringLiteral("Make:"))
                                     && m_flow.detailsRow(QStringLiteral("Make:"))->value() == QLatin1String("Alba Motors"),
                                 10000);
        const Job stored = serviceJob(QStringLiteral("Door"));
        // The service must hold the tag's id and not only the text that the row shows. The display
        // name is checked again because the second edit must not undo the first.
        QCOMPARE(stored.getTagData(TAG_STATE_1).id, QStringLiteral("mk-alba"));
        QCOMPARE(stored.getDisplayName(), QStringLiteral("Wing Left"));

        // Saved and closed: the list names the job by its new name.
        QVERIFY2(m_flow.tap(QStringLiteral("BtnNext")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QVERIFY2(m_flow.waitForText(QStringLiteral("Wing Left")), m_flow.why());
    }

    void expiredCalibrationThroughTheWizardBackToTargeting()
    {
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
        QVERIFY2(m_flow.control(QString::fromLatin1(kExpiredCalibration)), m_flow.why());
        // The program learns of the expired calibration with a delay. Opening the job before it
        // has arrived could lead straight to targeting.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getCalState().nextExternalWhiteCal, 0, 5000);

        // The job asks for a calibration first.
        QVERIFY2(m_flow.openJob(QStringLiteral("Fender")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("CalibrationWizard")), m_flow.why());
        QVERIFY2(m_flow.waitForText(QStringLiteral("Calibration Required")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnConfirm")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("CalibrationWizardScreen")), m_flow.why());
        // The wizard leaves the screen at the end of the flow. The guarded pointer becomes null if
        // the step is destroyed, so the waits below test it before each use.
        QPointer<CalibrationWizardScreen> step = qobject_cast<CalibrationWizardScreen*>(m_flow.top());
        QVERIFY(step);
        QCOMPARE(step->state(), CALIBRATION_WHITE_STATE);
        // Targeting must not be switched on while the calibration is still owed, not even for a
        // moment behind the wizard.
        QCOMPARE(m_flow.received(kTargetingOn), 0);

        // The white calibration, after its countdown, leads to the reference check.
        QVERIFY2(m_flow.tap(QStringLiteral("BtnCalibrate")), m_flow.why());
        // The command goes out only after the countdown, hence the long limit. Waiting for a size
        // of 1 also shows that the tap did not calibrate at once and then again.
        QTRY_COMPARE_WITH_TIMEOUT(m_flow.history(kCalibrate).size(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(step && step->state() == CALIBRATION_REFERENCE_CHECK_STATE, 15000);
        QVERIFY2(m_flow.waitForText(QStringLiteral("Reference Tile Check")), m_flow.why());
        // The value was 0 when the wizard opened, so a positive one shows that this calibration
        // has reached the program's state.
        QVERIFY(DataManager::instance()->getCalState().nextExternalWhiteCal > 0);
        // Its result stays a moment, then the check can start.
        QTRY_VERIFY_WITH_TIMEOUT(step && !step->calibrationPopup(), 10000);
        // The reference check waits for the operator: reaching its step must not start the
        // measurement by itself.
        QCOMPARE(m_flow.received(kMeasure), 0);
        QVERIFY2(m_flow.tap(QStringLiteral("BtnCalibrate")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen"), 20000), m_flow.why());
        // Both steps are started with the same button. One measurement and still one calibration
        // show that the second tap ran the check and did not repeat the white calibration.
        QCOMPARE(m_flow.history(kMeasure).size(), 1);
        QCOMPARE(m_flow.history(kCalibrate).size(), 1);

        // Calibrated now: the job opens in targeting.
        QVERIFY2(m_flow.openJob(QStringLiteral("Fender")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreen")), m_flow.why());
        // None had gone before the wizard, so this one belongs to the second opening of the job.
        QTRY_COMPARE(m_flow.history(kTargetingOn).size(), 1);
    }

    // A job made on the instrument is renamed from its details like any
    // other: the name editor opens on the new job and the name goes to it.
    void newJobRenamedFromItsDetails()
    {
        // The service's defaults are read before they are changed, so that they can be put back at
        // the end. Both answers must begin with "OK ", or there would be no value to restore.
        const QString mode = m_flow.sim().sendControl(QStringLiteral("parameter %1").arg(PARAMETER_MEASUREMENT_MODE));
        const QString size =
            m_flow.sim().sendControl(QStringLiteral("parameter %1").arg(PARAMETER_DEFAULT_MIN_NUMBER_OF_SAMPLES));
        QVERIFY2(mode.startsWith(QLatin1String("OK ")) && size.startsWith(QLatin1String("OK ")),
                 qPrintable(mode + QLatin1Char(' ') + size));
        // Jobs of one single sample, so that one measurement ends on the details.
        QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 NONE").arg(PARAMETER_MEASUREMENT_MODE)), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 1").arg(PARAMETER_DEFAULT_MIN_NUMBER_OF_SAMPLES)),
                 m_flow.why());
        // The service's values reach the program with a delay. A job added before both have
        // arrived would be made with the old defaults and might need more than one sample.
        QTRY_COMPARE_WITH_TIMEOUT(int(UserParams::instance()->getJobDefaultAvgInfo().mode), int(JOB_AVG_MODE_NONE), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(UserParams::instance()->getJobDefaultSize(), 1u, 10000);

        QVERIFY2(m_flow.waitForWidget(QStringLiteral("BtnAddJob")) && m_flow.tap(QStringLiteral("BtnAddJob")),
                 m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreen")), m_flow.why());
        // A copy taken before the rename. It keeps the name under which the service knows the new
        // job, and the display name the editor has to open with.
        const Job created = DataManager::instance()->getActiveJobObject();
        QVERIFY(created.isJobValid());
        // With a size of one sample this single measurement completes the job, which is what leads
        // from targeting to the details without further taps.
        QVERIFY2(m_flow.measure(), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobMeasureScreen"), 20000), m_flow.why());

        QVERIFY2(tapDetailsRow(QStringLiteral("Name:")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobNameEditScreen")), m_flow.why());
        QCOMPARE(keyboard()->getTextEditPointer()->toPlainText(), created.getDisplayName());
        KeyboardFinger::clear(keyboard());
        QCOMPARE(KeyboardFinger::type(keyboard(), QStringLiteral("Fresh")), QString());
        QVERIFY2(nextBackToDetails(), m_flow.why());
        QCOMPARE(m_flow.history(kEditJob).size(), 1);
        // The lookup goes by the name the job was created with, so this proves that the edit
        // reached the new job itself.
        QCOMPARE(serviceJob(created.getName()).getDisplayName(), QStringLiteral("Fresh"));
        // A job that was there before keeps its name, so the rename did not land on the wrong one.
        QCOMPARE(serviceJob(QStringLiteral("Fender")).getDisplayName(), QStringLiteral("Fender"));
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.detailsRow(QStringLiteral("Name:"))
                                     && m_flow.detailsRow(QStringLiteral("Name:"))->value() == QLatin1String("Fresh"),
                                 10000);
        QVERIFY2(m_flow.tap(QStringLiteral("BtnNext")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());

        // mid(3) drops the "OK " from the saved answer: "OK NONE" would give back "NONE".
        QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 %2").arg(PARAMETER_MEASUREMENT_MODE).arg(mode.mid(3))),
                 m_flow.why());
        QVERIFY2(m_flow.control(
                     QStringLiteral("parameter-set %1 %2").arg(PARAMETER_DEFAULT_MIN_NUMBER_OF_SAMPLES).arg(size.mid(3))),
                 m_flow.why());
    }

    void languageSwitchedToGermanInTheSettingsAndBack()
    {
        QVERIFY2(m_flow.tap(QStringLiteral("BtnSettings")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("ConfigMainScreen")), m_flow.why());
        QTRY_VERIFY(m_flow.settingsMainPage() && m_flow.settingsMainPage()->row(SETTING_LANGUAGE));
        // The pages are held in guarded pointers because they are checked again after closing,
        // when a plain pointer could no longer be used.
        QPointer<SettingsMainPage> main = m_flow.settingsMainPage();
        QCOMPARE(titleOf(main), QStringLiteral("Settings"));
        QVERIFY2(m_flow.tapSettingsRow(main->row(SETTING_LANGUAGE)), m_flow.why());
        // The main page is hidden only when the new page has fully covered it. Waiting for that
        // keeps the next taps from falling into the slide.
        QTRY_VERIFY(qobject_cast<SettingsLanguagePage*>(m_flow.settingsNavigator()->topPage()) && !main->isVisible());
        QPointer<SettingsPage> page = m_flow.settingsNavigator()->topPage();
        // Each language is listed under its own name in both translations used here, so this
        // lookup works before and after the switch.
        auto rowOf = [&page](const QString& text) -> SettingsListSelectionCheckableItem* {
            for (auto* r : page->findChildren<SettingsListSelectionCheckableItem*>()) {
                if (r->getText() == text)
                    return r;
            }
            return nullptr;
        };
        QVERIFY(rowOf(QStringLiteral("Deutsch")) && rowOf(QStringLiteral("English")));
        QVERIFY(rowOf(QStringLiteral("English"))->getChecked());

        QVERIFY2(m_flow.tapSettingsRow(rowOf(QStringLiteral("Deutsch"))), m_flow.why());
        // The service must have stored the choice as well; a program that only translated its own
        // screens would fail here.
        QTRY_COMPARE(m_flow.sim().sendControl(QStringLiteral("parameter %1").arg(PARAMETER_CURRENT_LANGUAGE_ID)),
                     QStringLiteral("OK de"));
        // The page in front and the one hidden behind it must both be translated while they exist,
        // without being opened again.
        QTRY_COMPARE(titleOf(page), QStringLiteral("Sprache"));
        QTRY_COMPARE(titleOf(main), QStringLiteral("Einstellungen"));
        QCOMPARE(main->row(SETTING_LANGUAGE)->getBtnStatusText(), QStringLiteral("Deutsch"));
        // The two rows exclude each other: checking one has to clear the other, which is looked at
        // as well.
        QVERIFY(rowOf(QStringLiteral("Deutsch"))->getChecked());
        QVERIFY(!rowOf(QStringLiteral("English"))->getChecked());

        QVERIFY2(m_flow.tapSettingsRow(rowOf(QStringLiteral("English"))), m_flow.why());
        QTRY_COMPARE(m_flow.sim().sendControl(QStringLiteral("parameter %1").arg(PARAMETER_CURRENT_LANGUAGE_ID)),
                     QStringLiteral("OK en"));
        QTRY_COMPARE(titleOf(main), QStringLiteral("Settings"));
        QCOMPARE(UserParams::instance()->getLanguageCode(), QStringLiteral("en"));

        // Home again through the pages' back buttons, in English.
        QVERIFY2(m_flow.tap(page->findChild<QWidget*>(QStringLiteral("BtnBack"))), m_flow.why());
        // The guarded pointer becomes null when the page is deleted, so this waits both for the
        // main page to return and for the closed one to be gone.
        QTRY_VERIFY(main->isVisible() && !page);
        QVERIFY2(m_flow.tap(main->findChild<QWidget*>(QStringLiteral("BtnBack"))), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QVERIFY2(m_flow.find(QStringLiteral("BtnSettings")), m_flow.why());
    }

    // A row of the settings and Back tapped one right after the other, Back
    // the moment the page sliding away uncovers it: the settings stay usable.
    void rowAndBackTappedAtOnceLeaveTheSettingsUsable()
    {
        QVERIFY2(m_flow.tap(QStringLiteral("BtnSettings")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("ConfigMainScreen")), m_flow.why());
        QTRY_VERIFY(m_flow.settingsMainPage() && m_flow.settingsMainPage()->row(SETTING_VOLUME));
        QPointer<SettingsNavigator> navigator = m_flow.settingsNavigator();
        QPointer<SettingsMainPage> main = m_flow.settingsMainPage();
        // Positions are taken in the whole window's coordinates, so that one fixed point can be
        // followed while the pages slide beneath it.
        QWidget* window = m_flow.master();
        // Right in the back button, where the sliding page uncovers it first.
        const QPoint back = navigator->mapTo(window, QPoint(95, 33));
        // childAt() gives the innermost visible widget at the point, which may be a part of the
        // button rather than the button. A hit on the widget or on anything inside it therefore
        // counts.
        auto under = [window](QPoint at, QWidget* widget) {
            QWidget* hit = window->childAt(at);
            return hit && (hit == widget || widget->isAncestorOf(hit));
        };
        // Settled means that the top page is the only visible one, lies at the origin, has its
        // list enabled and has its Back button reachable at the tapped point. Missing any of these
        // would mean a slide that stopped halfway or a page that takes no input.
        auto settled = [&] {
            if (!navigator)
                return false;
            SettingsPage* top = navigator->topPage();
            for (SettingsPage* page : navigator->pages()) {
                if (page->isVisible() != (page == top))
                    return false;
            }
            return top->pos() == QPoint(0, 0) && top->getSettingsList()->isEnabled()
                   && under(back, top->findChild<QWidget*>(QStringLiteral("BtnBack")));
        };

        // Whether the early tap closes the page or is dropped depends on timing, and either is
        // accepted. What is checked is that the navigator ends on one usable page, and three
        // rounds give a leftover from one round the chance to disturb the next.
        for (int round = 0; round < 3; ++round) {
            QVERIFY2(m_flow.tapSettingsRow(main->row(SETTING_VOLUME)), m_flow.why());
            // The volume page is on top of the navigator as soon as the row is tapped, while it is
            // still sliding in, so it can be taken here without waiting.
            QPointer<SettingsPage> volume = navigator->topPage();
            QVERIFY(qobject_cast<SettingsVolumePage*>(volume));
            QWidget* volumeBack = volume->findChild<QWidget*>(QStringLiteral("BtnBack"));
            // Waits only until the button first lies under the point and not until the slide has
            // ended, since the tap has to come in between.
            QVERIFY(QTest::qWaitFor([&] { return under(back, volumeBack); }, TestSupport::bound(5000)));
            // The click goes to the window and not to the button, so Qt decides which widget lies
            // under it, as it does for a real touch.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, back);
            QVERIFY2(QTest::qWaitFor(settled, TestSupport::bound(5000)), "the settings did not settle on one usable page");
            // Back again, should the tap have come after the slide.
            if (volume && navigator->topPage() == volume) {
                QVERIFY2(m_flow.tap(volumeBack), m_flow.why());
                QVERIFY(QTest::qWaitFor(settled, TestSupport::bound(5000)));
            }
            // The navigator must be left with the main page alone: no volume page kept behind it,
            // and none opened twice.
            QCOMPARE(navigator->pages(), QVector<SettingsPage*>{main.data()});
            QTRY_VERIFY(!volume);
        }

        // Still usable: a page opens and closes, Back leads to the job list.
        QVERIFY2(m_flow.tapSettingsRow(main->row(SETTING_VOLUME)), m_flow.why());
        QPointer<SettingsVolumePage> volume = m_flow.waitForSettingsPage<SettingsVolumePage>();
        QVERIFY(volume);
        QVERIFY2(m_flow.tap(volume->findChild<QWidget*>(QStringLiteral("BtnBack"))), m_flow.why());
        QVERIFY(QTest::qWaitFor(settled, TestSupport::bound(5000)));
        QVERIFY2(m_flow.tap(main->findChild<QWidget*>(QStringLiteral("BtnBack"))), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
    }

    void databaseClearedByDrawingTheRingAround()
    {
        // Without any job at the start, the count of 0 at the end would prove nothing.
        QVERIFY(simJobs(m_flow) > 0);
        SettingsSystemAndDiagnosticsPage* system = openSystemPage();
        QVERIFY2(system, m_flow.why());
        QVERIFY2(m_flow.tapSettingsRow(subMenuRow(system, QStringLiteral("Database / Memory"))), m_flow.why());
        QPointer<SettingsDatabaseMemoryPage> database = m_flow.waitForSettingsPage<SettingsDatabaseMemoryPage>();
        QVERIFY(database);
        QVERIFY2(m_flow.tapSettingsRow(subMenuRow(database, QStringLiteral("Clear Database"))), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("DeleteAllSamplesPopup")), m_flow.why());
        QVERIFY2(m_flow.waitForText(QStringLiteral("Confirm by moving the dot around the circle")), m_flow.why());
        // The spy is connected before the drag, so that a wipe which ends very quickly is still
        // recorded.
        QueuedSpy wiped(DataManager::instance(), &DataManager::DataBaseWiped);
        QVERIFY2(dragTheRing(), m_flow.why());
        // The wipe may have ended before a wait could begin.
        QTRY_VERIFY_WITH_TIMEOUT(!wiped.isEmpty(), 10000);
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("ConfigMainScreen")), m_flow.why());
        // The whole database goes with a single delete command, however many jobs it held.
        QCOMPARE(m_flow.history(kDeleteJob).size(), 1);
        QCOMPARE(simJobs(m_flow), 0);
        // The popup must return to the same page object it was opened from; a page destroyed
        // meanwhile would leave this pointer null.
        QVERIFY(database);
        QTRY_VERIFY(database->isVisible());
    }

    // Said on the settings about a power command the operator chose there,
    // and still shown after the service locks and unlocks the instrument
    // (which goes home, taking the settings and the question): the service's
    // no to a reboot; a standby time it refused before Power Off, after whose
    // OK the Shut Down goes all the same (refused too here, and said so).
    void powerNoticeOnTheSettingsOutlivesALock_data()
    {
        // A name that starts with "Btn" is a button in the power key's popup; any other value is
        // the text of a row on the settings' Power page. The test picks its way in by that prefix.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("editRefused");
        QTest::addColumn<QString>("header");
        // Both lists are the full record since the test began, not what was added in between.
        // Equal lists mean that OK sent nothing more; an empty one followed by the shutdown means
        // that the command was held until OK.
        QTest::addColumn<QList<QByteArray>>("sentBeforeOk");
        QTest::addColumn<QList<QByteArray>>("sentAfterOk");
        // A second notice that follows the first one's OK, or empty when none may follow.
        QTest::addColumn<QString>("thenSaid");
        QTest::newRow("reboot refused") << QStringLiteral("BtnReboot") << false << QStringLiteral("Reboot Failed")
                                        << QList<QByteArray>{powerPayload(POWER_REBOOT)}
                                        << QList<QByteArray>{powerPayload(POWER_REBOOT)} << QString();
        QTest::newRow("a standby time refused before Power Off")
            << QStringLiteral("BtnPowerOff") << true << QStringLiteral("Power Saving Not Changed") << QList<QByteArray>{}
            << QList<QByteArray>{powerPayload(POWER_SHUTDOWN)} << QStringLiteral("Shutdown Failed");
        // The settings' own Power page, not the power key's question.
        QTest::newRow("reboot refused, asked on the Power page")
            << QStringLiteral("Reboot") << false << QStringLiteral("Reboot Failed")
            << QList<QByteArray>{powerPayload(POWER_REBOOT)} << QList<QByteArray>{powerPayload(POWER_REBOOT)} << QString();
        QTest::newRow("shutdown refused, asked on the Power page")
            << QStringLiteral("Power Off") << false << QStringLiteral("Shutdown Failed")
            << QList<QByteArray>{powerPayload(POWER_SHUTDOWN)} << QList<QByteArray>{powerPayload(POWER_SHUTDOWN)}
            << QString();
    }
    void powerNoticeOnTheSettingsOutlivesALock()
    {
        QFETCH(QString, button);
        QFETCH(bool, editRefused);
        QFETCH(QString, header);
        QFETCH(QList<QByteArray>, sentBeforeOk);
        QFETCH(QList<QByteArray>, sentAfterOk);
        QFETCH(QString, thenSaid);
        // Records the power actions the program would carry out on the instrument itself. It must
        // stay empty to the end, since a refusal by the service is no reason to do the action
        // locally.
        PowerRecorder power;
        // A failed check returns from the function at once, so the refusals are lifted in a guard
        // that runs on each way out. Left in place they would change the tests that follow.
        auto restore = qScopeGuard([this] {
            m_flow.control(QStringLiteral("set power.refuse 0"));
            m_flow.control(QStringLiteral("parameter-refuse none"));
            // Unlocked, and the way home that follows done, before the next test.
            if (m_flow.stackNames().contains(QStringLiteral("LockScreen"))) {
                m_flow.control(QStringLiteral("state state INIT"));
                (void)QTest::qWaitFor([this] { return !m_flow.stackNames().contains(QStringLiteral("LockScreen")); },
                                      TestSupport::bound(10000));
            }
        });
        // The refusals provoked below are logged as warnings. They are announced beforehand so
        // that they do not count against the test.
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("Power command [01] refused")));
        QVERIFY2(m_flow.control(QStringLiteral("set power.refuse 2")), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnSettings")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("ConfigMainScreen")), m_flow.why());
        // The changed standby time has to be waiting before power off is chosen, because the
        // notice under test comes from writing it at that moment.
        if (editRefused)
            QVERIFY2(dragStandbyTheServiceRefuses(), m_flow.why());
        if (button.startsWith(QLatin1String("Btn"))) {
            // The key is held until the question appears and is released before the answer is
            // tapped.
            QVERIFY2(m_flow.keyDown(Qt::Key_Return), m_flow.why());
            QVERIFY2(m_flow.waitForWidget(QStringLiteral("PowerDownPopup")), m_flow.why());
            QVERIFY2(m_flow.keyUp(Qt::Key_Return), m_flow.why());
            QVERIFY2(m_flow.tap(button), m_flow.why());
        } else {
            QTRY_VERIFY(m_flow.settingsMainPage() && m_flow.settingsMainPage()->row(SETTING_POWERDOWN));
            QVERIFY2(m_flow.tapSettingsRow(m_flow.settingsMainPage()->row(SETTING_POWERDOWN)), m_flow.why());
            QPointer<SettingsPowerPage> page = m_flow.waitForSettingsPage<SettingsPowerPage>();
            QVERIFY(page);
            QVERIFY2(m_flow.tapSettingsRow(subMenuRow(page, button)), m_flow.why());
            QVERIFY2(m_flow.waitForWidget(QStringLiteral("BtnConfirm")) && m_flow.tap(QStringLiteral("BtnConfirm")),
                     m_flow.why());
        }
        QVERIFY2(m_flow.waitForText(header), m_flow.why());
        QCOMPARE(m_flow.history(kPower), sentBeforeOk);

        QVERIFY2(m_flow.control(QStringLiteral("state state LOCK")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("LockScreen")), m_flow.why());
        // The notice has to show over the lock screen as well, not merely return after it.
        QVERIFY2(m_flow.waitForText(header), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("state state INIT")), m_flow.why());
        // The list must hold the job list alone, which proves that the settings and the question
        // are really gone and that the notice does not depend on them.
        QTRY_COMPARE_WITH_TIMEOUT(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")}, TestSupport::bound(10000));
        QVERIFY2(m_flow.waitForText(header), m_flow.why());
        // Neither locking nor unlocking may send the command again or release one that is being
        // held.
        QCOMPARE(m_flow.history(kPower), sentBeforeOk);

        QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
        QTRY_VERIFY(!m_flow.findText(header));
        // Only now may a held shutdown have gone. A refused command must not be tried again
        // because its notice was read.
        QCOMPARE(m_flow.history(kPower), sentAfterOk);
        if (!thenSaid.isEmpty()) {
            QVERIFY2(m_flow.waitForText(thenSaid), m_flow.why());
            QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
        }
        QTRY_VERIFY(m_flow.popups().isEmpty());
        QCOMPARE(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")});
        QVERIFY(power.calls().isEmpty());
    }

    // Power Off held behind a standby time the service refused; the notice
    // covers the window, so the power key held again is the operator's way
    // to change their mind, also after a lock took the settings and the
    // first question away. Their latest word counts: Cancel calls the held
    // shutdown off, Reboot replaces it; never two commands, never the
    // instrument's own fallback.
    void powerKeyHeldAgainUnderTheRefusal_data()
    {
        // The columns are the button that answers the second question, whether a lock comes
        // between the two, and all the power commands the service may have received by the end.
        // The shutdown is in none of the lists.
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QList<QByteArray>>("sent");
        QTest::newRow("Cancel") << QStringLiteral("BtnCancel") << false << QList<QByteArray>{};
        QTest::newRow("Reboot") << QStringLiteral("BtnReboot") << false << QList<QByteArray>{powerPayload(POWER_REBOOT)};
        QTest::newRow("after a lock, Cancel") << QStringLiteral("BtnCancel") << true << QList<QByteArray>{};
        QTest::newRow("after a lock, Reboot")
            << QStringLiteral("BtnReboot") << true << QList<QByteArray>{powerPayload(POWER_REBOOT)};
    }
    void powerKeyHeldAgainUnderTheRefusal()
    {
        QFETCH(QString, second);
        QFETCH(bool, locked);
        QFETCH(QList<QByteArray>, sent);
        PowerRecorder power;
        // Puts the shared service back on each way out, including a failed check. Its steps are in
        // order: settings first, then a service that may be away, then the lock.
        auto restore = qScopeGuard([this] {
            m_flow.control(QStringLiteral("parameter-refuse none"));
            m_flow.control(QStringLiteral("set power.reboot_offline_ms 20000"));
            // A command that should not have gone took the service away.
            if (QTest::currentTestFailed() && !m_flow.history(kPower).isEmpty())
                (void)m_flow.restartService();
            if (m_flow.stackNames().contains(QStringLiteral("LockScreen"))) {
                m_flow.control(QStringLiteral("state state INIT"));
                (void)QTest::qWaitFor([this] { return !m_flow.stackNames().contains(QStringLiteral("LockScreen")); },
                                      TestSupport::bound(10000));
            }
        });
        // Long enough that a second command within the test would find the
        // service away and run the instrument's own fallback.
        QVERIFY2(m_flow.control(QStringLiteral("set power.reboot_offline_ms 3000")), m_flow.why());
        const QString header = QStringLiteral("Power Saving Not Changed");
        QVERIFY2(m_flow.tap(QStringLiteral("BtnSettings")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("ConfigMainScreen")), m_flow.why());
        QVERIFY2(dragStandbyTheServiceRefuses(), m_flow.why());

        QVERIFY2(m_flow.keyDown(Qt::Key_Return), m_flow.why());
        QVERIFY2(m_flow.waitForWidget(QStringLiteral("PowerDownPopup")), m_flow.why());
        QVERIFY2(m_flow.keyUp(Qt::Key_Return), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("BtnPowerOff")), m_flow.why());
        QVERIFY2(m_flow.waitForText(header), m_flow.why());
        // The notice is up and nothing has been sent, so the shutdown is being held. The rest of
        // the test depends on this.
        QCOMPARE(m_flow.history(kPower), QList<QByteArray>{});

        if (locked) {
            QVERIFY2(m_flow.control(QStringLiteral("state state LOCK")), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("LockScreen")), m_flow.why());
            QVERIFY2(m_flow.control(QStringLiteral("state state INIT")), m_flow.why());
            QTRY_COMPARE_WITH_TIMEOUT(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")},
                                      TestSupport::bound(10000));
            QVERIFY2(m_flow.waitForText(header), m_flow.why());
        }

        // Asked again over the notice, and answered.
        QVERIFY2(m_flow.keyDown(Qt::Key_Return), m_flow.why());
        QVERIFY2(m_flow.waitForWidget(QStringLiteral("PowerDownPopup")), m_flow.why());
        QVERIFY2(m_flow.keyUp(Qt::Key_Return), m_flow.why());
        // Made before the answer is tapped, because Reboot takes the service away and the
        // synchronising that follows must not be missed.
        QueuedSpy synchronised(DataManager::instance(), &DataManager::DataManagerInitComplete);
        QVERIFY2(m_flow.tap(second), m_flow.why());
        QTRY_VERIFY(!m_flow.find(QStringLiteral("PowerDownPopup")));
        // The answer takes effect as soon as it is given, while the notice is still unread. For
        // Cancel the list stays empty; for Reboot it holds that one command.
        QCOMPARE(m_flow.history(kPower), sent);

        // The notice read: nothing more goes.
        QVERIFY2(m_flow.waitForText(header), m_flow.why());
        QVERIFY2(m_flow.tap(QStringLiteral("Btn")), m_flow.why());
        QTRY_VERIFY(!m_flow.findText(header));
        // Reading the notice is what would have released the held shutdown. An unchanged list
        // shows that the second answer really replaced it.
        QCOMPARE(m_flow.history(kPower), sent);
        QVERIFY(power.calls().isEmpty());
        // Only the Reboot rows come here; after Cancel the service has not gone away, and a wait
        // for a new synchronising would run out.
        if (!sent.isEmpty()) {
            // Rebooted: back, synchronised and home before the next test.
            QVERIFY(synchronised.wait(TestSupport::bound(20000)));
            QTRY_COMPARE_WITH_TIMEOUT(m_flow.stackNames(), QStringList{QStringLiteral("JobListScreen")},
                                      TestSupport::bound(10000));
        }
        // Checked once more after the service is back, so that a command sent late, during or
        // after the reconnection, is caught too.
        QCOMPARE(m_flow.history(kPower), sent);
        QVERIFY(power.calls().isEmpty());
    }

    // Last: the service is back at its defaults afterwards.
    void factoryResetByDrawingTheRingAround()
    {
        // Created before anything is tapped, so that a restart the program did on its own during
        // the reset would be recorded.
        PowerRecorder power;
        SettingsSystemAndDiagnosticsPage* system = openSystemPage();
        QVERIFY2(system, m_flow.why());
        QVERIFY2(m_flow.tapSettingsRow(subMenuRow(system, QStringLiteral("System Information"))), m_flow.why());
        QPointer<SettingsSystemInformationPage> info = m_flow.waitForSettingsPage<SettingsSystemInformationPage>();
        QVERIFY(info);
        QVERIFY2(m_flow.tapSettingsRow(subMenuRow(info, QStringLiteral("Restore Factory Settings"))), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("RestoreFactorySettingsPopup")), m_flow.why());
        // Since this test began (a test before may have sent power commands).
        QCOMPARE(m_flow.history(kPower), QList<QByteArray>{});
        QVERIFY2(dragTheRing(), m_flow.why());
        // The popup has to close by itself once the ring is drawn; no further button confirms the
        // reset.
        QTRY_VERIFY(m_flow.topName() != QLatin1String("RestoreFactorySettingsPopup"));
        // Exactly one power command with the factory action. It is polled, because the popup may
        // be gone before the service has recorded it.
        QTRY_COMPARE(m_flow.history(kPower), QList<QByteArray>{powerPayload(POWER_FACTORY)});
        // The service does the reset; the program reboots nothing itself.
        QVERIFY(power.calls().isEmpty());
    }
};

// Supplies the program's main function for this test class. The moc output is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
VELMARIN_TEST_MAIN(tst_FlowsSettings)
#include "tst_flows_settings.moc"

// The targeting screen stays live, end to end: the program's screen manager
// over the real back end and a real service-sim, driven by taps and keys on
// what the screens show. Whatever covers the screen mid-job and goes (the
// calibration question after error 2044 by Ignore and by Calibrate through
// the wizard, the calibration screen of issue 15, the sync
// overlay, an issue's error and notification popups, the upload-failed
// popup, "Stop Measuring?" answered No, Terminate's Store Average for a
// series the service has not ended), whatever happened while it covered the
// screen (a measurement ended, the service left targeting mode, the
// measurement's error came while its measuring popup was still up), leaves
// a screen whose loop asks the service again and whose next press measures.
// A measurement that fails with an error the program has no text for says
// so, and the operator reads it wherever they are taken before its OK (the
// lock, the lock's end, the end of online mode). An online-mode job measures on past its size, and a refusal says why
// and how to leave; a service that never lets it target says so and the
// screen stays. Time runs for real here; every wait is bounded.

#include "DataManager.h"
#include "FlowFixture.h"
#include "GUIAPI.h"
#include "NotificationPopup.h"
#include "ScreenMaster.h"
#include "SoundRecorder.h"
#include "TargetingScreen.h"
#include "TestSupport.h"
#include "UserParams.h"

#include "DeletePopup.h"
#include "SyncObject.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {
constexpr long kMeasure = 0x41000000;
constexpr long kTargetingInfo = 0x41000220;
constexpr long kTargetingOn = 0x41000200;
constexpr long kJobList = 0x40010000;
// The external white calibration's validity every flow starts with, in
// seconds: "within 2 days".
constexpr int kValidity = 100000;

// "Hood" takes many single samples; calibrations and measurements are quick.
const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "set measurement.measuring_ms 200\n"
                         "set measurement.calculating_ms 100\n"
                         "set calibration.duration_ms 400\n"
                         "set calibration.calculating_ms 300\n"
                         "set refcheck.duration_ms 400\n"
                         "set jobs.max 1000\n"
                         "job-add f1 Hood size=200 samples=1\n"
                         "job-add f2 Series size=50 mode=SMC samples=3\n";

// The phases every flow starts with (a row may lengthen them).
const char* const kPhases[] = {"calibration external 100000 2024-02-28T17:45:12 0 24.5",
                               "set measurement.measuring_ms 200", "set measurement.calculating_ms 100",
                               "set measurement.smc_good 40", "set measurement.smc_max 45",
                               "set measurement.smc_force_finish_late 0"};
} // namespace

class tst_FlowsTargetingLive : public QObject
{
    Q_OBJECT

private:
    FlowFixture m_flow;

    QString jobState(const QString& name) { return m_flow.sim().sendControl(QStringLiteral("job-state ") + name); }

    int samplesOf(const QString& name)
    {
        const QStringList words = jobState(name).split(QLatin1Char(' '));
        return words.size() >= 3 ? words.at(2).toInt() : -1;
    }

    // The targeting screen on top with its live loop asking the service.
    bool targetingRuns(const QString& screenName = QStringLiteral("TargetingScreen"))
    {
        if (!m_flow.waitForScreen(screenName))
            return false;
        const int before = m_flow.received(kTargetingInfo);
        if (QTest::qWaitFor([&] { return m_flow.received(kTargetingInfo) > before + 2; }, TestSupport::bound(10000)))
            return true;
        m_flow.control(QStringLiteral("ping"));
        return false;
    }

    // Live again: the loop asks for the picture, and the next press is a
    // measurement the service receives and stores.
    void liveAgain(const QString& job)
    {
        QVERIFY2(targetingRuns(), "the targeting screen asks the service for nothing");
        const int samples = samplesOf(job);
        QVERIFY2(m_flow.measure(), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(samplesOf(job), samples + 1, 10000);
        QCOMPARE(m_flow.topName(), QStringLiteral("TargetingScreen"));
    }

    // The press given, this thread (the screens' own) does nothing until the
    // data manager has ended the measurement: what it sends the screens
    // meanwhile (the service's states, an error's calibration question or
    // popup, the end) waits in the queue, and comes after the measuring
    // popup has opened on the first of those states, as on an instrument
    // whose screen thread is behind. The order no longer depends on the
    // build's speed.
    bool measureWithTheScreensBehind()
    {
        QPointer<TargetingScreen> screen(m_flow.targeting());
        if (!screen)
            return false;
        if (!QTest::qWaitFor(
                [&] {
                    return !screen
                           || (screen->isLoopRunning() && screen->isDebounced() && screen->popups().isEmpty());
                },
                TestSupport::bound(10000))
            || !screen)
            return false;
        auto ended = std::make_shared<std::atomic<bool>>(false);
        QObject context;
        // Run in the data manager's thread, where the end is raised.
        QObject::connect(
            API_SignalMaster::instance(), &API_SignalMaster::MeasurementComplete, &context,
            [ended] { ended->store(true); }, Qt::DirectConnection);
        const int before = m_flow.received(kMeasure);
        if (!m_flow.press(Qt::Key_Return))
            return false;
        const QDeadlineTimer deadline(TestSupport::bound(10000));
        while (!ended->load() && !deadline.hasExpired())
            QThread::msleep(2);
        QObject::disconnect(API_SignalMaster::instance(), nullptr, &context, nullptr);
        return ended->load() && m_flow.received(kMeasure) == before + 1;
    }

    // A measurement asked for and under way: its measuring popup is up.
    bool measuringPopupUp()
    {
        if (!m_flow.measure())
            return false;
        return m_flow.waitForPopup(QStringLiteral("MeasuringPopup"));
    }

private slots:
    void initTestCase()
    {
        UserParams* params = UserParams::instance();
        params->setEnableViewMeasurements(true);
        params->setAllowSync(false);
        params->setSampleTempCheckEnabled(false);
        QVERIFY2(m_flow.start(QString::fromLatin1(kScenario)), m_flow.why());
    }

    void init()
    {
        UserParams::instance()->setAutoMeasure(false);
        QVERIFY2(m_flow.reset(), m_flow.why());
        for (const char* line : kPhases)
            QVERIFY2(m_flow.control(QString::fromLatin1(line)), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("sensors-clear")), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
        // A calibration through the wizard in the flow before left the
        // service's shorter validity in the program: the targeting loop reads
        // the calibration state only now and then, so the flow starts once
        // the program holds the one just set, or its calibration question
        // tells the old one.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getCalState().nextExternalWhiteCal, kValidity, 10000);
    }

    void cleanup()
    {
        // Whatever the row left: what covers a screen is what the operator
        // sees, and a free targeting screen reads its picture.
        QVERIFY2(m_flow.operatorSeesTheTruth(), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(!DataManager::instance()->isMeasurementInProgress(), 10000);
        // No online-mode job is left imposed on the next flow.
        if (!UserParams::instance()->getLabModeJob().isEmpty()) {
            m_flow.control(QStringLiteral("parameter-set %1").arg(PARAMETER_ONLINE_MODE_JOB));
            QTRY_VERIFY_WITH_TIMEOUT(UserParams::instance()->getLabModeJob().isEmpty(), 10000);
        }
    }

    void cleanupTestCase() { m_flow.finish(); }

    void liveAgainAfterWhatCoveredIt_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("meanwhile");
        // Popups and overlays over the screen, whoever adds them, and what
        // may happen while they cover it.
        const QStringList popups = {QStringLiteral("issue popup"), QStringLiteral("notice"),
                                    QStringLiteral("upload-failed popup"), QStringLiteral("Stop Measuring? No"),
                                    QStringLiteral("sync overlay")};
        const QStringList meanwhile = {QStringLiteral("nothing"), QStringLiteral("the service leaves targeting mode"),
                                       QStringLiteral("a measurement ends")};
        for (const QString& cover : popups) {
            for (const QString& what : meanwhile) {
                // The back button lies under the measuring popup; the sync
                // overlay stops targeting itself.
                if (what == meanwhile.at(2) && cover == popups.at(3))
                    continue;
                if (what == meanwhile.at(1) && cover == popups.at(4))
                    continue;
                QTest::newRow(qPrintable(cover + QStringLiteral(", ") + what)) << cover << what;
            }
        }
        // What a measurement's error shows, coming after the measuring popup
        // has gone, or while it is still up.
        const QStringList errors = {
            QStringLiteral("calibration question after error 2044, Ignore"),
            QStringLiteral("calibration question after error 2044, Calibrate through the wizard"),
            QStringLiteral("error popup of a failed measurement (2032, moved)"),
            QStringLiteral("notification popup of a failed measurement (2047, low storage)")};
        for (const QString& cover : errors) {
            QTest::newRow(qPrintable(cover + QStringLiteral(", the error after the measuring popup")))
                << cover << "error after";
            QTest::newRow(qPrintable(cover + QStringLiteral(", the error while the measuring popup is still up")))
                << cover << "error while measuring";
        }
        QTest::newRow("calibration screen of issue 15, Ignore") << "15 ignore" << "nothing";
        QTest::newRow("Terminate, Store Average, the series not yet ended") << "terminate" << "nothing";
    }

    void liveAgainAfterWhatCoveredIt()
    {
        QFETCH(QString, cover);
        QFETCH(QString, meanwhile);
        const QString job = cover == QLatin1String("terminate") ? QStringLiteral("Series") : QStringLiteral("Hood");
        QVERIFY2(m_flow.openJob(job), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QPointer<TargetingScreen> screen(m_flow.targeting());
        QVERIFY(screen);

        if (cover.startsWith(QLatin1String("calibration question"))
            || cover.contains(QLatin1String("failed measurement"))) {
            const QString error = cover.contains(QLatin1String("2044")) ? QStringLiteral("2044 1 1 due")
                                  : cover.contains(QLatin1String("2032")) ? QStringLiteral("2032 1 1 moved")
                                                                         : QStringLiteral("2047 1 1 storage");
            QVERIFY2(m_flow.control(QStringLiteral("measure-error ") + error), m_flow.why());
            if (meanwhile == QLatin1String("error while measuring")) {
                // Long enough a measuring phase for the polling to see it.
                QVERIFY2(m_flow.control(QStringLiteral("set measurement.measuring_ms 600")), m_flow.why());
                QVERIFY2(measureWithTheScreensBehind(), "the measurement did not end while the screens waited");
            } else {
                QVERIFY2(m_flow.measure(), m_flow.why());
            }
            if (cover.contains(QLatin1String("2044"))) {
                QVERIFY2(m_flow.waitForScreen(QStringLiteral("CalibrationWizard")), m_flow.why());
                QVERIFY2(m_flow.waitForPopup(QStringLiteral("CalibrationNeededPopup")), m_flow.why());
                QVERIFY2(m_flow.waitForText(QStringLiteral("Calibration needed within 2 days")), m_flow.why());
                if (cover.endsWith(QLatin1String("Ignore"))) {
                    QVERIFY2(m_flow.tapText(QStringLiteral("Ignore")), m_flow.why());
                } else {
                    QVERIFY2(m_flow.tapText(QStringLiteral("Calibrate")), m_flow.why());
                    QVERIFY2(m_flow.calibrateThroughTheWizard(), m_flow.why());
                }
            } else {
                const QString header = cover.contains(QLatin1String("2032")) ? QStringLiteral("Measurement Cancelled")
                                                                             : QStringLiteral("Warning");
                QVERIFY2(m_flow.waitForText(header), m_flow.why());
                QVERIFY2(m_flow.tapText(QStringLiteral("OK")), m_flow.why());
            }
        } else if (cover == QLatin1String("15 ignore")) {
            // The issue that asks for a calibration, raised as the link
            // raises it.
            API_SignalMaster::instance()->emitMeasurementIssue(15);
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("CalibrationWizard")), m_flow.why());
            QVERIFY2(m_flow.waitForPopup(QStringLiteral("CalibrationNeededPopup")), m_flow.why());
            QVERIFY2(m_flow.tapText(QStringLiteral("Ignore")), m_flow.why());
        } else if (cover == QLatin1String("terminate")) {
            // The service takes the force-finish and its next read still
            // shows the series running.
            QVERIFY2(m_flow.control(QStringLiteral("set measurement.smc_force_finish_late 1")), m_flow.why());
            QVERIFY2(m_flow.tap(QStringLiteral("BtnSMCDone")), m_flow.why());
            QVERIFY2(m_flow.waitForPopup(QStringLiteral("TerminateJobPopup")), m_flow.why());
            QVERIFY2(m_flow.tap(QStringLiteral("BtnStoreAverage")), m_flow.why());
            QTRY_VERIFY_WITH_TIMEOUT(!screen || screen->popups().isEmpty(), 10000);
            QVERIFY(screen);
        } else {
            const bool measuring = meanwhile == QLatin1String("a measurement ends");
            if (measuring) {
                // A measurement long enough for the cover to come over it.
                QVERIFY2(m_flow.control(QStringLiteral("set measurement.measuring_ms 1500")), m_flow.why());
                QVERIFY2(measuringPopupUp(), m_flow.why());
            }
            const int samples = samplesOf(job);
            if (cover == QLatin1String("issue popup")) {
                // Raised as the link raises an issue.
                API_SignalMaster::instance()->emitMeasurementIssue(2032);
                QVERIFY2(m_flow.waitForText(QStringLiteral("Measurement Cancelled")), m_flow.why());
            } else if (cover == QLatin1String("notice")) {
                API_SignalMaster::instance()->emitMeasurementIssue(2047);
                QVERIFY2(m_flow.waitForText(QStringLiteral("Warning")), m_flow.why());
            } else if (cover == QLatin1String("upload-failed popup")) {
                // As a failed upload of another job raises it.
                emit SyncObject::instance()->syncJobFailed(QStringLiteral("local_0001"), true);
                QVERIFY2(m_flow.waitForPopup(QStringLiteral("UploadFailedPopup")), m_flow.why());
            } else if (cover == QLatin1String("Stop Measuring? No")) {
                QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
                QVERIFY2(m_flow.waitForText(QStringLiteral("Stop Measuring?")), m_flow.why());
            } else {
                API_SignalMaster::instance()->emitSyncScreen();
                QTRY_VERIFY(m_flow.top() && m_flow.top()->inherits("SyncScreen"));
            }
            if (meanwhile == QLatin1String("the service leaves targeting mode")) {
                QVERIFY2(m_flow.control(QStringLiteral("state state INIT")), m_flow.why());
                QTRY_VERIFY_WITH_TIMEOUT(!screen || !screen->isLoopRunning(), 10000);
            } else if (measuring) {
                QTRY_COMPARE_WITH_TIMEOUT(samplesOf(job), samples + 1, 10000);
                QTRY_VERIFY_WITH_TIMEOUT(!DataManager::instance()->isMeasurementInProgress(), 10000);
            }
            if (cover == QLatin1String("Stop Measuring? No")) {
                QVERIFY2(m_flow.tap(QStringLiteral("BtnCancel")), m_flow.why());
            } else if (cover != QLatin1String("sync overlay")) {
                QVERIFY2(m_flow.tapText(QStringLiteral("OK")), m_flow.why());
            }
            // The sync overlay closes itself.
        }
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreen"), 20000), m_flow.why());
        QCOMPARE(m_flow.targeting(), screen.data());
        QTRY_VERIFY_WITH_TIMEOUT(!screen || screen->popups().isEmpty(), 5000);
        liveAgain(job);
    }

    // Something over the screen when another screen (the calibration
    // question) comes over it and goes again: on top again, it lies over the
    // screen where the operator sees and reaches it, and its answer leaves
    // the screen live. What the operator must answer (the service's text
    // message, the upload notice) goes on with the operator meanwhile, under
    // the question that came after it, and back with the operator again.
    void whatCoveredItComesBackAboveIt_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::newRow("a text message during the measurement, then the calibration question after error 2044")
            << "text message";
        QTest::newRow("the upload-failed notice, then the calibration question of issue 15") << "upload notice";
        QTest::newRow("the temperature warning, then the calibration question of issue 15") << "temperature warning";
    }

    void whatCoveredItComesBackAboveIt()
    {
        QFETCH(QString, cover);
        const QString job = QStringLiteral("Hood");
        QVERIFY2(m_flow.openJob(job), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QPointer<TargetingScreen> screen(m_flow.targeting());
        QVERIFY(screen);
        QString answer = QStringLiteral("OK");
        if (cover == QLatin1String("text message")) {
            QVERIFY2(m_flow.control(QStringLiteral("measure-error 2044 1 1 due")), m_flow.why());
            QVERIFY2(m_flow.control(QStringLiteral("set measurement.measuring_ms 1500")), m_flow.why());
            QVERIFY2(measuringPopupUp(), m_flow.why());
            QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 Service note").arg(PARAMETER_TEXT_MESSAGE)),
                     m_flow.why());
            QTRY_VERIFY_WITH_TIMEOUT(screen && screen->messageBox(), 10000);
        } else if (cover == QLatin1String("upload notice")) {
            emit SyncObject::instance()->syncJobFailed(QStringLiteral("local_0001"), true);
            QVERIFY2(m_flow.waitForPopup(QStringLiteral("UploadFailedPopup")), m_flow.why());
            API_SignalMaster::instance()->emitMeasurementIssue(15);
        } else {
            // Raised as the screen raises it for a sample out of range.
            API_SignalMaster::instance()->emitTemperatureWarning();
            QVERIFY2(m_flow.waitForPopup(QStringLiteral("TempWarning")), m_flow.why());
            answer = QStringLiteral("Continue");
            API_SignalMaster::instance()->emitMeasurementIssue(15);
        }
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("CalibrationWizard")), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("CalibrationNeededPopup")), m_flow.why());
        // Nothing of the screen below shows over the question.
        QVERIFY2(m_flow.coversAgree(), m_flow.why());
        const bool message = cover == QLatin1String("text message");
        if (cover != QLatin1String("temperature warning")) {
            QVERIFY2(m_flow.textMessageKept(), m_flow.why());
            QVERIFY(screen && screen->covers().isEmpty());
            auto* wizard = qobject_cast<DaddyPanel*>(m_flow.top());
            QVERIFY(wizard);
            QCOMPARE(wizard->covers().last()->objectName(), QStringLiteral("CalibrationNeededPopup"));
        }
        QVERIFY2(m_flow.tapText(QStringLiteral("Ignore")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreen")), m_flow.why());
        QCOMPARE(m_flow.targeting(), screen.data());
        QVERIFY2(m_flow.coversAgree(), m_flow.why());
        QVERIFY2(m_flow.textMessageKept(), m_flow.why());
        QVERIFY2(m_flow.tapText(answer), m_flow.why());
        if (message)
            QVERIFY(m_flow.unansweredMessage().isNull());
        QTRY_VERIFY_WITH_TIMEOUT(!screen || screen->covers().isEmpty(), 5000);
        liveAgain(job);
    }

    // The override question, or the word that the sensors cannot be
    // overridden, deleted by its parent, not closed by the screen: the press
    // after it measures.
    void overrideQuestionDeletedByItsParent_data()
    {
        QTest::addColumn<int>("override");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the override question") << 1 << "OverridePopup";
        QTest::newRow("the word that the sensors cannot be overridden") << 0 << "NotificationPopup";
    }

    void overrideQuestionDeletedByItsParent()
    {
        QFETCH(int, override);
        QFETCH(QString, shown);
        const QString job = QStringLiteral("Hood");
        QVERIFY2(m_flow.openJob(job), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        // As the measurement options left it; the screen ends the override
        // when it goes.
        UserParams* params = UserParams::instance();
        auto restore = qScopeGuard([params] { params->setOverridePressureSensors(false); });
        params->setOverridePressureSensors(override == 1);
        QPointer<TargetingScreen> screen(m_flow.targeting());
        QVERIFY(screen);
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 0 1")), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(screen && screen->lastPressureSwitch().Switch2 == 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(screen && screen->isDebounced(), 10000);
        QVERIFY2(m_flow.press(Qt::Key_Return), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(shown), m_flow.why());
        delete m_flow.topPopup();
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(!screen || screen->covers().isEmpty(), 5000);
        liveAgain(job);
    }

    // The automatic measurement's countdown runs out while another screen
    // covers the targeting screen: nothing is measured then, and on top
    // again the next lift and contact measure by themselves.
    void countdownRunOutBehindAnotherScreen()
    {
        UserParams* params = UserParams::instance();
        const float timeout = params->getAutoMeasureTimeout();
        auto restore = qScopeGuard([params, timeout] { params->setAutoMeasureTimeout(timeout); });
        params->setAutoMeasure(true);
        params->setAutoMeasureTimeout(0.3f);
        const QString job = QStringLiteral("Hood");
        QVERIFY2(m_flow.openJob(job), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QPointer<TargetingScreen> screen(m_flow.targeting());
        QVERIFY(screen);
        auto liftAndPlace = [&] {
            QVERIFY2(m_flow.control(QStringLiteral("switches 0 0 0")), m_flow.why());
            QTRY_VERIFY_WITH_TIMEOUT(
                !screen || screen->autoMeasureState() == TARGETING_AUTO_MEASURE_PRESSED_AND_WAITING, 10000);
            QVERIFY(screen);
            QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
        };
        liftAndPlace();
        QTRY_VERIFY_WITH_TIMEOUT(!screen || screen->isAutoMeasureDelayArmed(), 10000);
        QVERIFY(screen);
        const int samples = samplesOf(job);
        // The sync screen, which closes itself after 1500 ms.
        API_SignalMaster::instance()->emitSyncScreen();
        QVERIFY2(m_flow.top() && m_flow.top()->inherits("SyncScreen"), qPrintable(m_flow.topName()));
        QTRY_VERIFY_WITH_TIMEOUT(!screen || !screen->autoMeasureTimer().isActive(), 10000);
        QVERIFY2(m_flow.top() && m_flow.top()->inherits("SyncScreen"), "the countdown ran out after the sync screen");
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreen")), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QCOMPARE(samplesOf(job), samples);
        liftAndPlace();
        QTRY_COMPARE_WITH_TIMEOUT(samplesOf(job), samples + 1, 15000);
    }

    // Online mode: the job completes, and before the operator confirms its
    // end the job is open again (its samples deleted): the OK leaves the
    // screen measuring on, not dropping every press.
    void onlineJobOpenAgainBeforeItsEndIsConfirmed()
    {
        const QString job = QStringLiteral("Lab Trio");
        QVERIFY2(m_flow.control(QStringLiteral("job-add f11 Lab Trio size=3 mode=AVERAGE")), m_flow.why());
        QVERIFY2(m_flow.waitForJobList(), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 Lab Trio").arg(PARAMETER_ONLINE_MODE_JOB)),
                 m_flow.why());
        QVERIFY2(targetingRuns(QStringLiteral("TargetingScreenLabMode")), m_flow.why());
        for (int i = 0; i < 3; ++i)
            QVERIFY2(m_flow.measure(), qPrintable(QStringLiteral("measurement %1: %2").arg(i + 1).arg(m_flow.why())));
        QVERIFY2(m_flow.waitForText(QStringLiteral("The job has completed.  Press OK to exit online mode")),
                 m_flow.why());
        QCOMPARE(DataManager::instance()->getActiveJobObject().getName(), job);
        QVERIFY2(m_flow.control(QStringLiteral("job-reopen Lab Trio")), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(!DataManager::instance()->getActiveJobObject().isJobComplete(), 10000);
        QVERIFY2(m_flow.tapText(QStringLiteral("OK")), m_flow.why());
        QVERIFY2(targetingRuns(QStringLiteral("TargetingScreenLabMode")), "the online screen does not come live");
        QVERIFY2(m_flow.measure(), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(samplesOf(job), 1, 10000);
        QCOMPARE(m_flow.topName(), QStringLiteral("TargetingScreenLabMode"));
    }

    // The lock screen covers the screen: its loop stops asking while it
    // shows. The lock's end goes home, as a lock ends every screen; the job
    // opens again live.
    void lockStopsTheLoopBehindIt()
    {
        const QString job = QStringLiteral("Hood");
        QVERIFY2(m_flow.openJob(job), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("state state LOCK")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("LockScreen")), m_flow.why());
        QPointer<TargetingScreen> screen = qobject_cast<TargetingScreen*>(m_flow.master()->screens().value(1));
        QTRY_VERIFY_WITH_TIMEOUT(!screen || !screen->isLoopRunning(), 5000);
        // Settled: at most a tick already under way when the lock came, which
        // a loaded service-sim may answer late; then nothing more.
        QTest::qWait(TestSupport::bound(400));
        const int reads = m_flow.received(kTargetingInfo);
        QTest::qWait(TestSupport::bound(1000));
        QCOMPARE(m_flow.received(kTargetingInfo), reads);
        QVERIFY2(m_flow.control(QStringLiteral("state state INIT")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QVERIFY2(m_flow.openJob(job), m_flow.why());
        liveAgain(job);
    }

    // An error the program has no text of its own for: no sample, so the
    // operator is told the measurement failed, with the service's text, and
    // the failure is the last sound (the calculating phase's cue comes
    // before the service reports the error); after OK the screen measures
    // again.
    void failedMeasurementWithoutATextIsTold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("with the service's text")
            << "lamp flash weak" << "No sample was stored. The instrument reported: lamp flash weak";
        QTest::newRow("without a text") << "" << "No sample was stored.";
    }

    void failedMeasurementWithoutATextIsTold()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        const QString job = QStringLiteral("Hood");
        QVERIFY2(m_flow.openJob(job), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        const int samples = samplesOf(job);
        // The newest recorder records, from here to the end of the flow.
        SoundRecorder sounds;
        QVERIFY2(m_flow.control(QStringLiteral("measure-error 7777 1 1 %1").arg(text).trimmed()), m_flow.why());
        QVERIFY2(m_flow.measure(), m_flow.why());
        QVERIFY2(m_flow.waitForText(QStringLiteral("Measurement Failed")), m_flow.why());
        QVERIFY2(m_flow.findText(message), qPrintable(QStringLiteral("no message \"%1\"").arg(message)));
        QCOMPARE(samplesOf(job), samples);
        // Sounds are played in the audio thread: the failure's is the last.
        auto played = [&sounds] {
            QStringList files;
            for (const SoundRecorder::Play& play : sounds.plays())
                files << play.arguments.join(QLatin1Char(' '));
            return files.join(QLatin1Char(' '));
        };
        QTRY_VERIFY2(played().contains(QLatin1String("measurement_failed")), qPrintable(played()));
        QVERIFY2(played().endsWith(QLatin1String("measurement_failed.wav")), qPrintable(played()));
        QVERIFY2(!played().contains(QLatin1String("calculation_finished")), qPrintable(played()));
        QVERIFY2(m_flow.tapText(QStringLiteral("OK")), m_flow.why());
        liveAgain(job);
    }

    // The failure is the operator's to read wherever they are taken before
    // its OK: over the lock, on the job list after the lock's end, on the
    // job list when the service ends online mode. Read there, it is gone,
    // and the job takes measurements again.
    void failedMeasurementIsReadWhereverTheOperatorGoes_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QStringList>("way");
        QTest::addColumn<QString>("screen");
        const QString lock = QStringLiteral("state state LOCK");
        const QString unlock = QStringLiteral("state state INIT");
        QTest::newRow("the lock") << false << QStringList{lock} << QStringLiteral("LockScreen");
        QTest::newRow("the lock and its end") << false << QStringList{lock, unlock} << QStringLiteral("JobListScreen");
        QTest::newRow("online mode ended by the service")
            << true << QStringList{QStringLiteral("parameter-set %1").arg(PARAMETER_ONLINE_MODE_JOB)}
            << QStringLiteral("JobListScreen");
    }

    void failedMeasurementIsReadWhereverTheOperatorGoes()
    {
        QFETCH(bool, online);
        QFETCH(QStringList, way);
        QFETCH(QString, screen);
        const QString job = QStringLiteral("Hood");
        const QString message = QStringLiteral("No sample was stored. The instrument reported: Lamp intensity too low");
        if (online) {
            QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 %2").arg(PARAMETER_ONLINE_MODE_JOB).arg(job)),
                     m_flow.why());
            QVERIFY2(targetingRuns(QStringLiteral("TargetingScreenLabMode")), m_flow.why());
        } else {
            QVERIFY2(m_flow.openJob(job), m_flow.why());
            QVERIFY2(targetingRuns(), m_flow.why());
        }
        const int samples = samplesOf(job);
        QVERIFY2(m_flow.control(QStringLiteral("measure-error 7777 1 1 Lamp intensity too low")), m_flow.why());
        QVERIFY2(m_flow.measure(), m_flow.why());
        QVERIFY2(m_flow.waitForText(message), m_flow.why());
        for (const QString& line : qAsConst(way)) {
            QVERIFY2(m_flow.control(line), m_flow.why());
            // The lock is seen before it ends.
            if (line.endsWith(QLatin1String("LOCK")))
                QVERIFY2(m_flow.waitForScreen(QStringLiteral("LockScreen"), 15000), m_flow.why());
        }
        QVERIFY2(m_flow.waitForScreen(screen, 15000), m_flow.why());
        QCOMPARE(m_flow.stackNames().contains(QStringLiteral("TargetingScreen")), screen == QLatin1String("LockScreen"));
        // Shown once, on the screen the operator came to, where a tap reaches it.
        QVERIFY2(m_flow.waitForText(QStringLiteral("Measurement Failed")), m_flow.why());
        QVERIFY2(m_flow.waitForText(message), m_flow.why());
        QVERIFY2(m_flow.coversAgree(), m_flow.why());
        auto shown = [this, &message] {
            int count = 0;
            for (NotificationPopup* notice : m_flow.master()->findChildren<NotificationPopup*>())
                count += notice->messageText() == message && notice->isVisible() ? 1 : 0;
            return count;
        };
        QCOMPARE(shown(), 1);
        QVERIFY2(m_flow.tapText(QStringLiteral("OK")), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(m_flow.master()->findChildren<NotificationPopup*>().isEmpty(), 5000);
        QCOMPARE(samplesOf(job), samples);
        if (screen == QLatin1String("LockScreen")) {
            QVERIFY2(m_flow.control(QStringLiteral("state state INIT")), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen"), 15000), m_flow.why());
        }
        // Nothing of it comes back, and the job measures again.
        QVERIFY2(m_flow.coversAgree(), m_flow.why());
        QCOMPARE(shown(), 0);
        QVERIFY2(m_flow.openJob(job), m_flow.why());
        liveAgain(job);
    }

    // An online-mode job of single samples holds its size and measures on;
    // a measurement the service refuses says why and how to leave.
    void onlineJobMeasuresOnPastItsSize()
    {
        const QString job = QStringLiteral("Lab Panel");
        QVERIFY2(m_flow.control(QStringLiteral("job-add f9 Lab Panel size=2")), m_flow.why());
        QVERIFY2(m_flow.waitForJobList(), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 Lab Panel").arg(PARAMETER_ONLINE_MODE_JOB)),
                 m_flow.why());
        QVERIFY2(targetingRuns(QStringLiteral("TargetingScreenLabMode")), m_flow.why());
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(m_flow.measure(), qPrintable(QStringLiteral("measurement %1: %2").arg(i + 1).arg(m_flow.why())));
            QTRY_COMPARE_WITH_TIMEOUT(samplesOf(job), i + 1, 10000);
        }
        QCOMPARE(m_flow.topName(), QStringLiteral("TargetingScreenLabMode"));

        // Refused: told why and how to leave. (The fault rewrites only the
        // reply; the measurement asked to fail keeps service-sim from storing
        // a sample behind it.)
        QVERIFY2(m_flow.control(QStringLiteral("measure-error 7777 1 1")), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("fault status value=0x521 code=0x%1 next=1").arg(kMeasure, 0, 16)),
                 m_flow.why());
        QPointer<TargetingScreen> screen(m_flow.targeting());
        QVERIFY(screen);
        // The service receives the press and refuses it.
        QVERIFY2(m_flow.measure(), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(screen && !screen->popups().isEmpty(), 10000);
        auto* notice = qobject_cast<NotificationPopup*>(screen->popups().last());
        QVERIFY(notice);
        const QString why = QStringLiteral("The sample does not exist, or the job takes no more samples");
        QVERIFY2(notice->messageText().contains(why), qPrintable(notice->messageText()));
        QVERIFY2(notice->messageText().contains(QLatin1String("To leave online mode, press Back, then Exit.")),
                 qPrintable(notice->messageText()));
        QCOMPARE(samplesOf(job), 3);
        // (The poller's own targeting retry after a refused trigger is not
        // this screen's; the flow ends here and cleanup() leaves online mode.)
    }

    // The service holds the online-mode job and answers every targeting
    // start with "not yet" (14), never becoming idle: the screen stays, says
    // the instrument does not allow measuring now and how to leave, answers
    // every press so, and does not close to be opened again by the way home.
    // The service letting it target again, the operator's OK brings it live.
    void onlineScreenTheServiceNeverLetsTarget()
    {
        const QString job = QStringLiteral("Lab Bench");
        QVERIFY2(m_flow.control(QStringLiteral("job-add f10 Lab Bench size=2")), m_flow.why());
        QVERIFY2(m_flow.waitForJobList(), m_flow.why());
        auto restore = qScopeGuard([this] {
            m_flow.control(QStringLiteral("clear-faults"));
            m_flow.control(QStringLiteral("state state INIT"));
        });
        const QString message = QStringLiteral("The instrument does not allow measuring now.\n\n"
                                               "To leave online mode, press Back, then Exit.");
        QPointer<TargetingScreen> screen;
        auto noticeShown = [&] {
            if (!screen || screen->popups().isEmpty())
                return false;
            auto* notice = qobject_cast<NotificationPopup*>(screen->popups().last());
            return notice && notice->headerText() == QLatin1String("Measuring Not Possible")
                   && notice->messageText() == message && notice->isVisible();
        };
        // A start's wait for the service runs inside whatever call let it
        // begin: what happens meanwhile is done from a timer. In the first
        // wait a press; in the second one, after the OK, a press and then
        // the service lets the screen target.
        int wait = 0;
        QStringList answers;
        QTimer script;
        script.setInterval(200);
        QObject::connect(&script, &QTimer::timeout, [&] {
            TargetingScreen* shown = m_flow.targeting();
            if (!screen && shown)
                screen = shown;
            if (!screen || !screen->isStartWaiting() || answers.size() > wait)
                return;
            m_flow.press(Qt::Key_Return);
            answers << (noticeShown() ? QStringLiteral("answered") : QStringLiteral("unanswered"));
            if (wait == 1) {
                m_flow.control(QStringLiteral("clear-faults"));
                m_flow.control(QStringLiteral("state state INIT"));
            }
        });
        script.start();
        QVERIFY2(m_flow.control(QStringLiteral("fault status value=14 code=0x%1").arg(kTargetingOn, 0, 16)),
                 m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("state state BUSY")), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 Lab Bench").arg(PARAMETER_ONLINE_MODE_JOB)),
                 m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreenLabMode"), 20000), m_flow.why());
        screen = m_flow.targeting();
        QVERIFY(screen);
        const QStringList stack = m_flow.stackNames();
        // Past the start's limit: still there, saying so, not closed.
        QTRY_VERIFY_WITH_TIMEOUT(!screen || screen->isStartRefused(), 40000);
        QVERIFY2(screen, "the screen closed");
        QCOMPARE(m_flow.targeting(), screen.data());
        QCOMPARE(m_flow.stackNames(), stack);
        QCOMPARE(answers, QStringList{QStringLiteral("answered")});
        QVERIFY(noticeShown());
        QCOMPARE(screen->popups().size(), 1);
        // A press on the screen now is answered the same way.
        const int jobListReads = m_flow.received(kJobList);
        QVERIFY2(m_flow.press(Qt::Key_Return), m_flow.why());
        QVERIFY(noticeShown());
        QCOMPARE(screen->popups().size(), 1);
        // OK: one more start, which waits again; the service lets it
        // target meanwhile, and the notice that said otherwise goes.
        wait = 1;
        const int starts = m_flow.received(kTargetingOn);
        QVERIFY2(m_flow.tapText(QStringLiteral("OK")), m_flow.why());
        QVERIFY2(targetingRuns(QStringLiteral("TargetingScreenLabMode")), "the screen did not come live");
        script.stop();
        QCOMPARE(answers, (QStringList{QStringLiteral("answered"), QStringLiteral("answered")}));
        QVERIFY(m_flow.received(kTargetingOn) >= starts + 2);
        QCOMPARE(m_flow.targeting(), screen.data());
        QCOMPARE(m_flow.stackNames(), stack);
        QTRY_VERIFY_WITH_TIMEOUT(screen && screen->popups().isEmpty(), 5000);
        // Never closed and opened again by the way home, which reads the job list.
        QCOMPARE(m_flow.received(kJobList), jobListReads);
        QVERIFY2(m_flow.measure(), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(samplesOf(job), 1, 10000);
    }
};

VELMARIN_TEST_MAIN(tst_FlowsTargetingLive)
#include "tst_flows_targeting_live.moc"

// The targeting screen stays live, end to end: the program's screen manager
// over the real back end and a real service-sim, driven by taps and keys on
// what the screens show. Whatever covers the screen mid-job and goes (the
// calibration question after error 2044 by Ignore and by Calibrate through
// the wizard, the calibration screen of issue 15, the sync
// overlay, an issue's error and notification popups) leaves a screen whose
// loop asks the service again and whose next press measures. A measurement
// that fails with an error the program has no text for says so. An
// online-mode job measures on past its size, and a refusal says why and how
// to leave. Time runs for real here; every wait is bounded.

#include "CalibrationWizardScreen.h"
#include "DataManager.h"
#include "FlowFixture.h"
#include "GUIAPI.h"
#include "NotificationPopup.h"
#include "ScreenMaster.h"
#include "SoundRecorder.h"
#include "TargetingScreen.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QPointer>
#include <QTest>

namespace {
constexpr long kMeasure = 0x41000000;
constexpr long kTargetingInfo = 0x41000220;
constexpr long kCalibrate = 0x60000021;

// "Hood" takes many single samples; calibrations and measurements are quick.
const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "set measurement.measuring_ms 200\n"
                         "set measurement.calculating_ms 100\n"
                         "set calibration.duration_ms 400\n"
                         "set calibration.calculating_ms 300\n"
                         "set refcheck.duration_ms 400\n"
                         "set jobs.max 1000\n"
                         "job-add f1 Hood size=200 samples=1\n";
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

    bool openJob(const QString& name)
    {
        return m_flow.waitForText(name) && m_flow.tapText(name) && m_flow.waitForPopup(QStringLiteral("JobActionsPopup"))
               && m_flow.tap(QStringLiteral("BtnViewEditStart"));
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

    // The wizard's white calibration and reference check, run to its end.
    void calibrateThroughTheWizard()
    {
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("CalibrationWizardScreen")), m_flow.why());
        QPointer<CalibrationWizardScreen> step = qobject_cast<CalibrationWizardScreen*>(m_flow.top());
        QVERIFY(step);
        const int calibrations = m_flow.history(kCalibrate).size();
        QVERIFY2(m_flow.tap(QStringLiteral("BtnCalibrate")), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(m_flow.history(kCalibrate).size(), calibrations + 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(step && step->state() == CALIBRATION_REFERENCE_CHECK_STATE, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(step && !step->calibrationPopup(), 10000);
        QVERIFY2(m_flow.tap(QStringLiteral("BtnCalibrate")), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(!step, 20000);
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
        QVERIFY2(m_flow.control(QStringLiteral("sensors-clear")), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
    }

    void cleanup()
    {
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
        QTest::newRow("calibration question after error 2044, Ignore") << "2044 ignore";
        QTest::newRow("calibration question after error 2044, Calibrate through the wizard to its end")
            << "2044 calibrate";
        QTest::newRow("calibration screen of issue 15, Ignore") << "15 ignore";
        QTest::newRow("sync overlay") << "sync";
        QTest::newRow("error popup of an issue (2032, moved)") << "2032";
        QTest::newRow("notification popup of an issue (2047, low storage)") << "2047";
    }

    void liveAgainAfterWhatCoveredIt()
    {
        QFETCH(QString, cover);
        const QString job = QStringLiteral("Hood");
        QVERIFY2(openJob(job), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QPointer<TargetingScreen> screen(m_flow.targeting());
        QVERIFY(screen);

        if (cover.startsWith(QLatin1String("2044"))) {
            QVERIFY2(m_flow.control(QStringLiteral("measure-error 2044 1 1 due")), m_flow.why());
            QVERIFY2(m_flow.measure(), m_flow.why());
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("CalibrationWizard")), m_flow.why());
            QVERIFY2(m_flow.waitForPopup(QStringLiteral("CalibrationNeededPopup")), m_flow.why());
            QVERIFY2(m_flow.waitForText(QStringLiteral("Calibration needed within 2 days")), m_flow.why());
            if (cover.endsWith(QLatin1String("ignore"))) {
                QVERIFY2(m_flow.tapText(QStringLiteral("Ignore")), m_flow.why());
            } else {
                QVERIFY2(m_flow.tapText(QStringLiteral("Calibrate")), m_flow.why());
                calibrateThroughTheWizard();
                if (QTest::currentTestFailed())
                    return;
            }
        } else if (cover == QLatin1String("15 ignore")) {
            // The issue that asks for a calibration, raised as the link
            // raises it.
            API_SignalMaster::instance()->emitMeasurementIssue(15);
            QVERIFY2(m_flow.waitForScreen(QStringLiteral("CalibrationWizard")), m_flow.why());
            QVERIFY2(m_flow.waitForPopup(QStringLiteral("CalibrationNeededPopup")), m_flow.why());
            QVERIFY2(m_flow.tapText(QStringLiteral("Ignore")), m_flow.why());
        } else if (cover == QLatin1String("sync")) {
            API_SignalMaster::instance()->emitSyncScreen();
            QTRY_VERIFY(m_flow.top() && m_flow.top()->inherits("SyncScreen"));
            // It closes itself.
        } else {
            const QString header = cover == QLatin1String("2032") ? QStringLiteral("Measurement Cancelled")
                                                                   : QStringLiteral("Warning");
            QVERIFY2(m_flow.control(QStringLiteral("measure-error %1 1 1 issue").arg(cover)), m_flow.why());
            QVERIFY2(m_flow.measure(), m_flow.why());
            QVERIFY2(m_flow.waitForText(header), m_flow.why());
            QVERIFY2(m_flow.tapText(QStringLiteral("OK")), m_flow.why());
        }
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreen"), 20000), m_flow.why());
        QCOMPARE(m_flow.targeting(), screen.data());
        liveAgain(job);
    }

    // The lock screen covers the screen: its loop stops asking while it
    // shows. The lock's end goes home, as a lock ends every screen; the job
    // opens again live.
    void lockStopsTheLoopBehindIt()
    {
        const QString job = QStringLiteral("Hood");
        QVERIFY2(openJob(job), m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("state state LOCK")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("LockScreen")), m_flow.why());
        // Settled: at most a tick already under way when the lock came.
        QTest::qWait(400);
        const int reads = m_flow.received(kTargetingInfo);
        QTest::qWait(1000);
        QCOMPARE(m_flow.received(kTargetingInfo), reads);
        QVERIFY2(m_flow.control(QStringLiteral("state state INIT")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QVERIFY2(openJob(job), m_flow.why());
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
        QVERIFY2(openJob(job), m_flow.why());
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

        // Refused: told why and how to leave.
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
};

VELMARIN_TEST_MAIN(tst_FlowsTargetingLive)
#include "tst_flows_targeting_live.moc"

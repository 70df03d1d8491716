// The targeting screen's one rule for running its loop, over a long seeded
// random sequence on the real screen against a real service-sim: popups of
// every kind opened over it and closed, the service's text message, the
// temperature warning, presses, measurements that end well, with an error
// or behind a popup, the service leaving targeting mode, the sync screen
// over it, and the calibration question of error 2044 pushed over it and
// answered by Ignore or through the wizard. After each step, once it has
// settled: what covers a screen is what the operator sees and reaches;
// on top, uncovered, nothing in flight and the job open, the screen reads
// the targeting picture again within a second; covered by another screen it
// reads nothing, and under a popup it starts nothing. It ends with every
// cover answered and a press that measures. The seed is printed with a
// failure (set VELMARIN_TARGETING_SEED to replay one).

#include "DataManager.h"
#include "FlowFixture.h"
#include "GUIAPI.h"
#include "NotificationPopup.h"
#include "ScreenMaster.h"
#include "SyncObject.h"
#include "TargetingScreen.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>

namespace {
constexpr long kTargetingInfo = 0x41000220;
constexpr long kTargetingOn = 0x41000200;
constexpr long kMeasure = 0x41000000;
constexpr int kSteps = 200;

const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "set measurement.measuring_ms 200\n"
                         "set measurement.calculating_ms 100\n"
                         "set calibration.duration_ms 400\n"
                         "set calibration.calculating_ms 300\n"
                         "set refcheck.duration_ms 400\n"
                         "set jobs.max 1000\n"
                         "job-add f1 Hood size=250 samples=1\n";
} // namespace

class tst_FlowsTargetingRandom : public QObject
{
    Q_OBJECT

private:
    FlowFixture m_flow;
    quint32 m_seed = 0;
    QStringList m_steps;

    QString where() const
    {
        return QStringLiteral("seed %1, last steps: %2")
            .arg(m_seed)
            .arg(m_steps.mid(qMax(0, m_steps.size() - 8)).join(QStringLiteral(" | ")));
    }

    // Nothing under way that the next step must wait for: the sync screen
    // gone, no measurement in flight, no start waiting, the service not
    // measuring.
    bool settle(const QPointer<TargetingScreen>& screen)
    {
        return QTest::qWaitFor(
            [&] {
                return screen && m_flow.top() && !m_flow.top()->inherits("SyncScreen")
                       && !screen->isMeasurementInFlight() && !screen->isStartWaiting()
                       && !DataManager::instance()->isMeasurementInProgress();
            },
            TestSupport::bound(20000));
    }

    // The calibration question of an error 2044, pushed over the targeting
    // screen, answered: Ignore, or Calibrate and the wizard run to its end.
    bool answerCalibrationQuestion(QRandomGenerator& random)
    {
        if (!m_flow.waitForPopup(QStringLiteral("CalibrationNeededPopup")))
            return false;
        if (!m_flow.coversAgree())
            return false;
        if (random.bounded(3) != 0) {
            m_steps << QStringLiteral("calibration question: Ignore");
            return m_flow.tapText(QStringLiteral("Ignore"));
        }
        m_steps << QStringLiteral("calibration question: Calibrate");
        return m_flow.tapText(QStringLiteral("Calibrate")) && m_flow.calibrateThroughTheWizard();
    }

private slots:
    void initTestCase()
    {
        UserParams* params = UserParams::instance();
        params->setEnableViewMeasurements(true);
        params->setAllowSync(false);
        params->setSampleTempCheckEnabled(false);
        params->setAutoMeasure(false);
        QVERIFY2(m_flow.start(QString::fromLatin1(kScenario)), m_flow.why());
        QVERIFY2(m_flow.reset(), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
    }

    void cleanupTestCase() { m_flow.finish(); }

    void theRuleHoldsOverARandomSequence()
    {
        bool given = false;
        m_seed = qgetenv("VELMARIN_TARGETING_SEED").toUInt(&given);
        if (!given)
            m_seed = quint32(QDateTime::currentMSecsSinceEpoch());
        QRandomGenerator random(m_seed);
        qInfo("seed %u", m_seed);

        QVERIFY2(m_flow.openJob(QStringLiteral("Hood")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreen")), m_flow.why());
        QPointer<TargetingScreen> screen(m_flow.targeting());
        QVERIFY(screen);
        // Live before the first step.
        const int firstReads = m_flow.received(kTargetingInfo);
        QVERIFY(QTest::qWaitFor([&] { return m_flow.received(kTargetingInfo) > firstReads + 1; },
                                TestSupport::bound(10000)));
        QVERIFY(screen && screen->hasTargetingStarted());

        // An error the service will give the next measurement it makes, and
        // how many measurements it had made when it was asked for: one at a
        // time, so that it is known which measurement takes it.
        int pendingError = 0;
        int measurementsAtError = 0;
        for (int step = 0; step < kSteps; ++step) {
            QString did;
            const bool onTop = m_flow.top() == screen.data();
            const bool covered = onTop && screen->isCovered();
            const QVector<QWidget*> coversBefore = screen->covers();
            const QPointer<QWidget> newest = coversBefore.isEmpty() ? nullptr : coversBefore.last();
            // What the step's tap should have done, checked once it settled.
            enum Expect { Nothing, NewestAnswered, StopQuestion } expect = Nothing;
            auto armError = [&](int error, const QString& text) {
                if (pendingError != 0)
                    return;
                pendingError = error;
                measurementsAtError = m_flow.received(kMeasure);
                m_flow.control(QStringLiteral("measure-error %1 1 1 %2").arg(error).arg(text));
            };
            switch (random.bounded(14)) {
            case 0:
                did = QStringLiteral("issue popup");
                API_SignalMaster::instance()->emitMeasurementIssue(2032);
                break;
            case 1:
                did = QStringLiteral("notice");
                API_SignalMaster::instance()->emitMeasurementIssue(2047);
                break;
            case 2:
                did = QStringLiteral("upload-failed popup");
                emit SyncObject::instance()->syncJobFailed(QStringLiteral("local_0001"), true);
                break;
            case 3:
                did = QStringLiteral("Back");
                if (m_flow.tap(QStringLiteral("BtnBack")))
                    expect = StopQuestion;
                break;
            case 4:
            case 5:
                // The newest cover answered: OK, or No for the stop question,
                // Continue for the temperature warning.
                did = QStringLiteral("close");
                if (m_flow.tap(QStringLiteral("BtnCancel")) || m_flow.tapText(QStringLiteral("OK")))
                    expect = NewestAnswered;
                break;
            case 6:
                did = QStringLiteral("press");
                m_flow.press(Qt::Key_Return);
                break;
            case 7:
                did = QStringLiteral("press, the measurement fails");
                armError(random.bounded(2) ? 2032 : 7777, QStringLiteral("failed"));
                m_flow.press(Qt::Key_Return);
                break;
            case 8:
                did = QStringLiteral("the service leaves targeting mode");
                if (screen->isLoopRunning()) {
                    m_flow.control(QStringLiteral("state state INIT"));
                    // Settled once the loop has seen it.
                    QVERIFY2(QTest::qWaitFor([&] { return !screen || !screen->isLoopRunning(); },
                                             TestSupport::bound(5000)),
                             qPrintable(QStringLiteral("the loop did not see the service leave; ") + where()));
                }
                break;
            case 9:
                // The upload-failed popup comes while the measurement runs,
                // which ends behind it.
                did = QStringLiteral("press, an upload fails meanwhile");
                m_flow.press(Qt::Key_Return);
                emit SyncObject::instance()->syncJobFailed(QStringLiteral("local_0001"), true);
                break;
            case 10:
                did = QStringLiteral("the service's text message");
                m_flow.control(QStringLiteral("parameter-set %1 Service note %2").arg(PARAMETER_TEXT_MESSAGE).arg(step));
                QVERIFY2(QTest::qWaitFor([&] { return screen && screen->messageBox(); }, TestSupport::bound(5000)),
                         qPrintable(QStringLiteral("the text message did not come; ") + where()));
                break;
            case 11:
                did = QStringLiteral("temperature warning");
                API_SignalMaster::instance()->emitTemperatureWarning();
                break;
            case 12:
                // A measurement whose error asks for a calibration: the
                // question's screen comes over the targeting screen. Not
                // measured now (covered, refused), the error waits for the
                // next measurement, whichever step makes it.
                did = QStringLiteral("press, error 2044");
                armError(2044, QStringLiteral("due"));
                m_flow.press(Qt::Key_Return);
                break;
            default:
                did = random.bounded(3) == 0 ? QStringLiteral("sync screen") : QStringLiteral("nothing");
                if (did == QLatin1String("sync screen")) {
                    API_SignalMaster::instance()->emitSyncScreen();
                    QVERIFY2(QTest::qWaitFor([&] { return m_flow.top() && m_flow.top()->inherits("SyncScreen"); },
                                             TestSupport::bound(5000)),
                             qPrintable(QStringLiteral("no sync screen; ") + where()));
                    QVERIFY2(QTest::qWaitFor([&] { return !screen || !screen->isLoopRunning(); },
                                             TestSupport::bound(5000)),
                             qPrintable(QStringLiteral("covered by the sync screen, its loop runs on; ") + where()));
                    // A tick already under way when it came may still end,
                    // answered late by a loaded service-sim.
                    QTest::qWait(TestSupport::bound(300));
                    const int reads = m_flow.received(kTargetingInfo);
                    QTest::qWait(TestSupport::bound(500));
                    if (m_flow.top() && m_flow.top()->inherits("SyncScreen"))
                        QVERIFY2(m_flow.received(kTargetingInfo) == reads,
                                 qPrintable(QStringLiteral("covered by the sync screen, it reads on; ") + where()));
                }
                break;
            }
            m_steps << QStringLiteral("%1%2").arg(did, covered ? QStringLiteral(" (covered)") : QString());
            QVERIFY2(settle(screen), qPrintable(QStringLiteral("did not settle; ") + where()));
            // The measurement that took the pending error has ended: an error
            // 2044 brings the calibration question, from the data manager's
            // thread, which is answered before the step counts as settled.
            const bool errorTaken = pendingError != 0 && m_flow.received(kMeasure) > measurementsAtError;
            const bool questionDue = errorTaken && pendingError == 2044;
            if (errorTaken)
                pendingError = 0;
            if (questionDue || m_flow.topName() == QLatin1String("CalibrationWizard")) {
                if (m_flow.waitForScreen(QStringLiteral("CalibrationWizard"), 5000)) {
                    QVERIFY2(answerCalibrationQuestion(random),
                             qPrintable(QStringLiteral("%1; %2").arg(QString::fromLatin1(m_flow.why()), where())));
                    QVERIFY2(settle(screen), qPrintable(QStringLiteral("did not settle; ") + where()));
                }
            }
            QVERIFY2(m_flow.top() == screen.data(),
                     qPrintable(QStringLiteral("the targeting screen left; ") + where()));
            QVERIFY2(m_flow.coversAgree(),
                     qPrintable(QStringLiteral("%1; %2").arg(QString::fromLatin1(m_flow.why()), where())));
            if (expect == NewestAnswered)
                QVERIFY2(!newest || !screen->covers().contains(newest.data()),
                         qPrintable(QStringLiteral("the answer left the newest cover up; ") + where()));
            else if (expect == StopQuestion)
                QVERIFY2(m_flow.findText(QStringLiteral("Stop Measuring?")),
                         qPrintable(QStringLiteral("Back asked nothing; ") + where()));

            if (screen->covers().isEmpty()) {
                QVERIFY2(m_flow.targetingLiveWhenFree(),
                         qPrintable(QStringLiteral("%1; %2").arg(QString::fromLatin1(m_flow.why()), where())));
            } else {
                const int starts = m_flow.received(kTargetingOn);
                QTest::qWait(300);
                QVERIFY2(m_flow.received(kTargetingOn) == starts,
                         qPrintable(QStringLiteral("covered, the screen started targeting; ") + where()));
            }
        }

        // The end: every cover answered (as many as the steps could have
        // left), the screen live, and a press measures.
        for (int i = 0; i < 2 * kSteps && screen && !screen->covers().isEmpty(); ++i) {
            if (!m_flow.tap(QStringLiteral("BtnCancel")))
                QVERIFY2(m_flow.tapText(QStringLiteral("OK")),
                         qPrintable(QStringLiteral("%1; %2").arg(QString::fromLatin1(m_flow.why()), where())));
            QVERIFY2(settle(screen), qPrintable(QStringLiteral("did not settle; ") + where()));
        }
        QVERIFY(screen && screen->covers().isEmpty());
        QVERIFY2(m_flow.targetingLiveWhenFree(),
                 qPrintable(QStringLiteral("%1; %2").arg(QString::fromLatin1(m_flow.why()), where())));
        QVERIFY2(m_flow.measure(), qPrintable(QStringLiteral("%1; %2").arg(QString::fromLatin1(m_flow.why()), where())));
    }
};

VELMARIN_TEST_MAIN(tst_FlowsTargetingRandom)
#include "tst_flows_targeting_random.moc"

// The targeting screen's one rule for running its loop, over a long seeded
// random sequence on the real screen against a real service-sim: popups of
// every kind opened over it and closed, presses, measurements that end well,
// with an error or behind a popup, the service leaving targeting mode, the
// sync screen over it. After each step, once it has settled: on top, uncovered, nothing
// in flight and the job open, the screen reads the targeting picture again
// within a second; covered by another screen it reads nothing, and under a
// popup it starts nothing. The seed is printed with a failure (set
// VELMARIN_TARGETING_SEED to replay one).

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
constexpr int kSteps = 200;

const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "set measurement.measuring_ms 200\n"
                         "set measurement.calculating_ms 100\n"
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

        for (int step = 0; step < kSteps; ++step) {
            QString did;
            const bool onTop = m_flow.top() == screen.data();
            const bool covered = onTop && screen->coveredByPopup();
            switch (random.bounded(11)) {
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
                m_flow.tap(QStringLiteral("BtnBack"));
                break;
            case 4:
            case 5:
                // The newest popup answered: OK, or No for the stop question.
                did = QStringLiteral("close");
                if (!m_flow.tap(QStringLiteral("BtnCancel")))
                    m_flow.tapText(QStringLiteral("OK"));
                break;
            case 6:
                did = QStringLiteral("press");
                m_flow.press(Qt::Key_Return);
                break;
            case 7:
                did = QStringLiteral("press, the measurement fails");
                m_flow.control(QStringLiteral("measure-error %1 1 1 failed").arg(random.bounded(2) ? 2032 : 7777));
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
            default:
                did = random.bounded(3) == 0 ? QStringLiteral("sync screen") : QStringLiteral("nothing");
                if (did == QLatin1String("sync screen")) {
                    API_SignalMaster::instance()->emitSyncScreen();
                    QVERIFY2(QTest::qWaitFor([&] { return m_flow.top() && m_flow.top()->inherits("SyncScreen"); },
                                             TestSupport::bound(5000)),
                             qPrintable(QStringLiteral("no sync screen; ") + where()));
                    // A tick already under way when it came may still end.
                    QTest::qWait(300);
                    const int reads = m_flow.received(kTargetingInfo);
                    QTest::qWait(500);
                    if (m_flow.top() && m_flow.top()->inherits("SyncScreen"))
                        QVERIFY2(m_flow.received(kTargetingInfo) == reads,
                                 qPrintable(QStringLiteral("covered by the sync screen, it reads on; ") + where()));
                }
                break;
            }
            m_steps << QStringLiteral("%1%2").arg(did, covered ? QStringLiteral(" (covered)") : QString());
            QVERIFY2(settle(screen), qPrintable(QStringLiteral("did not settle; ") + where()));
            QVERIFY2(m_flow.top() == screen.data(),
                     qPrintable(QStringLiteral("the targeting screen left; ") + where()));

            if (!screen->coveredByPopup()) {
                const int reads = m_flow.received(kTargetingInfo);
                const bool read = QTest::qWaitFor([&] { return m_flow.received(kTargetingInfo) > reads + 1; },
                                                  TestSupport::bound(1000));
                QVERIFY2(read, qPrintable(QStringLiteral("uncovered and idle, it reads no picture; ") + where()));
            } else {
                const int starts = m_flow.received(kTargetingOn);
                QTest::qWait(300);
                QVERIFY2(m_flow.received(kTargetingOn) == starts,
                         qPrintable(QStringLiteral("covered, the screen started targeting; ") + where()));
            }
        }
    }
};

VELMARIN_TEST_MAIN(tst_FlowsTargetingRandom)
#include "tst_flows_targeting_random.moc"

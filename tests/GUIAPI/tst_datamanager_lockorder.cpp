// The lock order on the data manager's status paths, in a build that checks
// it (a violation aborts the test): the synchronisation in every system
// state the service can report, with every settings bit raised, and the
// polled dispatch walked through every state with every bit.

#include "Commands.h"
#include "CrossThread.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "RankedMutex.h"
#include "ServiceSimRunner.h"
#include "TestSupport.h"
#include "ThreadCall.h"

#include <QAtomicInt>
#include <QAtomicPointer>
#include <QTest>

namespace {
constexpr unsigned int kEverySettingsBit = 0xFFFFFFFFu;
} // namespace

class tst_DataManagerLockOrder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void synchroniseInEveryState_data();
    void synchroniseInEveryState();
    void walkThroughEveryStateWithEverySettingsBit();

private:
    void control(const QString& line)
    {
        const QString answer = m_sim.sendControl(line);
        QVERIFY2(answer.startsWith(QLatin1String("OK")), qPrintable(line + QStringLiteral(" -> ") + answer));
    }
    // The poller rests and the mirror is cleared: a lost connection as the hub tells it.
    void stopPolling()
    {
        API_SignalMaster::instance()->emitTcpDisconnected();
        TestSupport::callInThreadOf(m_dm, [] {});
    }
    SYSTEM_STATE_T dispatchedState() { return m_dm->getSystemStatus().getSystemState(); }

    ServiceSimRunner m_sim;
    DataManager* m_dm = nullptr;
    QAtomicInt m_completions;
    QAtomicInt m_locks;
    QAtomicPointer<QThread> m_lockThread;
    QAtomicInt m_messages;
};

void tst_DataManagerLockOrder::initTestCase()
{
    if (!LockRankCheck::enabled())
        QSKIP("order checks are off in this build");
    QCOMPARE(LockRankCheck::onViolation(), LockRankCheck::OnViolation::Abort);
    TestSupport::failOnUnexpectedWarnings();
    TestSupport::makeTemporaryDeviceRoot();
    QVERIFY(m_sim.start());
    setIpAddress(QStringLiteral("127.0.0.1"));
    setIpPort(m_sim.port());
    m_dm = DataManager::instance();
    m_dm->setInitCompleteDelay(0);
    m_dm->Init();

    API_SignalMaster* hub = API_SignalMaster::instance();
    connectAcross(
        m_dm, &DataManager::DataManagerInitComplete, this, [this] { m_completions.ref(); }, Qt::DirectConnection);
    connectAcross(
        m_dm, &DataManager::showMessageBox, this, [this] { m_messages.ref(); }, Qt::DirectConnection);
    connectAcross(
        hub, &API_SignalMaster::LockStarted, this,
        [this] {
            m_lockThread.storeRelease(QThread::currentThread());
            m_locks.ref();
        },
        Qt::DirectConnection);

    // The first connection already reports a locked instrument.
    control(QStringLiteral("state state LOCK"));
    Commands::instance()->setWatchdogInterval(50);
    Commands::instance()->Init();
    QTRY_VERIFY_WITH_TIMEOUT(m_completions.loadAcquire() == 1, 10000);
    QVERIFY(m_locks.loadAcquire() >= 1);
}

void tst_DataManagerLockOrder::synchroniseInEveryState_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("power up") << int(STATE_POWER_UP);
    QTest::newRow("not calibrated") << int(STATE_NOT_CALIBRATED);
    QTest::newRow("idle") << int(STATE_INIT);
    QTest::newRow("measuring") << int(STATE_MEASURING);
    QTest::newRow("calibrating") << int(STATE_CALIBRATING);
    QTest::newRow("locked") << int(STATE_LOCK);
    QTest::newRow("busy") << int(STATE_BUSY);
    QTest::newRow("calculating") << int(STATE_CALCULATING);
    QTest::newRow("targeting") << int(STATE_TARGETING);
    QTest::newRow("system update") << int(STATE_SYSTEM_UPDATE);
}

void tst_DataManagerLockOrder::synchroniseInEveryState()
{
    QFETCH(int, state);
    stopPolling();
    control(QStringLiteral("state state %1").arg(state));
    // Delivered with the synchronisation's own status reply.
    control(QStringLiteral("settings-bits 0x%1").arg(kEverySettingsBit, 0, 16));
    const int completions = m_completions.loadAcquire();
    const int messages = m_messages.loadAcquire();
    const int locks = m_locks.loadAcquire();

    API_SignalMaster::instance()->emitTcpReconnected();
    QTRY_VERIFY_WITH_TIMEOUT(m_completions.loadAcquire() > completions, 10000);
    QCOMPARE(int(dispatchedState()), state);
    // Every bit was acted on: the text message is shown whenever its bit is set.
    QVERIFY(m_messages.loadAcquire() > messages);
    if (state == STATE_LOCK) {
        QVERIFY(m_locks.loadAcquire() > locks);
        QCOMPARE(m_lockThread.loadAcquire(), m_dm->thread());
    }
}

void tst_DataManagerLockOrder::walkThroughEveryStateWithEverySettingsBit()
{
    stopPolling();
    control(QStringLiteral("state state INIT"));
    const int completions = m_completions.loadAcquire();
    API_SignalMaster::instance()->emitTcpReconnected();
    QTRY_VERIFY_WITH_TIMEOUT(m_completions.loadAcquire() > completions, 10000);

    // The poller now runs: each status below is dispatched inside its tick.
    for (int state = 0; state < NUM_OF_SYSTEM_STATES; ++state) {
        control(QStringLiteral("state state %1").arg(state));
        QTRY_COMPARE_WITH_TIMEOUT(int(dispatchedState()), state, 10000);
        const int messages = m_messages.loadAcquire();
        control(QStringLiteral("settings-bits 0x%1").arg(kEverySettingsBit, 0, 16));
        QTRY_VERIFY2_WITH_TIMEOUT(m_messages.loadAcquire() > messages, qPrintable(QString::number(state)), 10000);
    }
    control(QStringLiteral("state state INIT"));
    QTRY_COMPARE_WITH_TIMEOUT(int(dispatchedState()), int(STATE_INIT), 10000);
    stopPolling();
}

VELMARIN_TEST_GUILESS_MAIN(tst_DataManagerLockOrder)
#include "tst_datamanager_lockorder.moc"

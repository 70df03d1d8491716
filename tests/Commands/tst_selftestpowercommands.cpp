/*
 * Runs the self-test and power commands against one simulated service that lives for the whole
 * run. A test scripts the service over its control channel, issues a command through the program's
 * own API, then checks the returned status, the request bytes the service saw, or both. For power
 * actions a recorder stands in for the local fallback, so a test can tell whether the program
 * would have acted on its own machine. Several tests take the service down, so the cleanup after
 * each one must bring back the process, the state and the link before the next may start.
 */
#include "CommandShape.h"
#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "ParametersOutCommands.h"
#include "PowerRecorder.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemOutCommands.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "SystemStatus.h"
#include "TcpClient.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// Qt Test stores data columns as QVariant, so POWER_T needs a metatype before addColumn and QFETCH
// can use it.
Q_DECLARE_METATYPE(POWER_T)

namespace {

// Turns a failed exchange into NUM_OF_SYSTEM_STATES, which is no real state, so one value tells
// both whether the service answered and what it said. waitForLink() relies on that.
SYSTEM_STATE_T serviceState()
{
    SystemStatus status;
    return CmdOut_GetState(status) == STATUS_OK ? status.getSystemState() : NUM_OF_SYSTEM_STATES;
}

// Whether a fresh connection to the service's port is taken.
bool portAccepts(quint16 port)
{
    // A separate socket is used so that the answer does not depend on what the program's own
    // client believes about its link.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    const bool up = probe.waitForConnected(TestSupport::bound(1000));
    // Drops the probe at once, whether it connected or is still trying, so no second connection
    // lingers at the service.
    probe.abort();
    return up;
}

} // namespace

class tst_SelfTestPowerCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, and init and cleanup around each test function, or around
    // each row where a _data slot supplies rows.
    void initTestCase();
    void init();
    void cleanup();

    void selfTestsListedInWireOrderNumberedByPosition();
    void selfTestListCutShortKeepsTheTestsBeforeTheCut();
    void selfTestListEmptiedWhenTheExchangeFails();
    void selfTestResultZeroWhileRunningThenTheResult();
    void selfTestOutOfRangeRefused();
    void runSelfTest();

    void powerActionWordSent_data();
    void powerActionWordSent();
    void powerRefusalOrWrongReplyRunsNothingLocally_data();
    void powerRefusalOrWrongReplyRunsNothingLocally();
    void unreachableServiceFallsBackLocally_data();
    void unreachableServiceFallsBackLocally();
    void fallbackRunsOutsideTheCommandLock();
    void unknownPowerActionSendsNothing();
    void rebootDropsTheLinkAndRefusesForAWhile();
    void factoryResetRestoresParametersAndClearsTheDatabase();

private:
    // control() hands nothing back to the test; controlAnswer() returns the service's text, such
    // as "OK 02000000", for comparison.
    void control(const QString& line) { m_sim.control(line); }
    QString controlAnswer(const QString& line) { return m_sim.sendControl(line); }
    void waitForLink();

    // A fresh one before each test, so before any power command is sent.
    std::unique_ptr<PowerRecorder> m_power;
    // Declared after m_power and therefore destroyed before it, so the recorder outlives the
    // simulated service at teardown.
    ServiceSimRunner m_sim;
};

// Starts the service with its timings already set. The arguments fill the markers by number, not
// by position: the first, bound(1500), goes to %1, the reboot's offline time, and the second,
// bound(400), to %2, the self test's duration, although %2 stands first in the text.
void tst_SelfTestPowerCommands::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    // The reboot's offline time outlasts the test's look at the refused
    // port, and a self test the reads of its running state after its
    // trigger, in a slow build too.
    QVERIFY(ServiceLink::startAndConnect(m_sim, QStringLiteral("set selftest.duration_ms %2\n"
                                                               "set power.reboot_offline_ms %1\n"
                                                               "set power.shutdown_offline_ms 500\n")
                                                    .arg(TestSupport::bound(1500))
                                                    .arg(TestSupport::bound(400))));
}

void tst_SelfTestPowerCommands::init()
{
    // The new recorder is constructed before reset() destroys the old one, and it starts with no
    // calls, so a later check of calls() sees only what this test caused.
    m_power.reset(new PowerRecorder);
}

// Also runs after a failed test or row. The order matters: a process must be running to take
// control lines, faults must be gone before waitForLink() exchanges a state request, and the state
// goes back to INIT because some tests compare against it.
void tst_SelfTestPowerCommands::cleanup()
{
    // The "kill" rows end the process, so it has to be started again here.
    if (!m_sim.isRunning())
        QVERIFY(m_sim.restart());
    control(QStringLiteral("clear-faults"));
    control(QStringLiteral("state state INIT"));
    waitForLink();
}

void tst_SelfTestPowerCommands::waitForLink()
{
    // Allows ten seconds because after a reboot, shutdown or restart the service stays away for a
    // while and the client then has to reconnect.
    QTRY_VERIFY_WITH_TIMEOUT(Commands::instance()->client()->isConnected(), 10000);
    // The watchdog may not have noticed a drop yet: an exchange proves the link.
    QTRY_VERIFY_WITH_TIMEOUT(serviceState() != NUM_OF_SYSTEM_STATES, 10000);
}

void tst_SelfTestPowerCommands::selfTestsListedInWireOrderNumberedByPosition()
{
    // Starts with two blank entries. The size check below fails if the command appends to them
    // instead of replacing them.
    QVector<TEST> tests(2);
    QCOMPARE(CmdOut_GetSelfTestList(tests), STATUS_OK);
    const QStringList descriptions = {QStringLiteral("TEMPERATURE TESTS"),    QStringLiteral("WHITE TRANSFER"),
                                      QStringLiteral("REFERENCE CHECK ON WHITE"), QStringLiteral("REPEATABILITY TESTS"),
                                      QStringLiteral("EFFECT TILE TEST"),     QStringLiteral("PRESSURE SENSOR TEST"),
                                      QStringLiteral("CHECK ERROR LOGS")};
    const QVector<uint32_t> locations = {SELF_TEST_WHITE_TILE,  SELF_TEST_WHITE_TILE,    SELF_TEST_WHITE_TILE,
                                         SELF_TEST_WHITE_TILE,  SELF_TEST_EFFECT_TILE,   SELF_TEST_DEVICE_LIFTED,
                                         SELF_TEST_DEVICE_LIFTED};
    QCOMPARE(tests.size(), descriptions.size());
    for (int i = 0; i < tests.size(); ++i) {
        // The number is the entry's position in the list, and it is what the trigger and result
        // commands take to name a test.
        QCOMPARE(tests.at(i).num, uint32_t(i));
        QCOMPARE(tests.at(i).description, descriptions.at(i));
        QCOMPARE(tests.at(i).deviceLocation, locations.at(i));
        QCOMPARE(tests.at(i).result, 0u);
    }
    QCOMPARE(tests.at(0).approxDuration, 800u);
    QCOMPARE(tests.at(1).approxDuration, 4000u);
}

void tst_SelfTestPowerCommands::selfTestListCutShortKeepsTheTestsBeforeTheCut()
{
    // Takes two bytes off the end of the reply, which leaves the seventh and last entry
    // incomplete. The six before it are whole and stay in the list, although the status reports a
    // format error.
    control(QStringLiteral("fault truncate bytes=2 code=0x60000100 next=1"));
    QVector<TEST> tests;
    QCOMPARE(CmdOut_GetSelfTestList(tests), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(tests.size(), 6);
    QCOMPARE(tests.at(1).num, 1u);
    QCOMPARE(tests.at(1).description, QStringLiteral("WHITE TRANSFER"));
}

void tst_SelfTestPowerCommands::selfTestListEmptiedWhenTheExchangeFails()
{
    control(QStringLiteral("fault status value=1 code=0x60000100 next=1"));
    // Filled beforehand to show that a refused exchange clears the caller's list. A reply that is
    // cut short behaves differently and keeps what was read.
    QVector<TEST> tests(4);
    QCOMPARE(CmdOut_GetSelfTestList(tests), STATUS_BAD_CMD_ARG);
    QVERIFY(tests.isEmpty());
}

void tst_SelfTestPowerCommands::selfTestResultZeroWhileRunningThenTheResult()
{
    // Prepares test 2 to finish with result 7. A non-zero outcome is needed, since 0 is also what
    // a running test reports.
    control(QStringLiteral("selftest-outcome 2 7"));
    QVector<TEST> tests;
    QCOMPARE(CmdOut_GetSelfTestList(tests), STATUS_OK);
    QCOMPARE(tests.size(), 7);

    QCOMPARE(CmdOut_TriggerSelfTest(tests.at(2).num), STATUS_OK);
    // The service shows the payload as hex bytes in wire order: 02000000 is the 32-bit number 2,
    // low byte first.
    QCOMPARE(controlAnswer(QStringLiteral("last 0x60000101")), QStringLiteral("OK 02000000"));
    // Starts at 99 so that the 0 expected below must have been written by the command.
    unsigned int result = 99;
    QCOMPARE(CmdOut_GetSelfTestResult(2, result), STATUS_OK);
    QCOMPARE(result, 0u);
    // The program shows a running test from the measuring state.
    QCOMPARE(serviceState(), STATE_MEASURING);

    // Polls until the result is no longer 0, which ends the running phase. The status is part of
    // the condition, so a failed read cannot pass for a result.
    QTRY_VERIFY(CmdOut_GetSelfTestResult(2, result) == STATUS_OK && result != 0);
    QCOMPARE(result, 7u);
    QCOMPARE(controlAnswer(QStringLiteral("last 0x60000102")), QStringLiteral("OK 02000000"));
    QCOMPARE(serviceState(), STATE_INIT);
}

void tst_SelfTestPowerCommands::selfTestOutOfRangeRefused()
{
    // The list holds tests 0 to 6, so 7 is the first number out of range and 0xFFFFFFFF the
    // largest possible. The 42 shows that a refused read leaves the caller's value alone.
    unsigned int result = 42;
    QCOMPARE(CmdOut_TriggerSelfTest(7), STATUS_BAD_CMD_ARG);
    QCOMPARE(CmdOut_GetSelfTestResult(0xFFFFFFFFu, result), STATUS_BAD_CMD_ARG);
    QCOMPARE(result, 42u);
    // A refused trigger must not move the service to the measuring state.
    QCOMPARE(serviceState(), STATE_INIT);
}

void tst_SelfTestPowerCommands::runSelfTest()
{
    QCOMPARE(CmdOut_RunSelfTest(), STATUS_OK);
    // An "OK" with nothing after it means that the request arrived with no payload.
    QCOMPARE(controlAnswer(QStringLiteral("last 0x400a0300")), QStringLiteral("OK"));
}

// Each payload is a 32-bit word, low byte first. The guard 0xb007 fills the low half and the
// selector the high half: factory reset is 0x2000b007, sent as 07 b0 00 20. The guard keeps
// reboot, whose selector is 0, distinct from standby, which is the plain word 0.
void tst_SelfTestPowerCommands::powerActionWordSent_data()
{
    QTest::addColumn<POWER_T>("power");
    QTest::addColumn<QString>("payload");
    QTest::newRow("standby is the word 0") << POWER_STANDBY << QStringLiteral("00000000");
    QTest::newRow("factory reset selector 0x2000 with the guard") << POWER_FACTORY << QStringLiteral("07b00020");
    QTest::newRow("shutdown selector 1 with the guard") << POWER_SHUTDOWN << QStringLiteral("07b00100");
    QTest::newRow("reboot selector 0 with the guard") << POWER_REBOOT << QStringLiteral("07b00000");
}

void tst_SelfTestPowerCommands::powerActionWordSent()
{
    QFETCH(POWER_T, power);
    QFETCH(QString, payload);
    QCOMPARE(CmdOut_PowerOffReset(power), STATUS_OK);
    // Reads back the request as the service received it, so the encoding is checked and not just
    // the returned status.
    QCOMPARE(controlAnswer(QStringLiteral("last 0x400a1000")), QStringLiteral("OK ") + payload);
    // The service took it: the program leaves the rest to it.
    QVERIFY(m_power->calls().isEmpty());
}

// In these rows the service is reachable and answers, only not with a valid acceptance. A refusal
// gives STATUS_BAD_CMD_ARG whichever of the two status values it carries; a reply whose header
// does not match the request gives STATUS_BAD_CMD_FORMAT.
void tst_SelfTestPowerCommands::powerRefusalOrWrongReplyRunsNothingLocally_data()
{
    QTest::addColumn<POWER_T>("power");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<STATUS_T>("expected");
    QTest::newRow("shutdown refused with status 1")
        << POWER_SHUTDOWN << QStringLiteral("status value=1") << STATUS_BAD_CMD_ARG;
    QTest::newRow("reboot refused with status 2")
        << POWER_REBOOT << QStringLiteral("status value=2") << STATUS_BAD_CMD_ARG;
    QTest::newRow("reboot answered with another transaction")
        << POWER_REBOOT << QStringLiteral("wrong-tid") << STATUS_BAD_CMD_FORMAT;
    QTest::newRow("shutdown answered with another code")
        << POWER_SHUTDOWN << QStringLiteral("wrong-code") << STATUS_BAD_CMD_FORMAT;
    QTest::newRow("reboot answered with other flags")
        << POWER_REBOOT << QStringLiteral("wrong-flags") << STATUS_BAD_CMD_FORMAT;
}

void tst_SelfTestPowerCommands::powerRefusalOrWrongReplyRunsNothingLocally()
{
    QFETCH(POWER_T, power);
    QFETCH(QString, fault);
    QFETCH(STATUS_T, expected);
    // Aims the fault at the power request's code, so the state exchanges that cleanup makes are
    // not its target.
    control(QStringLiteral("fault ") + fault + QStringLiteral(" code=0x400a1000 next=1"));
    QCOMPARE(CmdOut_PowerOffReset(power), expected);
    QVERIFY(m_power->calls().isEmpty());
}

// Only reboot and shutdown have a local fallback. Standby and factory reset meet the same broken
// connections and must return the error without any local action.
void tst_SelfTestPowerCommands::unreachableServiceFallsBackLocally_data()
{
    QTest::addColumn<POWER_T>("power");
    QTest::addColumn<QString>("how");
    QTest::addColumn<STATUS_T>("expected");
    QTest::addColumn<bool>("fallsBack");
    QTest::newRow("reboot, connection closed before the reply")
        << POWER_REBOOT << QStringLiteral("close-before") << STATUS_TCP_READ_ERROR << true;
    QTest::newRow("shutdown, connection closed mid-reply")
        << POWER_SHUTDOWN << QStringLiteral("close-mid") << STATUS_TCP_READ_ERROR << true;
    QTest::newRow("factory reset, connection closed before the reply")
        << POWER_FACTORY << QStringLiteral("close-before") << STATUS_TCP_READ_ERROR << false;
    QTest::newRow("standby, connection closed before the reply")
        << POWER_STANDBY << QStringLiteral("close-before") << STATUS_TCP_READ_ERROR << false;
    // A hung service: it took the connection and the request, no answer came
    // within the time-out (its late answer is dropped).
    QTest::newRow("reboot, no answer within the time-out")
        << POWER_REBOOT << QStringLiteral("late ms=4600") << STATUS_TCP_TIMEOUT << true;
    QTest::newRow("shutdown, no answer within the time-out")
        << POWER_SHUTDOWN << QStringLiteral("late ms=4600") << STATUS_TCP_TIMEOUT << true;
    QTest::newRow("standby, never answered") << POWER_STANDBY << QStringLiteral("silent") << STATUS_TCP_TIMEOUT << false;
    // The kill rows carry STATUS_T(0) just to fill the column; the test accepts one of three
    // statuses there and never compares this value.
    QTest::newRow("reboot, service gone") << POWER_REBOOT << QStringLiteral("kill") << STATUS_T(0) << true;
    QTest::newRow("shutdown, service gone") << POWER_SHUTDOWN << QStringLiteral("kill") << STATUS_T(0) << true;
    QTest::newRow("factory reset, service gone") << POWER_FACTORY << QStringLiteral("kill") << STATUS_T(0) << false;
}

void tst_SelfTestPowerCommands::unreachableServiceFallsBackLocally()
{
    QFETCH(POWER_T, power);
    QFETCH(QString, how);
    QFETCH(STATUS_T, expected);
    QFETCH(bool, fallsBack);

    STATUS_T status = STATUS_OK;
    if (how == QLatin1String("kill")) {
        // Ends the process itself instead of scripting a fault, so the command meets a dead
        // connection or none at all.
        m_sim.kill();
        // Whether the watchdog noticed yet or not, the service was not reached.
        status = CmdOut_PowerOffReset(power);
        QVERIFY2(status == STATUS_TCP_WRITE_ERROR || status == STATUS_TCP_READ_ERROR
                     || status == STATUS_TCP_NOT_CONNECTED,
                 qPrintable(QString::number(status, 16)));
    } else {
        control(QStringLiteral("fault ") + how + QStringLiteral(" code=0x400a1000 next=1"));
        status = CmdOut_PowerOffReset(power);
        QCOMPARE(status, expected);
    }

    const QVector<POWER_T> calls = m_power->calls();
    if (!fallsBack) {
        QVERIFY(calls.isEmpty());
        return;
    }
    // Exactly one call, with the action that was asked for: a fallback that ran twice or with
    // another action fails here.
    QCOMPARE(calls, QVector<POWER_T>{power});
}

void tst_SelfTestPowerCommands::fallbackRunsOutsideTheCommandLock()
{
    // Stays -1 if the fallback never ran, and becomes 0 if the lock was held or 1 if it was free,
    // so the final check also proves that the fallback was reached.
    std::atomic<int> lockFree{-1};
    setPowerFallback([&lockFree](POWER_T) {
        // Another thread must be able to take the command lock meanwhile.
        std::thread other([&lockFree] {
            // The attempt needs its own thread: the calling thread may not try a plain mutex it
            // already holds, and with a recursive one it would succeed and prove nothing. Taking
            // the type from the reference avoids naming the mutex class.
            auto& lock = systemOutCommandsLock();
            std::unique_lock<std::decay_t<decltype(lock)>> taken(lock, std::try_to_lock);
            lockFree = taken.owns_lock() ? 1 : 0;
        });
        // Keeps the fallback on the stack until the attempt is over, so the lock is tried while
        // the fallback runs and not after it.
        other.join();
    });
    control(QStringLiteral("fault close-before code=0x400a1000 next=1"));
    // The status is kept and compared later, because a failing QCOMPARE returns at once and would
    // leave the lambda installed with a reference to a dead local.
    const STATUS_T status = CmdOut_PowerOffReset(POWER_REBOOT);
    // Back to recording before anything else can reach the fallback.
    m_power.reset(new PowerRecorder);
    QCOMPARE(status, STATUS_TCP_READ_ERROR);
    QCOMPARE(lockFree.load(), 1);
}

void tst_SelfTestPowerCommands::unknownPowerActionSendsNothing()
{
    // Compares counts before and after instead of expecting zero, since earlier tests have already
    // sent this request to the same service.
    const QString before = controlAnswer(QStringLiteral("received 0x400a1000"));
    QCOMPARE(CmdOut_PowerOffReset(POWER_T(7)), STATUS_BAD_CMD_ARG);
    QCOMPARE(controlAnswer(QStringLiteral("received 0x400a1000")), before);
    QVERIFY(m_power->calls().isEmpty());
}

void tst_SelfTestPowerCommands::rebootDropsTheLinkAndRefusesForAWhile()
{
    // Both spies exist before the command is sent, so a drop that follows the reply at once is not
    // missed.
    QSignalSpy down(API_SignalMaster::instance(), &API_SignalMaster::TcpDisconnected);
    QSignalSpy up(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected);
    QCOMPARE(CmdOut_PowerOffReset(POWER_REBOOT), STATUS_OK);
    QTRY_VERIFY(!down.isEmpty());
    // Looked at right after the drop, while the offline time set in initTestCase still runs. Much
    // later the port would be open again.
    QVERIFY(!portAccepts(m_sim.port()));
    QTRY_VERIFY_WITH_TIMEOUT(!up.isEmpty(), 10000);
    QVERIFY(m_power->calls().isEmpty());
}

void tst_SelfTestPowerCommands::factoryResetRestoresParametersAndClearsTheDatabase()
{
    PARAMETER_CONTENT_TYPES standby;
    // 600 differs from the 1800 expected after the reset, so the later check cannot pass on a
    // value that was never changed.
    standby.parameterInt = 600;
    QCOMPARE(CmdOut_SetParameter(PARAMETER_DEFAULT_STANDBY_TIME, standby), STATUS_OK);
    const QString parameter = QStringLiteral("parameter %1").arg(int(PARAMETER_DEFAULT_STANDBY_TIME));
    QCOMPARE(controlAnswer(parameter), QStringLiteral("OK 600"));
    control(QStringLiteral("job-add web-1 Fender"));
    QCOMPARE(controlAnswer(QStringLiteral("jobs")), QStringLiteral("OK 1"));
    SystemStatus before;
    QCOMPARE(CmdOut_GetState(before), STATUS_OK);

    QCOMPARE(CmdOut_PowerOffReset(POWER_FACTORY), STATUS_OK);

    QCOMPARE(controlAnswer(QStringLiteral("jobs")), QStringLiteral("OK 0"));
    QCOMPARE(controlAnswer(parameter), QStringLiteral("OK 1800"));
    SystemStatus after;
    QCOMPARE(CmdOut_GetState(after), STATUS_OK);
    // The reset must move the job and settings counters in the state reply. How far they move is
    // left open.
    QVERIFY(after.getJobID() != before.getJobID());
    QVERIFY(after.getSettingsID() != before.getSettingsID());
    QVERIFY(m_power->calls().isEmpty());
}

// The class with Q_OBJECT sits in a .cpp, so its meta-object code has to be included below, after
// the class definition.
VELMARIN_TEST_GUILESS_MAIN(tst_SelfTestPowerCommands)
#include "tst_selftestpowercommands.moc"

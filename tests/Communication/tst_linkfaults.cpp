/*
 * Runs the client's link against a simulated service that can be told to misbehave, and checks
 * which status a broken reply gives and whether the connection survives it. A test arms a fault
 * over the control channel, sends a command over the link, then sends another to see that the
 * stream is still in step or has been reopened. The tests share one simulated service and one
 * connection, so init() clears leftover faults and cleanup() waits for the link. State values are
 * changed between commands, so that a stale reply can be told from a fresh one.
 */
#include "CmdData.h"
#include "CommandShape.h"
#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "LogCapture.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemOutCommands.h"
#include "SystemStatus.h"
#include "TcpClient.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The fault lines below spell the same code as code=0x10000000; the two must agree, or the fault
// would not hit this command.
constexpr long kGetState = 0x10000000;

// The state command in the shared command shape, with a time-out of the test's choosing.
STATUS_T getState(SystemStatus& status, int timeoutMs)
{
    // As a validated command it does not hand the service's number through: a reply with status 7
    // comes back as STATUS_BAD_CMD_ARG.
    return runCommand(systemOutCommandsLock(), {kGetState, kValidated, timeoutMs}, noArguments,
                      [&](CmdData& reply) { readStateReply(reply, status); });
}

// The state command as an unvalidated one that returns the reply's status.
STATUS_T getStateOwnCheck(int timeoutMs)
{
    // The lambda's result is the result of the command, so a reply with status 7 comes back as
    // STATUS_T(7).
    return runCommand(systemOutCommandsLock(), {kGetState, kOwnStatusCheck, timeoutMs}, noArguments,
                      [](CmdData& reply) { return STATUS_T(reply.getStatus()); });
}

} // namespace

class tst_LinkFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stateExchange();
    void injectedFaults_data();
    void injectedFaults();
    void lateReplyArrivingDuringTheNextCommand();
    void lateReplyWaitingBeforeTheNextSend();
    void lateReplyNeverAnswersAnUnvalidatedCommand();
    void unvalidatedRepliesAreMatchedToo_data();
    void unvalidatedRepliesAreMatchedToo();
    void memoryReplyWithTooFewValues();
    void initTwiceKeepsOneClient();

private:
    void control(const QString& line) { m_sim.control(line); }

    ServiceSimRunner m_sim;
};

void tst_LinkFaults::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    // A failure here keeps Qt Test from running any of the test functions, which could do nothing
    // without the link.
    QVERIFY(ServiceLink::startAndConnect(m_sim));
}

void tst_LinkFaults::init()
{
    // A fault armed with next=1 that no command has used up would otherwise hit the first command
    // of the following test or row.
    control(QStringLiteral("clear-faults"));
}

void tst_LinkFaults::cleanup()
{
    // Whatever a test did, the link is up again for the next.
    QTRY_VERIFY(Commands::instance()->client()->isConnected());
}

void tst_LinkFaults::stateExchange()
{
    // Two different numbers, so that a reply read with the two fields exchanged would fail.
    control(QStringLiteral("state percent 42"));
    control(QStringLiteral("state charge 63"));
    SystemStatus status;
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    QCOMPARE(status.getPercentComplete(), 42);
    QCOMPARE(status.getBatteryChargePercent(), 63);
}

void tst_LinkFaults::injectedFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<uint>("expected");
    // The fault leaves the stream where no packet can be found again: the
    // client drops the connection and the watchdog opens a new one.
    QTest::addColumn<bool>("reconnects");

    // A time-out with nothing received leaves the stream between two packets, so the connection is
    // kept; compare the row that announces ten bytes too many.
    QTest::newRow("no reply") << "fault silent" << uint(STATUS_TCP_TIMEOUT) << false;
    QTest::newRow("closed before the reply") << "fault close-before" << uint(STATUS_TCP_READ_ERROR) << true;
    QTest::newRow("closed in the middle of the reply") << "fault close-mid" << uint(STATUS_TCP_READ_ERROR) << true;
    QTest::newRow("length field below four") << "fault length value=3" << uint(STATUS_DATA_TOO_SMALL) << true;
    QTest::newRow("packet shorter than a header") << "fault length value=8 bytes=8" << uint(STATUS_DATA_TOO_SMALL)
                                                  << false;
    // 14 bytes are the 12 of length, transaction and command code plus two of the four status
    // bytes. As many bytes come as are announced, so the next packet is found.
    QTest::newRow("reply without a whole status") << "fault length value=14 bytes=14"
                                                  << uint(STATUS_DATA_TOO_SMALL) << false;
    // All 700000 bytes can be read and thrown away, which leaves the stream at the next packet; in
    // the row after this one they never come.
    QTest::newRow("oversize reply, all of it sent") << "fault length value=700000 bytes=700000"
                                                    << uint(STATUS_DATA_TOO_BIG) << false;
    QTest::newRow("oversize reply, most of it missing") << "fault length value=700000" << uint(STATUS_DATA_TOO_BIG)
                                                        << true;
    // The client waits for ten bytes that do not come and runs out of time in the middle of a
    // packet. Bytes arriving later could not be told from the missing ones, hence the new
    // connection.
    QTest::newRow("longer announced than sent") << "fault length delta=10" << uint(STATUS_TCP_TIMEOUT) << true;
    QTest::newRow("other transaction identifier") << "fault wrong-tid" << uint(STATUS_BAD_CMD_FORMAT) << false;
    QTest::newRow("other command code") << "fault wrong-code" << uint(STATUS_BAD_CMD_FORMAT) << false;
    QTest::newRow("command flags on the reply") << "fault wrong-flags" << uint(STATUS_BAD_CMD_FORMAT) << false;
    QTest::newRow("payload cut short") << "fault truncate keep=10" << uint(STATUS_BAD_CMD_FORMAT) << false;
    QTest::newRow("status 7") << "fault status value=7" << uint(STATUS_BAD_CMD_ARG) << false;
    QTest::newRow("reply in one-byte pieces") << "fault chunks bytes=1 ms=1" << uint(STATUS_OK) << false;
    // The budget is kept in milliseconds: 500 ms are not cut down to none.
    QTest::newRow("reply 200 ms late within 500 ms") << "fault late ms=200" << uint(STATUS_OK) << false;
}

void tst_LinkFaults::injectedFaults()
{
    QFETCH(QString, fault);
    QFETCH(uint, expected);
    QFETCH(bool, reconnects);

    // The spy has to exist before the fault is armed, so that the count of zero at the end covers
    // the whole test.
    QSignalSpy reconnected(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected);
    control(fault + QStringLiteral(" code=0x10000000 next=1"));
    control(QStringLiteral("state percent 17"));
    SystemStatus status;
    QCOMPARE(getState(status, 500), STATUS_T(expected));

    if (reconnects) {
        // Commands before the new connection fail with a status; none ends the program.
        QVERIFY(getState(status, 200) != STATUS_OK);
        QVERIFY(getState(status, 200) != STATUS_OK);
        QVERIFY(reconnected.wait(TestSupport::bound(5000)));
    }
    // 29 instead of 17 shows that the answer was made for this command and is not left over from
    // the faulty one.
    control(QStringLiteral("state percent 29"));
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    QCOMPARE(status.getPercentComplete(), 29);
    if (!reconnects)
        QCOMPARE(reconnected.count(), 0);
}

// Covers a late reply that comes in while the client is already waiting for the next answer. The
// service holds the first reply back for 600 ms, the command gives up after 150 ms, and the second
// command's 3000 ms are ample for both replies.
void tst_LinkFaults::lateReplyArrivingDuringTheNextCommand()
{
    LogCapture log;
    control(QStringLiteral("state percent 11"));
    control(QStringLiteral("fault late ms=600 code=0x10000000 next=1"));
    SystemStatus status;
    QCOMPARE(getState(status, 150), STATUS_TCP_TIMEOUT);

    // The service answers in order: the late reply comes first, carrying 11.
    control(QStringLiteral("state percent 77"));
    // The wait must go on after the foreign transaction is dropped. Taking the first packet as the
    // answer would give 11, and treating it as an error would fail the command.
    QCOMPARE(getState(status, 3000), STATUS_OK);
    QCOMPARE(status.getPercentComplete(), 77);
    QVERIFY(log.containsLineStartingWith(QStringLiteral("TCP: Dropping late reply of transaction")));
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
}

// Covers the other order: the late reply is already in the receive buffer when the next command is
// sent, so it is flushed before sending and not dropped during the wait.
void tst_LinkFaults::lateReplyWaitingBeforeTheNextSend()
{
    LogCapture log;
    control(QStringLiteral("state percent 12"));
    control(QStringLiteral("fault late ms=300 code=0x10000000 next=1"));
    SystemStatus status;
    QCOMPARE(getState(status, 100), STATUS_TCP_TIMEOUT);
    // Without waiting for the bytes, the next command could be sent first, and the test would take
    // the path of the one above.
    QTRY_VERIFY(Commands::instance()->client()->pendingBytes() > 0);

    control(QStringLiteral("state percent 78"));
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    QCOMPARE(status.getPercentComplete(), 78);
    QVERIFY(log.containsLineStartingWith(QStringLiteral("TCP Flushing out of recv buffer: 1")));
}

void tst_LinkFaults::lateReplyNeverAnswersAnUnvalidatedCommand()
{
    // A late "status 0" must not pass for the answer of a command that
    // decides by the status alone.
    control(QStringLiteral("fault late ms=500 code=0x10000000 next=1"));
    // The reply comes 500 ms late against a budget of 100 ms, so its status 0 is still on the way
    // when the next command goes out.
    QCOMPARE(getStateOwnCheck(100), STATUS_TCP_TIMEOUT);
    control(QStringLiteral("fault status value=7 code=0x10000000 next=1"));
    // Two replies arrive here, 0 for the old transaction and 7 for this one. Only matching by
    // transaction gives 7.
    QCOMPARE(getStateOwnCheck(3000), STATUS_T(7));
    QCOMPARE(getStateOwnCheck(3000), STATUS_OK);
}

void tst_LinkFaults::unvalidatedRepliesAreMatchedToo_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("other transaction identifier") << "fault wrong-tid";
    QTest::newRow("other command code") << "fault wrong-code";
    QTest::newRow("command flags on the reply") << "fault wrong-flags";
}

void tst_LinkFaults::unvalidatedRepliesAreMatchedToo()
{
    QFETCH(QString, fault);
    control(fault + QStringLiteral(" code=0x10000000 next=1"));
    // The altered reply still has a status that could be read; the header check has to come first
    // even where the command judges the status itself.
    QCOMPARE(getStateOwnCheck(500), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(getStateOwnCheck(500), STATUS_OK);
}

void tst_LinkFaults::memoryReplyWithTooFewValues()
{
    // The one length fault that survives the framing: a reply whose own count
    // says fewer values than the record has.
    control(QStringLiteral("set memory.values 9"));
    MEMORY_INFO_T memory;
    // A value no reply would bring: finding it unchanged shows that the failed command wrote
    // nothing to this field.
    memory.numJobs = -5;
    QCOMPARE(CmdOut_GetMemoryInfo(memory), STATUS_DATA_INVALID_LENGTH);
    QCOMPARE(memory.numJobs, -5);
    // The ten values of a whole record are put back, since clear-faults is for faults and this is
    // a setting. The state command in between shows that the short reply left the stream in step.
    control(QStringLiteral("set memory.values 10"));
    SystemStatus status;
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    QCOMPARE(CmdOut_GetMemoryInfo(memory), STATUS_OK);
}

void tst_LinkFaults::initTwiceKeepsOneClient()
{
    // The pointer is compared, not just the connection: a second client would leave holders of the
    // first one with a stale pointer.
    TcpClient* const first = Commands::instance()->client();
    Commands::instance()->Init();
    QCOMPARE(Commands::instance()->client(), first);
    SystemStatus status;
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
}

// The moc include after this line is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
VELMARIN_TEST_GUILESS_MAIN(tst_LinkFaults)
#include "tst_linkfaults.moc"

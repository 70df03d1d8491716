/*
 * Checks how a reply is matched to the command it should answer, and how a mismatch or a non-zero
 * status reaches the caller as a thrown STATUS_T. Packets are built field by field, flattened to
 * wire bytes and parsed again, so both sides of the check have been through the packet parser. The
 * last test sends through the shared Commands instance with no client set up.
 */
#include "CmdData.h"
#include "Commands.h"
#include "TestSupport.h"

#include <QTest>

namespace {

QByteArray command(long code, short transaction, char flags = char(0x80))
{
    CmdData c;
    c.setCommandCode(code);
    c.setTransactionID(transaction);
    c.setFlags(flags);
    return c.getFullCmd();
}

QByteArray response(long code, short transaction, long status)
{
    CmdData r;
    r.setCommandCode(code);
    r.setTransactionID(transaction);
    r.setFlags(0);
    r.setIsResponse(true);
    r.setStatus(status);
    return r.getFullCmd();
}

} // namespace

class tst_Commands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void replyCheck_data();
    void replyCheck();
    void statusLogNamesCodeAndStatus();
    void notConnectedBeforeInit();
};

void tst_Commands::replyCheck_data()
{
    // Both packets as their wire bytes.
    QTest::addColumn<QByteArray>("cmdBytes");
    QTest::addColumn<QByteArray>("replyBytes");
    QTest::addColumn<bool>("answers");
    // The status validateResponse should throw. 0 stands for a normal return, because replyCheck
    // starts from 0 and changes it only in the catch.
    QTest::addColumn<uint>("validated");

    const long code = 0x10000000;
    QTest::newRow("matching reply, status 0") << command(code, 5) << response(code, 5, 0) << true << uint(0);
    // Answering is about identity, not success: status 7 still makes this the reply to the
    // command, but validation turns it into STATUS_BAD_CMD_ARG.
    QTest::newRow("matching reply, status 7") << command(code, 5) << response(code, 5, 7) << true << uint(STATUS_BAD_CMD_ARG);
    QTest::newRow("other transaction") << command(code, 5) << response(code, 4, 0) << false << uint(STATUS_BAD_CMD_FORMAT);
    QTest::newRow("other code") << command(code, 5) << response(0x10000040, 5, 0) << false << uint(STATUS_BAD_CMD_FORMAT);
    // Flags other than 0 make the packet a command, not a reply.
    QTest::newRow("echoed command") << command(code, 5) << command(code, 5) << false << uint(STATUS_BAD_CMD_FORMAT);
    // Code and transaction agree here, so it is the command's own flags that make the match fail.
    QTest::newRow("command flags not 0x80") << command(code, 5, 0x40) << response(code, 5, 0) << false
                                            << uint(STATUS_BAD_CMD_FORMAT);
    // Transaction identifiers are 16 bits on the wire: 65535 reads back as -1.
    QTest::newRow("transaction 65535") << command(code, short(-1)) << response(code, short(-1), 0) << true << uint(0);
}

void tst_Commands::replyCheck()
{
    QFETCH(QByteArray, cmdBytes);
    QFETCH(QByteArray, replyBytes);
    const CmdData cmd(cmdBytes);
    const CmdData reply(replyBytes);
    QFETCH(bool, answers);
    QFETCH(uint, validated);

    QCOMPARE(responseAnswers(cmd, reply), answers);
    uint thrown = 0;
    try {
        validateResponse(cmd, reply);
    } catch (STATUS_T status) {
        thrown = status;
    }
    QCOMPARE(thrown, validated);
}

void tst_Commands::statusLogNamesCodeAndStatus()
{
    // Has to be announced before the call that logs it. The 7 is the reply's own status, which the
    // log keeps while the exception carries STATUS_BAD_CMD_ARG.
    QTest::ignoreMessage(QtDebugMsg, "Invalid status in command 0x41000110 7");
    try {
        validateResponse(CmdData(command(0x41000110, 9)), CmdData(response(0x41000110, 9, 7)));
        QFAIL("a non-zero status passed");
    } catch (STATUS_T status) {
        QCOMPARE(status, STATUS_BAD_CMD_ARG);
    }
    QTest::ignoreMessage(QtDebugMsg, "Invalid response in command 0x41000110");
    // Transaction 8 against 9 is a mismatch, so the other message is logged, without a status.
    QVERIFY_EXCEPTION_THROWN(validateResponse(CmdData(command(0x41000110, 9)), CmdData(response(0x41000110, 8, 0))),
                             STATUS_T);
}

void tst_Commands::notConnectedBeforeInit()
{
    // Without a client every exchange fails the same way, logged by the dispatcher.
    CmdData cmd(command(0x10000000, 0));
    QTest::ignoreMessage(QtDebugMsg, "Error 0x04 in command 0x10000000");
    uint thrown = 0;
    try {
        Commands::instance()->sendAndReceive(cmd, true, 100);
    } catch (STATUS_T status) {
        thrown = status;
    }
    QCOMPARE(thrown, uint(STATUS_TCP_NOT_CONNECTED));
}

VELMARIN_TEST_GUILESS_MAIN(tst_Commands)
#include "tst_commands.moc"

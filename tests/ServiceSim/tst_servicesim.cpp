// service-sim seen from a plain socket, byte by byte: no codec or client of
// the program's is used here, so the stand-in is checked on its own terms.

#include "ServiceSimRunner.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTest>

namespace {

const quint32 kState = 0x10000000;
const quint32 kErrors = 0x10000020;
const quint32 kResetErrors = 0x10000022;
const quint32 kInterface = 0x10000100;
const quint32 kConnectedNetwork = 0x400a0d20;

// fromHex() skips characters that are not hex digits, so the spaces in the expected strings only
// group the fields.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// Emits the lowest bytes of v, least significant first, and drops whatever does not fit the width:
// le(7, 4) is 07 00 00 00. The width may be at most 8, since v has 64 bits.
QByteArray le(quint64 v, int width)
{
    QByteArray b;
    for (int i = 0; i < width; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// The header is 12 bytes: length 4, transaction 2, flags 1, a zero byte and code 4. The length
// counts the whole packet including itself, so a version request with its 4-byte payload starts
// with 10 00 00 00. The default flag byte 0x80 marks a command.
QByteArray command(quint16 tid, quint32 code, const QByteArray& payload = QByteArray(), char flags = char(0x80))
{
    return le(12 + payload.size(), 4) + le(tid, 2) + QByteArray(1, flags) + QByteArray(1, '\0') + le(code, 4) + payload;
}

// A reply's header is 16 bytes, four more than a command's, because the status follows the code;
// the flag byte is 0. An error list with no entries has a 4-byte payload and so starts with 14 00
// 00 00, which is 20. A negative status is sent as two's complement: -4 becomes fc ff ff ff.
QByteArray response(quint16 tid, quint32 code, qint32 status, const QByteArray& payload = QByteArray())
{
    return le(16 + payload.size(), 4) + le(tid, 2) + QByteArray(2, '\0') + le(code, 4) + le(quint32(status), 4)
        + payload;
}

// A blocking client for one connection: send() writes, read() and packet() wait for the reply, and
// no event loop is needed. The service keeps one connection at a time, so building a second link
// to the same service ends the first. Waits are limited by a time bound, so a silent service makes
// a comparison fail and does not hang the test.
class RawLink
{
public:
    // Does not fail by itself. A test that wants to tell a refused connection from a bad reply
    // checks connected first.
    explicit RawLink(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        connected = socket.waitForConnected(TestSupport::bound(5000));
    }

    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        // Pushes the bytes out before returning, so that consecutive calls leave as separate
        // writes; framesByLengthField() depends on that.
        socket.waitForBytesWritten(TestSupport::bound(5000));
    }

    // Exactly n bytes, or fewer when the connection closed or time ran out.
    QByteArray read(int n, int timeoutMs = 5000)
    {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < n) {
            // Buffered bytes are taken before the connection state is looked at, so what arrived
            // ahead of a close is still returned.
            if (socket.bytesAvailable() > 0) {
                got += socket.read(n - got.size());
                // Counts the reads that found data, not network packets: pieces that arrive
                // together count once. splitIntoChunks() uses it.
                ++arrivals;
                continue;
            }
            // The time limit covers the whole call. A reply that trickles in does not get a new
            // allowance with each piece.
            const qint64 left = TestSupport::bound(timeoutMs) - clock.elapsed();
            if (left <= 0 || socket.state() != QAbstractSocket::ConnectedState)
                break;
            socket.waitForReadyRead(int(left));
        }
        return got;
    }

    // One packet, framed by its length field.
    QByteArray packet()
    {
        const QByteArray head = read(4);
        if (head.size() < 4)
            return head;
        quint32 length = 0;
        // The cast to quint8 matters where char is signed: a byte of 0x80 or more would be
        // sign-extended and overwrite the higher bytes of the length.
        for (int i = 0; i < 4; ++i)
            length |= quint32(quint8(head.at(i))) << (8 * i);
        // The length includes its own four bytes, so a length of 20 leaves 16 to read. For a
        // length below 4 the count is zero or negative, and read() returns nothing.
        return head + read(int(length) - 4);
    }

    bool waitClosed()
    {
        // Checked first because waitForDisconnected() returns false and prints a warning on a
        // socket that is already unconnected, and unexpected warnings fail these tests.
        if (socket.state() == QAbstractSocket::UnconnectedState)
            return true;
        // The state is looked at again in case the wait returns false although the connection has
        // ended. Bytes received before the close stay readable through the socket.
        return socket.waitForDisconnected(TestSupport::bound(5000)) || socket.state() == QAbstractSocket::UnconnectedState;
    }

    QTcpSocket socket;
    bool connected = false;
    int arrivals = 0;
};

} // namespace

// Tests steer the service with control lines through sendControl() and watch its replies over a
// RawLink. Most share m_sim, which init() brings back to a known start before each of them; those
// that need an untouched service or a scenario start a runner of their own.
class TestServiceSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void echoesCodeAndTransaction_data();
    void echoesCodeAndTransaction();
    void stateReplyOfAnIdleService();
    void stateReplyOfAFreshServiceShowsItsWifiConnected();
    void stateReplyCarriesTheModel();
    void errorListAndReset();
    void interfaceVersion_data();
    void interfaceVersion();
    void commandWithoutCommandFlag();
    void framesByLengthField();
    void newConnectionReplacesOld();
    void operationPhase();
    void receivedByCode();

    void spoiledBytes_data();
    void spoiledBytes();
    void closeBeforeReplying();
    void closeMidReply_data();
    void closeMidReply();
    void neverAnswers();
    void answersLate();
    void splitIntoChunks();
    void ruleScope();
    void badControlLines_data();
    void badControlLines();
    void readmeExampleLines_data();
    void readmeExampleLines();
    void aHashBelongsToTheLine();
    void scenarioFile();
    void badScenarioStopsStart();
    void restartKeepsPort();

private:
    // Shared by the tests, so counters, Wi-Fi values and the like carry over from one test to the
    // next unless a test sets them.
    ServiceSimRunner m_sim;
};

void TestServiceSim::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    QVERIFY(m_sim.start());
}

void TestServiceSim::cleanupTestCase()
{
    m_sim.stop();
}

// Resets the faults, the error list and the state, and nothing else. A test that pins the clock
// therefore sets it back to now itself.
void TestServiceSim::init()
{
    // A test may leave the service stopped: the "quit" line does, and so does kill() in
    // restartKeepsPort().
    if (!m_sim.isRunning())
        QVERIFY(m_sim.start());
    QCOMPARE(m_sim.sendControl(QStringLiteral("clear-faults")), QStringLiteral("OK"));
    QCOMPARE(m_sim.sendControl(QStringLiteral("clear-errors")), QStringLiteral("OK"));
    QCOMPARE(m_sim.sendControl(QStringLiteral("state state INIT")), QStringLiteral("OK"));
}

void TestServiceSim::echoesCodeAndTransaction_data()
{
    QTest::addColumn<quint16>("tid");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<qint32>("status");
    QTest::addColumn<int>("replySize");

    // The reply size is the 16-byte header plus payload: 34 bytes for the state give 50, and an
    // empty error list is just its 4-byte count, giving 20.
    QTest::newRow("state") << quint16(5) << kState << QByteArray() << 0 << 50;
    QTest::newRow("interface version 7, transaction 0xffff") << quint16(0xffff) << kInterface << le(7, 4) << 0 << 16;
    QTest::newRow("error list") << quint16(0x1234) << kErrors << QByteArray() << 0 << 20;
    QTest::newRow("unknown code: status 1, no payload") << quint16(77) << quint32(0x12345678) << QByteArray() << 1 << 16;
    QTest::newRow("unknown code with payload") << quint16(78) << quint32(0x7fffffff) << hex("010203") << 1 << 16;
}

void TestServiceSim::echoesCodeAndTransaction()
{
    QFETCH(quint16, tid);
    QFETCH(quint32, code);
    QFETCH(QByteArray, payload);
    QFETCH(qint32, status);
    QFETCH(int, replySize);

    RawLink link(m_sim.port());
    QVERIFY(link.connected);
    link.send(command(tid, code, payload));
    const QByteArray reply = link.packet();
    QCOMPARE(reply.size(), replySize);
    QCOMPARE(reply.mid(0, 4), le(replySize, 4));
    QCOMPARE(reply.mid(4, 2), le(tid, 2));
    // The command flag must not come back: a reply carries 0 where the command had 0x80.
    QCOMPARE(int(reply.at(6)), 0);
    QCOMPARE(reply.mid(8, 4), le(code, 4));
    QCOMPARE(reply.mid(12, 4), le(quint32(status), 4));
}

void TestServiceSim::stateReplyOfAnIdleService()
{
    QCOMPARE(m_sim.sendControl(QStringLiteral("state clock 2023-05-15T10:30:00")), QStringLiteral("OK"));
    RawLink link(m_sim.port());
    link.send(command(1, kState));
    const QByteArray reply = link.packet();
    // The clock is released before the first check on the reply, so a failing check cannot leave
    // it pinned for later tests.
    m_sim.sendControl(QStringLiteral("state clock now"));
    QCOMPARE(reply.size(), 16 + 34);
    const QByteArray p = reply.mid(16);
    QCOMPARE(int(p.at(0)), 2);                 // STATE_INIT
    QCOMPARE(int(p.at(2)), 0);                 // no errors
    // Year since 1900, month from 0, day, hour, minute, second: 7b is 123 for 2023, 04 is May, 0f
    // is 15, 0a is 10, 1e is 30.
    QCOMPARE(p.mid(3, 6), hex("7b040f0a1e00")); // the clock
    // The last eight bytes are two 4-byte fields, the settings bits and the number of entity
    // changes; the changes themselves would follow.
    QCOMPARE(p.mid(26, 8), QByteArray(8, '\0')); // no settings bits, no entity changes
}

void TestServiceSim::stateReplyOfAFreshServiceShowsItsWifiConnected()
{
    // Its own service: no control line has touched the Wi-Fi yet.
    ServiceSimRunner fresh;
    QVERIFY(fresh.start());
    RawLink link(fresh.port());
    QVERIFY(link.connected);
    // The network is asked for first, so that the two status bytes below can be held against what
    // the same service says about its connection.
    link.send(command(1, kConnectedNetwork));
    const QByteArray network = link.packet();
    QCOMPARE(network.mid(12, 4), le(0, 4));
    QVERIFY(network.mid(16).contains("Workshop"));
    link.send(command(2, kState));
    const QByteArray p = link.packet().mid(16);
    QCOMPARE(p.size(), 34);
    QCOMPARE(int(p.at(11)), 1); // WIFI_STATUS_CONNECTED, as the network list and the address say
    QCOMPARE(int(p.at(12)), 3); // Workshop's level
}

void TestServiceSim::stateReplyCarriesTheModel()
{
    // The values differ from one another where they can, so that two swapped fields would show in
    // the comparison.
    for (const char* line : {"state state MEASURING", "state percent 40", "state clock 2023-05-15T10:30:00",
                             "state battery 0", "state charge 77", "state wifi 1", "state wifi-level 3", "state usb 1",
                             "counter measure 65535", "counter job 7", "counter settings 200",
                             "settings-bits 0x30005", "entity 1007 2 JobA", "entity 1 5",
                             "error 2044 1 2 Lamp", "error 7 1 1"})
        QCOMPARE(m_sim.sendControl(QString::fromLatin1(line)), QStringLiteral("OK"));

    RawLink link(m_sim.port());
    link.send(command(2, kState));
    // In order: state 3, 40 percent (28), two errors, the clock, battery 0, charge 77 (4d), Wi-Fi
    // 1, level 3, USB 1, four zero bytes, then the counters 65535, 7 and 200 (ffff, 0700, c8) and
    // three zero bytes. That makes 26 bytes. The bits 0x30005 follow as 05000300. An entity is its
    // id (1007 is ef030000), the name's length, the name and the second number of its control
    // line; entity 1 has no name, so its length is 0.
    const QByteArray expected = hex("03 28 02 7b040f0a1e00 00 4d 01 03 01 00000000"
                                    "ffff 0700 c8 000000"
                                    "05000300"                       // settings bits
                                    "02000000"                       // two entity changes
                                    "ef030000 04000000 4a6f6241 02000000"
                                    "01000000 00000000 05000000");
    // Both sides are turned into spaced hex so that a failure shows readable bytes.
    QCOMPARE(link.packet().mid(16).toHex(' '), expected.toHex(' '));

    // Settings bits and entity changes are delivered once; the rest stays.
    link.send(command(3, kState));
    const QByteArray again = link.packet();
    m_sim.sendControl(QStringLiteral("state clock now"));
    QCOMPARE(again.size(), 50);
    // The first 26 bytes can be compared exactly because the clock is still pinned; only the two
    // fields behind them fall back to zero.
    QCOMPARE(again.mid(16, 26).toHex(' '), expected.left(26).toHex(' '));
    QCOMPARE(again.mid(16 + 26, 8), QByteArray(8, '\0'));
}

void TestServiceSim::errorListAndReset()
{
    QCOMPARE(m_sim.sendControl(QStringLiteral("state clock 2023-05-15T10:30:00")), QStringLiteral("OK"));
    QCOMPARE(m_sim.sendControl(QStringLiteral("error 2044 3 1 Cal \u00e9")), QStringLiteral("OK"));
    QCOMPARE(m_sim.sendControl(QStringLiteral("error -1 2 9")), QStringLiteral("OK"));
    // The clock runs again before the list is read, so the pinned time in the records below shows
    // that an error is stamped when it is raised and not when it is listed.
    m_sim.sendControl(QStringLiteral("state clock now"));

    RawLink link(m_sim.port());
    link.send(command(10, kErrors));
    const QByteArray list = hex("02000000"
                                "01 fc07 0300 7b040f0a1e00 00000000 06000000 43616c20c3a9"
                                "09 ffff 0200 7b040f0a1e00 00000000 00000000");
    QCOMPARE(link.packet().toHex(' '), response(10, kErrors, 0, list).toHex(' '));

    link.send(command(11, kState));
    // Byte 2 of the state payload is the number of errors, here behind the 16-byte header.
    QCOMPARE(int(link.packet().at(16 + 2)), 2);

    // A reset must show in both places, as a list with count 0 and as a zero in the state reply.
    link.send(command(12, kResetErrors));
    QCOMPARE(link.packet(), response(12, kResetErrors, 0));
    link.send(command(13, kErrors));
    QCOMPARE(link.packet(), response(13, kErrors, 0, le(0, 4)));
    link.send(command(14, kState));
    QCOMPARE(int(link.packet().at(16 + 2)), 0);
}

void TestServiceSim::interfaceVersion_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<qint32>("status");

    // Only version 7 passes; its neighbours 6 and 8 are refused with status 2. A payload too short
    // to hold the 4-byte number gets status 3 instead, so a format error is told apart from a
    // refused version.
    QTest::newRow("version 7 accepted") << le(7, 4) << 0;
    QTest::newRow("version 6 refused") << le(6, 4) << 2;
    QTest::newRow("version 8 refused") << le(8, 4) << 2;
    QTest::newRow("no version: format error") << QByteArray() << 3;
    QTest::newRow("half a version: format error") << hex("0700") << 3;
}

void TestServiceSim::interfaceVersion()
{
    QFETCH(QByteArray, payload);
    QFETCH(qint32, status);
    RawLink link(m_sim.port());
    link.send(command(4, kInterface, payload));
    QCOMPARE(link.packet(), response(4, kInterface, status));
}

void TestServiceSim::commandWithoutCommandFlag()
{
    RawLink link(m_sim.port());
    // A state request that differs from a normal one by its flag byte 0 and four payload bytes.
    // The reply is a bare header with status 3, without any state.
    link.send(command(6, kState, QByteArray(4, '\0'), 0));
    QCOMPARE(link.packet(), response(6, kState, 3));
}

void TestServiceSim::framesByLengthField()
{
    RawLink link(m_sim.port());
    // Two commands in one write, the second split over two more writes.
    const QByteArray second = command(21, kInterface, le(7, 4));
    // The second command has 16 bytes, cut after 3 and after 9: the first cut is inside its length
    // field, the second inside its code. The service has to keep the unfinished part between reads
    // and still answer the first command.
    link.send(command(20, kResetErrors) + second.left(3));
    link.send(second.mid(3, 6));
    link.send(second.mid(9));
    QCOMPARE(link.packet(), response(20, kResetErrors, 0));
    QCOMPARE(link.packet(), response(21, kInterface, 0));
}

void TestServiceSim::newConnectionReplacesOld()
{
    RawLink first(m_sim.port());
    first.send(command(1, kResetErrors));
    // The exchange shows that the first link was accepted and working, so its close below can be
    // put down to the second connection.
    QCOMPARE(first.packet(), response(1, kResetErrors, 0));

    RawLink second(m_sim.port());
    QVERIFY(first.waitClosed());
    second.send(command(2, kResetErrors));
    QCOMPARE(second.packet(), response(2, kResetErrors, 0));
}

void TestServiceSim::operationPhase()
{
    QCOMPARE(m_sim.sendControl(QStringLiteral("phase MEASURING 400")), QStringLiteral("OK"));
    // A second operation is refused while one is running, and the refusal leaves the running one
    // as it is.
    QCOMPARE(m_sim.sendControl(QStringLiteral("phase CALIBRATING 400")), QStringLiteral("ERR an operation is running"));
    RawLink link(m_sim.port());
    link.send(command(1, kState));
    const QByteArray during = link.packet();
    QCOMPARE(int(during.at(16)), 3);
    // Read as unsigned, as the percent is a plain byte. The operation must last beyond this first
    // exchange for the check to hold.
    QVERIFY(quint8(during.at(17)) < 100);

    int state = 3;
    quint16 tid = 2;
    // Each evaluation sends a new state request with the next transaction number and reads its
    // reply, so the polling never sees a stale answer. It ends when the service is back in state 2
    // with 100 percent.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 link.send(command(tid++, kState));
                                 const QByteArray r = link.packet();
                                 // The size is checked before the bytes are used, since at() on a
                                 // reply cut short would be out of range; -1 simply makes the try
                                 // fail.
                                 state = r.size() == 50 ? r.at(16) : -1;
                                 return state == 2 && quint8(r.at(17)) == 100;
                             }()),
                             5000);
}

void TestServiceSim::receivedByCode()
{
    // The count covers the service's whole run, including commands from earlier tests, so the test
    // compares with the value from before: after "OK 5" it expects "OK 6".
    const QString before = m_sim.sendControl(QStringLiteral("received 0x10000100"));
    QVERIFY(before.startsWith(QLatin1String("OK ")));
    RawLink link(m_sim.port());
    link.send(command(1, kInterface, le(7, 4)));
    // Waiting for the reply makes sure the command has been handled before the count is asked for
    // over the control channel.
    link.packet();
    QCOMPARE(m_sim.sendControl(QStringLiteral("received 0x10000100")),
             QStringLiteral("OK ") + QString::number(before.mid(3).toInt() + 1));
    // The answer is the last payload received for that code in hex, here version 7 with its low
    // byte first.
    QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x10000100")), QStringLiteral("OK 07000000"));
    QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x7000")), QStringLiteral("ERR not received"));
}

void TestServiceSim::spoiledBytes_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("bytes");

    // The reply to the error list (tid 9) with an empty list: 14 00 00 00 | 09 00 | 00 00 | 20 00 00 10 | 0 | 0
    const QByteArray normal = response(9, kErrors, 0, le(0, 4));
    // Rewrites the length field alone and then cuts the packet to the given number of bytes; -1
    // sends it whole. The normal reply has 20 bytes, so delta=+6 announces 26 and delta=-2
    // announces 18 while 20 are sent.
    auto withLength = [&normal](quint32 length, int send) {
        QByteArray b = normal;
        b.replace(0, 4, le(length, 4));
        return send >= 0 ? b.left(send) : b;
    };
    QTest::newRow("wrong transaction: one more") << "wrong-tid" << response(10, kErrors, 0, le(0, 4));
    QTest::newRow("wrong transaction: given") << "wrong-tid value=0x1234" << response(0x1234, kErrors, 0, le(0, 4));
    QTest::newRow("wrong code: one more") << "wrong-code" << response(9, kErrors + 1, 0, le(0, 4));
    QTest::newRow("wrong code: given") << "wrong-code value=0x10000000" << response(9, kState, 0, le(0, 4));
    // The copy matters: replace() changes the array it is called on, and later rows still need the
    // normal reply.
    QTest::newRow("wrong flags: command flag") << "wrong-flags"
                                               << QByteArray(normal).replace(6, 1, QByteArray(1, char(0x80)));
    QTest::newRow("wrong flags: given") << "wrong-flags value=3" << QByteArray(normal).replace(6, 1, QByteArray(1, 3));
    QTest::newRow("forced status drops the payload") << "status value=0x107" << response(9, kErrors, 0x107);
    QTest::newRow("forced status keeping the payload") << "status value=-4 payload=keep"
                                                       << response(9, kErrors, -4, le(0, 4));
    QTest::newRow("length 3 or less: field only") << "length value=2 send=4" << withLength(2, 4);
    QTest::newRow("length 0: field only") << "length value=0 send=4" << withLength(0, 4);
    QTest::newRow("length 4 to 11") << "length value=8 send=8" << withLength(8, 8);
    QTest::newRow("length 12 to 15: response without whole status") << "length value=14 send=14" << withLength(14, 14);
    QTest::newRow("length larger than sent") << "length delta=+6" << withLength(26, -1);
    QTest::newRow("length smaller than sent") << "length delta=-2" << withLength(18, -1);
    QTest::newRow("length above 670,944") << "length value=670945" << withLength(670945, -1);
    QTest::newRow("length far above the limit") << "length value=0xffffffff" << withLength(0xffffffffu, -1);
    // Three of the four payload bytes are dropped and the length is corrected to match: 16 + 1 =
    // 17, which is 11 in hex. Unlike the length faults, this packet is consistent in itself.
    QTest::newRow("truncated payload, length follows") << "truncate bytes=3"
                                                       << QByteArray(hex("11000000 0900 00 00 20000010 00000000 00"));
    QTest::newRow("truncated to no payload") << "truncate keep=0" << response(9, kErrors, 0);
}

void TestServiceSim::spoiledBytes()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, bytes);
    QCOMPARE(m_sim.sendControl(QStringLiteral("fault ") + fault), QStringLiteral("OK"));

    RawLink link(m_sim.port());
    // A clean reply right behind shows that nothing more was sent for the first.
    link.send(command(9, kErrors) + command(50, kResetErrors));
    const QByteArray expected = bytes + response(50, kResetErrors, 0);
    // Reads by the expected number of bytes and not with packet(), because a spoiled length field
    // cannot be used for framing.
    QCOMPARE(link.read(expected.size()).toHex(' '), expected.toHex(' '));
    // A fault given without code or next applies to one reply and is then gone, which is also why
    // the second reply above is normal.
    QCOMPARE(m_sim.sendControl(QStringLiteral("faults")), QStringLiteral("OK 0"));
}

void TestServiceSim::closeBeforeReplying()
{
    QCOMPARE(m_sim.sendControl(QStringLiteral("fault close-before")), QStringLiteral("OK"));
    RawLink link(m_sim.port());
    link.send(command(1, kState));
    // Waiting for the close first makes the empty read conclusive: nothing can arrive after it.
    QVERIFY(link.waitClosed());
    QCOMPARE(link.socket.readAll(), QByteArray());
}

void TestServiceSim::closeMidReply_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("bytes");

    // The reset reply is a bare 16-byte header, so half of it is 8 bytes. The other rows cut
    // inside the length field (bytes 0 to 3) and inside the status (bytes 12 to 15).
    QTest::newRow("half by default") << "close-mid" << 8;
    QTest::newRow("inside the length field") << "close-mid bytes=2" << 2;
    QTest::newRow("inside the status") << "close-mid bytes=14" << 14;
}

void TestServiceSim::closeMidReply()
{
    QFETCH(QString, fault);
    QFETCH(int, bytes);
    QCOMPARE(m_sim.sendControl(QStringLiteral("fault ") + fault), QStringLiteral("OK"));
    RawLink link(m_sim.port());
    link.send(command(1, kResetErrors));
    QVERIFY(link.waitClosed());
    // readAll() after the close returns everything that was sent, so one byte too many fails as
    // well as one too few.
    QCOMPARE(link.socket.readAll().toHex(' '), response(1, kResetErrors, 0).left(bytes).toHex(' '));
}

void TestServiceSim::neverAnswers()
{
    QCOMPARE(m_sim.sendControl(QStringLiteral("fault silent")), QStringLiteral("OK"));
    RawLink link(m_sim.port());
    link.send(command(1, kResetErrors));
    // Sent on the same connection without waiting: the swallowed command must neither block nor
    // close the link for the next one.
    link.send(command(2, kResetErrors));
    // The first bytes to come are the second command's.
    QCOMPARE(link.packet(), response(2, kResetErrors, 0));
}

void TestServiceSim::answersLate()
{
    QCOMPARE(m_sim.sendControl(QStringLiteral("fault late ms=300")), QStringLiteral("OK"));
    RawLink link(m_sim.port());
    QElapsedTimer clock;
    clock.start();
    link.send(command(1, kResetErrors));
    QCOMPARE(link.packet(), response(1, kResetErrors, 0));
    // Ten milliseconds below the fault's 300, as slack for timer rounding. The clock starts before
    // the command is sent, so the measured time includes the whole delay.
    QVERIFY2(clock.elapsed() >= 290, qPrintable(QString::number(clock.elapsed())));
}

void TestServiceSim::splitIntoChunks()
{
    // Two-byte pieces split the length field itself.
    QCOMPARE(m_sim.sendControl(QStringLiteral("fault chunks size=2 gap=30")), QStringLiteral("OK"));
    RawLink link(m_sim.port());
    link.send(command(1, kResetErrors));
    QCOMPARE(link.read(16), response(1, kResetErrors, 0));
    // The 16 bytes go out as eight pieces, but some may be read together on a busy machine. Two
    // arrivals are enough to show that the reply was split.
    QVERIFY2(link.arrivals >= 2, "the reply came in one piece");
}

void TestServiceSim::ruleScope()
{
    // This rule counts replies to whatever code, while the next one is tied to a code and has no
    // count. Transaction 1 uses the first only, 3 gets both (4 with status 5), and 5 comes back
    // clean.
    QCOMPARE(m_sim.sendControl(QStringLiteral("fault wrong-tid next=2")), QStringLiteral("OK"));
    QCOMPARE(m_sim.sendControl(QStringLiteral("fault status value=5 code=0x10000022")), QStringLiteral("OK"));
    RawLink link(m_sim.port());
    link.send(command(1, kInterface, le(7, 4)));
    QCOMPARE(link.packet(), response(2, kInterface, 0));
    link.send(command(3, kResetErrors));
    QCOMPARE(link.packet(), response(4, kResetErrors, 5)); // both rules
    link.send(command(5, kInterface, le(7, 4)));
    QCOMPARE(link.packet(), response(5, kInterface, 0)); // the next=2 rule is used up
    for (quint16 tid = 6; tid < 9; ++tid) {
        link.send(command(tid, kResetErrors));
        QCOMPARE(link.packet(), response(tid, kResetErrors, 5)); // every reply to its code
    }
    // The counted rule has left the list; the one tied to a code stays until it is cleared.
    QCOMPARE(m_sim.sendControl(QStringLiteral("faults")), QStringLiteral("OK 1"));
    QCOMPARE(m_sim.sendControl(QStringLiteral("clear-faults")), QStringLiteral("OK"));
    link.send(command(9, kResetErrors));
    QCOMPARE(link.packet(), response(9, kResetErrors, 0));
}

void TestServiceSim::badControlLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("unknown verb") << "frobnicate";
    QTest::newRow("unknown fault") << "fault explode";
    QTest::newRow("late without time") << "fault late";
    QTest::newRow("status without value") << "fault status";
    QTest::newRow("length without value") << "fault length send=3";
    QTest::newRow("bad number") << "fault wrong-tid value=zz";
    QTest::newRow("next of 0") << "fault silent next=0";
    QTest::newRow("unknown setting") << "set no.such.setting 3";
    QTest::newRow("bad state") << "state state FLYING";
    QTest::newRow("state out of range") << "state state 10";
    // A hash does not start a comment on a control line, so the words behind the number make the
    // line invalid.
    QTest::newRow("state with a trailing comment") << "state battery 6 # on battery";
    QTest::newRow("counter with a word too many") << "counter job 3 4";
    QTest::newRow("received with a word too many") << "received 0x10000000 x";
}

void TestServiceSim::badControlLines()
{
    QFETCH(QString, line);
    QVERIFY(m_sim.sendControl(line).startsWith(QLatin1String("ERR ")));
    // A refused line must leave no rule behind, not even when its first words were valid.
    QCOMPARE(m_sim.sendControl(QStringLiteral("faults")), QStringLiteral("OK 0"));
}

// The lines a newcomer pastes first: every example table of both READMEs
// (a table headed "Example line"), sent exactly as written.
void TestServiceSim::readmeExampleLines_data()
{
    QTest::addColumn<QString>("line");
    for (const char* name : {"README.md", "ServiceSim/README.md"}) {
        QFile file(QStringLiteral(VELMARIN_SOURCE_DIR "/") + QLatin1String(name));
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), name);
        bool inTable = false;
        bool found = false;
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const QString text = QString::fromUtf8(file.readLine()).trimmed();
            if (text.startsWith(QLatin1String("| Example line |"))) {
                // found stays true for the file, while inTable ends with the table, so several
                // example tables in one README are all collected.
                inTable = found = true;
                continue;
            }
            // The first line without a leading bar ends the table, so rows of tables with another
            // heading are not picked up.
            if (!text.startsWith(QLatin1Char('|'))) {
                inTable = false;
                continue;
            }
            if (!inTable || text.startsWith(QLatin1String("|---")))
                continue;
            // The first cell, its code span as pasted: "\|" is a bar of the line.
            const QStringList cells = text.mid(1).split(QRegularExpression(QStringLiteral("(?<!\\\\)\\|")));
            QString cell = cells.value(0).trimmed();
            QVERIFY2(cell.size() > 2 && cell.startsWith(QLatin1Char('`')) && cell.endsWith(QLatin1Char('`')),
                     qPrintable(QStringLiteral("%1:%2 not a code span").arg(QLatin1String(name)).arg(number)));
            cell = cell.mid(1, cell.size() - 2).replace(QLatin1String("\\|"), QLatin1String("|"));
            // File and line number in the row's name keep it unique when two examples are the
            // same, and lead straight to the one that failed.
            QTest::addRow("%s:%d %s", name, number, qPrintable(cell)) << cell;
        }
        // Without this a changed heading would leave the test with no rows from that file and
        // nobody would notice.
        QVERIFY2(found, qPrintable(QStringLiteral("no example table in %1").arg(QLatin1String(name))));
    }
}

void TestServiceSim::readmeExampleLines()
{
    QFETCH(QString, line);
    const QString answer = m_sim.sendControl(line);
    QVERIFY2(answer.startsWith(QLatin1String("OK")), qPrintable(answer));
    // The service answers before it ends, so the test waits for the end. Otherwise init() could
    // still find it running and talk to a service that is about to go.
    if (line == QLatin1String("quit"))
        QTRY_VERIFY(!m_sim.isRunning());
}

// The control protocol has no comments: job names, notes and error texts
// are the rest of a line and may hold a hash, which must reach the service.
void TestServiceSim::aHashBelongsToTheLine()
{
    // The job's name is "Door #2": it is found under that name and not under "Door", which shows
    // that the name was not cut at the hash.
    QVERIFY(m_sim.sendControl(QStringLiteral("job-add F1 Door #2 notes=scratch # left")).startsWith("OK "));
    QVERIFY(m_sim.sendControl(QStringLiteral("job-state Door #2")).startsWith("OK "));
    QVERIFY(m_sim.sendControl(QStringLiteral("job-state Door")).startsWith("ERR "));
    // Where a line takes numbers only, the hash and the text behind it are surplus words and the
    // line is refused.
    QCOMPARE(m_sim.sendControl(QStringLiteral("switches 1 1 1 # on the sample")).left(4), QStringLiteral("ERR "));
}

void TestServiceSim::scenarioFile()
{
    ServiceSimRunner sim;
    // Unlike a control line, a scenario may hold comment lines and blank ones. The rest takes
    // effect before start() returns, so the very first command meets the fault.
    QVERIFY(sim.start(QStringLiteral("# a fault from the start\n"
                                     "fault status value=9 code=0x10000100\n"
                                     "\n"
                                     "state state BUSY\n")));
    RawLink link(sim.port());
    link.send(command(1, kInterface, le(7, 4)));
    QCOMPARE(link.packet(), response(1, kInterface, 9));
    link.send(command(2, kState));
    // Byte 16 is the first payload byte, the state; BUSY is 6.
    QCOMPARE(int(link.packet().at(16)), 6);
    sim.stop();
}

void TestServiceSim::badScenarioStopsStart()
{
    ServiceSimRunner sim;
    // The good first line does not help: one bad line makes start() return false, and no service
    // is left running.
    QVERIFY(!sim.start(QStringLiteral("ping\nfault explode\n")));
    QVERIFY(!sim.isRunning());
}

void TestServiceSim::restartKeepsPort()
{
    const quint16 port = m_sim.port();
    QVERIFY(m_sim.restart());
    QCOMPARE(m_sim.port(), port);
    // The link is opened after the restart, so the reply comes from the new service on the old
    // port.
    RawLink link(m_sim.port());
    link.send(command(1, kResetErrors));
    QCOMPARE(link.packet(), response(1, kResetErrors, 0));

    // Leaves the shared service stopped on purpose. The open link must notice the end, and init()
    // would start the service again if another test followed.
    m_sim.kill();
    QVERIFY(!m_sim.isRunning());
    QVERIFY(link.waitClosed());
}

VELMARIN_TEST_GUILESS_MAIN(TestServiceSim)
#include "tst_servicesim.moc"

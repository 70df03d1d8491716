// The inbound command server on a loopback port: framing by the length
// field, the dispatcher's answers, and each connection getting only its own.

#include "ApplicationCore.h"
#include "CmdData.h"
#include "CommandHandler.h"
#include "TCPCommandHandlerServer.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

QByteArray command(long code, short transaction, const QByteArray& payload = QByteArray())
{
    CmdData c;
    c.setCommandCode(code);
    c.setTransactionID(transaction);
    c.appendBuffer(payload);
    return c.getFullCmd();
}

QByteArray response(long code, short transaction, long status, const QByteArray& payload = QByteArray())
{
    CmdData r;
    r.setCommandCode(code);
    r.setTransactionID(transaction);
    r.setFlags(0);
    r.setIsResponse(true);
    r.setStatus(status);
    r.appendBuffer(payload);
    return r.getFullCmd();
}

// The payload alone, without a header. Whatever is passed as extra follows a payload that is
// already complete, which is how the row with bytes left over is made.
QByteArray batteryPayload(int level, const QString& text, const QByteArray& extra = QByteArray())
{
    CmdData c;
    c.append_ui8(char(level));
    c.appendString(text);
    c.appendBuffer(extra);
    return c.getBuffer();
}

QByteArray string8(const QString& text)
{
    CmdData c;
    c.appendString(text);
    return c.getBuffer();
}

// Whole packets at the front of buffer, taken out of it.
QList<QByteArray> takePackets(QByteArray& buffer)
{
    QList<QByteArray> packets;
    // The length field takes four bytes and counts the whole packet, itself included. With 30
    // bytes buffered and a length of 20, one packet of 20 is taken and the other 10 stay for the
    // next call.
    while (buffer.size() >= 4) {
        const quint32 length = PacketFramer::lengthField(buffer.constData());
        // A length of 0 would take nothing out of the buffer and loop for ever, so values below 4
        // end the loop just as an incomplete packet does.
        if (length < 4 || quint32(buffer.size()) < length)
            break;
        packets << buffer.left(int(length));
        buffer.remove(0, int(length));
    }
    return packets;
}

// A client of the server, both living in the test's thread.
struct Client {
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    // Found among the server's children, which own it; the client only points to it.
    TCPClientSocket* peer = nullptr; // the server's end
    // Counts the readyRead signals of the server's end, so a test can tell when a piece it wrote
    // has arrived there.
    std::unique_ptr<QSignalSpy> peerReads;
    // Keeps the bytes of an unfinished packet from one receive() to the next.
    QByteArray inbox;

    // Waits for n more whole packets.
    QList<QByteArray> receive(int n)
    {
        // May end up with more than n packets, since everything whole is taken out at once. An
        // unwanted extra answer then shows in the caller's comparison. Waiting runs the event
        // loop, which the server needs because it works in this same thread.
        QList<QByteArray> got;
        // On a time-out the caller's comparison of what arrived fails.
        (void)QTest::qWaitFor(
            [&] {
                inbox += socket->readAll();
                got += takePackets(inbox);
                return got.size() >= n;
            },
            TestSupport::bound(15000));
        return got;
    }
};

} // namespace

// Apart from serverThreadAnswers, the tests share one server that lives from initTestCase to
// cleanupTestCase, and each opens connections of its own. What one test leaves behind in the
// server is therefore there for the next.
class tst_InboundServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void listensOnLoopbackOnly();
    void answers_data();
    void answers();
    void framing_data();
    void framing();
    void eachConnectionGetsOnlyItsOwn();
    void lengthFieldBelowFourDropsTheConnection();
    void dispatcherRepeatsEveryCommand();
    void serverThreadAnswers();

private:
    bool connectClient(Client& client);

    TCPCommandHandlerServer* m_server = nullptr;
};

void tst_InboundServer::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    registerQueuedMetaTypes();
    QVERIFY(CommandHandlerTask::instance()->isConnectInit());
    QVERIFY(CommandHandler::instance());
    // Port 0 lets the system pick a free port, so clients ask serverPort() for it. There is no
    // parent, hence the delete in cleanupTestCase.
    m_server = new TCPCommandHandlerServer(nullptr, 0);
    QVERIFY(m_server->isListening());
}

void tst_InboundServer::cleanupTestCase()
{
    delete m_server;
}

bool tst_InboundServer::connectClient(Client& client)
{
    // The new server-side socket is recognised as the child that was not there before. With A
    // already connected, the children go from {A} to {A, B}, and B becomes the peer. This needs
    // connections to be made one at a time: two pending together could not be told apart.
    const QList<TCPClientSocket*> before = m_server->findChildren<TCPClientSocket*>();
    client.socket->connectToHost(QHostAddress::LocalHost, m_server->serverPort());
    const bool up = QTest::qWaitFor(
        [&] {
            // The client can count as connected before the server has accepted and made its own
            // socket, so both ends are waited for.
            if (client.socket->state() != QAbstractSocket::ConnectedState)
                return false;
            for (TCPClientSocket* s : m_server->findChildren<TCPClientSocket*>()) {
                if (!before.contains(s))
                    client.peer = s;
            }
            return client.peer != nullptr;
        },
        TestSupport::bound(5000));
    if (up)
        client.peerReads = std::make_unique<QSignalSpy>(client.peer, &QIODevice::readyRead);
    return up;
}

void tst_InboundServer::listensOnLoopbackOnly()
{
    QCOMPARE(m_server->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(m_server->serverPort() != 0);
}

void tst_InboundServer::answers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("expected");

    // The zero byte in the middle shows that the payload is carried by length and not cut at a
    // terminator: all seven bytes must come back.
    const QByteArray echo = command(0, 7, QByteArrayLiteral("abc\0def"));
    QTest::newRow("code 0 is echoed unchanged") << echo << echo;
    QTest::newRow("battery set") << command(1, 8, batteryPayload(3, QStringLiteral("full")))
                                 << response(1, 8, STATUS_OK, string8(QStringLiteral("Good Deal")));
    QTest::newRow("battery set with bytes left over")
        << command(1, 9, batteryPayload(3, QStringLiteral("full"), QByteArrayLiteral("\x01")))
        << response(1, 9, STATUS_BAD_CMD_FORMAT);
    // A level byte and then only the beginning of a string, so the reader runs out of data. The
    // answer carries the status and no payload.
    QTest::newRow("battery set cut short") << command(1, 10, QByteArrayLiteral("\x03\x05\x00"))
                                           << response(1, 10, STATUS_BAD_CMD_FORMAT);
    QTest::newRow("unknown code with payload") << command(0x1234, 11, QByteArrayLiteral("\x01\x02\x03\x04"))
                                               << response(0x1234, 11, STATUS_BAD_CMD);
    // A negative transaction identifier has to come back unchanged in the answer.
    QTest::newRow("unknown code without payload") << command(0x40000000, -2) << response(0x40000000, -2, STATUS_BAD_CMD);
}

void tst_InboundServer::answers()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, expected);
    Client client;
    QVERIFY(connectClient(client));
    client.socket->write(request);
    const QList<QByteArray> got = client.receive(1);
    QCOMPARE(got.size(), 1);
    // Compared as hex so that a failure prints readable bytes.
    QCOMPARE(got.first().toHex(), expected.toHex());
}

void tst_InboundServer::framing_data()
{
    // The pieces go out one by one, each read by the server before the next.
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QList<QByteArray>>("expected");

    const QByteArray a = command(0, 21, QByteArrayLiteral("first"));
    const QByteArray b = command(1, 22, batteryPayload(1, QStringLiteral("x")));
    const QByteArray bAnswer = response(1, 22, STATUS_OK, string8(QStringLiteral("Good Deal")));

    QTest::newRow("two packets in one write") << QList<QByteArray>{a + b} << QList<QByteArray>{a, bAnswer};
    QList<QByteArray> bytes;
    for (char c : a)
        bytes << QByteArray(1, c);
    QTest::newRow("one packet byte by byte") << bytes << QList<QByteArray>{a};
    // The first piece holds half of a's length field. The second completes it and adds five more
    // bytes. The third brings the rest of a together with b's length field and one byte more, so
    // the server must answer a and keep the start of b.
    QTest::newRow("split inside the length field")
        << QList<QByteArray>{a.left(2), a.mid(2, 7), a.mid(9) + b.left(5), b.mid(5)} << QList<QByteArray>{a, bAnswer};
    // Shorter than a header: not a packet, dropped; the stream stays in step.
    QTest::newRow("too short a packet is dropped")
        << QList<QByteArray>{QByteArray::fromHex("0800000001020304") + a} << QList<QByteArray>{a};
}

void tst_InboundServer::framing()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<QByteArray>, expected);
    Client client;
    QVERIFY(connectClient(client));
    // Turns off the delay that gathers small writes, so that each piece is sent at once.
    client.socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    for (const QByteArray& piece : pieces) {
        // Taken before the write, so that only a read caused by this piece ends the wait. Without
        // the wait, TCP could join several pieces and the split under test would be lost.
        const int reads = client.peerReads->count();
        client.socket->write(piece);
        QTRY_VERIFY(client.peerReads->count() > reads);
    }
    const QList<QByteArray> got = client.receive(expected.size());
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i)
        QCOMPARE(got.at(i).toHex(), expected.at(i).toHex());
    // A last exchange: an answer to anything dropped above would come before it.
    const QByteArray sync = command(0, 99);
    client.socket->write(sync);
    QCOMPARE(client.receive(1), QList<QByteArray>{sync});
}

void tst_InboundServer::eachConnectionGetsOnlyItsOwn()
{
    Client one;
    Client two;
    QVERIFY(connectClient(one));
    QVERIFY(connectClient(two));
    QVERIFY(one.peer->entityID() != two.peer->entityID());

    const QByteArray forOne = command(0, 1, QByteArrayLiteral("one"));
    const QByteArray forTwo = command(0, 2, QByteArrayLiteral("two"));
    one.socket->write(forOne);
    two.socket->write(forTwo);
    QCOMPARE(one.receive(1), QList<QByteArray>{forOne});
    QCOMPARE(two.receive(1), QList<QByteArray>{forTwo});

    // The second round goes out in the opposite order. An echo sent to the wrong connection in the
    // first round would reach that client ahead of its own sync and break the comparison.
    const QByteArray syncOne = command(0, 3);
    const QByteArray syncTwo = command(0, 4);
    two.socket->write(syncTwo);
    one.socket->write(syncOne);
    QCOMPARE(one.receive(1), QList<QByteArray>{syncOne});
    QCOMPARE(two.receive(1), QList<QByteArray>{syncTwo});
}

void tst_InboundServer::lengthFieldBelowFourDropsTheConnection()
{
    Client client;
    QVERIFY(connectClient(client));
    // A length of 2 is smaller than the field that holds it, so there is no telling where the next
    // packet starts. The well-formed command behind it does not save the connection.
    client.socket->write(QByteArray::fromHex("02000000") + command(0, 5));
    QTRY_COMPARE(client.socket->state(), QAbstractSocket::UnconnectedState);
    // The server goes on accepting.
    Client next;
    QVERIFY(connectClient(next));
    const QByteArray echo = command(0, 6);
    next.socket->write(echo);
    QCOMPARE(next.receive(1), QList<QByteArray>{echo});
}

void tst_InboundServer::dispatcherRepeatsEveryCommand()
{
    QList<CommandData> seen;
    // Queued, so the lambda runs from the event loop and not inside the dispatcher's emit. That is
    // why the number seen is waited for below, even after the answer has arrived.
    QMetaObject::Connection c = connect(CommandHandler::instance(), &CommandHandler::command, this,
                                        [&seen](CommandData command) { seen << command; }, Qt::QueuedConnection);
    Client client;
    QVERIFY(connectClient(client));
    client.socket->write(command(0x777, 31, QByteArrayLiteral("zz")));
    QCOMPARE(client.receive(1).size(), 1);
    QTRY_COMPARE(seen.size(), 1);
    // The lambda refers to the local list, so it must not outlive this function: later tests send
    // commands too.
    disconnect(c);
    // The entity identifier ties the command to the connection it came in on.
    QCOMPARE(seen.first().entityID, client.peer->entityID());
    QCOMPARE(seen.first().cmd.getCommandCode(), 0x777L);
    QCOMPARE(seen.first().cmd.getTransactionID(), short(31));
    QCOMPARE(seen.first().cmd.getBuffer(), QByteArrayLiteral("zz"));
}

void tst_InboundServer::serverThreadAnswers()
{
    // The server in its own thread, as TCPServerTask would run it.
    TCPServerTask::setListenPort(0);
    TCPServerTask* task = TCPServerTask::instance();
    QVERIFY(task->isConnectInit());
    QVERIFY(task->serverPort() != 0);

    // Blocking waits work here because the server runs in another thread. With the shared server
    // they would stall the very thread that has to answer.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, task->serverPort());
    QVERIFY(socket.waitForConnected(TestSupport::bound(5000)));
    const QByteArray request = command(1, 41, batteryPayload(9, QStringLiteral("low")));
    // Three bytes are less than a length field, so the server cannot yet know the packet's size.
    // Waiting for them to be written hands them over before the rest.
    socket.write(request.left(3));
    QVERIFY(socket.waitForBytesWritten(TestSupport::bound(5000)));
    socket.write(request.mid(3));
    QByteArray inbox;
    QList<QByteArray> got;
    // Ends at the first whole packet or on a time-out, in which case the size check below fails.
    while (got.isEmpty() && socket.waitForReadyRead(TestSupport::bound(5000))) {
        inbox += socket.readAll();
        got = takePackets(inbox);
    }
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().toHex(), response(1, 41, STATUS_OK, string8(QStringLiteral("Good Deal"))).toHex());
}

VELMARIN_TEST_GUILESS_MAIN(tst_InboundServer)
#include "tst_inboundserver.moc"

#include "CmdData.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "ServiceSimRunner.h"
#include "TcpClient.h"
#include "TestSupport.h"

#include <QTest>

#include <chrono>
#include <future>

namespace {

// The hub's connection signals in the order they came: R reconnected,
// D disconnected, S the lost-connection screen.
class ConnectionEvents : public QObject
{
public:
    ConnectionEvents()
    {
        auto* hub = API_SignalMaster::instance();
        connect(hub, &API_SignalMaster::TcpReconnected, this, [this] { m_events += QLatin1Char('R'); });
        connect(hub, &API_SignalMaster::TcpDisconnected, this, [this] { m_events += QLatin1Char('D'); });
        connect(hub, &API_SignalMaster::SadPuppy, this, [this] { m_events += QLatin1Char('S'); });
    }
    QString events() const { return m_events; }
    int count(QChar c) const { return m_events.count(c); }
    void clear() { m_events.clear(); }

private:
    QString m_events;
};

// A watchdog that never ticks within a test, for tests that connect by hand.
constexpr int kNoTicks = 3600 * 1000;

CmdData stateCommand()
{
    CmdData c;
    c.setCommandCode(0x10000000);
    return c;
}

} // namespace

class tst_TcpClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void connectionSignalsInOrder();
    void connectionSignalsComeWithoutTheLock();
    void exchangeNeedsConnection();
    void unreachableAddressIsBounded();
    void sendOnClosedConnectionIsAWriteError();
    void cleanup() { setIpPort(m_sim.port()); }

private:
    ServiceSimRunner m_sim;
};

void tst_TcpClient::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    QVERIFY(m_sim.start());
    setIpAddress(QStringLiteral("127.0.0.1"));
    setIpPort(m_sim.port());
}

void tst_TcpClient::connectionSignalsInOrder()
{
    // A port on which nothing listens yet.
    m_sim.stop();
    ConnectionEvents seen;
    TcpClient client;
    client.setWatchdogInterval(40);
    client.Init();

    // No service: a TcpDisconnected on every tick, never the lost-connection screen.
    QTRY_VERIFY(seen.count(QLatin1Char('D')) >= 4);
    QCOMPARE(seen.events(), QString(seen.events().size(), QLatin1Char('D')));

    // Service up: one TcpReconnected, then quiet while the link holds.
    QVERIFY(m_sim.restart());
    QTRY_COMPARE(seen.count(QLatin1Char('R')), 1);
    QVERIFY(seen.events().endsWith(QLatin1Char('R')));
    QVERIFY(!seen.events().contains(QLatin1Char('S')));
    seen.clear();
    QVERIFY(client.isConnected());

    // Service killed: TcpDisconnected, the screen once, then TcpDisconnected each tick.
    m_sim.kill();
    QTRY_VERIFY(seen.count(QLatin1Char('D')) >= 4);
    QVERIFY2(seen.events().startsWith(QLatin1String("DS")), qPrintable(seen.events()));
    QCOMPARE(seen.count(QLatin1Char('S')), 1);
    QCOMPARE(seen.count(QLatin1Char('R')), 0);

    // Back: TcpReconnected again.
    QVERIFY(m_sim.restart());
    QTRY_COMPARE(seen.count(QLatin1Char('R')), 1);
    QCOMPARE(seen.count(QLatin1Char('S')), 1);

    // A second loss after the reconnect shows the screen again, once.
    seen.clear();
    m_sim.kill();
    QTRY_VERIFY(seen.count(QLatin1Char('D')) >= 3);
    QCOMPARE(seen.count(QLatin1Char('S')), 1);
    QVERIFY(m_sim.restart());
    QTRY_COMPARE(seen.count(QLatin1Char('R')), 1);
}

void tst_TcpClient::connectionSignalsComeWithoutTheLock()
{
    // A listener that needs the client from another thread (the data
    // manager's commands) must not wait for the client's lock.
    TcpClient client;
    client.setWatchdogInterval(kNoTicks);
    client.Init();
    bool otherThreadGotThrough = false;
    // Kept outside the listener: should the lock be held, the thread can end
    // once connectToHost has returned, instead of the test hanging.
    std::future<bool> other;
    const auto connection = connect(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected, this, [&] {
        other = std::async(std::launch::async, [&client] { return client.isConnected(); });
        otherThreadGotThrough
            = other.wait_for(std::chrono::milliseconds(TestSupport::bound(3000))) == std::future_status::ready;
    });
    client.connectToHost();
    disconnect(connection);
    QVERIFY(other.valid());
    QVERIFY(other.get());
    QVERIFY(otherThreadGotThrough);
}

void tst_TcpClient::exchangeNeedsConnection()
{
    TcpClient client;
    client.setWatchdogInterval(kNoTicks);
    client.Init(); // no tick has connected yet
    uint thrown = 0;
    try {
        client.sendAndReceive(stateCommand(), 200);
    } catch (STATUS_T status) {
        thrown = status;
    }
    QCOMPARE(thrown, uint(STATUS_TCP_NOT_CONNECTED));

    client.connectToHost();
    QVERIFY(client.isConnected());
    CmdData command = stateCommand();
    command.setTransactionID(41);
    const CmdData reply = client.sendAndReceive(command, 2000);
    QVERIFY(reply.getIsResponse());
    QCOMPARE(reply.getTransactionID(), short(41));
    QCOMPARE(reply.getStatus(), 0L);
}

void tst_TcpClient::unreachableAddressIsBounded()
{
    // A documentation-range address that answers nothing: the attempt gives up
    // after about a second instead of holding the user-interface thread (for
    // the system's own connect time-out, two minutes and more). The margin
    // is stretched in a slow build; it stays far below that.
    setIpAddress(QStringLiteral("192.0.2.1"));
    TcpClient client;
    client.setWatchdogInterval(kNoTicks);
    client.Init();
    QElapsedTimer timer;
    timer.start();
    client.connectToHost();
    const qint64 elapsed = timer.elapsed();
    setIpAddress(QStringLiteral("127.0.0.1"));
    QVERIFY(!client.isConnected());
    QVERIFY2(elapsed < TestSupport::bound(5000), qPrintable(QString::number(elapsed)));
}

void tst_TcpClient::sendOnClosedConnectionIsAWriteError()
{
    TcpClient client;
    client.setWatchdogInterval(kNoTicks);
    client.Init();
    client.connectToHost();
    QVERIFY(client.isConnected());
    // A reply left unread keeps the link check answering "up" after the
    // service is gone, so the writes below really reach the dead socket.
    CommandData command;
    command.cmd = stateCommand();
    client.send(command);
    QTRY_VERIFY(client.pendingBytes() > 0);
    QVERIFY(client.isConnected()); // unread bytes are no sign of a closed link
    m_sim.kill();

    // Each write fails with a status; none raises SIGPIPE, which would end this test.
    const auto sendFails = [&] {
        try {
            client.send(command);
        } catch (STATUS_T status) {
            return status == STATUS_TCP_WRITE_ERROR;
        }
        return false;
    };
    QTRY_VERIFY(sendFails());
    QVERIFY(sendFails());
    QVERIFY(m_sim.restart());
}

VELMARIN_TEST_GUILESS_MAIN(tst_TcpClient)
#include "tst_tcpclient.moc"

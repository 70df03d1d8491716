// The program never starts the inbound command server: seen from outside,
// the running program holds no listening TCP socket.

#include "ServiceSimRunner.h"
#include "TestSupport.h"

#include <QTcpServer>
#include <QTest>

#include <unistd.h>

#ifndef VELMARIN_APP_PATH
#error "VELMARIN_APP_PATH must name the built program"
#endif

namespace {

// Socket inodes among the open descriptors of the process.
QSet<QString> socketInodes(qint64 pid)
{
    QSet<QString> inodes;
    const QString dir = QStringLiteral("/proc/%1/fd").arg(pid);
    const QStringList fds = QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& fd : fds) {
        char target[256];
        const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + fd);
        const ssize_t n = ::readlink(path.constData(), target, sizeof(target) - 1);
        if (n <= 0)
            continue;
        const QString link = QString::fromLatin1(target, int(n));
        if (link.startsWith(QLatin1String("socket:[")) && link.endsWith(QLatin1Char(']')))
            inodes.insert(link.mid(8, link.size() - 9));
    }
    return inodes;
}

// Ports of the TCP sockets in LISTEN state (IPv4 and IPv6) that the process holds.
QList<quint16> listeningPorts(qint64 pid)
{
    const QSet<QString> inodes = socketInodes(pid);
    QList<quint16> ports;
    for (const char* table : {"tcp", "tcp6"}) {
        QFile file(QStringLiteral("/proc/%1/net/%2").arg(pid).arg(QLatin1String(table)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // header
        while (!file.atEnd()) {
            const QStringList f = QString::fromLatin1(file.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // sl, local address, remote address, state, ..., inode (the tenth field)
            if (f.size() < 10 || f.at(3) != QLatin1String("0A") || !inodes.contains(f.at(9)))
                continue;
            ports << quint16(f.at(1).section(QLatin1Char(':'), -1).toUInt(nullptr, 16));
        }
    }
    return ports;
}

} // namespace

class tst_DormantServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }
    void listenersAreSeenFromOutside();
    void programHoldsNoListeningSocket();
};

void tst_DormantServer::listenersAreSeenFromOutside()
{
    // The check itself finds a listener where there is one.
    const qint64 self = QCoreApplication::applicationPid();
    QVERIFY(!listeningPorts(self).contains(0));
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QVERIFY(listeningPorts(self).contains(server.serverPort()));
    server.close();
    QVERIFY(!listeningPorts(self).contains(server.serverPort()));
}

void tst_DormantServer::programHoldsNoListeningSocket()
{
    ServiceSimRunner sim;
    QVERIFY(sim.start());

    QProcess app;
    // Ended however the test ends.
    TestSupport::EndProcessOnExit ender(app);
    TestSupport::startProgramOfTest(app, {sim.address()});
    QVERIFY2(app.waitForStarted(TestSupport::bound(10000)), qPrintable(app.errorString()));
    const qint64 pid = app.processId();

    // Written after the worker threads are up, just before the main window.
    QByteArray output;
    QList<quint16> seen;
    const bool running = QTest::qWaitFor(
        [&] {
            output += app.readAll();
            seen += listeningPorts(pid);
            return output.contains("Main/GUI Thread is Running");
        },
        TestSupport::bound(30000));
    QVERIFY2(running, output.constData());
    // Then while it runs its event loop, until it has talked to the service
    // (or for a few seconds, if it does not connect on its own).
    (void)QTest::qWaitFor(
        [&] {
            output += app.readAll();
            seen += listeningPorts(pid);
            return sim.sendControl(QStringLiteral("received 0x10000100")) != QLatin1String("OK 0");
        },
        TestSupport::bound(3000));
    seen += listeningPorts(pid);
    QCOMPARE(app.state(), QProcess::Running);
    QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("listening on port %1").arg(seen.value(0))));
}

VELMARIN_TEST_GUILESS_MAIN(tst_DormantServer)
#include "tst_dormantserver.moc"

// One full state exchange with the stand-in service (framing, reply check,
// state reader) beside a raw loopback exchange of the same sizes between two
// plain sockets: a 12-byte request answered by a 50-byte reply.

#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "SystemOutCommands.h"
#include "SystemStatus.h"
#include "TcpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace {

constexpr int kRequestBytes = 12;
// A 16-byte header followed by 34 payload bytes, 50 in all.
constexpr int kReplyBytes = 16 + 34;

// Set by the reconnect handler in main before the benchmarks run. It stays false when the
// simulator did not start or the link did not come up in time, and BM_GetStateExchange is then
// skipped.
bool g_linkUp = false;

// Binds the socket to a free loopback port and listens; address gets the port.
bool listenOnLoopback(int listener, sockaddr_in& address)
{
    // Zeroing leaves the port at 0, which asks the kernel to pick a free one. Only getsockname(),
    // after the bind, can tell which it was.
    address = sockaddr_in {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Once listen() has succeeded the kernel completes a connection by itself, so a client may
    // connect before the other side has reached accept().
    return ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(listener, 1) == 0
        && ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
}

// TCP keeps no message boundaries, so one recv() may return only part of a message. If a 50-byte
// reply comes as 30 and 20 bytes, n goes from 50 to 20 to 0. Returns false on an error and also
// when the other side closes, which is how the serving loops end.
bool readAll(int fd, char* p, int n)
{
    while (n > 0) {
        const ssize_t r = ::recv(fd, p, size_t(n), 0);
        if (r <= 0)
            return false;
        p += r;
        n -= int(r);
    }
    return true;
}

bool writeAll(int fd, const char* p, int n)
{
    while (n > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the whole process.
        const ssize_t r = ::send(fd, p, size_t(n), MSG_NOSIGNAL);
        if (r <= 0)
            return false;
        p += r;
        n -= int(r);
    }
    return true;
}

void BM_GetStateExchange(benchmark::State& state)
{
    if (!g_linkUp) {
        state.SkipWithError("service-sim not reachable");
        return;
    }
    SystemStatus status;
    for (auto _ : state) {
        if (CmdOut_GetState(status) != STATUS_OK) {
            // SkipWithError() only marks the run as failed and does not leave the loop, so the
            // break is needed.
            state.SkipWithError("CmdOut_GetState failed");
            break;
        }
        benchmark::DoNotOptimize(status);
    }
}

void BM_RawLoopbackEcho(benchmark::State& state)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    if (!listenOnLoopback(listener, address)) {
        state.SkipWithError("no loopback socket");
        ::close(listener);
        return;
    }
    // Serves one connection, one request at a time, until the client closes its socket and
    // readAll() returns false.
    std::thread server([listener] {
        const int peer = ::accept(listener, nullptr, nullptr);
        char request[kRequestBytes];
        char reply[kReplyBytes] = {};
        while (readAll(peer, request, kRequestBytes) && writeAll(peer, reply, kReplyBytes)) {
        }
        ::close(peer);
    });
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        state.SkipWithError("loopback connect failed");
    char request[kRequestBytes] = {};
    char reply[kReplyBytes];
    for (auto _ : state) {
        if (!writeAll(client, request, kRequestBytes) || !readAll(client, reply, kReplyBytes)) {
            state.SkipWithError("loopback exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    ::close(client);
    // Joining has to follow the close of the client socket, since that close ends the server's
    // loop. In the reverse order both sides would wait for each other.
    server.join();
    ::close(listener);
}

// A plain-socket peer on a free loopback port. With answerState it answers
// each 12-byte command like the service answers the state command (its
// transaction and code, status 0, 34 payload bytes); otherwise with 50 zero bytes.
class RawPeer
{
public:
    // The thread starts only when the socket is already listening, so a caller that sees ok() can
    // connect at once.
    explicit RawPeer(bool answerState)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        m_ok = listenOnLoopback(m_listener, m_address);
        if (m_ok)
            m_thread = std::thread([this, answerState] { serve(answerState); });
    }
    // The join returns once serve() has ended, so a peer that is ok() needs a client that has
    // connected and closed its connection before this runs.
    ~RawPeer()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    bool ok() const { return m_ok; }
    const sockaddr_in& address() const { return m_address; }
    int port() const { return ntohs(m_address.sin_port); }

private:
    void serve(bool answerState)
    {
        const int peer = ::accept(m_listener, nullptr, nullptr);
        char request[kRequestBytes];
        char reply[kReplyBytes] = {};
        // The first byte carries the total length, 50. This byte, the state and the clock are
        // written in both modes; answerState only decides whether the transaction and code are
        // copied from the request.
        reply[0] = char(kReplyBytes);
        // A valid clock (15 May 2023 10:30:00) and state STATE_INIT in the payload.
        const char clock[6] = {0x7B, 0x04, 0x0F, 0x0A, 0x1E, 0x00};
        // Index 16 is the first payload byte, just after the header.
        reply[16] = 2;
        // The six clock bytes fill indexes 19 to 24, which is payload offset 3 to 8.
        memcpy(reply + 19, clock, sizeof clock);
        while (readAll(peer, request, kRequestBytes)) {
            if (answerState) {
                // The client numbers each command anew, so these bytes have to be copied per
                // request. Both fields sit at the same offsets in request and reply, and the code
                // ends at byte 11, the last of the 12.
                memcpy(reply + 4, request + 4, 2);  // transaction
                memcpy(reply + 8, request + 8, 4);  // code
            }
            if (!writeAll(peer, reply, kReplyBytes))
                break;
        }
        ::close(peer);
    }

    int m_listener = -1;
    sockaddr_in m_address {};
    bool m_ok = false;
    std::thread m_thread;
};

// The client's whole exchange (framing, reply check, state reader) against
// the plain-socket peer: the client's own share of the exchange.
void BM_ClientExchangeRawPeer(benchmark::State& state)
{
    // Declared outside the inner block so that it outlives the client. The client goes first and
    // its connection closes, which lets the destructor's join return.
    RawPeer peer(true);
    if (!peer.ok()) {
        state.SkipWithError("no loopback socket");
        return;
    }
    // The port is a setting shared by the whole process. It is kept here and put back at the end,
    // so that later users find the simulator's port again. The early return above comes before the
    // change and has nothing to restore.
    const int simPort = getIpPort();
    setIpPort(peer.port());
    {
        TcpClient client;
        client.Init();
        client.connectToHost();
        SystemStatus status;
        // As wide as the two-byte field the peer echoes, so every value comes back unchanged, also
        // after a long run has wrapped round.
        short transaction = 0;
        for (auto _ : state) {
            try {
                CmdData command;
                command.setCommandCode(0x10000000);
                command.setTransactionID(transaction++);
                CmdData reply = client.sendAndReceive(command, 4000);
                // The reply is checked against its command before the state reader takes the
                // payload apart.
                validateResponse(command, reply);
                readStateReply(reply, status);
            } catch (STATUS_T) {
                // A STATUS_T thrown by any step of the exchange ends the benchmark with an error,
                // and the port is still restored below.
                state.SkipWithError("exchange failed");
                break;
            }
            benchmark::DoNotOptimize(status);
        }
    }
    setIpPort(simPort);
}

// The same raw exchange with the peer in a process of its own, as the
// service is: every exchange then crosses processes both ways.
void BM_RawLoopbackEchoTwoProcesses(benchmark::State& state)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    if (!listenOnLoopback(listener, address)) {
        state.SkipWithError("no loopback socket");
        ::close(listener);
        return;
    }
    // Forking after listen() lets the child inherit the listening socket, and the parent can
    // connect before the child has reached accept().
    const pid_t child = ::fork();
    // The child holds only a copy of the forking thread, so it keeps to plain socket calls. It
    // leaves through _exit(), which runs no exit handlers and does not flush output buffers copied
    // from the parent.
    if (child == 0) {
        const int peer = ::accept(listener, nullptr, nullptr);
        char request[kRequestBytes];
        char reply[kReplyBytes] = {};
        while (readAll(peer, request, kRequestBytes) && writeAll(peer, reply, kReplyBytes)) {
        }
        ::_exit(0);
    }
    ::close(listener);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    if (child < 0 || ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        state.SkipWithError("loopback connect failed");
    char request[kRequestBytes] = {};
    char reply[kReplyBytes];
    for (auto _ : state) {
        if (!writeAll(client, request, kRequestBytes) || !readAll(client, reply, kReplyBytes)) {
            state.SkipWithError("loopback exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    ::close(client);
    // After a failed fork child is -1, and waitpid(-1) would wait for any child process, including
    // the simulator started by main.
    if (child > 0)
        ::waitpid(child, nullptr, 0);
}

// These benchmarks spend much of an exchange blocked on the other side. CPU time of the calling
// thread would leave that waiting out, so wall-clock time is used for all four.
BENCHMARK(BM_GetStateExchange)->UseRealTime();
BENCHMARK(BM_ClientExchangeRawPeer)->UseRealTime();
BENCHMARK(BM_RawLoopbackEcho)->UseRealTime();
BENCHMARK(BM_RawLoopbackEchoTwoProcesses)->UseRealTime();

class SideBySideReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // A failed run leaves no entry, so ns() gives 0 for it and main omits the comparisons
            // that need it.
            if (run.error_occurred)
                continue;
            // With repetitions the median speaks for the benchmark.
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_median[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                m_ns[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prefers the median and falls back to the last single run; 0 means there is no usable result.
    // The values are nanoseconds, since no benchmark here sets another unit, and main divides by
    // 1000 for microseconds.
    double ns(const std::string& name) const
    {
        const auto median = m_median.find(name);
        if (median != m_median.end())
            return median->second;
        const auto it = m_ns.find(name);
        return it == m_ns.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_ns;
    std::map<std::string, double> m_median;
};

// Starts service-sim on a free port; 0 when it did not come up.
int startServiceSim(QProcess& sim)
{
#ifdef SERVICE_SIM_PATH
    // Port 0 leaves the choice to the simulator, which names the port on its standard output.
    sim.start(QStringLiteral(SERVICE_SIM_PATH), {QStringLiteral("--port"), QStringLiteral("0")});
    if (!sim.waitForStarted(5000))
        return 0;
    QByteArray out;
    // Output may come in pieces, so it is gathered up to a line end; otherwise "port 41234" could
    // be read as 41. The wait also ends when nothing arrives for five seconds.
    while (!out.contains('\n') && sim.waitForReadyRead(5000))
        out += sim.readAllStandardOutput();
    const auto match = QRegularExpression(QStringLiteral("port (\\d+)")).match(QString::fromLatin1(out));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
#else
    Q_UNUSED(sim);
    // With no simulator path compiled in, main skips the connection and only the benchmarks that
    // need no service give figures.
    return 0;
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    QProcess sim;
    const int port = startServiceSim(sim);
    if (port > 0) {
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(port);
        QEventLoop loop;
        // Connected before Init() so that the first signal cannot be missed. With the loop as
        // context object the connection ends with it, and the lambda never runs on a dead
        // reference.
        QObject::connect(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected, &loop, [&loop] {
            g_linkUp = true;
            loop.quit();
        });
        // Bounds the wait: without a link the loop ends after five seconds and the remaining
        // benchmarks still run.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        // Set before Init() because the first connection attempt comes with a watchdog tick; a
        // short interval shortens the wait for the link.
        Commands::instance()->setWatchdogInterval(50);
        Commands::instance()->Init();
        loop.exec();
    }

    benchmark::Initialize(&argc, argv);
    SideBySideReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double exchange = reporter.ns("BM_GetStateExchange");
    const double raw = reporter.ns("BM_RawLoopbackEcho");
    const double client = reporter.ns("BM_ClientExchangeRawPeer");
    if (exchange > 0 && raw > 0)
        std::printf("GetState exchange with service-sim %.1f us, raw loopback %.1f us, ratio %.2f (goal 2.00 or less)\n",
                    exchange / 1000.0, raw / 1000.0, exchange / raw);
    const double rawTwoProcesses = reporter.ns("BM_RawLoopbackEchoTwoProcesses");
    if (exchange > 0 && rawTwoProcesses > 0)
        std::printf("GetState exchange with service-sim %.1f us, raw loopback between two processes %.1f us, ratio %.2f\n",
                    exchange / 1000.0, rawTwoProcesses / 1000.0, exchange / rawTwoProcesses);
    if (client > 0 && raw > 0)
        std::printf("client exchange with a plain-socket peer %.1f us, ratio to raw loopback %.2f\n",
                    client / 1000.0, client / raw);

    // Asks the simulator to end, and kills it if it has not done so in three seconds. The last
    // wait collects the killed process before the QProcess is destroyed.
    if (sim.state() != QProcess::NotRunning) {
        sim.terminate();
        if (!sim.waitForFinished(3000))
            sim.kill();
        sim.waitForFinished(1000);
    }
    return 0;
}

// Idle cost of the running back end: headless, connected to service-sim and
// polling every 500 ms, against the practical floor, a bare Qt event loop
// with one 500 ms timer. One run measures both, each in its own process, as
// CPU time over the same window and resident memory at its end.
//
// Then the whole program, each screen an operator can leave open reached by
// taps as the idle-screens test reaches it (ScreenWays), left alone for the
// window: the program's CPU time (every thread of this process; service-sim
// is another) beside the floor's over the same window, the floor running in
// its own process all along. The goal for each screen but targeting, whose
// camera picture is its work, is at most twice the floor.
//
//   bench_idle --measure <service-sim> [seconds]        (what bench/idle_cpu.sh runs)
//   bench_idle --screens [seconds] [part of a name...]  (likewise; offscreen unless
//                                                       QT_QPA_PLATFORM says otherwise)
//   bench_idle --floor | --backend <host:port>          (the measured processes)

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "FlowFixture.h"
#include "Instrument.h"
#include "ScreenWays.h"
#include "TcpClient.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct Sample {
    double cpuMs = 0;
    long rssKb = 0;
    // False when the CPU time could not be read: the figure means nothing.
    bool cpuRead = false;
};

Sample sampleProcess(qint64 pid)
{
    Sample s;
    // Nanoseconds on the CPU of every thread (schedstat), finer than the
    // clock ticks of /proc/<pid>/stat. A thread that ended since the list
    // was read is skipped; any other file that cannot be read or parsed
    // leaves the whole time unread, never counted as nothing.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = pid > 0 ? tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot) : QStringList();
    bool read = !threads.isEmpty();
    for (const QString& task : threads) {
        QFile stat(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (!stat.open(QIODevice::ReadOnly)) {
            if (QDir(tasks.filePath(task)).exists())
                read = false;
            continue;
        }
        bool parsed = false;
        const double ns = QString::fromLatin1(stat.readAll()).section(QLatin1Char(' '), 0, 0).toDouble(&parsed);
        read = read && parsed;
        s.cpuMs += ns / 1e6;
    }
    s.cpuRead = read;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLatin1(status.readAll());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)")).match(text);
        if (m.hasMatch())
            s.rssKb = m.captured(1).toLong();
    }
    return s;
}

// A measured process of this program's, ended with the scope.
class Child
{
public:
    ~Child()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    bool start(const QStringList& args)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QCoreApplication::applicationFilePath(), args);
        return m_process.waitForStarted(5000);
    }
    Sample sample() const { return sampleProcess(m_process.processId()); }
    bool alive() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

// What a window of CPU time spent: the later sample's memory.
Sample spent(const Sample& from, const Sample& to)
{
    return {to.cpuMs - from.cpuMs, to.rssKb, from.cpuRead && to.cpuRead};
}

// Program beside floor, or why there is no ratio.
bool ratioOf(const Sample& program, const Sample& floor, double& ratio)
{
    ratio = 0;
    if (!program.cpuRead || !floor.cpuRead || floor.cpuMs <= 0)
        return false;
    ratio = program.cpuMs / floor.cpuMs;
    return true;
}

// Starts a process, lets it settle, and measures it over the window.
bool measure(const QStringList& args, int settleMs, int windowS, Sample& out)
{
    Child child;
    if (!child.start(args))
        return false;
    QThread::msleep(static_cast<unsigned long>(settleMs));
    const Sample a = child.sample();
    QThread::msleep(static_cast<unsigned long>(windowS) * 1000);
    out = spent(a, child.sample());
    return child.alive();
}

// The program's own event loop, nothing else, for the time.
void leaveAlone(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int runFloor(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(500);
    return app.exec();
}

int runBackEnd(int argc, char** argv, const QString& address)
{
    QCoreApplication app(argc, argv);
    applyServiceAddressArguments({QCoreApplication::applicationFilePath(), address});
    registerQueuedMetaTypes();
    startBackEnd();
    // The link starts as when the job list is shown.
    Commands::instance()->Init();
    return app.exec();
}

int runMeasure(int argc, char** argv, const QString& simPath, int windowS)
{
    QCoreApplication app(argc, argv);
    QProcess sim;
    sim.start(simPath, {QStringLiteral("--port"), QStringLiteral("0")});
    if (!sim.waitForStarted(5000)) {
        std::fprintf(stderr, "service-sim did not start\n");
        return 1;
    }
    QString line;
    QElapsedTimer wait;
    wait.start();
    while (!line.contains(QLatin1String("listening")) && wait.elapsed() < 5000) {
        sim.waitForReadyRead(200);
        line += QString::fromLatin1(sim.readAllStandardOutput());
    }
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("port (\\d+)")).match(line);
    if (!m.hasMatch()) {
        std::fprintf(stderr, "service-sim gave no port\n");
        return 1;
    }
    Sample backEnd;
    Sample floor;
    // The back end settles after its synchronisation (about a second).
    const bool backOk =
        measure({QStringLiteral("--backend"), QStringLiteral("127.0.0.1:") + m.captured(1)}, 3000, windowS, backEnd);
    const bool floorOk = measure({QStringLiteral("--floor")}, 1000, windowS, floor);
    sim.terminate();
    sim.waitForFinished(3000);
    if (!backOk || !floorOk) {
        std::fprintf(stderr, "a measured process ended early\n");
        return 1;
    }
    double ratio = 0;
    if (!ratioOf(backEnd, floor, ratio)) {
        std::fprintf(stderr, "the CPU time of the back end (%s) or the floor (%s) could not be read\n",
                     backEnd.cpuRead ? "read" : "unread", floor.cpuRead ? "read" : "unread");
        return 1;
    }
    std::printf("idle CPU over %d s           back end %8.1f ms   floor %8.1f ms   ratio %.2f (goal <= 3)\n",
                windowS, backEnd.cpuMs, floor.cpuMs, ratio);
    std::printf("resident memory at the end   back end %8ld kB   floor %8ld kB\n", backEnd.rssKb, floor.rssKb);
    return 0;
}

int runScreens(int argc, char** argv, int windowS, const QStringList& only)
{
    const auto app = TestSupport::makeApplicationKeepingPlatform(argc, argv);
    Child floor;
    if (!floor.start({QStringLiteral("--floor")})) {
        std::fprintf(stderr, "the floor did not start\n");
        return 1;
    }
    FlowFixture flow;
    const bool started = flow.start(ScreenWays::scenario()) && ScreenWays::installFiles(flow);
    // Messages go to the console as usual, but for the offscreen platform's
    // note on every screen that takes the keyboard: no test here to fail.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        if (!message.contains(QLatin1String("grabbing the keyboard")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    // The link's watchdog at the instrument's pace, not the fixture's.
    Commands::instance()->setWatchdogInterval(TcpClient::kWatchdogIntervalMs);
    if (!started) {
        std::fprintf(stderr, "the program did not start: %s\n", flow.why());
        return 1;
    }
    ScreenWalker walker(flow);
    std::printf("CPU used in %d s left alone, the program on each screen beside the floor in the same window\n", windowS);
    std::printf("%-40s %12s %10s %7s  %-10s %s\n", "screen", "program ms", "floor ms", "ratio", "goal <= 2",
                "x job list");
    double jobListMs = 0;
    int judged = 0;
    int within = 0;
    int unread = 0;
    for (const ScreenWay& way : ScreenWays::all()) {
        if (!only.isEmpty() && std::none_of(only.cbegin(), only.cend(), [&way](const QString& part) {
                return way.name.contains(part, Qt::CaseInsensitive);
            }))
            continue;
        if (!(flow.sim().isRunning() || flow.restartService()) || !flow.reset()) {
            std::printf("%-40s not reached: %s\n", qPrintable(way.name), flow.why());
            continue;
        }
        if (!walker.walk(way)) {
            std::printf("%-40s not reached: %s\n", qPrintable(way.name), qPrintable(walker.lastError()));
            walker.leave(way);
            continue;
        }
        // Whatever the way there started (a page's slide, a load) settles first.
        leaveAlone(1500);
        const Sample programFrom = sampleProcess(QCoreApplication::applicationPid());
        const Sample floorFrom = floor.sample();
        leaveAlone(windowS * 1000);
        const Sample program = spent(programFrom, sampleProcess(QCoreApplication::applicationPid()));
        const Sample bare = spent(floorFrom, floor.sample());
        double ratio = 0;
        if (!ratioOf(program, bare, ratio)) {
            ++unread;
            std::printf("%-40s CPU time unread: the program's %s, the floor's %s\n", qPrintable(way.name),
                        program.cpuRead ? "read" : "unread", bare.cpuRead ? "read" : "unread");
            std::fflush(stdout);
            continue;
        }
        const bool ok = ratio <= 2.0;
        if (way.costJudged) {
            ++judged;
            within += ok ? 1 : 0;
        }
        if (way.steps.isEmpty())
            jobListMs = program.cpuMs;
        std::printf("%-40s %12.1f %10.1f %7.2f  %-10s %s\n", qPrintable(way.name), program.cpuMs, bare.cpuMs, ratio,
                    way.costJudged ? (ok ? "ok" : "over") : "(reported)",
                    jobListMs > 0 ? qPrintable(QString::number(program.cpuMs / jobListMs, 'f', 2)) : "-");
        std::fflush(stdout);
        if (!walker.leave(way))
            std::printf("%-40s not put back: %s\n", qPrintable(way.name), qPrintable(walker.lastError()));
    }
    std::printf("%d of %d screens within twice the floor\n", within, judged);
    if (unread > 0)
        std::printf("%d screens not measured: their CPU time could not be read\n", unread);
    flow.finish();
    return floor.alive() && unread == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("--floor"))
        return runFloor(argc, argv);
    if (mode == QLatin1String("--backend") && argc > 2)
        return runBackEnd(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (mode == QLatin1String("--measure") && argc > 2)
        return runMeasure(argc, argv, QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 30);
    if (mode == QLatin1String("--screens")) {
        QStringList only;
        for (int i = 3; i < argc; ++i)
            only << QString::fromLocal8Bit(argv[i]);
        return runScreens(argc, argv, argc > 2 ? std::atoi(argv[2]) : 30, only);
    }
    std::fprintf(stderr,
                 "usage: %s --measure <service-sim> [seconds] | --screens [seconds] [part of a name...] | --floor | "
                 "--backend <host:port>\n",
                 argv[0]);
    return 2;
}

// Idle cost of the running back end: headless, connected to service-sim and
// polling every 500 ms, against the practical floor, a bare Qt event loop
// with one 500 ms timer. One run measures both, each in its own process, as
// CPU time over the same window and resident memory at its end.
//
//   bench_idle --measure <service-sim> [seconds]   (what bench/idle_cpu.sh runs)
//   bench_idle --floor | --backend <host:port>     (the measured processes)

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "Instrument.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

struct Sample {
    double cpuMs = 0;
    long rssKb = 0;
};

Sample sampleProcess(qint64 pid)
{
    Sample s;
    // Nanoseconds on the CPU of every thread (schedstat), finer than the
    // clock ticks of /proc/<pid>/stat.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (stat.open(QIODevice::ReadOnly))
            s.cpuMs += QString::fromLatin1(stat.readAll()).section(QLatin1Char(' '), 0, 0).toDouble() / 1e6;
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLatin1(status.readAll());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)")).match(text);
        if (m.hasMatch())
            s.rssKb = m.captured(1).toLong();
    }
    return s;
}

// Starts a process, lets it settle, and measures it over the window.
bool measure(const QString& program, const QStringList& args, int settleMs, int windowS, Sample& out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return false;
    QThread::msleep(static_cast<unsigned long>(settleMs));
    const Sample a = sampleProcess(p.processId());
    QThread::msleep(static_cast<unsigned long>(windowS) * 1000);
    const Sample b = sampleProcess(p.processId());
    const bool alive = p.state() == QProcess::Running;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
    out.cpuMs = b.cpuMs - a.cpuMs;
    out.rssKb = b.rssKb;
    return alive;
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
    const QString self = QCoreApplication::applicationFilePath();
    Sample backEnd;
    Sample floor;
    // The back end settles after its synchronisation (about a second).
    const bool backOk = measure(self, {QStringLiteral("--backend"), QStringLiteral("127.0.0.1:") + m.captured(1)},
                                3000, windowS, backEnd);
    const bool floorOk = measure(self, {QStringLiteral("--floor")}, 1000, windowS, floor);
    sim.terminate();
    sim.waitForFinished(3000);
    if (!backOk || !floorOk) {
        std::fprintf(stderr, "a measured process ended early\n");
        return 1;
    }
    const double ratio = floor.cpuMs > 0 ? backEnd.cpuMs / floor.cpuMs : 0.0;
    std::printf("idle CPU over %d s           back end %8.1f ms   floor %8.1f ms   ratio %.2f (goal <= 3)\n",
                windowS, backEnd.cpuMs, floor.cpuMs, ratio);
    std::printf("resident memory at the end   back end %8ld kB   floor %8ld kB\n", backEnd.rssKb, floor.rssKb);
    return 0;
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
    std::fprintf(stderr, "usage: %s --measure <service-sim> [seconds] | --floor | --backend <host:port>\n", argv[0]);
    return 2;
}

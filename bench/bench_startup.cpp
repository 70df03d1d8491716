// Start-up time under Xvfb: from starting the program (against a running
// service-sim holding the demo jobs) to the first frame of the job list that
// shows the service's jobs, beside a bare Qt window of the same size to its
// first frame. Both mark the moment the same way (StartupMark: after the
// paint and the flush of the window, on the system's monotonic clock); runs
// alternate between the two, after one warm-up run each, and the medians
// are compared.
//
//   bench_startup <VelmarinGUIApp> <startup_bare_window> <service-sim> <scenario> [runs]
//   (what bench/startup.sh runs)

#include "DataManager.h"
#include "StartupMark.h"
#include "TcpClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kStartLimitMs = 30000;

// Every child ends with this process: by the destructor on the way out, and
// by the kernel (parent-death signal) when it is killed.
class Child
{
public:
    explicit Child(const QString& name)
        : m_name(name)
    {
    }
    ~Child() { stop(); }

    QProcess& process() { return m_process; }

    void start(const QString& program, const QStringList& arguments)
    {
        static const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        // setpriv execs the program in place, so the start costs one exec more for both.
        if (setpriv.isEmpty())
            m_process.start(program, arguments);
        else
            m_process.start(setpriv, QStringList{QStringLiteral("--pdeathsig"), QStringLiteral("KILL"),
                                                 QStringLiteral("--"), program} + arguments);
        m_process.waitForStarted(5000);
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    // Reads standard output until the pattern matches; its first capture.
    QString waitForLine(const QRegularExpression& pattern, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        QString text;
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(100);
            text += QString::fromLocal8Bit(m_process.readAllStandardOutput());
            const QRegularExpressionMatch m = pattern.match(text);
            if (m.hasMatch())
                return m.captured(1);
        }
        std::fprintf(stderr, "%s did not come up\n", qPrintable(m_name));
        return QString();
    }

private:
    QString m_name;
    QProcess m_process;
};

qint64 readMark(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 ns = file.readAll().trimmed().toLongLong(&ok);
    return ok ? ns : -1;
}

// One start: milliseconds from starting the process to its mark, or a
// negative value when it ended or gave no mark in time.
double timeOneStart(const QString& name, const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment, const QTemporaryDir& dir, int run)
{
    const QString tag = QStringLiteral("%1-%2").arg(name).arg(run);
    const QString markPath = dir.filePath(tag + QStringLiteral(".mark"));
    const QString logPath = dir.filePath(tag + QStringLiteral(".log"));
    QProcessEnvironment env = environment;
    env.insert(QString::fromLatin1(StartupMark::kEnvironmentVariable), markPath);

    Child child(name);
    child.process().setProcessEnvironment(env);
    child.process().setStandardOutputFile(logPath);
    child.process().setStandardErrorFile(logPath, QIODevice::Append);
    const qint64 startNs = StartupMark::nowNs();
    child.start(program, arguments);
    QDeadlineTimer deadline(kStartLimitMs);
    qint64 markNs = -1;
    while (markNs < 0 && !deadline.hasExpired()) {
        if (child.process().state() == QProcess::NotRunning)
            break;
        // The time is in the file, so how soon it is noticed does not count.
        QThread::msleep(20);
        markNs = readMark(markPath);
    }
    child.stop();
    if (markNs < 0) {
        std::fprintf(stderr, "%s run %d gave no start-up mark within %d ms; its output: %s\n", qPrintable(name), run,
                     kStartLimitMs, qPrintable(logPath));
        return -1;
    }
    return double(markNs - startNs) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <VelmarinGUIApp> <startup_bare_window> <service-sim> <scenario> [runs]\n", argv[0]);
        return 2;
    }
    const QString appPath = QString::fromLocal8Bit(argv[1]);
    const QString barePath = QString::fromLocal8Bit(argv[2]);
    const QString simPath = QString::fromLocal8Bit(argv[3]);
    const QString scenario = QString::fromLocal8Bit(argv[4]);
    const int runs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 9;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary directory\n");
        return 1;
    }

    // A display of its own: Xvfb picks a free number and names it.
    Child xvfb(QStringLiteral("Xvfb"));
    xvfb.process().setStandardErrorFile(dir.filePath(QStringLiteral("Xvfb.log")));
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("320x480x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    const QString display = xvfb.waitForLine(QRegularExpression(QStringLiteral("^(\\d+)\\s*$"),
                                                                QRegularExpression::MultilineOption), 10000);
    if (display.isEmpty()) {
        dir.setAutoRemove(false);
        std::fprintf(stderr, "its output: %s\n", qPrintable(dir.filePath(QStringLiteral("Xvfb.log"))));
        return 1;
    }

    Child sim(QStringLiteral("service-sim"));
    sim.process().setStandardErrorFile(dir.filePath(QStringLiteral("service-sim.log")));
    sim.start(simPath, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--control-port"),
                        QStringLiteral("0"), QStringLiteral("--exit-with-parent"), QStringLiteral("--scenario"),
                        scenario});
    const QString port = sim.waitForLine(QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1 port (\\d+)")),
                                         10000);
    if (port.isEmpty()) {
        dir.setAutoRemove(false);
        std::fprintf(stderr, "its output: %s\n", qPrintable(dir.filePath(QStringLiteral("service-sim.log"))));
        return 1;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QStringList appArgs{QStringLiteral("127.0.0.1:") + port};

    const QString loadBefore = loadAverage();
    std::vector<double> program;
    std::vector<double> bare;
    // Run 0 warms the caches of each and is not counted; the two alternate,
    // so a neighbour's burst falls on both alike.
    for (int run = 0; run <= runs; ++run) {
        const double p = timeOneStart(QStringLiteral("program"), appPath, appArgs, env, dir, run);
        const double b = timeOneStart(QStringLiteral("bare"), barePath, {}, env, dir, run);
        if (p < 0 || b < 0) {
            dir.setAutoRemove(false);
            return 1;
        }
        std::printf("run %2d%s   program %8.1f ms   bare window %6.1f ms\n", run, run == 0 ? " (warm-up)" : "          ",
                    p, b);
        std::fflush(stdout);
        if (run > 0) {
            program.push_back(p);
            bare.push_back(b);
        }
    }
    const double mp = median(program);
    const double mb = median(bare);
    std::printf("start to the first frame, median of %d   program %8.1f ms   bare window %6.1f ms   ratio %.1f "
                "(goal <= 2)\n",
                runs, mp, mb, mb > 0 ? mp / mb : 0.0);
    // Both waits are the program's own design: the first connection attempt
    // comes with the first watchdog tick, and the data manager pauses after
    // its first synchronisation before the job list fills.
    const int fixedMs = TcpClient::kWatchdogIntervalMs + DataManager::kDefaultInitCompleteDelayMs;
    std::printf("of which fixed waits %d ms (first watchdog tick %d ms, pause after the synchronisation %d ms); "
                "less them %.1f ms, ratio %.1f\n",
                fixedMs, TcpClient::kWatchdogIntervalMs, DataManager::kDefaultInitCompleteDelayMs, mp - fixedMs,
                mb > 0 ? (mp - fixedMs) / mb : 0.0);
    std::printf("load average before %s, after %s (%d cores)\n", qPrintable(loadBefore), qPrintable(loadAverage()),
                QThread::idealThreadCount());
    return 0;
}

#include "TestSupport.h"

#include "ConnectByName.h"
#include "PowerRecorder.h"
#include "SoundRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QFont>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVector>

#include <cstdio>
#include <mutex>

namespace {
// std::mutex, which the thread sanitizer sees: the handler runs in any thread.
std::mutex s_mutex;
QVector<QRegularExpression> s_allowed;
QtMessageHandler s_previous = nullptr;

bool inMainThread()
{
    return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

void guardHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool quiet = type == QtDebugMsg || type == QtInfoMsg;
    if (quiet && !inMainThread()) {
        // Qt Test's logger names the line after the current row, whose name
        // the test's thread frees when the row ends: a worker's line (the
        // audio thread's, the poll thread's) goes out without it.
        const QByteArray text = message.toLocal8Bit();
        std::fprintf(stderr, "QDEBUG : (worker thread) %s\n", text.constData());
        return;
    }
    if (s_previous)
        s_previous(type, context, message);
    if (quiet)
        return;
    // A name that did not resolve is a fault of the program, whatever the
    // test allows: a connection or call is missing.
    if (ByName::isConnectionFailure(message)) {
        const QByteArray text = "Name that does not resolve: " + message.toLocal8Bit();
        QTest::qFail(text.constData(), context.file ? context.file : __FILE__, context.line);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        for (const QRegularExpression& re : qAsConst(s_allowed)) {
            if (re.match(message).hasMatch())
                return;
        }
    }
    const QByteArray text = "Unexpected Qt message: " + message.toLocal8Bit();
    QTest::qFail(text.constData(), context.file ? context.file : __FILE__, context.line);
}

// No test may reboot or power off the machine it runs on, not even one that
// forgot its PowerRecorder: from the start, a local power action only fails.
const bool s_powerGuardInstalled = [] {
    PowerRecorder::installGuard();
    return true;
}();

// Nor start a sound player process: sounds go nowhere unless a test records them.
const bool s_silenceInstalled = [] {
    SoundRecorder::installSilence();
    return true;
}();
} // namespace

namespace TestSupport {

void applyTestFont()
{
    QFont font(QStringLiteral("Roboto Condensed"));
    font.setPixelSize(14);
    QApplication::setFont(font);
}

std::unique_ptr<QApplication> makeApplicationKeepingPlatform(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    app->setAttribute(Qt::AA_Use96Dpi, true);
    applyTestFont();
    return app;
}

void failOnUnexpectedWarnings()
{
    QtMessageHandler previous = qInstallMessageHandler(guardHandler);
    if (previous != guardHandler)
        s_previous = previous;
}

void allowWarning(const QRegularExpression& pattern)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_allowed.append(pattern);
}

void clearAllowedWarnings()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_allowed.clear();
}

QString makeTemporaryDeviceRoot()
{
    static QTemporaryDir* dir = nullptr;
    if (!dir)
        dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/velmarin-root-XXXXXX"));
    qputenv("VELMARIN_ROOT", dir->path().toLocal8Bit());
    return dir->path();
}

void startChildOfTest(QProcess& process, const QString& program, const QStringList& arguments)
{
    static const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        qWarning("setpriv (util-linux) is missing: a child may outlive its test");
        process.start(program, arguments);
        return;
    }
    // setpriv execs the program in place: the process id stays the program's.
    process.start(setpriv, QStringList{QStringLiteral("--pdeathsig"), QStringLiteral("KILL"), QStringLiteral("--"), program}
                               + arguments);
}

void startProgramOfTest(QProcess& process, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmarin.*.debug=true"));
    if (!env.contains(QStringLiteral("VELMARIN_ROOT")))
        env.insert(QStringLiteral("VELMARIN_ROOT"), QStringLiteral(VELMARIN_DEVICE_DIR));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    startChildOfTest(process, QStringLiteral(VELMARIN_APP_PATH), arguments);
}

} // namespace TestSupport

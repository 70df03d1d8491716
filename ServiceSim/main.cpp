// service-sim: the stand-in for the instrument's system service. It answers
// the program's commands on a loopback port and takes fault and state
// settings on a second one (see README.md).

#include "ControlServer.h"
#include "FaultInjector.h"
#include "Logging.h"
#include "ServiceServer.h"
#include "SimSettings.h"
#include "SimState.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

// Brings up a simulated service on loopback, configured from the command line, and runs it until
// told to stop. Options are parsed first, then the shared state and settings are built and passed
// through a context to the service and the control interpreter. An optional scenario goes through
// that same interpreter before any port opens, so the first client already meets the state it
// sets. Bad option values or a failed scenario return 2, and a port that cannot be opened returns
// 1.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("service-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the instrument's system service"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Service port (0: any free one)."),
                                        QStringLiteral("N"), QStringLiteral("6300"));
    const QCommandLineOption controlOption(QStringLiteral("control-port"),
                                           QStringLiteral("Fault-injection control port (0: any free one)."),
                                           QStringLiteral("N"));
    const QCommandLineOption scenarioOption(QStringLiteral("scenario"),
                                            QStringLiteral("Control lines to run before listening."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Log every command received."));
    const QCommandLineOption parentOption(QStringLiteral("exit-with-parent"),
                                          QStringLiteral("End when the process that started it ends."));
    parser.addOptions({portOption, controlOption, scenarioOption, verboseOption, parentOption});
    // Handles --help and unknown options itself by ending the process, so the code below sees only
    // options that parsed.
    parser.process(app);

    if (!parser.isSet(verboseOption))
        QLoggingCategory::setFilterRules(QStringLiteral("velmarin.sim.debug=false"));

    // Reads the text as an int before narrowing, so 70000 is refused instead of wrapping to 4464.
    // Empty or non-numeric text also fails, and the port is then left untouched.
    const auto portValue = [&parser](const QCommandLineOption& option, quint16& port) {
        bool ok = false;
        const int v = parser.value(option).toInt(&ok);
        if (!ok || v < 0 || v > 65535)
            return false;
        port = quint16(v);
        return true;
    };
    quint16 port = 0;
    if (!portValue(portOption, port)) {
        std::fprintf(stderr, "service-sim: bad --port\n");
        return 2;
    }

    // Declaration order matters: each object is handed to ones built after it, and destruction
    // runs in reverse, so the control server goes before the interpreter it uses.
    SimState state;
    SimSettings settings;
    SimContext context{state, settings};
    FaultInjector faults;
    ServiceServer service(context, faults);
    ControlInterpreter interpreter(context, faults, service);
    ControlServer control(interpreter);

    if (parser.isSet(scenarioOption)) {
        QString error;
        if (!runScenarioFile(interpreter, parser.value(scenarioOption), error)) {
            std::fprintf(stderr, "service-sim: %s\n", qPrintable(error));
            return 2;
        }
    }

    // Loopback only: Wi-Fi keys travel in the clear on this protocol.
    if (!service.listen(QHostAddress::LocalHost, port)) {
        std::fprintf(stderr, "service-sim: cannot listen on port %u: %s\n", unsigned(port),
                     qPrintable(service.errorString()));
        return 1;
    }
    QString controlText = QStringLiteral("none");
    if (parser.isSet(controlOption)) {
        quint16 controlPort = 0;
        if (!portValue(controlOption, controlPort)) {
            std::fprintf(stderr, "service-sim: bad --control-port\n");
            return 2;
        }
        if (!control.listen(QHostAddress::LocalHost, controlPort)) {
            std::fprintf(stderr, "service-sim: cannot listen on control port %u: %s\n", unsigned(controlPort),
                         qPrintable(control.errorString()));
            return 1;
        }
        // Asks the server for its port, since a request for 0 leaves the choice to the system.
        controlText = QString::number(control.port());
    }
    // Queued, so the quit runs from the event loop after the code that emitted the signal has
    // returned.
    QObject::connect(&control, &ControlServer::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // A test that dies without cleaning up must not leave the service behind,
    // holding the test's output open.
    QTimer parentWatch;
    if (parser.isSet(parentOption)) {
        // When the parent ends, the system gives this process a new one, so a changed getppid()
        // means the starter is gone.
        const pid_t parent = getppid();
        QObject::connect(&parentWatch, &QTimer::timeout, &app, [parent] {
            if (getppid() != parent)
                QCoreApplication::quit();
        });
        parentWatch.start(200);
    }

    // The test runner waits for this line.
    std::printf("service-sim listening on 127.0.0.1 port %u control %s\n", unsigned(service.port()),
                qPrintable(controlText));
    // Output to a pipe is block-buffered, so without the flush the line could stay unsent while
    // exec() runs and the reader keeps waiting.
    std::fflush(stdout);
    qCInfo(lcSim, "Listening on 127.0.0.1:%u", unsigned(service.port()));
    return app.exec();
}

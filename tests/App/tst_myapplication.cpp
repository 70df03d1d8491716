/*
 * Checks how the application object copes with exceptions thrown from event handlers, how the
 * built program treats its command line and reaches a service by name, and that the worker thread
 * exists once. The exception rows run inside this process and read back the log from a temporary
 * directory. The command-line and connection tests start the program as a child process instead
 * and judge it by exit code and output. The application object in main has to exist before the
 * test object runs, because events are sent through it.
 */
#include "DataManager.h"
#include "Instrument.h"
#include "MyApplication.h"
#include "ServiceSimRunner.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>

namespace {
// Throws from its event handler what the test asks for.
class Thrower : public QObject
{
public:
    // Read when the event is delivered, so a test can change it between two events sent to the
    // same object.
    int kind = 0;
    bool event(QEvent* e) override
    {
        // Events of other types keep QObject's handling, so the object throws just when a test
        // sends it a User event.
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // A catch clause matches by type: the plain int of the last case has to miss the handlers
        // for std::exception and STATUS_T to produce the text for unknown exceptions.
        switch (kind) {
        case 0: throw std::runtime_error("bad thing");
        case 1: throw STATUS_T(STATUS_TCP_NOT_CONNECTED);
        default: throw 42;
        }
    }
};
} // namespace

class TestMyApplication : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
    }

    void throwingHandlerIsLogged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("std::exception") << 0 << "\tstd::exception was caught:\tbad thing";
        QTest::newRow("status code in lower-case hex") << 1 << "\tunhandled STATUS_T was caught:\t104";
        QTest::newRow("anything else") << 2 << "\tunknown exception was caught";
    }
    void throwingHandlerIsLogged()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QTemporaryDir dir;
        MyApplication::setLogDirectory(dir.path());
        Thrower thrower;
        thrower.kind = kind;
        QEvent ev(QEvent::User);
        // False means the event counts as not handled. Getting a result here at all shows that the
        // exception did not pass through sendEvent.
        QCOMPARE(QCoreApplication::sendEvent(&thrower, &ev), false);
        // The program goes on: a later event is delivered normally.
        QEvent later(QEvent::User);
        // Kind 2 throws as well, so the second delivery leaves a trace of its own in the log.
        thrower.kind = 2;
        QCoreApplication::sendEvent(&thrower, &later);

        QFile f(dir.path() + QStringLiteral("/GUILog.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One line for each of the two events; the directory is new for each row, so nothing older
        // is counted.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.first().endsWith(text));
        // A line is a time stamp followed directly by the text. Cutting the expected text off the
        // end leaves the stamp, which has to parse in Qt's text date format.
        const QString stamp = lines.first().left(lines.first().size() - text.size());
        QVERIFY2(QDateTime::fromString(stamp, Qt::TextDate).isValid(), qPrintable(stamp));
        MyApplication::setLogDirectory(QString());
    }

    void programCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("problem");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "";
        QTest::newRow("no colon") << QStringList{"10.0.0.2"} << 2 << "not ADDRESS:PORT: 10.0.0.2";
        QTest::newRow("no port") << QStringList{"10.0.0.2:"} << 2 << "the port is 1 to 65535";
        // The last two characters are letters O, not zeros. A parser that stopped at the first
        // non-digit would accept this as port 63.
        QTest::newRow("port that is no number") << QStringList{"127.0.0.1:63OO"} << 2 << "the port is 1 to 65535";
        QTest::newRow("two arguments") << QStringList{"127.0.0.1:6300", "x"} << 2 << "one argument at most";
        // The top-level domain "invalid" is reserved and never resolves, so this row does not
        // depend on the network.
        QTest::newRow("a name that does not resolve") << QStringList{"no-such-host.invalid:6300"} << 2
                                                      << "no IPv4 address for no-such-host.invalid";
    }
    // A mistyped address must not start the program against the built-in one,
    // where it would look like a service that is down.
    void programCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, problem);
        QProcess program;
        // Declared after the process and therefore destroyed before it, while the process object
        // still exists.
        TestSupport::EndProcessOnExit ender(program);
        QTemporaryDir root;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELMARIN_ROOT"), root.path());
        program.setProcessEnvironment(env);
        TestSupport::startChildOfTest(program, QStringLiteral(VELMARIN_APP_PATH), arguments);
        // A program that accepted its arguments would keep running, so running into the time limit
        // is itself the failure.
        QVERIFY2(program.waitForFinished(TestSupport::bound(10000)), "the program started instead");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        const QString usage = QStringLiteral("Usage: VelmarinGUIApp [ADDRESS:PORT]");
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        // Help that was asked for goes to standard output and leaves the error channel empty; a
        // refusal is told on standard error together with the usage.
        if (exitCode == 0) {
            QVERIFY2(out.startsWith(usage), qPrintable(out));
            QVERIFY2(err.isEmpty(), qPrintable(err));
        } else {
            // The toolkit may say something of its own first.
            const QStringList lines = err.split(QLatin1Char('\n'));
            QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                                 [&](const QString& l) { return l.startsWith(QStringLiteral("VelmarinGUIApp: ") + problem); }),
                     qPrintable(err));
            QVERIFY2(err.contains(usage), qPrintable(err));
        }
    }

    // The service named rather than numbered, as a newcomer types it.
    void programReachesTheServiceByName()
    {
        ServiceSimRunner sim;
        QVERIFY(sim.start());
        QProcess program;
        TestSupport::EndProcessOnExit ender(program);
        TestSupport::startProgramOfTest(program, {QStringLiteral("localhost:%1").arg(sim.port())});
        QByteArray output;
        // A program that has ended also stops the wait, so a failed start is reported at once and
        // not after the full time. For that reason the text is looked for again below.
        const bool connected = QTest::qWaitFor(
            [&] {
                // Reading drains the channel, and the text looked for can arrive in pieces, so the
                // output is collected over the polls.
                output += program.readAll();
                return output.contains("TCP: Connected") || program.state() == QProcess::NotRunning;
            },
            TestSupport::bound(30000));
        QVERIFY2(connected && output.contains("TCP: Connected"), output.right(2000).constData());
        // The wait for the name, before any window, is said.
        QVERIFY2(output.contains("Looking up service address localhost, waiting up to 10 s"), output.left(2000).constData());
        // The service answered it: the first status poll arrived.
        QTRY_VERIFY_WITH_TIMEOUT(sim.sendControl(QStringLiteral("received 0x10000000")) != QLatin1String("OK 0"),
                                 TestSupport::bound(10000));
        QCOMPARE(program.state(), QProcess::Running);
    }

    void workerThreadIsCreatedOnce()
    {
        DataManagerTask* first = DataManagerTask::instance();
        DataManagerTask* second = DataManagerTask::instance();
        QCOMPARE(first, second);
        QVERIFY(first->isRunning());
        QVERIFY(first->isConnectInit());
        DataManager* worker = DataManager::instance();
        QVERIFY(worker);
        // The worker object has to live in the task's thread: Qt runs its queued slots in the
        // thread an object belongs to.
        QCOMPARE(worker->thread(), static_cast<QThread*>(first));
        QVERIFY(worker->thread() != QThread::currentThread());
    }
};

int main(int argc, char* argv[])
{
    // Qt picks the platform plugin while the application object is constructed, so this has to
    // come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    MyApplication app(argc, argv);
    TestMyApplication tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_myapplication.moc"

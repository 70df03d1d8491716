/*
 * Runs service-sim as a child process and talks to it over two loopback ports. Both start
 * functions record the scenario path and the extra arguments, then launch the process, whose ready
 * line on standard output supplies the port numbers that the control calls and restart() use. Each
 * control line travels over a TCP connection of its own, so no socket state is kept between calls.
 * Time limits pass through TestSupport::bound().
 */
#include "ServiceSimRunner.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTest>

#ifndef SERVICE_SIM_PATH
#error "SERVICE_SIM_PATH must name the built service-sim"
#endif

ServiceSimRunner::ServiceSimRunner() = default;

ServiceSimRunner::~ServiceSimRunner()
{
    kill();
}

bool ServiceSimRunner::start(const QString& scenario, const QStringList& extraArguments)
{
    m_scenarioFile.reset();
    m_scenarioPath.clear();
    if (!scenario.isEmpty()) {
        // Held as a member because QTemporaryFile deletes its file when destroyed, and restart()
        // passes the same path to the new process.
        m_scenarioFile = std::make_unique<QTemporaryFile>();
        if (!m_scenarioFile->open())
            return false;
        m_scenarioFile->write(scenario.toUtf8());
        // The service opens the file by its path, so bytes still in this object's buffer would be
        // missing from what it reads.
        m_scenarioFile->flush();
        m_scenarioPath = m_scenarioFile->fileName();
    }
    m_extraArguments = extraArguments;
    return launchOnFreePorts();
}

bool ServiceSimRunner::startWithScenarioFile(const QString& path, const QStringList& extraArguments)
{
    m_scenarioFile.reset();
    m_scenarioPath = path;
    m_extraArguments = extraArguments;
    return launchOnFreePorts();
}

bool ServiceSimRunner::launchOnFreePorts()
{
    // Ports the service picks itself come from the ephemeral range: once it
    // stops, any connection of the tests running beside it may take one as
    // its local port, and the restart cannot listen there again.
    int ephemeralLow = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        // The kernel separates the two numbers by a tab, which simplified() turns into a space:
        // "32768\t60999" gives 32768. Text that is not a number gives 0 and keeps the default.
        const int low = QString::fromLatin1(range.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt();
        if (low > 0)
            ephemeralLow = low;
    }
    constexpr int kLowest = 10000;
    // The upper bound of the draw is exclusive. With a low end of 32768 the port is at most 32765
    // and its control port 32766, both below the range. A low end of 10002 or less leaves no room,
    // and the loop is skipped.
    for (int attempt = 0; ephemeralLow - 2 > kLowest && attempt < 20; ++attempt) {
        const auto port = quint16(QRandomGenerator::global()->bounded(kLowest, ephemeralLow - 2));
        if (launch(port, quint16(port + 1)))
            return true;
    }
    // Reached when there is no room below the range or twenty launches failed; the service then
    // picks both ports itself.
    return launch(0, 0);
}

bool ServiceSimRunner::restart()
{
    // The port stays 0 until a launch has succeeded, so there is nothing to restart before that.
    if (m_port == 0)
        return false;
    // stop() drops the process but keeps the port numbers, the scenario path and the arguments,
    // which the launch below needs.
    stop();
    return launch(m_port, m_controlPort);
}

bool ServiceSimRunner::launch(quint16 port, quint16 controlPort)
{
    // A process from an earlier start or a failed attempt goes first, so this object owns at most
    // one.
    kill();
    m_process = std::make_unique<QProcess>();
    // Straight to the test's stderr: a pipe nobody reads could fill and stall the service.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("--port"), QString::number(port), QStringLiteral("--control-port"),
                     QString::number(controlPort), QStringLiteral("--exit-with-parent")};
    if (!m_scenarioPath.isEmpty())
        args << QStringLiteral("--scenario") << m_scenarioPath;
    if (qEnvironmentVariableIsSet("VELMARIN_SIM_VERBOSE"))
        args << QStringLiteral("--verbose");
    args << m_extraArguments;
    // --exit-with-parent ends it when the test ends; the parent-death signal
    // also when it is stuck and does not look.
    TestSupport::startChildOfTest(*m_process, QStringLiteral(SERVICE_SIM_PATH), args);
    if (!m_process->waitForStarted(TestSupport::bound(10000)))
        return false;

    // Ports of 0 let the service pick free ones; it names them in one line.
    static const QRegularExpression ready(QStringLiteral("listening on 127\\.0\\.0\\.1 port (\\d+) control (\\d+)"));
    QByteArray out;
    QDeadlineTimer deadline(TestSupport::bound(10000));
    while (!deadline.hasExpired()) {
        // Buffered lines are checked first, because waitForReadyRead() waits for new data and
        // would not report a line that has already arrived.
        if (!m_process->canReadLine() && !m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            // A process that has ended, for example because its port was taken, fails here at once
            // instead of using up the deadline, so the next pair of ports is tried quickly.
            if (m_process->state() != QProcess::Running)
                return false;
            continue;
        }
        while (m_process->canReadLine()) {
            const QRegularExpressionMatch m = ready.match(QString::fromUtf8(m_process->readLine()));
            if (m.hasMatch()) {
                m_port = quint16(m.captured(1).toUInt());
                m_controlPort = quint16(m.captured(2).toUInt());
                return true;
            }
        }
    }
    kill();
    return false;
}

void ServiceSimRunner::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(TestSupport::bound(5000))) {
            m_process->kill();
            m_process->waitForFinished(TestSupport::bound(5000));
        }
    }
    m_process.reset();
}

void ServiceSimRunner::kill()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        // Waiting lets the process end before its QProcess is destroyed and before a following
        // launch asks for the same ports.
        m_process->waitForFinished(TestSupport::bound(5000));
    }
    m_process.reset();
}

bool ServiceSimRunner::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString ServiceSimRunner::address() const
{
    return QStringLiteral("127.0.0.1:") + QString::number(m_port);
}

QString ServiceSimRunner::sendControl(const QString& line, int timeoutMs) const
{
    if (m_controlPort == 0)
        return QString();
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_controlPort);
    // One deadline covers connecting, writing and reading: if connecting takes 1200 of 5000 ms,
    // 3800 are left for the rest.
    QDeadlineTimer deadline(TestSupport::bound(timeoutMs));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return QString();
    socket.write(line.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
        return QString();
    // An answer may arrive in pieces; it counts only once its line end is there.
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return QString();
    }
    return QString::fromUtf8(socket.readLine()).trimmed();
}

void ServiceSimRunner::control(const QString& line) const
{
    const QString answer = sendControl(line);
    // An empty answer, as after a timeout, fails too. QVERIFY2 returns from this function only, so
    // the calling test runs on after the failure.
    QVERIFY2(answer.startsWith(QLatin1String("OK")), qPrintable(line + QStringLiteral(" -> ") + answer));
}

void ServiceSimRunner::setDuration(const char* key, int ms) const
{
    control(QStringLiteral("set %1 %2").arg(QLatin1String(key)).arg(TestSupport::bound(ms)));
}

QList<QByteArray> ServiceSimRunner::history(long code) const
{
    // The cast keeps a negative code to 32 bits: -1 is sent as 0xffffffff.
    const QString line = QStringLiteral("history 0x") + QString::number(quint32(code), 16);
    const QString answer = sendControl(line);
    const QStringList words = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool counted = false;
    const int n = words.value(1).toInt(&counted);
    // A good answer is OK, a count and that many words: "OK 2 0aff -" has four words and yields
    // the bytes 0a ff and an empty payload. value() gives an empty text for a missing word, so an
    // empty answer fails here as well.
    if (words.value(0) != QLatin1String("OK") || !counted || words.size() != n + 2) {
        // Called directly because the QFAIL macro returns without a value, which a function with a
        // result cannot do.
        QTest::qFail(qPrintable(line + QStringLiteral(" -> ") + answer), __FILE__, __LINE__);
        return {};
    }
    QList<QByteArray> payloads;
    for (const QString& word : words.mid(2))
        payloads.append(word == QLatin1String("-") ? QByteArray() : QByteArray::fromHex(word.toLatin1()));
    return payloads;
}

void ServiceSimRunner::clearHistory() const
{
    control(QStringLiteral("history-clear"));
}

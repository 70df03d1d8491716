#ifndef SERVICESIMRUNNER_H
#define SERVICESIMRUNNER_H

// Starts the real service-sim process for an integration test: on free
// loopback ports, optionally with a scenario (control-protocol lines run
// before it listens), and talks to its control port.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryFile;

class ServiceSimRunner
{
public:
    ServiceSimRunner();
    ~ServiceSimRunner(); // kills a process still running
    ServiceSimRunner(const ServiceSimRunner&) = delete;
    ServiceSimRunner& operator=(const ServiceSimRunner&) = delete;

    // Starts service-sim and waits until both ports listen. scenario holds
    // control lines, one per line. False when it did not come up.
    bool start(const QString& scenario = QString(), const QStringList& extraArguments = {});
    // The same with a scenario file of the caller's.
    bool startWithScenarioFile(const QString& path, const QStringList& extraArguments = {});
    // Stops the process (terminate, then kill) and starts it again on the
    // same ports with the same scenario, so a client can reconnect.
    bool restart();
    // Terminates and waits; kills when it does not end in time.
    void stop();
    // Kills at once, as a crash of the service would.
    void kill();
    bool isRunning() const;

    quint16 port() const { return m_port; }
    quint16 controlPort() const { return m_controlPort; }
    // "127.0.0.1:<port>", the program's argument form.
    QString address() const;

    // Sends one control line and returns its answer ("OK ..." or "ERR ..."),
    // or an empty text when the control port did not answer in time
    // (timeoutMs as in a plain build, stretched by the build's factor).
    QString sendControl(const QString& line, int timeoutMs = 5000) const;
    // Sends one control line; the running test fails unless it answers OK.
    void control(const QString& line) const;
    // Sets one of the service's durations ("set <key> <ms>", a phase, an
    // operation, a scan) inside which the test must see something happen:
    // ms as in a plain build, stretched by the build's factor, so that what
    // the test or a poll does meanwhile still falls inside it in a slow build.
    void setDuration(const char* key, int ms) const;
    // Every request payload of this command code since the last history-clear,
    // oldest first. The running test fails when the answer is not well formed.
    QList<QByteArray> history(long code) const;
    // Empties the payload history of every code.
    void clearHistory() const;

private:
    bool launch(quint16 port, quint16 controlPort);
    // On a free pair of ports below the range the system hands out to
    // connecting sockets, so that a restart on the same ports never finds
    // one taken by another test's connection meanwhile.
    bool launchOnFreePorts();

    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryFile> m_scenarioFile;
    QString m_scenarioPath;
    QStringList m_extraArguments;
    quint16 m_port = 0;
    quint16 m_controlPort = 0;
};

#endif

#ifndef CONTROLSERVER_H
#define CONTROLSERVER_H

// The test side of service-sim: a line protocol on a second loopback port
// (and the same lines from a scenario file at start) that sets faults,
// settings and state. Every line gets one answer line, "OK ..." or "ERR ...".

#include "CommandFamily.h"
#include "FaultInjector.h"

#include <QObject>
#include <QTcpServer>

#include <memory>
#include <vector>

class ServiceServer;

class ControlInterpreter
{
public:
    ControlInterpreter(SimContext context, FaultInjector& faults, const ServiceServer& service);
    // Runs one line; the answer without its line end.
    QString execute(const QString& line);
    bool quitRequested() const { return m_quit; }

private:
    QString executeWords(const QStringList& words);

    SimContext m_context;
    FaultInjector& m_faults;
    const ServiceServer& m_service;
    bool m_quit = false;
};

class ControlServer : public QObject
{
    Q_OBJECT
public:
    ControlServer(ControlInterpreter& interpreter, QObject* parent = nullptr);
    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    QString errorString() const { return m_server.errorString(); }

signals:
    void quitRequested();

private:
    void onNewConnection();

    ControlInterpreter& m_interpreter;
    QTcpServer m_server;
};

// Runs every line of a scenario file; false (with the reason) at the first
// line that fails.
bool runScenarioFile(ControlInterpreter& interpreter, const QString& path, QString& error);

#endif

#ifndef TCPCOMMANDHANDLERSERVER_H
#define TCPCOMMANDHANDLERSERVER_H

// The inbound command server: accepts connections, cuts each byte stream
// into packets by their length field, hands every packet to the
// CommandHandler and writes the responses back to the connection they
// belong to. Nothing in the program starts it, and it listens on the
// loopback interface only: the protocol has no authentication.

#include "CmdData.h"
#include "PacketFramer.h"
#include "WorkerTask.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>

#include <atomic>

class TCPCommandHandlerServer;

class TCPServerTask : public WorkerTask
{
public:
    static constexpr quint16 kDefaultPort = 6300;

    // Creates the server thread on the first call: starts the dispatcher's
    // thread first, so the server's sockets have something to connect to.
    static TCPServerTask* instance();
    ~TCPServerTask() override;

    // Seam for tests: the port of the server instance() creates (0: any free one).
    static void setListenPort(quint16 port);
    // The port the server listens on; 0 when it could not listen.
    quint16 serverPort() const { return m_port.load(); }

protected:
    void createWorker() override;
    void run() override;

private:
    TCPServerTask();

    TCPCommandHandlerServer* m_server = nullptr;
    std::atomic<quint16> m_port{0};
};

class TCPCommandHandlerServer : public QTcpServer
{
    Q_OBJECT

public:
    // A server whose parent is the application object.
    static TCPCommandHandlerServer* instance();

    // Listens on the loopback interface at port.
    explicit TCPCommandHandlerServer(QObject* parent = nullptr, quint16 port = TCPServerTask::kDefaultPort);

protected:
    void incomingConnection(qintptr socketDescriptor) override;
};

class EntityIDProvider
{
public:
    EntityIDProvider();
    QUuid entityID() const { return myEntityID; }

protected:
    QUuid myEntityID;
};

// One accepted connection.
class TCPClientSocket : public QTcpSocket, public EntityIDProvider
{
    Q_OBJECT

public:
    explicit TCPClientSocket(QObject* parent = nullptr);
    ~TCPClientSocket() override;

signals:
    void command(CommandData command);

public slots:
    void onResponse(ResponseData response);

private slots:
    void onReadyRead();
    void onDisconnected();

private:
    PacketFramer m_framer;
};

#endif // TCPCOMMANDHANDLERSERVER_H

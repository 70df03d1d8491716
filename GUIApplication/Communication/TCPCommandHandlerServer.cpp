/*
 * Turns the byte streams of accepted connections into commands and sends the answers back.
 * TCPServerTask owns the server for the life of its thread, and the server creates one
 * TCPClientSocket per connection. A packet goes from onReadyRead through m_framer into the command
 * signal, tagged with the socket's own ID. The handler's response signal reaches each connected
 * socket, and the ID decides which one writes it out.
 */
#include "TCPCommandHandlerServer.h"

#include "CommandHandler.h"
#include "Logging.h"

#include <QCoreApplication>

namespace {

std::atomic<quint16> s_listenPort{TCPServerTask::kDefaultPort};

} // namespace

// ---------------------------------------------------------------- TCPServerTask

TCPServerTask* TCPServerTask::instance()
{
    static TCPServerTask* task = new TCPServerTask();
    return task;
}

void TCPServerTask::setListenPort(quint16 port)
{
    // createWorker reads the port once, so a value stored after the server exists changes nothing.
    s_listenPort.store(port);
}

TCPServerTask::TCPServerTask()
{
    CommandHandlerTask::instance();
    startAndWaitForWorker();
}

TCPServerTask::~TCPServerTask()
{
    // The thread must have ended before the members go, because run() still writes m_port and
    // deletes m_server on its way out.
    quit();
    wait();
}

void TCPServerTask::createWorker()
{
    m_server = new TCPCommandHandlerServer(nullptr, s_listenPort.load());
    // With port 0 the system picks the port, so the real one is asked from the server instead of
    // copied from s_listenPort.
    m_port.store(m_server->isListening() ? m_server->serverPort() : 0);
}

void TCPServerTask::run()
{
    WorkerTask::run();
    m_port.store(0);
    delete m_server;
    m_server = nullptr;
}

// ------------------------------------------------------ TCPCommandHandlerServer

TCPCommandHandlerServer* TCPCommandHandlerServer::instance()
{
    static TCPCommandHandlerServer* server = new TCPCommandHandlerServer(QCoreApplication::instance());
    return server;
}

TCPCommandHandlerServer::TCPCommandHandlerServer(QObject* parent, quint16 port)
    : QTcpServer(parent)
{
    if (!listen(QHostAddress::LocalHost, port))
        qCWarning(lcLink) << "Inbound command server cannot listen:" << errorString();
}

void TCPCommandHandlerServer::incomingConnection(qintptr socketDescriptor)
{
    // The socket is not queued as a pending connection: it is a child of the server and lives
    // until it disconnects or the server is deleted.
    auto* socket = new TCPClientSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite))
        socket->deleteLater();
}

// ------------------------------------------------------------- TCPClientSocket

EntityIDProvider::EntityIDProvider()
    : myEntityID(QUuid::createUuid())
{
}

TCPClientSocket::TCPClientSocket(QObject* parent)
    : QTcpSocket(parent)
{
    connect(this, &QTcpSocket::disconnected, this, &TCPClientSocket::onDisconnected);
    connect(this, &QTcpSocket::readyRead, this, &TCPClientSocket::onReadyRead);
    if (CommandHandler* handler = CommandHandler::instance()) {
        connect(this, &TCPClientSocket::command, handler, &CommandHandler::onCommand);
        connect(handler, &CommandHandler::response, this, &TCPClientSocket::onResponse);
    }
}

TCPClientSocket::~TCPClientSocket()
{
    // The base destructor closes the socket and signals disconnected(), when
    // this part of the object is gone already.
    disconnect(this, nullptr, this, nullptr);
}

void TCPClientSocket::onReadyRead()
{
    // Packets may arrive split or several in one read: the length field decides.
    while (bytesAvailable() > 0) {
        // Reading no more than wanted() leaves the bytes of the next packet in the socket for the
        // next pass.
        const qint64 n = read(m_framer.writePointer(), m_framer.wanted());
        if (n <= 0)
            return;
        switch (m_framer.commit(int(n))) {
        case PacketFramer::PacketComplete: {
            CommandData command(myEntityID);
            try {
                command.cmd.setFullData(m_framer.packetData(), m_framer.packetSize());
            } catch (STATUS_T) {
                // Not a packet: dropped.
                break;
            }
            // The local variable hides the signal of the same name, hence this->.
            emit this->command(command);
            break;
        }
        case PacketFramer::LengthTooSmall:
            // No length field to resynchronise on: the stream is lost.
            abort();
            return;
        case PacketFramer::OversizeDrained:
        case PacketFramer::NeedMore:
            break;
        }
    }
}

void TCPClientSocket::onResponse(ResponseData response)
{
    if (response.entityID != myEntityID)
        return;
    write(response.cmd.getFullCmd());
}

void TCPClientSocket::onDisconnected()
{
    // The socket is still emitting its own signal here, so it can't be deleted directly.
    deleteLater();
}

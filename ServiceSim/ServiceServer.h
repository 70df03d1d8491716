#ifndef SERVICESERVER_H
#define SERVICESERVER_H

// The service's end of the link: one client at a time on a loopback port
// (a new connection replaces the old one), packets framed by their length
// field, each command answered with one response in the order received.

#include "CommandFamily.h"
#include "FaultInjector.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

class ServiceServer : public QObject
{
    Q_OBJECT
public:
    ServiceServer(SimContext context, FaultInjector& faults, QObject* parent = nullptr);
    ~ServiceServer() override;

    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return m_port; }
    QString errorString() const { return m_server.errorString(); }
    // The families, for the control port's family verbs.
    const std::vector<std::unique_ptr<CommandFamily>>& families() const { return m_families; }

private:
    struct Outgoing {
        ReplyPlan plan;
        qint64 dueMs = 0;
        int sent = 0;
    };

    void onNewConnection();
    void onReadyRead();
    void onDisconnected();
    void handlePacket(const QByteArray& packet);
    void closeClient(const char* why);
    void enqueue(const ReplyPlan& plan);
    void pump();
    CommandFamily* familyFor(int32_t code, const QByteArray& packet) const;
    // Reboot or shutdown: the client goes once its replies are out, and the
    // port refuses connections until the time has passed.
    void onOfflineRequested(qint64 offlineMs);
    void goOffline();
    void comeBack();

    SimContext m_context;
    FaultInjector& m_faults;
    std::vector<std::unique_ptr<CommandFamily>> m_families;
    QHash<int32_t, CommandFamily*> m_byCode;
    QMultiHash<int32_t, CommandFamily*> m_conditional;
    QHostAddress m_address;
    quint16 m_port = 0;
    qint64 m_offlinePendingMs = -1;
    QTimer m_offlineTimer;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_inbox;
    std::deque<Outgoing> m_outbox;
    QTimer m_pumpTimer;
    QElapsedTimer m_clock;
};

#endif

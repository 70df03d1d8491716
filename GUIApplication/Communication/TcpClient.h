#ifndef TCPCLIENT_H
#define TCPCLIENT_H

// The one connection to the instrument's system service: a plain socket, a
// watchdog that notices a lost link and reconnects, and the framed send and
// receive of one packet with a time-out. Failures are thrown as STATUS_T.

#include "CmdData.h"
#include "PacketFramer.h"
#include "RankedMutex.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <netinet/in.h>

#include <atomic>

class TcpClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWatchdogIntervalMs = 1000;
    static constexpr int kConnectTimeoutMs = 1000;
    // Bound of a send outside an exchange.
    static constexpr int kSendTimeoutMs = 4000;

    explicit TcpClient(QObject* parent = nullptr);
    ~TcpClient() override;

    // Clears the connection flags and starts the watchdog; the first tick connects.
    void Init();

    // One connection attempt, bounded by kConnectTimeoutMs.
    void connectToHost();
    // Peeks one byte without waiting: only a closed or failed socket counts as down.
    bool isConnected();
    void send(const CommandData& command);
    ResponseData receive(int timeoutMs);
    ResponseData sendAndReceive(const CommandData& command, int timeoutMs);
    CmdData sendAndReceive(const CmdData& command, int timeoutMs);

    // Bytes received and not read yet (for diagnostics).
    int pendingBytes();

    // Seam for tests: the watchdog period (the instrument uses kWatchdogIntervalMs).
    void setWatchdogInterval(int ms);
    int watchdogInterval() const { return m_watchdogIntervalMs; }

public slots:
    void onInit();
    void onWatchdogTimeout();

private:
    using Deadline = QElapsedTimer;

    void closeSocket();
    // The stream can no longer be cut into packets: drop the connection so
    // the watchdog opens a fresh one.
    void resetConnection();
    void writeBytes(const QByteArray& bytes, const Deadline& started, int timeoutMs);
    ResponseData receiveWithin(const Deadline& started, int timeoutMs);
    [[noreturn]] void timedOut(int pollResult, int timeoutMs);
    // The link check before a send, which also drops the whole packets
    // already waiting: they answer nothing asked now. False: the link is down.
    bool checkLinkAndDiscard(int& discarded);
    bool takeAbandoned(const CmdData& reply);
    void rememberAbandoned(const CmdData& command);
    void restartWatchdog();

    bool m_connected = false;
    bool m_sadPuppyShown = false;
    bool m_connectedOnce = false;
    QTimer m_watchdog;
    std::atomic<int> m_watchdogIntervalMs {kWatchdogIntervalMs};
    int sock_descriptor = 0;
    sockaddr_in serv_addr {};

    RankedMutex m_lock {LOCK_RANK_TCP_CLIENT, "TCP client"};
    PacketFramer m_framer;
    // Commands that timed out before any byte of their reply: their replies
    // may still come and must not pass for a later command's.
    struct Abandoned {
        short transactionID;
        long code;
    };
    QVector<Abandoned> m_abandoned;
};

#endif // TCPCLIENT_H

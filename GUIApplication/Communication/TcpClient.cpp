/*
 * Keeps one non-blocking TCP connection alive and runs command and reply exchanges over it. The
 * watchdog tick peeks at the socket and calls connectToHost when the link is down; a successful
 * connect emits the reconnected signal. sendAndReceive clears out old packets, writes the command
 * and reads through m_framer until a reply is complete, all against one deadline. m_lock guards
 * the descriptor, the framer, the flags and the list of abandoned commands; the private helpers
 * for these expect it to be held already. Init has to run first, as it fills in the address and
 * starts the watchdog.
 */
#include "TcpClient.h"

#include "CrossThread.h"
#include "GUIAPI.h"
#include "Logging.h"

#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace {

// For the log only: how often this program connected, and the previous descriptor.
std::atomic<int> s_connectionCount {0};
std::atomic<int> s_previousDescriptor {0};

// Upper bound of m_abandoned; beyond it the oldest entry is forgotten.
constexpr int kMaxAbandoned = 16;

// Waits for the events on fd; EINTR restarts the wait with what is left.
int pollFor(int fd, short events, const QElapsedTimer& started, int timeoutMs)
{
    for (;;) {
        // With a limit of 1000 ms, an interruption after 300 ms leaves 700 for the next wait. The
        // floor of 0 matters: poll takes a negative time-out as endless, while 0 still checks once
        // without blocking.
        const qint64 left = std::max<qint64>(0, timeoutMs - started.elapsed());
        pollfd p {fd, events, 0};
        const int r = ::poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

bool connectWithin(int fd, const sockaddr_in& address, int timeoutMs)
{
    QElapsedTimer started;
    started.start();
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    // On a non-blocking socket EINPROGRESS is the normal answer, and after EINTR the connect also
    // carries on in the background. Both are waited for below.
    if (errno != EINPROGRESS && errno != EINTR)
        return false;
    if (pollFor(fd, POLLOUT, started, timeoutMs) <= 0)
        return false;
    // The socket becomes writable when the connect fails too; only SO_ERROR tells the two outcomes
    // apart.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) < 0)
        return false;
    return error == 0;
}

} // namespace

TcpClient::TcpClient(QObject* parent)
    : QObject(parent)
    , m_watchdog(this)
{
}

TcpClient::~TcpClient()
{
    m_watchdog.stop();
    RankedLocker locker(m_lock);
    closeSocket();
}

void TcpClient::Init()
{
    {
        RankedLocker locker(m_lock);
        m_connected = false;
        m_sadPuppyShown = false;
        m_connectedOnce = false;
    }
    onInit();
}

void TcpClient::onInit()
{
    // Init may run again; without the unique connection each tick would then call the slot twice.
    connect(&m_watchdog, &QTimer::timeout, this, &TcpClient::onWatchdogTimeout, Qt::UniqueConnection);
    {
        RankedLocker locker(m_lock);
        closeSocket();
        serv_addr = sockaddr_in {};
        serv_addr.sin_family = AF_INET;
        // inet_addr already delivers network byte order, whereas the port still needs htons.
        serv_addr.sin_addr.s_addr = ::inet_addr(getIpAddress().toLatin1().constData());
        serv_addr.sin_port = htons(quint16(getIpPort()));
    }
    m_watchdog.start(m_watchdogIntervalMs.load());
}

void TcpClient::setWatchdogInterval(int ms)
{
    m_watchdogIntervalMs = ms;
    // An idle timer is left alone: onInit starts it with the stored interval.
    if (m_watchdog.isActive())
        restartWatchdog();
}

void TcpClient::restartWatchdog()
{
    const int interval = m_watchdogIntervalMs.load();
    if (QThread::currentThread() == m_watchdog.thread()) {
        m_watchdog.start(interval);
        return;
    }
    // A timer is only started from its own thread.
    postToThreadOf(&m_watchdog, [this, interval] { m_watchdog.start(interval); });
}

void TcpClient::onWatchdogTimeout()
{
    try {
        // The lock is taken and released inside isConnected, so the signal below is emitted
        // without it.
        if (isConnected())
            return;
        qCDebug(lcLink) << "TCP: Disconnected, trying to reconnect";
        API_SignalMaster::instance()->emitTcpDisconnected();
        bool announceLoss = false;
        {
            RankedLocker locker(m_lock);
            // Announced once per outage, and only if there was a connection before:
            // m_sadPuppyShown stays set until connectToHost succeeds. The disconnected signal
            // above, in contrast, goes out on each tick that finds the link down.
            if (!m_sadPuppyShown && m_connectedOnce) {
                m_sadPuppyShown = true;
                announceLoss = true;
            }
            // From here sendAndReceive refuses at once with STATUS_TCP_NOT_CONNECTED.
            m_connected = false;
        }
        // Listeners run outside the client's lock.
        if (announceLoss)
            API_SignalMaster::instance()->emitSadPuppy();
        connectToHost();
    } catch (STATUS_T) {
        // The next tick tries again.
    }
}

void TcpClient::closeSocket()
{
    if (sock_descriptor > 0)
        ::close(sock_descriptor);
    // Zero stands for no socket, so a second call closes nothing.
    sock_descriptor = 0;
}

// The caller holds m_lock. A partial packet must not be joined to the bytes of the next
// connection, and replies still owed on the closed socket can't arrive any more, so the framer and
// the list are cleared with it.
void TcpClient::resetConnection()
{
    qCDebug(lcLink) << "TCP: Stream out of step, closing the connection";
    closeSocket();
    m_connected = false;
    m_framer.reset();
    m_abandoned.clear();
}

void TcpClient::connectToHost()
{
    bool connected = false;
    {
        RankedLocker locker(m_lock);
        closeSocket();
        m_framer.reset();
        m_abandoned.clear();

        // Non-blocking mode is what lets connectWithin and writeBytes bound their waits with poll;
        // close-on-exec keeps the descriptor out of programs started from this one.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            qCDebug(lcLink) << "TCP: Error Opening socket";
            return;
        }
        // Bounded, so an unreachable address never holds the caller for long.
        if (!connectWithin(fd, serv_addr, kConnectTimeoutMs)) {
            qCDebug(lcLink) << "TCP: Error Connecting";
            m_connected = false;
            ::close(fd);
            return;
        }
        // The descriptor becomes the member only after success; until then sock_descriptor is 0
        // and a failed attempt closes its own fd.
        sock_descriptor = fd;
        qCDebug(lcLink) << "TCP: Connected";
        if (s_connectionCount.load() > 0)
            qCDebug(lcLink).nospace() << "We're in connecting again...why? " << s_previousDescriptor.load();
        m_connected = true;
        m_sadPuppyShown = false;
        m_connectedOnce = true;
        // Gives the new connection a full interval before the next check.
        restartWatchdog();
        s_previousDescriptor.store(fd);
        ++s_connectionCount;
        connected = true;
    }
    // The data manager answers with commands of its own: never while we hold the lock.
    if (connected) {
        API_SignalMaster::instance()->emitTcpReconnected();
        qCDebug(lcLink) << "TCP: Emitting reconnected signal";
    }
}

bool TcpClient::isConnected()
{
    // send calls this with the lock already held, so m_lock has to admit the same thread again.
    RankedLocker locker(m_lock);
    if (sock_descriptor <= 0)
        return false;
    char byte;
    // The peek leaves the byte in the socket, so the framing is not disturbed.
    const ssize_t r = ::recv(sock_descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (r > 0)
        return true;  // a reply waits unread
    if (r == 0)
        return false; // the service closed the connection
    // Nothing to read on an open socket is the usual idle state, not a lost link.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

int TcpClient::pendingBytes()
{
    RankedLocker locker(m_lock);
    int waiting = 0;
    if (sock_descriptor <= 0 || ::ioctl(sock_descriptor, FIONREAD, &waiting) < 0)
        return 0;
    return waiting;
}

void TcpClient::send(const CommandData& command)
{
    RankedLocker locker(m_lock);
    // The clock starts once the lock is held, so time spent waiting for another exchange is not
    // counted.
    Deadline started;
    started.start();
    if (!isConnected()) {
        qCDebug(lcLink) << "TCP: Write error";
        throw STATUS_TCP_WRITE_ERROR;
    }
    writeBytes(command.cmd.getFullCmd(), started, kSendTimeoutMs);
}

// The kernel may take only part of the bytes: if 60 of 100 go out, the loop goes on with the
// remaining 40. When the send buffer is full it waits for room, but only within the time left
// since started.
void TcpClient::writeBytes(const QByteArray& bytes, const Deadline& started, int timeoutMs)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // MSG_NOSIGNAL: a closed peer is a write error, not the end of the program.
        const ssize_t r = ::send(sock_descriptor, data, size_t(left), MSG_NOSIGNAL);
        if (r > 0) {
            data += r;
            left -= r;
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)
            && pollFor(sock_descriptor, POLLOUT, started, timeoutMs) > 0)
            continue;
        qCDebug(lcLink) << "TCP: Write error";
        throw STATUS_TCP_WRITE_ERROR;
    }
}

ResponseData TcpClient::receive(int timeoutMs)
{
    RankedLocker locker(m_lock);
    Deadline started;
    started.start();
    return receiveWithin(started, timeoutMs);
}

// The caller holds m_lock and supplies the running clock, so in an exchange the time used for
// writing is taken off the time for the reply.
ResponseData TcpClient::receiveWithin(const Deadline& started, int timeoutMs)
{
    if (sock_descriptor <= 0) {
        qCDebug(lcLink) << "TCP: DISCONNECT";
        throw STATUS_TCP_READ_ERROR;
    }
    // The reply is seldom there the moment the command is out: wait first.
    bool waitFirst = true;
    for (;;) {
        if (waitFirst) {
            const int ready = pollFor(sock_descriptor, POLLIN, started, timeoutMs);
            if (ready <= 0)
                timedOut(ready, timeoutMs);
        }
        // After data has arrived the loop reads on without polling, until the socket is empty and
        // EAGAIN asks for another wait.
        waitFirst = false;
        const ssize_t r = ::recv(sock_descriptor, m_framer.writePointer(), size_t(m_framer.wanted()), MSG_DONTWAIT);
        if (r > 0) {
            switch (m_framer.commit(int(r))) {
            case PacketFramer::NeedMore:
                continue;
            case PacketFramer::PacketComplete: {
                ResponseData response;
                response.cmd.setFullData(m_framer.packetData(), m_framer.packetSize());
                return response;
            }
            // The framer has swallowed the whole oversized packet, so the stream is still in step
            // and the connection stays open.
            case PacketFramer::OversizeDrained:
                qCDebug(lcLink) << "TCP: Data too big";
                throw STATUS_DATA_TOO_BIG;
            case PacketFramer::LengthTooSmall:
                qCDebug(lcLink) << "TCP: Data too small";
                // Where the next packet starts is unknown now.
                resetConnection();
                throw STATUS_DATA_TOO_SMALL;
            }
            continue;
        }
        if (r == 0) {
            // The boundary only changes the log text: a close between packets or in the middle of
            // one. The socket is left as it is; isConnected will see the same end of stream and
            // the watchdog reconnects.
            if (m_framer.atBoundary())
                qCDebug(lcLink) << "TCP: DISCONNECT";
            else
                qCDebug(lcLink).nospace() << "TCP/IP Recv error, client disconnected: Expected: " << m_framer.missingBytes();
            throw STATUS_TCP_READ_ERROR;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waitFirst = true;
            continue;
        }
        if (m_framer.atBoundary()) {
            qCDebug(lcLink) << "TCP: STATUS_TCP_TIMEOUT";
            throw STATUS_TCP_TIMEOUT;
        }
        qCDebug(lcLink) << "TCP Read error, there was something, now there's nothing?";
        resetConnection();
        throw STATUS_TCP_READ_ERROR;
    }
}

void TcpClient::timedOut(int pollResult, int timeoutMs)
{
    // No byte of a reply was taken, so the stream is still in step and the connection can be kept;
    // sendAndReceive notes the command in case its reply comes late.
    if (m_framer.atBoundary()) {
        qCDebug(lcLink).nospace() << "TCP: timeout getting size: " << pollResult
                                  << "--timeout value of (ms): " << timeoutMs;
        throw STATUS_TCP_TIMEOUT;
    }
    // Has to be read before resetConnection, which resets the framer.
    const bool draining = m_framer.announcedLength() > PacketFramer::kMaxPacketBytes;
    qCDebug(lcLink).nospace() << "TCP: timeout getting size: " << pollResult
                              << "timeout value of (ms): " << timeoutMs;
    // Part of a packet is still to come; nothing after it could be framed.
    resetConnection();
    if (draining) {
        qCDebug(lcLink) << "TCP: Data too big";
        throw STATUS_DATA_TOO_BIG;
    }
    throw STATUS_TCP_TIMEOUT;
}

bool TcpClient::checkLinkAndDiscard(int& discarded)
{
    discarded = 0;
    while (sock_descriptor > 0) {
        char field[PacketFramer::kLengthFieldBytes];
        const ssize_t peeked = ::recv(sock_descriptor, field, sizeof field, MSG_PEEK | MSG_DONTWAIT);
        if (peeked == 0)
            return false;
        if (peeked < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        // Too few bytes for a length, or a packet already begun: the link is up, but nothing can
        // be discarded as a whole.
        if (peeked < ssize_t(sizeof field) || !m_framer.atBoundary())
            return true;
        // With a length of 40 and 90 bytes waiting, the packet is read off and the loop peeks at
        // the next one; with only 25 waiting it stays where it is.
        const quint32 length = PacketFramer::lengthField(field);
        int waiting = 0;
        // Only whole packets; anything else is left to the receive, which checks it.
        if (length < quint32(PacketFramer::kLengthFieldBytes) || ::ioctl(sock_descriptor, FIONREAD, &waiting) < 0
            || quint64(length) > quint64(waiting))
            return true;
        PacketFramer::Event event = PacketFramer::NeedMore;
        while (event == PacketFramer::NeedMore) {
            const ssize_t r = ::recv(sock_descriptor, m_framer.writePointer(), size_t(m_framer.wanted()), MSG_DONTWAIT);
            if (r <= 0) {
                // The bytes counted a moment ago are gone: the socket failed.
                resetConnection();
                return false;
            }
            event = m_framer.commit(int(r));
        }
        if (event == PacketFramer::PacketComplete) {
            try {
                // A late reply dropped here also removes its entry, which would otherwise remain
                // and could match a later packet.
                takeAbandoned(CmdData(m_framer.packetData(), m_framer.packetSize()));
            } catch (STATUS_T) {
                // Malformed and discarded all the same.
            }
        }
        // Oversized and malformed packets count as well.
        ++discarded;
    }
    return false;
}

bool TcpClient::takeAbandoned(const CmdData& reply)
{
    // Only a response can settle an entry, and both the transaction number and the command code
    // must agree.
    if (!reply.getIsResponse())
        return false;
    for (int i = 0; i < m_abandoned.size(); ++i) {
        if (m_abandoned.at(i).transactionID == reply.getTransactionID()
            && m_abandoned.at(i).code == reply.getCommandCode()) {
            m_abandoned.remove(i);
            return true;
        }
    }
    return false;
}

void TcpClient::rememberAbandoned(const CmdData& command)
{
    // With 16 entries stored, the next command pushes out the first.
    if (m_abandoned.size() >= kMaxAbandoned)
        m_abandoned.removeFirst();
    m_abandoned.append({command.getTransactionID(), command.getCommandCode()});
}

ResponseData TcpClient::sendAndReceive(const CommandData& command, int timeoutMs)
{
    RankedLocker locker(m_lock);
    if (!m_connected)
        throw STATUS_TCP_NOT_CONNECTED;
    // One clock covers the flush, the write and the wait for the reply.
    Deadline started;
    started.start();

    int discarded = 0;
    const bool linkUp = checkLinkAndDiscard(discarded);
    if (discarded > 0)
        qCDebug(lcLink).nospace() << "TCP Flushing out of recv buffer: " << discarded;
    if (!linkUp) {
        qCDebug(lcLink) << "TCP: Write error";
        throw STATUS_TCP_WRITE_ERROR;
    }

    // A reply with this number from a wrapped-around counter is not late.
    for (int i = m_abandoned.size() - 1; i >= 0; --i) {
        // If the old entry stayed and the codes agreed as well, takeAbandoned would drop the reply
        // to this very command. Running from the end keeps the indices still to be visited valid
        // after a removal.
        if (m_abandoned.at(i).transactionID == command.cmd.getTransactionID())
            m_abandoned.remove(i);
    }

    writeBytes(command.cmd.getFullCmd(), started, timeoutMs);
    for (;;) {
        ResponseData response;
        try {
            response = receiveWithin(started, timeoutMs);
        } catch (STATUS_T status) {
            // Only a time-out between packets on an open socket can be followed by a late reply.
            // After a time-out inside a packet the connection has been reset, and nothing more
            // comes from it.
            if (status == STATUS_TCP_TIMEOUT && sock_descriptor > 0 && m_framer.atBoundary())
                rememberAbandoned(command.cmd);
            throw;
        }
        if (takeAbandoned(response.cmd)) {
            qCDebug(lcLink).nospace() << "TCP: Dropping late reply of transaction " << response.cmd.getTransactionID();
            // The clock keeps running, so late replies don't lengthen the wait.
            continue;
        }
        // The requester's ID comes from the command, not from the packet received.
        response.entityID = command.entityID;
        return response;
    }
}

CmdData TcpClient::sendAndReceive(const CmdData& command, int timeoutMs)
{
    // For callers that have only the bare command: the envelope is dropped again and just the
    // reply's command returned.
    CommandData envelope;
    envelope.connectionID = ccidTCP;
    envelope.cmd = command;
    return sendAndReceive(envelope, timeoutMs).cmd;
}

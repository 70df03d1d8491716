/*
 * Accepts one TCP client, cuts its byte stream into packets, lets a command family answer each one
 * and sends the replies through a queue that applies delays and faults. A packet goes from
 * onReadyRead() to handlePacket(), which picks the family and passes the planned reply to
 * enqueue() and pump(). pump() sends only from the front of m_outbox, so a delayed reply holds
 * back those behind it. m_client, m_inbox and m_outbox belong to one connection and are reset
 * together. An offline request waits until the queue is empty, then closes the client and the
 * listening port until a timer reopens it.
 */
#include "ServiceServer.h"

#include "Logging.h"
#include "SimState.h"

namespace {

// Little-endian; the caller must make sure of four bytes. Bytes 10 01 00 00 give 272. The uint8_t
// cast keeps a byte of 0x80 or more from being sign-extended over the higher bits.
uint32_t lengthField(const QByteArray& bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(bytes.at(i))) << (8 * i);
    return v;
}

// Goes through uint32_t so that a negative code prints as eight hex digits instead of with a minus
// sign.
QString hexCode(int32_t code)
{
    return QStringLiteral("0x") + QString::number(uint32_t(code), 16).rightJustified(8, QLatin1Char('0'));
}

} // namespace

// All settings are declared and all codes registered before the first start(), so a family
// starting up can rely on those of the others.
ServiceServer::ServiceServer(SimContext context, FaultInjector& faults, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_faults(faults)
    , m_families(FamilyRegistry::createAll())
{
    for (const auto& family : m_families) {
        family->declareSettings(m_context.settings);
        for (int32_t code : family->codes()) {
            // A plain code has a single owner. insert() would silently replace the earlier family,
            // so a clash ends the program at startup instead.
            if (m_byCode.contains(code))
                qFatal("Command %s is claimed by %s and %s", qPrintable(hexCode(code)),
                       qPrintable(m_byCode.value(code)->name()), qPrintable(family->name()));
            m_byCode.insert(code, family.get());
        }
        // Several families may share a conditional code; accepts() chooses among them for each
        // packet.
        for (int32_t code : family->conditionalCodes())
            m_conditional.insert(code, family.get());
    }
    for (const auto& family : m_families)
        family->start(m_context);
    connect(&m_context.state, &SimState::offlineRequested, this, &ServiceServer::onOfflineRequested);
    connect(&m_context.state, &SimState::factoryResetRequested, this, [this] {
        for (const auto& family : m_families)
            family->factoryReset(m_context);
    });
    m_offlineTimer.setSingleShot(true);
    connect(&m_offlineTimer, &QTimer::timeout, this, &ServiceServer::comeBack);
    m_clock.start();
    m_pumpTimer.setSingleShot(true);
    connect(&m_pumpTimer, &QTimer::timeout, this, &ServiceServer::pump);
    connect(&m_server, &QTcpServer::newConnection, this, &ServiceServer::onNewConnection);
}

ServiceServer::~ServiceServer()
{
    // Done while the members still exist: abort() can emit disconnected, and onDisconnected() then
    // touches the buffers.
    if (m_client)
        m_client->abort();
}

bool ServiceServer::listen(const QHostAddress& address, quint16 port)
{
    if (!m_server.listen(address, port))
        return false;
    m_address = address;
    // Port 0 lets the system choose, so the real port is read back; comeBack() needs it to reopen
    // on the same one.
    m_port = m_server.serverPort();
    return true;
}

// Conditional families are asked first and the plain owner is the fallback. Null means nobody
// claims the code, which handlePacket() answers with STATUS_BAD_CMD.
CommandFamily* ServiceServer::familyFor(int32_t code, const QByteArray& packet) const
{
    auto it = m_conditional.constFind(code);
    if (it != m_conditional.constEnd()) {
        const CmdData request(packet);
        // A multi-hash keeps equal keys next to each other, so the first different key ends the
        // search.
        for (; it != m_conditional.constEnd() && it.key() == code; ++it) {
            if (it.value()->accepts(code, request))
                return it.value();
        }
    }
    return m_byCode.value(code);
}

void ServiceServer::onOfflineRequested(qint64 offlineMs)
{
    // Clamped because a negative value means that no request is pending.
    m_offlinePendingMs = qMax<qint64>(0, offlineMs);
    // The answer to the power command goes out first.
    if (m_outbox.empty())
        QTimer::singleShot(0, this, &ServiceServer::goOffline);
}

void ServiceServer::goOffline()
{
    // Still replies to send (a delayed one): pump comes back here when they are out.
    if (m_offlinePendingMs < 0 || (m_client && !m_outbox.empty()))
        return;
    const qint64 offlineMs = m_offlinePendingMs;
    // Cleared before anything is closed, so a second queued call returns at once.
    m_offlinePendingMs = -1;
    qCInfo(lcSim, "Going offline for %lld ms", offlineMs);
    closeClient("power");
    // Closed, not paused: a paused server still completes connections.
    m_server.close();
    m_offlineTimer.start(int(qMin<qint64>(offlineMs, 24 * 3600 * 1000)));
}

void ServiceServer::comeBack()
{
    if (m_server.listen(m_address, m_port))
        qCInfo(lcSim) << "Back online";
    else
        qCWarning(lcSim, "Cannot listen again on port %u: %s", unsigned(m_port), qPrintable(m_server.errorString()));
}

void ServiceServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (m_client) {
            qCInfo(lcSim) << "New client replaces the connected one";
            closeClient("replaced");
        } else {
            qCInfo(lcSim) << "Client connected";
        }
        m_client = socket;
        m_inbox.clear();
        m_outbox.clear();
        connect(socket, &QTcpSocket::readyRead, this, &ServiceServer::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &ServiceServer::onDisconnected);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ServiceServer::onDisconnected()
{
    // closeClient() has already let go of a replaced socket, so its late signal must not wipe the
    // new client's buffers.
    if (sender() != m_client)
        return;
    qCInfo(lcSim) << "Client disconnected";
    m_client = nullptr;
    m_inbox.clear();
    m_outbox.clear();
}

void ServiceServer::closeClient(const char* why)
{
    if (!m_client)
        return;
    qCInfo(lcSim, "Closing the client connection (%s)", why);
    QTcpSocket* socket = m_client;
    // Cleared before disconnecting, since disconnectFromHost() may emit disconnected at once and
    // onDisconnected() must then ignore it.
    m_client = nullptr;
    m_inbox.clear();
    m_outbox.clear();
    // Bytes already written still go out before the FIN.
    socket->disconnectFromHost();
    // A socket that is already unconnected may emit no further signal to trigger its deletion. A
    // second deleteLater() does no harm.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void ServiceServer::onReadyRead()
{
    QTcpSocket* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket || socket != m_client) {
        if (socket)
            socket->readAll();
        return;
    }
    m_inbox.append(socket->readAll());
    // One read may bring several packets or part of one: with 50 bytes buffered and a valid length
    // of 30, one packet is handled and 20 bytes stay. m_client is tested again because handling a
    // packet can close the connection.
    while (m_client && m_inbox.size() >= 4) {
        const uint32_t length = lengthField(m_inbox);
        // The length counts the whole packet, header included. The lower limit is what lets
        // handlePacket() read its fixed offsets unchecked.
        if (length < uint32_t(CmdData::kCommandHeaderBytes) || length > uint32_t(CmdData::kMaxPacketBytes)) {
            // The stream cannot be brought back into step.
            qCWarning(lcSim, "Bad length field %u", length);
            closeClient("bad length field");
            return;
        }
        if (uint32_t(m_inbox.size()) < length)
            return;
        const QByteArray packet = m_inbox.left(int(length));
        // Taken out before handling, which may close the client and clear the inbox.
        m_inbox.remove(0, int(length));
        handlePacket(packet);
    }
}

void ServiceServer::handlePacket(const QByteArray& packet)
{
    // The header fields the reply echoes, straight from the bytes, so even a
    // packet that is not a proper command gets its answer.
    const auto le = [&packet](int at, int width) {
        uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= uint32_t(uint8_t(packet.at(at + i))) << (8 * i);
        return v;
    };
    const short tid = short(le(4, 2));
    const char flags = packet.at(6);
    const int32_t code = int32_t(le(8, 4));

    CmdData reply;
    reply.setTransactionID(tid);
    reply.setCommandCode(code);
    reply.setFlags(0);
    reply.setIsResponse(true);

    const QByteArray payload = packet.mid(CmdData::kCommandHeaderBytes);
    m_context.state.noteReceived(code, payload);
    qCDebug(lcSim, "Received %s, transaction %d, %d payload bytes", qPrintable(hexCode(code)), int(tid),
            int(payload.size()));

    // char may be signed, and 0x80 is then -128; without the cast the comparison with 128 would
    // never match.
    if (flags != char(0x80)) {
        qCInfo(lcSim, "Command %s without the command flag", qPrintable(hexCode(code)));
        reply.setStatus(STATUS_BAD_CMD_FORMAT);
    } else if (CommandFamily* family = familyFor(code, packet)) {
        CmdData request(packet);
        try {
            family->handle(code, request, reply, m_context);
        } catch (STATUS_T status) {
            // The handler may have appended fields before it threw, so the error goes out in a
            // fresh reply without them.
            CmdData bare;
            bare.setTransactionID(tid);
            bare.setCommandCode(code);
            bare.setFlags(0);
            bare.setIsResponse(true);
            bare.setStatus(long(int32_t(status)));
            reply = bare;
        }
    } else {
        qCInfo(lcSim, "Unknown command %s", qPrintable(hexCode(code)));
        reply.setStatus(STATUS_BAD_CMD);
    }
    ReplyPlan plan = m_faults.plan(code, reply);
    // Added to the delay of the fault plan; the limit of one day, 86400000 ms, keeps the value
    // within int.
    plan.delayMs += int(qMin<qint64>(m_context.state.takeReplyDelay(), 24 * 3600 * 1000));
    enqueue(plan);
}

void ServiceServer::enqueue(const ReplyPlan& plan)
{
    if (!plan.answer) {
        qCInfo(lcSim) << "Fault: reply withheld";
        return;
    }
    Outgoing out;
    out.plan = plan;
    out.dueMs = m_clock.elapsed() + plan.delayMs;
    m_outbox.push_back(out);
    pump();
}

void ServiceServer::pump()
{
    while (m_client && !m_outbox.empty()) {
        Outgoing& out = m_outbox.front();
        const qint64 now = m_clock.elapsed();
        // Only the front entry's time counts: if it is due in 500 ms, a reply behind it that is
        // due now waits as well.
        if (out.dueMs > now) {
            m_pumpTimer.start(int(out.dueMs - now));
            return;
        }
        if (out.plan.closeBefore) {
            closeClient("fault: close before replying");
            return;
        }
        // sendBytes cuts the reply short and chunkBytes splits it: 40 bytes with sendBytes 25 and
        // chunkBytes 10 go out as 10, 10 and 5.
        const int total = out.plan.sendBytes >= 0 ? out.plan.sendBytes : out.plan.bytes.size();
        const int piece = out.plan.chunkBytes > 0 ? out.plan.chunkBytes : total;
        const int n = qMin(piece, total - out.sent);
        if (n > 0) {
            m_client->write(out.plan.bytes.constData() + out.sent, n);
            m_client->flush();
            out.sent += n;
        }
        if (out.sent < total) {
            // The due time moves too, so a pump() caused by another reply does not send the next
            // piece early.
            out.dueMs = now + out.plan.chunkGapMs;
            m_pumpTimer.start(out.plan.chunkGapMs);
            return;
        }
        // Copied first, because pop_front() destroys the entry that out refers to.
        const bool close = out.plan.closeAfter;
        m_outbox.pop_front();
        if (close) {
            closeClient("fault: closed mid-reply");
            return;
        }
    }
    if (m_offlinePendingMs >= 0 && m_outbox.empty())
        QTimer::singleShot(0, this, &ServiceServer::goOffline);
}

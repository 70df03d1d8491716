/*
 * Runs each command as one exchange under a single lock: number it, pass it to the client or the
 * test exchange, check the reply, return it. A STATUS_T thrown on the way is logged and passed on
 * to the caller. Init must have created the client unless an exchange is set, otherwise
 * sendAndReceive throws STATUS_TCP_NOT_CONNECTED.
 */
#include "Commands.h"

#include "Logging.h"
#include "RankedMutex.h"
#include "TcpClient.h"

namespace {

RankedMutex s_dispatcherLock(LOCK_RANK_DISPATCHER, "dispatcher");

QString hexDigits(quint32 value, int digits)
{
    // Pads and cuts to exactly the given number of digits: with 2, 0x5 gives 05 and 0x123 gives
    // 23.
    return QString::number(value, 16).rightJustified(digits, QLatin1Char('0')).right(digits);
}

void checkAnswers(const CmdData& command, const CmdData& reply)
{
    if (!responseAnswers(command, reply)) {
        qCDebug(lcLink).noquote() << QStringLiteral("Invalid response in command 0x%1")
                                         .arg(hexDigits(quint32(command.getCommandCode()), 8));
        throw STATUS_BAD_CMD_FORMAT;
    }
}

} // namespace

Commands* Commands::instance()
{
    static Commands* const dispatcher = new Commands();
    return dispatcher;
}

Commands::Commands()
    : m_watchdogIntervalMs(TcpClient::kWatchdogIntervalMs)
{
}

void Commands::Init()
{
    RankedLocker locker(s_dispatcherLock);
    if (m_tcp)
        return;
    m_tcp = new TcpClient(nullptr);
    // Handed over before Init starts the watchdog, so a period set before the client existed
    // already counts.
    m_tcp->setWatchdogInterval(m_watchdogIntervalMs);
    m_transID = 0;
    m_tcp->Init();
}

TcpClient* Commands::client() const
{
    RankedLocker locker(s_dispatcherLock);
    return m_tcp;
}

void Commands::setWatchdogInterval(int ms)
{
    RankedLocker locker(s_dispatcherLock);
    m_watchdogIntervalMs = ms;
    if (m_tcp)
        m_tcp->setWatchdogInterval(ms);
}

void Commands::setExchange(Exchange exchange)
{
    RankedLocker locker(s_dispatcherLock);
    m_exchange = std::move(exchange);
}

CmdData Commands::sendAndReceive(CmdData& cmd, bool validate, int timeoutMs)
{
    // Held until the reply is checked, so client(), setExchange and other senders wait for the
    // whole exchange.
    RankedLocker locker(s_dispatcherLock);
    cmd.setTransactionID(m_transID);
    // Counting unsigned avoids signed overflow: 32767 is followed by -32768, and -1 by 0. A failed
    // exchange uses up its number too.
    m_transID = short(quint16(m_transID) + 1u);
    try {
        if (!m_tcp && !m_exchange)
            throw STATUS_TCP_NOT_CONNECTED;
        CmdData reply = m_exchange ? m_exchange(cmd) : m_tcp->sendAndReceive(cmd, timeoutMs);
        // Even unvalidated commands read their status from this reply, so it
        // must be theirs: a late reply of status 0 must never pass as success.
        checkAnswers(cmd, reply);
        if (validate)
            validateResponse(cmd, reply);
        return reply;
    } catch (STATUS_T status) {
        qCDebug(lcLink).noquote() << QStringLiteral("Error 0x%1 in command 0x%2")
                                         .arg(hexDigits(status, 2), hexDigits(quint32(cmd.getCommandCode()), 8));
        throw;
    }
}

bool responseAnswers(const CmdData& command, const CmdData& reply)
{
    // The flags are compared as unsigned bytes, since a signed 0x80 would be -128 and never match.
    return command.getCommandCode() == reply.getCommandCode()
        && command.getTransactionID() == reply.getTransactionID()
        && quint8(command.getFlags()) == 0x80
        && quint8(reply.getFlags()) == 0x00
        && !command.getIsResponse()
        && reply.getIsResponse();
}

void validateResponse(const CmdData& command, const CmdData& reply)
{
    // Matched first, so the status of a reply to another command is never reported as this one's.
    checkAnswers(command, reply);
    if (reply.getStatus() != 0) {
        qCDebug(lcLink).noquote() << QStringLiteral("Invalid status in command 0x%1 %2")
                                         .arg(hexDigits(quint32(command.getCommandCode()), 8))
                                         .arg(reply.getStatus());
        throw STATUS_BAD_CMD_ARG;
    }
}

#ifndef COMMANDS_H
#define COMMANDS_H

// The dispatcher: numbers every command, keeps one exchange at a time on the
// connection and checks that the reply answers the command. Failures are
// thrown as STATUS_T; the CmdOut_ functions turn them into their result.

#include "CmdData.h"

#include <QObject>

#include <functional>

class TcpClient;

class Commands : public QObject
{
    Q_OBJECT

public:
    static Commands* instance();

    // Creates the client and starts its watchdog. A second call keeps the
    // running client: two clients would each hold a socket and a watchdog.
    void Init();

    // One numbered exchange. cmd receives its transaction identifier. Every
    // reply must answer cmd (code, transaction, flags); with validate its
    // status must also be 0.
    CmdData sendAndReceive(CmdData& cmd, bool validate, int timeoutMs);

    // The client Init created, or null before it.
    TcpClient* client() const;

    // Seam for tests: the watchdog period of the client (now and after Init).
    void setWatchdogInterval(int ms);

    // Seam for the reply fuzz targets and the tests that replay their inputs:
    // when set, it answers every exchange in place of the client, and its
    // reply is checked like one from the socket. Empty: the client again.
    using Exchange = std::function<CmdData(const CmdData& command)>;
    void setExchange(Exchange exchange);

private:
    Commands();

    TcpClient* m_tcp = nullptr;
    Exchange m_exchange;
    short m_transID = 0;
    int m_watchdogIntervalMs;
};

// True when reply is the response to command: same code and transaction
// identifier, command flags 0x80, reply flags 0, and only the reply marked
// as a response.
bool responseAnswers(const CmdData& command, const CmdData& reply);

// Throws STATUS_BAD_CMD_FORMAT unless reply answers command, then
// STATUS_BAD_CMD_ARG when its status is not 0.
void validateResponse(const CmdData& command, const CmdData& reply);

#endif // COMMANDS_H

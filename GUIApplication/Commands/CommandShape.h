#ifndef COMMANDSHAPE_H
#define COMMANDSHAPE_H

// The shape every CmdOut_ function shares, so that a command is written as
// its code, its check, its request and its reply reader:
//
//   STATUS_T CmdOut_GetVersion(VERSION_TYPE_T type, QString& version)
//   {
//       return runCommand(systemOutCommandsLock(), {0x60000000, kValidated},
//           [&](CmdData& request) { request.append_si32(type); },
//           [&](CmdData& reply) { version = reply.nextArgString(); });
//   }
//
// runCommand makes the command packet, runs one numbered exchange on
// Commands::instance() under the unit's lock, then the reader without it.
// A reader returning void gives 0; one returning STATUS_T (the commands
// that test the reply's status themselves) gives its value. Every
// STATUS_T thrown on the way is returned, none escapes. Out-parameters are
// written only by the reader, so a failed exchange leaves them untouched.

#include "CmdData.h"
#include "Commands.h"

#include "RankedMutex.h"

#include <type_traits>

// The time-out of every command whose own description names none.
constexpr int kDefaultCommandTimeoutMs = 4000;
// The reply check: full (matched, status 0 required) or the status left to the command.
constexpr bool kValidated = true;
constexpr bool kOwnStatusCheck = false;

struct CommandSpec {
    long code;
    bool validate;
    int timeoutMs = kDefaultCommandTimeoutMs;
};

// For commands without a request payload, and for those whose reply is not read.
inline void noArguments(CmdData&) {}
inline void nothingToRead(CmdData&) {}

// The recursive lock of each command unit, created at program start; all of
// them come before the dispatcher's and the client's locks.
RankedMutex& systemOutCommandsLock();
RankedMutex& calibrationOutCommandsLock();
RankedMutex& communicationsOutCommandsLock();
RankedMutex& parametersOutCommandsLock();
RankedMutex& measurementOutCommandsLock();
RankedMutex& targetingOutCommandsLock();

// The count of a list whose entries are kept one by one as they are read, so
// that a reply cut short keeps what came before the break: only a negative
// count is refused (STATUS_BAD_CMD_FORMAT). reservable is the room worth
// reserving: no more entries of at least minEntryBytes each than the rest of
// the payload can hold, whatever count the peer claims.
struct ListCount {
    int count;
    int reservable;
};

inline ListCount readListCount(CmdData& reply, int minEntryBytes)
{
    const int32_t count = reply.nextArg_si32();
    if (count < 0)
        throw STATUS_BAD_CMD_FORMAT;
    const qint64 fits = qint64(reply.getPacketlength()) / qMax(minEntryBytes, 1);
    return {int(count), int(qMin<qint64>(count, fits))};
}

template <typename BuildRequest, typename ReadReply>
STATUS_T runCommand(RankedMutex& unitLock, const CommandSpec& spec, BuildRequest&& buildRequest,
                    ReadReply&& readReply)
{
    try {
        // The packets are the call's own: only the exchange needs the unit's
        // lock. Building the request and reading the reply outside it keeps
        // the sample lock (taken by every Job and Sample the readers fill)
        // ahead of the command locks, as the system's lock order wants.
        CmdData command;
        command.setCommandCode(spec.code);
        buildRequest(command);
        CmdData reply;
        {
            RankedLocker locker(unitLock);
            reply = Commands::instance()->sendAndReceive(command, spec.validate, spec.timeoutMs);
        }
        if constexpr (std::is_void_v<std::invoke_result_t<ReadReply, CmdData&>>) {
            readReply(reply);
            return STATUS_OK;
        } else {
            return STATUS_T(readReply(reply));
        }
    } catch (STATUS_T status) {
        return status;
    }
}

#endif // COMMANDSHAPE_H

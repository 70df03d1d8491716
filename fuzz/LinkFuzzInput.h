#ifndef LINKFUZZINPUT_H
#define LINKFUZZINPUT_H

// One input of the link fuzz target: arbitrary bytes as they would come off
// the socket, cut into packets by the client's framer, each packet parsed,
// checked against a command and read as a state reply. Shared by the fuzz
// target and by the test that replays its corpus.

#include "CmdData.h"
#include "Commands.h"
#include "PacketFramer.h"
#include "SystemOutCommands.h"
#include "SystemStatus.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline void runLinkFuzzInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    // The first byte decides how the stream is handed over: in pieces of 1 to
    // 15 bytes (length fields split across reads), or as much as wanted.
    const int piece = data[0] & 0x0f;
    // The next bit: check replies against a command they answer, or against another.
    const bool matchingCommand = (data[0] & 0x10) != 0;
    ++data;
    --size;

    static PacketFramer framer;
    framer.reset();
    size_t pos = 0;
    while (pos < size) {
        int n = std::min<int>(framer.wanted(), int(std::min<size_t>(size - pos, 1 << 20)));
        if (piece > 0)
            n = std::min(n, piece);
        std::memcpy(framer.writePointer(), data + pos, size_t(n));
        pos += size_t(n);
        const PacketFramer::Event event = framer.commit(n);
        if (event == PacketFramer::LengthTooSmall)
            return; // the client drops the connection here
        if (event != PacketFramer::PacketComplete)
            continue;
        try {
            CmdData reply(framer.packetData(), framer.packetSize());
            CmdData command;
            command.setCommandCode(matchingCommand ? reply.getCommandCode() : 0x10000000);
            command.setTransactionID(matchingCommand ? reply.getTransactionID() : short(0));
            (void)responseAnswers(command, reply);
            try {
                validateResponse(command, reply);
            } catch (STATUS_T) {
            }
            SystemStatus status;
            readStateReply(reply, status);
        } catch (STATUS_T) {
            // Every failure of a malformed reply is a status code, nothing else.
        }
    }
}

#endif // LINKFUZZINPUT_H

#ifndef TARGETINGREPLYPACKET_H
#define TARGETINGREPLYPACKET_H

// A targeting reply as the service sends it: switches, orientation,
// calibration, then the 482 x 348 RGB picture given.

#include "CmdData.h"
#include "TargetingOutCommands.h"

#include <QByteArray>

inline QByteArray targetingReplyPacket(const QByteArray& picture)
{
    CmdData reply;
    reply.setCommandCode(0x41000220);
    reply.setFlags(0);
    reply.setIsResponse(true);
    for (int i = 0; i < 3; ++i)
        reply.append_ui8(1);
    for (int i = 0; i < 4; ++i)
        reply.append_si16(short(i));
    reply.append_ui8(0);
    reply.append_ui8(0);
    reply.append_si32(2);
    reply.append_si32(1200);
    reply.append_si32(7);
    reply.append_si16(short(kTargetingImageWidth));
    reply.append_si16(short(kTargetingImageHeight));
    reply.append_si32(kTargetingImageBytes);
    reply.appendBuffer(picture);
    return reply.getFullCmd();
}

#endif

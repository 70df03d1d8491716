#ifndef SIMWIRE_H
#define SIMWIRE_H

// Writers for the records the service sends and the program only reads; the
// program's codec has readers for them, the service needs the other half.

#include "CmdData.h"
#include "SimState.h"

namespace SimWire {

// 6 bytes: year - 1900, month - 1, day, hour, minute, second. An invalid
// time, or one outside 1900 to 2155, goes as six zero bytes.
void appendTime(CmdData& cmd, const QDateTime& time);
void appendErrorDescription(CmdData& cmd, const SimError& error);

} // namespace SimWire

#endif

#ifndef COMMUNICATIONSOUTCOMMANDS_H
#define COMMUNICATIONSOUTCOMMANDS_H

// The communications unit, with communicationsOutCommandsLock() of its own.
// Nothing in the program calls these two.

#include "Instrument.h"

// The network-list code with the ordinary time-out; the reply is not read.
STATUS_T CmdOut_GetWIFISettings();
// Carries no code of its own: it goes out as the empty command, code 0.
STATUS_T CmdOut_SetWIFISettings();

#endif // COMMUNICATIONSOUTCOMMANDS_H

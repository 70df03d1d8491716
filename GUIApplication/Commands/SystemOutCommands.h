#ifndef SYSTEMOUTCOMMANDS_H
#define SYSTEMOUTCOMMANDS_H

// Commands of the system unit: state, configuration, versions, errors and
// device information. They share systemOutCommandsLock().

#include "CmdData.h"
#include "Instrument.h"
#include "SystemStatus.h"

STATUS_T CmdOut_GetState(SystemStatus& statusInfo);

// ---- reply readers, shared with the fuzz target; they throw STATUS_T

// The state reply, each field stored right after it was read; the entity
// changes replace the previous list only once all of them were read.
void readStateReply(CmdData& reply, SystemStatus& statusInfo);

#endif // SYSTEMOUTCOMMANDS_H

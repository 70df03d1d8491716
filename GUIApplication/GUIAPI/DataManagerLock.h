#ifndef DATAMANAGERLOCK_H
#define DATAMANAGERLOCK_H

// The data manager's one recursive lock, shared by the files of its unit.
// Taken at the entry of every operation (with RankedLocker, so a thrown
// status code never leaves it held) and held across the service commands
// the operation sends.

#include "RankedMutex.h"

RankedMutex& dataManagerLock();

#endif

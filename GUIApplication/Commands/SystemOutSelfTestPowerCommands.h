#ifndef SYSTEMOUTSELFTESTPOWERCOMMANDS_H
#define SYSTEMOUTSELFTESTPOWERCOMMANDS_H

// Self tests and power control. They belong to the system unit and share
// systemOutCommandsLock().

#include "Instrument.h"

#include <QVector>

#include <functional>

// Empties tests first; each listed test gets its position as num and result 0.
// A reply cut inside a test leaves the tests read before it.
STATUS_T CmdOut_GetSelfTestList(QVector<TEST>& tests);
STATUS_T CmdOut_TriggerSelfTest(unsigned int testNum);
// 0 while the test runs.
STATUS_T CmdOut_GetSelfTestResult(unsigned int testNum, unsigned int& result);
STATUS_T CmdOut_RunSelfTest();

// Tells the service to reboot, shut down, stand by or restore the factory
// settings. Only when the service could not be reached (no connection, the
// request could not be written, no reply could be read or none came within
// the time-out) does the program reboot or power off the instrument itself,
// through the power fallback, after the command's lock is released. A
// service that answered, with a refusal or a reply that does not fit, is
// left to decide.
STATUS_T CmdOut_PowerOffReset(POWER_T power);
// The service answered the power command and said no (or answered what does
// not fit): nothing goes down, by the service or by the fallback.
bool powerCommandRefused(STATUS_T status);

// A reboot, shutdown or standby the service accepted (answered with 0):
// the loss of the link that follows is the instrument going down, not a
// fault. action is NUM_POWERS when none is noted; acceptedAtMs is the
// monotonic clock's time of the answer. Each acceptance is also raised on
// the hub (PowerAccepted).
struct AcceptedPower {
    POWER_T action = NUM_POWERS;
    qint64 acceptedAtMs = 0;
};
AcceptedPower lastAcceptedPower();
// Once the instrument is back and synchronised, or a reboot's time has
// passed, the note has served.
void clearAcceptedPower();

// The 32-bit action word the service acts on.
int32_t powerActionWord(POWER_T power);

// The program's own reboot or power-off, called with POWER_REBOOT or
// POWER_SHUTDOWN only. The default starts "reboot" or "poweroff" directly,
// without a shell, and does not wait for it.
using PowerFallback = std::function<void(POWER_T)>;
// An empty function restores the default.
void setPowerFallback(PowerFallback fallback);

#endif // SYSTEMOUTSELFTESTPOWERCOMMANDS_H

/*
 * Defines one lock per command unit, which runCommand holds during an exchange, and hands each out
 * by reference. Commands of one unit therefore wait for each other.
 */
#include "CommandShape.h"

namespace {
// The six locks share one rank, so the rank gives no order between two of them.
RankedMutex s_systemOutCommands(LOCK_RANK_COMMAND_FILE, "system commands");
RankedMutex s_calibrationOutCommands(LOCK_RANK_COMMAND_FILE, "calibration commands");
RankedMutex s_communicationsOutCommands(LOCK_RANK_COMMAND_FILE, "communications commands");
RankedMutex s_parametersOutCommands(LOCK_RANK_COMMAND_FILE, "parameters commands");
RankedMutex s_measurementOutCommands(LOCK_RANK_COMMAND_FILE, "measurement commands");
RankedMutex s_targetingOutCommands(LOCK_RANK_COMMAND_FILE, "targeting commands");
} // namespace

RankedMutex& systemOutCommandsLock() { return s_systemOutCommands; }
RankedMutex& calibrationOutCommandsLock() { return s_calibrationOutCommands; }
RankedMutex& communicationsOutCommandsLock() { return s_communicationsOutCommands; }
RankedMutex& parametersOutCommandsLock() { return s_parametersOutCommands; }
RankedMutex& measurementOutCommandsLock() { return s_measurementOutCommands; }
RankedMutex& targetingOutCommandsLock() { return s_targetingOutCommands; }

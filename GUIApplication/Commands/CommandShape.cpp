#include "CommandShape.h"

namespace {
QRecursiveMutex s_systemOutCommands;
QRecursiveMutex s_calibrationOutCommands;
QRecursiveMutex s_communicationsOutCommands;
QRecursiveMutex s_parametersOutCommands;
QRecursiveMutex s_measurementOutCommands;
QRecursiveMutex s_targetingOutCommands;
} // namespace

QRecursiveMutex& systemOutCommandsLock() { return s_systemOutCommands; }
QRecursiveMutex& calibrationOutCommandsLock() { return s_calibrationOutCommands; }
QRecursiveMutex& communicationsOutCommandsLock() { return s_communicationsOutCommands; }
QRecursiveMutex& parametersOutCommandsLock() { return s_parametersOutCommands; }
QRecursiveMutex& measurementOutCommandsLock() { return s_measurementOutCommands; }
QRecursiveMutex& targetingOutCommandsLock() { return s_targetingOutCommands; }

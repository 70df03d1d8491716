/*
 * Sends two requests without a payload under the communications lock and reports only their
 * status, since neither reply is read.
 */
#include "CommunicationsOutCommands.h"

#include "CommandShape.h"

namespace {

constexpr long kGetWifiSettings = 0x400a0c00;
constexpr long kEmptyCommand = 0;

} // namespace

STATUS_T CmdOut_GetWIFISettings()
{
    return runCommand(communicationsOutCommandsLock(), {kGetWifiSettings, kValidated}, noArguments, nothingToRead);
}

STATUS_T CmdOut_SetWIFISettings()
{
    return runCommand(communicationsOutCommandsLock(), {kEmptyCommand, kValidated}, noArguments, nothingToRead);
}

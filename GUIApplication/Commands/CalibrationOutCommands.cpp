/*
 * Sends the calibration and reference-check requests through runCommand under one shared lock and
 * copies what the replies carry into the caller's variables. A reference check takes two calls:
 * one starts it, and a later one reads the verdict, naming the factory reference in its request.
 * Values are read after the exchange has succeeded and the lock has been released.
 */
#include "CalibrationOutCommands.h"

#include "CommandShape.h"

namespace {

constexpr long kTriggerCalibration = 0x60000021;
// The measurement trigger: an empty job name asks for the reference check.
constexpr long kTriggerMeasurement = 0x41000000;
constexpr long kReferenceCheck = 0x40040010;
constexpr long kGetCalibrationState = 0x400a0700;
constexpr long kSetCalibrationSettings = 0x400a0710;

// The check result waits for the tile to be evaluated.
constexpr int kReferenceCheckTimeoutMs = 8000;

const char* const kFactoryReference = "factory_ref";
constexpr unsigned char kReferencePassed = 1;

} // namespace

STATUS_T CmdOut_TriggerCalibration()
{
    return runCommand(calibrationOutCommandsLock(), {kTriggerCalibration, kValidated}, noArguments, nothingToRead);
}

STATUS_T CmdOut_TriggerReferenceCheck()
{
    // The reader must return the status itself: with kOwnStatusCheck, a reader returning void
    // would make runCommand report STATUS_OK whatever the service answered.
    return runCommand(
        calibrationOutCommandsLock(), {kTriggerMeasurement, kOwnStatusCheck},
        [](CmdData& request) { request.appendString(QString()); },
        [](CmdData& reply) { return STATUS_T(reply.getStatus()); });
}

STATUS_T CmdOut_ReferenceCheck(bool& pass)
{
    return runCommand(
        calibrationOutCommandsLock(), {kReferenceCheck, kValidated, kReferenceCheckTimeoutMs},
        [](CmdData& request) { request.appendString(QLatin1String(kFactoryReference)); },
        [&](CmdData& reply) {
            // The time precedes the verdict in the reply and is read only to move past it.
            reply.nextArgTime();
            // Only the value 1 counts as a pass; 0 and 2 both give false.
            pass = reply.nextArg_ui8() == kReferencePassed;
        });
}

STATUS_T CmdOut_GetCalibrationState(CALIBRATION_STATE_T& calibrationState)
{
    return runCommand(calibrationOutCommandsLock(), {kGetCalibrationState, kValidated}, noArguments,
                      [&](CmdData& reply) {
                          // Each read takes the next value of the payload, so swapping two lines
                          // would fill the wrong fields. The four external white values come
                          // first, then the same four for internal white.
                          calibrationState.nextExternalWhiteCal = reply.nextArg_si32();
                          calibrationState.lastExternalWhiteCal = reply.nextArgTime();
                          calibrationState.dTempExternalWhite = reply.nextArg_f32();
                          calibrationState.referenceTempExternalWhite = reply.nextArg_f32();
                          calibrationState.nextInternalWhiteCal = reply.nextArg_si32();
                          calibrationState.lastInternalWhiteCal = reply.nextArgTime();
                          calibrationState.dTempInternalWhite = reply.nextArg_f32();
                          calibrationState.referenceTempInternalWhite = reply.nextArg_f32();
                      });
}

STATUS_T CmdOut_SetCalibrationSettings()
{
    return runCommand(calibrationOutCommandsLock(), {kSetCalibrationSettings, kValidated}, noArguments,
                      nothingToRead);
}

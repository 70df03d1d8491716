/*
 * Builds the requests of the targeting unit and unpacks their replies. Each command gives
 * runCommand() the shared lock, its code with a status mode, a function that writes the arguments
 * and one that takes the reply's values. With kOwnStatusCheck the reply function looks at
 * getStatus() itself; with kValidated it leaves the status alone. Values are read front to back
 * and written straight into the caller's references, so the order of the reads is the wire layout.
 */
#include "TargetingOutCommands.h"

#include "CommandShape.h"
#include "Logging.h"

namespace {

constexpr long kStartTargetingMode = 0x41000200;
constexpr long kStopTargetingMode = 0x41000210;
constexpr long kGetTargetingInfo = 0x41000220;
constexpr long kGetPressureSensor = 0x400a0500;
constexpr long kGetInstrumentOrientation = 0x400a0600;
constexpr long kGetPreviewImage = 0x60000018;

constexpr int kMinSkippedValueBytes = 4;

// Two si16 values, width before height: 4 bytes of payload, shared by both picture requests.
void appendPictureSize(CmdData& request)
{
    request.append_si16(short(kTargetingImageWidth));
    request.append_si16(short(kTargetingImageHeight));
}

} // namespace

// The reads must stay in this order, since each one starts where the last ended. The picture goes
// into image only after its width, height and byte count have all matched.
STATUS_T readTargetingReply(CmdData& reply, PRESSURE_SWITCH_T& pressureSwitch,
                            ACCELEROMETER_ORIENTATION_T& orientation, CALIBRATION_STATUS_T& calibrationStatus,
                            QByteArray& image)
{
    pressureSwitch = reply.nextArgPressureSwitchStatus();
    orientation = reply.nextArgAccelerationInfo();
    const unsigned calibration = reply.nextArg_ui8();
    // The range is tested before the cast, so no value outside the enumeration reaches the caller.
    calibrationStatus = calibration < NUM_CALIBRATION_STATUS_TYPES ? CALIBRATION_STATUS_T(calibration)
                                                                  : CALIBRATION_STATUS_REQUIRED;
    // The list is skipped unread, but its length must be known to find the picture. The count is
    // refused unless that many 4-byte values remain: a count of 3 skips 12 bytes.
    const int skipped = reply.nextArgCount(kMinSkippedValueBytes);
    reply.nextArgBuffer(long(skipped) * kMinSkippedValueBytes);

    const short width = reply.nextArg_si16();
    const short height = reply.nextArg_si16();
    if (width != kTargetingImageWidth || height != kTargetingImageHeight)
        return STATUS_DATA_INVALID_LENGTH;
    // The byte count must agree too: 482 * 348 * 3 = 503208.
    if (reply.nextArg_si32() != kTargetingImageBytes)
        return STATUS_DATA_INVALID_LENGTH;
    // One copy out of the payload, shared into the caller's array.
    image = reply.nextArgBuffer(kTargetingImageBytes);
    return STATUS_OK;
}

STATUS_T CmdOut_StartTargetingMode()
{
    // Tells that a reply reached the reader, whatever its status; the log line follows this flag,
    // the return value follows the status.
    bool exchanged = false;
    const STATUS_T status = runCommand(
        targetingOutCommandsLock(), {kStartTargetingMode, kOwnStatusCheck},
        [](CmdData& request) {
            request.append_f32(0.0f);
            request.append_si32(0);
        },
        [&](CmdData& reply) {
            exchanged = true;
            return STATUS_T(reply.getStatus());
        });
    if (exchanged)
        qCDebug(lcLink) << "start targetting successful";
    else
        qCDebug(lcLink) << "start targetting failed";
    return status;
}

STATUS_T CmdOut_StopTargetingMode()
{
    bool exchanged = false;
    const STATUS_T status = runCommand(targetingOutCommandsLock(), {kStopTargetingMode, kValidated}, noArguments,
                                       [&](CmdData&) { exchanged = true; });
    if (exchanged)
        qCDebug(lcLink) << "stop targetting successful";
    else
        qCDebug(lcLink) << "stop targetting failed";
    return status;
}

STATUS_T CmdOut_GetTargetingInfo(PRESSURE_SWITCH_T& pressureSwitch, ACCELEROMETER_ORIENTATION_T& orientation,
                                 CALIBRATION_STATUS_T& calibrationStatus, QByteArray& image)
{
    return runCommand(targetingOutCommandsLock(), {kGetTargetingInfo, kOwnStatusCheck}, appendPictureSize,
                      [&](CmdData& reply) {
                          const STATUS_T status = STATUS_T(reply.getStatus());
                          // Leaves before the first read, so the caller's four values keep what
                          // they held.
                          if (status != STATUS_OK)
                              return status;
                          return readTargetingReply(reply, pressureSwitch, orientation, calibrationStatus, image);
                      });
}

STATUS_T CmdOut_GetPressureSensor(PRESSURE_SWITCH_T& pressureSwitch)
{
    return runCommand(targetingOutCommandsLock(), {kGetPressureSensor, kValidated}, noArguments,
                      [&](CmdData& reply) { pressureSwitch = reply.nextArgPressureSwitchStatus(); });
}

STATUS_T CmdOut_GetInstrumentOrientation(ACCELEROMETER_ORIENTATION_T& orientation)
{
    return runCommand(targetingOutCommandsLock(), {kGetInstrumentOrientation, kValidated}, noArguments,
                      [&](CmdData& reply) { orientation = reply.nextArgAccelerationInfo(); });
}

STATUS_T CmdOut_GetPreviewImage(QByteArray& image)
{
    return runCommand(targetingOutCommandsLock(), {kGetPreviewImage, kValidated}, appendPictureSize,
                      [&](CmdData& reply) {
                          // Entries of one byte: the count cannot exceed the bytes left, so the
                          // read after it cannot run short. A count of 0 gives an empty array.
                          const int n = reply.nextArgCount(1);
                          image = reply.nextArgBuffer(n);
                      });
}

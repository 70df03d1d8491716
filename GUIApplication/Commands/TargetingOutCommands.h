#ifndef TARGETINGOUTCOMMANDS_H
#define TARGETINGOUTCOMMANDS_H

// Commands of the targeting unit: the service's aiming mode with its live
// camera picture, the pressure switches and the orientation. They share
// targetingOutCommandsLock().

#include "CmdData.h"
#include "Instrument.h"

#include <QByteArray>

// The live picture: 482 x 348 pixels, RGB888.
constexpr int kTargetingImageWidth = 482;
constexpr int kTargetingImageHeight = 348;
constexpr int kTargetingImageBytes = kTargetingImageWidth * kTargetingImageHeight * 3;

// The service's status, as it comes.
STATUS_T CmdOut_StartTargetingMode();
STATUS_T CmdOut_StopTargetingMode();
// 0, the reply's status (nothing changed) or STATUS_DATA_INVALID_LENGTH for
// a picture of another size, after the switches, the orientation and the
// calibration status were already stored.
STATUS_T CmdOut_GetTargetingInfo(PRESSURE_SWITCH_T& pressureSwitch, ACCELEROMETER_ORIENTATION_T& orientation,
                                 CALIBRATION_STATUS_T& calibrationStatus, QByteArray& image);
STATUS_T CmdOut_GetPressureSensor(PRESSURE_SWITCH_T& pressureSwitch);
STATUS_T CmdOut_GetInstrumentOrientation(ACCELEROMETER_ORIENTATION_T& orientation);
// The bytes replace the array's contents.
STATUS_T CmdOut_GetPreviewImage(QByteArray& image);

// ---- the reply reader; it throws STATUS_T for a
// broken reply. A calibration status the enumeration does not know is
// read as CALIBRATION_STATUS_REQUIRED: the cautious reading.
STATUS_T readTargetingReply(CmdData& reply, PRESSURE_SWITCH_T& pressureSwitch,
                            ACCELEROMETER_ORIENTATION_T& orientation, CALIBRATION_STATUS_T& calibrationStatus,
                            QByteArray& image);

#endif // TARGETINGOUTCOMMANDS_H

#ifndef CALIBRATIONOUTCOMMANDS_H
#define CALIBRATIONOUTCOMMANDS_H

// Commands of the calibration unit: the white calibration, the check on the
// effect reference tile and the calibration state. They share
// calibrationOutCommandsLock() among themselves only.

#include "Instrument.h"

STATUS_T CmdOut_TriggerCalibration();
// Starts the reference check; the service's own status comes back unchanged.
STATUS_T CmdOut_TriggerReferenceCheck();
// Whether the last reference check passed; pass is untouched when the read fails.
STATUS_T CmdOut_ReferenceCheck(bool& pass);
// The fields are stored in wire order as they are read, so a reply cut short
// leaves those before the cut stored.
STATUS_T CmdOut_GetCalibrationState(CALIBRATION_STATE_T& calibrationState);
STATUS_T CmdOut_SetCalibrationSettings();

#endif // CALIBRATIONOUTCOMMANDS_H

#ifndef SOUNDS_H
#define SOUNDS_H

#include <QMetaType>

// The user interface's event sounds. Values 0 to 9 name a file under
// "/opt/GUI/Sounds/"; eSoundNone stops the sound that is playing.
// A fixed underlying type: any value can travel (values above 9 stop the sound).
typedef enum _SOUNDS : int {
    eSoundButtonClick = 0,
    eSoundMeasurementStarted = 1,
    eSoundMeasurementSuccessful = 2,
    eSoundMeasurementFailed = 3,
    eSoundJobComplete = 4,
    eSoundCalculationFinished = 5,
    eSoundErrorUser = 6,
    eSoundErrorApocalypse = 7,
    eSoundDeviceReady = 8,
    eSoundDevicePositioned = 9,
    eSoundNone = 10,
    NUM_SOUNDS = 11
} SOUNDS;

Q_DECLARE_METATYPE(SOUNDS)

#endif

/*
 * Routes a panel's sounds to the shared audio player in two ways: event sounds leave as a signal
 * joined to the player in the constructor, sound files as a function posted to the player's
 * thread. The named event slots all funnel through playSound().
 */
#include "VelmarinPanel.h"

#include "AudioPlayer.h"
#include "CrossThread.h"
#include "Logging.h"

VelmarinPanel::VelmarinPanel(QWidget* parent)
    : QWidget(parent)
{
    // The connection type is chosen at each emit: with the player in another thread the sound is
    // queued and the caller does not wait.
    connect(this, &VelmarinPanel::playASound, AudioPlayer::instance(), &AudioPlayer::playSound);
}

VelmarinPanel::~VelmarinPanel()
{
    // The object name can still be read here, since the QObject part is destroyed after this body.
    qCDebug(lcUi).noquote() << QStringLiteral("Removing panel %1").arg(objectName());
}

void VelmarinPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    qCDebug(lcUi).noquote() << QStringLiteral("Now Showing panel %1").arg(objectName());
}

void VelmarinPanel::playSound(SOUNDS sound)
{
    emit playASound(sound);
}

void VelmarinPanel::playSoundButtonClick() { playSound(eSoundButtonClick); }
void VelmarinPanel::playSoundMeasurementStarted() { playSound(eSoundMeasurementStarted); }
void VelmarinPanel::playSoundMeasurementSuccessful() { playSound(eSoundMeasurementSuccessful); }
void VelmarinPanel::playSoundMeasurementFailed() { playSound(eSoundMeasurementFailed); }
void VelmarinPanel::playSoundCalculationFinished() { playSound(eSoundCalculationFinished); }
void VelmarinPanel::playSoundJobComplete() { playSound(eSoundJobComplete); }
void VelmarinPanel::playSoundErrorUser() { playSound(eSoundErrorUser); }
void VelmarinPanel::playSoundErrorApocalypse() { playSound(eSoundErrorApocalypse); }
void VelmarinPanel::playSoundDeviceReady() { playSound(eSoundDeviceReady); }
void VelmarinPanel::playSoundDevicePositioned() { playSound(eSoundDevicePositioned); }
// Travels as a sound value like the others, so it cannot overtake sounds emitted earlier from the
// same thread.
void VelmarinPanel::stopAllSounds() { playSound(eSoundNone); }

void VelmarinPanel::playSoundFile(const QString& soundFile)
{
    // The player's process belongs to the audio thread: hand the file over
    // there rather than touching the process from this thread.
    AudioPlayer* player = AudioPlayer::instance();
    // The file name is captured by value, because the caller's string may be gone when the
    // function runs.
    postToThreadOf(player, [player, soundFile] { player->playSoundFile(soundFile); });
}

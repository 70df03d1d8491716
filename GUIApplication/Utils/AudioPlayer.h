#ifndef AUDIOPLAYER_H
#define AUDIOPLAYER_H

#include "Sounds.h"
#include "WorkerTask.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// How a sound reaches the speaker. `start` gets the player program and its
// arguments, `stop` ends the sound playing (if any); both run in the audio
// thread. Left empty, the program is started as a separate process.
struct SoundOutput {
    std::function<void(const QString& program, const QStringList& arguments)> start;
    std::function<void()> stop;
};

// Plays the event sounds in the audio thread by starting the command-line
// player as a separate process; each new sound cuts off the previous one.
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    static AudioPlayer* instance();
    Q_INVOKABLE void Init();

    // The file of a sound value (device path as installed, before mapping
    // under the device root); empty for eSoundNone and anything above it.
    static QString soundFile(SOUNDS sound);

    // The player program; "aplay" unless replaced (tests use a recording
    // stand-in). It is started as: <program> -N <file>.
    static void setPlayerProgram(const QString& program);
    static QString playerProgram();

    // Replaces the process start (tests record the plays in-process); an
    // empty output puts the process start back.
    static void setSoundOutput(SoundOutput output);
    static SoundOutput soundOutput();

public slots:
    void playSound(SOUNDS sound);
    void playSoundFile(const QString& fileName);

    void playSoundButtonClick();
    void playSoundMeasurementStarted();
    void playSoundMeasurementSuccessful();
    void playSoundMeasurementFailed();
    void playSoundJobComplete();
    void playSoundErrorUser();
    void playSoundErrorApocalypse();

private:
    friend class AudioPlayerTask;
    explicit AudioPlayer(QObject* parent = nullptr);
    void stopProcess();

    QProcess* m_process;
};

class AudioPlayerTask : public WorkerTask
{
public:
    static AudioPlayerTask* instance();
    explicit AudioPlayerTask(QObject* parent = nullptr);

protected:
    void createWorker() override;
};

#endif

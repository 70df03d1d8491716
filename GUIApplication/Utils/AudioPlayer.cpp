/*
 * Plays event sounds one at a time through an external command-line player, or through a
 * replaceable output set at run time. A sound value is turned into a file name, the file name is
 * matched against a fixed table, and the mapped path is handed to the player as an argument. The
 * task object creates the one player object and publishes it through an atomic pointer, which
 * instance() reads. Program name and output are shared between threads and sit behind one mutex.
 */
#include "AudioPlayer.h"

#include "DevicePath.h"
#include "Logging.h"

#include <QAtomicPointer>
#include <QProcess>
#include <QStringList>

#include <mutex>

namespace {
// Written with release order in createWorker and read with acquire order in instance(), so a
// thread that sees the pointer also sees the finished object.
QAtomicPointer<AudioPlayer> audioPlayerWorker;

// One mutex guards both settings below; being function-local statics, they are built on first use,
// whatever the static initialisation order.
std::mutex& programMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString& programSetting()
{
    static QString program = QStringLiteral("aplay");
    return program;
}

SoundOutput& outputSetting()
{
    static SoundOutput output;
    return output;
}

// soundFile indexes this table directly with the sound value, so its order has to follow SOUNDS.
const char* const kSoundFiles[eSoundNone] = {
    "/opt/GUI/Sounds/click.wav",
    "/opt/GUI/Sounds/start_measurement.wav",
    "/opt/GUI/Sounds/measurement_successful.wav",
    "/opt/GUI/Sounds/measurement_failed.wav",
    "/opt/GUI/Sounds/job_finished.wav",
    "/opt/GUI/Sounds/calculation_finished.wav",
    "/opt/GUI/Sounds/errorUser.wav",
    "/opt/GUI/Sounds/errorApocalypse.wav",
    "/opt/GUI/Sounds/device_ready.wav",
    "/opt/GUI/Sounds/device_positioned.wav",
};

// Only the table's files are played: the path given is matched against each
// entry as installed and as mapped under the device root, and the mapped
// path is what reaches the player.
QString resolveTableFile(const QString& fileName)
{
    for (const char* entry : kSoundFiles) {
        const QString file = QString::fromLatin1(entry);
        const QString mapped = devicePath(file);
        if (fileName == file || fileName == mapped)
            return mapped;
    }
    return QString();
}
} // namespace

AudioPlayer::AudioPlayer(QObject* parent)
    : QObject(parent)
    , m_process(new QProcess(this))
{
    // The player writes nothing we read; keep its output off our terminal.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

AudioPlayer* AudioPlayer::instance()
{
    AudioPlayer* worker = audioPlayerWorker.loadAcquire();
    if (!worker) {
        // The task's constructor waits for the worker, so the pointer is read again after it.
        AudioPlayerTask::instance();
        worker = audioPlayerWorker.loadAcquire();
    }
    return worker;
}

void AudioPlayer::Init()
{
}

QString AudioPlayer::soundFile(SOUNDS sound)
{
    const int index = static_cast<int>(sound);
    // eSoundNone falls out here as an empty name, which playSound takes as a request for silence.
    if (index < 0 || index >= eSoundNone)
        return QString();
    return QString::fromLatin1(kSoundFiles[index]);
}

void AudioPlayer::setPlayerProgram(const QString& program)
{
    std::lock_guard<std::mutex> lock(programMutex());
    programSetting() = program;
}

QString AudioPlayer::playerProgram()
{
    std::lock_guard<std::mutex> lock(programMutex());
    return programSetting();
}

void AudioPlayer::setSoundOutput(SoundOutput output)
{
    std::lock_guard<std::mutex> lock(programMutex());
    outputSetting() = std::move(output);
}

SoundOutput AudioPlayer::soundOutput()
{
    // The copy lets callers run the callbacks with the mutex released, so a callback may itself
    // call the setters without deadlock.
    std::lock_guard<std::mutex> lock(programMutex());
    return outputSetting();
}

// QProcess refuses start() while a process is running, so the old one has to be ended before the
// next sound.
void AudioPlayer::stopProcess()
{
    // A process started before the output was replaced is ended too.
    if (m_process->state() != QProcess::NotRunning)
        m_process->close();
    const SoundOutput output = soundOutput();
    if (output.stop)
        output.stop();
}

void AudioPlayer::playSound(SOUNDS sound)
{
    const QString file = soundFile(sound);
    if (file.isEmpty()) {
        stopProcess();
        return;
    }
    playSoundFile(file);
}

void AudioPlayer::playSoundFile(const QString& fileName)
{
    qCDebug(lcCore).noquote() << QStringLiteral("*******Playing sound %1********").arg(fileName);
    // Stopping comes before the table lookup, so even a rejected file name ends the sound that is
    // playing.
    stopProcess();
    const QString path = resolveTableFile(fileName);
    if (path.isEmpty()) {
        qCWarning(lcCore).noquote() << "Not a sound file of the user interface:" << fileName;
        return;
    }
    // An argument list: the path reaches the player as one argument whatever it holds.
    const QStringList arguments{QStringLiteral("-N"), path};
    // One copy serves both the test and the call, so a replacement from another thread cannot slip
    // in between.
    const SoundOutput output = soundOutput();
    if (output.start)
        output.start(playerProgram(), arguments);
    else
        m_process->start(playerProgram(), arguments, QIODevice::ReadWrite);
}

void AudioPlayer::playSoundButtonClick() { playSound(eSoundButtonClick); }
void AudioPlayer::playSoundMeasurementStarted() { playSound(eSoundMeasurementStarted); }
void AudioPlayer::playSoundMeasurementSuccessful() { playSound(eSoundMeasurementSuccessful); }
void AudioPlayer::playSoundMeasurementFailed() { playSound(eSoundMeasurementFailed); }
void AudioPlayer::playSoundJobComplete() { playSound(eSoundJobComplete); }
void AudioPlayer::playSoundErrorUser() { playSound(eSoundErrorUser); }
void AudioPlayer::playSoundErrorApocalypse() { playSound(eSoundErrorApocalypse); }

AudioPlayerTask* AudioPlayerTask::instance()
{
    // Thread-safe first use: widgets in the user-interface thread and the
    // start-up sequence may both ask for the player.
    static AudioPlayerTask* task = new AudioPlayerTask(nullptr);
    return task;
}

AudioPlayerTask::AudioPlayerTask(QObject* parent)
    : WorkerTask(parent)
{
    // Queued calls carry their arguments as meta types, so SOUNDS is registered before the worker
    // starts.
    qRegisterMetaType<SOUNDS>("SOUNDS");
    // Called here because createWorker is virtual: during the base constructor the call would not
    // reach this class's override.
    startAndWaitForWorker();
    qCDebug(lcCore) << "AudioPlayer Thread is Running";
}

void AudioPlayerTask::createWorker()
{
    audioPlayerWorker.storeRelease(new AudioPlayer(nullptr));
}

/*
 * Swaps the player's sound output for two functions that write starts and stops into a
 * mutex-guarded State, which the test's methods read back. The constructor installs them, and the
 * destructor installs silent ones if no later recorder has taken over. Plays are copied deeply on
 * the way in and again on the way out, so no string buffer is shared between the threads.
 */
#include "SoundRecorder.h"

#include "ThreadCall.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<SoundRecorder*> s_current{nullptr};

// Copies of their own: implicitly shared data handed between the audio
// thread and the test would be counted by both without a lock.
QString ownCopy(const QString& text)
{
    // The pointer-and-length constructor allocates a new buffer; copying the QString would only
    // raise the shared count.
    return QString(text.constData(), text.size());
}

SoundRecorder::Play ownCopy(const SoundRecorder::Play& play)
{
    SoundRecorder::Play copy;
    copy.id = play.id;
    copy.program = ownCopy(play.program);
    for (const QString& argument : play.arguments)
        copy.arguments.append(ownCopy(argument));
    return copy;
}
} // namespace

// Shared with the output's functions, which run in the audio thread and may
// still hold a copy when the recorder is gone.
struct SoundRecorder::State {
    mutable std::mutex lock;
    QVector<Play> plays;
    int nextId = 1;
    int sounding = 0;
};

SoundRecorder::SoundRecorder()
    : m_state(std::make_shared<State>())
{
    s_current = this;
    // The functions capture the state rather than this, so a late call after destruction still
    // finds a live mutex.
    std::shared_ptr<State> state = m_state;
    SoundOutput output;
    output.start = [state](const QString& program, const QStringList& arguments) {
        std::lock_guard<std::mutex> lock(state->lock);
        Play play;
        play.id = state->nextId++;
        play.program = program;
        play.arguments = arguments;
        state->plays.append(ownCopy(play));
        // A start replaces the sounding id even without a stop: after plays 1 and 2, isPlaying(1)
        // is false.
        state->sounding = play.id;
    };
    output.stop = [state] {
        std::lock_guard<std::mutex> lock(state->lock);
        state->sounding = 0;
    };
    AudioPlayer::setSoundOutput(std::move(output));
}

SoundRecorder::~SoundRecorder()
{
    SoundRecorder* self = this;
    // With recorders A then B, destroying A first fails this exchange and leaves B recording.
    if (s_current.compare_exchange_strong(self, nullptr))
        installSilence();
}

QVector<SoundRecorder::Play> SoundRecorder::plays() const
{
    std::lock_guard<std::mutex> lock(m_state->lock);
    QVector<Play> result;
    result.reserve(m_state->plays.size());
    for (const Play& play : qAsConst(m_state->plays))
        result.append(ownCopy(play));
    return result;
}

void SoundRecorder::clear()
{
    std::lock_guard<std::mutex> lock(m_state->lock);
    // Ids and the sounding play are kept, so the play after number 3 is still number 4.
    m_state->plays.clear();
}

bool SoundRecorder::isPlaying(int id) const
{
    std::lock_guard<std::mutex> lock(m_state->lock);
    // Zero means nothing sounds, so it must not match as an id.
    return id != 0 && m_state->sounding == id;
}

void SoundRecorder::stopPlayer()
{
    TestSupport::callInThreadOf(AudioPlayer::instance(), [] { AudioPlayer::instance()->playSound(eSoundNone); });
}

bool SoundRecorder::silence()
{
    stopPlayer();
    return QTest::qWaitFor(
        [this] {
            // Locked for each check only, so the stop function can get in between checks.
            std::lock_guard<std::mutex> lock(m_state->lock);
            return m_state->sounding == 0;
        },
        TestSupport::bound(5000));
}

void SoundRecorder::installSilence()
{
    SoundOutput silence;
    silence.start = [](const QString&, const QStringList&) {};
    silence.stop = [] {};
    AudioPlayer::setSoundOutput(std::move(silence));
}

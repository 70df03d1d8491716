#ifndef SOUNDRECORDER_H
#define SOUNDRECORDER_H

#include "AudioPlayer.h"

#include <QStringList>
#include <QVector>

#include <memory>

// Takes the place of the sound player's process for as long as it lives and
// records each play in-process instead: no child process is started. A play
// counts as sounding until the player stops it (the next sound or a stop
// value cuts it off). The newest recorder is the one that records; when it
// is destroyed, silence takes its place.
class SoundRecorder
{
public:
    struct Play {
        int id = 0;
        QString program;
        QStringList arguments;
    };

    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    QVector<Play> plays() const;
    void clear();

    // True while the play has been started and not stopped since.
    bool isPlaying(int id) const;

    // Cuts off the sound playing now: the stop value, played in the sound
    // player's thread by a posted call (as the panels' signals reach it, and
    // seen as handed over by the thread sanitizer), waited for.
    static void stopPlayer();
    // stopPlayer(), then true once nothing recorded sounds any more
    // (bounded): no stand-in sound outlives the test.
    bool silence();

    // Plays nothing and records nothing: every test executable starts with it
    // (see TestSupport.cpp), so that no test plays through the machine's
    // speaker or starts a player process by accident.
    static void installSilence();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

#endif

#ifndef SOUNDRECORDER_H
#define SOUNDRECORDER_H

#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

// A stand-in for the sound player: a script that records its process id and
// arguments, then stays alive (as a sound playing) until it is ended.
// Installing it makes AudioPlayer start the script instead of the real player.
class SoundRecorder
{
public:
    struct Play {
        qint64 pid = 0;
        QStringList arguments;
    };

    SoundRecorder();
    ~SoundRecorder();

    QString program() const;
    QVector<Play> plays() const;
    void clear();

    // True while the process exists and has not ended.
    static bool isRunning(qint64 pid);

private:
    QTemporaryDir m_dir;
    QString m_previousProgram;
};

#endif

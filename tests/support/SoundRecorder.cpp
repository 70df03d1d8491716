#include "SoundRecorder.h"

#include "AudioPlayer.h"

#include <QFile>
#include <QTextStream>

SoundRecorder::SoundRecorder()
    : m_previousProgram(AudioPlayer::playerProgram())
{
    QFile script(program());
    if (script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream out(&script);
        out << "#!/bin/sh\n"
            << "line=$$\n"
            << "for a in \"$@\"; do line=\"$line\t$a\"; done\n"
            << "printf '%s\\n' \"$line\" >> '" << m_dir.path() << "/plays.log'\n"
            << "exec sleep 30\n";
    }
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    AudioPlayer::setPlayerProgram(program());
}

SoundRecorder::~SoundRecorder()
{
    AudioPlayer::setPlayerProgram(m_previousProgram);
}

QString SoundRecorder::program() const
{
    return m_dir.path() + QStringLiteral("/player.sh");
}

QVector<SoundRecorder::Play> SoundRecorder::plays() const
{
    QVector<Play> result;
    QFile log(m_dir.path() + QStringLiteral("/plays.log"));
    if (!log.open(QIODevice::ReadOnly))
        return result;
    const QStringList lines = QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        QStringList fields = line.split(QLatin1Char('\t'));
        Play play;
        play.pid = fields.takeFirst().toLongLong();
        play.arguments = fields;
        result.append(play);
    }
    return result;
}

void SoundRecorder::clear()
{
    QFile::remove(m_dir.path() + QStringLiteral("/plays.log"));
}

bool SoundRecorder::isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // Field 3, after the parenthesised command name, is the state; Z is a zombie.
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close >= 0 && close + 2 < text.size() && text.at(close + 2) != 'Z';
}

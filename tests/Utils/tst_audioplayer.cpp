/*
 * Runs playback requests through the audio player on its own thread and checks which program and
 * arguments come out and which sound is still playing. Requests are posted, not called, so a test
 * either polls the recorder until a play shows up or flushes the audio thread before it looks. The
 * tests share one recorder and one player. The cleanup after each test silences the player and
 * empties the recorder, which lets every test count plays from zero. The last test swaps the
 * recorder for a shell script, to cover real processes as well.
 */
#include "AudioPlayer.h"
#include "DevicePath.h"
#include "SoundRecorder.h"
#include "TestSupport.h"
#include "ThreadCall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

namespace {
// True while the process exists and has not ended.
bool processAlive(qint64 pid)
{
    // For pid 1234 the text begins like "1234 (player.sh) S": the last parenthesis is at index 15
    // and the state letter at 17.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A pid that could not be parsed arrives as 0 and counts as not alive.
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // Field 3, after the parenthesised command name, is the state; Z is a zombie.
    const QByteArray text = stat.readAll();
    // Searches from the end because a command name may itself contain a closing parenthesis.
    const int close = text.lastIndexOf(')');
    return close >= 0 && close + 2 < text.size() && text.at(close + 2) != 'Z';
}

// Lines of "<pid>\t<argument>..." the stand-in player wrote.
QVector<QStringList> loggedPlays(const QString& log)
{
    // A log that does not exist yet gives an empty list, so callers can poll before the script has
    // written anything.
    QVector<QStringList> result;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // Skipping empty parts drops the piece after the final newline, which would otherwise count as
    // one more play.
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        result.append(line.split(QLatin1Char('\t')));
    return result;
}
} // namespace

class tst_AudioPlayer : public QObject
{
    Q_OBJECT

private:
    // Owned here and deleted in cleanupTestCase(); the player comes from instance() and is not
    // deleted by this class.
    SoundRecorder* m_recorder = nullptr;
    AudioPlayer* m_player = nullptr;

    // Queued to the audio thread, as the panels' signals reach it.
    void play(SOUNDS sound)
    {
        // The lambda runs on the audio thread, so it captures a copy of the pointer instead of
        // reaching through this.
        AudioPlayer* player = m_player;
        QVERIFY(postToThreadOf(player, [player, sound] { player->playSound(sound); }));
    }
    void playFile(const QString& file)
    {
        AudioPlayer* player = m_player;
        QVERIFY(postToThreadOf(player, [player, file] { player->playSoundFile(file); }));
    }
    // Waits until the audio thread has handled everything queued so far.
    void flushAudioThread()
    {
        // The empty call matters only for its place in the queue, behind the requests posted
        // earlier.
        TestSupport::callInThreadOf(m_player, [] {});
    }
    void stopAndForget()
    {
        // The stop has to be flushed before the checks below, or a sound could still count as
        // playing merely because its request is waiting.
        play(eSoundNone);
        flushAudioThread();
        for (const SoundRecorder::Play& p : m_recorder->plays())
            QVERIFY(!m_recorder->isPlaying(p.id));
        // Cleared last, since the loop above needs the recorded ids.
        m_recorder->clear();
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        m_recorder = new SoundRecorder;
        m_player = AudioPlayer::instance();
        QVERIFY(m_player);
        // A player living on the test's own thread would leave the queued hand-over untested.
        QVERIFY(m_player->thread() != QThread::currentThread());
    }
    void cleanup() { stopAndForget(); }
    void cleanupTestCase() { delete m_recorder; }

    // The sounds are plain numbers instead of enumerators, so reordering SOUNDS makes these rows
    // fail.
    void soundTable_data()
    {
        QTest::addColumn<int>("sound");
        QTest::addColumn<QString>("file");
        QTest::newRow("button click") << 0 << "/opt/GUI/Sounds/click.wav";
        QTest::newRow("measurement started") << 1 << "/opt/GUI/Sounds/start_measurement.wav";
        QTest::newRow("measurement successful") << 2 << "/opt/GUI/Sounds/measurement_successful.wav";
        QTest::newRow("measurement failed") << 3 << "/opt/GUI/Sounds/measurement_failed.wav";
        QTest::newRow("job complete") << 4 << "/opt/GUI/Sounds/job_finished.wav";
        QTest::newRow("calculation finished") << 5 << "/opt/GUI/Sounds/calculation_finished.wav";
        QTest::newRow("user error") << 6 << "/opt/GUI/Sounds/errorUser.wav";
        QTest::newRow("apocalypse") << 7 << "/opt/GUI/Sounds/errorApocalypse.wav";
        QTest::newRow("device ready") << 8 << "/opt/GUI/Sounds/device_ready.wav";
        QTest::newRow("device positioned") << 9 << "/opt/GUI/Sounds/device_positioned.wav";
    }
    void soundTable()
    {
        QFETCH(int, sound);
        QFETCH(QString, file);
        play(static_cast<SOUNDS>(sound));
        // The play is recorded some time after play() returns, hence the polling before entry 0 is
        // read.
        QTRY_COMPARE(m_recorder->plays().size(), 1);
        const QString mapped = devicePath(file);
        QCOMPARE(m_recorder->plays().at(0).program, QStringLiteral("aplay"));
        QCOMPARE(m_recorder->plays().at(0).arguments, (QStringList{QStringLiteral("-N"), mapped}));
        // The demo device tree carries every file the table names.
        QVERIFY2(QFileInfo(mapped).isFile(), qPrintable(mapped));
    }

    void convenienceSlotPlaysItsFile()
    {
        AudioPlayer* player = m_player;
        QVERIFY(postToThreadOf(player, [player] { player->playSoundErrorApocalypse(); }));
        QTRY_COMPARE(m_recorder->plays().size(), 1);
        // Argument 0 is "-N" and argument 1 the file; value() yields an empty string if it is
        // absent, so the comparison fails instead of reading out of range.
        QCOMPARE(m_recorder->plays().at(0).arguments.value(1), devicePath(QStringLiteral("/opt/GUI/Sounds/errorApocalypse.wav")));
    }

    void secondClickCutsOffFirst()
    {
        play(eSoundButtonClick);
        QTRY_COMPARE(m_recorder->plays().size(), 1);
        const int first = m_recorder->plays().at(0).id;
        QVERIFY(m_recorder->isPlaying(first));
        // The timer fires while the next line's polling runs the event loop, so the second click
        // comes about 10 ms into the first sound.
        QTimer::singleShot(10, this, [this] { play(eSoundButtonClick); });
        QTRY_COMPARE(m_recorder->plays().size(), 2);
        const int second = m_recorder->plays().at(1).id;
        // Not polled: once the second play is on record, the first must already have ended.
        QVERIFY(!m_recorder->isPlaying(first));
        QVERIFY(m_recorder->isPlaying(second));
    }

    // Covers the stop value itself and numbers outside the table on both sides.
    void stopValuesEndThePlayingSound_data()
    {
        QTest::addColumn<int>("sound");
        QTest::newRow("none") << int(eSoundNone);
        QTest::newRow("count") << int(NUM_SOUNDS);
        QTest::newRow("far above") << 42;
        QTest::newRow("negative") << -1;
    }
    void stopValuesEndThePlayingSound()
    {
        QFETCH(int, sound);
        play(eSoundDeviceReady);
        QTRY_COMPARE(m_recorder->plays().size(), 1);
        const int id = m_recorder->plays().at(0).id;
        play(static_cast<SOUNDS>(sound));
        // Polling the play count would prove nothing here, since it is 1 already; only the flush
        // shows that the request was handled.
        flushAudioThread();
        QVERIFY(!m_recorder->isPlaying(id));
        QCOMPARE(m_recorder->plays().size(), 1);
    }

    // Several rows contain a valid path or start in the sound directory, so comparing only a part
    // or a prefix of the name would let them through.
    void onlyTheTablesFilesArePlayed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("other file") << "/etc/passwd";
        QTest::newRow("shell text appended") << "/opt/GUI/Sounds/click.wav; reboot";
        QTest::newRow("option smuggled") << "--device=hw:0 /opt/GUI/Sounds/click.wav";
        QTest::newRow("path climbing out") << "/opt/GUI/Sounds/../../../etc/passwd";
        QTest::newRow("empty") << "";
    }
    void onlyTheTablesFilesArePlayed()
    {
        QFETCH(QString, file);
        // The refusal logs this warning, which would otherwise fail the test because of the
        // setting made in initTestCase().
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("^Not a sound file")));
        play(eSoundMeasurementStarted);
        QTRY_COMPARE(m_recorder->plays().size(), 1);
        const int id = m_recorder->plays().at(0).id;
        playFile(file);
        flushAudioThread();
        // The request is refused, and like any new sound it ends the old one.
        QVERIFY(!m_recorder->isPlaying(id));
        QCOMPARE(m_recorder->plays().size(), 1);
    }

    void pathReachesThePlayerAsOneArgument()
    {
        const QByteArray oldRoot = qgetenv("VELMARIN_ROOT");
        // The blanks are the point: a command line split at blanks would give more than the two
        // expected arguments.
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/velmarin root with blanks-XXXXXX"));
        QVERIFY(dir.isValid());
        qputenv("VELMARIN_ROOT", dir.path().toLocal8Bit());
        // The changed root has to stay in place until the play is recorded, because the request is
        // handled on another thread.
        play(eSoundButtonClick);
        QTRY_COMPARE(m_recorder->plays().size(), 1);
        qputenv("VELMARIN_ROOT", oldRoot);
        QCOMPARE(m_recorder->plays().at(0).arguments,
                 (QStringList{QStringLiteral("-N"), dir.path() + QStringLiteral("/opt/GUI/Sounds/click.wav")}));
    }

    // The one test of the real process start, with a stand-in program.
    void playerRunsAsAProcess()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("plays.log"));
        const QString program = dir.filePath(QStringLiteral("player.sh"));
        {
            // The inner block flushes the stream and closes the file before the script is started;
            // Linux refuses to execute a file that is still open for writing.
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script logs its own pid and then each argument behind a tab, so a path with
            // blanks stays one field. Its loop ends once the test process is gone.
            QTextStream out(&script);
            // Sounds until it is ended, and never outlives this test.
            out << "#!/bin/sh\n"
                << "line=$$\n"
                << "for a in \"$@\"; do line=\"$line\t$a\"; done\n"
                << "printf '%s\\n' \"$line\" >> '" << log << "'\n"
                << "while kill -0 " << ::getpid() << " 2>/dev/null; do sleep 0.1; done\n";
        }
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        const SoundOutput previousOutput = AudioPlayer::soundOutput();
        const QString previousProgram = AudioPlayer::playerProgram();
        // The destructor restores the output and program on every way out, including the early
        // return of a failed check, so later tests get the recorder back.
        struct Restore {
            SoundOutput output;
            QString program;
            ~Restore()
            {
                AudioPlayer::setSoundOutput(output);
                AudioPlayer::setPlayerProgram(program);
            }
        } restore{previousOutput, previousProgram};
        AudioPlayer::setSoundOutput(SoundOutput());
        AudioPlayer::setPlayerProgram(program);

        play(eSoundButtonClick);
        QTRY_COMPARE(loggedPlays(log).size(), 1);
        const qint64 first = loggedPlays(log).at(0).value(0).toLongLong();
        QVERIFY(processAlive(first));

        play(eSoundDeviceReady);
        QTRY_COMPARE(loggedPlays(log).size(), 2);
        const QStringList second = loggedPlays(log).at(1);
        QCOMPARE(second.mid(1), (QStringList{QStringLiteral("-N"), devicePath(QStringLiteral("/opt/GUI/Sounds/device_ready.wav"))}));
        // Ending a process takes time, so this is polled; a zombie already counts as ended.
        QTRY_VERIFY(!processAlive(first));
        QVERIFY(processAlive(second.value(0).toLongLong()));

        play(eSoundNone);
        flushAudioThread();
        QTRY_VERIFY(!processAlive(second.value(0).toLongLong()));
        // Still two lines: the stop request started no third process.
        QCOMPARE(loggedPlays(log).size(), 2);
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_AudioPlayer)
#include "tst_audioplayer.moc"

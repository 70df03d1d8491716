#include "AudioPlayer.h"
#include "DevicePath.h"
#include "SoundRecorder.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

class tst_AudioPlayer : public QObject
{
    Q_OBJECT

private:
    SoundRecorder* m_recorder = nullptr;
    AudioPlayer* m_player = nullptr;

    // Queued by name, as the panels' signals reach the audio thread.
    void play(SOUNDS sound)
    {
        QVERIFY(QMetaObject::invokeMethod(m_player, "playSound", Qt::QueuedConnection, Q_ARG(SOUNDS, sound)));
    }
    void playFile(const QString& file)
    {
        QVERIFY(QMetaObject::invokeMethod(m_player, "playSoundFile", Qt::QueuedConnection, Q_ARG(QString, file)));
    }
    // Waits until the audio thread has handled everything queued so far.
    void flushAudioThread()
    {
        QVERIFY(QMetaObject::invokeMethod(m_player, "Init", Qt::BlockingQueuedConnection));
    }
    void stopAndForget()
    {
        play(eSoundNone);
        flushAudioThread();
        for (const SoundRecorder::Play& p : m_recorder->plays())
            QTRY_VERIFY(!SoundRecorder::isRunning(p.pid));
        m_recorder->clear();
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        m_recorder = new SoundRecorder;
        m_player = AudioPlayer::instance();
        QVERIFY(m_player);
        QVERIFY(m_player->thread() != QThread::currentThread());
    }
    void cleanup() { stopAndForget(); }
    void cleanupTestCase() { delete m_recorder; }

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
        QTRY_COMPARE(m_recorder->plays().size(), 1);
        const QString mapped = devicePath(file);
        QCOMPARE(m_recorder->plays().at(0).arguments, (QStringList{QStringLiteral("-N"), mapped}));
        // The demo device tree carries every file the table names.
        QVERIFY2(QFileInfo(mapped).isFile(), qPrintable(mapped));
    }

    void convenienceSlotPlaysItsFile()
    {
        QVERIFY(QMetaObject::invokeMethod(m_player, "playSoundErrorApocalypse", Qt::QueuedConnection));
        QTRY_COMPARE(m_recorder->plays().size(), 1);
        QCOMPARE(m_recorder->plays().at(0).arguments.value(1), devicePath(QStringLiteral("/opt/GUI/Sounds/errorApocalypse.wav")));
    }

    void secondClickCutsOffFirst()
    {
        play(eSoundButtonClick);
        QTRY_COMPARE(m_recorder->plays().size(), 1);
        const qint64 first = m_recorder->plays().at(0).pid;
        QVERIFY(SoundRecorder::isRunning(first));
        QTimer::singleShot(10, this, [this] { play(eSoundButtonClick); });
        QTRY_COMPARE(m_recorder->plays().size(), 2);
        const qint64 second = m_recorder->plays().at(1).pid;
        QVERIFY(second != first);
        QTRY_VERIFY(!SoundRecorder::isRunning(first));
        QVERIFY(SoundRecorder::isRunning(second));
    }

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
        const qint64 pid = m_recorder->plays().at(0).pid;
        play(static_cast<SOUNDS>(sound));
        flushAudioThread();
        QTRY_VERIFY(!SoundRecorder::isRunning(pid));
        QCOMPARE(m_recorder->plays().size(), 1);
    }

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
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("^Not a sound file")));
        play(eSoundMeasurementStarted);
        QTRY_COMPARE(m_recorder->plays().size(), 1);
        const qint64 pid = m_recorder->plays().at(0).pid;
        playFile(file);
        flushAudioThread();
        // The request is refused, and like any new sound it ends the old one.
        QTRY_VERIFY(!SoundRecorder::isRunning(pid));
        QCOMPARE(m_recorder->plays().size(), 1);
    }

    void pathReachesThePlayerAsOneArgument()
    {
        const QByteArray oldRoot = qgetenv("VELMARIN_ROOT");
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/velmarin root with blanks-XXXXXX"));
        QVERIFY(dir.isValid());
        qputenv("VELMARIN_ROOT", dir.path().toLocal8Bit());
        play(eSoundButtonClick);
        QTRY_COMPARE(m_recorder->plays().size(), 1);
        qputenv("VELMARIN_ROOT", oldRoot);
        QCOMPARE(m_recorder->plays().at(0).arguments,
                 (QStringList{QStringLiteral("-N"), dir.path() + QStringLiteral("/opt/GUI/Sounds/click.wav")}));
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_AudioPlayer)
#include "tst_audioplayer.moc"

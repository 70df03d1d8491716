// The main window against a real service-sim: showing it starts the link;
// losing the service brings the error screen; the link comes back.

#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SoundRecorder.h"
#include "TcpClient.h"
#include "TestSupport.h"

#include <QSignalSpy>

#include <memory>

// A ScreenMaster is shown while a simulated service runs on the local machine; the service is then
// stopped and restarted, and the screen stack is checked after each change. initTestCase points
// the global address and port at the simulator before a window exists, so the link opened by
// show() goes there. The one link test is a single sequence: each step relies on the link state
// left by the step before it.
class tst_ScreenMasterLink : public QObject
{
    Q_OBJECT

private:
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;

    static QString topClass(const ScreenMaster& master)
    {
        return QString::fromLatin1(master.currentScreen()->metaObject()->className());
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        QVERIFY(m_sim.start());
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        Commands::instance()->setWatchdogInterval(100);
    }

    void cleanupTestCase()
    {
        QVERIFY(m_recorder->silence());
    }

    void showingStartsTheLinkAndALostServiceShowsTheErrorScreen()
    {
        // The active screen grabs the keyboard, which the offscreen platform cannot.
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        QSignalSpy up(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected);
        ScreenMaster master;
        // No client exists yet, so building the window does not open the link; show() does.
        QVERIFY(!Commands::instance()->client());
        master.show();
        QVERIFY(Commands::instance()->client());
        QVERIFY(up.wait(TestSupport::bound(5000)));
        QCOMPARE(master.screens().size(), 1);

        m_sim.stop();
        QTRY_COMPARE_WITH_TIMEOUT(topClass(master), QStringLiteral("SadPuppyScreen"), 5000);
        // The error screen is put on top of the first screen instead of replacing it, so the stack
        // grows from one to two.
        QCOMPARE(master.screens().size(), 2);
        QVERIFY(master.currentScreen()->isVisible());

        up.clear();
        QVERIFY(m_sim.restart());
        QVERIFY(up.wait(TestSupport::bound(5000)));
        QTRY_VERIFY(Commands::instance()->client()->isConnected());
        // One error screen for one loss.
        QCOMPARE(master.screens().size(), 2);
    }
};

VELMARIN_TEST_MAIN(tst_ScreenMasterLink)
#include "tst_screenmasterlink.moc"

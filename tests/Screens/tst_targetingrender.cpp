// The targeting screen in the main window against service-sim, with its
// moving picture, and the measuring, override and terminate popups over it,
// during a real measurement where the popup follows one. The renders must
// differ from each other (a missing image shows up as a repeat). With
// VELMARIN_SCREENSHOT_DIR set they are also written there as PNG files;
// tools/render_targeting_screens.sh runs this under Xvfb for the documentation.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "MeasureAPI.h"
#include "MeasuringPopup.h"
#include "OverridePopup.h"
#include "QueuedSpy.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SoundRecorder.h"
#include "TargetingScreen.h"
#include "TerminateJobPopup.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class tst_TargetingRender : public QObject
{
    Q_OBJECT

private:
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    QHash<QString, QImage> m_renders;

    int received(int code) const
    {
        const QString answer = m_sim.sendControl(QStringLiteral("received 0x%1").arg(code, 0, 16));
        return answer.startsWith(QLatin1String("OK ")) ? answer.mid(3).toInt() : -1;
    }

    // Two more targeting ticks: the screen shows what the service says now.
    void settle()
    {
        const int infos = received(0x41000220);
        QTRY_VERIFY(received(0x41000220) >= infos + 2);
        QTest::qWait(50);
    }

    void keep(const QString& name, QWidget* window)
    {
        QCoreApplication::processEvents();
        const QImage image = window->grab().toImage();
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(320, 480));
        for (auto it = m_renders.cbegin(); it != m_renders.cend(); ++it)
            QVERIFY2(it.value() != image, qPrintable(name + QStringLiteral(" looks like ") + it.key()));
        m_renders.insert(name, image);
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(image.save(dir + QStringLiteral("/") + name + QStringLiteral(".png")));
        }
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        QVERIFY(m_sim.start(QStringLiteral("calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                                           "set measurement.measuring_ms 2500\n"
                                           "set measurement.calculating_ms 2500\n"
                                           "job-add f1 Fender Blue\n")));
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        startBackEnd();
        Commands::instance()->setWatchdogInterval(50);
    }

    void cleanupTestCase()
    {
        QVERIFY(m_recorder->silence());
    }

    void targetingAndItsPopupsDrawTheirOwnLook()
    {
        QueuedSpy synced(DataManager::instance(), &DataManager::DataManagerInitComplete);
        ScreenMaster master;
        master.resize(320, 480);
        // Shown, the job list starts the link, as in the program.
        master.show();
        QVERIFY(QTest::qWaitForWindowExposed(&master));
        QVERIFY(synced.wait(TestSupport::bound(10000)));
        DataManager* dm = DataManager::instance();
        QTRY_VERIFY(dm->findJobByName(QStringLiteral("Fender Blue")) != DataManager::kNoIndex);
        dm->setActiveJob(dm->findJobByName(QStringLiteral("Fender Blue")));

        m_sim.control(QStringLiteral("switches 0 0 0"));
        m_sim.control(QStringLiteral("orientation 0 0 0 35 0"));
        QPointer<TargetingScreen> screen(qobject_cast<TargetingScreen*>(master.onAddScreenToStack(TARGETING_SCREEN_ID)));
        QVERIFY(screen);
        QTRY_VERIFY(screen->isLoopRunning());
        settle();
        keep(QStringLiteral("targeting-sensors-off"), &master);

        m_sim.control(QStringLiteral("switches 1 0 1"));
        m_sim.control(QStringLiteral("orientation 0 0 0 28 0"));
        settle();
        keep(QStringLiteral("targeting-sensors-some"), &master);

        m_sim.control(QStringLiteral("switches 1 1 1"));
        m_sim.control(QStringLiteral("orientation 0 0 0 8 0"));
        settle();
        keep(QStringLiteral("targeting-sensors-all"), &master);

        // The moving picture: a moment later it is another one.
        settle();
        const QImage later = master.grab().toImage();
        QVERIFY(later != m_renders.value(QStringLiteral("targeting-sensors-all")));

        auto* override = new OverridePopup(&master);
        screen->onAddPopup(override);
        keep(QStringLiteral("popup-override"), &master);
        screen->onClosePopup(override);

        auto* terminate = new TerminateJobPopup(&master);
        screen->onAddPopup(terminate);
        keep(QStringLiteral("popup-terminate"), &master);
        screen->onClosePopup(terminate);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // A real measurement, the popup opened over the screen as it will be
        // on the first measuring state, with the demo tree's branding image.
        auto* measuring = new MeasuringPopup(UserParams::instance()->getMeasuringCircleID(), &master);
        QPointer<MeasuringPopup> popup(measuring);
        QVERIFY(measuring->brandingLabel());
        connect(measuring, &PopupPanel::closePopup, screen.data(), qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
        screen->onAddPopup(measuring);
        auto* title = measuring->findChild<QLabel*>(QStringLiteral("labelText"));
        auto* ring = measuring->findChild<QWidget*>(QStringLiteral("progressBarCircle"));
        MeasAPI_TriggerMeasurement();
        QTRY_VERIFY_WITH_TIMEOUT(dm->getSystemStatus().getSystemState() == STATE_MEASURING, 5000);
        QTRY_VERIFY(ring->property("value").toInt() >= 30);
        QCOMPARE(title->text(), QStringLiteral("Measuring"));
        keep(QStringLiteral("measuring-popup-measuring"), &master);
        QTRY_COMPARE_WITH_TIMEOUT(title->text(), QStringLiteral("Calculating"), 5000);
        QTRY_VERIFY(ring->property("value").toInt() >= 30);
        keep(QStringLiteral("measuring-popup-calculating"), &master);
        // Idle again: the popup asked to be closed, and was.
        QTRY_VERIFY_WITH_TIMEOUT(!popup, 10000);

        master.onGotoHomeScreen();
        QTRY_VERIFY(!screen);
    }
};

// Not the shared main: under Xvfb the platform given (xcb) is kept.
int main(int argc, char* argv[])
{
    const auto app = TestSupport::makeApplicationKeepingPlatform(argc, argv);
    tst_TargetingRender tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_targetingrender.moc"

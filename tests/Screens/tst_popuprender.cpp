// Each popup and overlay drawn over the main window. The renders must differ
// from the bare window and from each other (a missing image or form shows
// up as a repeat). With VELMARIN_SCREENSHOT_DIR set they are also written
// there as PNG files, for the documentation.

#include "DaddyPanel.h"
#include "DeletePopup.h"
#include "GUIAPI.h"
#include "ScreenMaster.h"
#include "SoundRecorder.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>

#include <memory>

class tst_PopupRender : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SoundRecorder> m_recorder;
    // Renders by name, filled by keep(). The one called main-window is also the reference for the
    // end of the test.
    QHash<QString, QImage> m_renders;

    // Takes the window's picture and stores it once it differs from the earlier ones. A failed
    // check leaves this function before the insert, so a repeat is not stored; the message names
    // the render it matches.
    void keep(const QString& name, QWidget* window)
    {
        // Pending events run first, so that queued signals and layout changes are in the picture.
        QCoreApplication::processEvents();
        const QImage image = window->grab().toImage();
        QVERIFY(!image.isNull());
        // One pixel per unit of the window: at a device pixel ratio of 2, grab() would give 640 x
        // 960 and fail here.
        QCOMPARE(image.size(), QSize(320, 480));
        for (auto it = m_renders.cbegin(); it != m_renders.cend(); ++it)
            QVERIFY2(it.value() != image, qPrintable(name + QStringLiteral(" looks like ") + it.key()));
        m_renders.insert(name, image);
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        // Unset or empty, the variable means that no files are written.
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(image.save(dir + QStringLiteral("/") + name + QStringLiteral(".png")));
        }
    }

    static DaddyPanel* top(ScreenMaster& master) { return qobject_cast<DaddyPanel*>(master.currentScreen()); }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
    }

    void cleanupTestCase()
    {
        QVERIFY(m_recorder->silence());
    }

    void everyKindDrawsItsOwnLook()
    {
        ScreenMaster master;
        master.resize(320, 480);
        // The bare window comes first, as the later renders are compared with it. Each popup or
        // cover is then closed before the next opens, or it could show up in the next picture.
        keep(QStringLiteral("main-window"), &master);

        DaddyPanel* jobList = top(master);
        jobList->SetActiveStatus(true);
        QVERIFY(jobList->onMeasurementIssue(2047));
        keep(QStringLiteral("popup-notification"), &master);
        jobList->onCloseAllPopups();

        QVERIFY(jobList->onMeasurementIssue(13));
        keep(QStringLiteral("popup-error"), &master);
        jobList->onCloseAllPopups();

        // Calls the slot by name. Within one thread it runs at once, so the box is there before
        // the picture is taken; a wrong name or argument list makes the call return false.
        QVERIFY(QMetaObject::invokeMethod(jobList, "onShowMessageBoxPopup", Q_ARG(QString, QStringLiteral("Service")),
                                          Q_ARG(QString, QStringLiteral("<b>Plain</b> text from the service"))));
        keep(QStringLiteral("popup-message-box"), &master);
        QVERIFY(QMetaObject::invokeMethod(jobList, "onCloseMessageBox"));

        auto* remove = new DeletePopup(&master);
        remove->setHeaderText(QStringLiteral("Delete Job?"));
        remove->setMessageText(QStringLiteral("The job and all its samples are deleted."));
        jobList->onAddPopup(remove);
        keep(QStringLiteral("popup-delete"), &master);
        jobList->onCloseAllPopups();

        // Sends the timer's signal by hand instead of waiting for its interval.
        QVERIFY(QMetaObject::invokeMethod(jobList->powerDownTimer(), "timeout"));
        keep(QStringLiteral("popup-power-down"), &master);
        QVERIFY(QMetaObject::invokeMethod(jobList->powerDownPopup(), "on_BtnCancel_clicked"));

        jobList->onShowCalScreen();
        keep(QStringLiteral("overlay-calibrating"), &master);
        jobList->onCloseCalScreen();

        API_SignalMaster::instance()->emitLockStarted();
        keep(QStringLiteral("lock-screen"), &master);
        API_SignalMaster::instance()->emitGoHome();

        API_SignalMaster::instance()->emitSyncScreen();
        keep(QStringLiteral("sync-screen"), &master);
        API_SignalMaster::instance()->emitGoHome();

        API_SignalMaster::instance()->emitSadPuppy();
        keep(QStringLiteral("error-screen"), &master);
        // The error screen stays while the link is down, whatever the hub
        // asks; its own button is the way home.
        master.onGotoHomeScreen();
        // Objects given to deleteLater() wait for a DeferredDelete event. Sending these now, for
        // all receivers, keeps such widgets out of the final picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Pixel for pixel the look from the start. A missing entry would give a null image and
        // fail too.
        QCOMPARE(master.grab().toImage(), m_renders.value(QStringLiteral("main-window")));
    }
};

VELMARIN_TEST_MAIN(tst_PopupRender)
#include "tst_popuprender.moc"

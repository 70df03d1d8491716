#ifndef TARGETINGSCREEN_H
#define TARGETINGSCREEN_H

#include "DaddyPanel.h"
#include "Instrument.h"
#include "SystemStatus.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QVector>

class KLabel;
class QLabel;
class NotificationPopup;

namespace Ui {
class TargetingScreen;
}

typedef enum _TARGETING_AUTO_MEASURE_STATES_T {
    TARGETING_AUTO_MEASURE_OFF = 0,
    TARGETING_AUTO_MEASURE_NOT_READY = 1,
    TARGETING_AUTO_MEASURE_PRESSED_AND_WAITING = 2,
    TARGETING_AUTO_MEASURE_PRESSED_AND_MEASURING = 3,
    NUM_TARGETING_AUTO_MEASURE_STATES = 4
} TARGETING_AUTO_MEASURE_STATES_T;

// The screen on which the operator aims the instrument and measures the
// active job: the service's live picture, the three pressure sensors, the
// orientation reticle and the job's title, refreshed by the screen's own
// targeting loop (one tick every 200 ms while the service is in targeting
// mode).
//
// Everything here runs in the user-interface thread, so the loop needs no
// lock of its own: a ranked one could not be placed, since it would be taken
// both under the measurement-sequence lock (a trigger pauses the loop) and
// around data-manager calls (a tick reads the data manager's snapshot).
class TargetingScreen : public DaddyPanel
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 200;
    // After a start: the pause before the first tick.
    static constexpr int kStartPauseMs = 100;
    // A start answered "not yet" waits this long for the idle state, reading
    // the state every kStartRetryPauseMs.
    static constexpr int kStartRetryLimitMs = 15000;
    static constexpr int kStartRetryPauseMs = 100;
    // A stop this early, before the loop ever ran, tries one more start.
    static constexpr int kRestartWindowMs = 4999;
    // Within this many degrees of the job's angle, either way, is on target.
    static constexpr int kOnTargetDegrees = 20;
    static constexpr int kCalStateTicks = 300;
    static constexpr unsigned int kStartNotYet = 14;
    static constexpr int kTimeoutIssue = 23;

    explicit TargetingScreen(QWidget* parent);
    ~TargetingScreen() override;

    // The reticle's colour: true for green. Circular, so 350 and 10 are 20 apart.
    static bool isOnTarget(int degrees, int jobAngle);

    bool isLoopRunning() const { return m_TargetingTimer.isActive(); }
    bool hasTargetingStarted() const { return m_targetingStarted; }
    QPoint centerPoint() const { return m_centerPoint; }
    PRESSURE_SWITCH_T lastPressureSwitch() const { return m_pressureSwitch; }

    void setAutoMeasureIconVisible(bool visible);
    void setFooterText(const QString& text);
    void setSMCText(const QString& text);

public slots:
    void CloseScreen() override;
    void onGoHome() override;
    PopupPanel* onMeasurementIssue(int issue) override;

    void onImageUpdate(QImage image);
    void onTargetingImageUpdate(QByteArray imageData);
    void onPressureSensorUpdate(PRESSURE_SWITCH_T pressureSwitchStatus);
    void onUpdateOrientation(int degrees);
    void onUpdateTargettingScreen();
    void onTargetingStopped();
    void onMeasurementStarted();
    void onTargetingTimer();
    void onTriggerTargetingStop();
    void onTriggerTargetingStart();
    void onTriggerTargetingPause();

    virtual void onCloseIdlePopup();
    virtual void onCloseTimeoutPopup();
    virtual void onDelete();
    virtual void onShowIdlePopup();
    virtual PopupPanel* onShowTimeoutPopup();
    virtual void onShowDeletePopup();
    virtual void on_BtnBack_clicked();
    virtual void onUpdateTitleText();
    virtual void onUpdateSampleInfo();
    virtual void onSetActiveStatus(bool active);
    virtual void onUpdateOrientationEnabled(bool enabled);
    virtual void onExitLabMode();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    // The first activation: the loop and the first progress check start
    // here, once the screen is on the stack.
    void onFirstActive();
    // Hub GoHome: the stack drops this screen without closing it.
    void onLeaving();

private:
    // Stops the loop and, when a start was sent and not yet undone, the
    // service's targeting mode. Every way out runs it.
    void leaveTargeting();
    void stopServiceTargeting();
    void showPicture(const QImage& image);
    void setSensor(QLabel* label, unsigned int value);
    void setBars(const QString& image);

    Ui::TargetingScreen* ui;
    QPixmap m_pixmapTargetingGreen;
    QPixmap m_pixmapTargetingRed;
    QPixmap m_pixmapTargetingImage;
    QPoint m_centerPoint;
    QVector<KLabel*> m_sampleNumbers;
    bool m_showingOverride = false;
    bool m_bDebounced = true;
    bool m_tempWarningShown = false;
    bool m_targetingStarted = false;
    QTimer m_debounceTimer;
    qint64 m_screenBeenShowing = 0; // monotonic stamp at the end of construction
    QTimer m_TargetingTimer;
    TARGETING_AUTO_MEASURE_STATES_T m_autoMeasState = TARGETING_AUTO_MEASURE_OFF;
    QTimer m_autoMeasTimer;
    bool m_transitionWaiting = false;
    bool m_completedCreating = false;
    NotificationPopup* m_idlePopup = nullptr;
    QTimer m_initTimer;
    SystemStatus m_statusInfo;
    CALIBRATION_STATE_T m_calState;
    PRESSURE_SWITCH_T m_pressureSwitch;
    ACCELEROMETER_ORIENTATION_T m_orientation;
    CALIBRATION_STATUS_T m_calibStatus = CALIBRATION_STATUS_T(0);
    QByteArray m_imageData;

    // A start was sent and no stop has gone through since.
    bool m_serviceTargeting = false;
    // A start is waiting for the idle state (its waits process events).
    bool m_starting = false;
    bool m_firstActiveSeen = false;
    bool m_leaving = false;
};

#endif

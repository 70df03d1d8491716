#ifndef TARGETINGSCREEN_H
#define TARGETINGSCREEN_H

#include "DaddyPanel.h"
#include "Instrument.h"
#include "Job.h"
#include "NotificationPopup.h"
#include "StepTimer.h"
#include "SystemStatus.h"
#include "TargetingRun.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QVector>

class KLabel;
class QKeyEvent;
class QLabel;
class MeasuringPopup;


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
// Everything here runs in the user-interface thread, so the loop and the
// automatic measurement need no lock of their own: a ranked one could not be
// placed, since it would be taken both under the measurement-sequence lock (a
// trigger pauses the loop) and around data-manager calls (a tick reads the
// data manager's snapshot).
//
// A measurement is asked for by the measure key (Return), a tap on the
// invisible button over the reticle, or the end of the automatic-measurement
// countdown; each passes one decision, onReadSwitchPressed().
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
    // The issue code of a measurement that ended without an error.
    static constexpr int kIssueWithoutError = -1;
    // Triggers are refused this long after an accepted one, and after the
    // screen opened or one of its popups closed.
    static constexpr int kTriggerDebounceMs = 2000;
    static constexpr int kPopupDebounceMs = 500;
    // The instrument must be lifted this long before automatic measurement arms.
    static constexpr int kAutoMeasureLiftMs = 700;
    static constexpr int kJobEndPauseMs = 1000;
    static constexpr int kTempWarningPauseMs = 700;
    static constexpr int kInitDelayMs = 300;
    // The service's job states of an SMC series it has ended (the last two
    // force-finished).
    static constexpr int kSmcEnded = 2002;
    static constexpr int kSmcForceFinished = 2003;
    static constexpr int kSmcEndedAtMaximum = 2005;
    static constexpr int kSmcForceFinishedAll = 2006;
    static constexpr int kSampleLabelY = 447;
    // A re-read of the jobs after an SMC series was force-finished is tried
    // this many times before the operator is told it failed.
    static constexpr int kJobRereadAttempts = 3;

    explicit TargetingScreen(QWidget* parent);
    ~TargetingScreen() override;

    // The reticle's colour: true for green. Circular, so 350 and 10 are 20 apart.
    static bool isOnTarget(int degrees, int jobAngle);

    bool isLoopRunning() const { return m_TargetingTimer.isActive(); }
    bool hasTargetingStarted() const { return m_targetingStarted; }
    QPoint centerPoint() const { return m_centerPoint; }
    PRESSURE_SWITCH_T lastPressureSwitch() const { return m_pressureSwitch; }
    // For tests and screenshots.
    bool isDebounced() const { return m_bDebounced; }
    TARGETING_AUTO_MEASURE_STATES_T autoMeasureState() const { return m_autoMeasState; }
    bool isAutoMeasureDelayArmed() const { return m_transitionWaiting; }
    const StepTimer& autoMeasureTimer() const { return m_autoMeasTimer; }
    QVector<KLabel*> sampleLabels() const { return m_sampleNumbers; }
    NotificationPopup* idlePopup() const { return m_idlePopup; }
    // From a trigger until its measurement has ended, however it ended.
    bool isMeasurementInFlight() const
    {
        return m_run.held().measurementInFlight || m_run.held().triggerPending;
    }
    // A start waits for the service to let it target.
    bool isStartWaiting() const { return m_run.held().starting; }
    // Online mode: the service did not let targeting start; the operator was told.
    bool isStartRefused() const { return m_run.held().startRefused; }
    // What decides whether the loop runs.
    const TargetingRun& run() const { return m_run; }
    // A job that still takes measurements here: incomplete, or in online
    // mode one this screen never ends (the service decides).
    static bool isJobOpen(const Job& job);

    // The countdown of automatic measurement: the setting in seconds,
    // truncated to milliseconds; a negative one counts as 0.
    static int autoMeasureCountdownMs(float seconds);
    static bool isSmcEndState(int jobState);

    void setAutoMeasureIconVisible(bool visible);
    void setFooterText(const QString& text);
    void setSMCText(const QString& text);

    void createScreen();
    void RestartDebounce(int ms);

public slots:
    void CloseScreen() override;
    void onGoHome() override;
    void leaveStack() override;
    void onClosePopup(PopupPanel* popup) override;
    PopupPanel* onMeasurementIssue(int issue) override;
    void onUpdateSystemState(SYSTEM_STATE_T state) override;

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
    virtual void onCloseSMCPopup();
    virtual void onCloseLabModeJobCompletePopup();
    // The job the question was asked for, as it was then.
    virtual void onDelete(const Job& job);
    virtual void onContinueMeasuring();
    virtual void onShowTerminatePopup();
    virtual void onShowOverridePopup();
    virtual void onShowCantOverridePopup();
    virtual void onCloseOverridePopup(PopupPanel* popup);
    virtual void onCloseCantOverridePopup();
    virtual void onDoTheOverrideThing(PopupPanel* popup);
    virtual void onShowIdlePopup();
    virtual PopupPanel* onShowTimeoutPopup();
    virtual void onShowDeletePopup();
    virtual void onShowMeasuringPopup();
    virtual void onShowSMCPopup();
    virtual void onShowTempWarningPopup();
    virtual void onShowLabModeJobCompletePopup();
    virtual void onShowLabModeSMCJobCompletePopup();
    virtual void on_BtnBack_clicked();
    virtual void on_BtnSMCDone_clicked();
    virtual void onRestartJob(const Job& job);
    virtual void onAverageJobComplete(const Job& job);
    virtual void onTerminateJobCanceled();
    virtual void onReadSwitchPressed();
    virtual void onMeasurementComplete();
    virtual void onUpdateTitleText();
    virtual void onUpdateSampleInfo();
    virtual void onSetActiveStatus(bool active);
    virtual void onUpdateOrientationEnabled(bool enabled);
    virtual void onExitLabMode();
    virtual void onDebounceTimeut();

protected slots:
    void onInit();
    void onAutoGotoStateOff();
    void onAutoGotoStateNotReady();
    void onAutoGotoStatePressedAndWaiting();
    void onAutoGotoStatePressedAndMeasuring();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Whatever covered the screen has gone: the rule is asked again.
    void onCoverGone() override;
    void onCoverAdded() override;

private slots:
    // The first activation: the loop and the first progress check start
    // here, once the screen is on the stack.
    void onFirstActive();
    // Hub GoHome: the stack drops this screen without closing it.
    void onLeaving();
    // The screen came on top, or another screen came over it.
    void onOnTopChanged();

private:
    // Stops the loop and, when a start was sent and not yet undone, the
    // service's targeting mode. Every way out runs it.
    void leaveTargeting();
    void stopServiceTargeting();
    // Covered by another screen: the loop and the service's targeting mode
    // stop until the screen is on top again.
    void haltLoop();
    void showPicture(const QImage& image);
    void setSensor(QLabel* label, unsigned int value);
    void setBars(bool onSample);
    // The automatic-measurement step for the reading just stored.
    void autoMeasureStep(const PRESSURE_SWITCH_T& reading);
    void armAutoMeasureDelay(int ms, void (TargetingScreen::*slot)());
    void cancelAutoMeasureDelay();
    void setAutoMeasureState(TARGETING_AUTO_MEASURE_STATES_T state);
    // Job-complete sound, loop stopped, a pause, then the job's end.
    void completeJob();
    void goToJobDetails();
    void showDisplay(const Job& job);
    // A notification with "OK": act (if any) runs first, then, with
    // closeAfterAct, the popup closes.
    NotificationPopup* addNotification(const QString& header, const QString& message, void (TargetingScreen::*act)(),
                                       bool closeAfterAct);
    // The measurement is over, however it ended: its popup goes with it,
    // and the rule is asked once nothing of it is left.
    void endMeasurement();
    void closeMeasuringPopup();
    // Online mode, the service not letting the screen target: said, with
    // the way out; once, however often asked while it shows.
    void showStartRefused();
    void onCloseStartRefused();
    // After a measurement that ended with errors the program has no popup
    // for and without a sample: the operator is told it failed.
    void showMeasurementFailed();
    void triggerMeasurement();
    // The end of a force-finished SMC series, decided from a re-read of the
    // jobs that succeeded.
    void decideSmcEnd();

    Ui::TargetingScreen* ui;
    QPixmap m_pixmapTargetingGreen;
    QPixmap m_pixmapTargetingRed;
    QPixmap m_pixmapTargetingImage;
    QPoint m_centerPoint;
    QVector<KLabel*> m_sampleNumbers;
    // The override question, or the word that it cannot be overridden.
    QPointer<PopupPanel> m_overridePopup;
    bool m_bDebounced = true;
    bool m_tempWarningShown = false;
    bool m_targetingStarted = false;
    StepTimer m_debounceTimer;
    qint64 m_screenBeenShowing = 0; // monotonic stamp at the end of construction
    StepTimer m_TargetingTimer;
    TARGETING_AUTO_MEASURE_STATES_T m_autoMeasState = TARGETING_AUTO_MEASURE_OFF;
    StepTimer m_autoMeasTimer;
    bool m_transitionWaiting = false;
    bool m_completedCreating = false;
    QPointer<NotificationPopup> m_idlePopup;
    StepTimer m_initTimer;
    SystemStatus m_statusInfo;
    CALIBRATION_STATE_T m_calState;
    PRESSURE_SWITCH_T m_pressureSwitch;
    ACCELEROMETER_ORIENTATION_T m_orientation;
    CALIBRATION_STATUS_T m_calibStatus = CALIBRATION_STATUS_T(0);
    QByteArray m_imageData;

    // A start was sent and no stop has gone through since.
    bool m_serviceTargeting = false;
    bool m_firstActiveSeen = false;
    QPointer<MeasuringPopup> m_measuringPopup;
    // The popup of an ended SMC series was shown; cleared while the series runs.
    bool m_smcEndShown = false;
    // The measurement in flight reported an error that showed nothing.
    bool m_failureUnshown = false;
    short m_measureCounterAtTrigger = 0;
    int m_samplesAtTrigger = 0;
    QPointer<NotificationPopup> m_startRefusedNotice;
    // Declared last: its probes read the members above.
    TargetingRun m_run;
};

#endif

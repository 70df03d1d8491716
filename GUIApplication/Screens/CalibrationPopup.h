#ifndef CALIBRATIONPOPUP_H
#define CALIBRATIONPOPUP_H

#include "IdleStateWait.h"
#include "MeasuringPopup.h"

#include <QTimer>

// Runs the white calibration: a 3-2-1 countdown, a bounded wait until the
// service is idle, the trigger, then the service's progress. It reports
// success only on the hub's calibration completion, a failure when the
// service went back to idle without one, and closes 2000 ms after either.
class CalibrationPopup : public MeasuringPopup
{
    Q_OBJECT
public:
    static constexpr int kCountdownMs = 1000;
    static constexpr int kCloseMs = 2000;
    // How long a return to idle may wait for the completion that confirms it.
    static constexpr int kVerdictMs = 5000;

    CalibrationPopup(QWidget* parent, MEASURING_POPUP_STATE_T state);

    void setState(MEASURING_POPUP_STATE_T state) override;
    virtual void triggerCalibration();

    bool isTriggered() const { return m_triggered; }
    QTimer* countdownTimer() { return &m_countdownTimer; }
    QTimer* verdictTimer() { return &m_verdictTimer; }
    IdleStateWait* idleWait() { return &m_idleWait; }
    QTimer* closeTimer() { return &m_closeTimer; }

protected slots:
    virtual void onCountdownTimer();
    void onUpdatePercentComplete(int percent) override;
    void onUpdateSystemState(SYSTEM_STATE_T state) override;
    void onMeasurementComplete() override;
    virtual void onCalibrationComplete();

protected:
    // Sends the operation's trigger once the service is idle.
    virtual void sendTrigger();
    // The look of an operation that did not succeed; closes like "Complete".
    void showFailure(const QString& title, const QString& text);
    virtual QString failureTitle() const;

    QTimer m_countdownTimer;
    unsigned int m_uCounter = 4;
    bool m_triggered = false;

private:
    void onIdle();
    void onIdleTimedOut();

    IdleStateWait m_idleWait;
    QTimer m_verdictTimer;
    bool m_sawBusy = false;
};

#endif

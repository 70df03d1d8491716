/*
 * Leads a user calibration from a countdown to its outcome. When the countdown ends, the popup
 * waits for the instrument to become idle and only then sends the trigger. From that point
 * m_triggered lets system states, percentages and completion signals through; before it they are
 * ignored, since they cannot belong to this calibration. A completion signal shows success, while
 * a wait that times out or a missing verdict shows failure, and both outcomes start the close
 * timer.
 */
#include "CalibrationPopup.h"

#include "GUIAPI.h"
#include "MeasureAPI.h"

#include "ui_MeasuringPopup.h"

#include <QPixmap>

CalibrationPopup::CalibrationPopup(QWidget* parent, MEASURING_POPUP_STATE_T state)
    : MeasuringPopup(parent)
    , m_countdownTimer(this)
    , m_idleWait(this)
{
    setObjectName(QStringLiteral("CalibrationPopup"));
    m_triggered = false;
    m_verdictTimer.setParent(this);
    m_verdictTimer.setSingleShot(true);
    connect(&m_idleWait, &IdleStateWait::idle, this, &CalibrationPopup::onIdle);
    connect(&m_idleWait, &IdleStateWait::timedOut, this, &CalibrationPopup::onIdleTimedOut);
    // Runs out when the instrument has gone back to idle and no completion followed in time; the
    // failure is then shown without an explanation.
    connect(&m_verdictTimer, &QTimer::timeout, this, [this] { showFailure(failureTitle(), QString()); });
    // Qualified, so construction runs this class's version even if a derived class has its own.
    CalibrationPopup::setState(state);
    m_timeToClose = kCloseMs;
    connect(&m_countdownTimer, &QTimer::timeout, this, &CalibrationPopup::onCountdownTimer);
    connect(API_SignalMaster::instance(), &API_SignalMaster::CalibrationComplete, this,
            &CalibrationPopup::onCalibrationComplete);
}

void CalibrationPopup::setState(MEASURING_POPUP_STATE_T state)
{
    switch (state) {
    case STATE_POPUP_INIT:
        // One more than the first number shown, because onCountdownTimer is called directly below
        // and decrements at once. The user sees 3 immediately, then 2 and 1 at intervals of
        // kCountdownMs, and the third timeout reaches 0 and asks for the trigger.
        m_uCounter = 4;
        m_propertyAnimation.setDuration(kCountdownMs);
        onUpdatePercentComplete(0);
        setText(tr("Calibration Starting"));
        ui->labelCheckMark->hide();
        ui->labelBracket->show();
        ui->labelSubText->hide();
        ui->labelWarningSubText->setText(tr("Do not touch or bump instrument"));
        ui->labelWarningSubText->show();
        ui->labelTimerSubtext->show();
        m_countdownTimer.start(kCountdownMs);
        ui->progressBarCircle->setBackgroundImage(QStringLiteral(":/Assets/measuring_white_circle.png"));
        ui->progressBarCircle->setForegroundImage(QStringLiteral(":/Assets/measuring_green_circle.png"));
        ui->icnPopupBkgnd->setPixmap(QPixmap(QStringLiteral(":/Assets/overlay_background_meas.png")));
        onCountdownTimer();
        break;
    case STATE_POPUP_MEASURING:
    case STATE_POPUP_CALCULATING: {
        // Until the trigger is sent, a measuring or calculating state must not replace the
        // countdown display.
        if (!m_triggered)
            break;
        const bool measuring = state == STATE_POPUP_MEASURING;
        onUpdatePercentComplete(0);
        setText(measuring ? tr("Calibrating") : tr("Calculating"));
        ui->labelBracket->show();
        ui->labelWarningSubText->show();
        ui->labelCheckMark->hide();
        ui->labelSubText->hide();
        ui->labelTimerSubtext->hide();
        ui->progressBarCircle->setBackgroundImage(measuring ? QStringLiteral(":/Assets/measuring_white_circle.png")
                                                            : QStringLiteral(":/Assets/measuring_red_circle.png"));
        ui->progressBarCircle->setForegroundImage(QStringLiteral(":/Assets/measuring_green_circle.png"));
        ui->icnPopupBkgnd->setPixmap(QPixmap(measuring ? QStringLiteral(":/Assets/overlay_background_meas.png")
                                                       : QStringLiteral(":/Assets/overlay_background_calc.png")));
        break;
    }
    case STATE_POPUP_COMPLETE:
        if (!m_triggered)
            break;
        // The outcome is known, so the pending verdict timeout must not turn this success into a
        // failure.
        m_verdictTimer.stop();
        onUpdatePercentComplete(100);
        setText(tr("Complete"));
        ui->labelCheckMark->show();
        ui->labelBracket->show();
        ui->labelSubText->setText(tr("OK to move instrument"));
        ui->labelSubText->show();
        ui->labelWarningSubText->hide();
        ui->labelTimerSubtext->hide();
        ui->progressBarCircle->setForegroundImage(QStringLiteral(":/Assets/measuring_green_circle.png"));
        ui->icnPopupBkgnd->setPixmap(QPixmap(QStringLiteral(":/Assets/overlay_background_calc.png")));
        // A measurement completion and a calibration completion both lead here; if both arrive,
        // the second restarts the closing delay.
        m_closeTimer.start(m_timeToClose);
        break;
    default:
        MeasuringPopup::setState(state);
        break;
    }
}

// Runs once for each number of the countdown, and at zero ends it and requests the calibration.
void CalibrationPopup::onCountdownTimer()
{
    if (m_uCounter > 0)
        --m_uCounter;
    if (m_uCounter != 0) {
        ui->labelTimerSubtext->setText(QStringLiteral("%1").arg(m_uCounter));
        // Stopped first so that the sweep starts again from 0 for each number, even if the
        // previous one is still finishing.
        m_propertyAnimation.stop();
        m_propertyAnimation.setStartValue(0);
        m_propertyAnimation.setEndValue(100);
        m_propertyAnimation.start();
        return;
    }
    m_countdownTimer.stop();
    // The countdown used the animation with one sweep per number; its normal duration is restored
    // before progress is reported.
    m_propertyAnimation.setDuration(kAnimationMs);
    onUpdatePercentComplete(0);
    setState(STATE_POPUP_MEASURING);
    triggerCalibration();
}

void CalibrationPopup::triggerCalibration()
{
    // A repeated call does nothing while the idle wait is running or after the trigger has gone
    // out, so one popup does not send two calibrations.
    if (m_triggered || m_idleWait.isWaiting())
        return;
    m_idleWait.start();
}

void CalibrationPopup::onIdle()
{
    // Set before the command is sent, so a state or completion signal raised while it runs is not
    // dropped by the m_triggered checks.
    m_triggered = true;
    sendTrigger();
}

void CalibrationPopup::sendTrigger()
{
    MeasAPI_TriggerUserCalibration();
}

// The trigger was never sent in this case, so the text asks the user to try again instead of
// reporting a failed calibration.
void CalibrationPopup::onIdleTimedOut()
{
    showFailure(tr("Instrument Busy"), tr("The instrument is busy. Please try again"));
}

QString CalibrationPopup::failureTitle() const
{
    return tr("Calibration Failed");
}

void CalibrationPopup::showFailure(const QString& title, const QString& text)
{
    // Everything that could still act on its own is stopped first; otherwise a countdown tick, a
    // late idle report or the verdict timeout could overwrite the message or start a calibration
    // behind it.
    m_countdownTimer.stop();
    m_idleWait.stop();
    m_verdictTimer.stop();
    m_propertyAnimation.stop();
    setText(title);
    ui->labelCheckMark->hide();
    ui->labelBracket->hide();
    ui->labelTimerSubtext->hide();
    ui->labelWarningSubText->hide();
    ui->labelSubText->setText(text);
    // The verdict timeout passes an empty text, and then the line is hidden.
    ui->labelSubText->setVisible(!text.isEmpty());
    ui->progressBarCircle->setForegroundImage(QStringLiteral(":/Assets/measuring_red_circle.png"));
    ui->icnPopupBkgnd->setPixmap(QPixmap(QStringLiteral(":/Assets/overlay_background_meas.png")));
    m_closeTimer.start(m_timeToClose);
}

// Percentages that arrive before the trigger are dropped, so they do not disturb the countdown's
// own sweep.
void CalibrationPopup::onUpdatePercentComplete(int percent)
{
    if (m_triggered)
        MeasuringPopup::onUpdatePercentComplete(percent);
}

// Follows the instrument after the trigger. Returning to idle starts the verdict timer once:
// further idle reports do not extend it while it runs, and none starts it once the close timer
// shows that an outcome is on display.
void CalibrationPopup::onUpdateSystemState(SYSTEM_STATE_T state)
{
    if (!m_triggered)
        return;
    switch (state) {
    case STATE_MEASURING:
    case STATE_CALIBRATING:
        // Remembers that work has begun, so an idle report from just after the trigger is not
        // taken for the end. In the sequence idle, calibrating, idle, only the second idle starts
        // the verdict wait.
        m_sawBusy = true;
        setState(STATE_POPUP_MEASURING);
        break;
    case STATE_CALCULATING:
        m_sawBusy = true;
        setState(STATE_POPUP_CALCULATING);
        break;
    default:
        // Back to idle says nothing about the outcome: the completion
        // signal (or an issue, which the wizard shows) decides, within a bound.
        if (m_sawBusy && !m_closeTimer.isActive() && !m_verdictTimer.isActive())
            m_verdictTimer.start(kVerdictMs);
        break;
    }
}

void CalibrationPopup::onMeasurementComplete()
{
    if (m_triggered)
        setState(STATE_POPUP_COMPLETE);
}

// The signal comes from the shared API_SignalMaster, so one raised before this popup's own trigger
// is ignored.
void CalibrationPopup::onCalibrationComplete()
{
    if (m_triggered)
        setState(STATE_POPUP_COMPLETE);
}

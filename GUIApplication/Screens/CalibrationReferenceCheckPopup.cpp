/*
 * Runs the reference check on top of the calibration popup's sequence. The base class drives the
 * steps and calls sendTrigger; until m_triggered is set, the measuring look, the hub's check
 * result and operation issues have no effect here. After that a result leads to the complete
 * state, while an issue closes the popup.
 */
#include "CalibrationReferenceCheckPopup.h"

#include "DataManager.h"
#include "GUIAPI.h"
#include "MeasureAPI.h"

CalibrationReferenceCheckPopup::CalibrationReferenceCheckPopup(QWidget* parent)
    : CalibrationPopup(parent, STATE_POPUP_INIT)
{
    setObjectName(QStringLiteral("CalibrationReferenceCheckPopup"));
    // A virtual call made by the base constructor would not reach this override, so the starting
    // text is set here.
    CalibrationReferenceCheckPopup::setState(STATE_POPUP_INIT);
    API_SignalMaster* hub = API_SignalMaster::instance();
    connect(hub, &API_SignalMaster::ReferenceCheckComplete, this,
            &CalibrationReferenceCheckPopup::onReferenceCheckComplete);
    connect(hub, &API_SignalMaster::OperationIssue, this, &CalibrationReferenceCheckPopup::onMeasurementIssue);
}

void CalibrationReferenceCheckPopup::setState(MEASURING_POPUP_STATE_T state)
{
    switch (state) {
    case STATE_POPUP_INIT:
        CalibrationPopup::setState(state);
        setText(tr("Measurement Starting"));
        break;
    case STATE_POPUP_MEASURING:
        // Dropped whole before the trigger: neither the base state nor the text changes, so
        // "Measurement Starting" stays.
        if (!m_triggered)
            break;
        CalibrationPopup::setState(state);
        setText(tr("Measuring"));
        break;
    default:
        CalibrationPopup::setState(state);
        break;
    }
}

void CalibrationReferenceCheckPopup::onUpdatePercentComplete(int percent)
{
    // A percentage that arrives while the system state is STATE_INIT never reaches the base class.
    if (DataManager::instance()->getSystemStatus().getSystemState() != STATE_INIT)
        CalibrationPopup::onUpdatePercentComplete(percent);
}

void CalibrationReferenceCheckPopup::onCalibrationComplete()
{
    // Not this operation's completion.
}

void CalibrationReferenceCheckPopup::onReferenceCheckComplete()
{
    if (m_triggered)
        CalibrationPopup::setState(STATE_POPUP_COMPLETE);
}

void CalibrationReferenceCheckPopup::onMeasurementIssue(int issue)
{
    Q_UNUSED(issue)
    // Only an issue of the check it started ends it; any other is shown
    // over it by the screen.
    if (m_triggered)
        onCloseTimeout();
}

void CalibrationReferenceCheckPopup::sendTrigger()
{
    MeasAPI_TriggerReferenceCheck();
}

QString CalibrationReferenceCheckPopup::failureTitle() const
{
    return tr("Reference Check Failed");
}

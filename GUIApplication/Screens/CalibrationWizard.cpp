/*
 * Puts up the calibration-needed popup when the screen is shown and turns the answer into
 * navigation: closing the popup closes the screen, confirming replaces it by the instruction
 * steps.
 */
#include "CalibrationWizard.h"

#include "CalibrationNeededPopup.h"

CalibrationWizard::CalibrationWizard(QWidget* parent)
    : DaddyPanel(parent)
{
    setObjectName(QStringLiteral("CalibrationWizard"));
    setGeometry(0, 0, 320, 480);
}

void CalibrationWizard::showEvent(QShowEvent* event)
{
    DaddyPanel::showEvent(event);
    onShowCalibrationNeededPopup();
}

void CalibrationWizard::keyPressEvent(QKeyEvent* event)
{
    DaddyPanel::keyPressEvent(event);
}

void CalibrationWizard::onShowCalibrationNeededPopup()
{
    // A repeated show event finds the guarded pointer still set and adds no second popup.
    if (m_neededPopup || isCloseRequested())
        return;
    auto* popup = new CalibrationNeededPopup(parentWidget());
    m_neededPopup = popup;
    connect(popup, &PopupPanel::closePopup, this, &DaddyPanel::CloseScreen);
    connect(popup, &CalibrationNeededPopup::confirmCalibration, this,
            &CalibrationWizard::onShowCalibrationInstructionPopup);
    onAddPopup(popup);
}

void CalibrationWizard::onShowCalibrationInstructionPopup()
{
    CloseAndGotoScreen(CAL_WIZARD_STEPS_INSTRUCTIONS_ID);
}

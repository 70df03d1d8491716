#ifndef CALIBRATIONWIZARD_H
#define CALIBRATIONWIZARD_H

#include "DaddyPanel.h"

#include <QPointer>

#include "CalibrationNeededPopup.h"

// The calibration entry screen: nothing but its calibration-needed popup.
// "Calibrate" replaces it by the white calibration's steps, "Ignore"
// closes it.
class CalibrationWizard : public DaddyPanel
{
    Q_OBJECT
public:
    explicit CalibrationWizard(QWidget* parent);

    CalibrationNeededPopup* neededPopup() const { return m_neededPopup; }

public slots:
    void onShowCalibrationNeededPopup();
    void onShowCalibrationInstructionPopup();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The one popup: a screen shown again (uncovered, restored) keeps it.
    QPointer<CalibrationNeededPopup> m_neededPopup;
};

#endif

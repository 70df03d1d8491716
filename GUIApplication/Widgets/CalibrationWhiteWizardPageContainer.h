#ifndef CALIBRATIONWHITEWIZARDPAGECONTAINER_H
#define CALIBRATIONWHITEWIZARDPAGECONTAINER_H

#include "CalibrationWizardPageContainer.h"

// The three instruction pages of the white calibration (state 0).
class CalibrationWhiteWizardPageContainer : public CalibrationWizardPageContainer
{
    Q_OBJECT
public:
    explicit CalibrationWhiteWizardPageContainer(QWidget* parent);
};

#endif

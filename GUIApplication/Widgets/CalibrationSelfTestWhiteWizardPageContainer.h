#ifndef CALIBRATIONSELFTESTWHITEWIZARDPAGECONTAINER_H
#define CALIBRATIONSELFTESTWHITEWIZARDPAGECONTAINER_H

#include "CalibrationWizardPageContainer.h"

// The three instruction pages of the self tests on the white tile (state 2).
class CalibrationSelfTestWhiteWizardPageContainer : public CalibrationWizardPageContainer
{
    Q_OBJECT
public:
    explicit CalibrationSelfTestWhiteWizardPageContainer(QWidget* parent);
};

#endif

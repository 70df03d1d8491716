#ifndef CALIBRATIONSELFTESTOTHERWIZARDPAGECONTAINER_H
#define CALIBRATIONSELFTESTOTHERWIZARDPAGECONTAINER_H

#include "CalibrationWizardPageContainer.h"

// The two instruction pages of the self tests with the instrument lifted
// into open air (state 4).
class CalibrationSelfTestOtherWizardPageContainer : public CalibrationWizardPageContainer
{
    Q_OBJECT
public:
    explicit CalibrationSelfTestOtherWizardPageContainer(QWidget* parent);
};

#endif

#ifndef CALIBRATIONSELFTESTREFERENCEWIZARDPAGECONTAINER_H
#define CALIBRATIONSELFTESTREFERENCEWIZARDPAGECONTAINER_H

#include "CalibrationWizardPageContainer.h"

// The three instruction pages of the self tests on the effect tile (state 3).
class CalibrationSelfTestReferenceWizardPageContainer : public CalibrationWizardPageContainer
{
    Q_OBJECT
public:
    explicit CalibrationSelfTestReferenceWizardPageContainer(QWidget* parent);
};

#endif

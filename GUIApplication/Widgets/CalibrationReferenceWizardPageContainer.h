#ifndef CALIBRATIONREFERENCEWIZARDPAGECONTAINER_H
#define CALIBRATIONREFERENCEWIZARDPAGECONTAINER_H

#include "CalibrationWizardPageContainer.h"

// The three instruction pages of the check on the effect reference tile (state 1).
class CalibrationReferenceWizardPageContainer : public CalibrationWizardPageContainer
{
    Q_OBJECT
public:
    explicit CalibrationReferenceWizardPageContainer(QWidget* parent);
};

#endif

#ifndef CALIBRATIONWIZARDPAGECONTAINER_H
#define CALIBRATIONWIZARDPAGECONTAINER_H

#include "BottomDotsPageContainer.h"

class CalibrationWizardPage;

// The instruction pages of one calibration wizard state; the calibrate
// button of the last page comes out as calibrationClicked().
class CalibrationWizardPageContainer : public BottomDotsPageContainer
{
    Q_OBJECT
public:
    explicit CalibrationWizardPageContainer(QWidget* parent);

    virtual CalibrationWizardPage* createStep(unsigned int step, bool leftEnabled, bool rightEnabled);
    CalibrationWizardPage* page(int index) const;

    // The white tile's serial number from the device information; empty
    // when the service does not answer.
    static QString whiteTileSerialNumber();

signals:
    void calibrationClicked();
};

#endif

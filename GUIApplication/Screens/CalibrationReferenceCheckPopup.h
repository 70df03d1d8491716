#ifndef CALIBRATIONREFERENCECHECKPOPUP_H
#define CALIBRATIONREFERENCECHECKPOPUP_H

#include "CalibrationPopup.h"

// The check on the effect reference tile: the calibration popup's sequence
// with its own texts. It completes on the hub's reference-check result only
// and closes at once on an issue of the check it started.
class CalibrationReferenceCheckPopup : public CalibrationPopup
{
    Q_OBJECT
public:
    explicit CalibrationReferenceCheckPopup(QWidget* parent);

    void setState(MEASURING_POPUP_STATE_T state) override;

protected slots:
    void onUpdatePercentComplete(int percent) override;
    void onCalibrationComplete() override;
    virtual void onReferenceCheckComplete();
    virtual void onMeasurementIssue(int issue);

protected:
    void sendTrigger() override;
    QString failureTitle() const override;
};

#endif

#ifndef CALIBRATIONNEEDEDPOPUP_H
#define CALIBRATIONNEEDEDPOPUP_H

#include "PopupPanel.h"

namespace Ui {
class CalibrationNeededPopup;
}

// Tells how soon the white calibration is due, or that it is required, and
// offers to calibrate now or to ignore it.
class CalibrationNeededPopup : public PopupPanel
{
    Q_OBJECT
public:
    explicit CalibrationNeededPopup(QWidget* parent);
    ~CalibrationNeededPopup() override;

    void setText(QString text);
    void setHeaderText(QString text);

    // "within %1 %2": the count and the unit for n seconds until the
    // calibration is due (n > 0).
    static QString dueText(qint64 seconds);

signals:
    void confirmCalibration();

private slots:
    void on_BtnConfirm_clicked();
    void on_BtnCancel_clicked();

private:
    Ui::CalibrationNeededPopup* ui;
};

#endif

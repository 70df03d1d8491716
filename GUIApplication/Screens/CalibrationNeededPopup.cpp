/*
 * Chooses between two looks once, in the constructor, from the seconds left until the next white
 * calibration: a header when none are left, otherwise an icon with the remaining time. The display
 * does not count down afterwards. The buttons only emit signals, leaving the calibration and the
 * closing to the receiver.
 */
#include "CalibrationNeededPopup.h"

#include "DataManager.h"

#include "ui_CalibrationNeededPopup.h"

CalibrationNeededPopup::CalibrationNeededPopup(QWidget* parent)
    : PopupPanel(parent)
    , ui(new Ui::CalibrationNeededPopup)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CalibrationNeededPopup"));
    const qint64 n = DataManager::instance()->getCalState().nextExternalWhiteCal;
    if (n <= 0) {
        ui->labelHeaderText->show();
        ui->labelIcon->hide();
        return;
    }
    setText(dueText(n));
    ui->labelIcon->show();
    ui->labelHeaderText->hide();
}

CalibrationNeededPopup::~CalibrationNeededPopup()
{
    delete ui;
}

// Above one minute the division drops the remainder and one is added, so the stated limit is never
// shorter than the real time: 90 seconds gives 90 / 60 + 1 = 2 minutes, and 3600 gives 2 hours.
// Below 60 the seconds are shown as they are.
QString CalibrationNeededPopup::dueText(qint64 seconds)
{
    QString unit;
    qint64 count = 0;
    if (seconds < 60) {
        unit = tr("seconds");
        count = seconds;
    } else if (seconds < 3600) {
        unit = tr("minutes");
        count = seconds / 60 + 1;
    } else if (seconds < 86400) {
        unit = tr("hours");
        count = seconds / 3600 + 1;
    } else {
        unit = tr("days");
        count = seconds / 86400 + 1;
    }
    return tr("Calibration needed within %1 %2").arg(count).arg(unit);
}

void CalibrationNeededPopup::setText(QString text)
{
    ui->labelText->setText(text);
}

void CalibrationNeededPopup::setHeaderText(QString text)
{
    ui->labelHeaderText->setText(text);
}

void CalibrationNeededPopup::on_BtnConfirm_clicked()
{
    playSoundButtonClick();
    emit confirmCalibration();
}

void CalibrationNeededPopup::on_BtnCancel_clicked()
{
    playSoundButtonClick();
    emit closePopup(this);
}

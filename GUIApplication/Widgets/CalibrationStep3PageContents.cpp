/*
 * Holds two replaceable instruction texts and a calibrate button whose click goes out as the
 * page's own signal.
 */
#include "CalibrationStep3PageContents.h"

#include "ui_CalibrationStep3PageContents.h"

CalibrationStep3PageContents::CalibrationStep3PageContents(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::CalibrationStep3PageContents)
{
    ui->setupUi(this);
    // Users connect to this signal, so the label inside the form stays private to the page.
    connect(ui->btnCalibrate, &ClickableLabel::clicked, this, &CalibrationStep3PageContents::calibrationClicked);
}

CalibrationStep3PageContents::~CalibrationStep3PageContents()
{
    delete ui;
}

void CalibrationStep3PageContents::setTopAreaText(const QString& text)
{
    ui->labelInstructionText->setText(text);
}

void CalibrationStep3PageContents::setBottomAreaText(const QString& text)
{
    ui->labelInstructionText_2->setText(text);
}

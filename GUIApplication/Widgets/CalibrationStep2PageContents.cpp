/*
 * Wraps the form of one instruction page and lets its owner replace the text; the form's own text
 * stays until then.
 */
#include "CalibrationStep2PageContents.h"

#include "ui_CalibrationStep2PageContents.h"

CalibrationStep2PageContents::CalibrationStep2PageContents(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::CalibrationStep2PageContents)
{
    ui->setupUi(this);
}

CalibrationStep2PageContents::~CalibrationStep2PageContents()
{
    delete ui;
}

void CalibrationStep2PageContents::setDescriptionText(const QString& text)
{
    ui->labelInstructionText->setText(text);
}

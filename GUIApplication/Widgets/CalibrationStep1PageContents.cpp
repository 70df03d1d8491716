/*
 * Shows an instruction text over a tile picture. The constructor extends the form's text with the
 * white tile's serial number; the background setters change just the picture.
 */
#include "CalibrationStep1PageContents.h"

#include "CalibrationWizardPageContainer.h"

#include "ui_CalibrationStep1PageContents.h"

#include <QPixmap>

CalibrationStep1PageContents::CalibrationStep1PageContents(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::CalibrationStep1PageContents)
{
    ui->setupUi(this);
    // Needs the text that setupUi() has just put in. When the device query fails the number is
    // empty and the text ends after the caption.
    ui->labelInstructionText->setText(ui->labelInstructionText->text() + QLatin1Char(' ')
                                      + tr("Serial Number: %1").arg(CalibrationWizardPageContainer::whiteTileSerialNumber()));
}

CalibrationStep1PageContents::~CalibrationStep1PageContents()
{
    delete ui;
}

// Replaces the whole text, including the serial number the constructor appended.
void CalibrationStep1PageContents::setDescriptionText(const QString& text)
{
    ui->labelInstructionText->setText(text);
}

void CalibrationStep1PageContents::setBackgroundToReference()
{
    ui->labelBackground->setPixmap(QPixmap(QStringLiteral(":/Assets/cal_graphic_01_effect.png")));
}

void CalibrationStep1PageContents::setBackgroundToWhite()
{
    ui->labelBackground->setPixmap(QPixmap(QStringLiteral(":/Assets/cal_graphic_01_white.png")));
}

void CalibrationStep1PageContents::setBackgroundToLifted()
{
    ui->labelBackground->setPixmap(QPixmap(QStringLiteral(":/Assets/cal_graphic_01_lifted.png")));
}

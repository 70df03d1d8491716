/*
 * Puts the caller's texts into the generated form and answers its two buttons with a sound and
 * then a signal carrying the popup itself, so one slot can serve several popups.
 */
#include "OverridePopup.h"

#include "ui_OverridePopup.h"

OverridePopup::OverridePopup(QWidget* parent)
    : PopupPanel(parent)
    , ui(new Ui::OverridePopup)
{
    setObjectName(QStringLiteral("OverridePopup"));
    // Also connects the on_..._clicked slots by object name: renaming a button or slot breaks the
    // link without a compile error.
    ui->setupUi(this);
}

OverridePopup::~OverridePopup()
{
    delete ui;
}

void OverridePopup::setTitleText(const QString& text)
{
    ui->labelTextTitle->setText(text);
}

void OverridePopup::setBodyText(const QString& text)
{
    ui->labelTextSummary->setText(text);
}

void OverridePopup::setConfirmButtonText(const QString& text)
{
    ui->BtnMeasure->setText(text);
}

void OverridePopup::setCancelButtonText(const QString& text)
{
    ui->BtnCancel->setText(text);
}

// The owner may delete the popup inside either signal: nothing follows it.
void OverridePopup::on_BtnCancel_clicked()
{
    playSoundButtonClick();
    emit closePopup(this);
}

void OverridePopup::on_BtnMeasure_clicked()
{
    playSoundButtonClick();
    emit confirmClicked(this);
}

/*
 * Shows a question with texts set by its owner, and turns each button press into a click sound and
 * a signal that carries the popup itself.
 */
#include "DeletePopup.h"

#include "ui_DeletePopup.h"

DeletePopup::DeletePopup(QWidget* parent)
    : PopupPanel(parent)
    , ui(new Ui::DeletePopup)
{
    setObjectName(QStringLiteral("DeletePopup"));
    ui->setupUi(this);
    connect(ui->BtnCancel, &QPushButton::clicked, this, &DeletePopup::onCancelClicked);
    connect(ui->BtnConfirm, &QPushButton::clicked, this, &DeletePopup::onConfirmClicked);
}

DeletePopup::~DeletePopup()
{
    // Frees only the struct of pointers; the widgets are children of the popup and go with it.
    delete ui;
}

void DeletePopup::onCancelClicked()
{
    playSoundButtonClick();
    // Emitted last, so nothing here touches the popup after its receivers have run.
    emit cancelClicked(this);
}

void DeletePopup::onConfirmClicked()
{
    playSoundButtonClick();
    emit confirmClicked(this);
}

void DeletePopup::setHeaderText(const QString& text)
{
    ui->labelHeader->setText(text);
}

void DeletePopup::setMessageText(const QString& text)
{
    ui->labelMessage->setText(text);
}

void DeletePopup::setCancelButtonText(const QString& text)
{
    ui->BtnCancel->setText(text);
}

void DeletePopup::setConfirmButtonText(const QString& text)
{
    ui->BtnConfirm->setText(text);
}

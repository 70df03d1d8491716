/*
 * Shows a text with two buttons, whose handlers setupUi() connects by name; each plays the click
 * sound and then emits its signal, leaving it to the listener to close the panel.
 */
#include "UndoPopup.h"

#include "ui_UndoPopup.h"

UndoPopup::UndoPopup(QWidget* parent)
    : VelmarinFullScreenPanel(parent)
    , ui(new Ui::UndoPopup)
{
    setObjectName(QStringLiteral("UndoPopup"));
    ui->setupUi(this);
}

UndoPopup::UndoPopup(const QString& text, QWidget* parent)
    : UndoPopup(parent)
{
    setPopupText(text);
}

UndoPopup::~UndoPopup()
{
    delete ui;
}

void UndoPopup::setPopupText(const QString& text)
{
    ui->labelText->setText(text);
}

void UndoPopup::on_BtnUndo_clicked()
{
    playSoundButtonClick();
    emit undo();
}

void UndoPopup::on_BtnBack_clicked()
{
    playSoundButtonClick();
    emit back();
}

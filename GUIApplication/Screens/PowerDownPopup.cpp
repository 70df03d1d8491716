#include "PowerDownPopup.h"

#include "ui_PowerDownPopup.h"

#include <QPushButton>

PowerDownPopup::PowerDownPopup(QWidget* parent)
    : PopupPanel(parent)
    , ui(new Ui::PowerDownPopup)
{
    setObjectName(QStringLiteral("PowerDownPopup"));
    ui->setupUi(this);
}

PowerDownPopup::~PowerDownPopup()
{
    delete ui;
}

void PowerDownPopup::choose(POWER_T action)
{
    // One choice at a time from this question, until it has ended.
    setActionsEnabled(false);
    emit chosen(action);
}

void PowerDownPopup::endChoice(bool answered)
{
    if (answered) {
        emit closePopup(this);
        return;
    }
    setActionsEnabled(true);
}

void PowerDownPopup::setActionsEnabled(bool enabled)
{
    // Cancel stays: the operator may call a held choice off.
    ui->BtnPowerOff->setEnabled(enabled);
    ui->BtnReboot->setEnabled(enabled);
}

void PowerDownPopup::on_BtnPowerOff_clicked()
{
    choose(POWER_SHUTDOWN);
}

void PowerDownPopup::on_BtnReboot_clicked()
{
    choose(POWER_REBOOT);
}

void PowerDownPopup::on_BtnCancel_clicked()
{
    emit cancelled();
    emit closePopup(this);
}

void PowerDownPopup::on_BtnStandby_clicked()
{
    choose(POWER_STANDBY);
}

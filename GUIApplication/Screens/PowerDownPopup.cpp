#include "PowerDownPopup.h"

#include "SystemOutSelfTestPowerCommands.h"

#include "ui_PowerDownPopup.h"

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

void PowerDownPopup::power(POWER_T action)
{
    // The result is not looked at: the instrument either goes down or the
    // user presses Cancel.
    CmdOut_PowerOffReset(action);
}

void PowerDownPopup::on_BtnPowerOff_clicked()
{
    power(POWER_SHUTDOWN);
}

void PowerDownPopup::on_BtnReboot_clicked()
{
    power(POWER_REBOOT);
}

void PowerDownPopup::on_BtnCancel_clicked()
{
    emit closePopup(this);
}

void PowerDownPopup::on_BtnStandby_clicked()
{
    power(POWER_STANDBY);
}

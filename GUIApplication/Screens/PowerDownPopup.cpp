#include "PowerDownPopup.h"

#include "Logging.h"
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
    const STATUS_T status = CmdOut_PowerOffReset(action);
    if (status == STATUS_OK) {
        // Answered: the question goes.
        emit closePopup(this);
        return;
    }
    if (!powerCommandRefused(status))
        return;
    qCWarning(lcUi).noquote() << QStringLiteral("Power command %1 refused (0x%2)").arg(int(action)).arg(status, 0, 16);
    // Left up, the popup would promise a power-down that is not coming.
    if (action == POWER_REBOOT)
        emit powerRefused(tr("Reboot Failed"), tr("The instrument could not be rebooted."));
    else
        emit powerRefused(tr("Shutdown Failed"), tr("The instrument could not be shut down."));
    emit closePopup(this);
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

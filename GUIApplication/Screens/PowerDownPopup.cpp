#include "PowerDownPopup.h"

#include "Logging.h"

#include "ui_PowerDownPopup.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex s_powerMutex;

// Stands in for the service's power command until the command unit offers
// it; it tells the service nothing and powers nothing off.
STATUS_T powerCommandNotAvailable(POWER_T action)
{
    qCWarning(lcUi) << "Power command not available, action" << int(action);
    return STATUS_TCP_NOT_CONNECTED;
}

PowerDownPopup::PowerFunction& powerSetting()
{
    static PowerDownPopup::PowerFunction function = powerCommandNotAvailable;
    return function;
}
} // namespace

void PowerDownPopup::setPowerFunction(PowerFunction function)
{
    QMutexLocker lock(&s_powerMutex);
    powerSetting() = function ? std::move(function) : PowerFunction(powerCommandNotAvailable);
}

PowerDownPopup::PowerFunction PowerDownPopup::powerFunction()
{
    QMutexLocker lock(&s_powerMutex);
    return powerSetting();
}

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
    powerFunction()(action);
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

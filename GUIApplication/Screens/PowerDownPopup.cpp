#include "PowerDownPopup.h"

#include "DaddyPanel.h"
#include "Logging.h"
#include "ScreenMaster.h"
#include "SystemOutSelfTestPowerCommands.h"

#include "ui_PowerDownPopup.h"

#include <QPointer>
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
    // Written after the command, an edit would meet a service already going
    // down, and what it refused would go with the outage.
    auto* master = qobject_cast<ScreenMaster*>(window());
    if (!master) {
        power(action);
        return;
    }
    QPointer<PowerDownPopup> self(this);
    const QVector<EditRefusal> refusals = master->writeUnsentEdits();
    if (!self)
        return;
    if (refusals.isEmpty()) {
        power(action);
        return;
    }
    // Said first; the choice stands and goes once it has been read.
    m_chosen = action;
    m_unreadRefusals = refusals.size();
    setButtonsEnabled(false);
    for (const EditRefusal& refusal : refusals)
        emit editsRefused(refusal.header, refusal.message);
}

void PowerDownPopup::onRefusalRead()
{
    if (m_unreadRefusals == 0 || --m_unreadRefusals > 0)
        return;
    const POWER_T action = m_chosen;
    m_chosen = NUM_POWERS;
    setButtonsEnabled(true);
    power(action);
}

void PowerDownPopup::setButtonsEnabled(bool enabled)
{
    const QList<QPushButton*> buttons = findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        button->setEnabled(enabled);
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
    choose(POWER_SHUTDOWN);
}

void PowerDownPopup::on_BtnReboot_clicked()
{
    choose(POWER_REBOOT);
}

void PowerDownPopup::on_BtnCancel_clicked()
{
    emit closePopup(this);
}

void PowerDownPopup::on_BtnStandby_clicked()
{
    choose(POWER_STANDBY);
}

#include "PowerDownPopup.h"

#include "DaddyPanel.h"
#include "Logging.h"
#include "ScreenMaster.h"
#include "SystemOutSelfTestPowerCommands.h"

#include "ui_PowerDownPopup.h"

#include <QPointer>
#include <QPushButton>

namespace {

QString failedHeader(POWER_T action)
{
    return action == POWER_REBOOT ? PowerDownPopup::tr("Reboot Failed") : PowerDownPopup::tr("Shutdown Failed");
}

QString failedMessage(POWER_T action)
{
    return action == POWER_REBOOT ? PowerDownPopup::tr("The instrument could not be rebooted.")
                                  : PowerDownPopup::tr("The instrument could not be shut down.");
}

void logRefusal(POWER_T action, STATUS_T status)
{
    qCWarning(lcUi).noquote() << QStringLiteral("Power command %1 refused (0x%2)").arg(int(action)).arg(status, 0, 16);
}

} // namespace

struct PowerDownPopup::HeldChoice
{
    POWER_T action = NUM_POWERS;
    int unread = 0;
    // Cancelled, or a notice went unread: nothing more goes.
    bool over = false;
    QPointer<PowerDownPopup> popup;
    QPointer<ScreenMaster> master;
};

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
    QPointer<ScreenMaster> master(qobject_cast<ScreenMaster*>(window()));
    if (!master) {
        power(action);
        return;
    }
    auto held = std::make_shared<HeldChoice>();
    held->action = action;
    held->popup = this;
    held->master = master;
    m_held = held;
    setActionsEnabled(false);
    const QVector<EditRefusal> refusals = master->writeUnsentEdits();
    if (held->over || !master)
        return;
    if (refusals.isEmpty()) {
        sendHeld(held);
        return;
    }
    // Said first, on whatever screen the operator is on until it is read;
    // the choice stands and goes once each has been.
    held->unread = refusals.size();
    for (const EditRefusal& refusal : refusals) {
        master->addNotice(refusal.header, refusal.message, QStringLiteral("ErrorPopup"),
                          [held](bool answered) { onNoticeGone(held, answered); });
    }
}

void PowerDownPopup::onNoticeGone(const std::shared_ptr<HeldChoice>& held, bool answered)
{
    if (held->over || held->unread == 0)
        return;
    if (!answered) {
        // Not read: nothing goes. The question, if still up, is the
        // operator's again.
        held->over = true;
        if (held->popup)
            held->popup->release();
        else
            qCInfo(lcUi).noquote() << QStringLiteral("Power command %1 not sent: its notice went unread")
                                          .arg(int(held->action));
        return;
    }
    if (--held->unread == 0)
        sendHeld(held);
}

void PowerDownPopup::sendHeld(const std::shared_ptr<HeldChoice>& held)
{
    held->over = true;
    if (PowerDownPopup* popup = held->popup) {
        popup->release();
        popup->power(held->action);
        return;
    }
    // Gone with its screen (a lock, the way home): the operator's choice
    // goes all the same, and a refusal is said where the operator is.
    const STATUS_T status = CmdOut_PowerOffReset(held->action);
    if (powerCommandRefused(status))
        sayRefused(held->master, held->action, status);
}

void PowerDownPopup::sayRefused(ScreenMaster* master, POWER_T action, STATUS_T status)
{
    logRefusal(action, status);
    if (master)
        master->sayPowerNotDone(action);
}

void PowerDownPopup::release()
{
    m_held.reset();
    setActionsEnabled(true);
}

void PowerDownPopup::setActionsEnabled(bool enabled)
{
    // Cancel stays: the operator may call a held choice off.
    ui->BtnPowerOff->setEnabled(enabled);
    ui->BtnReboot->setEnabled(enabled);
}

void PowerDownPopup::power(POWER_T action)
{
    QPointer<PowerDownPopup> self(this);
    QPointer<ScreenMaster> master(qobject_cast<ScreenMaster*>(window()));
    const STATUS_T status = CmdOut_PowerOffReset(action);
    if (!self) {
        if (powerCommandRefused(status))
            sayRefused(master, action, status);
        return;
    }
    if (status == STATUS_OK) {
        // Answered: the question goes.
        emit closePopup(this);
        return;
    }
    if (!powerCommandRefused(status))
        return;
    // Left up, the popup would promise a power-down that is not coming.
    if (master)
        sayRefused(master, action, status);
    else {
        logRefusal(action, status);
        emit powerRefused(failedHeader(action), failedMessage(action));
    }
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
    // A choice still held behind a notice goes no more.
    if (m_held) {
        m_held->over = true;
        m_held.reset();
    }
    emit closePopup(this);
}

void PowerDownPopup::on_BtnStandby_clicked()
{
    choose(POWER_STANDBY);
}

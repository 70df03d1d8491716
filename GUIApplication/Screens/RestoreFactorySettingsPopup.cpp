#include "RestoreFactorySettingsPopup.h"

#include "ConfirmationCircleWidget.h"
#include "DataManager.h"
#include "Logging.h"
#include "NotificationPopup.h"
#include "SystemOutSelfTestPowerCommands.h"

#include "ui_RestoreFactorySettingsPopup.h"

RestoreFactorySettingsPopup::RestoreFactorySettingsPopup(QWidget* parent)
    : DaddyPanel(parent)
    , ui(new Ui::RestoreFactorySettingsPopup)
{
    ui->setupUi(this);
    connect(ui->confirmationCircleWidget, &ConfirmationCircleWidget::confirmed, this,
            &RestoreFactorySettingsPopup::onConfirmed);
}

RestoreFactorySettingsPopup::~RestoreFactorySettingsPopup()
{
    delete ui;
}

void RestoreFactorySettingsPopup::setTitle(const QString& text)
{
    ui->labelTitle->setText(text);
}

void RestoreFactorySettingsPopup::setDescription(const QString& text)
{
    ui->labelDescirption->setText(text);
}

void RestoreFactorySettingsPopup::setInstructions(const QString& text)
{
    ui->labelInstructions->setText(text);
}

void RestoreFactorySettingsPopup::on_BtnBack_clicked()
{
    playSoundButtonClick();
    CloseScreen();
}

void RestoreFactorySettingsPopup::onConfirmed()
{
    const STATUS_T status = CmdOut_PowerOffReset(POWER_FACTORY);
    if (status != STATUS_OK) {
        qCWarning(lcUi).noquote() << QStringLiteral("Factory reset refused (0x%1)").arg(status, 0, 16);
        showFailure(tr("Restore Failed"), tr("The instrument could not be returned to its factory settings."));
        return;
    }
    // The service is back at its own brightness and volume: the settings
    // pages show them.
    DataManager::instance()->reloadBrightnessAndVolume();
    CloseScreen();
}

void RestoreFactorySettingsPopup::showFailure(const QString& header, const QString& message)
{
    if (m_failure)
        onClosePopup(m_failure.data());
    auto* popup = new ErrorPopup(parentWidget());
    m_failure = popup;
    popup->setButtonText(tr("OK"));
    popup->setHeaderText(header);
    popup->setMessageText(message);
    connect(popup, &NotificationPopup::btnClicked, this, &RestoreFactorySettingsPopup::onFailureClosed);
    connect(popup, &PopupPanel::closePopup, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    onAddPopup(popup);
}

void RestoreFactorySettingsPopup::onFailureClosed()
{
    if (m_failure)
        onClosePopup(m_failure.data());
}

/*
 * Sends the factory reset once the form's confirmation widget reports confirmed, then either
 * closes or shows why it stays. On success the brightness and volume are reloaded before the
 * screen closes; on any other status a failure popup appears and the operator can confirm again or
 * go back. m_failure remembers that popup so that a later failure can replace it.
 */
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
    // onConfirmed is virtual, so an override in a derived class is the one called.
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
        // Logged in hexadecimal: a status of 26 reads 0x1a.
        qCWarning(lcUi).noquote() << QStringLiteral("Factory reset refused (0x%1)").arg(status, 0, 16);
        showFailure(tr("Restore Failed"), tr("The instrument could not be returned to its factory settings."));
        return;
    }
    // The service is back at its own brightness and volume: the settings
    // pages show them.
    DataManager::instance()->reloadBrightnessAndVolume();
    CloseScreen();
}

// m_failure turns null by itself when its popup is deleted, and a popup no longer in popups() is
// left alone.
void RestoreFactorySettingsPopup::showFailure(const QString& header, const QString& message)
{
    // A newer refusal replaces the one still read here.
    if (m_failure && popups().contains(m_failure.data()))
        onClosePopup(m_failure.data());
    m_failure = qobject_cast<NotificationPopup*>(sayToOperator(header, message, QStringLiteral("ErrorPopup")));
}

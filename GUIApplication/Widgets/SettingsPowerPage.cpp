#include "SettingsPowerPage.h"

#include "DeletePopup.h"
#include "FlickList.h"
#include "Logging.h"
#include "SettingsListSelectionSubMenuItem.h"
#include "SystemOutSelfTestPowerCommands.h"

#include <QPushButton>
#include <QSignalMapper>

SettingsPowerPage::SettingsPowerPage(QWidget* parent)
    : SettingsPage(tr("Power"), QStringLiteral(":/Assets/settings_shutdown_icon.png"), parent)
{
    onCreatePage();
}

void SettingsPowerPage::onCreatePage()
{
    FlickList* list = getSettingsList();
    list->clear();
    refreshSignalMapper();
    auto* powerOff = new SettingsListSelectionSubMenuItem(tr("Power Off"), this);
    auto* reboot = new SettingsListSelectionSubMenuItem(tr("Reboot"), this);
    for (auto* row : {powerOff, reboot}) {
        connect(row, &SettingsListSelectionSubMenuItem::clicked, m_signalMapper, qOverload<>(&QSignalMapper::map));
        list->addWidget(row);
    }
    m_signalMapper->setMapping(powerOff, int(POWER_SHUTDOWN));
    m_signalMapper->setMapping(reboot, int(POWER_REBOOT));
    connect(m_signalMapper, &QSignalMapper::mappedInt, this, &SettingsPowerPage::onPowerOptionSelected);
    onUpdatePage();
}

void SettingsPowerPage::onUpdatePage() {}

void SettingsPowerPage::onPowerOptionSelected(int option)
{
    if (option != POWER_SHUTDOWN && option != POWER_REBOOT)
        return;
    m_currentPower = POWER_T(option);
    auto* popup = new DeletePopup(parentWidget());
    m_popup = popup;
    popup->setCancelButtonText(tr("No"));
    connect(popup, &DeletePopup::confirmClicked, this, &SettingsPowerPage::onPopupConfirmed);
    connect(popup, &DeletePopup::cancelClicked, this, &SettingsPowerPage::closePopup);
    connect(popup, &PopupPanel::closePopup, this, &SettingsPowerPage::closePopup);
    playSoundButtonClick();
    popup->setConfirmButtonText(tr("Yes"));
    if (m_currentPower == POWER_SHUTDOWN) {
        popup->setHeaderText(tr("Shutdown Instrument?"));
        popup->setMessageText(tr("Are you sure you want to shutdown the instrument?"));
    } else {
        popup->setHeaderText(tr("Reboot Instrument?"));
        popup->setMessageText(tr("Are you sure you want to reboot the instrument?"));
    }
    emit displayPopup(popup);
}

void SettingsPowerPage::onPopupConfirmed()
{
    // One answer is enough: a second Yes, or No while the instrument goes
    // down, would only confuse what happens next.
    if (m_popup) {
        const QList<QPushButton*> buttons = m_popup->findChildren<QPushButton*>();
        for (QPushButton* button : buttons)
            button->setEnabled(false);
    }
    const POWER_T power = m_currentPower;
    const STATUS_T status = CmdOut_PowerOffReset(power);
    if (status == STATUS_OK) {
        // Answered: the question goes, and the screen manager says what the
        // instrument does.
        if (m_popup)
            emit closePopup(m_popup.data());
        return;
    }
    // The service out of reach: the instrument goes down by itself, and the
    // popup stays until the power goes.
    if (!powerCommandRefused(status))
        return;
    qCWarning(lcUi).noquote() << QStringLiteral("Power command %1 refused (0x%2)").arg(int(power)).arg(status, 0, 16);
    // Left up, the popup would promise a shutdown that is not coming.
    if (m_popup)
        emit closePopup(m_popup.data());
    // Said by the screen manager until its OK, wherever the operator goes
    // meanwhile (a lock takes the settings with it).
    emit powerNotDone(power);
}

/*
 * Shows the information panel with two rows below it, one asking for the factory reset screen and
 * one opening a folder in the directory explorer. Clicks on the panel are counted in
 * m_timesClicked, and at a set count onSysInfoClicked appends the burn-in rows to the same list.
 * Each of those rows leads to a slot that sends its own number to the service through sendBurnIn.
 */
#include "SettingsSystemInformationPage.h"

#include "DevicePath.h"
#include "FlickList.h"
#include "SettingsDirectoryExplorerPage.h"
#include "SettingsListSelectionSubMenuItem.h"
#include "SettingsListSelectionSystemInfo.h"
#include "SystemAPI.h"

#include <QDir>

namespace {
// All burn-in slots write the same parameter; only the number tells the tests apart, so each must
// match what the service expects for its row.
void sendBurnIn(int value)
{
    PARAMETER_CONTENT_TYPES parameter;
    parameter.parameterInt = value;
    SysAPI_SetParameter(PARAMETER_BURN_IN_TEST, parameter);
}
} // namespace

SettingsSystemInformationPage::SettingsSystemInformationPage(QWidget* parent)
    : SettingsPage(tr("System Information"), parent)
{
    onCreatePage();
}

void SettingsSystemInformationPage::onCreatePage()
{
    FlickList* list = getSettingsList();
    list->clear();
    refreshSignalMapper();
    m_panel = new SettingsListSelectionSystemInfo(this);
    list->addWidget(m_panel);
    connect(m_panel, &SettingsListSelectionSystemInfo::clicked, this, &SettingsSystemInformationPage::onSysInfoClicked);
    auto* restore = new SettingsListSelectionSubMenuItem(tr("Restore Factory Settings"), this);
    list->addWidget(restore);
    connect(restore, &SettingsListSelectionSubMenuItem::clicked, this,
            &SettingsSystemInformationPage::onRestoreFactorySettingsClicked);
    auto* openSource = new SettingsListSelectionSubMenuItem(tr("Open Source"), this);
    list->addWidget(openSource);
    connect(openSource, &SettingsListSelectionSubMenuItem::clicked, this,
            &SettingsSystemInformationPage::onOpenSourceClicked);
}

void SettingsSystemInformationPage::onUpdatePage() {}

void SettingsSystemInformationPage::onSysInfoClicked()
{
    // The count is compared before it is raised: the first tap sees 0 and the eighth sees 7, which
    // adds the rows. The test is for equality, so the ninth tap, seeing 8, does not add them
    // again.
    if (m_timesClicked == kBurnInTaps) {
        const struct {
            const char* text;
            void (SettingsSystemInformationPage::*slot)();
        } rows[] = {{"Burn in Kalmet Larch-A/Larch", &SettingsSystemInformationPage::onBurnInTestElm},
                    {"Burn in Orvex Rowan", &SettingsSystemInformationPage::onBurnInTestOak},
                    {"Burn in Hazel / Aspen", &SettingsSystemInformationPage::onBurnInTestYew}};
        for (const auto& r : rows) {
            auto* row = new SettingsListSelectionSubMenuItem(QString::fromLatin1(r.text), this);
            getSettingsList()->addWidget(row);
            connect(row, &SettingsListSelectionSubMenuItem::clicked, this, r.slot);
        }
    }
    ++m_timesClicked;
}

void SettingsSystemInformationPage::onBurnInTestElm()
{
    sendBurnIn(0);
}

void SettingsSystemInformationPage::onBurnInTestOak()
{
    sendBurnIn(1);
}

void SettingsSystemInformationPage::onBurnInTestYew()
{
    sendBurnIn(2);
}

void SettingsSystemInformationPage::onRestoreFactorySettingsClicked()
{
    playSoundButtonClick();
    emit GotoScreen(RESTORE_FACTORY_SETTINGS_POPUP_SCREEN_ID);
}

void SettingsSystemInformationPage::onOpenSourceClicked()
{
    // The folder goes through devicePath, as the one for the legal pictures does.
    const QDir folder(devicePath(QStringLiteral("/opt/GUI/Legal/open_source/")));
    gotoNextPage(new SettingsDirectoryExplorerPage(folder, this));
}

/*
 * Shows the count of stored samples against the maximum and offers to clear them. onCreatePage
 * builds both rows and ends by calling onUpdatePage, which DataManager's DataBaseWiped signal
 * calls again. The clear row only asks for the popup screen; this page deletes nothing itself.
 */
#include "SettingsDatabaseMemoryPage.h"

#include "DataManager.h"
#include "FlickList.h"
#include "SettingsListSelectionProgressItem.h"
#include "SettingsListSelectionSubMenuItem.h"

SettingsDatabaseMemoryPage::SettingsDatabaseMemoryPage(QWidget* parent)
    : SettingsPage(tr("Database / Memory"), parent)
{
    // A virtual call in a constructor stays in this class, so a subclass's override is not run
    // here.
    onCreatePage();
}

void SettingsDatabaseMemoryPage::onCreatePage()
{
    FlickList* list = getSettingsList();
    list->clear();
    refreshSignalMapper();
    m_progressItem = new SettingsListSelectionProgressItem(this);
    m_progressItem->setSummaryText(tr("Samples"));
    list->addWidget(m_progressItem);
    auto* clear = new SettingsListSelectionSubMenuItem(tr("Clear Database"), this);
    list->addWidget(clear);
    connect(clear, &SettingsListSelectionSubMenuItem::clicked, this, &SettingsDatabaseMemoryPage::onClearAllSamplesClicked);
    connect(DataManager::instance(), &DataManager::DataBaseWiped, this, &SettingsDatabaseMemoryPage::onUpdatePage);
    // Last, because onUpdatePage writes to the progress row without checking for null.
    onUpdatePage();
}

void SettingsDatabaseMemoryPage::onUpdatePage()
{
    const MEMORY_INFO_T memory = DataManager::instance()->getUpdatedMemInfo();
    m_progressItem->setMinValue(0);
    m_progressItem->setMaxValue(memory.maxNumMeasurements);
    m_progressItem->setValue(memory.numMeasurements);
}

void SettingsDatabaseMemoryPage::onClearAllSamplesClicked()
{
    playSoundButtonClick();
    emit GotoScreen(DELETE_ALL_SAMPLES_POPUP_SCREEN_ID);
}

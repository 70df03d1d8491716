/*
 * Ties one slider to the stored beeper volume in both directions. A move goes through DataManager,
 * which reports the outcome, and a volume change announced by DataManager brings the slider back
 * in line with UserParams.
 */
#include "SettingsVolumePage.h"

#include "DataManager.h"
#include "FlickList.h"
#include "SettingsListSelectionSliderItem.h"
#include "UserParams.h"

SettingsVolumePage::SettingsVolumePage(QWidget* parent)
    : SettingsPage(tr("Beeper Volume"), QStringLiteral(":/Assets/settings_beeper_volume_icon.png"), parent)
{
    onCreatePage();
}

void SettingsVolumePage::onCreatePage()
{
    getSettingsList()->clear();
    m_beeperSlider = new SettingsListSelectionSliderItem(this);
    m_beeperSlider->setMinValue(0);
    m_beeperSlider->setMaxValue(100);
    // Set before sliderChanged is connected, so filling in the stored volume does not come back as
    // an operator's change.
    m_beeperSlider->setValue(int(UserParams::instance()->getBeeperVolume()));
    m_beeperSlider->setSummaryText(tr("Beeper Volume"));
    getSettingsList()->addWidget(m_beeperSlider);
    connect(m_beeperSlider, &SettingsListSelectionSliderItem::sliderChanged, this, &SettingsVolumePage::onSliderChanged);
    connect(DataManager::instance(), &DataManager::beeperVolumeChanged, this, &SettingsVolumePage::onUpdatePage);
}

void SettingsVolumePage::onUpdatePage()
{
    m_beeperSlider->setValue(int(UserParams::instance()->getBeeperVolume()));
}

void SettingsVolumePage::onSliderChanged(int value)
{
    playSoundButtonClick();
    // A negative value would wrap to a huge number when made unsigned, so it is held at 0 first.
    const unsigned int wanted = unsigned(qMax(0, value));
    // A refusal is worded with the volume still stored, an unconfirmed write with the one asked
    // for; Applied says nothing.
    DataManager::SettingWrite outcome = DataManager::SettingWrite::Applied;
    DataManager::instance()->setBeeperVolume(wanted, &outcome);
    // Refused: the slider is back at the service's volume by now.
    if (outcome == DataManager::SettingWrite::Refused)
        tellRefusal(tr("Volume Not Changed"), tr("The instrument keeps the beeper volume at %1%.")
                                                  .arg(UserParams::instance()->getBeeperVolume()));
    else if (outcome == DataManager::SettingWrite::Unconfirmed)
        tellRefusal(tr("Volume Not Confirmed"),
                    tr("The instrument did not confirm the beeper volume of %1%.").arg(wanted));
}

/*
 * Shows the stored display brightness on one slider and sends each change to DataManager. The
 * constructor builds the row, so the slider exists before a slot can run. A change goes from the
 * slider through onSliderChanged to DataManager, and displayBrightnessChanged brings the stored
 * value back through onUpdatePage. The value shown is read from UserParams; the page keeps no
 * copy.
 */
#include "SettingsDisplayPage.h"

#include "DataManager.h"
#include "FlickList.h"
#include "Logging.h"
#include "SettingsListSelectionSliderItem.h"
#include "UserParams.h"

SettingsDisplayPage::SettingsDisplayPage(QWidget* parent)
    : SettingsPage(tr("Display Settings"), QStringLiteral(":/Assets/settings_brightness_icon.png"), parent)
{
    onCreatePage();
}

void SettingsDisplayPage::onCreatePage()
{
    getSettingsList()->clear();
    m_brightnessSlider = new SettingsListSelectionSliderItem(this);
    m_brightnessSlider->setMinValue(1);
    m_brightnessSlider->setMaxValue(100);
    // Set before sliderChanged is connected, so filling in the stored value is not taken for an
    // operator's change.
    m_brightnessSlider->setValue(int(UserParams::instance()->getDisplayBrightness()));
    m_brightnessSlider->setSummaryText(tr("Display Brightness"));
    getSettingsList()->addWidget(m_brightnessSlider);
    connect(m_brightnessSlider, &SettingsListSelectionSliderItem::sliderChanged, this,
            &SettingsDisplayPage::onSliderChanged);
    connect(DataManager::instance(), &DataManager::displayBrightnessChanged, this, &SettingsDisplayPage::onUpdatePage);
}

void SettingsDisplayPage::onUpdatePage()
{
    const unsigned int brightness = UserParams::instance()->getDisplayBrightness();
    qCDebug(lcUi).noquote() << QStringLiteral("Updating display page with value of %1").arg(brightness);
    m_brightnessSlider->setValue(int(brightness));
}

void SettingsDisplayPage::onSliderChanged(int value)
{
    qCDebug(lcUi).noquote() << QStringLiteral("Display value being set to %1").arg(value);
    // Raised to 1 before the conversion: 0 becomes 1, and -5 becomes 1 too instead of wrapping to
    // a huge unsigned number.
    const unsigned int wanted = unsigned(qMax(1, value));
    // Starts as Applied, so a message appears only if the call reports something else.
    DataManager::SettingWrite outcome = DataManager::SettingWrite::Applied;
    DataManager::instance()->setDisplayBrightness(wanted, &outcome);
    // Refused: the slider is back at the service's brightness by now.
    if (outcome == DataManager::SettingWrite::Refused)
        tellRefusal(tr("Brightness Not Changed"), tr("The instrument keeps the display brightness at %1.")
                                                      .arg(UserParams::instance()->getDisplayBrightness()));
    else if (outcome == DataManager::SettingWrite::Unconfirmed)
        tellRefusal(tr("Brightness Not Confirmed"),
                    tr("The instrument did not confirm the display brightness of %1.").arg(wanted));
}

#include "SettingsPowerOptionsPage.h"

#include "DataManager.h"
#include "FlickList.h"
#include "ListingHeader.h"
#include "ParametersOutCommands.h"
#include "SettingsListSelectionCompressedSliderItem.h"
#include "SystemAPI.h"
#include "UserParams.h"

namespace {

// Seconds at or above these show as "never", as 0 does.
constexpr int kDimmerNeverFromSeconds = 120;
constexpr int kMinutesNeverFromSeconds = 7200;

int dimmerPosition(int seconds)
{
    return seconds == 0 || seconds >= kDimmerNeverFromSeconds ? SettingsPowerOptionsPage::kNeverPosition : seconds;
}

int minutesPosition(int seconds)
{
    return seconds == 0 || seconds >= kMinutesNeverFromSeconds ? SettingsPowerOptionsPage::kNeverPosition : seconds / 60;
}

int storedSeconds(int position, int secondsPerStep)
{
    return position == SettingsPowerOptionsPage::kNeverPosition ? 0 : position * secondsPerStep;
}

bool writeSeconds(PARAMETER_TYPE_T param, int seconds)
{
    PARAMETER_CONTENT_TYPES value;
    value.parameterInt = seconds;
    return CmdOut_SetParameter(param, value) == STATUS_OK;
}

void readBack(PARAMETER_TYPE_T param, void (UserParams::*setter)(int))
{
    PARAMETER_CONTENT_TYPES value;
    if (SysAPI_GetParameter(param, value))
        (UserParams::instance()->*setter)(value.parameterInt);
}

} // namespace

SettingsPowerOptionsPage::SettingsPowerOptionsPage(QWidget* parent)
    : SettingsPage(tr("Power Saving\nOptions"), QStringLiteral(":/Assets/settings_power_options_icon.png"), parent)
{
    onCreatePage();
}

SettingsPowerOptionsPage::~SettingsPowerOptionsPage()
{
    // Left without Back (home, a lock, the service's calibration request):
    // the edits still reach the service.
    if (m_editsPending)
        writeParameters();
}

SettingsListSelectionCompressedSliderItem* SettingsPowerOptionsPage::addSection(const QString& header, int minimum,
                                                                              int pageStep, const QString& summary)
{
    FlickList* list = getSettingsList();
    list->addWidget(new ListingHeader(header, this));
    auto* slider = new SettingsListSelectionCompressedSliderItem(this);
    slider->allowNever(true);
    slider->setMinValue(minimum);
    slider->setMaxValue(kNeverPosition);
    slider->setPageStep(pageStep);
    slider->setSummaryText(summary);
    slider->setLastInList(true);
    list->addWidget(slider);
    return slider;
}

void SettingsPowerOptionsPage::onCreatePage()
{
    getSettingsList()->clear();
    m_dimmerSlider = addSection(tr("Dim Display"), 10, 5, tr("Seconds until display dims:"));
    connect(m_dimmerSlider, &SettingsListSelectionCompressedSliderItem::sliderChanged, this,
            &SettingsPowerOptionsPage::onPowerDimmerChanged);
    m_standbySlider = addSection(tr("Standby Mode"), 1, 2, tr("Minutes until standby mode:"));
    connect(m_standbySlider, &SettingsListSelectionCompressedSliderItem::sliderChanged, this,
            &SettingsPowerOptionsPage::onPowerStandbyChanged);
    m_powerSlider = addSection(tr("Power Off"), 1, 2, tr("Minutes until power off:"));
    connect(m_powerSlider, &SettingsListSelectionCompressedSliderItem::sliderChanged, this,
            &SettingsPowerOptionsPage::onPowerSliderChanged);

    DataManager* dm = DataManager::instance();
    connect(dm, &DataManager::powerManagementLevelChanged, this, &SettingsPowerOptionsPage::onUpdatePage);
    connect(dm, &DataManager::powerDisplayOffTimeChanged, this, &SettingsPowerOptionsPage::onUpdatePage);
    connect(dm, &DataManager::powerStandbyTimeChanged, this, &SettingsPowerOptionsPage::onUpdatePage);
    connect(dm, &DataManager::powerOffTimeChanged, this, &SettingsPowerOptionsPage::onUpdatePage);
    onUpdatePage();
}

void SettingsPowerOptionsPage::onUpdatePage()
{
    const UserParams* params = UserParams::instance();
    // A time of a few seconds shows as 0 minutes, which the slider holds at
    // its minimum; the stored time stays until the operator moves it.
    m_dimmerSlider->setValue(dimmerPosition(params->getPowerDisplayOffTime()));
    m_standbySlider->setValue(minutesPosition(params->getPowerStandbyTime()));
    m_powerSlider->setValue(minutesPosition(params->getPowerOffTime()));
}

void SettingsPowerOptionsPage::onPowerDimmerChanged(int value)
{
    UserParams::instance()->setPowerDisplayOffTime(storedSeconds(value, 1));
    m_editsPending = true;
    onUpdatePage();
}

void SettingsPowerOptionsPage::onPowerStandbyChanged(int value)
{
    UserParams::instance()->setPowerStandbyTime(storedSeconds(value, 60));
    m_editsPending = true;
    onUpdatePage();
}

void SettingsPowerOptionsPage::onPowerSliderChanged(int value)
{
    UserParams::instance()->setPowerOffTime(storedSeconds(value, 60));
    m_editsPending = true;
    onUpdatePage();
}

void SettingsPowerOptionsPage::writeParameters()
{
    const UserParams* params = UserParams::instance();
    const bool dimmerOk = writeSeconds(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, params->getPowerDisplayOffTime());
    const bool standbyOk = writeSeconds(PARAMETER_DEFAULT_STANDBY_TIME, params->getPowerStandbyTime());
    const bool offOk = writeSeconds(PARAMETER_DEFAULT_POWER_OFF_TIME, params->getPowerOffTime());
    m_editsPending = false;
    if (!dimmerOk)
        readBack(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, &UserParams::setPowerDisplayOffTime);
    if (!standbyOk)
        readBack(PARAMETER_DEFAULT_STANDBY_TIME, &UserParams::setPowerStandbyTime);
    if (!offOk)
        readBack(PARAMETER_DEFAULT_POWER_OFF_TIME, &UserParams::setPowerOffTime);
}

void SettingsPowerOptionsPage::on_BtnBack_clicked()
{
    writeParameters();
    SettingsPage::on_BtnBack_clicked();
}

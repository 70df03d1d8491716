#include "SettingsPowerOptionsPage.h"

#include "EditRefusal.h"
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
// The sliders' least positions: seconds for the dimmer, minutes for the others.
constexpr int kDimmerLeast = 10;
constexpr int kMinutesLeast = 1;

int dimmerPosition(int seconds)
{
    return seconds == 0 || seconds >= kDimmerNeverFromSeconds ? SettingsPowerOptionsPage::kNeverPosition : seconds;
}

int minutesPosition(int seconds)
{
    return seconds == 0 || seconds >= kMinutesNeverFromSeconds ? SettingsPowerOptionsPage::kNeverPosition : seconds / 60;
}

// Where the slider at place stands for seconds: a time below its least
// position (a few seconds, part of a minute) rests there, as the slider
// holds it.
int shownPosition(int place, int seconds)
{
    if (place == 0)
        return qMax(kDimmerLeast, dimmerPosition(seconds));
    return qMax(kMinutesLeast, minutesPosition(seconds));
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

// The three times by place: dimmer, standby, power off, in the service's order.
const PARAMETER_TYPE_T kPowerTimeParams[] = {PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, PARAMETER_DEFAULT_STANDBY_TIME,
                                             PARAMETER_DEFAULT_POWER_OFF_TIME};

int powerTime(const UserParams* params, int place)
{
    switch (place) {
    case 0:
        return params->getPowerDisplayOffTime();
    case 1:
        return params->getPowerStandbyTime();
    default:
        return params->getPowerOffTime();
    }
}

void setPowerTime(UserParams* params, int place, int seconds)
{
    switch (place) {
    case 0:
        params->setPowerDisplayOffTime(seconds);
        break;
    case 1:
        params->setPowerStandbyTime(seconds);
        break;
    default:
        params->setPowerOffTime(seconds);
        break;
    }
}

} // namespace

SettingsPowerOptionsPage::SettingsPowerOptionsPage(QWidget* parent)
    : SettingsPage(tr("Power Saving\nOptions"), QStringLiteral(":/Assets/settings_power_options_icon.png"), parent)
{
    onCreatePage();
}

SettingsPowerOptionsPage::~SettingsPowerOptionsPage()
{
    // Left without Back (home, a lock, the service's calibration request,
    // online mode): the edits still reach the service, and what it did not
    // take is said on the screen the operator comes to.
    tellRefusalOnLeaving(SettingsPowerOptionsPage::writeUnsentEdits());
}

EditRefusal SettingsPowerOptionsPage::writeUnsentEdits()
{
    if (!hasPendingEdits())
        return {};
    return {tr("Power Saving Not Changed"), writeParameters().join(QLatin1Char(' '))};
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
    m_dimmerSlider = addSection(tr("Dim Display"), kDimmerLeast, 5, summaryText(0));
    connect(m_dimmerSlider, &SettingsListSelectionCompressedSliderItem::sliderChanged, this,
            &SettingsPowerOptionsPage::onPowerDimmerChanged);
    m_standbySlider = addSection(tr("Standby Mode"), kMinutesLeast, 2, summaryText(1));
    connect(m_standbySlider, &SettingsListSelectionCompressedSliderItem::sliderChanged, this,
            &SettingsPowerOptionsPage::onPowerStandbyChanged);
    m_powerSlider = addSection(tr("Power Off"), kMinutesLeast, 2, summaryText(2));
    connect(m_powerSlider, &SettingsListSelectionCompressedSliderItem::sliderChanged, this,
            &SettingsPowerOptionsPage::onPowerSliderChanged);

    DataManager* dm = DataManager::instance();
    connect(dm, &DataManager::powerManagementLevelChanged, this, &SettingsPowerOptionsPage::onUpdatePage);
    connect(dm, &DataManager::powerDisplayOffTimeChanged, this, [this] { onServiceTimeChanged(0); });
    connect(dm, &DataManager::powerStandbyTimeChanged, this, [this] { onServiceTimeChanged(1); });
    connect(dm, &DataManager::powerOffTimeChanged, this, [this] { onServiceTimeChanged(2); });
    const UserParams* params = UserParams::instance();
    for (int i = 0; i < kTimes; ++i)
        m_heldTimes[i] = powerTime(params, i);
    onUpdatePage();
}

void SettingsPowerOptionsPage::onUpdatePage()
{
    const UserParams* params = UserParams::instance();
    // The stored time stays until the operator moves the slider, also where
    // the slider cannot stand for it exactly.
    m_dimmerSlider->setValue(shownPosition(0, params->getPowerDisplayOffTime()));
    m_standbySlider->setValue(shownPosition(1, params->getPowerStandbyTime()));
    m_powerSlider->setValue(shownPosition(2, params->getPowerOffTime()));
}

void SettingsPowerOptionsPage::onServiceTimeChanged(int place)
{
    // The user parameters hold the service's time now, in place of an edit
    // of it; the other two may still hold the operator's unsent edits.
    m_heldTimes[place] = powerTime(UserParams::instance(), place);
    onUpdatePage();
}

bool SettingsPowerOptionsPage::hasPendingEdits() const
{
    const UserParams* params = UserParams::instance();
    for (int i = 0; i < kTimes; ++i) {
        if (powerTime(params, i) != m_heldTimes[i])
            return true;
    }
    return false;
}

void SettingsPowerOptionsPage::onPowerDimmerChanged(int value)
{
    UserParams::instance()->setPowerDisplayOffTime(storedSeconds(value, 1));
    onUpdatePage();
}

void SettingsPowerOptionsPage::onPowerStandbyChanged(int value)
{
    UserParams::instance()->setPowerStandbyTime(storedSeconds(value, 60));
    onUpdatePage();
}

void SettingsPowerOptionsPage::onPowerSliderChanged(int value)
{
    UserParams::instance()->setPowerOffTime(storedSeconds(value, 60));
    onUpdatePage();
}

QString SettingsPowerOptionsPage::summaryText(int place) const
{
    switch (place) {
    case 0:
        return tr("Seconds until display dims:");
    case 1:
        return tr("Minutes until standby mode:");
    default:
        return tr("Minutes until power off:");
    }
}

QString SettingsPowerOptionsPage::keptText(int place, int seconds) const
{
    // The time as the service holds it, in the words its slider shows: the
    // sentence is read on the page as well as on a screen without it, and
    // beside the slider names no other time than the slider does.
    const int position = shownPosition(place, seconds);
    const QString time = position == kNeverPosition ? SettingsListSelectionCompressedSliderItem::neverText()
                                                    : QString::number(position);
    return tr("The instrument keeps the setting \"%1 %2\".").arg(summaryText(place), time);
}

QStringList SettingsPowerOptionsPage::writeParameters()
{
    UserParams* params = UserParams::instance();
    QStringList refusals;
    bool unconfirmed = false;
    for (int i = 0; i < kTimes; ++i) {
        const PARAMETER_TYPE_T param = kPowerTimeParams[i];
        const int wanted = powerTime(params, i);
        if (wanted == m_heldTimes[i])
            continue;
        if (!writeSeconds(param, wanted)) {
            // Only a time read back tells a refusal from an answer lost
            // after the service took it; one that cannot be read stays as
            // asked, not confirmed.
            PARAMETER_CONTENT_TYPES value;
            if (!SysAPI_GetParameter(param, value)) {
                unconfirmed = true;
            } else if (value.parameterInt != wanted) {
                refusals << keptText(i, value.parameterInt);
                setPowerTime(params, i, value.parameterInt);
            }
        }
        m_heldTimes[i] = powerTime(params, i);
    }
    if (unconfirmed)
        refusals << tr("The instrument did not confirm every new time.");
    return refusals;
}

void SettingsPowerOptionsPage::on_BtnBack_clicked()
{
    backUnlessRefused(tr("Power Saving Not Changed"), writeParameters());
}

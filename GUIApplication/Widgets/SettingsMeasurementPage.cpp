/*
 * Shows the measurement options and brings the operator's changes to the service in two ways. The
 * switches are written at once by writeSwitch(), which returns the state to keep; the delay and
 * the averaging values go into UserParams and are marked as edited, and writeParameters() sends
 * them on Back or, failing that, on destruction. After a failed write the service's value is read
 * back, which decides between keeping the edit and restoring what the service holds. Refreshes
 * draw from UserParams, so each handler stores its result there before it updates the rows.
 */
#include "SettingsMeasurementPage.h"

#include "EditRefusal.h"
#include "DataManager.h"
#include "FlickList.h"
#include "ListingHeader.h"
#include "ParametersOutCommands.h"
#include "SettingsListSelectionCheckableItem.h"
#include "SettingsListSelectionCompressedSliderItem.h"
#include "SettingsListSelectionHeader.h"
#include "SettingsListSelectionToggleItem.h"
#include "StringTables.h"
#include "SystemAPI.h"
#include "UserParams.h"

#include <QSignalMapper>

namespace {

// A row's index serves as its averaging mode and as its place in the table of mode names, so all
// three must keep the same order.
constexpr int kModeRows = 4;

// Fills only the integer member, so it suits parameters that the service takes as whole numbers.
PARAMETER_CONTENT_TYPES integerValue(int v)
{
    PARAMETER_CONTENT_TYPES value;
    value.parameterInt = v;
    return value;
}

// Only 1 counts as on; 0 or 2 would both store false. When the read fails the setter is not
// called, and the value known so far stays.
void readBackFlag(PARAMETER_TYPE_T param, void (UserParams::*setter)(bool))
{
    PARAMETER_CONTENT_TYPES value;
    if (SysAPI_GetParameter(param, value))
        (UserParams::instance()->*setter)(value.parameterInt == 1);
}

// The four averaging parameters make one setting, read back together when a
// write of one failed; each one read is what the service holds, so a refused
// mode is never kept on show for want of another read. A parameter whose
// write failed and that cannot be read either stays as asked, not confirmed.
JOB_AVERAGING_INFO_T readBackAveraging(const JOB_AVERAGING_INFO_T& wanted, const bool written[4], bool& unconfirmed)
{
    PARAMETER_CONTENT_TYPES mode;
    PARAMETER_CONTENT_TYPES good;
    PARAMETER_CONTENT_TYPES max;
    PARAMETER_CONTENT_TYPES number;
    // All four are read, also those whose write succeeded. The places match those of written[]:
    // mode, good measurements, maximum, number of samples.
    const bool read[4] = {SysAPI_GetParameter(PARAMETER_MEASUREMENT_MODE, mode),
                          SysAPI_GetParameter(PARAMETER_SMC_GOOD_MEASUREMENTS, good),
                          SysAPI_GetParameter(PARAMETER_SMC_MAX_MEASUREMENTS, max),
                          SysAPI_GetParameter(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES, number)};
    unconfirmed = false;
    // Unconfirmed means that the same parameter failed both ways. If only the write of the good
    // measurements failed, a successful read of them settles it; if that read fails too, the flag
    // is set even though the other three were read.
    for (int i = 0; i < 4; ++i)
        unconfirmed = unconfirmed || (!written[i] && !read[i]);
    JOB_AVERAGING_INFO_T info = wanted;
    // The number comes before the mode, because turning the mode's text into a mode takes the
    // number of samples into account. If the number cannot be read, the wanted one is used for
    // that.
    if (read[3])
        info.averageNumber = number.parameterInt;
    if (read[0])
        info.mode = SysAPI_MeasurementModeFromText(mode.parameterString, info.averageNumber);
    if (read[1])
        info.smcGoodMeasurements = good.parameterInt;
    if (read[2])
        info.smcMaxMeasurements = max.parameterInt;
    return info;
}

// Compares just the four values this page writes. It tells whether a tap changed anything, and
// whether the service holds what was asked.
bool sameAveraging(const JOB_AVERAGING_INFO_T& a, const JOB_AVERAGING_INFO_T& b)
{
    return a.mode == b.mode && a.smcGoodMeasurements == b.smcGoodMeasurements
        && a.smcMaxMeasurements == b.smcMaxMeasurements && a.averageNumber == b.averageNumber;
}

// No settings bit announces a change of these three: read what the service
// holds when the page opens, so the page shows it and keeps it.
void readUnannouncedOptions()
{
    // A failed read leaves the stored value alone, so the page then opens with what was known
    // before.
    readBackFlag(PARAMETER_DISPLAY_LABCH, &UserParams::setDisplayLABCH);
    readBackFlag(PARAMETER_OVERRIDE_PRESSURE_SENSORS, &UserParams::setOverridePressureSensors);
    PARAMETER_CONTENT_TYPES value;
    if (SysAPI_GetParameter(PARAMETER_AUTO_MEASURE_TIMEOUT, value))
        UserParams::instance()->setAutoMeasureTimeout(value.parameterFloat);
}

} // namespace

// The options are read before the rows are built, so the rows show the service's values from the
// start. The signals are connected last, when the rows that onUpdatePage() reaches for exist.
SettingsMeasurementPage::SettingsMeasurementPage(QWidget* parent)
    : SettingsPage(tr("Measurement\nOptions"), QStringLiteral(":/Assets/settings_measure_icon.png"), parent)
{
    readUnannouncedOptions();
    onCreatePage();
    DataManager* dm = DataManager::instance();
    connect(dm, &DataManager::paramUpdate, this, &SettingsMeasurementPage::onUpdatePage);
    connect(dm, &DataManager::autoMeasureChanged, this, &SettingsMeasurementPage::onUpdatePage);
    connect(dm, &DataManager::displayLABCHChanged, this, &SettingsMeasurementPage::onUpdatePage);
    connect(dm, &DataManager::OverridePressureSensorChanged, this, &SettingsMeasurementPage::onUpdatePage);
}

SettingsMeasurementPage::~SettingsMeasurementPage()
{
    // Left without Back (home, a lock, the service's calibration request,
    // online mode): the edits still reach the service, and what it did not
    // take is said on the screen the operator comes to.
    tellRefusalOnLeaving(SettingsMeasurementPage::writeUnsentEdits());
}

EditRefusal SettingsMeasurementPage::writeUnsentEdits()
{
    if (!hasPendingEdits())
        return {};
    // The title is filled in even when every write was taken; the second text is then empty, since
    // there were no refusals to join.
    return {tr("Measurement Options Not Changed"), writeParameters().join(QLatin1Char(' '))};
}

// The pattern is already translated and carries one %1: "Auto Measurements: %1" with true becomes
// "Auto Measurements: On".
QString SettingsMeasurementPage::onOffText(const QString& pattern, bool state) const
{
    return pattern.arg(state ? tr("On") : tr("Off"));
}

// Adds only the rows that UserParams offers. The pointer of a row left out is not assigned here,
// and the update methods test it before use, so a new optional row needs such a test too.
void SettingsMeasurementPage::onCreatePage()
{
    const UserParams* params = UserParams::instance();
    const bool autoMeasure = params->getAutoMeasure();
    const bool override = params->getOverridePressureSensors();
    FlickList* list = getSettingsList();
    list->clear();
    refreshSignalMapper();

    if (params->getAutoMeasureSwitchAvailable()) {
        m_pAutoMeasureToggle = new SettingsListSelectionToggleItem(
            onOffText(tr("Auto Measurements: %1"), autoMeasure), autoMeasure, this);
        connect(m_pAutoMeasureToggle, &SettingsListSelectionToggleItem::checkedStateChanged, this,
                &SettingsMeasurementPage::onAutoMeasChanged);
        list->addWidget(m_pAutoMeasureToggle);

        m_pAutoMeasureTimeoutSlider = new SettingsListSelectionCompressedSliderItem(this);
        // The range of 1 to 5 is repeated in the bounds of showAutoMeasureTimeout(); change both
        // together.
        m_pAutoMeasureTimeoutSlider->setMinValue(1);
        m_pAutoMeasureTimeoutSlider->setMaxValue(5);
        m_pAutoMeasureTimeoutSlider->setPageStep(1);
        m_pAutoMeasureTimeoutSlider->setSummaryText(tr("Time to start auto measurement (sec):"));
        m_pAutoMeasureTimeoutSlider->allowNever(false);
        connect(m_pAutoMeasureTimeoutSlider, &SettingsListSelectionCompressedSliderItem::sliderChanged, this,
                &SettingsMeasurementPage::onAutoMeasureTimeoutSliderChanged);
        list->addWidget(m_pAutoMeasureTimeoutSlider);
        // The item just added is the last one, so it has to be fetched before another row follows.
        // It is kept because the row is hidden through its list item and not through the slider.
        m_AutoMeasureTimeoutSliderListWidgetItem = list->item(list->count() - 1);
        m_AutoMeasureTimeoutSliderListWidgetItem->setHidden(!autoMeasure);
    } else {
        // Without the switch the state is still shown, as a plain header that cannot be tapped.
        m_pAutoMeasureHeader
            = new SettingsListSelectionHeader(onOffText(tr("Auto Measurements: %1"), autoMeasure), this);
        m_pAutoMeasureHeader->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        list->addWidget(m_pAutoMeasureHeader);
    }

    if (params->getDisplayrOverridePressureSensoMenuItem()) {
        m_pOverridePressureSensorToggle = new SettingsListSelectionToggleItem(
            onOffText(tr("Override Pressure Sensors: %1"), override), override, this);
        connect(m_pOverridePressureSensorToggle, &SettingsListSelectionToggleItem::checkedStateChanged, this,
                &SettingsMeasurementPage::onOverridePressureSensor);
        list->addWidget(m_pOverridePressureSensorToggle);
    }

    const bool modesOffered = params->getDisplayMeasurementModeSelectionMenuItem();
    if (params->getDisplayLABCH_MenuItem()) {
        // Built without text or state; the onUpdatePage() at the end gives it both.
        m_pLABCH_Toggle = new SettingsListSelectionToggleItem(this);
        connect(m_pLABCH_Toggle, &SettingsListSelectionToggleItem::checkedStateChanged, this,
                &SettingsMeasurementPage::onLABCHChanged);
        // Tells the row whether it closes its group, which is so when the measurement modes follow
        // under a header of their own.
        m_pLABCH_Toggle->setLastInList(modesOffered);
        list->addWidget(m_pLABCH_Toggle);
    }

    if (modesOffered) {
        list->addWidget(new ListingHeader(tr("Measurement Mode"), this));
        const JOB_AVERAGING_MODE_T mode = params->getJobDefaultAvgInfo().mode;
        for (int i = 0; i < kModeRows; ++i) {
            m_measModes[i] = new SettingsListSelectionCheckableItem(i, getStringFromList(i, JOB_AVERAGING_MODES_TABLE),
                                                                    i == int(mode), this);
            connect(m_measModes[i], &QAbstractButton::clicked, m_signalMapper, qOverload<>(&QSignalMapper::map));
            m_signalMapper->setMapping(m_measModes[i], i);
            list->addWidget(m_measModes[i]);
        }

        m_mSlider = new SettingsListSelectionCompressedSliderItem(this);
        // The two ranges let either slider follow the other: a good count of up to 10 fits under
        // the maximum's limit of 15, and both start at 3, so a lowered maximum is never below what
        // the good count can take.
        m_mSlider->setMinValue(3);
        m_mSlider->setMaxValue(10);
        m_mSlider->setPageStep(1);
        m_mSlider->setSummaryText(tr("No. of good measurements required:"));
        m_mSlider->allowNever(false);
        connect(m_mSlider, &SettingsListSelectionCompressedSliderItem::sliderChanged, this,
                &SettingsMeasurementPage::onmSliderChanged);
        list->addWidget(m_mSlider);
        m_mSliderItem = list->item(list->count() - 1);

        m_nSlider = new SettingsListSelectionCompressedSliderItem(this);
        m_nSlider->setMinValue(3);
        m_nSlider->setMaxValue(15);
        m_nSlider->setPageStep(1);
        m_nSlider->setSummaryText(tr("Maximum measurements:"));
        m_nSlider->allowNever(false);
        connect(m_nSlider, &SettingsListSelectionCompressedSliderItem::sliderChanged, this,
                &SettingsMeasurementPage::onnSliderChanged);
        list->addWidget(m_nSlider);
        m_nSliderItem = list->item(list->count() - 1);

        // Connected only with the mode rows, the only ones on this page that go through the
        // mapper.
        connect(m_signalMapper, &QSignalMapper::mappedInt, this, &SettingsMeasurementPage::onSettingSelected);
    }

    onUpdatePage();
}

// Redraws from UserParams without asking the service. Setting a toggle here does not count as a
// tap, so a refresh does not write the switches back.
void SettingsMeasurementPage::onUpdatePage()
{
    const UserParams* params = UserParams::instance();
    if (m_pAutoMeasureHeader)
        m_pAutoMeasureHeader->setText(onOffText(tr("Auto Measurements: %1"), params->getAutoMeasure()));
    else
        onUpdateAutoMeasureState(params->getAutoMeasure());
    showAutoMeasureTimeout();
    if (m_pLABCH_Toggle)
        onUpdateDisplayLABCHState(params->getDisplayLABCH());
    if (m_pOverridePressureSensorToggle)
        onUpdateOveridePressureSensorState(params->getOverridePressureSensors());

    const JOB_AVERAGING_INFO_T info = params->getJobDefaultAvgInfo();
    // The first row stands for the whole section: the four modes and both sliders are created
    // together, so the slider items need no test of their own.
    if (m_measModes[0]) {
        for (SettingsListSelectionCheckableItem* row : m_measModes)
            row->setChecked(row->getParam() == int(info.mode));
        // The two counts belong to the SMC mode alone and are hidden for the others, though their
        // values are still kept up to date below.
        const bool smc = info.mode == JOB_AVG_MODE_SMC;
        m_mSliderItem->setHidden(!smc);
        m_nSliderItem->setHidden(!smc);
    }
    if (m_mSlider)
        m_mSlider->setValue(info.smcGoodMeasurements);
    if (m_nSlider)
        m_nSlider->setValue(info.smcMaxMeasurements);
}

// Lets the slider stand at the nearest whole second while the text tells the exact delay. A delay
// of 2.5 puts the slider at 3 and shows 2.5; a delay of 7 holds the slider at 5 and shows 7.
void SettingsMeasurementPage::showAutoMeasureTimeout()
{
    if (!m_pAutoMeasureTimeoutSlider)
        return;
    const float delay = UserParams::instance()->getAutoMeasureTimeout();
    m_pAutoMeasureTimeoutSlider->setValue(qBound(1, qRound(delay), 5));
    // Set after the slider's value, so that the exact delay is the text that stays.
    m_pAutoMeasureTimeoutSlider->showValueText(QString::number(double(delay)));
}

// Keeps three things in step: the toggle's text, its switch and the delay row, which is of use
// only while automatic measurement is on.
void SettingsMeasurementPage::onUpdateAutoMeasureState(bool state)
{
    if (!m_pAutoMeasureToggle)
        return;
    m_pAutoMeasureToggle->setText(onOffText(tr("Auto Measurements: %1"), state));
    m_pAutoMeasureToggle->setButtonChecked(state);
    if (m_AutoMeasureTimeoutSliderListWidgetItem)
        m_AutoMeasureTimeoutSliderListWidgetItem->setHidden(!state);
}

void SettingsMeasurementPage::onUpdateDisplayLABCHState(bool state)
{
    if (!m_pLABCH_Toggle)
        return;
    m_pLABCH_Toggle->setText(onOffText(tr("Display LABCH: %1"), state));
    m_pLABCH_Toggle->setButtonChecked(state);
}

void SettingsMeasurementPage::onUpdateOveridePressureSensorState(bool state)
{
    if (!m_pOverridePressureSensorToggle)
        return;
    m_pOverridePressureSensorToggle->setText(onOffText(tr("Override Pressure Sensors: %1"), state));
    m_pOverridePressureSensorToggle->setButtonChecked(state);
}

// The state stored and shown is the one writeSwitch() returns, not the one tapped, so a refused
// tap flips the switch back at once.
void SettingsMeasurementPage::onAutoMeasChanged(bool state)
{
    playSoundButtonClick();
    UserParams* params = UserParams::instance();
    params->setAutoMeasure(writeSwitch(PARAMETER_AUTO_MEASURE, state, tr("Auto Measurements: %1")));
    onUpdateAutoMeasureState(params->getAutoMeasure());
}

void SettingsMeasurementPage::onLABCHChanged(bool state)
{
    playSoundButtonClick();
    UserParams* params = UserParams::instance();
    // A refused switch goes back, as the automatic-measurement one does:
    // the screen must not claim a display the service does not use.
    params->setDisplayLABCH(writeSwitch(PARAMETER_DISPLAY_LABCH, state, tr("Display LABCH: %1")));
    onUpdateDisplayLABCHState(params->getDisplayLABCH());
}

void SettingsMeasurementPage::onOverridePressureSensor(bool state)
{
    playSoundButtonClick();
    UserParams* params = UserParams::instance();
    params->setOverridePressureSensors(
        writeSwitch(PARAMETER_OVERRIDE_PRESSURE_SENSORS, state, tr("Override Pressure Sensors: %1")));
    onUpdateOveridePressureSensorState(params->getOverridePressureSensors());
}

// Writes one switch and returns the state to keep. Suppose On was asked and the write failed: a
// read of 0 returns false and tells that the setting stays Off; a read of 1 returns true without a
// message, since the service did switch; a failed read returns true and tells that it is not
// confirmed.
bool SettingsMeasurementPage::writeSwitch(PARAMETER_TYPE_T param, bool state, const QString& pattern)
{
    if (SysAPI_SetParameter(param, integerValue(state ? 1 : 0)))
        return state;
    // Only a value read back tells a refusal from an answer lost after the
    // service switched; one that cannot be read is not confirmed, and stays
    // as asked, as a beeper volume does.
    PARAMETER_CONTENT_TYPES value;
    if (!SysAPI_GetParameter(param, value)) {
        tellRefusal(tr("Setting Not Confirmed"),
                    tr("The instrument did not confirm the setting \"%1\".").arg(onOffText(pattern, state)));
        return state;
    }
    // The same rule as in readBackFlag(): only 1 is on.
    const bool held = value.parameterInt == 1;
    if (held != state)
        tellRefusal(tr("Setting Not Changed"),
                    tr("The instrument keeps the setting \"%1\".").arg(onOffText(pattern, held)));
    return held;
}

// Only stores and marks the delay; writeParameters() sends it later. The slider gives whole
// seconds, so a stored 2.5 is replaced by the whole number reached.
void SettingsMeasurementPage::onAutoMeasureTimeoutSliderChanged(int value)
{
    UserParams::instance()->setAutoMeasureTimeout(float(value));
    m_delayEdited = true;
    showAutoMeasureTimeout();
}

// Takes the tapped row's index as the mode, keeps it in UserParams and redraws, which moves the
// check mark and shows or hides the SMC sliders.
void SettingsMeasurementPage::onSettingSelected(int setting)
{
    UserParams* params = UserParams::instance();
    const JOB_AVERAGING_INFO_T before = params->getJobDefaultAvgInfo();
    JOB_AVERAGING_INFO_T info = before;
    info.mode = JOB_AVERAGING_MODE_T(setting);
    // These two modes fix the number of samples at 3 and 5; any other mode keeps the number it
    // finds.
    if (info.mode == JOB_AVG_MODE_SIMPLE_3)
        info.averageNumber = 3;
    else if (info.mode == JOB_AVG_MODE_SIMPLE_5)
        info.averageNumber = 5;
    params->setJobDefaultAvgInfo(info);
    // Once set, the mark stays until writeParameters(): tapping the current mode does not set it,
    // but going to another mode and back leaves it set.
    m_averagingEdited = m_averagingEdited || !sameAveraging(info, before);
    onUpdatePage();
}

// Keeps the good count from exceeding the maximum by raising the maximum with it: with a maximum
// of 5, choosing 6 good measurements makes both 6.
void SettingsMeasurementPage::onmSliderChanged(int value)
{
    UserParams* params = UserParams::instance();
    const JOB_AVERAGING_INFO_T before = params->getJobDefaultAvgInfo();
    JOB_AVERAGING_INFO_T info = before;
    if (m_nSlider->getValue() < value) {
        m_nSlider->setValue(value);
        // The other slider's new value goes into the same structure, so UserParams receives both
        // numbers in one step and never a good count above the maximum.
        info.smcMaxMeasurements = value;
    }
    info.smcGoodMeasurements = value;
    params->setJobDefaultAvgInfo(info);
    m_averagingEdited = m_averagingEdited || !sameAveraging(info, before);
}

// The reverse of onmSliderChanged(): a maximum lowered to 4 while 7 good measurements are required
// brings the good count down to 4 as well.
void SettingsMeasurementPage::onnSliderChanged(int value)
{
    UserParams* params = UserParams::instance();
    const JOB_AVERAGING_INFO_T before = params->getJobDefaultAvgInfo();
    JOB_AVERAGING_INFO_T info = before;
    if (m_mSlider->getValue() > value) {
        m_mSlider->setValue(value);
        info.smcGoodMeasurements = value;
    }
    info.smcMaxMeasurements = value;
    params->setJobDefaultAvgInfo(info);
    m_averagingEdited = m_averagingEdited || !sameAveraging(info, before);
}

// Sends the edited delay and averaging values and returns one sentence for each setting refused or
// not confirmed; an empty list means there is nothing to tell.
QStringList SettingsMeasurementPage::writeParameters()
{
    // The three switches were written as they were tapped; of the rest only
    // what the operator changed goes out.
    UserParams* params = UserParams::instance();
    const JOB_AVERAGING_INFO_T info = params->getJobDefaultAvgInfo();
    // The marks are copied and cleared before anything is sent, so a second call, as when the page
    // is destroyed after Back, does not send or report the same edits again.
    const bool delayEdited = m_delayEdited;
    const bool averagingEdited = m_averagingEdited;
    m_delayEdited = false;
    m_averagingEdited = false;
    QStringList refusals;

    if (delayEdited) {
        PARAMETER_CONTENT_TYPES timeout;
        const float wanted = params->getAutoMeasureTimeout();
        timeout.parameterFloat = wanted;
        if (CmdOut_SetParameter(PARAMETER_AUTO_MEASURE_TIMEOUT, timeout) != STATUS_OK) {
            // Only a value read back tells a refusal from an answer lost
            // after the service took the delay.
            PARAMETER_CONTENT_TYPES value;
            // Three outcomes: an unreadable delay stays as asked and is reported, a different one
            // replaces the edit in UserParams and is reported, and an equal one means the write
            // did arrive, so nothing is said.
            if (!SysAPI_GetParameter(PARAMETER_AUTO_MEASURE_TIMEOUT, value)) {
                refusals << tr("The instrument did not confirm the automatic measurement delay.");
            } else if (value.parameterFloat != wanted) {
                params->setAutoMeasureTimeout(value.parameterFloat);
                refusals << tr("The instrument keeps the automatic measurement delay at %1 s.")
                                .arg(QString::number(double(value.parameterFloat)));
            }
        }
    }
    if (averagingEdited) {
        PARAMETER_CONTENT_TYPES mode;
        mode.parameterString = SysAPI_MeasurementModeText(info.mode);
        // All four are written in this order even if an early one fails, because each has its own
        // place in the list. readBackAveraging() relies on the same places.
        const bool written[4] = {
            CmdOut_SetParameter(PARAMETER_MEASUREMENT_MODE, mode) == STATUS_OK,
            CmdOut_SetParameter(PARAMETER_SMC_GOOD_MEASUREMENTS, integerValue(info.smcGoodMeasurements)) == STATUS_OK,
            CmdOut_SetParameter(PARAMETER_SMC_MAX_MEASUREMENTS, integerValue(info.smcMaxMeasurements)) == STATUS_OK,
            CmdOut_SetParameter(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES, integerValue(info.averageNumber)) == STATUS_OK};
        if (!written[0] || !written[1] || !written[2] || !written[3]) {
            bool unconfirmed = false;
            const JOB_AVERAGING_INFO_T held = readBackAveraging(info, written, unconfirmed);
            // A known difference comes first: UserParams then takes what the service holds. Only
            // when nothing differs is a value that could be neither written nor read reported as
            // not confirmed; the edit then stays in UserParams.
            if (!sameAveraging(held, info)) {
                params->setJobDefaultAvgInfo(held);
                refusals << tr("The instrument keeps the measurement mode %1.")
                                .arg(getStringFromList(int(held.mode), JOB_AVERAGING_MODES_TABLE));
            } else if (unconfirmed) {
                refusals << tr("The instrument did not confirm the measurement mode.");
            }
        }
    }
    return refusals;
}

void SettingsMeasurementPage::on_BtnBack_clicked()
{
    // The writes run before backUnlessRefused() is entered, so it already has the full list of
    // refusals when it decides about leaving.
    backUnlessRefused(tr("Measurement Options Not Changed"), writeParameters());
}

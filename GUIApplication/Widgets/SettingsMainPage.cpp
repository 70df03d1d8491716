/*
 * Lists the settings as rows with their current values and opens the page behind a tapped row. A
 * table indexed by SETTINGS_T holds each entry's icon, name, status and row; updates change the
 * table first and writeRow() then copies it to the screen. Signals of the data manager trigger
 * these updates. The Wi-Fi name is fetched in the data manager's thread and comes back by a posted
 * call, while the table and the request flags are touched only in the user-interface thread.
 */
#include "SettingsMainPage.h"

#include "DataManager.h"
#include "FlickList.h"
#include "SettingsDisplayPage.h"
#include "SettingsLanguagePage.h"
#include "SettingsListSelectionItem.h"
#include "SettingsMeasurementPage.h"
#include "SettingsPowerOptionsPage.h"
#include "SettingsPowerPage.h"
#include "SettingsSystemAndDiagnosticsPage.h"
#include "SettingsVolumePage.h"
#include "SettingsWifiPage.h"
#include "UserParams.h"
#include "CrossThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSignalMapper>

namespace {

// Holds the name as untranslated source text; QT_TRANSLATE_NOOP only marks it for the translation
// files, and fillTable() translates it at run time.
struct Entry {
    const char* icon;
    const char* name;
};

// The order must follow SETTINGS_T, because the position is the setting: the fifth line, index 4,
// is SETTING_WIFI. A line left out would give the last entry null strings.
const Entry kEntries[NUM_SETTINGS] = {
    {":/Assets/settings_shutdown_icon.png", QT_TRANSLATE_NOOP("SettingsMainPage", "Power")},
    {":/Assets/settings_set_language_icon.png", QT_TRANSLATE_NOOP("SettingsMainPage", "Language")},
    {":/Assets/calibrating_icon.png", QT_TRANSLATE_NOOP("SettingsMainPage", "Calibration")},
    {":/Assets/settings_measure_icon.png", QT_TRANSLATE_NOOP("SettingsMainPage", "Measurement Options")},
    {":/Assets/settings_wifi_icon.png", QT_TRANSLATE_NOOP("SettingsMainPage", "Wi-Fi")},
    {":/Assets/settings_brightness_icon.png", QT_TRANSLATE_NOOP("SettingsMainPage", "Display Settings")},
    {":/Assets/settings_beeper_volume_icon.png", QT_TRANSLATE_NOOP("SettingsMainPage", "Beeper Volume")},
    {":/Assets/settings_power_options_icon.png", QT_TRANSLATE_NOOP("SettingsMainPage", "Power Saving Options")},
    {":/Assets/settings_diagnostics_icon.png", QT_TRANSLATE_NOOP("SettingsMainPage", "System & Diagnostics")},
};

} // namespace

// The table is filled before the rows are created, because onCreatePage() copies icons and names
// out of it.
SettingsMainPage::SettingsMainPage(QWidget* parent)
    : SettingsPage(tr("Settings"), QStringLiteral(":/Assets/settings_icon.png"), parent)
{
    fillTable();
    setBackIcon(QStringLiteral(":/Assets/jobs_button.png"));
    onCreatePage();
}

_SettingLookupTableItem SettingsMainPage::makeSettingLookupTableItem(const QString& icon, const QString& text,
                                                                     const QString& status,
                                                                     SettingsListSelectionItem* row)
{
    _SettingLookupTableItem item;
    item.iconResource = icon;
    item.settingText = text;
    item.statusText = status;
    item.objectPointer = row;
    return item;
}

// Keeps the row pointers, so it can run again after a language change, but empties each status;
// onUpdatePage() has to follow to fill them and to bring the new names to the rows.
void SettingsMainPage::fillTable()
{
    for (int i = 0; i < NUM_SETTINGS; ++i) {
        settingsLookupTable[i] = makeSettingLookupTableItem(QString::fromLatin1(kEntries[i].icon), tr(kEntries[i].name),
                                                            QString(), settingsLookupTable[i].objectPointer);
    }
}

// Any value outside the table, NUM_SETTINGS included, gives null, the same answer as for an entry
// that is not listed.
SettingsListSelectionItem* SettingsMainPage::row(SETTINGS_T setting) const
{
    return setting >= 0 && setting < NUM_SETTINGS ? settingsLookupTable[setting].objectPointer : nullptr;
}

QString SettingsMainPage::statusText(SETTINGS_T setting) const
{
    return setting >= 0 && setting < NUM_SETTINGS ? settingsLookupTable[setting].statusText : QString();
}

// Builds the rows, connects them and the data manager's signals, then fills in the values. The
// rows must exist before onUpdatePage(), which writes to them and asks for the Wi-Fi name only if
// that row is there.
void SettingsMainPage::onCreatePage()
{
    refreshSignalMapper();
    getSettingsList()->clear();
    const bool wifi = UserParams::instance()->getWifiEnabled();
    for (int i = SETTING_POWERDOWN; i <= SETTING_SYSTEM; ++i) {
        // Cleared before the Wi-Fi check, so a skipped entry has a null row, which row(),
        // writeRow() and the name request all take as not listed.
        settingsLookupTable[i].objectPointer = nullptr;
        if (i == SETTING_WIFI && !wifi)
            continue;
        auto* item = new SettingsListSelectionItem(this);
        settingsLookupTable[i].objectPointer = item;
        item->setBtnIcon(settingsLookupTable[i].iconResource);
        item->setBtnSettingText(settingsLookupTable[i].settingText);
        connect(item, &SettingsListSelectionItem::clicked, m_signalMapper, qOverload<>(&QSignalMapper::map));
        // The mapper turns a tap into the table index: the beeper volume row arrives in
        // onSettingSelected() as 6.
        m_signalMapper->setMapping(item, i);
        getSettingsList()->addWidget(item);
    }
    connect(m_signalMapper, &QSignalMapper::mappedInt, this, &SettingsMainPage::onSettingSelected);

    DataManager* dm = DataManager::instance();
    // Four of these signals refresh the whole page; the calibration signal and the finished Wi-Fi
    // load each rewrite only their own row.
    connect(dm, &DataManager::updateCalValid, this, &SettingsMainPage::onUpdateCalValid);
    connect(dm, &DataManager::displayBrightnessChanged, this, &SettingsMainPage::onUpdatePage);
    connect(dm, &DataManager::beeperVolumeChanged, this, &SettingsMainPage::onUpdatePage);
    connect(dm, &DataManager::wifiSettingsChanged, this, &SettingsMainPage::onUpdatePage);
    connect(dm, &DataManager::powerManagementLevelChanged, this, &SettingsMainPage::onUpdatePage);
    connect(dm, &DataManager::loadWifiSettingsComplete, this, &SettingsMainPage::onWifiLoaded);
    onUpdatePage();
}

// Takes out every double quote, not just an outer pair: "Lab" in quotes is shown as Lab, and a
// name of two quotes alone counts as not connected.
QString SettingsMainPage::wifiStatus(const QString& ssid)
{
    QString name = ssid;
    name.remove(QLatin1Char('"'));
    return name.isEmpty() ? tr("Not Connected") : name;
}

// Works out each status in the table first and then writes the rows in one pass. It also asks for
// a fresh Wi-Fi name, so it must not be called from the handler of that answer.
void SettingsMainPage::onUpdatePage()
{
    DataManager* dm = DataManager::instance();
    const SystemStatus status = dm->getSystemStatus();
    const UserParams* params = UserParams::instance();

    // The name known so far; a fresh one is asked for in the data manager's
    // thread, only while the entry is listed, so that a refresh never waits
    // on the service.
    settingsLookupTable[SETTING_WIFI].statusText = wifiStatus(dm->getWifiSSID());
    if (settingsLookupTable[SETTING_WIFI].objectPointer)
        requestWifiName();
    settingsLookupTable[SETTING_LANGUAGE].statusText = dm->getLanguageStringFromCode(params->getLanguageCode());
    settingsLookupTable[SETTING_VOLUME].statusText = QStringLiteral("%1%").arg(params->getBeeperVolume());
    settingsLookupTable[SETTING_DISPLAY].statusText = QStringLiteral("%1").arg(params->getDisplayBrightness());
    // A remaining value of zero or less counts as expired.
    const bool calValid = status.getCalState().nextExternalWhiteCal > 0;
    settingsLookupTable[SETTING_CALIBRATION].statusText = calValid ? tr("Valid") : tr("Expired");
    for (SETTINGS_T empty : {SETTING_POWERDOWN, SETTING_MEASUREMENT, SETTING_POWER, SETTING_SYSTEM})
        settingsLookupTable[empty].statusText.clear();

    // Also carries the names over, which is how a new language reaches the rows.
    for (int i = 0; i < NUM_SETTINGS; ++i)
        writeRow(SETTINGS_T(i));
    // Writes the calibration row once more, through the virtual slot, so that an override hears of
    // full refreshes too.
    onUpdateCalValid(calValid);
}

// Sends one request to the data manager's thread and lets later calls collapse into a single
// repeat. Three calls in quick succession give two requests: the first starts, the second and
// third only set m_wifiNameAgain, and the answer to the first starts one more.
void SettingsMainPage::requestWifiName()
{
    // One request at a time; a refresh during it asks again once it is done,
    // since the one running may have read the name before the change.
    if (m_wifiNamePending) {
        m_wifiNameAgain = true;
        return;
    }
    m_wifiNamePending = true;
    // Only the name, not the whole Wi-Fi load: the data manager has loaded
    // the list for the change itself, and every load it finishes rebuilds
    // an open Wi-Fi page once more.
    DataManager* dm = DataManager::instance();
    // The page may be closed before the answer comes. The pointer is only carried through the data
    // manager's thread and tested in the user-interface thread, where a deleted page shows as
    // null.
    QPointer<SettingsMainPage> self(this);
    postToThreadOf(dm, [dm, self] {
        dm->loadWifiSSID();
        // Back in the user-interface thread, where alone the page may be looked at.
        if (QCoreApplication* app = QCoreApplication::instance())
            postToThreadOf(app, [self] {
                if (self)
                    self->onWifiNameLoaded();
            });
    });
}

// The pending flag falls first, or the repeated request below would take itself for a running one
// and only set the other flag. The row is renewed by onWifiLoaded() and not by onUpdatePage(),
// which would ask for the name again after every answer, without end.
void SettingsMainPage::onWifiNameLoaded()
{
    m_wifiNamePending = false;
    onWifiLoaded();
    if (m_wifiNameAgain && settingsLookupTable[SETTING_WIFI].objectPointer) {
        m_wifiNameAgain = false;
        requestWifiName();
    }
}

// Serves both the data manager's full Wi-Fi load and the page's own name request, and takes the
// name already held without asking for a new one.
void SettingsMainPage::onWifiLoaded()
{
    settingsLookupTable[SETTING_WIFI].statusText = wifiStatus(DataManager::instance()->getWifiSSID());
    writeRow(SETTING_WIFI);
}

// An entry without a row is skipped, but its status stays in the table, where statusText() still
// finds it.
void SettingsMainPage::writeRow(SETTINGS_T setting)
{
    const _SettingLookupTableItem& entry = settingsLookupTable[setting];
    if (!entry.objectPointer)
        return;
    entry.objectPointer->setBtnStatusText(entry.statusText);
    entry.objectPointer->setBtnSettingText(entry.settingText);
}

void SettingsMainPage::onUpdateCalValid(bool calValid)
{
    settingsLookupTable[SETTING_CALIBRATION].statusText = calValid ? tr("Valid") : tr("Expired");
    writeRow(SETTING_CALIBRATION);
}

// Creates the chosen page as a child of this one and hands it to gotoNextPage(). Calibration
// returns early because it is a separate screen, and an unknown index returns before a null page
// could be passed on.
void SettingsMainPage::onSettingSelected(int settingVal)
{
    playSoundButtonClick();
    SettingsPage* page = nullptr;
    switch (settingVal) {
    case SETTING_POWERDOWN:
        page = new SettingsPowerPage(this);
        break;
    case SETTING_LANGUAGE:
        page = new SettingsLanguagePage(this);
        break;
    case SETTING_CALIBRATION:
        onGotoScreen(CAL_WIZARD_SCREEN_ID);
        return;
    case SETTING_MEASUREMENT:
        page = new SettingsMeasurementPage(this);
        break;
    case SETTING_WIFI:
        page = new SettingsWifiPage(this);
        break;
    case SETTING_DISPLAY:
        page = new SettingsDisplayPage(this);
        break;
    case SETTING_VOLUME:
        page = new SettingsVolumePage(this);
        break;
    case SETTING_POWER:
        page = new SettingsPowerOptionsPage(this);
        break;
    case SETTING_SYSTEM:
        page = new SettingsSystemAndDiagnosticsPage(this);
        break;
    default:
        return;
    }
    gotoNextPage(page);
}

// There is no settings page below this one to return to, so Back asks the owner to close the
// settings.
void SettingsMainPage::on_BtnBack_clicked()
{
    playSoundButtonClick();
    emit closeSettings();
}

// Changes only the table and the title; the rows keep the old language until onUpdatePage() runs.
void SettingsMainPage::onTranslate()
{
    fillTable();
    setTitle(tr("Settings"));
}

void SettingsMainPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // This order is needed: onTranslate() empties the statuses, and onUpdatePage() fills them
        // again in the new language.
        onTranslate();
        onUpdatePage();
    }
    SettingsPage::changeEvent(event);
}

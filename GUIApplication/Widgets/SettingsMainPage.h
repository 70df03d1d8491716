#ifndef SETTINGSMAINPAGE_H
#define SETTINGSMAINPAGE_H

#include "SettingsPage.h"

class QEvent;
class SettingsListSelectionItem;

typedef enum _SETTINGS_T {
    SETTING_POWERDOWN = 0,
    SETTING_LANGUAGE = 1,
    SETTING_CALIBRATION = 2,
    SETTING_MEASUREMENT = 3,
    SETTING_WIFI = 4,
    SETTING_DISPLAY = 5,
    SETTING_VOLUME = 6,
    SETTING_POWER = 7,
    SETTING_SYSTEM = 8,
    NUM_SETTINGS = 9
} SETTINGS_T;

struct _SettingLookupTableItem {
    QString iconResource;
    QString settingText;
    QString statusText;
    SettingsListSelectionItem* objectPointer = nullptr;
};

// The lowest settings page: one row per setting with its current value.
// Back leads to the job list by closing the settings screen.
class SettingsMainPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsMainPage(QWidget* parent = nullptr);

    // The entry's row, null when the entry is not listed.
    SettingsListSelectionItem* row(SETTINGS_T setting) const;
    QString statusText(SETTINGS_T setting) const;

signals:
    void closeSettings();

public slots:
    virtual void onUpdateCalValid(bool calValid);
    void onUpdatePage() override;

protected slots:
    virtual void onCreatePage();
    virtual void onTranslate();
    virtual void onSettingSelected(int settingVal);
    void on_BtnBack_clicked() override;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    // The network's name from the Wi-Fi load or the name request just finished.
    void onWifiLoaded();

private:
    static _SettingLookupTableItem makeSettingLookupTableItem(const QString& icon, const QString& text,
                                                              const QString& status, SettingsListSelectionItem* row);
    void fillTable();
    void writeRow(SETTINGS_T setting);
    static QString wifiStatus(const QString& ssid);
    void requestWifiName();
    void onWifiNameLoaded();

    _SettingLookupTableItem settingsLookupTable[NUM_SETTINGS];
    // The connected network's name was asked for and has not come yet.
    bool m_wifiNamePending = false;
    bool m_wifiNameAgain = false;
};

#endif

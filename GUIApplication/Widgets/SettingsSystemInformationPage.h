#ifndef SETTINGSSYSTEMINFORMATIONPAGE_H
#define SETTINGSSYSTEMINFORMATIONPAGE_H

#include "SettingsPage.h"

class SettingsListSelectionSystemInfo;

// The instrument's identity panel, "Restore Factory Settings" and "Open
// Source". Tapping the panel one more time than a service number adds the
// burn-in rows for the service technician.
class SettingsSystemInformationPage : public SettingsPage
{
    Q_OBJECT
public:
    // Taps on the panel that leave the burn-in rows hidden.
    static constexpr int kBurnInTaps = 7;

    explicit SettingsSystemInformationPage(QWidget* parent = nullptr);

    SettingsListSelectionSystemInfo* infoPanel() const { return m_panel; }

public slots:
    void onUpdatePage() override;

protected slots:
    virtual void onCreatePage();
    virtual void onSysInfoClicked();
    virtual void onBurnInTestElm();
    virtual void onBurnInTestOak();
    virtual void onBurnInTestYew();
    virtual void onRestoreFactorySettingsClicked();
    virtual void onOpenSourceClicked();

private:
    int m_timesClicked = 0;
    SettingsListSelectionSystemInfo* m_panel = nullptr;
};

#endif

#ifndef SETTINGSPOWERPAGE_H
#define SETTINGSPOWERPAGE_H

#include "DeletePopup.h"
#include "Instrument.h"
#include "SettingsPage.h"

#include <QPointer>

// "Power Off" and "Reboot", each confirmed in a yes/no popup before the
// power command goes to the service.
class SettingsPowerPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsPowerPage(QWidget* parent = nullptr);

public slots:
    void onUpdatePage() override;

protected slots:
    virtual void onCreatePage();
    virtual void onPowerOptionSelected(int option);
    virtual void onPopupConfirmed();

private:
    POWER_T m_currentPower = NUM_POWERS;
    QPointer<DeletePopup> m_popup;
};

#endif

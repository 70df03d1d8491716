#ifndef POWERDOWNPOPUP_H
#define POWERDOWNPOPUP_H

#include "Instrument.h"
#include "PopupPanel.h"

#include <functional>

namespace Ui {
class PowerDownPopup;
}

// Power off, reboot or cancel. The buttons play no sound; the popup stays
// until the instrument goes down or Cancel is pressed.
class PowerDownPopup : public PopupPanel
{
    Q_OBJECT
public:
    // What the action buttons call. Replaceable, so no test can switch the
    // machine off; the default sends the service's power command.
    using PowerFunction = std::function<STATUS_T(POWER_T)>;
    static void setPowerFunction(PowerFunction function);
    static PowerFunction powerFunction();

    explicit PowerDownPopup(QWidget* parent = nullptr);
    ~PowerDownPopup() override;

private slots:
    void on_BtnPowerOff_clicked();
    void on_BtnReboot_clicked();
    void on_BtnCancel_clicked();

private:
    // The form has no standby button; not a slot, so the form's connection
    // by name does not look for one.
    void on_BtnStandby_clicked();

    static void power(POWER_T action);

    Ui::PowerDownPopup* ui;
};

#endif

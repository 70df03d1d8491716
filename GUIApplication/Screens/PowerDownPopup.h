#ifndef POWERDOWNPOPUP_H
#define POWERDOWNPOPUP_H

#include "Instrument.h"
#include "PopupPanel.h"

namespace Ui {
class PowerDownPopup;
}

// Power off, reboot or cancel. The buttons play no sound; the popup stays
// until the instrument goes down or Cancel is pressed. The actions go to the
// service's power command, whose local fallback is replaceable (tests).
class PowerDownPopup : public PopupPanel
{
    Q_OBJECT
public:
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

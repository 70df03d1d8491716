#ifndef POWERDOWNPOPUP_H
#define POWERDOWNPOPUP_H

#include "Instrument.h"
#include "PopupPanel.h"

namespace Ui {
class PowerDownPopup;
}

// Power off, reboot or cancel. The buttons play no sound. The popup only
// asks: a choice goes to whoever opened it (chosen), which sends it, or
// holds it until what must be read first is read, and tells the popup how
// it ended (endChoice). Until then the two actions wait; Cancel stays, and
// calls a held choice off (cancelled) as it closes the popup.
class PowerDownPopup : public PopupPanel
{
    Q_OBJECT
public:
    explicit PowerDownPopup(QWidget* parent = nullptr);
    ~PowerDownPopup() override;

    // The choice ended: answered (accepted or refused), the question goes;
    // otherwise (called off, or the service out of reach while the
    // instrument goes down by itself) it is the operator's again.
    void endChoice(bool answered);

signals:
    void chosen(POWER_T action);
    void cancelled();

private slots:
    void on_BtnPowerOff_clicked();
    void on_BtnReboot_clicked();
    void on_BtnCancel_clicked();

private:
    // The form has no standby button; not a slot, so the form's connection
    // by name does not look for one.
    void on_BtnStandby_clicked();

    void choose(POWER_T action);
    void setActionsEnabled(bool enabled);

    Ui::PowerDownPopup* ui;
};

#endif

#ifndef POWERDOWNPOPUP_H
#define POWERDOWNPOPUP_H

#include "Instrument.h"
#include "PopupPanel.h"

#include <memory>

namespace Ui {
class PowerDownPopup;
}

class ScreenMaster;

// Power off, reboot or cancel. The buttons play no sound. The actions go to
// the service's power command, whose local fallback is replaceable (tests).
// An accepted action closes the popup (the screen manager says what the
// instrument does); a refused one closes it and is said by the screen
// manager (powerRefused where there is none); with the service out of reach
// the popup stays while the instrument goes down by itself, or until Cancel.
// Before the command, what the operator changed on the screens and has not
// sent yet is written; what the service did not take is said first, each as
// a notice of the screen manager's that follows the operator, and the
// command goes once each has been read, also when the popup has gone with
// its screen meanwhile. Cancel calls it off until then; a notice closed
// without its OK gives the question back whole.
class PowerDownPopup : public PopupPanel
{
    Q_OBJECT
public:
    explicit PowerDownPopup(QWidget* parent = nullptr);
    ~PowerDownPopup() override;

signals:
    void powerRefused(const QString& headerText, const QString& messageText);

private slots:
    void on_BtnPowerOff_clicked();
    void on_BtnReboot_clicked();
    void on_BtnCancel_clicked();

private:
    // The form has no standby button; not a slot, so the form's connection
    // by name does not look for one.
    void on_BtnStandby_clicked();

    // Held apart from the popup, which may go with its screen before the
    // notices it waits on are read.
    struct HeldChoice;

    // The command, once the edits not yet sent are written.
    void choose(POWER_T action);
    void power(POWER_T action);
    // A notice the held choice waits on has gone, read or not.
    static void onNoticeGone(const std::shared_ptr<HeldChoice>& held, bool answered);
    // The held command, sent by the popup if it is still up.
    static void sendHeld(const std::shared_ptr<HeldChoice>& held);
    // What a refused command tells the operator, through the screen manager.
    static void sayRefused(ScreenMaster* master, POWER_T action, STATUS_T status);
    void setActionsEnabled(bool enabled);
    void release();

    Ui::PowerDownPopup* ui;
    std::shared_ptr<HeldChoice> m_held;
};

#endif

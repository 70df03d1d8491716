#ifndef POWERDOWNPOPUP_H
#define POWERDOWNPOPUP_H

#include "Instrument.h"
#include "PopupPanel.h"

namespace Ui {
class PowerDownPopup;
}

// Power off, reboot or cancel. The buttons play no sound. The actions go to
// the service's power command, whose local fallback is replaceable (tests).
// An accepted action closes the popup (the screen manager says what the
// instrument does); a refused one closes it and raises powerRefused with
// what to tell the operator; with the service out of reach the popup stays
// while the instrument goes down by itself, or until Cancel. Before the
// command, what the operator changed on the screens and has not sent yet is
// written; what the service did not take is raised as editsRefused, and the
// command goes once the operator has read each.
class PowerDownPopup : public PopupPanel
{
    Q_OBJECT
public:
    explicit PowerDownPopup(QWidget* parent = nullptr);
    ~PowerDownPopup() override;

signals:
    void powerRefused(const QString& headerText, const QString& messageText);
    void editsRefused(const QString& headerText, const QString& messageText);

public slots:
    // One notice of editsRefused answered.
    void onRefusalRead();

private slots:
    void on_BtnPowerOff_clicked();
    void on_BtnReboot_clicked();
    void on_BtnCancel_clicked();

private:
    // The form has no standby button; not a slot, so the form's connection
    // by name does not look for one.
    void on_BtnStandby_clicked();

    // The command, once the edits not yet sent are written.
    void choose(POWER_T action);
    void power(POWER_T action);
    void setButtonsEnabled(bool enabled);

    Ui::PowerDownPopup* ui;
    // Chosen and held back while notices of refused edits are unread.
    POWER_T m_chosen = NUM_POWERS;
    int m_unreadRefusals = 0;
};

#endif

#ifndef STATUSBAR_H
#define STATUSBAR_H

#include "Instrument.h"
#include "SystemStatus.h"
#include "XPushButton.h"

#include <QDateTime>
#include <QVariant>

namespace Ui {
class StatusBar;
}

// The strip at the top of the job list: calibration validity, Wi-Fi, battery
// and clock, following every status snapshot. Icons are chosen by dynamic
// properties matched in the labels' style sheets, and redrawn only when what
// they show changes.
class StatusBar : public XPushButton
{
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);
    ~StatusBar() override;

    void updateWidget(QWidget* widget, const QString& property, const QVariant& value);
    void setStatusBarToTop();

public slots:
    void onSystemStatusUpdated(SystemStatus newStatus);
    void onUpdateSystemTime(QDateTime time);
    void onUpdateWifi(WIFI_STATUS_T state, int level);
    void onUpdateBattery(BATTERY_STATUS_T state, int percent);
    void onUpdateCalValid(bool calValid);

private:
    Ui::StatusBar* ui;
    WIFI_STATUS_T m_currentWifiState = NUM_OF_WIFI_STATUS_TYPES;
    bool m_currentCalValid = true;
    int m_currentBatteryLevel = -1;
    int m_currentWifiLevel = -1;
    BATTERY_STATUS_T m_currentBatteryState = NUM_OF_BATTERY_STATUS;
};

#endif

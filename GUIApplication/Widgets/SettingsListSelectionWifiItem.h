#ifndef SETTINGSLISTSELECTIONWIFIITEM_H
#define SETTINGSLISTSELECTIONWIFIITEM_H

#include "FlickButton.h"
#include "Instrument.h"

#include <QPixmap>
#include <QString>

typedef enum _WIFI_LEVEL_T {
    WIFI_LEVEL_0 = 0,
    WIFI_LEVEL_1 = 1,
    WIFI_LEVEL_2 = 2,
    WIFI_LEVEL_3 = 3,
    WIFI_LEVEL_NOT_CONNECTED = 4,
    NUM_WIFI_LEVELS = 5
} WIFI_LEVEL_T;

namespace Ui {
class SettingsListSelectionWifiItem;
}

// One network of the Wi-Fi page: its name, its authentication, its signal
// level and, for a known network, the delete icon that forgets it. The row
// keeps a copy of the network it shows.
class SettingsListSelectionWifiItem : public FlickButton
{
    Q_OBJECT
public:
    explicit SettingsListSelectionWifiItem(QWidget* parent = nullptr);
    ~SettingsListSelectionWifiItem() override;

    void setBtnSettingText(const QString& text);
    void setBtnStatusText(const QString& text);
    QString getBtnSettingText() const;
    QString getBtnStatusText() const;
    void setBtnIcon(const QPixmap& icon);
    void setBtnIcon(const QString& iconPath);
    void showWifiIcon(bool show);
    void showDeleteIcon(bool show);
    // The level's picture; the levels beyond the third clear it.
    void setWifiState(WIFI_LEVEL_T level);
    // Only the pressed feedback: the row clicks either way.
    void setClickable(bool clickable);
    void setNetworkDescription(const NETWORK_DESCRIPTION_T& networkDescription);
    NETWORK_DESCRIPTION_T getNetworkDescription() const;

signals:
    void deleteClicked();

public slots:
    void sendClick() override;

private:
    Ui::SettingsListSelectionWifiItem* ui;
    NETWORK_DESCRIPTION_T m_NetworkDescription;
};

#endif

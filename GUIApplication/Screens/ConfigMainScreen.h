#ifndef CONFIGMAINSCREEN_H
#define CONFIGMAINSCREEN_H

#include "DaddyPanel.h"

#include <QPointer>

class SettingsNavigator;

namespace Ui {
class ConfigMainScreen;
}

// The settings screen: one navigator of settings pages filling it. Other
// screens asked for by the pages open above it, their popups belong to it,
// and Back on the main page closes it.
class ConfigMainScreen : public DaddyPanel
{
    Q_OBJECT
public:
    explicit ConfigMainScreen(QWidget* parent);
    ~ConfigMainScreen() override;

    SettingsNavigator* navigator() const;
    // Every page of the navigator, the top one first.
    QVector<EditRefusal> writeUnsentEdits() override;

protected:
    void changeEvent(QEvent* event) override;

protected slots:
    void onCloseSettings();

private slots:
    void onRefusedOnLeaving(const QString& header, const QString& message);
    void onPowerNotDone(POWER_T action);
    void onNoticeForOperator(const QString& header, const QString& message);

private:
    Ui::ConfigMainScreen* ui;
    // The pages' last notice, while unread.
    QPointer<PopupPanel> m_pageNotice;
};

#endif

#ifndef SETTINGSLISTSELECTIONPOWERINFO_H
#define SETTINGSLISTSELECTIONPOWERINFO_H

#include <QWidget>

namespace Ui {
class SettingsListSelectionPowerInfo;
}

// A summary of the power-saving stages: when the display dims, when standby
// begins and when the instrument powers off, each counted from the start.
class SettingsListSelectionPowerInfo : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsListSelectionPowerInfo(QWidget* parent = nullptr);
    ~SettingsListSelectionPowerInfo() override;

    // "1 hour 2 minutes and 5 seconds"; hours only from an hour on, minutes
    // only from a minute on.
    QString beautifyTimeText(int seconds) const;

protected slots:
    void onUpdate();

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::SettingsListSelectionPowerInfo* ui;
};

#endif

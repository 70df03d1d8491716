/*
 * Turns three stored delays into points in time and shows them as text. Each delay counts from the
 * end of the stage before, so onUpdate adds them up in order. It runs at construction, on each of
 * the three DataManager signals and after a language change, and reads UserParams anew each time.
 */
#include "SettingsListSelectionPowerInfo.h"

#include "DataManager.h"
#include "UserParams.h"

#include "ui_SettingsListSelectionPowerInfo.h"

#include <QEvent>

SettingsListSelectionPowerInfo::SettingsListSelectionPowerInfo(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SettingsListSelectionPowerInfo)
{
    ui->setupUi(this);
    DataManager* dm = DataManager::instance();
    connect(dm, &DataManager::powerDisplayOffTimeChanged, this, &SettingsListSelectionPowerInfo::onUpdate);
    connect(dm, &DataManager::powerStandbyTimeChanged, this, &SettingsListSelectionPowerInfo::onUpdate);
    connect(dm, &DataManager::powerOffTimeChanged, this, &SettingsListSelectionPowerInfo::onUpdate);
    onUpdate();
}

SettingsListSelectionPowerInfo::~SettingsListSelectionPowerInfo()
{
    delete ui;
}

void SettingsListSelectionPowerInfo::onUpdate()
{
    const UserParams* params = UserParams::instance();
    const int dim = params->getPowerDisplayOffTime();
    ui->lblDim->setText(beautifyTimeText(dim));
    // With delays of 60, 120 and 300 seconds the three labels stand for 60, 180 and 480 seconds.
    const int standby = dim + params->getPowerStandbyTime();
    ui->lblStandby->setText(beautifyTimeText(standby));
    const int off = standby + params->getPowerOffTime();
    ui->lblPowerOff->setText(beautifyTimeText(off));
}

QString SettingsListSelectionPowerInfo::beautifyTimeText(int seconds) const
{
    QString text;
    int hours = 0;
    int minutes = 0;
    if (seconds >= 3600) {
        hours = seconds / 3600;
        text = (hours < 2 ? tr("%1 hour ") : tr("%1 hours ")).arg(hours);
    }
    if (seconds >= 60) {
        // Below 3600 seconds hours is still 0 and nothing is taken off; 3725 gives 1 hour, (3725 -
        // 3600) / 60 = 2 minutes and 5 seconds.
        minutes = (seconds - hours * 3600) / 60;
        text += tr("%1 minutes and ").arg(minutes);
    }
    text += tr("%1 seconds").arg(seconds - hours * 3600 - minutes * 60);
    return text;
}

void SettingsListSelectionPowerInfo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Can put the form's own texts back into the labels, so onUpdate has to follow to restore
        // the times.
        ui->retranslateUi(this);
        onUpdate();
    }
    QWidget::changeEvent(event);
}

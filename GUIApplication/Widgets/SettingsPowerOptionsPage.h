#ifndef SETTINGSPOWEROPTIONSPAGE_H
#define SETTINGSPOWEROPTIONSPAGE_H

#include "SettingsPage.h"

#include <QStringList>

class SettingsListSelectionCompressedSliderItem;

// The power-saving times: until the display dims, until standby and until
// power off, each of which may be "never". The edits stay in the user
// parameters and are written on Back, before a power command the operator
// chose with the page open or, should the page be closed another way, when
// it goes away: only the times that differ from those the service holds. A
// time the service refuses on Back keeps the page, which then shows what
// the service holds, and a notice says so; one refused before a power
// command is said before it goes, and one refused as the page goes another
// way on the screen the operator comes to.
class SettingsPowerOptionsPage : public SettingsPage
{
    Q_OBJECT
public:
    // The top of each slider stands for "never", stored as 0 seconds.
    static constexpr int kNeverPosition = 120;

    explicit SettingsPowerOptionsPage(QWidget* parent = nullptr);
    ~SettingsPowerOptionsPage() override;

    EditRefusal writeUnsentEdits() override;
    bool hasPendingEdits() const;

public slots:
    void onUpdatePage() override;

protected slots:
    void on_BtnBack_clicked() override;
    virtual void onCreatePage();
    virtual void onPowerDimmerChanged(int value);
    virtual void onPowerStandbyChanged(int value);
    virtual void onPowerSliderChanged(int value);

private:
    // The service announced a new time at place (dimmer, standby, power off).
    void onServiceTimeChanged(int place);
    SettingsListSelectionCompressedSliderItem* addSection(const QString& header, int minimum, int pageStep,
                                                         const QString& summary);
    // The slider's summary of the time at place.
    QString summaryText(int place) const;
    // A refusal: the service keeps seconds for the time at place.
    QString keptText(int place, int seconds) const;
    // The changed times in order; a refused write is read back, so the user
    // parameters hold what the service holds. What the service did not
    // take, one sentence each.
    QStringList writeParameters();

    static constexpr int kTimes = 3;

    SettingsListSelectionCompressedSliderItem* m_powerSlider = nullptr;
    SettingsListSelectionCompressedSliderItem* m_dimmerSlider = nullptr;
    SettingsListSelectionCompressedSliderItem* m_standbySlider = nullptr;
    // Dimmer, standby, power off: as the service holds them, as far as known.
    int m_heldTimes[kTimes] = {};
};

#endif

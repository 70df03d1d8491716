#ifndef SETTINGSVOLUMEPAGE_H
#define SETTINGSVOLUMEPAGE_H

#include "SettingsPage.h"

class SettingsListSelectionSliderItem;

// One slider for the beeper volume, 0 to 100; each value the operator
// settles on is stored and sent at once, with a click at the new volume.
class SettingsVolumePage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsVolumePage(QWidget* parent = nullptr);

public slots:
    void onUpdatePage() override;

protected slots:
    virtual void onSliderChanged(int value);
    virtual void onCreatePage();

private:
    SettingsListSelectionSliderItem* m_beeperSlider = nullptr;
};

#endif

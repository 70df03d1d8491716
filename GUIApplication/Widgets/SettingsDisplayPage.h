#ifndef SETTINGSDISPLAYPAGE_H
#define SETTINGSDISPLAYPAGE_H

#include "SettingsPage.h"

class SettingsListSelectionSliderItem;

// One slider for the display brightness, 1 to 100, sent at once.
class SettingsDisplayPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsDisplayPage(QWidget* parent = nullptr);

public slots:
    void onUpdatePage() override;

protected slots:
    virtual void onSliderChanged(int value);
    virtual void onCreatePage();

private:
    SettingsListSelectionSliderItem* m_brightnessSlider = nullptr;
};

#endif

#ifndef SETTINGSLISTSELECTIONSYSTEMINFO_H
#define SETTINGSLISTSELECTIONSYSTEMINFO_H

#include "ClickableLabel.h"

namespace Ui {
class SettingsListSelectionSystemInfo;
}

// The instrument's identity and software versions in one tall panel, read
// from the service once, when the panel is built; a value the service does
// not give stays empty.
class SettingsListSelectionSystemInfo : public ClickableLabel
{
    Q_OBJECT
public:
    explicit SettingsListSelectionSystemInfo(QWidget* parent = nullptr);
    ~SettingsListSelectionSystemInfo() override;

private:
    Ui::SettingsListSelectionSystemInfo* ui;
};

#endif

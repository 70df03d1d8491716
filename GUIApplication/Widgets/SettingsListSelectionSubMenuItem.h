#ifndef SETTINGSLISTSELECTIONSUBMENUITEM_H
#define SETTINGSLISTSELECTIONSUBMENUITEM_H

#include "FlickButton.h"

namespace Ui {
class SettingsListSelectionSubMenuItem;
}

// A settings row with a name and an arrow: opens a sub-page or starts an action.
class SettingsListSelectionSubMenuItem : public FlickButton
{
    Q_OBJECT
public:
    explicit SettingsListSelectionSubMenuItem(const QString& text, QWidget* parent = nullptr);
    ~SettingsListSelectionSubMenuItem() override;

    void setText(const QString& text);
    QString getText() const;

private:
    Ui::SettingsListSelectionSubMenuItem* ui;
};

#endif

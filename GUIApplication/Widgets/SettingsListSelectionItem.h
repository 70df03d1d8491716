#ifndef SETTINGSLISTSELECTIONITEM_H
#define SETTINGSLISTSELECTIONITEM_H

#include "FlickButton.h"

namespace Ui {
class SettingsListSelectionItem;
}

// A settings row with an icon, the setting's name, its current value and an arrow.
class SettingsListSelectionItem : public FlickButton
{
    Q_OBJECT
public:
    explicit SettingsListSelectionItem(QWidget* parent = nullptr);
    ~SettingsListSelectionItem() override;

    void setBtnIcon(const QPixmap& icon);
    void setBtnIcon(const QString& iconPath);
    void setArrowIcon(const QPixmap& icon);
    void setArrowIcon(const QString& iconPath);
    void setBtnSettingText(const QString& text);
    void setBtnStatusText(const QString& text);
    QString getBtnSettingText() const;
    QString getBtnStatusText() const;
    // Only the pressed feedback: the row clicks either way.
    void setClickable(bool clickable);
    void showArrow(bool show);

private:
    Ui::SettingsListSelectionItem* ui;
};

#endif

#ifndef SETTINGSLISTSELECTIONTOGGLEITEM_H
#define SETTINGSLISTSELECTIONTOGGLEITEM_H

#include "FlickButton.h"

class XPushButton;

namespace Ui {
class SettingsListSelectionToggleItem;
}

// A settings row with a name and an on/off switch. The switch reports its
// taps through checkedStateChanged(); a tap elsewhere on the row is the
// row's own clicked().
class SettingsListSelectionToggleItem : public FlickButton
{
    Q_OBJECT
public:
    explicit SettingsListSelectionToggleItem(QWidget* parent = nullptr);
    SettingsListSelectionToggleItem(const QString& text, bool checked, QWidget* parent = nullptr);
    ~SettingsListSelectionToggleItem() override;

    virtual void setText(const QString& text);
    // Never emits checkedStateChanged: only a tap on the switch does.
    virtual void setButtonChecked(bool checked);
    virtual bool isChecked() const;

    QString text() const;
    XPushButton* switchButton() const;

signals:
    void checkedStateChanged(bool state);

public slots:
    // The switch only; the row itself stays enabled and still clicks.
    virtual void setEnabled(bool enabled);

protected:
    virtual void init();

private slots:
    void on_pushButton_clicked(bool checked);

private:
    Ui::SettingsListSelectionToggleItem* ui = nullptr;
};

#endif

#ifndef SETTINGSLISTSELECTIONCHECKABLEITEM_H
#define SETTINGSLISTSELECTIONCHECKABLEITEM_H

#include "FlickButton.h"

namespace Ui {
class SettingsListSelectionCheckableItem;
}

// A settings row with a check mark, standing for one value of its page.
// A tap flips the mark before the row reports the click; unchecking the
// other rows is the page's business.
class SettingsListSelectionCheckableItem : public FlickButton
{
    Q_OBJECT
public:
    explicit SettingsListSelectionCheckableItem(QWidget* parent = nullptr);
    SettingsListSelectionCheckableItem(int param, const QString& text, bool checked, QWidget* parent = nullptr);
    ~SettingsListSelectionCheckableItem() override;

    void setText(const QString& text);
    QString getText() const;
    // The row takes the font; its text a bold 15-point copy of it.
    void setFont(const QFont& font);
    void setChecked(bool checked);
    bool getChecked() const { return m_checked; }
    void setParam(int param) { m_param = param; }
    int getParam() const { return m_param; }

public slots:
    void sendClick() override;

private:
    void init();

    bool m_checked = false;
    int m_param = 0;
    Ui::SettingsListSelectionCheckableItem* ui = nullptr;
};

#endif

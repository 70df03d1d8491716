#ifndef SETTINGSLISTSELECTIONPROGRESSITEM_H
#define SETTINGSLISTSELECTIONPROGRESSITEM_H

#include <QWidget>

namespace Ui {
class SettingsListSelectionProgressItem;
}

// A settings row with a filled bar, "N% Full" and the count with its word.
class SettingsListSelectionProgressItem : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsListSelectionProgressItem(QWidget* parent = nullptr);
    ~SettingsListSelectionProgressItem() override;

    // The range and the count are kept as set: the texts tell the count, and
    // the bar shows it held within the range (full beyond the maximum, also
    // a maximum of no room at all).
    void setMinValue(int value);
    void setMaxValue(int value);
    void setValue(int value);
    // The word shown after the count.
    void setSummaryText(const QString& text);

public slots:
    void onUpdate();

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::SettingsListSelectionProgressItem* ui;
    QString m_valueType;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
};

#endif

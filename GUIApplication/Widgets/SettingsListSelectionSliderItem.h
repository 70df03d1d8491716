#ifndef SETTINGSLISTSELECTIONSLIDERITEM_H
#define SETTINGSLISTSELECTIONSLIDERITEM_H

#include <QWidget>

namespace Ui {
class SettingsListSelectionSliderItem;
}

// A tall settings row with a slider: its name, the value in large digits,
// the minimum and the maximum (or "Never").
// The page hears of a value only when the operator has finished with the
// slider (released the handle, or a step or page step), and then of the
// position reached; never while dragging and never for its own setValue().
class SettingsListSelectionSliderItem : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsListSelectionSliderItem(QWidget* parent = nullptr);
    ~SettingsListSelectionSliderItem() override;

    void setMinValue(int value);
    void setMaxValue(int value);
    // The maximum stands for "Never"; the value labels follow at the next change.
    void allowNever(bool allow);
    bool isNeverAllowed() const { return m_bAllowNever; }
    void setValue(int value);
    int getValue() const;
    void setPageStep(int step);
    void setSummaryText(const QString& text);

signals:
    void sliderChanged(int value);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_horizontalSlider_valueChanged(int value);
    void onActionTriggered(int action);
    void onSliderReleased();

private:
    Ui::SettingsListSelectionSliderItem* ui;
    bool m_bAllowNever = false;
};

#endif

#ifndef SETTINGSLISTSELECTIONCOMPRESSEDSLIDERITEM_H
#define SETTINGSLISTSELECTIONCOMPRESSEDSLIDERITEM_H

#include <QWidget>

namespace Ui {
class SettingsListSelectionCompressedSliderItem;
}

// The compact slider row: the name with the value at its right, the slider,
// the minimum and the maximum (or "Never").
// The page hears of a value only when the operator has finished with the
// slider (released the handle, or a step or page step), and then of the
// position reached; never while dragging and never for its own setValue().
class SettingsListSelectionCompressedSliderItem : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsListSelectionCompressedSliderItem(QWidget* parent = nullptr);
    ~SettingsListSelectionCompressedSliderItem() override;

    void setMinValue(int value);
    void setMaxValue(int value);
    // The maximum stands for "Never"; the value labels follow at the next change.
    void allowNever(bool allow);
    // The word at the maximum when it stands for "Never", as the row shows it.
    static QString neverText();
    bool isNeverAllowed() const { return m_bAllowNever; }
    void setValue(int value);
    int getValue() const;
    // The value as the page holds it, where the slider's steps cannot show it
    // (until the position next changes).
    void showValueText(const QString& text);
    void setPageStep(int step);
    void setSummaryText(const QString& text);
    // The last row of a list draws no cell, so no divider below it.
    void setLastInList(bool lastInList);
    bool isLastInList() const { return m_lastInList; }

signals:
    void sliderChanged(int value);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_horizontalSlider_valueChanged(int value);
    void onActionTriggered(int action);
    void onSliderReleased();

private:
    Ui::SettingsListSelectionCompressedSliderItem* ui;
    bool m_bAllowNever = false;
    bool m_lastInList = false;
};

#endif

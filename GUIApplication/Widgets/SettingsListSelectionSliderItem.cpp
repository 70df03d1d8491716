/*
 * Joins a horizontal slider to labels for its range, its value and its caption. The slider's value
 * signal only repaints the labels through SettingsSliderRow, while its release and action signals
 * lead to sliderChanged(), the one signal meant for the page. The "Never" flag is handed to each
 * repaint of the maximum and the value, so a change of the flag, the maximum or the language
 * redraws the maximum label.
 */
#include "SettingsListSelectionSliderItem.h"

#include "SettingsSliderRow.h"

#include "ui_SettingsListSelectionSliderItem.h"

#include <QEvent>

SettingsListSelectionSliderItem::SettingsListSelectionSliderItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SettingsListSelectionSliderItem)
{
    ui->setupUi(this);
    connect(ui->horizontalSlider, &QSlider::sliderReleased, this, &SettingsListSelectionSliderItem::onSliderReleased);
    connect(ui->horizontalSlider, &QSlider::actionTriggered, this, &SettingsListSelectionSliderItem::onActionTriggered);
}

SettingsListSelectionSliderItem::~SettingsListSelectionSliderItem()
{
    delete ui;
}

void SettingsListSelectionSliderItem::setMinValue(int value)
{
    ui->horizontalSlider->setMinimum(value);
    ui->labelMinText->setText(QString::number(value));
}

// The slider takes the new maximum first, because showMaximum() is handed the slider and not the
// number.
void SettingsListSelectionSliderItem::setMaxValue(int value)
{
    ui->horizontalSlider->setMaximum(value);
    SettingsSliderRow::showMaximum(ui->horizontalSlider, ui->labelMaxText, m_bAllowNever, tr("Never"));
}

void SettingsListSelectionSliderItem::allowNever(bool allow)
{
    m_bAllowNever = allow;
    SettingsSliderRow::showMaximum(ui->horizontalSlider, ui->labelMaxText, m_bAllowNever, tr("Never"));
}

void SettingsListSelectionSliderItem::setValue(int value)
{
    // Only a slider action reports a value, so this one stays with the page.
    ui->horizontalSlider->setValue(value);
}

// During a drag without tracking this is still the value from before the drag, not the handle's
// position.
int SettingsListSelectionSliderItem::getValue() const
{
    return ui->horizontalSlider->value();
}

void SettingsListSelectionSliderItem::setPageStep(int step)
{
    ui->horizontalSlider->setPageStep(step);
}

void SettingsListSelectionSliderItem::setSummaryText(const QString& text)
{
    ui->labelSummaryText->setText(text);
}

// No connect() names this slot: setupUi() joins it by its on_object_signal name, so renaming the
// slot or the slider cuts the labels off from the value.
void SettingsListSelectionSliderItem::on_horizontalSlider_valueChanged(int value)
{
    SettingsSliderRow::showValue(ui->horizontalSlider, ui->labelEntryField, ui->labelMaxText, m_bAllowNever, value);
}

void SettingsListSelectionSliderItem::onActionTriggered(int action)
{
    // The position has moved by the step, the value not yet: send the position.
    if (SettingsSliderRow::actionReports(action))
        emit sliderChanged(ui->horizontalSlider->sliderPosition());
}

void SettingsListSelectionSliderItem::onSliderReleased()
{
    // Without tracking the value trails the handle; the position is where it was let go.
    emit sliderChanged(ui->horizontalSlider->sliderPosition());
}

void SettingsListSelectionSliderItem::changeEvent(QEvent* event)
{
    // "Never" is the only word translated here; the caption is the caller's, who sets it again
    // through setSummaryText().
    if (event->type() == QEvent::LanguageChange)
        SettingsSliderRow::showMaximum(ui->horizontalSlider, ui->labelMaxText, m_bAllowNever, tr("Never"));
    QWidget::changeEvent(event);
}

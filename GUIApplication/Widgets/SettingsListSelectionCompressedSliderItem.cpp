/*
 * Joins a slider to its value, minimum and maximum labels and reports finished operator input. Two
 * paths leave the slider: valueChanged refreshes the value label, whoever moved it, while a
 * release or an accepted action emits sliderChanged for the page. SettingsSliderRow decides which
 * actions count and is given m_bAllowNever whenever the value or the maximum is to be shown.
 */
#include "SettingsListSelectionCompressedSliderItem.h"

#include "SettingsSliderRow.h"

#include "ui_SettingsListSelectionCompressedSliderItem.h"

#include <QEvent>

SettingsListSelectionCompressedSliderItem::SettingsListSelectionCompressedSliderItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SettingsListSelectionCompressedSliderItem)
{
    // setupUi also connects on_horizontalSlider_valueChanged by its name, so renaming that slot
    // breaks the link without a compile error.
    ui->setupUi(this);
    ui->labelSummaryText->setAutoSize(true);
    connect(ui->horizontalSlider, &QSlider::sliderReleased, this, &SettingsListSelectionCompressedSliderItem::onSliderReleased);
    connect(ui->horizontalSlider, &QSlider::actionTriggered, this, &SettingsListSelectionCompressedSliderItem::onActionTriggered);
}

SettingsListSelectionCompressedSliderItem::~SettingsListSelectionCompressedSliderItem()
{
    delete ui;
}

void SettingsListSelectionCompressedSliderItem::setMinValue(int value)
{
    // A new limit can push the value into the range, which refreshes the value label but emits no
    // sliderChanged.
    ui->horizontalSlider->setMinimum(value);
    ui->labelMinText->setText(QString::number(value));
}

void SettingsListSelectionCompressedSliderItem::setMaxValue(int value)
{
    ui->horizontalSlider->setMaximum(value);
    // Runs after setMaximum, because showMaximum is handed the slider and not the new value.
    SettingsSliderRow::showMaximum(ui->horizontalSlider, ui->labelMaxText, m_bAllowNever, neverText());
}

void SettingsListSelectionCompressedSliderItem::allowNever(bool allow)
{
    // Stored first: showMaximum here and showValue at a later change both get the flag.
    m_bAllowNever = allow;
    SettingsSliderRow::showMaximum(ui->horizontalSlider, ui->labelMaxText, m_bAllowNever, neverText());
}

QString SettingsListSelectionCompressedSliderItem::neverText()
{
    return tr("Never");
}

void SettingsListSelectionCompressedSliderItem::setValue(int value)
{
    // Only a slider action reports a value, so this one stays with the page.
    ui->horizontalSlider->setValue(value);
}

int SettingsListSelectionCompressedSliderItem::getValue() const
{
    // During a drag without tracking this is still the value before the drag, unlike the position
    // that sliderChanged sends.
    return ui->horizontalSlider->value();
}

void SettingsListSelectionCompressedSliderItem::showValueText(const QString& text)
{
    ui->labelEntryField->setText(text);
}

void SettingsListSelectionCompressedSliderItem::setPageStep(int step)
{
    ui->horizontalSlider->setPageStep(step);
}

void SettingsListSelectionCompressedSliderItem::setSummaryText(const QString& text)
{
    ui->labelSummaryText->setText(text);
}

void SettingsListSelectionCompressedSliderItem::setLastInList(bool lastInList)
{
    m_lastInList = lastInList;
    ui->labelBackground->setVisible(!lastInList);
}

void SettingsListSelectionCompressedSliderItem::on_horizontalSlider_valueChanged(int value)
{
    SettingsSliderRow::showValue(ui->horizontalSlider, ui->labelEntryField, ui->labelMaxText, m_bAllowNever, value);
}

void SettingsListSelectionCompressedSliderItem::onActionTriggered(int action)
{
    // The position has moved by the step, the value not yet: send the position.
    if (SettingsSliderRow::actionReports(action))
        emit sliderChanged(ui->horizontalSlider->sliderPosition());
}

void SettingsListSelectionCompressedSliderItem::onSliderReleased()
{
    // Without tracking the value trails the handle; the position is where it was let go.
    emit sliderChanged(ui->horizontalSlider->sliderPosition());
}

void SettingsListSelectionCompressedSliderItem::changeEvent(QEvent* event)
{
    // neverText() is translated at the time of the call, so the label at the maximum has to be
    // written again.
    if (event->type() == QEvent::LanguageChange)
        SettingsSliderRow::showMaximum(ui->horizontalSlider, ui->labelMaxText, m_bAllowNever, neverText());
    QWidget::changeEvent(event);
}

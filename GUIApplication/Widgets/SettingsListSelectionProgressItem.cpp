#include "SettingsListSelectionProgressItem.h"

#include "ui_SettingsListSelectionProgressItem.h"

#include <QEvent>

#include <cmath>

SettingsListSelectionProgressItem::SettingsListSelectionProgressItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SettingsListSelectionProgressItem)
{
    ui->setupUi(this);
}

SettingsListSelectionProgressItem::~SettingsListSelectionProgressItem()
{
    delete ui;
}

void SettingsListSelectionProgressItem::setMinValue(int value)
{
    ui->progressBar->setMinimum(value);
    onUpdate();
}

void SettingsListSelectionProgressItem::setMaxValue(int value)
{
    ui->progressBar->setMaximum(value);
    onUpdate();
}

void SettingsListSelectionProgressItem::setValue(int value)
{
    ui->progressBar->setValue(value);
    onUpdate();
}

void SettingsListSelectionProgressItem::setSummaryText(const QString& text)
{
    m_valueType = text;
    onUpdate();
}

void SettingsListSelectionProgressItem::onUpdate()
{
    const double span = double(ui->progressBar->maximum()) - double(ui->progressBar->minimum());
    const int value = ui->progressBar->value();
    ui->labelValueText->setText(QStringLiteral("%1 %2").arg(value).arg(m_valueType));
    double percent = span != 0.0 ? std::round(double(value) / span * 100.0) : 0.0;
    if (percent == 0.0)
        percent = 0.0; // no "-0" for a value just below zero
    ui->labelPercentFullText->setText(tr("%1% Full").arg(QString::number(percent, 'g', 6)));
}

void SettingsListSelectionProgressItem::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        onUpdate();
    QWidget::changeEvent(event);
}

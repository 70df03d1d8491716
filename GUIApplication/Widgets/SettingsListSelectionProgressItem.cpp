#include "SettingsListSelectionProgressItem.h"

#include "ui_SettingsListSelectionProgressItem.h"

#include <QEvent>

#include <cmath>

SettingsListSelectionProgressItem::SettingsListSelectionProgressItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SettingsListSelectionProgressItem)
{
    ui->setupUi(this);
    m_value = ui->progressBar->value();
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
    m_value = value;
    onUpdate();
}

void SettingsListSelectionProgressItem::setSummaryText(const QString& text)
{
    m_valueType = text;
    onUpdate();
}

void SettingsListSelectionProgressItem::onUpdate()
{
    // The bar drops a value outside its range (and resets its own when the
    // range moves past it), so the texts never read the count back from it.
    const int minimum = ui->progressBar->minimum();
    const int maximum = ui->progressBar->maximum();
    ui->progressBar->setValue(qBound(minimum, m_value, qMax(minimum, maximum)));
    const double span = double(maximum) - double(minimum);
    ui->labelValueText->setText(QStringLiteral("%1 %2").arg(m_value).arg(m_valueType));
    double percent = span != 0.0 ? std::round(double(m_value) / span * 100.0) : 0.0;
    // Beyond the maximum the memory is full, not more than full; never
    // below empty, nor "-0".
    percent = percent > 0.0 ? qMin(percent, 100.0) : 0.0;
    ui->labelPercentFullText->setText(tr("%1% Full").arg(QString::number(percent, 'g', 6)));
}

void SettingsListSelectionProgressItem::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        onUpdate();
    QWidget::changeEvent(event);
}

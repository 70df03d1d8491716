#include "SettingsListSelectionProgressItem.h"

#include "ui_SettingsListSelectionProgressItem.h"

#include <QEvent>

#include <cmath>

SettingsListSelectionProgressItem::SettingsListSelectionProgressItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SettingsListSelectionProgressItem)
{
    ui->setupUi(this);
    m_minimum = ui->progressBar->minimum();
    m_maximum = ui->progressBar->maximum();
    m_value = ui->progressBar->value();
}

SettingsListSelectionProgressItem::~SettingsListSelectionProgressItem()
{
    delete ui;
}

void SettingsListSelectionProgressItem::setMinValue(int value)
{
    m_minimum = value;
    onUpdate();
}

void SettingsListSelectionProgressItem::setMaxValue(int value)
{
    m_maximum = value;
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
    const int minimum = m_minimum;
    const int maximum = qMax(m_minimum, m_maximum);
    const bool over = m_value > maximum;
    if (maximum > minimum) {
        ui->progressBar->setRange(minimum, maximum);
        ui->progressBar->setValue(qBound(minimum, m_value, maximum));
    } else {
        // Qt draws a bar without a span as busy; without room, a single
        // count is beyond it and the bar is full.
        ui->progressBar->setRange(minimum, minimum + 1);
        ui->progressBar->setValue(over ? minimum + 1 : minimum);
    }
    const double span = double(maximum) - double(minimum);
    ui->labelValueText->setText(QStringLiteral("%1 %2").arg(m_value).arg(m_valueType));
    double percent = span != 0.0 ? std::round(double(m_value) / span * 100.0) : 0.0;
    // Beyond the maximum the memory is full, not more than full (also when
    // it has no room at all); never below empty, nor "-0".
    if (over)
        percent = 100.0;
    percent = percent > 0.0 ? qMin(percent, 100.0) : 0.0;
    ui->labelPercentFullText->setText(tr("%1% Full").arg(QString::number(percent, 'g', 6)));
}

void SettingsListSelectionProgressItem::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        onUpdate();
    QWidget::changeEvent(event);
}

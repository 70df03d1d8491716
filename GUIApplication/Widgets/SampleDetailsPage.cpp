/*
 * Writes colour values into the form's labels. Each setter goes through setValueText() and
 * formatValue(), so the format is decided in one place. The numbers themselves are not kept: after
 * a change of precision or decimal point they have to be set again.
 */
#include "SampleDetailsPage.h"
#include "ui_SampleDetailsPage.h"

#include "UserParams.h"

SampleDetailsPage::SampleDetailsPage(QWidget* parent)
    : VelmarinPanel(parent)
    , ui(new Ui::SampleDetailsPage)
{
    ui->setupUi(this);
    // The form's sample numbers must never pass for measured values: a page
    // whose sample could not be read stays empty.
    for (QLabel* label : {ui->labelLStarValue, ui->labelaStarValue, ui->labelbStarValue, ui->labelCStarValue,
                          ui->labelhStarValue})
        label->clear();
}

SampleDetailsPage::~SampleDetailsPage()
{
    delete ui;
}

void SampleDetailsPage::set_L_Star(double value)
{
    setValueText(ui->labelLStarValue, value);
}

void SampleDetailsPage::set_a_Star(double value)
{
    setValueText(ui->labelaStarValue, value);
}

void SampleDetailsPage::set_b_Star(double value)
{
    setValueText(ui->labelbStarValue, value);
}

void SampleDetailsPage::set_C_Star(double value)
{
    setValueText(ui->labelCStarValue, value);
}

void SampleDetailsPage::set_h_Star(double value)
{
    setValueText(ui->labelhStarValue, value);
}

QString SampleDetailsPage::formatValue(double value)
{
    const UserParams* params = UserParams::instance();
    // QString::number() writes a '.' whatever the locale and adds no group separators, so the
    // replacement can touch nothing but the decimal point. With precision 2 and a comma, 12.5
    // becomes "12,50"; with precision 0 there is no point to replace.
    QString text = QString::number(value, 'f', params->getPrecision());
    text.replace(QLatin1Char('.'), params->getDecimalPointString());
    return text;
}

void SampleDetailsPage::setValueText(QLabel* label, double value)
{
    label->setText(formatValue(value));
}

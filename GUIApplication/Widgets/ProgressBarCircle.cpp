/*
 * Turns a value within a range into whole degrees and hands them to the foreground circle, which
 * lies with two image circles in the generated form. The angle is worked out in setValue() alone,
 * so a range set afterwards shows only at the next setValue().
 */
#include "ProgressBarCircle.h"

#include "ui_ProgressBarCircle.h"

#include <QPixmap>
#include <QResizeEvent>

#include <cmath>

ProgressBarCircle::ProgressBarCircle(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ProgressBarCircle)
{
    ui->setupUi(this);
}

ProgressBarCircle::~ProgressBarCircle()
{
    delete ui;
}

int ProgressBarCircle::spanAngle() const
{
    return ui->foregroundCircle->spanAngle();
}

void ProgressBarCircle::setRange(int minimum, int maximum)
{
    setMinimum(minimum);
    setMaximum(maximum);
}

void ProgressBarCircle::setMinimum(int minimum)
{
    m_min = minimum;
}

void ProgressBarCircle::setMaximum(int maximum)
{
    m_max = maximum;
}

int ProgressBarCircle::angleFor(int value, int minimum, int maximum)
{
    // An empty range has nothing to divide: empty below its end, full at it.
    if (maximum == minimum)
        return value >= maximum ? 360 : 0;
    // In 20..80 the value 50 gives 30 * 360 / 60 = 180 degrees. The 64-bit differences keep
    // extreme int limits from overflowing.
    const float angle = float(qint64(value) - minimum) * 360.0f / float(qint64(maximum) - minimum);
    // Kept inside int before truncating; the painter clamps to 0..360 anyway.
    return int(std::trunc(qBound(-1.0f, angle, 361.0f)));
}

void ProgressBarCircle::setValue(int value)
{
    // Stored as given, even outside the range; valueChanged() follows each call, also for an equal
    // value.
    m_val = value;
    ui->foregroundCircle->setAngle(angleFor(value, m_min, m_max));
    emit valueChanged(value);
}

void ProgressBarCircle::setBackgroundImage(const QString& backgroundImage)
{
    ui->backgroundCircle->setPixmap(QPixmap(backgroundImage));
}

void ProgressBarCircle::setForegroundImage(const QString& foregroundImage)
{
    ui->foregroundCircle->setBrushImage(foregroundImage);
}

void ProgressBarCircle::setBackgroundHighlightImage(const QString& backgroundHighlightImage)
{
    ui->backgroundCircleHighlight->setPixmap(QPixmap(backgroundHighlightImage));
}

int ProgressBarCircle::getCircleInnerDiameterInPixels() const
{
    // The hole takes 14/19 of the width: 190 pixels give 140.
    return int(std::round(double(width()) * 14.0 / 19.0));
}

void ProgressBarCircle::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize s = event->size();
    // All three circles get the same size, so that the images and the pie stay aligned.
    ui->backgroundCircle->resize(s);
    ui->foregroundCircle->resize(s);
    ui->backgroundCircleHighlight->resize(s);
}

/*
 * Draws a pie filled with an image scaled to the widget. setAngle() stores the span and asks for a
 * repaint; setBrushImage() prepares the brush and remembers the path.
 */
#include "ProgressBarCirclePainter.h"

#include <QPainter>
#include <QPixmap>

ProgressBarCirclePainter::ProgressBarCirclePainter(QWidget* parent)
    : QWidget(parent)
{
    setBrushImage(QStringLiteral(":/Assets/measuring_green_circle.png"));
    setAngle(0);
}

void ProgressBarCirclePainter::setBrushImage(const QString& brushImage)
{
    const QPixmap image(brushImage);
    m_currentBrushImage = brushImage;
    if (!image.isNull() && !size().isEmpty())
        m_brush.setTexture(image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_brush.setTexture(image);
}

void ProgressBarCirclePainter::setAngle(int angle)
{
    // Qt counts sixteenths of a degree, negative for clockwise: 90 becomes -1440, and 400 is held
    // at -5760.
    m_spanAngle = -16 * qBound(0, angle, 360);
    update();
}

void ProgressBarCirclePainter::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_brush);
        // Our own rectangle: the pie stays on the ring wherever the painter sits.
        painter.drawPie(rect(), 90 * 16, m_spanAngle);
    }
    QWidget::paintEvent(event);
}

void ProgressBarCirclePainter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Loaded again from its path, so repeated resizing does not degrade an already scaled copy.
    setBrushImage(m_currentBrushImage);
}

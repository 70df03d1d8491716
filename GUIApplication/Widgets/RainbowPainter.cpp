/*
 * Draws with a single path filled by the stored brush; the setters do no more than store values
 * for the next paint event. Both constructors end in setDefaults(), which leaves no pen and no
 * brush, so just the background shows until a brush or gradient is set.
 */
#include "RainbowPainter.h"

#include <QPainter>
#include <QPainterPath>

RainbowPainter::RainbowPainter(QWidget* parent)
    : QWidget(parent)
{
    setDefaults();
}

RainbowPainter::RainbowPainter(QRect geometry, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(geometry);
    setDefaults();
}

void RainbowPainter::setDefaults()
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    m_thickness = 22;
    // Width 0: the outer half disc fills the whole square.
    m_pen = QPen(Qt::NoPen);
    m_pen.setWidth(0);
    m_brush = QBrush();
}

void RainbowPainter::setRainbowThickness(int thickness)
{
    m_thickness = thickness;
}

void RainbowPainter::setBrush(QBrush brush)
{
    m_brush = brush;
}

void RainbowPainter::setGradient(QGradient gradient)
{
    m_brush = QBrush(gradient);
}

void RainbowPainter::setPen(Qt::PenStyle style)
{
    m_pen.setStyle(style);
}

void RainbowPainter::setPen(QPen pen)
{
    m_pen = pen;
}

void RainbowPainter::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_pen);
    painter.setBrush(m_brush);

    // The longer side is the disc's diameter, so a widget about half as high as wide shows exactly
    // the upper half. For 234 x 118 with thickness 26 the discs span 234 and 182 pixels around the
    // same centre, (117, 117).
    const int size = height() > width() ? height() : width();
    const int penWidth = m_pen.width();
    const int t = m_thickness;
    const QPointF centre(size / 2, size / 2);

    // Two upper half discs, the inner one cancelling the outer under the
    // odd-even rule, leave the half ring.
    QPainterPath path(centre);
    // Angle 180 is 9 o'clock and the negative sweep runs clockwise over the top to 3 o'clock.
    path.arcTo(QRectF(penWidth, 0, size, size - penWidth), 180, -180);
    path.closeSubpath();
    path.moveTo(centre);
    path.arcTo(QRectF(t, t, size - 2 * t, size - 2 * t), 180, -180);
    path.closeSubpath();
    path.setFillRule(Qt::OddEvenFill);
    painter.drawPath(path.simplified());
}

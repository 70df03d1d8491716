/*
 * Paints a pie of the ring texture whose size follows the confirmation angle; each new angle is
 * stored as a span and asks for a repaint.
 */
#include "ConfirmationCircleConfirmPainter.h"

#include <QPainter>
#include <QPixmap>
#include <QtGlobal>

ConfirmationCircleConfirmPainter::ConfirmationCircleConfirmPainter(QWidget* parent)
    : QWidget(parent)
    , m_brush(QPixmap(QStringLiteral(":/Assets/confirm_blue_circle.png")))
    , m_spanAngle(0)
{
    setConfirmationAngle(0);
}

void ConfirmationCircleConfirmPainter::setConfirmationAngle(int angle)
{
    // Qt counts pie angles in sixteenths of a degree and anticlockwise, so 90 becomes -1440, a
    // clockwise quarter.
    m_spanAngle = -16 * qBound(0, angle, 360);
    update();
}

void ConfirmationCircleConfirmPainter::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_brush);
        // The widget's own rectangle: the texture is laid out from its origin.
        painter.drawPie(rect(), 180 * 16, m_spanAngle);
    }
    QWidget::paintEvent(event);
}

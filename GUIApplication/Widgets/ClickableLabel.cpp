/*
 * Turns a press and release on a label into clicked(). The press stores where the label lies and
 * the release compares that with its place by then, so a label scrolled clear in between does not
 * click.
 */
#include "ClickableLabel.h"

#include <QMouseEvent>

ClickableLabel::ClickableLabel(QWidget* parent)
    : KLabel(parent, Qt::WindowFlags())
    , m_pressedBox(0, 0, 0, 0)
{
}

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent)
    : ClickableLabel(parent)
{
    setText(text);
}

QRect ClickableLabel::screenBox() const
{
    const QRect g = geometry();
    return QRect(mapToGlobal(g.topLeft()), mapToGlobal(g.bottomRight()));
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressedBox = screenBox();
    KLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (screenBox().intersects(m_pressedBox) && rect().contains(event->pos()))
            emit clicked();
        // A null rectangle intersects nothing, so a release without a new press cannot click.
        m_pressedBox = QRect(0, 0, 0, 0);
    }
    KLabel::mouseReleaseEvent(event);
}

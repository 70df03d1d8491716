/*
 * Lays pages side by side on a viewport widget and swipes by moving that viewport sideways under
 * the container. Page geometry is in viewport coordinates, and translateGeometry brings it into
 * the container's before it is compared with the container's own rectangle. A drag goes through
 * mouseMoveEvent to slidePages, and the release hands the current page's centre to finishSwipe.
 */
#include "HorizontalPageContainer.h"

#include "Instrument.h"

#include <QMouseEvent>
#include <QtGlobal>

HorizontalPageContainer::HorizontalPageContainer(QWidget* parent)
    : PageContainer(parent)
{
}

// Adds up the widths of the pages before this one: with pages 320 wide, index 2 gives x = 640. An
// index without a page throws, so callers check first.
QRect HorizontalPageContainer::determinePagePosition(int index)
{
    if (!hasPage(index))
        throw STATUS_BAD_CMD_ARG;
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += m_widgetList.at(i)->width();
    const QWidget* page = m_widgetList.at(index);
    return QRect(x, 0, page->width(), page->height());
}

QRect HorizontalPageContainer::determineSnapToPosition()
{
    return m_viewport->geometry().translated(distanceLeftToSlide(), 0);
}

void HorizontalPageContainer::slidePages(int distance)
{
    // A zero distance returns before the stop, so it leaves a running animation alone.
    if (distance == 0)
        return;
    m_propertyAnimation.stop();
    m_viewport->move(m_viewport->pos() + QPoint(distance, 0));
}

// Signed distance that would centre the current page. In a container 480 wide, a page 400 wide
// whose left edge shows at 100 gives 0 - 100 + 40 = -60, a move to the left.
int HorizontalPageContainer::distanceLeftToSlide()
{
    if (!hasPage(m_currentPage))
        throw STATUS_BAD_CMD_ARG;
    const QWidget* page = m_widgetList.at(m_currentPage);
    const QRect shown = translateGeometry(page->geometry());
    return rect().left() - shown.left() + (width() - page->width()) / 2;
}

void HorizontalPageContainer::updateViewportSize()
{
    if (m_widgetList.isEmpty())
        return;
    // Spans first left edge to last right pixel column, one less than the
    // pages' total width; the drag clamp ends one pixel short to match.
    const int span = m_widgetList.last()->geometry().right() - m_widgetList.first()->geometry().left();
    m_viewport->setGeometry(m_viewport->x(), 0, span, m_viewport->height());
}

QRect HorizontalPageContainer::translateGeometry(QRect rect)
{
    return rect.translated(m_viewport->geometry().left(), 0);
}

void HorizontalPageContainer::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->pos();
    const int dx = position.x() - m_previousMousePosition.x();
    const int dy = position.y() - m_previousMousePosition.y();

    // The swipe is claimed once, when sideways travel exceeds vertical travel and reaches the
    // minimum distance.
    if (qAbs(dx) > qAbs(dy) && qAbs(dx) >= m_minSlideDistance && !m_firstDirection) {
        m_hasFocus = true;
        m_firstDirection = true;
    }

    if (m_mousePressed && !m_widgetList.isEmpty() && m_hasFocus) {
        const int margin = (width() - m_widgetList.first()->width()) / 2;
        const QRect viewport = m_viewport->geometry();
        const QRect area = rect();
        if (viewport.right() - margin + dx > area.right() && viewport.left() - margin + dx < area.left()) {
            slidePages(dx);
            // Only a free move advances this position. At either end it stays put, so the finger
            // must come back past it before the pages follow again.
            m_previousMousePosition = position;
        } else if (viewport.right() - margin + dx < area.right()) {
            // With two pages and a container all 480 wide, the viewport at x = 0 has its right
            // edge at 958; a drag of -500 is cut to 479 - 958 - 1 = -480, which puts the second
            // page at 0.
            slidePages(area.right() - viewport.right() - 1 - margin);
        } else if (viewport.left() - margin + dx > area.left()) {
            slidePages(area.left() - viewport.left() + margin);
        }
    }

    // A swipe's moves are consumed; anything else goes on to the parent.
    if (m_hasFocus)
        event->accept();
    else
        event->ignore();
}

void HorizontalPageContainer::mouseReleaseEvent(QMouseEvent* event)
{
    // Stays 0 when there is no current page; finishSwipe is called all the same.
    int centre = 0;
    if (hasPage(m_currentPage))
        centre = translateGeometry(m_widgetList.at(m_currentPage)->geometry()).center().x();
    // The centre is in the container's own coordinates, so is the area.
    const QRect area = rect();
    finishSwipe(centre, area.left(), area.right());
    event->ignore();
}

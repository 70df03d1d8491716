/*
 * Stacks the pages in a tall viewport and moves that viewport up and down behind the container.
 * Page geometry is relative to the viewport, and translateGeometry() turns it into container
 * coordinates. A drag slides the viewport within its ends, and the release hands the current
 * page's centre to finishSwipe().
 */
#include "VerticalPageContainer.h"

#include "Instrument.h"

#include <QMouseEvent>
#include <QtGlobal>

VerticalPageContainer::VerticalPageContainer(QWidget* parent)
    : PageContainer(parent)
{
}

QRect VerticalPageContainer::determinePagePosition(int index)
{
    if (!hasPage(index))
        throw STATUS_BAD_CMD_ARG;
    const QWidget* page = m_widgetList.at(index);
    // Only y follows from the index: in a container 480 high, page 2 goes to y 960.
    return QRect(page->x(), index * height(), page->width(), page->height());
}

QRect VerticalPageContainer::determineSnapToPosition()
{
    return m_viewport->geometry().translated(0, distanceLeftToSlide());
}

void VerticalPageContainer::slidePages(int distance)
{
    m_propertyAnimation.stop();
    m_viewport->move(m_viewport->pos() + QPoint(0, distance));
}

int VerticalPageContainer::distanceLeftToSlide()
{
    if (!hasPage(m_currentPage))
        throw STATUS_BAD_CMD_ARG;
    // With page 2 at y 960 and the viewport at -900, the page shows at 60 and the result is -60,
    // which snaps the viewport to -960.
    return rect().top() - translateGeometry(m_widgetList.at(m_currentPage)->geometry()).top();
}

void VerticalPageContainer::updateViewportSize()
{
    if (m_widgetList.isEmpty())
        return;
    // bottom() is top plus height minus 1, so two pages of 480 give a span of 959.
    const int span = m_widgetList.last()->geometry().bottom() - m_widgetList.first()->geometry().top();
    m_viewport->setGeometry(0, m_viewport->y(), m_viewport->width(), span);
}

QRect VerticalPageContainer::translateGeometry(QRect rect)
{
    return rect.translated(0, m_viewport->geometry().top());
}

void VerticalPageContainer::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->pos();
    const int dx = position.x() - m_previousMousePosition.x();
    const int dy = position.y() - m_previousMousePosition.y();

    // The previous position moves on here only after a slide, so slow movements add up until they
    // reach the threshold.
    if (qAbs(dy) > qAbs(dx) && qAbs(dy) >= m_minSlideDistance && !m_firstDirection) {
        m_hasFocus = true;
        m_firstDirection = true;
    }

    if (m_mousePressed && !m_widgetList.isEmpty() && m_hasFocus) {
        const QRect viewport = m_viewport->geometry();
        const QRect area = rect();
        if (viewport.bottom() + dy > area.bottom() && viewport.top() + dy < area.top()) {
            slidePages(dy);
            m_previousMousePosition = position;
        } else if (viewport.bottom() + dy < area.bottom()) {
            // The 1 matches the span of updateViewportSize(): with two pages of 480 and the
            // viewport at -480, its bottom is 478, the container's 479, and the slide is 0.
            slidePages(area.bottom() - viewport.bottom() - 1);
        } else if (viewport.top() + dy > area.top()) {
            slidePages(area.top() - viewport.top());
        }
    }

    if (m_hasFocus)
        event->accept();
    else
        event->ignore();
}

void VerticalPageContainer::mouseReleaseEvent(QMouseEvent* event)
{
    int centre = 0;
    if (hasPage(m_currentPage))
        centre = translateGeometry(m_widgetList.at(m_currentPage)->geometry()).center().y();
    const QRect area = rect();
    finishSwipe(centre, area.top(), area.bottom());
    // Ignored, so that the release goes on to the parent widget.
    event->ignore();
}

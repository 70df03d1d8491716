/*
 * Keeps an ordered list of pages as children of one viewport and shows a page by moving that
 * viewport. Subclasses supply the geometry: where each page lies, where the viewport rests and how
 * large it is. Page changes go through onSelectPage(), which stores the index, starts the slide
 * and then announces the page. Inserting and resizing first stop a running slide, so that the
 * animation does not overwrite the new geometry.
 */
#include "PageContainer.h"

#include "Instrument.h"

#include <QMouseEvent>
#include <QResizeEvent>

PageContainer::PageContainer(QWidget* parent)
    : PageContainerBase(parent)
    , m_currentPage(0)
    , m_mousePressed(false)
    , m_hasFocus(false)
    , m_firstDirection(false)
    , m_slideTimeMs(250)
    , m_slideRefreshRate(5)
    , m_minSlideDistance(15)
    , m_easingCurve(QEasingCurve::InOutQuad)
    , m_viewport(new QWidget(this))
{
    m_viewport->raise();
    m_propertyAnimation.setTargetObject(m_viewport);
    m_propertyAnimation.setPropertyName("geometry");
}

PageContainer::~PageContainer()
{
    m_propertyAnimation.stop();
    // The pages go before the viewport. Each deleted page leaves its parent's child list, so
    // deleting the viewport does not free it again.
    qDeleteAll(m_widgetList);
    m_widgetList.clear();
    delete m_viewport;
    m_viewport = nullptr;
}

int PageContainer::getNumberOfPages() const
{
    return m_widgetList.count();
}

int PageContainer::getCurrentPage() const
{
    return m_currentPage;
}

bool PageContainer::hasPage(int index) const
{
    return index >= 0 && index < m_widgetList.count();
}

void PageContainer::appendPage(QWidget* page)
{
    insertPage(page, m_widgetList.count());
}

void PageContainer::prependPage(QWidget* page)
{
    insertPage(page, 0);
}

void PageContainer::insertPage(QWidget* page, int index)
{
    // An index equal to the count is allowed and appends. The check precedes any change, so a
    // throw leaves the container as it was.
    if (index < 0 || index > m_widgetList.count())
        throw STATUS_BAD_CMD_ARG;
    if (!m_widgetList.isEmpty()) {
        m_propertyAnimation.stop();
        m_viewport->setGeometry(determineSnapToPosition());
    }
    m_widgetList.insert(index, page);
    page->setParent(m_viewport);
    page->raise();
    page->show();
    updatePage();
    updateAllPagePosition();
}

void PageContainer::removePage(int index)
{
    if (!hasPage(index))
        throw STATUS_BAD_CMD_ARG;
    // The page leaves the list before it is deleted, so the layout pass that follows meets only
    // live pages.
    delete m_widgetList.takeAt(index);
    updateAllPagePosition();
}

void PageContainer::removeAllPages()
{
    qDeleteAll(m_widgetList);
    m_widgetList.clear();
}

void PageContainer::updateAllPagePosition()
{
    for (int i = 0; i < m_widgetList.count(); ++i)
        updatePagePosition(i);
    updateViewportSize();
}

void PageContainer::updatePagePosition(int index)
{
    if (!hasPage(index))
        throw STATUS_BAD_CMD_ARG;
    m_widgetList.at(index)->setGeometry(determinePagePosition(index));
}

void PageContainer::updatePage()
{
}

void PageContainer::smoothSlideToSnap()
{
    const QRect target = determineSnapToPosition();
    // An unchanged target starts no animation. Otherwise the slide begins at the viewport's
    // present geometry, so one that is cut short goes on from where it stands without a jump.
    if (m_viewport->geometry() == target)
        return;
    m_propertyAnimation.stop();
    m_propertyAnimation.setDuration(m_slideTimeMs);
    m_propertyAnimation.setEasingCurve(m_easingCurve);
    m_propertyAnimation.setStartValue(m_viewport->geometry());
    m_propertyAnimation.setEndValue(target);
    m_propertyAnimation.start();
}

void PageContainer::onSelectPage(int index)
{
    if (!hasPage(index))
        throw STATUS_BAD_CMD_ARG;
    // Set before the slide, since determineSnapToPosition() is given no index. The signal below is
    // sent even if this page was already the current one.
    m_currentPage = index;
    smoothSlideToSnap();
    updatePage();
    emit changedPages(m_currentPage);
}

void PageContainer::onGotoRightPage()
{
    // Wraps around: with three pages, page 2 is followed by 0. In an empty container the index
    // passed on is out of range, so onSelectPage() throws.
    if (m_currentPage == m_widgetList.count() - 1)
        onSelectPage(0);
    else
        onSelectPage(m_currentPage + 1);
}

void PageContainer::onGotoLeftPage()
{
    if (m_currentPage == 0)
        onSelectPage(m_widgetList.count() - 1);
    else
        onSelectPage(m_currentPage - 1);
}

void PageContainer::mousePressEvent(QMouseEvent* event)
{
    m_mousePressed = true;
    m_hasFocus = false;
    m_firstDirection = false;
    m_previousMousePosition = event->pos();
    // Left unaccepted: the parent sees the press too.
    event->ignore();
}

void PageContainer::resizeEvent(QResizeEvent* event)
{
    PageContainerBase::resizeEvent(event);
    m_propertyAnimation.stop();
    // The viewport first takes the container's own rectangle, then the pages are laid out, and
    // only then is it moved to its resting place.
    m_viewport->setGeometry(rect());
    updatePage();
    updateAllPagePosition();
    // Without a current page (none yet, or it was removed) there is nothing
    // to snap to; the owner selects one before the next swipe.
    if (hasPage(m_currentPage))
        m_viewport->setGeometry(determineSnapToPosition());
}

// The bounds are inclusive. With first 0 and last 319, a centre at -5 selects the next page, 330
// the previous one, and 160 slides back to the current page.
void PageContainer::finishSwipe(int centre, int first, int last)
{
    // A release with no current page (an empty container, or the current page
    // removed) has nothing to snap to: it only ends the gesture.
    if (m_hasFocus && hasPage(m_currentPage)) {
        int target = m_currentPage;
        if (centre < first)
            target = m_currentPage + 1;
        else if (centre > last)
            target = m_currentPage - 1;
        // Pages wider than the container can carry the centre out on the far
        // side of the last or first page; there is no neighbour there.
        if (!hasPage(target))
            target = m_currentPage;
        onSelectPage(target);
    }
    m_mousePressed = false;
    m_hasFocus = false;
    m_firstDirection = false;
}

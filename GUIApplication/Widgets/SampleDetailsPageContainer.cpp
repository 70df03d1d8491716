/*
 * Adds a column of tabs to the vertical page stack and keeps it in step with the current page. A
 * tab click travels through the signal mapper to onSelectPage(), while the end of a swipe reaches
 * onSelectPageWithSlide() from mouseReleaseEvent(). Both set m_currentPage, move the pages, and
 * call updatePage(), which throws the tabs away and builds new ones. Tab texts are looked up in
 * m_buttonStrings by page index, so a subclass has to add the text before it adds the page.
 */
#include "SampleDetailsPageContainer.h"

#include "FlickButton.h"
#include "Instrument.h"

#include <QFont>
#include <QMouseEvent>
#include <QSignalMapper>

namespace {
const QString kSelectedTab = QStringLiteral(":/Assets/detail_tab_70_button_select.png");
const QString kDeselectedTab = QStringLiteral(":/Assets/detail_tab_70_button_deselect.png");
} // namespace

SampleDetailsPageContainer::SampleDetailsPageContainer(QWidget* parent)
    : VerticalPageContainer(parent)
{
    m_slideTimeMs = 100;
    m_slideRefreshRate = 5;
    m_minSlideDistance = 15;
}

SampleDetailsPageContainer::~SampleDetailsPageContainer()
{
    SampleDetailsPageContainer::removeAllButtons();
    if (m_signalMapper)
        m_signalMapper->deleteLater();
}

void SampleDetailsPageContainer::placePage(QWidget* page) const
{
    // Shifts the page clear of the tab column and keeps its size. The column width is read at this
    // moment, so a subclass must set m_buttonWidth before it adds pages.
    page->setGeometry(QRect(QPoint(m_buttonWidth, 0), page->size()));
}

void SampleDetailsPageContainer::appendPage(QWidget* page)
{
    placePage(page);
    VerticalPageContainer::appendPage(page);
}

void SampleDetailsPageContainer::prependPage(QWidget* page)
{
    placePage(page);
    VerticalPageContainer::prependPage(page);
}

void SampleDetailsPageContainer::insertPage(QWidget* page, int index)
{
    placePage(page);
    VerticalPageContainer::insertPage(page, index);
}

void SampleDetailsPageContainer::updatePage()
{
    VerticalPageContainer::updatePage();
    drawButtons();
}

void SampleDetailsPageContainer::drawButtons()
{
    QFont font(QStringLiteral("Liberation Sans Narrow"), 15, QFont::Bold);
    if (m_widgetList.isEmpty())
        return;

    // The buttons go before the mapper, since removing them still uses it. A fresh mapper for each
    // rebuild means the connection made at the end exists once, and a click selects its page once.
    removeAllButtons();
    if (m_signalMapper)
        m_signalMapper->deleteLater();
    m_signalMapper = new QSignalMapper(this);

    const int n = m_widgetList.count();
    const int h = height();
    // The column is laid out from the bottom, and the remainder of the division stays at the top.
    // With height 350 and six pages each tab is 58 high: the last starts at 291 and the first at
    // 1.
    const int t = h / n;
    // Running backwards stores the last page's tab first; code that looks up a tab by page index
    // has to reverse the index.
    for (int i = n - 1; i >= 0; --i) {
        const bool selected = i == m_currentPage;
        const QString& image = selected ? kSelectedTab : kDeselectedTab;
        const QString colour = selected ? QStringLiteral("#414042") : QStringLiteral("#f1f2f2");

        auto* button = new FlickButton(this);
        button->setFlat(true);
        button->setDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoFillBackground(false);
        button->setGeometry(0, (h - 1) + (i - n) * t, m_buttonWidth, t);
        // A page without a matching string gets a tab with no text.
        if (i < m_buttonStrings.size()) {
            button->setText(m_buttonStrings.at(i));
            button->setFont(font);
        }
        button->setStyleSheet(QStringLiteral("QPushButton, QPushButton:focus, QPushButton:pressed {"
                                             " background-image: url(%1); border-image: url(%1); color: %2;"
                                             " gridline-color: transparent; selection-color: transparent;"
                                             " selection-background-color: transparent;"
                                             " border: none; outline: none; }")
                                  .arg(image, colour));
        button->raise();
        button->show();
        m_pageButtons.append(button);
        connect(button, &QPushButton::clicked, m_signalMapper, qOverload<>(&QSignalMapper::map));
        m_signalMapper->setMapping(button, i);
    }
    connect(m_signalMapper, &QSignalMapper::mappedInt, this, &SampleDetailsPageContainer::onSelectPage);
}

void SampleDetailsPageContainer::removeAllButtons()
{
    for (FlickButton* button : qAsConst(m_pageButtons)) {
        // The button lives on until the event loop deletes it; without its mapping, a late click
        // no longer selects a page.
        if (m_signalMapper)
            m_signalMapper->removeMappings(button);
        // Possibly inside this button's own click.
        button->deleteLater();
    }
    m_pageButtons.clear();
}

void SampleDetailsPageContainer::removeButton(int index)
{
    // The index counts in m_pageButtons, so 0 is the last page's tab. The page and its text stay,
    // and the next drawButtons() creates the tab again.
    if (index < 0 || index >= m_pageButtons.size())
        throw STATUS_BAD_CMD_ARG;
    FlickButton* button = m_pageButtons.takeAt(index);
    if (m_signalMapper)
        m_signalMapper->removeMappings(button);
    button->deleteLater();
}

void SampleDetailsPageContainer::onSelectPage(int index)
{
    playSoundButtonClick();
    if (!hasPage(index))
        throw STATUS_BAD_CMD_ARG;
    m_currentPage = index;
    slidePages(distanceLeftToSlide());
    updatePage();
    // Sent after the rebuild, so receivers find the new tabs in place. It is also sent when the
    // chosen page was already current.
    emit changedPages(m_currentPage);
}

void SampleDetailsPageContainer::onSelectPageWithSlide(int index)
{
    if (!hasPage(index))
        throw STATUS_BAD_CMD_ARG;
    m_currentPage = index;
    smoothSlideToSnap();
    updatePage();
    emit changedPages(m_currentPage);
}

void SampleDetailsPageContainer::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_hasFocus && hasPage(m_currentPage)) {
        // Where the current page's centre lies in the container: past the
        // top edge the next page, past the bottom edge the previous one.
        const int centre = translateGeometry(m_widgetList.at(m_currentPage)->geometry()).center().y();
        int target = m_currentPage;
        if (centre < rect().top())
            target = m_currentPage + 1;
        else if (centre > rect().bottom())
            target = m_currentPage - 1;
        // Dragging beyond either end finds no neighbour: on page 0 the target would be -1, so page
        // 0 is kept and slides back into place.
        if (!hasPage(target))
            target = m_currentPage;
        onSelectPageWithSlide(target);
    }
    // The drag state is cleared before the base class handles the release, and also when no page
    // was selected.
    m_mousePressed = false;
    m_hasFocus = false;
    m_firstDirection = false;
    VerticalPageContainer::mouseReleaseEvent(event);
}

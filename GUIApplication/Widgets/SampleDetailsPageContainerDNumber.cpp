/*
 * Builds a page of colour values for each angle and lays a colour patch over its tab. Angles, tab
 * texts and pages are parallel lists matched by page index. Page values are read once, when the
 * page is added, whereas patch colours are read from the active sample at each redraw.
 */
#include "SampleDetailsPageContainerDNumber.h"

#include "ColorPatch.h"
#include "DataManager.h"
#include "FlickButton.h"
#include "SampleDetailsPage.h"
#include "StringTables.h"

SampleDetailsPageContainerDNumber::SampleDetailsPageContainerDNumber(QWidget* parent)
    : SampleDetailsPageContainer(parent)
{
    // Set before a derived constructor adds pages, because each page is placed beside the column
    // using this width.
    m_buttonWidth = 108;
}

SampleDetailsPageContainerDNumber::~SampleDetailsPageContainerDNumber()
{
    // The patches are children and go with the container.
    m_colorPatches.clear();
    m_buttonAngles.clear();
}

void SampleDetailsPageContainerDNumber::updatePage()
{
    SampleDetailsPageContainer::updatePage();
    // Pages added through the inherited appendPage() have no angle, so the index can lie beyond
    // the list; no signal is sent then.
    if (m_currentPage >= 0 && m_currentPage < m_buttonAngles.size())
        emit angleChanged(m_buttonAngles.at(m_currentPage));
}

void SampleDetailsPageContainerDNumber::removeAllButtons()
{
    SampleDetailsPageContainer::removeAllButtons();
    removeAllColorPatches();
}

void SampleDetailsPageContainerDNumber::removeAllColorPatches()
{
    for (ColorPatch* patch : qAsConst(m_colorPatches))
        delete patch;
    m_colorPatches.clear();
}

void SampleDetailsPageContainerDNumber::appendPage(REFL_ANGLE_T angle)
{
    const Sample sample = DataManager::instance()->getActiveSampleObject();
    auto* page = new SampleDetailsPage(this);
    // A sample that could not be read shows no numbers rather than zeros.
    if (sample.isSampleValid()) {
        const LABCH_T labch = sample.getLabch(angle);
        page->set_L_Star(labch.l);
        page->set_a_Star(labch.a);
        page->set_b_Star(labch.b);
        page->set_C_Star(labch.c);
        page->set_h_Star(labch.h);
    }
    m_buttonAngles.append(angle);
    // The blanks keep the text clear of the colour patch.
    m_buttonStrings.append(QStringLiteral("          %1").arg(getStringFromList(int(angle), ANGLE_TABLE)));
    // Comes last because adding a page rebuilds the tabs, which already need its angle and text.
    SampleDetailsPageContainer::appendPage(page);
}

void SampleDetailsPageContainerDNumber::drawButtons()
{
    SampleDetailsPageContainer::drawButtons();
    if (m_pageButtons.isEmpty())
        return;
    // A normal rebuild has already cleared the patches through removeAllButtons(). This covers the
    // base class returning early with old tabs still present.
    removeAllColorPatches();
    const Sample sample = DataManager::instance()->getActiveSampleObject();
    const int count = m_pageButtons.size();
    for (int i = 0; i < count; ++i) {
        // Tabs are stored last page first: with six tabs, page 0 uses button 5.
        const QRect tab = m_pageButtons.at(count - 1 - i)->geometry();
        auto* patch = new ColorPatch(this);
        // Half the patch size, 17, is subtracted to centre it vertically: a tab 58 high leaves 12
        // pixels above and below.
        patch->setGeometry(tab.left() + 20, tab.top() + tab.height() / 2 - 17, 34, 34);
        if (i < m_buttonAngles.size() && sample.isSampleValid())
            patch->setColor(sample.getColor(m_buttonAngles.at(i)));
        patch->raise();
        patch->show();
        m_colorPatches.append(patch);
    }
}

/*
 * Builds the row of result pages from the display settings and links each page's arrows to the
 * container's moves. The constructor adds the pages that need no texture load. When the screen
 * comes into view, onPageInView asks DataManager for the images, with textures if they are
 * displayed; the texture completion then appends the texture viewer, or refreshes it if it exists.
 * The last page's right arrow is switched off, and on again when another page is to follow.
 */
#include "SampleViewPageContainer.h"

#include "DataManager.h"
#include "SampleDetailsViewerD15.h"
#include "SampleDetailsViewerD45.h"
#include "SampleDetailsViewerTexture.h"
#include "SampleResultsPage.h"
#include "UserParams.h"

namespace {
// A sample needs more angles than this for the 15° page: 6 give the 45° page alone, 7 or more give
// both.
constexpr unsigned int kSeriesAngles = 6;
}

SampleViewPageContainer::SampleViewPageContainer(QWidget* parent)
    : BottomDotsPageContainer(parent)
{
    const UserParams* params = UserParams::instance();
    const bool labch = params->getDisplayLABCH();
    const bool rainbow = params->getDisplayRainbow();

    DataManager* data = DataManager::instance();
    connect(this, &SampleViewPageContainer::loadCurrentSamplesTextures, data,
            &DataManager::onLoadCurrentSamplesTextures);
    connect(this, &SampleViewPageContainer::loadCurrentSamplesImages, data, &DataManager::onLoadCurrentSamplesImages);
    connect(this, &SampleViewPageContainer::loadCurrentSamplesTexturesAndImages, data,
            &DataManager::onLoadCurrentSamplesTexturesAndImages);
    connect(data, &DataManager::loadCurrentSamplesTexturesComplete, this,
            &SampleViewPageContainer::onLoadCurrentSamplesTexturesComplete);

    if (rainbow) {
        auto* results = new SampleResultsPage(this);
        connect(results, &SampleResultsPage::gotoImageViewScreen, this, &SampleViewPageContainer::onGotoImageViewScreen);
        connectPage(results);
        appendPage(results);
    }
    if (labch) {
        auto* d45 = new SampleDetailsViewerD45(this);
        connectPage(d45);
        appendPage(d45);
        // As the first page, its left arrow would wrap round to the last.
        if (!rainbow)
            d45->setLeftButtonEnabled(false);
        // Decided once, for the sample that is active at construction.
        if (data->getActiveSampleObject().getNumAngleCurves() > kSeriesAngles) {
            d45->setRightButtonEnabled(true);
            auto* d15 = new SampleDetailsViewerD15(this);
            connectPage(d15);
            appendPage(d15);
        }
    }
    setLastPageRightButtonEnabled(false, labch, rainbow);
}

void SampleViewPageContainer::connectPage(QWidget* page)
{
    // Only a SamplePage has the arrow signals; another kind of widget is passed over silently.
    auto* samplePage = qobject_cast<SamplePage*>(page);
    if (!samplePage)
        return;
    connect(samplePage, &SamplePage::gotoRightPage, this, &PageContainer::onGotoRightPage);
    connect(samplePage, &SamplePage::gotoLeftPage, this, &PageContainer::onGotoLeftPage);
}

void SampleViewPageContainer::setLastPageRightButtonEnabled(bool enabled, bool labch, bool rainbow)
{
    if (m_widgetList.isEmpty())
        return;
    // With colour values on, the last page is the 45° or 15° viewer; without them only the results
    // page can stand alone. Each needs its own cast, as setRightButtonEnabled is declared in both
    // types and not in SamplePage.
    if (labch) {
        if (auto* viewer = qobject_cast<SampleDetailsViewer*>(m_widgetList.last()))
            viewer->setRightButtonEnabled(enabled);
    } else if (m_widgetList.count() == 1 && rainbow) {
        if (auto* results = qobject_cast<SampleResultsPage*>(m_widgetList.first()))
            results->setRightButtonEnabled(enabled);
    }
}

void SampleViewPageContainer::onPageInView()
{
    if (UserParams::instance()->getDisplayTexture())
        emit loadCurrentSamplesTexturesAndImages();
    else
        emit loadCurrentSamplesImages();
}

void SampleViewPageContainer::onLoadCurrentSamplesTexturesComplete()
{
    const UserParams* params = UserParams::instance();
    if (!params->getDisplayTexture())
        return;
    // The load is asked for each time the screen comes into view: the viewer
    // is built once and later loads only refill it.
    if (m_textureViewer) {
        m_textureViewer->refresh();
        return;
    }
    const bool labch = params->getDisplayLABCH();
    const bool rainbow = params->getDisplayRainbow();
    // Must come before appendPage: it acts on the last page, which is still the one the texture
    // viewer will follow.
    setLastPageRightButtonEnabled(true, labch, rainbow);

    m_textureViewer = new SampleDetailsViewerTexture(this);
    connectPage(m_textureViewer);
    appendPage(m_textureViewer);
    // With both other display switches off this is the sole page, so its left arrow is off too.
    m_textureViewer->setLeftButtonEnabled(labch || rainbow);
}

void SampleViewPageContainer::onGotoImageViewScreen()
{
    emit gotoImageViewScreen();
}

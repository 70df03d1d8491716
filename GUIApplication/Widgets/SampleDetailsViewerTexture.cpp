/*
 * Builds the texture viewer and keeps its grey label in step with the selected tab. The
 * container's changedPages signal drives OnPageChanged, which reads the active sample afresh;
 * refresh refills the existing tabs and then the label, so a new load needs no new viewer.
 */
#include "SampleDetailsViewerTexture.h"

#include "DataManager.h"
#include "SampleDetailsPageContainerTexture.h"
#include "SampleTexturePage.h"

SampleDetailsViewerTexture::SampleDetailsViewerTexture(QWidget* parent)
    : SampleDetailsViewer(parent)
{
    setTitle(SampleDetailsViewer::tr("15%1 Texture").arg(QChar(0x00B0)));
    setRightButtonEnabled(false);
    auto* container = new SampleDetailsPageContainerTexture(this);
    addPageContainer(container);
    connect(container, &PageContainer::changedPages, this, &SampleDetailsViewerTexture::OnPageChanged);
    // The first tab needs its label filled by hand, since the connection is made after the
    // container is built.
    OnPageChanged(0);
}

void SampleDetailsViewerTexture::refresh()
{
    SampleDetailsPageContainer* container = pageContainer();
    if (!container)
        return;
    for (int i = 0; i < container->getNumberOfPages(); ++i) {
        if (auto* page = qobject_cast<SampleTexturePage*>(container->page(i)))
            page->onUpdateTextures();
    }
    OnPageChanged(container->getCurrentPage());
}

void SampleDetailsViewerTexture::OnPageChanged(int page)
{
    const Sample sample = DataManager::instance()->getActiveSampleObject();
    // Tab positions serve as image angles, so the tab order must follow IMAGE_ANGLE_T.
    const QVector<TEXTURE_PARAMETER_T> parameters = sample.getTextureParameters(IMAGE_ANGLE_T(page));
    if (!parameters.isEmpty())
        setIllumObsText(parameters.first().version);
}

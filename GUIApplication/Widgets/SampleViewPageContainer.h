#ifndef SAMPLEVIEWPAGECONTAINER_H
#define SAMPLEVIEWPAGECONTAINER_H

#include "BottomDotsPageContainer.h"

class SampleDetailsViewerTexture;

// The result pages of the active sample, as the display switches choose:
// the results page (rainbow), the 45° and, for samples of more than six
// angles, the 15° colour values (L*a*b*C*h), and the texture viewer once the
// textures are loaded. The outer arrows of the row are switched off, since
// the container would wrap around.
class SampleViewPageContainer : public BottomDotsPageContainer
{
    Q_OBJECT
public:
    explicit SampleViewPageContainer(QWidget* parent = nullptr);

    // For tests.
    QWidget* page(int index) const { return hasPage(index) ? m_widgetList.at(index) : nullptr; }
    SampleDetailsViewerTexture* textureViewer() const { return m_textureViewer; }

signals:
    void loadCurrentSamplesTexturesAndImages();
    void loadCurrentSamplesTextures();
    void loadCurrentSamplesImages();
    void gotoImageViewScreen();

public slots:
    void onLoadCurrentSamplesTexturesComplete();
    void onGotoImageViewScreen();
    void onPageInView();

private:
    void connectPage(QWidget* page);
    void setLastPageRightButtonEnabled(bool enabled, bool labch, bool rainbow);

    // Built by the first texture-load completion; later ones refresh it.
    SampleDetailsViewerTexture* m_textureViewer = nullptr;
};

#endif

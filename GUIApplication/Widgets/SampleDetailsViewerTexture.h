#ifndef SAMPLEDETAILSVIEWERTEXTURE_H
#define SAMPLEDETAILSVIEWERTEXTURE_H

#include "SampleDetailsViewer.h"

// The texture of every camera image angle, one tab per angle; the grey
// label shows the version of the selected angle's texture parameters. The
// last sample page, so it has no right arrow.
class SampleDetailsViewerTexture : public SampleDetailsViewer
{
    Q_OBJECT
public:
    explicit SampleDetailsViewerTexture(QWidget* parent = nullptr);

    // Fills every page and the grey label from the active sample again.
    void refresh();

public slots:
    void OnPageChanged(int page);
};

#endif

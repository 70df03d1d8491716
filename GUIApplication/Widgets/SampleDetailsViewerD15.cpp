/*
 * Completes the colour-value viewer with the title "15° Series" and a tab container built as its
 * child.
 */
#include "SampleDetailsViewerD15.h"

#include "SampleDetailsPageContainerD15.h"

SampleDetailsViewerD15::SampleDetailsViewerD15(QWidget* parent)
    : SampleDetailsViewerDNumber(parent)
{
    setTitle(tr("15%1 Series").arg(QChar(0x00B0)));
    addPageContainer(new SampleDetailsPageContainerD15(this));
}

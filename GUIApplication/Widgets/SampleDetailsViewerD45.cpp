/*
 * Differs from the 15° viewer only in its title and tab container; the base constructor sets the
 * grey label.
 */
#include "SampleDetailsViewerD45.h"

#include "SampleDetailsPageContainerD45.h"

SampleDetailsViewerD45::SampleDetailsViewerD45(QWidget* parent)
    : SampleDetailsViewerDNumber(parent)
{
    setTitle(tr("45%1 Series").arg(QChar(0x00B0)));
    addPageContainer(new SampleDetailsPageContainerD45(this));
}

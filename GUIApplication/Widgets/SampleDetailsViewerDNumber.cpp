/*
 * Reads the illuminant and observer setting once, before a derived constructor's body runs.
 */
#include "SampleDetailsViewerDNumber.h"

#include "UserParams.h"

SampleDetailsViewerDNumber::SampleDetailsViewerDNumber(QWidget* parent)
    : SampleDetailsViewer(parent)
{
    setIllumObs(UserParams::instance()->getIllumObs());
}

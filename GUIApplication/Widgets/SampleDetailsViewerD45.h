#ifndef SAMPLEDETAILSVIEWERD45_H
#define SAMPLEDETAILSVIEWERD45_H

#include "SampleDetailsViewerDNumber.h"

// The colour values of the 45° series, one tab per angle.
class SampleDetailsViewerD45 : public SampleDetailsViewerDNumber
{
    Q_OBJECT
public:
    explicit SampleDetailsViewerD45(QWidget* parent = nullptr);
};

#endif

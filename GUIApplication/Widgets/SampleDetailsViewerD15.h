#ifndef SAMPLEDETAILSVIEWERD15_H
#define SAMPLEDETAILSVIEWERD15_H

#include "SampleDetailsViewerDNumber.h"

// The colour values of the 15° series, one tab per angle.
class SampleDetailsViewerD15 : public SampleDetailsViewerDNumber
{
    Q_OBJECT
public:
    explicit SampleDetailsViewerD15(QWidget* parent = nullptr);
};

#endif

#ifndef SAMPLEDETAILSVIEWERDNUMBER_H
#define SAMPLEDETAILSVIEWERDNUMBER_H

#include "SampleDetailsViewer.h"

// A colour-value viewer: its grey label names the illuminant and observer
// set when it was built.
class SampleDetailsViewerDNumber : public SampleDetailsViewer
{
    Q_OBJECT
public:
    explicit SampleDetailsViewerDNumber(QWidget* parent = nullptr);
};

#endif

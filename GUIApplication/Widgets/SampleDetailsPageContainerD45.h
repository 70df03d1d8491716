#ifndef SAMPLEDETAILSPAGECONTAINERD45_H
#define SAMPLEDETAILSPAGECONTAINERD45_H

#include "SampleDetailsPageContainerDNumber.h"

// The six angles of the 45° series, -15° to 110°.
class SampleDetailsPageContainerD45 : public SampleDetailsPageContainerDNumber
{
    Q_OBJECT
public:
    explicit SampleDetailsPageContainerD45(QWidget* parent = nullptr);
};

#endif

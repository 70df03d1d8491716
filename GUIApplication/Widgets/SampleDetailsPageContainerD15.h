#ifndef SAMPLEDETAILSPAGECONTAINERD15_H
#define SAMPLEDETAILSPAGECONTAINERD15_H

#include "SampleDetailsPageContainerDNumber.h"

// The five angles of the 15° series, -45° to 80°.
class SampleDetailsPageContainerD15 : public SampleDetailsPageContainerDNumber
{
    Q_OBJECT
public:
    explicit SampleDetailsPageContainerD15(QWidget* parent = nullptr);
};

#endif

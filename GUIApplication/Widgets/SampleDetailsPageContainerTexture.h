#ifndef SAMPLEDETAILSPAGECONTAINERTEXTURE_H
#define SAMPLEDETAILSPAGECONTAINERTEXTURE_H

#include "Instrument.h"
#include "SampleDetailsPageContainer.h"

// One texture page per camera image angle of the instrument, tabs named
// after the angles; page i is image angle i.
class SampleDetailsPageContainerTexture : public SampleDetailsPageContainer
{
    Q_OBJECT
public:
    explicit SampleDetailsPageContainerTexture(QWidget* parent = nullptr);

    using SampleDetailsPageContainer::appendPage;
    virtual void appendPage(IMAGE_ANGLE_T angle);
};

#endif

/*
 * Adds its pages during construction; the order of the list becomes the page order.
 */
#include "SampleDetailsPageContainerD15.h"

SampleDetailsPageContainerD15::SampleDetailsPageContainerD15(QWidget* parent)
    : SampleDetailsPageContainerDNumber(parent)
{
    for (REFL_ANGLE_T angle : {REFL_D15_NEG_45, REFL_D15_NEG_15, REFL_D15_15, REFL_D15_45, REFL_D15_80})
        appendPage(angle);
}

/*
 * Adds its pages during construction, making REFL_D45_NEG_15 page 0 and REFL_D45_110 page 5.
 */
#include "SampleDetailsPageContainerD45.h"

SampleDetailsPageContainerD45::SampleDetailsPageContainerD45(QWidget* parent)
    : SampleDetailsPageContainerDNumber(parent)
{
    for (REFL_ANGLE_T angle : {REFL_D45_NEG_15, REFL_D45_15, REFL_D45_25, REFL_D45_45, REFL_D45_75, REFL_D45_110})
        appendPage(angle);
}

/*
 * Reports how many illuminant/observer pairs exist and declines RGB to XYZ conversion.
 */
#include "ColorMath.h"

int ColorMath_GetNumIlluminantObservers()
{
    return eILLUM_OBS_NumOf;
}

bool_t ColorMath_RGBToXYZ(const COLOR_REF* pRGB, int illumobsnr, XYZCOORD* pXYZ)
{
    (void)pRGB;
    (void)illumobsnr;
    (void)pXYZ;
    return 0;
}

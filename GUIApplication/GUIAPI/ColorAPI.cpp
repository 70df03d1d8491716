/*
 * Converts a reflectance curve to a display colour under the user's illuminant and observer; the
 * other colour spaces are stubs that report success and leave the output untouched.
 */
#include "ColorAPI.h"

#include "ColorMath.h"
#include "UserParams.h"

bool ColorAPI_GetRGBValues(double* pRefls, COLORSPACE_OBJECT_T* pRetColor)
{
    if (!pRetColor)
        return false;
    const int illumObs = static_cast<int>(UserParams::instance()->getIllumObs());
    // Opaque black unless the conversion delivers a colour.
    COLOR_REF packed = 0;
    const bool ok = ColorMath_ReflToRGB(pRefls, illumObs, &packed) != 0;
    if (!ok)
        packed = 0;
    // Red sits in the lowest byte, then green, then blue: 0x00332211 gives 17, 34 and 51.
    pRetColor->ColorVal1 = static_cast<float>(packed & 0xFF);
    pRetColor->ColorVal2 = static_cast<float>((packed >> 8) & 0xFF);
    pRetColor->ColorVal3 = static_cast<float>((packed >> 16) & 0xFF);
    pRetColor->ColorVal4 = 255.0f;
    return ok;
}

bool ColorAPI_GetLabValues(double* pRefls, COLORSPACE_OBJECT_T* pRetColor)
{
    (void)pRefls;
    (void)pRetColor;
    return true;
}

bool ColorAPI_GetLChValues(double* pRefls, COLORSPACE_OBJECT_T* pRetColor)
{
    (void)pRefls;
    (void)pRetColor;
    return true;
}

bool ColorAPI_GetTextureValues(unsigned int sampleIndex, COLORSPACE_OBJECT_T* pRetValues)
{
    (void)sampleIndex;
    (void)pRetValues;
    return true;
}

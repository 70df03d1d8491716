#ifndef COLORAPI_H
#define COLORAPI_H

// The rest of the system's way into the colour library: a measured curve to
// the swatch colour, under the user's illuminant/observer.

#include "Instrument.h"

// 31 reflectances (fractions, 400-700 nm) to display red, green and blue in
// ColorVal1..3 (0-255) with ColorVal4 = 255. True when the conversion
// succeeded; otherwise the colour is opaque black. A null pRetColor is
// left alone and gives false.
bool ColorAPI_GetRGBValues(double* pRefls, COLORSPACE_OBJECT_T* pRetColor);

// Not offered by this instrument: true, and nothing written.
bool ColorAPI_GetLabValues(double* pRefls, COLORSPACE_OBJECT_T* pRetColor);
bool ColorAPI_GetLChValues(double* pRefls, COLORSPACE_OBJECT_T* pRetColor);
bool ColorAPI_GetTextureValues(unsigned int sampleIndex, COLORSPACE_OBJECT_T* pRetValues);

#endif

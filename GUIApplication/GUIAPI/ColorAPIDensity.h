#ifndef COLORAPIDENSITY_H
#define COLORAPIDENSITY_H

// Status densities of a curve in percent for the facade's colour records.

#include "Instrument.h"

// Status E cyan, magenta and yellow densities in ColorVal1..3 and the Status E
// visual density in ColorVal4; the result is that of the last density.
bool ColorAPI_GetCMYKValues(double* pRefls, COLORSPACE_OBJECT_T* pRetColor);

// One weighted density, accumulated in single precision.
bool ReflToDensity(const double* r, DENSITY_STATUS_T status, DENSITY_FILTER_T filter, float* pDensity);

#endif

/*
 * Computes a density as the negative logarithm of a weighted sum over the curve, and fills a
 * colour record with four such values.
 */
#include "ColorAPIDensity.h"

#include "ColorMathDensity.h"

#include <cmath>

bool ReflToDensity(const double* r, DENSITY_STATUS_T status, DENSITY_FILTER_T filter, float* pDensity)
{
    // Status and filter index the weight table, so both ranges are checked first; on failure
    // *pDensity keeps its old value.
    if (!r || !pDensity || status < DEN_STATUS_A || status > DEN_STATUS_T || filter < DENSITY_FILTER_K
        || filter > DENSITY_FILTER_Y)
        return false;
    const long* w = den_weight[status][filter];
    float F = 0.0f;
    for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
        F += float(r[i] * double(w[i]));
    // A weighted sum of 1000000 becomes 0.1, a density of 1. The floor below keeps the logarithm
    // finite and caps the density at 5.
    F *= 0.0000001f;
    if (F < 0.00001f)
        F = 0.00001f;
    *pDensity = -log10f(F);
    return true;
}

bool ColorAPI_GetCMYKValues(double* pRefls, COLORSPACE_OBJECT_T* pRetColor)
{
    if (!pRetColor)
        return false;
    ReflToDensity(pRefls, DEN_STATUS_E, DENSITY_FILTER_C, &pRetColor->ColorVal1);
    ReflToDensity(pRefls, DEN_STATUS_E, DENSITY_FILTER_M, &pRetColor->ColorVal2);
    ReflToDensity(pRefls, DEN_STATUS_E, DENSITY_FILTER_Y, &pRetColor->ColorVal3);
    return ReflToDensity(pRefls, DEN_STATUS_E, DENSITY_FILTER_K, &pRetColor->ColorVal4);
}

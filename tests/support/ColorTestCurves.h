#ifndef COLORTESTCURVES_H
#define COLORTESTCURVES_H

// Reflectance curves the colour-library tests build their cases from. Header
// only, so each test computes them with its own compile options as before.

#include "ColorMath.h"

#include <cmath>

namespace ColorTestCurves {

struct Curve {
    double v[COLORMATH_NUM_BANDS];
};

// The same reflectance in every band.
inline Curve flat(double r)
{
    Curve c;
    for (double& v : c.v)
        v = r;
    return c;
}

// A print ink in percent: a Gaussian absorption band on a light paper.
inline Curve ink(double centreNm, double depth, double width = 45.0, double paper = 90.0)
{
    Curve c;
    for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
        const double nm = 400.0 + 10.0 * i;
        c.v[i] = paper - depth * std::exp(-std::pow((nm - centreNm) / width, 2));
    }
    return c;
}

} // namespace ColorTestCurves

#endif

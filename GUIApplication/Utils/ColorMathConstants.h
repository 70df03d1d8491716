#ifndef COLORMATHCONSTANTS_H
#define COLORMATHCONSTANTS_H

// Single-precision constants shared by the colour library's units. They are
// float on purpose: the instrument's firmware keeps them in single precision
// and the results must match it to the last digit.

#include "ColorMath.h"

namespace ColorMathConst {
constexpr float kThird = 0.33333334f;
constexpr float kLabKappa = 903.292f;   // lightness slope of the dark branch
constexpr float kLabKappaLch = 903.3f;  // the LCh conversions use this one
constexpr float kLabSlope = 7.787f;
constexpr float k16_116 = 16.0f / 116.0f;
constexpr float kLabEpsilon = 0.008856f;
constexpr double kLabEpsilonD = 0.008856;
constexpr float kPi = 3.14159274f;
constexpr float kTiny = 0.000001f;
constexpr float kDegToRad = 0.017453292f;
}

inline bool ColorMathValidIndex(int illumobsnr)
{
    return illumobsnr >= 0 && illumobsnr < eILLUM_OBS_NumOf;
}

#endif

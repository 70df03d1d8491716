#ifndef COLORMATHHELPER_H
#define COLORMATHHELPER_H

#include <cstdint>

// Rounds half away from zero (2.5 -> 3, -2.5 -> -3). NaN gives 0 and values
// beyond the int32_t range saturate, so no input converts out of range.
// Inline: it sits on the road of every swatch colour.
inline int32_t ColorMathHelper_Round(double f)
{
    if (!(f == f))
        return 0;
    // Converting a double outside the int32_t range is undefined.
    if (f >= 2147483647.0)
        return INT32_MAX;
    if (f <= -2147483648.0)
        return INT32_MIN;
    const int32_t n = static_cast<int32_t>(f);
    const double r = f - n;
    // n is at most INT32_MAX - 1 here (and at least INT32_MIN + 1).
    return n + (r >= 0.5 ? 1 : 0) - (r <= -0.5 ? 1 : 0);
}

// Integer part of f * 1000000 + 0.5, divided by 1000000: positive values round
// half up to six decimals, negative ones toward zero at the half.
double ColorMathHelper_Round6(double f);

#endif

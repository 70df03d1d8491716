#include "ColorMathHelper.h"

#include <cmath>

int32_t ColorMathHelper_Round(double f)
{
    if (!(f == f))
        return 0;
    // Converting a double outside the int32_t range is undefined.
    if (f >= 2147483647.0)
        return INT32_MAX;
    if (f <= -2147483648.0)
        return INT32_MIN;
    int32_t n = static_cast<int32_t>(f);
    const double r = f - n;
    if (r >= 0.5)
        ++n;
    else if (r <= -0.5)
        --n;
    return n;
}

double ColorMathHelper_Round6(double f)
{
    // std::trunc rather than an integer cast: exact for every double, so
    // large values do not overflow.
    return std::trunc(f * 1000000.0 + 0.5) / 1000000.0;
}

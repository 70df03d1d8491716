#include "ColorMathHelper.h"

#include <cmath>

double ColorMathHelper_Round6(double f)
{
    // std::trunc rather than an integer cast: exact for every double, so
    // large values do not overflow.
    return std::trunc(f * 1000000.0 + 0.5) / 1000000.0;
}

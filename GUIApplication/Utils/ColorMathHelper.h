#ifndef COLORMATHHELPER_H
#define COLORMATHHELPER_H

#include <cstdint>

// Rounds half away from zero (2.5 -> 3, -2.5 -> -3). NaN gives 0 and values
// beyond the int32_t range saturate, so no input converts out of range.
int32_t ColorMathHelper_Round(double f);

// Integer part of f * 1000000 + 0.5, divided by 1000000: positive values round
// half up to six decimals, negative ones toward zero at the half.
double ColorMathHelper_Round6(double f);

#endif

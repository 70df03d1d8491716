#ifndef COLORMATHINDICES_H
#define COLORMATHINDICES_H

// Whiteness, yellowness and tint indices of reflectance curves (fractions,
// except where a function says otherwise). Several formulas accept only some
// illuminant/observer pairs. Where a formula's divisor (Y or Ry) is 0 the
// index has no value: -999 is stored and the call fails.

#include "ColorMathSpaces.h"

typedef union _GANZ {
    struct {
        double Whiteness;
        double Tint;
    };
    double Coord[2];
} GANZ, *LPGANZ;

// ISO R457 brightness filter, 400 to 700 nm, summing to 1.
extern const float asISOR457_Filter[31];

// CIE whiteness (ASTM E313) under C, D50 or D65; -999 and false outside its
// range (W > 40 and W < 5 Y - 280) or for another pair.
bool_t ColorMath_ReflToWhiteE313_98(const double* pRefl, int illumobsnr, double* pWhite);
bool_t ColorMath_ReflToWhiteE313_05(const double* pRefl, int illumobsnr, double* pWhite);
bool_t ColorMath_XYZtoWhiteE313_98(const XYZCOORD* pXYZ, int illumobsnr, double* pWhite);
bool_t ColorMath_CIEYxyToWhiteE313_98(const CIEYXYCOORD* pYxy, int illumobsnr, double* pWhite);
bool_t ColorMath_CIEYxyToWhiteE313_05(const CIEYXYCOORD* pYxy, int illumobsnr, double* pWhite);

bool_t ColorMath_ReflToWhiteE313_73IQC(const double* pRefl, int illumobsnr, double* pWhite);
bool_t ColorMath_ReflToWhiteE313_Regensdorf(const double* pRefl, int illumobsnr, double* pWhite);
bool_t ColorMath_ReflToWhiteBerger(const double* pRefl, int illumobsnr, double* pWhite);
bool_t ColorMath_ReflToWhiteBergerIQC(const double* pRefl, int illumobsnr, double* pWhite);
bool_t ColorMath_ReflToWhiteTaubeIQC(const double* pRefl, int illumobsnr, double* pWhite);
bool_t ColorMath_ReflToWhiteHunterIQC(const double* pRefl, int illumobsnr, double* pWhite);
bool_t ColorMath_ReflToWhiteStensby(const double* pRefl, int illumobsnr, double* pWhite);
bool_t ColorMath_ReflToWhiteStensbyIQC(const double* pRefl, int illumobsnr, double* pWhite);
bool_t ColorMath_ReflToWhiteGanzGriessner(const double* pRefl, int illumobsnr, LPGANZ pWhiteGanz);
// Brightness in the unit of the curve.
bool_t ColorMath_ReflToWhiteISO_R457(const double* pRefl, double* pWhite);

bool_t ColorMath_ReflToYellowE313_98(const double* pRefl, int illumobsnr, double* pYellow);
// Y = 0 gives 0.
bool_t ColorMath_XYZtoYellowE313_98(const XYZCOORD* pXYZ, int illumobsnr, double* pYellow);
bool_t ColorMath_ReflToYellowE313_73IQC(const double* pRefl, int illumobsnr, double* pYellow);
bool_t ColorMath_ReflToYellowE313_Regensdorf(const double* pRefl, int illumobsnr, double* pYellow);
bool_t ColorMath_ReflToYellowD1925(const double* pRefl, int illumobsnr, double* pYellow);
bool_t ColorMath_ReflToYellowD1925IQC(const double* pRefl, int illumobsnr, double* pYellow);
bool_t ColorMath_ReflToCIETintYellow(const double* pRefl, int illumobsnr, double* pTint);

#endif

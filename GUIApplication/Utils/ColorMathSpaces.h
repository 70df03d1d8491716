#ifndef COLORMATHSPACES_H
#define COLORMATHSPACES_H

// Conversions between CIE XYZ and the other colour spaces: CIELAB and LCh(ab),
// Hunter Lab, CIELUV and LCh(uv), Yxy and xyz, Y with u*v*, and the filter
// values Rx Ry Rz. White points come from the active table (pXYZN). Every
// function with an illuminant/observer argument rejects an index outside 0-31.

#include "ColorMath.h"

typedef union _CIELABCOORD {
    struct {
        double L;
        double a;
        double b;
    };
    double Coord[3];
} CIELABCOORD, *LPCIELABCOORD;

typedef union _CIELCHCOORD {
    struct {
        double L;
        double C;
        double h; // degrees, 0 to 360
    };
    double Coord[3];
} CIELCHCOORD, *LPCIELCHCOORD;

typedef union _CIELUVCOORD {
    struct {
        double L;
        double u;
        double v;
    };
    double Coord[3];
} CIELUVCOORD, *LPCIELUVCOORD;

typedef union _CIEYXYCOORD {
    struct {
        double Y;
        double x;
        double y;
    };
    double Coord[3];
} CIEYXYCOORD, *LPCIEYXYCOORD;

// u and v hold CIELUV u*, v*, not chromaticities.
typedef union _CIEYUVCOORD {
    struct {
        double Y;
        double u;
        double v;
    };
    double Coord[3];
} CIEYUVCOORD, *LPCIEYUVCOORD;

typedef union _RXRYRZCOORD {
    struct {
        double Rx;
        double Ry;
        double Rz;
    };
    double Coord[3];
} RXRYRZCOORD, *LPRXRYRZCOORD;

typedef union _CIELABCHCOORD {
    struct {
        double L;
        double a;
        double b;
        double C;
        double h;
    };
    double Coord[5];
} CIELABCHCOORD, *LPCIELABCHCOORD;

// Hunter Ka and Kb per illuminant/observer index (the same for both tables).
extern const float s_HunterKa[eILLUM_OBS_NumOf];
extern const float s_HunterKb[eILLUM_OBS_NumOf];

// From XYZ.
bool_t ColorMath_XYZToCIELab(const XYZCOORD* pXYZ, int illumobsnr, LPCIELABCOORD pLab);
bool_t ColorMath_XYZToCIELCH(const XYZCOORD* pXYZ, int illumobsnr, LPCIELCHCOORD pLCh);
bool_t ColorMath_XYZToabLCH(const XYZCOORD* pXYZ, int illumobsnr, LPCIELCHCOORD pLch);
bool_t ColorMath_XYZTouvLCH(const XYZCOORD* pXYZ, int illumobsnr, LPCIELCHCOORD pLch);
bool_t ColorMath_XYZToHunterLab(const XYZCOORD* pXYZ, int illumobsnr, LPCIELABCOORD pLab);
bool_t ColorMath_XYZToCIELUV(const XYZCOORD* pXYZ, int illumobsnr, LPCIELUVCOORD pLuv);
bool_t ColorMath_XYZToCIEYuv(const XYZCOORD* pXYZ, int illumobsnr, LPCIEYUVCOORD pYuv);
// False with (0, 0, 0) when X + Y + Z is 0.
bool_t ColorMath_XYZToCIEYxy(const XYZCOORD* pXYZ, int illumobsnr, LPCIEYXYCOORD pYxy);
bool_t ColorMath_XYZToxyz(const XYZCOORD* pXYZ, double* px, double* py, double* pz);

// To XYZ.
bool_t ColorMath_LabToXYZ(const CIELABCOORD* pLab, int illumobsnr, LPXYZCOORD pXYZ);
bool_t ColorMath_CIELabToXYZ(const CIELABCOORD* pLab, int illumobsnr, LPXYZCOORD pXYZ);
bool_t ColorMath_CIELCHToXYZ(const CIELCHCOORD* pLch, int illumobsnr, LPXYZCOORD pXYZ);
bool_t ColorMath_abLCHToXYZ(const CIELCHCOORD* pLch, int illumobsnr, LPXYZCOORD pXYZ);
bool_t ColorMath_uvLCHToXYZ(const CIELCHCOORD* pLch, int illumobsnr, LPXYZCOORD pXYZ);
// L = 0 gives black. A v' of 0 or less with L not 0 names no colour: black and false.
bool_t ColorMath_CIELuvToXYZ(const CIELUVCOORD* pLuv, int illumobsnr, LPXYZCOORD pXYZ);
// Y = 0 gives black; a negative Y is rejected.
bool_t ColorMath_CIEYuvToXYZ(const CIEYUVCOORD* pYuv, int illumobsnr, LPXYZCOORD pXYZ);
// y = 0 gives black: true when Y is 0 too, false otherwise.
bool_t ColorMath_CIEYxyToXYZ(const CIEYXYCOORD* pYxy, int illumobsnr, LPXYZCOORD pXYZ);
bool_t ColorMath_HunterLabToXYZ(const CIELABCOORD* pLab, int illumobsnr, LPXYZCOORD pXYZ);

// Without an illuminant.
bool_t ColorMath_CIELabToCIELCH(const CIELABCOORD* pLAB, LPCIELCHCOORD pLch);
bool_t ColorMath_LChToCIELab(const CIELCHCOORD* pLCh, CIELABCOORD* pLab);

// From a reflectance curve (fractions).
bool_t ColorMath_ReflToCIELAB(const double* refls, int illumobsnr, LPCIELABCOORD pLab);
bool_t ColorMath_ReflToCIELCH(const double* refls, int illumobsnr, LPCIELCHCOORD pLch);
bool_t ColorMath_ReflToHunterLAB(const double* refls, int illumobsnr, LPCIELABCOORD pLab);
bool_t ColorMath_ReflToCIELUV(const double* refls, int illumobsnr, LPCIELUVCOORD pLuv);
bool_t ColorMath_ReflToCIEYxy(const double* refls, int illumobsnr, LPCIEYXYCOORD pYxy);
bool_t ColorMath_ReflToCIEYuv(const double* refls, int illumobsnr, LPCIEYUVCOORD pYuv);
bool_t ColorMath_ReflToRxRyRz(const double* refls, int illumobsnr, LPRXRYRZCOORD pRxRyRz);

// Support.
double ColorMathHelper_cuberoot(double x);
// Rounds to two decimals, halves away from zero.
void ColorMathHelper_MungeValue(double* d);
// White point scaled by Yn/100.
bool_t ColorMathHelper_GetNormValence(int illumobsnr, LPXYZCOORD pNorm);

#endif

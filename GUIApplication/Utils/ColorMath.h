#ifndef COLORMATH_H
#define COLORMATH_H

// Colour library: reflectance curves to CIE XYZ and to a display colour.
// Plain functions without Qt; every answer goes through a pointer argument and
// the functions return a signed-byte success value. Reflectances on the XYZ
// road are fractions (1.0 is the perfect white diffuser), 31 bands of 10 nm
// from 400 nm (index 0) to 700 nm (index 30).

#include <cstdint>

// The library's boolean: 0 false, anything else true.
typedef signed char bool_t;

// Number of 10 nm bands of a reflectance curve, 400 to 700 nm.
#define COLORMATH_NUM_BANDS 31

// Illuminant/observer index. 0 to 23 match COLOR_ILLUM_OBS_T one to one, so a
// COLOR_ILLUM_OBS_T is passed unchanged; the lamp pairs 24 to 31 are reached
// only through the library. Suffix: 2 = CIE 1931 2°, 10 = CIE 1964 10°.
typedef enum _ILLUM_OBS_T {
    A_2 = 0,
    A_10 = 1,
    C_2 = 2,
    C_10 = 3,
    D50_2 = 4,
    D50_10 = 5,
    D55_2 = 6,
    D55_10 = 7,
    D65_2 = 8,
    D65_10 = 9,
    D75_2 = 10,
    D75_10 = 11,
    F2_2 = 12,
    F2_10 = 13,
    F7_2 = 14,
    F7_10 = 15,
    F8_2 = 16,
    F8_10 = 17,
    F10_2 = 18,
    F10_10 = 19,
    F11_2 = 20,
    F11_10 = 21,
    F12_2 = 22,
    F12_10 = 23,
    TL83_2 = 24,
    TL83_10 = 25,
    TL84_2 = 26,
    TL84_10 = 27,
    TL85_2 = 28,
    TL85_10 = 29,
    U30_2 = 30,
    U30_10 = 31,
    eILLUM_OBS_NumOf = 32
} ILLUM_OBS_T;

// Tristimulus values on the scale where the perfect white has Y = 100.
typedef union _XYZCOORD {
    struct {
        double X;
        double Y;
        double Z;
    };
    double Coord[3];
} XYZCOORD, *LPXYZCOORD;

// Packed display colour: red in bits 0-7, green 8-15, blue 16-23, 24-31 zero.
typedef uint32_t COLOR_REF;

// Weighting factors of one illuminant/observer pair: the tristimulus weight of
// each band times 1000, rounded (entries may be negative).
typedef struct _XYZ_WEIGHTS_T {
    int XWeight[COLORMATH_NUM_BANDS];
    int YWeight[COLORMATH_NUM_BANDS];
    int ZWeight[COLORMATH_NUM_BANDS];
} XYZ_WEIGHTS_T;

// White point of one pair, Xn Yn Zn on the scale Yn = 100.
typedef struct _XYZN_T {
    float XWeightSum;
    float YWeightSum;
    float ZWeightSum;
} XYZN_T;

// Which weight-table set is active.
typedef enum _COLOR_TABLE_T {
    COLOR_TABLE_5 = 0,
    COLOR_TABLE_6 = 1
} COLOR_TABLE_T;

// Display code value (0-255) of a linear channel value of i/1000.
#define COLORMATH_GAMMA_SIZE 1000
extern const unsigned char FGAMMA[COLORMATH_GAMMA_SIZE];

// Number of illuminant/observer pairs the library knows (32).
int ColorMath_GetNumIlluminantObservers();

// Weighted sums of the curve under the pair; negative results become 0.
// False (pXYZ untouched) for a null pointer or an index outside 0 to 31.
bool_t ColorMath_ReflToXYZ(const double* refls, int illumobsnr, XYZCOORD* pXYZ);

// Per-band contributions (31 values each), without the factor 100 and
// without clamping: each set sums to one hundredth of ColorMath_ReflToXYZ.
bool_t ColorMath_ReflToXYZs(const double* refls, int illumobsnr, double* pX, double* pY, double* pZ);

// Curve to packed display colour under the pair.
bool_t ColorMath_ReflToRGB(const double* pRefl, int illumobsnr, COLOR_REF* pcr);

// XYZ to packed display colour through the display matrix and FGAMMA.
bool_t ColorMath_XYZtoRGB(const XYZCOORD* xyz, COLOR_REF* pcr);

// Not supported: always false, writes nothing.
bool_t ColorMath_RGBToXYZ(const COLOR_REF* pRGB, int illumobsnr, XYZCOORD* pXYZ);

#endif

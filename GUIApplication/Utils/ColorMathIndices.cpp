/*
 * Turns a reflectance curve, or colour values already derived from one, into a whiteness,
 * yellowness or tint number. The curve is first converted to XYZ, Yxy, Hunter Lab or RxRyRz and
 * the index formula is then applied to that; the R457 brightness alone weights the bands directly.
 * The accepted illuminant/observer pairs differ from formula to formula. A failed call may leave
 * the output untouched, at 0 or at -999, depending on where it stopped, so callers must test the
 * return value and not the stored number.
 */
#include "ColorMathIndices.h"

#include "ColorMathConstants.h"
#include "WeightTables.h"

// The extern declaration in the header gives this const array external linkage; without that
// include it would be private to this file. Entries from index 12 on are zero, so bands beyond 510
// nm add nothing.
const float asISOR457_Filter[31] = {
    0.002453944f, 0.01486592f, 0.0393698f, 0.07422291f, 0.1228039f, 0.1757237f, 0.2110392f, 0.1872822f,
    0.1134149f, 0.04491784f, 0.01269649f, 0.00120919f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
};

namespace {

constexpr double kFailure = -999.0;

struct Chromaticity {
    float x;
    float y;
};

// White chromaticity of the CIE whiteness; false for a pair it does not define.
bool whiteChromaticity(int illumobsnr, Chromaticity* c)
{
    // Adding a case here is what opens the CIE whiteness to another pair. The default leaves c
    // unwritten, so callers may read it only after true.
    switch (illumobsnr) {
    case C_2: *c = {0.3101f, 0.3161f}; return true;
    case C_10: *c = {0.3104f, 0.3191f}; return true;
    case D50_2: *c = {0.3457f, 0.3585f}; return true;
    case D50_10: *c = {0.3477f, 0.3595f}; return true;
    case D65_2: *c = {0.3127f, 0.3290f}; return true;
    case D65_10: *c = {0.3138f, 0.3310f}; return true;
    default: return false;
    }
}

struct WhitePointD {
    double Xn;
    double Yn;
    double Zn;
};

// The index goes straight into pXYZN, so callers must have passed it through ColorMathValidIndex
// first.
WhitePointD whiteOf(int illumobsnr)
{
    const XYZN_T& w = pXYZN[illumobsnr];
    return {double(w.XWeightSum), double(w.YWeightSum), double(w.ZWeightSum)};
}

// Shared entry check of the formulas that work on plain XYZ. pOut is only tested for null and
// never written; it is a void pointer so that any result type fits.
bool curveXYZ(const double* pRefl, int illumobsnr, const void* pOut, XYZCOORD* xyz)
{
    if (!pRefl || !pOut || !ColorMathValidIndex(illumobsnr))
        return false;
    return ColorMath_ReflToXYZ(pRefl, illumobsnr, xyz) != 0;
}

// The formula's divisor is zero for a black curve: no index.
bool_t noIndex(double* pResult)
{
    *pResult = kFailure;
    return 0;
}

// Gives L - 3b, or L + 3a - 3b with stensby set. CIELABCOORD merely carries the Hunter values
// here. With L = 90, a = 1 and b = -2 the results are 96 and 99. A failure leaves pWhite
// unwritten.
bool_t hunterWhiteness(const double* pRefl, int illumobsnr, double* pWhite, bool stensby)
{
    if (!pRefl || !pWhite || illumobsnr != C_2)
        return 0;
    XYZCOORD xyz;
    if (!ColorMath_ReflToXYZ(pRefl, illumobsnr, &xyz))
        return 0;
    // The Hunter conversion divides by the white point itself, so it gets
    // the tristimulus values as they are.
    CIELABCOORD lab;
    if (!ColorMath_XYZToHunterLab(&xyz, illumobsnr, &lab))
        return 0;
    *pWhite = stensby ? lab.L + 3.0 * lab.a - 3.0 * lab.b : lab.L - 3.0 * lab.b;
    return 1;
}

} // namespace

bool_t ColorMath_CIEYxyToWhiteE313_98(const CIEYXYCOORD* pYxy, int illumobsnr, double* pWhite)
{
    if (!pYxy || !pWhite)
        return 0;
    Chromaticity n;
    if (!whiteChromaticity(illumobsnr, &n)) {
        *pWhite = kFailure;
        return 0;
    }
    // At the white point both brackets vanish and W equals Y. Y = 100 there gives 100, which lies
    // between 40 and 220 and is accepted. Y = 60 gives 60, but the upper limit is then 5 * 60 -
    // 280 = 20, so -999 is stored.
    const double W = pYxy->Y + 800.0 * (double(n.x) - pYxy->x) + 1700.0 * (double(n.y) - pYxy->y);
    // Both limits are exclusive. Together they require 5 Y - 280 to exceed 40, so a sample with Y
    // of 64 or less never gets an index.
    if (W > 40.0 && W < 5.0 * pYxy->Y - 280.0) {
        *pWhite = W;
        return 1;
    }
    *pWhite = kFailure;
    return 0;
}

// Shares the formula and limits of the 98 function, so a change there alters both.
bool_t ColorMath_CIEYxyToWhiteE313_05(const CIEYXYCOORD* pYxy, int illumobsnr, double* pWhite)
{
    return ColorMath_CIEYxyToWhiteE313_98(pYxy, illumobsnr, pWhite);
}

// A failed Yxy conversion leaves pWhite as it was, while an unsupported pair or an out-of-range W
// stores -999.
bool_t ColorMath_XYZtoWhiteE313_98(const XYZCOORD* pXYZ, int illumobsnr, double* pWhite)
{
    if (!pXYZ || !pWhite)
        return 0;
    CIEYXYCOORD yxy;
    if (!ColorMath_XYZToCIEYxy(pXYZ, illumobsnr, &yxy))
        return 0;
    return ColorMath_CIEYxyToWhiteE313_98(&yxy, illumobsnr, pWhite);
}

bool_t ColorMath_ReflToWhiteE313_98(const double* pRefl, int illumobsnr, double* pWhite)
{
    if (!pRefl || !pWhite)
        return 0;
    CIEYXYCOORD yxy;
    if (!ColorMath_ReflToCIEYxy(pRefl, illumobsnr, &yxy))
        return 0;
    return ColorMath_CIEYxyToWhiteE313_98(&yxy, illumobsnr, pWhite);
}

bool_t ColorMath_ReflToWhiteE313_05(const double* pRefl, int illumobsnr, double* pWhite)
{
    return ColorMath_ReflToWhiteE313_98(pRefl, illumobsnr, pWhite);
}

bool_t ColorMath_ReflToWhiteE313_73IQC(const double* pRefl, int illumobsnr, double* pWhite)
{
    if (!pRefl || !pWhite || !ColorMathValidIndex(illumobsnr))
        return 0;
    *pWhite = 0.0;
    XYZCOORD xyz;
    if (!ColorMath_ReflToXYZ(pRefl, illumobsnr, &xyz))
        return 0;
    // Z and Y are each divided by their own white value, so the white itself gives 400 - 300 =
    // 100.
    const WhitePointD w = whiteOf(illumobsnr);
    *pWhite = 400.0 * xyz.Z / w.Zn - 300.0 * xyz.Y / w.Yn;
    return 1;
}

// Only Z is normalised; Y enters as it is. With Z equal to norm.Z and Y = 100 the result is 400 -
// 300 = 100.
bool_t ColorMath_ReflToWhiteE313_Regensdorf(const double* pRefl, int illumobsnr, double* pWhite)
{
    XYZCOORD xyz;
    XYZCOORD norm;
    if (!curveXYZ(pRefl, illumobsnr, pWhite, &xyz) || !ColorMathHelper_GetNormValence(illumobsnr, &norm))
        return 0;
    *pWhite = 400.0 * xyz.Z / norm.Z - 3.0 * xyz.Y;
    return 1;
}

// Equal Rx, Ry and Rz cancel the second term and leave Ry; an Rz that is 2 above Rx adds 6.
bool_t ColorMath_ReflToWhiteBerger(const double* pRefl, int illumobsnr, double* pWhite)
{
    if (!pRefl || !pWhite)
        return 0;
    RXRYRZCOORD r;
    if (!ColorMath_ReflToRxRyRz(pRefl, illumobsnr, &r))
        return 0;
    *pWhite = r.Ry + 3.0 * (r.Rz - r.Rx);
    return 1;
}

bool_t ColorMath_ReflToWhiteBergerIQC(const double* pRefl, int illumobsnr, double* pWhite)
{
    if (!pRefl || !pWhite || !ColorMathValidIndex(illumobsnr))
        return 0;
    *pWhite = 0.0;
    XYZCOORD xyz;
    if (!ColorMath_ReflToXYZ(pRefl, illumobsnr, &xyz))
        return 0;
    const WhitePointD w = whiteOf(illumobsnr);
    const double p = 0.1675 * w.Zn / 100.0;
    const double q = w.Xn / 100.0 - p;
    const double r = w.Zn / 100.0;
    // A and B solve X = q * A + p * B and Z = r * B. For the white itself, X = Xn and Z = Zn give
    // A = B = 100, the difference vanishes and the index is simply Y.
    const double A = xyz.X / q - xyz.Z * p / (q * r);
    const double B = xyz.Z / r;
    *pWhite = xyz.Y + 3.0 * (B - A);
    return 1;
}

// A pair other than C_2 leaves pWhite untouched, whereas a failed conversion leaves the 0 stored
// beforehand.
bool_t ColorMath_ReflToWhiteTaubeIQC(const double* pRefl, int illumobsnr, double* pWhite)
{
    if (!pRefl || !pWhite || illumobsnr != C_2)
        return 0;
    *pWhite = 0.0;
    XYZCOORD xyz;
    const bool_t ok = ColorMath_ReflToXYZ(pRefl, illumobsnr, &xyz);
    if (ok)
        *pWhite = 3.388 * xyz.Z - 3.0 * xyz.Y;
    return ok;
}

bool_t ColorMath_ReflToWhiteHunterIQC(const double* pRefl, int illumobsnr, double* pWhite)
{
    return hunterWhiteness(pRefl, illumobsnr, pWhite, false);
}

bool_t ColorMath_ReflToWhiteStensby(const double* pRefl, int illumobsnr, double* pWhite)
{
    XYZCOORD xyz;
    if (!curveXYZ(pRefl, illumobsnr, pWhite, &xyz))
        return 0;
    CIELABCOORD lab;
    if (!ColorMath_XYZToHunterLab(&xyz, illumobsnr, &lab))
        return 0;
    *pWhite = lab.L + 3.0 * lab.a - 3.0 * lab.b;
    return 1;
}

bool_t ColorMath_ReflToWhiteStensbyIQC(const double* pRefl, int illumobsnr, double* pWhite)
{
    return hunterWhiteness(pRefl, illumobsnr, pWhite, true);
}

bool_t ColorMath_ReflToWhiteGanzGriessner(const double* pRefl, int illumobsnr, LPGANZ pWhiteGanz)
{
    if (!pRefl || !pWhiteGanz || illumobsnr != D65_10)
        return 0;
    CIEYXYCOORD yxy;
    if (!ColorMath_ReflToCIEYxy(pRefl, illumobsnr, &yxy))
        return 0;
    // The coefficients are fixed numbers for D65_10, hence the check above. At x = 0.3138, y =
    // 0.3310 and Y = 100 they give a whiteness of about 99.9 and a tint of about 0.8.
    pWhiteGanz->Whiteness = yxy.Y - 1868.322 * yxy.x - 3695.69 * yxy.y + 1809.441;
    pWhiteGanz->Tint = -937.588 * yxy.x + 826.697 * yxy.y + 21.352;
    return 1;
}

bool_t ColorMath_ReflToWhiteISO_R457(const double* pRefl, double* pWhite)
{
    if (!pRefl || !pWhite)
        return 0;
    *pWhite = 0.0;
    double sum = 0.0;
    // The band count must not exceed the 31 entries of the filter.
    for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
        sum += double(asISOR457_Filter[i]) * pRefl[i];
    *pWhite = sum;
    return 1;
}

bool_t ColorMath_XYZtoYellowE313_98(const XYZCOORD* pXYZ, int illumobsnr, double* pYellow)
{
    if (!pXYZ || !pYellow)
        return 0;
    float cx;
    float cz;
    // The factors scale X and Z before their difference is taken relative to Y. For D65_2 with X =
    // Y = 50 and Z = 40 this is 100 * (64.925 - 45.34) / 50 = 39.17.
    switch (illumobsnr) {
    case C_2: cx = 1.2769f; cz = 1.0592f; break;
    case C_10: cx = 1.2871f; cz = 1.0781f; break;
    case D65_2: cx = 1.2985f; cz = 1.1335f; break;
    case D65_10: cx = 1.3013f; cz = 1.1498f; break;
    default:
        *pYellow = kFailure;
        return 0;
    }
    if (pXYZ->Y == 0.0) {
        *pYellow = 0.0;
        return 1;
    }
    *pYellow = 100.0 * (double(cx) * pXYZ->X - double(cz) * pXYZ->Z) / pXYZ->Y;
    return 1;
}

bool_t ColorMath_ReflToYellowE313_98(const double* pRefl, int illumobsnr, double* pYellow)
{
    XYZCOORD xyz;
    if (!curveXYZ(pRefl, illumobsnr, pYellow, &xyz))
        return 0;
    return ColorMath_XYZtoYellowE313_98(&xyz, illumobsnr, pYellow);
}

bool_t ColorMath_ReflToYellowE313_73IQC(const double* pRefl, int illumobsnr, double* pYellow)
{
    XYZCOORD xyz;
    if (!curveXYZ(pRefl, illumobsnr, pYellow, &xyz))
        return 0;
    // The factor 0.847 below is the same for all pairs, so the index is zero where Z / Y is about
    // 1.18, whatever the illuminant.
    if (xyz.Y == 0.0)
        return noIndex(pYellow);
    *pYellow = 100.0 * (1.0 - 0.847 * xyz.Z / xyz.Y);
    return 1;
}

bool_t ColorMath_ReflToYellowE313_Regensdorf(const double* pRefl, int illumobsnr, double* pYellow)
{
    XYZCOORD xyz;
    XYZCOORD norm;
    if (!curveXYZ(pRefl, illumobsnr, pYellow, &xyz) || !ColorMathHelper_GetNormValence(illumobsnr, &norm))
        return 0;
    // The divisor is the product of these two values, so either being zero would break the
    // division.
    if (xyz.Y == 0.0 || norm.Z == 0.0)
        return noIndex(pYellow);
    *pYellow = 100.0 * (1.0 - 100.0 * xyz.Z / (xyz.Y * norm.Z));
    return 1;
}

bool_t ColorMath_ReflToYellowD1925(const double* pRefl, int illumobsnr, double* pYellow)
{
    if (!pRefl || !pYellow)
        return 0;
    RXRYRZCOORD r;
    if (!ColorMath_ReflToRxRyRz(pRefl, illumobsnr, &r))
        return 0;
    if (r.Ry == 0.0)
        return noIndex(pYellow);
    *pYellow = 100.0 * (r.Rx - r.Rz) / r.Ry;
    return 1;
}

// Three failures look different in pYellow: an unsupported pair or a failed conversion leaves 0, a
// black curve stores -999, and a null argument writes nothing.
bool_t ColorMath_ReflToYellowD1925IQC(const double* pRefl, int illumobsnr, double* pYellow)
{
    if (!pRefl || !pYellow)
        return 0;
    *pYellow = 0.0;
    XYZCOORD xyz;
    if (!ColorMath_ReflToXYZ(pRefl, illumobsnr, &xyz))
        return 0;
    double cx;
    double cz;
    switch (illumobsnr) {
    case C_2: cx = 1.2769; cz = 1.0592; break;
    case D65_2: cx = 1.2985; cz = 1.1335; break;
    case D65_10: cx = 1.3013; cz = 1.1498; break;
    default: return 0;
    }
    if (xyz.Y == 0.0)
        return noIndex(pYellow);
    *pYellow = 100.0 * (cx * xyz.X - cz * xyz.Z) / xyz.Y;
    return 1;
}

bool_t ColorMath_ReflToCIETintYellow(const double* pRefl, int illumobsnr, double* pTint)
{
    if (!pRefl || !pTint)
        return 0;
    *pTint = 0.0;
    if (illumobsnr != D65_2 && illumobsnr != D65_10)
        return 0;
    CIEYXYCOORD yxy;
    XYZCOORD norm;
    CIEYXYCOORD white;
    if (!ColorMath_ReflToCIEYxy(pRefl, illumobsnr, &yxy) || !ColorMathHelper_GetNormValence(illumobsnr, &norm)
        || !ColorMath_XYZToCIEYxy(&norm, illumobsnr, &white))
        return 0;
    // The x weight depends on the observer, the y weight does not. A sample at the white
    // chromaticity has tint 0; under D65_10 an x lower by 0.002 with the same y gives 900 * 0.002
    // = 1.8.
    const double k = illumobsnr == D65_2 ? 1000.0 : 900.0;
    *pTint = k * (white.x - yxy.x) - 650.0 * (white.y - yxy.y);
    return 1;
}

/*
 * Converts colours between XYZ and the other spaces, with XYZ as the hub: a curve is first
 * integrated to XYZ, and the LCh inputs are first turned into rectangular Lab or Luv. The
 * conversions that depend on a white read it from the active pXYZN table at each call, so both
 * directions of a round trip need the same index and the same active table. Public functions check
 * pointers and index before the unchecked helpers in the anonymous namespace run. Many steps are
 * deliberately cast to float, so changing a cast to double shifts the last digits of the results.
 */
#include "ColorMathSpaces.h"

#include "ColorMathConstants.h"
#include "WeightTables.h"

#include <cmath>

using namespace ColorMathConst;

// Two values per row, one per observer, so an entry sits at 2 * row + column: D65 is row 4 and
// holds indices 8 and 9. The rows must keep the order of the illuminant/observer index. The extern
// declaration in the header is what gives this const array external linkage.
const float s_HunterKa[eILLUM_OBS_NumOf] = {
    185.21f, 186.30f, // A
    175.00f, 174.30f, // C
    173.52f, 173.79f, // D50
    172.71f, 172.87f, // D55
    172.28f, 172.06f, // D65
    172.18f, 171.45f, // D75
    175.99f, 179.59f, // F2
    172.28f, 172.95f, // F7
    173.58f, 174.19f, // F8
    173.53f, 175.81f, // F10
    177.56f, 180.10f, // F11
    183.74f, 186.50f, // F12
    184.16f, 187.33f, // TL83
    178.27f, 180.91f, // TL84
    174.47f, 177.05f, // TL85
    183.48f, 186.67f, // U30
};

// Indexed like s_HunterKa. The factors multiply on the way to Hunter Lab and divide on the way
// back, so no entry may be zero.
const float s_HunterKb[eILLUM_OBS_NumOf] = {
    38.41f, 38.20f, // A
    70.00f, 69.38f, // C
    58.48f, 58.10f, // D50
    61.84f, 61.48f, // D55
    67.18f, 66.69f, // D65
    71.34f, 70.79f, // D75
    52.85f, 53.49f, // F2
    67.14f, 66.81f, // F7
    58.55f, 58.15f, // F8
    58.52f, 58.83f, // F10
    51.65f, 52.16f, // F11
    40.33f, 40.91f, // F12
    44.59f, 44.97f, // TL83
    52.28f, 52.71f, // TL84
    58.11f, 58.60f, // TL85
    43.45f, 43.75f, // U30
};

namespace {

struct WhitePoint {
    float Xn;
    float Yn;
    float Zn;
};

// Does no range check: the index must already have passed ColorMathValidIndex, or this reads
// outside the table.
WhitePoint whiteOf(int illumobsnr)
{
    const XYZN_T& w = pXYZN[illumobsnr];
    return {w.XWeightSum, w.YWeightSum, w.ZWeightSum};
}

// The CIELAB companding function of one ratio; threshold and slope as the
// caller's branch requires.
double labF(double q, double threshold)
{
    // The linear branch also catches zero and negative ratios, for which powf with a fractional
    // exponent would give NaN.
    if (q <= threshold)
        return double(kLabSlope) * q + double(k16_116);
    return double(powf(float(q), kThird));
}

// Takes b before a, as atan2f does, and returns -180 to 180. Callers add 360 to negative results:
// b = -1, a = 0 gives -90, reported as 270.
float hueDegrees(double b, double a)
{
    return atan2f(float(b), float(a)) / kPi * 180.0f;
}

// Chromaticities of the white: numerators and denominator in single precision.
void whiteUV(const WhitePoint& w, double* upn, double* vpn)
{
    const float dn = w.Xn + 15.0f * w.Yn + 3.0f * w.Zn;
    if (dn == 0.0f) {
        *upn = 0.0;
        *vpn = 0.0;
        return;
    }
    *upn = (4.0f * w.Xn) / dn;
    *vpn = (9.0f * w.Yn) / dn;
}

// L*, u*, v* of XYZ; shared by the LUV and Yuv conversions.
void xyzToLuv(const XYZCOORD* pXYZ, int illumobsnr, double* L, double* u, double* v)
{
    const WhitePoint w = whiteOf(illumobsnr);
    const double qY = pXYZ->Y / w.Yn;
    // Small, zero and negative ratios stay on the straight line, because the cube root below goes
    // through a logarithm. Above it, a ratio of 0.125 has the root 0.5 and gives L* = 116 * 0.5 -
    // 16 = 42.
    if (qY <= double(kLabEpsilon))
        *L = double(kLabKappa) * qY;
    else
        *L = 116.0 * ColorMathHelper_cuberoot(qY) - 16.0;

    // For black the sum is 0 and the chromaticities stay 0; L* is 0 as well, so u* and v* vanish
    // whatever the white is.
    const double d = pXYZ->X + 15.0 * pXYZ->Y + 3.0 * pXYZ->Z;
    double up = 0.0;
    double vp = 0.0;
    if (d != 0.0) {
        up = 4.0 * pXYZ->X / d;
        vp = 9.0 * pXYZ->Y / d;
    }
    double upn = 0.0;
    double vpn = 0.0;
    whiteUV(w, &upn, &vpn);
    *u = 13.0 * *L * (up - upn);
    *v = 13.0 * *L * (vp - vpn);
}

// Polar to rectangular with the angle handed to the single-precision cosine.
void polarToRect(double C, double h, double* x, double* y)
{
    const float angle = float(h * double(kPi) / 180.0);
    *x = C * double(cosf(angle));
    *y = C * double(sinf(angle));
}

void setBlack(LPXYZCOORD pXYZ)
{
    pXYZ->X = 0.0;
    pXYZ->Y = 0.0;
    pXYZ->Z = 0.0;
}

// Lightness of the LCh conversions, entirely in single precision above the
// threshold.
double lchLightness(double qY)
{
    // A ratio equal to the threshold takes the linear branch, which has its own slope constant,
    // kLabKappaLch, apart from the kLabKappa of the Lab path.
    if (qY > kLabEpsilonD)
        return double(116.0f * powf(float(qY), kThird) - 16.0f);
    return double(kLabKappaLch) * qY;
}

} // namespace

double ColorMathHelper_cuberoot(double x)
{
    // Computes exp(ln(x) / 3), so 8 becomes exp(0.693) = 2. Zero is answered beforehand because
    // logf has a pole there; x must not be negative, as its logarithm is NaN.
    if (x == 0.0)
        return 0.0;
    return double(expf(logf(float(x)) * kThird));
}

void ColorMathHelper_MungeValue(double* d)
{
    if (!d)
        return;
    // The half takes the sign of the value because trunc cuts towards zero: -1.237 becomes -124.2,
    // then -124, then -1.24. Adding +0.5 instead would give -1.23.
    const double scaled = *d < 0.0 ? *d * 100.0 - 0.5 : *d * 100.0 + 0.5;
    *d = std::trunc(scaled) / 100.0;
}

bool_t ColorMathHelper_GetNormValence(int illumobsnr, LPXYZCOORD pNorm)
{
    if (!pNorm || !ColorMathValidIndex(illumobsnr))
        return 0;
    const WhitePoint w = whiteOf(illumobsnr);
    // A white with Yn = 100 has scale 1 and passes through unchanged.
    const float scale = w.Yn / 100.0f;
    pNorm->X = double(w.Xn * scale);
    pNorm->Y = double(w.Yn * scale);
    pNorm->Z = double(w.Zn * scale);
    return 1;
}

bool_t ColorMath_XYZToCIELab(const XYZCOORD* pXYZ, int illumobsnr, LPCIELABCOORD pLab)
{
    if (!pXYZ || !pLab || !ColorMathValidIndex(illumobsnr))
        return 0;
    pLab->L = 0.0;
    pLab->a = 0.0;
    pLab->b = 0.0;
    const WhitePoint w = whiteOf(illumobsnr);
    const double qX = pXYZ->X / w.Xn;
    const double qY = pXYZ->Y / w.Yn;
    const double qZ = pXYZ->Z / w.Zn;

    // fy feeds L, a and b alike, so it is worked out once. In the linear branch L comes straight
    // from the ratio, while fy still needs the matching line segment for a and b.
    double fy;
    if (qY <= kLabEpsilonD) {
        pLab->L = double(kLabKappa) * qY;
        fy = double(kLabSlope) * qY + double(k16_116);
    } else {
        fy = double(powf(float(qY), kThird));
        pLab->L = 116.0 * fy - 16.0;
    }
    const double fx = labF(qX, double(kLabEpsilon));
    const double fz = labF(qZ, double(kLabEpsilon));
    pLab->a = 500.0 * (fx - fy);
    pLab->b = 200.0 * (fy - fz);
    return 1;
}

bool_t ColorMath_XYZToCIELCH(const XYZCOORD* pXYZ, int illumobsnr, LPCIELCHCOORD pLCh)
{
    if (!pXYZ || !pLCh || !ColorMathValidIndex(illumobsnr))
        return 0;
    const WhitePoint w = whiteOf(illumobsnr);
    // L is set before the early exit below, so a colour with X = Z = 0 still reports its
    // lightness. The L inside lab is not used.
    pLCh->L = lchLightness(pXYZ->Y / w.Yn);
    // Without X and Z the colour is reported as having no chroma, and hue is set to 0 rather than
    // left undefined.
    if (pXYZ->X == 0.0 && pXYZ->Z == 0.0) {
        pLCh->C = 0.0;
        pLCh->h = 0.0;
        return 1;
    }
    CIELABCOORD lab;
    if (!ColorMath_XYZToCIELab(pXYZ, illumobsnr, &lab))
        return 0;
    double h = double(hueDegrees(lab.b, lab.a));
    if (h < 0.0)
        h += 360.0;
    pLCh->h = h;
    pLCh->C = double(powf(float(lab.a * lab.a + lab.b * lab.b), 0.5f));
    return 1;
}

bool_t ColorMath_XYZToabLCH(const XYZCOORD* pXYZ, int illumobsnr, LPCIELCHCOORD pLch)
{
    return ColorMath_XYZToCIELCH(pXYZ, illumobsnr, pLch);
}

bool_t ColorMath_XYZTouvLCH(const XYZCOORD* pXYZ, int illumobsnr, LPCIELCHCOORD pLch)
{
    if (!pXYZ || !pLch || !ColorMathValidIndex(illumobsnr))
        return 0;
    const WhitePoint w = whiteOf(illumobsnr);
    // The same helper as in ColorMath_XYZToCIELCH, so both LCh forms report the same L for the
    // same XYZ; luv.L is not used.
    pLch->L = lchLightness(pXYZ->Y / w.Yn);
    if (pXYZ->X == 0.0 && pXYZ->Z == 0.0) {
        pLch->C = 0.0;
        pLch->h = 0.0;
        return 1;
    }
    CIELUVCOORD luv;
    if (!ColorMath_XYZToCIELUV(pXYZ, illumobsnr, &luv))
        return 0;
    pLch->C = double(powf(float(luv.u * luv.u + luv.v * luv.v), 0.5f));
    double h = double(hueDegrees(luv.v, luv.u));
    if (h < 0.0)
        h += 360.0;
    pLch->h = h;
    return 1;
}

bool_t ColorMath_XYZToHunterLab(const XYZCOORD* pXYZ, int illumobsnr, LPCIELABCOORD pLab)
{
    if (!pXYZ || !pLab || !ColorMathValidIndex(illumobsnr))
        return 0;
    pLab->L = 0.0;
    pLab->a = 0.0;
    pLab->b = 0.0;
    const WhitePoint w = whiteOf(illumobsnr);
    const double qX = pXYZ->X / w.Xn;
    const double qY = pXYZ->Y / w.Yn;
    const double qZ = pXYZ->Z / w.Zn;
    // r is the root of Y relative to the white, and L is 100 r. With index 8, qX = 0.26 and qY =
    // 0.25, r is 0.5, L is 50 and a is 172.28 * 0.01 / 0.5 = 3.45. For r = 0 the zeros set above
    // stand and the call succeeds, which avoids the division.
    const float r = sqrtf(float(qY));
    if (r == 0.0f)
        return 1;
    pLab->L = double(100.0f * r);
    pLab->a = double(s_HunterKa[illumobsnr]) * (qX - qY) / double(r);
    pLab->b = double(s_HunterKb[illumobsnr]) * (qY - qZ) / double(r);
    return 1;
}

bool_t ColorMath_XYZToCIELUV(const XYZCOORD* pXYZ, int illumobsnr, LPCIELUVCOORD pLuv)
{
    if (!pXYZ || !pLuv || !ColorMathValidIndex(illumobsnr))
        return 0;
    xyzToLuv(pXYZ, illumobsnr, &pLuv->L, &pLuv->u, &pLuv->v);
    return 1;
}

bool_t ColorMath_XYZToCIEYuv(const XYZCOORD* pXYZ, int illumobsnr, LPCIEYUVCOORD pYuv)
{
    if (!pXYZ || !pYuv || !ColorMathValidIndex(illumobsnr))
        return 0;
    double L = 0.0;
    double u = 0.0;
    double v = 0.0;
    // L is needed only inside the helper to scale u* and v*. The result carries Y instead, from
    // which ColorMath_CIEYuvToXYZ rebuilds L.
    xyzToLuv(pXYZ, illumobsnr, &L, &u, &v);
    pYuv->Y = pXYZ->Y;
    pYuv->u = u;
    pYuv->v = v;
    return 1;
}

bool_t ColorMath_XYZToCIEYxy(const XYZCOORD* pXYZ, int illumobsnr, LPCIEYXYCOORD pYxy)
{
    // The index is only validated; the chromaticities do not depend on the white.
    if (!pXYZ || !pYxy || !ColorMathValidIndex(illumobsnr))
        return 0;
    const double S = pXYZ->X + pXYZ->Y + pXYZ->Z;
    if (S == 0.0) {
        pYxy->Y = 0.0;
        pYxy->x = 0.0;
        pYxy->y = 0.0;
        return 0;
    }
    pYxy->Y = pXYZ->Y;
    pYxy->x = pXYZ->X / S;
    pYxy->y = pXYZ->Y / S;
    return 1;
}

bool_t ColorMath_XYZToxyz(const XYZCOORD* pXYZ, double* px, double* py, double* pz)
{
    if (!pXYZ || !px || !py || !pz)
        return 0;
    const double S = pXYZ->X + pXYZ->Y + pXYZ->Z;
    if (S == 0.0) {
        *px = 0.0;
        *py = 0.0;
        *pz = 0.0;
        return 0;
    }
    *px = pXYZ->X / S;
    *py = pXYZ->Y / S;
    *pz = pXYZ->Z / S;
    return 1;
}

bool_t ColorMath_LabToXYZ(const CIELABCOORD* pLab, int illumobsnr, LPXYZCOORD pXYZ)
{
    if (!pLab || !pXYZ || !ColorMathValidIndex(illumobsnr))
        return 0;
    const WhitePoint w = whiteOf(illumobsnr);
    // Undoes L = 116 fy - 16: L = 42 gives fy = 0.5, whose cube 0.125 is the ratio Y / Yn.
    const double fy = (pLab->L + 16.0) / 116.0;
    float f = float(fy);
    float t = f * f * f;
    // The cube is a ratio to the white, the same quantity the forward conversion tests, so the
    // branch can be chosen before the ratio is known exactly.
    if (t <= kLabEpsilon)
        pXYZ->Y = pLab->L * double(w.Yn) / double(kLabKappa);
    else
        pXYZ->Y = double(w.Yn) * double(t);

    const double fx = fy + pLab->a / 500.0;
    f = float(fx);
    t = f * f * f;
    // Solves the linear segment of labF for the ratio: f = slope * q + 16/116 becomes q = (f -
    // 16/116) / slope. The Z step does the same.
    if (t <= kLabEpsilon)
        pXYZ->X = double(w.Xn) * ((fx - double(k16_116)) / double(kLabSlope));
    else
        pXYZ->X = double(w.Xn) * double(t);

    const double fz = fy - pLab->b / 200.0;
    f = float(fz);
    t = f * f * f;
    if (t <= kLabEpsilon)
        pXYZ->Z = double(w.Zn) * ((fz - double(k16_116)) / double(kLabSlope));
    else
        pXYZ->Z = double(w.Zn) * double(t);
    return 1;
}

bool_t ColorMath_CIELabToXYZ(const CIELABCOORD* pLab, int illumobsnr, LPXYZCOORD pXYZ)
{
    return ColorMath_LabToXYZ(pLab, illumobsnr, pXYZ);
}

bool_t ColorMath_CIELCHToXYZ(const CIELCHCOORD* pLch, int illumobsnr, LPXYZCOORD pXYZ)
{
    if (!pLch || !pXYZ || !ColorMathValidIndex(illumobsnr))
        return 0;
    CIELABCOORD lab;
    lab.L = pLch->L;
    polarToRect(pLch->C, pLch->h, &lab.a, &lab.b);
    return ColorMath_CIELabToXYZ(&lab, illumobsnr, pXYZ);
}

bool_t ColorMath_abLCHToXYZ(const CIELCHCOORD* pLch, int illumobsnr, LPXYZCOORD pXYZ)
{
    return ColorMath_CIELCHToXYZ(pLch, illumobsnr, pXYZ);
}

bool_t ColorMath_uvLCHToXYZ(const CIELCHCOORD* pLch, int illumobsnr, LPXYZCOORD pXYZ)
{
    if (!pLch || !pXYZ || !ColorMathValidIndex(illumobsnr))
        return 0;
    CIELUVCOORD luv;
    luv.L = pLch->L;
    polarToRect(pLch->C, pLch->h, &luv.u, &luv.v);
    return ColorMath_CIELuvToXYZ(&luv, illumobsnr, pXYZ);
}

bool_t ColorMath_CIELuvToXYZ(const CIELUVCOORD* pLuv, int illumobsnr, LPXYZCOORD pXYZ)
{
    if (!pLuv || !pXYZ || !ColorMathValidIndex(illumobsnr))
        return 0;
    // L* = 0 is black whatever u* and v* say; the steps below divide by 13 L.
    if (pLuv->L == 0.0) {
        setBlack(pXYZ);
        return 1;
    }
    const WhitePoint w = whiteOf(illumobsnr);
    const float f = float((pLuv->L + 16.0) / 116.0);
    const float t = f * f * f;
    double Y;
    if (t <= kLabEpsilon)
        Y = pLuv->L * double(w.Yn) / double(kLabKappa);
    else
        Y = double(w.Yn) * double(t);

    double upn = 0.0;
    double vpn = 0.0;
    whiteUV(w, &upn, &vpn);
    // Reverses u* = 13 L (u' - un'), and likewise for v*, which is why L = 0 had to leave earlier.
    const double up = pLuv->u / (13.0 * pLuv->L) + upn;
    const double vp = pLuv->v / (13.0 * pLuv->L) + vpn;
    // Every real colour has v' > 0; the formulas divide by it.
    if (!(vp > 0.0)) {
        setBlack(pXYZ);
        return 0;
    }
    // X and Z follow from u' = 4X / d and v' = 9Y / d with d = X + 15Y + 3Z. Check with X = Y = Z
    // = 1: d = 19, u' = 4/19, v' = 9/19, and both formulas return 1.
    pXYZ->X = 9.0 * up * Y / (4.0 * vp);
    pXYZ->Y = Y;
    pXYZ->Z = Y * (12.0 - 20.0 * vp - 3.0 * up) / (4.0 * vp);
    return 1;
}

bool_t ColorMath_CIEYuvToXYZ(const CIEYUVCOORD* pYuv, int illumobsnr, LPXYZCOORD pXYZ)
{
    if (!pYuv || !pXYZ || !ColorMathValidIndex(illumobsnr))
        return 0;
    // Without a linear branch Y = 0 would come out as L* = -16 and a negative Y.
    if (pYuv->Y <= 0.0) {
        setBlack(pXYZ);
        return pYuv->Y == 0.0 ? 1 : 0;
    }
    const WhitePoint w = whiteOf(illumobsnr);
    CIELUVCOORD luv;
    // ColorMath_CIELuvToXYZ expects L, not Y, so Y is turned into lightness here and cubed back
    // there.
    luv.L = double(116.0f * powf(float(pYuv->Y / double(w.Yn)), kThird) - 16.0f);
    luv.u = pYuv->u;
    luv.v = pYuv->v;
    return ColorMath_CIELuvToXYZ(&luv, illumobsnr, pXYZ);
}

bool_t ColorMath_CIEYxyToXYZ(const CIEYXYCOORD* pYxy, int illumobsnr, LPXYZCOORD pXYZ)
{
    if (!pYxy || !pXYZ || !ColorMathValidIndex(illumobsnr))
        return 0;
    if (pYxy->y == 0.0) {
        setBlack(pXYZ);
        return pYxy->Y == 0.0 ? 1 : 0;
    }
    // Y / y is the sum X + Y + Z. For Y = 20, x = 0.3, y = 0.4 the sum is 50, so X = 15 and Z = 50
    // * 0.3 = 15.
    pXYZ->X = pYxy->Y * pYxy->x / pYxy->y;
    pXYZ->Y = pYxy->Y;
    pXYZ->Z = pYxy->Y * (1.0 - pYxy->x - pYxy->y) / pYxy->y;
    return 1;
}

bool_t ColorMath_HunterLabToXYZ(const CIELABCOORD* pLab, int illumobsnr, LPXYZCOORD pXYZ)
{
    if (!pLab || !pXYZ || !ColorMathValidIndex(illumobsnr))
        return 0;
    const WhitePoint w = whiteOf(illumobsnr);
    // L / 100 is the root taken in the forward conversion, so p is Y / Yn. The a term times L /
    // 100 / Ka is then qX - qY: 3.4456 * 0.5 / 172.28 = 0.01, and with p = 0.25 the ratio is 0.26.
    const float l = float(pLab->L / 100.0);
    const float p = l * l;
    pXYZ->Y = double(w.Yn * p);
    pXYZ->X = double(w.Xn) * (pLab->a * pLab->L / 100.0 / double(s_HunterKa[illumobsnr]) + double(p));
    pXYZ->Z = double(w.Zn) * (double(p) - pLab->b * pLab->L / 100.0 / double(s_HunterKb[illumobsnr]));
    return 1;
}

bool_t ColorMath_CIELabToCIELCH(const CIELABCOORD* pLAB, LPCIELCHCOORD pLch)
{
    if (!pLAB || !pLch)
        return 0;
    double a = pLAB->a;
    double b = pLAB->b;
    // Rounding works on copies, and both C and h are taken from the rounded values. Noise such as
    // a = 0.004, b = -0.003 therefore becomes zero and cannot produce an arbitrary hue.
    ColorMathHelper_MungeValue(&a);
    ColorMathHelper_MungeValue(&b);
    // Keeps a zero a out of the arctangent. The substitute also enters C, so C is not exactly 0
    // for a neutral colour.
    if (a == 0.0)
        a = double(kTiny);
    pLch->L = pLAB->L;
    pLch->C = double(sqrtf(float(a * a + b * b)));
    double h = double(hueDegrees(b, a));
    if (h < 0.0)
        h += 360.0;
    pLch->h = h;
    return 1;
}

bool_t ColorMath_LChToCIELab(const CIELCHCOORD* pLCh, CIELABCOORD* pLab)
{
    if (!pLCh || !pLab)
        return 0;
    pLab->L = pLCh->L;
    polarToRect(pLCh->C, pLCh->h, &pLab->a, &pLab->b);
    return 1;
}

bool_t ColorMath_ReflToCIELAB(const double* refls, int illumobsnr, LPCIELABCOORD pLab)
{
    if (!refls || !pLab || !ColorMathValidIndex(illumobsnr))
        return 0;
    XYZCOORD xyz;
    // The integration to XYZ must succeed first; if it fails, pLab is left untouched. The other
    // curve functions follow the same order.
    if (!ColorMath_ReflToXYZ(refls, illumobsnr, &xyz))
        return 0;
    return ColorMath_XYZToCIELab(&xyz, illumobsnr, pLab);
}

bool_t ColorMath_ReflToCIELCH(const double* refls, int illumobsnr, LPCIELCHCOORD pLch)
{
    if (!refls || !pLch || !ColorMathValidIndex(illumobsnr))
        return 0;
    XYZCOORD xyz;
    if (!ColorMath_ReflToXYZ(refls, illumobsnr, &xyz))
        return 0;
    return ColorMath_XYZToCIELCH(&xyz, illumobsnr, pLch);
}

bool_t ColorMath_ReflToHunterLAB(const double* refls, int illumobsnr, LPCIELABCOORD pLab)
{
    if (!refls || !pLab || !ColorMathValidIndex(illumobsnr))
        return 0;
    XYZCOORD xyz;
    if (!ColorMath_ReflToXYZ(refls, illumobsnr, &xyz))
        return 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // Rejects a curve whose X + Y + Z is 0. Black therefore fails here, whereas
    // ColorMath_XYZToHunterLab returns zeros and succeeds.
    if (!ColorMath_XYZToxyz(&xyz, &x, &y, &z))
        return 0;
    const WhitePoint w = whiteOf(illumobsnr);
    const double qX = xyz.X / w.Xn;
    const double qY = xyz.Y / w.Yn;
    const double qZ = xyz.Z / w.Zn;
    const float r = sqrtf(float(qY));
    if (r == 0.0f) {
        pLab->L = 0.0;
        pLab->a = 0.0;
        pLab->b = 0.0;
        return 1;
    }
    pLab->L = 100.0 * double(r);
    pLab->a = double(s_HunterKa[illumobsnr]) * (qX - qY) / double(r);
    pLab->b = double(s_HunterKb[illumobsnr]) * (qY - qZ) / double(r);
    return 1;
}

bool_t ColorMath_ReflToCIELUV(const double* refls, int illumobsnr, LPCIELUVCOORD pLuv)
{
    if (!refls || !pLuv || !ColorMathValidIndex(illumobsnr))
        return 0;
    XYZCOORD xyz;
    if (!ColorMath_ReflToXYZ(refls, illumobsnr, &xyz))
        return 0;
    return ColorMath_XYZToCIELUV(&xyz, illumobsnr, pLuv);
}

bool_t ColorMath_ReflToCIEYxy(const double* refls, int illumobsnr, LPCIEYXYCOORD pYxy)
{
    if (!refls || !pYxy || !ColorMathValidIndex(illumobsnr))
        return 0;
    XYZCOORD xyz;
    if (!ColorMath_ReflToXYZ(refls, illumobsnr, &xyz))
        return 0;
    // A curve that integrates to black returns false here too, with pYxy set to zeros.
    return ColorMath_XYZToCIEYxy(&xyz, illumobsnr, pYxy);
}

bool_t ColorMath_ReflToCIEYuv(const double* refls, int illumobsnr, LPCIEYUVCOORD pYuv)
{
    if (!refls || !pYuv || !ColorMathValidIndex(illumobsnr))
        return 0;
    XYZCOORD xyz;
    if (!ColorMath_ReflToXYZ(refls, illumobsnr, &xyz))
        return 0;
    return ColorMath_XYZToCIEYuv(&xyz, illumobsnr, pYuv);
}

bool_t ColorMath_ReflToRxRyRz(const double* refls, int illumobsnr, LPRXRYRZCOORD pRxRyRz)
{
    if (!refls || !pRxRyRz || !ColorMathValidIndex(illumobsnr))
        return 0;
    XYZCOORD xyz;
    XYZCOORD norm;
    if (!ColorMath_ReflToXYZ(refls, illumobsnr, &xyz) || !ColorMathHelper_GetNormValence(illumobsnr, &norm))
        return 0;
    // Short-wave part of the X weighting, 400 to 500 nm.
    long shortWave = 0;
    // The bound is inclusive: eleven bands, indices 0 to 10.
    for (int i = 0; i <= 10; ++i)
        shortWave += pILLOBS_TABLE[illumobsnr].XWeight[i];
    const double c = double(shortWave) / 1000.0 / 100.0;
    // Splits the X of the white into a short-wave share c and the remainder k. k divides below, so
    // c must not equal norm.X / 100.
    const double k = norm.X / 100.0 - c;
    // Equals (X - c * Rz) / k: the short-wave share of X is estimated from Rz and removed, and the
    // rest is scaled to the white. With norm.X = 95, c = 0.17, k = 0.78 and norm.Z = 108, a colour
    // of X = 47.5 and Z = 54 has Rz = 50 and Rx = (47.5 - 8.5) / 0.78 = 50.
    pRxRyRz->Rx = xyz.X / k - xyz.Z * c / (k * norm.Z / 100.0);
    pRxRyRz->Ry = xyz.Y;
    pRxRyRz->Rz = xyz.Z / (norm.Z / 100.0);
    return 1;
}

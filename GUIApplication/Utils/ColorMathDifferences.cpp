/*
 * Computes how far a trial colour lies from a standard under several formulas, from plain
 * Euclidean distance to weighted ones that scale lightness, chroma and hue separately. The bool_t
 * functions check their pointers, store the result through the last one and report success; the
 * Calc functions return the value directly and dereference their colour arguments unchecked. On
 * the LCh route, ColorMath_LChToDELCh feeds ColorMath_LChToDHAndDE, which in turn supplies the
 * signed hue term for CMC and CIE94. No state is kept between calls. Many squares and roots are
 * deliberately narrowed to float, so moving them to double changes the low digits of results.
 */
#include "ColorMathDifferences.h"

#include "ColorMathConstants.h"

#include <cmath>

using namespace ColorMathConst;

namespace {

// A positive value that could pass for a very large difference, so CMC callers must test the
// return value and not the number.
constexpr double kCmcFailure = 999.0;
// Distances are never negative, so this value can be told apart from a result even where a
// function returns only a double.
constexpr double kFailure = -999.0;
// 25 to the 7th is 6103515625; this is the nearest float, as floats of this size are 512 apart.
constexpr float k25Pow7 = 6103515648.0f;

// Narrows before squaring, so both the operand and the product are rounded to single precision.
float sq(double v)
{
    const float f = float(v);
    return f * f;
}

// Brings a hue difference to the short way round: 350 - 10 = 340 becomes -20. One turn is
// corrected at most, which is enough when both hues lie in 0 to 360. Exactly 180 or -180 keeps its
// sign.
double wrapHueDifference(double dh)
{
    if (dh > 180.0)
        dh -= 360.0;
    else if (dh < -180.0)
        dh += 360.0;
    return dh;
}

// Unsigned ΔH from the rectangular differences and the chroma difference.
double unsignedDeltaH(double da, double db, double dC)
{
    // Uses da² + db² = dC² + dH²: with da 3, db 4 and dC 3 the result is sqrt(25 - 9) = 4. For
    // nearly equal hues rounding can push the difference slightly below zero, and fabs keeps the
    // root from giving NaN.
    return double(sqrtf(float(std::fabs(da * da + db * db - dC * dC))));
}

double radians(double degrees)
{
    return degrees * double(kPi) / 180.0;
}

// Divisors for the lightness, chroma and hue differences; a larger value makes the same difference
// count less.
struct CmcWeights {
    double SL;
    double SC;
    double SH;
};

// CMC weightings from the standard; C4 is the fourth power of its chroma.
CmcWeights cmcWeights(double L, double C, double h, double C4)
{
    CmcWeights w;
    // The two branches almost meet at L = 16, where the formula gives 0.6556 / 1.2824, about
    // 0.511.
    w.SL = L < 16.0 ? 0.511 : double(0.040975f) * L / (1.0 + double(0.01765f) * L);
    w.SC = double(0.0638f) * C / (1.0 + double(0.0131f) * C) + double(0.638f);
    // F is 0 for a neutral standard and approaches 1 with growing chroma; a chroma of 10 gives
    // sqrt(10000 / 11900), about 0.92.
    const double F = double(sqrtf(float(C4 / (C4 + 1900.0))));
    float T;
    // Expects a hue in 0 to 360. Both limits belong to this branch, and the two formulas nearly
    // agree there: at 164 they give about 0.737 and 0.738.
    if (h >= 164.0 && h <= 345.0)
        T = 0.56f + std::fabs(0.2f * cosf(float(radians(h + 168.0))));
    else
        T = 0.36f + std::fabs(0.4f * cosf(float(radians(h + 35.0))));
    // F blends between no hue dependence and the full T. For a grey standard F is 0 and SH equals
    // SC, so its meaningless hue angle has no effect.
    w.SH = w.SC * (F * double(T) + 1.0 - F);
    return w;
}

// Floor for the parametric factors that are used as divisors. A factor of 0 does not drop its term
// but magnifies it a thousandfold.
double atLeastMilli(double k)
{
    return k < 0.001 ? 0.001 : k;
}

} // namespace

// Root of the sum of three squares in single precision, shared by the Hunter, CIELUV and LCh-based
// formulas. The signs of the inputs do not matter.
double ColorMathHelper_CalculateGenericDeltaE(double fA, double fB, double fC)
{
    const float a = float(fA);
    const float b = float(fB);
    const float c = float(fC);
    return double(sqrtf(a * a + b * b + c * c));
}

bool_t ColorMath_LabToDElab(const CIELABCOORD* pLabTrial, const CIELABCOORD* pLabStandard, double* pDElab)
{
    if (!pLabTrial || !pLabStandard || !pDElab)
        return 0;
    const double sum = double(powf(float(pLabTrial->L - pLabStandard->L), 2.0f))
        + double(powf(float(pLabTrial->a - pLabStandard->a), 2.0f))
        + double(powf(float(pLabTrial->b - pLabStandard->b), 2.0f));
    *pDElab = sum == 0.0 ? 0.0 : double(sqrtf(float(sum)));
    return 1;
}

// Leaves out the root, which does not change which candidate is nearest. Limits compared with the
// result must be squared too: a ΔE of 2 corresponds to 4. On a null pointer the output stays
// untouched and nothing signals it.
void ColorMath_BestMatchDElabSquaredCalc(const CIELABCOORD* pLabTrial, const CIELABCOORD* pLabStandard,
                                         double* pDElabSquared)
{
    if (!pLabTrial || !pLabStandard || !pDElabSquared)
        return;
    const double dL = pLabTrial->L - pLabStandard->L;
    const double da = pLabTrial->a - pLabStandard->a;
    const double db = pLabTrial->b - pLabStandard->b;
    *pDElabSquared = dL * dL + da * da + db * db;
}

bool_t ColorMath_LChToDELCh(const CIELCHCOORD* pLChTrial, const CIELCHCOORD* pLChStandard, double* pDELCh)
{
    if (!pLChTrial || !pLChStandard || !pDELCh)
        return 0;
    // Law of cosines in the a-b plane: chromas 3 and 4 with hues 90 degrees apart and equal L give
    // sqrt(9 + 16 - 0) = 5. Only the cosine of the hue difference enters, so it needs no wrapping
    // at 360. A sum that rounding makes negative ends as 0.
    const double C1 = pLChTrial->C;
    const double C2 = pLChStandard->C;
    // The product in single precision like the squares, so that equal colours
    // cancel exactly.
    const double sum = double(sq(pLChTrial->L - pLChStandard->L)) + double(sq(C1)) + double(sq(C2))
        - 2.0 * double(float(C1) * float(C2)) * double(cosf(float(radians(pLChTrial->h - pLChStandard->h))));
    *pDELCh = sum > 0.0 ? double(sqrtf(float(sum))) : 0.0;
    return 1;
}

bool_t ColorMath_LChToDHAndDE(const CIELCHCOORD* pLChTrial, const CIELCHCOORD* pLChStandard, double* pDH,
                              double* pDE)
{
    if (!pLChTrial || !pLChStandard || !pDH || !pDE)
        return 0;
    // Must come first, because the hue difference below is what remains of this ΔE after lightness
    // and chroma are taken out.
    if (!ColorMath_LChToDELCh(pLChTrial, pLChStandard, pDE))
        return 0;
    const double dH2 = double(sq(*pDE)) - double(sq(pLChTrial->L - pLChStandard->L))
        - double(sq(pLChTrial->C - pLChStandard->C));
    // A negative remainder is rounding noise and becomes 0, unlike in unsignedDeltaH, which takes
    // the absolute value.
    double dH = dH2 < 0.0 ? 0.0 : double(sqrtf(float(dH2)));
    const double hs = pLChStandard->h;
    const double ht = pLChTrial->h;
    // Negative when the trial lies less than 180 degrees below the standard, counted across 0.
    // With the standard at 10 and the trial at 350, 350 > 190 makes it negative; with the two
    // swapped, 170 < 10 fails and it is positive. Hues exactly 180 apart count as positive. Both
    // hues must be in 0 to 360.
    bool negative;
    if (hs >= 180.0)
        negative = hs - 180.0 < ht && ht < hs;
    else
        negative = ht < hs || ht > hs + 180.0;
    *pDH = negative ? -dH : dH;
    return 1;
}

// The size comes from the Lab pair and the sign from the LCh hues, so a mismatched pair gives a
// wrong value without any error.
double ColorMath_CalcDeltaH(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                            const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd)
{
    const double dH = unsignedDeltaH(fLabSmp->a - fLabStd->a, fLabSmp->b - fLabStd->b, fLChSmp->C - fLChStd->C);
    return wrapHueDifference(fLChSmp->h - fLChStd->h) < 0.0 ? -dH : dH;
}

void ColorMath_CalcDeltaLabLCH(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                               const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd,
                               LPCIELABCOORD pDeltaLab, LPCIELCHCOORD pDeltaLCh)
{
    pDeltaLab->L = fLabSmp->L - fLabStd->L;
    pDeltaLab->a = fLabSmp->a - fLabStd->a;
    pDeltaLab->b = fLabSmp->b - fLabStd->b;
    pDeltaLCh->L = fLChSmp->L - fLChStd->L;
    pDeltaLCh->C = fLChSmp->C - fLChStd->C;
    // The h member receives a distance in Lab units, not an angle in degrees.
    pDeltaLCh->h = ColorMath_CalcDeltaH(fLabSmp, fLabStd, fLChSmp, fLChStd);
}

// The weightings come from the standard alone, so exchanging trial and standard generally changes
// the result.
bool_t ColorMath_LabToDEcmc(const CIELABCOORD* pLabTrial, const CIELABCOORD* pLabStandard, double l, double c,
                            double* pDEcmc)
{
    if (!pLabTrial || !pLabStandard || !pDEcmc)
        return 0;
    CIELCHCOORD lchT;
    CIELCHCOORD lchS;
    if (!ColorMath_CIELabToCIELCH(pLabTrial, &lchT) || !ColorMath_CIELabToCIELCH(pLabStandard, &lchS))
        return 0;
    const double Cs = lchS.C;
    const CmcWeights w = cmcWeights(pLabStandard->L, Cs, lchS.h, Cs * Cs * Cs * Cs);
    // Tested before any division. The failure value is stored as well, so the output is defined
    // even if the caller ignores the return value.
    if (l == 0.0 || c == 0.0 || w.SL == 0.0 || w.SC == 0.0 || w.SH == 0.0) {
        *pDEcmc = kCmcFailure;
        return 0;
    }
    const double dL = pLabTrial->L - pLabStandard->L;
    const double da = pLabTrial->a - pLabStandard->a;
    const double db = pLabTrial->b - pLabStandard->b;
    const double dC = lchT.C - lchS.C;
    const double dE = double(sqrtf(float(dL * dL + da * da + db * db)));
    // Removing lightness and chroma from the squared distance leaves the hue part. Its sign is
    // lost, which is harmless since it is squared again below.
    const double dH = double(sqrtf(float(std::fabs(dE * dE - dL * dL - dC * dC))));
    // l and c relax their terms: l = 2 halves the weight of lightness against l = 1. Hue has no
    // such factor.
    const double tL = dL / (l * w.SL);
    const double tC = dC / (c * w.SC);
    const double tH = dH / w.SH;
    *pDEcmc = double(sqrtf(float(tL * tL + tC * tC + tH * tH)));
    return 1;
}

bool_t ColorMath_LChToDEcmc(const CIELCHCOORD* pLChTrial, const CIELCHCOORD* pLChStandard, double l, double c,
                            LPCIELCHCOORD pDeltaLCh, double* pDEcmc)
{
    if (!pLChTrial || !pLChStandard || !pDeltaLCh || !pDEcmc)
        return 0;
    const double Cs = pLChStandard->C;
    const CmcWeights w = cmcWeights(pLChStandard->L, Cs, pLChStandard->h, double(powf(float(Cs), 4.0f)));
    if (l == 0.0 || c == 0.0 || w.SL == 0.0 || w.SC == 0.0 || w.SH == 0.0) {
        *pDEcmc = kCmcFailure;
        return 0;
    }
    double dH = 0.0;
    double dE = 0.0;
    // The return value can be ignored, as both colours were checked above and the outputs are
    // locals. dE is only needed to satisfy the call.
    ColorMath_LChToDHAndDE(pLChTrial, pLChStandard, &dH, &dE);
    // The caller gets the weighted terms, not the raw differences; the total is their root sum of
    // squares. On the failure path above they are left unwritten.
    pDeltaLCh->L = (pLChTrial->L - pLChStandard->L) / (l * w.SL);
    pDeltaLCh->C = (pLChTrial->C - pLChStandard->C) / (c * w.SC);
    pDeltaLCh->h = dH / w.SH;
    *pDEcmc = ColorMathHelper_CalculateGenericDeltaE(pDeltaLCh->L, pDeltaLCh->C, pDeltaLCh->h);
    return 1;
}

bool_t ColorMath_LabToDE94(const CIELABCOORD* pLabTrial, const CIELABCOORD* pLabStandard, double Kl, double Kc,
                           double* pDE94)
{
    if (!pLabTrial || !pLabStandard || !pDE94 || Kl == 0.0 || Kc == 0.0)
        return 0;
    const double Cs = double(sqrtf(float(pLabStandard->a * pLabStandard->a + pLabStandard->b * pLabStandard->b)));
    const double Ct = double(sqrtf(float(pLabTrial->a * pLabTrial->a + pLabTrial->b * pLabTrial->b)));
    const double dL = pLabTrial->L - pLabStandard->L;
    const double dC = Ct - Cs;
    const double dH = unsignedDeltaH(pLabTrial->a - pLabStandard->a, pLabTrial->b - pLabStandard->b, dC);
    // Both weightings grow with the standard's chroma, so differences between saturated colours
    // count less: a chroma of 20 gives SC 1.9 and SH 1.3.
    const double SC = 1.0 + double(0.045f) * Cs;
    const double SH = 1.0 + double(0.015f) * Cs;
    const double tL = dL / Kl;
    const double tC = dC / (Kc * SC);
    const double tH = dH / SH;
    *pDE94 = double(sqrtf(float(tL * tL + tC * tC + tH * tH)));
    return 1;
}

bool_t ColorMath_LChToDE94(const CIELCHCOORD* pLChTrial, const CIELCHCOORD* pLChStandard, double Kl, double Kc,
                           LPCIELCHCOORD pLChDelta, double* pDE94)
{
    if (!pLChTrial || !pLChStandard || !pLChDelta || !pDE94 || Kl == 0.0 || Kc == 0.0)
        return 0;
    double dH = 0.0;
    double dE = 0.0;
    if (!ColorMath_LChToDHAndDE(pLChTrial, pLChStandard, &dH, &dE)) {
        *pDE94 = kFailure;
        return 0;
    }
    const double Cs = pLChStandard->C;
    const double SC = 1.0 + double(0.045f) * Cs;
    const double SH = 1.0 + double(0.015f) * Cs;
    // These are already divided by their weightings, with the sign of trial minus standard kept in
    // all three.
    pLChDelta->L = (pLChTrial->L - pLChStandard->L) / Kl;
    pLChDelta->C = (pLChTrial->C - pLChStandard->C) / (Kc * SC);
    pLChDelta->h = dH / SH;
    *pDE94 = ColorMathHelper_CalculateGenericDeltaE(pLChDelta->L, pLChDelta->C, pLChDelta->h);
    return 1;
}

double ColorMath_CalcCIE94(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                           const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd,
                           const CIELCHCOORD* fLChCoef, LPCIELCHCOORD pDeltaLCh, bool_t bNoStd)
{
    const double dL = fLabSmp->L - fLabStd->L;
    const double dC = fLChSmp->C - fLChStd->C;
    const double dH = unsignedDeltaH(fLabSmp->a - fLabStd->a, fLabSmp->b - fLabStd->b, dC);
    // When neither colour is the reference, the geometric mean makes the result independent of
    // their order: chromas 10 and 40 give 20. It is 0 as soon as one colour is neutral.
    const double Cs = bNoStd ? std::sqrt(fLChStd->C * fLChSmp->C) : fLChStd->C;
    const double kL = atLeastMilli(fLChCoef->L);
    const double kC = atLeastMilli(fLChCoef->C);
    const double kH = atLeastMilli(fLChCoef->h);
    const double SC = 1.0 + double(0.045f) * Cs;
    const double SH = 1.0 + double(0.015f) * Cs;
    const double tL = dL / kL;
    const double tC = dC / (kC * SC);
    const double tH = dH / (kH * SH);
    // The component output is optional, so null is accepted here, unlike for the other pointers.
    if (pDeltaLCh) {
        pDeltaLCh->L = tL;
        pDeltaLCh->C = tC;
        pDeltaLCh->h = tH;
    }
    return double(sqrtf(float(tL * tL + tC * tC + tH * tH)));
}

// CIEDE2000: a is stretched first, then chroma and hue are recomputed from it, and all later steps
// use these new values instead of the LCh input. That input serves just for the mean chroma behind
// G.
double ColorMath_CalcCIE2000(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                             const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd,
                             const CIELCHCOORD* fLChCoef)
{
    const double kL = atLeastMilli(fLChCoef->L);
    const double kC = atLeastMilli(fLChCoef->C);
    const double kH = atLeastMilli(fLChCoef->h);

    const float cBar7 = powf(float((fLChStd->C + fLChSmp->C) / 2.0), 7.0f);
    // G goes from 0.5 for neutral colours towards 0 for saturated ones; at a mean chroma of 25 it
    // is about 0.146. Both colours must share one G, so it is found before the loop.
    const double G = 0.5 * (1.0 - double(sqrtf(cBar7 / (cBar7 + k25Pow7))));

    // Index 0 is the sample, 1 the standard.
    const CIELABCOORD* lab[2] = {fLabSmp, fLabStd};
    double Cp[2];
    double hp[2];
    for (int i = 0; i < 2; ++i) {
        const double ap = (1.0 + G) * lab[i]->a;
        const double b = lab[i]->b;
        Cp[i] = double(sqrtf(float(ap * ap + b * b)));
        // The hue stays single precision until it is in 0 to 360.
        float h = atan2f(float(b), float(ap)) / kPi * 180.0f;
        if (h < 0.0f)
            h += 360.0f;
        hp[i] = double(h);
    }

    const double dLp = fLabSmp->L - fLabStd->L;
    const double dCp = Cp[0] - Cp[1];
    const double dhp = wrapHueDifference(hp[0] - hp[1]);
    // Turns the hue angle into a distance scaled by both chromas. It is 0 when either colour is
    // neutral, whatever hue that colour was given.
    const double dHp = 2.0 * double(sqrtf(float(Cp[0] * Cp[1]))) * double(sinf(float(dhp / 2.0) * kDegToRad));

    const double Lbar = (fLabSmp->L + fLabStd->L) / 2.0;
    const double Cbar = (Cp[0] + Cp[1]) / 2.0;
    const double hSum = hp[0] + hp[1];
    // Mean hue along the shorter arc. Hues 350 and 30 differ by 320, and their sum of 380 gives
    // (380 - 360) / 2 = 10; 10 and 340 sum to 350 and give 355. If one chroma is 0, its hue is
    // normally 0 and the sum is simply the other colour's hue.
    double Hbar;
    if (Cp[0] == 0.0 || Cp[1] == 0.0)
        Hbar = hSum;
    else if (std::fabs(hp[0] - hp[1]) > 180.0)
        Hbar = hSum < 360.0 ? (hSum + 360.0) / 2.0 : (hSum - 360.0) / 2.0;
    else
        Hbar = hSum / 2.0;

    const double l50 = (Lbar - 50.0) * (Lbar - 50.0);
    // Smallest at a mean lightness of 50, where SL is 1; at 100 it reaches about 1.75.
    const double SL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double SC = 1.0 + 0.045 * Cbar;
    const double T = 1.0 - 0.17 * double(cosf(float(radians(Hbar - 30.0))))
        + 0.24 * double(cosf(float(radians(2.0 * Hbar))))
        + 0.32 * double(cosf(float(radians(3.0 * Hbar + 6.0))))
        - 0.2 * double(cosf(float(radians(4.0 * Hbar - 63.0))));
    const double SH = 1.0 + 0.015 * Cbar * T;

    const double cBarP7 = std::pow(Cbar, 7.0);
    const double RC = 2.0 * std::sqrt(cBarP7 / (cBarP7 + double(k25Pow7)));
    // The rotation acts around a mean hue of 275: dTheta is 30 there and has dropped to about 11
    // at 300, 25 degrees away.
    const double hq = (Hbar - 275.0) / 25.0;
    const double dTheta = 30.0 * std::exp(-hq * hq);
    const double RT = -std::sin(radians(2.0 * dTheta)) * RC;

    const double tL = dLp / (kL * SL);
    const double tC = dCp / (kC * SC);
    const double tH = dHp / (kH * SH);
    // RT couples chroma and hue and is zero or negative near 275. Its size stays below 2 · sin
    // 60°, about 1.73, and being under 2 it cannot make the chroma and hue terms together
    // negative.
    const double sum = double(powf(float(tL), 2.0f)) + double(powf(float(tC), 2.0f))
        + double(powf(float(tH), 2.0f)) + RT * tC * tH;
    return double(sqrtf(float(sum)));
}

double ColorMath_CalcDIN6175(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                             const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd,
                             double Angle, double gl, double ga, double gb, double gc, double gh)
{
    // The weightings divide by the angle and the results by the g factors.
    if (!(Angle > 0.0) || !(gl > 0.0) || !(ga > 0.0) || !(gb > 0.0) || !(gc > 0.0) || !(gh > 0.0))
        return kFailure;
    // Geometric means give weightings that do not depend on which colour is the standard. C is 0
    // if either colour is neutral.
    const float L = sqrtf(float(fLabStd->L * fLabSmp->L));
    const float C = sqrtf(float(fLChStd->C * fLChSmp->C));
    const double rootL = double(sqrtf(L));
    const double rootC = double(sqrtf(C));
    const double SL = 0.15 * rootL + 31.5 / Angle;
    // The subtraction can go below zero, so a floor keeps the divisor positive. With L 64, C 0 and
    // an angle of 45 this is 0 - 2.8 + 0.93 = -1.87 and becomes 0.7; SH gives -0.43 and becomes
    // 0.7 too.
    double SC = 0.48 * rootC - 0.35 * rootL + 42.0 / Angle;
    if (SC < 0.7)
        SC = 0.7;
    double SH = 0.14 * rootC - 0.2 * rootL + 21.0 / Angle + 0.7;
    if (SH < 0.7)
        SH = 0.7;
    const double Sa = 0.7;
    const double Sb = 0.7;

    const double dL = fLabSmp->L - fLabStd->L;
    const double da = fLabSmp->a - fLabStd->a;
    const double db = fLabSmp->b - fLabStd->b;
    const double dC = fLChSmp->C - fLChStd->C;
    const double dH = ColorMath_CalcDeltaH(fLabSmp, fLabStd, fLChSmp, fLChStd);

    const double tL = dL / (gl * SL);
    const double ta = da / (ga * Sa);
    const double tb = db / (gb * Sb);
    const double tC = dC / (gc * SC);
    const double tH = dH / (gh * SH);
    // Two distances with the same lightness term: one measures colour along a and b, the other
    // along chroma and hue.
    const double dEab = double(sqrtf(float(tL * tL + ta * ta + tb * tb)));
    const double dECh = double(sqrtf(float(tL * tL + tC * tC + tH * tH)));

    // Chroma at which the blend is even. It slides from about 10 for dark colours to 18 for light
    // ones, with 14 at L = 27.
    const double cPhi = 8.0 / (1.0 + double(expf(float(27.0 - double(L))))) + 10.0;
    // Near 1 for low chroma, where hue is unstable and the a-b form should dominate, and near 0
    // for high chroma. At C = cPhi it is 0.5.
    const double phi = 1.0 / (1.0 + double(expf(float(double(C) - cPhi))));
    return phi * dEab + (1.0 - phi) * dECh;
}

double ColorMath_CalcDIN6175c(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                              const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd, double Angle)
{
    // With all g factors at 1 the weightings act alone; an angle that is not positive still
    // returns -999.
    return ColorMath_CalcDIN6175(fLabSmp, fLabStd, fLChSmp, fLChStd, Angle, 1.0, 1.0, 1.0, 1.0, 1.0);
}

double ColorMath_CalcDIN6175p(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                              const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd, double Angle)
{
    // The factors, in the order L, a, b, C, h, all exceed 1, so the result is between 1/2 and
    // 1/1.2 of the DIN6175c value for the same pair.
    return ColorMath_CalcDIN6175(fLabSmp, fLabStd, fLChSmp, fLChStd, Angle, 2.0, 1.2, 1.2, 1.8, 1.2);
}

// The struct is merely a carrier for Hunter L, a, b here. Nothing is converted, so both colours
// must already be Hunter values.
bool_t ColorMath_HunterLabToDE(const CIELABCOORD* pLabTrial, const CIELABCOORD* pLabStandard, double* pDE)
{
    if (!pLabTrial || !pLabStandard || !pDE)
        return 0;
    *pDE = ColorMathHelper_CalculateGenericDeltaE(pLabTrial->L - pLabStandard->L, pLabTrial->a - pLabStandard->a,
                                                  pLabTrial->b - pLabStandard->b);
    return 1;
}

// An unweighted distance; both colours must have been computed for the same white point to be
// comparable.
bool_t ColorMath_CIELuvToDEuv(const CIELUVCOORD* pLuvTrial, const CIELUVCOORD* pLuvStandard, double* pDEuv)
{
    if (!pLuvTrial || !pLuvStandard || !pDEuv)
        return 0;
    *pDEuv = ColorMathHelper_CalculateGenericDeltaE(pLuvTrial->L - pLuvStandard->L, pLuvTrial->u - pLuvStandard->u,
                                                    pLuvTrial->v - pLuvStandard->v);
    return 1;
}

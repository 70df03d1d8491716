/*
 * Compares a sample's reflectance curve with a standard's and writes the result through output
 * pointers. The functions returning bool_t give 0 for a null argument or a failed conversion, and
 * 1 on success. The strength functions turn percent reflectances into K/S with ksOf and report the
 * sample as a percentage of the standard, so 100 means equal strength. ColorMath_StrengthAtMinDE
 * searches in the other direction: it rescales the sample with
 * ColorMathHelper_ColorAtEquivStrength and judges each trial curve by its CIELAB difference.
 * ColorMath_ReflToGrayScale computes two corrected differences and has the rating helpers turn
 * them into text. Nothing is kept between calls.
 */
#include "ColorMathStrength.h"

#include "ColorMathConstants.h"
#include "WeightTables.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kBands = COLORMATH_NUM_BANDS;
constexpr double kMaxStrength = 1000.0;

// Kubelka-Munk K/S of a reflectance in percent.
double ksOf(double percent)
{
    // Computes (1 - R)² / 2R: 50 % gives 0.25 / 1 = 0.25, and 100 % gives 0.
    double R = percent / 100.0;
    // The floor keeps the division finite for zero or negative readings; it limits K/S to about
    // 4999.
    if (R < double(0.0001f))
        R = double(0.0001f);
    const float d = float(1.0 - R);
    return double(d * d) / (2.0 * R);
}

double capStrength(double s)
{
    // Only the upper end needs a limit, because a ratio of K/S values is not negative.
    return s > kMaxStrength ? kMaxStrength : s;
}

void toFractions(const double* percent, double* fractions)
{
    for (int i = 0; i < kBands; ++i)
        fractions[i] = percent[i] / 100.0;
}

bool labOfPercent(const double* percent, CIELABCOORD* lab)
{
    // The conversion works on a local copy, so the caller's curve stays in percent.
    double fractions[kBands];
    toFractions(percent, fractions);
    return ColorMath_ReflToCIELAB(fractions, D65_10, lab) != 0;
}

// Signed cube roots scaled to a largest magnitude of 100; all zero stays zero.
void scaleCubeRoots(double* w)
{
    double largest = 0.0;
    for (int i = 0; i < kBands; ++i) {
        // powf gives NaN for a negative base with a fractional exponent, so the root is taken of
        // the magnitude and the sign put back afterwards. Weights 8, -1, 0 become 2, -1, 0 and
        // then 100, -50, 0.
        const double root = double(powf(float(std::fabs(w[i])), ColorMathConst::kThird));
        w[i] = w[i] < 0.0 ? -root : root;
        largest = std::fmax(largest, root);
    }
    for (int i = 0; i < kBands; ++i)
        w[i] = largest == 0.0 ? 0.0 : w[i] / largest * 100.0;
}

void copyText(char* dst, const char* src)
{
    // The + 1 copies the terminating zero as well, so the longest rating, such as "4-5", fills
    // four bytes.
    std::memcpy(dst, src, std::strlen(src) + 1);
}

} // namespace

bool_t ColorMath_ReflToMetamerism(const double* pStdRefls, const double* pSampRefls, int IllObs1, int IllObs2,
                                  double* pMetamerism)
{
    if (!pStdRefls || !pSampRefls || !pMetamerism || !ColorMathValidIndex(IllObs1))
        return 0;
    CIELABCOORD std1, smp1, std2, smp2;
    double dE1 = 0.0;
    double dE2 = 0.0;
    // The || chain stops at the first failure, so a colour difference is computed only from
    // coordinates already filled in, and the output stays untouched on failure.
    if (!ColorMath_ReflToCIELAB(pStdRefls, IllObs1, &std1) || !ColorMath_ReflToCIELAB(pSampRefls, IllObs1, &smp1)
        || !ColorMath_LabToDElab(&smp1, &std1, &dE1) || !ColorMath_ReflToCIELAB(pStdRefls, IllObs2, &std2)
        || !ColorMath_ReflToCIELAB(pSampRefls, IllObs2, &smp2) || !ColorMath_LabToDElab(&smp2, &std2, &dE2))
        return 0;
    *pMetamerism = dE1 + dE2;
    return 1;
}

// Measures how much the sample's offset from the standard changes between the two illuminants, not
// how large the offset is. A pair that differs equally under both gets 0.
bool_t ColorMath_ReflToDIN6172(const double* pStdRefls, const double* pSampRefls, int IllObs1, int IllObs2,
                               double* pMetamerism)
{
    if (!pStdRefls || !pSampRefls || !pMetamerism || !ColorMathValidIndex(IllObs1))
        return 0;
    CIELABCOORD std1, smp1, std2, smp2;
    if (!ColorMath_ReflToCIELAB(pStdRefls, IllObs1, &std1) || !ColorMath_ReflToCIELAB(pSampRefls, IllObs1, &smp1)
        || !ColorMath_ReflToCIELAB(pStdRefls, IllObs2, &std2) || !ColorMath_ReflToCIELAB(pSampRefls, IllObs2, &smp2))
        return 0;
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        // Offsets of (1, 0, 0) and (1, 3, 4) leave 0, -3, -4, which gives sqrt(9 + 16) = 5.
        const double d = (smp1.Coord[i] - std1.Coord[i]) - (smp2.Coord[i] - std2.Coord[i]);
        sum += double(powf(float(d), 2.0f));
    }
    *pMetamerism = double(sqrtf(float(sum)));
    return 1;
}

// Either output may be null when the caller wants just the other one, but not both.
bool_t ColorMath_ReflToABErrorWeights(const double* reflsStd, const double* reflsTrial, int illumobsnr,
                                      double* pAErrWeights, double* pBErrWeights)
{
    if (!reflsStd || !reflsTrial || (!pAErrWeights && !pBErrWeights) || !ColorMathValidIndex(illumobsnr))
        return 0;
    double Xs[kBands], Ys[kBands], Zs[kBands], Xt[kBands], Yt[kBands], Zt[kBands];
    if (!ColorMath_ReflToXYZs(reflsStd, illumobsnr, Xs, Ys, Zs)
        || !ColorMath_ReflToXYZs(reflsTrial, illumobsnr, Xt, Yt, Zt))
        return 0;
    // The table is indexed directly, which relies on the ColorMathValidIndex check above.
    const XYZN_T& w = pXYZN[illumobsnr];
    const double Xn = double(w.XWeightSum);
    const double Yn = double(w.YWeightSum);
    const double Zn = double(w.ZWeightSum);
    if (pAErrWeights) {
        // The band's change in X and in Y are each taken relative to the white sum, then
        // subtracted. The common factor cancels out when scaleCubeRoots divides by the largest
        // root, so only the proportions and signs of the weights remain.
        for (int i = 0; i < kBands; ++i)
            pAErrWeights[i] = (Xt[i] - Xs[i]) * 25000000.0 / Xn - (Yt[i] - Ys[i]) * 25000000.0 / Yn;
        scaleCubeRoots(pAErrWeights);
    }
    if (pBErrWeights) {
        for (int i = 0; i < kBands; ++i)
            pBErrWeights[i] = (Yt[i] - Ys[i]) * 8000000.0 / Yn - (Zt[i] - Zs[i]) * 8000000.0 / Zn;
        scaleCubeRoots(pBErrWeights);
    }
    return 1;
}

bool_t ColorMath_ReflToOpacity(const double* pafCOBRefls, const double* pafCOWRefls, int illumobsnr,
                               double* pfOpacity)
{
    if (!pafCOBRefls || !pafCOWRefls || !pfOpacity || !ColorMathValidIndex(illumobsnr))
        return 0;
    XYZCOORD black;
    XYZCOORD white;
    if (!ColorMath_ReflToXYZ(pafCOBRefls, illumobsnr, &black) || !ColorMath_ReflToXYZ(pafCOWRefls, illumobsnr, &white))
        return 0;
    // Avoids a division by zero for a totally black reading over white; the limits below then
    // bound the quotient.
    if (white.Y == 0.0)
        white.Y = double(0.00001f);
    double opacity = 100.0 * black.Y / white.Y;
    if (opacity < 0.0)
        opacity = 0.0;
    if (opacity > 1000.0)
        opacity = 1000.0;
    *pfOpacity = opacity;
    return 1;
}

// Predicts the curve of a layer thick enough to hide its backing, from the bare white backing and
// the layer over white and over black. Per band it removes the surface reflection set by fk1 and
// fk2, solves the Kubelka-Munk equations for infinite thickness, and adds the surface reflection
// again.
bool_t ColorMath_ReflToFullColorAtHide(const double* pafWhiteRefls, const double* pafCOWRefls,
                                       const double* pafCOBRefls, double fk1, double fk2, double* pafCAHRefls)
{
    if (!pafWhiteRefls || !pafCOWRefls || !pafCOBRefls || !pafCAHRefls)
        return 0;
    const double k = 1.0 - fk1 - fk2;
    // Surface correction from measured to internal reflectance, (R - fk1) / (1 - fk1 - fk2 + fk2
    // R). With both constants 0 it returns R unchanged.
    auto internal = [&](double percent) {
        double R = percent / 100.0;
        // Written as a negation so that NaN is replaced too, along with zero and negative values.
        if (!(R > 0.0))
            R = 0.00001;
        double d = k + fk2 * R;
        if (d == 0.0)
            d = 0.00001;
        return (R - fk1) / d;
    };
    for (int i = 0; i < kBands; ++i) {
        const double rW = internal(pafWhiteRefls[i]);
        const double r = internal(pafCOWRefls[i]);
        const double r0 = internal(pafCOBRefls[i]);
        double divisor = r0 * rW;
        if (divisor == 0.0)
            divisor = 0.00001;
        // With fk1 = fk2 = 0, backing 80 %, over white 50 % and over black 40 %: (0.4 - 0.5 + 0.8)
        // / 0.32 + 0.5 = 2.6875, so a = 1.344, b = 0.898 and rInf = 0.446. The result, 44.6 %,
        // lies between the two layer readings.
        double a = ((r0 - r + rW) / divisor + r) / 2.0;
        // The root below needs a above 1. At this limit rInf is about 0.9955.
        if (a < 1.00001)
            a = 1.00001;
        const double b = double(powf(float(a * a - 1.0), 0.5f));
        const double rInf = a - b;
        double denom = 1.0 / rInf - fk2;
        if (denom == 0.0)
            denom = 0.00001;
        // The exact inverse of the correction in internal, with numerator and denominator both
        // divided by rInf.
        double v = 100.0 * (k + fk1 / rInf) / denom;
        if (v < 0.0)
            v = 0.0;
        if (v > 200.0)
            v = 200.0;
        pafCAHRefls[i] = v;
    }
    return 1;
}

bool_t ColorMath_ReflToStrengthApt(const double* pfStdRefls, const double* pfSampleRefls, double* pfApparentStr)
{
    if (!pfStdRefls || !pfSampleRefls || !pfApparentStr)
        return 0;
    double sumStd = 0.0;
    double sumSmp = 0.0;
    // K/S is summed over the bands before the ratio is taken, so strongly absorbing bands weigh
    // most. Sums of 2 for the standard and 3 for the sample give 150.
    for (int i = 0; i < kBands; ++i) {
        sumStd += ksOf(pfStdRefls[i]);
        sumSmp += ksOf(pfSampleRefls[i]);
    }
    if (sumStd == 0.0)
        return 0;
    *pfApparentStr = capStrength(100.0 * sumSmp / sumStd);
    return 1;
}

bool_t ColorMath_ReflToStrengthChr(const double* pfStdRefls, const double* pfSampleRefls, double* pfChromStr,
                                   int* piWaveLength)
{
    if (!pfStdRefls || !pfSampleRefls || !pfChromStr || !piWaveLength)
        return 0;
    // *piWaveLength is both input and output: 0 asks for a search, a wavelength in nm selects its
    // band (550 / 10 - 40 = 15), and the band actually used is written back in nm.
    int band = 0;
    if (*piWaveLength != 0)
        band = *piWaveLength / 10 - 40;
    if (band == 0) {
        band = 1;
        // Looks for the standard's lowest reflectance, its strongest absorption, among bands 1 to
        // 29 (410 to 690 nm). On a tie the shorter wavelength stays.
        for (int i = 2; i <= 29; ++i) {
            if (pfStdRefls[i] < pfStdRefls[band])
                band = i;
        }
    }
    // Must precede the array accesses, since a wavelength from the caller can lie outside the
    // curve.
    if (band < 0 || band >= kBands)
        return 0;
    const double ksStd = ksOf(pfStdRefls[band]);
    if (ksStd == 0.0)
        return 0;
    *pfChromStr = capStrength(100.0 * ksOf(pfSampleRefls[band]) / ksStd);
    *piWaveLength = 400 + 10 * band;
    return 1;
}

bool_t ColorMath_ReflToStrengthTri(const double* pfStdRefls, const double* pfSampleRefls, double* pfTristStr)
{
    if (!pfStdRefls || !pfSampleRefls || !pfTristStr)
        return 0;
    // The tristimulus values are read as reflectances in percent, so the
    // percent curves go in as fractions.
    double stdFractions[kBands];
    double smpFractions[kBands];
    toFractions(pfStdRefls, stdFractions);
    toFractions(pfSampleRefls, smpFractions);
    XYZCOORD xyzStd;
    XYZCOORD xyzSmp;
    if (!ColorMath_ReflToXYZ(stdFractions, D65_10, &xyzStd) || !ColorMath_ReflToXYZ(smpFractions, D65_10, &xyzSmp))
        return 0;
    int lowest = 0;
    // The standard alone decides which coordinate is compared; the sample is read at the same one.
    // If the standard's lowest is 10 (K/S 4.05) and the sample has 20 there (K/S 1.6), the
    // strength is 39.5.
    for (int i = 1; i < 3; ++i) {
        if (xyzStd.Coord[i] < xyzStd.Coord[lowest])
            lowest = i;
    }
    const double ksStd = ksOf(xyzStd.Coord[lowest]);
    if (ksStd == 0.0)
        return 0;
    *pfTristStr = capStrength(100.0 * ksOf(xyzSmp.Coord[lowest]) / ksStd);
    return 1;
}

bool_t ColorMathHelper_ColorAtEquivStrength(const double* pfStrength, const double* pafSampleRefl,
                                            double* pafAdjustedRefl)
{
    if (!pfStrength || !pafSampleRefl || !pafAdjustedRefl || !(*pfStrength > 0.0))
        return 0;
    for (int i = 0; i < kBands; ++i) {
        // Dividing by the strength undoes it: a sample of strength 50 needs twice its K/S to match
        // 100. A 50 % reading then goes from 0.25 to 0.5.
        const double ks = ksOf(pafSampleRefl[i]) * 100.0 / *pfStrength;
        // Solves the K/S formula for R, taking the root below 1: 1.5 - sqrt(0.25 + 1) = 0.382,
        // that is 38.2 %.
        const double r = 1.0 + ks - double(powf(float(double(powf(float(ks), 2.0f)) + 2.0 * ks), 0.5f));
        pafAdjustedRefl[i] = 100.0 * r;
    }
    return 1;
}

// Searches by trial steps for at most 20 rounds. pafSampleRefl is read again in every round while
// pafAdjustedRefl is overwritten, so the two must be different arrays.
bool_t ColorMath_StrengthAtMinDE(const double* pafSampleRefl, const double* pafStdRefl, double* pafAdjustedRefl,
                                 double* pfNewStrength)
{
    if (!pafSampleRefl || !pafStdRefl || !pafAdjustedRefl || !pfNewStrength)
        return 0;
    CIELABCOORD labStd;
    CIELABCOORD labSmp;
    double Eold = 0.0;
    if (!labOfPercent(pafStdRefl, &labStd) || !labOfPercent(pafSampleRefl, &labSmp)
        || !ColorMath_LabToDElab(&labSmp, &labStd, &Eold))
        return 0;

    // Also keeps the strength positive, which ColorMathHelper_ColorAtEquivStrength requires.
    auto clampStrength = [](double s) { return s <= 0.0 ? 0.1 : (s > 999.0 ? 999.0 : s); };
    bool bDirection = false;
    double So = 100.0;
    double Sn = 50.0;
    for (int trial = 1; trial <= 20; ++trial) {
        Sn = clampStrength(Sn);
        CIELABCOORD labAdj;
        double Enew = 0.0;
        if (!ColorMathHelper_ColorAtEquivStrength(&Sn, pafSampleRefl, pafAdjustedRefl)
            || !labOfPercent(pafAdjustedRefl, &labAdj) || !ColorMath_LabToDElab(&labAdj, &labStd, &Enew))
            return 0;
        // Close agreement ends the search only from the sixth trial on. At this point Sn is still
        // the strength that was just tested.
        if (trial > 5 && std::fabs(Eold - Enew) < 0.005)
            break;
        const double D = Sn - So;
        // Eold changes only here, so it holds the smallest difference accepted so far, starting
        // from the unscaled sample. If the first trial at 50 is better, the next step goes to 0,
        // which clampStrength raises to 0.1; if it is worse, the search turns round and tries 150.
        if (Enew < Eold) {
            Sn = Sn + D;
            Eold = Enew;
            bDirection = true;
        } else if (bDirection && Enew > Eold) {
            Sn = So + D / 2.0;
            bDirection = false;
        } else if (Enew > Eold) {
            Sn = So + (So - Sn);
            bDirection = true;
        } else {
            So = Sn;
        }
    }
    // The last step may have moved the strength past its range and away from
    // the curve last computed: give back a strength in range and its curve.
    Sn = clampStrength(Sn);
    if (!ColorMathHelper_ColorAtEquivStrength(&Sn, pafSampleRefl, pafAdjustedRefl))
        return 0;
    *pfNewStrength = Sn;
    return 1;
}

bool_t ColorMath_ReflToGloss60(const double* pReflInc, const double* pReflExc, int illumobsnr, const double* pCoeffs,
                               double* pGloss)
{
    if (!pReflInc || !pReflExc || !pCoeffs || !pGloss || !ColorMathValidIndex(illumobsnr))
        return 0;
    // The power of d/c1 needs a positive c1.
    if (!(pCoeffs[1] > 0.0))
        return 0;
    XYZCOORD inc;
    XYZCOORD exc;
    if (!ColorMath_ReflToXYZ(pReflInc, illumobsnr, &inc) || !ColorMath_ReflToXYZ(pReflExc, illumobsnr, &exc))
        return 0;
    const double d = inc.Y - exc.Y;
    // Also catches a negative d, for which powf with a fractional exponent would give NaN. Without
    // a measurable difference just the offset c3 remains.
    if (d < 0.0001) {
        *pGloss = pCoeffs[3];
        return 1;
    }
    *pGloss = pCoeffs[0] * double(powf(float(d / pCoeffs[1]), float(pCoeffs[2]))) + pCoeffs[3];
    return 1;
}

const char* ColorMathHelper_ColorChangeRating(double dEF)
{
    if (dEF < double(0.4f))
        return "5";
    if (dEF < double(1.25f))
        return "4-5";
    if (dEF < double(2.1f))
        return "4";
    if (dEF < double(2.95f))
        return "3-4";
    if (dEF < double(4.1f))
        return "3";
    if (dEF < double(5.8f))
        return "2-3";
    if (dEF < double(8.2f))
        return "2";
    if (dEF < 11.6)
        return "1-2";
    return "1";
}

const char* ColorMathHelper_StainingRating(double dEGS)
{
    double rating = 5.0;
    // The logarithm needs a positive argument; zero or less keeps the full rating of 5.
    if (dEGS > 0.0) {
        rating = 6.1 - 1.45 * double(logf(float(dEGS)));
        // Ratings above 4 switch to a straight line. A difference of 10 gives 6.1 - 3.34 = 2.76,
        // hence "3"; a difference of 2 gives 5.09 at first, then 5 - 0.46 = 4.54, hence "4-5".
        if (rating > 4.0)
            rating = 5.0 - 0.23 * dEGS;
    }
    // The limits lie midway between the half steps, so the rating is rounded to the nearest one.
    if (rating >= 4.75)
        return "5";
    if (rating >= 4.25)
        return "4-5";
    if (rating >= 3.75)
        return "4";
    if (rating >= 3.25)
        return "3-4";
    if (rating >= 2.75)
        return "3";
    if (rating >= 2.25)
        return "2-3";
    if (rating >= 1.75)
        return "2";
    if (rating >= 1.25)
        return "1-2";
    return "1";
}

bool_t ColorMath_ReflToGrayScale(const double* pSmpRefls, const double* pStdRefls, char* Stain, char* Color)
{
    if (!pSmpRefls || !pStdRefls || !Stain || !Color)
        return 0;
    CIELABCOORD labSmp, labStd;
    CIELCHCOORD lchSmp, lchStd;
    if (!ColorMath_ReflToCIELAB(pSmpRefls, D65_10, &labSmp) || !ColorMath_ReflToCIELAB(pStdRefls, D65_10, &labStd)
        || !ColorMath_ReflToCIELCH(pSmpRefls, D65_10, &lchSmp) || !ColorMath_ReflToCIELCH(pStdRefls, D65_10, &lchStd))
        return 0;
    CIELABCOORD dLab;
    CIELCHCOORD dLCh;
    ColorMath_CalcDeltaLabLCH(&labSmp, &labStd, &lchSmp, &lchStd, &dLab, &dLCh);
    double dE = 0.0;
    if (!ColorMath_LabToDElab(&labSmp, &labStd, &dE))
        return 0;

    const double hs = lchStd.h;
    const double ht = lchSmp.h;
    double hBar = (hs + ht) / 2.0;
    // Hues more than 180° apart have their plain mean on the wrong side of the circle. 350 and 20
    // give 185, corrected to 5; 340 and 10 give 175, corrected to 355.
    if (std::fabs(float(hs) - float(ht)) > 180.0f)
        hBar += hs + ht < 360.0 ? 180.0 : -180.0;
    const double cBar = (lchStd.C + lchSmp.C) / 2.0;

    // Distance of the mean hue from 280°, taken the short way round the circle in the next line.
    // The term D is strongest at 280° and fades quickly away from it.
    const float g = std::fabs(float(hBar - 280.0));
    const double x = g > 180.0f ? std::pow((360.0 - double(g)) / 30.0, 2.0) : std::pow(double(g) / 30.0, 2.0);
    const double D = dLCh.C * cBar * double(expf(float(-x))) / 100.0;
    const double dHp = dLCh.h - D;
    const double dCp = dLCh.C - D;
    // Chroma and hue differences count less as the mean chroma grows. At cBar = 50, cf is 1 and hf
    // is 0.5, so they are divided by 2 and 1.25.
    const double cf = 20.0 * cBar / 1000.0;
    const double hf = 10.0 * cBar / 1000.0;
    const double dCF = dCp / (1.0 + cf * cf);
    const double dHF = dHp / (1.0 + hf * hf);
    const double dL = dLab.L;
    const double dEF = double(sqrtf(float(dL * dL + dCF * dCF + dHF * dHF)));
    // All checks that can fail are behind us, so a return of 0 leaves both text buffers untouched.
    copyText(Color, ColorMathHelper_ColorChangeRating(dEF));

    // fmax stops rounding from putting a negative number under the root. With dE = 5 and dL = 3
    // the root is 4, so dEGS = 5 - 1.6 = 3.4.
    const double dEGS = dE - 0.4 * double(sqrtf(float(std::fmax(0.0, dE * dE - dL * dL))));
    copyText(Stain, ColorMathHelper_StainingRating(dEGS));
    return 1;
}

/*
 * Computes print-control figures such as ink trap, dot area, hue error, grayness, contrast and
 * cast. Trap, dot area, contrast and hue error are built in layers: the density functions hold the
 * formulas, the Refl functions turn curves into densities and call them, and the PolRefl functions
 * first scale the curves through adjust() and then call the Refl layer. A change to a density
 * formula therefore reaches the layers above it. Nothing is kept between calls, and the return
 * value, not the number stored, tells whether a result holds.
 */
#include "ColorMathPrint.h"

#include <cmath>

namespace {

constexpr int kBands = COLORMATH_NUM_BANDS;

// Lower and upper bound are both needed because status arrives as a plain int.
bool validStatus(int status)
{
    return status >= 0 && status < eDENSITY_STATUS_NumOf;
}

// Works in single precision, and callers widen the result to double. Going over to double pow
// would shift the last digits of the trap and dot area results.
float tenTo(double exponent)
{
    return powf(10.0f, float(exponent));
}

// Rule of the dominant ink and its neighbour; see ColorMath_DensityToHueGrayDirection.
unsigned int directionOf(double C, double M, double Y)
{
    // The direction runs from the largest density to the second largest: C = 1.2, M = 0.3, Y = 0.5
    // gives eCyanToYellow. The comparisons are strict, so a tie for the largest passes neither of
    // the first two tests and ends in the yellow branch.
    if (C > M && C > Y)
        return Y > M ? eCyanToYellow : eCyanToMagenta;
    if (M > C && M > Y)
        return Y > C ? eMagentaToYellow : eMagentaToCyan;
    return M > C ? eYellowToMagenta : eYellowToCyan;
}

// Grayness is the smallest density as a percentage of the largest; hue error is where the middle
// one lies between them. C = 1.4, M = 0.4, Y = 0.2 gives 100 * 0.2 / 1.4 = 14.3 and 100 * 0.2 /
// 1.2 = 16.7. Where a divisor would be zero, the value is set to 100 instead.
bool_t hueGrayOf(const DENSITYSTRUCT& den, double* pGrayness, double* pHueError)
{
    double H = 0.0;
    double L = 0.0;
    int32_t response = VISUAL_RESPONSE;
    ColorMathHelper_FindDensityMax(&den, &H, &response, 0);
    ColorMathHelper_FindDensityMin(&den, &L, &response, 0);
    // The middle density is the sum less both extremes, which holds only while the extremes come
    // from these same three channels.
    const double M = den.c + den.m + den.y - H - L;
    *pGrayness = H == 0.0 ? 100.0 : 100.0 * L / H;
    *pHueError = H == L ? 100.0 : 100.0 * (M - L) / (H - L);
    return 1;
}

// Adjusted copies of a curve and its optional paper; false when a reading is
// missing or an adjustment fails.
struct PolCurve {
    double refl[kBands];
    // Either null or the address of this object's own refl. Do not copy a PolCurve: the copy's ptr
    // would still point into the original.
    const double* ptr = nullptr;
};

// Fills out for one curve. A null curve is accepted only when optional, and then ptr stays null so
// that the next layer sees no paper. A paper that is given needs its filter readings too, or the
// whole call fails.
bool adjust(const double* pRefl, const double* pPolFilters, const POLFILTERINFO* pInfo, PolCurve* out,
            bool optional)
{
    if (!pRefl) {
        out->ptr = nullptr;
        return optional;
    }
    if (!ColorMath_PolReflAdjust(pRefl, pPolFilters, out->refl, pInfo))
        return false;
    out->ptr = out->refl;
    return true;
}

// Ratio of a measured filter reading to the reading computed from the curve: 0.40 measured against
// a sum of 0.50 gives 0.8. A zero sum cannot be divided by, so current is handed back unchanged.
double readingRatio(double reading, const double* filter, const double* R, double current)
{
    double sum = 0.0;
    for (int i = 0; i < kBands; ++i)
        sum += filter[i] * R[i];
    return sum == 0.0 ? current : reading / sum;
}

} // namespace

// Density the second ink added over the first, as a percentage of its solid density. With solids
// of 1.4 over 1.5 and an overprint of 2.6 this is 100 * 1.1 / 1.4 = 78.6.
bool_t ColorMath_DensityToPreucilTrap(double dDenOverprint, double dDenSolidOver, double dDenSolidUnder,
                                      double* pTrap)
{
    if (!pTrap || dDenSolidOver == 0.0)
        return 0;
    *pTrap = 100.0 * (dDenOverprint - dDenSolidUnder) / dDenSolidOver;
    return 1;
}

bool_t ColorMath_DensityToTrap(double dDenOverprint, double dDenSolidOver, double dDenSolidUnder, double* pTrap)
{
    return ColorMath_DensityToPreucilTrap(dDenOverprint, dDenSolidOver, dDenSolidUnder, pTrap);
}

// Compares light absorbed (1 - 10^-D) by the overprint with that of the two solids added up.
// Solids of 1.0 and 1.0 with an overprint of 1.7 give 100 * 0.980 / 0.99, about 99.
bool_t ColorMath_DensityToBrunnerTrap(double dDenOverprint, double dDenSolidOver, double dDenSolidUnder,
                                      double* pTrap)
{
    if (!pTrap || dDenSolidOver == 0.0)
        return 0;
    // The divisor is zero when the two densities cancel, which the check on the upper solid alone
    // does not catch.
    const double divisor = 1.0 - double(tenTo(-(dDenSolidOver + dDenSolidUnder)));
    if (divisor == 0.0)
        return 0;
    *pTrap = 100.0 * (1.0 - double(tenTo(-dDenOverprint))) / divisor;
    return 1;
}

// Subtracts the lower ink first and then compares absorbed light with the upper solid alone. The
// densities 1.0, 1.0 and overprint 1.7 give 100 * (1 - 0.1995) / 0.9 = 88.9.
bool_t ColorMath_DensityToRitzTrap(double dDenOverprint, double dDenSolidOver, double dDenSolidUnder, double* pTrap)
{
    if (!pTrap || dDenSolidOver == 0.0)
        return 0;
    const double divisor = 1.0 - double(tenTo(-dDenSolidOver));
    if (divisor == 0.0)
        return 0;
    *pTrap = 100.0 * (1.0 - double(tenTo(-(dDenOverprint - dDenSolidUnder)))) / divisor;
    return 1;
}

// Allows for densities that level off towards fDMax. With fDMax = 2, solids of 1.0 over 0.5 and an
// overprint of 1.25, top and bottom are both 2 and the trap is 100, although the Preucil formula
// gives 75.
bool_t ColorMath_DensityToNewsTrap(double dDenOverprint, double dDenSolidOver, double dDenSolidUnder, double fDMax,
                                   double* pTrap)
{
    // An fDMax equal to either density would make one of the two quotients below divide by zero.
    if (!pTrap || dDenSolidOver == 0.0 || fDMax == dDenSolidOver || fDMax == dDenOverprint)
        return 0;
    const double top = (dDenOverprint - dDenSolidUnder) / (fDMax - dDenOverprint) + 1.0;
    const double bottom = dDenSolidOver / (fDMax - dDenSolidOver) + 1.0;
    // Logarithms of values that are not positive have no trap.
    if (!(top > 0.0) || !(bottom > 0.0))
        return 0;
    // A bottom that rounds to 1 in single precision has logarithm 0, so the divisor needs its own
    // test.
    const double divisor = double(logf(float(bottom)));
    if (divisor == 0.0)
        return 0;
    *pTrap = 100.0 * double(logf(float(top))) / divisor;
    return 1;
}

bool_t ColorMath_ReflToTrap(const double* pReflTop, const double* pReflBottom, const double* pReflOverprint,
                            const double* ReflPaper, int status, int filter, double* pTrap)
{
    if (!pReflTop || !pReflBottom || !pReflOverprint || !pTrap || !validStatus(status))
        return 0;
    double top = 0.0;
    double bottom = 0.0;
    double overprint = 0.0;
    if (!ColorMath_ReflToDensity(pReflTop, ReflPaper, status, filter, &top)
        || !ColorMath_ReflToDensity(pReflBottom, ReflPaper, status, filter, &bottom)
        || !ColorMath_ReflToDensity(pReflOverprint, ReflPaper, status, filter, &overprint))
        return 0;
    // The overprint goes first here, unlike in this function's own parameter list. Swapping top
    // and bottom would still compile but change the trap.
    return ColorMath_DensityToPreucilTrap(overprint, top, bottom, pTrap);
}

bool_t ColorMath_ReflToHueGray(const double* pRefl, const double* PaperRefls, int status, double* pGrayness,
                               double* pHueError)
{
    if (!pRefl || !pGrayness || !pHueError || !validStatus(status) || status == DENSITY_SPECTRAL_X)
        return 0;
    // These two statuses are evaluated with the status E densities, so all three report the same
    // hue error and grayness.
    if (status == DENSITY_STATUS_HIFI || status == DENSITY_STATUS_HEXACHROME)
        status = DENSITY_STATUS_E;
    DENSITYSTRUCT den;
    if (!ColorMath_ReflToDensities(pRefl, PaperRefls, status, &den))
        return 0;
    return hueGrayOf(den, pGrayness, pHueError);
}

bool_t ColorMath_DensityToHueGray(double DenCyan, double DenMagenta, double DenYellow, double* pGrayness,
                                  double* pHueError)
{
    if (!pGrayness || !pHueError)
        return 0;
    // Zeroes the members not set below, so that the search for the extremes never meets an
    // uninitialised one.
    DENSITYSTRUCT den = {};
    den.c = DenCyan;
    den.m = DenMagenta;
    den.y = DenYellow;
    return hueGrayOf(den, pGrayness, pHueError);
}

bool_t ColorMath_DensityToHueGrayDirection(double DenCyan, double DenMagenta, double DenYellow, double* pGrayness,
                                           double* pHueError, unsigned int* eRetDir)
{
    // The direction is written only after the hue error succeeded, so eRetDir stays unchanged on
    // failure.
    if (!eRetDir || !ColorMath_DensityToHueGray(DenCyan, DenMagenta, DenYellow, pGrayness, pHueError))
        return 0;
    *eRetDir = directionOf(DenCyan, DenMagenta, DenYellow);
    return 1;
}

// Takes the paper off channel by channel before anything else, so the direction too is judged on
// the ink alone.
bool_t ColorMath_DensityMinusPaperToHueGrayDirection(double DenCyan, double DenMagenta, double DenYellow,
                                                     double PaperCyan, double PaperMagenta, double PaperYellow,
                                                     double* pGrayness, double* pHueError, unsigned int* eRetDir)
{
    return ColorMath_DensityToHueGrayDirection(DenCyan - PaperCyan, DenMagenta - PaperMagenta,
                                               DenYellow - PaperYellow, pGrayness, pHueError, eRetDir);
}

bool_t ColorMath_GetDirectionDensity(const CIECMYCOORD* pCMY, unsigned int* eRetDir)
{
    if (!pCMY || !eRetDir)
        return 0;
    double grayness = 0.0;
    double hueError = 0.0;
    unsigned int dir = 0;
    if (!ColorMath_DensityToHueGrayDirection(pCMY->C, pCMY->M, pCMY->Y, &grayness, &hueError, &dir))
        return 0;
    // Above 50 the second ink is closer to the first than to the third, so the start is named
    // after the mix of the two while the target stays. C = 1.4, M = 1.0, Y = 0.2 has a hue error
    // of 66.7 and turns eCyanToMagenta into eBlueToMagenta. Exactly 50 keeps the plain direction.
    if (hueError > 50.0) {
        switch (dir) {
        case eCyanToMagenta: dir = eBlueToMagenta; break;
        case eYellowToMagenta: dir = eRedToMagenta; break;
        case eMagentaToCyan: dir = eBlueToCyan; break;
        case eYellowToCyan: dir = eGreenToCyan; break;
        case eMagentaToYellow: dir = eRedToYellow; break;
        case eCyanToYellow: dir = eGreenToYellow; break;
        default: return 0;
        }
    }
    *eRetDir = dir;
    return 1;
}

bool_t ColorMath_DensityToDotArea(double dDenSolid, double dDenTint, double dCompensationFactor, double* pdDotArea)
{
    if (!pdDotArea)
        return 0;
    if (dCompensationFactor == 0.0) {
        *pdDotArea = 100.0;
        return 0;
    }
    const double divisor = 1.0 - double(tenTo(-dDenSolid / dCompensationFactor));
    if (divisor == 0.0) {
        *pdDotArea = 100.0;
        return 1;
    }
    *pdDotArea = 100.0 * (1.0 - double(tenTo(-dDenTint / dCompensationFactor))) / divisor;
    return 1;
}

// Inverse of ColorMath_DensityToDotArea: solid 1.5, area 51.5 and factor 1 lead back to a tint
// density of 0.3. The constant 0.43429449 turns the natural logarithm into a decimal one.
bool_t ColorMath_DensityFromDotArea(double dDenSolid, double dDotArea, double dCompensationFactor,
                                    double* pTintDensity)
{
    if (!pTintDensity || dCompensationFactor == 0.0)
        return 0;
    const double a = dDotArea / 100.0;
    // This is the light the tint reflects: 1 - a * (1 - 10^(-solid / factor)). With solid 1.5 and
    // factor 1, an area of 104 makes it negative.
    const double arg = double(tenTo(-dDenSolid / dCompensationFactor)) * a - a + 1.0;
    // An area the solid cannot reach has no tint density.
    if (!(arg > 0.0))
        return 0;
    *pTintDensity = -dCompensationFactor * double(0.43429449f) * double(logf(float(arg)));
    return 1;
}

bool_t ColorMath_ReflToDotArea(const double* pReflSolid, const double* pReflTint, const double* ReflPaper, int status,
                               int filter, double dCompensationFactor, double* pdDotArea)
{
    if (!pReflSolid || !pReflTint || !pdDotArea || !validStatus(status))
        return 0;
    double solid = 0.0;
    double tint = 0.0;
    if (!ColorMath_ReflToDensity(pReflSolid, ReflPaper, status, filter, &solid)
        || !ColorMath_ReflToDensity(pReflTint, ReflPaper, status, filter, &tint))
        return 0;
    return ColorMath_DensityToDotArea(solid, tint, dCompensationFactor, pdDotArea);
}

// Gain is the measured area less the nominal screen percentage, cut off at zero: 62.5 on a 50
// screen gives 12.5, and 48 gives 0. A failure below leaves pdDotGain untouched, because the area
// goes into a local first.
bool_t ColorMath_ReflToDotGain(const double* pReflSolid, const double* pReflTint, const double* ReflPaper, int status,
                               int filter, double dCompensationFactor, int iScreenPerchentage, double* pdDotGain)
{
    if (!pdDotGain)
        return 0;
    double area = 0.0;
    if (!ColorMath_ReflToDotArea(pReflSolid, pReflTint, ReflPaper, status, filter, dCompensationFactor, &area))
        return 0;
    *pdDotGain = area < double(iScreenPerchentage) ? 0.0 : area - double(iScreenPerchentage);
    return 1;
}

// Searches for the compensation factor at which the tint, taken as a 50 percent screen, yields a
// dot area of 50. Paper density is subtracted from solid and tint first. pNFactor is written only
// on success.
bool_t ColorMath_FindNFactor(const double* pDenPaper, const double* pDenSolid, const double* pDenTint,
                             double* pNFactor)
{
    if (!pDenPaper || !pDenSolid || !pDenTint || !pNFactor)
        return 0;
    double low = 0.5;
    double high = double(9.9f);
    // Fifteen halvings shrink the interval of 9.4 to about 0.0003. A solid equal to the paper
    // yields area 100 at each step, so the loop runs out and the call fails.
    for (int step = 0; step < 15; ++step) {
        const double n = (low + high) / 2.0;
        double area = 0.0;
        if (!ColorMath_DensityToDotArea(*pDenSolid - *pDenPaper, *pDenTint - *pDenPaper, n, &area))
            return 0;
        if (area >= double(49.95f) && area <= double(50.04f)) {
            *pNFactor = n;
            return 1;
        }
        // The area falls as the factor grows, so too small an area means the factor must come
        // down. For solid 1.5 and tint 0.3 the first try of 5.2 gives about 25.6, and high moves
        // to 5.2.
        if (area < 50.0)
            high = n;
        else
            low = n;
    }
    return 0;
}

// The share of the solid density by which the tint stays below it: solid 1.5 and tint 0.9 give 40.
// A tint denser than the solid gives a negative contrast.
bool_t ColorMath_DensityToPrintContrast(double dDenSolid, double dDenTint, double* pPrintContrast)
{
    if (!pPrintContrast || dDenSolid == 0.0)
        return 0;
    *pPrintContrast = 100.0 * (dDenSolid - dDenTint) / dDenSolid;
    return 1;
}

bool_t ColorMath_ReflToPrintContrast(const double* pReflSolid, const double* pReflTint, const double* ReflPaper,
                                     int status, int filter, double* pPrintContrast)
{
    if (!pReflSolid || !pReflTint || !pPrintContrast || !validStatus(status))
        return 0;
    double solid = 0.0;
    double tint = 0.0;
    if (!ColorMath_ReflToDensity(pReflSolid, ReflPaper, status, filter, &solid)
        || !ColorMath_ReflToDensity(pReflTint, ReflPaper, status, filter, &tint))
        return 0;
    return ColorMath_DensityToPrintContrast(solid, tint, pPrintContrast);
}

// Spread between the largest and smallest channel, so 52, 48 and 45 give 7 and equal channels give
// 0.
bool_t ColorMath_CMYToCast(const CIECMYCOORD* pCMY, double* pCast)
{
    if (!pCMY || !pCast)
        return 0;
    const double hi = std::fmax(pCMY->C, std::fmax(pCMY->M, pCMY->Y));
    const double lo = std::fmin(pCMY->C, std::fmin(pCMY->M, pCMY->Y));
    *pCast = hi - lo;
    return 1;
}

bool_t ColorMath_ReflToBrightness(const double* pRefl, double* pBrightness)
{
    if (!pRefl || !pBrightness)
        return 0;
    // The weights add up to about 100, so dividing by 100 leaves a weighted mean in the unit of
    // the curve: a flat curve of 0.8 gives 0.8. Only the first 13 bands are read.
    static const float kWeights[13] = {0.225f, 1.49f,   3.923f,  7.451f, 12.333f, 17.591f, 21.028f,
                                       18.665f, 11.402f, 4.569f, 1.264f, 0.062f,  -0.004f};
    double sum = 0.0;
    for (int i = 0; i < 13; ++i)
        sum += double(kWeights[i]) * pRefl[i];
    *pBrightness = sum / 100.0;
    return 1;
}

// Without paper this reports the sample's own cast and brightness. With paper, the cast is sample
// minus paper but the brightness is paper minus sample, so a sample darker than its paper has a
// positive brightness value. The three outputs are written only once every step has succeeded.
bool_t ColorMath_ReflToCastBrightness(const double* pRefl, const double* PaperRefls, int status, double* pCast,
                                      double* pBrightness, unsigned int* eRetDir)
{
    // Passing the same array twice would make every channel difference zero and leave no density
    // to compute.
    if (!pRefl || !pCast || !pBrightness || PaperRefls == pRefl)
        return 0;
    CIECMYCOORD sample;
    double Bs = 0.0;
    double Cs = 0.0;
    // Relies on the three colour responses being consecutive from CYAN_RESPONSE on and in the
    // order of Coord.
    for (int f = 0; f < 3; ++f) {
        if (!ColorMath_ReflToReflDensity(pRefl, status, CYAN_RESPONSE + f, &sample.Coord[f]))
            return 0;
    }
    // The sample's cast has to be taken here, because the channel values are overwritten with
    // differences to the paper further down.
    if (!ColorMath_ReflToBrightness(pRefl, &Bs) || !ColorMath_CMYToCast(&sample, &Cs))
        return 0;

    double brightness = Bs;
    double Cr = 0.0;
    if (PaperRefls) {
        CIECMYCOORD reference;
        double Br = 0.0;
        for (int f = 0; f < 3; ++f) {
            if (!ColorMath_ReflToReflDensity(PaperRefls, status, CYAN_RESPONSE + f, &reference.Coord[f]))
                return 0;
        }
        if (!ColorMath_ReflToBrightness(PaperRefls, &Br) || !ColorMath_CMYToCast(&reference, &Cr))
            return 0;
        brightness = Br - Bs;
        for (int f = 0; f < 3; ++f)
            sample.Coord[f] = reference.Coord[f] - sample.Coord[f];
    }

    CIECMYCOORD densities;
    for (int f = 0; f < 3; ++f) {
        // A reference no lighter than the sample in a channel leaves nothing
        // to take the logarithm of.
        if (!(sample.Coord[f] > 0.0))
            return 0;
        // The channel values are percentages: 40 becomes -log10(0.4) = 0.398. With a paper, the
        // difference takes that place, so 90 against 40 gives 50 and a density of 0.301.
        densities.Coord[f] = double(-log10f(float(sample.Coord[f] / 100.0)));
    }
    if (!ColorMath_GetDirectionDensity(&densities, eRetDir))
        return 0;
    *pCast = Cs - Cr;
    *pBrightness = brightness;
    return 1;
}

// Estimates the curve of two inks printed on each other, in percent reflectance. Each band takes
// the denser ink and, where both are dense, a share of the other. The inputs are read completely
// before the output is written, so pCombinedRefls may be the same array as either ink.
bool_t ColorMath_CombineInkColors(const double* pInk1Refls, const double* pInk2Refls, double* pCombinedRefls)
{
    if (!pInk1Refls || !pInk2Refls || !pCombinedRefls)
        return 0;
    // Zero or negative reflectance has no logarithm and gets density 999. On the way back 10^999
    // overflows to infinity in single precision, and 100 divided by it returns 0.
    auto density = [](double r) { return r <= 0.0 ? 999.0 : double(log10f(float(100.0 / r))); };
    double dMax[kBands];
    double dMin[kBands];
    double largestMin = 0.0;
    for (int i = 0; i < kBands; ++i) {
        const double d1 = density(pInk1Refls[i]);
        const double d2 = density(pInk2Refls[i]);
        dMax[i] = std::fmax(d1, d2);
        dMin[i] = std::fmin(d1, d2);
        if (i == 0 || dMin[i] > largestMin)
            largestMin = dMin[i];
    }
    // Scales the extra density so that it is at most 0.5, reached in the band where the lighter
    // ink is densest. With 10 percent for both inks in every band, the densities are 1, f is 0.5,
    // and 1.5 comes out as 3.16 percent.
    const double f = largestMin == 0.0 ? 0.0 : 0.5 / largestMin;
    for (int i = 0; i < kBands; ++i) {
        double d = dMax[i];
        if (dMin[i] > double(0.6f))
            d += f * dMin[i];
        pCombinedRefls[i] = double(100.0f / tenTo(d));
    }
    return 1;
}

// Scales the whole curve by one factor: how far the measured filter reading falls short of the one
// computed from the curve. The curve's dominant response decides which filters count, and only
// those must be present in pInfo. Each band is read before it is written, so pPolRefl may be pRefl
// itself.
bool_t ColorMath_PolReflAdjust(const double* pRefl, const double* pPolFilters, double* pPolRefl,
                               const POLFILTERINFO* pInfo)
{
    if (!pRefl || !pPolFilters || !pPolRefl || !pInfo)
        return 0;
    // The dominant channel is found with status E and without paper, whatever status the caller
    // uses for its densities afterwards.
    const int n = ColorMath_DetermineDensityResponse(pRefl, DENSITY_STATUS_E, nullptr);
    const bool all = n == VISUAL_RESPONSE;
    if ((all || n == CYAN_RESPONSE) && !pInfo->pRedFilter)
        return 0;
    if ((all || n == MAGENTA_RESPONSE) && !pInfo->pGreenFilter)
        return 0;
    if ((all || n == YELLOW_RESPONSE) && (!pInfo->pBlueFilter1 || !pInfo->pBlueFilter2))
        return 0;

    double red = 1.0;
    double green = 1.0;
    double blue1 = 1.0;
    double blue2 = 1.0;
    if (all || n == CYAN_RESPONSE)
        red = readingRatio(pPolFilters[PF_RED], pInfo->pRedFilter, pRefl, red);
    if (all || n == MAGENTA_RESPONSE)
        green = readingRatio(pPolFilters[PF_GREEN], pInfo->pGreenFilter, pRefl, green);
    if (all || n == YELLOW_RESPONSE) {
        blue1 = readingRatio(pPolFilters[PF_BLUE1], pInfo->pBlueFilter1, pRefl, blue1);
        blue2 = readingRatio(pPolFilters[PF_BLUE2], pInfo->pBlueFilter2, pRefl, blue2);
    }
    // A visual response averages all four ratios, so blue counts twice: 0.8, 0.9, 0.7 and 0.6 give
    // 0.75. A response that is none of these four leaves the curve unchanged.
    double factor;
    switch (n) {
    case CYAN_RESPONSE: factor = red; break;
    case MAGENTA_RESPONSE: factor = green; break;
    case YELLOW_RESPONSE: factor = (blue1 + blue2) / 2.0; break;
    case VISUAL_RESPONSE: factor = (red + green + blue1 + blue2) / 4.0; break;
    default: factor = 1.0; break;
    }
    // A ratio above 1 would brighten the curve and a ratio of 0 would blacken it, so both fall
    // back to no adjustment.
    if (factor == 0.0 || factor > 1.0)
        factor = 1.0;
    for (int i = 0; i < kBands; ++i)
        pPolRefl[i] = pRefl[i] * factor;
    return 1;
}

// Difference between the signal computed from the curve and the one implied by a filter density,
// for the curve's dominant channel. The three filter values are densities in the order red, green,
// blue, matched to cyan, magenta and yellow.
bool_t ColorMath_ReflToPolIntercept(const double* pNonPolRefls, double dRedFilterValue, double dGreenFilterValue,
                                    double dBlueFilterValue, double* pIntercept)
{
    if (!pNonPolRefls || !pIntercept)
        return 0;
    const double readings[3] = {dRedFilterValue, dGreenFilterValue, dBlueFilterValue};
    double diff[3];
    for (int ch = 0; ch < 3; ++ch) {
        const long* w = den_weight[DENSITY_STATUS_E][CYAN_RESPONSE + ch];
        double S = 0.0;
        for (int i = 0; i < kBands; ++i)
            S += pNonPolRefls[i] * double(w[i]) / 100.0;
        // Density 0 corresponds to a signal of 100000. S = 50000 against a reading of 0.5 gives
        // (50000 - 31623) / 10, about 1838; the result is zero when curve and reading agree.
        diff[ch] = (S - 100000.0 * double(tenTo(-readings[ch]))) / 10.0;
    }
    switch (ColorMath_DetermineDensityResponse(pNonPolRefls, DENSITY_STATUS_E, nullptr)) {
    case CYAN_RESPONSE: *pIntercept = diff[0]; return 1;
    case MAGENTA_RESPONSE: *pIntercept = diff[1]; return 1;
    case YELLOW_RESPONSE: *pIntercept = diff[2]; return 1;
    case VISUAL_RESPONSE: *pIntercept = (diff[0] + diff[1] + diff[2]) / 3.0; return 1;
    default: return 0; // no channel belongs to this response
    }
}

// The sample curve is required and the paper optional. Each is scaled with its own filter
// readings, so the two factors may differ; pInfo is shared.
bool_t ColorMath_PolReflToDensity(const double* r, const double* pPolFilters, const double* PaperRefls,
                                  const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status, int filter,
                                  double* pDensity)
{
    PolCurve sample;
    PolCurve paper;
    if (!adjust(r, pPolFilters, pInfo, &sample, false) || !adjust(PaperRefls, pPaperPolFilters, pInfo, &paper, true))
        return 0;
    return ColorMath_ReflToDensity(sample.ptr, paper.ptr, status, filter, pDensity);
}

bool_t ColorMath_PolReflToDensities(const double* pRefl, const double* pPolFilters, const double* PaperRefls,
                                    const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status,
                                    LPDENSITYSTRUCT pDensities)
{
    // The adjusted curves live in these locals, and their ptr members are valid only until the
    // function returns.
    PolCurve sample;
    PolCurve paper;
    if (!adjust(pRefl, pPolFilters, pInfo, &sample, false)
        || !adjust(PaperRefls, pPaperPolFilters, pInfo, &paper, true))
        return 0;
    return ColorMath_ReflToDensities(sample.ptr, paper.ptr, status, pDensities);
}

// Status is not checked here; ColorMath_ReflToHueGray does that once the curves have been
// adjusted.
bool_t ColorMath_PolReflToHueGray(const double* pRefl, const double* pPolFilters, const double* PaperRefls,
                                  const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status,
                                  double* pGrayness, double* pHueError)
{
    PolCurve sample;
    PolCurve paper;
    if (!adjust(pRefl, pPolFilters, pInfo, &sample, false)
        || !adjust(PaperRefls, pPaperPolFilters, pInfo, &paper, true))
        return 0;
    return ColorMath_ReflToHueGray(sample.ptr, paper.ptr, status, pGrayness, pHueError);
}

// Solid, tint and paper are each scaled by a factor of their own dominant channel, not by the
// channel chosen with filter.
bool_t ColorMath_PolReflToDotArea(const double* pReflSolid, const double* pSolidPolFilters, const double* pReflTint,
                                  const double* pTintPolFilters, const double* ReflPaper,
                                  const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status, int filter,
                                  double dCompensationFactor, double* pdDotArea)
{
    PolCurve solid;
    PolCurve tint;
    PolCurve paper;
    if (!adjust(pReflSolid, pSolidPolFilters, pInfo, &solid, false)
        || !adjust(pReflTint, pTintPolFilters, pInfo, &tint, false)
        || !adjust(ReflPaper, pPaperPolFilters, pInfo, &paper, true))
        return 0;
    return ColorMath_ReflToDotArea(solid.ptr, tint.ptr, paper.ptr, status, filter, dCompensationFactor, pdDotArea);
}

// Adjusts the curves itself and goes to the Refl gain function, so the cut-off at zero applies
// here as well.
bool_t ColorMath_PolReflToDotGain(const double* pReflSolid, const double* pSolidPolFilters, const double* pReflTint,
                                  const double* pTintPolFilters, const double* ReflPaper,
                                  const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status, int filter,
                                  double dCompensationFactor, int iScreenPerchentage, double* pdDotGain)
{
    PolCurve solid;
    PolCurve tint;
    PolCurve paper;
    if (!adjust(pReflSolid, pSolidPolFilters, pInfo, &solid, false)
        || !adjust(pReflTint, pTintPolFilters, pInfo, &tint, false)
        || !adjust(ReflPaper, pPaperPolFilters, pInfo, &paper, true))
        return 0;
    return ColorMath_ReflToDotGain(solid.ptr, tint.ptr, paper.ptr, status, filter, dCompensationFactor,
                                   iScreenPerchentage, pdDotGain);
}

// The paper is adjusted with its own readings before it serves as the reference for both solid and
// tint.
bool_t ColorMath_PolReflToPrintContrast(const double* pReflSolid, const double* pSolidPolFilters,
                                        const double* pReflTint, const double* pTintPolFilters,
                                        const double* ReflPaper, const double* pPaperPolFilters,
                                        const POLFILTERINFO* pInfo, int status, int filter, double* pPrintContrast)
{
    PolCurve solid;
    PolCurve tint;
    PolCurve paper;
    if (!adjust(pReflSolid, pSolidPolFilters, pInfo, &solid, false)
        || !adjust(pReflTint, pTintPolFilters, pInfo, &tint, false)
        || !adjust(ReflPaper, pPaperPolFilters, pInfo, &paper, true))
        return 0;
    return ColorMath_ReflToPrintContrast(solid.ptr, tint.ptr, paper.ptr, status, filter, pPrintContrast);
}

// Four curves are adjusted independently, and one failure among them stops the call before pTrap
// is touched. Only the paper may be null.
bool_t ColorMath_PolReflToTrap(const double* pReflTop, const double* pTopPolFilters, const double* pReflBottom,
                               const double* pBottomPolFilters, const double* pReflOverprint,
                               const double* pOverprintPolFilters, const double* ReflPaper,
                               const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status, int filter,
                               double* pTrap)
{
    PolCurve top;
    PolCurve bottom;
    PolCurve overprint;
    PolCurve paper;
    if (!adjust(pReflTop, pTopPolFilters, pInfo, &top, false)
        || !adjust(pReflBottom, pBottomPolFilters, pInfo, &bottom, false)
        || !adjust(pReflOverprint, pOverprintPolFilters, pInfo, &overprint, false)
        || !adjust(ReflPaper, pPaperPolFilters, pInfo, &paper, true))
        return 0;
    return ColorMath_ReflToTrap(top.ptr, bottom.ptr, overprint.ptr, paper.ptr, status, filter, pTrap);
}

// Returns the response itself rather than a success flag, so a failed adjustment has to be
// reported as INVALID_RESPONSE and not as 0.
int ColorMath_PolDetermineDensityResponse(const double* pRefls, const double* pPolFilters, const double* pPaperRefls,
                                          const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status)
{
    PolCurve sample;
    PolCurve paper;
    if (!adjust(pRefls, pPolFilters, pInfo, &sample, false)
        || !adjust(pPaperRefls, pPaperPolFilters, pInfo, &paper, true))
        return INVALID_RESPONSE;
    return ColorMath_DetermineDensityResponse(sample.ptr, status, paper.ptr);
}

/*
 * Declares print measures in two layers: functions on plain densities, and functions on spectral
 * curves that can also take a status and a filter. The PolRefl functions mirror the curve layer,
 * adding filter readings for each curve and one POLFILTERINFO for the whole call. Results come
 * back through output pointers and the bool_t return tells whether the call succeeded. In the
 * PolRefl functions curves and readings share the type const double*, so the compiler cannot catch
 * two swapped arguments.
 */
#ifndef COLORMATHPRINT_H
#define COLORMATHPRINT_H

// Print-control measures on densities and on curves in percent: ink trap,
// hue error and greyness with its direction, dot area and gain (Yule-Nielsen),
// the n factor, print contrast, paper cast and brightness, two inks
// overprinted, and the polarised-filter adjustment of every curve measure.
// Each curve function takes an optional paper curve whose density is
// subtracted.

#include "ColorMathDensity.h"

// Grouped by the ink the hue leads to: 0 to 3 end at magenta, 4 to 7 at cyan, 8 to 11 at yellow,
// so eCyanToYellow gives 9 / 4 = 2, the third group. The functions below write it through an
// unsigned int pointer, so in C++ an eDIRECTION variable cannot be passed without a cast.
typedef enum _eDIRECTION {
    eCyanToMagenta = 0,
    eYellowToMagenta = 1,
    eRedToMagenta = 2,
    eBlueToMagenta = 3,
    eMagentaToCyan = 4,
    eYellowToCyan = 5,
    eGreenToCyan = 6,
    eBlueToCyan = 7,
    eMagentaToYellow = 8,
    eCyanToYellow = 9,
    eGreenToYellow = 10,
    eRedToYellow = 11,
    eDIRECTION_NumOf = 12
} eDIRECTION;

typedef enum _POL_FILTER_LOCATIONS {
    PF_RED = 0,
    PF_GREEN = 1,
    PF_BLUE1 = 2,
    PF_BLUE2 = 3
} POL_FILTER_LOCATIONS;

// Transmission curves (31 values each) of the four polarised filter channels.
typedef union _POLFILTERINFO {
    // Overlays the named pointers on Coord, so this order must stay that of POL_FILTER_LOCATIONS:
    // Coord[PF_BLUE1] is pBlueFilter1. Reordering one without the other makes an index pick the
    // wrong curve.
    struct {
        const double* pRedFilter;
        const double* pGreenFilter;
        const double* pBlueFilter1;
        const double* pBlueFilter2;
    };
    // Pointers only: copying the union does not copy the curves, so the arrays must outlive every
    // copy in use.
    const double* Coord[4];
} POLFILTERINFO, *LPPOLFILTERINFO;

// Trap from the densities of the overprint, the ink printed second (over)
// and the ink printed first (under).
bool_t ColorMath_DensityToTrap(double dDenOverprint, double dDenSolidOver, double dDenSolidUnder, double* pTrap);
bool_t ColorMath_DensityToPreucilTrap(double dDenOverprint, double dDenSolidOver, double dDenSolidUnder,
                                      double* pTrap);
bool_t ColorMath_DensityToBrunnerTrap(double dDenOverprint, double dDenSolidOver, double dDenSolidUnder,
                                      double* pTrap);
bool_t ColorMath_DensityToRitzTrap(double dDenOverprint, double dDenSolidOver, double dDenSolidUnder, double* pTrap);
bool_t ColorMath_DensityToNewsTrap(double dDenOverprint, double dDenSolidOver, double dDenSolidUnder, double fDMax,
                                   double* pTrap);
// The order differs from the density forms: top, bottom, then overprint, where those take the
// overprint first.
bool_t ColorMath_ReflToTrap(const double* pReflTop, const double* pReflBottom, const double* pReflOverprint,
                            const double* ReflPaper, int status, int filter, double* pTrap);

bool_t ColorMath_ReflToHueGray(const double* pRefl, const double* PaperRefls, int status, double* pGrayness,
                               double* pHueError);
bool_t ColorMath_DensityToHueGray(double DenCyan, double DenMagenta, double DenYellow, double* pGrayness,
                                  double* pHueError);
bool_t ColorMath_DensityToHueGrayDirection(double DenCyan, double DenMagenta, double DenYellow, double* pGrayness,
                                           double* pHueError, unsigned int* eRetDir);
// For densities that still include the paper, which is passed channel by channel in the same cyan,
// magenta, yellow order. Densities already free of paper belong in
// ColorMath_DensityToHueGrayDirection, otherwise the paper is taken off twice.
bool_t ColorMath_DensityMinusPaperToHueGrayDirection(double DenCyan, double DenMagenta, double DenYellow,
                                                     double PaperCyan, double PaperMagenta, double PaperYellow,
                                                     double* pGrayness, double* pHueError, unsigned int* eRetDir);
bool_t ColorMath_GetDirectionDensity(const CIECMYCOORD* pCMY, unsigned int* eRetDir);

// By Yule-Nielsen the area is (1 - 10^(-tint/n)) / (1 - 10^(-solid/n)), with n the compensation
// factor; n = 1 is the Murray-Davies case. For n = 1, solid 1.5 and tint 0.3 the ratio is 0.499 /
// 0.968, about 0.52.
bool_t ColorMath_DensityToDotArea(double dDenSolid, double dDenTint, double dCompensationFactor, double* pdDotArea);
// The reverse of ColorMath_DensityToDotArea; a round trip needs the same solid density and factor
// both ways.
bool_t ColorMath_DensityFromDotArea(double dDenSolid, double dDotArea, double dCompensationFactor,
                                    double* pTintDensity);
bool_t ColorMath_ReflToDotArea(const double* pReflSolid, const double* pReflTint, const double* ReflPaper, int status,
                               int filter, double dCompensationFactor, double* pdDotArea);
// Gain is the dot area less the nominal tint value: a 50 percent screen measured as 68 has gained
// 18. The nominal value is an int, so a fractional one is truncated on the way in.
bool_t ColorMath_ReflToDotGain(const double* pReflSolid, const double* pReflTint, const double* ReflPaper, int status,
                               int filter, double dCompensationFactor, int iScreenPerchentage, double* pdDotGain);
bool_t ColorMath_FindNFactor(const double* pDenPaper, const double* pDenSolid, const double* pDenTint,
                             double* pNFactor);

bool_t ColorMath_DensityToPrintContrast(double dDenSolid, double dDenTint, double* pPrintContrast);
bool_t ColorMath_ReflToPrintContrast(const double* pReflSolid, const double* pReflTint, const double* ReflPaper,
                                     int status, int filter, double* pPrintContrast);

bool_t ColorMath_CMYToCast(const CIECMYCOORD* pCMY, double* pCast);
bool_t ColorMath_ReflToBrightness(const double* pRefl, double* pBrightness);
bool_t ColorMath_ReflToCastBrightness(const double* pRefl, const double* PaperRefls, int status, double* pCast,
                                      double* pBrightness, unsigned int* eRetDir);
bool_t ColorMath_CombineInkColors(const double* pInk1Refls, const double* pInk2Refls, double* pCombinedRefls);

bool_t ColorMath_ReflToPolIntercept(const double* pNonPolRefls, double dRedFilterValue, double dGreenFilterValue,
                                    double dBlueFilterValue, double* pIntercept);
// pPolFilters: the four filter readings in POL_FILTER_LOCATIONS order.
bool_t ColorMath_PolReflAdjust(const double* pRefl, const double* pPolFilters, double* pPolRefl,
                               const POLFILTERINFO* pInfo);

// The plain measures on curves adjusted to the polarised readings. A paper
// curve needs its readings.
bool_t ColorMath_PolReflToDensity(const double* r, const double* pPolFilters, const double* PaperRefls,
                                  const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status, int filter,
                                  double* pDensity);
bool_t ColorMath_PolReflToDensities(const double* pRefl, const double* pPolFilters, const double* PaperRefls,
                                    const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status,
                                    LPDENSITYSTRUCT pDensities);
bool_t ColorMath_PolReflToHueGray(const double* pRefl, const double* pPolFilters, const double* PaperRefls,
                                  const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status,
                                  double* pGrayness, double* pHueError);
// Each curve is followed directly by its own readings: solid, tint, paper. One pInfo serves all
// three, so they must belong to the same filter set.
bool_t ColorMath_PolReflToDotArea(const double* pReflSolid, const double* pSolidPolFilters, const double* pReflTint,
                                  const double* pTintPolFilters, const double* ReflPaper,
                                  const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status, int filter,
                                  double dCompensationFactor, double* pdDotArea);
bool_t ColorMath_PolReflToDotGain(const double* pReflSolid, const double* pSolidPolFilters, const double* pReflTint,
                                  const double* pTintPolFilters, const double* ReflPaper,
                                  const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status, int filter,
                                  double dCompensationFactor, int iScreenPerchentage, double* pdDotGain);
bool_t ColorMath_PolReflToPrintContrast(const double* pReflSolid, const double* pSolidPolFilters,
                                        const double* pReflTint, const double* pTintPolFilters,
                                        const double* ReflPaper, const double* pPaperPolFilters,
                                        const POLFILTERINFO* pInfo, int status, int filter, double* pPrintContrast);
bool_t ColorMath_PolReflToTrap(const double* pReflTop, const double* pTopPolFilters, const double* pReflBottom,
                               const double* pBottomPolFilters, const double* pReflOverprint,
                               const double* pOverprintPolFilters, const double* ReflPaper,
                               const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status, int filter,
                               double* pTrap);
// INVALID_RESPONSE when an adjustment fails.
int ColorMath_PolDetermineDensityResponse(const double* pRefls, const double* pPolFilters, const double* pPaperRefls,
                                          const double* pPaperPolFilters, const POLFILTERINFO* pInfo, int status);

#endif

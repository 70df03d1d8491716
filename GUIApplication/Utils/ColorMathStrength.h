#ifndef COLORMATHSTRENGTH_H
#define COLORMATHSTRENGTH_H

// Comparisons of a sample with a standard beyond one colour difference:
// metamerism, per-band a*/b* error weights, Kubelka-Munk strength, hiding and
// opacity, 60° gloss and the grey-scale ratings. Strength, hiding and opacity
// take curves in percent, the others fractions.

#include "ColorMathDifferences.h"

bool_t ColorMath_ReflToMetamerism(const double* pStdRefls, const double* pSampRefls, int IllObs1, int IllObs2,
                                  double* pMetamerism);
bool_t ColorMath_ReflToDIN6172(const double* pStdRefls, const double* pSampRefls, int IllObs1, int IllObs2,
                               double* pMetamerism);
// Identical curves have no error anywhere: every weight is 0.
bool_t ColorMath_ReflToABErrorWeights(const double* reflsStd, const double* reflsTrial, int illumobsnr,
                                      double* pAErrWeights, double* pBErrWeights);
bool_t ColorMath_ReflToOpacity(const double* pafCOBRefls, const double* pafCOWRefls, int illumobsnr,
                               double* pfOpacity);
bool_t ColorMath_ReflToFullColorAtHide(const double* pafWhiteRefls, const double* pafCOWRefls,
                                       const double* pafCOBRefls, double fk1, double fk2, double* pafCAHRefls);
// A standard without absorption (100 % where it counts) has no strength ratio.
bool_t ColorMath_ReflToStrengthApt(const double* pfStdRefls, const double* pfSampleRefls, double* pfApparentStr);
bool_t ColorMath_ReflToStrengthChr(const double* pfStdRefls, const double* pfSampleRefls, double* pfChromStr,
                                   int* piWaveLength);
bool_t ColorMath_ReflToStrengthTri(const double* pfStdRefls, const double* pfSampleRefls, double* pfTristStr);
// The strength (0.1 to 999) at which the rescaled sample comes nearest the
// standard, and that rescaled curve.
bool_t ColorMath_StrengthAtMinDE(const double* pafSampleRefl, const double* pafStdRefl, double* pafAdjustedRefl,
                                 double* pfNewStrength);
bool_t ColorMathHelper_ColorAtEquivStrength(const double* pfStrength, const double* pafSampleRefl,
                                            double* pafAdjustedRefl);
// pCoeffs: c0 to c3; c1 must be positive.
bool_t ColorMath_ReflToGloss60(const double* pReflInc, const double* pReflExc, int illumobsnr, const double* pCoeffs,
                               double* pGloss);
// Stain and Color receive "5", "4-5" ... "1"; each needs at least four bytes.
bool_t ColorMath_ReflToGrayScale(const double* pSmpRefls, const double* pStdRefls, char* Stain, char* Color);

// The rating texts of the grey scales.
const char* ColorMathHelper_ColorChangeRating(double dEF);
const char* ColorMathHelper_StainingRating(double dEGS);

#endif

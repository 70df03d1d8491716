#ifndef COLORMATHDIFFERENCES_H
#define COLORMATHDIFFERENCES_H

// Colour differences, always trial (sample) minus standard: CIE 1976, CMC(l:c),
// CIE94, CIEDE2000, DIN 6175 for effect colours, Hunter and CIELUV distances
// and the component differences. The Calc functions take both the Lab and
// the LCh form of each colour and trust the caller to pass matching pairs.

#include "ColorMathSpaces.h"

bool_t ColorMath_LabToDElab(const CIELABCOORD* pLabTrial, const CIELABCOORD* pLabStandard, double* pDElab);
void ColorMath_BestMatchDElabSquaredCalc(const CIELABCOORD* pLabTrial, const CIELABCOORD* pLabStandard, double* pDElabSquared);
bool_t ColorMath_LChToDELCh(const CIELCHCOORD* pLChTrial, const CIELCHCOORD* pLChStandard, double* pDELCh);
// ΔE from the LCh pair and the signed ΔH.
bool_t ColorMath_LChToDHAndDE(const CIELCHCOORD* pLChTrial, const CIELCHCOORD* pLChStandard, double* pDH, double* pDE);

double ColorMath_CalcDeltaH(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                            const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd);
void ColorMath_CalcDeltaLabLCH(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                               const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd,
                               LPCIELABCOORD pDeltaLab, LPCIELCHCOORD pDeltaLCh);

// CMC(l:c); l or c of 0 (or a zero weighting) stores 999 and fails.
bool_t ColorMath_LabToDEcmc(const CIELABCOORD* pLabTrial, const CIELABCOORD* pLabStandard, double l, double c,
                            double* pDEcmc);
bool_t ColorMath_LChToDEcmc(const CIELCHCOORD* pLChTrial, const CIELCHCOORD* pLChStandard, double l, double c,
                            LPCIELCHCOORD pDeltaLCh, double* pDEcmc);

// CIE94 with the standard's chroma; Kl or Kc of 0 is rejected.
bool_t ColorMath_LabToDE94(const CIELABCOORD* pLabTrial, const CIELABCOORD* pLabStandard, double Kl, double Kc,
                           double* pDE94);
bool_t ColorMath_LChToDE94(const CIELCHCOORD* pLChTrial, const CIELCHCOORD* pLChStandard, double Kl, double Kc,
                           LPCIELCHCOORD pLChDelta, double* pDE94);
// fLChCoef carries kL, kC, kH in L, C, h; bNoStd uses the geometric mean chroma.
double ColorMath_CalcCIE94(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                           const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd,
                           const CIELCHCOORD* fLChCoef, LPCIELCHCOORD pDeltaLCh, bool_t bNoStd);
double ColorMath_CalcCIE2000(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                             const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd,
                             const CIELCHCOORD* fLChCoef);

// DIN 6175 at an aspecular Angle in degrees. An Angle or weight that is not
// positive has no meaning and gives -999.
double ColorMath_CalcDIN6175(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                             const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd,
                             double Angle, double gl, double ga, double gb, double gc, double gh);
double ColorMath_CalcDIN6175c(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                              const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd, double Angle);
double ColorMath_CalcDIN6175p(const CIELABCOORD* fLabSmp, const CIELABCOORD* fLabStd,
                              const CIELCHCOORD* fLChSmp, const CIELCHCOORD* fLChStd, double Angle);

bool_t ColorMath_HunterLabToDE(const CIELABCOORD* pLabTrial, const CIELABCOORD* pLabStandard, double* pDE);
bool_t ColorMath_CIELuvToDEuv(const CIELUVCOORD* pLuvTrial, const CIELUVCOORD* pLuvStandard, double* pDEuv);

double ColorMathHelper_CalculateGenericDeltaE(double fA, double fB, double fC);

#endif

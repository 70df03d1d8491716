#ifndef WEIGHTTABLES_H
#define WEIGHTTABLES_H

// Tristimulus weighting tables of the colour library: two sets of 32 rows
// (indexed by ILLUM_OBS_T) with their white points. Table 5 is for
// reflectance data corrected for bandpass, table 6 for uncorrected data.
// The library reads them only through pILLOBS_TABLE and pXYZN.

#include "ColorMath.h"

extern const XYZ_WEIGHTS_T ILLOBS_WEIGHTS_TABLE5[eILLUM_OBS_NumOf];
extern const XYZ_WEIGHTS_T ILLOBS_WEIGHTS_TABLE6[eILLUM_OBS_NumOf];
extern const XYZN_T XYZN_TABLE5[eILLUM_OBS_NumOf];
extern const XYZN_T XYZN_TABLE6[eILLUM_OBS_NumOf];

// The active set; both start on table 5. Set once at start-up, if at all,
// before any thread computes colours.
extern const XYZ_WEIGHTS_T* pILLOBS_TABLE;
extern const XYZN_T* pXYZN;

// COLOR_TABLE_6 selects table 6, any other value table 5.
void WeightTable_SelectColorTable(COLOR_TABLE_T table);

#endif

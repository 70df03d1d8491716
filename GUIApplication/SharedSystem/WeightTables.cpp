/*
 * Switches both table pointers together, so the weights in use match their white points.
 */
#include "WeightTables.h"

const XYZ_WEIGHTS_T* pILLOBS_TABLE = ILLOBS_WEIGHTS_TABLE5;
const XYZN_T* pXYZN = XYZN_TABLE5;

void WeightTable_SelectColorTable(COLOR_TABLE_T table)
{
    if (table == COLOR_TABLE_6) {
        pILLOBS_TABLE = ILLOBS_WEIGHTS_TABLE6;
        pXYZN = XYZN_TABLE6;
    } else {
        pILLOBS_TABLE = ILLOBS_WEIGHTS_TABLE5;
        pXYZN = XYZN_TABLE5;
    }
}

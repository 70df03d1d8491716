/*
 * Declares the conversion of reflectance curves into print densities: the enums select a status
 * and a response, the tables supply the matching weights, and the functions combine them. The
 * weight rows have 31 bands and Spectral filters run from 400 to 700 nm, which gives 10 nm steps.
 * Some arguments are wavelengths and others band indices, so the two must not be mixed. Results
 * come back as a single value or as a DENSITYSTRUCT that a response can index.
 */
#ifndef COLORMATHDENSITY_H
#define COLORMATHDENSITY_H

// Reflection densitometry on curves in percent (0 to 100): status densities
// from the weighting table, spectral densities, Spectral X at an automatically
// found band, CCR-corrected densities and the choice of a print colour's
// dominant response. D = -log10 of the weighted reflectance.

#include "ColorMathSpaces.h"

#include <cstdint>

// The values serve as table indices. 0 to 3 match the first dimension of den_weight (A, E, I, T),
// so a status from 4 up must not index that table directly. eDENSITY_STATUS_NumOf sizes
// RESPONSE_INFO, so a new status belongs before it and needs its own row there.
typedef enum _DENSITY_STATUS {
    DENSITY_STATUS_A = 0,
    DENSITY_STATUS_E = 1,
    DENSITY_STATUS_I = 2,
    DENSITY_STATUS_t = 3,
    DENSITY_SPECTRAL = 4,
    DENSITY_SPECTRAL_X = 5,
    DENSITY_STATUS_HIFI = 6,
    DENSITY_STATUS_HEXACHROME = 7,
    DENSITY_STATUS_Tx = 8,
    DENSITY_STATUS_Ax = 9,
    DENSITY_STATUS_Ex = 10,
    DENSITY_STATUS_G = 11,
    DENSITY_STATUS_M = 12,
    DENSITY_STATUS_Axt = 13,
    DENSITY_STATUS_Mx = 14,
    eDENSITY_STATUS_NumOf = 15
} DENSITY_STATUS;

// Values 0 to 8 follow the member order of DENSITYSTRUCT, so a response can index its Coord:
// MAGENTA_RESPONSE is 2 and Coord[2] is m. INVALID_RESPONSE is 9, one past the end of Coord, and
// has to be ruled out before indexing.
typedef enum _DENSITY_RESPONSE {
    VISUAL_RESPONSE = 0,
    CYAN_RESPONSE = 1,
    MAGENTA_RESPONSE = 2,
    YELLOW_RESPONSE = 3,
    HIFI_RED_RESPONSE = 4,
    HIFI_GREEN_RESPONSE = 5,
    HIFI_BLUE_RESPONSE = 6,
    HEX_WEIGHT1_RESPONSE = 7, // orange
    HEX_WEIGHT2_RESPONSE = 8, // green
    INVALID_RESPONSE = 9
} DENSITY_RESPONSE;

// First index of CCR_Factors; reordering these values means reordering the table rows with them.
typedef enum _eCCR_Factors {
    eCyan_t_g = 0,
    eCyan_Ex = 1,
    eMagenta_t_g = 2,
    eMagenta_Ex = 3,
    eYellow_g = 4,
    eYellow_t = 5,
    eYellow_Ex = 6,
    eCCR_Factors_NumOf = 7
} eCCR_Factors;

// Second index of CCR_Factors, so each row holds its K value before its F1 value.
typedef enum _eCCR_SubFactors {
    eK_Factor = 0,
    eF1_Factor = 1,
    eCCR_SubFactors_NumOf = 2
} eCCR_SubFactors;

// The named members and Coord share the same storage, so writing c also changes Coord[1]. The
// member order must stay in step with DENSITY_RESPONSE.
typedef union _DENSITYSTRUCT {
    struct {
        double v;
        double c;
        double m;
        double y;
        double r;
        double g;
        double b;
        double h1;
        double h2;
    };
    double Coord[9];
} DENSITYSTRUCT, *LPDENSITYSTRUCT;

// Coord starts at cyan here, without a visual entry. A DENSITY_RESPONSE is therefore one too high
// as an index: CYAN_RESPONSE is 1, but Coord[1] is M.
typedef union _CIECMYCOORD {
    struct {
        double C;
        double M;
        double Y;
    };
    double Coord[3];
} CIECMYCOORD, *LPCIECMYCOORD;

typedef struct _MAXDENINFO {
    double Value;
    int nReflIndex;
} MAXDENINFO;

typedef struct _AREASTRUCT {
    int MidPoint;
    double Area;
    int MaxPoint;
} AREASTRUCT;

// ResponseValues has room for four entries; nNumResponses tells how many of them count.
typedef struct _RESPONSE_INFO_STRUCT {
    int nNumResponses;
    int ResponseValues[4];
} RESPONSE_INFO_STRUCT;

// These sizes are part of the extern array types below, so a change here must go together with the
// table definitions.
#define NUM_DENSITY_WEIGHT_STATUSES 4
#define NUM_DENSITY_WEIGHT_RESPONSES 4
#define NUM_SPECTRAL_X_WEIGHTS 5
#define NUM_HIFI_WEIGHTS 7
#define NUM_HEX_WEIGHTS 7

// Weights [status A, E, I, T][visual, cyan, magenta, yellow][band]; each row sums
// to 100000 within 2.
extern const long den_weight[NUM_DENSITY_WEIGHT_STATUSES][NUM_DENSITY_WEIGHT_RESPONSES][31];
extern const RESPONSE_INFO_STRUCT RESPONSE_INFO[eDENSITY_STATUS_NumOf];
extern const float CCR_Factors[eCCR_Factors_NumOf][eCCR_SubFactors_NumOf];
extern const float SpectralXWeights[NUM_SPECTRAL_X_WEIGHTS];
extern const int HIFIWAVELEN[3];
extern const int HEXWAVELEN[2];

// filter: a response 0-3, or for Spectral a wavelength 400-700 nm.
bool_t ColorMath_ReflToDensity(const double* r, const double* PaperRefls, int status, int filter, double* pDensity);
bool_t ColorMath_ReflToDensities(const double* pRefl, const double* PaperRefls, int status,
                                 LPDENSITYSTRUCT pDensities);
// Weighted reflectance in percent, not its logarithm.
bool_t ColorMath_ReflToReflDensity(const double* pRefl, int status, int filter, double* pDensity);
// Takes the same arguments as ColorMath_ReflToDensities, so the two can be exchanged at a call
// site, but the densities it stores are CCR-corrected.
bool_t ColorMath_CalculateCCRDensities(const double* pRefl, const double* PaperRefls, int status,
                                       LPDENSITYSTRUCT pDensities);
// A DENSITY_RESPONSE, a wavelength for Spectral, a band for Spectral X.
int ColorMath_DetermineDensityResponse(const double* pRefls, int status, const double* pPaperRefls);
bool_t ColorMath_CalculateSpectralXDensity(const double* dRefls, const double* PaperRefls, int filter,
                                           double* pDensity, int* pWavelenIndex);
bool_t ColorMath_GetNormalizedDensityWeights(int nStatus, int nResponse, double* pWeights, double* pStartWaveLen,
                                             double* pPeakWavelen, double* pEndWavelen);
bool_t ColorMath_DensitytoIntegratedRefl(double dDen, int status, int filter, double* pRefl);
double ColorMath_FindArea(const double* dRefls, int nStartIndex, int nEndIndex);
// Curve in fractions.
bool_t ColorMath_IsChromatic(const double* refls, int32_t illumobsnr);
void ColorMath_GetAChromaticConstants(double* pLHi, double* pLLo, double* pCHi, double* pCLo);
void ColorMath_GetSpectralXConstants(double* pMinTolerance, double* pChromaticCTolerance, double* pBand0Factor,
                                     double* pBand1Factor, double* pBand2Factor);
// Centre wavelengths (3 resp. 2) and, where the status has weights, seven
// weights per response.
void ColorMath_GetHiFiConstants(double* pCenterWavelens, double* pWeights);
// With seven weights for each of two responses, pWeights needs room for 14 doubles; the HiFi
// counterpart with three responses needs 21.
void ColorMath_GetHexachromeConstants(double* pCenterWavelens, double* pWeights);
int ColorMath_GetNumStatuses();
int ColorMath_GetNumResponses();
int ColorMath_GetNumStatusResponses(int Status);
char* ColorMath_GetStatusName(int Status);
char* ColorMath_GetResponseName(int Response);
char* ColorMath_GetStatusResponseName(int Status, int n, int* pDensityResponse);
int ColorMath_StatusNameToIndex(const char* szName);
int ColorMath_ResponseNameToIndex(const char* szName);

double ColorMathHelper_CalculateSpectralDensity(double dRefl);
double ColorMathHelper_CalculateWeightedRefl(const double* dRefls, int nCenterWavelenIndex);
// The count travels with the weights because the tables differ in length: 5 for Spectral X, 7 for
// HiFi and Hexachrome.
double ColorMathHelper_CalculateSpecialDensity(const double* dRefls, int nCenterWavelenIndex, const double* pWeights,
                                               int nNumWeights);
// The centre is a band index, not a wavelength: 550 nm is band (550 - 400) / 10 = 15.
double ColorMathHelper_CalculateSpecDensity(const double* dRefls, int nCenterWavelenIndex);
void ColorMathHelper_FindDensityMax(const DENSITYSTRUCT* pDensities, double* pValue, int32_t* pResponse,
                                    bool_t fUseVisual);
void ColorMathHelper_FindDensityMin(const DENSITYSTRUCT* pDensities, double* pValue, int32_t* pResponse,
                                    bool_t fUseVisual);
void ColorMathHelper_AdjustForPaperRefls(const double* pRefls, const double* pPaperRefls, double* r);
// The number of maxima comes back through pNum and is what ColorMathHelper_ChooseBPWavelen expects
// as NumMaxs. No capacity is passed, so the caller's array has to be large enough beforehand.
bool_t ColorMathHelper_FindMaxDensityPoints(const double* dRefls, MAXDENINFO* pMaxInfo, int* pNum);
int ColorMathHelper_ChooseBPWavelen(const double* dRefls, const MAXDENINFO* pMaxInfo, int NumMaxs);

#endif

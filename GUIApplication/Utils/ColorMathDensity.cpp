/*
 * Turns 31-band reflectance curves, given in percent, into print densities, and picks the response
 * or wavelength that describes a sample best. ColorMath_ReflToDensity computes one value and
 * ColorMath_ReflToDensities fills a nine-value structure from it; both choose their method by
 * status: weight table, single band, or a five-band window around a density peak.
 * ColorMath_DetermineDensityResponse sits on top, first testing whether the sample is neutral and
 * then looking for the strongest density. The tables are constant, and the calculations keep no
 * state between calls.
 */
#include "ColorMathDensity.h"

#include "ColorMathConstants.h"
#include "ColorMathPrint.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Indexed by status, then response, then band from 400 nm in 10 nm steps. Each row adds up to
// 100000 to within 2, and the scale factors in weightedDensity and ColorMath_ReflToReflDensity
// depend on that sum. A few entries are negative, so code that walks a row must not take zero as
// its lowest value.
const long den_weight[NUM_DENSITY_WEIGHT_STATUSES][NUM_DENSITY_WEIGHT_RESPONSES][31] = {
    { // Status A
        {1, 2, 8, 27, 62, 118, 212, 366, 627, 1053, 1814, 3102, 4752, 6307, 7586, 8554, 9203, 9436, 9201, 8532, 7539, 6350, 5080, 3721, 2571, 1649, 983, 541, 295, 149, 158}, // visual
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1436, 15312, 32156, 25453, 14010, 6721, 2820, 1230, 515, 209, 137}, // cyan
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 3189, 19048, 30748, 25534, 14266, 5558, 1422, 210, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // magenta
        {0, 0, 2834, 20882, 31698, 26371, 13828, 3968, 429, -7, -2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // yellow
    },
    { // Status E
        {1, 2, 8, 27, 62, 118, 212, 366, 627, 1053, 1814, 3102, 4752, 6307, 7586, 8554, 9203, 9436, 9201, 8532, 7539, 6350, 5080, 3721, 2571, 1649, 983, 541, 295, 149, 158}, // visual
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, -96, 613, 10708, 29979, 27166, 17561, 8276, 3346, 1578, 525, 167, 93, 49, 33}, // cyan
        {0, 0, 0, 0, 0, 0, 0, 8, 151, 943, 5226, 12116, 17037, 18826, 16962, 12986, 8450, 4564, 1953, 594, 154, 27, 2, 2, 0, 0, 0, 0, 0, 0, 0}, // magenta
        {3155, 5865, 11259, 15604, 18654, 17295, 14262, 8912, 3619, 1174, 191, 8, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // yellow
    },
    { // Status I
        {1, 2, 8, 27, 62, 118, 212, 366, 627, 1053, 1814, 3102, 4752, 6307, 7586, 8554, 9203, 9436, 9201, 8532, 7539, 6350, 5080, 3721, 2571, 1649, 983, 541, 295, 149, 158}, // visual
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7800, 42200, 42200, 7800, 0, 0, 0, 0, 0, 0}, // cyan
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7800, 42200, 42200, 7800, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // magenta
        {0, 529, 25224, 48494, 25224, 529, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // yellow
    },
    { // Status T
        {1, 2, 8, 27, 62, 118, 212, 366, 627, 1053, 1814, 3102, 4752, 6307, 7586, 8554, 9203, 9436, 9201, 8532, 7539, 6350, 5080, 3721, 2571, 1649, 983, 541, 295, 149, 158}, // visual
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, -96, 613, 10708, 29979, 27166, 17561, 8276, 3346, 1578, 525, 167, 93, 49, 33}, // cyan
        {0, 0, 0, 0, 0, 0, 0, 8, 151, 943, 5226, 12116, 17037, 18826, 16962, 12986, 8450, 4564, 1953, 594, 154, 27, 2, 2, 0, 0, 0, 0, 0, 0, 0}, // magenta
        {1166, 2498, 5569, 8479, 11446, 13194, 14004, 13591, 11893, 9102, 5646, 2596, 757, 58, -2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // yellow
    },
};

// Indexed by status. The count can exceed the four values listed (Hi-Fi has 7), so
// ColorMath_GetStatusResponseName limits n to 0 to 3 instead of using the count.
const RESPONSE_INFO_STRUCT RESPONSE_INFO[eDENSITY_STATUS_NumOf] = {
    {4, {0, 1, 2, 3}}, // A
    {4, {0, 1, 2, 3}}, // E
    {4, {0, 1, 2, 3}}, // I
    {4, {0, 1, 2, 3}}, // T
    {0, {0, 0, 0, 0}}, // Spectral
    {0, {0, 0, 0, 0}}, // Spectral X
    {7, {0, 1, 2, 3}}, // Hi-Fi
    {6, {0, 1, 2, 3}}, // Hexachrome
    {4, {0, 1, 2, 3}}, // Tx
    {4, {0, 1, 2, 3}}, // Ax
    {4, {0, 1, 2, 3}}, // Ex
    {4, {0, 1, 2, 3}}, // G
    {0, {0, 0, 0, 0}}, // M
    {0, {0, 0, 0, 0}}, // Axt
    {0, {0, 0, 0, 0}}, // Mx
};

// Coefficients for ColorMath_CalculateCCRDensities. They are balanced so that a neutral sample is
// hardly changed: with equal cyan and magenta reflectance the Ex cyan factor is 0.0617 + 0.1 +
// 0.8368 = 0.9985.
const float CCR_Factors[eCCR_Factors_NumOf][eCCR_SubFactors_NumOf] = {
    {0.005342483f, 0.97332764f},  // eCyan_t_g
    {0.06171608f, 0.83682251f},   // eCyan_Ex
    {0.00091743399f, 0.99880981f}, // eMagenta_t_g
    {0.001581192f, 0.97772217f},  // eMagenta_Ex
    {0.000007629f, 0.98471069f},  // eYellow_g
    {0.0251999f, 0.98641968f},    // eYellow_t
    {0.000102996f, 0.99987793f},  // eYellow_Ex
};

// The window is centred on its third entry and adds up to 2.2, not 1. Code that uses it either
// divides by that sum or works on the enlarged scale.
const float SpectralXWeights[NUM_SPECTRAL_X_WEIGHTS] = {0.1f, 0.5f, 1.0f, 0.5f, 0.1f};
// Band indices, not wavelengths: 13 stands for 400 + 130 = 530 nm.
const int HIFIWAVELEN[3] = {13, 23, 22};
const int HEXWAVELEN[2] = {4, 23};

namespace {

constexpr int kBands = COLORMATH_NUM_BANDS;
// As a fraction this floor limits a density to 5, since -log10(0.00001) = 5. It also keeps the
// logarithm away from zero and negative sums.
constexpr float kDensityFloor = 0.00001f;

char s_StatusName[15] = "";
char s_ResponseName[15] = "";
char s_StatusResponseName[15] = "";

// The row number is the status index that ColorMath_StatusNameToIndex returns, so rows must not be
// reordered. Unused spellings are null and are skipped there.
const char* const kStatusNames[][3] = {
    {"Status A", "A", nullptr},
    {"Status E", "E", nullptr},
    {"Status I", "I", nullptr},
    {"Status T", "T", nullptr},
    {"Spectral", "S", nullptr},
    {"Spectral X", "X", nullptr},
    {"Hi-Fi", "HIFI", "H"},
    {"Hexachrome", "HEX", "C"},
};

// The row number is the response index. Both spellings must be present, because the lookup passes
// them to strcmp without a null test.
const char* const kResponseNames[][2] = {
    {"Visual", "V"}, {"Cyan", "C"}, {"Magenta", "M"}, {"Yellow", "Y"}, {"Red", "R"},
    {"Green", "G"}, {"Blue", "B"}, {"Hex Orange", "O"}, {"Hex Green", "E"},
};

// Guards direct reads of den_weight. Statuses beyond the table's rows are valid elsewhere but have
// no weights to read.
bool hasWeightRow(int status, int filter)
{
    return status >= 0 && status < NUM_DENSITY_WEIGHT_STATUSES && filter >= 0 && filter < NUM_DENSITY_WEIGHT_RESPONSES;
}

// Weighted density without paper.
double weightedDensity(const double* r, int status, int filter)
{
    // No range check happens here, so the caller must have made sure that status and filter lie
    // inside the table.
    const long* w = den_weight[status][filter];
    double s = 0.0;
    for (int i = 0; i < kBands; ++i)
        s += r[i] * double(w[i]);
    // The factor removes both the row sum of 100000 and the percent scale. A flat curve of 100
    // gives 100 * 100000 * 0.0000001 = 1 and density 0; a flat 50 gives 0.5 and about 0.301.
    s *= double(0.0000001f);
    if (s < double(kDensityFloor))
        s = double(kDensityFloor);
    // The single-precision logarithm is part of the result: computing in double would change the
    // last digits.
    return double(-log10f(float(s)));
}

double clampDensity(double d)
{
    if (d < 0.0)
        return 0.0;
    if (d > 5.0)
        return 5.0;
    return d;
}

// Density of one band's reflectance, 5 for a reflectance of 0 or less.
double bandDensity(double refl)
{
    if (refl <= 0.0)
        return 5.0;
    // A reflectance of 10 percent gives log10(100 / 10) = 1.
    return double(log10f(float(100.0 / refl)));
}

bool validCenter(int centre, int numWeights)
{
    // Checks that the whole window lies on the curve. For five weights the centre may run from 2
    // (bands 0 to 4) to 28 (bands 26 to 30).
    return centre - numWeights / 2 >= 0 && centre - numWeights / 2 + numWeights - 1 < kBands;
}

} // namespace

double ColorMathHelper_CalculateSpectralDensity(double dRefl)
{
    // Here the floor applies to a percentage, so the largest result is 7 rather than 5.
    // ColorMath_ReflToDensity clamps it to 5 afterwards, while the band search in
    // ColorMath_DetermineDensityResponse compares the unclamped values.
    const double r = dRefl < double(kDensityFloor) ? double(kDensityFloor) : dRefl;
    return double(-log10f(float(r / 100.0)));
}

// Returns the plain weighted sum without dividing by the weights: a flat curve of 50 gives 50 *
// 2.2 = 110. Values are therefore comparable with one another but are not percentages. An invalid
// centre gives 0.
double ColorMathHelper_CalculateWeightedRefl(const double* dRefls, int nCenterWavelenIndex)
{
    if (!dRefls || !validCenter(nCenterWavelenIndex, NUM_SPECTRAL_X_WEIGHTS))
        return 0.0;
    double sum = 0.0;
    for (int k = 0; k < NUM_SPECTRAL_X_WEIGHTS; ++k)
        sum += dRefls[nCenterWavelenIndex - 2 + k] * double(SpectralXWeights[k]);
    return sum;
}

// Density of a weighted window, divided by the sum of its weights, so a flat curve of 50 gives 110
// / 220 = 0.5 and about 0.301. Bad arguments and a sum that is not positive return 0, which is
// also the density of a perfect white, so the caller has to check its arguments beforehand.
double ColorMathHelper_CalculateSpecialDensity(const double* dRefls, int nCenterWavelenIndex, const double* pWeights,
                                               int nNumWeights)
{
    if (!dRefls || !pWeights || nNumWeights <= 0 || !validCenter(nCenterWavelenIndex, nNumWeights))
        return 0.0;
    double W = 0.0;
    double sumW = 0.0;
    // With an even number of weights the extra band falls before the centre: four weights around
    // band 10 cover bands 8 to 11.
    const int first = nCenterWavelenIndex - nNumWeights / 2;
    for (int k = 0; k < nNumWeights; ++k) {
        W += dRefls[first + k] * pWeights[k];
        sumW += pWeights[k];
    }
    if (W > 0.0 && sumW != 0.0)
        return double(-log10f(float(W / (sumW * 100.0))));
    return 0.0;
}

double ColorMathHelper_CalculateSpecDensity(const double* dRefls, int nCenterWavelenIndex)
{
    double weights[NUM_SPECTRAL_X_WEIGHTS];
    for (int k = 0; k < NUM_SPECTRAL_X_WEIGHTS; ++k)
        weights[k] = double(SpectralXWeights[k]);
    return ColorMathHelper_CalculateSpecialDensity(dRefls, nCenterWavelenIndex, weights, NUM_SPECTRAL_X_WEIGHTS);
}

// The filter has two meanings: 0 to 3 selects a response, 400 to 700 is a wavelength in
// nanometres. Which of them is accepted depends on the status, and a mismatch returns 0 without
// writing the density.
bool_t ColorMath_ReflToDensity(const double* r, const double* PaperRefls, int status, int filter, double* pDensity)
{
    if (!r || !pDensity)
        return 0;
    const bool response = filter >= 0 && filter <= 3;
    const bool wavelength = filter >= 400 && filter <= 700;
    if (!response && !wavelength)
        return 0;

    // The range test treats the four table statuses as consecutive values, and they index
    // den_weight directly.
    if (status >= DENSITY_STATUS_A && status <= DENSITY_STATUS_t) {
        if (!response)
            return 0;
        double d = weightedDensity(r, status, filter);
        // Subtracting the paper gives density above paper. This result is not clamped, so a sample
        // lighter than its paper comes out negative.
        if (PaperRefls)
            d -= weightedDensity(PaperRefls, status, filter);
        *pDensity = d;
        return 1;
    }
    if (status == DENSITY_SPECTRAL) {
        // Integer division rounds down to the band start: 455 nm gives band 5, the one at 450 nm.
        // The paper curve plays no part in this branch.
        const int band = (filter - 400) / 10;
        if (!wavelength || band < 0 || band >= kBands)
            return 0;
        *pDensity = clampDensity(ColorMathHelper_CalculateSpectralDensity(r[band]));
        return 1;
    }
    if (status == DENSITY_SPECTRAL_X) {
        if (!response)
            return 0;
        double d = 0.0;
        // For filter 0 this calls back into the present function with Status T, which takes the
        // table branch above, so the recursion ends after one step.
        if (!ColorMath_CalculateSpectralXDensity(r, PaperRefls, filter, &d, nullptr))
            return 0;
        *pDensity = clampDensity(d);
        return 1;
    }
    return 0;
}

// Yields a weighted reflectance in percent, not a logarithmic density: the factor removes only the
// row sum, so a flat curve of 100 stays at about 100. The floor of 0.001 keeps the value usable as
// a divisor in ColorMath_CalculateCCRDensities.
bool_t ColorMath_ReflToReflDensity(const double* pRefl, int status, int filter, double* pDensity)
{
    if (!pRefl || !pDensity || !hasWeightRow(status, filter))
        return 0;
    const long* w = den_weight[status][filter];
    double s = 0.0;
    for (int i = 0; i < kBands; ++i)
        s += pRefl[i] * double(w[i]);
    s *= double(0.00001f);
    if (s < double(0.001f))
        s = double(0.001f);
    *pDensity = s;
    return 1;
}

bool_t ColorMath_ReflToDensities(const double* pRefl, const double* PaperRefls, int status,
                                 LPDENSITYSTRUCT pDensities)
{
    if (!pRefl || !pDensities)
        return 0;
    // Cleared before the status is examined, so entries that a status does not fill read as 0, and
    // an unsupported status leaves all zeros.
    for (double& d : pDensities->Coord)
        d = 0.0;
    switch (status) {
    case DENSITY_STATUS_A:
    case DENSITY_STATUS_E:
    case DENSITY_STATUS_I:
    case DENSITY_STATUS_t:
        for (int f = 0; f <= 3; ++f) {
            if (!ColorMath_ReflToDensity(pRefl, PaperRefls, status, f, &pDensities->Coord[f]))
                return 0;
        }
        return 1;
    case DENSITY_SPECTRAL: {
        // For this status the call returns a wavelength and leaves before it would need
        // ColorMath_ReflToDensities, so the two functions do not recurse endlessly.
        const int w = ColorMath_DetermineDensityResponse(pRefl, DENSITY_SPECTRAL, PaperRefls);
        double v = 0.0;
        if (!ColorMath_ReflToDensity(pRefl, PaperRefls, DENSITY_SPECTRAL, w, &v))
            return 0;
        pDensities->v = v;
        // The second value carries the chosen wavelength in nanometres, for example 520, not a
        // density. The remaining values repeat the density itself.
        pDensities->c = double(w);
        for (int i = 2; i < 9; ++i)
            pDensities->Coord[i] = v;
        return 1;
    }
    case DENSITY_SPECTRAL_X: {
        double v = 0.0;
        // Filter 0 makes this the Status T visual density, which is then copied into all nine
        // values.
        if (!ColorMath_ReflToDensity(pRefl, PaperRefls, DENSITY_SPECTRAL_X, 0, &v))
            return 0;
        for (double& d : pDensities->Coord)
            d = v;
        return 1;
    }
    case DENSITY_STATUS_Tx:
    case DENSITY_STATUS_Ex:
    case DENSITY_STATUS_G:
        return ColorMath_CalculateCCRDensities(pRefl, PaperRefls, status, pDensities);
    default:
        return 0;
    }
}

// Corrects the cyan, magenta and yellow reflectances by factors built from their ratios, then
// takes logarithms. The structure is written at the very end, so a failure leaves it as the caller
// passed it.
bool_t ColorMath_CalculateCCRDensities(const double* pRefl, const double* PaperRefls, int status,
                                       LPDENSITYSTRUCT pDensities)
{
    if (!pRefl || !pDensities)
        return 0;
    if (status != DENSITY_STATUS_Tx && status != DENSITY_STATUS_Ex && status != DENSITY_STATUS_G)
        return 0;
    // The weighted reflectances need a weight row for the status; without one
    // there is nothing to correct.
    double Rc = 0.0;
    double Rm = 0.0;
    double Ry = 0.0;
    if (!ColorMath_ReflToReflDensity(pRefl, status, CYAN_RESPONSE, &Rc)
        || !ColorMath_ReflToReflDensity(pRefl, status, MAGENTA_RESPONSE, &Rm)
        || !ColorMath_ReflToReflDensity(pRefl, status, YELLOW_RESPONSE, &Ry))
        return 0;
    // From percent to fractions, so that the logarithms and the threshold Lt below work on a scale
    // where white is 1.
    Rc /= 100.0;
    Rm /= 100.0;
    Ry /= 100.0;
    // The visual value is mixed from magenta and cyan instead of using the visual weight row.
    const double Rv = 0.75 * Rm + 0.25 * Rc;

    auto K = [](int f) { return double(CCR_Factors[f][eK_Factor]); };
    auto F1 = [](int f) { return double(CCR_Factors[f][eF1_Factor]); };
    auto cubeRoot = [](double v) { return double(powf(float(v), ColorMathConst::kThird)); };

    double cyan;
    double magenta;
    double yellow;
    if (status == DENSITY_STATUS_Ex) {
        cyan = F1(eCyan_Ex) + double(0.1f) * cubeRoot(Rc / Rm) + K(eCyan_Ex) * cubeRoot(Rm / Rc);
        magenta = F1(eMagenta_Ex) + double(0.05f) * Ry / (Rc + Rm) + K(eMagenta_Ex) * Rc / Rm;
        yellow = F1(eYellow_Ex) + K(eYellow_Ex) * Rm / Ry;
    } else {
        cyan = F1(eCyan_t_g) - double(0.003f) * Rc / Rm + K(eCyan_t_g) * Rm / Rc;
        magenta = F1(eMagenta_t_g) + K(eMagenta_t_g) * Rc / Rm;
        const int yf = status == DENSITY_STATUS_G ? eYellow_g : eYellow_t;
        yellow = F1(yf) + double(0.05f) * Rm / (Rc + Ry) + K(yf) * Rm / Ry;
    }

    double Lmin;
    if (Rc < Rm && Rc < Ry)
        Lmin = Rc;
    else if (Rm < Rc && Rm < Ry)
        Lmin = Rm;
    else
        Lmin = Ry;
    // 0.79432821 is 10 to the power -0.1, the reflectance of density 0.1. From there upwards the
    // factors are 1 and nothing is corrected.
    const double Lt = double(0.79432821f);
    if (Lt > Lmin) {
        // The base reduces to Lmin / Lt, so p rises steeply to 1 as Lmin nears the threshold and
        // the correction fades out without a jump. For Lmin = 0.75, p is about 0.63 and a factor
        // of 1.02 shrinks to about 1.007; for Lmin = 0.4, p is about 0.004 and the factor is
        // practically kept.
        const double p = double(powf(float(1.0 - (Lt - Lmin) / Lt), 8.0f));
        cyan = cyan * (1.0 - p) + p;
        magenta = magenta * (1.0 - p) + p;
        yellow = yellow * (1.0 - p) + p;
    } else {
        cyan = magenta = yellow = 1.0;
    }

    const double values[4] = {Rv, Rc * cyan, Rm * magenta, Ry * yellow};
    double d[4];
    for (int i = 0; i < 4; ++i) {
        // Written as a negation so that NaN is refused along with zero and negative values.
        if (!(values[i] > 0.0))
            return 0;
        d[i] = double(-log10f(float(values[i])));
    }
    if (PaperRefls) {
        DENSITYSTRUCT paper;
        // The paper goes through the same correction with a null paper of its own, so the
        // recursion is one level deep.
        if (!ColorMath_CalculateCCRDensities(PaperRefls, nullptr, status, &paper))
            return 0;
        for (int i = 0; i < 4; ++i)
            d[i] -= paper.Coord[i];
    }
    for (int i = 0; i < 9; ++i)
        pDensities->Coord[i] = i < 4 ? d[i] : 0.0;
    return 1;
}

// Exaggerates the contrast between sample and paper before a response is chosen. The density above
// paper is added to the sample's density once, or twice where it is at most 0.5. On paper of 80
// percent, a sample of 10 becomes 1.25 and a sample of 40 becomes 10; a sample equal to the paper
// stays unchanged. Null arguments leave r unwritten.
void ColorMathHelper_AdjustForPaperRefls(const double* pRefls, const double* pPaperRefls, double* r)
{
    if (!pRefls || !pPaperRefls || !r)
        return;
    for (int i = 0; i < kBands; ++i) {
        const double dp = bandDensity(pPaperRefls[i]);
        const double ds = bandDensity(pRefls[i]);
        const double d = ds - dp;
        const double k = d > 0.5 ? 1.0 : 2.0;
        r[i] = double(100.0f / powf(10.0f, float(k * d + ds)));
    }
}

bool_t ColorMath_IsChromatic(const double* refls, int32_t illumobsnr)
{
    CIELCHCOORD lch;
    if (!ColorMath_ReflToCIELCH(refls, illumobsnr, &lch))
        return 0;
    // The chroma needed falls with lightness: at L = 50 the limit is 12.6 - 5.71 = 6.89. The line
    // passes through the two points of ColorMath_GetAChromaticConstants, chroma 3 at L = 84 and 11
    // at L = 14, so both places must be changed together.
    return lch.C > double(12.6f) - double(0.114285715f) * lch.L ? 1 : 0;
}

void ColorMath_GetAChromaticConstants(double* pLHi, double* pLLo, double* pCHi, double* pCLo)
{
    if (pLHi)
        *pLHi = 84.0;
    if (pLLo)
        *pLLo = 14.0;
    if (pCHi)
        *pCHi = 3.0;
    if (pCLo)
        *pCLo = 11.0;
}

// These repeat values used as literals elsewhere: the band factors are the centre, inner and outer
// entries of SpectralXWeights, and the minimum tolerance is the 2.0 in
// ColorMathHelper_FindMaxDensityPoints. Changing them here does not alter the calculation.
void ColorMath_GetSpectralXConstants(double* pMinTolerance, double* pChromaticCTolerance, double* pBand0Factor,
                                     double* pBand1Factor, double* pBand2Factor)
{
    if (pMinTolerance)
        *pMinTolerance = 2.0;
    if (pChromaticCTolerance)
        *pChromaticCTolerance = 84.0;
    if (pBand0Factor)
        *pBand0Factor = 1.0;
    if (pBand1Factor)
        *pBand1Factor = 0.5;
    if (pBand2Factor)
        *pBand2Factor = 0.1;
}

void ColorMathHelper_FindDensityMax(const DENSITYSTRUCT* pDensities, double* pValue, int32_t* pResponse,
                                    bool_t fUseVisual)
{
    if (!pDensities || !pValue || !pResponse)
        return;
    // Starting at 0 with a strict comparison means that without a positive density the value is 0
    // and *pResponse keeps what the caller put there, so the caller must initialise it. On a tie
    // the lower index wins.
    double maxValue = 0.0;
    for (int i = fUseVisual ? 0 : 1; i < 9; ++i) {
        if (pDensities->Coord[i] > maxValue) {
            maxValue = pDensities->Coord[i];
            *pResponse = i;
        }
    }
    *pValue = maxValue;
}

void ColorMathHelper_FindDensityMin(const DENSITYSTRUCT* pDensities, double* pValue, int32_t* pResponse,
                                    bool_t fUseVisual)
{
    if (!pDensities || !pValue || !pResponse)
        return;
    // Stays at 100 when every examined entry is zero; *pResponse is then left untouched.
    double minValue = 100.0;
    for (int i = fUseVisual ? 0 : 1; i < 9; ++i) {
        const double d = pDensities->Coord[i];
        // Zero marks an entry the status does not fill, so it must not win as the smallest
        // density. Negative values do take part.
        if (d == 0.0)
            continue;
        if (d < minValue) {
            minValue = d;
            *pResponse = i;
        }
    }
    *pValue = minValue;
}

// Lists the bands where the curve is darkest, as candidates for ColorMathHelper_ChooseBPWavelen.
// Neighbouring candidates are merged, so bands 2 to 28 yield at most 14 entries; the caller's
// array also needs room for the closing zero entry.
bool_t ColorMathHelper_FindMaxDensityPoints(const double* dRefls, MAXDENINFO* pMaxInfo, int* pNum)
{
    if (!dRefls || !pMaxInfo || !pNum)
        return 0;
    const double* R = dRefls;
    // Band 2 is the first centre whose five-band window fits on the curve, just as 28 is the last.
    int s = 2;
    if (R[0] <= R[1] && R[1] <= R[2]) {
        // A curve rising from the violet end: start after its shoulder.
        bool found = false;
        for (int j = 4; j <= 9 && !found; ++j) {
            // A band counts as shoulder while neither neighbour is 1 percent or more above it. The
            // inner loop follows such a run to its last band, at most 9, and if there is none the
            // search still starts at band 2.
            for (int k = j; k < 10 && R[k - 1] < R[k] + 1.0 && R[k + 1] < R[k] + 1.0; ++k) {
                s = k;
                found = true;
            }
        }
    }

    int peak = s;
    double peakDensity = ColorMathHelper_CalculateSpecDensity(R, s);
    for (int b = s + 1; b <= 28; ++b) {
        const double d = ColorMathHelper_CalculateSpecDensity(R, b);
        if (d > peakDensity) {
            peakDensity = d;
            peak = b;
        }
    }
    const double peakRefl = ColorMathHelper_CalculateWeightedRefl(R, peak);

    int num = 0;
    int lastBand = -2;
    for (int b = s; b <= 28; ++b) {
        // The tolerance lies on the undivided scale of the weights, so 2.0 corresponds to about
        // 2.0 / 2.2 = 0.9 percent of reflectance on a flat curve.
        if (ColorMathHelper_CalculateWeightedRefl(R, b) > peakRefl + 2.0)
            continue;
        const double d = ColorMathHelper_CalculateSpecDensity(R, b);
        // Consecutive accepted bands form one entry that keeps its densest band: accepted bands
        // 10, 11, 12 and 20 give two entries, not four.
        if (num > 0 && b == lastBand + 1) {
            if (d > pMaxInfo[num - 1].Value) {
                pMaxInfo[num - 1].Value = d;
                pMaxInfo[num - 1].nReflIndex = b;
            }
        } else {
            pMaxInfo[num].Value = d;
            pMaxInfo[num].nReflIndex = b;
            ++num;
        }
        lastBand = b;
    }
    if (num == 0) {
        pMaxInfo[0].Value = peakDensity;
        pMaxInfo[0].nReflIndex = peak;
        num = 1;
    }
    if (num < kBands) {
        pMaxInfo[num].Value = 0.0;
        pMaxInfo[num].nReflIndex = 0;
    }
    *pNum = num;
    return 1;
}

// Chooses among several density peaks and returns an index into pMaxInfo, not a band. The peaks
// cut bands 2 to 28 into areas; the area reflecting most is taken as the sample's own colour, and
// the peak bordering it nearest to its brightest band wins. With one peak or bad arguments the
// answer is 0.
int ColorMathHelper_ChooseBPWavelen(const double* dRefls, const MAXDENINFO* pMaxInfo, int NumMaxs)
{
    if (!dRefls || !pMaxInfo || NumMaxs <= 1 || NumMaxs > kBands)
        return 0;
    int bestArea = 0;
    AREASTRUCT best = {0, -1.0, 0};
    int start = 2;
    for (int i = 0; i <= NumMaxs; ++i) {
        // The end is exclusive, and 29 closes the last area after band 28. Peaks at 8 and 20 give
        // the areas 2 to 7, 8 to 19 and 20 to 28.
        int end = i < NumMaxs ? pMaxInfo[i].nReflIndex : 29;
        // Keeps the areas in order; an empty one simply has a sum of 0.
        if (end < start)
            end = start;
        if (end > 29)
            end = 29;
        AREASTRUCT area = {(start + end - 1) / 2, 0.0, start};
        for (int b = start; b < end; ++b) {
            area.Area += dRefls[b];
            if (dRefls[b] > dRefls[area.MaxPoint])
                area.MaxPoint = b;
        }
        if (i == 0 || area.Area > best.Area) {
            best = area;
            bestArea = i;
        }
        start = end;
    }
    // The first and last areas touch a single peak, so there is no distance to compare.
    if (bestArea == 0)
        return 0;
    if (bestArea == NumMaxs)
        return NumMaxs - 1;
    // Area n lies between peaks n - 1 and n. With peaks at 8 and 20 and the brightest band at 18,
    // the distances are 10 and 2, so index 1 is returned; a tie goes to the later peak.
    const int before = std::abs(pMaxInfo[bestArea - 1].nReflIndex - best.MaxPoint);
    const int after = std::abs(pMaxInfo[bestArea].nReflIndex - best.MaxPoint);
    return before < after ? bestArea - 1 : bestArea;
}

bool_t ColorMath_CalculateSpectralXDensity(const double* dRefls, const double* PaperRefls, int filter,
                                           double* pDensity, int* pWavelenIndex)
{
    if (!dRefls)
        return 0;
    double d = 0.0;
    // Filter 0 asks for the visual density; no band is involved, so *pWavelenIndex is not written.
    if (filter == 0) {
        if (!ColorMath_ReflToDensity(dRefls, PaperRefls, DENSITY_STATUS_t, VISUAL_RESPONSE, &d))
            return 0;
        if (pDensity)
            *pDensity = d;
        return 1;
    }
    int band;
    // Values from 2 to 28 are taken as a band index directly. Others, such as 1, start the peak
    // search.
    if (filter >= 2 && filter <= 28) {
        band = filter;
    } else {
        MAXDENINFO peaks[kBands];
        int num = 0;
        if (!ColorMathHelper_FindMaxDensityPoints(dRefls, peaks, &num))
            return 0;
        band = peaks[ColorMathHelper_ChooseBPWavelen(dRefls, peaks, num)].nReflIndex;
    }
    d = ColorMathHelper_CalculateSpecDensity(dRefls, band);
    // The paper is measured at the band found on the sample, since a difference between two bands
    // would not be a density above paper.
    if (PaperRefls)
        d -= ColorMathHelper_CalculateSpecDensity(PaperRefls, band);
    if (pDensity)
        *pDensity = d;
    if (pWavelenIndex)
        *pWavelenIndex = band;
    return 1;
}

// The meaning of the result depends on the status: a wavelength in nanometres for Spectral, a band
// index for Spectral X, otherwise a response index. Neutral samples and bad arguments give
// VISUAL_RESPONSE, failed calculations INVALID_RESPONSE.
int ColorMath_DetermineDensityResponse(const double* pRefls, int status, const double* pPaperRefls)
{
    if (!pRefls || status < 0 || status >= eDENSITY_STATUS_NumOf)
        return VISUAL_RESPONSE;
    double adjusted[kBands];
    const double* work = pRefls;
    if (pPaperRefls) {
        ColorMathHelper_AdjustForPaperRefls(pRefls, pPaperRefls, adjusted);
        work = adjusted;
    }

    if (status == DENSITY_SPECTRAL) {
        int best = 2;
        double bestDensity = 0.0;
        // Looks at every second band, so the answer moves in steps of 20 nm from 420 to 700; band
        // 12 gives 520.
        for (int b = 2; b < kBands; b += 2) {
            const double d = ColorMathHelper_CalculateSpectralDensity(work[b]);
            if (d > bestDensity) {
                bestDensity = d;
                best = b;
            }
        }
        return 400 + 10 * best;
    }

    // A status the hue-error measure does not serve (Spectral X) skips the
    // greyness test rather than reading an unset value.
    double grayness = 0.0;
    double hueError = 0.0;
    // Greyness is measured on the original curves, with the paper passed separately, whereas the
    // chroma test below uses the paper-adjusted curve.
    if (ColorMath_ReflToHueGray(pRefls, pPaperRefls, status, &grayness, &hueError) && grayness > 80.0)
        return VISUAL_RESPONSE;
    // The chroma test works on fractions.
    double fractions[kBands];
    for (int i = 0; i < kBands; ++i)
        fractions[i] = work[i] / 100.0;
    if (!ColorMath_IsChromatic(fractions, D65_10))
        return VISUAL_RESPONSE;
    if (status == DENSITY_SPECTRAL_X) {
        int band = 0;
        // CYAN_RESPONSE, index 1, lies outside 2 to 28 and so triggers the peak search. The paper
        // is null because the curve is already adjusted for it.
        if (!ColorMath_CalculateSpectralXDensity(work, nullptr, CYAN_RESPONSE, nullptr, &band))
            return INVALID_RESPONSE;
        return band;
    }

    DENSITYSTRUCT densities;
    // Statuses that ColorMath_ReflToDensities does not serve end here.
    if (!ColorMath_ReflToDensities(work, nullptr, status, &densities))
        return INVALID_RESPONSE;
    // With the visual density at 0 it cannot win the strict comparison, even though index 0 is
    // included in the search.
    densities.v = 0.0;
    double maxValue = 0.0;
    int32_t response = VISUAL_RESPONSE;
    ColorMathHelper_FindDensityMax(&densities, &maxValue, &response, 1);

    if (status == DENSITY_STATUS_HIFI && (response == HIFI_BLUE_RESPONSE || response == CYAN_RESPONSE)) {
        double g = 0.0;
        double h = 0.0;
        if (!ColorMath_ReflToHueGray(work, nullptr, DENSITY_STATUS_HIFI, &g, &h))
            return INVALID_RESPONSE;
        response = h <= 39.5 ? CYAN_RESPONSE : HIFI_BLUE_RESPONSE;
    } else if (status == DENSITY_STATUS_HEXACHROME) {
        if (response == HEX_WEIGHT1_RESPONSE || response == YELLOW_RESPONSE) {
            double g = 0.0;
            double h = 0.0;
            if (!ColorMath_ReflToHueGray(work, nullptr, DENSITY_STATUS_HEXACHROME, &g, &h))
                return INVALID_RESPONSE;
            response = h <= 30.0 ? YELLOW_RESPONSE : HEX_WEIGHT1_RESPONSE;
        }
        if (response == HEX_WEIGHT1_RESPONSE || response == HEX_WEIGHT2_RESPONSE) {
            CIELCHCOORD lch;
            if (!ColorMath_ReflToCIELCH(fractions, D65_10, &lch))
                return INVALID_RESPONSE;
            response = (lch.h <= 90.0 || lch.h >= 270.0) ? HEX_WEIGHT1_RESPONSE : HEX_WEIGHT2_RESPONSE;
        }
    }
    return response;
}

bool_t ColorMath_GetNormalizedDensityWeights(int nStatus, int nResponse, double* pWeights, double* pStartWaveLen,
                                             double* pPeakWavelen, double* pEndWavelen)
{
    if (!pWeights || !hasWeightRow(nStatus, nResponse))
        return 0;
    if (pStartWaveLen)
        *pStartWaveLen = 0.0;
    if (pEndWavelen)
        *pEndWavelen = 0.0;
    const long* w = den_weight[nStatus][nResponse];
    long largest = 0;
    int peak = -1;
    int first = -1;
    int last = -1;
    for (int i = 0; i < kBands; ++i) {
        // The strict comparison reports the first of several equal peaks.
        if (w[i] > largest) {
            largest = w[i];
            peak = i;
        }
        // Negative weights count as part of the row, so Status A yellow ends at 500 nm, on its
        // entry of -2.
        if (w[i] != 0) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (largest <= 0)
        return 0;
    if (pStartWaveLen)
        *pStartWaveLen = 400.0 + 10.0 * first;
    if (pPeakWavelen)
        *pPeakWavelen = 400.0 + 10.0 * peak;
    if (pEndWavelen)
        *pEndWavelen = 400.0 + 10.0 * last;
    for (int i = 0; i < kBands; ++i)
        pWeights[i] = double(w[i]) / double(largest) * 100.0;
    return 1;
}

bool_t ColorMath_DensitytoIntegratedRefl(double dDen, int status, int filter, double* pRefl)
{
    if (!pRefl || !(dDen > 0.0) || status < 0 || status > 3 || filter < 1 || filter > 3)
        return 0;
    long largest = 0;
    for (long w : den_weight[status][filter])
        largest = w > largest ? w : largest;
    *pRefl = double(10000000.0f / (float(largest) * powf(10.0f, float(dDen))));
    return 1;
}

double ColorMath_FindArea(const double* dRefls, int nStartIndex, int nEndIndex)
{
    if (!dRefls || nStartIndex < 0 || nEndIndex >= kBands)
        return 0.0;
    double sum = 0.0;
    // Both ends are included, unlike the areas in ColorMathHelper_ChooseBPWavelen. A start beyond
    // the end gives 0.
    for (int i = nStartIndex; i <= nEndIndex; ++i)
        sum += dRefls[i];
    return sum;
}

void ColorMath_GetHiFiConstants(double* pCenterWavelens, double* pWeights)
{
    (void)pWeights; // the table holds no Hi-Fi rows, so there are no weights to give
    if (pCenterWavelens) {
        // Writes 530, 630 and 620 nm, so the caller's array needs room for three values.
        for (int i = 0; i < 3; ++i)
            pCenterWavelens[i] = 400.0 + 10.0 * HIFIWAVELEN[i];
    }
}

void ColorMath_GetHexachromeConstants(double* pCenterWavelens, double* pWeights)
{
    (void)pWeights; // no Hexachrome rows either
    if (pCenterWavelens) {
        // Writes 440 and 630 nm.
        for (int i = 0; i < 2; ++i)
            pCenterWavelens[i] = 400.0 + 10.0 * HEXWAVELEN[i];
    }
}

int ColorMath_GetNumStatuses()
{
    return eDENSITY_STATUS_NumOf;
}

int ColorMath_GetNumResponses()
{
    return 4;
}

int ColorMath_GetNumStatusResponses(int Status)
{
    // A result of 0 can also come from a valid status, such as Spectral, which has no fixed
    // responses.
    if (Status < 0 || Status >= eDENSITY_STATUS_NumOf)
        return 0;
    return RESPONSE_INFO[Status].nNumResponses;
}

char* ColorMath_GetStatusName(int Status)
{
    (void)Status;
    return s_StatusName;
}

char* ColorMath_GetResponseName(int Response)
{
    (void)Response;
    return s_ResponseName;
}

char* ColorMath_GetStatusResponseName(int Status, int n, int* pDensityResponse)
{
    // Outside these ranges *pDensityResponse keeps its previous value.
    if (pDensityResponse && Status >= 0 && Status < eDENSITY_STATUS_NumOf && n >= 0 && n <= 3)
        *pDensityResponse = RESPONSE_INFO[Status].ResponseValues[n];
    return s_StatusResponseName;
}

// The comparison is exact and case-sensitive, and statuses after Hexachrome have no name here, so
// "Tx" gives -1.
int ColorMath_StatusNameToIndex(const char* szName)
{
    if (!szName)
        return -1;
    for (int i = 0; i < int(sizeof kStatusNames / sizeof kStatusNames[0]); ++i) {
        for (const char* name : kStatusNames[i]) {
            if (name && std::strcmp(name, szName) == 0)
                return i;
        }
    }
    return -1;
}

// Short names overlap with those of the statuses: "C" is Cyan here but Hexachrome in
// ColorMath_StatusNameToIndex. Results above 3, such as 4 for "Red", are not accepted as a filter
// by ColorMath_ReflToDensity.
int ColorMath_ResponseNameToIndex(const char* szName)
{
    if (!szName)
        return -1;
    for (int i = 0; i < int(sizeof kResponseNames / sizeof kResponseNames[0]); ++i) {
        for (const char* name : kResponseNames[i]) {
            if (std::strcmp(name, szName) == 0)
                return i;
        }
    }
    return -1;
}

/*
 * Checks density calculations on 31-band reflectance curves: weighted densities for four statuses,
 * single-wavelength and Spectral X densities, paper subtraction, the choice of the dominant
 * response, and the related tables and names. Qt Test runs each private slot, and a slot with a
 * matching _data slot runs once per row. Input curves are built from flat levels or synthetic
 * inks, so the expected numbers follow from arithmetic. Output variables are often preset to an
 * impossible value, which shows whether a call wrote them. The slots share no mutable state and
 * need no particular order among themselves.
 */
#include "ColorAPIDensity.h"
#include "ColorMathPrint.h"
#include "ColorTestCurves.h"
#include "TestSupport.h"

#include <cmath>

namespace {

// Each weight row sums to 100000 within 2, which moves a density by 9e-6; the
// single-precision logarithm adds 1e-7.
const double kRowSum = 2e-5;
// Bound for densities taken from bands directly, where no weight row and so no row-sum error
// enters.
const double kSinglePrecision = 1e-5;
// The same on a weighted reflectance: 2 in 100000 and the single-precision factor.
const double kRowSumRelative = 2.5e-5;

using ColorTestCurves::Curve;
using ColorTestCurves::flat;
using ColorTestCurves::ink;

// Both name lists are indexed like den_weight, status first and response second, so their order
// must follow the table.
const char* const kStatusName[] = {"A", "E", "I", "T"};
const char* const kResponseName[] = {"visual", "cyan", "magenta", "yellow"};

} // namespace

class TestColorMathDensity : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before the first test function, so the setting is in place
    // for all of them.
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    // The tolerances kRowSum and kRowSumRelative rest on this property. If a changed table breaks
    // it, the density identity below may fail too, and this test names the row at fault.
    void weightRowsSumToOneHundredThousand()
    {
        for (int s = 0; s < 4; ++s) {
            for (int f = 0; f < 4; ++f) {
                long sum = 0;
                for (long w : den_weight[s][f])
                    sum += w;
                // A deviation of 2 scales a flat curve by 1.00002, and log10 of that is about
                // 8.7e-6, less than half of kRowSum.
                QVERIFY2(std::labs(sum - 100000) <= 2, qPrintable(QStringLiteral("%1 %2: %3")
                                                                       .arg(kStatusName[s], kResponseName[f])
                                                                       .arg(sum)));
            }
        }
        // The visual row is the same in every status.
        for (int s = 1; s < 4; ++s)
            QVERIFY(std::equal(std::begin(den_weight[0][0]), std::end(den_weight[0][0]), den_weight[s][0]));
    }

    // A weighted mean of a constant is that constant, so the expected density is -log10(percent /
    // 100) whichever row is used.
    void flatCurveDensityIdentity_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("density");
        QTest::newRow("100 % gives 0") << 100.0 << 0.0;
        QTest::newRow("50 %") << 50.0 << -std::log10(0.5);
        QTest::newRow("10 % gives 1") << 10.0 << 1.0;
        QTest::newRow("1 % gives 2") << 1.0 << 2.0;
        // About 3.301, which shows that densities between 2 and the floor are still computed and
        // not cut off early.
        QTest::newRow("0.05 %") << 0.05 << -std::log10(0.0005);
        // Zero has no finite logarithm. The result 5 matches a reflectance held at 0.001 %, since
        // -log10(0.00001) = 5.
        QTest::newRow("0 % gives the floor 5") << 0.0 << 5.0;
    }
    void flatCurveDensityIdentity()
    {
        QFETCH(double, percent);
        QFETCH(double, density);
        const Curve c = flat(percent);
        for (int s = 0; s < 4; ++s) {
            for (int f = 0; f < 4; ++f) {
                // No row expects a density near -1, so a call that reports success without writing
                // its result fails the comparison.
                double d = -1.0;
                QVERIFY(ColorMath_ReflToDensity(c.v, nullptr, s, f, &d));
                QVERIFY2(std::fabs(d - density) < kRowSum,
                         qPrintable(QStringLiteral("status %1 %2: %3").arg(kStatusName[s], kResponseName[f]).arg(d, 0, 'g', 9)));
                // The single-precision entry point takes enums, but the same numbers 0 to 3 select
                // the same rows, so it must agree with the double version.
                float api = -1.0f;
                QVERIFY(ReflToDensity(c.v, DENSITY_STATUS_T(s), DENSITY_FILTER_T(f), &api));
                QVERIFY(std::fabs(double(api) - density) < kRowSum);
                double refl = -1.0;
                QVERIFY(ColorMath_ReflToReflDensity(c.v, s, f, &refl));
                // The relative part vanishes at 0 %, so the fixed 1e-6 has to cover the comparison
                // with the 0.001 floor. At 100 % the bound is about 0.0025.
                QVERIFY(std::fabs(refl - std::fmax(percent, 0.001)) < percent * kRowSumRelative + 1e-6);
            }
        }
    }

    void paperEqualToSampleGivesZero_data()
    {
        QTest::addColumn<double>("centre");
        QTest::newRow("cyan ink") << 630.0;
        QTest::newRow("magenta ink") << 540.0;
        QTest::newRow("yellow ink") << 450.0;
    }
    void paperEqualToSampleGivesZero()
    {
        QFETCH(double, centre);
        const Curve c = ink(centre, 80.0);
        // The paper is a separate object, so the zero must come from equal values and not from
        // both pointers being the same.
        const Curve copy = c;
        for (int s = 0; s < 4; ++s) {
            for (int f = 0; f < 4; ++f) {
                double d = -1.0;
                QVERIFY(ColorMath_ReflToDensity(c.v, copy.v, s, f, &d));
                // QCOMPARE on doubles has a relative tolerance, which leaves no room next to 0.0.
                // The difference must be exactly zero, as it is when both curves go through the
                // same arithmetic.
                QCOMPARE(d, 0.0);
            }
        }
        DENSITYSTRUCT den;
        QVERIFY(ColorMath_ReflToDensities(c.v, copy.v, DENSITY_STATUS_E, &den));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(den.Coord[i], 0.0);
        // Spectral X subtracts the paper at the same band.
        for (int filter : {0, 10, 1}) {
            // The filters cover two kinds of input: response numbers, for which the band is
            // searched, and a plain band number such as 10.
            double d = -1.0;
            int band = -1;
            QVERIFY(ColorMath_CalculateSpectralXDensity(c.v, copy.v, filter, &d, &band));
            QCOMPARE(d, 0.0);
        }
    }

    void paperIsSubtracted()
    {
        const Curve sample = flat(10.0);
        const Curve paper = flat(50.0);
        double d = 0.0;
        QVERIFY(ColorMath_ReflToDensity(sample.v, paper.v, DENSITY_STATUS_E, CYAN_RESPONSE, &d));
        // Densities subtract: the sample has 1.0 and the paper 0.301, which leaves 0.699.
        QVERIFY(std::fabs(d - (1.0 + std::log10(0.5))) < kRowSum);
        // A sample lighter than its paper is not clamped.
        QVERIFY(ColorMath_ReflToDensity(paper.v, sample.v, DENSITY_STATUS_E, CYAN_RESPONSE, &d));
        // With the roles swapped the result is about -0.699. Callers must therefore be ready for
        // negative densities once a paper is given.
        QVERIFY(d < 0.0);
    }

    // For DENSITY_SPECTRAL the filter is a wavelength in nm, and the band is (nm - 400) / 10
    // rounded down, so 405 gives 0 and 550 gives 15. Rejected rows still carry band 0, because the
    // test writes to that band before it knows the outcome.
    void spectralDensity_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("band");
        QTest::newRow("550 nm is band 15") << 550 << true << 15;
        QTest::newRow("400 nm is band 0") << 400 << true << 0;
        QTest::newRow("700 nm is band 30") << 700 << true << 30;
        QTest::newRow("405 nm falls into band 0") << 405 << true << 0;
        QTest::newRow("a response number is no wavelength") << 2 << false << 0;
        QTest::newRow("710 nm is outside") << 710 << false << 0;
        QTest::newRow("399 nm is outside") << 399 << false << 0;
    }
    void spectralDensity()
    {
        QFETCH(int, filter);
        QFETCH(bool, ok);
        QFETCH(int, band);
        Curve c = flat(50.0);
        // One band at 1 % has density 2, while its neighbours at 50 % have 0.301. A result of 2
        // therefore proves that exactly this band was read, without averaging.
        c.v[band] = 1.0;
        double d = -1.0;
        QCOMPARE(bool(ColorMath_ReflToDensity(c.v, nullptr, DENSITY_SPECTRAL, filter, &d)), ok);
        if (ok)
            QVERIFY(std::fabs(d - 2.0) < kSinglePrecision);
    }

    void spectralDensityLimits()
    {
        Curve c = flat(0.0);
        // 150 % would give log10(1 / 1.5) = -0.176, so the 0 expected at 500 nm shows a lower
        // limit. Band 11, at 510 nm, stays at 0 % and meets the upper limit of 5.
        c.v[10] = 150.0;
        double d = -1.0;
        QVERIFY(ColorMath_ReflToDensity(c.v, nullptr, DENSITY_SPECTRAL, 500, &d));
        QCOMPARE(d, 0.0);
        QVERIFY(ColorMath_ReflToDensity(c.v, nullptr, DENSITY_SPECTRAL, 510, &d));
        QCOMPARE(d, 5.0);
        // For zero the helper itself goes up to 7, while the public call above stops at 5. Code
        // that moves from one to the other gets a different ceiling.
        QVERIFY(std::fabs(ColorMathHelper_CalculateSpectralDensity(0.0) - 7.0) < kSinglePrecision);
    }

    void statusesWithoutWeights_data()
    {
        QTest::addColumn<int>("status");
        // The upper bound comes from the enum, so a status added before eDENSITY_STATUS_NumOf gets
        // a row here and is expected to be refused until this test is changed.
        for (int s = DENSITY_STATUS_HIFI; s < eDENSITY_STATUS_NumOf; ++s)
            QTest::newRow(qPrintable(QStringLiteral("status %1").arg(s))) << s;
        QTest::newRow("status -1") << -1;
        QTest::newRow("status 15") << 15;
    }
    void statusesWithoutWeights()
    {
        QFETCH(int, status);
        const Curve c = ink(630.0, 80.0);
        // The 7.0 marks an untouched output: a refused call must return false and leave the
        // caller's value alone.
        double d = 7.0;
        QVERIFY(!ColorMath_ReflToDensity(c.v, nullptr, status, CYAN_RESPONSE, &d));
        QCOMPARE(d, 7.0);
        QVERIFY(!ColorMath_ReflToReflDensity(c.v, status, CYAN_RESPONSE, &d));
        DENSITYSTRUCT den;
        for (double& v : den.Coord)
            v = 7.0;
        // Only the return value is checked here. The fields are filled again below, so the check
        // after the CCR call does not depend on what this call left in them.
        QVERIFY(!ColorMath_ReflToDensities(c.v, nullptr, status, &den));
        // CCR densities need weighted reflectances of their status and report
        // nothing without them.
        for (double& v : den.Coord)
            v = 7.0;
        QVERIFY(!ColorMath_CalculateCCRDensities(c.v, nullptr, status, &den));
        for (double v : den.Coord)
            QCOMPARE(v, 7.0);
    }

    void filtersOutsideTheRows()
    {
        const Curve c = flat(50.0);
        double d = 7.0;
        // Filter 4 is the first past the four rows. 550 is valid as a wavelength for
        // DENSITY_SPECTRAL but not as a row of status E, so the meaning of the filter depends on
        // the status.
        QVERIFY(!ColorMath_ReflToDensity(c.v, nullptr, DENSITY_STATUS_E, 4, &d));
        QVERIFY(!ColorMath_ReflToDensity(c.v, nullptr, DENSITY_STATUS_E, 550, &d));
        QVERIFY(!ColorMath_ReflToDensity(c.v, nullptr, DENSITY_STATUS_E, -1, &d));
        QVERIFY(!ColorMath_ReflToDensity(nullptr, nullptr, DENSITY_STATUS_E, 1, &d));
        QVERIFY(!ColorMath_ReflToDensity(c.v, nullptr, DENSITY_STATUS_E, 1, nullptr));
        // One check covers all the refused calls above, since none of them may have written d.
        QCOMPARE(d, 7.0);
        float f = 7.0f;
        // The CMYK filter does not select a single row, so the call that returns one float refuses
        // it.
        QVERIFY(!ReflToDensity(c.v, DEN_STATUS_E, DENSITY_FILTER_CMYK, &f));
        QVERIFY(!ReflToDensity(nullptr, DEN_STATUS_E, DENSITY_FILTER_C, &f));
        QCOMPARE(f, 7.0f);
    }

    void reflDensityFloor()
    {
        const Curve c = flat(0.0);
        double r = 0.0;
        QVERIFY(ColorMath_ReflToReflDensity(c.v, DENSITY_STATUS_A, YELLOW_RESPONSE, &r));
        // The limit is a single-precision constant. Widened to double, 0.001f differs from 0.001
        // by about 5e-11, far beyond the relative 1e-12 that QCOMPARE allows, so the f suffix
        // matters.
        QCOMPARE(r, double(0.001f));
    }

    void densitiesBySpectralStatuses()
    {
        const Curve c = ink(630.0, 80.0);
        DENSITYSTRUCT den;
        // The ink is centred at 630 nm, band 23, yet the wavelength chosen is 620, band 22,
        // because the spectral choice lands on an even band.
        QVERIFY(ColorMath_ReflToDensities(c.v, nullptr, DENSITY_SPECTRAL, &den));
        // The wavelength chosen goes into c; the other fields copy v.
        QCOMPARE(den.c, 620.0);
        double d = 0.0;
        QVERIFY(ColorMath_ReflToDensity(c.v, nullptr, DENSITY_SPECTRAL, 620, &d));
        QCOMPARE(den.v, d);
        // Coord overlays the named fields, with v at index 0 and c at index 1. The loop starts at
        // 2 because c holds the wavelength instead of a density.
        for (int i = 2; i < 9; ++i)
            QCOMPARE(den.Coord[i], d);

        QVERIFY(ColorMath_ReflToDensities(c.v, nullptr, DENSITY_SPECTRAL_X, &den));
        // With DENSITY_SPECTRAL_X all the fields, c included, take the status T visual density.
        // The density at the peak band comes only from ColorMath_CalculateSpectralXDensity.
        QVERIFY(ColorMath_ReflToDensity(c.v, nullptr, DENSITY_STATUS_t, VISUAL_RESPONSE, &d));
        for (double v : den.Coord)
            QCOMPARE(v, d);
    }

    // Band numbers are (nm - 400) / 10. Unlike the DENSITY_SPECTRAL choice, odd bands are found
    // here: 630 nm gives 23, not 22.
    void spectralX_data()
    {
        QTest::addColumn<double>("centre");
        QTest::addColumn<int>("band");
        QTest::newRow("cyan ink: 630 nm") << 630.0 << 23;
        QTest::newRow("magenta ink: 540 nm") << 540.0 << 14;
        QTest::newRow("yellow ink: 450 nm") << 450.0 << 5;
    }
    void spectralX()
    {
        QFETCH(double, centre);
        QFETCH(int, band);
        const Curve c = ink(centre, 85.0);
        double d = 0.0;
        int found = -1;
        // CYAN_RESPONSE asks for a search and does not limit it to cyan: the magenta and yellow
        // inks are found with it as well.
        QVERIFY(ColorMath_CalculateSpectralXDensity(c.v, nullptr, CYAN_RESPONSE, &d, &found));
        QCOMPARE(found, band);
        QCOMPARE(d, ColorMathHelper_CalculateSpecDensity(c.v, band));
        // For this status the return value is a band index, whereas DENSITY_SPECTRAL returns a
        // wavelength in nm and the weighted statuses return a response number.
        QCOMPARE(ColorMath_DetermineDensityResponse(c.v, DENSITY_SPECTRAL_X, nullptr), band);
        // A named band is taken as it is; either output may be left out.
        QVERIFY(ColorMath_CalculateSpectralXDensity(c.v, nullptr, 10, &d, nullptr));
        QCOMPARE(d, ColorMathHelper_CalculateSpecDensity(c.v, 10));
        QVERIFY(ColorMath_CalculateSpectralXDensity(c.v, nullptr, 10, nullptr, &found));
        QCOMPARE(found, 10);
    }

    void spectralXOfFlatCurve()
    {
        const Curve c = flat(10.0);
        // The window reaches two bands to either side, so on bands 0 to 30 the centre may run from
        // 2 to 28.
        for (int band = 2; band <= 28; ++band)
            QVERIFY(std::fabs(ColorMathHelper_CalculateSpecDensity(c.v, band) - 1.0) < kSinglePrecision);
        // The weighted sum is not divided by its weights: 1 + 2 * 0.5 + 2 * 0.1 = 2.2, and 2.2 *
        // 10 = 22. The density above is 1.0 all the same, so the scale is removed there.
        QVERIFY(std::fabs(ColorMathHelper_CalculateWeightedRefl(c.v, 10) - 22.0) < 1e-5);
        // The band window must lie inside the curve.
        QCOMPARE(ColorMathHelper_CalculateSpecDensity(c.v, 1), 0.0);
        // A window around 29 would need band 31. The 0 returned is also the density of a 100 %
        // curve, so callers must check the band themselves.
        QCOMPARE(ColorMathHelper_CalculateSpecDensity(c.v, 29), 0.0);
    }

    void peaksOfTwoInks()
    {
        Curve c;
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
            const double nm = 400.0 + 10.0 * i;
            // Two dips to about 10 % at 450 and 630 nm in a 90 % curve, narrow enough that the
            // curve is back near 90 % between them. Low reflectance means high density, so these
            // are the two peaks.
            c.v[i] = 90.0 - 80.0 * std::exp(-std::pow((nm - 450.0) / 20.0, 2))
                - 80.0 * std::exp(-std::pow((nm - 630.0) / 20.0, 2));
        }
        // One entry per band gives ample room for the peaks, as the function is not told the size
        // of the array.
        MAXDENINFO peaks[COLORMATH_NUM_BANDS];
        int num = 0;
        QVERIFY(ColorMathHelper_FindMaxDensityPoints(c.v, peaks, &num));
        QCOMPARE(num, 2);
        QCOMPARE(peaks[0].nReflIndex, 5);
        QCOMPARE(peaks[1].nReflIndex, 23);
        QCOMPARE(peaks[2].Value, 0.0);
        // The light middle area lies 9 bands from either peak: the later wins.
        QCOMPARE(ColorMathHelper_ChooseBPWavelen(c.v, peaks, num), 1);
        // The result is an index into peaks, not a band. With a count of 1 the second entry is
        // ignored although it is still filled.
        QCOMPARE(ColorMathHelper_ChooseBPWavelen(c.v, peaks, 1), 0);
    }

    // The response column holds whatever the status returns: a response number for weighted
    // statuses, a wavelength for DENSITY_SPECTRAL.
    void dominantResponse_data()
    {
        QTest::addColumn<double>("centre");
        QTest::addColumn<double>("depth");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("response");
        QTest::newRow("cyan ink, status E") << 630.0 << 85.0 << int(DENSITY_STATUS_E) << int(CYAN_RESPONSE);
        QTest::newRow("magenta ink, status T") << 540.0 << 85.0 << int(DENSITY_STATUS_t) << int(MAGENTA_RESPONSE);
        QTest::newRow("yellow ink, status A") << 450.0 << 85.0 << int(DENSITY_STATUS_A) << int(YELLOW_RESPONSE);
        QTest::newRow("yellow ink, status I") << 450.0 << 85.0 << int(DENSITY_STATUS_I) << int(YELLOW_RESPONSE);
        QTest::newRow("cyan ink, spectral: its even band") << 630.0 << 85.0 << int(DENSITY_SPECTRAL) << 620;
        QTest::newRow("magenta ink, spectral") << 540.0 << 85.0 << int(DENSITY_SPECTRAL) << 540;
        // A pale tint passes the greyness test (about 75) but its chroma (1.4)
        // is under the achromatic line at L 96 (1.67): visual. The chroma test
        // works on the curve as fractions.
        QTest::newRow("pale cyan tint is achromatic") << 630.0 << 4.0 << int(DENSITY_STATUS_E) << int(VISUAL_RESPONSE);
        QTest::newRow("light cyan tint is chromatic") << 630.0 << 10.0 << int(DENSITY_STATUS_E) << int(CYAN_RESPONSE);
        QTest::newRow("grey is visual") << 630.0 << 0.0 << int(DENSITY_STATUS_E) << int(VISUAL_RESPONSE);
        // A known status without weights gives INVALID_RESPONSE, while the unknown number 15 in
        // the next row falls back to visual, so the two cases cannot be handled alike.
        QTest::newRow("Hi-Fi has no weights") << 630.0 << 85.0 << int(DENSITY_STATUS_HIFI) << int(INVALID_RESPONSE);
        QTest::newRow("status 15") << 630.0 << 85.0 << 15 << int(VISUAL_RESPONSE);
    }
    void dominantResponse()
    {
        QFETCH(double, centre);
        QFETCH(double, depth);
        QFETCH(int, status);
        QFETCH(int, response);
        const Curve c = ink(centre, depth);
        QCOMPARE(ColorMath_DetermineDensityResponse(c.v, status, nullptr), response);
    }

    void dominantResponseWithPaper()
    {
        const Curve c = ink(540.0, 85.0, 45.0, 85.0);
        const Curve paper = flat(90.0);
        QCOMPARE(ColorMath_DetermineDensityResponse(c.v, DENSITY_STATUS_E, paper.v), int(MAGENTA_RESPONSE));
        // A sample equal to its paper has nothing but grey left.
        QCOMPARE(ColorMath_DetermineDensityResponse(paper.v, DENSITY_STATUS_E, paper.v), int(VISUAL_RESPONSE));
        // A null curve also gives visual, which a caller cannot tell from a real grey.
        QCOMPARE(ColorMath_DetermineDensityResponse(nullptr, DENSITY_STATUS_E, paper.v), int(VISUAL_RESPONSE));
    }

    void paperAdjustment()
    {
        const Curve c = ink(540.0, 60.0);
        Curve out = flat(-1.0);
        // A sample that equals its paper comes back unchanged, not as 100 % white. Presetting out
        // to -1 exposes bands that were not written.
        ColorMathHelper_AdjustForPaperRefls(c.v, c.v, out.v);
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            QVERIFY(std::fabs(out.v[i] - c.v[i]) < c.v[i] * 1e-6);
        // Against a 100 % paper a 10 % band (density 1 > 0.5) goes to 1 %;
        // a 50 % band (density 0.3) to 100/10^(3 * 0.301) = 12.5 %.
        Curve sample = flat(10.0);
        sample.v[3] = 50.0;
        const Curve paper = flat(100.0);
        ColorMathHelper_AdjustForPaperRefls(sample.v, paper.v, out.v);
        // As fractions, the dark band is squared, 0.1^2 = 0.01, and the lighter one cubed, 0.5^3 =
        // 0.125. Having both in one curve shows that the factor is chosen band by band.
        QVERIFY(std::fabs(out.v[0] - 1.0) < 1e-5);
        QVERIFY(std::fabs(out.v[3] - 12.5) < 1e-4);
    }

    void chromaticity_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("targetL");
        QTest::addColumn<bool>("chromatic");
        // C 8 against the line C = 12.6 - 0.1143 L.
        QTest::newRow("C 8 at L 10 (tolerance 11.46)") << 0.008 << 10.0 << false;
        QTest::newRow("C 8 at L 50 (tolerance 6.89)") << 0.16 << 50.0 << true;
    }
    // Both rows have the same chroma of 8 and differ only in lightness, so the different verdicts
    // must come from the sloping tolerance line.
    void chromaticity()
    {
        QFETCH(double, level);
        QFETCH(double, targetL);
        QFETCH(bool, chromatic);
        // A flat curve with a long-wave step, the step sized for C 8.
        auto curve = [level](double step) {
            Curve c = flat(level);
            // Band 18 is 580 nm, so the raised part covers 580 to 700 nm.
            for (int i = 18; i < COLORMATH_NUM_BANDS; ++i)
                c.v[i] = level + step;
            return c;
        };
        double lo = 0.0;
        double hi = 0.5;
        // Bisection relies on chroma growing with the step and reaching 8 between 0 and 0.5. Sixty
        // halvings shrink the interval to about 4e-19, so lo and hi end up practically equal.
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2;
            const Curve c = curve(mid);
            CIELCHCOORD lch;
            QVERIFY(ColorMath_ReflToCIELCH(c.v, D65_10, &lch));
            (lch.C < 8.0 ? lo : hi) = mid;
        }
        const Curve c = curve(hi);
        CIELCHCOORD lch;
        QVERIFY(ColorMath_ReflToCIELCH(c.v, D65_10, &lch));
        // Guards the construction before the verdict is tested. Within 2 of the target L the
        // tolerance runs from 11.23 to 11.69 near L 10 and from 6.66 to 7.11 near L 50, so C 8
        // stays on the same side of the line.
        QVERIFY2(std::fabs(lch.C - 8.0) < 1e-3 && std::fabs(lch.L - targetL) < 2.0,
                 qPrintable(QStringLiteral("L %1 C %2").arg(lch.L).arg(lch.C)));
        QCOMPARE(bool(ColorMath_IsChromatic(c.v, D65_10)), chromatic);
        const Curve grey = flat(level);
        QVERIFY(!ColorMath_IsChromatic(grey.v, D65_10));
        QVERIFY(!ColorMath_IsChromatic(grey.v, 32));
    }

    void normalizedWeights_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("response");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("peak");
        QTest::addColumn<double>("end");
        QTest::newRow("A cyan") << 0 << 1 << 600.0 << 620.0 << 700.0;
        QTest::newRow("A yellow, negative tail") << 0 << 3 << 420.0 << 440.0 << 500.0;
        QTest::newRow("E cyan starts at its small weights") << 1 << 1 << 560.0 << 600.0 << 700.0;
        QTest::newRow("I magenta, first of two equal peaks") << 2 << 2 << 520.0 << 530.0 << 550.0;
        QTest::newRow("T yellow") << 3 << 3 << 400.0 << 460.0 << 550.0;
        // One visual row is enough, because that row is the same in all four statuses.
        QTest::newRow("visual") << 1 << 0 << 400.0 << 570.0 << 700.0;
    }
    void normalizedWeights()
    {
        QFETCH(int, status);
        QFETCH(int, response);
        QFETCH(double, start);
        QFETCH(double, peak);
        QFETCH(double, end);
        double w[COLORMATH_NUM_BANDS];
        double s = 0, p = 0, e = 0;
        QVERIFY(ColorMath_GetNormalizedDensityWeights(status, response, w, &s, &p, &e));
        QCOMPARE(s, start);
        QCOMPARE(p, peak);
        QCOMPARE(e, end);
        // The weights are scaled so that the largest becomes 100, whatever its size in the table.
        QCOMPARE(*std::max_element(std::begin(w), std::end(w)), 100.0);
        // The three wavelengths are optional outputs, but the weight array is not: a null there is
        // refused below.
        QVERIFY(ColorMath_GetNormalizedDensityWeights(status, response, w, nullptr, nullptr, nullptr));
        QVERIFY(!ColorMath_GetNormalizedDensityWeights(4, response, w, &s, &p, &e));
        QVERIFY(!ColorMath_GetNormalizedDensityWeights(status, 4, w, &s, &p, &e));
        QVERIFY(!ColorMath_GetNormalizedDensityWeights(status, response, nullptr, &s, &p, &e));
    }

    void integratedReflectance()
    {
        double r = 0.0;
        // Largest A cyan weight 32156: 10^7 / (32156 * 10).
        QVERIFY(ColorMath_DensitytoIntegratedRefl(1.0, 0, 1, &r));
        // About 31.1.
        QVERIFY(std::fabs(r - 1e7 / (32156.0 * 10.0)) < 1e-4);
        // Density 0, the visual response 0, a status past the four tables and a null output are
        // each refused.
        QVERIFY(!ColorMath_DensitytoIntegratedRefl(0.0, 0, 1, &r));
        QVERIFY(!ColorMath_DensitytoIntegratedRefl(1.0, 0, 0, &r));
        QVERIFY(!ColorMath_DensitytoIntegratedRefl(1.0, 4, 1, &r));
        QVERIFY(!ColorMath_DensitytoIntegratedRefl(1.0, 0, 1, nullptr));
    }

    // Index 0 is the visual field and takes part only when asked for. The minimum skips zero
    // fields, as the first row shows: 0.3 wins although five zeros follow.
    void densityMaxAndMin_data()
    {
        QTest::addColumn<QVector<double>>("fields");
        QTest::addColumn<bool>("useVisual");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("maxIndex");
        QTest::addColumn<double>("min");
        QTest::addColumn<int>("minIndex");
        QTest::newRow("visual ignored") << QVector<double>{2.0, 1.2, 0.5, 0.3, 0, 0, 0, 0, 0} << false << 1.2 << 1 << 0.3 << 3;
        QTest::newRow("visual counted") << QVector<double>{2.0, 1.2, 0.5, 0.3, 0, 0, 0, 0, 0} << true << 2.0 << 0 << 0.3 << 3;
        QTest::newRow("first of equals") << QVector<double>{0, 0.7, 0.7, 0.2, 0, 0, 0, 0, 0.2} << false << 0.7 << 1 << 0.2 << 3;
        // The maximum starts at 0 and a field must exceed it, so negative fields do not count. The
        // minimum does accept them and finds -0.1.
        QTest::newRow("nothing above 0 leaves the index") << QVector<double>{0, -0.1, 0, 0, 0, 0, 0, 0, 0} << false << 0.0 << -5 << -0.1 << 1;
        // With no field to choose, the minimum keeps its starting value of 100. Callers have to
        // recognise this by the unchanged index.
        QTest::newRow("all zero") << QVector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0} << true << 0.0 << -5 << 100.0 << -5;
    }
    void densityMaxAndMin()
    {
        QFETCH(QVector<double>, fields);
        QFETCH(bool, useVisual);
        QFETCH(double, max);
        QFETCH(int, maxIndex);
        QFETCH(double, min);
        QFETCH(int, minIndex);
        DENSITYSTRUCT d;
        for (int i = 0; i < 9; ++i)
            d.Coord[i] = fields[i];
        double v = 0.0;
        // -5 is no field index, so finding it afterwards proves that the function left the index
        // alone.
        int32_t index = -5;
        ColorMathHelper_FindDensityMax(&d, &v, &index, useVisual ? 1 : 0);
        QCOMPARE(v, max);
        QCOMPARE(index, maxIndex);
        index = -5;
        // v still holds the maximum here. In the all-zero row that is 0, so the expected 100 shows
        // that the value is written even when the index is not.
        ColorMathHelper_FindDensityMin(&d, &v, &index, useVisual ? 1 : 0);
        QCOMPARE(v, min);
        QCOMPARE(index, minIndex);
    }

    // The same text goes through both lookups, which are independent: a short name such as C or E
    // is valid in both with unrelated numbers. Unknown names give -1, and matching is exact.
    void names_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("response");
        QTest::newRow("C: Hexachrome status, cyan response") << QByteArray("C") << 7 << 1;
        QTest::newRow("E: status E, Hex green") << QByteArray("E") << 1 << 8;
        QTest::newRow("Status A") << QByteArray("Status A") << 0 << -1;
        QTest::newRow("Spectral X") << QByteArray("Spectral X") << 5 << -1;
        QTest::newRow("HIFI") << QByteArray("HIFI") << 6 << -1;
        QTest::newRow("HEX") << QByteArray("HEX") << 7 << -1;
        QTest::newRow("Hex Orange") << QByteArray("Hex Orange") << -1 << 7;
        QTest::newRow("V") << QByteArray("V") << -1 << 0;
        QTest::newRow("B") << QByteArray("B") << -1 << 6;
        QTest::newRow("letter case matters") << QByteArray("status a") << -1 << -1;
        QTest::newRow("cyan in lower case") << QByteArray("cyan") << -1 << -1;
        QTest::newRow("empty") << QByteArray("") << -1 << -1;
    }
    void names()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, status);
        QFETCH(int, response);
        QCOMPARE(ColorMath_StatusNameToIndex(name.constData()), status);
        QCOMPARE(ColorMath_ResponseNameToIndex(name.constData()), response);
    }

    void tablesAndConstants()
    {
        // A null pointer is a separate case from the empty name above, for which constData() still
        // returns a valid pointer.
        QCOMPARE(ColorMath_StatusNameToIndex(nullptr), -1);
        QCOMPARE(ColorMath_GetNumStatuses(), 15);
        QCOMPARE(ColorMath_GetNumResponses(), 4);
        QCOMPARE(ColorMath_GetNumStatusResponses(6), 7);
        QCOMPARE(ColorMath_GetNumStatusResponses(7), 6);
        QCOMPARE(ColorMath_GetNumStatusResponses(4), 0);
        QCOMPARE(ColorMath_GetNumStatusResponses(11), 4);
        QCOMPARE(ColorMath_GetNumStatusResponses(15), 0);
        QCOMPARE(ColorMath_GetNumStatusResponses(-1), 0);
        // The result is indexed directly, so the name functions must return a valid pointer and
        // not null.
        QCOMPARE(ColorMath_GetStatusName(1)[0], '\0');
        QCOMPARE(ColorMath_GetResponseName(1)[0], '\0');
        int r = -1;
        QCOMPARE(ColorMath_GetStatusResponseName(6, 3, &r)[0], '\0');
        QCOMPARE(r, 3);
        r = -1;
        ColorMath_GetStatusResponseName(6, 4, &r);
        QCOMPARE(r, -1);
        ColorMath_GetStatusResponseName(15, 0, &r);
        QCOMPARE(r, -1);
        ColorMath_GetStatusResponseName(6, 0, nullptr);

        double a[5] = {0, 0, 0, 0, 0};
        ColorMath_GetAChromaticConstants(&a[0], &a[1], &a[2], &a[3]);
        QCOMPARE(a[0], 84.0);
        QCOMPARE(a[1], 14.0);
        QCOMPARE(a[2], 3.0);
        QCOMPARE(a[3], 11.0);
        ColorMath_GetSpectralXConstants(&a[0], &a[1], &a[2], &a[3], &a[4]);
        QCOMPARE(a[0], 2.0);
        QCOMPARE(a[1], 84.0);
        // The last three values are the window weights for the centre band and its neighbours at
        // distance one and two, the same that add up to 2.2 in spectralXOfFlatCurve.
        QCOMPARE(a[2], 1.0);
        QCOMPARE(a[3], 0.5);
        QCOMPARE(a[4], 0.1);
        ColorMath_GetSpectralXConstants(nullptr, nullptr, nullptr, nullptr, nullptr);

        double centres[3] = {0, 0, 0};
        double weights[21];
        // The marker value lets the check after both calls detect a write by either of them.
        std::fill(std::begin(weights), std::end(weights), -1.0);
        ColorMath_GetHiFiConstants(centres, weights);
        QCOMPARE(centres[0], 530.0);
        QCOMPARE(centres[1], 630.0);
        QCOMPARE(centres[2], 620.0);
        ColorMath_GetHexachromeConstants(centres, weights);
        QCOMPARE(centres[0], 440.0);
        QCOMPARE(centres[1], 630.0);
        // No Hi-Fi or Hexachrome rows: the weights stay unwritten.
        for (double w : weights)
            QCOMPARE(w, -1.0);

        const Curve ramp = [] {
            Curve c;
            for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
                c.v[i] = i;
            return c;
        }();
        // On the ramp each band equals its index, so the area is a plain sum with both ends
        // included: 2 + 3 + 4 = 9, and 0 to 30 give 465. An end of 31 is past the last band and
        // gives 0.
        QCOMPARE(ColorMath_FindArea(ramp.v, 2, 4), 9.0);
        QCOMPARE(ColorMath_FindArea(ramp.v, 0, 30), 465.0);
        QCOMPARE(ColorMath_FindArea(ramp.v, 0, 31), 0.0);
    }

    void cmykFacade()
    {
        Curve c = flat(10.0);
        COLORSPACE_OBJECT_T out;
        QVERIFY(ColorAPI_GetCMYKValues(c.v, &out));
        QVERIFY(std::fabs(out.ColorVal1 - 1.0f) < 1e-5f);
        QVERIFY(std::fabs(out.ColorVal2 - 1.0f) < 1e-5f);
        QVERIFY(std::fabs(out.ColorVal3 - 1.0f) < 1e-5f);
        QVERIFY(std::fabs(out.ColorVal4 - 1.0f) < 1e-5f);
        const Curve cyan = ink(630.0, 80.0);
        // The function takes a non-const pointer but must only read the curve: cyan is a const
        // object, and writing to it would be undefined behaviour.
        QVERIFY(ColorAPI_GetCMYKValues(const_cast<double*>(cyan.v), &out));
        double d = 0.0;
        QVERIFY(ColorMath_ReflToDensity(cyan.v, nullptr, DENSITY_STATUS_E, CYAN_RESPONSE, &d));
        // Ties the facade to status E without a paper: its first value is the cyan density of that
        // status.
        QVERIFY(std::fabs(double(out.ColorVal1) - d) < 1e-5);
        QVERIFY(out.ColorVal1 > out.ColorVal2 && out.ColorVal1 > out.ColorVal3);
        QVERIFY(!ColorAPI_GetCMYKValues(nullptr, &out));
        QVERIFY(!ColorAPI_GetCMYKValues(c.v, nullptr));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file. It brings in the meta-object code through which Qt Test finds the slots.
VELMARIN_TEST_GUILESS_MAIN(TestColorMathDensity)
#include "tst_colormath_density.moc"

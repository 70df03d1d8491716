/*
 * Tests the print functions of the colour library: trap, hue error and grayness, dot area and
 * gain, n factor, print contrast, cast and brightness, ink combination and polarised readings.
 * Density formulas are checked first against hand-worked or recomputed numbers. The curve versions
 * are then checked by building synthetic curves and comparing the result with the density formula
 * or with a value known from the way the curves were made. Outputs are often preset to odd values
 * such as 7.0 or 99, so a test can tell whether a call wrote them. The test functions share no
 * mutable state and can run in any order.
 */
#include "ColorMathPrint.h"
#include "ColorTestCurves.h"
#include "TestSupport.h"

#include <cmath>

namespace {

// Half a unit in the second decimal: 55.42 stands for 55.4236, which is off by 0.0036 and still
// passes.
const double kPrintedDigits = 0.005;   // values given to two decimals
// Used as a relative bound, multiplied by the band value it is compared with.
const double kSinglePrecision = 1e-5;
// Dot area -> density -> dot area: single-precision power and logarithm.
const double kRoundTripDotArea = 1e-3;

using ColorTestCurves::Curve;
using ColorTestCurves::flat;
using ColorTestCurves::ink;

// The three trap formulas share this signature, so a data row can choose one by its index.
typedef bool_t (*TrapFn)(double, double, double, double*);

} // namespace

// Qt Test runs a slot named with the suffix _data first, then calls the slot without the suffix
// once for each row. QFETCH finds a column by its name and type, so both must match the addColumn
// call.
class TestColorMathPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    // Densities are given in the order overprint, ink over, ink under. In rows with ok false the
    // trap column is not read, because trap() then expects the preset value instead.
    void trap_data()
    {
        QTest::addColumn<int>("formula");
        QTest::addColumn<double>("op");
        QTest::addColumn<double>("over");
        QTest::addColumn<double>("under");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("trap");
        // 0 Preucil, 1 Brunner, 2 Ritz
        QTest::newRow("Preucil 1.5 / 1.0 / 1.0") << 0 << 1.5 << 1.0 << 1.0 << true << 50.0;
        // Preucil is 100 * (op - under) / over, so 100 * (1.5 - 1.0) / 1.0 gives 50 in the row
        // above, and an over of 0 leaves nothing to divide by.
        QTest::newRow("Preucil over 0") << 0 << 1.5 << 0.0 << 1.0 << false << 0.0;
        // The divisor uses the sum of both inks, 1.0 + 1.0: 100 * 0.968377 / 0.99 is about 97.82.
        QTest::newRow("Brunner") << 1 << 1.5 << 1.0 << 1.0 << true
                                 << 100.0 * (1 - std::pow(10, -1.5)) / (1 - std::pow(10, -2.0));
        QTest::newRow("Brunner over 0") << 1 << 1.5 << 0.0 << 1.0 << false << 0.0;
        // 1.0 and -1.0 add up to 0, so the divisor 1 - 10^0 is 0 although neither density is.
        QTest::newRow("Brunner zero divisor") << 1 << 1.5 << 1.0 << -1.0 << false << 0.0;
        // The exponent in the numerator is the difference 1.5 - 1.0 = 0.5: 100 * 0.683772 / 0.9 is
        // about 75.97.
        QTest::newRow("Ritz") << 2 << 1.5 << 1.0 << 1.0 << true
                              << 100.0 * (1 - std::pow(10, -0.5)) / (1 - std::pow(10, -1.0));
    }
    void trap()
    {
        QFETCH(int, formula);
        QFETCH(double, op);
        QFETCH(double, over);
        QFETCH(double, under);
        QFETCH(bool, ok);
        QFETCH(double, trap);
        // The order must follow the formula numbers of trap_data(), since the column indexes this
        // array directly.
        static const TrapFn kFns[] = {ColorMath_DensityToPreucilTrap, ColorMath_DensityToBrunnerTrap,
                                      ColorMath_DensityToRitzTrap};
        // The preset 7.0 must survive a failed call: these functions write their result only when
        // they succeed.
        double t = 7.0;
        QCOMPARE(bool(kFns[formula](op, over, under, &t)), ok);
        if (ok)
            QVERIFY2(std::fabs(t - trap) < 1e-4, qPrintable(QString::number(t, 'f', 6)));
        else
            QCOMPARE(t, 7.0);
        // A missing output is refused in every row, including those whose densities are valid.
        QVERIFY(!kFns[formula](op, over, under, nullptr));
        // ColorMath_DensityToTrap has to agree with the Preucil formula, in its success flag and,
        // where it succeeds, in its value.
        if (formula == 0) {
            double same = 0.0;
            QCOMPARE(bool(ColorMath_DensityToTrap(op, over, under, &same)), ok);
            if (ok)
                QCOMPARE(same, t);
        }
    }

    // Each failing row breaks one part of the formula that newsTrap() recomputes, so a failure
    // points to a single guard.
    void newsTrap_data()
    {
        QTest::addColumn<double>("op");
        QTest::addColumn<double>("over");
        QTest::addColumn<double>("under");
        QTest::addColumn<double>("dmax");
        QTest::addColumn<bool>("ok");
        // Worked through: ln(0.5 / 0.6 + 1) = 0.6061 and ln(1.0 / 1.0 + 1) = 0.6931, which gives a
        // trap of about 87.45.
        QTest::newRow("ordinary") << 1.4 << 1.0 << 0.9 << 2.0 << true;
        // Here dmax - over is 0, which divides by zero inside the lower logarithm.
        QTest::newRow("Dmax equal to the ink over") << 1.4 << 1.0 << 0.9 << 1.0 << false;
        // Here dmax - op is 0, the same problem inside the upper logarithm.
        QTest::newRow("Dmax equal to the overprint") << 1.4 << 1.0 << 0.9 << 1.4 << false;
        // The lower logarithm becomes ln(0 + 1) = 0, and that is the divisor of the whole ratio.
        QTest::newRow("over 0") << 1.4 << 0.0 << 0.9 << 2.0 << false;
        // (1.4 - 3.0) / (2.0 - 1.4) + 1 is about -1.67, which has no real logarithm.
        QTest::newRow("logarithm of a negative value") << 1.4 << 1.0 << 3.0 << 2.0 << false;
    }
    void newsTrap()
    {
        QFETCH(double, op);
        QFETCH(double, over);
        QFETCH(double, under);
        QFETCH(double, dmax);
        QFETCH(bool, ok);
        double t = 7.0;
        QCOMPARE(bool(ColorMath_DensityToNewsTrap(op, over, under, dmax, &t)), ok);
        if (ok) {
            // The base of the logarithm cancels out in the ratio, so the natural one serves here
            // whatever base the function uses.
            const double expected
                = 100.0 * std::log((op - under) / (dmax - op) + 1.0) / std::log(over / (dmax - over) + 1.0);
            QVERIFY(std::fabs(t - expected) < 1e-4);
        } else {
            // As with the other trap formulas, a refused input leaves the output as it was.
            QCOMPARE(t, 7.0);
        }
    }

    // Takes trap from three curves and a paper, then rebuilds it from three separate densities
    // over that paper, so both routes must use the same filter and the same paper correction.
    void trapFromCurves()
    {
        const Curve paper = flat(90.0);
        const Curve yellow = ink(450.0, 80.0);
        const Curve magenta = ink(540.0, 80.0);
        Curve overprint;
        // The overprint is computed from the two inks, not measured, so the test needs no stored
        // curve.
        QVERIFY(ColorMath_CombineInkColors(yellow.v, magenta.v, overprint.v));
        double t = 0.0;
        // Magenta printed over yellow, measured through the green filter.
        QVERIFY(ColorMath_ReflToTrap(magenta.v, yellow.v, overprint.v, paper.v, DENSITY_STATUS_E, MAGENTA_RESPONSE, &t));
        // The literal 1 and 2 have to select the same status and response as the two names in the
        // call above. The 1e-9 comparison below depends on it.
        double dOp = 0, dTop = 0, dBottom = 0;
        QVERIFY(ColorMath_ReflToDensity(overprint.v, paper.v, 1, 2, &dOp));
        QVERIFY(ColorMath_ReflToDensity(magenta.v, paper.v, 1, 2, &dTop));
        QVERIFY(ColorMath_ReflToDensity(yellow.v, paper.v, 1, 2, &dBottom));
        // This is the Preucil formula with magenta as the ink over and yellow as the ink under.
        QVERIFY(std::fabs(t - 100.0 * (dOp - dBottom) / dTop) < 1e-9);
        // A loose plausibility range: the exact check above would also pass if both routes were
        // wrong in the same way.
        QVERIFY(t > 50.0 && t < 150.0);
        // Status 15 is refused here, and likewise in the other curve tests that pass it.
        QVERIFY(!ColorMath_ReflToTrap(magenta.v, yellow.v, overprint.v, paper.v, 15, 2, &t));
        QVERIFY(!ColorMath_ReflToTrap(magenta.v, nullptr, overprint.v, paper.v, 1, 2, &t));
    }

    // Grayness is 100 * min / max and hue error is 100 * (mid - min) / (max - min). For 1.2, 0.5,
    // 0.3 that is 0.3 / 1.2 = 25 % and 0.2 / 0.9 = 22.2222 %. The direction goes from the ink with
    // the highest density towards the middle one.
    void hueErrorAndGrayness_data()
    {
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("grayness");
        QTest::addColumn<double>("hueError");
        QTest::addColumn<uint>("direction");
        QTest::newRow("C 1.2 M 0.5 Y 0.3") << 1.2 << 0.5 << 0.3 << 25.0 << 22.2222 << uint(eCyanToMagenta);
        // With max equal to min the hue error would be 0 / 0. The function has to succeed all the
        // same, with 100 for both values and this fixed direction.
        QTest::newRow("equal densities") << 0.8 << 0.8 << 0.8 << 100.0 << 100.0 << uint(eYellowToCyan);
        QTest::newRow("cyan leaning to yellow") << 1.2 << 0.3 << 0.5 << 25.0 << 22.2222 << uint(eCyanToYellow);
        // Grayness is about 14.29 and hue error about 33.33. Swapping the cyan and yellow
        // densities, as in the next row, changes only the direction.
        QTest::newRow("magenta to yellow") << 0.2 << 1.4 << 0.6 << 100.0 * 0.2 / 1.4 << 100.0 * 0.4 / 1.2 << uint(eMagentaToYellow);
        QTest::newRow("magenta to cyan") << 0.6 << 1.4 << 0.2 << 100.0 * 0.2 / 1.4 << 100.0 * 0.4 / 1.2 << uint(eMagentaToCyan);
        QTest::newRow("yellow to magenta") << 0.1 << 0.3 << 1.1 << 100.0 * 0.1 / 1.1 << 20.0 << uint(eYellowToMagenta);
    }
    void hueErrorAndGrayness()
    {
        QFETCH(double, c);
        QFETCH(double, m);
        QFETCH(double, y);
        QFETCH(double, grayness);
        QFETCH(double, hueError);
        QFETCH(uint, direction);
        double g = 0.0;
        double h = 0.0;
        // 99 is preset so that a direction which was never written fails the comparison.
        unsigned int dir = 99;
        QVERIFY(ColorMath_DensityToHueGrayDirection(c, m, y, &g, &h, &dir));
        QVERIFY2(std::fabs(g - grayness) < 1e-3, qPrintable(QString::number(g)));
        QVERIFY2(std::fabs(h - hueError) < 1e-3, qPrintable(QString::number(h)));
        QCOMPARE(dir, direction);
        double g2 = 0.0;
        double h2 = 0.0;
        dir = 99;
        // Adding a paper density to each ink and passing the same paper must give back the first
        // result. The subtraction leaves only rounding in the last digits, hence 1e-9 instead of
        // an exact match.
        QVERIFY(ColorMath_DensityMinusPaperToHueGrayDirection(c + 0.1, m + 0.05, y + 0.02, 0.1, 0.05, 0.02, &g2, &h2, &dir));
        QVERIFY(std::fabs(g2 - g) < 1e-9 && std::fabs(h2 - h) < 1e-9);
        QCOMPARE(dir, direction);
        // Each output pointer is required: a null direction fails here, and a null grayness fails
        // in the call below.
        QVERIFY(!ColorMath_DensityToHueGrayDirection(c, m, y, &g, &h, nullptr));
        QVERIFY(!ColorMath_DensityToHueGray(c, m, y, nullptr, &h));
    }

    // When the middle density comes close to the highest, the colour counts as a mix of two inks
    // and the direction starts from blue, green or red. The first row has a hue error of 22.2 %,
    // the others lie between 77.8 % and 80 %. The target is still the ink with the middle density.
    void directionOfMixedColours_data()
    {
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("y");
        QTest::addColumn<uint>("direction");
        QTest::newRow("cyan, small error: stays") << 1.2 << 0.5 << 0.3 << uint(eCyanToMagenta);
        QTest::newRow("blue (cyan and magenta)") << 1.2 << 1.0 << 0.3 << uint(eBlueToMagenta);
        QTest::newRow("green (cyan and yellow)") << 1.2 << 0.3 << 1.0 << uint(eGreenToYellow);
        QTest::newRow("red (magenta and yellow)") << 0.2 << 1.2 << 1.0 << uint(eRedToYellow);
        QTest::newRow("blue (magenta and cyan)") << 1.0 << 1.2 << 0.2 << uint(eBlueToCyan);
        QTest::newRow("red (yellow and magenta)") << 0.2 << 1.0 << 1.2 << uint(eRedToMagenta);
        QTest::newRow("green (yellow and cyan)") << 1.0 << 0.2 << 1.2 << uint(eGreenToCyan);
    }
    void directionOfMixedColours()
    {
        QFETCH(double, c);
        QFETCH(double, m);
        QFETCH(double, y);
        QFETCH(uint, direction);
        CIECMYCOORD cmy;
        cmy.C = c;
        cmy.M = m;
        cmy.Y = y;
        unsigned int dir = 99;
        // Unlike the hue error functions, this one takes the three densities as one structure and
        // returns the direction alone.
        QVERIFY(ColorMath_GetDirectionDensity(&cmy, &dir));
        QCOMPARE(dir, direction);
    }

    // The curve version must equal taking the three densities first and passing them to the
    // density version.
    void hueGrayFromCurves()
    {
        const Curve cyan = ink(630.0, 85.0);
        double g = 0.0;
        double h = 0.0;
        QVERIFY(ColorMath_ReflToHueGray(cyan.v, nullptr, DENSITY_STATUS_E, &g, &h));
        DENSITYSTRUCT d;
        QVERIFY(ColorMath_ReflToDensities(cyan.v, nullptr, DENSITY_STATUS_E, &d));
        double g2 = 0.0;
        double h2 = 0.0;
        QVERIFY(ColorMath_DensityToHueGray(d.c, d.m, d.y, &g2, &h2));
        // QCOMPARE on doubles allows a relative difference of about 1e-12, so this asks for the
        // same calculation and not merely a similar result.
        QCOMPARE(g, g2);
        QCOMPARE(h, h2);
        // A strongly coloured cyan has one high density and a much lower minimum, which keeps
        // grayness small.
        QVERIFY(g < 20.0);
        // Hi-Fi and Hexachrome are measured with status E.
        QVERIFY(ColorMath_ReflToHueGray(cyan.v, nullptr, DENSITY_STATUS_HIFI, &g2, &h2));
        QCOMPARE(g2, g);
        QVERIFY(ColorMath_ReflToHueGray(cyan.v, nullptr, DENSITY_STATUS_HEXACHROME, &g2, &h2));
        QCOMPARE(h2, h);
        // These three statuses are refused: hue error and grayness are not offered for every
        // density status.
        QVERIFY(!ColorMath_ReflToHueGray(cyan.v, nullptr, DENSITY_SPECTRAL_X, &g2, &h2));
        QVERIFY(!ColorMath_ReflToHueGray(cyan.v, nullptr, 15, &g2, &h2));
        QVERIFY(!ColorMath_ReflToHueGray(cyan.v, nullptr, DENSITY_STATUS_M, &g2, &h2));
    }

    // The area is 100 * (1 - 10^(-tint/n)) / (1 - 10^(-solid/n)). With n = 1 this is
    // Murray-Davies: 0.498813 / 0.9 gives 55.42. Equal tint and solid give 100 for any n, and a
    // tint of 0 gives 0.
    void dotArea_data()
    {
        QTest::addColumn<double>("solid");
        QTest::addColumn<double>("tint");
        QTest::addColumn<double>("n");
        QTest::addColumn<double>("area");
        QTest::newRow("Murray-Davies 1.0 / 0.3") << 1.0 << 0.3 << 1.0 << 55.42;
        QTest::newRow("solid as tint") << 1.4 << 1.4 << 1.7 << 100.0;
        QTest::newRow("paper as tint") << 1.4 << 0.0 << 1.7 << 0.0;
        // A solid of density 0 makes the divisor 0. The call is still expected to succeed and
        // report full coverage.
        QTest::newRow("solid of density 0") << 0.0 << 0.3 << 1.0 << 100.0;
    }
    void dotArea()
    {
        QFETCH(double, solid);
        QFETCH(double, tint);
        QFETCH(double, n);
        QFETCH(double, area);
        double a = 0.0;
        QVERIFY(ColorMath_DensityToDotArea(solid, tint, n, &a));
        QVERIFY2(std::fabs(a - area) < kPrintedDigits, qPrintable(QString::number(a, 'f', 5)));
    }

    // The two directions behave differently on failure: the area function writes 100, while its
    // inverse leaves the output alone.
    void dotAreaGuards()
    {
        double a = 7.0;
        QVERIFY(!ColorMath_DensityToDotArea(1.0, 0.3, 0.0, &a));
        // An n of 0 cannot divide the densities. The call returns false but has replaced the
        // preset 7.0 with 100, so callers must check the return value.
        QCOMPARE(a, 100.0);
        QVERIFY(!ColorMath_DensityToDotArea(1.0, 0.3, 1.0, nullptr));
        double t = 7.0;
        QVERIFY(!ColorMath_DensityFromDotArea(1.0, 50.0, 0.0, &t));
        // An area beyond what the solid reaches has no tint density.
        QVERIFY(!ColorMath_DensityFromDotArea(1.0, 120.0, 1.0, &t));
        // Both refusals left t untouched. For 120 % the inverse would need the logarithm of 1 -
        // 1.2 * 0.9 = -0.08.
        QCOMPARE(t, 7.0);
        // The inverse of the table value: -log10(1 - 0.5542 * 0.9) is about 0.29997.
        QVERIFY(ColorMath_DensityFromDotArea(1.0, 55.42, 1.0, &t));
        QVERIFY2(std::fabs(t - 0.3) < 0.0005, qPrintable(QString::number(t, 'f', 6)));
    }

    // Sweeps 4 n values, 4 solids and 21 areas, both ends included, and keeps only the largest
    // error in percentage points, so that one figure describes the whole range.
    void dotAreaRoundTrip()
    {
        double worst = 0.0;
        QString where;
        for (double n : {1.0, 1.7, 2.5, 9.0}) {
            for (double solid : {0.8, 1.2, 1.6, 2.0}) {
                for (int area = 0; area <= 100; area += 5) {
                    double tint = 0.0;
                    double back = 0.0;
                    QVERIFY(ColorMath_DensityFromDotArea(solid, area, n, &tint));
                    QVERIFY(ColorMath_DensityToDotArea(solid, tint, n, &back));
                    const double e = std::fabs(back - area);
                    // Remembers where the worst case lies, so a failure names the inputs to look
                    // at.
                    if (e > worst) {
                        worst = e;
                        where = QStringLiteral("n %1 solid %2 area %3").arg(n).arg(solid).arg(area);
                    }
                }
            }
        }
        qInfo("dot area -> density -> dot area: worst error %.3g at %s", worst, qPrintable(where));
        QVERIFY2(worst < kRoundTripDotArea, qPrintable(where));
    }

    void dotAreaAndGainFromCurves()
    {
        // The solid reflects a tenth of the paper, which makes its density over paper exactly 1.0
        // in any filter.
        const Curve paper = flat(90.0);
        const Curve solid = flat(9.0);
        // The zeros are only a start: every band is overwritten below with 90 - 0.5542 * 81, about
        // 45.11.
        Curve tint = flat(0.0);
        // A tint that covers 55.42 % of the paper with the solid (Murray-Davies).
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            tint.v[i] = 90.0 - 0.5542 * (90.0 - 9.0);
        double a = 0.0;
        QVERIFY(ColorMath_ReflToDotArea(solid.v, tint.v, paper.v, DENSITY_STATUS_E, CYAN_RESPONSE, 1.0, &a));
        QVERIFY2(std::fabs(a - 55.42) < 0.01, qPrintable(QString::number(a)));
        double gain = -1.0;
        // Gain is the measured area less the nominal tint of 50: 55.42 - 50 = 5.42.
        QVERIFY(ColorMath_ReflToDotGain(solid.v, tint.v, paper.v, DENSITY_STATUS_E, CYAN_RESPONSE, 1.0, 50, &gain));
        QVERIFY(std::fabs(gain - 5.42) < 0.01);
        QVERIFY(ColorMath_ReflToDotGain(solid.v, tint.v, paper.v, DENSITY_STATUS_E, CYAN_RESPONSE, 1.0, 60, &gain));
        // Against a nominal 60 the difference would be -4.58, but a loss is reported as 0 and the
        // call still succeeds.
        QCOMPARE(gain, 0.0);
        QVERIFY(!ColorMath_ReflToDotArea(solid.v, nullptr, paper.v, 1, 1, 1.0, &a));
        QVERIFY(!ColorMath_ReflToDotArea(solid.v, tint.v, paper.v, 15, 1, 1.0, &a));
    }

    // 0.8 is included to show that the search also reaches values below 1.
    void nFactor_data()
    {
        QTest::addColumn<double>("n");
        QTest::newRow("n 1.8") << 1.8;
        QTest::newRow("n 3.3") << 3.3;
        QTest::newRow("n 0.8") << 0.8;
    }
    // Works backwards: builds the tint that gives 50 % with a known n, then lets the search
    // recover that n from the densities alone.
    void nFactor()
    {
        QFETCH(double, n);
        // A tint that comes out at 50 % with this n.
        const double paper = 0.1;
        const double solid = 1.5;
        double tintOverPaper = 0.0;
        // The dot area formulas work on densities above paper, so paper is subtracted here and
        // added back for the search, which takes paper as a separate argument.
        QVERIFY(ColorMath_DensityFromDotArea(solid - paper, 50.0, n, &tintOverPaper));
        const double tint = tintOverPaper + paper;
        double found = 0.0;
        QVERIFY(ColorMath_FindNFactor(&paper, &solid, &tint, &found));
        double area = 0.0;
        QVERIFY(ColorMath_DensityToDotArea(solid - paper, tint - paper, found, &area));
        // The search stops inside a small window around 50 %, so the area and n are both checked
        // with a tolerance.
        QVERIFY2(area >= 49.95 && area <= 50.04, qPrintable(QStringLiteral("n %1 area %2").arg(found).arg(area)));
        QVERIFY(std::fabs(found - n) < 0.05);
    }

    void nFactorOutOfReach()
    {
        // A tint as dark as the solid never comes to 50 %.
        const double paper = 0.1;
        const double solid = 1.5;
        double n = 7.0;
        // Solid and tint are the same density, so the area is 100 % for every n and no search can
        // succeed. The output keeps its preset.
        QVERIFY(!ColorMath_FindNFactor(&paper, &solid, &solid, &n));
        QCOMPARE(n, 7.0);
        QVERIFY(!ColorMath_FindNFactor(nullptr, &solid, &solid, &n));
    }

    void printContrast()
    {
        double pc = 0.0;
        // Print contrast is 100 * (solid - tint) / solid: 0.3 / 1.5 gives 20. A solid of 0 would
        // divide by zero and is refused below.
        QVERIFY(ColorMath_DensityToPrintContrast(1.5, 1.2, &pc));
        QVERIFY(std::fabs(pc - 20.0) < 1e-9);
        QVERIFY(!ColorMath_DensityToPrintContrast(0.0, 1.2, &pc));
        QVERIFY(!ColorMath_DensityToPrintContrast(1.5, 1.2, nullptr));
        const Curve solid = flat(3.1623);  // density 1.5
        const Curve tint = flat(6.3096);   // density 1.2
        // Without a paper curve the densities are absolute, so the flat percentages convert
        // directly: 100 * 10^-1.5 is 3.1623.
        QVERIFY(ColorMath_ReflToPrintContrast(solid.v, tint.v, nullptr, DENSITY_STATUS_t, VISUAL_RESPONSE, &pc));
        QVERIFY2(std::fabs(pc - 20.0) < 0.01, qPrintable(QString::number(pc)));
        QVERIFY(!ColorMath_ReflToPrintContrast(solid.v, tint.v, nullptr, 15, VISUAL_RESPONSE, &pc));
    }

    void castAndBrightness()
    {
        CIECMYCOORD cmy;
        cmy.C = 0.2;
        cmy.M = 0.5;
        cmy.Y = 0.4;
        double cast = 0.0;
        QVERIFY(ColorMath_CMYToCast(&cmy, &cast));
        // The cast is the highest density less the lowest, 0.5 - 0.2. The middle value 0.4 plays
        // no part.
        QVERIFY(std::fabs(cast - 0.3) < 1e-12);
        QVERIFY(!ColorMath_CMYToCast(&cmy, nullptr));

        // The brightness weights add up to 100.
        const Curve white = flat(100.0);
        double b = 0.0;
        QVERIFY(ColorMath_ReflToBrightness(white.v, &b));
        QVERIFY(std::fabs(b - 100.0) < 0.01);
    }

    // Covers the cast of a paper on its own and against a reference. With a reference, density is
    // taken from reference minus sample, so that difference has to be positive.
    void castBrightnessOfPaper()
    {
        // A bluish paper: more blue light than red.
        Curve paper = flat(88.0);
        for (int i = 0; i < 10; ++i)
            paper.v[i] = 92.0;
        double cast = 0.0;
        double brightness = 0.0;
        unsigned int dir = 99;
        QVERIFY(ColorMath_ReflToCastBrightness(paper.v, nullptr, DENSITY_STATUS_E, &cast, &brightness, &dir));
        double b = 0.0;
        QVERIFY(ColorMath_ReflToBrightness(paper.v, &b));
        QCOMPARE(brightness, b);
        // A raised blue end makes the three densities unequal, and so the cast is above 0.
        QVERIFY(cast > 0.0);
        QVERIFY(dir < eDIRECTION_NumOf);

        // A darker reference everywhere: reference minus sample is negative,
        // and there is no density to take.
        const Curve darker = flat(50.0);
        QVERIFY(!ColorMath_ReflToCastBrightness(paper.v, darker.v, DENSITY_STATUS_E, &cast, &brightness, &dir));
        // A lighter reference in every channel works.
        const Curve lighter = flat(99.0);
        QVERIFY(ColorMath_ReflToCastBrightness(paper.v, lighter.v, DENSITY_STATUS_E, &cast, &brightness, &dir));
        double br = 0.0;
        QVERIFY(ColorMath_ReflToBrightness(lighter.v, &br));
        // With a reference the brightness is a difference too: that of the reference less that of
        // the sample.
        QVERIFY(std::fabs(brightness - (br - b)) < 1e-9);
        // The reference cannot be the sample itself.
        QVERIFY(!ColorMath_ReflToCastBrightness(paper.v, paper.v, DENSITY_STATUS_E, &cast, &brightness, &dir));
        // Status HIFI is refused here, although ColorMath_ReflToHueGray accepts it.
        QVERIFY(!ColorMath_ReflToCastBrightness(paper.v, nullptr, DENSITY_STATUS_HIFI, &cast, &brightness, &dir));
        QVERIFY(!ColorMath_ReflToCastBrightness(paper.v, nullptr, DENSITY_STATUS_E, &cast, &brightness, nullptr));
    }

    void combineInks()
    {
        const Curve white = flat(100.0);
        const Curve ink1 = ink(450.0, 80.0);
        Curve out;
        // Over a perfect white nothing is added.
        QVERIFY(ColorMath_CombineInkColors(ink1.v, white.v, out.v));
        // White is 100 in every band, so the result must be the first ink itself, apart from
        // single-precision rounding.
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            QVERIFY(std::fabs(out.v[i] - ink1.v[i]) < ink1.v[i] * kSinglePrecision);
        // Black stays black.
        const Curve black = flat(0.0);
        QVERIFY(ColorMath_CombineInkColors(black.v, black.v, out.v));
        for (double v : out.v)
            QCOMPARE(v, 0.0);
        // Two inks together are darker than either.
        const Curve ink2 = ink(540.0, 80.0);
        QVERIFY(ColorMath_CombineInkColors(ink1.v, ink2.v, out.v));
        // The small factor is needed where one ink hardly absorbs: the result then equals the
        // other ink and may round slightly above it.
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            QVERIFY(out.v[i] <= std::fmin(ink1.v[i], ink2.v[i]) * (1 + kSinglePrecision));
        QVERIFY(!ColorMath_CombineInkColors(ink1.v, nullptr, out.v));
    }

    // Scales a curve so that its filtered sum matches a polarised reading. The factor is the
    // reading divided by the sum of filter times curve, taken from the channel that suits the ink.
    void polarisedAdjustment()
    {
        const Curve cyan = ink(630.0, 80.0);
        Curve red = flat(0.0);
        for (int i = 20; i < COLORMATH_NUM_BANDS; ++i)
            red.v[i] = 1.0;
        const Curve other = flat(1.0 / 31.0);
        // The structure holds pointers, not copies, so the filter curves must outlive it. One flat
        // curve serves for three of the filters.
        POLFILTERINFO info;
        info.pRedFilter = red.v;
        info.pGreenFilter = other.v;
        info.pBlueFilter1 = other.v;
        info.pBlueFilter2 = other.v;
        double redSum = 0.0;
        // The unpolarised red sum. Setting the reading to 0.8 of it makes the expected factor
        // exactly 0.8.
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            redSum += red.v[i] * cyan.v[i];
        // A cyan ink: the red channel reading decides.
        const double readings[4] = {0.8 * redSum, 1.0, 1.0, 1.0};
        Curve out;
        QVERIFY(ColorMath_PolReflAdjust(cyan.v, readings, out.v, &info));
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            QVERIFY(std::fabs(out.v[i] - 0.8 * cyan.v[i]) < 1e-9);
        // A factor above 1 is not applied.
        const double brighter[4] = {1.5 * redSum, 1.0, 1.0, 1.0};
        // A factor of 1.5 still returns success, but the curve comes back unchanged.
        QVERIFY(ColorMath_PolReflAdjust(cyan.v, brighter, out.v, &info));
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            QCOMPARE(out.v[i], cyan.v[i]);
        // The polarised density is the plain one on the adjusted curve.
        double pol = 0.0;
        double plain = 0.0;
        Curve adjusted;
        QVERIFY(ColorMath_PolReflAdjust(cyan.v, readings, adjusted.v, &info));
        // The arguments are sample, its readings, paper, its readings. Both paper arguments may be
        // null together, but a paper without readings is refused further down.
        QVERIFY(ColorMath_PolReflToDensity(cyan.v, readings, nullptr, nullptr, &info, DENSITY_STATUS_E, CYAN_RESPONSE, &pol));
        QVERIFY(ColorMath_ReflToDensity(adjusted.v, nullptr, DENSITY_STATUS_E, CYAN_RESPONSE, &plain));
        QCOMPARE(pol, plain);
        QVERIFY(std::fabs(pol - (plain)) < 1e-12);
        // A paper without its readings cannot be adjusted.
        const Curve paper = flat(90.0);
        QVERIFY(!ColorMath_PolReflToDensity(cyan.v, readings, paper.v, nullptr, &info, DENSITY_STATUS_E, CYAN_RESPONSE, &pol));
        // Copies the pointers so that one can be cleared while info stays usable for the calls
        // that follow.
        POLFILTERINFO missing = info;
        missing.pRedFilter = nullptr;
        QVERIFY(!ColorMath_PolReflAdjust(cyan.v, readings, out.v, &missing));
        // This function returns a response number, so failure shows as INVALID_RESPONSE and not as
        // false.
        QCOMPARE(ColorMath_PolDetermineDensityResponse(cyan.v, readings, nullptr, nullptr, &missing, DENSITY_STATUS_E),
                 int(INVALID_RESPONSE));
        QCOMPARE(ColorMath_PolDetermineDensityResponse(cyan.v, readings, nullptr, nullptr, &info, DENSITY_STATUS_E),
                 int(CYAN_RESPONSE));
        // The rest of the family on the adjusted curves.
        DENSITYSTRUCT den;
        QVERIFY(ColorMath_PolReflToDensities(cyan.v, readings, nullptr, nullptr, &info, DENSITY_STATUS_E, &den));
        QCOMPARE(den.c, plain);
        double g = 0.0;
        double h = 0.0;
        QVERIFY(ColorMath_PolReflToHueGray(cyan.v, readings, nullptr, nullptr, &info, DENSITY_STATUS_E, &g, &h));
        double contrast = 0.0;
        // The same curve and readings are passed as solid and tint, so contrast is 0, the area is
        // 100 % and the gain over 50 is 50.
        QVERIFY(ColorMath_PolReflToPrintContrast(cyan.v, readings, cyan.v, readings, nullptr, nullptr, &info,
                                                 DENSITY_STATUS_E, CYAN_RESPONSE, &contrast));
        QCOMPARE(contrast, 0.0);
        double area = 0.0;
        QVERIFY(ColorMath_PolReflToDotArea(cyan.v, readings, cyan.v, readings, nullptr, nullptr, &info,
                                           DENSITY_STATUS_E, CYAN_RESPONSE, 1.0, &area));
        QVERIFY(std::fabs(area - 100.0) < 1e-9);
        double gain = 0.0;
        QVERIFY(ColorMath_PolReflToDotGain(cyan.v, readings, cyan.v, readings, nullptr, nullptr, &info,
                                           DENSITY_STATUS_E, CYAN_RESPONSE, 1.0, 50, &gain));
        QVERIFY(std::fabs(gain - 50.0) < 1e-9);
        double trap = 0.0;
        // Overprint and both inks are the same curve, so op - under is 0 and so is the trap.
        QVERIFY(ColorMath_PolReflToTrap(cyan.v, readings, cyan.v, readings, cyan.v, readings, nullptr, nullptr, &info,
                                        DENSITY_STATUS_E, CYAN_RESPONSE, &trap));
        QCOMPARE(trap, 0.0);
    }

    // A depth of 0 gives a flat curve with no dominant ink, and that is the case in which the
    // three channels are averaged.
    void polarisedIntercept_data()
    {
        QTest::addColumn<double>("centre");
        QTest::addColumn<double>("depth");
        QTest::addColumn<int>("channel"); // -1: mean of the three
        QTest::newRow("cyan ink uses the red channel") << 630.0 << 80.0 << 0;
        QTest::newRow("magenta ink uses the green channel") << 540.0 << 80.0 << 1;
        QTest::newRow("yellow ink uses the blue channel") << 450.0 << 80.0 << 2;
        QTest::newRow("grey uses the mean") << 630.0 << 0.0 << -1;
    }
    // Recomputes the intercept for each channel and checks which one the function picked.
    void polarisedIntercept()
    {
        QFETCH(double, centre);
        QFETCH(double, depth);
        QFETCH(int, channel);
        const Curve c = ink(centre, depth);
        // The three densities differ, so each channel gives its own intercept and a wrong choice
        // of channel shows up.
        const double D[3] = {1.0, 0.8, 0.6};
        double diff[3];
        for (int ch = 0; ch < 3; ++ch) {
            double S = 0.0;
            // The weight rows for the three colour channels start at index 1, hence ch + 1.
            for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
                S += c.v[i] * double(den_weight[DENSITY_STATUS_E][ch + 1][i]) / 100.0;
            // The weighted sum less the sum that the polarised density stands for, divided by 10.
            // A density of 1.0 stands for 100000 * 0.1 = 10000.
            diff[ch] = (S - 100000.0 * std::pow(10.0, -D[ch])) / 10.0;
        }
        double intercept = 0.0;
        QVERIFY(ColorMath_ReflToPolIntercept(c.v, D[0], D[1], D[2], &intercept));
        const double expected = channel < 0 ? (diff[0] + diff[1] + diff[2]) / 3.0 : diff[channel];
        QVERIFY2(std::fabs(intercept - expected) < 0.01, qPrintable(QString::number(intercept)));
        QVERIFY(!ColorMath_ReflToPolIntercept(nullptr, D[0], D[1], D[2], &intercept));
    }
};

// The .moc include below must stay: the Q_OBJECT class is defined in this source, and its
// meta-object is what lets Qt Test find the slots.
VELMARIN_TEST_GUILESS_MAIN(TestColorMathPrint)
#include "tst_colormath_print.moc"

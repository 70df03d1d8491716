/*
 * Tests the conversions between XYZ and the colour spaces Lab, LCh, Luv, Yuv, Yxy and Hunter Lab,
 * as well as the direct routes from reflectance curves. Single cases pin down known values, branch
 * limits, rounding and the behaviour on black, bad indices and null pointers. Round trips then
 * send a grid of colours through a space and back, and compare the largest error with a tolerance
 * set for that space. Curves here use 1.0 for a perfect white.
 */
#include "ColorMathSpaces.h"
#include "ColorTestCurves.h"
#include "TestSupport.h"
#include "WeightTables.h"

#include <cmath>
#include <functional>

namespace {

// Tolerances, each named after what it absorbs.
const double kPrintedDigits = 0.00005;   // values given to four or five decimals
// Single precision resolves about 6e-6 near 100, so this leaves room for a few rounding steps.
const double kSinglePrecision = 2e-5;    // one single-precision power or root on values near 100
// The reference uses the exact fractions, so Lab values can differ slightly on the dark branch
// even when both sides are right.
const double kLittleCmsLab = 0.001;      // 903.292 and 7.787 against the exact 24389/27 and 841/108
// Round trips: largest error relative to max(1, |value|) over the sweep.
const double kRoundTripLab = 2e-5;
// Also used for Yuv, which shares u' and v' with Luv.
const double kRoundTripLuv = 2e-5;
// LCh(uv) takes L* from the 903.3 slope on the dark branch while u* and v* were
// made with 903.292; an impossible colour such as X 95, Y 0.05 has so small a
// v' that the 9e-6 mismatch becomes a few thousandths on the way back.
const double kRoundTripLchUv = 5e-3;
// Yxy needs only sums and quotients in double precision, so just the last digits may differ.
const double kRoundTripYxy = 1e-12;
// Hunter Lab goes through a square root and back through a square.
const double kRoundTripHunter = 2e-5;
const double kRoundTripLabLch = 1e-4;     // Lab units; single-precision sine and cosine on C up to 170

using ColorTestCurves::Curve;
using ColorTestCurves::flat;

// Sets the named fields. Other helpers read the same values through Coord[0] to Coord[2].
XYZCOORD xyz(double X, double Y, double Z)
{
    XYZCOORD c;
    c.X = X;
    c.Y = Y;
    c.Z = Z;
    return c;
}

// The luminance of the white for an illuminant and observer pair. The index is not checked, so
// pass only valid pairs.
double whiteY(int pair)
{
    return double(pXYZN[pair].YWeightSum);
}

// The first argument is the reference. Errors are relative for values above 1 and absolute below,
// so small values do not inflate the result: 0.05 against 0.0501 counts as 0.0001, not 0.002.
double relativeError(const XYZCOORD& a, const XYZCOORD& b)
{
    double worst = 0.0;
    for (int i = 0; i < 3; ++i)
        worst = std::fmax(worst, std::fabs(a.Coord[i] - b.Coord[i]) / std::fmax(1.0, std::fabs(a.Coord[i])));
    return worst;
}

using RoundTrip = std::function<bool(const XYZCOORD&, int, XYZCOORD*)>;

// Worst relative error of XYZ -> space -> XYZ over a grid of tristimulus
// values under several pairs, the lamp rows included.
double worstRoundTrip(const RoundTrip& trip, QString* where)
{
    static const double kValues[] = {0.05, 0.2, 0.6, 1.5, 4.0, 10.0, 25.0, 50.0, 75.0, 95.0};
    static const int kPairs[] = {A_2, C_2, D50_2, D65_10, F11_10, TL84_10};
    double worst = 0.0;
    for (int pair : kPairs) {
        for (double X : kValues) {
            for (double Y : kValues) {
                for (double Z : kValues) {
                    const XYZCOORD in = xyz(X, Y, Z);
                    // The preset of -1 gives an error of at least 1.05, so a conversion that
                    // claims success without writing anything cannot pass.
                    XYZCOORD out = xyz(-1, -1, -1);
                    if (!trip(in, pair, &out)) {
                        *where = QStringLiteral("failed at %1 %2 %3 pair %4").arg(X).arg(Y).arg(Z).arg(pair);
                        // A refused conversion ends the sweep at once. 1e9 exceeds every
                        // tolerance, and where already names the failing colour.
                        return 1e9;
                    }
                    const double e = relativeError(in, out);
                    if (e > worst) {
                        worst = e;
                        *where = QStringLiteral("X %1 Y %2 Z %3 pair %4").arg(X).arg(Y).arg(Z).arg(pair);
                    }
                }
            }
        }
    }
    return worst;
}

} // namespace

class TestColorMathSpaces : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    // For a flat curve Y/Yn equals its level, so L is 116 * cbrt(level) - 16: 0.18 gives 116 *
    // 0.564622 - 16 = 49.4961.
    void flatCurvesAreNeutral_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("L");
        QTest::newRow("flat 0.18 under D65/10") << 0.18 << 49.4961;
        QTest::newRow("perfect white") << 1.0 << 100.0;
        QTest::newRow("flat 0.5") << 0.5 << 76.0693;
    }
    void flatCurvesAreNeutral()
    {
        QFETCH(double, level);
        QFETCH(double, L);
        const Curve c = flat(level);
        CIELABCOORD lab;
        QVERIFY(ColorMath_ReflToCIELAB(c.v, D65_10, &lab));
        QVERIFY(std::fabs(lab.L - L) < kPrintedDigits);
        // The white point of D65/10 equals its weight sums.
        QVERIFY(std::fabs(lab.a) < kSinglePrecision);
        // A flat curve keeps X, Y and Z in the proportions of the white, so a and b vanish except
        // for rounding.
        QVERIFY(std::fabs(lab.b) < kSinglePrecision);
    }

    // Below Y/Yn = 0.008856 lightness is linear, and the two conversions use slightly different
    // slopes. Both slopes are kept on purpose by this test.
    void darkLightnessBranches()
    {
        // qY = 0.005: the Lab conversion uses 903.292, the LCh one 903.3.
        const XYZCOORD in = xyz(0.3, 0.005 * whiteY(D65_10), 0.4);
        CIELABCOORD lab;
        CIELCHCOORD lch;
        QVERIFY(ColorMath_XYZToCIELab(&in, D65_10, &lab));
        QVERIFY(ColorMath_XYZToCIELCH(&in, D65_10, &lch));
        // 0.005 * 903.292 = 4.51646 and 0.005 * 903.3 = 4.5165. The tolerance is an eighth of that
        // gap, so exchanging the slopes would fail.
        QVERIFY(std::fabs(lab.L - 4.51646) < 0.000005);
        QVERIFY(std::fabs(lch.L - 4.5165) < 0.000005);
    }

    // Taken literally, the formulas would give this colour a large chroma, with a* near -266. Both
    // LCh conversions treat X = 0 and Z = 0 as grey instead and return chroma and hue 0.
    void lchOfGreyWithoutRedOrBlue()
    {
        const XYZCOORD in = xyz(0.0, 30.0, 0.0);
        CIELCHCOORD lch;
        lch.C = lch.h = -1.0;
        QVERIFY(ColorMath_XYZToCIELCH(&in, D65_10, &lch));
        QCOMPARE(lch.C, 0.0);
        QCOMPARE(lch.h, 0.0);
        QVERIFY(ColorMath_XYZTouvLCH(&in, D65_10, &lch));
        QCOMPARE(lch.C, 0.0);
        QCOMPARE(lch.h, 0.0);
    }

    // The LCh conversion rounds a and b to two decimals first and replaces an a of 0 by 1e-6,
    // which keeps the hue defined. With b = 5 the hue is then about 89.99999, so the row gives a
    // range.
    void labToLchRounding_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("C");
        QTest::addColumn<double>("hLow");
        QTest::addColumn<double>("hHigh");
        QTest::newRow("a 0.004 rounds to 0, replaced by 1e-6: h just under 90")
            << 0.004 << 5.0 << 5.0 << 89.9999 << 89.99999999;
        // The rounding decides everything here: -0.005 becomes -0.01, so chroma is 0.01 and not
        // 0.005.
        QTest::newRow("a -0.005 rounds away from zero to -0.01") << -0.005 << 0.0 << 0.01 << 180.0 << 180.0;
        QTest::newRow("negative hue gets 360 added") << 1.0 << -1.0 << std::sqrt(2.0) << 315.0 << 315.0;
        // 4.004 becomes 4.00 and completes a 3-4-5 triangle. Without rounding the chroma would be
        // about 5.003.
        QTest::newRow("b rounded as well") << 3.0 << 4.004 << 5.0 << 53.130 << 53.131;
    }
    void labToLchRounding()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, C);
        QFETCH(double, hLow);
        QFETCH(double, hHigh);
        CIELABCOORD lab;
        lab.L = 50.0;
        lab.a = a;
        lab.b = b;
        CIELCHCOORD lch;
        QVERIFY(ColorMath_CIELabToCIELCH(&lab, &lch));
        // L is passed through and is not rounded with a and b.
        QCOMPARE(lch.L, 50.0);
        QVERIFY2(std::fabs(lch.C - C) < kSinglePrecision, qPrintable(QString::number(lch.C, 'g', 10)));
        // The range is widened by 1e-5 because the exact hues 180 and 315 are also subject to
        // rounding.
        QVERIFY2(lch.h >= hLow - 1e-5 && lch.h <= hHigh + 1e-5, qPrintable(QString::number(lch.h, 'g', 12)));
    }

    // With X + Y + Z = 0 there is no chromaticity. These functions return false but set their
    // outputs to 0, unlike a bad index, which leaves them alone.
    void zeroSumChromaticities()
    {
        const XYZCOORD black = xyz(0, 0, 0);
        CIEYXYCOORD yxy;
        yxy.Y = yxy.x = yxy.y = 7.0;
        QVERIFY(!ColorMath_XYZToCIEYxy(&black, D65_10, &yxy));
        QCOMPARE(yxy.Y, 0.0);
        QCOMPARE(yxy.x, 0.0);
        QCOMPARE(yxy.y, 0.0);
        double x = 7, y = 7, z = 7;
        QVERIFY(!ColorMath_XYZToxyz(&black, &x, &y, &z));
        QCOMPARE(x, 0.0);
        QCOMPARE(y, 0.0);
        QCOMPARE(z, 0.0);
        const Curve zero = flat(0.0);
        CIELABCOORD hunter;
        // From a curve, black is refused as well, whereas the conversion from XYZ with Y = 0
        // succeeds, as the next test shows.
        QVERIFY(!ColorMath_ReflToHunterLAB(zero.v, D65_10, &hunter));
    }

    // Hunter a and b are divided by the square root of Y/Yn. At Y = 0 the result is set to zero
    // and the call succeeds, even though X and Z are not 0.
    void hunterOfBlackIsZero()
    {
        const XYZCOORD in = xyz(3.0, 0.0, 2.0);
        CIELABCOORD lab;
        lab.L = lab.a = lab.b = 5.0;
        QVERIFY(ColorMath_XYZToHunterLab(&in, C_2, &lab));
        QCOMPARE(lab.L, 0.0);
        QCOMPARE(lab.a, 0.0);
        QCOMPARE(lab.b, 0.0);
    }

    void hunterWhiteAndConstants()
    {
        // C/2° carries the classic 175 and 70; a perfect white is L 100 there.
        QCOMPARE(s_HunterKa[C_2], 175.0f);
        QCOMPARE(s_HunterKb[C_2], 70.0f);
        QCOMPARE(s_HunterKb[A_2], 38.41f);
        // Taking the white from the table itself makes all three ratios 1, so L is 100 and both
        // differences cancel.
        const XYZCOORD white = xyz(double(pXYZN[C_2].XWeightSum), double(pXYZN[C_2].YWeightSum),
                                   double(pXYZN[C_2].ZWeightSum));
        CIELABCOORD lab;
        QVERIFY(ColorMath_XYZToHunterLab(&white, C_2, &lab));
        QVERIFY(std::fabs(lab.L - 100.0) < kSinglePrecision);
        QVERIFY(std::fabs(lab.a) < kSinglePrecision);
        QVERIFY(std::fabs(lab.b) < kSinglePrecision);
    }

    void hunterLampRowsFollowTheRule()
    {
        // The lamp pairs take Ka = 175/198.04 (Xn + Yn) and Kb = 70/218.11
        // (Yn + Zn) from the table 5 white points, within a unit of the last listed
        // decimal.
        for (int pair = TL83_2; pair <= U30_10; ++pair) {
            // The rule is based on the table 5 white points, so they are read directly and not
            // through pXYZN. The loop relies on the lamp pairs having consecutive numbers.
            const XYZN_T& w = XYZN_TABLE5[pair];
            const double ka = 175.0 / 198.04 * (double(w.XWeightSum) + double(w.YWeightSum));
            const double kb = 70.0 / 218.11 * (double(w.YWeightSum) + double(w.ZWeightSum));
            // One unit of the second decimal is 0.01. The extra 0.001 covers values that lie right
            // at that limit.
            QVERIFY2(std::fabs(double(s_HunterKa[pair]) - ka) < 0.011, qPrintable(QString::number(pair)));
            QVERIFY2(std::fabs(double(s_HunterKb[pair]) - kb) < 0.011, qPrintable(QString::number(pair)));
        }
    }

    // Separates black, which is a valid result, from coordinates that describe no colour. Both
    // must end in zeros, never in infinity or a leftover value.
    void inverseGuards_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("c0");
        QTest::addColumn<double>("c1");
        QTest::addColumn<double>("c2");
        QTest::addColumn<bool>("ok");
        // kind 0: Luv (L, u*, v*), 1: Yuv (Y, u*, v*), 2: Yxy (Y, x, y)
        QTest::newRow("Luv: L 0 is black") << 0 << 0.0 << 12.0 << -7.0 << true;
        // v' is v* / (13 L) plus that of the white: -1000 / 650 is about -1.54, which no white can
        // lift above 0.
        QTest::newRow("Luv: v' not above 0 names no colour") << 0 << 50.0 << 0.0 << -1000.0 << false;
        QTest::newRow("Yuv: Y 0 is black") << 1 << 0.0 << 5.0 << 5.0 << true;
        QTest::newRow("Yuv: negative Y rejected") << 1 << -1.0 << 0.0 << 0.0 << false;
        // x and y do not matter when Y is 0, but with light present a y of 0 would be a divisor.
        QTest::newRow("Yxy: y 0 and Y 0 is black") << 2 << 0.0 << 0.3 << 0.0 << true;
        QTest::newRow("Yxy: y 0 with light is no colour") << 2 << 50.0 << 0.3 << 0.0 << false;
    }
    void inverseGuards()
    {
        QFETCH(int, kind);
        QFETCH(double, c0);
        QFETCH(double, c1);
        QFETCH(double, c2);
        QFETCH(bool, ok);
        // Starts with nonzero values to show that the zeros below were written, also by the calls
        // that fail.
        XYZCOORD out = xyz(1, 2, 3);
        bool result = false;
        if (kind == 0) {
            CIELUVCOORD luv;
            luv.L = c0;
            luv.u = c1;
            luv.v = c2;
            result = ColorMath_CIELuvToXYZ(&luv, D65_10, &out);
        } else if (kind == 1) {
            CIEYUVCOORD yuv;
            yuv.Y = c0;
            yuv.u = c1;
            yuv.v = c2;
            result = ColorMath_CIEYuvToXYZ(&yuv, D65_10, &out);
        } else {
            CIEYXYCOORD yxy;
            yxy.Y = c0;
            yxy.x = c1;
            yxy.y = c2;
            result = ColorMath_CIEYxyToXYZ(&yxy, D65_10, &out);
        }
        QCOMPARE(result, ok);
        for (double v : out.Coord) {
            QVERIFY(std::isfinite(v));
            QCOMPARE(v, 0.0);
        }
    }

    // One index below the range and one above it, to test both ends of the check.
    void indexOutOfRangeLeavesOutputAlone_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("32") << 32;
    }
    void indexOutOfRangeLeavesOutputAlone()
    {
        QFETCH(int, index);
        const XYZCOORD in = xyz(20, 21, 22);
        const Curve c = flat(0.4);
        // One buffer of three doubles is viewed as each output type in turn, so the same lambda
        // can check them all.
        double out[3] = {7, 7, 7};
        auto untouched = [&]() { return out[0] == 7 && out[1] == 7 && out[2] == 7; };
        auto* lab = reinterpret_cast<CIELABCOORD*>(out);
        auto* lch = reinterpret_cast<CIELCHCOORD*>(out);
        auto* luv = reinterpret_cast<CIELUVCOORD*>(out);
        auto* yxy = reinterpret_cast<CIEYXYCOORD*>(out);
        auto* yuv = reinterpret_cast<CIEYUVCOORD*>(out);
        auto* xyzOut = reinterpret_cast<XYZCOORD*>(out);
        // The call stands left of &&, so it runs before the buffer is examined. Every later line
        // also relies on the buffer still being intact.
        QVERIFY(!ColorMath_XYZToCIELab(&in, index, lab) && untouched());
        QVERIFY(!ColorMath_XYZToCIELCH(&in, index, lch) && untouched());
        QVERIFY(!ColorMath_XYZTouvLCH(&in, index, lch) && untouched());
        QVERIFY(!ColorMath_XYZToHunterLab(&in, index, lab) && untouched());
        QVERIFY(!ColorMath_XYZToCIELUV(&in, index, luv) && untouched());
        QVERIFY(!ColorMath_XYZToCIEYuv(&in, index, yuv) && untouched());
        QVERIFY(!ColorMath_XYZToCIEYxy(&in, index, yxy) && untouched());
        CIELABCOORD labIn;
        labIn.L = 50;
        labIn.a = labIn.b = 10;
        QVERIFY(!ColorMath_LabToXYZ(&labIn, index, xyzOut) && untouched());
        QVERIFY(!ColorMath_HunterLabToXYZ(&labIn, index, xyzOut) && untouched());
        CIEYXYCOORD yxyIn;
        yxyIn.Y = 20;
        yxyIn.x = yxyIn.y = 0.3;
        QVERIFY(!ColorMath_CIEYxyToXYZ(&yxyIn, index, xyzOut) && untouched());
        // The index is checked on the curve routes as well, not only on the conversions from XYZ.
        QVERIFY(!ColorMath_ReflToCIELAB(c.v, index, lab) && untouched());
        QVERIFY(!ColorMath_ReflToRxRyRz(c.v, index, reinterpret_cast<RXRYRZCOORD*>(out)) && untouched());
        QVERIFY(!ColorMathHelper_GetNormValence(index, xyzOut) && untouched());
    }

    void nullPointersRejected()
    {
        const XYZCOORD in = xyz(20, 21, 22);
        CIELABCOORD lab;
        CIELCHCOORD lch;
        QVERIFY(!ColorMath_XYZToCIELab(nullptr, D65_10, &lab));
        QVERIFY(!ColorMath_XYZToCIELab(&in, D65_10, nullptr));
        QVERIFY(!ColorMath_CIELabToCIELCH(nullptr, &lch));
        QVERIFY(!ColorMath_LChToCIELab(&lch, nullptr));
        QVERIFY(!ColorMath_ReflToCIELAB(nullptr, D65_10, &lab));
        // All three outputs are null at once here, and the input is valid.
        QVERIFY(!ColorMath_XYZToxyz(&in, nullptr, nullptr, nullptr));
        double d = 1.25;
        // Null is simply ignored, as the function has no return value to report it.
        ColorMathHelper_MungeValue(nullptr);
        // 1.25 already has two decimals and must come back unchanged.
        ColorMathHelper_MungeValue(&d);
        QCOMPARE(d, 1.25);
    }

    // Rounding to two decimals works on the magnitude: 234.5 hundredths become 235 with either
    // sign.
    void helpers_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("rounded");
        QTest::newRow("half up") << 2.345 << 2.35;
        QTest::newRow("negative half away from zero") << -2.345 << -2.35;
        QTest::newRow("below half") << 0.004 << 0.0;
    }
    void helpers()
    {
        QFETCH(double, in);
        QFETCH(double, rounded);
        double d = in;
        ColorMathHelper_MungeValue(&d);
        QVERIFY(std::fabs(d - rounded) < 1e-12);
        // The cube root checks do not depend on the row. Zero must be exact, while 27 may be off
        // by single-precision rounding.
        QCOMPARE(ColorMathHelper_cuberoot(0.0), 0.0);
        QVERIFY(std::fabs(ColorMathHelper_cuberoot(27.0) - 3.0) < 1e-5);
    }

    // Checks the scaled white and then the three reflectometer values of a perfect white.
    void normValenceAndRxRyRz()
    {
        XYZCOORD n;
        // The expected Y is 100.002 * 1.00002, about 100.004. The tolerance of 1e-4 tells this
        // from the unscaled 100.002.
        QVERIFY(ColorMathHelper_GetNormValence(C_10, &n));
        // Yn of C/10° is 100.002: the white is scaled by Yn/100.
        QVERIFY(std::fabs(n.Y - 100.002 * 1.00002) < 1e-4);
        // A perfect white has Ry = Y and Rz = 100 Z/Z'n, close to 100.
        const Curve white = flat(1.0);
        RXRYRZCOORD r;
        QVERIFY(ColorMath_ReflToRxRyRz(white.v, D65_10, &r));
        QVERIFY(std::fabs(r.Ry - 100.0) < 0.02);
        QVERIFY(std::fabs(r.Rz - 100.0) < 0.02);
        // Rx gets a wider tolerance than Ry and Rz.
        QVERIFY(std::fabs(r.Rx - 100.0) < 0.05);
    }

    // Independent reference values, to catch an error that a round trip would hide because both
    // directions share it.
    void labAgainstLittleCms_data()
    {
        // Reference values from Little CMS (cmsXYZ2Lab) with the D65/10 white
        // point of table 5, computed once.
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("Z");
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::newRow("red primary") << 41.24 << 21.26 << 1.93 << 53.232882 << 80.425787 << 66.966017;
        QTest::newRow("green primary") << 35.76 << 71.52 << 11.92 << 87.737033 << -85.882848 << 82.715048;
        QTest::newRow("blue primary") << 18.05 << 7.22 << 95.05 << 32.302587 << 79.436948 << -108.794904;
        // With the white itself as input, L must be 100 and a and b practically 0.
        QTest::newRow("white point") << 94.809 << 100.0 << 107.307 << 100.0 << 0.000003 << 0.0;
        QTest::newRow("grey 18 %") << 17.0656 << 18.0 << 19.3153 << 49.496108 << -0.000108 << -0.000078;
        // All three ratios lie below 0.008856, so only the linear branch is used: L is 0.004 *
        // 903.29, about 3.6132.
        QTest::newRow("dark, all linear") << 0.5 << 0.4 << 0.6 << 3.613185 << 4.959412 << -2.478511;
        QTest::newRow("dark green") << 0.2 << 0.6 << 0.1 << 5.419778 << -15.147717 << 7.893088;
        QTest::newRow("orange") << 60.0 << 50.0 << 20.0 << 76.069261 << 32.426357 << 44.496830;
        QTest::newRow("teal") << 5.0 << 8.0 << 30.0 << 33.982885 << -27.939635 << -44.598516;
        QTest::newRow("near black") << 0.05 << 0.05 << 0.05 << 0.451648 << 0.106589 << 0.053025;
    }
    void labAgainstLittleCms()
    {
        QFETCH(double, X);
        QFETCH(double, Y);
        QFETCH(double, Z);
        QFETCH(double, L);
        QFETCH(double, a);
        QFETCH(double, b);
        const XYZCOORD in = xyz(X, Y, Z);
        CIELABCOORD lab;
        QVERIFY(ColorMath_XYZToCIELab(&in, D65_10, &lab));
        // Puts all three results in the message, so one failed component still shows the whole
        // colour.
        const QByteArray got = QByteArray::number(lab.L, 'f', 6) + ' ' + QByteArray::number(lab.a, 'f', 6) + ' '
            + QByteArray::number(lab.b, 'f', 6);
        QVERIFY2(std::fabs(lab.L - L) < kLittleCmsLab, got.constData());
        QVERIFY2(std::fabs(lab.a - a) < kLittleCmsLab, got.constData());
        QVERIFY2(std::fabs(lab.b - b) < kLittleCmsLab, got.constData());
    }

    // The space numbers must match the cases of the switch in roundTrips().
    void roundTrips_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("CIELAB") << 0 << kRoundTripLab;
        QTest::newRow("LCh(ab)") << 1 << kRoundTripLab;
        QTest::newRow("CIELUV") << 2 << kRoundTripLuv;
        QTest::newRow("LCh(uv)") << 3 << kRoundTripLchUv;
        QTest::newRow("Yxy") << 4 << kRoundTripYxy;
        QTest::newRow("Hunter Lab") << 5 << kRoundTripHunter;
        QTest::newRow("Yuv above the dark branch") << 6 << kRoundTripLuv;
    }
    // Each case packs a forward and an inverse conversion into one function for worstRoundTrip().
    // The && skips the inverse when the forward step fails, and false then counts as a failed
    // trip.
    void roundTrips()
    {
        QFETCH(int, space);
        QFETCH(double, tolerance);
        RoundTrip trip;
        switch (space) {
        case 0:
            trip = [](const XYZCOORD& in, int p, XYZCOORD* out) {
                CIELABCOORD v;
                return ColorMath_XYZToCIELab(&in, p, &v) && ColorMath_CIELabToXYZ(&v, p, out);
            };
            break;
        case 1:
            trip = [](const XYZCOORD& in, int p, XYZCOORD* out) {
                CIELCHCOORD v;
                return ColorMath_XYZToabLCH(&in, p, &v) && ColorMath_abLCHToXYZ(&v, p, out);
            };
            break;
        case 2:
            trip = [](const XYZCOORD& in, int p, XYZCOORD* out) {
                CIELUVCOORD v;
                return ColorMath_XYZToCIELUV(&in, p, &v) && ColorMath_CIELuvToXYZ(&v, p, out);
            };
            break;
        case 3:
            trip = [](const XYZCOORD& in, int p, XYZCOORD* out) {
                CIELCHCOORD v;
                return ColorMath_XYZTouvLCH(&in, p, &v) && ColorMath_uvLCHToXYZ(&v, p, out);
            };
            break;
        case 4:
            trip = [](const XYZCOORD& in, int p, XYZCOORD* out) {
                CIEYXYCOORD v;
                return ColorMath_XYZToCIEYxy(&in, p, &v) && ColorMath_CIEYxyToXYZ(&v, p, out);
            };
            break;
        case 5:
            trip = [](const XYZCOORD& in, int p, XYZCOORD* out) {
                CIELABCOORD v;
                return ColorMath_XYZToHunterLab(&in, p, &v) && ColorMath_HunterLabToXYZ(&v, p, out);
            };
            break;
        case 6:
            // The Yuv inverse has no dark branch: only Y/Yn above 0.008856 returns.
            trip = [](const XYZCOORD& in, int p, XYZCOORD* out) {
                // Dark colours are handed back unchanged, which counts as an error of 0 and so
                // leaves them out. With Yn near 100 this drops Y values up to 0.6 and keeps those
                // from 1.5.
                if (in.Y / whiteY(p) <= 0.008856) {
                    *out = in;
                    return true;
                }
                CIEYUVCOORD v;
                return ColorMath_XYZToCIEYuv(&in, p, &v) && ColorMath_CIEYuvToXYZ(&v, p, out);
            };
            break;
        // QFAIL leaves the test function here, so an empty trip is never called.
        default:
            QFAIL("unknown space");
        }
        QString where;
        const double worst = worstRoundTrip(trip, &where);
        // Reported for passing rows as well, which shows how much of the tolerance is used up.
        qInfo("%s: worst relative error %.3g at %s", QTest::currentDataTag(), worst, qPrintable(where));
        QVERIFY2(worst < tolerance, qPrintable(where));
    }

    // Goes through 11 lightness values and a grid of a and b from -120 upwards, in uneven steps
    // that give many different hues.
    void labLchRoundTrip()
    {
        // a and b on two decimals, as the LCh conversion rounds them.
        double worst = 0.0;
        QString where;
        for (int L = 0; L <= 100; L += 10) {
            // Counting in whole hundredths keeps a and b at two decimals, for example -10463 / 100
            // = -104.63, so the rounding in the conversion loses nothing. Neither loop lands on 0,
            // so the 1e-6 replacement stays out of this test.
            for (int a = -12000; a <= 12000; a += 1537) {
                for (int b = -12000; b <= 12000; b += 1291) {
                    CIELABCOORD lab;
                    lab.L = L;
                    lab.a = a / 100.0;
                    lab.b = b / 100.0;
                    CIELCHCOORD lch;
                    CIELABCOORD back;
                    QVERIFY(ColorMath_CIELabToCIELCH(&lab, &lch));
                    QVERIFY(ColorMath_LChToCIELab(&lch, &back));
                    for (int i = 0; i < 3; ++i) {
                        // An absolute error in Lab units, not a relative one as in the XYZ round
                        // trips.
                        const double e = std::fabs(back.Coord[i] - lab.Coord[i]);
                        if (e > worst) {
                            worst = e;
                            where = QStringLiteral("L %1 a %2 b %3").arg(lab.L).arg(lab.a).arg(lab.b);
                        }
                    }
                }
            }
        }
        qInfo("Lab -> LCh -> Lab: worst error %.3g at %s", worst, qPrintable(where));
        QVERIFY2(worst < kRoundTripLabLch, qPrintable(where));
    }
};

// Creates a main function that needs no display. The .moc include has to follow the class it
// describes.
VELMARIN_TEST_GUILESS_MAIN(TestColorMathSpaces)
#include "tst_colormath_spaces.moc"

/*
 * Feeds reflectance curves, one value per 10 nm band from 400 nm up, through the colour library
 * and checks the XYZ coordinates and the packed display colours it returns. Expected values come
 * from fixed numbers, from sums over the library's own weight table and from a separate 1 nm
 * integration. The last step, from linear values to 8-bit codes through FGAMMA, is tested alone by
 * inverting the display matrix to find an XYZ for chosen linear values. Null pointers, bad pair
 * numbers, NaN and infinities have their own tests, as do the rounding helpers and the shape of
 * FGAMMA. The selected weight table is shared state, which cleanup() sets again after every test.
 */
#include "ColorMath.h"
#include "ColorMathHelper.h"
#include "ColorTestCurves.h"
#include "TestSupport.h"
#include "WeightTables.h"

#include <QSet>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

using ColorTestCurves::Curve;
using ColorTestCurves::flat;

// Band 0 is 400 nm and band 15 is 550 nm.
double bandNm(int i)
{
    return 400.0 + 10.0 * i;
}

// The smooth curves of the independent check; tools/color_reference_values.py
// holds the same formulas.
double curveValue(const QByteArray& name, double nm)
{
    if (name == "flat18")
        return 0.18;
    // Rises in a straight line from 0.05 at 400 nm to 0.90 at 700 nm.
    if (name == "ramp")
        return 0.05 + 0.85 * (nm - 400.0) / 300.0;
    // A smooth step centred on 600 nm, where the value is 0.05 + 0.80 / 2 = 0.45.
    if (name == "redPaint")
        return 0.05 + 0.80 / (1.0 + std::exp(-(nm - 600.0) / 15.0));
    // A bell around 460 nm, peaking at about 0.56, plus a small step of 0.10 centred on 680 nm.
    if (name == "bluePaint")
        return 0.06 + 0.50 * std::exp(-std::pow((nm - 460.0) / 55.0, 2)) + 0.10 / (1.0 + std::exp(-(nm - 680.0) / 10.0));
    // A misspelt curve name ends the whole run here; the return below only satisfies the compiler.
    qFatal("unknown curve");
    return 0.0;
}

Curve namedCurve(const QByteArray& name)
{
    Curve c;
    for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
        c.v[i] = curveValue(name, bandNm(i));
    return c;
}

// Indexed by pair number, so the order must match the enum: D65_10 is 9 and "TL83_2" is 24. A
// missing name at the end would still compile and leave a null pointer.
const char* const kPairNames[eILLUM_OBS_NumOf] = {
    "A_2", "A_10", "C_2", "C_10", "D50_2", "D50_10", "D55_2", "D55_10",
    "D65_2", "D65_10", "D75_2", "D75_10", "F2_2", "F2_10", "F7_2", "F7_10",
    "F8_2", "F8_10", "F10_2", "F10_10", "F11_2", "F11_10", "F12_2", "F12_10",
    "TL83_2", "TL83_10", "TL84_2", "TL84_10", "TL85_2", "TL85_10", "U30_2", "U30_10"};

// Float coefficients of the display matrix's inverse, solved back in double:
// the XYZ that the library maps onto exactly these linear values.
XYZCOORD xyzForLinear(double r, double g, double b)
{
    // The float literals are widened, not written as doubles, so that the matrix inverted here
    // holds exactly the rounded values of single precision. The tests aim only 0.00001 beside a
    // rounding limit, which leaves little room for a different matrix.
    const double m[3][3] = {
        {double(0.056507956f), double(-0.027365549f), double(-0.0084139779f)},
        {double(-0.0149585f), double(0.026018254f), double(0.00053854863f)},
        {double(0.00073908246f), double(-0.0026333013f), double(0.012043483f)}};
    // Determinant, expanded along the first row.
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    const double rhs[3] = {r, g, b};
    XYZCOORD out;
    // Cramer's rule: coordinate c is the determinant of the matrix with column c replaced by the
    // wanted values, divided by det. For (1, 1, 1) this gives about (68.685, 75.948, 95.423).
    for (int c = 0; c < 3; ++c) {
        double t[3][3];
        // Each coordinate needs a fresh copy, because the previous round overwrote a column.
        std::memcpy(t, m, sizeof(t));
        for (int row = 0; row < 3; ++row)
            t[row][c] = rhs[row];
        out.Coord[c] = (t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1])
                           - t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0])
                           + t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0]))
            / det;
    }
    return out;
}

// Red goes into the lowest byte, and the top byte stays zero: packed(168, 150, 145) is 0x9196A8.
// Nothing is masked, so each value must lie within 0 to 255 or it spills into the next channel.
COLOR_REF packed(int r, int g, int b)
{
    return COLOR_REF(r) | COLOR_REF(g) << 8 | COLOR_REF(b) << 16;
}

// Its top byte is not zero, so no colour built by packed() can equal it. A check that the top byte
// is 0 therefore also shows that the output was written.
const COLOR_REF kUntouchedColor = 0xDEADBEEF;

} // namespace

class TestColorMath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }
    // The expected numbers hold for this table, so a test that selects another one must not pass
    // it on to the next.
    void cleanup() { WeightTable_SelectColorTable(COLOR_TABLE_5); }

    // Sixteen light sources, each with the 2 and the 10 degree observer.
    void pairCount() { QCOMPARE(ColorMath_GetNumIlluminantObservers(), 32); }

    // A flat curve scales the white point: 0.18 * 94.809 = 17.0656 for X and 0.18 * 107.307 =
    // 19.3153 for Z.
    void flatCurves_data()
    {
        QTest::addColumn<double>("refl");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::addColumn<uint>("color");
        QTest::newRow("black: zero XYZ and black") << 0.0 << 0.0 << 0.0 << 0.0 << packed(0, 0, 0);
        QTest::newRow("white: the white point, saturated") << 1.0 << 94.809 << 100.0 << 107.307 << packed(255, 255, 255);
        // Nothing adapts the light's white to the display's. XYZ (17.0656, 18, 19.3153) gives
        // linear values of about 0.309, 0.223 and 0.198, so red is strongest, and FGAMMA turns
        // them into 168, 150 and 145.
        QTest::newRow("18 % grey comes out reddish") << 0.18 << 17.0656 << 18.0 << 19.3153 << packed(168, 150, 145);
        QTest::newRow("50 % grey") << 0.5 << 47.4045 << 50.0 << 53.6535 << packed(241, 214, 205);
        QTest::newRow("5 % grey") << 0.05 << 4.74045 << 5.0 << 5.36535 << packed(110, 98, 94);
    }
    void flatCurves()
    {
        QFETCH(double, refl);
        const Curve c = flat(refl);
        XYZCOORD xyz;
        QVERIFY(ColorMath_ReflToXYZ(c.v, D65_10, &xyz));
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        // The expected values have four decimals, so the tolerance is half a unit of the last one.
        QVERIFY2(qAbs(xyz.X - x) < 5e-5, qPrintable(QString::number(xyz.X, 'f', 6)));
        QVERIFY2(qAbs(xyz.Y - y) < 5e-5, qPrintable(QString::number(xyz.Y, 'f', 6)));
        QVERIFY2(qAbs(xyz.Z - z) < 5e-5, qPrintable(QString::number(xyz.Z, 'f', 6)));
        // The array and the named members must show the same coordinates, as other tests write one
        // and read the other.
        QCOMPARE(xyz.Coord[0], xyz.X);
        QCOMPARE(xyz.Coord[2], xyz.Z);
        COLOR_REF cr = kUntouchedColor;
        QVERIFY(ColorMath_ReflToRGB(c.v, D65_10, &cr));
        QFETCH(uint, color);
        QCOMPARE(cr, COLOR_REF(color));
    }

    // Red saturates for a perfect white under every pair; green and blue only
    // under the bluish whites (C, D65, D75 and F7, the daylight lamp): under A, for one, its low Zn
    // gives a linear blue of about 0.25.
    void perfectWhiteUnderEveryPair_data()
    {
        QTest::addColumn<int>("pair");
        QTest::addColumn<bool>("allSaturated");
        for (int p = 0; p < eILLUM_OBS_NumOf; ++p) {
            // The ranges rely on the enum's order: C_2 to C_10 is one light source, D65_2 to
            // D75_10 spans two.
            const bool bluish = (p >= C_2 && p <= C_10) || (p >= D65_2 && p <= D75_10) || p == F7_2 || p == F7_10;
            QTest::newRow(kPairNames[p]) << p << bluish;
        }
    }
    void perfectWhiteUnderEveryPair()
    {
        QFETCH(int, pair);
        QFETCH(bool, allSaturated);
        const Curve c = flat(1.0);
        XYZCOORD xyz;
        QVERIFY(ColorMath_ReflToXYZ(c.v, pair, &xyz));
        // A perfect white yields the sums of its row's weights / 1000.
        const XYZ_WEIGHTS_T& w = pILLOBS_TABLE[pair];
        // The weights are summed as integers, so the reference carries no rounding error of its
        // own until the division by 1000.
        long sx = 0, sy = 0, sz = 0;
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
            sx += w.XWeight[i];
            sy += w.YWeight[i];
            sz += w.ZWeight[i];
        }
        QVERIFY(qAbs(xyz.X - sx / 1000.0) < 1e-9);
        QVERIFY(qAbs(xyz.Y - sy / 1000.0) < 1e-9);
        QVERIFY(qAbs(xyz.Z - sz / 1000.0) < 1e-9);
        COLOR_REF cr = kUntouchedColor;
        QVERIFY(ColorMath_ReflToRGB(c.v, pair, &cr));
        // The low byte is red, which must be full under every pair.
        QCOMPARE(cr & 0xFF, 255u);
        QCOMPARE(cr >> 24, 0u);
        if (allSaturated)
            QCOMPARE(cr, packed(255, 255, 255));
        else
            QVERIFY(cr != packed(255, 255, 255));
    }

    void negativeCoordinatesClampToZero_data()
    {
        QTest::addColumn<double>("blue");
        QTest::addColumn<double>("rest");
        QTest::addColumn<bool>("xPositive");
        // In the first row all three sums may clamp. The second keeps X positive while Z is cut to
        // zero, which shows that the coordinates are clamped one by one.
        QTest::newRow("negative everywhere") << -0.5 << -0.5 << false;
        QTest::newRow("negative blue drives Z below zero") << -0.8 << 0.5 << true;
    }
    void negativeCoordinatesClampToZero()
    {
        QFETCH(double, blue);
        QFETCH(double, rest);
        QFETCH(bool, xPositive);
        Curve c = flat(rest);
        // The Z weights lie mostly in these short-wave bands, so making only them negative is
        // enough to pull Z below zero.
        for (int i = 0; i < 10; ++i) // 400-490 nm
            c.v[i] = blue;
        XYZCOORD xyz;
        QVERIFY(ColorMath_ReflToXYZ(c.v, D65_10, &xyz));
        QCOMPARE(xyz.Z, 0.0);
        QVERIFY(xyz.X >= 0.0 && xyz.Y >= 0.0);
        QCOMPARE(xyz.X > 0.0, xPositive);
        COLOR_REF cr = kUntouchedColor;
        QVERIFY(ColorMath_ReflToRGB(c.v, D65_10, &cr));
        QCOMPARE(cr >> 24, 0u);
    }

    void badInputsLeaveOutputsUntouched_data()
    {
        QTest::addColumn<int>("pair");
        QTest::addColumn<bool>("nullCurve");
        QTest::addColumn<int>("nullOut"); // -1 none, else which output is null
        QTest::addColumn<bool>("expected");
        // Valid pairs run from 0 to 31, so 32 and -1 are the nearest wrong values on either side.
        QTest::newRow("pair 32") << 32 << false << -1 << false;
        QTest::newRow("pair -1") << -1 << false << -1 << false;
        QTest::newRow("null curve") << int(D65_10) << true << -1 << false;
        QTest::newRow("null first output") << int(D65_10) << false << 0 << false;
        // Only ReflToXYZs has a third output; for this row the two single-output functions must
        // still succeed.
        QTest::newRow("null last output of ReflToXYZs") << int(D65_10) << false << 2 << false;
        QTest::newRow("lamp pair 24 accepted") << 24 << false << -1 << true;
        QTest::newRow("lamp pair 31 accepted") << 31 << false << -1 << true;
    }
    void badInputsLeaveOutputsUntouched()
    {
        QFETCH(int, pair);
        QFETCH(bool, nullCurve);
        QFETCH(int, nullOut);
        QFETCH(bool, expected);
        const Curve c = flat(0.4);
        const double* curve = nullCurve ? nullptr : c.v;

        // ReflToXYZ and ReflToRGB have a single output, the first.
        const bool singleExpected = expected || nullOut == 2;
        XYZCOORD xyz;
        // ReflToXYZ clamps negative coordinates to zero, so -7 cannot be one of its results.
        xyz.X = xyz.Y = xyz.Z = -7.0;
        // The comparison with 0 turns the library's bool_t into a bool, because QCOMPARE wants the
        // same type on both sides.
        QCOMPARE(ColorMath_ReflToXYZ(curve, pair, nullOut == 0 ? nullptr : &xyz) != 0, singleExpected);
        if (!singleExpected)
            QVERIFY(xyz.X == -7.0 && xyz.Y == -7.0 && xyz.Z == -7.0);

        COLOR_REF cr = kUntouchedColor;
        QCOMPARE(ColorMath_ReflToRGB(curve, pair, nullOut == 0 ? nullptr : &cr) != 0, singleExpected);
        if (!singleExpected)
            QCOMPARE(cr, kUntouchedColor);

        double px[COLORMATH_NUM_BANDS], py[COLORMATH_NUM_BANDS], pz[COLORMATH_NUM_BANDS];
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            px[i] = py[i] = pz[i] = -7.0;
        QCOMPARE(ColorMath_ReflToXYZs(curve, pair, nullOut == 0 ? nullptr : px, py, nullOut == 2 ? nullptr : pz) != 0,
                 expected);
        // Failure is all or nothing: with only the third pointer null, the first two arrays must
        // not have been filled either.
        if (!expected) {
            for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
                QVERIFY(px[i] == -7.0 && py[i] == -7.0 && pz[i] == -7.0);
        }
    }

    void xyzToRgbNullPointers()
    {
        XYZCOORD xyz;
        xyz.X = xyz.Y = xyz.Z = 10.0;
        COLOR_REF cr = kUntouchedColor;
        QCOMPARE(ColorMath_XYZtoRGB(nullptr, &cr), bool_t(0));
        QCOMPARE(cr, kUntouchedColor);
        // With no output to inspect, the return value is all there is to check.
        QCOMPARE(ColorMath_XYZtoRGB(&xyz, nullptr), bool_t(0));
    }

    // The pointers and the pair are valid, so the refusal comes from the function itself and not
    // from a bad argument. The output has to stay as it was.
    void rgbToXyzIsNotOffered()
    {
        const COLOR_REF cr = packed(10, 20, 30);
        XYZCOORD xyz;
        xyz.X = xyz.Y = xyz.Z = -7.0;
        QCOMPARE(ColorMath_RGBToXYZ(&cr, D65_10, &xyz), bool_t(0));
        QVERIFY(xyz.X == -7.0 && xyz.Y == -7.0 && xyz.Z == -7.0);
    }

    void linearValuesToCodes_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::addColumn<uint>("color");
        // The table index is the linear value times 1000, rounded: 3.49 gives entry 3, which holds
        // 0, and 3.51 gives entry 4, which holds 5.
        QTest::newRow("just below 0.0035 is 0, just above is 5")
            << 0.00349 << 0.00351 << 0.0 << packed(0, 5, 0);
        // 993.51 rounds to entry 994, the first with 255, while 993.49 stays at 993 with 254. The
        // 0.5 in blue reads entry 500, which is 198.
        QTest::newRow("0.9935 and up give 255, just below 254")
            << 0.99351 << 0.99349 << 0.5 << packed(255, 254, 198);
        // Without the limit at entry 999, 1.7 would index entry 1700, far behind the table's end.
        QTest::newRow("above one clamps to the last entry") << 1.7 << 123.0 << 0.999 << packed(255, 255, 255);
        QTest::newRow("negative values clamp to black") << -0.2 << -50.0 << 0.3 << packed(0, 0, 166);
        // Three different codes, from entries 100, 200 and 900, so that swapped channels would be
        // noticed.
        QTest::newRow("channels land in their own bytes") << 0.1 << 0.2 << 0.9 << packed(115, 145, 245);
    }
    void linearValuesToCodes()
    {
        QFETCH(double, r);
        QFETCH(double, g);
        QFETCH(double, b);
        QFETCH(uint, color);
        // Going through the inverse matrix lets a row name the linear values directly, although
        // the library only accepts XYZ.
        const XYZCOORD xyz = xyzForLinear(r, g, b);
        COLOR_REF cr = kUntouchedColor;
        QVERIFY(ColorMath_XYZtoRGB(&xyz, &cr));
        QCOMPARE(cr, COLOR_REF(color));
    }

    // The display's white, RGB (1, 1, 1), is XYZ (68.685, 75.948, 95.423): the
    // primaries' sum. Scaled copies of it and of one primary land on FGAMMA.
    void displayPrimaries_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::addColumn<uint>("color");
        // These rows use decimal primaries instead of the inverted coefficients, so they also
        // check the matrix itself. Half the white gives 0.5 in each channel, hence entry 500 and
        // code 198.
        QTest::newRow("half the display white") << 68.685 * 0.5 << 75.948 * 0.5 << 95.423 * 0.5 << packed(198, 198, 198);
        QTest::newRow("a fifth of the display white") << 68.685 * 0.2 << 75.948 * 0.2 << 95.423 * 0.2 << packed(145, 145, 145);
        // A channel that should be 0 may come out slightly off, but anything below 0.0035 still
        // reads code 0.
        QTest::newRow("0.3 of the red primary") << 24.831 * 0.3 << 14.243 * 0.3 << 1.5904 * 0.3 << packed(166, 0, 0);
        QTest::newRow("0.4 of the green primary") << 27.747 * 0.4 << 54.177 * 0.4 << 10.143 * 0.4 << packed(0, 184, 0);
        QTest::newRow("0.7 of the blue primary") << 16.107 * 0.7 << 7.528 * 0.7 << 83.69 * 0.7 << packed(0, 0, 224);
    }
    void displayPrimaries()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        QFETCH(uint, color);
        XYZCOORD xyz;
        xyz.X = x;
        xyz.Y = y;
        xyz.Z = z;
        COLOR_REF cr = 0;
        QVERIFY(ColorMath_XYZtoRGB(&xyz, &cr));
        QCOMPARE(cr, COLOR_REF(color));
    }

    // Infinity is harder than it looks: times a zero weight it becomes NaN, and times a negative
    // weight it changes sign. That is why the test goes through every pair and not just one.
    void hostileValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("band");
        QTest::addColumn<bool>("allBands");
        QTest::newRow("NaN in one band") << kNaN << 12 << false;
        QTest::newRow("NaN everywhere") << kNaN << 0 << true;
        QTest::newRow("+inf in one band") << kInf << 5 << false;
        QTest::newRow("-inf in one band") << -kInf << 20 << false;
        QTest::newRow("huge above one") << 1e300 << 0 << true;
        QTest::newRow("huge negative") << -1e300 << 0 << true;
        QTest::newRow("above one everywhere") << 3.5 << 0 << true;
    }
    void hostileValues()
    {
        QFETCH(double, value);
        QFETCH(int, band);
        QFETCH(bool, allBands);
        Curve c = flat(0.3);
        if (allBands)
            c = flat(value);
        else
            c.v[band] = value;
        for (int pair = 0; pair < eILLUM_OBS_NumOf; ++pair) {
            XYZCOORD xyz;
            QVERIFY(ColorMath_ReflToXYZ(c.v, pair, &xyz));
            // NaN counts as no light: a coordinate is never NaN or negative.
            for (double v : xyz.Coord)
                QVERIFY2(v >= 0.0, kPairNames[pair]);
            COLOR_REF cr = kUntouchedColor;
            QVERIFY(ColorMath_ReflToRGB(c.v, pair, &cr));
            QCOMPARE(cr >> 24, 0u);
        }
        XYZCOORD nanXyz;
        // Now the bad value skips the weighting and enters the matrix directly. Its rows mix
        // signs, so infinite coordinates meet as infinity minus infinity, which is NaN, before a
        // table index is formed.
        nanXyz.X = nanXyz.Y = nanXyz.Z = value;
        COLOR_REF cr = kUntouchedColor;
        QVERIFY(ColorMath_XYZtoRGB(&nanXyz, &cr));
        QCOMPARE(cr >> 24, 0u);
    }

    void nanCurveIsBlack()
    {
        const Curve c = flat(kNaN);
        XYZCOORD xyz;
        QVERIFY(ColorMath_ReflToXYZ(c.v, D65_10, &xyz));
        // Stricter than the check for hostile values: with no usable band left, each coordinate
        // must be exactly zero.
        QVERIFY(xyz.X == 0.0 && xyz.Y == 0.0 && xyz.Z == 0.0);
        COLOR_REF cr = kUntouchedColor;
        QVERIFY(ColorMath_ReflToRGB(c.v, D65_10, &cr));
        QCOMPARE(cr, packed(0, 0, 0));
    }

    void perBandContributions_data()
    {
        QTest::addColumn<QByteArray>("curve");
        QTest::addColumn<int>("pair");
        QTest::newRow("ramp under D65_10") << QByteArray("ramp") << int(D65_10);
        // Negative weights make single bands count against the total, so a clamp applied per band
        // would show up as a wrong sum.
        QTest::newRow("blue paint under a lamp with negative weights") << QByteArray("bluePaint") << int(TL84_10);
    }
    void perBandContributions()
    {
        QFETCH(QByteArray, curve);
        QFETCH(int, pair);
        const Curve c = namedCurve(curve);
        double px[COLORMATH_NUM_BANDS], py[COLORMATH_NUM_BANDS], pz[COLORMATH_NUM_BANDS];
        QVERIFY(ColorMath_ReflToXYZs(c.v, pair, px, py, pz));
        XYZCOORD xyz;
        QVERIFY(ColorMath_ReflToXYZ(c.v, pair, &xyz));
        // The sums can only match because both curves give positive totals; ReflToXYZ would clamp
        // a negative one, and the bands would not follow.
        double sx = 0, sy = 0, sz = 0;
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
            sx += px[i];
            sy += py[i];
            sz += pz[i];
            // Reflectance times weight over 100000, so a perfect white under D65_10 sums to 1 in Y
            // where ReflToXYZ returns 100.
            QCOMPARE(py[i], c.v[i] * pILLOBS_TABLE[pair].YWeight[i] / 100000.0);
        }
        // One hundredth of the summed coordinates.
        QVERIFY(qAbs(sx * 100 - xyz.X) < 1e-9);
        QVERIFY(qAbs(sy * 100 - xyz.Y) < 1e-9);
        QVERIFY(qAbs(sz * 100 - xyz.Z) < 1e-9);
    }

    void perBandContributionsAreNotClamped()
    {
        const Curve c = flat(-0.5);
        double px[COLORMATH_NUM_BANDS], py[COLORMATH_NUM_BANDS], pz[COLORMATH_NUM_BANDS];
        QVERIFY(ColorMath_ReflToXYZs(c.v, D65_10, px, py, pz));
        // Band 15 is 550 nm with a Y weight of 8855, so the expected share is -0.044275. Only the
        // totals of ReflToXYZ are clamped, not these shares.
        QCOMPARE(py[15], -0.5 * 8855 / 100000.0);
        QVERIFY(pz[0] < 0);
    }

    // Our own double-precision integration of the CIE data at 1 nm
    // (tools/color_reference_values.py) against the abridged 10 nm weights.
    void independentCheck_data()
    {
        QTest::addColumn<QByteArray>("curve");
        QTest::addColumn<int>("pair");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        struct Ref {
            const char* curve;
            int pair;
            double x, y, z;
        };
        // Four curves under three light sources. The figures are results of the script, so
        // changing a formula in curveValue() means computing them again.
        static const Ref refs[] = {
            {"flat18", D65_10, 17.0660, 18.0000, 19.3148},
            {"ramp", D65_10, 48.6272, 47.8136, 21.3132},
            {"redPaint", D65_10, 30.1490, 19.2123, 5.3847},
            {"bluePaint", D65_10, 14.5580, 16.1741, 52.1884},
            {"flat18", A_2, 19.7729, 18.0000, 6.4053},
            {"ramp", A_2, 66.3333, 53.7941, 8.0292},
            {"redPaint", A_2, 49.5010, 27.6978, 1.8138},
            {"bluePaint", A_2, 9.9098, 10.7414, 17.0927},
            {"flat18", D50_2, 17.3563, 18.0000, 14.8523},
            {"ramp", D50_2, 52.9769, 50.4496, 17.6021},
            {"redPaint", D50_2, 35.7670, 21.7900, 4.1650},
            {"bluePaint", D50_2, 12.6028, 13.0702, 40.3248},
        };
        // The row name joins curve and pair, as in "ramp A_2", which keeps the twelve names
        // distinct.
        for (const Ref& r : refs)
            QTest::addRow("%s %s", r.curve, kPairNames[r.pair]) << QByteArray(r.curve) << r.pair << r.x << r.y << r.z;
    }
    // The two methods are not expected to agree exactly: for flat18 under D65_10 the library gives
    // X 17.0656 and the integration 17.0660, a gap of 0.0004 within the allowed 0.01.
    void independentCheck()
    {
        // Largest difference in X, Y or Z allowed between the library and the
        // full integration.
        const double kIndependentTolerance = 0.01;
        QFETCH(QByteArray, curve);
        QFETCH(int, pair);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        const Curve c = namedCurve(curve);
        XYZCOORD xyz;
        QVERIFY(ColorMath_ReflToXYZ(c.v, pair, &xyz));
        const double ref[3] = {x, y, z};
        // The index k also picks the letter for the failure message out of "XYZ".
        for (int k = 0; k < 3; ++k)
            QVERIFY2(qAbs(xyz.Coord[k] - ref[k]) <= kIndependentTolerance,
                     qPrintable(QStringLiteral("%1: library %2, integration %3")
                                    .arg(QLatin1Char("XYZ"[k]))
                                    .arg(xyz.Coord[k], 0, 'f', 4)
                                    .arg(ref[k], 0, 'f', 4)));
    }

    void round_data()
    {
        QTest::addColumn<double>("f");
        QTest::addColumn<int>("expected");
        // Halves go away from zero on both sides. Rounding to even would give 2 here, and adding
        // 0.5 before a floor would give -2 for -2.5.
        QTest::newRow("2.5 away from zero") << 2.5 << 3;
        QTest::newRow("-2.5 away from zero") << -2.5 << -3;
        QTest::newRow("-0.5") << -0.5 << -1;
        QTest::newRow("0.49999") << 0.49999 << 0;
        QTest::newRow("-0.49999") << -0.49999 << 0;
        QTest::newRow("999.4") << 999.4 << 999;
        QTest::newRow("integer") << 7.0 << 7;
        // Converting NaN or an out-of-range double to an integer is undefined in C++, so these
        // rows pin down results that a plain cast would not guarantee.
        QTest::newRow("NaN gives 0") << kNaN << 0;
        QTest::newRow("beyond int32 saturates") << 1e12 << int(INT32_MAX);
        QTest::newRow("+inf saturates") << kInf << int(INT32_MAX);
        QTest::newRow("below int32 saturates") << -1e12 << int(INT32_MIN);
        // Still below the limit before rounding, and exactly 2147483647 after it, so the value
        // fits without overflowing.
        QTest::newRow("just under the top rounds up to it") << 2147483646.6 << int(INT32_MAX);
    }
    void round()
    {
        QFETCH(double, f);
        QFETCH(int, expected);
        QCOMPARE(ColorMathHelper_Round(f), int32_t(expected));
    }

    void round6_data()
    {
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("expected");
        QTest::newRow("positive half rounds up") << 0.0000016 << 0.000002;
        // Unlike Round, this is not symmetric. The rows fit adding half a millionth and cutting
        // towards zero: in millionths, 1.6 + 0.5 = 2.1 becomes 2, but -1.6 + 0.5 = -1.1 becomes
        // -1.
        QTest::newRow("negative rounds toward zero at the half") << -0.0000016 << -0.000001;
        QTest::newRow("six decimals kept") << 1.234567 << 1.234567;
        QTest::newRow("seventh decimal dropped") << 1.2345674 << 1.234567;
        QTest::newRow("small negative becomes zero") << -0.0000004 << 0.0;
        // Counted in millionths this is 5e18, far more than 32 bits can hold.
        QTest::newRow("large value does not overflow") << 5e12 << 5e12;
    }
    void round6()
    {
        QFETCH(double, f);
        QFETCH(double, expected);
        // The tolerance is absolute up to 1 and relative above, because a double near 5e12 cannot
        // resolve 1e-12.
        QVERIFY2(qAbs(ColorMathHelper_Round6(f) - expected) < 1e-12 * qMax(1.0, qAbs(expected)),
                 qPrintable(QString::number(ColorMathHelper_Round6(f), 'g', 17)));
    }

    void gammaKnownEntries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");
        for (int i = 0; i <= 3; ++i)
            QTest::addRow("foot %d", i) << i << 0;
        // Entries 4 to 11 climb from 5 to 40 in steps of five; the list below takes over at 12
        // with 41.
        for (int i = 4; i <= 11; ++i)
            QTest::addRow("step of five at %d", i) << i << 5 * (i - 3);
        const int known[][2] = {{12, 41}, {13, 48}, {14, 50}, {20, 64}, {50, 91}, {100, 115}, {200, 145},
                                {300, 166}, {400, 184}, {500, 198}, {600, 212}, {700, 224}, {800, 235},
                                {900, 245}, {950, 250}, {999, 255}};
        for (const auto& k : known)
            QTest::addRow("entry %d", k[0]) << k[0] << k[1];
    }
    void gammaKnownEntries()
    {
        QFETCH(int, index);
        QFETCH(int, value);
        QCOMPARE(int(FGAMMA[index]), value);
    }

    void gammaShape()
    {
        // One byte per entry, 1000 entries; a wider element type would fail here.
        QCOMPARE(sizeof(FGAMMA), size_t(1000));
        QSet<int> distinct;
        for (int i = 0; i < COLORMATH_GAMMA_SIZE; ++i) {
            distinct.insert(FGAMMA[i]);
            // The table may repeat a code but never fall, so a brighter linear value cannot come
            // out darker.
            if (i > 0)
                QVERIFY2(FGAMMA[i] >= FGAMMA[i - 1], qPrintable(QString::number(i)));
        }
        // Fewer than 256, because the steep start skips codes: entry 3 holds 0 and entry 4 already
        // 5.
        QCOMPARE(distinct.size(), 207);
        int first254 = -1, first255 = -1;
        // Walking down from the top, the last assignment wins, which leaves the lowest index that
        // holds each code.
        for (int i = COLORMATH_GAMMA_SIZE - 1; i >= 0; --i) {
            if (FGAMMA[i] == 254)
                first254 = i;
            if (FGAMMA[i] == 255)
                first255 = i;
        }
        QCOMPARE(first254, 984);
        // Entry 994 is reached from a linear value of 0.9935, the limit that linearValuesToCodes()
        // tests from both sides.
        QCOMPARE(first255, 994);
        // Above the foot it follows a display curve of exponent about 1/2.8:
        // within 5 codes from index 20, within 2 from index 200.
        for (int i = 20; i < COLORMATH_GAMMA_SIZE; ++i) {
            // At index 500 the curve gives about 199.2 and the table holds 198. At index 50 it is
            // about 87.5 against 91, which needs the wider limit used below 200.
            const double curve = 255.0 * std::pow(i / 999.0, 1.0 / 2.8);
            QVERIFY2(qAbs(FGAMMA[i] - curve) <= (i < 200 ? 5.0 : 2.0), qPrintable(QString::number(i)));
        }
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestColorMath)
#include "tst_colormath.moc"

/*
 * Checks whiteness, yellowness, tint and brightness indices computed from reflectance curves, XYZ
 * or Yxy values. Indices with a common signature sit in a table of function pointers, and the test
 * rows pick them by name together with an illuminant and observer pair. The expected results are
 * those of a perfect white, a black, slightly tinted whites and refused input. Refusal is not
 * uniform: depending on the index a failed call stores -999, stores 0 or leaves the result alone,
 * and the tests pin down which.
 */
#include "ColorMathIndices.h"
#include "ColorTestCurves.h"
#include "TestSupport.h"
#include "WeightTables.h"

#include <cmath>

namespace {

// Half a unit in the third decimal.
const double kPrintedDigits = 0.0005;     // values given to three decimals
// Formulas written with the white point get the weight sums from the curve;
// the two agree within 0.011 per coordinate.
const double kWhitePointVsWeightSums = 0.08;
// For results recomputed from the same Yxy values, where nothing but rounding can differ.
const double kExactFormula = 1e-6;
// The tint weighs chromaticity by 1000; the weight sums move it by a few 1e-6.
const double kTintWhiteVsSums = 0.03;

using ColorTestCurves::Curve;
using ColorTestCurves::flat;

// Takes the curve, the index of the illuminant and observer pair, and the place for the result;
// returns whether the index is defined for that input.
typedef bool_t (*CurveIndex)(const double*, int, double*);

struct Named {
    const char* name;
    CurveIndex fn;
};

// Rows find their function here by name, and nullPointers walks the whole table, so a new entry
// gets the null checks without further code. Indices with another signature, such as ISO
// brightness and Ganz-Griesser, have slots of their own.
const Named kIndices[] = {
    {"WhiteE313_98", ColorMath_ReflToWhiteE313_98},
    {"WhiteE313_05", ColorMath_ReflToWhiteE313_05},
    {"WhiteE313_73IQC", ColorMath_ReflToWhiteE313_73IQC},
    {"WhiteE313_Regensdorf", ColorMath_ReflToWhiteE313_Regensdorf},
    {"WhiteBerger", ColorMath_ReflToWhiteBerger},
    {"WhiteBergerIQC", ColorMath_ReflToWhiteBergerIQC},
    {"WhiteTaubeIQC", ColorMath_ReflToWhiteTaubeIQC},
    {"WhiteHunterIQC", ColorMath_ReflToWhiteHunterIQC},
    {"WhiteStensby", ColorMath_ReflToWhiteStensby},
    {"WhiteStensbyIQC", ColorMath_ReflToWhiteStensbyIQC},
    {"YellowE313_98", ColorMath_ReflToYellowE313_98},
    {"YellowE313_73IQC", ColorMath_ReflToYellowE313_73IQC},
    {"YellowE313_Regensdorf", ColorMath_ReflToYellowE313_Regensdorf},
    {"YellowD1925", ColorMath_ReflToYellowD1925},
    {"YellowD1925IQC", ColorMath_ReflToYellowD1925IQC},
    {"CIETintYellow", ColorMath_ReflToCIETintYellow},
};

CurveIndex indexNamed(const QByteArray& name)
{
    for (const Named& n : kIndices) {
        // QByteArray compares the characters here, not the addresses.
        if (name == n.name)
            return n.fn;
    }
    // A misspelt name in a row ends the run here instead of calling through a null pointer. The
    // return after it merely satisfies the compiler.
    qFatal("unknown index");
    return nullptr;
}

} // namespace

class TestColorMathIndices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void perfectWhite_data()
    {
        QTest::addColumn<QByteArray>("index");
        // Row values must have exactly the type of their column, hence the int(...) and
        // QByteArray(...) around the constants in the rows.
        QTest::addColumn<int>("pair");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("CIE whiteness, D65/10") << QByteArray("WhiteE313_98") << int(D65_10) << 99.989 << kPrintedDigits;
        QTest::newRow("CIE whiteness 2005, D65/10") << QByteArray("WhiteE313_05") << int(D65_10) << 99.989 << kPrintedDigits;
        QTest::newRow("E313-73 whiteness") << QByteArray("WhiteE313_73IQC") << int(D65_10) << 100.0 << kPrintedDigits;
        QTest::newRow("E313 yellowness") << QByteArray("YellowE313_98") << int(D65_10) << -0.0066 << 0.00005;
        // 3.388 * 118.230 - 300 = 100.563, so a perfect white is not exactly 100 on this scale.
        QTest::newRow("Taube, C/2: 3.388 Zn - 300") << QByteArray("WhiteTaubeIQC") << int(C_2) << 3.388 * 118.230 - 300.0 << kWhitePointVsWeightSums;
        // Hunter Lab of raw tristimulus values: a perfect white has L 100, a = b = 0.
        QTest::newRow("Hunter whiteness, C/2") << QByteArray("WhiteHunterIQC") << int(C_2) << 100.0 << kWhitePointVsWeightSums;
        QTest::newRow("Stensby IQC, C/2") << QByteArray("WhiteStensbyIQC") << int(C_2) << 100.0 << kWhitePointVsWeightSums;
        QTest::newRow("Stensby, D65/10") << QByteArray("WhiteStensby") << int(D65_10) << 100.0 << kWhitePointVsWeightSums;
        QTest::newRow("Regensdorf whiteness") << QByteArray("WhiteE313_Regensdorf") << int(D65_10) << 100.0 << kWhitePointVsWeightSums;
        QTest::newRow("Berger IQC") << QByteArray("WhiteBergerIQC") << int(D65_10) << 100.0 << kWhitePointVsWeightSums;
        QTest::newRow("Berger") << QByteArray("WhiteBerger") << int(D65_10) << 100.0 << kWhitePointVsWeightSums;
        QTest::newRow("D1925 yellowness") << QByteArray("YellowD1925") << int(C_2) << 0.0 << kWhitePointVsWeightSums;
        QTest::newRow("D1925 IQC, D65/10") << QByteArray("YellowD1925IQC") << int(D65_10) << -0.0066 << 0.00005;
        // 0.847 * 107.307 / 100 = 0.9089, which leaves 9.11. The fixed factor 0.847 does not
        // cancel the Z of D65/10, so this index is not 0 for a perfect white.
        QTest::newRow("E313-73 yellowness: 100 (1 - 0.847 Zn/Yn)") << QByteArray("YellowE313_73IQC") << int(D65_10) << 100.0 * (1.0 - 0.847 * 107.307 / 100.0) << kWhitePointVsWeightSums;
        QTest::newRow("Regensdorf yellowness") << QByteArray("YellowE313_Regensdorf") << int(D65_10) << 0.0 << kWhitePointVsWeightSums;
        QTest::newRow("CIE tint at the white's chromaticity") << QByteArray("CIETintYellow") << int(D65_10) << 0.0 << kTintWhiteVsSums;
        QTest::newRow("CIE tint, D65/2") << QByteArray("CIETintYellow") << int(D65_2) << 0.0 << kTintWhiteVsSums;
    }
    void perfectWhite()
    {
        QFETCH(QByteArray, index);
        QFETCH(int, pair);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        // Reflectance is a fraction here: 1.0 in all bands is the perfect white.
        const Curve white = flat(1.0);
        // A start value far from all expected results, so a call that returns true without storing
        // anything fails.
        double v = -12345.0;
        QVERIFY(indexNamed(index)(white.v, pair, &v));
        QVERIFY2(std::fabs(v - expected) < tolerance, qPrintable(QString::number(v, 'f', 6)));
    }

    void cieWhitenessRange_data()
    {
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("dx");
        QTest::addColumn<bool>("ok");
        // W = Y + 800 (xn - x) + 1700 (yn - y) must lie above 40 and below 5 Y - 280.
        QTest::newRow("white at the white's chromaticity") << 100.0 << 0.0 << true;
        QTest::newRow("W 40.08 just stands") << 100.0 << 0.0749 << true;
        QTest::newRow("W 39.92 is too yellow") << 100.0 << 0.0751 << false;
        // 5 * 70 - 280 = 70 equals W, and the limit is strict.
        QTest::newRow("W 70 at Y 70 is not below 5 Y - 280") << 70.0 << 0.0 << false;
        // 5 * 71 - 280 = 75, so W 71 passes.
        QTest::newRow("W 71 at Y 71 is below 5 Y - 280") << 71.0 << 0.0 << true;
    }
    void cieWhitenessRange()
    {
        QFETCH(double, Y);
        QFETCH(double, dx);
        QFETCH(bool, ok);
        CIEYXYCOORD yxy;
        yxy.Y = Y;
        // The white point is taken at single precision. The double literal 0.3138 could differ by
        // up to 1.5e-8, which times 800 is 1.2e-5 and beyond the 1e-6 checked below. It could also
        // tip the Y 70 row, where W has to meet the limit exactly.
        yxy.x = double(0.3138f) + dx;
        yxy.y = double(0.3310f);
        double w = 0.0;
        // QCOMPARE needs the same type on both sides, so the bool_t result is converted.
        QCOMPARE(bool(ColorMath_CIEYxyToWhiteE313_98(&yxy, D65_10, &w)), ok);
        // y equals yn, so the formula shrinks to Y - 800 dx. A value out of range is replaced by
        // -999, not handed back.
        if (ok)
            QVERIFY(std::fabs(w - (Y - 800.0 * dx)) < 1e-6);
        else
            QCOMPARE(w, -999.0);
    }

    // The stored column records what a refused pair leaves behind: -999, a cleared 0, or the 7
    // that was there before. Callers that ignore the return value see these, so a change in any of
    // them is a change in behaviour.
    void pairsOutsideAFormula_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::addColumn<int>("pair");
        QTest::addColumn<double>("stored");
        QTest::newRow("CIE whiteness under A/2") << QByteArray("WhiteE313_98") << int(A_2) << -999.0;
        QTest::newRow("E313 yellowness under D50/2") << QByteArray("YellowE313_98") << int(D50_2) << -999.0;
        QTest::newRow("Taube under D65/10 leaves the result") << QByteArray("WhiteTaubeIQC") << int(D65_10) << 7.0;
        QTest::newRow("Hunter IQC under D65/10") << QByteArray("WhiteHunterIQC") << int(D65_10) << 7.0;
        QTest::newRow("Stensby IQC under A/10") << QByteArray("WhiteStensbyIQC") << int(A_10) << 7.0;
        QTest::newRow("D1925 IQC under C/10 clears to 0") << QByteArray("YellowD1925IQC") << int(C_10) << 0.0;
        QTest::newRow("tint under C/2 clears to 0") << QByteArray("CIETintYellow") << int(C_2) << 0.0;
        QTest::newRow("E313-73 with index 32") << QByteArray("WhiteE313_73IQC") << 32 << 7.0;
    }
    void pairsOutsideAFormula()
    {
        QFETCH(QByteArray, index);
        QFETCH(int, pair);
        QFETCH(double, stored);
        const Curve white = flat(1.0);
        // Neither -999 nor 0, so an untouched result can be told from both stored ones.
        double v = 7.0;
        QVERIFY(!indexNamed(index)(white.v, pair, &v));
        QCOMPARE(v, stored);
    }

    void blackCurveHasNoYellowness_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::addColumn<int>("pair");
        QTest::newRow("E313-73") << QByteArray("YellowE313_73IQC") << int(D65_10);
        QTest::newRow("Regensdorf") << QByteArray("YellowE313_Regensdorf") << int(D65_10);
        QTest::newRow("D1925") << QByteArray("YellowD1925") << int(C_2);
        QTest::newRow("D1925 IQC") << QByteArray("YellowD1925IQC") << int(C_2);
    }
    // Yellowness divides by Y, which is 0 for a black curve. These four indices have to report
    // failure and store -999 instead of a NaN.
    void blackCurveHasNoYellowness()
    {
        QFETCH(QByteArray, index);
        QFETCH(int, pair);
        const Curve black = flat(0.0);
        double v = 7.0;
        QVERIFY(!indexNamed(index)(black.v, pair, &v));
        QCOMPARE(v, -999.0);
    }

    // Unlike the four indices above, this one treats black as valid and returns true with 0, from
    // XYZ and from a curve.
    void e313YellownessOfBlackIsZero()
    {
        XYZCOORD xyz;
        xyz.X = xyz.Y = xyz.Z = 0.0;
        double v = 7.0;
        QVERIFY(ColorMath_XYZtoYellowE313_98(&xyz, D65_10, &v));
        QCOMPARE(v, 0.0);
        const Curve black = flat(0.0);
        v = 7.0;
        QVERIFY(ColorMath_ReflToYellowE313_98(black.v, C_2, &v));
        QCOMPARE(v, 0.0);
    }

    void whitenessFromXyz()
    {
        XYZCOORD xyz;
        // The weight sums are the tristimulus values of a perfect white, so the result must match
        // the one obtained from the flat curve.
        xyz.X = double(pXYZN[D65_10].XWeightSum);
        xyz.Y = double(pXYZN[D65_10].YWeightSum);
        xyz.Z = double(pXYZN[D65_10].ZWeightSum);
        double w = 0.0;
        QVERIFY(ColorMath_XYZtoWhiteE313_98(&xyz, D65_10, &w));
        QVERIFY(std::fabs(w - 99.989) < 0.01);
        xyz.X = xyz.Y = xyz.Z = 0.0;
        // X + Y + Z = 0 has no chromaticity, so no whiteness can be formed.
        QVERIFY(!ColorMath_XYZtoWhiteE313_98(&xyz, D65_10, &w));
    }

    void isoBrightness()
    {
        // In percent, unlike the other tests. The result is a weighted mean and keeps the scale of
        // the curve, so a flat 80 must return 80.
        const Curve percent = flat(80.0);
        double b = 0.0;
        QVERIFY(ColorMath_ReflToWhiteISO_R457(percent.v, &b));
        QVERIFY(std::fabs(b - 80.0) < 2e-6);
        // The weights have to add up to 1, or a flat curve would not return its own value.
        float sum = 0.0f;
        for (float w : asISOR457_Filter)
            sum += w;
        QVERIFY(std::fabs(sum - 1.0f) < 1e-6f);
        // Only the blue end counts.
        Curve red = flat(0.0);
        // Bands from 12 upwards must carry no weight at all: with 90 in each of them the result
        // still has to be 0.
        for (int i = 12; i < COLORMATH_NUM_BANDS; ++i)
            red.v[i] = 90.0;
        QVERIFY(ColorMath_ReflToWhiteISO_R457(red.v, &b));
        QCOMPARE(b, 0.0);
        QVERIFY(!ColorMath_ReflToWhiteISO_R457(nullptr, &b));
    }

    void ganzGriesser()
    {
        const Curve white = flat(1.0);
        GANZ g;
        g.Whiteness = g.Tint = 7.0;
        // D65/2 is refused, and the 7 set before must survive.
        QVERIFY(!ColorMath_ReflToWhiteGanzGriessner(white.v, D65_2, &g));
        QCOMPARE(g.Whiteness, 7.0);
        QVERIFY(ColorMath_ReflToWhiteGanzGriessner(white.v, D65_10, &g));
        CIEYXYCOORD yxy;
        // Chromaticity of the same curve and pair, so that the two formulas can be recomputed and
        // compared closely.
        QVERIFY(ColorMath_ReflToCIEYxy(white.v, D65_10, &yxy));
        QVERIFY(std::fabs(g.Whiteness - (yxy.Y - 1868.322 * yxy.x - 3695.69 * yxy.y + 1809.441)) < kExactFormula);
        QVERIFY(std::fabs(g.Tint - (-937.588 * yxy.x + 826.697 * yxy.y + 21.352)) < kExactFormula);
        // Calibrated so the perfect white comes out near 100 and neutral.
        QVERIFY(std::fabs(g.Whiteness - 100.0) < 0.5);
        // At Y 100, x 0.3138 and y 0.3310 the formulas give a whiteness of 99.89 and a tint of
        // 0.77, so the tint needs the wider limit.
        QVERIFY(std::fabs(g.Tint) < 1.0);
    }

    // Checks direction instead of exact numbers: raising the first eight bands must lift whiteness
    // and turn yellowness negative, and lowering them must do the opposite.
    void bluishWhiteIsWhiterAndYellowNegative()
    {
        // An optically brightened white reflects more in the blue.
        Curve blueish = flat(0.9);
        for (int i = 0; i < 8; ++i)
            blueish.v[i] = 1.0;
        // Built in a lambda so that the finished curve can be const.
        const Curve yellowish = [] {
            Curve c = flat(0.9);
            for (int i = 0; i < 8; ++i)
                c.v[i] = 0.8;
            return c;
        }();
        double wBlue = 0.0;
        double wYellow = 0.0;
        QVERIFY(ColorMath_ReflToWhiteE313_98(blueish.v, D65_10, &wBlue));
        QVERIFY(ColorMath_ReflToWhiteE313_98(yellowish.v, D65_10, &wYellow));
        QVERIFY(wBlue > wYellow);
        double yi = 0.0;
        QVERIFY(ColorMath_ReflToYellowE313_98(yellowish.v, D65_10, &yi));
        QVERIFY(yi > 0.0);
        QVERIFY(ColorMath_ReflToYellowE313_98(blueish.v, D65_10, &yi));
        QVERIFY(yi < 0.0);
    }

    // Each index in the table must refuse a missing curve and a missing result pointer. The
    // failure message carries the name, since the loop has no data rows to identify the index.
    void nullPointers()
    {
        const Curve white = flat(1.0);
        double v = 0.0;
        for (const Named& n : kIndices) {
            QVERIFY2(!n.fn(nullptr, D65_10, &v), n.name);
            QVERIFY2(!n.fn(white.v, D65_10, nullptr), n.name);
        }
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestColorMathIndices)
#include "tst_colormath_indices.moc"

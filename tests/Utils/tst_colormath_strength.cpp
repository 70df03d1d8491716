/*
 * Checks reflectance functions for metamerism, per-band error weights, opacity, colour at full
 * hiding, colour strength, 60-degree gloss and gray scale ratings, using synthetic curves instead
 * of measured ones. The helpers build an absorption band and convert between reflectance and K/S,
 * so a test can make a sample of known strength by multiplying the standard's K/S band by band. Qt
 * Test runs a function with a matching _data function once per row. Units differ between calls:
 * CIELAB, metamerism, gray scale and gloss get fractions here, the strength and hiding functions
 * get percent.
 */
#include "ColorMathStrength.h"
#include "ColorTestCurves.h"
#include "TestSupport.h"

#include <QScopedArrayPointer>

#include <cmath>
#include <cstring>

namespace {

const double kSinglePrecision = 1e-5;

using ColorTestCurves::Curve;
using ColorTestCurves::flat;

// A paint in the given unit (1 for fractions, 100 for percent): an absorption
// band on a light base.
Curve paint(double centreNm, double depth, double unit = 1.0, double base = 0.85)
{
    Curve c;
    for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
        // Bands lie 10 nm apart from 400 nm, so band 15 is 550 nm and band 30 is 700 nm. The tests
        // rely on this when they name a band by its index or wavelength.
        const double nm = 400.0 + 10.0 * i;
        // At the centre the exponent is 0, so paint(550, 0.5) reflects 0.85 - 0.5 = 0.35 there. At
        // 50 nm to either side it is 0.85 - 0.5 / e, about 0.67. A depth above the base would make
        // the curve negative.
        c.v[i] = unit * (base - depth * std::exp(-std::pow((nm - centreNm) / 50.0, 2)));
    }
    return c;
}

// Kubelka-Munk K/S of a reflectance in percent. For 25 % it is 0.75 * 0.75 / 0.5 = 1.125.
double ks(double percent)
{
    // The floor keeps the division below finite for a black band.
    const double R = std::fmax(percent / 100.0, 0.0001);
    return (1 - R) * (1 - R) / (2 * R);
}

// The reflectance in percent whose K/S is the given one.
double reflOfKs(double k)
{
    // Of the two roots of the K/S equation this is the one not above 100 %. For k = 1.125 it gives
    // 2.125 - 1.875 = 0.25, so 25 %, which undoes ks() as long as its floor was not reached.
    return 100.0 * (1.0 + k - std::sqrt(k * k + 2.0 * k));
}

} // namespace

class TestColorMathStrength : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void identicalSampleAndStandard()
    {
        const Curve c = paint(550.0, 0.5);
        // Starts at a value no correct result has, so an output left unwritten cannot pass for the
        // expected 0.
        double v = -1.0;
        QVERIFY(ColorMath_ReflToMetamerism(c.v, c.v, D65_10, A_10, &v));
        QCOMPARE(v, 0.0);
        QVERIFY(ColorMath_ReflToDIN6172(c.v, c.v, D65_10, A_10, &v));
        QCOMPARE(v, 0.0);
        // The same paint in percent, which the strength functions take.
        const Curve pc = paint(550.0, 0.5, 100.0);
        QVERIFY(ColorMath_ReflToStrengthApt(pc.v, pc.v, &v));
        QVERIFY(std::fabs(v - 100.0) < 1e-9);
        // 0 asks the function to find the band itself; chromaticStrengthBand covers the choice.
        int wl = 0;
        QVERIFY(ColorMath_ReflToStrengthChr(pc.v, pc.v, &v, &wl));
        QVERIFY(std::fabs(v - 100.0) < 1e-9);
        QVERIFY(ColorMath_ReflToStrengthTri(pc.v, pc.v, &v));
        QVERIFY(std::fabs(v - 100.0) < 1e-9);
        // Four bytes hold the longest rating, such as "4-5", with its terminator.
        char stain[4] = "xxx";
        char color[4] = "xxx";
        QVERIFY(ColorMath_ReflToGrayScale(c.v, c.v, stain, color));
        QCOMPARE(stain, "5");
        QCOMPARE(color, "5");
    }

    // The expected values are rebuilt from separate CIELAB calls. The metamerism index is the sum
    // of the colour differences under the two illuminants; the DIN 6172 index is the length of the
    // change in the difference vector. A pair that differs by the same vector under both
    // illuminants therefore has a DIN index of 0 but a metamerism index above 0.
    void metamerism()
    {
        // Two different paints: the indices against their definitions.
        const Curve s = paint(550.0, 0.5);
        const Curve t = paint(560.0, 0.45);
        CIELABCOORD s1, t1, s2, t2;
        QVERIFY(ColorMath_ReflToCIELAB(s.v, D65_10, &s1));
        QVERIFY(ColorMath_ReflToCIELAB(t.v, D65_10, &t1));
        QVERIFY(ColorMath_ReflToCIELAB(s.v, A_10, &s2));
        QVERIFY(ColorMath_ReflToCIELAB(t.v, A_10, &t2));
        double d1 = 0, d2 = 0;
        QVERIFY(ColorMath_LabToDElab(&t1, &s1, &d1));
        QVERIFY(ColorMath_LabToDElab(&t2, &s2, &d2));
        double m = 0.0;
        QVERIFY(ColorMath_ReflToMetamerism(s.v, t.v, D65_10, A_10, &m));
        QVERIFY(std::fabs(m - (d1 + d2)) < 1e-9);
        double din = 0.0;
        QVERIFY(ColorMath_ReflToDIN6172(s.v, t.v, D65_10, A_10, &din));
        double sum = 0.0;
        for (int i = 0; i < 3; ++i) {
            const double d = (t1.Coord[i] - s1.Coord[i]) - (t2.Coord[i] - s2.Coord[i]);
            sum += d * d;
        }
        QVERIFY(std::fabs(din - std::sqrt(sum)) < 1e-4);
        // An illuminant index of 32 is refused in either position, and so is a null curve.
        QVERIFY(!ColorMath_ReflToMetamerism(s.v, t.v, 32, A_10, &m));
        QVERIFY(!ColorMath_ReflToMetamerism(s.v, t.v, D65_10, 32, &m));
        QVERIFY(!ColorMath_ReflToDIN6172(nullptr, t.v, D65_10, A_10, &m));
    }

    // Only one band differs between the curves, so the weights of the others must be exactly 0.
    // The largest magnitude is scaled to 100 and the sign is kept, which makes a[15] -100 rather
    // than 100.
    void errorWeights()
    {
        const Curve s = paint(550.0, 0.5);
        Curve t = s;
        t.v[15] += 0.05; // more green light in the trial: a* down there
        double a[COLORMATH_NUM_BANDS];
        double b[COLORMATH_NUM_BANDS];
        QVERIFY(ColorMath_ReflToABErrorWeights(s.v, t.v, D65_10, a, b));
        double largestA = 0.0;
        double largestB = 0.0;
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
            largestA = std::fmax(largestA, std::fabs(a[i]));
            largestB = std::fmax(largestB, std::fabs(b[i]));
            if (i != 15) {
                QCOMPARE(a[i], 0.0);
                QCOMPARE(b[i], 0.0);
            }
        }
        QCOMPARE(largestA, 100.0);
        QCOMPARE(largestB, 100.0);
        QCOMPARE(a[15], -100.0);
        // Either output alone.
        double onlyB[COLORMATH_NUM_BANDS];
        // A null output is accepted as long as the other is given, and leaving one out must not
        // change the other: the comparison is exact. With both null there is nothing to compute
        // and the call fails.
        QVERIFY(ColorMath_ReflToABErrorWeights(s.v, t.v, D65_10, nullptr, onlyB));
        QVERIFY(std::equal(std::begin(b), std::end(b), onlyB));
        QVERIFY(!ColorMath_ReflToABErrorWeights(s.v, t.v, D65_10, nullptr, nullptr));
        QVERIFY(!ColorMath_ReflToABErrorWeights(s.v, t.v, -1, a, b));
    }

    void errorWeightsOfIdenticalCurvesAreZero()
    {
        const Curve s = paint(550.0, 0.5);
        double a[COLORMATH_NUM_BANDS];
        double b[COLORMATH_NUM_BANDS];
        // Filled with 7 so that the zeros below must have been written by the call. With identical
        // curves there is no largest weight to scale to 100, and the call must still succeed.
        std::fill(std::begin(a), std::end(a), 7.0);
        std::fill(std::begin(b), std::end(b), 7.0);
        QVERIFY(ColorMath_ReflToABErrorWeights(s.v, s.v, D65_10, a, b));
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
            QCOMPARE(a[i], 0.0);
            QCOMPARE(b[i], 0.0);
        }
    }

    void opacity_data()
    {
        QTest::addColumn<double>("overBlack");
        QTest::addColumn<double>("overWhite");
        QTest::addColumn<double>("opacity");
        QTest::newRow("identical curves") << 40.0 << 40.0 << 100.0;
        QTest::newRow("half") << 20.0 << 40.0 << 50.0;
        QTest::newRow("ratio above 10 is limited") << 60.0 << 5.0 << 1000.0;
        QTest::newRow("black over white uses 0.00001") << 0.0 << 0.0 << 0.0;
    }
    void opacity()
    {
        QFETCH(double, overBlack);
        QFETCH(double, overWhite);
        QFETCH(double, opacity);
        // For flat curves Y is proportional to the level, so the ratio of the levels is the
        // expected ratio of Y.
        const Curve b = flat(overBlack);
        const Curve w = flat(overWhite);
        double o = -1.0;
        QVERIFY(ColorMath_ReflToOpacity(b.v, w.v, D65_10, &o));
        QVERIFY2(std::fabs(o - opacity) < 1e-9, qPrintable(QString::number(o)));
    }

    void colorAtHide()
    {
        // Without the Saunderson correction a film of K/S k over white and
        // black: R-infinity comes back whatever the film's hiding.
        const double rInf = 0.3;
        // With rInf = 0.3, a is about 1.817 and b about 1.517, and a - b gives rInf back. The
        // hyperbolic Kubelka-Munk solution below then yields a film of about 21.7 % over black and
        // 46.8 % over the 80 % white. Neither is near 30 %, so the function has to work it out
        // from both.
        const double a = (1.0 / rInf + rInf) / 2.0;
        const double b = (1.0 / rInf - rInf) / 2.0;
        const double Rg = 0.8;
        // Scattering coefficient times film thickness. Small enough that the backing shows
        // through; a large value would bring R0 and R together at rInf.
        const double SX = 0.4;
        const double coth = 1.0 / std::tanh(b * SX);
        const double R0 = 1.0 / (a + b * coth);
        const double R = (1.0 - Rg * (a - b * coth)) / (a - Rg + b * coth);
        const Curve white = flat(100.0 * Rg);
        const Curve overWhite = flat(100.0 * R);
        const Curve overBlack = flat(100.0 * R0);
        double out[COLORMATH_NUM_BANDS];
        QVERIFY(ColorMath_ReflToFullColorAtHide(white.v, overWhite.v, overBlack.v, 0.0, 0.0, out));
        for (double v : out)
            QVERIFY2(std::fabs(v - 100.0 * rInf) < 1e-3, qPrintable(QString::number(v)));
        // Saunderson constants keep the result inside 0 to 200.
        QVERIFY(ColorMath_ReflToFullColorAtHide(white.v, overWhite.v, overBlack.v, 0.04, 0.6, out));
        for (double v : out)
            QVERIFY(v >= 0.0 && v <= 200.0);
        // Curves of zero reflectance must still give finite values in range, although the 1 / R
        // terms have no value there.
        const Curve zero = flat(0.0);
        QVERIFY(ColorMath_ReflToFullColorAtHide(zero.v, zero.v, zero.v, 0.0, 0.0, out));
        for (double v : out)
            QVERIFY(std::isfinite(v) && v >= 0.0 && v <= 200.0);
        QVERIFY(!ColorMath_ReflToFullColorAtHide(nullptr, overWhite.v, overBlack.v, 0.0, 0.0, out));
    }

    void apparentStrength()
    {
        // A variable named std does not hide the namespace in std::fabs, because a name before ::
        // is looked up only among namespaces, types and templates.
        const Curve std = paint(550.0, 0.5, 100.0);
        Curve weak;
        Curve strong;
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
            // One factor for all bands keeps the expected strength independent of how the bands
            // are weighted: doubling K/S gives 200. The divisor 20 makes the standard paint 2000 %
            // of the weak one, beyond the limit of 1000.
            weak.v[i] = reflOfKs(ks(std.v[i]) / 20.0);
            strong.v[i] = reflOfKs(ks(std.v[i]) * 2.0);
        }
        double s = 0.0;
        QVERIFY(ColorMath_ReflToStrengthApt(std.v, strong.v, &s));
        QVERIFY2(std::fabs(s - 200.0) < 0.01, qPrintable(QString::number(s)));
        // The standard weaker than the sample by far: at most 1000.
        QVERIFY(ColorMath_ReflToStrengthApt(weak.v, std.v, &s));
        QCOMPARE(s, 1000.0);
    }

    // At 100 % reflectance K/S is 0, so a ratio to this standard has no value. Both functions must
    // refuse and leave the output at 7.
    void strengthOfStandardWithoutAbsorption()
    {
        const Curve white = flat(100.0);
        const Curve sample = paint(550.0, 0.5, 100.0);
        double s = 7.0;
        QVERIFY(!ColorMath_ReflToStrengthApt(white.v, sample.v, &s));
        int wl = 550;
        QVERIFY(!ColorMath_ReflToStrengthChr(white.v, sample.v, &s, &wl));
        QCOMPARE(s, 7.0);
    }

    // The wavelength is both input and output: it comes back as the band used. The standard's
    // paint is centred at 600 nm, so a search ends there. A wavelength outside the range fails and
    // comes back unchanged.
    void chromaticStrengthBand_data()
    {
        QTest::addColumn<int>("wavelength");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("used");
        QTest::newRow("550 nm") << 550 << true << 550;
        QTest::newRow("0 searches the lowest standard band") << 0 << true << 600;
        QTest::newRow("400 nm is band 0: searches too") << 400 << true << 600;
        QTest::newRow("700 nm") << 700 << true << 700;
        QTest::newRow("800 nm is outside") << 800 << false << 800;
        QTest::newRow("below 400 nm") << 300 << false << 300;
    }
    void chromaticStrengthBand()
    {
        QFETCH(int, wavelength);
        QFETCH(bool, ok);
        QFETCH(int, used);
        const Curve std = paint(600.0, 0.6, 100.0);
        Curve smp;
        // The K/S ratio is 1.5 in all bands, so the strength is 150 whichever band is used; it is
        // the returned wavelength that shows which one was chosen.
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            smp.v[i] = reflOfKs(ks(std.v[i]) * 1.5);
        double s = 0.0;
        int wl = wavelength;
        // QCOMPARE needs two operands of one type, which the bool() ensures.
        QCOMPARE(bool(ColorMath_ReflToStrengthChr(std.v, smp.v, &s, &wl)), ok);
        QCOMPARE(wl, used);
        if (ok)
            QVERIFY2(std::fabs(s - 150.0) < 0.01, qPrintable(QString::number(s)));
    }

    void tristimulusStrength()
    {
        // A yellow paint absorbs blue: Z is the standard's lowest coordinate.
        const Curve std = paint(450.0, 0.6, 100.0);
        Curve smp;
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            smp.v[i] = reflOfKs(ks(std.v[i]) * 1.2);
        double s = 0.0;
        // K/S is not linear in reflectance, so the K/S of a weighted sum is not the sum of the K/S
        // values. A range is checked for that reason.
        QVERIFY(ColorMath_ReflToStrengthTri(std.v, smp.v, &s));
        // On the tristimulus values, which are sums over bands, the ratio is
        // near but not exactly 120.
        QVERIFY2(s > 110.0 && s < 125.0, qPrintable(QString::number(s)));
    }

    // The factor multiplies the sample's K/S in relation to the standard. The test does not fix
    // the strength itself, only its range, its agreement with the returned curve and that the
    // colour difference does not grow.
    void strengthAtMinimumDifference_data()
    {
        QTest::addColumn<double>("factor");
        QTest::newRow("sample at 70 % strength") << 0.7;
        QTest::newRow("sample at 130 % strength") << 1.3;
        QTest::newRow("sample equal to the standard") << 1.0;
        QTest::newRow("sample far too weak") << 0.05;
    }
    void strengthAtMinimumDifference()
    {
        QFETCH(double, factor);
        const Curve std = paint(550.0, 0.6, 100.0);
        Curve smp;
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            smp.v[i] = reflOfKs(ks(std.v[i]) * factor);
        // A start value no reflectance has, so a curve left unwritten fails the comparison below.
        Curve adjusted = flat(-1.0);
        double strength = 0.0;
        // The sample comes first and the standard second here, the reverse of the ReflToStrength
        // functions.
        QVERIFY(ColorMath_StrengthAtMinDE(smp.v, std.v, adjusted.v, &strength));
        QVERIFY2(strength >= 0.1 && strength <= 999.0, qPrintable(QString::number(strength)));
        // The curve handed back is the sample at the strength handed back.
        Curve again;
        QVERIFY(ColorMathHelper_ColorAtEquivStrength(&strength, smp.v, again.v));
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            QCOMPARE(adjusted.v[i], again.v[i]);
        // Rescaling to the strength found does not move the sample away
        // from the standard.
        double fractionsStd[COLORMATH_NUM_BANDS];
        double fractionsSmp[COLORMATH_NUM_BANDS];
        double fractionsAdj[COLORMATH_NUM_BANDS];
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
            // ReflToCIELAB takes fractions, while the strength functions work in percent.
            fractionsStd[i] = std.v[i] / 100.0;
            fractionsSmp[i] = smp.v[i] / 100.0;
            fractionsAdj[i] = adjusted.v[i] / 100.0;
        }
        CIELABCOORD ls, lsm, la;
        QVERIFY(ColorMath_ReflToCIELAB(fractionsStd, D65_10, &ls));
        QVERIFY(ColorMath_ReflToCIELAB(fractionsSmp, D65_10, &lsm));
        QVERIFY(ColorMath_ReflToCIELAB(fractionsAdj, D65_10, &la));
        double before = 0.0;
        double after = 0.0;
        QVERIFY(ColorMath_LabToDElab(&lsm, &ls, &before));
        QVERIFY(ColorMath_LabToDElab(&la, &ls, &after));
        // For the sample equal to the standard, before is practically 0, so the margin lets the
        // adjusted curve be off by about 0.01 at most.
        QVERIFY2(after <= before + 0.01, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    }

    // A strength of 100 must reproduce the sample. The strength is passed by pointer, and both 0
    // and a null pointer are refused.
    void equivalentStrength()
    {
        const Curve smp = paint(550.0, 0.5, 100.0);
        Curve out;
        double s = 100.0;
        QVERIFY(ColorMathHelper_ColorAtEquivStrength(&s, smp.v, out.v));
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            QVERIFY(std::fabs(out.v[i] - smp.v[i]) < 1e-3);
        s = 0.0;
        QVERIFY(!ColorMathHelper_ColorAtEquivStrength(&s, smp.v, out.v));
        QVERIFY(!ColorMathHelper_ColorAtEquivStrength(nullptr, smp.v, out.v));
    }

    void gloss_data()
    {
        QTest::addColumn<double>("included");
        QTest::addColumn<double>("excluded");
        QTest::addColumn<double>("c1");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("gloss");
        // c0 2, c2 0.5, c3 1: gloss = 2 sqrt(d / c1) + 1.
        QTest::newRow("equal Y gives c3") << 0.5 << 0.5 << 4.0 << true << 1.0;
        // Y is 54 and 50, so d = 4 and the gloss is 2 * sqrt(4 / 1) + 1 = 5. The rows that fail
        // expect 7, the start value of g, which shows the output is left alone.
        QTest::newRow("difference of Y 4 with c1 1") << 0.54 << 0.50 << 1.0 << true << 2.0 * 2.0 + 1.0;
        QTest::newRow("c1 0 has no gloss") << 0.54 << 0.50 << 0.0 << false << 7.0;
        QTest::newRow("negative c1 has no gloss") << 0.54 << 0.50 << -1.0 << false << 7.0;
    }
    void gloss()
    {
        QFETCH(double, included);
        QFETCH(double, excluded);
        QFETCH(double, c1);
        QFETCH(bool, ok);
        QFETCH(double, gloss);
        const Curve inc = flat(included);
        const Curve exc = flat(excluded);
        const double coeffs[4] = {2.0, c1, 0.5, 1.0};
        double g = 7.0;
        QCOMPARE(bool(ColorMath_ReflToGloss60(inc.v, exc.v, D65_10, coeffs, &g)), ok);
        // The flat curves give Y of 100 times the level within the row's sum.
        QVERIFY2(std::fabs(g - gloss) < 1e-3, qPrintable(QString::number(g)));
    }

    void colorChangeRatings_data()
    {
        QTest::addColumn<double>("dEF");
        QTest::addColumn<QByteArray>("rating");
        QTest::newRow("0") << 0.0 << QByteArray("5");
        QTest::newRow("just under 0.4") << 0.3999 << QByteArray("5");
        // 0.4f widened to double is about 0.400000006, slightly above the double 0.4. The row
        // fixes the grade at that value, not at the double 0.4.
        QTest::newRow("0.4 exactly") << double(0.4f) << QByteArray("4-5");
        QTest::newRow("1.25") << 1.25 << QByteArray("4");
        QTest::newRow("2.5") << 2.5 << QByteArray("3-4");
        QTest::newRow("3.0") << 3.0 << QByteArray("3");
        QTest::newRow("5.0") << 5.0 << QByteArray("2-3");
        QTest::newRow("8.0") << 8.0 << QByteArray("2");
        QTest::newRow("11.59") << 11.59 << QByteArray("1-2");
        QTest::newRow("11.6") << 11.6 << QByteArray("1");
    }
    void colorChangeRatings()
    {
        QFETCH(double, dEF);
        QFETCH(QByteArray, rating);
        QCOMPARE(QByteArray(ColorMathHelper_ColorChangeRating(dEF)), rating);
    }

    // The row names give the grade before it is rounded to a half step: 4.77 becomes 5, 4.08
    // becomes 4, 3.50 is 3-4 and 2.50 is 2-3. A grade of 0.75 ends at 1, the lowest rating.
    void stainingRatings_data()
    {
        QTest::addColumn<double>("dEGS");
        QTest::addColumn<QByteArray>("rating");
        QTest::newRow("no difference") << 0.0 << QByteArray("5");
        QTest::newRow("1.0: 6.1 above 4, replaced by 4.77") << 1.0 << QByteArray("5");
        QTest::newRow("4.0: 4.09 replaced by 4.08") << 4.0 << QByteArray("4");
        QTest::newRow("6.0: 3.50") << 6.0 << QByteArray("3-4");
        QTest::newRow("12.0: 2.50") << 12.0 << QByteArray("2-3");
        QTest::newRow("40.0: 0.75") << 40.0 << QByteArray("1");
    }
    void stainingRatings()
    {
        QFETCH(double, dEGS);
        QFETCH(QByteArray, rating);
        QCOMPARE(QByteArray(ColorMathHelper_StainingRating(dEGS)), rating);
    }

    void grayScaleWritesOnlyItsText_data()
    {
        QTest::addColumn<double>("depth");
        QTest::newRow("slight difference") << 0.02;
        QTest::newRow("large difference") << 0.5;
    }
    void grayScaleWritesOnlyItsText()
    {
        QFETCH(double, depth);
        const Curve s = flat(0.6);
        // The base equals the flat curve's 0.6, so the two differ only through the absorption
        // band. With depth 0.5 the reflectance falls to 0.1 at 500 nm.
        const Curve t = paint(500.0, depth, 1.0, 0.6);
        // Exactly four bytes each, on the heap, so that a longer write would
        // be caught by the address sanitizer.
        QScopedArrayPointer<char> stain(new char[4]);
        QScopedArrayPointer<char> color(new char[4]);
        // The fill leaves no terminator in the buffers, so the call has to write one before they
        // are read as strings below.
        std::memset(stain.data(), 'x', 4);
        std::memset(color.data(), 'x', 4);
        QVERIFY(ColorMath_ReflToGrayScale(t.v, s.v, stain.data(), color.data()));
        const QByteArray st(stain.data());
        const QByteArray co(color.data());
        static const QList<QByteArray> kTexts = {"5", "4-5", "4", "3-4", "3", "2-3", "2", "1-2", "1"};
        QVERIFY2(kTexts.contains(st), st.constData());
        QVERIFY2(kTexts.contains(co), co.constData());
        if (depth > 0.1) {
            QVERIFY(st != "5");
            QVERIFY(co != "5");
        }
        QVERIFY(!ColorMath_ReflToGrayScale(t.v, s.v, nullptr, color.data()));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it.
VELMARIN_TEST_GUILESS_MAIN(TestColorMathStrength)
#include "tst_colormath_strength.moc"

/*
 * Checks the colour difference functions against published pairs, values from independent
 * software, closed-form results and the values stored for refused input. Small helpers build Lab
 * and LCh coordinates. exactLch supplies the double-precision polar form that the Calc functions
 * take beside the Lab values. The tables list the standard first, while the functions take the
 * trial first, and the order matters because CMC and CIE94 take their weights from the standard.
 * Most functions return a success flag and write the difference through a pointer, but the
 * CIE2000, DIN6175 and CalcCIE94 forms return it directly.
 */
#include "ColorMathDifferences.h"
#include "TestSupport.h"

#include <cmath>

namespace {

// Half a unit in the fourth decimal: a published 2.0425 accepts results between 2.04245 and
// 2.04255.
const double kPublishedDigits = 0.00005;   // published to four decimals
const double kLittleCmsCmc = 2e-4;         // single-precision roots and cosines against double
const double kIndependentCie94 = 2e-4;     // against scikit-image's double-precision CIE94
const double kSinglePrecision = 1e-5;      // relative, a few single-precision steps

CIELABCOORD lab(double L, double a, double b)
{
    CIELABCOORD c;
    c.L = L;
    c.a = a;
    c.b = b;
    return c;
}

// The hue is in degrees and is stored as given, without wrapping into 0 to 360. The same struct
// also carries the weights kL, kC and kH for the Calc functions, in L, C and h.
CIELCHCOORD lch(double L, double C, double h)
{
    CIELCHCOORD c;
    c.L = L;
    c.C = C;
    c.h = h;
    return c;
}

// The exact polar form, as a caller of the Calc functions computes it.
CIELCHCOORD exactLch(const CIELABCOORD& v)
{
    // atan2 yields -180 to 180 degrees, and 0 for a neutral colour with a = b = 0, so neutrals
    // need no special case.
    double h = std::atan2(v.b, v.a) * 180.0 / M_PI;
    // Moves the lower half plane into 180 to 360. The trial of pair 16, a 0 and b -2.5, gives -90
    // and becomes 270.
    if (h < 0.0)
        h += 360.0;
    return lch(v.L, std::hypot(v.a, v.b), h);
}

CIELABCOORD fromPolar(double L, double C, double h)
{
    return lab(L, C * std::cos(h * M_PI / 180.0), C * std::sin(h * M_PI / 180.0));
}

// Builds the polar forms and the weight struct, so a CIEDE2000 test needs Lab values alone. The
// trial goes first, the standard second. The weights default to 1, as the published pairs require.
double de2000(const CIELABCOORD& smp, const CIELABCOORD& std, double kL = 1, double kC = 1, double kH = 1)
{
    // Here ls belongs to the trial and lt to the standard, the reverse of the same names in the
    // test slots.
    const CIELCHCOORD ls = exactLch(smp);
    const CIELCHCOORD lt = exactLch(std);
    const CIELCHCOORD k = lch(kL, kC, kH);
    return ColorMath_CalcCIE2000(&smp, &std, &ls, &lt, &k);
}

// Has to run before any further column is added, because the values of a row are matched to
// columns by position.
void addLabPairColumns()
{
    QTest::addColumn<double>("L1");
    QTest::addColumn<double>("a1");
    QTest::addColumn<double>("b1");
    QTest::addColumn<double>("L2");
    QTest::addColumn<double>("a2");
    QTest::addColumn<double>("b2");
}

// The standard first, then the trial; reference values computed once with
// Little CMS (CMC) and scikit-image (CIE94, k1 0.045, k2 0.015, the standard's
// chroma). Little CMS's own CIE94 weights with 0.048, 0.014 and the geometric
// mean chroma, so it is no reference for the published formula.
void addReferencePairs()
{
    // cmc21 and cmc11 are CMC with l:c of 2:1 and 1:1. cie94 has all weights at 1, and cie94kL2
    // doubles kL. Each row holds the six Lab values and then these four.
    QTest::addColumn<double>("cmc21");
    QTest::addColumn<double>("cmc11");
    QTest::addColumn<double>("cie94");
    QTest::addColumn<double>("cie94kL2");
    // CIE94 by hand: the standard's chroma is 36.056, so SC = 2.622 and SH = 1.541. With dL 2, dC
    // -1.227 and dH² 11.494 the terms are 4 + 0.219 + 4.841 = 9.060, whose root is 3.010. With kL
    // 2 the first term drops to 1 and the root to 2.462.
    QTest::newRow("orange") << 50.0 << 20.0 << 30.0 << 52.0 << 22.0 << 27.0 << 4.306128 << 4.590818 << 3.010007 << 2.461735;
    // The lightness term is 2 / 0.511 = 3.914 at l = 1 and half of that at l = 2, which accounts
    // for the wide gap between 4.359 and 2.741.
    QTest::newRow("dark standard, L below 16") << 10.0 << 5.0 << -8.0 << 12.0 << 4.0 << -6.0 << 2.740945 << 4.359095 << 2.545599 << 1.865496;
    // The standard's hue is 161.6°, close below the 164° at which CMC changes its hue formula.
    QTest::newRow("green, hue below 164") << 70.0 << -30.0 << 10.0 << 68.0 << -28.0 << 14.0 << 3.012168 << 3.300837 << 3.629285 << 3.189311;
    QTest::newRow("blue, hue within 164-345") << 40.0 << -10.0 << -40.0 << 42.0 << -12.0 << -37.0 << 2.311378 << 2.931340 << 2.748031 << 2.133465;
    QTest::newRow("pale pink") << 80.0 << 2.5 << 1.25 << 79.0 << 3.5 << 0.75 << 1.488041 << 1.618744 << 1.438801 << 1.148976;
    QTest::newRow("purple, hue 336") << 30.0 << 45.5 << -20.25 << 31.0 << 40.0 << -22.0 << 2.778356 << 2.979998 << 2.812032 << 2.675355;
    QTest::newRow("saturated red") << 60.0 << 60.0 << 70.0 << 58.0 << 62.0 << 65.0 << 3.832356 << 4.097705 << 2.886387 << 2.308945;
    QTest::newRow("yellow") << 90.0 << -5.0 << 80.0 << 91.0 << -7.0 << 85.0 << 1.881036 << 1.976819 << 1.670451 << 1.428428;
    // The hues are 315° and 135° with equal chroma 0.707, so the hue difference is the full
    // diameter, 1.414, and the chroma difference is 0.
    QTest::newRow("near neutral across hues") << 25.0 << 0.5 << -0.5 << 26.0 << -0.5 << 0.5 << 2.195172 << 2.510662 << 1.719953 << 1.486015;
    // With dL 0 the lightness weight has nothing to act on, so both CMC columns agree and so do
    // both CIE94 columns.
    QTest::newRow("cyan, equal lightness") << 55.0 << -40.0 << -5.0 << 55.0 << -42.0 << -1.0 << 2.458438 << 2.458438 << 2.647483 << 2.647483;
}

} // namespace

// Qt Test calls initTestCase first and then the other private slots. A slot with a partner ending
// in _data runs once per row of that table, and QFETCH reads the row's values by column name and
// type.
class TestColorMathDifferences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void ciede2000PublishedPairs_data()
    {
        // The 34 test pairs of Sharma, Wu and Dalal with their published
        // differences. The hues are single precision here. In pairs 10 and 14
        // the two hues lie exactly 180° apart, where the mean-hue rule
        // switches branch. Pair 10 (h' 359.98465 and 179.984665, |dh'|
        // 179.999985) stays on the published branch: 7.1792. In pair 14 the
        // single-precision hues are 90.0345001 and 270.034515, 180.000015
        // apart, so the rule takes the "more than 180" branch; the mean hue
        // becomes 0.0345 instead of 180.0345 and the difference that of
        // pair 15, 4.7461, instead of the published 4.8045.
        addLabPairColumns();
        QTest::addColumn<double>("dE");
        QTest::newRow("pair 1") << 50.0000 << 2.6772 << -79.7751 << 50.0000 << 0.0000 << -82.7485 << 2.0425;
        QTest::newRow("pair 2") << 50.0000 << 3.1571 << -77.2803 << 50.0000 << 0.0000 << -82.7485 << 2.8615;
        QTest::newRow("pair 3") << 50.0000 << 2.8361 << -74.0200 << 50.0000 << 0.0000 << -82.7485 << 3.4412;
        QTest::newRow("pair 4") << 50.0000 << -1.3802 << -84.2814 << 50.0000 << 0.0000 << -82.7485 << 1.0000;
        QTest::newRow("pair 5") << 50.0000 << -1.1848 << -84.8006 << 50.0000 << 0.0000 << -82.7485 << 1.0000;
        QTest::newRow("pair 6") << 50.0000 << -0.9009 << -85.5211 << 50.0000 << 0.0000 << -82.7485 << 1.0000;
        // Pairs 7 and 8 are the same two colours in exchanged order. One of them is neutral, so
        // its hue is undefined. exactLch reports 0 for it, and that arbitrary angle must not
        // influence the result.
        QTest::newRow("pair 7") << 50.0000 << 0.0000 << 0.0000 << 50.0000 << -1.0000 << 2.0000 << 2.3669;
        QTest::newRow("pair 8") << 50.0000 << -1.0000 << 2.0000 << 50.0000 << 0.0000 << 0.0000 << 2.3669;
        // In pairs 9 to 12 the second colour's b climbs from 0.0009 to 0.0012, which carries its
        // hue past the point opposite the first colour. The expected value jumps from 7.1792 to
        // 7.2195 although the colours hardly move.
        QTest::newRow("pair 9") << 50.0000 << 2.4900 << -0.0010 << 50.0000 << -2.4900 << 0.0009 << 7.1792;
        QTest::newRow("pair 10") << 50.0000 << 2.4900 << -0.0010 << 50.0000 << -2.4900 << 0.0010 << 7.1792;
        QTest::newRow("pair 11") << 50.0000 << 2.4900 << -0.0010 << 50.0000 << -2.4900 << 0.0011 << 7.2195;
        QTest::newRow("pair 12") << 50.0000 << 2.4900 << -0.0010 << 50.0000 << -2.4900 << 0.0012 << 7.2195;
        // Pairs 13 to 15 do the same along the b axis, with a of the second colour rising from
        // 0.0009 to 0.0011.
        QTest::newRow("pair 13") << 50.0000 << -0.0010 << 2.4900 << 50.0000 << 0.0009 << -2.4900 << 4.8045;
        // Published 4.8045; see the note above.
        QTest::newRow("pair 14") << 50.0000 << -0.0010 << 2.4900 << 50.0000 << 0.0010 << -2.4900 << 4.7461;
        QTest::newRow("pair 15") << 50.0000 << -0.0010 << 2.4900 << 50.0000 << 0.0011 << -2.4900 << 4.7461;
        QTest::newRow("pair 16") << 50.0000 << 2.5000 << 0.0000 << 50.0000 << 0.0000 << -2.5000 << 4.3065;
        // Pairs 17 to 20 are large differences, roughly 19 to 32, from one slightly red standard.
        QTest::newRow("pair 17") << 50.0000 << 2.5000 << 0.0000 << 73.0000 << 25.0000 << -18.0000 << 27.1492;
        QTest::newRow("pair 18") << 50.0000 << 2.5000 << 0.0000 << 61.0000 << -5.0000 << 29.0000 << 22.8977;
        QTest::newRow("pair 19") << 50.0000 << 2.5000 << 0.0000 << 56.0000 << -27.0000 << -3.0000 << 31.9030;
        QTest::newRow("pair 20") << 50.0000 << 2.5000 << 0.0000 << 58.0000 << 24.0000 << 15.0000 << 19.4535;
        // Pairs 21 to 24 leave that same standard in different directions by steps of different
        // Lab length, yet each comes to 1.0000. An error in a single weighting function shows up
        // here as unequal results.
        QTest::newRow("pair 21") << 50.0000 << 2.5000 << 0.0000 << 50.0000 << 3.1736 << 0.5854 << 1.0000;
        QTest::newRow("pair 22") << 50.0000 << 2.5000 << 0.0000 << 50.0000 << 3.2972 << 0.0000 << 1.0000;
        QTest::newRow("pair 23") << 50.0000 << 2.5000 << 0.0000 << 50.0000 << 1.8634 << 0.5757 << 1.0000;
        QTest::newRow("pair 24") << 50.0000 << 2.5000 << 0.0000 << 50.0000 << 3.2592 << 0.3350 << 1.0000;
        // Pairs 25 to 34 change L, a and b together. Pairs 31 and 32 are light and nearly neutral,
        // 33 and 34 very dark.
        QTest::newRow("pair 25") << 60.2574 << -34.0099 << 36.2677 << 60.4626 << -34.1751 << 39.4387 << 1.2644;
        QTest::newRow("pair 26") << 63.0109 << -31.0961 << -5.8663 << 62.8187 << -29.7946 << -4.0864 << 1.2630;
        QTest::newRow("pair 27") << 61.2901 << 3.7196 << -5.3901 << 61.4292 << 2.2480 << -4.9620 << 1.8731;
        QTest::newRow("pair 28") << 35.0831 << -44.1164 << 3.7933 << 35.0232 << -40.0716 << 1.5901 << 1.8645;
        QTest::newRow("pair 29") << 22.7233 << 20.0904 << -46.6940 << 23.0331 << 14.9730 << -42.5619 << 2.0373;
        QTest::newRow("pair 30") << 36.4612 << 47.8580 << 18.3852 << 36.2715 << 50.5065 << 21.2231 << 1.4146;
        QTest::newRow("pair 31") << 90.8027 << -2.0831 << 1.4410 << 91.1528 << -1.6435 << 0.0447 << 1.4441;
        QTest::newRow("pair 32") << 90.9257 << -0.5406 << -0.9208 << 88.6381 << -0.8985 << -0.7239 << 1.5381;
        QTest::newRow("pair 33") << 6.7747 << -0.2908 << -2.4247 << 5.8714 << -0.0985 << -2.2286 << 0.6377;
        QTest::newRow("pair 34") << 2.0776 << 0.0795 << -1.1350 << 0.9033 << -0.0636 << -0.5514 << 0.9082;
    }
    // Runs each pair in both directions. CIEDE2000 weights by the means of the two colours, so
    // exchanging trial and standard must not change the result.
    void ciede2000PublishedPairs()
    {
        QFETCH(double, L1);
        QFETCH(double, a1);
        QFETCH(double, b1);
        QFETCH(double, L2);
        QFETCH(double, a2);
        QFETCH(double, b2);
        QFETCH(double, dE);
        const CIELABCOORD one = lab(L1, a1, b1);
        const CIELABCOORD two = lab(L2, a2, b2);
        const double forward = de2000(two, one);
        const double backward = de2000(one, two);
        // A failure prints six decimals, two more than published, to show whether a value is just
        // past the rounding limit or plainly different.
        QVERIFY2(std::fabs(forward - dE) < kPublishedDigits, qPrintable(QString::number(forward, 'f', 6)));
        QVERIFY2(std::fabs(backward - dE) < kPublishedDigits, qPrintable(QString::number(backward, 'f', 6)));
    }

    // Lightness and chroma are equal, so the result is the hue term alone and depends directly on
    // the weighting at the mean hue. A plain average, (350 + 10) / 2, would land on 180°.
    void ciede2000MeanHueAcrossZero()
    {
        // Hues 350° and 10°: the mean hue is 0°, not 180°. Little CMS gives
        // 4.604385; with the mean at 180° the weighting would give about 5.05.
        const double d = de2000(fromPolar(60, 20, 10), fromPolar(60, 20, 350));
        QVERIFY2(std::fabs(d - 4.604385) < 1e-4, qPrintable(QString::number(d, 'f', 6)));
    }

    // A weight of 0 would divide by zero. The function is expected to work with 0.001 in its
    // place, so a kL of 0 must match an explicit kL of 0.001.
    void ciede2000WeightsBelowMilliAreRaised()
    {
        const CIELABCOORD s = lab(50, 10, 10);
        const CIELABCOORD t = lab(51, 10, 10);
        const CIELCHCOORD ls = exactLch(s);
        const CIELCHCOORD lt = exactLch(t);
        // Kept as a local instead of going through de2000, so that the struct can be inspected
        // after the call.
        const CIELCHCOORD k = lch(0.0, 1.0, 1.0);
        const double d = ColorMath_CalcCIE2000(&t, &s, &lt, &ls, &k);
        // Only a lightness difference: dE00 = dL / (kL SL), SL 1 at L' 50.5.
        QVERIFY(std::fabs(d - de2000(t, s, 0.001)) < 1e-9);
        // SL at a mean lightness of 50.5 is 1 + 0.015 * 0.25 / sqrt(20.25), about 1.0008, so d is
        // close to 999.2. An unweighted result would be near 1.
        QVERIFY(d > 900.0);
        // The raised weight must not be written back into the caller's struct.
        QCOMPARE(k.L, 0.0);
    }

    void referenceCmc_data()
    {
        addLabPairColumns();
        addReferencePairs();
    }
    // Compares both CMC entry points, from Lab and from LCh, with the same reference columns.
    void referenceCmc()
    {
        QFETCH(double, L1);
        QFETCH(double, a1);
        QFETCH(double, b1);
        QFETCH(double, L2);
        QFETCH(double, a2);
        QFETCH(double, b2);
        QFETCH(double, cmc21);
        QFETCH(double, cmc11);
        const CIELABCOORD s = lab(L1, a1, b1);
        const CIELABCOORD t = lab(L2, a2, b2);
        double d21 = 0.0;
        double d11 = 0.0;
        // Trial first, then standard. Exchanging them would take SL, SC and SH from the other
        // colour and miss the reference.
        QVERIFY(ColorMath_LabToDEcmc(&t, &s, 2.0, 1.0, &d21));
        QVERIFY(ColorMath_LabToDEcmc(&t, &s, 1.0, 1.0, &d11));
        QVERIFY2(std::fabs(d21 - cmc21) < kLittleCmsCmc, qPrintable(QString::number(d21, 'f', 6)));
        QVERIFY2(std::fabs(d11 - cmc11) < kLittleCmsCmc, qPrintable(QString::number(d11, 'f', 6)));

        // The LCh form with the signed hue difference gives the same size.
        CIELCHCOORD ls, lt, parts;
        // The polar forms come from the library's own conversion here, not from exactLch, so its
        // hue convention is exercised together with the LCh form.
        QVERIFY(ColorMath_CIELabToCIELCH(&s, &ls));
        QVERIFY(ColorMath_CIELabToCIELCH(&t, &lt));
        double viaLch = 0.0;
        QVERIFY(ColorMath_LChToDEcmc(&lt, &ls, 2.0, 1.0, &parts, &viaLch));
        QVERIFY2(std::fabs(viaLch - cmc21) < kLittleCmsCmc, qPrintable(QString::number(viaLch, 'f', 6)));
        // parts holds the lightness, chroma and hue terms after weighting, so the root of their
        // squares has to reproduce the total.
        QVERIFY(std::fabs(std::sqrt(parts.L * parts.L + parts.C * parts.C + parts.h * parts.h) - viaLch) < 1e-5);
    }

    void referenceCie94_data()
    {
        addLabPairColumns();
        addReferencePairs();
    }
    // Three routes to the same CIE94 value: from Lab, from Lab with polar forms supplied, and from
    // LCh alone. All are held to the same reference column.
    void referenceCie94()
    {
        QFETCH(double, L1);
        QFETCH(double, a1);
        QFETCH(double, b1);
        QFETCH(double, L2);
        QFETCH(double, a2);
        QFETCH(double, b2);
        QFETCH(double, cie94);
        QFETCH(double, cie94kL2);
        const CIELABCOORD s = lab(L1, a1, b1);
        const CIELABCOORD t = lab(L2, a2, b2);
        double d = 0.0;
        double dkL2 = 0.0;
        QVERIFY(ColorMath_LabToDE94(&t, &s, 1.0, 1.0, &d));
        QVERIFY(ColorMath_LabToDE94(&t, &s, 2.0, 1.0, &dkL2));
        QVERIFY2(std::fabs(d - cie94) < kIndependentCie94, qPrintable(QString::number(d, 'f', 6)));
        QVERIFY2(std::fabs(dkL2 - cie94kL2) < kIndependentCie94, qPrintable(QString::number(dkL2, 'f', 6)));

        const CIELCHCOORD ls = exactLch(s);
        const CIELCHCOORD lt = exactLch(t);
        const CIELCHCOORD k = lch(1, 1, 1);
        // No component struct is requested here. The last argument 0 weights by the standard's
        // chroma, as the reference values do; 1 would select the geometric mean.
        const double calc = ColorMath_CalcCIE94(&t, &s, &lt, &ls, &k, nullptr, 0);
        QVERIFY2(std::fabs(calc - cie94) < kIndependentCie94, qPrintable(QString::number(calc, 'f', 6)));

        CIELCHCOORD parts;
        double viaLch = 0.0;
        QVERIFY(ColorMath_LChToDE94(&lt, &ls, 1.0, 1.0, &parts, &viaLch));
        QVERIFY2(std::fabs(viaLch - cie94) < kIndependentCie94, qPrintable(QString::number(viaLch, 'f', 6)));
    }

    void identicalColoursDifferByNothing_data()
    {
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::newRow("orange") << 50.0 << 20.0 << 30.0;
        // With zero chroma the hue is undefined and chroma ratios become 0 / 0, so this row would
        // expose a NaN.
        QTest::newRow("neutral") << 40.0 << 0.0 << 0.0;
        // L 8 is below 16 and takes CMC's constant lightness weight, which the other two rows do
        // not reach.
        QTest::newRow("dark blue") << 8.0 << 3.0 << -25.0;
    }
    void identicalColoursDifferByNothing()
    {
        QFETCH(double, L);
        QFETCH(double, a);
        QFETCH(double, b);
        const CIELABCOORD c = lab(L, a, b);
        const CIELCHCOORD p = exactLch(c);
        const CIELCHCOORD k = lch(1, 1, 1);
        // Starts at a value no difference can have, so the first call has to write the 0 itself.
        double d = -1.0;
        QVERIFY(ColorMath_LabToDElab(&c, &c, &d));
        // QCOMPARE compares doubles by relative tolerance, which leaves no room around 0. A
        // residue of 1e-7 from a root or cosine would fail, so cancellation has to be exact.
        QCOMPARE(d, 0.0);
        QVERIFY(ColorMath_LabToDEcmc(&c, &c, 2.0, 1.0, &d));
        QCOMPARE(d, 0.0);
        QVERIFY(ColorMath_LabToDE94(&c, &c, 1.0, 1.0, &d));
        QCOMPARE(d, 0.0);
        // The 1 selects the geometric mean chroma, which is 0 in the neutral row.
        QCOMPARE(ColorMath_CalcCIE94(&c, &c, &p, &p, &k, nullptr, 1), 0.0);
        QCOMPARE(ColorMath_CalcCIE2000(&c, &c, &p, &p, &k), 0.0);
        QCOMPARE(ColorMath_CalcDIN6175c(&c, &c, &p, &p, 45.0), 0.0);
        QCOMPARE(ColorMath_CalcDIN6175p(&c, &c, &p, &p, 45.0), 0.0);
        QVERIFY(ColorMath_LChToDELCh(&p, &p, &d));
        QCOMPARE(d, 0.0);
        QVERIFY(ColorMath_HunterLabToDE(&c, &c, &d));
        QCOMPARE(d, 0.0);
    }

    void cmcRejectsZeroWeights_data()
    {
        QTest::addColumn<double>("l");
        QTest::addColumn<double>("c");
        QTest::newRow("l 0") << 0.0 << 1.0;
        QTest::newRow("c 0") << 2.0 << 0.0;
    }
    // l and c are divisors in the CMC terms. A zero in either must return false and store 999,
    // from the Lab form and the LCh form alike.
    void cmcRejectsZeroWeights()
    {
        QFETCH(double, l);
        QFETCH(double, c);
        const CIELABCOORD s = lab(50, 20, 30);
        const CIELABCOORD t = lab(52, 22, 27);
        double d = 0.0;
        QVERIFY(!ColorMath_LabToDEcmc(&t, &s, l, c, &d));
        QCOMPARE(d, 999.0);
        const CIELCHCOORD ls = exactLch(s);
        const CIELCHCOORD lt = exactLch(t);
        CIELCHCOORD parts;
        // Cleared so that the 999 checked next has to come from the LCh form.
        d = 0.0;
        QVERIFY(!ColorMath_LChToDEcmc(&lt, &ls, l, c, &parts, &d));
        QCOMPARE(d, 999.0);
    }

    void cmcLightnessWeighting_data()
    {
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("SL");
        // The formula would give 0.40975 / 1.1765 = 0.348 at L 10, so a missing switch to the
        // constant is plain to see.
        QTest::newRow("L 10 uses 0.511") << 10.0 << 0.511;
        // Here the formula gives 0.6556 / 1.2824 = 0.51123, only 0.00023 above the constant. That
        // is a relative gap of 4.5e-4, still far wider than kSinglePrecision, so the row does tell
        // which side L 16 falls on.
        QTest::newRow("L 16 uses the formula") << 16.0 << 0.040975 * 16 / (1 + 0.01765 * 16);
        QTest::newRow("L 50") << 50.0 << 0.040975 * 50 / (1 + 0.01765 * 50);
    }
    void cmcLightnessWeighting()
    {
        QFETCH(double, L);
        QFETCH(double, SL);
        // A pure lightness difference of 1 at l = 1 gives 1/SL.
        const CIELABCOORD s = lab(L, 20, 30);
        // a and b stay equal, so the chroma and hue terms vanish. The weight must come from the
        // standard's L, not from the trial's L + 1.
        const CIELABCOORD t = lab(L + 1.0, 20, 30);
        double d = 0.0;
        QVERIFY(ColorMath_LabToDEcmc(&t, &s, 1.0, 1.0, &d));
        // Multiplying by SL turns this into a relative check. At L 10, d is 1 / 0.511 = 1.95695
        // and the product is 1.
        QVERIFY2(std::fabs(d * SL - 1.0) < kSinglePrecision, qPrintable(QString::number(d, 'f', 7)));
    }

    // The two CMC hue formulas do not meet at the limits. At 164° the blue side gives 0.56 + |0.2
    // cos 332°| = 0.7366 and the other side 0.36 + |0.4 cos 199°| = 0.7382, so the result reveals
    // which one was used.
    void cmcHueWeightingBoundaries_data()
    {
        QTest::addColumn<double>("h");
        QTest::newRow("164 belongs to the blue side") << 164.0;
        QTest::newRow("345 belongs to the blue side") << 345.0;
    }
    void cmcHueWeightingBoundaries()
    {
        QFETCH(double, h);
        // The same small hue step just inside, at and just outside the
        // boundary: the value at the boundary follows the inside formula.
        auto cmcAt = [](double hs) {
            // The standard's hue selects the formula. At 345° the trial already lies outside at
            // 345.5°, and that must not matter.
            const CIELCHCOORD s = lch(50, 30, hs);
            const CIELCHCOORD t = lch(50, 30, hs + 0.5);
            CIELCHCOORD parts;
            double d = 0.0;
            ColorMath_LChToDEcmc(&t, &s, 1.0, 1.0, &parts, &d);
            return d;
        };
        // Inside means upwards from 164 but downwards from 345. A step of 0.0001° changes the
        // value within one formula far less than the jump between formulas does.
        const double inside = cmcAt(h == 164.0 ? h + 0.0001 : h - 0.0001);
        const double outside = cmcAt(h == 164.0 ? h - 0.0001 : h + 0.0001);
        const double at = cmcAt(h);
        // Makes sure that there is a measurable jump, without which the next comparison would say
        // nothing.
        QVERIFY(std::fabs(inside - outside) > 1e-4);
        QVERIFY2(std::fabs(at - inside) < std::fabs(at - outside) / 10.0,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(inside).arg(at).arg(outside)));
    }

    void signedHueDifference_data()
    {
        QTest::addColumn<double>("hs");
        QTest::addColumn<double>("ht");
        QTest::addColumn<bool>("negative");
        // 350 - 10 = 340 has to wrap to -20, so the sign is negative although the trial's number
        // is larger.
        QTest::newRow("standard 10, trial 350") << 10.0 << 350.0 << true;
        QTest::newRow("standard 10, trial 20") << 10.0 << 20.0 << false;
        QTest::newRow("standard 200, trial 190") << 200.0 << 190.0 << true;
        QTest::newRow("standard 200, trial 210") << 200.0 << 210.0 << false;
        // 10 - 200 = -190 wraps to +170, the opposite case: a smaller number with a positive sign.
        QTest::newRow("standard 200, trial 10") << 200.0 << 10.0 << false;
    }
    void signedHueDifference()
    {
        QFETCH(double, hs);
        QFETCH(double, ht);
        QFETCH(bool, negative);
        const CIELCHCOORD s = lch(50, 20, hs);
        const CIELCHCOORD t = lch(50, 20, ht);
        double dH = 0.0;
        double dE = 0.0;
        QVERIFY(ColorMath_LChToDHAndDE(&t, &s, &dH, &dE));
        QCOMPARE(dH < 0.0, negative);
        // Equal lightness and chroma: the whole difference is hue.
        QVERIFY(std::fabs(std::fabs(dH) - dE) < 1e-4);
        // Chord between two points on a circle of radius 20: 2 C sin(dh / 2), where the divisor
        // 360 both halves the angle and converts it to radians. No wrapping is needed, since sin
        // 170° equals sin 10°: 10 against 350 gives 6.946, the same as a step of 20°.
        QVERIFY(std::fabs(dE - 2 * 20 * std::sin(std::fabs(ht - hs) * M_PI / 360.0)) < 1e-4);

        // The Lab-based signed difference agrees in sign and size.
        const CIELABCOORD ls = fromPolar(50, 20, hs);
        const CIELABCOORD lt = fromPolar(50, 20, ht);
        const double calc = ColorMath_CalcDeltaH(&lt, &ls, &t, &s);
        QCOMPARE(calc < 0.0, negative);
        QVERIFY(std::fabs(std::fabs(calc) - dE) < 1e-3);
        CIELABCOORD dLab;
        CIELCHCOORD dLch;
        ColorMath_CalcDeltaLabLCH(&lt, &ls, &t, &s, &dLab, &dLch);
        // The combined function has to deliver the very value that ColorMath_CalcDeltaH returns
        // for the same arguments, sign included.
        QCOMPARE(dLch.h, calc);
        // Differences are trial minus standard.
        QCOMPARE(dLab.a, lt.a - ls.a);
    }

    // The weight guard again, this time for kH in CIE94, with colours that differ in hue alone.
    void cie94WeightsBelowMilli()
    {
        const CIELABCOORD s = fromPolar(50, 20, 40);
        const CIELABCOORD t = fromPolar(50, 20, 45);
        const CIELCHCOORD ls = exactLch(s);
        const CIELCHCOORD lt = exactLch(t);
        CIELCHCOORD k = lch(1, 1, 0);
        CIELCHCOORD parts;
        const double d = ColorMath_CalcCIE94(&t, &s, &lt, &ls, &k, &parts, 0);
        QCOMPARE(k.h, 0.0);
        const double SH = 1.0 + 0.015 * 20.0;
        const double dH = 2 * 20 * std::sin(5 * M_PI / 360.0);
        // With SH 1.3 and dH 1.7448 the expected term is 1.7448 / 0.0013, about 1342. At that size
        // a tolerance of 0.5 is a relative 4e-4.
        QVERIFY2(std::fabs(parts.h - dH / (0.001 * SH)) < 0.5, qPrintable(QString::number(parts.h)));
        // Lightness and chroma are equal, so the total is the hue term's magnitude.
        QVERIFY(std::fabs(d - std::fabs(parts.h)) < 0.5);
        // bNoStd uses the geometric mean of the chromas; equal here.
        QVERIFY(std::fabs(ColorMath_CalcCIE94(&t, &s, &lt, &ls, &k, nullptr, 1) - d) < 1e-3);
    }

    void din6175AngleGuard_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("valid");
        QTest::newRow("45° aspecular") << 45.0 << true;
        QTest::newRow("15° aspecular") << 15.0 << true;
        QTest::newRow("angle 0") << 0.0 << false;
        QTest::newRow("negative angle") << -25.0 << false;
    }
    void din6175AngleGuard()
    {
        QFETCH(double, angle);
        QFETCH(bool, valid);
        const CIELABCOORD s = lab(50, 20, 30);
        const CIELABCOORD t = lab(52, 22, 27);
        const CIELCHCOORD ls = exactLch(s);
        const CIELCHCOORD lt = exactLch(t);
        const double c = ColorMath_CalcDIN6175c(&t, &s, &lt, &ls, angle);
        const double p = ColorMath_CalcDIN6175p(&t, &s, &lt, &ls, angle);
        // Refused angles return -999 from both variants. The checks below apply to real
        // differences, so these rows stop here.
        if (!valid) {
            QCOMPARE(c, -999.0);
            QCOMPARE(p, -999.0);
            return;
        }
        QVERIFY(std::isfinite(c) && c > 0.0);
        // The parametric weights (gl 2, gc 1.8 ...) shrink the difference.
        QVERIFY(p < c);
        // With its five weights at 1 the general form has to reduce to the c variant.
        QCOMPARE(ColorMath_CalcDIN6175(&t, &s, &lt, &ls, angle, 1, 1, 1, 1, 1), c);
    }

    void genericDistances()
    {
        const CIELABCOORD s = lab(50, 10, 10);
        // The steps are 3, 4 and 12, and 9 + 16 + 144 = 169 = 13², so both the distance and its
        // square are whole numbers.
        const CIELABCOORD t = lab(53, 14, 22);
        double d = 0.0;
        QVERIFY(ColorMath_LabToDElab(&t, &s, &d));
        QVERIFY(std::fabs(d - 13.0) < 1e-5);
        double sq = 0.0;
        ColorMath_BestMatchDElabSquaredCalc(&t, &s, &sq);
        QCOMPARE(sq, 169.0);
        QVERIFY(ColorMath_HunterLabToDE(&t, &s, &d));
        QVERIFY(std::fabs(d - 13.0) < 1e-5);
        CIELUVCOORD us;
        CIELUVCOORD ut;
        us.L = 50;
        us.u = us.v = 0;
        ut.L = 50;
        ut.u = 3;
        ut.v = -4;
        QVERIFY(ColorMath_CIELuvToDEuv(&ut, &us, &d));
        QVERIFY(std::fabs(d - 5.0) < 1e-6);
        const CIELCHCOORD a = lch(50, 10, 0);
        const CIELCHCOORD b = lch(50, 10, 90);
        // Equal chroma at a right angle: the points (10, 0) and (0, 10) are sqrt(200) = 14.14
        // apart. Hue has to enter as a chord, not as a difference of 90 degrees.
        QVERIFY(ColorMath_LChToDELCh(&b, &a, &d));
        QVERIFY(std::fabs(d - std::sqrt(200.0)) < 1e-4);
        QVERIFY(!ColorMath_LabToDElab(nullptr, &s, &d));
        // This form refuses a zero weight, whereas ColorMath_CalcCIE94 above replaced a zero kH
        // with 0.001.
        QVERIFY(!ColorMath_LabToDE94(&t, &s, 0.0, 1.0, &d));
        // The result of this function is read through the pointer alone, so an untouched -1 is the
        // sign that null input was ignored.
        sq = -1;
        ColorMath_BestMatchDElabSquaredCalc(nullptr, &s, &sq);
        QCOMPARE(sq, -1.0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included below
// for its meta-object code to be built.
VELMARIN_TEST_GUILESS_MAIN(TestColorMathDifferences)
#include "tst_colormath_differences.moc"

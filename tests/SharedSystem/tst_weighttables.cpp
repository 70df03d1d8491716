/*
 * Checks the weight tables that turn 31 reflectance bands into XYZ, in their two sets, table 5 and
 * table 6. Each set has one row of weights and one white point for every illuminant and observer
 * pair, and the central check is that a row's sums agree with its white point. Weights are
 * integers in thousandths, so sums are divided by 1000 before the comparison. The active set is
 * global, reached through pILLOBS_TABLE and pXYZN, and cleanup() puts it back to table 5 after
 * each test.
 */
#include "ColorMath.h"
#include "TestSupport.h"
#include "WeightTables.h"

namespace {

// Indexed by the pair's enum value, so the order must follow the enum. A misplaced name would not
// fail a test but would label its rows wrongly.
const char* const kPairNames[eILLUM_OBS_NumOf] = {
    "A_2", "A_10", "C_2", "C_10", "D50_2", "D50_10", "D55_2", "D55_10",
    "D65_2", "D65_10", "D75_2", "D75_10", "F2_2", "F2_10", "F7_2", "F7_10",
    "F8_2", "F8_10", "F10_2", "F10_10", "F11_2", "F11_10", "F12_2", "F12_10",
    "TL83_2", "TL83_10", "TL84_2", "TL84_10", "TL85_2", "TL85_10", "U30_2", "U30_10"};

struct Sums {
    long x = 0, y = 0, z = 0;
};

// Negative weights are added with their sign and lower the sum. The fields are long, which is why
// exact sums are compared with literals such as 99994L: QCOMPARE wants both sides of one type.
Sums sums(const XYZ_WEIGHTS_T& w)
{
    Sums s;
    for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
        s.x += w.XWeight[i];
        s.y += w.YWeight[i];
        s.z += w.ZWeight[i];
    }
    return s;
}

// Rows rebuilt from the CIE data whose sums stay further than 0.011 from the
// white point they are published with (largest coordinate difference, as
// listed beside the table): the F10 rows against colord's F10 data, and
// F11_10 / F12 rows of table 5 whose white points disagree with table 6's by
// more than any rebuilt pair of rows can.
double rebuiltTolerance(int table, int pair)
{
    // Only the exceptions are listed. A pair without a case of its own leaves the switch and gets
    // the general bound at the end.
    if (table == 5) {
        switch (pair) {
        case F10_2: return 0.089;
        case F10_10: return 0.086;
        case F11_10: return 0.022;
        case F12_2: return 0.034;
        case F12_10: return 0.105;
        default: break;
        }
    } else {
        switch (pair) {
        case F10_2: return 0.089;
        case F10_10: return 0.086;
        case F12_2: return 0.016;
        default: break;
        }
    }
    // Relies on the enum holding the CIE pairs before TL83_2 and the lamps from there on. The
    // lamps get ten times the room.
    return pair < TL83_2 ? 0.011 : 0.11;
}

} // namespace

class TestWeightTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }
    // Runs after every test, also after a failed one. selectTable() requires table 5 at its start
    // and would otherwise depend on the order of its rows.
    void cleanup() { WeightTable_SelectColorTable(COLOR_TABLE_5); }

    void checkRowIsTheKnownOne()
    {
        // One value per band, from 400 nm at index 0 in steps of 10 nm, so the y peak of 8855 at
        // index 15 is at 550 nm. The arrays must be at least COLORMATH_NUM_BANDS long, as the loop
        // below reads that many.
        const int x[] = {145, 676, 1603, 2451, 3418, 3699, 3064, 1933, 802, 156, 39, 347, 1070, 2170, 3397, 4732,
                         6070, 7311, 8291, 8634, 8672, 7930, 6446, 4669, 3095, 1859, 1056, 570, 274, 121, 109};
        const int y[] = {15, 69, 168, 300, 554, 890, 1290, 1838, 2520, 3226, 4320, 5621, 6907, 8059, 8668, 8855,
                         8581, 7951, 7106, 6004, 5079, 4065, 2999, 2042, 1290, 746, 417, 223, 107, 47, 43};
        const int z[] = {643, 3110, 7627, 12095, 17537, 19888, 17695, 13000, 7699, 3938, 2046, 1049, 544, 278, 122, 35,
                         1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        const XYZ_WEIGHTS_T& row = ILLOBS_WEIGHTS_TABLE5[D65_10];
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
            QCOMPARE(row.XWeight[i], x[i]);
            QCOMPARE(row.YWeight[i], y[i]);
            QCOMPARE(row.ZWeight[i], z[i]);
        }
    }

    void rowSumsAgainstWhitePoints_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("pair");
        // Gives each pair its own row in both tables, so a failure names the table and the pair
        // instead of stopping a single large loop.
        for (int table : {5, 6})
            for (int p = 0; p < eILLUM_OBS_NumOf; ++p)
                QTest::addRow("table %d %s", table, kPairNames[p]) << table << p;
    }
    void rowSumsAgainstWhitePoints()
    {
        QFETCH(int, table);
        QFETCH(int, pair);
        const XYZ_WEIGHTS_T& w = (table == 5 ? ILLOBS_WEIGHTS_TABLE5 : ILLOBS_WEIGHTS_TABLE6)[pair];
        const XYZN_T& n = (table == 5 ? XYZN_TABLE5 : XYZN_TABLE6)[pair];
        const Sums s = sums(w);
        const double tol = rebuiltTolerance(table, pair) + 1e-6;
        // Example: the X sum of TL84_10 in table 5 is 104726, which is compared with the white
        // point as 104.726. On failure the message is the undivided sum.
        QVERIFY2(qAbs(s.x / 1000.0 - n.XWeightSum) <= tol, qPrintable(QString::number(s.x)));
        QVERIFY2(qAbs(s.y / 1000.0 - n.YWeightSum) <= tol, qPrintable(QString::number(s.y)));
        QVERIFY2(qAbs(s.z / 1000.0 - n.ZWeightSum) <= tol, qPrintable(QString::number(s.z)));
        if (pair < TL83_2) {
            // Y is scaled to 100 for the white, so here a sum may lie between 99994 and 100006,
            // whatever wider tolerance the pair was given above.
            QVERIFY2(qAbs(s.y - 100000) <= 6, qPrintable(QString::number(s.y)));
        } else {
            // The lamps are not CIE data: their Y sums stay a little short.
            QVERIFY2(s.y >= 99990 && s.y <= 99997, qPrintable(QString::number(s.y)));
        }
    }

    void lampRowsShape_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("pair");
        for (int table : {5, 6})
            for (int p = TL83_2; p < eILLUM_OBS_NumOf; ++p)
                QTest::addRow("table %d %s", table, kPairNames[p]) << table << p;
    }
    void lampRowsShape()
    {
        QFETCH(int, table);
        QFETCH(int, pair);
        const XYZ_WEIGHTS_T& w = (table == 5 ? ILLOBS_WEIGHTS_TABLE5 : ILLOBS_WEIGHTS_TABLE6)[pair];
        const Sums s = sums(w);
        // Nearly half the Y weight in the 540 and 550 nm bands (terbium green;
        // the bandpass correction of table 6 sharpens the line a little more).
        const double share = double(w.YWeight[14] + w.YWeight[15]) / s.y;
        // For TL84_10 in table 5 this is (25140 + 24291) / 99994, about 0.494. The sum is cast to
        // double beforehand, as an integer division would give 0.
        QVERIFY2(share > 0.40 && share < 0.60, qPrintable(QString::number(share)));
        // Starting at 0 means that a row without negative weights leaves smallest at 0 and fails
        // the check below, which requires at least one.
        int smallest = 0;
        int largest = 0;
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
            smallest = qMin(smallest, qMin(w.XWeight[i], qMin(w.YWeight[i], w.ZWeight[i])));
            largest = qMax(largest, qMax(w.XWeight[i], qMax(w.YWeight[i], w.ZWeight[i])));
        }
        // Small negative weights beside the lamp's lines: under a tenth of
        // the row's largest weight.
        QVERIFY(smallest < 0);
        // The bound is an integer division: a largest weight of 25140 would allow down to -2513.
        QVERIFY2(-smallest < largest / 10, qPrintable(QString::number(smallest)));
    }

    // Exact values for one lamp row. The range checks above would let a small change in a single
    // weight through; these do not.
    void tl84KnownValues()
    {
        const XYZ_WEIGHTS_T& w = ILLOBS_WEIGHTS_TABLE5[TL84_10];
        QCOMPARE(w.YWeight[14], 25140);
        QCOMPARE(w.YWeight[15], 24291);
        const Sums s = sums(w);
        QCOMPARE(s.x, 104726L);
        QCOMPARE(s.y, 99994L);
        QCOMPARE(s.z, 64266L);
    }

    void cieRowsHaveNoNegativeWeightsInTable5_data()
    {
        QTest::addColumn<int>("pair");
        // A sample of the A, C and D illuminants with both observers. The lamps are left out,
        // since lampRowsShape() requires negative weights there.
        for (int p : {A_2, C_10, D50_2, D55_10, D65_2, D75_10})
            QTest::newRow(kPairNames[p]) << p;
    }
    void cieRowsHaveNoNegativeWeightsInTable5()
    {
        // Smooth illuminants weighted for bandpass-corrected data stay positive.
        QFETCH(int, pair);
        const XYZ_WEIGHTS_T& w = ILLOBS_WEIGHTS_TABLE5[pair];
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            QVERIFY(w.XWeight[i] >= 0 && w.YWeight[i] >= 0 && w.ZWeight[i] >= 0);
    }

    void selectTable_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<bool>("six");
        QTest::newRow("COLOR_TABLE_6 selects table 6") << int(COLOR_TABLE_6) << true;
        QTest::newRow("COLOR_TABLE_5 selects table 5") << int(COLOR_TABLE_5) << false;
        QTest::newRow("any other value selects table 5") << 7 << false;
        QTest::newRow("negative value selects table 5") << -1 << false;
    }
    void selectTable()
    {
        QFETCH(int, table);
        QFETCH(bool, six);
        QCOMPARE(pILLOBS_TABLE, &ILLOBS_WEIGHTS_TABLE5[0]);
        QCOMPARE(pXYZN, &XYZN_TABLE5[0]);
        // Selects table 6 first, so that a row expecting table 5 shows a real change back and not
        // just the state the test started in.
        WeightTable_SelectColorTable(COLOR_TABLE_6);
        WeightTable_SelectColorTable(static_cast<COLOR_TABLE_T>(table));
        // Compares addresses, not contents: selecting moves the pointers to the start of the other
        // array, and both have to move together.
        QCOMPARE(pILLOBS_TABLE, six ? &ILLOBS_WEIGHTS_TABLE6[0] : &ILLOBS_WEIGHTS_TABLE5[0]);
        QCOMPARE(pXYZN, six ? &XYZN_TABLE6[0] : &XYZN_TABLE5[0]);

        // The conversion reads the active set.
        double white[COLORMATH_NUM_BANDS];
        // A reflectance of 1 in every band reduces the weighted sum to the plain row sum, so the
        // expected X and Z follow from the active table without a second set of numbers.
        for (double& v : white)
            v = 1.0;
        XYZCOORD xyz;
        QVERIFY(ColorMath_ReflToXYZ(white, D65_10, &xyz));
        const Sums s = sums(pILLOBS_TABLE[D65_10]);
        QCOMPARE(xyz.X, s.x / 1000.0);
        QCOMPARE(xyz.Z, s.z / 1000.0);
    }

    void tablesDiffer()
    {
        // Table 6 carries the bandpass correction: its rows are not table 5's.
        QVERIFY(memcmp(&ILLOBS_WEIGHTS_TABLE5[D65_10], &ILLOBS_WEIGHTS_TABLE6[D65_10], sizeof(XYZ_WEIGHTS_T)) != 0);
        // Spot checks of single white points from both sets. The f suffix is needed because the
        // members are float and QCOMPARE does not mix types.
        QCOMPARE(XYZN_TABLE6[D65_10].XWeightSum, 94.813f);
        QCOMPARE(XYZN_TABLE5[F12_10].XWeightSum, 111.379f);
        QCOMPARE(XYZN_TABLE6[U30_10].ZWeightSum, 36.306f);
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestWeightTables)
#include "tst_weighttables.moc"

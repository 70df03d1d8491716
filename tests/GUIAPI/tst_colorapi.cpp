/*
 * Checks the colour calls the screens use for swatches, mainly ColorAPI_GetRGBValues, on flat,
 * sloped, missing and damaged reflectance curves. Results start out filled with an impossible
 * value, so a component left unwritten shows up. The illuminant and observer come from the shared
 * UserParams object, which the tests change and cleanup() puts back after each row.
 */
#include "ColorAPI.h"
#include "ColorMath.h"
#include "ColorTestCurves.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <limits>

namespace {

// -3 lies outside the 0 to 255 range of a component, so it cannot be mistaken for a result.
COLORSPACE_OBJECT_T garbage()
{
    COLORSPACE_OBJECT_T c;
    c.ColorVal1 = c.ColorVal2 = c.ColorVal3 = c.ColorVal4 = -3.0f;
    return c;
}

using ColorTestCurves::Curve;
using ColorTestCurves::flat;

} // namespace

class TestColorAPI : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }
    // Runs after each data row as well, so a row that sets another illuminant does not leak into
    // the next.
    void cleanup() { UserParams::instance()->setIllumObs(COLOR_ILLUM_OBS_D65_10); }

    void swatchColours_data()
    {
        QTest::addColumn<double>("refl");
        QTest::addColumn<int>("illumObs");
        QTest::addColumn<float>("r");
        QTest::addColumn<float>("g");
        QTest::addColumn<float>("b");
        // An illumObs of -1 leaves the setting alone. As the first row it runs before any
        // cleanup(), so it also checks that D65/10 is the setting at start-up.
        QTest::newRow("18 % grey under the default D65/10") << 0.18 << -1 << 168.0f << 150.0f << 145.0f;
        QTest::newRow("black") << 0.0 << -1 << 0.0f << 0.0f << 0.0f;
        QTest::newRow("white") << 1.0 << -1 << 255.0f << 255.0f << 255.0f;
        QTest::newRow("50 % grey") << 0.5 << int(COLOR_ILLUM_OBS_D65_10) << 241.0f << 214.0f << 205.0f;
    }
    void swatchColours()
    {
        QFETCH(double, refl);
        QFETCH(int, illumObs);
        QFETCH(float, r);
        QFETCH(float, g);
        QFETCH(float, b);
        if (illumObs >= 0)
            UserParams::instance()->setIllumObs(static_cast<COLOR_ILLUM_OBS_T>(illumObs));
        Curve c = flat(refl);
        COLORSPACE_OBJECT_T out = garbage();
        QVERIFY(ColorAPI_GetRGBValues(c.v, &out));
        QCOMPARE(out.ColorVal1, r);
        QCOMPARE(out.ColorVal2, g);
        QCOMPARE(out.ColorVal3, b);
        QCOMPARE(out.ColorVal4, 255.0f);
    }

    void followsTheUsersIlluminant_data()
    {
        QTest::addColumn<int>("illumObs");
        QTest::newRow("A/2") << int(COLOR_ILLUM_OBS_A_2);
        QTest::newRow("F11/10") << int(COLOR_ILLUM_OBS_F11_10);
        QTest::newRow("D50/2") << int(COLOR_ILLUM_OBS_D50_2);
    }
    void followsTheUsersIlluminant()
    {
        QFETCH(int, illumObs);
        Curve c;
        // A rising curve, 0.1 at band 0 and 0.3 at band 10, so the bands carry different weight
        // under different illuminants.
        for (int i = 0; i < COLORMATH_NUM_BANDS; ++i)
            c.v[i] = 0.1 + 0.02 * i;
        // Taken before the setting is changed, as the reference for the last check.
        COLORSPACE_OBJECT_T underD65 = garbage();
        QVERIFY(ColorAPI_GetRGBValues(c.v, &underD65));

        UserParams::instance()->setIllumObs(static_cast<COLOR_ILLUM_OBS_T>(illumObs));
        COLORSPACE_OBJECT_T out = garbage();
        QVERIFY(ColorAPI_GetRGBValues(c.v, &out));
        COLOR_REF expected = 0;
        QVERIFY(ColorMath_ReflToRGB(c.v, illumObs, &expected));
        // The packed colour holds red in the lowest byte, then green, then blue: 0x9196A8 unpacks
        // to 168, 150, 145.
        QCOMPARE(out.ColorVal1, float(expected & 0xFF));
        QCOMPARE(out.ColorVal2, float((expected >> 8) & 0xFF));
        QCOMPARE(out.ColorVal3, float((expected >> 16) & 0xFF));
        // At least one component must move; otherwise the comparison above could not tell whether
        // the setting was used.
        QVERIFY(out.ColorVal1 != underD65.ColorVal1 || out.ColorVal2 != underD65.ColorVal2
                || out.ColorVal3 != underD65.ColorVal3);
    }

    // The call reports failure but still writes the result, so a caller that ignores the return
    // value paints black and not leftovers.
    void nullCurveGivesOpaqueBlack()
    {
        COLORSPACE_OBJECT_T out = garbage();
        QVERIFY(!ColorAPI_GetRGBValues(nullptr, &out));
        QCOMPARE(out.ColorVal1, 0.0f);
        QCOMPARE(out.ColorVal2, 0.0f);
        QCOMPARE(out.ColorVal3, 0.0f);
        QCOMPARE(out.ColorVal4, 255.0f);
    }

    // With nowhere to write, the call returns false, whether or not the curve is valid.
    void nullResultIsSkipped()
    {
        Curve c = flat(0.4);
        QVERIFY(!ColorAPI_GetRGBValues(c.v, nullptr));
        QVERIFY(!ColorAPI_GetRGBValues(nullptr, nullptr));
    }

    void hostileCurves_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("negative") << -4.0;
        QTest::newRow("above one") << 12.0;
    }
    void hostileCurves()
    {
        QFETCH(double, value);
        Curve c = flat(0.3);
        // One bad band in an otherwise ordinary curve. The call must still succeed.
        c.v[7] = value;
        COLORSPACE_OBJECT_T out = garbage();
        QVERIFY(ColorAPI_GetRGBValues(c.v, &out));
        // A NaN fails both comparisons, so this also proves that none reaches the result.
        for (float v : {out.ColorVal1, out.ColorVal2, out.ColorVal3})
            QVERIFY(v >= 0.0f && v <= 255.0f);
        QCOMPARE(out.ColorVal4, 255.0f);
    }

    // These calls return true yet leave the result as it was, and accept null pointers. A caller
    // cannot take true as a sign that values were written.
    void unofferedValuesWriteNothing()
    {
        Curve c = flat(0.3);
        COLORSPACE_OBJECT_T out = garbage();
        QVERIFY(ColorAPI_GetLabValues(c.v, &out));
        QVERIFY(ColorAPI_GetLChValues(c.v, &out));
        QVERIFY(ColorAPI_GetTextureValues(3, &out));
        QVERIFY(ColorAPI_GetLabValues(nullptr, nullptr));
        QCOMPARE(out.ColorVal1, -3.0f);
        QCOMPARE(out.ColorVal4, -3.0f);
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestColorAPI)
#include "tst_colorapi.moc"

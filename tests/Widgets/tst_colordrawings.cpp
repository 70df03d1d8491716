// The colour drawings on samples placed in the data manager: the strip's
// patches (order, widths, positions, what an invalid sample leaves), the
// patch colours under the user's illuminant and observer, the half ring's
// shape and the rainbow widget's rings per angle count.

#include "ColorAPI.h"
#include "ColorPatch.h"
#include "ColorTestCurves.h"
#include "DataManager.h"
#include "RainbowPainter.h"
#include "RainbowWidget.h"
#include "SampleColorStrip.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// A curve per angle (reflectance factors 0 to 1), each a different ink, so
// neighbouring patches differ.
ColorTestCurves::Curve curveOf(int angle)
{
    // The angle's enum value is the seed, so the same angle has the same curve wherever it is
    // asked for: angle 0 gives 410 and 40 as the first two arguments, angle 10 gives 680 and 80.
    // That lets a test work out the expected colour from the angle alone.
    ColorTestCurves::Curve c = ColorTestCurves::ink(410.0 + 27.0 * angle, 40.0 + 4.0 * angle, 40.0, 80.0);
    // Dividing by 100 brings the curve to the 0 to 1 factors that the sample and the colour
    // conversion are given here.
    for (double& v : c.v)
        v /= 100.0;
    return c;
}

// Fills the angles by enum value from 0 up to `angles` - 1, not in the order in which a strip
// shows them. The number of curves is set before the reflectances are written.
Sample makeSample(unsigned int angles)
{
    Sample sample;
    sample.setNumAngleCurves(angles);
    for (unsigned int a = 0; a < angles; ++a)
        sample.setReflectances(REFL_ANGLE_T(a), curveOf(int(a)).v);
    // A fixed time keeps the samples independent of when the test runs.
    sample.setTimeStamp(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    return sample;
}

// One job of `samples` samples of `angles` angles, active, first sample active.
void activateJob(unsigned int angles, int samples = 2)
{
    // The samples of a job are identical, so switching from sample 0 to sample 1 leaves the
    // colours unchanged. Tests that switch must look at the widgets themselves.
    Job job;
    job.setDBIndex(7);
    job.setName(QStringLiteral("Drawings"));
    for (int i = 0; i < samples; ++i)
        job.addSample(makeSample(angles));
    DataManager* data = DataManager::instance();
    // The list goes in first, because the two indices set after it refer to its entries. This
    // replaces whatever jobs an earlier call had placed.
    data->setJobList({job});
    data->setActiveJob(0);
    data->setActiveSample(0);
}

// The expected strip order for 11 angles, written out by hand. Where both series have the same
// angle, the D15 entry comes before the D45 one, as with -15, 15 and 45.
QList<int> elevenLowToHigh()
{
    return {REFL_D15_NEG_45, REFL_D15_NEG_15, REFL_D45_NEG_15, REFL_D15_15, REFL_D45_15, REFL_D45_25,
            REFL_D15_45,     REFL_D45_45,     REFL_D45_75,     REFL_D15_80, REFL_D45_110};
}

// Computes the expected colour of an angle straight from its curve, without going through a sample
// or a patch. Channels are truncated to int, not rounded. A failed conversion gives an invalid
// QColor, which does not equal a valid patch colour.
QColor rgbOf(REFL_ANGLE_T angle)
{
    ColorTestCurves::Curve c = curveOf(int(angle));
    COLORSPACE_OBJECT_T rgb;
    if (!ColorAPI_GetRGBValues(c.v, &rgb))
        return QColor();
    return QColor(int(rgb.ColorVal1), int(rgb.ColorVal2), int(rgb.ColorVal3), 255);
}

} // namespace

// The widgets under test read their input from the DataManager and UserParams singletons, so a
// test first sets these up, mostly through activateJob(), and then builds the widget.
class tst_ColorDrawings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    // Qt Test runs this after each data row, also after a failed one. Both singletons outlive a
    // test, so without the reset a row that chose another illuminant or job would change the
    // result of the next.
    void cleanup()
    {
        UserParams::instance()->setIllumObs(COLOR_ILLUM_OBS_D65_10);
        DataManager::instance()->setJobList({});
        DataManager::instance()->setActiveJob(DataManager::kNoIndex);
    }

    // The patch width is what remains after one gap per patch, divided by the count and rounded
    // down: 280 px with 6 angles and spacing 1 gives (280 - 6) / 6 = 45, and with 11 angles (280 -
    // 11) / 11 = 24. The remainder stays unused at the right.
    void stripLaysOutOnePatchPerAngle_data()
    {
        QTest::addColumn<unsigned int>("angles");
        QTest::addColumn<int>("width");
        QTest::addColumn<unsigned int>("spacing");
        QTest::addColumn<int>("patchWidth");
        QTest::newRow("6 angles, 280 px, spacing 1") << 6u << 280 << 1u << 45;
        QTest::newRow("11 angles, 280 px, spacing 1") << 11u << 280 << 1u << 24;
        QTest::newRow("6 angles, 261 px, no spacing") << 6u << 261 << 0u << 43;
        QTest::newRow("11 angles, 261 px, no spacing") << 11u << 261 << 0u << 23;
        // Eleven gaps need more than the 5 px there are. The width must stop at 0 instead of going
        // negative, and the eleven patches must still exist.
        QTest::newRow("narrower than its gaps: empty patches") << 11u << 5 << 1u << 0;
        QTest::newRow("no width at all") << 6u << 0 << 3u << 0;
        QTest::newRow("other count: 3 angles") << 3u << 90 << 0u << 30;
    }
    void stripLaysOutOnePatchPerAngle()
    {
        QFETCH(unsigned int, angles);
        QFETCH(int, width);
        QFETCH(unsigned int, spacing);
        QFETCH(int, patchWidth);
        activateJob(angles);
        SampleColorStrip strip;
        // Size and spacing are set before the index, since setting the index is what creates the
        // patches checked below.
        strip.resize(width, 20);
        strip.setSpacing(spacing);
        QVERIFY(strip.patches().isEmpty()); // nothing before the index is set
        strip.setSampleIndex(0);

        const Sample sample = DataManager::instance()->getASampleObject(0);
        QCOMPARE(strip.patches().size(), int(angles));
        // A patch starts after the widths and gaps of those before it: with width 45 and spacing
        // 1, patch 2 begins at 2 * 46 = 92. The colour is looked up through the same low-to-high
        // function for position i, so this loop checks layout, while the next test checks the
        // order itself.
        for (int i = 0; i < int(angles); ++i) {
            ColorPatch* patch = strip.patches().at(i);
            QCOMPARE(patch->parentWidget(), &strip);
            QCOMPARE(patch->geometry(), QRect(i * (patchWidth + int(spacing)), 0, patchWidth, 20));
            QCOMPARE(patch->getColor(), sample.getColor(Instrument_Get_Angle_Low_To_High(unsigned(i), angles)));
        }
    }

    void stripOrdersAnglesLowToHigh_data()
    {
        QTest::addColumn<unsigned int>("angles");
        QTest::addColumn<QList<int>>("order");
        // With 6 angles the strip holds just the 45° series, so these enum values must lie among
        // the first six that makeSample() fills.
        QTest::newRow("6 angles: the 45° series")
            << 6u << QList<int>{REFL_D45_NEG_15, REFL_D45_15, REFL_D45_25, REFL_D45_45, REFL_D45_75, REFL_D45_110};
        QTest::newRow("11 angles: both series interleaved") << 11u << elevenLowToHigh();
    }
    void stripOrdersAnglesLowToHigh()
    {
        QFETCH(unsigned int, angles);
        QFETCH(QList<int>, order);
        activateJob(angles);
        SampleColorStrip strip;
        strip.resize(280, 20);
        strip.setSampleIndex(0);
        QCOMPARE(strip.patches().size(), order.size());
        // The order is only seen if neighbouring angles differ in colour.
        for (int i = 1; i < order.size(); ++i)
            QVERIFY(rgbOf(REFL_ANGLE_T(order.at(i))) != rgbOf(REFL_ANGLE_T(order.at(i - 1))));
        // Compares against the hand-written list instead of Instrument_Get_Angle_Low_To_High(), so
        // a wrong order in that function shows up here.
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(strip.patches().at(i)->getColor(), rgbOf(REFL_ANGLE_T(order.at(i))));
    }

    // Covers both the strip that was never given an index and the one constructed with -1. The
    // call to onUpdate() with a valid job active shows that it is the missing index that keeps the
    // strip empty.
    void stripWithoutIndexDrawsNothing()
    {
        activateJob(6);
        SampleColorStrip strip;
        strip.resize(280, 20);
        strip.setSpacing(1);
        strip.onUpdate();
        QVERIFY(strip.patches().isEmpty());
        SampleColorStrip minusOne(-1, nullptr);
        minusOne.resize(280, 20);
        minusOne.onUpdate();
        QVERIFY(minusOne.patches().isEmpty());
        // Looks at the child widgets too, as a patch could exist without being listed in
        // patches().
        QVERIFY(minusOne.findChildren<ColorPatch*>().isEmpty());
    }

    void invalidSampleKeepsTheOldPatches()
    {
        activateJob(6);
        SampleColorStrip strip(0, nullptr);
        strip.resize(280, 20);
        strip.onUpdate();
        // A copy of the pointers. Comparing it later proves that the very same widgets are kept,
        // not that equal ones were drawn again.
        const QVector<ColorPatch*> before = strip.patches();
        QCOMPARE(before.size(), 6);

        strip.setSampleIndex(9); // no such sample
        QCOMPARE(strip.patches(), before);
        strip.setSampleIndex(255); // no averaged sample in this job
        QCOMPARE(strip.patches(), before);
        // Index 0 was valid until now. Without an active job it has no sample behind it, and the
        // patches must stay here as well.
        DataManager::instance()->setActiveJob(DataManager::kNoIndex);
        strip.setSampleIndex(0);
        QCOMPARE(strip.patches(), before);
        QCOMPARE(strip.findChildren<ColorPatch*>().size(), 6);
    }

    void newIndexReplacesEveryPatch()
    {
        activateJob(6);
        SampleColorStrip strip(0, nullptr);
        // QPointer turns null when its object is destroyed. The check follows the index change
        // with no event loop in between, so the old patches must be deleted at once; a
        // deleteLater() would leave them alive here and as extra children in the last check.
        QList<QPointer<ColorPatch>> old;
        for (ColorPatch* p : strip.patches())
            old << p;
        strip.setSampleIndex(1);
        QCOMPARE(strip.patches().size(), 6);
        for (const QPointer<ColorPatch>& p : old)
            QVERIFY(!p);
        QCOMPARE(strip.findChildren<ColorPatch*>().size(), 6);
    }

    // The setting travels as an int because a test column of the enum type would need its own
    // metatype declaration.
    void patchColoursFollowIlluminantAndObserver_data()
    {
        QTest::addColumn<int>("illumObs");
        QTest::newRow("D65/10°") << int(COLOR_ILLUM_OBS_D65_10);
        QTest::newRow("A/2°") << int(COLOR_ILLUM_OBS_A_2);
    }
    void patchColoursFollowIlluminantAndObserver()
    {
        QFETCH(int, illumObs);
        // Set before the job and the strip are made, so the drawn colours and the expected ones
        // computed below come from the same setting.
        UserParams::instance()->setIllumObs(COLOR_ILLUM_OBS_T(illumObs));
        activateJob(11);
        SampleColorStrip strip(0, nullptr);
        strip.resize(280, 20);
        strip.onUpdate();
        const QList<int> order = elevenLowToHigh();
        for (int i = 0; i < order.size(); ++i) {
            ColorTestCurves::Curve c = curveOf(int(order.at(i)));
            COLORSPACE_OBJECT_T rgb;
            QVERIFY(ColorAPI_GetRGBValues(c.v, &rgb));
            const QColor got = strip.patches().at(i)->getColor();
            QCOMPARE(got, QColor(int(rgb.ColorVal1), int(rgb.ColorVal2), int(rgb.ColorVal3), 255));
        }
    }

    // Colours the same curve under two settings. The first patch is read after the switch, so it
    // must hold the colour worked out in setColor() and not compute it again on reading, or both
    // would be equal.
    void illuminantChangesThePatchColours()
    {
        activateJob(6);
        UserParams::instance()->setIllumObs(COLOR_ILLUM_OBS_D65_10);
        ColorTestCurves::Curve c = curveOf(2);
        ColorPatch daylight;
        daylight.setColor(c.v);
        UserParams::instance()->setIllumObs(COLOR_ILLUM_OBS_A_2);
        ColorPatch tungsten;
        tungsten.setColor(c.v);
        QVERIFY(daylight.getColor() != tungsten.getColor());
    }

    void patchFromReflectancesIsOpaque()
    {
        ColorTestCurves::Curve c = curveOf(4);
        ColorPatch patch;
        patch.setColor(c.v);
        COLORSPACE_OBJECT_T rgb;
        QVERIFY(ColorAPI_GetRGBValues(c.v, &rgb));
        QCOMPARE(patch.getColor(), QColor(int(rgb.ColorVal1), int(rgb.ColorVal2), int(rgb.ColorVal3), 255));
        QCOMPARE(patch.styleSheet(), QStringLiteral("QLabel {background-color: rgba(%1, %2, %3, 255) }")
                                         .arg(int(rgb.ColorVal1))
                                         .arg(int(rgb.ColorVal2))
                                         .arg(int(rgb.ColorVal3)));
        // The sheet applies at once: the label paints its colour.
        patch.resize(10, 10);
        // Pixel (5, 5) is the middle of the 10 by 10 label.
        QCOMPARE(patch.grab().toImage().pixelColor(5, 5), patch.getColor());

        patch.setColorRGB(1, 2, 3, 40);
        QCOMPARE(patch.getColor(), QColor(1, 2, 3, 40));
        patch.setColorCMYK(0, 255, 255, 0, 255);
        // No cyan with full magenta and yellow is pure red. QColor's equality also compares the
        // colour model, so toRgb() is needed before comparing with an RGB colour.
        QCOMPARE(patch.getColor().toRgb(), QColor(255, 0, 0));
    }

    void halfRingCoversOnlyTheUpperRing()
    {
        // The rectangle holds the upper half of a circle of radius 117 centred near (117, 117).
        // With thickness 26 the ring runs from radius 91 to 117, so (117, 13), at radius 104, lies
        // in its middle, (117, 80) at radius 37 is inside it and (2, 2) at about 163 is outside.
        RainbowPainter painter(QRect(0, 0, 234, 118), nullptr);
        QCOMPARE(painter.rainbowThickness(), 22);
        QCOMPARE(painter.pen().style(), Qt::NoPen);
        painter.setRainbowThickness(26);
        painter.setBrush(QBrush(Qt::red));
        const QImage image = painter.grab().toImage();
        const QColor red(Qt::red);
        QCOMPARE(image.pixelColor(117, 13), red);        // top of the ring
        QCOMPARE(image.pixelColor(13, 110), red);        // its left end
        QCOMPARE(image.pixelColor(220, 110), red);       // its right end
        QVERIFY(image.pixelColor(117, 80) != red);       // inside the inner half disc
        QVERIFY(image.pixelColor(2, 2) != red);          // outside the outer one
    }

    // Just the counts 6 and 11 have rings and a picture. For others the strip still shows its
    // patches, which the test checks before it looks at the picture.
    void rainbowRingsFollowTheAngleCount_data()
    {
        QTest::addColumn<unsigned int>("angles");
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<QString>("picture");
        QTest::newRow("6 angles: outer ring") << 6u << true << false << ":/Assets/result_rainbow_15.png";
        QTest::newRow("11 angles: both rings") << 11u << true << true << ":/Assets/result_rainbow_45_15.png";
        QTest::newRow("5 angles: nothing") << 5u << false << false << "";
        QTest::newRow("8 angles: nothing") << 8u << false << false << "";
    }
    void rainbowRingsFollowTheAngleCount()
    {
        QFETCH(unsigned int, angles);
        QFETCH(bool, top);
        QFETCH(bool, bottom);
        QFETCH(QString, picture);
        activateJob(angles);
        RainbowWidget widget;
        QCOMPARE(widget.size(), QSize(320, 220));
        QCOMPARE(bool(widget.topPainter()), top);
        QCOMPARE(bool(widget.bottomPainter()), bottom);
        QCOMPARE(widget.colorStrip()->patches().size(), int(angles));
        // The second patch starts one width and one gap in, with the strip 280 px wide and spacing
        // 1: 45 + 1 = 46 for 6 angles, 24 + 1 = 25 for 11.
        QCOMPARE(widget.colorStrip()->patches().at(1)->geometry().x(), (280 - int(angles)) / int(angles) + 1);
        auto* label = widget.findChild<QLabel*>(QStringLiteral("labelRainbows"));
        QVERIFY(label);
        const QPixmap shown = label->pixmap(Qt::ReturnByValue);
        // Rows without a picture have no painters either, so the test must leave before
        // topPainter() is dereferenced below.
        if (picture.isEmpty()) {
            QVERIFY(shown.isNull());
            return;
        }
        QCOMPARE(shown.toImage(), QPixmap(picture).toImage());
        // Saving a screenshot is optional and happens when the variable names a directory; a
        // failed save then fails the test.
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            QVERIFY(widget.grab().save(dir + QStringLiteral("/rainbow-%1-angles.png").arg(angles)));
        QCOMPARE(widget.topRainbow(), QRect(42, 52, 234, 118));
        QCOMPARE(widget.topPainter()->geometry(), QRect(42, 52, 234, 118));
        QCOMPARE(widget.topPainter()->rainbowThickness(), 26);
        if (bottom) {
            // The lower ring is inset by 25 px at the left, top and right and ends on the same
            // bottom edge, 77 + 93 = 52 + 118 = 170. Its outer radius of 92 about meets the inner
            // radius of the outer ring, 117 - 26 = 91.
            QCOMPARE(widget.bottomRainbow(), QRect(67, 77, 184, 93));
            QCOMPARE(widget.bottomPainter()->geometry(), QRect(67, 77, 184, 93));
            QCOMPARE(widget.bottomPainter()->rainbowThickness(), 26);
        }
    }

    void gradientsCarryTheAngleColours()
    {
        activateJob(11);
        RainbowWidget widget;
        const Sample sample = DataManager::instance()->getActiveSampleObject();

        const QConicalGradient top = widget.createTopRainbowGradient();
        QCOMPARE(top.center(), QPointF(117, 117));
        // A conical gradient runs counter-clockwise from its start angle, here 6 o'clock. A stop
        // at 110 / 360 therefore lies at 270 + 110 = 380, which is 20° above 3 o'clock.
        QCOMPARE(top.angle(), 270.0);
        const QGradientStops t = top.stops();
        QCOMPARE(t.size(), 9);
        QCOMPARE(t.first().second.alpha(), 0);
        // This transparent stop is at 109.99 / 360, a hundredth of a degree before the first
        // colour, and the last one is at 235.01 / 360. Such close pairs give the colours a hard
        // edge instead of fading them out.
        QVERIFY(qAbs(t.at(1).first - 0.3055278) < 1e-6);
        QCOMPARE(t.at(1).second.alpha(), 0);
        QVERIFY(qAbs(t.at(2).first - 110.0 / 360) < 1e-6);
        QCOMPARE(t.at(2).second, sample.getColor(REFL_D45_110));
        QCOMPARE(t.at(4).second, sample.getColor(REFL_D45_45));
        QCOMPARE(t.at(7).second, sample.getColor(REFL_D45_NEG_15));
        QVERIFY(qAbs(t.at(8).first - 0.6528056) < 1e-6);
        QCOMPARE(t.at(8).second.alpha(), 0);

        const QConicalGradient bottom = widget.createBottomRainbowGradient();
        QCOMPARE(bottom.center(), QPointF(92, 92));
        const QGradientStops b = bottom.stops();
        QCOMPARE(b.size(), 8);
        // 135 / 360 puts the first colour at 45° above 3 o'clock. The closing stop below is at
        // 255.01 / 360.
        QVERIFY(qAbs(b.at(2).first - 0.375) < 1e-6);
        QCOMPARE(b.at(2).second, sample.getColor(REFL_D15_80));
        QCOMPARE(b.at(6).second, sample.getColor(REFL_D15_NEG_45));
        QVERIFY(qAbs(b.at(7).first - 0.7083611) < 1e-6);

        // A ring painted with its gradient shows the sample's 45° colour near
        // the top of the ring (85° counter-clockwise from 3 o'clock).
        const QImage ring = widget.topPainter()->grab().toImage();
        // 0.0872 and 0.9962 are the cosine and sine of 85°, and 104 is the radius at the middle of
        // the ring, which gives pixel (126, 14). The vertical part is subtracted because y grows
        // downwards. The tolerance of 16 allows for the pixel not lying exactly on the stop.
        const QColor at45 = ring.pixelColor(117 + int(104 * 0.0872), 117 - int(104 * 0.9962));
        const QColor want = sample.getColor(REFL_D45_45);
        QVERIFY2(qAbs(at45.red() - want.red()) < 16 && qAbs(at45.green() - want.green()) < 16
                     && qAbs(at45.blue() - want.blue()) < 16,
                 qPrintable(at45.name() + QLatin1Char(' ') + want.name()));
    }

    void gradientsOfTooFewAnglesHaveNoStops()
    {
        // Without stops of its own a gradient reports Qt's black-to-white pair.
        const QGradientStops none = QConicalGradient().stops();
        activateJob(6);
        RainbowWidget widget;
        QCOMPARE(widget.createBottomRainbowGradient().stops(), none);
        // The widget built for 6 angles is kept, so its gradient must follow the job that is
        // active at the time of the call.
        activateJob(5);
        QCOMPARE(widget.createTopRainbowGradient().stops(), none);
    }
};

VELMARIN_TEST_MAIN(tst_ColorDrawings)
#include "tst_colordrawings.moc"

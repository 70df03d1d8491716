/*
 * Checks the arithmetic and the painting of a round progress bar: how a value in a range becomes
 * an angle, how wide the inner circle is, and which part of the ring is coloured. Angles follow
 * QPainter's convention of sixteenths of a degree with clockwise negative, so half progress is -16
 * * 180.
 */
#include "ProgressBarCircle.h"
#include "TestSupport.h"

#include <QSignalSpy>

class tst_ProgressBarCircle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void startsAtZeroOfHundred()
    {
        ProgressBarCircle circle;
        QCOMPARE(circle.minimum(), 0);
        QCOMPARE(circle.maximum(), 100);
        QCOMPARE(circle.value(), 0);
        QCOMPARE(circle.spanAngle(), 0);
        circle.setValue(50);
        QCOMPARE(circle.spanAngle(), -16 * 180);
    }

    // Degrees are cut to whole numbers before the factor 16: 360 / 7 is 51.4 and counts as 51,
    // giving -816. The span from -2000000000 to 2000000000 does not fit an int, so the difference
    // needs a wider type. An empty range must not divide by zero: values below it give 0, values
    // at or above it a full circle.
    void angle_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("degrees");
        QTest::newRow("quarter") << 0 << 100 << 25 << 90;
        QTest::newRow("full") << 0 << 100 << 100 << 360;
        QTest::newRow("above the range: full") << 0 << 100 << 150 << 360;
        QTest::newRow("below the range: nothing") << 0 << 100 << -5 << 0;
        QTest::newRow("thirds") << 0 << 3 << 1 << 120;
        QTest::newRow("sevenths truncated") << 0 << 7 << 1 << 51;
        QTest::newRow("offset range") << 10 << 20 << 15 << 180;
        QTest::newRow("empty range below") << 5 << 5 << 4 << 0;
        QTest::newRow("empty range at its end: full") << 5 << 5 << 5 << 360;
        QTest::newRow("empty range above: full") << 5 << 5 << 9 << 360;
        QTest::newRow("huge span without overflow") << -2000000000 << 2000000000 << 0 << 180;
        QTest::newRow("huge value clamped") << 0 << 1 << 2000000000 << 360;
    }
    void angle()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, degrees);
        ProgressBarCircle circle;
        circle.setRange(minimum, maximum);
        QSignalSpy changed(&circle, &ProgressBarCircle::valueChanged);
        circle.setValue(value);
        QCOMPARE(circle.spanAngle(), -16 * degrees);
        // Only the angle is clamped. A value of 150 in a range up to 100 draws a full circle but
        // is stored and announced as 150.
        QCOMPARE(circle.value(), value);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), value);
    }

    void innerDiameter_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("diameter");
        QTest::newRow("form size") << 152 << 112;
        // By the proportion of the first row, 100 * 112 / 152 is 73.7, so 74 shows that the result
        // is not truncated.
        QTest::newRow("100 rounds up") << 100 << 74;
    }
    void innerDiameter()
    {
        QFETCH(int, width);
        QFETCH(int, diameter);
        ProgressBarCircle circle;
        circle.resize(width, width);
        QCOMPARE(circle.getCircleInnerDiameterInPixels(), diameter);
    }

    void quarterPieIsDrawnFromTwelveToThree()
    {
        ProgressBarCircle circle;
        circle.resize(152, 152);
        circle.setValue(25);
        const QImage image = circle.grab().toImage();
        const QColor ring = QColor(0x43, 0xa0, 0x47);
        auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
        };
        // On the ring, between 12 and 3 o'clock: green; between 3 and 12 the other way: not.
        QVERIFY(near(image.pixelColor(76 + 46, 76 - 46), ring));
        QVERIFY(!near(image.pixelColor(76 - 46, 76 + 46), ring));
        QVERIFY(!near(image.pixelColor(76 - 46, 76 - 46), ring));
    }
};

VELMARIN_TEST_MAIN(tst_ProgressBarCircle)
#include "tst_progressbarcircle.moc"

/*
 * Drives a round confirmation control with synthetic mouse events and checks when a drag of its
 * knob around the ring emits confirmed(). Angles count clockwise from 9 o'clock, and a helper
 * turns them into points on the knob's track, which serve both as finger positions and as places
 * to probe the painted fill. A gesture is a press on the knob at home, a run of moves and a
 * release, and the signal may come on the release alone. Two further tests call the angle
 * calculation and the fill painter directly, without a gesture.
 */
#include "ConfirmationCircleConfirmPainter.h"
#include "ConfirmationCircleWidget.h"
#include "TestSupport.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QVector>
#include <QtMath>

namespace {

// The centre and the knob's home fit together: the home rectangle's center() is (17, 76), which is
// 59 px left of the centre and so equals pointAt(0).
const QPoint kCentre(76, 76);
const QRect kHome(0, 59, 36, 36);

// The point at `angle` degrees clockwise from 9 o'clock, `radius` from the centre.
QPoint pointAt(int angle, int radius = 59)
{
    // Both parts are negated because the angle starts at the left and first goes up, where y is
    // smaller. pointAt(90) is (76, 17), straight above the centre.
    const double a = qDegreesToRadians(double(angle));
    return kCentre + QPoint(qRound(-radius * std::cos(a)), qRound(-radius * std::sin(a)));
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos)
{
    // Follows Qt's convention: a move names no button but reports the left one as held, while a
    // release names the left button and reports none as held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Both ends are included when the step meets them, and the sign of the step gives the direction:
// range(355, 300, -5) yields twelve angles. The step must not be 0, or the loop may never end.
QVector<int> range(int from, int to, int step)
{
    QVector<int> angles;
    for (int a = from; step > 0 ? a <= to : a >= to; a += step)
        angles.append(a);
    return angles;
}

// Bundles a shown widget with the two children the tests look at. The children belong to the
// widget and are found by object name, so renaming them there breaks these tests.
struct Circle
{
    // Must stay the first member, as members are initialised in order of declaration and the two
    // pointers are looked up in it.
    ConfirmationCircleWidget widget;
    QLabel* knob;
    ConfirmationCircleConfirmPainter* fill;

    Circle()
        : knob(widget.findChild<QLabel*>(QStringLiteral("draggingCircle")))
        , fill(widget.findChild<ConfirmationCircleConfirmPainter*>(QStringLiteral("foregroundCircle")))
    {
        widget.show();
    }

    void press(QPoint p) { sendMouse(&widget, QEvent::MouseButtonPress, p); }
    void moveTo(QPoint p) { sendMouse(&widget, QEvent::MouseMove, p); }
    void release(QPoint p) { sendMouse(&widget, QEvent::MouseButtonRelease, p); }
    void moveThrough(const QVector<int>& angles)
    {
        for (int a : angles)
            moveTo(pointAt(a));
    }

    // Whether the blue fill covers the ring at this angle.
    bool filledAt(int angle) const
    {
        // Grabs the painter alone and reads the pixel in its own coordinates, so its ring must be
        // centred where the widget's is. The limits accept an opaque, clearly blue pixel and leave
        // room for blended edges.
        const QColor c = fill->grab().toImage().pixelColor(pointAt(angle));
        return c.alpha() > 200 && c.blue() > 180 && c.red() < 100;
    }
};

} // namespace

class TestConfirmationCircleWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    // Fractions are dropped towards the horizontal. One pixel below 9 o'clock is 0.95° and gives
    // 0, not 359; three pixels below are 2.86° and give 360 - 2 = 358.
    void angleRunsClockwiseFromNineOClock_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("angle");
        QTest::newRow("left of the centre: 0") << QPoint(16, 76) << 0;
        QTest::newRow("above the centre: 90") << QPoint(76, 17) << 90;
        QTest::newRow("right of the centre: 180") << QPoint(136, 76) << 180;
        QTest::newRow("below the centre: 270") << QPoint(76, 135) << 270;
        QTest::newRow("upper left: 45") << QPoint(36, 36) << 45;
        QTest::newRow("upper right: 135") << QPoint(116, 36) << 135;
        QTest::newRow("lower right: 225") << QPoint(116, 116) << 225;
        QTest::newRow("lower left: 315") << QPoint(36, 116) << 315;
        QTest::newRow("just below 9 o'clock stays 0") << QPoint(16, 77) << 0;
        QTest::newRow("just below 3 o'clock stays 180") << QPoint(136, 77) << 180;
        QTest::newRow("three pixels below 9 o'clock: 358") << QPoint(16, 79) << 358;
    }
    void angleRunsClockwiseFromNineOClock()
    {
        QFETCH(QPoint, point);
        QFETCH(int, angle);
        QCOMPARE(ConfirmationCircleWidget::calculateAngle(point, kCentre), angle);
    }

    // The rows separate the conditions: the press must hit the knob, the turn must go past 6
    // o'clock, and the knob must touch its home on release. At 350 its centre is 10 px below home,
    // so the 36 px squares overlap; at 300 it is 51 px below and clear. Being home is not enough
    // either, as the undone turn shows.
    void releaseConfirmsOnlyAfterAFullTurn_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QVector<int>>("angles"); // finger on the knob's track
        QTest::addColumn<bool>("confirms");
        QTest::newRow("full clockwise turn") << kHome.center() << range(10, 360, 10) << true;
        QTest::newRow("press beside the knob, then a full turn") << pointAt(90) << range(10, 360, 10) << false;
        QTest::newRow("released at 6 o'clock") << kHome.center() << range(10, 270, 10) << false;
        QTest::newRow("decided, then back to 6 o'clock") << kHome.center() << (range(10, 280, 10) << 270) << false;
        QTest::newRow("decided, knob at 300 clear of home") << kHome.center() << range(10, 300, 10) << false;
        QTest::newRow("decided, knob at 350 overlapping home") << kHome.center() << range(10, 350, 10) << true;
        QTest::newRow("turn undone back to the start")
            << kHome.center() << (range(10, 200, 10) + range(190, 0, -10)) << false;
    }
    void releaseConfirmsOnlyAfterAFullTurn()
    {
        QFETCH(QPoint, press);
        QFETCH(QVector<int>, angles);
        QFETCH(bool, confirms);
        Circle c;
        QSignalSpy confirmed(&c.widget, &ConfirmationCircleWidget::confirmed);

        c.press(press);
        c.moveThrough(angles);
        QCOMPARE(confirmed.count(), 0); // only ever on the release
        c.release(pointAt(angles.last()));

        QCOMPARE(confirmed.count(), confirms ? 1 : 0);
        // The knob returns home whether or not the turn counted; the fill stays full after a
        // confirmation and is cleared otherwise.
        QCOMPARE(c.knob->geometry(), kHome);
        QCOMPARE(c.filledAt(270), confirms);

        // A release without a drag confirms nothing more.
        c.release(kHome.center());
        QCOMPARE(confirmed.count(), confirms ? 1 : 0);
    }

    // The second turn starts with the ring still full from the first, so a new press must begin a
    // fresh turn without any reset from outside.
    void eachTurnConfirmsOnce()
    {
        Circle c;
        QSignalSpy confirmed(&c.widget, &ConfirmationCircleWidget::confirmed);
        for (int turn = 1; turn <= 2; ++turn) {
            c.press(kHome.center());
            c.moveThrough(range(10, 360, 10));
            QCOMPARE(c.knob->geometry(), kHome); // back home, the ring full
            QVERIFY(c.filledAt(300));
            c.release(kHome.center());
            QCOMPARE(confirmed.count(), turn);
        }
    }

    void sixOClockAfterDecidingKeepsTheKnobThere()
    {
        Circle c;
        c.press(kHome.center());
        c.moveThrough(range(10, 280, 10));
        // Steps back from 280 to exactly 270 with the finger still down. The knob has to follow
        // the finger there, and the fill has to shrink with it.
        c.moveTo(pointAt(270));
        QCOMPARE(c.knob->geometry().center(), pointAt(270));
        QVERIFY(c.filledAt(260));
        QVERIFY(!c.filledAt(300));
    }

    // Moving backwards from home must not count as a turn that is nearly finished. The angles 355
    // to 300 would otherwise place the knob near the end of the ring with most of it filled.
    void anticlockwiseStartLeavesTheKnobHome()
    {
        Circle c;
        QSignalSpy confirmed(&c.widget, &ConfirmationCircleWidget::confirmed);
        c.press(kHome.center());
        c.moveThrough(range(355, 300, -5));
        QCOMPARE(c.knob->geometry(), kHome);
        QVERIFY(!c.filledAt(330));
        QVERIFY(!c.filledAt(10));
        c.release(pointAt(300));
        QCOMPARE(confirmed.count(), 0);
    }

    void fingerOffTheRingFreezesTheKnob_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("follows");
        QTest::newRow("inside the ring (41 px)") << 41 << false;
        QTest::newRow("inner edge (42 px)") << 42 << true;
        QTest::newRow("outer edge (77 px)") << 77 << true;
        QTest::newRow("outside the ring (78 px)") << 78 << false;
    }
    void fingerOffTheRingFreezesTheKnob()
    {
        QFETCH(int, distance);
        QFETCH(bool, follows);
        Circle c;
        QSignalSpy confirmed(&c.widget, &ConfirmationCircleWidget::confirmed);
        c.press(kHome.center());
        c.moveThrough(range(5, 45, 5));
        const QRect at45 = c.knob->geometry();
        QCOMPARE(at45.center(), pointAt(45));

        c.moveTo(kCentre - QPoint(0, distance)); // straight above the centre
        // The finger is at 90° in each row and just its distance varies. When followed, the knob
        // sits on its own track of radius 59, not under the finger.
        QCOMPARE(c.knob->geometry().center(), follows ? pointAt(90) : pointAt(45));
        QCOMPARE(c.filledAt(70), follows);
        QVERIFY(c.filledAt(30));

        // Back on the ring, the turn carries on from where it was.
        c.moveThrough(range(100, 360, 10));
        // The turn confirms in all four rows, so a spell off the ring freezes the drag without
        // cancelling it.
        c.release(kHome.center());
        QCOMPARE(confirmed.count(), 1);
    }

    void fillIsClampedToTheRing()
    {
        ConfirmationCircleConfirmPainter painter;
        painter.resize(154, 154);
        const auto blueAt = [&](int angle) {
            const QColor c = painter.grab().toImage().pixelColor(pointAt(angle));
            return c.alpha() > 200 && c.blue() > 180 && c.red() < 100;
        };
        QVERIFY(!blueAt(10));
        painter.setConfirmationAngle(90);
        QVERIFY(blueAt(45));
        QVERIFY(!blueAt(135));
        // Clamped, 720 fills the whole ring; taken modulo 360 it would leave it empty.
        painter.setConfirmationAngle(720);
        QVERIFY(blueAt(350));
        painter.setConfirmationAngle(-90);
        // For -90 the ring must be empty. Wrapping to 270 would paint the point at 10, and filling
        // backwards would paint the one at 280.
        QVERIFY(!blueAt(10));
        QVERIFY(!blueAt(280));
    }
};

VELMARIN_TEST_MAIN(TestConfirmationCircleWidget)
#include "tst_confirmationcirclewidget.moc"

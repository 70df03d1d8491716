/*
 * Ticks are made by invoking the spinner's onTimeout slot directly, so the angle moves by a known
 * amount without waiting. The angle is shared by the spinners and outlives each of them, so
 * expected values are worked out from the angle read at the start of a case, not from zero. One
 * case also waits for the running timer, to show that it turns the same angle.
 */
#include "SoundRecorder.h"
#include "SpinnyCircle.h"
#include "TestSupport.h"

#include <QLabel>

class tst_SpinnyCircle : public QObject
{
    Q_OBJECT

private:
    // The slot is reached by name through the meta-object, whatever its access; the direct
    // connection completes the turn before this returns.
    static void tick(SpinnyCircle& s) { QMetaObject::invokeMethod(&s, "onTimeout", Qt::DirectConnection); }

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void turnsSixtyDegreesPerTickAndStopsWhenHidden()
    {
        QWidget window;
        window.resize(100, 100);
        SpinnyCircle spinner(&window);
        QCOMPARE(spinner.geometry(), QRect(0, 0, 60, 60));
        QCOMPARE(spinner.spinnerLabel()->objectName(), QStringLiteral("labelSpinner"));
        QVERIFY(!spinner.turnTimer().isActive());
        window.show();
        QVERIFY(spinner.turnTimer().isActive());
        QCOMPARE(spinner.turnTimer().interval(), 250);

        const int start = SpinnyCircle::sharedAngle();
        QVector<int> angles;
        for (int i = 0; i < 7; ++i) {
            tick(spinner);
            angles.append(SpinnyCircle::sharedAngle());
        }
        // Seven ticks go once round and one further: from 300 the angles are 0, 60, 120, 180, 240,
        // 300 and 0.
        QVector<int> expected;
        for (int i = 1; i <= 7; ++i)
            expected.append((start + 60 * i) % 360);
        QCOMPARE(angles, expected);

        // Turned by a sixth of a turn the 48 x 51 image needs a larger box, still centred on (29, 29).
        if (SpinnyCircle::sharedAngle() % 180 != 0) {
            const QRect box = spinner.spinnerLabel()->geometry();
            QVERIFY(box.width() > 48 && box.height() > 51);
            QVERIFY(qAbs(box.center().x() - 29) <= 1 && qAbs(box.center().y() - 29) <= 1);
        }

        spinner.hide();
        QVERIFY(!spinner.turnTimer().isActive());
        spinner.show();
        QVERIFY(spinner.turnTimer().isActive());
        // The real timer turns it on.
        const int before = SpinnyCircle::sharedAngle();
        QTRY_VERIFY(SpinnyCircle::sharedAngle() != before);
    }

    void intervalIsTheOwnersChoice()
    {
        QWidget window;
        SpinnyCircle spinner(100, &window);
        window.show();
        QCOMPARE(spinner.turnTimer().interval(), 100);
    }

    void spinnersShareTheAngle()
    {
        SpinnyCircle a;
        SpinnyCircle b;
        const int start = SpinnyCircle::sharedAngle();
        // One tick from each spinner must add up to 120 degrees; with an angle of its own, each
        // would have moved only 60.
        tick(a);
        tick(b);
        QCOMPARE(SpinnyCircle::sharedAngle(), (start + 120) % 360);
    }
};

VELMARIN_TEST_MAIN(tst_SpinnyCircle)
#include "tst_spinnycircle.moc"

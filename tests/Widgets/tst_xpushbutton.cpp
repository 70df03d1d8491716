/*
 * Clicks push buttons with synthetic mouse events and counts the clicked signals that come out.
 * The debounce tests build a FakeClock before the button, click, advance the clock and click
 * again, so gaps are exact and nothing sleeps. The word-wrap tests compare the text a derived
 * button returns or wraps with the text QAbstractButton itself holds. The _data slots feed rows to
 * the test slot of the same name, which builds a fresh button for each row.
 */
#include "FakeClock.h"
#include "KLabel.h"
#include "TestSupport.h"
#include "WordWrapButton.h"
#include "XPushButton.h"
#include "XPushButtonWordWrap.h"

#include <QSignalSpy>

class tst_XPushButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void debounce_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("debounceTime");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        // The limit is pinned from both sides: a gap of 249 ms leaves 1 click and 250 ms gives 2,
        // so a press exactly at the interval counts.
        QTest::newRow("100 ms after the release: swallowed") << 100 << 0 << true << 1;
        QTest::newRow("249 ms after the release: swallowed") << 249 << 0 << true << 1;
        QTest::newRow("250 ms after the release: clicks") << 250 << 0 << true << 2;
        QTest::newRow("300 ms after the release: clicks") << 300 << 0 << true << 2;
        QTest::newRow("switched off: every press clicks") << 10 << 0 << false << 2;
        // A 300 ms gap clicks under the 250 ms interval above, so a single click here shows that
        // the longer interval took effect.
        QTest::newRow("interval 500: 300 ms swallowed") << 300 << 500 << true << 1;
        QTest::newRow("interval 0 keeps 250") << 100 << 0 << true << 1;
        QTest::newRow("interval -5 keeps 250: 260 ms clicks") << 260 << -5 << true << 2;
    }
    void debounce()
    {
        QFETCH(int, gapMs);
        QFETCH(int, debounceTime);
        QFETCH(bool, enabled);
        QFETCH(int, clicks);
        // Built before the button and destroyed after it, so every time the button reads comes
        // from this clock.
        TestSupport::FakeClock clock;
        QWidget window;
        XPushButton button(&window);
        button.setGeometry(10, 10, 100, 40);
        // A 0 in the row leaves the button's own interval in place; the setter is called for other
        // values only.
        if (debounceTime != 0)
            button.setDebounceTime(debounceTime);
        button.setDebounceEnabled(enabled);
        window.show();
        QSignalSpy spy(&button, &QAbstractButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        // mouseClick sends press and release while the clock stands still, so gapMs is exactly the
        // time from the first release to the second press.
        clock.advance(gapMs);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(spy.count(), clicks);
        // A swallowed press must not leave the button stuck in its pressed look.
        QVERIFY(!button.isDown());
    }

    void firstPressRightAfterConstructionClicks()
    {
        // The clock does not move between construction and click, so a button that took its own
        // construction for a release would see a gap of 0 ms and swallow this press.
        TestSupport::FakeClock clock;
        XPushButton button;
        button.resize(80, 30);
        QSignalSpy spy(&button, &QAbstractButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
    }

    void burstClicksOnlyOnce()
    {
        // Each tap is measured from the previous release, swallowed or not.
        TestSupport::FakeClock clock;
        XPushButton button;
        button.resize(80, 30);
        QSignalSpy spy(&button, &QAbstractButton::clicked);
        // Presses fall at 0, 200, 400, 600 and 800 ms. Measured from the last accepted click,
        // those at 400 and 800 would pass the 250 ms interval and the count would be 3.
        for (int i = 0; i < 5; ++i) {
            QTest::mouseClick(&button, Qt::LeftButton);
            clock.advance(200);
        }
        QCOMPARE(spy.count(), 1);
    }

    void buttonsDoNotDebounceEachOther()
    {
        TestSupport::FakeClock clock;
        QWidget window;
        XPushButton a(&window);
        XPushButton b(&window);
        a.setGeometry(0, 0, 80, 30);
        b.setGeometry(0, 40, 80, 30);
        window.show();
        QSignalSpy spyA(&a, &QAbstractButton::clicked);
        QSignalSpy spyB(&b, &QAbstractButton::clicked);
        QTest::mouseClick(&a, Qt::LeftButton);
        clock.advance(10);
        // Only 10 ms after the click on a, yet it must count. The next press on b, 10 ms after b's
        // own release, is swallowed, which shows that b does debounce.
        QTest::mouseClick(&b, Qt::LeftButton);
        clock.advance(10);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(spyA.count(), 1);
        QCOMPARE(spyB.count(), 1);
    }

    void switchingOnRestartsTheInterval()
    {
        TestSupport::FakeClock clock;
        XPushButton button;
        button.resize(80, 30);
        QSignalSpy spy(&button, &QAbstractButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        clock.advance(1000);
        // The last release is 1000 ms old here. Off and on again starts a new interval, so the
        // press 100 ms later is swallowed although it comes 1100 ms after that release.
        button.setDebounceEnabled(false);
        button.setDebounceEnabled(true);
        clock.advance(100);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
    }

    void wordWrapBreaksOnceAtFirstBlank_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits: unchanged") << "Send all" << 300 << "Send all";
        QTest::newRow("too wide, two blanks: first one only") << "Send all jobs" << 30 << "Send\nall jobs";
        QTest::newRow("too wide, no blank: unchanged") << "Sendalljobs" << 30 << "Sendalljobs";
    }
    void wordWrapBreaksOnceAtFirstBlank()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        XPushButtonWordWrap button;
        button.resize(width, 60);
        button.setText(text);
        // The qualified call reads the text the base class holds, where the line break has to be.
        QCOMPARE(button.QAbstractButton::text(), expected);
    }

    void wordWrapButtonCarriesTextInItsLabel()
    {
        WordWrapButton button;
        button.setGeometry(QRect(5, 6, 120, 48));
        button.setText(QStringLiteral("Power Off"));
        QCOMPARE(button.text(), QStringLiteral("Power Off"));
        // The base class text stays empty: the label alone carries the caption, while the button's
        // own text() returns it.
        QCOMPARE(button.QAbstractButton::text(), QString());
        // The label fills the button in the button's own coordinates, so the offset (5, 6) is gone
        // and only the size remains.
        QCOMPARE(button.label()->geometry(), QRect(0, 0, 120, 48));
        QVERIFY(button.label()->wordWrap());
        QCOMPARE(button.label()->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

        // QRgb is laid out as alpha, red, green, blue: 0x11, 0x22 and 0x33 become 17, 34 and 51,
        // and the alpha 0x80 is dropped.
        button.setFontColor(QRgb(0x80112233));
        QCOMPARE(button.label()->styleSheet(), QStringLiteral("color:rgb(17, 34, 51);"));

        QFont font = button.font();
        font.setPointSize(17);
        button.setFont(font);
        QCOMPARE(button.label()->defaultFont().pointSize(), 17);

        button.setHiddenString(QStringLiteral("job-42"));
        QCOMPARE(button.getHiddenString(), QStringLiteral("job-42"));
    }

    void wordWrapButtonClicksThroughItsLabel()
    {
        TestSupport::FakeClock clock;
        QWidget window;
        WordWrapButton button(&window);
        button.setGeometry(0, 0, 120, 48);
        button.setText(QStringLiteral("OK"));
        window.show();
        QSignalSpy spy(&button, &QAbstractButton::clicked);
        // Sent to the label, which lies over the whole button; the button must still report
        // exactly one click.
        QTest::mouseClick(button.label(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
    }
};

VELMARIN_TEST_MAIN(tst_XPushButton)
#include "tst_xpushbutton.moc"

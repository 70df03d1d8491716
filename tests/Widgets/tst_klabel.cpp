/*
 * Checks how labels fit and cut their text, when a clickable label reports a click, and what a
 * listing header shows. The fitting tests set a font and a size, turn auto sizing on and only then
 * set the text, because setText() is the call that picks the shown font from the default one. The
 * tests with a _data partner run once for each row, with a new label each time, so no state passes
 * between rows.
 */
#include "ClickableLabel.h"
#include "KLabel.h"
#include "ListingHeader.h"
#include "TestSupport.h"

#include <QFontMetrics>
#include <QSignalSpy>

class tst_KLabel : public QObject
{
    Q_OBJECT

private:
    static QFont pointFont(int size)
    {
        QFont f(QStringLiteral("Roboto Condensed"));
        f.setPointSize(size);
        return f;
    }

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    // The limit acts on what text() returns, not on what is stored: at 5 the label gives "ABCDE",
    // and lifting the limit with -1 brings "FGH" back without another setText(). Other negative
    // limits are stored as -1, so -7 reads back as -1.
    void maximumLengthKeepsTheFullText()
    {
        KLabel label;
        label.setMaxTextLength(5);
        label.setText(QStringLiteral("ABCDEFGH"));
        QCOMPARE(label.text(), QStringLiteral("ABCDE"));
        label.setMaxTextLength(-1);
        QCOMPARE(label.text(), QStringLiteral("ABCDEFGH"));
        label.setMaxTextLength(-7);
        QCOMPARE(label.getMaxTextLength(), -1);
    }

    void singleLineShrinksByTheRatio()
    {
        KLabel label;
        label.setFont(pointFont(20));
        // At the label's own resolution, the one it draws in (the tests'
        // default of 96 dots per inch is not the screen's); a text of an
        // even width, so that half of it is exact.
        const QFontMetrics metrics(pointFont(20), &label);
        QString text = QStringLiteral("MMMMMMMMMM");
        // Ten letters can still measure odd when their advances are fractional, so letters are
        // added until the total is even. The bound of 40 ends the loop for a font that never gets
        // there, and the check below then fails instead of the test hanging.
        while (metrics.horizontalAdvance(text) % 2 != 0 && text.size() < 40)
            text += QLatin1Char('M');
        const int advance = metrics.horizontalAdvance(text);
        QVERIFY(advance % 2 == 0);
        // Half the needed width gives the ratio 1/2, so 20 points must become exactly 10. The
        // height of 200 is generous, which leaves the width as the only limit.
        label.resize(advance / 2, 200);
        label.setAutoSize(true);
        label.setText(text);
        QCOMPARE(label.font().pointSizeF(), 10.0);
        // A shorter text gets the default font back.
        label.setText(QStringLiteral("M"));
        QCOMPARE(label.font().pointSizeF(), 20.0);
    }

    // Auto sizing is off unless asked for: even in a 10 by 10 label the font stays at 20 points.
    void singleLineWithoutAutoSizeKeepsTheDefault()
    {
        KLabel label;
        label.setFont(pointFont(20));
        label.resize(10, 10);
        label.setText(QStringLiteral("far too long for the label"));
        QCOMPARE(label.font().pointSizeF(), 20.0);
    }

    // setFont() replaces the default font and shows it as it is, so the label reads 18 although
    // the text does not fit. The second setText() passes the same string on purpose: a label that
    // skipped unchanged text would stay at 18.
    void setFontIsNotRefittedUntilTheNextText()
    {
        KLabel label;
        label.setFont(pointFont(20));
        label.resize(30, 200);
        label.setAutoSize(true);
        label.setText(QStringLiteral("MMMMMMMMMM"));
        QVERIFY(label.font().pointSizeF() < 20.0);
        label.setFont(pointFont(18));
        QCOMPARE(label.font().pointSizeF(), 18.0);
        label.setText(QStringLiteral("MMMMMMMMMM"));
        QVERIFY(label.font().pointSizeF() < 18.0);
    }

    // The floor rows use a 6 by 4 label that no size can fit, so fitting has to stop at its
    // minimum. The constants are cast to int because QTest wants values of exactly the column's
    // type.
    void wordWrapFitting_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("pixelFont");
        QTest::addColumn<int>("expectedSize"); // -1: smaller than the default, fitting
        QTest::newRow("fits at the default") << QSize(300, 200) << false << 20;
        QTest::newRow("shrinks until it fits") << QSize(120, 60) << false << -1;
        QTest::newRow("too small even at the floor: point floor") << QSize(6, 4) << false << int(KLabel::kMinimumPointSize);
        QTest::newRow("pixel-sized font: pixel floor") << QSize(6, 4) << true << int(KLabel::kMinimumPixelSize);
    }
    void wordWrapFitting()
    {
        QFETCH(QSize, size);
        QFETCH(bool, pixelFont);
        QFETCH(int, expectedSize);
        const QString text = QStringLiteral("Send All Jobs To Server");
        KLabel label;
        label.setWordWrap(true);
        label.resize(size);
        QFont font = pointFont(20);
        // Setting a pixel size unsets the point size, and pointSize() then returns -1. That is why
        // the result is read in the unit the font was given in.
        if (pixelFont)
            font.setPixelSize(20);
        label.setFont(font);
        label.setAutoSize(true);
        label.setText(text);
        const QFont fitted = label.font();
        const int got = pixelFont ? fitted.pixelSize() : fitted.pointSize();
        if (expectedSize > 0) {
            QCOMPARE(got, expectedSize);
        } else {
            // Two measurements pin the result without naming a size: the fitted font stays inside
            // the label, and one point more overflows it in at least one direction. Both must use
            // the same flags and the same device, or they would not describe the same layout.
            QVERIFY(got < 20);
            const QRect needed = QFontMetrics(fitted, &label).boundingRect(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, text);
            QVERIFY(needed.width() <= size.width() && needed.height() <= size.height());
            QFont oneBigger = fitted;
            oneBigger.setPointSize(got + 1);
            const QRect biggerNeeds = QFontMetrics(oneBigger, &label).boundingRect(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, text);
            QVERIFY(biggerNeeds.width() > size.width() || biggerNeeds.height() > size.height());
        }
    }

    void clickableLabel_data()
    {
        QTest::addColumn<bool>("press");
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<QPoint>("moveLabelBy");
        QTest::addColumn<bool>("clicked");
        QTest::newRow("left press and release inside") << true << int(Qt::LeftButton) << QPoint(10, 10) << QPoint() << true;
        QTest::newRow("right button") << true << int(Qt::RightButton) << QPoint(10, 10) << QPoint() << false;
        QTest::newRow("released outside") << true << int(Qt::LeftButton) << QPoint(500, 10) << QPoint() << false;
        QTest::newRow("release without a press") << false << int(Qt::LeftButton) << QPoint(10, 10) << QPoint() << false;
        // This row and the next release at the same label position, (10, 10), so being inside the
        // label cannot tell them apart. Only the distance the label travelled since the press
        // differs, 5 against 200 pixels.
        QTest::newRow("slight move still clicks") << true << int(Qt::LeftButton) << QPoint(10, 10) << QPoint(0, 5) << true;
        QTest::newRow("scrolled away does not click") << true << int(Qt::LeftButton) << QPoint(10, 10) << QPoint(0, 200) << false;
    }
    void clickableLabel()
    {
        QFETCH(bool, press);
        QFETCH(int, button);
        QFETCH(QPoint, releaseAt);
        QFETCH(QPoint, moveLabelBy);
        QFETCH(bool, clicked);
        QWidget window;
        window.resize(320, 480);
        ClickableLabel label(QStringLiteral("Tap me"), &window);
        label.setGeometry(20, 20, 100, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy spy(&label, &ClickableLabel::clicked);
        const Qt::MouseButton b = Qt::MouseButton(button);
        if (press)
            QTest::mousePress(&label, b, Qt::NoModifier, QPoint(10, 10));
        // Moving the label between press and release imitates a list scrolling under the finger.
        // releaseAt is in label coordinates, so the release point on screen moves along with the
        // label.
        label.move(label.pos() + moveLabelBy);
        QTest::mouseRelease(&label, b, Qt::NoModifier, releaseAt);
        QCOMPARE(spy.count(), clicked ? 1 : 0);
        QCOMPARE(label.text(), QStringLiteral("Tap me"));
    }

    // Without arguments both sides show "blah", with one argument the right side stays empty, and
    // with two both are set. The child widgets are looked up by object name, so renaming them
    // breaks this test.
    void listingHeaderTexts()
    {
        ListingHeader plain;
        QCOMPARE(plain.size(), QSize(320, 27));
        QCOMPARE(plain.leftText(), QStringLiteral("blah"));
        QCOMPARE(plain.rightText(), QStringLiteral("blah"));
        ListingHeader left(QStringLiteral("Jobs"));
        QCOMPARE(left.leftText(), QStringLiteral("Jobs"));
        QCOMPARE(left.rightText(), QString());
        ListingHeader both(QStringLiteral("Jobs"), QStringLiteral("12"));
        QCOMPARE(both.rightText(), QStringLiteral("12"));
        const KLabel* leftLabel = both.findChild<KLabel*>(QStringLiteral("labelLeftText"));
        QVERIFY(leftLabel);
        QCOMPARE(leftLabel->defaultFont().pointSize(), 11);
        const QLabel* background = both.findChild<QLabel*>(QStringLiteral("labelBackground"));
        QVERIFY(background && !background->pixmap(Qt::ReturnByValue).isNull());
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included here, after the
// class, for the meta-object code to be built.
VELMARIN_TEST_MAIN(tst_KLabel)
#include "tst_klabel.moc"

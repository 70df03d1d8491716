// The settings value rows: when a slider row tells its page a value, how it
// shows "Never", the progress row's texts and the power summary's times.

#include "KLabel.h"
#include "PictureFit.h"
#include "SettingsListSelectionCompressedSliderItem.h"
#include "SettingsListSelectionPowerInfo.h"
#include "SettingsListSelectionProgressItem.h"
#include "SettingsListSelectionSliderItem.h"
#include "SliderGestures.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>

#include <memory>

namespace {

// Both slider rows offer the same operations; the tests run on each.
struct SliderRow {
    // Owns the row. The functions below hold a plain pointer to the same object, so they must not
    // be called once the widget is gone. Moving a SliderRow is fine, as the row itself stays where
    // it is.
    std::unique_ptr<QWidget> widget;
    // Filled by makeRow. They hide the concrete row class, so a test body can be written once for
    // both kinds.
    std::function<void(int)> setMin, setMax, setValue, setPageStep;
    std::function<void(bool)> allowNever;

    // Found by object name, so renaming the child in a row breaks these tests.
    QSlider* slider() const { return widget->findChild<QSlider*>(QStringLiteral("horizontalSlider")); }
    // The name must be that of a KLabel inside the row: findChild gives null for anything else,
    // and the result is used at once.
    QString label(const char* name) const { return widget->findChild<KLabel*>(QLatin1String(name))->text(); }
    QString labelStyle(const char* name) const
    {
        return widget->findChild<KLabel*>(QLatin1String(name))->styleSheet();
    }
};

// Row needs the five setters called below; a class without one of them fails to compile here. The
// lambdas copy the pointer, not the SliderRow, and so stay valid when r is returned.
template <typename Row>
SliderRow makeRow()
{
    auto* row = new Row;
    SliderRow r;
    r.widget.reset(row);
    r.setMin = [row](int v) { row->setMinValue(v); };
    r.setMax = [row](int v) { row->setMaxValue(v); };
    r.setValue = [row](int v) { row->setValue(v); };
    r.setPageStep = [row](int v) { row->setPageStep(v); };
    r.allowNever = [row](bool on) { row->allowNever(on); };
    return r;
}

// Turns the "kind" column of a data table into a row. Anything other than "compact" gives the tall
// row, so a new kind needs its own branch here.
SliderRow makeRow(const QString& kind)
{
    if (kind == QLatin1String("compact"))
        return makeRow<SettingsListSelectionCompressedSliderItem>();
    return makeRow<SettingsListSelectionSliderItem>();
}

// Call this first in a _data slot: columns must exist before newRow, and "kind" has to be the
// first value in each row of data.
void addKinds()
{
    QTest::addColumn<QString>("kind");
}

} // namespace

// Most slots come in pairs: Qt Test calls the _data slot to fill a table, then the slot of the
// same name once per table row. Each run builds its own widget, so no row state carries over. The
// slider tests work through SliderRow and watch sliderChanged, while the progress and power tests
// read the labels of their rows directly.
class tst_SettingsValueRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void dragSendsOnceAtReleaseThePositionReached_data()
    {
        addKinds();
        QTest::addColumn<bool>("tracking");
        QTest::newRow("tall row") << "tall" << true;
        QTest::newRow("compact row") << "compact" << true;
        // The value trails the handle until it is let go: the position counts.
        QTest::newRow("compact row, slider without tracking") << "compact" << false;
    }
    // Drags from 30 to 70 and expects silence on the way, then a single signal carrying 70.
    // Without tracking, QSlider keeps value() at 30 while the handle moves, so a row that reported
    // value() too early would send 30.
    void dragSendsOnceAtReleaseThePositionReached()
    {
        QFETCH(QString, kind);
        QFETCH(bool, tracking);
        SliderRow row = makeRow(kind);
        row.setMin(1);
        row.setMax(100);
        row.setValue(30);
        row.slider()->setTracking(tracking);
        row.widget->show();
        // The string form of the signal is needed because the row is held as a QWidget, which
        // declares no sliderChanged. The spy starts after the setup, so setValue(30) can't be
        // counted.
        QSignalSpy sent(row.widget.get(), SIGNAL(sliderChanged(int)));

        QStringList shown;
        // The callback runs during the drag: it checks that nothing has been sent yet and notes
        // the text the user would see at that moment.
        QVERIFY(SliderGestures::dragTo(row.slider(), 70, [&] {
            QCOMPARE(sent.count(), 0);
            shown << row.label("labelEntryField");
        }));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toInt(), 70);
        QCOMPARE(row.slider()->value(), 70);
        QCOMPARE(row.label("labelEntryField"), QStringLiteral("70"));
        // Without tracking the slider doesn't emit valueChanged until release, so the texts noted
        // on the way are not checked.
        if (tracking) {
            // The value label went along all the way.
            QCOMPARE(shown.last(), QStringLiteral("70"));
            // 50 lies halfway between 30 and 70; a label that jumped straight to the end would
            // miss it.
            QVERIFY(shown.contains(QStringLiteral("50")));
        }
    }

    void pageStepSendsTheNewPositionAtOnce_data()
    {
        addKinds();
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("expected");
        // From 30 with a page step of 10: up gives 40, down gives 20.
        QTest::newRow("tall row, up") << "tall" << true << 40;
        QTest::newRow("compact row, up") << "compact" << true << 40;
        QTest::newRow("compact row, down") << "compact" << false << 20;
    }
    // A tap on the groove moves the slider without dragging the handle, so there is no release to
    // wait for and the row must send right away, once.
    void pageStepSendsTheNewPositionAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(bool, right);
        QFETCH(int, expected);
        SliderRow row = makeRow(kind);
        row.setMin(1);
        row.setMax(100);
        row.setPageStep(10);
        row.setValue(30);
        row.widget->show();
        QSignalSpy sent(row.widget.get(), SIGNAL(sliderChanged(int)));
        SliderGestures::tapGroove(row.slider(), right);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toInt(), expected);
        QCOMPARE(row.slider()->value(), expected);
    }

    void setValueSendsNothing_data() { addKinds(); QTest::newRow("tall") << "tall"; QTest::newRow("compact") << "compact"; }
    // A value set by code reaches the slider and the label but is not reported, so a page can fill
    // in a row without getting its own value back as a user's change.
    void setValueSendsNothing()
    {
        QFETCH(QString, kind);
        SliderRow row = makeRow(kind);
        row.setMin(1);
        row.setMax(100);
        QSignalSpy sent(row.widget.get(), SIGNAL(sliderChanged(int)));
        row.setValue(50);
        QCOMPARE(row.slider()->value(), 50);
        QCOMPARE(row.label("labelEntryField"), QStringLiteral("50"));
        QCOMPARE(sent.count(), 0);
    }

    void neverLightsAtTheTop_data() { addKinds(); QTest::newRow("tall") << "tall"; QTest::newRow("compact") << "compact"; }
    // "Never" is the maximum itself, not a separate value: with 10 to 120, 120 empties the number
    // field and colours the right label, while 115 brings the number and the other colour back.
    void neverLightsAtTheTop()
    {
        QFETCH(QString, kind);
        SliderRow row = makeRow(kind);
        // Comes before the range on purpose of the check below: a later setMax must keep "Never"
        // as the right label and not write 120 over it.
        row.allowNever(true);
        row.setMin(10);
        row.setMax(120);
        QCOMPARE(row.label("labelMinText"), QStringLiteral("10"));
        QCOMPARE(row.label("labelMaxText"), QStringLiteral("Never"));
        row.setValue(120);
        QCOMPARE(row.label("labelEntryField"), QString());
        QVERIFY(row.labelStyle("labelMaxText").contains(QLatin1String("rgb(28, 117, 188)")));
        row.setValue(115);
        QCOMPARE(row.label("labelEntryField"), QStringLiteral("115"));
        QVERIFY(row.labelStyle("labelMaxText").contains(QLatin1String("rgb(109, 110, 113)")));

        // Without "Never" the top is a number like any other.
        row.allowNever(false);
        // The label has to change with allowNever alone, as the maximum is not set again.
        QCOMPARE(row.label("labelMaxText"), QStringLiteral("120"));
        // The value is 115 at this point, so this is a real change and the field has to be written
        // anew.
        row.setValue(120);
        QCOMPARE(row.label("labelEntryField"), QStringLiteral("120"));
    }

    void compactRowLastInListDrawsNoCell()
    {
        SettingsListSelectionCompressedSliderItem row;
        // isVisible() is true only when the parents are shown too, so the row has to be on screen
        // before its cell is checked.
        row.show();
        auto* cell = row.findChild<QLabel*>(QStringLiteral("labelBackground"));
        QVERIFY(cell->isVisible());
        row.setLastInList(true);
        QVERIFY(row.isLastInList());
        QVERIFY(cell->isHidden());
        row.setLastInList(false);
        QVERIFY(cell->isVisible());
    }

    // (range, count, a later maximum) -> the texts and how much of the bar is
    // filled, in percent of its length, as its range says and as it is drawn.
    void progressTexts_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("laterMaximum"); // -1: none
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<QString>("percentText");
        QTest::addColumn<int>("filled");
        // 250 of 1000 gives 25 percent.
        QTest::newRow("a quarter") << 0 << 1000 << 250 << -1 << "250 Samples" << "25% Full" << 25;
        QTest::newRow("maximum 0, none stored: empty, no division, no busy bar")
            << 0 << 0 << 0 << -1 << "0 Samples" << "0% Full" << 0;
        QTest::newRow("maximum 0, three stored: the count, the bar full, no busy bar")
            << 0 << 0 << 3 << -1 << "3 Samples" << "100% Full" << 100;
        QTest::newRow("a maximum lowered to 0 below the count: the count, the bar full")
            << 0 << 1000 << 3 << 0 << "3 Samples" << "100% Full" << 100;
        // 1 of 3 is 33.3 percent, shown as 33.
        QTest::newRow("a third rounds down") << 0 << 3 << 1 << -1 << "1 Samples" << "33% Full" << 33;
        // 1 of 8 is 12.5 percent, shown as 13.
        QTest::newRow("a half rounds away from zero") << 0 << 8 << 1 << -1 << "1 Samples" << "13% Full" << 13;
        QTest::newRow("full") << 0 << 500 << 500 << -1 << "500 Samples" << "100% Full" << 100;
        // The plain ratio would be 200 percent; the percent and the bar stop at 100 while the
        // count stays 2000.
        QTest::newRow("beyond the maximum: the count as set, the bar full")
            << 0 << 1000 << 2000 << -1 << "2000 Samples" << "100% Full" << 100;
        QTest::newRow("three for room of two: no negative count or percent")
            << 0 << 2 << 3 << -1 << "3 Samples" << "100% Full" << 100;
        QTest::newRow("a maximum lowered below the count keeps the count")
            << 0 << 1000 << 250 << 200 << "250 Samples" << "100% Full" << 100;
    }
    // Checks the same share three ways: in the texts, in the bar's range and value, and in the
    // pixels drawn. The range is set before the value, and a later maximum comes last, so the row
    // must work out its texts again without a new setValue.
    void progressTexts()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, laterMaximum);
        QFETCH(QString, valueText);
        QFETCH(QString, percentText);
        QFETCH(int, filled);
        SettingsListSelectionProgressItem row;
        row.setSummaryText(QStringLiteral("Samples"));
        row.setMinValue(minimum);
        row.setMaxValue(maximum);
        row.setValue(value);
        // 0 is a real maximum in the table, so just the negative marker skips this call.
        if (laterMaximum >= 0)
            row.setMaxValue(laterMaximum);
        QCOMPARE(row.findChild<KLabel*>(QStringLiteral("labelValueText"))->text(), valueText);
        QCOMPARE(row.findChild<KLabel*>(QStringLiteral("labelPercentFullText"))->text(), percentText);
        const QProgressBar* bar = row.findChild<QProgressBar*>(QStringLiteral("progressBar"));
        // A bar without a span is drawn as Qt's busy indicator.
        QVERIFY2(bar->maximum() > bar->minimum(), qPrintable(QStringLiteral("%1..%2").arg(bar->minimum()).arg(bar->maximum())));
        // Measured against the bar's own span, which need not equal the row's range: for a maximum
        // of 0 the bar still needs one. The 100.0 keeps the division in floating point, so 1 in
        // 0..8 would give 12.5 and round to 13.
        QCOMPARE(qRound(100.0 * (bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum())), filled);

        // As drawn: each end of the bar looks like that end of a full bar
        // or of an empty one.
        const auto drawn = [](int count) {
            // The same row class at 0 or 10 of 10 serves as the reference, so style changes to the
            // bar need no new expected colours here.
            SettingsListSelectionProgressItem reference;
            reference.setMinValue(0);
            reference.setMaxValue(10);
            reference.setValue(count);
            return reference.grab().toImage();
        };
        const QImage full = drawn(10);
        const QImage empty = drawn(0);
        const QImage shot = row.grab().toImage();
        // Read after the grab, which lays out a row that was never shown; before that the geometry
        // need not be final.
        const QRect frame = bar->geometry();
        // Both regions are 12 pixels wide and keep clear of the bar's border: 5 pixels at top and
        // bottom, 8 at the left, 9 at the right.
        const QRect leftEnd(frame.left() + 8, frame.top() + 5, 12, frame.height() - 10);
        const QRect rightEnd(frame.right() - 20, frame.top() + 5, 12, frame.height() - 10);
        // Compares mean colours rather than single pixels; a distance under 24 counts as alike.
        const auto looksLike = [&shot](const QImage& reference, const QRect& region) {
            return PictureFit::colourDistance(PictureFit::meanColour(shot, region), PictureFit::meanColour(reference, region))
                < 24;
        };
        QVERIFY(!looksLike(full, leftEnd) || !looksLike(empty, leftEnd)); // the regions tell the two apart
        // The smallest share above 0 in the table is 13 percent, which must cover the 20 pixels
        // this region reaches into the bar. A new case with a tiny share may not.
        QVERIFY2(looksLike(filled > 0 ? full : empty, leftEnd), "the left end");
        // The right end is filled at 100 percent alone; the partial cases stop at 33, well short
        // of it.
        QVERIFY2(looksLike(filled == 100 ? full : empty, rightEnd), "the right end");
    }

    void beautifyTimeText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0 seconds";
        QTest::newRow("59") << 59 << "59 seconds";
        // Minutes appear from 60 seconds on and keep their plural even for 1.
        QTest::newRow("60") << 60 << "1 minutes and 0 seconds";
        QTest::newRow("90") << 90 << "1 minutes and 30 seconds";
        QTest::newRow("3599") << 3599 << "59 minutes and 59 seconds";
        QTest::newRow("3600") << 3600 << "1 hour 0 minutes and 0 seconds";
        // 3725 = 3600 + 2 x 60 + 5. The hour part appears from 3600 on and, unlike the minutes,
        // has a singular.
        QTest::newRow("3725") << 3725 << "1 hour 2 minutes and 5 seconds";
        QTest::newRow("7200") << 7200 << "2 hours 0 minutes and 0 seconds";
        // 90061 = 25 x 3600 + 60 + 1: hours run past 24, with no days.
        QTest::newRow("90061") << 90061 << "25 hours 1 minutes and 1 seconds";
    }
    void beautifyTimeText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        SettingsListSelectionPowerInfo row;
        QCOMPARE(row.beautifyTimeText(seconds), text);
    }

    // Each stored time counts from the stage before it, while the labels count from the start: 60,
    // then 60 + 1800 = 1860 (31 minutes), then 1860 + 3600 = 5460 (1 hour 31 minutes).
    void powerSummaryCountsEachStageFromTheStart()
    {
        UserParams* params = UserParams::instance();
        // Set before the row is built, as nothing here tells it to read them again. UserParams is
        // shared, so these values remain for any slot added after this one.
        params->setPowerDisplayOffTime(60);
        params->setPowerStandbyTime(1800);
        params->setPowerOffTime(3600);
        SettingsListSelectionPowerInfo row;
        QCOMPARE(row.findChild<KLabel*>(QStringLiteral("lblDim"))->text(), QStringLiteral("1 minutes and 0 seconds"));
        QCOMPARE(row.findChild<KLabel*>(QStringLiteral("lblStandby"))->text(),
                 QStringLiteral("31 minutes and 0 seconds"));
        QCOMPARE(row.findChild<KLabel*>(QStringLiteral("lblPowerOff"))->text(),
                 QStringLiteral("1 hour 31 minutes and 0 seconds"));
    }
};

VELMARIN_TEST_MAIN(tst_SettingsValueRows)
#include "tst_settingsvaluerows.moc"

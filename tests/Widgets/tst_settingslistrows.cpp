// The settings button rows: what a tap on each reports, and the switch and
// check mark that the page sets without being told back.

#include "FakeClock.h"
#include "KLabel.h"
#include "PictureFit.h"
#include "SettingsListSelectionCheckableItem.h"
#include "SettingsListSelectionHeader.h"
#include "SettingsListSelectionItem.h"
#include "SettingsListSelectionSubMenuItem.h"
#include "SettingsListSelectionToggleItem.h"
#include "TestSupport.h"
#include "XPushButton.h"

#include <QLabel>
#include <QSignalSpy>

#include <memory>

// Builds each kind of settings row, taps it or sets it from code, and counts with signal spies
// what it reports. A tap on a row comes out as clicked, while a tap on the toggle row's switch
// comes out as checkedStateChanged instead. The rows measure the time between taps, so init()
// installs a fake clock for each test and tap() moves it on before every click; a click sent
// without tap() could be swallowed. Two tests look at drawing and fonts rather than signals.
class tst_SettingsListRows : public QObject
{
    Q_OBJECT

private:
    // Rows swallow a tap that follows the last one within the debounce.
    std::unique_ptr<TestSupport::FakeClock> m_clock;
    // The clock moves on by more than the debounce before the click, so two taps in a row both
    // count without any real waiting. Without a position the click goes to the middle of the
    // widget, which is how the switch is hit; the rows themselves are given a point.
    void tap(QWidget* widget, QPoint pos = QPoint())
    {
        m_clock->advance(1000);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
    }

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }
    void init() { m_clock = std::make_unique<TestSupport::FakeClock>(); }
    // Removes the clock before the next init() makes one. Otherwise the assignment there would
    // construct the new clock while the old one still existed.
    void cleanup() { m_clock.reset(); }

    // The last column says whether the row has a background picture for the pressed state. It has
    // no bearing on clicks, which are expected from every kind.
    void formsAndFeedback_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("pressedImage");
        QTest::newRow("item") << "item" << "SettingsListSelectionItem" << 85 << true;
        QTest::newRow("sub-menu") << "submenu" << "SettingsListSelectionSubMenuItem" << 62 << true;
        QTest::newRow("toggle: no feedback") << "toggle" << "SettingsListSelectionToggleItem" << 62 << false;
        QTest::newRow("checkable") << "checkable" << "SettingsListSelectionCheckableItem" << 62 << true;
        QTest::newRow("header: no feedback") << "header" << "SettingsListSelectionHeader" << 62 << false;
    }
    void formsAndFeedback()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(int, height);
        QFETCH(bool, pressedImage);
        // Held as FlickButton, the common base, so one set of checks serves all five kinds. A kind
        // not named in the chain ends up as a header.
        std::unique_ptr<FlickButton> row;
        if (kind == QLatin1String("item"))
            row = std::make_unique<SettingsListSelectionItem>();
        else if (kind == QLatin1String("submenu"))
            row = std::make_unique<SettingsListSelectionSubMenuItem>(QStringLiteral("Language"));
        else if (kind == QLatin1String("toggle"))
            row = std::make_unique<SettingsListSelectionToggleItem>();
        else if (kind == QLatin1String("checkable"))
            row = std::make_unique<SettingsListSelectionCheckableItem>();
        else
            row = std::make_unique<SettingsListSelectionHeader>(QStringLiteral("Mode"));
        QCOMPARE(row->objectName(), name);
        QCOMPARE(row->size(), QSize(320, height));
        QCOMPARE(row->hasPressedBackground(), pressedImage);
        // Every row clicks on a tap, feedback or not.
        row->show();
        QSignalSpy clicked(row.get(), &QAbstractButton::clicked);
        // At x = 100 the tap lands beside the toggle row's switch. On the switch it would change
        // the state and not count as a click of the row.
        tap(row.get(), QPoint(100, height / 2));
        QCOMPARE(clicked.count(), 1);
    }

    // The arrow picture, unscaled and centred in each row's narrow label (the
    // sub-menu rows of the Power, System & Diagnostics, Database / Memory
    // pages and the open-source list, and the item rows): drawn whole, as much
    // of it on the screen as the picture holds.
    void arrowDrawnWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("item row, 60-pixel label") << "item";
        QTest::newRow("sub-menu row, 28-pixel label") << "submenu";
    }
    // Compares the opacity of the picture file with that of what the label draws. A label narrower
    // than the picture cuts off its sides, which does no harm as long as only transparent columns
    // are lost.
    void arrowDrawnWhole()
    {
        QFETCH(QString, kind);
        std::unique_ptr<FlickButton> row;
        if (kind == QLatin1String("item"))
            row = std::make_unique<SettingsListSelectionItem>();
        else
            row = std::make_unique<SettingsListSelectionSubMenuItem>(QStringLiteral("Database / Memory"));
        row->show();
        auto* arrow = row->findChild<QLabel*>(QStringLiteral("labelArrow"));
        QVERIFY(arrow);
        QVERIFY(row->rect().contains(arrow->geometry()));
        const QImage picture(QStringLiteral(":/Assets/next_button.png"));
        QVERIFY(!picture.isNull());
        const QImage drawn = PictureFit::drawnAlone(arrow);
        // The last column with a visible pixel, or -1 if there is none. It does not decide the
        // result; it only helps to explain a failure.
        int rightmost = -1;
        for (int x = 0; x < picture.width(); ++x) {
            for (int y = 0; y < picture.height(); ++y) {
                if (qAlpha(picture.pixel(x, y)) > 0)
                    rightmost = x;
            }
        }
        const qint64 whole = PictureFit::alphaSum(picture);
        const qint64 shown = PictureFit::alphaSum(drawn);
        // Half a percent may be missing: of a sum of 100000, at least 99500 must be drawn. The
        // message works out where the last visible column falls in the label. A picture 40 wide in
        // a 28-pixel label loses (40 - 28) / 2 = 6 columns on the left, so column 30 falls at 24;
        // a result of 28 or more would lie outside.
        QVERIFY2(shown >= whole - whole / 200,
                 qPrintable(QStringLiteral("%1 % of the picture is drawn in the %2-pixel label (its rightmost "
                                           "column %3 of %4 falls at %5)")
                                .arg(100.0 * double(shown) / double(whole), 0, 'f', 1)
                                .arg(arrow->width())
                                .arg(rightmost)
                                .arg(picture.width())
                                .arg(rightmost - (picture.width() - arrow->width()) / 2)));
    }

    void itemRowWithoutPressedImageStillClicks()
    {
        SettingsListSelectionItem row;
        row.setBtnSettingText(QStringLiteral("Language"));
        row.setBtnStatusText(QStringLiteral("English"));
        QCOMPARE(row.getBtnSettingText(), QStringLiteral("Language"));
        QCOMPARE(row.getBtnStatusText(), QStringLiteral("English"));
        // Despite its name this takes away only the pressed picture; the tap below still has to
        // arrive as a click.
        row.setClickable(false);
        QVERIFY(!row.hasPressedBackground());
        row.show();
        QSignalSpy clicked(&row, &QAbstractButton::clicked);
        tap(&row, QPoint(100, 40));
        QCOMPARE(clicked.count(), 1);
        row.setClickable(true);
        QVERIFY(row.hasPressedBackground());
        row.showArrow(false);
        QVERIFY(row.findChild<KLabel*>(QStringLiteral("labelArrow"))->isHidden());
    }

    // The page can set the switch to match a stored value without its own handler being called.
    // The row starts checked and goes to off and back, so both calls are real changes and the
    // silence is not due to an unchanged state.
    void setButtonCheckedEmitsNothing()
    {
        SettingsListSelectionToggleItem row(QStringLiteral("Display LABCH: On"), true, nullptr);
        QSignalSpy changed(&row, &SettingsListSelectionToggleItem::checkedStateChanged);
        QSignalSpy clicked(&row, &QAbstractButton::clicked);
        QVERIFY(row.isChecked());
        row.setButtonChecked(false);
        QVERIFY(!row.isChecked());
        row.setButtonChecked(true);
        QVERIFY(row.isChecked());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(clicked.count(), 0);
    }

    void tapOnTheSwitchFlipsItAndReportsTheNewState()
    {
        SettingsListSelectionToggleItem row(QStringLiteral("Auto"), false, nullptr);
        row.show();
        QSignalSpy changed(&row, &SettingsListSelectionToggleItem::checkedStateChanged);
        QSignalSpy clicked(&row, &QAbstractButton::clicked);
        tap(row.switchButton());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        QVERIFY(row.isChecked());
        tap(row.switchButton());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toBool(), false);
        // Still zero after two taps: the switch takes them for itself, and the row does not report
        // a click on top of the state change.
        QCOMPARE(clicked.count(), 0);
    }

    void tapBesideTheSwitchIsTheRowsClick()
    {
        SettingsListSelectionToggleItem row(QStringLiteral("Auto"), true, nullptr);
        row.show();
        QSignalSpy changed(&row, &SettingsListSelectionToggleItem::checkedStateChanged);
        QSignalSpy clicked(&row, &QAbstractButton::clicked);
        tap(&row, QPoint(100, 31));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(changed.count(), 0);
        QVERIFY(row.isChecked());
    }

    void disabledSwitchIgnoresTapsWhileTheRowStillClicks()
    {
        SettingsListSelectionToggleItem row(QStringLiteral("Auto"), false, nullptr);
        row.show();
        // On this row setEnabled() reaches only the switch. The row itself stays enabled, so a
        // page can still react to a tap on it, for example one beside the locked switch.
        row.setEnabled(false);
        QVERIFY(row.isEnabled());
        QVERIFY(!row.switchButton()->isEnabled());
        QSignalSpy changed(&row, &SettingsListSelectionToggleItem::checkedStateChanged);
        QSignalSpy clicked(&row, &QAbstractButton::clicked);
        tap(row.switchButton());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!row.isChecked());
        tap(&row, QPoint(100, 31));
        // One click for two taps: the tap on the disabled switch was not passed on to the row as a
        // click either.
        QCOMPARE(clicked.count(), 1);

        row.setEnabled(true);
        tap(row.switchButton());
        QCOMPARE(changed.count(), 1);
    }

    void checkableRowFlipsBeforeItReportsTheClick()
    {
        SettingsListSelectionCheckableItem row(2, QStringLiteral("Averaging 5"), false, nullptr);
        QCOMPARE(row.getParam(), 2);
        QCOMPARE(row.getText(), QStringLiteral("Averaging 5"));
        auto* mark = row.findChild<QLabel*>(QStringLiteral("labelIcon"));
        row.show();
        QVERIFY(mark->isHidden());
        QVector<bool> seenAtClick;
        // Reads the state inside the handler, because the order is the point here: a page that
        // asks getChecked() on a click must get the new state. Two taps on an unchecked row
        // therefore record true, then false.
        connect(&row, &QAbstractButton::clicked, this, [&] { seenAtClick.append(row.getChecked()); });
        tap(&row, QPoint(150, 31));
        QVERIFY(mark->isVisible());
        // An already checked row loses its mark; the page decides what is checked.
        tap(&row, QPoint(150, 31));
        QVERIFY(mark->isHidden());
        QCOMPARE(seenAtClick, (QVector<bool>{true, false}));
    }

    // The label takes over the family alone. Size 9 and italic are set on purpose to differ from
    // the expected 15 points, bold and upright, and the row's own font has to keep its 9 points,
    // so the label works on a copy.
    void checkableRowFontIsABoldFifteenPointCopy()
    {
        SettingsListSelectionCheckableItem row;
        QFont font(QStringLiteral("Noto Sans CJK KR"));
        font.setPointSize(9);
        font.setItalic(true);
        row.setFont(font);
        const QFont shown = row.findChild<KLabel*>(QStringLiteral("labelSetting"))->font();
        QCOMPARE(shown.family(), font.family());
        QCOMPARE(shown.pointSize(), 15);
        QVERIFY(shown.bold());
        QVERIFY(!shown.italic());
        QCOMPARE(row.font().pointSize(), 9);
    }

    // A header is centred until told otherwise, and changing the alignment leaves its text alone.
    void headerAlignment()
    {
        SettingsListSelectionHeader row(QStringLiteral("Auto Measurements: Off"), nullptr);
        QCOMPARE(row.alignment(), Qt::Alignment(Qt::AlignCenter));
        row.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(row.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(row.text(), QStringLiteral("Auto Measurements: Off"));
    }
};

VELMARIN_TEST_MAIN(tst_SettingsListRows)
#include "tst_settingslistrows.moc"

// The measurement options page against service-sim: the switches written at
// once (and put back when the service refuses them), the measurement mode
// and the delay written in the service's order on Back when the operator
// changed them, and written all the same when the page is closed another
// way, or before a power command the operator chose with the page open;
// what the service holds shown and never written over.

#include "CmdData.h"
#include "ConfigMainScreen.h"
#include "DaddyPanel.h"
#include "FakeClock.h"
#include "FlickList.h"
#include "GUIAPI.h"
#include "KLabel.h"
#include "MasterSteps.h"
#include "NotificationPopup.h"
#include "ParametersOutCommands.h"
#include "PowerDownPopup.h"
#include "PowerRecorder.h"
#include "ScreenMaster.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SettingsListSelectionCheckableItem.h"
#include "SettingsListSelectionCompressedSliderItem.h"
#include "SettingsListSelectionHeader.h"
#include "SettingsListSelectionToggleItem.h"
#include "SettingsMeasurementPage.h"
#include "SliderGestures.h"
#include "SoundRecorder.h"
#include "StringTables.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "SystemAPI.h"
#include "TestSupport.h"
#include "UnansweredKeeper.h"
#include "UserParams.h"
#include "XPushButton.h"

#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>

#include <memory>

namespace {

// Kept as text because it is pasted into control lines such as "received ..." and "code=...".
// writeHistory() spells the same code as a number, so the two have to change together.
const char* const kSetParameter = "0x400a0e10";
// history() takes this code as a number. The power test compares what was recorded under it, both
// before and after the operator reads a notice.
constexpr long kPower = 0x400a1000;

// Matches on the start of the text because a switch row's text ends in its state, as in "Display
// LABCH: Off". Passing the whole text therefore checks the state as well as finding the row. The
// result is null when no row matches, and withoutTheSwitchAHeaderTellsTheState relies on that.
SettingsListSelectionToggleItem* toggle(SettingsPage* page, const QString& prefix)
{
    const auto rows = page->findChildren<SettingsListSelectionToggleItem*>();
    for (SettingsListSelectionToggleItem* row : rows) {
        if (row->text().startsWith(prefix))
            return row;
    }
    return nullptr;
}

// The summary label has to equal the text in full, so the constants below must follow the page's
// wording exactly. A slider row that is hidden in the list is still found; null means the page
// built no such row. Each slider row needs a child named labelSummaryText, since the label is used
// without a check.
SettingsListSelectionCompressedSliderItem* sliderRow(SettingsPage* page, const QString& summary)
{
    const auto rows = page->findChildren<SettingsListSelectionCompressedSliderItem*>();
    for (SettingsListSelectionCompressedSliderItem* row : rows) {
        if (row->findChild<KLabel*>(QStringLiteral("labelSummaryText"))->text() == summary)
            return row;
    }
    return nullptr;
}

// The gestures act on the inner QSlider, while the tests read the resulting position from the row
// through getValue().
QSlider* slider(SettingsListSelectionCompressedSliderItem* row)
{
    return row->findChild<QSlider*>(QStringLiteral("horizontalSlider"));
}

// The list entry that holds the row.
QListWidgetItem* entryOf(SettingsPage* page, QWidget* row)
{
    // Whether a row is hidden is asked of the list item, not of the row widget, so the tests need
    // this way back from widget to item.
    FlickList* list = page->getSettingsList();
    for (int i = 0; i < list->count(); ++i) {
        if (list->getWidget(i) == row)
            return list->item(i);
    }
    return nullptr;
}

// The row's parameter is the mode it stands for: 0 No Averaging, 1 Averaging 3, 2 Averaging 5, 3
// SMC m:n.
SettingsListSelectionCheckableItem* modeRow(SettingsPage* page, int mode)
{
    const auto rows = page->findChildren<SettingsListSelectionCheckableItem*>();
    for (SettingsListSelectionCheckableItem* row : rows) {
        if (row->getParam() == mode)
            return row;
    }
    return nullptr;
}

// A parameter write's payload as the service receives it.
QByteArray written(int number, const std::function<void(CmdData&)>& value)
{
    // The parameter number goes first as 16 bits, then the value in the encoding of its own type.
    // The comparison is byte for byte, so a right value sent with the wrong type fails too.
    CmdData c;
    c.append_ui16(static_cast<unsigned short>(number));
    value(c);
    return c.getBuffer();
}
// Serves the counts and also the switches, which travel as 0 or 1 in a 32-bit integer and not as a
// boolean.
QByteArray writtenInt(int number, int v)
{
    return written(number, [v](CmdData& c) { c.append_si32(v); });
}
// Used for the delay, the one setting here written as a float.
QByteArray writtenFloat(int number, float v)
{
    return written(number, [v](CmdData& c) { c.append_f32(v); });
}
// The measurement mode travels as a word such as "AVERAGE" or "SMC", not as the number of the
// mode.
QByteArray writtenText(int number, const QString& v)
{
    return written(number, [v](CmdData& c) { c.appendString(v); });
}

// Back's writes of an edited measurement mode, in the service's order.
QList<QByteArray> averagingWrites(const QString& mode, int good, int max, int number)
{
    // Comparing lists checks order and count as well as content: mode, good count, maximum, number
    // of samples. Tapping Averaging 3 on the defaults gives "AVERAGE", 3, 5, 3. All four are
    // expected even when a single one was changed.
    return {writtenText(PARAMETER_MEASUREMENT_MODE, mode), writtenInt(PARAMETER_SMC_GOOD_MEASUREMENTS, good),
            writtenInt(PARAMETER_SMC_MAX_MEASUREMENTS, max),
            writtenInt(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES, number)};
}

// The power command's payload as the service receives it.
QByteArray powerWord(POWER_T action)
{
    CmdData c;
    // Unlike a parameter write, the payload carries no leading number, just the action's word as
    // 32 bits.
    c.append_si32(powerActionWord(action));
    return c.getBuffer();
}

// The delay row as the operator reads it: the slider's position and its value.
QString delayShown(SettingsListSelectionCompressedSliderItem* row)
{
    // Shows both numbers because they can differ: a held delay of 3.7 reads "4 (3.7)", the slider
    // on its nearest step and the label with the exact value.
    return QStringLiteral("%1 (%2)").arg(row->getValue()).arg(
        row->findChild<KLabel*>(QStringLiteral("labelEntryField"))->text());
}

// These texts are the lookup keys for sliderRow(), compared as a whole including the colon.
const QString kGood = QStringLiteral("No. of good measurements required:");
const QString kMax = QStringLiteral("Maximum measurements:");
const QString kDelay = QStringLiteral("Time to start auto measurement (sec):");

} // namespace

// Needed so that QTest::addColumn and QFETCH can carry a POWER_T in the power test's data table.
Q_DECLARE_METATYPE(POWER_T)

class tst_SettingsMeasurementPage : public QObject
{
    Q_OBJECT

private:
    // One simulator serves all the test functions, and init() resets its parameters before each.
    // Counts and history are not relied on to start at zero: tests take a count first or clear the
    // history, then compare.
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    // Made anew in init() and dropped in cleanup(), so that time moved on by one test does not
    // carry into the next.
    std::unique_ptr<TestSupport::FakeClock> m_clock;

    // Asks the simulator directly and so bypasses the page and the user parameters. "OK 3" becomes
    // "3"; an answer without OK is returned whole, so that it shows up in the failed comparison.
    QString stored(int number) const
    {
        const QString answer = m_sim.sendControl(QStringLiteral("parameter %1").arg(number));
        return answer.startsWith(QLatin1String("OK")) ? answer.mid(2).trimmed() : answer;
    }
    QList<QByteArray> writeHistory() const { return m_sim.history(0x400a0e10); }
    // Dropping three characters removes "OK ", so "OK 12" gives 12. Text that is not a number
    // gives 0, which is why the tests compare two counts taken the same way.
    int writes() const { return m_sim.sendControl(QStringLiteral("received ") + kSetParameter).mid(3).toInt(); }
    // Counts parameter reads, which have a code of their own, apart from the writes.
    int reads() const { return m_sim.sendControl(QStringLiteral("received 0x400a0e00")).mid(3).toInt(); }
    void tap(QWidget* widget, QPoint pos = QPoint())
    {
        // The fake clock stands still unless moved, so it is advanced before the click to keep two
        // taps in a row from falling at the same moment. A null point makes QTest click the middle
        // of the widget.
        m_clock->advance(1000);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
    }
    void tapBack(SettingsPage* page) { tap(page->findChild<XPushButton*>(QStringLiteral("BtnBack"))); }
    // Taps a fixed point inside the row instead of its middle. The row has to exist, as modeRow()
    // may return null.
    void tapMode(SettingsPage* page, int mode) { tap(modeRow(page, mode), QPoint(150, 31)); }
    // Sets the four averaging values together, because the user parameters take them as one
    // structure. Only the user parameters change: the service goes on holding its defaults, which
    // the untouched rows of backWritesTheMeasurementMode depend on.
    static void setAveraging(JOB_AVERAGING_MODE_T mode, int good, int max, int number)
    {
        JOB_AVERAGING_INFO_T info;
        info.mode = mode;
        info.smcGoodMeasurements = good;
        info.smcMaxMeasurements = max;
        info.averageNumber = number;
        UserParams::instance()->setJobDefaultAvgInfo(info);
    }

private slots:
    void initTestCase()
    {
        // Comes before the rest of the setup so that an unexpected warning raised there counts as
        // well.
        TestSupport::failOnUnexpectedWarnings();
        // The main window shown offscreen (a notice on the screen on top is seen only there).
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        TestSupport::makeTemporaryDeviceRoot();
        registerWidgetQueuedMetaTypes();
        StringTables::instance()->Init();
        m_recorder = std::make_unique<SoundRecorder>();
        // Without a connected service no test here means anything, and a failure in initTestCase
        // makes QTest skip them all.
        QVERIFY(ServiceLink::startAndConnect(m_sim));
    }

    void cleanupTestCase()
    {
        // Asked once after the last test, since a single recorder spans the whole run. A failure
        // here may therefore stem from any of the tests before it.
        QVERIFY(m_recorder->silence());
    }

    // The service at its defaults and the user parameters holding the same.
    void init()
    {
        m_clock = std::make_unique<TestSupport::FakeClock>();
        // Faults left by a test that stopped early are lifted before the defaults are sent, so
        // that they cannot affect that command or the test to come.
        m_sim.control(QStringLiteral("clear-faults"));
        m_sim.control(QStringLiteral("parameter-refuse none"));
        m_sim.control(QStringLiteral("parameter-fail none"));
        QCOMPARE(CmdOut_SetParametersToDefaults(), STATUS_OK);
        // These values must match the service's defaults: delay 1, LABCH display on,
        // pressure-sensor override off, averaging NONE with 3, 5 and 5. A test that finds
        // something written or changed can then put it down to its own steps.
        UserParams* params = UserParams::instance();
        params->setAutoMeasureSwitchAvailable(true);
        params->setAutoMeasure(false);
        params->setAutoMeasureTimeout(1.0f);
        params->setDisplayLABCH(true);
        params->setOverridePressureSensors(false);
        // The menu-item flags are set as well, so that no test starts with one an earlier test may
        // have left off.
        params->setDisplayLABCH_MenuItem(true);
        params->setDisplayOverridePressureSensorMenuItem(true);
        params->setDisplayMeasurementModeSelectionMenuItem(true);
        setAveraging(JOB_AVG_MODE_NONE, 3, 5, 5);
    }

    void cleanup()
    {
        // Objects handed to deleteLater() are destroyed now, while the fake clock still exists,
        // and not during the next test. Deferred deletes are asked for by type because a plain
        // processEvents() outside an event loop may leave them waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_clock.reset();
    }

    void nothingIsWrittenWhenBuiltOrClosedUntouched()
    {
        const int before = writes();
        {
            // The inner scope matters: leaving it destroys the parent and with it the page, so the
            // count taken afterwards also covers whatever closing writes.
            QWidget parent;
            auto* page = new SettingsMeasurementPage(&parent);
            QCOMPARE(page->objectName(), QStringLiteral("SettingsMeasurement\nOptionsPage"));
            QVERIFY(!page->hasPendingEdits());
        }
        QCOMPARE(writes(), before);
    }

    void rowsFollowTheUserParameters()
    {
        UserParams::instance()->setAutoMeasure(true);
        // No settings bit tells of the delay: the page reads it as it opens.
        m_sim.control(QStringLiteral("parameter-set %1 3.7").arg(int(PARAMETER_AUTO_MEASURE_TIMEOUT)));
        // Counts of 4 and 9 differ from the defaults, so finding them in the sliders below proves
        // they came from the user parameters.
        setAveraging(JOB_AVG_MODE_SIMPLE_3, 4, 9, 3);
        QWidget parent;
        auto* page = new SettingsMeasurementPage(&parent);
        QVERIFY(toggle(page, QStringLiteral("Auto Measurements: On"))->isChecked());
        QVERIFY(toggle(page, QStringLiteral("Display LABCH: On"))->isChecked());
        QVERIFY(!toggle(page, QStringLiteral("Override Pressure Sensors: Off"))->isChecked());
        SettingsListSelectionCompressedSliderItem* delay = sliderRow(page, kDelay);
        // The slider has whole steps, so 3.7 puts it at 4 while the label keeps 3.7. Opening also
        // stores the exact value in the user parameters, which the next line checks.
        QCOMPARE(delayShown(delay), QStringLiteral("4 (3.7)"));
        QCOMPARE(UserParams::instance()->getAutoMeasureTimeout(), 3.7f);
        QVERIFY(!entryOf(page, delay)->isHidden());
        QStringList modes;
        for (int i = 0; i < 4; ++i) {
            // Checks two things in one pass: the order of the names by mode, and that of the four
            // rows only number 1, Averaging 3, is marked.
            modes << modeRow(page, i)->getText();
            QCOMPARE(modeRow(page, i)->getChecked(), i == 1);
        }
        QCOMPARE(modes, (QStringList{"No Averaging", "Averaging 3", "Averaging 5", "SMC m:n"}));
        // The two SMC counts close the list, hidden outside SMC.
        FlickList* list = page->getSettingsList();
        // The positions are counted from the end, so rows added higher up in the list do not
        // disturb this check.
        QCOMPARE(list->getWidget(list->count() - 2), sliderRow(page, kGood));
        QCOMPARE(list->getWidget(list->count() - 1), sliderRow(page, kMax));
        QVERIFY(entryOf(page, sliderRow(page, kGood))->isHidden());
        QVERIFY(entryOf(page, sliderRow(page, kMax))->isHidden());
        // The counts are filled in even while their rows are hidden, so switching to SMC can show
        // them at once.
        QCOMPARE(sliderRow(page, kGood)->getValue(), 4);
        QCOMPARE(sliderRow(page, kMax)->getValue(), 9);
    }

    void withoutTheSwitchAHeaderTellsTheState_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void withoutTheSwitchAHeaderTellsTheState()
    {
        QFETCH(bool, on);
        // With the switch unavailable, row 0 is a plain header that still tells the state. Neither
        // the switch nor the delay row is built, even when automatic measurement is on.
        UserParams::instance()->setAutoMeasureSwitchAvailable(false);
        UserParams::instance()->setAutoMeasure(on);
        QWidget parent;
        auto* page = new SettingsMeasurementPage(&parent);
        auto* header = qobject_cast<SettingsListSelectionHeader*>(page->getSettingsList()->getWidget(0));
        QVERIFY(header);
        QCOMPARE(header->text(), on ? QStringLiteral("Auto Measurements: On") : QStringLiteral("Auto Measurements: Off"));
        QVERIFY(!toggle(page, QStringLiteral("Auto Measurements")));
        QVERIFY(!sliderRow(page, kDelay));
    }

    void switchesWriteAtOnce_data()
    {
        // "before" is the state init() leaves, so it has to change along with the values set
        // there. The refusal test uses the same table.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("before");
        QTest::newRow("automatic measurement") << "Auto Measurements" << int(PARAMETER_AUTO_MEASURE) << false;
        QTest::newRow("L*a*b*C*h display") << "Display LABCH" << int(PARAMETER_DISPLAY_LABCH) << true;
        QTest::newRow("pressure-sensor override")
            << "Override Pressure Sensors" << int(PARAMETER_OVERRIDE_PRESSURE_SENSORS) << false;
    }
    void switchesWriteAtOnce()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(bool, before);
        QWidget parent;
        auto* page = new SettingsMeasurementPage(&parent);
        parent.show();
        SettingsListSelectionToggleItem* row = toggle(page, name);
        QVERIFY(row);
        // Cleared after the page is built, so the single write expected below can only come from
        // the tap.
        m_sim.clearHistory();
        tap(row->switchButton());
        // Exactly one write, with the opposite of the starting state: automatic measurement goes
        // from off to 1, the LABCH display from on to 0.
        QCOMPARE(writeHistory(), (QList<QByteArray>{writtenInt(number, before ? 0 : 1)}));
        QCOMPARE(stored(number), before ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(row->isChecked(), !before);
        QCOMPARE(row->text(), name + (before ? QStringLiteral(": Off") : QStringLiteral(": On")));
        const UserParams* params = UserParams::instance();
        // Picks the getter that belongs to the setting. The last branch takes any other number as
        // the pressure-sensor override, so a new row in the table needs a branch of its own.
        const bool held = number == PARAMETER_AUTO_MEASURE ? params->getAutoMeasure()
            : number == PARAMETER_DISPLAY_LABCH            ? params->getDisplayLABCH()
                                                           : params->getOverridePressureSensors();
        QCOMPARE(held, !before);
        // Switched, not edited: nothing waits for Back.
        QVERIFY(!page->hasPendingEdits());
        // The delay row follows this switch: shown once it is on, hidden again after a second tap.
        if (number == PARAMETER_AUTO_MEASURE) {
            QVERIFY(!entryOf(page, sliderRow(page, kDelay))->isHidden());
            tap(row->switchButton());
            QCOMPARE(stored(number), QStringLiteral("0"));
            QVERIFY(entryOf(page, sliderRow(page, kDelay))->isHidden());
        }
    }

    void refusedSwitchGoesBack_data() { switchesWriteAtOnce_data(); }
    void refusedSwitchGoesBack()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(bool, before);
        QWidget parent;
        auto* page = new SettingsMeasurementPage(&parent);
        parent.show();
        SettingsListSelectionToggleItem* row = toggle(page, name);
        // Refused for good: an answer lost after the service switched would
        // read back switched.
        m_sim.control(QStringLiteral("parameter-refuse %1 2").arg(number));
        // The refusal has to be in force during the tap, because the switch writes at once. It is
        // lifted right after, before the checks.
        tap(row->switchButton());
        m_sim.control(QStringLiteral("parameter-refuse none"));
        // Row state, row text and user parameter must all return to the start. A page that reset
        // only the row would still hand the wrong value to other users of the parameters.
        QCOMPARE(row->isChecked(), before);
        QCOMPARE(row->text(), name + (before ? QStringLiteral(": On") : QStringLiteral(": Off")));
        const UserParams* params = UserParams::instance();
        const bool held = number == PARAMETER_AUTO_MEASURE ? params->getAutoMeasure()
            : number == PARAMETER_DISPLAY_LABCH            ? params->getDisplayLABCH()
                                                           : params->getOverridePressureSensors();
        QCOMPARE(held, before);
        if (number == PARAMETER_AUTO_MEASURE)
            QVERIFY(entryOf(page, sliderRow(page, kDelay))->isHidden());
    }

    void backWritesTheMeasurementMode_data()
    {
        // The first four columns are the starting values, "action" and "value" the operator's
        // edit, the rest what is expected. For "tap" the value is a mode row, for "good" and "max"
        // a slider target, and for "none" it is not used.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("good");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("modeText");
        QTest::addColumn<int>("sentGood");
        QTest::addColumn<int>("sentMax");
        QTest::addColumn<int>("sentNumber");
        QTest::addColumn<bool>("countsShown");

        // Averaging 5 and Averaging 3 are both sent as "AVERAGE"; only the number of samples, 5 or
        // 3, tells them apart. Choosing either therefore replaces the number, while No Averaging
        // and SMC leave it as it was.
        QTest::newRow("Averaging 5: AVERAGE with 5")
            << 0 << 3 << 5 << 3 << "tap" << 2 << "AVERAGE" << 3 << 5 << 5 << false;
        QTest::newRow("Averaging 3: AVERAGE with 3")
            << 0 << 3 << 5 << 5 << "tap" << 1 << "AVERAGE" << 3 << 5 << 3 << false;
        QTest::newRow("No Averaging keeps the number") << 1 << 3 << 5 << 3 << "tap" << 0 << "NONE" << 3 << 5 << 3 << false;
        QTest::newRow("SMC shows its counts") << 0 << 4 << 8 << 5 << "tap" << 3 << "SMC" << 4 << 8 << 5 << true;
        // Mode 4 has no row on the page, so none of the four is marked, and Back must leave it
        // alone.
        QTest::newRow("user-interface mode 4 untouched: nothing written")
            << 4 << 3 << 5 << 5 << "none" << 0 << "NONE" << 3 << 5 << 5 << false;
        QTest::newRow("the mode already chosen tapped again: nothing written")
            << 2 << 3 << 5 << 5 << "tap" << 2 << "AVERAGE" << 3 << 5 << 5 << false;
        // The good count may not exceed the maximum, and the slider just moved wins. Raising good
        // to 9 over a maximum of 7 lifts the maximum to 9; in the next row, lowering the maximum
        // to 4 under a good count of 6 pulls that down to 4.
        QTest::newRow("good count raised to 9 above a maximum of 7: both 9")
            << 3 << 3 << 7 << 5 << "good" << 9 << "SMC" << 9 << 9 << 5 << true;
        QTest::newRow("maximum lowered to 4 below a good count of 6: both 4")
            << 3 << 6 << 10 << 5 << "max" << 4 << "SMC" << 4 << 4 << 5 << true;
        QTest::newRow("good count below the maximum leaves it")
            << 3 << 3 << 7 << 5 << "good" << 5 << "SMC" << 5 << 7 << 5 << true;
    }
    void backWritesTheMeasurementMode()
    {
        QFETCH(int, mode);
        QFETCH(int, good);
        QFETCH(int, max);
        QFETCH(int, number);
        QFETCH(QString, action);
        QFETCH(int, value);
        QFETCH(QString, modeText);
        QFETCH(int, sentGood);
        QFETCH(int, sentMax);
        QFETCH(int, sentNumber);
        QFETCH(bool, countsShown);
        // Set before the page is built, since the page fills its rows from these values as it
        // opens.
        setAveraging(JOB_AVERAGING_MODE_T(mode), good, max, number);
        QWidget parent;
        auto* page = new SettingsMeasurementPage(&parent);
        parent.resize(335, 480);
        parent.show();
        QSignalSpy previous(page, &SettingsPage::previousPage);
        const int before = writes();
        m_sim.clearHistory();

        SettingsListSelectionCompressedSliderItem* goodRow = sliderRow(page, kGood);
        SettingsListSelectionCompressedSliderItem* maxRow = sliderRow(page, kMax);
        if (action == QLatin1String("tap"))
            tapMode(page, value);
        else if (action == QLatin1String("good"))
            QVERIFY(SliderGestures::dragTo(slider(goodRow), value));
        else if (action == QLatin1String("max"))
            QVERIFY(SliderGestures::dragTo(slider(maxRow), value));
        QCOMPARE(writes(), before); // edits wait for Back
        // After a tap only the tapped row may be marked; otherwise the mark stays on the starting
        // mode. With mode 4 the loop expects no mark at all.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(modeRow(page, i)->getChecked(), action == QLatin1String("tap") ? i == value : i == mode);
        QCOMPARE(!entryOf(page, goodRow)->isHidden(), countsShown);
        QCOMPARE(!entryOf(page, maxRow)->isHidden(), countsShown);
        // The slider that was not dragged is checked too, as it has to follow visibly when the
        // other one pushes it.
        QCOMPARE(goodRow->getValue(), sentGood);
        QCOMPARE(maxRow->getValue(), sentMax);
        // The edit is already in the user parameters here, although nothing was sent. Between the
        // edit and Back, they and the service may therefore differ.
        const JOB_AVERAGING_INFO_T held = UserParams::instance()->getJobDefaultAvgInfo();
        QCOMPARE(held.smcGoodMeasurements, sentGood);
        QCOMPARE(held.smcMaxMeasurements, sentMax);
        QCOMPARE(held.averageNumber, sentNumber);

        tapBack(page);
        QCOMPARE(previous.count(), 1);
        // Tapping the mode that is already chosen does not count as an edit, so it expects an
        // empty history just like doing nothing.
        const bool changed = action != QLatin1String("none") && !(action == QLatin1String("tap") && value == mode);
        QCOMPARE(writeHistory(),
                 changed ? averagingWrites(modeText, sentGood, sentMax, sentNumber) : QList<QByteArray>());
        if (!changed) {
            // The service keeps its own mode; a mode the interface alone knows reads as none there.
            QCOMPARE(SysAPI_MeasurementModeText(JOB_AVERAGING_MODE_T(mode)), modeText);
            // For mode 2 tapped again the interface's word is "AVERAGE", yet the service was not
            // told of it in this test and still answers "NONE".
            modeText = QStringLiteral("NONE");
        }
        QCOMPARE(stored(PARAMETER_MEASUREMENT_MODE), modeText);
        // In the rows without a change, the counts match only because those rows start with 3, 5
        // and 5, the service's defaults. A new untouched row with other counts would fail here.
        QCOMPARE(stored(PARAMETER_SMC_GOOD_MEASUREMENTS), QString::number(sentGood));
        QCOMPARE(stored(PARAMETER_SMC_MAX_MEASUREMENTS), QString::number(sentMax));
        QCOMPARE(stored(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES), QString::number(sentNumber));
        QVERIFY(!page->hasPendingEdits());
    }

    void backWritesTheDelayAlone()
    {
        UserParams::instance()->setAutoMeasure(true);
        QWidget parent;
        auto* page = new SettingsMeasurementPage(&parent);
        parent.show();
        SettingsListSelectionCompressedSliderItem* delay = sliderRow(page, kDelay);
        // One tap on the groove moves the slider up a step, from 1 to 2.
        SliderGestures::tapGroove(slider(delay), true);
        QCOMPARE(delayShown(delay), QStringLiteral("2 (2)"));
        QCOMPARE(UserParams::instance()->getAutoMeasureTimeout(), 2.0f);
        // The user parameters already hold 2 while the service still has 1, which shows that the
        // delay waits for Back.
        QCOMPARE(stored(PARAMETER_AUTO_MEASURE_TIMEOUT), QStringLiteral("1"));
        m_sim.clearHistory();
        tapBack(page);
        // The delay and the measurement mode are tracked apart: editing the delay alone must not
        // send the four averaging parameters.
        QCOMPARE(writeHistory(), (QList<QByteArray>{writtenFloat(PARAMETER_AUTO_MEASURE_TIMEOUT, 2.0f)}));
        QCOMPARE(stored(PARAMETER_AUTO_MEASURE_TIMEOUT), QStringLiteral("2"));
    }

    // Changes the service made to what no settings bit announces: shown as
    // the page opens, and Back without an edit writes nothing over them.
    void whatTheServiceHoldsIsShownAndKept_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("L*a*b*C*h display switched off")
            << int(PARAMETER_DISPLAY_LABCH) << "0" << "Display LABCH: Off";
        QTest::newRow("pressure-sensor override switched on")
            << int(PARAMETER_OVERRIDE_PRESSURE_SENSORS) << "1" << "Override Pressure Sensors: On";
        // Halves round up, so 2.5 puts the slider at 3, while 4.4 goes down to 4. The label keeps
        // the value as held in both cases.
        QTest::newRow("a delay of 2.5 s: the nearest step, the value as held")
            << int(PARAMETER_AUTO_MEASURE_TIMEOUT) << "2.5" << "delay 3 (2.5)";
        QTest::newRow("a delay of 4.4 s") << int(PARAMETER_AUTO_MEASURE_TIMEOUT) << "4.4" << "delay 4 (4.4)";
    }
    void whatTheServiceHoldsIsShownAndKept()
    {
        QFETCH(int, number);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        UserParams::instance()->setAutoMeasure(true);
        // Changes the value in the service alone. The user parameters still hold what init() gave
        // them, so the page can show it only by reading it.
        m_sim.control(QStringLiteral("parameter-set %1 %2").arg(number).arg(value));
        QWidget parent;
        auto* page = new SettingsMeasurementPage(&parent);
        parent.show();
        QStringList rows;
        for (SettingsListSelectionToggleItem* row : page->findChildren<SettingsListSelectionToggleItem*>())
            rows << row->text() + (row->isChecked() ? QStringLiteral(" checked") : QString());
        // The delay is added to the switch texts in the form the table uses, so a single search in
        // the list serves all rows.
        rows << QStringLiteral("delay ") + delayShown(sliderRow(page, kDelay));
        const bool on = value == QLatin1String("1");
        // A switch row must also be marked as checked when the value is 1, so a text saying "On"
        // beside an unchecked switch does not pass.
        const QString expected = shown.startsWith(QLatin1String("delay")) ? shown
                                                                           : shown + (on ? QStringLiteral(" checked") : QString());
        QVERIFY2(rows.contains(expected), qPrintable(rows.join(QStringLiteral(", "))));

        m_sim.clearHistory();
        tapBack(page);
        QCOMPARE(writeHistory(), QList<QByteArray>());
        // The stored delay is still 2.5 and not 3: the step the slider was rounded to must not
        // find its way back to the service.
        QCOMPARE(stored(number), value);
    }

    // A refresh (the service's change signals, the page brought back into
    // view) shows the held delay too.
    void theDelayFollowsARefresh()
    {
        UserParams::instance()->setAutoMeasure(true);
        QWidget parent;
        auto* page = new SettingsMeasurementPage(&parent);
        parent.show();
        SettingsListSelectionCompressedSliderItem* delay = sliderRow(page, kDelay);
        QCOMPARE(delayShown(delay), QStringLiteral("1 (1)"));
        // Only the user parameters change, and onUpdatePage() is called by hand. Moving the slider
        // this way must not count as an edit, or Back would send a value the operator did not
        // choose.
        UserParams::instance()->setAutoMeasureTimeout(4.0f);
        page->onUpdatePage();
        QCOMPARE(delayShown(delay), QStringLiteral("4 (4)"));
        QVERIFY(!page->hasPendingEdits());
    }

    void refusedWriteOnBackIsReadBack_data()
    {
        // "skip" is the number of writes let through before one is answered with an error. Back
        // sends the delay first, then mode, good count, maximum and number of samples, so 0 hits
        // the delay, 1 the mode and 4 the number.
        QTest::addColumn<int>("skip");
        // The expected read requests, as hexadecimal bytes with the low byte first: 2b00 is
        // parameter 43, the delay, and e803 is 1000, the measurement mode.
        QTest::addColumn<QStringList>("readBack");
        // service-sim stores a value before the fault changes its answer, so
        // the value read back equals the one sent; what counts is that it is
        // read, and only for the refused setting.
        QTest::newRow("delay") << 0 << QStringList{"2b00"};
        QTest::newRow("the measurement mode: all four averaging parameters")
            << 1 << QStringList{"e803", "e903", "ea03", "f503"};
        QTest::newRow("the averaging number: all four averaging parameters")
            << 4 << QStringList{"e803", "e903", "ea03", "f503"};
    }
    void refusedWriteOnBackIsReadBack()
    {
        QFETCH(int, skip);
        QFETCH(QStringList, readBack);
        UserParams::instance()->setAutoMeasure(true);
        QWidget parent;
        auto* page = new SettingsMeasurementPage(&parent);
        parent.show();
        SliderGestures::tapGroove(slider(sliderRow(page, kDelay)), true);
        tapMode(page, 1);
        // Counted only now because opening the page reads parameters too.
        const int readsBefore = reads();
        m_sim.control(QStringLiteral("fault status value=0x201 next=1 skip=%1 code=%2").arg(skip).arg(kSetParameter));
        tapBack(page);
        // The count shows that nothing beyond the refused setting was read: one read for the
        // delay, four for any of the averaging parameters. Of the requests themselves, only the
        // last is compared.
        QCOMPARE(reads(), readsBefore + readBack.size());
        QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x400a0e00")), QStringLiteral("OK ") + readBack.last());
        // The user parameters hold what the service holds.
        const JOB_AVERAGING_INFO_T held = UserParams::instance()->getJobDefaultAvgInfo();
        QCOMPARE(held.mode, JOB_AVG_MODE_SIMPLE_3);
        QCOMPARE(held.averageNumber, 3);
        QCOMPARE(UserParams::instance()->getAutoMeasureTimeout(), 2.0f);
        // A refresh fills the rows from the user parameters, so this shows that the values read
        // back were stored there.
        page->onUpdatePage();
        QVERIFY(modeRow(page, 1)->getChecked());
        QCOMPARE(delayShown(sliderRow(page, kDelay)), QStringLiteral("2 (2)"));
    }

    // Whatever the service does not take is told, and the page shows what the
    // service holds: a switch at once, the delay and the measurement mode on
    // Back, which then keeps the page.
    void refusalsAreTold_data()
    {
        QTest::addColumn<QString>("edit");
        // Control lines sent to the simulator before the edit. "parameter-refuse" turns down the
        // write of a parameter, "parameter-fail" makes reading it back fail.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("automatic measurement refused")
            << QStringLiteral("auto") << QStringList{QStringLiteral("parameter-refuse 13 2")}
            << QStringLiteral("Setting Not Changed")
            << QStringLiteral("The instrument keeps the setting \"Auto Measurements: Off\".")
            << QStringLiteral("Auto Measurements: Off");
        // With the answer lost and the read failing too, the page cannot know what the service
        // holds. It keeps the state the operator asked for, Off, and says "Not Confirmed" instead
        // of claiming that the old setting stayed.
        QTest::newRow("LABCH display: the answer lost, the switch not read back")
            << QStringLiteral("labch")
            << QStringList{QStringLiteral("fault status value=2 next=1 code=0x400a0e10"), QStringLiteral("parameter-fail 23")}
            << QStringLiteral("Setting Not Confirmed")
            << QStringLiteral("The instrument did not confirm the setting \"Display LABCH: Off\".")
            << QStringLiteral("Display LABCH: Off");
        QTest::newRow("pressure-sensor override refused")
            << QStringLiteral("override") << QStringList{QStringLiteral("parameter-refuse 45 2")}
            << QStringLiteral("Setting Not Changed")
            << QStringLiteral("The instrument keeps the setting \"Override Pressure Sensors: Off\".")
            << QStringLiteral("Override Pressure Sensors: Off");
        QTest::newRow("delay refused on Back")
            << QStringLiteral("delay") << QStringList{QStringLiteral("parameter-refuse 43 2")}
            << QStringLiteral("Measurement Options Not Changed")
            << QStringLiteral("The instrument keeps the automatic measurement delay at 1 s.") << QStringLiteral("1 (1)");
        // One averaging value that cannot be read must not hide what is known: the mode was read
        // back, so the notice still names it.
        QTest::newRow("mode refused on Back, the averaging number not read back")
            << QStringLiteral("mode") << QStringList{QStringLiteral("parameter-refuse 1000 2"), QStringLiteral("parameter-fail 1013")}
            << QStringLiteral("Measurement Options Not Changed")
            << QStringLiteral("The instrument keeps the measurement mode No Averaging.") << QStringLiteral("No Averaging");
    }
    void refusalsAreTold()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, lines);
        QFETCH(QString, header);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // A failed QCOMPARE returns from the function at once. The guard lifts the faults on that
        // path too, and on the early return taken by the switch cases.
        auto restore = qScopeGuard([this] {
            m_sim.control(QStringLiteral("parameter-refuse none"));
            m_sim.control(QStringLiteral("parameter-fail none"));
        });
        // On only for the delay case, which needs its row visible. The automatic measurement case
        // has to start from off, as its message names "Off".
        UserParams::instance()->setAutoMeasure(edit == QLatin1String("delay"));
        QWidget parent;
        auto* page = new SettingsMeasurementPage(&parent);
        parent.show();
        QSignalSpy popups(page, &SettingsPage::noticeForOperator);
        QSignalSpy previous(page, &SettingsPage::previousPage);
        for (const QString& line : lines)
            m_sim.control(line);
        const bool onBack = edit == QLatin1String("delay") || edit == QLatin1String("mode");
        if (edit == QLatin1String("auto"))
            tap(toggle(page, QStringLiteral("Auto Measurements"))->switchButton());
        else if (edit == QLatin1String("labch"))
            tap(toggle(page, QStringLiteral("Display LABCH"))->switchButton());
        else if (edit == QLatin1String("override"))
            tap(toggle(page, QStringLiteral("Override Pressure Sensors"))->switchButton());
        else if (edit == QLatin1String("delay"))
            SliderGestures::tapGroove(slider(sliderRow(page, kDelay)), true);
        else
            tapMode(page, 1);
        if (onBack) {
            // An edit that waits for Back has not met the refusal yet, so there is nothing to tell
            // before the tap.
            QCOMPARE(popups.count(), 0);
            tapBack(page);
            // previousPage must not be sent: the page stays, so the operator sees what the service
            // kept.
            QCOMPARE(previous.count(), 0);
        }
        QCOMPARE(popups.count(), 1);
        QCOMPARE(popups.first().at(0).toString(), header);
        QCOMPARE(popups.first().at(1).toString(), message);
        // What the page shows now.
        if (edit == QLatin1String("delay")) {
            QCOMPARE(delayShown(sliderRow(page, kDelay)), shown);
        } else if (edit == QLatin1String("mode")) {
            QVERIFY(modeRow(page, JOB_AVG_MODE_NONE)->getChecked());
            QVERIFY(!modeRow(page, JOB_AVG_MODE_SIMPLE_3)->getChecked());
            QCOMPARE(UserParams::instance()->getJobDefaultAvgInfo().mode, JOB_AVG_MODE_NONE);
        } else {
            // The full text with its state is passed, so the lookup succeeds only if the row shows
            // the expected On or Off.
            QVERIFY(toggle(page, shown));
        }
        if (!onBack)
            return;
        // Told once: Back again leaves, with nothing more to write.
        restore.dismiss();
        // From here the faults are lifted by hand, because the second Back has to run without
        // them. The edit was dropped with the refusal, so Back now leaves even though the service
        // would accept a write.
        m_sim.control(QStringLiteral("parameter-refuse none"));
        m_sim.control(QStringLiteral("parameter-fail none"));
        const int before = writes();
        tapBack(page);
        QCOMPARE(previous.count(), 1);
        QCOMPARE(writes(), before);
    }

    // A refusal the page tells while it stays is the screen manager's to
    // keep: the lock does not take it with the settings, and it is read on
    // the lock screen.
    void refusalsStayUnreadOverTheLock_data() { refusalsAreTold_data(); }
    // Uses the same table, but in a real screen stack, where the notice passes from the page to
    // the screen manager. The "shown" column is not fetched.
    void refusalsStayUnreadOverTheLock()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, lines);
        QFETCH(QString, header);
        QFETCH(QString, message);
        auto restore = qScopeGuard([this] {
            m_sim.control(QStringLiteral("parameter-refuse none"));
            m_sim.control(QStringLiteral("parameter-fail none"));
        });
        UserParams::instance()->setAutoMeasure(edit == QLatin1String("delay"));
        ScreenMaster master;
        // QPointers, because the lock removes the settings screen together with the page; a plain
        // pointer would be left dangling.
        QPointer<SettingsMeasurementPage> page = new SettingsMeasurementPage(nullptr);
        QPointer<ConfigMainScreen> screen = TestSupport::openInSettings(master, page);
        QVERIFY(screen);
        for (const QString& line : lines)
            m_sim.control(line);
        if (edit == QLatin1String("auto"))
            tap(toggle(page, QStringLiteral("Auto Measurements"))->switchButton());
        else if (edit == QLatin1String("labch"))
            tap(toggle(page, QStringLiteral("Display LABCH"))->switchButton());
        else if (edit == QLatin1String("override"))
            tap(toggle(page, QStringLiteral("Override Pressure Sensors"))->switchButton());
        else if (edit == QLatin1String("delay"))
            SliderGestures::tapGroove(slider(sliderRow(page, kDelay)), true);
        else
            tapMode(page, 1);
        if (edit == QLatin1String("delay") || edit == QLatin1String("mode"))
            tapBack(page);
        // Polled instead of checked at once, as the notice may need the event loop to reach the
        // keeper.
        QTRY_VERIFY(master.findChild<UnansweredKeeper*>()->find(UnansweredKeeper::Notice));
        QPointer<PopupPanel> kept = master.findChild<UnansweredKeeper*>()->find(UnansweredKeeper::Notice);
        QCOMPARE(qobject_cast<NotificationPopup*>(kept.data())->headerText(), header);

        API_SignalMaster::instance()->emitLockStarted();
        QTRY_COMPARE(master.currentScreen()->objectName(), QStringLiteral("LockScreen"));
        // Pending events are worked off before the check, so that a popup about to be destroyed
        // with the settings is really gone when "kept" is tested.
        QCoreApplication::processEvents();
        QVERIFY2(kept, "the refusal went with the settings, unread");
        NotificationPopup* notice = TestSupport::theNoticeOnTop(master, header, message);
        // Must be the very same popup. A new one with equal text would mean that the first had
        // been lost and the refusal raised twice.
        QCOMPARE(notice, kept.data());
        tap(notice->findChild<QPushButton*>(QStringLiteral("Btn")));
        QTRY_VERIFY(!kept);
    }

    void leavingByTheGoHomeCornerStillWritesTheEdits()
    {
        ScreenMaster master;
        QWidget* screen = master.onAddScreenToStack(CONFIG_MAIN_SCREEN_ID);
        QVERIFY(screen);
        // The page becomes a child of the settings screen, so it is destroyed along with it and
        // not through Back.
        QPointer<SettingsMeasurementPage> page = new SettingsMeasurementPage(screen);
        page->show();
        tapMode(page, 1);
        QVERIFY(page->hasPendingEdits());
        QCOMPARE(stored(PARAMETER_MEASUREMENT_MODE), QStringLiteral("NONE"));

        m_sim.clearHistory();
        // The corner closes the screen without the page's Back button, so the expected writes can
        // only come from the page's closing.
        tap(qobject_cast<DaddyPanel*>(screen)->hotCorner());
        QTRY_VERIFY(!page);
        QCOMPARE(writeHistory(), averagingWrites(QStringLiteral("AVERAGE"), 3, 5, 3));
        QCOMPARE(stored(PARAMETER_MEASUREMENT_MODE), QStringLiteral("AVERAGE"));
        QCOMPARE(stored(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES), QStringLiteral("3"));
    }

    // Left by the go-home corner with an edit the service refuses: the
    // screen the operator comes to says so, and the user parameters keep
    // what the service holds for the page's next opening.
    void refusalOnLeavingIsToldOnTheNextScreen_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<QString>("message");
        QTest::newRow("the delay refused") << QStringLiteral("delay") << QStringLiteral("parameter-refuse 43 2")
                                           << QStringLiteral("The instrument keeps the automatic measurement delay at 1 s.");
        QTest::newRow("the measurement mode refused")
            << QStringLiteral("mode") << QStringLiteral("parameter-refuse 1000 2")
            << QStringLiteral("The instrument keeps the measurement mode No Averaging.");
    }
    void refusalOnLeavingIsToldOnTheNextScreen()
    {
        QFETCH(QString, edit);
        QFETCH(QString, refuse);
        QFETCH(QString, message);
        UserParams::instance()->setAutoMeasure(true);
        ScreenMaster master;
        QPointer<SettingsMeasurementPage> page = new SettingsMeasurementPage(nullptr);
        ConfigMainScreen* screen = TestSupport::openInSettings(master, page);
        QVERIFY(screen);
        if (edit == QLatin1String("delay"))
            SliderGestures::tapGroove(slider(sliderRow(page, kDelay)), true);
        else
            tapMode(page, 1);
        QVERIFY(page->hasPendingEdits());
        // Set after the edit and just before leaving, so that the refusal meets the writes made on
        // closing.
        m_sim.control(refuse);

        tap(screen->hotCorner());
        QTRY_VERIFY(!page);
        // The corner leads to the first screen of the stack. The notice has to appear there, since
        // the page that caused it no longer exists.
        QCOMPARE(master.currentScreen(), master.screens().first());
        NotificationPopup* notice
            = TestSupport::theNoticeOnTop(master, QStringLiteral("Measurement Options Not Changed"), message);
        QVERIFY(notice);
        // Both are checked in both cases: the refused edit has been taken back to 1 or to No
        // Averaging, and the other setting was not disturbed.
        QCOMPARE(UserParams::instance()->getAutoMeasureTimeout(), 1.0f);
        QCOMPARE(UserParams::instance()->getJobDefaultAvgInfo().mode, JOB_AVG_MODE_NONE);
        QPointer<NotificationPopup> guard(notice);
        tap(notice->findChild<QPushButton*>(QStringLiteral("Btn")));
        QTRY_VERIFY(!guard);
    }

    // The instrument's button held on the page with an edit not yet sent,
    // and a power action chosen: the edit reaches the service before the
    // power command. One the service refuses is said first, on the page's
    // screen, and the command goes once the operator has read it.
    void editsAreWrittenBeforeThePowerCommand_data()
    {
        QTest::addColumn<POWER_T>("action");
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<QString>("message");
        // A default-constructed string is empty, which the test takes to mean that no refusal is
        // set up and no notice is expected.
        const QString taken;
        QTest::newRow("power off after a new measurement mode") << POWER_SHUTDOWN << taken << taken;
        QTest::newRow("reboot after a new measurement mode") << POWER_REBOOT << taken << taken;
        QTest::newRow("power off after a measurement mode the service refuses")
            << POWER_SHUTDOWN << QStringLiteral("parameter-refuse 1000 2")
            << QStringLiteral("The instrument keeps the measurement mode No Averaging.");
    }
    void editsAreWrittenBeforeThePowerCommand()
    {
        QFETCH(POWER_T, action);
        QFETCH(QString, refuse);
        QFETCH(QString, message);
        PowerRecorder power;
        // An accepted power action is remembered outside this test, so it is cleared on every way
        // out, failed checks included.
        auto forget = qScopeGuard([] { clearAcceptedPower(); });
        ScreenMaster master;
        QPointer<SettingsMeasurementPage> page = new SettingsMeasurementPage(nullptr);
        ConfigMainScreen* screen = TestSupport::openInSettings(master, page);
        QVERIFY(screen);
        tapMode(page, 1);
        QVERIFY(page->hasPendingEdits());
        if (!refuse.isEmpty())
            m_sim.control(refuse);
        // What the service had been sent when it answered the power command.
        TestSupport::PowerTakenAndUp taken(m_sim, [&] { return writeHistory(); });

        PowerDownPopup* popup = TestSupport::powerDownAsked(master);
        QVERIFY(popup);
        tap(popup->findChild<QPushButton*>(action == POWER_REBOOT ? QStringLiteral("BtnReboot")
                                                                   : QStringLiteral("BtnPowerOff")));
        const QList<QByteArray> writes = averagingWrites(QStringLiteral("AVERAGE"), 3, 5, 3);
        if (!message.isEmpty()) {
            // While the refusal is unread, the power command must be held back. All four averaging
            // writes were sent all the same: the refused mode does not stop the three after it.
            QCOMPARE(m_sim.history(kPower), QList<QByteArray>{});
            QCOMPARE(writeHistory(), writes);
            NotificationPopup* notice
                = TestSupport::theNoticeOnTop(master, QStringLiteral("Measurement Options Not Changed"), message);
            QVERIFY(notice);
            // Still the settings screen: the notice is read here, before the outage screen takes
            // over.
            QCOMPARE(master.currentScreen(), screen);
            QCOMPARE(m_sim.history(kPower), QList<QByteArray>{});
            tap(notice->findChild<QPushButton*>(QStringLiteral("Btn")));
        }
        // Exactly one command, whether it went straight away or only after the notice was closed.
        QCOMPARE(m_sim.history(kPower), QList<QByteArray>{powerWord(action)});
        // Compares the writes the service had at the moment it answered the power command. The
        // final history alone would not show that they came first.
        QCOMPARE(taken.atPower(), writes);
        // The outage is said; the page goes with nothing left to write.
        QTRY_VERIFY(!page);
        QTRY_COMPARE(master.currentScreen()->objectName(), QStringLiteral("PowerOutageScreen"));
        // The page is gone by now, and its closing must not have sent the edit a second time.
        QCOMPARE(writeHistory(), writes);
        // An accepted edit stays in the user parameters as Averaging 3; a refused one has gone
        // back to No Averaging.
        QCOMPARE(UserParams::instance()->getJobDefaultAvgInfo().mode,
                 message.isEmpty() ? JOB_AVG_MODE_SIMPLE_3 : JOB_AVG_MODE_NONE);
        // The power action is expected to go out as a service command only, so nothing may have
        // reached the recorder.
        QVERIFY(power.calls().isEmpty());
    }
};

// The include below is needed because a class with Q_OBJECT is defined in this source file, so
// moc's output has to be compiled along with it.
VELMARIN_TEST_MAIN(tst_SettingsMeasurementPage)
#include "tst_settingsmeasurementpage.moc"

// The power-saving page against service-sim: the stored times on the
// sliders with their "never" ends, the seconds a slider stores, and the
// three times written in order on Back, when the page is closed another way
// or before a power command the operator chose with the page open.

#include "CmdData.h"
#include "ConfigMainScreen.h"
#include "DaddyPanel.h"
#include "DataManager.h"
#include "FakeClock.h"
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
#include "SettingsListSelectionCompressedSliderItem.h"
#include "SettingsPowerOptionsPage.h"
#include "SliderGestures.h"
#include "SoundRecorder.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "SystemStatus.h"
#include "TestSupport.h"
#include "UserParams.h"
#include "XPushButton.h"

#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>

#include <memory>

namespace {

// The code of the command that writes one time, as text for service-sim's control lines. Where the
// history is asked for, the same code is given as the number 0x400a0e10.
const char* const kSetParameter = "0x400a0e10";
constexpr long kPower = 0x400a1000;

// The order matters: the values 0, 1 and 2 index the payloads from backWrites and the arrays of
// edited times, and they pick the settings bit in the status. It is also the order in which Back
// writes.
enum Which { Dimmer, Standby, PowerOff };

// The text beside each slider. It gives the unit as well: the dimmer slider counts seconds, the
// other two count minutes, while the stored times are in seconds throughout.
QString summary(Which which)
{
    switch (which) {
    case Dimmer:
        return QStringLiteral("Seconds until display dims:");
    case Standby:
        return QStringLiteral("Minutes until standby mode:");
    default:
        return QStringLiteral("Minutes until power off:");
    }
}

// The service's number for each time. The control lines in the tables below write the same numbers
// out as 9, 10 and 11.
int parameterOf(Which which)
{
    return which == Dimmer ? PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME
        : which == Standby ? PARAMETER_DEFAULT_STANDBY_TIME
                           : PARAMETER_DEFAULT_POWER_OFF_TIME;
}

// Sets the time in the user parameters only and leaves the service as it is, so a test can open
// the page with a start value the service does not hold.
void store(Which which, int seconds)
{
    UserParams* params = UserParams::instance();
    if (which == Dimmer)
        params->setPowerDisplayOffTime(seconds);
    else if (which == Standby)
        params->setPowerStandbyTime(seconds);
    else
        params->setPowerOffTime(seconds);
}

// The time in seconds as the user parameters hold it, the counterpart of stored(), which asks the
// service. Comparing the two shows whether both sides agree after a write or a refusal.
int held(Which which)
{
    const UserParams* params = UserParams::instance();
    return which == Dimmer ? params->getPowerDisplayOffTime()
        : which == Standby ? params->getPowerStandbyTime()
                           : params->getPowerOffTime();
}

// The three rows share one class and the same child names, so a row is told apart by its summary
// text. The result is null when no row carries that text.
SettingsListSelectionCompressedSliderItem* sliderRow(SettingsPage* page, Which which)
{
    const auto rows = page->findChildren<SettingsListSelectionCompressedSliderItem*>();
    for (SettingsListSelectionCompressedSliderItem* row : rows) {
        if (row->findChild<KLabel*>(QStringLiteral("labelSummaryText"))->text() == summary(which))
            return row;
    }
    return nullptr;
}

QSlider* slider(SettingsPage* page, Which which)
{
    // Uses the row without a check, so it may be called only for a page that has all three rows.
    return sliderRow(page, which)->findChild<QSlider*>(QStringLiteral("horizontalSlider"));
}

// Back's three writes, in the service's order.
QList<QByteArray> backWrites(int dimmer, int standby, int powerOff)
{
    // Each payload is the parameter number as 16 bits followed by the seconds as 32 bits. All
    // three are built every time, and a test that expects a single write picks its own with at(),
    // for example at(Standby).
    QList<QByteArray> payloads;
    const int numbers[] = {PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, PARAMETER_DEFAULT_STANDBY_TIME,
                           PARAMETER_DEFAULT_POWER_OFF_TIME};
    const int values[] = {dimmer, standby, powerOff};
    for (int i = 0; i < 3; ++i) {
        CmdData c;
        c.append_ui16(static_cast<unsigned short>(numbers[i]));
        c.append_si32(values[i]);
        payloads.append(c.getBuffer());
    }
    return payloads;
}

// The power command's payload as the service receives it.
QByteArray powerWord(POWER_T action)
{
    CmdData c;
    // The action goes through powerActionWord instead of being cast, because the value sent need
    // not be the enum's own.
    c.append_si32(powerActionWord(action));
    return c.getBuffer();
}

} // namespace

// Lets the data tables use these enums as column types. The macro has to stand outside any
// namespace; the unnamed one above is still reachable from here.
Q_DECLARE_METATYPE(Which)
Q_DECLARE_METATYPE(POWER_T)

class tst_SettingsPowerOptionsPage : public QObject
{
    Q_OBJECT

private:
    // One service for the whole run, so times, faults and history outlast a test. That is why
    // init() puts it back to a known state, and why tests clear the history or compare counts with
    // an earlier reading.
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    std::unique_ptr<TestSupport::FakeClock> m_clock;

    QString stored(int number) const
    {
        // An answer such as "OK 1800" becomes "1800". Any other answer is returned whole, so that
        // a failing comparison shows what the service said.
        const QString answer = m_sim.sendControl(QStringLiteral("parameter %1").arg(number));
        return answer.startsWith(QLatin1String("OK")) ? answer.mid(2).trimmed() : answer;
    }
    // Skips the three characters of "OK " and reads the count. The count keeps growing over the
    // run, so only the difference between two readings means anything.
    int writes() const { return m_sim.sendControl(QStringLiteral("received ") + kSetParameter).mid(3).toInt(); }
    // The same count for the command that reads a time back.
    int reads() const { return m_sim.sendControl(QStringLiteral("received 0x400a0e00")).mid(3).toInt(); }
    void tapBack(SettingsPage* page)
    {
        // Puts fake time between one tap and the next, so that two calls in a row arrive as
        // separate taps.
        m_clock->advance(1000);
        QTest::mouseClick(page->findChild<XPushButton*>(QStringLiteral("BtnBack")), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // The main window shown offscreen (a notice on the screen on top is seen only there).
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        TestSupport::makeTemporaryDeviceRoot();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        // A failed check in initTestCase makes Qt Test skip the test functions, so none of them
        // runs without a connected service.
        QVERIFY(ServiceLink::startAndConnect(m_sim));
    }

    void cleanupTestCase()
    {
        QVERIFY(m_recorder->silence());
    }

    // The service at its defaults (60 s, 1800 s, 3600 s), the user parameters too.
    void init()
    {
        m_clock = std::make_unique<TestSupport::FakeClock>();
        // A test that stops at a failed check may leave its faults and refusals behind. They are
        // lifted before the service is asked for its defaults.
        m_sim.control(QStringLiteral("clear-faults"));
        m_sim.control(QStringLiteral("parameter-refuse none"));
        m_sim.control(QStringLiteral("parameter-fail none"));
        QCOMPARE(CmdOut_SetParametersToDefaults(), STATUS_OK);
        // The user parameters live on between tests as well. They get the same three times as the
        // service, so a page opened now shows what the service holds and has nothing to send.
        store(Dimmer, 60);
        store(Standby, 1800);
        store(PowerOff, 3600);
    }

    void cleanup()
    {
        // Objects given to deleteLater wait for an event loop that a finished test no longer runs.
        // Delivering the deletions here destroys them while the fake clock is still there, and the
        // next test starts without them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_clock.reset();
    }

    void sectionsAndNothingWrittenWhenUntouched()
    {
        // The count is compared only after the inner block has destroyed the parent, and the page
        // with it. A write made while the page goes away would therefore be noticed too.
        const int before = writes();
        {
            QWidget parent;
            auto* page = new SettingsPowerOptionsPage(&parent);
            QCOMPARE(page->objectName(), QStringLiteral("SettingsPower Saving\nOptionsPage"));
            for (Which which : {Dimmer, Standby, PowerOff}) {
                SettingsListSelectionCompressedSliderItem* row = sliderRow(page, which);
                QVERIFY(row);
                QVERIFY(row->isNeverAllowed());
                QVERIFY(row->isLastInList());
                // The top of 120 doubles as "never", so the longest real time is 119 minutes, or
                // 119 seconds for the dimmer.
                QCOMPARE(slider(page, which)->maximum(), 120);
                QCOMPARE(slider(page, which)->minimum(), which == Dimmer ? 10 : 1);
                QCOMPARE(slider(page, which)->pageStep(), which == Dimmer ? 5 : 2);
            }
        }
        QCOMPARE(writes(), before);
    }

    void storedTimeOnTheSlider_data()
    {
        QTest::addColumn<Which>("which");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("position");
        // Zero means never and rests at the top. A time at or past the top rests there too, since
        // the slider has no other place for it.
        QTest::newRow("dimmer 0: never") << Dimmer << 0 << 120;
        QTest::newRow("dimmer 120: never") << Dimmer << 120 << 120;
        QTest::newRow("dimmer 115: 115") << Dimmer << 115 << 115;
        QTest::newRow("dimmer 10: the minimum") << Dimmer << 10 << 10;
        QTest::newRow("standby 1800: 30") << Standby << 1800 << 30;
        QTest::newRow("standby 0: never") << Standby << 0 << 120;
        // Minutes are rounded down: 7199 / 60 gives 119, so one second less than two hours is
        // still a number and not never.
        QTest::newRow("standby 7199: 119") << Standby << 7199 << 119;
        QTest::newRow("standby 7200: never") << Standby << 7200 << 120;
        // 59 / 60 gives 0, which is below the slider's least value, so the row rests at 1.
        QTest::newRow("standby 59: rests at 1, 59 kept") << Standby << 59 << 1;
        QTest::newRow("power off 3600: 60") << PowerOff << 3600 << 60;
        QTest::newRow("power off 0: never") << PowerOff << 0 << 120;
    }
    void storedTimeOnTheSlider()
    {
        QFETCH(Which, which);
        QFETCH(int, seconds);
        QFETCH(int, position);
        store(which, seconds);
        QWidget parent;
        auto* page = new SettingsPowerOptionsPage(&parent);
        QCOMPARE(sliderRow(page, which)->getValue(), position);
        const QString shown = sliderRow(page, which)->findChild<KLabel*>(QStringLiteral("labelEntryField"))->text();
        // At the never end the number field is empty.
        QCOMPARE(shown, position == 120 ? QString() : QString::number(position));
        // Opening the page must not write the slider's rounding back. A standby time of 7199 s
        // shows as 119, which would be 7140 s, yet 7199 has to stay. The same holds for a time of
        // 120 s or more that shows as never.
        QCOMPARE(held(which), seconds);
        QVERIFY(!page->hasPendingEdits());
    }

    void sliderStoresSecondsSentOnBack_data()
    {
        QTest::addColumn<Which>("which");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("seconds");
        // The service already holds 1800 s from init(), and the write is still expected. An edit
        // is thus measured against the time in the user parameters, here 600 s, and not against
        // what the service has.
        QTest::newRow("standby dragged from 10 to 30: 1800") << Standby << 600 << 30 << 1800;
        QTest::newRow("standby dragged from 30 to 70: 4200") << Standby << 1800 << 70 << 4200;
        // 7000 s shows as 116, so the drag to the top is a real movement. What is stored there is
        // 0 and not 120 * 60 = 7200.
        QTest::newRow("standby dragged to 120: never, 0") << Standby << 7000 << 120 << 0;
        QTest::newRow("dimmer dragged to 120: never, 0") << Dimmer << 110 << 120 << 0;
        QTest::newRow("dimmer dragged from never to 115: 115") << Dimmer << 0 << 115 << 115;
        QTest::newRow("power off dragged from 60 to 90: 5400") << PowerOff << 3600 << 90 << 5400;
    }
    void sliderStoresSecondsSentOnBack()
    {
        QFETCH(Which, which);
        QFETCH(int, start);
        QFETCH(int, position);
        QFETCH(int, seconds);
        store(which, start);
        QWidget parent;
        auto* page = new SettingsPowerOptionsPage(&parent);
        parent.show();
        const int before = writes();
        QVERIFY(SliderGestures::dragTo(slider(page, which), position));
        // Dragging changes the user parameters at once, for example 70 minutes to 4200 s, while
        // the service hears nothing until Back.
        QCOMPARE(held(which), seconds);
        QVERIFY(page->hasPendingEdits());
        QCOMPARE(writes(), before);

        QSignalSpy previous(page, &SettingsPage::previousPage);
        // Cleared after the drag, so the history holds what Back alone has sent.
        m_sim.clearHistory();
        tapBack(page);
        QCOMPARE(previous.count(), 1);
        // Only the time that changed.
        const QList<QByteArray> all = backWrites(held(Dimmer), held(Standby), held(PowerOff));
        // Comparing whole lists checks the number of writes along with their content: a second
        // write, even of an unchanged time, would fail here.
        QCOMPARE(m_sim.history(0x400a0e10), QList<QByteArray>{all.at(int(which))});
        QCOMPARE(stored(parameterOf(which)), QString::number(seconds));
        // The other two as they were.
        for (Which other : {Dimmer, Standby, PowerOff}) {
            if (other != which)
                QCOMPARE(stored(parameterOf(other)), QString::number(held(other)));
        }
    }

    void pageStepMovesBySectionStep_data()
    {
        QTest::addColumn<Which>("which");
        QTest::addColumn<int>("seconds");
        QTest::newRow("dimmer 60 up by 5") << Dimmer << 65;
        // 30 minutes and one page step of 2 make 32, stored as 1920 s.
        QTest::newRow("standby 30 up by 2") << Standby << 32 * 60;
    }
    void pageStepMovesBySectionStep()
    {
        QFETCH(Which, which);
        QFETCH(int, seconds);
        QWidget parent;
        auto* page = new SettingsPowerOptionsPage(&parent);
        parent.show();
        // A tap on the groove moves the slider by one page step, and true asks for the upward
        // direction.
        SliderGestures::tapGroove(slider(page, which), true);
        QCOMPARE(held(which), seconds);
    }

    void refusedWriteOnBackIsReadBack()
    {
        QWidget parent;
        auto* page = new SettingsPowerOptionsPage(&parent);
        parent.show();
        QVERIFY(SliderGestures::dragTo(slider(page, Dimmer), 115));
        QVERIFY(SliderGestures::dragTo(slider(page, Standby), 20));
        const int readsBefore = reads();
        // The fault changes the answer to the next write only. Back sends the dimmer time first,
        // so the fault falls on that one, and the standby time after it is taken as usual.
        m_sim.control(QStringLiteral("fault status value=0x201 next=1 code=") + kSetParameter);
        tapBack(page);
        // Only the refused dimmer time is read back; service-sim stored it
        // before the fault changed its answer.
        QCOMPARE(reads(), readsBefore + 1);
        // The last read asked for parameter 9, the dimmer time, its low byte first.
        QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x400a0e00")), QStringLiteral("OK 0900"));
        // Compared with whatever the service holds instead of a fixed number, because the point is
        // that both sides agree again after the refusal.
        QCOMPARE(held(Dimmer), stored(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME).toInt());
        // 20 minutes are 1200 s. The refusal of the first time must not stop the ones after it.
        QCOMPARE(stored(PARAMETER_DEFAULT_STANDBY_TIME), QStringLiteral("1200"));
        QCOMPARE(held(Standby), 1200);
    }

    // Back writes nothing the operator left alone, however often it is tapped.
    void backWithoutEditsWritesNothing()
    {
        QWidget parent;
        auto* page = new SettingsPowerOptionsPage(&parent);
        parent.show();
        QSignalSpy previous(page, &SettingsPage::previousPage);
        const int before = writes();
        tapBack(page);
        // No screen listens to previousPage here, so the page is still there for a second tap.
        tapBack(page);
        QCOMPARE(previous.count(), 2);
        QCOMPARE(writes(), before);
        // Moved and moved back: nothing changed either.
        QVERIFY(SliderGestures::dragTo(slider(page, Standby), 40));
        // 30 minutes give the 1800 s the page was opened with. Pending edits are therefore judged
        // by value and not by whether a slider was touched.
        QVERIFY(SliderGestures::dragTo(slider(page, Standby), 30));
        QVERIFY(!page->hasPendingEdits());
        tapBack(page);
        QCOMPARE(writes(), before);
    }

    // A time the service does not take: the page stays, showing the times it
    // holds, and a notice says so in the words of the slider beside it (the
    // number or "Never" it shows); Back again leaves, writing nothing more.
    void refusedTimeOnBackIsToldAndShown_data()
    {
        QTest::addColumn<Which>("which");
        // The control lines are sent once the sliders have been dragged, so the service changes
        // behind an open page. The next two columns are the seconds held after the refusal and the
        // slider position for them.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("the service refuses the dimmer time: it keeps 60 s")
            << Dimmer << QStringList{QStringLiteral("parameter-refuse 9 2")} << 60 << 60
            << QStringLiteral("The instrument keeps the setting \"Seconds until display dims: 60\".");
        // 150 s is past the top of 120, so the slider rests at never while the user parameters
        // keep the true 150. The notice follows the slider, because that is what the operator sees
        // next to it.
        QTest::newRow("the service keeps 150 s, past the dimmer's top: the notice says never, as the slider")
            << Dimmer << QStringList{QStringLiteral("parameter-set 9 150"), QStringLiteral("parameter-refuse 9 2")} << 150
            << 120 << QStringLiteral("The instrument keeps the setting \"Seconds until display dims: Never\".");
        QTest::newRow("the service keeps 5 s, below the dimmer's least: the notice says 10, as the slider")
            << Dimmer << QStringList{QStringLiteral("parameter-set 9 5"), QStringLiteral("parameter-refuse 9 2")} << 5
            << 10 << QStringLiteral("The instrument keeps the setting \"Seconds until display dims: 10\".");
        // 90 / 60 gives 1 minute, rounded down as on the slider.
        QTest::newRow("the service keeps 90 s of standby: the notice says 1 minute, as the slider")
            << Standby << QStringList{QStringLiteral("parameter-set 10 90"), QStringLiteral("parameter-refuse 10 2")}
            << 90 << 1 << QStringLiteral("The instrument keeps the setting \"Minutes until standby mode: 1\".");
        QTest::newRow("the service keeps 30 s of standby: the notice says 1 minute, the slider's least")
            << Standby << QStringList{QStringLiteral("parameter-set 10 30"), QStringLiteral("parameter-refuse 10 2")}
            << 30 << 1 << QStringLiteral("The instrument keeps the setting \"Minutes until standby mode: 1\".");
        // The write has no usable answer and the read that should settle it fails as well. What
        // the service holds is then unknown, so the page keeps the 115 asked for and the notice
        // names no value.
        QTest::newRow("the answer lost and the time not read back: as asked, not confirmed")
            << Dimmer
            << QStringList{QStringLiteral("fault status value=2 next=1 code=0x400a0e10"), QStringLiteral("parameter-fail 9")}
            << 115 << 115 << QStringLiteral("The instrument did not confirm every new time.");
    }
    void refusedTimeOnBackIsToldAndShown()
    {
        QFETCH(Which, which);
        QFETCH(QStringList, lines);
        QFETCH(int, kept);
        QFETCH(int, shown);
        QFETCH(QString, message);
        // A failed comparison returns from the test early; the guard lifts the refusals on that
        // way out too.
        auto restore = qScopeGuard([this] {
            m_sim.control(QStringLiteral("parameter-refuse none"));
            m_sim.control(QStringLiteral("parameter-fail none"));
        });
        QWidget parent;
        auto* page = new SettingsPowerOptionsPage(&parent);
        parent.show();
        QSignalSpy popups(page, &SettingsPage::noticeForOperator);
        QSignalSpy previous(page, &SettingsPage::previousPage);
        QVERIFY(SliderGestures::dragTo(slider(page, which), 115));
        // A second edit that the service does take. It is written after the refused one, so it
        // shows that a refusal does not end the sequence.
        QVERIFY(SliderGestures::dragTo(slider(page, PowerOff), 90));
        for (const QString& line : lines)
            m_sim.control(line);
        tapBack(page);
        // The page does not ask to be left while there is something to tell, and several written
        // times still make one notice.
        QCOMPARE(previous.count(), 0);
        QCOMPARE(popups.count(), 1);
        QCOMPARE(popups.first().at(0).toString(), QStringLiteral("Power Saving Not Changed"));
        QCOMPARE(popups.first().at(1).toString(), message);
        QCOMPARE(held(which), kept);
        QCOMPARE(sliderRow(page, which)->getValue(), shown);
        if (message.startsWith(QLatin1String("The instrument keeps"))) {
            // The slider's own words: "Never" at its top, else the number it shows.
            const char* label = shown == 120 ? "labelMaxText" : "labelEntryField";
            const QString onSlider = sliderRow(page, which)->findChild<KLabel*>(QLatin1String(label))->text();
            // The notice ends with a colon, the value, a quote and a full stop. Taking the value
            // from the label on the slider proves that both say the same, not merely that each
            // matches the table.
            QVERIFY2(message.endsWith(QStringLiteral(": %1\".").arg(onSlider)), qPrintable(onSlider));
        }
        // The time taken stays taken.
        QCOMPARE(stored(PARAMETER_DEFAULT_POWER_OFF_TIME), QStringLiteral("5400"));
        QCOMPARE(held(PowerOff), 5400);
        // Even with the service willing again, the second Back sends nothing. A refused time has
        // been replaced by the one read back, and an unconfirmed one is not tried again.
        m_sim.control(QStringLiteral("parameter-refuse none"));
        m_sim.control(QStringLiteral("parameter-fail none"));
        const int before = writes();
        tapBack(page);
        QCOMPARE(previous.count(), 1);
        QCOMPARE(writes(), before);
    }

    // The service changes one time while the operator has edited the other
    // two: the page shows the service's time, and Back still writes the
    // operator's others.
    void serviceChangeOfOneTimeKeepsTheOtherEdits_data()
    {
        QTest::addColumn<Which>("changed");
        QTest::newRow("the service changes the dimmer time") << Dimmer;
        QTest::newRow("the service changes the standby time") << Standby;
        QTest::newRow("the service changes the power-off time") << PowerOff;
    }
    void serviceChangeOfOneTimeKeepsTheOtherEdits()
    {
        QFETCH(Which, changed);
        // The operator's positions and the seconds they store; the service's time and its position.
        const int edited[] = {115, 20, 90};
        // The stored forms of the positions above: 115 s stays 115, 20 minutes are 1200 s and 90
        // minutes are 5400 s. On the service's side 900 s is position 15 and 2700 s is position
        // 45. They all differ from the defaults set in init().
        const int editedSeconds[] = {115, 1200, 5400};
        const int service[] = {45, 900, 2700};
        const int servicePosition[] = {45, 15, 45};
        const QList<Which> all{Dimmer, Standby, PowerOff};
        QWidget parent;
        auto* page = new SettingsPowerOptionsPage(&parent);
        parent.show();
        for (Which which : all) {
            if (which != changed)
                QVERIFY(SliderGestures::dragTo(slider(page, which), edited[which]));
        }
        // As the instrument announces it: the time stored on its side, its
        // settings bit in the next status.
        m_sim.control(QStringLiteral("parameter-set %1 %2").arg(parameterOf(changed)).arg(service[changed]));
        SystemStatus status;
        status.setSystemState(STATE_INIT);
        // The three times have neighbouring bits in the order of Which: bit 16 for the dimmer, 17
        // for standby and 18 for power off.
        status.setSettingsBits(1u << (16 + int(changed)));
        DataManager::instance()->setSystemStatus(status);
        // Checked without waiting, so the new time has to be read and shown before setSystemStatus
        // returns.
        QCOMPARE(held(changed), service[changed]);
        QCOMPARE(sliderRow(page, changed)->getValue(), servicePosition[changed]);
        for (Which which : all) {
            // Reloading one time must not reset the other two rows to what the service holds for
            // them.
            if (which != changed)
                QCOMPARE(sliderRow(page, which)->getValue(), edited[which]);
        }
        QVERIFY(page->hasPendingEdits());

        m_sim.clearHistory();
        tapBack(page);
        QList<QByteArray> expected;
        // This list hides the class's writes() for the rest of the test. Its entry for the changed
        // time is built but left out below, since a time that came from the service is not an edit
        // to send back.
        const QList<QByteArray> writes = backWrites(editedSeconds[0], editedSeconds[1], editedSeconds[2]);
        for (Which which : all) {
            if (which != changed)
                expected << writes.at(which);
        }
        QCOMPARE(m_sim.history(0x400a0e10), expected);
        for (Which which : all) {
            QCOMPARE(stored(parameterOf(which)),
                     QString::number(which == changed ? service[which] : editedSeconds[which]));
        }
    }

    void leavingByTheGoHomeCornerStillWritesTheEdits()
    {
        ScreenMaster master;
        QWidget* screen = master.onAddScreenToStack(CONFIG_MAIN_SCREEN_ID);
        QVERIFY(screen);
        // The screen owns the page and destroys it on the way home. The QPointer turns null at
        // that moment, which is how the test knows the page has gone.
        QPointer<SettingsPowerOptionsPage> page = new SettingsPowerOptionsPage(screen);
        page->show();
        QVERIFY(SliderGestures::dragTo(slider(page, PowerOff), 120));
        // The drag to never is still unsent, so the write found afterwards must come from leaving.
        QCOMPARE(stored(PARAMETER_DEFAULT_POWER_OFF_TIME), QStringLiteral("3600"));

        m_sim.clearHistory();
        m_clock->advance(1000);
        QTest::mouseClick(qobject_cast<DaddyPanel*>(screen)->hotCorner(), Qt::LeftButton);
        QTRY_VERIFY(!page);
        // One write, with never sent as 0; the two untouched times are not sent.
        QCOMPARE(m_sim.history(0x400a0e10), QList<QByteArray>{backWrites(60, 1800, 0).at(PowerOff)});
        QCOMPARE(stored(PARAMETER_DEFAULT_POWER_OFF_TIME), QStringLiteral("0"));
    }

    // Left by the go-home corner with a time the service does not take: the
    // screen the operator comes to says so, and the user parameters keep
    // what the service holds for the page's next opening.
    void refusalOnLeavingIsToldOnTheNextScreen_data()
    {
        QTest::addColumn<Which>("which");
        QTest::addColumn<QStringList>("lines");
        // The seconds the user parameters must hold once the page has gone. They come from the
        // service's answer to the read and not from the slider, so 9000 stays 9000 although the
        // notice says "Never".
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("message");
        QTest::newRow("the dimmer time refused: kept in seconds")
            << Dimmer << QStringList{QStringLiteral("parameter-refuse 9 2")} << 60
            << QStringLiteral("The instrument keeps the setting \"Seconds until display dims: 60\".");
        QTest::newRow("the standby time refused: kept in minutes")
            << Standby << QStringList{QStringLiteral("parameter-refuse 10 2")} << 1800
            << QStringLiteral("The instrument keeps the setting \"Minutes until standby mode: 30\".");
        // The service holds 0 while the page was opened with 3600 s. The notice has to tell the
        // time read back after the refusal, not the one the page started from.
        QTest::newRow("the power-off time refused while the service holds never")
            << PowerOff << QStringList{QStringLiteral("parameter-set 11 0"), QStringLiteral("parameter-refuse 11 2")} << 0
            << QStringLiteral("The instrument keeps the setting \"Minutes until power off: Never\".");
        QTest::newRow("the dimmer time refused while the service holds 120 s, the slider's never")
            << Dimmer << QStringList{QStringLiteral("parameter-set 9 120"), QStringLiteral("parameter-refuse 9 2")} << 120
            << QStringLiteral("The instrument keeps the setting \"Seconds until display dims: Never\".");
        // 9000 s are 150 minutes, past the slider's top of 120, so the words are the same as for a
        // stored 0.
        QTest::newRow("the standby time refused while the service holds 9000 s, the slider's never")
            << Standby << QStringList{QStringLiteral("parameter-set 10 9000"), QStringLiteral("parameter-refuse 10 2")}
            << 9000 << QStringLiteral("The instrument keeps the setting \"Minutes until standby mode: Never\".");
        QTest::newRow("the power-off time refused while the service holds 7200 s, the slider's never")
            << PowerOff << QStringList{QStringLiteral("parameter-set 11 7200"), QStringLiteral("parameter-refuse 11 2")}
            << 7200 << QStringLiteral("The instrument keeps the setting \"Minutes until power off: Never\".");
        // The last value below the top: 7140 / 60 is 119, and one minute more would read "Never",
        // as the row before shows.
        QTest::newRow("the power-off time refused while the service holds 7140 s: 119 minutes")
            << PowerOff << QStringList{QStringLiteral("parameter-set 11 7140"), QStringLiteral("parameter-refuse 11 2")}
            << 7140 << QStringLiteral("The instrument keeps the setting \"Minutes until power off: 119\".");
        QTest::newRow("the answer lost and the time not read back")
            << Dimmer
            << QStringList{QStringLiteral("fault status value=2 next=1 code=0x400a0e10"), QStringLiteral("parameter-fail 9")}
            << 115 << QStringLiteral("The instrument did not confirm every new time.");
    }
    void refusalOnLeavingIsToldOnTheNextScreen()
    {
        QFETCH(Which, which);
        QFETCH(QStringList, lines);
        QFETCH(int, kept);
        QFETCH(QString, message);
        ScreenMaster master;
        QPointer<SettingsPowerOptionsPage> page = new SettingsPowerOptionsPage(nullptr);
        ConfigMainScreen* screen = TestSupport::openInSettings(master, page);
        QVERIFY(screen);
        QVERIFY(SliderGestures::dragTo(slider(page, which), 115));
        for (const QString& line : lines)
            m_sim.control(line);

        m_clock->advance(1000);
        QTest::mouseClick(screen->hotCorner(), Qt::LeftButton);
        QTRY_VERIFY(!page);
        // The go-home corner leads to the first screen of the stack. The page is already destroyed
        // here, so the notice cannot depend on it.
        QCOMPARE(master.currentScreen(), master.screens().first());
        NotificationPopup* notice = TestSupport::theNoticeOnTop(master, QStringLiteral("Power Saving Not Changed"), message);
        QVERIFY(notice);
        QCOMPARE(held(which), kept);
        // Watches for the notice being destroyed after its OK, as the plain pointer would not show
        // that.
        QPointer<NotificationPopup> guard(notice);
        m_clock->advance(1000);
        QTest::mouseClick(notice->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QTRY_VERIFY(!guard);
    }

    // The instrument's button held on the page with a time not yet sent,
    // and a power action chosen: the time reaches the service before the
    // power command. One the service does not take, or does not answer
    // within the command's time, is said first, and the command goes once
    // the operator has read it.
    void editsAreWrittenBeforeThePowerCommand_data()
    {
        QTest::addColumn<POWER_T>("action");
        QTest::addColumn<Which>("which");
        QTest::addColumn<QStringList>("lines");
        // An empty message means that no notice is expected and the power command goes straight
        // away.
        QTest::addColumn<QString>("message");
        // The one write the service must have received. A refused or unanswered write counts as
        // well, because the history lists what arrived and not what was accepted.
        QTest::addColumn<QByteArray>("write");
        QTest::newRow("power off after a new dimmer time")
            << POWER_SHUTDOWN << Dimmer << QStringList() << QString() << backWrites(115, 1800, 3600).at(Dimmer);
        QTest::newRow("reboot after a standby time the service refuses")
            << POWER_REBOOT << Standby << QStringList{QStringLiteral("parameter-refuse 10 2")}
            << QStringLiteral("The instrument keeps the setting \"Minutes until standby mode: 30\".")
            << backWrites(60, 6900, 3600).at(Standby);
        // The service stays silent on the next write, and the read that would settle it fails too,
        // so the notice can only say that the time was not confirmed.
        QTest::newRow("power off after a dimmer time whose write the service never answers")
            << POWER_SHUTDOWN << Dimmer
            << QStringList{QStringLiteral("fault silent next=1 code=%1").arg(QLatin1String(kSetParameter)),
                           QStringLiteral("parameter-fail 9")}
            << QStringLiteral("The instrument did not confirm every new time.") << backWrites(115, 1800, 3600).at(Dimmer);
    }
    void editsAreWrittenBeforeThePowerCommand()
    {
        QFETCH(POWER_T, action);
        QFETCH(Which, which);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        QFETCH(QByteArray, write);
        PowerRecorder power;
        // The accepted power command is remembered outside the test's own objects, so it is
        // cleared on every way out and cannot reach the next test.
        auto forget = qScopeGuard([] { clearAcceptedPower(); });
        ScreenMaster master;
        QPointer<SettingsPowerOptionsPage> page = new SettingsPowerOptionsPage(nullptr);
        ConfigMainScreen* screen = TestSupport::openInSettings(master, page);
        QVERIFY(screen);
        QVERIFY(SliderGestures::dragTo(slider(page, which), 115));
        QVERIFY(page->hasPendingEdits());
        for (const QString& line : lines)
            m_sim.control(line);
        // What the service had been sent when it answered the power command.
        TestSupport::PowerTakenAndUp taken(m_sim, [&] { return m_sim.history(0x400a0e10); });

        PowerDownPopup* popup = TestSupport::powerDownAsked(master);
        QVERIFY(popup);
        m_clock->advance(1000);
        QTest::mouseClick(popup->findChild<QPushButton*>(action == POWER_REBOOT ? QStringLiteral("BtnReboot")
                                                                                 : QStringLiteral("BtnPowerOff")),
                          Qt::LeftButton);
        if (!message.isEmpty()) {
            // The command must wait for the operator. This is checked before the notice is looked
            // for and again once it is found, so a command sent behind the open notice would fail
            // the test.
            QCOMPARE(m_sim.history(kPower), QList<QByteArray>{});
            NotificationPopup* notice
                = TestSupport::theNoticeOnTop(master, QStringLiteral("Power Saving Not Changed"), message);
            QVERIFY(notice);
            QCOMPARE(master.currentScreen(), screen);
            QCOMPARE(m_sim.history(kPower), QList<QByteArray>{});
            m_clock->advance(1000);
            QTest::mouseClick(notice->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        }
        // Exactly one power command, whether it came straight from the button or after the
        // notice's OK.
        QCOMPARE(m_sim.history(kPower), QList<QByteArray>{powerWord(action)});
        QCOMPARE(taken.atPower(), QList<QByteArray>{write});
        // The outage is said; the page goes with nothing left to write.
        QTRY_VERIFY(!page);
        QTRY_COMPARE(master.currentScreen()->objectName(), QStringLiteral("PowerOutageScreen"));
        // The same single write as at the power command: closing the page afterwards must not send
        // the time again.
        QCOMPARE(m_sim.history(0x400a0e10), QList<QByteArray>{write});
        // Nothing may have been recorded here on any of the ways; the power action goes through
        // the service's command alone.
        QVERIFY(power.calls().isEmpty());
    }

    // Power Off chosen with a standby time the service refuses: the notice
    // said first stays with the operator wherever the screens go, and the
    // choice is never dropped without a word. It goes after OK, also once its
    // screen and the power question have gone (a lock, the lock's way home);
    // Cancel, still usable while the notice is up, calls it off; a notice
    // closed without its OK gives the question back whole.
    void choiceBehindARefusalGoesAfterOkOrIsCalledOff_data()
    {
        QTest::addColumn<QString>("way");
        // Tells whether the power command is expected after the notice has been dealt with.
        QTest::addColumn<bool>("sentOnOk");
        QTest::newRow("a lock, OK over the lock screen") << QStringLiteral("lock") << true;
        QTest::newRow("a lock and its way home, OK on the job list") << QStringLiteral("lock and home") << true;
        QTest::newRow("Cancel while the notice is up") << QStringLiteral("cancel") << false;
        QTest::newRow("the notice closed without its OK") << QStringLiteral("closed") << false;
    }
    void choiceBehindARefusalGoesAfterOkOrIsCalledOff()
    {
        QFETCH(QString, way);
        QFETCH(bool, sentOnOk);
        PowerRecorder power;
        auto forget = qScopeGuard([] { clearAcceptedPower(); });
        ScreenMaster master;
        QPointer<SettingsPowerOptionsPage> page = new SettingsPowerOptionsPage(nullptr);
        // Held by QPointer, like the page and the popups below, because some of the ways destroy
        // them in the middle of the test.
        QPointer<ConfigMainScreen> screen = TestSupport::openInSettings(master, page);
        QVERIFY(screen);
        QVERIFY(SliderGestures::dragTo(slider(page, Standby), 115));
        m_sim.control(QStringLiteral("parameter-refuse 10 2"));
        TestSupport::PowerTakenAndUp taken(m_sim, [&] { return m_sim.history(0x400a0e10); });
        const QString header = QStringLiteral("Power Saving Not Changed");
        // The slider was left at 115, but the service refuses that and still holds 1800 s, so the
        // notice speaks of 30 minutes.
        const QString message = QStringLiteral("The instrument keeps the setting \"Minutes until standby mode: 30\".");

        QPointer<PowerDownPopup> popup = TestSupport::powerDownAsked(master);
        QVERIFY(popup);
        m_clock->advance(1000);
        QTest::mouseClick(popup->findChild<QPushButton*>(QStringLiteral("BtnPowerOff")), Qt::LeftButton);
        QPointer<NotificationPopup> notice = TestSupport::theNoticeOnTop(master, header, message);
        QVERIFY(notice);
        QCOMPARE(m_sim.history(kPower), QList<QByteArray>{});
        if (way == QLatin1String("lock") || way == QLatin1String("lock and home")) {
            API_SignalMaster::instance()->emitLockStarted();
            QTRY_COMPARE(master.currentScreen()->objectName(), QStringLiteral("LockScreen"));
            if (way == QLatin1String("lock and home")) {
                // The lock's end goes home, taking the settings and the question with them.
                API_SignalMaster::instance()->emitGoHome();
                QTRY_VERIFY(!screen);
                QCOMPARE(master.currentScreen(), master.homeScreen());
            }
        } else if (way == QLatin1String("cancel")) {
            auto* cancel = popup->findChild<QPushButton*>(QStringLiteral("BtnCancel"));
            // Cancel sits on the question underneath the notice, and it must work without the
            // notice being answered first.
            QVERIFY2(cancel->isEnabled(), "the operator cannot call the power command off while the notice is up");
            QTest::mouseClick(cancel, Qt::LeftButton);
            QTRY_VERIFY(!popup);
        } else {
            // Closed by its screen as any popup of its own.
            screen->onCloseAllPopups();
            QTRY_VERIFY(!notice);
        }

        if (way != QLatin1String("closed")) {
            // Still told, on the screen the operator is on now.
            notice = TestSupport::theNoticeOnTop(master, header, message);
            QVERIFY(notice);
            m_clock->advance(1000);
            QTest::mouseClick(notice->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
            QTRY_VERIFY(!notice);
        }
        // The list is exact in both directions: one command when OK releases it, and none after
        // Cancel or a notice that was merely closed.
        QCOMPARE(m_sim.history(kPower), sentOnOk ? QList<QByteArray>{powerWord(POWER_SHUTDOWN)} : QList<QByteArray>{});
        if (sentOnOk) {
            // The time went first, as the operator left it.
            QCOMPARE(taken.atPower(), QList<QByteArray>{backWrites(60, 6900, 3600).at(Standby)});
            QTRY_COMPARE(master.currentScreen()->objectName(), QStringLiteral("PowerOutageScreen"));
        } else if (way == QLatin1String("closed")) {
            // The question is back whole: Power Off asks again and goes.
            QVERIFY(popup && popup->isVisible());
            // The buttons may come back only after some events have run, hence the wait. The name
            // in the message tells which one stayed disabled.
            for (const char* name : {"BtnPowerOff", "BtnReboot", "BtnCancel"})
                QTRY_VERIFY2(popup->findChild<QPushButton*>(QLatin1String(name))->isEnabled(), name);
            // With the refusal lifted, nothing has to be said first, and the second tap on Power
            // Off sends the command directly.
            m_sim.control(QStringLiteral("parameter-refuse none"));
            m_clock->advance(1000);
            QTest::mouseClick(popup->findChild<QPushButton*>(QStringLiteral("BtnPowerOff")), Qt::LeftButton);
            QCOMPARE(m_sim.history(kPower), QList<QByteArray>{powerWord(POWER_SHUTDOWN)});
            QTRY_VERIFY(!popup);
        } else {
            // After Cancel the operator is still in the settings, with no outage screen.
            QCOMPARE(master.currentScreen(), screen.data());
        }
        QVERIFY(power.calls().isEmpty());
    }
};

VELMARIN_TEST_MAIN(tst_SettingsPowerOptionsPage)
#include "tst_settingspoweroptionspage.moc"

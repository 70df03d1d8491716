// A press of the measure key, or a tap that reached a measure button, on a
// screen that measures or calibrates while something lies over it (the
// service's text message, a notice of the screen manager, an issue's popup,
// the calibrating or the lock overlay): nothing starts and the service hears
// nothing of it. Once the operator has answered the cover, the same press
// starts the operation, and the service hears that once. The whole program
// against a real service-sim.

#include "CalibrationPopup.h"
#include "CalibrationWizardPage.h"
#include "CalibrationWizardPageContainer.h"
#include "CalibrationWizardScreen.h"
#include "ClickableLabel.h"
#include "DaddyPanel.h"
#include "DataManager.h"
#include "FlowFixture.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "NotificationPopup.h"
#include "ScreenMaster.h"
#include "SelfTestScreen.h"
#include "TargetingScreen.h"
#include "TestSupport.h"
#include "XPushButton.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTest>

#include <functional>

namespace {
constexpr long kState = 0x10000000;
constexpr long kPressureSensor = 0x400a0500;
constexpr long kCalibrate = 0x60000021;
constexpr long kMeasure = 0x41000000;
constexpr long kSelfTest = 0x60000101;
constexpr long kTargetingStart = 0x41000200;
// Every command with which a press begins what it starts, named.
const QList<QPair<long, const char*>> kPressCommands{{kPressureSensor, "pressure sensors read"},
                                                     {kCalibrate, "calibration"},
                                                     {kMeasure, "measurement"},
                                                     {kSelfTest, "self test"},
                                                     {kTargetingStart, "targeting start"}};

const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "set calibration.duration_ms 300\n"
                         "set calibration.calculating_ms 100\n"
                         "set refcheck.duration_ms 300\n"
                         "set measurement.measuring_ms 200\n"
                         "set measurement.calculating_ms 100\n"
                         "selftest-clear\n"
                         "selftest-add 0 100 TEMPERATURE TESTS\n"
                         "switches 1 1 1\n"
                         "job-add f1 Fender size=200\n";

// A "Low Storage" notice, raised on the hub as from anywhere.
constexpr int kIssueLowStorage = 2047;

enum Cover { TextMessage, Notice, IssuePopup, CalibratingOverlay, LockOverlay };

// Where the press is made, and what it starts there.
struct Station {
    SCREEN_ID_T screen;
    // The button tapped; empty: the measure key.
    QString button;
    // The command that tells the service the operation has started.
    long started;
    // The operation has run to where the next one may start.
    std::function<bool(FlowFixture&, DaddyPanel*)> ended;
};

bool calibrated(FlowFixture&, DaddyPanel* screen)
{
    auto* step = qobject_cast<CalibrationWizardScreen*>(screen);
    return step && step->state() == CALIBRATION_REFERENCE_CHECK_STATE;
}

bool wizardGone(FlowFixture& flow, DaddyPanel* screen)
{
    return !screen && flow.top() && !qobject_cast<CalibrationWizardScreen*>(flow.top());
}

bool selfTestsDone(FlowFixture& flow, DaddyPanel*)
{
    auto* run = qobject_cast<SelfTestScreen*>(flow.top());
    QWidget* ok = run ? run->findChild<QWidget*>(QStringLiteral("okBtn")) : nullptr;
    return ok && ok->isVisible();
}

bool measured(FlowFixture& flow, DaddyPanel*)
{
    TargetingScreen* targeting = flow.targeting();
    return targeting && !targeting->isMeasurementInFlight()
           && !DataManager::isMeasurementInProgress(DataManager::instance()->getSystemStatus().getSystemState());
}

bool targetingRuns(FlowFixture& flow, DaddyPanel*)
{
    TargetingScreen* targeting = flow.targeting();
    return targeting && targeting->isLoopRunning();
}

const QHash<QString, Station>& stations()
{
    static const QHash<QString, Station> table{
        {QStringLiteral("calibration, measure key"), {CAL_WIZARD_STEPS_INSTRUCTIONS_ID, {}, kCalibrate, calibrated}},
        {QStringLiteral("calibration, header button"),
         {CAL_WIZARD_STEPS_INSTRUCTIONS_ID, QStringLiteral("BtnCalibrate"), kCalibrate, calibrated}},
        {QStringLiteral("calibration, page button"),
         {CAL_WIZARD_STEPS_INSTRUCTIONS_ID, QStringLiteral("btnCalibrate"), kCalibrate, calibrated}},
        {QStringLiteral("reference check, measure key"),
         {CAL_WIZARD_STEPS_REF_CHECK_INSTRUCTIONS_ID, {}, kMeasure, wizardGone}},
        {QStringLiteral("self test, measure key"),
         {CAL_WIZARD_STEPS_SELF_TEST_WHITE_INSTRUCTIONS_ID, {}, kSelfTest, selfTestsDone}},
        {QStringLiteral("targeting, measure key"), {TARGETING_SCREEN_ID, {}, kMeasure, measured}},
        {QStringLiteral("targeting, measurement button"),
         {TARGETING_SCREEN_ID, QStringLiteral("BtnMeasure"), kMeasure, measured}},
        {QStringLiteral("job details, measure key"), {JOB_MEASURE_SCREEN_ID, {}, kTargetingStart, targetingRuns}},
        {QStringLiteral("job details, Measure"),
         {JOB_MEASURE_SCREEN_ID, QStringLiteral("BtnNext"), kTargetingStart, targetingRuns}},
    };
    return table;
}

const char* coverName(Cover cover)
{
    switch (cover) {
    case TextMessage:
        return "the service's text message";
    case Notice:
        return "a notice of the screen manager";
    case IssuePopup:
        return "an issue's popup";
    case CalibratingOverlay:
        return "the calibrating overlay";
    case LockOverlay:
        return "the lock overlay";
    }
    return "?";
}

NotificationPopup* shownNotification(QWidget* window, const QString& text)
{
    for (NotificationPopup* popup : window->findChildren<NotificationPopup*>()) {
        if (popup->messageText() == text && popup->isVisible())
            return popup;
    }
    return nullptr;
}
} // namespace

class tst_PressUnderCover : public QObject
{
    Q_OBJECT

private:
    FlowFixture m_flow;
    int m_texts = 0;

    // What the service heard of a press since the history was cleared.
    QString heardOfPress() const
    {
        QStringList heard;
        for (const auto& command : kPressCommands) {
            const int times = m_flow.history(command.first).size();
            if (times > 0)
                heard << QStringLiteral("%1 x%2").arg(QLatin1String(command.second)).arg(times);
        }
        return heard.join(QStringLiteral(", "));
    }

    // Whatever a press handed to the back end has reached the service: the
    // back end's own polls, queued behind it, have come twice since.
    bool backEndCaughtUp()
    {
        const int before = m_flow.received(kState);
        return QTest::qWaitFor([&] { return m_flow.received(kState) >= before + 2; }, TestSupport::bound(10000));
    }

    // The screen on top, as the operator found it, ready for a press.
    DaddyPanel* open(const Station& station)
    {
        DataManager* data = DataManager::instance();
        if (station.screen == TARGETING_SCREEN_ID || station.screen == JOB_MEASURE_SCREEN_ID)
            data->setActiveJob(data->findJobByName(QStringLiteral("Fender")));
        QPointer<DaddyPanel> screen(qobject_cast<DaddyPanel*>(m_flow.master()->onAddScreenToStack(station.screen)));
        if (!screen || !QTest::qWaitFor([&] { return !screen || (m_flow.top() == screen && screen->GetActiveStatus()); },
                                        TestSupport::bound(10000)))
            return nullptr;
        // The wizard's operator reads its pages to the last, which has the
        // page's calibrate button.
        if (auto* step = qobject_cast<CalibrationWizardScreen*>(screen.data())) {
            CalibrationWizardPageContainer* pages = step->pageContainer();
            for (int i = 0; i + 1 < pages->getNumberOfPages(); ++i) {
                if (!m_flow.tap(pages->page(i)->findChild<ClickableLabel*>(QStringLiteral("BtnPageRight")))
                    || !QTest::qWaitFor([&] { return pages->page(i + 1)->mapTo(pages, QPoint(0, 0)).x() == 0; },
                                        TestSupport::bound(5000)))
                    return nullptr;
            }
        }
        return screen;
    }

    // Nothing over the screen but what it had, and its press would be taken.
    // The targeting screen's start has been read back too: the data manager
    // holds the service's targeting state.
    bool readyForPress(DaddyPanel* screen) const
    {
        auto* targeting = qobject_cast<TargetingScreen*>(screen);
        return m_flow.top() == screen && screen->GetActiveStatus()
               && (!targeting
                   || (targeting->isLoopRunning() && targeting->isDebounced()
                       && DataManager::instance()->getSystemStatus().getSystemState() == STATE_TARGETING));
    }

    // Until the screen is ready for a press or gone. What the data manager
    // posted of the state it holds has reached the screen then: delivered
    // later, that change of the state would close a calibrating overlay laid
    // over the screen, as every change of the state does.
    bool waitForPress(const QPointer<DaddyPanel>& screen)
    {
        const bool ready = QTest::qWaitFor([&] { return !screen || readyForPress(screen); }, TestSupport::bound(10000));
        QCoreApplication::sendPostedEvents();
        return ready;
    }

    // The cover, shown over the screen on top.
    QWidget* cover(Cover kind, DaddyPanel* screen)
    {
        QPointer<QWidget> shown;
        const QString text = QStringLiteral("Filter change due %1").arg(++m_texts);
        switch (kind) {
        case TextMessage:
            if (!m_flow.control(QStringLiteral("parameter-set %1 %2").arg(PARAMETER_TEXT_MESSAGE).arg(text)))
                return nullptr;
            break;
        case Notice:
            m_flow.master()->onShowNotice(QStringLiteral("Service"), text);
            break;
        case IssuePopup:
            API_SignalMaster::instance()->emitMeasurementIssue(kIssueLowStorage);
            break;
        case CalibratingOverlay:
            screen->onShowCalScreen();
            break;
        case LockOverlay:
            screen->onShowLockScreen();
            break;
        }
        (void)QTest::qWaitFor(
            [&] {
                if (kind == CalibratingOverlay)
                    shown = screen->calScreen();
                else if (kind == LockOverlay)
                    shown = screen->lockScreen();
                else if (kind == IssuePopup)
                    shown = shownNotification(m_flow.master(), QStringLiteral("Low Storage"));
                else
                    shown = shownNotification(m_flow.master(), text);
                return shown && shown->isVisible();
            },
            TestSupport::bound(10000));
        return shown;
    }

    // The operator answers the cover: its OK, or the overlay's end.
    bool answer(Cover kind, DaddyPanel* screen, QWidget* shown)
    {
        if (kind == CalibratingOverlay) {
            screen->onCloseCalScreen();
            return true;
        }
        if (kind == LockOverlay) {
            screen->onCloseLockScreen();
            return true;
        }
        return m_flow.tap(shown->findChild<QWidget*>(QStringLiteral("Btn")));
    }

    // The press itself. Under a cover a tap reaches the button only when
    // the cover is not where it is counted; it is sent to the button.
    void press(const Station& station, DaddyPanel* screen, bool byFinger)
    {
        if (station.button.isEmpty()) {
            QTest::keyClick(screen, Qt::Key_Return);
            return;
        }
        QWidget* button = screen->findChild<QWidget*>(station.button);
        QVERIFY2(button, qPrintable(station.button));
        if (byFinger)
            QVERIFY2(m_flow.tap(button), m_flow.why());
        else
            QTest::mouseClick(button, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        SelfTestScreen::setStartDelay(0);
        QVERIFY2(m_flow.start(QString::fromLatin1(kScenario)), m_flow.why());
    }

    void init()
    {
        QVERIFY2(m_flow.reset(), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
    }

    void cleanupTestCase() { m_flow.finish(); }

    void pressUnderACoverStartsNothing_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<int>("cover");
        const QStringList names{QStringLiteral("calibration, measure key"),
                                QStringLiteral("calibration, header button"),
                                QStringLiteral("calibration, page button"),
                                QStringLiteral("reference check, measure key"),
                                QStringLiteral("self test, measure key"),
                                QStringLiteral("targeting, measure key"),
                                QStringLiteral("targeting, measurement button"),
                                QStringLiteral("job details, measure key"),
                                QStringLiteral("job details, Measure")};
        for (const QString& name : names) {
            for (Cover c : {TextMessage, Notice, IssuePopup, CalibratingOverlay, LockOverlay})
                QTest::newRow(qPrintable(name + QStringLiteral(" under ") + QLatin1String(coverName(c))))
                    << name << int(c);
        }
    }

    void pressUnderACoverStartsNothing()
    {
        QFETCH(QString, station);
        QFETCH(int, cover);
        QVERIFY(stations().contains(station));
        const Station& at = stations().value(station);
        QPointer<DaddyPanel> screen(open(at));
        QVERIFY2(screen, qPrintable(QStringLiteral("not opened: ") + m_flow.stackNames().join(QLatin1Char(' '))));
        QVERIFY(waitForPress(screen));
        QVERIFY(screen);

        QPointer<QWidget> shown(this->cover(Cover(cover), screen));
        QVERIFY2(shown, coverName(Cover(cover)));
        QVERIFY2(m_flow.coversAgree(), m_flow.why());
        const QVector<QWidget*> covers = screen->covers();
        QVERIFY(m_flow.control(QStringLiteral("history-clear")));
        QElapsedTimer sincePress;
        sincePress.start();
        press(at, screen, false);
        QVERIFY(screen);
        QVERIFY2(backEndCaughtUp(), "the back end stopped polling");
        QCOMPARE(heardOfPress(), QString());
        QVERIFY2(m_flow.top() == screen, qPrintable(m_flow.stackNames().join(QLatin1Char(' '))));
        QVERIFY(!screen->isCloseRequested());
        QCOMPARE(screen->covers(), covers);

        // Answered, the same press starts the operation, once.
        QVERIFY2(answer(Cover(cover), screen, shown), m_flow.why());
        QTRY_VERIFY(screen && screen->covers().isEmpty());
        if (auto* button = qobject_cast<XPushButton*>(screen->findChild<QWidget*>(at.button)))
            QVERIFY(QTest::qWaitFor([&] { return sincePress.elapsed() > button->debounceTime(); }));
        QVERIFY(waitForPress(screen));
        QVERIFY(screen);
        press(at, screen, true);
        auto* step = qobject_cast<CalibrationWizardScreen*>(screen.data());
        if (step && step->calibrationPopup()) {
            // Its 3-2-1 at once.
            for (int i = 0; i < 3; ++i)
                QVERIFY(QMetaObject::invokeMethod(step->calibrationPopup()->countdownTimer(), "timeout"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_flow.history(at.started).size(), 1, 15000);
        QVERIFY2(QTest::qWaitFor([&] { return at.ended(m_flow, screen); }, TestSupport::bound(15000)),
                 qPrintable(m_flow.stackNames().join(QLatin1Char(' '))));
        QCOMPARE(m_flow.history(at.started).size(), 1);
    }

    // A row starts from what the operator finds after a clean start, not
    // from what the row before left: its targeting screen is destroyed, and
    // the end of the service's targeting has been read back and has reached
    // the screens. Read in the next row, that state change closed the
    // calibrating overlay laid over that row's screen.
    void aRowLeavesNothingToTheNext()
    {
        DataManager* data = DataManager::instance();
        QPointer<DaddyPanel> targeting(open(stations().value(QStringLiteral("targeting, measure key"))));
        QVERIFY2(targeting, qPrintable(m_flow.stackNames().join(QLatin1Char(' '))));
        QVERIFY(waitForPress(targeting));
        QVERIFY(targeting);

        QVERIFY2(m_flow.reset(), m_flow.why());
        QVERIFY2(!targeting, "the last row's targeting screen outlived it");
        QCOMPARE(int(data->getSystemStatus().getSystemState()), int(STATE_INIT));

        QPointer<DaddyPanel> details(open(stations().value(QStringLiteral("job details, measure key"))));
        QVERIFY2(details, qPrintable(m_flow.stackNames().join(QLatin1Char(' '))));
        QPointer<QWidget> overlay(cover(CalibratingOverlay, details));
        QVERIFY(overlay);
        // The service's state read twice more, unchanged: the overlay stays.
        QVERIFY2(backEndCaughtUp(), "the back end stopped polling");
        QVERIFY(details && overlay);
        QCOMPARE(details->covers(), QVector<QWidget*>{overlay.data()});
    }
};

VELMARIN_TEST_MAIN(tst_PressUnderCover)
#include "tst_pressundercover.moc"

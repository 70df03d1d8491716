/*
 * Runs the tests of one kind in sequence and shows their results in a list. The start timer leads
 * to doNextTest(), which claims a test in m_pending and waits for the instrument to be idle;
 * onIdle() then triggers it. The test ends in onTestComplete() with a result or in
 * abandonPendingTest() without one, and either frees m_pending before the next is claimed. When an
 * error popup is shown, m_continuePopup holds the run until that popup closes. After the last test
 * the heading changes and the OK button appears, which reports the group and closes the screen.
 */
#include "SelfTestScreen.h"

#include "DataManager.h"
#include "GUIAPI.h"
#include "MeasureAPI.h"
#include "SelfTestListItem.h"
#include "SelfTestPopup.h"
#include "StringTables.h"
#include "ScreenMaster.h"

#include "ui_SelfTestScreen.h"

#include <QListWidgetItem>

#include <atomic>

namespace {
const unsigned int kResultCanceled = 3;
const unsigned int kFirstErrorResult = 1001;
std::atomic<int> s_startDelayMs{SelfTestScreen::kStartDelayMs};
} // namespace

void SelfTestScreen::setStartDelay(int ms)
{
    // A negative delay becomes 0, so the first test starts as soon as the event loop runs. Screens
    // already built keep the delay they read in their constructor.
    s_startDelayMs = qMax(0, ms);
}

SelfTestScreen::SelfTestScreen(SELF_TEST_TYPE type, QWidget* parent)
    : DaddyPanel(parent)
    , ui(new Ui::SelfTestScreen)
    , m_timer(this)
    , m_idleWait(this)
    , m_testType(type)
{
    m_tests = DataManager::instance()->getTests(type);
    ui->setupUi(this);
    setObjectName(QStringLiteral("SelfTestScreen"));
    setGeometry(0, 0, 320, 480);
    ui->okBtn->hide();
    ui->testList->setBackgroundStyleSheet(QStringLiteral("background-color: rgb(230, 231, 232);"));
    ui->testList->setShadowsEnabled(false);
    connect(API_SignalMaster::instance(), &API_SignalMaster::SelfTestTestComplete, this,
            &SelfTestScreen::onTestComplete);
    connect(API_SignalMaster::instance(), &API_SignalMaster::OperationIssue, this, &SelfTestScreen::onOperationIssue);
    connect(&m_idleWait, &IdleStateWait::idle, this, &SelfTestScreen::onIdle);
    connect(&m_idleWait, &IdleStateWait::timedOut, this, &SelfTestScreen::onIdleTimedOut);
    // What was said of a test may be read over another screen (the lock's).
    if (ScreenMaster* master = screenManager()) {
        connect(master, &ScreenMaster::noticeGone, this, [this](PopupPanel* notice, bool answered) {
            if (answered)
                onNoticeRead(notice);
        });
    }
    ui->labelText->setText(getStringFromList(type, SELF_TEST_TYPES_TABLE));
    const QVector<TEST> all = DataManager::instance()->getAllTests();
    for (const TEST& test : all) {
        // Every test gets a row, not just those in m_tests. A white-tile run starts all rows at 0,
        // while the other kinds show the results already held.
        const unsigned int shown = type == SELF_TEST_WHITE_TILE ? 0u : test.result;
        ui->testList->addWidget(new SelfTestListItem(test.description, shown, this));
        ui->testList->scrollToTop();
    }
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SelfTestScreen::onStartTests);
    m_timer.start(s_startDelayMs);
}

SelfTestScreen::~SelfTestScreen()
{
    delete ui;
}

void SelfTestScreen::showEvent(QShowEvent* event)
{
    DaddyPanel::showEvent(event);
}

QVector<SelfTestListItem*> SelfTestScreen::rows() const
{
    QVector<SelfTestListItem*> out;
    for (int i = 0; i < ui->testList->count(); ++i) {
        if (auto* row = qobject_cast<SelfTestListItem*>(ui->testList->itemWidget(ui->testList->item(i))))
            out << row;
    }
    return out;
}

// Finds the first row with this description and, as a side effect, scrolls it into view, so a
// result being set is also seen. Null when no row matches; callers check for it.
SelfTestListItem* SelfTestScreen::rowOf(const QString& description) const
{
    for (int i = 0; i < ui->testList->count(); ++i) {
        QListWidgetItem* item = ui->testList->item(i);
        auto* row = qobject_cast<SelfTestListItem*>(ui->testList->itemWidget(item));
        if (row && row->getTestName() == description) {
            ui->testList->scrollToItem(item);
            return row;
        }
    }
    return nullptr;
}

void SelfTestScreen::onStartTests()
{
    doNextTest();
}

void SelfTestScreen::closeProgressPopup()
{
    if (!m_selfTestPopup)
        return;
    SelfTestPopup* popup = m_selfTestPopup;
    m_selfTestPopup = nullptr;
    DaddyPanel::onClosePopup(popup);
}

void SelfTestScreen::doNextTest()
{
    if (isCloseRequested() || m_pending >= 0)
        return;
    if (m_testCounter < m_tests.size()) {
        // Claimed before the wait: nothing reached meanwhile takes it again.
        const int index = m_testCounter++;
        const TEST& t = m_tests.at(index);
        m_pending = index;
        m_triggered = false;
        // A test of exactly 1000 ms runs without the popup; one of 1001 ms gets it.
        if (t.approxDuration > uint32_t(kLongTestMs)) {
            closeProgressPopup();
            auto* popup = new SelfTestPopup(mapTestName(t.description), m_testType, parentWidget());
            m_selfTestPopup = popup;
            connect(popup, &PopupPanel::closePopup, this, qOverload<PopupPanel*>(&SelfTestScreen::onClosePopup));
            onAddPopup(popup);
        }
        m_idleWait.start();
        return;
    }
    // Reached when all tests are claimed and ended: with 3 tests, on the call that finds the
    // counter at 3. A visible OK button means the closing text is already set.
    if (!ui->okBtn->isVisible()) {
        closeProgressPopup();
        // Set only for tests that gave no result. A test that failed with an error code still
        // counts as run, so the group is then reported complete.
        if (m_resultMissing)
            ui->labelText->setText(tr("Self Tests Incomplete"));
        else
            ui->labelText->setText(m_testType == SELF_TEST_DEVICE_LIFTED
                                       ? tr("All Tests Complete")
                                       : getStringFromList(m_testType, SELF_TEST_TYPES_COMPLETE_TABLE));
        ui->okBtn->show();
    }
    ++m_testCounter;
}

void SelfTestScreen::onIdle()
{
    if (m_pending < 0 || m_pending >= m_tests.size())
        return;
    // Set before the call, because a completion or refusal that arrives during it would be ignored
    // while this is false.
    m_triggered = true;
    MeasAPI_TriggerSelfTest(m_tests.at(m_pending));
}

void SelfTestScreen::onIdleTimedOut()
{
    if (m_pending < 0)
        return;
    playSoundErrorUser();
    abandonPendingTest(
        sayToOperator(tr("Warning"), tr("The instrument is busy. Please try again"), QStringLiteral("NotificationPopup")));
}

void SelfTestScreen::onNoticeRead(PopupPanel* popup)
{
    // Read here, its closing went on already (onClosePopup).
    if (!m_continuePopup || popup != m_continuePopup.data())
        return;
    m_continuePopup = nullptr;
    doNextTest();
}

void SelfTestScreen::abandonPendingTest(PopupPanel* shown)
{
    if (m_pending < 0)
        return;
    const TEST test = m_tests.at(m_pending);
    m_pending = -1;
    m_triggered = false;
    m_resultMissing = true;
    m_idleWait.stop();
    // There is no result to show, so the row gets 1001, the lowest code treated as an error.
    if (SelfTestListItem* row = rowOf(test.description))
        row->setResult(kFirstErrorResult);
    closeProgressPopup();
    if (shown) {
        m_continuePopup = shown;
        return;
    }
    doNextTest();
}

void SelfTestScreen::onTestComplete(TEST test, uint result)
{
    if (SelfTestListItem* row = rowOf(test.description))
        row->setResult(result);
    // Only the result of the test this screen started moves the run on.
    if (m_pending < 0 || !m_triggered || m_tests.at(m_pending).num != test.num)
        return;
    m_pending = -1;
    m_triggered = false;
    if (result == kSelfTestResultUnread) {
        // Its row says "Error"; the run goes on to the others.
        m_resultMissing = true;
        doNextTest();
        return;
    }
    // A cancel ends the whole run: the next test is not claimed, and OK is the way out.
    if (result == kResultCanceled) {
        ui->labelText->setText(tr("Self Tests Canceled"));
        ui->okBtn->show();
        closeProgressPopup();
        return;
    }
    if (result >= kFirstErrorResult) {
        // Showing the issue may destroy this screen, so the guard must be checked before a member
        // is touched again.
        QPointer<SelfTestScreen> self(this);
        PopupPanel* shown = DaddyPanel::onMeasurementIssue(int(result));
        if (!self)
            return;
        closeProgressPopup();
        if (shown) {
            m_continuePopup = shown;
            return;
        }
        // No popup to close: the run must not stall.
    }
    doNextTest();
}

PopupPanel* SelfTestScreen::onMeasurementIssue(int issue)
{
    QPointer<SelfTestScreen> self(this);
    PopupPanel* shown = DaddyPanel::onMeasurementIssue(issue);
    if (!self)
        return nullptr;
    // Shown over the running test, which goes on: only an issue of that
    // test (onOperationIssue, right after) ends it.
    m_lastIssue = issue;
    m_lastIssuePopup = shown;
    return shown;
}

void SelfTestScreen::onOperationIssue(int issue)
{
    // A refused start, or a state that can no longer be read, ends the test
    // without a result.
    if (m_pending < 0 || !m_triggered)
        return;
    // The popup counts only if it belongs to this issue: after 1005 was shown, an operation issue
    // of 1005 waits for that popup, while 1006 gets null and the run goes on at once.
    PopupPanel* shown = m_lastIssue == issue ? m_lastIssuePopup.data() : nullptr;
    m_lastIssuePopup = nullptr;
    abandonPendingTest(shown);
}

void SelfTestScreen::onClosePopup(PopupPanel* popup)
{
    if (!popup)
        popup = qobject_cast<PopupPanel*>(sender());
    if (!popup)
        return;
    // Decided before the base closes the popup, which may clear the guarded pointer. The next test
    // starts last, after the base has handled the close.
    const bool goOn = m_continuePopup && popup == m_continuePopup.data();
    if (goOn)
        m_continuePopup = nullptr;
    if (popup == m_selfTestPopup.data())
        m_selfTestPopup = nullptr;
    DaddyPanel::onClosePopup(popup);
    if (goOn)
        doNextTest();
}

// State changes during a run do not reach the base class's handling.
void SelfTestScreen::onUpdateSystemState(SYSTEM_STATE_T)
{
}

void SelfTestScreen::on_okBtn_clicked()
{
    API_SignalMaster* hub = API_SignalMaster::instance();
    // The type picks the signal; whatever is neither effect tile nor device lifted reports as
    // white tile.
    switch (m_testType) {
    case SELF_TEST_EFFECT_TILE:
        hub->emitSelfTestReferenceComplete();
        break;
    case SELF_TEST_DEVICE_LIFTED:
        hub->emitSelfTestOtherComplete();
        break;
    default:
        hub->emitSelfTestWhiteComplete();
        break;
    }
    CloseScreen();
}

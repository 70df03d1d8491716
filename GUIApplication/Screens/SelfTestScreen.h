#ifndef SELFTESTSCREEN_H
#define SELFTESTSCREEN_H

#include "DaddyPanel.h"
#include "IdleStateWait.h"
#include "Instrument.h"

#include <QPointer>
#include <QTimer>
#include <QVector>

class SelfTestListItem;
#include "SelfTestPopup.h"

namespace Ui {
class SelfTestScreen;
}

// Runs the self tests of one kind one after the other, lists every test's
// result and reports the end of its group on the hub when OK is pressed.
// One test is started at a time: the next only once the running one has
// a result, its error popup has been closed, or its start failed.
class SelfTestScreen : public DaddyPanel
{
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 2000;
    static constexpr int kLongTestMs = 1000;

    SelfTestScreen(SELF_TEST_TYPE type, QWidget* parent);
    ~SelfTestScreen() override;

    // The delay before the first test of every screen built from now on (tests).
    static void setStartDelay(int ms);

    using DaddyPanel::onClosePopup;
    SELF_TEST_TYPE type() const { return m_testType; }
    QVector<SelfTestListItem*> rows() const;
    SelfTestPopup* progressPopup() const { return m_selfTestPopup; }
    QTimer* startTimer() { return &m_timer; }
    bool isStartPending() const { return m_pending >= 0; }

public slots:
    void onTestComplete(TEST test, uint result);
    void onClosePopup(PopupPanel* popup) override;

protected slots:
    virtual void onStartTests();
    PopupPanel* onMeasurementIssue(int issue) override;
    // An issue that ends the operation this screen started.
    void onOperationIssue(int issue);
    void onUpdateSystemState(SYSTEM_STATE_T systemState) override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_okBtn_clicked();
    void doNextTest();
    // A notice the screen manager kept was read, wherever it lay.
    void onNoticeRead(PopupPanel* popup);

private:
    void onIdle();
    void onIdleTimedOut();
    SelfTestListItem* rowOf(const QString& description) const;
    void closeProgressPopup();
    // The pending test ended without a result of its own: its row shows an
    // error, and the run goes on once the popup shown for it (if any) closes.
    void abandonPendingTest(PopupPanel* shown);

    Ui::SelfTestScreen* ui;
    QVector<TEST> m_tests;
    QTimer m_timer;
    IdleStateWait m_idleWait;
    SELF_TEST_TYPE m_testType;
    QPointer<SelfTestPopup> m_selfTestPopup;
    int m_testCounter = 0;
    // Index of the test claimed and not yet ended, -1 when none is.
    int m_pending = -1;
    bool m_triggered = false;
    // A test of this run ended without a result from the service: the run
    // is then not complete.
    bool m_resultMissing = false;
    // The popup whose closing lets the run go on.
    QPointer<PopupPanel> m_continuePopup;
    // The last issue shown, and its popup: an operation's issue comes right
    // after it is shown.
    int m_lastIssue = 0;
    QPointer<PopupPanel> m_lastIssuePopup;
};

#endif

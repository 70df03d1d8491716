#ifndef FLOWFIXTURE_H
#define FLOWFIXTURE_H

// The whole program in the test's process: the real screen manager,
// offscreen, over the real back end and a real service-sim, driven only as
// the operator would, by taps on named or labelled widgets and key presses,
// with what service-sim received read back through its control port.
//
// One fixture serves a whole test case (the back end's singletons live for
// the process): start() in initTestCase(), reset() in init(). Every action
// returns false when it could not be done and says why in lastError(), so
// a flow reads
//     QVERIFY2(flow.tap("BtnAddJob"), flow.why());
//     QVERIFY2(flow.waitForScreen("TargetingScreen"), flow.why());
// A widget counts as shown when it is visible and not covered at its centre
// by another widget of the window: a tap goes where a finger would land.
// A wait's timeoutMs is a plain build's bound, stretched by the build's
// factor (TestTime.h).

#include "ServiceSimRunner.h"
#include "SettingsNavigator.h"
#include "SettingsPage.h"
#include "TestTime.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <Qt>

#include <memory>

class JobSummaryEditSelectionItem;
class PopupPanel;
class QWidget;
class ScreenMaster;
class SettingsMainPage;
class SoundRecorder;
class TargetingScreen;
class TextMessageRelay;

class FlowFixture
{
public:
    FlowFixture();
    ~FlowFixture();
    FlowFixture(const FlowFixture&) = delete;
    FlowFixture& operator=(const FlowFixture&) = delete;

    // The warning guard, a temporary device root, a sound recorder,
    // service-sim with the scenario (control lines), the back end, the main
    // window shown (the job list starts the link), then the wait until the
    // job list is ready with the service's jobs.
    bool start(const QString& scenario);
    // A file of the demo device tree (an absolute device path such as
    // "/opt/GUI/Keypad/keypad_wifi.xml") copied where the program looks for it.
    bool installDeviceFile(const QString& path);
    // Between flows: home to the job list with no popup, service-sim's
    // faults and payload history cleared, the job list ready again.
    bool reset();
    // Until the job list shows as many jobs as service-sim holds.
    bool waitForJobList(int timeoutMs = 20000);
    // The main window closed (cleanupTestCase()); the sounds ended.
    void finish();

    ServiceSimRunner& sim() { return m_sim; }
    ScreenMaster* master() const { return m_master.get(); }

    // ------------------------------------------------------------ screens
    // The top screen of the stack and its object name.
    QWidget* top() const;
    QString topName() const;
    // The object names of the stacked screens, bottom first.
    QStringList stackNames() const;
    // Until the top screen has this object name.
    bool waitForScreen(const QString& objectName, int timeoutMs = 10000);
    // The popups the top screen holds, oldest first, and the newest.
    QList<PopupPanel*> popups() const;
    PopupPanel* topPopup() const;
    // Until the top screen holds a popup with this object name.
    bool waitForPopup(const QString& objectName, int timeoutMs = 10000);

    // ------------------------------------------------------------ widgets
    // The shown widget with this object name (popups over screens first);
    // null when none is shown.
    QWidget* find(const QString& objectName) const;
    template <typename T> T* find(const QString& objectName) const { return qobject_cast<T*>(find(objectName)); }
    // The shown label or button whose text is exactly text (a job's name in
    // its row, a popup's button).
    QWidget* findText(const QString& text) const;
    bool waitForWidget(const QString& objectName, int timeoutMs = 10000);
    bool waitForText(const QString& text, int timeoutMs = 10000);

    // ------------------------------------------------------------ the finger and the keys
    // A tap on the centre of the shown widget with this name, or text; it
    // must be enabled.
    bool tap(const QString& objectName);
    bool tapText(const QString& text);
    bool tap(QWidget* widget, QPoint at = QPoint(-1, -1));
    // A finger drawn across the widget from one point to another, in steps.
    bool swipe(QWidget* widget, QPoint from, QPoint to, int steps = 8);
    // A key pressed and released on the top screen (it holds the keyboard).
    bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The same in two halves, for a key held while something happens.
    bool keyDown(Qt::Key key);
    bool keyUp(Qt::Key key);

    // ------------------------------------------------------------ jobs
    // From the job list (its completed tab first when asked), the job's row
    // and its actions popup's first button.
    bool openJob(const QString& name, bool completedTab = false);
    // The job details' row with this description, once the details are on
    // top and usable; null before.
    JobSummaryEditSelectionItem* detailsRow(const QString& description) const;

    // ------------------------------------------------------------ targeting
    // The targeting screen on top (also in online mode); null when none.
    TargetingScreen* targeting() const;
    // Once the targeting screen takes a trigger again (its loop running, no
    // popup, past the refusal window), the measure key or the measurement
    // button; then until the service has exactly one more measurement. The
    // data manager's mirror of the last measurement's end may lag the
    // screen's readiness by a tick, so a refused trigger is given again.
    bool measure(bool byKey = true);

    // ------------------------------------------------------------ calibration
    // From the wizard's first step, the white calibration and the reference
    // check, each by its button, until the wizard has gone.
    bool calibrateThroughTheWizard();

    // ------------------------------------------------------------ what the operator sees
    // What the screens count as covering them is what is shown, and nothing
    // of a screen below lies over the top one (CoverCheck.h).
    bool coversAgree();
    // The targeting screen on top with nothing over it, no measurement or
    // start under way and its job open reads the targeting picture twice
    // within the time; true at once when it is not so placed.
    bool targetingLiveWhenFree(int withinMs = 1000);
    // The service's latest text message, until the operator has answered it
    // by its OK, is shown on one box of the window, which a tap at its
    // centre reaches; true at once when there is none to answer.
    bool textMessageKept();
    // The service's latest text message not yet answered (null when none).
    QString unansweredMessage() const { return m_unansweredMessage; }
    // All of the above.
    bool operatorSeesTheTruth() { return coversAgree() && textMessageKept() && targetingLiveWhenFree(); }

    // ------------------------------------------------------------ settings
    // The settings screen's navigator on top, and its main page; null when
    // the settings screen is not on top.
    SettingsNavigator* settingsNavigator() const;
    SettingsMainPage* settingsMainPage() const;
    // Until a settings page of this kind is on top and the one below has
    // slid away; null when none comes.
    template <typename Page> Page* waitForSettingsPage(int timeoutMs = 5000)
    {
        auto ready = [this] {
            SettingsNavigator* n = settingsNavigator();
            if (!n || !qobject_cast<Page*>(n->topPage()))
                return false;
            SettingsPage* below = n->pages().value(n->pages().size() - 2);
            return !below || !below->isVisible();
        };
        return QTest::qWaitFor(ready, TestSupport::bound(timeoutMs)) ? qobject_cast<Page*>(settingsNavigator()->topPage()) : nullptr;
    }
    // A settings row, scrolled into view, tapped a finger's width from its
    // left edge once it is shown there.
    bool tapSettingsRow(QWidget* row);

    // ------------------------------------------------------------ the service's side
    // How many commands of this code came, the payload of the last one, and
    // every payload since the last reset().
    int received(long code) const;
    QByteArray last(long code) const;
    QList<QByteArray> history(long code) const;
    // service-sim started again on its ports with its scenario; then until
    // the link is back, the data manager has synchronised again and the job
    // list shows the service's jobs (a tap before that may find its job gone).
    bool restartService(int timeoutMs = 20000);
    // One control line; false unless answered OK.
    bool control(const QString& line);

    // Why the last action that returned false failed.
    QString lastError() const { return m_error; }
    const char* why() const;

private:
    bool failWith(const QString& reason);
    QList<QWidget*> layers() const;
    bool isShown(QWidget* widget) const;
    QString describe(QWidget* widget) const;
    // The message boxes of the latest text message tell the fixture of their OK.
    void watchMessageBoxes();

    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    std::unique_ptr<ScreenMaster> m_master;
    // Hears the data manager's text messages, in this thread.
    std::unique_ptr<QObject> m_messageWatch;
    // In the data manager's thread.
    QPointer<TextMessageRelay> m_textRelay;
    QString m_unansweredMessage;
    QString m_error;
    mutable QByteArray m_errorText;
};

#endif

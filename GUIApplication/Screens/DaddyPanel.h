#ifndef DADDYPANEL_H
#define DADDYPANEL_H

#include "EditRefusal.h"
#include "Instrument.h"
#include "PopupPanel.h"
#include "ScreenIds.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QRect>
#include <QTimer>
#include <QVector>

#include <functional>
#include <optional>

class Job;
class ScreenMaster;
class QGraphicsOpacityEffect;

typedef enum _TRANSITION_EFFECT_T {
    TRANSITION_EFFECT_POP = 0,
    TRANSITION_EFFECT_SLIDE = 1,
    TRANSITION_EFFECT_FADE = 2,
    NUM_TRANSITION_EFFECTS = 3
} TRANSITION_EFFECT_T;

// In and out values pair by number: a screen leaves the way it came.
typedef enum _TRANSITION_DIRECTION_T {
    TRANSITION_DIRECTION_IN_LEFT = 0,
    TRANSITION_DIRECTION_IN_RIGHT = 1,
    TRANSITION_DIRECTION_IN_UP = 2,
    TRANSITION_DIRECTION_IN_DOWN = 3,
    NUM_TRANSITION_DIRECTIONS = 4,
    TRANSITION_DIRECTION_OUT_RIGHT = 0,
    TRANSITION_DIRECTION_OUT_LEFT = 1,
    TRANSITION_DIRECTION_OUT_DOWN = 2,
    TRANSITION_DIRECTION_OUT_UP = 3
} TRANSITION_DIRECTION_T;

// Builders of the standard popups and overlays the screen base opens; by
// default the real ones. Tests may register others.
struct DaddyPanelPopupFactory {
    enum NotificationKind { Notification, Error };
    // A notification (or error) popup with its texts set; it offers the
    // signal btnClicked(), which the screen joins to its closing slot.
    std::function<PopupPanel*(QWidget* parent, NotificationKind kind, const QString& btnText,
                              const QString& headerText, const QString& messageText)> notificationPopup;
    std::function<PopupPanel*(QWidget* parent)> powerDownPopup;
    // A lock screen without self-close; an empty title keeps the form's.
    std::function<QWidget*(QWidget* parent, const QString& title)> lockScreen;
    // The sync overlay with its 1500 ms self-close.
    std::function<QWidget*(QWidget* parent)> syncScreen;
};

// The base of every screen in the screen stack.
class DaddyPanel : public VelmarinFullScreenPanel
{
    Q_OBJECT
public:
    // How long Return must be held for the power-down popup.
    static constexpr int kPowerDownHoldMs = 2000;
    static constexpr int kSlideMs = 250;
    static constexpr int kFadeMs = 150;
    // Added to an animation's duration to bound every wait for it.
    static constexpr int kTransitionWaitMarginMs = 500;

    explicit DaddyPanel(QWidget* parent = nullptr);
    DaddyPanel(TRANSITION_DIRECTION_T direction, QWidget* parent);
    DaddyPanel(TRANSITION_EFFECT_T effect, QWidget* parent);
    ~DaddyPanel() override;

    static void setPopupFactory(const DaddyPanelPopupFactory& factory);
    static DaddyPanelPopupFactory popupFactory();

    void GotoScreen(SCREEN_ID_T screenId);
    void CloseAndGotoScreen(SCREEN_ID_T screenId);
    void GotoSyncScreen();
    bool GetActiveStatus() const { return m_ActiveStatus; }
    bool isScreenClosing() const { return m_ScreenIsClosing; }
    // The screen asked the stack to close or replace it, or to go home
    // (through the closing operations or by raising the signals itself).
    bool isCloseRequested() const { return m_ScreenIsClosing || m_closeSignalled; }
    // The stack has taken the screen off: from now on it is inactive, asks
    // for nothing and reacts to nothing the hub or the data manager sends,
    // not even to what was already queued for it. Subclasses stop what they
    // run and call this one.
    virtual void leaveStack();
    // The instrument is about to go down: what the operator changed on the
    // screen and has not sent yet goes to the service now. What the service
    // did not take, one notice each; a screen without such edits has none.
    virtual QVector<EditRefusal> writeUnsentEdits();

    void SetTransitionInDirection(int direction);
    void SetTransitionOutDirection(int direction);
    void SetTransitionInEffect(int effect);
    void SetTransitionOutEffect(int effect);
    void SetTransitionIn(int effect, int direction);
    void SetTransitionOut(int effect, int direction);
    TRANSITION_EFFECT_T GetTransitionInEffect() const { return m_transitionInEffect; }
    TRANSITION_EFFECT_T GetTransitionOutEffect() const { return m_transitionOutEffect; }
    TRANSITION_DIRECTION_T GetTransitionInDirection() const { return m_transitionInDirection; }
    TRANSITION_DIRECTION_T GetTransitionOutDirection() const { return m_transitionOutDirection; }
    bool GetTransitionInComplete() const { return m_transitionDone; }

    QVector<PopupPanel*> popups() const;
    // Everything over the screen, in the order it came (popups, the message
    // box, the lock, sync and calibrating overlays, the power-down popup).
    QVector<QWidget*> covers() const;
    // Whether anything lies over the screen, whoever added it. A press of
    // the measure key or of a measure button under a cover was not meant for
    // the screen: every screen that measures or calibrates asks this alone.
    bool isCovered() const;
    // Marks when a cover first came to the operator (once; addCover marks
    // what is not yet marked). The covers of a screen lie in that order, so
    // one that goes on from another screen keeps its place among them: what
    // the operator saw come last is on top.
    static void stampCover(QWidget* cover);
    // The screen the operator sees: the current one of its screen manager,
    // or, outside one, the screen itself whenever it is shown.
    bool isOnTop() const;
    PopupPanel* messageBox() const { return m_messageBox; }
    // The service's text message, not yet answered, goes on to another
    // screen: this one lets it go (hidden, cut off, not deleted), and the
    // other takes it over as its own message box.
    PopupPanel* releaseMessageBox();
    void adoptMessageBox(PopupPanel* box);
    // The same for one of its popups: cut off and hidden, not deleted.
    void releasePopup(PopupPanel* popup);
    // The screen at the bottom of its screen manager's stack: the way home
    // from it leads nowhere and leaves it as it is.
    bool isHomeScreen() const;
    PopupPanel* powerDownPopup() const { return m_powerDownPopup; }
    QWidget* lockScreen() const { return m_lockScreen; }
    QWidget* calScreen() const { return m_calPopup; }
    QTimer* powerDownTimer() { return &m_powerDownTimer; }
    // The effect the screen is drawn through while a fade runs (and after
    // one that ended dim); null while it is drawn plainly.
    QGraphicsOpacityEffect* opacityEffect() const;

signals:
    void AddScreenToStack(SCREEN_ID_T screenId);
    void RemoveAndAddScreenToStack(QWidget* widget, SCREEN_ID_T screenId);
    void CloseCurrentScreen();
    void CloseScreenSignal(QWidget* widget);
    void GotoHomeScreenSignal();
    void GotoSyncScreenSignal();
    void ReadSwitchPressedSignal();
    void setActiveStatusSignal(bool active);
    void pageInView();
    void pageOutOfView();

public slots:
    void onGoHome() override;
    virtual void SetActiveStatus(bool active);
    virtual void onUpdateScreen();
    virtual void onStatusUpdate();
    virtual PopupPanel* onShowTagInvalidPopup();
    virtual void onCloseCalScreen();
    virtual void CloseScreen();
    virtual void onCloseLockScreen();
    virtual void onCloseSyncScreen();
    virtual void onShowCalScreen();
    virtual void onShowLockScreen();
    virtual void onShowSyncScreen();
    virtual void onAddPopup(PopupPanel* popup);
    virtual void onCloseAllPopups();
    virtual void onClosePopup(PopupPanel* popup);
    virtual void onClosePopup();
    virtual PopupPanel* onMeasurementIssue(int issue);
    virtual void onUpdateSystemState(SYSTEM_STATE_T state);

    void onStatusBarBtn_clicked();
    void onTransitionEnded();
    void onGotoScreen(SCREEN_ID_T screenID);

public:
    virtual QRect GetGeometry(TRANSITION_DIRECTION_T direction);
    virtual void SlideInTransition(const QRect& from, const QRect& to);
    virtual void SlideOutTransition(const QRect& from, const QRect& to);
    virtual void SlideTransition(const QRect& from, const QRect& to, QPropertyAnimation* animation);
    virtual void FadeInTransition();
    virtual void FadeOutTransition();
    virtual void FadeTransition(double from, double to, QPropertyAnimation* animation);
    virtual void performTransition(const QVariant& from, const QVariant& to, int durationMs, QPropertyAnimation* animation);
    virtual void performTransitionOut();

protected:
    // The screen manager this screen lies in, directly or inside another
    // screen (null outside one): the one way a screen reaches it.
    ScreenMaster* screenManager() const;
    // A notice with only an OK (a failure, a refusal, a warning): the
    // screen manager keeps it on the top screen until it is read, wherever
    // the operator goes; a screen outside one shows it as its own popup.
    // Named "NotificationPopup", it is a notification; otherwise an error.
    // Its end is told by the screen manager's noticeGone.
    PopupPanel* sayToOperator(const QString& header, const QString& message, const QString& objectName);

    // Something that lay over the screen has gone: one of its popups
    // (however it closed, whoever added it), the message box, the lock, sync
    // or calibrating overlay, the power-down popup. The screen is no longer
    // covered by it when this runs. A screen whose work depends on being
    // uncovered decides again here.
    virtual void onCoverGone() {}
    // Something now lies over the screen (shown at once when the screen is
    // on top, else when it is on top again).
    virtual void onCoverAdded() {}

    // The listed job of that database index, wherever a re-read has put it;
    // none once it is gone (or for no index), and the operator is told that
    // the job does not exist.
    std::optional<Job> listedJobOrSay(std::optional<int> jobDBIndex);

    // For a screen that closes once its job is gone: while the notice of
    // listedJobOrSay is not answered, its refreshes wait (isRefreshHeld), so
    // that the operator reads it over the job it is about; the notice's OK
    // refreshes the screen.
    void setRefreshWaitsForJobGoneNotice(bool waits) { m_refreshWaitsForJobGoneNotice = waits; }
    bool isRefreshHeld() const;

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private slots:
    void onFadeEnded();
    void onPowerDownTimeout();
    void onPowerChosen(POWER_T action);
    void onPowerCancelled();
    void onNoticeGone(PopupPanel* notice, bool answered);
    void onClosePowerDownPopup(PopupPanel* popup);
    void onCloseMessageBox();
    PopupPanel* onShowNotificationPopup(QString btnText, QString headerText, QString messageText);
    PopupPanel* onShowErrorPopup(QString btnText, QString headerText, QString messageText);
    PopupPanel* onShowMessageBoxPopup(QString headerText, QString messageText);

private:
    void init(TRANSITION_EFFECT_T effect, TRANSITION_DIRECTION_T direction);
    void connectToParent();
    // Stops any fade and removes its effect: the screen at full opacity.
    void drawWithoutFade();
    // The screen manager of which this screen is one of the stack.
    ScreenMaster* stackOf() const;
    // Hides the widget and cuts it off from this screen at once, no longer
    // one of its covers.
    void letGo(QWidget* widget);
    // The same, and it is deleted from the event loop, since we may be
    // inside its own signal.
    void discard(QWidget* widget);
    // Tells onCoverGone() should the widget be deleted while it covers the screen.
    void watchCover(QWidget* cover);
    // A cover of the main window's, beside the screens, comes over this
    // screen: shown above it when the screen is on top; otherwise it waits,
    // hidden, until it is, so that nothing of a screen below lies over the
    // one the operator sees.
    void addCover(QWidget* cover);
    // On top again: the stack raised the screen above its own covers, so
    // they are raised above it again, in the order they came.
    void raiseCovers();
    void hideCovers();
    // Processes events until the animation stops, for at most its duration
    // plus a margin; false when this screen was destroyed meanwhile.
    bool waitForAnimation(QPropertyAnimation* animation, bool untilTransitionDone);

    QTimer m_powerDownTimer;
    bool m_ActiveStatus = false;
    bool m_ScreenIsClosing = false;
    bool m_closeSignalled = false;
    bool m_leftStack = false;
    QPropertyAnimation m_propertyAnimationIn;
    QPropertyAnimation m_propertyAnimationOut;
    QPointer<QGraphicsOpacityEffect> m_opacityEffect;
    bool m_transitionDone = false;
    TRANSITION_EFFECT_T m_transitionInEffect = TRANSITION_EFFECT_POP;
    TRANSITION_EFFECT_T m_transitionOutEffect = TRANSITION_EFFECT_POP;
    TRANSITION_DIRECTION_T m_transitionInDirection = TRANSITION_DIRECTION_IN_LEFT;
    TRANSITION_DIRECTION_T m_transitionOutDirection = TRANSITION_DIRECTION_OUT_LEFT;
    // Guarded pointers: the popups' parent (the main window) may delete them first.
    QVector<QPointer<PopupPanel>> m_popups;
    QPointer<QWidget> m_calPopup;
    QPointer<PopupPanel> m_messageBox;
    QPointer<PopupPanel> m_powerDownPopup;
    QPointer<QWidget> m_lockScreen;
    // Every cover beside the screens, oldest first: the order they are raised in.
    QVector<QPointer<QWidget>> m_coverOrder;
    bool m_refreshWaitsForJobGoneNotice = false;
    // The notices of listedJobOrSay the screen manager keeps, not yet read.
    // Keys only, never followed: the screen manager tells the end of each,
    // also from inside its deletion, where a guarded pointer's cast to the
    // popup's class would meet a bare widget.
    QVector<const PopupPanel*> m_jobGoneNotices;
};

#endif

#ifndef SCREENMASTER_H
#define SCREENMASTER_H

#include "Instrument.h"
#include "ScreenIds.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <functional>

class DaddyPanel;
struct EditRefusal;
class PopupPanel;
class PowerDownPopup;
class UnansweredKeeper;
class QStackedLayout;
class QTranslator;

namespace Ui {
class ScreenMaster;
}

// Registers the widget-side types that travel in queued signals
// ("PopupPanel*"); called at start-up beside registerQueuedMetaTypes().
void registerWidgetQueuedMetaTypes();

// The program's only top-level window: the stack of screens (the job list
// at the bottom for the whole run, exactly the top screen active), the
// factory by screen identifier, every navigation request and the
// user-interface language.
class ScreenMaster : public QMainWindow
{
    Q_OBJECT
public:
    explicit ScreenMaster(QWidget* parent = nullptr);
    ~ScreenMaster() override;

    // The screens, bottom first (tests and screenshots).
    QList<QWidget*> screens() const;
    QWidget* currentScreen() const;
    // The screen that takes what is said to the operator: the highest one of
    // the stack that is a screen of the base kind and not leaving.
    DaddyPanel* topPanel() const;
    // The screen at the bottom of the stack, which is never removed.
    QWidget* homeScreen() const;
    // Before a power command: every screen of the stack, the top one first,
    // writes what the operator changed and has not sent yet. What the
    // service did not take, one notice each.
    QVector<EditRefusal> writeUnsentEdits();
    // An error notice on the screen on top, which its OK closes; until then
    // it follows the operator to whichever screen is on top. Its end is told
    // by noticeGone. Null when it could not be made.
    PopupPanel* addNotice(const QString& header, const QString& message, const QString& objectName);
    // The service's text message, in place of the one not yet answered.
    PopupPanel* addTextMessage(const QString& header, const QString& message);
    // The notice that the instrument did not reboot or shut down (refused,
    // or not gone down in time), whoever asked for it.
    void sayPowerNotDone(POWER_T action);

    // The operator chose to power down on a power question: the one choice
    // held, in place of any held before (whose question is the operator's
    // again). What the screens have not sent yet is written first; what the
    // service did not take is said, and the command goes once each of those
    // notices is read. One of them closed unread calls the choice off. The
    // question is told how it ended (PowerDownPopup::endChoice).
    void choosePower(POWER_T action, PowerDownPopup* question);
    // Cancel on any power question: a held choice goes no more.
    void cancelPowerChoice();
    // A power choice waits for notices to be read.
    bool holdsPowerChoice() const { return m_power.action != NUM_POWERS; }

    // How long a replacement waits for the new screen's in transition.
    static constexpr int kTransitionInWaitMs = 2000;

    // Asked first for every identifier (tests); a null answer leaves the
    // identifier to the built-in table. An empty builder removes it.
    using ScreenBuilder = std::function<QWidget*(SCREEN_ID_T screenID, QWidget* parent)>;
    static void setScreenBuilder(ScreenBuilder builder);

signals:
    // A notice of addNotice is no longer kept: read (its OK), or closed
    // unread by its screen (the pointer then only tells which it was).
    void noticeGone(PopupPanel* notice, bool answered);

public:

    // How long after an accepted reboot, shutdown or standby a lost link
    // still counts as the instrument going down: the time a reboot takes.
    static constexpr int kPowerOutageLimitMs = 120000;
    // Tests shorten it.
    void setPowerOutageLimit(int ms) { m_powerOutageLimitMs = ms; }

public slots:
    void LaunchFirstScreen();
    QWidget* onAddScreenToStack(SCREEN_ID_T screenID);
    void onRemoveAndAddScreenToStack(QWidget* deleteScreen, SCREEN_ID_T screenID);
    void onCloseCurrentScreen();
    void onGotoHomeScreen();
    void onGotoLabMode();
    void onGotoWhiteCalibration();
    void onGotoRefCheck();
    void onGotoSadPuppy();
    void onDisplayCalibrationPopup();
    void onGotoLockScreen();
    void onCloseLockScreen();
    void onGotoSyncScreen();
    bool onLoadLanguage(QString languageCode);
    bool onLoadLanguageFile(QString languageFile);
    // An error notice on the screen on top, for what a screen that has left
    // has still to say.
    void onShowNotice(const QString& header, const QString& message);

private slots:
    void onCloseScreen(QWidget* widget);
    // The hub's way home: while the service is unreachable, the screen
    // that says so stays.
    void onServiceGoHome();
    void onLinkBack();
    void onPowerAccepted();
    void onPowerOutageOver();
    void onSyncJobFailed(const QString& jobIdentifier, bool refused);

private:
    // Held by every navigation slot; when the outermost one ends with the
    // job list alone, a job the service holds online is shown again.
    class NavigationScope
    {
    public:
        explicit NavigationScope(ScreenMaster& master);
        ~NavigationScope();
        NavigationScope(const NavigationScope&) = delete;
        NavigationScope& operator=(const NavigationScope&) = delete;

    private:
        ScreenMaster& m_master;
    };

    QWidget* buildScreen(SCREEN_ID_T screenID);
    void activateTop();
    void takeOffStack(QWidget* widget);
    void offerOnlineModeJob();
    QString currentClassName() const;
    void showErrorScreen();
    void showPowerOutage(POWER_T action, int leftMs);
    // The error screen or the outage's screen is up and stays: the link is
    // down, or an accepted power command has not come to its end.
    bool outageHeld() const;
    void endPowerOutage();
    // The keeper told that an item is no longer kept (kind: the keeper's).
    void onUnansweredGone(PopupPanel* popup, int kind, bool answered);
    // The keeper lays what the operator must answer on the top screen now.
    void keeperFollowsTop();
    // The held power choice goes now, once; its question is told how it ended.
    void sendHeldPower();
    // The held power choice ends without going; its question, unless it is
    // the one that asked for that, is the operator's again.
    void dropPowerChoice(const PowerDownPopup* except = nullptr);
    // The one notice of the uploads that failed since the last one was
    // taken, kept with the rest of what the operator must answer.
    void showUploadNotice();
    QString uploadNoticeText() const;

    Ui::ScreenMaster* ui;
    QStackedLayout* m_ScreenStack = nullptr;
    QTranslator* m_pTranslator;
    // From the loss of a link that had been up until it is back.
    bool m_linkDown = false;
    // The error screen, or the screen of an expected outage, of this loss.
    QPointer<QWidget> m_outageScreen;
    // Runs from an accepted reboot, shutdown or standby until the instrument
    // is back and synchronised, or for as long as a reboot takes.
    QTimer m_powerOutageTimer;
    // The link went down since the power command was accepted.
    bool m_powerLinkLost = false;
    int m_powerOutageLimitMs = kPowerOutageLimitMs;
    int m_navigationDepth = 0;
    // Job names, each in one list: the outcome of its latest upload.
    QStringList m_refusedUploads;
    QStringList m_unconfirmedUploads;
    UnansweredKeeper* m_unanswered = nullptr;
    // The one power choice held, until the notices said before it are read.
    struct PowerChoice {
        POWER_T action = NUM_POWERS;
        QPointer<PowerDownPopup> question;
        // The notices it waits on, by identity.
        QVector<PopupPanel*> unread;
    };
    PowerChoice m_power;
    // Counts the operator's words on powering down: a wait that processes
    // events tells by it whether a later word came meanwhile.
    quint64 m_powerWords = 0;
};

#endif

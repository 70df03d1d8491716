#ifndef SCREENMASTER_H
#define SCREENMASTER_H

#include "Instrument.h"
#include "ScreenIds.h"
#include "UnansweredKeeper.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <functional>

class DaddyPanel;
struct EditRefusal;
class PopupPanel;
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
    // What the operator has still to read or answer, kept over the top screen.
    UnansweredKeeper* unanswered() const { return m_unanswered; }
    // Before a power command: every screen of the stack, the top one first,
    // writes what the operator changed and has not sent yet. What the
    // service did not take, one notice each.
    QVector<EditRefusal> writeUnsentEdits();
    // An error notice on the screen on top, which its OK closes; until then
    // it follows the operator to whichever screen is on top. When given,
    // gone is told once whether the OK closed it (true) or it went any other
    // way, or could not be shown (false).
    void addNotice(const QString& header, const QString& message, const QString& objectName,
                   std::function<void(bool answered)> gone = {});
    // The notice that the instrument did not reboot or shut down (refused,
    // or not gone down in time), whoever asked for it.
    void sayPowerNotDone(POWER_T action);

    // How long a replacement waits for the new screen's in transition.
    static constexpr int kTransitionInWaitMs = 2000;

    // Asked first for every identifier (tests); a null answer leaves the
    // identifier to the built-in table. An empty builder removes it.
    using ScreenBuilder = std::function<QWidget*(SCREEN_ID_T screenID, QWidget* parent)>;
    static void setScreenBuilder(ScreenBuilder builder);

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
    void onUnansweredAnswered(PopupPanel* popup, UnansweredKeeper::Kind kind);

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
    // The OK of a notice, or its going any other way, told once to gone.
    void tellWhenGone(PopupPanel* notice, std::function<void(bool answered)> gone);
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
};

#endif

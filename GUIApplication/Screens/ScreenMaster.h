#ifndef SCREENMASTER_H
#define SCREENMASTER_H

#include "ScreenIds.h"

#include <QMainWindow>

#include <functional>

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

    // How long a replacement waits for the new screen's in transition.
    static constexpr int kTransitionInWaitMs = 2000;

    // Asked first for every identifier (tests); a null answer leaves the
    // identifier to the built-in table. An empty builder removes it.
    using ScreenBuilder = std::function<QWidget*(SCREEN_ID_T screenID, QWidget* parent)>;
    static void setScreenBuilder(ScreenBuilder builder);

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

private slots:
    void onCloseScreen(QWidget* widget);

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

    Ui::ScreenMaster* ui;
    QStackedLayout* m_ScreenStack = nullptr;
    QTranslator* m_pTranslator;
    int m_navigationDepth = 0;
};

#endif

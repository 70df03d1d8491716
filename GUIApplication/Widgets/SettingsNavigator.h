#ifndef SETTINGSNAVIGATOR_H
#define SETTINGSNAVIGATOR_H

#include "Instrument.h"
#include "PopupPanel.h"
#include "ScreenIds.h"
#include "VelmarinPanel.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QRect>
#include <QVariant>
#include <QVector>

class QSignalMapper;
class SettingsPage;

// The settings screen's stack of pages, the main page at the bottom. A new
// page is shown at once and the old one slides out to the left over it;
// going back slides the lower page in over the top one, which then goes.
// Screens, popups and the closing of the settings screen are asked for by
// the pages and relayed to the screen.
class SettingsNavigator : public VelmarinPanel
{
    Q_OBJECT
public:
    static constexpr int kSlideMs = 250;

    explicit SettingsNavigator(QWidget* parent = nullptr);
    ~SettingsNavigator() override;

    void setFirstPage(SettingsPage* page);
    QVector<SettingsPage*> pages() const { return m_settingsPagesStack; }
    SettingsPage* topPage() const;

signals:
    void GotoScreen(SCREEN_ID_T screenID);
    void displayPopup(PopupPanel* popup);
    void closePopup(PopupPanel*);
    void closeSettings();
    // Relayed from the pages (SettingsPage).
    void refusedOnLeaving(const QString& header, const QString& message);
    void powerNotDone(POWER_T action);
    void noticeForOperator(const QString& header, const QString& message);

protected slots:
    void onCloseSettings();
    void onTransitionIntoView(SettingsPage* page);
    void onTransitionOutOfView(SettingsPage* page);
    void onTransitionInEnded();
    void onTransitionOutEnded();
    void onNextPage(SettingsPage* page);
    void onPreviousPage();

private:
    void createNextPage(SettingsPage* page);
    // A slide still running is brought to its end at once.
    void finishSlide();
    QRect getOutsideGeometry(SettingsPage* page) const;
    void performTransition(QPropertyAnimation& animation, const QVariant& from, const QVariant& to, int durationMs);
    void clearSignalMapper();
    void refreshSignalMapper();

    QSignalMapper* m_signalMapper = nullptr;
    QPropertyAnimation m_propertyAnimationIn;
    QPropertyAnimation m_propertyAnimationOut;
    QEasingCurve m_easingCurve{QEasingCurve::InOutQuad};
    QVector<SettingsPage*> m_settingsPagesStack;
};

#endif

#include "ConfigMainScreen.h"

#include "Logging.h"
#include "ScreenMaster.h"
#include "SettingsNavigator.h"
#include "SettingsPage.h"

#include "ui_ConfigMainScreen.h"

#include <QEvent>

ConfigMainScreen::ConfigMainScreen(QWidget* parent)
    : DaddyPanel(TRANSITION_DIRECTION_IN_LEFT, parent)
    , ui(new Ui::ConfigMainScreen)
{
    ui->setupUi(this);
    SetTransitionOutDirection(TRANSITION_DIRECTION_OUT_RIGHT);

    SettingsNavigator* navigator = ui->settingsNavigator;
    connect(navigator, &SettingsNavigator::GotoScreen, this, &ConfigMainScreen::onGotoScreen);
    connect(navigator, &SettingsNavigator::displayPopup, this, &ConfigMainScreen::onAddPopup);
    connect(navigator, &SettingsNavigator::closePopup, this,
            static_cast<void (DaddyPanel::*)(PopupPanel*)>(&DaddyPanel::onClosePopup));
    connect(navigator, &SettingsNavigator::closeSettings, this, &ConfigMainScreen::onCloseSettings);
    connect(navigator, &SettingsNavigator::refusedOnLeaving, this, &ConfigMainScreen::onRefusedOnLeaving);
    connect(navigator, &SettingsNavigator::powerNotDone, this, &ConfigMainScreen::onPowerNotDone);
    connect(navigator, &SettingsNavigator::noticeForOperator, this, &ConfigMainScreen::onNoticeForOperator);
}

ConfigMainScreen::~ConfigMainScreen()
{
    // The pages first, while this is still the settings screen: a page that
    // goes with edits the service did not take says so through it.
    delete ui->settingsNavigator;
    ui->settingsNavigator = nullptr;
    delete ui;
}

void ConfigMainScreen::onRefusedOnLeaving(const QString& header, const QString& message)
{
    // Only the screen manager can still say it: the settings are going.
    if (!screenManager()) {
        qCInfo(lcUi).noquote() << header << message;
        return;
    }
    sayToOperator(header, message, QStringLiteral("NoticePopup"));
}

void ConfigMainScreen::onPowerNotDone(POWER_T action)
{
    if (ScreenMaster* master = screenManager())
        master->sayPowerNotDone(action);
}

void ConfigMainScreen::onNoticeForOperator(const QString& header, const QString& message)
{
    // A newer word from the pages replaces the one still read here; one the
    // operator carried away with them stays theirs.
    if (m_pageNotice && popups().contains(m_pageNotice.data()))
        onClosePopup(m_pageNotice.data());
    m_pageNotice = sayToOperator(header, message, QStringLiteral("NotificationPopup"));
}

SettingsNavigator* ConfigMainScreen::navigator() const
{
    return ui->settingsNavigator;
}

QVector<EditRefusal> ConfigMainScreen::writeUnsentEdits()
{
    QVector<EditRefusal> refusals;
    const QVector<SettingsPage*> pages = navigator()->pages();
    for (auto page = pages.crbegin(); page != pages.crend(); ++page) {
        const EditRefusal refusal = (*page)->writeUnsentEdits();
        if (!refusal.message.isEmpty())
            refusals << refusal;
    }
    return refusals;
}

void ConfigMainScreen::onCloseSettings()
{
    CloseScreen();
}

void ConfigMainScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

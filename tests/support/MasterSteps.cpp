/*
 * Drives the screen manager through steps that tests share: opening a settings page, holding the
 * key that brings up the power-down question, and finding the one notice on the top screen. Each
 * step runs its checks in a void helper, which hands its result to a small wrapper through a
 * reference. PowerTakenAndUp instead prepares service-sim for a power command and records what a
 * callback reads when the command is accepted.
 */
#include "MasterSteps.h"

#include "ConfigMainScreen.h"
#include "DaddyPanel.h"
#include "GUIAPI.h"
#include "NotificationPopup.h"
#include "PowerDownPopup.h"
#include "ScreenMaster.h"
#include "SettingsNavigator.h"
#include "ServiceSimRunner.h"
#include "SettingsPage.h"
#include "TestTime.h"

#include <QTest>

namespace TestSupport {

namespace {

QVector<NotificationPopup*> noticesOf(const DaddyPanel* screen)
{
    // No screen counts as no notices, so a caller can poll while the top screen is missing or of
    // another type.
    QVector<NotificationPopup*> notices;
    if (!screen)
        return notices;
    for (PopupPanel* popup : screen->popups()) {
        if (auto* notice = qobject_cast<NotificationPopup*>(popup))
            notices << notice;
    }
    return notices;
}

// The checks return from a void function on failure: the callers learn it
// from the pointer.
void open(ScreenMaster& master, SettingsPage* page, ConfigMainScreen*& opened)
{
    master.show();
    auto* screen = qobject_cast<ConfigMainScreen*>(master.onAddScreenToStack(CONFIG_MAIN_SCREEN_ID));
    QVERIFY(screen);
    SettingsNavigator* navigator = screen->navigator();
    navigator->topPage()->gotoNextPage(page);
    QCOMPARE(navigator->topPage(), page);
    // Set last, so the caller gets null unless the page really came on top.
    opened = screen;
}

void holdTheButton(const ScreenMaster& master, PowerDownPopup*& shown)
{
    auto* screen = qobject_cast<DaddyPanel*>(master.currentScreen());
    QVERIFY(screen);
    QTest::keyPress(screen, Qt::Key_Return);
    // The key is still down during this wait, which allows the full hold time plus five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(screen->powerDownPopup(), DaddyPanel::kPowerDownHoldMs + 5000);
    QTest::keyRelease(screen, Qt::Key_Return);
    shown = qobject_cast<PowerDownPopup*>(screen->powerDownPopup());
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
}

void findTheOne(const ScreenMaster& master, const QString& header, const QString& message, NotificationPopup*& found)
{
    // Asked anew at each poll, so a screen that comes on top during the wait is the one examined.
    auto top = [&master] { return qobject_cast<DaddyPanel*>(master.currentScreen()); };
    QTRY_COMPARE(noticesOf(top()).size(), 1);
    NotificationPopup* notice = noticesOf(top()).first();
    QCOMPARE(notice->headerText(), header);
    QCOMPARE(notice->messageText(), message);
    QVERIFY(notice->isVisible());
    const QWidget* parent = notice->parentWidget();
    QVERIFY(parent);
    // childAt() takes the parent's coordinates, as geometry() gives them, and returns the deepest
    // child there; a label inside the notice therefore counts as a hit.
    const QWidget* hit = parent->childAt(notice->geometry().center());
    QVERIFY2(hit == notice || notice->isAncestorOf(hit),
             qPrintable(QStringLiteral("a tap at the notice's centre reaches %1")
                            .arg(hit ? hit->objectName() : QStringLiteral("nothing"))));
    found = notice;
}

} // namespace

ConfigMainScreen* openInSettings(ScreenMaster& master, SettingsPage* page)
{
    ConfigMainScreen* opened = nullptr;
    open(master, page, opened);
    return opened;
}

PowerDownPopup* powerDownAsked(const ScreenMaster& master)
{
    PowerDownPopup* shown = nullptr;
    holdTheButton(master, shown);
    return shown;
}

NotificationPopup* theNoticeOnTop(const ScreenMaster& master, const QString& header, const QString& message)
{
    NotificationPopup* found = nullptr;
    findTheOne(master, header, message, found);
    return found;
}

PowerTakenAndUp::PowerTakenAndUp(const ServiceSimRunner& sim, std::function<QList<QByteArray>()> read)
    : m_sim(sim)
{
    constexpr long kPower = 0x400a1000; // the power command
    m_sim.control(QStringLiteral("set power.refuse 2"));
    m_sim.control(QStringLiteral("fault status value=0 code=0x%1").arg(kPower, 0, 16));
    // After the control lines, so the history holds only what arrives from here on.
    m_sim.clearHistory();
    // The direct connection runs read inside the emit, in the emitting thread, so m_atPower holds
    // the state at that moment; a further signal overwrites it.
    QObject::connect(
        API_SignalMaster::instance(), &API_SignalMaster::PowerAccepted, &m_witness,
        [this, read] { m_atPower = read(); }, Qt::DirectConnection);
}

PowerTakenAndUp::~PowerTakenAndUp()
{
    m_sim.control(QStringLiteral("set power.refuse 0"));
}

} // namespace TestSupport

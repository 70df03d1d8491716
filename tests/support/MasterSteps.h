#ifndef MASTERSTEPS_H
#define MASTERSTEPS_H

// Steps of a widget test on a whole main window: a settings page opened as
// the operator opens it, the instrument's button held for the power-down
// popup, and a notice said on the screen on top for something that has
// already gone (a screen or page that left with a refusal to tell), seen as
// the operator sees it.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class ConfigMainScreen;
class NotificationPopup;
class PowerDownPopup;
class ScreenMaster;
class ServiceSimRunner;
class SettingsPage;

namespace TestSupport {

// Shows master, opens the settings screen on it and pushes page from the
// main settings page. The settings screen, or null with the running test
// failed.
ConfigMainScreen* openInSettings(ScreenMaster& master, SettingsPage* page);

// Holds the instrument's button (Return) on the screen on top until its
// power-down popup shows (bounded), then lets go. The popup, or null with
// the running test failed.
PowerDownPopup* powerDownAsked(const ScreenMaster& master);

// Waits (bounded) until the screen on top holds exactly one notice, then
// checks that it says header and message, is shown and is what a tap at
// its centre reaches. The notice, or null with the running test failed.
NotificationPopup* theNoticeOnTop(const ScreenMaster& master, const QString& header, const QString& message);

// For its lifetime the service takes a power command and stays up, so the
// test's link goes on; what read() gave when the service answered the
// command is kept (what it had received by then). Its history is cleared.
class PowerTakenAndUp
{
public:
    PowerTakenAndUp(const ServiceSimRunner& sim, std::function<QList<QByteArray>()> read);
    ~PowerTakenAndUp();
    PowerTakenAndUp(const PowerTakenAndUp&) = delete;
    PowerTakenAndUp& operator=(const PowerTakenAndUp&) = delete;
    QList<QByteArray> atPower() const { return m_atPower; }

private:
    const ServiceSimRunner& m_sim;
    QObject m_witness;
    QList<QByteArray> m_atPower;
};

} // namespace TestSupport

#endif

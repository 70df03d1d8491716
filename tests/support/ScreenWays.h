#ifndef SCREENWAYS_H
#define SCREENWAYS_H

// The ways to every screen an operator can leave open, taken in the whole
// program (FlowFixture) as the operator takes them, each with the timers its
// screen may run while left alone. The per-screen idle test and the idle
// benchmark walk the same ways.
//
//     FlowFixture flow;
//     flow.start(ScreenWays::scenario()) && ScreenWays::installFiles(flow);
//     ScreenWalker walker(flow);
//     for (const ScreenWay& way : ScreenWays::all()) {
//         flow.reset();
//         walker.walk(way);  // false: walker.lastError() says why
//         ...
//         walker.leave(way);  // what the way changed on the service's side, put back
//     }

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

class FlowFixture;
class QWidget;
class SettingsPage;

// A timer a screen may run while it is left alone, and the shortest
// interval it may run at. A timer is known by its owner: the object its timer
// event goes to, or for a QTimer with a parent, that parent. The owner is
// named by its class ("SpinnyCircle"), or by its class, a space and its
// object name where only one object of the class may ("QLabel labelClock").
// The idle test fails a timer no row names, one whose interval is shorter,
// and one that fires more often in the window than the interval allows
// (window / interval, and two for the window's ends). Timers of other
// threads count alike: the status poll runs in the data manager's.
//
//     {QStringLiteral("SelfTestScreen"), 2000}
struct IdleTimer
{
    QString owner;
    int intervalMs = 0;
};

struct ScreenWay
{
    QString name;
    // The steps from the job list (ScreenWalker::step()).
    QStringList steps;
    // The object name of the screen on top at the end.
    QString shown;
    // The timers this screen may run, besides those of every screen
    // (ScreenWays::everyScreen()).
    QList<IdleTimer> timers;
    // False for a screen whose work is what it shows (the targeting
    // screen's camera): the benchmark reports its cost beside the floor
    // instead of judging it. The idle test judges every screen alike.
    bool costJudged = true;
    // The steps that put back what the way changed for the ways after it
    // (a setting of the service's, a parameter), taken however it ended.
    QStringList after = {};
};

namespace ScreenWays {
// Jobs, samples and a Wi-Fi network for every way to find what it taps.
QString scenario();
// The tag tree for the tag picker and the legal pictures for their page,
// installed after FlowFixture::start(), the tags loaded again.
bool installFiles(FlowFixture& flow);
QList<ScreenWay> all();
// The timers every screen may run: the link's watchdog and the status poll
// at the intervals the running program has now, and Qt's own.
QList<IdleTimer> everyScreen();
} // namespace ScreenWays

class ScreenWalker
{
public:
    explicit ScreenWalker(FlowFixture& flow)
        : m_flow(flow)
    {
    }

    // One step of a way:
    //   settings, main:<row>, sub:<text>, job:<name>, done:<name>,
    //   actions:<job>, details:<row>, sample:<index>, thumbnail:<index>,
    //   page:<index>, tap:<button>, text:<text>, shows:<text>,
    //   popup:<object name>, gone:<popup>, hold:power, calibrate:white,
    //   sent:<code>, tags:free|filter, model:<angles>, control:<line>,
    //   wifi:<network>, stop, screen:<object name>,
    //   shown:<object name> (a widget shown on the top screen or a popup of
    //   it, waited for as long as a self test runs).
    bool step(const QString& what);
    // Every step of the way, then until its screen is on top.
    bool walk(const ScreenWay& way);
    // Its screen still on top, and what its last step waited for (a popup,
    // a widget, a text) still shown: the time left alone was spent there.
    bool stillShown(const ScreenWay& way);
    // The way's steps after it; false when one of them failed.
    bool leave(const ScreenWay& way);
    // Why the last step that returned false failed.
    QString lastError() const { return m_error; }

private:
    bool fail(const QString& why);
    SettingsPage* topSettingsPage() const;
    bool waitForNextPage(SettingsPage* before);
    QWidget* subMenuRow(const QString& text) const;
    bool showPage(int index);
    bool resyncUntil(const std::function<bool()>& learnt, const QString& what);
    bool useFilterFile(bool filter);
    bool switchModel(int angles);

    FlowFixture& m_flow;
    QString m_error;
};

#endif

// Every screen an operator can leave open, reached by taps in the whole
// program against service-sim, then left alone for a second while every
// event the program's threads deliver is counted: no mouse event may arrive
// (no finger is down); every timer that fires must be one its screen's way
// names (or one of every screen's), at no shorter an interval than named,
// and fire no more often than that interval allows in the window; and
// everything else must be explained by the timers that fired, a handful of
// events each (the update they ask for, the link's replies), not by a loop
// that posts to itself.

#include "FlowFixture.h"
#include "ScreenWays.h"
#include "StepTimer.h"
#include "TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QMap>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <atomic>
#include <cmath>
#include <mutex>

namespace {
bool isMouse(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

QString nameOf(const QObject* object)
{
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        text += QLatin1Char(' ') + object->objectName();
    return text;
}

// A timer's owner: the object its event goes to, or for a timer object
// with a parent (a QTimer, the screens' StepTimer), whoever holds it.
const QObject* ownerOf(const QObject* receiver)
{
    const QObject* owner = receiver;
    while (owner->parent() && (qobject_cast<const QTimer*>(owner) || qobject_cast<const StepTimer*>(owner)))
        owner = owner->parent();
    return owner;
}

// Counts what the program's threads deliver while it records. The
// application's event filter only hears the objects of the user-interface
// thread, and the status poll runs in the data manager's: the hook Qt calls
// for every event it delivers, in any thread, hears both.
class Deliveries
{
public:
    struct Timer {
        QString owner;
        QString where;
        int intervalMs = -1;
        int fires = 0;
    };

    static Deliveries& instance()
    {
        static Deliveries deliveries;
        return deliveries;
    }

    // Once, before the program's threads start: Qt's list of hooks is not
    // guarded against threads delivering meanwhile.
    static void hook() { QInternal::registerCallback(QInternal::EventNotifyCallback, &Deliveries::notified); }

    void start()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_mouse = 0;
            m_timerEvents = 0;
            m_others = 0;
            m_mouseReceivers.clear();
            m_timers.clear();
        }
        m_window.start();
        m_recording.store(true);
    }

    void stop()
    {
        m_recording.store(false);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_windowMs = m_window.elapsed();
    }

    // What each fired timer was allowed, or why it was not: empty when all were.
    QStringList judge(const QList<IdleTimer>& named) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList faults;
        for (const Timer& timer : m_timers) {
            const IdleTimer* allowed = nullptr;
            for (const IdleTimer& n : named) {
                if (n.owner == timer.owner || n.owner == timer.owner.section(QLatin1Char(' '), 0, 0)) {
                    allowed = &n;
                    break;
                }
            }
            const QString what = QStringLiteral("timer of %1 every %2 ms fired %3 times in %4 ms")
                                     .arg(timer.where)
                                     .arg(timer.intervalMs)
                                     .arg(timer.fires)
                                     .arg(m_windowMs);
            if (!allowed) {
                faults << what + QStringLiteral(": no timer of its screen");
                continue;
            }
            if (timer.intervalMs >= 0 && timer.intervalMs < allowed->intervalMs)
                faults << what + QStringLiteral(": its screen allows every %1 ms").arg(allowed->intervalMs);
            else if (timer.fires > mostFires(allowed->intervalMs))
                faults << what + QStringLiteral(": every %1 ms allows %2").arg(allowed->intervalMs).arg(mostFires(allowed->intervalMs));
        }
        return faults;
    }

    int mouse() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_mouse;
    }
    int timerEvents() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_timerEvents;
    }
    int others() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_others;
    }

    QString report() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList lines;
        for (auto it = m_mouseReceivers.cbegin(); it != m_mouseReceivers.cend(); ++it)
            lines << QStringLiteral("mouse event to %1: %2").arg(it.key()).arg(it.value());
        for (const Timer& timer : m_timers)
            lines << QStringLiteral("timer of %1 every %2 ms: %3").arg(timer.where).arg(timer.intervalMs).arg(timer.fires);
        lines << QStringLiteral("%1 mouse, %2 timer and %3 other events in %4 ms")
                     .arg(m_mouse)
                     .arg(m_timerEvents)
                     .arg(m_others)
                     .arg(m_windowMs);
        return lines.join(QStringLiteral("; "));
    }

private:
    // A timer every intervalMs fires once per interval of the window, once
    // at its start, and once for a time-out due just before the window that
    // came late (Qt keeps the next one on time); a coarse timer may come up
    // to 5 % early. A slow machine fires a timer less often, never more.
    int mostFires(int intervalMs) const
    {
        return int(std::floor(m_windowMs / (0.95 * qMax(1, intervalMs)))) + 2;
    }

    static bool notified(void** data)
    {
        Deliveries& self = instance();
        if (self.m_recording.load())
            self.count(static_cast<QObject*>(data[0]), static_cast<QEvent*>(data[1]));
        return false;
    }

    // In the receiver's thread, where its timers and names may be read.
    void count(QObject* receiver, QEvent* event)
    {
        const QEvent::Type type = event->type();
        if (isMouse(type)) {
            const QString where = describe(receiver);
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_mouse;
            ++m_mouseReceivers[where];
        } else if (type == QEvent::Timer) {
            const int id = static_cast<QTimerEvent*>(event)->timerId();
            int interval = -1;
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
                for (const QAbstractEventDispatcher::TimerInfo& info : dispatcher->registeredTimers(receiver)) {
                    if (info.timerId == id)
                        interval = info.interval;
                }
            }
            const QObject* owner = ownerOf(receiver);
            const QString where = describe(owner) + (owner == receiver ? QString() : QStringLiteral(" (") + nameOf(receiver) + QLatin1Char(')'));
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_timerEvents;
            Timer& timer = m_timers[{receiver, interval}];
            timer.owner = nameOf(owner);
            timer.where = where;
            timer.intervalMs = interval;
            ++timer.fires;
        } else if (type != QEvent::Paint) {
            // Paints are sent by the update a timer asked for, one per
            // widget drawn: they follow from what is counted here already.
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_others;
        }
    }

    static QString describe(const QObject* object)
    {
        QString text = nameOf(object);
        if (const QObject* parent = object->parent())
            text += QStringLiteral(" in ") + nameOf(parent);
        return text;
    }

    mutable std::mutex m_mutex;
    std::atomic<bool> m_recording{false};
    QElapsedTimer m_window;
    qint64 m_windowMs = 0;
    int m_mouse = 0;
    int m_timerEvents = 0;
    int m_others = 0;
    QMap<QString, int> m_mouseReceivers;
    // By receiver and interval: two timers of one object are bounded each,
    // and a timer restarted under a new identifier is still the one.
    QMap<QPair<const QObject*, int>, Timer> m_timers;
};
} // namespace

class tst_IdleScreens : public QObject
{
    Q_OBJECT

private:
    FlowFixture m_flow;
    ScreenWalker m_walker{m_flow};

    static ScreenWay wayOfRow()
    {
        for (const ScreenWay& way : ScreenWays::all()) {
            if (way.name == QString::fromUtf8(QTest::currentDataTag()))
                return way;
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        Deliveries::hook();
        QVERIFY2(m_flow.start(ScreenWays::scenario()), m_flow.why());
        QVERIFY2(ScreenWays::installFiles(m_flow), m_flow.why());
    }

    void init()
    {
        if (!m_flow.sim().isRunning())
            QVERIFY2(m_flow.restartService(), m_flow.why());
        QVERIFY2(m_flow.reset(), m_flow.why());
    }

    // What the row's way changed on the service's side goes back, however
    // the row ended.
    void cleanup()
    {
        QVERIFY2(m_walker.leave(wayOfRow()), qPrintable(m_walker.lastError()));
    }

    void cleanupTestCase() { m_flow.finish(); }

    void leftAloneDoesNoWork_data()
    {
        QTest::addColumn<int>("way");
        const QList<ScreenWay> ways = ScreenWays::all();
        for (int i = 0; i < ways.size(); ++i)
            QTest::newRow(qPrintable(ways.at(i).name)) << i;
    }

    void leftAloneDoesNoWork()
    {
        QFETCH(int, way);
        const ScreenWay screen = ScreenWays::all().at(way);
        QVERIFY2(m_walker.walk(screen), qPrintable(m_walker.lastError()));
        const QList<IdleTimer> allowed = screen.timers + ScreenWays::everyScreen();
        Deliveries& deliveries = Deliveries::instance();
        // Whatever the way there started (a page's slide, a fade, a load)
        // settles first: until a short span holds only what the row allows.
        // A sanitizer build on busy cores takes longer over a slide than a
        // plain one, so this is a condition, not a time.
        QElapsedTimer settling;
        settling.start();
        QTest::qWait(500);
        for (;;) {
            deliveries.start();
            QTest::qWait(300);
            deliveries.stop();
            const bool quiet = deliveries.mouse() == 0 && deliveries.judge(allowed).isEmpty()
                               && deliveries.others() <= 10 * deliveries.timerEvents() + 40;
            if (quiet || settling.elapsed() > TestSupport::bound(10000))
                break;
        }

        deliveries.start();
        QTest::qWait(1000);
        deliveries.stop();

        qInfo().noquote() << deliveries.report();
        QVERIFY2(m_walker.stillShown(screen), qPrintable(m_walker.lastError()));
        QVERIFY2(deliveries.mouse() == 0, qPrintable(deliveries.report()));
        // The row's own first: a screen may run a timer of every screen at
        // its own pace (the poll while the service runs an operation).
        const QStringList faults = deliveries.judge(allowed);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // A timer's firing explains the few events it causes; the poll's
        // replies from the link's thread come with its timer's.
        const int explained = 10 * deliveries.timerEvents() + 40;
        QVERIFY2(deliveries.others() <= explained, qPrintable(deliveries.report()));
    }
};

VELMARIN_TEST_MAIN(tst_IdleScreens)
#include "tst_idlescreens.moc"

// Every screen an operator can leave open, reached by taps in the whole
// program against service-sim, then left alone for a second while a filter on
// the application counts what is delivered: no mouse event may arrive (no
// finger is down), and everything else must be explained by the timers that
// fired, a handful of events each (the update they ask for, the link's
// replies), not by a loop that posts to itself.

#include "FlowFixture.h"
#include "ScreenWays.h"
#include "TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QMap>
#include <QTest>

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

// Counts what the application delivers to the objects of its own thread.
class Deliveries : public QObject
{
public:
    int mouse = 0;
    int timerEvents = 0;
    int others = 0;
    QMap<QString, int> mouseReceivers;
    // Each timer that fired, with its interval, and how often.
    QMap<QString, int> timers;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (isMouse(type)) {
            ++mouse;
            ++mouseReceivers[describe(receiver)];
        } else if (type == QEvent::Timer) {
            ++timerEvents;
            const int id = static_cast<QTimerEvent*>(event)->timerId();
            int interval = -1;
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(receiver->thread())) {
                for (const QAbstractEventDispatcher::TimerInfo& info : dispatcher->registeredTimers(receiver)) {
                    if (info.timerId == id)
                        interval = info.interval;
                }
            }
            ++timers[QStringLiteral("%1 every %2 ms").arg(describe(receiver)).arg(interval)];
        } else if (type != QEvent::Paint) {
            // Paints are sent by the update a timer asked for, one per
            // widget drawn: they follow from what is counted here already.
            ++others;
        }
        return false;
    }

    static QString describe(QObject* object)
    {
        QString text = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            text += QLatin1Char(' ') + object->objectName();
        if (QObject* parent = object->parent())
            text += QStringLiteral(" in ") + QString::fromLatin1(parent->metaObject()->className());
        return text;
    }

    QString report() const
    {
        QStringList lines;
        for (auto it = mouseReceivers.cbegin(); it != mouseReceivers.cend(); ++it)
            lines << QStringLiteral("mouse event to %1: %2").arg(it.key()).arg(it.value());
        for (auto it = timers.cbegin(); it != timers.cend(); ++it)
            lines << QStringLiteral("timer of %1: %2").arg(it.key()).arg(it.value());
        lines << QStringLiteral("%1 mouse, %2 timer and %3 other events").arg(mouse).arg(timerEvents).arg(others);
        return lines.join(QStringLiteral("; "));
    }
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
        const bool judged = screen.costJudged;
        QVERIFY2(m_walker.walk(screen), qPrintable(m_walker.lastError()));
        // Whatever the way there started (a page's slide, a load) settles first.
        QTest::qWait(1500);

        Deliveries deliveries;
        qApp->installEventFilter(&deliveries);
        QTest::qWait(1000);
        qApp->removeEventFilter(&deliveries);

        qInfo().noquote() << deliveries.report();
        QVERIFY2(m_walker.stillShown(screen), qPrintable(m_walker.lastError()));
        if (!judged)
            return;
        QVERIFY2(deliveries.mouse == 0, qPrintable(deliveries.report()));
        // A timer's firing explains the few events it causes; the poll's
        // replies from the link's thread come with its timer's.
        const int explained = 10 * deliveries.timerEvents + 40;
        QVERIFY2(deliveries.others <= explained, qPrintable(deliveries.report()));
    }
};

VELMARIN_TEST_MAIN(tst_IdleScreens)
#include "tst_idlescreens.moc"

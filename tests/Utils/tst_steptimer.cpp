// The stepped timer: a QTimer normally; in stepped mode its time moves only
// by advance(), which fires what falls due in the order of the deadlines.

#include "StepTimer.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

class tst_StepTimer : public QObject
{
    Q_OBJECT

private slots:
    // Stepped mode is a static setting that outlives a test function, so it is set before each one
    // and taken back after each, also when a check fails.
    void init() { StepTimer::setStepped(true); }
    void cleanup() { StepTimer::setStepped(false); }

    // Ticks fall due at 200 and 400, so at 499 the single shot has 1 ms left. The last step ends
    // at 1500 and adds ticks at 600, 800, 1000, 1200 and 1400, seven in all.
    void firesInTheOrderOfTheDeadlines()
    {
        StepTimer tick;
        StepTimer once;
        once.setSingleShot(true);
        QStringList order;
        connect(&tick, &StepTimer::timeout, this, [&order] { order << QStringLiteral("tick"); });
        connect(&once, &StepTimer::timeout, this, [&order] { order << QStringLiteral("once"); });
        tick.start(200);
        once.start(500);
        StepTimer::advance(499);
        QCOMPARE(order, QStringList({"tick", "tick"}));
        QCOMPARE(once.remainingTime(), 1);
        StepTimer::advance(1);
        QCOMPARE(order, QStringList({"tick", "tick", "once"}));
        QVERIFY(!once.isActive());
        QVERIFY(tick.isActive());
        StepTimer::advance(1000);
        QCOMPARE(order.count(QStringLiteral("tick")), 7);
        QCOMPARE(order.count(QStringLiteral("once")), 1);
    }

    // The restart at 200 moves the deadline from 300 to 500, so nothing has fired at 499. A
    // stopped timer reports -1 as its remaining time.
    void stoppedOrRestartedTimersKeepTheirWord()
    {
        StepTimer timer;
        timer.setSingleShot(true);
        QSignalSpy fired(&timer, &StepTimer::timeout);
        timer.start(300);
        StepTimer::advance(200);
        // A restart counts from now.
        timer.start(300);
        StepTimer::advance(299);
        QCOMPARE(fired.count(), 0);
        timer.stop();
        QCOMPARE(timer.remainingTime(), -1);
        StepTimer::advance(1000);
        QCOMPARE(fired.count(), 0);
    }

    void aTimerDeletedByAnotherNeverFires()
    {
        StepTimer first;
        first.setSingleShot(true);
        auto second = std::make_unique<StepTimer>();
        second->setSingleShot(true);
        bool secondFired = false;
        connect(&first, &StepTimer::timeout, this, [&second] { second.reset(); });
        connect(second.get(), &StepTimer::timeout, this, [&secondFired] { secondFired = true; });
        first.start(100);
        second->start(200);
        // One call passes both deadlines. The handler at 100 destroys the second timer while
        // advance() is still running, so its deadline at 200 must be dropped.
        StepTimer::advance(500);
        QVERIFY(!second);
        QVERIFY(!secondFired);
    }

    void notSteppedItRunsOnItsOwn()
    {
        // Switched off before the timer is created, as init() has turned stepping on. The wait
        // below runs an event loop, which a real QTimer needs to fire.
        StepTimer::setStepped(false);
        StepTimer timer;
        timer.setSingleShot(true);
        QSignalSpy fired(&timer, &StepTimer::timeout);
        timer.start(10);
        QVERIFY(timer.isActive());
        QVERIFY(fired.wait(TestSupport::bound(5000)));
        QCOMPARE(fired.count(), 1);
        QVERIFY(!timer.isActive());
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_StepTimer)
#include "tst_steptimer.moc"

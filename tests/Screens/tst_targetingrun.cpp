// The targeting screen's rule, apart from the screen: which inputs let the
// loop run, which let it start by itself, and what each input's change, the
// first start and a request of the screen's course do to the service's
// targeting (the hub's start and stop, which only this class emits).

#include "GUIAPI.h"
#include "TargetingRun.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

namespace {
using Inputs = TargetingRun::Inputs;

// Every input at the value that lets the loop start by itself.
Inputs ready()
{
    Inputs in;
    in.firstStartAsked = true;
    in.onTop = true;
    in.jobOpen = true;
    return in;
}

using Field = bool Inputs::*;
} // namespace

Q_DECLARE_METATYPE(Field)

class tst_TargetingRun : public QObject
{
    Q_OBJECT

private:
    // What the screen answers the class, changed by the test.
    bool m_jobOpen = true;
    bool m_loopRunning = false;
    bool m_closeRequested = false;
    int m_jobReads = 0;
    int m_halts = 0;

    TargetingRun::Probes probes()
    {
        return {[this] {
                    ++m_jobReads;
                    return m_jobOpen;
                },
                [this] { return m_loopRunning; }, [this] { return m_closeRequested; }, [this] { ++m_halts; }};
    }

private slots:
    void init()
    {
        m_jobOpen = true;
        m_loopRunning = false;
        m_closeRequested = false;
        m_jobReads = 0;
        m_halts = 0;
    }

    void theRule_data()
    {
        QTest::addColumn<Field>("input");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("mayRun");
        QTest::addColumn<bool>("startsByItself");
        QTest::newRow("everything lets it") << Field(nullptr) << false << true << true;
        QTest::newRow("the first start not yet asked") << &Inputs::firstStartAsked << false << false << false;
        QTest::newRow("another screen on top") << &Inputs::onTop << false << false << false;
        QTest::newRow("the job no longer open") << &Inputs::jobOpen << false << false << false;
        QTest::newRow("leaving") << &Inputs::leaving << true << false << false;
        QTest::newRow("the job ending") << &Inputs::jobEnding << true << false << false;
        QTest::newRow("a start under way") << &Inputs::starting << true << false << false;
        QTest::newRow("the start refused") << &Inputs::startRefused << true << false << false;
        QTest::newRow("a trigger pending") << &Inputs::triggerPending << true << false << false;
        QTest::newRow("a measurement in flight") << &Inputs::measurementInFlight << true << false << false;
        QTest::newRow("the service locked") << &Inputs::serviceLocked << true << false << false;
        // What the screen's course asks for under its own popup is granted;
        // the rule itself starts nothing there.
        QTest::newRow("covered by a popup") << &Inputs::covered << true << true << false;
        QTest::newRow("the override question up") << &Inputs::overrideShown << true << true << false;
        QTest::newRow("the loop running") << &Inputs::loopRunning << true << true << false;
    }

    void theRule()
    {
        QFETCH(Field, input);
        QFETCH(bool, value);
        QFETCH(bool, mayRun);
        QFETCH(bool, startsByItself);
        Inputs in = ready();
        if (input)
            in.*input = value;
        QCOMPARE(TargetingRun::mayRun(in), mayRun);
        QCOMPARE(TargetingRun::startsByItself(in), startsByItself);
    }

    // Each setter asks the rule: a change that lets the loop run starts it
    // once, and a setting that changes nothing starts nothing.
    void aSetterThatLetsTheLoopRunStartsIt_data()
    {
        QTest::addColumn<QString>("setter");
        for (const char* name : {"covered", "jobEnding", "starting", "startRefused", "triggerPending",
                                 "measurementInFlight", "serviceLocked", "overrideShown"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void aSetterThatLetsTheLoopRunStartsIt()
    {
        QFETCH(QString, setter);
        TargetingRun run(probes());
        run.setOnTop(true);
        QSignalSpy starts(API_SignalMaster::instance(), &API_SignalMaster::TriggerTargetingStart);
        auto set = [&](bool value) {
            if (setter == QLatin1String("covered"))
                run.setCovered(value);
            else if (setter == QLatin1String("jobEnding"))
                run.setJobEnding(value);
            else if (setter == QLatin1String("starting"))
                run.setStarting(value);
            else if (setter == QLatin1String("startRefused"))
                run.setStartRefused(value);
            else if (setter == QLatin1String("triggerPending"))
                run.setTriggerPending(value);
            else if (setter == QLatin1String("measurementInFlight"))
                run.setMeasurementInFlight(value);
            else if (setter == QLatin1String("serviceLocked"))
                run.setServiceLocked(value);
            else
                run.setOverrideShown(value);
        };
        set(true);
        QVERIFY(run.askFirstStart() == false);
        QCOMPARE(starts.count(), 0);
        set(true);
        QCOMPARE(starts.count(), 0);
        set(false);
        QCOMPARE(starts.count(), 1);
        // Running now: the same change again starts nothing more.
        m_loopRunning = true;
        set(true);
        set(false);
        QCOMPARE(starts.count(), 1);
    }

    // The first start is the first activation's, under the same rule; a
    // screen covered then starts once the cover goes.
    void theFirstStartWaitsForTheRule()
    {
        TargetingRun run(probes());
        QSignalSpy starts(API_SignalMaster::instance(), &API_SignalMaster::TriggerTargetingStart);
        run.setOnTop(true);
        run.setCovered(false);
        run.decide();
        QCOMPARE(starts.count(), 0);
        run.setCovered(true);
        QVERIFY(!run.askFirstStart());
        QCOMPARE(starts.count(), 0);
        run.setCovered(false);
        QCOMPARE(starts.count(), 1);
        QVERIFY(!run.askFirstStart());
        QCOMPARE(starts.count(), 1);
    }

    // A start the screen's course asks for runs the loop afresh, under its
    // popup too, but never while the rule forbids it.
    void aRequestIsGrantedWhenTheRuleAllows()
    {
        TargetingRun run(probes());
        run.setOnTop(true);
        QSignalSpy starts(API_SignalMaster::instance(), &API_SignalMaster::TriggerTargetingStart);
        QVERIFY(!run.requestStart());
        QVERIFY(run.askFirstStart());
        m_loopRunning = true;
        run.setCovered(true);
        QVERIFY(run.requestStart());
        QCOMPARE(starts.count(), 2);
        run.setMeasurementInFlight(true);
        QVERIFY(!run.requestStart());
        run.setMeasurementInFlight(false);
        m_closeRequested = true;
        QVERIFY(!run.requestStart());
        m_closeRequested = false;
        m_jobOpen = false;
        QVERIFY(!run.requestStart());
        QCOMPARE(starts.count(), 2);
    }

    // Covered by another screen the loop halts at once, unless the screen
    // is leaving anyway; on top again it starts.
    void anotherScreenOnTopHaltsTheLoop()
    {
        TargetingRun run(probes());
        run.setOnTop(true);
        QVERIFY(run.askFirstStart());
        QSignalSpy starts(API_SignalMaster::instance(), &API_SignalMaster::TriggerTargetingStart);
        run.setOnTop(false);
        QCOMPARE(m_halts, 1);
        run.setOnTop(true);
        QCOMPARE(starts.count(), 1);
        run.setLeaving();
        run.setOnTop(false);
        QCOMPARE(m_halts, 1);
    }

    // The one stop goes out through the hub.
    void theStopGoesThroughTheHub()
    {
        TargetingRun run(probes());
        QSignalSpy stops(API_SignalMaster::instance(), &API_SignalMaster::TriggerTargetingStop);
        run.stop();
        QCOMPARE(stops.count(), 1);
    }

    // The job is read only when nothing else forbids the loop: a trigger's
    // own path, under the measurement sequence's lock, must not take the
    // data manager's.
    void theJobIsReadOnlyWhenItMatters()
    {
        TargetingRun run(probes());
        run.setOnTop(true);
        QVERIFY(run.askFirstStart());
        m_loopRunning = false;
        m_jobReads = 0;
        run.setTriggerPending(true);
        run.setMeasurementInFlight(true);
        QCOMPARE(m_jobReads, 0);
        run.setTriggerPending(false);
        QCOMPARE(m_jobReads, 0);
        run.setMeasurementInFlight(false);
        QCOMPARE(m_jobReads, 1);
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_TargetingRun)
#include "tst_targetingrun.moc"

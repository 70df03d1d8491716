// service-sim's calibration and self-test phases as the program sees them
// over the wire: a calibration measures and then calculates, a self test
// runs in the state and for the time its settings give, and the factory
// reset brings back the instrument's own test list.

#include "CalibrationOutCommands.h"
#include "Commands.h"
#include "Instrument.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemOutCommands.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "SystemStatus.h"
#include "TestSupport.h"

#include <QTest>

namespace {

// A failed query gives NUM_OF_SYSTEM_STATES, which is none of the states the tests wait for, so it
// can never pass for one of them.
SYSTEM_STATE_T serviceState()
{
    SystemStatus status;
    return CmdOut_GetState(status) == STATUS_OK ? status.getSystemState() : NUM_OF_SYSTEM_STATES;
}

} // namespace

// The tests share one service and tidy up after themselves in cleanup(). Settings made with "set"
// stay in force, so each test gives the durations and states it depends on before it triggers
// anything.
class tst_SimCalibrationSelfTest : public QObject
{
    Q_OBJECT

private:
    ServiceSimRunner m_sim;

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // The calibration line makes the service start with 0 as the next white calibration. The
        // first test needs that to tell the old value from the new one.
        QVERIFY(ServiceLink::startAndConnect(m_sim, QStringLiteral("calibration external 0 none 0 24.5\n")));
    }

    // Runs after a failed test as well, so a phase that is still going on does not reach into the
    // next one.
    void cleanup()
    {
        m_sim.control(QStringLiteral("state state INIT"));
        m_sim.control(QStringLiteral("clear-errors"));
    }

    // Qt Test runs the functions in the order they are declared. This one comes first, so no
    // earlier calibration has replaced the 0 from the start.
    void calibrationMeasuresThenCalculates()
    {
        // Each phase is read while it lasts, in a slow build too.
        m_sim.setDuration("calibration.duration_ms", 300);
        m_sim.setDuration("calibration.calculating_ms", 300);
        // Sets what the calibration will leave behind; the value shows up only when the service is
        // idle again.
        m_sim.control(QStringLiteral("set calibration.next 480"));
        QCOMPARE(CmdOut_TriggerCalibration(), STATUS_OK);
        QCOMPARE(serviceState(), STATE_CALIBRATING);
        QTRY_COMPARE(serviceState(), STATE_CALCULATING);
        CALIBRATION_STATE_T cal;
        QCOMPARE(CmdOut_GetCalibrationState(cal), STATUS_OK);
        QCOMPARE(cal.nextExternalWhiteCal, 0); // refreshed only at the end
        QTRY_COMPARE(serviceState(), STATE_INIT);
        QCOMPARE(CmdOut_GetCalibrationState(cal), STATUS_OK);
        QCOMPARE(cal.nextExternalWhiteCal, 480);
    }

    void calibrationWithoutCalculating()
    {
        // A length of 0 leaves the calculating phase out altogether, so the service goes from
        // calibrating straight to idle.
        m_sim.control(QStringLiteral("set calibration.calculating_ms 0"));
        m_sim.control(QStringLiteral("set calibration.duration_ms 300"));
        QCOMPARE(CmdOut_TriggerCalibration(), STATUS_OK);
        // Lives outside the lambda because that is run anew for each poll; a calculating state
        // seen once is thus remembered to the end.
        bool sawCalculating = false;
        QTRY_VERIFY([&] {
            // Asked once per poll and used for both tests, so the state cannot change between
            // them.
            const SYSTEM_STATE_T s = serviceState();
            sawCalculating = sawCalculating || s == STATE_CALCULATING;
            return s == STATE_INIT;
        }());
        QVERIFY(!sawCalculating);
    }

    void selfTestRunsInItsStateForItsOwnDuration_data()
    {
        QTest::addColumn<QString>("stateSetting");
        QTest::addColumn<int>("state");
        QTest::newRow("default: measuring") << QString() << int(STATE_MEASURING);
        QTest::newRow("busy when asked") << QStringLiteral("set selftest.state 6") << int(STATE_BUSY);
        QTest::newRow("idle is no test state: busy") << QStringLiteral("set selftest.state 2") << int(STATE_BUSY);
    }
    void selfTestRunsInItsStateForItsOwnDuration()
    {
        QFETCH(QString, stateSetting);
        QFETCH(int, state);
        // The setting outlives a row, so it is put back to 3, measuring, before the row's own line
        // may replace it. The first row has none and runs with this value.
        m_sim.control(QStringLiteral("set selftest.state 3"));
        if (!stateSetting.isEmpty())
            m_sim.control(stateSetting);
        // With -1 the general duration does not apply, and the test added below runs for the time
        // given in its own line.
        m_sim.control(QStringLiteral("set selftest.duration_ms -1"));
        // With the list empty the new test gets index 0, which the lines below use for its
        // outcome, trigger and result.
        m_sim.control(QStringLiteral("selftest-clear"));
        // Read running right after its trigger, in a slow build too.
        QCOMPARE(m_sim.sendControl(QStringLiteral("selftest-add 0 %1 TEMPERATURE TESTS").arg(TestSupport::bound(700))),
                 QStringLiteral("OK 0"));
        m_sim.control(QStringLiteral("selftest-outcome 0 2"));
        QCOMPARE(CmdOut_TriggerSelfTest(0), STATUS_OK);
        QCOMPARE(int(serviceState()), state);
        // Starts as 9, which is neither of the expected results, so a call that left it untouched
        // would be noticed. While the test runs the result is 0; the outcome 2 appears only once
        // the service is idle.
        unsigned int result = 9;
        QCOMPARE(CmdOut_GetSelfTestResult(0, result), STATUS_OK);
        QCOMPARE(result, 0u);
        QTRY_COMPARE(serviceState(), STATE_INIT);
        QCOMPARE(CmdOut_GetSelfTestResult(0, result), STATUS_OK);
        QCOMPARE(result, 2u);
    }

    // Replaces the list with a single odd entry first, so that the seven tests found afterwards
    // can only come from the reset.
    void factoryResetRestoresTheInstrumentsTests()
    {
        m_sim.control(QStringLiteral("selftest-clear"));
        m_sim.control(QStringLiteral("selftest-add 0 5 ODD TEST"));
        QCOMPARE(CmdOut_PowerOffReset(POWER_FACTORY), STATUS_OK);
        QVector<TEST> tests;
        QCOMPARE(CmdOut_GetSelfTestList(tests), STATUS_OK);
        // A wrong count ends the test here, which keeps the at() calls below within the list:
        // at(6) needs all seven entries.
        QCOMPARE(tests.size(), 7);
        QCOMPARE(tests.at(1).description, QStringLiteral("WHITE TRANSFER"));
        QCOMPARE(tests.at(4).deviceLocation, uint32_t(SELF_TEST_EFFECT_TILE));
        QCOMPARE(tests.at(6).deviceLocation, uint32_t(SELF_TEST_DEVICE_LIFTED));
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_SimCalibrationSelfTest)
#include "tst_simcalibrationselftest.moc"

/*
 * Runs the calibration and reference-check commands against a service-sim over a real connection.
 * A test first puts the sim into a state through its control channel, then calls a command
 * function, and compares the returned status, the decoded values and, where it matters, the bytes
 * the sim received. The sim is shared by all tests, so init resets faults, errors and outcomes,
 * and cleanup ends whatever operation is still running. Triggers return as soon as the service
 * accepts them; the result has to be fetched by a second command once the state is back at INIT.
 */
#include "CalibrationOutCommands.h"
#include "CmdData.h"
#include "CommandShape.h"
#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemOutCommands.h"
#include "SystemStatus.h"
#include "TcpClient.h"
#include "TestSupport.h"

#include <QTest>

namespace {

// The same moment to which initTestCase sets the sim's clock. A calibration that finishes has to
// carry it as its date, so the two must be changed together.
const QDateTime kSimClock(QDate(2024, 3, 5), QTime(8, 15, 0), Qt::LocalTime);

// A failed exchange gives the count of states, which is no state itself. A wait for STATE_INIT
// therefore does not end on an error.
SYSTEM_STATE_T serviceState()
{
    SystemStatus status;
    return CmdOut_GetState(status) == STATUS_OK ? status.getSystemState() : NUM_OF_SYSTEM_STATES;
}

} // namespace

class tst_CalibrationOutCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void calibrationStateDecodedAtItsExactSize();
    void calibrationStateCutShortKeepsTheFieldsBeforeTheCut();
    void calibrationStateUntouchedWhenTheExchangeFails();
    void calibrationRunsAndRefreshesTheState();
    void calibrationFailureReachesTheErrorList();
    void calibrationRefusedWhileAnotherRuns();
    void referenceCheck_data();
    void referenceCheck();
    void referenceCheckRefusalPassesTheServiceStatus();
    void referenceCheckResultUntouchedOnFailure();
    void namedTriggerIsAMeasurementNotAReferenceCheck();
    void setCalibrationSettings();

private:
    // Drops the sim's answer; where the answer is the thing to be checked, controlAnswer returns
    // it.
    void control(const QString& line) { m_sim.control(line); }
    QString controlAnswer(const QString& line) { return m_sim.sendControl(line); }

    ServiceSimRunner m_sim;
};

void tst_CalibrationOutCommands::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    // Each operation is read busy right after its trigger: long enough for
    // that read in a slow build too.
    QVERIFY(ServiceLink::startAndConnect(m_sim, QStringLiteral("set calibration.duration_ms %1\n"
                                                               "set refcheck.duration_ms %1\n"
                                                               "state clock 2024-03-05T08:15:00\n")
                                                    .arg(TestSupport::bound(300))));
}

void tst_CalibrationOutCommands::init()
{
    // A fault that was armed but not used up would otherwise hit the first matching command of the
    // next test.
    control(QStringLiteral("clear-faults"));
    control(QStringLiteral("clear-errors"));
    control(QStringLiteral("set calibration.fail_error 0"));
    control(QStringLiteral("set refcheck.pass 1"));
}

void tst_CalibrationOutCommands::cleanup()
{
    // Whatever a test started has ended before the next one.
    control(QStringLiteral("state state INIT"));
    QTRY_VERIFY(Commands::instance()->client()->isConnected());
}

void tst_CalibrationOutCommands::calibrationStateDecodedAtItsExactSize()
{
    // The two groups differ in every field, so a swap between external and internal shows. The
    // negative values test the sign, and the fractions are exact in binary, so no rounding comes
    // into the comparison.
    control(QStringLiteral("calibration external 480 2024-02-28T17:45:12 -1.25 24.5"));
    control(QStringLiteral("calibration internal -3 2023-12-31T23:59:59 0.75 31.125"));
    CALIBRATION_STATE_T state;
    QCOMPARE(CmdOut_GetCalibrationState(state), STATUS_OK);
    QCOMPARE(state.nextExternalWhiteCal, 480);
    QCOMPARE(state.lastExternalWhiteCal, QDateTime(QDate(2024, 2, 28), QTime(17, 45, 12), Qt::LocalTime));
    QCOMPARE(state.dTempExternalWhite, -1.25f);
    QCOMPARE(state.referenceTempExternalWhite, 24.5f);
    QCOMPARE(state.nextInternalWhiteCal, -3);
    QCOMPARE(state.lastInternalWhiteCal, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59), Qt::LocalTime));
    QCOMPARE(state.dTempInternalWhite, 0.75f);
    QCOMPARE(state.referenceTempInternalWhite, 31.125f);
    // Nothing is sent with the request.
    QCOMPARE(controlAnswer(QStringLiteral("last 0x400a0700")), QStringLiteral("OK"));
}

void tst_CalibrationOutCommands::calibrationStateCutShortKeepsTheFieldsBeforeTheCut()
{
    control(QStringLiteral("calibration external 12 2024-01-02T03:04:05 1.5 25"));
    control(QStringLiteral("calibration internal 34 2024-01-02T06:07:08 2.5 26"));
    control(QStringLiteral("fault truncate bytes=1 code=0x400a0700 next=1"));
    CALIBRATION_STATE_T state;
    // A value that the service does not send: were the cut field decoded after all, 99 would be
    // replaced.
    state.referenceTempInternalWhite = 99.0f;
    // The status reports the bad reply although the earlier fields are already filled in, so a
    // caller has to look at the status before it uses any of them.
    QCOMPARE(CmdOut_GetCalibrationState(state), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(state.nextExternalWhiteCal, 12);
    QCOMPARE(state.referenceTempExternalWhite, 25.0f);
    QCOMPARE(state.nextInternalWhiteCal, 34);
    QCOMPARE(state.lastInternalWhiteCal, QDateTime(QDate(2024, 1, 2), QTime(6, 7, 8), Qt::LocalTime));
    QCOMPARE(state.dTempInternalWhite, 2.5f);
    // The eighth field lost a byte: the value it held stays.
    QCOMPARE(state.referenceTempInternalWhite, 99.0f);
}

void tst_CalibrationOutCommands::calibrationStateUntouchedWhenTheExchangeFails()
{
    // Here the service refuses, so there is no data to decode. Unlike in the cut reply, not even
    // the first field may change.
    control(QStringLiteral("fault status value=7 code=0x400a0700 next=1"));
    CALIBRATION_STATE_T state;
    state.nextExternalWhiteCal = 77;
    QCOMPARE(CmdOut_GetCalibrationState(state), STATUS_BAD_CMD_ARG);
    QCOMPARE(state.nextExternalWhiteCal, 77);
    QVERIFY(!state.lastExternalWhiteCal.isValid());
}

void tst_CalibrationOutCommands::calibrationRunsAndRefreshesTheState()
{
    control(QStringLiteral("set calibration.next 360"));
    // Starts with 0 and no date, so the 360 and the clock time found below can only come from this
    // calibration.
    control(QStringLiteral("calibration external 0 none 0 25"));
    QCOMPARE(CmdOut_TriggerCalibration(), STATUS_OK);
    // Read while the operation still runs; the duration set in initTestCase is what keeps this
    // from being a race.
    QCOMPARE(serviceState(), STATE_CALIBRATING);
    QTRY_COMPARE(serviceState(), STATE_INIT);

    CALIBRATION_STATE_T state;
    QCOMPARE(CmdOut_GetCalibrationState(state), STATUS_OK);
    QCOMPARE(state.nextExternalWhiteCal, 360);
    QCOMPARE(state.lastExternalWhiteCal, kSimClock);
    SystemStatus status;
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    QCOMPARE(status.getNumOfErrors(), 0);
}

void tst_CalibrationOutCommands::calibrationFailureReachesTheErrorList()
{
    // The trigger is still accepted. The failure shows only afterwards, as an entry in the error
    // list.
    control(QStringLiteral("set calibration.fail_error 2044"));
    control(QStringLiteral("calibration external 5 2020-06-01T12:00:00 0 25"));
    QCOMPARE(CmdOut_TriggerCalibration(), STATUS_OK);
    QTRY_COMPARE(serviceState(), STATE_INIT);

    SystemStatus status;
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    QCOMPARE(status.getNumOfErrors(), 1);
    CALIBRATION_STATE_T state;
    QCOMPARE(CmdOut_GetCalibrationState(state), STATUS_OK);
    // A failed calibration leaves the values of the last good one: still 5 and the date from 2020.
    QCOMPARE(state.nextExternalWhiteCal, 5);
    QCOMPARE(state.lastExternalWhiteCal, QDateTime(QDate(2020, 6, 1), QTime(12, 0, 0), Qt::LocalTime));
}

void tst_CalibrationOutCommands::calibrationRefusedWhileAnotherRuns()
{
    // Holds the state far longer than the test takes; cleanup sets it back to INIT.
    control(QStringLiteral("phase BUSY 60000"));
    QCOMPARE(CmdOut_TriggerCalibration(), STATUS_BAD_CMD_ARG);
    QCOMPARE(serviceState(), STATE_BUSY);
}

void tst_CalibrationOutCommands::referenceCheck_data()
{
    QTest::addColumn<int>("servicePasses");
    QTest::addColumn<bool>("passed");
    QTest::newRow("tile within tolerance passes") << 1 << true;
    QTest::newRow("tile out of tolerance fails") << 0 << false;
}

void tst_CalibrationOutCommands::referenceCheck()
{
    QFETCH(int, servicePasses);
    QFETCH(bool, passed);
    control(QStringLiteral("set refcheck.pass %1").arg(servicePasses));

    QCOMPARE(CmdOut_TriggerReferenceCheck(), STATUS_OK);
    // The measurement trigger with an empty name.
    QCOMPARE(controlAnswer(QStringLiteral("last 0x41000000")), QStringLiteral("OK 00000000"));
    // Any state other than INIT will do, since the point is only that the check has started.
    QVERIFY(serviceState() != STATE_INIT);
    QTRY_COMPARE(serviceState(), STATE_INIT);

    // Starts as the opposite of what is expected, so a result that was never written fails the
    // comparison.
    bool pass = !passed;
    QCOMPARE(CmdOut_ReferenceCheck(pass), STATUS_OK);
    QCOMPARE(pass, passed);
    // The name travels as a four-byte length, lowest byte first, and then its characters:
    // "factory_ref" has 11, which gives 0b000000.
    QCOMPARE(controlAnswer(QStringLiteral("last 0x40040010")),
             QStringLiteral("OK 0b000000") + QString::fromLatin1(QByteArray("factory_ref").toHex()));
}

void tst_CalibrationOutCommands::referenceCheckRefusalPassesTheServiceStatus()
{
    control(QStringLiteral("phase CALIBRATING 60000"));
    QCOMPARE(CmdOut_TriggerReferenceCheck(), STATUS_BAD_CMD_ARG);
    // Back to INIT first, so that the next refusal comes from the armed fault and not from the
    // running calibration.
    control(QStringLiteral("state state INIT"));
    control(QStringLiteral("fault status value=0x521 code=0x41000000 next=1"));
    QCOMPARE(CmdOut_TriggerReferenceCheck(), STATUS_T(0x521));
}

void tst_CalibrationOutCommands::referenceCheckResultUntouchedOnFailure()
{
    control(QStringLiteral("fault truncate keep=6 code=0x40040010 next=1"));
    // The cut reply must not touch the flag, so it keeps the true it was given; the status alone
    // tells the caller that there is no result.
    bool pass = true;
    QCOMPARE(CmdOut_ReferenceCheck(pass), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(pass, true);
}

void tst_CalibrationOutCommands::namedTriggerIsAMeasurementNotAReferenceCheck()
{
    CmdData trigger;
    // The same command code as the reference-check trigger. The name in the payload decides: empty
    // starts the check, anything else is taken as a job to measure.
    trigger.setCommandCode(0x41000000);
    trigger.appendString(QStringLiteral("No such job"));
    const CmdData reply = Commands::instance()->sendAndReceive(trigger, false, kDefaultCommandTimeoutMs);
    // The measurement's answer for an unknown job; no reference check started.
    QCOMPARE(STATUS_T(reply.getStatus()), STATUS_JOB_DOES_NOT_EXIST);
    QCOMPARE(serviceState(), STATE_INIT);
}

void tst_CalibrationOutCommands::setCalibrationSettings()
{
    QCOMPARE(CmdOut_SetCalibrationSettings(), STATUS_OK);
    // The count is compared exactly, so the one call has to put one command on the wire, without
    // repeats.
    QCOMPARE(controlAnswer(QStringLiteral("received 0x400a0710")), QStringLiteral("OK 1"));
}

VELMARIN_TEST_GUILESS_MAIN(tst_CalibrationOutCommands)
#include "tst_calibrationoutcommands.moc"

#include "Instrument.h"
#include "PowerRecorder.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "TestSupport.h"

#include <QTest>

#include <memory>

// A test that forgets its PowerRecorder still never reboots or powers off the
// machine: the test support's guard takes the call and fails it.
class tst_PowerFallbackGuard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }
    void guardTakesTheCallWithoutARecorder();
    void recorderTakesItWhileItLives();
    void newestRecorderKeepsRecordingWhenAnOlderOneGoes();
};

void tst_PowerFallbackGuard::guardTakesTheCallWithoutARecorder()
{
    const QRegularExpression guardText(QStringLiteral("^Local power action 0 requested with no PowerRecorder"));
    TestSupport::allowWarning(guardText);
    QTest::ignoreMessage(QtCriticalMsg, guardText);
    // Never reach the program's real fallback, whatever went wrong.
    QVERIFY(PowerRecorder::guardInstalled());
    // The link was never started: the service cannot be reached.
    QCOMPARE(CmdOut_PowerOffReset(POWER_REBOOT), STATUS_TCP_NOT_CONNECTED);
}

void tst_PowerFallbackGuard::recorderTakesItWhileItLives()
{
    {
        PowerRecorder recorder;
        QCOMPARE(CmdOut_PowerOffReset(POWER_SHUTDOWN), STATUS_TCP_NOT_CONNECTED);
        QCOMPARE(CmdOut_PowerOffReset(POWER_FACTORY), STATUS_TCP_NOT_CONNECTED);
        QCOMPARE(CmdOut_PowerOffReset(POWER_STANDBY), STATUS_TCP_NOT_CONNECTED);
        QCOMPARE(recorder.calls(), QVector<POWER_T>{POWER_SHUTDOWN});
    }
    // Gone: the guard again.
    const QRegularExpression guardText(QStringLiteral("^Local power action 1 requested with no PowerRecorder"));
    TestSupport::allowWarning(guardText);
    QTest::ignoreMessage(QtCriticalMsg, guardText);
    QVERIFY(PowerRecorder::guardInstalled());
    QCOMPARE(CmdOut_PowerOffReset(POWER_SHUTDOWN), STATUS_TCP_NOT_CONNECTED);
}

void tst_PowerFallbackGuard::newestRecorderKeepsRecordingWhenAnOlderOneGoes()
{
    auto older = std::make_unique<PowerRecorder>();
    PowerRecorder newer;
    older.reset();
    QVERIFY(!PowerRecorder::guardInstalled());
    QCOMPARE(CmdOut_PowerOffReset(POWER_REBOOT), STATUS_TCP_NOT_CONNECTED);
    QCOMPARE(newer.calls(), QVector<POWER_T>{POWER_REBOOT});
}

VELMARIN_TEST_GUILESS_MAIN(tst_PowerFallbackGuard)
#include "tst_powerfallbackguard.moc"

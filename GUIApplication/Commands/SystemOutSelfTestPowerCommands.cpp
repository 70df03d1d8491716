#include "SystemOutSelfTestPowerCommands.h"

#include "CommandShape.h"
#include "GUIAPI.h"
#include "Logging.h"
#include "MonotonicClock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QProcess>

namespace {

constexpr long kGetSelfTestList = 0x60000100;
constexpr long kTriggerSelfTest = 0x60000101;
constexpr long kGetSelfTestResult = 0x60000102;
constexpr long kRunSelfTest = 0x400a0300;
constexpr long kPowerOffReset = 0x400a1000;

// The service acts on a power word only with this value in its low half.
constexpr uint32_t kPowerGuard = 0xB007;
constexpr uint32_t kSelectorReboot = 0x0000;
constexpr uint32_t kSelectorShutdown = 0x0001;
constexpr uint32_t kSelectorFactory = 0x2000;

// A hostile count must not reserve memory the reply cannot fill.
constexpr int kMaxReservedTests = 64;

void runLocalPowerCommand(POWER_T power)
{
    const QString program = power == POWER_REBOOT ? QStringLiteral("reboot") : QStringLiteral("poweroff");
    if (!QProcess::startDetached(program, {}))
        qCWarning(lcLink).noquote() << QStringLiteral("Could not start %1").arg(program);
}

// Made on first use, so that a fallback set during static initialisation
// (the test guard) is not wiped out by this file's own initialisation.
struct FallbackSlot {
    QMutex lock;
    PowerFallback fallback;
};

FallbackSlot& fallbackSlot()
{
    static FallbackSlot slot;
    return slot;
}

PowerFallback currentFallback()
{
    FallbackSlot& slot = fallbackSlot();
    QMutexLocker locker(&slot.lock);
    return slot.fallback ? slot.fallback : PowerFallback(runLocalPowerCommand);
}

// The request never reached the service, or no answer came back from it: a
// service that took the connection but hangs must still let the instrument
// go down. A refusal or a reply that does not fit is the service's answer.
bool serviceUnreachable(STATUS_T status)
{
    return status == STATUS_TCP_NOT_CONNECTED || status == STATUS_TCP_WRITE_ERROR
        || status == STATUS_TCP_READ_ERROR || status == STATUS_TCP_COULD_NOT_CONNECT
        || status == STATUS_TCP_TIMEOUT;
}

bool knownPowerAction(POWER_T power)
{
    return power == POWER_REBOOT || power == POWER_SHUTDOWN || power == POWER_STANDBY || power == POWER_FACTORY;
}

// The last reboot, shutdown or standby the service accepted; any thread.
struct AcceptedPowerSlot {
    QMutex lock;
    AcceptedPower accepted;
};

AcceptedPowerSlot& acceptedPowerSlot()
{
    static AcceptedPowerSlot slot;
    return slot;
}

} // namespace

STATUS_T CmdOut_GetSelfTestList(QVector<TEST>& tests)
{
    tests.clear();
    return runCommand(systemOutCommandsLock(), {kGetSelfTestList, kValidated}, noArguments, [&](CmdData& reply) {
        const int32_t n = reply.nextArg_si32();
        tests.reserve(qBound(0, int(n), kMaxReservedTests));
        for (int32_t i = 0; i < n; ++i) {
            TEST test;
            test.description = reply.nextArgString();
            test.deviceLocation = reply.nextArg_ui32();
            test.approxDuration = reply.nextArg_ui32();
            test.num = uint32_t(i);
            tests.append(test);
        }
    });
}

STATUS_T CmdOut_TriggerSelfTest(unsigned int testNum)
{
    return runCommand(
        systemOutCommandsLock(), {kTriggerSelfTest, kValidated},
        [&](CmdData& request) { request.append_ui32(testNum); }, nothingToRead);
}

STATUS_T CmdOut_GetSelfTestResult(unsigned int testNum, unsigned int& result)
{
    return runCommand(
        systemOutCommandsLock(), {kGetSelfTestResult, kValidated},
        [&](CmdData& request) { request.append_ui32(testNum); },
        [&](CmdData& reply) { result = unsigned(reply.nextArg_si32()); });
}

STATUS_T CmdOut_RunSelfTest()
{
    return runCommand(systemOutCommandsLock(), {kRunSelfTest, kValidated}, noArguments, nothingToRead);
}

int32_t powerActionWord(POWER_T power)
{
    switch (power) {
    case POWER_REBOOT:
        return int32_t((kSelectorReboot << 16) | kPowerGuard);
    case POWER_SHUTDOWN:
        return int32_t((kSelectorShutdown << 16) | kPowerGuard);
    case POWER_FACTORY:
        return int32_t((kSelectorFactory << 16) | kPowerGuard);
    default:
        return 0;
    }
}

STATUS_T CmdOut_PowerOffReset(POWER_T power)
{
    // A word for an action that does not exist could still mean standby.
    if (!knownPowerAction(power))
        return STATUS_BAD_CMD_ARG;
    const STATUS_T status = runCommand(
        systemOutCommandsLock(), {kPowerOffReset, kValidated},
        [&](CmdData& request) { request.append_si32(powerActionWord(power)); }, nothingToRead);
    // Outside the lock: the instrument may go down while it is still held otherwise.
    if (status != STATUS_OK && serviceUnreachable(status) && (power == POWER_REBOOT || power == POWER_SHUTDOWN)) {
        qCInfo(lcLink).noquote() << QStringLiteral("Service unreachable (0x%1): powering down locally")
                                        .arg(status, 0, 16);
        currentFallback()(power);
    }
    // The service goes away next: the outage that follows is expected.
    if (status == STATUS_OK && (power == POWER_REBOOT || power == POWER_SHUTDOWN || power == POWER_STANDBY)) {
        {
            AcceptedPowerSlot& slot = acceptedPowerSlot();
            QMutexLocker locker(&slot.lock);
            slot.accepted = AcceptedPower{power, monotonicMs()};
        }
        // Whoever asked, the screens say what comes next.
        API_SignalMaster::instance()->emitPowerAccepted();
    }
    return status;
}

bool powerCommandRefused(STATUS_T status)
{
    return status != STATUS_OK && !serviceUnreachable(status);
}

AcceptedPower lastAcceptedPower()
{
    AcceptedPowerSlot& slot = acceptedPowerSlot();
    QMutexLocker locker(&slot.lock);
    return slot.accepted;
}

void clearAcceptedPower()
{
    AcceptedPowerSlot& slot = acceptedPowerSlot();
    QMutexLocker locker(&slot.lock);
    slot.accepted = AcceptedPower();
}

void setPowerFallback(PowerFallback fallback)
{
    FallbackSlot& slot = fallbackSlot();
    QMutexLocker locker(&slot.lock);
    slot.fallback = std::move(fallback);
}

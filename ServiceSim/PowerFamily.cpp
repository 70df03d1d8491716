// Power control by the action word of 0x400a1000: the selector in the high
// half, the guard in the low half (standby is the word 0). A reboot or a
// shutdown answers, then drops the client and refuses connections for a
// while; a factory reset empties the database and restores every family's
// defaults.

#include "CommandFamily.h"
#include "SimSettings.h"
#include "SimState.h"

#include "Logging.h"

namespace {

const int32_t kPowerOffReset = 0x400a1000;

// The service's guard: without it in the low half nothing is done.
const uint32_t kPowerGuard = 0xB007;
const uint32_t kSelectorReboot = 0x0000;
const uint32_t kSelectorShutdown = 0x0001;
const uint32_t kSelectorFactory = 0x2000;

const char* const kRebootOffline = "power.reboot_offline_ms";
const char* const kShutdownOffline = "power.shutdown_offline_ms";
const char* const kRefuse = "power.refuse";

class PowerFamily : public CommandFamily
{
public:
    QString name() const override { return QStringLiteral("power"); }
    QVector<int32_t> codes() const override { return {kPowerOffReset}; }

    void declareSettings(SimSettings& settings) override
    {
        settings.declare(QLatin1String(kRebootOffline), 20000,
                         QStringLiteral("how long a reboot refuses connections"));
        settings.declare(QLatin1String(kShutdownOffline), 24 * 3600 * 1000,
                         QStringLiteral("how long a shutdown refuses connections"));
        settings.declare(QLatin1String(kRefuse), 0,
                         QStringLiteral("not 0: every guarded power word is answered with this status and not acted on"));
    }

    void handle(int32_t code, CmdData& request, CmdData& reply, SimContext& context) override
    {
        Q_UNUSED(reply)
        if (code != kPowerOffReset)
            throw STATUS_BAD_CMD;
        const uint32_t word = uint32_t(request.nextArg_si32());
        if (word == 0) {
            qCInfo(lcSim) << "Power: standby";
            return;
        }
        if ((word & 0xFFFFu) != kPowerGuard)
            throw STATUS_BAD_CMD_ARG;
        if (const int refusal = context.settings.value(QLatin1String(kRefuse))) {
            qCInfo(lcSim) << "Power: refused";
            throw STATUS_T(refusal);
        }
        switch (word >> 16) {
        case kSelectorReboot:
            qCInfo(lcSim) << "Power: reboot";
            context.state.requestOffline(context.settings.value(QLatin1String(kRebootOffline)));
            break;
        case kSelectorShutdown:
            qCInfo(lcSim) << "Power: shutdown";
            context.state.requestOffline(context.settings.value(QLatin1String(kShutdownOffline)));
            break;
        case kSelectorFactory:
            qCInfo(lcSim) << "Power: factory reset";
            context.state.requestFactoryReset();
            break;
        default:
            throw STATUS_BAD_CMD_ARG;
        }
    }
};

} // namespace

SIM_REGISTER_FAMILY(PowerFamily)

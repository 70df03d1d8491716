// The commands every connection starts with and the poller lives on: the
// state reply, the error list and the interface configuration.

#include "CommandFamily.h"
#include "SimState.h"
#include "SimWire.h"

namespace {

const int32_t kGetState = 0x10000000;
const int32_t kGetErrors = 0x10000020;
const int32_t kResetErrors = 0x10000022;
const int32_t kSetInterfaceConfig = 0x10000100;
const int kSupportedInterfaceVersion = 7;

// Holds no data of its own: replies are built from SimState, so control lines and other families
// show up in the next one.
class CoreFamily : public CommandFamily
{
public:
    QString name() const override { return QStringLiteral("core"); }
    QVector<int32_t> codes() const override { return {kGetState, kGetErrors, kResetErrors, kSetInterfaceConfig}; }

    void handle(int32_t code, CmdData& request, CmdData& reply, SimContext& context) override
    {
        SimState& s = context.state;
        switch (code) {
        case kGetState:
            appendState(s, reply);
            break;
        case kGetErrors:
            // The reader needs the count before the descriptions that follow it.
            reply.append_si32(s.errors().size());
            for (const SimError& e : s.errors())
                SimWire::appendErrorDescription(reply, e);
            break;
        case kResetErrors:
            s.clearErrors();
            break;
        case kSetInterfaceConfig: {
            const int version = request.nextArg_si32();
            // Any version but 7 is refused before the stored one is touched, so a failed request
            // leaves the earlier value standing.
            if (version != kSupportedInterfaceVersion)
                throw STATUS_BAD_CMD_ARG;
            s.interfaceVersion = version;
            break;
        }
        default:
            // Reached only if a code is added to codes() without a case here.
            throw STATUS_BAD_CMD;
        }
    }

private:
    // The append order is the wire layout; moving or dropping one field shifts everything after
    // it.
    static void appendState(SimState& s, CmdData& reply)
    {
        reply.append_ui8(char(s.systemState()));
        reply.append_ui8(char(s.percentComplete()));
        // The field is one byte, so the count is capped: 300 errors are sent as 255, where a bare
        // cast would give 44.
        reply.append_ui8(char(qMin(s.errors().size(), 255)));
        SimWire::appendTime(reply, s.clock());
        reply.append_ui8(char(s.battery));
        reply.append_ui8(char(s.batteryPercent));
        reply.append_ui8(char(s.wifi));
        reply.append_ui8(char(s.wifiLevel));
        reply.append_ui8(char(s.usb));
        reply.append_ui32(0);
        reply.append_ui16(s.measureCounter());
        reply.append_ui16(s.jobCounter());
        reply.append_ui8(char(s.settingsCounter()));
        for (int i = 0; i < 3; ++i)
            reply.append_ui8(0);
        reply.append_ui32(s.takeSettingsBits());
        // Taken once and kept, so the count and the loop describe the same list.
        const QVector<SimEntityChange> changes = s.takeEntityChanges();
        reply.append_ui32(unsigned(changes.size()));
        for (const SimEntityChange& c : changes) {
            reply.append_si32(c.entity);
            // The identifier sits between the two numbers on the wire, unlike the order of the
            // control line's arguments.
            reply.appendString(c.identifier);
            reply.append_si32(c.change);
        }
    }
};

} // namespace

SIM_REGISTER_FAMILY(CoreFamily)

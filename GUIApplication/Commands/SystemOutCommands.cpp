#include "SystemOutCommands.h"

#include "CommandShape.h"

namespace {

constexpr long kGetState = 0x10000000;

} // namespace

void readStateReply(CmdData& reply, SystemStatus& statusInfo)
{
    // Values above an enumeration's range are ignored by the setters anyway;
    // they are never turned into the enumeration.
    const unsigned state = reply.nextArg_ui8();
    if (state <= STATE_SYSTEM_UPDATE)
        statusInfo.setSystemState(SYSTEM_STATE_T(state));
    statusInfo.setPercentComplete(reply.nextArg_ui8());
    statusInfo.setNumOfErrors(reply.nextArg_ui8());
    const QDateTime time = reply.nextArgTime();
    statusInfo.setSystemTime(time);
    const unsigned battery = reply.nextArg_ui8();
    if (battery <= BATTERY_DISCHARGING)
        statusInfo.setBatteryState(BATTERY_STATUS_T(battery));
    statusInfo.setBatteryChargePercent(reply.nextArg_ui8());
    const unsigned wifi = reply.nextArg_ui8();
    if (wifi <= WIFI_STATUS_ON_STATIC)
        statusInfo.setWifiState(WIFI_STATUS_T(wifi));
    statusInfo.setWifiLevel(reply.nextArg_ui8());
    const unsigned usb = reply.nextArg_ui8();
    if (usb <= USB_STATUS_ON_NO_CONNECTION)
        statusInfo.setUSBState(USB_STATUS_T(usb));
    reply.nextArg_ui32();
    statusInfo.setMeasureID(short(reply.nextArg_ui16()));
    statusInfo.setJobID(short(reply.nextArg_ui16()));
    statusInfo.setSettingsID(short(reply.nextArg_ui8()));
    reply.nextArg_ui8();
    reply.nextArg_ui8();
    reply.nextArg_ui8();
    statusInfo.setSettingsBits(reply.nextArg_ui32());

    const uint32_t count = reply.nextArg_ui32();
    // A count the rest of the reply cannot hold fails before anything is reserved.
    if (quint64(count) * CmdData::kMinEntityChangeBytes > quint64(reply.getPacketlength()))
        throw STATUS_BAD_CMD_FORMAT;
    QVector<SystemStatus::EntityChange> changes;
    changes.reserve(int(count));
    for (uint32_t i = 0; i < count; ++i) {
        SystemStatus::EntityChange change;
        change.entity = reply.nextArg_si32();
        change.identifier1 = reply.nextArgString();
        change.change = reply.nextArg_si32();
        changes.append(change);
    }
    statusInfo.setEntityChanges(changes);
}

STATUS_T CmdOut_GetState(SystemStatus& statusInfo)
{
    return runCommand(systemOutCommandsLock(), {kGetState, kValidated}, noArguments,
                      [&](CmdData& reply) { readStateReply(reply, statusInfo); });
}

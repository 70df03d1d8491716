/*
 * Reads and changes the instrument's WiFi settings through runCommand, under the system unit's
 * lock. Commands that alter settings or start a scan go through changeWifi, which turns the
 * service's status into a STATUS_T with wifiChangeResult. The list, address and SSID queries use
 * kValidated and copy the reply out, while the verify command hands back the service's status
 * itself.
 */
#include "SystemOutWifiCommands.h"

#include "CommandShape.h"

namespace {

constexpr long kGetWifiSettings = 0x400a0c00;
constexpr long kAddWifiSetting = 0x400a0c10;
constexpr long kDeleteWifiSetting = 0x400a0c20;
constexpr long kSetEnableWifi = 0x400a0c30;
constexpr long kVerifyWifiSettings = 0x400a0c50;
constexpr long kGetIpAddress = 0x400a0c70;
constexpr long kTriggerWifiScan = 0x400a0ca0;
constexpr long kGetConnectedWifiSSID = 0x400a0d20;

constexpr long kServiceWifiBusy = 19;

// A hostile count must not reserve memory the reply cannot fill.
constexpr int kMaxReservedNetworks = 64;

// Takes kOwnStatusCheck so that the service's busy status reaches wifiChangeResult and the caller
// can tell it from a refusal.
template <typename BuildRequest>
STATUS_T changeWifi(long code, BuildRequest&& buildRequest)
{
    return runCommand(systemOutCommandsLock(), {code, kOwnStatusCheck}, std::forward<BuildRequest>(buildRequest),
                      [](CmdData& reply) { return wifiChangeResult(reply.getStatus()); });
}

} // namespace

// Status 0 gives STATUS_OK and 19 gives STATUS_WIFI_BUSY; any other value, say 5, becomes
// STATUS_BAD_CMD_ARG.
STATUS_T wifiChangeResult(long serviceStatus)
{
    if (serviceStatus == 0)
        return STATUS_OK;
    if (serviceStatus == kServiceWifiBusy)
        return STATUS_WIFI_BUSY;
    return STATUS_BAD_CMD_ARG;
}

STATUS_T CmdOut_GetWifiSettings(QVector<NETWORK_DESCRIPTION_T>& networkDescriptions)
{
    return runCommand(systemOutCommandsLock(), {kGetWifiSettings, kValidated, kWifiListTimeoutMs}, noArguments,
                      [&](CmdData& reply) {
                          // Cleared inside the reader, so a command that fails before the reader
                          // runs keeps the previous list.
                          networkDescriptions.clear();
                          const int32_t n = reply.nextArg_si32();
                          // Limits the reservation, not the list: a count of 1000 reserves 64 and
                          // the loop still tries all 1000, while -3 reserves 0 and skips the loop.
                          networkDescriptions.reserve(qBound(0, int(n), kMaxReservedNetworks));
                          for (int32_t i = 0; i < n; ++i)
                              networkDescriptions.append(reply.nextArgNetworkDescription());
                      });
}

STATUS_T CmdOut_GetIpAddress(QString& address)
{
    // Emptied before the command, so a failure never leaves an old address behind.
    // CmdOut_GetConnectedWifiSSID does not do this: there the caller's text survives a failed
    // command.
    address.clear();
    return runCommand(systemOutCommandsLock(), {kGetIpAddress, kValidated}, noArguments,
                      [&](CmdData& reply) { address = reply.nextArgString(); });
}

STATUS_T CmdOut_GetConnectedWifiSSID(QString& ssid)
{
    return runCommand(systemOutCommandsLock(), {kGetConnectedWifiSSID, kValidated}, noArguments,
                      [&](CmdData& reply) { ssid = reply.nextArgString(); });
}

STATUS_T CmdOut_SetEnableWifi(bool enabled)
{
    return changeWifi(kSetEnableWifi, [&](CmdData& request) { request.append_ui8(enabled ? 1 : 0); });
}

STATUS_T CmdOut_DeleteWifiSetting(const QString& ssid)
{
    return changeWifi(kDeleteWifiSetting, [&](CmdData& request) { request.appendString(ssid); });
}

STATUS_T CmdOut_AddWifiSetting(NETWORK_DESCRIPTION_T networkDescription, const QString& key, int priority)
{
    return changeWifi(kAddWifiSetting, [&](CmdData& request) {
        // SSID, authentication, key, priority: the order is fixed by position, and no other member
        // of networkDescription is sent.
        request.appendString(networkDescription.SSID);
        request.appendString(networkDescription.Authentication);
        request.appendString(key);
        request.append_si32(priority);
    });
}

STATUS_T CmdOut_VerifyWifiSettings(const QString& ssid, int* pResponse)
{
    return runCommand(
        systemOutCommandsLock(), {kVerifyWifiSettings, kOwnStatusCheck},
        [&](CmdData& request) { request.appendString(ssid); },
        [&](CmdData& reply) {
            // Dropped, but it must be read to reach the number behind it.
            reply.nextArgString();
            const int32_t response = reply.nextArg_si32();
            // A caller interested only in the status may pass null. The response is stored
            // whatever the status says, so check the return value before using it.
            if (pResponse)
                *pResponse = response;
            // Passed on unmapped: a busy service shows up here as 19, not as STATUS_WIFI_BUSY.
            return STATUS_T(reply.getStatus());
        });
}

STATUS_T CmdOut_TriggerWifiScan()
{
    return changeWifi(kTriggerWifiScan, noArguments);
}

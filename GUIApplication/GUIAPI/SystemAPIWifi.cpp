/*
 * Relays Wi-Fi requests to their commands through sysApiCall, reducing each status to true or
 * false. True from SysAPI_TriggerWifiScan says only that the command returned 0; it hands back no
 * networks, and the wrapper waits for nothing further.
 */
#include "SystemAPI.h"

#include "SystemOutWifiCommands.h"

bool SysAPI_GetWifiSettings(QVector<NETWORK_DESCRIPTION_T>& networks)
{
    return sysApiCall([&] { return CmdOut_GetWifiSettings(networks); });
}

bool SysAPI_GetIpAddress(QString& address)
{
    return sysApiCall([&] { return CmdOut_GetIpAddress(address); });
}

bool SysAPI_GetConnectedWifiSSID(QString& ssid)
{
    return sysApiCall([&] { return CmdOut_GetConnectedWifiSSID(ssid); });
}

bool SysAPI_DeleteWifiSetting(QString ssid)
{
    return sysApiCall([&] { return CmdOut_DeleteWifiSetting(ssid); });
}

bool SysAPI_SetEnableWifi(bool enable)
{
    return sysApiCall([&] { return CmdOut_SetEnableWifi(enable); });
}

bool SysAPI_TriggerWifiScan()
{
    return sysApiCall([&] { return CmdOut_TriggerWifiScan(); });
}

#ifndef SYSTEMOUTWIFICOMMANDS_H
#define SYSTEMOUTWIFICOMMANDS_H

// The Wi-Fi commands of the system unit; they share systemOutCommandsLock().
// A key travels only in the request: nothing here logs a key or a payload.
//
// The changing commands (enable, delete, add, scan) map the service's
// status: 0 gives 0, 19 gives STATUS_WIFI_BUSY (the request may be
// repeated), anything else STATUS_BAD_CMD_ARG.

#include "Instrument.h"

#include <QString>
#include <QVector>

// The one command with a 15 s time-out: the service may be scanning.
constexpr int kWifiListTimeoutMs = 15000;

// The list is emptied once the reply came; a list cut inside a description
// keeps the descriptions read before the cut.
STATUS_T CmdOut_GetWifiSettings(QVector<NETWORK_DESCRIPTION_T>& networkDescriptions);
// address is emptied first, so a failed exchange leaves it empty.
STATUS_T CmdOut_GetIpAddress(QString& address);
STATUS_T CmdOut_GetConnectedWifiSSID(QString& ssid);
STATUS_T CmdOut_SetEnableWifi(bool enabled);
STATUS_T CmdOut_DeleteWifiSetting(const QString& ssid);
// Sends only the network's SSID and authentication, then the key and the priority.
STATUS_T CmdOut_AddWifiSetting(NETWORK_DESCRIPTION_T networkDescription, const QString& key, int priority);
// The service's status as it came; *pResponse (1 wrong key, 2 network not in
// range) is written whenever the reply carries it, whatever the status.
STATUS_T CmdOut_VerifyWifiSettings(const QString& ssid, int* pResponse);
STATUS_T CmdOut_TriggerWifiScan();

// The result of a changing command for the service's status.
STATUS_T wifiChangeResult(long serviceStatus);

#endif // SYSTEMOUTWIFICOMMANDS_H

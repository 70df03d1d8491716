#ifndef SYSTEMSTATUS_H
#define SYSTEMSTATUS_H

// The state snapshot the polling reads from the service, with the changes
// the service reports beside it.

#include "CrossThread.h"
#include "Instrument.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVector>

class SystemStatus
{
public:
    struct EntityChange {
        int entity = 0;
        QString identifier1;
        int change = 0;
    };

    SystemStatus();
#ifdef VELMARIN_TSAN_HANDOVER
    // Queued signals carry the snapshot from the polling thread to the
    // screens' and the data manager's; Qt copies it into the call under its
    // own queue lock, which the thread sanitizer does not see. A copy tells
    // it of the hand-over: it reads its source only after the source's own
    // copy (or its end) has said so, and says so itself once it is complete.
    SystemStatus(const SystemStatus& other);
    ~SystemStatus();
#else
    SystemStatus(const SystemStatus& other) = default;
#endif
    SystemStatus& operator=(const SystemStatus& other) = default;

    void ClearContents();

    void setSystemState(SYSTEM_STATE_T state);
    void setPercentComplete(int percent);
    void setNumOfErrors(int count);
    void setSystemTime(const QDateTime& time);
    void setBatteryState(BATTERY_STATUS_T state);
    void setBatteryChargePercent(int percent);
    void setWifiState(WIFI_STATUS_T state);
    void setWifiLevel(int level);
    void setUSBState(USB_STATUS_T state);
    void setJobID(short id);
    void setMeasureID(short id);
    void setSettingsID(short id);
    void setMemInfo(MEMORY_INFO_T info);
    void setCalState(CALIBRATION_STATE_T state);
    void setSettingsBits(unsigned int bits);
    void setEntityChanges(QVector<EntityChange> changes);

    SYSTEM_STATE_T getSystemState() const;
    int getPercentComplete() const;
    int getNumOfErrors() const;
    QDateTime getSystemTime() const;
    BATTERY_STATUS_T getBatteryState() const;
    int getBatteryChargePercent() const;
    WIFI_STATUS_T getWifiState() const;
    int getWifiLevel() const;
    USB_STATUS_T getUSBState() const;
    short getJobID() const;
    short getMeasureID() const;
    short getSettingsID() const;
    MEMORY_INFO_T getMemInfo() const;
    CALIBRATION_STATE_T getCalState() const;
    unsigned int getSettingsBits() const;
    QVector<EntityChange> getEntityChanges() const;

    // Never equal, not even to a copy: every snapshot is dispatched in full.
    bool operator==(const SystemStatus& other) const;

private:
    SYSTEM_STATE_T m_SystemState;
    int m_PercentComplete;
    int m_NumOfErrors;
    QDateTime m_SystemTime;
    BATTERY_STATUS_T m_BatteryState;
    int m_BatteryChargePercent;
    WIFI_STATUS_T m_WifiState;
    int m_WifiLevel;
    USB_STATUS_T m_USBState;
    short m_jobID;
    short m_measureID;
    short m_settingsID;
    MEMORY_INFO_T m_memInfo;
    CALIBRATION_STATE_T m_calState;
    unsigned int m_uSettingsBits;
    QVector<EntityChange> m_EntityChanges;
};

Q_DECLARE_METATYPE(SystemStatus)
Q_DECLARE_METATYPE(SystemStatus::EntityChange)

#endif // SYSTEMSTATUS_H

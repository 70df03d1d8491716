/*
 * Holds one snapshot of the instrument's state as plain values, filled through setters and read
 * through getters. States and percentages pass a range check and a system time must be valid,
 * otherwise the setter silently keeps the previous value; the other fields are stored as given.
 * The class has no lock of its own.
 */
#include "SystemStatus.h"

namespace {
// Values from the wire outside 0..bound are not states the user interface
// knows; the snapshot keeps its last good value instead.
bool inBounds(int value, int bound)
{
    return value >= 0 && value <= bound;
}
}

// The scalar members have no initial values of their own, so construction relies on this reset to
// set every one.
SystemStatus::SystemStatus()
{
    ClearContents();
}

#ifdef VELMARIN_TSAN_HANDOVER
// Delegating first gives the members defined values, which the assignment then replaces. The
// source is taken over before it is read, and this copy is handed over only once it is complete;
// the order of the three steps must stay.
SystemStatus::SystemStatus(const SystemStatus& other)
    : SystemStatus()
{
    CrossThread::takenOver(&other);
    *this = other;
    CrossThread::handedOver(this);
}

SystemStatus::~SystemStatus()
{
    // The body runs before the members are destroyed, so the take-over precedes their release.
    CrossThread::takenOver(this);
}
#endif

void SystemStatus::ClearContents()
{
    m_SystemState = STATE_POWER_UP;
    m_PercentComplete = 0;
    m_NumOfErrors = 0;
    // Set before the calibration state, which reuses it below: both white calibration times start
    // equal to this one.
    m_SystemTime = QDateTime::currentDateTime();
    m_BatteryState = BATTERY_STATUS_MISSING;
    m_BatteryChargePercent = 100;
    m_WifiState = WIFI_STATUS_OFF;
    m_WifiLevel = 0;
    m_USBState = USB_STATUS_OFF;
    m_jobID = 0;
    m_measureID = 0;
    m_settingsID = 0;
    // Value-initialised first, so the fields not named below do not keep values from an earlier
    // snapshot.
    m_memInfo = MEMORY_INFO_T();
    m_memInfo.maxNumMeasurements = 1000;
    m_memInfo.maxNumJobs = 400;
    m_calState = CALIBRATION_STATE_T();
    m_calState.lastExternalWhiteCal = m_SystemTime;
    m_calState.lastInternalWhiteCal = m_SystemTime;
    m_uSettingsBits = 0;
    m_EntityChanges.clear();
}

void SystemStatus::setSystemState(SYSTEM_STATE_T state)
{
    // The bound is the highest accepted state, itself included. A new state numbered above it
    // would be dropped here until the bound is raised; the battery, Wi-Fi and USB setters work the
    // same way.
    if (inBounds(state, STATE_SYSTEM_UPDATE))
        m_SystemState = state;
}

void SystemStatus::setPercentComplete(int percent)
{
    // 0 and 100 are accepted; after 40, a 101 or -1 leaves 40 in place.
    if (inBounds(percent, 100))
        m_PercentComplete = percent;
}

void SystemStatus::setNumOfErrors(int count)
{
    m_NumOfErrors = count;
}

void SystemStatus::setSystemTime(const QDateTime& time)
{
    // A null or unparsable time would otherwise replace the last good one.
    if (time.isValid())
        m_SystemTime = time;
}

void SystemStatus::setBatteryState(BATTERY_STATUS_T state)
{
    if (inBounds(state, BATTERY_DISCHARGING))
        m_BatteryState = state;
}

void SystemStatus::setBatteryChargePercent(int percent)
{
    if (inBounds(percent, 100))
        m_BatteryChargePercent = percent;
}

void SystemStatus::setWifiState(WIFI_STATUS_T state)
{
    if (inBounds(state, WIFI_STATUS_ON_STATIC))
        m_WifiState = state;
}

void SystemStatus::setWifiLevel(int level)
{
    m_WifiLevel = level;
}

void SystemStatus::setUSBState(USB_STATUS_T state)
{
    if (inBounds(state, USB_STATUS_ON_NO_CONNECTION))
        m_USBState = state;
}

void SystemStatus::setJobID(short id)
{
    m_jobID = id;
}

void SystemStatus::setMeasureID(short id)
{
    m_measureID = id;
}

void SystemStatus::setSettingsID(short id)
{
    m_settingsID = id;
}

void SystemStatus::setMemInfo(MEMORY_INFO_T info)
{
    m_memInfo = info;
}

void SystemStatus::setCalState(CALIBRATION_STATE_T state)
{
    m_calState = state;
}

void SystemStatus::setSettingsBits(unsigned int bits)
{
    m_uSettingsBits = bits;
}

// Replaces the whole list rather than adding to it, so changes from an earlier call are gone
// unless passed again.
void SystemStatus::setEntityChanges(QVector<EntityChange> changes)
{
    m_EntityChanges = changes;
}

SYSTEM_STATE_T SystemStatus::getSystemState() const { return m_SystemState; }
int SystemStatus::getPercentComplete() const { return m_PercentComplete; }
int SystemStatus::getNumOfErrors() const { return m_NumOfErrors; }
QDateTime SystemStatus::getSystemTime() const { return m_SystemTime; }
BATTERY_STATUS_T SystemStatus::getBatteryState() const { return m_BatteryState; }
int SystemStatus::getBatteryChargePercent() const { return m_BatteryChargePercent; }
WIFI_STATUS_T SystemStatus::getWifiState() const { return m_WifiState; }
int SystemStatus::getWifiLevel() const { return m_WifiLevel; }
USB_STATUS_T SystemStatus::getUSBState() const { return m_USBState; }
short SystemStatus::getJobID() const { return m_jobID; }
short SystemStatus::getMeasureID() const { return m_measureID; }
short SystemStatus::getSettingsID() const { return m_settingsID; }
MEMORY_INFO_T SystemStatus::getMemInfo() const { return m_memInfo; }
CALIBRATION_STATE_T SystemStatus::getCalState() const { return m_calState; }
unsigned int SystemStatus::getSettingsBits() const { return m_uSettingsBits; }
// Returned by value like the other getters, so a caller may alter its list without touching the
// snapshot.
QVector<SystemStatus::EntityChange> SystemStatus::getEntityChanges() const { return m_EntityChanges; }

bool SystemStatus::operator==(const SystemStatus& other) const
{
    Q_UNUSED(other);
    return false;
}

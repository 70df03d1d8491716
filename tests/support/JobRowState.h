#ifndef JOBROWSTATE_H
#define JOBROWSTATE_H

// What the job rows show beside a job depends on the upload setting, the
// Wi-Fi state and the data manager's jobs; the row tests set these and put
// them back.

#include "DataManager.h"
#include "SystemStatus.h"
#include "UserParams.h"

namespace TestSupport {

inline void setWifiState(WIFI_STATUS_T state)
{
    SystemStatus status = DataManager::instance()->getSystemStatus();
    status.setWifiState(state);
    DataManager::instance()->setSystemStatus(status);
}

inline void resetJobRowState()
{
    UserParams::instance()->setAllowSync(false);
    setWifiState(WIFI_STATUS_OFF);
    DataManager::instance()->setJobList({});
    DataManager::instance()->setActiveJob(DataManager::kNoIndex);
}

} // namespace TestSupport

#endif

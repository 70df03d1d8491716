/*
 * Passes job requests and sample deletion to the matching commands, each inside sysApiCall, which
 * folds a non-zero or thrown status into false, so the reason for a failure is not available to
 * the caller. The job count takes another path, through the data manager.
 */
#include "SystemAPI.h"

#include "DataManager.h"
#include "JobOutCommands.h"

bool SysAPI_GetJobs(QVector<Job>& jobs)
{
    return sysApiCall([&] { return CmdOut_GetJobInfos(jobs); });
}

bool SysAPI_GetJob(const QString& jobName, Job& job)
{
    return sysApiCall([&] { return CmdOut_GetJobInfo(jobName, job); });
}

bool SysAPI_GetJobStateWeb(const QString& jobName, unsigned long& state, unsigned long& percentComplete)
{
    return sysApiCall([&] { return CmdOut_GetJobInfoWeb(jobName, state, percentComplete); });
}

bool SysAPI_AddJob(const Job& job, int& dbIndex)
{
    return sysApiCall([&] { return CmdOut_AddJob(job, dbIndex); });
}

bool SysAPI_DeleteJob(const QString& jobName)
{
    return sysApiCall([&] { return CmdOut_DeleteJob(jobName); });
}

bool SysAPI_EditJob(const QString& jobName, const Job& job)
{
    return sysApiCall([&] { return CmdOut_EditJob(jobName, job); });
}

bool SysAPI_SetJobSaved(const QString& jobName)
{
    return sysApiCall([&] { return CmdOut_SetJobSaved(jobName); });
}

bool SysAPI_DeleteSample(const QString& jobName, int sampleNum)
{
    return sysApiCall([&] { return CmdOut_DeleteSample(jobName, sampleNum); });
}

// Takes the count from DataManager without a status check, so unlike the wrappers above it has no
// way to report a failure.
unsigned int JobAPI_GetNumberOfJobs()
{
    return DataManager::instance()->getNumberOfJobs();
}

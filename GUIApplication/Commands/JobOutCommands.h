#ifndef JOBOUTCOMMANDS_H
#define JOBOUTCOMMANDS_H

// Commands about jobs and their samples. A job is named by its name in
// every one of them. They belong to the system unit and share
// systemOutCommandsLock(). The commands that change a job return the
// service's status as it comes; the others are validated.

#include "Instrument.h"
#include "Job.h"

#include <QString>
#include <QVector>

STATUS_T CmdOut_GetJobInfos(QVector<Job>& jobList);
STATUS_T CmdOut_GetJobInfo(const QString& jobName, Job& job);
STATUS_T CmdOut_GetJobInfoWeb(const QString& jobName, unsigned long& state, unsigned long& percentage);
// dbIndex is written only when the service accepted the job (result 0).
STATUS_T CmdOut_AddJob(const Job& job, int& dbIndex);
// An empty name deletes every job.
STATUS_T CmdOut_DeleteJob(const QString& jobName);
STATUS_T CmdOut_EditJob(const QString& jobName, const Job& jobInfo);
STATUS_T CmdOut_SetJobSaved(const QString& jobName);
// sampleNum is the sample's position plus one, or 255 for the averaged
// sample. It goes as one byte, so a number outside 0 to 255 would name
// another sample: it is refused with STATUS_BAD_CMD_ARG and nothing is sent.
STATUS_T CmdOut_DeleteSample(const QString& jobName, int sampleNum);

#endif // JOBOUTCOMMANDS_H

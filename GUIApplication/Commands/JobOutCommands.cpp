/*
 * Queries and changes jobs and deletes single samples, sending each request under the system
 * unit's lock. The two calls that fill Job objects work in two steps: the reader given to
 * runCommand only copies the reply, and readOutsideTheLock then parses that copy. Adding, editing
 * and deleting a job take the status from the reply themselves, while the other calls rely on the
 * validated exchange.
 */
#include "JobOutCommands.h"

#include "CommandShape.h"

namespace {

constexpr long kGetJobInfos = 0x40010000;
constexpr long kGetJobInfo = 0x40010020;
constexpr long kGetJobInfoWeb = 0x40010022;
constexpr long kAddJob = 0x40010030;
constexpr long kDeleteJob = 0x40010040;
constexpr long kEditJob = 0x40010050;
constexpr long kSetJobSaved = 0x40010070;
constexpr long kDeleteSample = 0x41000110;

constexpr int kLargestSampleNumber = 255;

// Job records hold samples, and every sample's lock comes before the command
// locks in the system's lock order: records are read into jobs only after
// the unit's lock is released.
template <typename Read>
STATUS_T readOutsideTheLock(Read&& read)
{
    // This parsing runs after runCommand has returned, so its catch no longer covers it; a thrown
    // STATUS_T is turned into a return value here.
    try {
        read();
    } catch (STATUS_T status) {
        return status;
    }
    return STATUS_OK;
}

} // namespace

STATUS_T CmdOut_GetJobInfos(QVector<Job>& jobList)
{
    CmdData reply;
    const STATUS_T status = runCommand(systemOutCommandsLock(), {kGetJobInfos, kValidated}, noArguments,
                                       [&](CmdData& received) { reply = received; });
    // After a failed exchange reply is still the empty packet made above, so it must not be
    // parsed.
    if (status != STATUS_OK)
        return status;
    return readOutsideTheLock([&] {
        // A negative count is a broken reply: the list is kept rather than emptied.
        const ListCount n = readListCount(reply, CmdData::kMinJobRecordBytes);
        jobList.clear();
        // Reserves by what the payload can hold: a claimed count of 1000000 with room for 3
        // records reserves 3.
        jobList.reserve(n.reservable);
        Job job;
        for (int i = 0; i < n.count; ++i) {
            // One Job serves for all records, so it is cleared before each read to keep the
            // previous record out of the next.
            job.clearContents();
            reply.nextArgJobInfo(job);
            jobList.append(job);
        }
    });
}

STATUS_T CmdOut_GetJobInfo(const QString& jobName, Job& job)
{
    CmdData reply;
    const STATUS_T status = runCommand(
        systemOutCommandsLock(), {kGetJobInfo, kValidated}, [&](CmdData& request) { request.appendString(jobName); },
        [&](CmdData& received) { reply = received; });
    if (status != STATUS_OK)
        return status;
    return readOutsideTheLock([&] { reply.nextArgJobInfo(job); });
}

STATUS_T CmdOut_GetJobInfoWeb(const QString& jobName, unsigned long& state, unsigned long& percentage)
{
    return runCommand(
        systemOutCommandsLock(), {kGetJobInfoWeb, kValidated},
        [&](CmdData& request) { request.appendString(jobName); },
        [&](CmdData& reply) {
            // state is stored before percentage is read, so a failure in the second read leaves
            // state already changed.
            state = reply.nextArg_ui32();
            percentage = reply.nextArg_ui32();
        });
}

STATUS_T CmdOut_AddJob(const Job& job, int& dbIndex)
{
    return runCommand(
        systemOutCommandsLock(), {kAddJob, kOwnStatusCheck},
        [&](CmdData& request) { request.appendJobDescription(job); },
        [&](CmdData& reply) {
            const STATUS_T status = STATUS_T(reply.getStatus());
            if (status == STATUS_OK)
                dbIndex = reply.nextArg_si32();
            return status;
        });
}

STATUS_T CmdOut_DeleteJob(const QString& jobName)
{
    return runCommand(
        systemOutCommandsLock(), {kDeleteJob, kOwnStatusCheck},
        [&](CmdData& request) { request.appendString(jobName); },
        [](CmdData& reply) { return STATUS_T(reply.getStatus()); });
}

STATUS_T CmdOut_EditJob(const QString& jobName, const Job& jobInfo)
{
    return runCommand(
        systemOutCommandsLock(), {kEditJob, kOwnStatusCheck},
        [&](CmdData& request) {
            // The name goes ahead of the description, so the request names the job to edit apart
            // from whatever jobInfo holds.
            request.appendString(jobName);
            request.appendJobDescription(jobInfo);
        },
        [](CmdData& reply) { return STATUS_T(reply.getStatus()); });
}

STATUS_T CmdOut_SetJobSaved(const QString& jobName)
{
    return runCommand(
        systemOutCommandsLock(), {kSetJobSaved, kValidated},
        [&](CmdData& request) { request.appendString(jobName); }, nothingToRead);
}

STATUS_T CmdOut_DeleteSample(const QString& jobName, int sampleNum)
{
    // The check must come before the cast to one byte below, where 256 would become 0 and 257
    // would become 1.
    if (sampleNum < 0 || sampleNum > kLargestSampleNumber)
        return STATUS_BAD_CMD_ARG;
    return runCommand(
        systemOutCommandsLock(), {kDeleteSample, kValidated},
        [&](CmdData& request) {
            request.appendString(jobName);
            request.append_ui8(char(sampleNum));
        },
        nothingToRead);
}

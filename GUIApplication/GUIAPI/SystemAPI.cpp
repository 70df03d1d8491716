/*
 * Gives the program bool-returning calls for the instrument's settings, reads the two filter files
 * and forwards targeting requests. A setting travels as a CmdOut_ command wrapped in a lambda,
 * which sysApiCall takes and answers with a bool. Targeting start and stop go to the signal hub
 * instead, so they return no outcome.
 */
#include "SystemAPI.h"

#include "DevicePath.h"
#include "GUIAPI.h"
#include "ParametersOutCommands.h"
#include "SystemOutCommands.h"

#include <QFile>

namespace {
// Leaves the caller's array untouched when the file is missing or cannot be opened, so pass an
// empty one or old content will look like the file's.
void readWholeFile(const QString& path, QByteArray& into)
{
    QFile file(devicePath(path));
    if (file.exists() && file.open(QIODevice::ReadOnly))
        into = file.readAll();
}
} // namespace

void SysAPI_GetState()
{
}

bool SysAPI_GetFilter(QByteArray& xmlData)
{
    // A missing file is no failure here: its empty data fail to parse later.
    readWholeFile(QStringLiteral("/opt/Filter/Filter.xml"), xmlData);
    return true;
}

bool SysAPI_GetFilterTranslation(QByteArray& xmlData)
{
    readWholeFile(QStringLiteral("/opt/Filter/FilterTranslation.xml"), xmlData);
    return true;
}

bool SysAPI_GetBeeperVolume(unsigned int& volume)
{
    // The lambda captures by reference, so the command writes straight into the caller's variable.
    return sysApiCall([&] { return CmdOut_GetBeeperVolume(volume); });
}

bool SysAPI_SetBeeperVolume(unsigned int volume)
{
    return sysApiCall([&] { return CmdOut_SetBeeperVolume(volume); });
}

bool SysAPI_GetDisplayBrightness(unsigned int& brightness)
{
    return sysApiCall([&] { return CmdOut_GetDisplayBrightness(brightness); });
}

bool SysAPI_SetDisplayBrightness(unsigned int brightness)
{
    return sysApiCall([&] { return CmdOut_SetDisplayBrightness(brightness); });
}

bool SysAPI_SetInterfaceConfig(int version)
{
    return sysApiCall([&] { return CmdOut_SetInterfaceConfig(version); });
}

bool SysAPI_GetMemoryInfo(MEMORY_INFO_T& memoryInfo)
{
    return sysApiCall([&] { return CmdOut_GetMemoryInfo(memoryInfo); });
}

bool SysAPI_GetTextureDisplayed(bool& displayed)
{
    return sysApiCall([&] { return CmdOut_GetTextureDisplayed(displayed); });
}

bool SysAPI_GetParameter(PARAMETER_TYPE_T param, PARAMETER_CONTENT_TYPES& value)
{
    return sysApiCall([&] { return CmdOut_GetParameter(param, value); });
}

bool SysAPI_SetParameter(PARAMETER_TYPE_T param, const PARAMETER_CONTENT_TYPES& value)
{
    return sysApiCall([&] { return CmdOut_SetParameter(param, value); });
}

bool SysAPI_GetLanguages(QVector<TAG_ITEM_T>& languages)
{
    return sysApiCall([&] { return CmdOut_GetLanguages(languages); });
}

bool SysAPI_SyncJobToWebServer(const QString& jobName)
{
    PARAMETER_CONTENT_TYPES value;
    value.parameterString = jobName;
    // True says only that the parameter was set, not that the job has arrived; SyncObject polls
    // the job's web state for that.
    return SysAPI_SetParameter(PARAMETER_SYNC_JOB_TO_WEBSERVER, value);
}

unsigned int JobAPI_GetCurrentJobSampleInfo()
{
    return 0;
}

unsigned int JobAPI_SaveCurrentJobInfo()
{
    return 0;
}

bool SampleAPI_GetRefinishSampleInfo(int, Sample&)
{
    return true;
}

bool SampleAPI_DeleteSample()
{
    return true;
}

bool SampleAPI_DeleteAllSamples()
{
    return true;
}

void TargetingAPI_StartPolling()
{
    // A receiver in another thread gets this queued, so polling may not have begun when the call
    // returns.
    API_SignalMaster::instance()->emitTriggerTargetingStart();
}

void TargetingAPI_StopPolling()
{
    API_SignalMaster::instance()->emitTriggerTargetingStop();
}

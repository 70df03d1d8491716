#ifndef SYSTEMAPI_H
#define SYSTEMAPI_H

// Boolean wrappers over the service's commands: true exactly when the
// command returned 0. A thrown status code becomes false; anything else
// travels on to the application's handler. Output arguments hold whatever
// the command left in them.

#include "Instrument.h"
#include "Job.h"
#include "Sample.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Wi-Fi
bool SysAPI_GetWifiSettings(QVector<NETWORK_DESCRIPTION_T>& networks);
bool SysAPI_GetIpAddress(QString& address);
bool SysAPI_GetConnectedWifiSSID(QString& ssid);
bool SysAPI_DeleteWifiSetting(QString ssid);
bool SysAPI_SetEnableWifi(bool enable);
bool SysAPI_TriggerWifiScan();

// Jobs and samples
bool SysAPI_GetJobs(QVector<Job>& jobs);
bool SysAPI_GetJob(const QString& jobName, Job& job);
bool SysAPI_GetJobStateWeb(const QString& jobName, unsigned long& state, unsigned long& percentComplete);
bool SysAPI_AddJob(const Job& job, int& dbIndex);
bool SysAPI_DeleteJob(const QString& jobName);
bool SysAPI_EditJob(const QString& jobName, const Job& job);
bool SysAPI_SetJobSaved(const QString& jobName);
bool SysAPI_DeleteSample(const QString& jobName, int sampleNum);
bool SysAPI_GetQuickSampleInformation(const QString& jobName, int sampleNum, Sample& sample);
bool SysAPI_ForceFinishSMC(const QString& jobName);
bool SysAPI_GetAllSampleInformation(const QString& jobName, int sampleNum, Sample& sample);
bool SysAPI_GetSampleTextureAndImages(const QString& jobName, int sampleNum, Sample& sample);
bool SysAPI_GetSampleTextures(const QString& jobName, int sampleNum, Sample& sample);
bool SysAPI_GetSampleTexture(const QString& jobName, int sampleNum, Sample& sample, IMAGE_ANGLE_T angle);
bool SysAPI_GetSampleTextureParameters(const QString& jobName, int sampleNum, Sample& sample);
bool SysAPI_GetSampleTextureParametersForAnAngle(const QString& jobName, int sampleNum, Sample& sample, IMAGE_ANGLE_T angle);
bool SysAPI_GetSampleImages(const QString& jobName, int sampleNum, Sample& sample);
bool SysAPI_GetSampleImage(const QString& jobName, int sampleNum, Sample& sample, IMAGE_ANGLE_T angle);

// Instrument settings and information
bool SysAPI_GetBeeperVolume(unsigned int& volume);
bool SysAPI_SetBeeperVolume(unsigned int volume);
bool SysAPI_GetDisplayBrightness(unsigned int& brightness);
bool SysAPI_SetDisplayBrightness(unsigned int brightness);
bool SysAPI_SetInterfaceConfig(int version);
bool SysAPI_GetMemoryInfo(MEMORY_INFO_T& memoryInfo);
bool SysAPI_GetTextureDisplayed(bool& displayed);
void SysAPI_GetState();

// Self tests and calibration
bool SysAPI_GetAllTests(QVector<TEST>& tests);
bool SysAPI_TriggerSelfTest(unsigned int testNum);
bool SysAPI_GetSelfTestResult(unsigned int testNum, unsigned int& result);
bool SysAPI_GetCalibrationState(CALIBRATION_STATE_T& state);

// Parameters, languages, files
bool SysAPI_GetParameter(PARAMETER_TYPE_T param, PARAMETER_CONTENT_TYPES& value);
bool SysAPI_SetParameter(PARAMETER_TYPE_T param, const PARAMETER_CONTENT_TYPES& value);
bool SysAPI_GetLanguages(QVector<TAG_ITEM_T>& languages);
bool SysAPI_GetFilter(QByteArray& xmlData);
bool SysAPI_GetFilterTranslation(QByteArray& xmlData);
bool SysAPI_SyncJobToWebServer(const QString& jobName);
bool SysAPI_GetUserParams();
bool SysAPI_SetUserParams();
// The measurement-mode parameter's text ("AVERAGE", "SMC", "NONE") and back;
// an averaging mode needs its count of 3 or 5.
QString SysAPI_MeasurementModeText(JOB_AVERAGING_MODE_T mode);
JOB_AVERAGING_MODE_T SysAPI_MeasurementModeFromText(const QString& text, int averageNumber);

// Small facades
unsigned int JobAPI_GetNumberOfJobs();
unsigned int JobAPI_GetCurrentJobSampleInfo();
unsigned int JobAPI_SaveCurrentJobInfo();
bool SampleAPI_GetRefinishSampleInfo(int sampleNum, Sample& sample);
bool SampleAPI_DeleteSample();
bool SampleAPI_DeleteAllSamples();
void TargetingAPI_StartPolling();
void TargetingAPI_StopPolling();

// The common rule, for the wrappers: 0 is true, any other code or a thrown
// status code is false.
template <typename Command>
bool sysApiCall(Command&& command)
{
    try {
        return command() == STATUS_OK;
    } catch (STATUS_T) {
        return false;
    }
}

#endif

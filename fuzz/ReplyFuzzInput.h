#ifndef REPLYFUZZINPUT_H
#define REPLYFUZZINPUT_H

// One input of a reply fuzz target: it picks a command of one family and
// supplies the payload of its reply, which the dispatcher's exchange seam
// hands to the command's own CmdOut_ reader as if it came off the socket.
// What a reader accepts then goes where the program takes it next (the job
// and sample values, their counts, the colours of the curves, the pictures),
// and the limits the screens rely on are checked. Shared by the fuzz targets
// and by the test that replays their corpus.
//
// Input: byte 0 picks the command, byte 1 the reply's status, byte 2 the
// command's argument (a parameter, a version, an angle, a sample number);
// the rest is the payload.

#include "CmdData.h"
#include "ColorAPI.h"
#include "Commands.h"
#include "Instrument.h"
#include "Job.h"
#include "JobOutCommands.h"
#include "MeasureAPI.h"
#include "MeasurementOutCommands.h"
#include "ParametersOutCommands.h"
#include "Sample.h"
#include "SystemAPI.h"
#include "SystemOutCommands.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "SystemOutWifiCommands.h"
#include "SystemStatus.h"
#include "TargetingOutCommands.h"
#include "CalibrationOutCommands.h"
#include "UserParams.h"

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

enum class ReplyFamily { Jobs, Samples, System, Settings, Targeting };

namespace ReplyFuzz {

// A value the reader accepted but the program cannot use safely: stop here,
// so that the fuzzer (and the replaying test) reports it.
inline void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "reply fuzz: %s\n", what);
    std::abort();
}

// The statuses a reply may carry: mostly 0, else those the readers treat
// specially (no file, Wi-Fi busy, the sample warnings) and a few others.
inline long replyStatus(uint8_t b)
{
    static const long kStatuses[] = {1, 3, 5, 19, 2000, 2003, 2006, 2007, -1, 0x7fffffff};
    if (b < 0xc0)
        return 0;
    return kStatuses[b % std::size(kStatuses)];
}

class ReplySource
{
public:
    ReplySource(long status, const uint8_t* payload, size_t size)
    {
        Commands::instance()->setExchange([status, payload, size](const CmdData& command) {
            CmdData reply;
            reply.setCommandCode(command.getCommandCode());
            reply.setTransactionID(command.getTransactionID());
            reply.setFlags(0);
            reply.setIsResponse(true);
            reply.setStatus(status);
            reply.appendBuffer(reinterpret_cast<const char*>(payload), long(size));
            return reply;
        });
    }
    ~ReplySource() { Commands::instance()->setExchange({}); }
    ReplySource(const ReplySource&) = delete;
    ReplySource& operator=(const ReplySource&) = delete;
};

// Once per process: the job readers ask the data manager for the names of
// the tag levels; here they are fixed, so no data-manager thread starts.
inline void setUp()
{
    Job::setTagLevelNameSource([](TAG_STATES_T level) {
        static const QString kNames[] = {QStringLiteral("Make"), QStringLiteral("Model"), QStringLiteral("Colour")};
        return int(level) >= 0 && int(level) < int(std::size(kNames)) ? kNames[int(level)] : QString();
    });
}

// ---- what the program does next with a reader's values

inline void useSample(Sample& sample)
{
    const unsigned curves = sample.getNumAngleCurves();
    require(curves <= NUM_REFL_ANGLE_TYPES, "more curves than a sample holds");
    // The colour strip: one patch per curve, coloured through the colour road.
    for (unsigned i = 0; i < curves; ++i)
        (void)sample.getColor(Instrument_Get_Angle_Low_To_High(i, curves));
    for (int a = 0; a < NUM_REFL_ANGLE_TYPES; ++a) {
        const REFL_ANGLE_T angle = REFL_ANGLE_T(a);
        (void)sample.getLabch(angle);
        double curve[NUM_WAVELENGTHS];
        const double* values = sample.getReflectances(angle);
        std::copy(values, values + NUM_WAVELENGTHS, curve);
        COLORSPACE_OBJECT_T lab;
        (void)ColorAPI_GetLabValues(curve, &lab);
        COLORSPACE_OBJECT_T lch;
        (void)ColorAPI_GetLChValues(curve, &lch);
    }
    for (int a = 0; a < NUM_OF_IMAGE_ANGLES; ++a) {
        const IMAGE_ANGLE_T angle = IMAGE_ANGLE_T(a);
        (void)sample.getSampleThumbnail(angle);
        (void)sample.getSampleThumbnailPicture(angle);
        (void)sample.getSampleImage(angle);
        (void)sample.getTexture(angle);
        (void)sample.getTextureParameters(angle);
    }
    (void)sample.getTimeStampString();
    (void)sample.getCalibrationStatus();
}

inline void useJob(const Job& job)
{
    // The targeting screen makes one label per sample the job needs.
    require(job.getJobSize() <= Job::kLargestJobSize, "a job size no job can reach");
    (void)job.isJobComplete();
    (void)job.getDateComplete();
    (void)job.getDateCompletedString();
    (void)job.getDisplayName();
    for (int level = TAG_STATE_1; level < NUM_TAG_STATES; ++level)
        (void)job.getTagData(TAG_STATES_T(level));
    for (unsigned i = 0; i < job.getNumSamples(); ++i)
        (void)job.getSample(int(i)).getTimeStamp();
    // An edit sends the job back as the service described it.
    CmdData edit;
    edit.appendJobDescription(job);
    Job again;
    try {
        edit.nextArgJobDescription(again);
    } catch (STATUS_T) {
        require(false, "a job's own description does not read back");
    }
}

inline void useImage(const QByteArray& bytes, int width, int height)
{
    if (bytes.size() != width * height * 3)
        return;
    const QImage image(reinterpret_cast<const uchar*>(bytes.constData()), width, height, width * 3,
                       QImage::Format_RGB888);
    (void)image.scaled(width / 2, height / 2).pixel(0, 0);
}

// ---- the families

inline void runJobs(uint8_t which, uint8_t argument)
{
    const QString name = QStringLiteral("job_%1").arg(argument);
    switch (which % 5) {
    case 0: {
        QVector<Job> jobs;
        (void)CmdOut_GetJobInfos(jobs);
        std::stable_sort(jobs.begin(), jobs.end(), jobLessThan);
        for (const Job& job : qAsConst(jobs))
            useJob(job);
        break;
    }
    case 1: {
        Job job;
        (void)CmdOut_GetJobInfo(name, job);
        useJob(job);
        break;
    }
    case 2: {
        unsigned long state = 0;
        unsigned long percentage = 0;
        (void)CmdOut_GetJobInfoWeb(name, state, percentage);
        break;
    }
    case 3: {
        Job job;
        job.setName(name);
        int dbIndex = -1;
        (void)CmdOut_AddJob(job, dbIndex);
        break;
    }
    default: {
        // The data manager's re-read of one job: the record, then each sample.
        Job job;
        if (!SysAPI_GetJob(name, job))
            break;
        useJob(job);
        for (unsigned k = 1; k <= job.getNumSamples(); ++k) {
            Sample sample;
            if (SysAPI_GetQuickSampleInformation(name, int(k), sample))
                job.updateSample(int(k - 1), sample);
        }
        break;
    }
    }
}

inline void runSamples(uint8_t which, uint8_t argument)
{
    const QString name = QStringLiteral("web_0007");
    const IMAGE_ANGLE_T angle = IMAGE_ANGLE_T(argument % (NUM_OF_IMAGE_ANGLES + 1));
    Sample sample;
    switch (which % 6) {
    case 0:
        (void)CmdOut_GetRefinishSample(sample, name, argument);
        break;
    case 1: {
        QByteArray image;
        if (CmdOut_GetAngleFullImage(angle, name, argument, image) == STATUS_OK)
            sample.setImage(image, angle);
        useImage(image, Sample::kImageWidth, Sample::kImageHeight);
        break;
    }
    case 2: {
        TEXTURE_T texture;
        if (CmdOut_GetAngleTexture(angle, name, argument, texture) == STATUS_OK)
            sample.setTexture(texture, angle);
        break;
    }
    case 3: {
        QVector<TEXTURE_PARAMETER_T> parameters;
        if (CmdOut_GetAngleTextureParameters(angle, name, argument, parameters) == STATUS_OK)
            sample.setTextureParameters(parameters, angle);
        break;
    }
    case 4:
        // The whole sample as the sample view asks for it: every reply the same.
        (void)SysAPI_GetAllSampleInformation(name, argument, sample);
        (void)SysAPI_GetSampleTextureParameters(name, argument, sample);
        break;
    default: {
        float temperature = 0.0f;
        (void)CmdOut_GetTemperature(temperature, argument);
        break;
    }
    }
    useSample(sample);
}

inline void runSystem(uint8_t which, uint8_t argument)
{
    switch (which % 17) {
    case 0: {
        SystemStatus status;
        (void)CmdOut_GetState(status);
        (void)status.getEntityChanges();
        break;
    }
    case 1: {
        int id = 0;
        QString text;
        if (CmdOut_GetConfiguration(id, text) == STATUS_OK)
            (void)modelTypeForConfiguration(text);
        break;
    }
    case 2: {
        QString version;
        (void)CmdOut_GetVersion(VERSION_TYPE_T(argument % NUM_VERSION_TYPES), version);
        break;
    }
    case 3: {
        QString serial;
        (void)CmdOut_GetSerialNum(serial);
        break;
    }
    case 4: {
        DEVICE_INFO_T info;
        (void)CmdOut_GetDeviceInfo(info);
        break;
    }
    case 5: {
        int value = 0;
        (void)CmdOut_GetCapability(QStringLiteral("WIFI"), value);
        break;
    }
    case 6: {
        unsigned value = 0;
        (void)CmdOut_GetDisplayBrightness(value);
        (void)CmdOut_GetBeeperVolume(value);
        bool displayed = false;
        (void)CmdOut_GetTextureDisplayed(displayed);
        break;
    }
    case 7: {
        QVector<ERROR_DESCRIPTION_T> errors;
        (void)CmdOut_GetErrorDescriptions(errors);
        // The measurement's error check reports the first one it knows.
        for (const ERROR_DESCRIPTION_T& e : qAsConst(errors)) {
            (void)e.time.toString();
            (void)MeasAPI_IsReportableError(e.errorID);
        }
        break;
    }
    case 8: {
        MEMORY_INFO_T info {};
        (void)CmdOut_GetMemoryInfo(info);
        break;
    }
    case 9: {
        QByteArray xml;
        (void)CmdOut_GetFilter(xml);
        (void)CmdOut_GetFilterTranslation(xml);
        break;
    }
    case 10: {
        QVector<TEST> tests;
        (void)CmdOut_GetSelfTestList(tests);
        break;
    }
    case 11: {
        unsigned result = 0;
        (void)CmdOut_GetSelfTestResult(argument, result);
        break;
    }
    case 12: {
        CALIBRATION_STATE_T state;
        (void)CmdOut_GetCalibrationState(state);
        break;
    }
    case 13: {
        bool pass = false;
        (void)CmdOut_ReferenceCheck(pass);
        break;
    }
    case 14:
        (void)CmdOut_TriggerCalibration();
        (void)CmdOut_TriggerReferenceCheck();
        break;
    case 15:
        (void)CmdOut_TriggerSelfTest(argument);
        (void)CmdOut_RunSelfTest();
        break;
    default:
        (void)CmdOut_ResetErrorDescriptions();
        (void)CmdOut_SetInterfaceConfig(argument);
        break;
    }
}

// Every parameter number the service knows, and one it does not.
inline PARAMETER_TYPE_T parameterNumber(uint8_t b)
{
    static const int kNumbers[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,   11,   12,   13,   14,   15,   16,
                                   17, 18, 19, 20, 23, 24, 25, 26, 27, 28, 31,   32,   33,   34,   35,   36,   37,
                                   39, 41, 43, 45, 46, 47, 48, 1000, 1001, 1002, 1013, 1050, 1060, 3000, 3100, 65516,
                                   21};
    return PARAMETER_TYPE_T(kNumbers[b % std::size(kNumbers)]);
}

inline void runSettings(uint8_t which, uint8_t argument)
{
    switch (which % 7) {
    case 0: {
        PARAMETER_CONTENT_TYPES value;
        (void)CmdOut_GetParameter(parameterNumber(argument), value);
        break;
    }
    case 1: {
        QVector<TAG_ITEM_T> languages;
        (void)CmdOut_GetLanguages(languages);
        break;
    }
    case 2: {
        QVector<NETWORK_DESCRIPTION_T> networks;
        (void)CmdOut_GetWifiSettings(networks);
        break;
    }
    case 3: {
        QString text;
        (void)CmdOut_GetIpAddress(text);
        (void)CmdOut_GetConnectedWifiSSID(text);
        break;
    }
    case 4: {
        int response = 0;
        (void)CmdOut_VerifyWifiSettings(QStringLiteral("net"), &response);
        (void)CmdOut_TriggerWifiScan();
        (void)CmdOut_SetEnableWifi(true);
        break;
    }
    case 5: {
        // Every user parameter read from the same reply, then what the
        // screens take from them: a job of size 0 gets the default size.
        (void)SysAPI_GetUserParams();
        UserParams* params = UserParams::instance();
        require(params->getJobDefaultSize() <= Job::kLargestJobSize, "a default job size no job can reach");
        Job job;
        job.setJobSize(0);
        (void)job.isJobComplete();
        params->setDefaults();
        break;
    }
    default: {
        PARAMETER_CONTENT_TYPES value;
        value.parameterInt = argument;
        (void)CmdOut_SetParameter(parameterNumber(argument), value);
        (void)CmdOut_SetParametersToDefaults();
        break;
    }
    }
}

inline void runTargeting(uint8_t which)
{
    switch (which % 4) {
    case 0: {
        PRESSURE_SWITCH_T pressure;
        ACCELEROMETER_ORIENTATION_T orientation;
        CALIBRATION_STATUS_T calibration = CALIBRATION_STATUS_REQUIRED;
        QByteArray image;
        if (CmdOut_GetTargetingInfo(pressure, orientation, calibration, image) == STATUS_OK)
            useImage(image, kTargetingImageWidth, kTargetingImageHeight);
        break;
    }
    case 1: {
        QByteArray image;
        (void)CmdOut_GetPreviewImage(image);
        useImage(image, kTargetingImageWidth, kTargetingImageHeight);
        break;
    }
    case 2: {
        PRESSURE_SWITCH_T pressure;
        (void)CmdOut_GetPressureSensor(pressure);
        ACCELEROMETER_ORIENTATION_T orientation;
        (void)CmdOut_GetInstrumentOrientation(orientation);
        break;
    }
    default:
        (void)CmdOut_StartTargetingMode();
        (void)CmdOut_StopTargetingMode();
        break;
    }
}

} // namespace ReplyFuzz

inline void runReplyFuzzInput(ReplyFamily family, const uint8_t* data, size_t size)
{
    if (size < 3)
        return;
    const uint8_t which = data[0];
    const uint8_t argument = data[2];
    const ReplyFuzz::ReplySource source(ReplyFuzz::replyStatus(data[1]), data + 3, size - 3);
    switch (family) {
    case ReplyFamily::Jobs:
        ReplyFuzz::runJobs(which, argument);
        break;
    case ReplyFamily::Samples:
        ReplyFuzz::runSamples(which, argument);
        break;
    case ReplyFamily::System:
        ReplyFuzz::runSystem(which, argument);
        break;
    case ReplyFamily::Settings:
        ReplyFuzz::runSettings(which, argument);
        break;
    case ReplyFamily::Targeting:
        ReplyFuzz::runTargeting(which);
        break;
    }
}

#endif // REPLYFUZZINPUT_H

/*
 * Fetches a sample's values, textures, texture parameters and images by command and stores the
 * per-angle parts in the caller's Sample. The whole-sample calls are built from the single-angle
 * ones through everyImageAngle, and stop at the first failure. Parts stored before that failure
 * stay in the Sample, so false can mean a partly filled one.
 */
#include "SystemAPI.h"

#include "MeasurementOutCommands.h"

namespace {
// Angle by angle, stopping at the first angle that could not be fetched.
template <typename FetchOne>
bool everyImageAngle(FetchOne&& fetch)
{
    // With 3 images the angles are 0, 1 and 2; if angle 1 fails, angle 0 is already stored and
    // angle 2 is not asked for. A count of zero makes no fetch and gives true.
    const unsigned int count = Instrument_Get_Num_Camera_Images();
    for (unsigned int a = 0; a < count; ++a) {
        if (!fetch(static_cast<IMAGE_ANGLE_T>(a)))
            return false;
    }
    return true;
}
} // namespace

bool SysAPI_GetQuickSampleInformation(const QString& jobName, int sampleNum, Sample& sample)
{
    // A warning status (2000 to 2006) has stored the sample's values but is
    // no full answer: like any other non-zero code it gives false.
    return sysApiCall([&] { return CmdOut_GetRefinishSample(sample, jobName, sampleNum); });
}

bool SysAPI_ForceFinishSMC(const QString& jobName)
{
    return sysApiCall([&] { return CmdOut_ForceFinishSMC(jobName); });
}

bool SysAPI_GetAllSampleInformation(const QString& jobName, int sampleNum, Sample& sample)
{
    // The quick values come first, and && skips the textures and images when they fail, a warning
    // status included.
    return SysAPI_GetQuickSampleInformation(jobName, sampleNum, sample)
        && SysAPI_GetSampleTextureAndImages(jobName, sampleNum, sample);
}

bool SysAPI_GetSampleTextureAndImages(const QString& jobName, int sampleNum, Sample& sample)
{
    return SysAPI_GetSampleTextures(jobName, sampleNum, sample) && SysAPI_GetSampleImages(jobName, sampleNum, sample);
}

bool SysAPI_GetSampleTextures(const QString& jobName, int sampleNum, Sample& sample)
{
    return everyImageAngle([&](IMAGE_ANGLE_T a) { return SysAPI_GetSampleTexture(jobName, sampleNum, sample, a); });
}

bool SysAPI_GetSampleTexture(const QString& jobName, int sampleNum, Sample& sample, IMAGE_ANGLE_T angle)
{
    // The command fills a local, so a failed fetch leaves the sample's existing texture for this
    // angle unchanged.
    TEXTURE_T texture;
    if (!sysApiCall([&] { return CmdOut_GetAngleTexture(angle, jobName, sampleNum, texture); }))
        return false;
    sample.setTexture(texture, angle);
    return true;
}

bool SysAPI_GetSampleTextureParameters(const QString& jobName, int sampleNum, Sample& sample)
{
    return everyImageAngle(
        [&](IMAGE_ANGLE_T a) { return SysAPI_GetSampleTextureParametersForAnAngle(jobName, sampleNum, sample, a); });
}

bool SysAPI_GetSampleTextureParametersForAnAngle(const QString& jobName, int sampleNum, Sample& sample, IMAGE_ANGLE_T angle)
{
    // Held locally until the command succeeds, so a failure cannot replace the sample's parameters
    // with a partial list.
    QVector<TEXTURE_PARAMETER_T> parameters;
    if (!sysApiCall([&] { return CmdOut_GetAngleTextureParameters(angle, jobName, sampleNum, parameters); }))
        return false;
    sample.setTextureParameters(parameters, angle);
    return true;
}

bool SysAPI_GetSampleImages(const QString& jobName, int sampleNum, Sample& sample)
{
    return everyImageAngle([&](IMAGE_ANGLE_T a) { return SysAPI_GetSampleImage(jobName, sampleNum, sample, a); });
}

bool SysAPI_GetSampleImage(const QString& jobName, int sampleNum, Sample& sample, IMAGE_ANGLE_T angle)
{
    QByteArray bytes;
    if (!sysApiCall([&] { return CmdOut_GetAngleFullImage(angle, jobName, sampleNum, bytes); }))
        return false;
    sample.setImage(bytes, angle);
    return true;
}

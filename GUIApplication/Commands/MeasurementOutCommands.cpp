/*
 * Starts measurements and fetches their results, either a whole sample or one angle's image,
 * texture or texture parameters. A SampleQuery says what is wanted, appendSampleQuery writes it to
 * the request, and readSampleReply or readAngleReply walks the answer in wire order. One-angle
 * content is gathered in an AngleContent and passed to the caller only after success, while a
 * whole sample is filled directly as it is read. The measurement trigger needs a job name source
 * installed beforehand; that shared function has a mutex of its own.
 */
#include "MeasurementOutCommands.h"

#include "CommandShape.h"
#include "StringTables.h"

#include <QMutex>
#include <QMutexLocker>

#include <cmath>

namespace {

constexpr long kTriggerMeasurement = 0x41000000;
constexpr long kGetSample = 0x41000100;
constexpr long kForceFinishSMC = 0x40010060;
constexpr long kGetTemperature = 0x400a0e22;
constexpr long kGetSpectralResult = 0x40008002;
constexpr long kGetImageResult = 0x40008001;

// A whole sample with all its pictures can take the service a while.
constexpr int kWholeSampleTimeoutMs = 11000;

constexpr int kLargestSampleNumber = 255;

// Sizes of the pictures each query asks for.
constexpr int kThumbnailWidth = 56;
constexpr int kThumbnailHeight = 78;
constexpr int kFullImageWidth = 236;
constexpr int kFullImageHeight = 292;
constexpr int kTextureWidth = 482;
constexpr int kTextureHeight = 348;

// The two fixed values that end every sample query.
constexpr int32_t kQueryTrailerFirst = 5;
constexpr int32_t kQueryTrailerSecond = 1;

// Spectral block kinds (only the low 16 bits of the wire value count).
constexpr int kBlockReflectance = 0;
constexpr int kBlockLab = 3;
constexpr int kBlockLch = 4;
constexpr int32_t kBlockKindMask = 0xFFFF;

// Smallest wire size of one list entry, to refuse counts the payload cannot hold.
constexpr int kMinImageEntryBytes = 12; // empty name, si32, kind
constexpr int kMinCurveBytes = 8;       // empty name, block count
constexpr int kMinBlockBytes = 4;
constexpr int kMinTextureParameterBytes = 12; // two empty strings, float32
constexpr int kFloatBytes = 4;

const QString kAllAngles = QStringLiteral("ALL");

// Guards s_nameSource alone and is held just long enough to copy or replace the function.
QMutex s_nameSourceLock;
ActiveJobNameSource s_nameSource;

QString activeJobName()
{
    // The function is copied under the mutex and called without it, so a source that takes other
    // locks, or installs another source, does not do so while this mutex is held.
    ActiveJobNameSource source;
    {
        QMutexLocker locker(&s_nameSourceLock);
        source = s_nameSource;
    }
    // Without a source the name is empty, which CmdOut_TriggerMeasurement treats as no active job.
    return source ? source() : QString();
}

bool isSampleNumber(int sampleNumber)
{
    // Keeps the number within one byte; the mask in appendSampleQuery would otherwise turn 256
    // into 0.
    return sampleNumber >= 0 && sampleNumber <= kLargestSampleNumber;
}

SampleQuery oneAngleQuery(IMAGE_ANGLE_T angle, const QString& jobName, int sampleNumber,
                          IMAGE_CHANNEL_CONTENT_TYPE content, int width, int height)
{
    // reflectanceAngles and spectralContents stay empty, so both lists go out with a count of 0
    // and no curves are requested.
    SampleQuery q;
    q.jobName = jobName;
    q.sampleNumber = sampleNumber;
    // The angle is sent by name, taken from the same table readSampleReply uses to turn names back
    // into angles.
    q.imageAngles = QStringList{getStringFromList(angle, IMAGE_FROM_SERVER_ANGLE_TABLE)};
    q.imageContents = {content};
    q.imageWidth = width;
    q.imageHeight = height;
    return q;
}

// Reads one description and eleven floats. Callers run it even for a texture they will not keep,
// because the next entry starts right after the last float.
TEXTURE_T readTexture(CmdData& reply)
{
    TEXTURE_T t;
    t.description = reply.nextArgString();
    t.simpleCoarseness = reply.nextArg_f32();
    t.backGroundCoarseness = reply.nextArg_f32();
    t.directionalCoarseness = reply.nextArg_f32();
    t.sparkleArea = reply.nextArg_f32();
    t.sparkleIntensity = reply.nextArg_f32();
    t.sparkleGrade = reply.nextArg_f32();
    t.sparkleDensity = reply.nextArg_f32();
    t.res1 = reply.nextArg_f32();
    t.res2 = reply.nextArg_f32();
    t.res3 = reply.nextArg_f32();
    t.res4 = reply.nextArg_f32();
    return t;
}

QByteArray readPicture(CmdData& reply)
{
    reply.nextArg_ui16(); // width and height: the byte count is what is read
    reply.nextArg_ui16();
    // Each element is one byte, so nextArgCount can refuse a picture longer than the rest of the
    // payload.
    const int n = reply.nextArgCount(1);
    return reply.nextArgBuffer(n);
}

// A value that is not a finite number would poison every colour computed
// from the curve; it is kept as 0.
double reflectanceValue(float value)
{
    return std::isfinite(value) ? double(value) : 0.0;
}

// The one-angle queries are validated: any non-zero status is a failure.
STATUS_T runOneAngleQuery(const SampleQuery& query, IMAGE_CHANNEL_CONTENT_TYPE wanted, AngleContent& content)
{
    if (!isSampleNumber(query.sampleNumber))
        return STATUS_BAD_CMD_ARG;
    // The reader fills content as it goes, so a reply that breaks off can leave it partly filled.
    // Callers must look at content only when the result is STATUS_OK.
    return runCommand(
        measurementOutCommandsLock(), {kGetSample, kValidated},
        [&](CmdData& request) { appendSampleQuery(request, query); },
        [&](CmdData& reply) { readAngleReply(reply, wanted, content); });
}

} // namespace

void setActiveJobNameSource(ActiveJobNameSource source)
{
    // Replacing the function under the mutex means activeJobName copies either the old source or
    // the new one, never a mixture. Installing an empty function leaves no job active.
    QMutexLocker locker(&s_nameSourceLock);
    s_nameSource = std::move(source);
}

// Writes the name, the sample byte, four lists, the picture size and the trailer. Each list is its
// count followed by its entries; an empty one still sends its count of 0, so the fields behind it
// keep their place.
void appendSampleQuery(CmdData& request, const SampleQuery& query)
{
    request.appendString(query.jobName);
    // The low eight bits are sent, so 255 goes out as 0xFF. The range is checked by the callers
    // and not here: 257 would go out as 1.
    request.append_ui8(char(query.sampleNumber & 0xFF));
    request.append_si32(query.imageAngles.size());
    for (const QString& name : query.imageAngles)
        request.appendString(name);
    request.append_si32(query.reflectanceAngles.size());
    for (const QString& name : query.reflectanceAngles)
        request.appendString(name);
    request.append_si32(query.imageContents.size());
    for (int kind : query.imageContents)
        request.append_si32(kind);
    request.append_si32(query.spectralContents.size());
    for (int kind : query.spectralContents)
        request.append_si32(kind);
    // The sizes travel as 16 bits, so a width of 65537 would go out as 1.
    request.append_ui16(static_cast<unsigned short>(query.imageWidth));
    request.append_ui16(static_cast<unsigned short>(query.imageHeight));
    request.append_si32(kQueryTrailerFirst);
    request.append_si32(kQueryTrailerSecond);
}

void readSampleReply(CmdData& reply, Sample& sample)
{
    sample.setJobFileID(reply.nextArgString());
    // The value is widened as a signed number before the cast, so a read that returns -1 gives the
    // largest unsigned int and not 255.
    sample.setFileID(static_cast<unsigned int>(int(reply.nextArg_si8())));
    sample.setSampleInfo(reply.nextArgSampleInfo());

    // An angle name no table row matches gives -1: its values are read so
    // the rest of the reply stays in step, and not stored.
    const int images = reply.nextArgCount(kMinImageEntryBytes);
    for (int i = 0; i < images; ++i) {
        const int angle = getValueFromList(reply.nextArgString(), IMAGE_FROM_SERVER_ANGLE_TABLE);
        // The integer between name and kind is read only to reach the kind.
        reply.nextArg_si32();
        const int32_t kind = reply.nextArg_si32();
        if (kind == IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE) {
            const TEXTURE_T texture = readTexture(reply);
            if (angle >= 0)
                sample.setTexture(texture, IMAGE_ANGLE_T(angle));
        } else if (kind == IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL) {
            const QByteArray bytes = readPicture(reply);
            if (angle >= 0)
                sample.setThumbnailImage(bytes, IMAGE_ANGLE_T(angle));
        }
        // Any other kind carries nothing this reply is read for.
    }

    const int curves = reply.nextArgCount(kMinCurveBytes);
    // This is the count the reply announces, including curves whose angle name is unknown and
    // whose values are not stored.
    sample.setNumAngleCurves(static_cast<unsigned int>(curves));
    // One buffer serves all curves. Only its first qMin(n, NUM_WAVELENGTHS) entries are passed on,
    // and the current block has just written those, so nothing uninitialised or left from an
    // earlier curve reaches the sample.
    double values[NUM_WAVELENGTHS];
    for (int i = 0; i < curves; ++i) {
        const int angle = getValueFromList(reply.nextArgString(), ANGLE_FROM_SERVER_TABLE);
        const int blocks = reply.nextArgCount(kMinBlockBytes);
        for (int b = 0; b < blocks; ++b) {
            // The upper half is masked off before comparing: 0x00010003 counts as 3, an L*a*b*
            // block.
            const int kind = reply.nextArg_si32() & kBlockKindMask;
            if (kind == kBlockReflectance) {
                // Two floats stand ahead of the value count and are skipped.
                reply.nextArg_f32();
                reply.nextArg_f32();
                const int n = reply.nextArgCount(kFloatBytes);
                for (int w = 0; w < n; ++w) {
                    const float value = reply.nextArg_f32();
                    // All n floats are read to stay in step with the reply, but those beyond
                    // NUM_WAVELENGTHS are dropped, as storing them would write past the array.
                    if (w < NUM_WAVELENGTHS)
                        values[w] = reflectanceValue(value);
                }
                if (angle >= 0)
                    sample.setReflectances(REFL_ANGLE_T(angle), values, qMin(n, int(NUM_WAVELENGTHS)));
            } else if (kind == kBlockLab || kind == kBlockLch) {
                reply.nextArg_si32();
                reply.nextArg_si32();
                const double l = reply.nextArg_f32();
                const double second = reply.nextArg_f32();
                const double third = reply.nextArg_f32();
                // The test comes after all five values are read, so skipping an unknown angle
                // still leaves the reply at the start of the next block.
                if (angle < 0)
                    continue;
                if (kind == kBlockLab)
                    sample.setLab(REFL_ANGLE_T(angle), l, second, third);
                else
                    sample.setLch(REFL_ANGLE_T(angle), l, second, third);
            }
        }
    }
    // Reached only when the whole reply was read; a status thrown above leaves the sample without
    // this mark from this call.
    sample.setColorFilledIn(true);
}

void readAngleReply(CmdData& reply, IMAGE_CHANNEL_CONTENT_TYPE wanted, AngleContent& content)
{
    // These are the three leading fields that readSampleReply stores; here they are read only to
    // get to the entries.
    reply.nextArgString();
    reply.nextArg_si8();
    reply.nextArgSampleInfo();
    // The service answers a one-angle query with exactly one entry; a reply
    // without one does not carry what was asked for.
    const int entries = reply.nextArgCount(kMinImageEntryBytes);
    if (entries < 1)
        throw STATUS_BAD_CMD_FORMAT;
    for (int i = 0; i < entries; ++i) {
        // The angle name is not compared, since the query asked for a single angle. If several
        // entries of the wanted kind came, the last image or texture would stay, while texture
        // parameters would add up.
        reply.nextArgString();
        reply.nextArg_si32();
        const int32_t kind = reply.nextArg_si32();
        if (kind == IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE) {
            const TEXTURE_T texture = readTexture(reply);
            // The texture has been read by now whether wanted or not; only the storing depends on
            // the kind asked for.
            if (wanted == IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE) {
                content.texture = texture;
                content.hasTexture = true;
            }
        } else if (kind == IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL) {
            const QByteArray bytes = readPicture(reply);
            if (wanted == IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL) {
                content.image = bytes;
                content.hasImage = true;
            }
        } else if (kind == IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE_PARAMETER) {
            const int n = reply.nextArgCount(kMinTextureParameterBytes);
            for (int p = 0; p < n; ++p) {
                TEXTURE_PARAMETER_T parameter;
                parameter.name = reply.nextArgString();
                parameter.version = reply.nextArgString();
                parameter.value = reply.nextArg_f32();
                if (wanted == IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE_PARAMETER)
                    content.parameters.append(parameter);
            }
        }
    }
    reply.nextArg_si32(); // number of curves: none are asked for
}

STATUS_T CmdOut_TriggerMeasurement()
{
    // Taken before the unit's lock: the data manager's lock comes first.
    const QString jobName = activeJobName();
    if (jobName.isEmpty())
        return STATUS_JOB_DOES_NOT_EXIST;
    return runCommand(
        measurementOutCommandsLock(), {kTriggerMeasurement, kOwnStatusCheck},
        [&](CmdData& request) { request.appendString(jobName); },
        [](CmdData& reply) { return STATUS_T(reply.getStatus()); });
}

STATUS_T CmdOut_GetRefinishSample(Sample& sample, const QString& jobName, int sampleNumber)
{
    if (!isSampleNumber(sampleNumber))
        return STATUS_BAD_CMD_ARG;
    SampleQuery query;
    query.jobName = jobName;
    query.sampleNumber = sampleNumber;
    query.imageAngles = QStringList{kAllAngles};
    query.reflectanceAngles = QStringList{kAllAngles};
    query.imageContents = {IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL};
    query.spectralContents = {kBlockReflectance, kBlockLab, kBlockLch};
    query.imageWidth = kThumbnailWidth;
    query.imageHeight = kThumbnailHeight;

    CmdData reply;
    // The status is left to the reader because a warning from 2000 to 2006 still comes with a
    // sample to read, and the validated check requires status 0.
    const STATUS_T status = runCommand(
        measurementOutCommandsLock(), {kGetSample, kOwnStatusCheck, kWholeSampleTimeoutMs},
        [&](CmdData& request) { appendSampleQuery(request, query); },
        [&](CmdData& received) {
            // The packet is copied out because received belongs to runCommand and is gone once
            // that returns.
            reply = received;
            return STATUS_T(received.getStatus());
        });
    // Failures of the exchange itself arrive here too. A status of 2003 goes on to the read below,
    // while 2007 returns at once with sample untouched.
    if (status != STATUS_OK && !isSampleWarning(long(status)))
        return status;
    // Read once the unit's lock is released: every sample's lock comes
    // before the command locks in the system's lock order.
    try {
        readSampleReply(reply, sample);
    } catch (STATUS_T failure) {
        // A failed read takes the place of a warning as the result, and sample keeps the values
        // stored before the failure.
        return failure;
    }
    // A warning is passed on even though the sample was read, so callers must not take every
    // non-zero result for a failure.
    return status;
}

STATUS_T CmdOut_GetAngleFullImage(IMAGE_ANGLE_T angle, const QString& jobName, int sampleNumber, QByteArray& image)
{
    AngleContent content;
    const STATUS_T status = runOneAngleQuery(
        oneAngleQuery(angle, jobName, sampleNumber, IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL, kFullImageWidth,
                      kFullImageHeight),
        IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL, content);
    // A reply can succeed with entries of other kinds only; hasImage is then false, image keeps
    // its old contents and the result is still STATUS_OK.
    if (status == STATUS_OK && content.hasImage)
        image = content.image;
    return status;
}

STATUS_T CmdOut_GetAngleTexture(IMAGE_ANGLE_T angle, const QString& jobName, int sampleNumber, TEXTURE_T& texture)
{
    AngleContent content;
    const STATUS_T status = runOneAngleQuery(
        oneAngleQuery(angle, jobName, sampleNumber, IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE, kTextureWidth, kTextureHeight),
        IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE, content);
    // As with the image, STATUS_OK alone does not show that texture was written.
    if (status == STATUS_OK && content.hasTexture)
        texture = content.texture;
    return status;
}

STATUS_T CmdOut_GetAngleTextureParameters(IMAGE_ANGLE_T angle, const QString& jobName, int sampleNumber,
                                          QVector<TEXTURE_PARAMETER_T>& parameters)
{
    AngleContent content;
    const STATUS_T status = runOneAngleQuery(oneAngleQuery(angle, jobName, sampleNumber,
                                                           IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE_PARAMETER,
                                                           kTextureWidth, kTextureHeight),
                                             IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE_PARAMETER, content);
    // The parameters are gathered in content first, so a reply that breaks off half-way adds none
    // of them to the caller's vector.
    if (status == STATUS_OK)
        parameters += content.parameters;
    return status;
}

STATUS_T CmdOut_ForceFinishSMC(const QString& jobName)
{
    return runCommand(
        measurementOutCommandsLock(), {kForceFinishSMC, kValidated},
        [&](CmdData& request) { request.appendString(jobName); }, nothingToRead);
}

STATUS_T CmdOut_GetTemperature(float& temperature, unsigned short selector)
{
    // The selector is sent as given, without a range check. temperature is assigned only once the
    // float has been read, so a failure before that keeps its old value.
    return runCommand(
        measurementOutCommandsLock(), {kGetTemperature, kValidated},
        [&](CmdData& request) { request.append_ui16(selector); },
        [&](CmdData& reply) { temperature = reply.nextArg_f32(); });
}

STATUS_T CmdOut_GetSpectralResult()
{
    // The payload is not read, so the caller learns only whether the exchange succeeded.
    return runCommand(measurementOutCommandsLock(), {kGetSpectralResult, kValidated}, noArguments, nothingToRead);
}

STATUS_T CmdOut_GetImageResult()
{
    return runCommand(measurementOutCommandsLock(), {kGetImageResult, kValidated}, noArguments, nothingToRead);
}

#include "Sample.h"

#include "ColorAPI.h"
#include "UserParams.h"

#include "RankedMutex.h"
#include <QRect>

#include <algorithm>
#include <cstring>

namespace {
// One lock for every sample. Recursive because operations call one another
// under it (the LAB_T setter calls the three-value setter, ...).
RankedMutex& sampleLock()
{
    static RankedMutex lock(LOCK_RANK_SAMPLE, "sample");
    return lock;
}

// Shown for a curve the colour library could not convert.
const QColor kNeutralColor(128, 128, 128);

// Truncated toward zero and kept a valid 8-bit channel whatever the library hands back.
int colorChannel(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<int>(value);
}
}

Sample::Sample()
{
    clearContents();
}

Sample::Sample(const Sample& other)
{
    RankedLocker locker(sampleLock());
    copyFrom(other);
}

Sample& Sample::operator=(const Sample& other)
{
    RankedLocker locker(sampleLock());
    if (this != &other)
        copyFrom(other);
    return *this;
}

void Sample::copyFrom(const Sample& other)
{
    m_FileID = other.m_FileID;
    m_isValid = other.m_isValid;
    m_JobFileID = other.m_JobFileID;
    m_sampleInfo = other.m_sampleInfo;
    m_NumAngleCurves = other.m_NumAngleCurves;
    std::memcpy(m_Refl, other.m_Refl, sizeof(m_Refl));
    std::copy(std::begin(other.m_Labch), std::end(other.m_Labch), std::begin(m_Labch));
    std::copy(std::begin(other.m_ImageFileID), std::end(other.m_ImageFileID), std::begin(m_ImageFileID));
    std::copy(std::begin(other.m_Thumbnails), std::end(other.m_Thumbnails), std::begin(m_Thumbnails));
    std::copy(std::begin(other.m_Images), std::end(other.m_Images), std::begin(m_Images));
    std::copy(std::begin(other.m_hasImages), std::end(other.m_hasImages), std::begin(m_hasImages));
    std::copy(std::begin(other.m_hasTextures), std::end(other.m_hasTextures), std::begin(m_hasTextures));
    std::copy(std::begin(other.m_texture), std::end(other.m_texture), std::begin(m_texture));
    std::copy(std::begin(other.m_textureParameters), std::end(other.m_textureParameters),
              std::begin(m_textureParameters));
    m_colorFilledIn = other.m_colorFilledIn;
    m_textureFilledIn = other.m_textureFilledIn;
}

void Sample::clearContents()
{
    RankedLocker locker(sampleLock());
    m_FileID = 0;
    m_isValid = false;
    m_JobFileID.clear();
    m_sampleInfo = SAMPLE_INFO_T();
    m_sampleInfo.timeStamp = QDateTime::fromMSecsSinceEpoch(0);
    m_sampleInfo.calibrationStatus = CALIBRATION_STATUS_REQUIRED;
    m_NumAngleCurves = 6;
    std::memset(m_Refl, 0, sizeof(m_Refl));
    std::fill(std::begin(m_Labch), std::end(m_Labch), LABCH_T());
    std::fill(std::begin(m_ImageFileID), std::end(m_ImageFileID), 0u);
    std::fill(std::begin(m_Thumbnails), std::end(m_Thumbnails), IMAGE_CONTAINER_T());
    std::fill(std::begin(m_Images), std::end(m_Images), IMAGE_CONTAINER_T());
    std::fill(std::begin(m_hasImages), std::end(m_hasImages), false);
    std::fill(std::begin(m_hasTextures), std::end(m_hasTextures), false);
    std::fill(std::begin(m_texture), std::end(m_texture), TEXTURE_T());
    for (QVector<TEXTURE_PARAMETER_T>& parameters : m_textureParameters)
        parameters.clear();
    m_colorFilledIn = false;
    m_textureFilledIn = false;
}

bool Sample::isAnglePresent(REFL_ANGLE_T angle) const
{
    const int a = static_cast<int>(angle);
    return a >= 0 && a < NUM_REFL_ANGLE_TYPES && static_cast<unsigned int>(a) < m_NumAngleCurves;
}

bool Sample::isImageAngleValid(IMAGE_ANGLE_T angle)
{
    const int a = static_cast<int>(angle);
    return a >= 0 && a < NUM_OF_IMAGE_ANGLES;
}

int Sample::reflIndex(REFL_ANGLE_T angle) const
{
    return isAnglePresent(angle) ? static_cast<int>(angle) : 0;
}

int Sample::imageIndex(IMAGE_ANGLE_T angle)
{
    return isImageAngleValid(angle) ? static_cast<int>(angle) : 0;
}

bool Sample::isSampleValid() const
{
    RankedLocker locker(sampleLock());
    return m_isValid;
}

unsigned int Sample::getFileID() const
{
    RankedLocker locker(sampleLock());
    return m_FileID;
}

QString Sample::getJobFileId() const
{
    RankedLocker locker(sampleLock());
    return m_JobFileID;
}

unsigned int Sample::getNumAngleCurves() const
{
    RankedLocker locker(sampleLock());
    return m_NumAngleCurves;
}

SAMPLE_INFO_T Sample::getSampleInfo() const
{
    RankedLocker locker(sampleLock());
    return m_sampleInfo;
}

QDateTime Sample::getTimeStamp() const
{
    RankedLocker locker(sampleLock());
    return m_sampleInfo.timeStamp;
}

QString Sample::getTimeStampString(const QString& format) const
{
    RankedLocker locker(sampleLock());
    return m_sampleInfo.timeStamp.toString(format);
}

QString Sample::getTimeStampString() const
{
    RankedLocker locker(sampleLock());
    return convertDateTimeToString(m_sampleInfo.timeStamp);
}

float Sample::getTemperature() const
{
    RankedLocker locker(sampleLock());
    return m_sampleInfo.temperature;
}

ACCELEROMETER_ORIENTATION_T Sample::getOrientation() const
{
    RankedLocker locker(sampleLock());
    return m_sampleInfo.accelerationInfo;
}

int Sample::getPosition() const
{
    RankedLocker locker(sampleLock());
    return m_sampleInfo.accelerationInfo.OrientationPosition;
}

int Sample::getAcceleration() const
{
    RankedLocker locker(sampleLock());
    return m_sampleInfo.accelerationInfo.OrientationAcceleration;
}

CALIBRATION_STATUS_T Sample::getCalibrationStatus() const
{
    RankedLocker locker(sampleLock());
    return m_sampleInfo.calibrationStatus;
}

PRESSURE_SWITCH_T Sample::getPressureSwitch() const
{
    RankedLocker locker(sampleLock());
    return m_sampleInfo.pressureStatus;
}

bool Sample::isColorFilledIn() const
{
    RankedLocker locker(sampleLock());
    return m_colorFilledIn;
}

bool Sample::isTextureFilledIn() const
{
    RankedLocker locker(sampleLock());
    return m_textureFilledIn;
}

double Sample::getRefl(REFL_ANGLE_T angle, WAVELENGTH_ID_T wavelength) const
{
    RankedLocker locker(sampleLock());
    const int w = static_cast<int>(wavelength);
    if (!isAnglePresent(angle) || w < 0 || w >= NUM_WAVELENGTHS)
        return 0.0;
    return m_Refl[angle][w];
}

double* Sample::getReflectances(REFL_ANGLE_T angle)
{
    RankedLocker locker(sampleLock());
    return m_Refl[reflIndex(angle)];
}

LABCH_T Sample::getLabch(REFL_ANGLE_T angle) const
{
    RankedLocker locker(sampleLock());
    return m_Labch[reflIndex(angle)];
}

LAB_T Sample::getLab(REFL_ANGLE_T angle) const
{
    RankedLocker locker(sampleLock());
    const LABCH_T& v = m_Labch[reflIndex(angle)];
    LAB_T lab;
    lab.l = v.l;
    lab.a = v.a;
    lab.b = v.b;
    return lab;
}

LCH_T Sample::getLch(REFL_ANGLE_T angle) const
{
    RankedLocker locker(sampleLock());
    const LABCH_T& v = m_Labch[reflIndex(angle)];
    LCH_T lch;
    lch.l = v.l;
    lch.c = v.c;
    lch.h = v.h;
    return lch;
}

QColor Sample::getColor(REFL_ANGLE_T angle) const
{
    RankedLocker locker(sampleLock());
    double curve[NUM_WAVELENGTHS];
    const double* row = m_Refl[reflIndex(angle)];
    std::copy(row, row + NUM_WAVELENGTHS, curve);
    COLORSPACE_OBJECT_T rgb;
    if (!ColorAPI_GetRGBValues(curve, &rgb))
        return kNeutralColor;
    return QColor(colorChannel(rgb.ColorVal1), colorChannel(rgb.ColorVal2), colorChannel(rgb.ColorVal3), 255);
}

unsigned int Sample::getImageFileID(IMAGE_ANGLE_T angle) const
{
    RankedLocker locker(sampleLock());
    return isImageAngleValid(angle) ? m_ImageFileID[angle] : 0u;
}

QImage Sample::getSampleThumbnail(IMAGE_ANGLE_T angle) const
{
    RankedLocker locker(sampleLock());
    return m_Thumbnails[imageIndex(angle)].image;
}

QImage Sample::getSampleThumbnailPicture(IMAGE_ANGLE_T angle) const
{
    RankedLocker locker(sampleLock());
    const QByteArray& bytes = m_Thumbnails[imageIndex(angle)].buffer;
    if (bytes.size() != kThumbnailSourceBytes)
        return QImage();
    // copy(): the picture must not share the sample's bytes.
    return QImage(reinterpret_cast<const uchar*>(bytes.constData()), kThumbnailSourceWidth, kThumbnailSourceHeight,
                  kThumbnailSourceWidth * 3, QImage::Format_RGB888)
        .copy();
}

QImage Sample::getSampleImage(IMAGE_ANGLE_T angle) const
{
    RankedLocker locker(sampleLock());
    return m_Images[imageIndex(angle)].image;
}

bool Sample::hasImage(IMAGE_ANGLE_T angle) const
{
    RankedLocker locker(sampleLock());
    return m_hasImages[imageIndex(angle)];
}

bool Sample::hasTexture(IMAGE_ANGLE_T angle) const
{
    RankedLocker locker(sampleLock());
    return m_hasTextures[imageIndex(angle)];
}

TEXTURE_T Sample::getTexture(IMAGE_ANGLE_T angle) const
{
    RankedLocker locker(sampleLock());
    return m_texture[imageIndex(angle)];
}

QVector<TEXTURE_PARAMETER_T> Sample::getTextureParameters(IMAGE_ANGLE_T angle) const
{
    RankedLocker locker(sampleLock());
    return m_textureParameters[imageIndex(angle)];
}

void Sample::setFileID(unsigned int fileID)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    m_FileID = fileID;
}

void Sample::setJobFileID(const QString& jobFileID)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    m_JobFileID = jobFileID;
}

void Sample::setTemperature(float temperature)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    m_sampleInfo.temperature = temperature;
}

void Sample::setOrientation(ACCELEROMETER_ORIENTATION_T orientation)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    m_sampleInfo.accelerationInfo = orientation;
}

void Sample::setPosition(int position)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    m_sampleInfo.accelerationInfo.OrientationPosition = position;
}

void Sample::setAcceleration(int acceleration)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    m_sampleInfo.accelerationInfo.OrientationAcceleration = acceleration;
}

void Sample::setCalibrationStatus(CALIBRATION_STATUS_T status)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    m_sampleInfo.calibrationStatus = status;
}

void Sample::setPressureSwitch(PRESSURE_SWITCH_T pressure)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    m_sampleInfo.pressureStatus = pressure;
}

void Sample::setTimeStamp(const QDateTime& timeStamp)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    m_sampleInfo.timeStamp = timeStamp;
}

void Sample::setSampleInfo(SAMPLE_INFO_T info)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    m_sampleInfo = info;
}

void Sample::setNumAngleCurves(unsigned int count)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    m_NumAngleCurves = std::min(count, static_cast<unsigned int>(NUM_REFL_ANGLE_TYPES));
}

void Sample::setRefl(REFL_ANGLE_T angle, WAVELENGTH_ID_T wavelength, double value)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    const int w = static_cast<int>(wavelength);
    if (isAnglePresent(angle) && w >= 0 && w < NUM_WAVELENGTHS)
        m_Refl[angle][w] = value;
}

void Sample::setReflectances(REFL_ANGLE_T angle, const double* values)
{
    setReflectances(angle, values, NUM_WAVELENGTHS);
}

void Sample::setReflectances(REFL_ANGLE_T angle, const double* values, int count)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    if (!isAnglePresent(angle) || !values)
        return;
    const int n = std::max(0, std::min(count, static_cast<int>(NUM_WAVELENGTHS)));
    double* row = m_Refl[angle];
    std::copy(values, values + n, row);
    std::fill(row + n, row + NUM_WAVELENGTHS, 0.0);
}

void Sample::setLab(REFL_ANGLE_T angle, double l, double a, double b)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    if (!isAnglePresent(angle))
        return;
    m_Labch[angle].l = l;
    m_Labch[angle].a = a;
    m_Labch[angle].b = b;
}

void Sample::setLab(REFL_ANGLE_T angle, LAB_T lab)
{
    RankedLocker locker(sampleLock());
    setLab(angle, lab.l, lab.a, lab.b);
}

void Sample::setLch(REFL_ANGLE_T angle, double l, double c, double h)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    if (!isAnglePresent(angle))
        return;
    m_Labch[angle].l = l;
    m_Labch[angle].c = c;
    m_Labch[angle].h = h;
}

void Sample::setLch(REFL_ANGLE_T angle, LCH_T lch)
{
    RankedLocker locker(sampleLock());
    setLch(angle, lch.l, lch.c, lch.h);
}

void Sample::setImageFileID(IMAGE_ANGLE_T angle, unsigned int fileID)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    if (isImageAngleValid(angle))
        m_ImageFileID[angle] = fileID;
}

void Sample::setThumbnailImage(const QByteArray& bytes, IMAGE_ANGLE_T angle)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    if (!isImageAngleValid(angle))
        return;
    IMAGE_CONTAINER_T& thumbnail = m_Thumbnails[angle];
    thumbnail.image = QImage();
    thumbnail.buffer = bytes;
    // A picture of another size is not one the crop below can be read from.
    if (thumbnail.buffer.size() != kThumbnailSourceBytes)
        return;
    const int width = static_cast<int>(Instrument_Get_Sample_Thumbnail_Width());
    const int height = static_cast<int>(Instrument_Get_Sample_Thumbnail_Height());
    const QImage source(reinterpret_cast<const uchar*>(thumbnail.buffer.constData()),
                        kThumbnailSourceWidth, kThumbnailSourceHeight, kThumbnailSourceWidth * 3,
                        QImage::Format_RGB888);
    const QRect square((kThumbnailSourceWidth - width) / 2, (kThumbnailSourceHeight - height) / 2, width, height);
    thumbnail.image = source.copy(square);
}

void Sample::setImage(const QByteArray& bytes, IMAGE_ANGLE_T angle)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    if (!isImageAngleValid(angle))
        return;
    IMAGE_CONTAINER_T& image = m_Images[angle];
    image.image = QImage();
    image.buffer = bytes;
    if (image.buffer.size() == kImageBytes) {
        const QImage source(reinterpret_cast<const uchar*>(image.buffer.constData()), kImageWidth, kImageHeight,
                            kImageWidth * 3, QImage::Format_RGB888);
        image.image = source.copy();
    }
    // Only a picture actually built counts as present.
    m_hasImages[angle] = !image.image.isNull();
}

void Sample::setTexture(TEXTURE_T texture, IMAGE_ANGLE_T angle)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    if (!isImageAngleValid(angle))
        return;
    m_texture[angle] = texture;
    m_hasTextures[angle] = true;
}

void Sample::setTexture(double directionalCoarseness, double sparkleGrade, double sparkleDensity,
                        double sparkleIntensity, double sparkleArea, IMAGE_ANGLE_T angle)
{
    TEXTURE_T texture;
    texture.directionalCoarseness = directionalCoarseness;
    texture.sparkleGrade = sparkleGrade;
    texture.sparkleDensity = sparkleDensity;
    texture.sparkleIntensity = sparkleIntensity;
    texture.sparkleArea = sparkleArea;
    setTexture(texture, angle);
}

void Sample::setTextureParameters(const QVector<TEXTURE_PARAMETER_T>& parameters, IMAGE_ANGLE_T angle)
{
    RankedLocker locker(sampleLock());
    m_isValid = true;
    if (!isImageAngleValid(angle))
        return;
    m_textureParameters[angle] = parameters;
    m_hasTextures[angle] = true;
}

void Sample::setColorFilledIn(bool filledIn)
{
    RankedLocker locker(sampleLock());
    m_colorFilledIn = filledIn;
}

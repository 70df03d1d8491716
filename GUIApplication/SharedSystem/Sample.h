#ifndef SAMPLE_H
#define SAMPLE_H

// One measurement: reflectance curves and L*a*b*C*h per angle, camera
// thumbnails and images, texture values. A plain value type; every sample
// shares one lock, so a copy is never torn while another thread writes.

#include "Instrument.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QMetaType>
#include <QString>
#include <QVector>

class Sample
{
public:
    // Size of the raw pictures the service sends, RGB888 rows.
    static const int kThumbnailSourceWidth = 56;
    static const int kThumbnailSourceHeight = 78;
    static const int kThumbnailSourceBytes = kThumbnailSourceWidth * kThumbnailSourceHeight * 3;
    static const int kImageWidth = 236;
    static const int kImageHeight = 292;
    static const int kImageBytes = kImageWidth * kImageHeight * 3;

    Sample();
    Sample(const Sample& other);
    Sample& operator=(const Sample& other);
    ~Sample() = default;

    void clearContents();
    bool isSampleValid() const;

    unsigned int getFileID() const;
    QString getJobFileId() const;
    unsigned int getNumAngleCurves() const;
    SAMPLE_INFO_T getSampleInfo() const;
    QDateTime getTimeStamp() const;
    QString getTimeStampString(const QString& format) const;
    QString getTimeStampString() const;
    float getTemperature() const;
    ACCELEROMETER_ORIENTATION_T getOrientation() const;
    int getPosition() const;
    int getAcceleration() const;
    CALIBRATION_STATUS_T getCalibrationStatus() const;
    PRESSURE_SWITCH_T getPressureSwitch() const;
    bool isColorFilledIn() const;
    bool isTextureFilledIn() const;

    double getRefl(REFL_ANGLE_T angle, WAVELENGTH_ID_T wavelength) const;
    // The 31 values of the angle (angle 0 when absent). Use only while the
    // sample cannot change.
    double* getReflectances(REFL_ANGLE_T angle);
    LABCH_T getLabch(REFL_ANGLE_T angle) const;
    LAB_T getLab(REFL_ANGLE_T angle) const;
    LCH_T getLch(REFL_ANGLE_T angle) const;
    QColor getColor(REFL_ANGLE_T angle) const;

    unsigned int getImageFileID(IMAGE_ANGLE_T angle) const;
    QImage getSampleThumbnail(IMAGE_ANGLE_T angle) const;
    // The whole thumbnail picture as the service sent it (56 x 78), not the
    // square cut of getSampleThumbnail; null without one.
    QImage getSampleThumbnailPicture(IMAGE_ANGLE_T angle) const;
    QImage getSampleImage(IMAGE_ANGLE_T angle) const;
    bool hasImage(IMAGE_ANGLE_T angle) const;
    bool hasTexture(IMAGE_ANGLE_T angle) const;
    TEXTURE_T getTexture(IMAGE_ANGLE_T angle) const;
    QVector<TEXTURE_PARAMETER_T> getTextureParameters(IMAGE_ANGLE_T angle) const;

    void setFileID(unsigned int fileID);
    void setJobFileID(const QString& jobFileID);
    void setTemperature(float temperature);
    void setOrientation(ACCELEROMETER_ORIENTATION_T orientation);
    void setPosition(int position);
    void setAcceleration(int acceleration);
    void setCalibrationStatus(CALIBRATION_STATUS_T status);
    void setPressureSwitch(PRESSURE_SWITCH_T pressure);
    void setTimeStamp(const QDateTime& timeStamp);
    void setSampleInfo(SAMPLE_INFO_T info);

    void setNumAngleCurves(unsigned int count);
    void setRefl(REFL_ANGLE_T angle, WAVELENGTH_ID_T wavelength, double value);
    // Copies NUM_WAVELENGTHS values.
    void setReflectances(REFL_ANGLE_T angle, const double* values);
    // Copies at most NUM_WAVELENGTHS of `count` values; wavelengths the block
    // does not reach become 0.
    void setReflectances(REFL_ANGLE_T angle, const double* values, int count);
    void setLab(REFL_ANGLE_T angle, double l, double a, double b);
    void setLab(REFL_ANGLE_T angle, LAB_T lab);
    void setLch(REFL_ANGLE_T angle, double l, double c, double h);
    void setLch(REFL_ANGLE_T angle, LCH_T lch);

    void setImageFileID(IMAGE_ANGLE_T angle, unsigned int fileID);
    // Needs exactly kThumbnailSourceBytes; otherwise the thumbnail stays null.
    void setThumbnailImage(const QByteArray& bytes, IMAGE_ANGLE_T angle);
    // Needs exactly kImageBytes; otherwise the image stays null and absent.
    void setImage(const QByteArray& bytes, IMAGE_ANGLE_T angle);
    void setTexture(TEXTURE_T texture, IMAGE_ANGLE_T angle);
    void setTexture(double directionalCoarseness, double sparkleGrade, double sparkleDensity,
                    double sparkleIntensity, double sparkleArea, IMAGE_ANGLE_T angle);
    void setTextureParameters(const QVector<TEXTURE_PARAMETER_T>& parameters, IMAGE_ANGLE_T angle);
    void setColorFilledIn(bool filledIn);

private:
    bool isAnglePresent(REFL_ANGLE_T angle) const;
    static bool isImageAngleValid(IMAGE_ANGLE_T angle);
    int reflIndex(REFL_ANGLE_T angle) const;
    static int imageIndex(IMAGE_ANGLE_T angle);
    void copyFrom(const Sample& other);

    unsigned int m_FileID;
    bool m_isValid;
    QString m_JobFileID;
    SAMPLE_INFO_T m_sampleInfo;
    unsigned int m_NumAngleCurves;
    double m_Refl[NUM_REFL_ANGLE_TYPES][NUM_WAVELENGTHS];
    LABCH_T m_Labch[NUM_REFL_ANGLE_TYPES];
    unsigned int m_ImageFileID[NUM_OF_IMAGE_ANGLES];
    IMAGE_CONTAINER_T m_Thumbnails[NUM_OF_IMAGE_ANGLES];
    IMAGE_CONTAINER_T m_Images[NUM_OF_IMAGE_ANGLES];
    bool m_hasImages[NUM_OF_IMAGE_ANGLES];
    bool m_hasTextures[NUM_OF_IMAGE_ANGLES];
    TEXTURE_T m_texture[NUM_OF_IMAGE_ANGLES];
    QVector<TEXTURE_PARAMETER_T> m_textureParameters[NUM_OF_IMAGE_ANGLES];
    bool m_colorFilledIn;
    bool m_textureFilledIn;
};

Q_DECLARE_METATYPE(Sample)

#endif // SAMPLE_H

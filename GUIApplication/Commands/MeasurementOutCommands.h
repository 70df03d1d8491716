#ifndef MEASUREMENTOUTCOMMANDS_H
#define MEASUREMENTOUTCOMMANDS_H

// Commands of the measurement unit: starting a measurement, a sample's data
// (whole, or one camera angle at a time), finishing an SMC series early and
// the temperature. They share measurementOutCommandsLock().

#include "CmdData.h"
#include "Instrument.h"
#include "Sample.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

// Sends the data manager's active job's name. The name is read before the
// command lock is taken: the data manager's lock comes first in the
// system's lock order. Without an active job nothing is sent and the result
// is STATUS_JOB_DOES_NOT_EXIST, since the same code with an empty name would
// start a reference check instead.
STATUS_T CmdOut_TriggerMeasurement();

// sampleNumber: 1 to n for the job's samples, 255 for its averaged sample,
// 0 with an empty name for the latest measurement. It goes as one byte, so
// a number outside 0 to 255 would name another sample: it is refused with
// STATUS_BAD_CMD_ARG and nothing is sent.
//
// 0, a warning 2000-2006 (the sample was read all the same) or another
// status of the service (nothing read).
STATUS_T CmdOut_GetRefinishSample(Sample& sample, const QString& jobName, int sampleNumber);
// The image's pixel bytes replace the array's contents.
STATUS_T CmdOut_GetAngleFullImage(IMAGE_ANGLE_T angle, const QString& jobName, int sampleNumber, QByteArray& image);
STATUS_T CmdOut_GetAngleTexture(IMAGE_ANGLE_T angle, const QString& jobName, int sampleNumber, TEXTURE_T& texture);
// Appends to the vector; it is not emptied first.
STATUS_T CmdOut_GetAngleTextureParameters(IMAGE_ANGLE_T angle, const QString& jobName, int sampleNumber,
                                          QVector<TEXTURE_PARAMETER_T>& parameters);
STATUS_T CmdOut_ForceFinishSMC(const QString& jobName);
STATUS_T CmdOut_GetTemperature(float& temperature, unsigned short selector);
STATUS_T CmdOut_GetSpectralResult();
STATUS_T CmdOut_GetImageResult();

// Where the measurement trigger takes the active job's name from. The data
// manager installs a function returning the name of its active job
// (DataManager::getActiveJobObject) when it starts; tests install their own.
// Until one is installed no job is active.
using ActiveJobNameSource = std::function<QString()>;
void setActiveJobNameSource(ActiveJobNameSource source);

// ---- the sample query and the reply readers

constexpr int kSampleWarningFirst = 2000;
constexpr int kSampleWarningLast = 2006;
inline bool isSampleWarning(long status) { return status >= kSampleWarningFirst && status <= kSampleWarningLast; }

// Which angles and contents a sample query asks for.
struct SampleQuery {
    QString jobName;
    int sampleNumber = 0;
    QStringList imageAngles;       // "ALL" or service names
    QStringList reflectanceAngles; // "ALL" or none
    QVector<int> imageContents;    // IMAGE_CHANNEL_CONTENT_TYPE values
    QVector<int> spectralContents; // 0 curve, 3 L*a*b*, 4 L*C*h
    int imageWidth = 0;
    int imageHeight = 0;
};
void appendSampleQuery(CmdData& request, const SampleQuery& query);

// The whole sample reply into sample, each value stored as soon as it was
// read (a reply cut short keeps what came before the cut), then the colour
// marked as filled in. Throws STATUS_BAD_CMD_FORMAT for a broken reply.
void readSampleReply(CmdData& reply, Sample& sample);

// The reply to a one-angle query: only content of the kind wanted is kept.
struct AngleContent {
    QByteArray image;
    bool hasImage = false;
    TEXTURE_T texture;
    bool hasTexture = false;
    QVector<TEXTURE_PARAMETER_T> parameters;
};
void readAngleReply(CmdData& reply, IMAGE_CHANNEL_CONTENT_TYPE wanted, AngleContent& content);

#endif // MEASUREMENTOUTCOMMANDS_H

#ifndef SIMSAMPLEDATA_H
#define SIMSAMPLEDATA_H

// Measurement data that looks like a car paint's: smooth reflectance curves
// per angle with the flop of a metallic or the flat look of a solid colour,
// L*a*b*C*h computed from them with the colour library, sparkle and
// coarseness values, and camera pictures in the sample's colour. Everything
// is decided by the paint and a seed, so a sample reads the same each time.

#include "SimJobStore.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace SimSampleData {

// Illuminant/observer of the L*a*b* values the service reports (D65/10°).
const int kReportIlluminantObserver = 9;

int paintCount();
QString paintName(int paint);

// The reflectance angles (REFL_ANGLE_T) and camera angles (IMAGE_ANGLE_T)
// the instrument model measures: 6 and 6 for the default model, 11 and 5
// for the 11-angle one.
QVector<int> reflectanceAngles(bool elevenAngles);
QVector<int> imageAngles(bool elevenAngles);

// Fills every measured value of sample for the model: curves, colour
// values, textures, texture parameters and thumbnails.
void fill(SimSample& sample, int paint, bool elevenAngles, quint32 seed);

// The mean of the given samples' curves, with colour values computed from
// the mean curves and textures averaged; pictures drawn from the result.
// Time, orientation and switches are those of the last sample.
SimSample average(const QVector<const SimSample*>& samples, bool elevenAngles);

// Colour values (L*a*b* and C*h) of one curve of fractions, 31 values.
LABCH_T labchOf(const double* curve);

// A camera picture of the sample at one image angle, RGB888 rows.
QByteArray renderPicture(const SimSample& sample, int imageAngle, int width, int height);

// The live camera picture while aiming: the paint's surface drifting under
// the lens with time, lit by the measuring spot, darker while the
// instrument is lifted (no switch pressed). bytesPerPixel 3 or 4.
QByteArray renderTargeting(int paint, int width, int height, int bytesPerPixel, qint64 ms, bool resting);

} // namespace SimSampleData

#endif

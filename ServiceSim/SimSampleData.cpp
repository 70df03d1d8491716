/*
 * Computes plausible car paint measurements from formulas. A paint number picks a row of a fixed
 * table; fill turns that row and a seed into reflectance curves, derives colour values from the
 * curves, then textures and their parameters, and draws the thumbnails last because they read all
 * of these. average builds the same set from the mean of existing samples. Of the two picture
 * functions, one draws a finished sample and the other draws a live view from paint and time. No
 * state is kept between calls, so equal arguments give equal results.
 */
#include "SimSampleData.h"

#include "ColorMath.h"
#include "ColorMathSpaces.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace SimSampleData {

namespace {

enum class Effect { Solid, Metallic, Pearl };

using Body = double (*)(double nm);

// Logistic step from 0 to 1, 0.5 at x = 0. It makes the absorption edge of a red or yellow: signal
// red at 598 nm is 0.045 + 0.78 * 0.5 = 0.435.
double sig(double x) { return 1.0 / (1.0 + std::exp(-x)); }
double bell(double x, double mean, double width) { return std::exp(-0.5 * std::pow((x - mean) / width, 2.0)); }

struct Paint {
    const char* name;
    Effect effect;
    Body body;    // diffuse reflectance of the pigments, a fraction
    double flake; // brightness of the aluminium flakes near the gloss angle
};

// A paint number is the row's position here, so inserting or reordering rows changes what existing
// numbers mean. New rows at the end shift only the numbers that paintAt wraps round.
const Paint kPaints[] = {
    {"Signal red", Effect::Solid, [](double nm) { return 0.045 + 0.78 * sig((nm - 598.0) / 11.0); }, 0.0},
    {"Sapphire blue metallic", Effect::Metallic,
     [](double nm) { return 0.035 + 0.42 * bell(nm, 455.0, 38.0) + 0.10 * sig((nm - 690.0) / 12.0); }, 0.12},
    {"Silver metallic", Effect::Metallic, [](double nm) { return 0.50 + 0.04 * (nm - 400.0) / 300.0; }, 0.30},
    {"Racing green metallic", Effect::Metallic, [](double nm) { return 0.03 + 0.22 * bell(nm, 520.0, 32.0); }, 0.10},
    {"Alpine white", Effect::Solid, [](double nm) { return 0.88 - 0.30 * std::exp(-(nm - 400.0) / 22.0); }, 0.0},
    {"Sunflower yellow", Effect::Solid, [](double nm) { return 0.06 + 0.78 * sig((nm - 508.0) / 14.0); }, 0.0},
    {"Copper pearl", Effect::Pearl, [](double nm) { return 0.05 + 0.55 * sig((nm - 585.0) / 20.0); }, 0.05},
};
const int kPaintCount = int(sizeof(kPaints) / sizeof(kPaints[0]));

// Aspecular angle of each REFL_ANGLE_T, and whether it belongs to the 15°
// illumination.
const int kReflAspecular[NUM_REFL_ANGLE_TYPES] = {-15, 15, 25, 45, 75, 110, -45, -15, 15, 45, 80};
const bool kReflD15[NUM_REFL_ANGLE_TYPES] = {false, false, false, false, false, false, true, true, true, true, true};
// Aspecular angle of each IMAGE_ANGLE_T; the diffuse picture sees the colour
// about as a 45° geometry does.
const int kImageAspecular[NUM_OF_IMAGE_ANGLES] = {-45, -15, 15, 45, 80, 45};

// Scrambles the bits so that neighbouring inputs give unrelated outputs. The arithmetic is
// unsigned and wraps, and it holds no state, which keeps the pictures repeatable. Zero maps to
// zero.
quint32 mix(quint32 h)
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// 0 to 1.
double unit(quint32 h) { return double(mix(h) & 0xFFFFFF) / double(0xFFFFFF); }

// Takes any number, negative ones too: the second modulo is there because % keeps the sign in C++.
// With seven paints, 7 gives row 0 and -1 gives (-1 + 7) % 7 = row 6.
const Paint& paintAt(int paint) { return kPaints[((paint % kPaintCount) + kPaintCount) % kPaintCount]; }

// Toward the light the flakes are seen a little more edge-on.
double effectiveAngle(int aspecular) { return aspecular < 0 ? -aspecular * 1.15 : double(aspecular); }

// The angle is the one from effectiveAngle, so not negative; each exponential fades as it grows.
// For a metallic the body factor falls from about 1.31 at 15° to 0.19 at 110°, which is the flop,
// while a solid stays between about 0.97 and 1.02.
double reflectance(const Paint& p, double nm, double angle, double shift, double scale)
{
    const double a = angle;
    double r = 0.0;
    switch (p.effect) {
    case Effect::Solid:
        r = p.body(nm + shift) * (0.97 + 0.05 * std::exp(-a / 18.0)) + 0.012 * std::exp(-a / 6.0);
        break;
    case Effect::Metallic:
        r = p.body(nm + shift) * (0.18 + 2.4 * std::exp(-a / 20.0)) + p.flake * 0.6 * std::exp(-a / 14.0);
        break;
    case Effect::Pearl:
        // The interference colour moves toward longer wavelengths near the gloss.
        r = p.body(nm + shift - 25.0 * std::exp(-a / 30.0)) * (0.5 + 1.2 * std::exp(-a / 25.0)) + 0.05;
        break;
    }
    // The upper limit lies above 1 on purpose: near the gloss a metallic reflects more than the
    // white reference. The lower one keeps the result positive.
    return std::clamp(r * scale, 0.002, 2.0);
}

// variation is the level factor of the measurement, so a brighter reading also gets slightly
// stronger texture. For the diffuse picture the sparkle fields stay as TEXTURE_T sets them up.
TEXTURE_T textureFor(const Paint& p, int imageAngle, double variation)
{
    TEXTURE_T t;
    const bool diffuse = imageAngle == IMAGE_DIFFUSE;
    const double a = effectiveAngle(kImageAspecular[imageAngle]);
    // The flake brightness is added for metallic and pearl only: silver gives 1.0 + 0.30 = 1.30,
    // copper pearl 0.5 + 0.05 = 0.55, a solid 0.02.
    const double flakes = p.effect == Effect::Solid ? 0.02 : (p.effect == Effect::Pearl ? 0.5 : 1.0) + p.flake;
    t.description = QString::fromLatin1(p.effect == Effect::Solid ? "solid" : p.effect == Effect::Pearl ? "pearl"
                                                                                                      : "metallic");
    const double grain = (p.effect == Effect::Solid ? 0.4 : 4.5) * variation;
    t.simpleCoarseness = grain;
    t.backGroundCoarseness = grain * 0.8;
    t.directionalCoarseness = grain * (1.0 - a / 140.0);
    if (!diffuse) {
        t.sparkleIntensity = flakes * 11.0 * std::exp(-a / 25.0) * variation;
        t.sparkleArea = flakes * (8.0 * std::exp(-a / 35.0) + 2.0) * variation;
        // Silver seen at 15° with variation 1 has intensity 7.85 and area 9.37, so the grade is
        // sqrt(61.6 + 87.9) / 1.5, about 8.15. It must follow the two lines above, whose results
        // it reads.
        t.sparkleGrade = std::sqrt(t.sparkleIntensity * t.sparkleIntensity + t.sparkleArea * t.sparkleArea) / 1.5;
        t.sparkleDensity = t.sparkleArea * 0.6;
    }
    return t;
}

QVector<TEXTURE_PARAMETER_T> parametersFor(const TEXTURE_T& t)
{
    const auto param = [](const char* name, double value) {
        TEXTURE_PARAMETER_T p;
        p.name = QString::fromLatin1(name);
        p.version = QStringLiteral("1.2");
        p.value = float(value);
        return p;
    };
    // "C" (coarseness, the graininess) and "SG" (sparkle grade) are the names
    // the result pages show; the two others are passed over there.
    return {param("SparkleIntensity", t.sparkleIntensity), param("C", t.simpleCoarseness),
            param("SparkleArea", t.sparkleArea), param("SG", t.sparkleGrade)};
}

// The curve of the measured angle nearest to the camera's view.
int nearestReflAngle(const SimSample& sample, int imageAngle)
{
    const int wanted = kImageAspecular[imageAngle];
    int best = 0;
    int bestGap = 1000;
    for (int a = 0; a < qMin(sample.numAngles, int(NUM_REFL_ANGLE_TYPES)); ++a) {
        const int gap = std::abs(kReflAspecular[a] - wanted);
        // Strictly smaller, so the first of two equal gaps wins: for -15 that is index 0, not the
        // 15° illumination's index 7. With six angles the 80° camera gets the 75° curve. With no
        // angles at all the result is index 0.
        if (gap < bestGap) {
            bestGap = gap;
            best = a;
        }
    }
    return best;
}

void colourOf(const double* curve, double rgb[3])
{
    // Starts as mid grey so that the unpacking below has a defined value even if the conversion
    // writes nothing. The lowest byte is taken as red.
    COLOR_REF packed = 0x808080;
    ColorMath_ReflToRGB(curve, kReportIlluminantObserver, &packed);
    for (int c = 0; c < 3; ++c)
        rgb[c] = double((packed >> (8 * c)) & 0xFF);
}

void putPixel(char* at, const double rgb[3], int bytesPerPixel)
{
    // Rounds, then limits to a byte, since grain and the spot's brightness can push a channel past
    // 255.
    for (int c = 0; c < 3; ++c)
        at[c] = char(qBound(0, int(rgb[c] + 0.5), 255));
    if (bytesPerPixel == 4)
        at[3] = char(0xFF);
}

// Needs the curves, numAngles and textures in place first. The noise is seeded from dbIndex, so
// the thumbnails belong to the index the sample has at this moment.
void fillPictures(SimSample& sample)
{
    for (int a = 0; a < NUM_OF_IMAGE_ANGLES; ++a) {
        sample.thumbnail[a] = renderPicture(sample, a, 56, 78);
        sample.image[a].clear(); // drawn when asked for: 206 KB each
    }
}

} // namespace

int paintCount() { return kPaintCount; }

QString paintName(int paint) { return QString::fromLatin1(paintAt(paint).name); }

// Relies on the enum order: the six angles of the default model are the first six values, none of
// them under the 15° illumination.
QVector<int> reflectanceAngles(bool elevenAngles)
{
    QVector<int> angles;
    for (int a = 0; a < (elevenAngles ? int(NUM_REFL_ANGLE_TYPES) : 6); ++a)
        angles.append(a);
    return angles;
}

// The choice runs the other way here: the 11-angle model has fewer pictures, leaving out the last
// one, the diffuse.
QVector<int> imageAngles(bool elevenAngles)
{
    QVector<int> angles;
    for (int a = 0; a < (elevenAngles ? 5 : int(NUM_OF_IMAGE_ANGLES)); ++a)
        angles.append(a);
    return angles;
}

LABCH_T labchOf(const double* curve)
{
    LABCH_T v;
    CIELABCOORD lab{};
    CIELCHCOORD lch{};
    // The second conversion reads the first one's result, hence the order. If either fails, v goes
    // back as LABCH_T sets it up, with no half-filled values.
    if (ColorMath_ReflToCIELAB(curve, kReportIlluminantObserver, &lab) && ColorMath_CIELabToCIELCH(&lab, &lch)) {
        v.l = lab.L;
        v.a = lab.a;
        v.b = lab.b;
        v.c = lch.C;
        v.h = lch.h;
    }
    return v;
}

void fill(SimSample& sample, int paint, bool elevenAngles, quint32 seed)
{
    const Paint& p = paintAt(paint);
    // Two measurements of one panel differ a little in level and hue.
    const double shift = (unit(seed * 3u + 1u) - 0.5) * 6.0;
    // The three draws use separate inputs, and seeds in a row do not share them: seed 0 uses 1 to
    // 3, seed 1 uses 4 to 6. The shift stays within 3 nm either way and the scale within 0.98 to
    // 1.02.
    const double scale = 1.0 + (unit(seed * 3u + 2u) - 0.5) * 0.04;
    const double phase = unit(seed * 3u + 3u) * 6.28;

    sample.numAngles = elevenAngles ? int(NUM_REFL_ANGLE_TYPES) : 6;
    // Clears all rows, not just those measured, so a sample filled before for eleven angles keeps
    // nothing old. average sums every row and counts on this too.
    for (int a = 0; a < NUM_REFL_ANGLE_TYPES; ++a) {
        for (int w = 0; w < NUM_WAVELENGTHS; ++w)
            sample.reflectance[a][w] = 0.0;
        sample.labch[a] = LABCH_T();
    }
    for (int a : reflectanceAngles(elevenAngles)) {
        const double angle = effectiveAngle(kReflAspecular[a]);
        const double lamp = kReflD15[a] ? 0.97 : 1.0;
        for (int w = 0; w < NUM_WAVELENGTHS; ++w) {
            const double nm = 400.0 + 10.0 * w;
            const double ripple = 0.0015 * std::sin(nm / 17.0 + phase + a);
            // The floor is applied after the ripple because the ripple can undo the one in
            // reflectance: 0.002 * 0.97 - 0.0015 is only 0.00044.
            sample.reflectance[a][w] = std::max(0.001, reflectance(p, nm, angle, shift, scale) * lamp + ripple);
        }
        sample.labch[a] = labchOf(sample.reflectance[a]);
    }
    for (int a = 0; a < NUM_OF_IMAGE_ANGLES; ++a) {
        sample.texture[a] = textureFor(p, a, scale);
        sample.textureParameters[a] = parametersFor(sample.texture[a]);
    }
    fillPictures(sample);
}

// The pointers must not be null. An empty list gives a default sample with no angles.
SimSample average(const QVector<const SimSample*>& samples, bool elevenAngles)
{
    SimSample out;
    if (samples.isEmpty())
        return out;
    // The copy brings along everything not averaged below, dbIndex included, which then seeds the
    // noise of the new thumbnails.
    out = *samples.last();
    out.numAngles = elevenAngles ? int(NUM_REFL_ANGLE_TYPES) : 6;
    const double n = double(samples.size());
    double temperature = 0.0;
    for (const SimSample* s : samples)
        temperature += double(s->temperature);
    out.temperature = float(temperature / n);
    for (int a = 0; a < NUM_REFL_ANGLE_TYPES; ++a) {
        for (int w = 0; w < NUM_WAVELENGTHS; ++w) {
            double sum = 0.0;
            for (const SimSample* s : samples)
                sum += s->reflectance[a][w];
            out.reflectance[a][w] = sum / n;
        }
        // Colour values come from the mean curve because they are not linear in reflectance, and
        // hue is circular: averaging hues of 350 and 10 would give 180.
        out.labch[a] = a < out.numAngles ? labchOf(out.reflectance[a]) : LABCH_T();
    }
    for (int a = 0; a < NUM_OF_IMAGE_ANGLES; ++a) {
        // The description and whatever else is not in the field list below come from the first
        // sample, unlike the copied fields, which are the last one's.
        TEXTURE_T t = samples.first()->texture[a];
        const auto mean = [&](double TEXTURE_T::*field) {
            double sum = 0.0;
            for (const SimSample* s : samples)
                sum += s->texture[a].*field;
            t.*field = sum / n;
        };
        for (double TEXTURE_T::*field :
             {&TEXTURE_T::simpleCoarseness, &TEXTURE_T::backGroundCoarseness, &TEXTURE_T::directionalCoarseness,
              &TEXTURE_T::sparkleArea, &TEXTURE_T::sparkleIntensity, &TEXTURE_T::sparkleGrade,
              &TEXTURE_T::sparkleDensity})
            mean(field);
        out.texture[a] = t;
        out.textureParameters[a] = parametersFor(t);
    }
    fillPictures(out);
    return out;
}

QByteArray renderPicture(const SimSample& sample, int imageAngle, int width, int height)
{
    if (width <= 0 || height <= 0 || imageAngle < 0 || imageAngle >= NUM_OF_IMAGE_ANGLES)
        return QByteArray();
    double base[3];
    colourOf(sample.reflectance[nearestReflAngle(sample, imageAngle)], base);
    const TEXTURE_T& t = sample.texture[imageAngle];
    // The caps keep strong textures from drowning the colour. Silver at 15° gives 9.37 / 400, so
    // about 2.3 % of the pixels sparkle, each moved 7.85 / 12 = 65 % of the way to white.
    const double sparkleShare = qBound(0.0, t.sparkleArea / 400.0, 0.08);
    const double sparkleGain = qBound(0.0, t.sparkleIntensity / 12.0, 1.0);
    const double grain = qBound(0.0, t.simpleCoarseness / 60.0, 0.12);
    const quint32 seed = quint32(sample.dbIndex) * 977u + quint32(imageAngle) * 131u;

    // Left uninitialized because the loops write every byte. Rows are packed with no padding,
    // which a reader has to allow for.
    QByteArray bytes(width * height * 3, Qt::Uninitialized);
    char* out = bytes.data();
    const double cx = (width - 1) / 2.0;
    const double cy = (height - 1) / 2.0;
    const double radius2 = cx * cx + cy * cy;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const quint32 h = seed ^ (quint32(y) * 65599u + quint32(x) * 2654435761u);
            const double dx = x - cx;
            const double dy = y - cy;
            // Darkens toward the edges: in a 56 x 78 thumbnail the centre gets nearly 1.0 and the
            // corners 0.78.
            const double light = 1.0 - 0.22 * (dx * dx + dy * dy) / radius2;
            const double g = 1.0 + (unit(h) - 0.5) * 2.0 * grain;
            double rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = base[c] * light * g;
            // Changing the hash gives a second draw, so whether a pixel sparkles does not follow
            // from its grain.
            if (unit(h ^ 0x5bd1e995u) < sparkleShare) {
                for (double& v : rgb)
                    v += (255.0 - v) * sparkleGain;
            }
            putPixel(out + (y * width + x) * 3, rgb, 3);
        }
    }
    return bytes;
}

QByteArray renderTargeting(int paint, int width, int height, int bytesPerPixel, qint64 ms, bool resting)
{
    if (width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return QByteArray();
    const Paint& p = paintAt(paint);
    double curve[NUM_WAVELENGTHS];
    // A fixed 45° view without shift or scale: the live picture shows the paint itself, not one
    // measurement of it.
    for (int w = 0; w < NUM_WAVELENGTHS; ++w)
        curve[w] = reflectance(p, 400.0 + 10.0 * w, 45.0, 0.0, 1.0);
    double base[3];
    colourOf(curve, base);
    const double sparkleShare = p.effect == Effect::Solid ? 0.0 : 0.012 + p.flake * 0.03;

    // The instrument glides slowly over the panel, with a little hand shake.
    const double t = double(ms);
    // Sideways the view drifts 50 pixels a second with a sway of 18; vertically it only sways, by
    // at most 16.
    const int ox = int(t * 0.05 + 18.0 * std::sin(t / 900.0));
    const int oy = int(12.0 * std::sin(t / 1300.0) + 4.0 * std::sin(t / 170.0));
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    const double spot2 = 2.0 * std::pow(std::min(width, height) * 0.33, 2.0);
    const double level = resting ? 1.0 : 0.3;

    QByteArray bytes(width * height * bytesPerPixel, Qt::Uninitialized);
    char* out = bytes.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The offset is added before halving, so the 2 x 2 pixel grains travel with the panel,
            // while the light spot below stays centred in the picture.
            const quint32 cell = quint32((x + ox) >> 1) * 2654435761u ^ quint32((y + oy) >> 1) * 40503u;
            const double dx = x - cx;
            const double dy = y - cy;
            // At rest the light runs from 1.10 at the centre down toward 0.35. Lifted, it is even,
            // and level dims it to 0.3.
            const double spot = resting ? 0.35 + 0.75 * std::exp(-(dx * dx + dy * dy) / spot2) : 1.0;
            const double g = 1.0 + (unit(cell) - 0.5) * 0.08;
            double rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = base[c] * spot * g * level;
            if (resting && unit(cell ^ 0x27d4eb2fu) < sparkleShare) {
                for (double& v : rgb)
                    v += (255.0 - v) * 0.8;
            }
            putPixel(out + (y * width + x) * bytesPerPixel, rgb, bytesPerPixel);
        }
    }
    return bytes;
}

} // namespace SimSampleData

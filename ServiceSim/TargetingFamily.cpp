// Aiming before a measurement: targeting mode with the live camera picture,
// the three pressure switches and the orientation. The picture drifts as if
// the instrument were moved over the panel and darkens while it is lifted.
// Scenario lines set the sensors at once or schedule them from the moment
// targeting mode is entered.

#include "CommandFamily.h"
#include "FaultInjector.h"
#include "SimSampleData.h"
#include "SimSensors.h"
#include "SimSettings.h"
#include "SimState.h"

#include <QElapsedTimer>

namespace {

// These codes appear both in codes() and in the switch of handle(); one listed without a case
// there is answered with STATUS_BAD_CMD.
const int32_t kStartTargetingMode = 0x41000200;
const int32_t kStopTargetingMode = 0x41000210;
const int32_t kGetTargetingInfo = 0x41000220;
const int32_t kGetPressureSensor = 0x400a0500;
const int32_t kGetInstrumentOrientation = 0x400a0600;
const int32_t kGetPreviewImage = 0x60000018;

const STATUS_T kStatusBusy = 19;

// The largest preview handle() accepts: 482 x 348 at 3 bytes per pixel is 503,208 bytes. The
// targeting reply is held to kMostPictureBytes instead.
const int kCameraWidth = 482;
const int kCameraHeight = 348;
// A reply must stay within the largest packet (482 x 348 x 4 bytes, header included).
const int kMostPictureBytes = CmdData::kMaxPacketBytes - 1024;

const char* const kPaint = "measurement.paint";

// Answers the aiming commands from the shared SimState and SimSensors. The family itself keeps
// just what shapes the picture: a clock, a frame count and an optional size. handle() reports
// these, control() lets scenario lines change the readings and the size, and factoryReset() puts
// both back.
class TargetingFamily : public CommandFamily
{
public:
    // Started once and not restarted by a reset or a new targeting session, so the time given to
    // the renderer keeps growing.
    TargetingFamily() { m_clock.start(); }

    QString name() const override { return QStringLiteral("targeting"); }
    QVector<int32_t> codes() const override
    {
        return {kStartTargetingMode, kStopTargetingMode, kGetTargetingInfo, kGetPressureSensor,
                kGetInstrumentOrientation, kGetPreviewImage};
    }

    void handle(int32_t code, CmdData& request, CmdData& reply, SimContext& context) override
    {
        SimState& s = context.state;
        SimSensors& sensors = SimSensors::instance();
        switch (code) {
        case kStartTargetingMode:
            // Both arguments are read and dropped; neither affects the simulation.
            request.nextArg_f32();
            request.nextArg_si32();
            // Tested before anything is changed, so a refused start leaves the system state and
            // the sensor schedule as they were.
            if (s.operationRunning())
                throw kStatusBusy;
            s.setSystemState(STATE_TARGETING);
            sensors.restartSchedule();
            break;
        case kStopTargetingMode:
            // A stop that arrives in another state is accepted but changes nothing, so it cannot
            // push a different state back to STATE_INIT.
            if (s.systemState() == STATE_TARGETING)
                s.setSystemState(STATE_INIT);
            break;
        case kGetTargetingInfo: {
            const int width = request.nextArg_si16();
            const int height = request.nextArg_si16();
            appendSwitches(reply, sensors.switches());
            appendOrientation(reply, sensors.orientation());
            // In the uncalibrated state the reply says "required", whatever a calibration-status
            // line has set.
            reply.append_ui8(char(s.systemState() == STATE_NOT_CALIBRATED ? CALIBRATION_STATUS_REQUIRED
                                                                           : sensors.calibrationStatus));
            // Exposure (µs) and the frame number of the picture.
            reply.append_si32(2);
            reply.append_si32(1200);
            // Counts targeting replies, starting at 1. Previews do not advance it, and a factory
            // reset does not set it back.
            reply.append_si32(int32_t(++m_frames));
            // A size set by a targeting-picture line replaces both requested dimensions. The width
            // alone serves as the switch, because control() sets and clears the two together.
            const int w = m_pictureWidth > 0 ? m_pictureWidth : width;
            const int h = m_pictureWidth > 0 ? m_pictureHeight : height;
            // The product is formed in 64 bits because the requested sizes can overflow an int:
            // 32767 x 32767 x 3 is about 3.2 billion. The check runs before rendering, so no
            // oversized picture is built.
            if (w < 1 || h < 1 || qint64(w) * h * m_bytesPerPixel > kMostPictureBytes)
                throw STATUS_BAD_CMD_ARG;
            reply.append_si16(short(w));
            reply.append_si16(short(h));
            const QByteArray picture = cameraPicture(context, w, h, m_bytesPerPixel);
            reply.append_si32(picture.size());
            reply.appendBuffer(picture);
            break;
        }
        case kGetPressureSensor:
            appendSwitches(reply, sensors.switches());
            break;
        case kGetInstrumentOrientation:
            appendOrientation(reply, sensors.orientation());
            break;
        case kGetPreviewImage: {
            // The preview keeps to the requested size and 3 bytes per pixel; a targeting-picture
            // line has no effect on it.
            const int width = request.nextArg_si16();
            const int height = request.nextArg_si16();
            if (width < 1 || height < 1 || width > kCameraWidth || height > kCameraHeight)
                throw STATUS_BAD_CMD_ARG;
            const QByteArray picture = cameraPicture(context, width, height, 3);
            reply.append_si32(picture.size());
            reply.appendBuffer(picture);
            break;
        }
        default:
            throw STATUS_BAD_CMD;
        }
    }

    // switches S1 S2 S3 [after=MS]; orientation X Y Z POSITION ACCELERATION
    // [after=MS]; sensors-clear: drops the schedule; calibration-status
    // good|warning|timeout|required; targeting-picture W H [BYTES_PER_PIXEL]
    // or targeting-picture normal: the picture size the targeting reply
    // announces and carries (to test a picture of the wrong size).
    bool control(const QStringList& words, QString& answer, SimContext& context) override
    {
        Q_UNUSED(context)
        SimSensors& sensors = SimSensors::instance();
        // The result tells whether the verb belongs to this family, not whether it worked: a
        // malformed line still returns true, with the ERR text in the answer. The list of words
        // must not be empty.
        const QString& verb = words.first();
        if (verb == QLatin1String("switches") || verb == QLatin1String("orientation")) {
            const bool isSwitches = verb == QLatin1String("switches");
            const int wanted = isSwitches ? 3 : 5;
            QVector<qint64> values;
            // Stays -1 when the line has no after=, which tells an immediate change from a
            // scheduled one; after=0 is a valid delay.
            qint64 after = -1;
            bool ok = true;
            // after= may stand anywhere among the numbers and is not counted as one of them. Once
            // a word fails to parse, ok stays false and the whole line is rejected, so no
            // half-read values reach the sensors.
            for (int i = 1; i < words.size(); ++i) {
                qint64 v = 0;
                if (words.at(i).startsWith(QLatin1String("after="))) {
                    ok = ok && parseSimNumber(words.at(i).mid(6), after) && after >= 0;
                } else {
                    ok = ok && parseSimNumber(words.at(i), v);
                    values.append(v);
                }
            }
            if (!ok || values.size() != wanted) {
                answer = isSwitches ? QStringLiteral("ERR usage: switches S1 S2 S3 [after=MS]")
                                    : QStringLiteral("ERR usage: orientation X Y Z POSITION ACCELERATION [after=MS]");
                return true;
            }
            if (isSwitches) {
                PRESSURE_SWITCH_T p;
                // Each switch travels as one byte, so only the low 8 bits are kept: 300 becomes
                // 44.
                p.Switch1 = unsigned(values.at(0)) & 0xFF;
                p.Switch2 = unsigned(values.at(1)) & 0xFF;
                p.Switch3 = unsigned(values.at(2)) & 0xFF;
                sensors.setSwitches(p, after);
            } else {
                ACCELEROMETER_ORIENTATION_T o;
                o.OrientationX = short(values.at(0));
                o.OrientationY = short(values.at(1));
                o.OrientationZ = short(values.at(2));
                o.OrientationPosition = short(values.at(3));
                o.OrientationAcceleration = int(values.at(4)) & 0xFF;
                sensors.setOrientation(o, after);
            }
            answer = QStringLiteral("OK");
            return true;
        }
        if (verb == QLatin1String("sensors-clear")) {
            sensors.clearSchedule();
            answer = QStringLiteral("OK");
            return true;
        }
        if (verb == QLatin1String("calibration-status")) {
            // The position of a name is its CALIBRATION_STATUS_T value, so the order must follow
            // the enum and there must be a name for each of its values.
            static const char* const names[] = {"good", "warning", "timeout", "required"};
            for (int i = 0; i < NUM_CALIBRATION_STATUS_TYPES; ++i) {
                if (words.value(1) == QLatin1String(names[i]) && words.size() == 2) {
                    sensors.calibrationStatus = CALIBRATION_STATUS_T(i);
                    answer = QStringLiteral("OK");
                    return true;
                }
            }
            answer = QStringLiteral("ERR usage: calibration-status good|warning|timeout|required");
            return true;
        }
        if (verb == QLatin1String("targeting-picture")) {
            if (words.size() == 2 && words.at(1) == QLatin1String("normal")) {
                // Width 0 means "use the size the program asks for" in the targeting reply.
                m_pictureWidth = 0;
                m_pictureHeight = 0;
                m_bytesPerPixel = 3;
                answer = QStringLiteral("OK");
                return true;
            }
            qint64 w = 0;
            qint64 h = 0;
            qint64 bpp = 3;
            const bool ok = (words.size() == 3 || words.size() == 4) && parseSimNumber(words.at(1), w)
                && parseSimNumber(words.at(2), h) && (words.size() == 3 || parseSimNumber(words.at(3), bpp));
            // The reply carries width and height as 16-bit numbers, hence the limit of 32767. The
            // size check matches the one in handle(), so an accepted line does not make later
            // targeting replies fail.
            if (!ok || w < 1 || h < 1 || w > 32767 || h > 32767 || (bpp != 3 && bpp != 4)
                || w * h * bpp > kMostPictureBytes) {
                answer = QStringLiteral("ERR usage: targeting-picture W H [3|4] (within one packet) or normal");
                return true;
            }
            m_pictureWidth = int(w);
            m_pictureHeight = int(h);
            m_bytesPerPixel = int(bpp);
            answer = QStringLiteral("OK");
            return true;
        }
        return false;
    }

    void factoryReset(SimContext& context) override
    {
        // Leaves the state alone unless targeting is on, so a reset here does not override a state
        // set elsewhere.
        if (context.state.systemState() == STATE_TARGETING)
            context.state.setSystemState(STATE_INIT);
        SimSensors::instance().reset();
        m_pictureWidth = 0;
        m_pictureHeight = 0;
        m_bytesPerPixel = 3;
    }

private:
    // Shared by the targeting and pressure replies, which keeps the three bytes in the same order
    // in both.
    static void appendSwitches(CmdData& reply, const PRESSURE_SWITCH_T& p)
    {
        reply.append_ui8(char(p.Switch1));
        reply.append_ui8(char(p.Switch2));
        reply.append_ui8(char(p.Switch3));
    }

    // Nine bytes: four 16-bit values, then the acceleration in one byte, which is why control()
    // masks it to 8 bits.
    static void appendOrientation(CmdData& reply, const ACCELEROMETER_ORIENTATION_T& o)
    {
        reply.append_si16(short(o.OrientationX));
        reply.append_si16(short(o.OrientationY));
        reply.append_si16(short(o.OrientationZ));
        reply.append_si16(short(o.OrientationPosition));
        reply.append_ui8(char(o.OrientationAcceleration));
    }

    // The camera looks at the paint the next measurement will read.
    QByteArray cameraPicture(const SimContext& context, int width, int height, int bytesPerPixel) const
    {
        // Read for each picture, so a changed setting shows in the next one. A negative value
        // means no paint was chosen, and paint 2 is shown.
        const qint64 chosen = context.settings.value(QLatin1String(kPaint));
        const int paint = chosen >= 0 ? int(chosen) : 2;
        return SimSampleData::renderTargeting(paint, width, height, bytesPerPixel, m_clock.elapsed(),
                                              SimSensors::instance().resting());
    }

    QElapsedTimer m_clock;
    quint32 m_frames = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    int m_bytesPerPixel = 3;
};

} // namespace

SIM_REGISTER_FAMILY(TargetingFamily)

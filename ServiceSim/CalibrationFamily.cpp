// The white calibration, the check on the effect reference tile and the
// calibration state. A calibration runs as a calibrating phase and a
// calculating phase and then refreshes the external white calibration, or
// leaves it and puts an error on the list; a reference check runs as a
// measuring phase and then passes or fails.

#include "CommandFamily.h"
#include "FaultInjector.h"
#include "SimSettings.h"
#include "SimState.h"
#include "SimWire.h"

namespace {

const int32_t kTriggerCalibration = 0x60000021;
const int32_t kTriggerMeasurement = 0x41000000;
const int32_t kReferenceCheck = 0x40040010;
const int32_t kGetCalibrationState = 0x400a0700;
const int32_t kSetCalibrationSettings = 0x400a0710;

const char* const kFactoryReference = "factory_ref";
// Last byte of the reference check reply. The never-run value goes with a null time until the
// first check ends.
const uint8_t kCheckNeverRun = 0;
const uint8_t kCheckPassed = 1;
const uint8_t kCheckFailed = 2;

// Each setting is declared and read through the same constant, so the two spellings cannot part.
const char* const kCalibrationDuration = "calibration.duration_ms";
const char* const kCalibrationCalculating = "calibration.calculating_ms";
const char* const kCalibrationFailError = "calibration.fail_error";
const char* const kCalibrationValidity = "calibration.next";
const char* const kReferenceDuration = "refcheck.duration_ms";
const char* const kReferencePass = "refcheck.pass";

// One white calibration, with its start values as defaults: factoryReset() relies on them by
// assigning a fresh object. A null time means that no calibration time is set.
struct WhiteCalibration {
    int32_t next = 0;
    QDateTime last;
    float dTemp = 0.0f;
    float referenceTemp = 25.0f;
};

// The word "none" is a valid answer and gives a null time; other text must be an ISO date and
// time, or the result is false and the time invalid.
bool parseTime(const QString& text, QDateTime& time)
{
    if (text == QLatin1String("none")) {
        time = QDateTime();
        return true;
    }
    time = QDateTime::fromString(text, Qt::ISODate);
    return time.isValid();
}

// Answers the calibration commands from state held here. A trigger only starts a timed operation
// in SimState and returns; the function given to it records the outcome when the phase ends.
// Replies read whatever was recorded last, so during a phase they still give the earlier result.
class CalibrationFamily : public CommandFamily
{
public:
    QString name() const override { return QStringLiteral("calibration"); }
    QVector<int32_t> codes() const override
    {
        return {kTriggerCalibration, kReferenceCheck, kGetCalibrationState, kSetCalibrationSettings};
    }
    // This code is claimed only for requests that accepts() agrees to, so it stays out of codes().
    QVector<int32_t> conditionalCodes() const override { return {kTriggerMeasurement}; }

    bool accepts(int32_t code, const CmdData& request) const override
    {
        // The codes listed in codes() also get false here: the question concerns the conditional
        // trigger alone.
        if (code != kTriggerMeasurement)
            return false;
        // The measurement trigger with an empty job name.
        CmdData r = request;
        // Reading moves through the arguments, so it works on a copy and leaves the request unread
        // for handle(). An argument that cannot be read means the request is not claimed.
        try {
            return r.nextArgString().isEmpty();
        } catch (STATUS_T) {
            return false;
        }
    }

    void declareSettings(SimSettings& settings) override
    {
        // With the defaults a calibration takes 4000 + 1500 = 5500 ms from trigger to result.
        settings.declare(QLatin1String(kCalibrationDuration), 4000,
                         QStringLiteral("length of a white calibration's measuring on the tile"));
        settings.declare(QLatin1String(kCalibrationCalculating), 1500,
                         QStringLiteral("length of the calculating that follows a white calibration (0: none)"));
        settings.declare(QLatin1String(kCalibrationFailError), 0,
                         QStringLiteral("error identifier a calibration ends with (0: it succeeds)"));
        settings.declare(QLatin1String(kCalibrationValidity), 480,
                         QStringLiteral("next-calibration value a successful calibration sets"));
        settings.declare(QLatin1String(kReferenceDuration), 3000, QStringLiteral("length of a reference check"));
        settings.declare(QLatin1String(kReferencePass), 1, QStringLiteral("1: reference checks pass, 0: they fail"));
    }

    void handle(int32_t code, CmdData& request, CmdData& reply, SimContext& context) override
    {
        SimState& s = context.state;
        switch (code) {
        case kTriggerCalibration:
            // The context is captured by value because the function runs after handle() has
            // returned. A start that is refused is answered as a bad argument.
            if (!s.startOperation(STATE_CALIBRATING, context.settings.value(QLatin1String(kCalibrationDuration)),
                                  [this, context]() mutable { calibrationMeasured(context); }))
                throw STATUS_BAD_CMD_ARG;
            break;
        case kTriggerMeasurement:
            // Steps past the job name, which accepts() requires to be empty.
            request.nextArgString();
            if (!s.startOperation(STATE_MEASURING, context.settings.value(QLatin1String(kReferenceDuration)),
                                  [this, context]() mutable { referenceCheckDone(context); }))
                throw STATUS_BAD_CMD_ARG;
            break;
        case kReferenceCheck:
            if (request.nextArgString() != QLatin1String(kFactoryReference))
                throw STATUS_BAD_CMD_ARG;
            // The order is fixed for the reader: the time of the last check, then its result.
            SimWire::appendTime(reply, m_lastCheck);
            reply.append_ui8(char(m_checkResult));
            break;
        case kGetCalibrationState:
            // The external calibration goes first; the two blocks look alike, so only their order
            // tells them apart.
            appendWhite(reply, m_external);
            appendWhite(reply, m_internal);
            break;
        case kSetCalibrationSettings:
            break;
        default:
            throw STATUS_BAD_CMD;
        }
    }

    bool control(const QStringList& words, QString& answer, SimContext& context) override
    {
        Q_UNUSED(context)
        if (words.first() != QLatin1String("calibration"))
            return false;
        // calibration external|internal NEXT TIME|none DTEMP REFTEMP
        qint64 next = 0;
        QDateTime last;
        bool okD = false;
        bool okR = false;
        // The word count must be settled first, since the at() calls below would go out of range
        // on a shorter command.
        const bool shape = words.size() == 6
            && (words.at(1) == QLatin1String("external") || words.at(1) == QLatin1String("internal"));
        const float dTemp = shape ? words.at(4).toFloat(&okD) : 0.0f;
        const float refTemp = shape ? words.at(5).toFloat(&okR) : 0.0f;
        // Everything is parsed before anything is stored, so a malformed command leaves both
        // calibrations as they were. For example, "calibration external 480 none 0.5 25" stores
        // 480, a null time, 0.5 and 25.
        if (!shape || !parseSimNumber(words.at(2), next) || !parseTime(words.at(3), last) || !okD || !okR) {
            answer = QStringLiteral("ERR usage: calibration external|internal NEXT TIME|none DTEMP REFTEMP");
            // Still true, since the command belongs to this family; false is for other first
            // words.
            return true;
        }
        WhiteCalibration& white = words.at(1) == QLatin1String("external") ? m_external : m_internal;
        white.next = int32_t(next);
        white.last = last;
        white.dTemp = dTemp;
        white.referenceTemp = refTemp;
        answer = QStringLiteral("OK");
        return true;
    }

    // Both white calibrations as at start, the reference check never run.
    void factoryReset(SimContext& context) override
    {
        Q_UNUSED(context)
        m_external = WhiteCalibration();
        m_internal = WhiteCalibration();
        m_lastCheck = QDateTime();
        m_checkResult = kCheckNeverRun;
    }

private:
    // The order of the fields is the reply format, shared by both calibrations.
    static void appendWhite(CmdData& reply, const WhiteCalibration& white)
    {
        reply.append_si32(white.next);
        SimWire::appendTime(reply, white.last);
        reply.append_f32(white.dTemp);
        reply.append_f32(white.referenceTemp);
    }

    // Straight on into the calculating phase, so no state reply sees idle
    // between the two.
    void calibrationMeasured(SimContext& context)
    {
        const qint64 calculating = context.settings.value(QLatin1String(kCalibrationCalculating));
        // Without a calculating phase the result is recorded at once, in the same call.
        if (calculating <= 0) {
            calibrationDone(context);
            return;
        }
        context.state.startOperation(STATE_CALCULATING, calculating,
                                     [this, context]() mutable { calibrationDone(context); });
    }

    void calibrationDone(SimContext& context)
    {
        SimState& s = context.state;
        // Settings are read when the phase ends, so a change made during a calibration still
        // decides its outcome.
        const qint64 failure = context.settings.value(QLatin1String(kCalibrationFailError));
        // A failure only adds the error: the external calibration keeps its earlier time and
        // values.
        if (failure != 0) {
            SimError e;
            e.errorID = int16_t(failure);
            e.category = 2;
            e.priority = 1;
            e.time = s.clock();
            e.description = QStringLiteral("White calibration failed");
            s.addError(e);
            return;
        }
        // Success renews the external calibration alone, and its reference temperature stays as it
        // was.
        m_external.next = int32_t(context.settings.value(QLatin1String(kCalibrationValidity)));
        m_external.last = s.clock();
        m_external.dTemp = 0.0f;
    }

    // Time and result are replaced together, so a reply never pairs a new time with an old result.
    // Any pass setting other than 0 counts as passed.
    void referenceCheckDone(SimContext& context)
    {
        m_lastCheck = context.state.clock();
        m_checkResult = context.settings.value(QLatin1String(kReferencePass)) != 0 ? kCheckPassed : kCheckFailed;
    }

    WhiteCalibration m_external;
    WhiteCalibration m_internal;
    QDateTime m_lastCheck;
    uint8_t m_checkResult = kCheckNeverRun;
};

} // namespace

SIM_REGISTER_FAMILY(CalibrationFamily)

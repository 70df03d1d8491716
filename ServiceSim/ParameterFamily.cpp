// The service's parameters, each in the wire form its number gives, with a
// default; writing one raises its settings bit for the next state reply.
// Writing the sync parameter with a job's name starts that job's upload.
// Also the list of installed languages.

#include "CommandFamily.h"
#include "FaultInjector.h"
#include "SimSettings.h"
#include "SimState.h"

#include <QMap>
#include <QSet>

#include <limits>

namespace {

const int32_t kSetParameter = 0x400a0e10;
const int32_t kGetParameter = 0x400a0e00;
const int32_t kSetParametersToDefaults = 0x400a1020;
const int32_t kGetLanguages = 0x400a0900;

// Both the declaration and the upload start look the setting up by this key, so the two have to
// share one constant.
const QString kUploadDuration = QStringLiteral("upload.duration_ms");

// Selects which CmdData calls carry a value. String8 and String32 both live in Value::text and
// differ only in the calls that read and append them. A new form needs a case in readValue,
// appendValue, valueText and setFromControl.
enum class Form { String8, String32, StringList, Float32, Int32 };

// Holds a value of any form. Only the field that matches the owning parameter's Form is meaningful
// and the others keep their empty defaults; the form is not stored here, so a Value can only be
// interpreted together with its table entry.
struct Value {
    int32_t i = 0;
    float f = 0.0f;
    QString text;
    QStringList list;
};

// The fixed description of one parameter. The current value is kept apart in m_values, so a reset
// can copy defaultValue again without rebuilding the table.
struct Parameter {
    Form form = Form::Int32;
    Value defaultValue;
    // Bit 0 is in use (the current language), which is why "none" is -1 and tests for a bit
    // compare with >= 0.
    int bit = -1; // settings bit raised when it changes, -1 none
    // Refuses writes that arrive as a command; the parameter-set control verb does not look at it.
    bool readOnly = false;
};

Parameter integer(int32_t v, int bit = -1)
{
    Parameter p;
    p.form = Form::Int32;
    p.defaultValue.i = v;
    p.bit = bit;
    return p;
}

Parameter real(float v)
{
    Parameter p;
    p.form = Form::Float32;
    p.defaultValue.f = v;
    return p;
}

// Serves both string forms, so the caller has to pass String8 or String32; any other form would
// leave the default in a field that is not read for it.
Parameter text(Form form, const QString& v, int bit = -1)
{
    Parameter p;
    p.form = form;
    p.defaultValue.text = v;
    p.bit = bit;
    return p;
}

Parameter list(const QStringList& v)
{
    Parameter p;
    p.form = Form::StringList;
    p.defaultValue.list = v;
    return p;
}

// Every named parameter number, its form, default and settings bit.
QMap<int, Parameter> parameterTable()
{
    QMap<int, Parameter> t;
    t.insert(PARAMETER_NUMBER_FORMAT, text(Form::String8, QStringLiteral(".##")));
    t.insert(PARAMETER_DATE_FORMAT, text(Form::String8, QStringLiteral("MM/dd/yy")));
    t.insert(PARAMETER_TIME_FORMAT, text(Form::String8, QStringLiteral("h:mm:ss ap")));
    t.insert(PARAMETER_CALIBRATION_WARNING_TIME_IN_SECONDS, integer(8));
    t.insert(PARAMETER_DISPLAYED_CHANNELS, list({QStringLiteral("ALL")}));
    t.insert(PARAMETER_DEFAULT_ILLUMINANT, integer(4));
    t.insert(PARAMETER_DEFAULT_OBSERVER, integer(10));
    t.insert(PARAMETER_DEFAULT_JOB_NAME, text(Form::String32, QStringLiteral("NEW JOB"), 14));
    t.insert(PARAMETER_DEFAULT_MIN_NUMBER_OF_SAMPLES, integer(5, 15));
    t.insert(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, integer(60, 16));
    t.insert(PARAMETER_DEFAULT_STANDBY_TIME, integer(1800, 17));
    t.insert(PARAMETER_DEFAULT_POWER_OFF_TIME, integer(3600, 18));
    t.insert(PARAMETER_DEFAULT_POWER_MANAGEMENT_LEVEL, integer(3));
    t.insert(PARAMETER_AUTO_MEASURE, integer(0, 20));
    t.insert(PARAMETER_TEXT_MESSAGE, text(Form::String32, QString(), 21));
    t.insert(PARAMETER_DISPLAYED_IMAGE_CHANNELS, list({QStringLiteral("ALL")}));
    t.insert(PARAMETER_DISPLAYED_SPECTRAL_CHANNELS, list({QStringLiteral("ALL")}));
    t.insert(PARAMETER_ENABLE_VIEW_MEASUREMENTS_OF_COMPLETED_JOBS, integer(1, 22));
    t.insert(PARAMETER_CURRENT_LANGUAGE_ID, text(Form::String8, QStringLiteral("en"), 0));
    t.insert(PARAMETER_ORIENATION_ENABLED, integer(1, 29));
    t.insert(PARAMETER_JOB_COMPLETION_TIME, integer(300));
    t.insert(PARAMETER_DISPLAY_LABCH, integer(1));
    t.insert(PARAMETER_DISPLAY_RAINBOW, integer(1));
    t.insert(PARAMETER_DISPLAY_PREVIEW_IMAGES, integer(1));
    t.insert(PARAMETER_SAMPLE_TEMP_CHECK_ACTIVE, integer(0));
    t.insert(PARAMETER_SAMPLE_TEMP_LIMIT_LOW, real(10.0f));
    t.insert(PARAMETER_SAMPLE_TEMP_LIMIT_HIGH, real(40.0f));
    t.insert(PARAMETER_AUTO_MEASURE_SWITCH_ON_UI, integer(1));
    t.insert(PARAMETER_DOWNLOADED_JOB_NAME_EDITABLE, integer(0));
    t.insert(PARAMETER_DOWNLOADED_JOB_ATTRIBUTES_EDITABLE, integer(0));
    t.insert(PARAMETER_DISPLAY_SELF_TEST, integer(1));
    t.insert(PARAMETER_SHOW_MENU_ITEM_DISPLAY_LABCH_SCREEN, integer(1));
    t.insert(PARAMETER_SHOW_MEASUREMENT_MODE_SELECTION, integer(1));
    t.insert(PARAMETER_SHOW_HAZARD_WARNING_BANNER, integer(0));
    t.insert(PARAMETER_DISPLAY_EDIT_FREE_TEXT, integer(1));
    t.insert(PARAMETER_TEXTURE_IMAGE_CONTENT_DATA_SELECTION, integer(IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE_PARAMETER));
    t.insert(PARAMETER_AUTO_MEASURE_TIMEOUT, real(1.0f));
    t.insert(PARAMETER_OVERRIDE_PRESSURE_SENSORS, integer(0));
    t.insert(PARAMETER_MEASURING_CIRCLE_ID, text(Form::String8, QStringLiteral("circle_standard.png"), 11));
    t.insert(PARAMETER_SHOW_MENU_ITEM_OVERRIDE_PRESSURE_SENSOR, integer(1));
    t.insert(PARAMETER_USE_FILTER_FILE, integer(1));
    t.insert(PARAMETER_MEASUREMENT_MODE, text(Form::String8, QStringLiteral("NONE"), 25));
    t.insert(PARAMETER_SMC_GOOD_MEASUREMENTS, integer(3, 26));
    t.insert(PARAMETER_SMC_MAX_MEASUREMENTS, integer(5, 27));
    t.insert(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES, integer(5, 28));
    t.insert(PARAMETER_ONLINE_MODE_JOB, text(Form::String8, QString(), 30));
    t.insert(PARAMETER_WHITE_TRANSFER_REQUEST, integer(0, 19));
    Parameter address = text(Form::String8, QStringLiteral("https://sync.velmarin.example/api"));
    address.readOnly = true; // the program reads it; it never carries a value when written
    t.insert(PARAMETER_WEBSERVER_ADDRESS, address);
    t.insert(PARAMETER_SYNC_JOB_TO_WEBSERVER, text(Form::String8, QString()));
    t.insert(PARAMETER_BURN_IN_TEST, integer(0));
    return t;
}

QVector<TAG_ITEM_T> defaultLanguages()
{
    const auto item = [](const char* code, const QString& name) {
        TAG_ITEM_T t;
        t.tagID = QString::fromLatin1(code);
        t.tagText = name;
        return t;
    };
    return {item("en", QStringLiteral("English")),
            item("de", QStringLiteral("Deutsch")),
            item("fr", QStringLiteral("Fran\u00e7ais")),
            item("es", QStringLiteral("Espa\u00f1ol")),
            item("it", QStringLiteral("Italiano")),
            item("pt", QStringLiteral("Portugu\u00eas")),
            item("ja", QStringLiteral("\u65e5\u672c\u8a9e")),
            item("ko", QStringLiteral("\ud55c\uad6d\uc5b4")),
            item("zh", QStringLiteral("\u7b80\u4f53\u4e2d\u6587"))};
}

// Keeps a fixed table of descriptions beside a map of current values, both keyed by parameter
// number. Commands arrive in handle(), which reports failure by throwing a status; control verbs
// reach the same values through control(), which reports failure as text. The three fault members
// alter only how commands are answered: the `parameter` verb and the reader installed by start()
// still see the stored value. The constructor fills in every default, so each number in the table
// has a current value from the start.
class ParameterFamily : public CommandFamily
{
public:
    ParameterFamily()
        : m_table(parameterTable())
        , m_languages(defaultLanguages())
    {
        // Runs after the member initialisers, so m_table is already filled when its defaults are
        // copied.
        restoreDefaults();
    }

    QString name() const override { return QStringLiteral("parameters"); }
    // Has to agree with the switch in handle(): a code listed here without a case there is
    // answered with STATUS_BAD_CMD.
    QVector<int32_t> codes() const override
    {
        return {kSetParameter, kGetParameter, kSetParametersToDefaults, kGetLanguages};
    }

    void declareSettings(SimSettings& settings) override
    {
        settings.declare(kUploadDuration, 3000, QStringLiteral("duration of a job's web upload"));
    }

    void handle(int32_t code, CmdData& request, CmdData& reply, SimContext& context) override
    {
        switch (code) {
        case kGetParameter: {
            const int number = request.nextArg_ui16();
            const Parameter& p = known(number);
            // An injected failure gives the same status as an unknown number. It is thrown before
            // the reply is touched and before the pending echo is used, so a failed read leaves
            // that echo waiting for the next successful one.
            if (m_failingReads.contains(number))
                throw STATUS_PARAM_BAD_NAME;
            const int echo = m_nextEcho >= 0 ? m_nextEcho : number;
            // The false echo is good for one read. With parameter-echo 7 pending, a read of number
            // 5 answers 7 followed by the value of 5, and the read after that echoes its own
            // number again.
            m_nextEcho = -1;
            reply.append_ui16(static_cast<unsigned short>(echo));
            appendValue(reply, p.form, m_values.value(number));
            break;
        }
        case kSetParameter:
            setParameter(request, context);
            break;
        case kSetParametersToDefaults:
            restoreDefaults();
            // Passing -1 reports a change that has no bit of its own; the loop then raises the bit
            // of each parameter that has one, whether or not its value was different from the
            // default. Bit 20, for example, becomes the mask 0x100000.
            context.state.settingsChanged(-1);
            for (const Parameter& p : qAsConst(m_table))
                if (p.bit >= 0)
                    context.state.raiseSettingsBits(1u << p.bit);
            break;
        case kGetLanguages:
            // The count goes first, so an empty list is answered as a single zero with no entries
            // after it.
            reply.append_si32(m_languages.size());
            for (const TAG_ITEM_T& language : qAsConst(m_languages))
                reply.appendTag32(language);
            break;
        default:
            throw STATUS_BAD_CMD;
        }
    }

    // A factory reset puts back every default, as the defaults command does,
    // and the installed languages.
    void factoryReset(SimContext& context) override
    {
        CmdData none;
        CmdData reply;
        handle(kSetParametersToDefaults, none, reply, context);
        m_languages = defaultLanguages();
        m_failingReads.clear();
        m_refusedWrites.clear();
        m_nextEcho = -1;
    }

    // parameter NUMBER: the stored value as text; languages default|none;
    // parameter-fail NUMBER|none: reads of that parameter fail (or none do);
    // parameter-refuse NUMBER [STATUS]|none: writes of that parameter answer
    // STATUS (2 without one) and change nothing (or none are refused);
    // parameter-echo NUMBER: the next read echoes that number instead of its own.
    bool control(const QStringList& words, QString& answer, SimContext& context) override
    {
        const QString& verb = words.first();
        if (verb == QLatin1String("parameter-set")) {
            answer = setFromControl(words, context);
            return true;
        }
        if (verb == QLatin1String("languages")) {
            if (words.value(1) == QLatin1String("none"))
                m_languages.clear();
            else if (words.value(1) == QLatin1String("default"))
                m_languages = defaultLanguages();
            else {
                answer = QStringLiteral("ERR usage: languages default|none");
                return true;
            }
            answer = QStringLiteral("OK");
            return true;
        }
        if (verb == QLatin1String("parameter-echo")) {
            bool ok = false;
            const int number = words.value(1).toInt(&ok);
            // The echo is sent as an unsigned 16-bit number, so the range is checked here: 65536
            // would otherwise go out as 0. The number need not be in the table, as a wrong echo is
            // the purpose.
            if (!ok || number < 0 || number > 0xFFFF) {
                answer = QStringLiteral("ERR usage: parameter-echo NUMBER");
                return true;
            }
            m_nextEcho = number;
            answer = QStringLiteral("OK");
            return true;
        }
        if (verb == QLatin1String("parameter-refuse")) {
            bool ok = false;
            const int number = words.value(1).toInt(&ok);
            // True at once when no status word is given; with a third word, toInt decides it. Base
            // 0 lets the status be decimal or 0x hexadecimal, so "0x10" is stored as 16, whereas
            // the parameter number before it is decimal only.
            bool statusOk = words.size() == 2;
            const int status = words.size() > 2 ? words.value(2).toInt(&statusOk, 0) : int(STATUS_BAD_CMD_ARG);
            if (words.value(1) == QLatin1String("none") && words.size() == 2)
                m_refusedWrites.clear();
            else if (ok && m_table.contains(number) && statusOk && status != 0 && words.size() <= 3)
                m_refusedWrites.insert(number, status);
            else {
                answer = QStringLiteral("ERR usage: parameter-refuse NUMBER [STATUS]|none");
                return true;
            }
            answer = QStringLiteral("OK");
            return true;
        }
        if (verb == QLatin1String("parameter-fail")) {
            bool ok = false;
            const int number = words.value(1).toInt(&ok);
            if (words.value(1) == QLatin1String("none"))
                m_failingReads.clear();
            else if (ok && m_table.contains(number))
                m_failingReads.insert(number);
            else {
                answer = QStringLiteral("ERR usage: parameter-fail NUMBER|none");
                return true;
            }
            answer = QStringLiteral("OK");
            return true;
        }
        if (verb == QLatin1String("parameter")) {
            bool ok = false;
            const int number = words.value(1).toInt(&ok);
            if (!ok || !m_table.contains(number)) {
                answer = QStringLiteral("ERR unknown parameter");
                return true;
            }
            // Trimming removes the blank left after "OK" when the value is empty; it also takes
            // trailing blanks off a text value, so the answer can differ from what is stored.
            answer = QString(QStringLiteral("OK ") + valueText(number)).trimmed();
            return true;
        }
        return false;
    }

    // The job family reads the default averaging when the instrument makes a job.
    void start(SimContext& context) override
    {
        // The lambda keeps a bare pointer to this object, so the family must outlive every call of
        // the reader. It looks the value up on each call and therefore sees later writes and
        // resets.
        context.state.setParameterReader([this](int number) { return valueText(number); });
    }

private:
    // Gives an empty string for an unknown number instead of throwing, unlike known(), so an empty
    // result can also mean an empty text or list. Floats use QString::number's default six
    // significant digits, so 40.0 comes out as "40".
    QString valueText(int number) const
    {
        if (!m_table.contains(number))
            return QString();
        const Value v = m_values.value(number);
        switch (m_table.value(number).form) {
        case Form::Int32:
            return QString::number(v.i);
        case Form::Float32:
            return QString::number(double(v.f));
        case Form::StringList:
            return v.list.join(QLatin1Char('|'));
        case Form::String8:
        case Form::String32:
            break;
        }
        return v.text;
    }

    // The reference points into m_table, which does not change after construction, so it stays
    // valid while m_values is modified. constFind avoids adding an entry for a missing number, as
    // operator[] on a non-const map would.
    const Parameter& known(int number) const
    {
        const auto it = m_table.constFind(number);
        if (it == m_table.constEnd())
            throw STATUS_PARAM_BAD_NAME;
        return *it;
    }

    // All checks come before the first insert, so a refused or malformed write leaves the old
    // value in place. The number has to be read first, because its table entry decides how the
    // remaining bytes are read.
    void setParameter(CmdData& request, SimContext& context)
    {
        const int number = request.nextArg_ui16();
        const Parameter& p = known(number);
        if (p.readOnly)
            throw STATUS_BAD_CMD_ARG;
        // Comes after the read-only check, so a read-only parameter answers STATUS_BAD_CMD_ARG
        // even when another status has been set for it.
        if (m_refusedWrites.contains(number))
            throw STATUS_T(m_refusedWrites.value(number));
        const Value v = readValue(request, p.form);
        // A value in another form leaves bytes over, or runs short above.
        if (request.getPacketlength() != 0)
            throw STATUS_BAD_CMD_FORMAT;
        if (number == PARAMETER_SYNC_JOB_TO_WEBSERVER) {
            // The value is stored only once the upload has started, so a name the job store does
            // not accept leaves the previous one readable. This branch returns without calling
            // settingsChanged.
            if (!context.state.jobStore().startUpload(v.text, context.settings.value(kUploadDuration)))
                throw STATUS_JOB_DOES_NOT_EXIST;
            m_values.insert(number, v);
            return;
        }
        m_values.insert(number, v);
        // Called for every accepted write, even when the new value equals the old one.
        context.state.settingsChanged(p.bit);
    }

    // parameter-set NUMBER [VALUE...]: a change made on the service's side,
    // so read-only parameters take it too. Texts are the rest of the line,
    // lists are split at '|' (as `parameter` answers them), numbers decimal
    // or 0x hexadecimal.
    QString setFromControl(const QStringList& words, SimContext& context)
    {
        qint64 number = 0;
        if (words.size() < 2 || !parseSimNumber(words.at(1), number) || !m_table.contains(int(number)))
            return QStringLiteral("ERR usage: parameter-set NUMBER VALUE (a named parameter)");
        // value() returns a copy; binding it to a const reference keeps that copy alive until the
        // end of the function.
        const Parameter& p = m_table.value(int(number));
        const QString rest = words.mid(2).join(QLatin1Char(' '));
        Value v;
        switch (p.form) {
        case Form::Int32: {
            qint64 i = 0;
            // Parsed as 64 bits so that the range can be tested before narrowing: 2147483648 is
            // rejected instead of wrapping to a negative number.
            if (words.size() != 3 || !parseSimNumber(rest, i) || i < std::numeric_limits<int32_t>::min()
                || i > std::numeric_limits<int32_t>::max())
                return QStringLiteral("ERR the value must be one 32-bit number");
            v.i = int32_t(i);
            break;
        }
        case Form::Float32: {
            bool ok = false;
            v.f = rest.toFloat(&ok);
            if (words.size() != 3 || !ok)
                return QStringLiteral("ERR the value must be one number");
            break;
        }
        case Form::StringList:
            // Splitting an empty string would give a list with one empty entry, so the list is
            // left empty instead. "A|B" becomes the two entries A and B.
            if (!rest.isEmpty())
                v.list = rest.split(QLatin1Char('|'));
            break;
        case Form::String8:
        case Form::String32:
            v.text = rest;
            break;
        }
        m_values.insert(int(number), v);
        context.state.settingsChanged(p.bit);
        return QStringLiteral("OK");
    }

    // Must take the fields in the same order and with the same encoding as appendValue writes
    // them, so that a value that was read can be written back unchanged. It does not look for
    // leftover bytes; setParameter does that afterwards.
    static Value readValue(CmdData& request, Form form)
    {
        Value v;
        switch (form) {
        case Form::String8:
            v.text = request.nextArgString();
            break;
        case Form::String32:
            v.text = request.nextArgString32();
            break;
        case Form::StringList: {
            const int n = request.nextArgCount(4);
            for (int i = 0; i < n; ++i)
                v.list.append(request.nextArgString());
            break;
        }
        case Form::Float32:
            v.f = request.nextArg_f32();
            break;
        case Form::Int32:
            v.i = request.nextArg_si32();
            break;
        }
        return v;
    }

    // The form comes from the table, not from the value, so a Value filled for another form would
    // be sent as an empty text or list, or as zero.
    static void appendValue(CmdData& reply, Form form, const Value& v)
    {
        switch (form) {
        case Form::String8:
            reply.appendString(v.text);
            break;
        case Form::String32:
            reply.appendString32(v.text);
            break;
        case Form::StringList:
            reply.append_si32(v.list.size());
            for (const QString& entry : v.list)
                reply.appendString(entry);
            break;
        case Form::Float32:
            reply.append_f32(v.f);
            break;
        case Form::Int32:
            reply.append_si32(v.i);
            break;
        }
    }

    // Only replaces the values. Raising settings bits is left to the caller, which lets the
    // constructor use this without a context.
    void restoreDefaults()
    {
        m_values.clear();
        for (auto it = m_table.constBegin(); it != m_table.constEnd(); ++it)
            m_values.insert(it.key(), it->defaultValue);
    }

    // Filled once in the constructor and not changed afterwards; references handed out by known()
    // depend on that.
    QMap<int, Parameter> m_table;
    // Has an entry for each number in m_table, so value() lookups for known numbers do not fall
    // back to an empty Value.
    QMap<int, Value> m_values;
    QVector<TAG_ITEM_T> m_languages;
    // Only numbers from the table get in, since the control verb checks them; an unknown number
    // fails to read anyway.
    QSet<int> m_failingReads;
    QMap<int, int> m_refusedWrites; // parameter number, status answered
    // -1 means no false echo is pending; 0 cannot serve for that because it is a number that may
    // be echoed.
    int m_nextEcho = -1;
};

} // namespace

SIM_REGISTER_FAMILY(ParameterFamily)

// The instrument's identity and configuration: configuration text and model,
// versions, serial number, device information, capabilities, display
// brightness and beeper volume, memory figures, the texture switch, the
// filter files and the commands nothing reads the reply of.

#include "CommandFamily.h"
#include "SimSettings.h"
#include "SimState.h"

namespace {

const int32_t kGetConfiguration = 0x10000040;
const int32_t kGetVersion = 0x60000000;
const int32_t kGetSerialNum = 0x400a0b10;
const int32_t kGetDeviceInfo = 0x400a0b20;
const int32_t kGetCapability = 0x400a0220;
const int32_t kGetDisplayBrightness = 0x400a0a20;
const int32_t kSetDisplayBrightness = 0x400a0a30;
const int32_t kGetBeeperVolume = 0x400a0a00;
const int32_t kSetBeeperVolume = 0x400a0a10;
const int32_t kGetMemoryInfo = 0x400a0b00;
const int32_t kGetTextureDisplayed = 0x400a0a40;
const int32_t kGetBattery = 0x400a0400;
const int32_t kGetChannels = 0x40008003;
const int32_t kGetFilter = 0x40020000;
const int32_t kGetFilterTranslation = 0x40020010;

// Settings bits the program re-reads the two values on.
const int kBrightnessBit = 2;
// Bit numbers for settingsChanged, not masks.
const int kBeeperBit = 3;
const long kStatusNoFile = 5;
const int kDefaultBrightness = 80;
const int kDefaultVolume = 5;

const QString kModel = QStringLiteral("device.model");
const QString kWifiCapability = QStringLiteral("device.wifi");
const QString kTextureDisplayed = QStringLiteral("device.texture_displayed");
const QString kFilterFiles = QStringLiteral("device.filter_files");
const QString kRefuseWrites = QStringLiteral("device.refuse_writes");
const QString kMemoryValues = QStringLiteral("memory.values");
const QString kMaxMeasurements = QStringLiteral("memory.max_measurements");
const QString kFlashTotal = QStringLiteral("memory.flash_total_kb");
// Read by appendMemoryInfo but not declared by this family, so the spelling has to match the key's
// declaration.
const QString kMaxJobs = QStringLiteral("jobs.max");

const QString kSerialNumber = QStringLiteral("VM-2319-0417");

// Brightness, volume and the text override live in the object; the other variable replies are
// worked out from settings and SimState on each request, so a "set" line takes effect at the next
// command.
class DeviceFamily : public CommandFamily
{
public:
    QString name() const override { return QStringLiteral("device"); }
    QVector<int32_t> codes() const override
    {
        // Each code here needs a case in handle, or its requests end in the default branch with
        // STATUS_BAD_CMD.
        return {kGetConfiguration, kGetVersion,      kGetSerialNum,     kGetDeviceInfo,       kGetCapability,
                kGetDisplayBrightness, kSetDisplayBrightness, kGetBeeperVolume, kSetBeeperVolume, kGetMemoryInfo,
                kGetTextureDisplayed,  kGetBattery,       kGetChannels,     kGetFilter,          kGetFilterTranslation};
    }

    void declareSettings(SimSettings& settings) override
    {
        // Only MODEL_REFINISH_ORVEX is ever compared against, so any other number behaves as the
        // default model.
        settings.declare(kModel, MODEL_REFINISH_KALMET,
                         QStringLiteral("model the configuration names: 1 the 11-angle model (\"Orvex\"), other the "
                                        "6-angle one"));
        settings.declare(kWifiCapability, 1, QStringLiteral("value of the capability WIFI"));
        settings.declare(kTextureDisplayed, 1, QStringLiteral("texture values shown (0/1)"));
        settings.declare(kFilterFiles, 0, QStringLiteral("1: the filter files are served, 0: status 5 (no file)"));
        settings.declare(kRefuseWrites, 0,
                         QStringLiteral("not 0: brightness and volume writes answer this status and change nothing"));
        settings.declare(kMemoryValues, 10, QStringLiteral("number of values in the memory-information reply"));
        settings.declare(kMaxMeasurements, 5000, QStringLiteral("measurements the store can hold"));
        settings.declare(kFlashTotal, 1048576, QStringLiteral("flash size in KiB"));
    }

    void handle(int32_t code, CmdData& request, CmdData& reply, SimContext& context) override
    {
        SimState& s = context.state;
        switch (code) {
        case kGetConfiguration:
            if (request.nextArg_si32() != 0)
                throw STATUS_BAD_CMD_ARG;
            // The number follows the model setting even when config-text has replaced the text:
            // with the default model and the override "X" the reply holds 6 and "X".
            reply.append_si32(configurationId(context));
            reply.appendString(configurationText(context));
            break;
        case kGetVersion:
            reply.appendString(version(request.nextArg_si32()));
            break;
        case kGetSerialNum:
            reply.appendString(kSerialNumber);
            break;
        case kGetDeviceInfo:
            appendDeviceInfo(reply, context);
            break;
        case kGetCapability: {
            const QString capability = request.nextArgString();
            // The comparison is exact, including case; other names are refused instead of being
            // answered with 0.
            if (capability != QLatin1String("WIFI"))
                throw STATUS_BAD_CMD_ARG;
            reply.append_si32(context.settings.value(kWifiCapability));
            break;
        }
        case kGetDisplayBrightness:
            reply.append_ui8(char(m_brightness));
            break;
        case kSetDisplayBrightness: {
            // The argument is read before the checks, so a request that is too short gets its own
            // status even while writes are refused.
            const int value = request.nextArg_ui8();
            // The refusal comes before the range check: with device.refuse_writes at 4, a
            // brightness of 150 answers 4, and with 0 it answers STATUS_PARAM_BAD_RANGE.
            if (const int refusal = context.settings.value(kRefuseWrites))
                throw STATUS_T(refusal);
            if (value > 100)
                throw STATUS_PARAM_BAD_RANGE;
            // Writing the current value succeeds without raising the bit, so clients are not told
            // to re-read something that did not change.
            if (value != m_brightness) {
                m_brightness = value;
                s.settingsChanged(kBrightnessBit);
            }
            break;
        }
        case kGetBeeperVolume:
            // The value is not used, but reading it makes a request without this byte fail.
            request.nextArg_si8();
            reply.append_ui8(char(m_volume));
            break;
        case kSetBeeperVolume: {
            // Skips the first byte to reach the volume in the second: the bytes 1 and 30 set the
            // volume to 30.
            request.nextArg_ui8();
            const int value = request.nextArg_ui8();
            if (const int refusal = context.settings.value(kRefuseWrites))
                throw STATUS_T(refusal);
            if (value > 100)
                throw STATUS_PARAM_BAD_RANGE;
            if (value != m_volume) {
                m_volume = value;
                s.settingsChanged(kBeeperBit);
            }
            break;
        }
        case kGetMemoryInfo:
            appendMemoryInfo(reply, context);
            break;
        case kGetTextureDisplayed:
            // Any value other than 0 is sent as 1, so the reply stays a plain flag.
            reply.append_ui8(context.settings.value(kTextureDisplayed) != 0 ? 1 : 0);
            break;
        case kGetBattery:
            reply.append_ui8(char(s.battery));
            reply.append_ui8(char(s.batteryPercent));
            break;
        case kGetChannels:
            reply.append_si32(0);
            break;
        case kGetFilter:
        case kGetFilterTranslation: {
            // Checked before anything is appended; the same setting governs both files.
            if (context.settings.value(kFilterFiles) == 0)
                throw STATUS_T(kStatusNoFile);
            const QByteArray xml = code == kGetFilter
                ? QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Filters/>")
                : QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Translations/>");
            // The byte length goes first so that the reader knows how much of the buffer to take.
            reply.append_si32(xml.size());
            reply.appendBuffer(xml);
            break;
        }
        default:
            throw STATUS_BAD_CMD;
        }
    }

    // Uses the constants the members start with, so brightness and volume after a reset equal
    // those of a fresh start.
    void factoryReset(SimContext& context) override
    {
        Q_UNUSED(context)
        m_brightness = kDefaultBrightness;
        m_volume = kDefaultVolume;
    }

    // config-text [TEXT...]: the configuration text sent from now on, exactly
    // (none: an empty text); config-text reset: back to the model setting's.
    bool control(const QStringList& words, QString& answer, SimContext& context) override
    {
        Q_UNUSED(context)
        if (words.first() != QLatin1String("config-text"))
            return false;
        // Only the single word "reset" clears the override; "config-text reset now" sends the text
        // "reset now".
        if (words.size() == 2 && words.at(1) == QLatin1String("reset")) {
            m_hasTextOverride = false;
            m_textOverride.clear();
        } else {
            // A flag is kept beside the text because an empty override is valid and must differ
            // from having none.
            m_hasTextOverride = true;
            m_textOverride = words.mid(1).join(QLatin1Char(' '));
        }
        answer = QStringLiteral("OK");
        return true;
    }

private:
    bool orvex(const SimContext& context) const
    {
        return context.settings.value(kModel) == MODEL_REFINISH_ORVEX;
    }

    // The override wins over the model. appendDeviceInfo does not go through here, so its model
    // name keeps following the setting.
    QString configurationText(const SimContext& context) const
    {
        if (m_hasTextOverride)
            return m_textOverride;
        return orvex(context) ? QStringLiteral("Orvex") : QStringLiteral("Kalmet");
    }

    int configurationId(const SimContext& context) const { return orvex(context) ? 11 : 6; }

    static QString version(int type)
    {
        // The requested type is the index, so the order matters: type 1 gives "4.12.3". If
        // NUM_VERSION_TYPES grows without a new entry, the extra slots are null pointers and yield
        // empty text.
        static const char* const versions[NUM_VERSION_TYPES] = {
            "1.0.1240",   // GUI
            "4.12.3",     // server
            "2.0.7",      // FPGA binary
            "2.0",        // FPGA module
            "C",          // hardware
            "1.3",        // splash driver
            "3.1.4",      // camera driver
            "2019.07",    // boot loader
            "4.14.98",    // kernel
            "1.1",        // display driver
            "2.5"         // touch screen driver
        };
        // Must come before the lookup, as the number is taken straight from the request.
        if (type < 0 || type >= NUM_VERSION_TYPES)
            throw STATUS_BAD_CMD_ARG;
        return QString::fromLatin1(versions[type]);
    }

    // Sends 22 strings, seven real ones and then the fillers reserved-1 to reserved-15. The reader
    // goes by position, so a new field cannot be put in between.
    void appendDeviceInfo(CmdData& reply, const SimContext& context) const
    {
        reply.appendString(kSerialNumber);
        reply.appendString(QStringLiteral("PN-40-1180"));
        reply.appendString(QStringLiteral("Rev. D"));
        reply.appendString(QStringLiteral("2023-03-14"));
        reply.appendString(QStringLiteral("WT-55120"));
        reply.appendString(orvex(context) ? QStringLiteral("Orvex") : QStringLiteral("Kalmet"));
        reply.appendString(QStringLiteral("2024-01-09"));
        // Fifteen further fields the program reads and drops.
        for (int i = 0; i < 15; ++i)
            reply.appendString(QStringLiteral("reserved-%1").arg(i + 1));
    }

    void appendMemoryInfo(CmdData& reply, const SimContext& context) const
    {
        const SimJobStore& store = context.state.jobStore();
        // Used space is capped at this total so the free figure cannot go negative. With 100
        // samples and 10 jobs it is 20480 + 9600 + 40 = 30120, leaving 1018456 of the default
        // 1048576; a total of 10000 gives 10000 used and 0 free.
        const qint64 flashTotal = context.settings.value(kFlashTotal);
        // A base for the system plus a share per measurement and per job.
        const qint64 flashUsed = qMin<qint64>(flashTotal, 20480 + 96 * store.sampleCount() + 4 * store.jobCount());
        // Positions carry the meaning, so new figures belong at the end.
        const int values[] = {store.sampleCount(),
                              int(context.settings.value(kMaxMeasurements)),
                              store.jobCount(),
                              int(context.settings.value(kMaxJobs)),
                              0,
                              0,
                              int(flashUsed),
                              int(flashTotal - flashUsed),
                              40960,
                              221184};
        // Lets a test send shorter or longer replies: 4 sends the first four values, 12 sends the
        // ten plus two zeros, and -1 or 200 are bounded to 0 or 64.
        const int count = int(qBound<qint64>(0, context.settings.value(kMemoryValues), 64));
        reply.append_si32(count);
        for (int i = 0; i < count; ++i)
            reply.append_si32(i < int(std::size(values)) ? values[i] : 0);
    }

    int m_brightness = kDefaultBrightness;
    int m_volume = kDefaultVolume;
    // While this is false, m_textOverride is ignored and the model setting decides the text.
    bool m_hasTextOverride = false;
    QString m_textOverride;
};

} // namespace

// Runs during static initialisation and stores only a factory; the object itself is made later by
// FamilyRegistry::createAll.
SIM_REGISTER_FAMILY(DeviceFamily)

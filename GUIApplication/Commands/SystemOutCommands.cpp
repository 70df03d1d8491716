/*
 * Queries and sets instrument-wide data: state, configuration, versions, device details,
 * brightness, volume, errors, memory and filter files. A command passes runCommand the lock, its
 * code, an argument builder and a reply reader, and the reader copies fields into the caller's
 * variables in wire order. Most commands ask for kValidated; the filter files share getFilterFile,
 * which judges the service's status itself. The model type is found by reading the configuration
 * text, mapping it with modelTypeForConfiguration and storing the result through
 * Instrument_Set_Model_Type.
 */
#include "SystemOutCommands.h"

#include "CommandShape.h"

#include <iterator>

namespace {

constexpr long kGetState = 0x10000000;
constexpr long kGetConfiguration = 0x10000040;
constexpr long kGetVersion = 0x60000000;
constexpr long kGetSerialNum = 0x400a0b10;
constexpr long kGetDeviceInfo = 0x400a0b20;
constexpr long kGetCapability = 0x400a0220;
constexpr long kGetDisplayBrightness = 0x400a0a20;
constexpr long kSetDisplayBrightness = 0x400a0a30;
constexpr long kGetBeeperVolume = 0x400a0a00;
constexpr long kSetBeeperVolume = 0x400a0a10;
constexpr long kGetErrorDescriptions = 0x10000020;
constexpr long kResetErrorDescriptions = 0x10000022;
constexpr long kSetInterfaceConfig = 0x10000100;
constexpr long kGetMemoryInfo = 0x400a0b00;
constexpr long kGetTextureDisplayed = 0x400a0a40;
constexpr long kGetBattery = 0x400a0400;
// The image and the spectral channels share one code.
constexpr long kGetChannels = 0x40008003;
constexpr long kGetFilter = 0x40020000;
constexpr long kGetFilterTranslation = 0x40020010;

// Both the smallest count CmdOut_GetMemoryInfo accepts and the number of values it stores.
constexpr int kMemoryInfoValues = 10;
// Strings in a device info reply; the first seven are kept and the other 15 are read and dropped.
constexpr int kDeviceInfoStrings = 22;
constexpr long kStatusNoFile = 5;

// The configuration text of the 11-angle model.
const char* const kOrvexConfiguration = "Orvex";

// Shared by both filter commands. It uses kOwnStatusCheck because a nonzero status, kStatusNoFile,
// has to count as success here.
STATUS_T getFilterFile(long code, QByteArray& xmlData)
{
    return runCommand(systemOutCommandsLock(), {code, kOwnStatusCheck}, noArguments, [&](CmdData& reply) {
        const long status = reply.getStatus();
        if (status == kStatusNoFile)
            return STATUS_OK;
        // Any other refusal is reported under one code, so the caller does not see the service's
        // own number.
        if (status != 0)
            return STATUS_BAD_CMD_ARG;
        // The length is signed on the wire, so a negative one is rejected before it reaches
        // nextArgBuffer. A length of 0 passes the check.
        const int32_t size = reply.nextArg_si32();
        if (size < 0)
            throw STATUS_BAD_CMD_FORMAT;
        xmlData = reply.nextArgBuffer(size);
        return STATUS_OK;
    });
}

} // namespace

void readStateReply(CmdData& reply, SystemStatus& statusInfo)
{
    // Values above an enumeration's range are ignored by the setters anyway;
    // they are never turned into the enumeration.
    const unsigned state = reply.nextArg_ui8();
    // The value is unsigned, so checking the upper end is enough. The byte has been consumed
    // either way, and an out-of-range value leaves the earlier state standing; battery, WiFi and
    // USB below work the same way.
    if (state <= STATE_SYSTEM_UPDATE)
        statusInfo.setSystemState(SYSTEM_STATE_T(state));
    statusInfo.setPercentComplete(reply.nextArg_ui8());
    statusInfo.setNumOfErrors(reply.nextArg_ui8());
    const QDateTime time = reply.nextArgTime();
    statusInfo.setSystemTime(time);
    const unsigned battery = reply.nextArg_ui8();
    if (battery <= BATTERY_DISCHARGING)
        statusInfo.setBatteryState(BATTERY_STATUS_T(battery));
    statusInfo.setBatteryChargePercent(reply.nextArg_ui8());
    const unsigned wifi = reply.nextArg_ui8();
    if (wifi <= WIFI_STATUS_ON_STATIC)
        statusInfo.setWifiState(WIFI_STATUS_T(wifi));
    statusInfo.setWifiLevel(reply.nextArg_ui8());
    const unsigned usb = reply.nextArg_ui8();
    if (usb <= USB_STATUS_ON_NO_CONNECTION)
        statusInfo.setUSBState(USB_STATUS_T(usb));
    // Read only to step over it; without this call every later field would be taken from the wrong
    // position.
    reply.nextArg_ui32();
    // The cast makes the 16-bit value signed: 0xFFFF is stored as -1 and 0x7FFF stays 32767.
    statusInfo.setMeasureID(short(reply.nextArg_ui16()));
    statusInfo.setJobID(short(reply.nextArg_ui16()));
    statusInfo.setSettingsID(short(reply.nextArg_ui8()));
    // Three more bytes are stepped over so that the settings bits are read from their own place.
    reply.nextArg_ui8();
    reply.nextArg_ui8();
    reply.nextArg_ui8();
    statusInfo.setSettingsBits(reply.nextArg_ui32());

    // The product below is formed in 64 bits, so a huge count cannot wrap round to a small number
    // and pass the test. Passing it also keeps count small enough for the cast to int in reserve.
    const uint32_t count = reply.nextArg_ui32();
    // A count the rest of the reply cannot hold fails before anything is reserved.
    if (quint64(count) * CmdData::kMinEntityChangeBytes > quint64(reply.getPacketlength()))
        throw STATUS_BAD_CMD_FORMAT;
    QVector<SystemStatus::EntityChange> changes;
    changes.reserve(int(count));
    for (uint32_t i = 0; i < count; ++i) {
        // The three reads must stay in this order; the string has no fixed length, so the position
        // of the second number depends on it.
        SystemStatus::EntityChange change;
        change.entity = reply.nextArg_si32();
        change.identifier1 = reply.nextArgString();
        change.change = reply.nextArg_si32();
        changes.append(change);
    }
    statusInfo.setEntityChanges(changes);
}

STATUS_T CmdOut_GetState(SystemStatus& statusInfo)
{
    return runCommand(systemOutCommandsLock(), {kGetState, kValidated}, noArguments,
                      [&](CmdData& reply) { readStateReply(reply, statusInfo); });
}

STATUS_T CmdOut_GetConfiguration(int& configID, QString& configString)
{
    // The request carries a single si32 of 0. Since configID is stored before the text is read, a
    // throw on the text would leave configID new and configString old.
    return runCommand(
        systemOutCommandsLock(), {kGetConfiguration, kValidated}, [](CmdData& request) { request.append_si32(0); },
        [&](CmdData& reply) {
            configID = reply.nextArg_si32();
            configString = reply.nextArgString();
        });
}

MODEL_TYPES_T modelTypeForConfiguration(const QString& configString)
{
    // The match is exact and case-sensitive. Any other text, such as "orvex" or an empty string,
    // gives MODEL_REFINISH_KALMET, so a new model needs its own test here.
    return configString == QLatin1String(kOrvexConfiguration) ? MODEL_REFINISH_ORVEX : MODEL_REFINISH_KALMET;
}

void Instrument_Determine_Model_Type()
{
    // Needed only to satisfy the call; the model is decided by the text alone.
    int configID = 0;
    QString configString;
    if (CmdOut_GetConfiguration(configID, configString) != STATUS_OK)
        return;
    Instrument_Set_Model_Type(modelTypeForConfiguration(configString));
}

STATUS_T CmdOut_GetVersion(VERSION_TYPE_T versionType, QString& versionString)
{
    return runCommand(
        systemOutCommandsLock(), {kGetVersion, kValidated},
        [&](CmdData& request) { request.append_si32(versionType); },
        [&](CmdData& reply) { versionString = reply.nextArgString(); });
}

STATUS_T CmdOut_GetSerialNum(QString& serialNum)
{
    return runCommand(systemOutCommandsLock(), {kGetSerialNum, kValidated}, noArguments,
                      [&](CmdData& reply) { serialNum = reply.nextArgString(); });
}

STATUS_T CmdOut_GetDeviceInfo(DEVICE_INFO_T& deviceInfo)
{
    return runCommand(systemOutCommandsLock(), {kGetDeviceInfo, kValidated}, noArguments, [&](CmdData& reply) {
        // The order of this array is the order of the strings on the wire, so rearranging it would
        // put values into the wrong members.
        QString* const used[] = {&deviceInfo.serialNum,          &deviceInfo.partNumber,      &deviceInfo.revisionNum,
                                 &deviceInfo.productionDate,     &deviceInfo.whitetileSerialNum,
                                 &deviceInfo.instrumentModel,    &deviceInfo.certificationDate};
        for (QString* field : used)
            *field = reply.nextArgString();
        // Continues at index 7 and runs to 21, consuming the 15 strings that have no member here.
        for (int i = int(std::size(used)); i < kDeviceInfoStrings; ++i)
            reply.nextArgString();
    });
}

STATUS_T CmdOut_GetCapability(const QString& capability, int& value)
{
    return runCommand(
        systemOutCommandsLock(), {kGetCapability, kValidated},
        [&](CmdData& request) { request.appendString(capability); },
        [&](CmdData& reply) { value = reply.nextArg_si32(); });
}

STATUS_T CmdOut_GetDisplayBrightness(unsigned int& displayBrightness)
{
    return runCommand(systemOutCommandsLock(), {kGetDisplayBrightness, kValidated}, noArguments,
                      [&](CmdData& reply) { displayBrightness = reply.nextArg_ui8(); });
}

STATUS_T CmdOut_SetDisplayBrightness(unsigned int displayBrightness)
{
    // Only the low byte is sent, so the caller must stay within 0 to 255: 300 (0x12C) would go out
    // as 44 (0x2C).
    return runCommand(
        systemOutCommandsLock(), {kSetDisplayBrightness, kValidated},
        [&](CmdData& request) { request.append_ui8(char(displayBrightness & 0xFF)); }, nothingToRead);
}

STATUS_T CmdOut_GetBeeperVolume(unsigned int& beeperVolume)
{
    return runCommand(
        systemOutCommandsLock(), {kGetBeeperVolume, kValidated}, [](CmdData& request) { request.append_si8(0); },
        [&](CmdData& reply) { beeperVolume = reply.nextArg_ui8(); });
}

STATUS_T CmdOut_SetBeeperVolume(unsigned int beeperVolume)
{
    return runCommand(
        systemOutCommandsLock(), {kSetBeeperVolume, kValidated},
        [&](CmdData& request) {
            // A zero byte goes ahead of the volume, so the volume is the second byte of the
            // request. It is cut to its low eight bits like the brightness.
            request.append_ui8(0);
            request.append_ui8(char(beeperVolume & 0xFF));
        },
        nothingToRead);
}

STATUS_T CmdOut_GetErrorDescriptions(QVector<ERROR_DESCRIPTION_T>& errorDescriptions)
{
    return runCommand(systemOutCommandsLock(), {kGetErrorDescriptions, kValidated}, noArguments, [&](CmdData& reply) {
        const ListCount n = readListCount(reply, CmdData::kMinErrorDescriptionBytes);
        // Reserves on top of the entries already held, because this list is extended. A caller
        // that polls has to clear it between calls to avoid duplicates.
        errorDescriptions.reserve(errorDescriptions.size() + n.reservable);
        for (int i = 0; i < n.count; ++i)
            errorDescriptions.append(reply.nextArgErrorDescription());
    });
}

STATUS_T CmdOut_ResetErrorDescriptions()
{
    return runCommand(systemOutCommandsLock(), {kResetErrorDescriptions, kValidated}, noArguments, nothingToRead);
}

STATUS_T CmdOut_SetInterfaceConfig(int version)
{
    return runCommand(
        systemOutCommandsLock(), {kSetInterfaceConfig, kValidated},
        [&](CmdData& request) { request.append_si32(version); }, nothingToRead);
}

STATUS_T CmdOut_GetMemoryInfo(MEMORY_INFO_T& memInfo)
{
    return runCommand(systemOutCommandsLock(), {kGetMemoryInfo, kValidated}, noArguments, [&](CmdData& reply) {
        const int32_t count = reply.nextArg_si32();
        // Checked before the first store, which is what keeps memInfo whole on a short reply. A
        // larger count is accepted: with 12, the first ten values are stored and the last two are
        // left unread.
        if (count < kMemoryInfoValues)
            return STATUS_DATA_INVALID_LENGTH;
        // Listed in wire order. res1 and res2 must keep their places, or the flash and RAM values
        // would shift into the wrong members.
        int* const fields[kMemoryInfoValues] = {
            &memInfo.numMeasurements, &memInfo.maxNumMeasurements, &memInfo.numJobs,      &memInfo.maxNumJobs,
            &memInfo.res1,            &memInfo.res2,               &memInfo.sysFlashUsed, &memInfo.sysFlashAvailable,
            &memInfo.sysRamUsed,      &memInfo.sysRamAvailable};
        for (int* field : fields)
            *field = reply.nextArg_si32();
        return STATUS_OK;
    });
}

STATUS_T CmdOut_GetTextureDisplayed(bool& displayed)
{
    // Any nonzero byte counts as displayed.
    return runCommand(systemOutCommandsLock(), {kGetTextureDisplayed, kValidated}, noArguments,
                      [&](CmdData& reply) { displayed = reply.nextArg_ui8() != 0; });
}

STATUS_T CmdOut_GetBattery()
{
    // Returns only the command's status; battery state and charge percentage are picked up in
    // readStateReply.
    return runCommand(systemOutCommandsLock(), {kGetBattery, kValidated}, noArguments, nothingToRead);
}

STATUS_T CmdOut_GetImageChannels()
{
    return runCommand(systemOutCommandsLock(), {kGetChannels, kValidated}, noArguments, nothingToRead);
}

STATUS_T CmdOut_GetSpectralChannels()
{
    return runCommand(systemOutCommandsLock(), {kGetChannels, kValidated}, noArguments, nothingToRead);
}

STATUS_T CmdOut_GetFilter(QByteArray& xmlData)
{
    return getFilterFile(kGetFilter, xmlData);
}

STATUS_T CmdOut_GetFilterTranslation(QByteArray& xmlData)
{
    return getFilterFile(kGetFilterTranslation, xmlData);
}

/*
 * Sends and fetches service parameters whose value type depends on the parameter number. One
 * table, formOf, maps a number to its wire form; parameterReadForm and parameterWriteForm wrap it,
 * and the set and get commands switch on their result to pick the member of
 * PARAMETER_CONTENT_TYPES to encode or fill. A command hands runCommand the lock, its code, a
 * function that appends the arguments and one that reads the reply. Reply fields have to be read
 * in wire order, because a nextArg call takes whatever comes next.
 */
#include "ParametersOutCommands.h"

#include "CommandShape.h"

namespace {

constexpr long kSetParameter = 0x400a0e10;
constexpr long kGetParameter = 0x400a0e00;
constexpr long kSetParametersToDefaults = 0x400a1020;
constexpr long kGetLanguages = 0x400a0900;

// Smallest wire size of one 8-bit string (its count alone).
constexpr int kMinString8Bytes = 4;

// The single table behind both directions. A new parameter needs a case here: a number without one
// drops out of the switch to None, so a set would send no value and a get would leave the caller's
// value as it was.
ParameterWireForm formOf(PARAMETER_TYPE_T param)
{
    switch (param) {
    case PARAMETER_NUMBER_FORMAT:
    case PARAMETER_DATE_FORMAT:
    case PARAMETER_TIME_FORMAT:
    case PARAMETER_CURRENT_LANGUAGE_ID:
    case PARAMETER_MEASURING_CIRCLE_ID:
    case PARAMETER_MEASUREMENT_MODE:
    case PARAMETER_ONLINE_MODE_JOB:
    case PARAMETER_SYNC_JOB_TO_WEBSERVER:
    // Listed by its read form; parameterWriteForm overrides it for writes.
    case PARAMETER_WEBSERVER_ADDRESS:
        return ParameterWireForm::String8;
    case PARAMETER_DEFAULT_JOB_NAME:
    case PARAMETER_TEXT_MESSAGE:
        return ParameterWireForm::String32;
    case PARAMETER_DISPLAYED_CHANNELS:
    case PARAMETER_DISPLAYED_IMAGE_CHANNELS:
    case PARAMETER_DISPLAYED_SPECTRAL_CHANNELS:
        return ParameterWireForm::StringList;
    case PARAMETER_SAMPLE_TEMP_LIMIT_LOW:
    case PARAMETER_SAMPLE_TEMP_LIMIT_HIGH:
    case PARAMETER_AUTO_MEASURE_TIMEOUT:
        return ParameterWireForm::Float32;
    case PARAMETER_CALIBRATION_WARNING_TIME_IN_SECONDS:
    case PARAMETER_DEFAULT_ILLUMINANT:
    case PARAMETER_DEFAULT_OBSERVER:
    case PARAMETER_DEFAULT_MIN_NUMBER_OF_SAMPLES:
    case PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME:
    case PARAMETER_DEFAULT_STANDBY_TIME:
    case PARAMETER_DEFAULT_POWER_OFF_TIME:
    case PARAMETER_DEFAULT_POWER_MANAGEMENT_LEVEL:
    case PARAMETER_AUTO_MEASURE:
    case PARAMETER_ENABLE_VIEW_MEASUREMENTS_OF_COMPLETED_JOBS:
    case PARAMETER_ORIENATION_ENABLED:
    case PARAMETER_JOB_COMPLETION_TIME:
    case PARAMETER_DISPLAY_LABCH:
    case PARAMETER_DISPLAY_RAINBOW:
    case PARAMETER_DISPLAY_PREVIEW_IMAGES:
    case PARAMETER_SAMPLE_TEMP_CHECK_ACTIVE:
    case PARAMETER_AUTO_MEASURE_SWITCH_ON_UI:
    case PARAMETER_DOWNLOADED_JOB_NAME_EDITABLE:
    case PARAMETER_DOWNLOADED_JOB_ATTRIBUTES_EDITABLE:
    case PARAMETER_DISPLAY_SELF_TEST:
    case PARAMETER_SHOW_MENU_ITEM_DISPLAY_LABCH_SCREEN:
    case PARAMETER_SHOW_MEASUREMENT_MODE_SELECTION:
    case PARAMETER_SHOW_HAZARD_WARNING_BANNER:
    case PARAMETER_DISPLAY_EDIT_FREE_TEXT:
    case PARAMETER_TEXTURE_IMAGE_CONTENT_DATA_SELECTION:
    case PARAMETER_OVERRIDE_PRESSURE_SENSORS:
    case PARAMETER_SHOW_MENU_ITEM_OVERRIDE_PRESSURE_SENSOR:
    case PARAMETER_USE_FILTER_FILE:
    case PARAMETER_SMC_GOOD_MEASUREMENTS:
    case PARAMETER_SMC_MAX_MEASUREMENTS:
    case PARAMETER_AVERAGING_NUMBER_OF_SAMPLES:
    case PARAMETER_WHITE_TRANSFER_REQUEST:
    case PARAMETER_BURN_IN_TEST:
        return ParameterWireForm::Int32;
    }
    return ParameterWireForm::None;
}

} // namespace

ParameterWireForm parameterReadForm(PARAMETER_TYPE_T param)
{
    return formOf(param);
}

ParameterWireForm parameterWriteForm(PARAMETER_TYPE_T param)
{
    // Nothing writes the web server's address; a write carries the number alone.
    if (param == PARAMETER_WEBSERVER_ADDRESS)
        return ParameterWireForm::None;
    return formOf(param);
}

STATUS_T CmdOut_SetParameter(PARAMETER_TYPE_T param, const PARAMETER_CONTENT_TYPES& value)
{
    return runCommand(
        parametersOutCommandsLock(), {kSetParameter, kValidated},
        [&](CmdData& request) {
            // The number travels in 16 bits, so higher bits are cut: 0x12345 would go out as
            // 0x2345. The form below is still chosen from the full param.
            request.append_ui16(static_cast<unsigned short>(param & 0xFFFF));
            switch (parameterWriteForm(param)) {
            case ParameterWireForm::String8:
                request.appendString(value.parameterString);
                break;
            case ParameterWireForm::String32:
                request.appendString32(value.parameterString);
                break;
            case ParameterWireForm::StringList:
                // The count has to precede the entries, as the reader in CmdOut_GetParameter
                // expects. Two entries go out as the si32 2 and two strings, an empty list as a
                // bare 0.
                request.append_si32(value.paramterStringList.size());
                for (const QString& entry : value.paramterStringList)
                    request.appendString(entry);
                break;
            case ParameterWireForm::Float32:
                request.append_f32(value.parameterFloat);
                break;
            case ParameterWireForm::Int32:
                request.append_si32(value.parameterInt);
                break;
            // The request ends after the 16-bit number and value is ignored; an unlisted number
            // takes this path too, with no error raised here.
            case ParameterWireForm::None:
                break;
            }
        },
        nothingToRead);
}

STATUS_T CmdOut_GetParameter(PARAMETER_TYPE_T param, PARAMETER_CONTENT_TYPES& value)
{
    return runCommand(
        parametersOutCommandsLock(), {kGetParameter, kValidated},
        [&](CmdData& request) { request.append_ui16(static_cast<unsigned short>(param & 0xFFFF)); },
        [&](CmdData& reply) {
            reply.nextArg_ui16(); // the service's echo of the number, not compared
            // The form follows the number asked for, not the echo. It must match what the service
            // sends for that number, since nothing in the reply read here names the type.
            switch (parameterReadForm(param)) {
            case ParameterWireForm::String8:
                value.parameterString = reply.nextArgString();
                break;
            case ParameterWireForm::String32:
                value.parameterString = reply.nextArgString32();
                break;
            case ParameterWireForm::StringList: {
                // The smallest entry size lets the count be judged against the reply. The loop
                // follows count, while reservable governs only the allocation.
                const ListCount n = readListCount(reply, kMinString8Bytes);
                // Makes room for the entries already present as well: with 3 in the list and 2
                // reservable, it reserves 5. A caller wanting only the service's list must pass an
                // empty one.
                value.paramterStringList.reserve(value.paramterStringList.size() + n.reservable);
                for (int i = 0; i < n.count; ++i)
                    value.paramterStringList.append(reply.nextArgString());
                break;
            }
            case ParameterWireForm::Float32:
                value.parameterFloat = reply.nextArg_f32();
                break;
            case ParameterWireForm::Int32:
                value.parameterInt = reply.nextArg_si32();
                break;
            // Nothing after the echo is read and value stays untouched, so a caller cannot tell
            // from value that the number has no form.
            case ParameterWireForm::None:
                break;
            }
        });
}

STATUS_T CmdOut_SetParametersToDefaults()
{
    return runCommand(parametersOutCommandsLock(), {kSetParametersToDefaults, kValidated}, noArguments,
                      nothingToRead);
}

STATUS_T CmdOut_GetLanguages(QVector<TAG_ITEM_T>& languages)
{
    return runCommand(parametersOutCommandsLock(), {kGetLanguages, kValidated}, noArguments, [&](CmdData& reply) {
        // The count is read before the list is emptied, so a throw at this point leaves the
        // caller's languages in place. After that the list is replaced, unlike the string list in
        // CmdOut_GetParameter, and a throw in the loop leaves the tags read so far.
        const ListCount n = readListCount(reply, CmdData::kMinTagBytes);
        languages.clear();
        languages.reserve(n.reservable);
        for (int i = 0; i < n.count; ++i)
            languages.append(reply.nextArgTag32());
    });
}

/*
 * Copies user settings between the service's parameters and the UserParams singleton, in both
 * directions. Reading goes through one ParamReader, which fetches a value, hands it to a setter
 * and remembers whether a counted read failed; writing goes through small lambdas that each fill
 * one field of a fresh value. Neither direction stops at a failure, so false means that at least
 * one counted item failed while the others may have been applied. The averaging settings share one
 * structure, which makes the order of their reads matter.
 */
#include "SystemAPI.h"

#include "ParametersOutCommands.h"
#include "SystemOutCommands.h"
#include "UserParams.h"

#include <functional>

namespace {
// One holder serves every read, as the service's values are read in turn.
struct ParamReader {
    // Reused by each read and not cleared in between, so a store function must look only at the
    // field that belongs to its own parameter.
    PARAMETER_CONTENT_TYPES value;
    bool allRead = true;

    // Reads one parameter; on success hands the holder to the store, on
    // failure leaves the member unchanged and marks the whole read failed.
    bool read(PARAMETER_TYPE_T param, const std::function<void(const PARAMETER_CONTENT_TYPES&)>& store,
              bool counts = true)
    {
        // A thrown status also arrives here as false, so one failing parameter does not end the
        // sequence of reads.
        if (!SysAPI_GetParameter(param, value)) {
            if (counts)
                allRead = false;
            return false;
        }
        store(value);
        return true;
    }
    // Only the integer 1 means true; 0, 2 or -1 all store false. A failed read keeps the old flag
    // and counts against the overall result.
    void flag(PARAMETER_TYPE_T param, void (UserParams::*setter)(bool))
    {
        read(param, [setter](const PARAMETER_CONTENT_TYPES& v) { (UserParams::instance()->*setter)(v.parameterInt == 1); });
    }
};

} // namespace

// Refreshes UserParams one setting at a time, so after false it holds a mix of new values and the
// earlier ones whose reads failed. Two reads do not affect the result: the texture display setting
// and the web server address.
bool SysAPI_GetUserParams()
{
    UserParams* params = UserParams::instance();
    ParamReader r;

    // Read through the command itself: the same answer, the same rule.
    r.read(PARAMETER_NUMBER_FORMAT, [params](const PARAMETER_CONTENT_TYPES& v) { params->setNumberFormat(v.parameterString); });
    r.read(PARAMETER_DATE_FORMAT, [params](const PARAMETER_CONTENT_TYPES& v) { params->setDateFormat(v.parameterString); });
    r.read(PARAMETER_TIME_FORMAT, [params](const PARAMETER_CONTENT_TYPES& v) { params->setTimeFormat(v.parameterString); });
    r.read(PARAMETER_CALIBRATION_WARNING_TIME_IN_SECONDS,
           [params](const PARAMETER_CONTENT_TYPES& v) { params->setCalibrationWarningTimeout(unsigned(v.parameterInt)); });
    r.read(PARAMETER_DEFAULT_JOB_NAME, [params](const PARAMETER_CONTENT_TYPES& v) { params->setJobDefaultName(v.parameterString); });
    r.read(PARAMETER_DEFAULT_MIN_NUMBER_OF_SAMPLES,
           [params](const PARAMETER_CONTENT_TYPES& v) { params->setJobDefaultSize(unsigned(v.parameterInt)); });
    r.read(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, [params](const PARAMETER_CONTENT_TYPES& v) { params->setPowerDisplayOffTime(v.parameterInt); });
    r.read(PARAMETER_DEFAULT_STANDBY_TIME, [params](const PARAMETER_CONTENT_TYPES& v) { params->setPowerStandbyTime(v.parameterInt); });
    r.read(PARAMETER_DEFAULT_POWER_OFF_TIME, [params](const PARAMETER_CONTENT_TYPES& v) { params->setPowerOffTime(v.parameterInt); });

    r.flag(PARAMETER_AUTO_MEASURE, &UserParams::setAutoMeasure);
    r.flag(PARAMETER_AUTO_MEASURE_SWITCH_ON_UI, &UserParams::setAutoMeasureSwitchAvailable);
    r.flag(PARAMETER_DISPLAY_LABCH, &UserParams::setDisplayLABCH);
    r.flag(PARAMETER_OVERRIDE_PRESSURE_SENSORS, &UserParams::setOverridePressureSensors);
    r.flag(PARAMETER_DISPLAY_RAINBOW, &UserParams::setDisplayRainbow);
    r.flag(PARAMETER_DISPLAY_PREVIEW_IMAGES, &UserParams::setDisplayPreviewImages);
    r.flag(PARAMETER_DISPLAY_SELF_TEST, &UserParams::setDisplaySelfTest);
    r.flag(PARAMETER_DISPLAY_EDIT_FREE_TEXT, &UserParams::setDisplayEditFreeText);
    r.flag(PARAMETER_SHOW_HAZARD_WARNING_BANNER, &UserParams::setShowHazardWarningBanner);
    r.flag(PARAMETER_SHOW_MENU_ITEM_DISPLAY_LABCH_SCREEN, &UserParams::setDisplayLABCH_MenuItem);
    r.flag(PARAMETER_SHOW_MENU_ITEM_OVERRIDE_PRESSURE_SENSOR, &UserParams::setDisplayOverridePressureSensorMenuItem);
    r.flag(PARAMETER_SHOW_MEASUREMENT_MODE_SELECTION, &UserParams::setDisplayMeasurementModeSelectionMenuItem);
    r.flag(PARAMETER_DOWNLOADED_JOB_NAME_EDITABLE, &UserParams::setDownloadedJobNameEditable);
    r.flag(PARAMETER_DOWNLOADED_JOB_ATTRIBUTES_EDITABLE, &UserParams::setDownloadedJobAttributesEditable);
    r.flag(PARAMETER_USE_FILTER_FILE, &UserParams::setUserFilterFile);

    // Wi-Fi is a capability rather than a parameter, so it bypasses ParamReader and has to repeat
    // its rule by hand: a failure keeps the old setting and makes the result false.
    int wifi = 0;
    try {
        if (CmdOut_GetCapability(QStringLiteral("WIFI"), wifi) == STATUS_OK)
            params->setWifiEnabled(wifi == 1);
        else
            r.allRead = false;
    } catch (STATUS_T) {
        r.allRead = false;
    }

    // A failure here keeps the previous setting and leaves allRead alone, so the caller is not
    // told of it.
    bool textureDisplayed = false;
    if (SysAPI_GetTextureDisplayed(textureDisplayed))
        params->setDisplayTexture(textureDisplayed);

    // Only the value 4 turns the texture parameters on; any other number turns them off.
    r.read(PARAMETER_TEXTURE_IMAGE_CONTENT_DATA_SELECTION,
           [params](const PARAMETER_CONTENT_TYPES& v) { params->setDisplayTextureParameters(v.parameterInt == 4); });
    r.flag(PARAMETER_SAMPLE_TEMP_CHECK_ACTIVE, &UserParams::setSampleTempCheckEnabled);
    r.read(PARAMETER_AUTO_MEASURE_TIMEOUT, [params](const PARAMETER_CONTENT_TYPES& v) { params->setAutoMeasureTimeout(v.parameterFloat); });
    r.read(PARAMETER_SAMPLE_TEMP_LIMIT_LOW, [params](const PARAMETER_CONTENT_TYPES& v) { params->setSampleTempCheckLowLimit(v.parameterFloat); });
    r.read(PARAMETER_SAMPLE_TEMP_LIMIT_HIGH, [params](const PARAMETER_CONTENT_TYPES& v) { params->setSampleTempCheckHighLimit(v.parameterFloat); });
    r.flag(PARAMETER_ENABLE_VIEW_MEASUREMENTS_OF_COMPLETED_JOBS, &UserParams::setEnableViewMeasurements);
    r.read(PARAMETER_CURRENT_LANGUAGE_ID, [params](const PARAMETER_CONTENT_TYPES& v) { params->setLanguageCode(v.parameterString); });
    r.flag(PARAMETER_ORIENATION_ENABLED, &UserParams::setOrientationEnabled);
    r.read(PARAMETER_ONLINE_MODE_JOB, [params](const PARAMETER_CONTENT_TYPES& v) { params->setLabModeJob(v.parameterString); });
    r.read(PARAMETER_MEASURING_CIRCLE_ID, [params](const PARAMETER_CONTENT_TYPES& v) { params->setMeasuringCircleID(v.parameterString); });

    // Builds a store function that changes one field of the averaging structure: it takes a copy,
    // lets change() set the field, and puts the whole copy back. Reading 5 for the number of
    // samples therefore leaves the two SMC limits and the mode as they were. Both captures are by
    // value because the returned function outlives this call, and change is a plain function
    // pointer, so the lambdas passed in cannot capture anything.
    auto avg = [params](void (*change)(JOB_AVERAGING_INFO_T&, int)) {
        return [params, change](const PARAMETER_CONTENT_TYPES& v) {
            JOB_AVERAGING_INFO_T info = params->getJobDefaultAvgInfo();
            change(info, v.parameterInt);
            params->setJobDefaultAvgInfo(info);
        };
    };
    r.read(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES, avg([](JOB_AVERAGING_INFO_T& i, int n) { i.averageNumber = n; }));
    r.read(PARAMETER_SMC_GOOD_MEASUREMENTS, avg([](JOB_AVERAGING_INFO_T& i, int n) { i.smcGoodMeasurements = n; }));
    r.read(PARAMETER_SMC_MAX_MEASUREMENTS, avg([](JOB_AVERAGING_INFO_T& i, int n) { i.smcMaxMeasurements = n; }));

    // Only whether an address is present matters here: an empty one turns syncing off. A failed
    // read keeps the present setting and does not make the whole read fail.
    r.read(PARAMETER_WEBSERVER_ADDRESS,
           [params](const PARAMETER_CONTENT_TYPES& v) { params->setAllowSync(!v.parameterString.isEmpty()); },
           /*counts=*/false);

    // Has to follow the read of PARAMETER_AVERAGING_NUMBER_OF_SAMPLES, because the text "AVERAGE"
    // becomes a mode only together with the count. With 5 just stored it gives
    // JOB_AVG_MODE_SIMPLE_5; read earlier, it would be matched against the previous count. If the
    // read of the count failed, the old count is used.
    r.read(PARAMETER_MEASUREMENT_MODE, [params](const PARAMETER_CONTENT_TYPES& v) {
        JOB_AVERAGING_INFO_T info = params->getJobDefaultAvgInfo();
        info.mode = SysAPI_MeasurementModeFromText(v.parameterString, info.averageNumber);
        params->setJobDefaultAvgInfo(info);
    });
    return r.allRead;
}

// Writes back part of what SysAPI_GetUserParams reads; number, date and time formats, the Wi-Fi
// capability and the temperature limits, for instance, are not sent. Each write is attempted
// whatever happened to the ones before it, so false can leave the service with some new values and
// some old ones.
bool SysAPI_SetUserParams()
{
    const UserParams* params = UserParams::instance();
    bool allWritten = true;
    // The try block belongs to the single write, so a thrown status marks the result and the next
    // parameter is still sent. An exception of another type leaves the function, and the remaining
    // parameters stay unwritten.
    auto write = [&allWritten](PARAMETER_TYPE_T param, const PARAMETER_CONTENT_TYPES& value) {
        try {
            if (CmdOut_SetParameter(param, value) != STATUS_OK)
                allWritten = false;
        } catch (STATUS_T) {
            allWritten = false;
        }
    };
    // Each helper starts from a new value and sets just the field for its type, so nothing carries
    // over from the parameter written before.
    auto integer = [&write](PARAMETER_TYPE_T param, int v) {
        PARAMETER_CONTENT_TYPES value;
        value.parameterInt = v;
        write(param, value);
    };
    auto text = [&write](PARAMETER_TYPE_T param, const QString& v) {
        PARAMETER_CONTENT_TYPES value;
        value.parameterString = v;
        write(param, value);
    };
    auto real = [&write](PARAMETER_TYPE_T param, float v) {
        PARAMETER_CONTENT_TYPES value;
        value.parameterFloat = v;
        write(param, value);
    };
    // One copy supplies the mode, the averaging count and both SMC limits, so the four writes
    // describe the same set of averaging settings.
    const JOB_AVERAGING_INFO_T avg = params->getJobDefaultAvgInfo();

    integer(PARAMETER_DEFAULT_MIN_NUMBER_OF_SAMPLES, int(params->getJobDefaultSize()));
    integer(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, params->getPowerDisplayOffTime());
    integer(PARAMETER_DEFAULT_STANDBY_TIME, params->getPowerStandbyTime());
    integer(PARAMETER_DEFAULT_POWER_OFF_TIME, params->getPowerOffTime());
    // Flags travel as 1 or 0, which matches the test for exactly 1 when they are read back.
    integer(PARAMETER_AUTO_MEASURE, params->getAutoMeasure() ? 1 : 0);
    real(PARAMETER_AUTO_MEASURE_TIMEOUT, params->getAutoMeasureTimeout());
    integer(PARAMETER_DISPLAY_LABCH, params->getDisplayLABCH() ? 1 : 0);
    integer(PARAMETER_OVERRIDE_PRESSURE_SENSORS, params->getOverridePressureSensors() ? 1 : 0);
    integer(PARAMETER_DISPLAY_SELF_TEST, params->getDisplaySelfTest() ? 1 : 0);
    integer(PARAMETER_DISPLAY_EDIT_FREE_TEXT, params->getDisplayEditFreeText() ? 1 : 0);
    integer(PARAMETER_SHOW_HAZARD_WARNING_BANNER, params->getShowHazardWarningBanner() ? 1 : 0);
    integer(PARAMETER_SHOW_MENU_ITEM_DISPLAY_LABCH_SCREEN, params->getDisplayLABCH_MenuItem() ? 1 : 0);
    integer(PARAMETER_SHOW_MENU_ITEM_OVERRIDE_PRESSURE_SENSOR, params->getDisplayrOverridePressureSensoMenuItem() ? 1 : 0);
    integer(PARAMETER_SHOW_MEASUREMENT_MODE_SELECTION, params->getDisplayMeasurementModeSelectionMenuItem() ? 1 : 0);
    integer(PARAMETER_ENABLE_VIEW_MEASUREMENTS_OF_COMPLETED_JOBS, params->getEnableViewMeasurements() ? 1 : 0);
    text(PARAMETER_CURRENT_LANGUAGE_ID, params->getLanguageCode());
    // The text drops the difference between the 3 and 5 averaging modes; the count written to
    // PARAMETER_AVERAGING_NUMBER_OF_SAMPLES below carries it.
    text(PARAMETER_MEASUREMENT_MODE, SysAPI_MeasurementModeText(avg.mode));
    integer(PARAMETER_SMC_GOOD_MEASUREMENTS, avg.smcGoodMeasurements);
    integer(PARAMETER_SMC_MAX_MEASUREMENTS, avg.smcMaxMeasurements);
    integer(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES, avg.averageNumber);
    integer(PARAMETER_ORIENATION_ENABLED, params->getOrientationEnabled() ? 1 : 0);
    text(PARAMETER_ONLINE_MODE_JOB, params->getLabModeJob());
    return allWritten;
}

// Ignores letter case but not surrounding spaces. "average" with 3 gives JOB_AVG_MODE_SIMPLE_3,
// while "AVERAGE" with 4 falls through to JOB_AVG_MODE_NONE, as does unknown text. For "SMC" the
// count plays no part.
JOB_AVERAGING_MODE_T SysAPI_MeasurementModeFromText(const QString& text, int averageNumber)
{
    const QString word = text.toUpper();
    if (word == QLatin1String("SMC"))
        return JOB_AVG_MODE_SMC;
    if (word == QLatin1String("AVERAGE")) {
        if (averageNumber == 3)
            return JOB_AVG_MODE_SIMPLE_3;
        if (averageNumber == 5)
            return JOB_AVG_MODE_SIMPLE_5;
    }
    return JOB_AVG_MODE_NONE;
}

// Both averaging modes give the same word, so turning the text back into a mode needs the count as
// well. A mode without a case of its own becomes "NONE".
QString SysAPI_MeasurementModeText(JOB_AVERAGING_MODE_T mode)
{
    switch (mode) {
    case JOB_AVG_MODE_SIMPLE_3:
    case JOB_AVG_MODE_SIMPLE_5:
        return QStringLiteral("AVERAGE");
    case JOB_AVG_MODE_SMC:
        return QStringLiteral("SMC");
    default:
        return QStringLiteral("NONE");
    }
}

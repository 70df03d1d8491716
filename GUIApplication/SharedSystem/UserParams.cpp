/*
 * Keeps the device's user settings in one process-wide object, with setters and getters that each
 * take the same lock, so threads can use them freely. Init fills in the defaults and reads the
 * language code from a file; of the setters, setLanguageCode alone writes its value back to disk.
 * Most values are stored as given, while those used as an index, a file name or a bounded level
 * are checked first. Text that ends up in file names passes through isPlainName. The two date
 * functions at file level build their patterns from the stored formats.
 */
#include "UserParams.h"

#include "DevicePath.h"

#include <QFile>
#include "RankedMutex.h"

namespace {

// Guards every member; innermost in the system's lock order.
RankedMutex s_lock(LOCK_RANK_USER_PARAMS, "user parameters");

// Holds the bare language code and nothing else. setDefaults reads it and setLanguageCode rewrites
// it.
const char* const kLanguageFile = "/opt/GUI/Languages/default_language.bin";
const char* const kBrandingDir = "/opt/GUI/Branding/";
// Counted per name part: setMeasuringCircleID applies it to the name and to the extension
// separately.
constexpr int kMaxPlainNameLength = 16;

QString languageFilePath()
{
    return devicePath(QLatin1String(kLanguageFile));
}

} // namespace

// Accepts 1 to 16 characters from a fixed ASCII set. Dots and slashes are refused, so an accepted
// name cannot climb out of a directory: "de-DE" passes, "../x" does not.
bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxPlainNameLength)
        return false;
    for (const QChar c : name) {
        // The ranges are spelled out because Qt's own letter test would also accept letters
        // outside ASCII.
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                        || u == '_' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool isValidLanguageCode(const QString& code)
{
    return isPlainName(code);
}

// Always yields a plain name, since the fallback "en" is one itself, so the result can go straight
// into a file name.
QString safeLanguageCode(const QString& code)
{
    return isValidLanguageCode(code) ? code : QStringLiteral("en");
}

// The object is created on first use and is not deleted here, so the pointer can be kept. Creation
// does not load the defaults; that takes a call to Init.
UserParams* UserParams::instance()
{
    // Magic static: the colour library may ask for the illuminant from any thread.
    static UserParams* const s_instance = new UserParams();
    return s_instance;
}

UserParams::UserParams()
    : QObject(nullptr)
{
}

// A second call puts the defaults back over values set in the meantime. The language is the
// exception: it is read from its file again.
void UserParams::Init()
{
    setDefaults();
}

void UserParams::setDefaults()
{
    // The lock is held through the file read as well, so another thread sees the settings either
    // before or after the reset, not halfway.
    RankedLocker lock(s_lock);

    // Stays "en" if the file cannot be opened. An empty file gives the same result, because an
    // empty code is not a plain name.
    QString code = QStringLiteral("en");
    QFile file(languageFilePath());
    if (file.open(QIODevice::ReadOnly)) {
        // The code becomes part of file names later on: anything but a plain
        // code (a stray line end included) falls back to English.
        code = safeLanguageCode(QString::fromLatin1(file.readAll()));
    }
    m_LanguageCode = code;

    m_DecimalPoint = QStringLiteral(".");
    m_Precision = 2;
    m_BeeperVolume = 5;
    m_PowerDisplayOffTime = 60;
    m_PowerStandbyTime = 1800;
    m_PowerOffTime = 3600;
    m_WiFiOn = false;
    m_AutoMeasure = false;
    m_AutoMeasureTimeout = 1.0f;
    m_DisplayLABCH = true;
    m_OverridePressureSensors = false;
    m_DisplayRainbow = true;
    m_DisplayPreviewImages = true;
    m_DisplayTexture = true;
    m_DisplayTextureParameters = true;
    m_DownloadedJobNameEditable = false;
    m_DownloadedJobAttributesEditable = false;
    m_bUseFilterFile = true;
    m_OrientationEnabled = true;
    m_wifiEnabled = true;
    // An empty job name means that lab mode is off; getLabModeEnabled derives its answer from this
    // text.
    m_LabModeJob.clear();
    m_MeasuringCircleID.clear();
    m_UserCalibrationWarningTimeout = 8;
    m_PowerManagementSetting = 4;
    // The loop variable must be a reference, or the assignment would change a copy and leave the
    // array as it was.
    for (bool& enabled : m_SampleViewModesEnabled)
        enabled = true;
    m_IllumObs = COLOR_ILLUM_OBS_D65_10;
    m_PressureSensorSensitivity = PRESSURE_SENSITIVITY_MEDIUM;
    m_JobDefaultName = QStringLiteral("NEW JOB");
    m_JobDefaultTags[0] = 0;
    m_JobDefaultTags[1] = 0;
    m_JobDefaultTags[2] = 0;
    m_JobDefaultAvgInfo.mode = JOB_AVG_MODE_NONE;
    m_JobDefaultAvgInfo.smcGoodMeasurements = 3;
    m_JobDefaultAvgInfo.smcMaxMeasurements = 5;
    m_JobDefaultAvgInfo.averageNumber = 5;
    m_JobDefaultSize = 5;
    // Both formats use the pattern letters of QDateTime::toString. There "ap" switches h to the
    // 12-hour clock and prints am or pm.
    m_DateFormat = QStringLiteral("MM/dd/yy");
    m_TimeFormat = QStringLiteral("h:mm:ss ap");
}

// An empty code changes nothing, while one that is not plain is replaced by "en", both in memory
// and in the file.
void UserParams::setLanguageCode(const QString& code)
{
    RankedLocker lock(s_lock);
    if (code.isEmpty())
        return;
    // Never store or write a code that could reach outside its directory
    // once it is put into a file name.
    m_LanguageCode = safeLanguageCode(code);
    // Memory is updated before the file. If the file cannot be opened, the new language holds for
    // this run and the next Init reads the old one again.
    QFile file(languageFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // Written without a line end, because setDefaults would not accept "de" followed by one and
    // would fall back to "en". Plain codes are pure ASCII, so writing UTF-8 and reading Latin-1
    // agree.
    file.write(m_LanguageCode.toUtf8());
}

// The first character of the pattern is the decimal point and each # stands for one decimal place:
// ",###" gives a comma and 3 places. Without any # the precision becomes 2, and an empty pattern
// leaves the decimal point alone.
void UserParams::setNumberFormat(const QString& pattern)
{
    // setDecimalPoint and setPrecision take s_lock again while it is held here, so this method
    // depends on the lock letting the same thread in twice. Holding it throughout keeps other
    // threads from seeing the new point with the old precision.
    RankedLocker lock(s_lock);
    if (!pattern.isEmpty())
        setDecimalPoint(pattern.left(1));
    const int decimals = pattern.count(QLatin1Char('#'));
    setPrecision(decimals > 0 ? decimals : 2);
}

void UserParams::setDecimalPoint(const QString& point)
{
    RankedLocker lock(s_lock);
    if (!point.isEmpty())
        m_DecimalPoint = point;
}

void UserParams::setBeeperVolume(unsigned int volume)
{
    RankedLocker lock(s_lock);
    // A value out of range is ignored and the old one stays. A negative argument turns into a huge
    // unsigned number and is refused by the same test. The brightness, calibration timeout and job
    // size setters work the same way.
    if (volume <= 100)
        m_BeeperVolume = volume;
}

void UserParams::setDisplayBrightness(unsigned int brightness)
{
    RankedLocker lock(s_lock);
    if (brightness <= 100)
        m_DisplayBrightness = brightness;
}

void UserParams::setCalibrationWarningTimeout(unsigned int timeout)
{
    RankedLocker lock(s_lock);
    if (timeout <= 24)
        m_UserCalibrationWarningTimeout = timeout;
}

void UserParams::setJobDefaultSize(unsigned int size)
{
    RankedLocker lock(s_lock);
    if (size <= 499)
        m_JobDefaultSize = size;
}

// An enum can carry a number outside its named values after a cast, so both ends are checked
// before it is stored. setPressureSensitivity does the same.
void UserParams::setIllumObs(COLOR_ILLUM_OBS_T illumObs)
{
    RankedLocker lock(s_lock);
    const int value = static_cast<int>(illumObs);
    if (value >= 0 && value < COLOR_ILLUM_OBS_ENUM_SIZE)
        m_IllumObs = illumObs;
}

void UserParams::setPressureSensitivity(PRESSURE_SENSOR_SENSITIVITY_T sensitivity)
{
    RankedLocker lock(s_lock);
    const int value = static_cast<int>(sensitivity);
    if (value >= 0 && value < NUM_PRESSURE_SENSITIVITY_TYPES)
        m_PressureSensorSensitivity = sensitivity;
}

void UserParams::setSampleViewModeEnabled(FUNCTION_TYPE_T type, bool enabled)
{
    RankedLocker lock(s_lock);
    const int value = static_cast<int>(type);
    // The value becomes an array index, so this check is what keeps the write inside
    // m_SampleViewModesEnabled.
    if (value >= 0 && value < FUNCTION_TYPES_ENUM_SIZE)
        m_SampleViewModesEnabled[value] = enabled;
}

void UserParams::setJobDefaultTag(unsigned int slot, unsigned int tagID)
{
    RankedLocker lock(s_lock);
    if (slot < NUM_JOB_DEFAULT_TAGS)
        m_JobDefaultTags[slot] = tagID;
}

// Clamps instead of refusing: a level of 7 is stored as 3.
void UserParams::setPowerManagementSetting(unsigned int level)
{
    RankedLocker lock(s_lock);
    m_PowerManagementSetting = level > 3 ? 3 : level;
}

void UserParams::setTimeFormat(const QString& format)
{
    RankedLocker lock(s_lock);
    // An empty format is ignored, which keeps a time part in the texts built by
    // convertDateTimeToString. setDateFormat has no such check.
    if (!format.isEmpty())
        m_TimeFormat = format;
}

// Stores a full path, not the bare identifier, and getMeasuringCircleID returns that path.
void UserParams::setMeasuringCircleID(const QString& id)
{
    RankedLocker lock(s_lock);
    // The identifier names an image file inside the branding directory and
    // nothing else: a plain name, optionally with a plain extension.
    const int dot = id.lastIndexOf(QLatin1Char('.'));
    // The split is at the last dot, and both halves must be plain. "circle.png" passes; "a.b.png"
    // fails because "a.b" still holds a dot; ".png" and "circle." fail because one half is empty.
    // A refused identifier leaves just the branding directory as the path.
    const bool plainName = dot < 0 ? isPlainName(id) : isPlainName(id.left(dot)) && isPlainName(id.mid(dot + 1));
    m_MeasuringCircleID = devicePath(QLatin1String(kBrandingDir) + (plainName ? id : QString()));
}

bool UserParams::getLabModeEnabled() const
{
    RankedLocker lock(s_lock);
    return !m_LabModeJob.isEmpty();
}

bool UserParams::getSampleViewModeEnabled(FUNCTION_TYPE_T type) const
{
    RankedLocker lock(s_lock);
    const int value = static_cast<int>(type);
    // An unknown type reads as disabled, matching the setter, which ignores it.
    if (value < 0 || value >= FUNCTION_TYPES_ENUM_SIZE)
        return false;
    return m_SampleViewModesEnabled[value];
}

unsigned int UserParams::getJobDefaultTag(unsigned int slot) const
{
    RankedLocker lock(s_lock);
    // A slot out of range gives 0, which is also the default value of a slot, so callers cannot
    // tell the two apart.
    return slot < NUM_JOB_DEFAULT_TAGS ? m_JobDefaultTags[slot] : 0;
}

// Puts the time before the date; with the defaults the pattern is "h:mm:ss ap MM/dd/yy".
QString convertDateTimeToString(const QDateTime& dateTime)
{
    UserParams* params = UserParams::instance();
    // Both texts go into one arg call, which fills the two places in a single pass, so a % sign in
    // the first format is not taken for a placeholder.
    const QString pattern = QStringLiteral("%1 %2").arg(params->getTimeFormat(), params->getDateFormat());
    return dateTime.toString(pattern);
}

// Shortens the time for a narrow space by dropping seconds and blanks: "h:mm:ss ap" becomes
// "h:mmap", so 14:05:09 shows as 2:05pm. Seconds written in another way, such as ".ss", stay in.
QString convertDateTimeToStatusBarString(const QDateTime& dateTime)
{
    // The getter returns a copy, so the removals below do not touch the stored format.
    QString pattern = UserParams::instance()->getTimeFormat();
    pattern.remove(QStringLiteral(":ss"), Qt::CaseSensitive);
    pattern.remove(QLatin1Char(' '), Qt::CaseSensitive);
    return dateTime.toString(pattern);
}

// ------------------------------------------------------------- plain setters
void UserParams::setPowerDisplayOffTime(int value)
{
    RankedLocker lock(s_lock);
    m_PowerDisplayOffTime = value;
}

void UserParams::setPowerStandbyTime(int value)
{
    RankedLocker lock(s_lock);
    m_PowerStandbyTime = value;
}

void UserParams::setPowerOffTime(int value)
{
    RankedLocker lock(s_lock);
    m_PowerOffTime = value;
}

// Separate from setWifiEnabled: each has its own field with its own default (off here, on there),
// and changing one leaves the other alone.
void UserParams::setWifiOn(bool value)
{
    RankedLocker lock(s_lock);
    m_WiFiOn = value;
}

void UserParams::setAutoMeasure(bool value)
{
    RankedLocker lock(s_lock);
    m_AutoMeasure = value;
}

// The field behind this has a different name, m_AutoMeasureSwitchDisplayed; the getter of the same
// name reads it back.
void UserParams::setAutoMeasureSwitchAvailable(bool value)
{
    RankedLocker lock(s_lock);
    m_AutoMeasureSwitchDisplayed = value;
}

void UserParams::setAutoMeasureTimeout(float value)
{
    RankedLocker lock(s_lock);
    m_AutoMeasureTimeout = value;
}

void UserParams::setDisplayLABCH(bool value)
{
    RankedLocker lock(s_lock);
    m_DisplayLABCH = value;
}

void UserParams::setOverridePressureSensors(bool value)
{
    RankedLocker lock(s_lock);
    m_OverridePressureSensors = value;
}

void UserParams::setDisplayRainbow(bool value)
{
    RankedLocker lock(s_lock);
    m_DisplayRainbow = value;
}

void UserParams::setDisplayPreviewImages(bool value)
{
    RankedLocker lock(s_lock);
    m_DisplayPreviewImages = value;
}

void UserParams::setDisplayTexture(bool value)
{
    RankedLocker lock(s_lock);
    m_DisplayTexture = value;
}

void UserParams::setDisplayTextureParameters(bool value)
{
    RankedLocker lock(s_lock);
    m_DisplayTextureParameters = value;
}

void UserParams::setDisplaySelfTest(bool value)
{
    RankedLocker lock(s_lock);
    m_DisplaySelfTest = value;
}

void UserParams::setDisplayEditFreeText(bool value)
{
    RankedLocker lock(s_lock);
    m_DisplayEditFreeText = value;
}

void UserParams::setAllowSync(bool value)
{
    RankedLocker lock(s_lock);
    m_bAllowSync = value;
}

void UserParams::setShowHazardWarningBanner(bool value)
{
    RankedLocker lock(s_lock);
    m_ShowHazardBanner = value;
}

// Controls a flag of its own, apart from the one setDisplayLABCH writes, so neither follows the
// other.
void UserParams::setDisplayLABCH_MenuItem(bool value)
{
    RankedLocker lock(s_lock);
    m_DisplayLABCH_MenuItem = value;
}

void UserParams::setDisplayOverridePressureSensorMenuItem(bool value)
{
    RankedLocker lock(s_lock);
    m_DisplayOverridePressureSensorMenuItem = value;
}

void UserParams::setDisplayMeasurementModeSelectionMenuItem(bool value)
{
    RankedLocker lock(s_lock);
    m_DisplayMeasurementModeSelectionMenuItem = value;
}

void UserParams::setDownloadedJobNameEditable(bool value)
{
    RankedLocker lock(s_lock);
    m_DownloadedJobNameEditable = value;
}

void UserParams::setDownloadedJobAttributesEditable(bool value)
{
    RankedLocker lock(s_lock);
    m_DownloadedJobAttributesEditable = value;
}

// Its counterpart is getUseFilterFile, spelled without the r; both work on m_bUseFilterFile.
void UserParams::setUserFilterFile(bool value)
{
    RankedLocker lock(s_lock);
    m_bUseFilterFile = value;
}

void UserParams::setEnableViewMeasurements(bool value)
{
    RankedLocker lock(s_lock);
    m_EnableViewMeasurements = value;
}

void UserParams::setOrientationEnabled(bool value)
{
    RankedLocker lock(s_lock);
    m_OrientationEnabled = value;
}

void UserParams::setWifiEnabled(bool value)
{
    RankedLocker lock(s_lock);
    m_wifiEnabled = value;
}

void UserParams::setSampleTempCheckEnabled(bool value)
{
    RankedLocker lock(s_lock);
    m_sampleTempCheckEnabled = value;
}

// The high and low limits are stored independently, with no check of one against the other, so
// they can be set in either order.
void UserParams::setSampleTempCheckHighLimit(float value)
{
    RankedLocker lock(s_lock);
    m_sampleTempCheckHighLimit = value;
}

void UserParams::setSampleTempCheckLowLimit(float value)
{
    RankedLocker lock(s_lock);
    m_sampleTempCheckLowLimit = value;
}

// Also switches lab mode: any non-empty text turns it on, and an empty one turns it off.
void UserParams::setLabModeJob(const QString& value)
{
    RankedLocker lock(s_lock);
    m_LabModeJob = value;
}

void UserParams::setJobDefaultName(const QString& value)
{
    RankedLocker lock(s_lock);
    m_JobDefaultName = value;
}

// Replaces the whole structure under one lock, so a reader does not get the mode of one setting
// with the counts of another.
void UserParams::setJobDefaultAvgInfo(JOB_AVERAGING_INFO_T value)
{
    RankedLocker lock(s_lock);
    m_JobDefaultAvgInfo = value;
}

// Stores the number unchecked; setNumberFormat passes in a count of at least 1.
void UserParams::setPrecision(int value)
{
    RankedLocker lock(s_lock);
    m_Precision = value;
}

void UserParams::setDateFormat(const QString& value)
{
    RankedLocker lock(s_lock);
    m_DateFormat = value;
}

// ------------------------------------------------------------------ getters

QString UserParams::getLanguageCode() const
{
    RankedLocker lock(s_lock);
    return m_LanguageCode;
}

QString UserParams::getDecimalPointString() const
{
    RankedLocker lock(s_lock);
    return m_DecimalPoint;
}

int UserParams::getPrecision() const
{
    RankedLocker lock(s_lock);
    return m_Precision;
}

unsigned int UserParams::getBeeperVolume() const
{
    RankedLocker lock(s_lock);
    return m_BeeperVolume;
}

unsigned int UserParams::getDisplayBrightness() const
{
    RankedLocker lock(s_lock);
    return m_DisplayBrightness;
}

int UserParams::getPowerDisplayOffTime() const
{
    RankedLocker lock(s_lock);
    return m_PowerDisplayOffTime;
}

int UserParams::getPowerStandbyTime() const
{
    RankedLocker lock(s_lock);
    return m_PowerStandbyTime;
}

int UserParams::getPowerOffTime() const
{
    RankedLocker lock(s_lock);
    return m_PowerOffTime;
}

bool UserParams::getWifiOn() const
{
    RankedLocker lock(s_lock);
    return m_WiFiOn;
}

bool UserParams::getAutoMeasure() const
{
    RankedLocker lock(s_lock);
    return m_AutoMeasure;
}

bool UserParams::getAutoMeasureSwitchAvailable() const
{
    RankedLocker lock(s_lock);
    return m_AutoMeasureSwitchDisplayed;
}

float UserParams::getAutoMeasureTimeout() const
{
    RankedLocker lock(s_lock);
    return m_AutoMeasureTimeout;
}

bool UserParams::getDisplayLABCH() const
{
    RankedLocker lock(s_lock);
    return m_DisplayLABCH;
}

bool UserParams::getOverridePressureSensors() const
{
    RankedLocker lock(s_lock);
    return m_OverridePressureSensors;
}

bool UserParams::getDisplayRainbow() const
{
    RankedLocker lock(s_lock);
    return m_DisplayRainbow;
}

bool UserParams::getDisplayPreviewImages() const
{
    RankedLocker lock(s_lock);
    return m_DisplayPreviewImages;
}

bool UserParams::getDisplayTexture() const
{
    RankedLocker lock(s_lock);
    return m_DisplayTexture;
}

bool UserParams::getDisplayTextureParameters() const
{
    RankedLocker lock(s_lock);
    return m_DisplayTextureParameters;
}

bool UserParams::getDisplaySelfTest() const
{
    RankedLocker lock(s_lock);
    return m_DisplaySelfTest;
}

bool UserParams::getDisplayEditFreeText() const
{
    RankedLocker lock(s_lock);
    return m_DisplayEditFreeText;
}

bool UserParams::getAllowSync() const
{
    RankedLocker lock(s_lock);
    return m_bAllowSync;
}

bool UserParams::getShowHazardWarningBanner() const
{
    RankedLocker lock(s_lock);
    return m_ShowHazardBanner;
}

bool UserParams::getDisplayLABCH_MenuItem() const
{
    RankedLocker lock(s_lock);
    return m_DisplayLABCH_MenuItem;
}

// Reads the flag written by setDisplayOverridePressureSensorMenuItem. The two names are spelled
// differently, so a text search for one does not find the other.
bool UserParams::getDisplayrOverridePressureSensoMenuItem() const
{
    RankedLocker lock(s_lock);
    return m_DisplayOverridePressureSensorMenuItem;
}

bool UserParams::getDisplayMeasurementModeSelectionMenuItem() const
{
    RankedLocker lock(s_lock);
    return m_DisplayMeasurementModeSelectionMenuItem;
}

bool UserParams::getDownloadedJobNameEditable() const
{
    RankedLocker lock(s_lock);
    return m_DownloadedJobNameEditable;
}

bool UserParams::getDownloadedJobAttributesEditable() const
{
    RankedLocker lock(s_lock);
    return m_DownloadedJobAttributesEditable;
}

bool UserParams::getUseFilterFile() const
{
    RankedLocker lock(s_lock);
    return m_bUseFilterFile;
}

bool UserParams::getEnableViewMeasurements() const
{
    RankedLocker lock(s_lock);
    return m_EnableViewMeasurements;
}

bool UserParams::getOrientationEnabled() const
{
    RankedLocker lock(s_lock);
    return m_OrientationEnabled;
}

bool UserParams::getWifiEnabled() const
{
    RankedLocker lock(s_lock);
    return m_wifiEnabled;
}

bool UserParams::getSampleTempCheckEnabled() const
{
    RankedLocker lock(s_lock);
    return m_sampleTempCheckEnabled;
}

float UserParams::getSampleTempCheckHighLimit() const
{
    RankedLocker lock(s_lock);
    return m_sampleTempCheckHighLimit;
}

float UserParams::getSampleTempCheckLowLimit() const
{
    RankedLocker lock(s_lock);
    return m_sampleTempCheckLowLimit;
}

QString UserParams::getLabModeJob() const
{
    RankedLocker lock(s_lock);
    return m_LabModeJob;
}

// Empty after setDefaults until setMeasuringCircleID has been called; from then on it is a path
// starting from the branding directory.
QString UserParams::getMeasuringCircleID() const
{
    RankedLocker lock(s_lock);
    return m_MeasuringCircleID;
}

unsigned int UserParams::getCalibrationWarningTimeout() const
{
    RankedLocker lock(s_lock);
    return m_UserCalibrationWarningTimeout;
}

unsigned int UserParams::getPowerManagementSetting() const
{
    RankedLocker lock(s_lock);
    return m_PowerManagementSetting;
}

COLOR_ILLUM_OBS_T UserParams::getIllumObs() const
{
    RankedLocker lock(s_lock);
    return m_IllumObs;
}

PRESSURE_SENSOR_SENSITIVITY_T UserParams::getPressureSensitivity() const
{
    RankedLocker lock(s_lock);
    return m_PressureSensorSensitivity;
}

QString UserParams::getJobDefaultName() const
{
    RankedLocker lock(s_lock);
    return m_JobDefaultName;
}

// Returned by value, so changes to the result reach the settings just through
// setJobDefaultAvgInfo.
JOB_AVERAGING_INFO_T UserParams::getJobDefaultAvgInfo() const
{
    RankedLocker lock(s_lock);
    return m_JobDefaultAvgInfo;
}

unsigned int UserParams::getJobDefaultSize() const
{
    RankedLocker lock(s_lock);
    return m_JobDefaultSize;
}

QString UserParams::getDateFormat() const
{
    RankedLocker lock(s_lock);
    return m_DateFormat;
}

QString UserParams::getTimeFormat() const
{
    RankedLocker lock(s_lock);
    return m_TimeFormat;
}


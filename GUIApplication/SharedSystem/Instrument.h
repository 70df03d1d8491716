/*
 * Supplies plain numbers, enumerations and records for passing instrument data around, with free
 * functions that read or set the process-wide model and network address. Records hold their data
 * by value and have no behaviour beyond equality in three of them, so filling and interpreting
 * them is left to the code at either end. The model set through Instrument_Set_Model_Type decides
 * the angle and image counts; the image count in turn decides the thumbnail size, and the angle
 * count is passed back in to choose an angle order.
 */
#ifndef INSTRUMENT_H
#define INSTRUMENT_H

// The instrument's shared vocabulary: status codes, records and enumerations
// that travel on the wire or index tables, and the model helpers.

#include <QChar>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMetaType>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QVector>
#include <cstdint>

// A plain number rather than an enumeration, so a received code that has no constant below can
// still be held, compared and logged.
typedef uint32_t STATUS_T;

// Zero is success and every other constant below is non-zero, so a failure can be tested with
// status != STATUS_OK without knowing the code.
const STATUS_T STATUS_OK = 0;
const STATUS_T STATUS_BAD_CMD = 1;
const STATUS_T STATUS_BAD_CMD_ARG = 2;
const STATUS_T STATUS_BAD_CMD_FORMAT = 3;
// From here the codes are grouped by their upper digits: 0x1xx for transport and data length,
// 0x2xx for parameters, 0x3xx for camera and Wi-Fi, 0x4xx for battery and calibration, 0x5xx for
// jobs, samples and images.
const STATUS_T STATUS_TCP_COULD_NOT_CONNECT = 0x100;
const STATUS_T STATUS_TCP_TIMEOUT = 0x101;
const STATUS_T STATUS_TCP_WRITE_ERROR = 0x102;
const STATUS_T STATUS_TCP_READ_ERROR = 0x103;
const STATUS_T STATUS_TCP_NOT_CONNECTED = 0x104;
const STATUS_T STATUS_DATA_TOO_SMALL = 0x105;
const STATUS_T STATUS_DATA_TOO_BIG = 0x106;
const STATUS_T STATUS_DATA_INVALID_LENGTH = 0x107;
const STATUS_T STATUS_PARAM_BAD_NAME = 0x200;
const STATUS_T STATUS_PARAM_BAD_RANGE = 0x201;
const STATUS_T STATUS_HW_CAMERA_FAILURE = 0x300;
const STATUS_T STATUS_WIFI_BUSY = 0x301;
const STATUS_T STATUS_BATTERY_LOW_ERROR = 0x400;
const STATUS_T STATUS_CAL_BAD_TEMPERATURE = 0x401;
const STATUS_T STATUS_CAL_FAILED = 0x402;
const STATUS_T STATUS_CAL_PLAQUE_INVALID = 0x403;
const STATUS_T STATUS_CAL_PLAQUE_WRONG = 0x404;
const STATUS_T STATUS_CAL_PLAQUE_DIRTY = 0x405;
const STATUS_T STATUS_CAL_EXPIRED = 0x406;
const STATUS_T STATUS_CAL_REQUIRED = 0x407;
const STATUS_T STATUS_CAL_MOVED_DURING_CAL = 0x408;
const STATUS_T STATUS_JOB_DOES_NOT_EXIST = 0x500;
const STATUS_T STATUS_TOO_MANY_JOBS = 0x501;
// A switch cannot list both this and the next constant, because equal case labels do not compile.
// A received 0x521 has to be told apart by the command that was sent, not by its value.
const STATUS_T STATUS_SAMPLE_DOES_NOT_EXIST = 0x521;
// Shares its value with STATUS_SAMPLE_DOES_NOT_EXIST: the service sends the same number for both.
const STATUS_T STATUS_TOO_MANY_SAMPLES = 0x521;
const STATUS_T STATUS_SAMPLE_INVALID_ANGLE = 0x522;
const STATUS_T STATUS_IMAGE_DOES_NOT_EXIST = 0x540;

// ---------------------------------------------------------------- enumerations

typedef enum _SYSTEM_STATE_T {
    STATE_POWER_UP = 0,
    STATE_NOT_CALIBRATED = 1,
    STATE_INIT = 2,
    STATE_MEASURING = 3,
    STATE_CALIBRATING = 4,
    STATE_LOCK = 5,
    STATE_BUSY = 6,
    STATE_CALCULATING = 7,
    STATE_TARGETING = 8,
    STATE_SYSTEM_UPDATE = 9,
    // The count equals the last state plus one, which holds only while the states run from 0
    // without a gap. The other closing counts in these enumerations depend on the same rule.
    NUM_OF_SYSTEM_STATES = 10
} SYSTEM_STATE_T;

// The six D45 angles must keep values 0 to 5: for a six-angle model the ordering functions cast
// the position straight to this type. The D15 angles follow as 6 to 10 and are reached through the
// table in Instrument.cpp.
typedef enum _REFL_ANGLE_T {
    REFL_D45_NEG_15 = 0,
    REFL_D45_15 = 1,
    REFL_D45_25 = 2,
    REFL_D45_45 = 3,
    REFL_D45_75 = 4,
    REFL_D45_110 = 5,
    REFL_D15_NEG_45 = 6,
    REFL_D15_NEG_15 = 7,
    REFL_D15_15 = 8,
    REFL_D15_45 = 9,
    REFL_D15_80 = 10,
    // Also sizes the low-to-high table. A new angle needs an entry there as well, since an entry
    // left out is filled with 0 and would read as REFL_D45_NEG_15.
    NUM_REFL_ANGLE_TYPES = 11
} REFL_ANGLE_T;

typedef enum _IMAGE_ANGLE_T {
    IMAGE_NEG_45 = 0,
    IMAGE_NEG_15 = 1,
    IMAGE_15 = 2,
    IMAGE_45 = 3,
    IMAGE_80 = 4,
    IMAGE_DIFFUSE = 5,
    // Counts the angles over all models. MODEL_REFINISH_ORVEX has only 5 images, so use
    // Instrument_Get_Num_Camera_Images for the current model and this constant for array sizes.
    NUM_OF_IMAGE_ANGLES = 6
} IMAGE_ANGLE_T;

typedef enum _IMAGE_CHANNEL_CONTENT_TYPE {
    IMAGE_CHANNEL_CONTENT_TYPE_EXR = 0,
    IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE = 1,
    IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL = 2,
    // Keeps 3 occupied, so that the values still run from 0 to 4 and match the count of 5.
    IMAGE_CHANNEL_CONTENT_TYPE_OBSOLETE = 3,
    IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE_PARAMETER = 4,
    NUM_IMAGE_CHANNEL_CONTENT_TYPES = 5
} IMAGE_CHANNEL_CONTENT_TYPE;

// Steps of 10 starting at 400, so the index is (wavelength - 400) / 10: 550 gives 15 and 700 gives
// 30.
typedef enum _WAVELENGTH_ID_T {
    WAVELENGTH_400 = 0, WAVELENGTH_410, WAVELENGTH_420, WAVELENGTH_430, WAVELENGTH_440,
    WAVELENGTH_450, WAVELENGTH_460, WAVELENGTH_470, WAVELENGTH_480, WAVELENGTH_490,
    WAVELENGTH_500, WAVELENGTH_510, WAVELENGTH_520, WAVELENGTH_530, WAVELENGTH_540,
    WAVELENGTH_550, WAVELENGTH_560, WAVELENGTH_570, WAVELENGTH_580, WAVELENGTH_590,
    WAVELENGTH_600, WAVELENGTH_610, WAVELENGTH_620, WAVELENGTH_630, WAVELENGTH_640,
    WAVELENGTH_650, WAVELENGTH_660, WAVELENGTH_670, WAVELENGTH_680, WAVELENGTH_690,
    // The implicit count reaches 30 here too. One more name inserted above would make
    // WAVELENGTH_690 equal 30 as well, and the compiler accepts such duplicates silently.
    WAVELENGTH_700 = 30,
    NUM_WAVELENGTHS = 31
} WAVELENGTH_ID_T;

typedef enum _CALIBRATION_STATUS_T {
    CALIBRATION_STATUS_GOOD = 0,
    CALIBRATION_STATUS_WARNING = 1,
    CALIBRATION_STATUS_TIMEOUT = 2,
    CALIBRATION_STATUS_REQUIRED = 3,
    NUM_CALIBRATION_STATUS_TYPES = 4
} CALIBRATION_STATUS_T;

// Zero means charging from AC, not unknown, so a zero-initialised value reads as a real state. The
// last two states lack STATUS in their names but belong to the same range.
typedef enum _BATTERY_STATUS_T {
    BATTERY_STATUS_CHARGING_AC = 0,
    BATTERY_STATUS_CHARGING_USB = 1,
    BATTERY_STATUS_FULL = 2,
    BATTERY_STATUS_EMPTY = 3,
    BATTERY_STATUS_MISSING = 4,
    BATTERY_ERROR = 5,
    BATTERY_DISCHARGING = 6,
    NUM_OF_BATTERY_STATUS = 7
} BATTERY_STATUS_T;

typedef enum _WIFI_STATUS_T {
    WIFI_STATUS_OFF = 0,
    WIFI_STATUS_CONNECTED = 1,
    WIFI_STATUS_ON_NO_CONNECTION = 2,
    WIFI_STATUS_ON_STATIC = 3,
    NUM_OF_WIFI_STATUS_TYPES = 4
} WIFI_STATUS_T;

// The three states have the same numbers as their namesakes in WIFI_STATUS_T, which adds a static
// one. The types are still distinct and do not convert to each other implicitly.
typedef enum _USB_STATUS_T {
    USB_STATUS_OFF = 0,
    USB_STATUS_CONNECTED = 1,
    USB_STATUS_ON_NO_CONNECTION = 2,
    NUM_OF_USB_STATUS_TYPES = 3
} USB_STATUS_T;

typedef enum _LANGUAGE_T {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_SPANISH = 1,
    LANGUAGE_FRENCH = 2,
    LANGUAGE_GERMAN = 3,
    LANGUAGE_ITALIAN = 4,
    LANGUAGE_PORTUGUESE = 5,
    LANGUAGE_JAPANESE = 6,
    LANGUAGE_KOREAN = 7,
    LANGUAGE_CHINESE_SIMPLIFIED = 8,
    // Counted as a language, so LANGUAGE_ENUM_SIZE is 10 although only nine languages are named.
    LANGUAGE_CUSTOM = 9,
    LANGUAGE_ENUM_SIZE = 10
} LANGUAGE_T;

typedef enum _FUNCTION_TYPE_T {
    FUNCTION_COLORVIEW = 0,
    FUNCTION_LABCH_D45 = 1,
    FUNCTION_LABCH_D15 = 2,
    FUNCTION_TEXTURE = 3,
    FUNCTION_TYPES_ENUM_SIZE = 4
} FUNCTION_TYPE_T;

// Illuminants come in pairs, the 2 observer on the even value and the 10 observer on the odd one.
// The value is illuminant position * 2, plus 1 for observer 10: D65 is at position 4, which gives
// 8 and 9.
typedef enum _COLOR_ILLUM_OBS_T {
    COLOR_ILLUM_OBS_A_2 = 0,
    COLOR_ILLUM_OBS_A_10 = 1,
    COLOR_ILLUM_OBS_C_2 = 2,
    COLOR_ILLUM_OBS_C_10 = 3,
    COLOR_ILLUM_OBS_D50_2 = 4,
    COLOR_ILLUM_OBS_D50_10 = 5,
    COLOR_ILLUM_OBS_D55_2 = 6,
    COLOR_ILLUM_OBS_D55_10 = 7,
    COLOR_ILLUM_OBS_D65_2 = 8,
    COLOR_ILLUM_OBS_D65_10 = 9,
    COLOR_ILLUM_OBS_D75_2 = 10,
    COLOR_ILLUM_OBS_D75_10 = 11,
    COLOR_ILLUM_OBS_F2_2 = 12,
    COLOR_ILLUM_OBS_F2_10 = 13,
    COLOR_ILLUM_OBS_F7_2 = 14,
    COLOR_ILLUM_OBS_F7_10 = 15,
    COLOR_ILLUM_OBS_F8_2 = 16,
    COLOR_ILLUM_OBS_F8_10 = 17,
    COLOR_ILLUM_OBS_F10_2 = 18,
    COLOR_ILLUM_OBS_F10_10 = 19,
    COLOR_ILLUM_OBS_F11_2 = 20,
    COLOR_ILLUM_OBS_F11_10 = 21,
    COLOR_ILLUM_OBS_F12_2 = 22,
    COLOR_ILLUM_OBS_F12_10 = 23,
    COLOR_ILLUM_OBS_ENUM_SIZE = 24,
    // Lies beyond the size, so a table of COLOR_ILLUM_OBS_ENUM_SIZE entries has no slot for it.
    // Test for it before using a value as an index.
    COLOR_ILLUM_OBS_OFF = 25
} COLOR_ILLUM_OBS_T;

// The 3 and 5 in the simple modes are part of the names, not the values, which are 1 and 2.
typedef enum _JOB_AVERAGING_MODE_T {
    JOB_AVG_MODE_NONE = 0,
    JOB_AVG_MODE_SIMPLE_3 = 1,
    JOB_AVG_MODE_SIMPLE_5 = 2,
    JOB_AVG_MODE_SMC = 3,
    JOB_AVG_MODE_GUI = 4,
    NUM_JOB_AVG_MODES = 5
} JOB_AVERAGING_MODE_T;

// The model selects the counts: ORVEX has 11 spectral angles and 5 images, CEDAR 11 and 6, MAPLE
// and KALMET 6 and 6. A model added here gets 6 and 6 unless the functions in Instrument.cpp are
// extended.
typedef enum _MODEL_TYPES_T {
    MODEL_REFINISH_MAPLE = 0,
    MODEL_REFINISH_ORVEX = 1,
    MODEL_REFINISH_KALMET = 2,
    MODEL_CEDAR = 3,
    NUM_MODEL_TYPES = 4
} MODEL_TYPES_T;

typedef enum _PRESSURE_SENSOR_SENSITIVITY_T {
    PRESSURE_SENSITIVITY_OFF = 0,
    PRESSURE_SENSITIVITY_LOW = 1,
    PRESSURE_SENSITIVITY_MEDIUM = 2,
    PRESSURE_SENSITIVITY_HIGH = 3,
    NUM_PRESSURE_SENSITIVITY_TYPES = 4
} PRESSURE_SENSOR_SENSITIVITY_T;

typedef enum _VERSION_TYPE_T {
    VERSION_GUI = 0,
    VERSION_SERVER = 1,
    VERSION_FPGA_BINARY = 2,
    VERSION_FPGA_MODULE = 3,
    VERSION_HARDWARE = 4,
    VERSION_SPLASH_DRIVER = 5,
    VERSION_CAMERA_DRIVER = 6,
    VERSION_BOOTLOADER = 7,
    VERSION_KERNAL = 8,
    VERSION_DISPLAY_DRIVER = 9,
    VERSION_TOUCHSCREEN_DRIVER = 10,
    NUM_VERSION_TYPES = 11
} VERSION_TYPE_T;

// Zero is a reboot, so a zero-initialised value is already a command and cannot stand for no
// action.
typedef enum _POWER_T {
    POWER_REBOOT = 0,
    POWER_SHUTDOWN = 1,
    POWER_STANDBY = 2,
    POWER_FACTORY = 3,
    NUM_POWERS = 4
} POWER_T;

typedef enum _SELF_TEST_TYPE {
    SELF_TEST_WHITE_TILE = 0,
    SELF_TEST_EFFECT_TILE = 1,
    SELF_TEST_DEVICE_LIFTED = 2,
    NUM_SELF_TEST_TYPES = 3
} SELF_TEST_TYPE;

// Names count from 1 but values from 0: TAG_STATE_1 is 0.
typedef enum _TAG_STATES_T {
    TAG_STATE_1 = 0,
    TAG_STATE_2 = 1,
    TAG_STATE_3 = 2,
    NUM_TAG_STATES = 3
} TAG_STATES_T;

typedef enum _DENSITY_STATUS_T {
    DEN_STATUS_A = 0,
    DEN_STATUS_E = 1,
    DEN_STATUS_I = 2,
    DEN_STATUS_T = 3,
    DENSITY_STATUS_ENUM_SIZE = 4
} DENSITY_STATUS_T;

// K comes first, so the values do not follow the letter order of CMYK. DENSITY_FILTER_INVALID lies
// beyond the size, so a check for less than DENSITY_FILTER_ENUM_SIZE rejects it too.
typedef enum _DENSITY_FILTER_T {
    DENSITY_FILTER_K = 0,
    DENSITY_FILTER_C = 1,
    DENSITY_FILTER_M = 2,
    DENSITY_FILTER_Y = 3,
    DENSITY_FILTER_CMYK = 4,
    DENSITY_FILTER_ENUM_SIZE = 5,
    DENSITY_FILTER_INVALID = 6
} DENSITY_FILTER_T;

// Values have gaps (21, 22, 29, 30, 38, 40, 42 and 44 are unused) and jump to 1000 and beyond,
// which is why there is no closing count. Do not index an array with them or step through them by
// adding one.
typedef enum _PARAMETER_TYPE_T {
    PARAMETER_NUMBER_FORMAT = 0,
    PARAMETER_DATE_FORMAT = 1,
    PARAMETER_TIME_FORMAT = 2,
    PARAMETER_CALIBRATION_WARNING_TIME_IN_SECONDS = 3,
    PARAMETER_DISPLAYED_CHANNELS = 4,
    PARAMETER_DEFAULT_ILLUMINANT = 5,
    PARAMETER_DEFAULT_OBSERVER = 6,
    PARAMETER_DEFAULT_JOB_NAME = 7,
    PARAMETER_DEFAULT_MIN_NUMBER_OF_SAMPLES = 8,
    PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME = 9,
    PARAMETER_DEFAULT_STANDBY_TIME = 10,
    PARAMETER_DEFAULT_POWER_OFF_TIME = 11,
    PARAMETER_DEFAULT_POWER_MANAGEMENT_LEVEL = 12,
    PARAMETER_AUTO_MEASURE = 13,
    PARAMETER_TEXT_MESSAGE = 14,
    PARAMETER_DISPLAYED_IMAGE_CHANNELS = 15,
    PARAMETER_DISPLAYED_SPECTRAL_CHANNELS = 16,
    PARAMETER_ENABLE_VIEW_MEASUREMENTS_OF_COMPLETED_JOBS = 17,
    PARAMETER_CURRENT_LANGUAGE_ID = 18,
    PARAMETER_ORIENATION_ENABLED = 19,
    PARAMETER_JOB_COMPLETION_TIME = 20,
    PARAMETER_DISPLAY_LABCH = 23,
    PARAMETER_DISPLAY_RAINBOW = 24,
    PARAMETER_DISPLAY_PREVIEW_IMAGES = 25,
    PARAMETER_SAMPLE_TEMP_CHECK_ACTIVE = 26,
    PARAMETER_SAMPLE_TEMP_LIMIT_LOW = 27,
    PARAMETER_SAMPLE_TEMP_LIMIT_HIGH = 28,
    PARAMETER_AUTO_MEASURE_SWITCH_ON_UI = 31,
    PARAMETER_DOWNLOADED_JOB_NAME_EDITABLE = 32,
    PARAMETER_DOWNLOADED_JOB_ATTRIBUTES_EDITABLE = 33,
    PARAMETER_DISPLAY_SELF_TEST = 34,
    PARAMETER_SHOW_MENU_ITEM_DISPLAY_LABCH_SCREEN = 35,
    PARAMETER_SHOW_MEASUREMENT_MODE_SELECTION = 36,
    PARAMETER_SHOW_HAZARD_WARNING_BANNER = 37,
    PARAMETER_DISPLAY_EDIT_FREE_TEXT = 39,
    PARAMETER_TEXTURE_IMAGE_CONTENT_DATA_SELECTION = 41,
    PARAMETER_AUTO_MEASURE_TIMEOUT = 43,
    PARAMETER_OVERRIDE_PRESSURE_SENSORS = 45,
    PARAMETER_MEASURING_CIRCLE_ID = 46,
    PARAMETER_SHOW_MENU_ITEM_OVERRIDE_PRESSURE_SENSOR = 47,
    PARAMETER_USE_FILTER_FILE = 48,
    PARAMETER_MEASUREMENT_MODE = 1000,
    PARAMETER_SMC_GOOD_MEASUREMENTS = 1001,
    PARAMETER_SMC_MAX_MEASUREMENTS = 1002,
    PARAMETER_AVERAGING_NUMBER_OF_SAMPLES = 1013,
    PARAMETER_ONLINE_MODE_JOB = 1050,
    PARAMETER_WHITE_TRANSFER_REQUEST = 1060,
    PARAMETER_WEBSERVER_ADDRESS = 3000,
    PARAMETER_SYNC_JOB_TO_WEBSERVER = 3100,
    // Fits an unsigned 16-bit field but not a signed one, where it would turn into -20.
    PARAMETER_BURN_IN_TEST = 65516
} PARAMETER_TYPE_T;

// --------------------------------------------------------------------- records
// Every numeric field is value-initialised, so no record ever carries an
// undefined number, even where a producer forgets a field.

typedef struct _ACCELEROMETER_ORIENTATION_T {
    int OrientationX = 0;
    int OrientationY = 0;
    int OrientationZ = 0;
    int OrientationPosition = 0;
    int OrientationAcceleration = 0;
    // Covers all five fields. A field added to the record must be added here too, or records
    // differing only in that field compare equal.
    bool operator==(const _ACCELEROMETER_ORIENTATION_T& o) const {
        return OrientationX == o.OrientationX && OrientationY == o.OrientationY && OrientationZ == o.OrientationZ
            && OrientationPosition == o.OrientationPosition && OrientationAcceleration == o.OrientationAcceleration;
    }
    bool operator!=(const _ACCELEROMETER_ORIENTATION_T& o) const { return !(*this == o); }
} ACCELEROMETER_ORIENTATION_T;

typedef struct _PRESSURE_SWITCH_T {
    unsigned int Switch1 = 0;
    unsigned int Switch2 = 0;
    unsigned int Switch3 = 0;
    bool operator==(const _PRESSURE_SWITCH_T& o) const {
        return Switch1 == o.Switch1 && Switch2 == o.Switch2 && Switch3 == o.Switch3;
    }
    bool operator!=(const _PRESSURE_SWITCH_T& o) const { return !(*this == o); }
} PRESSURE_SWITCH_T;

typedef struct _SAMPLE_INFO_T {
    int dbIndex = 0;
    // Starts as an invalid QDateTime, so isValid() tells whether a time was filled in.
    QDateTime timeStamp;
    float temperature = 0.0f;
    ACCELEROMETER_ORIENTATION_T accelerationInfo;
    // The default is GOOD, so a record whose producer leaves this unset looks calibrated.
    CALIBRATION_STATUS_T calibrationStatus = CALIBRATION_STATUS_GOOD;
    PRESSURE_SWITCH_T pressureStatus;
    // Relies on the equality of the two nested records. The temperature is compared exactly, so
    // readings that differ only by rounding make the records unequal, and a NaN makes a record
    // unequal even to itself.
    bool operator==(const _SAMPLE_INFO_T& o) const {
        return dbIndex == o.dbIndex && timeStamp == o.timeStamp && temperature == o.temperature
            && accelerationInfo == o.accelerationInfo && calibrationStatus == o.calibrationStatus
            && pressureStatus == o.pressureStatus;
    }
    bool operator!=(const _SAMPLE_INFO_T& o) const { return !(*this == o); }
} SAMPLE_INFO_T;

// External and internal white each have the same four fields. The two times show by isValid()
// whether they were filled in; the numbers cannot, because 0 is also their default.
typedef struct _CALIBRATION_STATE_T {
    int nextExternalWhiteCal = 0;
    QDateTime lastExternalWhiteCal;
    float dTempExternalWhite = 0.0f;
    float referenceTempExternalWhite = 0.0f;
    int nextInternalWhiteCal = 0;
    QDateTime lastInternalWhiteCal;
    float dTempInternalWhite = 0.0f;
    float referenceTempInternalWhite = 0.0f;
} CALIBRATION_STATE_T;

typedef struct _MEMORY_INFO_T {
    int numMeasurements = 0;
    int maxNumMeasurements = 0;
    int numJobs = 0;
    int maxNumJobs = 0;
    int res1 = 0;
    int res2 = 0;
    int sysFlashUsed = 0;
    int sysFlashAvailable = 0;
    int sysRamUsed = 0;
    int sysRamAvailable = 0;
} MEMORY_INFO_T;

// Plain storage: setting one of the five fields recalculates none of the others, so a producer
// must fill every field that will be read.
typedef struct _LABCH_T {
    double l = 0.0;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double h = 0.0;
} LABCH_T;

typedef struct _LAB_T {
    double l = 0.0;
    double a = 0.0;
    double b = 0.0;
} LAB_T;

typedef struct _LCH_T {
    double l = 0.0;
    double c = 0.0;
    double h = 0.0;
} LCH_T;

typedef struct _TEXTURE_T {
    QString description;
    double simpleCoarseness = 0.0;
    double backGroundCoarseness = 0.0;
    double directionalCoarseness = 0.0;
    double sparkleArea = 0.0;
    double sparkleIntensity = 0.0;
    double sparkleGrade = 0.0;
    double sparkleDensity = 0.0;
    double res1 = 0.0;
    double res2 = 0.0;
    double res3 = 0.0;
    double res4 = 0.0;
} TEXTURE_T;

typedef struct _TEXTURE_PARAMETER_T {
    QString name;
    QString version;
    float value = 0.0f;
} TEXTURE_PARAMETER_T;

// The image and the buffer are set independently; nothing here decodes one into the other. Both
// types are implicitly shared, so copying the record does not copy the pixels or bytes until one
// side is modified.
typedef struct _IMAGE_CONTAINER_T {
    QImage image;
    QByteArray buffer;
} IMAGE_CONTAINER_T;

typedef struct _ERROR_DESCRIPTION_T {
    uint8_t priority = 0;
    int errorID = 0;
    int category = 0;
    QDateTime time;
    QString description;
} ERROR_DESCRIPTION_T;

// Signal level, channel and frequency are text, so sorting by them compares characters, with "10"
// before "9", unless they are converted first.
typedef struct _NETWORK_DESCRIPTION_T {
    QString SSID;
    QString MAC;
    QString Authentication;
    QString SignalLevel;
    QString Cell;
    QString Channel;
    QString Frequency;
    float Quality = 0.0f;
    // A flag only; the record has no field for the key itself.
    bool EncryptionKey = false;
    bool Known = false;
    bool Connected = false;
    int Priority = 0;
} NETWORK_DESCRIPTION_T;

typedef struct _DEVICE_INFO_T {
    QString serialNum;
    QString partNumber;
    QString revisionNum;
    QString productionDate;
    QString whitetileSerialNum;
    QString instrumentModel;
    QString certificationDate;
} DEVICE_INFO_T;

typedef struct _TEST {
    QString description;
    uint32_t deviceLocation = 0;
    uint32_t approxDuration = 0;
    uint32_t num = 0;
    uint32_t result = 0;
} TEST;

typedef struct _TAG_ITEM_T {
    QString tagID;
    QString tagText;
} TAG_ITEM_T;
// An alias, not a separate type: the two names are interchangeable, and a function cannot be
// overloaded on them.
typedef TAG_ITEM_T LANGUAGE_ITEM_T;

typedef struct _TAG_LIST_T {
    QVector<TAG_ITEM_T> tagItems;
    QString tagName;
} TAG_LIST_T;

// Iteration order is unspecified. Looking up a missing key with value() returns an empty string,
// so use contains() where a missing translation must be told from an empty one.
typedef QHash<QString, QString> TagNameTranslations;

// Kept apart from the child filters, so an entry's own texts can be copied or passed on without
// its whole subtree.
typedef struct _TAG_ENTRY_DATA_T {
    QString id;
    TagNameTranslations nameHash;
    QString displayName;
    QString filterName;
} TAG_ENTRY_DATA_T;

// Filters hold entries and entries hold filters, so one of them has to be declared before it is
// defined. QVector keeps its elements outside the record, which lets TAG_FILTER_T name the
// incomplete type; the entry must be complete before a filter is created or copied.
struct _TAG_ENTRY_T;
typedef struct _TAG_FILTER_T {
    QString name;
    TagNameTranslations filterNameHash;
    // Each entry may carry further filters, so the tree has no fixed depth and is walked
    // recursively until a vector is empty. Everything is held by value, so it cannot contain a
    // cycle.
    QVector<struct _TAG_ENTRY_T> entries;
} TAG_FILTER_T;

typedef struct _TAG_ENTRY_T {
    TAG_ENTRY_DATA_T data;
    QVector<TAG_FILTER_T> filters;
} TAG_ENTRY_T;

typedef QVector<TAG_FILTER_T> TagsArray;

typedef struct _TRANSLATION_T {
    QString id;
    TagNameTranslations translations;
} TRANSLATION_T;

// Until they are filled, both characters are the null QChar and the geometry is a null rectangle,
// which contains no point.
typedef struct _KEYPAD_BUTTON_T {
    QChar characterCap;
    QChar characterLow;
    QString description;
    QRect geometry;
    bool special = false;
} KEYPAD_BUTTON_T;

typedef QVector<KEYPAD_BUTTON_T> KeypadArray;

typedef struct _JOB_AVERAGING_INFO_T {
    JOB_AVERAGING_MODE_T mode = JOB_AVG_MODE_NONE;
    int smcGoodMeasurements = 0;
    int smcMaxMeasurements = 0;
    int averageNumber = 0;
} JOB_AVERAGING_INFO_T;

// Single precision, unlike the doubles of LAB_T and LCH_T, so values copied in are rounded to
// about seven significant digits.
typedef struct _COLORSPACE_OBJECT_T {
    float ColorVal1 = 0.0f;
    float ColorVal2 = 0.0f;
    float ColorVal3 = 0.0f;
    float ColorVal4 = 0.0f;
} COLORSPACE_OBJECT_T;

// All four forms exist side by side and nothing records which one was filled. The reader must know
// it from elsewhere, as 0 and empty are also the defaults.
typedef struct _PARAMETER_CONTENT_TYPES {
    int32_t parameterInt = 0;
    QString parameterString;
    QStringList paramterStringList;
    float parameterFloat = 0.0f;
} PARAMETER_CONTENT_TYPES;

typedef struct _PARSED_TIME_T {
    // Holds 0 to 255, so a full year does not fit: 2024 would be stored as 232. Producer and
    // reader must agree on an offset.
    uint8_t year = 0;
    // The defaults of 0 for month and day are no calendar date, so an unfilled record does not
    // convert to a valid QDate.
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
} PARSED_TIME_T;

typedef struct _StringLookupTableItem {
    QString item;
    int id = 0;
} StringLookupTableItem;

// --------------------------------------------------------------------- helpers

MODEL_TYPES_T Instrument_Get_Model_Type();
// The model determination at each synchronisation sets it (see the configuration command).
void Instrument_Set_Model_Type(MODEL_TYPES_T model);
// Follows the current model, so ask again after the model is set instead of keeping an earlier
// result.
unsigned int Instrument_Get_Num_Spectral_Angles();
unsigned int Instrument_Get_Num_Camera_Images();
// Depends on the image count: 56 for five images and 44 for six. Thumbnails are square, as the
// height function returns this width.
unsigned int Instrument_Get_Sample_Thumbnail_Width();
unsigned int Instrument_Get_Sample_Thumbnail_Height();
// Here 6 for numAngles returns the position as the angle and any other number selects the
// eleven-angle order: position 2 is REFL_D45_25 with 6 but REFL_D45_NEG_15 with 11. Pass the
// result of Instrument_Get_Num_Spectral_Angles.
REFL_ANGLE_T Instrument_Get_Angle_Low_To_High(unsigned int position, unsigned int numAngles);
REFL_ANGLE_T Instrument_Get_Angle_High_To_Low(unsigned int position, unsigned int numAngles);

// Waits while processing the calling thread's events, without spinning the CPU.
void Delay(unsigned int ms);
// Waits without processing events.
void DelayBlocking(unsigned int ms);

void setIpAddress(const QString& address);
QString getIpAddress();
void setIpPort(int port);
int getIpPort();

// True when a character lies outside ASCII: "é" (233) gives true, "Abc" and an empty string give
// false.
bool isString32(const QString& text);

// Lets QVariant carry these types. The macro needs complete types at global scope, so the list
// stands after all definitions.
Q_DECLARE_METATYPE(SYSTEM_STATE_T)
Q_DECLARE_METATYPE(BATTERY_STATUS_T)
Q_DECLARE_METATYPE(LANGUAGE_T)
Q_DECLARE_METATYPE(WIFI_STATUS_T)
Q_DECLARE_METATYPE(USB_STATUS_T)
Q_DECLARE_METATYPE(PRESSURE_SWITCH_T)
Q_DECLARE_METATYPE(ACCELEROMETER_ORIENTATION_T)
Q_DECLARE_METATYPE(TEST)
Q_DECLARE_METATYPE(NETWORK_DESCRIPTION_T)
Q_DECLARE_METATYPE(CALIBRATION_STATE_T)
Q_DECLARE_METATYPE(MEMORY_INFO_T)

#endif // INSTRUMENT_H

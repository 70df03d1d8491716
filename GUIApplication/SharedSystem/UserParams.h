#ifndef USERPARAMS_H
#define USERPARAMS_H

// In-memory mirror of the service's parameters and of the few settings only
// the user interface keeps. Reached from every thread; each call takes the
// unit's own recursive lock, which is innermost: nothing else is locked while
// it is held, so callers may hold any other lock of the system.

#include "Instrument.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class UserParams : public QObject
{
    Q_OBJECT

public:
    static constexpr unsigned int NUM_JOB_DEFAULT_TAGS = 50;

    static UserParams* instance();

    void Init();
    // Puts every member that has a default back to it and re-reads the language file.
    void setDefaults();

    void setLanguageCode(const QString& code);
    void setNumberFormat(const QString& pattern);
    void setDecimalPoint(const QString& point);
    void setPrecision(int precision);
    void setBeeperVolume(unsigned int volume);
    void setDisplayBrightness(unsigned int brightness);
    void setPowerDisplayOffTime(int seconds);
    void setPowerStandbyTime(int seconds);
    void setPowerOffTime(int seconds);
    void setWifiOn(bool on);
    void setAutoMeasure(bool on);
    void setAutoMeasureSwitchAvailable(bool available);
    void setAutoMeasureTimeout(float seconds);
    void setDisplayLABCH(bool on);
    void setOverridePressureSensors(bool on);
    void setDisplayRainbow(bool on);
    void setDisplayPreviewImages(bool on);
    void setDisplayTexture(bool on);
    void setDisplayTextureParameters(bool on);
    void setDisplaySelfTest(bool on);
    void setDisplayEditFreeText(bool on);
    void setAllowSync(bool allow);
    void setShowHazardWarningBanner(bool on);
    void setDisplayLABCH_MenuItem(bool on);
    void setDisplayOverridePressureSensorMenuItem(bool on);
    void setDisplayMeasurementModeSelectionMenuItem(bool on);
    void setDownloadedJobNameEditable(bool on);
    void setDownloadedJobAttributesEditable(bool on);
    void setUserFilterFile(bool on);
    void setEnableViewMeasurements(bool on);
    void setOrientationEnabled(bool on);
    void setWifiEnabled(bool on);
    void setSampleTempCheckEnabled(bool on);
    void setSampleTempCheckHighLimit(float limit);
    void setSampleTempCheckLowLimit(float limit);
    void setLabModeJob(const QString& jobName);
    void setMeasuringCircleID(const QString& id);
    void setCalibrationWarningTimeout(unsigned int timeout);
    void setPowerManagementSetting(unsigned int level);
    void setSampleViewModeEnabled(FUNCTION_TYPE_T type, bool enabled);
    void setIllumObs(COLOR_ILLUM_OBS_T illumObs);
    void setPressureSensitivity(PRESSURE_SENSOR_SENSITIVITY_T sensitivity);
    void setJobDefaultName(const QString& name);
    void setJobDefaultTag(unsigned int slot, unsigned int tagID);
    void setJobDefaultAvgInfo(JOB_AVERAGING_INFO_T info);
    void setJobDefaultSize(unsigned int size);
    void setDateFormat(const QString& format);
    void setTimeFormat(const QString& format);

    QString getLanguageCode() const;
    QString getDecimalPointString() const;
    int getPrecision() const;
    unsigned int getBeeperVolume() const;
    unsigned int getDisplayBrightness() const;
    int getPowerDisplayOffTime() const;
    int getPowerStandbyTime() const;
    int getPowerOffTime() const;
    bool getWifiOn() const;
    bool getAutoMeasure() const;
    bool getAutoMeasureSwitchAvailable() const;
    float getAutoMeasureTimeout() const;
    bool getDisplayLABCH() const;
    bool getOverridePressureSensors() const;
    bool getDisplayRainbow() const;
    bool getDisplayPreviewImages() const;
    bool getDisplayTexture() const;
    bool getDisplayTextureParameters() const;
    bool getDisplaySelfTest() const;
    bool getDisplayEditFreeText() const;
    bool getAllowSync() const;
    bool getShowHazardWarningBanner() const;
    bool getDisplayLABCH_MenuItem() const;
    bool getDisplayrOverridePressureSensoMenuItem() const;
    bool getDisplayMeasurementModeSelectionMenuItem() const;
    bool getDownloadedJobNameEditable() const;
    bool getDownloadedJobAttributesEditable() const;
    bool getUseFilterFile() const;
    bool getEnableViewMeasurements() const;
    bool getOrientationEnabled() const;
    bool getWifiEnabled() const;
    bool getSampleTempCheckEnabled() const;
    float getSampleTempCheckHighLimit() const;
    float getSampleTempCheckLowLimit() const;
    QString getLabModeJob() const;
    bool getLabModeEnabled() const;
    QString getMeasuringCircleID() const;
    unsigned int getCalibrationWarningTimeout() const;
    unsigned int getPowerManagementSetting() const;
    bool getSampleViewModeEnabled(FUNCTION_TYPE_T type) const;
    COLOR_ILLUM_OBS_T getIllumObs() const;
    PRESSURE_SENSOR_SENSITIVITY_T getPressureSensitivity() const;
    QString getJobDefaultName() const;
    unsigned int getJobDefaultTag(unsigned int slot) const;
    JOB_AVERAGING_INFO_T getJobDefaultAvgInfo() const;
    unsigned int getJobDefaultSize() const;
    QString getDateFormat() const;
    QString getTimeFormat() const;

private:
    UserParams();

    // Values before the first Init() are already the defaults (the language
    // code aside, which comes from its file), so a caller that reaches the
    // object early, e.g. for the colour of a sample, never sees zeros.
    QString m_LanguageCode = QStringLiteral("en");
    QString m_DecimalPoint = QStringLiteral(".");
    int m_Precision = 2;
    unsigned int m_BeeperVolume = 5;
    unsigned int m_DisplayBrightness = 0;
    int m_PowerDisplayOffTime = 60;
    int m_PowerStandbyTime = 1800;
    int m_PowerOffTime = 3600;
    bool m_WiFiOn = false;
    bool m_AutoMeasure = false;
    bool m_AutoMeasureSwitchDisplayed = false;
    float m_AutoMeasureTimeout = 1.0f;
    bool m_DisplayLABCH = true;
    bool m_OverridePressureSensors = false;
    bool m_DisplayRainbow = true;
    bool m_DisplayPreviewImages = true;
    bool m_DisplayTexture = true;
    bool m_DisplayTextureParameters = true;
    bool m_DisplaySelfTest = false;
    bool m_DisplayEditFreeText = false;
    bool m_bAllowSync = false;
    bool m_ShowHazardBanner = false;
    bool m_DisplayLABCH_MenuItem = false;
    bool m_DisplayOverridePressureSensorMenuItem = false;
    bool m_DisplayMeasurementModeSelectionMenuItem = false;
    bool m_DownloadedJobNameEditable = false;
    bool m_DownloadedJobAttributesEditable = false;
    bool m_bUseFilterFile = true;
    bool m_EnableViewMeasurements = false;
    bool m_OrientationEnabled = true;
    bool m_wifiEnabled = true;
    bool m_sampleTempCheckEnabled = false;
    float m_sampleTempCheckHighLimit = 0.0f;
    float m_sampleTempCheckLowLimit = 0.0f;
    QString m_LabModeJob;
    QString m_MeasuringCircleID;
    unsigned int m_UserCalibrationWarningTimeout = 8;
    unsigned int m_PowerManagementSetting = 4;
    bool m_SampleViewModesEnabled[FUNCTION_TYPES_ENUM_SIZE] = {true, true, true, true};
    COLOR_ILLUM_OBS_T m_IllumObs = COLOR_ILLUM_OBS_D65_10;
    PRESSURE_SENSOR_SENSITIVITY_T m_PressureSensorSensitivity = PRESSURE_SENSITIVITY_MEDIUM;
    QString m_JobDefaultName = QStringLiteral("NEW JOB");
    unsigned int m_JobDefaultTags[NUM_JOB_DEFAULT_TAGS] = {};
    JOB_AVERAGING_INFO_T m_JobDefaultAvgInfo{JOB_AVG_MODE_NONE, 3, 5, 5};
    unsigned int m_JobDefaultSize = 5;
    QString m_DateFormat = QStringLiteral("MM/dd/yy");
    QString m_TimeFormat = QStringLiteral("h:mm:ss ap");
};

// True for a name that is safe inside a file name: 1 to 16 letters, digits,
// '_' or '-'. Language codes and measuring-circle names follow this rule.
bool isPlainName(const QString& name);
// True for a language code that is safe inside a file name (isPlainName).
bool isValidLanguageCode(const QString& code);
// The code itself when valid, otherwise "en".
QString safeLanguageCode(const QString& code);

// Time first, a blank, then the date, in the user's formats.
QString convertDateTimeToString(const QDateTime& dateTime);
// The user's time format without seconds and without blanks, for the status-bar clock.
QString convertDateTimeToStatusBarString(const QDateTime& dateTime);

#endif

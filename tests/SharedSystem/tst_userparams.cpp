/*
 * Exercises the shared UserParams object through its setters and getters: value limits, text
 * handling, restoring of defaults, the language file on disk, date and time texts, and locking
 * under concurrent use. Qt Test runs a slot once per row that its _data partner supplies, and
 * init() runs before each of those runs. The cases share one UserParams instance and one language
 * file, so what a case leaves behind matters, and init() has to bring both back to a known state.
 * The file helpers reach the same path as the object, which lets a case plant or inspect what it
 * reads and writes.
 */
#include "TestSupport.h"

#include "DevicePath.h"
#include "UserParams.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <atomic>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

namespace {

// One bounded member seen through its setter and getter, as plain integers.
struct BoundedMember {
    // The value travels as long long so that one column type can hold -1 and 4294967295 alike; the
    // narrowing to the real parameter type happens inside the lambda.
    std::function<void(UserParams*, long long)> set;
    std::function<long long(UserParams*)> get;
};

// The table is built anew on each call, and its keys must match the "member" column in
// boundedSetter_data() letter for letter. The setters return nothing to the test, so whether a
// value was accepted is judged by reading it back.
QMap<QString, BoundedMember> boundedMembers()
{
    QMap<QString, BoundedMember> m;
    // The cast to unsigned int is where a negative row turns into a large one: -1 arrives at the
    // setter as 4294967295. An upper limit alone is therefore enough to reject it.
    m.insert(QStringLiteral("beeperVolume"),
             {[](UserParams* p, long long v) { p->setBeeperVolume(static_cast<unsigned int>(v)); },
              [](UserParams* p) { return static_cast<long long>(p->getBeeperVolume()); }});
    m.insert(QStringLiteral("displayBrightness"),
             {[](UserParams* p, long long v) { p->setDisplayBrightness(static_cast<unsigned int>(v)); },
              [](UserParams* p) { return static_cast<long long>(p->getDisplayBrightness()); }});
    m.insert(QStringLiteral("calibrationWarningTimeout"),
             {[](UserParams* p, long long v) { p->setCalibrationWarningTimeout(static_cast<unsigned int>(v)); },
              [](UserParams* p) { return static_cast<long long>(p->getCalibrationWarningTimeout()); }});
    m.insert(QStringLiteral("jobDefaultSize"),
             {[](UserParams* p, long long v) { p->setJobDefaultSize(static_cast<unsigned int>(v)); },
              [](UserParams* p) { return static_cast<long long>(p->getJobDefaultSize()); }});
    // Casting a plain integer to the enum lets a row pass a value outside the valid combinations,
    // which typed code would not normally produce.
    m.insert(QStringLiteral("illumObs"),
             {[](UserParams* p, long long v) { p->setIllumObs(static_cast<COLOR_ILLUM_OBS_T>(v)); },
              [](UserParams* p) { return static_cast<long long>(p->getIllumObs()); }});
    m.insert(QStringLiteral("pressureSensitivity"),
             {[](UserParams* p, long long v) { p->setPressureSensitivity(static_cast<PRESSURE_SENSOR_SENSITIVITY_T>(v)); },
              [](UserParams* p) { return static_cast<long long>(p->getPressureSensitivity()); }});
    m.insert(QStringLiteral("powerManagementSetting"),
             {[](UserParams* p, long long v) { p->setPowerManagementSetting(static_cast<unsigned int>(v)); },
              [](UserParams* p) { return static_cast<long long>(p->getPowerManagementSetting()); }});
    // Slot 0 / type 0 carry the "before" value; the row's value addresses the slot or type.
    m.insert(QStringLiteral("jobDefaultTagSlot"),
             {[](UserParams* p, long long v) { p->setJobDefaultTag(static_cast<unsigned int>(v), 7); },
              [](UserParams* p) {
                  // The loop runs to 60, past the 50 valid slots, and counts those holding the
                  // marker 7. init() has cleared the tags, so a stored write gives 1 and an
                  // ignored one gives 0. Slots 50 to 59 read as 0 and add nothing.
                  long long setSlots = 0;
                  for (unsigned int s = 0; s < 60; ++s)
                      setSlots += p->getJobDefaultTag(s) == 7 ? 1 : 0;
                  return setSlots;
              }});
    // Types are enabled by default, so the setter writes false to make a change visible; the
    // getter then counts disabled types.
    m.insert(QStringLiteral("sampleViewModeType"),
             {[](UserParams* p, long long v) { p->setSampleViewModeEnabled(static_cast<FUNCTION_TYPE_T>(v), false); },
              [](UserParams* p) {
                  long long disabled = 0;
                  // Ten types are probed, -2 to 7, of which 0 to 3 are valid. The six others read
                  // false and are counted even before a write, so this getter starts at 6 and
                  // gives 7 after one type is disabled. boundedSetter() subtracts that start
                  // value.
                  for (int t = -2; t < 8; ++t)
                      disabled += p->getSampleViewModeEnabled(static_cast<FUNCTION_TYPE_T>(t)) ? 0 : 1;
                  return disabled;
              }});
    return m;
}

// Resolved at every call instead of being held in a constant, since a constant at namespace scope
// would be computed before initTestCase() sets up the device root.
QString languageFile()
{
    return devicePath(QStringLiteral("/opt/GUI/Languages/default_language.bin"));
}

// Replaces the whole file. Truncate keeps the tail of a longer earlier code from surviving, and
// the QFile destructor closes the file on return, so the bytes are there for the next reader.
void writeLanguageFile(const QByteArray& content)
{
    QDir().mkpath(QFileInfo(languageFile()).absolutePath());
    QFile file(languageFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The marker text keeps an absent file apart from an empty one, which returns an empty array.
QByteArray readLanguageFile()
{
    QFile file(languageFile());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

} // namespace

// The order inside initTestCase() and init() carries the set-up for the other slots. A new case
// that changes a member without a default must have it reset in init(), or the change leaks into
// later cases.
class tst_UserParams : public QObject
{
    Q_OBJECT

private:
    // Borrowed from UserParams::instance() and not deleted here; a second call to instance() must
    // return the same pointer.
    UserParams* p = nullptr;

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // The zone is fixed before any row is built, because the epoch row in timeTexts_data()
        // converts to local time and expects UTC. tzset() makes the C library take up the changed
        // variable.
        qputenv("TZ", "UTC");
        tzset();
        // The device root has to exist before the first instance() call, so that the object is not
        // created ahead of the directory tree its file belongs in.
        TestSupport::makeTemporaryDeviceRoot();
        p = UserParams::instance();
        QVERIFY(p);
        QCOMPARE(UserParams::instance(), p);
    }

    void init()
    {
        // A language file left by the previous case must be gone before Init() runs. The directory
        // is created again because languageFileUnwritable() deletes it, and cases that save a code
        // need it.
        QFile::remove(languageFile());
        QDir().mkpath(QFileInfo(languageFile()).absolutePath());
        p->Init();
        // Members without a default are not reset by setDefaults; start each case clean.
        p->setDisplayBrightness(0);
        // setDefaults() leaves some slots alone, slot 10 for instance, so every slot is cleared by
        // hand. The tag counting in boundedMembers() relies on this.
        for (unsigned int s = 0; s < UserParams::NUM_JOB_DEFAULT_TAGS; ++s)
            p->setJobDefaultTag(s, 0);
    }

    void boundedSetter_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<long long>("before");
        QTest::addColumn<long long>("value");
        QTest::addColumn<long long>("expected");

        // Rows come in pairs around a limit: the last value stored and the first one refused.
        // "before" differs from "value", so a refused write is recognised by the old number still
        // being there, as with 101 leaving 50.
        QTest::newRow("beeper volume 0 stored") << "beeperVolume" << 50LL << 0LL << 0LL;
        QTest::newRow("beeper volume 100 stored") << "beeperVolume" << 50LL << 100LL << 100LL;
        QTest::newRow("beeper volume 101 ignored") << "beeperVolume" << 50LL << 101LL << 50LL;
        QTest::newRow("beeper volume 1000 ignored") << "beeperVolume" << 50LL << 1000LL << 50LL;
        QTest::newRow("beeper volume -1 (wraps huge) ignored") << "beeperVolume" << 50LL << -1LL << 50LL;
        QTest::newRow("brightness 0 stored") << "displayBrightness" << 50LL << 0LL << 0LL;
        QTest::newRow("brightness 100 stored") << "displayBrightness" << 50LL << 100LL << 100LL;
        QTest::newRow("brightness 101 ignored") << "displayBrightness" << 50LL << 101LL << 50LL;
        QTest::newRow("brightness -1 (wraps huge) ignored") << "displayBrightness" << 50LL << -1LL << 50LL;
        QTest::newRow("calibration warning 0 stored") << "calibrationWarningTimeout" << 8LL << 0LL << 0LL;
        QTest::newRow("calibration warning 24 stored") << "calibrationWarningTimeout" << 8LL << 24LL << 24LL;
        QTest::newRow("calibration warning 25 ignored") << "calibrationWarningTimeout" << 8LL << 25LL << 8LL;
        QTest::newRow("calibration warning -1 ignored") << "calibrationWarningTimeout" << 8LL << -1LL << 8LL;
        QTest::newRow("job size 0 stored") << "jobDefaultSize" << 5LL << 0LL << 0LL;
        QTest::newRow("job size 499 stored") << "jobDefaultSize" << 5LL << 499LL << 499LL;
        QTest::newRow("job size 500 ignored") << "jobDefaultSize" << 5LL << 500LL << 5LL;
        QTest::newRow("job size -1 ignored") << "jobDefaultSize" << 5LL << -1LL << 5LL;
        QTest::newRow("illum/obs A/2 stored") << "illumObs" << 9LL << 0LL << 0LL;
        QTest::newRow("illum/obs F12/10 stored") << "illumObs" << 9LL << 23LL << 23LL;
        QTest::newRow("illum/obs 24 ignored") << "illumObs" << 9LL << 24LL << 9LL;
        // OFF is a named enumerator, yet the setter must refuse it like any number outside 0 to
        // 23, so the earlier 9 stays.
        QTest::newRow("illum/obs OFF ignored") << "illumObs" << 9LL
                                                << static_cast<long long>(COLOR_ILLUM_OBS_OFF) << 9LL;
        QTest::newRow("illum/obs -1 ignored") << "illumObs" << 9LL << -1LL << 9LL;
        QTest::newRow("sensitivity off stored") << "pressureSensitivity" << 2LL << 0LL << 0LL;
        QTest::newRow("sensitivity high stored") << "pressureSensitivity" << 2LL << 3LL << 3LL;
        QTest::newRow("sensitivity 4 ignored") << "pressureSensitivity" << 2LL << 4LL << 2LL;
        QTest::newRow("sensitivity -1 ignored") << "pressureSensitivity" << 2LL << -1LL << 2LL;
        QTest::newRow("power level 0 stored") << "powerManagementSetting" << 2LL << 0LL << 0LL;
        QTest::newRow("power level 3 stored") << "powerManagementSetting" << 2LL << 3LL << 3LL;
        // This member differs from the others: too large a value is lowered to 3 instead of being
        // dropped. Starting from 2, a write of 4 gives 3, whereas ignoring it would leave 2. A -1
        // becomes 4294967295 and so also ends at 3.
        QTest::newRow("power level 4 clamped to 3") << "powerManagementSetting" << 2LL << 4LL << 3LL;
        QTest::newRow("power level 9 clamped to 3") << "powerManagementSetting" << 2LL << 9LL << 3LL;
        QTest::newRow("power level -1 (wraps huge) clamped to 3") << "powerManagementSetting" << 2LL << -1LL << 3LL;
        // "before" is unused for the slot and type rows: they count slots/types changed.
        QTest::newRow("tag slot 0 stored") << "jobDefaultTagSlot" << 0LL << 0LL << 1LL;
        QTest::newRow("tag slot 49 stored") << "jobDefaultTagSlot" << 0LL << 49LL << 1LL;
        QTest::newRow("tag slot 50 ignored") << "jobDefaultTagSlot" << 0LL << 50LL << 0LL;
        // This is the largest unsigned int, the same index that -1 would turn into, and it must
        // not reach the tag storage.
        QTest::newRow("tag slot huge ignored") << "jobDefaultTagSlot" << 0LL << 4294967295LL << 0LL;
        QTest::newRow("view type 0 stored") << "sampleViewModeType" << 0LL << 0LL << 1LL;
        QTest::newRow("view type 3 stored") << "sampleViewModeType" << 0LL << 3LL << 1LL;
        QTest::newRow("view type 4 ignored") << "sampleViewModeType" << 0LL << 4LL << 0LL;
        QTest::newRow("view type -1 ignored") << "sampleViewModeType" << 0LL << -1LL << 0LL;
    }

    void boundedSetter()
    {
        QFETCH(QString, member);
        QFETCH(long long, before);
        QFETCH(long long, value);
        QFETCH(long long, expected);

        const BoundedMember m = boundedMembers().value(member);
        // QMap::value() returns a default-built entry for an unknown key. Its std::function
        // members are empty, and calling one would throw, so a misspelt member name fails here
        // with a clear message.
        QVERIFY(m.set && m.get);
        if (member != QLatin1String("jobDefaultTagSlot") && member != QLatin1String("sampleViewModeType")) {
            m.set(p, before);
            // Confirms that the starting value really was stored; otherwise an "ignored" row could
            // pass or fail for the wrong reason.
            QCOMPARE(m.get(p), before);
        } else {
            // Counting rows: every out-of-range type reads false, so start from what reads false.
            const long long baseline = m.get(p);
            m.set(p, value);
            QCOMPARE(m.get(p) - baseline, expected);
            return;
        }
        m.set(p, value);
        QCOMPARE(m.get(p), expected);
    }

    // Getters must answer for an index outside the range with a neutral value, 0 or false, instead
    // of reading past the storage. The closing loop shows that the valid types read true after
    // init(), so false for the bad ones is not just the common state.
    void outOfRangeReads()
    {
        QCOMPARE(p->getJobDefaultTag(50), 0u);
        QCOMPARE(p->getJobDefaultTag(0xFFFFFFFFu), 0u);
        QCOMPARE(p->getSampleViewModeEnabled(FUNCTION_TYPES_ENUM_SIZE), false);
        QCOMPARE(p->getSampleViewModeEnabled(static_cast<FUNCTION_TYPE_T>(-1)), false);
        for (int t = 0; t < FUNCTION_TYPES_ENUM_SIZE; ++t)
            QVERIFY(p->getSampleViewModeEnabled(static_cast<FUNCTION_TYPE_T>(t)));
    }

    void numberFormat_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("point");
        QTest::addColumn<int>("precision");

        QTest::newRow("comma and three hashes") << ",###" << "," << 3;
        QTest::newRow("dot and one hash") << ".#" << "." << 1;
        QTest::newRow("0.0 takes its first character") << "0.0" << "0" << 2;
        // The first character becomes the decimal point, whatever it is, and precision is the
        // number of hashes anywhere in the pattern: 1 + 2 + 4 = 7 here. A pattern without a hash,
        // such as "0.0", gives 2.
        QTest::newRow("hashes counted over the whole pattern") << "#,##0.####" << "#" << 7;
        QTest::newRow("empty keeps the point, precision 2") << "" << ";" << 2;
    }

    void numberFormat()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, point);
        QFETCH(int, precision);

        // A point and a precision that no default uses are set first. The empty pattern must keep
        // ";" but still move the precision from 9 to 2, which shows that the two are handled
        // separately.
        p->setDecimalPoint(QStringLiteral(";"));
        p->setPrecision(9);
        p->setNumberFormat(pattern);
        QCOMPARE(p->getDecimalPointString(), point);
        QCOMPARE(p->getPrecision(), precision);
    }

    // An empty text means something different for each member: the decimal point and the time
    // format return to their defaults, while the date format stays empty. Lab mode has no switch
    // of its own here; it follows from whether the lab job name is empty.
    void textSetters()
    {
        p->setDecimalPoint(QString());
        QCOMPARE(p->getDecimalPointString(), QStringLiteral("."));

        p->setTimeFormat(QString());
        QCOMPARE(p->getTimeFormat(), QStringLiteral("h:mm:ss ap"));
        p->setTimeFormat(QStringLiteral("HH:mm"));
        QCOMPARE(p->getTimeFormat(), QStringLiteral("HH:mm"));

        p->setDateFormat(QString());
        QCOMPARE(p->getDateFormat(), QString());

        QVERIFY(!p->getLabModeEnabled());
        p->setLabModeJob(QStringLiteral("LAB"));
        QVERIFY(p->getLabModeEnabled());
        p->setLabModeJob(QString());
        QVERIFY(!p->getLabModeEnabled());
    }

    void measuringCircle_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");

        QTest::newRow("file name") << "circle1.png" << "/opt/GUI/Branding/circle1.png";
        QTest::newRow("empty gives the directory") << "" << "/opt/GUI/Branding/";
        QTest::newRow("parent reference refused") << ".." << "/opt/GUI/Branding/";
        QTest::newRow("path outside refused") << "../../etc/passwd" << "/opt/GUI/Branding/";
        QTest::newRow("subdirectory refused") << "a/b.png" << "/opt/GUI/Branding/";
        QTest::newRow("name without extension") << "circle_2-b" << "/opt/GUI/Branding/circle_2-b";
        QTest::newRow("blank refused") << "circle 1.png" << "/opt/GUI/Branding/";
        QTest::newRow("two dots refused") << "circle..png" << "/opt/GUI/Branding/";
        // The letters a to q alone make 17 characters, so the name is over the limit with or
        // without its extension.
        QTest::newRow("name over 16 characters refused") << "abcdefghijklmnopq.png" << "/opt/GUI/Branding/";
        QTest::newRow("non-ASCII letter refused") << QString::fromUtf8("cércle.png") << "/opt/GUI/Branding/";
    }

    // The getter returns a full path, not the ID. A refused ID yields the bare directory, the same
    // result as an empty one, so a caller cannot tell the two apart and no path leads out of the
    // directory.
    void measuringCircle()
    {
        QFETCH(QString, id);
        QFETCH(QString, expected);

        p->setMeasuringCircleID(id);
        QCOMPARE(p->getMeasuringCircleID(), devicePath(expected));
    }

    // Sets members to values unlike their defaults, calls setDefaults() once and checks two
    // groups: those that must keep the changed value and those that must return to the default. A
    // member that gains or loses a default has to move between the groups.
    void defaultsRestoreOnlyDefaultedMembers()
    {
        // As a synchronisation would leave them.
        p->setAllowSync(true);
        p->setDisplayLABCH_MenuItem(true);
        p->setDisplayOverridePressureSensorMenuItem(true);
        p->setDisplayMeasurementModeSelectionMenuItem(true);
        p->setDisplaySelfTest(true);
        p->setDisplayBrightness(70);
        p->setSampleTempCheckHighLimit(40.5f);
        p->setJobDefaultTag(10, 33);
        p->setPowerDisplayOffTime(5);
        p->setPowerStandbyTime(6);
        p->setPowerOffTime(7);
        p->setPowerManagementSetting(1);
        p->setJobDefaultName(QStringLiteral("X"));
        p->setJobDefaultTag(2, 44);
        p->setIllumObs(COLOR_ILLUM_OBS_A_2);
        p->setJobDefaultAvgInfo({JOB_AVG_MODE_SMC, 7, 9, 3});
        p->setSampleViewModeEnabled(FUNCTION_TEXTURE, false);
        p->setLabModeJob(QStringLiteral("LAB"));

        p->setDefaults();

        QVERIFY(p->getAllowSync());
        QVERIFY(p->getDisplayLABCH_MenuItem());
        QVERIFY(p->getDisplayrOverridePressureSensoMenuItem());
        QVERIFY(p->getDisplayMeasurementModeSelectionMenuItem());
        QVERIFY(p->getDisplaySelfTest());
        QCOMPARE(p->getDisplayBrightness(), 70u);
        QCOMPARE(p->getSampleTempCheckHighLimit(), 40.5f);
        // Tag slot 10 keeps its 33 while slot 2 goes back to 0 further down, so the tag slots are
        // not treated alike by setDefaults().
        QCOMPARE(p->getJobDefaultTag(10), 33u);

        QCOMPARE(p->getPowerDisplayOffTime(), 60);
        QCOMPARE(p->getPowerStandbyTime(), 1800);
        QCOMPARE(p->getPowerOffTime(), 3600);
        // The setter lowers anything above 3, so this 4 can come only from setDefaults(), not
        // through setPowerManagementSetting().
        QCOMPARE(p->getPowerManagementSetting(), 4u);
        QCOMPARE(p->getJobDefaultName(), QStringLiteral("NEW JOB"));
        QCOMPARE(p->getJobDefaultTag(2), 0u);
        QCOMPARE(p->getIllumObs(), COLOR_ILLUM_OBS_D65_10);
        const JOB_AVERAGING_INFO_T avg = p->getJobDefaultAvgInfo();
        QCOMPARE(avg.mode, JOB_AVG_MODE_NONE);
        QCOMPARE(avg.smcGoodMeasurements, 3);
        QCOMPARE(avg.smcMaxMeasurements, 5);
        QCOMPARE(avg.averageNumber, 5);
        QVERIFY(p->getSampleViewModeEnabled(FUNCTION_TEXTURE));
        QCOMPARE(p->getLabModeJob(), QString());
        QCOMPARE(p->getDecimalPointString(), QStringLiteral("."));
        QCOMPARE(p->getPrecision(), 2);
        QCOMPARE(p->getBeeperVolume(), 5u);
        QCOMPARE(p->getAutoMeasureTimeout(), 1.0f);
        QCOMPARE(p->getCalibrationWarningTimeout(), 8u);
        QCOMPARE(p->getPressureSensitivity(), PRESSURE_SENSITIVITY_MEDIUM);
        QCOMPARE(p->getJobDefaultSize(), 5u);
        QCOMPARE(p->getDateFormat(), QStringLiteral("MM/dd/yy"));
        QCOMPARE(p->getTimeFormat(), QStringLiteral("h:mm:ss ap"));
        QVERIFY(p->getDisplayLABCH() && p->getDisplayRainbow() && p->getDisplayPreviewImages());
        QVERIFY(p->getDisplayTexture() && p->getDisplayTextureParameters());
        QVERIFY(p->getUseFilterFile() && p->getOrientationEnabled() && p->getWifiEnabled());
        QVERIFY(!p->getWifiOn() && !p->getAutoMeasure() && !p->getOverridePressureSensors());
        QVERIFY(!p->getDownloadedJobNameEditable() && !p->getDownloadedJobAttributesEditable());
    }

    void languageFileRead_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("code");

        QTest::newRow("no file gives en") << false << QByteArray() << "en";
        QTest::newRow("de") << true << QByteArray("de") << "de";
        QTest::newRow("region code") << true << QByteArray("zh_CN") << "zh_CN";
        // Eight letters, a hyphen and seven digits make exactly 16 characters, the longest code
        // accepted; the next row has one digit more.
        QTest::newRow("16 characters kept") << true << QByteArray("abcdefgh-1234567") << "abcdefgh-1234567";
        QTest::newRow("17 characters fall back") << true << QByteArray("abcdefgh-12345678") << "en";
        // The content is not trimmed: a single trailing newline makes the code invalid, so the
        // file must hold the bare code.
        QTest::newRow("line end added by hand falls back") << true << QByteArray("de\n") << "en";
        QTest::newRow("path traversal falls back") << true << QByteArray("../../etc/x") << "en";
        QTest::newRow("empty file falls back") << true << QByteArray() << "en";
        QTest::newRow("8-bit letter falls back") << true << QByteArray("d\xe9") << "en";
    }

    void languageFileRead()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        QFETCH(QString, code);

        // "fr" is neither an expected result nor the fallback, so finding it afterwards would mean
        // that setDefaults() had not read the file. The setter also saves it, which is why the
        // remove() below must succeed.
        p->setLanguageCode(QStringLiteral("fr"));
        if (present)
            writeLanguageFile(content);
        else
            QVERIFY(QFile::remove(languageFile()));
        p->setDefaults();
        QCOMPARE(p->getLanguageCode(), code);
    }

    void languageFileWrite_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("storedCode");
        QTest::addColumn<QByteArray>("fileContent");

        // The comparison is byte for byte. A line end added on writing would fail here, and the
        // reader would then refuse the file.
        QTest::newRow("en written exactly") << "en" << "en" << QByteArray("en");
        QTest::newRow("longer code replaces shorter") << "pt_BR" << "pt_BR" << QByteArray("pt_BR");
        QTest::newRow("empty changes nothing") << "" << "de" << QByteArray("de");
        QTest::newRow("unsafe code falls back to en") << "../x" << "en" << QByteArray("en");
    }

    void languageFileWrite()
    {
        QFETCH(QString, code);
        QFETCH(QString, storedCode);
        QFETCH(QByteArray, fileContent);

        // Starting from a loaded "de" lets the empty row show that neither the member nor the file
        // changes, and lets the "../x" row show that both become "en" instead of keeping the old
        // code.
        writeLanguageFile("de");
        p->setDefaults();
        QCOMPARE(p->getLanguageCode(), QStringLiteral("de"));

        p->setLanguageCode(code);
        QCOMPARE(p->getLanguageCode(), storedCode);
        QCOMPARE(readLanguageFile(), fileContent);

        // The next start reads back what was written.
        p->setLanguageCode(QStringLiteral("it"));
        p->setDefaults();
        QCOMPARE(p->getLanguageCode(), QStringLiteral("it"));
    }

    void languageFileUnwritable()
    {
        // With the directory gone the save cannot succeed. The new code must still apply in
        // memory, and the setter must not create the directory itself.
        QVERIFY(QDir(QFileInfo(languageFile()).absolutePath()).removeRecursively());
        p->setLanguageCode(QStringLiteral("de"));
        QCOMPARE(p->getLanguageCode(), QStringLiteral("de"));
        QVERIFY(!QFile::exists(languageFile()));
    }

    void timeTexts_data()
    {
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QDateTime>("stamp");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("statusBar");

        const QDateTime afternoon(QDate(2023, 3, 3), QTime(14, 5, 9));
        const QDateTime midnight(QDate(2024, 12, 31), QTime(0, 0, 0));
        const QDateTime noon(QDate(2024, 1, 2), QTime(12, 30, 59));

        // The full text is time, blank, date. The status bar text is the time format without its
        // seconds and without the blank before am/pm, so "2:05:09 pm" becomes "2:05pm".
        QTest::newRow("defaults, afternoon") << "" << "MM/dd/yy" << afternoon << "2:05:09 pm 03/03/23" << "2:05pm";
        QTest::newRow("defaults, midnight") << "" << "MM/dd/yy" << midnight << "12:00:00 am 12/31/24" << "12:00am";
        QTest::newRow("defaults, noon") << "" << "MM/dd/yy" << noon << "12:30:59 pm 01/02/24" << "12:30pm";
        QTest::newRow("24 hours, day first") << "HH:mm:ss" << "dd.MM.yyyy" << afternoon << "14:05:09 03.03.2023"
                                             << "14:05";
        QTest::newRow("capital AP") << "hh:mm:ss AP" << "yyyy-MM-dd" << afternoon << "02:05:09 PM 2023-03-03"
                                    << "02:05PM";
        QTest::newRow("no seconds in format") << "H.mm" << "d/M" << afternoon << "14.05 3/3" << "14.05";
        // The separating blank stays even when the date is empty, hence the trailing blank in the
        // expected text.
        QTest::newRow("empty date pattern") << "H:mm:ss" << "" << afternoon << "14:05:09 " << "14:05";
        // 1677852309 is 14:05:09 on 3 March 2023 in UTC, so the row fails if the time zone set in
        // initTestCase() is not in force.
        QTest::newRow("epoch instant shown in UTC")
            << "HH:mm:ss" << "yyyy-MM-dd" << QDateTime::fromSecsSinceEpoch(1677852309).toLocalTime()
            << "14:05:09 2023-03-03" << "14:05";
    }

    void timeTexts()
    {
        QFETCH(QString, timeFormat);
        QFETCH(QString, dateFormat);
        QFETCH(QDateTime, stamp);
        QFETCH(QString, full);
        QFETCH(QString, statusBar);

        // An empty cell means that the default set up by init() is used. The date pattern is
        // passed on even when empty, because an empty date format is a valid setting of its own.
        if (!timeFormat.isEmpty())
            p->setTimeFormat(timeFormat);
        p->setDateFormat(dateFormat);
        QCOMPARE(convertDateTimeToString(stamp), full);
        QCOMPARE(convertDateTimeToStatusBarString(stamp), statusBar);
    }

    void lockKeepsRecordsWhole()
    {
        // Writers store records whose fields agree; a reader must never see a mixed one.
        std::atomic<bool> stop{false};
        std::atomic<int> torn{0};
        std::vector<std::thread> threads;
        for (int w = 0; w < 2; ++w) {
            // w is captured by value because the loop variable changes and goes out of scope while
            // the thread is still running.
            threads.emplace_back([&, w] {
                for (int i = 0; i < 20000; ++i) {
                    // Writer 0 alternates between 1 and 10, writer 1 between 2 and 11. The four
                    // values differ, so fields mixed from two writes are unequal, and the name
                    // switches between one and two digits.
                    const int v = (i % 2 == 0) ? w + 1 : w + 10;
                    p->setJobDefaultAvgInfo({JOB_AVG_MODE_SMC, v, v, v});
                    p->setJobDefaultName(QString::number(v));
                }
            });
        }
        threads.emplace_back([&] {
            while (!stop.load()) {
                const JOB_AVERAGING_INFO_T a = p->getJobDefaultAvgInfo();
                // setDefaults below stores the default record (mode NONE), itself whole.
                const bool whole = a.mode == JOB_AVG_MODE_NONE
                                       ? (a.smcGoodMeasurements == 3 && a.smcMaxMeasurements == 5 && a.averageNumber == 5)
                                       : (a.smcGoodMeasurements == a.smcMaxMeasurements
                                          && a.smcMaxMeasurements == a.averageNumber);
                // Mismatches are counted instead of checked with QCOMPARE in the thread, where a
                // failure would merely return from the lambda. The total is compared after the
                // threads have ended.
                if (!whole)
                    ++torn;
                (void)p->getJobDefaultName().size();
                // The reader also acts as a third writer, so the bulk reset competes with the
                // single setters for the same members.
                p->setDefaults();
            }
        });
        // The writers are joined before stop is set, so the reader keeps checking for as long as
        // they write. Joining the reader first would wait forever, as nothing would have told it
        // to stop.
        threads[0].join();
        threads[1].join();
        stop = true;
        threads[2].join();
        QCOMPARE(torn.load(), 0);
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file;
// without it the meta-object code would be missing at link time.
VELMARIN_TEST_GUILESS_MAIN(tst_UserParams)
#include "tst_userparams.moc"

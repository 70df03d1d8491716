// The state, configuration, version, error and device commands against a
// running service-sim.

#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "JobOutCommands.h"
#include "ParametersOutCommands.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemOutCommands.h"
#include "SystemStatus.h"
#include "TestSupport.h"

#include <QTest>

namespace {

// Builds an entry in one expression. The tests use it to put a recognisable old change (9, before,
// 9) into a status before a read.
SystemStatus::EntityChange change(int entity, const QString& id, int what)
{
    SystemStatus::EntityChange c;
    c.entity = entity;
    c.identifier1 = id;
    c.change = what;
    return c;
}

// Turns a list into one line, such as "(1007,Lack Grün,2) (5,S7,1)", so that a mismatch prints
// readable text. Order is kept, and an empty list gives an empty string.
QString describe(const QVector<SystemStatus::EntityChange>& changes)
{
    QStringList parts;
    for (const auto& c : changes)
        parts << QStringLiteral("(%1,%2,%3)").arg(c.entity).arg(c.identifier1).arg(c.change);
    return parts.join(QLatin1Char(' '));
}

// Picks a getter by the name in the data row. All values are widened to qint64, so negative
// counters and the 32 settings bits fit in the same column.
qint64 field(const SystemStatus& s, const QString& name)
{
    if (name == QLatin1String("state"))
        return s.getSystemState();
    if (name == QLatin1String("percent"))
        return s.getPercentComplete();
    if (name == QLatin1String("errors"))
        return s.getNumOfErrors();
    if (name == QLatin1String("battery"))
        return s.getBatteryState();
    if (name == QLatin1String("charge"))
        return s.getBatteryChargePercent();
    if (name == QLatin1String("wifi"))
        return s.getWifiState();
    if (name == QLatin1String("wifi level"))
        return s.getWifiLevel();
    if (name == QLatin1String("usb"))
        return s.getUSBState();
    if (name == QLatin1String("measure counter"))
        return s.getMeasureID();
    if (name == QLatin1String("job counter"))
        return s.getJobID();
    if (name == QLatin1String("settings counter"))
        return s.getSettingsID();
    if (name == QLatin1String("settings bits"))
        return s.getSettingsBits();
    // Ends the run, so a misspelt field name in a row cannot pass as a value of 0.
    qFatal("no field %s", qPrintable(name));
    return 0;
}

} // namespace

// All tests share one simulated service, so what one changes is still there for the next. init()
// clears faults, jobs, errors and pending changes; settings such as the model or the job limit are
// put back by the tests that alter them.
class tst_StateDeviceCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void stateFields_data();
    void stateFields();
    void stateTime();
    void entityChanges_data();
    void entityChanges();
    void countersMove_data();
    void countersMove();
    void stateCutShortKeepsTheChangeList();

    void memoryInfo_data();
    void memoryInfo();
    void memoryFollowsTheJobStore();

    void modelType_data();
    void modelType();

    void versions_data();
    void versions();
    void serialAndDeviceInfo();
    void deviceInfoWithOnlyTheUsedStrings();
    void capability_data();
    void capability();
    void brightnessAndVolume();
    void errorListAppendsAndResets();
    void interfaceVersion();
    void textureDisplayed();
    void unreadCommands();
    void filterFiles_data();
    void filterFiles();

private:
    void control(const QString& line) { m_sim.control(line); }
    QString lastPayload(long code);

    ServiceSimRunner m_sim;
};

void tst_StateDeviceCommands::initTestCase()
{
    // Set before the service starts, so warnings during start-up and connecting count as well.
    TestSupport::failOnUnexpectedWarnings();
    QVERIFY(ServiceLink::startAndConnect(m_sim));
}

void tst_StateDeviceCommands::init()
{
    // Faults go first, since one left over from an earlier test could hit the commands that
    // follow.
    control(QStringLiteral("clear-faults"));
    // Given no name, the command clears the whole job store; later tests count on starting with
    // zero jobs.
    QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_OK);
    control(QStringLiteral("clear-errors"));
    // Drain what earlier tests left for the next state reply.
    SystemStatus drained;
    // Must come last. A state reply reports pending changes once, so this read uses up those left
    // by earlier tests and by the clearing above.
    QCOMPARE(CmdOut_GetState(drained), STATUS_OK);
}

QString tst_StateDeviceCommands::lastPayload(long code)
{
    const QString answer = m_sim.sendControl(QStringLiteral("last 0x") + QString::number(code, 16));
    return answer.startsWith(QLatin1String("OK")) ? answer.mid(2).trimmed() : QStringLiteral("<none>");
}

void tst_StateDeviceCommands::stateFields_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("system state") << QStringList{"state state MEASURING"} << "state" << qint64(STATE_MEASURING);
    QTest::newRow("percent complete") << QStringList{"state percent 42"} << "percent" << qint64(42);
    // Two error lines are recorded, so the count in the state reply must be 2.
    QTest::newRow("error count") << QStringList{"error 2044 1 3 lamp", "error 17 2 1 cover"} << "errors"
                                 << qint64(2);
    QTest::newRow("battery state") << QStringList{"state battery 1"} << "battery" << qint64(BATTERY_STATUS_CHARGING_USB);
    QTest::newRow("battery charge") << QStringList{"state charge 63"} << "charge" << qint64(63);
    QTest::newRow("wifi state") << QStringList{"state wifi 2"} << "wifi" << qint64(WIFI_STATUS_ON_NO_CONNECTION);
    QTest::newRow("wifi level") << QStringList{"state wifi-level 4"} << "wifi level" << qint64(4);
    QTest::newRow("usb state") << QStringList{"state usb 1"} << "usb" << qint64(USB_STATUS_CONNECTED);
    QTest::newRow("measurement counter") << QStringList{"counter measure 0x1234"} << "measure counter"
                                         << qint64(0x1234);
    // The measurement and job counters are read as signed 16-bit numbers: 0xFFFF is 65535 - 65536
    // = -1.
    QTest::newRow("measurement counter FF FF is -1") << QStringList{"counter measure 0xFFFF"} << "measure counter"
                                                     << qint64(-1);
    // 0x8000 is the first value with the sign bit set: 32768 - 65536 = -32768. The next row takes
    // 0x7FFF, the largest that stays positive.
    QTest::newRow("job counter 0x8000 is negative") << QStringList{"counter job 0x8000"} << "job counter"
                                                    << qint64(-32768);
    QTest::newRow("job counter 0x7FFF stays positive") << QStringList{"counter job 0x7FFF"} << "job counter"
                                                       << qint64(32767);
    // Unlike the other two counters this one is not sign-extended: a byte of 255 must not turn
    // into -1.
    QTest::newRow("settings counter 255 stays 255") << QStringList{"counter settings 255"} << "settings counter"
                                                    << qint64(255);
    QTest::newRow("settings bits") << QStringList{"settings-bits 0x40008004"} << "settings bits"
                                   << qint64(0x40008004);
}

void tst_StateDeviceCommands::stateFields()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, field);
    QFETCH(qint64, expected);
    for (const QString& line : setup)
        control(line);
    SystemStatus status;
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    // The leading :: is needed because QFETCH has declared a local string called field, which
    // hides the function.
    QCOMPARE(::field(status, field), expected);
    // Undoes the row that sets MEASURING. It is sent after every row, as the test does not look at
    // which field was changed.
    control(QStringLiteral("state state INIT"));
}

void tst_StateDeviceCommands::stateTime()
{
    // Fixes the service's clock, so the time can be compared to the second. The expected value is
    // in local time.
    control(QStringLiteral("state clock 2023-05-15T10:30:07"));
    SystemStatus status;
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    QCOMPARE(status.getSystemTime(), QDateTime(QDate(2023, 5, 15), QTime(10, 30, 7), Qt::LocalTime));
    // Lets the clock follow real time again for the tests that come after.
    control(QStringLiteral("state clock now"));
}

// A setup line gives entity, change and then the identifier, which may contain spaces; the
// expected text has the identifier in the middle. So "entity 5 1 S7" reads back as (5,S7,1).
void tst_StateDeviceCommands::entityChanges_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none: the old list is replaced by an empty one") << QStringList() << QString();
    QTest::newRow("two, in wire order") << QStringList{QStringLiteral("entity 1007 2 Lack Grün"), "entity 5 1 S7"}
                                        << QStringLiteral("(1007,Lack Grün,2) (5,S7,1)");
    // A job added at the service is announced by its name, not by its id web_0007.
    QTest::newRow("a job added by the service") << QStringList{QStringLiteral("job-add web_0007 Kotflügel")}
                                                << QStringLiteral("(1007,Kotflügel,2)");
}

void tst_StateDeviceCommands::entityChanges()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, expected);
    for (const QString& line : setup)
        control(line);
    SystemStatus status;
    // Puts an old entry in first. In the row without changes only a list that is really replaced
    // comes out empty.
    status.setEntityChanges({change(9, QStringLiteral("before"), 9)});
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    QCOMPARE(describe(status.getEntityChanges()), expected);
    // Each change is reported once.
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    // The same object is read again, so this shows both that the service no longer sends the
    // changes and that the old ones are dropped from the list.
    QVERIFY(status.getEntityChanges().isEmpty());
}

// Jobs move the job counter, samples the job and measurement counters, and settings only the
// settings counter. A settings change also sets its own bit in the mask: 1u << 3 is 8 for the
// beeper volume, 1u << 2 is 4 for the brightness.
void tst_StateDeviceCommands::countersMove_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("jobDelta");
    QTest::addColumn<int>("measureDelta");
    QTest::addColumn<int>("settingsDelta");
    QTest::addColumn<uint>("bits");

    QTest::newRow("job added") << "add job" << 1 << 0 << 0 << 0u;
    QTest::newRow("samples measured") << "add samples" << 1 << 1 << 0 << 0u;
    QTest::newRow("sample deleted") << "delete sample" << 1 << 1 << 0 << 0u;
    QTest::newRow("beeper volume changed") << "volume" << 0 << 0 << 1 << (1u << 3);
    QTest::newRow("brightness changed") << "brightness" << 0 << 0 << 1 << (1u << 2);
    QTest::newRow("automatic measurement written") << "auto measure" << 0 << 0 << 1 << (1u << 20);
    QTest::newRow("nothing changed") << "none" << 0 << 0 << 0 << 0u;
}

void tst_StateDeviceCommands::countersMove()
{
    QFETCH(QString, action);
    QFETCH(int, jobDelta);
    QFETCH(int, measureDelta);
    QFETCH(int, settingsDelta);
    QFETCH(uint, bits);

    // Every row starts from a job with samples, so that there is something to add to or delete
    // from. This happens before the first state read and therefore does not count in the
    // differences.
    control(QStringLiteral("job-add web_0001 Tür"));
    control(QStringLiteral("job-samples 2 Tür"));
    unsigned int volume = 0;
    unsigned int brightness = 0;
    QCOMPARE(CmdOut_GetBeeperVolume(volume), STATUS_OK);
    QCOMPARE(CmdOut_GetDisplayBrightness(brightness), STATUS_OK);
    SystemStatus before;
    // Serves as the baseline and also takes up the changes caused by the preparation, so the
    // second read reports only the action.
    QCOMPARE(CmdOut_GetState(before), STATUS_OK);

    // The row "none" matches no branch: two reads in a row must show equal counters and no bits.
    if (action == QLatin1String("add job")) {
        control(QStringLiteral("job-add web_0002 Haube"));
    } else if (action == QLatin1String("add samples")) {
        control(QStringLiteral("job-samples 3 Tür"));
    } else if (action == QLatin1String("delete sample")) {
        QCOMPARE(CmdOut_DeleteSample(QStringLiteral("Tür"), 1), STATUS_OK);
    } else if (action == QLatin1String("volume")) {
        // Picks a value that differs from the current one and stays within 100, the highest volume
        // the service takes: 5 becomes 6, and 100 becomes 50.
        QCOMPARE(CmdOut_SetBeeperVolume(volume == 100 ? 50 : volume + 1), STATUS_OK);
    } else if (action == QLatin1String("brightness")) {
        QCOMPARE(CmdOut_SetDisplayBrightness(brightness == 100 ? 50 : brightness + 1), STATUS_OK);
    } else if (action == QLatin1String("auto measure")) {
        PARAMETER_CONTENT_TYPES value;
        value.parameterInt = 1;
        QCOMPARE(CmdOut_SetParameter(PARAMETER_AUTO_MEASURE, value), STATUS_OK);
    }

    SystemStatus after;
    QCOMPARE(CmdOut_GetState(after), STATUS_OK);
    // Cutting the difference to 16 bits makes it hold across a wrap: from 32767 to -32768 it is
    // -65535, which is 1 as a short.
    QCOMPARE(short(after.getJobID() - before.getJobID()), short(jobDelta));
    QCOMPARE(short(after.getMeasureID() - before.getMeasureID()), short(measureDelta));
    // The settings counter wraps at 8 bits: from 255 to 0 the difference is -255, and masked with
    // 0xFF it is 1.
    QCOMPARE(short((after.getSettingsID() - before.getSettingsID()) & 0xFF), short(settingsDelta));
    // The whole mask is compared, so a bit set for some other setting fails the row too.
    QCOMPARE(after.getSettingsBits(), bits);
}

void tst_StateDeviceCommands::stateCutShortKeepsTheChangeList()
{
    control(QStringLiteral("state percent 5"));
    SystemStatus status;
    // 99 marks the old value. Reading 61 afterwards shows that fields before the cut are taken
    // over even though the command fails.
    status.setPercentComplete(99);
    status.setEntityChanges({change(9, QStringLiteral("before"), 9)});
    // Queues a new change, so the complete reply would have replaced the old entry. After the cut
    // the old one must still be there.
    control(QStringLiteral("entity 1007 2 x"));
    control(QStringLiteral("state percent 61"));
    // Inside the fixed part: after the battery charge, before the Wi-Fi state.
    control(QStringLiteral("fault truncate keep=11 code=0x10000000 next=1"));
    QCOMPARE(CmdOut_GetState(status), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(status.getPercentComplete(), 61);
    QCOMPARE(describe(status.getEntityChanges()), QStringLiteral("(9,before,9)"));
}

// Ten values are the least that is accepted. Fewer give STATUS_DATA_INVALID_LENGTH, and extra ones
// are ignored, as the row with 12 shows.
void tst_StateDeviceCommands::memoryInfo_data()
{
    QTest::addColumn<int>("values");
    QTest::addColumn<uint>("result");
    QTest::newRow("9 values: too few, untouched") << 9 << uint(STATUS_DATA_INVALID_LENGTH);
    QTest::newRow("10 values") << 10 << uint(STATUS_OK);
    QTest::newRow("12 values: the first ten taken") << 12 << uint(STATUS_OK);
    QTest::newRow("no values") << 0 << uint(STATUS_DATA_INVALID_LENGTH);
}

void tst_StateDeviceCommands::memoryInfo()
{
    QFETCH(int, values);
    QFETCH(uint, result);
    control(QStringLiteral("set memory.values %1").arg(values));
    control(QStringLiteral("set memory.max_measurements 4321"));
    control(QStringLiteral("set memory.flash_total_kb 500000"));

    MEMORY_INFO_T info;
    // -7 stands in two fields, so the failing rows can show that the caller's structure was not
    // written to.
    info.numMeasurements = -7;
    info.sysRamAvailable = -7;
    QCOMPARE(CmdOut_GetMemoryInfo(info), STATUS_T(result));
    if (result != STATUS_OK) {
        QCOMPARE(info.numMeasurements, -7);
        QCOMPARE(info.sysRamAvailable, -7);
    } else {
        // Measurements and jobs are 0 because init() has emptied the job store.
        QCOMPARE(info.numMeasurements, 0);
        QCOMPARE(info.maxNumMeasurements, 4321);
        QCOMPARE(info.numJobs, 0);
        QCOMPARE(info.maxNumJobs, 50);
        QCOMPARE(info.res1, 0);
        QCOMPARE(info.res2, 0);
        QVERIFY(info.sysFlashUsed > 0);
        // The two flash values depend on the simulated store, but together they must give the
        // total of 500000 set above.
        QCOMPARE(info.sysFlashUsed + info.sysFlashAvailable, 500000);
        QVERIFY(info.sysRamUsed > 0);
        QVERIFY(info.sysRamAvailable > 0);
    }
    // Back to the ten values needed for a good reply, which the next memory test requires.
    control(QStringLiteral("set memory.values 10"));
}

void tst_StateDeviceCommands::memoryFollowsTheJobStore()
{
    control(QStringLiteral("job-add web_0011 A"));
    control(QStringLiteral("job-add web_0012 B"));
    // Three samples in A and one in B make the 4 measurements expected below. Deleting A must
    // leave 1 measurement and 1 job.
    control(QStringLiteral("job-samples 3 A"));
    control(QStringLiteral("job-samples 1 B"));
    control(QStringLiteral("set jobs.max 7"));
    MEMORY_INFO_T before;
    QCOMPARE(CmdOut_GetMemoryInfo(before), STATUS_OK);
    QCOMPARE(before.numMeasurements, 4);
    QCOMPARE(before.numJobs, 2);
    QCOMPARE(before.maxNumJobs, 7);

    QCOMPARE(CmdOut_DeleteJob(QStringLiteral("A")), STATUS_OK);
    MEMORY_INFO_T after;
    QCOMPARE(CmdOut_GetMemoryInfo(after), STATUS_OK);
    QCOMPARE(after.numMeasurements, 1);
    QCOMPARE(after.numJobs, 1);
    // Only the direction is checked, since the size of a job in flash is up to the service.
    QVERIFY(after.sysFlashUsed < before.sysFlashUsed);
    // Back to 50, the job limit that memoryInfo() expects.
    control(QStringLiteral("set jobs.max 50"));
}

// Where the read succeeds, the previous model differs from the expected one, so the result must
// have been written. Where it fails, the service holds the text of the other model, so taking that
// text over would show.
void tst_StateDeviceCommands::modelType_data()
{
    QTest::addColumn<int>("previous");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<int>("expected");

    // Removes a text set by an earlier row, so that the device.model setting decides what the
    // service reports.
    const QString reset = QStringLiteral("config-text reset");
    QTest::newRow("default model") << int(MODEL_REFINISH_MAPLE) << QStringList{reset, "set device.model 2"}
                                   << int(MODEL_REFINISH_KALMET);
    QTest::newRow("11-angle model chosen by the setting")
        << int(MODEL_REFINISH_MAPLE) << QStringList{reset, "set device.model 1"} << int(MODEL_REFINISH_ORVEX);
    QTest::newRow("text Orvex") << int(MODEL_REFINISH_KALMET) << QStringList{"config-text Orvex"}
                                << int(MODEL_REFINISH_ORVEX);
    // Only the exact text "Orvex" selects that model. Any other text that was read, even an empty
    // one or one that merely begins with it, selects Kalmet.
    QTest::newRow("text orvex: case counts") << int(MODEL_REFINISH_ORVEX) << QStringList{"config-text orvex"}
                                             << int(MODEL_REFINISH_KALMET);
    QTest::newRow("text ORVEX") << int(MODEL_REFINISH_ORVEX) << QStringList{"config-text ORVEX"}
                                << int(MODEL_REFINISH_KALMET);
    QTest::newRow("text longer than Orvex") << int(MODEL_REFINISH_ORVEX) << QStringList{"config-text Orvex 2"}
                                            << int(MODEL_REFINISH_KALMET);
    QTest::newRow("text Kalmet") << int(MODEL_REFINISH_ORVEX) << QStringList{"config-text Kalmet"}
                                 << int(MODEL_REFINISH_KALMET);
    QTest::newRow("empty text") << int(MODEL_REFINISH_ORVEX) << QStringList{"config-text"}
                                << int(MODEL_REFINISH_KALMET);
    // An unanswered or refused read says nothing about the instrument.
    QTest::newRow("failed read keeps Orvex")
        << int(MODEL_REFINISH_ORVEX) << QStringList{"config-text Kalmet", "fault status value=1 code=0x10000040 next=1"}
        << int(MODEL_REFINISH_ORVEX);
    QTest::newRow("failed read keeps Kalmet")
        << int(MODEL_REFINISH_KALMET) << QStringList{"config-text Orvex", "fault status value=0x501 code=0x10000040 next=1"}
        << int(MODEL_REFINISH_KALMET);
    // The exchange itself succeeds here, but the text is incomplete. That must count as a failed
    // read and not as "some other text", which would select Kalmet.
    QTest::newRow("reply cut short keeps Orvex")
        << int(MODEL_REFINISH_ORVEX) << QStringList{"config-text Kalmet", "fault truncate keep=6 code=0x10000040 next=1"}
        << int(MODEL_REFINISH_ORVEX);
}

void tst_StateDeviceCommands::modelType()
{
    QFETCH(int, previous);
    QFETCH(QStringList, setup);
    QFETCH(int, expected);
    // Sets the starting model directly, so a row does not depend on what the row before it left.
    Instrument_Set_Model_Type(MODEL_TYPES_T(previous));
    for (const QString& line : setup)
        control(line);
    Instrument_Determine_Model_Type();
    QCOMPARE(int(Instrument_Get_Model_Type()), expected);
    const bool orvex = expected == MODEL_REFINISH_ORVEX;
    // The angle count, image count and thumbnail width follow from the model alone: 11, 5 and 56
    // for Orvex, 6, 6 and 44 for Kalmet.
    QCOMPARE(Instrument_Get_Num_Spectral_Angles(), orvex ? 11u : 6u);
    QCOMPARE(Instrument_Get_Num_Camera_Images(), orvex ? 5u : 6u);
    QCOMPARE(Instrument_Get_Sample_Thumbnail_Width(), orvex ? 56u : 44u);
    // The request carries an si32 0.
    QCOMPARE(lastPayload(0x10000040), QStringLiteral("00000000"));
    // Later tests read the model from the device information, so both the text and the setting go
    // back to the default, model 2.
    control(QStringLiteral("clear-faults"));
    control(QStringLiteral("config-text reset"));
    control(QStringLiteral("set device.model 2"));
}

// The payload column is the request: the version type as a 32-bit number, low byte first, so type
// 8 for the kernel is 08000000.
void tst_StateDeviceCommands::versions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("expected");
    QTest::newRow("server") << int(VERSION_SERVER) << "01000000" << "4.12.3";
    QTest::newRow("user interface") << int(VERSION_GUI) << "00000000" << "1.0.1240";
    QTest::newRow("kernel") << int(VERSION_KERNAL) << "08000000" << "4.14.98";
    QTest::newRow("boot loader") << int(VERSION_BOOTLOADER) << "07000000" << "2019.07";
}

void tst_StateDeviceCommands::versions()
{
    QFETCH(int, type);
    QFETCH(QString, payload);
    QFETCH(QString, expected);
    // Filled beforehand, so that a command which returned success without writing the text would
    // be noticed.
    QString version = QStringLiteral("old");
    QCOMPARE(CmdOut_GetVersion(VERSION_TYPE_T(type), version), STATUS_OK);
    QCOMPARE(version, expected);
    QCOMPARE(lastPayload(0x60000000), payload);

    // A refused request leaves the text alone.
    control(QStringLiteral("fault status value=9 code=0x60000000 next=1"));
    QCOMPARE(CmdOut_GetVersion(VERSION_TYPE_T(type), version), STATUS_BAD_CMD_ARG);
    QCOMPARE(version, expected);
}

void tst_StateDeviceCommands::serialAndDeviceInfo()
{
    QString serial;
    QCOMPARE(CmdOut_GetSerialNum(serial), STATUS_OK);
    QCOMPARE(serial, QStringLiteral("VM-2319-0417"));

    // The model setting also decides the model name in the device information; the default, 2,
    // would give "Kalmet".
    control(QStringLiteral("set device.model 1"));
    DEVICE_INFO_T info;
    QCOMPARE(CmdOut_GetDeviceInfo(info), STATUS_OK);
    QCOMPARE(info.serialNum, QStringLiteral("VM-2319-0417"));
    QCOMPARE(info.partNumber, QStringLiteral("PN-40-1180"));
    QCOMPARE(info.revisionNum, QStringLiteral("Rev. D"));
    QCOMPARE(info.productionDate, QStringLiteral("2023-03-14"));
    QCOMPARE(info.whitetileSerialNum, QStringLiteral("WT-55120"));
    QCOMPARE(info.instrumentModel, QStringLiteral("Orvex"));
    QCOMPARE(info.certificationDate, QStringLiteral("2024-01-09"));
    control(QStringLiteral("set device.model 2"));
}

// The reply normally holds more than the program keeps. It is cut right behind the last used
// string: the command reports a format error, yet the seven strings before the cut must be filled
// in.
void tst_StateDeviceCommands::deviceInfoWithOnlyTheUsedStrings()
{
    // The seven strings the program keeps, and nothing after them.
    const QStringList used{"VM-2319-0417", "PN-40-1180", "Rev. D", "2023-03-14", "WT-55120", "Kalmet", "2024-01-09"};
    int bytes = 0;
    for (const QString& s : used)
        bytes += 4 + s.size();
    control(QStringLiteral("fault truncate keep=%1 code=0x400a0b20 next=1").arg(bytes));
    DEVICE_INFO_T info;
    QCOMPARE(CmdOut_GetDeviceInfo(info), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(info.serialNum, used.at(0));
    QCOMPARE(info.instrumentModel, used.at(5));
    QCOMPARE(info.certificationDate, used.at(6));
}

void tst_StateDeviceCommands::capability_data()
{
    QTest::addColumn<QString>("capability");
    QTest::addColumn<int>("setting");
    QTest::addColumn<uint>("result");
    QTest::addColumn<int>("value");
    QTest::newRow("Wi-Fi present") << "WIFI" << 1 << uint(STATUS_OK) << 1;
    QTest::newRow("Wi-Fi absent") << "WIFI" << 0 << uint(STATUS_OK) << 0;
    QTest::newRow("unknown capability") << "BLUETOOTH" << 1 << uint(STATUS_BAD_CMD_ARG) << -5;
}

void tst_StateDeviceCommands::capability()
{
    QFETCH(QString, capability);
    QFETCH(int, setting);
    QFETCH(uint, result);
    QFETCH(int, value);
    control(QStringLiteral("set device.wifi %1").arg(setting));
    // -5 is neither of the two real answers. It must survive when the service refuses an unknown
    // capability.
    int got = -5;
    QCOMPARE(CmdOut_GetCapability(capability, got), STATUS_T(result));
    QCOMPARE(got, value);
    // Puts the Wi-Fi capability back after the row that switched it off.
    control(QStringLiteral("set device.wifi 1"));
}

void tst_StateDeviceCommands::brightnessAndVolume()
{
    QCOMPARE(CmdOut_SetDisplayBrightness(80), STATUS_OK);
    // The brightness travels as a single byte: 80 is 0x50.
    QCOMPARE(lastPayload(0x400a0a30), QStringLiteral("50"));
    unsigned int brightness = 0;
    QCOMPARE(CmdOut_GetDisplayBrightness(brightness), STATUS_OK);
    QCOMPARE(brightness, 80u);

    // Only the low byte travels: 300 goes as 44.
    QCOMPARE(CmdOut_SetBeeperVolume(300), STATUS_OK);
    // 300 is 0x12c, and its low byte 0x2c is 44. The value follows a leading 00 byte, which the
    // read request below sends on its own.
    QCOMPARE(lastPayload(0x400a0a10), QStringLiteral("002c"));
    unsigned int volume = 0;
    QCOMPARE(CmdOut_GetBeeperVolume(volume), STATUS_OK);
    QCOMPARE(lastPayload(0x400a0a00), QStringLiteral("00"));
    QCOMPARE(volume, 44u);

    // The service refuses a volume above 100; the stored one stays.
    QCOMPARE(CmdOut_SetBeeperVolume(101), STATUS_BAD_CMD_ARG);
    QCOMPARE(CmdOut_GetBeeperVolume(volume), STATUS_OK);
    QCOMPARE(volume, 44u);
    QCOMPARE(CmdOut_SetBeeperVolume(5), STATUS_OK);
}

void tst_StateDeviceCommands::errorListAppendsAndResets()
{
    // The clock is fixed while the errors are recorded, so that their time stamps can be compared
    // exactly.
    control(QStringLiteral("state clock 2024-02-03T04:05:06"));
    control(QStringLiteral("error 2044 7 3 Lamp failure"));
    control(QStringLiteral("error -12 2 1 Überhitzung"));
    // No text follows the three numbers, and the error must still be listed, with an empty
    // description.
    control(QStringLiteral("error 5 1 0"));
    control(QStringLiteral("state clock now"));

    // Two entries stand in the list beforehand. This command appends, so they keep places 0 and 1
    // and the service's three errors follow, five in all.
    QVector<ERROR_DESCRIPTION_T> list(2);
    list[0].errorID = 1;
    list[1].errorID = 2;
    QCOMPARE(CmdOut_GetErrorDescriptions(list), STATUS_OK);
    QCOMPARE(list.size(), 5);
    QCOMPARE(list.at(0).errorID, 1);
    QCOMPARE(list.at(1).errorID, 2);
    QCOMPARE(list.at(2).errorID, 2044);
    QCOMPARE(list.at(2).category, 7);
    QCOMPARE(int(list.at(2).priority), 3);
    QCOMPARE(list.at(2).description, QStringLiteral("Lamp failure"));
    QCOMPARE(list.at(2).time, QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6), Qt::LocalTime));
    QCOMPARE(list.at(3).errorID, -12);
    QCOMPARE(list.at(3).description, QStringLiteral("Überhitzung"));
    QCOMPARE(list.at(4).description, QString());

    // Clears the errors at the service, not in the caller's list. That is why the count in a new
    // state reply and a read into an empty list are checked afterwards.
    QCOMPARE(CmdOut_ResetErrorDescriptions(), STATUS_OK);
    SystemStatus status;
    QCOMPARE(CmdOut_GetState(status), STATUS_OK);
    QCOMPARE(status.getNumOfErrors(), 0);
    QVector<ERROR_DESCRIPTION_T> empty;
    QCOMPARE(CmdOut_GetErrorDescriptions(empty), STATUS_OK);
    QVERIFY(empty.isEmpty());
}

void tst_StateDeviceCommands::interfaceVersion()
{
    QCOMPARE(CmdOut_SetInterfaceConfig(7), STATUS_OK);
    QCOMPARE(lastPayload(0x10000100), QStringLiteral("07000000"));
    // The version number must match: the service takes 7 and refuses the one just below it.
    QCOMPARE(CmdOut_SetInterfaceConfig(6), STATUS_BAD_CMD_ARG);
}

void tst_StateDeviceCommands::textureDisplayed()
{
    // Starts as false, so the true expected first must come from the reply.
    bool displayed = false;
    QCOMPARE(CmdOut_GetTextureDisplayed(displayed), STATUS_OK);
    QVERIFY(displayed);
    control(QStringLiteral("set device.texture_displayed 0"));
    QCOMPARE(CmdOut_GetTextureDisplayed(displayed), STATUS_OK);
    QVERIFY(!displayed);
    control(QStringLiteral("set device.texture_displayed 1"));
}

void tst_StateDeviceCommands::unreadCommands()
{
    // Their replies carry data the program does not read.
    QCOMPARE(CmdOut_GetBattery(), STATUS_OK);
    QCOMPARE(CmdOut_GetImageChannels(), STATUS_OK);
    QCOMPARE(CmdOut_GetSpectralChannels(), STATUS_OK);
    // Even without reading the data the command must look at the reply's status: any refusal here
    // has to reach the caller as STATUS_BAD_CMD_ARG.
    control(QStringLiteral("fault status value=4 code=0x400a0400 next=1"));
    QCOMPARE(CmdOut_GetBattery(), STATUS_BAD_CMD_ARG);
}

// Status 5 means that there is no file. This is no error, so the command returns STATUS_OK and
// leaves the buffer as it was, unlike status 1, which is reported as a refusal.
void tst_StateDeviceCommands::filterFiles_data()
{
    QTest::addColumn<bool>("translation");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<uint>("result");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray old("old");
    // Both requests get the same four rows; only the request code and the served document differ.
    for (bool translation : {false, true}) {
        const char* what = translation ? "translation" : "filter";
        const long code = translation ? 0x40020010 : 0x40020000;
        const QString codeText = QStringLiteral("code=0x") + QString::number(code, 16);
        QTest::addRow("%s: status 5, no file", what) << translation << "set device.filter_files 0" << uint(STATUS_OK)
                                                     << old;
        QTest::addRow("%s: served", what)
            << translation << "set device.filter_files 1" << uint(STATUS_OK)
            << (translation ? QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Translations/>")
                            : QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Filters/>"));
        QTest::addRow("%s: status 1", what) << translation << QStringLiteral("fault status value=1 next=1 ") + codeText
                                            << uint(STATUS_BAD_CMD_ARG) << old;
        // Three bytes are missing at the end, so the size stated in the reply exceeds what
        // follows. The incomplete document must not reach the caller.
        QTest::addRow("%s: size beyond the payload", what)
            << translation << QStringLiteral("fault truncate bytes=3 next=1 ") + codeText << uint(STATUS_BAD_CMD_FORMAT)
            << old;
    }
}

void tst_StateDeviceCommands::filterFiles()
{
    QFETCH(bool, translation);
    QFETCH(QString, setup);
    QFETCH(uint, result);
    QFETCH(QByteArray, expected);
    // Files are switched on first, since the fault rows need a service that would otherwise
    // deliver one. The row's own line comes second and may switch them off again.
    control(QStringLiteral("set device.filter_files 1"));
    control(setup);
    // The same text as in the data rows: finding it afterwards means that the command did not
    // touch the buffer.
    QByteArray xml("old");
    QCOMPARE(translation ? CmdOut_GetFilterTranslation(xml) : CmdOut_GetFilter(xml), STATUS_T(result));
    QCOMPARE(xml, expected);
    control(QStringLiteral("set device.filter_files 0"));
}

VELMARIN_TEST_GUILESS_MAIN(tst_StateDeviceCommands)
#include "tst_statedevicecommands.moc"

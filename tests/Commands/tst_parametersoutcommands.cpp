// The parameter and language commands against a running service-sim.

#include "CmdData.h"
#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "Job.h"
#include "JobOutCommands.h"
#include "ParametersOutCommands.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemOutCommands.h"
#include "TestSupport.h"

#include <QTest>

namespace {

// Writes parameters to a simulated service, reads them back, and checks the returned statuses, the
// decoded values and the exact request bytes. The table-driven test takes a parameter number and
// its value form, derives a value from both, and compares the request the service recorded with a
// payload built here. Every test talks to one shared simulator, steered by text control lines that
// arm faults or switch its language list. Those lines have to be sent before the command they are
// meant to affect. The order of the enumerators matters too, because they index the table of form
// names used for the row labels.
enum Form { String8, String32, List, Float, Int };

struct Named {
    PARAMETER_TYPE_T number;
    Form form;
};

// Every named parameter with the value form it travels in.
const Named kNamed[] = {
    {PARAMETER_NUMBER_FORMAT, String8},
    {PARAMETER_DATE_FORMAT, String8},
    {PARAMETER_TIME_FORMAT, String8},
    {PARAMETER_CALIBRATION_WARNING_TIME_IN_SECONDS, Int},
    {PARAMETER_DISPLAYED_CHANNELS, List},
    {PARAMETER_DEFAULT_ILLUMINANT, Int},
    {PARAMETER_DEFAULT_OBSERVER, Int},
    {PARAMETER_DEFAULT_JOB_NAME, String32},
    {PARAMETER_DEFAULT_MIN_NUMBER_OF_SAMPLES, Int},
    {PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, Int},
    {PARAMETER_DEFAULT_STANDBY_TIME, Int},
    {PARAMETER_DEFAULT_POWER_OFF_TIME, Int},
    {PARAMETER_DEFAULT_POWER_MANAGEMENT_LEVEL, Int},
    {PARAMETER_AUTO_MEASURE, Int},
    {PARAMETER_TEXT_MESSAGE, String32},
    {PARAMETER_DISPLAYED_IMAGE_CHANNELS, List},
    {PARAMETER_DISPLAYED_SPECTRAL_CHANNELS, List},
    {PARAMETER_ENABLE_VIEW_MEASUREMENTS_OF_COMPLETED_JOBS, Int},
    {PARAMETER_CURRENT_LANGUAGE_ID, String8},
    {PARAMETER_ORIENATION_ENABLED, Int},
    {PARAMETER_JOB_COMPLETION_TIME, Int},
    {PARAMETER_DISPLAY_LABCH, Int},
    {PARAMETER_DISPLAY_RAINBOW, Int},
    {PARAMETER_DISPLAY_PREVIEW_IMAGES, Int},
    {PARAMETER_SAMPLE_TEMP_CHECK_ACTIVE, Int},
    {PARAMETER_SAMPLE_TEMP_LIMIT_LOW, Float},
    {PARAMETER_SAMPLE_TEMP_LIMIT_HIGH, Float},
    {PARAMETER_AUTO_MEASURE_SWITCH_ON_UI, Int},
    {PARAMETER_DOWNLOADED_JOB_NAME_EDITABLE, Int},
    {PARAMETER_DOWNLOADED_JOB_ATTRIBUTES_EDITABLE, Int},
    {PARAMETER_DISPLAY_SELF_TEST, Int},
    {PARAMETER_SHOW_MENU_ITEM_DISPLAY_LABCH_SCREEN, Int},
    {PARAMETER_SHOW_MEASUREMENT_MODE_SELECTION, Int},
    {PARAMETER_SHOW_HAZARD_WARNING_BANNER, Int},
    {PARAMETER_DISPLAY_EDIT_FREE_TEXT, Int},
    {PARAMETER_TEXTURE_IMAGE_CONTENT_DATA_SELECTION, Int},
    {PARAMETER_AUTO_MEASURE_TIMEOUT, Float},
    {PARAMETER_OVERRIDE_PRESSURE_SENSORS, Int},
    {PARAMETER_MEASURING_CIRCLE_ID, String8},
    {PARAMETER_SHOW_MENU_ITEM_OVERRIDE_PRESSURE_SENSOR, Int},
    {PARAMETER_USE_FILTER_FILE, Int},
    {PARAMETER_MEASUREMENT_MODE, String8},
    {PARAMETER_SMC_GOOD_MEASUREMENTS, Int},
    {PARAMETER_SMC_MAX_MEASUREMENTS, Int},
    {PARAMETER_AVERAGING_NUMBER_OF_SAMPLES, Int},
    {PARAMETER_ONLINE_MODE_JOB, String8},
    {PARAMETER_WHITE_TRANSFER_REQUEST, Int},
    {PARAMETER_SYNC_JOB_TO_WEBSERVER, String8},
    {PARAMETER_BURN_IN_TEST, Int},
};

// A value of the parameter's form that differs from every default.
PARAMETER_CONTENT_TYPES valueFor(int number, Form form)
{
    // Each value carries the parameter number, so a reply holding some other parameter's value
    // would not compare equal. Only the member of the given form is filled in.
    PARAMETER_CONTENT_TYPES v;
    switch (form) {
    case String8:
        // The ä takes two bytes in UTF-8, so a length counted in characters instead of bytes would
        // show up.
        v.parameterString = QStringLiteral("Wert ä %1").arg(number);
        break;
    case String32:
        v.parameterString = QStringLiteral("Größe 日本 %1").arg(number);
        break;
    case List:
        // Two entries of different length, the second with a non-ASCII letter, so a wrong entry
        // length puts the rest of the list out of step.
        v.paramterStringList = QStringList{QStringLiteral("D45_15"), QStringLiteral("Ü%1").arg(number)};
        break;
    case Float:
        // A quarter is exact in binary, so the value survives the trip through a 32-bit float
        // unchanged.
        v.parameterFloat = float(number) + 0.25f;
        break;
    case Int:
        // Odd numbers give negative values, so the sign is exercised as well: 13 gives -(13 * 3 +
        // 1) = -40, while 4 would give 13. The number 65516 gives 196549, which does not fit in 16
        // bits.
        v.parameterInt = number % 2 ? -(number * 3 + 1) : number * 3 + 1;
        break;
    }
    return v;
}

// The request payload, built with the codec's writers.
QString requestHex(int number, Form form, const PARAMETER_CONTENT_TYPES& v)
{
    CmdData c;
    // Only the low 16 bits of the number travel, low byte first: 65516 is 0xFFEC and goes out as
    // ec ff.
    c.append_ui16(static_cast<unsigned short>(number & 0xFFFF));
    switch (form) {
    case String8:
        c.appendString(v.parameterString);
        break;
    case String32:
        c.appendString32(v.parameterString);
        break;
    case List:
        // The entry count comes first, then each entry with its own length. An empty list is
        // therefore just a count of 0.
        c.append_si32(v.paramterStringList.size());
        for (const QString& s : v.paramterStringList)
            c.appendString(s);
        break;
    case Float:
        c.append_f32(v.parameterFloat);
        break;
    case Int:
        c.append_si32(v.parameterInt);
        break;
    }
    // Two lower-case hex digits per byte, the same notation as the literal payloads in
    // writtenBytes_data, so both can be compared with what lastPayload returns.
    return QString::fromLatin1(c.getBuffer().toHex());
}

// A holder whose every member is set, to see which one a read changes.
PARAMETER_CONTENT_TYPES sentinel()
{
    // None of these can be mistaken for a value from valueFor: its floats end in .25 or .75, its
    // texts start with other words, and 0x5a5a (23130) is not of the form 3n + 1.
    PARAMETER_CONTENT_TYPES v;
    v.parameterInt = 0x5a5a;
    v.parameterString = QStringLiteral("sentinel");
    v.paramterStringList = QStringList{QStringLiteral("first")};
    v.parameterFloat = -99.5f;
    return v;
}

} // namespace

// The data tables have a column of this enum, and addColumn and QFETCH look the type up in Qt's
// metatype system. The macro has to stand outside any namespace, hence its place after the
// anonymous one.
Q_DECLARE_METATYPE(PARAMETER_TYPE_T)

class tst_ParametersOutCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before everything else, and init before each test function
    // and again for each data row.
    void initTestCase();
    void init();

    // Qt Test pairs a function with its table by the _data suffix, so the two have to be renamed
    // together.
    void everyParameterWrittenAndReadBack_data();
    void everyParameterWrittenAndReadBack();
    void writtenBytes_data();
    void writtenBytes();
    void webServerAddressIsReadAsText();
    void echoOfAnotherNumberIsNotCompared();
    void failedReadLeavesTheValue();
    void defaultsRestored();
    void languages();
    void languagesCountZeroEmptiesTheList();
    void languagesCutShortKeepsThoseRead();

private:
    // Passes no answer back to the caller. lastPayload needs the answer and goes through
    // sendControl instead.
    void control(const QString& line) { m_sim.control(line); }
    QString lastPayload(long code);

    // One simulator lives as long as the test object, so tests share it. A test that compares a
    // writable parameter writes it first and does not count on what an earlier test left.
    ServiceSimRunner m_sim;
};

void tst_ParametersOutCommands::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    Job::setTagLevelNameSource([](TAG_STATES_T) { return QString(); });
    // If this check fails, Qt Test skips the test functions, so none of them runs without a
    // connection.
    QVERIFY(ServiceLink::startAndConnect(m_sim));
}

void tst_ParametersOutCommands::init()
{
    // A test that stops at a failed check can leave a fault armed, which would then hit the first
    // matching command of the next test.
    control(QStringLiteral("clear-faults"));
    // languagesCountZeroEmptiesTheList switches the list to none. Without this reset,
    // languagesCutShortKeepsThoseRead, which runs after it, would not find the nine languages it
    // counts on.
    control(QStringLiteral("languages default"));
}

QString tst_ParametersOutCommands::lastPayload(long code)
{
    const QString answer = m_sim.sendControl(QStringLiteral("last 0x") + QString::number(code, 16));
    // Drops the two letters of OK and the blank after them: "OK 0d00" becomes "0d00".
    return answer.startsWith(QLatin1String("OK")) ? answer.mid(2).trimmed() : QStringLiteral("<none>");
}

void tst_ParametersOutCommands::everyParameterWrittenAndReadBack_data()
{
    QTest::addColumn<PARAMETER_TYPE_T>("number");
    QTest::addColumn<int>("form");
    // Indexed by Form, so the order has to follow the enumerators: List is 2 and picks "string
    // list".
    static const char* const formNames[] = {"8-bit string", "32-bit string", "string list", "float32", "si32"};
    for (const Named& p : kNamed)
        QTest::addRow("%d, %s", int(p.number), formNames[p.form]) << p.number << int(p.form);
}

void tst_ParametersOutCommands::everyParameterWrittenAndReadBack()
{
    QFETCH(PARAMETER_TYPE_T, number);
    QFETCH(int, form);
    // The form travels through the table as an int, because Form itself is not declared as a
    // metatype.
    const Form f = Form(form);
    const PARAMETER_CONTENT_TYPES value = valueFor(number, f);
    if (number == PARAMETER_SYNC_JOB_TO_WEBSERVER) {
        // Its value names the job to send.
        QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_OK);
        // The job gets the same text that is written as the parameter value below, so the value
        // names a job the service has.
        control(QStringLiteral("job-add web_0001 ") + value.parameterString);
    }

    QCOMPARE(CmdOut_SetParameter(number, value), STATUS_OK);
    // The expected bytes come from the same codec writers, so this shows that the right number,
    // form and member were chosen. The byte layout itself is pinned by the literals in
    // writtenBytes_data.
    QCOMPARE(lastPayload(0x400a0e10), requestHex(number, f, value));

    PARAMETER_CONTENT_TYPES read = sentinel();
    QCOMPARE(CmdOut_GetParameter(number, read), STATUS_OK);
    // A read request holds the number alone. The first four hex digits are its two bytes, so the
    // default value passed here has no effect; for 13 this is "0d00".
    QCOMPARE(lastPayload(0x400a0e00), requestHex(number, f, PARAMETER_CONTENT_TYPES()).left(4));
    // A fresh copy is needed for comparison, since the read has changed one member of the other.
    const PARAMETER_CONTENT_TYPES untouched = sentinel();
    // The member of the form is set; every other one is left as it was.
    QCOMPARE(read.parameterInt, f == Int ? value.parameterInt : untouched.parameterInt);
    QCOMPARE(read.parameterFloat, f == Float ? value.parameterFloat : untouched.parameterFloat);
    // Both string forms differ only on the wire and end up in the same member.
    QCOMPARE(read.parameterString,
             f == String8 || f == String32 ? value.parameterString : untouched.parameterString);
    // A list is appended to, not replaced.
    QCOMPARE(read.paramterStringList,
             f == List ? untouched.paramterStringList + value.paramterStringList : untouched.paramterStringList);
}

void tst_ParametersOutCommands::writtenBytes_data()
{
    QTest::addColumn<PARAMETER_TYPE_T>("number");
    QTest::addColumn<int>("intValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<uint>("result");

    // 13 is 0d 00, followed by the value 1 as four bytes, low byte first.
    QTest::newRow("13 with 1") << PARAMETER_AUTO_MEASURE << 1 << QString() << QStringList() << "0d0001000000"
                               << uint(STATUS_OK);
    QTest::newRow("65516 with 1: number as its low 16 bits")
        << PARAMETER_BURN_IN_TEST << 1 << QString() << QStringList() << "ecff01000000" << uint(STATUS_OK);
    // Splits into the number 0400, the count 02000000, then 01000000 41 for A and 01000000 42 for
    // B.
    QTest::newRow("4 with A and B") << PARAMETER_DISPLAYED_CHANNELS << 0 << QString() << QStringList{"A", "B"}
                                    << "04000200000001000000410100000042" << uint(STATUS_OK);
    // The length 3 counts characters, and each one then takes four bytes: 61000000 is the letter
    // a.
    QTest::newRow("7 with abc, 32-bit") << PARAMETER_DEFAULT_JOB_NAME << 0 << "abc" << QStringList()
                                        << "070003000000610000006200000063000000" << uint(STATUS_OK);
    // Here the length counts bytes: é is one character but c3 a9 in UTF-8, so the length is 2.
    QTest::newRow("18 with é, UTF-8") << PARAMETER_CURRENT_LANGUAGE_ID << 0 << QStringLiteral("é") << QStringList()
                                      << "120002000000c3a9" << uint(STATUS_OK);
    // Read-only on the service: the number alone goes, and is refused.
    QTest::newRow("3000: the number alone") << PARAMETER_WEBSERVER_ADDRESS << 5 << "http://x" << QStringList{"x"}
                                            << "b80b" << uint(STATUS_BAD_CMD_ARG);
    // 21 is not in kNamed, so no form is known for it and none of the members set in this row
    // reaches the wire.
    QTest::newRow("21, unnamed: the number alone")
        << PARAMETER_TYPE_T(21) << 5 << "x" << QStringList{"x"} << "1500" << uint(STATUS_BAD_CMD_ARG);
}

void tst_ParametersOutCommands::writtenBytes()
{
    QFETCH(PARAMETER_TYPE_T, number);
    QFETCH(int, intValue);
    QFETCH(QString, text);
    QFETCH(QStringList, list);
    QFETCH(QString, bytes);
    QFETCH(uint, result);
    PARAMETER_CONTENT_TYPES value;
    value.parameterInt = intValue;
    value.parameterString = text;
    value.paramterStringList = list;
    // Set for every row although no expected payload contains it, which shows that members outside
    // the parameter's form are not sent.
    value.parameterFloat = 3.5f;
    QCOMPARE(CmdOut_SetParameter(number, value), STATUS_T(result));
    // Holds for the refused rows too: the request does go out, and the refusal comes from the
    // service.
    QCOMPARE(lastPayload(0x400a0e10), bytes);
}

void tst_ParametersOutCommands::webServerAddressIsReadAsText()
{
    PARAMETER_CONTENT_TYPES value = sentinel();
    QCOMPARE(CmdOut_GetParameter(PARAMETER_WEBSERVER_ADDRESS, value), STATUS_OK);
    QCOMPARE(value.parameterString, QStringLiteral("https://sync.velmarin.example/api"));
    // The integer member stays as it was, so the value was taken as text only.
    QCOMPARE(value.parameterInt, sentinel().parameterInt);
}

void tst_ParametersOutCommands::echoOfAnotherNumberIsNotCompared()
{
    // The value is read in the form of the number asked for.
    PARAMETER_CONTENT_TYPES written;
    written.parameterString = QStringLiteral("HH:mm");
    QCOMPARE(CmdOut_SetParameter(PARAMETER_TIME_FORMAT, written), STATUS_OK);
    // The reply now names parameter 9 while its value is still the time format. The read succeeds
    // all the same, so STATUS_OK does not tell a caller that the number in the reply matches the
    // one asked for.
    control(QStringLiteral("parameter-echo 9"));
    PARAMETER_CONTENT_TYPES value = sentinel();
    QCOMPARE(CmdOut_GetParameter(PARAMETER_TIME_FORMAT, value), STATUS_OK);
    QCOMPARE(value.parameterString, QStringLiteral("HH:mm"));
    QCOMPARE(value.parameterInt, sentinel().parameterInt);
}

void tst_ParametersOutCommands::failedReadLeavesTheValue()
{
    // The status 0x200 here and the status 1 in languages() both reach the caller as
    // STATUS_BAD_CMD_ARG.
    control(QStringLiteral("fault status value=0x200 code=0x400a0e00 next=1"));
    // The same holder is used through to the end of this test. The last check expects "first"
    // still in front, so neither of the two refused reads may touch the list.
    PARAMETER_CONTENT_TYPES value = sentinel();
    QCOMPARE(CmdOut_GetParameter(PARAMETER_DATE_FORMAT, value), STATUS_BAD_CMD_ARG);
    QCOMPARE(value.parameterString, sentinel().parameterString);

    // Unnamed numbers are refused by the service.
    QCOMPARE(CmdOut_GetParameter(PARAMETER_TYPE_T(22), value), STATUS_BAD_CMD_ARG);

    // A list cut after its first entry keeps that entry appended.
    PARAMETER_CONTENT_TYPES written;
    written.paramterStringList = QStringList{QStringLiteral("eins"), QStringLiteral("zwei")};
    QCOMPARE(CmdOut_SetParameter(PARAMETER_DISPLAYED_IMAGE_CHANNELS, written), STATUS_OK);
    // Cutting one byte off the end spoils only "zwei"; "eins" is still complete and is appended
    // before the read fails.
    control(QStringLiteral("fault truncate bytes=1 code=0x400a0e00 next=1"));
    QCOMPARE(CmdOut_GetParameter(PARAMETER_DISPLAYED_IMAGE_CHANNELS, value), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(value.paramterStringList, (QStringList{QStringLiteral("first"), QStringLiteral("eins")}));
}

void tst_ParametersOutCommands::defaultsRestored()
{
    PARAMETER_CONTENT_TYPES value;
    value.parameterString = QStringLiteral("Mein Auftrag");
    QCOMPARE(CmdOut_SetParameter(PARAMETER_DEFAULT_JOB_NAME, value), STATUS_OK);
    // The text set above stays in the holder. It does no harm, since an integer parameter sends
    // only the integer member.
    value.parameterInt = 17;
    QCOMPARE(CmdOut_SetParameter(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, value), STATUS_OK);
    value.parameterString = QStringLiteral("SMC");
    QCOMPARE(CmdOut_SetParameter(PARAMETER_MEASUREMENT_MODE, value), STATUS_OK);
    // Taken after the three writes, so a change in the counter below comes from the reset and not
    // from them.
    SystemStatus before;
    QCOMPARE(CmdOut_GetState(before), STATUS_OK);

    QCOMPARE(CmdOut_SetParametersToDefaults(), STATUS_OK);
    QCOMPARE(lastPayload(0x400a1020), QString());

    PARAMETER_CONTENT_TYPES read;
    QCOMPARE(CmdOut_GetParameter(PARAMETER_DEFAULT_JOB_NAME, read), STATUS_OK);
    QCOMPARE(read.parameterString, QStringLiteral("NEW JOB"));
    QCOMPARE(CmdOut_GetParameter(PARAMETER_DEFAULT_DISPLAY_DIMMER_TIME, read), STATUS_OK);
    QCOMPARE(read.parameterInt, 60);
    QCOMPARE(CmdOut_GetParameter(PARAMETER_MEASUREMENT_MODE, read), STATUS_OK);
    QCOMPARE(read.parameterString, QStringLiteral("NONE"));

    // The program hears of it through the settings counter and bits.
    SystemStatus after;
    QCOMPARE(CmdOut_GetState(after), STATUS_OK);
    // Only a change is required, not a step of one, so the counter may move more than once during
    // the reset.
    QVERIFY(after.getSettingsID() != before.getSettingsID());
    // Each bit is tested on its own, so other settings bits may be set as well.
    QVERIFY(after.getSettingsBits() & (1u << 14));
    QVERIFY(after.getSettingsBits() & (1u << 16));
    QVERIFY(after.getSettingsBits() & (1u << 25));
}

void tst_ParametersOutCommands::languages()
{
    // Starts with one blank entry to show that the list is replaced. The string list of a
    // parameter is appended to instead.
    QVector<TAG_ITEM_T> list(1);
    QCOMPARE(CmdOut_GetLanguages(list), STATUS_OK);
    QStringList got;
    // Joins id and text, so a single comparison covers the ids, the texts, the order and the
    // number of languages.
    for (const TAG_ITEM_T& l : list)
        got << l.tagID + QLatin1Char('=') + l.tagText;
    QCOMPARE(got, (QStringList{QStringLiteral("en=English"), QStringLiteral("de=Deutsch"),
                               QStringLiteral("fr=Français"), QStringLiteral("es=Español"),
                               QStringLiteral("it=Italiano"), QStringLiteral("pt=Português"),
                               QStringLiteral("ja=日本語"), QStringLiteral("ko=한국어"),
                               QStringLiteral("zh=简体中文")}));

    control(QStringLiteral("fault status value=1 code=0x400a0900 next=1"));
    QCOMPARE(CmdOut_GetLanguages(list), STATUS_BAD_CMD_ARG);
    // After a refused request the nine languages from the first read are still there; the list is
    // not cleared up front.
    QCOMPARE(list.size(), 9);
}

void tst_ParametersOutCommands::languagesCountZeroEmptiesTheList()
{
    control(QStringLiteral("languages none"));
    // Three blank entries, so an empty result proves that a count of zero clears what the caller
    // passed in.
    QVector<TAG_ITEM_T> list(3);
    QCOMPARE(CmdOut_GetLanguages(list), STATUS_OK);
    QVERIFY(list.isEmpty());
}

void tst_ParametersOutCommands::languagesCutShortKeepsThoseRead()
{
    control(QStringLiteral("fault truncate bytes=1 code=0x400a0900 next=1"));
    QVector<TAG_ITEM_T> list;
    QCOMPARE(CmdOut_GetLanguages(list), STATUS_BAD_CMD_FORMAT);
    // The byte cut off belongs to the ninth and last language, so the eight before it are read
    // whole and kept despite the error status.
    QCOMPARE(list.size(), 8);
    QCOMPARE(list.last().tagText, QStringLiteral("한국어"));
}

VELMARIN_TEST_GUILESS_MAIN(tst_ParametersOutCommands)
#include "tst_parametersoutcommands.moc"

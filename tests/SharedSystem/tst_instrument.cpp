/*
 * Guards the numbers and small helper functions that the instrument code shares. Fixed values are
 * pinned by static assertions, so a shifted enumerator stops the build instead of failing a slot.
 * The slots then check the model-dependent counts, the angle orders, the string test, the default
 * address, the initial state of records and the two delay functions. The model type is global:
 * modelHelpers() sets it and then reads it back through getters that take no argument, and
 * cleanup() restores it afterwards.
 */
#include "Instrument.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTimer>

// The values travel on the wire or index tables: pin them.
static_assert(STATUS_TCP_TIMEOUT == 0x101 && STATUS_DATA_INVALID_LENGTH == 0x107, "link codes");
// Since both names have one value, a switch cannot hold a case for each of them.
static_assert(STATUS_TOO_MANY_SAMPLES == STATUS_SAMPLE_DOES_NOT_EXIST, "the service sends one value for both");
static_assert(STATUS_SAMPLE_INVALID_ANGLE == 0x522 && STATUS_IMAGE_DOES_NOT_EXIST == 0x540, "sample codes");
static_assert(STATUS_WIFI_BUSY == 0x301 && STATUS_CAL_MOVED_DURING_CAL == 0x408, "service codes");
// Pinning the last state together with the count catches an enumerator slipped in before it, which
// would move both numbers.
static_assert(STATE_SYSTEM_UPDATE == 9 && NUM_OF_SYSTEM_STATES == 10, "states");
static_assert(REFL_D15_NEG_45 == 6 && REFL_D15_80 == 10 && NUM_REFL_ANGLE_TYPES == 11, "angles");
static_assert(IMAGE_DIFFUSE == 5 && WAVELENGTH_700 == 30 && NUM_WAVELENGTHS == 31, "image angles, wavelengths");
static_assert(COLOR_ILLUM_OBS_D65_10 == 9 && COLOR_ILLUM_OBS_F12_10 == 23 && COLOR_ILLUM_OBS_OFF == 25, "illuminants");
static_assert(BATTERY_DISCHARGING == 6 && WIFI_STATUS_ON_STATIC == 3 && USB_STATUS_ON_NO_CONNECTION == 2, "power, radio");
static_assert(LANGUAGE_CUSTOM == 9 && JOB_AVG_MODE_GUI == 4 && MODEL_CEDAR == 3, "languages, jobs, models");
static_assert(VERSION_TOUCHSCREEN_DRIVER == 10 && POWER_FACTORY == 3 && SELF_TEST_DEVICE_LIFTED == 2, "versions");
static_assert(DENSITY_FILTER_INVALID == 6 && DEN_STATUS_T == 3 && IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE_PARAMETER == 4, "density");
static_assert(PARAMETER_USE_FILTER_FILE == 48 && PARAMETER_AVERAGING_NUMBER_OF_SAMPLES == 1013, "parameters");
static_assert(PARAMETER_SYNC_JOB_TO_WEBSERVER == 3100 && PARAMETER_BURN_IN_TEST == 65516, "parameters");
// Padding or a wider field would change the size and with it the layout on the wire.
static_assert(sizeof(PARSED_TIME_T) == 6, "six-byte wire time");

class TestInstrument : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each slot and each data row, also a failed one, so the model set by one row does
    // not reach the next.
    void cleanup() { Instrument_Set_Model_Type(MODEL_REFINISH_MAPLE); }

    void modelHelpers_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<uint>("spectral");
        QTest::addColumn<uint>("cameras");
        QTest::addColumn<uint>("thumb");
        // The u suffix is needed: a value streamed into a row must have exactly the type its
        // column was declared with.
        QTest::newRow("maple (default before sync)") << int(MODEL_REFINISH_MAPLE) << 6u << 6u << 44u;
        QTest::newRow("orvex: 11 angles, 5 images") << int(MODEL_REFINISH_ORVEX) << 11u << 5u << 56u;
        QTest::newRow("kalmet") << int(MODEL_REFINISH_KALMET) << 6u << 6u << 44u;
        QTest::newRow("cedar: 11 angles, 6 images") << int(MODEL_CEDAR) << 11u << 6u << 44u;
    }
    void modelHelpers()
    {
        QFETCH(int, model);
        Instrument_Set_Model_Type(static_cast<MODEL_TYPES_T>(model));
        QCOMPARE(Instrument_Get_Model_Type(), static_cast<MODEL_TYPES_T>(model));
        QFETCH(uint, spectral);
        QFETCH(uint, cameras);
        QFETCH(uint, thumb);
        QCOMPARE(Instrument_Get_Num_Spectral_Angles(), spectral);
        QCOMPARE(Instrument_Get_Num_Camera_Images(), cameras);
        // One column serves both width and height, so thumbnails are square for each model listed.
        QCOMPARE(Instrument_Get_Sample_Thumbnail_Width(), thumb);
        QCOMPARE(Instrument_Get_Sample_Thumbnail_Height(), thumb);
    }

    void angleOrder_data()
    {
        QTest::addColumn<uint>("position");
        QTest::addColumn<uint>("count");
        QTest::addColumn<int>("lowToHigh");
        QTest::addColumn<int>("highToLow");
        // The two orders mirror each other at their ends: what stands at position 0 in one stands
        // at position 10 in the other.
        QTest::newRow("11 angles, first") << 0u << 11u << int(REFL_D15_NEG_45) << int(REFL_D45_110);
        QTest::newRow("11 angles, position 2") << 2u << 11u << int(REFL_D45_NEG_15) << int(REFL_D45_75);
        QTest::newRow("11 angles, 15 series first at equal angle") << 3u << 11u << int(REFL_D15_15) << int(REFL_D45_45);
        QTest::newRow("11 angles, last") << 10u << 11u << int(REFL_D45_110) << int(REFL_D15_NEG_45);
        // Position 11 of 11 is one past the last angle, and both functions answer 0 for it.
        QTest::newRow("11 angles, beyond the end") << 11u << 11u << 0 << 0;
        // With 6 angles both functions hand back the position itself, so high to low does not
        // reverse anything here.
        QTest::newRow("6 angles unchanged") << 2u << 6u << 2 << 2;
        QTest::newRow("6 angles last") << 5u << 6u << 5 << 5;
    }
    void angleOrder()
    {
        QFETCH(uint, position);
        QFETCH(uint, count);
        QFETCH(int, lowToHigh);
        QFETCH(int, highToLow);
        QCOMPARE(int(Instrument_Get_Angle_Low_To_High(position, count)), lowToHigh);
        QCOMPARE(int(Instrument_Get_Angle_High_To_Low(position, count)), highToLow);
    }

    void string32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wide");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("ascii") << QStringLiteral("Job-1 ~") << false;
        // The upper edge of the narrow range: 127 still counts as narrow.
        QTest::newRow("del (127) is still ascii") << QString(QChar(127)) << false;
        // The accented letter would fit into one Latin-1 byte, yet the text counts as wide; the
        // border is ASCII, not eight bits.
        QTest::newRow("accented") << QStringLiteral("Café") << true;
        QTest::newRow("korean") << QStringLiteral("작업") << true;
        QTest::newRow("chinese") << QStringLiteral("样品") << true;
        QTest::newRow("japanese") << QStringLiteral("サンプル") << true;
    }
    void string32()
    {
        QFETCH(QString, text);
        QFETCH(bool, wide);
        QCOMPARE(isString32(text), wide);
    }

    void addressDefaults()
    {
        QCOMPARE(getIpAddress(), QStringLiteral("127.0.0.1"));
        QCOMPARE(getIpPort(), 6300);
    }

    void recordsAreValueInitialised()
    {
        // Both are declared without an initialiser, so they can be relied on to be equal only if
        // the type sets its own fields.
        SAMPLE_INFO_T a, b;
        QCOMPARE(a.dbIndex, 0);
        QVERIFY(a == b);
        // The changed field sits in a nested record, so the comparison has to reach into it.
        b.pressureStatus.Switch2 = 1;
        QVERIFY(a != b);
        MEMORY_INFO_T m;
        QCOMPARE(m.sysRamAvailable, 0);
        NETWORK_DESCRIPTION_T n;
        QVERIFY(!n.Known && !n.Connected && n.Priority == 0);
    }

    // At once: without running the event loop, so nothing waiting in it (a
    // posted call, a timer already due) runs meanwhile. How soon they return
    // is a figure for bench/bench_delay, not a bound a slow build must keep.
    void delayZeroReturnsAtOnce()
    {
        bool posted = false;
        bool timed = false;
        // The queued call and the expired timer both wait for the event loop; either flag turning
        // true would show that a delay ran it.
        QMetaObject::invokeMethod(this, [&posted] { posted = true; }, Qt::QueuedConnection);
        QTimer::singleShot(0, this, [&timed] { timed = true; });
        Delay(0);
        DelayBlocking(0);
        QVERIFY(!posted);
        QVERIFY(!timed);
        // Both were there to run.
        QTRY_VERIFY(posted && timed);
    }

    void delayProcessesEvents()
    {
        bool fired = false;
        // The timer is due well inside the 60 ms wait, so it fires in time only if Delay() handles
        // events meanwhile.
        QTimer::singleShot(10, this, [&] { fired = true; });
        QElapsedTimer t;
        t.start();
        Delay(60);
        QVERIFY(fired);
        // Only a lower bound is checked; an event arriving early must not cut the wait short.
        QVERIFY(t.elapsed() >= 60);
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestInstrument)
#include "tst_instrument.moc"

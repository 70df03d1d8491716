/*
 * Checks a value type that holds one snapshot of system state: what a new one contains, which
 * setters refuse a value, and how copies behave. Setters for enums and percentages drop a value
 * out of range and keep the old one; counts, ids, the wifi level and the settings bits are stored
 * as given. ClearContents() leads back to the values of a new object. Two snapshots never compare
 * equal, so the tests compare them getter by getter. One data-driven test covers all bounded
 * members through the Bounded adapter.
 */
#include "TestSupport.h"

#include "SystemStatus.h"

#include <QTest>

#include <functional>

namespace {

// One bounded setter and its getter, seen as plain integers.
struct Bounded {
    // Takes a plain int, so that a row can also pass a number outside the enum. The cast is done
    // in the lambda, and refusing the value is left to the setter under test.
    std::function<void(SystemStatus&, int)> set;
    std::function<int(const SystemStatus&)> get;
};

Bounded bounded(const QString& name)
{
    if (name == QLatin1String("systemState"))
        return {[](SystemStatus& s, int v) { s.setSystemState(static_cast<SYSTEM_STATE_T>(v)); },
                [](const SystemStatus& s) { return int(s.getSystemState()); }};
    if (name == QLatin1String("percentComplete"))
        return {[](SystemStatus& s, int v) { s.setPercentComplete(v); },
                [](const SystemStatus& s) { return s.getPercentComplete(); }};
    if (name == QLatin1String("batteryState"))
        return {[](SystemStatus& s, int v) { s.setBatteryState(static_cast<BATTERY_STATUS_T>(v)); },
                [](const SystemStatus& s) { return int(s.getBatteryState()); }};
    if (name == QLatin1String("batteryChargePercent"))
        return {[](SystemStatus& s, int v) { s.setBatteryChargePercent(v); },
                [](const SystemStatus& s) { return s.getBatteryChargePercent(); }};
    if (name == QLatin1String("wifiState"))
        return {[](SystemStatus& s, int v) { s.setWifiState(static_cast<WIFI_STATUS_T>(v)); },
                [](const SystemStatus& s) { return int(s.getWifiState()); }};
    // The USB state has no name check of its own: every name not matched above ends here. A new
    // bounded member needs its branch above this line, or its rows would test the USB state
    // instead.
    return {[](SystemStatus& s, int v) { s.setUSBState(static_cast<USB_STATUS_T>(v)); },
            [](const SystemStatus& s) { return int(s.getUSBState()); }};
}

} // namespace

class TestSystemStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void newStatusIsCleared()
    {
        // A new status stamps the current time into its system time and both last calibrations, so
        // the exact values are unknown. Reading the clock before and after the constructor gives
        // the range they must fall in.
        const QDateTime before = QDateTime::currentDateTime();
        const SystemStatus s;
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(s.getSystemState(), STATE_POWER_UP);
        QCOMPARE(s.getPercentComplete(), 0);
        QCOMPARE(s.getNumOfErrors(), 0);
        QVERIFY(s.getSystemTime() >= before && s.getSystemTime() <= after);
        // Cleared does not mean zero for every member: the battery counts as missing while its
        // charge reads 100.
        QCOMPARE(s.getBatteryState(), BATTERY_STATUS_MISSING);
        QCOMPARE(s.getBatteryChargePercent(), 100);
        QCOMPARE(s.getWifiState(), WIFI_STATUS_OFF);
        QCOMPARE(s.getWifiLevel(), 0);
        QCOMPARE(s.getUSBState(), USB_STATUS_OFF);
        QCOMPARE(s.getJobID(), short(0));
        QCOMPARE(s.getMeasureID(), short(0));
        QCOMPARE(s.getSettingsID(), short(0));
        // These limits are set for a new status and are not the defaults of the structure:
        // unboundedSetters() stores a fresh MEMORY_INFO_T and reads back 0 for maxNumJobs, not
        // 400.
        QCOMPARE(s.getMemInfo().maxNumMeasurements, 1000);
        QCOMPARE(s.getMemInfo().maxNumJobs, 400);
        QCOMPARE(s.getMemInfo().numJobs, 0);
        QCOMPARE(s.getMemInfo().sysRamAvailable, 0);
        const CALIBRATION_STATE_T cal = s.getCalState();
        QCOMPARE(cal.nextExternalWhiteCal, 0);
        QCOMPARE(cal.nextInternalWhiteCal, 0);
        QVERIFY(cal.lastExternalWhiteCal >= before && cal.lastExternalWhiteCal <= after);
        QVERIFY(cal.lastInternalWhiteCal >= before && cal.lastInternalWhiteCal <= after);
        QCOMPARE(cal.dTempExternalWhite, 0.0f);
        QCOMPARE(s.getSettingsBits(), 0u);
        QVERIFY(s.getEntityChanges().isEmpty());
    }

    void clearContentsResetsEverything()
    {
        SystemStatus s;
        // Each member checked below is first moved away from its cleared value; one left alone
        // would pass even if ClearContents() did not touch it.
        s.setSystemState(STATE_MEASURING);
        s.setNumOfErrors(3);
        s.setBatteryChargePercent(20);
        s.setJobID(-7);
        s.setSettingsBits(0x8000);
        // One entry with default content is enough, as only an empty list counts as cleared.
        s.setEntityChanges({SystemStatus::EntityChange()});
        s.ClearContents();
        QCOMPARE(s.getSystemState(), STATE_POWER_UP);
        QCOMPARE(s.getNumOfErrors(), 0);
        QCOMPARE(s.getBatteryChargePercent(), 100);
        QCOMPARE(s.getJobID(), short(0));
        QCOMPARE(s.getSettingsBits(), 0u);
        QVERIFY(s.getEntityChanges().isEmpty());
    }

    void boundedSetters_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("stored");
        // The rows sit on the edges of each range: the highest value accepted and the first one
        // refused, such as 9 and 10 for the system state or 2 and 3 for USB. Adding a value to one
        // of these enums moves its edge, and the rows have to move with it.
        QTest::newRow("state: system update (9)") << "systemState" << 9 << true;
        QTest::newRow("state: 10 ignored") << "systemState" << 10 << false;
        QTest::newRow("state: -1 ignored") << "systemState" << -1 << false;
        QTest::newRow("percent: 100") << "percentComplete" << 100 << true;
        QTest::newRow("percent: 101 ignored") << "percentComplete" << 101 << false;
        QTest::newRow("percent: -1 ignored") << "percentComplete" << -1 << false;
        QTest::newRow("battery: discharging (6)") << "batteryState" << 6 << true;
        QTest::newRow("battery: 7 ignored") << "batteryState" << 7 << false;
        // Both ends of the range belong to it: 0 is stored here, and 100 is what a new status
        // reports.
        QTest::newRow("charge: 0") << "batteryChargePercent" << 0 << true;
        QTest::newRow("charge: 101 ignored") << "batteryChargePercent" << 101 << false;
        QTest::newRow("charge: -5 ignored") << "batteryChargePercent" << -5 << false;
        QTest::newRow("wifi: static (3)") << "wifiState" << 3 << true;
        QTest::newRow("wifi: 4 ignored") << "wifiState" << 4 << false;
        QTest::newRow("usb: on, no connection (2)") << "usbState" << 2 << true;
        QTest::newRow("usb: 3 ignored") << "usbState" << 3 << false;
    }
    void boundedSetters()
    {
        QFETCH(QString, member);
        QFETCH(int, value);
        QFETCH(bool, stored);
        const Bounded m = bounded(member);
        SystemStatus s;
        m.set(s, 1); // a value every bounded member accepts
        QCOMPARE(m.get(s), 1);
        m.set(s, value);
        // Refused means unchanged, neither clamped nor reset. For percentComplete 101 the getter
        // must still give 1; clamping would give 100 and a reset 0.
        QCOMPARE(m.get(s), stored ? value : 1);
    }

    void systemTimeNeedsAValidDate()
    {
        SystemStatus s;
        const QDateTime set(QDate(2025, 1, 2), QTime(3, 4, 5));
        s.setSystemTime(set);
        QCOMPARE(s.getSystemTime(), set);
        // A default QDateTime is null and therefore invalid, so the earlier time has to stay.
        s.setSystemTime(QDateTime());
        QCOMPARE(s.getSystemTime(), set);
        // The other kind of invalid time: it is not left blank, but 30 February does not exist, so
        // the date is invalid and makes the whole value invalid although 01:00 is a proper time.
        s.setSystemTime(QDateTime(QDate(2025, 2, 30), QTime(1, 0)));
        QCOMPARE(s.getSystemTime(), set);
    }

    void unboundedSetters()
    {
        SystemStatus s;
        s.setNumOfErrors(-2);
        s.setWifiLevel(-70);
        // The two ids take the lowest and the highest value of a 16-bit short, so neither a range
        // check nor a sign rule can be in the way.
        s.setJobID(-32768);
        s.setMeasureID(32767);
        s.setSettingsID(5);
        // All 32 bits are set, which a signed or narrower member would not give back unchanged.
        s.setSettingsBits(0xFFFFFFFFu);
        MEMORY_INFO_T mem;
        mem.numJobs = 12;
        s.setMemInfo(mem);
        CALIBRATION_STATE_T cal;
        cal.nextInternalWhiteCal = 3600;
        s.setCalState(cal);
        QCOMPARE(s.getNumOfErrors(), -2);
        QCOMPARE(s.getWifiLevel(), -70);
        QCOMPARE(s.getJobID(), short(-32768));
        QCOMPARE(s.getMeasureID(), short(32767));
        QCOMPARE(s.getSettingsID(), short(5));
        QCOMPARE(s.getSettingsBits(), 0xFFFFFFFFu);
        QCOMPARE(s.getMemInfo().numJobs, 12);
        // Storing the structure replaces all of it: a new status has 400 here, and the 0 comes
        // from the fresh mem, of which only numJobs was set. To change one field, read the
        // structure, edit it and store it again.
        QCOMPARE(s.getMemInfo().maxNumJobs, 0);
        QCOMPARE(s.getCalState().nextInternalWhiteCal, 3600);
    }

    void snapshotsNeverCompareEqual()
    {
        const SystemStatus a;
        const SystemStatus copy(a);
        SystemStatus assigned;
        assigned = a;
        // Even an object and itself are unequal. Code that relies on ==, such as
        // QVector::contains() or QCOMPARE on two snapshots, can therefore never find a match.
        QVERIFY(!(a == a));
        QVERIFY(!(a == copy));
        QVERIFY(!(copy == a));
        QVERIFY(!(assigned == a));
        QVERIFY(!(SystemStatus() == SystemStatus()));
    }

    void entityChangesAndCopies()
    {
        const SystemStatus::EntityChange blank;
        QCOMPARE(blank.entity, 0);
        QCOMPARE(blank.identifier1, QString());
        QCOMPARE(blank.change, 0);

        SystemStatus original;
        SystemStatus::EntityChange c;
        c.entity = 2;
        c.identifier1 = QStringLiteral("JOB_7");
        c.change = 1;
        original.setEntityChanges({c});
        original.setNumOfErrors(1);

        SystemStatus copy(original);
        // A local list: changing it leaves the copy as it is until setEntityChanges() stores it.
        QVector<SystemStatus::EntityChange> changed = copy.getEntityChanges();
        changed[0].identifier1 = QStringLiteral("JOB_8");
        changed.append(c);
        copy.setEntityChanges(changed);
        copy.setNumOfErrors(4);
        // The original keeps its one entry JOB_7 and its error count of 1, while the copy ends
        // with two entries, JOB_8 and the appended JOB_7. Copies must not share changes, even
        // though QVector shares its data until one side writes.
        QCOMPARE(original.getEntityChanges().size(), 1);
        QCOMPARE(original.getEntityChanges().first().identifier1, QStringLiteral("JOB_7"));
        QCOMPARE(original.getNumOfErrors(), 1);
        QCOMPARE(copy.getEntityChanges().size(), 2);
    }

    void travelsInAVariant()
    {
        SystemStatus s;
        s.setPercentComplete(42);
        const QVariant v = QVariant::fromValue(s);
        // value() gives a default-constructed status when the types do not match, and that one
        // would report 0; the 42 proves that the content made the trip.
        QCOMPARE(v.value<SystemStatus>().getPercentComplete(), 42);
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestSystemStatus)
#include "tst_systemstatus.moc"

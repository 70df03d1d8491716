/*
 * Checks how a state reply is decoded into a SystemStatus, working on packets built in memory,
 * with no service behind them. StateReply holds one value per wire field and packet() serialises
 * them; a test alters the fields it cares about, passes the packet through read(), and compares
 * the status getters with what went in. read() turns a thrown STATUS_T into a return value, so
 * good and broken replies are checked alike. Tests on the change list start from a status that
 * already has an entry, which shows whether the list was replaced or left alone.
 */
#include "CmdData.h"
#include "SystemOutCommands.h"
#include "SystemStatus.h"
#include "TestSupport.h"

#include <QTest>

namespace {

// The fixed 34 bytes of a state reply, then the count and the entries.
struct StateReply {
    quint8 state = STATE_INIT;
    quint8 percent = 40;
    quint8 errors = 2;
    // The first byte counts years from 1900 and the second counts months from zero: 0x7B is 123,
    // giving 2023, and 04 is May.
    QByteArray time = QByteArray::fromHex("7B040F0A1E00"); // 15 May 2023 10:30:00
    quint8 battery = BATTERY_STATUS_FULL;
    quint8 charge = 87;
    quint8 wifi = WIFI_STATUS_CONNECTED;
    quint8 wifiLevel = 3;
    quint8 usb = USB_STATUS_CONNECTED;
    quint16 measure = 0x1234;
    quint16 job = 0x0102;
    quint8 settings = 200;
    quint32 settingsBits = 0x00010004;
    // Set apart from changes.size() on purpose, so that a test can announce more entries than the
    // packet carries.
    quint32 count = 0;
    QVector<SystemStatus::EntityChange> changes;

    // The order and width of these appends are the wire format the reader is held to. Up to and
    // including the count they add up to 34 bytes; each change then adds its entity, string and
    // change value.
    CmdData packet() const
    {
        CmdData p;
        p.append_ui8(char(state));
        p.append_ui8(char(percent));
        p.append_ui8(char(errors));
        p.appendBuffer(time);
        p.append_ui8(char(battery));
        p.append_ui8(char(charge));
        p.append_ui8(char(wifi));
        p.append_ui8(char(wifiLevel));
        p.append_ui8(char(usb));
        // This value and the three 9s further down fill places in the layout that no test compares
        // with a getter. They must stay, or the fields after them would shift.
        p.append_ui32(0xdeadbeef);
        p.append_ui16(measure);
        p.append_ui16(job);
        p.append_ui8(char(settings));
        p.append_ui8(9);
        p.append_ui8(9);
        p.append_ui8(9);
        p.append_ui32(settingsBits);
        p.append_ui32(count);
        for (const auto& c : changes) {
            p.append_si32(c.entity);
            p.appendString(c.identifier1);
            p.append_si32(c.change);
        }
        return p;
    }
};

SystemStatus::EntityChange change(int entity, const QString& id, int what)
{
    SystemStatus::EntityChange c;
    c.entity = entity;
    c.identifier1 = id;
    c.change = what;
    return c;
}

SystemStatus statusWithOneChange()
{
    SystemStatus s;
    s.setEntityChanges({change(9, QStringLiteral("before"), 9)});
    return s;
}

// Works on a copy because the reader takes a packet it may modify. The status is the caller's own
// object, so whatever was stored before a throw can still be inspected.
STATUS_T read(const CmdData& packet, SystemStatus& status)
{
    CmdData reply = packet;
    try {
        readStateReply(reply, status);
    } catch (STATUS_T code) {
        return code;
    }
    return STATUS_OK;
}

} // namespace

// The class is declared in a .cpp file, so the .moc include at the end is needed for its Q_OBJECT
// code.
class tst_SystemOutCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void stateReplyFillsEveryField();
    void stateReplyWithoutChangesEmptiesTheList();
    void stateReplyCounterSignedness();
    void stateReplyChangesInWireOrder();
    void stateReplyCutShort_data();
    void stateReplyCutShort();
    void stateOutOfRangeIsIgnored();
};

void tst_SystemOutCommands::stateReplyFillsEveryField()
{
    SystemStatus status;
    const CmdData packet = StateReply().packet();
    // Guards the builder itself: a wrong width in packet() shows up here before the reader is
    // blamed.
    QCOMPARE(packet.getPacketlength(), 34L);
    QCOMPARE(read(packet, status), STATUS_OK);
    QCOMPARE(status.getSystemState(), STATE_INIT);
    QCOMPARE(status.getPercentComplete(), 40);
    QCOMPARE(status.getNumOfErrors(), 2);
    QCOMPARE(status.getSystemTime(), QDateTime(QDate(2023, 5, 15), QTime(10, 30, 0), Qt::LocalTime));
    QCOMPARE(status.getBatteryState(), BATTERY_STATUS_FULL);
    QCOMPARE(status.getBatteryChargePercent(), 87);
    QCOMPARE(status.getWifiState(), WIFI_STATUS_CONNECTED);
    QCOMPARE(status.getWifiLevel(), 3);
    QCOMPARE(status.getUSBState(), USB_STATUS_CONNECTED);
    QCOMPARE(status.getMeasureID(), short(0x1234));
    QCOMPARE(status.getJobID(), short(0x0102));
    // 200 needs the byte to be read as unsigned; as a signed char it would arrive as -56.
    QCOMPARE(status.getSettingsID(), short(200));
    QCOMPARE(status.getSettingsBits(), 0x00010004u);
}

void tst_SystemOutCommands::stateReplyWithoutChangesEmptiesTheList()
{
    SystemStatus status = statusWithOneChange();
    QCOMPARE(read(StateReply().packet(), status), STATUS_OK);
    QVERIFY(status.getEntityChanges().isEmpty());
}

void tst_SystemOutCommands::stateReplyCounterSignedness()
{
    // Both counters travel as 16 bits and come back signed: 0xFFFF reads as -1, and 0x8000 as
    // 32768 - 65536 = -32768.
    StateReply r;
    r.measure = 0xFFFF;
    r.job = 0x8000;
    SystemStatus status;
    QCOMPARE(read(r.packet(), status), STATUS_OK);
    QCOMPARE(status.getMeasureID(), short(-1));
    QCOMPARE(status.getJobID(), short(-32768));
}

void tst_SystemOutCommands::stateReplyChangesInWireOrder()
{
    StateReply r;
    r.count = 2;
    r.changes = {change(1, QStringLiteral("JobA"), 3), change(2, QStringLiteral("S7"), 4)};
    SystemStatus status = statusWithOneChange();
    QCOMPARE(read(r.packet(), status), STATUS_OK);
    const auto changes = status.getEntityChanges();
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).entity, 1);
    QCOMPARE(changes.at(0).identifier1, QStringLiteral("JobA"));
    QCOMPARE(changes.at(0).change, 3);
    QCOMPARE(changes.at(1).entity, 2);
    QCOMPARE(changes.at(1).identifier1, QStringLiteral("S7"));
    QCOMPARE(changes.at(1).change, 4);
}

void tst_SystemOutCommands::stateReplyCutShort_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("cutBytes");
    QTest::newRow("count 2, one entry") << 2 << 1 << 0;
    // No entry bytes follow this count of 2147483647, so the reader has to stop at the missing
    // data and cannot rely on the count being plausible.
    QTest::newRow("count far beyond the reply") << 0x7fffffff << 0 << 0;
    // 34 - 20 leaves 14 bytes, which ends the packet right after the USB byte; state and percent
    // are still there to be stored.
    QTest::newRow("cut inside the fixed part") << 0 << 0 << 20;
}

void tst_SystemOutCommands::stateReplyCutShort()
{
    QFETCH(int, count);
    QFETCH(int, entries);
    QFETCH(int, cutBytes);
    StateReply r;
    r.count = quint32(count);
    for (int i = 0; i < entries; ++i)
        r.changes.append(change(i, QStringLiteral("x"), i));
    QByteArray bytes = r.packet().getBuffer();
    bytes.chop(cutBytes);
    CmdData packet;
    packet.appendBuffer(bytes);

    SystemStatus status = statusWithOneChange();
    QCOMPARE(read(packet, status), STATUS_BAD_CMD_FORMAT);
    // Fields read before the missing one are stored; the list stays as it was.
    QCOMPARE(status.getSystemState(), STATE_INIT);
    QCOMPARE(status.getPercentComplete(), 40);
    QCOMPARE(status.getEntityChanges().size(), 1);
    QCOMPARE(status.getEntityChanges().at(0).identifier1, QStringLiteral("before"));
}

void tst_SystemOutCommands::stateOutOfRangeIsIgnored()
{
    // Each altered value lies outside what its field accepts, for example 101 percent. The reply
    // as a whole still succeeds, and the values set beforehand must survive.
    StateReply r;
    r.state = 200;
    r.battery = 7;
    r.wifi = 4;
    r.usb = 3;
    r.percent = 101;
    SystemStatus status;
    status.setSystemState(STATE_MEASURING);
    status.setBatteryState(BATTERY_STATUS_EMPTY);
    status.setWifiState(WIFI_STATUS_ON_STATIC);
    status.setUSBState(USB_STATUS_ON_NO_CONNECTION);
    status.setPercentComplete(5);
    QCOMPARE(read(r.packet(), status), STATUS_OK);
    QCOMPARE(status.getSystemState(), STATE_MEASURING);
    QCOMPARE(status.getBatteryState(), BATTERY_STATUS_EMPTY);
    QCOMPARE(status.getWifiState(), WIFI_STATUS_ON_STATIC);
    QCOMPARE(status.getUSBState(), USB_STATUS_ON_NO_CONNECTION);
    QCOMPARE(status.getPercentComplete(), 5);
}

VELMARIN_TEST_GUILESS_MAIN(tst_SystemOutCommands)
#include "tst_systemoutcommands.moc"

/*
 * Runs the outgoing Wi-Fi commands against a simulated service and checks what each call returns,
 * what it leaves in its output arguments and, for some, the exact bytes it sent. A test sets the
 * scene with text control lines to the simulator (networks, busy periods, one-shot faults), calls
 * a CmdOut_ function over the shared connection, then compares the results. The simulator lives as
 * long as the test object, so its networks and counters carry over from test to test. The reset
 * before each test covers faults and timings but not networks, so a test that changes networks
 * must put them back itself.
 */
#include "Commands.h"
#include "CommunicationsOutCommands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemOutCommands.h"
#include "SystemOutWifiCommands.h"
#include "SystemStatus.h"
#include "TcpClient.h"
#include "TestSupport.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QTest>

namespace {

// Distinctive enough that finding it in a log line can only mean the key was written there;
// ordinary messages would not contain it by chance.
const QString kKey = QStringLiteral("Kx7-office-key-Qz");

NETWORK_DESCRIPTION_T network(const QString& ssid, const QString& authentication)
{
    NETWORK_DESCRIPTION_T n;
    n.SSID = ssid;
    n.Authentication = authentication;
    // Fields the add command must not send.
    n.MAC = QStringLiteral("02:00:5e:99:99:99");
    n.SignalLevel = QStringLiteral("-1 dBm");
    // A priority taken from here would show in a recorded payload as 4d000000, since 77 is 0x4d.
    // The callers pass the priority 0 as a separate argument, so the two sources can be told
    // apart.
    n.Priority = 77;
    return n;
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// Gives the hex form of a string as the commands send it: a four-byte length, lowest byte first,
// then the UTF-8 bytes. "ab" gives 020000006162. The length counts bytes, not characters.
QString string8Hex(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray length(4, '\0');
    // Only the lowest length byte is filled in, so this helper holds for texts of up to 255 UTF-8
    // bytes.
    length[0] = char(utf8.size());
    return hex(length + utf8);
}

// Every message of the process while it lives, whatever its category or level.
class MessageCapture
{
public:
    MessageCapture()
    {
        // Set before the handler is installed, so that the first message to reach the handler
        // already finds its object. There is one static pointer, so two captures must not be alive
        // at once.
        s_capture = this;
        m_previous = qInstallMessageHandler(&MessageCapture::handler);
    }
    ~MessageCapture()
    {
        // The old handler goes back first and the pointer is cleared after it, the reverse of the
        // constructor, so new messages stop coming here before the object goes away.
        qInstallMessageHandler(m_previous);
        s_capture = nullptr;
    }
    QStringList messages() const
    {
        // Qt calls the handler on whichever thread logs, so the list is read under the same lock
        // that guards the append.
        QMutexLocker locker(&m_lock);
        return m_messages;
    }

private:
    // Has to be static because Qt takes a plain function pointer; it reaches the object through
    // s_capture.
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        MessageCapture* self = s_capture;
        if (!self)
            return;
        {
            // The lock covers the append alone. It is released before the message is passed on, so
            // the previous handler never runs while it is held.
            QMutexLocker locker(&self->m_lock);
            self->m_messages.append(message);
        }
        // Warnings and worse still reach the handler that was there before, so capturing does not
        // hide them from it. Debug and info messages are recorded and go no further.
        if (type != QtDebugMsg && type != QtInfoMsg && self->m_previous)
            self->m_previous(type, context, message);
    }

    static MessageCapture* s_capture;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_lock;
    QStringList m_messages;
};
MessageCapture* MessageCapture::s_capture = nullptr;

} // namespace

class tst_WifiOutCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void networksWithLevelsKnownAndConnected();
    void networkListCountZeroEmptiesTheList();
    void networkListCutInsideADescription();
    void addressAndConnectedNetwork();
    void addressEmptiedWhenTheExchangeFails();
    void setEnableSendsItsByte_data();
    void setEnableSendsItsByte();
    void changingCommandStatusMapping_data();
    void changingCommandStatusMapping();
    void busyForTheNextCallsAfterAChange();
    void addSendsOnlySsidAuthenticationKeyAndPriority();
    void verificationAnswers_data();
    void verificationAnswers();
    void verificationStatusWithAndWithoutItsFields();
    void deleteForgetsAKnownNetwork();
    void noLogLineCarriesTheKey();
    void knownNetworksListedWhileOffOrOutOfRange();
    void accessPointsSharingAnSsidAreListedEach();
    void openNetworkJoinsWithoutAKey();
    void changesAndTheEndOfAScanAskForAReload_data();
    void changesAndTheEndOfAScanAskForAReload();
    void scanKeepsTheServiceBusyWhileItRuns();
    void unusedCommunicationsCommands();

private:
    void control(const QString& line) { m_sim.control(line); }
    // Returns the simulator's reply, which the tests compare as text, for instance "OK 01" for a
    // recorded payload of one byte.
    QString controlAnswer(const QString& line) { return m_sim.sendControl(line); }
    // Repeats a changing command while the service is busy, as the settings page does.
    template <typename F> STATUS_T untilNotBusy(F command);

    ServiceSimRunner m_sim;
};

void tst_WifiOutCommands::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    // Zero busy calls, zero pending verifications and a scan of no length let a test call one
    // command straight after another. Tests about waiting raise these values themselves.
    QVERIFY(ServiceLink::startAndConnect(m_sim, QStringLiteral("set wifi.busy_calls 0\n"
                                                               "set wifi.verify_pending_calls 0\n"
                                                               "set wifi.scan_ms 0\n")));
}

void tst_WifiOutCommands::init()
{
    // Faults are armed for a coming exchange, so one left over from a test that ended early would
    // otherwise hit the next test.
    control(QStringLiteral("clear-faults"));
    control(QStringLiteral("set wifi.busy_calls 0"));
    control(QStringLiteral("set wifi.verify_pending_calls 0"));
    control(QStringLiteral("set wifi.scan_ms 0"));
    // Ends a busy period already under way; setting wifi.busy_calls to 0 above is about the
    // changes still to come.
    control(QStringLiteral("wifi-busy 0"));
}

void tst_WifiOutCommands::cleanup()
{
    // Some faults break the connection. Waiting here until the client is connected again keeps the
    // next test from starting on a dead link.
    QTRY_VERIFY(Commands::instance()->client()->isConnected());
}

template <typename F> STATUS_T tst_WifiOutCommands::untilNotBusy(F command)
{
    // Starting as busy makes the loop run the command at least once. After 20 busy answers the
    // last status is returned, so a comparison with STATUS_OK fails instead of hanging. There is
    // no pause between attempts, so this suits busy periods counted in calls, not ones measured in
    // time.
    STATUS_T status = STATUS_WIFI_BUSY;
    for (int attempt = 0; attempt < 20 && status == STATUS_WIFI_BUSY; ++attempt)
        status = command();
    return status;
}

void tst_WifiOutCommands::networksWithLevelsKnownAndConnected()
{
    control(QStringLiteral("wifi-network Lab auth=WPA2 level=-71 quality=0.5 known=1 priority=3"));
    // The list starts with one entry and must end with four, the three starting networks and Lab,
    // which shows that the reply replaces the contents and is not appended to them.
    QVector<NETWORK_DESCRIPTION_T> list(1);
    QCOMPARE(CmdOut_GetWifiSettings(list), STATUS_OK);
    QCOMPARE(list.size(), 4);

    QCOMPARE(list.at(0).SSID, QStringLiteral("Workshop"));
    QCOMPARE(list.at(0).Authentication, QStringLiteral("WPA2"));
    QCOMPARE(list.at(0).SignalLevel, QStringLiteral("-48 dBm"));
    QCOMPARE(list.at(0).Quality, 0.86f);
    QVERIFY(list.at(0).Known);
    QVERIFY(list.at(0).Connected);
    QVERIFY(list.at(0).EncryptionKey);

    QCOMPARE(list.at(1).SSID, QStringLiteral("Office"));
    QVERIFY(!list.at(1).Known);
    QVERIFY(!list.at(1).Connected);
    QCOMPARE(list.at(1).Channel, QStringLiteral("11"));

    QCOMPARE(list.at(2).SSID, QStringLiteral("Guest"));
    QVERIFY(!list.at(2).EncryptionKey);

    // A network added through a control line comes after the starting ones, so Lab is expected at
    // index 3.
    QCOMPARE(list.at(3).SSID, QStringLiteral("Lab"));
    QCOMPARE(list.at(3).SignalLevel, QStringLiteral("-71 dBm"));
    QVERIFY(list.at(3).Known);
    QCOMPARE(list.at(3).Priority, 3);
    // Other tests count on the three starting networks, so the added one is taken out again.
    control(QStringLiteral("wifi-remove Lab"));
}

void tst_WifiOutCommands::networkListCountZeroEmptiesTheList()
{
    // With Wi-Fi off only known networks are listed: none once Workshop is not.
    control(QStringLiteral("wifi-network Workshop known=0"));
    QCOMPARE(untilNotBusy([] { return CmdOut_SetEnableWifi(false); }), STATUS_OK);
    QVector<NETWORK_DESCRIPTION_T> list(3);
    QCOMPARE(CmdOut_GetWifiSettings(list), STATUS_OK);
    QVERIFY(list.isEmpty());
    // A filled string shows that a successful answer without a connected network really empties
    // it.
    QString ssid = QStringLiteral("before");
    QCOMPARE(CmdOut_GetConnectedWifiSSID(ssid), STATUS_OK);
    QCOMPARE(ssid, QString());
    // Workshop is made known again before Wi-Fi is switched on, so that the service has a network
    // to join. The last comparison confirms that later tests find it connected.
    control(QStringLiteral("wifi-network Workshop known=1"));
    QCOMPARE(untilNotBusy([] { return CmdOut_SetEnableWifi(true); }), STATUS_OK);
    QCOMPARE(CmdOut_GetConnectedWifiSSID(ssid), STATUS_OK);
    QCOMPARE(ssid, QStringLiteral("Workshop"));
}

void tst_WifiOutCommands::networkListCutInsideADescription()
{
    // Takes three bytes off the end of the reply, which damages the last of the three
    // descriptions. The two complete ones before it stay in the list although the call reports a
    // format error.
    control(QStringLiteral("fault truncate bytes=3 code=0x400a0c00 next=1"));
    QVector<NETWORK_DESCRIPTION_T> list;
    QCOMPARE(CmdOut_GetWifiSettings(list), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1).SSID, QStringLiteral("Office"));

    // A count far beyond the payload reads what there is, then stops.
    control(QStringLiteral("fault truncate keep=4 code=0x400a0c00 next=1"));
    // Two entries to begin with, so an empty list afterwards proves that it was cleared even
    // though no description could be read.
    QVector<NETWORK_DESCRIPTION_T> none(2);
    QCOMPARE(CmdOut_GetWifiSettings(none), STATUS_BAD_CMD_FORMAT);
    QVERIFY(none.isEmpty());
}

void tst_WifiOutCommands::addressAndConnectedNetwork()
{
    control(QStringLiteral("wifi-address 192.0.2.44"));
    QString address;
    QCOMPARE(CmdOut_GetIpAddress(address), STATUS_OK);
    QCOMPARE(address, QStringLiteral("192.0.2.44"));
    QString ssid;
    QCOMPARE(CmdOut_GetConnectedWifiSSID(ssid), STATUS_OK);
    QCOMPARE(ssid, QStringLiteral("Workshop"));
}

void tst_WifiOutCommands::addressEmptiedWhenTheExchangeFails()
{
    // Makes the next exchange with this command code answer with status 1, which the caller sees
    // as STATUS_BAD_CMD_ARG.
    control(QStringLiteral("fault status value=1 code=0x400a0c70 next=1"));
    QString address = QStringLiteral("192.0.2.1");
    QCOMPARE(CmdOut_GetIpAddress(address), STATUS_BAD_CMD_ARG);
    QCOMPARE(address, QString());

    control(QStringLiteral("fault status value=1 code=0x400a0d20 next=1"));
    // Unlike the address above, which is emptied on failure, the SSID argument keeps its old
    // value. Callers of the two functions cannot treat a failed call alike.
    QString ssid = QStringLiteral("kept");
    QCOMPARE(CmdOut_GetConnectedWifiSSID(ssid), STATUS_BAD_CMD_ARG);
    QCOMPARE(ssid, QStringLiteral("kept"));
}

void tst_WifiOutCommands::setEnableSendsItsByte_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("payload");
    // The order of the rows matters: "on" comes last and leaves Wi-Fi enabled for the tests that
    // follow.
    QTest::newRow("off") << false << QStringLiteral("00");
    QTest::newRow("on") << true << QStringLiteral("01");
}

void tst_WifiOutCommands::setEnableSendsItsByte()
{
    QFETCH(bool, enabled);
    QFETCH(QString, payload);
    QCOMPARE(CmdOut_SetEnableWifi(enabled), STATUS_OK);
    // Asks the simulator for the last payload it received under this code, in hex, so the check is
    // on the bytes sent and not just on the returned status.
    QCOMPARE(controlAnswer(QStringLiteral("last 0x400a0c30")), QStringLiteral("OK ") + payload);
}

void tst_WifiOutCommands::changingCommandStatusMapping_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("serviceStatus");
    QTest::addColumn<STATUS_T>("expected");
    const QStringList commands = {QStringLiteral("enable"), QStringLiteral("delete"), QStringLiteral("add"),
                                  QStringLiteral("scan")};
    // Four commands with three statuses each give twelve rows. 19 is the one service status here
    // that must become STATUS_WIFI_BUSY; 7 and 0x301 must both become STATUS_BAD_CMD_ARG.
    for (const QString& c : commands) {
        QTest::newRow(qPrintable(c + QStringLiteral(", busy 19"))) << c << 19 << STATUS_WIFI_BUSY;
        QTest::newRow(qPrintable(c + QStringLiteral(", refused 7"))) << c << 7 << STATUS_BAD_CMD_ARG;
        QTest::newRow(qPrintable(c + QStringLiteral(", 0x301 is not busy"))) << c << 0x301 << STATUS_BAD_CMD_ARG;
    }
}

void tst_WifiOutCommands::changingCommandStatusMapping()
{
    QFETCH(QString, command);
    QFETCH(int, serviceStatus);
    QFETCH(STATUS_T, expected);
    const QHash<QString, QString> codes = {{QStringLiteral("enable"), QStringLiteral("0x400a0c30")},
                                           {QStringLiteral("delete"), QStringLiteral("0x400a0c20")},
                                           {QStringLiteral("add"), QStringLiteral("0x400a0c10")},
                                           {QStringLiteral("scan"), QStringLiteral("0x400a0ca0")}};
    // The status goes into the line in decimal, so 0x301 is sent as 769. With next=1 the fault is
    // spent on the single call made below.
    control(QStringLiteral("fault status value=%1 code=%2 next=1").arg(serviceStatus).arg(codes.value(command)));
    STATUS_T status = STATUS_OK;
    if (command == QLatin1String("enable"))
        status = CmdOut_SetEnableWifi(true);
    else if (command == QLatin1String("delete"))
        status = CmdOut_DeleteWifiSetting(QStringLiteral("Workshop"));
    else if (command == QLatin1String("add"))
        status = CmdOut_AddWifiSetting(network(QStringLiteral("Workshop"), QStringLiteral("WPA2")),
                                       QStringLiteral("workshop-key"), 0);
    else
        status = CmdOut_TriggerWifiScan();
    QCOMPARE(status, expected);
}

void tst_WifiOutCommands::busyForTheNextCallsAfterAChange()
{
    const int n = 3;
    control(QStringLiteral("set wifi.busy_calls %1").arg(n));
    // With n = 3 this accepted scan makes the next three changing calls busy. The fourth is
    // accepted, which also shows that refused calls do not prolong the busy period.
    QCOMPARE(CmdOut_TriggerWifiScan(), STATUS_OK);
    for (int i = 0; i < n; ++i)
        QCOMPARE(CmdOut_SetEnableWifi(true), STATUS_WIFI_BUSY);
    QCOMPARE(CmdOut_TriggerWifiScan(), STATUS_OK);
    // That scan was a change too.
    QCOMPARE(CmdOut_DeleteWifiSetting(QStringLiteral("Workshop")), STATUS_WIFI_BUSY);
    // One of the three refusals after the second scan has been used up, so the remaining two are
    // dropped here.
    control(QStringLiteral("wifi-busy 0"));
}

void tst_WifiOutCommands::addSendsOnlySsidAuthenticationKeyAndPriority()
{
    const QString key = QStringLiteral("k3y");
    QCOMPARE(CmdOut_AddWifiSetting(network(QStringLiteral("ab"), QStringLiteral("WPA2")), key, 0), STATUS_OK);
    // The expected payload in parts: 02000000 6162 for "ab", 04000000 57504132 for "WPA2",
    // 03000000 6b3379 for the key, then four zero bytes for the priority argument. The comparison
    // is exact, so any further field of the description would make it fail.
    QCOMPARE(controlAnswer(QStringLiteral("last 0x400a0c10")),
             QStringLiteral("OK 020000006162") + QStringLiteral("0400000057504132") + string8Hex(key)
                 + QStringLiteral("00000000"));
    QCOMPARE(CmdOut_DeleteWifiSetting(QStringLiteral("ab")), STATUS_OK);
}

void tst_WifiOutCommands::verificationAnswers_data()
{
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("response");
    // The response column is the verdict: 0 for joined, 1 for a wrong key, 2 for a network that is
    // not in range.
    QTest::newRow("right key joins") << QStringLiteral("Office") << QStringLiteral("office-key") << 0;
    QTest::newRow("wrong key") << QStringLiteral("Office") << QStringLiteral("not-the-key") << 1;
    QTest::newRow("network out of range") << QStringLiteral("Faraway") << QStringLiteral("any-key") << 2;
}

void tst_WifiOutCommands::verificationAnswers()
{
    QFETCH(QString, ssid);
    QFETCH(QString, key);
    QFETCH(int, response);
    const int pending = 2;
    control(QStringLiteral("set wifi.busy_calls 2"));
    control(QStringLiteral("set wifi.verify_pending_calls %1").arg(pending));

    // As the settings page does: add while busy, scan while busy, then verify until 0.
    QCOMPARE(untilNotBusy([&] { return CmdOut_AddWifiSetting(network(ssid, QStringLiteral("WPA2")), key, 0); }),
             STATUS_OK);
    // The accepted add has made the service busy for two calls, so the scan is refused twice and
    // gets through on the third attempt.
    QCOMPARE(untilNotBusy([] { return CmdOut_TriggerWifiScan(); }), STATUS_OK);
    int value = -1;
    for (int i = 0; i < pending; ++i) {
        QCOMPARE(CmdOut_VerifyWifiSettings(ssid, &value), STATUS_T(19));
        // While the check is pending the value must not look like a verdict of wrong key or out of
        // range, or a caller polling for the outcome would give up too early.
        QVERIFY(value != 1 && value != 2);
    }
    QCOMPARE(CmdOut_VerifyWifiSettings(ssid, &value), STATUS_OK);
    QCOMPARE(value, response);

    QString connected;
    QCOMPARE(CmdOut_GetConnectedWifiSSID(connected), STATUS_OK);
    // Only a right key moves the connection. After a failed attempt the service must still be on
    // Workshop.
    QCOMPARE(connected, response == 0 ? ssid : QStringLiteral("Workshop"));

    // Back to the starting networks.
    QCOMPARE(untilNotBusy([&] { return CmdOut_DeleteWifiSetting(ssid); }), STATUS_OK);
    // Faraway is not one of the starting networks, so it is removed from the simulator as well as
    // forgotten.
    if (response == 2)
        control(QStringLiteral("wifi-remove ") + ssid);
    control(QStringLiteral("wifi-network Workshop connected=1"));
}

void tst_WifiOutCommands::verificationStatusWithAndWithoutItsFields()
{
    // With payload=keep the reply carries an error status and still its response field. The status
    // comes back unchanged as 5, not mapped as for the changing commands, and the response is read
    // too.
    control(QStringLiteral("fault status value=5 payload=keep code=0x400a0c50 next=1"));
    int value = -1;
    QCOMPARE(CmdOut_VerifyWifiSettings(QStringLiteral("Faraway"), &value), STATUS_T(5));
    QCOMPARE(value, 2);

    // The same status without the field is a format error, and the 9 set beforehand must survive:
    // the output is written only when there is a response to read.
    control(QStringLiteral("fault status value=5 code=0x400a0c50 next=1"));
    value = 9;
    QCOMPARE(CmdOut_VerifyWifiSettings(QStringLiteral("Faraway"), &value), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(value, 9);
    // The request holds nothing but the SSID: 07000000 for the length, then the seven bytes of
    // "Faraway".
    QCOMPARE(controlAnswer(QStringLiteral("last 0x400a0c50")),
             QStringLiteral("OK ") + string8Hex(QStringLiteral("Faraway")));
}

void tst_WifiOutCommands::deleteForgetsAKnownNetwork()
{
    control(QStringLiteral("wifi-network Spare known=1"));
    QCOMPARE(CmdOut_DeleteWifiSetting(QStringLiteral("Spare")), STATUS_OK);
    QVector<NETWORK_DESCRIPTION_T> list;
    QCOMPARE(CmdOut_GetWifiSettings(list), STATUS_OK);
    // Spare was added last, so it is the last entry. Being forgotten does not take it off the list
    // while it is in range; it only stops being known.
    QVERIFY(!list.last().Known);
    // Not known (any more): refused.
    QCOMPARE(CmdOut_DeleteWifiSetting(QStringLiteral("Spare")), STATUS_BAD_CMD_ARG);
    control(QStringLiteral("wifi-remove Spare"));
}

void tst_WifiOutCommands::noLogLineCarriesTheKey()
{
    // Turns on the debug output of these categories as well, so the search below also covers
    // messages that are normally suppressed.
    QLoggingCategory::setFilterRules(QStringLiteral("velmarin.*=true"));
    // Searching for the hex form finds the key inside a dumped payload, where its plain text would
    // not appear.
    const QByteArray keyHex = kKey.toUtf8().toHex();
    QStringList messages;
    {
        // The inner block ends the capture before the checks, so the previous handler is back in
        // place when they run. The statuses of the adds are ignored because only the logging
        // matters here.
        MessageCapture capture;
        // Accepted, busy, refused, cut short and unanswered adds.
        CmdOut_AddWifiSetting(network(QStringLiteral("Office"), QStringLiteral("WPA2")), kKey, 0);
        control(QStringLiteral("fault status value=19 code=0x400a0c10 next=1"));
        CmdOut_AddWifiSetting(network(QStringLiteral("Office"), QStringLiteral("WPA2")), kKey, 0);
        control(QStringLiteral("fault status value=7 code=0x400a0c10 next=1"));
        CmdOut_AddWifiSetting(network(QStringLiteral("Office"), QStringLiteral("WPA2")), kKey, 0);
        control(QStringLiteral("fault wrong-tid code=0x400a0c10 next=1"));
        CmdOut_AddWifiSetting(network(QStringLiteral("Office"), QStringLiteral("WPA2")), kKey, 0);
        control(QStringLiteral("fault close-mid code=0x400a0c10 next=1"));
        CmdOut_AddWifiSetting(network(QStringLiteral("Office"), QStringLiteral("WPA2")), kKey, 0);
        // The fault before this cut the connection. Without the wait the verification would fail
        // for lack of a link and never exercise its own logging.
        QTRY_VERIFY(Commands::instance()->client()->isConnected());
        int value = 0;
        CmdOut_VerifyWifiSettings(QStringLiteral("Office"), &value);
        // Copied out while the capture still exists, since its list goes with it at the end of the
        // block.
        messages = capture.messages();
    }
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(!messages.isEmpty()); // the failures were logged, by their codes
    for (const QString& m : qAsConst(messages)) {
        QVERIFY2(!m.contains(kKey, Qt::CaseInsensitive), qPrintable(m));
        QVERIFY2(!m.toLatin1().contains(keyHex), qPrintable(m));
    }
    // The first add was accepted and made Office known, so it is forgotten again and the
    // connection is set back to Workshop.
    QCOMPARE(untilNotBusy([] { return CmdOut_DeleteWifiSetting(QStringLiteral("Office")); }), STATUS_OK);
    control(QStringLiteral("wifi-network Workshop connected=1"));
}

void tst_WifiOutCommands::unusedCommunicationsCommands()
{
    const QString before = controlAnswer(QStringLiteral("received 0x400a0c00"));
    QCOMPARE(CmdOut_GetWIFISettings(), STATUS_OK);
    // Compares the count of received commands before and after, because earlier tests have already
    // sent this code an unknown number of times.
    QVERIFY(controlAnswer(QStringLiteral("received 0x400a0c00")) != before);
    // No code of its own: the empty command, which the service does not know.
    QCOMPARE(CmdOut_SetWIFISettings(), STATUS_BAD_CMD_ARG);
    // This count is absolute, so it holds only as long as nothing else in this run sends a command
    // with code 0.
    QCOMPARE(controlAnswer(QStringLiteral("received 0")), QStringLiteral("OK 1"));
}

namespace {

const unsigned int kWifiListBit = 1u << 23;

// Returns the first match as a pointer into the caller's list, or null if there is none. The
// pointer is good only until that list is filled again or destroyed. If several entries share the
// SSID, the later ones are not reached.
const NETWORK_DESCRIPTION_T* findSsid(const QVector<NETWORK_DESCRIPTION_T>& list, const QString& ssid)
{
    for (const NETWORK_DESCRIPTION_T& n : list) {
        if (n.SSID == ssid)
            return &n;
    }
    return nullptr;
}

// The settings bits the next state reply carries (each is delivered once).
unsigned int nextSettingsBits()
{
    SystemStatus status;
    // A failed read gives all bits set, so a check that the list bit is clear fails instead of
    // passing by mistake.
    if (CmdOut_GetState(status) != STATUS_OK)
        return 0xFFFFFFFFu;
    return status.getSettingsBits();
}

} // namespace

void tst_WifiOutCommands::knownNetworksListedWhileOffOrOutOfRange()
{
    control(QStringLiteral("wifi-network Depot auth=WPA2 known=1 range=0 quality=0.7"));
    QVector<NETWORK_DESCRIPTION_T> list;
    QCOMPARE(CmdOut_GetWifiSettings(list), STATUS_OK);
    const NETWORK_DESCRIPTION_T* depot = findSsid(list, QStringLiteral("Depot"));
    QVERIFY(depot);
    QVERIFY(depot->Known);
    QVERIFY(!depot->Connected);
    // The control line gave a quality of 0.7, but a network out of range must be reported with 0.
    QCOMPARE(depot->Quality, 0.0f);

    QCOMPARE(untilNotBusy([] { return CmdOut_SetEnableWifi(false); }), STATUS_OK);
    // Refills the list that depot points into, so that pointer must not be used from here on.
    QCOMPARE(CmdOut_GetWifiSettings(list), STATUS_OK);
    QStringList ssids;
    for (const NETWORK_DESCRIPTION_T& n : qAsConst(list)) {
        ssids << n.SSID;
        QVERIFY(n.Known);
        QVERIFY(!n.Connected);
        // This includes Workshop, which has a quality of 0.86 while Wi-Fi is on.
        QCOMPARE(n.Quality, 0.0f);
    }
    // Office and Guest are not known, so they drop out while Wi-Fi is off; the other two keep
    // their order.
    QCOMPARE(ssids, (QStringList{QStringLiteral("Workshop"), QStringLiteral("Depot")}));
    QCOMPARE(untilNotBusy([] { return CmdOut_SetEnableWifi(true); }), STATUS_OK);
    control(QStringLiteral("wifi-remove Depot"));
}

void tst_WifiOutCommands::accessPointsSharingAnSsidAreListedEach()
{
    control(QStringLiteral("wifi-network Hall mac=02:00:5e:30:00:01 quality=0.3"));
    control(QStringLiteral("wifi-network Hall mac=02:00:5e:30:00:02 quality=0.8"));
    // The MAC address is the one of the second entry, so this line changes that entry. Three
    // control lines therefore give two access points, not three.
    control(QStringLiteral("wifi-network Hall mac=02:00:5e:30:00:02 level=-50"));
    QVector<NETWORK_DESCRIPTION_T> list;
    QCOMPARE(CmdOut_GetWifiSettings(list), STATUS_OK);
    QStringList macs;
    for (const NETWORK_DESCRIPTION_T& n : qAsConst(list)) {
        if (n.SSID == QLatin1String("Hall"))
            macs << n.MAC;
    }
    QCOMPARE(macs, (QStringList{QStringLiteral("02:00:5e:30:00:01"), QStringLiteral("02:00:5e:30:00:02")}));
    control(QStringLiteral("wifi-remove Hall"));
}

void tst_WifiOutCommands::openNetworkJoinsWithoutAKey()
{
    QVector<NETWORK_DESCRIPTION_T> list;
    QCOMPARE(CmdOut_GetWifiSettings(list), STATUS_OK);
    const NETWORK_DESCRIPTION_T* guest = findSsid(list, QStringLiteral("Guest"));
    QVERIFY(guest);
    QCOMPARE(guest->Authentication, QStringLiteral("OPEN"));
    QVERIFY(!guest->EncryptionKey);

    // Passes the description as it came from the service, with an empty key. It must come before
    // any new fetch into the list, because guest points into it.
    QCOMPARE(CmdOut_AddWifiSetting(*guest, QString(), 0), STATUS_OK);
    int response = -1;
    // No pending answers are configured, so the first verification already gives the verdict.
    QCOMPARE(CmdOut_VerifyWifiSettings(QStringLiteral("Guest"), &response), STATUS_OK);
    QCOMPARE(response, 0);
    QString ssid;
    QCOMPARE(CmdOut_GetConnectedWifiSSID(ssid), STATUS_OK);
    QCOMPARE(ssid, QStringLiteral("Guest"));
    QCOMPARE(CmdOut_DeleteWifiSetting(QStringLiteral("Guest")), STATUS_OK);
    control(QStringLiteral("wifi-network Workshop connected=1"));
}

void tst_WifiOutCommands::changesAndTheEndOfAScanAskForAReload_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("switched on") << QStringLiteral("enable");
    QTest::newRow("network added") << QStringLiteral("add");
    QTest::newRow("network forgotten") << QStringLiteral("delete");
    QTest::newRow("scan ended") << QStringLiteral("scan");
    QTest::newRow("network changed on the service's side") << QStringLiteral("control");
}

void tst_WifiOutCommands::changesAndTheEndOfAScanAskForAReload()
{
    QFETCH(QString, change);
    // Gives the "delete" and "control" rows a network to work on. Adding it is itself a change, so
    // the bit it raises has to be read away below before the real change is made.
    control(QStringLiteral("wifi-network Spare auth=WPA2 key=spare-key known=1"));
    // Short, but longer than the state read that must come before its end.
    m_sim.setDuration("wifi.scan_ms", 50);
    nextSettingsBits(); // drops what is pending
    // The second read proves that the bit is quiet, so a later one must come from the change under
    // test.
    QCOMPARE(nextSettingsBits() & kWifiListBit, 0u);

    if (change == QLatin1String("enable")) {
        QCOMPARE(CmdOut_SetEnableWifi(true), STATUS_OK);
    } else if (change == QLatin1String("add")) {
        QCOMPARE(CmdOut_AddWifiSetting(network(QStringLiteral("Office"), QStringLiteral("WPA2")), kKey, 0),
                 STATUS_OK);
    } else if (change == QLatin1String("delete")) {
        QCOMPARE(CmdOut_DeleteWifiSetting(QStringLiteral("Spare")), STATUS_OK);
    } else if (change == QLatin1String("control")) {
        control(QStringLiteral("wifi-network Spare quality=0.2"));
    } else {
        QCOMPARE(CmdOut_TriggerWifiScan(), STATUS_OK);
        QCOMPARE(nextSettingsBits() & kWifiListBit, 0u); // not before the scan's end
        // Each bit is delivered once: remember it once seen.
        bool raised = false;
        // QTRY_VERIFY may evaluate its expression again after it has become true. Once raised is
        // set, the short circuit stops further reads, which would find the bit already delivered
        // and turn the success into a failure.
        QTRY_VERIFY((raised = raised || (nextSettingsBits() & kWifiListBit) != 0));
        control(QStringLiteral("wifi-remove Spare"));
        return;
    }
    QCOMPARE(nextSettingsBits() & kWifiListBit, kWifiListBit);
    // Reading the state has used up the bit, so one change asks for one reload and not for a
    // reload at each poll.
    QCOMPARE(nextSettingsBits() & kWifiListBit, 0u);
    control(QStringLiteral("wifi-remove Spare"));
    // Undoes the "add" row, the one that makes Office known; the other rows reaching this point
    // run it too.
    control(QStringLiteral("wifi-network Office known=0"));
    control(QStringLiteral("wifi-network Workshop connected=1"));
}

void tst_WifiOutCommands::scanKeepsTheServiceBusyWhileItRuns()
{
    // Both refusals below come inside the scan, in a slow build too.
    m_sim.setDuration("wifi.scan_ms", 400);
    // The accepted scan lasts 400 ms, and both another scan and the enable command must be refused
    // in that time.
    QCOMPARE(CmdOut_TriggerWifiScan(), STATUS_OK);
    QCOMPARE(CmdOut_TriggerWifiScan(), STATUS_WIFI_BUSY);
    QCOMPARE(CmdOut_SetEnableWifi(true), STATUS_WIFI_BUSY);
    // Once accepted, a new scan runs: the first acceptance is the one to see.
    bool accepted = false;
    QTRY_VERIFY((accepted = accepted || CmdOut_TriggerWifiScan() == STATUS_OK));
    // The scan accepted by the loop above still runs for its 400 ms. The loop below waits for it
    // to end, and the scan it then starts has no length, so the service is not left scanning.
    control(QStringLiteral("set wifi.scan_ms 0"));
    accepted = false;
    QTRY_VERIFY((accepted = accepted || CmdOut_TriggerWifiScan() == STATUS_OK));
}

VELMARIN_TEST_GUILESS_MAIN(tst_WifiOutCommands)
#include "tst_wifioutcommands.moc"

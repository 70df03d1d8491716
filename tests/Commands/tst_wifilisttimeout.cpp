#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemOutWifiCommands.h"
#include "TcpClient.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTest>

// The network list waits up to 15 s, every other command the ordinary 4 s.
// These run against the real time-outs, so each takes its seconds.
class tst_WifiListTimeout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listSlowerThanTheOrdinaryTimeoutSucceeds();
    void listSlowerThanItsOwnTimeoutFails();
    void unansweredAddressStaysEmpty();

private:
    void control(const QString& line) { m_sim.control(line); }

    ServiceSimRunner m_sim;
};

void tst_WifiListTimeout::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    QVERIFY(ServiceLink::startAndConnect(m_sim));
}

void tst_WifiListTimeout::init()
{
    control(QStringLiteral("clear-faults"));
    control(QStringLiteral("set wifi.list_delay_ms 0"));
    QTRY_VERIFY(Commands::instance()->client()->isConnected());
}

void tst_WifiListTimeout::listSlowerThanTheOrdinaryTimeoutSucceeds()
{
    control(QStringLiteral("set wifi.list_delay_ms 4500"));
    QVector<NETWORK_DESCRIPTION_T> list;
    QCOMPARE(CmdOut_GetWifiSettings(list), STATUS_OK);
    QCOMPARE(list.size(), 3);
}

void tst_WifiListTimeout::listSlowerThanItsOwnTimeoutFails()
{
    control(QStringLiteral("set wifi.list_delay_ms 15500"));
    QVector<NETWORK_DESCRIPTION_T> list(2);
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(CmdOut_GetWifiSettings(list), STATUS_TCP_TIMEOUT);
    // It waited out its own time-out, not the ordinary one.
    QVERIFY(waited.elapsed() >= kWifiListTimeoutMs - 100);
    QCOMPARE(list.size(), 2);

    // The late list, arriving during the next command, is not taken for its reply.
    control(QStringLiteral("set wifi.list_delay_ms 0"));
    QString ssid;
    QCOMPARE(CmdOut_GetConnectedWifiSSID(ssid), STATUS_OK);
    QCOMPARE(ssid, QStringLiteral("Workshop"));
}

void tst_WifiListTimeout::unansweredAddressStaysEmpty()
{
    control(QStringLiteral("fault silent code=0x400a0c70 next=1"));
    QString address = QStringLiteral("192.0.2.1");
    QCOMPARE(CmdOut_GetIpAddress(address), STATUS_TCP_TIMEOUT);
    QCOMPARE(address, QString());
}

VELMARIN_TEST_GUILESS_MAIN(tst_WifiListTimeout)
#include "tst_wifilisttimeout.moc"

// The Wi-Fi settings page against service-sim over the real back end, driven
// by taps: the address row's texts, the list while Wi-Fi is off (with and
// without the MAC file), duplicate SSIDs and signal levels, the on/off switch
// with its quiet time and the service's busy answers, forgetting and joining
// networks with the password keyboard and the notices of a failed join, a
// row held down while the list is rebuilt or emptied for a scan, and leaving
// the page while any of its waits runs.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "CmdData.h"
#include "Commands.h"
#include "DataManager.h"
#include "FakeClock.h"
#include "FlickList.h"
#include "GUIAPI.h"
#include "KeyPadLabel.h"
#include "LogCapture.h"
#include "ListingHeader.h"
#include "NotificationPopup.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SettingsListSelectionItem.h"
#include "SettingsListSelectionToggleItem.h"
#include "SettingsListSelectionWifiItem.h"
#include "SettingsWifiPage.h"
#include "SoundRecorder.h"
#include "SystemOutWifiCommands.h"
#include "TestSupport.h"
#include "WifiPasswordScreen.h"
#include "XPushButton.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

namespace {

// The command codes as the simulator counts and records them. Some data rows below write the same
// numbers out as text in their fault lines, such as code=0x400a0c30 for kEnable, so a changed
// value has to be changed there as well.
const long kEnable = 0x400a0c30;
const long kDelete = 0x400a0c20;
const long kAdd = 0x400a0c10;
const long kVerify = 0x400a0c50;
const long kScan = 0x400a0ca0;
const long kList = 0x400a0c00;
// Counted by letSeveralPollsPass as the sign that the back end has asked the service again.
const long kState = 0x10000000;
const QString kMac = QStringLiteral("02:00:5e:00:53:21");

// Finds the signal level by comparing the label's picture pixel for pixel with the four icon
// assets; the index of the match is the level, 0 to 3. Gives -1 when the label has no picture and
// -2 when the picture is none of the four, and describe words both as "no level".
int levelOf(QLabel* label)
{
    const QImage shown = label->pixmap(Qt::ReturnByValue).toImage();
    if (shown.isNull())
        return -1;
    const char* const files[] = {":/Assets/settings_wifi_icon.png", ":/Assets/settings_wifi_1bar.png",
                                 ":/Assets/settings_wifi_2bar.png", ":/Assets/settings_wifi_3bar.png"};
    for (int i = 0; i < 4; ++i) {
        // QImage compares unequal when the formats differ, even with the same pixels, so the asset
        // is converted to the format of the shown picture first.
        if (QImage(QLatin1String(files[i])).convertToFormat(shown.format()) == shown)
            return i;
    }
    return -2;
}

// Turns a row into one line of text, so that a test can compare a whole list at once and a failure
// prints what was shown. A connected, known network reads "Workshop | WPA2 | level 3 | icon |
// delete". A row of another kind becomes "?", which makes an unexpected widget fail the comparison
// instead of being passed over.
QString describe(QWidget* row)
{
    if (auto* toggle = qobject_cast<SettingsListSelectionToggleItem*>(row))
        return QStringLiteral("switch %1 %2").arg(toggle->text(), toggle->isChecked() ? "on" : "off");
    if (auto* item = qobject_cast<SettingsListSelectionItem*>(row))
        return QStringLiteral("address %1 | %2").arg(item->getBtnSettingText(), item->getBtnStatusText());
    if (auto* header = qobject_cast<ListingHeader*>(row))
        return QStringLiteral("# ") + header->leftText();
    if (auto* net = qobject_cast<SettingsListSelectionWifiItem*>(row)) {
        const int level = levelOf(row->findChild<QLabel*>(QStringLiteral("labelWifiState")));
        // All five texts go into one arg call, which fills the places in a single pass; with
        // chained calls a percent sign in an SSID could be taken for a place to fill.
        // isVisibleTo(row) asks whether the icon would show within its row, whether or not the
        // page itself is visible at the moment.
        return QStringLiteral("%1 | %2 | %3%4%5")
            .arg(net->getBtnSettingText(), net->getBtnStatusText(),
                 level < 0 ? QStringLiteral("no level") : QStringLiteral("level %1").arg(level),
                 row->findChild<QLabel*>(QStringLiteral("labelIcon"))->isVisibleTo(row) ? QStringLiteral(" | icon") : QString(),
                 row->findChild<QLabel*>(QStringLiteral("labelDelete"))->isVisibleTo(row) ? QStringLiteral(" | delete")
                                                                                         : QString());
    }
    return QStringLiteral("?");
}

// The rows from top to bottom as describe words them. It is a snapshot: the page may rebuild its
// list whenever events run, so tests either poll this or take one copy and check all their rows
// against that.
QStringList rowsOf(SettingsWifiPage* page)
{
    QStringList out;
    FlickList* list = page->getSettingsList();
    for (int i = 0; i < list->count(); ++i)
        out << describe(list->getWidget(i));
    return out;
}

// The first row with exactly this SSID, or null when the list has none. The row belongs to the
// list and goes with the next rebuild, so a test that lets events run in between holds it in a
// QPointer or looks it up again.
SettingsListSelectionWifiItem* networkRow(SettingsWifiPage* page, const QString& ssid)
{
    FlickList* list = page->getSettingsList();
    for (int i = 0; i < list->count(); ++i) {
        auto* row = qobject_cast<SettingsListSelectionWifiItem*>(list->getWidget(i));
        if (row && row->getBtnSettingText() == ssid)
            return row;
    }
    return nullptr;
}

// The exact bytes an add command must carry: SSID, authentication and key as strings, then a
// 32-bit zero. An open network has the same layout with an empty key.
QByteArray addPayload(const QString& ssid, const QString& authentication, const QString& key)
{
    CmdData c;
    c.appendString(ssid);
    c.appendString(authentication);
    c.appendString(key);
    c.append_si32(0);
    return c.getBuffer();
}

// The middle of the widget in its parent's coordinates, because geometry() is relative to the
// parent. That is what type needs, as it sends the presses to the keyboard screen and not to the
// key label.
QPoint centre(const QWidget* w)
{
    const QRect r = w->geometry();
    return QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
}

} // namespace

// The simulator, the back end and the DataManager singleton live for the whole run, while each
// test gets its own clock, host widget and page. A test sets up the service through control lines,
// builds the page, acts by taps, and then checks both sides: the rows shown and the commands the
// service received. As the service's state outlasts a test, whatever a test changes there must be
// put back by init.
class tst_SettingsWifiPage : public QObject
{
    Q_OBJECT

private:
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    std::unique_ptr<TestSupport::FakeClock> m_clock;
    // Parent of the page and of the notices, so resetting it destroys them all; the leaving tests
    // use this for the way home.
    std::unique_ptr<QWidget> m_host;
    // Turns null once the page is destroyed, whether through Back or with its host, and
    // leavingDuringAWaitSendsNothingMore waits for that.
    QPointer<SettingsWifiPage> m_page;
    // Each popup shown since init, in order. A closed one stays in the vector as a null pointer,
    // so an entry must be checked before use.
    QVector<QPointer<NotificationPopup>> m_popups;
    QString m_root;

    // How many commands with this code the service has received. The reply has a prefix of three
    // characters before the number; a reply without a number there counts as 0. Tests mostly
    // compare against a count taken just before the action, because the back end sends commands of
    // its own too.
    int received(long code) const
    {
        return m_sim.sendControl(QStringLiteral("received 0x%1").arg(code, 0, 16)).mid(3).toInt();
    }
    void tap(QWidget* w, QPoint pos = QPoint())
    {
        // Moves the fake clock on before each click, so that two taps in a row never fall on the
        // same moment. Tests that press and release by hand have to advance the clock themselves.
        // A null position makes QTest click the middle of the widget.
        m_clock->advance(1000);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pos);
    }
    // The radio's address file with this text; none for a null text.
    void setMacFile(const QByteArray& text)
    {
        const QString path = m_root + QStringLiteral("/sys/class/net/wlan0/address");
        // The old file goes first, so that a null text really leaves no file behind from an
        // earlier test. Null and empty differ here: an empty but non-null text would create an
        // empty file.
        QFile::remove(path);
        if (text.isNull())
            return;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The page as the navigator shows it; Back deletes it later, as the navigator does.
    void makePage()
    {
        // Assigning a new host destroys an earlier one together with its page.
        m_host = std::make_unique<QWidget>();
        m_host->resize(335, 480);
        m_page = new SettingsWifiPage(m_host.get());
        // A popup that is not a NotificationPopup is still shown but noted as null, and
        // popupMessages then leaves it out.
        connect(m_page.data(), &SettingsPage::displayPopup, this, [this](PopupPanel* p) {
            m_popups << qobject_cast<NotificationPopup*>(p);
            p->show();
        });
        connect(m_page.data(), &SettingsPage::closePopup, this, [](PopupPanel* p) { p->deleteLater(); });
        // What the page asks its owner to say, shown as the owner's keeper
        // would: a notice with its OK.
        connect(m_page.data(), &SettingsPage::noticeForOperator, this,
                [this](const QString& header, const QString& message) {
                    auto* notice = new NotificationPopup(m_host.get());
                    notice->setHeaderText(header);
                    notice->setMessageText(message);
                    notice->setButtonText(QStringLiteral("OK"));
                    // OK deletes the notice through the event loop, after its own click is done,
                    // and that clears its entry in m_popups; joinOutcomesAreTold waits for exactly
                    // this.
                    connect(notice, &NotificationPopup::btnClicked, notice, &QObject::deleteLater);
                    m_popups << notice;
                    notice->show();
                });
        connect(m_page.data(), &SettingsPage::previousPage, m_page.data(), &QObject::deleteLater);
        m_host->show();
    }
    // Until the page is built and shows the networks the service lists.
    void waitForList(const QString& lastRowStart = QString())
    {
        // The fewest rows that count as a built list: the switch alone when that is the row waited
        // for, otherwise the switch and at least one more. Without the second case the wait could
        // end on a list that holds just the switch before the networks have come in.
        const int least = lastRowStart == QLatin1String("switch") ? 1 : 2;
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isWaiting() && m_page->spinner().isHidden()
                                     && m_page->getSettingsList()->count() >= least,
                                 10000);
        // Naming the start of the last row is the stricter wait, since a list can be built before
        // all networks are known. "Guest", for instance, matches "Guest | OPEN | level 1" at the
        // end of the default list.
        if (!lastRowStart.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(rowsOf(m_page).last().startsWith(lastRowStart), 10000);
    }
    void reload() { m_sim.control(QStringLiteral("settings-bits 0x800000")); }
    XPushButton* switchOf() { return m_page->toggleRow()->switchButton(); }
    WifiPasswordScreen* openPasswordScreen(const QString& ssid)
    {
        // Null comes back in two cases: there is no such row, or the tap opened no keyboard, as
        // with an open network.
        SettingsListSelectionWifiItem* row = networkRow(m_page, ssid);
        if (!row)
            return nullptr;
        // The point lies on the row itself; forgetting a network taps the row's labelDelete child
        // instead.
        tap(row, QPoint(150, 20));
        return m_page->passwordScreen();
    }
    void type(WifiPasswordScreen* s, const QString& lowercase)
    {
        // Types by pressing the keys on the screen, so the text goes through the page's own
        // keyboard. Only characters of the lower-case row can be typed. The shift key is tapped at
        // most once, so one tap has to lead to that row from wherever the keyboard stands.
        XPushButton* shift = s->findChild<XPushButton*>(QStringLiteral("BtnShift"));
        if (s->currentRow() != WifiPasswordScreen::LowerRow)
            tap(shift);
        for (QChar c : lowercase) {
            KeyPadLabel* key = nullptr;
            // The key is looked up by its label in the row shown now. If there is none, QVERIFY2
            // records the failure and leaves this helper only; the calling test runs on to its
            // next check.
            for (KeyPadLabel* k : s->keys().at(s->currentRow())) {
                if (k->text() == QString(c))
                    key = k;
            }
            QVERIFY2(key, qPrintable(QStringLiteral("no key ") + c));
            // Press and release go to the screen at the key's position, and the clock stands still
            // between letters, unlike in tap.
            QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, centre(key));
            QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, centre(key));
        }
    }
    void tapNext(WifiPasswordScreen* s) { tap(s->findChild<XPushButton*>(QStringLiteral("BtnNext"))); }
    QStringList popupMessages() const
    {
        // The notices still open, each as "header: message [button]", for example "Connection
        // Issue: Incorrect password [OK]". Those already closed are skipped, so an empty list
        // means that nothing is on show.
        QStringList out;
        for (const QPointer<NotificationPopup>& p : m_popups) {
            if (p)
                out << p->headerText() + QStringLiteral(": ") + p->messageText() + QStringLiteral(" [")
                        + p->buttonText() + QLatin1Char(']');
        }
        return out;
    }
    // Lets the back end poll the service a few times: long enough for any
    // repeat or verification that was still due to have been sent.
    void letSeveralPollsPass()
    {
        // Four more state requests are waited for, and not a fixed time, so the wait holds on a
        // slow machine too. Checks that nothing more was sent rest on this, as there is no event
        // to wait for when nothing happens.
        const int before = received(kState);
        QTRY_VERIFY_WITH_TIMEOUT(received(kState) >= before + 4, 10000);
    }

private slots:
    void initTestCase()
    {
        // The order matters from here on: the device root and the keyboard layout come first, then
        // the meta types, then the simulator, whose port is known only once it has started, and
        // the back end last.
        TestSupport::failOnUnexpectedWarnings();
        m_root = TestSupport::makeTemporaryDeviceRoot();
        // QFile::copy does not create directories, so the target directory has to exist before the
        // layout is copied.
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/opt/GUI/Keypad")));
        QVERIFY(QFile::copy(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/GUI/Keypad/keypad_wifi.xml"),
                            m_root + QStringLiteral("/opt/GUI/Keypad/keypad_wifi.xml")));
        // Types sent through queued signals must be registered before the first such signal is
        // sent, hence before the back end starts.
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        // No busy answers, no pending verifications and no scan time, so that starting up does not
        // wait on any of them.
        QVERIFY(m_sim.start(QStringLiteral("set wifi.busy_calls 0\nset wifi.verify_pending_calls 0\nset wifi.scan_ms 0")));
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        // A short interval keeps letSeveralPollsPass quick, since it waits for four requests.
        Commands::instance()->setWatchdogInterval(100);
        startBackEnd();
        Commands::instance()->Init();
        // The tests read the DataManager directly, so none may begin before it holds its first
        // full set of data.
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
    }

    // The service's Wi-Fi at its defaults, on and connected to Workshop.
    void init()
    {
        m_clock = std::make_unique<TestSupport::FakeClock>();
        // Only the two pauses are shortened to 20 ms; the numbers of tries and the quiet time keep
        // their defaults. Several rows of joinOutcomesAreTold expect 30 verifications and so
        // depend on the default for verifyTries.
        SettingsWifiPage::Waits waits;
        waits.busyPauseMs = 20;
        waits.verifyIntervalMs = 20;
        SettingsWifiPage::setWaits(waits);
        // Puts back what earlier tests changed. The faults go first, so that a leftover one cannot
        // spoil the commands that follow. Office and Guest become unknown again because some tests
        // join them.
        for (const char* line : {"clear-faults", "wifi-busy 0", "set wifi.busy_calls 0", "set wifi.verify_pending_calls 0",
                                 "set wifi.verify_pending_result 3", "set wifi.scan_ms 0",
                                 "wifi-address 192.0.2.15 255.255.255.0 dynamic",
                                 "wifi-network Office known=0 key=officekey range=1",
                                 "wifi-network Guest known=0 range=1"})
            m_sim.control(QLatin1String(line));
        // Networks that single tests add. The reply is not looked at, since most of them do not
        // exist when most tests begin.
        for (const char* extra : {"Hall", "Depot", "Probe", "Far"})
            m_sim.sendControl(QStringLiteral("wifi-remove ") + QLatin1String(extra));
        // Wi-Fi goes on before Workshop is marked as connected, and the wait makes sure the back
        // end has seen the connection. Without it a page could be built on the state the previous
        // test left, for instance Wi-Fi off.
        QCOMPARE(CmdOut_SetEnableWifi(true), STATUS_OK);
        m_sim.control(QStringLiteral("wifi-network Workshop known=1 connected=1"));
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_CONNECTED, 5000);
        setMacFile(kMac.toLatin1() + "\n");
        m_popups.clear();
    }

    void cleanup()
    {
        // The page goes first, while the waits and the clock it was made with are still in place.
        m_host.reset();
        // Carries out the pending deleteLater calls now, so that no popup or keyboard of this test
        // is destroyed in the middle of the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The waits are static and shared by all pages, so changed values would otherwise reach
        // the next test.
        SettingsWifiPage::setWaits(SettingsWifiPage::Waits());
        m_clock.reset();
    }

    void addressRowTexts_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("addressRow");
        QTest::addColumn<bool>("unknownOffered");
        QTest::newRow("address, mask and dynamic: DHCP")
            << "192.0.2.15 255.255.255.0 dynamic" << "address 192.0.2.15 | DHCP 255.255.255.0" << true;
        QTest::newRow("one word and DYNAMIC in capitals")
            << "192.0.2.15 DYNAMIC" << "address ... | DHCP 192.0.2.15" << true;
        QTest::newRow("bare address: static, nothing to join") << "192.0.2.15" << "address ... | Static IP" << false;
        QTest::newRow("address and mask without dynamic: static")
            << "192.0.2.15 255.255.255.0" << "address 192.0.2.15 | Static IP" << false;
        QTest::newRow("only dynamic: no address row") << "dynamic" << QString() << true;
    }
    void addressRowTexts()
    {
        QFETCH(QString, address);
        QFETCH(QString, addressRow);
        QFETCH(bool, unknownOffered);
        // The text is set before the page exists, and reload then has the service announce a
        // change. The checks below poll, because the new address reaches the DataManager and the
        // list in its own time.
        m_sim.control(QStringLiteral("wifi-address ") + address);
        makePage();
        reload();
        waitForList();
        QTRY_COMPARE(DataManager::instance()->getIpAddress(), address);
        QTRY_COMPARE(rowsOf(m_page).contains(QStringLiteral("# Unknown Networks")), unknownOffered);
        // One copy, taken once the polled heading is right, so that the remaining checks all look
        // at the same list.
        const QStringList rows = rowsOf(m_page);
        QCOMPARE(rows.first(), QStringLiteral("switch On on"));
        // An empty expectation means there is no address row at all, so the second row must be
        // something else.
        if (addressRow.isEmpty())
            QVERIFY(!rows.at(1).startsWith(QLatin1String("address")));
        else
            QCOMPARE(rows.at(1), addressRow);
        QVERIFY(rows.contains(QStringLiteral("Workshop | WPA2 | level 3 | icon | delete")));
        if (unknownOffered) {
            QVERIFY(rows.contains(QStringLiteral("Office | WPA2 | level 2")));
            QVERIFY(rows.contains(QStringLiteral("Guest | OPEN | level 1")));
        }
    }

    void wifiOffShowsTheMacAndKnownNetworksOnly_data()
    {
        // Only the first word of the file is shown, with leading spaces skipped, and at most 64
        // characters: of the 100000 letters in the third row 64 remain. A missing file leaves the
        // brackets empty.
        QTest::addColumn<QByteArray>("macFile");
        QTest::addColumn<QString>("switchRow");
        QTest::newRow("with the MAC file") << kMac.toLatin1() + "\n" << QStringLiteral("switch Off[%1] off").arg(kMac);
        QTest::newRow("only its first word") << " " + kMac.toLatin1() + " more words\n"
                                             << QStringLiteral("switch Off[%1] off").arg(kMac);
        QTest::newRow("a huge file: only its start is read")
            << QByteArray(100000, 'f') << QStringLiteral("switch Off[%1] off").arg(QString(64, QLatin1Char('f')));
        QTest::newRow("without it: empty brackets") << QByteArray() << QStringLiteral("switch Off[] off");
    }
    void wifiOffShowsTheMacAndKnownNetworksOnly()
    {
        QFETCH(QByteArray, macFile);
        QFETCH(QString, switchRow);
        setMacFile(macFile);
        // Known but out of range, to show that the list with Wi-Fi off holds known networks
        // whether or not they can be reached.
        m_sim.control(QStringLiteral("wifi-network Depot known=1 range=0"));
        makePage();
        waitForList();
        const int before = received(kEnable);
        tap(switchOf());
        // Checked without waiting: the command has to be sent from within the tap itself.
        QCOMPARE(received(kEnable), before + 1);
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_OFF, 5000);
        // The whole list is compared, which also proves what is gone: the address row, the heading
        // of the unknown networks with Office and Guest below it, and the connected icon and
        // signal level of Workshop.
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(m_page),
                                  (QStringList{switchRow, QStringLiteral("# Known Networks"),
                                               QStringLiteral("Workshop | WPA2 | no level | delete"),
                                               QStringLiteral("Depot | WPA2 | no level | delete")}),
                                  10000);
        // The payload is a single byte, 0 for off; switching on sends 1.
        QCOMPARE(m_sim.history(kEnable).last(), QByteArray(1, '\0'));
    }

    void duplicateSsidsShowOnce()
    {
        // Two access points under one name, told apart by their quality: 0.2 shows as level 1 and
        // 0.9 as level 3. The level in the remaining row therefore tells which of the two was
        // kept.
        m_sim.control(QStringLiteral("wifi-network Hall mac=02:00:5e:30:00:01 quality=0.2"));
        m_sim.control(QStringLiteral("wifi-network Hall mac=02:00:5e:30:00:02 quality=0.9"));
        m_sim.control(QStringLiteral("wifi-network Depot mac=02:00:5e:31:00:01 known=1 quality=0.2"));
        m_sim.control(QStringLiteral("wifi-network Depot mac=02:00:5e:31:00:02 known=1 quality=0.9 connected=1"));
        makePage();
        waitForList();
        QTRY_VERIFY(networkRow(m_page, QStringLiteral("Hall")));
        const QStringList rows = rowsOf(m_page);
        // Neither Hall is connected: the first stands; the second Depot is connected and stands.
        QCOMPARE(rows.filter(QStringLiteral("Hall")), (QStringList{QStringLiteral("Hall | WPA2 | level 1")}));
        QCOMPARE(rows.filter(QStringLiteral("Depot")),
                 (QStringList{QStringLiteral("Depot | WPA2 | level 3 | icon | delete")}));
    }

    void signalLevelsAtTheirBoundaries_data()
    {
        // A quality exactly on a boundary belongs to the lower level: 0.67 gives 3 but 0.66 gives
        // 2, 0.34 gives 2 but 0.33 gives 1, and 0.06 gives 1 but 0.05 gives 0.
        QTest::addColumn<QString>("quality");
        QTest::addColumn<int>("level");
        QTest::newRow("0.67") << "0.67" << 3;
        QTest::newRow("0.66 exactly") << "0.66" << 2;
        QTest::newRow("0.34") << "0.34" << 2;
        QTest::newRow("0.33 exactly") << "0.33" << 1;
        QTest::newRow("0.06") << "0.06" << 1;
        QTest::newRow("0.05 exactly") << "0.05" << 0;
    }
    void signalLevelsAtTheirBoundaries()
    {
        QFETCH(QString, quality);
        QFETCH(int, level);
        m_sim.control(QStringLiteral("wifi-network Probe quality=") + quality);
        makePage();
        waitForList();
        QTRY_VERIFY(networkRow(m_page, QStringLiteral("Probe")));
        // value(0) yields an empty string when the row is missing, so the comparison fails with a
        // message where an index access would stop the program.
        QCOMPARE(rowsOf(m_page).filter(QStringLiteral("Probe")).value(0),
                 QStringLiteral("Probe | WPA2 | level %1").arg(level));
    }

    void switchHasAQuietTimeAfterEachChange()
    {
        // A minute of quiet time cannot run out while the test runs, so a second tap without
        // effect is due to the quiet time and not to chance.
        SettingsWifiPage::Waits waits = SettingsWifiPage::waits();
        waits.debounceMs = 60000;
        SettingsWifiPage::setWaits(waits);
        makePage();
        waitForList();
        const int before = received(kEnable);
        tap(switchOf());
        QCOMPARE(received(kEnable), before + 1);
        QVERIFY(!switchOf()->isChecked());
        // A second tap at once: nothing is sent and the switch stays off.
        tap(switchOf());
        QCOMPARE(received(kEnable), before + 1);
        QVERIFY(!switchOf()->isChecked());

        // After the quiet time it acts again.
        waits.debounceMs = 50;
        // The short time applies to the next change. The quiet time already running is ended by
        // calling the page's slot directly. The slot is found by its name at run time, so this
        // spelling has to match the one in the page.
        SettingsWifiPage::setWaits(waits);
        QMetaObject::invokeMethod(m_page.data(), "onDebounceTimeut");
        QVERIFY(switchOf()->isEnabled());
        tap(switchOf());
        QCOMPARE(received(kEnable), before + 2);
        QCOMPARE(m_sim.history(kEnable).last(), QByteArray(1, '\1'));
        // Switching on again brings back the connection to Workshop, and with it the full list
        // ending in Guest.
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_CONNECTED, 5000);
        waitForList(QStringLiteral("Guest"));
        QCOMPARE(rowsOf(m_page).first(), QStringLiteral("switch On on"));
        // The second change starts a quiet time of its own, 50 ms long, after which the switch
        // must come free without help.
        QTRY_VERIFY(switchOf()->isEnabled());
    }

    void switchRepeatsWhileBusyThenSettles_data()
    {
        // commands counts every send, the first included. Three busy answers mean 3 + 1 = 4
        // commands. When the service stays busy, the page stops at the limit of 5 set below and
        // puts the switch back. A plain refusal is not repeated, so there is just 1.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("commands");
        QTest::addColumn<bool>("off");
        QTest::newRow("three busy answers, then switched off") << "wifi-busy 3" << 4 << true;
        QTest::newRow("busy beyond the tries: put back") << "wifi-busy 1000" << 5 << false;
        QTest::newRow("refused: put back at once") << "fault status value=7 code=0x400a0c30 next=1" << 1 << false;
    }
    void switchRepeatsWhileBusyThenSettles()
    {
        QFETCH(QString, setup);
        QFETCH(int, commands);
        QFETCH(bool, off);
        SettingsWifiPage::Waits waits = SettingsWifiPage::waits();
        // A low limit keeps the endless busy row short, and the 5 expected there is this number.
        // It must stay above 4, or the row with three busy answers could not succeed.
        waits.busyTries = 5;
        SettingsWifiPage::setWaits(waits);
        makePage();
        waitForList();
        const int before = received(kEnable);
        m_sim.control(setup);
        tap(switchOf());
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isWaiting(), 10000);
        QCOMPARE(received(kEnable), before + commands);
        QCOMPARE(switchOf()->isChecked(), !off);
        if (!off) {
            // A switch that was put back can be used again at once, with its text back at On; no
            // quiet time follows a change that did not happen.
            QVERIFY(switchOf()->isEnabled());
            QCOMPARE(m_page->toggleRow()->text(), QStringLiteral("On"));
        }
        m_sim.control(QStringLiteral("wifi-busy 0"));
    }

    void joinWithAPasswordSendsItOnceAndLogsNone()
    {
        m_sim.control(QStringLiteral("set wifi.verify_pending_calls 2"));
        makePage();
        waitForList(QStringLiteral("Guest"));
        // From here the history holds only what the join sends, so the whole lists can be compared
        // below.
        m_sim.clearHistory();
        // Debug output is turned on for the back end and the page, so that a password written at
        // the most talkative level would be caught as well.
        QLoggingCategory::setFilterRules(QStringLiteral("velmarin.*.debug=true"));
        LogCapture log;
        WifiPasswordScreen* keyboard = openPasswordScreen(QStringLiteral("Office"));
        QVERIFY(keyboard && keyboard->isVisible());
        type(keyboard, QStringLiteral("officekey"));
        QCOMPARE(keyboard->textField()->echoMode(), QLineEdit::Password);
        // The page lets go of the keyboard at once, but the object is deleted later. Both are
        // checked: passwordScreen() is null straight after the tap, and this pointer turns null
        // once events have run.
        QPointer<WifiPasswordScreen> closed(keyboard);
        tapNext(keyboard);
        QVERIFY(!m_page->passwordScreen());
        QVERIFY(m_page->isJoining());
        QTRY_VERIFY(!closed);
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isJoining(), 10000);
        QLoggingCategory::setFilterRules(QString());
        // Exactly one add command with the typed key; a repeated one would make the list longer
        // and fail.
        QCOMPARE(m_sim.history(kAdd),
                 (QList<QByteArray>{addPayload(QStringLiteral("Office"), QStringLiteral("WPA2"), QStringLiteral("officekey"))}));
        // Two pending answers, then joined: no notice.
        QCOMPARE(m_sim.history(kVerify).size(), 3);
        QCOMPARE(popupMessages(), QStringList());
        // Shows that the capture did see the slot that receives the password. Without this, the
        // next check would also pass on an empty log.
        QVERIFY(log.containsAnywhere(QStringLiteral("SettingsWifiPage::OnPasswordEntryComplete(const QString&)")));
        QVERIFY(!log.containsAnywhere(QStringLiteral("officekey")));
        // Office has moved to the known networks: it now has the connected icon and can be
        // deleted.
        QTRY_VERIFY_WITH_TIMEOUT(rowsOf(m_page).contains(QStringLiteral("Office | WPA2 | level 2 | icon | delete")), 10000);
    }

    void joinOutcomesAreTold_data()
    {
        // verifications is the exact number of verify commands, with 30 as the default limit of
        // tries. An empty key stands for an open network, an empty notice for none at all, and
        // shot names a picture to save when a directory is set.
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<int>("verifications");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("shot");
        const QString issue = QStringLiteral("Connection Issue: %1 [OK]");
        // Two pending answers and the one with the result make 3 verifications.
        QTest::newRow("two pending answers, then a wrong key")
            << "Office" << "wrongkey" << QStringList{"set wifi.verify_pending_calls 2"} << 3
            << issue.arg(QStringLiteral("Incorrect password")) << "wifi-wrong-password.png";
        // The network is still listed when it is tapped and goes out of range only once the
        // password is typed, so it is the verification that finds it gone.
        QTest::newRow("out of range by the time it is added")
            << "Far" << "farkey" << QStringList{"wifi-network Far range=0"} << 1
            << issue.arg(QStringLiteral("Network not in range")) << QString();
        QTest::newRow("never verified within the tries")
            << "Office" << "officekey" << QStringList{"set wifi.verify_pending_calls 1000"} << 30
            << issue.arg(QStringLiteral("Could not verify the connection")) << QString();
        // No answer within the tries is OK; the result the busy ones carried still tells.
        const QString keepBusyAfterTen = QStringLiteral("fault status value=19 payload=keep code=0x400a0c50 skip=10");
        QTest::newRow("thirty busy answers carrying a wrong key")
            << "Office" << "wrongkey"
            << QStringList{"set wifi.verify_pending_calls 1000", "set wifi.verify_pending_result 1"} << 30
            << issue.arg(QStringLiteral("Incorrect password")) << QString();
        QTest::newRow("thirty busy answers carrying not in range")
            << "Far" << "farkey"
            << QStringList{"wifi-network Far range=0", "set wifi.verify_pending_calls 1000",
                           "set wifi.verify_pending_result 2"}
            << 30 << issue.arg(QStringLiteral("Network not in range")) << QString();
        // The first ten answers carry the pending result 1, the wrong key. From the eleventh the
        // fault keeps the status busy but leaves the real result in place, which for a network out
        // of range is "not in range". The notice follows the later one, after 30 tries in all.
        QTest::newRow("busy with a wrong key, then busy with not in range: the last tells")
            << "Far" << "farkey"
            << QStringList{"wifi-network Far range=0", "set wifi.verify_pending_calls 10",
                           "set wifi.verify_pending_result 1", keepBusyAfterTen}
            << 30 << issue.arg(QStringLiteral("Network not in range")) << QString();
        // The same with the results exchanged: ten answers carry 2, not in range, and the twenty
        // after them the real result of the wrong key.
        QTest::newRow("busy with not in range, then busy with a wrong key: the last tells")
            << "Office" << "wrongkey"
            << QStringList{"set wifi.verify_pending_calls 10", "set wifi.verify_pending_result 2", keepBusyAfterTen}
            << 30 << issue.arg(QStringLiteral("Incorrect password")) << QString();
        // Without payload=keep the later answers carry no result, and they must not wipe out the
        // one that came before.
        QTest::newRow("busy with a wrong key, then refusals carrying no result")
            << "Office" << "wrongkey"
            << QStringList{"set wifi.verify_pending_calls 10", "set wifi.verify_pending_result 1",
                           "fault status value=19 code=0x400a0c50 skip=10"}
            << 30 << issue.arg(QStringLiteral("Incorrect password")) << QString();
        // When the add command fails there is nothing to verify, hence 0 verifications.
        QTest::newRow("add refused") << "Office" << "officekey"
                                     << QStringList{"fault status value=7 code=0x400a0c10 next=1"} << 0
                                     << issue.arg(QStringLiteral("Could not add the network")) << QString();
        QTest::newRow("open network: no keyboard, empty key")
            << "Guest" << QString() << QStringList() << 1 << QString() << QString();
    }
    void joinOutcomesAreTold()
    {
        QFETCH(QString, ssid);
        QFETCH(QString, key);
        QFETCH(QStringList, setup);
        QFETCH(int, verifications);
        QFETCH(QString, notice);
        QFETCH(QString, shot);
        // Far exists for every row of the table and stands last in the list, which is why the wait
        // below looks for it.
        m_sim.control(QStringLiteral("wifi-network Far quality=0.5"));
        makePage();
        waitForList(QStringLiteral("Far"));
        m_sim.clearHistory();
        SettingsListSelectionWifiItem* row = networkRow(m_page, ssid);
        QVERIFY(row);
        tap(row, QPoint(150, 20));
        if (!key.isEmpty()) {
            WifiPasswordScreen* keyboard = m_page->passwordScreen();
            QVERIFY(keyboard);
            type(keyboard, key);
            // The setup comes after the typing and before Next. Earlier, a line such as
            // "wifi-network Far range=0" could take the row away before it is tapped; later, it
            // might miss the add command.
            for (const QString& line : qAsConst(setup))
                m_sim.control(line);
            tapNext(keyboard);
        } else {
            QVERIFY(!m_page->passwordScreen());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isJoining(), 15000);
        const QString authentication = ssid == QLatin1String("Guest") ? QStringLiteral("OPEN") : QStringLiteral("WPA2");
        QCOMPARE(m_sim.history(kAdd), (QList<QByteArray>{addPayload(ssid, authentication, key)}));
        QCOMPARE(m_sim.history(kVerify).size(), verifications);
        // The full list is compared, so a second notice about the same join would fail here too.
        QCOMPARE(popupMessages(), notice.isEmpty() ? QStringList() : QStringList{notice});
        // Pictures are saved only when the environment names a directory; otherwise the test runs
        // the same without them.
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (!shot.isEmpty() && !dir.isEmpty()) {
            QCoreApplication::processEvents();
            QVERIFY(m_host->grab(QRect(0, 0, 320, 480)).save(dir + QLatin1Char('/') + shot));
        }
        if (!notice.isEmpty()) {
            tap(m_popups.first()->findChild<QPushButton*>());
            QTRY_VERIFY(!m_popups.first());
        }
        // The join ends with a scan and the list back.
        QTRY_VERIFY_WITH_TIMEOUT(received(kScan) > 0 && !m_page->isWaiting() && m_page->getSettingsList()->count() > 2,
                                 10000);
    }

    void rebuildsWaitForTheJoin()
    {
        // Verification never finishes by itself, and with 1000 tries the join does not give up
        // either, so it stays open until the test ends it.
        m_sim.control(QStringLiteral("set wifi.verify_pending_calls 1000"));
        SettingsWifiPage::Waits waits = SettingsWifiPage::waits();
        waits.verifyTries = 1000;
        SettingsWifiPage::setWaits(waits);
        makePage();
        waitForList(QStringLiteral("Guest"));
        // Guest is open, so the tap starts the join directly with no keyboard in between.
        tap(networkRow(m_page, QStringLiteral("Guest")), QPoint(150, 20));
        QVERIFY(m_page->isJoining());
        const int verifications = received(kVerify);
        // Makes sure the verification is really repeating before the change arrives, so the
        // rebuild meets a join under way.
        QTRY_VERIFY_WITH_TIMEOUT(received(kVerify) > verifications + 2, 5000);
        reload();
        letSeveralPollsPass();
        // Only the switch while the join runs: nothing to tap a second time.
        QCOMPARE(m_page->getSettingsList()->count(), 1);
        QVERIFY(!m_page->spinner().isHidden());
        waits.verifyTries = 30;
        SettingsWifiPage::setWaits(waits);
        // With no pending answers left the next verification brings a result, and the held-back
        // list must then appear.
        m_sim.control(QStringLiteral("set wifi.verify_pending_calls 0"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isJoining(), 10000);
        // Guest has become a known network by now, which leaves Office as the last row.
        waitForList(QStringLiteral("Office"));
    }

    // A finger on a row while the service's change comes in: the row stays
    // under it, its tap counts, and the list is emptied or rebuilt after the
    // release. A row shown only after the release tells that it was.
    void aRowHeldDownSurvivesARebuild_data()
    {
        // scans is the exact number of scan commands the change may cause. shownAfter is a row
        // that can exist only in the rebuilt list: its absence before the release shows that the
        // rebuild was held back, its presence afterwards that it was not lost.
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<int>("scans");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("the network list changes")
            << QStringList{"wifi-network Probe quality=0.5"} << 0 << "Probe | WPA2 | level 2";
        // Not connected any more: the page empties its list and scans.
        QTest::newRow("Wi-Fi state changes")
            << QStringList{"wifi-network Workshop connected=0"} << 1 << "Workshop | WPA2 | level 3 | delete";
        // Refused twice (the data manager's try and the page's own): the list shows what is known.
        QTest::newRow("scan refused")
            << QStringList{"fault status value=7 code=0x400a0ca0 next=2", "wifi-network Workshop connected=0"} << 2
            << "Workshop | WPA2 | level 3 | delete";
    }
    void aRowHeldDownSurvivesARebuild()
    {
        QFETCH(QStringList, change);
        QFETCH(int, scans);
        QFETCH(QString, shownAfter);
        makePage();
        waitForList(QStringLiteral("Guest"));
        QPointer<SettingsListSelectionWifiItem> office = networkRow(m_page, QStringLiteral("Office"));
        QVERIFY(office);
        // The same step of the clock that tap makes, needed here because press and release are
        // sent separately.
        m_clock->advance(1000);
        QTest::mousePress(office, Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
        // Counted after the press, so that the wait below sees only loads and scans that happen
        // while the finger is down.
        const int loads = received(kList);
        const int scansBefore = received(kScan);
        for (const QString& line : qAsConst(change))
            m_sim.control(line);
        QTRY_VERIFY_WITH_TIMEOUT(received(kList) > loads && received(kScan) >= scansBefore + scans, 5000);
        letSeveralPollsPass();
        // Carries out pending deletions now. Otherwise a row already marked with deleteLater would
        // still look alive in the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(office);
        QVERIFY(office->isVisible());
        // It must be the same object, still in the list; a new row for Office in its place would
        // have lost the press.
        QCOMPARE(networkRow(m_page, QStringLiteral("Office")), office.data());
        QVERIFY(!rowsOf(m_page).contains(shownAfter));

        QTest::mouseRelease(office, Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
        // The keyboard opens within the release itself, which shows that the tap counted although
        // a rebuild was waiting.
        QVERIFY(m_page->passwordScreen());
        QCOMPARE(m_page->passwordScreen()->isVisible(), true);
        QTRY_VERIFY(!office);
        QTRY_VERIFY_WITH_TIMEOUT(rowsOf(m_page).contains(shownAfter), 10000);
        // The late rebuild replaces the rows but must leave the open keyboard alone.
        QVERIFY(m_page->passwordScreen() && m_page->passwordScreen()->isVisible());
        // Exact, not a minimum: letting go of the row must not start another scan.
        QCOMPARE(received(kScan), scansBefore + scans);
    }

    // The page's own clearing after a wait (switching on, forgetting,
    // joining) waits for a finger held on a row as the service's changes do:
    // the row stays under it until the release, then the list goes.
    void aRowHeldDownSurvivesThePagesOwnClearing_data()
    {
        // held names the row under the first finger, which differs from the network the action is
        // for.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("held");
        QTest::newRow("Wi-Fi switched on after busy answers") << "switch" << "Workshop";
        QTest::newRow("another network forgotten by a second finger") << "forget" << "Office";
        QTest::newRow("an open network joined by a second finger") << "join" << "Office";
    }
    void aRowHeldDownSurvivesThePagesOwnClearing()
    {
        QFETCH(QString, action);
        QFETCH(QString, held);
        const bool switchOn = action == QLatin1String("switch");
        // The switching case starts with Wi-Fi off, when only known networks are listed; Workshop
        // is then the last row and the one that can be held.
        if (switchOn) {
            QCOMPARE(CmdOut_SetEnableWifi(false), STATUS_OK);
            QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getSystemStatus().getWifiState(), WIFI_STATUS_OFF, 5000);
        }
        makePage();
        waitForList(switchOn ? QStringLiteral("Workshop") : QStringLiteral("Guest"));
        m_sim.clearHistory();
        const int enables = received(kEnable);
        QPointer<SettingsListSelectionWifiItem> row = networkRow(m_page, held);
        QVERIFY(row);
        if (switchOn) {
            // Three busy answers keep the page waiting after the tap, which leaves time to press
            // the row before the change goes through.
            m_sim.control(QStringLiteral("wifi-busy 3"));
            tap(switchOf());
        }
        m_clock->advance(1000);
        QTest::mousePress(row, Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
        // The mouse is already holding one row, so the second finger is played by emitting the
        // other row's signal directly.
        if (action == QLatin1String("forget"))
            emit networkRow(m_page, QStringLiteral("Workshop"))->deleteClicked();
        else if (action == QLatin1String("join"))
            emit networkRow(m_page, QStringLiteral("Guest"))->clicked();

        // Each action is waited for to its end: the switch needs 3 busy commands and 1 accepted,
        // forgetting one delete, joining one add and its verification. Only then has the page had
        // its reason to clear the list.
        if (switchOn)
            QTRY_VERIFY_WITH_TIMEOUT(received(kEnable) == enables + 4 && !m_page->isWaiting(), 10000);
        else if (action == QLatin1String("forget"))
            QTRY_VERIFY_WITH_TIMEOUT(m_sim.history(kDelete).size() == 1 && !m_page->isWaiting(), 10000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(m_sim.history(kAdd).size() == 1 && !m_page->isJoining(), 10000);
        letSeveralPollsPass();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(row);
        QVERIFY(row->isVisible());
        QCOMPARE(networkRow(m_page, held), row.data());

        QTest::mouseRelease(row, Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
        // The clearing that was put off must follow the release, and the page must then come to
        // rest with its spinner gone.
        QTRY_VERIFY(!row);
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isWaiting() && m_page->spinner().isHidden(), 10000);
        m_sim.control(QStringLiteral("wifi-busy 0"));
    }

    void forgettingAKnownNetwork()
    {
        makePage();
        waitForList(QStringLiteral("Guest"));
        m_sim.clearHistory();
        SettingsListSelectionWifiItem* workshop = networkRow(m_page, QStringLiteral("Workshop"));
        // Kept as a guarded pointer, because the test asks below whether the row outlives its
        // click and then whether it goes.
        QPointer<QWidget> row(workshop);
        auto* icon = workshop->findChild<QLabel*>(QStringLiteral("labelDelete"));
        tap(icon, QPoint(30, 40));
        // The row goes later, never inside its own click.
        QVERIFY(row);
        QVERIFY(row->isHidden());
        // Forgetting sends nothing but the SSID, and exactly once.
        CmdData ssid;
        ssid.appendString(QStringLiteral("Workshop"));
        QCOMPARE(m_sim.history(kDelete), (QList<QByteArray>{ssid.getBuffer()}));
        QTRY_VERIFY(!row);
        // No network known any more; without a connection there is no
        // address either, so nothing is offered to join.
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getKnownNetworkDescriptions().isEmpty(), 10000);
        // Asks for a list of the switch alone, so one row is enough for this wait.
        waitForList(QStringLiteral("switch"));
        QCOMPARE(rowsOf(m_page), QStringList{QStringLiteral("switch On on")});
    }

    void leavingDuringAWaitSendsNothingMore_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<bool>("home");
        // The column type has to be long like the code constants, as Qt Test checks the type of
        // each value put into a row.
        QTest::addColumn<long>("code");
        // Both ways out are tried with each of the five waits, ten rows in all. Back deletes the
        // page through the event loop, home destroys it at once with its host.
        for (bool home : {false, true}) {
            const QString how = home ? QStringLiteral("home during ") : QStringLiteral("Back during ");
            QTest::newRow(qPrintable(how + "the switch's busy repeats")) << "switch" << home << kEnable;
            QTest::newRow(qPrintable(how + "the first scan's busy repeats")) << "scan" << home << kScan;
            QTest::newRow(qPrintable(how + "the busy repeats of forgetting")) << "forget" << home << kDelete;
            QTest::newRow(qPrintable(how + "the busy repeats of adding")) << "add" << home << kAdd;
            QTest::newRow(qPrintable(how + "the verification")) << "verify" << home << kVerify;
        }
    }
    void leavingDuringAWaitSendsNothingMore()
    {
        QFETCH(QString, wait);
        QFETCH(bool, home);
        QFETCH(long, code);
        // With so many tries no wait can end by itself, so if the commands stop it is because the
        // page is gone.
        SettingsWifiPage::Waits waits = SettingsWifiPage::waits();
        waits.busyTries = 1000;
        waits.verifyTries = 1000;
        SettingsWifiPage::setWaits(waits);
        // The first scan belongs to building the page, so the service must be busy beforehand. The
        // list cannot come up then, and the wait for it is left out.
        if (wait == QLatin1String("scan"))
            m_sim.control(QStringLiteral("wifi-busy 100000"));
        makePage();
        if (wait != QLatin1String("scan"))
            waitForList(QStringLiteral("Guest"));
        const int before = received(code);
        if (wait == QLatin1String("switch")) {
            m_sim.control(QStringLiteral("wifi-busy 100000"));
            tap(switchOf());
        } else if (wait == QLatin1String("forget")) {
            m_sim.control(QStringLiteral("wifi-busy 100000"));
            tap(networkRow(m_page, QStringLiteral("Workshop"))->findChild<QLabel*>(QStringLiteral("labelDelete")),
                QPoint(30, 40));
        } else if (wait == QLatin1String("add") || wait == QLatin1String("verify")) {
            WifiPasswordScreen* keyboard = openPasswordScreen(QStringLiteral("Office"));
            QVERIFY(keyboard);
            type(keyboard, QStringLiteral("officekey"));
            // For add the service is busy when Next is tapped, so the add command itself repeats.
            // For verify the add goes through, and only the answers about the connection stay
            // pending.
            m_sim.control(wait == QLatin1String("add") ? QStringLiteral("wifi-busy 100000")
                                                       : QStringLiteral("set wifi.verify_pending_calls 100000"));
            tapNext(keyboard);
        }
        // At least three sends show that the repeats are running, not just the first command.
        QTRY_VERIFY_WITH_TIMEOUT(received(code) > before + 2, 10000);
        QVERIFY(m_page->isWaiting());
        if (home)
            m_host.reset(); // the settings screen goes, and its pages with it
        else
            tap(m_page->findChild<XPushButton*>(QStringLiteral("BtnBack")));
        QTRY_VERIFY(!m_page);
        // Counted after the page is gone. The service still answers busy, so a timer that had
        // outlived the page would raise the number during the polls.
        const int after = received(code);
        letSeveralPollsPass();
        QCOMPARE(received(code), after);
        m_sim.control(QStringLiteral("wifi-busy 0"));
    }

    void onlyTheOpenPasswordScreenCounts()
    {
        m_sim.control(QStringLiteral("wifi-network Far quality=0.5"));
        makePage();
        waitForList(QStringLiteral("Far"));
        m_sim.clearHistory();
        QPointer<WifiPasswordScreen> first = openPasswordScreen(QStringLiteral("Office"));
        QVERIFY(first);
        // QTest sends the click straight to the row, so the first keyboard lying over the list
        // does not keep it away.
        WifiPasswordScreen* second = openPasswordScreen(QStringLiteral("Far"));
        QVERIFY(second && second != first);
        // The first one, replaced, asks to close (and hands a text on) late: ignored.
        if (first) {
            emit first->CloseScreenSignal(first.data());
            emit first->PasswordEntered(QStringLiteral("stale"));
        }
        QCOMPARE(m_page->passwordScreen(), second);
        QVERIFY(second->isVisible());
        // A rescan meanwhile leaves the keyboard on top of the spinner.
        QMetaObject::invokeMethod(m_page.data(), "onWifiStateChanged", Q_ARG(WIFI_STATUS_T, WIFI_STATUS_ON_NO_CONNECTION));
        // The deepest widget of the page at this point must belong to the keyboard: a child of it,
        // or the keyboard itself where it has no child. If the spinner had been raised above it,
        // childAt would find the spinner.
        QCOMPARE(m_page->childAt(160, 250), second->childAt(160, 250) ? second->childAt(160, 250) : second);
        QVERIFY(!m_page->isJoining());
        QCOMPARE(m_sim.history(kAdd).size(), 0);
        // Home on the keyboard, then Back: the keyboard closes, nothing is sent.
        tap(second->hotCorner());
        tap(second->findChild<XPushButton*>(QStringLiteral("BtnBack")));
        QVERIFY(!m_page->passwordScreen());
        QVERIFY(!m_page->isJoining());
        QCOMPARE(m_sim.history(kAdd).size(), 0);
    }

    void screenshots()
    {
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("VELMARIN_SCREENSHOT_DIR is not set");
        // Adds a known network out of range, so that the pictures show this kind of row too.
        m_sim.control(QStringLiteral("wifi-network Depot known=1 range=0"));
        makePage();
        waitForList(QStringLiteral("Guest"));
        // Lets pending layout and paint events run before the picture is taken; the same goes for
        // each picture below.
        QCoreApplication::processEvents();
        QVERIFY(m_host->grab(QRect(0, 0, 320, 480)).save(dir + QStringLiteral("/wifi-page-on.png")));
        WifiPasswordScreen* keyboard = openPasswordScreen(QStringLiteral("Office"));
        QVERIFY(keyboard);
        // The first part of the key, so that the pictures show a half-typed password, hidden and
        // then readable; "key" follows below and completes officekey.
        type(keyboard, QStringLiteral("office"));
        QCoreApplication::processEvents();
        QVERIFY(m_host->grab(QRect(0, 0, 320, 480)).save(dir + QStringLiteral("/wifi-password.png")));
        tap(keyboard->findChild<XPushButton*>(QStringLiteral("BtnDisplayPassword")));
        QCoreApplication::processEvents();
        QVERIFY(m_host->grab(QRect(0, 0, 320, 480)).save(dir + QStringLiteral("/wifi-password-shown.png")));
        type(keyboard, QStringLiteral("key"));
        tapNext(keyboard);
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isJoining(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(rowsOf(m_page).contains(QStringLiteral("Office | WPA2 | level 2 | icon | delete")), 10000);
        waitForList(QStringLiteral("Guest"));
        QCoreApplication::processEvents();
        QVERIFY(m_host->grab(QRect(0, 0, 320, 480)).save(dir + QStringLiteral("/wifi-page-connected.png")));
        // Ends any quiet time of the switch, so that the tap after it is sure to act.
        QMetaObject::invokeMethod(m_page.data(), "onDebounceTimeut");
        tap(switchOf());
        QTRY_VERIFY_WITH_TIMEOUT(rowsOf(m_page).first().startsWith(QLatin1String("switch Off")), 10000);
        // With Wi-Fi off the known networks are all that is listed, and Depot is the last of them.
        waitForList(QStringLiteral("Depot"));
        QCoreApplication::processEvents();
        QVERIFY(m_host->grab(QRect(0, 0, 320, 480)).save(dir + QStringLiteral("/wifi-page-off.png")));
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in this source
// file and not in a header.
VELMARIN_TEST_MAIN(tst_SettingsWifiPage)
#include "tst_settingswifipage.moc"

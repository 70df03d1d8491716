// Wi-Fi: the networks the radio sees (with their levels, known or not, one
// of them connected), the address, switching Wi-Fi on and off, adding and
// forgetting a network, scans and the verification of a new network.
//
// After a change the service is busy: the next wifi.busy_calls changing
// commands answer status 19 and do nothing. A scan takes wifi.scan_ms, during
// which changing commands answer 19 as well. A verification answers status
// 19 ("pending") wifi.verify_pending_calls times after a network was added,
// then status 0 with 0 (joined), 1 (wrong key) or 2 (not in range).
//
// Every accepted change, the end of a scan and a factory reset raise the
// Wi-Fi list's settings bit, so the program reloads the list. Known networks
// are listed while the radio is off or they are out of range (not connected,
// quality 0); several access points may share one SSID.
//
// Keys arrive in the clear on this protocol. They are kept only as hashes,
// and never logged.

#include "CommandFamily.h"
#include "FaultInjector.h"
#include "SimSettings.h"
#include "SimState.h"

#include <QCryptographicHash>
#include <QHash>
#include <QTimer>

namespace {

const int32_t kGetWifiSettings = 0x400a0c00;
const int32_t kAddWifiSetting = 0x400a0c10;
const int32_t kDeleteWifiSetting = 0x400a0c20;
const int32_t kSetEnableWifi = 0x400a0c30;
const int32_t kVerifyWifiSettings = 0x400a0c50;
const int32_t kGetIpAddress = 0x400a0c70;
const int32_t kTriggerWifiScan = 0x400a0ca0;
const int32_t kGetConnectedWifiSSID = 0x400a0d20;

const STATUS_T kStatusWifiBusy = 19;
const int32_t kVerifyJoined = 0;
const int32_t kVerifyWrongKey = 1;
const int32_t kVerifyNotInRange = 2;
const int32_t kVerifyPending = 3;

const char* const kBusyCalls = "wifi.busy_calls";
const char* const kPendingCalls = "wifi.verify_pending_calls";
const char* const kPendingResult = "wifi.verify_pending_result";
const char* const kListDelay = "wifi.list_delay_ms";
const char* const kScanMs = "wifi.scan_ms";
// As the service words it: address, mask, and "dynamic" for one obtained by DHCP.
const char* const kDefaultAddress = "192.0.2.15 255.255.255.0 dynamic";
// The settings bit that asks the program to reload the network list.
const uint32_t kWifiListBit = 1u << 23;

// The access point's key and the one the program sends both pass through here, so keyFits() can
// compare digests. A digest is 32 bytes long, which leaves an empty array free to mean that no key
// was given.
QByteArray keyHash(const QString& key)
{
    return QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
}

// One access point rather than one network name: entries may share an ssid, and adding, forgetting
// or removing a network acts on every entry that has it.
struct SimNetwork {
    QString ssid;
    QString mac;
    QString authentication = QStringLiteral("WPA2");
    int levelDbm = -60;
    QString channel = QStringLiteral("6");
    QString frequency = QStringLiteral("2.437 GHz");
    float quality = 0.6f;
    bool inRange = true;
    bool known = false;
    // Set on one entry at most, as join() clears the others first.
    bool connected = false;
    int priority = 0;
    QByteArray rightKey;   // hash of the key the access point takes
    QByteArray savedKey;   // hash of the key the service was given

    bool open() const
    {
        return authentication == QLatin1String("OPEN") || authentication == QLatin1String("NONE")
            || authentication.isEmpty();
    }
    // An open network fits whatever was saved. For the rest, the isEmpty() test keeps two missing
    // keys from counting as a match, as in a network made known by a scenario line without any
    // key.
    bool keyFits() const { return open() || (!savedKey.isEmpty() && savedKey == rightKey); }
};

// Keeps the access points, the radio switch and the busy state, and answers commands from them. A
// command that edits these first passes refuseWhileBusy(), then makes its change, then calls
// changed(), which arms the next refusals, updates the state reply's fields and raises the reload
// bit. Reads skip the busy check, and so do scenario lines in control().
class WifiFamily : public CommandFamily
{
public:
    WifiFamily()
    {
        restoreNetworks();
        // A repeating timer would stay active after the first scan, and refuseWhileBusy() would
        // then refuse every changing command.
        m_scanTimer.setSingleShot(true);
    }

    QString name() const override { return QStringLiteral("wifi"); }

    // The radio starts on and connected: the state reply says so from the first.
    void start(SimContext& context) override { publish(context); }

    // The radio on, the default networks and keys, no change pending.
    void factoryReset(SimContext& context) override
    {
        restoreNetworks();
        m_pending.clear();
        m_address = QLatin1String(kDefaultAddress);
        m_enabled = true;
        m_busyLeft = 0;
        // Drops the end of a running scan; the reload bit is raised below in any case.
        m_scanTimer.stop();
        publish(context);
        context.state.raiseSettingsBits(kWifiListBit);
    }
    QVector<int32_t> codes() const override
    {
        return {kGetWifiSettings, kAddWifiSetting, kDeleteWifiSetting, kSetEnableWifi, kVerifyWifiSettings,
                kGetIpAddress, kTriggerWifiScan, kGetConnectedWifiSSID};
    }

    void declareSettings(SimSettings& settings) override
    {
        settings.declare(QLatin1String(kBusyCalls), 2,
                         QStringLiteral("changing commands answered 19 after each change"));
        settings.declare(QLatin1String(kPendingCalls), 2,
                         QStringLiteral("verifications answered pending after a network was added"));
        settings.declare(QLatin1String(kPendingResult), kVerifyPending,
                         QStringLiteral("the result a pending verification carries"));
        settings.declare(QLatin1String(kListDelay), 0, QStringLiteral("delay of the network list reply"));
        settings.declare(QLatin1String(kScanMs), 300, QStringLiteral("duration of a scan (busy meanwhile)"));
    }

    // Refusals leave as thrown status values. The busy check comes before the check of the SSID,
    // so a bad SSID sent while busy gets 19 rather than STATUS_BAD_CMD_ARG.
    void handle(int32_t code, CmdData& request, CmdData& reply, SimContext& context) override
    {
        switch (code) {
        case kGetWifiSettings:
            context.state.delayReply(context.settings.value(QLatin1String(kListDelay)));
            appendList(reply);
            break;
        case kGetIpAddress:
            reply.appendString(connected() ? m_address : QString());
            break;
        case kGetConnectedWifiSSID:
            reply.appendString(connected() ? connected()->ssid : QString());
            break;
        case kVerifyWifiSettings:
            verify(request.nextArgString(), reply, int32_t(context.settings.value(QLatin1String(kPendingResult))));
            break;
        case kSetEnableWifi: {
            const bool enable = request.nextArg_ui8() != 0;
            refuseWhileBusy();
            m_enabled = enable;
            // Switching on chooses afresh by priority, even when the radio was already on, so it
            // can move the connection. Switching off clears the connection but keeps known
            // networks and their keys, from which joinBest() chooses later.
            if (enable)
                joinBest();
            else
                disconnectAll();
            changed(context);
            break;
        }
        case kDeleteWifiSetting: {
            const QString ssid = request.nextArgString();
            refuseWhileBusy();
            SimNetwork* n = find(ssid);
            if (!n || !n->known)
                throw STATUS_BAD_CMD_ARG;
            // Every access point of the SSID is forgotten. The entries stay in the list, so one in
            // range still shows up as unknown, and no other network is joined in its place.
            for (SimNetwork& same : m_networks) {
                if (same.ssid != ssid)
                    continue;
                same.known = false;
                same.connected = false;
                same.savedKey.clear();
            }
            changed(context);
            break;
        }
        case kAddWifiSetting: {
            const QString ssid = request.nextArgString();
            const QString authentication = request.nextArgString();
            const QByteArray key = keyHash(request.nextArgString());
            const int priority = request.nextArg_si32();
            refuseWhileBusy();
            if (ssid.isEmpty())
                throw STATUS_BAD_CMD_ARG;
            add(ssid, authentication, key, priority);
            // Set even when add() has already joined the network. With the default of 2, two
            // verifications answer pending and the third gives the outcome; adding the SSID again
            // starts the count over.
            m_pending.insert(ssid, int(context.settings.value(QLatin1String(kPendingCalls))));
            changed(context);
            break;
        }
        case kTriggerWifiScan:
            refuseWhileBusy();
            startScan(context);
            break;
        default:
            throw STATUS_BAD_CMD;
        }
    }

    bool control(const QStringList& words, QString& answer, SimContext& context) override
    {
        const QString& verb = words.first();
        if (verb == QLatin1String("wifi-network")) {
            answer = networkLine(words, context);
            return true;
        }
        if (verb == QLatin1String("wifi-remove")) {
            const int before = m_networks.size();
            // Runs backwards because remove() shifts the later entries down, and a forward loop
            // would step over the next one. A line without an SSID, or with extra words, removes
            // nothing and gets the ERR answer.
            for (int i = m_networks.size() - 1; i >= 0; --i) {
                if (words.size() == 2 && m_networks.at(i).ssid == words.at(1))
                    m_networks.remove(i);
            }
            publish(context);
            answer = m_networks.size() < before ? QStringLiteral("OK") : QStringLiteral("ERR no such network");
            return true;
        }
        if (verb == QLatin1String("wifi-address")) {
            // The whole rest of the line: the service's text has several words.
            m_address = words.mid(1).join(QLatin1Char(' '));
            answer = QStringLiteral("OK");
            return true;
        }
        if (verb == QLatin1String("wifi-busy")) {
            qint64 n = 0;
            if (words.size() != 2 || !parseSimNumber(words.at(1), n) || n < 0) {
                answer = QStringLiteral("ERR usage: wifi-busy N");
                return true;
            }
            // Replaces the count instead of adding to it. 0 clears the count at once but does not
            // end a running scan.
            m_busyLeft = int(n);
            answer = QStringLiteral("OK");
            return true;
        }
        return false;
    }

private:
    // Gives one known and connected network, one secured network whose key has not been saved, and
    // one open network with a weak signal.
    void restoreNetworks()
    {
        m_networks.clear();
        SimNetwork workshop;
        workshop.ssid = QStringLiteral("Workshop");
        workshop.mac = QStringLiteral("02:00:5e:10:00:01");
        workshop.levelDbm = -48;
        workshop.quality = 0.86f;
        workshop.known = true;
        workshop.connected = true;
        workshop.rightKey = keyHash(QStringLiteral("workshop-key"));
        workshop.savedKey = workshop.rightKey;
        m_networks.append(workshop);

        SimNetwork office;
        office.ssid = QStringLiteral("Office");
        office.mac = QStringLiteral("02:00:5e:10:00:02");
        office.levelDbm = -67;
        office.quality = 0.55f;
        office.channel = QStringLiteral("11");
        office.frequency = QStringLiteral("2.462 GHz");
        office.rightKey = keyHash(QStringLiteral("office-key"));
        m_networks.append(office);

        SimNetwork guest;
        guest.ssid = QStringLiteral("Guest");
        guest.mac = QStringLiteral("02:00:5e:10:00:03");
        guest.authentication = QStringLiteral("OPEN");
        guest.levelDbm = -81;
        guest.quality = 0.25f;
        guest.channel = QStringLiteral("1");
        guest.frequency = QStringLiteral("2.412 GHz");
        m_networks.append(guest);
    }

    // Returns the first entry with the SSID, or null. The pointer leads into m_networks and must
    // not be used after an entry is appended or removed.
    SimNetwork* find(const QString& ssid)
    {
        for (SimNetwork& n : m_networks) {
            if (n.ssid == ssid)
                return &n;
        }
        return nullptr;
    }

    // Listed: what the radio sees, and every known network whether seen or not.
    bool listed(const SimNetwork& n) const { return n.known || (m_enabled && n.inRange); }
    bool seen(const SimNetwork& n) const { return m_enabled && n.inRange; }

    // Null while the radio is off, even if an entry still carries the flag, as after a connected=1
    // line sent in that state.
    const SimNetwork* connected() const
    {
        if (!m_enabled)
            return nullptr;
        for (const SimNetwork& n : m_networks) {
            if (n.connected)
                return &n;
        }
        return nullptr;
    }

    void appendList(CmdData& reply) const
    {
        QVector<const SimNetwork*> shown;
        for (const SimNetwork& n : m_networks) {
            if (listed(n))
                shown.append(&n);
        }
        reply.append_si32(shown.size());
        for (const SimNetwork* n : shown) {
            const bool inSight = seen(*n);
            reply.appendString(n->ssid);
            reply.appendString(n->mac);
            reply.appendString(n->authentication);
            reply.appendString(inSight ? QString::number(n->levelDbm) + QStringLiteral(" dBm") : QString());
            // The cell number is the position in m_networks, not in the reply, so hidden entries
            // do not shift it: Guest stays Cell 3 while Office is out of range and not listed.
            reply.appendString(QStringLiteral("Cell ") + QString::number(n - m_networks.constData() + 1));
            reply.appendString(n->channel);
            reply.appendString(n->frequency);
            reply.append_f32(inSight ? n->quality : 0.0f);
            reply.append_ui8(n->open() ? 0 : 1);
            reply.append_ui8(n->known ? 1 : 0);
            reply.append_ui8(inSight && n->connected ? 1 : 0);
            reply.append_si32(n->priority);
        }
    }

    // Has to run before a command changes anything, as it refuses by throwing. A running scan
    // refuses without touching the count; otherwise each refusal uses one up. With m_busyLeft at
    // 2, two commands get 19 and the third goes through.
    void refuseWhileBusy()
    {
        if (m_scanTimer.isActive())
            throw kStatusWifiBusy;
        if (m_busyLeft > 0) {
            --m_busyLeft;
            throw kStatusWifiBusy;
        }
    }

    // Comes after the change itself, because publish() reads the list and m_enabled.
    void changed(SimContext& context)
    {
        m_busyLeft = int(context.settings.value(QLatin1String(kBusyCalls)));
        publish(context);
        context.state.raiseSettingsBits(kWifiListBit);
    }

    // The radio is busy for the scan; its end asks the program to reload.
    void startScan(SimContext& context)
    {
        // Armed now but counted down only after the scan. With the defaults, changing commands are
        // refused for 300 ms and then twice more. The scan alters no network.
        m_busyLeft = int(context.settings.value(QLatin1String(kBusyCalls)));
        const qint64 ms = context.settings.value(QLatin1String(kScanMs));
        SimState* state = &context.state;
        if (ms <= 0) {
            state->raiseSettingsBits(kWifiListBit);
            return;
        }
        // Without this, each scan would leave its handler connected, and one timeout would run it
        // once for every scan so far.
        QObject::disconnect(m_scanDone);
        m_scanDone = QObject::connect(&m_scanTimer, &QTimer::timeout, state,
                                      [state] { state->raiseSettingsBits(kWifiListBit); });
        m_scanTimer.start(int(ms));
    }

    // The state reply's Wi-Fi fields follow the connection.
    void publish(SimContext& context) const
    {
        SimState& s = context.state;
        const SimNetwork* n = connected();
        if (!m_enabled)
            s.wifi = WIFI_STATUS_OFF;
        else
            s.wifi = n ? WIFI_STATUS_CONNECTED : WIFI_STATUS_ON_NO_CONNECTION;
        // Rounds quality to a level from 1 to 3: 0.86 gives int(3.08) = 3, 0.55 gives int(2.15) =
        // 2 and 0.25 gives int(1.25) = 1. The lower bound keeps a connected network at 1 even with
        // quality 0, so 0 means no connection.
        s.wifiLevel = n ? qBound(1, int(n->quality * 3.0f + 0.5f), 3) : 0;
    }

    void disconnectAll()
    {
        for (SimNetwork& n : m_networks)
            n.connected = false;
    }

    // Checks neither key nor range. joinBest() and add() test those first, while a connected=1
    // line joins regardless.
    void join(SimNetwork& network)
    {
        disconnectAll();
        network.connected = true;
    }

    // The known network in range with the right key and the highest priority.
    void joinBest()
    {
        SimNetwork* best = nullptr;
        for (SimNetwork& n : m_networks) {
            // With equal priorities the earlier entry wins, and signal quality plays no part. If
            // none qualifies, the connection flags stay as they are.
            if (n.known && n.inRange && n.keyFits() && (!best || n.priority > best->priority))
                best = &n;
        }
        if (best)
            join(*best);
    }

    // Saves the key on every access point of the SSID, then joins the one with the best quality if
    // the key fits. A wrong key is not refused here: the network becomes known but unconnected, a
    // connection to another SSID stays, and verify() reports the wrong key later.
    void add(const QString& ssid, const QString& authentication, const QByteArray& key, int priority)
    {
        SimNetwork* n = find(ssid);
        if (!n) {
            // Not seen by the radio: remembered, but out of range.
            SimNetwork unseen;
            unseen.ssid = ssid;
            unseen.inRange = false;
            // The loop below finds this entry by its SSID and fills in the rest.
            m_networks.append(unseen);
            n = &m_networks.last();
        }
        SimNetwork* best = nullptr;
        for (SimNetwork& same : m_networks) {
            if (same.ssid != ssid)
                continue;
            same.authentication = authentication;
            same.savedKey = key;
            same.priority = priority;
            same.known = true;
            same.connected = false;
            if (m_enabled && same.inRange && same.keyFits() && (!best || same.quality > best->quality))
                best = &same;
        }
        if (best)
            join(*best);
    }

    void verify(const QString& ssid, CmdData& reply, int32_t pendingResult)
    {
        auto pending = m_pending.find(ssid);
        // While the count lasts, the status is set on the reply instead of thrown, and the text
        // and result are appended to it. An SSID without a count, such as one never added, is
        // judged at once.
        if (pending != m_pending.end() && pending.value() > 0) {
            --pending.value();
            reply.setStatus(long(kStatusWifiBusy));
            reply.appendString(QStringLiteral("pending"));
            reply.append_si32(pendingResult);
            return;
        }
        m_pending.remove(ssid);
        const SimNetwork* n = nullptr;
        for (const SimNetwork& same : m_networks) {
            // Keeps the first access point unless it is out of sight and a later one is in sight,
            // so a distant entry does not hide a near one of the same SSID.
            if (same.ssid == ssid && (!n || (seen(same) && !seen(*n))))
                n = &same;
        }
        // Range is judged before the key: a network out of sight answers 2 even if its key is
        // wrong as well, and with the radio off every SSID does.
        if (!n || !seen(*n)) {
            reply.appendString(QStringLiteral("not in range"));
            reply.append_si32(kVerifyNotInRange);
        } else if (!n->keyFits()) {
            reply.appendString(QStringLiteral("wrong key"));
            reply.append_si32(kVerifyWrongKey);
        } else {
            reply.appendString(QStringLiteral("joined"));
            reply.append_si32(kVerifyJoined);
        }
    }

    // wifi-network SSID [mac=M] [auth=A] [key=K] [level=DBM] [quality=Q] [known=0|1]
    //              [range=0|1] [connected=0|1] [priority=P]
    // With mac= the access point of that SSID and MAC (a new one when there
    // is none: several may share an SSID); without it the SSID's first.
    QString networkLine(const QStringList& words, SimContext& context)
    {
        if (words.size() < 2)
            return QStringLiteral("ERR usage: wifi-network SSID [mac=M] [auth=A] [key=K] [level=DBM] [quality=Q] "
                                  "[known=0|1] [range=0|1] [connected=0|1] [priority=P]");
        // Found ahead of the other fields because it decides which entry they apply to, wherever
        // it stands in the line.
        QString mac;
        for (const QString& word : words.mid(2)) {
            if (word.startsWith(QLatin1String("mac=")))
                mac = word.mid(4);
        }
        SimNetwork* n = nullptr;
        for (SimNetwork& candidate : m_networks) {
            if (candidate.ssid == words.at(1) && (mac.isEmpty() || candidate.mac == mac)) {
                n = &candidate;
                break;
            }
        }
        if (!n) {
            SimNetwork fresh;
            fresh.ssid = words.at(1);
            // The made-up MAC ends in the new list length as two hex digits: 04 for the fourth
            // entry, 0a for the tenth.
            fresh.mac = mac.isEmpty()
                ? QStringLiteral("02:00:5e:20:00:%1").arg(m_networks.size() + 1, 2, 16, QLatin1Char('0'))
                : mac;
            m_networks.append(fresh);
            n = &m_networks.last();
        }
        // -1 means the line has no connected= field. The wish is carried out after the loop, once
        // all fields have been accepted.
        int joinWish = -1;
        for (const QString& word : words.mid(2)) {
            const int eq = word.indexOf(QLatin1Char('='));
            const QString field = word.left(eq);
            const QString value = eq < 0 ? QString() : word.mid(eq + 1);
            qint64 v = 0;
            // Fields that need a number fall through to the bad field answer when this is false.
            // quality is parsed on its own, and toFloat() turns unreadable text into 0.
            const bool number = parseSimNumber(value, v);
            if (field == QLatin1String("mac"))
                continue;
            // key= sets what the access point takes, not what the service has saved, so a new key
            // on a known secured network makes keyFits() fail until the program adds it again.
            if (field == QLatin1String("auth"))
                n->authentication = value;
            else if (field == QLatin1String("key"))
                n->rightKey = keyHash(value);
            else if (field == QLatin1String("level") && number)
                n->levelDbm = int(v);
            else if (field == QLatin1String("quality"))
                n->quality = value.toFloat();
            else if (field == QLatin1String("known") && number)
                n->known = v != 0;
            else if (field == QLatin1String("range") && number)
                n->inRange = v != 0;
            else if (field == QLatin1String("connected") && number)
                joinWish = v != 0 ? 1 : 0;
            else if (field == QLatin1String("priority") && number)
                n->priority = int(v);
            else
                return QStringLiteral("ERR bad field ") + field;
        }
        if (joinWish == 1)
            join(*n);
        else if (joinWish == 0)
            n->connected = false;
        publish(context);
        context.state.raiseSettingsBits(kWifiListBit);
        return QStringLiteral("OK");
    }

    // The order matters: it gives the cell numbers, settles ties in joinBest() and decides which
    // entry find() returns.
    QVector<SimNetwork> m_networks;
    // Pending answers left for each SSID; verify() counts them down and then removes the entry.
    QHash<QString, int> m_pending;
    QString m_address = QLatin1String(kDefaultAddress);
    bool m_enabled = true;
    int m_busyLeft = 0;
    QTimer m_scanTimer;
    QMetaObject::Connection m_scanDone;
};

} // namespace

SIM_REGISTER_FAMILY(WifiFamily)

/*
 * Shows the radio's state as a list and turns taps on it into Wi-Fi commands. DataManager's
 * signals lead to onWifiStateChanged() or onCreatePage(), which rebuilds the rows below the switch
 * from DataManager's current data. The scan, switch, forget and add commands sent with CmdOut_
 * calls go through repeatWhileBusy(), whose callback picks the next step; a join then moves on to
 * verify() and finishes in endJoin(). m_joining, m_rebuildPending, m_pressedRow and m_afterRelease
 * decide whether the list may change now or later. The switch has to stay at row 0, since
 * toggleRow() finds it by index.
 */
#include "SettingsWifiPage.h"

#include "DataManager.h"
#include "DevicePath.h"
#include "FlickList.h"
#include "ListingHeader.h"
#include "Logging.h"
#include "SettingsListSelectionItem.h"
#include "SettingsListSelectionToggleItem.h"
#include "SystemAPI.h"
#include "SystemOutWifiCommands.h"
#include "WifiPasswordScreen.h"

#include <QFile>
#include <QHash>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalMapper>

#include <memory>

namespace {

const char* const kMacFile = "/sys/class/net/wlan0/address";
// A MAC address is 17 characters; anything longer than this is not one.
constexpr qint64 kMacFileLimit = 64;
constexpr int kSpinnerY = 240;

SettingsWifiPage::Waits& currentWaits()
{
    // One instance for the whole process, built on first use. It is handed out by reference, so
    // setWaits() changes the pacing of every page.
    static SettingsWifiPage::Waits waits;
    return waits;
}

// The function's name only: arguments (a password among them) never reach a log.
void trace(const char* function, const char* where)
{
    qCDebug(lcUi).noquote() << QLatin1String(function) << QLatin1String(where);
}

// The first word of the radio's address file, or nothing when it cannot be read.
QString macAddress()
{
    QFile file(devicePath(QString::fromLatin1(kMacFile)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromLatin1(file.read(kMacFileLimit));
    // The file's text ends in a newline, which the split drops. An empty or blank file gives no
    // words at all, hence the check before first().
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.first();
}

// How a join ended, for the operator.
enum JoinOutcome { JoinedOrNothingToSay, WrongKey, NotInRange, NotVerified, NotAdded, OtherFailure };

constexpr int kVerifyJoined = 0;
constexpr int kVerifyWrongKey = 1;
constexpr int kVerifyNotInRange = 2;

// What a verification result tells the operator; otherwise for any other result.
JoinOutcome outcomeOfResult(int result, JoinOutcome otherwise)
{
    // A result of 0 falls through to otherwise as well: verify() starts from 0, so a run of tries
    // that never learned anything ends as NotVerified.
    if (result == kVerifyWrongKey)
        return WrongKey;
    if (result == kVerifyNotInRange)
        return NotInRange;
    return otherwise;
}

} // namespace

void SettingsWifiPage::setWaits(const Waits& waits)
{
    // Waits already running keep their timer, but the next try or verification reads the new
    // values.
    currentWaits() = waits;
}

SettingsWifiPage::Waits SettingsWifiPage::waits()
{
    return currentWaits();
}

SettingsWifiPage::SettingsWifiPage(QWidget* parent)
    : SettingsPage(tr("Wi-Fi"), QStringLiteral(":/Assets/settings_wifi_icon.png"), parent)
{
    init();
    m_bDebounced = true;
    // A member with a parent is fine here: it is destroyed before the QObject base and takes
    // itself off the child list, so it is not deleted twice.
    m_debounceTimer.setParent(this);
    m_debounceTimer.setSingleShot(true);
    m_spinnyCircle.setParent(this);
    // Centred on the width the page has now: with a page 800 wide and a spinner 60 wide, x is 400
    // - 30 = 370. It is not moved again on a resize.
    m_spinnyCircle.move(width() / 2 - m_spinnyCircle.width() / 2, kSpinnerY);
    m_spinnyCircle.hide();

    // Row 0 must exist before the signals below are connected, because their slots keep that row
    // and only replace what follows it.
    onCreateToggleButton();

    DataManager* dm = DataManager::instance();
    connect(dm, &DataManager::updateWifiState, this, &SettingsWifiPage::onWifiStateChanged);
    connect(dm, &DataManager::loadWifiSettingsComplete, this, &SettingsWifiPage::onCreatePage);
    // This closes a loop: a connected state emits loadWifiSettings, DataManager loads, and its
    // loadWifiSettingsComplete comes back to onCreatePage().
    connect(this, &SettingsWifiPage::loadWifiSettings, dm, &DataManager::onLoadWifiSettings);
    connect(dm, &DataManager::wifiSettingsChanged, this, &SettingsWifiPage::onCreatePage);
    connect(&m_debounceTimer, &QTimer::timeout, this, &SettingsWifiPage::onDebounceTimeut);
    // Presses on the rows reach the list's viewport on their way to its scroller.
    getSettingsList()->viewport()->installEventFilter(this);

    // The scan itself waits for the page to be shown (showEvent).
    onCreateSpinner();
}

// The spinner, held by value, leaves the object tree as it is destroyed,
// before the base deletes the children (rows, mappers, an open keyboard).
SettingsWifiPage::~SettingsWifiPage() = default;

void SettingsWifiPage::init()
{
    m_signalMapper = nullptr;
    m_signalMapperDelete = nullptr;
    m_signalMapperClickedUnknown = nullptr;
}

void SettingsWifiPage::showEvent(QShowEvent* event)
{
    SettingsPage::showEvent(event);
    // Hiding and showing the page again does not start another scan; the flag is never reset.
    if (m_scanStarted)
        return;
    m_scanStarted = true;
    triggerScan();
    onCreateSpinner();
}

bool SettingsWifiPage::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* viewport = getSettingsList()->viewport();
    if (watched == viewport) {
        if (event->type() == QEvent::MouseButtonPress) {
            // childAt() gives the innermost widget, perhaps a label inside a row. Climbing until
            // the parent is the viewport finds the row itself; a press on empty space leaves null.
            QWidget* row = viewport->childAt(static_cast<QMouseEvent*>(event)->pos());
            while (row && row->parentWidget() != viewport)
                row = row->parentWidget();
            m_pressedRow = row;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Reset before the deferred work is queued, so that rowPressed() no longer holds that
            // work back unless a new press has begun by then.
            m_pressedRow = nullptr;
            // The row has had its click by now; what waited runs outside this event.
            if (m_afterRelease != AfterRelease::Nothing)
                QTimer::singleShot(0, this, &SettingsWifiPage::runAfterRelease);
        }
    }
    return SettingsPage::eventFilter(watched, event);
}

// A row the list itself has since cleared away no longer holds a rebuild back.
bool SettingsWifiPage::rowPressed() const
{
    // The pointer turns null by itself once the row is deleted; between hiding and deletion,
    // isHidden() gives the answer.
    return m_pressedRow && !m_pressedRow->isHidden();
}

// Read only now: a rebuild or clearing done meanwhile has taken its place.
void SettingsWifiPage::runAfterRelease()
{
    // Taken and reset before acting, because onCreatePage() and clearForScan() may put the work
    // off again and set the member anew. Two releases in a row also run it just once.
    const AfterRelease what = m_afterRelease;
    m_afterRelease = AfterRelease::Nothing;
    if (what == AfterRelease::Rebuild)
        onCreatePage();
    else if (what == AfterRelease::Clear)
        clearForScan();
}

SettingsListSelectionToggleItem* SettingsWifiPage::toggleRow() const
{
    // Null when row 0 is not a switch, so callers check the result.
    return qobject_cast<SettingsListSelectionToggleItem*>(getSettingsList()->getWidget(0));
}

bool SettingsWifiPage::isWaiting() const
{
    // Both parts are needed: during verification no repeat is counted, only m_joining is set,
    // while a scan or switch command counts as a repeat without a join.
    return m_joining || m_repeatsRunning > 0;
}

// ---- rows -----------------------------------------------------------------

QString SettingsWifiPage::toggleText(bool on) const
{
    if (on)
        return tr("On");
    // The file is read anew on each call. An unreadable address leaves the brackets empty, as in
    // "Off[]".
    return tr("Off") + QLatin1Char('[') + macAddress() + QLatin1Char(']');
}

void SettingsWifiPage::onCreateToggleButton()
{
    // Every state other than off counts as on, including those where the radio has no connection
    // yet.
    const bool on = DataManager::instance()->getSystemStatus().getWifiState() != WIFI_STATUS_OFF;
    FlickList* list = getSettingsList();
    list->clear();
    // The state goes in through the constructor, before the connect below, so building the row
    // does not send a command to the radio.
    auto* toggle = new SettingsListSelectionToggleItem(toggleText(on), on, this);
    connect(toggle, &SettingsListSelectionToggleItem::checkedStateChanged, this,
            &SettingsWifiPage::onCheckedStateChanged);
    list->addWidget(toggle);
}

void SettingsWifiPage::onUpdateToggleState(bool state)
{
    SettingsListSelectionToggleItem* toggle = toggleRow();
    if (!toggle)
        return;
    toggle->setText(toggleText(state));
    toggle->setButtonChecked(state);
}

void SettingsWifiPage::onCreateSpinner()
{
    m_spinnyCircle.show();
    m_spinnyCircle.raise();
    // An open keyboard stays above the list and its spinner.
    if (m_pWifiPasswordScreen)
        m_pWifiPasswordScreen->raise();
}

void SettingsWifiPage::clearList()
{
    // The loop stops at 1 to spare the switch. It runs from the end so the remaining indexes stay
    // valid: with 4 rows it takes 3, 2, 1. The widget is fetched before its item is taken, while
    // the index still leads to it.
    FlickList* list = getSettingsList();
    // A row may be the one whose click brought us here: it goes later.
    for (int i = list->count() - 1; i >= 1; --i) {
        QWidget* row = list->getWidget(i);
        delete list->takeItem(i);
        if (row) {
            row->hide();
            row->deleteLater();
        }
    }
}

void SettingsWifiPage::clearForScan()
{
    // Neither the rows nor the spinner change while a row is held. A later request overwrites this
    // one, so a rebuild asked for after it wins.
    if (rowPressed()) {
        m_afterRelease = AfterRelease::Clear;
        return;
    }
    // Whatever was put off earlier is replaced by the clearing done now.
    m_afterRelease = AfterRelease::Nothing;
    clearList();
    onCreateSpinner();
}

void SettingsWifiPage::clearSignalMapper()
{
    // Mappers may be inside their own signal: they go later too.
    for (QSignalMapper** mapper : {&m_signalMapper, &m_signalMapperDelete, &m_signalMapperClickedUnknown}) {
        // Disconnecting first matters because deletion is delayed: until then an old mapper could
        // still call the page's slots. The loop works on the addresses of the members so that each
        // can be set to null.
        if (*mapper) {
            (*mapper)->disconnect(this);
            (*mapper)->deleteLater();
            *mapper = nullptr;
        }
    }
}

void SettingsWifiPage::refreshSignalMapper()
{
    // New mappers for each rebuild mean that the connections made in onUpdateWifiList() never pile
    // up, which would run a slot twice for one tap.
    clearSignalMapper();
    m_signalMapper = new QSignalMapper(this);
    m_signalMapperDelete = new QSignalMapper(this);
    m_signalMapperClickedUnknown = new QSignalMapper(this);
}

void SettingsWifiPage::onUpdatePage()
{
    onCreatePage();
}

void SettingsWifiPage::onCreatePage()
{
    // The join is checked before the finger: endJoin() calls back here, and only then does a held
    // row matter.
    if (m_joining) {
        m_rebuildPending = true;
        return;
    }
    if (rowPressed()) {
        m_afterRelease = AfterRelease::Rebuild;
        return;
    }
    // This rebuild takes the place of any clearing or rebuild still waiting for a release.
    m_afterRelease = AfterRelease::Nothing;
    clearList();
    onUpdateWifiList();
}

// Compared in the quality's own precision: widened to double, a quality of
// 0.66 reads as 0.66000002 and would pass its own boundary.
WIFI_LEVEL_T SettingsWifiPage::convertToWifiState(float quality)
{
    // The bounds belong to the lower level: 0.66f gives level 2, 0.5f level 2, 0.05f level 0. A
    // NaN fails each comparison and also gives level 0.
    if (quality > 0.66f)
        return WIFI_LEVEL_3;
    if (quality > 0.33f)
        return WIFI_LEVEL_2;
    if (quality > 0.05f)
        return WIFI_LEVEL_1;
    return WIFI_LEVEL_0;
}

// One entry per SSID, in the list's order: the first, unless a later one is
// connected, which then stands for the SSID in its own place.
QVector<NETWORK_DESCRIPTION_T> SettingsWifiPage::removeDuplicateNetworks(QVector<NETWORK_DESCRIPTION_T> networks)
{
    // Maps each SSID to the index that stands for it. For A, B, A with the last one connected, A
    // moves from 0 to 2 and B stays at 1, so the result is B, A. Of two connected entries the
    // earlier is kept.
    QHash<QString, int> chosen;
    for (int i = 0; i < networks.size(); ++i) {
        const NETWORK_DESCRIPTION_T& n = networks.at(i);
        auto it = chosen.find(n.SSID);
        if (it == chosen.end())
            chosen.insert(n.SSID, i);
        else if (n.Connected && !networks.at(it.value()).Connected)
            it.value() = i;
    }
    QVector<NETWORK_DESCRIPTION_T> kept;
    kept.reserve(chosen.size());
    for (int i = 0; i < networks.size(); ++i) {
        if (chosen.value(networks.at(i).SSID) == i)
            kept.append(networks.at(i));
    }
    return kept;
}

void SettingsWifiPage::onUpdateWifiList()
{
    DataManager* dm = DataManager::instance();
    const WIFI_STATUS_T state = dm->getSystemStatus().getWifiState();
    const bool off = state == WIFI_STATUS_OFF;
    const QString address = dm->getIpAddress();
    // Must come before the rows are built, since they connect to the new mappers.
    refreshSignalMapper();

    // Takes the text apart by position. "a b dynamic" becomes "a b", shown as title a and status
    // "DHCP b"; "a dynamic" leaves one word, shown as "..." and "DHCP a".
    QString bare = address;
    bare.remove(QStringLiteral("dynamic"), Qt::CaseInsensitive);
    bare = bare.trimmed();
    const QStringList words = bare.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    // Read from the full address, as the marker has been cut out of bare.
    const bool dynamic = address.toUpper().contains(QLatin1String("DYNAMIC"));

    FlickList* list = getSettingsList();
    // Called before a header is added. With a count of 1 the switch stands alone above the header
    // and closes its own group; with the address row present it does not.
    auto markFirst = [list] {
        if (auto* first = qobject_cast<FlickButton*>(list->getWidget(0)))
            first->setLastInList(list->count() == 1);
    };

    // Text holding nothing but the marker gives no row here, yet dynamic stays true and the
    // unknown networks are still listed.
    if (!address.isEmpty() && !bare.isEmpty() && !off) {
        auto* row = new SettingsListSelectionItem(this);
        row->setClickable(false);
        row->showArrow(false);
        row->setBtnIcon(QString());
        row->setBtnSettingText(words.size() >= 2 ? words.at(0) : QStringLiteral("..."));
        if (dynamic)
            row->setBtnStatusText(tr("DHCP") + QLatin1Char(' ') + (words.size() >= 2 ? words.at(1) : words.at(0)));
        else
            row->setBtnStatusText(tr("Static IP"));
        row->setLastInList(true);
        // The switch is now followed by the address row, so it no longer ends its group.
        if (auto* first = qobject_cast<FlickButton*>(list->getWidget(0)))
            first->setLastInList(false);
        list->addWidget(row);
    }

    const QVector<NETWORK_DESCRIPTION_T> known = removeDuplicateNetworks(dm->getKnownNetworkDescriptions());
    for (int k = 0; k < known.size(); ++k) {
        const NETWORK_DESCRIPTION_T& n = known.at(k);
        if (k == 0) {
            markFirst();
            list->addWidget(new ListingHeader(tr("Known Networks"), this));
        }
        auto* row = new SettingsListSelectionWifiItem(this);
        row->showDeleteIcon(true);
        // Known networks stay listed while the radio is off, but none is shown as connected then,
        // whatever the stored entry says.
        row->showWifiIcon(n.Connected && !off);
        row->setBtnSettingText(n.SSID);
        row->setBtnStatusText(n.Authentication);
        row->setNetworkDescription(n);
        if (!off) {
            row->setLastInList(k == known.size() - 1);
            row->setWifiState(convertToWifiState(n.Quality));
        } else {
            // With the radio off there is no reading to show, so the row gets a value that
            // convertToWifiState() does not return.
            row->setWifiState(NUM_WIFI_LEVELS);
        }
        // The empty qOverload picks map() without arguments, which looks up the sending row. The
        // mapper then emits its SSID, and onRemoveSSID() needs no pointer to a row that is about
        // to go.
        connect(row, &SettingsListSelectionWifiItem::deleteClicked, m_signalMapperDelete,
                qOverload<>(&QSignalMapper::map));
        m_signalMapperDelete->setMapping(row, n.SSID);
        list->addWidget(row);
    }
    // Connected once, outside the loop; inside it, one tap would call the slot once per known
    // network.
    connect(m_signalMapperDelete, &QSignalMapper::mappedString, this, &SettingsWifiPage::onRemoveSSID);

    // With a static address or the radio off there is no list of networks to join.
    if (dynamic && !off) {
        const QVector<NETWORK_DESCRIPTION_T> unknown = removeDuplicateNetworks(dm->getUnknownNetworkDescriptions());
        for (int u = 0; u < unknown.size(); ++u) {
            const NETWORK_DESCRIPTION_T& n = unknown.at(u);
            if (u == 0) {
                if (list->count() > 0)
                    markFirst();
                list->addWidget(new ListingHeader(tr("Unknown Networks"), this));
            }
            auto* row = new SettingsListSelectionWifiItem(this);
            row->setClickable(true);
            row->showDeleteIcon(false);
            row->showWifiIcon(n.Connected);
            row->setBtnSettingText(n.SSID);
            row->setBtnStatusText(n.Authentication);
            row->setNetworkDescription(n);
            row->setWifiState(convertToWifiState(n.Quality));
            list->addWidget(row);
            connect(row, &QAbstractButton::clicked, m_signalMapperClickedUnknown, qOverload<>(&QSignalMapper::map));
            // The row is mapped to itself, because joining needs its whole network description and
            // not just the SSID.
            m_signalMapperClickedUnknown->setMapping(row, row);
        }
        connect(m_signalMapperClickedUnknown, &QSignalMapper::mappedWidget, this,
                &SettingsWifiPage::onUnknownNetworkClicked);
    }

    // The fresh rows end the wait that clearForScan() showed, and the switch is brought in line
    // with the state these rows were built from.
    m_spinnyCircle.hide();
    onUpdateToggleState(!off);
}

// ---- waits ----------------------------------------------------------------

void SettingsWifiPage::repeatWhileBusy(const std::function<STATUS_T()>& command,
                                       const std::function<void(STATUS_T)>& done)
{
    // Counted up once per call and down once when the last answer is in, however many tries lie
    // between. The first try runs before this method returns, so done may run that early too.
    ++m_repeatsRunning;
    using Attempt = std::function<void(int)>;
    // The closure has to call itself later, so it lives on the heap. Capturing the strong pointer
    // inside it would make it own itself and never be freed.
    auto attempt = std::make_shared<Attempt>();
    // Held strongly only by the pending try: a page deleted meanwhile lets it go.
    std::weak_ptr<Attempt> weak = attempt;
    QPointer<SettingsWifiPage> self(this);
    *attempt = [self, command, done, weak](int tries) {
        if (!self)
            return;
        // The page is checked on both sides of the command, as it may be deleted while the command
        // runs.
        const STATUS_T status = command();
        if (!self)
            return;
        const Waits w = waits();
        // tries counts from 0. With 20 allowed, try 19 fails 20 < 20 and its busy answer goes to
        // done: 20 sends with 19 pauses of 250 ms, 4.75 seconds of pausing at most.
        if (status == STATUS_WIFI_BUSY && tries + 1 < w.busyTries) {
            // The page is the timer's context: its deletion cancels the next try.
            std::shared_ptr<Attempt> next = weak.lock();
            // The lock above cannot fail: the running try is held by repeatWhileBusy() itself the
            // first time and by the previous timer's closure afterwards.
            QTimer::singleShot(w.busyPauseMs, self.data(), [next, tries] { (*next)(tries + 1); });
            return;
        }
        // Lowered before done, which may start another repeat or look at isWaiting(). Nothing
        // touches the page after done, since that call may end it.
        --self->m_repeatsRunning;
        done(status);
    };
    (*attempt)(0);
}

void SettingsWifiPage::triggerScan()
{
    trace(Q_FUNC_INFO, " beginning");
    // When DataManager takes the scan on, the page sends no command and leaves the list as it is;
    // callers that want it emptied do so themselves.
    if (DataManager::instance()->triggerWifiScan())
        return;
    clearForScan();
    QPointer<SettingsWifiPage> self(this);
    // On STATUS_OK the spinner stays until a signal from DataManager leads to onCreatePage(). An
    // answer still busy after the last try counts as a refusal.
    repeatWhileBusy([] { return CmdOut_TriggerWifiScan(); },
                    [self](STATUS_T status) {
                        // Refused: no results will come, so the list shows what is known.
                        if (self && status != STATUS_OK)
                            self->onCreatePage();
                    });
}

// ---- the switch -------------------------------------------------------------

void SettingsWifiPage::onCheckedStateChanged(bool state)
{
    trace(Q_FUNC_INFO, " beginning");
    SettingsListSelectionToggleItem* toggle = toggleRow();
    // A change within the quiet time is not sent; the switch is put back to where it was.
    if (!m_bDebounced) {
        onUpdateToggleState(!state);
        return;
    }
    // From here the switch is locked until the command fails or, after a success, until the
    // debounce timer runs out.
    m_bDebounced = false;
    if (toggle)
        toggle->setEnabled(false);
    playSoundButtonClick();
    QPointer<SettingsWifiPage> self(this);
    repeatWhileBusy([state] { return CmdOut_SetEnableWifi(state); },
                    [self, state](STATUS_T status) {
                        if (!self)
                            return;
                        if (status == STATUS_OK) {
                            // Switching on empties the list, as its rows come with later signals.
                            // Switching off needs no scan, so the list is rebuilt at once.
                            if (state) {
                                self->clearForScan();
                            } else {
                                self->onCreatePage();
                            }
                            // Comes after the rebuild, which sets the switch from DataManager's
                            // status; that may still hold the state from before the command.
                            self->onUpdateToggleState(state);
                            self->m_debounceTimer.start(waits().debounceMs);
                            return;
                        }
                        // Looked up again instead of captured, because tries and pauses may lie
                        // between the tap and this answer. There is no quiet time after a failure,
                        // and the switch returns to the state DataManager reports.
                        if (SettingsListSelectionToggleItem* row = self->toggleRow())
                            row->setEnabled(true);
                        self->m_bDebounced = true;
                        self->onUpdateToggleState(DataManager::instance()->getSystemStatus().getWifiState()
                                                  != WIFI_STATUS_OFF);
                    });
}

void SettingsWifiPage::onDebounceTimeut()
{
    m_bDebounced = true;
    if (SettingsListSelectionToggleItem* toggle = toggleRow())
        toggle->setEnabled(true);
}

void SettingsWifiPage::onWifiStateChanged(WIFI_STATUS_T status)
{
    trace(Q_FUNC_INFO, " beginning");
    // Off rebuilds straight away, connected first has the settings loaded, and any other state
    // starts a scan. An off state during a join is put off by onCreatePage() itself.
    if (status == WIFI_STATUS_OFF) {
        onCreatePage();
    } else if (status == WIFI_STATUS_CONNECTED) {
        emit loadWifiSettings();
    } else if (m_joining) {
        // The join ends with a scan of its own.
        m_rebuildPending = true;
    } else {
        // Not left to triggerScan(), which returns before its own clearing when DataManager takes
        // the scan on.
        clearForScan();
        triggerScan();
    }
}

// ---- forgetting ---------------------------------------------------------------

void SettingsWifiPage::onRemoveSSID(QString ssid)
{
    trace(Q_FUNC_INFO, " beginning");
    if (m_joining)
        return;
    // This tap is on the network's own row: only another row held down
    // keeps the list.
    if (auto* pressed = qobject_cast<SettingsListSelectionWifiItem*>(m_pressedRow.data())) {
        // Compared by SSID, since the mapper passes on nothing else about the row that was tapped.
        if (pressed->getNetworkDescription().SSID == ssid)
            m_pressedRow = nullptr;
    }
    clearForScan();
    if (DataManager::instance()->removeSSID(ssid)) {
        triggerScan();
        return;
    }
    QPointer<SettingsWifiPage> self(this);
    // The answer is not looked at: the list was emptied above, so a scan has to follow a failure
    // too, to fill it again.
    repeatWhileBusy([ssid] { return CmdOut_DeleteWifiSetting(ssid); },
                    [self](STATUS_T) {
                        if (self)
                            self->triggerScan();
                    });
}

// ---- joining --------------------------------------------------------------------

void SettingsWifiPage::onUnknownNetworkClicked(QWidget* pWidgetClicked)
{
    trace(Q_FUNC_INFO, " beginning");
    auto* row = qobject_cast<SettingsListSelectionWifiItem*>(pWidgetClicked);
    if (!row || m_joining)
        return;
    // The row's own tap lifts the finger off it: only another row held down
    // keeps the list.
    if (m_pressedRow == row)
        m_pressedRow = nullptr;
    // Copied out of the row, because a rebuild may delete that row while the keyboard is open;
    // join() reads this buffer.
    m_networkDescriptionBuffer = row->getNetworkDescription();
    if (m_networkDescriptionBuffer.Authentication == QLatin1String("OPEN")) {
        join(QString());
        return;
    }
    // An earlier screen must go before the pointer is overwritten. With none open the call returns
    // at once.
    OnClosePasswordEntry(m_pWifiPasswordScreen);
    m_pWifiPasswordScreen = new WifiPasswordScreen(this);
    connect(m_pWifiPasswordScreen, &WifiPasswordScreen::PasswordEntered, this,
            &SettingsWifiPage::OnPasswordEntryComplete);
    connect(m_pWifiPasswordScreen, &DaddyPanel::CloseScreenSignal, this, &SettingsWifiPage::OnClosePasswordEntry);
    m_pWifiPasswordScreen->move(0, 0);
    m_pWifiPasswordScreen->show();
    m_pWifiPasswordScreen->raise();
}

void SettingsWifiPage::OnClosePasswordEntry(QWidget* screen)
{
    trace(Q_FUNC_INFO, " beginning");
    // Only the screen now open closes it; a late request of an older one is ignored.
    if (!m_pWifiPasswordScreen || (screen && screen != m_pWifiPasswordScreen))
        return;
    WifiPasswordScreen* closing = m_pWifiPasswordScreen;
    // Cleared before the screen is touched, so a second close request finds nothing left to close.
    m_pWifiPasswordScreen = nullptr;
    // A screen closing itself (Next) hands its password on next; one the page
    // closes has nothing more to say.
    m_closedPasswordScreen = sender() == closing ? closing : nullptr;
    // Hidden now but deleted later, as this may be running inside a signal of that same screen.
    closing->hide();
    closing->deleteLater();
}

void SettingsWifiPage::OnPasswordEntryComplete(const QString& password)
{
    trace(Q_FUNC_INFO, " beginning");
    // Both orders work: the password may arrive while the screen is open, or just after it closed
    // itself. A direct call has no sender and is accepted.
    QObject* from = sender();
    if (from && from != m_pWifiPasswordScreen && from != m_closedPasswordScreen)
        return;
    m_closedPasswordScreen = nullptr;
    OnClosePasswordEntry(m_pWifiPasswordScreen);
    join(password);
    trace(Q_FUNC_INFO, " end");
}

void SettingsWifiPage::join(const QString& password)
{
    if (m_joining)
        return;
    // Set before the list is cleared, so that rebuilds asked for from now on wait for endJoin().
    m_joining = true;
    clearForScan();

    // The join works on its own copies: the buffer may be overwritten meanwhile.
    const NETWORK_DESCRIPTION_T network = m_networkDescriptionBuffer;
    const QString ssid = network.SSID;
    // The key lives only in this closure, for the repeats of the add command.
    auto key = std::make_shared<QString>(password);
    QPointer<SettingsWifiPage> self(this);
    repeatWhileBusy([network, key] { return CmdOut_AddWifiSetting(network, *key, 0); },
                    [self, ssid, key](STATUS_T status) {
                        // Both closures share this one string, so clearing it here empties it for
                        // the command too. No further try follows once this runs.
                        key->clear();
                        if (!self)
                            return;
                        // A service still busy after the last try ends here as well, as a network
                        // that was not added.
                        if (status != STATUS_OK) {
                            self->endJoin(NotAdded);
                            return;
                        }
                        SysAPI_TriggerWifiScan();
                        self->verify(ssid, 0, 0);
                    });
}

void SettingsWifiPage::verify(const QString& ssid, int attempt, int result)
{
    const Waits w = waits();
    // With 30 tries a second apart, attempts 0 to 29 each send one command, and the call with
    // attempt 30 gives up after some 30 seconds plus the time of the commands.
    if (attempt >= w.verifyTries) {
        // No reply was OK, but a busy or refused one may still have said
        // what is wrong: the last result carried tells.
        endJoin(outcomeOfResult(result, NotVerified));
        return;
    }
    QTimer::singleShot(w.verifyIntervalMs, this, [this, ssid, attempt, result] {
        // Starts from the last result, so a command that fails without writing one keeps it. If
        // one failed reply says 1 and the later ones write nothing, the operator still hears of a
        // wrong password.
        int response = result;
        const STATUS_T status = CmdOut_VerifyWifiSettings(ssid, &response);
        // Each status other than OK leads to another try, not just the busy one.
        if (status != STATUS_OK) {
            verify(ssid, attempt + 1, response);
            return;
        }
        // An OK reply settles the join: 0 is success, 1 and 2 have their own messages, and another
        // value such as 3 becomes OtherFailure.
        endJoin(response == kVerifyJoined ? JoinedOrNothingToSay : outcomeOfResult(response, OtherFailure));
    });
}

void SettingsWifiPage::endJoin(int outcome)
{
    trace(Q_FUNC_INFO, " beginning");
    // Must be reset before the rebuild below, which would otherwise be put off once more with no
    // join left to run it.
    m_joining = false;
    switch (outcome) {
    case WrongKey:
        showConnectionIssue(tr("Incorrect password"));
        break;
    case NotInRange:
        showConnectionIssue(tr("Network not in range"));
        break;
    case NotVerified:
        showConnectionIssue(tr("Could not verify the connection"));
        break;
    case NotAdded:
        showConnectionIssue(tr("Could not add the network"));
        break;
    case OtherFailure:
        showConnectionIssue(tr("Could not connect to the network"));
        break;
    // A successful join lands here and shows no message.
    default:
        break;
    }
    QPointer<SettingsWifiPage> self(this);
    if (m_rebuildPending) {
        m_rebuildPending = false;
        onCreatePage();
    }
    // The list was emptied when the join began, so a scan follows each outcome, good or bad.
    if (self)
        triggerScan();
}

void SettingsWifiPage::showConnectionIssue(const QString& message)
{
    // The page opens no dialog of its own; whoever is connected to the signal presents the text.
    emit noticeForOperator(tr("Connection Issue"), message);
}

#ifndef SETTINGSWIFIPAGE_H
#define SETTINGSWIFIPAGE_H

#include "Instrument.h"
#include "SettingsListSelectionWifiItem.h"
#include "SettingsPage.h"
#include "SpinnyCircle.h"

#include <QPointer>
#include <QTimer>
#include <QVector>

#include <functional>

class WifiPasswordScreen;
class SettingsListSelectionToggleItem;

// The Wi-Fi settings page: the on/off switch (with the radio's MAC address
// while off), the address the instrument holds, the known networks (each
// can be forgotten) and, with an address obtained by DHCP, the networks
// around that can be joined, secured ones through the password keyboard.
//
// Every wait here is driven by timers owned by the page, bounded and
// paced: the repeats of a command the service answers busy, the scan the
// page starts once it is first shown, and the verification of a network
// being joined. Leaving the page (its deletion) ends them; nothing runs on
// a page that is gone. One join runs at a time; while it runs, the list is
// not rebuilt (a rebuild asked for meanwhile follows its end). Nor is it
// rebuilt or emptied while a finger is on one of its rows: the last of these
// asked for follows the release, after the row's own click.
class SettingsWifiPage : public SettingsPage
{
    Q_OBJECT
public:
    // The pacing and bounds of the page's waits; tests shorten them.
    struct Waits {
        int busyPauseMs = 250;       // between two tries of a busy command
        int busyTries = 20;          // tries of a busy command, the first included
        int verifyIntervalMs = 1000; // before each verification
        int verifyTries = 30;
        int debounceMs = 1500;       // the switch's quiet time after a change
    };
    static void setWaits(const Waits& waits);
    static Waits waits();

    explicit SettingsWifiPage(QWidget* parent);
    ~SettingsWifiPage() override;

    static WIFI_LEVEL_T convertToWifiState(float quality);

    // For inspection.
    WifiPasswordScreen* passwordScreen() const { return m_pWifiPasswordScreen; }
    SettingsListSelectionToggleItem* toggleRow() const;
    const SpinnyCircle& spinner() const { return m_spinnyCircle; }
    bool isJoining() const { return m_joining; }
    // A command repeat, a scan trigger or a join is under way.
    bool isWaiting() const;

signals:
    void loadWifiSettings();

public slots:
    void onUpdatePage() override;

protected slots:
    virtual void OnClosePasswordEntry(QWidget* screen);
    virtual void onWifiStateChanged(WIFI_STATUS_T status);
    virtual void onCreateToggleButton();
    virtual void onCreatePage();
    virtual void onCreateSpinner();
    virtual void onUpdateToggleState(bool state);
    virtual void onUpdateWifiList();
    virtual void onCheckedStateChanged(bool state);
    virtual void onRemoveSSID(QString ssid);
    virtual void onUnknownNetworkClicked(QWidget* pWidgetClicked);
    virtual void onDebounceTimeut();
    virtual void OnPasswordEntryComplete(const QString& password);

protected:
    void init() override;
    void clearSignalMapper() override;
    void refreshSignalMapper() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearList();
    // clearList() and the spinner, for a scan under way.
    void clearForScan();
    void runAfterRelease();
    void triggerScan();
    QVector<NETWORK_DESCRIPTION_T> removeDuplicateNetworks(QVector<NETWORK_DESCRIPTION_T> networks);
    QString toggleText(bool on) const;
    // Sends command until the service answers other than busy or the tries
    // are used up, pausing between tries, then hands the last answer to
    // done. Both run only while the page exists.
    void repeatWhileBusy(const std::function<STATUS_T()>& command, const std::function<void(STATUS_T)>& done);
    void join(const QString& password);
    void verify(const QString& ssid, int attempt, int result);
    void endJoin(int message);
    void showConnectionIssue(const QString& message);
    bool rowPressed() const;

    SpinnyCircle m_spinnyCircle;
    bool m_bDebounced = true;
    QTimer m_debounceTimer;
    QSignalMapper* m_signalMapperDelete = nullptr;
    QSignalMapper* m_signalMapperClickedUnknown = nullptr;
    NETWORK_DESCRIPTION_T m_networkDescriptionBuffer;
    WifiPasswordScreen* m_pWifiPasswordScreen = nullptr;
    // The password screen that closed itself last: its Next still counts.
    QPointer<WifiPasswordScreen> m_closedPasswordScreen;
    bool m_scanStarted = false;
    bool m_joining = false;
    bool m_rebuildPending = false;
    // The row a press on the list began on, until its release.
    QPointer<QWidget> m_pressedRow;
    // What the list does once the row is released.
    enum class AfterRelease { Nothing, Rebuild, Clear };
    AfterRelease m_afterRelease = AfterRelease::Nothing;
    int m_repeatsRunning = 0;
};

#endif

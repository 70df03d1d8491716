#ifndef SIMSTATE_H
#define SIMSTATE_H

// What the stand-in service knows about itself: the instrument state with a
// running operation and its progress, the change counters, the settings bits
// and entity changes waiting for the next state reply, and the error list.
// Command families change it; the state reply reads it.

#include "Instrument.h"
#include "SimJobStore.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <functional>

struct SimEntityChange {
    int entity = 0;
    QString identifier;
    int change = 0;
};

struct SimError {
    uint8_t priority = 0;
    int16_t errorID = 0;
    int16_t category = 0;
    QDateTime time;
    QString description;
};

class SimState : public QObject
{
    Q_OBJECT
public:
    explicit SimState(QObject* parent = nullptr);

    // ---- instrument state and operations
    SYSTEM_STATE_T systemState() const { return m_state; }
    // Sets the state outright and ends any running operation without its callback.
    void setSystemState(SYSTEM_STATE_T state);
    // 0 to 100; during an operation the share of its duration that has passed.
    int percentComplete() const;
    void setPercentComplete(int percent);
    bool operationRunning() const { return m_operationTimer.isActive(); }
    // Enters busyState for durationMs, the percent rising with time, then
    // returns to STATE_INIT and calls done. False, and nothing happens, while
    // another operation runs.
    bool startOperation(SYSTEM_STATE_T busyState, qint64 durationMs, std::function<void()> done = {});
    // Ends the running operation now, back to STATE_INIT, without its callback.
    void abortOperation();

    // ---- state-reply fields
    QDateTime clock() const;
    // An invalid time means the machine's own clock.
    void setClock(const QDateTime& fixed) { m_fixedClock = fixed; }
    BATTERY_STATUS_T battery = BATTERY_DISCHARGING;
    int batteryPercent = 85;
    WIFI_STATUS_T wifi = WIFI_STATUS_OFF;
    int wifiLevel = 0;
    USB_STATUS_T usb = USB_STATUS_OFF;

    uint16_t measureCounter() const { return m_measureCounter; }
    uint16_t jobCounter() const { return m_jobCounter; }
    uint8_t settingsCounter() const { return m_settingsCounter; }
    void bumpMeasureCounter() { ++m_measureCounter; }
    void bumpJobCounter() { ++m_jobCounter; }
    void setMeasureCounter(uint16_t v) { m_measureCounter = v; }
    void setJobCounter(uint16_t v) { m_jobCounter = v; }
    void setSettingsCounter(uint8_t v) { m_settingsCounter = v; }
    // A parameter changed: bumps the settings counter and raises its bit
    // (bit 0 to 31), which the next state reply carries once.
    void settingsChanged(int bit);
    void raiseSettingsBits(uint32_t bits) { m_pendingSettingsBits |= bits; }
    // Delivered once: the next call returns 0 until new bits are raised.
    uint32_t takeSettingsBits();

    void addEntityChange(const SimEntityChange& change) { m_entityChanges.append(change); }
    // Delivered once, like the settings bits.
    QVector<SimEntityChange> takeEntityChanges();

    const QVector<SimError>& errors() const { return m_errors; }
    void addError(const SimError& error) { m_errors.append(error); }
    void clearErrors() { m_errors.clear(); }

    int interfaceVersion = 0; // last one accepted; 0 before any

    // ---- the service's parameters, for the families that act on them
    // The stored value of a parameter as text (a list joined by '|'); empty
    // for an unknown number or before the parameter family has started.
    using ParameterReader = std::function<QString(int number)>;
    void setParameterReader(ParameterReader reader) { m_parameterReader = std::move(reader); }
    QString parameterText(int number) const { return m_parameterReader ? m_parameterReader(number) : QString(); }

    // ---- the job database (jobs, samples, averaged samples)
    SimJobStore& jobStore() { return m_jobStore; }
    const SimJobStore& jobStore() const { return m_jobStore; }

    // ---- power and timing, carried out by the server
    // Drops the client once the replies already queued are out, and refuses
    // new connections for offlineMs (a reboot or a shutdown).
    void requestOffline(qint64 offlineMs) { emit offlineRequested(offlineMs); }
    // Empties the job database and has every family restore its defaults
    // (CommandFamily::factoryReset, and the factoryResetRequested signal).
    void requestFactoryReset();
    // The reply now being built goes out delayMs later (a slow command).
    void delayReply(qint64 delayMs) { m_replyDelayMs = qMax(m_replyDelayMs, delayMs); }
    qint64 takeReplyDelay();

    // ---- requests seen, by code (for the control port)
    void noteReceived(int32_t code, const QByteArray& payload);
    int receivedCount(int32_t code) const { return m_received.value(code); }
    QByteArray lastPayload(int32_t code) const { return m_lastPayload.value(code); }
    // Every payload of this code since the last clearHistory, oldest first;
    // at most kHistoryDepth of them (the oldest go first).
    static const int kHistoryDepth = 4096;
    QList<QByteArray> history(int32_t code) const { return m_history.value(code); }
    void clearHistory() { m_history.clear(); }

signals:
    void offlineRequested(qint64 offlineMs);
    void factoryResetRequested();

private:
    qint64 m_replyDelayMs = 0;
    SYSTEM_STATE_T m_state = STATE_INIT;
    int m_percent = 0;
    QTimer m_operationTimer;
    QElapsedTimer m_operationClock;
    qint64 m_operationMs = 0;
    std::function<void()> m_operationDone;
    QDateTime m_fixedClock;
    uint16_t m_measureCounter = 0;
    uint16_t m_jobCounter = 0;
    uint8_t m_settingsCounter = 0;
    uint32_t m_pendingSettingsBits = 0;
    QVector<SimEntityChange> m_entityChanges;
    QVector<SimError> m_errors;
    QHash<int32_t, int> m_received;
    QHash<int32_t, QByteArray> m_lastPayload;
    QHash<int32_t, QList<QByteArray>> m_history;
    SimJobStore m_jobStore;
    ParameterReader m_parameterReader;
};

#endif

/*
 * Runs one timed operation at a time and collects what the next state reply should carry. The
 * active timer is the mark of a running operation: startOperation arms it, and either its timeout
 * or abortOperation returns the state to idle. The take methods hand over their content and empty
 * it.
 */
#include "SimState.h"

SimState::SimState(QObject* parent)
    : QObject(parent)
{
    m_operationTimer.setSingleShot(true);
    connect(&m_operationTimer, &QTimer::timeout, this, [this] {
        m_state = STATE_INIT;
        m_percent = 100;
        // Moved out before the call, so the callback may start the next operation without its own
        // callback being overwritten or cleared.
        std::function<void()> done;
        std::swap(done, m_operationDone);
        if (done)
            done();
    });
}

void SimState::setSystemState(SYSTEM_STATE_T state)
{
    // Must come first, as aborting sets STATE_INIT itself.
    abortOperation();
    m_state = state;
}

int SimState::percentComplete() const
{
    if (!operationRunning())
        return m_percent;
    if (m_operationMs <= 0)
        return 99;
    // Never 100 before the state has gone back to idle.
    return int(qBound<qint64>(0, m_operationClock.elapsed() * 100 / m_operationMs, 99));
}

void SimState::setPercentComplete(int percent)
{
    m_percent = qBound(0, percent, 100);
}

bool SimState::startOperation(SYSTEM_STATE_T busyState, qint64 durationMs, std::function<void()> done)
{
    if (operationRunning())
        return false;
    m_state = busyState;
    m_percent = 0;
    m_operationMs = qMax<qint64>(0, durationMs);
    m_operationDone = std::move(done);
    m_operationClock.start();
    // QTimer takes an int of milliseconds, so the wait is capped at one day.
    m_operationTimer.start(int(qMin<qint64>(m_operationMs, 24 * 3600 * 1000)));
    return true;
}

void SimState::abortOperation()
{
    if (!operationRunning())
        return;
    m_operationTimer.stop();
    m_operationDone = nullptr;
    m_state = STATE_INIT;
}

QDateTime SimState::clock() const
{
    return m_fixedClock.isValid() ? m_fixedClock : QDateTime::currentDateTime();
}

void SimState::settingsChanged(int bit)
{
    // Counts even when the bit is out of range; after 255 it wraps to 0.
    ++m_settingsCounter;
    if (bit >= 0 && bit < 32)
        m_pendingSettingsBits |= 1u << bit;
}

uint32_t SimState::takeSettingsBits()
{
    const uint32_t bits = m_pendingSettingsBits;
    m_pendingSettingsBits = 0;
    return bits;
}

QVector<SimEntityChange> SimState::takeEntityChanges()
{
    QVector<SimEntityChange> changes;
    changes.swap(m_entityChanges);
    return changes;
}

void SimState::noteReceived(int32_t code, const QByteArray& payload)
{
    ++m_received[code];
    m_lastPayload.insert(code, payload);
    QList<QByteArray>& seen = m_history[code];
    seen.append(payload);
    // The state is polled for as long as the service runs.
    if (seen.size() > kHistoryDepth)
        seen.removeFirst();
}

void SimState::requestFactoryReset()
{
    // Emptied before the signal, so listeners already find no jobs.
    m_jobStore.clear();
    // The program re-reads its jobs and samples when these move.
    bumpJobCounter();
    bumpMeasureCounter();
    emit factoryResetRequested();
}

qint64 SimState::takeReplyDelay()
{
    const qint64 delay = m_replyDelayMs;
    m_replyDelayMs = 0;
    return delay;
}

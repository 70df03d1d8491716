/*
 * Filters the button's own mouse events to drop taps that follow too closely on the last release.
 * A press decides whether it is swallowed, and its release follows that decision and starts the
 * interval again.
 */
#include "XPushButton.h"

#include "MonotonicClock.h"

#include <QEvent>

XPushButton::XPushButton(QWidget* parent)
    : QPushButton(parent)
    , m_debounceTime(monotonicMs())
{
    // As its own filter the button sees each event before its normal handlers do, so a swallowed
    // press never reaches them.
    installEventFilter(this);
}

void XPushButton::setDebounceTime(int timeMs)
{
    if (timeMs > 0)
        m_debounceTimeMs = timeMs;
}

void XPushButton::setDebounceEnabled(bool enable)
{
    m_isDebounceEnabled = enable;
    // Switching on starts a fresh interval, which counts once a first release has been seen.
    if (enable)
        m_debounceTime = monotonicMs();
}

bool XPushButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && m_isDebounceEnabled) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // At 250 ms, after a release at 1000 a press at 1200 is swallowed; if released at
            // 1210, the next press passes from 1460 on.
            m_isDebounced = !m_firstTime && monotonicMs() - m_debounceTime < m_debounceTimeMs;
            if (m_isDebounced)
                return true;
            break;
        case QEvent::MouseButtonRelease:
            // Measured from every release, swallowed or not: in a burst only the first tap clicks.
            m_debounceTime = monotonicMs();
            m_firstTime = false;
            if (m_isDebounced)
                return true;
            break;
        default:
            break;
        }
    }
    return QPushButton::eventFilter(watched, event);
}

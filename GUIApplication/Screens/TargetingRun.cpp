/*
 * Decides when the targeting loop may run and starts or stops it through the targeting API.
 * Setters store what the screen reports and, when a value changed, pass through decide(), which
 * starts the loop if the rule holds. inputs() adds fresh reads from the probes to the stored
 * values, and mayRun() and startsByItself() judge that snapshot. Going off top is the one change
 * that can halt the loop here instead.
 */
#include "TargetingRun.h"

#include "SystemAPI.h"

#include <utility>

TargetingRun::TargetingRun(Probes probes)
    : m_probes(std::move(probes))
{
}

bool TargetingRun::mayRun(const Inputs& in)
{
    return in.firstStartAsked && in.onTop && !in.leaving && !in.jobEnding && !in.starting && !in.startRefused
        && !in.triggerPending && !in.measurementInFlight && !in.serviceLocked && in.jobOpen;
}

bool TargetingRun::startsByItself(const Inputs& in)
{
    return mayRun(in) && !in.covered && !in.overrideShown && !in.loopRunning;
}

TargetingRun::Inputs TargetingRun::inputs() const
{
    Inputs in = m_in;
    in.leaving = in.leaving || (m_probes.closeRequested && m_probes.closeRequested());
    in.loopRunning = m_probes.loopRunning && m_probes.loopRunning();
    // The job is read last, and only when it can matter: the read takes the
    // data manager's lock, which a trigger's own path (under the measurement
    // sequence's lock) must not take.
    Inputs rest = in;
    // Assumed open so that mayRun() tests everything else first; only if that passes is the probe
    // called. Without a probe the job counts as closed and nothing starts.
    rest.jobOpen = true;
    in.jobOpen = mayRun(rest) && m_probes.jobOpen && m_probes.jobOpen();
    return in;
}

void TargetingRun::change(bool Inputs::*input, bool value)
{
    // A repeated value asks nothing, so reporting the same state twice cannot trigger a start.
    if (m_in.*input == value)
        return;
    m_in.*input = value;
    decide();
}

void TargetingRun::setOnTop(bool onTop)
{
    if (m_in.onTop == onTop)
        return;
    m_in.onTop = onTop;
    if (!onTop) {
        if (!inputs().leaving && m_probes.halt)
            m_probes.halt();
        return;
    }
    decide();
}

void TargetingRun::setCovered(bool covered)
{
    change(&Inputs::covered, covered);
}

void TargetingRun::setLeaving()
{
    change(&Inputs::leaving, true);
}

void TargetingRun::setJobEnding(bool ending)
{
    change(&Inputs::jobEnding, ending);
}

void TargetingRun::setStarting(bool starting)
{
    change(&Inputs::starting, starting);
}

void TargetingRun::setStartRefused(bool refused)
{
    change(&Inputs::startRefused, refused);
}

void TargetingRun::setTriggerPending(bool pending)
{
    change(&Inputs::triggerPending, pending);
}

void TargetingRun::setMeasurementInFlight(bool inFlight)
{
    change(&Inputs::measurementInFlight, inFlight);
}

void TargetingRun::setServiceLocked(bool locked)
{
    change(&Inputs::serviceLocked, locked);
}

void TargetingRun::setOverrideShown(bool shown)
{
    change(&Inputs::overrideShown, shown);
}

bool TargetingRun::askFirstStart()
{
    if (m_in.firstStartAsked)
        return false;
    // Set before the rule is asked, since mayRun() refuses without it. It stays set after a
    // refusal, so a later change, such as the cover going, can start the loop.
    m_in.firstStartAsked = true;
    if (!startsByItself(inputs()))
        return false;
    start();
    return true;
}

bool TargetingRun::requestStart()
{
    if (!mayRun(inputs()))
        return false;
    start();
    return true;
}

void TargetingRun::decide()
{
    if (startsByItself(inputs()))
        start();
}

void TargetingRun::start()
{
    TargetingAPI_StartPolling();
}

void TargetingRun::stop()
{
    TargetingAPI_StopPolling();
}

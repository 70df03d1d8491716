#ifndef TARGETINGRUN_H
#define TARGETINGRUN_H

#include <functional>

// Whether the targeting screen's live loop runs, decided in one place: the
// only caller of the service's targeting start and stop. It holds every
// input of the rule, each changed through its own setter, which asks the
// rule again; the screen tells it what happened and asks it for the starts
// it needs, which it grants only when the rule allows. What the rule reads
// of the screen itself (its job, its loop, a close it asked for) is read
// at each decision, never copied.
class TargetingRun
{
public:
    struct Inputs {
        // The screen is the one the operator sees.
        bool onTop = false;
        // A popup or overlay of the screen lies over it (shown or waiting).
        bool covered = false;
        // Closing, going home, or off the stack: for good.
        bool leaving = false;
        // The job's end is under way.
        bool jobEnding = false;
        // A start waits for the service to let it target.
        bool starting = false;
        // Online mode: the service did not let the screen target; the next
        // start waits for the operator's OK.
        bool startRefused = false;
        // A trigger paused the loop and the service has not begun measuring.
        bool triggerPending = false;
        // From a trigger until its measurement has ended, however it ended.
        bool measurementInFlight = false;
        // The last state the service reported was its lock.
        bool serviceLocked = false;
        // The override question, or the word that it cannot be overridden, is up.
        bool overrideShown = false;
        // The first activation asked for the first start.
        bool firstStartAsked = false;
        // Read of the screen: the job still takes measurements here (read
        // only when everything else lets the loop run).
        bool jobOpen = false;
        // Read of the screen: its loop runs.
        bool loopRunning = false;
    };

    // The rule. The loop may run: what the screen's own course asks for (a
    // refusal said while measuring goes on, a popup's answer) is granted,
    // even under the popup that asked.
    static bool mayRun(const Inputs& in);
    // It starts by itself only with nothing over the screen: a loop that
    // may run, uncovered, and does not.
    static bool startsByItself(const Inputs& in);

    struct Probes {
        std::function<bool()> jobOpen;
        std::function<bool()> loopRunning;
        // The screen asked the stack to close it or to go home.
        std::function<bool()> closeRequested;
        // Covered by another screen: the loop halts at once, and the
        // service's targeting mode with it unless a measurement runs.
        std::function<void()> halt;
    };
    explicit TargetingRun(Probes probes);

    // What the rule decides from: the inputs held, the screen's read now.
    Inputs inputs() const;
    // The inputs held, without reading the screen.
    const Inputs& held() const { return m_in; }

    void setOnTop(bool onTop);
    void setCovered(bool covered);
    void setLeaving();
    void setJobEnding(bool ending);
    void setStarting(bool starting);
    void setStartRefused(bool refused);
    void setTriggerPending(bool pending);
    void setMeasurementInFlight(bool inFlight);
    void setServiceLocked(bool locked);
    void setOverrideShown(bool shown);

    // The first activation's start; from then on the rule starts the loop
    // by itself whenever it may. True when it was started.
    bool askFirstStart();
    // A start the screen's course asks for (its loop afresh, also one that
    // runs): granted when the rule allows. True when it was started.
    bool requestStart();
    // Something the rule reads of the screen changed: asked again.
    void decide();
    // The one stop of the service's targeting.
    void stop();

private:
    void change(bool Inputs::*input, bool value);
    void start();

    Inputs m_in;
    Probes m_probes;
};

#endif

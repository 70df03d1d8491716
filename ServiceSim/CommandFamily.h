#ifndef COMMANDFAMILY_H
#define COMMANDFAMILY_H

// A family of commands the stand-in service answers (state and errors, jobs,
// parameters, measurement, ...). Each family lives in its own file and
// registers itself with SIM_REGISTER_FAMILY; the core finds it by code.

#include "CmdData.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class SimSettings;
class SimState;

struct SimContext {
    SimState& state;
    SimSettings& settings;
};

class CommandFamily
{
public:
    virtual ~CommandFamily() = default;

    virtual QString name() const = 0;
    // The command codes this family answers; no two families share one.
    virtual QVector<int32_t> codes() const = 0;
    // Codes this family answers only for the requests it accepts (the
    // reference check rides on the measurement trigger with an empty name).
    // They are asked before the code's owner in codes(); a request none of
    // them accepts goes to that owner, or gets status 1 without one.
    virtual QVector<int32_t> conditionalCodes() const { return {}; }
    virtual bool accepts(int32_t code, const CmdData& request) const
    {
        Q_UNUSED(code) Q_UNUSED(request)
        return false;
    }
    // Declares the family's settings with their defaults (called once at start).
    virtual void declareSettings(SimSettings& settings) { Q_UNUSED(settings) }
    // Once every family has been made and has declared its settings, before
    // any command, control line or the scenario: a family others read from
    // hands itself to the shared state, and a family whose own data shows in
    // the shared state (the state reply's fields) puts it there, so the first
    // reply agrees with the family.
    virtual void start(SimContext& context) { Q_UNUSED(context) }
    // Reads the request's payload and appends the reply's. The reply starts as
    // status 0 without payload; a thrown STATUS_T becomes the reply's status
    // and the payload is dropped (so a request too short for its readers gets 3).
    virtual void handle(int32_t code, CmdData& request, CmdData& reply, SimContext& context) = 0;
    // A control-port line the core does not know; words[0] is the verb.
    // Returns false when the verb is not this family's.
    virtual bool control(const QStringList& words, QString& answer, SimContext& context)
    {
        Q_UNUSED(words) Q_UNUSED(answer) Q_UNUSED(context)
        return false;
    }
    // The service restores its factory settings (SimState::requestFactoryReset):
    // a family holding settings or data of its own puts back its defaults.
    virtual void factoryReset(SimContext& context) { Q_UNUSED(context) }
};

class FamilyRegistry
{
public:
    using Factory = std::function<std::unique_ptr<CommandFamily>()>;
    static bool add(Factory factory);
    static std::vector<std::unique_ptr<CommandFamily>> createAll();
};

#define SIM_REGISTER_FAMILY(Class)                                                 \
    namespace {                                                                    \
    const bool s_registered_##Class =                                              \
        FamilyRegistry::add([] { return std::unique_ptr<CommandFamily>(new Class); }); \
    }

#endif

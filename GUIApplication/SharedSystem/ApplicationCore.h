#ifndef APPLICATIONCORE_H
#define APPLICATIONCORE_H

// Process-wide pieces of start-up that need no widgets: the service address
// from the command line, the version file and the error log.

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class QHostInfo;
class QObject;

// What the command line (after the toolkit's own options) asked for.
enum class ServiceAddressArguments {
    Defaults,  // no argument: the built-in address and port stay
    Taken,     // one argument "address:port", applied
    Help,      // --help or -h: nothing applied
    Malformed, // anything else, or a name with no IPv4 address: nothing applied, problem says why
};

// Applies "address:port" when it is the only argument after the program name;
// the port is decimal, 1 to 65535, and both pieces may have blanks around them.
// A name is looked up here, once and for a bounded time (an event loop runs
// meanwhile, and the log says it is waiting), and the address it resolves to
// is what is applied; a look-up that runs out of time is refused as such.
ServiceAddressArguments applyServiceAddressArguments(const QStringList& arguments, QString* problem = nullptr);

// Starts looking a host name up and returns at once; answer runs later, from
// the event loop, unless context is deleted first (the wait is given up).
using HostNameLookup =
    std::function<void(const QString& name, QObject* context, std::function<void(const QHostInfo&)> answer)>;
// How a service named rather than numbered is looked up, and how long the
// start-up waits for the answer. For tests; an empty function is the real
// look-up (QHostInfo), and 10 s the real bound.
constexpr int kServiceNameLookupMs = 10000;
void setServiceNameLookup(HostNameLookup lookup, int boundMs = kServiceNameLookupMs);

// True when one of the arguments asks for the usage (checked before the
// toolkit starts, so that it answers without a display).
bool argumentsAskForHelp(int argc, const char* const* argv);
// The usage text, ending in a line end.
QString serviceAddressUsage(const QString& program);

// "1.0." + revision (last ':' piece, capital M removed) + " " + date + " " + time.
QString versionText(const QString& revision, const QString& buildDate, const QString& buildTime);
// The version text of this build.
QString buildVersionText();
// Writes "GUIVersion.txt" into dir; an unopenable file is simply not written.
void writeVersionFile(const QString& dir);

// The log line text for an exception caught while delivering an event, after the time.
QString exceptionLogText(std::exception_ptr error);

// Appends message + "\n" to dir/GUILog.txt, rotating to GUILog.old.txt first
// once the log is larger than maxBytes. Safe from any thread.
void appendErrorLog(const QString& dir, const QString& message, qint64 maxBytes = 25000000);

// Registers, under their own names, the record types that travel in queued signals.
void registerQueuedMetaTypes();

#endif

#ifndef SERVICELINK_H
#define SERVICELINK_H

// The usual start of an integration test against service-sim: the service up,
// the program's client pointed at it and connected.

#include <QString>

class DataManager;
class ServiceSimRunner;

namespace ServiceLink {

// Starts sim (scenario as for ServiceSimRunner::start), points the client at
// it, sets a 50 ms watchdog, starts Commands and waits up to 5 s for
// TcpReconnected. False when the service or the link did not come up.
bool startAndConnect(ServiceSimRunner& sim, const QString& scenario = QString());

// The same with the data manager: started too, without its wait before the
// completion signal, and waited for (up to 10 s) until its first
// synchronisation with the service is complete. Null when the service did not
// come up or the data manager did not synchronise. Its status polling runs
// on: a test that wants the mirror to change only through its own calls stops it.
DataManager* startAndSynchronise(ServiceSimRunner& sim, const QString& scenario = QString());

} // namespace ServiceLink

#endif

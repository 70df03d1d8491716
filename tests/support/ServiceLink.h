#ifndef SERVICELINK_H
#define SERVICELINK_H

// The usual start of an integration test against service-sim: the service up,
// the program's client pointed at it and connected.

#include <QString>

class ServiceSimRunner;

namespace ServiceLink {

// Starts sim (scenario as for ServiceSimRunner::start), points the client at
// it, sets a 50 ms watchdog, starts Commands and waits up to 5 s for
// TcpReconnected. False when the service or the link did not come up.
bool startAndConnect(ServiceSimRunner& sim, const QString& scenario = QString());

} // namespace ServiceLink

#endif

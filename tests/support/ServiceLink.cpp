#include "ServiceLink.h"

#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "QueuedSpy.h"
#include "ServiceSimRunner.h"
#include "TestTime.h"

#include <QSignalSpy>

namespace ServiceLink {

bool startAndConnect(ServiceSimRunner& sim, const QString& scenario)
{
    if (!sim.start(scenario))
        return false;
    setIpAddress(QStringLiteral("127.0.0.1"));
    setIpPort(sim.port());
    QueuedSpy up(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected);
    Commands::instance()->setWatchdogInterval(50);
    Commands::instance()->Init();
    return up.wait(TestSupport::bound(5000));
}

} // namespace ServiceLink

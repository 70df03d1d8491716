/*
 * Brings up the simulated service, points the client at its loopback port and blocks until the
 * link is up or, in the second function, until the data manager has synchronised. Both attach
 * their listener before Commands::Init(), because a signal raised earlier would be missed and the
 * wait would run to its full bound.
 */
#include "ServiceLink.h"

#include "Commands.h"
#include "CrossThread.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "QueuedSpy.h"
#include "ServiceSimRunner.h"
#include "TestTime.h"

#include <QAtomicInt>
#include <QSignalSpy>
#include <QTest>

namespace ServiceLink {

bool startAndConnect(ServiceSimRunner& sim, const QString& scenario)
{
    if (!sim.start(scenario))
        return false;
    setIpAddress(QStringLiteral("127.0.0.1"));
    // The port is read only after start() has succeeded, since a launch may pick a new one each
    // time.
    setIpPort(sim.port());
    QueuedSpy up(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected);
    Commands::instance()->setWatchdogInterval(50);
    Commands::instance()->Init();
    return up.wait(TestSupport::bound(5000));
}

DataManager* startAndSynchronise(ServiceSimRunner& sim, const QString& scenario)
{
    if (!sim.start(scenario))
        return nullptr;
    setIpAddress(QStringLiteral("127.0.0.1"));
    setIpPort(sim.port());
    DataManager* dm = DataManager::instance();
    dm->setInitCompleteDelay(0);
    dm->Init();
    // Raised in the data manager's thread: a flag, not a queued call, so that
    // nothing else of this thread's runs while it waits.
    QAtomicInt synchronised;
    QObject context;
    connectAcross(
        dm, &DataManager::DataManagerInitComplete, &context, [&synchronised] { synchronised.storeRelease(1); },
        Qt::DirectConnection);
    Commands::instance()->setWatchdogInterval(50);
    Commands::instance()->Init();
    const bool done = QTest::qWaitFor([&synchronised] { return synchronised.loadAcquire() == 1; },
                                      TestSupport::bound(10000));
    // The lambda writes to a local of this call, and after a timeout the signal may still come, so
    // the connection must end before the return.
    QObject::disconnect(dm, &DataManager::DataManagerInitComplete, &context, nullptr);
    return done ? dm : nullptr;
}

} // namespace ServiceLink

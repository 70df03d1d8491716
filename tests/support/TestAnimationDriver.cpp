#include "TestAnimationDriver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

namespace TestSupport {

namespace {
// Qt starts and stops animations and their driver through queued calls, two
// deep.
void runQueuedAnimationCalls()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}
} // namespace

TestAnimationDriver::TestAnimationDriver(QObject* parent)
    : QAnimationDriver(parent)
{
    runQueuedAnimationCalls();
    install();
}

TestAnimationDriver::~TestAnimationDriver()
{
    // An animation that ended leaves this driver running until Qt's queued
    // stop; uninstalled running, Qt hands over to its wall-clock driver and
    // the next driver's first frame would carry the real time in between.
    runQueuedAnimationCalls();
    uninstall();
}

void TestAnimationDriver::advanceBy(int ms)
{
    runQueuedAnimationCalls();
    while (ms > 0) {
        const int step = qMin(ms, 16);
        m_elapsed += step;
        ms -= step;
        advance();
    }
}

qint64 TestAnimationDriver::elapsed() const
{
    return m_elapsed;
}

void TestAnimationDriver::start()
{
    // Qt adds its own start time to this clock: count from zero each run.
    m_elapsed = 0;
    QAnimationDriver::start();
}

} // namespace TestSupport

#include "TestAnimationDriver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

namespace TestSupport {

TestAnimationDriver::TestAnimationDriver(QObject* parent)
    : QAnimationDriver(parent)
{
    install();
}

TestAnimationDriver::~TestAnimationDriver()
{
    uninstall();
}

void TestAnimationDriver::advanceBy(int ms)
{
    // Qt starts animations and the driver through queued calls, two deep.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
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

#include "MeasurementEnd.h"

#include "DataManager.h"
#include "GUIAPI.h"
#include "NotificationPopup.h"
#include "TargetingScreen.h"
#include "TestSupport.h"
#include "ThreadCall.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

MeasurementEnd::MeasurementEnd(TargetingScreen* screen)
    : m_screen(screen)
{
    // Connected after the screen's slot, so counted after it has run.
    QObject::connect(
        API_SignalMaster::instance(), &API_SignalMaster::MeasurementComplete, &m_receiver, [this] { ++m_ends; },
        Qt::QueuedConnection);
}

MeasurementEnd::~MeasurementEnd() = default;

QString MeasurementEnd::pending() const
{
    if (!m_screen)
        return QStringLiteral("the targeting screen is gone");
    if (m_ends == 0)
        return QStringLiteral("the polling has not ended the measurement");
    if (!m_mirrorCaughtUp)
        return QStringLiteral("the data manager has not mirrored the states polled before the end");
    if (!m_screen->isLoopRunning())
        return QStringLiteral("the targeting loop has not started again");
    if (!m_screen->popups().isEmpty()) {
        PopupPanel* popup = m_screen->popups().first();
        QString open = QStringLiteral("a popup is still open: ") + popup->objectName();
        if (auto* notice = qobject_cast<NotificationPopup*>(popup))
            open += QStringLiteral(" \"%1\"").arg(notice->headerText());
        return open;
    }
    return QString();
}

bool MeasurementEnd::wait(int timeoutMs)
{
    const QDeadlineTimer deadline(TestSupport::bound(timeoutMs));
    if (!QTest::qWaitFor([this] { return !m_screen || m_ends > 0; }, int(deadline.remainingTime())) || !m_screen)
        return false;
    if (!m_mirrorCaughtUp) {
        // The statuses polled before the end were queued to the data manager
        // before it: once a call queued behind them has run there, every
        // state change they make has been posted to this thread.
        TestSupport::callInThreadOf(DataManager::instance(), [] {});
        if (QTest::currentTestFailed())
            return false;
        m_mirrorCaughtUp = true;
        QCoreApplication::sendPostedEvents();
    }
    return QTest::qWaitFor([this] { return pending().isEmpty(); }, int(qMax<qint64>(1, deadline.remainingTime())));
}

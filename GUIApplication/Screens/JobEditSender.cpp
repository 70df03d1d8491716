#include "JobEditSender.h"

#include "GUIAPI.h"

#include <QObject>

bool sendJobEdit(const std::function<void()>& send)
{
    bool refused = false;
    // Only an issue raised by this edit, in this thread, counts: one raised
    // elsewhere meanwhile is queued to the guard, which is gone by then.
    QObject guard;
    QObject::connect(API_SignalMaster::instance(), &API_SignalMaster::MeasurementIssue, &guard,
                     [&refused](int) { refused = true; });
    send();
    return !refused;
}

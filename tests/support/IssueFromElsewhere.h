#ifndef ISSUEFROMELSEWHERE_H
#define ISSUEFROMELSEWHERE_H

// An issue that the running operation did not raise: a number is raised on
// the hub as the data manager raises a refused edit or load; anything else
// is a control line for service-sim whose settings bit makes the status
// dispatch fail a filter reload (issue -92934), waited for until raised.

#include "GUIAPI.h"
#include "ServiceSimRunner.h"

#include <QObject>
#include <QStringList>
#include <QTest>

namespace TestSupport {

inline void raiseIssueFromElsewhere(const ServiceSimRunner& sim, const QString& raise)
{
    bool number = false;
    const int code = raise.toInt(&number);
    if (number) {
        API_SignalMaster::instance()->emitMeasurementIssue(code);
        return;
    }
    QStringList issues;
    QObject context;
    QObject::connect(API_SignalMaster::instance(), &API_SignalMaster::MeasurementIssue, &context,
                     [&issues](int issue) { issues << QString::number(issue); });
    sim.control(raise);
    QTRY_VERIFY(issues.contains(QStringLiteral("-92934")));
}

} // namespace TestSupport

#endif

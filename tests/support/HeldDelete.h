#ifndef HELDDELETE_H
#define HELDDELETE_H

// A delete question confirmed while the job list changes under it: the
// data-manager thread is held, another job is made active (and, where the
// job asked about is gone elsewhere, it is deleted and the list re-read),
// Yes is tapped (or whatever taps lead to it), the thread is let go. What
// reaches the service must be one delete, of the job the question was asked
// about.

#include "DataManager.h"
#include "JobOutCommands.h"
#include "ServiceSimRunner.h"
#include "ThreadCall.h"

#include <QAbstractButton>
#include <QTest>

#include <functional>

namespace TestSupport {

inline void confirmDeleteWhileTheListChanges(const ServiceSimRunner& sim, const std::function<void()>& confirm,
                                             const QString& asked, const QString& madeActive, bool askedGoneElsewhere)
{
    sim.clearHistory();
    DataManager* data = DataManager::instance();
    std::promise<void> release = holdThreadOf(data);
    if (askedGoneElsewhere) {
        QCOMPARE(CmdOut_DeleteJob(asked), STATUS_T(STATUS_OK));
        QVERIFY(data->refreshJobInfos());
    }
    data->setActiveJob(data->findJobByName(madeActive));
    confirm();
    release.set_value();

    // The request has run: it was queued before this call.
    callInThreadOf(data, [] {});
    // One delete, of the job asked about (by the program, or elsewhere).
    const auto sent = sim.history(0x40010040);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.first().contains(asked.toUtf8()), sent.first().toHex().constData());
}

inline void confirmDeleteWhileTheListChanges(const ServiceSimRunner& sim, QAbstractButton* yes, const QString& asked,
                                             const QString& madeActive, bool askedGoneElsewhere)
{
    confirmDeleteWhileTheListChanges(
        sim, [yes] { QTest::mouseClick(yes, Qt::LeftButton); }, asked, madeActive, askedGoneElsewhere);
}

} // namespace TestSupport

#endif

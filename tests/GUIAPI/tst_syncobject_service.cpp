/*
 * Adds jobs to a running service-sim, asks the sync thread to upload them and checks both the
 * emitted signals and the web state the service then reports. One connection made at the start
 * fills the recorder for the whole run; its list is shared with the sync thread under a mutex and
 * emptied before each test. The slots are queued by name, so a test has to wait before it looks at
 * a result, either by polling the recorder or by running a later call in the same thread.
 */
#include "Commands.h"
#include "CrossThread.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "Job.h"
#include "JobOutCommands.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SyncObject.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "UserParams.h"

#include <QSignalSpy>

#include <QTimer>

#include <atomic>
#include <mutex>
#include <tuple>

namespace {
using Signal = std::tuple<QString, bool, int>;

QString levelName(TAG_STATES_T level)
{
    // The level is used as an index without a check, so it must be a real tag state. The array
    // size is tied to NUM_TAG_STATES, so a name too many does not compile.
    static const char* const names[NUM_TAG_STATES] = {"Make", "Model", "Colour"};
    return QString::fromLatin1(names[level]);
}

// Records the worker's signals in the sync thread itself.
struct Recorder {
    std::mutex mutex;
    QVector<Signal> seen;
    QVector<Signal> get()
    {
        std::lock_guard<std::mutex> l(mutex);
        // A copy of its own: a shared one would be read here while the sync
        // thread appends in place.
        QVector<Signal> copy;
        copy.reserve(seen.size());
        for (const Signal& s : qAsConst(seen))
            copy.append(s);
        return copy;
    }
};
} // namespace

// The web sync with its real service calls against service-sim.
class tst_SyncObjectService : public QObject
{
    Q_OBJECT

private:
    ServiceSimRunner m_sim;
    Recorder m_recorder;
    // Declared after the recorder and so destroyed before it: the connection is gone by the time
    // the list it writes to goes.
    QObject m_context;

    void control(const QString& line) { m_sim.control(line); }
    void addJob(const QString& name)
    {
        Job job;
        job.setName(name);
        job.setDisplayName(name);
        job.setJobSize(3);
        job.setJobAveragingMode(JOB_AVG_MODE_NONE);
        int dbIndex = 0;
        QCOMPARE(CmdOut_AddJob(job, dbIndex), STATUS_OK);
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        Job::setTagLevelNameSource(levelName);
        QVERIFY(ServiceLink::startAndConnect(m_sim));
        connectAcross(SyncObject::instance(), &SyncObject::syncJobPercent, &m_context,
                [this](const QString& job, bool complete, int percent) {
                    std::lock_guard<std::mutex> l(m_recorder.mutex);
                    m_recorder.seen.append(Signal{job, complete, percent});
                },
                Qt::DirectConnection);
    }
    void init()
    {
        {
            // The inner block gives the lock back before the service calls below, so the sync
            // thread is not held up in its handler while they run.
            std::lock_guard<std::mutex> l(m_recorder.mutex);
            m_recorder.seen.clear();
        }
        control(QStringLiteral("clear-faults"));
        QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_OK);
    }
    // The setting lives in a singleton that outlasts this object, so uploads are switched off at
    // the end.
    void cleanupTestCase() { UserParams::instance()->setAllowSync(false); }

    void uploadIsFollowedToTheServer()
    {
        const QString name = QStringLiteral("Türblatt 12");
        addJob(name);
        // The simulated upload takes its default 3 s: a few polls under way, then sent.
        UserParams::instance()->setAllowSync(true);
        QVERIFY(QMetaObject::invokeMethod(SyncObject::instance(), "onSyncJob", Qt::QueuedConnection,
                                          Q_ARG(QString, name)));
        // The isEmpty() test comes first because last() needs an element. The wait ends at the
        // first look that finds a signal with the complete flag as the newest entry.
        QTRY_VERIFY_WITH_TIMEOUT(!m_recorder.get().isEmpty() && std::get<1>(m_recorder.get().last()), 10000);
        const QVector<Signal> got = m_recorder.get();
        QCOMPARE(got.last(), (Signal{name, true, 100}));
        // At least one report under way must come before the final one.
        QVERIFY(got.size() >= 2);
        int last = 0;
        // Leaves out the final signal. The others must name this job, be incomplete and never
        // fall: 0, 30, 60 passes, 30 followed by 20 does not.
        for (int i = 0; i + 1 < got.size(); ++i) {
            QCOMPARE(std::get<0>(got.at(i)), name);
            QVERIFY(!std::get<1>(got.at(i)));
            QVERIFY(std::get<2>(got.at(i)) >= last);
            last = std::get<2>(got.at(i));
        }
        unsigned long state = 0;
        unsigned long percent = 0;
        // Asks the service itself, so the result does not rest on the sync's signals alone.
        QCOMPARE(CmdOut_GetJobInfoWeb(name, state, percent), STATUS_OK);
        QCOMPARE(state, 2008ul);
    }

    void notAllowedStartsNoUpload()
    {
        const QString name = QStringLiteral("Haube");
        addJob(name);
        UserParams::instance()->setAllowSync(false);
        QVERIFY(QMetaObject::invokeMethod(SyncObject::instance(), "onSyncJob", Qt::QueuedConnection,
                                          Q_ARG(QString, name)));
        // Requests run in order: once a later one has run, so has this one.
        TestSupport::callInThreadOf(SyncObject::instance(), [] {});
        unsigned long state = 0;
        unsigned long percent = 0;
        QCOMPARE(CmdOut_GetJobInfoWeb(name, state, percent), STATUS_OK);
        // 2001 is what the service reports for this job with no upload started; a finished one
        // would read 2008, as in the test above.
        QCOMPARE(state, 2001ul);
        QVERIFY(m_recorder.get().isEmpty());
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_SyncObjectService)
#include "tst_syncobject_service.moc"

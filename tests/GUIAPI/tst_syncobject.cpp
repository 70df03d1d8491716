/*
 * Runs the sync singleton against a scripted backend and compares the exact list of signals it
 * emits. A test fills a FakeService under its lock, attaches a SignalRecorder, runs a slot in the
 * sync thread and then reads back the service's call log and the recorded signals. The fake is
 * shared by the test thread and the backend's callbacks, so both sides go through its mutex. Time
 * is a counter in the fake that the sync's own waits push forward, so the upload limit is passed
 * without real waiting. The recorder has to be attached before the slot runs, or signals are
 * missed.
 */
#include "CrossThread.h"
#include "SyncObject.h"
#include "TestSupport.h"
#include "ThreadCall.h"

#include <QSignalSpy>

#include <memory>
#include <mutex>

namespace {
struct Poll {
    bool ok;
    unsigned long state;
    unsigned long percent;
};

// A scripted service: one answer per web-state read (the last one repeats),
// and a clock that moves only with the sync's own waits.
struct FakeService {
    std::mutex mutex;
    bool allow = true;
    // Jobs whose upload the service refuses.
    QStringList refuse;
    // Entries are written as name, complete, web state: {"sent", true, 2008} is a complete job
    // that counts as already sent.
    QVector<SyncJobEntry> jobs;
    QVector<Poll> polls;
    // Counts the reads since the last upload request. It may run past the end of polls, and the
    // reader clamps it.
    int pollIndex = 0;
    QStringList syncRequests;
    QStringList stateReads;
    qint64 now = 0;

    // The sync thread reads these under the lock: set and read them so too.
    void configure(const std::function<void(FakeService&)>& change)
    {
        std::lock_guard<std::mutex> l(mutex);
        change(*this);
    }
    struct Calls {
        QStringList syncRequests;
        QStringList stateReads;
    };
    // Takes both logs under one lock, so the two lists belong to the same moment.
    Calls read()
    {
        std::lock_guard<std::mutex> l(mutex);
        return Calls{syncRequests, stateReads};
    }
};

// The callbacks hold the shared_ptr by value, so a fake lives as long as the backend built on it,
// even after init() has given m_service a new one. They run in the sync thread, hence the lock in
// each.
SyncBackend backendFor(const std::shared_ptr<FakeService>& s)
{
    SyncBackend b;
    b.allowSync = [s] { std::lock_guard<std::mutex> l(s->mutex); return s->allow; };
    b.allJobs = [s] { std::lock_guard<std::mutex> l(s->mutex); return s->jobs; };
    b.syncJobToWebServer = [s](const QString& name) {
        std::lock_guard<std::mutex> l(s->mutex);
        s->syncRequests << name;
        // Each request starts the script again, so with several jobs the second one gets the first
        // answer too, not the place where the first job stopped.
        s->pollIndex = 0;
        // The request is logged before the refusal is decided, so refused jobs appear in
        // syncRequests as well.
        return !s->refuse.contains(name);
    };
    b.getJobStateWeb = [s](const QString& name, unsigned long& state, unsigned long& percent) {
        std::lock_guard<std::mutex> l(s->mutex);
        s->stateReads << name;
        // With three polls the reads use index 0, 1, 2, 2 and so on. With no polls the index is
        // -1, which value() answers with the default, a failed read.
        const Poll p = s->polls.value(qMin(s->pollIndex, s->polls.size() - 1), Poll{false, 0, 0});
        ++s->pollIndex;
        // A failed read leaves both outputs as the caller had them: the 2008 and 99 scripted in a
        // failed poll never reach the sync.
        if (!p.ok)
            return false;
        state = p.state;
        percent = p.percent;
        return true;
    };
    b.delay = [s](unsigned int ms) { std::lock_guard<std::mutex> l(s->mutex); s->now += ms; };
    b.elapsedMs = [s] { std::lock_guard<std::mutex> l(s->mutex); return s->now; };
    return b;
}

using Signal = std::tuple<QString, bool, int>;

// A syncJobFailed(job, refused) among the progress signals.
Signal failed(const QString& job, bool refused)
{
    // Puts a failure into the same tuple as a progress signal, so one list can show the order of
    // both kinds. The refusal takes the place of the complete flag, and -1 with the prefix keeps
    // it apart from a progress entry.
    return Signal{QStringLiteral("failed ") + job, refused, -1};
}

// Records the worker's signals in the sync thread itself (a QSignalSpy is
// not safe against a sender in another thread).
class SignalRecorder
{
public:
    explicit SignalRecorder(QObject* context)
    {
        // The context belongs to the test thread, so an automatic connection would queue the call
        // there. The direct one appends at the moment of the emit, and the list is complete as
        // soon as the slot has returned.
        connectAcross(SyncObject::instance(), &SyncObject::syncJobPercent, context,
                         [this](const QString& job, bool complete, int percent) {
                             std::lock_guard<std::mutex> l(m_mutex);
                             m_signals.append(Signal{job, complete, percent});
                         },
                         Qt::DirectConnection);
        // Both handlers append to one vector, which is what lets a test check that the reset to 0
        // comes before the failure.
        QObject::connect(SyncObject::instance(), &SyncObject::syncJobFailed, context,
                         [this](const QString& job, bool refused) {
                             std::lock_guard<std::mutex> l(m_mutex);
                             m_signals.append(failed(job, refused));
                         },
                         Qt::DirectConnection);
    }
    QVector<Signal> get() const
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_signals;
    }

private:
    mutable std::mutex m_mutex;
    QVector<Signal> m_signals;
};
} // namespace

// QTest::addColumn and QFETCH carry their values through the metatype system, so both vector types
// must be declared to it.
Q_DECLARE_METATYPE(QVector<Poll>)
Q_DECLARE_METATYPE(QVector<Signal>)

class tst_SyncObject : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<FakeService> m_service;

    // Run in the sync thread, queued by name as the screens' signals reach it.
    static void syncJob(const QString& name)
    {
        // The name is captured by value for its way into the other thread. The tests look at the
        // results straight after this call, so they rely on it returning only once the slot has
        // run.
        TestSupport::callInThreadOf(SyncObject::instance(), [name] { SyncObject::instance()->onSyncJob(name); });
    }
    static void syncAllJobs()
    {
        TestSupport::callInThreadOf(SyncObject::instance(), [] { SyncObject::instance()->onSyncAllJobs(); });
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        QVERIFY(SyncObject::instance());
        // The direct connections and the fake's locks are there for a sync with a thread of its
        // own, so this is checked before the tests start.
        QVERIFY(SyncObject::instance()->thread() != QThread::currentThread());
    }
    void init()
    {
        // Runs before every data row too, so no script, clock or log carries over from one row to
        // the next.
        m_service = std::make_shared<FakeService>();
        SyncObject::setBackend(backendFor(m_service));
    }
    void cleanupTestCase() { SyncObject::setBackend(SyncObject::defaultBackend()); }

    void notAllowedSendsNothing()
    {
        m_service->configure([](FakeService& s) {
            s.allow = false;
            // Complete and unsent, so only the missing permission can hold this job back, whether
            // it is asked for by name or through the whole list.
            s.jobs = {{QStringLiteral("A"), true, 0}};
        });
        QObject context;
        SignalRecorder spy(&context);
        syncJob(QStringLiteral("A"));
        syncAllJobs();
        QVERIFY(m_service->read().syncRequests.isEmpty());
        QVERIFY(m_service->read().stateReads.isEmpty());
        QVERIFY(spy.get().isEmpty());
    }

    void uploadReports_data()
    {
        QTest::addColumn<QVector<Poll>>("polls");
        QTest::addColumn<QVector<Signal>>("expected");
        const QString j = QStringLiteral("Job 7");
        QTest::newRow("first poll already sent")
            << QVector<Poll>{{true, 2008, 0}} << QVector<Signal>{Signal{j, true, 100}};
        // The 2008 that ends the upload is reported as 100 whatever came with it: the scripted 90
        // does not show. The 2007 before it passes its percentage on as it is.
        QTest::newRow("progress then sent")
            << QVector<Poll>{{true, 2007, 10}, {true, 2007, 55}, {true, 2008, 90}}
            << QVector<Signal>{Signal{j, false, 10}, Signal{j, false, 55}, Signal{j, true, 100}};
        // The middle poll holds 2008 but its read fails, so it must not end the upload: a 0 is
        // reported and polling goes on to the third answer.
        QTest::newRow("failed read counts as not sent with 0")
            << QVector<Poll>{{true, 2007, 30}, {false, 2008, 99}, {true, 2008, 0}}
            << QVector<Signal>{Signal{j, false, 30}, Signal{j, false, 0}, Signal{j, true, 100}};
        // 4000000000 does not fit a 32-bit int. Converted before the limit is applied it would
        // usually turn into -294967296, so this row checks that the cut to 100 comes first.
        QTest::newRow("percentage beyond 100 read as 100")
            << QVector<Poll>{{true, 1, 4000000000UL}, {true, 2008, 0}}
            << QVector<Signal>{Signal{j, false, 100}, Signal{j, true, 100}};
    }
    void uploadReports()
    {
        QFETCH(QVector<Poll>, polls);
        QFETCH(QVector<Signal>, expected);
        m_service->configure([&polls](FakeService& s) { s.polls = polls; });
        QObject context;
        SignalRecorder spy(&context);
        syncJob(QStringLiteral("Job 7"));
        QCOMPARE(m_service->read().syncRequests, QStringList{QStringLiteral("Job 7")});
        QCOMPARE(spy.get(), expected);
    }

    void uploadThatNeverArrivesEndsAfterTheLimit()
    {
        // The single answer repeats for every read, so the upload stays under way until the sync
        // gives up.
        m_service->configure([](FakeService& s) { s.polls = {{true, 2005, 40}}; });
        QObject context;
        SignalRecorder spy(&context);
        syncJob(QStringLiteral("J"));
        // Polls every 500 ms; the poll that finds more than 120000 ms passed is the last.
        const int polls = int(SyncObject::kUploadLimitMs / SyncObject::kPollIntervalMs) + 1;
        // 120000 / 500 gives 240 waits that only reach the limit; the 241st takes the clock to
        // 120500, so 241 polls are expected.
        const QVector<Signal> got = spy.get();
        // One progress signal per poll plus the two closing ones, 243 in all.
        QCOMPARE(got.size(), polls + 2);
        for (int i = 0; i < polls; ++i)
            QCOMPARE(got.at(i), (Signal{QStringLiteral("J"), false, 40}));
        // Given up: the indicator back to pending, then the word that it failed.
        QCOMPARE(got.at(polls), (Signal{QStringLiteral("J"), false, 0}));
        // The flag is false here: the service took the upload but it never finished, unlike a
        // refusal, which reports true.
        QCOMPARE(got.last(), failed(QStringLiteral("J"), false));
        QCOMPARE(m_service->read().stateReads.size(), polls);
    }

    void refusedUploadSaysSoAtOnceAndHoldsUpNothing_data()
    {
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QStringList>("stateReads");
        QTest::addColumn<QVector<Signal>>("expected");
        const QString a = QStringLiteral("newest");
        const QString b = QStringLiteral("oldest");
        // The refused job yields a reset to 0 and a failure with the refused flag, and only the
        // second job is polled.
        QTest::newRow("the first refused, the second sent")
            << QStringList{a} << QStringList{b}
            << QVector<Signal>{Signal{a, false, 0}, failed(a, true), Signal{b, true, 100}};
        QTest::newRow("both refused")
            << QStringList{a, b} << QStringList{}
            << QVector<Signal>{Signal{a, false, 0}, failed(a, true), Signal{b, false, 0}, failed(b, true)};
    }
    void refusedUploadSaysSoAtOnceAndHoldsUpNothing()
    {
        QFETCH(QStringList, refused);
        QFETCH(QStringList, stateReads);
        QFETCH(QVector<Signal>, expected);
        m_service->configure([&refused](FakeService& s) {
            s.refuse = refused;
            s.jobs = {{QStringLiteral("newest"), true, 0}, {QStringLiteral("oldest"), true, 0}};
            s.polls = {{true, 2008, 0}};
        });
        QObject context;
        SignalRecorder spy(&context);
        syncAllJobs();
        // Both requests are expected in each row, since a refusal must not stop the walk through
        // the list.
        QCOMPARE(m_service->read().syncRequests, (QStringList{QStringLiteral("newest"), QStringLiteral("oldest")}));
        // Nothing is uploading after a refusal: no poll for it.
        QCOMPARE(m_service->read().stateReads, stateReads);
        QCOMPARE(spy.get(), expected);
    }

    void syncAllSendsCompleteUnsentJobsInListOrder()
    {
        m_service->configure([](FakeService& s) {
            // Two of the four go out: "sent" is skipped for its 2008 and "open" because it is not
            // complete. A state of 2001 still counts as unsent, just like 0.
            s.jobs = {{QStringLiteral("newest"), true, 0},
                      {QStringLiteral("sent"), true, 2008},
                      {QStringLiteral("open"), false, 0},
                      {QStringLiteral("oldest"), true, 2001}};
            s.polls = {{true, 2008, 0}};
        });
        QObject context;
        SignalRecorder spy(&context);
        syncAllJobs();
        QCOMPARE(m_service->read().syncRequests, (QStringList{QStringLiteral("newest"), QStringLiteral("oldest")}));
        QCOMPARE(spy.get(), (QVector<Signal>{Signal{QStringLiteral("newest"), true, 100},
                                                  Signal{QStringLiteral("oldest"), true, 100}}));
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_SyncObject)
#include "tst_syncobject.moc"

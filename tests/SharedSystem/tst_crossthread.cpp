// Calls handed to another thread's object (CrossThread.h): a posted call and
// a functor connected to a receiver in that thread run there, with their
// captures and what those point at as the handing thread left them. Under
// the thread sanitizer the hand-over is for it to see as well: without it,
// each read in the other thread below is reported as a race with the write
// before the hand-over (Qt's queue lock is invisible to it).
//
// A queued signal's argument: copied by Qt in the emitting thread, read in
// the receiver's after Qt's queue lock. The status snapshot's copy tells the
// sanitizer of the hand-over itself (SystemStatus.h); a self test's is one
// tests/tsan.supp names.
//
// A list shared with copies handed to another thread (SharedValue.h): a
// copy is read in one thread and dropped, then the list is changed in the
// other. Written in place, the sanitizer reports the change as a race with
// the dropped copy's reads; replaced, it has nothing to report. The data
// manager's own writers meet the copies its get… calls hand out in
// tst_datamanager_shared.

#include "ApplicationCore.h"
#include "CrossThread.h"
#include "GUIAPI.h"
#include "Job.h"
#include "SharedValue.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Outcome = std::pair<QThread*, long long>;

// Plain data, written by the handing thread without a lock of its own.
std::shared_ptr<std::vector<int>> numbersUpTo(int n)
{
    auto numbers = std::make_shared<std::vector<int>>(static_cast<std::size_t>(n));
    std::iota(numbers->begin(), numbers->end(), 1);
    return numbers;
}

long long sumOf(const std::vector<int>& numbers)
{
    return std::accumulate(numbers.begin(), numbers.end(), 0LL);
}

Sample sampleOfDBIndex(int dbIndex)
{
    SAMPLE_INFO_T info;
    info.dbIndex = dbIndex;
    Sample sample;
    sample.setSampleInfo(info);
    return sample;
}

// A job list as the data manager mirrors it: jobs 1.., each with samples
// whose database indexes are job * 100 + 1...
QVector<Job> jobsWithSamples(int jobs, int samples)
{
    QVector<Job> list;
    for (int j = 1; j <= jobs; ++j) {
        Job job;
        job.setDBIndex(j);
        job.setName(QStringLiteral("Job-%1").arg(j));
        for (int s = 1; s <= samples; ++s)
            job.addSample(sampleOfDBIndex(j * 100 + s));
        list.append(job);
    }
    return list;
}


// A change the data manager's thread makes to its job list.
using JobListChange = std::function<void(QVector<Job>&)>;

} // namespace

Q_DECLARE_METATYPE(JobListChange)

class tst_CrossThread : public QObject
{
    Q_OBJECT

    QThread m_worker;
    QObject* m_context = nullptr;

    static bool ready(const std::future<Outcome>& f)
    {
        return f.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
    }

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void init()
    {
        m_context = new QObject;
        m_context->moveToThread(&m_worker);
        m_worker.start();
    }

    void cleanup()
    {
        m_worker.quit();
        QVERIFY(m_worker.wait(TestSupport::bound(5000)));
        delete m_context;
        m_context = nullptr;
    }

    void postedCallRunsThereWithWhatItCaptured()
    {
        const auto numbers = numbersUpTo(1000);
        const QString text = QStringLiteral("written before the post %1").arg(7);
        auto done = std::make_shared<std::promise<Outcome>>();
        std::future<Outcome> outcome = done->get_future();
        QVERIFY(postToThreadOf(m_context, [numbers, text, done] {
            done->set_value({QThread::currentThread(), sumOf(*numbers) + text.size()});
        }));
        QCOMPARE(outcome.wait_for(std::chrono::milliseconds(TestSupport::bound(5000))), std::future_status::ready);
        const Outcome got = outcome.get();
        QCOMPARE(got.first, &m_worker);
        QCOMPARE(got.second, 500500LL + text.size());
    }

    void connectedFunctorRunsInTheReceiversThread()
    {
        // Connected after the worker started, emitted here, run there: each
        // call reads what the functor captured at the connection.
        QTimer sender;
        sender.setSingleShot(true);
        const auto numbers = numbersUpTo(2000);
        auto done = std::make_shared<std::promise<Outcome>>();
        std::future<Outcome> outcome = done->get_future();
        const QMetaObject::Connection connection
            = connectAcross(&sender, &QTimer::timeout, m_context, [numbers, done] {
                  done->set_value({QThread::currentThread(), sumOf(*numbers)});
              });
        QVERIFY(connection);
        sender.start(0);
        QTRY_VERIFY(ready(outcome));
        QVERIFY(disconnect(connection));
        const Outcome got = outcome.get();
        QCOMPARE(got.first, &m_worker);
        QCOMPARE(got.second, 2001000LL);
    }

    void queuedStatusArrivesAsTheEmittingThreadWroteIt()
    {
        // The poller's way: a status written in its thread, emitted through
        // the hub, which lives here, to a receiver here.
        registerQueuedMetaTypes();
        API_SignalMaster* hub = API_SignalMaster::instance();
        QObject receiver;
        QVector<int> percents;
        QVector<SYSTEM_STATE_T> states;
        connect(hub, &API_SignalMaster::StatusUpdated, &receiver, [&](SystemStatus status) {
            percents.append(status.getPercentComplete());
            states.append(status.getSystemState());
        });
        std::thread poller([hub] {
            SystemStatus status;
            for (int percent = 10; percent <= 50; percent += 10) {
                status.setSystemState(STATE_MEASURING);
                status.setPercentComplete(percent);
                hub->emitStatusUpdated(status);
            }
        });
        // Joined only after the reads: the join would order them itself.
        auto joined = qScopeGuard([&poller] { poller.join(); });
        QTRY_COMPARE(percents, (QVector<int>{10, 20, 30, 40, 50}));
        QCOMPARE(states, QVector<SYSTEM_STATE_T>(5, STATE_MEASURING));
    }

    void queuedSelfTestArrivesAsTheEmittingThreadWroteIt()
    {
        // A type the suppression file names for its copy into the call:
        // the slot's copy in this thread reads what the emitting thread wrote.
        registerQueuedMetaTypes();
        API_SignalMaster* hub = API_SignalMaster::instance();
        QObject receiver;
        QStringList descriptions;
        QVector<uint32_t> numbers;
        connect(hub, &API_SignalMaster::TriggerSelfTest, &receiver, [&](TEST test) {
            descriptions.append(test.description);
            numbers.append(test.num);
        });
        std::thread runner([hub] {
            for (uint32_t n = 1; n <= 3; ++n) {
                TEST test;
                test.description = QStringLiteral("Test %1").arg(n);
                test.num = n;
                hub->emitTriggerSelfTest(test);
            }
        });
        auto joined = qScopeGuard([&runner] { runner.join(); });
        QTRY_COMPARE(numbers, (QVector<uint32_t>{1, 2, 3}));
        QCOMPARE(descriptions, (QStringList{QStringLiteral("Test 1"), QStringLiteral("Test 2"), QStringLiteral("Test 3")}));
    }

    void sharedListChangedAfterACopyWasReadAndDropped_data()
    {
        // What the data manager's thread does to its job list while the
        // screens hold copies of it or of one of its jobs.
        using Change = JobListChange;
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("changedDBIndex");
        QTest::addColumn<unsigned int>("changedSamples");
        Job fresh = jobsWithSamples(1, 2).at(0);
        fresh.setDBIndex(7);
        QTest::newRow("a job read again") << Change([fresh](QVector<Job>& jobs) { jobs[0] = fresh; }) << 7 << 2u;
        QTest::newRow("the jobs sorted") << Change([](QVector<Job>& jobs) { std::swap(jobs[0], jobs[2]); }) << 3
                                         << 4u;
    }

    void sharedListChangedAfterACopyWasReadAndDropped()
    {
        // The data manager's shape: its thread changes the list under its
        // lock; a screen takes a copy under the lock and reads it after.
        QFETCH(JobListChange, change);
        QFETCH(int, changedDBIndex);
        QFETCH(unsigned int, changedSamples);
        std::mutex lock;
        QVector<Job> shared = jobsWithSamples(3, 4);
        // Tells the changing thread that the copy is gone, and orders
        // nothing, as the reference count's relaxed load in Qt's check
        // whether a list is still shared orders nothing.
        std::atomic<bool> dropped{false};
        std::atomic<bool> waitedInVain{false};
        std::thread changer([&] {
            QElapsedTimer waited;
            waited.start();
            while (!dropped.load(std::memory_order_relaxed)) {
                if (waited.elapsed() > TestSupport::bound(5000)) {
                    waitedInVain.store(true, std::memory_order_relaxed);
                    return;
                }
                std::this_thread::yield();
            }
            std::lock_guard<std::mutex> locker(lock);
            replaceShared(shared, change);
        });

        // What a screen reads of the rows it shows: plain fields and the
        // sample lists' sizes, in the list's own storage.
        long long readOutside = 0;
        {
            QVector<Job> jobs;
            {
                std::lock_guard<std::mutex> locker(lock);
                jobs = shared;
            }
            for (const Job& job : qAsConst(jobs))
                readOutside += job.getDBIndex() * 10 + job.getNumSamples();
        }
        dropped.store(true, std::memory_order_relaxed);
        changer.join();

        QVERIFY(!waitedInVain.load());
        // What the copy showed, and the change there for the next reader.
        QCOMPARE(readOutside, 10LL + 20 + 30 + 3 * 4);
        std::lock_guard<std::mutex> locker(lock);
        QCOMPARE(shared.at(0).getDBIndex(), changedDBIndex);
        QCOMPARE(shared.at(0).getNumSamples(), changedSamples);
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_CrossThread)
#include "tst_crossthread.moc"

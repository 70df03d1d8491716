// The worker-thread start: the task's constructor returns only once its
// worker exists, built in the new thread, whose event loop then runs.

#include "TestSupport.h"
#include "ThreadCall.h"
#include "WorkerTask.h"

#include <QTest>

#include <atomic>

namespace {
class Task : public WorkerTask
{
public:
    explicit Task(int buildMs)
        : m_buildMs(buildMs)
    {
        startAndWaitForWorker();
    }
    ~Task() override
    {
        quit();
        wait();
        delete worker;
    }

    QObject* worker = nullptr;
    QThread* builtIn = nullptr;
    std::atomic<bool> built {false};

protected:
    void createWorker() override
    {
        // A worker that takes its time to build, as the data manager's does.
        QThread::msleep(static_cast<unsigned long>(m_buildMs));
        worker = new QObject;
        builtIn = QThread::currentThread();
        built = true;
    }

private:
    int m_buildMs;
};
} // namespace

class tst_WorkerTask : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void startReturnsOnceTheWorkerExistsInItsThread_data()
    {
        QTest::addColumn<int>("buildMs");
        QTest::newRow("built at once") << 0;
        QTest::newRow("built slowly") << 120;
    }

    void startReturnsOnceTheWorkerExistsInItsThread()
    {
        QFETCH(int, buildMs);
        Task task(buildMs);
        QVERIFY(task.built);
        QVERIFY(task.isConnectInit());
        QVERIFY(task.worker);
        QCOMPARE(task.builtIn, static_cast<QThread*>(&task));
        QCOMPARE(task.worker->thread(), static_cast<QThread*>(&task));

        // The worker's thread runs its event loop.
        std::atomic<bool> called {false};
        postToThreadOf(task.worker, [&called] { called = true; });
        QTRY_VERIFY(called);
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_WorkerTask)
#include "tst_workertask.moc"

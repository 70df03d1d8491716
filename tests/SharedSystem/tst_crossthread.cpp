// Calls handed to another thread's object (CrossThread.h): a posted call and
// a functor connected to a receiver in that thread run there, with their
// captures and what those point at as the handing thread left them. Under
// the thread sanitizer the hand-over is for it to see as well: without it,
// each read in the other thread below is reported as a race with the write
// before the hand-over (Qt's queue lock is invisible to it).

#include "CrossThread.h"
#include "TestSupport.h"

#include <QTest>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <future>
#include <memory>
#include <numeric>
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

} // namespace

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
};

VELMARIN_TEST_GUILESS_MAIN(tst_CrossThread)
#include "tst_crossthread.moc"

#include "SyncObject.h"
#include "TestSupport.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>

#include <memory>

namespace {
struct Poll {
    bool ok;
    unsigned long state;
    unsigned long percent;
};

// A scripted service: one answer per web-state read (the last one repeats),
// and a clock that moves only with the sync's own waits.
struct FakeService {
    QMutex mutex;
    bool allow = true;
    QVector<SyncJobEntry> jobs;
    QVector<Poll> polls;
    int pollIndex = 0;
    QStringList syncRequests;
    QStringList stateReads;
    qint64 now = 0;
};

SyncBackend backendFor(const std::shared_ptr<FakeService>& s)
{
    SyncBackend b;
    b.allowSync = [s] { QMutexLocker l(&s->mutex); return s->allow; };
    b.allJobs = [s] { QMutexLocker l(&s->mutex); return s->jobs; };
    b.syncJobToWebServer = [s](const QString& name) {
        QMutexLocker l(&s->mutex);
        s->syncRequests << name;
        s->pollIndex = 0;
        return true;
    };
    b.getJobStateWeb = [s](const QString& name, unsigned long& state, unsigned long& percent) {
        QMutexLocker l(&s->mutex);
        s->stateReads << name;
        const Poll p = s->polls.value(qMin(s->pollIndex, s->polls.size() - 1), Poll{false, 0, 0});
        ++s->pollIndex;
        if (!p.ok)
            return false;
        state = p.state;
        percent = p.percent;
        return true;
    };
    b.delay = [s](unsigned int ms) { QMutexLocker l(&s->mutex); s->now += ms; };
    b.elapsedMs = [s] { QMutexLocker l(&s->mutex); return s->now; };
    return b;
}

using Signal = std::tuple<QString, bool, int>;
QVector<Signal> signalsOf(const QSignalSpy& spy)
{
    QVector<Signal> out;
    for (const QList<QVariant>& args : spy)
        out.append(Signal{args.at(0).toString(), args.at(1).toBool(), args.at(2).toInt()});
    return out;
}
} // namespace

Q_DECLARE_METATYPE(QVector<Poll>)
Q_DECLARE_METATYPE(QVector<Signal>)

class tst_SyncObject : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<FakeService> m_service;

    void runInSyncThread(const std::function<void(SyncObject*)>& call)
    {
        SyncObject* sync = SyncObject::instance();
        QMetaObject::invokeMethod(sync, [sync, call] { call(sync); }, Qt::BlockingQueuedConnection);
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        QVERIFY(SyncObject::instance());
        QVERIFY(SyncObject::instance()->thread() != QThread::currentThread());
    }
    void init()
    {
        m_service = std::make_shared<FakeService>();
        SyncObject::setBackend(backendFor(m_service));
    }
    void cleanupTestCase() { SyncObject::setBackend(SyncObject::defaultBackend()); }

    void notAllowedSendsNothing()
    {
        m_service->allow = false;
        m_service->jobs = {{QStringLiteral("A"), true, 0}};
        QSignalSpy spy(SyncObject::instance(), &SyncObject::syncJobPercent);
        runInSyncThread([](SyncObject* s) { s->onSyncJob(QStringLiteral("A")); });
        runInSyncThread([](SyncObject* s) { s->onSyncAllJobs(); });
        QVERIFY(m_service->syncRequests.isEmpty());
        QVERIFY(m_service->stateReads.isEmpty());
        QCOMPARE(spy.count(), 0);
    }

    void uploadReports_data()
    {
        QTest::addColumn<QVector<Poll>>("polls");
        QTest::addColumn<QVector<Signal>>("expected");
        const QString j = QStringLiteral("Job 7");
        QTest::newRow("first poll already sent")
            << QVector<Poll>{{true, 2008, 0}} << QVector<Signal>{Signal{j, true, 100}};
        QTest::newRow("progress then sent")
            << QVector<Poll>{{true, 2007, 10}, {true, 2007, 55}, {true, 2008, 90}}
            << QVector<Signal>{Signal{j, false, 10}, Signal{j, false, 55}, Signal{j, true, 100}};
        QTest::newRow("failed read counts as not sent with 0")
            << QVector<Poll>{{true, 2007, 30}, {false, 2008, 99}, {true, 2008, 0}}
            << QVector<Signal>{Signal{j, false, 30}, Signal{j, false, 0}, Signal{j, true, 100}};
        QTest::newRow("percentage beyond 100 read as 100")
            << QVector<Poll>{{true, 1, 4000000000UL}, {true, 2008, 0}}
            << QVector<Signal>{Signal{j, false, 100}, Signal{j, true, 100}};
    }
    void uploadReports()
    {
        QFETCH(QVector<Poll>, polls);
        QFETCH(QVector<Signal>, expected);
        m_service->polls = polls;
        QSignalSpy spy(SyncObject::instance(), &SyncObject::syncJobPercent);
        runInSyncThread([](SyncObject* s) { s->onSyncJob(QStringLiteral("Job 7")); });
        QCOMPARE(m_service->syncRequests, QStringList{QStringLiteral("Job 7")});
        QCOMPARE(signalsOf(spy), expected);
    }

    void uploadThatNeverArrivesEndsAfterTheLimit()
    {
        m_service->polls = {{true, 2005, 40}};
        QSignalSpy spy(SyncObject::instance(), &SyncObject::syncJobPercent);
        runInSyncThread([](SyncObject* s) { s->onSyncJob(QStringLiteral("J")); });
        // Polls every 500 ms; the poll that finds more than 120000 ms passed is the last.
        const int polls = int(SyncObject::kUploadLimitMs / SyncObject::kPollIntervalMs) + 1;
        const QVector<Signal> got = signalsOf(spy);
        QCOMPARE(got.size(), polls + 1);
        for (int i = 0; i < polls; ++i)
            QCOMPARE(got.at(i), (Signal{QStringLiteral("J"), false, 40}));
        QCOMPARE(got.last(), (Signal{QStringLiteral("J"), false, 0}));
        QCOMPARE(m_service->stateReads.size(), polls);
    }

    void syncAllSendsCompleteUnsentJobsInListOrder()
    {
        m_service->jobs = {{QStringLiteral("newest"), true, 0},
                           {QStringLiteral("sent"), true, 2008},
                           {QStringLiteral("open"), false, 0},
                           {QStringLiteral("oldest"), true, 2001}};
        m_service->polls = {{true, 2008, 0}};
        QSignalSpy spy(SyncObject::instance(), &SyncObject::syncJobPercent);
        runInSyncThread([](SyncObject* s) { s->onSyncAllJobs(); });
        QCOMPARE(m_service->syncRequests, (QStringList{QStringLiteral("newest"), QStringLiteral("oldest")}));
        QCOMPARE(signalsOf(spy), (QVector<Signal>{Signal{QStringLiteral("newest"), true, 100},
                                                  Signal{QStringLiteral("oldest"), true, 100}}));
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_SyncObject)
#include "tst_syncobject.moc"

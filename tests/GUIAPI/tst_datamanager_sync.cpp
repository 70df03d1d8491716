// The data manager's synchronisation against service-sim: the order after a
// connection, the refused interface version and its retry, one
// synchronisation per connection, the mirror cleared on a lost connection,
// and the threads the object, its timer and its signals live in.

#include "Commands.h"
#include "CrossThread.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "ServiceSimRunner.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "UserParams.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace {

constexpr const char* kSetInterfaceConfig = "0x10000100";
constexpr const char* kGetBeeperVolume = "0x400a0a00";
constexpr const char* kGetDisplayBrightness = "0x400a0a20";
constexpr const char* kGetLanguages = "0x400a0900";

// Signals and log lines as they are raised, with the raising thread and the
// time, recorded in the raising thread itself.
class EventLog
{
public:
    struct Event {
        QString name;
        qint64 ms;
        QThread* thread;
    };

    EventLog() { m_clock.start(); }

    void note(const QString& name)
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_events.append({name, m_clock.elapsed(), QThread::currentThread()});
    }
    QVector<Event> events() const
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        // A copy of its own: a shared one would be read while another
        // thread appends in place.
        QVector<Event> copy;
        copy.reserve(m_events.size());
        for (const Event& e : m_events)
            copy.append(e);
        return copy;
    }
    QStringList names() const
    {
        QStringList result;
        for (const Event& e : events())
            result << e.name;
        return result;
    }
    int count(const QString& name) const { return names().count(name); }
    // Index of the first event of this name at or after from, -1 when none.
    int indexOf(const QString& name, int from = 0) const { return names().indexOf(name, from); }
    Event at(int i) const { return events().at(i); }
    void clear()
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_events.clear();
    }

private:
    mutable std::mutex m_mutex;
    QVector<Event> m_events;
    QElapsedTimer m_clock;
};

EventLog* s_log = nullptr;
QtMessageHandler s_previousHandler = nullptr;

void captureLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (s_log && message.startsWith(QLatin1String("DataManager: ")))
        s_log->note(message);
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

// Calls fn on a thread of its own and tells whether it returned in time (ms
// in a plain build, stretched in a slow one): a lock left held by another
// thread would keep it waiting.
template <typename Fn>
bool returnsWithin(Fn fn, int ms)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([fn, done] {
        fn();
        done->set_value();
    }).detach();
    return finished.wait_for(std::chrono::milliseconds(TestSupport::bound(ms))) == std::future_status::ready;
}

} // namespace

class tst_DataManagerSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedInterfaceVersionSendsNothingMoreAndRetries();
    void getterReturnsAfterASynchronisationThatThrew();
    void synchronisationOrderAndMirror();
    void staleRetryNeverRunsASecondSynchronisation();
    void failedReadRunsTheRemainingSteps_data();
    void failedReadRunsTheRemainingSteps();
    void lostConnectionClearsTheMirror();
    void reconnectionReadsTheJobListOnce_data();
    void reconnectionReadsTheJobListOnce();
    void everythingLivesInTheDataManagerThread();

private:
    void control(const QString& line) { m_sim.control(line); }
    int received(const char* code);
    bool initTimerActive();

    ServiceSimRunner m_sim;
    EventLog m_log;
    DataManager* m_dm = nullptr;
    QString m_root;
};

int tst_DataManagerSync::received(const char* code)
{
    const QString answer = m_sim.sendControl(QStringLiteral("received ") + QLatin1String(code));
    return answer.startsWith(QLatin1String("OK ")) ? answer.mid(3).toInt() : -1;
}

bool tst_DataManagerSync::initTimerActive()
{
    bool active = false;
    active = TestSupport::callInThreadOf(m_dm, [this] { return m_dm->initTimer().isActive(); });
    return active;
}

void tst_DataManagerSync::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    // A writable device tree: the language file is rewritten by the synchronisation.
    m_root = TestSupport::makeTemporaryDeviceRoot();
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/opt/Filter")));
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/opt/GUI/Keypad")));
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/opt/GUI/Languages")));
    for (const char* file : {"/opt/Filter/Filter.xml", "/opt/Filter/FilterTranslation.xml",
                             "/opt/Filter/FilterSchema.xsd", "/opt/Filter/TranslationSchema.xsd",
                             "/opt/GUI/Keypad/keypad_en.xml", "/opt/GUI/Keypad/keypad_de.xml"}) {
        QVERIFY(QFile::copy(QStringLiteral(VELMARIN_DEVICE_DIR) + QLatin1String(file), m_root + QLatin1String(file)));
    }

    s_log = &m_log;
    s_previousHandler = qInstallMessageHandler(captureLog);

    QVERIFY(m_sim.start());
    setIpAddress(QStringLiteral("127.0.0.1"));
    setIpPort(m_sim.port());

    m_dm = DataManager::instance();
    QVERIFY(m_dm);
    m_dm->Init();

    API_SignalMaster* hub = API_SignalMaster::instance();
    EventLog* log = &m_log;
    const auto record = [log](const char* name) { return [log, name] { log->note(QLatin1String(name)); }; };
    connectAcross(hub, &API_SignalMaster::GoHome, hub, record("GoHome"), Qt::DirectConnection);
    connectAcross(hub, &API_SignalMaster::TriggerResumeIdle, hub, record("TriggerResumeIdle"), Qt::DirectConnection);
    connectAcross(hub, &API_SignalMaster::JobInfoUpdated, hub, record("JobInfoUpdated"), Qt::DirectConnection);
    connectAcross(hub, &API_SignalMaster::TcpDisconnected, hub, record("TcpDisconnected"), Qt::DirectConnection);
    connectAcross(
        hub, &API_SignalMaster::MeasurementIssue, hub,
        [log](int issue) { log->note(QStringLiteral("MeasurementIssue %1").arg(issue)); }, Qt::DirectConnection);
    connectAcross(m_dm, &DataManager::DataManagerInitComplete, m_dm, record("DataManagerInitComplete"),
            Qt::DirectConnection);
    connectAcross(
        m_dm, &DataManager::languageChanged, m_dm,
        [log](const QString& code) { log->note(QStringLiteral("languageChanged ") + code); }, Qt::DirectConnection);
}

void tst_DataManagerSync::refusedInterfaceVersionSendsNothingMoreAndRetries()
{
    // The first interface version is refused, the next one passes; an error
    // is pending for the check after the synchronisation.
    control(QStringLiteral("fault status value=2 code=%1 next=1").arg(QLatin1String(kSetInterfaceConfig)));
    control(QStringLiteral("error 2005 1 1 lamp weak"));

    // The client's first watchdog tick connects and raises TcpReconnected.
    Commands::instance()->setWatchdogInterval(50);
    Commands::instance()->Init();

    QTRY_VERIFY_WITH_TIMEOUT(m_log.indexOf(QStringLiteral("DataManagerInitComplete")) >= 0, 10000);

    const int refused = m_log.indexOf(QStringLiteral("DataManager: issue setting interface version 7"));
    const int failed = m_log.indexOf(QStringLiteral("DataManager: init failed, trying again"));
    const int succeeded = m_log.indexOf(QStringLiteral("DataManager: init completed successfully"));
    QVERIFY(refused >= 0);
    QVERIFY(failed > refused);
    QVERIFY(succeeded > failed);
    QCOMPARE(m_log.count(QStringLiteral("DataManager: init failed, trying again")), 1);
    // The pending error is reported once, before the completion: by the
    // dispatch of the synchronisation's status, which counts it.
    const int issue = m_log.indexOf(QStringLiteral("MeasurementIssue 2005"));
    QVERIFY(issue > failed);
    QVERIFY(issue < m_log.indexOf(QStringLiteral("DataManagerInitComplete")));
    QCOMPARE(m_log.count(QStringLiteral("MeasurementIssue 2005")), 1);
    // The retry waits its 500 ms.
    QVERIFY2(m_log.at(succeeded).ms - m_log.at(failed).ms >= 450,
             qPrintable(QString::number(m_log.at(succeeded).ms - m_log.at(failed).ms)));
    int interval = 0;
    interval = TestSupport::callInThreadOf(m_dm, [this] { return m_dm->initTimer().interval(); });
    QCOMPARE(interval, 500);

    // Two versions were sent, but each other command of the sequence only
    // once: the refused attempt sent nothing after its version.
    QCOMPARE(received(kSetInterfaceConfig), 2);
    QCOMPARE(received(kGetLanguages), 1);
    QCOMPARE(received(kGetBeeperVolume), 1);
    QCOMPARE(received(kGetDisplayBrightness), 1);
}

void tst_DataManagerSync::getterReturnsAfterASynchronisationThatThrew()
{
    m_log.clear();
    control(QStringLiteral("fault status value=2 code=%1 next=1").arg(QLatin1String(kSetInterfaceConfig)));
    API_SignalMaster::instance()->emitTcpReconnected();
    QTRY_VERIFY_WITH_TIMEOUT(m_log.count(QStringLiteral("DataManager: init failed, trying again")) == 1, 5000);

    // The refusal was thrown through the locked sequence: the lock must be free again.
    DataManager* dm = m_dm;
    QVERIFY(returnsWithin([dm] { dm->getDataInitialized(); }, 5000));
    QVERIFY(returnsWithin([dm] { dm->getSystemStatus(); }, 5000));

    // The retry 500 ms later succeeds.
    QTRY_VERIFY_WITH_TIMEOUT(m_log.count(QStringLiteral("DataManagerInitComplete")) == 1, 10000);
    QVERIFY(m_dm->getDataInitialized());
}

void tst_DataManagerSync::synchronisationOrderAndMirror()
{
    m_log.clear();
    m_dm->setInitCompleteDelay(DataManager::kDefaultInitCompleteDelayMs);
    API_SignalMaster::instance()->emitTcpReconnected();
    QTRY_VERIFY_WITH_TIMEOUT(m_log.count(QStringLiteral("DataManagerInitComplete")) == 1, 10000);

    const int language = m_log.indexOf(QStringLiteral("languageChanged en"));
    const int home = m_log.indexOf(QStringLiteral("GoHome"));
    const int idle = m_log.indexOf(QStringLiteral("TriggerResumeIdle"));
    const int done = m_log.indexOf(QStringLiteral("DataManager: init completed successfully"));
    const int complete = m_log.indexOf(QStringLiteral("DataManagerInitComplete"));
    QVERIFY2(language >= 0 && language < home && home < idle && idle < done && done < complete,
             qPrintable(m_log.names().join(QStringLiteral(", "))));
    // About one second between the synchronisation and its completion signal.
    const qint64 wait = m_log.at(complete).ms - m_log.at(home).ms;
    QVERIFY2(wait >= 950, qPrintable(QString::number(wait)));

    QVERIFY(m_dm->getDataInitialized());
    QCOMPARE(m_dm->getLanguageStringFromCode(QStringLiteral(" DE ")), QStringLiteral("Deutsch"));
    QVERIFY(m_dm->getLanguagesInstalled().size() >= 2);
    QVERIFY(!m_dm->getKeypadArray().isEmpty());
    QVERIFY(m_dm->doesTagExist());
    QCOMPARE(m_dm->getActiveJob(), DataManager::kNoIndex);
    QCOMPARE(m_dm->getNumberOfJobs(), 0u);
}

void tst_DataManagerSync::staleRetryNeverRunsASecondSynchronisation()
{
    m_dm->setInitCompleteDelay(0);
    // The new connection's attempt comes inside the retry's wait, in a slow
    // build too.
    m_dm->setRetryInterval(TestSupport::bound(2000));
    const int versionsBefore = received(kSetInterfaceConfig);
    m_log.clear();

    // An attempt that fails arms the retry ...
    control(QStringLiteral("fault status value=2 code=%1 next=1").arg(QLatin1String(kSetInterfaceConfig)));
    API_SignalMaster::instance()->emitTcpReconnected();
    QTRY_VERIFY_WITH_TIMEOUT(m_log.count(QStringLiteral("DataManager: init failed, trying again")) == 1, 5000);
    QVERIFY(initTimerActive());

    // ... and a new connection's attempt, which succeeds, disarms it.
    API_SignalMaster::instance()->emitTcpReconnected();
    QTRY_VERIFY_WITH_TIMEOUT(m_log.count(QStringLiteral("DataManagerInitComplete")) == 1, 5000);
    QVERIFY(!initTimerActive());
    QCOMPARE(received(kSetInterfaceConfig), versionsBefore + 2);

    m_dm->setRetryInterval(DataManager::kDefaultRetryIntervalMs);
}

void tst_DataManagerSync::failedReadRunsTheRemainingSteps_data()
{
    QTest::addColumn<QString>("refusedCode");
    QTest::addColumn<bool>("attemptFails");

    QTest::newRow("languages") << "0x400a0900" << true;
    QTest::newRow("beeper volume") << QString::fromLatin1(kGetBeeperVolume) << true;
    QTest::newRow("display brightness") << QString::fromLatin1(kGetDisplayBrightness) << true;
    // Only logged: the defaults of the last clear stand in.
    QTest::newRow("a user parameter") << "0x400a0e00" << false;
    QTest::newRow("memory information") << "0x400a0b00" << false;
}

void tst_DataManagerSync::failedReadRunsTheRemainingSteps()
{
    QFETCH(QString, refusedCode);
    QFETCH(bool, attemptFails);

    m_dm->setInitCompleteDelay(0);
    // The steps after the refused read, each sent by every attempt.
    const QStringList steps{QLatin1String(kGetLanguages), QLatin1String(kGetBeeperVolume),
                            QLatin1String(kGetDisplayBrightness), QStringLiteral("0x10000040"),
                            QStringLiteral("0x400a0b00")};
    QVector<int> before;
    for (const QString& code : steps)
        before << received(code.toLatin1().constData());

    m_log.clear();
    control(QStringLiteral("fault status value=7 code=%1 next=1").arg(refusedCode));
    API_SignalMaster::instance()->emitTcpReconnected();
    QTRY_VERIFY_WITH_TIMEOUT(m_log.count(QStringLiteral("DataManagerInitComplete")) == 1, 10000);

    const int attempts = attemptFails ? 2 : 1;
    QCOMPARE(m_log.count(QStringLiteral("DataManager: init failed, trying again")), attempts - 1);
    for (int i = 0; i < steps.size(); ++i)
        QCOMPARE(received(steps.at(i).toLatin1().constData()) - before.at(i), attempts);
    QVERIFY(m_dm->getDataInitialized());
}

void tst_DataManagerSync::lostConnectionClearsTheMirror()
{
    control(QStringLiteral("job-add F1 Alpha"));
    QVERIFY(m_dm->updateJobInfos());
    QCOMPARE(m_dm->getNumberOfJobs(), 1u);
    m_dm->setActiveJob(0);
    m_dm->setBeeperVolume(8);
    QCOMPARE(UserParams::instance()->getBeeperVolume(), 8u);
    QVERIFY(!m_dm->getKeypadArray().isEmpty());
    QVERIFY(m_dm->doesTagExist());

    m_log.clear();
    m_sim.stop();
    QTRY_VERIFY_WITH_TIMEOUT(m_log.count(QStringLiteral("TcpDisconnected")) >= 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_log.indexOf(QStringLiteral("JobInfoUpdated"), m_log.indexOf(QStringLiteral("TcpDisconnected"))) >= 0, 5000);

    QVERIFY(!m_dm->getDataInitialized());
    QCOMPARE(m_dm->getNumberOfJobs(), 0u);
    QCOMPARE(m_dm->getActiveJob(), DataManager::kNoIndex);
    QCOMPARE(m_dm->getActiveSample(), DataManager::kNoIndex);
    QVERIFY(m_dm->getKeypadArray().isEmpty());
    QVERIFY(!m_dm->doesTagExist());
    QCOMPARE(UserParams::instance()->getBeeperVolume(), 5u);
    QCOMPARE(m_dm->getSystemStatus().getSystemState(), SystemStatus().getSystemState());

    // The service back: one synchronisation for the new connection.
    m_log.clear();
    QVERIFY(m_sim.restart());
    QTRY_VERIFY_WITH_TIMEOUT(m_log.count(QStringLiteral("DataManagerInitComplete")) == 1, 10000);
    QVERIFY(m_dm->getDataInitialized());
    QCOMPARE(received(kSetInterfaceConfig), 1);
}

void tst_DataManagerSync::reconnectionReadsTheJobListOnce_data()
{
    QTest::addColumn<bool>("activeJobReread");
    QTest::newRow("the list as the synchronisation read it") << false;
    QTest::newRow("the active job re-read alone since") << true;
}

void tst_DataManagerSync::reconnectionReadsTheJobListOnce()
{
    QFETCH(bool, activeJobReread);
    // The connection drops and comes back to the same service, which holds a
    // job: the synchronisation reads the job list once, as the first one does,
    // and offers that list once to the screen coming home with it.
    m_dm->setInitCompleteDelay(0);
    control(QStringLiteral("job-add F%1 Beta%1").arg(activeJobReread ? 3 : 2));
    QVERIFY(m_dm->updateJobInfos());
    m_sim.clearHistory();
    m_log.clear();
    control(QStringLiteral("fault close-before code=0x10000000 next=1"));
    QTRY_VERIFY_WITH_TIMEOUT(m_log.count(QStringLiteral("TcpDisconnected")) >= 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_log.count(QStringLiteral("DataManagerInitComplete")) == 1, 10000);
    QVERIFY(m_dm->getDataInitialized());
    QVERIFY(m_dm->getNumberOfJobs() >= 1u);
    QCOMPARE(m_sim.history(0x40010000).size(), 1);

    if (activeJobReread) {
        m_dm->setActiveJob(0);
        QVERIFY(m_dm->refreshCurrentJobInfo());
        QVERIFY(!m_dm->takeSynchronisedJobList());
    } else {
        QVERIFY(m_dm->takeSynchronisedJobList());
        QVERIFY(!m_dm->takeSynchronisedJobList());
    }
    m_dm->setInitCompleteDelay(DataManager::kDefaultInitCompleteDelayMs);
}

void tst_DataManagerSync::everythingLivesInTheDataManagerThread()
{
    QThread* own = m_dm->thread();
    QVERIFY(own != QThread::currentThread());
    QCOMPARE(own, static_cast<QThread*>(DataManagerTask::instance()));
    QCOMPARE(m_dm->initTimer().thread(), own);
    QCOMPARE(m_dm->poller().thread(), own);
    const QList<QTimer*> pollTimers = m_dm->poller().findChildren<QTimer*>();
    QCOMPARE(pollTimers.size(), 7);
    for (const QTimer* timer : pollTimers)
        QCOMPARE(timer->thread(), own);
    QCOMPARE(API_SignalMaster::instance()->thread(), own);
    QCOMPARE(UserParams::instance()->thread(), own);
    QCOMPARE(Commands::instance()->thread(), own);

    // The synchronisation's signals, the retry's included, come from that thread.
    m_log.clear();
    control(QStringLiteral("fault status value=2 code=%1 next=1").arg(QLatin1String(kSetInterfaceConfig)));
    API_SignalMaster::instance()->emitTcpReconnected();
    QTRY_VERIFY_WITH_TIMEOUT(m_log.count(QStringLiteral("DataManagerInitComplete")) == 1, 10000);
    for (const EventLog::Event& e : m_log.events()) {
        if (e.name == QLatin1String("GoHome") || e.name == QLatin1String("TriggerResumeIdle")
            || e.name == QLatin1String("DataManagerInitComplete") || e.name.startsWith(QLatin1String("DataManager: ")))
            QVERIFY2(e.thread == own, qPrintable(e.name));
    }
}

VELMARIN_TEST_GUILESS_MAIN(tst_DataManagerSync)
#include "tst_datamanager_sync.moc"

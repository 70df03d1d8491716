// What the data manager hands out while its own writers change it, against
// service-sim: the test's thread takes the get… calls' copies, reads them and
// drops them; only then does the data manager's thread run one of its
// writers. Written in place, the change would reuse the storage the dropped
// copies were read from, unordered with those reads (the reference count's
// check whether a list is still shared orders nothing, SharedValue.h), and
// the thread sanitizer reports it; replaced, that storage is only released,
// after the copies let go of it. Every build checks what the copies showed
// and what the next reader sees.

#include "CrossThread.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "JobOutCommands.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemStatus.h"
#include "TestSupport.h"
#include "ThreadCall.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace {

// Takes its copies through the get… calls, every one before any is read
// (each call's lock would order the reads made before it ahead of the
// writer), then reads them and drops them: what they showed, as text. It
// reads plain fields, sizes and characters only, and takes no reference of
// its own to anything in a copy (no copy of a text, a job or a sample out of
// it): the release of such a reference, met again by the writer, would
// order the reads before the write as well, and hide the race from the
// sanitizer for that reader, though not for the next one.
using Reader = std::function<QString(DataManager*)>;
// Runs in the data manager's thread: false when it failed.
using Step = std::function<bool(DataManager*)>;

// The characters of a text, copied out without a reference to it.
QString charactersOf(const QString& text)
{
    return QString(text.constData(), text.size());
}

// Each listed job's number of samples, in list order.
QString jobsText(const QVector<Job>& jobs)
{
    QStringList counts;
    for (const Job& job : jobs)
        counts << QString::number(job.getNumSamples());
    return QStringLiteral("jobs ") + counts.join(QLatin1Char(' '));
}

QString keysText(const KeypadArray& keys)
{
    QString letters;
    for (const KEYPAD_BUTTON_T& key : keys) {
        if (key.characterLow.isLetter())
            letters += key.characterLow;
    }
    return QStringLiteral("%1 keys %2").arg(keys.size()).arg(letters.left(12));
}

QString languagesText(const QVector<TAG_ITEM_T>& languages)
{
    QStringList codes;
    for (const TAG_ITEM_T& language : languages)
        codes << charactersOf(language.tagID).trimmed();
    return codes.join(QLatin1Char(' '));
}

QString tagsText(const QVector<TAG_ENTRY_DATA_T>& tags)
{
    QStringList names;
    for (const TAG_ENTRY_DATA_T& tag : tags) {
        const auto name = tag.nameHash.constFind(QStringLiteral("default"));
        if (name != tag.nameHash.constEnd())
            names << charactersOf(name.value());
    }
    return names.join(QLatin1Char(' '));
}

QString networksText(const QVector<NETWORK_DESCRIPTION_T>& networks)
{
    QStringList names;
    for (const NETWORK_DESCRIPTION_T& network : networks)
        names << charactersOf(network.SSID);
    names.sort();
    return names.join(QLatin1Char(' '));
}

QString entitiesText(const QVector<SystemStatus::EntityChange>& changes)
{
    QStringList names;
    for (const SystemStatus::EntityChange& change : changes)
        names << QStringLiteral("%1 %2 %3").arg(change.entity).arg(charactersOf(change.identifier1)).arg(change.change);
    return names.join(QStringLiteral(", "));
}

// The job Door (two samples) and the job Hood, Door active.
const QStringList kTwoJobs{QStringLiteral("job-add f1 Door samples=2"), QStringLiteral("job-add f2 Hood")};

bool selectDoor(DataManager* dm)
{
    if (!dm->updateJobInfos())
        return false;
    dm->setActiveJob(dm->findJobByName(QStringLiteral("Door")));
    return dm->getActiveJob() != DataManager::kNoIndex;
}

constexpr int kRounds = 16;

// What a waiting writer and the test's thread share; kept alive by both, in
// case the test gives up first.
struct Race {
    std::atomic<bool> dropped{false};
    std::atomic<bool> waitedInVain{false};
    std::promise<bool> written;
};

} // namespace

Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(Step)

class tst_DataManagerShared : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void copiesReadAndDroppedBeforeTheDataManagerChangesThem_data();
    void copiesReadAndDroppedBeforeTheDataManagerChangesThem();

private:
    ServiceSimRunner m_sim;
    DataManager* m_dm = nullptr;
};

void tst_DataManagerShared::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    // The demo tree's filter and keyboards, in a root of the test's own (the
    // language chosen is written there).
    const QString root = TestSupport::makeTemporaryDeviceRoot();
    for (const char* file : {"/opt/Filter/Filter.xml", "/opt/Filter/FilterTranslation.xml", "/opt/Filter/FilterSchema.xsd",
                             "/opt/Filter/TranslationSchema.xsd", "/opt/GUI/Keypad/keypad_en.xml",
                             "/opt/GUI/Keypad/keypad_de.xml"}) {
        const QFileInfo target(root + QLatin1String(file));
        QVERIFY(QDir().mkpath(target.path()));
        QVERIFY(QFile::copy(QStringLiteral(VELMARIN_DEVICE_DIR) + QLatin1String(file), target.filePath()));
    }
    m_dm = ServiceLink::startAndSynchronise(m_sim);
    QVERIFY(m_dm);
    // The mirror changes only through the writers the rows run.
    TestSupport::callInThreadOf(m_dm, [this] { m_dm->poller().onStopPolling(); });
}

void tst_DataManagerShared::init()
{
    m_sim.control(QStringLiteral("clear-faults"));
    m_sim.control(QStringLiteral("languages default"));
    QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_OK);
    // Synchronised afresh in English: a row may have cleared the mirror or
    // switched the language.
    QVERIFY(TestSupport::callInThreadOf(m_dm, [this] {
        m_dm->setLanguageCode(QStringLiteral("en"));
        return m_dm->onSync();
    }));
}

void tst_DataManagerShared::copiesReadAndDroppedBeforeTheDataManagerChangesThem_data()
{
    QTest::addColumn<QStringList>("service");
    QTest::addColumn<Step>("prepare");
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<Reader>("read");
    QTest::addColumn<Step>("write");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("after");

    const Step nothing = [](DataManager*) { return true; };
    const Step loadWifi = [](DataManager* dm) {
        dm->onLoadWifiSettings();
        return true;
    };
    const QString keysEnglish = QStringLiteral("36 keys qwertyuiopas");

    QTest::newRow("a job read again and put back in the list")
        << kTwoJobs << Step(selectDoor) << QStringList{QStringLiteral("job-samples 1 Door")}
        << Reader([](DataManager* dm) -> QString { return jobsText(dm->getAllJobs()); })
        << Step([](DataManager* dm) { return dm->refreshCurrentJobInfo(); }) << QStringLiteral("jobs 2 0")
        << QStringLiteral("jobs 3 0");

    QTest::newRow("the languages read again at a synchronisation")
        << QStringList() << nothing << QStringList()
        << Reader([](DataManager* dm) -> QString { return languagesText(dm->getLanguagesInstalled()); })
        << Step([](DataManager* dm) { return dm->onSync(); }) << QStringLiteral("en de fr es it pt ja ko zh")
        << QStringLiteral("en de fr es it pt ja ko zh");

    QTest::newRow("the keyboard layout loaded for the language chosen")
        << QStringList() << nothing << QStringList()
        << Reader([](DataManager* dm) -> QString { return keysText(dm->getKeypadArray()); })
        << Step([](DataManager* dm) { return dm->setLanguageCode(QStringLiteral("de")); }) << keysEnglish
        << QString::fromUtf8("40 keys ßqwertzuiopü");

    const QString trees = QString::fromUtf8("Alba Motors Birkenwerk Hanul; Corsa Cielo Delta Öste Kombi Sora");
    QTest::newRow("the filter tree read again")
        << QStringList() << nothing << QStringList() << Reader([](DataManager* dm) -> QString {
               const QVector<TAG_ENTRY_DATA_T> makes = dm->getTagData(TAG_STATE_1);
               const QVector<TAG_ENTRY_DATA_T> models = dm->getTagData(TAG_STATE_2);
               return tagsText(makes) + QStringLiteral("; ") + tagsText(models);
           })
        << Step([](DataManager* dm) { return dm->loadFilters(); }) << trees << trees;

    QTest::newRow("the Wi-Fi networks and address read again")
        << QStringList() << loadWifi
        << QStringList{QStringLiteral("wifi-network Attic known=1"), QStringLiteral("wifi-address 192.0.2.77")}
        << Reader([](DataManager* dm) -> QString {
               const QVector<NETWORK_DESCRIPTION_T> known = dm->getKnownNetworkDescriptions();
               const NETWORK_DESCRIPTION_T first = dm->getNetworkDescription(0);
               const QString address = dm->getIpAddress();
               const QString connected = dm->getWifiSSID();
               return QStringList{networksText(known), charactersOf(first.SSID), charactersOf(address),
                                  charactersOf(connected)}
                   .join(QStringLiteral("; "));
           })
        << loadWifi << QStringLiteral("Workshop; Workshop; 192.0.2.15 255.255.255.0 dynamic; Workshop")
        << QStringLiteral("Attic Workshop; Workshop; 192.0.2.77; Workshop");

    // The link's loss clears them one after the other; each has a row of
    // its own, read alone: a copy of the status met by the writer's copy of
    // it would order the reads of the others too.
    const Step loseTheLink = [](DataManager*) {
        // As the link reports it, in this thread.
        API_SignalMaster::instance()->emitTcpDisconnected();
        return true;
    };
    // Synchronised again first: the round before lost the link.
    const Step doorAndTwoChanges = [](DataManager* dm) {
        if (!dm->onSync())
            return false;
        SystemStatus status = dm->getSystemStatus();
        status.setEntityChanges({{5, QStringLiteral("Door"), 1}, {5, QStringLiteral("Hood"), 2}});
        dm->setSystemStatus(status);
        return selectDoor(dm);
    };
    QTest::newRow("the status cleared when the link is lost")
        << kTwoJobs << doorAndTwoChanges << QStringList() << Reader([](DataManager* dm) -> QString {
               const SystemStatus status = dm->getSystemStatus();
               const QVector<SystemStatus::EntityChange> changes = status.getEntityChanges();
               return entitiesText(changes);
           })
        << loseTheLink << QStringLiteral("5 Door 1, 5 Hood 2") << QString();
    QTest::newRow("the jobs cleared when the link is lost")
        << kTwoJobs << doorAndTwoChanges << QStringList()
        << Reader([](DataManager* dm) -> QString { return jobsText(dm->getAllJobs()); }) << loseTheLink
        << QStringLiteral("jobs 2 0") << QStringLiteral("jobs ");
    QTest::newRow("the keyboard layout cleared when the link is lost")
        << kTwoJobs << doorAndTwoChanges << QStringList()
        << Reader([](DataManager* dm) -> QString { return keysText(dm->getKeypadArray()); }) << loseTheLink
        << keysEnglish << QStringLiteral("0 keys ");
}

void tst_DataManagerShared::copiesReadAndDroppedBeforeTheDataManagerChangesThem()
{
    QFETCH(QStringList, service);
    QFETCH(Step, prepare);
    QFETCH(QStringList, change);
    QFETCH(Reader, read);
    QFETCH(Step, write);
    QFETCH(QString, shown);
    QFETCH(QString, after);

    for (const QString& line : service)
        m_sim.control(line);
    DataManager* dm = m_dm;
    // The first round's copies and the read after it are checked. The later
    // rounds are for the sanitizer alone: it keeps a few accesses to each
    // word of memory and forgets one at random when another comes, so one
    // round may miss a race that several do not.
    for (int round = 0; round < kRounds; ++round) {
        QVERIFY(TestSupport::callInThreadOf(dm, [dm, prepare] { return prepare(dm); }));
        // The service changes; the mirror follows only when the writer runs.
        for (const QString& line : change)
            m_sim.control(line);

        // Posted before the copies are taken, so that nothing this thread
        // does after them orders the write; it waits for them to be dropped,
        // through a flag that orders nothing either.
        auto race = std::make_shared<Race>();
        std::future<bool> written = race->written.get_future();
        QVERIFY(postToThreadOf(dm, [dm, write, race] {
            QElapsedTimer waited;
            waited.start();
            while (!race->dropped.load(std::memory_order_relaxed)) {
                if (waited.elapsed() > TestSupport::bound(5000)) {
                    race->waitedInVain.store(true);
                    race->written.set_value(false);
                    return;
                }
                std::this_thread::yield();
            }
            race->written.set_value(write(dm));
        }));
        const QString copies = read(dm);
        race->dropped.store(true, std::memory_order_relaxed);

        QCOMPARE(written.wait_for(std::chrono::milliseconds(TestSupport::bound(20000))), std::future_status::ready);
        QVERIFY(!race->waitedInVain.load());
        QVERIFY(written.get());
        if (round == 0) {
            QCOMPARE(copies, shown);
            QCOMPARE(read(dm), after);
        }
    }
}

VELMARIN_TEST_GUILESS_MAIN(tst_DataManagerShared)
#include "tst_datamanager_shared.moc"

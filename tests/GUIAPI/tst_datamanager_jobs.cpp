// The data manager's jobs against service-sim: the names of new jobs and
// copies, refused adds, the refresh that keeps the selection by database
// index and orders by completion, selection edges, deletion, edits by
// database index and the order of the load completions.

#include "Commands.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "JobOutCommands.h"
#include "ParametersOutCommands.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemAPI.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "UserParams.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <future>

namespace {

// The codes are kept as text because they are spliced into the simulator's control lines, both to
// count the commands received and to aim a fault at one of them.
constexpr const char* kAddJob = "0x40010030";
constexpr const char* kDeleteJob = "0x40010040";
constexpr const char* kDeleteSample = "0x41000110";
constexpr const char* kEditJob = "0x40010050";

struct NamedJob {
    QString name;
    QString displayName;
};

// "name|display;name|display"
QVector<NamedJob> parseJobs(const QString& text)
{
    // Empty entries are skipped, so a text without entries gives no jobs. "Job|A;Job-1|B" gives
    // two: name Job shown as A, and name Job-1 shown as B. An entry without a bar gets an empty
    // display name, since value() returns an empty string past the end.
    QVector<NamedJob> jobs;
    for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        jobs.append({parts.value(0), parts.value(1)});
    }
    return jobs;
}

} // namespace

// Runs the data manager against a simulated service that both live for the whole run, with init()
// emptying them before each test. Tests change the service in two ways: through the data manager,
// or behind its back with control lines and direct CmdOut calls. After a change behind its back
// the data manager's own copy of the jobs is stale until updateJobInfos(), refreshJobInfos() or
// refreshCurrentJobInfo() reads it again, and many tests work in that gap. Checks therefore look
// at both sides: the copy through the getters, the service through its answers and its count of
// received commands.
class tst_DataManagerJobs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void newJobNames_data();
    void newJobNames();
    void newJobSizeFromTheDefault_data();
    void newJobSizeFromTheDefault();
    void labModeCreatesNothing();
    void refusedAddIsOneIssue_data();
    void refusedAddIsOneIssue();
    void copyNames_data();
    void copyNames();
    void refreshKeepsSelectionAndOrdersByCompletion();
    void refreshAfterTheActiveJobWasDeleted();
    void selectionEdges();
    void deleteAllReportsWipeEvenWhenRefused();
    void jobDeleteHitsTheConfirmedJob();
    void namelessJobIsNeverDeletedByTheEmptyName_data();
    void namelessJobIsNeverDeletedByTheEmptyName();
    void sampleDeleteHitsTheConfirmedSample_data();
    void sampleDeleteHitsTheConfirmedSample();
    void allSamplesDeleteHitsTheConfirmedJob();
    void refusedSampleDeleteKeepsTheSample_data();
    void refusedSampleDeleteKeepsTheSample();
    void reReadKeepsTheAveragedSampleTheServiceHolds_data();
    void reReadKeepsTheAveragedSampleTheServiceHolds();
    void reReadKeepsTheSelectedSampleByDatabaseIndex_data();
    void reReadKeepsTheSelectedSampleByDatabaseIndex();
    void loadCompletionsInOrder();
    void everyUploadedJobReportsOnRefresh();
    void roomToMeasure_data();
    void roomToMeasure();
    void roomToAddAJob_data();
    void roomToAddAJob();
    void editByDatabaseIndexFollowsTheJob();

private:
    // For lines whose answer a test does not need; where the answer is checked, the tests call
    // sendControl() on the simulator themselves.
    void control(const QString& line) { m_sim.control(line); }
    int received(const char* code);
    void addJobs(const QVector<NamedJob>& jobs);
    void setServiceDefaultJobName(const QString& name);
    QStringList listedNames();
    QVector<int> sampleDBIndices(const QString& jobName);
    QString storedSamples(const QString& jobName);
    void openAveragedJob(const QString& name);

    ServiceSimRunner m_sim;
    // Set once in initTestCase() and not deleted by this class. Its work runs in a thread of its
    // own, so a test that needs a call made there goes through TestSupport::callInThreadOf().
    DataManager* m_dm = nullptr;
};

// Returns how many commands of this code the simulator has counted, or -1 when it does not answer
// with OK. Tests take the count before they act and compare the difference, so that traffic from
// earlier tests and from the deletion in init() does not matter.
int tst_DataManagerJobs::received(const char* code)
{
    const QString answer = m_sim.sendControl(QStringLiteral("received ") + QLatin1String(code));
    return answer.startsWith(QLatin1String("OK ")) ? answer.mid(3).toInt() : -1;
}

// Adds through the data manager, so its copy knows the jobs without a re-read, unlike jobs made
// with a job-add control line. A failed check leaves only this helper: the test is marked as
// failed, but its body runs on.
void tst_DataManagerJobs::addJobs(const QVector<NamedJob>& jobs)
{
    for (const NamedJob& named : jobs) {
        Job job;
        job.setName(named.name);
        job.setDisplayName(named.displayName);
        QVERIFY2(m_dm->addJob(job) != DataManager::kNoIndex, qPrintable(named.name));
    }
}

// Sends the parameter straight to the service. This is the service's own default job name, which
// is separate from the user's default in UserParams; createNewJob() draws on both.
void tst_DataManagerJobs::setServiceDefaultJobName(const QString& name)
{
    PARAMETER_CONTENT_TYPES value;
    value.parameterString = name;
    QCOMPARE(CmdOut_SetParameter(PARAMETER_DEFAULT_JOB_NAME, value), STATUS_OK);
}

// Names in the order the data manager lists them, so that a single comparison checks both which
// jobs are there and how they are sorted.
QStringList tst_DataManagerJobs::listedNames()
{
    QStringList names;
    for (const Job& job : m_dm->getAllJobs())
        names << job.getName();
    return names;
}

// Database indices of the job's numbered samples by place. The averaged sample is not among them,
// because getNumSamples() does not count it: an averaged job of three samples gives three indices.
QVector<int> tst_DataManagerJobs::sampleDBIndices(const QString& jobName)
{
    QVector<int> indices;
    const Job job = m_dm->getAJobObject(m_dm->findJobByName(jobName));
    for (unsigned int i = 0; i < job.getNumSamples(); ++i)
        indices << job.getSample(int(i)).getSampleInfo().dbIndex;
    return indices;
}

// "<samples> <1 with the averaged sample, else 0>" as the service holds them.
QString tst_DataManagerJobs::storedSamples(const QString& jobName)
{
    // Drops the first two fields of the answer: "OK 2001 2 0" becomes "2 0", two samples and no
    // averaged one.
    return m_sim.sendControl(QStringLiteral("job-state ") + jobName).section(QLatin1Char(' '), 2);
}

// An averaging job of three samples and its average, active with its
// average loaded, as the job details leave it.
void tst_DataManagerJobs::openAveragedJob(const QString& name)
{
    // The order matters: the service needs the job and its average first, the re-read brings the
    // job into the copy, and quickLoadCurrentJobSamples() works on the active job, so the job must
    // be selected before it. The last check proves that the average really reached the copy, which
    // the tests on keeping or deleting it depend on.
    control(QStringLiteral("job-add F1 %1 mode=AVERAGE size=3 samples=3").arg(name));
    control(QStringLiteral("job-averaged ") + name);
    QVERIFY(m_dm->updateJobInfos());
    m_dm->setActiveJob(m_dm->findJobByName(name));
    m_dm->quickLoadCurrentJobSamples();
    QVERIFY(m_dm->getActiveJobObject().getAveragedSampleComplete());
}

void tst_DataManagerJobs::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    TestSupport::makeTemporaryDeviceRoot();
    m_dm = ServiceLink::startAndSynchronise(m_sim);
    QVERIFY(m_dm);
    // The mirror changes only through the tests' own calls: no status
    // dispatch may refresh the jobs between a change and its check.
    TestSupport::callInThreadOf(m_dm, [this] { m_dm->poller().onStopPolling(); });
}

// Faults go first, since one left behind by a test that stopped early could refuse the deletion
// below. The limits and the lab mode are put back because some tests change them. The user's
// default name, size and averaging are not reset here, so a test that depends on them has to set
// them itself.
void tst_DataManagerJobs::init()
{
    control(QStringLiteral("clear-faults"));
    control(QStringLiteral("set memory.max_measurements 5000"));
    control(QStringLiteral("set jobs.max 50"));
    UserParams::instance()->setLabModeJob(QString());
    m_dm->deleteAllJobs();
    // The jobs are read again before counting, so the zero comes from the service's list and not
    // merely from what the data manager dropped on its own.
    QVERIFY(m_dm->updateJobInfos());
    QCOMPARE(m_dm->getNumberOfJobs(), 0u);
}

// The rows pin two separate counters. A taken name gets a number after a hyphen, as in Job-2,
// while a taken display name gets one after a space, as in Job 2; the lowest free number is used.
// The name starts from Job in these rows whatever the defaults are, and only the display name
// follows the defaults.
void tst_DataManagerJobs::newJobNames_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("serviceDefault");
    QTest::addColumn<QString>("userDefault");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedDisplayName");

    QTest::newRow("no jobs yet") << "" << "Job" << "Job" << "Job" << "Job";
    QTest::newRow("Job and Job-1 taken") << "Job|A;Job-1|B" << "Job" << "Job" << "Job-2" << "Job";
    QTest::newRow("Job-1 free between taken names") << "Job|A;Job-2|B" << "Job" << "Job" << "Job-1" << "Job";
    // Only the display names collide here, so the name stays a plain Job while the display name
    // moves on past Job and Job 1 to Job 2.
    QTest::newRow("display names Job and Job 1 taken") << "X|Job;Y|Job 1" << "Job" << "Job" << "Job" << "Job 2";
    QTest::newRow("service default free") << "X|Job" << "Paint" << "Job" << "Job" << "Paint";
    QTest::newRow("service default taken, user default Paint") << "X|Paint" << "Paint" << "Paint" << "Job"
                                                               << "Paint 1";
    // The service's default Paint is tried first and is taken. Numbering then starts from the
    // user's default, and it starts at 1: the result is Car 1 although no job is shown as plain
    // Car.
    QTest::newRow("numbered after the user's default, not the service's") << "X|Paint" << "Paint" << "Car"
                                                                          << "Job" << "Car 1";
}

void tst_DataManagerJobs::newJobNames()
{
    QFETCH(QString, existing);
    QFETCH(QString, serviceDefault);
    QFETCH(QString, userDefault);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedDisplayName);

    addJobs(parseJobs(existing));
    setServiceDefaultJobName(serviceDefault);
    UserParams::instance()->setJobDefaultName(userDefault);

    // Both defaults must be in place before this call, which picks the names, adds the job on the
    // service and returns its place in the list. kNoIndex would mean that no job was made.
    const unsigned int index = m_dm->createNewJob();
    QVERIFY(index != DataManager::kNoIndex);
    const Job created = m_dm->getAJobObject(index);
    QCOMPARE(created.getName(), expectedName);
    QCOMPARE(created.getDisplayName(), expectedDisplayName);
    QCOMPARE(m_dm->getNumberOfJobs(), unsigned(parseJobs(existing).size()) + 1);
}

void tst_DataManagerJobs::newJobSizeFromTheDefault_data()
{
    QTest::addColumn<int>("defaultSize");
    QTest::addColumn<int>("stored");

    QTest::newRow("5 as set") << 5 << 5;
    QTest::newRow("255, the most a description carries") << 255 << 255;
    QTest::newRow("256 held, not wrapped to 0") << 256 << 255;
    QTest::newRow("300 held, not wrapped to 44") << 300 << 255;
    // Cut down to one byte, 499 would turn into 243 (499 - 256), a believable but wrong size.
    // Holding it at 255 keeps the stored size the largest possible.
    QTest::newRow("499, the largest default, held") << 499 << 255;
}

// The default size is the service's parameter, up to 499; a new job takes
// it through the description, whose one byte must never wrap it.
void tst_DataManagerJobs::newJobSizeFromTheDefault()
{
    QFETCH(int, defaultSize);
    QFETCH(int, stored);
    JOB_AVERAGING_INFO_T averaging = UserParams::instance()->getJobDefaultAvgInfo();
    // Averaging is switched off so that the plain default size is the number under test; the
    // averaging settings bring measurement counts of their own, as roomToAddAJob() shows.
    averaging.mode = JOB_AVG_MODE_NONE;
    UserParams::instance()->setJobDefaultAvgInfo(averaging);
    UserParams::instance()->setJobDefaultSize(unsigned(defaultSize));

    const unsigned int index = m_dm->createNewJob();
    // The default is put back before the first check, because a failed check leaves the function
    // at once and the large size would then stay set for the tests that follow.
    UserParams::instance()->setJobDefaultSize(5);
    QVERIFY(index != DataManager::kNoIndex);
    const Job created = m_dm->getAJobObject(index);
    // The size is read back from the service as well as from the data manager's copy, so a copy
    // that kept 300 while the service stored 255 would be caught.
    Job onTheService;
    QCOMPARE(CmdOut_GetJobInfo(created.getName(), onTheService), STATUS_T(STATUS_OK));
    QCOMPARE(int(onTheService.getJobSize()), stored);
    QCOMPARE(int(created.getJobSize()), stored);
}

void tst_DataManagerJobs::labModeCreatesNothing()
{
    // A lab mode job that is set blocks the creation of new jobs. init() clears the name again
    // before the next test.
    UserParams::instance()->setLabModeJob(QStringLiteral("Online"));
    const int addsBefore = received(kAddJob);
    QSignalSpy created(m_dm, &DataManager::jobCreated);
    m_dm->onCreateNewJob();
    // The signal comes once even though nothing was created. It carries kNoJobDBIndex in place of
    // a database index, so a listener waiting for the outcome still gets its answer.
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).toInt(), DataManager::kNoJobDBIndex);
    QCOMPARE(received(kAddJob), addsBefore);
    QCOMPARE(m_dm->getNumberOfJobs(), 0u);
}

// Only a name the service takes for another job's is worth a further name;
// however many are tried, the refusal is one issue.
void tst_DataManagerJobs::refusedAddIsOneIssue_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("adds");
    QTest::newRow("too many jobs: one attempt") << 0x501 << 1;
    // This status is the one that makes createNewJob() try a further name. With each attempt
    // refused it gives up after kMaxAddJobAttempts, so the number of adds is bounded even if the
    // service never accepts.
    QTest::newRow("every name taken: seven attempts") << 2 << int(DataManager::kMaxAddJobAttempts);
}

void tst_DataManagerJobs::refusedAddIsOneIssue()
{
    QFETCH(int, status);
    QFETCH(int, adds);
    const int addsBefore = received(kAddJob);
    // The word "all" makes the fault answer each add, where "next=1" in other tests hits a single
    // command. The status goes in as a decimal number: 0x501 is sent as 1281.
    control(QStringLiteral("fault status value=%1 code=%2 all").arg(status).arg(QLatin1String(kAddJob)));
    QSignalSpy issues(API_SignalMaster::instance(), &API_SignalMaster::MeasurementIssue);

    QCOMPARE(m_dm->createNewJob(), DataManager::kNoIndex);
    QCOMPARE(received(kAddJob), addsBefore + adds);
    // One issue is expected even after seven refused adds, and it must carry the service's own
    // status. An issue raised inside the retry loop would show up here as a count above one.
    QCOMPARE(issues.count(), 1);
    QCOMPARE(issues.at(0).at(0).toInt(), status);
    QCOMPARE(m_dm->getNumberOfJobs(), 0u);
    control(QStringLiteral("clear-faults"));
}

void tst_DataManagerJobs::copyNames_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedDisplayName");

    QTest::newRow("first numbers free") << "Red|Red car" << "Red 1" << "Red car 1";
    QTest::newRow("first numbers taken") << "Red|Red car;Red 1|Red car 1" << "Red 2" << "Red car 2";
    // The name and the display name look for their free numbers independently. Red 1 is taken, so
    // the name becomes Red 2, but nobody is shown as Red car 1, so the display name keeps the
    // number 1. The two numbers of a copy may therefore differ.
    QTest::newRow("name and display name counted apart") << "Red|Red car;Red 1|Other" << "Red 2" << "Red car 1";
}

void tst_DataManagerJobs::copyNames()
{
    QFETCH(QString, existing);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedDisplayName);

    addJobs(parseJobs(existing));
    // The source gets two samples on the service, and the re-read brings them into the copy of the
    // list. Without them the later check that the new job has no samples would prove nothing.
    control(QStringLiteral("job-samples 2 Red"));
    QVERIFY(m_dm->updateJobInfos());
    const unsigned int source = m_dm->findJobByName(QStringLiteral("Red"));
    QVERIFY(source != DataManager::kNoIndex);

    m_dm->copyJob(source);
    // copyJob() gives no index back, so the new job is looked up by the name it should have. If it
    // is missing, the failure message lists the names that are there.
    const unsigned int copy = m_dm->findJobByName(expectedName);
    QVERIFY2(copy != DataManager::kNoIndex, qPrintable(listedNames().join(QStringLiteral(", "))));
    QCOMPARE(m_dm->getAJobObject(copy).getDisplayName(), expectedDisplayName);
    QCOMPARE(m_dm->getAJobObject(copy).getNumSamples(), 0u);
    QCOMPARE(m_dm->getNumberOfJobs(), unsigned(parseJobs(existing).size()) + 1);
}

void tst_DataManagerJobs::refreshKeepsSelectionAndOrdersByCompletion()
{
    // Completion is the newest sample's time.
    control(QStringLiteral("job-add F1 A"));
    control(QStringLiteral("job-add F2 B"));
    control(QStringLiteral("job-add F3 C"));
    control(QStringLiteral("job-add F4 D"));
    control(QStringLiteral("job-add F5 E"));
    // Samples take the clock's time, so it is set before each batch. A is measured at 10:00, B at
    // 11:00 and C at 09:00, which sorts them as B, A, C although they were added as A, B, C.
    control(QStringLiteral("state clock 2024-03-01T10:00:00"));
    control(QStringLiteral("job-samples 2 A"));
    control(QStringLiteral("state clock 2024-03-01T11:00:00"));
    control(QStringLiteral("job-samples 1 B"));
    control(QStringLiteral("state clock 2024-03-01T09:00:00"));
    control(QStringLiteral("job-samples 1 C"));
    QVERIFY(m_dm->updateJobInfos());
    // Newest first; D and E without samples keep the service's order.
    QCOMPARE(listedNames(), QStringList({"B", "A", "C", "D", "E"}));

    // Place 1 is A in the order just checked, and sample 1 is its second one. Their database
    // indices are kept, since places shift when the list is sorted again and only the indices
    // still tell which job and sample were meant.
    m_dm->setActiveJob(1);
    m_dm->setActiveSample(1);
    const int sampleDB = m_dm->getActiveSampleObject().getSampleInfo().dbIndex;
    const int jobDB = m_dm->getActiveJobObject().getDBIndex();

    // C is measured again, later than all others.
    control(QStringLiteral("state clock 2024-03-01T12:00:00"));
    control(QStringLiteral("job-samples 1 C"));
    // C, now measured at 12:00, moves from place 2 to the front and pushes A from place 1 to place
    // 2. The selected place has to change with it, or the selection would silently pass to B.
    QVERIFY(m_dm->refreshJobInfos());
    QCOMPARE(listedNames(), QStringList({"C", "B", "A", "D", "E"}));
    QCOMPARE(m_dm->getActiveJob(), 2u);
    QCOMPARE(m_dm->getActiveJobObject().getDBIndex(), jobDB);
    QCOMPARE(m_dm->getActiveSample(), 1u);
    QCOMPARE(m_dm->getActiveSampleObject().getSampleInfo().dbIndex, sampleDB);

    // The sample before the active one is deleted: the active one moves down a place.
    QCOMPARE(CmdOut_DeleteSample(QStringLiteral("A"), 1), STATUS_OK);
    // The service numbers samples from 1, so its number 1 is place 0 here. With that one gone, the
    // selected sample moves from place 1 to place 0 and keeps its database index.
    QVERIFY(m_dm->refreshJobInfos());
    QCOMPARE(m_dm->getActiveJob(), 2u);
    QCOMPARE(m_dm->getActiveSample(), 0u);
    QCOMPARE(m_dm->getActiveSampleObject().getSampleInfo().dbIndex, sampleDB);
}

void tst_DataManagerJobs::refreshAfterTheActiveJobWasDeleted()
{
    control(QStringLiteral("job-add F1 A"));
    control(QStringLiteral("job-add F2 B"));
    QVERIFY(m_dm->updateJobInfos());
    m_dm->setActiveJob(m_dm->findJobByName(QStringLiteral("A")));
    QCOMPARE(CmdOut_DeleteJob(QStringLiteral("A")), STATUS_OK);

    // The spy is set up after the first read, so it counts only the read that finds the active job
    // gone. That read must clear the job and the sample selection together and not hand them to B,
    // which now has A's old place.
    QSignalSpy updated(API_SignalMaster::instance(), &API_SignalMaster::JobInfoUpdated);
    QVERIFY(m_dm->updateJobInfos());
    QCOMPARE(updated.count(), 1);
    QCOMPARE(m_dm->getActiveJob(), DataManager::kNoIndex);
    QCOMPARE(m_dm->getActiveSample(), DataManager::kNoIndex);
    QCOMPARE(listedNames(), QStringList({"B"}));

    // A failed read changes nothing and raises nothing.
    control(QStringLiteral("fault status value=7 code=0x40010000 next=1"));
    QVERIFY(!m_dm->updateJobInfos());
    QCOMPARE(updated.count(), 1);
    QCOMPARE(listedNames(), QStringList({"B"}));
}

void tst_DataManagerJobs::selectionEdges()
{
    control(QStringLiteral("job-add F1 A"));
    control(QStringLiteral("job-samples 3 A"));
    QVERIFY(m_dm->updateJobInfos());

    // The number of jobs is the first index past the end. It clears the selection instead of
    // keeping the old one or being cut to the last job.
    m_dm->setActiveJob(m_dm->getNumberOfJobs());
    QCOMPARE(m_dm->getActiveJob(), DataManager::kNoIndex);
    // Without an active job the sample selection is left alone.
    m_dm->setActiveSample(0);
    QCOMPARE(m_dm->getActiveSample(), DataManager::kNoIndex);

    m_dm->setActiveJob(0);
    // With three samples the valid places are 0 to 2, so 3 clears the sample selection.
    m_dm->setActiveSample(3);
    QCOMPARE(m_dm->getActiveSample(), DataManager::kNoIndex);
    m_dm->setActiveSample(2);
    QCOMPARE(m_dm->getActiveSample(), 2u);
    // 255 is the place of the averaged sample and is exempt from the range check: it is accepted
    // here although the job has only three samples and no average.
    m_dm->setActiveSample(255);
    QCOMPARE(m_dm->getActiveSample(), 255u);
    QCOMPARE(m_dm->getCurrentNumberOfJobSamples(), 3u);
    QCOMPARE(m_dm->getTotalNumSamples(), 3u);
    // An index outside the list gives back an invalid job, so callers have to ask isJobValid()
    // before they use what they got.
    QVERIFY(!m_dm->getAJobObject(7).isJobValid());
}

void tst_DataManagerJobs::deleteAllReportsWipeEvenWhenRefused()
{
    // The new job is not read into the copy, so the data manager still believes there are no jobs.
    // deleteAllJobs() sends its command all the same, which is what lets the fault take effect.
    control(QStringLiteral("job-add F1 A"));
    control(QStringLiteral("fault status value=7 code=%1 next=1").arg(QLatin1String(kDeleteJob)));
    QSignalSpy wiped(m_dm, &DataManager::DataBaseWiped);
    QSignalSpy issues(API_SignalMaster::instance(), &API_SignalMaster::MeasurementIssue);
    m_dm->deleteAllJobs();
    QCOMPARE(wiped.count(), 1);
    // The refusal travels with the signal, so no one shows the wipe as done.
    QCOMPARE(wiped.first().first().toBool(), false);
    QCOMPARE(issues.count(), 1);

    // The fault was good for one command and is used up, so this second call goes through and
    // reports true.
    m_dm->deleteAllJobs();
    QCOMPARE(wiped.count(), 2);
    QCOMPARE(wiped.last().first().toBool(), true);
}

void tst_DataManagerJobs::jobDeleteHitsTheConfirmedJob()
{
    control(QStringLiteral("job-add F1 A"));
    control(QStringLiteral("job-add F2 B"));
    QVERIFY(m_dm->updateJobInfos());
    m_dm->setActiveJob(m_dm->findJobByName(QStringLiteral("A")));
    const int deletesBefore = received(kDeleteJob);

    // The operator confirms A, then taps B before the data manager runs the request.
    std::promise<void> release = TestSupport::holdThreadOf(m_dm);
    // The signal carries the database index read at this moment. The data manager's thread is
    // held, so the request waits while the selection moves to B. A handler that looked up the
    // active job on its own would then delete B.
    API_SignalMaster::instance()->emitJobDeleteCurrent(m_dm->getActiveJobObject().getDBIndex());
    m_dm->setActiveJob(m_dm->findJobByName(QStringLiteral("B")));
    release.set_value();

    // The deletion runs in the other thread once it is released, so the check repeats until one
    // job is left. The two job-state answers then settle that it was A that went.
    QTRY_COMPARE(m_sim.sendControl(QStringLiteral("jobs")), QStringLiteral("OK 1"));
    QCOMPARE(received(kDeleteJob), deletesBefore + 1);
    QVERIFY(m_sim.sendControl(QStringLiteral("job-state A")).startsWith(QLatin1String("ERR")));
    QVERIFY(m_sim.sendControl(QStringLiteral("job-state B")).startsWith(QLatin1String("OK")));

    // A job no longer listed deletes nothing.
    TestSupport::callInThreadOf(m_dm, [this] { m_dm->deleteActiveJob(1 << 30); });
    QCOMPARE(received(kDeleteJob), deletesBefore + 1);
    QCOMPARE(m_sim.sendControl(QStringLiteral("jobs")), QStringLiteral("OK 1"));
}

void tst_DataManagerJobs::namelessJobIsNeverDeletedByTheEmptyName_data()
{
    QTest::addColumn<QString>("nameHex");
    QTest::addColumn<QString>("way");
    const QPair<const char*, const char*> names[] = {{"no name", ""}, {"a name starting with a zero byte", "00446f6f72"}};
    // Each of the two names is combined with each of the four ways to delete, which makes eight
    // rows.
    for (const auto& name : names) {
        for (const char* way : {"Delete Job", "Delete All Completed Jobs", "every sample", "one sample"})
            QTest::addRow("%s, %s", name.first, way) << QString::fromLatin1(name.second) << QString::fromLatin1(way);
    }
}

// The service lists a job whose name reads as empty, which the delete
// command would take for every job: nothing is sent for it, the refusal is
// reported, and every other job stays.
void tst_DataManagerJobs::namelessJobIsNeverDeletedByTheEmptyName()
{
    QFETCH(QString, nameHex);
    QFETCH(QString, way);
    control(QStringLiteral("job-add F1 Keep samples=5"));
    control(QStringLiteral("job-add F2 Open samples=2"));
    control(QStringLiteral("job-add F3 name-hex=%1 samples=5").arg(nameHex));
    QCOMPARE(m_sim.sendControl(QStringLiteral("jobs")), QStringLiteral("OK 3"));
    QVERIFY(m_dm->updateJobInfos());
    // Searching for an empty name finds the job in both cases, which shows that the data manager
    // really holds it under an empty name. From here on its database index is what identifies it.
    const unsigned int nameless = m_dm->findJobByName(QString());
    QVERIFY(nameless != DataManager::kNoIndex);
    const Job job = m_dm->getAJobObject(nameless);
    QCOMPARE(job.getNumSamples(), 5u);
    const int jobDeletes = received(kDeleteJob);
    const int sampleDeletes = received(kDeleteSample);
    QSignalSpy issues(API_SignalMaster::instance(), &API_SignalMaster::MeasurementIssue);

    const int db = job.getDBIndex();
    if (way == QLatin1String("Delete Job")) {
        TestSupport::callInThreadOf(m_dm, [this, db] { m_dm->deleteActiveJob(db); });
    } else if (way == QLatin1String("Delete All Completed Jobs")) {
        // The list holds a job with a name followed by the nameless one. A refusal must concern
        // only its own entry: Keep is still deleted, with one command, while the nameless job is
        // skipped and reported.
        const QVector<int> complete{m_dm->getAJobObject(m_dm->findJobByName(QStringLiteral("Keep"))).getDBIndex(), db};
        TestSupport::callInThreadOf(m_dm, [this, complete] { m_dm->deleteCompletedJobs(complete); });
    } else if (way == QLatin1String("every sample")) {
        TestSupport::callInThreadOf(m_dm, [this, db] { m_dm->onDeleteActiveJobSamples(db); });
    } else {
        const int sampleDB = job.getSample(1).getSampleInfo().dbIndex;
        TestSupport::callInThreadOf(m_dm, [this, db, sampleDB] { m_dm->deleteActiveSample(db, 1, sampleDB); });
    }

    // Only the complete job that has a name goes, and only when asked for.
    const bool keepGoes = way == QLatin1String("Delete All Completed Jobs");
    QCOMPARE(m_sim.sendControl(QStringLiteral("jobs")), keepGoes ? QStringLiteral("OK 2") : QStringLiteral("OK 3"));
    QCOMPARE(m_sim.sendControl(QStringLiteral("job-state Open")), QStringLiteral("OK 2001 2 0"));
    // The unchanged counts show that the refusal happens before anything is sent.
    // STATUS_BAD_CMD_ARG below therefore comes from the data manager's side and not from an answer
    // of the service.
    QCOMPARE(received(kDeleteJob), jobDeletes + (keepGoes ? 1 : 0));
    QCOMPARE(received(kDeleteSample), sampleDeletes);
    QCOMPARE(issues.count(), 1);
    QCOMPARE(issues.first().first().toInt(), int(STATUS_BAD_CMD_ARG));
    // The re-read replaces what the data manager remembers with what the service holds, so the
    // five samples found here were really kept there.
    QVERIFY(m_dm->updateJobInfos());
    QCOMPARE(m_dm->getAJobObject(m_dm->findJobByName(QString())).getNumSamples(), 5u);
}

void tst_DataManagerJobs::sampleDeleteHitsTheConfirmedSample_data()
{
    QTest::addColumn<uint>("confirmed");
    QTest::addColumn<QString>("stateAfter");
    QTest::addColumn<QVector<int>>("keptOfA");
    // A's samples by place: 0, 1 and 2.
    QTest::newRow("the middle sample") << 1u << QStringLiteral("2 1") << QVector<int>{0, 2};
    QTest::newRow("the averaged sample") << 255u << QStringLiteral("3 0") << QVector<int>{0, 1, 2};
}

void tst_DataManagerJobs::sampleDeleteHitsTheConfirmedSample()
{
    QFETCH(uint, confirmed);
    QFETCH(QString, stateAfter);
    QFETCH(QVector<int>, keptOfA);
    // Averaging jobs, opened as the job details open them, so that the
    // copy holds A's averaged sample as the sample view shows it.
    openAveragedJob(QStringLiteral("B"));
    openAveragedJob(QStringLiteral("A"));
    const QVector<int> samplesOfA = sampleDBIndices(QStringLiteral("A"));
    const QVector<int> samplesOfB = sampleDBIndices(QStringLiteral("B"));
    QCOMPARE(samplesOfA.size(), 3);
    m_dm->setActiveJob(m_dm->findJobByName(QStringLiteral("A")));
    m_dm->setActiveSample(confirmed);
    const int deletesBefore = received(kDeleteSample);

    // The operator confirms the sample of A, then picks another of B at once.
    std::promise<void> release = TestSupport::holdThreadOf(m_dm);
    // The request carries the job's database index, the sample's place and the sample's database
    // index, all read before the selection changes.
    API_SignalMaster::instance()->emitSampleCurrentDelete(m_dm->getActiveJobObject().getDBIndex(),
                                                          m_dm->getActiveSample(),
                                                          m_dm->getActiveSampleObject().getSampleInfo().dbIndex);
    m_dm->setActiveJob(m_dm->findJobByName(QStringLiteral("B")));
    // The same place is picked in B on purpose of the check: a handler that used the current
    // selection would find a valid sample there and delete it. B's state, still "3 1" afterwards,
    // rules that out.
    m_dm->setActiveSample(confirmed);
    release.set_value();

    QTRY_COMPARE(received(kDeleteSample), deletesBefore + 1);
    QCOMPARE(m_sim.sendControl(QStringLiteral("job-state A")).section(QLatin1Char(' '), 2),
             stateAfter);
    QCOMPARE(m_sim.sendControl(QStringLiteral("job-state B")).section(QLatin1Char(' '), 2),
             QStringLiteral("3 1"));
    // The selection made since the request stays.
    const unsigned int jobB = m_dm->findJobByName(QStringLiteral("B"));
    // Handling the old request must not clear or move the selection, which by now belongs to
    // another job.
    QCOMPARE(m_dm->getActiveJob(), jobB);
    QCOMPARE(m_dm->getActiveSample(), confirmed);

    QVERIFY(m_dm->updateJobInfos());
    QVector<int> expectedA;
    // Turns the kept places into the indices noted before the deletion. Places 0 and 2 give A's
    // first and third index, so losing the wrong sample is noticed even when the count is right.
    for (int place : keptOfA)
        expectedA << samplesOfA.at(place);
    QCOMPARE(sampleDBIndices(QStringLiteral("A")), expectedA);
    QCOMPARE(sampleDBIndices(QStringLiteral("B")), samplesOfB);
}

void tst_DataManagerJobs::allSamplesDeleteHitsTheConfirmedJob()
{
    control(QStringLiteral("job-add F1 Alpha samples=3"));
    control(QStringLiteral("job-add F2 Bravo samples=2"));
    QVERIFY(m_dm->updateJobInfos());
    m_dm->setActiveJob(m_dm->findJobByName(QStringLiteral("Alpha")));
    const int deletesBefore = received(kDeleteSample);
    // The payloads are inspected below, so deletes sent by earlier tests must not be among them.
    m_sim.clearHistory();

    // The operator confirms Alpha's samples, then opens Bravo before the
    // data manager runs the request.
    std::promise<void> release = TestSupport::holdThreadOf(m_dm);
    API_SignalMaster::instance()->emitJobDeleteAllSamples(m_dm->getActiveJobObject().getDBIndex());
    m_dm->setActiveJob(m_dm->findJobByName(QStringLiteral("Bravo")));
    release.set_value();

    QTRY_COMPARE(storedSamples(QStringLiteral("Alpha")), QStringLiteral("0 0"));
    // Deleting all samples sends one command per sample, three for Alpha. Each payload is searched
    // for the job's name, which is why the names are whole words: a single letter could turn up
    // among the bytes by chance.
    QCOMPARE(received(kDeleteSample), deletesBefore + 3);
    for (const QByteArray& payload : m_sim.history(0x41000110))
        QVERIFY2(payload.contains("Alpha"), payload.toHex().constData());
    QCOMPARE(storedSamples(QStringLiteral("Bravo")), QStringLiteral("2 0"));
    QCOMPARE(m_dm->getActiveJobObject().getName(), QStringLiteral("Bravo"));

    // A job no longer listed deletes nothing.
    TestSupport::callInThreadOf(m_dm, [this] { m_dm->onDeleteActiveJobSamples(1 << 30); });
    QCOMPARE(received(kDeleteSample), deletesBefore + 3);
    QCOMPARE(storedSamples(QStringLiteral("Bravo")), QStringLiteral("2 0"));
}

void tst_DataManagerJobs::refusedSampleDeleteKeepsTheSample_data()
{
    QTest::addColumn<uint>("sampleIndex");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<bool>("averagedInTheCopy");
    // On a refusal both sides stay as they were: the service still holds "3 1" and the copy still
    // has its average. Only the accepted row may lose it.
    QTest::newRow("a single sample, refused") << 1u << true << QStringLiteral("3 1") << true;
    QTest::newRow("the averaged sample, refused") << 255u << true << QStringLiteral("3 1") << true;
    QTest::newRow("the averaged sample, accepted") << 255u << false << QStringLiteral("3 0") << false;
}

void tst_DataManagerJobs::refusedSampleDeleteKeepsTheSample()
{
    QFETCH(uint, sampleIndex);
    QFETCH(bool, refused);
    QFETCH(QString, storedAfter);
    QFETCH(bool, averagedInTheCopy);
    openAveragedJob(QStringLiteral("A"));
    if (refused) {
        // The copy names a job the service does not know: it refuses the
        // delete and keeps every sample.
        QVector<Job> jobs = m_dm->getAllJobs();
        // The place is noted and selected again after the list is replaced, so that the delete
        // aims at the renamed job whatever setJobList() does to the selection.
        const unsigned int active = m_dm->getActiveJob();
        jobs[int(active)].setName(QStringLiteral("Ghost"));
        m_dm->setJobList(jobs);
        m_dm->setActiveJob(active);
    }
    const int deletesBefore = received(kDeleteSample);
    QSignalSpy issues(API_SignalMaster::instance(), &API_SignalMaster::MeasurementIssue);

    const Job active = m_dm->getActiveJobObject();
    // The place 255 also works with getSample(), which then returns the averaged sample, so all
    // rows can pass the matching database index along. The call is made directly, and its results
    // are checked straight after it.
    m_dm->deleteActiveSample(active.getDBIndex(), sampleIndex,
                             active.getSample(int(sampleIndex)).getSampleInfo().dbIndex);
    // The command goes out in the refused rows too. The refusal is the service's answer, and the
    // copy may drop a sample only after that answer has been good.
    QCOMPARE(received(kDeleteSample), deletesBefore + 1);
    QCOMPARE(storedSamples(QStringLiteral("A")), storedAfter);
    // A refusal is told, and the copy keeps what the service keeps.
    QCOMPARE(issues.count(), refused ? 1 : 0);
    if (refused)
        QVERIFY(issues.first().first().toInt() != int(STATUS_OK));
    const Job job = m_dm->getActiveJobObject();
    // Three in all rows: the single sample is refused, and the average was never part of this
    // count.
    QCOMPARE(job.getNumSamples(), 3u);
    QCOMPARE(job.getAveragedSampleComplete(), averagedInTheCopy);
}

void tst_DataManagerJobs::reReadKeepsTheAveragedSampleTheServiceHolds_data()
{
    QTest::addColumn<bool>("allJobs");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");
    for (bool all : {true, false}) {
        const char* reRead = all ? "every job re-read" : "the active job re-read";
        QTest::addRow("%s, nothing changed", reRead) << all << QString() << true;
        QTest::addRow("%s, the average deleted", reRead) << all << QStringLiteral("delete") << false;
        // Averaging again gives the job a new averaged sample. The one loaded earlier no longer
        // matches what the service holds, so the copy must drop it just as if it had been deleted.
        QTest::addRow("%s, averaged anew", reRead) << all << QStringLiteral("job-averaged A") << false;
    }
}

void tst_DataManagerJobs::reReadKeepsTheAveragedSampleTheServiceHolds()
{
    QFETCH(bool, allJobs);
    QFETCH(QString, change);
    QFETCH(bool, kept);
    openAveragedJob(QStringLiteral("A"));
    // Selecting the average makes the later check cover what a viewer would be shown: after the
    // re-read the same place must give either the very same sample or an invalid one.
    m_dm->setActiveSample(255);
    const Sample viewed = m_dm->getActiveSampleObject();
    QVERIFY(viewed.isSampleValid());

    if (change == QLatin1String("delete"))
        QCOMPARE(CmdOut_DeleteSample(QStringLiteral("A"), 255), STATUS_OK);
    else if (!change.isEmpty())
        control(change);
    QVERIFY(allJobs ? m_dm->refreshJobInfos() : m_dm->refreshCurrentJobInfo());

    QCOMPARE(m_dm->getActiveJobObject().getName(), QStringLiteral("A"));
    const Sample after = m_dm->getActiveSampleObject();
    QCOMPARE(after.isSampleValid(), kept);
    if (kept) {
        // Being valid is not enough, since a different average would be valid as well. The
        // database index has to match the sample that was viewed before.
        QCOMPARE(m_dm->getActiveSample(), 255u);
        QCOMPARE(after.getSampleInfo().dbIndex, viewed.getSampleInfo().dbIndex);
    }
}

void tst_DataManagerJobs::reReadKeepsTheSelectedSampleByDatabaseIndex_data()
{
    QTest::addColumn<bool>("allJobs");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("selectedAfter");
    // Three samples, the second one selected; deleted: the service's number
    // of the sample deleted elsewhere (0 for none).
    for (bool all : {true, false}) {
        const char* reRead = all ? "every job re-read" : "the active job re-read";
        QTest::addRow("%s, nothing changed", reRead) << all << 0 << 1;
        // The selected sample is at place 1, which is the service's number 2. Deleting number 1
        // moves it to place 0, deleting number 3 leaves it where it is, and deleting number 2
        // removes the sample itself.
        QTest::addRow("%s, the sample before it deleted", reRead) << all << 1 << 0;
        QTest::addRow("%s, the sample after it deleted", reRead) << all << 3 << 1;
        // With its sample gone the selection is cleared and does not pass to the sample that moves
        // up into the place. kNoIndex is stored as an int in the table and turned back into
        // unsigned for the comparison, which restores the same value.
        QTest::addRow("%s, the sample itself deleted", reRead) << all << 2 << int(DataManager::kNoIndex);
    }
}

void tst_DataManagerJobs::reReadKeepsTheSelectedSampleByDatabaseIndex()
{
    QFETCH(bool, allJobs);
    QFETCH(int, deleted);
    QFETCH(int, selectedAfter);
    control(QStringLiteral("job-add F1 A samples=3"));
    QVERIFY(m_dm->updateJobInfos());
    m_dm->setActiveJob(m_dm->findJobByName(QStringLiteral("A")));
    m_dm->setActiveSample(1);
    const int viewed = m_dm->getActiveSampleObject().getSampleInfo().dbIndex;
    // Makes sure that the place and the database index name the same sample before anything is
    // deleted, since both are compared afterwards.
    QCOMPARE(viewed, sampleDBIndices(QStringLiteral("A")).value(1));

    if (deleted > 0)
        QCOMPARE(CmdOut_DeleteSample(QStringLiteral("A"), deleted), STATUS_OK);
    QVERIFY(allJobs ? m_dm->refreshJobInfos() : m_dm->refreshCurrentJobInfo());

    QCOMPARE(m_dm->getActiveSample(), unsigned(selectedAfter));
    if (selectedAfter != int(DataManager::kNoIndex))
        QCOMPARE(m_dm->getActiveSampleObject().getSampleInfo().dbIndex, viewed);
}

void tst_DataManagerJobs::loadCompletionsInOrder()
{
    control(QStringLiteral("job-add F1 A"));
    control(QStringLiteral("job-samples 1 A"));
    QVERIFY(m_dm->updateJobInfos());
    m_dm->setActiveJob(0);
    m_dm->setActiveSample(0);

    QStringList order;
    connect(m_dm, &DataManager::loadCurrentSamplesImagesComplete, this, [&] { order << "images"; });
    connect(m_dm, &DataManager::loadCurrentSamplesTexturesComplete, this, [&] { order << "textures"; });
    connect(m_dm, &DataManager::loadCurrentSamplesTexturesAndImagesComplete, this, [&] { order << "both"; });
    // Called directly in the test's thread, so the three lambdas run while the call is under way
    // and the list is complete when it returns.
    m_dm->onLoadCurrentSamplesTexturesAndImages();
    // The lambdas hold a reference to the local list, so they have to be disconnected before the
    // function ends. A later signal would otherwise write to a list that no longer exists.
    disconnect(m_dm, nullptr, this, nullptr);
    QCOMPARE(order, QStringList({"images", "textures", "both"}));
}

void tst_DataManagerJobs::everyUploadedJobReportsOnRefresh()
{
    // Uploads take no time, so both jobs are already finished when the refresh looks at them. B is
    // never uploaded and must not be reported.
    control(QStringLiteral("set upload.duration_ms 0"));
    control(QStringLiteral("job-add F1 A"));
    control(QStringLiteral("job-add F2 B"));
    control(QStringLiteral("job-add F3 C"));
    QVERIFY(SysAPI_SyncJobToWebServer(QStringLiteral("A")));
    QVERIFY(SysAPI_SyncJobToWebServer(QStringLiteral("C")));
    QVERIFY(m_dm->updateJobInfos());
    // The active job heads the list: it and the jobs after it report too.
    m_dm->setActiveJob(m_dm->findJobByName(QStringLiteral("A")));

    QSignalSpy reported(m_dm, &DataManager::syncJobPercent);
    QVERIFY(m_dm->refreshJobInfos());
    QStringList names;
    for (const QList<QVariant>& call : qAsConst(reported)) {
        names << call.at(0).toString();
        QCOMPARE(call.at(1).toBool(), true);
        QCOMPARE(call.at(2).toInt(), 100);
    }
    // Sorted because only the set of reported jobs matters, not the order of the signals. A job
    // reported twice would still fail the comparison.
    names.sort();
    QCOMPARE(names, QStringList({"A", "C"}));
    QCOMPARE(m_dm->getActiveJobObject().getName(), QStringLiteral("A"));
}

void tst_DataManagerJobs::roomToMeasure_data()
{
    QTest::addColumn<int>("maxMeasurements");
    QTest::addColumn<int>("jobSize");
    QTest::addColumn<int>("jobSamples");
    QTest::addColumn<int>("otherSamples");
    QTest::addColumn<int>("deletedSinceRefresh");
    QTest::addColumn<bool>("room");

    // Room to measure means staying below the limit: 990 stored plus 10 still needed is 1000,
    // which is not below 1000, so the answer is no. With 980 stored the sum is 990 and there is
    // room.
    QTest::newRow("990 of 1000 stored, empty job of 10") << 1000 << 10 << 0 << 990 << 0 << false;
    QTest::newRow("980 of 1000 stored, empty job of 10") << 1000 << 10 << 0 << 980 << 0 << true;
    // The service holds 5 + 985 = 990 samples and the job needs only 5 more, giving 995 of 1000.
    // Counting its full size of 10 would reach 1000 and wrongly refuse.
    QTest::newRow("half-measured job counts only what it still needs") << 1000 << 10 << 5 << 985 << 0 << true;
    // The job needs nothing more, yet 5 + 5 = 10 stored samples already fill the limit of 10, so
    // the answer is still no.
    QTest::newRow("store full") << 10 << 5 << 5 << 5 << 0 << false;
    // The mirror still holds 7 samples, the service none: needs no more, never wraps.
    QTest::newRow("job over its size, samples deleted since the refresh") << 1000 << 5 << 7 << 0 << 7 << true;
}

void tst_DataManagerJobs::roomToMeasure()
{
    QFETCH(int, maxMeasurements);
    QFETCH(int, jobSize);
    QFETCH(int, jobSamples);
    QFETCH(int, otherSamples);
    QFETCH(int, deletedSinceRefresh);
    QFETCH(bool, room);

    control(QStringLiteral("set memory.max_measurements %1").arg(maxMeasurements));
    Job job;
    job.setName(QStringLiteral("T"));
    job.setDisplayName(QStringLiteral("T"));
    job.setJobSize(unsigned(jobSize));
    QVERIFY(m_dm->addJob(job) != DataManager::kNoIndex);
    if (jobSamples > 0)
        control(QStringLiteral("job-samples %1 T").arg(jobSamples));
    if (otherSamples > 0) {
        control(QStringLiteral("job-add F9 Other"));
        control(QStringLiteral("job-samples %1 Other").arg(otherSamples));
    }
    QVERIFY(m_dm->updateJobInfos());
    // Number 1 is deleted each time because the remaining samples move down. There is no re-read
    // afterwards, so the copy still counts the old samples, as the next check confirms.
    for (int i = 0; i < deletedSinceRefresh; ++i)
        QCOMPARE(CmdOut_DeleteSample(QStringLiteral("T"), 1), STATUS_OK);

    const unsigned int index = m_dm->findJobByName(QStringLiteral("T"));
    QCOMPARE(m_dm->getAJobObject(index).getNumSamples(), unsigned(jobSamples));
    QCOMPARE(m_dm->isThereEnoughRoomToMeasure(int(index)), room);
    // By database index the same, and none for a job no longer listed.
    QCOMPARE(m_dm->isThereEnoughRoomToMeasureJobOfDBIndex(m_dm->getAJobObject(index).getDBIndex()), std::optional<bool>(room));
    // An unlisted job gives an empty optional and not false, so callers can tell a job that has
    // gone from a full store.
    QCOMPARE(m_dm->isThereEnoughRoomToMeasureJobOfDBIndex(DataManager::kNoJobDBIndex), std::optional<bool>());
    QCOMPARE(m_dm->getMemInfo().maxNumMeasurements, maxMeasurements);
    // Both ends of the range are refused: an index below zero and the first one past the last job.
    QVERIFY(!m_dm->isThereEnoughRoomToMeasure(-1));
    QVERIFY(!m_dm->isThereEnoughRoomToMeasure(int(m_dm->getNumberOfJobs())));
}

void tst_DataManagerJobs::roomToAddAJob_data()
{
    QTest::addColumn<int>("maxMeasurements");
    QTest::addColumn<int>("maxJobs");
    QTest::addColumn<int>("storedSamples");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("defaultSize");
    QTest::addColumn<bool>("room");

    // Adding a job may fill the store completely: 990 + 10 = 1000 is allowed, while 991 + 10 =
    // 1001 is not. This differs from roomToMeasure(), where reaching the limit already counts as
    // full.
    QTest::newRow("990 of 1000, default size 10: exactly fits") << 1000 << 50 << 990 << int(JOB_AVG_MODE_NONE) << 10
                                                              << true;
    QTest::newRow("991 of 1000, default size 10") << 1000 << 50 << 991 << int(JOB_AVG_MODE_NONE) << 10 << false;
    QTest::newRow("as many jobs as allowed") << 1000 << 1 << 0 << int(JOB_AVG_MODE_NONE) << 10 << false;
    // The averaging number counts here, 994 + 5 = 999, and it fits.
    QTest::newRow("simple 5 needs its averaging number") << 1000 << 50 << 994 << int(JOB_AVG_MODE_SIMPLE_5) << 1
                                                         << true;
    // SMC is counted with its maximum of 7, and 994 + 7 = 1001 is too many. Its 3 good
    // measurements or the default size of 1 would both have fitted, so the row fails if either is
    // used instead.
    QTest::newRow("SMC needs its maximum") << 1000 << 50 << 994 << int(JOB_AVG_MODE_SMC) << 1 << false;
}

void tst_DataManagerJobs::roomToAddAJob()
{
    QFETCH(int, maxMeasurements);
    QFETCH(int, maxJobs);
    QFETCH(int, storedSamples);
    QFETCH(int, mode);
    QFETCH(int, defaultSize);
    QFETCH(bool, room);

    control(QStringLiteral("set memory.max_measurements %1").arg(maxMeasurements));
    // This job holds the stored samples and also counts as a job itself, which is why a limit of
    // one job leaves no room.
    control(QStringLiteral("job-add F1 Stored"));
    if (storedSamples > 0)
        control(QStringLiteral("job-samples %1 Stored").arg(storedSamples));
    control(QStringLiteral("set jobs.max %1").arg(maxJobs));
    UserParams::instance()->setJobDefaultSize(unsigned(defaultSize));
    JOB_AVERAGING_INFO_T averaging;
    averaging.mode = JOB_AVERAGING_MODE_T(mode);
    averaging.averageNumber = 5;
    averaging.smcGoodMeasurements = 3;
    averaging.smcMaxMeasurements = 7;
    UserParams::instance()->setJobDefaultAvgInfo(averaging);

    QCOMPARE(m_dm->isThereEnoughRoomToAddJob(), room);
}

void tst_DataManagerJobs::editByDatabaseIndexFollowsTheJob()
{
    control(QStringLiteral("job-add F1 A"));
    control(QStringLiteral("job-add F2 B"));
    QVERIFY(m_dm->updateJobInfos());
    // The edited copy is taken while B is still second in the list, and it keeps the database
    // index that will find B again later.
    Job edited = m_dm->getAJobObject(m_dm->findJobByName(QStringLiteral("B")));
    const unsigned int placeBefore = m_dm->findJobByName(QStringLiteral("B"));
    edited.setNotes(QStringLiteral("moved"));

    // A re-read after A has gone moves B up the list: the edit still finds it.
    QCOMPARE(CmdOut_DeleteJob(QStringLiteral("A")), STATUS_T(STATUS_OK));
    QVERIFY(m_dm->updateJobInfos());
    // B has moved from place 1 to place 0. An edit that used the remembered place would now point
    // past the end of the list.
    QVERIFY(m_dm->findJobByName(QStringLiteral("B")) != placeBefore);
    QSignalSpy issues(API_SignalMaster::instance(), &API_SignalMaster::MeasurementIssue);
    const int editsBefore = received(kEditJob);
    m_dm->editJobOfDBIndex(edited.getDBIndex(), edited);
    QCOMPARE(received(kEditJob), editsBefore + 1);
    // The notes are read from the service and not from the data manager's copy, so the check
    // covers the command as it arrived.
    Job stored;
    QCOMPARE(CmdOut_GetJobInfo(QStringLiteral("B"), stored), STATUS_T(STATUS_OK));
    QCOMPARE(stored.getNotes(), QStringLiteral("moved"));
    QCOMPARE(issues.count(), 0);

    // A job no longer listed is refused as the service refuses an unknown
    // one, and nothing is sent.
    m_dm->editJobOfDBIndex(1 << 30, edited);
    QCOMPARE(received(kEditJob), editsBefore + 1);
    // The issue is raised without a command being sent, and it carries the status for an unknown
    // job, so a listener can treat both cases alike.
    QCOMPARE(issues.count(), 1);
    QCOMPARE(issues.first().first().toInt(), int(STATUS_JOB_DOES_NOT_EXIST));
}

VELMARIN_TEST_GUILESS_MAIN(tst_DataManagerJobs)
#include "tst_datamanager_jobs.moc"

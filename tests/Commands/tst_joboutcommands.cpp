// The job commands against a running service-sim.

#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "Job.h"
#include "JobOutCommands.h"
#include "ParametersOutCommands.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemOutCommands.h"
#include "TestSupport.h"

#include <QTest>

namespace {

// Sending this code is what the deletion rows look for in the sim; the text "received 0x41000110"
// further down names the same one.
const long kDeleteSample = 0x41000110;

// Stands in for the source of level names that Job asks for. The level is used as an index
// unchecked, so it has to be a real level below NUM_TAG_STATES.
QString levelName(TAG_STATES_T level)
{
    static const char* const names[NUM_TAG_STATES] = {"Make", "Model", "Colour"};
    return QString::fromLatin1(names[level]);
}

// The filter name comes from the same function that Job is given in initTestCase, so a tag made
// here and one rebuilt from the service's reply carry the same level name.
TAG_ENTRY_DATA_T tag(TAG_STATES_T level, const QString& id, const QString& text)
{
    TAG_ENTRY_DATA_T t;
    t.id = id;
    t.filterName = levelName(level);
    t.displayName = text;
    t.nameHash.insert(QStringLiteral("default"), text);
    return t;
}

// Builds a job as a caller would before adding it: no database index and no file ID, which the
// tests expect back from the service. The third tag level is left unset so that the edit in
// lifecycle can add it. The texts hold non-ASCII letters to test the encoding both ways.
Job makeJob(const QString& name, const QString& display, JOB_AVERAGING_MODE_T mode, unsigned size)
{
    Job job;
    job.setName(name);
    job.setDisplayName(display);
    job.setNotes(QStringLiteral("Kratzer am Übergang"));
    job.setJobSize(size);
    job.setJobAveragingMode(mode);
    job.setTagData(TAG_STATE_1, tag(TAG_STATE_1, QStringLiteral("17"), QStringLiteral("Büssing")));
    job.setTagData(TAG_STATE_2, tag(TAG_STATE_2, QStringLiteral("4"), QStringLiteral("Coupé")));
    return job;
}

// The tags as the web server sees them, in their canonical order.
QString serverTags(const Job& job)
{
    // Turns the tags into one string, so that a failed comparison prints them readably: a tag with
    // ID 17 and text "Büssing" becomes "17=Büssing".
    QStringList parts;
    for (const TAG_ITEM_T& t : job.getJobTagsTheServerCanHandle())
        parts << t.tagID + QLatin1Char('=') + t.tagText;
    return parts.join(QLatin1String("; "));
}

QStringList names(const QVector<Job>& jobs)
{
    QStringList n;
    for (const Job& j : jobs)
        n << j.getName();
    return n;
}

// Encodes the name with CmdData itself, as the commands do, so the expected bytes are right for
// non-ASCII names too, where bytes and characters differ in number.
QString hexOfName(const QString& name)
{
    CmdData c;
    c.appendString(name);
    return QString::fromLatin1(c.getBuffer().toHex());
}

} // namespace

// The tests share one service-sim and thus its job store. init empties it before each test, and
// for this reason the tests can compare whole job lists and counts.
class tst_JobOutCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void lifecycle_data();
    void lifecycle();
    void editUnknownJobReturnsTheServiceStatus();
    void emptyNameDeletesEveryJob();
    void jobLimit_data();
    void jobLimit();
    void jobListWithNoJobsEmptiesTheList();
    void jobListCutShortKeepsTheJobsRead();
    void downloadedJobIsNotLocal();
    void webUpload();
    void deleteSample_data();
    void deleteSample();

private:
    void control(const QString& line) { m_sim.control(line); }
    QString controlAnswer(const QString& line) { return m_sim.sendControl(line); }

    ServiceSimRunner m_sim;
};

void tst_JobOutCommands::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    // Level names without a data manager.
    Job::setTagLevelNameSource(levelName);
    QVERIFY(ServiceLink::startAndConnect(m_sim));
}

// Clears faults first, so that a leftover one cannot hit the delete below. The limit goes back to
// 50 because jobLimit lowers it.
void tst_JobOutCommands::init()
{
    control(QStringLiteral("clear-faults"));
    control(QStringLiteral("set jobs.max 50"));
    // An empty name means all jobs. With an empty store this still gives STATUS_OK, so it works
    // before the first test too.
    QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_OK);
}

void tst_JobOutCommands::lifecycle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("size");

    QTest::newRow("umlauts, renamed") << QStringLiteral("Kotflügel links") << QStringLiteral("Kotflügel rechts")
                                      << int(JOB_AVG_MODE_NONE) << 5u;
    QTest::newRow("CJK and accents, renamed, SMC") << QStringLiteral("塗装 Côté") << QStringLiteral("塗装 Côté 2")
                                                   << int(JOB_AVG_MODE_SMC) << 0u;
    // Old and new name are equal here: an edit that keeps the name must not be refused because
    // that name is already taken, by the job itself.
    QTest::newRow("non-ASCII name kept on edit, averaged 5")
        << QStringLiteral("Tür hinten") << QStringLiteral("Tür hinten") << int(JOB_AVG_MODE_SIMPLE_5) << 5u;
    QTest::newRow("ASCII, averaged 3") << QStringLiteral("JOB 1") << QStringLiteral("JOB 2")
                                       << int(JOB_AVG_MODE_SIMPLE_3) << 3u;
}

// Takes one job through its whole life: added, listed, read by name, edited, saved and deleted.
// Each stage works on what the one before left in the service, so a failure early on makes the
// later checks meaningless, and Qt Test stops the row there.
void tst_JobOutCommands::lifecycle()
{
    QFETCH(QString, name);
    QFETCH(QString, newName);
    QFETCH(int, mode);
    QFETCH(uint, size);

    const Job original = makeJob(name, QStringLiteral("Kotflügel – Glanz"), JOB_AVERAGING_MODE_T(mode), size);
    // Starts below the valid range, so an index that was never filled in is caught by the check
    // for a positive one.
    int dbIndex = -1;
    QCOMPARE(CmdOut_AddJob(original, dbIndex), STATUS_OK);
    QVERIFY(dbIndex > 0);

    // Listed.
    QVector<Job> list;
    QCOMPARE(CmdOut_GetJobInfos(list), STATUS_OK);
    QCOMPARE(names(list), QStringList{name});
    const Job listed = list.first();
    QCOMPARE(listed.getDBIndex(), dbIndex);
    // The service gives a job made here a file ID of its own. The text "local" in it goes together
    // with the flag checked next; a downloaded job has neither.
    QVERIFY(listed.getFileID().contains(QLatin1String("local")));
    QVERIFY(listed.getCreatedOnInstrument());
    QCOMPARE(listed.getDisplayName(), original.getDisplayName());
    QCOMPARE(listed.getNotes(), original.getNotes());
    QCOMPARE(serverTags(listed), serverTags(original));
    QCOMPARE(int(listed.getJobAveragingMode()), mode);
    QCOMPARE(listed.getJobSize(), size);
    QCOMPARE(listed.getJobState(), Job::kJobStateNew);
    QCOMPARE(listed.getNumSamples(), 0u);

    // Read by name.
    Job read;
    QCOMPARE(CmdOut_GetJobInfo(name, read), STATUS_OK);
    QCOMPARE(read.getName(), name);
    QCOMPARE(read.getDBIndex(), dbIndex);
    QCOMPARE(serverTags(read), serverTags(original));

    // Edited: new name, display name, notes and one tag.
    Job edited = read;
    edited.setName(newName);
    edited.setDisplayName(QStringLiteral("Haube – matt"));
    edited.setNotes(QStringLiteral("nachpoliert"));
    edited.setTagData(TAG_STATE_3, tag(TAG_STATE_3, QStringLiteral("9"), QStringLiteral("Rot ∂")));
    // The job is looked up under its old name, while the new one travels inside the job data.
    QCOMPARE(CmdOut_EditJob(name, edited), STATUS_OK);
    Job afterEdit;
    QCOMPARE(CmdOut_GetJobInfo(newName, afterEdit), STATUS_OK);
    QCOMPARE(afterEdit.getName(), newName);
    // The same index and file ID show that the job was changed in place and not deleted and added
    // again.
    QCOMPARE(afterEdit.getDBIndex(), dbIndex);
    QCOMPARE(afterEdit.getFileID(), listed.getFileID());
    QCOMPARE(afterEdit.getDisplayName(), QStringLiteral("Haube – matt"));
    QCOMPARE(afterEdit.getNotes(), QStringLiteral("nachpoliert"));
    QCOMPARE(serverTags(afterEdit), serverTags(edited));
    // Only a real renaming frees the old name; in the row that keeps it the lookup would rightly
    // succeed.
    if (newName != name) {
        Job gone;
        QCOMPARE(CmdOut_GetJobInfo(name, gone), STATUS_BAD_CMD_ARG);
    }

    // Saved.
    QCOMPARE(CmdOut_SetJobSaved(newName), STATUS_OK);
    Job saved;
    QCOMPARE(CmdOut_GetJobInfo(newName, saved), STATUS_OK);
    // Only leaving the new state is required, not which state follows.
    QVERIFY(saved.getJobState() != Job::kJobStateNew);

    // Deleted: the own-check command hands the service's status on unchanged.
    QCOMPARE(CmdOut_DeleteJob(newName), STATUS_OK);
    QCOMPARE(CmdOut_GetJobInfos(list), STATUS_OK);
    QVERIFY(list.isEmpty());
    QCOMPARE(CmdOut_DeleteJob(newName), STATUS_JOB_DOES_NOT_EXIST);
}

void tst_JobOutCommands::editUnknownJobReturnsTheServiceStatus()
{
    const Job job = makeJob(QStringLiteral("nirgends"), QStringLiteral("x"), JOB_AVG_MODE_NONE, 5);
    QCOMPARE(CmdOut_EditJob(QStringLiteral("nirgends"), job), STATUS_JOB_DOES_NOT_EXIST);
    // A status picked by the test comes back as it is, which shows that the edit command does not
    // replace what the service answers with a general error.
    control(QStringLiteral("fault status value=0x7123 code=0x40010050 next=1"));
    QCOMPARE(CmdOut_EditJob(QStringLiteral("nirgends"), job), STATUS_T(0x7123));
}

void tst_JobOutCommands::emptyNameDeletesEveryJob()
{
    int dbIndex = 0;
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("Bär"), QStringLiteral("C")})
        QCOMPARE(CmdOut_AddJob(makeJob(name, name, JOB_AVG_MODE_NONE, 5), dbIndex), STATUS_OK);
    // A downloaded job joins the three made here, since deleting by empty name must not be limited
    // to local ones. The sim takes the first word as the file ID and the rest as the name.
    control(QStringLiteral("job-add web_0001 vom Server"));
    QVector<Job> list;
    QCOMPARE(CmdOut_GetJobInfos(list), STATUS_OK);
    QCOMPARE(list.size(), 4);

    QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_OK);
    // Four zero bytes are the length of an empty name, and nothing follows them: one command
    // clears the store, not one for each job.
    QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x40010040")), QStringLiteral("OK 00000000"));
    QCOMPARE(CmdOut_GetJobInfos(list), STATUS_OK);
    QVERIFY(list.isEmpty());
    // Nothing left to delete is no error.
    QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_OK);
}

void tst_JobOutCommands::jobLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("result");

    QTest::newRow("at the limit") << 2 << 2 << QStringLiteral("dritter") << uint(STATUS_TOO_MANY_JOBS);
    QTest::newRow("one below the limit") << 3 << 2 << QStringLiteral("dritter") << uint(STATUS_OK);
    // A limit of 0 means no jobs at all and must not be read as unlimited.
    QTest::newRow("no room at all") << 0 << 0 << QStringLiteral("erster") << uint(STATUS_TOO_MANY_JOBS);
    // The limit is far away here, so only the name, already given to the first job of the loop,
    // can be the reason for the refusal.
    QTest::newRow("name already taken") << 50 << 2 << QStringLiteral("Job 1") << uint(STATUS_BAD_CMD_ARG);
}

void tst_JobOutCommands::jobLimit()
{
    QFETCH(int, limit);
    QFETCH(int, existing);
    QFETCH(QString, name);
    QFETCH(uint, result);

    int dbIndex = 0;
    for (int i = 0; i < existing; ++i) {
        const QString n = QStringLiteral("Job %1").arg(i + 1);
        QCOMPARE(CmdOut_AddJob(makeJob(n, n, JOB_AVG_MODE_NONE, 5), dbIndex), STATUS_OK);
    }
    // Set only after the existing jobs are in, so that they are added under the roomy limit from
    // init.
    control(QStringLiteral("set jobs.max %1").arg(limit));

    // A marker that no successful add gives: after a refusal it must still be there, which shows
    // that the output was not written.
    dbIndex = -42;
    QCOMPARE(CmdOut_AddJob(makeJob(name, name, JOB_AVG_MODE_NONE, 5), dbIndex), STATUS_T(result));
    if (result != STATUS_OK)
        QCOMPARE(dbIndex, -42);
    else
        QVERIFY(dbIndex > 0);
    QVector<Job> list;
    QCOMPARE(CmdOut_GetJobInfos(list), STATUS_OK);
    // The store is counted as well, so a job that was refused but stored all the same would be
    // noticed.
    QCOMPARE(list.size(), existing + (result == STATUS_OK ? 1 : 0));
}

void tst_JobOutCommands::jobListWithNoJobsEmptiesTheList()
{
    // Starts with two entries, so a function that only appends, or returns early on an empty
    // reply, would leave them behind.
    QVector<Job> list(2);
    list[0].setName(QStringLiteral("stale"));
    QCOMPARE(CmdOut_GetJobInfos(list), STATUS_OK);
    QVERIFY(list.isEmpty());
}

void tst_JobOutCommands::jobListCutShortKeepsTheJobsRead()
{
    int dbIndex = 0;
    QCOMPARE(CmdOut_AddJob(makeJob(QStringLiteral("eins"), QStringLiteral("1"), JOB_AVG_MODE_NONE, 5), dbIndex),
             STATUS_OK);
    QCOMPARE(CmdOut_AddJob(makeJob(QStringLiteral("zwei"), QStringLiteral("2"), JOB_AVG_MODE_NONE, 5), dbIndex),
             STATUS_OK);
    // Losing its last byte makes the reply end inside the second job. The first was decoded
    // completely and stays in the list, while the status reports the error.
    control(QStringLiteral("fault truncate bytes=1 code=0x40010000 next=1"));
    QVector<Job> list;
    QCOMPARE(CmdOut_GetJobInfos(list), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(names(list), QStringList{QStringLiteral("eins")});

    // A refused list leaves the jobs the caller held.
    control(QStringLiteral("fault status value=1 code=0x40010000 next=1"));
    // No reply data came this time, so the list keeps the one job from the call before and is not
    // emptied.
    QCOMPARE(CmdOut_GetJobInfos(list), STATUS_BAD_CMD_ARG);
    QCOMPARE(names(list), QStringList{QStringLiteral("eins")});
}

void tst_JobOutCommands::downloadedJobIsNotLocal()
{
    // A file ID without "local" is what sets a downloaded job apart; its tags are then not open to
    // editing.
    control(QStringLiteral("job-add web_0815 Vom Server"));
    Job job;
    QCOMPARE(CmdOut_GetJobInfo(QStringLiteral("Vom Server"), job), STATUS_OK);
    QCOMPARE(job.getFileID(), QStringLiteral("web_0815"));
    QVERIFY(!job.getCreatedOnInstrument());
    QVERIFY(!job.isTagEditable());
}

void tst_JobOutCommands::webUpload()
{
    const QString name = QStringLiteral("Übertragung");
    int dbIndex = 0;
    QCOMPARE(CmdOut_AddJob(makeJob(name, name, JOB_AVG_MODE_NONE, 5), dbIndex), STATUS_OK);
    // Both start at 1, so the values compared after the call must have come from the reply.
    unsigned long state = 1;
    unsigned long percent = 1;
    QCOMPARE(CmdOut_GetJobInfoWeb(name, state, percent), STATUS_OK);
    QCOMPARE(state, 2001ul);
    QCOMPARE(percent, 0ul);

    control(QStringLiteral("set upload.duration_ms 400"));
    PARAMETER_CONTENT_TYPES value;
    value.parameterString = name;
    // Setting this parameter to a job's name starts the upload. The call returns at once, and
    // progress has to be asked for.
    QCOMPARE(CmdOut_SetParameter(PARAMETER_SYNC_JOB_TO_WEBSERVER, value), STATUS_OK);
    unsigned long last = 0;
    // The lambda is run again on each poll and is true once the job is uploaded. A fall in the
    // percentage, say from 60 to 40, ends the run through qFatal, because QVERIFY returns without
    // a value and so cannot be used in a function that returns bool.
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        if (CmdOut_GetJobInfoWeb(name, state, percent) != STATUS_OK)
            return false;
        // The percent never goes back.
        if (percent < last || percent > 100)
            qFatal("percent went from %lu to %lu", last, percent);
        last = percent;
        return state == ulong(Job::kJobStateUploaded);
    }(), 5000);
    // State and percentage come from the same reply, so an upload reported as finished must also
    // say 100.
    QCOMPARE(percent, 100ul);
    Job job;
    QCOMPARE(CmdOut_GetJobInfo(name, job), STATUS_OK);
    QCOMPARE(job.getJobState(), Job::kJobStateUploaded);

    // No such job: neither an upload nor a web state.
    value.parameterString = QStringLiteral("unbekannt");
    QCOMPARE(CmdOut_SetParameter(PARAMETER_SYNC_JOB_TO_WEBSERVER, value), STATUS_BAD_CMD_ARG);
    // A marker again: a refused question must leave the caller's state as it was.
    state = 7;
    QCOMPARE(CmdOut_GetJobInfoWeb(QStringLiteral("unbekannt"), state, percent), STATUS_BAD_CMD_ARG);
    QCOMPARE(state, 7ul);
    // init does not touch this setting, so the test changes it itself for whatever runs after it.
    control(QStringLiteral("set upload.duration_ms 3000"));
}

void tst_JobOutCommands::deleteSample_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("averaged");
    QTest::addColumn<uint>("result");
    QTest::addColumn<QString>("byte");      // the sample byte on the wire; empty: nothing sent
    QTest::addColumn<QList<int>>("left");   // positions (1-based, as measured) of the samples left

    // Samples are numbered from 1, and deleting one leaves the others in their order: without the
    // first, positions 2 and 3 remain.
    QTest::newRow("first sample") << 1 << false << uint(STATUS_OK) << "01" << QList<int>{2, 3};
    QTest::newRow("third sample") << 3 << false << uint(STATUS_OK) << "03" << QList<int>{1, 2};
    QTest::newRow("no fourth sample") << 4 << false << uint(STATUS_BAD_CMD_ARG) << "04" << QList<int>{1, 2, 3};
    // The number 255 names the averaged sample and travels as ff. The three measured samples it
    // stands for have to stay.
    QTest::newRow("averaged sample") << 255 << true << uint(STATUS_OK) << "ff" << QList<int>{1, 2, 3};
    QTest::newRow("averaged sample missing") << 255 << false << uint(STATUS_BAD_CMD_ARG) << "ff"
                                             << QList<int>{1, 2, 3};
    // One byte cannot carry them: 256 would name sample 0, 257 sample 1.
    QTest::newRow("256 refused unsent") << 256 << true << uint(STATUS_BAD_CMD_ARG) << "" << QList<int>{1, 2, 3};
    QTest::newRow("257 refused unsent") << 257 << false << uint(STATUS_BAD_CMD_ARG) << "" << QList<int>{1, 2, 3};
    // Cut down to one byte, -1 would be ff and name the averaged sample. The job has one in this
    // row, so a missing range check would delete it and not just be refused by the service.
    QTest::newRow("negative refused unsent") << -1 << true << uint(STATUS_BAD_CMD_ARG) << "" << QList<int>{1, 2, 3};
}

void tst_JobOutCommands::deleteSample()
{
    QFETCH(int, number);
    QFETCH(bool, averaged);
    QFETCH(uint, result);
    QFETCH(QString, byte);
    QFETCH(QList<int>, left);

    const QString name = QStringLiteral("Proben ß");
    control(QStringLiteral("job-add web_0001 ") + name);
    control(QStringLiteral("job-samples 3 ") + name);
    if (averaged)
        control(QStringLiteral("job-averaged ") + name);
    Job before;
    QCOMPARE(CmdOut_GetJobInfo(name, before), STATUS_OK);
    QCOMPARE(before.getNumSamples(), 3u);
    // The sim is not restarted between rows, so the count is compared with its value before the
    // call and not with zero.
    const QString sentBefore = m_sim.sendControl(QStringLiteral("received 0x41000110"));

    QCOMPARE(CmdOut_DeleteSample(name, number), STATUS_T(result));
    // An empty entry means the number was refused before sending, so the count must not have
    // moved. Otherwise the payload has to be the name followed by exactly one byte.
    if (byte.isEmpty()) {
        QCOMPARE(m_sim.sendControl(QStringLiteral("received 0x41000110")), sentBefore);
    } else {
        QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x%1").arg(kDeleteSample, 0, 16)),
                 QStringLiteral("OK ") + hexOfName(name) + byte);
    }

    Job after;
    QCOMPARE(CmdOut_GetJobInfo(name, after), STATUS_OK);
    QList<int> indices;
    // Finds out which samples survived by their database index, as positions shift after a
    // deletion. With indices 11, 12, 13 before and 12, 13 after, the matches are at j = 1 and 2,
    // which gives positions 2 and 3.
    for (unsigned i = 0; i < after.getNumSamples(); ++i) {
        const int dbIndex = after.getSample(int(i)).getSampleInfo().dbIndex;
        for (unsigned j = 0; j < before.getNumSamples(); ++j) {
            if (before.getSample(int(j)).getSampleInfo().dbIndex == dbIndex)
                indices << int(j) + 1;
        }
    }
    QCOMPARE(indices, left);
    // Applies to the row in which the averaged sample was really deleted.
    if (number == 255 && result == STATUS_OK) {
        // Gone now: a second delete is refused by the service.
        QCOMPARE(CmdOut_DeleteSample(name, 255), STATUS_BAD_CMD_ARG);
    }
}

VELMARIN_TEST_GUILESS_MAIN(tst_JobOutCommands)
#include "tst_joboutcommands.moc"

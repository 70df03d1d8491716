/*
 * Exercises Job from its creation to comparison with another job: defaults, validity, completion,
 * tags exchanged with the server, samples and copies. Jobs take defaults from the UserParams
 * singleton and level names from levelNames, both shared by the whole process, so init() resets
 * the averaging defaults and the names before each slot and data row. Tags are written in the
 * tables as "filter|default|display|id" and server lists as alternating keys and values; tag(),
 * describe(), items() and flatten() convert between those texts and the real types. When the
 * defaults are set matters: the constructor reads them, and isJobComplete() reads them again.
 */
#include "TestSupport.h"

#include "Job.h"
#include "Sample.h"
#include "UserParams.h"

#include <QTest>

namespace {

// Spares the callers from filling the record field by field; the three numbers are the good
// measurements, the maximum of the series and the averaging number.
JOB_AVERAGING_INFO_T avgInfo(JOB_AVERAGING_MODE_T mode, int good, int max, int number)
{
    JOB_AVERAGING_INFO_T info;
    info.mode = mode;
    info.smcGoodMeasurements = good;
    info.smcMaxMeasurements = max;
    info.averageNumber = number;
    return info;
}

// Only the mode and the job size vary. The 3 good measurements, maximum of 5 and averaging number
// of 5 are fixed, and expected values below rest on them. The settings stay in the singleton until
// the next call.
void setDefaults(JOB_AVERAGING_MODE_T mode, unsigned int jobSize = 5)
{
    UserParams::instance()->setJobDefaultAvgInfo(avgInfo(mode, 3, 5, 5));
    UserParams::instance()->setJobDefaultSize(jobSize);
}

// The name goes into the hash under "default", while the display text is a separate field, so the
// two can differ.
TAG_ENTRY_DATA_T tag(const QString& filter, const QString& name, const QString& display, const QString& id)
{
    TAG_ENTRY_DATA_T t;
    t.filterName = filter;
    t.nameHash.insert(QStringLiteral("default"), name);
    t.displayName = display;
    t.id = id;
    return t;
}

// "filter|default|display|id", so a table row reads like the tag it expects.
QString describe(const TAG_ENTRY_DATA_T& t)
{
    return QStringList{t.filterName, t.nameHash.value(QStringLiteral("default"), QStringLiteral("<none>")),
                       t.displayName, t.id}
        .join(QLatin1Char('|'));
}

// Takes the strings two at a time; the bound i + 1 drops a last key without a value, so five
// strings give two items.
QList<TAG_ITEM_T> items(const QStringList& keysAndValues)
{
    QList<TAG_ITEM_T> list;
    for (int i = 0; i + 1 < keysAndValues.size(); i += 2)
        list.append({keysAndValues.at(i), keysAndValues.at(i + 1)});
    return list;
}

// The reverse of items(), used so that a failed comparison prints readable strings.
QStringList flatten(const QList<TAG_ITEM_T>& list)
{
    QStringList out;
    for (const TAG_ITEM_T& item : list)
        out << item.tagID << item.tagText;
    return out;
}

// Reads the record, changes one field and writes it back, so the other fields keep what the sample
// already had.
Sample sampleAt(const QDateTime& stamp, int dbIndex = 0)
{
    Sample s;
    s.setTimeStamp(stamp);
    SAMPLE_INFO_T info = s.getSampleInfo();
    info.dbIndex = dbIndex;
    s.setSampleInfo(info);
    return s;
}

// At namespace scope because the name source below is installed once and reads this list whenever
// it is called; a slot may therefore change the names at any point before the call that needs
// them.
QStringList levelNames;

} // namespace

class TestJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // A level beyond the end of the list gets an empty name, since value() does not fail out
        // of range.
        Job::setTagLevelNameSource([](TAG_STATES_T level) { return levelNames.value(level); });
    }
    void init()
    {
        // Slots change these shared settings freely; without this reset the result of a row would
        // depend on the one before it.
        setDefaults(JOB_AVG_MODE_NONE);
        levelNames = QStringList{QStringLiteral("Make"), QStringLiteral("Model"), QStringLiteral("Year")};
    }

    void newJobFollowsTheUsersDefaults_data()
    {
        QTest::addColumn<int>("defaultMode");
        QTest::addColumn<uint>("jobSize");
        QTest::addColumn<uint>("size");
        QTest::addColumn<int>("maxSamples");
        QTest::newRow("fresh start: mode none, job size 5") << int(JOB_AVG_MODE_NONE) << 5u << 5u << 5;
        QTest::newRow("none with job size 9") << int(JOB_AVG_MODE_NONE) << 9u << 9u << 9;
        // Here the job size of 9 plays no part: the size stays 0 and the limit is the series
        // maximum of 5.
        QTest::newRow("smc: size 0, maximum of the series") << int(JOB_AVG_MODE_SMC) << 9u << 0u << 5;
        // The result is 5 even for simple 3, because the averaging number set by setDefaults()
        // counts and not the number in the mode's name.
        QTest::newRow("simple 3: the averaging number") << int(JOB_AVG_MODE_SIMPLE_3) << 9u << 5u << 5;
        QTest::newRow("simple 5: the averaging number") << int(JOB_AVG_MODE_SIMPLE_5) << 9u << 5u << 5;
        QTest::newRow("gui as default: job size") << int(JOB_AVG_MODE_GUI) << 7u << 7u << 7;
    }
    void newJobFollowsTheUsersDefaults()
    {
        QFETCH(int, defaultMode);
        QFETCH(uint, jobSize);
        // Has to come before the job is built, since the constructor takes its sizes from these
        // defaults.
        setDefaults(static_cast<JOB_AVERAGING_MODE_T>(defaultMode), jobSize);
        const Job job;
        // Whatever the default mode, the job's own mode is the GUI one; the default only decides
        // the size and the maximum.
        QCOMPARE(job.getJobAveragingMode(), JOB_AVG_MODE_GUI);
        QTEST(job.getJobSize(), "size");
        QTEST(job.getMaxSamples(), "maxSamples");
        // The number of good measurements from setDefaults(), not the maximum of 5.
        QCOMPARE(job.getJobSMC(), 3u);
        // 2001 is the state the completion rows call new; leaving it is part of what decides
        // completion.
        QCOMPARE(job.getJobState(), 2001);
        QVERIFY(!job.isJobValid());
        QVERIFY(job.getCreatedOnInstrument());
        QVERIFY(!job.getAveragedSampleComplete());
        QCOMPARE(job.getNumSamples(), 0u);
        for (int level = 0; level < NUM_TAG_STATES; ++level)
            QCOMPARE(describe(job.getTagData(static_cast<TAG_STATES_T>(level))), QStringLiteral("|||"));
    }

    void clearContentsKeepsOnlyTheServerTagList()
    {
        Job job;
        job.setFileID(QStringLiteral("web-1"));
        job.setName(QStringLiteral("J1"));
        job.setNotes(QStringLiteral("n"));
        job.setJobState(2008);
        job.setTagData(TAG_STATE_2, tag(QStringLiteral("Make"), QStringLiteral("Ford"), QStringLiteral("Ford"), QStringLiteral("1")));
        job.addSample(Sample());
        job.setAveragedSample(Sample());
        // This also sets the display name to "D", so clearing has a display name to remove as
        // well.
        job.setJobTagsFromServer(items({QStringLiteral("DisplayName"), QStringLiteral("D")}));
        job.clearContents();
        QVERIFY(!job.isJobValid());
        // The identifier "web-1" had turned this flag off, so clearing must really set it again.
        QVERIFY(job.getCreatedOnInstrument());
        QCOMPARE(job.getFileID(), QString());
        QCOMPARE(job.getName(), QString());
        QCOMPARE(job.getNotes(), QString());
        QCOMPARE(job.getDisplayName(), QString());
        QCOMPARE(job.getJobState(), 2001);
        QCOMPARE(job.getNumSamples(), 0u);
        QVERIFY(!job.getAveragedSampleComplete());
        QCOMPARE(describe(job.getTagData(TAG_STATE_2)), QStringLiteral("|||"));
    }

    void fileIdentifierTellsWhereTheJobWasMade_data()
    {
        QTest::addColumn<QString>("fileID");
        QTest::addColumn<bool>("local");
        // The rows look for "local" in lower case, in one piece, at any place in the identifier;
        // capitals or a dot between the letters make the job a downloaded one.
        QTest::newRow("lower case") << QStringLiteral("local_0001") << true;
        QTest::newRow("inside other text") << QStringLiteral("abc-local-xyz") << true;
        QTest::newRow("downloaded, capitals") << QStringLiteral("JOB_LOCAL_7") << false;
        QTest::newRow("downloaded, mixed case") << QStringLiteral("abcLoCaLxyz") << false;
        QTest::newRow("letters split by a dot") << QStringLiteral("lo.cal") << false;
        QTest::newRow("downloaded") << QStringLiteral("5f3a-web") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void fileIdentifierTellsWhereTheJobWasMade()
    {
        QFETCH(QString, fileID);
        QFETCH(bool, local);
        Job job;
        // Set to the opposite of what is expected, so the check passes only if setFileID()
        // overwrites the flag.
        job.setCreatedOnInstrument(!local);
        job.setFileID(fileID);
        // Holds for the empty identifier too: calling the setter marks the job, whatever text it
        // receives.
        QVERIFY(job.isJobValid());
        QCOMPARE(job.getFileID(), fileID);
        QCOMPARE(job.getCreatedOnInstrument(), local);
        QCOMPARE(job.isTagEditable(), local);
    }

    void tagsEditableFollowTheIdentifierNotTheFlag()
    {
        Job job;
        job.setFileID(QStringLiteral("web"));
        // Called after setFileID(), so the flag now contradicts the identifier, and the identifier
        // must win.
        job.setCreatedOnInstrument(true);
        QVERIFY(!job.isTagEditable());
    }

    void onlyMarkingSettersMakeTheJobValid_data()
    {
        QTest::addColumn<int>("setter");
        QTest::addColumn<bool>("marks");
        // The position of a name is the case label in the slot below, so the two lists must keep
        // the same order. Rows 0 to 8, up to removeTag, make the job valid; those from
        // setDisplayName on do not. A new marking setter has to go before that border, and the 8
        // must move with it.
        const QStringList names{"setDBIndex", "setName", "setJobSize", "setJobSMC", "setOrientationAngle",
                                "setCreatedOnInstrument", "setJobAveragingMode", "setTagData", "removeTag",
                                "setDisplayName", "setNotes", "setMaxSamples", "setJobState", "addSample"};
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(names.at(i))) << i << (i <= 8);
    }
    void onlyMarkingSettersMakeTheJobValid()
    {
        QFETCH(int, setter);
        // A new job is not valid, so the single call made in the switch decides the outcome.
        Job job;
        switch (setter) {
        case 0: job.setDBIndex(4); break;
        case 1: job.setName(QStringLiteral("n")); break;
        case 2: job.setJobSize(3); break;
        case 3: job.setJobSMC(2); break;
        case 4: job.setOrientationAngle(90); break;
        case 5: job.setCreatedOnInstrument(false); break;
        case 6: job.setJobAveragingMode(JOB_AVG_MODE_SMC); break;
        case 7: job.setTagData(TAG_STATE_1, tag("F", "N", "N", "1")); break;
        // Level 1 holds no tag here, so removing from an empty level marks the job too.
        case 8: job.removeTag(TAG_STATE_1); break;
        case 9: job.setDisplayName(QStringLiteral("d")); break;
        case 10: job.setNotes(QStringLiteral("x")); break;
        case 11: job.setMaxSamples(9); break;
        case 12: job.setJobState(2002); break;
        case 13: job.addSample(Sample()); break;
        }
        QTEST(job.isJobValid(), "marks");
    }

    void averagingModeOutOfRangeIsIgnored()
    {
        Job job;
        // A mode other than the one a new job has, so that "ignored" can be told from "reset to
        // the start value".
        job.setJobAveragingMode(JOB_AVG_MODE_SMC);
        // One past the last mode; the cast of -1 below tests the other end of the range.
        job.setJobAveragingMode(NUM_JOB_AVG_MODES);
        QCOMPARE(job.getJobAveragingMode(), JOB_AVG_MODE_SMC);
        job.setJobAveragingMode(static_cast<JOB_AVERAGING_MODE_T>(-1));
        QCOMPARE(job.getJobAveragingMode(), JOB_AVG_MODE_SMC);
    }

    void averagingModeText_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << int(JOB_AVG_MODE_NONE) << "NONE";
        // Both simple modes give the same text, so the text cannot be turned back into a single
        // mode.
        QTest::newRow("simple 3") << int(JOB_AVG_MODE_SIMPLE_3) << "AVERAGE";
        QTest::newRow("simple 5") << int(JOB_AVG_MODE_SIMPLE_5) << "AVERAGE";
        QTest::newRow("smc") << int(JOB_AVG_MODE_SMC) << "SMC";
        QTest::newRow("gui") << int(JOB_AVG_MODE_GUI) << "DEV_MODE";
    }
    void averagingModeText()
    {
        QFETCH(int, mode);
        Job job;
        job.setJobAveragingMode(static_cast<JOB_AVERAGING_MODE_T>(mode));
        QTEST(job.getJobAveragingModeString(), "text");
    }

    void completion_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("defaultMode");
        QTest::addColumn<uint>("defaultSize");
        QTest::addColumn<uint>("size");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("averaged");
        QTest::addColumn<bool>("complete");
        const int none = JOB_AVG_MODE_NONE, s3 = JOB_AVG_MODE_SIMPLE_3, s5 = JOB_AVG_MODE_SIMPLE_5,
                  smc = JOB_AVG_MODE_SMC, gui = JOB_AVG_MODE_GUI;
        // Downloaded modes: any one condition is enough.
        QTest::newRow("none: 5 of 5 in state new") << none << none << 5u << 5u << 5 << 2001 << false << true;
        // For these modes a job is complete when its state has left 2001, or enough samples are
        // in, or an average exists. Four of five in state 2001 without an average meets none of
        // these.
        QTest::newRow("none: 4 of 5 in state new") << none << none << 5u << 5u << 4 << 2001 << false << false;
        QTest::newRow("none: begun without samples") << none << none << 5u << 5u << 0 << 2002 << false << true;
        QTest::newRow("none: averaged only") << none << none << 5u << 5u << 0 << 2001 << true << true;
        // Size 0 means "use the default", here 4. Taken literally, 0 samples would already satisfy
        // a size of 0 and an empty job would be complete.
        QTest::newRow("none, size 0: empty and new is not complete") << none << none << 4u << 0u << 0 << 2001 << false << false;
        QTest::newRow("none, size 0: 3 of default job size 4") << none << none << 4u << 0u << 3 << 2001 << false << false;
        QTest::newRow("none, size 0: 4 of default job size 4") << none << none << 4u << 0u << 4 << 2001 << false << true;
        // With size 0 a simple mode brings its own number, 3 here; neither the default mode nor
        // the default job size of 9 is used.
        QTest::newRow("simple 3, size 0: 2 samples") << s3 << none << 9u << 0u << 2 << 2001 << false << false;
        QTest::newRow("simple 3, size 0: 3 samples") << s3 << none << 9u << 0u << 3 << 2001 << false << true;
        // The default job size of 2 is already reached with 4 samples, so the expected false shows
        // that the mode's 5 is what counts.
        QTest::newRow("simple 5, size 0: 4 samples") << s5 << none << 2u << 0u << 4 << 2001 << false << false;
        QTest::newRow("simple 5, size 0: 5 samples") << s5 << none << 2u << 0u << 5 << 2001 << false << true;
        QTest::newRow("simple 5, size 0: begun") << s5 << none << 9u << 0u << 1 << 2002 << false << true;
        QTest::newRow("simple 3: 3 of 3") << s3 << none << 5u << 3u << 3 << 2001 << false << true;
        QTest::newRow("simple 3: 2 of 3") << s3 << none << 5u << 3u << 2 << 2001 << false << false;
        QTest::newRow("simple 5: 5 of 5") << s5 << none << 5u << 5u << 5 << 2001 << false << true;
        // One sample short, but state 2003 is no longer new, which is enough on its own.
        QTest::newRow("simple 5: 4 of 5, begun") << s5 << none << 5u << 5u << 4 << 2003 << false << true;
        // Nine samples do not help: in this mode the sample count is left out, and only the state
        // or an average completes the job.
        QTest::newRow("smc: new, nothing") << smc << none << 5u << 0u << 9 << 2001 << false << false;
        QTest::newRow("smc: new, averaged") << smc << none << 5u << 0u << 0 << 2001 << true << true;
        QTest::newRow("smc: begun") << smc << none << 5u << 0u << 0 << 2002 << false << true;
        // Made on the instrument: state and sample condition both.
        QTest::newRow("gui: 5 of 5 in state new") << gui << none << 5u << 5u << 5 << 2001 << false << false;
        // The GUI mode needs two things at once: a state other than 2001, and either enough
        // samples or an average. The same five samples in state 2001 are not enough.
        QTest::newRow("gui: 5 of 5 begun") << gui << none << 5u << 5u << 5 << 2002 << false << true;
        QTest::newRow("gui: 4 of 5 begun") << gui << none << 5u << 5u << 4 << 2002 << false << false;
        QTest::newRow("gui: 4 of 5 begun, averaged") << gui << none << 5u << 5u << 4 << 2002 << true << true;
        QTest::newRow("gui: averaged but new") << gui << none << 5u << 5u << 5 << 2001 << true << false;
        // With size 0 the GUI mode turns to the user's default mode: simple 3 asks for 3 samples,
        // simple 5 for 5 and none for the default job size.
        QTest::newRow("gui, size 0, default simple 3: 3 samples") << gui << s3 << 9u << 0u << 3 << 2002 << false << true;
        QTest::newRow("gui, size 0, default simple 3: 2 samples") << gui << s3 << 9u << 0u << 2 << 2002 << false << false;
        QTest::newRow("gui, size 0, default simple 5: 4 samples") << gui << s5 << 3u << 0u << 4 << 2002 << false << false;
        QTest::newRow("gui, size 0, default simple 5: 5 samples") << gui << s5 << 3u << 0u << 5 << 2002 << false << true;
        QTest::newRow("gui, size 0, default none: job size 2") << gui << none << 2u << 0u << 2 << 2002 << false << true;
        QTest::newRow("gui, size 0, default none: 1 of job size 2") << gui << none << 2u << 0u << 1 << 2002 << false << false;
        // A size other than 0 is used directly: 3 samples complete the job although the default
        // mode would ask for 5.
        QTest::newRow("gui, size 3 wins over the default") << gui << s5 << 9u << 3u << 3 << 2002 << false << true;
        // With SMC as the default the sample count is ignored even when a size is set; 9 samples
        // against a size of 5 are not enough without an average.
        QTest::newRow("gui, default smc: begun, samples, no average") << gui << smc << 5u << 5u << 9 << 2002 << false << false;
        QTest::newRow("gui, default smc: begun and averaged") << gui << smc << 5u << 5u << 0 << 2002 << true << true;
        QTest::newRow("gui, default smc: averaged but new") << gui << smc << 5u << 5u << 0 << 2001 << true << false;
    }
    void completion()
    {
        QFETCH(int, mode);
        QFETCH(int, defaultMode);
        QFETCH(uint, defaultSize);
        QFETCH(uint, size);
        QFETCH(int, samples);
        QFETCH(int, state);
        QFETCH(bool, averaged);
        Job job;
        // Set after the job exists, so the constructor saw the values from init(), and what the
        // job does with these comes from reading them later.
        setDefaults(static_cast<JOB_AVERAGING_MODE_T>(defaultMode), defaultSize);
        job.setJobAveragingMode(static_cast<JOB_AVERAGING_MODE_T>(mode));
        job.setJobSize(size);
        job.setJobState(state);
        for (int i = 0; i < samples; ++i)
            job.addSample(Sample());
        if (averaged)
            job.setAveragedSample(Sample());
        QTEST(job.isJobComplete(), "complete");
    }

    void completionReadsTheDefaultsAtTheTimeOfTheCall()
    {
        Job job;
        // Size 0 forces the job to look at the defaults; with a size of its own, changing them
        // would make no difference here.
        job.setJobSize(0);
        job.setJobState(2002);
        job.addSample(Sample());
        job.addSample(Sample());
        job.addSample(Sample());
        setDefaults(JOB_AVG_MODE_SIMPLE_3);
        QVERIFY(job.isJobComplete());
        // Nothing in the job changes between the two calls: three samples satisfy 3 and fall short
        // of 5.
        setDefaults(JOB_AVG_MODE_SIMPLE_5);
        QVERIFY(!job.isJobComplete());
    }

    void tagsForTheServer_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QStringList>("levels"); // per level: filter|default|display|id
        QTest::addColumn<QStringList>("pairs");
        // Each filled level gives three pairs: the filter with the name, the filter plus "Id" with
        // the identifier, and "Display" plus the filter with the display text. Empty levels add
        // nothing, and empty notes leave out the notes pair.
        QTest::newRow("door with a make in level 2")
            << "Door" << "" << QStringList{"|||", "Make|Ford|Ford|12", "|||"}
            << QStringList{"DisplayName", "Door", "Make", "Ford", "MakeId", "12", "DisplayMake", "Ford"};
        // The order is fixed: display name first, then the levels from first to last, then the
        // notes.
        QTest::newRow("all levels in order, with notes")
            << "D" << "scratch on the left"
            << QStringList{"Make|Ford|Ford Motor|1", "Model|Focus|Focus|2", "Year|2019|2019|3"}
            << QStringList{"DisplayName", "D", "Make", "Ford", "MakeId", "1", "DisplayMake", "Ford Motor",
                           "Model", "Focus", "ModelId", "2", "DisplayModel", "Focus",
                           "Year", "2019", "YearId", "3", "DisplayYear", "2019", "DisplayNotes", "scratch on the left"};
        // Trimming serves only to decide whether a filter is blank. The kept key retains its
        // spaces, which gives " Make Id" and "Display Make ". An empty identifier, display text or
        // display name is still sent, with an empty value.
        QTest::newRow("a filter of blanks is left out, an untrimmed one kept as it is")
            << "" << "" << QStringList{"   |x|x|1", " Make |Ford||", "|||"}
            << QStringList{"DisplayName", "", " Make ", "Ford", " Make Id", "", "Display Make ", ""};
    }
    void tagsForTheServer()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, notes);
        QFETCH(QStringList, levels);
        Job job;
        job.setDisplayName(displayName);
        job.setNotes(notes);
        for (int level = 0; level < NUM_TAG_STATES; ++level) {
            // Each text needs exactly three bars: "|||" splits into four empty parts, and f.at(3)
            // relies on the fourth.
            const QStringList f = levels.at(level).split(QLatin1Char('|'));
            job.setTagData(static_cast<TAG_STATES_T>(level), tag(f.at(0), f.at(1), f.at(2), f.at(3)));
        }
        QTEST(flatten(job.getJobTagsTheServerCanHandle()), "pairs");
    }

    void tagsFromTheServer_data()
    {
        QTest::addColumn<QString>("fileID");
        QTest::addColumn<QStringList>("names");  // the levels' filter names
        QTest::addColumn<QStringList>("before"); // per level: filter|default|display|id
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("notes");
        const QStringList empty{"||", "||", "||"};
        const QStringList noLevels{"|||", "|||", "|||"};
        // One tag with its two companions, the display text left empty on purpose: the rows below
        // differ in how they treat that empty text.
        const QStringList colour{"Colour", "Red", "ColourId", "7", "DisplayColour", ""};

        // The identifier lacks "local", so the tag may go to a level with another name. The empty
        // display text is replaced by the tag's own text, giving "Colour|Red|Red|7".
        QTest::newRow("downloaded, no level named colour: first empty level takes it")
            << "web-1" << QStringList{"Make", "Model", "Year"} << noLevels << colour
            << QStringList{"Colour|Red|Red|7", "|||", "|||"} << "J" << "";
        // A level that already holds a tag is passed over and kept, so the new tag lands on the
        // second level.
        QTest::newRow("downloaded, level 0 already holds a tag: the next empty one takes it")
            << "web-1" << QStringList{"Make", "Model", "Year"}
            << QStringList{"Make|Ford|Ford|1", "|||", "|||"} << colour
            << QStringList{"Make|Ford|Ford|1", "Colour|Red|Red|7", "|||"} << "J" << "";
        // Level names are matched without regard to case or outer blanks, while the stored filter
        // keeps the spelling that was sent.
        QTest::newRow("downloaded, level 0 named 'colour ': taken there directly")
            << "web-1" << QStringList{"colour ", "Model", "Year"} << noLevels << colour
            << QStringList{"Colour|Red|Red|7", "|||", "|||"} << "J" << "";
        // Same input as the row before except for the identifier: a job made here keeps the empty
        // display text as it was sent.
        QTest::newRow("made here, level 0 named 'colour ': the empty display text is taken")
            << "local-1" << QStringList{"colour ", "Model", "Year"} << noLevels << colour
            << QStringList{"Colour|Red||7", "|||", "|||"} << "J" << "";
        // A job made here does not place a tag on a level with another name, so the whole group is
        // dropped.
        QTest::newRow("made here, no level named colour: nothing stored")
            << "local-1" << QStringList{"Make", "Model", "Year"} << noLevels << colour
            << noLevels << "J" << "";
        // Without a display companion the tag's own text is shown, and without an identifier
        // companion the identifier stays empty; the second tag brings a 9.
        QTest::newRow("made here, tag without companions shows its own text")
            << "local-1" << QStringList{"Make", "Model", "Year"} << noLevels
            << QStringList{"Make", "Ford", "Model", "Focus", "ModelId", "9"}
            << QStringList{"Make|Ford|Ford|", "Model|Focus|Focus|9", "|||"} << "J" << "";
        // The first notes item sets the notes. The second neither replaces it nor counts as a tag,
        // so even this downloaded job puts nothing on an empty level.
        QTest::newRow("display name and notes; a second notes item is a companion")
            << "web-1" << QStringList{"Make", "Model", "Year"} << noLevels
            << QStringList{"DisplayName", "Front door", "DisplayNotes", "first", "DisplayNotes", "second"}
            << noLevels << "Front door" << "first";
        QTest::newRow("no display name item: the job's name")
            << "web-1" << QStringList{"Make", "Model", "Year"} << noLevels
            << QStringList{"Make", "Ford"} << QStringList{"Make|Ford|Ford|", "|||", "|||"} << "J" << "";
        // Make and Model go to the levels of their names, which leaves one free. Paint takes it
        // once although it was sent twice, and Extra finds no room and is dropped.
        QTest::newRow("downloaded, duplicates and level copies are not spread twice")
            << "web-1" << QStringList{"Make", "Model", "Year"} << noLevels
            << QStringList{"Make", "Ford", "Paint", "P1", "Paint", "P1", "Model", "Focus", "Extra", "E"}
            << QStringList{"Make|Ford|Ford|", "Model|Focus|Focus|", "Paint|P1|P1|"} << "J" << "";
        // Companions that arrive empty act here as if they were absent: the display text falls
        // back to the name.
        QTest::newRow("downloaded, empty companions keep the tag's own text")
            << "web-1" << QStringList{"Make", "Model", "Year"} << noLevels
            << QStringList{"Make", "Ford", "DisplayMake", "", "MakeId", ""}
            << QStringList{"Make|Ford|Ford|", "|||", "|||"} << "J" << "";
        // Keys are trimmed, so both identifier items belong to Make, and the 2 that comes later
        // replaces the 1.
        QTest::newRow("downloaded, later companion wins, trimmed keys")
            << "web-1" << QStringList{"Make", "Model", "Year"} << noLevels
            << QStringList{"Make", "Ford", " MakeId", "1", "MakeId", "2", "DisplayMake", "FoMoCo"}
            << QStringList{"Make|Ford|FoMoCo|2", "|||", "|||"} << "J" << "";
    }
    void tagsFromTheServer()
    {
        QFETCH(QString, fileID);
        QFETCH(QStringList, names);
        QFETCH(QStringList, before);
        QFETCH(QStringList, pairs);
        QFETCH(QStringList, after);
        // Has to be set before the server list is handed over, because the levels are matched by
        // these names; init() restores the usual ones for the next row.
        levelNames = names;
        Job job;
        job.setFileID(fileID);
        // This name is what the display name falls back to when the list has no item for it.
        job.setName(QStringLiteral("J"));
        for (int level = 0; level < NUM_TAG_STATES; ++level) {
            const QStringList f = before.at(level).split(QLatin1Char('|'));
            // A level with an empty filter is left untouched, so it stays as the new job made it.
            if (!f.at(0).isEmpty())
                job.setTagData(static_cast<TAG_STATES_T>(level), tag(f.at(0), f.at(1), f.at(2), f.at(3)));
        }
        // Comes after the identifier, the name and the existing tags, since all three influence
        // where the items end up.
        job.setJobTagsFromServer(items(pairs));
        QStringList got;
        for (int level = 0; level < NUM_TAG_STATES; ++level)
            got << describe(job.getTagData(static_cast<TAG_STATES_T>(level)));
        QCOMPARE(got, after);
        QTEST(job.getDisplayName(), "displayName");
        QTEST(job.getNotes(), "notes");
    }

    void notesKeepTheirValueWithoutANotesItem()
    {
        Job job;
        job.setNotes(QStringLiteral("kept"));
        // Unlike the display name, which falls back to the job's name, missing notes leave the old
        // text alone.
        job.setJobTagsFromServer(items({QStringLiteral("DisplayName"), QStringLiteral("x")}));
        QCOMPARE(job.getNotes(), QStringLiteral("kept"));
    }

    void tagsSurviveTheRoundTrip_data()
    {
        QTest::addColumn<QString>("fileID");
        QTest::newRow("made here") << QStringLiteral("local-3");
        QTest::newRow("downloaded") << QStringLiteral("web-3");
    }
    void tagsSurviveTheRoundTrip()
    {
        QFETCH(QString, fileID);
        Job sent;
        sent.setFileID(fileID);
        sent.setDisplayName(QStringLiteral("Bonnet"));
        sent.setNotes(QStringLiteral("dent"));
        // The filters are the level names set in init(), so both kinds of job find a level for
        // each tag. On the first two levels the display text differs from the name, so losing a
        // display companion would show.
        sent.setTagData(TAG_STATE_1, tag("Make", "Ford", "Ford Motor", "1"));
        sent.setTagData(TAG_STATE_2, tag("Model", "Focus", "Focus ST", "2"));
        sent.setTagData(TAG_STATE_3, tag("Year", "2019", "2019", "3"));
        const QList<TAG_ITEM_T> wire = sent.getJobTagsTheServerCanHandle();

        Job read;
        read.setFileID(fileID);
        read.setJobTagsFromServer(wire);
        // Comparing the list written again with the one received covers filter, name, identifier
        // and display text of each level in one step.
        QCOMPARE(flatten(read.getJobTagsTheServerCanHandle()), flatten(wire));
        QCOMPARE(read.getDisplayName(), QStringLiteral("Bonnet"));
        QCOMPARE(read.getNotes(), QStringLiteral("dent"));
    }

    void tagLevelGuards()
    {
        Job job;
        // One past the last level: the setter stores nothing, and the getter answers with an empty
        // tag, as it does for -1.
        job.setTagData(NUM_TAG_STATES, tag("X", "Y", "Y", "1"));
        QCOMPARE(describe(job.getTagData(NUM_TAG_STATES)), QStringLiteral("|||"));
        QCOMPARE(describe(job.getTagData(static_cast<TAG_STATES_T>(-1))), QStringLiteral("|||"));
        job.setTagData(TAG_STATE_3, tag("X", "Y", "Y", "1"));
        // Removing leaves the level in the state of a new job, with an empty "default" entry and
        // not without one.
        job.removeTag(TAG_STATE_3);
        QCOMPARE(describe(job.getTagData(TAG_STATE_3)), QStringLiteral("|||"));
    }

    void samplesByIndex()
    {
        Job job;
        job.addSample(sampleAt(QDateTime::fromSecsSinceEpoch(100), 10));
        job.addSample(sampleAt(QDateTime::fromSecsSinceEpoch(200), 11));
        Sample averaged = sampleAt(QDateTime::fromSecsSinceEpoch(300), 99);

        // 255 is no position in the list but stands for the averaged sample. Updating it stores
        // the sample without marking the average as complete; only setAveragedSample() does that.
        job.updateSample(255, averaged);
        QVERIFY(!job.getAveragedSampleComplete());
        QCOMPARE(job.getSample(255).getSampleInfo().dbIndex, 99);
        job.setAveragedSample(averaged);
        QVERIFY(job.getAveragedSampleComplete());

        QCOMPARE(job.getSample(1).getSampleInfo().dbIndex, 11);
        // An index outside the list gives an invalid sample by value and a null pointer from
        // getSamplePointer(), so callers of the latter must test before use.
        QVERIFY(!job.getSample(2).isSampleValid());
        QVERIFY(!job.getSample(-1).isSampleValid());
        QVERIFY(job.getSamplePointer(2) == nullptr);
        QVERIFY(job.getSamplePointer(-1) == nullptr);
        QCOMPARE(job.getSamplePointer(255)->getSampleInfo().dbIndex, 99);

        // The pointer leads to the job's own sample, not to a copy, so the change is visible
        // through getSample().
        job.getSamplePointer(0)->setTemperature(31.5f);
        QCOMPARE(job.getSample(0).getTemperature(), 31.5f);

        // With two samples held, 7 and 2 lie outside the list and change nothing. Deleting 255
        // leaves the averaged sample alone as well; clearAveragedSample() is the call that removes
        // it.
        job.updateSample(7, averaged);
        job.deleteSample(255);
        job.deleteSample(2);
        QCOMPARE(job.getNumSamples(), 2u);
        QCOMPARE(job.getSample(255).getSampleInfo().dbIndex, 99);
        // Later samples move down by one, so what was at index 1, with database index 11, is now
        // at 0.
        job.deleteSample(0);
        QCOMPARE(job.getNumSamples(), 1u);
        QCOMPARE(job.getSample(0).getSampleInfo().dbIndex, 11);

        // Drops both the completion mark and the stored sample.
        job.clearAveragedSample();
        QVERIFY(!job.getAveragedSampleComplete());
        QVERIFY(!job.getAveragedSample().isSampleValid());
        job.clearSampleList();
        QCOMPARE(job.getNumSamples(), 0u);
    }

    void completionDateIsTheLatestSample()
    {
        // The formats live in the shared singleton, and the text expected below depends on them.
        UserParams::instance()->setTimeFormat(QStringLiteral("hh:mm"));
        UserParams::instance()->setDateFormat(QStringLiteral("yyyy-MM-dd"));
        Job job;
        // Without samples the date is the start of the epoch, while the text is empty rather than
        // showing that date.
        QCOMPARE(job.getDateComplete(), QDateTime::fromMSecsSinceEpoch(0));
        QCOMPARE(job.getDateCompletedString(), QString());
        const QDateTime latest(QDate(2024, 3, 9), QTime(14, 5));
        // The latest sample is added second of three, so taking the first or the last in the list
        // would both give a wrong date.
        job.addSample(sampleAt(latest.addDays(-1)));
        job.addSample(sampleAt(latest));
        job.addSample(sampleAt(latest.addSecs(-60)));
        // Five days later than any listed sample; the date must ignore it, since only the list
        // counts.
        job.setAveragedSample(sampleAt(latest.addDays(5)));
        QCOMPARE(job.getDateComplete(), latest);
        QCOMPARE(job.getDateCompletedString(), QStringLiteral("14:05 2024-03-09"));

        Job earlier;
        earlier.addSample(sampleAt(latest.addDays(-2)));
        // Orders jobs by completion date, the older one first; the check the other way round shows
        // that it does not hold for both directions.
        QVERIFY(jobLessThan(earlier, job));
        QVERIFY(!jobLessThan(job, earlier));
        // init() does not touch the formats, so other values are set here before later slots run.
        UserParams::instance()->setTimeFormat(QStringLiteral("h:mm:ss ap"));
        UserParams::instance()->setDateFormat(QStringLiteral("MM/dd/yy"));
    }

    void copiesAreIndependent()
    {
        Job original;
        original.setName(QStringLiteral("A"));
        original.setTagData(TAG_STATE_1, tag("Make", "Ford", "Ford", "1"));
        original.addSample(sampleAt(QDateTime::fromSecsSinceEpoch(5), 1));
        Job copy(original);
        copy.setName(QStringLiteral("B"));
        copy.setTagData(TAG_STATE_1, tag("Make", "Opel", "Opel", "2"));
        // Changes a sample through the pointer into the copy; if the two jobs shared their
        // samples, the original would show 40 too.
        copy.getSamplePointer(0)->setTemperature(40.0f);
        copy.addSample(Sample());
        QCOMPARE(original.getName(), QStringLiteral("A"));
        QCOMPARE(describe(original.getTagData(TAG_STATE_1)), QStringLiteral("Make|Ford|Ford|1"));
        // The helper never sets a temperature, so an untouched sample still reads 0.
        QCOMPARE(original.getSample(0).getTemperature(), 0.0f);
        QCOMPARE(original.getNumSamples(), 1u);

        Job assigned;
        // Declared first and assigned afterwards, so this goes through the assignment operator and
        // not the copy constructor tested above.
        assigned = original;
        QVERIFY(assigned == original);
        assigned.getSamplePointer(0)->setTemperature(41.0f);
        QCOMPARE(original.getSample(0).getTemperature(), 0.0f);
    }

    void equality_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("equal");
        // The order must match the case labels below. Changes 0 to 10 make two jobs differ; those
        // from 11 on concern fields that the comparison leaves out.
        const QStringList names{"file identifier", "database index", "name", "tag id", "tag filter",
                                "averaging mode", "size", "smc", "orientation", "sample count",
                                "sample information", "display name (not compared)", "notes (not compared)",
                                "state (not compared)", "tag display name (not compared)",
                                "averaged sample (not compared)"};
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(names.at(i))) << i << (i >= 11);
    }
    void equality()
    {
        QFETCH(int, change);
        Job a;
        a.setFileID(QStringLiteral("web-9"));
        a.setTagData(TAG_STATE_1, tag("Make", "Ford", "Ford", "1"));
        a.addSample(sampleAt(QDateTime::fromSecsSinceEpoch(5), 1));
        // A copy starts out equal to its source, so the one change made in the switch alone
        // decides the result.
        Job b(a);
        switch (change) {
        case 0: b.setFileID(QStringLiteral("web-8")); break;
        case 1: b.setDBIndex(3); break;
        case 2: b.setName(QStringLiteral("x")); break;
        // Only the identifier of the tag differs; the next case changes only the filter and case
        // 14 only the display text, which is not compared.
        case 3: b.setTagData(TAG_STATE_1, tag("Make", "Ford", "Ford", "2")); break;
        case 4: b.setTagData(TAG_STATE_1, tag("Brand", "Ford", "Ford", "1")); break;
        case 5: b.setJobAveragingMode(JOB_AVG_MODE_SMC); break;
        case 6: b.setJobSize(1); break;
        case 7: b.setJobSMC(9); break;
        case 8: b.setOrientationAngle(45); break;
        case 9: b.addSample(Sample()); break;
        // The number of samples stays the same here, so this difference is found only by comparing
        // the samples themselves.
        case 10: b.getSamplePointer(0)->setTemperature(2.0f); break;
        case 11: b.setDisplayName(QStringLiteral("other")); break;
        case 12: b.setNotes(QStringLiteral("other")); break;
        case 13: b.setJobState(2008); break;
        case 14: b.setTagData(TAG_STATE_1, tag("Make", "Ford", "Ford Motor", "1")); break;
        case 15: b.setAveragedSample(sampleAt(QDateTime::fromSecsSinceEpoch(9), 4)); break;
        }
        QTEST(a == b, "equal");
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestJob)
#include "tst_job.moc"

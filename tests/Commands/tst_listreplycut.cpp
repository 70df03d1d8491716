// List replies cut right after their first record, against a running
// service-sim: the record read before the break is kept and the result is
// STATUS_BAD_CMD_FORMAT, although the count claims more records than the
// bytes left could hold.

#include "CmdData.h"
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

// Rows carry these values through an int column; the test casts each back to pick the branch that
// sets up, cuts and checks one list command.
enum class ListKind { Jobs, Languages, StringListParameter, Errors };

// The wire size of the record the service sends for a job added with
// job-add FILEID NAME: no tags, size 5, mode "NONE", no samples.
int downloadedJobRecordBytes(const QString& fileId, const QString& name)
{
    // Fills a scratch packet and takes its length, so the string overhead needs no hand count.
    // Zeros do for the counters, as only their width matters; name and file ID must equal those
    // given to job-add, or the cut lands inside a record.
    CmdData c;
    c.append_si32(0);
    c.appendString(name);
    c.append_si32(0);
    c.append_si32(0);
    c.append_ui8(5);
    c.appendString(fileId);
    c.appendString(QStringLiteral("NONE"));
    c.append_ui8(0);
    c.append_si32(0);
    c.append_si32(0);
    c.appendString(QStringLiteral("NONE"));
    c.append_si32(0);
    c.append_si32(0);
    c.append_si32(0);
    return int(c.getPacketlength());
}

int tag32Bytes(const TAG_ITEM_T& tag)
{
    // Measures a tag as it was received, so the cut follows whatever language texts the service
    // holds.
    CmdData c;
    c.appendTag32(tag);
    return int(c.getPacketlength());
}

// priority, identifier, category, time, a dropped si32, the 8-bit text.
int errorDescriptionBytes(const QString& text)
{
    // The last 4 is the length in front of the text. For "first" this gives 1 + 2 + 2 + 6 + 4 + 4
    // + 5 = 24 bytes.
    return 1 + 2 + 2 + 6 + 4 + 4 + text.toLatin1().size();
}

const int kCountBytes = 4;
// Stands ahead of the count in the parameter reply only; the other three cuts leave it out.
const int kParameterEchoBytes = 2;

} // namespace

class tst_ListReplyCut : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void cutAfterTheFirstRecordKeepsIt_data();
    void cutAfterTheFirstRecordKeepsIt();

private:
    void control(const QString& line) { m_sim.control(line); }
    // Arms a fault for one reply with this code, so it must come after any intact fetch by the
    // same command and before the call under test. The size is written in decimal and the code in
    // hex, as in "keep=28 code=0x10000020".
    void cutReplyTo(long code, int payloadBytes)
    {
        control(QStringLiteral("fault truncate keep=%1 code=0x%2 next=1").arg(payloadBytes).arg(code, 0, 16));
    }

    ServiceSimRunner m_sim;
};

void tst_ListReplyCut::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    QVERIFY(ServiceLink::startAndConnect(m_sim));
}

void tst_ListReplyCut::init()
{
    // Faults are cleared first, so that one left armed by a failed row cannot spoil the delete
    // that follows.
    control(QStringLiteral("clear-faults"));
    QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_OK);
    control(QStringLiteral("clear-errors"));
    control(QStringLiteral("languages default"));
}

void tst_ListReplyCut::cutAfterTheFirstRecordKeepsIt_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("job list") << int(ListKind::Jobs);
    QTest::newRow("languages") << int(ListKind::Languages);
    QTest::newRow("string-list parameter") << int(ListKind::StringListParameter);
    QTest::newRow("error list") << int(ListKind::Errors);
}

void tst_ListReplyCut::cutAfterTheFirstRecordKeepsIt()
{
    QFETCH(int, kind);

    switch (ListKind(kind)) {
    case ListKind::Jobs: {
        control(QStringLiteral("job-add f1 A"));
        control(QStringLiteral("job-add f2 B"));
        cutReplyTo(0x40010000, kCountBytes + downloadedJobRecordBytes(QStringLiteral("f1"), QStringLiteral("A")));
        // Three entries beforehand and one afterwards show that this command replaces the caller's
        // list.
        QVector<Job> list(3);
        QCOMPARE(CmdOut_GetJobInfos(list), STATUS_BAD_CMD_FORMAT);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().getName(), QStringLiteral("A"));
        QCOMPARE(list.first().getFileID(), QStringLiteral("f1"));
        break;
    }
    case ListKind::Languages: {
        // The intact reply supplies both the expected tag and its size. With a single language the
        // cut would remove nothing, hence the check for more than one.
        QVector<TAG_ITEM_T> all;
        QCOMPARE(CmdOut_GetLanguages(all), STATUS_OK);
        QVERIFY(all.size() > 1);
        cutReplyTo(0x400a0900, kCountBytes + tag32Bytes(all.first()));
        QVector<TAG_ITEM_T> list(4);
        QCOMPARE(CmdOut_GetLanguages(list), STATUS_BAD_CMD_FORMAT);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().tagID, all.first().tagID);
        QCOMPARE(list.first().tagText, all.first().tagText);
        break;
    }
    case ListKind::StringListParameter: {
        PARAMETER_CONTENT_TYPES written;
        // A first entry shorter than the count's claim of the rest.
        written.paramterStringList = QStringList{QStringLiteral("ab"), QStringLiteral("zwei")};
        QCOMPARE(CmdOut_SetParameter(PARAMETER_DISPLAYED_SPECTRAL_CHANNELS, written), STATUS_OK);
        // 2 + 4 + 4 + 2 = 12 bytes: echo, count, the length of "ab" and its two characters.
        // Nothing of "zwei" is left.
        cutReplyTo(0x400a0e00, kParameterEchoBytes + kCountBytes + 4 + 2);
        PARAMETER_CONTENT_TYPES value;
        // This command appends: the entry already present stays in front of the one rescued from
        // the cut reply.
        value.paramterStringList = QStringList{QStringLiteral("before")};
        QCOMPARE(CmdOut_GetParameter(PARAMETER_DISPLAYED_SPECTRAL_CHANNELS, value), STATUS_BAD_CMD_FORMAT);
        QCOMPARE(value.paramterStringList, (QStringList{QStringLiteral("before"), QStringLiteral("ab")}));
        break;
    }
    case ListKind::Errors: {
        control(QStringLiteral("error 101 2 3 first"));
        control(QStringLiteral("error 102 2 3 second"));
        // 4 + 24 = 28 bytes, which ends the reply exactly behind error 101.
        cutReplyTo(0x10000020, kCountBytes + errorDescriptionBytes(QStringLiteral("first")));
        QVector<ERROR_DESCRIPTION_T> list(1);
        // A recognisable ID in the existing entry proves that it is kept, and that the record read
        // goes behind it at index 1.
        list[0].errorID = 7;
        QCOMPARE(CmdOut_GetErrorDescriptions(list), STATUS_BAD_CMD_FORMAT);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).errorID, 7);
        QCOMPARE(list.at(1).errorID, 101);
        QCOMPARE(list.at(1).description, QStringLiteral("first"));
        break;
    }
    }
}

VELMARIN_TEST_GUILESS_MAIN(tst_ListReplyCut)
#include "tst_listreplycut.moc"

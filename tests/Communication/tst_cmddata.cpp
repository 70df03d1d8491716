// Pins the packet codec to hand-written bytes, so a fault shared by both ends
// of the link (the program and service-sim use the same codec) still shows.

#include "CmdData.h"
#include "Job.h"
#include "TestSupport.h"

#include <QTest>

#include <functional>

namespace {

// QByteArray::fromHex passes over whatever is not a hex digit, so the groups in the literals below
// are there for the eye. A mistyped letter such as g therefore disappears without an error. Digits
// are paired from the end of the text: keep two per byte, or the whole row shifts by half a byte.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text)); // blanks are skipped
}

// The STATUS_T thrown by f, or 0 when it returns normally.
STATUS_T thrownBy(const std::function<void()>& f)
{
    try {
        // A catch clause matches the exact type, with no conversion between integer types. If f
        // throws anything other than a STATUS_T, the exception passes through here and reaches Qt
        // Test.
        f();
    } catch (STATUS_T code) {
        return code;
    }
    // 0 stands for a normal return, which lets a table hold accepted and refused input side by
    // side: counts_data puts STATUS_T(0) in its error column for the rows that must pass.
    return 0;
}

// Builds a packet by its payload alone, with the header left at its defaults. No wire header is
// parsed, so the length and status checks of setFullData stay out of the reader tests. The nextArg
// readers then take bytes from the front of this payload.
CmdData payload(const QByteArray& bytes)
{
    CmdData cmd;
    cmd.appendBuffer(bytes);
    return cmd;
}

// Little pieces for assembling job bytes in the tables below; the layout
// itself is pinned by the hand-written description in jobDescriptionWritten.
QByteArray le32(qint64 v)
{
    QByteArray b;
    // Lowest byte first: le32(0x20000000) gives 00 00 00 20. The parameter is 64 bits wide, so a
    // negative count can be written too; le32(-1) shifts in sign bits and gives ff ff ff ff.
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// The count in front is the number of bytes, not of characters: "J9" becomes 02 00 00 00 4a 39.
// Text outside ASCII must be handed in as UTF-8 already.
QByteArray str8(const QByteArray& utf8)
{
    return le32(utf8.size()) + utf8;
}

// Bytes of a job description: index 9, name J9, the two tag lists, size, file ID, mode text and a
// closing byte of 8, which jobDescriptionRead expects back as the maximum of samples. The default
// tags are two zero counts, one for the 8-bit list and one for the 32-bit list. The size goes into
// one byte, so pass 0 to 255.
QByteArray description(const QByteArray& modeText, int size, const QByteArray& tags = le32(0) + le32(0),
                       const QByteArray& fileID = "web_7")
{
    return le32(9) + str8("J9") + tags + QByteArray(1, char(size)) + str8(fileID) + str8(modeText) + QByteArray(1, 8);
}

// One sample in 35 bytes: index 4, time 6, three floats 12, four 16-bit orientation values 8, then
// acceleration, calibration status and three switches with 1 each. The third float, 0000c841, is
// 0x41c80000 or 25.0, the temperature jobRecord looks for. sampleInfoCalibrationStatus overwrites
// byte 31, so a change in this layout must be carried over there.
QByteArray sampleInfoBytes(int dbIndex)
{
    return le32(dbIndex) + hex("7b040f0a1e00 00000000 00000000 0000c841 0000 0000 0000 0000 00 00 010101");
}

// What follows the samples in a job record: state, mode text, size, maximum of samples, and a
// count of bytes to be dropped with those bytes behind it. With a negative skip the count is
// written as given and qMax leaves the filler empty, which jobRecordRejects_data uses for its -1
// row.
QByteArray recordTail(int state, const QByteArray& modeText, int size, int maxSamples, int skip)
{
    return le32(state) + str8(modeText) + le32(size) + le32(maxSamples) + le32(skip) + QByteArray(qMax(skip, 0), 'z');
}

// Gives a QString of length 2 (d83d de00) that holds a single code point. This tells apart three
// ways of counting: two UTF-16 units, four UTF-8 bytes in string8_data, one 32-bit value in
// string32_data.
QString nonBmp()
{
    const uint cp = 0x1F600; // outside the BMP: a surrogate pair in UTF-16
    return QString::fromUcs4(&cp, 1);
}

} // namespace

// Lets a QVariant hold the function type, which Qt Test needs for addColumn and QFETCH with the
// write, readBack and read columns. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(std::function<void(CmdData&)>)

class TestCmdData : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name once before the other test functions, so what is set up
    // here is in force for the tests that follow.
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void emptyCommandState();
    // Qt Test finds the functions through the slot table and pairs them by name: serialise_data
    // fills the table, then serialise runs once per row. A pair whose names drift apart loses its
    // rows, so rename both together.
    void serialise_data();
    void serialise();
    void parse_data();
    void parse();
    void parseRejects_data();
    void parseRejects();
    void failedParseLeavesPacketUnchanged();
    void parseTakesLengthNotZeroTerminator();
    void respond();
    void numbers_data();
    void numbers();
    void readerShortOfBytesConsumesNothing();
    void string8_data();
    void string8();
    void string32_data();
    void string32();
    void string8Reading_data();
    void string8Reading();
    void tags();
    void time_data();
    void time();
    void orientationAndSwitches();
    void sampleInfo();
    void errorDescription();
    void networkDescription();
    void failedReadLeavesPayload_data();
    void failedReadLeavesPayload();
    void counts_data();
    void counts();
    void jobDescriptionWritten();
    void jobDescriptionSize_data();
    void jobDescriptionSize();
    void jobDescriptionSplitsNonAsciiTags();
    void jobDescriptionRead();
    void jobDescriptionMode_data();
    void jobDescriptionMode();
    void jobRecord();
    void jobRecordMode_data();
    void jobRecordMode();
    void jobRecordRejects_data();
    void jobRecordRejects();
    void jobRecordSize_data();
    void jobRecordSize();
    void sampleInfoCalibrationStatus_data();
    void sampleInfoCalibrationStatus();

private:
    // Kept out of the slots, so Qt Test does not run it as a test. It is static because
    // jobDescriptionRead hands its plain address to Job::setTagLevelNameSource.
    static QString levelName(TAG_STATES_T level);
};

// Names a single level, so a tag called Make can belong to TAG_STATE_1 alone; for the other levels
// the empty string matches no tag in the test.
QString TestCmdData::levelName(TAG_STATES_T level)
{
    return level == TAG_STATE_1 ? QStringLiteral("Make") : QString();
}

// A new packet is a command: flags 0x80, not a response. Its packet length is 0 because that
// getter counts the payload without the header, whereas the length field on the wire counts both.
void TestCmdData::emptyCommandState()
{
    CmdData cmd;
    QCOMPARE(cmd.getFlags(), char(0x80));
    QCOMPARE(cmd.getTransactionID(), short(0));
    QCOMPARE(cmd.getCommandCode(), 0L);
    QCOMPARE(cmd.getStatus(), 0L);
    QVERIFY(!cmd.getIsResponse());
    QCOMPARE(cmd.getPacketlength(), 0L);

    // Code, payload and response state are all changed first, so that clear has something to undo
    // in each of them.
    cmd.setCommandCode(7);
    cmd.append_si32(1);
    cmd.setIsResponse(true);
    cmd.clear();
    // The bare header is 12 bytes, hence 0c: length 4, transaction 2, flags 1, one more byte,
    // command code 4. A code of 7 or a leftover payload would show up in this comparison.
    QCOMPARE(cmd.getFullCmd(), hex("0c000000 0000 80 00 00000000"));
}

void TestCmdData::serialise_data()
{
    QTest::addColumn<short>("tid");
    QTest::addColumn<long>("code");
    QTest::addColumn<bool>("response");
    QTest::addColumn<long>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("wire");

    // Numbers go out lowest byte first: code 0x10000000 is sent as 00 00 00 10 and transaction 5
    // as 05 00.
    QTest::newRow("state command, transaction 5")
        << short(5) << 0x10000000L << false << 0L << QByteArray() << hex("0c000000 0500 80 00 00000010");
    QTest::newRow("command with payload")
        << short(0x1234) << 0x10000100L << false << 0L << hex("07000000") << hex("10000000 3412 80 00 00010010 07000000");
    QTest::newRow("response without payload is 16 bytes")
        << short(5) << 0x10000000L << true << 0L << QByteArray() << hex("10000000 0500 00 00 00000010 00000000");
    // A response carries its status between header and payload, and the length counts it: 12 + 4 +
    // 2 = 18, or 0x12. Status -2 is sent as fe ff ff ff, transaction -1 as ff ff.
    QTest::newRow("response with negative status and payload")
        << short(-1) << 0x41000000L << true << -2L << hex("aabb") << hex("12000000 ffff 00 00 00000041 feffffff aabb");
}

void TestCmdData::serialise()
{
    QFETCH(short, tid);
    QFETCH(long, code);
    QFETCH(bool, response);
    QFETCH(long, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, wire);

    CmdData cmd;
    cmd.setTransactionID(tid);
    cmd.setCommandCode(code);
    // Command rows leave the flags at the default 0x80 and do not use the status column. Its 0
    // there merely fills the row.
    if (response) {
        cmd.setFlags(0);
        cmd.setIsResponse(true);
        cmd.setStatus(status);
    }
    cmd.appendBuffer(body);
    // Comparing spaced hex text makes a mismatch readable byte by byte in the test log.
    QCOMPARE(cmd.getFullCmd().toHex(' '), wire.toHex(' '));
}

void TestCmdData::parse_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<short>("tid");
    QTest::addColumn<char>("flags");
    QTest::addColumn<long>("code");
    QTest::addColumn<bool>("response");
    QTest::addColumn<long>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("response without payload")
        << hex("10000000 0500 00 00 00000010 00000000") << short(5) << char(0) << 0x10000000L << true << 0L << QByteArray();
    // Flags decide what the four bytes after the code mean. In the row above they are the status
    // because the flags are 0; here the flags are 0x80, so the status stays 0 and the same bytes
    // become payload.
    QTest::newRow("same bytes with flags 0x80 are a command carrying the status bytes")
        << hex("10000000 0500 80 00 00000010 00000000") << short(5) << char(0x80) << 0x10000000L << false << 0L
        << hex("00000000");
    QTest::newRow("any non-zero flags mean command")
        << hex("0c000000 0100 01 ff 20000010") << short(1) << char(1) << 0x10000020L << false << 0L << QByteArray();
    // The length 0x13 is 19: header 12, status 4, payload 3. The byte after the flags is 77 here
    // and ff in the row before, and it has no effect on the values compared.
    QTest::newRow("response with status and payload")
        << hex("13000000 feff 00 77 00000041 05010000 616263") << short(-2) << char(0) << 0x41000000L << true << 0x105L
        << hex("616263");
    QTest::newRow("negative status")
        << hex("10000000 0000 00 00 00000041 ffffffff") << short(0) << char(0) << 0x41000000L << true << -1L << QByteArray();
}

void TestCmdData::parse()
{
    QFETCH(QByteArray, wire);
    CmdData cmd(wire);
    QTEST(cmd.getTransactionID(), "tid");
    QTEST(cmd.getFlags(), "flags");
    QTEST(cmd.getCommandCode(), "code");
    QTEST(cmd.getIsResponse(), "response");
    QTEST(cmd.getStatus(), "status");
    QTEST(cmd.getBuffer(), "body");
}

// Two errors are kept apart. STATUS_DATA_TOO_SMALL means a header or a response status does not
// fit; STATUS_DATA_INVALID_LENGTH means the length field differs from the number of bytes that
// arrived, in either direction.
void TestCmdData::parseRejects_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<STATUS_T>("error");

    // The length field is right for these 11 bytes, so the short header is the sole reason for
    // refusal. The 12 and 15 byte responses below are built the same way, with a correct length
    // and no room for the four status bytes.
    QTest::newRow("11 bytes") << hex("0b000000 0000 00 00 000000") << STATUS_DATA_TOO_SMALL;
    QTest::newRow("empty") << QByteArray() << STATUS_DATA_TOO_SMALL;
    QTest::newRow("length says 20, 19 arrived") << (hex("14000000 0100 00 00 00000010 00000000") + QByteArray(3, 'x'))
                                                << STATUS_DATA_INVALID_LENGTH;
    QTest::newRow("length says less than arrived") << hex("0c000000 0100 80 00 00000010 00") << STATUS_DATA_INVALID_LENGTH;
    QTest::newRow("response of 12 bytes has no status") << hex("0c000000 0100 00 00 00000010") << STATUS_DATA_TOO_SMALL;
    QTest::newRow("response of 15 bytes has half a status") << hex("0f000000 0100 00 00 00000010 000000")
                                                           << STATUS_DATA_TOO_SMALL;
}

void TestCmdData::parseRejects()
{
    QFETCH(QByteArray, wire);
    QFETCH(STATUS_T, error);
    // The constructor itself throws, so a caller does not end up holding a packet made from
    // refused bytes.
    QCOMPARE(thrownBy([&] { CmdData cmd(wire); }), error);
}

// The parser must finish its checks before it stores anything. The first refused packet has a
// readable header and fails on its status, the second claims 32 bytes and brings 12. A parser that
// filled in fields as it went would leave transaction 1 behind instead of 9.
void TestCmdData::failedParseLeavesPacketUnchanged()
{
    CmdData cmd(hex("12000000 0900 00 00 00000041 03000000 aabb"));
    const QByteArray before = cmd.getFullCmd();
    QCOMPARE(thrownBy([&] { cmd.setFullData(hex("0f000000 0100 00 00 00000010 000000")); }), STATUS_DATA_TOO_SMALL);
    QCOMPARE(thrownBy([&] { cmd.setFullData(hex("20000000 0100 80 00 00000010")); }), STATUS_DATA_INVALID_LENGTH);
    QCOMPARE(cmd.getFullCmd(), before);
    QCOMPARE(cmd.getStatus(), 3L);
}

void TestCmdData::parseTakesLengthNotZeroTerminator()
{
    // Zero bytes everywhere: the transaction, the code and the payload.
    const QByteArray wire = hex("12000000 0000 00 00 00000000 00000000 0000");
    // The second byte on the wire is already zero (12 00 00 00), so code that measured the data as
    // a C string would see a length of 1. Both entry points that take a pointer are tried, the
    // constructor and setFullData.
    CmdData fromPointer(wire.constData(), wire.size());
    QVERIFY(fromPointer.getIsResponse());
    QCOMPARE(fromPointer.getBuffer(), hex("0000"));

    CmdData cmd;
    cmd.setFullData(wire.constData(), wire.size());
    QCOMPARE(cmd.getFullCmd(), wire);
}

void TestCmdData::respond()
{
    CmdData cmd(hex("10000000 0700 80 00 00010010 07000000"));
    // With true as second argument, respond refuses while payload is unread. The four bytes of the
    // 7 are still there, so it throws, and the packet has to remain a command.
    QCOMPARE(thrownBy([&] { cmd.respond(0, true); }), STATUS_BAD_CMD_FORMAT);
    QVERIFY(!cmd.getIsResponse());

    QCOMPARE(cmd.nextArg_si32(), 7);
    cmd.respond(STATUS_BAD_CMD_ARG, true);
    // Once the argument is read the packet turns into the answer: transaction and code are kept,
    // flags go from 80 to 00 and the status is added. The length is 0x10 again, now 12 + 4 bytes
    // of status.
    QCOMPARE(cmd.getFullCmd(), hex("10000000 0700 00 00 00010010 02000000"));

    CmdData unchecked(hex("10000000 0700 80 00 00010010 07000000"));
    // With false the unread payload is dropped without an error. The 07000000 must not reappear
    // behind the status; if it did, the length would be 0x14.
    unchecked.respond(0, false);
    QCOMPARE(unchecked.getFullCmd(), hex("10000000 0700 00 00 00010010 00000000"));
}

void TestCmdData::numbers_data()
{
    QTest::addColumn<std::function<void(CmdData&)>>("write");
    QTest::addColumn<std::function<void(CmdData&)>>("readBack");
    QTest::addColumn<QByteArray>("wire");

    using F = std::function<void(CmdData&)>;
    // Each lambda is wrapped in F because the stream operator takes the type it is given, and Qt
    // Test checks that against the type of the column. A bare lambda has a type of its own and
    // would not match.
    QTest::newRow("ui8 200") << F([](CmdData& c) { c.append_ui8(char(200)); })
                             << F([](CmdData& c) { QCOMPARE(c.nextArg_ui8(), 200); }) << hex("c8");
    QTest::newRow("si8 -2") << F([](CmdData& c) { c.append_si8(-2); })
                            << F([](CmdData& c) { QCOMPARE(c.nextArg_si8(), -2); }) << hex("fe");
    QTest::newRow("ui16 0xbeef") << F([](CmdData& c) { c.append_ui16(0xbeef); })
                                 << F([](CmdData& c) { QCOMPARE(c.nextArg_ui16(), 0xbeef); }) << hex("efbe");
    // -300 is 0xfed4 in 16 bits, sent as d4 fe. Signed and unsigned readers have their own rows
    // since the same bytes give another number if the sign is lost.
    QTest::newRow("si16 -300") << F([](CmdData& c) { c.append_si16(-300); })
                               << F([](CmdData& c) { QCOMPARE(c.nextArg_si16(), -300); }) << hex("d4fe");
    QTest::newRow("ui32 0x80000001") << F([](CmdData& c) { c.append_ui32(0x80000001UL); })
                                     << F([](CmdData& c) { QCOMPARE(c.nextArg_ui32(), 0x80000001U); }) << hex("01000080");
    QTest::newRow("si32 -2") << F([](CmdData& c) { c.append_si32(-2); })
                             << F([](CmdData& c) { QCOMPARE(c.nextArg_si32(), -2); }) << hex("feffffff");
    // The value needs more than 32 bits. The top part, 0x12, is cut off and 0x34567890 remains,
    // sent as 90 78 56 34.
    QTest::newRow("si32 keeps 32 bits of a long") << F([](CmdData& c) { c.append_si32(0x1234567890L); })
                                                  << F([](CmdData& c) { QCOMPARE(c.nextArg_si32(), 0x34567890); })
                                                  << hex("90785634");
    QTest::newRow("f32 1.0") << F([](CmdData& c) { c.append_f32(1.0f); })
                             << F([](CmdData& c) { QCOMPARE(c.nextArg_f32(), 1.0f); }) << hex("0000803f");
    QTest::newRow("f32 -23.5") << F([](CmdData& c) { c.append_f32(-23.5f); })
                               << F([](CmdData& c) { QCOMPARE(c.nextArg_f32(), -23.5f); }) << hex("0000bcc1");
    QTest::newRow("f64 1.0") << F([](CmdData& c) { c.append_f64(1.0); })
                             << F([](CmdData& c) { QCOMPARE(c.nextArg_f64(), 1.0); }) << hex("000000000000f03f");
    // The literal is the three bytes 00 61 00: the escape \0 ends at the letter a, which is no
    // octal digit. The size is passed along because the text would otherwise end at its first
    // byte.
    QTest::newRow("raw buffer keeps zero bytes") << F([](CmdData& c) { c.appendBuffer("\0a\0", 3); })
                                                 << F([](CmdData& c) { QCOMPARE(c.nextArgBuffer(3), hex("006100")); })
                                                 << hex("006100");
}

void TestCmdData::numbers()
{
    QFETCH(std::function<void(CmdData&)>, write);
    QFETCH(std::function<void(CmdData&)>, readBack);
    QFETCH(QByteArray, wire);

    CmdData out;
    write(out);
    QCOMPARE(out.getBuffer().toHex(' '), wire.toHex(' '));

    // The extra byte 99 catches a reader that takes the wrong number of bytes, since exactly this
    // byte must be left over.
    CmdData in = payload(wire + hex("99"));
    // A QCOMPARE that fails inside the lambda returns from the lambda, not from this function, so
    // the comparison below still runs. Qt Test has recorded the failure by then.
    readBack(in);
    QCOMPARE(in.getBuffer(), hex("99"));
}

// Three bytes are tried with readers of shrinking size. si32 and f64 need 4 and 8 and must leave
// the 3 alone; ui16 then takes 01 02 as 0x0201; the second ui16 finds one byte and fails; ui8
// takes the 3 and the last call meets an empty payload.
void TestCmdData::readerShortOfBytesConsumesNothing()
{
    CmdData cmd = payload(hex("010203"));
    QCOMPARE(thrownBy([&] { cmd.nextArg_si32(); }), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(cmd.getPacketlength(), 3L);
    QCOMPARE(cmd.getBuffer(), hex("010203"));
    QCOMPARE(thrownBy([&] { cmd.nextArg_f64(); }), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(cmd.nextArg_ui16(), 0x0201);
    QCOMPARE(thrownBy([&] { cmd.nextArg_ui16(); }), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(cmd.nextArg_ui8(), 3);
    QCOMPARE(thrownBy([&] { cmd.nextArg_ui8(); }), STATUS_BAD_CMD_FORMAT);
}

void TestCmdData::string8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("wire");

    QTest::newRow("ascii abc") << QStringLiteral("abc") << hex("03000000 616263");
    QTest::newRow("e acute is two UTF-8 bytes") << QStringLiteral("\u00e9") << hex("02000000 c3a9");
    QTest::newRow("empty") << QString() << hex("00000000");
    // The seven characters of this name take 8 bytes in UTF-8, and the count in front says 8.
    QTest::newRow("job name with umlaut") << QStringLiteral("K\u00fcche 1") << hex("08000000 4bc3bc63686520 31");
    QTest::newRow("outside the BMP") << nonBmp() << hex("04000000 f09f9880");
}

void TestCmdData::string8()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, wire);

    CmdData out;
    out.appendString(text);
    QCOMPARE(out.getBuffer().toHex(' '), wire.toHex(' '));

    CmdData in = payload(wire);
    // The empty row holds a null QString. QString treats null and empty as equal, so the row
    // passes whichever of the two the reader returns.
    QCOMPARE(in.nextArgString(), text);
    QCOMPARE(in.getPacketlength(), 0L);
}

// In the 32-bit form the count is the number of code points and each takes four bytes, so abc is a
// 3 followed by 12 bytes. The character outside the BMP must go out as 0x1f600 with a count of 1,
// not as its two surrogates.
void TestCmdData::string32_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("wire");

    QTest::newRow("ascii abc") << QStringLiteral("abc") << hex("03000000 61000000 62000000 63000000");
    QTest::newRow("e acute") << QStringLiteral("\u00e9") << hex("01000000 e9000000");
    QTest::newRow("empty") << QString() << hex("00000000");
    QTest::newRow("CJK stays one value per character") << QStringLiteral("\u4e2d\u6587") << hex("02000000 2d4e0000 87650000");
    QTest::newRow("outside the BMP is one code point") << nonBmp() << hex("01000000 00f60100");
}

void TestCmdData::string32()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, wire);

    CmdData out;
    out.appendString32(text);
    QCOMPARE(out.getBuffer().toHex(' '), wire.toHex(' '));

    CmdData in = payload(wire);
    QCOMPARE(in.nextArgString32(), text);
    QCOMPARE(in.getPacketlength(), 0L);
}

void TestCmdData::string8Reading_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("text");

    // The text stops at the zero byte, but the reader still has to take the five bytes it was
    // promised. If it stopped at AB, the rest would be read as the next argument.
    QTest::newRow("ends at the first zero byte") << hex("05000000 4142004344") << QStringLiteral("AB");
    QTest::newRow("zero byte first") << hex("02000000 0041") << QString();
    QTest::newRow("valid UTF-8") << hex("02000000 c3a9") << QStringLiteral("\u00e9");
    // Here e9 would start a three-byte sequence and 41 cannot continue it. One bad sequence
    // switches the whole text to Latin-1, one character per byte, so no replacement characters
    // appear.
    QTest::newRow("invalid UTF-8 reads as Latin-1") << hex("02000000 e941") << QStringLiteral("\u00e9A");
    QTest::newRow("cut UTF-8 sequence reads as Latin-1") << hex("02000000 41c3") << QStringLiteral("A\u00c3");
    // c0 af spells the slash in two bytes where one is enough, which UTF-8 forbids. It must come
    // out as two Latin-1 characters and not as a slash. The same goes for the surrogate U+D800 in
    // the next row, which gives three characters.
    QTest::newRow("overlong form reads as Latin-1") << hex("02000000 c0af") << QStringLiteral("\u00c0\u00af");
    QTest::newRow("encoded surrogate reads as Latin-1") << hex("03000000 eda080") << QStringLiteral("\u00ed\u00a0\u0080");
}

void TestCmdData::string8Reading()
{
    QFETCH(QByteArray, wire);
    CmdData in = payload(wire + hex("ee"));
    QTEST(in.nextArgString(), "text");
    QCOMPARE(in.getBuffer(), hex("ee"));
}

void TestCmdData::tags()
{
    TAG_ITEM_T tag;
    tag.tagID = QStringLiteral("Make");
    tag.tagText = QStringLiteral("\u00e9");

    CmdData out;
    // The two tag forms differ in the text alone. The ID Make is in 8-bit form both times, while
    // the text is 02000000 c3a9 in one and 01000000 e9000000 in the other.
    out.appendTag(tag);
    out.appendTag32(tag);
    const QByteArray wire = hex("04000000 4d616b65 02000000 c3a9"
                                "04000000 4d616b65 01000000 e9000000");
    QCOMPARE(out.getBuffer().toHex(' '), wire.toHex(' '));

    CmdData in = payload(wire);
    const TAG_ITEM_T a = in.nextArgTag();
    const TAG_ITEM_T b = in.nextArgTag32();
    QCOMPARE(a.tagID, tag.tagID);
    QCOMPARE(a.tagText, tag.tagText);
    QCOMPARE(b.tagID, tag.tagID);
    QCOMPARE(b.tagText, tag.tagText);
}

void TestCmdData::time_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QDateTime>("expected");

    // Six bytes: year since 1900, month from 0, day from 1, hour, minute, second. So 7b is 123 and
    // gives 2023, 04 is May, 0f is the 15th, 0a and 1e are 10:30.
    QTest::newRow("15 May 2023 10:30:00") << hex("7b040f0a1e00")
                                          << QDateTime(QDate(2023, 5, 15), QTime(10, 30, 0), Qt::LocalTime);
    QTest::newRow("1 January 1900 midnight") << hex("000001000000") << QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::LocalTime);
    QTest::newRow("31 December 2155 23:59:59") << hex("ff0b1f173b3b")
                                               << QDateTime(QDate(2155, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
    QTest::newRow("month 12 is invalid") << hex("7b0c0f0a1e00") << QDateTime();
    QTest::newRow("day 0 is invalid") << hex("7b04000a1e00") << QDateTime();
    // Month byte 01 is February and 1e is 30. Both bytes are within their own ranges, so the day
    // has to be checked against the month.
    QTest::newRow("30 February is invalid") << hex("7b011e0a1e00") << QDateTime();
    QTest::newRow("hour 24 is invalid") << hex("7b040f181e00") << QDateTime();
    QTest::newRow("second 60 is invalid") << hex("7b040f0a1e3c") << QDateTime();
}

void TestCmdData::time()
{
    QFETCH(QByteArray, wire);
    QFETCH(QDateTime, expected);
    CmdData in = payload(wire);
    const QDateTime t = in.nextArgTime();
    // An impossible date is not an error for the packet. The reader returns an invalid QDateTime
    // and still takes its six bytes, so the fields behind it stay readable.
    QCOMPARE(t.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(t, expected);
        // QDateTime compares moments, so a UTC value naming the same moment would be equal to the
        // expected one. The time spec is checked separately for that reason.
        QCOMPARE(t.timeSpec(), Qt::LocalTime);
    }
    QCOMPARE(in.getPacketlength(), 0L);
}

void TestCmdData::orientationAndSwitches()
{
    // Four signed 16-bit values and one unsigned byte: feff is -2, and ff must be 255, not -1. The
    // switch bytes are handed on as numbers, so the 02 stays 2 and is not folded to 1.
    CmdData in = payload(hex("0100 feff 0300 0400 ff" "00 01 02"));
    const ACCELEROMETER_ORIENTATION_T o = in.nextArgAccelerationInfo();
    QCOMPARE(o.OrientationX, 1);
    QCOMPARE(o.OrientationY, -2);
    QCOMPARE(o.OrientationZ, 3);
    QCOMPARE(o.OrientationPosition, 4);
    QCOMPARE(o.OrientationAcceleration, 255);
    const PRESSURE_SWITCH_T s = in.nextArgPressureSwitchStatus();
    QCOMPARE(s.Switch1, 0u);
    QCOMPARE(s.Switch2, 1u);
    QCOMPARE(s.Switch3, 2u);
    QCOMPARE(in.getPacketlength(), 0L);
}

void TestCmdData::sampleInfo()
{
    // 35 bytes: index, time, two dropped floats, temperature, orientation,
    // calibration status, switches.
    const QByteArray wire = hex("2a000000 7b040f0a1e00 0000803f 00000040 0000bcc1"
                                "0100 0200 0300 0400 05 02 01 00 01");
    QCOMPARE(wire.size(), 35);
    // The fields hold different values next to each other, so a reader that is off by a few bytes
    // gives visibly wrong results. The dropped floats are 1.0 and 2.0 and the temperature is
    // -23.5; taking the wrong one would show.
    CmdData in = payload(wire + hex("77"));
    const SAMPLE_INFO_T info = in.nextArgSampleInfo();
    QCOMPARE(info.dbIndex, 42);
    QCOMPARE(info.timeStamp, QDateTime(QDate(2023, 5, 15), QTime(10, 30), Qt::LocalTime));
    QCOMPARE(info.temperature, -23.5f);
    QCOMPARE(info.accelerationInfo.OrientationX, 1);
    QCOMPARE(info.accelerationInfo.OrientationPosition, 4);
    QCOMPARE(info.accelerationInfo.OrientationAcceleration, 5);
    QCOMPARE(info.calibrationStatus, CALIBRATION_STATUS_TIMEOUT);
    QCOMPARE(info.pressureStatus.Switch1, 1u);
    QCOMPARE(info.pressureStatus.Switch2, 0u);
    QCOMPARE(info.pressureStatus.Switch3, 1u);
    QCOMPARE(in.getBuffer(), hex("77"));
}

void TestCmdData::errorDescription()
{
    // d007 is 0x07d0, the error number 2000. The four ff bytes after the time must be skipped for
    // the text to be found. Its count of 10 covers nine characters, since the e acute takes two
    // bytes.
    const QByteArray wire = hex("03 d007 0200 7b040f0a1e00 ffffffff 0a000000 4c616d7020c3a9726f72");
    CmdData in = payload(wire);
    const ERROR_DESCRIPTION_T e = in.nextArgErrorDescription();
    QCOMPARE(int(e.priority), 3);
    QCOMPARE(e.errorID, 2000);
    QCOMPARE(e.category, 2);
    QCOMPARE(e.time, QDateTime(QDate(2023, 5, 15), QTime(10, 30), Qt::LocalTime));
    QCOMPARE(e.description, QStringLiteral("Lamp \u00e9ror"));
    QCOMPARE(in.getPacketlength(), 0L);

    // Number and category are signed: ffff reads as -1 and feff as -2. With a text count of 0 the
    // description is empty and the read still succeeds.
    CmdData negative = payload(hex("01 ffff feff 7b040f0a1e00 00000000 00000000"));
    const ERROR_DESCRIPTION_T n = negative.nextArgErrorDescription();
    QCOMPARE(n.errorID, -1);
    QCOMPARE(n.category, -2);
    QVERIFY(n.description.isEmpty());
}

void TestCmdData::networkDescription()
{
    const QByteArray wire = hex("04000000 486f6d65"           // SSID Home
                                "02000000 6161"               // MAC
                                "03000000 575041"             // WPA
                                "02000000 2d35"               // -5
                                "01000000 31"                 // cell
                                "01000000 36"                 // channel
                                "03000000 322e34"             // 2.4
                                "0000c03f"                    // 1.5
                                "01 00 07"                    // key, known, connected
                                "fdffffff");                  // priority -3
    // The seven texts come first and have no fixed length, so the fields after them are found by
    // reading in order. The connected byte is 07 and must read as true, so the flags are not
    // limited to 0 and 1.
    CmdData in = payload(wire);
    const NETWORK_DESCRIPTION_T n = in.nextArgNetworkDescription();
    QCOMPARE(n.SSID, QStringLiteral("Home"));
    QCOMPARE(n.MAC, QStringLiteral("aa"));
    QCOMPARE(n.Authentication, QStringLiteral("WPA"));
    QCOMPARE(n.SignalLevel, QStringLiteral("-5"));
    QCOMPARE(n.Cell, QStringLiteral("1"));
    QCOMPARE(n.Channel, QStringLiteral("6"));
    QCOMPARE(n.Frequency, QStringLiteral("2.4"));
    QCOMPARE(n.Quality, 1.5f);
    QVERIFY(n.EncryptionKey);
    QVERIFY(!n.Known);
    QVERIFY(n.Connected);
    QCOMPARE(n.Priority, -3);
    QCOMPARE(in.getPacketlength(), 0L);

    CmdData empty = payload(QByteArray(7 * 4, '\0') + hex("00000000 000000 00000000"));
    // Pins the constant to the real layout: seven empty texts with 4 bytes of count each make 28,
    // then 4 for the quality, 3 flags and 4 for the priority, 39 together. nextArgCount relies on
    // such minimum sizes; one that is too large would refuse valid lists.
    QCOMPARE(empty.getPacketlength(), long(CmdData::kMinNetworkDescriptionBytes));
    QVERIFY(empty.nextArgNetworkDescription().SSID.isEmpty());
}

void TestCmdData::failedReadLeavesPayload_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<std::function<void(CmdData&)>>("read");

    using F = std::function<void(CmdData&)>;
    QTest::newRow("string with fewer bytes than its count")
        << hex("05000000 414243") << F([](CmdData& c) { c.nextArgString(); });
    QTest::newRow("string with only part of its count") << hex("0500") << F([](CmdData& c) { c.nextArgString(); });
    QTest::newRow("string32 with 1 of 2 values")
        << hex("02000000 41000000") << F([](CmdData& c) { c.nextArgString32(); });
    // The ID A can be read in full, and the failure comes in the text, which promises 5 bytes and
    // has 2. The reader has to give the ID back as well, or a second attempt would start in the
    // middle of the tag.
    QTest::newRow("tag whose text is cut") << hex("01000000 41 05000000 4243")
                                           << F([](CmdData& c) { c.nextArgTag(); });
    QTest::newRow("tag32 whose text is cut") << hex("01000000 41 01000000 4200")
                                             << F([](CmdData& c) { c.nextArgTag32(); });
    QTest::newRow("time of 5 bytes") << hex("7b040f0a1e") << F([](CmdData& c) { c.nextArgTime(); });
    QTest::newRow("orientation of 8 bytes") << hex("0100020003000400") << F([](CmdData& c) { c.nextArgAccelerationInfo(); });
    QTest::newRow("switches of 2 bytes") << hex("0101") << F([](CmdData& c) { c.nextArgPressureSwitchStatus(); });
    QTest::newRow("sample information of 34 bytes") << QByteArray(34, '\x01')
                                                    << F([](CmdData& c) { c.nextArgSampleInfo(); });
    QTest::newRow("error description cut in its text")
        << hex("03 d007 0200 7b040f0a1e00 00000000 05000000 4142")
        << F([](CmdData& c) { c.nextArgErrorDescription(); });
    // 37 bytes, two short of the 39 that an empty description needs. Everything up to the last
    // field reads well, so this is the longest stretch that has to be undone.
    QTest::newRow("network description without priority")
        << (QByteArray(7 * 4, '\0') + hex("00000000 000000 0000"))
        << F([](CmdData& c) { c.nextArgNetworkDescription(); });
    QTest::newRow("raw buffer longer than the rest") << hex("0102") << F([](CmdData& c) { c.nextArgBuffer(3); });
}

void TestCmdData::failedReadLeavesPayload()
{
    QFETCH(QByteArray, wire);
    QFETCH(std::function<void(CmdData&)>, read);
    CmdData in = payload(wire);
    // Short input is reported with one code by every reader in the table, and the payload is
    // compared whole afterwards.
    QCOMPARE(thrownBy([&] { read(in); }), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(in.getBuffer().toHex(' '), wire.toHex(' '));
}

void TestCmdData::counts_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<std::function<void(CmdData&)>>("read");
    QTest::addColumn<STATUS_T>("error");

    using F = std::function<void(CmdData&)>;
    QTest::newRow("string count -1") << hex("ffffffff 41") << F([](CmdData& c) { c.nextArgString(); })
                                     << STATUS_BAD_CMD_FORMAT;
    QTest::newRow("string count 0x7fffffff") << hex("ffffff7f 41") << F([](CmdData& c) { c.nextArgString(); })
                                             << STATUS_BAD_CMD_FORMAT;
    QTest::newRow("string32 count -1") << hex("ffffffff 41000000") << F([](CmdData& c) { c.nextArgString32(); })
                                       << STATUS_BAD_CMD_FORMAT;
    // 0x40000001 values of 4 bytes are 0x100000004 bytes. Cut to 32 bits that is 4, just the
    // number of bytes present, so the size check must not multiply in 32 bits.
    QTest::newRow("string32 count 0x40000001 (wraps to 4 bytes if multiplied)")
        << hex("01000040 41000000") << F([](CmdData& c) { c.nextArgString32(); }) << STATUS_BAD_CMD_FORMAT;
    QTest::newRow("buffer of -1 bytes") << hex("41") << F([](CmdData& c) { c.nextArgBuffer(-1); })
                                        << STATUS_BAD_CMD_FORMAT;
    // nextArgCount is told the least one entry can take and refuses a count whose entries cannot
    // fit in the rest of the payload. The 40 bytes behind the count show that a negative count is
    // refused although data is there.
    QTest::newRow("list count -1") << hex("ffffffff") + QByteArray(40, 'x')
                                   << F([](CmdData& c) { c.nextArgCount(CmdData::kMinErrorDescriptionBytes); })
                                   << STATUS_BAD_CMD_FORMAT;
    QTest::newRow("list count 0x7fffffff")
        << hex("ffffff7f") + QByteArray(40, 'x')
        << F([](CmdData& c) { c.nextArgCount(CmdData::kMinNetworkDescriptionBytes); }) << STATUS_BAD_CMD_FORMAT;
    QTest::newRow("unsigned count above 2^31 read as a count")
        << hex("00000080") << F([](CmdData& c) { c.nextArgCount(CmdData::kMinEntityChangeBytes); })
        << STATUS_BAD_CMD_FORMAT;
    // The limit from both sides: one byte less than two minimum entries is refused, and exactly
    // two are accepted in the next row. Changing the comparison from less to less or equal would
    // break one of them.
    QTest::newRow("two errors but room for one")
        << hex("02000000") + QByteArray(CmdData::kMinErrorDescriptionBytes * 2 - 1, '\0')
        << F([](CmdData& c) { c.nextArgCount(CmdData::kMinErrorDescriptionBytes); }) << STATUS_BAD_CMD_FORMAT;
    QTest::newRow("two errors with room for two")
        << hex("02000000") + QByteArray(CmdData::kMinErrorDescriptionBytes * 2, '\0')
        << F([](CmdData& c) { QCOMPARE(c.nextArgCount(CmdData::kMinErrorDescriptionBytes), 2); }) << STATUS_T(0);
    QTest::newRow("zero count with nothing behind")
        << hex("00000000") << F([](CmdData& c) { QCOMPARE(c.nextArgCount(CmdData::kMinJobRecordBytes), 0); })
        << STATUS_T(0);
}

void TestCmdData::counts()
{
    QFETCH(QByteArray, wire);
    QFETCH(std::function<void(CmdData&)>, read);
    QFETCH(STATUS_T, error);
    CmdData in = payload(wire);
    QCOMPARE(thrownBy([&] { read(in); }), error);
    // A refused count must still be in the payload. An accepted one has been consumed, so the
    // comparison would not hold there.
    if (error != 0)
        QCOMPARE(in.getBuffer(), wire);
}

void TestCmdData::jobDescriptionWritten()
{
    Job job;
    job.setDBIndex(3);
    job.setName(QStringLiteral("J1"));
    job.setDisplayName(QStringLiteral("Door"));
    // One level turns into three tags on the wire: Make with the name, MakeId with the ID, and
    // DisplayMake with the display name in the 32-bit list. The tag names are built from
    // filterName.
    TAG_ENTRY_DATA_T make;
    make.filterName = QStringLiteral("Make");
    make.id = QStringLiteral("12");
    make.nameHash.insert(QStringLiteral("default"), QStringLiteral("Ford"));
    make.displayName = QStringLiteral("Ford");
    job.setTagData(TAG_STATE_1, make);
    job.setNotes(QStringLiteral("n"));
    job.setJobSize(5);
    job.setFileID(QStringLiteral("local_1"));

    CmdData out;
    out.appendJobDescription(job);
    // Written out by hand without str8 and le32, so a mistake in those helpers cannot hide one in
    // the codec. The job was given no averaging mode and goes out as DEV_MODE, with 00 as closing
    // byte.
    const QByteArray wire = hex("03000000"                                   // database index
                                "02000000 4a31"                              // name J1
                                "02000000"                                   // two 8-bit tags
                                "04000000 4d616b65 04000000 466f7264"        // Make = Ford
                                "06000000 4d616b654964 02000000 3132"        // MakeId = 12
                                "03000000"                                   // three 32-bit tags
                                "0b000000 446973706c61794e616d65"            // DisplayName
                                "04000000 44000000 6f000000 6f000000 72000000" // = Door
                                "0b000000 446973706c61794d616b65"            // DisplayMake
                                "04000000 46000000 6f000000 72000000 64000000" // = Ford
                                "0c000000 446973706c61794e6f746573"          // DisplayNotes
                                "01000000 6e000000"                          // = n
                                "05"                                         // size
                                "07000000 6c6f63616c5f31"                    // local_1
                                "08000000 4445565f4d4f4445"                  // DEV_MODE
                                "00");
    QCOMPARE(out.getBuffer().toHex(' '), wire.toHex(' '));
}

void TestCmdData::jobDescriptionSize_data()
{
    QTest::addColumn<bool>("readFromRecord");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("sent");

    QTest::newRow("0, the mode's default") << false << 0 << 0;
    QTest::newRow("5 as set") << false << 5 << 5;
    QTest::newRow("255, the most one byte holds") << false << 255 << 255;
    // The size has one byte in the description. 256 would wrap to 0, which stands for the default
    // of the mode; 300 would wrap to 44 and 499 to 243. Larger sizes are held at 255 instead.
    QTest::newRow("256 held, not wrapped to 0") << false << 256 << 255;
    QTest::newRow("300 held, not wrapped to 44") << false << 300 << 255;
    QTest::newRow("499 held, not wrapped to 243") << false << 499 << 255;
    QTest::newRow("read as 499, written back held") << true << 499 << 255;
    QTest::newRow("read as 200, written back as read") << true << 200 << 200;
    QTest::newRow("read as -1, written back as no size") << true << -1 << 0;
}

// A job read from the service and then renamed or copied goes back through
// the description: its size must never come back smaller than the byte holds.
void TestCmdData::jobDescriptionSize()
{
    QFETCH(bool, readFromRecord);
    QFETCH(int, size);
    QFETCH(int, sent);

    Job job;
    if (readFromRecord) {
        // The description says 4 and the record tail gives the size under test. The tail comes
        // later and wins, so the job holds a size that may be above what the description's byte
        // can carry.
        CmdData in = payload(description("NONE", 4) + le32(0) + recordTail(2001, "NONE", size, 5, 0));
        in.nextArgJobInfo(job);
        job.setName(QStringLiteral("Renamed"));
    } else {
        job.setName(QStringLiteral("J"));
        job.setJobSize(unsigned(size));
    }

    CmdData out;
    out.appendJobDescription(job);
    // Fields can only be reached by reading those before them: index, name, 8-bit tags, 32-bit
    // tags, then size. The tag loops call nextArgCount once, in the initialiser, as each call
    // consumes a count.
    out.nextArg_si32();
    out.nextArgString();
    for (int n = out.nextArgCount(CmdData::kMinTagBytes); n > 0; --n)
        out.nextArgTag();
    for (int n = out.nextArgCount(CmdData::kMinTagBytes); n > 0; --n)
        out.nextArgTag32();
    QCOMPARE(int(out.nextArg_ui8()), sent);
    // The file ID reads correctly only if the size took exactly one byte.
    QCOMPARE(out.nextArgString(), job.getFileID());
}

void TestCmdData::jobDescriptionSplitsNonAsciiTags()
{
    Job job;
    job.setName(QStringLiteral("J"));
    TAG_ENTRY_DATA_T make;
    make.filterName = QStringLiteral("Make");
    make.id = QStringLiteral("4");
    // The name has an e with diaeresis and the display name is C, so the two cannot be confused:
    // the Make tag must carry the default entry of nameHash.
    make.nameHash.insert(QStringLiteral("default"), QStringLiteral("Citro\u00ebn"));
    make.displayName = QStringLiteral("C");
    job.setTagData(TAG_STATE_2, make);
    job.setJobAveragingMode(JOB_AVG_MODE_SMC);

    CmdData out;
    out.appendJobDescription(job);
    out.nextArg_si32();
    out.nextArgString();
    // Make is not plain ASCII and moves to the 32-bit list, so MakeId stands alone in the first
    // list and the second has three entries. Both counts must follow the move. No notes were set
    // and no DisplayNotes tag is sent, while DisplayName is sent even though the test sets none.
    QCOMPARE(out.nextArgCount(CmdData::kMinTagBytes), 1);
    QCOMPARE(out.nextArgTag().tagID, QStringLiteral("MakeId"));
    QCOMPARE(out.nextArgCount(CmdData::kMinTagBytes), 3);
    QCOMPARE(out.nextArgTag32().tagID, QStringLiteral("DisplayName"));
    const TAG_ITEM_T wide = out.nextArgTag32();
    QCOMPARE(wide.tagID, QStringLiteral("Make"));
    QCOMPARE(wide.tagText, QStringLiteral("Citro\u00ebn"));
    QCOMPARE(out.nextArgTag32().tagID, QStringLiteral("DisplayMake"));
    out.nextArg_ui8();
    out.nextArgString();
    QCOMPARE(out.nextArgString(), QStringLiteral("SMC"));
    QCOMPARE(out.nextArg_ui8(), 0);
    QCOMPARE(out.getPacketlength(), 0L);
}

void TestCmdData::jobDescriptionRead()
{
    // The source of level names is shared by all jobs in the process. Without it the reader could
    // not tell that the tag Make belongs to TAG_STATE_1.
    Job::setTagLevelNameSource(&TestCmdData::levelName);
    const QByteArray tags = le32(2) + str8("Make") + str8("Ford") + str8("MakeId") + str8("12")
        + le32(2) + str8("DisplayName") + hex("03000000 54000000 fc000000 72000000") // T\u00fcr
        + str8("DisplayMake") + hex("01000000 46000000");
    // The mode text has blanks and small letters, and it must still count as AVERAGE. Together
    // with size 5 that gives JOB_AVG_MODE_SIMPLE_5.
    CmdData in = payload(description(" average ", 5, tags) + hex("aa"));
    Job job;
    in.nextArgJobDescription(job);
    // Put back before the comparisons, because a failing QCOMPARE leaves the function at once and
    // the later tests would inherit the name source.
    Job::setTagLevelNameSource({});

    QCOMPARE(in.getBuffer(), hex("aa"));
    QCOMPARE(job.getDBIndex(), 9);
    QCOMPARE(job.getName(), QStringLiteral("J9"));
    QCOMPARE(job.getJobSize(), 5u);
    QCOMPARE(job.getFileID(), QStringLiteral("web_7"));
    QVERIFY(!job.getCreatedOnInstrument());
    QCOMPARE(job.getMaxSamples(), 8);
    QCOMPARE(job.getJobAveragingMode(), JOB_AVG_MODE_SIMPLE_5);
    QCOMPARE(job.getDisplayName(), QStringLiteral("T\u00fcr"));
    const TAG_ENTRY_DATA_T level = job.getTagData(TAG_STATE_1);
    QCOMPARE(level.filterName, QStringLiteral("Make"));
    QCOMPARE(level.id, QStringLiteral("12"));
    QCOMPARE(level.nameHash.value(QStringLiteral("default")), QStringLiteral("Ford"));
    QCOMPARE(level.displayName, QStringLiteral("F"));
}

void TestCmdData::jobDescriptionMode_data()
{
    QTest::addColumn<QByteArray>("modeText");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("mode");

    QTest::newRow("smc in small letters with blanks") << QByteArray(" smc ") << 4 << int(JOB_AVG_MODE_SMC);
    QTest::newRow("AVERAGE of 5") << QByteArray("AVERAGE") << 5 << int(JOB_AVG_MODE_SIMPLE_5);
    // AVERAGE is split by the size: 5 gives the mode for five, while 3 and 4 give the one for
    // three. Text that is not known, empty text included, ends as no averaging and raises no
    // error.
    QTest::newRow("AVERAGE of 4 counts as 3") << QByteArray("AVERAGE") << 4 << int(JOB_AVG_MODE_SIMPLE_3);
    QTest::newRow("AVERAGE of 3") << QByteArray("AVERAGE") << 3 << int(JOB_AVG_MODE_SIMPLE_3);
    QTest::newRow("DEV_MODE") << QByteArray("DEV_MODE") << 5 << int(JOB_AVG_MODE_GUI);
    QTest::newRow("NONE") << QByteArray("NONE") << 5 << int(JOB_AVG_MODE_NONE);
    QTest::newRow("unknown text") << QByteArray("SIMPLE") << 5 << int(JOB_AVG_MODE_NONE);
    QTest::newRow("empty text") << QByteArray() << 5 << int(JOB_AVG_MODE_NONE);
}

void TestCmdData::jobDescriptionMode()
{
    QFETCH(QByteArray, modeText);
    QFETCH(int, size);
    CmdData in = payload(description(modeText, size));
    Job job;
    in.nextArgJobDescription(job);
    QTEST(int(job.getJobAveragingMode()), "mode");
}

void TestCmdData::jobRecord()
{
    // A record is a description, a count with its samples, and the tail. Size 6 and maximum 12 in
    // the tail replace the 4 and 8 of the description. The three z bytes must be dropped, which
    // leaves bb.
    CmdData in = payload(description("SMC", 4) + le32(2) + sampleInfoBytes(70) + sampleInfoBytes(71)
                         + recordTail(2002, "SMC", 6, 12, 3) + hex("bb"));
    Job job;
    // The job starts with notes and one sample. The record has no notes and two samples, so
    // leftovers would show as text here or as a third sample.
    job.setNotes(QStringLiteral("from before"));
    job.addSample(Sample());
    in.nextArgJobInfo(job);

    QCOMPARE(in.getBuffer(), hex("bb"));
    QCOMPARE(job.getName(), QStringLiteral("J9"));
    QCOMPARE(job.getNotes(), QString()); // cleared first
    QCOMPARE(job.getNumSamples(), 2u);
    QCOMPARE(job.getSample(0).getSampleInfo().dbIndex, 70);
    QCOMPARE(job.getSample(1).getSampleInfo().dbIndex, 71);
    QCOMPARE(job.getSample(1).getSampleInfo().temperature, 25.0f);
    QCOMPARE(job.getSample(1).getSampleInfo().pressureStatus.Switch3, 1u);
    QCOMPARE(job.getJobState(), 2002);
    QCOMPARE(job.getJobSize(), 6u);
    QCOMPARE(job.getMaxSamples(), 12);
    QCOMPARE(job.getJobAveragingMode(), JOB_AVG_MODE_SMC);
}

void TestCmdData::jobRecordMode_data()
{
    QTest::addColumn<QByteArray>("firstText");
    QTest::addColumn<QByteArray>("secondText");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("mode");

    // The second mode text counts only when the first was DEV_MODE. Its AVERAGE is stricter than
    // the one in the description: a size of 4 gives no averaging here, against the mode for three
    // there.
    QTest::newRow("DEV_MODE then AVERAGE of 4 is none") << QByteArray("DEV_MODE") << QByteArray("AVERAGE") << 4
                                                        << int(JOB_AVG_MODE_NONE);
    QTest::newRow("DEV_MODE then AVERAGE of 3") << QByteArray("DEV_MODE") << QByteArray(" average") << 3
                                                << int(JOB_AVG_MODE_SIMPLE_3);
    QTest::newRow("DEV_MODE then AVERAGE of 5") << QByteArray("DEV_MODE") << QByteArray("AVERAGE") << 5
                                                << int(JOB_AVG_MODE_SIMPLE_5);
    QTest::newRow("DEV_MODE then SMC") << QByteArray("DEV_MODE") << QByteArray("Smc") << 5 << int(JOB_AVG_MODE_SMC);
    QTest::newRow("DEV_MODE twice stays GUI") << QByteArray("DEV_MODE") << QByteArray("DEV_MODE") << 5
                                              << int(JOB_AVG_MODE_GUI);
    QTest::newRow("DEV_MODE then unknown") << QByteArray("DEV_MODE") << QByteArray("X") << 5 << int(JOB_AVG_MODE_NONE);
    QTest::newRow("SMC is not decided again") << QByteArray("SMC") << QByteArray("AVERAGE") << 3 << int(JOB_AVG_MODE_SMC);
    // The description has already settled on the mode for three, so the NONE in the tail is not
    // looked at.
    QTest::newRow("AVERAGE of 4 from the description stays 3") << QByteArray("AVERAGE") << QByteArray("NONE") << 4
                                                               << int(JOB_AVG_MODE_SIMPLE_3);
}

void TestCmdData::jobRecordMode()
{
    QFETCH(QByteArray, firstText);
    QFETCH(QByteArray, secondText);
    QFETCH(int, size);
    // The same size goes into the description's byte and into the tail, so the row's result does
    // not depend on which of the two sizes is used.
    CmdData in = payload(description(firstText, size) + le32(0) + recordTail(2001, secondText, size, 5, 0));
    Job job;
    in.nextArgJobInfo(job);
    QTEST(int(job.getJobAveragingMode()), "mode");
    QCOMPARE(in.getPacketlength(), 0L);
}

void TestCmdData::jobRecordRejects_data()
{
    QTest::addColumn<QByteArray>("wire");

    QTest::newRow("dropped bytes missing") << description("SMC", 4) + le32(0) + le32(2001) + str8("SMC") + le32(4)
            + le32(5) + le32(3) + QByteArray(2, 'z');
    QTest::newRow("negative dropped count") << description("SMC", 4) + le32(0) + recordTail(2001, "SMC", 4, 5, -1);
    QTest::newRow("negative sample count") << description("SMC", 4) + le32(-1) + recordTail(2001, "SMC", 4, 5, 0);
    // A million samples of 35 bytes would need 35 million bytes, and there is one sample and a
    // short tail. The count has to be refused before samples are read or room is made for them.
    QTest::newRow("sample count larger than the bytes") << description("SMC", 4) + le32(1000000)
            + sampleInfoBytes(1) + recordTail(2001, "SMC", 4, 5, 0);
    QTest::newRow("huge sample count") << description("SMC", 4) + le32(0x7fffffff) + recordTail(2001, "SMC", 4, 5, 0);
    QTest::newRow("negative tag count") << description("SMC", 4, le32(-5) + le32(0)) + le32(0)
            + recordTail(2001, "SMC", 4, 5, 0);
    // A tag takes at least 8 bytes, two counts of empty texts. 0x20000000 times 8 is 0x100000000,
    // which is 0 in 32 bits, so a check that multiplied in 32 bits would let this count through.
    QTest::newRow("huge 32-bit tag count") << description("SMC", 4, le32(0) + le32(0x20000000)) + le32(0)
            + recordTail(2001, "SMC", 4, 5, 0);
    // 30 of the sample's 35 bytes. The description and the count before it are valid, so the
    // failure comes late, when much of the record has been read.
    QTest::newRow("record cut in its last sample") << description("SMC", 4) + le32(1) + sampleInfoBytes(1).left(30);
}

void TestCmdData::jobRecordRejects()
{
    QFETCH(QByteArray, wire);
    CmdData in = payload(wire);
    Job job;
    // The job already has a name and a sample, and both must survive. A successful read clears the
    // job first, as jobRecord shows, so the clearing may not happen until the whole record has
    // proved readable.
    job.setName(QStringLiteral("Keep"));
    job.addSample(Sample());
    QCOMPARE(thrownBy([&] { in.nextArgJobInfo(job); }), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(in.getBuffer().toHex(' '), wire.toHex(' '));
    QCOMPARE(job.getName(), QStringLiteral("Keep"));
    QCOMPARE(job.getNumSamples(), 1u);
}

void TestCmdData::jobRecordSize_data()
{
    QTest::addColumn<int>("wireSize");
    QTest::addColumn<uint>("size");

    QTest::newRow("0 stays the mode's default") << 0 << 0u;
    QTest::newRow("12 as sent") << 12 << 12u;
    QTest::newRow("the largest job size as sent") << 499 << 499u;
    // Sizes above 499 are held at 499, and negative ones become 0, which is the same as no size
    // given.
    QTest::newRow("500 is the largest job size") << 500 << 499u;
    QTest::newRow("huge is the largest job size") << 0x7fffffff << 499u;
    QTest::newRow("-1 is no size") << -1 << 0u;
    // Written as a subtraction because 2147483648 does not fit an int. The literal would take a
    // wider type and no longer match the int column.
    QTest::newRow("the most negative is no size") << (-2147483647 - 1) << 0u;
}

// The targeting screen makes one label per sample a job needs: a size from
// the service can never ask for billions of them.
void TestCmdData::jobRecordSize()
{
    QFETCH(int, wireSize);
    CmdData in = payload(description("NONE", 4) + le32(0) + recordTail(2001, "NONE", wireSize, 5, 0));
    Job job;
    in.nextArgJobInfo(job);
    QTEST(job.getJobSize(), "size");
    QCOMPARE(job.getJobAveragingMode(), JOB_AVG_MODE_NONE);
    QCOMPARE(in.getPacketlength(), 0L);
}

void TestCmdData::sampleInfoCalibrationStatus_data()
{
    QTest::addColumn<int>("wire");
    QTest::addColumn<int>("status");

    QTest::newRow("good") << 0 << int(CALIBRATION_STATUS_GOOD);
    QTest::newRow("required") << 3 << int(CALIBRATION_STATUS_REQUIRED);
    QTest::newRow("4 unknown asks for a calibration") << 4 << int(CALIBRATION_STATUS_REQUIRED);
    // 252 is fc, or -4 as a signed byte. It must be treated like the unknown 4 whichever way the
    // byte is read, so a sign slip cannot turn it into a valid status.
    QTest::newRow("252 unknown asks for a calibration") << 252 << int(CALIBRATION_STATUS_REQUIRED);
}

// A byte outside the enumeration never becomes one of its values.
void TestCmdData::sampleInfoCalibrationStatus()
{
    QFETCH(int, wire);
    QByteArray bytes = sampleInfoBytes(5);
    // Offset of the calibration status: index 4, time 6, floats 12, orientation 9, which makes 31.
    // The switch compared below is the next byte and shows that the status took exactly one.
    bytes[31] = char(wire);
    CmdData in = payload(bytes);
    const SAMPLE_INFO_T info = in.nextArgSampleInfo();
    QTEST(int(info.calibrationStatus), "status");
    QCOMPARE(info.pressureStatus.Switch1, 1u);
    QCOMPARE(in.getPacketlength(), 0L);
}

// The class carries Q_OBJECT and is defined in a .cpp, so moc's output has to be included here at
// the end, after the class. Without it the slot table that Qt Test runs from would not be linked
// in.
VELMARIN_TEST_GUILESS_MAIN(TestCmdData)
#include "tst_cmddata.moc"

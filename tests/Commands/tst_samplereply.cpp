// The sample reply and the one-angle reply, read from payloads built here
// byte by byte as the service sends them.

#include "CmdData.h"
#include "MeasurementOutCommands.h"
#include "Sample.h"
#include "StringTables.h"
#include "TestSupport.h"

#include <QTest>

#include <limits>

namespace {

// Builds a reply payload in wire order.
class Reply
{
public:
    // Like the other writers, it appends to the payload and returns the builder, so the order of
    // the chained calls is the order of the bytes. A field left out or swapped shifts everything
    // after it.
    Reply& text(const QString& t)
    {
        m_p.appendString(t);
        return *this;
    }
    Reply& si8(int v)
    {
        // The cast keeps the low eight bits: a file id of -3 goes out as the byte FD.
        m_p.append_si8(static_cast<signed char>(v));
        return *this;
    }
    Reply& u16(int v)
    {
        m_p.append_ui16(static_cast<unsigned short>(v));
        return *this;
    }
    Reply& si32(long v)
    {
        m_p.append_si32(v);
        return *this;
    }
    Reply& f32(float v)
    {
        m_p.append_f32(v);
        return *this;
    }
    Reply& bytes(const QByteArray& b)
    {
        // Adds the raw bytes without a length. A caller that needs one writes it first, as
        // picture() does.
        m_p.appendBuffer(b);
        return *this;
    }
    // dbIndex 42, 2024-03-05 14:30:10, temperature 24.5, orientation 1 2 3 4 5,
    // calibration warning, switches 1 0 1.
    Reply& sampleInfo()
    {
        si32(42);
        // The six bytes are year minus 1900, month counted from 0, day, hour, minute and second:
        // 7C is 124 for 2024, 02 is March, and 0E 1E 0A is 14:30:10.
        bytes(QByteArray::fromHex("7C02050E1E0A"));
        // The temperature is the third of three floats; the two before it are sent as zero.
        f32(0.0f).f32(0.0f).f32(24.5f);
        for (int v : {1, 2, 3, 4})
            m_p.append_si16(short(v));
        // The fifth orientation value is a single byte, unlike the four 16-bit ones before it.
        m_p.append_ui8(5);
        m_p.append_ui8(char(CALIBRATION_STATUS_WARNING));
        m_p.append_ui8(1);
        m_p.append_ui8(0);
        m_p.append_ui8(1);
        return *this;
    }
    Reply& header(const QString& jobFile = QStringLiteral("web_0007"), int fileId = 3)
    {
        // Everything up to the image count. Each test goes on with the number of images, the image
        // entries, the number of curves and the curves.
        return text(jobFile).si8(fileId).sampleInfo();
    }
    Reply& texture(float base)
    {
        text(QStringLiteral("metallic"));
        // Eleven floats rising by one, so each field shows its position: with base 1.5 the first
        // is 1.5, the sixth 6.5 and the last 11.5.
        for (int i = 0; i < 11; ++i)
            f32(base + float(i));
        return *this;
    }
    Reply& picture(int width, int height, const QByteArray& pixels)
    {
        // The size field comes from the pixel data and not from width and height, so it always
        // agrees with the bytes that follow.
        return u16(width).u16(height).si32(pixels.size()).bytes(pixels);
    }
    // A reflectance block of n values: 0.01, 0.02, ...
    Reply& curveBlock(int n, long kind = 0)
    {
        // With the usual 31 values the block runs from 400 to 700 in steps of 10, and the last
        // value is 0.31. With n = 0 it is only the header, ending in a count of 0.
        si32(kind).f32(400.0f).f32(10.0f).si32(n);
        for (int i = 0; i < n; ++i)
            f32(0.01f * float(i + 1));
        return *this;
    }
    // Kind 3 fills L*, a* and b*, kind 4 fills L*, C* and h°. The layout is the same for both, so
    // only the kind decides where the last two floats land.
    Reply& colourBlock(long kind, float l, float x, float y) { return si32(kind).si32(9).si32(0).f32(l).f32(x).f32(y); }

    // Returned by value, so each read consumes a packet of its own and not the builder's.
    CmdData packet() const { return m_p; }

private:
    CmdData m_p;
};

// Sized by the constant in Sample, so the picture keeps the length Sample expects if that constant
// changes.
QByteArray thumbnailBytes() { return QByteArray(Sample::kThumbnailSourceBytes, char(0x7F)); }

// Turns the status thrown by the reader into a return value. Whatever was stored before the throw
// stays in the sample, which replyCutShortKeepsWhatCameBefore relies on.
STATUS_T readInto(const Reply& r, Sample& sample)
{
    CmdData packet = r.packet();
    try {
        readSampleReply(packet, sample);
    } catch (STATUS_T status) {
        return status;
    }
    // A read that ends normally but leaves bytes behind counts as an error here. Every STATUS_OK
    // in these tests therefore also proves that the whole payload was consumed.
    return packet.getPacketlength() == 0 ? STATUS_OK : STATUS_DATA_INVALID_LENGTH;
}

// Does the same for the one-angle reader, including the check for leftover bytes.
STATUS_T readAngle(const Reply& r, IMAGE_CHANNEL_CONTENT_TYPE wanted, AngleContent& content)
{
    CmdData packet = r.packet();
    try {
        readAngleReply(packet, wanted, content);
    } catch (STATUS_T status) {
        return status;
    }
    return packet.getPacketlength() == 0 ? STATUS_OK : STATUS_DATA_INVALID_LENGTH;
}

} // namespace

// hostileCounts_data puts whole replies into a table column, which needs Reply as a metatype. That
// in turn needs it to be copyable and default-constructible.
Q_DECLARE_METATYPE(Reply)

class tst_SampleReply : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        StringTables::instance()->Init();
    }

    void wholeReplyFillsTheSample();
    void reflectanceBlockLength_data();
    void reflectanceBlockLength();
    void valuesThatAreNotNumbersBecomeZero();
    void blockKindCountsItsLow16Bits();
    void unknownAngleIsReadAndNotStored();
    void imageEntryKindsInTheWholeReply();
    void replyCutShortKeepsWhatCameBefore();
    void hostileCounts_data();
    void hostileCounts();
    void angleReplyKeepsOnlyTheKindAsked_data();
    void angleReplyKeepsOnlyTheKindAsked();
    void angleReplyWithoutEntryIsBroken();
};

void tst_SampleReply::wholeReplyFillsTheSample()
{
    Reply r;
    r.header(QStringLiteral("web_0007"), -3);
    r.si32(2);
    // An image entry is the angle name, a 32-bit number, the kind and then the content that
    // belongs to that kind.
    r.text(QStringLiteral("r15as45")).si32(0).si32(IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL).picture(56, 78, thumbnailBytes());
    r.text(QStringLiteral("R15AS15")).si32(0).si32(IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE).texture(1.5f);
    // One curve with three blocks: the reflectance values, then the two colour blocks.
    r.si32(1).text(QStringLiteral("r45as-15")).si32(3);
    r.curveBlock(31).colourBlock(3, 50.5f, -10.25f, 20.75f).colourBlock(4, 51.5f, 22.5f, 116.25f);

    Sample sample;
    QCOMPARE(readInto(r, sample), STATUS_OK);
    QCOMPARE(sample.getJobFileId(), QStringLiteral("web_0007"));
    // The file id is a signed byte on the wire and is sign-extended when stored, so -3 comes back
    // as 0xFFFFFFFD.
    QCOMPARE(sample.getFileID(), 0xFFFFFFFDu);
    const SAMPLE_INFO_T info = sample.getSampleInfo();
    QCOMPARE(info.dbIndex, 42);
    QCOMPARE(info.timeStamp, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 10), Qt::LocalTime));
    QCOMPARE(info.temperature, 24.5f);
    QCOMPARE(info.accelerationInfo.OrientationPosition, 4);
    QCOMPARE(info.calibrationStatus, CALIBRATION_STATUS_WARNING);
    QCOMPARE(info.pressureStatus.Switch3, 1u);

    QVERIFY(!sample.getSampleThumbnail(IMAGE_45).isNull());
    // No picture was sent for this angle, only a texture, so its thumbnail has to stay null.
    QVERIFY(sample.getSampleThumbnail(IMAGE_15).isNull());
    QVERIFY(sample.hasTexture(IMAGE_15)); // service names match ignoring case
    const TEXTURE_T t = sample.getTexture(IMAGE_15);
    QCOMPARE(t.description, QStringLiteral("metallic"));
    QCOMPARE(t.simpleCoarseness, 1.5);
    QCOMPARE(t.sparkleGrade, 6.5);
    QCOMPARE(t.res4, 11.5);

    QCOMPARE(sample.getNumAngleCurves(), 1u);
    // The value was widened from a 32-bit float. A plain 0.01 would differ from it by more than
    // QCOMPARE allows for doubles.
    QCOMPARE(sample.getRefl(REFL_D45_NEG_15, WAVELENGTH_400), double(0.01f));
    QCOMPARE(sample.getRefl(REFL_D45_NEG_15, WAVELENGTH_700), double(0.31f));
    const LABCH_T v = sample.getLabch(REFL_D45_NEG_15);
    // L* comes from both blocks; the L*C*h° block, read last, wins.
    QCOMPARE(v.l, 51.5);
    QCOMPARE(v.a, -10.25);
    QCOMPARE(v.b, 20.75);
    QCOMPARE(v.c, 22.5);
    QCOMPARE(v.h, 116.25);
    QVERIFY(sample.isColorFilledIn());
}

void tst_SampleReply::reflectanceBlockLength_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("at700");

    QTest::newRow("31 values") << 31 << double(0.31f);
    QTest::newRow("33 values: the first 31 kept, all consumed") << 33 << double(0.31f);
    // 29 values reach only 400 + 28 * 10 = 680, so nothing was sent for 700.
    QTest::newRow("29 values: the rest 0") << 29 << 0.0;
    QTest::newRow("no values") << 0 << 0.0;
}

void tst_SampleReply::reflectanceBlockLength()
{
    QFETCH(int, count);
    QFETCH(double, at700);
    Reply r;
    r.header().si32(0).si32(1).text(QStringLiteral("r45as-15")).si32(2);
    // The colour block behind the curve shows whether the reader took exactly count values: one
    // too many or too few would shift these numbers.
    r.curveBlock(count).colourBlock(3, 40.0f, 1.0f, 2.0f);

    Sample sample;
    QCOMPARE(readInto(r, sample), STATUS_OK);
    QCOMPARE(sample.getRefl(REFL_D45_NEG_15, WAVELENGTH_700), at700);
    // With no values sent there is no first value to compare.
    if (count > 0)
        QCOMPARE(sample.getRefl(REFL_D45_NEG_15, WAVELENGTH_400), double(0.01f));
    // The block after it is read in step.
    QCOMPARE(sample.getLab(REFL_D45_NEG_15).l, 40.0);
    QCOMPARE(sample.getLab(REFL_D45_NEG_15).b, 2.0);
}

void tst_SampleReply::valuesThatAreNotNumbersBecomeZero()
{
    Reply r;
    r.header().si32(0).si32(1).text(QStringLiteral("r45as-15")).si32(1);
    // The two floats that curveBlock fills with 400 and 10 are zero here, yet the values still
    // land at the usual wavelengths. The position in the block decides the wavelength, not these
    // floats.
    r.si32(0).f32(0.0f).f32(0.0f).si32(31);
    for (int i = 0; i < 31; ++i) {
        float v = 0.5f;
        if (i == 3)
            v = std::numeric_limits<float>::quiet_NaN();
        if (i == 4)
            v = std::numeric_limits<float>::infinity();
        r.f32(v);
    }
    Sample sample;
    QCOMPARE(readInto(r, sample), STATUS_OK);
    // Index 3 is 400 + 3 * 10 = 430 and holds the NaN, and index 4 is 440 with the infinity. The
    // 0.5 at 450 shows that the values after them are kept.
    QCOMPARE(sample.getRefl(REFL_D45_NEG_15, WAVELENGTH_430), 0.0);
    QCOMPARE(sample.getRefl(REFL_D45_NEG_15, WAVELENGTH_440), 0.0);
    QCOMPARE(sample.getRefl(REFL_D45_NEG_15, WAVELENGTH_450), 0.5);
}

void tst_SampleReply::blockKindCountsItsLow16Bits()
{
    Reply r;
    r.header().si32(0).si32(1).text(QStringLiteral("r45as-15")).si32(3);
    // 0x00070003 has 3 in its low 16 bits, so it is read as an L*a*b* block.
    r.colourBlock(0x00070003, 61.0f, 5.0f, 6.0f);
    r.colourBlock(0x7FFF0004, 61.0f, 7.8f, 50.2f);
    // The low half is 0, which makes this a reflectance block. It comes after the colour blocks
    // here, so the reader has to go by the kind and not by a fixed order.
    r.curveBlock(31, 0x00010000);
    Sample sample;
    QCOMPARE(readInto(r, sample), STATUS_OK);
    QCOMPARE(sample.getLab(REFL_D45_NEG_15).a, 5.0);
    QCOMPARE(sample.getLch(REFL_D45_NEG_15).c, double(7.8f));
    QCOMPARE(sample.getRefl(REFL_D45_NEG_15, WAVELENGTH_410), double(0.02f));
}

void tst_SampleReply::unknownAngleIsReadAndNotStored()
{
    Reply r;
    r.header().si32(1);
    // The angle is unknown, but its texture still has to be read to the end, or the curve count
    // behind it would be taken from the wrong bytes.
    r.text(QStringLiteral("r15as99")).si32(0).si32(IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE).texture(9.0f);
    r.si32(3);
    r.text(QStringLiteral("r45as-15")).si32(1).colourBlock(3, 10.0f, 0.0f, 0.0f);
    // The unknown curve sits between two known ones and carries both kinds of block, so a slip in
    // skipping it would spoil r45as15.
    r.text(QStringLiteral("r45as999")).si32(2).curveBlock(31).colourBlock(3, 99.0f, 99.0f, 99.0f);
    r.text(QStringLiteral("r45as15")).si32(1).colourBlock(3, 30.0f, 0.0f, 0.0f);
    Sample sample;
    QCOMPARE(readInto(r, sample), STATUS_OK);
    for (int a = 0; a < NUM_OF_IMAGE_ANGLES; ++a)
        QVERIFY(!sample.hasTexture(IMAGE_ANGLE_T(a)));
    // Counts the curves in the reply, the unknown one included, and not those that were stored.
    QCOMPARE(sample.getNumAngleCurves(), 3u);
    QCOMPARE(sample.getLab(REFL_D45_NEG_15).l, 10.0);
    QCOMPARE(sample.getLab(REFL_D45_15).l, 30.0);
    // Nothing of the unknown curve landed anywhere.
    QCOMPARE(sample.getLab(REFL_D45_25).l, 0.0);
    QCOMPARE(sample.getRefl(REFL_D45_NEG_15, WAVELENGTH_400), 0.0);
    QCOMPARE(sample.getRefl(REFL_D45_15, WAVELENGTH_400), 0.0);
}

void tst_SampleReply::imageEntryKindsInTheWholeReply()
{
    // Kind 4 and unknown kinds carry nothing the whole-sample read takes:
    // the next entry starts right after the kind.
    Reply r;
    r.header().si32(3);
    // The whole-sample read expects nothing after this kind. The one-angle read does take a
    // parameter list here, as angleReplyKeepsOnlyTheKindAsked shows.
    r.text(QStringLiteral("r15as-45")).si32(0).si32(IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE_PARAMETER);
    r.text(QStringLiteral("r15as-15")).si32(0).si32(77);
    // A real picture after the two empty entries proves that the reader was still in step.
    r.text(QStringLiteral("r15d")).si32(0).si32(IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL).picture(56, 78, thumbnailBytes());
    r.si32(0);
    Sample sample;
    QCOMPARE(readInto(r, sample), STATUS_OK);
    QVERIFY(!sample.getSampleThumbnail(IMAGE_DIFFUSE).isNull());
    QVERIFY(sample.getSampleThumbnail(IMAGE_NEG_45).isNull());
}

void tst_SampleReply::replyCutShortKeepsWhatCameBefore()
{
    Reply r;
    r.header().si32(0).si32(2);
    r.text(QStringLiteral("r45as-15")).si32(1).colourBlock(3, 12.0f, 0.0f, 0.0f);
    // The second curve announces one block but stops after two of its three leading integers,
    // before any colour value.
    r.text(QStringLiteral("r45as15")).si32(1).si32(3).si32(9); // ends inside the block
    Sample sample;
    QCOMPARE(readInto(r, sample), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(sample.getJobFileId(), QStringLiteral("web_0007"));
    QCOMPARE(sample.getLab(REFL_D45_NEG_15).l, 12.0);
    // The flag stays false after a broken read even though one curve was stored complete;
    // wholeReplyFillsTheSample expects it to be true after a full one.
    QVERIFY(!sample.isColorFilledIn());
}

void tst_SampleReply::hostileCounts_data()
{
    QTest::addColumn<Reply>("reply");
    Reply negativeImages;
    negativeImages.header().si32(-1).si32(0);
    QTest::newRow("negative image count") << negativeImages;
    Reply hugeCurves;
    hugeCurves.header().si32(0).si32(0x7FFFFFFF);
    QTest::newRow("curve count beyond the payload") << hugeCurves;
    Reply hugeValues;
    // 1 << 28 floats would need 1 GiB, while the payload ends right after the count.
    hugeValues.header().si32(0).si32(1).text(QStringLiteral("r45as15")).si32(1).si32(0).f32(0).f32(0).si32(1 << 28);
    QTest::newRow("value count beyond the payload") << hugeValues;
    Reply negativePicture;
    // Written field by field because picture() takes the size from the data and cannot produce a
    // negative one.
    negativePicture.header().si32(1).text(QStringLiteral("r15as15")).si32(0).si32(2).u16(56).u16(78).si32(-5);
    QTest::newRow("negative picture size") << negativePicture;
}

void tst_SampleReply::hostileCounts()
{
    QFETCH(Reply, reply);
    Sample sample;
    // Each bad count has to end in a format error, the same status as a reply cut short.
    QCOMPARE(readInto(reply, sample), STATUS_BAD_CMD_FORMAT);
}

void tst_SampleReply::angleReplyKeepsOnlyTheKindAsked_data()
{
    QTest::addColumn<int>("sentKind");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<bool>("kept");

    const int image = IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL;
    const int texture = IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE;
    const int parameters = IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE_PARAMETER;
    QTest::newRow("image asked, image sent") << image << image << true;
    QTest::newRow("texture asked, texture sent") << texture << texture << true;
    QTest::newRow("parameters asked, parameters sent") << parameters << parameters << true;
    // In the rows that are read past, the entry is well formed but of another kind. The read
    // succeeds and leaves the content empty.
    QTest::newRow("image asked, texture sent: read past") << texture << image << false;
    QTest::newRow("texture asked, image sent: read past") << image << texture << false;
    QTest::newRow("parameters asked, image sent: read past") << image << parameters << false;
}

void tst_SampleReply::angleReplyKeepsOnlyTheKindAsked()
{
    QFETCH(int, sentKind);
    QFETCH(int, wanted);
    QFETCH(bool, kept);
    // 236 * 292 pixels at three bytes each, 206736 bytes in all.
    const QByteArray pixels(236 * 292 * 3, char(0x33));
    Reply r;
    r.header().si32(1).text(QStringLiteral("r15as80")).si32(5).si32(sentKind);
    if (sentKind == IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL)
        r.picture(236, 292, pixels);
    else if (sentKind == IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE)
        r.texture(0.25f);
    else
        r.si32(2).text(QStringLiteral("SparkleGrade")).text(QStringLiteral("1.2")).f32(3.5f)
            .text(QStringLiteral("Graininess")).text(QStringLiteral("1.2")).f32(4.0f);
    // The curve count, zero here. It follows the image entry, so the reader has to consume the
    // whole entry, wanted or not, to find it.
    r.si32(0);

    AngleContent content;
    QCOMPARE(readAngle(r, IMAGE_CHANNEL_CONTENT_TYPE(wanted), content), STATUS_OK);
    // The content is filled only if the kind sent is also the kind asked for, and then only in its
    // own member.
    QCOMPARE(content.hasImage, kept && wanted == IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL);
    QCOMPARE(content.hasTexture, kept && wanted == IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE);
    QCOMPARE(content.parameters.size(), kept && wanted == IMAGE_CHANNEL_CONTENT_TYPE_TEXTURE_PARAMETER ? 2 : 0);
    if (content.hasImage)
        QCOMPARE(content.image, pixels);
    // The field is the fourth float of the texture, and the base is 0.25, so it is 0.25 + 3.
    if (content.hasTexture)
        QCOMPARE(content.texture.sparkleArea, 3.25);
    if (!content.parameters.isEmpty()) {
        // Looks at the second parameter, which comes out right only if the name, version and value
        // of the first were read at their full length.
        QCOMPARE(content.parameters.at(1).name, QStringLiteral("Graininess"));
        QCOMPARE(content.parameters.at(1).version, QStringLiteral("1.2"));
        QCOMPARE(content.parameters.at(1).value, 4.0f);
    }
}

void tst_SampleReply::angleReplyWithoutEntryIsBroken()
{
    Reply r;
    // No images and no curves. The whole-sample read accepts an image count of zero, but a reply
    // about one angle must contain an entry for it.
    r.header().si32(0).si32(0);
    AngleContent content;
    QCOMPARE(readAngle(r, IMAGE_CHANNEL_CONTENT_TYPE_THUMBNAIL, content), STATUS_BAD_CMD_FORMAT);
}

VELMARIN_TEST_GUILESS_MAIN(tst_SampleReply)
#include "tst_samplereply.moc"

/*
 * Feeds byte streams to the packet framer without a socket and checks how it cuts them into
 * packets. feed() plays the receiving side: it asks the framer how many bytes it wants, copies at
 * most that many to its write pointer, commits them and collects the events. The streams are built
 * by hand from a little-endian length, which counts its own four bytes, and the bytes that follow
 * it.
 */
#include "PacketFramer.h"
#include "TestSupport.h"

#include <QTest>

#include <vector>

namespace {

// Lowest byte first, whatever the byte order of the machine: 700000 is 0x000AAE60 and gives 60 ae
// 0a 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

struct Fed {
    QVector<PacketFramer::Event> events; // only the events other than NeedMore
    QVector<QByteArray> packets;
    int consumed = 0;
};

// Feeds stream in pieces of at most chunk bytes, as recv would hand them over.
Fed feed(PacketFramer& framer, const QByteArray& stream, int chunk)
{
    Fed out;
    int pos = 0;
    while (pos < stream.size()) {
        // Taking no more than wanted() keeps the bytes of the next packet out of the current one.
        // chunk must be above zero, or n would be zero and the loop would not end.
        const int n = std::min({framer.wanted(), chunk, int(stream.size() - pos)});
        memcpy(framer.writePointer(), stream.constData() + pos, size_t(n));
        pos += n;
        const PacketFramer::Event e = framer.commit(n);
        if (e != PacketFramer::NeedMore)
            out.events.append(e);
        // The bytes are copied at once, because the framer's buffer is written again by the next
        // round of the loop.
        if (e == PacketFramer::PacketComplete)
            out.packets.append(QByteArray(framer.packetData(), framer.packetSize()));
    }
    out.consumed = pos;
    return out;
}

} // namespace

class tst_PacketFramer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void splitsStream_data();
    void splitsStream();
    void oversizeIsDrainedExactly();
    void lengthBelowFourIsOutOfStep();
    void lengthOfFourIsAnEmptyPacket();
    void missingBytesCountsDown();
};

void tst_PacketFramer::splitsStream_data()
{
    QTest::addColumn<int>("chunk");
    // The length field itself may come in pieces of one to three bytes.
    QTest::newRow("one byte at a time") << 1;
    QTest::newRow("three bytes at a time") << 3;
    // Zero is replaced by 1 << 30 in the test, which leaves wanted() and the end of the stream as
    // the only limits.
    QTest::newRow("as much as wanted") << 0;
}

void tst_PacketFramer::splitsStream()
{
    QFETCH(int, chunk);
    // 16 is 4 for the length, 8 for the header and 4 for the status; the second packet has 4 more
    // for its payload.
    const QByteArray first = le32(16) + QByteArray::fromHex("0500000000000010") + le32(7);
    const QByteArray second = le32(20) + QByteArray::fromHex("0600000000000010") + le32(0) + "abcd";
    PacketFramer framer;
    const Fed fed = feed(framer, first + second, chunk > 0 ? chunk : 1 << 30);
    QCOMPARE(fed.events, (QVector<PacketFramer::Event> {PacketFramer::PacketComplete, PacketFramer::PacketComplete}));
    // The packet is handed out with its length field in front, so it equals the bytes fed in.
    QCOMPARE(fed.packets.value(0), first);
    QCOMPARE(fed.packets.value(1), second);
    QVERIFY(framer.atBoundary());
}

void tst_PacketFramer::oversizeIsDrainedExactly()
{
    // 700,000 announced: exactly that many bytes go, and the packet behind it is whole.
    const quint32 big = 700000;
    // The length includes its own field, so 699996 bytes follow it. One byte too many or too few
    // drained would spoil the packet behind.
    QByteArray oversize = le32(big) + QByteArray(int(big - 4), '\x5a');
    const QByteArray next = le32(16) + QByteArray::fromHex("0100000000000010") + le32(0);
    PacketFramer framer;
    const Fed fed = feed(framer, oversize + next, 1 << 30);
    QCOMPARE(fed.events, (QVector<PacketFramer::Event> {PacketFramer::OversizeDrained, PacketFramer::PacketComplete}));
    QCOMPARE(fed.packets.value(0), next);

    // Lengths at the limit are still packets.
    PacketFramer limit;
    // The limit itself is allowed, so the comparison in the framer must not turn a packet of
    // exactly this size away.
    const QByteArray largest = le32(PacketFramer::kMaxPacketBytes) + QByteArray(int(PacketFramer::kMaxPacketBytes - 4), '\x01');
    const Fed atLimit = feed(limit, largest, 1 << 30);
    QCOMPARE(atLimit.events, QVector<PacketFramer::Event> {PacketFramer::PacketComplete});
    QCOMPARE(atLimit.packets.value(0).size(), int(PacketFramer::kMaxPacketBytes));
}

void tst_PacketFramer::lengthBelowFourIsOutOfStep()
{
    // A length that counts its own four bytes cannot be below four, so such a value means that the
    // reader is not at the start of a packet.
    for (quint32 length : {0u, 1u, 3u}) {
        PacketFramer framer;
        const Fed fed = feed(framer, le32(length), 4);
        QCOMPARE(fed.events, QVector<PacketFramer::Event> {PacketFramer::LengthTooSmall});
    }
}

void tst_PacketFramer::lengthOfFourIsAnEmptyPacket()
{
    // Four is the smallest valid length: the packet is complete with its length field, and nothing
    // more may be waited for.
    PacketFramer framer;
    const Fed fed = feed(framer, le32(4), 4);
    QCOMPARE(fed.events, QVector<PacketFramer::Event> {PacketFramer::PacketComplete});
    QCOMPARE(fed.packets.value(0), le32(4));
}

void tst_PacketFramer::missingBytesCountsDown()
{
    PacketFramer framer;
    // 4 + 6 = 10 of the announced 20 bytes are fed, so 10 are missing. After reset() the framer
    // wants the 4 bytes of a new length field.
    feed(framer, le32(20) + QByteArray(6, 'x'), 64);
    QVERIFY(!framer.atBoundary());
    QCOMPARE(framer.missingBytes(), quint64(10));
    QCOMPARE(framer.wanted(), 10);
    framer.reset();
    QVERIFY(framer.atBoundary());
    QCOMPARE(framer.wanted(), 4);
}

VELMARIN_TEST_GUILESS_MAIN(tst_PacketFramer)
#include "tst_packetframer.moc"

#ifndef PACKETFRAMER_H
#define PACKETFRAMER_H

// Cuts the byte stream from the service into whole packets. It owns no
// socket and no clock, so the client's receive path and the fuzz target run
// the very same code: the caller reads at most wanted() bytes into
// writePointer() and reports how many arrived with commit().

#include "CmdData.h"

#include <QtGlobal>
#include <vector>

class PacketFramer
{
public:
    static constexpr quint32 kMaxPacketBytes = quint32(CmdData::kMaxPacketBytes);
    static constexpr int kDrainChunkBytes = 1024;
    static constexpr int kLengthFieldBytes = 4;

    enum Event {
        NeedMore,        // the packet is not complete yet
        PacketComplete,  // packetData()/packetSize() hold one whole packet
        OversizeDrained, // a packet longer than kMaxPacketBytes was read and dropped whole
        LengthTooSmall   // the length field cannot even cover itself: the stream is out of step
    };

    PacketFramer();
    PacketFramer(const PacketFramer&) = delete;
    PacketFramer& operator=(const PacketFramer&) = delete;

    // Back to the start of a packet (a new connection).
    void reset();

    char* writePointer();
    // How many bytes the current step takes at most; always above 0.
    int wanted() const;
    // n bytes (1 to wanted()) were written at writePointer().
    Event commit(int n);

    // No byte of the next packet has been taken yet.
    bool atBoundary() const { return m_state == ReadingLength && m_have == 0; }
    // The length field of the packet under way, once all four bytes are in.
    quint32 announcedLength() const { return m_length; }
    // Bytes of the packet under way still to come (0 while the length is incomplete).
    quint64 missingBytes() const;

    // Valid after PacketComplete until the next commit or reset.
    const char* packetData() const { return m_buffer.data(); }
    int packetSize() const { return int(m_length); }

    // Reads the little-endian length field at p.
    static quint32 lengthField(const char* p);

private:
    enum State { ReadingLength, ReadingBody, Draining };

    Event lengthComplete();

    std::vector<char> m_buffer;
    char m_drain[kDrainChunkBytes];
    State m_state = ReadingLength;
    quint32 m_have = 0;       // bytes of the packet in m_buffer
    quint32 m_length = 0;
    quint64 m_drainLeft = 0;
};

#endif // PACKETFRAMER_H

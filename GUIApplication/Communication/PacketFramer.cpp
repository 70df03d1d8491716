/*
 * Assembles packets in a fixed buffer: four length bytes, then the body behind them, the length
 * counting both. commit advances the state by the bytes the caller wrote at writePointer() and
 * reports what they completed. A packet too long for the buffer is read into a scratch area and
 * dropped, which keeps the stream in step.
 */
#include "PacketFramer.h"

#include <algorithm>

PacketFramer::PacketFramer()
    : m_buffer(kMaxPacketBytes)
{
}

void PacketFramer::reset()
{
    m_state = ReadingLength;
    m_have = 0;
    m_length = 0;
    m_drainLeft = 0;
}

quint32 PacketFramer::lengthField(const char* p)
{
    // Unsigned, because a plain char of 0x80 or more could be negative and spill ones into the
    // higher bytes.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

char* PacketFramer::writePointer()
{
    if (m_state == Draining)
        return m_drain;
    return m_buffer.data() + m_have;
}

int PacketFramer::wanted() const
{
    switch (m_state) {
    case ReadingLength:
        return int(kLengthFieldBytes - m_have);
    case ReadingBody:
        return int(m_length - m_have);
    case Draining:
        return int(std::min<quint64>(m_drainLeft, kDrainChunkBytes));
    }
    return 1;
}

quint64 PacketFramer::missingBytes() const
{
    switch (m_state) {
    case ReadingLength:
        return 0;
    case ReadingBody:
        return m_length - m_have;
    case Draining:
        return m_drainLeft;
    }
    return 0;
}

PacketFramer::Event PacketFramer::commit(int n)
{
    if (n <= 0)
        return NeedMore;
    const quint32 taken = quint32(std::min(n, wanted()));
    switch (m_state) {
    case ReadingLength:
        m_have += taken;
        if (m_have < quint32(kLengthFieldBytes))
            return NeedMore;
        return lengthComplete();
    case ReadingBody:
        m_have += taken;
        if (m_have < m_length)
            return NeedMore;
        // m_length stays as it is, since packetSize() still reads it for the finished packet.
        m_state = ReadingLength;
        m_have = 0;
        return PacketComplete;
    case Draining:
        m_drainLeft -= taken;
        if (m_drainLeft > 0)
            return NeedMore;
        m_state = ReadingLength;
        m_have = 0;
        return OversizeDrained;
    }
    return NeedMore;
}

PacketFramer::Event PacketFramer::lengthComplete()
{
    // m_have stays at 4 when a body follows: a length of 10 then makes wanted() 6.
    m_length = lengthField(m_buffer.data());
    if (m_length < quint32(kLengthFieldBytes)) {
        m_have = 0;
        return LengthTooSmall;
    }
    if (m_length > kMaxPacketBytes) {
        // Drop exactly the announced packet so the next one starts in step.
        m_drainLeft = quint64(m_length) - kLengthFieldBytes;
        m_state = Draining;
        return NeedMore;
    }
    // A bare length field is already a whole packet; in ReadingBody wanted() would return 0 and
    // leave the caller nothing to read.
    if (m_length == quint32(kLengthFieldBytes)) {
        m_have = 0;
        return PacketComplete;
    }
    m_state = ReadingBody;
    return NeedMore;
}

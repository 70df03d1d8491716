#ifndef CMDDATA_H
#define CMDDATA_H

// One packet of the service protocol in memory: the header fields and a
// payload that command functions fill with typed values and read back in
// order. Every failure is thrown as a STATUS_T.
//
// Wire layout (little-endian, no padding):
//   command:  u32 length | u16 transaction | u8 flags (0x80) | u8 0 | u32 code | payload
//   response: u32 length | u16 transaction | u8 flags (0x00) | u8 - | u32 code | si32 status | payload

#include "Instrument.h"

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QUuid>

class Job;

class CmdData
{
public:
    // Smallest wire size of one list entry, used to refuse a count from the
    // peer that the remaining payload cannot possibly hold.
    static constexpr int kMinTagBytes = 8;               // two empty strings
    static constexpr int kMinSampleInfoBytes = 35;
    static constexpr int kMinErrorDescriptionBytes = 19; // with an empty text
    static constexpr int kMinNetworkDescriptionBytes = 39;
    static constexpr int kMinJobRecordBytes = 50;
    static constexpr int kMinEntityChangeBytes = 12;

    // A job description carries a job's size in one byte.
    static constexpr unsigned int kLargestDescribedJobSize = 255;

    static constexpr int kCommandHeaderBytes = 12;
    static constexpr int kResponseHeaderBytes = 16;
    // Largest packet either side accepts, length field included: one
    // 482 x 348 picture of 4 bytes per pixel.
    static constexpr int kMaxPacketBytes = 482 * 348 * 4;

    CmdData();
    explicit CmdData(const QByteArray& packet);
    // Binary safe: takes exactly length bytes, zero bytes included.
    CmdData(const char* packet, int length);
    // Copies every field but the scratch copy of the last value read.
    CmdData(const CmdData& other);
    CmdData& operator=(const CmdData& other);

    // The packet as it goes on the wire.
    QByteArray getFullCmd() const;
    // Fills the fields from a received packet; on failure the packet is unchanged.
    void setFullData(const QByteArray& packet);
    void setFullData(const char* packet, int length);
    void clear();
    // Turns a received command into its response. With check, a command that
    // still holds payload is refused with STATUS_BAD_CMD_FORMAT.
    void respond(long status, bool check);

    short getTransactionID() const { return commandTransactionID; }
    void setTransactionID(short id) { commandTransactionID = id; }
    char getFlags() const { return commandFlags; }
    void setFlags(char flags) { commandFlags = flags; }
    long getCommandCode() const { return commandCode; }
    void setCommandCode(long code) { commandCode = static_cast<int32_t>(code); }
    long getStatus() const { return commandStatus; }
    void setStatus(long status) { commandStatus = static_cast<int32_t>(status); }
    bool getIsResponse() const { return commandIsResponse; }
    void setIsResponse(bool isResponse) { commandIsResponse = isResponse; }
    // A copy of the payload not yet read.
    QByteArray getBuffer() const;
    // Number of payload bytes not yet read.
    long getPacketlength() const;

    // ---- writers: always append the whole value
    void append(const void* data, unsigned int n);
    void append_ui8(char value);
    void append_si8(signed char value);
    void append_ui16(unsigned short value);
    void append_si16(short value);
    void append_ui32(unsigned long value);
    void append_si32(long value);
    void append_f32(float value);
    void append_f64(double value);
    void appendString(const QString& text);
    void appendString32(const QString& text);
    void appendTag(const TAG_ITEM_T& tag);
    void appendTag32(const TAG_ITEM_T& tag);
    void appendBuffer(const char* data, long n);
    void appendBuffer(const QByteArray& data);
    void appendJobDescription(const Job& job);

    // ---- readers: take from the front; a reader that fails throws
    // STATUS_BAD_CMD_FORMAT and leaves the payload as it was.
    QByteArray nextArg(unsigned int n);
    unsigned char nextArg_ui8();
    signed char nextArg_si8();
    unsigned short nextArg_ui16();
    short nextArg_si16();
    uint32_t nextArg_ui32();
    int32_t nextArg_si32();
    float nextArg_f32();
    double nextArg_f64();
    QString nextArgString();
    QString nextArgString32();
    TAG_ITEM_T nextArgTag();
    TAG_ITEM_T nextArgTag32();
    QByteArray nextArgBuffer(long n);
    // A list count (si32) from the peer: negative, or more entries of at least
    // minEntryBytes each than the remaining payload can hold, throws
    // STATUS_BAD_CMD_FORMAT. Safe to reserve room for the result.
    int nextArgCount(int minEntryBytes);
    QDateTime nextArgTime();
    SAMPLE_INFO_T nextArgSampleInfo();
    ACCELEROMETER_ORIENTATION_T nextArgAccelerationInfo();
    PRESSURE_SWITCH_T nextArgPressureSwitchStatus();
    ERROR_DESCRIPTION_T nextArgErrorDescription();
    NETWORK_DESCRIPTION_T nextArgNetworkDescription();
    // Job readers fill job only when the whole record was read.
    void nextArgJobDescription(Job& job);
    void nextArgJobInfo(Job& job);

private:
    void need(qint64 n) const;
    QString readString8Unchecked();
    QString readString32Unchecked();

    QByteArray commandData; // payload; bytes before readOffset are consumed
    int readOffset = 0;
    int16_t commandTransactionID = 0;
    char commandFlags = char(0x80);
    int32_t commandCode = 0;
    int32_t commandStatus = 0;
    bool commandIsResponse = false;
    QByteArray byteArray; // scratch copy of the last value taken by nextArg
};

enum CommConnectionID {
    ccidTCP = 0,
    ccidUSB = 1,
    ccidGUI = 2,
    ccidUDP = 3
};

// A packet together with the connection it belongs to.
class CommandData
{
public:
    CommandData() = default;
    explicit CommandData(const QUuid& entity) : entityID(entity) {}
    CommandData(const CommandData& other) = default;
    CommandData& operator=(const CommandData& other) = default;

    QUuid entityID;
    CommConnectionID connectionID = ccidTCP; // callers set it; the default is only defined
    CmdData cmd;
};

class ResponseData
{
public:
    ResponseData() = default;
    ResponseData(const ResponseData& other) = default;
    ResponseData& operator=(const ResponseData& other) = default;

    QUuid entityID;
    CmdData cmd;
};

Q_DECLARE_METATYPE(CommandData)
Q_DECLARE_METATYPE(ResponseData)

#endif // CMDDATA_H

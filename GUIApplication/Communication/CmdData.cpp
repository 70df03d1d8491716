/*
 * Turns packets into typed values and back. Writers append to the end of commandData, while
 * readers take from readOffset onwards, so one object can be filled, sent, parsed and read in
 * turn. Fixed-size reads check the remaining length before they move the offset; composite reads
 * run inside atomically(), which puts it back on failure. Job records are first collected in plain
 * structs and copied into the Job once the last field has been read. Nothing in the payload marks
 * types, so writers and readers must agree on the order of fields.
 */
#include "CmdData.h"

#include "Job.h"
#include "Logging.h"

#include <QDate>
#include <QTime>
#include <QVector>
#include <cstring>

namespace {

// A size the byte cannot hold goes as the largest it can, never as its low
// bits: 300 wrapped to 44 would end the job long before the operator meant.
unsigned int jobSizeTheDescriptionCarries(unsigned int size)
{
    if (size <= CmdData::kLargestDescribedJobSize)
        return size;
    qCInfo(lcLink, "Job size %u is sent as %u, the most a job description carries", size,
              CmdData::kLargestDescribedJobSize);
    return CmdData::kLargestDescribedJobSize;
}

// Shifting makes the result independent of the host's byte order: 0x0102 in 2 bytes goes as 02 01.
// Bits above width bytes are dropped.
void putLE(QByteArray& out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// Does no bounds check: the caller must know that width bytes are there. The cast to uint8_t
// matters where char is signed, as a byte of 0xFF would otherwise set every higher bit of the
// result.
uint64_t getLE(const char* p, int width)
{
    uint64_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= uint64_t(uint8_t(p[i])) << (8 * i);
    return v;
}

// Strict RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const char* s, int n)
{
    int i = 0;
    while (i < n) {
        const uint8_t c = uint8_t(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        uint32_t cp = 0;
        // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        uint32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2; cp = c & 0x1F; min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3; cp = c & 0x0F; min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4; cp = c & 0x07; min = 0x10000;
        } else {
            // A continuation byte with no lead byte, or a lead byte of F8 and above.
            return false;
        }
        // A sequence cut by the end of the text is refused before its missing bytes are touched.
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            const uint8_t cc = uint8_t(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// Runs a composite read; when any part fails the read position goes back,
// so a failed read consumes nothing.
template <typename Read>
auto atomically(int& offset, Read read) -> decltype(read())
{
    // Calls may nest: an inner one restores its own start and rethrows, then the outer one goes
    // back further. The offset is restored, but not the scratch byteArray.
    const int saved = offset;
    try {
        return read();
    } catch (...) {
        offset = saved;
        throw;
    }
}

// Holding place for a description while it is read, so that a broken one leaves the job alone.
struct JobDescriptionFields {
    int dbIndex = 0;
    QString name;
    QList<TAG_ITEM_T> tags; // 8-bit ones first, then the 32-bit ones
    unsigned int size = 0;
    QString fileID;
    QString modeText;
    int maxSamples = 0;
};

// Here "AVERAGE" with a size other than 5 counts as an average of 3; modeFromRecord() is stricter.
// For size 4 this gives JOB_AVG_MODE_SIMPLE_3, the other JOB_AVG_MODE_NONE. Case and outer blanks
// do not matter in either.
JOB_AVERAGING_MODE_T modeFromDescription(const QString& text, unsigned int size)
{
    const QString mode = text.trimmed().toUpper();
    if (mode == QLatin1String("DEV_MODE"))
        return JOB_AVG_MODE_GUI;
    if (mode == QLatin1String("SMC"))
        return JOB_AVG_MODE_SMC;
    if (mode == QLatin1String("AVERAGE"))
        return size == 5 ? JOB_AVG_MODE_SIMPLE_5 : JOB_AVG_MODE_SIMPLE_3;
    return JOB_AVG_MODE_NONE;
}

// The sizes 3 and 5 have an averaging mode; "AVERAGE" with another size gives JOB_AVG_MODE_NONE.
JOB_AVERAGING_MODE_T modeFromRecord(const QString& text, unsigned int size)
{
    const QString mode = text.trimmed().toUpper();
    if (mode == QLatin1String("SMC"))
        return JOB_AVG_MODE_SMC;
    if (mode == QLatin1String("AVERAGE"))
        return size == 3 ? JOB_AVG_MODE_SIMPLE_3 : size == 5 ? JOB_AVG_MODE_SIMPLE_5 : JOB_AVG_MODE_NONE;
    if (mode == QLatin1String("DEV_MODE"))
        return JOB_AVG_MODE_GUI;
    return JOB_AVG_MODE_NONE;
}

void applyJobDescription(Job& job, const JobDescriptionFields& d)
{
    job.setDBIndex(d.dbIndex);
    job.setName(d.name);
    job.setJobSize(d.size);
    job.setFileID(d.fileID);
    job.setMaxSamples(d.maxSamples);
    job.setJobAveragingMode(modeFromDescription(d.modeText, d.size));
    // Last: the mapping looks at the file identifier and the name.
    job.setJobTagsFromServer(d.tags);
}

} // namespace

CmdData::CmdData() = default;

CmdData::CmdData(const QByteArray& packet)
{
    setFullData(packet);
}

CmdData::CmdData(const char* packet, int length)
{
    setFullData(packet, length);
}

CmdData::CmdData(const CmdData& other)
    : commandData(other.commandData)
    , readOffset(other.readOffset)
    , commandTransactionID(other.commandTransactionID)
    , commandFlags(other.commandFlags)
    , commandCode(other.commandCode)
    , commandStatus(other.commandStatus)
    , commandIsResponse(other.commandIsResponse)
{
}

// Assignment, unlike the copy constructor, takes the scratch byteArray along; nextArg() overwrites
// it before handing it out.
CmdData& CmdData::operator=(const CmdData& other) = default;

// Sends the unread part of the payload, so a packet that was partly read goes out without its
// consumed front.
QByteArray CmdData::getFullCmd() const
{
    const int payload = commandData.size() - readOffset;
    // The bytes after the length field: 2 transaction, 1 flags, 1 zero, 4 code, and 4 status in a
    // response. The length field counts itself, so a command with 8 payload bytes has rest 16 and
    // length 20.
    const int rest = 8 + (commandIsResponse ? 4 : 0) + payload;
    QByteArray out;
    out.reserve(rest + 4);
    putLE(out, uint32_t(rest + 4), 4);
    putLE(out, uint16_t(commandTransactionID), 2);
    out.append(commandFlags);
    out.append('\0');
    putLE(out, uint32_t(commandCode), 4);
    // The status depends on commandIsResponse, while setFullData() knows a response by its zero
    // flags. Both must be set together, as respond() does, or the receiver splits the packet at
    // the wrong place.
    if (commandIsResponse)
        putLE(out, uint32_t(commandStatus), 4);
    out.append(commandData.constData() + readOffset, payload);
    return out;
}

// All checks come before the first assignment; that is what keeps the old packet whole when one of
// them throws.
void CmdData::setFullData(const QByteArray& packet)
{
    const int size = packet.size();
    if (size < kCommandHeaderBytes)
        throw STATUS_DATA_TOO_SMALL;
    const char* p = packet.constData();
    // The packet must be exactly as long as it says, so a partial one or two joined together are
    // refused.
    if (getLE(p, 4) != uint64_t(size))
        throw STATUS_DATA_INVALID_LENGTH;
    const char flags = p[6];
    // Zero flags mean a response; any other value, not just 0x80, is taken as a command.
    const bool isResponse = flags == 0;
    // A response needs its whole status field; never read past the end.
    if (isResponse && size < kResponseHeaderBytes)
        throw STATUS_DATA_TOO_SMALL;
    commandTransactionID = int16_t(getLE(p + 4, 2));
    commandFlags = flags;
    commandCode = int32_t(uint32_t(getLE(p + 8, 4)));
    commandIsResponse = isResponse;
    const int start = isResponse ? kResponseHeaderBytes : kCommandHeaderBytes;
    commandStatus = isResponse ? int32_t(uint32_t(getLE(p + 12, 4))) : 0;
    commandData = packet.mid(start);
    readOffset = 0;
    byteArray.clear();
}

void CmdData::setFullData(const char* packet, int length)
{
    if (!packet || length < 0)
        throw STATUS_DATA_TOO_SMALL;
    setFullData(QByteArray(packet, length));
}

void CmdData::clear()
{
    *this = CmdData();
}

// The transaction number and the command code stay, so the response can be matched to its command.
// The old payload goes, so result values must be appended after this call.
void CmdData::respond(long status, bool check)
{
    if (check && getPacketlength() > 0)
        throw STATUS_BAD_CMD_FORMAT;
    commandData.clear();
    readOffset = 0;
    commandFlags = 0;
    commandStatus = int32_t(status);
    commandIsResponse = true;
}

QByteArray CmdData::getBuffer() const
{
    return commandData.mid(readOffset);
}

long CmdData::getPacketlength() const
{
    return commandData.size() - readOffset;
}

// ------------------------------------------------------------------ writers

void CmdData::append(const void* data, unsigned int n)
{
    commandData.append(static_cast<const char*>(data), int(n));
}

void CmdData::append_ui8(char value)
{
    commandData.append(value);
}

void CmdData::append_si8(signed char value)
{
    commandData.append(char(value));
}

void CmdData::append_ui16(unsigned short value)
{
    putLE(commandData, value, 2);
}

void CmdData::append_si16(short value)
{
    putLE(commandData, uint16_t(value), 2);
}

void CmdData::append_ui32(unsigned long value)
{
    // Where long has 64 bits, just the low 32 go on the wire.
    putLE(commandData, uint32_t(value), 4);
}

void CmdData::append_si32(long value)
{
    putLE(commandData, uint32_t(int32_t(value)), 4);
}

void CmdData::append_f32(float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern, as a cast would convert the number instead: 1.0f goes as 00 00 80
    // 3F.
    std::memcpy(&bits, &value, sizeof bits);
    putLE(commandData, bits, 4);
}

void CmdData::append_f64(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    putLE(commandData, bits, 8);
}

void CmdData::appendString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The count is in UTF-8 bytes, not characters, and no zero byte follows: a single é is sent
    // with count 2. An empty text is four zero bytes.
    append_si32(bytes.size());
    commandData.append(bytes);
}

void CmdData::appendString32(const QString& text)
{
    // Code points, so text outside the BMP arrives whole; for BMP text this
    // is the same as one value per UTF-16 unit.
    const QVector<uint> codePoints = text.toUcs4();
    append_si32(codePoints.size());
    for (uint cp : codePoints)
        putLE(commandData, cp, 4);
}

void CmdData::appendTag(const TAG_ITEM_T& tag)
{
    appendString(tag.tagID);
    appendString(tag.tagText);
}

void CmdData::appendTag32(const TAG_ITEM_T& tag)
{
    appendString(tag.tagID);
    appendString32(tag.tagText);
}

void CmdData::appendBuffer(const char* data, long n)
{
    // Null data or a length of 0 or less appends nothing.
    if (data && n > 0)
        commandData.append(data, int(n));
}

void CmdData::appendBuffer(const QByteArray& data)
{
    commandData.append(data);
}

// The order of fields must match readJobDescriptionFields(), which takes them back in the same
// sequence.
void CmdData::appendJobDescription(const Job& job)
{
    QList<TAG_ITEM_T> tags8;
    QList<TAG_ITEM_T> tags32;
    for (const TAG_ITEM_T& tag : job.getJobTagsTheServerCanHandle()) {
        // Display tags go to the 32-bit list even when their text would fit the 8-bit one. The
        // tag's ID is an 8-bit string in both lists.
        if (tag.tagID.startsWith(QLatin1String("Display")) || isString32(tag.tagText))
            tags32.append(tag);
        else
            tags8.append(tag);
    }
    // The service expects the display name to lead the 32-bit list.
    for (int i = 1; i < tags32.size(); ++i) {
        if (tags32.at(i).tagID == QLatin1String("DisplayName")) {
            tags32.swapItemsAt(0, i);
            break;
        }
    }
    append_si32(job.getDBIndex());
    appendString(job.getName());
    append_si32(tags8.size());
    for (const TAG_ITEM_T& tag : qAsConst(tags8))
        appendTag(tag);
    append_si32(tags32.size());
    for (const TAG_ITEM_T& tag : qAsConst(tags32))
        appendTag32(tag);
    append_ui8(char(jobSizeTheDescriptionCarries(job.getJobSize())));
    appendString(job.getFileID());
    appendString(job.getJobAveragingModeString());
    // The reader takes this last byte as maxSamples.
    append_ui8(0);
}

// ------------------------------------------------------------------ readers

void CmdData::need(qint64 n) const
{
    if (n < 0 || n > qint64(commandData.size() - readOffset))
        throw STATUS_BAD_CMD_FORMAT;
}

// Most readers come through here. The check precedes every change, so a failed call leaves both
// the offset and the scratch copy alone.
QByteArray CmdData::nextArg(unsigned int n)
{
    need(qint64(n));
    byteArray = commandData.mid(readOffset, int(n));
    readOffset += int(n);
    return byteArray;
}

unsigned char CmdData::nextArg_ui8()
{
    return uint8_t(nextArg(1).at(0));
}

signed char CmdData::nextArg_si8()
{
    return static_cast<signed char>(nextArg(1).at(0));
}

unsigned short CmdData::nextArg_ui16()
{
    // The temporary array lives until the end of the full expression, so its pointer stays valid
    // while getLE() reads it.
    return uint16_t(getLE(nextArg(2).constData(), 2));
}

short CmdData::nextArg_si16()
{
    return int16_t(uint16_t(getLE(nextArg(2).constData(), 2)));
}

uint32_t CmdData::nextArg_ui32()
{
    return uint32_t(getLE(nextArg(4).constData(), 4));
}

int32_t CmdData::nextArg_si32()
{
    return int32_t(uint32_t(getLE(nextArg(4).constData(), 4)));
}

float CmdData::nextArg_f32()
{
    const uint32_t bits = uint32_t(getLE(nextArg(4).constData(), 4));
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double CmdData::nextArg_f64()
{
    const uint64_t bits = getLE(nextArg(8).constData(), 8);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Does not restore readOffset when the text is shorter than its count, since the count was already
// taken. Callers therefore wrap it in atomically().
QString CmdData::readString8Unchecked()
{
    const int32_t n = nextArg_si32();
    need(n);
    const char* p = commandData.constData() + readOffset;
    // Moves over the full count even if the text ends earlier: count 6 with "ab", a zero and three
    // more bytes yields "ab" and consumes six.
    readOffset += n;
    // The text ends at the first zero byte; the rest of the count is dropped.
    const void* zero = std::memchr(p, 0, size_t(n));
    const int len = zero ? int(static_cast<const char*>(zero) - p) : n;
    // Text that is not valid UTF-8 is read as Latin-1, where every byte is a character: a lone E9
    // becomes é instead of a replacement mark.
    if (isValidUtf8(p, len))
        return QString::fromUtf8(p, len);
    return QString::fromLatin1(p, len);
}

// Like the 8-bit reader it needs atomically() around it. Zero values do not end the text here.
QString CmdData::readString32Unchecked()
{
    const int32_t n = nextArg_si32();
    // Dividing the remaining length avoids the overflow of 4 * n: a count of 0x40000000 would
    // wrap. It also bounds the vector before it is allocated.
    if (n < 0 || n > (commandData.size() - readOffset) / 4)
        throw STATUS_BAD_CMD_FORMAT;
    QVector<uint> codePoints(n);
    const char* p = commandData.constData() + readOffset;
    for (int i = 0; i < n; ++i)
        codePoints[i] = uint(getLE(p + 4 * i, 4));
    readOffset += 4 * n;
    return QString::fromUcs4(codePoints.constData(), n);
}

QString CmdData::nextArgString()
{
    return atomically(readOffset, [this] { return readString8Unchecked(); });
}

QString CmdData::nextArgString32()
{
    return atomically(readOffset, [this] { return readString32Unchecked(); });
}

TAG_ITEM_T CmdData::nextArgTag()
{
    // One rollback around both parts: if the text fails, the ID already read is given back too.
    return atomically(readOffset, [this] {
        TAG_ITEM_T tag;
        tag.tagID = readString8Unchecked();
        tag.tagText = readString8Unchecked();
        return tag;
    });
}

TAG_ITEM_T CmdData::nextArgTag32()
{
    return atomically(readOffset, [this] {
        TAG_ITEM_T tag;
        tag.tagID = readString8Unchecked();
        tag.tagText = readString32Unchecked();
        return tag;
    });
}

QByteArray CmdData::nextArgBuffer(long n)
{
    if (n < 0)
        throw STATUS_BAD_CMD_FORMAT;
    // Must come before the cast to unsigned: with a 64-bit long, 2^32 + 4 would shrink to 4 and
    // pass.
    need(n);
    return nextArg(unsigned(n));
}

int CmdData::nextArgCount(int minEntryBytes)
{
    return atomically(readOffset, [this, minEntryBytes] {
        const int32_t count = nextArg_si32();
        const qint64 remaining = commandData.size() - readOffset;
        // The product is formed in 64 bits so it cannot wrap, and qMax keeps a minimum of 0 from
        // switching the bound off. With 20 bytes left and entries of 8, a count of 2 passes and 3
        // (24 bytes) throws.
        if (count < 0 || qint64(count) * qMax(minEntryBytes, 1) > remaining)
            throw STATUS_BAD_CMD_FORMAT;
        return int(count);
    });
}

// Six bytes: year since 1900, month from 0, day, hour, minute, second. 100, 1, 29 is 29 February
// 2000. Six zero bytes give day 0 and so a null QDateTime; the bytes are consumed either way.
QDateTime CmdData::nextArgTime()
{
    const QByteArray b = nextArg(6);
    const auto byte = [&b](int i) { return int(uint8_t(b.at(i))); };
    const QDate date(1900 + byte(0), byte(1) + 1, byte(2));
    const QTime time(byte(3), byte(4), byte(5));
    // QDateTime would turn an invalid time into midnight; the wire means "no time".
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::LocalTime);
}

ACCELEROMETER_ORIENTATION_T CmdData::nextArgAccelerationInfo()
{
    // Four si16 and one byte. Checking the sum first means no later read can fail halfway, so no
    // rollback is needed.
    need(9);
    ACCELEROMETER_ORIENTATION_T o;
    o.OrientationX = nextArg_si16();
    o.OrientationY = nextArg_si16();
    o.OrientationZ = nextArg_si16();
    o.OrientationPosition = nextArg_si16();
    o.OrientationAcceleration = nextArg_ui8();
    return o;
}

PRESSURE_SWITCH_T CmdData::nextArgPressureSwitchStatus()
{
    need(3);
    PRESSURE_SWITCH_T s;
    s.Switch1 = nextArg_ui8();
    s.Switch2 = nextArg_ui8();
    s.Switch3 = nextArg_ui8();
    return s;
}

SAMPLE_INFO_T CmdData::nextArgSampleInfo()
{
    // 4 index, 6 time, 12 for three floats, 9 orientation, 1 calibration and 3 switches make 35. A
    // change to the fields must change kMinSampleInfoBytes too, or a short record would be left
    // half read.
    need(kMinSampleInfoBytes);
    SAMPLE_INFO_T info;
    info.dbIndex = nextArg_si32();
    info.timeStamp = nextArgTime();
    // Two floats are dropped, but must be read to reach the temperature.
    nextArg_f32();
    nextArg_f32();
    info.temperature = nextArg_f32();
    info.accelerationInfo = nextArgAccelerationInfo();
    // A status this program does not know asks for a calibration, as in the targeting reply.
    const unsigned calibration = nextArg_ui8();
    info.calibrationStatus = calibration < NUM_CALIBRATION_STATUS_TYPES ? CALIBRATION_STATUS_T(calibration)
                                                                        : CALIBRATION_STATUS_REQUIRED;
    info.pressureStatus = nextArgPressureSwitchStatus();
    return info;
}

ERROR_DESCRIPTION_T CmdData::nextArgErrorDescription()
{
    return atomically(readOffset, [this] {
        ERROR_DESCRIPTION_T e;
        e.priority = nextArg_ui8();
        e.errorID = nextArg_si16();
        e.category = nextArg_si16();
        e.time = nextArgTime();
        // Dropped as well; it stands between the time and the text.
        nextArg_si32();
        e.description = readString8Unchecked();
        return e;
    });
}

NETWORK_DESCRIPTION_T CmdData::nextArgNetworkDescription()
{
    // Seven strings precede the fixed fields, so the size is not known beforehand and the rollback
    // does the work. With empty strings it is 28 + 4 + 3 + 4 = 39 bytes, the
    // kMinNetworkDescriptionBytes of the list count.
    return atomically(readOffset, [this] {
        NETWORK_DESCRIPTION_T n;
        n.SSID = readString8Unchecked();
        n.MAC = readString8Unchecked();
        n.Authentication = readString8Unchecked();
        n.SignalLevel = readString8Unchecked();
        n.Cell = readString8Unchecked();
        n.Channel = readString8Unchecked();
        n.Frequency = readString8Unchecked();
        n.Quality = nextArg_f32();
        n.EncryptionKey = nextArg_ui8() != 0;
        n.Known = nextArg_ui8() != 0;
        n.Connected = nextArg_ui8() != 0;
        n.Priority = nextArg_si32();
        return n;
    });
}

namespace {

// Reads a job description's fields without touching any job; used inside
// an atomic read.
JobDescriptionFields readJobDescriptionFields(CmdData& cmd)
{
    // The readers used here restore just their own start; the caller's atomically() undoes the
    // whole description.
    JobDescriptionFields d;
    d.dbIndex = cmd.nextArg_si32();
    d.name = cmd.nextArgString();
    const int count8 = cmd.nextArgCount(CmdData::kMinTagBytes);
    d.tags.reserve(count8);
    for (int i = 0; i < count8; ++i)
        d.tags.append(cmd.nextArgTag());
    // The same minimum holds for 32-bit tags: two empty strings are two counts of 4 bytes.
    const int count32 = cmd.nextArgCount(CmdData::kMinTagBytes);
    d.tags.reserve(count8 + count32);
    for (int i = 0; i < count32; ++i)
        d.tags.append(cmd.nextArgTag32());
    d.size = cmd.nextArg_ui8();
    d.fileID = cmd.nextArgString();
    d.modeText = cmd.nextArgString();
    d.maxSamples = cmd.nextArg_ui8();
    return d;
}

} // namespace

void CmdData::nextArgJobDescription(Job& job)
{
    // A throw leaves this function before the job is touched.
    const JobDescriptionFields d = atomically(readOffset, [this] { return readJobDescriptionFields(*this); });
    applyJobDescription(job, d);
}

void CmdData::nextArgJobInfo(Job& job)
{
    // What follows the description in a full record. Its size and sample limit have 32 bits, where
    // the description has one byte for each.
    struct Record {
        JobDescriptionFields description;
        QVector<SAMPLE_INFO_T> samples;
        int state = 0;
        QString modeText;
        int size = 0;
        int maxSamples = 0;
    };
    const Record r = atomically(readOffset, [this] {
        Record rec;
        rec.description = readJobDescriptionFields(*this);
        // Bounds the count before the reserve, so a broken count cannot ask for more room than the
        // payload justifies.
        const int n = nextArgCount(kMinSampleInfoBytes);
        rec.samples.reserve(n);
        for (int i = 0; i < n; ++i)
            rec.samples.append(nextArgSampleInfo());
        rec.state = nextArg_si32();
        rec.modeText = nextArgString();
        rec.size = nextArg_si32();
        rec.maxSamples = nextArg_si32();
        // The length of a closing block that is passed over, so the next record starts at the
        // right place. A negative length throws in nextArgBuffer() and undoes the whole read.
        const int32_t skip = nextArg_si32();
        nextArgBuffer(skip);
        return rec;
    });

    // From here on no payload is read, so a broken record cannot leave the job half filled.
    job.clearContents();
    applyJobDescription(job, r.description);
    job.reserveSamples(r.samples.size());
    for (const SAMPLE_INFO_T& info : r.samples) {
        Sample sample;
        sample.setSampleInfo(info);
        job.addSample(sample);
    }
    job.setJobState(r.state);
    // A negative size is no size: 0, the default of the job's mode. A larger
    // one than any job is given is held to the largest: the screens make one
    // label per sample to measure.
    job.setJobSize(r.size < 0 ? 0u : qMin(unsigned(r.size), Job::kLargestJobSize));
    // Replaces the one-byte limit that applyJobDescription() has just set.
    job.setMaxSamples(r.maxSamples);
    // The record's own mode text counts just when the description said DEV_MODE: "AVERAGE" with
    // size 5 then gives JOB_AVG_MODE_SIMPLE_5. The size is the one received, before the limit
    // above; a negative one turns into a huge unsigned value, which matches neither 3 nor 5.
    if (modeFromDescription(r.description.modeText, r.description.size) == JOB_AVG_MODE_GUI)
        job.setJobAveragingMode(modeFromRecord(r.modeText, unsigned(r.size)));
}

/*
 * Turns control words into rules that spoil replies, and works those rules into a ReplyPlan for
 * each outgoing reply. addRule parses and checks the words and stores a rule only when all of them
 * are good, so a refused one leaves the list as it was. plan picks the rules that match a command
 * code, uses up their counts, and applies them in two passes: first to the packet's header fields,
 * then to its serialized bytes and the way they are sent. Within a pass the rules act in the order
 * they were added.
 */
#include "FaultInjector.h"

#include <QHash>

// The sign is taken off before the base is chosen, so "-0x10" gives -16. On failure value is left
// untouched, and callers can keep a default in it.
bool parseSimNumber(const QString& text, qint64& value)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok)
        return false;
    value = negative ? -v : v;
    return true;
}

namespace {

// Writes the packet's length field: four bytes at the start, lowest byte first, so 300 becomes 2C
// 01 00 00. A shorter array is grown to four bytes first.
void putLength(QByteArray& bytes, uint32_t length)
{
    if (bytes.size() < 4)
        bytes.resize(4);
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((length >> (8 * i)) & 0xFF);
}

} // namespace

QString FaultInjector::addRule(const QStringList& words)
{
    static const QHash<QString, Kind> kinds = {
        {QStringLiteral("close-before"), CloseBefore}, {QStringLiteral("close-mid"), CloseMid},
        {QStringLiteral("silent"), Silent},            {QStringLiteral("late"), Late},
        {QStringLiteral("wrong-tid"), WrongTid},       {QStringLiteral("wrong-code"), WrongCode},
        {QStringLiteral("wrong-flags"), WrongFlags},   {QStringLiteral("status"), ForcedStatus},
        {QStringLiteral("length"), Length},            {QStringLiteral("truncate"), Truncate},
        {QStringLiteral("chunks"), Chunks}};
    if (words.isEmpty())
        return QStringLiteral("missing fault kind");
    const auto kind = kinds.constFind(words.first());
    if (kind == kinds.constEnd())
        return QStringLiteral("unknown fault kind ") + words.first();

    Rule r;
    r.kind = *kind;
    r.text = words.join(QLatin1Char(' '));
    // Remembers whether "all" or next= was given, because the default count depends on code= and
    // the words may come in any order.
    bool countGiven = false;
    for (int i = 1; i < words.size(); ++i) {
        const QString& w = words.at(i);
        if (w == QLatin1String("all")) {
            r.remaining = -1;
            countGiven = true;
            continue;
        }
        const int eq = w.indexOf(QLatin1Char('='));
        // Refuses a word without "=" and one with nothing before it, such as "=5".
        if (eq <= 0)
            return QStringLiteral("bad argument ") + w;
        const QString key = w.left(eq);
        const QString val = w.mid(eq + 1);
        // Must come before the number parsing below, which would refuse "any".
        if (key == QLatin1String("code") && val == QLatin1String("any")) {
            r.anyCode = true;
            continue;
        }
        if (key == QLatin1String("payload")) {
            if (val != QLatin1String("keep") && val != QLatin1String("drop"))
                return QStringLiteral("payload takes keep or drop");
            r.keepPayload = val == QLatin1String("keep");
            continue;
        }
        qint64 n = 0;
        if (!parseSimNumber(val, n))
            return QStringLiteral("bad number in ") + w;
        if (key == QLatin1String("code")) {
            r.anyCode = false;
            r.code = int32_t(n);
        } else if (key == QLatin1String("next")) {
            if (n < 1)
                return QStringLiteral("next must be 1 or more");
            r.remaining = int(n);
            countGiven = true;
        } else if (key == QLatin1String("skip")) {
            if (n < 0)
                return QStringLiteral("skip must not be negative");
            r.skip = int(n);
        } else if (key == QLatin1String("value")) {
            r.hasValue = true;
            r.value = n;
        } else if (key == QLatin1String("delta")) {
            r.hasDelta = true;
            r.delta = n;
        } else if (key == QLatin1String("bytes") || key == QLatin1String("size") || key == QLatin1String("send")) {
            if (n < 0)
                return key + QStringLiteral(" must not be negative");
            // The cap lies above the largest packet so that a rule can still ask for more bytes
            // than a valid reply has.
            r.bytes = int(qMin<qint64>(n, CmdData::kMaxPacketBytes * 2));
        } else if (key == QLatin1String("keep")) {
            if (n < 0)
                return QStringLiteral("keep must not be negative");
            r.keep = int(qMin<qint64>(n, CmdData::kMaxPacketBytes));
        } else if (key == QLatin1String("ms") || key == QLatin1String("gap")) {
            if (n < 0)
                return key + QStringLiteral(" must not be negative");
            // Waits are capped at one hour.
            r.ms = int(qMin<qint64>(n, 3600 * 1000));
        } else {
            return QStringLiteral("unknown argument ") + key;
        }
    }
    // Without a count, a rule for any code spoils one reply, while a rule for one code stays until
    // the rules are cleared.
    if (!countGiven)
        r.remaining = r.anyCode ? 1 : -1;
    if (r.kind == Late && r.ms <= 0)
        return QStringLiteral("late needs ms=");
    if (r.kind == ForcedStatus && !r.hasValue)
        return QStringLiteral("status needs value=");
    if (r.kind == Length && !r.hasValue && !r.hasDelta)
        return QStringLiteral("length needs value= or delta=");
    if (r.kind == Chunks && r.bytes == 0)
        return QStringLiteral("chunk size must be 1 or more");
    m_rules.append(r);
    return QString();
}

QStringList FaultInjector::describe() const
{
    QStringList lines;
    for (const Rule& r : m_rules)
        lines << r.text;
    return lines;
}

ReplyPlan FaultInjector::plan(int32_t code, CmdData reply)
{
    // Matching rules are copied, because one that is used up leaves m_rules here but must still
    // act on this reply.
    QList<Rule> active;
    for (auto it = m_rules.begin(); it != m_rules.end();) {
        if (it->anyCode || it->code == code) {
            // A skipped reply uses up skip but not remaining: with skip=2 next=1 the first two
            // matches pass and the third is spoiled.
            if (it->skip > 0) {
                --it->skip;
                ++it;
                continue;
            }
            active.append(*it);
            // A remaining of -1 fails the first test and so never runs out. erase gives the next
            // rule, hence no step forward after it.
            if (it->remaining > 0 && --it->remaining == 0) {
                it = m_rules.erase(it);
                continue;
            }
        }
        ++it;
    }

    ReplyPlan plan;
    // Header fields first, on the packet itself.
    for (const Rule& r : qAsConst(active)) {
        switch (r.kind) {
        case WrongTid:
            reply.setTransactionID(short(r.hasValue ? r.value : reply.getTransactionID() + 1));
            break;
        case WrongCode:
            reply.setCommandCode(long(r.hasValue ? r.value : reply.getCommandCode() + 1));
            break;
        case WrongFlags:
            // The status field stays: the packet keeps its response layout.
            reply.setFlags(char(r.hasValue ? r.value : 0x80));
            break;
        case ForcedStatus:
            reply.setStatus(long(r.value));
            // Without payload=keep the reply is rebuilt from its header fields alone. They are
            // copied from the current reply, so an earlier wrong-tid, wrong-code or wrong-flags
            // rule still shows.
            if (!r.keepPayload) {
                CmdData bare;
                bare.setTransactionID(reply.getTransactionID());
                bare.setCommandCode(reply.getCommandCode());
                bare.setFlags(reply.getFlags());
                bare.setIsResponse(true);
                bare.setStatus(reply.getStatus());
                reply = bare;
            }
            break;
        default:
            break;
        }
    }
    // Serialized only after the header pass, since the rules below work on the finished bytes.
    plan.bytes = reply.getFullCmd();

    // Then the bytes.
    for (const Rule& r : qAsConst(active)) {
        switch (r.kind) {
        case Truncate: {
            const int header = CmdData::kResponseHeaderBytes;
            const int payload = qMax(0, plan.bytes.size() - header);
            // keep= says how much payload stays and wins over bytes=, which says how much goes. Of
            // 10 payload bytes, keep=4 leaves 4, bytes=3 leaves 7, and neither leaves 9.
            const int keep = r.keep >= 0 ? qMin(r.keep, payload) : qMax(0, payload - (r.bytes >= 0 ? r.bytes : 1));
            plan.bytes.truncate(header + keep);
            // The length field is set to the shortened size, so the packet agrees with itself and
            // only its content is short. This also overwrites what an earlier length rule wrote.
            putLength(plan.bytes, uint32_t(plan.bytes.size()));
            break;
        }
        case Length: {
            // value= wins over delta=. The delta counts from the current size, after any earlier
            // truncate: 40 bytes with delta=-4 announce 36.
            const qint64 length = r.hasValue ? r.value : plan.bytes.size() + r.delta;
            putLength(plan.bytes, uint32_t(length));
            if (r.bytes >= 0)
                plan.sendBytes = r.bytes;
            break;
        }
        case CloseMid:
            // Half the reply by default, but at least one byte.
            plan.sendBytes = r.bytes >= 0 ? r.bytes : qMax(1, plan.bytes.size() / 2);
            plan.closeAfter = true;
            break;
        case CloseBefore:
            plan.closeBefore = true;
            break;
        case Silent:
            plan.answer = false;
            break;
        case Late:
            plan.delayMs = r.ms;
            break;
        case Chunks:
            plan.chunkBytes = r.bytes > 0 ? r.bytes : 1;
            plan.chunkGapMs = r.ms > 0 ? r.ms : 2;
            break;
        default:
            break;
        }
    }
    // When more bytes are to be sent than the reply has, zeros fill the rest: 40 asked of a
    // 30-byte reply adds 10. The length field is not touched by this.
    if (plan.sendBytes > plan.bytes.size())
        plan.bytes.append(QByteArray(plan.sendBytes - plan.bytes.size(), '\0'));
    return plan;
}

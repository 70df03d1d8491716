#ifndef FAULTINJECTOR_H
#define FAULTINJECTOR_H

// Rules that spoil replies on purpose, so the program's link code can be
// tested against every way a service can misbehave. A rule matches the next
// N replies (of any code or of one code) or every reply to one code; all
// rules that match a reply apply to it, in the order they were added.

#include "CmdData.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// How one reply leaves the service.
struct ReplyPlan {
    bool answer = true;        // false: never answered
    bool closeBefore = false;  // close the connection instead of answering
    QByteArray bytes;          // the reply as it goes out
    int sendBytes = -1;        // send only this many bytes (-1: all)
    bool closeAfter = false;   // close the connection once sent
    int delayMs = 0;           // wait before the first byte
    int chunkBytes = 0;        // >0: send in pieces of this size
    int chunkGapMs = 0;        // pause between pieces
};

class FaultInjector
{
public:
    // Parses the words after "fault"; returns an empty text on success,
    // otherwise why the rule was refused.
    QString addRule(const QStringList& words);
    void clear() { m_rules.clear(); }
    int ruleCount() const { return m_rules.size(); }
    QStringList describe() const;

    // Spoils reply (the response to a command with this code) as the
    // matching rules say and consumes one use of each.
    ReplyPlan plan(int32_t code, CmdData reply);

private:
    enum Kind {
        CloseBefore,
        CloseMid,
        Silent,
        Late,
        WrongTid,
        WrongCode,
        WrongFlags,
        ForcedStatus,
        Length,
        Truncate,
        Chunks
    };
    struct Rule {
        Kind kind = Silent;
        QString text;
        bool anyCode = true;
        int32_t code = 0;
        int remaining = 1; // -1: no limit
        int skip = 0;      // matching replies let through before the rule applies
        bool hasValue = false;
        qint64 value = 0;
        bool hasDelta = false;
        qint64 delta = 0;
        int bytes = -1;
        int keep = -1;
        int ms = 0;
        bool keepPayload = false;
    };
    QList<Rule> m_rules;
};

// A number in decimal, 0x hexadecimal or with a leading sign.
bool parseSimNumber(const QString& text, qint64& value);

#endif

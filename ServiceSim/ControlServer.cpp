/*
 * Turns text lines into changes and queries on the simulator's state, settings and fault rules,
 * whether a line comes from a TCP client or from a scenario file. ControlServer and
 * runScenarioFile both pass lines to ControlInterpreter::execute, which splits them into words,
 * tries the built-in verbs and then offers the words to the command families. The interpreter
 * works through references to shared objects, so what one connection sets is seen by the next, and
 * those objects must outlive it. A quit line only raises a flag; the server emits its signal once
 * the answer has been written.
 */
#include "ControlServer.h"

#include "Logging.h"
#include "ServiceServer.h"
#include "SimSettings.h"
#include "SimState.h"

#include <QFile>
#include <QPointer>
#include <QTcpSocket>

namespace {

const QString kOk = QStringLiteral("OK");

// The prefix is part of the contract: runScenarioFile recognises a failed line by it.
QString err(const QString& why)
{
    return QStringLiteral("ERR ") + why;
}

// Accepts a name in either case, with or without the STATE_ prefix, or a number. "state_lock"
// becomes "LOCK", index 5. On failure the state argument is left untouched.
bool parseState(const QString& text, SYSTEM_STATE_T& state)
{
    // The index found here is cast straight to SYSTEM_STATE_T, so the order must follow the enum's
    // values.
    static const QStringList names = {QStringLiteral("POWER_UP"),    QStringLiteral("NOT_CALIBRATED"),
                                      QStringLiteral("INIT"),        QStringLiteral("MEASURING"),
                                      QStringLiteral("CALIBRATING"), QStringLiteral("LOCK"),
                                      QStringLiteral("BUSY"),        QStringLiteral("CALCULATING"),
                                      QStringLiteral("TARGETING"),   QStringLiteral("SYSTEM_UPDATE")};
    QString t = text.toUpper();
    if (t.startsWith(QLatin1String("STATE_")))
        t.remove(0, 6);
    const int index = names.indexOf(t);
    if (index >= 0) {
        state = SYSTEM_STATE_T(index);
        return true;
    }
    qint64 n = 0;
    // The range is checked on the 64-bit number, before the cast, so a value outside the enum
    // cannot slip in.
    if (!parseSimNumber(text, n) || n < 0 || n >= NUM_OF_SYSTEM_STATES)
        return false;
    state = SYSTEM_STATE_T(n);
    return true;
}

} // namespace

ControlInterpreter::ControlInterpreter(SimContext context, FaultInjector& faults, const ServiceServer& service)
    : m_context(context)
    , m_faults(faults)
    , m_service(service)
{
}

QString ControlInterpreter::execute(const QString& line)
{
    // Runs of spaces collapse here, and branches that take free text rejoin the words with single
    // ones: "error 1 2 3 a   b" yields the description "a b".
    const QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return err(QStringLiteral("empty line"));
    return executeWords(words);
}

QString ControlInterpreter::executeWords(const QStringList& words)
{
    SimState& s = m_context.state;
    const QString& verb = words.first();
    // Checks the index before reading, so a line with too few words fails like one with a bad
    // number and gets the same usage answer.
    const auto number = [&words](int i, qint64& v) { return i < words.size() && parseSimNumber(words.at(i), v); };
    qint64 a = 0;
    qint64 b = 0;
    qint64 c = 0;

    if (verb == QLatin1String("ping"))
        return QStringLiteral("OK pong");
    if (verb == QLatin1String("quit")) {
        // Nothing stops here; ControlServer looks at the flag after sending the OK.
        m_quit = true;
        return kOk;
    }
    if (verb == QLatin1String("fault")) {
        // addRule reports success as an empty string and otherwise gives the reason, which becomes
        // the ERR text.
        const QString why = m_faults.addRule(words.mid(1));
        return why.isEmpty() ? kOk : err(why);
    }
    if (verb == QLatin1String("clear-faults")) {
        m_faults.clear();
        return kOk;
    }
    if (verb == QLatin1String("faults"))
        return QStringLiteral("OK ") + QString::number(m_faults.ruleCount());
    if (verb == QLatin1String("set")) {
        if (words.size() != 3 || !number(2, a))
            return err(QStringLiteral("usage: set NAME VALUE"));
        return m_context.settings.set(words.at(1), a) ? kOk : err(QStringLiteral("unknown setting ") + words.at(1));
    }
    if (verb == QLatin1String("get")) {
        if (words.size() != 2 || !m_context.settings.has(words.at(1)))
            return err(QStringLiteral("unknown setting"));
        return QStringLiteral("OK ") + QString::number(m_context.settings.value(words.at(1)));
    }
    if (verb == QLatin1String("settings"))
        return QStringLiteral("OK ") + m_context.settings.describe().join(QLatin1Char(' '));
    if (verb == QLatin1String("state")) {
        // A word too many is refused, never dropped: a line has no comment part.
        if (words.size() != 3)
            return err(QStringLiteral("usage: state FIELD VALUE"));
        const QString& field = words.at(1);
        // The state and clock fields come before the numeric check below because their values may
        // be words or a date.
        if (field == QLatin1String("state")) {
            SYSTEM_STATE_T st = STATE_INIT;
            if (!parseState(words.at(2), st))
                return err(QStringLiteral("bad state"));
            s.setSystemState(st);
            return kOk;
        }
        if (field == QLatin1String("clock")) {
            if (words.at(2) == QLatin1String("now")) {
                // An invalid QDateTime stands for "now". A time given by the user is checked for
                // validity first, so it cannot be mistaken for this.
                s.setClock(QDateTime());
                return kOk;
            }
            const QDateTime t = QDateTime::fromString(words.at(2), Qt::ISODate);
            if (!t.isValid())
                return err(QStringLiteral("bad time, use YYYY-MM-DDTHH:MM:SS or now"));
            s.setClock(t);
            return kOk;
        }
        // The remaining fields share one byte-sized range, which is what the state reply has room
        // for: 255 passes, 256 is refused before a field is looked up.
        if (!number(2, a) || a < 0 || a > 255)
            return err(QStringLiteral("bad value"));
        if (field == QLatin1String("percent"))
            s.setPercentComplete(int(a));
        else if (field == QLatin1String("battery"))
            s.battery = BATTERY_STATUS_T(a);
        else if (field == QLatin1String("charge"))
            s.batteryPercent = int(a);
        else if (field == QLatin1String("wifi"))
            s.wifi = WIFI_STATUS_T(a);
        else if (field == QLatin1String("wifi-level"))
            s.wifiLevel = int(a);
        else if (field == QLatin1String("usb"))
            s.usb = USB_STATUS_T(a);
        else
            return err(QStringLiteral("unknown state field ") + field);
        return kOk;
    }
    if (verb == QLatin1String("counter")) {
        if (words.size() < 2 || words.size() > 3)
            return err(QStringLiteral("usage: counter measure|job|settings [VALUE]"));
        // Without a value the counter moves on by one; with a value it is set. The casts below
        // keep the low bits, so "counter measure 65537" sets 1, and a bare "counter settings"
        // takes 255 to 0.
        const bool give = words.size() >= 3;
        if (give && !number(2, a))
            return err(QStringLiteral("bad value"));
        const QString& which = words.at(1);
        if (which == QLatin1String("measure"))
            give ? s.setMeasureCounter(uint16_t(a)) : s.bumpMeasureCounter();
        else if (which == QLatin1String("job"))
            give ? s.setJobCounter(uint16_t(a)) : s.bumpJobCounter();
        else if (which == QLatin1String("settings"))
            s.setSettingsCounter(uint8_t(give ? a : s.settingsCounter() + 1));
        else
            return err(QStringLiteral("unknown counter ") + which);
        return kOk;
    }
    if (verb == QLatin1String("settings-bits")) {
        if (words.size() != 2 || !number(1, a))
            return err(QStringLiteral("usage: settings-bits MASK"));
        s.raiseSettingsBits(uint32_t(a));
        return kOk;
    }
    if (verb == QLatin1String("entity")) {
        if (!number(1, a) || !number(2, b))
            return err(QStringLiteral("usage: entity ENTITY CHANGE [IDENTIFIER]"));
        SimEntityChange change;
        change.entity = int(a);
        change.change = int(b);
        // Words from the fourth on form the identifier, so it may hold spaces: "entity 2 1 Job A"
        // gives "Job A". Without them it is empty.
        change.identifier = words.mid(3).join(QLatin1Char(' '));
        s.addEntityChange(change);
        return kOk;
    }
    if (verb == QLatin1String("error")) {
        if (!number(1, a) || !number(2, b) || !number(3, c))
            return err(QStringLiteral("usage: error ID CATEGORY PRIORITY [TEXT]"));
        SimError e;
        e.errorID = int16_t(a);
        e.category = int16_t(b);
        e.priority = uint8_t(c);
        // Takes the simulator's clock rather than the host's, so errors carry a time that agrees
        // with the state reply.
        e.time = s.clock();
        e.description = words.mid(4).join(QLatin1Char(' '));
        s.addError(e);
        return kOk;
    }
    if (verb == QLatin1String("clear-errors")) {
        s.clearErrors();
        return kOk;
    }
    if (verb == QLatin1String("phase")) {
        SYSTEM_STATE_T st = STATE_INIT;
        if (words.size() != 3 || !parseState(words.at(1), st) || !number(2, a) || a < 0)
            return err(QStringLiteral("usage: phase STATE MS"));
        // A refusal from startOperation means another operation still runs; the line is not
        // queued.
        return s.startOperation(st, a) ? kOk : err(QStringLiteral("an operation is running"));
    }
    if (verb == QLatin1String("received")) {
        if (words.size() != 2 || !number(1, a))
            return err(QStringLiteral("usage: received CODE"));
        // A code that was never received is a valid question here and answers 0, while "last"
        // treats it as an error.
        return QStringLiteral("OK ") + QString::number(s.receivedCount(int32_t(a)));
    }
    if (verb == QLatin1String("last")) {
        if (words.size() != 2 || !number(1, a))
            return err(QStringLiteral("usage: last CODE"));
        if (s.receivedCount(int32_t(a)) == 0)
            return err(QStringLiteral("not received"));
        // An empty payload would leave "OK " with a trailing space; trimming makes it a plain
        // "OK".
        return QString(QStringLiteral("OK ") + QString::fromLatin1(s.lastPayload(int32_t(a)).toHex())).trimmed();
    }
    if (verb == QLatin1String("history")) {
        if (words.size() != 2 || !number(1, a))
            return err(QStringLiteral("usage: history CODE"));
        // The count comes first, then one word per payload: an empty one followed by the byte 0a
        // answers "OK 2 - 0a".
        const QList<QByteArray> seen = s.history(int32_t(a));
        QString answer = QStringLiteral("OK ") + QString::number(seen.size());
        // "-" stands for an empty payload, so that every payload is one word.
        for (const QByteArray& payload : seen)
            answer += QLatin1Char(' ') + (payload.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(payload.toHex()));
        return answer;
    }
    if (verb == QLatin1String("history-clear")) {
        s.clearHistory();
        return kOk;
    }
    // Built-in verbs have already returned, so a family cannot override them. The first family
    // that returns true ends the search, and its answer may itself be an ERR line.
    for (const auto& family : m_service.families()) {
        QString answer;
        if (family->control(words, answer, m_context))
            return answer;
    }
    return err(QStringLiteral("unknown command ") + verb);
}

ControlServer::ControlServer(ControlInterpreter& interpreter, QObject* parent)
    : QObject(parent)
    , m_interpreter(interpreter)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ControlServer::onNewConnection);
}

bool ControlServer::listen(const QHostAddress& address, quint16 port)
{
    return m_server.listen(address, port);
}

void ControlServer::onNewConnection()
{
    // One newConnection signal can cover several waiting sockets, so the queue is emptied each
    // time.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Sockets belong to the QTcpServer and would otherwise pile up until it is destroyed.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // A line may arrive in pieces; an unfinished one stays in the socket's buffer until
            // its line end comes. Several lines in one packet are answered in order.
            while (socket->canReadLine()) {
                const QString line = QString::fromUtf8(socket->readLine()).trimmed();
                if (line.isEmpty())
                    continue;
                const QString answer = m_interpreter.execute(line);
                socket->write(answer.toUtf8() + '\n');
                // Pushes the answer towards the network now, since the quit signal below may end
                // the event loop before a later write happens.
                socket->flush();
                if (m_interpreter.quitRequested()) {
                    emit quitRequested();
                    // Lines already buffered behind the quit are not run.
                    return;
                }
            }
            // A line longer than any command is noise; drop it rather than grow.
            if (socket->bytesAvailable() > 64 * 1024)
                socket->abort();
        });
    }
}

// Stops at the first ERR answer. Lines before it have already taken effect and are not rolled
// back.
bool runScenarioFile(ControlInterpreter& interpreter, const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot open ") + path;
        return false;
    }
    int number = 0;
    while (!file.atEnd()) {
        // Counts blank and comment lines too, so the number in the error message matches the file
        // as an editor shows it.
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString answer = interpreter.execute(line);
        if (answer.startsWith(QLatin1String("ERR"))) {
            error = path + QLatin1Char(':') + QString::number(number) + QStringLiteral(": ") + answer;
            return false;
        }
    }
    return true;
}

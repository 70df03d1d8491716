/*
 * Turns the command line into the address and port of the service, and supplies the version text,
 * the error log and the type registration that start-up needs. An address argument is checked
 * piece by piece, then resolved by ipv4Of() in a local event loop, and the settings change only
 * after the last check has passed. The look-up function and its time limit are file-level state
 * that setServiceNameLookup() replaces. The log functions share one mutex; the other parts do not
 * depend on each other.
 */
#include "ApplicationCore.h"

#include "CmdData.h"
#include "Instrument.h"
#include "Logging.h"
#include "Sample.h"
#include "Sounds.h"
#include "SystemStatus.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QMetaType>
#include <QMutex>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>
#include <QVector>

#include <memory>

#ifndef VELMARIN_REVISION
// Stands in when the build defines no revision; the version text then starts with "1.0.0".
#define VELMARIN_REVISION "0"
#endif

namespace {

bool isHelpArgument(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

ServiceAddressArguments malformed(QString* problem, const QString& why)
{
    // The caller may pass no problem string; the result is the same, so each failed check can
    // return this call directly.
    if (problem)
        *problem = why;
    return ServiceAddressArguments::Malformed;
}

void lookUpWithQt(const QString& name, QObject* context, std::function<void(const QHostInfo&)> answer)
{
    // Shared by the two lambdas, which both outlive this call. It tells the second one whether the
    // look-up is still pending.
    auto answered = std::make_shared<bool>(false);
    const int id = QHostInfo::lookupHost(name, context, [answered, answer](const QHostInfo& info) {
        *answered = true;
        answer(info);
    });
    // A look-up given up on is stopped rather than left to run in the pool.
    QObject::connect(context, &QObject::destroyed, [answered, id] {
        if (!*answered)
            QHostInfo::abortHostLookup(id);
    });
}

// The link connects to IPv4 numbers only, so a name is looked up once, at
// start, before there is a screen to hold; never for longer than the bound.
HostNameLookup g_nameLookup;
// Neither this nor g_nameLookup is locked, so they must be set and read on the same thread.
int g_nameLookupMs = kServiceNameLookupMs;

// Three outcomes: an address, a null address with timedOut set, or a null address without it when
// the answer held no IPv4 address.
struct LookedUp {
    QHostAddress ipv4; // null when there is none
    bool timedOut = false;
};

QString secondsText(int ms)
{
    // 10000 becomes "10" and 1500 becomes "1.5".
    return QString::number(ms / 1000.0);
}

LookedUp ipv4Of(const QString& address)
{
    // An IPv4 number returns at once, with no event loop and no log line.
    const QHostAddress literal(address);
    if (literal.protocol() == QAbstractSocket::IPv4Protocol)
        return {literal, false};
    // Nothing is shown yet: without this line a slow resolver looks like a program that hangs.
    qCInfo(lcCore, "Looking up service address %s, waiting up to %s s", qPrintable(address),
           qPrintable(secondsText(g_nameLookupMs)));
    // Also the context of the look-up and the timer: when this function returns, the loop's
    // destruction gives up a pending look-up, so a late answer cannot write to the locals captured
    // by reference.
    QEventLoop loop;
    bool answered = false;
    QHostInfo found;
    const HostNameLookup lookup = g_nameLookup ? g_nameLookup : HostNameLookup(lookUpWithQt);
    lookup(address, &loop, [&](const QHostInfo& info) {
        found = info;
        answered = true;
        loop.quit();
    });
    QTimer::singleShot(g_nameLookupMs, &loop, &QEventLoop::quit);
    // A look-up that answers at once has called quit() before the loop runs, which has no effect;
    // entering exec() then would wait until the timer fires.
    if (!answered)
        loop.exec();
    if (!answered)
        return {QHostAddress(), true};
    const QList<QHostAddress> addresses = found.addresses();
    for (const QHostAddress& candidate : addresses) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol)
            return {candidate, false};
    }
    return {};
}

} // namespace

ServiceAddressArguments applyServiceAddressArguments(const QStringList& arguments, QString* problem)
{
    if (arguments.size() < 2)
        return ServiceAddressArguments::Defaults;
    // Goes first, so a request for help wins even among too many arguments.
    for (const QString& argument : arguments.mid(1)) {
        if (isHelpArgument(argument))
            return ServiceAddressArguments::Help;
    }
    // Starting against the built-in address when another was meant would
    // look like a service that is down.
    if (arguments.size() > 2)
        return malformed(problem, QStringLiteral("one argument at most, ADDRESS:PORT"));
    const QString argument = arguments.at(1);
    // Empty pieces are kept: ":6300" gives two pieces and is refused below for its missing
    // address, while "::1" gives three and is refused here.
    const QStringList pieces = argument.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (pieces.size() != 2)
        return malformed(problem, QStringLiteral("not ADDRESS:PORT: %1").arg(argument));
    const QString address = pieces.at(0).trimmed();
    if (address.isEmpty() || address.contains(QRegularExpression(QStringLiteral("\\s"))))
        return malformed(problem, QStringLiteral("no address in %1").arg(argument));
    const QString portText = pieces.at(1).trimmed();
    bool ok = false;
    // Base 10 is fixed, so "0x10" is no number; 0 and 65536 parse but fail the range.
    const int port = portText.toInt(&ok, 10);
    if (!ok || port < 1 || port > 65535)
        return malformed(problem, QStringLiteral("the port is 1 to 65535, not \"%1\"").arg(portText));
    // Comes after the port check because it may block for the whole time limit; a bad port is
    // refused without waiting.
    const LookedUp lookedUp = ipv4Of(address);
    if (lookedUp.timedOut)
        return malformed(problem, QStringLiteral("looking up %1 timed out after %2 s")
                                      .arg(address, secondsText(g_nameLookupMs)));
    const QHostAddress host = lookedUp.ipv4;
    if (host.isNull())
        return malformed(problem, QStringLiteral("no IPv4 address for %1").arg(address));
    // Nothing has been set before this point, so each refusal above leaves the former address and
    // port in force.
    setIpAddress(host.toString());
    setIpPort(port);
    if (host.toString() != address)
        qCInfo(lcCore, "Service address %s is %s", qPrintable(address), qPrintable(host.toString()));
    // The protocol carries Wi-Fi keys in the clear; anything off this machine can read them.
    if (!host.isLoopback())
        qCWarning(lcCore, "Service address %s is not loopback: the link is not encrypted", qPrintable(address));
    return ServiceAddressArguments::Taken;
}

void setServiceNameLookup(HostNameLookup lookup, int boundMs)
{
    g_nameLookup = std::move(lookup);
    g_nameLookupMs = boundMs;
}

bool argumentsAskForHelp(int argc, const char* const* argv)
{
    // Works on the raw argv because no application object exists yet; index 0 is the program name.
    for (int i = 1; i < argc; ++i) {
        if (isHelpArgument(QString::fromLocal8Bit(argv[i])))
            return true;
    }
    return false;
}

QString serviceAddressUsage(const QString& program)
{
    return QStringLiteral("Usage: %1 [ADDRESS:PORT]\n"
                          "  ADDRESS:PORT  the system service to talk to, ADDRESS an IPv4 number or a name\n"
                          "                (without it 127.0.0.1:6300)\n")
        .arg(program);
}

QString versionText(const QString& revision, const QString& buildDate, const QString& buildTime)
{
    // "4123:4168M" gives "4168", hence "1.0.4168" before the date and time. Without a colon the
    // whole revision is used.
    QString rev = revision.split(QLatin1Char(':')).last();
    rev.remove(QLatin1Char('M'));
    return QStringLiteral("1.0.") + rev + QLatin1Char(' ') + buildDate + QLatin1Char(' ') + buildTime;
}

QString buildVersionText()
{
    // __DATE__ and __TIME__ are those of compiling this source, so a build that reuses its object
    // file keeps the earlier time.
    return versionText(QStringLiteral(VELMARIN_REVISION), QStringLiteral(__DATE__), QStringLiteral(__TIME__));
}

void writeVersionFile(const QString& dir)
{
    QFile file(dir + QStringLiteral("/GUIVersion.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    file.write(buildVersionText().toUtf8());
}

QString exceptionLogText(std::exception_ptr error)
{
    try {
        // Throws the stored exception again so that the handlers can sort it by type. error must
        // not be null. A status code is written in hexadecimal: 26 becomes "1a".
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QStringLiteral("\tstd::exception was caught:\t") + QString::fromLocal8Bit(e.what());
    } catch (STATUS_T code) {
        return QStringLiteral("\tunhandled STATUS_T was caught:\t") + QString::number(code, 16);
    } catch (...) {
        return QStringLiteral("\tunknown exception was caught");
    }
}

namespace {
QMutex s_logMutex; // every thread with an event loop may log
}

void appendErrorLog(const QString& dir, const QString& message, qint64 maxBytes)
{
    // Held over the size check, the renaming and the write, so two threads cannot rotate at once
    // or mix their lines.
    QMutexLocker lock(&s_logMutex);
    const QString path = dir + QStringLiteral("/GUILog.txt");
    const QString oldPath = dir + QStringLiteral("/GUILog.old.txt");
    // A missing file counts as size 0, and a log of exactly maxBytes is not rotated yet.
    if (QFileInfo(path).size() > maxBytes) {
        // Rename rather than copy-then-delete: a failed step never loses the log.
        QFile::remove(oldPath);
        // QFile::rename() does not overwrite, hence the removal before it. If it fails, the
        // message still goes to the oversized log and the next call tries again.
        if (!QFile::rename(path, oldPath))
            qCWarning(lcCore, "Could not rotate %s", qPrintable(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    file.write((message + QLatin1Char('\n')).toUtf8());
}

// A queued signal copies its arguments by type name; with an unregistered type Qt prints a warning
// and does not deliver it. Must therefore run before such signals are connected or emitted.
void registerQueuedMetaTypes()
{
    // The start-up list; the hub and data manager add the types their own signals carry.
    qRegisterMetaType<SYSTEM_STATE_T>("SYSTEM_STATE_T");
    qRegisterMetaType<BATTERY_STATUS_T>("BATTERY_STATUS_T");
    qRegisterMetaType<LANGUAGE_T>("LANGUAGE_T");
    qRegisterMetaType<WIFI_STATUS_T>("WIFI_STATUS_T");
    qRegisterMetaType<PRESSURE_SWITCH_T>("PRESSURE_SWITCH_T");
    qRegisterMetaType<ACCELEROMETER_ORIENTATION_T>("ACCELEROMETER_ORIENTATION_T");
    qRegisterMetaType<SYSTEM_STATE_T>("SYSTEM_STATE_T");
    qRegisterMetaType<TEST>("TEST");
    qRegisterMetaType<NETWORK_DESCRIPTION_T>("NETWORK_DESCRIPTION_T");
    qRegisterMetaType<USB_STATUS_T>("USB_STATUS_T");
    qRegisterMetaType<CommandData>("CommandData");
    qRegisterMetaType<ResponseData>("ResponseData");
    qRegisterMetaType<SystemStatus>("SystemStatus");
    qRegisterMetaType<Sample>("Sample");
    qRegisterMetaType<SOUNDS>("SOUNDS");
    // The database indexes of the jobs a confirmation names.
    qRegisterMetaType<QVector<int>>("QVector<int>");
}

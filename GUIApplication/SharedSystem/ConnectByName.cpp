/*
 * Connects signals to methods given as text and makes each kind of failure show up in the log
 * under one prefix. join() checks the names and arguments itself before connecting, and reports
 * through fail(). For string-based connections made directly with Qt, checkHandler() sits in front
 * of the earlier message handler and turns Qt's warnings into critical messages with the same
 * prefix. isConnectionFailure() recognises both forms.
 */
#include "ConnectByName.h"

#include "Logging.h"

#include <QMetaMethod>
#include <QMetaObject>

#include <atomic>

namespace ByName {

const char kFailurePrefix[] = "Connection by name failed: ";

namespace {

// Qt's own texts for a string-based connection or call that failed.
const char* const kQtFailureStarts[] = {
    "QObject::connect: ",
    "QObject::disconnect: ",
    "QMetaObject::invokeMethod: ",
    "QMetaObject::connectSlotsByName: ",
};

// The handler that checkHandler() passes messages on to. Atomic because messages can come from
// different threads.
std::atomic<QtMessageHandler> s_previous{nullptr};

void fail(const QString& what)
{
    // Passes through checkHandler() too when that is installed, but unchanged, since it is not a
    // warning.
    qCCritical(lcCore).noquote() << QLatin1String(kFailurePrefix) + what;
}

QString className(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

int signalIndex(const QObject* sender, const char* signal)
{
    // Qt looks up normalized text: "changed( const QString & )" becomes "changed(QString)". It
    // must be a bare signature, because the digit that SIGNAL() puts in front would not match.
    // Negative when not found.
    return sender->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
}

int methodIndex(const QObject* receiver, const char* method)
{
    // Finds slots, invokable methods and signals, so a signal can be joined to another signal.
    return receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(method).constData());
}

// True only when the connection was made. With methodRequired false a missing method is not
// logged; null arguments, a missing signal or unfit arguments still are.
bool join(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
          Qt::ConnectionType type, bool methodRequired)
{
    if (!sender || !receiver || !signal || !method) {
        fail(QStringLiteral("%1 to %2: no %3")
                 .arg(QLatin1String(signal ? signal : "(null)"), QLatin1String(method ? method : "(null)"),
                      QLatin1String(!sender ? "sender" : !receiver ? "receiver" : "name")));
        return false;
    }
    const int si = signalIndex(sender, signal);
    if (si < 0) {
        fail(QStringLiteral("no signal %1::%2").arg(className(sender), QLatin1String(signal)));
        return false;
    }
    const int ri = methodIndex(receiver, method);
    if (ri < 0) {
        if (methodRequired)
            fail(QStringLiteral("no method %1::%2 for %3::%4")
                     .arg(className(receiver), QLatin1String(method), className(sender), QLatin1String(signal)));
        return false;
    }
    const QMetaMethod from = sender->metaObject()->method(si);
    const QMetaMethod to = receiver->metaObject()->method(ri);
    // The method may take fewer arguments than the signal sends, not more: changed(int) fits
    // refresh(), but changed() does not fit setValue(int).
    if (!QMetaObject::checkConnectArgs(from, to)) {
        fail(QStringLiteral("%1::%2 does not fit %3::%4")
                 .arg(className(sender), QLatin1String(signal), className(receiver), QLatin1String(method)));
        return false;
    }
    // Can still fail after the checks, for example when Qt::UniqueConnection finds the same
    // connection already made.
    if (!QObject::connect(sender, from, receiver, to, type)) {
        fail(QStringLiteral("%1::%2 to %3::%4 refused")
                 .arg(className(sender), QLatin1String(signal), className(receiver), QLatin1String(method)));
        return false;
    }
    return true;
}

bool startsAsQtFailure(const QString& message)
{
    for (const char* start : kQtFailureStarts) {
        if (message.startsWith(QLatin1String(start)))
            return true;
    }
    return false;
}

void checkHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Loaded once, so the null check and the call use the same pointer.
    const QtMessageHandler previous = s_previous.load();
    auto pass = [previous](QtMsgType t, const QMessageLogContext& c, const QString& m) {
        if (previous)
            previous(t, c, m);
    };
    // Everything but Qt's own connection warnings goes on untouched.
    if (type != QtWarningMsg || !startsAsQtFailure(message)) {
        pass(type, context, message);
        return;
    }
    // Qt logs a message from inside a handler straight to stderr, so the
    // error is handed on as such instead of logged again.
    const QMessageLogContext asError(context.file, context.line, context.function, lcCore().categoryName());
    pass(QtCriticalMsg, asError, QLatin1String(kFailurePrefix) + message);
}

} // namespace

bool connect(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
             Qt::ConnectionType type)
{
    return join(sender, signal, receiver, method, type, true);
}

bool connectIfOffered(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
                      Qt::ConnectionType type)
{
    return join(sender, signal, receiver, method, type, false);
}

void installQtConnectionCheck()
{
    const QtMessageHandler previous = qInstallMessageHandler(checkHandler);
    // On a second call Qt returns checkHandler itself; storing that would make it call itself
    // without end.
    if (previous != checkHandler)
        s_previous.store(previous);
}

bool isConnectionFailure(const QString& message)
{
    // Accepts Qt's raw text as well, so it also works while the check is not installed.
    return message.startsWith(QLatin1String(kFailurePrefix)) || startsAsQtFailure(message);
}

} // namespace ByName

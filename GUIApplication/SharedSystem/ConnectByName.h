#ifndef CONNECTBYNAME_H
#define CONNECTBYNAME_H

// Connections made by name ("signal(Type,...)" and "slot(Type,...)"), for
// ends whose class the caller does not know. Every name is checked when the
// connection is made: one that does not resolve connects nothing and is
// logged as an error ("Connection by name failed: ..."), which the tests
// treat as a failure.

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace ByName {

// The start of every error line about a name that did not resolve.
extern const char kFailurePrefix[];

// Joins sender's signal to receiver's slot or signal. False, with the error
// logged, when either end is missing or a name does not resolve.
bool connect(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
             Qt::ConnectionType type = Qt::AutoConnection);

// The same for a receiver that may or may not take the method (a screen's
// parent other than the screen stack takes only some navigation requests):
// the sender's signal must resolve; a method the receiver does not offer
// connects nothing and is no error.
bool connectIfOffered(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
                      Qt::ConnectionType type = Qt::AutoConnection);

// Qt reports its own string-based connections that fail (SIGNAL()/SLOT()
// connections, invokeMethod by name, a form's on_<object>_<signal>()
// handler without its object or signal) as plain warnings; from this call
// on they are logged as errors with the prefix above. Chains to the
// message handler installed before.
void installQtConnectionCheck();

// Whether a logged message reports a name that did not resolve, in either
// form (the prefix above, or Qt's own text).
bool isConnectionFailure(const QString& message);

} // namespace ByName

#endif

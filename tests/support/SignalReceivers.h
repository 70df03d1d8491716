#ifndef SIGNALRECEIVERS_H
#define SIGNALRECEIVERS_H

// How many connections a signal of an object has, counted by Qt under the
// sender's lock, so an object of another thread may be asked. Shows who
// connects to a worker: a row or page that connects on its own adds one per
// object made.

#include <QByteArray>
#include <QMetaMethod>
#include <QObject>

namespace TestSupport {

template <typename Signal>
int receiverCount(const QObject* sender, Signal signal)
{
    // QObject::receivers is protected; a pointer to it taken through a class
    // that makes it public may be called on any object.
    struct Peek : QObject {
        using QObject::receivers;
    };
    const QMetaMethod method = QMetaMethod::fromSignal(signal);
    const QByteArray name = QByteArray::number(QSIGNAL_CODE) + method.methodSignature();
    return (sender->*(&Peek::receivers))(name.constData());
}

} // namespace TestSupport

#endif

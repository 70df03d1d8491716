#ifndef CROSSTHREAD_H
#define CROSSTHREAD_H

// Calls handed to another thread. Qt hands a queued call over under its own
// queue lock, and a connection to the thread that emits, inside its
// libraries, where the thread sanitizer does not look: it would see the
// call's captures (and whatever they point at) written by one thread and
// read by another, unordered. In the thread-sanitizer build the call object
// tells it of the hand-over itself: it releases its own address once its
// captures are in place in Qt's slot object, and acquires it before a call
// or its destruction reads them. In every other build these are Qt's plain
// calls.

#include <QMetaObject>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#define VELMARIN_TSAN_HANDOVER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMARIN_TSAN_HANDOVER 1
#endif
#endif

#ifdef VELMARIN_TSAN_HANDOVER
#include <sanitizer/tsan_interface.h>
#endif

namespace CrossThread {

// What one thread wrote before handedOver(token) counts as written before
// whatever another thread does after takenOver(token). For hand-overs Qt
// makes where neither helper below fits (a thread's finished signal).
// Nothing outside the thread-sanitizer build.
inline void handedOver(const void* token)
{
#ifdef VELMARIN_TSAN_HANDOVER
    __tsan_release(const_cast<void*>(token));
#else
    (void)token;
#endif
}

inline void takenOver(const void* token)
{
#ifdef VELMARIN_TSAN_HANDOVER
    __tsan_acquire(const_cast<void*>(token));
#else
    (void)token;
#endif
}

#ifdef VELMARIN_TSAN_HANDOVER
// The functor as Qt's slot object holds it. Qt moves it into the slot object
// before it posts or connects it, so the last move's release comes after
// every capture is written; each call and the destructor acquire before
// they read one.
template <typename F>
class HandedOver
{
public:
    explicit HandedOver(F f)
        : m_f(std::move(f))
    {
        handedOver(this);
    }
    HandedOver(HandedOver&& other)
        : m_f((takenOver(&other), std::move(other.m_f)))
    {
        handedOver(this);
    }
    HandedOver(const HandedOver& other)
        : m_f((takenOver(&other), other.m_f))
    {
        handedOver(this);
    }
    HandedOver& operator=(const HandedOver&) = delete;
    HandedOver& operator=(HandedOver&&) = delete;
    ~HandedOver() { takenOver(this); }

    // As many of the signal's arguments as the functor takes (Qt finds out
    // by trying this call). A queued signal's arguments are Qt's copies; one
    // that says when it is complete (handedOver on its own address) is taken
    // over here, before the functor reads it.
    template <typename... Args>
    auto operator()(Args&&... args) -> decltype(std::declval<F&>()(std::forward<Args>(args)...))
    {
        takenOver(this);
        (takenOver(&args), ...);
        return m_f(std::forward<Args>(args)...);
    }

private:
    F m_f;
};

template <typename F>
HandedOver<F> handOver(F f)
{
    return HandedOver<F>(std::move(f));
}
#else
template <typename F>
F handOver(F f)
{
    return f;
}
#endif

} // namespace CrossThread

// Queues f to run in context's thread (QMetaObject::invokeMethod with a
// queued connection); false when Qt refused it.
template <typename F>
bool postToThreadOf(QObject* context, F f)
{
    return QMetaObject::invokeMethod(context, CrossThread::handOver(std::move(f)), Qt::QueuedConnection);
}

// QObject::connect of a functor that runs in another thread than the one
// connecting it: in context's thread, or, connected directly, in the
// emitting one.
template <typename Sender, typename Signal, typename F>
QMetaObject::Connection connectAcross(const Sender* sender, Signal signal, const QObject* context, F f,
                                      Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(sender, signal, context, CrossThread::handOver(std::move(f)), type);
}

#endif

#ifndef THREADCALL_H
#define THREADCALL_H

// Runs a function in the thread of a context object and waits for its
// result, bounded (timeoutMs as in a plain build, stretched by the build's
// factor). The hand-over goes through std::promise, which the thread
// sanitizer sees (Qt's blocking queued calls synchronise inside Qt, where it
// does not look).

#include <QMetaObject>
#include <QObject>
#include <QTest>

#include "TestTime.h"

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <type_traits>

namespace TestSupport {

// A hand-over the sanitizer can see: whatever a thread wrote before it
// passed the lock is visible to the thread that passes it next. Call it
// after writing data that a queued call will read, and again at the start
// of that call.
inline std::mutex& handOverMutex()
{
    static std::mutex m;
    return m;
}
inline void handOver()
{
    std::lock_guard<std::mutex> lock(handOverMutex());
}

template <typename F>
auto callInThreadOf(QObject* context, F f, int timeoutMs = 10000) -> decltype(f())
{
    using R = decltype(f());
    auto promise = std::make_shared<std::promise<R>>();
    std::future<R> future = promise->get_future();
    handOver();
    QMetaObject::invokeMethod(
        context,
        [promise, f]() mutable {
            handOver();
            if constexpr (std::is_void_v<R>) {
                f();
                handOver();
                promise->set_value();
            } else {
                R result = f();
                handOver();
                promise->set_value(std::move(result));
            }
        },
        Qt::QueuedConnection);
    if (future.wait_for(std::chrono::milliseconds(bound(timeoutMs))) != std::future_status::ready) {
        QTest::qFail("the other thread did not answer in time", __FILE__, __LINE__);
        if constexpr (!std::is_void_v<R>)
            return R();
        else
            return;
    }
    handOver();
    return future.get();
}

// Keeps the context object's thread busy until the returned promise is kept
// (or timeoutMs have passed), so that calls queued to it meanwhile wait.
inline std::promise<void> holdThreadOf(QObject* context, int timeoutMs = 10000)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    QMetaObject::invokeMethod(
        context, [released, timeoutMs] { released.wait_for(std::chrono::milliseconds(bound(timeoutMs))); },
        Qt::QueuedConnection);
    return release;
}

} // namespace TestSupport

#endif

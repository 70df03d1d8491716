#ifndef THREADCALL_H
#define THREADCALL_H

// Runs a function in the thread of a context object and waits for its
// result, bounded (timeoutMs as in a plain build, stretched by the build's
// factor). The call is posted as the program posts its own (CrossThread.h),
// so the thread sanitizer sees it handed over; the result comes back through
// std::promise, which it sees too (Qt's blocking queued calls synchronise
// inside Qt, where it does not look).

#include <QObject>
#include <QTest>

#include "CrossThread.h"
#include "TestTime.h"

#include <chrono>
#include <future>
#include <memory>
#include <type_traits>

namespace TestSupport {

template <typename F>
auto callInThreadOf(QObject* context, F f, int timeoutMs = 10000) -> decltype(f())
{
    using R = decltype(f());
    auto promise = std::make_shared<std::promise<R>>();
    std::future<R> future = promise->get_future();
    postToThreadOf(context, [promise, f]() mutable {
        if constexpr (std::is_void_v<R>) {
            f();
            promise->set_value();
        } else {
            promise->set_value(f());
        }
    });
    if (future.wait_for(std::chrono::milliseconds(bound(timeoutMs))) != std::future_status::ready) {
        QTest::qFail("the other thread did not answer in time", __FILE__, __LINE__);
        if constexpr (!std::is_void_v<R>)
            return R();
        else
            return;
    }
    return future.get();
}

// Keeps the context object's thread busy until the returned promise is kept
// (or timeoutMs have passed), so that calls queued to it meanwhile wait.
inline std::promise<void> holdThreadOf(QObject* context, int timeoutMs = 10000)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    postToThreadOf(context, [released, timeoutMs] { released.wait_for(std::chrono::milliseconds(bound(timeoutMs))); });
    return release;
}

} // namespace TestSupport

#endif

#ifndef THREADCALL_H
#define THREADCALL_H

// Runs a function in the thread of a context object and waits for its
// result, bounded. The hand-over goes through std::promise, which the thread
// sanitizer sees (Qt's blocking queued calls synchronise inside Qt, where it
// does not look).

#include <QMetaObject>
#include <QObject>
#include <QTest>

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
    QMetaObject::invokeMethod(
        context,
        [promise, f]() mutable {
            if constexpr (std::is_void_v<R>) {
                f();
                promise->set_value();
            } else {
                promise->set_value(f());
            }
        },
        Qt::QueuedConnection);
    if (future.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready) {
        QTest::qFail("the other thread did not answer in time", __FILE__, __LINE__);
        if constexpr (!std::is_void_v<R>)
            return R();
        else
            return;
    }
    return future.get();
}

} // namespace TestSupport

#endif

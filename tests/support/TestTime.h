#ifndef TESTTIME_H
#define TESTTIME_H

// Bounds on the tests' real-time waits. A bound is written for the plain
// build; a sanitizer build on two busy cores runs several times slower, and
// the one factor below, which those builds raise (VELMARIN_TEST_TIME_FACTOR,
// set by the CMake sanitizer option), stretches every bound alike: the
// QTRY_* waits (their default five seconds included), and through bound() the
// waits on signals, predicates, threads and processes. A wait that passes
// returns when its condition holds, so a larger factor costs a passing run
// nothing. A wait that must see nothing happen (a fixed qWait, a wait
// expected to run out) is not a bound and is not stretched.

#include <QTest>

#ifndef VELMARIN_TEST_TIME_FACTOR
#define VELMARIN_TEST_TIME_FACTOR 1
#endif

namespace TestSupport {

constexpr int kTimeFactor = VELMARIN_TEST_TIME_FACTOR;
static_assert(kTimeFactor >= 1, "the time factor only ever stretches a bound");

// A bound of ms in the plain build, in this build.
constexpr int bound(int ms)
{
    return ms * kTimeFactor;
}

} // namespace TestSupport

// Qt's QTRY_* macros all expand to this one; the same loop and the same
// report of a bound that would have been enough, over the stretched bound.
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                          \
    const int qt_test_timeoutValue = ::TestSupport::bound(timeout);                       \
    const int qt_test_step = qt_test_timeoutValue < 350 ? qt_test_timeoutValue / 7 + 1 : 50; \
    {                                                                                     \
        QTRY_LOOP_IMPL((expr), qt_test_timeoutValue, qt_test_step);                       \
    }                                                                                     \
    QTRY_TIMEOUT_DEBUG_IMPL((expr), qt_test_timeoutValue, qt_test_step)

#endif

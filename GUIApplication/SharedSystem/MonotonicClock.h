#ifndef MONOTONICCLOCK_H
#define MONOTONICCLOCK_H

#include <QtGlobal>

#include <functional>

// The program's monotonic clock in milliseconds, one replaceable function so
// tests control time (a button's debounce, an upload's time limit).
qint64 monotonicMs();
// Replaces the clock; an empty function restores the real one.
void setMonotonicClock(std::function<qint64()> clock);

#endif

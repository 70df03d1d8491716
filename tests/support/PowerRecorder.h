#ifndef POWERRECORDER_H
#define POWERRECORDER_H

#include "Instrument.h"

#include <QMutex>
#include <QVector>

// Takes the place of the program's own reboot and power-off for as long as
// it lives, and records each call instead. Every test that may send a power
// command creates one first, so that no test can reboot or power off the
// machine it runs on. The newest recorder is the one that records; when it
// is destroyed it leaves a guard behind that records nothing and reports a
// call as a test failure, never the real commands.
class PowerRecorder
{
public:
    PowerRecorder();
    ~PowerRecorder();
    PowerRecorder(const PowerRecorder&) = delete;
    PowerRecorder& operator=(const PowerRecorder&) = delete;

    QVector<POWER_T> calls() const;
    void clear();

    // Records nothing and reports a call as a test failure. Every test
    // executable starts with it installed (see TestSupport.cpp).
    static void installGuard();
    // True while the guard, and neither a recorder nor anything else set
    // through PowerRecorder, is the fallback.
    static bool guardInstalled();

private:
    mutable QMutex m_lock;
    QVector<POWER_T> m_calls;
};

#endif

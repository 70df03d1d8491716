#ifndef RANKEDMUTEX_H
#define RANKEDMUTEX_H

// The recursive lock of every unit of the system, with its place in the lock
// order. A thread may take a lock only if no lock it already holds comes
// later in the order; checked builds (VELMARIN_LOCK_RANK_CHECK) report a
// violation with both names: tests and sanitizer builds abort, the program
// logs it and goes on (LockRankCheck::useProgramMode). Built on
// std::recursive_mutex so that the thread sanitizer sees every acquisition.

#include <mutex>

enum LockRank : int {
    // Outermost: the screen manager's slots process events while they hold it.
    LOCK_RANK_SCREEN_MANAGER = 5,
    LOCK_RANK_WEB_SYNC = 10,
    LOCK_RANK_POLLING = 20,
    LOCK_RANK_DATA_MANAGER = 30,
    LOCK_RANK_MEASUREMENT_SEQUENCE = 40,
    LOCK_RANK_SAMPLE = 45,
    LOCK_RANK_COMMAND_FILE = 50,
    LOCK_RANK_DISPATCHER = 60,
    LOCK_RANK_TCP_CLIENT = 70,
    // Innermost: nothing else is taken while it is held.
    LOCK_RANK_USER_PARAMS = 90
};

class RankedMutex
{
public:
    RankedMutex(LockRank rank, const char* name) : m_rank(rank), m_name(name) {}
    RankedMutex(const RankedMutex&) = delete;
    RankedMutex& operator=(const RankedMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

    LockRank rank() const { return m_rank; }
    const char* name() const { return m_name; }

private:
    void checkOrder() const;
    void noteTaken();
    void noteReleased();

    std::recursive_mutex m_mutex;
    const LockRank m_rank;
    const char* const m_name;
};

// Scoped: released on every way out, thrown status codes included.
using RankedLocker = std::lock_guard<RankedMutex>;

namespace LockRankCheck {
// True when this build checks the order.
bool enabled();

enum class OnViolation { Abort, LogAndContinue };
// Abort unless told otherwise.
OnViolation onViolation();
void setOnViolation(OnViolation mode);
// The program's choice: a user sees a log line rather than a crash, except
// in sanitizer builds, which exist to stop on such faults.
void useProgramMode();
// The number of ranked locks the calling thread holds (tests).
int heldByThisThread();
}

#endif

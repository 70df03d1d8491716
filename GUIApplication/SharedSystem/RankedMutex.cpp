#include "RankedMutex.h"

#include "Logging.h"

#include <QtGlobal>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
std::atomic<LockRankCheck::OnViolation> s_onViolation{LockRankCheck::OnViolation::Abort};

#ifdef VELMARIN_LOCK_RANK_CHECK
thread_local std::vector<const RankedMutex*> t_held;

// Logged once per pair of locks: a violation on a polled path would
// otherwise fill the log twice a second.
bool firstReport(const char* taking, const char* holding)
{
    static std::mutex mutex;
    static std::set<std::pair<std::string, std::string>> reported;
    std::lock_guard<std::mutex> locker(mutex);
    return reported.emplace(taking, holding).second;
}
#endif
} // namespace

void RankedMutex::checkOrder() const
{
#ifdef VELMARIN_LOCK_RANK_CHECK
    for (const RankedMutex* held : t_held) {
        if (held == this)
            return; // re-entry of a recursive lock is always allowed
    }
    for (const RankedMutex* held : t_held) {
        if (held->m_rank <= m_rank)
            continue;
        if (s_onViolation.load() == LockRankCheck::OnViolation::Abort)
            qFatal("Lock order violation: taking %s (rank %d) while holding %s (rank %d)", m_name, int(m_rank),
                   held->m_name, int(held->m_rank));
        if (firstReport(m_name, held->m_name))
            qCCritical(lcCore, "Lock order violation: taking %s (rank %d) while holding %s (rank %d)", m_name,
                       int(m_rank), held->m_name, int(held->m_rank));
        return;
    }
#endif
}

void RankedMutex::noteTaken()
{
#ifdef VELMARIN_LOCK_RANK_CHECK
    t_held.push_back(this);
#endif
}

void RankedMutex::noteReleased()
{
#ifdef VELMARIN_LOCK_RANK_CHECK
    for (auto it = t_held.rbegin(); it != t_held.rend(); ++it) {
        if (*it == this) {
            t_held.erase(std::next(it).base());
            return;
        }
    }
#endif
}

void RankedMutex::lock()
{
    checkOrder();
    m_mutex.lock();
    noteTaken();
}

bool RankedMutex::try_lock()
{
    checkOrder();
    if (!m_mutex.try_lock())
        return false;
    noteTaken();
    return true;
}

void RankedMutex::unlock()
{
    noteReleased();
    m_mutex.unlock();
}

namespace LockRankCheck {
bool enabled()
{
#ifdef VELMARIN_LOCK_RANK_CHECK
    return true;
#else
    return false;
#endif
}

OnViolation onViolation()
{
    return s_onViolation.load();
}

void setOnViolation(OnViolation mode)
{
    s_onViolation.store(mode);
}

void useProgramMode()
{
#ifndef VELMARIN_LOCK_RANK_FATAL
    setOnViolation(OnViolation::LogAndContinue);
#endif
}

int heldByThisThread()
{
#ifdef VELMARIN_LOCK_RANK_CHECK
    return int(t_held.size());
#else
    return 0;
#endif
}
} // namespace LockRankCheck

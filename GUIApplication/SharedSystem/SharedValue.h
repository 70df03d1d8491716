#ifndef SHAREDVALUE_H
#define SHAREDVALUE_H

// Changing a value that copies handed to other threads may still share (Qt's
// implicitly shared lists, and values holding them). Written in place, the
// list's storage is reused once the last copy is dropped: Qt decides that by
// a relaxed load of the reference count, which orders nothing, so the other
// thread's reads of its dropped copy and the writes here are unordered (the
// thread sanitizer reports them, rightly). Changed on a copy instead, the
// first write detaches from the storage the copies share, which is then only
// ever released, and its release is ordered by the reference count's atomic
// decrement. Call under the lock that guards the value.

#include <type_traits>
#include <utility>

// Runs change on a copy of shared, then puts the copy in its place, and
// returns what change returned.
template <typename T, typename Change>
auto replaceShared(T& shared, Change&& change) -> decltype(std::forward<Change>(change)(shared))
{
    T next = shared;
    if constexpr (std::is_void_v<decltype(std::forward<Change>(change)(next))>) {
        std::forward<Change>(change)(next);
        shared = std::move(next);
    } else {
        auto result = std::forward<Change>(change)(next);
        shared = std::move(next);
        return result;
    }
}

#endif

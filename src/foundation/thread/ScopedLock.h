#pragma once

#include "foundation/thread/Lockable.h"

// Holds a lock for the length of a block. The destructor unlocks whatever Lock
// returned (unlocking a lock that was never created does nothing).
class CScopedLock
{
public:
    explicit CScopedLock(CLockable& lockable) : m_lockable(&lockable) { m_lockable->Lock(); }
    // A null lockable guards nothing.
    explicit CScopedLock(CLockable* lockable) : m_lockable(lockable)
    {
        if (m_lockable != nullptr) {
            m_lockable->Lock();
        }
    }
    ~CScopedLock()
    {
        if (m_lockable != nullptr) {
            m_lockable->Unlock();
        }
    }

    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;

private:
    CLockable* m_lockable;
};

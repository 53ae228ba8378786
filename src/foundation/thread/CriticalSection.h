#pragma once

#include "foundation/thread/Lockable.h"
#include "foundation/thread/ScopedLock.h"
#include "platform/kernel/LwMutex.h"

// The name used by objects that do not name their critical section after
// themselves (heap registry, heaps, file manager, archive devices).
inline constexpr const char* kDefaultCriticalSectionName = "CriticalSection";

// A named recursive lightweight mutex. Constructed not created: Lock fails and
// Unlock does nothing until Create succeeds. Not copyable or movable (the
// platform keeps the mutex in the object's work area).
class CCriticalSection final : public CLockable
{
public:
    CCriticalSection() = default;
    // Deletes the mutex.
    ~CCriticalSection() override;

    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    // False when this section already holds a mutex (which stays usable) or the
    // platform refused.
    bool Create(const char* name) override;
    void Delete() override;
    bool Lock() override;
    bool TryLock() override;
    void Unlock() override;

    bool IsCreated() const { return m_created; }

private:
    plat::LwMutexWorkArea m_workArea{};
    bool m_created = false;
};

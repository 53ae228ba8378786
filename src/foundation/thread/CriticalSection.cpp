/*
 * Wraps a platform lightweight mutex, with m_created keeping lock, unlock and delete calls from
 * reaching a mutex that was never created.
 */
#include "foundation/thread/CriticalSection.h"

namespace {

constexpr uint32_t kRecursive = plat::kLwMutexAttrRecursive;

}  // namespace

CCriticalSection::~CCriticalSection() { Delete(); }

bool CCriticalSection::Create(const char* name)
{
    if (plat::CreateLwMutex(&m_workArea, name, kRecursive, 0, nullptr) != 0) {
        return false;
    }
    m_created = true;
    return true;
}

void CCriticalSection::Delete()
{
    // Clearing the flag makes a repeated Delete harmless, such as the destructor's after an
    // explicit one.
    if (m_created) {
        plat::DeleteLwMutex(&m_workArea);
        m_created = false;
    }
}

bool CCriticalSection::Lock() { return m_created && plat::LockLwMutex(&m_workArea, 1, nullptr) == 0; }

bool CCriticalSection::TryLock() { return m_created && plat::TryLockLwMutex(&m_workArea, 1) == 0; }

void CCriticalSection::Unlock()
{
    if (m_created) {
        plat::UnlockLwMutex(&m_workArea, 1);
    }
}

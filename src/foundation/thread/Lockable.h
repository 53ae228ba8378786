#pragma once

// The lock interface shared by CCriticalSection and the do-nothing lock of
// unlocked heaps, so code can lock without knowing which it holds.
class CLockable
{
public:
    virtual ~CLockable() = default;

    // True when the lock was created now; false when it already exists or the
    // platform refused.
    virtual bool Create(const char* name) = 0;
    virtual void Delete() = 0;
    // True when the lock is held afterwards; false at once when it was never created.
    virtual bool Lock() = 0;
    // As Lock, but false instead of waiting when another thread holds it.
    virtual bool TryLock() = 0;
    // Gives one hold back; nothing when the lock was never created.
    virtual void Unlock() = 0;
};

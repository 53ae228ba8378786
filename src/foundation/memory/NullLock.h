#pragma once

#include "foundation/thread/Lockable.h"

// The lock of heaps used by one thread only: always granted, does nothing.
class CNullLock : public CLockable
{
public:
    bool Create(const char* /*name*/) override { return true; }
    void Delete() override {}
    bool Lock() override { return true; }
    bool TryLock() override { return true; }
    void Unlock() override {}
};

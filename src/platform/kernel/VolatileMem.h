#pragma once

#include <cstdint>

namespace plat {

inline constexpr int32_t kVolatileMemSize = 4194304;

// Grants the one volatile memory block (mode 0) and writes its address and size.
// Returns 0, kErrorVolatileMemHeld while someone holds it, or
// kErrorIllegalArgument. In the check build the block is inaccessible while it
// is not held, so a stale use faults at once.
int32_t VolatileMemLock(int32_t mode, void** address, int32_t* size);

// Takes the block back; its contents are lost. Returns 0, kErrorVolatileMemNotHeld
// or kErrorIllegalArgument.
int32_t VolatileMemUnlock(int32_t mode);

bool IsVolatileMemLocked();

}  // namespace plat

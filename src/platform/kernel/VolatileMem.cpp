/*
 * Lends out one fixed-size memory block to one holder at a time. A mutex guards the held flag and
 * the block pointer, while the linked backend decides what happens to the memory on each grant and
 * return.
 */
#include "platform/kernel/VolatileMem.h"

#include "platform/kernel/KernelErrors.h"
#include "platform/kernel/VolatileMemGuard.h"

#include <mutex>

namespace plat {
namespace {

struct VolatileState
{
    std::mutex mutex;
    void* block = nullptr;
    bool held = false;
};

VolatileState& State()
{
    static VolatileState* state = new VolatileState;  // the block stays mapped for the process
    return *state;
}

}  // namespace

int32_t VolatileMemLock(int32_t mode, void** address, int32_t* size)
{
    if (mode != 0 || address == nullptr || size == nullptr) {
        return kErrorIllegalArgument;
    }
    VolatileState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.held) {
        return kErrorVolatileMemHeld;
    }
    // Mapped on the first grant and then kept, so every later grant hands out the same address.
    if (state.block == nullptr) {
        state.block = detail::MapVolatileBlock(kVolatileMemSize);
        if (state.block == nullptr) {
            return kErrorHostRefused;
        }
    }
    // The backend must open the block before the caller learns its address.
    detail::OnVolatileGranted(state.block, kVolatileMemSize);
    state.held = true;
    *address = state.block;
    *size = kVolatileMemSize;
    return 0;
}

int32_t VolatileMemUnlock(int32_t mode)
{
    if (mode != 0) {
        return kErrorIllegalArgument;
    }
    VolatileState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.held) {
        return kErrorVolatileMemNotHeld;
    }
    // Runs before held is cleared and under the lock, so a new grant cannot overlap the wipe.
    detail::OnVolatileTakenBack(state.block, kVolatileMemSize);
    state.held = false;
    return 0;
}

bool IsVolatileMemLocked()
{
    VolatileState& state = State();
    std::lock_guard lock(state.mutex);
    return state.held;
}

}  // namespace plat

/*
 * Keeps the callback ids that receive power notices, plus a single exit callback, in one table
 * behind one mutex. The inject calls copy the ids out under the lock and notify only after
 * releasing it, so the table is never locked while NotifyCallback runs. The tick counter stands
 * apart as a lone atomic.
 */
#include "platform/kernel/Power.h"

#include "platform/kernel/KernelErrors.h"

#include <array>
#include <atomic>
#include <mutex>

namespace plat {
namespace {

struct PowerTable
{
    std::mutex mutex;
    std::array<CallbackId, kPowerSlotCount> slots{};  // 0 = free
    CallbackId exitCallback = 0;
};

PowerTable& Table()
{
    static PowerTable* table = new PowerTable;  // outlives every thread, never destroyed
    return *table;
}

std::atomic<uint64_t> s_powerTicks{0};

}  // namespace

int32_t RegisterPowerCallback(int32_t slot, CallbackId callback)
{
    // An id of 0 marks a free slot, so accepting 0 here would make a taken slot look free.
    if (callback <= 0 || slot < -1 || slot >= kPowerSlotCount) {
        return kErrorIllegalArgument;
    }
    PowerTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (slot == -1) {
        // The lowest free index wins: with slots 0 and 2 taken, -1 yields 1.
        for (int32_t i = 0; i < kPowerSlotCount; ++i) {
            if (table.slots[i] == 0) {
                table.slots[i] = callback;
                return i;
            }
        }
        return kErrorNoFreeSlot;
    }
    if (table.slots[slot] != 0) {
        return kErrorSlotInUse;
    }
    table.slots[slot] = callback;
    return slot;
}

int32_t UnregisterPowerCallback(int32_t slot)
{
    if (slot < 0 || slot >= kPowerSlotCount) {
        return kErrorIllegalArgument;
    }
    PowerTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (table.slots[slot] == 0) {
        return kErrorSlotEmpty;
    }
    table.slots[slot] = 0;
    return 0;
}

int32_t InjectPowerEvent(uint32_t flags)
{
    // Works on a copy, so a callback unregistered after the copy can still get this notice.
    std::array<CallbackId, kPowerSlotCount> slots;
    {
        PowerTable& table = Table();
        std::lock_guard lock(table.mutex);
        slots = table.slots;
    }
    int32_t notified = 0;
    for (CallbackId callback : slots) {
        // Counts a callback only when NotifyCallback returned 0 for it.
        if (callback != 0 && NotifyCallback(callback, flags) == 0) {
            ++notified;
        }
    }
    return notified;
}

int32_t RegisterExitCallback(CallbackId callback)
{
    // 0 passes and clears the exit callback.
    if (callback < 0) {
        return kErrorNoCallback;
    }
    PowerTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.exitCallback = callback;
    return 0;
}

int32_t InjectExitRequest()
{
    CallbackId callback = 0;
    {
        PowerTable& table = Table();
        std::lock_guard lock(table.mutex);
        callback = table.exitCallback;
    }
    return callback != 0 && NotifyCallback(callback, 0) == 0 ? 1 : 0;
}

int32_t PowerTick(int32_t)
{
    // Relaxed order is enough, because no other data is published through the counter.
    s_powerTicks.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

uint64_t GetPowerTickCount() { return s_powerTicks.load(std::memory_order_relaxed); }

}  // namespace plat

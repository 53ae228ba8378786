/*
 * Supplies the kernel layer's time and plain delays from either the host's monotonic clock or a
 * settable counter. One atomic flag picks the source on each call, so the delay and the time
 * reading follow the same switch.
 */
#include "platform/kernel/Clock.h"

#include <atomic>
#include <ctime>
#include <thread>

namespace plat {
namespace {

std::atomic<bool> g_virtual{false};
std::atomic<uint64_t> g_virtualMicros{0};

uint64_t HostMicros()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Nanoseconds are cut, not rounded: 2 s and 5999 ns give 2000005.
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

}  // namespace

uint64_t GetSystemTimeWide()
{
    return g_virtual.load(std::memory_order_acquire) ? g_virtualMicros.load(std::memory_order_acquire) : HostMicros();
}

// Wraps to 0 after 2^32 microseconds, about 71.6 minutes.
uint32_t GetSystemTimeLow() { return static_cast<uint32_t>(GetSystemTimeWide()); }

void UseVirtualClock(uint64_t startMicros)
{
    // Set before the flag, so a thread that sees the virtual clock on does not read an earlier
    // count.
    g_virtualMicros.store(startMicros, std::memory_order_release);
    g_virtual.store(true, std::memory_order_release);
}

void UseRealClock() { g_virtual.store(false, std::memory_order_release); }

bool IsVirtualClock() { return g_virtual.load(std::memory_order_acquire); }

void AdvanceVirtualClock(uint64_t micros)
{
    if (IsVirtualClock()) {
        g_virtualMicros.fetch_add(micros, std::memory_order_acq_rel);
    }
}

int32_t DelayThread(uint32_t micros)
{
    if (IsVirtualClock()) {
        AdvanceVirtualClock(micros);
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
    }
    return 0;
}

}  // namespace plat

/*
 * Maps two host memory blocks on first use and translates pointers into them to device addresses
 * and back. The functions share one Arenas, whose main block is handed out by a counter that never
 * moves back. Turning a device address into a host pointer is also where main-arena reads get
 * logged.
 */
#include "platform/display/GeMemory.h"

#include <sys/mman.h>

#include <algorithm>

namespace plat {
namespace {

struct Arenas
{
    uint8_t* video = nullptr;
    uint8_t* main = nullptr;
    uint32_t mainUsed = 0;
};

std::vector<GeReadRange>* g_readLog = nullptr;

void LogRead(uint32_t address, uint32_t size)
{
    std::vector<GeReadRange>& log = *g_readLog;
    if (!log.empty()) {
        GeReadRange& last = log.back();
        uint64_t end = uint64_t(last.address) + last.size;
        // A range starting inside the last one or right at its end is merged: 16 bytes at
        // 0x08000000, then 8 at 0x08000010, become one entry of 24. One starting lower gets its
        // own entry, even if it overlaps.
        if (address >= last.address && address <= end) {
            last.size = uint32_t(std::max(end, uint64_t(address) + size) - last.address);
            return;
        }
    }
    log.push_back({address, size});
}

Arenas& GetArenas()
{
    static Arenas arenas = [] {
        Arenas a;
        // Anonymous mappings start zeroed and stay out of the C heap's way.
        void* video = mmap(nullptr, kGeVideoMemorySize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        void* main =
            mmap(nullptr, kGeMainArenaSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        // MAP_FAILED is not null, so it is turned into null here for the checks in the other
        // functions to catch.
        a.video = video == MAP_FAILED ? nullptr : static_cast<uint8_t*>(video);
        a.main = main == MAP_FAILED ? nullptr : static_cast<uint8_t*>(main);
        return a;
    }();
    return arenas;
}

}  // namespace

void* GeEdramGetAddr() { return GetArenas().video; }

uint32_t GeEdramGetSize() { return kGeVideoMemorySize; }

void* GeMainArenaAlloc(uint32_t size, uint32_t alignment)
{
    Arenas& a = GetArenas();
    if (a.main == nullptr || alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    // Rounds up to the alignment: 5 bytes used and an alignment of 16 give 16. The 64-bit sums
    // cannot wrap, however large the size.
    uint64_t start = (uint64_t(a.mainUsed) + alignment - 1) & ~uint64_t(alignment - 1);
    if (start + size > kGeMainArenaSize)
        return nullptr;
    a.mainUsed = uint32_t(start + size);
    return a.main + start;
}

uint32_t GeMainArenaFree() { return kGeMainArenaSize - GetArenas().mainUsed; }

uint32_t GeDeviceAddress(const void* host)
{
    Arenas& a = GetArenas();
    auto p = reinterpret_cast<uintptr_t>(host);
    auto video = reinterpret_cast<uintptr_t>(a.video);
    auto main = reinterpret_cast<uintptr_t>(a.main);
    if (a.video != nullptr && p >= video && p < video + kGeVideoMemorySize)
        return kGeVideoMemoryBase + uint32_t(p - video);
    if (a.main != nullptr && p >= main && p < main + kGeMainArenaSize)
        return kGeMainArenaBase + uint32_t(p - main);
    return 0;
}

void* GeHostAddress(uint32_t deviceAddress, uint32_t size)
{
    Arenas& a = GetArenas();
    // The top four bits are dropped, so 0x48000010 and 0x08000010 name the same byte.
    uint32_t address = deviceAddress & kGeAddressMask;
    if (a.video != nullptr && address >= kGeVideoMemoryBase &&
        uint64_t(address) + size <= uint64_t(kGeVideoMemoryBase) + kGeVideoMemorySize)
        return a.video + (address - kGeVideoMemoryBase);
    if (a.main != nullptr && address >= kGeMainArenaBase &&
        uint64_t(address) + size <= uint64_t(kGeMainArenaBase) + kGeMainArenaSize) {
        if (g_readLog != nullptr)
            LogRead(address, size);
        return a.main + (address - kGeMainArenaBase);
    }
    return nullptr;
}

// The vector stays the caller's and must outlive its use here, until another log or null replaces
// it.
void GeSetReadLog(std::vector<GeReadRange>* log) { g_readLog = log; }

}  // namespace plat

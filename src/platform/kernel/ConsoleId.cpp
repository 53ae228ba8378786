/*
 * Provides a 16-byte machine identifier, either pinned by the caller or hashed from the host's
 * machine id. The pin and its flag share one mutex, so a reader cannot get a half-written id;
 * without a pin, the host file is read again on each call.
 */
#include "platform/kernel/ConsoleId.h"

#include "platform/kernel/KernelErrors.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace plat {
namespace {

std::mutex g_lock;
bool g_pinned = false;
uint8_t g_pinnedId[kConsoleIdSize] = {};

// Folds the machine id text into 16 bytes (two FNV-1a passes with different
// seeds), so the raw machine id never leaves the host.
void HostConsoleId(uint8_t* out)
{
    // Cleared first, so both early returns below leave a defined, all-zero result.
    std::memset(out, 0, kConsoleIdSize);
    std::FILE* file = std::fopen("/etc/machine-id", "rb");
    if (file == nullptr)
        return;
    char text[128] = {};
    const size_t length = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    if (length == 0)
        return;
    uint64_t halves[2] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
    for (uint64_t& hash : halves) {
        for (size_t i = 0; i < length; ++i) {
            hash ^= static_cast<uint8_t>(text[i]);
            // Unsigned 64-bit multiplication wraps, which the hash relies on.
            hash *= 0x100000001b3ull;
        }
    }
    // Each half is written lowest byte first, whatever the host's byte order: byte 9 is bits 8 to
    // 15 of the second half.
    for (uint32_t i = 0; i < kConsoleIdSize; ++i)
        out[i] = static_cast<uint8_t>(halves[i / 8] >> (8 * (i % 8)));
}

}  // namespace

int32_t GetConsoleId(uint8_t* out)
{
    if (out == nullptr)
        return kErrorIllegalArgument;
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_pinned)
        std::memcpy(out, g_pinnedId, kConsoleIdSize);
    else
        HostConsoleId(out);
    return 0;
}

void SetConsoleId(const uint8_t* id)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_pinned = id != nullptr;
    if (id != nullptr)
        std::memcpy(g_pinnedId, id, kConsoleIdSize);
}

}  // namespace plat

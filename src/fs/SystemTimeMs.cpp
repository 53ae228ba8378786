/*
 * Converts the platform clock to whole milliseconds and zero-fills memory, ignoring null or empty
 * ranges.
 */
#include "fs/SystemTimeMs.h"

#include "platform/kernel/Clock.h"

#include <cstring>

uint64_t GetSystemTimeMs() { return plat::GetSystemTimeWide() / 1000; }

void ClearMemory(void* pointer, size_t size)
{
    if (pointer != nullptr && size > 0)
        std::memset(pointer, 0, size);
}

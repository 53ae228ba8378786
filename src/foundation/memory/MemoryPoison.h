#pragma once

#include <cstddef>
#include <cstdint>

// In the check build the allocators tell AddressSanitizer which bytes of
// their regions are not handed out (free blocks, headers, slack after a
// requested size), so an overrun or a use after free inside a heap is
// reported like one in malloc's memory. The allocators read and write their
// own in-band headers through LoadWord/StoreWord, which the sanitizer does
// not check. Elsewhere these do nothing.
#if defined(LUMITARA_SANITIZE)
#include <sanitizer/asan_interface.h>
#define LUMITARA_NO_SANITIZE_ADDRESS __attribute__((no_sanitize("address")))
inline void PoisonMemory(const void* start, size_t size)
{
    if (size != 0)
        ASAN_POISON_MEMORY_REGION(start, size);
}
inline void UnpoisonMemory(const void* start, size_t size)
{
    if (size != 0)
        ASAN_UNPOISON_MEMORY_REGION(start, size);
}
#else
#define LUMITARA_NO_SANITIZE_ADDRESS
inline void PoisonMemory(const void*, size_t) {}
inline void UnpoisonMemory(const void*, size_t) {}
#endif

// A 32-bit word of an in-band header (address 4-aligned).
LUMITARA_NO_SANITIZE_ADDRESS inline uint32_t LoadWord(const uint8_t* address)
{
    return *reinterpret_cast<const uint32_t*>(address);
}

LUMITARA_NO_SANITIZE_ADDRESS inline void StoreWord(uint8_t* address, uint32_t value)
{
    *reinterpret_cast<uint32_t*>(address) = value;
}

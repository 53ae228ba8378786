#include "platform/kernel/VolatileMemGuard.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <cstring>

namespace plat::detail {

void* MapVolatileBlock(size_t size)
{
    void* block = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

// The heaps in the block poison what they consider free; a new grant is plain
// memory again.
void OnVolatileGranted(void* block, size_t size)
{
    mprotect(block, size, PROT_READ | PROT_WRITE);
    __asan_unpoison_memory_region(block, size);
}

void OnVolatileTakenBack(void* block, size_t size)
{
    __asan_unpoison_memory_region(block, size);
    std::memset(block, 0xDD, size);
    mprotect(block, size, PROT_NONE);
}

}  // namespace plat::detail

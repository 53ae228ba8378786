#include "platform/kernel/VolatileMemGuard.h"

#include <sys/mman.h>

#include <cstring>

namespace plat::detail {

void* MapVolatileBlock(size_t size)
{
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void OnVolatileGranted(void* /*block*/, size_t /*size*/) {}

// The contents are lost with the block: make a stale read show it.
void OnVolatileTakenBack(void* block, size_t size) { std::memset(block, 0xDD, size); }

}  // namespace plat::detail

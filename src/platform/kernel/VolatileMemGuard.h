#pragma once

// Kernel-internal: how the volatile memory block is kept while nobody holds it.
// One backend is built: VolatileMem.Protected.cpp (check build: the block faults
// while not held) or VolatileMem.Open.cpp (the block only loses its contents).

#include <cstddef>

namespace plat::detail {

// Maps the block once; null when the host refuses.
void* MapVolatileBlock(size_t size);
void OnVolatileGranted(void* block, size_t size);
void OnVolatileTakenBack(void* block, size_t size);

}  // namespace plat::detail

#pragma once

#include <cstddef>
#include <cstdint>

// The system time in milliseconds.
uint64_t GetSystemTimeMs();
// Zero-fills size bytes.
void ClearMemory(void* pointer, size_t size);

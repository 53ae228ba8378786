#pragma once

#include <cstdint>

// Index of a heap in the heap manager's table.
using HeapId = int32_t;

constexpr HeapId kHeapSystem = 0;
constexpr HeapId kHeapTemporary = 1;
constexpr HeapId kHeapDeviceMemory = 2;
constexpr HeapId kHeapVolatile = 3;
constexpr HeapId kHeapDebug = 4;
constexpr HeapId kHeapGameResource = 5;  // the default for game objects
constexpr HeapId kHeapTexture = 6;
constexpr HeapId kHeapNetwork = 7;
constexpr HeapId kHeapAnimationUnpack = 8;     // made on demand
constexpr HeapId kHeapConversationUnpack = 9;  // made on demand
constexpr HeapId kHeapFileCache = 10;

// A buffer that allocates from no fixed heap.
constexpr HeapId kHeapNone = 254;

#pragma once

#include <cstddef>

// The graphics code's two allocation classes: 0 for textures and images,
// 1 for blocks that prefer device memory. Each class has an allocation and a
// release function; the heap set-up installs the heaps' functions, and until
// then (or after a null function) the C library's are used.
using GraphicsAllocFunction = void* (*)(size_t size);
using GraphicsReleaseFunction = void (*)(void* block);

constexpr int kGraphicsAllocClassCount = 2;

// Installs the pair for classes 0 and 1; a null function restores the C
// library's for both classes.
void SetGraphicsAllocators(GraphicsAllocFunction alloc, GraphicsReleaseFunction release);
// The same for class 1 only.
void SetGraphicsAllocator1(GraphicsAllocFunction alloc, GraphicsReleaseFunction release);

// A block of the class's allocation function, or null (also for a class
// outside 0..1).
void* GraphicsAllocate(int allocClass, size_t size);
// Gives back a block that GraphicsAllocate of the same class returned; null
// is ignored.
void GraphicsRelease(int allocClass, void* block);

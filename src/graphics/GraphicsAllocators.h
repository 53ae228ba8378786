#pragma once

#include <cstddef>

// The graphics code's image memory classes: 0 records and tables, 1 image
// and palette blocks (device memory first while the load-wide VRAM flag is
// set), 2 blocks nothing makes (allocates nothing, frees nothing). The heap
// set-up installs the heaps' functions for classes 0 and 1. Until then (or
// after a null function) class 0 uses the C library and class 1 refuses:
// the engine cannot read the C library's memory, so no image is loaded
// before the heaps exist.
using GraphicsAllocFunction = void* (*)(size_t size);
using GraphicsReleaseFunction = void (*)(void* block);

constexpr int kGraphicsAllocClassCount = 3;

// Installs the pair for classes 0 and 1; a null function restores the
// defaults for both classes.
void SetGraphicsAllocators(GraphicsAllocFunction alloc, GraphicsReleaseFunction release);
// The same for class 1 only.
void SetGraphicsAllocator1(GraphicsAllocFunction alloc, GraphicsReleaseFunction release);

// A block of the class's allocation function, or null (also for size 0, and
// for class 2 or a class outside 0..2).
void* GraphicsAllocate(int allocClass, size_t size);
// Gives back a block that GraphicsAllocate of the same class returned; null
// is ignored.
void GraphicsRelease(int allocClass, void* block);

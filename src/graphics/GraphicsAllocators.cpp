/*
 * Routes image memory requests through a table of function pairs, one pair per class. The setters
 * change entries of that table, and the allocate and release calls use whichever pair is there at
 * that moment. A block must therefore go back under the class it came from, while the pair that
 * made it is still installed.
 */
#include "graphics/GraphicsAllocators.h"

#include <cstdlib>

namespace {

void* Refuse(size_t) { return nullptr; }
void Ignore(void*) {}

struct AllocClass
{
    GraphicsAllocFunction alloc;
    GraphicsReleaseFunction release;
};

constexpr AllocClass kDefaults[kGraphicsAllocClassCount] = {
    {std::malloc, std::free},
    {Refuse, Ignore},
    {Refuse, Ignore},
};

AllocClass s_classes[kGraphicsAllocClassCount] = {kDefaults[0], kDefaults[1], kDefaults[2]};

void Install(int allocClass, GraphicsAllocFunction alloc, GraphicsReleaseFunction release)
{
    AllocClass& target = s_classes[allocClass];
    // Each half falls back separately: a null alloc with a real release gives the class its
    // default allocation function beside the new release.
    target.alloc = alloc != nullptr ? alloc : kDefaults[allocClass].alloc;
    target.release = release != nullptr ? release : kDefaults[allocClass].release;
}

}  // namespace

void SetGraphicsAllocators(GraphicsAllocFunction alloc, GraphicsReleaseFunction release)
{
    Install(0, alloc, release);
    Install(1, alloc, release);
}

void SetGraphicsAllocator1(GraphicsAllocFunction alloc, GraphicsReleaseFunction release) { Install(1, alloc, release); }

void* GraphicsAllocate(int allocClass, size_t size)
{
    if (size == 0 || allocClass < 0 || allocClass >= kGraphicsAllocClassCount)
        return nullptr;
    return s_classes[allocClass].alloc(size);
}

void GraphicsRelease(int allocClass, void* block)
{
    if (block == nullptr || allocClass < 0 || allocClass >= kGraphicsAllocClassCount)
        return;
    s_classes[allocClass].release(block);
}

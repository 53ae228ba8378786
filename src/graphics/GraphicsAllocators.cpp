#include "graphics/GraphicsAllocators.h"

#include <cstdlib>

namespace {

struct AllocClass
{
    GraphicsAllocFunction alloc = std::malloc;
    GraphicsReleaseFunction release = std::free;
};

AllocClass s_classes[kGraphicsAllocClassCount];

void Install(AllocClass& target, GraphicsAllocFunction alloc, GraphicsReleaseFunction release)
{
    target.alloc = alloc != nullptr ? alloc : std::malloc;
    target.release = release != nullptr ? release : std::free;
}

}  // namespace

void SetGraphicsAllocators(GraphicsAllocFunction alloc, GraphicsReleaseFunction release)
{
    for (AllocClass& target : s_classes)
        Install(target, alloc, release);
}

void SetGraphicsAllocator1(GraphicsAllocFunction alloc, GraphicsReleaseFunction release)
{
    Install(s_classes[1], alloc, release);
}

void* GraphicsAllocate(int allocClass, size_t size)
{
    if (allocClass < 0 || allocClass >= kGraphicsAllocClassCount)
        return nullptr;
    return s_classes[allocClass].alloc(size);
}

void GraphicsRelease(int allocClass, void* block)
{
    if (block == nullptr || allocClass < 0 || allocClass >= kGraphicsAllocClassCount)
        return;
    s_classes[allocClass].release(block);
}

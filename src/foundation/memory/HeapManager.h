#pragma once

#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapIds.h"

#include <cstddef>
#include <cstdint>

class CHeap;
class CRootHeap;

// Owns the table of heaps, indexed by heap id, and the root heap they are
// carved from. One instance, made by CreateHeapManager.
class CHeapManager
{
public:
    CHeapManager() = default;
    CHeapManager(const CHeapManager&) = delete;
    CHeapManager& operator=(const CHeapManager&) = delete;
    // Drops the heaps added later, destroys every heap object and the root
    // heap (DestroyAll normally runs first).
    virtual ~CHeapManager();

    // Creates the root heap from the configuration's root entry, then every
    // entry that is neither the root nor on demand, directly in the root; the
    // first of two entries with one id wins. Registers the volatile memory's
    // power listeners. False, with nothing built and GetBuildError() saying
    // why, when the configuration has no root entry, names an id outside the
    // table (ids run from 0 to count - 2), or the manager is already built.
    // A heap that cannot be created leaves its slot empty.
    bool Build(const HeapConfig& config);
    // Why the last Build failed; empty after a successful one.
    const char* GetBuildError() const { return m_buildError; }

    // Creates each entry whose id is inside the table and whose slot is empty,
    // under parent. True when every entry passed that test (a heap that then
    // fails to be created leaves its slot empty and still counts).
    bool AddHeaps(const HeapConfig& config, CHeap* parent);
    // Destroys the heap and frees its object. False when the slot is empty.
    bool DropHeap(HeapId id);
    // Destroy on every heap, highest id first; the objects stay in the table
    // and the texture heap id goes back to 0. Heaps added by AddHeaps are
    // dropped first (they live inside other heaps' blocks).
    bool DestroyAll();

    // Suspend / Resume on every heap in ascending id order.
    void SuspendAll();
    void ResumeAll();

    // Null when the id is outside the table or the slot is empty.
    CHeap* GetHeap(HeapId id) const;
    uint32_t GetHeapCount() const { return m_heapCount; }

    // The root heap while one exists (it publishes itself).
    static CRootHeap* GetRootHeap();

    // Chooses the heap that texture and image data come from. False (and the
    // choice kept) when the slot is empty.
    bool SelectTextureHeap(HeapId id);

private:
    void DropHeapsAddedLater();
    // Gives the heap table back to the root, then destroys the root. The
    // heaps in the table must be gone already.
    void DropRoot();

    uint32_t m_heapCount = 0;
    CHeap** m_heaps = nullptr;
    uint8_t* m_addedLater = nullptr;  // per slot: made by AddHeaps
    CRootHeap* m_root = nullptr;
    const char* m_buildError = "";
    char m_errorText[96] = {};
};

// The singleton, made with the global allocator on the first call; null when
// that fails. Later calls return the same object.
CHeapManager* CreateHeapManager();
// Destroys the singleton (its heaps and root with it); nothing when none.
void DestroyHeapManager();
// The singleton or null.
CHeapManager* GetHeapManager();
// The heap of that id in the singleton's table, or null.
CHeap* GetHeap(HeapId id);

// The first taking of the volatile memory after the build.
void AcquireVolatileMemory();

// Image creation in the graphics library sets these around each decode.
void SetPreferDeviceMemory(uint8_t prefer);
void SetTextureHeapId(HeapId id);
void SetOverrideHeap(CHeap* heap);
HeapId GetTextureHeapId();

// Allocation functions for the graphics library's allocation classes.
// Texture: from the texture heap. Prefer-device: from device memory when the
// prefer flag is set and it has room, else the override heap when one is
// set, else the texture heap. Both release with GraphicsFree.
void* GraphicsAllocTexture(size_t size);
void* GraphicsAllocPreferDevice(size_t size);
void GraphicsFree(void* block);

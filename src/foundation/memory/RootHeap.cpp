/*
 * Sets up and takes down the heap that has no parent and so needs its own Create and Destroy.
 * Create gets a block from the installed source or malloc, builds the allocator, then starts the
 * registry; Destroy retires the registry before releasing the block. The constructor publishes the
 * object for Get, so a later root replaces an earlier one.
 */
#include "foundation/memory/RootHeap.h"

#include "foundation/memory/HeapRegistry.h"

#include <cstdlib>

namespace {

CRootHeap* g_rootHeap = nullptr;
CRootHeap::BlockAlloc g_blockAlloc = nullptr;
CRootHeap::BlockRelease g_blockRelease = nullptr;

void ReleaseToCLibrary(void* block) { std::free(block); }

}  // namespace

CRootHeap::CRootHeap() : CResourceHeap(nullptr, true) { g_rootHeap = this; }

CRootHeap::~CRootHeap()
{
    if (g_rootHeap == this)
        g_rootHeap = nullptr;
}

CRootHeap* CRootHeap::Get() { return g_rootHeap; }

void CRootHeap::SetBlockSource(BlockAlloc alloc, BlockRelease release)
{
    g_blockAlloc = alloc;
    g_blockRelease = release;
}

bool CRootHeap::Create(uint32_t size, uint32_t alignment)
{
    m_criticalSection.Create(kDefaultCriticalSectionName);
    CScopedLock guard(m_criticalSection);
    void* block = g_blockAlloc != nullptr ? g_blockAlloc(size) : nullptr;
    // Kept per heap, so a later SetBlockSource cannot pair this block with another release
    // function.
    m_release = g_blockRelease;
    if (block == nullptr) {
        block = std::malloc(size);
        m_release = ReleaseToCLibrary;
    }
    if (block == nullptr)
        return true;
    m_block = block;
    m_algorithm.Init(block, size, alignment < 16 ? 16 : alignment);
    // The registry keeps its range array in this heap's block, so the allocator must be ready
    // first.
    GetHeapRegistry().Init(this);
    if (!GetHeapRegistry().AddRange(this, block, size)) {
        // Without its range no block of the root could be given back.
        GetHeapRegistry().DeleteLock();
        m_algorithm.Clear();
        if (m_release != nullptr)
            m_release(block);
        m_block = nullptr;
        return false;
    }
    return true;
}

bool CRootHeap::Destroy()
{
    // Locked by hand, because a guard over the whole body would unlock only after Delete.
    m_criticalSection.Lock();
    // The registry's range array lives in the root's block: retire the
    // registry before the block goes back to the C library.
    GetHeapRegistry().RemoveHeap(this);
    GetHeapRegistry().DeleteLock();
    m_algorithm.Clear();
    if (m_block != nullptr) {
        if (m_release != nullptr)
            m_release(m_block);
        m_block = nullptr;
    }
    m_criticalSection.Unlock();
    m_criticalSection.Delete();
    return true;
}

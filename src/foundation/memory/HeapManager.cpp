/*
 * Builds the root heap and a table of heaps inside it, then serves lookups by id and the graphics
 * library's allocations. Build must succeed before the table holds anything, because the table's
 * own arrays are allocated from the root. Teardown runs the other way: heaps added later, then the
 * remaining heaps, then the arrays, then the root. The free functions at the end reach the table
 * through the singleton and share the texture heap id, the prefer flag and the override heap.
 */
#include "foundation/memory/HeapManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapFactory.h"
#include "foundation/memory/HeapRegistry.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/VolatileMemLock.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

CHeapManager* g_heapManager = nullptr;

// Id 0 is kHeapSystem, so textures come from the system heap until another id is chosen.
HeapId g_textureHeapId = 0;
uint8_t g_preferDeviceMemory = 0;
CHeap* g_overrideHeap = nullptr;

}  // namespace

CHeapManager::~CHeapManager()
{
    // A null root means nothing was built or Build failed and cleaned up, so there is no table to
    // walk.
    if (m_root == nullptr)
        return;
    DropHeapsAddedLater();
    for (uint32_t id = 0; id < m_heapCount; ++id) {
        if (CHeap* heap = m_heaps[id]) {
            // The heap object lives in the root or in a heap inside it; the
            // owner is looked up before the destructor runs.
            CHeap* owner = FindOwnerHeap(heap);
            heap->~CHeap();
            if (owner != nullptr)
                owner->Free(heap);
            m_heaps[id] = nullptr;
        }
    }
    DropRoot();
}

void CHeapManager::DropRoot()
{
    // Both arrays live in the root's memory, so they go back while the root still exists.
    m_root->Free(m_heaps);
    m_root->Free(m_addedLater);
    m_heaps = nullptr;
    m_addedLater = nullptr;
    m_heapCount = 0;
    m_root->Destroy();
    delete m_root;
    m_root = nullptr;
}

bool CHeapManager::Build(const HeapConfig& config)
{
    m_buildError = "";
    if (m_root != nullptr) {
        m_buildError = "the heap manager is already built";
        return false;
    }
    const uint32_t count = config.GetCount();
    const HeapConfigEntry* rootEntry = config.FindByType(kHeapTypeRoot);
    if (rootEntry == nullptr) {
        m_buildError = "the heap configuration has no root heap entry";
        return false;
    }
    // The root entry takes no slot: 12 entries give 11 slots, with ids 0 to 10.
    const uint32_t heapCount = count > 0 ? count - 1 : 0;
    // Ids are checked before anything is allocated, so a bad one needs no cleanup and the creation
    // loop below can index the table directly. The root's id is exempt because it is not used.
    for (uint32_t i = 0; i < count; ++i) {
        const HeapConfigEntry* entry = config.GetEntry(i);
        if (entry->type != kHeapTypeRoot && entry->id >= heapCount) {
            // The text is formatted into a member, so the pointer GetBuildError returns stays
            // valid after this call.
            std::snprintf(m_errorText, sizeof(m_errorText), "heap id %u is outside the table of %u heaps", entry->id,
                          heapCount);
            m_buildError = m_errorText;
            return false;
        }
    }

    m_root = new (std::nothrow) CRootHeap();
    if (m_root == nullptr) {
        m_buildError = "no memory for the root heap";
        return false;
    }
    if (!m_root->Create(rootEntry->size, rootEntry->alignment)) {
        delete m_root;
        m_root = nullptr;
        m_buildError = "the root heap's range cannot be registered";
        return false;
    }
    m_heapCount = heapCount;
    if (m_heapCount > 0) {
        m_heaps = static_cast<CHeap**>(m_root->Alloc(m_heapCount * static_cast<uint32_t>(sizeof(CHeap*))));
        m_addedLater = static_cast<uint8_t*>(m_root->Alloc(m_heapCount));
        if (m_heaps == nullptr || m_addedLater == nullptr) {
            DropRoot();
            m_buildError = "the root heap has no room for the heap table";
            return false;
        }
        // Empty slots must read as null: the loop below uses that to detect a repeated id, and the
        // destructor to skip heaps that were not created.
        std::memset(m_heaps, 0, m_heapCount * sizeof(CHeap*));
        std::memset(m_addedLater, 0, m_heapCount);
    }

    for (uint32_t i = 0; i < count; ++i) {
        const HeapConfigEntry* entry = config.GetEntry(i);
        // The root test must come first: a configuration with only a root entry has no table, and
        // m_heaps is then null.
        if (entry->type == kHeapTypeRoot || m_heaps[entry->id] != nullptr || (entry->flags & kHeapFlagOnDemand) != 0)
            continue;
        m_heaps[entry->id] = CreateHeap(entry, 0, GetRootHeap());
    }

    GetVolatileMemoryLock().RegisterPowerListeners();
    return true;
}

bool CHeapManager::AddHeaps(const HeapConfig& config, CHeap* parent)
{
    uint32_t passed = 0;
    for (uint32_t i = 0; i < config.GetCount(); ++i) {
        const HeapConfigEntry* entry = config.GetEntry(i);
        // A skipped entry is not counted, which turns the result false although the other heaps
        // are still made. With three entries and one slot already taken, two pass and 2 != 3.
        if (entry == nullptr || entry->id >= m_heapCount || m_heaps[entry->id] != nullptr)
            continue;
        m_heaps[entry->id] = CreateHeap(entry, 0, parent);
        m_addedLater[entry->id] = 1;
        ++passed;
    }
    return passed == config.GetCount();
}

bool CHeapManager::DropHeap(HeapId id)
{
    CHeap* heap = GetHeap(id);
    if (heap == nullptr)
        return false;
    // Destroy runs while the object is intact; DeleteInHeap then finds the heap holding the object
    // from its address.
    heap->Destroy();
    if (m_heaps[id] != nullptr) {
        DeleteInHeap(heap);
        m_heaps[id] = nullptr;
    }
    m_addedLater[id] = 0;
    return true;
}

void CHeapManager::DropHeapsAddedLater()
{
    // Testing before decrementing lets an unsigned id count down to 0: three slots are visited as
    // 2, 1, 0, and an empty table not at all. Going downwards drops higher ids first.
    for (uint32_t id = m_heapCount; id-- > 0;)
        if (m_addedLater[id] != 0)
            DropHeap(static_cast<HeapId>(id));
}

bool CHeapManager::DestroyAll()
{
    // A heap added later lives inside another heap's block and cannot
    // outlive it.
    DropHeapsAddedLater();
    for (uint32_t id = m_heapCount; id-- > 0;)
        if (m_heaps[id] != nullptr)
            m_heaps[id]->Destroy();
    g_textureHeapId = 0;
    return true;
}

void CHeapManager::SuspendAll()
{
    for (uint32_t id = 0; id < m_heapCount; ++id)
        if (m_heaps[id] != nullptr)
            m_heaps[id]->Suspend();
}

void CHeapManager::ResumeAll()
{
    for (uint32_t id = 0; id < m_heapCount; ++id)
        if (m_heaps[id] != nullptr)
            m_heaps[id]->Resume();
}

CHeap* CHeapManager::GetHeap(HeapId id) const
{
    // The sign is tested before the cast, since -1 would otherwise become a huge unsigned index.
    if (id < 0 || static_cast<uint32_t>(id) >= m_heapCount)
        return nullptr;
    return m_heaps[id];
}

CRootHeap* CHeapManager::GetRootHeap() { return CRootHeap::Get(); }

bool CHeapManager::SelectTextureHeap(HeapId id)
{
    if (GetHeap(id) == nullptr)
        return false;
    g_textureHeapId = id;
    return true;
}

CHeapManager* CreateHeapManager()
{
    if (g_heapManager == nullptr)
        g_heapManager = new (std::nothrow) CHeapManager();
    return g_heapManager;
}

void DestroyHeapManager()
{
    delete g_heapManager;
    // Cleared so that a later CreateHeapManager makes a new manager instead of returning the
    // deleted one.
    g_heapManager = nullptr;
}

CHeapManager* GetHeapManager() { return g_heapManager; }

CHeap* GetHeap(HeapId id) { return g_heapManager != nullptr ? g_heapManager->GetHeap(id) : nullptr; }

void AcquireVolatileMemory() { GetVolatileMemoryLock().OnPowerResume(); }

void SetPreferDeviceMemory(uint8_t prefer) { g_preferDeviceMemory = prefer; }

void SetTextureHeapId(HeapId id) { g_textureHeapId = id; }

void SetOverrideHeap(CHeap* heap) { g_overrideHeap = heap; }

HeapId GetTextureHeapId() { return g_textureHeapId; }

void* GraphicsAllocTexture(size_t size) { return AllocFromHeap(size, GetHeap(g_textureHeapId)); }

void* GraphicsAllocPreferDevice(size_t size)
{
    // A failed device allocation is not final; it falls through to the choices below.
    if (g_preferDeviceMemory != 0)
        if (void* block = AllocFromHeap(size, GetHeap(kHeapDeviceMemory)))
            return block;
    // The override's answer is final: when that heap is exhausted the result is null, and the
    // texture heap is not tried.
    if (g_overrideHeap != nullptr)
        return AllocFromHeap(size, g_overrideHeap);
    return AllocFromHeap(size, GetHeap(g_textureHeapId));
}

// The owner is found from the address, so the caller need not remember which heap served the
// block.
void GraphicsFree(void* block) { FreeToOwnerHeap(block); }

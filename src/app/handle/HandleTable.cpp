/*
 * Gives entities 32-bit handles from fixed slot tables and turns a handle back into its entity.
 * Adding stores the slot's current handle in the entity, and freeing a slot moves its generation
 * on, so lookups with the old handle fail. The global resolvers pick a registered table by the
 * handle's kind and leave the generation check to that table's lookup. Tables hold plain pointers
 * and never delete the entities in them.
 */
#include "app/handle/HandleTable.h"

#include "foundation/memory/HeapAlloc.h"

namespace {

constexpr EntityHandle NextGeneration(EntityHandle handle)
{
    // The mask stops a carry into the kind: 0x02FF0005 becomes 0x02000005, so generations repeat
    // after 256 steps.
    return (handle & 0xFF00FFFFu) | ((HandleGeneration(handle) + 1) & 0xFFu) << 16;
}

struct HandleOwner
{
    const CHandleTable* table = nullptr;
    HandlePositionFunction position = nullptr;
};

constexpr uint32_t kResolvedKinds = 8;  // kinds 1-7; only four have owners
HandleOwner g_owners[kResolvedKinds];

bool IsResolvedKind(uint8_t kind)
{
    return kind == kHandleKindMapObject || kind == kHandleKindCharacter || kind == kHandleKindBullet ||
           kind == kHandleKindCollectionSpot;
}

const HandleOwner* FindOwner(EntityHandle handle)
{
    // Only kinds 1 to 7 pass, which keeps the array index in bounds and also turns away kNoHandle,
    // whose kind is 0xFF.
    if (handle <= 0x00FFFFFFu || handle >= 0x08000000u)
        return nullptr;
    const HandleOwner& owner = g_owners[HandleKind(handle)];
    return owner.table != nullptr ? &owner : nullptr;
}

}  // namespace

CHandleTable::~CHandleTable() { Release(); }

void CHandleTable::Release()
{
    FreeToOwnerHeap(m_items);
    FreeToOwnerHeap(m_handles);
    m_items = nullptr;
    m_handles = nullptr;
    // With a count of 0 every index check fails, so the null arrays are not read.
    m_count = 0;
    m_cursor = 0;
}

bool CHandleTable::Create(uint32_t count, CHeap* heap, uint8_t kind)
{
    Release();
    if (count == 0)
        return true;
    if (count > kMaxCount || heap == nullptr)
        return false;
    m_items = static_cast<CHandleItem**>(AllocFromHeap(sizeof(CHandleItem*) * count, heap));
    m_handles = static_cast<EntityHandle*>(AllocFromHeap(sizeof(EntityHandle) * count, heap));
    if (m_items == nullptr || m_handles == nullptr) {
        Release();
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        m_items[i] = nullptr;
        // Generation starts at 0: kind 2, slot 5 gives 0x02000005.
        m_handles[i] = uint32_t{kind} << 24 | i;
    }
    m_count = count;
    return true;
}

int32_t CHandleTable::FindFreeSlot() const
{
    for (uint32_t i = m_cursor; i < m_count; ++i) {
        if (m_items[i] == nullptr)
            return static_cast<int32_t>(i);
    }
    for (uint32_t i = 0; i < m_cursor && i < m_count; ++i) {
        if (m_items[i] == nullptr)
            return static_cast<int32_t>(i);
    }
    return -1;
}

EntityHandle CHandleTable::Add(CHandleItem* item)
{
    if (item == nullptr)
        return kNoHandle;
    const int32_t slot = FindFreeSlot();
    if (slot < 0)
        return kNoHandle;
    const uint32_t index = static_cast<uint32_t>(slot);
    m_items[index] = item;
    item->m_handle = m_handles[index];
    // A slot was found, so m_count is not 0 here; in a table of 4, filling slot 3 puts the cursor
    // back at 0.
    m_cursor = (index + 1) % m_count;
    return item->m_handle;
}

void CHandleTable::FreeSlot(uint32_t index, EntityHandle handle)
{
    m_items[index] = nullptr;
    m_handles[index] = NextGeneration(handle);
}

bool CHandleTable::Remove(CHandleItem* item)
{
    if (item == nullptr)
        return false;
    const uint32_t index = HandleIndex(item->m_handle);
    // The pointer comparison makes a second removal fail, because the item keeps its old handle
    // after its slot is freed.
    if (index >= m_count || m_items[index] != item)
        return false;
    FreeSlot(index, item->m_handle);
    return true;
}

bool CHandleTable::RemoveByHandle(EntityHandle handle)
{
    const uint32_t index = HandleIndex(handle);
    if (index >= m_count)
        return false;
    // Another table's handle would rename this slot into that kind.
    if (HandleKind(handle) != HandleKind(m_handles[index]))
        return false;
    FreeSlot(index, handle);
    return true;
}

CHandleItem* CHandleTable::Lookup(EntityHandle handle) const
{
    const uint32_t index = HandleIndex(handle);
    if (index >= m_count)
        return nullptr;
    CHandleItem* item = m_items[index];
    // The whole handle is compared, so a matching index with a different kind or generation gives
    // null.
    if (item == nullptr || item->m_handle != handle)
        return nullptr;
    return item;
}

void RegisterHandleOwner(uint8_t kind, const CHandleTable* table, HandlePositionFunction position)
{
    if (!IsResolvedKind(kind))
        return;
    g_owners[kind].table = table;
    // The position function is dropped along with the table, so an unregistered kind keeps nothing
    // of its former owner.
    g_owners[kind].position = table != nullptr ? position : nullptr;
}

void UnregisterHandleOwner(uint8_t kind) { RegisterHandleOwner(kind, nullptr, nullptr); }

CHandleItem* ResolveHandle(EntityHandle handle)
{
    const HandleOwner* owner = FindOwner(handle);
    return owner != nullptr ? owner->table->Lookup(handle) : nullptr;
}

bool IsHandleValid(EntityHandle handle) { return ResolveHandle(handle) != nullptr; }

bool GetHandlePosition(float* out, EntityHandle handle)
{
    const HandleOwner* owner = FindOwner(handle);
    if (owner == nullptr || owner->position == nullptr || out == nullptr)
        return false;
    const CHandleItem* item = owner->table->Lookup(handle);
    if (item == nullptr)
        return false;
    // Reached only with a live item, so the callback needs no null check of its own.
    owner->position(item, out);
    return true;
}

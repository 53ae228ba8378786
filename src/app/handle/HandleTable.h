#pragma once

#include <cstdint>

class CHeap;

// A 32-bit name of an entity: kind (bits 31-24), generation (23-16) and slot
// index (15-0). The generation moves on each time a slot is freed, so a name
// kept from an earlier occupant stops resolving.
using EntityHandle = uint32_t;

constexpr EntityHandle kNoHandle = 0xFFFFFFFFu;  // what a failed add returns

constexpr uint32_t HandleKind(EntityHandle handle) { return handle >> 24; }
constexpr uint32_t HandleGeneration(EntityHandle handle) { return (handle >> 16) & 0xFFu; }
constexpr uint32_t HandleIndex(EntityHandle handle) { return handle & 0xFFFFu; }

// Base of everything kept in a handle table: the entity carries the handle
// its table gave it, and lookups compare against it.
class CHandleItem
{
public:
    virtual ~CHandleItem() = default;

    // kNoHandle until the entity is first added to a table.
    EntityHandle GetHandle() const { return m_handle; }

private:
    friend class CHandleTable;
    EntityHandle m_handle = kNoHandle;
};

// Fixed number of slots, each holding an entity pointer and the handle
// currently valid for it. Game thread only.
class CHandleTable
{
public:
    static constexpr uint32_t kMaxCount = 0x10000;  // the index field's reach

    CHandleTable() = default;
    // Frees both arrays to the heap that owns them.
    ~CHandleTable();
    CHandleTable(const CHandleTable&) = delete;
    CHandleTable& operator=(const CHandleTable&) = delete;

    // Makes count free slots in heap, slot i named kind << 24 | i. A count of 0
    // makes an empty table. False, leaving an empty table, when count exceeds
    // kMaxCount, the heap is null or either array cannot be had. Drops any
    // earlier arrays first.
    bool Create(uint32_t count, CHeap* heap, uint8_t kind);

    // Puts item in the first free slot from the cursor on (wrapping), writes the
    // slot's handle into it and returns that handle; the next search starts
    // after it, so freed slots are reused as late as possible. kNoHandle, with
    // nothing changed, when item is null or the table is full.
    EntityHandle Add(CHandleItem* item);
    // Frees the slot named by item's handle when it holds item; false otherwise.
    bool Remove(CHandleItem* item);
    // Frees the slot of the handle's index whatever it holds, and names it by
    // the given handle's next generation (a stale handle sets the generation
    // from itself). False for an index outside the table or a handle of
    // another kind than the table's.
    bool RemoveByHandle(EntityHandle handle);
    // The entity when its slot holds one that carries exactly this handle; null
    // otherwise (stale, foreign or out of range).
    CHandleItem* Lookup(EntityHandle handle) const;
    template <typename T>
    T* LookupAs(EntityHandle handle) const
    {
        return static_cast<T*>(Lookup(handle));
    }
    // First free slot from the cursor to the end, then from 0; −1 when full.
    int32_t FindFreeSlot() const;

    uint32_t GetCount() const { return m_count; }
    // The handle that the next occupant of slot index will get.
    EntityHandle GetSlotHandle(uint32_t index) const { return index < m_count ? m_handles[index] : kNoHandle; }

private:
    void Release();
    void FreeSlot(uint32_t index, EntityHandle handle);

    uint32_t m_count = 0;
    uint32_t m_cursor = 0;
    CHandleItem** m_items = nullptr;
    EntityHandle* m_handles = nullptr;
};

// The global resolvers know four kinds by their owners' tables. Owners
// register their table when they are created and unregister it before it goes.
constexpr uint8_t kHandleKindMapObject = 1;
constexpr uint8_t kHandleKindCharacter = 2;
constexpr uint8_t kHandleKindBullet = 5;
constexpr uint8_t kHandleKindCollectionSpot = 7;

// Writes the entity's position (three floats) into out.
using HandlePositionFunction = void (*)(const CHandleItem* item, float* out);

// Ignored for kinds other than the four above; table null unregisters.
void RegisterHandleOwner(uint8_t kind, const CHandleTable* table, HandlePositionFunction position);
void UnregisterHandleOwner(uint8_t kind);

// The entity named by handle through its kind's owner; null for kinds 0 and
// 8 and above without looking further, for kinds without a registered owner,
// and for handles the owner's table does not resolve.
CHandleItem* ResolveHandle(EntityHandle handle);
bool IsHandleValid(EntityHandle handle);
// Copies the entity's three coordinates into out; false, out untouched, when
// the handle does not resolve or its owner gave no position function.
bool GetHandlePosition(float* out, EntityHandle handle);

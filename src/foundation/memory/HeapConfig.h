#pragma once

#include <cstdint>

template <typename T>
class CFixedVector;

// One configured heap, as the heap table lists it.
struct HeapConfigEntry
{
    uint32_t id;         // index in the heap table (not used for the root entry)
    uint32_t type;       // kHeapType*
    uint32_t size;       // bytes of the heap's block
    uint32_t alignment;  // alignment of the heap's blocks
    uint32_t extra;      // node count (device memory), unit (unit heap), else 0
    uint32_t flags;      // kHeapFlag*
};
static_assert(sizeof(HeapConfigEntry) == 24);

constexpr uint32_t kHeapTypeRoot = 0;
constexpr uint32_t kHeapTypeStandard = 1;
constexpr uint32_t kHeapTypeDeviceMemory = 2;
constexpr uint32_t kHeapTypeDeferredRelease = 3;
constexpr uint32_t kHeapTypeResource = 4;
constexpr uint32_t kHeapTypeVolatile = 5;
constexpr uint32_t kHeapTypeUnit = 6;

constexpr uint32_t kHeapFlagLocked = 2;
constexpr uint32_t kHeapFlagFromBack = 4;  // object and block from the parent's back end
constexpr uint32_t kHeapFlagOnDemand = 8;  // skipped by Build, made later by AddHeaps

// A heap configuration under construction. The entries live in a vector the
// caller supplies; with none attached every add is dropped and the count is 0.
// Display names are accepted for the reader's sake and not stored.
class HeapConfig
{
public:
    explicit HeapConfig(uint32_t defaultType) : m_defaultType(defaultType) {}

    // entries may be null. The vector must outlive the configuration.
    void AttachEntries(CFixedVector<HeapConfigEntry>* entries) { m_entries = entries; }

    // Entry of the default type with extra 0. Dropped when the vector is full.
    void AddHeap(uint32_t id, uint32_t size, uint32_t alignment, const char* name, uint32_t flags);
    void AddTypedHeap(uint32_t id, uint32_t type, uint32_t size, uint32_t alignment, const char* name, uint32_t flags);
    void AddEntry(uint32_t id, uint32_t type, uint32_t size, uint32_t alignment, uint32_t extra, const char* name,
                  uint32_t flags);

    uint32_t GetCount() const;
    // Null when index >= GetCount().
    const HeapConfigEntry* GetEntry(uint32_t index) const;
    // The first entry of that type, or null.
    const HeapConfigEntry* FindByType(uint32_t type) const;

private:
    uint32_t m_defaultType;
    CFixedVector<HeapConfigEntry>* m_entries = nullptr;
};

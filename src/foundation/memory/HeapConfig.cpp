/*
 * Appends heap entries to the caller's vector and finds them again by index or type; both shorter
 * add calls end in AddEntry, so the check for a missing vector sits in one place.
 */
#include "foundation/memory/HeapConfig.h"

#include "foundation/memory/FixedVector.h"

void HeapConfig::AddHeap(uint32_t id, uint32_t size, uint32_t alignment, const char* name, uint32_t flags)
{
    AddEntry(id, m_defaultType, size, alignment, 0, name, flags);
}

void HeapConfig::AddTypedHeap(uint32_t id, uint32_t type, uint32_t size, uint32_t alignment, const char* name,
                              uint32_t flags)
{
    AddEntry(id, type, size, alignment, 0, name, flags);
}

void HeapConfig::AddEntry(uint32_t id, uint32_t type, uint32_t size, uint32_t alignment, uint32_t extra,
                          const char* /*name*/, uint32_t flags)
{
    if (m_entries != nullptr)
        m_entries->PushBack(HeapConfigEntry{id, type, size, alignment, extra, flags});
}

uint32_t HeapConfig::GetCount() const { return m_entries != nullptr ? m_entries->Count() : 0; }

const HeapConfigEntry* HeapConfig::GetEntry(uint32_t index) const
{
    // With no vector the count is 0, so this test also keeps m_entries from being dereferenced
    // when null.
    if (index >= GetCount())
        return nullptr;
    return &(*m_entries)[index];
}

const HeapConfigEntry* HeapConfig::FindByType(uint32_t type) const
{
    // The zero count ends the loop at once when no vector is attached.
    for (uint32_t i = 0; i < GetCount(); ++i)
        if ((*m_entries)[i].type == type)
            return &(*m_entries)[i];
    return nullptr;
}

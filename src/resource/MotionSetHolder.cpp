/*
 * Builds a motion set from a binder in two passes over its entries: the first counts the names
 * containing ".ani", and the second adds those entries to a set reserved for that count.
 */
#include "resource/MotionSetHolder.h"

#include "foundation/memory/HeapAlloc.h"
#include "fs/PackReader.h"
#include "graphics/MotionSet.h"

#include <cstring>

void CMotionSetHolder::Clear()
{
    DeleteInHeap(m_set);
    m_set = nullptr;
}

int32_t CMotionSetHolder::LoadFromBinder(const CPackReader& binder, CHeap* heap, bool transient)
{
    int32_t count = 0;
    for (int32_t i = 0; i < binder.GetEntryCount(); ++i) {
        const char* name = binder.GetEntryName(i);
        if (name != nullptr && std::strstr(name, ".ani") != nullptr)
            ++count;
    }
    // Leaving before Clear keeps the set already held when the binder has no matching entry.
    if (count <= 0)
        return count;
    Clear();
    m_set = NewInHeap<CMotionSet>(heap, heap);
    if (m_set != nullptr && !m_set->Reserve(count))
        Clear();
    if (m_set == nullptr)
        return count;
    for (int32_t i = 0; i < binder.GetEntryCount(); ++i) {
        const char* name = binder.GetEntryName(i);
        if (name != nullptr && std::strstr(name, ".ani") != nullptr)
            m_set->AddAni(binder.GetEntryData(i), binder.GetEntrySize(i), name, transient);
    }
    return count;
}

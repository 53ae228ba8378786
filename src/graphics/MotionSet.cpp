/*
 * Keeps an object's motions in a fixed array of slots and finds them by id. Reserve must come
 * first, since a set without slots refuses additions. The AddAni and AddStreamed variants end in
 * AddNew, which builds a motion and puts it in the first empty slot, while AddMotion stores one
 * built elsewhere and takes a reference to it. Lookups translate the id through the attached
 * library, if there is one, then scan the slots. Clear gives the references back.
 */
#include "graphics/MotionSet.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/Path.h"
#include "graphics/Motion.h"
#include "graphics/MotionLibrary.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

CHeap* GameResourceHeap()
{
    CHeapManager* heaps = GetHeapManager();
    return heaps != nullptr ? heaps->GetHeap(kHeapGameResource) : nullptr;
}

}  // namespace

int32_t AnimIdFromName(const char* fileName)
{
    CPathString path(fileName);
    CPathString stem;
    GetFileNameNoExtInto(path, stem);
    const int32_t length = stem.Length();
    const char* tail = stem.Data() + (length > 4 ? length - 4 : 0);
    char text[8];
    // At most four characters remain, so the text fits. A shorter name is padded on the left,
    // which keeps its last character at text[3]: "7.ani" becomes "   7", and atoi skips the blanks
    // to give 7.
    std::snprintf(text, sizeof text, "%4s", tail);
    if (!std::isdigit(static_cast<unsigned char>(text[3])))
        return -1;
    return std::atoi(text);
}

CMotionSet::CMotionSet() : m_heap(GameResourceHeap()) {}

bool CMotionSet::Reserve(int32_t n)
{
    // Clear leaves the library attached, so it serves the new slots too.
    Clear();
    if (n <= 0)
        return n == 0;
    auto* slots = static_cast<CMotion**>(AllocFromHeap(sizeof(CMotion*) * static_cast<size_t>(n), m_heap));
    if (slots == nullptr)
        return false;
    // Null marks a free slot: FindFreeSlot looks for it, and Clear would try to release anything
    // else it found.
    std::memset(slots, 0, sizeof(CMotion*) * static_cast<size_t>(n));
    m_slots = slots;
    m_capacity = n;
    return true;
}

// The heap and the name stay with each set, so later additions still allocate from the set's own
// heap.
void CMotionSet::SwapMotions(CMotionSet& other)
{
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_slots, other.m_slots);
    std::swap(m_library, other.m_library);
    std::swap(m_defaultId, other.m_defaultId);
}

void CMotionSet::Clear()
{
    for (int32_t i = 0; i < m_capacity; ++i) {
        if (m_slots[i] != nullptr && m_slots[i]->Release())
            DeleteInHeap(m_slots[i]);
    }
    FreeToOwnerHeap(m_slots);
    m_slots = nullptr;
    m_capacity = 0;
    m_defaultId = -1;
}

int32_t CMotionSet::FindFreeSlot() const
{
    for (int32_t i = 0; i < m_capacity; ++i)
        if (m_slots[i] == nullptr)
            return i;
    return -1;
}

// An id already present is not refused; FindSlotMotion then returns the earlier slot. A motion
// that fails to load is destroyed before it reaches a slot, so the set is unchanged.
bool CMotionSet::AddNew(const void* data, int32_t size, int32_t id, bool copy, bool streamed)
{
    const int32_t slot = FindFreeSlot();
    if (slot < 0)
        return false;
    CMotion* motion = NewInHeap<CMotion>(m_heap);
    if (motion == nullptr)
        return false;
    const bool ok =
        streamed ? motion->SetStreamed(m_heap, data, size, id, copy) : motion->Parse(m_heap, data, size, id, copy);
    if (!ok) {
        DeleteInHeap(motion);
        return false;
    }
    m_slots[slot] = motion;
    // While no default is set, the motion added here becomes it; AddMotion leaves the default
    // alone.
    if (m_defaultId == -1)
        m_defaultId = id;
    return true;
}

bool CMotionSet::AddAni(const void* data, int32_t size, const char* fileName, bool copy)
{
    const int32_t id = AnimIdFromName(fileName);
    return id >= 0 && AddAniById(data, size, id, copy);
}

bool CMotionSet::AddAniById(const void* data, int32_t size, int32_t id, bool copy)
{
    return AddNew(data, size, id, copy, false);
}

bool CMotionSet::AddStreamed(const void* compressed, int32_t size, const char* fileName, bool copy)
{
    const int32_t id = AnimIdFromName(fileName);
    return id >= 0 && AddStreamedById(compressed, size, id, copy);
}

bool CMotionSet::AddStreamedById(const void* compressed, int32_t size, int32_t id, bool copy)
{
    return AddNew(compressed, size, id, copy, true);
}

bool CMotionSet::AddMotion(CMotion* motion)
{
    if (motion == nullptr || FindMotion(motion->GetId()) != nullptr)
        return false;
    const int32_t slot = FindFreeSlot();
    if (slot < 0)
        return false;
    m_slots[slot] = motion;
    motion->AddRef();
    return true;
}

CMotion* CMotionSet::FindSlotMotion(int32_t id) const
{
    for (int32_t i = 0; i < m_capacity; ++i)
        if (m_slots[i] != nullptr && m_slots[i]->GetId() == id)
            return m_slots[i];
    return nullptr;
}

CMotion* CMotionSet::FindMotion(int32_t id) const
{
    // An entry with animation id 3010 and source id 10 turns 3010 into 10; an unlisted id becomes
    // -1 and ends the search.
    if (m_library != nullptr)
        id = m_library->FindSourceId(id);
    return id >= 0 ? FindSlotMotion(id) : nullptr;
}

int32_t CMotionSet::GetMotionCount() const { return m_library != nullptr ? m_library->GetCount() : m_capacity; }

int32_t CMotionSet::GetIdAt(int32_t i) const
{
    if (m_library == nullptr)
        return GetSlotId(i);
    const MotionLibraryEntry* entry = m_library->GetEntry(i);
    return entry != nullptr ? entry->animationId : -1;
}

int32_t CMotionSet::GetSlotId(int32_t i) const
{
    if (i < 0 || i >= m_capacity || m_slots[i] == nullptr)
        return -1;
    return m_slots[i]->GetId();
}

void CMotionSet::UnloadStreamed()
{
    for (int32_t i = 0; i < m_capacity; ++i)
        if (m_slots[i] != nullptr)
            m_slots[i]->Unload();
}

/*
 * Builds a table that leads from an animation id to the motion it plays and to its event data,
 * sorted by animation id. Build fills it from a motion set and optional event data, Merge joins in
 * another library's table, and the lookups go through the binary search in Find. Entries hold only
 * a pointer to their event image, so a separate image list supplies the size when an event list is
 * handed out.
 */
#include "graphics/MotionLibrary.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/MotionSet.h"

#include <cstring>

CMotionLibrary::~CMotionLibrary() { FreeEntries(); }

void CMotionLibrary::FreeEntries()
{
    FreeToOwnerHeap(m_entries);
    m_entries = nullptr;
    m_count = 0;
}

void CMotionLibrary::AddImage(const uint8_t* data, uint32_t size)
{
    // Null, an image already listed and a full list are all passed over quietly.
    if (data == nullptr || ImageSize(data) != 0 || m_imageCount == kMaxImages)
        return;
    // Only the pointer and size are kept, so the image must stay in memory as long as the library
    // is used.
    m_images[m_imageCount++] = {data, size};
}

uint32_t CMotionLibrary::ImageSize(const uint8_t* data) const
{
    for (int32_t i = 0; i < m_imageCount; ++i)
        if (m_images[i].data == data)
            return m_images[i].size;
    return 0;
}

bool CMotionLibrary::Build(const CMotionSet& set, const CTaeData* tae)
{
    // The old table goes first, so a failed Build leaves the library empty.
    FreeEntries();
    m_imageCount = 0;
    if (tae != nullptr)
        AddImage(tae->GetData(), tae->GetSize());
    // The number of entries is known only after the loop, so they are gathered in a temporary
    // table of full size and copied to one that fits.
    auto* list =
        static_cast<MotionLibraryEntry*>(AllocFromHeap(sizeof(MotionLibraryEntry) * kMaxEntries, kHeapTemporary));
    if (list == nullptr)
        return false;
    int32_t count = 0;
    // Ids are visited in rising order, which gives the sorted table without duplicates that Find
    // and Merge depend on.
    for (int32_t id = 0; id < kMaxEntries; ++id) {
        const TaeEventList events = tae != nullptr ? tae->FindAnimation(id) : TaeEventList{};
        int32_t motionId = id;
        if (events.IsValid()) {
            int32_t source = -1;
            // An animation may borrow another's motion: if the events of animation 300 name source
            // 20, the entry is 300 with motion 20. Without a usable source the animation's own id
            // is taken.
            if (events.GetSourceMotion(&source) && source >= 0)
                motionId = source;
        }
        // Motion ids are stored in 16 bits.
        if (motionId > INT16_MAX || set.FindSlotMotion(motionId) == nullptr)
            continue;
        list[count++] = {static_cast<int16_t>(id), static_cast<int16_t>(motionId), events.GetOffset(),
                         events.GetImage()};
    }
    bool ok = false;
    // A set that yields no entry at all counts as failure.
    if (count > 0) {
        m_entries = static_cast<MotionLibraryEntry*>(
            AllocFromHeap(sizeof(MotionLibraryEntry) * static_cast<size_t>(count), kHeapGameResource));
        if (m_entries != nullptr) {
            std::memcpy(m_entries, list, sizeof(MotionLibraryEntry) * static_cast<size_t>(count));
            m_count = count;
            ok = true;
        }
    }
    FreeToOwnerHeap(list);
    return ok;
}

bool CMotionLibrary::Merge(const CMotionLibrary& other)
{
    if (other.m_count == 0)
        return true;
    // First the merged count, then the table in one allocation of that size.
    int32_t merged = 0;
    // Walks both sorted tables side by side; an id found in both counts once. Ids 1, 3 here and 2,
    // 3 in the other give 1, 2, 3, so merged is 3.
    for (int32_t a = 0, b = 0; a < m_count || b < other.m_count; ++merged) {
        if (b >= other.m_count || (a < m_count && m_entries[a].animationId < other.m_entries[b].animationId))
            ++a;
        else if (a >= m_count || other.m_entries[b].animationId < m_entries[a].animationId)
            ++b;
        else
            ++a, ++b;
    }
    // An equal count means the other table brings no new id, so this table can stay and only the
    // images are added.
    if (merged == m_count) {
        for (int32_t i = 0; i < other.m_imageCount; ++i)
            AddImage(other.m_images[i].data, other.m_images[i].size);
        return true;
    }
    auto* table = static_cast<MotionLibraryEntry*>(
        AllocFromHeap(sizeof(MotionLibraryEntry) * static_cast<size_t>(merged), kHeapGameResource));
    // Nothing has been changed yet, so a failed merge leaves this library as it was.
    if (table == nullptr)
        return false;
    int32_t n = 0;
    // Must make the same choices as the counting loop, or the table would not fit. For an id in
    // both, this library's entry is kept and the other's is skipped.
    for (int32_t a = 0, b = 0; a < m_count || b < other.m_count;) {
        if (b >= other.m_count || (a < m_count && m_entries[a].animationId < other.m_entries[b].animationId))
            table[n++] = m_entries[a++];
        else if (a >= m_count || other.m_entries[b].animationId < m_entries[a].animationId)
            table[n++] = other.m_entries[b++];
        else
            table[n++] = m_entries[a++], ++b;
    }
    // The old table is freed only now, because the loop above was still copying from it.
    FreeEntries();
    m_entries = table;
    m_count = merged;
    // Events of images past the limit read as having no parameters.
    for (int32_t i = 0; i < other.m_imageCount; ++i)
        AddImage(other.m_images[i].data, other.m_images[i].size);
    return true;
}

const MotionLibraryEntry* CMotionLibrary::Find(int32_t animationId) const
{
    // Keeps the read after the search from touching an empty table.
    if (m_count <= 0)
        return nullptr;
    int32_t low = 0;
    int32_t high = m_count - 1;
    // Stops with one candidate left, which is checked after the loop. For id 5 in 10, 20 the
    // middle is 0 and high becomes -1, but low stays at 0, so the last read is inside the table.
    while (low < high) {
        const int32_t middle = (low + high) / 2;
        if (animationId < m_entries[middle].animationId)
            high = middle - 1;
        else if (animationId == m_entries[middle].animationId)
            return &m_entries[middle];
        else
            low = middle + 1;
    }
    return m_entries[low].animationId == animationId ? &m_entries[low] : nullptr;
}

int32_t CMotionLibrary::FindSourceId(int32_t animationId) const
{
    const MotionLibraryEntry* entry = Find(animationId);
    return entry != nullptr ? entry->sourceId : -1;
}

TaeEventList CMotionLibrary::FindTaeEntry(int32_t animationId) const
{
    const MotionLibraryEntry* entry = Find(animationId);
    // A null image marks an animation without events.
    if (entry == nullptr || entry->taeImage == nullptr)
        return {};
    return TaeEventList(entry->taeImage, entry->taeOffset, ImageSize(entry->taeImage));
}

const MotionLibraryEntry* CMotionLibrary::GetEntry(int32_t i) const
{
    return (i >= 0 && i < m_count) ? &m_entries[i] : nullptr;
}

/*
 * Works out which files the cast placements of a map need and loads them for the nearest placement
 * first. Build makes one list per placement, and Fill puts the model, talk and message files of
 * that placement's members into it. Update then scores the lists by distance and advances only the
 * best one. Build has to come first, and the set keeps the map's address until Clear.
 */
#include "app/CastPreload.h"

#include "chr/CastPartNumbers.h"
#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "resource/CharacterRow.h"
#include "village/ResidentActivityList.h"
#include "world/MsbMap.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

constexpr int32_t kCastPlacementType = 1;
constexpr int32_t kCastIdDivisor = 1000;
constexpr int32_t kFirstTalker = 700;
constexpr int32_t kLastTalker = 899;
constexpr int32_t kMaxPartNumber = 9999;
constexpr uint32_t kTalkFileOffset = 8;
constexpr float kRangeSquared = CCastPreloadList::kRange * CCastPreloadList::kRange;

// The -1 for a missing row lies outside the talker range, so Fill drops it without a test of its
// own.
int32_t TalkerOf(int32_t rowId)
{
    const CCharacterRow row(static_cast<uint32_t>(rowId));
    if (!row.IsValid())
        return -1;
    return row.GetImportedLink() != 0 ? row.GetImportedTalkId() : row.GetRow().U16(kTalkFileOffset);
}

}  // namespace

void CCastPreloadList::Fill(const MsbPointEntry& placement)
{
    Reset();
    m_placement = {};
    m_castId = -1;
    if (!placement || placement.GetType() != kCastPlacementType)
        return;
    m_placement = placement;
    m_castId = placement.GetId();

    CInlineFixedVector<int32_t, kMemberCapacity> members;
    if (g_residentActivityList != nullptr) {
        const CResidentEntryList& cast = g_residentActivityList->m_castList;
        // The cast id is the row id without its last three digits: rows 12000 to 12999 all belong
        // to cast 12.
        for (uint32_t i = 0; i < cast.Count(); ++i)
            if (cast.At(i).castRowId / kCastIdDivisor == m_castId)
                members.PushBack(cast.At(i).catId);
    }
    CCastPartNumbers parts;
    // Receives the member list as it is, including entries of -1; those are skipped only in the
    // talker loop below.
    CollectCastPartNumbers(members.Data(), members.Count(), parts);

    CInlineFixedVector<int32_t, kMemberCapacity> talkers;
    for (int32_t member : members) {
        if (member == -1)
            continue;
        // Members who share a talker queue its files once: two with talker 705 give one
        // tc705.ziptks and one tc705.zipfmg.
        const int32_t talker = TalkerOf(member);
        if (talker >= kFirstTalker && talker <= kLastTalker &&
            std::find(talkers.begin(), talkers.end(), talker) == talkers.end())
            talkers.PushBack(talker);
    }

    char name[160];
    for (int32_t head : parts.heads) {
        // The file names have four digits, so part 12 becomes hp0012 and a number above 9999 has
        // no file.
        if (head > kMaxPartNumber)
            continue;
        std::snprintf(name, sizeof name, "game:\\model\\head\\hp%04d.bnd", head);
        Add(name);
    }
    for (int32_t body : parts.bodies) {
        if (body > kMaxPartNumber)
            continue;
        std::snprintf(name, sizeof name, "game:\\model\\body\\bp%04d.bnd", body);
        Add(name);
    }
    for (int32_t talker : talkers) {
        std::snprintf(name, sizeof name, "game:/talk/tc%03d.ziptks", talker);
        Add(name);
        std::snprintf(name, sizeof name, "game:/msg/tc%03d.zipfmg", talker);
        Add(name);
    }
}

void CCastPreloadSet::Build(const CMsbMap& map)
{
    Clear();
    const int32_t count = map.GetPointCount(kCastPlacementType);
    if (count <= 0)
        return;
    CHeap* heap = GetHeap(kHeapGameResource);
    // One raw block holds all the lists. If it cannot be had, the set stays empty, and Update then
    // does nothing.
    void* block =
        heap != nullptr ? heap->AllocAligned(static_cast<uint32_t>(sizeof(CCastPreloadList) * count), 8) : nullptr;
    if (block == nullptr)
        return;
    m_lists = static_cast<CCastPreloadList*>(block);
    // Every list is constructed before m_count is set, as Clear runs the destructor on exactly
    // that many.
    for (int32_t i = 0; i < count; ++i)
        ::new (&m_lists[i]) CCastPreloadList();
    m_count = count;
    m_map = &map;
    for (int32_t i = 0; i < count; ++i) {
        const MsbPointEntry point = map.GetPointOfType(kCastPlacementType, i);
        // A placement without type data keeps its unfilled list, so list i still stands for
        // placement i.
        if (point && point.GetTypeData() != nullptr)
            m_lists[i].Fill(point);
    }
}

void CCastPreloadSet::Clear()
{
    // The lists were constructed in place, so their destructors are called by hand before the
    // block goes back to its heap.
    for (int32_t i = 0; i < m_count; ++i)
        m_lists[i].~CCastPreloadList();
    if (m_lists != nullptr)
        FreeToOwnerHeap(m_lists);
    m_lists = nullptr;
    m_count = 0;
    m_map = nullptr;
}

float CCastPreloadSet::Score(int32_t index, const Vector4& position) const
{
    if (index < 0 || index >= m_count)
        return -1.0f;
    const CCastPreloadList& list = m_lists[index];
    if (!list.GetPlacement() || list.GetQueuedCount() == 0)
        return -1.0f;
    const Vector4 at = list.GetPlacement().GetPosition();
    const float dx = position.x - at.x;
    const float dy = position.y - at.y;
    const float dz = position.z - at.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    // The score is 1 at the placement and falls with the squared distance: at half the range it is
    // 1 - 0.25 = 0.75. At the full range or beyond it is -1, as for a list with nothing queued.
    return d2 < kRangeSquared ? 1.0f - d2 / kRangeSquared : -1.0f;
}

void CCastPreloadSet::Update(const Vector4& position, float)
{
    int32_t best = -1;
    float bestScore = -1.0f;
    for (int32_t i = 0; i < m_count; ++i) {
        const float score = Score(i, position);
        // The strict comparison gives a tie to the lower index and keeps scores of -1 from being
        // chosen, so with no placement in range no list is advanced.
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best >= 0)
        m_lists[best].Update();
}

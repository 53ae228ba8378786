/*
 * Keeps the state of one fishing attempt and owns the schools of fish at the map's spots.
 * BuildSchools matches the map's fishing points to spots by facility level, then deals the map's
 * fish parts out among the schools. An attempt runs from SetSpot through StartBite and OnFishBite
 * to LandCatch, with OnFishLetGo when a hooked fish gets away and CancelBite to give up. The bite
 * state decides whether a bite or an escape counts, and m_schoolIndex ties the later calls to the
 * school that StartBite found.
 */
#include "minigame/fishing/FishingState.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "minigame/fishing/FishSchool.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"

#include <algorithm>

CFishingState* g_fishingState = nullptr;

namespace {

constexpr int32_t kMap301 = 301;
constexpr int32_t kMap610 = 610;

// At levels 1 to 4 one spot of map 301 moves to another point (ids 6 to 9).
constexpr int8_t kSpotTable[6][5] = {
    {0, 1, 2, 3, 4}, {0, 6, 2, 3, 4}, {0, 1, 7, 3, 4}, {0, 1, 2, 8, 4}, {0, 1, 2, 3, 9}, {0, 1, 2, 3, 4},
};

// A missing village or facility counts as level 0, which on map 301 picks the first row of the
// spot table.
int32_t FacilityLevel(int32_t type)
{
    CVillageData* village = GameDataVillage();
    const CFacilityKind* facility = village != nullptr ? village->GetFacility(type) : nullptr;
    return facility != nullptr ? facility->GetLevel() : 0;
}

}  // namespace

void CFishingState::Create()
{
    if (g_fishingState == nullptr)
        g_fishingState = NewInHeap<CFishingState>(kHeapGameResource);
}

void CFishingState::Destroy()
{
    DeleteInHeap(g_fishingState);
    g_fishingState = nullptr;
}

CFishingState::~CFishingState() { DestroySchools(); }

// The level picks the row and the spot the column: level 2 with spot 2 gives point id 7, and level
// 5 gives the same ids as level 0. A spot outside 0 to 4 gives -1.
int32_t CFishingState::SpotId(int32_t level, int32_t spot)
{
    if (level < 0 || level > 5)
        level = 0;
    return spot >= 0 && spot < 5 ? kSpotTable[level][spot] : -1;
}

void CFishingState::SetSpot(int32_t spot, const float position[3], const float rotation[3])
{
    m_spotIndex = spot;
    std::copy(position, position + 3, m_standPosition);
    std::copy(rotation, rotation + 3, m_standRotation);
}

void CFishingState::BuildSchools() { BuildSchools(g_objectManager != nullptr ? g_objectManager->GetMap() : nullptr); }

void CFishingState::BuildSchools(const CMsbMap* map)
{
    if (map == nullptr)
        return;
    const int32_t n = map->GetPointCount(kFishingPointType);
    // The facility type follows the map, 4 on map 301 and 9 on map 610. Another map reads as level
    // 0 and gets no school here.
    const int32_t level = m_mapId == kMap301 ? FacilityLevel(4) : m_mapId == kMap610 ? FacilityLevel(9) : 0;
    const auto addSchool = [&](int32_t spot, const MsbPointEntry& point) {
        CFishSchool* school =
            NewInHeap<CFishSchool>(kHeapGameResource, spot, point.GetPosition(), point.GetShapeValue(0));
        if (school != nullptr && m_schoolCount < kMaxSchools)
            m_schools[m_schoolCount++] = school;
    };
    if (m_mapId == kMap301) {
        for (int32_t spot = 0; spot < 5 && m_schoolCount < kMaxSchools; ++spot) {
            for (int32_t j = 0; j < n; ++j) {
                const MsbPointEntry point = map->GetPointOfType(kFishingPointType, j);
                const uint8_t* data = point.GetTypeData();
                // The point's spot id is the first byte of its type data, read as signed, so the
                // data and its size are checked before the read. The first matching point wins. A
                // spot without a match is passed over, so a school's list index can be lower than
                // its spot number.
                if (point && data != nullptr && point.GetTypeDataBytes() >= 1 &&
                    static_cast<int8_t>(data[0]) == SpotId(level, spot)) {
                    addSchool(spot, point);
                    break;
                }
            }
        }
    } else if (m_mapId == kMap610) {
        for (int32_t j = 0; j < n; ++j) {
            const MsbPointEntry point = map->GetPointOfType(kFishingPointType, j);
            if (point) {
                // Here the level does not choose the point but sets the school's spot number:
                // level 3 gives spot number 2.
                addSchool(level - 1, point);
                break;
            }
        }
    }

    const int32_t maxParts = m_mapId == kMap610 ? kMaxFishParts610 : kMaxFishParts301;
    MsbPartEntry parts[kMaxFishParts610];
    int32_t partCount = 0;
    const int32_t type1 = map->GetPartCount(kFishPartType);
    // A part whose byte at kFishByteOffset is zero is passed over and does not count toward
    // maxParts.
    for (int32_t i = 0; i < type1 && partCount < maxParts; ++i) {
        const MsbPartEntry part = map->GetPartOfType(kFishPartType, i);
        if (part && part.GetTypeDataU8(kFishByteOffset) != 0)
            parts[partCount++] = part;
    }
    const int32_t block = m_mapId == kMap610 ? 10 : 5;
    for (int32_t k = 0; k < m_schoolCount; ++k) {
        // Each school takes its block by list position, not by spot number. With 12 parts in
        // blocks of 5, school 2 starts at part 10 and gets 2, and school 3 is clamped to start at
        // 12 and gets an empty span.
        const int32_t first = std::min(block * k, partCount);
        const int32_t count = std::min(block, partCount - first);
        m_schools[k]->Populate(std::span<const MsbPartEntry>(parts + first, static_cast<size_t>(count)), m_mapId);
    }
}

void CFishingState::DestroySchools()
{
    for (int32_t i = 0; i < m_schoolCount; ++i) {
        if (m_schools[i] == nullptr)
            continue;
        // The school is torn down while it is still whole, and then deleted.
        m_schools[i]->Teardown();
        DeleteInHeap(m_schools[i]);
        m_schools[i] = nullptr;
    }
}

bool CFishingState::AdoptSchool(CFishSchool* school)
{
    if (school == nullptr || m_schoolCount >= kMaxSchools)
        return false;
    m_schools[m_schoolCount++] = school;
    return true;
}

void CFishingState::UpdateSchools(float dt)
{
    for (int32_t i = 0; i < m_schoolCount; ++i)
        if (m_schools[i] != nullptr)
            m_schools[i]->Update(dt);
}

CFishSchool* CFishingState::GetSchool(int32_t index) const
{
    return index >= 0 && index < m_schoolCount ? m_schools[index] : nullptr;
}

CFishSchool* CFishingState::FindSchoolBySpot(int32_t spot, int32_t* index) const
{
    for (int32_t i = 0; i < m_schoolCount; ++i) {
        if (m_schools[i] != nullptr && m_schools[i]->GetSpotNumber() == spot) {
            if (index != nullptr)
                *index = i;
            return m_schools[i];
        }
    }
    return nullptr;
}

void CFishingState::StartBite(int32_t spot, const Vector4& bait)
{
    // Schools without their point are left out of the list, so the spot
    // number, not the list index, finds the school.
    int32_t index = -1;
    CFishSchool* school = FindSchoolBySpot(spot, &index);
    if (school == nullptr)
        return;
    school->ChooseBiters(bait);
    m_biteState = kBiteComing;
    m_schoolIndex = index;
}

void CFishingState::OnFishBite()
{
    // A bite counts only while one is awaited, so a late or repeated call cannot bring back an
    // attempt that was landed or cancelled.
    if (m_biteState == kBiteComing)
        m_biteState = kBiteHooked;
}

void CFishingState::OnFishLetGo()
{
    // Only a hooked fish can get away; in another state the call changes nothing.
    if (m_biteState == kBiteHooked)
        m_biteState = kBiteLetGo;
}

int32_t CFishingState::LandCatch(bool giveItem)
{
    int32_t result = 0;
    // Without a valid school index the result stays 0 and the last catch motion is kept. The index
    // itself is not cleared, so the hooked row and item can still be asked for after landing.
    if (CFishSchool* school = GetSchool(m_schoolIndex)) {
        m_catchMotion = school->GetChosenMotionId();
        result = giveItem ? school->GiveChosenFish() : 1;
    }
    m_biteState = kBiteNone;
    for (int32_t i = 0; i < m_schoolCount; ++i)
        if (m_schools[i] != nullptr)
            m_schools[i]->PruneSpecialFish();
    return result;
}

void CFishingState::CancelBite()
{
    // Forgets the spot as well as the bite, so the next attempt needs SetSpot again for its spot
    // index. Every school is told to cancel, not just the one being fished.
    m_spotIndex = -1;
    m_biteState = kBiteNone;
    for (int32_t i = 0; i < m_schoolCount; ++i)
        if (m_schools[i] != nullptr)
            m_schools[i]->CancelAll();
}

int32_t CFishingState::GetHookedRowId() const
{
    const CFishSchool* school = GetSchool(m_schoolIndex);
    return school != nullptr ? school->GetChosenRowId() : 0;
}

int32_t CFishingState::GetHookedItemId() const
{
    const CFishSchool* school = GetSchool(m_schoolIndex);
    return school != nullptr ? school->GetChosenItemId() : 0;
}

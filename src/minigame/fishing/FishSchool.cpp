/*
 * Keeps the fish of one spot, together with the program-wide index that turns an item id into a
 * fish row id. A kind is drawn as an item id, looked up in that index, and the row found makes an
 * entity held in the handle table; SpawnFish then places it and SortByDepth hands out the swim
 * heights. Populate runs this add, spawn, sort sequence for the first fill and Update runs it
 * again for refills. Populate comes first, because it creates the table and sets the capacity that
 * refills are measured against. The fish chosen at the bait is remembered by handle, which
 * GiveChosenFish and the getters look up afresh.
 */
#include "minigame/fishing/FishSchool.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStorage.h"
#include "minigame/fishing/FishEntity.h"
#include "minigame/fishing/FishMath.h"
#include "minigame/fishing/FishingState.h"
#include "resource/ParamManager.h"
#include "village/Lottery.h"
#include "village/VillageRules.h"

#include <algorithm>

using namespace fishmath;

namespace {

constexpr int32_t kMap610 = 610;
constexpr int32_t kMap301 = 301;
constexpr int32_t kItemParamKey = 7;
constexpr uint32_t kSpecialChanceOffset = 64;
constexpr int32_t kBaitRow = 4;
constexpr int32_t kLotteryTableKind = 3;
constexpr uint8_t kSpreadPercent = 10;
constexpr uint8_t kRespawnAfter = 90;
constexpr int32_t kSpecialFlagA = 890;
constexpr int32_t kSpecialFlagB = 891;
// Storing the first of these marks it caught, so it is drawn no more.
constexpr uint32_t kCatchPools = kItemPoolBox;

CFishKindIndex g_fishKindIndex;

CRandomGenerator& FishRandom() { return GetRandomGenerator(kRandomField); }

// Ordinary items fall to the default and hold unconditionally, so only the four special kinds can
// be pruned.
bool SpecialConditionHolds(int32_t item)
{
    switch (item) {
    case CFishSchool::kSpecialA:
        return CanCatchSpecialFishA();
    case CFishSchool::kSpecialB:
        return CanCatchSpecialFishB();
    case CFishSchool::kSpecialC:
        return CanCatchSpecialFishC();
    case CFishSchool::kSpecialD:
        return CanCatchSpecialFishD();
    default:
        return true;
    }
}

}  // namespace

// Scans for the first key not below itemId, so the pairs stay in ascending order, which the binary
// search in Find depends on.
void CFishKindIndex::Insert(int16_t itemId, int16_t rowId)
{
    int32_t at = 0;
    while (at < m_count && m_pairs[at].key < itemId)
        ++at;
    if (at < m_count && m_pairs[at].key == itemId) {
        m_pairs[at].value = rowId;
        return;
    }
    // The capacity check comes after the equal-key case, so a full index still accepts a new value
    // for a key it already has.
    if (m_count == kCapacity)
        return;
    // Shifts from the top down, so each pair is copied before its place is overwritten.
    for (int32_t i = m_count; i > at; --i)
        m_pairs[i] = m_pairs[i - 1];
    m_pairs[at] = {itemId, rowId};
    ++m_count;
}

// Narrows [lo, hi) to the first key not below itemId, then checks that it is the one asked for.
// With keys 10, 20, 30 and itemId 25 the search ends at index 2, whose key 30 differs, so the
// answer is -1.
int32_t CFishKindIndex::Find(int32_t itemId) const
{
    int32_t lo = 0;
    int32_t hi = m_count;
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (m_pairs[mid].key < itemId)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < m_count && m_pairs[lo].key == itemId ? m_pairs[lo].value : -1;
}

void CFishKindIndex::FillFromTable()
{
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return;
    const int32_t count = params->GetRowCount(CFishRow::kTableKey);
    for (int32_t i = 0; i < count; ++i) {
        const CFishRow row(params->GetRowViewByIndex(CFishRow::kTableKey, i));
        // If two rows name the same item, the later row wins, because Insert overwrites the value
        // of a present key.
        if (row.IsValid())
            Insert(static_cast<int16_t>(row.ItemId()), static_cast<int16_t>(params->GetRowId(CFishRow::kTableKey, i)));
    }
}

CFishKindIndex& GetFishKindIndex() { return g_fishKindIndex; }

CFishRow CFishRow::ById(int32_t rowId)
{
    CParamManager* params = GetParamManager();
    // Negative ids are turned away before the cast, which would make them huge unsigned row
    // numbers.
    if (params == nullptr || rowId < 0)
        return {};
    return CFishRow(params->GetRowView(kTableKey, static_cast<uint32_t>(rowId)));
}

CFishSchool::CFishSchool(int32_t spotNumber, const Vector4& centre, float radius)
    : m_spotNumber(spotNumber), m_centre(centre), m_radius(radius)
{
    if (g_fishKindIndex.IsEmpty())
        g_fishKindIndex.FillFromTable();
}

CFishSchool::~CFishSchool() { Teardown(); }

void CFishSchool::Populate(std::span<const MsbPartEntry> parts, int32_t mapId)
{
    // Neither capacity may exceed kMaxFish: the methods that gather fish use local arrays of that
    // size.
    m_capacity = mapId == kMap610 ? 10 : 5;
    m_fish.Create(static_cast<uint32_t>(m_capacity), GetHeap(kHeapGameResource), kFishHandleKind);
    m_mapId = mapId;
    if (mapId == kMap301 || mapId == kMap610) {
        // On map 610 a spot number of -1 becomes 0, so the draw below receives 1 and not 0.
        if (mapId == kMap610 && m_spotNumber < 0)
            m_spotNumber = 0;
        m_kindDraw.Init(-1, mapId == kMap301 ? 4 : 9, m_spotNumber + 1, kLotteryTableKind, true, kSpreadPercent);
    }
    // The fish are added before any is spawned. Each draw can already see the earlier ones through
    // HasFishOfItem, which keeps a special kind from being drawn twice.
    for (int32_t i = 0; i < m_capacity; ++i)
        AddFish(-1);
    for (int32_t slot = 0; slot < GetSlotCount(); ++slot) {
        CFishEntity* fish = GetFishAt(slot);
        if (fish == nullptr)
            continue;
        const MsbPartEntry part = slot < static_cast<int32_t>(parts.size()) ? parts[slot] : MsbPartEntry{};
        SpawnFish(fish, part, CFishEntity::kAppearAtOnce);
        // SpawnFish may have deleted the fish by now, so only the part is used from here on. The
        // first stored part later serves the refills in Update.
        if (m_partCount < kMaxParts && slot < static_cast<int32_t>(parts.size()))
            m_parts[m_partCount++] = part;
    }
    SortByDepth();
}

// Picks a random place and heading for a fish that AddFish has already put in the table. On
// failure the fish is deleted, so callers must not touch the pointer afterwards.
void CFishSchool::SpawnFish(CFishEntity* fish, const MsbPartEntry& part, uint8_t appear)
{
    Vector4 point;
    float heading = 0.0f;
    RandomSpawnPoint(&point, &heading);
    // A fish without its object would have no behaviours to update.
    if (!fish->Spawn(part, point, appear, heading))
        RemoveFish(fish);
}

void CFishSchool::Teardown()
{
    for (int32_t slot = 0; slot < GetSlotCount(); ++slot)
        RemoveFish(GetFishAt(slot));
    m_kindDraw.Reset();
}

int32_t CFishSchool::CollectFish(CFishEntity** out) const
{
    int32_t count = 0;
    // The count limit protects the caller's array, which needs room for kMaxFish pointers.
    for (int32_t slot = 0; slot < GetSlotCount() && count < kMaxFish; ++slot)
        if (CFishEntity* fish = GetFishAt(slot))
            out[count++] = fish;
    return count;
}

int32_t CFishSchool::GetFishCount() const
{
    CFishEntity* fish[kMaxFish];
    return CollectFish(fish);
}

CFishEntity* CFishSchool::GetFishAt(int32_t slot) const
{
    if (slot < 0 || slot >= GetSlotCount())
        return nullptr;
    return m_fish.LookupAs<CFishEntity>(m_fish.GetSlotHandle(static_cast<uint32_t>(slot)));
}

void CFishSchool::Update(float dt)
{
    CFishEntity* fish[kMaxFish];
    const int32_t n = CollectFish(fish);
    for (int32_t i = 0; i < n; ++i)
        fish[i]->Update(dt);
    // The byte counter wraps after 255. Starting from 0, the first 91 updates add nothing and the
    // next 165 may each add one fish while the school is short; then the count begins again.
    const uint8_t c = m_respawnCounter++;
    if (c > kRespawnAfter && n < m_capacity) {
        if (CFishEntity* added = AddFish(-1)) {
            // Refills reuse the first part kept by Populate and pass 0 instead of kAppearAtOnce.
            SpawnFish(added, m_partCount > 0 ? m_parts[0] : MsbPartEntry{}, 0);
            SortByDepth();
        }
    }
}

void CFishSchool::ChooseBiters(const Vector4& bait)
{
    CFishEntity* fish[kMaxFish];
    int32_t count = CollectFish(fish);
    // An empty school must leave here, since count - 1 below would wrap to a huge unsigned bound.
    if (count == 0)
        return;
    // Takes a fish out of the local list and closes the gap, so no fish is picked both to approach
    // and to look, or to look twice. The school itself is unchanged.
    const auto take = [&](int32_t i) {
        CFishEntity* taken = fish[i];
        for (int32_t k = i; k + 1 < count; ++k)
            fish[k] = fish[k + 1];
        --count;
        return taken;
    };
    CFishEntity* chosen = take(static_cast<int32_t>(FishRandom().NextIntInRange(0, static_cast<uint32_t>(count - 1))));
    m_chosen = chosen->GetHandle();
    chosen->RequestApproach(bait);
    const uint32_t lookers = FishRandom().NextIntInRange(0, 2);
    for (uint32_t k = 0; k < lookers && count > 0; ++k)
        take(static_cast<int32_t>(FishRandom().NextIntInRange(0, static_cast<uint32_t>(count - 1))))->RequestLook(bait);
}

void CFishSchool::CancelAll()
{
    CFishEntity* fish[kMaxFish];
    const int32_t n = CollectFish(fish);
    for (int32_t i = 0; i < n; ++i)
        fish[i]->Cancel();
}

int32_t CFishSchool::GiveChosenFish()
{
    CFishEntity* fish = m_fish.LookupAs<CFishEntity>(m_chosen);
    if (fish == nullptr)
        return 0;
    CGameData* data = GetGameData();
    int32_t result = 0;
    if (data != nullptr) {
        const int32_t item = fish->GetRow().ItemId();
        result = ItemStorageAdd(data->GetItemStorage(), CItemId(item), 1, kCatchPools, true) ? 1 : 0;
        CVillageData* village = GameDataVillage();
        // The storage does not mark the first special catches yet.
        if (result == 1 && village != nullptr && (item == kSpecialA || item == kSpecialB))
            village->GetProgress().GetFlags().Set(item == kSpecialA ? kSpecialFlagA : kSpecialFlagB, true);
        CFacilityKind* rod = village != nullptr ? village->GetFacility(9) : nullptr;
        CFacilityKind* bait = village != nullptr ? village->GetFacility(4) : nullptr;
        if (rod == nullptr || bait == nullptr)
            return 0;
        (m_mapId == kMap610 ? rod : bait)->CountUse();
        bait->ConsumeUnits(kBaitRow);
    }
    // The fish goes even when result is 0 because the storage was full; by then the use and the
    // bait have been charged as well.
    RemoveFish(fish);
    return result;
}

int32_t CFishSchool::GetChosenRowId() const
{
    const CFishEntity* fish = m_fish.LookupAs<CFishEntity>(m_chosen);
    return fish != nullptr ? fish->GetRowId() : -1;
}

int32_t CFishSchool::GetChosenItemId() const
{
    const CFishEntity* fish = m_fish.LookupAs<CFishEntity>(m_chosen);
    return fish != nullptr ? fish->GetRow().ItemId() : 0;
}

int32_t CFishSchool::GetChosenMotionId() const
{
    const CFishEntity* fish = m_fish.LookupAs<CFishEntity>(m_chosen);
    return fish != nullptr ? fish->GetRow().CatchMotion() : 0;
}

void CFishSchool::PruneSpecialFish()
{
    for (const int32_t item : {kSpecialA, kSpecialB, kSpecialC, kSpecialD}) {
        if (SpecialConditionHolds(item))
            continue;
        // Walks the slots directly, since a removed fish merely leaves an empty slot that
        // GetFishAt reports as null.
        for (int32_t slot = 0; slot < GetSlotCount(); ++slot) {
            CFishEntity* fish = GetFishAt(slot);
            if (fish != nullptr && fish->GetRow().ItemId() == item)
                RemoveFish(fish);
        }
    }
}

void CFishSchool::RemoveFish(CFishEntity* fish)
{
    if (fish == nullptr)
        return;
    // Despawning comes first, while the fish is still in the table; the memory is freed last, so
    // the caller's pointer is dead on return.
    fish->Despawn();
    m_fish.Remove(fish);
    DeleteInHeap(fish);
}

// Only creates and registers the fish; the caller still has to pass it to SpawnFish to give it a
// place in the water.
CFishEntity* CFishSchool::AddFish(int32_t rowId)
{
    if (rowId < 0)
        rowId = DrawFishKind();
    if (rowId < 0)
        return nullptr;
    CFishEntity* fish = NewInHeap<CFishEntity>(kHeapGameResource, this, rowId);
    if (fish == nullptr)
        return nullptr;
    // A fish the table refuses is deleted at once, as nothing else would hold it.
    if (m_fish.Add(fish) == kNoHandle) {
        DeleteInHeap(fish);
        return nullptr;
    }
    return fish;
}

// Draws an ordinary item first, then lets a special one replace it. A, B and C are tried in that
// order, and D overrides them on map 610. The special item needs a parameter row, no fish of its
// kind in the school, and a winning roll.
int32_t CFishSchool::DrawFishKind()
{
    // The pool is drawn from even when a special fish takes the place of the result.
    int32_t kind = m_kindDraw.Next();
    int32_t candidate = -1;
    if (CanCatchSpecialFishA())
        candidate = kSpecialA;
    else if (CanCatchSpecialFishB())
        candidate = kSpecialB;
    else if (CanCatchSpecialFishC())
        candidate = kSpecialC;
    if (CanCatchSpecialFishD() && g_fishingState != nullptr && g_fishingState->GetMapId() == kMap610)
        candidate = kSpecialD;
    if (candidate >= 0) {
        CParamManager* params = GetParamManager();
        const CParamRowView row =
            params != nullptr ? params->GetRowView(kItemParamKey, static_cast<uint32_t>(candidate)) : CParamRowView{};
        if (row && !HasFishOfItem(candidate)) {
            CRandomGenerator& game = GetRandomGenerator(kRandomGame);
            // The row holds a percentage: a value of 25 wins when the roll from 0 to 100 falls
            // below 25, about one time in four. A lost roll keeps the ordinary kind.
            if (row.F32(kSpecialChanceOffset) > RandomFloatInRange(game, 0.0f, 100.0f))
                kind = candidate;
        }
    }
    return g_fishKindIndex.Find(kind);
}

void CFishSchool::RandomSpawnPoint(Vector4* point, float* heading)
{
    *point = Point(m_centre.x, m_centre.y, m_centre.z);
    // The distance is uniform along the radius, not over the area, so spawn points lie denser near
    // the centre.
    const float r = FishRandom().NextFloatInRange(0.1f, m_radius);
    const float a = FishRandom().NextFloatInRange(-kPi, kPi);
    point->x += r * std::cos(a);
    point->z += r * std::sin(a);
    *heading = FishRandom().NextFloatInRange(-kPi, kPi);
}

void CFishSchool::SortByDepth()
{
    CFishEntity* fish[kMaxFish];
    const int32_t n = CollectFish(fish);
    // The stable sort keeps table order among fish of equal depth order, so their heights do not
    // swap between calls.
    std::stable_sort(fish, fish + n, [](const CFishEntity* a, const CFishEntity* b) {
        return a->GetRow().DepthOrder() < b->GetRow().DepthOrder();
    });
    // Each fish swims 0.4 below the one before: with the centre at height 2.0 the first three get
    // 2.0, 1.6 and 1.2. Removing a fish does not close its gap until the next sort.
    for (int32_t k = 0; k < n; ++k)
        fish[k]->SetSwimHeight(m_centre.y - 0.4f * static_cast<float>(k));
}

bool CFishSchool::HasFishOfItem(int32_t itemId) const
{
    CFishEntity* fish[kMaxFish];
    const int32_t n = CollectFish(fish);
    // Both ids are cut to 16 bits, the width the kind index stores.
    for (int32_t i = 0; i < n; ++i)
        if (static_cast<int16_t>(fish[i]->GetRow().ItemId()) == static_cast<int16_t>(itemId))
            return true;
    return false;
}

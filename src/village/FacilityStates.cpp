/*
 * Runs the village facilities: what they produce at the end of a day, which lottery row an item is
 * drawn from, which features are open, and the upgrades of facility 3. Production goes from cats
 * to amounts per facility type, is capped by the units the facilities hold, and then becomes items
 * drawn one by one. ApplyDayEndProduction consumes units and stores items, whereas
 * ComputeFacilityProduction and PreviewFacilityProduction work out the amounts alone. An upgrade
 * starts in a talk, counts down by one per new day and is finished when the count reaches 0. State
 * lives in the current village's records, apart from the single CFacilityStates object and its
 * memory of the last production.
 */
#include "village/FacilityStates.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/items/ItemStorage.h"
#include "multiplayer/NetSession.h"
#include "platform/host/CallTrace.h"
#include "resource/CharacterRow.h"
#include "resource/JobRow.h"
#include "village/Lottery.h"
#include "village/VillageServices.h"

#include <algorithm>

namespace {

constexpr int32_t kTypeCount = CVillageCore::kFacilityTypeCount;
constexpr int32_t kLineCount = 5;
constexpr int32_t kFeatureCount = 5;
// By workplace j: the facility its cats work, the one its chief works.
constexpr int32_t kCatFacility[kLineCount] = {2, 0, 4, 1, 3};
// Each entry is the cats' facility of the same workplace plus 5. Types k and k + 5 thus belong to
// one workplace, and ComputeProduction lets them draw on one pool of units.
constexpr int32_t kChiefFacility[kLineCount] = {7, 5, 9, 6, 8};
// By type: the level each feature needs (type 3 has its own rule).
constexpr int8_t kFeatureLevels[kTypeCount][kFeatureCount] = {
    {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, {1, 2, 3, 4, 5},
    {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
};
constexpr int32_t kRankedWorkers = 6;
constexpr int32_t kCountedWorkers = 5;
constexpr int32_t kMaxLimitedLevel = 6;
constexpr uint32_t kRowWorkplace = 0;
constexpr uint32_t kJobProductionOffset = 78;
constexpr int32_t kFatigueStep = 20;
constexpr float kEarlyScale = 0.5f;
constexpr int32_t kHalfDayMs = 900000;
constexpr int32_t kDayMs = 1800000;
constexpr int32_t kCollectDraws = 10;
constexpr int32_t kCollectTableKind = 3;
constexpr int32_t kFiveLevelRows = 990;
constexpr int32_t kSixLevelRows = 5990;
constexpr int32_t kClosedCondition = 5;
constexpr int32_t kOwnerOutsideSession = 100;
constexpr int32_t kConfirmSe = 16;
constexpr int32_t kConfirmVolume = 127;
constexpr int32_t kUpgradeItemA = 3310;
constexpr int32_t kUpgradeItemB = 3300;
constexpr int32_t kMostUpgrades = 5;

// The single instance, owned here: created by CreateFacilityStates, freed by DestroyFacilityStates
// and null in between.
CFacilityStates* g_facilityStates = nullptr;

CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

bool IsSixLevels(const CParamRowView& row) { return row.U8(CFacilityRecord::kRowSixLevels) != 0; }

// Both arrays are indexed by facility type. The worker count exists to enforce the limit in Work,
// so one Production must serve a whole calculation.
struct Production
{
    int32_t amounts[kTypeCount] = {};
    int32_t workers[kTypeCount] = {};
};

// Cat catId's share of facility type's production (it counts within the
// facility's worker limit at its committed level).
void Work(CVillageData& village, int32_t catId, int32_t type, int32_t rank, Production& production)
{
    const CCatRecord* cat = village.GetRoster().FindByIdConst(catId);
    const CFacilityRecord* facility = village.GetFacility(type);
    // A cat that joined on the current day does not produce yet.
    if (cat == nullptr || facility == nullptr || cat->GetJoinDay() == village.GetDayCounter())
        return;
    if (!CCharacterRow(static_cast<uint32_t>(catId)).IsValid())
        return;
    const CParamRowView row = facility->GetRow();
    const int32_t level = facility->GetCommittedLevel();
    // Row bytes 1 to 6 hold the limits for levels 1 to 6, so the level is itself the offset. Any
    // other level gives -1, which turns away even the first worker because 0 >= -1.
    const int32_t limit = level >= 1 && level <= kMaxLimitedLevel ? row.U8(static_cast<uint32_t>(level)) : -1;
    if (production.workers[type] >= limit)
        return;
    // Whole steps of fatigue cost two ranks each, and a job level above 1 wins back one rank per
    // extra level. Fatigue 50 gives 2 * 2 = 4, and job level 3 lowers that to 2. At village rank 5
    // the work rank is 3, read at offset 78 + 6 = 84.
    int32_t load = (cat->GetFatigue() / kFatigueStep) * 2;
    const int32_t jobLevel = cat->GetJobLevel(row.U8(kRowWorkplace));
    if (jobLevel > 1)
        load = load + 1 - jobLevel;
    // The load is held at 0 or more, so a high job level can offset fatigue but cannot lift a cat
    // above the village rank. The result is held at 0 too, as it becomes a table offset.
    const int32_t workRank = std::max(rank - std::max(load, 0), 0);
    const CJobRow job(static_cast<uint32_t>(cat->GetWorkplace()));
    production.amounts[type] += job.GetRow().U16(kJobProductionOffset + 2 * static_cast<uint32_t>(workRank));
    // Counted last, so a cat refused above does not use up a worker's place.
    ++production.workers[type];
}

void ComputeProduction(int32_t amounts[kTypeCount], bool scaleByTime)
{
    Production production;
    int32_t units[kLineCount] = {};
    CVillageData* village = CurrentVillage();
    if (village != nullptr) {
        // Units are copied into local pools. The cap below lowers these copies, not the records,
        // so a calculation can be repeated freely.
        for (int32_t k = 0; k < kLineCount; ++k)
            if (const CFacilityRecord* facility = village->GetFacility(k))
                units[k] = facility->GetTotalProductionUnits();
        CCatRoster& roster = village->GetRoster();
        const int32_t rank = roster.GetVillageRank();
        for (int32_t j = 0; j < kLineCount; ++j) {
            const CFacilityRecord* chiefFacility = village->GetFacility(kChiefFacility[j]);
            const int32_t chief = roster.FindChiefOfWorkplace(j);
            if (chiefFacility != nullptr && !chiefFacility->IsClosed() && chiefFacility->GetLevel() > 0 &&
                chiefFacility->IsOpenToday() && chief >= 0)
                Work(*village, chief, kChiefFacility[j], rank, production);
        }
        for (int32_t j = 0; j < kLineCount; ++j) {
            const CFacilityRecord* facility = village->GetFacility(kCatFacility[j]);
            if (facility == nullptr || facility->GetLevel() <= 0 || village->GetFacility(kChiefFacility[j]) == nullptr)
                continue;
            const int32_t chief = roster.FindChiefOfWorkplace(j);
            // Six cats are asked for so that five remain when the chief is among them and is
            // dropped. If the chief is not among them, the sixth is left out. A cat that Work
            // turns away is not replaced by the sixth.
            int32_t ids[kRankedWorkers];
            int32_t count = 0;
            for (int32_t k = 0; k < kRankedWorkers; ++k) {
                const int32_t id = roster.GetRankedCatId(j, k, true);
                if (chief > 0 && id == chief)
                    continue;
                ids[count++] = id;
            }
            for (int32_t k = 0; k < std::min(count, kCountedWorkers); ++k)
                if (ids[k] >= 0)
                    Work(*village, ids[k], kCatFacility[j], rank, production);
        }
    }
    float scale = 1.0f;
    if (scaleByTime && village != nullptr) {
        // From half a day to a full day the share grows evenly from 0.5 to 1. At 900,000 ms or
        // earlier it is 0.5, at 1,350,000 it is 0.75, and from 1,800,000 on it is 1.
        const int32_t t = std::max(village->GetProgress().GetDayTime(), kHalfDayMs);
        if (t < kDayMs)
            scale = kEarlyScale +
                    (static_cast<float>(t - (kDayMs - kHalfDayMs)) / static_cast<float>(kDayMs - kHalfDayMs)) *
                        (1.0f - kEarlyScale);
    }
    // The pool is taken by reference, so what one type receives is gone for the next type that
    // shares it.
    auto cap = [&](int32_t type, int32_t& pool) {
        int32_t a = production.amounts[type];
        if (scaleByTime)
            a = static_cast<int32_t>(static_cast<float>(a) * scale);
        a = std::min(a, pool);
        amounts[type] = a;
        if (a > 0)
            pool -= a;
    };
    // The chiefs' facilities draw first and the cats' facilities share what is left. With a pool
    // of 10, type 7 asking for 6 and type 2 for 8, type 7 gets 6 and type 2 gets 4.
    for (int32_t j = kLineCount; j < kTypeCount; ++j)
        cap(j, units[j - kLineCount]);
    for (int32_t k = 0; k < kLineCount; ++k)
        cap(k, units[k]);
}

// Steps 2 and 3 of the day end for facility types [first, first + 5): the
// supplier pays, then each unit becomes an item.
void ProduceLine(CVillageData& village, const int32_t amounts[kTypeCount], int32_t first)
{
    for (int32_t i = first; i < first + kLineCount; ++i) {
        const CParamRowView row = CFacilityRecord::RowOf(i);
        if (CFacilityRecord* supplier = row ? village.GetFacility(row.U8(CFacilityRecord::kRowSupplier)) : nullptr)
            supplier->ConsumeProductionUnits(amounts[i]);
    }
    for (int32_t j = first; j < first + kLineCount; ++j) {
        CFacilityRecord* facility = village.GetFacility(j);
        const int32_t level = facility != nullptr ? facility->GetCommittedLevel() : 0;
        // A missing facility has level 0 here, so the level test also keeps the pointer from being
        // used when it is null.
        if (level <= 0 || !facility->GetRow())
            continue;
        for (int32_t k = 0; k < amounts[j]; ++k) {
            // Steps go round through the levels reached: at level 3, five units use steps 1, 2, 3,
            // 1, 2.
            const int32_t id = DrawFacilityCollectItem(FacilityLotteryRowId(j, k % level + 1));
            // A negative id covers a missing lottery row as well as a box that did not take the
            // item; both mark the facility as overflowing.
            if (id < 0)
                facility->SetOverflow();
            else
                facility->AddProduced(id, 1);
        }
    }
}

// Talk of an upgrade request: its id by the first condition that holds.
void TalkUpgrade(bool kindA)
{
    CGameData* data = GetGameData();
    CVillageData* village = CurrentVillage();
    if (data == nullptr || village == nullptr)
        return;
    CFacility3& facility = village->GetFacility3();
    const CItemId item(kindA ? kUpgradeItemA : kUpgradeItemB);
    CItemStorage& storage = data->GetItemStorage();
    int32_t talk = 0;
    // The order decides which talk is heard. With five upgrades done the player hears that talk
    // even if the item is missing too, and a running countdown is reported before any other reason
    // that prevents a start.
    if (facility.GetUpgradeCount() >= kMostUpgrades) {
        talk = kindA ? 90001890 : 90001892;
    } else if (ItemStorageCount(storage, item, kItemPoolSpecial) == 0) {
        talk = kindA ? 90001658 : 90001660;
    } else if (facility.GetCountdown() != 0) {
        talk = 90001656;
    } else if (!(kindA ? facility.CanStartUpgradeA() : facility.CanStartUpgradeB())) {
        talk = 90001654;
    } else {
        // The item is removed in this branch alone, so a refused request costs nothing. The talk
        // and the sound below follow in either case.
        if (kindA)
            facility.StartUpgradeA();
        else
            facility.StartUpgradeB();
        ItemStorageRemove(storage, item, 1, kItemPoolSpecial);
        talk = kindA ? 90001650 : 90001652;
    }
    CVillageServices& services = GetVillageServices();
    services.StartTalk(talk);
    services.PlaySe(kConfirmSe, kConfirmVolume);
}

}  // namespace

void CFacilityStates::OnNewDay() { TickFacilityUpgrade(); }

void CFacilityStates::ApplyDayEndProduction()
{
    CGameData* data = GetGameData();
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    const int32_t day = village->GetDayCounter();
    // Guards against producing twice when called again on the same day. Day and village must both
    // match, so another village still gets its own production on that day.
    if (day == m_producedDay && data->GetCurrentVillageIndex() == m_producedVillage)
        return;
    m_producedDay = day;
    m_producedVillage = data->GetCurrentVillageIndex();
    plat::TraceCall("ApplyDayEndProduction");
    int32_t amounts[kTypeCount] = {};
    ComputeProduction(amounts, true);
    // The amounts for both lines were fixed before any unit is consumed. Types 5 to 9 come first,
    // so their items get the free space in the box before those of types 0 to 4.
    ProduceLine(*village, amounts, kLineCount);
    ProduceLine(*village, amounts, 0);
}

CFacilityStates* CreateFacilityStates()
{
    // A second call returns the existing object without running OnCreate again. The result is null
    // when the allocation fails.
    if (g_facilityStates == nullptr) {
        g_facilityStates = NewInHeap<CFacilityStates>(kHeapGameResource);
        if (g_facilityStates != nullptr)
            g_facilityStates->OnCreate();
    }
    return g_facilityStates;
}

void DestroyFacilityStates()
{
    // OnDestroy must run while the object is still alive. Clearing the pointer afterwards lets
    // CreateFacilityStates build a new one.
    if (g_facilityStates != nullptr)
        g_facilityStates->OnDestroy();
    DeleteInHeap(g_facilityStates);
    g_facilityStates = nullptr;
}

CFacilityStates* GetFacilityStates() { return g_facilityStates; }

int32_t FacilityLotteryRowId(int32_t type, int32_t step)
{
    const CVillageData* village = CurrentVillage();
    const CFacilityRecord* facility = village != nullptr ? village->GetFacility(type) : nullptr;
    const CParamRowView row = facility != nullptr ? facility->GetRow() : CParamRowView{};
    if (!row)
        return -1;
    const bool six = IsSixLevels(row);
    if (step < 1 || step > (six ? 6 : 5))
        return -1;
    // Facility 3 without upgrade B replaces step 1 by its upgrade count plus 1, so three upgrades
    // lead to step 4. The range test above applies to the step passed in, not to this one.
    if (type == 3 && step == 1 && !village->GetFacility3().HasUpgrade(CFacility3::kUpgradeB))
        step = village->GetFacility3().GetUpgradeCount() + 1;
    const int32_t bonus = facility->GetBonus() ? 1 : 0;
    // Condition 5 is used just for six-level rows on a day the facility is not open. Five-level
    // rows take the daily condition whether it is open or not.
    const int32_t condition =
        facility->IsOpenToday() || !six ? village->GetProfile().GetDailyCondition() : kClosedCondition;
    // Type 2, step 3, condition 1, no bonus and five levels give 2000 + 30 + 1 + 0 + 990 = 3021.
    // The bonus makes it 3121, and a six-level row without bonus 8021.
    return 1000 * type + 10 * step + condition + 100 * bonus + (six ? kSixLevelRows : kFiveLevelRows);
}

int32_t DrawFacilityCollectItem(int32_t rowId)
{
    CGameData* data = GetGameData();
    const CLotteryTable lottery(kCollectTableKind, rowId);
    if (data == nullptr || !lottery.HasRow())
        return -1;
    int32_t id = -1;
    // Facility materials are drawn again, up to ten draws in all. The first other item goes into
    // the box at once, and its id is returned if the box took it.
    for (int32_t draw = 0; draw < kCollectDraws; ++draw) {
        id = DrawWeightedLottery(lottery, false);
        if (!IsFacilityMaterialItem(id))
            return ItemStorageAdd(data->GetItemStorage(), CItemId(id), 1, kItemPoolBox, false) ? id : -1;
    }
    // Reached when all ten draws gave materials. The last one is returned without being added to
    // the box here, so a valid id alone does not mean that the box has gained an item.
    return id;
}

bool IsFacilityMaterialItem(int32_t id)
{
    if (id < 0)
        return false;
    for (int32_t type = 0; type < kTypeCount; ++type) {
        const CParamRowView row = CFacilityRecord::RowOf(type);
        // An empty row ends the loop at once, so a type without a row adds no materials.
        for (uint32_t i = 0; row && i < CFacilityRecord::kMaterialCount; ++i)
            if (row.S16(CFacilityRecord::kRowMaterialIds + 2 * i) == id)
                return true;
    }
    return false;
}

bool IsFacilityFeatureOpen(int32_t type, int32_t feature)
{
    const CVillageData* village = CurrentVillage();
    const CFacilityRecord* facility = village != nullptr ? village->GetFacility(type) : nullptr;
    // The feature range is checked here because the value indexes the level table below.
    if (facility == nullptr || facility->IsClosed() || feature < 0 || feature >= kFeatureCount)
        return false;
    // Answered before the table is read, so the zeros in the row for type 3 never open a feature.
    if (type == 3)
        return feature == 0 && village->GetFacility3().HasUpgrade(CFacility3::kUpgradeB);
    const CParamRowView row = facility->GetRow();
    if (!row || (row.U8(CFacilityRecord::kRowOpenOnly) != 0 && !facility->IsOpenToday()))
        return false;
    return facility->GetLevel() >= kFeatureLevels[type][feature];
}

bool IsFacilityOwnedByLocal(int32_t type, int32_t ownerByte)
{
    if (type != 6 && type != 7)
        return true;
    // Before play has started in a session the rule is the same as outside one: the owner byte
    // must be 100, not a player index.
    if (!IsMultiplayerActive() || !IsMultiplayerPlayStarted())
        return ownerByte == kOwnerOutsideSession;
    return ownerByte == GameDataPlayerIndex();
}

void TalkUpgradeA() { TalkUpgrade(true); }

void TalkUpgradeB() { TalkUpgrade(false); }

void TickFacilityUpgrade()
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    CFacility3& facility = village->GetFacility3();
    // A count of 0 means that no upgrade is running. Leaving here keeps the count from going below
    // 0 and FinishUpgrade from running again on later days. A count of 2 becomes 1 on the first
    // new day and finishes on the second.
    if (facility.GetCountdown() == 0)
        return;
    facility.SetCountdown(facility.GetCountdown() - 1);
    if (facility.GetCountdown() == 0)
        facility.FinishUpgrade();
}

void ComputeFacilityProduction(int32_t amounts[10], bool scaleByTime)
{
    // Cleared first so that the caller gets zeros, not old values, when there is no game data.
    for (int32_t i = 0; i < kTypeCount; ++i)
        amounts[i] = 0;
    if (GetGameData() != nullptr)
        ComputeProduction(amounts, scaleByTime);
}

void PreviewFacilityProduction(int32_t amounts[10], bool scaleByTime)
{
    ComputeFacilityProduction(amounts, scaleByTime);
}

/*
 * Draws weighted ids from drop-table rows and decides whether the item tied to a discovery key is
 * already known or is discovered now. A CLotteryTable wraps one parameter row, and
 * DrawWeightedLottery picks from it after giving the current village's drop guarantees the first
 * say. The knowledge tests turn a key into an ItemParam row id, then look in the storage, the
 * trade record and the noted set. Draws made without a generator argument share one random
 * sequence, so an added or dropped draw shifts the results that follow.
 */
#include "village/Lottery.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "resource/ParamManager.h"

#include <algorithm>

namespace {

constexpr int32_t kLotteryTableKeys[CLotteryTable::kKindCount] = {23, 24, 25, 26, 27, 28};
constexpr uint32_t kWeightsOffset = 40;
constexpr int32_t kItemParamKey = 7;
constexpr uint32_t kDiscoveryKeyOffset = 62;
constexpr uint32_t kDiscoveryChanceOffset = 64;
constexpr int32_t kSceneQuestField = 1;
constexpr int32_t kSceneNone = 3;
constexpr uint32_t kKnownPools = kItemPoolWarehouse | kItemPoolBox | kItemPoolSpecial;
constexpr uint32_t kDiscoveryScale = 1000000;
constexpr float kDiscoveryDivisor = 10000.0f;
constexpr int32_t kPigRaceKey = 9;

int32_t (*g_sceneKind)() = nullptr;

// Without a hook the scene counts as none, which is not a quest field, so the guarantees still
// apply.
int32_t SceneKind() { return g_sceneKind != nullptr ? g_sceneKind() : kSceneNone; }

CDropGuaranteeTable* CurrentDropGuarantees()
{
    CVillageData* village = GameDataVillage();
    return village != nullptr ? &village->GetDropGuaranteeTable() : nullptr;
}

// Each id once, at its first entry of weight above 0; null entries of the
// table never join.
int32_t CollectCandidates(const CLotteryTable& lottery, int32_t n, int16_t* candidates)
{
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int16_t id = lottery.GetId(i);
        if (lottery.GetWeight(i) == 0 || std::find(candidates, candidates + count, id) != candidates + count)
            continue;
        candidates[count++] = id;
    }
    return count;
}

}  // namespace

uint32_t RandomNextB() { return RandomNext(); }
uint32_t RandomSourceNext(CRandomGenerator& source) { return source.Next(); }
float RandomUnitFloat(CRandomGenerator& source) { return source.NextUnitFloat(); }

float RandomFloatInRange(CRandomGenerator& source, float min, float max)
{
    return min + RandomUnitFloat(source) * (max - min);
}

// Both ends are included: for 5 to 9 the span is 5, and a draw of 13 gives 5 + 3 = 8. The full
// range wraps the span to 0, which must not reach the modulo.
uint32_t RandomRangeInt(CRandomGenerator& source, uint32_t min, uint32_t max)
{
    const uint32_t span = max - min + 1;
    const uint32_t v = source.Next();
    return span == 0 ? v : min + v % span;
}

void SetLotterySceneKindHook(int32_t (*sceneKind)()) { g_sceneKind = sceneKind; }

LotterySceneKindHook GetLotterySceneKindHook() { return g_sceneKind; }

// With a kind out of range, a negative id or no parameter manager, m_row stays null; every weight
// then reads 0 and a draw from the table gives -1.
CLotteryTable::CLotteryTable(int32_t kind, int32_t rowId) : m_rowId(rowId), m_kind(kind)
{
    CParamManager* params = GetParamManager();
    if (params != nullptr && kind >= 0 && kind < kKindCount && rowId >= 0)
        m_row = params->GetRow(kLotteryTableKeys[kind], static_cast<uint32_t>(rowId));
}

int16_t CLotteryTable::GetId(int32_t entry) const
{
    if (m_row == nullptr || entry < 0 || entry >= kWideEntries)
        return 0;
    // Ids are stored low byte first: bytes 0x34, 0x12 give 0x1234, and the cast turns 0xFFFF into
    // -1.
    return static_cast<int16_t>(m_row[2 * entry] | (m_row[2 * entry + 1] << 8));
}

uint8_t CLotteryTable::GetWeight(int32_t entry) const
{
    return m_row != nullptr && entry >= 0 && entry < kWideEntries ? m_row[kWeightsOffset + entry] : 0;
}

int32_t DrawWeightedLottery(const CLotteryTable& lottery, bool wide)
{
    const int32_t n = wide ? CLotteryTable::kWideEntries : CLotteryTable::kNarrowEntries;
    uint32_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += lottery.GetWeight(i);

    CDropGuaranteeTable* guarantees = CurrentDropGuarantees();
    if (guarantees != nullptr && SceneKind() != kSceneQuestField &&
        (wide || lottery.GetKind() == CLotteryTable::kTradeKind)) {
        int16_t candidates[CLotteryTable::kWideEntries];
        const int32_t count = CollectCandidates(lottery, n, candidates);
        // The due id is read before any miss is counted, so a miss added below cannot make an item
        // due within this same draw.
        const int32_t due = guarantees->LastDueId();
        for (int32_t i = 0; i < count; ++i) {
            guarantees->CountMiss(candidates[i]);
            // Returning here leaves the candidates after the due one without a miss for this draw
            // and takes no random value.
            if (candidates[i] == due) {
                guarantees->Reset(due);
                return due;
            }
        }
    }

    // Drawn before the sum is tested, so a lottery of weight 0 uses up a value of the sequence
    // too.
    const uint32_t v = RandomNext();
    int32_t result = -1;
    if (sum != 0) {
        // Weights 10, 0, 30 sum to 40; a draw of 95 leaves r = 15, which is not below the running
        // total 10 but is below 40, so the third entry wins.
        const uint32_t r = v % sum;
        uint32_t total = 0;
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t weight = lottery.GetWeight(i);
            if (weight == 0)
                continue;
            total += weight;
            if (r < total) {
                result = lottery.GetId(i);
                break;
            }
        }
    }
    if (guarantees != nullptr)
        guarantees->Reset(result);
    return result;
}

// Scans the rows in table order and returns the row's id, not its index. The key byte is signed,
// so a key above 127 matches no row.
int32_t FindItemRowByKey(int32_t key)
{
    CParamManager* params = GetParamManager();
    if (key < 0 || params == nullptr)
        return -1;
    const int32_t rows = params->GetRowCount(kItemParamKey);
    for (int32_t i = 0; i < rows; ++i) {
        const CParamRowView row = params->GetRowViewByIndex(kItemParamKey, i);
        if (row && row.S8(kDiscoveryKeyOffset) == key)
            return static_cast<int32_t>(params->GetRowId(kItemParamKey, i));
    }
    return -1;
}

namespace {

// The noted items are kept in the village's set B (ten sorted s16 ids, the
// set's shape); see the village core.
bool IsNotedNumber(int32_t itemNumber)
{
    CVillageData* village = GameDataVillage();
    return village != nullptr && village->GetSpecialSetB().Contains(itemNumber);
}

// The item of key's row, -1 without game data, a row id or its row.
int32_t KnownCandidate(int32_t key)
{
    if (GetGameData() == nullptr)
        return -1;
    const int32_t rowId = FindItemRowByKey(key);
    if (rowId < 0 || !ItemParamRow(rowId))
        return -1;
    return rowId;
}

// Needs game data, which it uses unchecked: call it only with an id of 0 or more from
// KnownCandidate, which gives -1 when there is none.
bool IsNumberKnown(int32_t itemNumber)
{
    const CVillageData* village = GameDataVillage();
    return ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(itemNumber), kKnownPools) > 0 ||
           (village != nullptr && village->GetTradeRecord().HasResultItem(itemNumber)) || IsNotedNumber(itemNumber);
}

}  // namespace

bool IsItemKnown(int32_t key)
{
    const int32_t itemNumber = KnownCandidate(key);
    return itemNumber >= 0 && IsNumberKnown(itemNumber);
}

bool IsItemNoted(int32_t key)
{
    const int32_t itemNumber = KnownCandidate(key);
    return itemNumber >= 0 && IsNotedNumber(itemNumber);
}

bool IsKeyNineUnknown() { return !IsItemKnown(kPigRaceKey); }

namespace {

// Flag on set and flag off clear in the current village's progress.
bool FlagPair(uint32_t on, uint32_t off)
{
    const CVillageData* village = GameDataVillage();
    if (village == nullptr)
        return false;
    const CFlagBits& flags = village->GetProgress().GetFlags();
    return flags.Test(on) && !flags.Test(off);
}

}  // namespace

bool CanCatchSpecialFishA() { return FlagPair(923, 890); }

bool CanCatchSpecialFishB() { return FlagPair(924, 891); }

// Game data is tested separately because IsKeyNineUnknown also answers true without it, an item
// that cannot be looked up counting as not known.
bool CanCatchSpecialFishC() { return GetGameData() != nullptr && IsKeyNineUnknown(); }

bool CanCatchSpecialFishD() { return !IsSharedPlayActive() && FlagPair(390, 391); }

bool RollItemDiscovery(int32_t key)
{
    // A missing or already known item returns before the draw, so it leaves the random sequence
    // untouched.
    const int32_t itemNumber = KnownCandidate(key);
    if (itemNumber < 0 || IsNumberKnown(itemNumber))
        return false;
    const float chance = ItemParamRow(itemNumber).F32(kDiscoveryChanceOffset);
    // Gives a percentage from 0 to 99.9999 in steps of 0.0001. With a chance of 2.5, remainders 0
    // to 24999 succeed; a chance of 0 never does and 100 always does.
    const float d = static_cast<float>(RandomNext() % kDiscoveryScale) / kDiscoveryDivisor;
    return d < chance;
}

bool SortedIdSetContains(const int16_t* set, int32_t id)
{
    if (id < 0)
        return false;
    const int32_t count = SortedIdSetCount(set);
    // The binary search needs ascending ids, so it covers only the entries before the negative end
    // mark, which would break the order.
    const int16_t* at = std::lower_bound(set, set + count, id);
    return at != set + count && *at == id;
}

int32_t SortedIdSetAt(const int16_t* set, int32_t index)
{
    return index >= 0 && index < kSortedIdSetCapacity ? set[index] : -1;
}

int32_t SortedIdSetCount(const int16_t* set)
{
    int32_t count = 0;
    // The capacity test comes first, since a full set has no end mark to stop at.
    while (count < kSortedIdSetCapacity && set[count] >= 0)
        ++count;
    return count;
}

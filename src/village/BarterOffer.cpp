/*
 * Fills a barter record with 5 of one item to be given and 8 of another to be received, then
 * carries out the swap against the item storage. GenerateBarterOffer settles the wanted side
 * first, since the offered side must leave that material out. Both sides first roll for one of
 * five fixed materials, then turn to a table draw: DrawBarterItem for the wanted item, a lottery
 * table for the offered one. TradeBarterOffer relies on CanTradeBarterOffer and changes the
 * storage after its tests have passed.
 */
#include "village/BarterOffer.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/BarterOfferRecord.h"
#include "resource/ParamManager.h"
#include "village/Lottery.h"

namespace {

// Compared by <= with a roll of 0 to 100, so 91 of the 101 values pass.
constexpr int32_t kOfferChance = 90;
constexpr int32_t kWantedCount = 5;
constexpr int32_t kOfferedCount = 8;
constexpr int32_t kMaterialCount = 5;
constexpr int32_t kMaterials[kMaterialCount] = {1600, 1601, 1602, 1603, 1604};
// Runs parallel to kMaterials and kMaterialFacilities: index 1 is material 1601, weight 10 and
// facility types 2 and 7.
constexpr int32_t kMaterialWeights[kMaterialCount] = {20, 10, 20, 10, 10};
// The two facilities whose units count for each material.
constexpr int32_t kMaterialFacilities[kMaterialCount][2] = {{4, 9}, {2, 7}, {0, 5}, {3, 8}, {1, 6}};
constexpr int32_t kItemTableKey = 7;
constexpr uint32_t kBarterWeightOffset = 80;
constexpr uint32_t kBarterCandidates = 64;
constexpr int32_t kOfferTableKind = 5;
// The pools a trade takes from. The held tests and the removal must use the same mask, or an item
// could be counted that cannot be taken.
constexpr uint32_t kHeldPools = kItemPoolBox | kItemPoolSpecial;
// Adds the warehouse for weighing the materials: stock there sways the draw but does not pay for a
// trade.
constexpr uint32_t kAllPools = kItemPoolWarehouse | kItemPoolBox | kItemPoolSpecial;

CRandomGenerator& BarterSource() { return GetRandomGenerator(kRandomEffects); }

uint32_t Held(const CItemStorage& storage, int32_t item, uint32_t pools)
{
    return ItemStorageCount(storage, CItemId(item), pools);
}

// Candidate i by its weight: a unit float walked down the shares; the last
// candidate when float error leaves it over. Equal chances when every weight
// is 0.
int32_t PickByWeight(const int64_t* weights, int32_t count)
{
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += weights[i];
    // Weights 100 and 300 give shares 0.25 and 0.75: a draw of 0.5 fails the first, drops to 0.25
    // and picks index 1.
    float f = RandomFloatInRange(BarterSource(), 0.0f, 1.0f);
    for (int32_t i = 0; i < count; ++i) {
        const float p =
            total > 0 ? static_cast<float>(weights[i]) / static_cast<float>(total) : 1.0f / static_cast<float>(count);
        if (f < p)
            return i;
        f -= p;
    }
    // Needs a count of at least 1: with 0 the answer would be -1, and the callers use it as an
    // index.
    return count - 1;
}

}  // namespace

int32_t DrawBarterItem(bool owned)
{
    const CParamManager* params = GetParamManager();
    const CGameData* data = GetGameData();
    const int32_t rows = params != nullptr ? params->GetRowCount(kItemTableKey) : 0;
    if (rows == 0 || (owned && data == nullptr))
        return -1;
    int32_t candidates[kBarterCandidates];
    uint32_t weights[kBarterCandidates];
    uint32_t count = 0;
    uint32_t total = 0;
    for (int32_t i = 0; i < rows; ++i) {
        const CParamRowView row = params->GetRowViewByIndex(kItemTableKey, i);
        const uint32_t weight = row.U16(kBarterWeightOffset);
        const int32_t item = static_cast<int32_t>(params->GetRowId(kItemTableKey, i));
        if (weight == 0 || (owned && Held(data->GetItemStorage(), item, kHeldPools) < kWantedCount))
            continue;
        // Rows past the 64 stored still add to the total: with 70 rows of weight 1, draws 64 to 69
        // match no candidate and end in -1.
        total += weight;
        if (count < kBarterCandidates) {
            candidates[count] = item;
            weights[count++] = weight;
        }
    }
    if (count == 0)
        return -1;
    // Signed, so that the subtraction can pass below 0. Weights 3 and 5 with a draw of 4 leave 1,
    // then -4, which picks the second. The total is above 0 here, as rows of weight 0 were
    // skipped.
    int64_t d = RandomSourceNext(BarterSource()) % total;
    for (uint32_t i = 0; i < count; ++i) {
        d -= weights[i];
        if (d < 0)
            return candidates[i];
    }
    return -1;
}

bool GenerateBarterOffer(CBarterOfferRecord& record)
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (data == nullptr)
        return false;
    // A record that holds either side is left as it is, so a repeated call does not roll again.
    if (record.IsFallback() || record.GetOfferedItem() != 0 || record.GetWantedItem() != 0)
        return true;
    const CItemStorage& storage = data->GetItemStorage();
    // Stays all 0 without a village; the weights then rest on the held counts alone.
    int64_t units[kMaterialCount] = {};
    for (int32_t i = 0; i < kMaterialCount && village != nullptr; ++i)
        for (int32_t type : kMaterialFacilities[i])
            units[i] += village->GetFacility(type)->GetTotalUnits();

    if (static_cast<int32_t>(RandomNextB() % 101) <= kOfferChance) {
        int32_t picks[kMaterialCount];
        int64_t weights[kMaterialCount];
        int32_t count = 0;
        for (int32_t i = 0; i < kMaterialCount; ++i) {
            if (Held(storage, kMaterials[i], kHeldPools) < kWantedCount)
                continue;
            picks[count] = kMaterials[i];
            // Holding 12 of material 1601 with 30 facility units weighs 12 * 10 + 30 = 150. The
            // product is taken in 64 bits so that a large stock cannot overflow it.
            weights[count++] = int64_t{Held(storage, kMaterials[i], kAllPools)} * kMaterialWeights[i] + units[i];
        }
        if (count > 0)
            record.SetWanted(picks[PickByWeight(weights, count)], kWantedCount);
    }
    // Still 0 when the roll failed or no material was held five times.
    if (record.GetWantedItem() == 0) {
        int32_t wanted = DrawBarterItem(true);
        bool fallback = false;
        // The second draw drops the holding test, and the flag records that the item came from it.
        if (wanted < 0) {
            wanted = DrawBarterItem(false);
            fallback = true;
        }
        // An offer of item -1 could never be traded: leave none.
        if (wanted < 0)
            return false;
        record.SetWanted(wanted, kWantedCount);
        record.SetFallback(fallback);
    }

    if (static_cast<int32_t>(RandomNextB() % 101) <= kOfferChance) {
        int32_t picks[kMaterialCount];
        int64_t weights[kMaterialCount];
        int64_t sum = 0;
        int32_t count = 0;
        for (int32_t i = 0; i < kMaterialCount; ++i) {
            // Drops at most one of the five, so at least four remain and PickByWeight has a
            // candidate.
            if (kMaterials[i] == record.GetWantedItem())
                continue;
            picks[count] = kMaterials[i];
            weights[count] = int64_t{Held(storage, kMaterials[i], kAllPools)} * kMaterialWeights[i] + units[i];
            sum += weights[count++];
        }
        // The materials held least become the likeliest.
        for (int32_t i = 0; i < count; ++i)
            weights[i] = sum - weights[i];
        // Weights 100, 40 and 0 have become 40, 100 and 140 by now. If all were 0 they still are,
        // and the chances are equal.
        record.SetOffered(picks[PickByWeight(weights, count)], kOfferedCount);
        return true;
    }
    const CLotteryTable table(kOfferTableKind, record.GetOfferTableRow());
    const int32_t item = table.HasRow() ? DrawWeightedLottery(table, false) : -1;
    // An absent table row and a draw of 0 or below both end here.
    if (item <= 0)
        return false;
    record.SetOffered(item, kOfferedCount);
    return true;
}

bool CanTradeBarterOffer(const CBarterOfferRecord& record)
{
    const CGameData* data = GetGameData();
    return data != nullptr && record.GetWantedItem() != 0 &&
           static_cast<int32_t>(Held(data->GetItemStorage(), record.GetWantedItem(), kHeldPools)) >=
               record.GetWantedCount();
}

bool TradeBarterOffer(CBarterOfferRecord& record)
{
    CGameData* data = GetGameData();
    if (data == nullptr || record.GetWantedItem() == 0 || record.GetOfferedItem() == 0)
        return false;
    CItemStorage& storage = data->GetItemStorage();
    const CItemId offered(record.GetOfferedItem());
    // The room is tested first: taking the wanted items before an add that
    // fails would lose them.
    if (!CanTradeBarterOffer(record) ||
        !storage.HasRoom(offered, static_cast<uint32_t>(record.GetOfferedCount()), kItemPoolBox))
        return false;
    // Nothing is checked from here on, so both tests above must hold. The room was measured with
    // the wanted items still in storage, so space they free is not counted on.
    ItemStorageRemove(storage, CItemId(record.GetWantedItem()), static_cast<uint32_t>(record.GetWantedCount()),
                      kHeldPools);
    ItemStorageAdd(storage, offered, static_cast<uint32_t>(record.GetOfferedCount()), kItemPoolBox, true);
    record.SetDone(true);
    return true;
}

/*
 * Decides what the village shop offers on a day and whether an offer can be bought. OfferState is
 * the single judge: BuyOffer pays only when it answers buyable, and DrawDailyOffers uses it to
 * keep bought rows out of the weighted draw. They share the village's four special-item sets,
 * where a purchase puts its id, the money in the item storage and the village's offer list.
 * GameTradeDraws stands apart and hands two lottery functions to the trade record.
 */
#include "village/ShopOffers.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "resource/ParamManager.h"
#include "village/Lottery.h"

namespace {

CVillageData* Village()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

CItemShopRow ShopRowAt(const CParamManager& params, int32_t index)
{
    return CItemShopRow(static_cast<int32_t>(params.GetRowId(CItemShopRow::kTableKey, index)),
                        params.GetRowViewByIndex(CItemShopRow::kTableKey, index));
}

int32_t DiscoverItem(int32_t key) { return RollItemDiscovery(key) ? FindItemRowByKey(key) : -1; }

int32_t TradeLottery(int32_t tableTradeRow)
{
    return DrawWeightedLottery(CLotteryTable(CLotteryTable::kTradeKind, tableTradeRow), false);
}

}  // namespace

bool IsOfferBought(int32_t offerId)
{
    CVillageData* village = Village();
    if (village == nullptr)
        return false;
    return village->GetSpecialSetA().Contains(offerId) || village->GetSpecialSetB().Contains(offerId) ||
           village->GetSpecialSetC().Contains(offerId) || village->GetDecorationSet().Contains(offerId);
}

namespace {

// The set whose group takes the id, with room for it; null when none does.
CSpecialItemIdSetBase* SetTaking(CVillageData& village, int32_t id)
{
    for (CSpecialItemIdSetBase* set : {static_cast<CSpecialItemIdSetBase*>(&village.GetSpecialSetA()),
                                       static_cast<CSpecialItemIdSetBase*>(&village.GetSpecialSetB()),
                                       static_cast<CSpecialItemIdSetBase*>(&village.GetSpecialSetC()),
                                       static_cast<CSpecialItemIdSetBase*>(&village.GetDecorationSet())})
        if (set->CanTake(id))
            return set;
    return nullptr;
}

}  // namespace

int32_t OfferState(const CItemShopRow& offer)
{
    CGameData* data = GetGameData();
    CVillageData* village = Village();
    if (!offer.IsValid() || data == nullptr || village == nullptr)
        return kOfferTooDear;
    // The order of the tests decides the answer: an offer already bought reads as owned even when
    // its set is now full, and a lack of room is reported before a lack of money.
    if (IsOfferBought(offer.GetValue0()))
        return kOfferOwned;
    if (SetTaking(*village, offer.GetValue0()) == nullptr)
        return kOfferNoRoom;
    return data->GetItemStorage().GetMoney() >= offer.GetValue4() ? kOfferBuyable : kOfferTooDear;
}

bool BuyOffer(const CItemShopRow& offer)
{
    if (OfferState(offer) != kOfferBuyable)
        return false;
    // The buyable state proves that game data, village and a taking set exist, so none is tested
    // again. The set is looked up before the payment and the id added after it.
    CSpecialItemIdSetBase* set = SetTaking(*Village(), offer.GetValue0());
    GetGameData()->GetItemStorage().SpendMoney(offer.GetValue4());
    set->Add(offer.GetValue0());
    CheckMedalDecorations(GetGameData()->GetMedalRecord());
    return true;
}

void DrawDailyOffers()
{
    CVillageData* village = Village();
    const CParamManager* params = GetParamManager();
    if (village == nullptr)
        return;
    CShopOfferList& offers = village->GetShopOffers();
    offers.NewGame();
    if (params == nullptr)
        return;
    const int32_t rows = params->GetRowCount(CItemShopRow::kTableKey);
    uint32_t total = 0;
    for (int32_t i = 0; i < rows; ++i) {
        const CItemShopRow row = ShopRowAt(*params, i);
        // Rows too dear or without room still count. The draw below has to skip the same rows, or
        // total would no longer match the weights it walks.
        if (OfferState(row) != kOfferOwned)
            total += static_cast<uint32_t>(row.GetByte8());
    }
    if (total == 0)
        return;
    // At most five rows are placed.
    int32_t placed[CShopOfferList::kOfferCount] = {-1, -1, -1, -1, -1};
    auto isPlaced = [&placed](int32_t index) {
        for (int32_t p : placed) {
            if (p == index)
                return true;
        }
        return false;
    };
    // Each slot walks the rows and subtracts weights until r is zero or less. With weights 10, 30
    // and 60, a draw of 35 goes to 25, then -5, so the second row wins and total falls from 100 to
    // 70 for the next slot.
    for (int32_t s = 0; s < CShopOfferList::kOfferCount; ++s) {
        int64_t r = RandomRangeInt(GetRandomGenerator(kRandomGame), 0, total);
        for (int32_t i = 0; i < rows; ++i) {
            const CItemShopRow row = ShopRowAt(*params, i);
            const uint32_t weight = static_cast<uint32_t>(row.GetByte8());
            if (isPlaced(i) || weight == 0 || OfferState(row) == kOfferOwned)
                continue;
            r -= weight;
            if (r <= 0) {
                offers.SetOffer(s, row);
                total -= weight;
                placed[s] = i;
                break;
            }
        }
    }
}

CTradeRecord::Draws GameTradeDraws() { return {&DiscoverItem, &TradeLottery}; }

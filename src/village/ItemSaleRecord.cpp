/*
 * Tests and carries out the sale of items for money. Sell runs both tests before it touches the
 * storage, so a refused sale leaves items and money as they were.
 */
#include "village/ItemSaleRecord.h"

#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "village/VillageRules.h"

namespace {

constexpr uint32_t kPriceOffset = 44;

int32_t PriceOf(int32_t item)
{
    const CParamRowView row = ItemParamRow(item);
    return row ? row.S32(kPriceOffset) : -1;
}

}  // namespace

bool CItemSaleRecord::CanSell(int32_t item, int32_t count, uint32_t pools)
{
    const CGameData* data = GetGameData();
    if (data == nullptr || count < 0 || PriceOf(item) < 0)
        return false;
    // count is not negative here, so the unsigned cast keeps its value; a count of 0 passes.
    return ItemStorageCount(data->GetItemStorage(), CItemId(item), pools) >= static_cast<uint32_t>(count);
}

bool CItemSaleRecord::CanBePaid(int32_t item, int32_t count)
{
    const CGameData* data = GetGameData();
    const int32_t price = PriceOf(item);
    if (data == nullptr || count < 0 || price < 0)
        return false;
    // The product is formed in 64 bits so that a large count cannot overflow. With 999,000 held,
    // 10 items at 99 reach 999,990 and pass, while 11 reach 1,000,089 and fail.
    return data->GetItemStorage().GetMoney() + int64_t{count} * price <= CItemStorage::kMoneyMax;
}

bool CItemSaleRecord::Sell(int32_t item, int32_t count, uint32_t pools)
{
    if (!CanSell(item, count, pools) || !CanBePaid(item, count))
        return false;
    CItemStorage& storage = GetGameData()->GetItemStorage();
    ItemStorageRemove(storage, CItemId(item), static_cast<uint32_t>(count), pools);
    storage.AddMoney(int64_t{count} * PriceOf(item));
    MarkSaleFlags();
    return true;
}

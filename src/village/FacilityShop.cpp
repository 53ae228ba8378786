/*
 * Decides and carries out purchases in the facility shop, the explosive exchange and the medal
 * shop. A facility purchase passes through CanBuyFacilityUpgrade and CanAffordFacilityUpgrade
 * before BuyFacilityUpgrade changes money, record, level and flags. The explosive exchange
 * likewise tests materials and then room before it moves items, while the medal shop tests room
 * alone. Nothing is cached between calls: game data, village and param rows are looked up anew, so
 * an answer holds just for the state at that moment.
 */
#include "village/FacilityShop.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/FacilityShopRecord.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"
#include "village/VillageServices.h"

#include <algorithm>

namespace {

constexpr int32_t kMedalShopKey = 88;
constexpr int32_t kMedalItem = 4600;
constexpr int32_t kSlotCount = 5;
constexpr int32_t kStageType = 5;
constexpr int32_t kLookType = 6;
constexpr int32_t kGrowthType = 7;
constexpr int32_t kSpecialType = 13;
constexpr int32_t kEventGroupScale = 100000;
// Shop types 0..12 that are facilities, by type (-1: another thing).
constexpr int32_t kFacilityOfType[CFacilityShopRecord::kTypeCount] = {0, 3, 2, 4, 1, -1, -1, -1, 5, 8, 7, 9, 6};

CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// The range test protects the table, since callers also pass 13 and the prerequisite types of
// rows. Type 8 gives facility 5; types 5 and 13 give -1 and are left to the switches of the
// callers.
int32_t FacilityOf(int32_t type)
{
    return type >= 0 && type < CFacilityShopRecord::kTypeCount ? kFacilityOfType[type] : -1;
}

}  // namespace

int32_t GetFacilityShopRowCount()
{
    const CParamManager* params = GetParamManager();
    return params != nullptr ? params->GetRowCount(CFacilityShopRow::kTableKey) : 0;
}

CFacilityShopRow GetFacilityShopRowAt(int32_t index)
{
    const CParamManager* params = GetParamManager();
    // The index is checked against the current row count before the id and view are fetched. A row
    // built from -1 is what callers get instead, and the purchase tests turn it away through
    // IsValid.
    if (params == nullptr || index < 0 || index >= params->GetRowCount(CFacilityShopRow::kTableKey))
        return CFacilityShopRow(-1);
    return CFacilityShopRow(static_cast<int32_t>(params->GetRowId(CFacilityShopRow::kTableKey, index)),
                            params->GetRowViewByIndex(CFacilityShopRow::kTableKey, index));
}

int32_t FacilityLevelOfType(int32_t type)
{
    const CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return -1;
    // The table is asked first, so the switch sees just the types that are not facilities.
    if (const int32_t facility = FacilityOf(type); facility >= 0)
        return village->GetFacility(facility)->GetLevel();
    switch (type) {
    case kStageType:
        return village->GetProfile().GetAppliedStage();
    case kLookType:
        return village->GetLookRecord().GetAppliedStage();
    case kGrowthType:
        return village->GetGrowthRecord().GetCommittedLevel();
    case kSpecialType:
        return village->GetShopBuildingRecord().GetCommittedLevel();
    default:
        return -1;
    }
}

void SetFacilityLevelOfType(int32_t type, int32_t level)
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    if (const int32_t facility = FacilityOf(type); facility >= 0) {
        village->GetFacility(facility)->SetLevel(level);
        return;
    }
    switch (type) {
    case kStageType:
        village->GetProfile().SetRequestedStage(level);
        break;
    case kLookType:
        village->GetLookRecord().SetRequestedStage(level);
        break;
    case kGrowthType:
        village->GetGrowthRecord().SetLevel(level);
        break;
    default:
        break;
    }
}

bool CanBuyFacilityUpgrade(const CFacilityShopRecord& record, const CFacilityShopRow& row)
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr || !row.IsValid() || record.IsBought(row.GetId()))
        return false;
    // The record keeps days and target levels for types 0 to 12, so a row of type 13 is refused
    // before the record is asked about it.
    const int32_t type = row.GetByte12();
    if (type < 0 || type >= CFacilityShopRecord::kTypeCount)
        return false;
    const int32_t current = FacilityLevelOfType(type);
    // This branch skips the required level, the days left and the prerequisites below. The bought
    // mark has already been tested, so the row still cannot be bought twice.
    if (type == kStageType && current == 0 && row.GetByte13() == 1)
        return village->GetProfile().GetEventFlag();
    // The level must match exactly. A row that requires level 2 is refused at level 1 and also at
    // level 3, which makes upgrades go step by step.
    if (current != row.GetByte14() || record.GetDaysLeft(type) != 0)
        return false;
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t prerequisite = row.GetSignedByte20(i);
        // A prerequisite may be type 13, because just its level is read. An unknown type has level
        // -1, which is below any byte value, so it blocks the purchase.
        if (prerequisite >= 0 && FacilityLevelOfType(prerequisite) < row.GetByte22(i))
            return false;
    }
    return true;
}

bool CanAffordFacilityUpgrade(const CFacilityShopRecord& record, const CFacilityShopRow& row)
{
    const CGameData* data = GetGameData();
    // A price equal to the money held is accepted.
    return data != nullptr && CanBuyFacilityUpgrade(record, row) &&
           data->GetItemStorage().GetMoney() >= row.GetValue8();
}

bool BuyFacilityUpgrade(CFacilityShopRecord& record, const CFacilityShopRow& row)
{
    // Everything is tested before the first change, so a refused purchase leaves money and record
    // as they were. Passing also proves that game data and village exist, which is why neither is
    // tested again below.
    if (!CanAffordFacilityUpgrade(record, row))
        return false;
    CGameData* data = GetGameData();
    data->GetItemStorage().SpendMoney(row.GetValue8());
    record.SetBought(row.GetId(), true);
    const int32_t type = row.GetByte12();
    // With byte 27 set the thing keeps its present level for now. The target level is still
    // written to the record below, so the level to reach is not lost.
    if (!row.HasByte27())
        SetFacilityLevelOfType(type, row.GetByte13());
    // A negative day count would wrap to 255 days in the record's byte.
    record.SetDaysLeft(type, std::max(row.GetSignedByte24(), 0));
    record.SetTargetLevel(type, row.GetByte13());
    if (const int32_t flag = row.GetValue32(); flag >= 0)
        CurrentVillage()->GetProgress().GetFlags().Set(static_cast<uint32_t>(flag), true);
    // One number carries both parts: 300012 splits into group 3 and number 12.
    const int32_t event = row.GetValue16();
    GetVillageServices().TriggerVillageEvent(event / kEventGroupScale, event % kEventGroupScale);
    return true;
}

bool IsFacilityUpgradeBought(const CFacilityShopRecord& record, int32_t rowId) { return record.IsBought(rowId); }

int32_t CExplosiveExchange::GetRowCount()
{
    const CParamManager* params = GetParamManager();
    return params != nullptr ? params->GetRowCount(CExplosiveShopRow::kTableKey) : 0;
}

CExplosiveShopRow CExplosiveExchange::GetRowAt(int32_t index)
{
    const CParamManager* params = GetParamManager();
    if (params == nullptr || index < 0 || index >= params->GetRowCount(CExplosiveShopRow::kTableKey))
        return CExplosiveShopRow(-1);
    return CExplosiveShopRow(static_cast<int32_t>(params->GetRowId(CExplosiveShopRow::kTableKey, index)),
                             params->GetRowViewByIndex(CExplosiveShopRow::kTableKey, index));
}

bool CExplosiveExchange::HasMaterials(const CExplosiveShopRow& row, int32_t n)
{
    const CGameData* data = GetGameData();
    if (data == nullptr || !row.IsValid())
        return false;
    for (int32_t i = 0; i < row.GetSlotCount(); ++i) {
        const int32_t item = row.GetSlotId(i);
        // The product is formed in 64 bits because n times a count can pass the 32-bit range:
        // 100,000,000 times 50 is 5,000,000,000. Slots with a negative item are ignored, and n = 0
        // asks for nothing.
        if (item >= 0 && static_cast<int64_t>(ItemStorageCount(data->GetItemStorage(), CItemId(item), kItemPoolBox)) <
                             int64_t{n} * row.GetSlotByte(i))
            return false;
    }
    return true;
}

bool CExplosiveExchange::HasRoom(const CExplosiveShopRow& row, int32_t n)
{
    const CGameData* data = GetGameData();
    // A negative n would become a huge amount in the unsigned cast. HasMaterials does not refuse
    // it, so this test is what keeps Exchange from running with one; GetState then answers
    // kNoRoom.
    if (data == nullptr || !row.IsValid() || n < 0)
        return false;
    return data->GetItemStorage().HasRoom(CItemId(row.GetValue0()), static_cast<uint32_t>(n * row.GetByte29()),
                                          kItemPoolBox);
}

int32_t CExplosiveExchange::GetState(const CExplosiveShopRow& row, int32_t n)
{
    if (!HasMaterials(row, n))
        return kMaterialsMissing;
    // Room is judged while the materials are still in the box, so space that their removal would
    // free is not counted.
    return HasRoom(row, n) ? 0 : kNoRoom;
}

bool CExplosiveExchange::Exchange(const CExplosiveShopRow& row, int32_t n)
{
    if (GetState(row, n) != 0)
        return false;
    // State 0 implies that HasMaterials found game data, so the pointer can be used directly.
    CItemStorage& storage = GetGameData()->GetItemStorage();
    for (int32_t i = 0; i < row.GetSlotCount(); ++i)
        if (const int32_t item = row.GetSlotId(i); item >= 0)
            ItemStorageRemove(storage, CItemId(item), static_cast<uint32_t>(n * row.GetSlotByte(i)), kItemPoolBox);
    ItemStorageAdd(storage, CItemId(row.GetValue0()), static_cast<uint32_t>(n * row.GetByte29()), kItemPoolBox, true);
    return true;
}

bool ExchangeMedalShopRow(int32_t rowId, int32_t n)
{
    CGameData* data = GetGameData();
    const CParamRowView row =
        rowId >= 0 ? LookUpParamRow(kMedalShopKey, static_cast<uint32_t>(rowId)) : CParamRowView{};
    // A negative row id has become an empty view above and ends here too. True therefore does not
    // prove that an exchange took place; false is kept for lack of room.
    if (data == nullptr || !row || n < 0)
        return true;
    // No material goes for medals that would not fit.
    if (!HasRoomForMedals(n))
        return false;
    CItemStorage& storage = data->GetItemStorage();
    for (uint32_t i = 0; i < kSlotCount; ++i) {
        // Ids are two bytes apart and counts one byte apart: slot 3 has its item at offset 8 and
        // its count at 15. With n = 2 and a count of 4, up to 8 are removed.
        const int32_t item = row.S16(2 + 2 * i);
        if (item >= 0)
            ItemStorageRemove(storage, CItemId(item), static_cast<uint32_t>(n * row.U8(12 + i)),
                              kItemPoolBox | kItemPoolSpecial);
    }
    ItemStorageAdd(storage, CItemId(kMedalItem), static_cast<uint32_t>(n), kItemPoolBox, true);
    return true;
}

bool HasRoomForMedals(int32_t n)
{
    const CGameData* data = GetGameData();
    // Refusing a negative n here matters because the cast would make it a huge unsigned amount.
    return data != nullptr && n >= 0 && data->GetItemStorage().HasRoom(CItemId(kMedalItem), uint32_t(n), kItemPoolBox);
}

bool PostUseItem4600(int32_t catId)
{
    GetVillageServices().SubmitAptitudeReading(catId);
    return true;
}

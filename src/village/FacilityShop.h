#pragma once

#include "resource/ExplosiveShopRow.h"
#include "resource/FacilityShopRow.h"

#include <cstdint>

class CFacilityShopRecord;

// The rules of three village shops: the facility shop sells upgrades of the
// village's facilities and buildings for money (FacilityShop.param), the
// exchange shop turns materials into a product (ExplosiveShop.param), the
// medal shop turns materials into item 4600 (GMedalShop.param). They work on
// block [current village] of the game data; without it the tests answer
// false and nothing changes.
//
// Shop types name what a row upgrades: 0, 1, 2, 3, 4 the facilities of types
// 0, 3, 2, 4, 1; 5 the village's stage (read applied, written requested); 6
// the look record's stage (the same); 7 the growth record (read committed,
// written its level); 8, 9, 10, 11, 12 the facilities of types 5, 8, 7, 9,
// 6; 13 the special building (read committed, never written).

int32_t GetFacilityShopRowCount();
// The row at index in file order (invalid past the end).
CFacilityShopRow GetFacilityShopRowAt(int32_t index);

// The level of shop type's thing (a facility's GetLevel, the type-3 one's
// upgrade count); -1 for another type or without game data.
int32_t FacilityLevelOfType(int32_t type);
// Nothing for type 13, another type or without game data.
void SetFacilityLevelOfType(int32_t type, int32_t level);

// Not bought yet; a shop type 0..12 whose level is the row's required one
// (byte 14) with no days left in record; both prerequisites (type s8 at 20 +
// i, -1 none) at their minimum levels (byte 22 + i). The first level of type
// 5 asks only the village profile's event flag.
bool CanBuyFacilityUpgrade(const CFacilityShopRecord& record, const CFacilityShopRow& row);
// CanBuy and the price (s32 at 8) within the money.
bool CanAffordFacilityUpgrade(const CFacilityShopRecord& record, const CFacilityShopRow& row);
// When affordable: the price spent, the row marked bought, the thing's new
// level (byte 13) set unless byte 27 defers it, the type's target level and
// days (s8 at 24, 0 when negative) kept, the village flag (s16 at 32, when
// not negative) set and the row's event (s32 at 16, group x 100,000 +
// number) started in the village event player. False otherwise.
bool BuyFacilityUpgrade(CFacilityShopRecord& record, const CFacilityShopRow& row);
bool IsFacilityUpgradeBought(const CFacilityShopRecord& record, int32_t rowId);

// The exchange shop's object (a member of the village core with no data).
class CExplosiveExchange
{
public:
    static constexpr int32_t kMaterialsMissing = -100;
    static constexpr int32_t kNoRoom = -99;

    static int32_t GetRowCount();
    static CExplosiveShopRow GetRowAt(int32_t index);
    // Each used material (item >= 0) held n times its count in pool 2.
    static bool HasMaterials(const CExplosiveShopRow& row, int32_t n);
    // Room in pool 2 for n times the product count.
    static bool HasRoom(const CExplosiveShopRow& row, int32_t n);
    // 0, kMaterialsMissing or kNoRoom, in that order.
    static int32_t GetState(const CExplosiveShopRow& row, int32_t n);
    // When the state is 0: n times each material taken, n times the product
    // added (pool 2, as a reward).
    static bool Exchange(const CExplosiveShopRow& row, int32_t n);
};

// The medal shop's exchange of GMedalShop row: n times each material (s16 at
// 2 + 2i, negative none; count u8 at 12 + i) taken from pools 2 and 4 as far
// as they hold them, then n of item 4600 added. False, and nothing taken,
// when the storage has no room for the n medals; else true.
bool ExchangeMedalShopRow(int32_t rowId, int32_t n);
// The storage takes n of item 4600.
bool HasRoomForMedals(int32_t n);
// The screen's chosen cat gets one item 4600: the request that reads its
// aptitude is queued (a full queue drops it). Always true.
bool PostUseItem4600(int32_t catId);

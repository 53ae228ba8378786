#include "InProcessGame.h"
#include "chr/items/CollectPointManager.h"
#include "field/FieldInteraction.h"
#include "field/FieldSpots.h"
#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "gamedata/items/ItemStorage.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kSquare = 0x80;
constexpr uint32_t kAllPools = kItemPoolWarehouse | kItemPoolBox | kItemPoolSpecial | kItemPoolTrade;
// The goods of the village's collect-point draws.
constexpr int32_t kGoods[] = {1700, 1701};
// The longest a pickup may take from the square to idle.
constexpr uint64_t kPickupFrames = 400;
// The notice of one item obtained, and the goods' names there (Shift-JIS
// "yasai" and "kudamono", their ItemParam rows' names).
constexpr int32_t kObtainedTalk = 90001000;
constexpr const char* kGoodsNames[] = {"\202\342\202\263\202\242", "\202\255\202\276\202\340\202\314"};

uint32_t GoodsHeld()
{
    uint32_t n = 0;
    for (const int32_t item : kGoods)
        n += ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(item), kAllPools);
    return n;
}

// The player as the field sees it, standing at x, z.
CFieldCharacterView PlayerAt(float x, float z)
{
    CFieldCharacterView view;
    if (!GetTalkWorld().GetLocalPlayer(&view))
        Verdict(false, "the field has no local player");
    view.position[0] = x;
    view.position[2] = z;
    return view;
}

enum Stage { kWaitForPlay, kGathering, kWorking, kKeeping };
Stage g_stage = kWaitForPlay;
uint64_t g_since = 0;
uint32_t g_goods = 0;
bool g_noticeNamedGoods = false;
uint64_t g_circleAt = 0;

void Expect(bool ok, const std::string& what)
{
    if (!ok)
        Verdict(false, what);
}

// Each flow adds one of the goods; the next starts once it is idle.
bool PickupIdle(uint64_t frame, const char* what)
{
    const CVillagePickupSequence* pickup = GetVillagePickupSequence();
    Expect(pickup != nullptr, "no pickup sequence in the village");
    if (pickup->IsBusy() || (g_talkManager != nullptr && g_talkManager->IsBusy())) {
        Expect(frame - g_since < kPickupFrames,
               std::string(what) + " did not come back to idle (state " + std::to_string(pickup->GetState()) + ")");
        return false;
    }
    Expect(GoodsHeld() == g_goods + 1, std::string(what) + " left " + std::to_string(GoodsHeld()) +
                                           " goods in the storage, not " + std::to_string(g_goods + 1));
    g_goods = GoodsHeld();
    g_since = frame;
    return true;
}

// village_walk_script.txt brings the new game into the sample village; in
// its corner the gather spot, the work spot and then keeper 3000 hand out
// goods through the live pickup sequence, one after the other.
void WatchGoods(uint64_t frame)
{
    CVillageData* village = GameDataVillage();
    // Each obtained item is told in the notice's talk, by its name.
    ReadTalkThrough(frame, g_circleAt);
    if (g_talkManager != nullptr && g_talkManager->GetLastOpenedTalkId() == kObtainedTalk) {
        const char* text = g_talkManager->GetCurrentText();
        for (const char* name : kGoodsNames)
            if (text != nullptr && std::strstr(text, name) != nullptr)
                g_noticeNamedGoods = true;
    }
    switch (g_stage) {
    case kWaitForPlay: {
        const CMapAreaScene* area = RunningMapArea();
        if (area == nullptr || area->GetMapNumber() != 100 || area->Step() != kMapAreaPlayStep ||
            g_fieldInteraction == nullptr || village == nullptr) {
            Expect(frame <= 1395, "the village was not in play by frame 1395");
            return;
        }
        // A day's gathers for collection point 0.
        CItemHolder88& point = *village->GetStock88(0);
        if (!point.IsAvailable())
            point.DailyUpdate();
        Expect(point.IsAvailable() && point.GetGathersLeft() > 0, "collection point 0 has nothing to gather");
        const int32_t left = point.GetGathersLeft();
        g_goods = GoodsHeld();
        Expect(TrySpots(g_fieldInteraction->GetRegions(), PlayerAt(-11.0f, -5.0f), kSquare),
               "square on the gather spot started nothing");
        Expect(point.GetGathersLeft() == left - 1, "the gather was not counted down");
        g_stage = kGathering;
        g_since = frame;
        return;
    }
    case kGathering: {
        if (!PickupIdle(frame, "the gather"))
            return;
        CFacilityKind& field = *village->GetFacility(0);
        field.SetLevel(1);
        field.CommitLevel();
        field.SetLooseUnits(10);
        const int32_t uses = field.GetUseCount();
        const int32_t cost = CFacilityRecord::RowOf(0).U8(CFacilityRecord::kRowUseCost);
        Expect(TrySpots(g_fieldInteraction->GetRegions(), PlayerAt(-11.0f, -7.0f), kSquare),
               "square on the work spot started nothing");
        Expect(field.GetTotalUnits() == 10 - cost && field.GetUseCount() == uses + 1 && field.IsUsed(),
               "the work spot's facility did not pay its use");
        g_stage = kWorking;
        return;
    }
    case kWorking: {
        if (!PickupIdle(frame, "the work"))
            return;
        CFacilityKind& stock = *village->GetFacility(3);
        stock.SetSlotValue(1, 1001);
        stock.SetLooseUnits(10);
        const int32_t cost = CFacilityRecord::RowOf(3).U8(CFacilityRecord::kRowUseCost);
        Expect(KeeperAction(3000, kSquare), "keeper 3000 handed nothing out");
        Expect(stock.GetTotalUnits() == 10 - cost, "facility 3 did not pay the keeper's goods");
        g_stage = kKeeping;
        return;
    }
    case kKeeping:
        if (!PickupIdle(frame, "the keeper's goods"))
            return;
        Expect(g_noticeNamedGoods, "no notice talk named the goods obtained");
        Verdict(true, "the gather, the work and the keeper each gave one of the goods, told by name, and came back "
                      "to idle");
        return;
    }
}

TEST(VillageGoodsTest, GatherWorkAndKeeperGoodsReachTheStorageThroughTheLivePickup)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_walk_script.txt", &WatchGoods), testing::ExitedWithCode(0), "village run ok");
}

}  // namespace

#include "SampleQuestTest.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/items/ItemUsePool.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "world/CollectSpotManager.h"
#include "gamedata/GameData.h"
#include "graphics/FadeSet.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "screens/front/CharacterGaugeManager.h"
#include "screens/front/QuestMenuTask.h"
#include "menu/PickupNoticeQueue.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"
#include "world/Stage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBerry = 1712;

// The sample quest's stage, its spots and its gauges.
class QuestStageSampleTest : public SampleQuestTest
{
protected:
    // The quest item banner's line ("" while it has none).
    static std::string BannerLine()
    {
        CLayoutDialog* banner = g_menuManager != nullptr ? g_menuManager->FindLayout("Cultureshock_menu") : nullptr;
        const CLayoutControl* line = DialogFindItem(banner, "txt_01");
        const CLayoutShape* shape = line != nullptr ? line->GetShape() : nullptr;
        const char* text = shape != nullptr ? shape->GetDisplayText() : nullptr;
        return text != nullptr ? text : "";
    }

    static CActor* Player()
    {
        CCharacterManager* characters = CCharacterManager::Get();
        return characters != nullptr && characters->GetParty().Count() > 0 ? characters->GetParty()[0] : nullptr;
    }
};

TEST_F(QuestStageSampleTest, TheSampleQuestRunsOnItsStageAndMovesOnThroughItsSections)
{
    CStage* stage = CStage::Get();
    ASSERT_NE(stage, nullptr);
    const CStageRoute& route = stage->GetRoute();
    const CGameCameraControl& control = stage->GetCameraControl();
    // From x -2 to 60, split at 18 (on from 22) and 38 (on from 42).
    ASSERT_EQ(route.GetEntryCount(), 3);
    EXPECT_EQ(route.GetTotalLength(), 20 + 16 + 18);
    EXPECT_EQ(UiValueGet(CStage::kLengthValue), route.GetTotalLength());
    // Each stretch has its walls: -4 to 20, 21 to 40, 41 to 62.
    EXPECT_EQ(stage->GetLeftWallCount(), 3);
    EXPECT_EQ(stage->GetRightWallCount(), 3);
    EXPECT_FLOAT_EQ(stage->GetLeftLimit({10, 0, 0, 1}), -4.0f);
    EXPECT_FLOAT_EQ(stage->GetRightLimit({10, 0, 0, 1}), 20.0f);
    EXPECT_FLOAT_EQ(stage->GetLeftLimit({30, 0, 0, 1}), 21.0f);
    EXPECT_FLOAT_EQ(stage->GetRightLimit({30, 0, 0, 1}), 40.0f);
    // Chance 100: the pick always lands, here on the first spot's object.
    EXPECT_EQ(stage->GetPickedCount(), 1);
    EXPECT_EQ(stage->GetPickedObjectId(), 901);
    ASSERT_NE(g_collectSpotManager, nullptr);
    int32_t active = 0;
    for (int32_t h = 0; h < g_collectSpotManager->GetCount(); ++h)
        active += g_collectSpotManager->GetSpotAt(h)->IsActive() ? 1 : 0;
    EXPECT_EQ(active, 1);
    // The party's last member stands at x -2: the window starts at -4.
    EXPECT_EQ(control.GetInitCount(), 1);
    EXPECT_FLOAT_EQ(control.GetScrollX(), -4.0f);
    EXPECT_EQ(control.GetPhase(), CGameCameraControl::kPhaseScrolling);

    // The party walks right, the test moving each cat as the stick would,
    // the player leading and the others a unit apart behind it.
    CActor* player = Player();
    ASSERT_NE(player, nullptr);
    CActorRef* ref = player->GetRef();
    // The wild berry lying at x 5 waits for the player.
    ASSERT_NE(GetItemUsePool(), nullptr);
    EXPECT_EQ(GetItemUsePool()->GetActiveCount(), 1u);
    const CPartyBag& bag = GetGameData()->GetPartyRecord().GetBag();
    EXPECT_EQ(bag.CountItem(CItemId(kBerry)), 0u);
    auto* status = dynamic_cast<CCharacterStatusCommon*>(ref->GetStatus());
    ASSERT_NE(status, nullptr);
    EXPECT_NE(status->viewFlags & kViewFlagOnStage, 0);
    std::vector<int32_t> phases{control.GetPhase()};
    std::set<std::string> banners;
    float lastScroll = control.GetScrollX();
    float x = status->position[0];
    for (int32_t frame = 0; frame < 1500 && control.GetPhase() != CGameCameraControl::kPhaseLastSection; ++frame) {
        if (!control.IsChangingSection() && !control.IsScrollLocked()) {
            x = std::max(x, status->position[0]) + 0.1f;
            const auto& party = CCharacterManager::Get()->GetParty();
            for (uint32_t i = 0; i < party.Count(); ++i) {
                const CCharacterStatus* member = party[i]->GetRef()->GetStatus();
                party[i]->GetRef()->SetPosition({x - float(i), member->position[1], member->position[2], 1.0f},
                                                member->rotation[1]);
            }
        }
        GameAppUpdate(g_gameApp);
        banners.insert(BannerLine());
        const float scroll = control.GetScrollX();
        ASSERT_GE(scroll, lastScroll) << frame;
        if (phases.size() == 1 && status->stagePosition <= -4.0f + 6.0f) {
            EXPECT_FLOAT_EQ(scroll, -4.0f) << frame;
        }
        EXPECT_GE(control.GetVisibleLeft(), scroll - 1e-3f) << frame;
        EXPECT_LE(control.GetVisibleRight(), scroll + 12.0f + 1e-3f) << frame;
        if (control.GetPhase() != phases.back())
            phases.push_back(control.GetPhase());
        if (phases.size() == 6) {
            EXPECT_TRUE(route.IsBlocked(1));
            EXPECT_TRUE(route.IsPassed(0));
        }
        lastScroll = scroll;
    }
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 3, 4, 6, 0, 1, 3, 4, 6, 7}));
    EXPECT_TRUE(control.IsRouteEntryPassed(1));
    EXPECT_TRUE(control.IsRouteEntryBlocked(2));
    // The party stands at the last stretch's resume part, the player
    // leading the others by up to two units.
    EXPECT_NEAR(status->position[0], 44.0f, 3.0f);
    // The player walked into the berry on screen: it is in the bag once,
    // the item banner named it, and its pickup is free again.
    EXPECT_EQ(bag.CountItem(CItemId(kBerry)), 1u);
    ASSERT_NE(ItemGetNameText(kBerry), nullptr);
    char line[CQuestItemBanner::kLineSize];
    CQuestItemBanner::FormatLine(ItemGetNameText(kBerry), line);
    EXPECT_EQ(banners.count(line), 1u);
    EXPECT_EQ(GetItemUsePool()->GetActiveCount(), 0u);
}

// The spot the stage picked gives the party's cat a berry a gather, two in
// all, and then hides.
TEST_F(QuestStageSampleTest, ThePickedSpotGivesTwoBerriesAndHides)
{
    CStage* stage = CStage::Get();
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->GetPickedCount(), 1);
    ASSERT_NE(g_objectManager, nullptr);
    const CMapObject* object = g_objectManager->FindById(stage->GetPickedObjectId());
    ASSERT_NE(object, nullptr);
    CCollectSpot* spot =
        g_collectSpotManager->GetSpot(g_collectSpotManager->FindByObject(int32_t(object->GetHandle())));
    ASSERT_NE(spot, nullptr);
    ASSERT_TRUE(spot->IsGatherable());
    CActor* player = Player();
    ASSERT_NE(player, nullptr);
    const CPartyBag& bag = GetGameData()->GetPartyRecord().GetBag();
    EXPECT_EQ(spot->GatherDrop(int32_t(player->GetHandle()), 10, nullptr), 1);
    EXPECT_EQ(bag.CountItem(CItemId(1710)), 1u);
    EXPECT_TRUE(spot->IsGatherable());
    EXPECT_EQ(spot->GatherDrop(int32_t(player->GetHandle()), 10, nullptr), 1);
    EXPECT_EQ(bag.CountItem(CItemId(1710)), 2u);
    EXPECT_FALSE(spot->IsGatherable());
    EXPECT_FALSE(spot->IsActive());
    EXPECT_EQ(spot->GatherDrop(int32_t(player->GetHandle()), 10, nullptr), 0);
    ASSERT_NE(CPickupNoticeQueue::Get(), nullptr);
    EXPECT_EQ(CPickupNoticeQueue::Get()->GetCount(), 2);
}

// The first stretch's enemies: row 201's is of type 1, a rank that gets no
// hit-point gauge; row 200's (type 0) gets one when hit.
TEST_F(QuestStageSampleTest, OnlyEnemiesOfTypeZeroGetAHitPointGauge)
{
    CCharacterGaugeManager* gauges = CCharacterGaugeManager::Get();
    ASSERT_NE(gauges, nullptr);
    int32_t ranked = -1, plain = -1;
    const auto& others = CCharacterManager::Get()->GetOthers();
    for (uint32_t i = 0; i < others.Count(); ++i) {
        const int32_t id = others[i]->GetRef()->GetStatus()->characterId;
        if (id == 201 && ranked == -1)
            ranked = int32_t(others[i]->GetHandle());
        if (id == 200 && plain == -1)
            plain = int32_t(others[i]->GetHandle());
    }
    ASSERT_NE(ranked, -1);
    ASSERT_NE(plain, -1);
    EXPECT_EQ(gauges->ShowGauge(ranked), 0);
    EXPECT_EQ(gauges->ShowGauge(plain), 1);
}

}  // namespace

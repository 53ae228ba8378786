#include "app/QuestScene.h"

#include "ai/AiManager.h"
#include "app/GameApp.h"
#include "foundation/util/PadFocus.h"
#include "app/TaskManager.h"
#include "app/flow/SceneRequests.h"
#include "chr/combat/BulletManager.h"
#include "chr/items/ItemUsePool.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventTestSupport.h"
#include "event/QuestGauge.h"
#include "world/CollectSpotManager.h"
#include "fmg/FmgWriter.h"
#include "fs/SmallFileCache.h"
#include "gamedata/items/ItemStorage.h"
#include "graphics/FadeSet.h"
#include "menu/MenuPad.h"
#include "menu/NoticeQueue.h"
#include "menu/UiSystem.h"
#include "msb/MsbWriter.h"
#include "multiplayer/AdhocMemberWatch.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetEventSync.h"
#include "param/ParamWriter.h"
#include "platform/pad/Pad.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "screens/front/BalloonManager.h"
#include "screens/front/CharacterGaugeManager.h"
#include "menu/PickupNoticeQueue.h"
#include "sound/SePlayer.h"
#include "village/HoldMask.h"
#include "village/rules/SharedRules.h"
#include "village/VillageRules.h"
#include "chr/actor/Actor.h"
#include "graphics/FadeSet.h"
#include "world/HitWorld.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"
#include "world/Stage.h"

#include "sound/GameSound.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int32_t kMissingMap = 9000;
constexpr int32_t kSmallMap = 9001;
constexpr int32_t kItemTable = 7;

// A quest map with two tint events: the first one colours the dimmer.
const char* const kSmallMapSource = R"(section EVENT_PARAM_ST
event tintA type=3 data=u8:16,u8:32,u8:48,u8:0
event tintB type=3 data=u8:200,u8:200,u8:200,u8:0
section PARTS_PARAM_ST
)";

class QuestSceneTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        eventtest::EventTest::SetUp();
        CParamWriter items;
        for (int32_t item : {4800, 4801, 4802})
            items.AddRow(uint32_t(item), CParamRowBuilder(124).U8(123, 99).Bytes());
        m_params.Attach(kItemTable, items);
        BootGameData();
        CTaskManager::Create();
        ASSERT_NE(CreateFadeSet(), nullptr);
        CUiSystem::Create();
        CMessageBank::Create();
        CNoticeQueue::Create();
        plat::PadReset();
        GetPadFocus().Init();
        InstallMenuPadHooks();
        g_sceneRequests = SceneRequests{};
        AdhocLocal() = {};
        SeHoldClear();

        CParamWriter abnormal;
        abnormal.AddRow(1, CParamRowBuilder(8).S32(0, 7).Bytes());
        WriteHostFile("Param/ChrAbnormalParam.param", abnormal.Build());
        CParamWriter arrangement;
        arrangement.AddRow(1, CParamRowBuilder(8).S32(0, 3).Bytes());
        WriteHostFile("Param/Arrange/0001.param", arrangement.Build());
        std::vector<uint8_t> texts;
        std::string error;
        ASSERT_TRUE(fmg::WriteMessages({{1, "Give up"}}, &texts, &error)) << error;
        WriteHostFile("msg/MenuQuest.fmg", texts);
        std::vector<uint8_t> map;
        ASSERT_TRUE(msbtool::WriteFromText(kSmallMapSource, &map, &error)) << error;
        WriteHostFile("MapStudio/m9001.msb", map);
    }

    void TearDown() override
    {
        DeleteScene();
        AdhocLocal() = {};
        SeHoldClear();
        g_sceneRequests = SceneRequests{};
        menupad::SetLayerHooks({});
        menupad::SetRepeatReader(nullptr);
        plat::PadReset();
        CNoticeQueue::Destroy();
        CMessageBank::Destroy();
        CUiSystem::Destroy();
        DestroyFadeSet();
        CTaskManager::Destroy();
        eventtest::EventTest::TearDown();
    }

    void Start(int32_t map, int32_t arrangement = 1)
    {
        m_scene = NewInHeap<CQuestScene>(kHeapGameResource);
        ASSERT_NE(m_scene, nullptr);
        m_scene->m_mapNumber = map;
        m_scene->m_arrangementNumber = arrangement;
        g_taskManager->Add(m_scene);
    }

    void DeleteScene()
    {
        if (m_scene == nullptr)
            return;
        g_taskManager->RemoveNow(m_scene);
        DeleteInHeap(m_scene);
        m_scene = nullptr;
    }

    void Frame()
    {
        GetPadFocus().Update();
        g_taskManager->Update(kFrame);
        GetFadeSet()->Update(kFrame);
    }

    bool RunUntilStep(int8_t step, int32_t limit = 120)
    {
        for (int32_t i = 0; i < limit && m_scene->Step() != step; ++i)
            Frame();
        return m_scene->Step() == step;
    }

    // At play with the quest's fade-in over.
    bool RunUntilPlaying()
    {
        if (!RunUntilStep(CQuestScene::kStepPlay))
            return false;
        for (int32_t i = 0; i < 20; ++i)
            Frame();
        return m_scene->Step() == CQuestScene::kStepPlay;
    }

    void Press(uint32_t button)
    {
        plat::PadInjectPress(button);
        Frame();
        plat::PadInjectRelease(button);
        Frame();
    }

    // Asks the quest to end and stands in for the result screen, which
    // clears its flag at once.
    void Finish()
    {
        m_scene->RequestEnd();
        for (int32_t i = 0; i < 200 && !m_scene->IsDone(); ++i) {
            if (UiFlagGet(16) != 0)
                UiFlagSet(16, 0);
            Frame();
        }
        ASSERT_TRUE(m_scene->IsDone());
        DeleteScene();
    }

    // The message of the notice the scene shows, -1 when none.
    int32_t ShownNotice() const
    {
        const CNoticeHandle& notice = m_scene->GetNotice();
        return notice.IsValid() ? g_noticeQueue->EntryAt(notice.GetIndex()).messageId : -1;
    }

    CQuestScene* m_scene = nullptr;
};

class QuestSceneArrangementTest : public QuestSceneTest, public testing::WithParamInterface<int32_t>
{};

TEST_P(QuestSceneArrangementTest, TheArrangementTableIsLoadedOnlyForANumberOfItsOwn)
{
    const int32_t arrangement = GetParam();
    Start(kMissingMap, arrangement);
    ASSERT_TRUE(RunUntilStep(CQuestScene::kStepFileErrorWait));
    CParamManager* params = GetParamManager();
    EXPECT_EQ(params->GetTable(33) != nullptr, arrangement >= 0);
    EXPECT_NE(params->GetTable(65), nullptr);
    ASSERT_NE(GetMessageBank()->GetMessage(1, 1), nullptr);
    EXPECT_STREQ(GetMessageBank()->GetMessage(1, 1), "Give up");
    Finish();
    EXPECT_EQ(params->GetTable(33), nullptr);
    EXPECT_EQ(params->GetTable(65), nullptr);
    EXPECT_EQ(GetMessageBank()->GetMessage(1, 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Numbers, QuestSceneArrangementTest, testing::Values(-1, 1));

// Without an overlay manager the file-error wait goes on to the build; a map
// that cannot be loaded leaves its services unmade and the quest runs; the
// teardown takes every quest singleton down again.
TEST_F(QuestSceneTest, AQuestWithoutItsMapStillPlaysAndLeavesNothingBehind)
{
    Start(kMissingMap);
    ASSERT_TRUE(RunUntilStep(CQuestScene::kStepPlay));
    EXPECT_EQ(m_scene->GetDimmer(), nullptr);
    EXPECT_EQ(m_scene->GetSoundPoints(), nullptr);
    EXPECT_EQ(m_scene->GetGameCamera(), nullptr);
    ASSERT_NE(CStage::Get(), nullptr);
    EXPECT_EQ(CStage::Get()->GetState(), CStage::kStateRunning);
    EXPECT_EQ(CStage::Get()->GetCameraControl().GetInitCount(), 0);
    ASSERT_NE(g_questGauge, nullptr);
    EXPECT_EQ(g_questGauge->GetValue(), g_questGauge->GetMaximum());
    EXPECT_EQ(GetBulletManager()->GetFreeCount(), CBulletManager::kBulletCount);
    EXPECT_EQ(UiFlagGet(2), 1);
    EXPECT_EQ(UiFlagGet(20), 1);
    for (int32_t i = 0; i < 5; ++i)
        Frame();
    // No map: no route, and the progress shows 0 of 0.
    EXPECT_EQ(UiValueGet(CStage::kLengthValue), 0);
    EXPECT_EQ(UiValueGet(CStage::kProgressValue), 0);
    // The clear screen quiets the characters; the field's end restores them.
    CGameSound::SetCharacterVolume(CGameSound::kQuietCharacterVolume);

    Finish();
    EXPECT_EQ(CGameSound::GetCharacterVolume(), 127);
    EXPECT_EQ(CStage::Get(), nullptr);
    EXPECT_EQ(g_questGauge, nullptr);
    EXPECT_EQ(GetItemUsePool(), nullptr);
    EXPECT_EQ(GetBulletManager(), nullptr);
    EXPECT_EQ(CBalloonManager::Get(), nullptr);
    EXPECT_EQ(CCharacterGaugeManager::Get(), nullptr);
    EXPECT_EQ(CPickupNoticeQueue::Get(), nullptr);
    EXPECT_EQ(g_collectSpotManager, nullptr);
    EXPECT_EQ(CCharacterManager::Get(), nullptr);
    EXPECT_EQ(g_questEventPlayer, nullptr);
    EXPECT_EQ(CAiManager::Get(), nullptr);
    EXPECT_EQ(g_hitWorld, nullptr);
    EXPECT_EQ(GetSeHoldMask(), 0u);
    EXPECT_EQ(UiFlagGet(2), 0);
    EXPECT_EQ(UiFlagGet(20), 0);
}

TEST_F(QuestSceneTest, WithNoPartyCharacterTheCameraStartsTwoLeftOfZero)
{
    Start(kSmallMap);
    ASSERT_TRUE(RunUntilStep(CQuestScene::kStepPlay));
    const CGameCameraControl& control = CStage::Get()->GetCameraControl();
    EXPECT_EQ(control.GetInitCount(), 1);
    EXPECT_FLOAT_EQ(control.GetScrollX(), -2.0f);
    EXPECT_FLOAT_EQ(control.GetScrollWidth(), 12.0f);
    EXPECT_NEAR(control.GetCamera().x, 4.0f, 1e-4f);
    EXPECT_NEAR(control.GetCamera().y, 3.32062f, 1e-4f);
    EXPECT_NEAR(control.GetCamera().z, 25.44029f, 1e-4f);
    EXPECT_NE(m_scene->GetGameCamera(), nullptr);
    EXPECT_NE(m_scene->GetSoundPoints(), nullptr);
    ASSERT_NE(m_scene->GetDimmer(), nullptr);
    EXPECT_EQ(m_scene->GetDimmer()->colour, 0x7F302010u);
    EXPECT_EQ(CStage::Get()->GetMap(), m_scene->GetMap()->GetMsbMap());
    // A pickup for each of the map's item parts that names an item.
    ASSERT_NE(GetItemUsePool(), nullptr);
    EXPECT_LE(GetItemUsePool()->GetActiveCount(),
              uint32_t(m_scene->GetMap()->GetMsbMap()->GetPartCount(CItemUsePool::kPickupPartType)));
    Finish();
}

// The quest items: counts in the box (pool 2) of 4800, 4801, 4802, and
// stacks already in the stock before the quest.
struct ItemCase
{
    const char* name;
    uint32_t counts[3];
    int32_t stockedBefore;
};

class QuestSceneItemTest : public QuestSceneTest, public testing::WithParamInterface<ItemCase>
{};

TEST_P(QuestSceneItemTest, QuestItemsMoveWholeIntoTheStockWhenItHasRoom)
{
    const ItemCase& c = GetParam();
    CGameData* data = GetGameData();
    CItemStorage& storage = data->GetItemStorage();
    CPartyStock& stock = data->GetPartyRecord().GetStock();
    for (int32_t i = 0; i < 3; ++i) {
        if (c.counts[i] > 0) {
            ASSERT_TRUE(ItemStorageAdd(storage, CItemId(4800 + i), c.counts[i], kItemPoolBox, true));
        }
    }
    // Full stacks of 99 fill the list.
    if (c.stockedBefore > 0) {
        ASSERT_TRUE(stock.AddPrepared(CItemId(4801), 99u * uint32_t(c.stockedBefore)));
    }
    ASSERT_EQ(stock.GetItemCount(), c.stockedBefore);
    const bool room = c.stockedBefore < CPartyStock::kItemRoom;
    Start(kMissingMap);
    ASSERT_TRUE(RunUntilStep(CQuestScene::kStepPlay));

    int32_t moved = 0;
    for (int32_t i = 0; i < 3; ++i) {
        const uint32_t left = ItemStorageCount(storage, CItemId(4800 + i), kItemPoolBox);
        EXPECT_EQ(left, room ? 0u : c.counts[i]) << "item " << 4800 + i;
        if (c.counts[i] == 0 || !room)
            continue;
        const CItemStack* stack = stock.ItemAt(c.stockedBefore + moved++);
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->GetItem().GetNumber(), 4800 + i);
        EXPECT_EQ(stack->GetCount(), c.counts[i]);
    }
    EXPECT_EQ(stock.GetItemCount(), c.stockedBefore + moved);
    const CPartyBag& bag = data->GetPartyRecord().GetBag();
    EXPECT_EQ(bag.GetCarriedCount(), stock.GetItemCount());
    Finish();
    // The carried consumables are back in the box once the field ends.
    for (int32_t i = 0; i < 3 && room; ++i)
        EXPECT_EQ(ItemStorageCount(storage, CItemId(4800 + i), kItemPoolBox), c.counts[i]) << "item " << 4800 + i;
}

INSTANTIATE_TEST_SUITE_P(Cases, QuestSceneItemTest,
                         testing::Values(ItemCase{"absent", {0, 0, 0}, 0}, ItemCase{"present", {3, 0, 2}, 0},
                                         ItemCase{"stockFull", {5, 5, 5}, CPartyStock::kItemRoom}),
                         [](const testing::TestParamInfo<ItemCase>& info) { return info.param.name; });

class QuestSceneGiveUpTest : public QuestSceneTest, public testing::WithParamInterface<int32_t>
{};

// Start opens question 900 on its second choice with the scene's hold bit;
// the first choice drains the gauge with the decide sound, the second keeps
// it with the cancel sound; either closes the window and lets the hold go.
TEST_P(QuestSceneGiveUpTest, TheAnswerDecidesTheGauge)
{
    const int32_t choice = GetParam();
    Start(kMissingMap);
    ASSERT_TRUE(RunUntilPlaying());
    // The map spawns no party cat to build the gauge's maximum: one stands in.
    g_questGauge->AddMaximum(100);
    g_questGauge->Fill();
    Press(plat::kPadButtonStart);
    ASSERT_TRUE(m_scene->GetGiveUpWindow().IsOpen());
    EXPECT_EQ(m_scene->GetGiveUpWindow().cursor, 1);
    EXPECT_EQ(GetSeHoldMask(), kHoldScene);
    EXPECT_EQ(GetLastSeId(), 1);
    if (choice == 0)
        Press(plat::kPadButtonUp);
    Press(plat::kPadButtonCircle);
    EXPECT_FALSE(m_scene->GetGiveUpWindow().IsOpen());
    EXPECT_EQ(GetSeHoldMask(), 0u);
    const int32_t maximum = g_questGauge->GetMaximum();
    EXPECT_EQ(g_questGauge->GetValue(), choice == 0 ? 0 : maximum);
    EXPECT_EQ(GetLastSeId(), choice == 0 ? 3 : 4);
    EXPECT_EQ(UiFlagGet(20), choice == 0 ? 0 : 1);
    // An empty gauge cannot be given up again.
    Press(plat::kPadButtonStart);
    EXPECT_EQ(m_scene->GetGiveUpWindow().IsOpen(), choice != 0);
    Finish();
}

INSTANTIATE_TEST_SUITE_P(Choices, QuestSceneGiveUpTest, testing::Values(0, 1));

// The question opened while the result screen runs is closed by the
// teardown, which lets the hold bit go with it.
TEST_F(QuestSceneTest, TheTeardownClosesAnOpenQuestionAndItsHold)
{
    Start(kMissingMap);
    ASSERT_TRUE(RunUntilStep(CQuestScene::kStepPlay));
    // The map spawns no party cat to build the gauge's maximum: one stands in.
    g_questGauge->AddMaximum(100);
    g_questGauge->Fill();
    m_scene->RequestEnd();
    ASSERT_TRUE(RunUntilStep(CQuestScene::kStepResultScreen));
    // Once the quest's fade-in is over.
    for (int32_t i = 0; i < 20; ++i)
        Frame();
    Press(plat::kPadButtonStart);
    ASSERT_TRUE(m_scene->GetGiveUpWindow().IsOpen());
    ASSERT_EQ(GetSeHoldMask(), kHoldScene);
    UiFlagSet(16, 0);
    for (int32_t i = 0; i < 60 && !m_scene->IsDone(); ++i)
        Frame();
    ASSERT_TRUE(m_scene->IsDone());
    EXPECT_FALSE(m_scene->GetGiveUpWindow().IsOpen());
    EXPECT_EQ(GetSeHoldMask(), 0u);
    DeleteScene();
}

// The member watch of shared play: the first notice, its replacement on the
// 92nd frame, and the way home on the 92nd frame after that.
struct WatchCase
{
    const char* name;
    int32_t slot;
    int32_t report;
    int32_t first;
    int32_t second;
};

class QuestSceneWatchTest : public QuestSceneTest, public testing::WithParamInterface<WatchCase>
{};

TEST_P(QuestSceneWatchTest, APartyThatBreaksUpIsSentHome)
{
    const WatchCase& c = GetParam();
    CNetMember self;
    self.slot = c.slot;
    self.connected = true;
    AdhocLocal().self = &self;
    AdhocLocal().multiplayerActive = true;
    Start(kSmallMap);
    ASSERT_TRUE(RunUntilStep(CQuestScene::kStepPlay));
    ASSERT_NE(m_scene->GetMemberWatch(), nullptr);
    ASSERT_NE(g_netEventSync, nullptr) << "made with the map services";
    Frame();
    EXPECT_EQ(ShownNotice(), -1);

    m_scene->GetMemberWatch()->SetReport(c.report);
    Frame();
    EXPECT_EQ(ShownNotice(), c.first);
    EXPECT_EQ(GetSeHoldMask(), kHoldScene);
    for (int32_t i = 1; i < 91; ++i)
        Frame();
    EXPECT_EQ(ShownNotice(), c.first) << "on the 91st frame";
    Frame();
    EXPECT_EQ(ShownNotice(), c.second) << "on the 92nd frame";
    for (int32_t i = 1; i < 91; ++i)
        Frame();
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, -1);
    Frame();
    EXPECT_EQ(ShownNotice(), -1);
    EXPECT_EQ(GetSeHoldMask(), 0u);
    EXPECT_EQ(m_scene->GetWatchState(), 3);
    const int32_t type = GetGameData()->GetCurrentVillage()->GetVillageType();
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, VillageMapIdForType(type));
    const int32_t entry = VillageNetEntryForType(type);
    EXPECT_EQ(g_sceneRequests.entryPoint, entry != 0 ? entry + 10000 * c.slot : 0);
    Finish();
    EXPECT_EQ(g_netEventSync, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Members, QuestSceneWatchTest,
                         testing::Values(WatchCase{"hostMemberGone", 0, 1, 7302, 7307},
                                         WatchCase{"hostConnectionEnded", 0, 2, 7302, 7307},
                                         WatchCase{"guestMemberGone", 1, 1, 7301, 7305},
                                         WatchCase{"guestConnectionEnded", 2, 2, 7303, 7306}),
                         [](const testing::TestParamInfo<WatchCase>& info) { return info.param.name; });

// A guest's give-up request at the host: answered at once, the give-up sent
// to everybody; its notice drains the host's gauge and holds the scene until
// the 92nd frame.
TEST_F(QuestSceneTest, TheHostAnswersAGuestsGiveUpRequestForEverybody)
{
    CNetMember self;
    self.slot = 0;
    self.connected = true;
    AdhocLocal().self = &self;
    AdhocLocal().multiplayerActive = true;
    Start(kSmallMap);
    ASSERT_TRUE(RunUntilPlaying());
    // The map spawns no party cat to build the gauge's maximum: one stands in.
    g_questGauge->AddMaximum(100);
    g_questGauge->Fill();
    ASSERT_NE(g_netEventSync, nullptr);
    g_netEventSync->giveUpRequestState = CNetEventSync::kGiveUpRequested;
    Frame();
    EXPECT_EQ(g_netEventSync->giveUpRequestState, CNetEventSync::kGiveUpAnswered);
    EXPECT_EQ(g_netEventSync->GetGiveUpsSent(), 1);
    EXPECT_EQ(UiFlagGet(20), 0);
    Frame();
    EXPECT_EQ(ShownNotice(), CQuestScene::kGiveUpNotice);
    EXPECT_EQ(g_questGauge->GetValue(), 0);
    EXPECT_EQ(GetSeHoldMask(), kHoldScene);
    for (int32_t i = 1; i < 91; ++i)
        Frame();
    EXPECT_EQ(ShownNotice(), CQuestScene::kGiveUpNotice) << "on the 91st frame";
    Frame();
    EXPECT_EQ(ShownNotice(), -1);
    EXPECT_EQ(GetSeHoldMask(), 0u);
    Finish();
}

// Three quests in a row: the game-resource heap and the small-file cache
// stand after each as after the first.
TEST_F(QuestSceneTest, QuestRoundsLeaveTheHeapAsTheFirstDid)
{
    CHeap* heap = GetHeap(kHeapGameResource);
    uint32_t used[3] = {};
    uint32_t cached[3] = {};
    for (int32_t round = 0; round < 3; ++round) {
        Start(kSmallMap);
        ASSERT_TRUE(RunUntilPlaying());
        Press(plat::kPadButtonStart);
        Press(plat::kPadButtonUp);
        Press(plat::kPadButtonCircle);
        ASSERT_EQ(g_questGauge->GetValue(), 0) << "round " << round;
        Finish();
        used[round] = heap->GetUsedSize();
        cached[round] = GetFileCache()->GetEntryCount();
    }
    EXPECT_EQ(used[1], used[0]);
    EXPECT_EQ(used[2], used[0]);
    EXPECT_EQ(cached[1], cached[0]);
    EXPECT_EQ(cached[2], cached[0]);
}

}  // namespace

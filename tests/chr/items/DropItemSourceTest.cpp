#include "chr/items/FieldItemsTestSupport.h"

#include "ai/AiManager.h"
#include "ai/AiMessages.h"
#include "chr/actor/ActorComponents.h"
#include "chr/items/CultureShockReaction.h"
#include "chr/items/DropItemSource.h"
#include "chr/items/ItemNoticeFlow.h"
#include "gamedata/VillageData.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxTestEffects.h"

#include <gtest/gtest.h>

namespace {

using chrtest::FieldItemsTest;

class DropItemSourceTest : public FieldItemsTest
{};

// The remaining count: unlimited never runs out, a failing draw still uses
// up the drop, a bad slot uses nothing.
TEST_F(DropItemSourceTest, RemainingCountsEveryDropThatPassesTheSlotTest)
{
    CDropItemSource unlimited(0);
    unlimited.SetRemaining(-1);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(unlimited.Drop(-1, {0, 0, 0, 1}, 0, kDropRow), 1) << i;
    EXPECT_EQ(unlimited.GetRemaining(), -1);
    EXPECT_EQ(BagCount(kItem), 5u);

    struct Case
    {
        const char* what;
        int32_t slot;
        int32_t row;
        int32_t remainingAfter;
    };
    const Case cases[] = {
        {"failing draw", 0, kFailingRow, 0},
        {"missing drop row", 0, 99, 0},
        {"item without a row", 0, kRowlessItemRow, 0},
        {"slot 6", 6, kDropRow, 1},
        {"slot -1", -1, kDropRow, 1},
    };
    for (const Case& c : cases) {
        CDropItemSource source(0);
        source.SetRemaining(1);
        EXPECT_EQ(source.Drop(-1, {0, 0, 0, 1}, c.slot, c.row), 0) << c.what;
        EXPECT_EQ(source.GetRemaining(), c.remainingAfter) << c.what;
    }
    EXPECT_EQ(BagCount(kItem), 5u);
    CDropItemSource exhausted(0);
    EXPECT_FALSE(exhausted.HasRemaining());
    EXPECT_EQ(exhausted.Drop(-1, {0, 0, 0, 1}, 0, kDropRow), 0);
    // A selector beyond the six drop tables finds no row.
    CDropItemSource beyond(6);
    beyond.SetRemaining(1);
    EXPECT_EQ(beyond.Drop(-1, {0, 0, 0, 1}, 0, kDropRow), 0);
}

// Each slot spreads its drops 0, +0.5, -0.5 along x on its own; every drop
// lands in the bag and on the field HUD's notice.
TEST_F(DropItemSourceTest, DropsOfOneSlotSpreadAndSlotsSpreadApart)
{
    CDropItemSource source(0);
    source.SetRemaining(-1);
    const float expected[] = {10.0f, 10.5f, 9.5f, 10.0f};
    for (float x : expected) {
        ASSERT_EQ(source.Drop(-1, {10, 1, 2, 1}, 2, kDropRow), 1);
        const Vector4 at = LastSoundPlace();
        EXPECT_FLOAT_EQ(at.x, x);
        EXPECT_FLOAT_EQ(at.y, 1.0f);
        EXPECT_FLOAT_EQ(at.z, 2.0f);
    }
    ASSERT_EQ(source.Drop(-1, {10, 1, 2, 1}, 3, kDropRow), 1);
    EXPECT_FLOAT_EQ(LastSoundPlace().x, 10.0f);
    EXPECT_EQ(BagCount(kItem), 5u);
    CPickupNoticeQueue* pickups = CPickupNoticeQueue::Get();
    ASSERT_EQ(pickups->GetCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(pickups->Pop(), kItem) << i;
}

// A knockout drops what is left one by one; an unlimited source gives
// nothing rather than never ending.
TEST_F(DropItemSourceTest, AKnockoutDropsWhileDropsRemainAndNothingWhenUnlimited)
{
    CDropItemSource source(0);
    source.SetRemaining(3);
    EXPECT_EQ(DropEnemyItems(&source, {0, 0, 0, 1}, kDropRow), 3);
    EXPECT_FALSE(source.HasRemaining());
    EXPECT_EQ(BagCount(kItem), 3u);
    source.SetRemaining(-1);
    EXPECT_EQ(DropEnemyItems(&source, {0, 0, 0, 1}, kDropRow), 0);
    EXPECT_EQ(source.GetRemaining(), -1);
    source.SetRemaining(2);
    EXPECT_EQ(DropEnemyItems(&source, {0, 0, 0, 1}, kFailingRow), 0);
    EXPECT_FALSE(source.HasRemaining());
    EXPECT_EQ(DropEnemyItems(nullptr, {0, 0, 0, 1}, kDropRow), 0);
}

// A give puts the item in the cat's paws and nothing in the bag; a give to
// nobody still uses the drop.
TEST_F(DropItemSourceTest, AGiveHandsTheItemToTheCharacterOnly)
{
    CVillager* cat = Villager();
    ASSERT_NE(cat, nullptr);
    CDropItemSource source(0);
    source.SetRemaining(2);
    EXPECT_EQ(source.GiveToCharacter(Handle(cat), {0, 0, 0, 1}, 1, kDropRow), 1);
    EXPECT_EQ(cat->GetRef()->GetStatus()->heldItemId, kItem);
    EXPECT_EQ(BagCount(kItem), 0u);
    EXPECT_EQ(CPickupNoticeQueue::Get()->GetCount(), 0);
    EXPECT_EQ(source.GiveToCharacter(Handle(cat) + 0x10000, {0, 0, 0, 1}, 1, kDropRow), 0);
    EXPECT_FALSE(source.HasRemaining());
}

class CultureShockTest : public FieldItemsTest
{
protected:
    static CCultureShockRecord& Persistent() { return GetGameData()->GetCultureShockRecord(); }
};

// Recording outside a quest's party: points once for a plain entry, every
// time for a repeatable one, each taken shock one notice; the total stops at
// its limit.
TEST_F(CultureShockTest, APlainEntryCountsOnceARepeatableOneEveryTime)
{
    CVillager* cat = Villager();
    ASSERT_NE(cat, nullptr);
    const uint32_t h = cat->GetHandle();
    RecordCultureShock(h, 3, 12);
    RecordCultureShock(h, 3, 12);
    EXPECT_EQ(Persistent().GetPoints(), 5);
    EXPECT_EQ(GetCultureShockQueue()->GetCount(), 1);
    RecordCultureShock(h, 3, 13);
    RecordCultureShock(h, 3, 13);
    EXPECT_EQ(Persistent().GetPoints(), 19);
    EXPECT_EQ(GetCultureShockQueue()->GetCount(), 3);
    Persistent().SetPoints(CCultureShockRecord::kPointsMax - 10);
    RecordCultureShock(h, 1, 4);
    EXPECT_EQ(Persistent().GetPoints(), CCultureShockRecord::kPointsMax);
    // No row, a table past 8 or nobody: nothing recorded, nothing queued.
    RecordCultureShock(h, 3, 99);
    RecordCultureShock(h, 9, 12);
    RecordCultureShock(h + 0x10000, 3, 13);
    EXPECT_EQ(GetCultureShockQueue()->GetCount(), 4);
    EXPECT_EQ(GetRecordedCultureShockCount(), 8);
}

// A combatant's entry goes into the quest party's record, its points
// unbounded by the persistent limit; the persistent record stays as it was.
TEST_F(CultureShockTest, ACombatantsEntryGoesToThePartyRecordOnly)
{
    CVillager* cat = Villager();
    ASSERT_NE(cat, nullptr);
    cat->GetRef()->GetStatus()->flags |= kStatusCombatant;
    Bag().PrepareForQuest();
    Bag().SetPoints(2147483640);
    RecordCultureShock(cat->GetHandle(), 1, 4);
    RecordCultureShock(cat->GetHandle(), 1, 4);
    EXPECT_TRUE(Bag().TestBit(1, 4));
    EXPECT_EQ(Bag().GetPoints(), 2147483647);
    EXPECT_FALSE(Persistent().IsSet(1, 4));
    EXPECT_EQ(Persistent().GetPoints(), 0);
    EXPECT_EQ(GetCultureShockQueue()->GetCount(), 1);
}

// A stimulus tells the AI of an entry the cat has not met: tables 0 and 1
// to every quest player, table 3 to the cat's own agent, others to nobody;
// nothing once met.
TEST_F(CultureShockTest, AStimulusReachesTheAgentsItsTableNames)
{
    ASSERT_TRUE(CAiManager::Create());
    CAiManager& ai = *CAiManager::Get();
    CVillagePlayer* player = Player();
    CVillager* other = Villager();
    ASSERT_TRUE(player && other);
    for (CActor* cat : {static_cast<CActor*>(player), static_cast<CActor*>(other)}) {
        cat->GetRef()->GetStatus()->flags |= kStatusCombatant | kStatusLocalPlayer;
        ASSERT_NE(ai.RegisterAgent(-1, cat, 1, 0), kNullAiHandle);
    }
    Bag().PrepareForQuest();
    const auto mail = [&ai](const CActor* cat) {
        return ai.ResolveAgent(ai.FindAgentByKey(int32_t(cat->GetHandle())))->GetMailbox()->GetCount();
    };
    PostCultureShockStimulus(Handle(player), 2, 12);
    EXPECT_EQ(mail(player) + mail(other), 0u);
    PostCultureShockStimulus(Handle(player), 3, 12);
    EXPECT_EQ(mail(player), 1u);
    EXPECT_EQ(mail(other), 0u);
    PostCultureShockStimulus(Handle(player), 1, 4);
    EXPECT_EQ(mail(player), 2u);
    EXPECT_EQ(mail(other), 1u);
    const CAiMessage& last =
        ai.ResolveAgent(ai.FindAgentByKey(Handle(other)))->GetMailbox()->GetMessages().First()->value;
    EXPECT_EQ(last.kind, kAiMessageCultureShock);
    EXPECT_EQ(last.source, Handle(player));
    EXPECT_EQ(last.argA, 1);
    EXPECT_EQ(last.argB, 4);
    // Met already (the party's record), or a negative id: nothing.
    Bag().SetBit(3, 12, true);
    PostCultureShockStimulus(Handle(player), 3, 12);
    PostCultureShockStimulus(Handle(player), 3, -1);
    EXPECT_EQ(mail(player), 2u);
    ai.RemoveAllAgents();
    ai.Shutdown();
    CAiManager::Destroy();
}

// The notice queue holds 16: a 17th shock is recorded and its notice lost.
TEST_F(CultureShockTest, ASeventeenthNoticeIsDroppedWhileTheEntryIsRecorded)
{
    CVillager* cat = Villager();
    ASSERT_NE(cat, nullptr);
    for (int32_t i = 0; i < 16; ++i)
        RecordCultureShock(cat->GetHandle(), 3, 13);
    RecordCultureShock(cat->GetHandle(), 3, 12);
    EXPECT_TRUE(Persistent().IsSet(3, 12));
    EXPECT_EQ(GetCultureShockQueue()->GetCount(), 16);
    EXPECT_EQ(Persistent().GetPoints(), 16 * 7 + 5);
}

}  // namespace

namespace {

using chrtest::FieldItemsTest;

// An enemy of EnemyParam row 200 (10 hit points): two drops by its default
// entry, entry 1 (drop row 1) triggered by id 7.
class EnemyDropTest : public FieldItemsTest
{
protected:
    void SetUp() override
    {
        FieldItemsTest::SetUp();
        if (HasFatalFailure())
            return;
        CParamWriter enemies;
        CParamRowBuilder enemy(132);
        enemy.S16(8, 10).S32(76, -1).F32(124, 1.0f).S16(130, -1);
        enemy.S16(98, kDropRow).S16(100, 2).S16(102, kDropRow).S16(104, 7);
        enemies.AddRow(200, enemy.Bytes());
        AttachTable(3, enemies);
        Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "e0200");
        Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "e0200_01");
        m_enemy = Add<CEnemy>(200, 3.0f, "e0200");
        ASSERT_NE(m_enemy, nullptr);
    }

    CActorRef& Ref() { return *m_enemy->GetRef(); }
    CDropItemSource& Source() { return *m_enemy->GetComponents()->GetDropSource(); }

    CEnemy* m_enemy = nullptr;
};

// A counter action drops by its trigger's entry while the enemy stands and
// has drops; an id it does not list uses nothing.
TEST_F(EnemyDropTest, ACounterActionDropsTheEntryOfItsTrigger)
{
    ASSERT_TRUE(m_enemy->GetComponents()->HasPart(kSlotDropSource));
    EXPECT_EQ(Source().GetSelector(), 1);
    EXPECT_EQ(Source().GetRemaining(), 2);
    EXPECT_TRUE(Ref().CanUseCounterAction());
    EXPECT_EQ(Ref().FindDropTriggerSlot(7), 1);
    EXPECT_EQ(Ref().UseCounterAction(-1, 8), 0);
    EXPECT_EQ(Source().GetRemaining(), 2);
    // Drop table 1 of the enemy selector is DropItemTableEnemy: none here.
    EXPECT_EQ(Ref().UseCounterAction(-1, 7), 0);
    EXPECT_EQ(Source().GetRemaining(), 1);
    CParamWriter drops;
    drops.AddRow(kDropRow, DropRow(kItem));
    AttachTable(24, drops);
    // The drop's mark appears at the sensor's centre, not at the feet.
    ASSERT_TRUE(CreateSfxManager());
    AddLastingEffect(GetSfxManager()->GetBinder(), CDropItemSource::kMarkEffect);
    // The record's place moved away from the sensor, which has not
    // followed yet.
    m_enemy->GetRef()->GetStatus()->position[1] = 5.0f;
    m_enemy->GetRef()->GetStatus()->position[2] = 2.0f;
    Vector4 centre;
    ASSERT_TRUE(Ref().GetSensorCentre(&centre));
    ASSERT_NE(centre.y, 5.0f);
    EXPECT_EQ(Ref().UseCounterAction(-1, 7), 1);
    EXPECT_EQ(BagCount(kItem), 1u);
    const CSfxPlayer* marks = GetSfxManager()->GetPlayer(0);
    const CSfxInstance* mark = marks->Find(marks->GetFirstHandle());
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->GetLocalPosition().y, centre.y);
    EXPECT_FLOAT_EQ(mark->GetLocalPosition().z, centre.z);
    DestroySfxManager();
    EXPECT_FALSE(Ref().CanUseCounterAction());
    EXPECT_EQ(Ref().UseCounterAction(-1, 7), 0);

    // Knocked out (no hit points) it may not; its drop source stays.
    Source().SetRemaining(2);
    m_enemy->GetRef()->GetStatus()->stamina = 0;
    EXPECT_FALSE(Ref().CanUseCounterAction());
    EXPECT_EQ(DropEnemyItems(&Source(), {3, 0, 0, 1}, kDropRow), 2);
    EXPECT_EQ(BagCount(kItem), 3u);
}

}  // namespace

namespace {

using chrtest::FieldItemsTest;

// The village player's reaction: the cat's emotion, the player held and a
// focus camera pushed unless a talk or focus camera is active; all undone
// once the notices are shown.
class CultureShockReactionTest : public FieldItemsTest
{
protected:
    void SetUp() override
    {
        FieldItemsTest::SetUp();
        if (HasFatalFailure())
            return;
        CreateCameraManager();
        ASSERT_NE(g_cameraManager, nullptr);
        ASSERT_NE(g_cameraManager->CreateSceneCamera(0.1f, 100.0f), nullptr);
        ASSERT_NE(g_cameraManager->CreateFocusCamera(0.1f, 100.0f), nullptr);
        ASSERT_TRUE(CCultureShockReaction::Create());
        m_player = Player();
        m_cat = Villager();
        ASSERT_TRUE(m_player && m_cat);
    }
    void TearDown() override
    {
        CCultureShockReaction::Destroy();
        DestroyCameraManager();
        FieldItemsTest::TearDown();
    }
    bool PlayerHeld() const { return m_player->GetRef()->GetStatus()->HasFlags(kStatusHeldByScript); }

    CVillagePlayer* m_player = nullptr;
    CVillager* m_cat = nullptr;
};

TEST_F(CultureShockReactionTest, AShockHoldsThePlayerAndFocusesUntilItsNoticeIsShown)
{
    CCultureShockReaction& reaction = *GetCultureShockReaction();
    ASSERT_NE(g_cameraManager->ActivateSceneCamera(), nullptr);
    const int32_t stack = g_cameraManager->GetStackCount();
    RecordCultureShock(m_cat->GetHandle(), 3, 12);
    EXPECT_EQ(reaction.GetState(), CCultureShockReaction::kReacting);
    EXPECT_TRUE(PlayerHeld());
    EXPECT_EQ(g_cameraManager->GetStackCount(), stack + 1);
    EXPECT_EQ(g_cameraManager->GetActiveCamera()->GetKind(), kCameraKindFocus);
    reaction.Update(0.0f);  // the notice still waits
    EXPECT_EQ(reaction.GetState(), CCultureShockReaction::kReacting);
    GetCultureShockQueue()->Pop();
    reaction.Update(0.0f);
    EXPECT_EQ(reaction.GetState(), CCultureShockReaction::kIdle);
    EXPECT_FALSE(PlayerHeld());
    EXPECT_EQ(g_cameraManager->GetStackCount(), stack);

    // Under the focus camera: held, nothing pushed, nothing popped.
    ASSERT_NE(g_cameraManager->ActivateCameraKind(kCameraKindFocus), nullptr);
    const int32_t before = g_cameraManager->GetStackCount();
    RecordCultureShock(m_cat->GetHandle(), 3, 13);
    EXPECT_TRUE(PlayerHeld());
    EXPECT_FALSE(reaction.IsCameraPushed());
    EXPECT_EQ(g_cameraManager->GetStackCount(), before);
    GetCultureShockQueue()->Pop();
    reaction.Update(0.0f);
    EXPECT_FALSE(PlayerHeld());
    EXPECT_EQ(g_cameraManager->GetStackCount(), before);
    // A player held by someone else stays held.
    m_player->GetRef()->GetStatus()->flags |= kStatusHeldByScript;
    RecordCultureShock(m_cat->GetHandle(), 3, 13);
    GetCultureShockQueue()->Pop();
    reaction.Update(0.0f);
    EXPECT_TRUE(PlayerHeld());
}

// The facility's notice flow with nothing in its output stacks is idle at
// the next update, recording nothing.
TEST_F(CultureShockReactionTest, AFacilityNoticeWithEmptyStacksEndsAtOnce)
{
    ASSERT_TRUE(CItemNoticeFlow::Create());
    CItemNoticeFlow& flow = *GetItemNoticeFlow();
    GetGameData()->GetCurrentVillage()->SetCurrentFacilityType(0);
    flow.StartFacility();
    EXPECT_FALSE(flow.IsIdle());
    flow.Update(0.0f);
    EXPECT_TRUE(flow.IsIdle());
    EXPECT_EQ(GetRecordedCultureShockCount(), 0);
    // Without the talk manager the single notice does not start.
    flow.Start();
    EXPECT_TRUE(flow.IsIdle());
    CItemNoticeFlow::Destroy();
}

}  // namespace

// The quest field's spawn and its change of stretch on a small field: two
// stretches bounded by walls, a party point, enemy points on and beside the
// bounds, and one point id used twice.
#include "ai/AiCharacters.h"
#include "app/GameCharacterEventServices.h"
#include "ai/AiCommandManager.h"
#include "chr/CharacterTestSupport.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/QuestGauge.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "gamedata/records/SessionBlock.h"
#include "gamedata/records/SessionSlotTable.h"
#include "msb/MsbWriter.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetEventSync.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrModelBinder.h"
#include "world/HitBody.h"
#include "world/MsbMap.h"
#include "world/Stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Stretch 1 runs from the left wall at -4 to the right wall at 19.5,
// stretch 2 from 20 to 62; point 601 at 22 starts stretch 2.
const char* const kMap = R"(section MODEL_PARAM_ST
model c0000 type=4
section EVENT_PARAM_ST
event floor type=6 data=s32:4
section PARTS_PARAM_ST
part wall_l1 type=9 model=c0000 pos=-4,0,0 data=s32:700
part wall_r1 type=9 model=c0000 pos=19.5,0,0 data=s32:701
part wall_l2 type=9 model=c0000 pos=20,0,0 data=s32:702
part wall_r2 type=9 model=c0000 pos=62,0,0 data=s32:703
part party type=9 model=c0000 pos=1,0.25,-0.5 data=s32:800
part at_low type=9 model=c0000 pos=-4,0,0 data=s32:810
part far_twin type=9 model=c0000 pos=40,0,0 data=s32:811
part twin type=9 model=c0000 pos=10,0,0 data=s32:811
part second_twin type=9 model=c0000 pos=12,0,0 data=s32:811
part at_high type=9 model=c0000 pos=19.5,0,0 data=s32:812
part past_high type=9 model=c0000 pos=19.6,0,0 data=s32:814
part stretch2 type=9 model=c0000 pos=30,0,0 data=s32:813
part resume type=9 model=c0000 pos=22,0,0 data=s32:601
)";

// Rows of table 2 for the two party cats, which SetUp puts in party slots 0 and 1; the ids differ
// so that a test can tell which slot a spawned cat came from.
constexpr int32_t kCatA = 102, kCatB = 104;
// Row 51 is row 50 with 101 instead of -1 at offset 130, which gives it c0101 as a second model.
constexpr int32_t kEnemy = 50, kEnemyTwoModels = 51;

std::vector<uint8_t> ArrangeRow(uint8_t kind, int32_t point, int32_t value, uint16_t height = 0, uint8_t selector = 0)
{
    CParamRowBuilder row(20);
    row.U8(0, selector).U8(1, kind).U16(2, height).S32(4, point).S32(8, value).U8(12, 1);
    return row.Bytes();
}

// SetUp prepares what the cases share: param tables, cached models and actions, the map, the party
// and the manager. A case then calls Arrange, which attaches its rows and makes the stage, and
// after that Spawn, which creates the characters. The stage is not made in SetUp because its
// bounds depend on the wall rows that Arrange adds.
class QuestSpawnTest : public chrtest::CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the set-up would go on over a half-built base.
        if (HasFatalFailure())
            return;
        CParamWriter characters;
        for (int32_t id : {kCatA, kCatB}) {
            CParamRowBuilder cat(164);
            cat.U8(0, 3).S16(4, 100).S16(46, 100).S16(44, 100).S16(34, -1).F32(128, 1.0f);
            characters.AddRow(uint32_t(id), cat.Bytes());
        }
        AttachTable(2, characters);
        CParamWriter enemies;
        CParamRowBuilder enemy(132);
        enemy.S16(0, 100).S16(4, 3).S16(8, 10).S16(22, -1).S32(76, 1002).F32(124, 1.0f).S16(130, -1);
        enemies.AddRow(kEnemy, enemy.Bytes());
        // The builder still holds all of row 50, so this one write is the only difference between
        // the two enemy rows.
        enemy.S16(130, 101);
        enemies.AddRow(kEnemyTwoModels, enemy.Bytes());
        AttachTable(3, enemies);
        CParamWriter jobs;
        // 1001 here and 1002 in the enemy rows are the ids of the two action files cached below.
        jobs.AddRow(12, CParamRowBuilder(124).S16(4, 1001).Bytes());
        AttachTable(82, jobs);

        for (const char* name : {"c0000", "c0100", "c0101"})
            Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), name);
        for (const char* name : {"c0100_01", "c0101_01"})
            Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), name);
        CacheActionFile(1001, Idle());
        CacheActionFile(1002, Idle());

        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(kMap, &m_image, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_image.data(), uint32_t(m_image.size())));
        CGameData* game = CreateGameData();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->BootInit());
        CPartyStock& stock = game->GetPartyRecord().GetStock();
        // Clearing first leaves slots 0 and 1 as the only filled ones; a case that needs a third
        // cat sets slot 2 itself.
        stock.ClearPartyEntries();
        stock.SetPartyEntry(0, PartyEntry{kCatA, 3, 0, 255});
        stock.SetPartyEntry(1, PartyEntry{kCatB, 5, 0, 255});
        CreateQuestGauge();
        SetCharacterEventServices(&GetGameCharacterEventServices());
        CCharacterManager::Create();
        ASSERT_NE(CCharacterManager::Get(), nullptr);
    }

    void TearDown() override
    {
        // gtest runs TearDown even when SetUp stopped at a fatal assertion, so these steps must
        // cope with a partial set-up. The manager goes first, while the stage, the event services
        // and the gauge it was created over still exist.
        CCharacterManager::Destroy();
        CStage::Destroy();
        SetCharacterEventServices(nullptr);
        DestroyQuestGauge();
        CNetEventSync::Destroy();
        // The shared-play case leaves host and self pointing at locals of its test body, which are
        // gone by now. Without this reset the next test would start as a guest with dangling
        // members.
        AdhocLocal() = {};
        // Null when SetUp failed before or while creating the game data.
        if (GetGameData() != nullptr)
            GetGameData()->Shutdown();
        DestroyGameData();
        CharacterTest::TearDown();
    }

    // The smallest action file a character can stand in: a single state with no transitions, which
    // named entry 0 points to.
    static chract::ActionFile Idle()
    {
        chract::ActionFile file;
        file.named[0] = 0;
        chract::State s;
        s.actionKind = 10;
        s.motionId = 0;
        file.states.push_back(s);
        return file;
    }

    // The walls of both stretches, then the rows of the case.
    void Arrange(std::vector<std::vector<uint8_t>> rows)
    {
        CParamWriter table;
        uint32_t id = 0;
        // The walls take row ids 0 to 3 and the rows of the case follow from 4. Kind 21 is the low
        // bound of a stretch and kind 22 the high one, so the pairs give -4 to 19.5 and 20 to 62.
        table.AddRow(id++, ArrangeRow(21, 700, 0, 0, 1));
        table.AddRow(id++, ArrangeRow(22, 701, 0, 0, 1));
        table.AddRow(id++, ArrangeRow(21, 702, 0, 0, 1));
        table.AddRow(id++, ArrangeRow(22, 703, 0, 0, 1));
        for (const auto& row : rows)
            table.AddRow(id++, row);
        AttachTable(CStage::kArrangementTable, table);
        MakeStage();
    }
    // Kept apart from Arrange so that a case can destroy the stage and make a fresh one over the
    // table that is already attached.
    void MakeStage()
    {
        CStage::Create();
        ASSERT_NE(CStage::Get(), nullptr);
        CStage::Get()->LoadLimits(&m_map);
    }

    static CCharacterManager& Manager() { return *CCharacterManager::Get(); }
    void Spawn() { Manager().Spawn(&m_map, 1001, kSceneModeQuestField, -1, -1); }

    static const CCharacterStatus* StatusOf(const CActor* actor) { return actor->GetRef()->GetStatus(); }
    // The x of every enemy, in list order.
    static std::vector<float> EnemyXs()
    {
        // The cases compare this list with ==, which works because the x values come unchanged
        // from the map and numbers such as 19.5 are exact in binary.
        std::vector<float> xs;
        for (const CActor* actor : Manager().GetOthers())
            xs.push_back(StatusOf(actor)->position[0]);
        return xs;
    }

    // Declared before m_map, which is attached to these bytes: members are destroyed in reverse
    // order, so the bytes outlive the map.
    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

// The party point at x 1 selects the stretch from -4 to 19.5. Of the seven enemy rows, 814 (x
// 19.6) and 813 (x 30) fall outside it and row 99 has no param, which leaves four enemies. The
// slot count is taken over the rows before this filter, so it stays at nine.
TEST_F(QuestSpawnTest, TheFirstStretchHoldsThePartyAndTheEnemiesOnItsBounds)
{
    Arrange({ArrangeRow(1, 800, 0, 50), ArrangeRow(1, 800, 1), ArrangeRow(2, 810, kEnemy), ArrangeRow(2, 811, kEnemy),
             ArrangeRow(2, 811, kEnemy), ArrangeRow(2, 812, kEnemy), ArrangeRow(2, 814, kEnemy),
             ArrangeRow(2, 813, kEnemyTwoModels), ArrangeRow(3, 810, kEnemy), ArrangeRow(2, 810, 99)});
    Spawn();

    // Two party rows and seven enemy rows; the kind-3 row and the walls
    // count for nothing.
    EXPECT_EQ(Manager().GetSlotCount(), 9u);
    // Fatal, because the lines below index the party list.
    ASSERT_EQ(Manager().GetParty().Count(), 2u);
    const CCharacterStatus* cat = StatusOf(Manager().GetParty()[0]);
    EXPECT_EQ(cat->characterId, kCatA);
    EXPECT_EQ(cat->position[0], 1.0f);
    EXPECT_FLOAT_EQ(cat->position[1], 0.25f + 0.5f);  // the row's height in hundredths
    EXPECT_EQ(dynamic_cast<const CQuestPlayerStatus*>(cat)->partySlot, 0);
    EXPECT_EQ(dynamic_cast<const CQuestPlayerStatus*>(StatusOf(Manager().GetParty()[1]))->partySlot, 1);

    // Both bounds are in; 19.6 and the second stretch are not; the twin
    // rows both stand at the first part of their id in range; a missing
    // EnemyParam row makes nothing.
    EXPECT_EQ(EnemyXs(), (std::vector<float>{-4.0f, 10.0f, 10.0f, 19.5f}));
    // 4 is the data value of the map's floor event.
    for (const CActor* enemy : Manager().GetOthers())
        EXPECT_EQ(enemy->GetComponents()->GetHitBody()->groundAttribute, 4);
    // An enemy's key is the point id of its row. The 812 enemy is the last of the four, since the
    // rows after it made no actor.
    EXPECT_EQ(Manager().FindEnemyByKey(812), Manager().GetOthers()[3]);

    // Every enemy's model and its second one are pinned for the quest.
    const CResource* second = g_chrModelManager->Find("c0101");
    // The row that uses c0101 stands in stretch 2 and has not spawned, so this reference comes
    // from registering the kinds of all rows and not from a living enemy. Dropping the
    // registration must therefore release exactly one.
    const int16_t pinned = second->GetRefCount();
    EXPECT_TRUE(Manager().AreArrangeKindsRegistered());
    Manager().UnregisterArrangeKinds();
    EXPECT_EQ(second->GetRefCount(), pinned - 1);
    EXPECT_FALSE(Manager().AreArrangeKindsRegistered());
}

// No part carries 999, so no cat is made and the stretch is looked up around x 0, which lies
// between -4 and 19.5. The enemy at -4 appears and the one at 30 does not. The party row still
// counts as a slot: one plus two enemy rows gives three.
TEST_F(QuestSpawnTest, APartyRowWithoutItsPointPutsTheStretchAroundTheOrigin)
{
    Arrange({ArrangeRow(1, 999, 0), ArrangeRow(2, 810, kEnemy), ArrangeRow(2, 813, kEnemy)});
    Spawn();
    EXPECT_EQ(Manager().GetSlotCount(), 3u);
    EXPECT_EQ(Manager().GetParty().Count(), 0u);
    EXPECT_EQ(EnemyXs(), (std::vector<float>{-4.0f}));
}

TEST_F(QuestSpawnTest, TheNextStretchReplacesTheEnemiesAndPutsThePartyAtItsEdge)
{
    Arrange({ArrangeRow(1, 800, 0), ArrangeRow(1, 800, 1), ArrangeRow(2, 810, kEnemy), ArrangeRow(2, 811, kEnemy),
             ArrangeRow(2, 813, kEnemyTwoModels)});
    Spawn();
    ASSERT_EQ(EnemyXs(), (std::vector<float>{-4.0f, 10.0f}));
    CActor* first = Manager().GetOthers()[0];
    // The handle is taken now because the actor is gone after the change and its pointer can no
    // longer be used; resolving the handle to null is how the removal is checked.
    const uint32_t firstHandle = first->GetHandle();
    // This pointer is read again after the change, which relies on the party being moved and not
    // created anew.
    CCharacterStatus* cat = Manager().GetParty()[0]->GetRef()->GetStatus();
    // The offset is added to the x of the entry point, so this cat has to end at 22 + 1.5 = 23.5.
    cat->stageEdgeOffset = 1.5f;
    // The cat spawned with y 0.25 and z -0.5. Other values here show that the change keeps the
    // current height and depth instead of going back to those of a point.
    cat->position[1] = 0.75f;
    cat->position[2] = -2.0f;
    const int32_t cursor = CStage::Get()->GetRoute().GetCurrentIndex();

    // Part 601 stands at x 22, inside 20 to 62, so the enemies are chosen anew for that range.
    // They come in row order, 811 before 813, which is why 40 precedes 30 in the list.
    Manager().EnterQuestSection(601);

    EXPECT_EQ(CStage::Get()->GetRoute().GetCurrentIndex(), cursor + 1);
    EXPECT_EQ(Manager().GetSectionChangeCount(), 1);
    EXPECT_EQ(Manager().Resolve(firstHandle), nullptr);
    // The twin id's first part in stretch 2 is the one at 40.
    EXPECT_EQ(EnemyXs(), (std::vector<float>{40.0f, 30.0f}));
    EXPECT_EQ(Manager().GetParty().Count(), 2u);
    EXPECT_FLOAT_EQ(cat->position[0], 22.0f + 1.5f);
    EXPECT_EQ(cat->position[1], 0.75f);
    EXPECT_EQ(cat->position[2], -2.0f);
    // A quarter turn about the y axis, in radians.
    EXPECT_FLOAT_EQ(cat->rotation[1], 1.5707964f);

    // A point without a part only moves the cursor on.
    Manager().EnterQuestSection(4242);
    EXPECT_EQ(CStage::Get()->GetRoute().GetCurrentIndex(), cursor + 2);
    EXPECT_EQ(Manager().GetSectionChangeCount(), 1);
    EXPECT_EQ(EnemyXs().size(), 2u);
}

// Three separate reasons to ignore the call, each tried with the other two out of the way.
TEST_F(QuestSpawnTest, NoSectionChangeOnAGuestOutsideTheFieldOrWithoutAStage)
{
    Arrange({ArrangeRow(1, 800, 0), ArrangeRow(2, 810, kEnemy)});
    Spawn();
    const int32_t cursor = CStage::Get()->GetRoute().GetCurrentIndex();
    // A member slot other than 0 in an active multiplayer session makes this machine a guest.
    // Neither the cursor nor the enemies may change then.
    CNetMember self;
    self.slot = 1;
    AdhocLocal().self = &self;
    AdhocLocal().multiplayerActive = true;
    Manager().EnterQuestSection(601);
    // Ends the guest state, so that the next two checks do not pass merely because of it; self is
    // also a local that must not stay referenced.
    AdhocLocal() = {};
    EXPECT_EQ(CStage::Get()->GetRoute().GetCurrentIndex(), cursor);
    EXPECT_EQ(EnemyXs(), (std::vector<float>{-4.0f}));

    CStage::Destroy();
    Manager().EnterQuestSection(601);
    EXPECT_EQ(Manager().GetSectionChangeCount(), 0);

    // With a stage present again and no session, the area mode is the only thing left that can
    // stop the change. The fresh stage starts its cursor at the same index, so the old value can
    // be compared.
    MakeStage();
    Manager().Spawn(&m_map, 100, kSceneModeArea, -1, -1);
    Manager().EnterQuestSection(601);
    EXPECT_EQ(CStage::Get()->GetRoute().GetCurrentIndex(), cursor);
}

// Each party row looks up the member that owns its slot: our own gives a local player, another
// member's a remote copy, and -1 gives nothing. On a guest the enemies are remote copies too.
TEST_F(QuestSpawnTest, ASharedQuestMakesCopiesForOtherMembersAndNothingForAnEmptySlot)
{
    Arrange({ArrangeRow(1, 800, 0), ArrangeRow(1, 800, 1), ArrangeRow(1, 800, 2), ArrangeRow(2, 810, kEnemy),
             ArrangeRow(2, 813, kEnemy)});
    // Slot 2 gets a valid cat, so that its missing owner is the only reason why the third row
    // makes nothing.
    GetGameData()->GetPartyRecord().GetStock().SetPartyEntry(2, PartyEntry{kCatB, 0, 0, 255});
    ASSERT_TRUE(GetGameData()->EnterSharedPlay());
    CSessionBlock* block = GetGameData()->GetSessionBlock();
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->GetSlotTable(), nullptr);
    const int32_t members[] = {1, 0, -1};  // slot 0 is ours (member 1), slot 1 the host's
    for (int32_t j = 0; j < 3; ++j)
        block->GetSlotTable()->SetEntry(j, &members[j]);
    // AdhocLocal keeps the addresses of these two, so they have to live until the last call of the
    // test; TearDown clears the pointers.
    CNetMember host, self;
    self.slot = 1;
    AdhocLocal().host = &host;
    AdhocLocal().self = &self;
    AdhocLocal().multiplayerActive = true;
    Spawn();

    ASSERT_EQ(Manager().GetParty().Count(), 2u);
    EXPECT_NE(dynamic_cast<CQuestPlayer*>(Manager().GetParty()[0]), nullptr);
    EXPECT_NE(dynamic_cast<CRemoteQuestPlayer*>(Manager().GetParty()[1]), nullptr);
    ASSERT_EQ(Manager().GetOthers().Count(), 1u);
    EXPECT_NE(dynamic_cast<CRemoteEnemy*>(Manager().GetOthers()[0]), nullptr);

    // The host's section message moves the guest on: copies of the next
    // stretch's enemies, the party at its edge, the cursor on.
    CNetEventSync::Create();
    ASSERT_NE(g_netEventSync, nullptr);
    const int32_t cursor = CStage::Get()->GetRoute().GetCurrentIndex();
    Manager().EnterQuestSection(601);  // not on a guest
    EXPECT_EQ(Manager().GetSectionChangeCount(), 0);
    // Takes the x of the entry point where EnterQuestSection takes its id, and works on a guest.
    // The cursor check below expects one step in all, so the refused call before it must not have
    // moved it.
    Manager().EnterQuestSectionAt(22.0f);
    EXPECT_EQ(EnemyXs(), (std::vector<float>{30.0f}));
    EXPECT_NE(dynamic_cast<CRemoteEnemy*>(Manager().GetOthers()[0]), nullptr);
    // The edge offset was left alone here, so the cat stands exactly at the entry point.
    EXPECT_FLOAT_EQ(StatusOf(Manager().GetParty()[0])->position[0], 22.0f);
    EXPECT_EQ(g_netEventSync->sectionByte, 5);
    EXPECT_EQ(g_netEventSync->GetEnemyIndexings(), 1);
    EXPECT_EQ(CStage::Get()->GetRoute().GetCurrentIndex(), cursor + 1);
}

// Moving the party to the next stretch, on the host or on a guest, closes
// the companions' suggestion cycle.
TEST_F(QuestSpawnTest, TheNextStretchResetsTheCompanionCommands)
{
    Arrange({ArrangeRow(1, 800, 0), ArrangeRow(2, 810, kEnemy), ArrangeRow(2, 813, kEnemy)});
    Spawn();
    CAiCommandManager* commands = CAiCommandManager::Create();
    ASSERT_NE(commands, nullptr);
    commands->Update(0.1f);  // without balloons the cycle is ready at once
    ASSERT_EQ(commands->GetState(), CAiCommandManager::kStateReady);
    Manager().EnterQuestSection(601);
    EXPECT_EQ(Manager().GetSectionChangeCount(), 1);
    EXPECT_EQ(commands->GetState(), CAiCommandManager::kStateIdle);
    // Makes the cycle ready once more, so that the second way into a stretch is seen to reset it
    // by itself.
    commands->Update(0.1f);
    ASSERT_EQ(commands->GetState(), CAiCommandManager::kStateReady);
    Manager().EnterQuestSectionAt(22.0f);
    EXPECT_EQ(commands->GetState(), CAiCommandManager::kStateIdle);
    CAiCommandManager::Destroy();
}

// The AI reads a quest cat's hit counters as its mark bytes and clears
// them; a party cat has no roster key (only the enemy kinds carry one).
TEST_F(QuestSpawnTest, TheAiSeesAQuestCatsHitCountersAsItsMarkBytes)
{
    Arrange({ArrangeRow(1, 800, 0)});
    Spawn();
    ASSERT_EQ(Manager().GetParty().Count(), 1u);
    CActor* cat = Manager().GetParty()[0];
    IAiCharacters* ai = GetAiCharacters();
    ASSERT_NE(ai, nullptr);
    // Different counts at indices 2 and 0 show that each counter is read by its own index, and
    // later that clearing one leaves the other.
    cat->GetRef()->IncrementCompanionCounter(2);
    cat->GetRef()->IncrementCompanionCounter(2);
    cat->GetRef()->IncrementCompanionCounter(0);
    EXPECT_EQ(ai->GetMarkByte(cat, 2), 2);
    EXPECT_EQ(ai->GetMarkByte(cat, 0), 1);
    EXPECT_EQ(ai->GetMarkByte(cat, 4), 0);
    ai->ClearMarkByte(cat, 2);
    EXPECT_EQ(ai->GetMarkByte(cat, 2), 0);
    EXPECT_EQ(ai->GetMarkByte(cat, 0), 1);
    EXPECT_EQ(ai->GetRosterKey(cat), -1);
}

}  // namespace

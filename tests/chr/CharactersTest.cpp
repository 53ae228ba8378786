/*
 * Exercises villagers, enemies and players end to end: parameter rows and cached files go in, a
 * character comes out, and its script, flags, reference counts and heap use are compared with
 * fixed numbers. One fixture builds the rows, the cached models and binders and the character
 * manager, and its Make helper runs creation with cleanup on failure. Tests then drive a character
 * by hand through Update, or hand it to the manager and let Spawn and Update reach it. Much of the
 * state is global, such as the action event table, the pad reader, the village services and the
 * spawn callbacks, so whatever replaces it has to put it back. Smaller tests check hit shapes,
 * controllers and the empty actor reference.
 */
#include "ai/AiActorBrain.h"
#include "ai/AiManager.h"
#include "chr/CharacterTestSupport.h"
#include "chr/actor/ActionDispatch.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "graphics/GameModel.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/actor/MarkerEffectPart.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/EventSlotsPart.h"
#include "gamedata/GameData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "chract/ActionFileWriter.h"
#include "field/FieldInteraction.h"
#include "field/TalkManager.h"
#include "field/TalkTestScripts.h"
#include "foundation/memory/HeapAlloc.h"
#include "param/ParamWriter.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FileDataManager.h"
#include "resource/ParamManager.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxTestEffects.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"
#include "village/VillageServices.h"
#include "village/rules/SharedRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// One letter is added per begin or end call, so the string shows both how many calls came and in
// which order. SetUp clears it; a test that looks at a later step clears it again first.
std::string g_log;

// These two have the signature of the action event rows and ignore their arguments. SetUp puts
// them in the first and third place of each row, with a null handler between them.
void LogBegin(const CActionBlock&, CCharacterLoaderBase*, CActorComponents*, CKindDataHolder*) { g_log += "B"; }
void LogEnd(const CActionBlock&, CCharacterLoaderBase*, CActorComponents*, CKindDataHolder*) { g_log += "E"; }

// What the spawn-effect test hands to its spawn callback. The callback captures nothing, so it
// reads a static of this type. The params pointer is borrowed and has to outlive the Spawn call.
struct CCharactersTestSpawn
{
    const CCharacterSpawnParams* params = nullptr;
    std::vector<int32_t> ids;
};

// Row numbers and cached names are shared by the tests below. The fixture's own hold counts as one
// reference, so a count of 1 on a cached file means that no character holds it, and 2 means that
// one does.
class CharactersTest : public chrtest::CharacterTest
{
protected:
    // The order matters: the tables and files have to be there before a character is made, and the
    // free size is read last so that it already includes what the fixture itself takes from the
    // heap.
    void SetUp() override
    {
        CharacterTest::SetUp();
        if (HasFatalFailure())
            return;
        CParamWriter rows;
        // Row 100: a villager of action 1001; row 101 the same without an
        // action file.
        rows.AddRow(100, chrtest::VillagerRow(1001));
        // Action file -1 makes the loader skip the script, which is how LoaderKeys gets a villager
        // without an action-script player.
        rows.AddRow(101, chrtest::VillagerRow(-1));
        // Row 102: a quest cat (kind 3) of whole model 100; row 103: binder
        // number 0 (the player model variant's); row 0: the player.
        CParamRowBuilder quest(164);
        quest.U8(0, 3).S16(46, 100).S16(44, 100).S16(34, -1);
        rows.AddRow(102, quest.Bytes());
        CParamRowBuilder variant(164);
        variant.U8(0, 3).S16(16, 1001).S16(44, 0);
        rows.AddRow(103, variant.Bytes());
        CParamRowBuilder player(164);
        player.U8(0, 0).S16(16, -1).S16(44, 100).F32(128, 1.0f);
        rows.AddRow(0, player.Bytes());
        // Row 104: a villager (kind 2) that follows partner 101.
        CParamRowBuilder follower(164);
        // Offset 160 holds a 32-bit partner number, which ends exactly at byte 164, the size of
        // the row. A shorter row would leave that field outside it.
        follower.U8(0, 2).S16(16, 1001).S16(44, 100).F32(20, 0.3f).F32(128, 1.0f).S32(160, 101);
        rows.AddRow(104, follower.Bytes());
        AttachTable(2, rows);
        // EnemyParam row 200: 10 hit points, action 1002, scale 2.
        CParamWriter enemies;
        // The last field written here is 16 bits at offset 130, so the row needs the full 132
        // bytes. Row 200 is the one enemy row; an enemy with id 201 therefore finds none.
        CParamRowBuilder enemy(132);
        enemy.S16(8, 10).S32(76, 1002).F32(124, 2.0f).S16(130, -1);
        enemies.AddRow(200, enemy.Bytes());
        AttachTable(3, enemies);
        // JobParam row 12 only: action 1001, alternative 1002.
        CParamWriter jobs;
        CParamRowBuilder job(124);
        // Job 12 is the one row present, so that a character with another job number shows the
        // fallback to it. MoreLoaderKeys does this with job 55 and expects action file 1001.
        job.S16(4, 1001).S16(6, 1002);
        jobs.AddRow(12, job.Bytes());
        AttachTable(82, jobs);
        // The loader finds models and binders by these names, so they must match what it formats
        // from the rows: number 100 becomes "c0100" and, for a villager's binder, "c0100_00". The
        // model "e0200" is left out, and tests that make an enemy add it themselves.
        Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "c0100");
        Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "c0000");
        Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "c0100_00");
        Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "e0200_01");
        CCharacterManager::Create();
        m_placement.position[0] = 1.0f;
        m_params.characterId = 100;
        m_params.rowId = 100;
        m_params.placePart = &m_placement;
        // The event table is global to the program. It is copied before it is overwritten, and
        // TearDown puts the copy back so that later tests see the real handlers.
        m_savedKinds = ActionEventTable;
        // With the logging handlers in every row, a state change is logged whatever action kind
        // the state has, and no real begin or end handler runs.
        for (auto& row : ActionEventTable)
            row = ActionEventRow{LogBegin, nullptr, LogEnd};
        g_log.clear();
        m_freeBefore = GetHeap(kHeapGameResource)->GetFreeSize();
    }

    // The characters' manager goes before the base class lets go of the cached files and tables,
    // because characters hold references to those files.
    void TearDown() override
    {
        ActionEventTable = m_savedKinds;
        CCharacterManager::Destroy();
        CharacterTest::TearDown();
    }

    // Builds states 0 to 3 with action kinds 10 to 13, so a state's index can be read off its
    // kind, motion and action number: kind 12 is state 2, plays motion 12 and has action number 2.
    // Named state 0 is where the script starts; named states 1 and 6 lead to states 1 and 2, which
    // the first test uses as recovery and emotion.
    static chract::ActionFile FourStates(int16_t startState)
    {
        chract::ActionFile file;
        file.named[0] = startState;
        file.named[1] = 1;
        file.named[6] = 2;
        for (int16_t kind : {int16_t(10), int16_t(11), int16_t(12), int16_t(13)}) {
            chract::State s;
            s.actionKind = kind;
            s.motionId = kind;
            // The attributes are optional and have to be given a value before the next line writes
            // through them. Tests rely on this too when they change a lock or a loop mode in the
            // returned file.
            s.attributes = chract::Attributes{};
            s.attributes->actionNumber = int16_t(kind - 10);
            file.states.push_back(s);
        }
        return file;
    }

    // Returns null both when the heap has no room and when Create refuses; in the second case the
    // half-made actor is deleted here, so the caller has nothing to clean up. On success the
    // caller must delete the actor in the heap or give it to the character manager.
    template <typename Kind>
    Kind* Make(const CCharacterSpawnParams& params, const char* name = "c0100")
    {
        Kind* actor = NewInHeap<Kind>(GetHeap(kHeapGameResource));
        if (actor != nullptr && !actor->Create(name, GetHeap(kHeapGameResource), params)) {
            DeleteInHeap(actor);
            return nullptr;
        }
        return actor;
    }

    std::array<ActionEventRow, kActionKindCount> m_savedKinds{};
    CCharacterPlacement m_placement;
    CCharacterSpawnParams m_params;
    // The heap's free size at the end of SetUp. It is a valid baseline only as long as a test has
    // cached nothing more; tests that add an action file take their own reading afterwards.
    uint32_t m_freeBefore = 0;
};

TEST_F(CharactersTest, AVillagerIsMadeFromCachedFilesAndRunsItsScript)
{
    CacheActionFile(1001, FourStates(3));
    // Read after the action file is cached, since that file stays in the heap until TearDown and
    // would otherwise look like a leak of the villager.
    const uint32_t freeBefore = GetHeap(kHeapGameResource)->GetFreeSize();
    CVillager* villager = Make<CVillager>(m_params);
    ASSERT_NE(villager, nullptr);
    CActorComponents* parts = villager->GetComponents();
    // Every villager can be lifted and carried, has event slots and an
    // emotion part; without a motion set there is no event listener.
    for (int32_t slot : {0, 3, 4, 6, 7, 9, 10, 11, 15, 16, 32, 35})
        EXPECT_TRUE(parts->HasPart(slot)) << slot;
    for (int32_t slot : {1, 2, 5, 17, 26})
        EXPECT_FALSE(parts->HasPart(slot)) << slot;
    EXPECT_EQ(parts->frameEventValueB, -1);
    EXPECT_EQ(parts->frameEventValueA, 0);
    const CCharacterStatus& status = *villager->GetRef()->GetStatus();
    EXPECT_EQ(status.flags, kStatusMatrixFromRecord | kStatusFriendly | kStatusShown);
    EXPECT_FLOAT_EQ(status.position[0], 1.0f);
    // One reference is the fixture's and the other the villager's loader's. After the villager is
    // deleted the count has to be back at 1.
    EXPECT_EQ(g_chrActionManager->Find("0001001")->GetRefCount(), 2);

    // Variant 0 with named state 0 = 3: state 0 is left, state 3 entered.
    CActionScriptPlayer* player = parts->GetActionScriptPlayer();
    EXPECT_EQ(player->GetChangeCounter(), 0);
    villager->Update(1.0f / 30);
    // The script is set up in state 0 and named state 0 asks for state 3, so the first update ends
    // the one and begins the other. The end comes first although state 0 was not begun through the
    // log.
    EXPECT_EQ(g_log, "EB");
    EXPECT_EQ(player->GetCurrentState(), 3);
    EXPECT_EQ(player->GetCurrentActionId(), 13);
    EXPECT_EQ(player->GetChangeCounter(), 1);
    EXPECT_EQ(villager->GetRef()->GetActionState(), 3);

    // The emotion state re-enters itself; recovery from recovery does nothing.
    player->SetRequestedState(2);
    villager->Update(0.0f);
    // Cleared only after the request for state 2 has been carried out, so that the log below holds
    // nothing but the re-entry of state 2 into itself.
    g_log.clear();
    EXPECT_TRUE(player->RequestEmotionState());
    villager->Update(0.0f);
    EXPECT_EQ(g_log, "EB");
    EXPECT_EQ(player->GetCurrentState(), 2);
    player->SetRequestedState(1);
    villager->Update(0.0f);
    EXPECT_FALSE(player->RequestRecoveryState());

    DeleteInHeap(villager);
    EXPECT_EQ(g_chrActionManager->Find("0001001")->GetRefCount(), 1);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), freeBefore);
}

// What events wait on: the action is over once the script has taken its
// request and the state holds no lock (the villager has no motion to run).
TEST_F(CharactersTest, TheActionIsFinishedOnceTheRequestIsTakenAndNoLockHolds)
{
    chract::ActionFile file = FourStates(3);
    // The lock is put on state 2 and not on start state 3. The same villager can then show a
    // finished action in state 3 and an unfinished one after moving to state 2.
    file.states[2].attributes->lock = 1;
    CacheActionFile(1001, file);
    CVillager* villager = Make<CVillager>(m_params);
    ASSERT_NE(villager, nullptr);
    const CActorRef& ref = *villager->GetRef();
    EXPECT_TRUE(ref.QueryMainPart());
    EXPECT_FALSE(ref.IsActionFinished());  // the start state is still asked for
    villager->Update(1.0f / 30);
    EXPECT_TRUE(ref.IsActionFinished());
    villager->GetComponents()->GetActionScriptPlayer()->SetRequestedState(2);
    // The request alone makes the action unfinished, before an update has taken it. An event that
    // asks for a state and tests at once is therefore not answered by the old state.
    EXPECT_FALSE(ref.IsActionFinished());
    villager->Update(1.0f / 30);
    EXPECT_FALSE(ref.IsActionFinished());  // state 2 holds its lock
    DeleteInHeap(villager);
}

// Covers a failure inside the loader and one after it. In both cases the reference counts and the
// free size have to return to what they were, which shows that the references already taken were
// given back.
TEST_F(CharactersTest, AFailedCreateDeletesOnlyWhatItMade)
{
    // No action file 1001 in the cache: the loader fails at its last step.
    EXPECT_EQ(Make<CVillager>(m_params), nullptr);
    EXPECT_EQ(g_chrModelManager->Find("c0100")->GetRefCount(), 1);
    EXPECT_EQ(g_chrAnimBinderManager->Find("c0100_00")->GetRefCount(), 1);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), m_freeBefore);
    // No placement: setup fails after the loader took its references.
    CacheActionFile(1001, FourStates(3));
    const uint32_t freeBefore = GetHeap(kHeapGameResource)->GetFreeSize();
    // A copy, so that the shared parameters keep their placement.
    CCharacterSpawnParams unplaced = m_params;
    unplaced.placePart = nullptr;
    EXPECT_EQ(Make<CVillager>(unplaced), nullptr);
    EXPECT_EQ(g_chrActionManager->Find("0001001")->GetRefCount(), 1);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), freeBefore);
}

TEST_F(CharactersTest, LoaderKeys)
{
    // Action id -1 loads nothing; the villager has no action-script player.
    CCharacterSpawnParams noScript = m_params;
    // Both ids are changed together, since row 101 differs from row 100 in its action file alone.
    noScript.characterId = noScript.rowId = 101;
    CVillager* villager = Make<CVillager>(noScript);
    ASSERT_NE(villager, nullptr);
    EXPECT_EQ(villager->GetLoader()->GetAction(), nullptr);
    EXPECT_FALSE(villager->GetComponents()->HasPart(kSlotActionScript));
    EXPECT_FALSE(villager->GetComponents()->IsBusy());
    EXPECT_EQ(villager->GetRef()->GetActionState(), 0);
    DeleteInHeap(villager);

    // An enemy's binder ends in 01; without its EnemyParam row it has no
    // action file and is still made.
    CCharacterSpawnParams enemy;
    // There is no enemy row 201, so no action number is found and the loader goes on without a
    // script. The villager in AFailedCreateDeletesOnlyWhatItMade is different: its row names a
    // file that is not cached, and that is a failure.
    enemy.characterId = 201;
    enemy.placePart = &m_placement;
    Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "e0200");
    CEnemy* made = Make<CEnemy>(enemy, "e0200");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetLoader()->GetAnimBinder(), g_chrAnimBinderManager->Find("e0200_01"));
    EXPECT_EQ(made->GetLoader()->GetAction(), nullptr);
    DeleteInHeap(made);

    // A name that does not fit a key is refused, not cut.
    EXPECT_EQ(Make<CEnemy>(enemy, "e0200_and_a_long_tail"), nullptr);
    char key[16];
    // Sixteen characters and the terminator need 17 bytes and are refused; the fifteen of the next
    // line fill the 16 bytes exactly. Cutting the name instead could produce the key of another
    // file.
    EXPECT_FALSE(FormatCharacterKey(key, "%s", "0123456789abcdef"));
    EXPECT_TRUE(FormatCharacterKey(key, "%s", "0123456789abcde"));
}

// A pin set remembers which names it really took a reference on. Without that, unpinning a name
// that was cached after the failed pin would drop a reference belonging to someone else.
TEST_F(CharactersTest, PinsReleaseOnlyWhatTheyTook)
{
    CCharacterFilePins pins;
    pins.Pin(g_chrModelManager, "c0999");  // not cached: nothing
    Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "c0999");
    // The name is in the cache by now, but the earlier Pin found nothing and took nothing, so this
    // has to leave the fixture's single reference alone.
    pins.Unpin(g_chrModelManager, "c0999");
    EXPECT_EQ(g_chrModelManager->Find("c0999")->GetRefCount(), 1);
    pins.Pin(g_chrModelManager, "c0999");
    EXPECT_EQ(g_chrModelManager->Find("c0999")->GetRefCount(), 2);
    pins.Unpin(g_chrModelManager, "c0999");
    EXPECT_EQ(g_chrModelManager->Find("c0999")->GetRefCount(), 1);
}

// The flags are the input and the rest is the expected answer. When hasShape is false the
// remaining numbers are not compared and are just filled with zero.
struct ShapeCase
{
    const char* name;
    uint16_t flags;
    bool hasShape;
    int32_t kind;
    int32_t mask;
    int32_t kind2;
    int32_t mask2;
};

// It needs neither heap nor managers, because the choice of shape is made from a status object
// alone.
class HitShapeTest : public ::testing::TestWithParam<ShapeCase>
{};

TEST_P(HitShapeTest, ByStatusFlags)
{
    CVillagerStatus status;
    status.flags = GetParam().flags;
    const CHitShapeChoice c = SelectHitShape(status);
    EXPECT_EQ(c.hasShape, GetParam().hasShape);
    if (!c.hasShape)
        return;
    EXPECT_EQ(c.kind, GetParam().kind);
    EXPECT_EQ(c.mask, GetParam().mask);
    EXPECT_EQ(c.kind2, GetParam().kind2);
    EXPECT_EQ(c.mask2, GetParam().mask2);
}

// The cases differ by single bits where that helps. Flags 0x25 and 0x27 differ in bit 0x2, which
// changes kind 1 with mask 0x1463 into kind 0 with mask 0x467 and adds a second shape, 11 with
// mask 0x1000. Adding bit 0x8 to 0x25 gives 0x2D, which takes kind 2. Flags 0x601 carry 0x400
// where 0xA01 carries 0x800, and get no shape.
INSTANTIATE_TEST_SUITE_P(Cases, HitShapeTest,
                         ::testing::Values(ShapeCase{"villager", 0x25, true, 1, 0x1463, 0, 0},
                                           ShapeCase{"village_player", 0x27, true, 0, 0x467, 11, 0x1000},
                                           ShapeCase{"enemy_without_sensor", 0x41, true, 3, 0x80, 0, 0},
                                           ShapeCase{"quest_player", 0x47, true, 0, 0x180, 0, 0},
                                           ShapeCase{"network_copy", 0x2D, true, 2, 0x461, 0, 0},
                                           ShapeCase{"pig", 0xA01, true, 0, 0x14EB, 0, 0},
                                           ShapeCase{"rider", 0x601, false, 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(CharactersTest, ControllerCases)
{
    // The reference has no parts, status or components behind it, so the commands below come from
    // the controllers' own fields.
    CActorRef ref(0, nullptr, nullptr, nullptr, nullptr);
    CVillagePlayerController player;
    player.SetTarget(5);
    player.Update(ref, 0.1f);
    EXPECT_EQ(player.command, 0x4001000u);

    CVillagerController villager;
    villager.SetRequestA();
    villager.SetTarget(3);
    villager.Update(ref, 0.1f);
    EXPECT_EQ(villager.command, 0x4001000u);
    villager.ClearTarget();
    villager.ClearRequestA();
    villager.command = 0x40;
    // The keep value saves the command through one update: 0x40 survives the first and is cleared
    // by the second. Command codes put in from outside can last for exactly the frame that needs
    // them.
    villager.keep = 1;
    villager.Update(ref, 0.1f);
    EXPECT_EQ(villager.command, 0x40u);
    villager.Update(ref, 0.1f);
    EXPECT_EQ(villager.command, 0u);

    CRemoteVillagePlayerController remote;
    // A remote player's controller clears the command on its update and has no input of its own
    // that fills it again here.
    remote.command = 7;
    remote.Update(ref, 0.1f);
    EXPECT_EQ(remote.command, 0u);

    CQuestPlayerController quest;
    // From 0x1F, bits 0x4 and 0x8 are removed after the update and 0x13 is left, so those two have
    // to be asked for anew in the next frame.
    quest.command = 0x1F;
    quest.PostUpdate();
    EXPECT_EQ(quest.command, 0x13u);
}

// Kinds past the built-in ones have no controller until their maker is
// registered (the race registers 7 to 9); the built-in kinds keep theirs.
TEST_F(CharactersTest, ControllerKindsPastTheBuiltInOnesComeFromTheirMakers)
{
    // Static, so that the maker can write to it without a capture. It records the last controller
    // the maker produced, which tells a registered maker's controller from a built-in one.
    static CCharacterController* s_made = nullptr;
    const CKindDataHolder::ControllerMaker maker = [](CHeap* heap) -> CCharacterController* {
        s_made = NewInHeap<CQuestPlayerController>(heap);
        return s_made;
    };
    CKindDataHolder holder(GetHeap(kHeapGameResource));
    holder.SetKind(7);
    EXPECT_EQ(holder.Get(), nullptr);
    // Kinds 2 and 6 are built in, and kKindCount and -1 lie outside the table. Registering for
    // them must change nothing; s_made staying null below shows that the maker was not called for
    // kind 2.
    for (const int32_t kind : {2, 6, CKindDataHolder::kKindCount, -1})
        CKindDataHolder::SetControllerMaker(kind, maker);
    holder.SetKind(2);
    EXPECT_NE(dynamic_cast<CVillagerController*>(holder.Get()), nullptr);
    EXPECT_EQ(s_made, nullptr);
    CKindDataHolder::SetControllerMaker(7, maker);
    holder.SetKind(7);
    EXPECT_NE(holder.Get(), nullptr);
    EXPECT_EQ(holder.Get(), s_made);
    // The makers are kept outside the holder and would outlast this test. The removal also shows
    // that SetKind looks the maker up again, since the same holder then gets no controller for
    // kind 7.
    CKindDataHolder::SetControllerMaker(7, nullptr);
    holder.SetKind(7);
    EXPECT_EQ(holder.Get(), nullptr);
}

TEST_F(CharactersTest, KindsSetTheirHeadingAndScale)
{
    CacheActionFile(1001, FourStates(3));
    m_placement.rotation[1] = 0.5f;
    // The placement's scale of 3 is set to show that it is not used: the villager takes scale 1
    // from its row, while its heading does come from the placement.
    m_placement.scale[0] = 3.0f;
    CVillager* villager = Make<CVillager>(m_params);
    ASSERT_NE(villager, nullptr);
    EXPECT_FLOAT_EQ(villager->GetRef()->GetStatus()->spawnHeading, 0.5f);
    EXPECT_FLOAT_EQ(villager->GetRef()->GetStatus()->scale[0], 1.0f);  // the row's scale
    auto* box = static_cast<CVillagerStatus*>(villager->GetRef()->GetStatus());
    EXPECT_EQ(box->boxMax[0], 0.0f);  // no bounds data: a zero box
    DeleteInHeap(villager);
}

// Script and event code may ask a character that lacks a part, so each query has a fixed answer.
// The defaults are not uniform: a missing motion counts as finished, but a missing script does not
// count as a finished action, and handles and ids mostly answer -1 while states answer 0.
TEST(ActorRefTest, WithoutPartsEveryOperationAnswersItsDefault)
{
    CActorRef ref(0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(ref.IsActive());
    EXPECT_FALSE(ref.IsActionNumber(0));
    EXPECT_EQ(ref.GetActionState(), 0);
    EXPECT_EQ(ref.GetActionStateId(), 0);
    EXPECT_FALSE(ref.SetActionMode(3));
    EXPECT_FALSE(ref.RequestFaintState());
    EXPECT_FALSE(ref.RequestHoldState());
    EXPECT_TRUE(ref.IsMotionFinished());
    EXPECT_FALSE(ref.IsActionFinished());
    EXPECT_FALSE(ref.QueryMainPart());
    EXPECT_EQ(ref.GetMotionId(), 0);
    EXPECT_FALSE(ref.SetEmotion(1108));
    EXPECT_EQ(ref.GetEmotionId(), -1);
    EXPECT_EQ(ref.GetMoodId(), -1);
    EXPECT_EQ(ref.GetLiftState(), 0);
    EXPECT_EQ(ref.GetHeldItemHandle(), -1);
    EXPECT_EQ(ref.GetLinkHandle(), -1);
    EXPECT_FALSE(ref.IsActionState11To13());
    EXPECT_FALSE(ref.Revive());
    EXPECT_FALSE(ref.ApplyRemoteStamina(-1));
    EXPECT_EQ(ref.FindDropTriggerSlot(4), -1);
    EXPECT_EQ(ref.GetFrameEventValueB(), -1);
    EXPECT_EQ(ref.GetFrameEventValueA(), 0);
    EXPECT_EQ(ref.GetKindData(), nullptr);
    EXPECT_FALSE(ref.HasKindValue());
    Vector4 head;
    EXPECT_FALSE(ref.GetHeadPosition(&head));
    EXPECT_EQ(head.y, 0.0f);
    // These calls return nothing; the check is that they get through without the parts they would
    // act on.
    ref.SetRequestedState(2);
    ref.PlaySpawnEffect();
    ref.StopLoopingSounds();
}

TEST_F(CharactersTest, ManagerDistanceClassesAndCounter)
{
    CreateCameraManager();
    CGameCamera* camera = g_cameraManager->CreateSceneCamera(0.1f, 100.0f);
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(g_cameraManager->GetActiveCamera(), camera);
    // With the eye at the origin, a character's x position is its distance from the camera, so the
    // table below can list distances directly.
    camera->eye = Vector4{0, 0, 0, 1};
    CCharacterManager* manager = CCharacterManager::Get();
    ASSERT_TRUE(manager->PrepareSpawn(8, GetHeap(kHeapGameResource)));
    CacheActionFile(1001, FourStates(3));
    struct Case
    {
        float distance;
        uint8_t updateClass;
        uint8_t far;
    };
    // The limits belong to the nearer class: 8.0 is still class 0 and 8.001 is class 1; 20.0 is
    // still class 1 and 20.001 is class 3. The far flag changes separately, inside class 1: it is
    // 0 at 8.001 and 1 at 15.001.
    const Case cases[] = {{8.0f, 0, 0}, {8.001f, 1, 0}, {15.001f, 1, 1}, {20.0f, 1, 1}, {20.001f, 3, 1}};
    std::vector<CActor*> actors;
    for (const Case& c : cases) {
        m_placement.position[0] = c.distance;
        CVillager* v = Make<CVillager>(m_params);
        ASSERT_NE(v, nullptr);
        ASSERT_NE(manager->AddCharacter(v), kNoHandle);
        actors.push_back(v);
    }
    EXPECT_EQ(manager->GetParty().Count(), 5u);
    manager->SetForceUpdateThisFrame(true);
    // This update is forced, and a forced update gives class 0 to everyone. The second one is not
    // forced and sets the classes that are compared.
    manager->Update(0.0f);  // every script enters its start state
    manager->Update(0.0f);
    for (size_t i = 0; i < actors.size(); ++i) {
        EXPECT_EQ(actors[i]->GetRef()->GetStatus()->updateClass, cases[i].updateClass) << i;
        EXPECT_EQ(actors[i]->GetRef()->GetStatus()->farFlag, cases[i].far) << i;
    }
    // Not shown at the last drawing: not updated, unless forced; forced,
    // everyone is updated and every class is 0.
    for (CActor* a : actors)
        a->GetRef()->GetStatus()->flags &= uint16_t(~kStatusShown);
    // (An update shows as the script's time in state.)
    auto timeOf = [](CActor* a) { return a->GetComponents()->GetActionScriptPlayer()->GetTimeInState(); };
    // The times are kept per character, because the check is for no change at all in the next
    // update, not for a particular value.
    std::vector<float> times;
    for (CActor* a : actors)
        times.push_back(timeOf(a));
    manager->Update(0.25f);
    for (size_t i = 0; i < actors.size(); ++i)
        EXPECT_EQ(timeOf(actors[i]), times[i]) << i;
    // The force flag lasts for one update. It was set before the first one and had lapsed by the
    // update just above, so it has to be set again here.
    manager->SetForceUpdateThisFrame(true);
    manager->Update(0.25f);
    for (size_t i = 0; i < actors.size(); ++i) {
        EXPECT_EQ(actors[i]->GetRef()->GetStatus()->updateClass, 0) << i;
        EXPECT_EQ(timeOf(actors[i]), times[i] + 0.25f) << i;
    }
    // Four updates have run so far, two at the start and two with a step of 0.25.
    EXPECT_EQ(manager->GetFrameCounter(), 4);
    // The loop runs 251 times, for 4 to 254, which makes 255 updates in all. The counter is then
    // 0, so it wraps after 254 and does not reach 255.
    for (int i = 4; i < 255; ++i)
        manager->Update(0.0f);
    EXPECT_EQ(manager->GetFrameCounter(), 0);

    // Lookups in slot order; removal leaves neither list holding it.
    EXPECT_EQ(manager->FindHandleByCharacterId(100), int32_t(actors[0]->GetHandle()));
    // Removal has to take the character out of both the party and the handle lookup. The second
    // villager has the same character id, so the search then moves on to it instead of failing.
    manager->RemoveCharacter(actors[0]);
    EXPECT_EQ(manager->GetParty().IndexOf(actors[0]), -1);
    EXPECT_EQ(manager->FindHandleByCharacterId(100), int32_t(actors[1]->GetHandle()));
    CCharacterManager::Destroy();
    DestroyCameraManager();
}

// A damaged file is refused when it enters the cache, so the script player can follow the file's
// blocks without testing their bounds. The refused file is not listed, and a villager that needs
// it cannot be made.
TEST_F(CharactersTest, TheCacheRefusesAFileWhoseBlocksLeaveIt)
{
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(chract::Write(FourStates(3), &image, &error));
    image.resize(image.size() - 8);  // the last attribute block is cut
    WriteHostFile("ChrAct2/0001001.ca2", image);
    // Capturing starts right before Acquire, so that the exact comparison below sees the one
    // refusal message and nothing else.
    testing::internal::CaptureStderr();
    EXPECT_EQ(g_chrActionManager->Acquire("host0:/ChrAct2/0001001.ca2", "0001001", true), nullptr);
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line, "ca2: action file 0001001 refused: attributes past the end\n");
    EXPECT_EQ(Make<CVillager>(m_params), nullptr);
}

// The enemy (a combatant with 10 hit points) runs state 0, whose attribute
// bytes A to D let the command codes request named states 17 to 20.
struct ReactionCase
{
    // The code is shifted left by four bits before it goes into the command, so code 450 is
    // written as 7200 and the low four bits stay zero.
    uint32_t code;
    int8_t a, b, c, d;
    int32_t expectedRequest;
};

// The fixture is already a test class, so the parameters come through WithParamInterface.
// TestWithParam would bring in a second test base.
class CommandReactionTest : public CharactersTest, public ::testing::WithParamInterface<ReactionCase>
{};

TEST_P(CommandReactionTest, RequestsItsNamedState)
{
    chract::ActionFile file = FourStates(0);
    file.states[0].attributes->commandA = GetParam().a;
    file.states[0].attributes->commandB = GetParam().b;
    file.states[0].attributes->commandC = GetParam().c;
    file.states[0].attributes->commandD = GetParam().d;
    // Named states 17 to 20 become 1, 1, 2 and 3. Since 17 and 18 share state 1, the request alone
    // does not tell bytes A and B apart; the cases do it by setting one byte and leaving the other
    // at zero.
    for (int n = 17; n <= 20; ++n)
        file.named[size_t(n)] = int16_t(n == 17 ? 1 : n - 17);
    CacheActionFile(1002, file);
    CCharacterSpawnParams params;
    params.characterId = 200;
    params.placePart = &m_placement;
    Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "e0200");
    CEnemy* enemy = Make<CEnemy>(params, "e0200");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetRef()->GetStatus()->stamina, 10);
    EXPECT_FLOAT_EQ(enemy->GetRef()->GetStatus()->scale[1], 2.0f);
    enemy->Update(0.0f);  // enters state 0
    CActionScriptPlayer* player = enemy->GetComponents()->GetActionScriptPlayer();
    ASSERT_EQ(player->GetCurrentState(), 0);
    enemy->GetRef()->GetKindData()->command = GetParam().code << 4;
    // The command is read in PreUpdate, which leaves a request behind and does not change the
    // state yet. A request of -1 means that nothing was asked for.
    enemy->PreUpdate(0.0f);
    EXPECT_EQ(player->GetRequestedState(), GetParam().expectedRequest);
    DeleteInHeap(enemy);
}

// Code 450 with every byte set but A, and 402 with every byte set but D, show that a code listens
// to its own byte alone. Code 463 gets no answer from B although 461, 462, 464 and 465 do.
INSTANTIATE_TEST_SUITE_P(Cases, CommandReactionTest,
                         ::testing::Values(ReactionCase{450, 1, 0, 0, 0, 1}, ReactionCase{450, 0, 1, 1, 1, -1},
                                           ReactionCase{461, 0, 1, 0, 0, 1}, ReactionCase{462, 0, 1, 0, 0, 1},
                                           ReactionCase{464, 0, 1, 0, 0, 1}, ReactionCase{465, 0, 1, 0, 0, 1},
                                           ReactionCase{463, 0, 1, 0, 0, -1}, ReactionCase{400, 0, 0, 1, 0, 2},
                                           ReactionCase{470, 0, 0, 1, 0, 2}, ReactionCase{480, 0, 0, 1, 0, 2},
                                           ReactionCase{402, 0, 0, 0, 1, 3}, ReactionCase{402, 1, 1, 1, 0, -1}));

TEST_F(CharactersTest, ConditionsOfTheScript)
{
    // A negated condition of a kind without a handler passes; the same
    // transition is never taken by a network copy that is no combatant.
    chract::ActionFile file = FourStates(0);
    // State 0 leads to state 1 under one condition of kind 7, negated. With no handler the
    // condition itself does not hold, and the negation turns that into a pass.
    file.states[0].transitions = {{1, {{7, true, 1, std::nullopt}}}};
    CacheActionFile(1001, file);
    CVillager* villager = Make<CVillager>(m_params);
    ASSERT_NE(villager, nullptr);
    CActionScriptPlayer* player = villager->GetComponents()->GetActionScriptPlayer();
    villager->Update(0.0f);
    EXPECT_EQ(player->GetCurrentState(), 0);
    // The first update only enters state 0, and its transitions are tested in the next. The
    // network copy below therefore gets two updates as well; one would prove nothing.
    villager->Update(0.0f);
    EXPECT_EQ(player->GetCurrentState(), 1);
    player->SetRequestedState(0);
    villager->GetRef()->GetStatus()->flags |= kStatusNetworkCopy;
    villager->Update(0.0f);
    villager->Update(0.0f);
    EXPECT_EQ(player->GetCurrentState(), 0);
    DeleteInHeap(villager);
}

// Kinds 56 and 57 of a villager read the notice bits of the village's local
// player (the manager's local player handle).
TEST_F(CharactersTest, NoticeConditionsOfAVillagerReadTheLocalPlayer)
{
    CacheActionFile(1001, FourStates(0));
    CacheActionFile(0, FourStates(0));
    CCharacterManager* manager = CCharacterManager::Get();
    ASSERT_TRUE(manager->PrepareSpawn(4, GetHeap(kHeapGameResource)));
    CVillager* villager = Make<CVillager>(m_params);
    CCharacterSpawnParams own = m_params;
    own.characterId = own.rowId = 0;
    CVillagePlayer* player = Make<CVillagePlayer>(own, "c0000");
    ASSERT_NE(villager, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(manager->AddCharacter(villager), kNoHandle);
    const EntityHandle handle = manager->AddCharacter(player);
    ASSERT_NE(handle, kNoHandle);
    // Calls the condition directly with the villager's own parts, so the answer does not depend on
    // a state or a transition of its script.
    auto test = [&](int32_t kind) {
        return DispatchActionCondition(kind, {}, villager->GetLoader(), villager->GetComponents(),
                                       villager->GetKindData(), 0.0f);
    };
    // The notice bit is set before the manager knows its local player. The first answer is 0 for
    // lack of the handle, not for lack of the bit.
    player->GetRef()->GetStatus()->flags2 = kStatus2Notice;
    EXPECT_EQ(test(56), 0) << "no local player yet";
    manager->SetLocalPlayerHandle(handle);
    EXPECT_EQ(test(56), 1);
    EXPECT_EQ(test(57), 0);
    // With the costume bit beside the notice bit, kind 57 answers in place of kind 56, so the two
    // do not hold at the same time.
    player->GetRef()->GetStatus()->flags2 = kStatus2Notice | kStatus2Costume;
    EXPECT_EQ(test(56), 0);
    EXPECT_EQ(test(57), 1);
    CCharacterManager::Destroy();
}

// Motions the player starts, without a motion controller.
class RecordingComponents final : public CActorComponents
{
public:
    // Keeps the arguments of each start and reports success, which lets a test count the starts
    // and read blend and start frame without motion data.
    bool PlayMotion(int32_t id, bool loop, float blend, float start, float speed) override
    {
        plays.push_back({id, loop, blend, start, speed});
        return true;
    }
    // Answers yes only to a question about a looped motion at speed 1. A player that asked in
    // another way would be told no and would start the motion again.
    bool IsPlayingMotion(int32_t id, bool loop, float speed) const override
    {
        return playing && id == playingId && loop && speed == 1.0f;
    }
    struct Play
    {
        int32_t id;
        bool loop;
        float blend, start, speed;
    };
    std::vector<Play> plays;
    bool playing = false;
    int32_t playingId = -1;
};

TEST_F(CharactersTest, APlayingLoopedMotionIsNotRestarted)
{
    chract::ActionFile file = FourStates(3);
    file.states[3].attributes->loopMode = 2;
    file.states[3].attributes->blendFrames = 6;
    file.states[3].attributes->startFrame = 2;
    file.states[2].attributes->loopMode = 0;  // by kind: 12 plays once
    CacheActionFile(1001, file);
    CVillager* villager = Make<CVillager>(m_params);
    ASSERT_NE(villager, nullptr);
    RecordingComponents parts;
    // This player is driven by hand with the recording parts. The villager just lends its loader
    // and kind data and is not updated, so its own script adds nothing to the record.
    CActionScriptPlayer player;
    // The empty path goes with a name that is already cached. The reference taken here is given
    // back right away; the state table stays valid because the fixture and the villager still hold
    // the file.
    player.Init(g_chrActionManager->Acquire("", "0001001", false)->GetStateTable(), &parts, villager->GetLoader(),
                villager->GetKindData(), 0);
    g_chrActionManager->Release(g_chrActionManager->Find("0001001"));
    player.Update(0.0f);
    ASSERT_EQ(parts.plays.size(), 1u);
    EXPECT_EQ(parts.plays[0].id, 13);
    EXPECT_TRUE(parts.plays[0].loop);
    EXPECT_EQ(parts.plays[0].blend, 0.0f);  // first entry: no blending
    EXPECT_EQ(parts.plays[0].start, 2.0f);
    EXPECT_EQ(parts.GetBoundEventMotion(), 13);
    // Pretends that motion 13 is running. The restart re-enters state 3 and finds its looped
    // motion playing, so the count of starts has to stay at 1.
    parts.playing = true;
    parts.playingId = 13;
    player.RestartState();
    player.Update(0.0f);
    EXPECT_EQ(parts.plays.size(), 1u);  // playing looped: not restarted
    parts.playing = false;
    player.RestartState();
    player.Update(0.0f);
    ASSERT_EQ(parts.plays.size(), 2u);
    // The second start uses the state's six blend frames, while the first had nothing to blend
    // from and used 0.
    EXPECT_EQ(parts.plays[1].blend, 6.0f);
    player.SetRequestedState(2);
    player.Update(0.0f);
    ASSERT_EQ(parts.plays.size(), 3u);
    EXPECT_FALSE(parts.plays[2].loop);
    DeleteInHeap(villager);
}

TEST_F(CharactersTest, MoreLoaderKeys)
{
    // Binder number 0 takes the binder of the player model variant.
    CacheActionFile(1001, FourStates(3));
    Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "c0001_00");
    SetPlayerModelVariant(true);
    Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "c0001");
    CCharacterSpawnParams variant = m_params;
    variant.characterId = variant.rowId = 103;
    CVillager* villager = Make<CVillager>(variant);
    // Set back before the assertion that may leave the test, because the variant is a global
    // setting and would change the files later tests look for.
    SetPlayerModelVariant(false);
    ASSERT_NE(villager, nullptr);
    EXPECT_EQ(villager->GetLoader()->GetAnimBinder(), g_chrAnimBinderManager->Find("c0001_00"));
    DeleteInHeap(villager);

    // A job without a JobParam row takes row 12's action file; the quest
    // player uses its whole model "c0100" and the binder ending in 01.
    Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "c0100_01");
    CCharacterSpawnParams quest = m_params;
    quest.characterId = quest.rowId = 102;
    // Job 55 is absent from the job table. The name "c9999" is not cached either, so the quest
    // player can only be made if the row's whole model is used in place of the name passed in.
    quest.jobId = 55;
    CQuestPlayer* cat = Make<CQuestPlayer>(quest, "c9999");
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->GetLoader()->GetModel(), g_chrModelManager->Find("c0100"));
    EXPECT_EQ(cat->GetLoader()->GetAnimBinder(), g_chrAnimBinderManager->Find("c0100_01"));
    EXPECT_EQ(cat->GetLoader()->GetAction(), g_chrActionManager->Find("0001001"));
    EXPECT_FLOAT_EQ(cat->GetRef()->GetStatus()->rotation[1], 1.5707964f);  // whatever the placement
    // The mask keeps four bits and the right side sets three of them, so the comparison also
    // checks that the remaining one is clear.
    EXPECT_EQ(cat->GetRef()->GetStatus()->flags & 0x4E, kStatusLocalPlayer | kStatusFriendly | kStatusCombatant);
    DeleteInHeap(cat);

    // The player's own model is not held a second time.
    CacheActionFile(0, FourStates(0));
    CCharacterSpawnParams player = m_params;
    player.characterId = player.rowId = 0;
    CVillagePlayer* own = Make<CVillagePlayer>(player, "c0000");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetLoader()->GetPlayerModel(), nullptr);
    // One reference is the fixture's and one the player's for its body. A third would mean that
    // the same file was also held as the separate player model, as it is for the body "c0100"
    // below.
    EXPECT_EQ(g_chrModelManager->Find("c0000")->GetRefCount(), 2);
    DeleteInHeap(own);
    CVillagePlayer* other = Make<CVillagePlayer>(player, "c0100");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetLoader()->GetPlayerModel(), g_chrModelManager->Find("c0000"));
    DeleteInHeap(other);
}

// The pad reader is a callback without captures, so tests change this global and the next
// controller update reads it.
CFieldPadState g_pad;

TEST_F(CharactersTest, VillagePlayerPad)
{
    SetFieldPadReader([](CFieldPadState* out) { *out = g_pad; });
    g_pad = CFieldPadState{};
    g_pad.fieldLayerEnabled = true;
    CActorComponents parts;
    CActorRef ref(0, &parts, nullptr, nullptr, nullptr);
    CVillagePlayerController controller;
    controller.components = &parts;
    // One frame with the given buttons both newly pressed and held; the command is returned after
    // the update. The stick is not touched, so a value set in g_pad carries over into later
    // frames.
    auto frame = [&](uint32_t press, float dt) {
        g_pad.pressed = g_pad.held = press;
        controller.Update(ref, dt);
        return controller.command;
    };
    // Buttons 0x1 and 0x4 together: only the first of the list, 0x1.
    EXPECT_EQ(frame(0x1 | 0x4, 0.1f), 0x100000u);
    EXPECT_EQ(frame(0x8, 0.1f), 0x400000u);
    // Button 0x20 within 0.4 s of the field layer: no 0x10000; later it is.
    EXPECT_EQ(frame(0x20, 0.1f) & kCommandButton20, 0u);
    // Three frames of 0.1 s have passed so far. The two empty ones bring the field time to 0.5 s,
    // past the 0.4 s limit, before the button is tried again.
    for (int i = 0; i < 2; ++i)
        frame(0, 0.1f);
    EXPECT_EQ(frame(0x20, 0.1f) & kCommandButton20, kCommandButton20);
    EXPECT_EQ(controller.idleTime, 0.0f);
    frame(0x400, 0.1f);  // held 0x400 alone still counts as idle
    EXPECT_FLOAT_EQ(controller.idleTime, 0.1f);
    // The stick: heading from the stick and the camera yaw (no camera: 0).
    g_pad.analogX = -127;
    EXPECT_EQ(frame(0, 0.1f), kCommandMove);
    // A stick pushed fully to negative x gives atan2 of 1 and negative zero, a quarter turn or
    // about 1.5708. The zero's sign does not matter here because the first argument is not zero.
    EXPECT_FLOAT_EQ(controller.heading, std::atan2(1.0f, -0.0f));
    // The stick still stands at -127 from above. Button 0x200 is held but not newly pressed, and
    // that is enough to change the plain move into the held one.
    g_pad.pressed = 0;
    g_pad.held = 0x200;
    controller.Update(ref, 0.1f);
    EXPECT_EQ(controller.command, kCommandMoveHeld);
    // The field layer off: the field time starts again.
    g_pad = CFieldPadState{};
    controller.Update(ref, 0.1f);
    EXPECT_EQ(controller.fieldTime, 0.0f);
    SetFieldPadReader(nullptr);
}

// The village player under the field's own village services: while a talk
// is busy the stick moves it not; once the talk has ended it does again.
TEST_F(CharactersTest, TheVillagePlayerStandsWhileATalkIsBusy)
{
    SetFieldPadReader([](CFieldPadState* out) { *out = g_pad; });
    g_pad = CFieldPadState{};
    g_pad.fieldLayerEnabled = true;
    g_pad.analogX = -127;
    // The global services pointer will refer to this local object, so it has to be cleared before
    // the test returns.
    CFieldVillageServices services;
    SetVillageServices(&services);
    CacheActionFile(0, FourStates(0));
    CCharacterSpawnParams params = m_params;
    params.characterId = params.rowId = 0;
    CVillagePlayer* player = Make<CVillagePlayer>(params, "c0000");
    ASSERT_NE(player, nullptr);
    // Runs the behaviour step alone and reads the command it left, without advancing the script or
    // the motion.
    auto command = [&] {
        player->UpdateBehaviour(0.1f);
        return player->GetRef()->GetKindData()->command;
    };
    EXPECT_EQ(command(), kCommandMove);

    ASSERT_NE(CreateTalkManager(), nullptr);
    g_talkManager->CreateWindows();
    const std::vector<uint8_t> talks = EndingTalkImage(900, {1});
    ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), 900, talks.data(),
                                            static_cast<uint32_t>(talks.size())));
    EXPECT_EQ(command(), kCommandMove) << "a talk manager that is not busy holds nothing";
    // The talk number is made of the script and the talk in it: 900 times 100000 plus 1 gives
    // 90000001. It therefore matches the script attached just above.
    g_talkManager->StartTalk(90000001, 0, -1);
    ASSERT_TRUE(g_talkManager->IsBusy());
    EXPECT_EQ(command(), 0u);
    // A village player of another machine is not held by this one's talk.
    player->GetRef()->GetStatus()->flags &= uint16_t(~kStatusLocalPlayer);
    EXPECT_EQ(command(), kCommandMove);
    player->GetRef()->GetStatus()->flags |= kStatusLocalPlayer;
    ASSERT_TRUE(RunTalksToEnd());
    EXPECT_EQ(command(), kCommandMove);

    // The player goes first, while the talk manager and the services it asks are still there. The
    // two globals are cleared last.
    DeleteInHeap(player);
    g_talkManager->DestroyWindows();
    DestroyTalkManager();
    SetVillageServices(nullptr);
    SetFieldPadReader(nullptr);
}

TEST(CharacterKindsTest, TheVillagerBoxIsACubeRoundTheBounds)
{
    CVillagerStatus status;
    const Vector4 a{-0.5f, 0.0f, -0.25f, 1};
    const Vector4 b{0.5f, 1.25f, 0.25f, 1};
    // With false for valid bounds the box stays zero, whatever the corners say.
    SetVillagerBox(a, b, false, &status);
    EXPECT_EQ(status.boxMax[0], 0.0f);
    // The largest distance from zero among the corners' coordinates is 1.25, on y. It is used on
    // all three axes in both directions, so the box also covers the villager when it turns.
    SetVillagerBox(a, b, true, &status);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(status.boxMin[i], -1.25f);
        EXPECT_EQ(status.boxMax[i], 1.25f);
    }
}

TEST_F(CharactersTest, ViewThrottleAndHeading)
{
    CacheActionFile(1001, FourStates(3));
    CVillager* villager = Make<CVillager>(m_params);
    ASSERT_NE(villager, nullptr);
    CActorRef& ref = *villager->GetRef();
    // In class 1 a character is updated on one of the two frames tried here, and its step is
    // doubled to make up for it: 0.5 becomes 1.0. Class 3 is skipped on the same frame and its
    // step stays as it is.
    ref.GetStatus()->updateClass = 1;
    EXPECT_FALSE(ref.ShouldUpdateThisFrame(0, 2));
    EXPECT_TRUE(ref.ShouldUpdateThisFrame(1, 2));
    EXPECT_FLOAT_EQ(ref.ScaleUpdateStep(0.5f), 1.0f);
    ref.GetStatus()->updateClass = 3;
    EXPECT_FALSE(ref.ShouldUpdateThisFrame(1, 2));
    EXPECT_FLOAT_EQ(ref.ScaleUpdateStep(0.5f), 0.5f);
    // The row at index 2 gives the heading and the one at index 3 the position. A direction of
    // negative zero and -1 is a half turn, which may come out as plus or minus pi, so the check
    // takes the absolute value.
    Matrix44 backwards;
    backwards(2, 0) = -0.0f;
    backwards(2, 2) = -1.0f;
    backwards(3, 0) = 4.0f;
    ref.SetPositionAndHeading(backwards);
    EXPECT_FLOAT_EQ(std::fabs(ref.GetStatus()->rotation[1]), 3.14159265f);
    EXPECT_EQ(ref.GetStatus()->position[0], 4.0f);
    ref.SetActive(false);
    EXPECT_FALSE(ref.IsActive());
    EXPECT_FALSE(villager->GetComponents()->IsBusy());
    DeleteInHeap(villager);
}

TEST_F(CharactersTest, ASecondSpawnDestroysTheFirstOnesCharacters)
{
    CacheActionFile(1001, FourStates(3));
    const uint32_t freeBefore = GetHeap(kHeapGameResource)->GetFreeSize();
    CCharacterManager* manager = CCharacterManager::Get();
    // The spawn callback has no captures, so it reaches the fixture's parameters through this
    // static, which is set anew each time the test runs.
    static CCharacterSpawnParams* s_params;
    s_params = &m_params;
    CCharacterManager::SetModeSpawn(kSceneModeArea, [](CCharacterManager& m, int32_t, int32_t) {
        m.PrepareSpawn(4, GetHeap(kHeapGameResource));
        for (int i = 0; i < 2; ++i) {
            CVillager* v = NewInHeap<CVillager>(GetHeap(kHeapGameResource));
            if (!v->Create("c0100", GetHeap(kHeapGameResource), *s_params))
                DeleteInHeap(v);
            else
                m.AddCharacter(v);
        }
    });
    int map = 0;
    // Behind this pointer is a plain int, so the path under test must not read the map. The
    // callback does not receive it.
    manager->Spawn(reinterpret_cast<const CMsbMap*>(&map), 1, kSceneModeArea, 0, 0);
    EXPECT_EQ(manager->GetSpawnEffectPasses(), 2);  // the area runs the pass over the party
    // A second spawn has to clear the party before the callback runs again; otherwise the count
    // below would be 4.
    manager->Spawn(reinterpret_cast<const CMsbMap*>(&map), 1, kSceneModeArea, 0, 0);
    EXPECT_EQ(manager->GetParty().Count(), 2u);
    // No local player has been named to the manager, so nobody is kept.
    manager->RemoveAllButLocalPlayer();
    EXPECT_EQ(manager->GetParty().Count(), 0u);
    CCharacterManager::SetModeSpawn(kSceneModeArea, nullptr);
    // The baseline was read with a freshly created manager. Destroying and creating it gives back
    // the room PrepareSpawn took and restores the same starting point for the comparison.
    CCharacterManager::Destroy();
    CCharacterManager::Create();
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), freeBefore);
}

// The handle resolvers reach the characters through the manager: the
// character and its sensor centre (its status position without a sensor or
// hit body), nothing for a removed one or without the manager.
TEST_F(CharactersTest, TheHandleResolversFindACharacterAndWhereItIs)
{
    CacheActionFile(1001, FourStates(3));
    CCharacterManager* manager = CCharacterManager::Get();
    ASSERT_TRUE(manager->PrepareSpawn(4, GetHeap(kHeapGameResource)));
    m_placement.position[0] = 5.0f;
    m_placement.position[2] = -2.0f;
    CVillager* v = Make<CVillager>(m_params);
    ASSERT_NE(v, nullptr);
    const EntityHandle handle = manager->AddCharacter(v);
    ASSERT_NE(handle, kNoHandle);
    // The top eight bits of a handle hold its kind, so it can be sent to the right manager before
    // the rest is looked at.
    EXPECT_EQ(handle >> 24, kHandleKindCharacter);
    EXPECT_EQ(ResolveHandle(handle), v);
    Vector4 expected{};
    // The expected place is worked out with the same fallback as the resolver: the sensor centre
    // if there is one, otherwise the status position, which here has x = 5.
    if (!v->GetRef()->GetSensorCentre(&expected)) {
        const CCharacterStatus* status = v->GetRef()->GetStatus();
        expected = Vector4{status->position[0], status->position[1], status->position[2], 1.0f};
        EXPECT_EQ(expected.x, 5.0f);
    }
    float at[3] = {};
    ASSERT_TRUE(GetHandlePosition(at, handle));
    EXPECT_EQ(at[0], expected.x);
    EXPECT_EQ(at[1], expected.y);
    EXPECT_EQ(at[2], expected.z);

    // After this the pointer v must not be used. The handle may still be asked about and has to
    // answer nothing.
    CCharacterManager::Destroy();
    EXPECT_EQ(ResolveHandle(handle), nullptr);
    EXPECT_FALSE(GetHandlePosition(at, handle));
    CCharacterManager::Create();
}

TEST_F(CharactersTest, QuestFieldUpdatesThe89thOnlyOnce)
{
    CCharacterManager* manager = CCharacterManager::Get();
    // The room for characters is set before they are added; 90 leaves one place free beside the
    // 89.
    ASSERT_TRUE(manager->PrepareSpawn(90, GetHeap(kHeapGameResource)));
    CacheActionFile(1002, FourStates(3));
    CCharacterSpawnParams enemy;
    enemy.characterId = 200;
    enemy.placePart = &m_placement;
    Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "e0200");
    std::vector<CActor*> actors;
    for (int i = 0; i < 89; ++i) {
        CEnemy* e = Make<CEnemy>(enemy, "e0200");
        ASSERT_NE(e, nullptr);
        e->GetRef()->GetStatus()->flags |= kStatusShown;
        manager->AddCharacter(e);
        actors.push_back(e);
    }
    static int s_mode = 0;
    // The callback counts its calls and adds nobody. The party under test was added by hand before
    // Spawn and has to come through it, since the checks below read those same actors.
    CCharacterManager::SetModeSpawn(kSceneModeQuestField, [](CCharacterManager&, int32_t, int32_t) { ++s_mode; });
    int dummyMap = 0;
    manager->Spawn(reinterpret_cast<const CMsbMap*>(&dummyMap), 7, kSceneModeQuestField, -1, -1);
    CCharacterManager::SetModeSpawn(kSceneModeQuestField, nullptr);
    EXPECT_EQ(s_mode, 1);
    EXPECT_EQ(manager->GetSpawnEffectPasses(), 0);  // no spawn-effect pass in the quest field
    EXPECT_EQ(manager->GetAreaId(), 7);
    // The indices below start at 0, so 87 is the 88th character and 88 is the 89th.
    manager->Update(0.1f);
    // The first 88 entered their start state in the update pass, the 89th
    // had its first pass only.
    EXPECT_EQ(actors[87]->GetComponents()->GetActionScriptPlayer()->GetChangeCounter(), 1);
    EXPECT_EQ(actors[88]->GetComponents()->GetActionScriptPlayer()->GetChangeCounter(), 0);
}

}  // namespace

namespace {

TEST_F(CharactersTest, VillagersGetActorBrainsThatLeaveWithThem)
{
    CCharacterManager* manager = CCharacterManager::Get();
    ASSERT_TRUE(manager->PrepareSpawn(8, GetHeap(kHeapGameResource)));
    CacheActionFile(1001, FourStates(3));
    CVillager* v = Make<CVillager>(m_params);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(manager->AddCharacter(v), kNoHandle);
    ASSERT_TRUE(CAiManager::Create());
    CAiManager* ai = CAiManager::Get();
    // The villager is in the character manager before the mode begins, and afterwards there is an
    // agent for it under its character handle as the key.
    ai->BeginMode(CAiManager::kModeMapArea);
    const CAiHandle handle = ai->FindAgentByKey(int32_t(v->GetHandle()));
    CAiAgent* agent = ai->ResolveAgent(handle);
    ASSERT_NE(agent, nullptr);
    ASSERT_NE(agent->GetActorBrain(), nullptr);
    EXPECT_EQ(agent->GetCharacter(), v);

    // Suspending by id writes the stand into the villager's kind data.
    ASSERT_NE(v->GetRef()->GetKindData(), nullptr);
    // Any command other than zero would do; without one, the cleared command after suspending
    // could not be told from an untouched one.
    v->GetRef()->GetKindData()->command = 16;
    ai->SuspendCharacterAi(v->GetRef()->GetStatus()->characterId);
    EXPECT_EQ(v->GetRef()->GetKindData()->command, 0u);

    // Removing the character has to end its agent as well. The old agent handle then resolves to
    // nothing, so no brain is left pointing at a character that is gone.
    manager->RemoveCharacter(v);
    EXPECT_EQ(ai->ResolveAgent(handle), nullptr);
    EXPECT_EQ(ai->GetUpdateListLength(), 0u);
    ai->Shutdown();
    CAiManager::Destroy();
}

}  // namespace

// The area's spawn-effect pass plays effect 54 (slot 3) only on the party's
// cats whose roster record has its talk mark, and on a partner follower
// whose partner has it; the player and the unmarked villagers get none.
TEST_F(CharactersTest, TheSpawnEffectMarksOnlyCatsWithSomethingToSay)
{
    ASSERT_TRUE(CreateSfxManager());
    AddLastingEffect(GetSfxManager()->GetBinder(), 54);
    ASSERT_NE(CreateGameData(), nullptr);
    ASSERT_TRUE(GetGameData()->BootInit());
    CCatRoster* roster = CurrentCatRoster();
    ASSERT_NE(roster, nullptr);
    roster->FillForNewGame();
    ASSERT_NE(roster->FindById(101), nullptr);
    // Record 101 alone is marked. The follower in row 104 names 101 as its partner and gets the
    // effect through it.
    roster->FindById(101)->SetTalkMark(true);
    CacheActionFile(1001, FourStates(3));
    static CCharactersTestSpawn s_spawn;
    // Makes one villager for each case, in party order: 100 is unmarked, 101 is marked, and 104
    // follows 101. That gives false, true, true.
    s_spawn = {&m_params, {100, 101, 104}};
    CCharacterManager::SetModeSpawn(kSceneModeArea, [](CCharacterManager& m, int32_t, int32_t) {
        m.PrepareSpawn(4, GetHeap(kHeapGameResource));
        for (const int32_t id : s_spawn.ids) {
            CCharacterSpawnParams params = *s_spawn.params;
            params.characterId = params.rowId = id;
            CVillager* v = NewInHeap<CVillager>(GetHeap(kHeapGameResource));
            // A failure here is reported and the loop goes on, so the party count checked after
            // Spawn shows how many were really added.
            if (!v->Create("c0100", GetHeap(kHeapGameResource), params) || m.AddCharacter(v) == kNoHandle)
                ADD_FAILURE() << "villager " << id;
        }
    });
    CCharacterManager* manager = CCharacterManager::Get();
    int map = 0;
    manager->Spawn(reinterpret_cast<const CMsbMap*>(&map), 1, kSceneModeArea, 0, 0);
    CCharacterManager::SetModeSpawn(kSceneModeArea, nullptr);
    EXPECT_EQ(manager->GetParty().Count(), 3u);
    std::vector<bool> marked;
    for (uint32_t i = 0; i < manager->GetParty().Count(); ++i)
        marked.push_back(manager->GetParty()[i]->GetComponents()->GetEventSlots()->IsKeepEffectAlive(3));
    EXPECT_EQ(marked, (std::vector<bool>{false, true, true}));
    // The characters go first, while the effect manager and the game data still exist for their
    // parts to use. The effect manager is destroyed last.
    CCharacterManager::Destroy();
    CCharacterManager::Create();
    GetGameData()->Shutdown();
    DestroyGameData();
    DestroySfxManager();
}

TEST_F(CharactersTest, MarkerEffectsStartOnceStopAndLeaveWithTheCharacter)
{
    ASSERT_TRUE(CreateSfxManager());
    CSfxManager* sfx = GetSfxManager();
    for (int32_t marker = 0; marker < CMarkerEffectPart::kMarkerCount; ++marker)
        AddLastingEffect(sfx->GetBinder(), CMarkerEffectPart::EffectOf(marker));
    const CSfxPlayer* effects = sfx->GetPlayer(0);
    CacheActionFile(1001, FourStates(3));
    CVillager* villager = Make<CVillager>(m_params);
    ASSERT_NE(villager, nullptr);
    ASSERT_TRUE(villager->GetComponents()->HasPart(kSlotMarkerEffect));
    const CMarkerEffectPart* part = villager->GetComponents()->GetMarkerEffects();

    villager->GetRef()->StartMarkerEffect(2);
    // Starting a marker that already runs must not make a second effect, or the first would lose
    // its handle and could not be stopped. The live count of 1 checks this.
    villager->GetRef()->StartMarkerEffect(2);
    const SfxHandle focus = part->GetHandle(2);
    EXPECT_NE(focus, kSfxHandleEmpty);
    EXPECT_EQ(effects->GetLiveCount(), 1);
    // Under a camera looking along +x the side offsets run across the view,
    // level, from the head (the origin: the test model has no head node).
    CreateCameraManager();
    CGameCamera* camera = g_cameraManager->CreateSceneCamera(0.1f, 100.0f);
    ASSERT_NE(camera, nullptr);
    camera->SetDirection(1.0f, 0.0f, 0.0f);
    camera->UpdateProjection();
    for (int32_t marker : {0, 1, 2}) {
        const Matrix44 place = part->PlaceOf(marker);
        // Markers 0 and 1 sit half a unit to either side and marker 2 in the middle. With the view
        // along x the sides lie on z. The loop compares sizes alone, and the check after it makes
        // sure that the two have opposite signs.
        const float side = marker == 0 ? 0.5f : marker == 1 ? -0.5f : 0.0f;
        EXPECT_NEAR(place(3, 0), 0.0f, 1e-5f) << marker;
        EXPECT_NEAR(place(3, 1), 0.0f, 1e-5f) << marker;
        EXPECT_NEAR(std::fabs(place(3, 2)), std::fabs(side), 1e-5f) << marker;
    }
    EXPECT_NEAR(part->PlaceOf(0)(3, 2), -part->PlaceOf(1)(3, 2), 1e-5f);
    // The effect has to be drawn in the same layers as the body. The new mask reaches a running
    // effect through the refresh, not by itself.
    villager->GetComponents()->GetBodyModel()->SetLayerMask(0x4);
    villager->GetRef()->RefreshMarkerEffects();
    const CSfxInstance* shown = effects->Find(focus);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetDrawMask(), 0x4u);
    DestroyCameraManager();
    villager->GetRef()->StopMarkerEffect(2);
    // The part forgets its handle at once, while the effect itself is gone only after the effect
    // manager's next update.
    EXPECT_EQ(part->GetHandle(2), kSfxHandleEmpty);
    sfx->Update(1.0f / 30);
    EXPECT_FALSE(effects->IsAlive(focus));
    // Stopping a marker that does not run and starting marker 5 both have no effect, so the live
    // count stays 0.
    villager->GetRef()->StopMarkerEffect(2);
    villager->GetRef()->StartMarkerEffect(5);
    EXPECT_EQ(effects->GetLiveCount(), 0);

    // The part's end stops what still runs.
    villager->GetRef()->StartMarkerEffect(0);
    // The handle is copied before the villager is deleted, because the part that holds it goes
    // with the villager.
    const SfxHandle talk = part->GetHandle(0);
    EXPECT_TRUE(effects->IsAlive(talk));
    DeleteInHeap(villager);
    // A stopped effect ends at one step and goes at the next.
    sfx->Update(1.0f / 30);
    sfx->Update(1.0f / 30);
    EXPECT_FALSE(effects->IsAlive(talk));

    // The local player has no marks.
    CacheActionFile(0, FourStates(0));
    CCharacterSpawnParams params = m_params;
    params.characterId = params.rowId = 0;
    CVillagePlayer* player = Make<CVillagePlayer>(params, "c0000");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->GetRef()->GetStatus()->HasFlags(kStatusLocalPlayer));
    EXPECT_FALSE(player->GetComponents()->HasPart(kSlotMarkerEffect));
    player->GetRef()->StartMarkerEffect(0);
    EXPECT_EQ(effects->GetLiveCount(), 0);
    DeleteInHeap(player);
    DestroySfxManager();
}

/*
 * Exercises the racers of the pig race from the single record up to whole actors. The first tests
 * work on a record made by Pig() and check its rows, items, points, food, flags and course bonus;
 * the controller tests turn pad states into a command word. RaceSceneTest then spawns pigs and
 * riders from a small map, and RaceActionTest runs action kinds, contacts and shots on those pigs.
 * The race fixtures build on each other, so tables, race progress and item events are set up first
 * and removed last. The trap tests at the end drive a hit object through its states by touch and
 * time.
 */
#include "chr/kinds/RacerResource.h"

#include "chr/CharacterTestSupport.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/ActionDispatch.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "minigame/race/RacerActionKinds.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/items/ItemObjectManager.h"
#include "chr/parts/RaceHitObject.h"
#include "world/HitAreaManager.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "minigame/race/RacerKinds.h"
#include "chr/manager/CharacterManager.h"
#include "gamedata/GameData.h"
#include "minigame/race/RaceAiBrain.h"
#include "minigame/race/RaceCourseFrame.h"
#include "minigame/race/RaceHitBody.h"
#include "minigame/RaceCourse.h"
#include "msb/MsbWriter.h"
#include "multiplayer/AdhocRequests.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrModelBinder.h"
#include "world/MsbMap.h"
#include "minigame/RaceItemEvents.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/race/RaceSpawn.h"
#include "minigame/race/RacerHooks.h"
#include "multiplayer/NetSession.h"
#include "multiplayer/RacerSync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPig = 2030;

// The race's three tables: racer row 2030, the common row 0 and food 7.
class RacerTest : public chrtest::CharacterTest
{
protected:
    void SetUp() override
    {
        chrtest::CharacterTest::SetUp();
        // An ASSERT that fails in the base SetUp leaves just that function; without this check the
        // tables would be attached to managers that may not exist.
        if (HasFatalFailure())
            return;
        InstallRacers(true);
        CParamWriter players;
        // F32, U8 and the rest take a byte offset into the 124-byte row and a value. Offsets 72 to
        // 75 are the starting stats 3, 3, 5 and 2, 110 and 111 the last and first frame of a
        // strike, 20 and 5, 52 and 56 the sideways speeds 0.25 and 1.0, 64 the push of 4.0 and 120
        // the row's motion 4601. Many expected numbers below come from here.
        CParamRowBuilder player(124);
        player.F32(0, 0.3f).F32(4, 0.5f).F32(8, 0.2f).F32(12, 0.6f).F32(16, 0.4f).F32(24, 2.0f).F32(28, 0.5f);
        player.F32(32, 0.1f).F32(84, 0.05f).F32(36, 2.0f).F32(88, 0.5f).F32(40, 1.0f).F32(48, 1.5f);
        player.F32(64, 4.0f).F32(52, 0.25f).F32(56, 1.0f).F32(112, 0.5f).F32(116, 0.8f).S32(68, 10).U16(82, 2);
        player.U8(72, 3).U8(73, 3).U8(74, 5).U8(75, 2).U8(110, 20).U8(111, 5).S32(120, 4601);
        players.AddRow(kPig, player.Bytes());
        AttachTable(kPigRacePlayerKey, players);
        CParamWriter common;
        CParamRowBuilder row(80);
        row.U8(37, 2).U8(38, 1).U8(39, 2).U8(40, 3).U8(41, 10).U8(44, 5).U8(45, 20);
        row.S32(60, 6).S32(64, 10).F32(68, 1.5f).F32(72, 0.5f);
        common.AddRow(0, row.Bytes());
        AttachTable(kPigRaceCommonKey, common);
        CParamWriter foods;
        CParamRowBuilder food(20);
        food.S32(0, 7).U8(4, 4).F32(8, 3.0f).F32(12, 2.0f).F32(16, 4010.0f);
        foods.AddRow(7, food.Bytes());
        CParamRowBuilder feast(20);
        feast.S32(0, 8).U8(4, 5).F32(8, 20.0f).F32(16, 4020.0f);
        foods.AddRow(8, feast.Bytes());
        AttachTable(kPigRaceFoodKey, foods);
        ASSERT_TRUE(CRaceProgress::Create());
        // SetupRace(1) copies this 6 into the record's costumeKind, so the progress and its entry
        // have to be ready before Pig() is called.
        g_raceProgress->GetEntry(1)->challenge = 6;
        CreateRaceItemEvents();
        ASSERT_NE(g_raceItemEvents, nullptr);
        // The sync records and the channel log are global, and the tests count messages from 0.
        ResetRacerSyncRecords();
        GetRacerChannelLog() = {};
    }
    void TearDown() override
    {
        DestroyRaceItemEvents();
        CRaceProgress::Destroy();
        NetSessionDestroy();
        InstallRacers(false);
        chrtest::CharacterTest::TearDown();
    }
    // A pig record set up as racer 1.
    template <typename Record = CRacerResource>
    Record Pig()
    {
        Record record;
        CCharacterSpawnParams params;
        params.characterId = kPig;
        // Init settles what the racer is from name and parameters; SetupRace then takes race entry
        // 1 and the parameter rows, so the tables must be attached by now. The Record type picks a
        // local, computer or remote racer.
        record.Init("c2030", nullptr, params);
        record.SetupRace(1);
        return record;
    }
    void StartSession()
    {
        NetSessionCreate();
        ASSERT_NE(g_netSession, nullptr);
        // A session that exists is not enough: racers send only while play is marked as started.
        g_netSession->SetPlayStarted(true);
    }
};

TEST_F(RacerTest, InitTellsPigsFromRidersAndSetupTakesTheEntryAndRows)
{
    CRacerResource pig = Pig();
    EXPECT_TRUE(pig.HasFlags(kStatusLocalPlayer | kStatusRacer | kStatusPig | kStatusShown));
    EXPECT_FALSE(pig.HasAnyFlag(kStatusRider | kStatusNetworkCopy));
    EXPECT_EQ(pig.costumeKind, 6);
    EXPECT_EQ(pig.playerNumber, 1);
    EXPECT_FLOAT_EQ(pig.baseSpeed, 0.2f);
    EXPECT_FLOAT_EQ(pig.currentSpeed, 0.1f);
    EXPECT_EQ(pig.stats[2], 5);
    // 1.5 in the common row is cut to 1, as the field is a single whole byte.
    EXPECT_EQ(pig.contactStartTime, 1);
    EXPECT_EQ(pig.finishRank, -1);
    EXPECT_EQ(pig.GetRowMotionId(), 4601);
    EXPECT_EQ(pig.GetCostumeMotionIdA(), 4932);
    CRacerResource rider;
    CCharacterSpawnParams params;
    rider.Init("c0000", nullptr, params);
    EXPECT_TRUE(rider.HasFlags(kStatusRider | kStatusFriendly | kStatusRacer));
    EXPECT_FALSE(rider.HasFlags(kStatusPig));
    EXPECT_EQ(rider.GetRowMotionId(), 4600);  // no row yet
    // The same Init on another record type: the computer racer loses the local player flag and the
    // remote one gains the network copy flag.
    CRaceAiRacerResource ai = Pig<CRaceAiRacerResource>();
    EXPECT_FALSE(ai.HasFlags(kStatusLocalPlayer));
    CRaceRemoteRacerResource remote = Pig<CRaceRemoteRacerResource>();
    EXPECT_TRUE(remote.HasFlags(kStatusNetworkCopy));
    EXPECT_TRUE(remote.IsRemote());
}

TEST_F(RacerTest, AContactStartTimeOutOfByteRangeIsClamped)
{
    // 1000 is held at 255 and -5 at 0; 3.9 loses its fraction. Converting a float beyond the
    // byte's range without the clamp would be undefined in C++.
    for (const auto& [seconds, stored] : {std::pair{1000.0f, 255}, {-5.0f, 0}, {3.9f, 3}}) {
        CParamWriter common;
        CParamRowBuilder row(80);
        row.F32(68, seconds);
        common.AddRow(0, row.Bytes());
        // The table from SetUp is taken out first so that the new one can sit under the same key;
        // Pig() then reads the fresh row.
        GetParamManager()->UnloadTable(kPigRaceCommonKey);
        AttachTable(kPigRaceCommonKey, common);
        EXPECT_EQ(Pig().contactStartTime, stored) << seconds;
    }
}

TEST_F(RacerTest, ItemsGiveTheirUsesAndAHeldItemIsKept)
{
    CRacerResource pig = Pig();
    EXPECT_FALSE(pig.SetItem(0, false));
    EXPECT_TRUE(pig.SetItem(15, false));
    EXPECT_EQ(pig.itemUses, 3);
    EXPECT_EQ(g_raceItemEvents->GetItemUses(1), 3);
    EXPECT_TRUE(pig.SetItem(6, false));  // already holding: kept
    // SetItem returned true although it changed nothing, so its result does not tell that the new
    // item was taken.
    EXPECT_EQ(pig.itemType, 15);
    EXPECT_TRUE(pig.HasItemA());
    // Each use takes one of the three; the last one also clears the item type here and in the item
    // events, and a fourth use fails.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pig.UseItem());
    EXPECT_EQ(pig.itemType, 0);
    EXPECT_EQ(g_raceItemEvents->GetItemType(1), 0);
    EXPECT_FALSE(pig.UseItem());
    pig.SetItem(6, false);
    EXPECT_EQ(pig.itemUses, 1);
    EXPECT_TRUE(pig.HasItemB());
}

TEST_F(RacerTest, PointsStayIn0To999AndTheirMessagesCarryTheChange)
{
    StartSession();
    CRacerResource pig = Pig();
    pig.stats[3] = 0;  // a pickup is worth 10
    // 995 + 10 would be 1005, so the total stops at 999 while the message still names the nominal
    // change of 10.
    pig.points = 995;
    EXPECT_TRUE(pig.GainPoints());
    EXPECT_EQ(pig.points, 999);
    EXPECT_EQ(g_raceItemEvents->GetCounter(1), 999);
    const RacerChannelLog& log = GetRacerChannelLog();
    ASSERT_EQ(log.count[kChannelCharacterEvent][1], 1u);
    const uint8_t* sent = log.last[kChannelCharacterEvent][1];
    // The message's first two bytes are one little-endian word: bits 0 to 9 the total, 10 and 11
    // the player, 12 set for a gain. Ten bits hold up to 1023, enough for 999.
    EXPECT_EQ((sent[0] | sent[1] << 8) & 0x3FF, 999);
    EXPECT_EQ((sent[1] >> 2) & 3, 1);  // player number
    EXPECT_EQ((sent[1] >> 4) & 1, 1);  // a gain
    EXPECT_EQ(sent[2], 10);
    pig.points = 3;
    // 3 - 5 stops at 0. sent points into the log, so it now shows this second message without
    // being fetched again.
    EXPECT_TRUE(pig.LosePoints());
    EXPECT_EQ(pig.points, 0);
    EXPECT_EQ((sent[1] >> 4) & 1, 0);  // a loss
    EXPECT_EQ(sent[2], 5);
    EXPECT_EQ(g_raceItemEvents->GetCounter(1), 0);

    CRaceRemoteRacerResource remote = Pig<CRaceRemoteRacerResource>();
    remote.points = 100;
    EXPECT_TRUE(remote.GainPoints());
    EXPECT_TRUE(remote.LosePoints());
    // On a remote racer both calls report success but leave the points and the message count
    // alone; its total arrives by the network.
    EXPECT_EQ(remote.points, 100);
    EXPECT_EQ(log.count[kChannelCharacterEvent][1], 2u);
}

TEST_F(RacerTest, FoodResetsTheStatsAndKeepsThemIn0To10)
{
    CRacerResource pig = Pig();
    pig.stats[0] = 9;
    // An unknown food changes nothing, not even the 9 written by hand.
    EXPECT_FALSE(pig.ApplyFood(99, 0));
    EXPECT_EQ(pig.stats[0], 9);
    // Kind 4, choice 2: stat 0 less the penalty, stats 2 and 3 more.
    EXPECT_TRUE(pig.ApplyFood(7, 2));
    // The stats start afresh from the row's 3, 3, 5, 2, so the 9 is gone: 3 - 2 = 1, 3 untouched,
    // 5 + 3 = 8 and 2 + 3 = 5.
    EXPECT_EQ(pig.stats[0], 1);
    EXPECT_EQ(pig.stats[1], 3);
    EXPECT_EQ(pig.stats[2], 8);
    EXPECT_EQ(pig.stats[3], 5);
    EXPECT_EQ(pig.GetFoodMotionId(), 4010);
    // A second meal does not build on the first: choice 0 gives 3 + 3 = 6 and 5 + 3 = 8, with stat
    // 3 back at 2.
    EXPECT_TRUE(pig.ApplyFood(7, 0));
    EXPECT_EQ(pig.stats[1], 6);
    EXPECT_EQ(pig.stats[2], 8);
    EXPECT_EQ(pig.stats[3], 2);
    EXPECT_TRUE(pig.ApplyFood(8, 0));  // every stat + 20
    for (int8_t stat : pig.stats)
        EXPECT_EQ(stat, 10);
}

TEST_F(RacerTest, BoostSpeedAndMeterFollowTheRow)
{
    CRacerResource pig = Pig();
    // Levels 1 and 2 take the row's 0.5 and 0.8 (offsets 112 and 116), level 0 empties the boost.
    pig.SetBoostLevel(1);
    EXPECT_FLOAT_EQ(pig.boost, 0.5f);
    pig.SetBoostLevel(2);
    EXPECT_FLOAT_EQ(pig.boost, 0.8f);
    pig.SetBoostLevel(0);
    EXPECT_FLOAT_EQ(pig.boost, 0.0f);
    // Draining an empty boost stays at 0, and the five refills below stop at 1.0.
    pig.DrainBoost();
    EXPECT_FLOAT_EQ(pig.boost, 0.0f);
    for (int i = 0; i < 5; ++i)
        pig.RefillBoost();
    EXPECT_FLOAT_EQ(pig.boost, 1.0f);  // up to the cap
    pig.stats[0] = 5;
    EXPECT_FLOAT_EQ(pig.GetAcceleration(), 0.1f + 0.05f + 2.0f);  // the stat difference added
    pig.stats[0] = 3;
    EXPECT_FLOAT_EQ(pig.GetAcceleration(), 0.1f);
    pig.stats[1] = 1;
    EXPECT_FLOAT_EQ(pig.GetMeterThreshold(), 1.0f);
    pig.meter = 0.5f;
    EXPECT_TRUE(pig.IsMeterHalf());
    EXPECT_FALSE(pig.IsMeterFull());
    pig.raceFlags |= kRaceFlagFatigue;
    // The fatigue flag takes 2 off stat 2 unless the argument is true: 5 gives 3, and 1 gives 0
    // instead of -1.
    EXPECT_EQ(pig.GetEffectiveStat2(false), 3);
    EXPECT_EQ(pig.GetEffectiveStat2(true), 5);
    pig.stats[2] = 1;
    EXPECT_EQ(pig.GetEffectiveStat2(false), 0);
    // 10 from the row, plus 2 for each of the 2 points in stat 3.
    EXPECT_EQ(pig.GetPickupPoints(), 10 + 2 * 2);
}

TEST_F(RacerTest, FlagSettersKeepTheirCompanions)
{
    CRacerResource pig = Pig();
    // Nonzero timers, so that a reset to 0 can be seen. SetFlag100 restarts timer 0, ClearBump
    // timer 1 and StartFlag4 timer 2.
    pig.timers[0] = pig.timers[1] = pig.timers[2] = 1.0f;
    pig.SetFlag100(true);
    EXPECT_TRUE(pig.HasRaceFlag(kRaceFlag100 | kRaceFlag1000));
    EXPECT_EQ(pig.timers[0], 0.0f);
    // Turning 0x100 off leaves its companion 0x1000 on, which ends by its own timer.
    pig.SetFlag100(false);
    EXPECT_FALSE(pig.GetFlag100());
    EXPECT_TRUE(pig.HasRaceFlag(kRaceFlag1000));
    pig.raceFlags |= kRaceFlagBump;
    pig.ClearBump();
    EXPECT_FALSE(pig.HasRaceFlag(kRaceFlagBump));
    EXPECT_EQ(pig.timers[1], 0.0f);
    pig.StartFlag4();
    EXPECT_EQ(pig.timers[2], 0.0f);
    pig.SetFlag80(true);
    pig.ResetRaceState();
    EXPECT_EQ(pig.raceFlags, kRaceFlag1000);  // the reset keeps 0x1000 and above
}

TEST_F(RacerTest, TheCourseBonusComesFromTheLastRegionHoldingTheRacer)
{
    // A box of x 8..12 (first size 4) and, later in the list, a sphere over
    // x 11..13.
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(msbtool::WriteFromText("section POINT_PARAM_ST\n"
                                       "point box type=4 shape=4 pos=10,0,0 shapedata=4,10\n"
                                       "point ball type=4 shape=2 pos=12,0,0 shapedata=1\n",
                                       &image, &error))
        << error;
    CMsbMap map;
    ASSERT_TRUE(map.Attach(image.data(), uint32_t(image.size())));
    CRacerResource pig = Pig();
    pig.courseBonus = 7;
    EXPECT_EQ(pig.UpdateCourseBonus(), 0);  // no course
    ASSERT_TRUE(CRaceCourse::Create());
    for (int32_t i = 0; i < map.GetPointCount(4); ++i)
        ASSERT_TRUE(g_raceCourse->AddRegion(map.GetPointOfType(4, i)));
    const struct
    {
        float x;
        int32_t bonus;
    } cases[] = {{9.0f, 17}, {11.5f, 10}, {7.0f, 0}};  // (3 + 4) / 8 of 20 in the box, half in the ball
    // At 9 the box gives 7/8 of 20 = 17.5, cut to 17. At 11.5 both regions hold the racer and the
    // later one in the list decides with 10. At 7 neither does, and the old bonus goes back to 0.
    for (const auto& c : cases) {
        pig.position[0] = c.x;
        EXPECT_EQ(pig.UpdateCourseBonus(), c.bonus) << c.x;
        EXPECT_EQ(pig.GetCourseBonus(), c.bonus);
    }
    CRaceCourse::Destroy();
}

TEST_F(RacerTest, ACourseBonusGrowsAlongAShape4Region)
{
    // Region x 10, first size 2: t counts from x 8.
    const struct
    {
        int32_t shape;
        float r, x;
        int32_t bonus;
    } cases[] = {
        {4, 2.0f, 8.0f, 10}, {4, 2.0f, 10.0f, 20}, {4, 2.0f, 12.0f, 20},  // t = 0, r, 2r
        {4, 2.0f, 9.0f, 15}, {4, 0.0f, 9.0f, 10},  {3, 2.0f, 9.0f, 10},
    };
    // With r = 2 the share is (t + 2) / 4: at x 8 t is 0 and gives 10, at 9 it is 1 and gives 15,
    // at 10 it is 2 and gives the full 20, where it stays at 12. A size of 0 would mean a division
    // by zero and gets the flat half, 10, as does shape 3.
    for (const auto& c : cases)
        EXPECT_EQ(CRacerResource::CourseBonusIn(c.shape, 10.0f, c.r, c.x, 20), c.bonus) << c.shape << " " << c.x;
}

// --- the pad's command word ---

CFieldPadState g_pad;

class RacerControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pad = {};
        // The reader is a lambda without captures, so the pad state it copies sits at namespace
        // scope.
        SetFieldPadReader([](CFieldPadState* out) { *out = g_pad; });
    }
    void TearDown() override { SetFieldPadReader(nullptr); }
    // The words of frames of 1/30 s, one a pad state.
    std::vector<uint32_t> Frames(const std::vector<CFieldPadState>& pads)
    {
        std::vector<uint32_t> words;
        for (const CFieldPadState& pad : pads) {
            g_pad = pad;
            // The controller keeps its double-tap state between calls, so the frames of one list
            // belong together; assigning {} to m_controller starts afresh.
            m_controller.Update(m_ref, 1.0f / 30);
            words.push_back(m_controller.command);
        }
        return words;
    }
    // Fills the held bits and leaves the newly pressed ones at 0, so directions react to it and
    // buttons do not.
    static CFieldPadState Held(uint32_t bits) { return CFieldPadState{bits, 0, 0, 0, true}; }

    CRacerController m_controller;
    CActorRef m_ref{0, nullptr, nullptr, nullptr, nullptr};
};

TEST_F(RacerControllerTest, UpHeldGivesItsBitAndADoubleTapGivesOneTap)
{
    // Held 0.1 s: up every frame, never a double tap.
    EXPECT_EQ(Frames({Held(1), Held(1), Held(1)}), (std::vector<uint32_t>{4, 4, 4}));
    m_controller = {};
    // Press, release, press again within 0.25 s: one double tap; a third
    // press while the machine is in state 3 gives only up.
    EXPECT_EQ(Frames({Held(1), Held(0), Held(1), Held(1)}), (std::vector<uint32_t>{4, 0, 0x10, 4}));
    // After the double tap the machine rests in state 3, so a release and another press yield
    // plain up, 4, and not a second 0x10.
    EXPECT_EQ(m_controller.upState, 3);
    EXPECT_EQ(Frames({Held(0), Held(1)}), (std::vector<uint32_t>{0, 4}));
    m_controller = {};
    // A second press after the window is a fresh press.
    std::vector<CFieldPadState> late{Held(2), Held(0)};
    // One press, then nine released frames, 0.3 s, which is past the 0.25 s window: the last press
    // counts as plain down, 8.
    for (int i = 0; i < 8; ++i)
        late.push_back(Held(0));
    late.push_back(Held(2));
    const std::vector<uint32_t> words = Frames(late);
    EXPECT_EQ(words.front(), 8u);
    EXPECT_EQ(words.back(), 8u);
}

TEST_F(RacerControllerTest, OpposedDirectionsCancelAndButtonsCountWhenNewlyPressed)
{
    const struct
    {
        const char* name;
        CFieldPadState pad;
        uint32_t word;
    } cases[] = {
        {"up and down", {3, 0, 0, 0, true}, 0},
        {"stick up, pad down", {2, 0, 0, -127, true}, 0},
        {"stick up", {0, 0, 0, -127, true}, 4},
        {"stick barely up", {0, 0, 0, -100, true}, 0},
        {"stick down", {0, 0, 0, 127, true}, 8},
        {"right", {8, 0, 0, 0, true}, 1},
        {"left and stick right", {4, 0, 127, 0, true}, 0},
        {"stick left", {0, 0, -127, 0, true}, 2},
        {"buttons", {0x70, 0x70, 0, 0, true}, 0x700},
        {"buttons held only", {0x70, 0, 0, 0, true}, 0},
    };
    // Stick and pad directions are merged before opposites cancel, so pad down with stick up gives
    // 0. The stick needs more than 100 of 127 to count. Buttons 0x70 become 0x700 only when they
    // are also in the newly pressed field.
    for (const auto& c : cases) {
        m_controller = {};
        EXPECT_EQ(Frames({c.pad}).front(), c.word) << c.name;
    }
}

// --- racers in a race scene ---

// Three racer starts, the middle one a rider-only place.
const char* const kRaceMap = R"(section MODEL_PARAM_ST
model c2030 type=4
model c0000 type=4
section PARTS_PARAM_ST
part start0 type=4 model=c2030 pos=0,0,0
part rider type=4 model=c0000 pos=0,0,2
part start1 type=4 model=c2030 pos=0,0,4
)";

class RaceSceneTest : public RacerTest
{
protected:
    void SetUp() override
    {
        RacerTest::SetUp();
        if (HasFatalFailure())
            return;
        CParamWriter characters;
        CParamRowBuilder pig(164);
        pig.U8(0, 5).S16(16, -1).S16(44, 2030).F32(128, 1.0f);
        characters.AddRow(kPig, pig.Bytes());
        CParamRowBuilder rider(164);
        rider.U8(0, 0).S16(16, -1).S16(44, 100).F32(128, 1.0f);
        characters.AddRow(0, rider.Bytes());
        AttachTable(2, characters);
        for (const char* name : {"c2030", "c0000", "c0100"})
            Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), name);
        for (const char* name : {"c2030_01", "c0000_01", "c0100_01"})
            Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), name);
        // A state's number is its place in this list: 0 and 1 stand with kind 10, 2 strikes, 3
        // runs and 4 is past the goal. Enter() asks for states by these numbers, so the order must
        // stay.
        chract::ActionFile file;
        file.named[0] = 0;
        chract::State state;
        state.actionKind = 10;
        file.states.push_back(state);
        file.states.push_back(state);
        state.actionKind = 215;  // state 2: a strike
        file.states.push_back(state);
        state.actionKind = 201;  // state 3: running
        file.states.push_back(state);
        state.actionKind = 218;  // state 4: past the goal
        file.states.push_back(state);
        CacheActionFile(kRacerActionFile, file);
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(kRaceMap, &m_image, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_image.data(), uint32_t(m_image.size())));
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        CCharacterManager::Create();
        ASSERT_NE(CCharacterManager::Get(), nullptr);
        ASSERT_TRUE(CItemObjectManager::Create());
        ASSERT_TRUE(GetItemObjectManager()->Init());
    }
    void TearDown() override
    {
        // The characters go first: a computer racer gives its brain back when it is destroyed,
        // which needs the brain manager still alive.
        CCharacterManager::Destroy();
        // TearDown also runs after a SetUp that stopped halfway, hence the checks for null.
        if (GetItemObjectManager() != nullptr)
            GetItemObjectManager()->Shutdown();
        CItemObjectManager::Destroy();
        CRaceAiBrainManager::Destroy();
        AdhocLocal() = {};
        if (GetGameData() != nullptr)
            GetGameData()->Shutdown();
        DestroyGameData();
        RacerTest::TearDown();
    }
    static CCharacterManager& Manager() { return *CCharacterManager::Get(); }
    void Spawn() { Manager().Spawn(&m_map, 1, kSceneModePigRace, -1, -1); }
    static CRacerResource* Record(const CActor* actor)
    {
        return actor != nullptr ? GetRacerResource(actor->GetRef()->GetStatus()) : nullptr;
    }
    // The racers of the spawn, pigs then riders, by kind of status.
    std::vector<CActor*> Racers(uint16_t flag) const
    {
        // Walks the slots upward, so the result is in slot order; pigs[i] and riders[i] in the
        // tests rely on that to match player numbers.
        std::vector<CActor*> out;
        for (uint32_t i = 0; i < Manager().GetSlotCount(); ++i)
            if (CActor* actor = Manager().GetSlot(i); actor != nullptr && Record(actor)->HasFlags(flag))
                out.push_back(actor);
        return out;
    }

    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

TEST_F(RaceSceneTest, PigsTakeTheRacerPartsAndCarryTheirRiders)
{
    Spawn();
    const std::vector<CActor*> pigs = Racers(kStatusPig), riders = Racers(kStatusRider);
    // Three parts, two of them c2030: a pig is made for each of those two, a rider for all three,
    // numbered 0 to 2.
    ASSERT_EQ(pigs.size(), 2u);
    ASSERT_EQ(riders.size(), 3u);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Record(pigs[size_t(i)])->GetPlayerNumber(), i);
        EXPECT_EQ(pigs[size_t(i)]->GetRef()->GetHeldItemCharacter(), riders[size_t(i)]->GetRef());
    }
    EXPECT_EQ(Record(pigs[1])->position[2], 4.0f);  // the rider-only part was skipped
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Record(riders[size_t(i)])->GetPlayerNumber(), i);
    EXPECT_NE(dynamic_cast<CRacer*>(pigs[0]), nullptr);
    EXPECT_NE(dynamic_cast<CRaceAiRacer*>(pigs[1]), nullptr);
    EXPECT_EQ(Manager().GetLocalPlayer(), pigs[0]);
    EXPECT_EQ(Manager().GetParty().Count(), 3u);
    EXPECT_EQ(Manager().GetPlayerByNumber(1), pigs[1]);
    EXPECT_EQ(Manager().GetPlayerByNumber(2), nullptr);  // rider 2 is no pig
    EXPECT_EQ(Record(pigs[1])->costumeKind, 6);
    // The race camera follows the local pig.
    Record(pigs[0])->position[0] = 12.5f;
    float xyz[3] = {};
    ASSERT_TRUE(LocalRacerPosition(xyz));
    EXPECT_EQ(xyz[0], 12.5f);
}

TEST_F(RaceSceneTest, AFailedCreationKeepsTheRacerIndex)
{
    // Rider 1 has no Character row: its creation fails at the second part,
    // and the third part tries index 1 again (an advanced index would make
    // rider 2 there).
    g_raceProgress->GetEntry(1)->riderId = 77;
    Spawn();
    const std::vector<CActor*> riders = Racers(kStatusRider);
    ASSERT_EQ(riders.size(), 1u);
    EXPECT_EQ(Record(riders[0])->GetPlayerNumber(), 0);
    const std::vector<CActor*> pigs = Racers(kStatusPig);
    ASSERT_EQ(pigs.size(), 2u);
    EXPECT_EQ(pigs[0]->GetRef()->GetHeldItemCharacter(), riders[0]->GetRef());
    EXPECT_EQ(pigs[1]->GetRef()->GetHeldItemCharacter(), nullptr);
}

TEST_F(RaceSceneTest, StandingsCountOnlyPigsAlongX)
{
    Spawn();
    const std::vector<CActor*> pigs = Racers(kStatusPig);
    ASSERT_EQ(pigs.size(), 2u);
    // The standings functions take slot numbers, not actors; ~0u would mark an actor that is in no
    // slot.
    auto slotOf = [](const CActor* actor) {
        for (uint32_t i = 0; i < Manager().GetSlotCount(); ++i)
            if (Manager().GetSlot(i) == actor)
                return i;
        return ~0u;
    };
    CRacerResource* a = Record(pigs[0]);
    CRacerResource* b = Record(pigs[1]);
    a->position[0] = b->position[0] = 10.0f;
    EXPECT_EQ(CountRacersAhead(Manager(), slotOf(pigs[0])), 0);  // a tie is not ahead
    EXPECT_EQ(CountRacersAhead(Manager(), slotOf(pigs[1])), 0);
    EXPECT_EQ(FindLeadingRacer(Manager()), pigs[0]);  // the lower slot on a tie
    b->position[0] = 10.5f;
    EXPECT_EQ(FindLeadingRacer(Manager()), pigs[1]);
    EXPECT_EQ(CountRacersAhead(Manager(), slotOf(pigs[0])), 1);
    EXPECT_EQ(CountRacersAhead(Manager(), slotOf(pigs[1])), 0);
    // Ahead only: a racer just behind is ignored however near.
    b->position[0] = 9.99f;
    b->position[2] = a->position[2];
    EXPECT_EQ(FindNearestRacer(Manager(), 0, true, 49.0f), nullptr);
    // Without the ahead-only argument the racer 0.01 behind is found. The last argument is a
    // squared distance: 49 allows 7 units, and 8 aside is too far.
    EXPECT_EQ(FindNearestRacer(Manager(), 0, false, 49.0f), pigs[1]);
    b->position[2] = a->position[2] + 8.0f;  // 64 away squared
    EXPECT_EQ(FindNearestRacer(Manager(), 0, false, 49.0f), nullptr);
    // Exactly on the goal line is finished, and no longer leads.
    b->position[0] = 128.0f;
    EXPECT_TRUE(HasRacerFinished(Manager(), slotOf(pigs[1])));
    EXPECT_FALSE(HasRacerFinished(Manager(), slotOf(pigs[0])));
    EXPECT_EQ(FindLeadingRacer(Manager()), pigs[0]);
    Vector4 at;
    GetRacerPosition(Manager(), slotOf(pigs[1]), &at);
    EXPECT_EQ(at.x, 128.0f);
    // An unused slot number gives a zero position rather than leaving the 128 from the call
    // before.
    GetRacerPosition(Manager(), 99, &at);
    EXPECT_EQ(at.x, 0.0f);
}

TEST_F(RaceSceneTest, AComputerPigCopiesItsBrainsWordUntilPastTheGoal)
{
    // The manager has to exist before Spawn, since a computer racer takes its brain while it is
    // created; the next test shows the other case.
    ASSERT_TRUE(CRaceAiBrainManager::Create());
    Spawn();
    auto* ai = dynamic_cast<CRaceAiRacer*>(Racers(kStatusPig)[1]);
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(ai->GetBrain(), nullptr);
    EXPECT_TRUE(ai->SetupAi(1));
    EXPECT_EQ(ai->GetBrain()->GetPlayerNumber(), 1);
    EXPECT_EQ(g_raceAiBrainManager->GetBrainCount(), 1);  // riders and the local pig get none
    ai->GetBrain()->GetBrain()->SetInput(0x15);
    CRacerResource* racer = Record(ai);
    const struct
    {
        float x;
        uint32_t word;
    } cases[] = {{127.0f, 0x15}, {128.0f, 0x15}, {128.01f, 0}};
    // The goal line itself still passes the brain's word on; one hundredth past it the word is 0.
    // HasRacerFinished, by contrast, already counts 128.0 as finished.
    for (const auto& c : cases) {
        racer->position[0] = c.x;
        ai->UpdateBehaviour(1.0f / 30);
        EXPECT_EQ(ai->GetKindData()->Get()->command, c.word) << c.x;
    }
    // Before the race runs the brain keeps its word.
    ai->Update(1.0f / 30);
    EXPECT_EQ(ai->GetBrain()->GetInput(), 0x15u);
    CCharacterManager::Destroy();  // the racer gives its brain back
    EXPECT_EQ(g_raceAiBrainManager->GetBrainCount(), 0);
}

TEST_F(RaceSceneTest, AComputerPigWithoutABrainKeepsWord0)
{
    Spawn();
    auto* ai = dynamic_cast<CRaceAiRacer*>(Racers(kStatusPig)[1]);
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->GetBrain(), nullptr);
    EXPECT_FALSE(ai->SetupAi(1));
    ai->UpdateBehaviour(1.0f / 30);
    EXPECT_EQ(ai->GetKindData()->Get()->command, 0u);
}

TEST_F(RaceSceneTest, TheLocalPigSendsItsStateEveryFrameAndItsStateChangeOnce)
{
    Spawn();
    StartSession();
    auto* pig = dynamic_cast<CRacer*>(Racers(kStatusPig)[0]);
    ASSERT_NE(pig, nullptr);
    CRacerResource* racer = Record(pig);
    racer->position[0] = 3.5f;
    racer->position[2] = -1.0f;
    racer->bumpMotionId = 4562;
    const RacerChannelLog& log = GetRacerChannelLog();
    // Three frames give three state messages but one event, as the action state is new only in the
    // first.
    for (int i = 0; i < 3; ++i)
        pig->SendState(1.0f / 30);
    EXPECT_EQ(log.count[kChannelCharacterState][0], 3u);
    EXPECT_EQ(log.count[kChannelCharacterEvent][0], 1u);  // the state changed only once
    const uint8_t* sent = log.last[kChannelCharacterState][0];
    float x = 0.0f;
    std::memcpy(&x, sent, 4);
    // The message holds x in bytes 0 to 3, the send counter in 8 and 9, low byte first, stat 2 in
    // byte 10 and the bump code in 11, where 4562 - 4560 = 2.
    EXPECT_EQ(x, 3.5f);
    EXPECT_EQ(sent[8] | sent[9] << 8, 3);
    EXPECT_EQ(sent[10], racer->stats[2]);
    EXPECT_EQ(sent[11], 2);  // bump code 2, player 0
    // The counter runs to 30001 and starts again at 0.
    for (int i = 3; i < 30001; ++i)
        pig->SendState(1.0f / 30);
    // The loop went on from the three sends above, so 30001 calls were made; the next one wraps,
    // and the counter always fits the message's two bytes.
    EXPECT_EQ(pig->GetSendCounter(), 30001);
    pig->SendState(1.0f / 30);
    EXPECT_EQ(pig->GetSendCounter(), 0);
    // The rider sends nothing, nor anyone outside a session.
    const uint32_t before = log.count[kChannelCharacterState][0];
    dynamic_cast<CRacer*>(Racers(kStatusRider)[0])->SendState(1.0f / 30);
    g_netSession->SetPlayStarted(false);
    pig->SendState(1.0f / 30);
    EXPECT_EQ(log.count[kChannelCharacterState][0], before);
}

TEST_F(RaceSceneTest, InSharedPlayAGuestSubstitutesForAnAbsentPlayerWhereTheHostRunsAComputer)
{
    // The guest's round comes first and enters shared play; nothing in the loop leaves it before
    // the host's round.
    for (const bool guest : {true, false}) {
        SCOPED_TRACE(guest ? "guest" : "host");
        CNetMember host, self;
        host.slot = 0;
        self.slot = guest ? 1 : 0;
        self.connected = true;
        AdhocLocal() = {};
        AdhocLocal().host = guest ? &host : &self;
        AdhocLocal().self = &self;
        // Racer 0 is the host's place, racer 1 the guest's; on the host
        // nobody takes racer 1.
        if (guest) {
            ASSERT_TRUE(GetGameData()->EnterSharedPlay());
        }
        GetGameData()->SetSessionMemberCount(2);
        GetGameData()->SetSessionMemberId(0, 0);
        GetGameData()->SetSessionMemberId(1, 1);
        StartSession();
        Spawn();
        const std::vector<CActor*> pigs = Racers(kStatusPig);
        ASSERT_EQ(pigs.size(), 2u);
        // The places swap with the round: seen from the guest the host's pig 0 is absent and pig 1
        // is local, seen from the host it is the reverse.
        CActor* absent = pigs[guest ? 0 : 1];
        CActor* local = pigs[guest ? 1 : 0];
        EXPECT_NE(dynamic_cast<CRacer*>(local), nullptr);
        EXPECT_EQ(dynamic_cast<CRaceAiRacer*>(local), nullptr);
        EXPECT_EQ(dynamic_cast<CRaceRemoteRacer*>(local), nullptr);
        EXPECT_EQ(Manager().GetLocalPlayer(), local);
        if (guest) {
            EXPECT_NE(dynamic_cast<CRaceRemoteRacer*>(absent), nullptr);
            EXPECT_TRUE(Record(absent)->HasFlags(0x1000));
        } else {
            EXPECT_NE(dynamic_cast<CRaceAiRacer*>(absent), nullptr);
            EXPECT_FALSE(Record(absent)->HasFlags(0x1000));
        }
        // The riders follow their places: the computer's only on the host.
        const std::vector<CActor*> riders = Racers(kStatusRider);
        ASSERT_EQ(riders.size(), 3u);
        // Rider 0 is the host's own, so on the host riders 1 and 2 are computer racers; on the
        // guest none is.
        for (size_t i = 0; i < riders.size(); ++i)
            EXPECT_EQ(dynamic_cast<CRaceAiRacer*>(riders[i]) != nullptr, !guest && i != 0) << i;
        NetSessionDestroy();
    }
}

TEST_F(RaceSceneTest, ARemoteRacerTakesItsPlayersRecord)
{
    Spawn();
    // A remote copy of racer 1, built as the shared race would.
    const CCharacterPlacement place{};
    CCharacterSpawnParams params;
    params.characterId = params.rowId = kPig;
    params.placePart = &place;
    auto* remote = NewInHeap<CRaceRemoteRacer>(GetHeap(kHeapGameResource));
    ASSERT_TRUE(remote->Create("c2030", GetHeap(kHeapGameResource), params));
    CRacerResource* racer = Record(remote);
    racer->SetupRace(1);
    // A height that must not survive: the record carries x and z, and the copy is put at height 0.
    racer->position[1] = 5.0f;
    StartSession();
    CRacerSyncRecord* record = FindRacerSyncRecord(1);
    ASSERT_NE(record, nullptr);
    // These flags name the parts of the record that are fresh. UpdateBehaviour takes position,
    // stat and bump code, NetworkStep the points, after which the flags are 0 and nothing is
    // applied twice.
    record->flags = kRacerSyncPosition | kRacerSyncStats | kRacerSyncPoints;
    record->x = 7.0f;
    record->z = -2.0f;
    record->stat2 = 9;
    record->bumpCode = 2;
    // The points sit in the low bits of packed; the bits set above them check that these are
    // masked off.
    record->packed = 120u | (15u << 21) | (1u << 29);
    remote->UpdateBehaviour(1.0f / 30);
    EXPECT_EQ(racer->position[0], 7.0f);
    EXPECT_EQ(racer->position[1], 0.0f);  // height 0 until the body resolves it
    EXPECT_EQ(racer->position[2], -2.0f);
    EXPECT_EQ(racer->stats[2], 9);
    EXPECT_EQ(racer->bumpMotionId, 4562);
    EXPECT_EQ(racer->points, 0);  // points come with the update's network step
    remote->NetworkStep(1.0f / 30);
    EXPECT_EQ(racer->points, 120);
    EXPECT_EQ(g_raceItemEvents->GetCounter(1), 120);
    EXPECT_EQ(record->flags, 0u);  // consumed: applied once
    // A remote copy moves by nothing but its messages, and sends none.
    remote->SendState(1.0f / 30);
    EXPECT_EQ(GetRacerChannelLog().count[kChannelCharacterState][0], 0u);
    // Created here and never handed to the character manager, so the test has to free it.
    DeleteInHeap(remote);
}

// --- contacts, action kinds and conditions on the race's pigs ---

class RaceActionTest : public RaceSceneTest
{
protected:
    void SetUp() override
    {
        RaceSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        Spawn();
        m_pigs = Racers(kStatusPig);
        ASSERT_EQ(m_pigs.size(), 2u);
    }
    // Puts a pig in a state of the racers' action file (2 strikes, 3 runs).
    static void Enter(CActor* actor, int32_t state)
    {
        // The request is taken up by the next Update, so one frame is run; the pig then stands at
        // frame 0 of the state, which the strike tests count on.
        CActionScriptPlayer* player = actor->GetComponents()->GetActionScriptPlayer();
        player->SetRequestedState(state);
        actor->Update(1.0f / 30);
        ASSERT_EQ(player->GetCurrentState(), state);
    }
    // The row's contact limits replaced, and the pigs set up again with it.
    void SetContactLimits(uint8_t upper, uint8_t lower)
    {
        const CRacerResource* pig = Record(m_pigs[0]);
        // The bytes are copied before the table is unloaded, because playerRow points into it; 124
        // is the row's full size.
        std::vector<uint8_t> row(pig->playerRow.data, pig->playerRow.data + 124);
        row[110] = upper;
        row[111] = lower;
        CParamWriter players;
        players.AddRow(kPig, row);
        GetParamManager()->UnloadTable(kPigRacePlayerKey);
        AttachTable(kPigRacePlayerKey, players);
        // Every record keeps its row: all of them are set up again.
        for (uint32_t i = 0; i < Manager().GetSlotCount(); ++i)
            if (CRacerResource* racer = Record(Manager().GetSlot(i)))
                racer->SetupRace(racer->GetPlayerNumber());
    }
    void Begin(int32_t kind, CActor* actor)
    {
        // Calls the kind directly, past the action script, so the player's current state and the
        // kind under test need not agree.
        racerkinds::Begin(kind, actor->GetLoader(), actor->GetComponents(), actor->GetKindData());
    }
    void Step(int32_t kind, CActor* actor)
    {
        racerkinds::Update(kind, actor->GetLoader(), actor->GetComponents(), actor->GetKindData(), 1.0f / 30);
    }
    static void Command(CActor* actor, uint32_t word) { actor->GetKindData()->Get()->command = word; }

    std::vector<CActor*> m_pigs;
};

// A racer's running state moves at the stride its record keeps (a network
// copy at the plain rate), and the racer kinds play the record's motions.
TEST_F(RaceActionTest, RacerStatesTakeTheirRecordsStrideAndMotions)
{
    CActor* pig = m_pigs[0];
    CRacerResource* racer = Record(pig);
    CActionScriptPlayer* player = pig->GetComponents()->GetActionScriptPlayer();
    Enter(pig, 3);  // kind 201
    CStateRecordRef running;
    ASSERT_TRUE(player->GetCurrentRecord(&running));
    racer->strideRate = 1.15f;
    EXPECT_FLOAT_EQ(player->StateSpeedFactor(running), 1.15f);
    racer->flags = static_cast<uint16_t>(racer->flags | kStatusNetworkCopy);
    EXPECT_FLOAT_EQ(player->StateSpeedFactor(running), 1.0f);
    racer->flags = static_cast<uint16_t>(racer->flags & ~kStatusNetworkCopy);

    racer->bumpMotionId = 4562;
    racer->foodMotionId = 4010;
    struct Case
    {
        int32_t kind, motion;
    };
    // -1 means the kind brings no motion of its own from the record, as for running (201) and the
    // standing kind 10.
    for (const Case& c : {Case{205, racer->GetRowMotionId()}, Case{206, 4010}, Case{209, 4562},
                          Case{212, racer->GetRunMotionId()}, Case{221, racer->GetCostumeMotionIdA()},
                          Case{222, racer->GetCostumeMotionIdB()}, Case{201, -1}, Case{10, -1}})
        EXPECT_EQ(player->RacerMotionId(c.kind), c.motion) << c.kind;
    // The start motion: the second one while command bit 0x20 is set.
    Command(pig, 0);
    EXPECT_EQ(player->RacerMotionId(215), racer->GetStartMotionId(true));
    Command(pig, 0x20);
    EXPECT_EQ(player->RacerMotionId(215), racer->GetStartMotionId(false));
    EXPECT_NE(racer->GetStartMotionId(true), racer->GetStartMotionId(false));
}

TEST_F(RaceActionTest, AShotItemDropsABulletOnTheLeaderWhenThatIsAnother)
{
    ASSERT_TRUE(CRaceHitBodyManager::Create());
    CRacerResource* me = Record(m_pigs[0]);
    CRacerResource* leader = Record(m_pigs[1]);
    leader->position[0] = 10.0f;
    me->SetItem(17, false);
    Begin(204, m_pigs[0]);
    ASSERT_EQ(g_raceHitBodyManager->GetShotCount(), 1);
    EXPECT_EQ(g_raceHitBodyManager->GetShot(0).bulletId, 9012);
    EXPECT_EQ(g_raceHitBodyManager->GetShot(0).shooter, 0);
    EXPECT_EQ(g_raceHitBodyManager->GetShot(0).target, 1);
    EXPECT_EQ(me->itemUses, 2);
    leader->SetItem(7, false);
    Begin(204, m_pigs[1]);  // the leader itself: no shot
    // SetItem keeps an item already held, so the old one is cleared by hand before the next is
    // given.
    me->itemType = 0;
    me->SetItem(6, false);
    Begin(204, m_pigs[0]);  // no shot item
    EXPECT_EQ(g_raceHitBodyManager->GetShotCount(), 1);
    CRaceHitBodyManager::Destroy();
}

// A rider's shot as the race steers it: the leader's homing shot for items 7
// and 17, a turn toward the pig ahead for 8 and 18; the rider's pig uses an
// item with it, and the shot leaves from the race's shot offset.
TEST_F(RaceActionTest, ARidersShotIsSteeredByItsHeldItem)
{
    ASSERT_TRUE(CRaceHitBodyManager::Create());
    CActor* rider = nullptr;
    // A rider and its pig are separate actors that share a player number.
    for (CActor* r : Racers(kStatusRider))
        if (Record(r)->playerNumber == Record(m_pigs[0])->playerNumber)
            rider = r;
    ASSERT_NE(rider, nullptr);
    CRacerResource* me = Record(rider);
    CRacerResource* pig = Record(m_pigs[0]);
    CRacerResource* other = Record(m_pigs[1]);
    auto placeAt = [&] {
        Matrix44 place;
        place(3, 0) = me->position[0];
        place(3, 1) = me->position[1];
        place(3, 2) = me->position[2];
        return place;
    };

    // The pig carries its rider: the two stand at one place.
    pig->position[0] = me->position[0];
    pig->position[2] = me->position[2];
    other->position[0] = me->position[0] + 10.0f;  // the leader
    me->SetItem(17, false);
    pig->SetItem(5, false);
    const int32_t pigUses = pig->itemUses;
    Matrix44 place = placeAt();
    // The call returns the bullet to fire: 9010 replaces the 5000 asked for, while the homing shot
    // 9012 at the leader goes to the hit body manager. The pig's own item 5 loses one use with it,
    // though the shot was chosen by the rider's item 17.
    EXPECT_EQ(racerkinds::SteerRiderShot(*me, 5000, 3, &place), 9010);
    ASSERT_EQ(g_raceHitBodyManager->GetShotCount(), 1);
    EXPECT_EQ(g_raceHitBodyManager->GetShot(0).bulletId, 9012);
    EXPECT_EQ(g_raceHitBodyManager->GetShot(0).bulletParameter, 3);
    EXPECT_EQ(g_raceHitBodyManager->GetShot(0).shooter, pig->playerNumber);
    EXPECT_EQ(g_raceHitBodyManager->GetShot(0).target, other->playerNumber);
    EXPECT_EQ(pig->itemUses, pigUses - 1);
    // The shot leaves 0.25 ahead of and 0.6 above the rider, added to the matrix passed in.
    EXPECT_FLOAT_EQ(place(3, 0), me->position[0] + 0.25f);
    EXPECT_FLOAT_EQ(place(3, 1), me->position[1] + 0.6f);

    // Item 18: the pig ahead at (3, 3) with the aim lead of 1 is at
    // (4, 3): a turn of -36.87 degrees about y, within the 45 allowed.
    other->position[0] = me->position[0] + 3.0f;
    other->position[2] = me->position[2] + 3.0f;
    me->itemType = 0;
    me->SetItem(18, false);
    place = placeAt();
    EXPECT_EQ(racerkinds::SteerRiderShot(*me, 5000, 3, &place), 5000);
    // The turn for (4, 3): cos is 4/5 = 0.8 and sin 3/5 = 0.6.
    EXPECT_NEAR(place(0, 0), 0.8f, 1e-4f);
    EXPECT_NEAR(place(0, 2), 0.6f, 1e-4f);
    EXPECT_EQ(g_raceHitBodyManager->GetShotCount(), 1);  // no homing shot

    // Far to the side the turn stops at 45 degrees.
    other->position[2] = me->position[2] + 6.0f;
    other->position[0] = me->position[0] + 0.5f;
    // With the lead the pig ahead is at (1.5, 6), about 76 degrees aside, so the limit of 45
    // applies.
    place = placeAt();
    racerkinds::SteerRiderShot(*me, 5000, 3, &place);
    EXPECT_NEAR(place(0, 0), std::cos(std::numbers::pi_v<float> / 4), 1e-4f);
    EXPECT_NEAR(place(0, 2), std::sin(std::numbers::pi_v<float> / 4), 1e-4f);
    CRaceHitBodyManager::Destroy();
}

TEST_F(RaceActionTest, AStrikeBumpsOnlyInsideItsFramesAndTheLoserTakesTheLargeBump)
{
    Enter(m_pigs[1], 2);  // the other pig strikes (action 215) at frame 0
    CRacerResource* me = Record(m_pigs[0]);
    g_raceProgress->SetRaceTime(2.0f);
    RaceContact contact;
    contact.direction[0] = 3.0f;
    contact.direction[1] = 7.0f;
    // Frame 0 lies outside [5, 20]: nothing.
    EXPECT_FALSE(me->OnContact(m_pigs[1], contact));
    EXPECT_FALSE(me->HasRaceFlag(kRaceFlagBump));
    EXPECT_EQ(me->bumpMotionId, 4560);
    SetContactLimits(20, 0);
    // Before the contact start time nothing either.
    g_raceProgress->SetRaceTime(0.5f);
    EXPECT_FALSE(me->OnContact(m_pigs[1], contact));
    g_raceProgress->SetRaceTime(2.0f);
    const struct
    {
        int32_t mine, theirs;
        int16_t motion;
    } cases[] = {{5, 5, 4560}, {4, 5, 4560}, {3, 5, 4561}, {2, 5, 4562}, {9, 5, 4560}};
    // The motion follows how far my stat 2 falls short of the striker's: 0 or 1, or being ahead,
    // gives 4560, 2 gives 4561 and 3 gives 4562. ClearBump before the contact makes sure the flag
    // comes from this case.
    for (const auto& c : cases) {
        me->stats[2] = int8_t(c.mine);
        Record(m_pigs[1])->stats[2] = int8_t(c.theirs);
        me->ClearBump();
        EXPECT_TRUE(me->OnContact(m_pigs[1], contact));
        EXPECT_EQ(me->bumpMotionId, c.motion) << c.mine << " against " << c.theirs;
        EXPECT_TRUE(me->HasRaceFlag(kRaceFlagBump));
    }
    // Pushed away from the striker, flat.
    EXPECT_FLOAT_EQ(me->bumpDirection[0], -1.0f);
    // The 7 in height is dropped, and the 3 in x comes out as unit length with its sign turned:
    // -1.
    EXPECT_EQ(me->bumpDirection[1], 0.0f);
    EXPECT_EQ(me->OnContact(nullptr, contact), false);
}

TEST_F(RaceActionTest, ATouchBumpsTheRunningPigAndMarksTheStriker)
{
    SetContactLimits(20, 0);
    g_raceProgress->SetRaceTime(2.0f);
    Enter(m_pigs[1], 2);
    RaceContact contact;
    contact.direction[2] = 1.0f;
    // A pig that is not running (kind 10) cannot be hit.
    m_pigs[0]->GetRef()->RaceHandleTouch(m_pigs[1], contact);
    EXPECT_FALSE(Record(m_pigs[1])->GetFlag100());
    Enter(m_pigs[0], 3);
    m_pigs[0]->GetRef()->RaceHandleTouch(m_pigs[1], contact);
    EXPECT_TRUE(Record(m_pigs[0])->HasRaceFlag(kRaceFlagBump));
    // The struck pig gets the bump; the striker gets 0x100 and with it 0x1000, as SetFlag100 does.
    EXPECT_TRUE(Record(m_pigs[1])->HasRaceFlag(kRaceFlag100 | kRaceFlag1000));
}

TEST_F(RaceActionTest, ABulletsBumpMarksARunningPigAndNotAStandingOne)
{
    CHitArea area(false);
    // Sixteen zero bytes: what counts is that the area has a damage row at all, as the rowless
    // area below shows.
    const uint8_t row[16] = {};
    area.damage.row = CParamRowView{row, sizeof row};
    m_pigs[0]->GetRef()->RaceMarkBump(area);  // kind 10: not bumpable
    EXPECT_FALSE(Record(m_pigs[0])->HasRaceFlag(kRaceFlag10));
    Enter(m_pigs[0], 3);
    CHitArea rowless(false);
    m_pigs[0]->GetRef()->RaceMarkBump(rowless);
    EXPECT_FALSE(Record(m_pigs[0])->HasRaceFlag(kRaceFlag10));
    m_pigs[0]->GetRef()->RaceMarkBump(area);
    EXPECT_TRUE(Record(m_pigs[0])->HasRaceFlag(kRaceFlag10));
    // The rider it carries too.
    const CActorRef* rider = m_pigs[0]->GetRef()->GetHeldItemCharacter();
    ASSERT_NE(rider, nullptr);
    EXPECT_TRUE(GetRacerResource(rider->GetStatus())->HasRaceFlag(kRaceFlag10));
}

TEST_F(RaceActionTest, Kind201RampsTheForwardSpeedAndClampsTheStride)
{
    CActor* pig = m_pigs[0];
    CRacerResource* racer = Record(pig);
    Begin(201, pig);
    // Set after Begin, so that the ramp starts at 0 whatever Begin stored.
    racer->baseSpeed = 0.0f;
    const float bases[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.5f};
    const float strides[] = {0.8f, 0.8f, 0.8f, 0.8f, 1.0f, 1.0f};
    float x = racer->position[0];
    // The speed grows by 0.1 up to 0.5 and is raised before the move, so x goes up by 0.1, then
    // 0.2, and so on, in units per step. The stride is held at 0.8 until the speed nears the top
    // and is 1.0 at 0.5.
    for (int i = 0; i < 6; ++i) {
        Step(201, pig);
        x += bases[i];
        EXPECT_NEAR(racer->baseSpeed, bases[i], 1e-6f) << i;
        EXPECT_FLOAT_EQ(racer->strideRate, strides[i]) << i;
        EXPECT_NEAR(racer->position[0], x, 1e-5f) << i;
    }
}

TEST_F(RaceActionTest, SteeringRampsTheSidewaysSpeedAndDropsItWhenReleased)
{
    CActor* pig = m_pigs[0];
    CRacerResource* racer = Record(pig);
    Begin(201, pig);  // sideways from 0.25 up to 1.0
    const float z = racer->position[2];
    const struct
    {
        uint32_t command;
        float speed;
    } frames[] = {{kRaceCommandUp, 0.35f}, {kRaceCommandUp, 0.45f}, {0, 0.25f}, {kRaceCommandDown, 0.35f}};
    float expectedZ = z;
    // Up lowers z and down raises it. A frame without either does not move and puts the speed back
    // to 0.25, so the next press starts at 0.35 again.
    for (const auto& f : frames) {
        Command(pig, f.command);
        Step(201, pig);
        EXPECT_NEAR(racer->currentSpeed, f.speed, 1e-6f);
        expectedZ += f.command == kRaceCommandUp ? -f.speed : f.command == kRaceCommandDown ? f.speed : 0.0f;
        EXPECT_NEAR(racer->position[2], expectedZ, 1e-5f);
    }
}

TEST_F(RaceActionTest, APushFadesByTenthsAndTheEndClearsTheBump)
{
    CActor* pig = m_pigs[0];
    CRacerResource* racer = Record(pig);
    racer->position[0] = 20.0f;
    racer->bumpDirection[0] = 1.0f;
    racer->raceFlags |= kRaceFlagBump;
    Begin(209, pig);  // 0.25 x row 64 (4.0): one unit
    // Steps of 1, 0.1 and 0.01: what is left of the push falls to a tenth after a frame.
    for (const float x : {21.0f, 21.1f, 21.11f}) {
        Step(209, pig);
        EXPECT_NEAR(racer->position[0], x, 1e-4f);
    }
    racerkinds::End(209, pig->GetLoader(), pig->GetComponents(), pig->GetKindData());
    EXPECT_FALSE(racer->HasRaceFlag(kRaceFlagBump));
    // End leaves the pig at a base speed of 0.5 where setup had given 0.2.
    EXPECT_FLOAT_EQ(racer->baseSpeed, 0.5f);
}

TEST_F(RaceActionTest, TheCourseHoldsFinishedRacersAndSectionLimitsByCostume)
{
    CRacerResource* racer = Record(m_pigs[0]);
    const struct
    {
        const char* name;
        int32_t costume, rank;
        bool section;
        float from, to;
    } cases[] = {
        {"finished, past the goal limit", 0, 0, false, 200.0f, 136.0f},
        {"unfinished runs on", 0, -1, false, 200.0f, 200.0f},
        {"before the start limit", 0, -1, false, -20.0f, -8.0f},
        {"costume 6 at the goal approach", 6, -1, true, 130.0f, 122.0f},
        {"costume 4 at the start run", 4, -1, true, 30.0f, 10.0f},
        {"costume 5 has no section", 5, -1, true, 130.0f, 130.0f},
        {"without the section", 6, -1, false, 130.0f, 130.0f},
    };
    // A finished racer is held at 136, and -8 is the lower bound at the start. The section limits,
    // 122 for costume 6 and 10 for costume 4, apply only while the section argument is true.
    for (const auto& c : cases) {
        racer->costumeKind = c.costume;
        racer->finishRank = int8_t(c.rank);
        racer->position[0] = c.from;
        racer->position[1] = 1.0f;
        racerkinds::ClampRacerToCourse(*racer, c.section);
        EXPECT_EQ(racer->position[0], c.to) << c.name;
        // A racer that was moved is also put at height 0; one left alone keeps its 1.
        EXPECT_EQ(racer->position[1], c.from == c.to ? 1.0f : 0.0f) << c.name;
    }
}

// The course frame's band (focus z 1 +-2) holds a pig in z whatever the
// section; a rider is left to its pig.
TEST_F(RaceActionTest, TheCourseFramesBandHoldsAPigInZ)
{
    CreateRaceCourseFrame();
    ASSERT_NE(g_raceCourseFrame, nullptr);
    g_raceCourseFrame->focus.z = 1.0f;
    CRacerResource* racer = Record(m_pigs[0]);
    racer->costumeKind = 0;
    racer->position[0] = 20.0f;
    // Focus 1 with 2 on either side gives -1 to 3: 4 comes back to 3 and -2.5 to -1, while the
    // edge value -1 stays.
    for (const auto& [from, to] : {std::pair{4.0f, 3.0f}, {-2.5f, -1.0f}, {2.9f, 2.9f}, {-1.0f, -1.0f}}) {
        for (const bool section : {false, true}) {
            racer->position[2] = from;
            racerkinds::ClampRacerToCourse(*racer, section);
            EXPECT_EQ(racer->position[2], to) << from << " " << section;
        }
    }
    EXPECT_EQ(racer->position[0], 20.0f);
    CRacerResource* rider = nullptr;
    for (CActor* actor : Racers(kStatusRider))
        rider = Record(actor);
    ASSERT_NE(rider, nullptr);
    rider->position[2] = 4.0f;
    racerkinds::ClampRacerToCourse(*rider, true);
    EXPECT_EQ(rider->position[2], 4.0f);
    DestroyRaceCourseFrame();
}

TEST_F(RaceActionTest, ANetworkCopyIsNotMovedByTheKinds)
{
    CActor* pig = m_pigs[0];
    CRacerResource* racer = Record(pig);
    racer->flags |= kStatusNetworkCopy;
    racer->position[0] = 5.0f;
    Begin(201, pig);
    Command(pig, kRaceCommandUp);
    for (int i = 0; i < 3; ++i)
        Step(201, pig);
    EXPECT_EQ(racer->position[0], 5.0f);
    // Still setup's value, so neither Begin nor the three steps touched the speed.
    EXPECT_FLOAT_EQ(racer->baseSpeed, 0.2f);
}

// A loader that only lends a status record to the condition tests.
class StatusLoader final : public CCharacterLoaderBase
{
public:
    explicit StatusLoader(CCharacterStatus* status) { m_status = status; }
    // The record belongs to the test. It is let go here, before the base destructor runs, so that
    // the base cannot free it.
    ~StatusLoader() override { m_status = nullptr; }
    bool CreateStatus(const char*, CHeap*, const CCharacterSpawnParams&) override { return false; }

protected:
    int32_t GetActionId(const CCharacterSpawnParams&) const override { return -1; }
};

TEST_F(RacerTest, RacerConditionKindsReadTheRecordAndFailForOthers)
{
    CRacerResource racer = Pig();
    StatusLoader loader(&racer);
    CVillagerStatus villager;
    villager.flags |= kStatusRacer;  // even with a racer flag it has no racer record
    StatusLoader other(&villager);
    const CActionBlock none{};
    auto test = [&](int32_t kind, StatusLoader& on) {
        // The condition functions get null for the arguments after the loader, so the kinds tested
        // here have to get by on the loader's record.
        return ActionConditionTable[size_t(kind)](none, &on, nullptr, nullptr, 0.0f);
    };
    EXPECT_EQ(test(232, loader), 1);  // flag 0x1000 clear
    // The kind that has just passed on the racer fails here, since there is no racer record to
    // read.
    EXPECT_EQ(test(232, other), 0);
    EXPECT_EQ(test(203, loader), 0);
    racer.finishRank = 2;
    EXPECT_EQ(test(203, loader), 1);
    EXPECT_EQ(test(206, loader), 0);
    racer.SetItem(19, false);
    EXPECT_EQ(test(206, loader), 1);
    EXPECT_EQ(test(217, loader), 1);
    EXPECT_EQ(test(233, loader), 1);  // costume 6
    EXPECT_EQ(test(222, loader), 0);
    EXPECT_EQ(test(201, loader), 1);  // the race has not started
    g_raceProgress->SetPhase(CRaceProgress::kStateRunning);
    // 201 holds until the race starts, so the phase change turns it off, and 202 holds once the
    // race runs.
    EXPECT_EQ(test(201, loader), 0);
    EXPECT_EQ(test(202, loader), 1);
    EXPECT_EQ(test(204, loader), 0);
    // Costume 2 passes 227 from a quarter unit before the goal approach on.
    racer.costumeKind = 2;
    racer.position[0] = 121.7f;
    // The goal approach is 122, so the bound is 121.75; 121.7 is just short of it.
    EXPECT_EQ(test(227, loader), 0);
    racer.position[0] = 121.75f;
    EXPECT_EQ(test(227, loader), 1);
    racer.costumeKind = 8;
    racer.position[0] = 9.75f;
    // Likewise a quarter unit before the end of the start run at 10.
    EXPECT_EQ(test(238, loader), 1);
    EXPECT_EQ(test(229, loader), 0);
}

// --- race hit objects ---

TEST(RaceHitObjectTest, StartNeedsAKindAndAStrikeNeverTouchesItsOwner)
{
    CRaceHitObject none;
    // Kind kNone refuses to start, stays inactive and takes no contact.
    EXPECT_FALSE(none.Start(0x02000001, CRaceHitObject::kNone, Vector4{1, 2, 3, 1}));
    EXPECT_FALSE(none.IsActive());
    CHitCapsule anyone;
    anyone.group = 0;
    anyone.ownerId = 0x02000005;
    EXPECT_FALSE(none.AcceptsContact(&anyone));

    CRaceHitObject strike;
    ASSERT_TRUE(strike.Start(0x02000001, CRaceHitObject::kRacerStrike, Vector4{1, 2, 3, 1}));
    EXPECT_TRUE(strike.IsActive());
    EXPECT_EQ(strike.GetShape().group, 7);
    EXPECT_EQ(strike.GetShape().collideMask, 4123);
    EXPECT_FLOAT_EQ(strike.GetShape().GetRadius(), 0.4f);
    // At the start both ends of the capsule coincide, so it is a mere ball of radius 0.4.
    EXPECT_EQ(strike.GetShape().pointA.x, strike.GetShape().pointB.x);
    // Class 0 is in mask 4123, and the other's masks take class 7.
    EXPECT_TRUE(strike.AcceptsContact(&anyone));
    // A contact needs a yes from both sides and a different owner. The copies below change one
    // thing each: the owner, the kind of owner, or the mask, where 1 takes class 0 alone.
    CHitCapsule own = anyone;
    own.ownerId = 0x02000001;
    EXPECT_FALSE(strike.AcceptsContact(&own));
    CHitCapsule object = anyone;
    object.ownerId = 0x01000005;  // a map object's shape
    EXPECT_FALSE(strike.AcceptsContact(&object));
    CHitCapsule deaf = anyone;
    deaf.collideMask = 1;  // does not take class 7
    EXPECT_FALSE(strike.AcceptsContact(&deaf));
    EXPECT_FALSE(strike.AcceptsContact(nullptr));
    // The capsule covers the last frame's path.
    strike.SetHeightOffset(0.5f);
    strike.MoveTo(Vector4{4, 2, 3, 1});
    // End A moves to the new place with the height offset added, end B keeps the x of the old one;
    // the strike thus reaches from 4 back to 1 and covers what lies between.
    EXPECT_EQ(strike.GetShape().pointA.x, 4.0f);
    EXPECT_EQ(strike.GetShape().pointA.y, 2.5f);
    EXPECT_EQ(strike.GetShape().pointB.x, 1.0f);
}

// A trap whose map object the test plays.
class TestTrap final : public CRaceHitObject
{
public:
    bool finished = false;
    std::vector<int32_t> played;

protected:
    bool HasTrapObjects() const override { return true; }
    bool PlayTrapMotion(int32_t motion) override
    {
        played.push_back(motion);
        // A new motion is unfinished until the test says otherwise, so a state that waits for its
        // end stays until finished is set.
        finished = false;
        return true;
    }
    bool HasTrapObject() const override { return true; }
    bool IsTrapMotionFinished() const override { return finished; }
};

class RaceTrapTest : public RaceActionTest
{
protected:
    void SetUp() override
    {
        RaceActionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_trap.Start(850, CRaceHitObject::kTrap, Vector4{0, 0, 0, 1}));
        // State 1 is the trap just started, 2 waits for a touch, 3 plays the triggered motion 10
        // and 4 strikes.
        EXPECT_EQ(m_trap.GetTrapState(), 1);
        m_trap.Update(0.1f);
        ASSERT_EQ(m_trap.GetTrapState(), 2);
    }
    void Touch(CActor* pig)
    {
        CHitCapsule shape;
        // The handle in ownerId is how the trap finds the pig that touched it.
        shape.ownerId = int32_t(pig->GetHandle());
        m_trap.OnContact(shape, RaceContact{});
    }
    // Runs the trap's triggered motion to its end and into the strike.
    void Trigger()
    {
        ASSERT_EQ(m_trap.GetTrapState(), 3);
        m_trap.Update(0.1f);
        EXPECT_EQ(m_trap.GetTrapState(), 3);  // motion 10 still playing
        m_trap.finished = true;
        m_trap.Update(0.1f);
        ASSERT_EQ(m_trap.GetTrapState(), 4);
    }
    // The strike's quarter second and its motion's end bring it back.
    void EndStrike()
    {
        // 0.3 s are past the quarter second, but the trap stays in 4 as motion 20 has not ended:
        // both have to be over.
        for (int i = 0; i < 3; ++i)
            m_trap.Update(0.1f);
        EXPECT_EQ(m_trap.GetTrapState(), 4);
        m_trap.finished = true;
        m_trap.Update(0.1f);
        ASSERT_EQ(m_trap.GetTrapState(), 2);
        EXPECT_EQ(m_trap.GetTrapTimer(), 0.0f);
    }

    TestTrap m_trap;
};

TEST_F(RaceTrapTest, AStruckPlayerCannotTriggerAgainButIsStruckByAnothersTrigger)
{
    CRacerResource* first = Record(m_pigs[0]);
    Touch(m_pigs[0]);
    EXPECT_EQ(m_trap.played, (std::vector<int32_t>{20, 10}));
    Trigger();
    EXPECT_EQ(m_trap.played.back(), 20);
    Touch(m_pigs[0]);
    // Marker 0 leaves -1 when player 0 is touched during the strike; setting the trap off does not
    // mark a player, as marker 1 below shows.
    EXPECT_EQ(m_trap.GetStruckMarker(0), 0);
    EXPECT_TRUE(first->HasRaceFlag(kRaceFlagTrapHit));
    EndStrike();
    // The flag is cleared by hand, so that seeing it again further down proves a second strike.
    first->SetFlag400(false);
    Touch(m_pigs[0]);  // struck before: no trigger
    EXPECT_EQ(m_trap.GetTrapState(), 2);
    Touch(m_pigs[1]);
    Trigger();
    Touch(m_pigs[0]);
    EXPECT_TRUE(first->HasRaceFlag(kRaceFlagTrapHit));
    // Pig 1 set the trap off but did not touch it during the strike, so it stays unmarked.
    EXPECT_EQ(m_trap.GetStruckMarker(1), -1);
}

TEST_F(RaceTrapTest, APigPastTheGoalNeitherTriggersNorIsStruck)
{
    // Action 218 hides the pig from the trap: no trigger, no marker and no flag.
    Enter(m_pigs[0], 4);  // action 218
    Touch(m_pigs[0]);
    EXPECT_EQ(m_trap.GetTrapState(), 2);
    EXPECT_EQ(m_trap.GetStruckMarker(0), -1);
    EXPECT_FALSE(Record(m_pigs[0])->HasRaceFlag(kRaceFlagTrapHit));
    // A pig not yet numbered still triggers, marking nothing.
    Record(m_pigs[1])->playerNumber = -1;
    Touch(m_pigs[1]);
    EXPECT_EQ(m_trap.GetTrapState(), 3);
}

}  // namespace

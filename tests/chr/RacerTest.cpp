/*
 * Runs the racer records of the pig race against small hand-made param tables and compares their
 * fields, the race panels and the sent messages with values worked out from those tables. The
 * fixture attaches the tables and creates the progress and item event singletons. Pig() then
 * builds a record in two steps, Init for the kind of racer and SetupRace for its race entry and
 * param rows. Both steps read that shared state, so a test that changes a table has to do it
 * before calling Pig(). Results for racer 1 show up in panel 1.
 */
#include "chr/kinds/RacerResource.h"

#include "CharacterTestSupport.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "minigame/RaceItemEvents.h"
#include "minigame/RaceProgress.h"
#include "multiplayer/NetSession.h"
#include "multiplayer/RacerSync.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kPig = 2030;

// The race's three tables: racer row 2030, the common row 0 and food 7.
class RacerTest : public chrtest::CharacterTest
{
protected:
    void SetUp() override
    {
        chrtest::CharacterTest::SetUp();
        if (HasFatalFailure())
            return;
        CParamWriter players;
        CParamRowBuilder player(124);
        // The tests work from these numbers: the four stats at offsets 72 to 75 start as 3, 3, 5
        // and 2, and a pickup is worth the 10 at offset 68 plus 2 (offset 82) for each point of
        // stat 3.
        player.F32(0, 0.3f).F32(4, 0.5f).F32(8, 0.2f).F32(12, 0.6f).F32(16, 0.4f).F32(24, 2.0f).F32(28, 0.5f);
        player.F32(32, 0.1f).F32(84, 0.05f).F32(36, 2.0f).F32(88, 0.5f).F32(40, 1.0f).F32(48, 1.5f);
        player.F32(64, 4.0f).F32(52, 0.25f).F32(56, 1.0f).F32(112, 0.5f).F32(116, 0.8f).S32(68, 10).U16(82, 2);
        player.U8(72, 3).U8(73, 3).U8(74, 5).U8(75, 2).U8(110, 20).U8(111, 5).S32(120, 4601);
        players.AddRow(kPig, player.Bytes());
        AttachTable(kPigRacePlayerKey, players);
        CParamWriter common;
        CParamRowBuilder row(80);
        row.U8(37, 2).U8(38, 1).U8(39, 2).U8(40, 3).U8(41, 10).U8(44, 5).U8(45, 20);
        row.F32(60, 6.0f).F32(64, 10.0f).F32(68, 1.5f).F32(72, 0.5f);
        common.AddRow(0, row.Bytes());
        AttachTable(kPigRaceCommonKey, common);
        CParamWriter foods;
        CParamRowBuilder food(20);
        // Food 7 is of kind 4: 3 is added to the chosen stats, 2 is the penalty and 4010 the
        // motion id. Food 8 below is of kind 5 and adds 20 to every stat, far beyond the limit of
        // 10.
        food.S32(0, 7).U8(4, 4).F32(8, 3.0f).F32(12, 2.0f).F32(16, 4010.0f);
        foods.AddRow(7, food.Bytes());
        CParamRowBuilder feast(20);
        feast.S32(0, 8).U8(4, 5).F32(8, 20.0f).F32(16, 4020.0f);
        foods.AddRow(8, feast.Bytes());
        AttachTable(kPigRaceFoodKey, foods);
        ASSERT_TRUE(CRaceProgress::Create());
        // Has to be set before SetupRace(1), which copies it into the record.
        g_raceProgress->GetEntry(1)->costumeKind = 6;
        ASSERT_TRUE(CRaceItemEvents::Create());
        // The sync records and the channel log are global and outlive a test, so they are emptied
        // here to let message counts start from zero.
        ResetRacerSyncRecords();
        GetRacerChannelLog() = {};
    }
    void TearDown() override
    {
        CRaceItemEvents::Destroy();
        CRaceProgress::Destroy();
        NetSessionDestroy();
        chrtest::CharacterTest::TearDown();
    }
    // A pig record set up as racer 1.
    template <typename Record = CRacerResource>
    Record Pig()
    {
        // Record selects the local, AI or remote class; all of them go through the same two calls
        // in the same order, and SetupRace needs the character id that Init took from the params.
        Record record;
        CCharacterSpawnParams params;
        params.characterId = kPig;
        record.Init("c2030", nullptr, params);
        record.SetupRace(1);
        return record;
    }
    // Called only by the test that looks at sent messages; TearDown ends the session in any case.
    void StartSession()
    {
        NetSessionCreate();
        ASSERT_NE(g_netSession, nullptr);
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
    // The common row holds 1.5 seconds, and storing it as a whole number drops the fraction.
    EXPECT_EQ(pig.contactStartTime, 1);
    EXPECT_EQ(pig.finishRank, -1);
    EXPECT_EQ(pig.GetRowMotionId(), 4601);
    EXPECT_EQ(pig.GetCostumeMotionIdA(), 4932);
    // A rider gets Init but not SetupRace, so it has no param row and its motion id falls back to
    // 4600.
    CRacerResource rider;
    CCharacterSpawnParams params;
    rider.Init("c0000", nullptr, params);
    EXPECT_TRUE(rider.HasFlags(kStatusRider | kStatusFriendly | kStatusRacer));
    EXPECT_FALSE(rider.HasFlags(kStatusPig));
    EXPECT_EQ(rider.GetRowMotionId(), 4600);  // no row yet
    CRaceAiRacerResource ai = Pig<CRaceAiRacerResource>();
    EXPECT_FALSE(ai.HasFlags(kStatusLocalPlayer));
    CRaceRemoteRacerResource remote = Pig<CRaceRemoteRacerResource>();
    EXPECT_TRUE(remote.HasFlags(kStatusNetworkCopy));
    EXPECT_TRUE(remote.IsRemote());
}

// The float from the common row is stored in a byte: 1000 becomes 255, -5 becomes 0, and 3.9 is
// cut to 3, not rounded to 4.
TEST_F(RacerTest, AContactStartTimeOutOfByteRangeIsClamped)
{
    for (const auto& [seconds, stored] : {std::pair{1000.0f, 255}, {-5.0f, 0}, {3.9f, 3}}) {
        CParamWriter common;
        CParamRowBuilder row(80);
        row.F32(68, seconds);
        common.AddRow(0, row.Bytes());
        // The table from SetUp is taken out first, so that the new one takes its place under the
        // same key.
        GetParamManager()->UnloadTable(kPigRaceCommonKey);
        AttachTable(kPigRaceCommonKey, common);
        EXPECT_EQ(Pig().contactStartTime, stored) << seconds;
    }
}

TEST_F(RacerTest, ItemsGiveTheirUsesAndAHeldItemIsKept)
{
    CRacerResource pig = Pig();
    // Type 0 stands for no item, so it cannot be given.
    EXPECT_FALSE(pig.SetItem(0, false));
    EXPECT_TRUE(pig.SetItem(15, false));
    EXPECT_EQ(pig.itemUses, 3);
    EXPECT_EQ(g_raceItemEvents->GetPanel(1).uses, 3);
    EXPECT_TRUE(pig.SetItem(6, false));  // already holding: kept
    EXPECT_EQ(pig.itemType, 15);
    EXPECT_TRUE(pig.HasItemA());
    // Item 15 came with three uses. The third one empties the slot in the record and on the panel,
    // so a fourth call has nothing to use.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pig.UseItem());
    EXPECT_EQ(pig.itemType, 0);
    EXPECT_EQ(g_raceItemEvents->GetPanel(1).itemType, 0);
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
    pig.points = 995;
    // 995 + 10 would be 1005 and is held at 999. The panel's lastGain still shows the full 10, not
    // the 4 that fitted.
    EXPECT_TRUE(pig.GainPoints());
    EXPECT_EQ(pig.points, 999);
    EXPECT_EQ(g_raceItemEvents->GetPanel(1).points, 999);
    EXPECT_EQ(g_raceItemEvents->GetPanel(1).lastGain, 10);
    const RacerChannelLog& log = GetRacerChannelLog();
    ASSERT_EQ(log.count[kChannelCharacterEvent][1], 1u);
    // Points into the log's own storage, so after the next send the same pointer shows the newer
    // message; the checks after LosePoints rely on that.
    const uint8_t* sent = log.last[kChannelCharacterEvent][1];
    // The points take ten bits, the whole first byte and the low two bits of the second. 999 is
    // 0x3E7, so the first byte is 0xE7 and those two bits are 3. The player number and the gain
    // bit follow above them.
    EXPECT_EQ((sent[0] | sent[1] << 8) & 0x3FF, 999);
    EXPECT_EQ((sent[1] >> 2) & 3, 1);  // player number
    EXPECT_EQ((sent[1] >> 4) & 1, 1);  // a gain
    EXPECT_EQ(sent[2], 10);
    pig.points = 3;
    // 3 - 5 stops at 0, while the message still carries the full loss of 5.
    EXPECT_TRUE(pig.LosePoints());
    EXPECT_EQ(pig.points, 0);
    EXPECT_EQ((sent[1] >> 4) & 1, 0);  // a loss
    EXPECT_EQ(sent[2], 5);
    EXPECT_EQ(g_raceItemEvents->GetPanel(1).popups, 1);  // losses pop nothing up

    CRaceRemoteRacerResource remote = Pig<CRaceRemoteRacerResource>();
    remote.points = 100;
    // A remote copy answers true but neither changes its points nor sends a message, so the count
    // stays at the two sent by the local pig.
    EXPECT_TRUE(remote.GainPoints());
    EXPECT_TRUE(remote.LosePoints());
    EXPECT_EQ(remote.points, 100);
    EXPECT_EQ(log.count[kChannelCharacterEvent][1], 2u);
}

TEST_F(RacerTest, FoodResetsTheStatsAndKeepsThemIn0To10)
{
    CRacerResource pig = Pig();
    pig.stats[0] = 9;
    // There is no food row 99, so the call fails before any stat is touched.
    EXPECT_FALSE(pig.ApplyFood(99, 0));
    EXPECT_EQ(pig.stats[0], 9);
    // Kind 4, choice 2: stat 0 less the penalty, stats 2 and 3 more.
    EXPECT_TRUE(pig.ApplyFood(7, 2));
    // 3 - 2, counted from the row's starting stat and not from the 9 set above. Stats 2 and 3 are
    // 5 + 3 and 2 + 3 in the same way.
    EXPECT_EQ(pig.stats[0], 1);
    EXPECT_EQ(pig.stats[1], 3);
    EXPECT_EQ(pig.stats[2], 8);
    EXPECT_EQ(pig.stats[3], 5);
    EXPECT_EQ(pig.GetFoodMotionId(), 4010);
    EXPECT_TRUE(pig.ApplyFood(7, 0));
    // The stats start over from the row on each meal: with choice 0 the 3 goes to stats 1 and 2,
    // and stat 3 is back at 2.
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
    pig.SetBoostLevel(1);
    EXPECT_FLOAT_EQ(pig.boost, 0.5f);
    pig.SetBoostLevel(2);
    EXPECT_FLOAT_EQ(pig.boost, 0.8f);
    pig.SetBoostLevel(0);
    EXPECT_FLOAT_EQ(pig.boost, 0.0f);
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
    // The threshold is 1.0 and the meter exactly 0.5, so the half mark itself already counts.
    EXPECT_TRUE(pig.IsMeterHalf());
    EXPECT_FALSE(pig.IsMeterFull());
    pig.raceFlags |= kRaceFlagFatigue;
    // Fatigue takes 2 off stat 2, with a floor at 0, as the value of 1 further down shows. Passing
    // true gives the stat without it.
    EXPECT_EQ(pig.GetEffectiveStat2(false), 3);
    EXPECT_EQ(pig.GetEffectiveStat2(true), 5);
    pig.stats[2] = 1;
    EXPECT_EQ(pig.GetEffectiveStat2(false), 0);
    EXPECT_EQ(pig.GetPickupPoints(), 10 + 2 * 2);
}

TEST_F(RacerTest, FlagSettersKeepTheirCompanions)
{
    CRacerResource pig = Pig();
    // Nonzero values, so that each setter can be seen to clear its own timer.
    pig.timers[0] = pig.timers[1] = pig.timers[2] = 1.0f;
    pig.SetFlag100(true);
    EXPECT_TRUE(pig.HasRaceFlag(kRaceFlag100 | kRaceFlag1000));
    EXPECT_EQ(pig.timers[0], 0.0f);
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

// With t = x - 8, the bonus climbs from 10 at t = 0 to the passed 20 at t = r and stays there: x 9
// gives t = 1 and 15. A size of zero or another shape gives the flat 10.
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
    for (const auto& c : cases)
        EXPECT_EQ(CRacerResource::CourseBonusIn(c.shape, 10.0f, c.r, c.x, 20), c.bonus) << c.shape << " " << c.x;
}

}  // namespace

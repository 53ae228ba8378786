/*
 * Checks the race's network messages from both ends: the packed shot message, the receiving
 * functions that take a message type with its bytes, and the senders. A received message either
 * changes g_raceNetEvents itself, as queued shots and quit flags do, or goes on to g_raceProgress,
 * as a finish rank does. The fixture creates the events object after the base set-up and destroys
 * it before the base tear-down.
 */
#include "minigame/race/RaceNetEvents.h"

#include "RaceTestFixture.h"

#include <gtest/gtest.h>

namespace {

class RaceNetEventsTest : public RaceTestFixture
{
protected:
    void SetUp() override
    {
        RaceTestFixture::SetUp();
        ASSERT_TRUE(CreateRaceNetEvents());
    }
    void TearDown() override
    {
        DestroyRaceNetEvents();
        RaceTestFixture::TearDown();
    }
};

TEST_F(RaceNetEventsTest, TheShotMessageKeepsItsFieldsAtTheirOffsets)
{
    const RaceShotMessage shot = RaceShotMessage::Make(0.5f, -1, 9012, 7, 2, 3);
    // The bullet id is stored low byte first: 9012 is 0x2334, so byte 8 holds 0x34 and byte 9
    // holds 0x23.
    EXPECT_EQ(shot.bytes[8], 0x34);
    EXPECT_EQ(shot.bytes[9], 0x23);
    EXPECT_EQ(shot.bytes[12], 7);
    // Target and shooter share one byte, the shooter two bits up: 2 | 3 << 2 is 14.
    EXPECT_EQ(shot.bytes[13], 2 | 3 << 2);
    EXPECT_FLOAT_EQ(shot.GetTurn(), 0.5f);
    EXPECT_EQ(shot.GetDummyId(), -1);
    EXPECT_EQ(shot.GetBulletId(), 9012);
    EXPECT_EQ(shot.GetTarget(), 2);
    EXPECT_EQ(shot.GetShooter(), 3);
}

TEST_F(RaceNetEventsTest, FourShotsQueueAFifthIsDroppedAndTheRingWraps)
{
    const RaceShotMessage shot = RaceShotMessage::Make(0.0f, -1, 9012, 0, 0, 1);
    // The fifth call still returns true although the queue stays at four, so the result does not
    // tell whether the shot was kept.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(RaceReceivePlayerMessage(6, shot.bytes, sizeof shot.bytes));
    EXPECT_EQ(g_raceNetEvents->GetQueuedCount(), 4);
    EXPECT_FALSE(RaceReceivePlayerMessage(6, shot.bytes, 15));
    g_raceNetEvents->Update(1.0f / 30);
    EXPECT_EQ(g_raceNetEvents->GetQueuedCount(), 0);
    for (int i = 0; i < 3; ++i)
        g_raceNetEvents->OnShot(shot.bytes, sizeof shot.bytes);
    EXPECT_EQ(g_raceNetEvents->GetQueuedCount(), 3);
    g_raceNetEvents->Reset();
    EXPECT_EQ(g_raceNetEvents->GetQueuedCount(), 0);
}

TEST_F(RaceNetEventsTest, TheHostsQuitBytesSurviveAReset)
{
    EXPECT_TRUE(RaceReceivePlayerMessage(13, nullptr, 0));
    g_raceNetEvents->Reset();
    EXPECT_TRUE(g_raceNetEvents->HasHostQuitInRace());
    EXPECT_FALSE(g_raceNetEvents->HasHostQuitBeforeRace());
    EXPECT_TRUE(RaceReceivePlayerMessage(14, nullptr, 0));
    EXPECT_TRUE(g_raceNetEvents->HasHostQuitBeforeRace());
}

TEST_F(RaceNetEventsTest, ThePlayerChannelReachesTheProgressAndRefusesWhatItCannotRead)
{
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    const uint8_t rank[2] = {1, 2};
    EXPECT_TRUE(RaceReceivePlayerMessage(12, rank, sizeof rank));
    EXPECT_EQ(Racer(2).finishRank, 1);
    EXPECT_EQ(g_raceProgress->GetTotalPoints(2), 80);
    EXPECT_FALSE(RaceReceivePlayerMessage(12, rank, 1));
    EXPECT_FALSE(RaceReceivePlayerMessage(15, nullptr, 0));
    EXPECT_FALSE(RaceReceivePlayerMessage(2, rank, sizeof rank));
    // A hit with no characters on this console does nothing.
    const uint8_t hit[4] = {1, 0, 0, 0};
    EXPECT_TRUE(RaceReceivePlayerMessage(15, hit, sizeof hit));
    EXPECT_TRUE(RaceReceiveChannel500Message(1, nullptr, 0));
    // TearDown destroys the events again after this, so DestroyRaceNetEvents must accept a call
    // with nothing left to destroy. Without the object both channels refuse their messages.
    DestroyRaceNetEvents();
    EXPECT_FALSE(RaceReceivePlayerMessage(13, nullptr, 0));
    EXPECT_FALSE(RaceReceiveChannel500Message(1, nullptr, 0));
}

TEST_F(RaceNetEventsTest, TheSendersSendOnlyInASession)
{
    // Outside a session the send does not even create the player channel, so there is no log to
    // look at yet.
    SendRacerHit(2);
    EXPECT_EQ(NetGetPlayerChannel(), nullptr);
    AdhocLocal().multiplayerActive = true;
    SendHostQuitRace();
    SendHostQuitBeforeRace();
    SendRacerHit(2);
    const CNetMessageChannel* channel = NetGetPlayerChannel();
    ASSERT_NE(channel, nullptr);
    ASSERT_EQ(channel->GetSentCount(), 3);
    EXPECT_EQ(channel->GetSent(0).type, 13);
    EXPECT_EQ(channel->GetSent(0).size, 0u);
    EXPECT_EQ(channel->GetSent(1).type, 14);
    const CNetMessageChannel::Sent hit = channel->GetSent(2);
    EXPECT_EQ(hit.type, 15);
    EXPECT_EQ(hit.toSlot, -1);
    ASSERT_EQ(hit.size, 4u);
    EXPECT_EQ(hit.data[0], 2);
}

}  // namespace

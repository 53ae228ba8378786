/*
 * Checks how a village character's presence travels between the players of a session. Plain tests
 * pack area, state, mood, emotion and turn bits into two 32-bit words, read them back, and refuse
 * messages of the wrong size. The fixtures follow the data further: a local player's update in a
 * send frame puts a message in the channel, a message fills a peer record, and the remote copy
 * reads its record in an apply frame and glides or snaps to it. Global sync-frame flags choose
 * between sending and applying, so they must be set before the update they are meant for.
 */
#include "chr/parts/PartsTestSupport.h"

#include "chr/kinds/VillagePresence.h"
#include "chr/parts/CarriedPart.h"
#include "chr/parts/CharacterLink.h"
#include "chr/parts/EmotionPart.h"
#include "chr/parts/HeldItemPart.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "menu/UiSystem.h"
#include "msb/MsbWriter.h"
#include "multiplayer/NetSession.h"
#include "multiplayer/PlayerSync.h"
#include "village/VillageServices.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

using chrtest::PartsTest;
using namespace presence;

constexpr float kPi = std::numbers::pi_v<float>;

TEST(VillagePresenceWordsTest, AreasGoOutAsThreeDigitsOrAsLeft)
{
    struct Case
    {
        int32_t area;
        uint32_t word;
    };
    // A word holds three bits per digit: 220 gives 2 * 64 + 2 * 8 + 0 = 144, and 301 gives 3 * 64
    // + 0 * 8 + 1 = 193. By the same sum 777 gives 511, which fills the whole nine-bit field.
    const Case cases[] = {
        {220, 144},
        {0, 0},
        {100, 64},
        {301, 193},
        // A digit 8 or 9 has no code; 777 would read as "left" anyway.
        {108, kAreaLeft},
        {190, kAreaLeft},
        {777, kAreaLeft},
        {-1, kAreaLeft},
        {1000, kAreaLeft},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeArea(c.area), c.word) << c.area;
        // Refused areas collapse into one answer, -1, so the receiver cannot tell 108 from 1000.
        // An area that has a code must survive the round trip unchanged.
        EXPECT_EQ(DecodeArea(PackWordA(c.area, 0, 0)), c.word == kAreaLeft ? -1 : c.area) << c.area;
    }
}

TEST(VillagePresenceWordsTest, StatesMoodsAndEmotionsKeepSignAndMagnitude)
{
    // The state keeps eight bits: 0x1F3 loses its top bit and reads back as 0xF3. The lost bit
    // must not spill into the mood packed beside it, which still reads -45.
    const uint32_t a = PackWordA(220, 0x1F3, -45);
    EXPECT_EQ(WordAState(a), 0xF3);
    EXPECT_EQ(WordAMood(a), -45);
    const uint32_t b = PackWordB(1065, -3, true, false);
    EXPECT_EQ(WordBEmotion(b), 1065);
    EXPECT_EQ(WordBParameter(b), -3);
    EXPECT_NE(b & kTurnedNegative, 0u);
    EXPECT_EQ(b & kTurnedPositive, 0u);
    // 0x4000 and beyond do not fit the field and go out as 0.
    EXPECT_EQ(WordBEmotion(PackWordB(0x4000, 0, false, false)), 0);
    // It is the magnitude that has to fit, so a large negative id also turns into 0 instead of
    // being cut down to some other id.
    EXPECT_EQ(WordBEmotion(PackWordB(-0x7FFFFFFF, 0, false, false)), 0);
    // 0x3FFF is one below the first refused magnitude, so it is the largest that comes back
    // intact.
    EXPECT_EQ(WordAMood(PackWordA(0, 0, 0x3FFF)), 0x3FFF);
}

TEST(VillagePresenceWordsTest, APeerMessageOfAnotherSizeIsRefused)
{
    CPeerCharacterRecord record;
    // One byte longer than a position message, so that the call with size 25 still describes
    // memory inside the array.
    uint8_t message[25] = {};
    // Word A lies at byte 16 of a position message, stored low byte first; 144 is the code of area
    // 220.
    StoreLe32(message + 16, 144);
    EXPECT_FALSE(ReceiveCharacterMessage(record, kCharacterPosition, message, 23));
    EXPECT_FALSE(ReceiveCharacterMessage(record, kCharacterPosition, message, 25));
    EXPECT_FALSE(ReceiveCharacterMessage(record, kCharacterValue, message, 3));
    EXPECT_FALSE(ReceiveCharacterMessage(record, 7, message, 4));
    EXPECT_FALSE(ReceiveCharacterMessage(record, kCharacterPosition, nullptr, 24));
    // A refused message must leave the record untouched. It becomes valid with the first position
    // message of exactly 24 bytes.
    EXPECT_EQ(record.valid, 0);
    EXPECT_TRUE(ReceiveCharacterMessage(record, kCharacterPosition, message, 24));
    EXPECT_EQ(record.valid, 1);
    EXPECT_EQ(record.wordA, 144u);
    message[0] = 1;
    EXPECT_TRUE(ReceiveCharacterMessage(record, kCharacterCostume, message, 1));
    EXPECT_EQ(record.costume, 1);
}

// The village players of a session in area 220 (an empty map spawned with
// nothing), with the character channel installed.
class VillagePresenceTest : public PartsTest
{
protected:
    void SetUp() override
    {
        PartsTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before anything is built on top of it.
        if (HasFatalFailure())
            return;
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText("section POINT_PARAM_ST\n", &m_image, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_image.data(), uint32_t(m_image.size())));
        SpawnArea(220);
        NetSessionCreate();
        ASSERT_NE(g_netSession, nullptr);
        g_netSession->SetPlayStarted(true);
        NetSetCharacterChannel(&m_channel);
        NetSetPlayerSync(&m_sync);
        // The first flag makes the next updates send, the second makes them apply. Tests start
        // with both off and switch on the one they need.
        NetSetSyncFrames(false, false);
    }
    void TearDown() override
    {
        // The session code holds plain pointers to two members of this fixture, so both are taken
        // back before the session is destroyed and the members go.
        NetSetPlayerSync(nullptr);
        NetSetCharacterChannel(nullptr);
        NetSessionDestroy();
        PartsTest::TearDown();
    }

    // The manager's area, nothing spawned.
    void SpawnArea(int32_t area)
    {
        // An empty function takes the place of mode 0's spawning while Spawn runs. The manager
        // thus gets its map and area without characters, and nullptr afterwards removes the
        // replacement.
        CCharacterManager::SetModeSpawn(0, [](CCharacterManager&, int32_t, int32_t) {});
        CCharacterManager::Get()->Spawn(&m_map, area, 0, 0, 0);
        CCharacterManager::SetModeSpawn(0, nullptr);
    }
    static CCharacterStatus& Status(CActor* actor) { return *actor->GetRef()->GetStatus(); }
    static uint32_t Word(const uint8_t* message, uint32_t at) { return LoadLe32(message + at); }

    CNetCharacterChannel m_channel;
    CPlayerSync m_sync;
    // Attach receives a pointer into this buffer. Members are destroyed in reverse order, so
    // m_map, declared after it, goes first; keep the two in this order.
    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

TEST_F(VillagePresenceTest, ThePlayerSendsItsAreaAndTheTurnSinceTheLastMessage)
{
    CVillagePlayer* player = Player();
    ASSERT_NE(player, nullptr);
    auto& status = static_cast<CVillagePlayerStatus&>(Status(player));
    // A turn across the half turn is the small one: 3.0 to -3.0 adds +0.28.
    EXPECT_NEAR(WrapOnce(-3.0f - 3.0f), 2.0f * kPi - 6.0f, 1e-4f);
    EXPECT_NEAR(WrapOnce(3.0f - -3.0f), 6.0f - 2.0f * kPi, 1e-4f);
    // With both flags off an update sends nothing. The accumulator is filled only after this call,
    // so the turn checked below belongs to the send frame alone.
    player->Update(0.0f);
    EXPECT_EQ(m_channel.GetSendCount(kCharacterPosition), 0u);
    status.headingAccumulator = 2.5f;
    status.position[0] = 4.5f;
    NetSetSyncFrames(true, false);
    player->Update(0.0f);
    ASSERT_EQ(m_channel.GetSendCount(kCharacterPosition), 1u);
    const uint8_t* message = m_channel.GetLast(kCharacterPosition);
    float x;
    std::memcpy(&x, message, 4);
    EXPECT_FLOAT_EQ(x, 4.5f);
    // The low nine bits of word A carry the area code, and 144 stands for 220.
    EXPECT_EQ(Word(message, 16) & 0x1FF, 144u);
    EXPECT_NE(Word(message, 20) & kTurnedPositive, 0u);
    EXPECT_EQ(Word(message, 20) & kTurnedNegative, 0u);
    // Sending starts the count again at zero. Otherwise the next message would report the same
    // turn a second time.
    EXPECT_EQ(status.headingAccumulator, 0.0f);
}

TEST_F(VillagePresenceTest, TheLeaveMessageGoesOnlyInASendFrame)
{
    CVillagePlayer* player = Player();
    ASSERT_NE(player, nullptr);
    CCharacterManager::Get()->RemoveCharacter(player);
    EXPECT_EQ(m_channel.GetSendCount(kCharacterPosition), 0u);
    // The first player is gone from the manager, so the second half needs a new one to remove.
    player = Player();
    ASSERT_NE(player, nullptr);
    NetSetSyncFrames(true, false);
    CCharacterManager::Get()->RemoveCharacter(player);
    ASSERT_EQ(m_channel.GetSendCount(kCharacterPosition), 1u);
    // A departing player sends an ordinary position message whose area field says that it left,
    // with neither turn bit set.
    EXPECT_EQ(Word(m_channel.GetLast(kCharacterPosition), 16) & 0x1FF, kAreaLeft);
    EXPECT_EQ(Word(m_channel.GetLast(kCharacterPosition), 20) & (kTurnedNegative | kTurnedPositive), 0u);
}

class RemotePresenceTest : public VillagePresenceTest
{
protected:
    void SetUp() override
    {
        VillagePresenceTest::SetUp();
        if (HasFatalFailure())
            return;
        m_remote = Add<CRemoteVillagePlayer>(7, 0.0f, "c0000");
        ASSERT_NE(m_remote, nullptr);
        auto& status = static_cast<CRemoteVillagePlayerStatus&>(Status(m_remote));
        // The remote copy reads straight from the fixture's record, so a test changes what the
        // peer "sent" by writing to m_record. The network object is likewise the fixture's own,
        // which lets a test end the member's life through m_object.alive.
        status.syncRecord = &m_record;
        status.netObject.SetObject(&m_object);
        m_smoother = m_remote->GetComponents()->GetSmoother();
        ASSERT_NE(m_smoother, nullptr);
    }
    // A record of the area at x (z 0) with the heading and word B's bits.
    void Receive(float x, float heading = 0.0f, uint32_t bits = 0, int32_t area = 220)
    {
        // Fills in what a position message would bring, with state 0 and -1 for mood, emotion and
        // parameter. Carry, lift and costume are left alone, so a request set by an earlier step
        // stays until the test clears it.
        m_record.valid = 1;
        m_record.position[0] = x;
        m_record.position[1] = m_record.position[2] = 0.0f;
        m_record.heading = heading;
        m_record.wordA = PackWordA(area, 0, -1);
        m_record.wordB = PackWordB(-1, -1, false, false) | bits;
    }
    void Apply()
    {
        // The record is read only while the apply flag is up. Lowering it again keeps the Step
        // calls that follow from applying the record once more.
        NetSetSyncFrames(false, true);
        m_remote->UpdateBehaviour(0.0f);
        NetSetSyncFrames(false, false);
    }
    void Step(float dt) { m_remote->Update(dt); }
    float X() { return Status(m_remote).position[0]; }

    CRemoteVillagePlayer* m_remote = nullptr;
    CRemoteMotionSmoother* m_smoother = nullptr;
    CPeerCharacterRecord m_record;
    CNetObject m_object;
};

TEST_F(RemotePresenceTest, TheFirstRecordOfTheAreaShowsTheCharacterAtItsPlace)
{
    EXPECT_FALSE(m_remote->GetRef()->IsActive());
    EXPECT_NEAR(m_smoother->GetDuration(), 0.23f, 1e-6f);
    Receive(2.0f);
    Apply();
    EXPECT_TRUE(m_remote->GetRef()->IsActive());
    Step(1.0f / 30.0f);
    // The first record places the character directly. A glide from 0 would have reached only 2 *
    // 0.0333 / 0.23, about 0.29, after this step.
    EXPECT_FLOAT_EQ(X(), 2.0f);
}

TEST_F(RemotePresenceTest, WhatThePlayerSendsTheRemoteCopyShows)
{
    CVillagePlayer* player = Player();
    ASSERT_NE(player, nullptr);
    Status(player).position[0] = 1.5f;
    Status(player).position[2] = -2.0f;
    Status(player).rotation[1] = 0.5f;
    NetSetSyncFrames(true, false);
    player->Update(0.0f);
    ASSERT_EQ(m_channel.GetSendCount(kCharacterPosition), 1u);
    ASSERT_TRUE(ReceiveCharacterMessage(m_record, kCharacterPosition, m_channel.GetLast(kCharacterPosition),
                                        kCharacterPositionSize));
    Apply();
    ASSERT_TRUE(m_remote->GetRef()->IsActive());
    Step(0.0f);
    EXPECT_FLOAT_EQ(Status(m_remote).position[0], 1.5f);
    EXPECT_FLOAT_EQ(Status(m_remote).position[2], -2.0f);
    EXPECT_FLOAT_EQ(Status(m_remote).rotation[1], 0.5f);
}

TEST_F(RemotePresenceTest, ANearRecordGlidesAndAFarOneSnaps)
{
    Receive(0.0f);
    Apply();
    Step(0.0f);
    Receive(2.0f);
    Apply();
    EXPECT_FALSE(m_smoother->IsSnapping());
    Step(0.1f);
    // The glide is linear over 0.23 s, so after 0.1 s the character has covered 0.1 / 0.23 of the
    // 2 units, about 0.87.
    EXPECT_NEAR(X(), 2.0f * 0.1f / 0.23f, 1e-4f);
    // Together the steps make 0.24 s, just past the duration. The character must stop at the goal
    // and not run beyond it.
    Step(0.14f);
    EXPECT_NEAR(X(), 2.0f, 1e-4f);
    EXPECT_FALSE(m_smoother->IsMoving());

    Receive(6.0f);  // 4 away
    Apply();
    EXPECT_TRUE(m_smoother->IsSnapping());
    Step(0.0f);
    EXPECT_FLOAT_EQ(X(), 6.0f);
}

TEST_F(RemotePresenceTest, AGlideThatStaysFarForOverTwoSecondsSnapsAtTheNextRecord)
{
    Receive(0.0f);
    Apply();
    Step(0.0f);
    Receive(2.0f);
    Apply();
    // Held back (the walls in the way): the character stays 2 away.
    for (int i = 0; i < 63; ++i) {
        // Undoing the movement before every step keeps the distance to the goal at 2, so the far
        // time goes on growing across the new records.
        Status(m_remote).position[0] = 0.0f;
        Step(1.0f / 30.0f);
        if (i % 3 == 2) {
            Receive(2.0f);  // a record each apply interval
            Apply();
        }
    }
    EXPECT_GT(m_smoother->GetFarTime(), 2.0f);
    Status(m_remote).position[0] = 0.0f;
    Receive(2.5f);
    Apply();
    EXPECT_TRUE(m_smoother->IsSnapping());
}

TEST_F(RemotePresenceTest, TheTurnBitsChooseTheLongWayRound)
{
    struct Case
    {
        float goal;
        uint32_t bits;
        float turn;  // goal - start after the choice
    };
    // Without a bit the short way is taken. With one, the goal moves by a full turn to match the
    // sender's direction: -pi/2 with the positive bit becomes -pi/2 + 2 pi = 1.5 pi.
    const Case cases[] = {
        {-kPi / 2.0f, kTurnedPositive, 1.5f * kPi},
        {kPi / 2.0f, kTurnedNegative, -1.5f * kPi},
        {-kPi / 2.0f, 0, -kPi / 2.0f},
        {3.0f, 0, 3.0f},
    };
    for (const Case& c : cases) {
        // Every case starts from heading 0, and the record repeats the present x so that only the
        // heading changes.
        Status(m_remote).rotation[1] = 0.0f;
        Receive(X(), c.goal, c.bits);
        Apply();
        EXPECT_NEAR(m_smoother->GetGoalHeading() - m_smoother->GetStartHeading(), c.turn, 1e-4f) << c.goal;
    }
}

TEST_F(RemotePresenceTest, AnotherAreaOrAGoneMemberHidesTheCharacterAndLetsItsPartnerGo)
{
    CVillager* cat = Villager();
    ASSERT_NE(cat, nullptr);
    Receive(0.0f);
    // The carry is written after Receive, which does not touch it. Target id 100 names the
    // villager made above.
    m_record.carry.targetId = 100;
    m_record.carry.request = 3;
    Apply();
    // Showing re-establishes the carry.
    ASSERT_TRUE(m_remote->GetRef()->IsActive());
    EXPECT_EQ(m_remote->GetComponents()->GetLink()->GetTarget(), Handle(cat));
    EXPECT_TRUE(cat->GetRef()->IsCarried());
    EXPECT_EQ(m_record.carry.areaId, 220);

    Receive(0.0f, 0.0f, 0, 100);
    Apply();
    EXPECT_FALSE(m_remote->GetRef()->IsActive());
    EXPECT_FALSE(cat->GetRef()->IsActive());
    // The record keeps the area that was last applied, even when that area hides the character.
    EXPECT_EQ(m_record.carry.areaId, 100);

    Receive(0.0f);
    // The carry request from the first record is still stored, so it is cleared here; otherwise
    // showing the character would ask for the carry again.
    m_record.carry.request = 0;
    Apply();
    ASSERT_TRUE(m_remote->GetRef()->IsActive());
    m_object.alive = false;
    // A member that has gone is noticed in a plain update, without an apply frame or a new record.
    Step(0.0f);
    EXPECT_FALSE(m_remote->GetRef()->IsActive());
}

TEST_F(RemotePresenceTest, ShowingReestablishesTheLiftAndHidingLetsItGo)
{
    CVillager* cat = Villager();
    ASSERT_NE(cat, nullptr);
    Receive(0.0f);
    m_record.lift.targetId = 100;
    m_record.lift.request = 10;
    Apply();
    ASSERT_TRUE(m_remote->GetRef()->IsActive());
    EXPECT_EQ(m_remote->GetComponents()->GetHeldItem()->GetTarget(), Handle(cat));
    EXPECT_TRUE(cat->GetRef()->IsHeld());
    EXPECT_EQ(m_record.lift.areaId, 220);
    Receive(0.0f, 0.0f, 0, 100);
    Apply();
    EXPECT_FALSE(m_remote->GetRef()->IsActive());
    EXPECT_FALSE(cat->GetRef()->IsActive());
    // Hiding also takes back the requested action, so no lift motion is left waiting for the next
    // time the character is shown.
    EXPECT_EQ(m_remote->GetComponents()->GetActionScriptPlayer()->GetRequestedState(), 0);
}

TEST_F(RemotePresenceTest, TheRecordsMoodEmotionAndStateAreTakenOverOnApplyFrames)
{
    CParamWriter emotions;
    CParamRowBuilder row(48);
    row.S32(0, -1).S32(4, -1).S32(8, -1).S32(20, -1).S8(24, -1);
    for (uint32_t i = 0; i < 4; ++i)
        row.S16(32 + 2 * i, -1);
    for (uint32_t id : {40u, 41u})
        emotions.AddRow(id, row.Bytes());
    // Both ids the record will bring, 40 as the mood and 41 as the emotion, have a row in the
    // table before the record is applied.
    AttachTable(4, emotions);
    Receive(0.0f);
    // These words replace the ones Receive wrote, which carry -1 for both ids, so they have to be
    // set after it.
    m_record.wordA = PackWordA(220, 2, 40);
    m_record.wordB = PackWordB(41, 5, false, false);
    m_record.costume = 1;
    Apply();
    const CEmotionPart* emotion = m_remote->GetComponents()->GetEmotion();
    ASSERT_NE(emotion, nullptr);
    EXPECT_EQ(emotion->GetMoodId(), 40);
    EXPECT_EQ(emotion->GetEmotionId(), 41);
    // The costume is put on through the body model, which this copy has not
    // got: the state stays as it was (CharacterModelTest dresses a real one).
    EXPECT_EQ(Status(m_remote).flags2 & kStatus2Costume, 0);
    EXPECT_EQ(m_smoother->GetGoalState(), 2);
    EXPECT_EQ(m_remote->GetComponents()->GetActionScriptPlayer()->GetRequestedState(), 2);
    // Outside apply frames the record is not read.
    m_record.wordA = PackWordA(220, 3, 40);
    m_remote->UpdateBehaviour(0.0f);
    EXPECT_EQ(m_smoother->GetGoalState(), 2);
    Apply();
    EXPECT_EQ(m_smoother->GetGoalState(), 3);
}

bool g_countersReady = true;
// Reads a global that the test flips, so one installed function can answer both ways.
bool CountersReady() { return g_countersReady; }

// Stands in for the village services with a talk manager that is present and busy, the one case in
// which talk holds the notice back.
class BusyTalk final : public CVillageServices
{
public:
    bool HasTalkManager() const override { return true; }
    bool IsTalkBusy() const override { return true; }
};

TEST_F(VillagePresenceTest, TheNoticeNeedsAllItsConditions)
{
    CGameData* data = CreateGameData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->BootInit());
    CUiSystem::Create();
    SetNoticeCountersTest(CountersReady);
    CVillagePlayer* player = Player();
    ASSERT_NE(player, nullptr);
    CVillageData& village = *GameDataVillage();
    // The flag is worked out again in every update, so each check runs one first. Below, one
    // condition at a time is broken and then restored, so a false result points to that condition
    // alone.
    auto notice = [&] {
        player->Update(0.0f);
        return (Status(player).flags2 & kStatus2Notice) != 0;
    };
    EXPECT_FALSE(notice());                         // neither costume entry is active
    village.UpdateRegionPresence(860, true, true);  // first seen inside: settled
    EXPECT_TRUE(notice());
    g_countersReady = false;
    EXPECT_FALSE(notice());
    g_countersReady = true;
    UiFlagSet(63, 1);
    EXPECT_FALSE(notice());
    UiFlagSet(63, 0);
    // The day's end stops it only outside shared play.
    village.GetProgress().AddDayTime(CVillageProgress::kDayLengthMs);
    EXPECT_TRUE(notice());
    // The day stays ended from here on. With shared play stopped that is enough to clear the
    // notice, and starting play again brings it back.
    g_netSession->SetPlayStarted(false);
    EXPECT_FALSE(notice());
    g_netSession->SetPlayStarted(true);
    BusyTalk talk;
    // The current services are remembered before the swap, because they must be put back before
    // the local talk object goes out of scope.
    CVillageServices& services = GetVillageServices();
    SetVillageServices(&talk);
    EXPECT_FALSE(notice());
    SetVillageServices(&services);
    EXPECT_TRUE(notice());
    SpawnArea(221);
    EXPECT_FALSE(notice());

    SetNoticeCountersTest(nullptr);
    CUiSystem::Destroy();
    data->Shutdown();
    DestroyGameData();
}

}  // namespace

#include "minigame/race/RaceItemManager.h"

#include "minigame/race/RaceCourseFixture.h"
#include "world/HitWorld.h"

#include <cstring>

namespace {

RaceItemSpawn Throw(float fromX, float toX, float toZ, uint8_t serial)
{
    RaceItemSpawn request;
    request.start = {fromX, 0, 0, 1};
    request.target = {toX, 0, toZ, 1};
    request.kind = 6;
    request.mode = 1;
    request.serial = serial;
    return request;
}

TEST(SortedIdMapTest, KeepsItsKeysInOrderAndRefusesWhenFull)
{
    CSortedIdMap<int32_t, 4> map;
    for (int32_t key : {30, 10, 20})
        map.Insert(key, key * 2);
    map.Insert(20, 7);  // an existing key takes the new value
    ASSERT_EQ(map.Size(), 3);
    EXPECT_EQ(map.At(0).key, 10);
    EXPECT_EQ(map.At(1).value, 7);
    EXPECT_EQ(map.At(2).key, 30);
    EXPECT_EQ(map.Find(30), 2);
    EXPECT_EQ(map.Find(25), map.End());
    map.Insert(5, 1);
    map.Insert(40, 1);  // full
    EXPECT_TRUE(map.IsFull());
    EXPECT_EQ(map.Find(40), map.End());
}

TEST_F(RaceCourseTest, AThrownItemFlies025AnUpdateAndLandsOnItsTarget)
{
    CThrownRaceItem near;
    near.Init(Throw(10, 10.2f, 0.2f, 1));  // within 0.3: down at once
    EXPECT_EQ(near.GetFlightPhase(), CThrownRaceItem::kLanded);
    CThrownRaceItem item;
    item.Init(Throw(10, 11, 0, 2));
    EXPECT_EQ(item.GetFlightPhase(), CThrownRaceItem::kFlying);
    EXPECT_EQ(item.GetPosition().y, CThrownRaceItem::kRadius);
    for (float dt : {0.001f, 1.0f, 0.5f}) {
        const float x = item.GetPosition().x;
        item.Update(dt);
        EXPECT_FLOAT_EQ(item.GetPosition().x, x + 0.25f) << dt;
    }
    item.Update(0.0f);  // 0.25 left: below 0.3, so on the target
    EXPECT_EQ(item.GetFlightPhase(), CThrownRaceItem::kLanded);
    EXPECT_FLOAT_EQ(item.GetPosition().x, 11.0f);
    item.Update(1.0f);
    EXPECT_FLOAT_EQ(item.GetPosition().x, 11.0f);
}

TEST_F(RaceCourseTest, ASetPlacesTheMapItemsAndRefusesSpawnsBeyondTheRegistry)
{
    ASSERT_TRUE(g_raceItemManager->SetUpSet(&m_map));
    ASSERT_EQ(g_raceItemManager->GetItemCount(), 2);
    EXPECT_EQ(g_raceItemManager->GetItemAt(0)->GetSerial(), 1);
    EXPECT_EQ(g_raceItemManager->GetItemAt(0)->GetKind(), 5);  // 99 on the map
    EXPECT_EQ(g_raceItemManager->GetItemAt(1)->GetKind(), 6);
    const int32_t id = g_raceItemManager->GetItemAt(1)->GetId();
    EXPECT_EQ(g_raceItemManager->FindItem(id), g_raceItemManager->GetItemAt(1));
    EXPECT_EQ(g_raceItemManager->FindItem(-1), nullptr);
    EXPECT_EQ(g_raceItemManager->GetGiving().GetPointCount(), 1);  // the point marked 8
    while (g_raceItemManager->GetItemCount() < CRaceItemManager::kMaxItems)
        ASSERT_TRUE(g_raceItemManager->SpawnItem(Throw(0, 5, 0, g_raceItemManager->NextSerial())));
    EXPECT_FALSE(g_raceItemManager->SpawnItem(Throw(0, 5, 0, g_raceItemManager->NextSerial())));
    EXPECT_EQ(g_raceItemManager->GetItemCount(), CRaceItemManager::kMaxItems);
    // The next set starts over, its old items gone.
    ASSERT_TRUE(g_raceItemManager->SetUpSet(&m_map));
    EXPECT_EQ(g_raceItemManager->GetItemCount(), 2);
    EXPECT_EQ(g_raceItemManager->FindItem(id), nullptr);
    EXPECT_FALSE(g_raceItemManager->SetUpSet(nullptr));
}

TEST_F(RaceCourseTest, ATouchGivesTheItemToARacerHoldingNone)
{
    ASSERT_TRUE(g_raceItemManager->SetUpSet(&m_map));
    CThrownRaceItem* first = g_raceItemManager->GetItemAt(0);
    CThrownRaceItem* second = g_raceItemManager->GetItemAt(1);
    const CHitCapsule touch = TouchOf(1);
    EXPECT_TRUE(first->AcceptsHit(touch));
    first->OnHit(touch);
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(Racer(1)->itemType, 5);
    second->OnHit(touch);  // it holds one already
    EXPECT_TRUE(second->IsActive());
    EXPECT_EQ(Racer(1)->itemType, 5);
    CHitCapsule stranger = touch;
    stranger.ownerId = 0x01000003;  // no character
    EXPECT_FALSE(second->AcceptsHit(stranger));
}

// The race's collision world made before the racers, as the race scene makes
// it: the racers' bodies are in it, and the course's items and hit objects
// find them there.
class RaceWorldTest : public RaceCourseTest
{
protected:
    void BeforeSpawn() override
    {
        CHitWorld::Create();
        ASSERT_NE(g_hitWorld, nullptr);
    }
    // The world holds no shape of its own: it may go first.
    void TearDown() override
    {
        CHitWorld::Destroy();
        RaceCourseTest::TearDown();
    }
    static Vector4 FootOf(int32_t n) { return {Racer(n)->position[0], 0, Racer(n)->position[2], 1}; }
};

// A trap whose map object is always there and whose motions play at once.
class ArmedTrap final : public CRaceHitObject
{
protected:
    bool HasTrapObjects() const override { return true; }
    bool PlayTrapMotion(int32_t) override { return true; }
    bool HasTrapObject() const override { return true; }
    bool IsTrapMotionFinished() const override { return false; }
};

TEST_F(RaceWorldTest, ARacerTakesTheItemLyingWhereItRunsAndNotOneBesideIt)
{
    // The item beside comes first, so a touch would give it first.
    RaceItemSpawn beside;
    beside.start = beside.target = FootOf(1);
    beside.start.x = beside.target.x = FootOf(1).x + 0.6f;  // beyond the 0.3 + 0.25 of a touch
    beside.kind = 7;
    beside.serial = 1;
    RaceItemSpawn here = beside;
    here.start = here.target = FootOf(1);
    here.kind = 6;
    here.serial = 2;
    ASSERT_TRUE(g_raceItemManager->SpawnItem(beside));
    ASSERT_TRUE(g_raceItemManager->SpawnItem(here));
    g_raceItemManager->Update(1.0f / 30);
    EXPECT_EQ(Racer(1)->itemType, 6);
    EXPECT_EQ(Racer(0)->itemType, 0);
    EXPECT_EQ(Racer(2)->itemType, 0);
    EXPECT_TRUE(g_raceItemManager->GetItemAt(0)->IsActive());
    EXPECT_FALSE(g_raceItemManager->GetItemAt(1)->IsActive());
}

// A course object trips on the racer it touches in the race's world; the
// hit-body manager lets a course object touch only inside the window.
TEST_F(RaceWorldTest, ACourseObjectTripsOnTheRacerTouchingItInsideTheWindow)
{
    ArmedTrap onTheLane, aside;
    ASSERT_TRUE(onTheLane.Start(850, CRaceHitObject::kTrap, FootOf(2)));
    ASSERT_TRUE(aside.Start(851, CRaceHitObject::kTrap, Vector4{FootOf(2).x, 0, FootOf(2).z + 1.0f, 1}));
    for (CRaceHitObject* trap : {static_cast<CRaceHitObject*>(&onTheLane), static_cast<CRaceHitObject*>(&aside)}) {
        trap->SetHitEnabled(true);
        trap->Update(1.0f / 30);  // armed
        trap->Update(1.0f / 30);
    }
    EXPECT_EQ(onTheLane.GetTrapState(), CRaceHitObject::kTrapTriggered);
    EXPECT_EQ(aside.GetTrapState(), CRaceHitObject::kTrapArmed);

    const int32_t near = g_raceHitBodyManager->AddBody(852, CRaceHitObject::kTrap, FootOf(0));
    const int32_t far = g_raceHitBodyManager->AddBody(853, CRaceHitObject::kTrap, Vector4{300, 0, 0, 1});
    g_raceHitBodyManager->Update(1.0f / 30);
    EXPECT_TRUE(g_raceHitBodyManager->FindBody(near)->object.IsHitEnabled());
    EXPECT_FALSE(g_raceHitBodyManager->FindBody(far)->object.IsHitEnabled());
}

TEST_F(RaceCourseTest, AGuestAsksTheOwnerOnceAndTheOwnerDecides)
{
    JoinSession(1);
    ASSERT_TRUE(g_raceItemManager->SetUpSet(&m_map));
    CThrownRaceItem* item = g_raceItemManager->GetItemAt(0);  // made by member 0
    const CHitCapsule touch = TouchOf(1);
    for (int32_t frame = 0; frame < 3; ++frame)
        item->OnHit(touch);
    EXPECT_TRUE(item->IsActive());
    EXPECT_TRUE(item->IsRequested());
    EXPECT_EQ(Racer(1)->itemType, 0);
    const RacePlayerSendLog& log = GetRacePlayerSendLog();
    EXPECT_EQ(log.count[3], 1u);
    EXPECT_EQ(log.lastTo[3], 0);
    EXPECT_EQ(log.last[3][0], item->GetSerial());
    EXPECT_EQ(log.last[3][1], 1);

    // On the owner: two requests for one serial queue once; the first
    // racer takes it and is confirmed, the second finds it taken.
    JoinSession(0);
    const uint8_t fromOne[2] = {item->GetSerial(), 1};
    const uint8_t fromTwo[2] = {item->GetSerial(), 2};
    g_raceItemManager->OnPickupRequest(fromOne, 2);
    g_raceItemManager->OnPickupRequest(fromTwo, 2);
    EXPECT_EQ(g_raceItemManager->GetQueuedEvents(), 1);
    g_raceItemManager->Update(0.0f);
    EXPECT_FALSE(item->IsActive());
    EXPECT_EQ(Racer(1)->itemType, 5);
    EXPECT_EQ(log.count[4], 1u);
    g_raceItemManager->OnPickupRequest(fromTwo, 2);
    g_raceItemManager->Update(0.0f);
    EXPECT_EQ(Racer(2)->itemType, 0);
    EXPECT_EQ(log.count[4], 1u);
    // A used item is told to the others and loses a use on every console.
    RaceSendRacerEvent(1, 5);
    EXPECT_EQ(log.count[5], 1u);
    EXPECT_EQ(log.last[5][0], 5);
    EXPECT_EQ(log.last[5][1], 1);
    const uint8_t used[2] = {5, 1};
    g_raceItemManager->OnItemUsed(used, 2);
    g_raceItemManager->OnItemUsed(used, 1);  // short: dropped
    g_raceItemManager->Update(0.0f);
    EXPECT_EQ(Racer(1)->itemType, 0);
}

TEST_F(RaceCourseTest, AGivePointServesTwoAtOnceAndAThirdAfterItsInterval)
{
    ASSERT_TRUE(g_raceItemManager->SetUpSet(&m_map));
    for (int32_t n = 0; n < 3; ++n)
        Racer(n)->points = 25;  // luck 25 draws kind 6
    Place(0, 29.0f, 0.0f);
    Place(1, 29.0f, 3.0f);  // its throw comes down inside the lane
    Place(2, 0.0f, 0.0f);
    Racer(2)->costumeKind = 7;  // not served while its effect lasts
    g_raceItemManager->Update(0.0f);
    RaceGivePoint& point = g_raceItemManager->GetGiving().GetPoint(0);
    EXPECT_EQ(point.throws, 2);
    ASSERT_EQ(g_raceItemManager->GetItemCount(), 4);
    const CThrownRaceItem* thrown = g_raceItemManager->GetItemAt(3);
    EXPECT_EQ(thrown->GetKind(), 6);
    EXPECT_EQ(thrown->GetFlightPhase(), CThrownRaceItem::kFlying);
    EXPECT_EQ(thrown->GetTarget().z, 1.5f);  // racer 1's z brought into the lane
    EXPECT_GE(thrown->GetTarget().x, 34.0f);
    EXPECT_LE(thrown->GetTarget().x, 38.0f);
    Place(2, 29.0f, 0.0f);
    g_raceItemManager->Update(0.5f);
    Racer(2)->costumeKind = 0;
    g_raceItemManager->Update(0.5f);
    EXPECT_EQ(point.throws, 2);  // the cooldown since the last throw
    g_raceItemManager->Update(0.1f);
    EXPECT_EQ(point.throws, 3);
    EXPECT_EQ(point.given[2], 1);
    EXPECT_EQ(point.passed[0], 0);
    Place(0, 30.0f, 0.0f);
    g_raceItemManager->Update(0.0f);
    EXPECT_EQ(point.passed[0], 1);
}

TEST_F(RaceCourseTest, ALotteryBandIsWonOnlyAboveItsThreshold)
{
    const uint8_t row[8] = {5, 30, 6, 20, 7, 10, 15, 0};
    const struct
    {
        uint32_t luck;
        int32_t kind;
    } cases[] = {{31, 5}, {30, 6}, {21, 6}, {20, 7}, {11, 7}, {1, 15}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CRaceItemGiving::DrawKind(row, sizeof(row), c.luck), c.kind) << c.luck;
    EXPECT_EQ(CRaceItemGiving::DrawKind(row, 7, 99), 0);  // a short row gives nothing
    EXPECT_EQ(CRaceItemGiving::DrawKind(nullptr, 0, 99), 0);
}

TEST_F(RaceCourseTest, AGuestReplaysTheHostsThrowsAtKnownPoints)
{
    JoinSession(2);
    ASSERT_TRUE(g_raceItemManager->SetUpSet(&m_map));
    uint8_t give[12] = {};
    const float x = 35.0f, z = 0.5f;
    std::memcpy(give, &x, 4);
    std::memcpy(give + 4, &z, 4);
    give[8] = 0 | 1 << 4;  // point 0, thrown by member 1
    give[9] = 40;
    give[10] = 7;
    g_raceItemManager->OnGiveMessage(give, sizeof(give));
    give[8] = 5;  // no such point
    give[9] = 41;
    g_raceItemManager->OnGiveMessage(give, sizeof(give));
    g_raceItemManager->Update(0.0f);
    ASSERT_EQ(g_raceItemManager->GetItemCount(), 3);
    const CThrownRaceItem* item = g_raceItemManager->FindBySerial(40);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetOwner(), 1);
    EXPECT_EQ(item->GetKind(), 7);
    EXPECT_EQ(g_raceItemManager->FindBySerial(41), nullptr);
}

}  // namespace

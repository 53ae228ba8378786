#include "chr/parts/PartsTestSupport.h"

#include "chr/parts/CarriedPart.h"
#include "chr/parts/CharacterLink.h"
#include "chr/parts/EffectAttachmentList.h"
#include "chr/parts/HeldItemPart.h"
#include "chr/parts/HoldablePart.h"
#include "multiplayer/PlayerSync.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using chrtest::PartsTest;

class LiftAndCarryTest : public PartsTest
{
protected:
    void TearDown() override
    {
        NetSetPlayerSync(nullptr);
        PartsTest::TearDown();
    }
    static CHoldablePart& Holdable(CActor* a) { return *a->GetComponents()->GetHoldable(); }
    static CCarriedPart& Carried(CActor* a) { return *a->GetComponents()->GetCarried(); }
    static CHeldItemPart& Held(CActor* a) { return *a->GetComponents()->GetHeldItem(); }
    static CCharacterLink& Link(CActor* a) { return *a->GetComponents()->GetLink(); }
};

TEST_F(LiftAndCarryTest, ALiftTakesGrabsHoldsReleasesAndLandsTheCat)
{
    CVillagePlayer* player = Player();
    CVillager* cat = Villager();
    CVillager* other = Villager(101, 2.0f);
    ASSERT_TRUE(player && cat && other);
    CActorRef& ref = *player->GetRef();

    ASSERT_TRUE(ref.LiftTarget(Handle(cat)));
    EXPECT_EQ(ref.GetLiftState(), 1);
    EXPECT_EQ(Holdable(cat).GetState(), CHoldablePart::kRequested);
    EXPECT_EQ(Holdable(cat).GetEvent(), 1);

    // The grab: an item object carries the cat at node 27 with its body
    // out of the world; a second lift is refused.
    Enter(player, kLifting);
    ref.GrabLiftTarget();
    const int32_t item = ref.GetHeldItemHandle();
    ASSERT_NE(item, -1);
    EXPECT_EQ(Holdable(cat).GetState(), CHoldablePart::kLifted);
    EXPECT_FALSE(BodyOn(cat));
    const CEffectAttachmentList& list = *player->GetComponents()->GetAttachmentList();
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetEntry(0).node, CHeldItemPart::kHoldNode);
    EXPECT_EQ(list.GetEntry(0).kind, kAttachedItemObject);
    EXPECT_FALSE(ref.LiftTarget(Handle(other)));
    EXPECT_EQ(ref.GetHeldItemCharacter(), cat->GetRef());
    EXPECT_TRUE(ref.IsActionState11To13());

    // The holder moves: the list writes the transform, the manager places
    // the cat there (the test model has no node 27: its own matrix).
    player->GetRef()->GetStatus()->position[2] = 3.0f;
    player->Update(0.0f);
    GetItemObjectManager()->Update(0.0f);
    EXPECT_FLOAT_EQ(cat->GetRef()->GetStatus()->position[2], 3.0f);

    ASSERT_TRUE(ref.ReleaseLiftTarget());
    EXPECT_EQ(Holdable(cat).GetEvent(), 2);
    // Entering the put-down frees the item object; leaving it finishes the
    // release.
    Enter(player, kPuttingDown);
    EXPECT_EQ(ref.GetHeldItemHandle(), -1);
    EXPECT_EQ(GetItemObjectManager()->GetLiveCount(), 0u);
    EXPECT_EQ(list.GetCount(), 0u);
    Enter(player, kIdle);
    EXPECT_EQ(Holdable(cat).GetState(), CHoldablePart::kReleased);
    EXPECT_TRUE(BodyOn(cat));
    EXPECT_TRUE(cat->GetComponents()->GetHitBody()->IsThrown());
    // Settling first, free once the body stands (at once: it does not fall
    // without a map).
    cat->Update(0.0f);
    EXPECT_EQ(Holdable(cat).GetState(), CHoldablePart::kSettling);
    EXPECT_TRUE(cat->GetRef()->IsHeld());
    cat->Update(0.0f);
    EXPECT_EQ(Holdable(cat).GetState(), CHoldablePart::kFree);
}

TEST_F(LiftAndCarryTest, RefusedLiftsAndTakes)
{
    CVillagePlayer* player = Player();
    CVillager* cat = Villager();
    ASSERT_TRUE(player && cat);
    CActorRef& ref = *player->GetRef();
    // A holder already lifting, or a target busy in its own action.
    Enter(player, kLifting);
    EXPECT_FALSE(ref.LiftTarget(Handle(cat)));
    Enter(player, kIdle);
    Enter(cat, kVillagerWalking);
    EXPECT_FALSE(ref.LiftTarget(Handle(cat)));
    EXPECT_FALSE(ref.PickUpCharacter(Handle(cat)));
    Enter(cat, 0);
    // A carrier already taking.
    Enter(player, kTaking);
    EXPECT_FALSE(ref.PickUpCharacter(Handle(cat)));
    Enter(player, kIdle);
    // A map object that no longer exists is accepted; the grab ends at once.
    const int32_t goneObject = 0x01000005;
    ASSERT_TRUE(ref.LiftTarget(goneObject));
    ref.GrabLiftTarget();
    EXPECT_EQ(Held(player).GetTarget(), -1);
    EXPECT_EQ(GetItemObjectManager()->GetLiveCount(), 0u);
    // A character that no longer resolves is taken up; nothing else changes.
    const int32_t goneCharacter = Handle(cat) + 0x10000;
    ASSERT_TRUE(ref.PickUpCharacter(goneCharacter));
    EXPECT_EQ(Link(player).GetTarget(), goneCharacter);
    EXPECT_EQ(Carried(cat).GetState(), CCarriedPart::kFree);
    // Only a character can be carried.
    Link(player).Drop(false);
    EXPECT_FALSE(ref.PickUpCharacter(goneObject));
}

TEST_F(LiftAndCarryTest, AGrabWithoutAFreeItemObjectSetsTheTargetDownAtOnce)
{
    CVillagePlayer* player = Player();
    CVillager* cat = Villager();
    ASSERT_TRUE(player && cat);
    for (uint32_t i = 0; i < CItemObjectManager::kItemObjectCount; ++i)
        ASSERT_NE(GetItemObjectManager()->Acquire(), -1);
    CActorRef& ref = *player->GetRef();
    ASSERT_TRUE(ref.LiftTarget(Handle(cat)));
    ref.GrabLiftTarget();
    EXPECT_EQ(Holdable(cat).GetState(), CHoldablePart::kFree);
    EXPECT_TRUE(BodyOn(cat));
    EXPECT_EQ(Held(player).GetTarget(), -1);
    // The carry: grabbed already with its body off, it is set down too.
    ASSERT_TRUE(ref.PickUpCharacter(Handle(cat)));
    EXPECT_EQ(Carried(cat).GetState(), CCarriedPart::kGrabbed);
    EXPECT_FALSE(BodyOn(cat));
    ref.GrabCharacter();
    EXPECT_EQ(Carried(cat).GetState(), CCarriedPart::kFree);
    EXPECT_TRUE(BodyOn(cat));
    EXPECT_EQ(Link(player).GetTarget(), -1);
}

TEST_F(LiftAndCarryTest, ADroppedCatIsFreeAtOnceUnlessThrown)
{
    CVillagePlayer* player = Player();
    CVillager* cat = Villager();
    ASSERT_TRUE(player && cat);
    for (const bool thrown : {false, true}) {
        SCOPED_TRACE(thrown);
        ASSERT_TRUE(player->GetRef()->LiftTarget(Handle(cat)));
        player->GetRef()->GrabLiftTarget();
        Enter(cat, 1);  // the held state, left again by the drop
        Held(player).Drop(thrown);
        EXPECT_EQ(Holdable(cat).GetState(), thrown ? CHoldablePart::kReleased : CHoldablePart::kFree);
        EXPECT_TRUE(BodyOn(cat));
        EXPECT_EQ(cat->GetComponents()->GetActionScriptPlayer()->GetRequestedState(), 0);
        EXPECT_EQ(GetItemObjectManager()->GetLiveCount(), 0u);
        cat->Update(0.0f);
        cat->Update(0.0f);
    }
    // A racer holds at node key 0.
    CRacerHeldItemPart racer(nullptr, nullptr, nullptr);
    AttachmentEntry entry;
    racer.MakeAttachEntry(&entry);
    EXPECT_EQ(entry.node, 0);
    EXPECT_EQ(entry.kind, kAttachedItemObject);
}

TEST_F(LiftAndCarryTest, ACarryTakesCarriesPutsBackReleasesAndLands)
{
    CVillagePlayer* player = Player();
    CVillager* cat = Villager();
    ASSERT_TRUE(player && cat);
    CActorRef& ref = *player->GetRef();
    EXPECT_FALSE(ref.CanPutDownAhead());  // not carrying
    ASSERT_TRUE(ref.PickUpCharacter(Handle(cat)));
    EXPECT_EQ(ref.GetLinkState(), 1);
    EXPECT_EQ(Carried(cat).GetState(), CCarriedPart::kGrabbed);
    EXPECT_EQ(Carried(cat).GetCarrier(), Handle(player));
    ref.GrabCharacter();
    EXPECT_EQ(Carried(cat).GetState(), CCarriedPart::kCarried);
    EXPECT_NE(ref.GetLinkHandle(), -1);
    Enter(player, kCarrying);
    EXPECT_TRUE(ref.CanPutDownAhead());  // no map: nothing is in the way
    // Carried, the cat reports the carrier's ground.
    player->GetComponents()->GetHitBody()->groundAttribute = 11;
    cat->Update(0.0f);
    EXPECT_TRUE(cat->GetRef()->IsOnGroundKind11());

    ASSERT_TRUE(ref.PutDownCharacter());
    EXPECT_EQ(Carried(cat).GetState(), CCarriedPart::kPutBack);
    EXPECT_EQ(Carried(cat).GetEvent(), 2);
    Enter(player, kSettingDown);
    EXPECT_EQ(ref.GetLinkHandle(), -1);
    Enter(player, kIdle);
    EXPECT_EQ(Carried(cat).GetState(), CCarriedPart::kReleased);
    EXPECT_TRUE(BodyOn(cat));
    cat->Update(0.0f);
    EXPECT_EQ(Carried(cat).GetState(), CCarriedPart::kSettling);
    cat->Update(0.0f);
    EXPECT_EQ(Carried(cat).GetState(), CCarriedPart::kFree);
}

TEST_F(LiftAndCarryTest, ARemotePlayersRecordReplaysItsLiftAndCarry)
{
    CRemoteVillagePlayer* remote = Add<CRemoteVillagePlayer>(7, 0.0f, "c0000");
    CVillager* cat = Villager();
    ASSERT_TRUE(remote && cat);
    ASSERT_EQ(Held(remote).GetNetworkMode(), kHoldReplaying);
    CPeerCharacterRecord record;
    static_cast<CRemoteVillagePlayerStatus*>(remote->GetRef()->GetStatus())->syncRecord = &record;
    CPlayerSync sync;
    NetSetPlayerSync(&sync);
    const int32_t area = CCharacterManager::Get()->GetAreaId();

    // From another area nothing happens.
    record.lift = {100, 8, 7, area + 1};
    Held(remote).Update(0.0f);
    EXPECT_EQ(record.lift.progress, 7);
    // The take, then a release request while taken: the grab and the
    // release in one update.
    record.lift.areaId = area;
    Held(remote).Update(0.0f);
    EXPECT_EQ(record.lift.progress, 9);
    EXPECT_EQ(Holdable(cat).GetState(), CHoldablePart::kRequested);
    record.lift.request = 11;
    Held(remote).Update(0.0f);
    EXPECT_EQ(record.lift.progress, 12);
    EXPECT_EQ(Holdable(cat).GetState(), CHoldablePart::kLifted);
    EXPECT_EQ(Holdable(cat).GetEvent(), 2);
    EXPECT_EQ(GetItemObjectManager()->GetLiveCount(), 0u);  // a copy lets go at once
    Held(remote).Drop(false);

    // The carry the same way: request 4 while taken grabs and puts back.
    record.carry = {100, 1, 0, area};
    Link(remote).Update(0.0f);
    EXPECT_EQ(record.carry.progress, 2);
    EXPECT_EQ(Carried(cat).GetState(), CCarriedPart::kGrabbed);
    record.carry.request = 4;
    record.carry.position[0] = 5.0f;
    Link(remote).Update(0.0f);
    EXPECT_EQ(record.carry.progress, 5);
    EXPECT_EQ(Carried(cat).GetState(), CCarriedPart::kPutBack);
    EXPECT_FLOAT_EQ(cat->GetRef()->GetStatus()->position[0], 5.0f);
    // Nothing of a copy's steps is sent.
    EXPECT_EQ(sync.GetTotalSendCount(), 0u);
}

TEST_F(LiftAndCarryTest, TheLocalPlayerInASessionReportsEachStep)
{
    CVillagePlayer* player = Player();
    CVillager* cat = Villager();
    ASSERT_TRUE(player && cat);
    Held(player).SetNetworkMode(kHoldReporting);
    Link(player).SetNetworkMode(kHoldReporting);
    // Without the session's player-sync channel every message is skipped.
    ASSERT_TRUE(player->GetRef()->LiftTarget(Handle(cat)));
    Held(player).Drop(false);
    CPlayerSync sync;
    NetSetPlayerSync(&sync);
    EXPECT_EQ(sync.GetTotalSendCount(), 0u);

    ASSERT_TRUE(player->GetRef()->LiftTarget(Handle(cat)));
    int32_t id = 0;
    std::memcpy(&id, sync.GetLast(kSyncLiftPickUp), 4);
    EXPECT_EQ(id, 100);
    player->GetRef()->GrabLiftTarget();
    player->GetRef()->ReleaseLiftTarget();
    Held(player).FinishRelease();
    for (const uint8_t kind : {kSyncLiftPickUp, kSyncLiftGrab, kSyncLiftRelease, kSyncLiftDrop})
        EXPECT_EQ(sync.GetSendCount(kind), 1u) << int(kind);
    // The carry (once the cat has landed): the carried cat's state goes out
    // only when it changes.
    cat->Update(0.0f);
    cat->Update(0.0f);
    ASSERT_TRUE(player->GetRef()->PickUpCharacter(Handle(cat)));
    Link(player).Update(0.0f);
    Link(player).Update(0.0f);
    EXPECT_EQ(sync.GetSendCount(kSyncCarriedState), 1u);
    cat->GetComponents()->GetActionScriptPlayer()->SetRequestedState(1);
    Link(player).Update(0.0f);
    EXPECT_EQ(sync.GetSendCount(kSyncCarriedState), 2u);
    EXPECT_EQ(sync.GetSendCount(kSyncCarryPickUp), 1u);
}

}  // namespace

/*
 * Steps the village pickup flow one update at a time and checks where the items went. Items move
 * between the current village's holders, the facilities' output stacks and the storage's box pool,
 * and the sequence hands its notices to the item notice flow. The base fixture attaches the
 * parameter tables, boots the game data, then creates the services the sequence talks to; TearDown
 * undoes these in reverse. Tests start a flow with a call, advance it with Update and read the
 * state between steps. The harvest and map-binding fixtures build on the same base, so its tables
 * and helpers serve them too.
 */
#include "chr/parts/PartsTestSupport.h"

#include "app/GameCharacterEventServices.h"
#include "chr/items/CollectPointManager.h"
#include "chr/items/ItemNoticeFlow.h"
#include "chr/items/CultureShockRecord.h"
#include "save/PlayerProfile.h"
#include "chr/parts/EmotionPart.h"
#include "event/EventPlayer.h"
#include "field/FieldCharacterServices.h"
#include "field/TalkManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/VillageSnapshot.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "gamedata/items/ItemStorage.h"
#include "menu/UiSystem.h"
#include "msb/MsbWriter.h"
#include "screens/front/ProductTotalPopup.h"
#include "menu/CultureShockQueue.h"
#include "sound/SePlayer.h"
#include "village/Lottery.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using chrtest::PartsTest;

// Items: 600 and 601 ordinary (stack 99; 601 without a pick-up emotion,
// showing object 9), 602 two to a stack; 603 has no pick-up or put emotion;
// 604 is found by key 7 and opens talk 1234. Facility 0 has no harvest
// event, facility 1 event 1500-31.
constexpr int32_t kPlain = 600, kOther = 601, kPairs = 602, kNoEmotion = 603, kRare = 604, kFiller = 605;
constexpr int32_t kShownObject = 9;
constexpr int32_t kPickEmotion = 70, kPutEmotion = 71, kFindEmotion = 72;
constexpr int32_t kRareKey = 7, kRareTalk = 1234;
// Item 600 is the one item written into this drop row, so a draw from it has a known result and
// the tests can expect exact counts.
constexpr int32_t kDropRow = 1;
constexpr uint32_t kBox = kItemPoolBox;

// The talk id goes into every row, not just that of item 604; what sets 604 apart is its key. For
// the emotions, the key and the shown object, -1 means none.
std::vector<uint8_t> ItemRow(int32_t putEmotion, int32_t pickEmotion, uint8_t max, int8_t key = -1, int32_t shown = -1)
{
    CParamRowBuilder row(140);
    row.S32(32, putEmotion).S32(36, pickEmotion).S32(40, shown).S8(62, key).S32(68, kRareTalk).U8(123, max);
    row.U8(135, 3);
    return row.Bytes();
}

std::vector<uint8_t> EmotionRow()
{
    CParamRowBuilder row(48);
    row.S32(0, -1).S32(4, -1).S32(8, -1).S32(20, -1).S8(24, -1);
    // Writes -1 to four 16-bit fields that lie side by side, at offsets 32, 34, 36 and 38.
    for (uint32_t i = 0; i < 4; ++i)
        row.S16(32 + 2 * i, -1);
    return row.Bytes();
}

// highEvent packs group and number as group * 100000 + number: 150000031 is group 1500, number 31.
// With 0 there is no event and a harvest leaves the sequence's state alone.
std::vector<uint8_t> FacilityRow(uint8_t draws, int32_t highEvent)
{
    CParamRowBuilder row(72);
    row.U8(40, draws).S32(48, highEvent).S32(60, 0);
    return row.Bytes();
}

class VillagePickupSequenceTest : public PartsTest
{
protected:
    void SetUp() override
    {
        PartsTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the setup would go on over a broken base.
        if (HasFatalFailure())
            return;
        CParamWriter items;
        items.AddRow(kPlain, ItemRow(kPutEmotion, kPickEmotion, 99));
        items.AddRow(kOther, ItemRow(kPutEmotion, -1, 99, -1, kShownObject));
        items.AddRow(kPairs, ItemRow(kPutEmotion, kPickEmotion, 2));
        items.AddRow(kNoEmotion, ItemRow(-1, -1, 99));
        items.AddRow(kRare, ItemRow(-1, -1, 99, kRareKey));
        items.AddRow(kFiller, ItemRow(-1, -1, 99));
        AttachTable(7, items);
        CParamWriter emotions;
        // The default pick-up emotion needs a row as well, because item 601 names none and falls
        // back to it.
        for (int32_t id : {kPickEmotion, kPutEmotion, kFindEmotion, CVillagePickupSequence::kDefaultPickEmotion})
            emotions.AddRow(uint32_t(id), EmotionRow());
        AttachTable(CEmotionRow::kTable, emotions);
        CParamWriter drops;
        CParamRowBuilder drop(60);
        drop.S16(0, kPlain).U8(40, 10);
        drops.AddRow(kDropRow, drop.Bytes());
        AttachTable(23, drops);
        CParamWriter facilities;
        facilities.AddRow(0, FacilityRow(2, 0));
        facilities.AddRow(1, FacilityRow(2, 150000031));
        AttachTable(66, facilities);
        CGameData* data = CreateGameData();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->BootInit());
        ASSERT_NE(data->GetCurrentVillage(), nullptr);
        CUiSystem::Create();
        CTalkManager::Create();
        SetCharacterFieldServices(&GetFieldCharacterServices());
        ASSERT_TRUE(CultureShockQueueCreate());
        ASSERT_TRUE(CItemNoticeFlow::Create());
        ASSERT_TRUE(CVillagePickupSequence::Create());
        // The village event player a test makes answers as in the game.
        SetCharacterEventServices(&GetGameCharacterEventServices());
        ResetSeVoices();
        m_player = Player();
        ASSERT_NE(m_player, nullptr);
    }

    // GoogleTest runs TearDown even after SetUp failed fatally, hence the null check on the game
    // data below. The day change test has destroyed the sequence by itself before this point, so
    // Destroy must also cope with a second call.
    void TearDown() override
    {
        SetCharacterEventServices(nullptr);
        CVillagePickupSequence::Destroy();
        CItemNoticeFlow::Destroy();
        CultureShockQueueDestroy();
        SetCharacterFieldServices(nullptr);
        CTalkManager::Destroy();
        CUiSystem::Destroy();
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        PartsTest::TearDown();
    }

    static CVillagePickupSequence& Sequence() { return *GetVillagePickupSequence(); }
    static CItemStorage& Storage() { return GetGameData()->GetItemStorage(); }
    static uint32_t Stored(int32_t item) { return ItemStorageCount(Storage(), CItemId(item), kBox); }
    static CVillageData& Village() { return *GetGameData()->GetCurrentVillage(); }
    // These boxes are group 0 in the sequence's calls: TakeFromHolder(0, 2) empties Box(2). The
    // tests also reach group 3 through GetStock88 and group 4 through GetHolder68.
    static CItemHolder& Box(int32_t i) { return *Village().GetStock180(i); }
    static void Hold(CItemHolder& holder, int32_t item, uint8_t count)
    {
        holder.AddStack(CItemStack(CItemId(item), count));
    }
    // Pool 2 full but for `free` slots.
    static void FillBox(uint32_t free)
    {
        // Item 605 stacks to 99, so (size - free) * 99 pieces fill exactly size - free slots,
        // provided the pool was empty before. A failed ASSERT leaves just this helper, which is
        // why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(ItemStorageAdd(Storage(), CItemId(kFiller), (CItemStorage::kPool2Size - free) * 99, kBox, false));
    }
    int32_t Emotion() const { return m_player->GetRef()->GetEmotionId(); }
    // The sequence goes first, so a notice it starts gets its first update within the same frame.
    // Tests that want to see the notice flow as the sequence left it call Sequence().Update alone.
    void Frame()
    {
        Sequence().Update(1.0f / 30.0f);
        if (CItemNoticeFlow* flow = GetItemNoticeFlow())
            flow->Update(1.0f / 30.0f);
    }

    CVillagePlayer* m_player = nullptr;
};

TEST_F(VillagePickupSequenceTest, ATakeMovesTheStackAndEndsWithTheNotice)
{
    Hold(Box(2), kPlain, 3);
    Box(2).SetObjectId(77);
    Sequence().TakeFromHolder(0, 2);
    // The stack moves inside TakeFromHolder itself, before any update; the states that follow
    // merely wait and show the notice.
    EXPECT_EQ(Stored(kPlain), 3u);
    EXPECT_EQ(Box(2).GetStackCount(), 0u);
    EXPECT_EQ(Sequence().GetPickedHolder(), &Box(2));
    EXPECT_EQ(Emotion(), kPickEmotion);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kObtained);
    EXPECT_TRUE(Sequence().IsBusy());
    // No second flow while this one runs.
    Hold(Box(3), kPlain, 1);
    Sequence().TakeFromHolder(0, 3);
    Sequence().RequestPut(0, 4);
    // A refused request leaves no trace: box 3 keeps its item, and the put group stays -1 instead
    // of being queued for later.
    EXPECT_EQ(Box(3).GetStackCount(), 1u);
    EXPECT_EQ(Sequence().GetPutGroup(), -1);

    // A step of zero seconds is enough to leave kObtained, so the wait is not a matter of elapsed
    // time.
    Sequence().Update(0.0f);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kIdle);
    EXPECT_EQ(GetItemNoticeFlow()->GetState(), CItemNoticeFlow::kSingle);
    // The flag is down again once the flow is idle; AGatherDrawsOneIntoTheStorage sees it up
    // during kObtained.
    EXPECT_FALSE(Sequence().IsAdded());
    // The pick-up motion's moment: the holder's object goes.
    Sequence().RemovePickedObject();
    // The picked holder outlives the flow: the state is already kIdle, yet the call still finds
    // box 2, sets its object id to -1 and then forgets the holder.
    EXPECT_EQ(Box(2).GetObjectId(), -1);
    EXPECT_EQ(Sequence().GetPickedHolder(), nullptr);
}

// The list notice records, once its talk is over, the item culture shock of
// every item of the profile's reward record in order; empty entries and a
// sixth entry give nothing.
TEST_F(VillagePickupSequenceTest, TheListNoticeRecordsTheRewardedItems)
{
    CPlayerProfile& profile = *GameDataPlayer();
    profile.ClearRewardRecord();
    // Entry 1 stays empty between the two filled ones, so the notice has to carry on past a gap.
    // The record takes entries 0 to 4; the write to index 5 is dropped and reads back as item -1.
    profile.SetRewardEntry(0, kPlain, 2);
    profile.SetRewardEntry(2, kOther, 1);
    profile.SetRewardEntry(5, kPairs, 1);
    EXPECT_EQ(profile.GetRewardEntry(5).item, -1);
    EXPECT_EQ(profile.GetRewardEntry(2).item, kOther);
    EXPECT_EQ(profile.GetRewardEntry(2).count, 1);
    ClearRecordedCultureShocks();
    CItemNoticeFlow& flow = *GetItemNoticeFlow();
    flow.StartList();
    ASSERT_EQ(flow.GetState(), CItemNoticeFlow::kList);
    // The bound of 300 frames, ten seconds of game time, keeps a flow that does not finish from
    // hanging the test; the ASSERT after the loop then reports it. The talk is updated before the
    // flow, which can thus see its end in the same frame.
    for (int32_t frame = 0; frame < 300 && !flow.IsIdle(); ++frame) {
        g_talkManager->Update(1.0f / 30.0f);
        flow.Update(1.0f / 30.0f);
    }
    ASSERT_TRUE(flow.IsIdle());
    // An entry gives one record whatever its count: entry 0 holds two of item 600 and entry 2 one
    // of item 601, which makes two records, not three.
    ASSERT_EQ(GetRecordedCultureShockCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(GetRecordedCultureShock(i).table, kCultureShockItemTable);
        EXPECT_EQ(GetRecordedCultureShock(i).characterHandle, m_player->GetHandle());
    }
    // A cleared record gives nothing.
    profile.ClearRewardRecord();
    ClearRecordedCultureShocks();
    flow.StartList();
    for (int32_t frame = 0; frame < 300 && !flow.IsIdle(); ++frame) {
        g_talkManager->Update(1.0f / 30.0f);
        flow.Update(1.0f / 30.0f);
    }
    EXPECT_EQ(GetRecordedCultureShockCount(), 0);
}

TEST_F(VillagePickupSequenceTest, WhatDoesNotFitStaysInTheHolderAndEndsWithTheFullTalk)
{
    // One free slot takes one stack, and item 602 stacks to two. Of the three held, two go to the
    // storage and one stays in the box.
    ASSERT_NO_FATAL_FAILURE(FillBox(1));
    Hold(Box(0), kPairs, 3);
    Box(0).SetObjectId(77);
    Sequence().TakeFromHolder(0, 0);
    EXPECT_EQ(Stored(kPairs), 2u);
    ASSERT_EQ(Box(0).GetStackCount(), 1u);
    EXPECT_EQ(Box(0).StackAt(0)->GetCount(), 1u);
    // The object stays for what is left.
    EXPECT_EQ(Sequence().GetPickedHolder(), nullptr);
    // A partial take counts as not added, although two of the three pieces were stored. This sends
    // the flow to the full talk instead of the notice, so the notice flow stays idle.
    EXPECT_FALSE(Sequence().IsAdded());

    Sequence().Update(0.0f);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kIdle);
    EXPECT_EQ(GetItemNoticeFlow()->GetState(), CItemNoticeFlow::kIdle);
    EXPECT_EQ(GetLastSeId(), CVillagePickupSequence::kChimeSound);
    EXPECT_EQ(GetLastSeVolume(), 127);
}

TEST_F(VillagePickupSequenceTest, ATakeChoosesTheItemsEmotionOrTheDefault)
{
    struct Case
    {
        int32_t item;
        int32_t emotion;
    };
    for (const Case& c : {Case{kPlain, kPickEmotion}, Case{kOther, CVillagePickupSequence::kDefaultPickEmotion}}) {
        Hold(Box(1), c.item, 1);
        Sequence().TakeFromHolder(0, 1);
        EXPECT_EQ(Emotion(), c.emotion) << c.item;
        // Ends the flow before the next case; a busy sequence would refuse the second take.
        Sequence().Update(0.0f);
    }
    // An empty or absent holder starts nothing.
    Sequence().TakeFromHolder(0, 1);
    // Box 1 was emptied by the loop above, group 1 has no holders, and index 32 names no box of
    // group 0.
    Sequence().TakeFromHolder(1, 0);
    Sequence().TakeFromHolder(0, 32);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kIdle);
}

TEST_F(VillagePickupSequenceTest, AWaitWithoutThePlayerKeepsWaiting)
{
    Hold(Box(0), kPlain, 1);
    Sequence().TakeFromHolder(0, 0);
    // The handle is cleared after the take has begun, so the missing player is met in the wait
    // itself. With a player one update ends kObtained; here three do not.
    CCharacterManager::Get()->SetLocalPlayerHandle(kNoHandle);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kObtained);
}

TEST_F(VillagePickupSequenceTest, APutTakesOneFromTheStorageIntoTheHolder)
{
    ASSERT_TRUE(ItemStorageAdd(Storage(), CItemId(kPlain), 2, kBox, false));
    Sequence().RequestPut(4, 5);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kPutRequested);
    // While this flag is up the player is still choosing and the request waits. The chosen item is
    // read once the flag has dropped, so the test sets the value before the next update.
    UiFlagSet(CVillagePickupSequence::kItemSelectionFlag, 1);
    Frame();
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kPutRequested);
    UiFlagSet(CVillagePickupSequence::kItemSelectionFlag, 0);
    UiValueSet(CVillagePickupSequence::kChosenItemValue, kPlain);
    Sequence().Update(0.0f);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kPutting);
    // The requested group is forgotten as soon as the put is carried out, while the state is still
    // kPutting.
    EXPECT_EQ(Sequence().GetPutGroup(), -1);
    CItemHolder* slot = Village().GetHolder68(5);
    ASSERT_EQ(slot->GetStackCount(), 1u);
    EXPECT_EQ(slot->StackAt(0)->GetItem().GetNumber(), kPlain);
    EXPECT_EQ(slot->StackAt(0)->GetCount(), 1u);
    EXPECT_EQ(Stored(kPlain), 1u);
    EXPECT_EQ(Emotion(), kPutEmotion);
    Sequence().Update(0.0f);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kIdle);
}

TEST_F(VillagePickupSequenceTest, APutThatCannotHappenLeavesTheHolderAsItWas)
{
    ASSERT_TRUE(ItemStorageAdd(Storage(), CItemId(kNoEmotion), 1, kBox, false));
    struct Case
    {
        const char* what;
        int32_t chosen;
        int32_t state;
    };
    // Just the cancelled choice goes straight back to idle. The other two pass through kPutting
    // without moving anything: item 603 is in the storage but has no put emotion, item 601 has the
    // emotion but is not in the storage.
    const Case cases[] = {
        {"cancelled", -1, CVillagePickupSequence::kIdle},
        {"no put emotion", kNoEmotion, CVillagePickupSequence::kPutting},
        {"not in the storage", kOther, CVillagePickupSequence::kPutting},
    };
    for (const Case& c : cases) {
        Sequence().RequestPut(4, 6);
        // The selection flag is not raised here, so the first update resolves the request at once.
        UiValueSet(CVillagePickupSequence::kChosenItemValue, c.chosen);
        Sequence().Update(0.0f);
        EXPECT_EQ(Sequence().GetState(), c.state) << c.what;
        EXPECT_EQ(Sequence().GetPutGroup(), -1) << c.what;
        EXPECT_EQ(Sequence().GetPutIndex(), -1) << c.what;
        EXPECT_EQ(Village().GetHolder68(6)->GetStackCount(), 0u) << c.what;
        // Takes the cases that stopped in kPutting back to idle, so that the next RequestPut is
        // accepted.
        Sequence().Update(0.0f);
    }
    EXPECT_EQ(Stored(kNoEmotion), 1u);
}

TEST_F(VillagePickupSequenceTest, ARareFindNoticesThenTalks)
{
    // No item row has key 99, so nothing starts; key 7 belongs to item 604.
    Sequence().GiveItemByKey(99, kFindEmotion);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kIdle);
    Sequence().GiveItemByKey(kRareKey, kFindEmotion);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kRareFind);
    EXPECT_EQ(Sequence().GetKeyItem(), kRare);
    EXPECT_EQ(Stored(kRare), 1u);
    EXPECT_EQ(Emotion(), kFindEmotion);
    Sequence().Update(0.0f);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kRareFindTalk);
    EXPECT_EQ(GetItemNoticeFlow()->GetState(), CItemNoticeFlow::kSingle);
    // The talk waits for the culture-shock notices.
    GetCultureShockQueue()->Push(3, 12);
    // The notice flow is not stepped in this test, so the entry waiting in the culture-shock queue
    // is what holds the talk back. Once it is popped, one update plays the chime and ends the
    // flow.
    Sequence().Update(0.0f);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kRareFindTalk);
    GetCultureShockQueue()->Pop();
    ResetSeVoices();
    Sequence().Update(0.0f);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kIdle);
    EXPECT_EQ(Sequence().GetKeyItem(), -1);
    EXPECT_EQ(GetLastSeId(), CVillagePickupSequence::kChimeSound);
}

TEST_F(VillagePickupSequenceTest, AGatherDrawsOneIntoTheStorage)
{
    // Drop row 99 does not exist, so the draw fails and no flow starts.
    Sequence().GiveItemFromLottery(CLotteryTable(0, 99), kFindEmotion);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kIdle);
    Sequence().GiveItemFromLottery(CLotteryTable(0, kDropRow), kFindEmotion);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kObtained);
    EXPECT_EQ(Stored(kPlain), 1u);
    EXPECT_TRUE(Sequence().IsAdded());
}

class VillageHarvestTest : public VillagePickupSequenceTest
{
protected:
    static CFacilityKind& Facility(int32_t type = 0) { return *Village().GetFacility(type); }
    // Adds up the counts over the output stacks, so two draws give 2 whether they share a stack or
    // take one each.
    static uint32_t Output(int32_t item, int32_t type = 0)
    {
        uint32_t n = 0;
        for (int32_t i = 0; i < Facility(type).StackCount(); ++i)
            if (Facility(type).GetStack(i)->GetItem().GetNumber() == item)
                n += Facility(type).GetStack(i)->GetCount();
        return n;
    }
};

TEST_F(VillageHarvestTest, AHarvestWithoutAnEventFillsTheStacksAndKeepsTheState)
{
    Facility().SetOpenToday(true);
    // Type 3 is a marker that differs from the harvested facility's type: it becomes 0 when a
    // harvest goes through and stays 3 when it is refused.
    Village().SetCurrentFacilityType(3);
    Sequence().HarvestFacility(CLotteryTable(0, kDropRow), 0);
    EXPECT_EQ(Output(kPlain), 2u);
    EXPECT_EQ(Village().GetCurrentFacilityType(), 0);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kIdle);
}

TEST_F(VillageHarvestTest, AClosedFacilityWithoutAClosedDayEventHarvestsNothing)
{
    Facility().SetOpenToday(false);
    Village().SetCurrentFacilityType(3);
    Sequence().HarvestFacility(CLotteryTable(0, kDropRow), 0);
    // Type 42 has no facility row and is refused like the closed one.
    Sequence().HarvestFacility(CLotteryTable(0, kDropRow), 42);
    EXPECT_EQ(Output(kPlain), 0u);
    EXPECT_EQ(Village().GetCurrentFacilityType(), 3);
}

TEST_F(VillageHarvestTest, AHarvestWalksItsEventTheNoticeAndReleasesThePlayer)
{
    Facility(1).SetOpenToday(true);
    CreateVillageClock();
    ASSERT_NE(CreateVillageEventPlayer(), nullptr);
    // The clock hold and the script flag on the player are set by hand, so that the test can see
    // the end of the flow release both.
    g_villageEventPlayer->HoldClock();
    m_player->GetRef()->GetStatus()->flags |= kStatusHeldByScript;

    Sequence().HarvestFacility(CLotteryTable(0, kDropRow), 1);
    // The two draws lie in the facility's output stacks for now; they reach the storage when the
    // popup closes.
    EXPECT_EQ(Output(kPlain, 1), 2u);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kFacilityEvent);
    EXPECT_EQ(Sequence().GetFacilityEventGroup(), 1500);
    EXPECT_EQ(Sequence().GetFacilityEventNumber(), 31);
    Frame();  // the village holds no such event: it counts as run
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kNoticeShown);
    EXPECT_EQ(UiFlagGet(CItemNoticeFlow::kScreenFlag), 1);
    EXPECT_EQ(UiValueGet(CItemNoticeFlow::kScreenValue), CItemNoticeFlow::kObtainedScreen);
    // The state does not advance while the screen flag is up, however many frames pass; the
    // popup's update lowers it.
    Frame();
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kNoticeShown);
    // The obtained-items popup hands the harvest to the storage and closes;
    // the notice flow then empties the output stacks.
    CProductTotalPopup popup;
    popup.Update(0.0f);
    EXPECT_EQ(UiFlagGet(CItemNoticeFlow::kScreenFlag), 0);
    EXPECT_EQ(Stored(kPlain), 2u);
    const int32_t states[] = {CVillagePickupSequence::kWaiting, CVillagePickupSequence::kClosing};
    for (int32_t state : states) {
        Frame();
        EXPECT_EQ(Sequence().GetState(), state);
    }
    // The hold lasts through kClosing and is released by the step to kIdle.
    EXPECT_TRUE(g_villageEventPlayer->IsClockHeld());
    Frame();
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kIdle);
    EXPECT_FALSE(m_player->GetRef()->GetStatus()->HasFlags(kStatusHeldByScript));
    EXPECT_FALSE(g_villageEventPlayer->IsClockHeld());
    EXPECT_EQ(Output(kPlain, 1), 0u);
    // Still 2, not 4: the popup did the storing, and the notice flow emptied the output stacks
    // without adding their items again.
    EXPECT_EQ(Stored(kPlain), 2u);
    DestroyVillageEventPlayer();
    DestroyVillageClock();
}

TEST_F(VillageHarvestTest, AHarvestWhoseItemsDidNotFitEndsWithTheFullTalk)
{
    Facility(1).SetOpenToday(true);
    // Item 601 occupies every output stack, so the draws of item 600 find no place. No obtained
    // screen opens; one frame takes the flow to the full talk and back to idle.
    for (int32_t i = 0; i < Facility(1).StackCount(); ++i)
        Facility(1).GetStack(i)->Set(CItemId(kOther), 1);
    Sequence().HarvestFacility(CLotteryTable(0, kDropRow), 1);
    EXPECT_FALSE(Sequence().IsAdded());
    Frame();
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kIdle);
    EXPECT_EQ(UiFlagGet(CItemNoticeFlow::kScreenFlag), 0);
    EXPECT_EQ(GetLastSeId(), CVillagePickupSequence::kChimeSound);
}

// Map points of type 3: kind, second byte, placement byte, index, map part.
struct Point
{
    // The kind selects the holder group but is not its number: kinds 0 and 1 lead to group 0, kind
    // 2 to group 1 and kind 3 to group 3.
    int kind, kind2, placement, index, part;
};

std::string MapOf(const std::vector<Point>& points)
{
    std::string text = "section POINT_PARAM_ST\n";
    int n = 0;
    for (const Point& p : points)
        text += "point p" + std::to_string(n++) + " type=3 data=u8:" + std::to_string(p.kind) +
                ",u8:" + std::to_string(p.kind2) + ",u8:" + std::to_string(p.placement) +
                ",u8:0,s32:" + std::to_string(p.index) + ",s32:" + std::to_string(p.part) + "\n";
    // Three bytes end before the index at offset 4 and the part at offset 8, so each map built
    // here also makes the binding cope with a point too short to read.
    text += "point short type=3 data=u8:0,u8:0,u8:0\n";
    return text;
}

class VillagePickupBindTest : public VillagePickupSequenceTest
{
protected:
    void Bind(const std::vector<Point>& points, CVillageSnapshot* list)
    {
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(MapOf(points), &m_image, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_image.data(), uint32_t(m_image.size())));
        Sequence().BindToMap(&m_map, list);
    }
    // Members and not locals of Bind, because the sequence keeps the address of m_map after Bind
    // returns. TearDown destroys the sequence before the fixture's members go.
    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

TEST_F(VillagePickupBindTest, BindingCopiesThePointsAndListsTheObjectsToMake)
{
    // Item 601 shows object 9, which gives a bound holder something to list. Boxes 5 and 6 are
    // stocked too, so that their placement alone keeps them out.
    Hold(Box(1), kOther, 1);
    Hold(*Village().GetStock88(4), kOther, 1);
    Hold(Box(5), kOther, 1);
    Hold(Box(6), kOther, 1);
    CVillageSnapshot list;
    ASSERT_NO_FATAL_FAILURE(Bind({{1, 5, 0, 1, 12},   // group 0 box 1, listed
                                  {3, 6, 1, 4, 13},   // group 3 point 4, listed
                                  {0, 0, 2, 5, 14},   // placement 2: passed over
                                  {0, 0, 3, 6, 15},   // placement 3: passed over
                                  {0, 0, 0, -1, 16},  // no index
                                  {2, 0, 0, 0, 17},   // group 1 has no holders
                                  {0, 0, 0, 2, 18},   // box 2 is empty: bound, not listed
                                  {0, 0, 0, 3, -1}},  // no map part: bound, not listed
                                 &list));
    EXPECT_EQ(Sequence().GetMap(), &m_map);
    EXPECT_EQ(Box(1).GetPointKind(), 1);
    EXPECT_EQ(Box(1).GetPointKind2(), 5);
    EXPECT_EQ(Box(1).GetPlace(), 12);
    EXPECT_EQ(Village().GetStock88(4)->GetPlace(), 13);
    EXPECT_EQ(Box(5).GetPlace(), -1);
    EXPECT_EQ(Box(6).GetPlace(), -1);
    EXPECT_EQ(Box(2).GetPlace(), 18);
    ASSERT_EQ(list.GetCollectionPointCount(), 2);
    const CVillageSnapshot::CollectionPoint* first = list.CollectionPointAt(0);
    EXPECT_EQ(first->objectId, kShownObject);
    // The entry carries the map part as its value, 12 here, with the group and index that lead
    // back to the holder.
    EXPECT_EQ(first->parameterValue, 12);
    EXPECT_EQ(first->typeGroup, 0);
    EXPECT_EQ(first->index, 1);
    EXPECT_EQ(list.CollectionPointAt(1)->typeGroup, 3);
    EXPECT_EQ(list.CollectionPointAt(1)->index, 4);

    // Unbinding forgets the objects and the flow.
    Box(1).SetObjectId(40);
    // Box 2 was bound but not listed, and Unbind clears its object all the same. The take from box
    // 7 leaves the flow busy, so the return to kIdle comes from Unbind and not from an update.
    Box(2).SetObjectId(41);
    Hold(Box(7), kPlain, 1);
    Sequence().TakeFromHolder(0, 7);
    Sequence().Unbind();
    EXPECT_EQ(Box(1).GetObjectId(), -1);
    EXPECT_EQ(Box(2).GetObjectId(), -1);
    EXPECT_EQ(Sequence().GetMap(), nullptr);
    EXPECT_EQ(Sequence().GetState(), CVillagePickupSequence::kIdle);
}

TEST_F(VillagePickupBindTest, AFullSpawnListTakesNoMore)
{
    std::vector<Point> points;
    for (int32_t i = 0; i < 64; ++i) {
        Hold(*Village().GetStock88(i), kOther, 1);
        points.push_back({3, 0, 0, i, i});
    }
    CVillageSnapshot list;
    // With 40 entries there beforehand, the 64 points would need 104. Point i lands at entry 40 +
    // i, so entry 99 holds index 59.
    for (int32_t i = 0; i < 40; ++i)
        list.AddCollectionPoint({1, 1, 0, 0});
    ASSERT_NO_FATAL_FAILURE(Bind(points, &list));
    EXPECT_EQ(list.GetCollectionPointCount(), int32_t(CVillageSnapshot::kCollectionPointCapacity));
    EXPECT_EQ(list.CollectionPointAt(99)->index, 59);
    // The points past the list are bound all the same.
    EXPECT_EQ(Village().GetStock88(63)->GetPlace(), 63);
}

TEST_F(VillagePickupBindTest, TheUpdateClearsThePendingValuesOfPlacementZero)
{
    for (int32_t i : {0, 1}) {
        Hold(Box(i), kOther, 1);
        // Taking the stack leaves the shown object's id, 9, behind as the pending value. Both
        // boxes get one, but box 0 is bound with placement 0 and box 1 with placement 1, so the
        // update clears just the first.
        Box(i).Take(0);
    }
    ASSERT_EQ(Box(0).GetTakenDisplayId(), kShownObject);
    ASSERT_NO_FATAL_FAILURE(Bind({{0, 0, 0, 0, 1}, {0, 0, 1, 1, 2}}, nullptr));
    Sequence().Update(0.0f);
    EXPECT_EQ(Box(0).GetTakenDisplayId(), -1);
    EXPECT_EQ(Box(1).GetTakenDisplayId(), kShownObject);
}

TEST_F(VillagePickupSequenceTest, TheDayChangeCountsTheBoxesDown)
{
    // The four boxes cover the cases: 1 drops to 0, 0 does not go below zero, 3 drops to 2, and a
    // disabled box keeps its 1.
    Box(0).SetValueA(1);
    Box(1).SetValueA(0);
    Box(2).SetValueA(3);
    Box(3).SetValueA(1);
    Box(3).SetEnabled(false);
    CVillagePickupSequence::Destroy();  // needs no sequence
    CVillagePickupSequence::DayChangeTick();
    EXPECT_EQ(Box(0).GetValueA(), 0);
    EXPECT_EQ(Box(1).GetValueA(), 0);
    EXPECT_EQ(Box(2).GetValueA(), 2);
    EXPECT_EQ(Box(3).GetValueA(), 1);
}

}  // namespace

/*
 * Runs village event commands and conditions by group and id and checks the records they change:
 * item storage, money, facilities, quests, cats, medals, the clock and quest announcements. The
 * fixtures build small parameter tables in memory, attach them by key and boot the game data. A
 * command then gets a hand-packed byte block, and the test reads the records back. Much of the
 * checking is about refusal: a block that is too short, an unknown id or an index past a list has
 * to leave the records as they were. The derived fixtures replace the first one's SetUp instead of
 * extending it, so that their own tables are attached before the boot.
 */
#include "EventTestSupport.h"
#include "event/EventCommands.h"
#include "event/EventRegistry.h"
#include "event/VillageDevelopment.h"
#include "field/QuestAnnouncementRequest.h"
#include "field/RequestQueue.h"
#include "field/TalkTestScripts.h"
#include "field/TalkWorld.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/FeastSpaRecord.h"
#include "gamedata/records/GalleryUnlockRecord.h"
#include "save/PlayerProfile.h"
#include "field/FieldAreaState.h"
#include "gamedata/records/MedalRecord.h"
#include "gamedata/records/SpecialCatMarks.h"
#include "menu/MenuPad.h"
#include "village/VillageClock.h"
#include "village/rules/MapTables.h"

#include "app/flow/GameFlowRequests.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

namespace {

using eventtest::PutU16;
using eventtest::PutU32;

// The view points into the vector, so a temporary argument list has to live until the handler has
// returned, as it does when passed to Act.
EvdArgs View(const std::vector<uint8_t>& bytes)
{
    EvdArgs args;
    args.data = bytes.empty() ? nullptr : bytes.data();
    args.size = uint32_t(bytes.size());
    return args;
}

// Copies the bits, since converting 1.5f to an integer would store 1.
void PutF32(std::vector<uint8_t>& bytes, size_t at, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, at, bits);
}

constexpr int16_t kItemA = 101, kItemB = 102, kFiller = 103, kKind = 9;
constexpr uint32_t kBothPools = kItemPoolBox | kItemPoolSpecial;

class VillageBookActionsTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        // Items A, B and a filler of kind 9, at most 99 to a stack.
        CParamWriter items;
        // Byte 121 carries the kind and byte 123 the stack limit. An id without a row here, such
        // as 4321, is an unknown item to the commands.
        for (const int16_t item : {kItemA, kItemB, kFiller})
            items.AddRow(uint32_t(item), CParamRowBuilder(128).U8(121, kKind).U8(123, 99).Bytes());
        m_params.Attach(7, items);
        m_data = &BootGameData();
        m_player = &Village();
    }

    void Act(uint32_t group, uint32_t id, const std::vector<uint8_t>& args = {}, CEventInstance* event = nullptr)
    {
        const CEventCommandTable* table = m_player->GetActionRegistry()->GetTable(group);
        const EventActionHandler handler = table != nullptr ? table->Get(id) : nullptr;
        ASSERT_NE(handler, nullptr) << group << "." << id;
        handler(nullptr, View(args), event);
    }

    CItemStorage& Storage() { return m_data->GetItemStorage(); }
    // Counts over both pools, so an item is seen wherever a command put it or left it.
    uint32_t Held(int16_t item) { return ItemStorageCount(Storage(), CItemId(item), kBothPools); }
    void Hold(int16_t item, uint32_t n)
    {
        ASSERT_TRUE(ItemStorageAdd(Storage(), CItemId(item), n, kItemPoolBox, false));
    }
    CVillageData& VillageData() { return *m_data->GetCurrentVillage(); }
    // Gives a reference into the village's saved variables, so a test can both preset and read a
    // counter. The pointer is not checked, so n must be a variable that exists.
    int32_t& SavedValue(uint32_t n) { return *VillageData().GetProgress().GetFlags().ValueAt(n); }

    CGameData* m_data = nullptr;
    CVillageEventPlayer* m_player = nullptr;
};

// Packs 11 bytes: five 16-bit item numbers and a count. Unused places get 0xFFFF, which is -1 as a
// signed number. More than five items would move the count off byte 10.
std::vector<uint8_t> FiveItems(std::initializer_list<int16_t> items, uint8_t count)
{
    std::vector<uint8_t> args;
    size_t at = 0;
    for (const int16_t item : items) {
        PutU16(args, at, uint16_t(item));
        at += 2;
    }
    for (; at < 10; at += 2)
        PutU16(args, at, 0xFFFF);
    args.push_back(count);
    return args;
}

// Storage holds 3 of A and 1 of B. Asking for 3 takes the three A and leaves B; 5 is more than the
// 4 in hand, so nothing goes. Naming A twice must not count its 3 as 6.
TEST_F(VillageBookActionsTest, TakingFromAListTakesAllOrNothingAndCountsEachItemOnce)
{
    const struct
    {
        std::initializer_list<int16_t> items;
        uint8_t count;
        uint32_t leftA, leftB;
    } rows[] = {
        {{kItemA, kItemB}, 3, 0, 1},
        {{kItemA, kItemB}, 5, 3, 1},
        {{kItemA, kItemB}, 4, 0, 0},
        // A named twice still holds only three.
        {{kItemA, kItemA}, 6, 3, 1},
        {{kItemA, kItemA}, 3, 0, 1},
    };
    for (const auto& row : rows) {
        Storage().ClearPools(kBothPools);
        Hold(kItemA, 3);
        Hold(kItemB, 1);
        Act(20, 3, FiveItems(row.items, row.count));
        EXPECT_EQ(Held(kItemA), row.leftA) << int(row.count);
        EXPECT_EQ(Held(kItemB), row.leftB) << int(row.count);
    }
    // Items of a kind are taken as far as they go.
    Act(20, 4, {uint8_t(kKind), 0, 10});
    // The last row left one B. The request for 10 of kind 9 takes it instead of refusing, unlike
    // the list command.
    EXPECT_EQ(Held(kItemA) + Held(kItemB), 0u);
}

TEST_F(VillageBookActionsTest, DeliveriesFillTheCounterUpToItsTarget)
{
    CEventInstance event(m_player, nullptr, nullptr, 1);
    std::vector<uint8_t> deliver;
    // The block is the item, the target at byte 4 and the number of the saved counter at byte 6.
    PutU32(deliver, 0, uint32_t(kItemA));
    PutU16(deliver, 4, 10);
    PutU16(deliver, 6, 40);
    Hold(kItemA, 5);
    // At 7 of 10 the counter needs 3, so 3 of the 5 items go. The second delivery finds it full
    // and takes none.
    SavedValue(40) = 7;
    Act(20, 5, deliver, &event);
    EXPECT_EQ(Held(kItemA), 2u);
    EXPECT_EQ(SavedValue(40), 10);
    Act(20, 5, deliver, &event);
    EXPECT_EQ(Held(kItemA), 2u);

    // From a list, and by kind: what there is counts toward the target.
    std::vector<uint8_t> list = FiveItems({kItemA, kItemB}, 0);
    // This command has no count byte; the target and the counter's number follow the five items at
    // bytes 10 and 12.
    list.pop_back();
    PutU16(list, 10, 20);
    PutU16(list, 12, 41);
    // Two A are left, and with four B that makes 6, below the target of 20, so all are taken. The
    // delivery by kind then needs 14 of the 30 B and leaves 16.
    Hold(kItemB, 4);
    Act(20, 6, list, &event);
    EXPECT_EQ(SavedValue(41), 6);
    EXPECT_EQ(Held(kItemA) + Held(kItemB), 0u);
    Hold(kItemB, 30);
    std::vector<uint8_t> kind = {uint8_t(kKind), 0};
    PutU16(kind, 2, 20);
    PutU16(kind, 4, 41);
    Act(20, 7, kind, &event);
    EXPECT_EQ(SavedValue(41), 20);
    EXPECT_EQ(Held(kItemB), 16u);
}

TEST_F(VillageBookActionsTest, AGiftThatDoesNotFitClearsTheItemFitFlagAndUnknownItemsAreNeverStored)
{
    std::vector<uint8_t> give;
    PutU32(give, 0, 4321);  // no ItemParam row
    give.push_back(1);
    Act(20, 1, give);
    // An unknown item is dropped without clearing the flag, which stands for a lack of room.
    EXPECT_EQ(Held(4321), 0u);
    EXPECT_TRUE(m_player->IsItemFit());

    // Full stacks of the filler in every place of the box leave neither a free stack nor room in
    // one.
    for (uint32_t i = 0; i < CItemStorage::GetCapacity(kItemPoolBox); ++i)
        Storage().GetStackAt(i, kItemPoolBox).Set(CItemId(kFiller), 99);
    PutU32(give, 0, uint32_t(kItemA));
    Act(20, 1, give);
    EXPECT_FALSE(m_player->IsItemFit());
    EXPECT_EQ(Held(kItemA), 0u);
}

TEST_F(VillageBookActionsTest, RecordCommandsUseTheTriggersRecordAndIgnoreNumbersPastTheLists)
{
    CEventInstance event(m_player, nullptr, nullptr, 1);
    // Source 4 picks the record, so the 9 in the block's last byte is passed over, here and in
    // command 21.11 at the end.
    event.SetTrigger(1, 4, 0);
    std::vector<uint8_t> put;
    PutU32(put, 0, uint32_t(kItemA));
    put.push_back(2);
    put.push_back(9);
    Act(21, 10, put, &event);
    ASSERT_EQ(VillageData().GetStock180(4)->GetStackCount(), 1u);
    EXPECT_EQ(VillageData().GetStock180(9)->GetStackCount(), 0u);

    CEventInstance untriggered(m_player, nullptr, nullptr, 2);
    // Without a trigger the block's own number has to serve. 32 is past the one list and 64 past
    // the other, where 63 is the last place.
    put[5] = 32;
    Act(21, 10, put, &untriggered);
    Act(21, 20, {0, 0, 32}, &untriggered);
    Act(22, 20, {0, 0, 64}, &untriggered);
    Act(22, 20, {0, 0, 63}, &untriggered);
    EXPECT_FALSE(VillageData().GetStock88(63)->IsEnabled());
    Act(21, 11, {9}, &event);
    EXPECT_EQ(VillageData().GetStock180(4)->GetStackCount(), 0u);
}

// Amounts are refused whole, not clamped: a gain of -5 adds nothing, and paying 301 out of 300 or
// 51 out of 50 pays nothing.
TEST_F(VillageBookActionsTest, MoneyCulturePointsSlotsAndDevelopmentChangeOnlyWhatTheyName)
{
    std::vector<uint8_t> amount;
    PutU32(amount, 0, 300);
    Act(19, 1, amount);
    EXPECT_EQ(Storage().GetMoney(), 300);
    PutU32(amount, 0, uint32_t(-5));
    Act(19, 1, amount);
    EXPECT_EQ(Storage().GetMoney(), 300);
    PutU32(amount, 0, 301);
    Act(19, 2, amount);
    EXPECT_EQ(Storage().GetMoney(), 300);

    CCultureShockRecord& culture = m_data->GetCultureShockRecord();
    culture.SetPoints(50);
    PutU32(amount, 0, 51);
    Act(40, 1, amount);
    EXPECT_EQ(culture.GetPoints(), 50);
    PutU32(amount, 0, 20);
    Act(40, 1, amount);
    EXPECT_EQ(culture.GetPoints(), 30);

    const struct
    {
        int16_t kind, index;
    } ignored[] = {{5, 70}, {3, 5}, {6, 0}};
    for (const auto& row : ignored) {
        std::vector<uint8_t> slot;
        PutU16(slot, 0, uint16_t(row.kind));
        PutU16(slot, 2, uint16_t(row.index));
        PutU32(slot, 4, 77);
        Act(32, 10, slot);
    }
    // None of the ignored writes may land in a facility slot, so all 25 slots of the five types
    // must still hold -1. Index 70 is past kind 5's last place, 63, which is written next.
    for (int32_t type = 0; type < 5; ++type)
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(VillageData().GetFacility(type)->GetSlotValue(i), -1);
    std::vector<uint8_t> slot;
    PutU16(slot, 0, 5);
    PutU16(slot, 2, 63);
    PutU32(slot, 4, 77);
    Act(32, 10, slot);
    EXPECT_EQ(VillageData().GetStock88(63)->GetValueA(), 77);

    Act(34, 1);
    Act(34, 2);
    EXPECT_EQ(GetDevelopmentCounter(VillageData(), 200, DevelopmentCounter::kA), 2);
    EXPECT_EQ(GetDevelopmentCounter(VillageData(), 200, DevelopmentCounter::kB), 0);
}

TEST_F(VillageBookActionsTest, FacilityCommandsSetModeAndRaiseLevelsNoFurtherThanTheKindAllows)
{
    CFacilityKind& facility = *VillageData().GetFacility(7);
    std::vector<uint8_t> value;
    // 256 has a zero low byte: a command that cut the 16-bit value to a byte would read it as 0,
    // but the history byte becomes 1.
    PutU16(value, 0, 256);
    Act(131, 2, value);
    EXPECT_EQ(facility.GetHistoryByte(0), 1);
    Act(131, 52, value);
    EXPECT_TRUE(facility.IsUsed());

    // Action 50 raises the committed level and leaves the level itself at 0; in the loop below it
    // is action 1 that raises the level.
    Act(131, 50);
    EXPECT_EQ(facility.GetCommittedLevel(), 1);
    EXPECT_EQ(facility.GetLevel(), 0);
    Act(131, 51);
    EXPECT_EQ(facility.GetHighestLevel(), 1);
    // Three rounds more than there are levels, so both levels must stop at the maximum.
    for (int32_t i = 0; i < facility.GetMaxLevel() + 3; ++i) {
        Act(131, 1);
        Act(131, 50);
    }
    EXPECT_EQ(facility.GetLevel(), facility.GetMaxLevel());
    EXPECT_EQ(facility.GetCommittedLevel(), facility.GetMaxLevel());

    // Without an object manager, the level objects are left alone.
    std::vector<uint8_t> level;
    PutU32(level, 0, 7);
    Act(134, 100, level);
}

TEST_F(VillageBookActionsTest, ProgressCommandsEndTheDayMoveTheClockAndFillWorkerSlots)
{
    g_gameFlowRequests = GameFlowRequests{};
    std::vector<uint8_t> fade;
    PutF32(fade, 0, 1.5f);
    Act(6, 3, fade);
    EXPECT_EQ(g_gameFlowRequests.dayEndRequest, 0);
    EXPECT_EQ(g_gameFlowRequests.flowRequest, 1);
    EXPECT_FLOAT_EQ(g_gameFlowRequests.dayEndFadeTime, 1.5f);
    g_gameFlowRequests = GameFlowRequests{};
    Act(6, 1);
    EXPECT_EQ(g_gameFlowRequests.flowRequest, 1);
    // Action 1 takes no fade time, and the request then carries a negative one, which cannot be
    // taken for a real time.
    EXPECT_LT(g_gameFlowRequests.dayEndFadeTime, 0.0f);
    g_gameFlowRequests = GameFlowRequests{};

    // A reset keeps the village's records where they are: the player still
    // reaches them a frame later.
    CVillageData* village = &VillageData();
    CFacilityKind* facility0 = village->GetFacility(0);
    Storage().SetMoney(900);
    Act(6, 2);
    EXPECT_EQ(g_gameFlowRequests.dayEndRequest, 1);
    EXPECT_EQ(g_gameFlowRequests.flowRequest, 1);
    // Addresses are compared, not contents: a reset that built a new village would leave pointers
    // to the old one dangling, and the update below could follow them.
    EXPECT_EQ(&VillageData(), village);
    EXPECT_EQ(VillageData().GetFacility(0), facility0);
    EXPECT_EQ(Storage().GetMoney(), 0);
    m_player->Update(1.0f / 30.0f);
    g_gameFlowRequests = GameFlowRequests{};

    CVillageProgress& progress = VillageData().GetProgress();
    progress.ResetDayTime();
    // Half a millisecond is cut to 0, and a negative or NaN step must not move the clock.
    for (const float seconds : {0.0005f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        std::vector<uint8_t> advance;
        PutF32(advance, 0, seconds);
        Act(6, 20, advance);
        EXPECT_EQ(progress.GetDayTime(), 0) << seconds;
    }
    std::vector<uint8_t> advance;
    // Infinity is stopped at the end of the day instead of overflowing the millisecond count.
    PutF32(advance, 0, std::numeric_limits<float>::infinity());
    Act(6, 20, advance);
    EXPECT_EQ(progress.GetDayTime(), CVillageProgress::kDayLengthMs);
    std::vector<uint8_t> stamp;
    // The last place is 15. Number 16 must not write, while 15 gets the current day time, which
    // the step above left at the day's end.
    PutU32(stamp, 0, 16);
    Act(6, 21, stamp);
    for (uint32_t i = 0; i < CFlagBits::kDailyCount; ++i)
        EXPECT_EQ(progress.GetFlags().GetDailyValue(i), 0);
    PutU32(stamp, 0, 15);
    Act(6, 21, stamp);
    EXPECT_EQ(progress.GetFlags().GetDailyValue(15), CVillageProgress::kDayLengthMs);

    // Started by source 2, the slot byte 4 is passed over; a held slot keeps
    // its stack.
    CEventInstance event(m_player, nullptr, nullptr, 1);
    event.SetTrigger(1, 2, 0);
    std::vector<uint8_t> put;
    PutU32(put, 0, uint32_t(kItemA));
    put.push_back(3);
    put.push_back(4);
    Act(35, 10, put, &event);
    PutU32(put, 0, uint32_t(kItemB));
    Act(35, 10, put, &event);
    CFacilityKind& facility = *VillageData().GetFacility(0);
    ASSERT_EQ(facility.GetItemSlot(2)->GetStackCount(), 1u);
    EXPECT_EQ(facility.GetItemSlot(2)->StackAt(0)->GetItem().GetNumber(), kItemA);
    EXPECT_EQ(facility.GetItemSlot(4)->GetStackCount(), 0u);
}

// Village quests 7 (level reward kind 3 at level L, money, an item) and 8
// (opens quest 500 on completion); Quest.param rows 500 and 501.
class VillageBookQuestTest : public VillageBookActionsTest
{
protected:
    void SetUp() override
    {
        CParamWriter quests;
        for (const uint32_t id : {500u, 501u})
            quests.AddRow(id, CParamRowBuilder(64).Bytes());
        CParamWriter village;
        // The five reward items stand from byte 44, two bytes each, and their counts from byte 54:
        // 2 of item A, and 1 of 4321. Bytes 38 and 39 are the level reward's kind and level, byte
        // 32 the money.
        village.AddRow(7, CParamRowBuilder(64)
                              .S32(24, -1)
                              .S32(28, -1)
                              .S32(32, 250)
                              .S16(36, -1)
                              .S8(38, 3)
                              .U8(39, 1)
                              .S16(44, kItemA)
                              .S16(46, -1)
                              .S16(48, 4321)  // no ItemParam row: never stored
                              .S16(50, -1)
                              .S16(52, -1)
                              .U8(54, 2)
                              .U8(56, 1)
                              .Bytes());
        village.AddRow(8, CParamRowBuilder(64).S32(24, -1).S32(28, 500).S16(36, -1).S8(38, 3).U8(39, 2).Bytes());
        m_quests = quests;
        m_villageQuests = village;
        EventTestWithTables();
    }

    // Kept apart from SetUp, so a derived fixture can fill m_quests first and share the rest. The
    // tables are attached before the boot, and ClearAll then resets the records with the tables in
    // place.
    void EventTestWithTables()
    {
        eventtest::EventTest::SetUp();
        CParamWriter items;
        for (const int16_t item : {kItemA, kItemB, kFiller})
            items.AddRow(uint32_t(item), CParamRowBuilder(128).U8(121, kKind).U8(123, 99).Bytes());
        m_params.Attach(7, items);
        m_params.Attach(31, m_quests);
        m_params.Attach(55, m_villageQuests);
        m_data = &BootGameData();
        m_data->ClearAll();
        m_player = &Village();
    }

    std::vector<uint8_t> Id(int32_t id)
    {
        std::vector<uint8_t> args;
        PutU32(args, 0, uint32_t(id));
        return args;
    }
    CQuestProgress& Quests() { return VillageData().GetProgress().GetQuestProgress(); }

    CParamWriter m_quests, m_villageQuests;
};

TEST_F(VillageBookQuestTest, CompletingPaysItsRewardsOnceAndRaisesTheFacilityOnlyAboveItsLevel)
{
    ASSERT_NE(Quests().FindVillageQuest(7), nullptr);
    // Actions 1 and 2 open the quest and mark it kept open; action 3 completes it and pays.
    Act(18, 1, Id(7));
    Act(18, 2, Id(7));
    EXPECT_TRUE(Quests().FindVillageQuest(7)->IsOpen());
    EXPECT_TRUE(Quests().FindVillageQuest(7)->IsKeptOpen());
    const int32_t money = Storage().GetMoney();
    Act(18, 3, Id(7));
    const CQuestProgressEntry& done = *Quests().FindVillageQuest(7);
    EXPECT_TRUE(done.IsDone());
    EXPECT_EQ(done.GetDoneDay(), VillageData().GetDayCounter());
    EXPECT_FALSE(done.IsOpen());
    EXPECT_EQ(GameDataPlayer()->GetCurrentQuestId(), 7);
    EXPECT_EQ(Storage().GetMoney(), money + 250);
    EXPECT_EQ(Held(kItemA), 2u);
    EXPECT_EQ(Held(4321), 0u);
    // The profile keeps what was paid, by slot; the rest stay empty.
    const CPlayerProfile& profile = *GameDataPlayer();
    EXPECT_EQ(profile.GetRewardEntry(0).item, kItemA);
    EXPECT_EQ(profile.GetRewardEntry(0).count, 2);
    for (int32_t k = 1; k < CPlayerProfile::kRewardEntryCount; ++k)
        EXPECT_EQ(profile.GetRewardEntry(k).item, -1) << k;
    CFacilityKind& facility = *VillageData().GetFacility(0);
    // Reward level 1 reaches both the level and the committed level; level 2 below reaches the
    // level alone.
    EXPECT_EQ(facility.GetLevel(), 1);
    EXPECT_EQ(facility.GetCommittedLevel(), 1);

    // Again: nothing.
    Act(18, 3, Id(7));
    EXPECT_EQ(Storage().GetMoney(), money + 250);
    EXPECT_EQ(Held(kItemA), 2u);

    // Level 2 of kind 3 sets the pending level only, and opens its quest; a
    // quest paying no item leaves the record cleared.
    Act(18, 3, Id(8));
    // profile refers to the live record, so this reads what completing quest 8 left there.
    EXPECT_EQ(profile.GetRewardEntry(0).item, -1);
    EXPECT_EQ(profile.GetRewardEntry(0).count, 0);
    EXPECT_EQ(facility.GetLevel(), 2);
    EXPECT_EQ(facility.GetCommittedLevel(), 1);
    EXPECT_TRUE(Quests().FindQuest(500)->IsOpen());
    EXPECT_FALSE(Quests().FindQuest(501)->IsOpen());

    // Unknown ids and short blocks change nothing.
    Act(18, 3, Id(99));
    Act(18, 3, {7});
}

TEST_F(VillageBookQuestTest, AQuestIsOfferedUntilDoneAndOnTheSecondPassOnceItsWaitIsOver)
{
    const auto offered = [this](int32_t id) {
        const EventConditionTest test = m_player->GetConditionRegistry()->GetTable(18)->GetTest(1);
        EXPECT_NE(test, nullptr);
        return test != nullptr && (test(nullptr, View(Id(id)), nullptr) & 0xFF) != 0;
    };
    EXPECT_TRUE(offered(7));
    EXPECT_FALSE(offered(99));  // no entry
    Act(18, 3, Id(7));
    EXPECT_FALSE(offered(7));
    // The second pass asks for the wait instead: none here, so done today
    // is long enough.
    m_player->SetSecondPass(1);
    EXPECT_TRUE(offered(7));
    EXPECT_FALSE(offered(8));  // not done: nothing waited for
    m_player->SetSecondPass(0);
}

// Quests 500 (kind 3 in a sequence), 501 (kind 3, no order) and 502 (kind 0
// in a sequence).
class SpecialQuestTest : public VillageBookQuestTest
{
protected:
    // Fills the quest table before the shared set-up attaches it. The village quest table stays
    // empty here, since the parent's SetUp is not called.
    void SetUp() override
    {
        const struct
        {
            uint32_t id;
            int8_t kind;
            uint8_t order;
        } rows[] = {{500, 3, 1}, {501, 3, 0}, {502, 0, 1}};
        for (const auto& row : rows)
            m_quests.AddRow(row.id, CParamRowBuilder(64)
                                        .U8(CQuestProgress::kOrderOffset, row.order)
                                        .S8(CQuestProgress::kKindOffset, row.kind)
                                        .Bytes());
        EventTestWithTables();
    }

    bool Active()
    {
        const EventConditionTest test = m_player->GetConditionRegistry()->GetTable(18)->GetTest(25);
        EXPECT_NE(test, nullptr);
        return test != nullptr && (test(nullptr, View({}), nullptr) & 0xFF) != 0;
    }
};

// 501 has the kind without the order and 502 the order without the kind; just 500 has both, so the
// answer turns true with it alone.
TEST_F(SpecialQuestTest, OnlyAnOpenSequencedQuestOfKindThreeIsASpecialQuestUnderWay)
{
    EXPECT_FALSE(Active());
    Quests().FindQuest(501)->SetOpen(true);
    Quests().FindQuest(502)->SetOpen(true);
    EXPECT_FALSE(Active());
    Quests().FindQuest(500)->SetOpen(true);
    EXPECT_TRUE(Active());
}

// The group must be in the registry, as the table pointer is used unchecked; a missing id is
// reported and answers false.
bool Passes(CVillageEventPlayer& player, uint32_t group, uint32_t id, const std::vector<uint8_t>& args)
{
    const EventConditionTest test = player.GetConditionRegistry()->GetTable(group)->GetTest(id);
    EXPECT_NE(test, nullptr) << group << "." << id;
    return test != nullptr && (test(nullptr, View(args), nullptr) & 0xFF) != 0;
}

TEST_F(VillageBookActionsTest, NoticeMaskBitsAreTakenModThirtyTwoAndMaskBIsTheUnlockedSet)
{
    // 37 mod 32 is 5, and 70 mod 32, further down, is 6. A mask has 32 bits, so an unreduced
    // number would point past its end.
    Act(32, 20, {37});
    EXPECT_TRUE(Passes(*m_player, 32, 22, {5}));
    EXPECT_FALSE(Passes(*m_player, 32, 20, {5}));
    EXPECT_FALSE(Passes(*m_player, 32, 23, {}));
    Act(32, 22, {5});
    EXPECT_TRUE(Passes(*m_player, 32, 20, {5}));
    EXPECT_TRUE(Passes(*m_player, 32, 23, {}));
    // A negative bit number: -27 mod 32 is 5.
    EXPECT_TRUE(Passes(*m_player, 32, 20, {uint8_t(-27)}));
    EXPECT_FALSE(Passes(*m_player, 32, 22, {6}));
    Act(32, 21);
    Act(32, 22, {70});
    EXPECT_TRUE(Passes(*m_player, 32, 22, {6}));
    // Short blocks test false; no trade runs.
    EXPECT_FALSE(Passes(*m_player, 32, 22, {}));
    EXPECT_FALSE(Passes(*m_player, 32, 21, {0}));
}

TEST_F(VillageBookActionsTest, ArmingADayEventSetsItsSwitchAndNothingPastTheSwitches)
{
    CFeastSpaRecord& switches = m_data->GetFeastSpaRecord();
    // The block is a 32-bit switch number and a byte that turns it on or off: 7 is on, 0 is off.
    // Switches 0 and 1 exist, so 2 must reach neither, and a block of four bytes lacks the value.
    std::vector<uint8_t> arm;
    PutU32(arm, 0, 1);
    arm.push_back(7);
    Act(137, 50, arm);
    EXPECT_TRUE(switches.IsRequested(1));
    EXPECT_FALSE(switches.IsRequested(0));
    arm[4] = 0;
    Act(137, 50, arm);
    EXPECT_FALSE(switches.IsRequested(1));
    PutU32(arm, 0, 2);
    arm[4] = 1;
    Act(137, 50, arm);
    Act(137, 50, {0, 0, 0, 0});
    EXPECT_FALSE(switches.IsRequested(0));
    EXPECT_FALSE(switches.IsRequested(1));
}

// The gallery's keys 700, 701 and 4002 in table order: unlocking 701 sets
// the bit of its place.
TEST_F(VillageBookActionsTest, UnlockingAnOptionSetsTheBitOfItsKeysPlace)
{
    CParamWriter gallery;
    // 701 is added last but comes second by id, after 700; the assert below checks that place.
    for (const uint32_t id : {700u, 4002u, 701u})
        gallery.AddRow(id, CParamRowBuilder(24).Bytes());
    m_params.Attach(79, gallery);
    // The table was attached after the boot, so the record has to be rebuilt before it knows the
    // keys.
    m_data->ClearAll();
    CGalleryUnlockRecord& unlocks = m_data->GetGalleryUnlockRecord();
    ASSERT_EQ(unlocks.GetId(1), 701);
    std::vector<uint8_t> key;
    PutU32(key, 0, 701);
    Act(32, 30, key);
    EXPECT_TRUE(unlocks.IsUnlocked(701));
    EXPECT_FALSE(unlocks.IsUnlocked(700));
    std::array<uint8_t, CGalleryUnlockRecord::kSaveSize> saved{};
    unlocks.WriteSave(saved);
    // Place 1 is bit 1, value 0x2. The saved byte is read because IsUnlocked does not show where
    // the bit lies.
    EXPECT_EQ(saved[CGalleryUnlockRecord::kBitsOffset], 0x2);
    // Keys the record does not hold and short blocks change nothing.
    PutU32(key, 0, 9999);
    Act(32, 30, key);
    Act(32, 30, {1});
    unlocks.WriteSave(saved);
    EXPECT_EQ(saved[CGalleryUnlockRecord::kBitsOffset], 0x2);
}

// Cats 10 and 11 with Emotion row 5; a work value names the map in its
// thousands.
class AssignCatWorkTest : public VillageBookActionsTest
{
protected:
    void SetUp() override
    {
        eventtest::EventTest::SetUp();
        CParamWriter cats;
        for (const uint32_t id : {0u, 10u, 11u})
            cats.AddRow(id, CParamRowBuilder(164).Bytes());
        m_params.Attach(2, cats);
        CParamWriter emotions;
        emotions.AddRow(5, CParamRowBuilder(16).Bytes());
        m_params.Attach(4, emotions);
        m_data = &BootGameData();
        m_player = &Village();
    }

    // The id must be in the roster, as the result is dereferenced unchecked.
    CCatRecord& Cat(int32_t id) { return *VillageData().GetRoster().FindById(id); }
    static std::vector<uint8_t> Words(std::initializer_list<int32_t> words)
    {
        std::vector<uint8_t> args;
        for (const int32_t word : words)
            PutU32(args, args.size(), uint32_t(word));
        return args;
    }
};

TEST_F(AssignCatWorkTest, TheWorkValueGivesMapAndSpotAndAMoodNeedsItsRow)
{
    const int32_t mood = Cat(10).GetMood();
    // The block is cat, work value, spot and mood. The leading 12 of 1200004 gives the map, and
    // the whole value is kept as event talk 2.
    Act(18, 15, Words({10, 1200004, 12345, 5}));
    EXPECT_EQ(Cat(10).GetMapId(), 12);
    EXPECT_EQ(Cat(10).GetSpot(), 12345);
    EXPECT_EQ(Cat(10).GetEventTalkId(2), 1200004);
    EXPECT_TRUE(Cat(10).IsWorkAssigned());
    EXPECT_EQ(Cat(10).GetMood(), 5);

    // No place, then no work; a mood without its row is left alone.
    Act(18, 15, Words({11, 1200005, 999998, 6}));
    // 999998 leaves the cat without a map but still at work; -1 below takes the work away and
    // keeps the old spot. Mood 6 has no Emotion row, so the cat keeps its first mood, the same one
    // cat 10 had.
    EXPECT_EQ(Cat(11).GetMapId(), -1);
    EXPECT_EQ(Cat(11).GetSpot(), 999998);
    EXPECT_TRUE(Cat(11).IsWorkAssigned());
    EXPECT_EQ(Cat(11).GetMood(), mood);
    Act(18, 15, Words({11, 1200005, -1, 5}));
    EXPECT_FALSE(Cat(11).IsWorkAssigned());
    EXPECT_EQ(Cat(11).GetSpot(), 999998);

    // Short blocks and cats outside the roster change nothing.
    Act(18, 15, Words({10, 1200009, 31000}));
    Act(18, 15, Words({99, 1200009, 31000, 5}));
    Act(18, 21, Words({0, 1200009, 31000, 5}));
    // Three words are 12 bytes where the command reads 16, so the first of these calls must not
    // assign anything.
    EXPECT_EQ(Cat(10).GetSpot(), 12345);
    EXPECT_EQ(Cat(10).GetEventTalkId(2), 1200004);
}

// The player as the announcements see it: its held bit and nothing else.
class PlayerOnly final : public CTalkWorld
{
public:
    bool GetLocalPlayer(CFieldCharacterView* out) const override
    {
        out->id = 0;
        out->statusFlags = flags;
        return true;
    }
    // Changes bit 0x100 alone, so other status bits survive.
    void SetPlayerHeld(bool on) override { flags = on ? flags | 0x100u : flags & ~0x100u; }
    uint32_t flags = 0;
};

// Quests 500..503 of client kinds 1 (cat 1290), 0 (1010), 2 (1300) and 9
// (nobody), all open; 1290 and 1010 live in the village, 1300 does not.
class QuestAnnouncementTest : public VillageBookActionsTest
{
protected:
    void SetUp() override
    {
        eventtest::EventTest::SetUp();
        CParamWriter quests;
        const uint8_t kinds[] = {1, 0, 2, 9};
        for (uint32_t i = 0; i < 4; ++i)
            quests.AddRow(500 + i, CParamRowBuilder(64).U8(37, kinds[i]).Bytes());
        m_params.Attach(31, quests);
        CParamWriter cats;
        for (const uint32_t id : {0u, 1010u, 1290u, 1300u})
            cats.AddRow(id, CParamRowBuilder(164).Bytes());
        m_params.Attach(2, cats);
        m_data = &BootGameData();
        m_player = &Village();
        CCatRoster& roster = VillageData().GetRoster();
        // State 3 makes a cat a resident; state 1 does not.
        for (const int32_t id : {1010, 1290})
            roster.FindById(id)->SetState(3);
        roster.FindById(1300)->SetState(1);
        for (int32_t id = 500; id < 504; ++id)
            Quests().FindQuest(id)->SetOpen(true);
        CreateTalkManager();
        g_talkManager->CreateWindows();
        // Script 900 has the one talk 1700; once opened it goes by 900 * 100000 + 1700 = 90001700.
        // The bytes sit in the fixture, so they stay alive while the talk manager may read them.
        m_script = EndingTalkImage(900, {1700});
        ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), 900, m_script.data(),
                                                static_cast<uint32_t>(m_script.size())));
        SetTalkWorld(&m_world);
        ASSERT_NE(CRequestQueue::Create(), nullptr);
    }

    void TearDown() override
    {
        // The queue goes first: its requests open talks and hold a talk lock, so the talk manager
        // should still be there.
        CRequestQueue::Destroy();
        DestroyTalkManager();
        SetTalkWorld(nullptr);
        VillageBookActionsTest::TearDown();
    }

    CQuestProgress& Quests() { return VillageData().GetProgress().GetQuestProgress(); }
    static std::vector<uint8_t> Id(int32_t id)
    {
        std::vector<uint8_t> args;
        PutU32(args, 0, uint32_t(id));
        return args;
    }
    bool Reported(int32_t id) { return Quests().FindQuest(id)->IsReported(); }
    int32_t LastQuest() { return GameDataPlayer()->GetCurrentQuestId(); }

    std::vector<uint8_t> m_script;
    PlayerOnly m_world;
};

TEST_F(QuestAnnouncementTest, AvailableQuestsOfResidentClientsAreAnnouncedOneAfterAnother)
{
    Act(18, 11);
    CRequestQueue& queue = *GetRequestQueue();
    // The command announces the first quest at once, without waiting for a queue update: the talk
    // is open, the player is held and 501 is still to come.
    ASSERT_EQ(queue.GetCount(), 1u);
    EXPECT_EQ(m_world.flags, 0x100u);
    EXPECT_TRUE(Reported(500));
    EXPECT_FALSE(Reported(501));
    EXPECT_EQ(LastQuest(), 500);
    EXPECT_EQ(g_talkManager->GetOpenCount(), 1u);
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), 90001700);

    // The next one waits for the talk.
    queue.Update(0.0f);
    EXPECT_FALSE(Reported(501));
    ASSERT_TRUE(RunTalksToEnd());
    queue.Update(0.0f);
    EXPECT_TRUE(Reported(501));
    EXPECT_EQ(LastQuest(), 501);
    EXPECT_EQ(g_talkManager->GetOpenCount(), 2u);

    // 1300 is no resident and kind 9 names nobody: the request ends, and
    // before the queue destroys it the player and the talk lock go free.
    ASSERT_TRUE(RunTalksToEnd());
    // This update finds nothing left to say, yet the request still holds the talk lock. The next
    // pair of PreUpdate and Update frees it and the player, and one more Update removes the
    // request.
    queue.Update(0.0f);
    EXPECT_EQ(g_talkManager->GetOpenCount(), 2u);
    EXPECT_EQ(CTalkLock::GetHeldCount(), 1u);
    queue.PreUpdate(0.0f);
    queue.Update(0.0f);
    EXPECT_EQ(m_world.flags, 0u);
    EXPECT_EQ(CTalkLock::GetHeldCount(), 0u);
    queue.Update(0.0f);
    EXPECT_EQ(queue.GetCount(), 0u);
    EXPECT_FALSE(Reported(502));
    EXPECT_FALSE(Reported(503));

    // All announced: a second request says nothing; a player held by
    // someone else stays held.
    m_world.flags = 0x100;
    Act(18, 11);
    queue.PreUpdate(0.0f);
    queue.Update(0.0f);
    // The held bit was set by hand, as if by another owner; the request did not set it and so must
    // not clear it.
    EXPECT_EQ(m_world.flags, 0x100u);
    EXPECT_EQ(g_talkManager->GetOpenCount(), 2u);
}

TEST_F(QuestAnnouncementTest, NothingIsAnnouncedInPhaseFourAndTheOneShotFormNamesItsQuest)
{
    // Phase 4 stops action 18.11 altogether, although 500 is open and its client is a resident.
    VillageData().GetProgress().SetPhase(4);
    Act(18, 11);
    EXPECT_FALSE(Reported(500));
    EXPECT_EQ(g_talkManager->GetOpenCount(), 0u);

    // The one-shot form tests neither the client nor the phase.
    Act(18, 12, Id(502));
    // Quest 502 shows both at once: its client 1300 is no resident, and the phase is still 4.
    EXPECT_TRUE(Reported(502));
    EXPECT_EQ(LastQuest(), 502);
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), 90001700);
    // Unknown ids and short blocks change nothing.
    ASSERT_TRUE(RunTalksToEnd());
    Act(18, 12, Id(599));
    Act(18, 12, {2});
    EXPECT_EQ(g_talkManager->GetOpenCount(), 1u);
    EXPECT_EQ(LastQuest(), 502);
}

// Cats 10 and 11 and the five guides, the guides special (Character byte
// 67); GMedal rows 1 (key 50) and 2 (key 51).
class VillageSeamsTest : public VillageBookActionsTest
{
protected:
    void SetUp() override
    {
        eventtest::EventTest::SetUp();
        CParamWriter cats;
        for (const uint32_t id : {0u, 10u, 11u})
            cats.AddRow(id, CParamRowBuilder(164).Bytes());
        for (const uint32_t id : {2300u, 2330u, 2340u, 2350u, 2360u})
            cats.AddRow(id, CParamRowBuilder(164).U8(CSpecialCatMarks::kSpecialByteOffset, 1).Bytes());
        m_params.Attach(2, cats);
        CParamWriter medals;
        medals.AddRow(1, CParamRowBuilder(16).U8(CMedalRecord::kConditionKeyOffset, 50).Bytes());
        medals.AddRow(2, CParamRowBuilder(16).U8(CMedalRecord::kConditionKeyOffset, 51).Bytes());
        m_params.Attach(CMedalRecord::kTableKey, medals);
        m_data = &BootGameData();
        // ClearAll runs once the cat and medal tables are attached, so the marks and medal states
        // start clear and match these rows.
        m_data->ClearAll();
        m_player = &Village();
    }

    // Returns the byte itself, because condition 32.43 answers with a value, 5 in its test, and
    // not just 0 or 1. A missing condition gives -1, which no byte equals.
    int32_t Answer(uint32_t group, uint32_t id, const std::vector<uint8_t>& args = {})
    {
        const EventConditionTest test = m_player->GetConditionRegistry()->GetTable(group)->GetTest(id);
        EXPECT_NE(test, nullptr) << group << "." << id;
        return test != nullptr ? test(nullptr, View(args), nullptr) & 0xFF : -1;
    }
    static std::vector<uint8_t> Word(int32_t value)
    {
        std::vector<uint8_t> args;
        PutU32(args, 0, uint32_t(value));
        return args;
    }
    // Each value is cut to 16 bits, so -1 is stored as 0xFFFF.
    static std::vector<uint8_t> Halves(std::initializer_list<int32_t> values)
    {
        std::vector<uint8_t> args;
        for (const int32_t value : values)
            PutU16(args, args.size(), uint16_t(value));
        return args;
    }
    CCatRoster& Roster() { return VillageData().GetRoster(); }
    static std::vector<uint8_t> CodeValueArgs(uint32_t code, int32_t value)
    {
        std::vector<uint8_t> args;
        PutU32(args, 0, code);
        PutU32(args, 4, uint32_t(value));
        return args;
    }
    static constexpr uint32_t kEqual = 0;
};

TEST_F(VillageSeamsTest, HouseSelectionTradeAndPauseCommandsSetTheirRecords)
{
    const CVillageDecorationRecord& house = VillageData().GetDecorationRecord();
    // Action 99 sets one house, 8, and empties the other slots; action 100 sets houses 1, 2 and 3
    // and empties the last.
    Act(6, 99);
    EXPECT_EQ(house.GetHouseSlot(0), 8);
    for (int32_t i = 1; i < 4; ++i)
        EXPECT_EQ(house.GetHouseSlot(i), -1) << i;
    Act(6, 100);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(house.GetHouseSlot(i), i + 1) << i;
    EXPECT_EQ(house.GetHouseSlot(3), -1);

    // The selection is kept as 0 or 1, so 7 becomes 1.
    Act(10, 4, {7});
    EXPECT_EQ(m_data->GetEveningPartyList().GetSelection(), 1);
    Act(10, 4, {0});
    EXPECT_EQ(m_data->GetEveningPartyList().GetSelection(), 0);

    Act(20, 32, Word(4321));
    EXPECT_EQ(m_data->GetBarterOffer().GetOfferTableRow(), 4321);
    Act(20, 32, {1});  // short: kept
    EXPECT_EQ(m_data->GetBarterOffer().GetOfferTableRow(), 4321);

    // The clock is not part of the fixture, so this test makes and destroys it.
    CreateVillageClock();
    ASSERT_NE(g_villageClock, nullptr);
    // 0x100 counts as on although its low byte is 0, so the whole word has to be tested.
    Act(6, 125, Word(0x100));
    EXPECT_TRUE(g_villageClock->IsPauseSuppressed());
    Act(6, 125, Word(0));
    EXPECT_FALSE(g_villageClock->IsPauseSuppressed());
    DestroyVillageClock();
}

TEST_F(VillageSeamsTest, TheFeaturedCatIsMarkedAmongTheSpecialCats)
{
    // The cat to mark comes from the village profile, so the loop leaves out whichever guide that
    // is.
    const int32_t guide = VillageData().GetProfileCatId();
    ASSERT_NE(Roster().FindById(guide), nullptr);
    EXPECT_FALSE(m_data->GetSpecialCatMarks().IsCatMarked(guide));
    Act(130, 41);
    EXPECT_TRUE(m_data->GetSpecialCatMarks().IsCatMarked(guide));
    for (const int32_t other : {2300, 2330, 2340, 2350, 2360}) {
        if (other != guide) {
            EXPECT_FALSE(m_data->GetSpecialCatMarks().IsCatMarked(other)) << other;
        }
    }
}

TEST_F(VillageSeamsTest, SwitchACarriesItsCompanionByteAndTheMarkSetIsSixtyFourBits)
{
    // The value is tied to the switch: set while it is off it is dropped, and turning the switch
    // off and on again loses the 5.
    EXPECT_EQ(Answer(32, 43), 0);
    VillageData().SetSwitchedValue(5);  // ignored while the switch is off
    EXPECT_EQ(Answer(32, 43), 0);
    Act(32, 31);
    VillageData().SetSwitchedValue(5);
    EXPECT_EQ(Answer(32, 43), 5);
    Act(32, 32);
    EXPECT_FALSE(VillageData().GetEventSwitch());
    Act(32, 31);
    EXPECT_EQ(Answer(32, 43), 0);

    // Map flag 3 is bit 3 of the set, and the special flag shows up as bit 39. Numbers 64 and -1
    // lie outside the 64 bits and answer 0 instead of shifting out of range.
    VillageData().SetMapFlag31(3, true);
    VillageData().SetSpecialFlag(true);
    const struct
    {
        int32_t bit;
        int32_t set;
    } marks[] = {{3, 1}, {4, 0}, {39, 1}, {63, 0}, {64, 0}, {-1, 0}};
    for (const auto& mark : marks)
        EXPECT_EQ(Answer(32, 42, Word(mark.bit)), mark.set) << mark.bit;
}

TEST_F(VillageSeamsTest, RaisingTheLookMakesTheMedalsOfKeyFiftyPending)
{
    CMedalRecord& medals = m_data->GetMedalRecord();
    ASSERT_EQ(medals.GetState(0), 0);
    // Action 2 leaves the medals alone. Action 1 raises counter A of 220 and makes the medal of
    // row 1 pending, state 1; row 2 has key 51 and stays at 0.
    Act(137, 2);
    EXPECT_EQ(medals.GetState(0), 0);
    Act(137, 1);
    EXPECT_GT(GetDevelopmentCounter(VillageData(), 220, DevelopmentCounter::kA), 0);
    EXPECT_EQ(medals.GetState(0), 1);
    EXPECT_EQ(medals.GetState(1), 0);
}

TEST_F(VillageSeamsTest, CatsAreAvailableOnlyWhenNamedAndFree)
{
    // At least one of the five places must name a cat, wherever it stands, and each named cat must
    // be in the roster and without work. One failing name spoils the list: 10 with 999 answers 0.
    const struct
    {
        std::initializer_list<int32_t> ids;
        int32_t available;
    } cases[] = {
        {{-1, -1, -1, -1, -1}, 0},
        {{10, -1, -1, -1, -1}, 1},
        {{-1, 11, -1, 10, -1}, 1},
        {{10, 999, -1, -1, -1}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Answer(18, 3, Halves(c.ids)), c.available) << *c.ids.begin();
    Roster().FindById(11)->SetWorkAssigned(true);
    EXPECT_EQ(Answer(18, 3, Halves({10, 11, -1, -1, -1})), 0);
    EXPECT_EQ(Answer(18, 3, {10, 0}), 0);  // short

    // LiveRequestCount gives a reference to a shared count, so the test can pretend that one
    // request is live; it is set back to 0 before the end.
    LiveRequestCount() = 1;
    EXPECT_EQ(Answer(18, 11), 0);
    LiveRequestCount() = 0;
    EXPECT_EQ(Answer(18, 11), 1);
}

TEST_F(VillageSeamsTest, ListedMapsAnswerTheOpenBitOfTheirMapsFirstPlace)
{
    // The bits are cleared first, so the answer for place 3 can come from its own bit alone.
    for (int32_t bit = 0; bit < kMapList17Count; ++bit)
        VillageData().SetMapOpen17(bit, false);
    EXPECT_EQ(Answer(8, 20, Halves({3})), 0);
    VillageData().SetMapOpen17(3, true);
    EXPECT_EQ(Answer(8, 20, Halves({3})), 1);
    // Places 1 and 2 both name map 301: place 2 reads the bit of place 1.
    VillageData().SetMapOpen17(2, true);
    EXPECT_EQ(Answer(8, 20, Halves({2})), 0);
    VillageData().SetMapOpen17(1, true);
    EXPECT_EQ(Answer(8, 20, Halves({2})), 1);
}

TEST_F(VillageSeamsTest, ScheduleProfileFacilityAndInputConditionsReadTheirOwners)
{
    // A cat with an event talk waiting is scheduled; ranked form alike.
    Roster().FindById(10)->ClearEventTalks();
    Roster().FindById(11)->ClearEventTalks();
    Roster().FindById(11)->SetEventTalk(0, 1200004);
    // The answer is 1 for the cat with no talk waiting and 0 for the one that has one. An unknown
    // cat and an empty block also give 0.
    EXPECT_EQ(Answer(18, 4, Halves({10})), 1);
    EXPECT_EQ(Answer(18, 4, Halves({11})), 0);
    EXPECT_EQ(Answer(18, 4, Halves({999})), 0);
    EXPECT_EQ(Answer(18, 4, {}), 0);
    EXPECT_EQ(Answer(18, 21, Halves({-1, 0})), 0);  // no ranked cat

    // The profile's quest count, compared unsigned against a u16.
    CPlayerProfile& profile = *GameDataPlayer();
    for (int32_t i = 0; i < 3; ++i)
        profile.AddQuestCount();
    // The three calls above bring the count to 3. Code 0 asks for equal and code 3 for less.
    EXPECT_EQ(Answer(18, 51, Halves({int32_t(kEqual), 3})), 1);
    EXPECT_EQ(Answer(18, 51, Halves({3, 4})), 1);  // 3 < 4
    EXPECT_EQ(Answer(18, 51, Halves({6, 3})), 0);

    // Facility status: the used flag of facility types 0..4 only.
    VillageData().GetFacility(2)->SetUsed(true);
    VillageData().GetFacility(7)->SetUsed(true);
    EXPECT_EQ(Answer(32, 30, {2}), 1);
    EXPECT_EQ(Answer(32, 30, {1}), 0);
    // Type 7 is in use as well, but it lies past 4, so it answers 0; 0xFF is out of range whether
    // read as 255 or as -1.
    EXPECT_EQ(Answer(32, 30, {7}), 0);
    EXPECT_EQ(Answer(32, 30, {0xFF}), 0);

    VillageData().GetProfile().SetDailyCondition(4);
    EXPECT_EQ(Answer(32, 40, CodeValueArgs(kEqual, 4)), 1);
    EXPECT_EQ(Answer(32, 40, CodeValueArgs(kEqual, 3)), 0);

    // Input is free only while the field layer is on and no leave waits.
    menupad::LayerHooks hooks;
    menupad::SetLayerHooks(hooks);
    // With no hook set, the field layer counts as off.
    EXPECT_EQ(Answer(6, 21), 0);
    hooks.isFieldLayerEnabled = [] { return true; };
    menupad::SetLayerHooks(hooks);
    EXPECT_EQ(Answer(6, 21), 1);
    menupad::SetLayerHooks(menupad::LayerHooks{});
}

}  // namespace

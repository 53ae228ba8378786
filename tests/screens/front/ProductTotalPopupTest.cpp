/*
 * Opens the totals popup for one of four sources, chosen by a number: 0 for trade results, 1 for
 * quest results, 2 for facility outputs and 3 for race prizes. The tests fill the source first,
 * because the popup collects its entries and moves goods into storage while it opens. They then
 * compare the entries, the storage, the emptied source and the lines on screen. Closing shows in
 * UI flag 16 and in the village event that follows.
 */
#include "screens/front/ProductTotalPopup.h"

#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "gamedata/records/PartyRecord.h"
#include "gamedata/records/TradeRecord.h"
#include "screens/village/ShopTestSupport.h"

#include <string>

namespace {

using shoptest::TextOf;

// Items 1000..1699 named "Item <id>"; the game data booted.
class ProductTotalPopupTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        for (uint32_t id = 1000; id < 1700; ++id)
            AddItem(id);
        m_texts0.push_back({3620, "Trade results"});
        m_texts0.push_back({3640, "Race prizes"});
        Boot();
        std::vector<fmg::Message> names;
        for (int32_t id = 1000; id < 1700; ++id)
            names.push_back({id, "Item " + std::to_string(id)});
        LoadMessages(4, names);
        LoadMessages(5, {{6040, "Some did not fit"}, {6044, "Some trades wait"}});
    }
    CProductTotalPopup* OpenKind(int32_t kind, int32_t limit = 0)
    {
        // The popup gets its kind and time limit through UI values 19 and 20, so both are set
        // before it opens. A limit of 0 means it is not timed.
        UiValueSet(19, kind);
        UiValueSet(20, limit);
        return Open<CProductTotalPopup>(16);
    }
    static std::string Line(const char* pattern, int32_t line)
    {
        char name[32];
        std::snprintf(name, sizeof name, pattern, line);
        const char* text = TextOf(DialogFindItem(Find(kProductTotalLayout, {"Product_Item_dialog"}), name));
        return text != nullptr ? text : "";
    }
    static bool Shown(std::initializer_list<const char*> path, const char* item)
    {
        CLayoutControl* control = DialogFindItem(Find(kProductTotalLayout, path), item);
        return control != nullptr && control->IsVisible();
    }
    static CTradeRecord& Trade() { return GetGameData()->GetCurrentVillage()->GetTradeRecord(); }
    // Fills the box pool with 600 full stacks, so no further item finds room.
    static void FillStorage()
    {
        // Leaves ids from 1600 on unheld, so item 1650 used below can neither join a stack nor
        // start a new one.
        for (int32_t id = 1000; id < 1600; ++id)
            Give(id, 99);
    }
};

// The bytes shown directly ahead of a count, kept apart so the expected texts can be put together.
const std::string kTimes = "\x81\x7e";

TEST_F(ProductTotalPopupTest, AnEmptyTradeRecordShowsPlaceholdersAndTriggersTheEmptyEvent)
{
    CProductTotalPopup* popup = OpenKind(0);
    EXPECT_EQ(popup->GetEntries().Count(), 0);
    // A page has seven lines, and unused ones show dashes instead of staying blank.
    for (int32_t line = 1; line <= 7; ++line) {
        EXPECT_EQ(Line("Item_name_%02d", line), "----") << line;
        EXPECT_EQ(Line("Item_num_%02d", line), "--") << line;
    }
    EXPECT_FALSE(Shown({"Product_Item_dialog"}, "arrow_R"));
    EXPECT_FALSE(Shown({}, "time_plate"));
    EXPECT_FALSE(Shown({}, "Key_Item_Window"));
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kProductTotalLayout, {}), "titel_txt")), "Trade results");
    Press(menupad::kDecide);
    // The press starts the closing, and the frame after it lowers the flag and triggers the event.
    Press(0);
    EXPECT_EQ(UiFlagGet(16), 0);
    EXPECT_EQ(m_world.events, std::vector<int32_t>{CProductTotalPopup::kEmptyEvent});
    Press(0);
    EXPECT_EQ(m_world.events.size(), 1u);  // the close step repeats without a second event
}

TEST_F(ProductTotalPopupTest, NineTradeResultsAreTakenAndShownOnTwoPages)
{
    // Slot i holds item 1000 + i with count i + 1, so the last slot holds nine of item 1008.
    for (int32_t i = 0; i < 9; ++i)
        ASSERT_TRUE(Trade().GetResult(i)->Set(CItemId(1000 + i), uint32_t(i + 1)));
    CProductTotalPopup* popup = OpenKind(0);
    ASSERT_EQ(popup->GetEntries().Count(), 9);
    // Opening has already moved the goods into storage and emptied their slots in the record,
    // before any button is pressed.
    EXPECT_EQ(Held(1008), 9u);
    EXPECT_TRUE(Trade().GetResult(8)->IsEmpty());
    EXPECT_EQ(Line("Item_name_%02d", 1), "Item 1000");
    EXPECT_EQ(Line("Item_num_%02d", 3), kTimes + "3");
    EXPECT_TRUE(Shown({"Product_Item_dialog"}, "arrow_R"));

    Press(menupad::kR);
    EXPECT_EQ(Line("num_%d", 1), "2");
    EXPECT_EQ(Line("num_%d", 2), "2");
    EXPECT_EQ(Line("Item_name_%02d", 1), "Item 1007");
    EXPECT_EQ(Line("Item_name_%02d", 3), "----");
    EXPECT_EQ(lastSound, 6);
    Press(menupad::kDecide);
    Press(0);
    EXPECT_EQ(m_world.events, std::vector<int32_t>{CProductTotalPopup::kFilledEvent});
}

TEST_F(ProductTotalPopupTest, FacilityOutputsAreListedCappedAndNotMoved)
{
    CFacilityKind* facility = GetGameData()->GetCurrentVillage()->GetFacility(0);
    ASSERT_NE(facility, nullptr);
    facility->AddTodayEntry(1001, 70000);
    facility->AddTodayEntry(1750, 5);  // no item row: left out
    CProductTotalPopup* popup = OpenKind(2);
    ASSERT_EQ(popup->GetEntries().Count(), 1);
    // The entry keeps the full 70000. Only the text on screen stops at 50000.
    EXPECT_EQ(popup->GetEntries().At(0).count, 70000);
    EXPECT_EQ(Line("Item_num_%02d", 1), kTimes + "50000");
    // This kind only reports: nothing reaches the storage.
    EXPECT_EQ(Held(1001), 0u);
}

TEST_F(ProductTotalPopupTest, RacePrizesOfOneItemMakeOneLineAndEmptyTheList)
{
    CPigRacePrizeList& prizes = GetGameData()->GetPigRacePrizeList();
    prizes.PushBack(CItemStack(CItemId(1003), 2));
    prizes.PushBack(CItemStack(CItemId(1004), 1));
    prizes.PushBack(CItemStack(CItemId(1003), 5));
    CProductTotalPopup* popup = OpenKind(3);
    ASSERT_EQ(popup->GetEntries().Count(), 2);
    // The two stacks of item 1003 add up, 2 + 5 = 7, even though another item lies between them in
    // the list.
    EXPECT_EQ(popup->GetEntries().At(0).count, 7);
    EXPECT_EQ(Held(1003), 7u);
    EXPECT_EQ(prizes.Count(), 0u);
    EXPECT_FALSE(popup->HasLeftOver());
}

// What the party picked up in the field is not returned to the village
// storage: the quest's results list takes nothing of it, and the bag keeps
// its list for the quest's end.
TEST_F(ProductTotalPopupTest, QuestResultsTakeNothingOfWhatThePartyPickedUp)
{
    CPartyBag& bag = GetGameData()->GetPartyRecord().GetBag();
    // Starts from an empty bag, so the count of 2 at the end covers just the two stacks added
    // here.
    bag.Reset();
    ASSERT_TRUE(bag.AddCollected(CItemId(1003), 2));
    ASSERT_TRUE(bag.AddCollected(CItemId(1004), 1));
    CProductTotalPopup* popup = OpenKind(1);
    EXPECT_EQ(popup->GetEntries().Count(), 0);
    EXPECT_EQ(Held(1003), 0u);
    EXPECT_EQ(Held(1004), 0u);
    EXPECT_EQ(bag.GetCollectedCount(), 2);
    EXPECT_FALSE(popup->HasLeftOver());
}

TEST_F(ProductTotalPopupTest, WhatDoesNotFitIsToldAndStaysOrIsNotTaken)
{
    FillStorage();
    struct Case
    {
        int32_t kind;
        const char* message;
    };
    for (const Case c : {Case{0, "Some trades wait"}, Case{3, "Some did not fit"}}) {
        SCOPED_TRACE(c.kind);
        // Both sources are filled in each case. The kind decides which one the popup reads and
        // which message it gives.
        ASSERT_TRUE(Trade().GetResult(0)->Set(CItemId(1650), 3));
        GetGameData()->GetPigRacePrizeList().PushBack(CItemStack(CItemId(1650), 3));
        CProductTotalPopup* popup = OpenKind(c.kind);
        EXPECT_TRUE(popup->HasLeftOver());
        EXPECT_EQ(popup->GetEntries().Count(), 0);
        EXPECT_EQ(Held(1650), 0u);
        Press(menupad::kDecide);
        // With goods left over, the first decide brings up the message and the popup stays open
        // behind it.
        ASSERT_TRUE(popup->IsShowingMessage());
        EXPECT_EQ(UiFlagGet(16), 1);
        if (c.kind == 0) {
            EXPECT_EQ(Trade().GetResult(0)->GetCount(), 3u);  // stays for later
        }
        // Empties the slot and disposes of the popup so that the next case starts anew.
        Trade().GetResult(0)->Clear();
        m_menu->OnRemove();
        DeleteInHeap(m_menu);
        m_menu = nullptr;
        m_world.events.clear();
    }
}

TEST_F(ProductTotalPopupTest, ATimedPopupCountsDownAndClosesItselfEvenWithTheMessageUp)
{
    FillStorage();
    GetGameData()->GetPigRacePrizeList().PushBack(CItemStack(CItemId(1650), 3));
    CProductTotalPopup* popup = OpenKind(3, 60);
    ASSERT_TRUE(popup->IsTimed());
    EXPECT_TRUE(Shown({}, "time_plate"));
    Press(0);
    // The number is padded to three characters, and the first frame does not yet lower the 60.
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kProductTotalLayout, {"time_plate"}), "txt_3")), " 60");
    Press(menupad::kDecide);
    ASSERT_TRUE(popup->IsShowingMessage());
    // Starts at 2 for the two frames already run above. The bound of 2000 ends the loop if the
    // popup never closes.
    int32_t frames = 2;
    while (UiFlagGet(16) != 0 && frames < 2000) {
        Press(0);
        ++frames;
    }
    EXPECT_EQ(UiFlagGet(16), 0);
    // 60 seconds at 30 frames a second make 1800 frames, with 3 frames allowed either way for the
    // start and the rounding.
    EXPECT_NEAR(frames, 1800, 3);
    EXPECT_EQ(UiValueGet(20), 0);
}

}  // namespace

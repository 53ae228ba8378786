/*
 * Opens the racer list and the food list over small tables and checks paging, cursor, plate texts
 * and the answer each one writes. Boot builds the tables and the game data from short lists of
 * racers and foods and has to run before Start, which opens a screen with its answer set to -1.
 * BeGuest, where a test needs a session, also comes before Start. Both lists show six plates a
 * page and fill the last page with entries of id -1, so many checks turn on whether the cursor
 * stands on a real entry or a filler.
 */
#include "minigame/race/screens/RacePigSelect.h"
#include "minigame/race/screens/RaceRacerSelect.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestParams.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutTextShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"
#include "minigame/race/RaceEntrySelection.h"
#include "multiplayer/AdhocRequests.h"
#include "sound/SePlayer.h"

#include <string>
#include <vector>

namespace {

using menutest::TestPad;

// The keys under which Boot attaches its four tables to m_params.
constexpr int32_t kCharacterKey = 2, kItemKey = 7, kPlayerKey = 58, kFoodKey = 62;
constexpr int32_t kErrorSound = 7;

const char* TextOf(CLayoutControl* control)
{
    // A missing control or a shape without text reads as "", so callers can compare strings
    // without a null check.
    const auto* text = control != nullptr ? dynamic_cast<const CLayoutTextShape*>(control->GetShape()) : nullptr;
    return text != nullptr ? text->GetText() : "";
}

// The sample disc's "Race" and "System" sets with small tables: racers
// (PigRacePlayer rows with their cats), foods (PigRaceFood rows with their
// items) and the texts the two screens show, over a new game.
class RaceSelectScreensTest : public menutest::MenuTest
{
protected:
    struct Racer
    {
        int32_t id;
        // Goes into byte 19 of the cat's row; a racer that is not resident is left out of the
        // list, apart from the first pig.
        bool resident = true;
        bool row = true;  // has a PigRacePlayer row
    };
    struct Food
    {
        int32_t id;
        // With 0 the food has its rows in both tables but none in storage, so the list does not
        // offer it.
        uint32_t held = 0;
        int32_t answer = 0;  // the row's first field, 0: its own id
    };

    void SetUp() override
    {
        MenuTest::SetUp();
        RegisterDiscLayout("Race", "Race.drb", 7);
        RegisterDiscLayout("System", "System.drb", 0);
        // Boot gives racer 2030 the text number 90000 + 2030 % 1000 = 90030, which is why its
        // description reads "Steady".
        LoadMessages(112, {{1000, "No food"}, {1001, "Plain"}, {10000, "Racer"}, {11000, "Food"}, {90030, "Steady"}});
        LoadMessages(0, {{5111, "----"}});
        // A food's name is found under its own id and its description 10000 higher: 2700 is
        // "Carrot", 12700 is "Sweet".
        LoadMessages(4, {{2700, "Carrot"}, {12700, "Sweet"}});
        LoadMessages(5, {{7418, "Feed it?"}, {100, "Yes"}, {101, "No"}});
        m_params.Create();
        // The selection time is kept outside the screens, so it is reset here or a test that ran
        // it out would shorten the next one.
        ResetRaceSelectionTime();
        AdhocLocal() = {};
    }
    void TearDown() override
    {
        // The screen goes first, while the game data and tables it was opened over still exist.
        if (m_screen != nullptr) {
            g_overlayManager->RemoveNow(m_screen);
            DeleteInHeap(m_screen);
        }
        AdhocLocal() = {};
        // Null when no Boot has run, as in the test that calls TearDown itself before its first
        // case.
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        m_params.Destroy();
        MenuTest::TearDown();
    }
    // Each racer gets a cat row and, unless row is false, a PigRacePlayer row; each food gets an
    // item row and a PigRaceFood row.
    void Boot(std::initializer_list<Racer> racers, std::initializer_list<Food> foods = {})
    {
        CParamWriter cats, players, items, rows;
        for (const Racer& racer : racers) {
            cats.AddRow(uint32_t(racer.id), CParamRowBuilder(164).U8(19, racer.resident ? 1 : 0).Bytes());
            if (racer.row)
                players.AddRow(uint32_t(racer.id), CParamRowBuilder(124).S32(76, 90000 + racer.id % 1000).Bytes());
        }
        for (const Food& food : foods) {
            items.AddRow(uint32_t(food.id), CParamRowBuilder(140).U8(121, 48).U8(123, 99).Bytes());
            // The row's key and its first field can differ: {2700, 2, 2701} is stored under 2700
            // but answers 2701.
            rows.AddRow(uint32_t(food.id),
                        CParamRowBuilder(20).S32(0, food.answer != 0 ? food.answer : food.id).Bytes());
        }
        // The tables are attached before the game data is created and booted over them.
        m_params.Attach(kCharacterKey, cats);
        m_params.Attach(kPlayerKey, players);
        m_params.Attach(kItemKey, items);
        m_params.Attach(kFoodKey, rows);
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        // Stacks of at most 99: large counts go in as several.
        for (const Food& food : foods)
            for (uint32_t left = food.held; left > 0;) {
                // A count of 1500 goes in as fifteen stacks of 99 and one of 15.
                const uint32_t n = left < 99 ? left : 99;
                ASSERT_TRUE(ItemStorageAdd(GetGameData()->GetItemStorage(), CItemId(food.id), n, kItemPoolBox, false));
                left -= n;
            }
    }
    template <typename Screen>
    Screen* Start()
    {
        UiFlagSet(Screen::kFlag, 1);
        // -1 stands for "no answer yet"; 0 and -2 are real answers of the food list.
        UiValueSet(Screen::kAnswerValue, -1);
        auto* screen = NewInHeap<Screen>(kHeapGameResource);
        m_screen = screen;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(g_overlayManager->Add(screen));
        Frames(2);
        return screen;
    }
    static void Press(uint32_t button)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        TestPad::Get().repeat[menupad::kWindowLayer] = button;
        Frame();
    }
    static void BeGuest(int32_t slot = 1)
    {
        // Static, because AdhocLocal keeps a pointer to it after this function has returned.
        // TearDown clears that pointer.
        static CNetMember self;
        self.slot = slot;
        AdhocLocal().multiplayerActive = true;
        AdhocLocal().self = &self;
    }
    // Runs the session's selection time out.
    static void RunOutTheTime() { Frames(kRaceSelectionFrames + 2); }

    // The plate number is the place on the current page, 0 to 5, not the index in the list: on
    // page 1, plate 1 shows entry 7.
    static const char* PlateName(int32_t plate) { return TextOf(raceporv::PlateItem(plate, "name")); }
    static const char* PlateCount(int32_t plate) { return TextOf(raceporv::PlateItem(plate, "num")); }
    static bool Marked(int32_t plate) { return raceporv::PlateItem(plate, "paper_red")->IsVisible(); }
    static const char* Description() { return TextOf(raceporv::SubItem("porv_menu_R", "txr")); }
    static bool PageKeysShown() { return DialogFindItem(raceporv::Menu(), "R_key")->IsVisible(); }

    GameDataTestParams m_params;
    CSequence* m_screen = nullptr;
};

TEST_F(RaceSelectScreensTest, SevenRacersGiveTwoPagesAndAFillerRefusesTheDecide)
{
    // 2037 is not resident and 2038 has no PigRacePlayer row, so seven of the nine count; fillers
    // bring the list to 12 entries, two full pages.
    Boot({{2030}, {2031}, {2032}, {2033}, {2034}, {2035}, {2036}, {2037, false}, {2038, true, false}});
    auto* select = Start<CRaceRacerSelect>();
    ASSERT_EQ(select->GetEntries().Count(), 12u);
    EXPECT_EQ(select->GetPageCount(), 2);
    EXPECT_TRUE(PageKeysShown());
    EXPECT_STREQ(TextOf(raceporv::Item("title_txt")), "Racer");
    EXPECT_STREQ(Description(), "Steady");
    EXPECT_TRUE(Marked(0));

    Press(menupad::kR);
    EXPECT_EQ(select->GetPage(), 1);
    EXPECT_EQ(select->GetCursor(), 6);
    EXPECT_EQ(select->GetEntries()[6].id, 2036);
    EXPECT_STREQ(PlateName(1), "----");
    // Entry 7 is a filler: no wanted racer, an empty description, and decide gives the error sound
    // and leaves the answer at -1.
    Press(menupad::kDown);
    EXPECT_EQ(select->GetWantedRacer(), -1);
    EXPECT_STREQ(Description(), "");
    Press(menupad::kDecide);
    EXPECT_EQ(GetLastSeId(), kErrorSound);
    EXPECT_EQ(UiValueGet(CRaceRacerSelect::kAnswerValue), -1);

    Press(menupad::kUp);
    Press(menupad::kDecide);
    EXPECT_EQ(UiValueGet(CRaceRacerSelect::kAnswerValue), 2036);
}

TEST_F(RaceSelectScreensTest, TheRacerCursorStaysOnItsPageAndPagesWrap)
{
    Boot({{2030}, {2031}, {2032}, {2033}, {2034}, {2035}, {2036}});
    auto* select = Start<CRaceRacerSelect>();
    // Up from plate 0 wraps to plate 5 of the same page, not to the end of the list.
    Press(menupad::kUp);
    EXPECT_EQ(select->GetCursor(), 5);
    EXPECT_TRUE(Marked(5));
    Press(menupad::kDown);
    EXPECT_EQ(select->GetCursor(), 0);
    Press(menupad::kUp);
    // L on the first page wraps to the last and keeps the plate: 5 + 6 = 11. R then wraps back to
    // 5.
    Press(menupad::kL);
    EXPECT_EQ(select->GetPage(), 1);
    EXPECT_EQ(select->GetCursor(), 11);
    Press(menupad::kR);
    EXPECT_EQ(select->GetPage(), 0);
    EXPECT_EQ(select->GetCursor(), 5);
    // The portrait follows the cursor, one request at a time.
    Frames(2);
    EXPECT_EQ(select->GetLoadedRacer(), 2035);
}

TEST_F(RaceSelectScreensTest, WhatTheRacerListOffersWithFewOrManyCandidates)
{
    struct Case
    {
        const char* name;
        std::vector<Racer> racers;
        uint32_t entries;
        int32_t pages;
        int32_t first;
    };
    std::vector<Racer> many;
    // Ids 2030 to 2062, 33 racers, one more than the list takes.
    for (int32_t id = 2030; id < 2063; ++id)
        many.push_back({id});
    const Case cases[] = {
        // The first pig is offered even when its cat does not live here.
        {"no resident", {{2030, false}, {2031, false}}, 6, 1, 2030},
        {"no candidate and no first pig", {{2031, false}}, 0, 0, -1},
        // 33 candidates: the list is cut at 32 and the last page has plates
        // without an entry.
        {"more than the list holds", many, 32, 6, 2030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case first takes that state down and
        // then starts from a fresh one.
        TearDown();
        SetUp();
        CParamWriter cats, players;
        for (const Racer& racer : c.racers) {
            cats.AddRow(uint32_t(racer.id), CParamRowBuilder(164).U8(19, racer.resident ? 1 : 0).Bytes());
            players.AddRow(uint32_t(racer.id), CParamRowBuilder(124).Bytes());
        }
        m_params.Attach(kCharacterKey, cats);
        m_params.Attach(kPlayerKey, players);
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        auto* select = Start<CRaceRacerSelect>();
        ASSERT_EQ(select->GetEntries().Count(), c.entries);
        EXPECT_EQ(select->GetPageCount(), c.pages);
        EXPECT_EQ(c.entries > 0 ? select->GetEntries()[0].id : -1, c.first);
        // With fewer than two pages the page keys have to be hidden; with more, this line checks
        // nothing.
        EXPECT_FALSE(c.pages < 2 && PageKeysShown());
        if (c.pages == 6) {
            // L wraps from page 0 to page 5 and so to index 30, and two steps down reach 32, one
            // past the last entry (31). The cursor can stand there because it moves over plates,
            // not entries.
            Press(menupad::kL);
            Press(menupad::kDown);
            Press(menupad::kDown);
            EXPECT_EQ(select->GetCursor(), 32);
            EXPECT_STREQ(PlateName(2), "----");
            EXPECT_STREQ(PlateName(1), "");  // its cat has no name message
        }
        // The list of 6 is skipped because its cursor stands on 2030, which decide would accept.
        // The empty list and the one with the cursor on 32 have nothing to choose.
        if (c.entries != 6) {
            // Nothing under the cursor: refused like a filler.
            Press(menupad::kDecide);
            EXPECT_EQ(GetLastSeId(), kErrorSound);
            EXPECT_EQ(UiValueGet(CRaceRacerSelect::kAnswerValue), -1);
        }
        g_overlayManager->RemoveNow(m_screen);
        DeleteInHeap(m_screen);
        // With m_screen null, the TearDown that opens the next case does not free this screen a
        // second time.
        m_screen = nullptr;
    }
}

TEST_F(RaceSelectScreensTest, ASessionTimeOutOnAFillerRacesTheFirstPig)
{
    Boot({{2031}});
    BeGuest();
    auto* select = Start<CRaceRacerSelect>();
    EXPECT_STREQ(TextOf(raceporv::SubItem("time_plate", "txt_3")), "110");
    Press(menupad::kDown);
    // Makes sure that the cursor is on a filler; on a real entry the time-out would not reach the
    // fallback to kFirstRacer.
    ASSERT_EQ(select->GetEntries()[uint32_t(select->GetCursor())].id, -1);
    RunOutTheTime();
    EXPECT_EQ(UiValueGet(CRaceRacerSelect::kAnswerValue), CRaceRacerSelect::kFirstRacer);
}

TEST_F(RaceSelectScreensTest, WithoutFoodOnePageOffersTheNoFoodPlate)
{
    // 2700 is in the tables but none is held, so entry 0, the "no food" plate, is the sole real
    // one and five fillers follow.
    Boot({{2030}}, {{2700}});
    auto* select = Start<CRacePigSelect>();
    ASSERT_EQ(select->GetEntries().Count(), 6u);
    EXPECT_EQ(select->GetPageCount(), 1);
    EXPECT_FALSE(PageKeysShown());
    EXPECT_FALSE(DialogFindItem(raceporv::Menu(), "/")->IsVisible());
    EXPECT_STREQ(PlateName(0), "No food");
    EXPECT_STREQ(PlateCount(0), "");
    for (int32_t plate = 1; plate < 6; ++plate)
        EXPECT_STREQ(PlateName(plate), "----") << plate;
    EXPECT_STREQ(Description(), "Plain");
    // With a single page R leaves the page as it is.
    Press(menupad::kR);
    EXPECT_EQ(select->GetPage(), 0);
    Press(menupad::kDecide);
    // Racing without food is a real answer, 0, unlike the -1 that a filler leaves in place.
    EXPECT_EQ(UiValueGet(CRacePigSelect::kAnswerValue), 0);
}

TEST_F(RaceSelectScreensTest, SevenFoodsGiveTwoPagesCountsStopAt999AndPagesKeepThePlate)
{
    // Seven foods are held and 2707 is not. With the "no food" plate that makes 8 entries, filled
    // up to 12.
    Boot({{2030}}, {{2700, 1500}, {2701, 1}, {2702, 1}, {2703, 1}, {2704, 1}, {2705, 1}, {2706, 2}, {2707}});
    auto* select = Start<CRacePigSelect>();
    ASSERT_EQ(select->GetEntries().Count(), 12u);
    EXPECT_EQ(select->GetPageCount(), 2);
    EXPECT_STREQ(PlateName(1), "Carrot");
    // The literal is split because a hex escape takes in every hex digit after it: joined, the 999
    // would become part of \x7e. The 1500 held are shown as 999.
    EXPECT_STREQ(PlateCount(1), "\x81\x7e"
                                "999");
    Press(menupad::kDown);
    EXPECT_STREQ(Description(), "Sweet");

    // From entry 1 the first step reaches 0 and the second wraps to 5, the last plate of page 0.
    Press(menupad::kUp);
    Press(menupad::kUp);
    EXPECT_EQ(select->GetCursor(), 5);
    Press(menupad::kR);
    EXPECT_EQ(select->GetCursor(), 11);
    // Plate 1 of page 1 is entry 7, food 2706, of which 2 are held: entry 0 is "no food", so foods
    // sit one place further on.
    EXPECT_STREQ(PlateCount(1), "\x81\x7e"
                                "2");
    EXPECT_TRUE(DialogFindSubDialog(raceporv::Menu(), "arrow_R")->IsAnimPlaying(-1));
    Press(menupad::kR);
    EXPECT_EQ(select->GetPage(), 0);
    EXPECT_EQ(select->GetCursor(), 5);
    // R leads to entry 11 again, a filler, so decide is refused.
    Press(menupad::kR);
    Press(menupad::kDecide);
    EXPECT_EQ(GetLastSeId(), kErrorSound);
    EXPECT_EQ(UiValueGet(CRacePigSelect::kAnswerValue), -1);
}

TEST_F(RaceSelectScreensTest, AFoodRowAnsweringAnotherNumberIsNotOffered)
{
    // Two of 2700 are held, but its row answers 2701, so it is left out. 2701 takes entry 1, right
    // after "no food", and entry 2 is already a filler.
    Boot({{2030}}, {{2700, 2, 2701}, {2701, 1}});
    auto* select = Start<CRacePigSelect>();
    ASSERT_EQ(select->GetEntries().Count(), 6u);
    EXPECT_EQ(select->GetEntries()[1].food, 2701);
    EXPECT_EQ(select->GetEntries()[2].food, -1);
}

TEST_F(RaceSelectScreensTest, AGuestConfirmsTheFoodInAWindow)
{
    Boot({{2030}}, {{2700, 3}});
    BeGuest();
    Start<CRacePigSelect>();
    Press(menupad::kDown);
    // In a session decide on a food opens the question window, and the answer stays at -1 until
    // the window is settled.
    Press(menupad::kDecide);
    ASSERT_NE(g_menuManager->FindLayout(CInfoWindow::kLayoutName), nullptr);
    EXPECT_EQ(UiValueGet(CRacePigSelect::kAnswerValue), -1);
    // The second choice (where the cursor starts) goes back to the list.
    Press(menupad::kDecide);
    EXPECT_EQ(g_menuManager->FindLayout(CInfoWindow::kLayoutName), nullptr);
    EXPECT_EQ(UiValueGet(CRacePigSelect::kAnswerValue), -1);
    Press(menupad::kDecide);
    // Cancel does not close the window; a choice is still needed, and stepping up to the first one
    // sends the food's id.
    Press(menupad::kCancel);
    EXPECT_NE(g_menuManager->FindLayout(CInfoWindow::kLayoutName), nullptr);
    Press(menupad::kUp);
    Press(menupad::kDecide);
    EXPECT_EQ(UiValueGet(CRacePigSelect::kAnswerValue), 2700);
    EXPECT_EQ(g_menuManager->FindLayout(CInfoWindow::kLayoutName), nullptr);
}

TEST_F(RaceSelectScreensTest, ASessionTimeOutOnAFillerFeedsNothing)
{
    Boot({{2030}}, {{2700, 3}});
    BeGuest(0);
    auto* select = Start<CRacePigSelect>();
    // Up from entry 0 wraps to entry 5, a filler, since one food and "no food" fill just the first
    // two places.
    Press(menupad::kUp);
    ASSERT_EQ(select->GetEntries()[uint32_t(select->GetCursor())].food, -1);
    RunOutTheTime();
    // The time-out on a filler gives the same 0 as choosing the "no food" plate.
    EXPECT_EQ(UiValueGet(CRacePigSelect::kAnswerValue), 0);
}

TEST_F(RaceSelectScreensTest, CancelBacksOutAndTheFoodListTakesNoMoreButtons)
{
    Boot({{2030}}, {{2700, 3}});
    auto* select = Start<CRacePigSelect>();
    Press(menupad::kCancel);
    // Backing out has its own answer, -2, apart from "not yet" (-1) and "no food" (0).
    EXPECT_EQ(UiValueGet(CRacePigSelect::kAnswerValue), -2);
    Press(menupad::kDown);
    Press(menupad::kDecide);
    // After the cancel the list ignores the pad: the cursor has not moved and decide has not
    // replaced the -2.
    EXPECT_EQ(select->GetCursor(), 0);
    EXPECT_EQ(UiValueGet(CRacePigSelect::kAnswerValue), -2);
    UiFlagSet(CRacePigSelect::kFlag, 0);
    // Removal alone, with no frame run after the flag is cleared, has to take down the layout and
    // switch off the window layer. m_screen stays set, so TearDown still frees the object.
    g_overlayManager->RemoveNow(m_screen);
    EXPECT_EQ(raceporv::Find(), nullptr);
    EXPECT_FALSE(TestPad::Get().on[menupad::kWindowLayer]);
}

}  // namespace

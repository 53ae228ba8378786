/*
 * Runs the spa and feast menus on game data built from small parameter tables and checks guest
 * lists, prices, text colours, payments and bookings. The fixture loads layouts, messages and
 * tables, then creates the game data. A test sets money and day time, opens a menu through its
 * flag and feeds it buttons one update at a time. Money is read again when the player decides and
 * answers, so some tests change it while a menu is open. One menu is tracked at a time, so a test
 * that opens a second one must first remove and delete the old one.
 */
#include "screens/village/FeastMenu.h"
#include "screens/village/FeastSpaMenu.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestParams.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/EveningPartyList.h"
#include "gamedata/records/FeastSpaRecord.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"
#include "sound/SePlayer.h"
#include "village/VillageClock.h"

#include <fstream>
#include <sstream>

namespace {

using menutest::TestPad;

constexpr float kDt = 1.0f / 30;
constexpr int32_t kSpaPrice = 300;

// Reads a layout source in one go; a file that cannot be opened gives an empty string, not an
// error here.
std::string ReadSource(const char* name)
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing item, shape or text reads as an empty string, so a wrong layout name fails the
// comparison instead of passing a null pointer on.
const char* TextOf(const CLayoutControl* item)
{
    const CLayoutShape* shape = item != nullptr ? item->GetShape() : nullptr;
    const char* text = shape != nullptr ? shape->GetDisplayText() : nullptr;
    return text != nullptr ? text : "";
}

// The result is 0 when the item or its shape is missing.
uint32_t ColourOf(const CLayoutControl* item)
{
    uint32_t colour = 0;
    if (item != nullptr && item->GetShape() != nullptr)
        item->GetShape()->GetColor(&colour);
    return colour;
}

// The sample disc's feast layouts; cats 10..19 named "Cat10".. (19 without a
// name), the spa at 300, four parties of 100, 200, 5,000 and 400 (the second
// needing one held before, which it never was).
class FeastMenusTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        menutest::MenuTest::SetUp();
        RegisterLayout("System", "System.drb", 0, ReadSource("System.drb.txt"));
        RegisterLayout("Village", "Village.drb", 1, ReadSource("Village.drb.txt"));
        std::vector<fmg::Message> names;
        for (int32_t id = 10; id < 19; ++id)
            names.push_back({id, "Cat" + std::to_string(id)});
        LoadMessages(100, names);
        LoadMessages(0,
                     {{8241, "Spa"}, {8211, "Feast"}, {400, "Small"}, {401, "Secret"}, {402, "Grand"}, {403, "Tea"}});
        LoadMessages(
            5, {{6052, "Pay?"}, {6053, "Too early"}, {6009, "Book?"}, {6033, "Later"}, {100, "Yes"}, {101, "No"}});
        m_params.Create();
        CParamWriter characters;
        // The 16-bit value at offset 2 repeats the row id and so picks the name message of the
        // same number. Row 19 exists but has no message, which gives a guest without a name.
        for (uint32_t id = 10; id < 20; ++id)
            characters.AddRow(id, CParamRowBuilder(164).S16(2, static_cast<int16_t>(id)).Bytes());
        m_params.Attach(2, characters);
        CParamWriter spa;
        spa.AddRow(0, CParamRowBuilder(16).U16(2, kSpaPrice).Bytes());
        m_params.Attach(83, spa);
        CParamWriter parties;
        const uint16_t prices[4] = {100, 200, 5000, 400};
        // The row index sets the title message, 400 + i, at offset 0 and the price at offset 2:
        // row 2 is "Grand" for 5,000. The byte at offset 8 is 1 for row 1 alone and marks the
        // party that needs an earlier one.
        for (uint32_t i = 0; i < 4; ++i)
            parties.AddRow(i, CParamRowBuilder(16)
                                  .S16(0, static_cast<int16_t>(400 + i))
                                  .U16(2, prices[i])
                                  .U8(8, i == 1 ? 1 : 0)
                                  .Bytes());
        m_params.Attach(36, parties);
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        GetGameData()->GetEveningPartyList().ClearAll();
        // Lets the menus read held-button repeats from the test pad, which Press fills together
        // with the pressed buttons.
        menupad::SetRepeatReader([] { return TestPad::Get().repeat[menupad::kWindowLayer]; });
    }
    // Takes things down in the reverse of their use: the menu goes first, while the game data it
    // works on still exists, then the clock, the game data and the parameter tables.
    void TearDown() override
    {
        if (m_menu != nullptr) {
            m_menu->OnRemove();
            DeleteInHeap(m_menu);
        }
        DestroyVillageClock();
        GetGameData()->Shutdown();
        DestroyGameData();
        m_params.Destroy();
        menupad::SetRepeatReader(nullptr);
        menutest::MenuTest::TearDown();
    }
    // Sets the flag before the menu is created and runs one update, so the caller gets a menu that
    // has already opened. The pointer kept for TearDown is simply overwritten; an earlier menu has
    // to be removed and deleted by the test.
    template <typename Menu>
    Menu* Open(int32_t flag)
    {
        UiFlagSet(flag, 1);
        auto* menu = NewInHeap<Menu>(kHeapGameResource);
        m_menu = menu;
        m_menu->Update(kDt);
        return menu;
    }
    // The button is down for exactly one update and then released. With 0 this is a plain update
    // without input, used to let a menu finish closing.
    void Press(uint32_t button)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        TestPad::Get().repeat[menupad::kWindowLayer] = button;
        m_menu->Update(kDt);
        TestPad::Get().Release();
    }
    // The question's first answer: up onto it, then decide.
    void AnswerYes()
    {
        Press(0x01);
        Press(0x10);
    }
    // Spends the whole balance before adding, so the result is the given amount whatever was held
    // before.
    static void SetMoney(int32_t money)
    {
        CItemStorage& storage = GetGameData()->GetItemStorage();
        storage.SpendMoney(storage.GetMoney());
        storage.AddMoney(money);
    }
    // Resets the day before adding, so the time is exactly the given milliseconds and calls do not
    // add up. Tests that skip this create no clock themselves, and their menus ask without a
    // too-early notice.
    static void SetDayTime(int32_t ms)
    {
        CreateVillageClock();
        CVillageProgress& progress = GetGameData()->GetCurrentVillage()->GetProgress();
        progress.ResetDayTime();
        progress.AddDayTime(ms);
    }
    static CLayoutControl* Item(const char* layout, const char* panel, const char* item)
    {
        return LayoutFindSubElement(layout, panel, item);
    }

    GameDataTestParams m_params;
    CSequence* m_menu = nullptr;
};

TEST_F(FeastMenusTest, TheSpaShowsTheNamedGuestsInTwoPanelsAndPaysExactlyWithItsMoney)
{
    CFeastSpaRecord& spa = GetGameData()->GetFeastSpaRecord();
    // Ten guests with names, one without a name and one without a row.
    for (int32_t i = 0; i < 10; ++i)
        spa.SetCastId(i, 10 + (i % 9));
    // Slot 10 has a row but no name, slot 11 is left alone and slot 12 has no row. None of them
    // adds to the count of 10 or leaves a blank line.
    spa.SetCastId(10, 19);
    spa.SetCastId(12, 77);
    SetMoney(kSpaPrice);
    auto* menu = Open<CFeastSpaMenu>(59);
    EXPECT_EQ(menu->GetGuestCount(), 10);
    // The first panel takes eight names and the second the remaining two, with a newline after
    // each name, the last included.
    EXPECT_STREQ(TextOf(Item("Layout_Feast_spa", "Feast_spa_R", "ItemDetails_txt1")),
                 "Cat10\nCat11\nCat12\nCat13\nCat14\nCat15\nCat16\nCat17\n");
    EXPECT_STREQ(TextOf(Item("Layout_Feast_spa", "Feast_spa_R", "ItemDetails_txt2")), "Cat18\nCat10\n");
    EXPECT_STREQ(TextOf(Item("Layout_Feast_spa", "Feast_menu_L_down", "num_1")), "300");
    EXPECT_STREQ(TextOf(Item("Layout_Feast_spa", "Feast_menu_L_down", "num_2")), "300");
    // Money equal to the price is enough, so the text has colour 1; the next test sees colour 2
    // when one coin is missing.
    EXPECT_EQ(ColourOf(Item("Layout_Feast_spa", "Feast_menu_L_down", "LP_2")), kMenuTextColors[1]);

    // The second answer goes back; the first pays, books and closes.
    Press(0x10);
    ASSERT_TRUE(menu->IsAsking());
    // Decide without moving takes the second answer, where the question starts.
    Press(0x10);
    EXPECT_FALSE(menu->IsAsking());
    EXPECT_EQ(UiFlagGet(59), 1);
    Press(0x10);
    AnswerYes();
    EXPECT_EQ(GetGameData()->GetItemStorage().GetMoney(), 0);
    EXPECT_EQ(spa.FindRequest(), 0);
    Press(0);
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(UiFlagGet(59), 0);
}

TEST_F(FeastMenusTest, TheSpaRefusesShortMoneyAndTakesGuestsOnlyFromHalfADay)
{
    SetMoney(kSpaPrice - 1);
    auto* menu = Open<CFeastSpaMenu>(59);
    EXPECT_EQ(ColourOf(Item("Layout_Feast_spa", "Feast_menu_L_down", "num_1")), kMenuTextColors[2]);
    // The count is taken just before the press, so the difference is the one refusal sound.
    const int32_t sounds = GetSePlayCount();
    Press(0x10);
    EXPECT_FALSE(menu->IsAsking());
    EXPECT_EQ(GetSePlayCount(), sounds + 1);

    // Money is raised with the menu still open, and the next decide gets past the price check to
    // the time check.
    SetMoney(kSpaPrice);
    // One millisecond short of the 900,000 from which guests are taken.
    SetDayTime(899999);
    Press(0x10);
    ASSERT_TRUE(menu->IsNoticing());
    // Dismissing the notice closes the menu too, with no payment and no request.
    Press(0x10);
    Press(0);
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(GetGameData()->GetItemStorage().GetMoney(), kSpaPrice);
    EXPECT_EQ(GetGameData()->GetFeastSpaRecord().FindRequest(), -1);

    m_menu->OnRemove();
    DeleteInHeap(m_menu);
    // The limit itself is accepted: 900,000 leads to the question.
    SetDayTime(900000);
    menu = Open<CFeastSpaMenu>(59);
    Press(0x10);
    EXPECT_TRUE(menu->IsAsking());
    // Cancel closes at once from the main step.
    Press(0x20);
    Press(0x20);
    Press(0);
    EXPECT_TRUE(menu->IsFinished());
}

TEST_F(FeastMenusTest, TheFeastListGreysTheDearOneAndBooksTheChosenOne)
{
    CEveningPartyList& parties = GetGameData()->GetEveningPartyList();
    parties.SetCastId(0, 12);
    parties.SetCastId(3, 13);
    // Cat 77 has no row and is missing from the guest text below.
    parties.SetCastId(5, 77);
    // Enough for the parties at 100 and 400, not for the one at 5,000.
    SetMoney(1000);
    auto* menu = Open<CFeastMenu>(58);
    // The party needing one held before is left out.
    ASSERT_EQ(menu->GetEntryCount(), 3);
    // With party 1 left out, the entries are parties 0, 2 and 3, so an entry's index and its party
    // id differ from index 1 on.
    EXPECT_EQ(menu->GetEntry(1).id, 2);
    EXPECT_EQ(menu->GetEntry(1).selectable, 0);
    EXPECT_STREQ(TextOf(Item("Layout_Feast_menu", "Feast_menu_R", "ItemDetails_txt")), "Cat12\nCat13\n");
    // Plate names count from 1, so plate 02 belongs to entry 1.
    CLayoutDialog* plate =
        DialogFindSubDialog(LayoutFindSubDialog("Layout_Feast_menu", "Feast_menu_L_top"), "Feast_plate_02");
    EXPECT_STREQ(TextOf(DialogFindItem(plate, "txt")), "Grand");
    EXPECT_EQ(ColourOf(DialogFindItem(plate, "txt")), kMenuTextColors[2]);

    // The dear one buzzes; the third is booked.
    Press(0x02);
    EXPECT_EQ(menu->GetCursor(), 1);
    EXPECT_EQ(ColourOf(Item("Layout_Feast_menu", "Feast_menu_L_down", "num_1")), kMenuTextColors[2]);
    Press(0x10);
    EXPECT_FALSE(menu->IsAsking());
    Press(0x02);
    Press(0x10);
    ASSERT_TRUE(menu->IsAsking());
    // The question gets the party id 3, not the list index 2.
    EXPECT_EQ(UiValueGet(32), 3);
    AnswerYes();
    Press(0);
    EXPECT_TRUE(menu->IsFinished());
    // 1,000 less the price of 400.
    EXPECT_EQ(GetGameData()->GetItemStorage().GetMoney(), 600);
    EXPECT_TRUE(parties.IsScheduled(parties.FindById(3)));

    // Booked: nothing is listed; decide buzzes and cancel closes.
    m_menu->OnRemove();
    DeleteInHeap(m_menu);
    menu = Open<CFeastMenu>(58);
    // A scheduled party empties the list for the next visit, and the menu must cope with having no
    // entry under the cursor.
    EXPECT_EQ(menu->GetEntryCount(), 0);
    Press(0x10);
    EXPECT_EQ(UiFlagGet(58), 1);
    Press(0x20);
    Press(0);
    EXPECT_EQ(UiFlagGet(58), 0);
}

TEST_F(FeastMenusTest, ABookingIsCheckedAgainAtTheAnswerAndTooEarlyOnlyTellsSo)
{
    SetMoney(100);
    auto* menu = Open<CFeastMenu>(58);
    Press(0x10);
    ASSERT_TRUE(menu->IsAsking());
    // The balance covered the price of 100 when the question opened and falls one short before the
    // answer.
    SetMoney(99);
    AnswerYes();
    Press(0);
    // The failed booking still closes the menu, with the money untouched and nothing scheduled.
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(GetGameData()->GetItemStorage().GetMoney(), 99);
    EXPECT_EQ(GetGameData()->GetEveningPartyList().FindScheduled(), -1);

    m_menu->OnRemove();
    DeleteInHeap(m_menu);
    SetMoney(100);
    SetDayTime(899999);
    menu = Open<CFeastMenu>(58);
    Press(0x10);
    ASSERT_TRUE(menu->IsNoticing());
    Press(0x10);
    Press(0);
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(GetGameData()->GetItemStorage().GetMoney(), 100);
}

}  // namespace

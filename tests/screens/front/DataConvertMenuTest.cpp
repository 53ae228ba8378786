// The data conversion screen over a sibling save whose reader is a fake:
// the slot list's texts, the cat list's pages and positions, the questions
// each product asks and the import into the player's own records.
#include "screens/front/DataConvertMenu.h"

#include "drb/DrbWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "gamedata/GameData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"
#include "save/ImportedCat.h"
#include "save/ImportedCatTable.h"
#include "save/SaveImportSession.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using menutest::TestPad;

constexpr float kFrame = 1.0f / 30.0f;

// A level is stored one below what the screen shows: 2 appears as "3".
struct FakeCat
{
    bool present = false;
    std::string name;
    int32_t coat = 0;
    int32_t level = 0;
};
// The cat array has the second product's size, the larger of the two (25 positions against 13), so
// one fake serves both.
struct FakeHunter
{
    bool present = false;
    std::string name;
    int32_t seconds = 0;
    uint8_t sex = 0;
    FakeCat cats[CSaveImportSession::kPositionsSecond];
};
FakeHunter g_hunters[3];

// Taking the array by reference keeps its size, so sizeof is 33 and a longer name is cut to 32
// characters plus the terminator.
void Copy(char (&out)[33], const std::string& text) { std::snprintf(out, sizeof out, "%s", text.c_str()); }

// The four readers give a hunter's summary, the number of cats, one cat's summary and the full
// record to import. They ignore the save bytes and index g_hunters with slot and position
// unchecked, so the session has to refuse values out of range before it calls them.
const CSaveImportSession::Contents kFake{
    [](const uint8_t*, uint32_t, int32_t slot, CSaveImportSession::HunterInfo& out) {
        if (!g_hunters[slot].present)
            return false;
        Copy(out.name, g_hunters[slot].name);
        out.playSeconds = g_hunters[slot].seconds;
        out.sex = g_hunters[slot].sex;
        return true;
    },
    [](const uint8_t*, uint32_t, int32_t slot) {
        // Counts the cats present, not the highest position used: cats at positions 0 and 2 give
        // 2.
        int32_t count = 0;
        for (const FakeCat& cat : g_hunters[slot].cats)
            count += cat.present ? 1 : 0;
        return count;
    },
    [](const uint8_t*, uint32_t, int32_t slot, int32_t position, CSaveImportSession::CatInfo& out) {
        const FakeCat& cat = g_hunters[slot].cats[position];
        if (!cat.present)
            return false;
        Copy(out.name, cat.name);
        out.coatId = cat.coat;
        out.level = cat.level;
        return true;
    },
    [](const uint8_t*, uint32_t, int32_t slot, int32_t position, CImportedCat& record) {
        const FakeCat& cat = g_hunters[slot].cats[position];
        // Clearing first keeps fields of an overwritten cat from surviving in the record; only
        // name and coat are then filled in.
        record.Clear();
        record.SetName(cat.name.c_str());
        record.SetCoatId(cat.coat);
        return true;
    },
};

class DataConvertMenuTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        if (HasFatalFailure())
            return;
        std::vector<uint8_t> image;
        std::string error;
        // The layout is built from the System source in the data directory, so the plate and item
        // names used below must match that file.
        ASSERT_TRUE(drbtool::WriteFromFile(
            std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/System.drb.txt", &image, &error))
            << error;
        WriteHostFile("menu/System.drb", image);
        ASSERT_EQ(g_menuManager->LoadDrbSlot(0, "host0:/menu/System.drb"), 1);
        ASSERT_EQ(g_menuManager->RegisterSet("System", "System.drb", nullptr), 1);
        // Texts 5110 and 5111 are what empty plates show. The ids from 6015 up are also the
        // numbers that GetQuestion and the notice queue report, so the tests compare ids there and
        // not texts.
        LoadMessages(0, {{5110, "--"}, {5111, "none"}, {6302, "male"}, {6303, "female"}});
        LoadMessages(5, {{100, "Yes"},
                         {101, "No"},
                         {6015, "No cat"},
                         {6024, "Pick one"},
                         {6027, "Import?"},
                         {6028, "Overwrite?"},
                         {6057, "Again?"},
                         {6058, "Replace?"}});
        LoadMessages(111, {{4, "Tabby"}, {5, "Black"}});
        menupad::SetRepeatReader([] { return TestPad::Get().repeat[menupad::kWindowLayer]; });
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        // The hunters are global and would carry over from the test before.
        for (FakeHunter& hunter : g_hunters)
            hunter = FakeHunter{};
        // Both products get the same readers, so differences between the tests come from the kind
        // alone.
        CSaveImportSession::SetContents(CSaveImportSession::kKindFirst, kFake);
        CSaveImportSession::SetContents(CSaveImportSession::kKindSecond, kFake);
        ASSERT_NE(CreateSaveImportSession(), nullptr);
    }
    void TearDown() override
    {
        // Tests that never call Start have no menu. Where there is one, it goes before the session
        // and the game data it works on.
        if (m_menu != nullptr) {
            m_menu->OnRemove();
            DeleteInHeap(m_menu);
        }
        DestroySaveImportSession();
        // The contents belong to the class and not to the session object, so destroying the
        // session does not reset them.
        CSaveImportSession::SetContents(CSaveImportSession::kKindFirst, {});
        CSaveImportSession::SetContents(CSaveImportSession::kKindSecond, {});
        DestroyGameData();
        menupad::SetRepeatReader(nullptr);
        MenuTest::TearDown();
    }
    // The kind is set before the menu is created. The result value is -1 from the start, and later
    // becomes 0 for an import or 1 for backing out. One frame then brings the menu to the slot
    // list.
    void Start(int32_t kind)
    {
        GetSaveImportSession()->m_kind = kind;
        m_menu = NewInHeap<CDataConvertMenu>(kHeapGameResource);
        ASSERT_NE(m_menu, nullptr);
        EXPECT_EQ(UiValueGet(CDataConvertMenu::kResultValue), -1);
        Step();
        ASSERT_EQ(m_menu->Step(), CDataConvertMenu::kStepSlotSelect);
    }
    // Advances one frame; m_menu->Step() is a different thing, the screen's current step.
    void Step()
    {
        m_menu->Update(kFrame);
        Frame(kFrame);
    }
    // The button is set both as pressed and as repeating, so it arrives whichever of the two the
    // screen reads.
    void Press(uint32_t button)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        TestPad::Get().repeat[menupad::kWindowLayer] = button;
        Step();
    }
    // Since the cursor starts on "no", a bare kDecide declines the question.
    void Yes()
    {
        Press(menupad::kUp);  // the cursor starts on the second choice
        Press(menupad::kDecide);
    }
    // A missing control gives a text that fails the comparison, instead of a null dereference.
    static const char* Text(CLayoutControl* control)
    {
        return control != nullptr ? control->GetShape()->GetDisplayText() : "(missing)";
    }
    static const char* SlotText(int32_t slot, const char* item)
    {
        // The plate names follow no single pattern ("01", then "1" and "2"), so they are listed
        // and not built from the slot.
        static const char* const kPlates[3] = {"Data_convplate_01", "Data_convplate_1", "Data_convplate_2"};
        return Text(DialogFindItem(LayoutFindSubDialog(CDataConvertMenu::kSlotLayout, kPlates[slot]), item));
    }
    // Plates count from 0 here and from 1 in the layout: plate 1 is "Sabri_Kemi_plate_2".
    static CLayoutDialog* CatPlate(int32_t plate)
    {
        const std::string name = "Sabri_Kemi_plate_" + std::to_string(plate + 1);
        return DialogFindSubDialog(LayoutFindSubDialog(CDataConvertMenu::kCatLayout, "sabri_Kemi_select"),
                                   name.c_str());
    }
    static bool Posted(int32_t messageId)
    {
        // An entry holds a live notice only while its free field is 0; the message id of a free
        // entry is not considered.
        for (int32_t i = 0; i < CNoticeQueue::kEntryCount; ++i)
            if (g_noticeQueue->EntryAt(i).free == 0 && g_noticeQueue->EntryAt(i).messageId == messageId)
                return true;
        return false;
    }
    // Gives the answer through UI value 92 between two queue updates, after which the screen takes
    // buttons again.
    static void AnswerNotice()
    {
        g_noticeQueue->Update(false);
        UiValueSet(92, 0);
        g_noticeQueue->Update(true);
    }
    // The pointer leads into the game data's own table, so tests prepare records through it and
    // read the import back through it.
    static CImportedCat* Own(int32_t index) { return GetGameData()->GetImportedCatTable()->Get(0, index); }
    // Leaves the hunter's name, time and sex alone. A test that assigns a whole FakeHunter must do
    // so before this call, or the assignment wipes the cats.
    static void AddCat(int32_t slot, int32_t position, const char* name, int32_t coat)
    {
        g_hunters[slot].present = true;
        g_hunters[slot].cats[position] = FakeCat{true, name, coat, 2};
    }

    CDataConvertMenu* m_menu = nullptr;
};

TEST_F(DataConvertMenuTest, SlotListShowsHuntersAndCancelReportsBackingOut)
{
    g_hunters[0] = FakeHunter{true, "Ann", 3725, 1, {}};
    AddCat(0, 0, "Mia", 4);
    // This hunter's sex is 0, which would read "male", so the "none" expected below can only come
    // from the empty name.
    g_hunters[1] = FakeHunter{true, "", 59, 0, {}};
    Start(CSaveImportSession::kKindFirst);
    EXPECT_STREQ(SlotText(0, "num_txt"), "1");
    EXPECT_STREQ(SlotText(0, "name"), "Ann");
    EXPECT_STREQ(SlotText(0, "sextype"), "female");
    // The literal is split because a hex escape takes in every hex digit that follows it: unsplit,
    // the "02" would become part of \x46.
    EXPECT_STREQ(SlotText(0, "palytime"), "1\x81\x46"
                                          "02");  // 3,725 s: one hour, two minutes
    // money_num shows the number of cats, here the one at position 0.
    EXPECT_STREQ(SlotText(0, "money_num"), "1");
    EXPECT_STREQ(SlotText(1, "name"), "none");  // an empty name: 5111 for name and sex
    EXPECT_STREQ(SlotText(1, "sextype"), "none");
    EXPECT_STREQ(SlotText(1, "palytime"), "0\x81\x46"
                                          "00");
    EXPECT_STREQ(SlotText(2, "num_txt"), "");  // no hunter: the plate's own texts
    EXPECT_TRUE(
        DialogFindItem(LayoutFindSubDialog(CDataConvertMenu::kSlotLayout, "Data_convplate_01"), "focus")->IsVisible());

    Press(menupad::kUp);  // wraps to slot 2
    EXPECT_EQ(m_menu->GetSlotCursor(), 2);
    Press(menupad::kDecide);  // slot 2 has no cat
    EXPECT_TRUE(Posted(6015));
    EXPECT_EQ(m_menu->Step(), CDataConvertMenu::kStepSlotSelect);

    Press(menupad::kCancel);  // ignored while the notice is up
    EXPECT_EQ(m_menu->Step(), CDataConvertMenu::kStepSlotSelect);
    AnswerNotice();
    Step();
    Press(menupad::kCancel);
    EXPECT_EQ(UiValueGet(CDataConvertMenu::kResultValue), 1);
    // The result is already set in the frame of the press, but the menu finishes only after a
    // further one.
    Step();
    EXPECT_TRUE(m_menu->IsFinished());
    // Backing out must leave the player's first record empty.
    EXPECT_FALSE(Own(0)->IsValid());
}

TEST_F(DataConvertMenuTest, FirstProductAsksToImportOrOverwriteAndFillsRecordZero)
{
    AddCat(0, 0, "Mia", 4);
    AddCat(0, 2, "Kit", 5);  // position 1 is empty: entry 1 is position 2
    Start(CSaveImportSession::kKindFirst);
    Press(menupad::kDecide);
    ASSERT_EQ(m_menu->Step(), CDataConvertMenu::kStepCatSelect);
    EXPECT_EQ(m_menu->GetCatList()->GetPageCount(), 1);
    EXPECT_STREQ(Text(DialogFindItem(CatPlate(1), "name")), "Kit");
    EXPECT_STREQ(Text(DialogFindItem(CatPlate(1), "HairType")), "Black");
    // The stored level of 2 plus one.
    EXPECT_STREQ(Text(DialogFindItem(CatPlate(1), "Level")), "3");
    EXPECT_STREQ(Text(DialogFindItem(CatPlate(2), "name")), "none");
    EXPECT_STREQ(Text(DialogFindItem(CatPlate(2), "Level")), "--");
    Press(menupad::kDown);
    // The selected index is the position in the save, not the entry in the list: entry 1 gives 2.
    // Were the entry passed on to the import, it would name the empty position 1.
    EXPECT_EQ(m_menu->GetCatList()->GetSelectedCatIndex(), 2);

    Press(menupad::kDecide);
    EXPECT_EQ(m_menu->GetQuestion(), 6027);
    Step();
    Press(menupad::kDecide);  // "no": the cat is let go, the list stays
    EXPECT_EQ(m_menu->GetQuestion(), 0);
    EXPECT_EQ(m_menu->GetChosenCat(), -1);
    EXPECT_EQ(m_menu->Step(), CDataConvertMenu::kStepCatSelect);

    // Giving the record a name is enough for it to count as taken, which turns question 6027 into
    // 6028.
    Own(0)->SetName("Old");
    Press(menupad::kDecide);
    EXPECT_EQ(m_menu->GetQuestion(), 6028);  // the first record is taken
    Yes();
    Step();
    EXPECT_EQ(UiValueGet(CDataConvertMenu::kResultValue), 0);
    EXPECT_STREQ(Own(0)->GetName(), "Kit");
    EXPECT_EQ(Own(0)->GetCoatId(), 5);
    // The import also ends the session's hold on the save: its kind goes back to none.
    EXPECT_EQ(GetSaveImportSession()->m_kind, CSaveImportSession::kKindNone);
    Step();
    EXPECT_TRUE(m_menu->IsFinished());
}

TEST_F(DataConvertMenuTest, EmptyEntryPostsTheNoCatNotice)
{
    // A page has five plates, so six cats need two pages: the sixth is plate 0 of page 1, and
    // plate 1 there is entry 6.
    for (int32_t p = 0; p < 6; ++p)
        AddCat(0, p, "Cat", 4);
    Start(CSaveImportSession::kKindSecond);
    Press(menupad::kDecide);
    EXPECT_EQ(m_menu->GetCatList()->GetPageCount(), 2);
    Press(menupad::kR);
    EXPECT_EQ(m_menu->GetCatList()->GetPage(), 1);
    EXPECT_STREQ(Text(DialogFindItem(CatPlate(0), "name")), "Cat");
    EXPECT_STREQ(Text(DialogFindItem(CatPlate(1), "name")), "none");
    Press(menupad::kDown);  // entry 6 is empty
    Press(menupad::kDecide);
    // An empty entry posts 6024, while a slot without any cat posts 6015 and never opens the list.
    EXPECT_TRUE(Posted(6024));
    EXPECT_EQ(m_menu->GetChosenCat(), -1);
    EXPECT_EQ(m_menu->GetQuestion(), 0);
}

// The second product: where the cat goes among records 2 and 3.
struct DestinationCase
{
    const char* record2;  // null: free
    int32_t coat2;
    const char* record3;
    int32_t coat3;
    int32_t question;  // 0: the destination page opens
    // Counts from record 2: 0 is record 2 and 1 is record 3.
    int32_t destination;
};

class DataConvertDestinationTest : public DataConvertMenuTest, public ::testing::WithParamInterface<DestinationCase>
{};

TEST_P(DataConvertDestinationTest, PicksTheRecordOrAsks)
{
    const DestinationCase& c = GetParam();
    // The incoming cat is the same in each case, "Mia" with coat 4; only records 2 and 3 vary.
    AddCat(1, 0, "Mia", 4);
    if (c.record2 != nullptr) {
        Own(2)->SetName(c.record2);
        Own(2)->SetCoatId(c.coat2);
    }
    if (c.record3 != nullptr) {
        Own(3)->SetName(c.record3);
        Own(3)->SetCoatId(c.coat3);
    }
    Start(CSaveImportSession::kKindSecond);
    Press(menupad::kDown);
    Press(menupad::kDecide);
    ASSERT_EQ(m_menu->Step(), CDataConvertMenu::kStepCatSelect);
    Press(menupad::kDecide);
    EXPECT_EQ(m_menu->GetQuestion(), c.question);
    EXPECT_EQ(m_menu->GetDestination(), c.destination);
    // A question asked at once means the destination was settled without the page, so "yes"
    // completes the import.
    if (c.question != 0) {
        Yes();
        EXPECT_STREQ(Own(2 + c.destination)->GetName(), "Mia");
        EXPECT_EQ(UiValueGet(CDataConvertMenu::kResultValue), 0);
        return;
    }
    // Only the case with both records taken by other cats gets this far, so record2 and record3
    // are not null from here on.
    ASSERT_EQ(m_menu->Step(), CDataConvertMenu::kStepDestination);
    EXPECT_STREQ(Text(DialogFindItem(CatPlate(0), "name")), c.record2);
    // Coat 5, from record 3, shown on the second plate.
    EXPECT_STREQ(Text(DialogFindItem(CatPlate(1), "HairType")), "Black");
    Press(menupad::kCancel);  // back to the cat list of the same slot
    EXPECT_EQ(m_menu->Step(), CDataConvertMenu::kStepCatSelect);
    EXPECT_EQ(m_menu->GetChosenSlot(), 1);
    // Chooses the cat again, which reopens the destination page; kDown then moves from record 2 to
    // record 3.
    Press(menupad::kDecide);
    Press(menupad::kDown);
    EXPECT_EQ(m_menu->GetDestination(), 1);
    Press(menupad::kDecide);
    EXPECT_EQ(m_menu->GetQuestion(), 6058);
    Yes();
    EXPECT_STREQ(Own(3)->GetName(), "Mia");
    // The record that was not chosen keeps its cat.
    EXPECT_STREQ(Own(2)->GetName(), c.record2);
    EXPECT_EQ(UiValueGet(CDataConvertMenu::kResultValue), 0);
}

// Names are picked by index, so this array must have the order of the cases below and one name for
// each; an extra case would read past its end.
std::string DestinationName(const ::testing::TestParamInfo<DestinationCase>& info)
{
    static const char* const kNames[] = {"BothFree", "SecondFree", "SameCatInRecordFour", "BothTaken"};
    return kNames[info.index];
}

// A cat counts as the same only if name and coat both agree. In the third case record 3 matches
// "Mia" with coat 4, so 6057 asks about that record. In the last, record 2 is also "Mia" but has
// coat 5, so both records are taken by other cats and the page opens with no question.
INSTANTIATE_TEST_SUITE_P(Cases, DataConvertDestinationTest,
                         ::testing::Values(DestinationCase{nullptr, 0, nullptr, 0, 6027, 0},
                                           DestinationCase{"Bo", 5, nullptr, 0, 6027, 1},
                                           DestinationCase{"Bo", 5, "Mia", 4, 6057, 1},
                                           DestinationCase{"Mia", 5, "Bo", 5, 0, 0}),
                         DestinationName);

TEST_F(DataConvertMenuTest, SessionRefusesSlotsPositionsAndRecordsOutOfRange)
{
    // Position 24 is the last of the second product's 25 and lies beyond the first product's 13,
    // so one cat tests both limits.
    AddCat(0, 24, "Last", 4);
    CSaveImportSession* session = GetSaveImportSession();
    CSaveImportSession::CatInfo info;
    session->m_kind = CSaveImportSession::kKindFirst;  // 13 positions
    EXPECT_FALSE(session->GetCatInfo(info, 0, 24));
    EXPECT_FALSE(session->GetCatInfo(info, 0, -1));
    // Three slots exist, 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(session->GetCatCount(3), 0);
    session->m_kind = CSaveImportSession::kKindSecond;  // 25 positions
    EXPECT_TRUE(session->GetCatInfo(info, 0, 24));
    EXPECT_FALSE(session->GetCatInfo(info, -1, 24));
    CImportedCatTable* table = GetGameData()->GetImportedCatTable();
    EXPECT_FALSE(ImportCatFromFirstSibling(table, 0, 24));  // the session is of the other kind
    // Record 1 is refused although the cat exists: the second product writes only to records 2 and
    // 3.
    EXPECT_FALSE(ImportCatFromSecondSibling(table, 0, 24, 1));
    EXPECT_FALSE(ImportCatFromSecondSibling(table, 0, 23, 2));  // no cat there
    EXPECT_TRUE(ImportCatFromSecondSibling(table, 0, 24, 3));
    EXPECT_STREQ(Own(3)->GetName(), "Last");
    // Without a kind even slot 0, position 0 is refused.
    session->m_kind = CSaveImportSession::kKindNone;
    EXPECT_FALSE(session->GetCatInfo(info, 0, 0));
}

}  // namespace

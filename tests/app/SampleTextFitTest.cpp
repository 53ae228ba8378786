// Every text of the sample disc fits the box that shows it: each line of a
// message, measured with the game's fonts as its text shape measures it, is
// no wider than that shape's rectangle in the disc's own layouts.
#include "app/GameApp.h"
#include "app/core/HeapTable.h"
#include "foundation/memory/HeapManager.h"
#include "fs/BinderFile.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutTextShape.h"
#include "menu/KeyGuideCodes.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"
#include "resource/MessageBank.h"
#include "resource/ParamFile.h"
#include "resource/ParamManager.h"
#include "screens/SampleDiscBoot.h"
#include "screens/village/ActionKeyGuide.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using IdRanges = std::vector<std::pair<int32_t, int32_t>>;

// The texts of one message file (all of them, or those in the ranges) and the
// text shape that shows them: the item at the end of path, the names before it
// the sub-dialogs leading there from template of set.
struct Box
{
    const char* what;
    const char* file;
    IdRanges ids;
    const char* set;
    const char* templateName;
    std::vector<const char*> path;
};

constexpr int32_t kScratchSlot = 100;

class SampleTextFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartOnSampleDisc());
        m_started = true;
        ASSERT_NE(g_menuManager, nullptr);
        // The cats' packed talk texts inflate there, as a talk makes it.
        ASSERT_TRUE(CreateConversationHeap());
        int32_t slot = 0;
        for (const char* set : {"System", "Village", "Title", "Quest", "Race"}) {
            const std::string name = set;
            ASSERT_NE(g_menuManager->LoadDrbSlot(slot++, ("game:/menu/Drb/" + name + ".drb").c_str()), 0) << set;
            ASSERT_NE(g_menuManager->RegisterSet(set, (name + ".drb").c_str(), nullptr), 0) << set;
        }
    }
    void TearDown() override
    {
        if (m_started) {
            DropConversationHeap();
            GameAppFinalize(g_gameApp);
        }
        plat::UmdReset();
        plat::UseRealClock();
    }

    // The box's width; the failures name every line wider than it.
    void ExpectFits(const Box& box)
    {
        SCOPED_TRACE(box.what);
        ASSERT_NE(g_menuManager->SelectSet(box.set), nullptr);
        g_menuManager->OpenLayout("text_fit", box.templateName, 0);
        CLayoutDialog* dialog = g_menuManager->FindLayout("text_fit");
        ASSERT_NE(dialog, nullptr) << box.set << ":" << box.templateName;
        for (size_t i = 0; i + 1 < box.path.size(); ++i) {
            dialog = DialogFindSubDialog(dialog, box.path[i]);
            ASSERT_NE(dialog, nullptr) << box.path[i];
        }
        CLayoutControl* item = DialogFindItem(dialog, box.path.back());
        const auto* shape = item != nullptr ? dynamic_cast<const CLayoutTextShape*>(item->GetShape()) : nullptr;
        ASSERT_NE(shape, nullptr) << box.path.back();
        float rect[4];
        shape->GetRect(rect);
        const float width = rect[2] - rect[0];

        CMessageBank* bank = GetMessageBank();
        const bool packed = std::string(box.file).ends_with(".zipfmg");
        ASSERT_TRUE(bank->Load(GetHeap(kHeapGameResource), kScratchSlot, box.file, false, packed)) << box.file;
        if (packed)
            bank->Resume(kScratchSlot);
        int32_t measured = 0;
        for (int32_t n = 0; n < bank->GetMessageCount(kScratchSlot); ++n) {
            int32_t id = -1;
            const char* text = bank->GetNthMessage(kScratchSlot, n, &id);
            bool wanted = box.ids.empty();
            for (const auto& [first, last] : box.ids)
                wanted = wanted || (id >= first && id <= last);
            if (text == nullptr || !wanted)
                continue;
            ++measured;
            const std::string whole = text;
            size_t start = 0;
            for (int32_t line = 1;; ++line) {
                const size_t end = whole.find('\n', start);
                const std::string part =
                    whole.substr(start, end == std::string::npos ? std::string::npos : end - start);
                float w = 0, h = 0;
                shape->MeasureText(part.c_str(), &w, &h);
                EXPECT_LE(w, width) << box.file << " message " << id << " line " << line;
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
        EXPECT_GT(measured, 0) << "no text of " << box.file << " was measured";
        if (packed)
            bank->Suspend(kScratchSlot);
        bank->Unload(kScratchSlot);
        g_menuManager->CloseLayout("text_fit", 1, true);
    }

    bool m_started = false;
};

TEST_F(SampleTextFitTest, EveryLineFitsTheBoxThatShowsIt)
{
    const std::vector<Box> boxes = {
        {"talk balloon", "game:/msg/tc701.zipfmg", {}, "System", "new_baloon_window_01", {"txt"}},
        {"talk balloon", "game:/msg/tc702.zipfmg", {}, "System", "new_baloon_window_01", {"txt"}},
        {"talk balloon", "game:/msg/tc703.zipfmg", {}, "System", "new_baloon_window_01", {"txt"}},
        {"talk balloon", "game:/msg/tc710.zipfmg", {}, "System", "new_baloon_window_01", {"txt"}},
        {"talk balloon", "game:/msg/tc800.zipfmg", {}, "System", "new_baloon_window_01", {"txt"}},
        {"talk balloon", "game:/msg/tc900.fmg", {}, "System", "new_baloon_window_01", {"txt"}},
        {"questions and notices", "game:/msg/Dialog.fmg", {}, "System", "Infomation_01", {"txt"}},
        {"item descriptions",
         "game:/msg/Item.fmg",
         {{401, 499}, {3000, 3999}, {4700, 4799}, {5100, 5199}, {6400, 6499}, {9100, 9199}},
         "Village",
         "Layout_Item",
         {"Item_menu_R2", "ItemDetails_txt"}},
        {"the point shop's descriptions",
         "game:/msg/Item.fmg",
         {{3110, 3199}},
         "Village",
         "Layout_lumitarapoint_shop_menu",
         {"lumitarapointMneu_R1", "txt"}},
        {"the explosive shop's descriptions",
         "game:/msg/Item.fmg",
         {{401, 499}, {6400, 6499}},
         "Village",
         "Layout_Item_Production",
         {"Kemis_shop_page_1", "Item_Explanation"}},
        {"the kitchen's descriptions",
         "game:/msg/MenuTitle.fmg",
         {{5100, 5199}},
         "Village",
         "Layout_Item_Production",
         {"Kemis_shop_page_1", "Item_Explanation"}},
        // The key help bar most screens share: the help line on the left, the
        // keys on the right.
        {"help lines", "game:/msg/Help.fmg", {}, "Village", "Layout_Item", {"key_Help_window", "Help_txt"}},
        {"key lines", "game:/msg/KeyGuide.fmg", {}, "Village", "Layout_Item", {"key_Help_window", "key_txt"}},
        // The quest board's and the village tutorials' narrower bar.
        {"quest board help",
         "game:/msg/Help.fmg",
         {{1310, 1320}, {4700, 4700}},
         "Village",
         "Layout_Quest_menu2",
         {"key_Help_window", "Help_txt"}},
        {"quest board keys",
         "game:/msg/KeyGuide.fmg",
         {{1310, 1320}, {4700, 4700}},
         "Village",
         "Layout_Quest_menu2",
         {"key_Help_window", "key_txt"}},
        // The facility shop's rows: a name, the rank label and the rank.
        {"facility shop names",
         "game:/msg/MenuTitle.fmg",
         {{6001, 6004}, {6510, 6513}},
         "Village",
         "Layout_Facilities_Enhancing",
         {"Facilities_Enhancing_L", "Itme_00", "Item_name"}},
        {"facility shop rank label",
         "game:/msg/MenuTitle.fmg",
         {{8203, 8203}},
         "Village",
         "Layout_Facilities_Enhancing",
         {"Facilities_Enhancing_L", "Itme_00", "Rank"}},
        {"facility shop ranks",
         "game:/msg/MenuTitle.fmg",
         {{6710, 6729}},
         "Village",
         "Layout_Facilities_Enhancing",
         {"Facilities_Enhancing_L", "Itme_00", "Rank_num"}},
        // The culture-shock list's line beside its page counter.
        {"culture-shock list line",
         "game:/msg/MenuTitle.fmg",
         {{5211, 5211}},
         "Village",
         "Layout_ShockList",
         {"Culture_menu_L1", "txt1"}},
        // The residents' talk menu: its choices on their plates.
        {"talk menu choices",
         "game:/msg/MenuTitle.fmg",
         {{12000, 12100}},
         "Village",
         "Layout_NPC_Diakog",
         {"NPC_plate_1", "txt"}},
        // The culture-shock list: the names on its plates, the description
        // of the one under the cursor.
        {"culture-shock names",
         "game:/msg/ShockContents.fmg",
         {{101, 199}},
         "Village",
         "Layout_ShockList",
         {"Culture_menu_L1", "moji_plate_1", "Item_name"}},
        {"culture-shock descriptions",
         "game:/msg/ShockContents.fmg",
         {{201, 299}},
         "Village",
         "Layout_ShockList",
         {"Cultureshock_R", "culture_txt"}},
    };
    for (const Box& box : boxes)
        ExpectFits(box);
}

// A culture shock the village can still meet (listed, not recorded from the
// start) has the texts its notice and the list show: a missing content text
// shows as an unknown shock.
TEST_F(SampleTextFitTest, EveryCultureShockTheVillageMeetsHasItsTexts)
{
    CBinderFile binder(GetHeap(kHeapGameResource));
    ASSERT_TRUE(binder.Load("game:/Param/ResidentParam.bnd"));
    for (int32_t table = 14; table <= 22; ++table)
        GetParamManager()->AttachTableFromBinder(GetHeap(kHeapGameResource), table, binder);
    CMessageBank* bank = GetMessageBank();
    ASSERT_TRUE(bank->Load(GetHeap(kHeapGameResource), kScratchSlot, "game:/msg/ShockContents.fmg", false, false));
    int32_t checked = 0;
    for (int32_t table = 14; table <= 22; ++table) {
        const CParamFile* file = GetParamManager()->GetTable(table);
        ASSERT_NE(file, nullptr) << "table " << table;
        for (int32_t i = 0; i < GetParamManager()->GetRowCount(table); ++i) {
            const CParamRowView row = GetParamManager()->GetRowViewByIndex(table, i);
            if (!row || row.S32(16) < 0 || row.U8(25) != 0)
                continue;
            ++checked;
            for (uint32_t offset : {4u, 8u, 12u})
                EXPECT_TRUE(bank->HasMessage(kScratchSlot, row.S32(offset)))
                    << "table " << table << " row " << file->GetRowId(i) << " text at " << offset;
        }
    }
    EXPECT_GT(checked, 0);
    bank->Unload(kScratchSlot);
    for (int32_t table = 14; table <= 22; ++table)
        GetParamManager()->UnloadTable(table);
}

// The action key guide grows about its fixed middle with its text: beside a
// cat, with every circle, square and triangle part that can stand together
// there, its frame and its caps stay on the screen.
TEST_F(SampleTextFitTest, TheActionKeyGuideBesideACatStaysOnTheScreen)
{
    CMessageBank* bank = GetMessageBank();
    const bool loaded = !bank->HasMessage(kKeyGuideMessageSlot, 9900);
    if (loaded) {
        ASSERT_TRUE(
            bank->Load(GetHeap(kHeapGameResource), kKeyGuideMessageSlot, "game:/msg/KeyGuide.fmg", false, false));
    }
    ASSERT_NE(g_menuManager->SelectSet("System"), nullptr);
    g_menuManager->OpenLayout("guide_fit", CActionKeyGuide::kLayoutName, 0);
    CLayoutDialog* guide = DialogFindSubDialog(g_menuManager->FindLayout("guide_fit"), "Action_Key_Guide");
    ASSERT_NE(guide, nullptr);
    // The left cap, the middle and the right cap.
    const char* const names[3] = {"window_L", "window_C", "window_R"};
    float rects[3][4];
    for (int i = 0; i < 3; ++i) {
        CLayoutControl* item = DialogFindItem(guide, names[i]);
        ASSERT_NE(item, nullptr) << names[i];
        item->GetRect(rects[i]);
    }
    const float(&left)[4] = rects[0];
    const float(&right)[4] = rects[2];
    const float middle = (rects[1][0] + rects[1][2]) * 0.5f;
    // Talk or carry (or put the carried cat down), lift, put down or feed, and
    // the cat's menu.
    for (const int32_t circle : {0, 1, 5, 6})
        for (const int32_t square : {0, 4, 5, 6})
            for (const int32_t triangle : {0, 1}) {
                ActionKeyGuideReset();
                ActionKeyGuideSet59(circle);
                ActionKeyGuideSet60(square);
                ActionKeyGuideSet61(triangle);
                const float half =
                    static_cast<float>(CActionKeyGuide::FrameWidth(ActionKeyGuideTextLength(), 12)) * 0.5f;
                EXPECT_GE(middle - half - (left[2] - left[0]), 0.0f) << circle << " " << square << " " << triangle;
                EXPECT_LE(middle + half + (right[2] - right[0]), 480.0f) << circle << " " << square << " " << triangle;
            }
    ActionKeyGuideReset();
    g_menuManager->CloseLayout("guide_fit", 1, true);
    if (loaded)
        bank->Unload(kKeyGuideMessageSlot);
}

}  // namespace

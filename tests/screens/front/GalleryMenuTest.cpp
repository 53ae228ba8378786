/*
 * Runs the gallery on five parameter rows and checks the picture viewer, the staff roll and the
 * way out. UI value 107 carries the id of the row being viewed and is -1 when none is. The menu
 * music, number 24, stops for a staff roll and when the gallery is removed, so its number tells
 * which part is in control. The task manager has to exist before the screen opens and outlive it,
 * because a test updates it to carry the staff roll to its end.
 */
#include "screens/front/GalleryMenu.h"

#include "app/core/TaskManager.h"
#include "gamedata/records/GalleryUnlockRecord.h"
#include "menu/MenuGalleryGrid.h"
#include "screens/front/StaffRollSequence.h"
#include "screens/village/ShopTestSupport.h"
#include "sound/GameSound.h"

#include <string>

namespace {

using shoptest::TextOf;

// Group 1 holds three pictures (rows 10..12, the second without a picture),
// group 2 the staff roll (13) and a locked picture (14).
class GalleryMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        RegisterLayout("Title", "Title.drb", 3, shoptest::ReadSource("Title.drb.txt"));
        CParamWriter rows;
        const int32_t numbers[] = {1, -1, 3, 1, 5};
        const uint8_t kinds[] = {0, 0, 0, 2, 0};
        // Each row is 24 bytes: group at 0, picture number at 4, title message at 12, description
        // at 16 and kind at 20, where 2 is a staff roll. For i = 2 this is row 12: group 1,
        // picture 3, title 302 "Third".
        for (int32_t i = 0; i < 5; ++i)
            rows.AddRow(uint32_t(10 + i), CParamRowBuilder(24)
                                              .S32(0, i < 3 ? 1 : 2)
                                              .S32(4, numbers[i])
                                              .S32(8, -1)
                                              .S32(12, 300 + i)
                                              .S32(16, 400)
                                              .U8(20, kinds[i])
                                              .Bytes());
        m_params.Attach(79, rows);
        Boot();
        LoadMessages(17, {{1, "Cats"},
                          {2, "Rolls"},
                          {201, "Locked"},
                          {300, "First"},
                          {301, "Second"},
                          {302, "Third"},
                          {303, "Roll"},
                          {400, "About"}});
        CGalleryUnlockRecord& unlocked = GetGameData()->GetGalleryUnlockRecord();
        unlocked.ClearAll();
        // Row 14 is left out and so stays locked after ClearAll.
        for (const int32_t id : {10, 11, 12, 13})
            unlocked.SetUnlocked(id, true);
        CTaskManager::Create();
        m_gallery = Open<CGalleryMenu>(91);
        Press(0);
    }
    void TearDown() override
    {
        if (m_menu != nullptr) {
            m_menu->OnRemove();
            DeleteInHeap(m_menu);
            m_menu = nullptr;
        }
        CTaskManager::Destroy();
        ShopTest::TearDown();
    }
    // Into the group, the cursor on its index-th entry, chosen.
    void Choose(int32_t group, int32_t index)
    {
        // Groups count from 1 and the cursor starts on the first, so group 2 takes one kDown;
        // index counts from 0.
        for (int32_t i = 1; i < group; ++i)
            Press(menupad::kDown);
        Press(menupad::kDecide);
        for (int32_t i = 0; i < index; ++i)
            Press(menupad::kDown);
        Press(menupad::kDecide);
        Press(0);
    }
    static std::string Viewer(const char* item)
    {
        const char* text = TextOf(DialogFindItem(g_menuManager->FindLayout(CGalleryMenu::kViewerName), item));
        return text != nullptr ? text : "";
    }

    CGalleryMenu* m_gallery = nullptr;
};

TEST_F(GalleryMenuTest, APictureOpensTheViewerAndRWrapsToTheFirst)
{
    EXPECT_EQ(GetMenuBgmNumber(), 24);
    ASSERT_NE(m_gallery->GetGrid(), nullptr);
    // Index 2 of group 1 is row 12, the group's last picture.
    Choose(1, 2);
    ASSERT_TRUE(m_gallery->IsViewing());
    EXPECT_EQ(UiValueGet(107), 12);
    EXPECT_EQ(Viewer("txt"), "Third");
    EXPECT_EQ(Viewer("Data_No"), "3");

    // R past the last picture comes round to the first.
    Press(menupad::kR);
    EXPECT_EQ(UiValueGet(107), 10);
    EXPECT_EQ(Viewer("txt"), "First");
    EXPECT_EQ(Viewer("Data_No"), "1");
    // One more: an entry without a picture shows its text only.
    Press(menupad::kR);
    EXPECT_EQ(Viewer("txt"), "Second");
    EXPECT_EQ(m_gallery->GetPictureNumber(), -1);
    // Two steps back from index 1 pass index 0 and wrap to index 2, and the grid's cursor follows
    // the viewer.
    Press(menupad::kL);
    Press(menupad::kL);
    EXPECT_EQ(Viewer("Data_No"), "3");
    EXPECT_EQ(m_gallery->GetGrid()->GetCursor(), 2);

    // Closing the viewer removes its layout as well as clearing value 107.
    Press(menupad::kCancel);
    EXPECT_EQ(UiValueGet(107), -1);
    EXPECT_EQ(g_menuManager->FindLayout(CGalleryMenu::kViewerName), nullptr);
    EXPECT_FALSE(m_gallery->IsViewing());
}

TEST_F(GalleryMenuTest, AStaffRollEntryStartsTypeZeroAndTheMusicComesBack)
{
    Choose(2, 0);
    ASSERT_NE(m_gallery->GetStaffRoll(), nullptr);
    EXPECT_EQ(m_gallery->GetStaffRoll()->GetType(), 0);
    EXPECT_TRUE(m_gallery->GetStaffRoll()->IsSkippable());
    // The menu music is off while the roll is on.
    EXPECT_EQ(GetMenuBgmNumber(), -1);
    // Without its files the roll ends by itself; the grid takes over again.
    for (int32_t i = 0; i < 20 && m_gallery->GetStaffRoll() != nullptr; ++i) {
        // The roll needs the task manager's update as well as the screen's frame. The loop's limit
        // of 20 turns a roll that never ends into a failed check, not a hang.
        g_taskManager->Update(kDt);
        Press(0);
    }
    EXPECT_EQ(m_gallery->GetStaffRoll(), nullptr);
    EXPECT_EQ(UiValueGet(107), -1);
    EXPECT_EQ(GetMenuBgmNumber(), 24);
}

TEST_F(GalleryMenuTest, CancelOnTheGroupsEndsTheGallery)
{
    Press(menupad::kCancel);
    // Value 108 reports the exit at once; the screen finishes in the frames after it.
    EXPECT_EQ(UiValueGet(108), 1);
    Press(0);
    Press(0);
    EXPECT_TRUE(m_gallery->IsFinished());
    // Called here by hand because the flag and the music are cleared on removal, and TearDown
    // would be too late to check them.
    m_gallery->OnRemove();
    EXPECT_EQ(UiFlagGet(91), 0);
    EXPECT_EQ(GetMenuBgmNumber(), -1);
}

}  // namespace

/*
 * Opens the download screen over a hand-built catalogue and checks when a quest's picture shows
 * and what cancel does at each level. The fixture lends its own groups and quests to the
 * catalogue's working list, so that list must let go of them before it is released. UI flag 90
 * keeps the screen open: a cancel on the categories only reports a result, and the screen finishes
 * once the flag is cleared.
 */
#include "screens/front/DownloadContentsMenu.h"

#include "gamedata/records/DlcCatalog.h"
#include "menu/MenuDownloadList.h"
#include "screens/village/ShopTestSupport.h"

namespace {

// A catalogue of one category of two quests; quest 0's picture is there,
// quest 1's never arrives.
class DownloadContentsMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        RegisterLayout("Title", "Title.drb", 3, shoptest::ReadSource("Title.drb.txt"));
        Boot();
        CDlcCatalog& catalog = GetGameData()->GetDlcCatalog();
        ASSERT_TRUE(catalog.CreateList());
        m_list = catalog.GetList();
        // The last number selects the image entry: 3 leads to images[3] and to the name
        // "DLC_IMAGE_0003".
        m_quests[0] = {9711, "Mushrooms", "Ten mushrooms.", 3};
        m_quests[1] = {9712, "River fish", "Three fish.", 800};
        m_groups[0] = {2, m_quests, "Quests"};
        m_list->groups = m_groups;
        m_list->groupCount = 1;
        // A size above 0 marks this picture as arrived; nothing sets one for quest 1.
        m_list->images[3].size = 10;
        UiFlagSet(90, 1);
        m_screen = Open<CDownloadContentsMenu>(90);
        Press(0);
    }
    void TearDown() override
    {
        if (m_menu != nullptr) {
            m_menu->OnRemove();
            DeleteInHeap(m_menu);
            m_menu = nullptr;
        }
        // The groups are the fixture's own, not the catalogue's to free.
        if (m_list != nullptr) {
            m_list->groups = nullptr;
            m_list->groupCount = 0;
            GetGameData()->GetDlcCatalog().ReleaseList();
        }
        ShopTest::TearDown();
    }
    bool PictureShown() const
    {
        // Drawing comes first, so the visibility read is that of the current state.
        m_screen->Draw();
        CLayoutControl* picture = DialogFindItem(g_menuManager->FindLayout(CDownloadContentsMenu::kLayoutName), "BG");
        return picture != nullptr && picture->IsVisible();
    }

    CDlcCatalog::WorkingList* m_list = nullptr;
    CDlcCatalog::Item m_quests[2];
    CDlcCatalog::Group m_groups[1];
    CDownloadContentsMenu* m_screen = nullptr;
};

TEST_F(DownloadContentsMenuTest, TheDetailViewShowsAPictureOnlyOnceItHasArrived)
{
    ASSERT_NE(m_screen->GetList(), nullptr);
    EXPECT_FALSE(PictureShown());
    Press(menupad::kDecide);
    ASSERT_TRUE(m_screen->GetList()->IsItemMode());
    Press(0);
    EXPECT_STREQ(m_screen->GetPictureName(), "DLC_IMAGE_0003");
    EXPECT_TRUE(PictureShown());
    Press(menupad::kDown);
    Press(0);
    EXPECT_STREQ(m_screen->GetPictureName(), "");
    EXPECT_FALSE(PictureShown());
}

TEST_F(DownloadContentsMenuTest, CancelIsIgnoredUnderANoticeAndLeavesTheListOtherwise)
{
    Press(menupad::kDecide);
    ASSERT_TRUE(m_screen->GetList()->IsItemMode());
    CNoticeHandle notice;
    NoticeQueuePost(g_noticeQueue, notice, 1, 5, 1, 1, 0, 1);
    Press(menupad::kCancel);
    EXPECT_TRUE(m_screen->GetList()->IsItemMode());
    // With the notice released, flag 7 is cleared and the UI updated before cancel is tried again.
    notice.Release();
    UiFlagSet(7, 0);
    g_uiSystem->Update(kDt);

    Press(menupad::kCancel);
    // The first cancel only returns to the categories; the second sets value 88 to 2.
    EXPECT_FALSE(m_screen->GetList()->IsItemMode());
    EXPECT_NE(UiValueGet(88), 2);
    Press(menupad::kCancel);
    EXPECT_EQ(UiValueGet(88), 2);
    Press(0);
    EXPECT_FALSE(m_screen->IsFinished());
    UiFlagSet(90, 0);
    Press(0);
    EXPECT_TRUE(m_screen->IsFinished());
}

}  // namespace

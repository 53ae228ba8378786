/*
 * Checks the page that lists the culture shocks the player has met, run inside a one-page flow as
 * the game would run it. BootWith writes two shock tables with their texts, a test marks shocks as
 * met in the game's record, and Start then creates the page, which gathers and sorts its entries.
 * PressFlow feeds one button for one frame and reports the sound it caused. The tests read plates,
 * new marks, the preview model and the banner from the page and its layouts.
 */
#include "screens/village/CultureShockListPage.h"

#include "ShopTestSupport.h"

#include "gamedata/GameData.h"
#include "gamedata/records/CultureShockRecord.h"
#include "menu/MenuModelRegistry.h"
#include "save/PlayerProfile.h"

namespace {

using menutest::TestPad;

constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kTriangle = 0x40;
constexpr int32_t kSeRefused = 7;

// Page 0 is the list under test.
class ShockFlow : public CMenuPageFlow
{
public:
    // The member initialisers have already run when this body does, so the tables are filled
    // before the flow gets pointers to them; as members they live as long as the flow.
    ShockFlow() { SetTables(m_table, m_limits, 1); }
    CMenuPageBase* CreatePage(int32_t) override { return NewInHeap<CCultureShockListPage>(kHeapSystem, this); }

private:
    const MenuPageRow m_rows[1] = {{-1, 0}};
    const MenuPageRow* m_table[1] = {m_rows};
    int32_t m_limits[1] = {1};
};

// Rows: points, content text, name, description, order, emotion, G flag.
std::vector<uint8_t> ShockRow(int32_t id, int32_t order, uint8_t g = 0)
{
    // The text ids are spread by kind: row 5 has name 1005, description 2005 and content 3005, and
    // is worth 50 points.
    return CParamRowBuilder(32)
        .S32(0, id * 10)
        .S32(4, 3000 + id)
        .S32(8, 1000 + id)
        .S32(12, 2000 + id)
        .S32(16, order)
        .S32(20, 1)
        .U8(27, g)
        .Bytes();
}

class CultureShockListPageTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        m_texts0.push_back({5211, "Shocks"});
    }
    // The flow and its page go before the base fixture takes down what they were built on.
    void TearDown() override
    {
        m_flow.reset();
        shoptest::ShopTest::TearDown();
    }
    // Table 0 rows 1..count (order = 10000 - id), names for all, then the
    // game; table 1 row 5 with the G flag.
    void BootWith(int32_t count)
    {
        CParamWriter table0, table1;
        std::vector<fmg::Message> texts;
        // A higher id gets a lower order, so the list runs backwards: row 3 has order 9997 and
        // precedes row 1 with 9999.
        for (int32_t id = 1; id <= count; ++id) {
            table0.AddRow(uint32_t(id), ShockRow(id, 10000 - id));
            texts.push_back({1000 + id, "shock " + std::to_string(id)});
            texts.push_back({2000 + id, "about " + std::to_string(id)});
            texts.push_back({3000 + id, "content " + std::to_string(id)});
        }
        table1.AddRow(5, ShockRow(5, 50, 1));
        table1.AddRow(6, ShockRow(6, -1));  // no entry: negative order
        // Rows 5 and 6 of table 1 use the same name ids as those of table 0, so the names are
        // added here just when the loop has not already done so.
        if (count < 5)
            texts.push_back({1005, "shock 5"});
        if (count < 6)
            texts.push_back({1006, "shock 6"});
        LoadMessages(14, texts);
        m_params.Attach(14, table0);
        m_params.Attach(15, table1);
        // The player's Character row and the shocks' emotion: motion 7,
        // expression 3.
        CParamWriter characters, emotions;
        characters.AddRow(0, CParamRowBuilder(128).Bytes());
        // Row 1 is the emotion that ShockRow puts in every shock.
        emotions.AddRow(1, CParamRowBuilder(48).S32(0, 7).S32(4, 3).Bytes());
        m_params.Attach(2, characters);
        m_params.Attach(4, emotions);
        Boot();
    }
    static CCultureShockRecord& Record() { return GetGameData()->GetCultureShockRecord(); }
    CCultureShockListPage* Page() const { return static_cast<CCultureShockListPage*>(m_flow->GetPage(0)); }
    // Records and the player's coat must be set before this call, since the page is built during
    // these updates.
    void Start()
    {
        m_flow = std::make_unique<ShockFlow>();
        m_flow->Update(kDt);
        m_flow->Update(kDt);
    }
    // Returns the id of the sound played in this frame, or -1 for none. The play count is compared
    // because the last id alone could not tell a repeated sound from silence.
    int32_t PressFlow(uint32_t button)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        TestPad::Get().repeat[menupad::kWindowLayer] = button;
        const int32_t before = GetSePlayCount();
        m_flow->Update(kDt);
        TestPad::Get().Release();
        return GetSePlayCount() != before ? GetLastSeId() : -1;
    }
    static CLayoutDialog* List() { return LayoutFindSubDialog("Layout_ShockList", "Culture_menu_L1"); }
    // Marks and plates count from 1, unlike the entries.
    static bool MarkShown(int32_t n)
    {
        return DialogFindItem(List(), ("New_mark_" + std::to_string(n)).c_str())->IsVisible();
    }
    static const char* PlateText(int32_t n)
    {
        return shoptest::TextOf(
            DialogFindItem(DialogFindSubDialog(List(), ("moji_plate_" + std::to_string(n)).c_str()), "Item_name"));
    }

    std::unique_ptr<ShockFlow> m_flow;
};

TEST_F(CultureShockListPageTest, NoShockMetGivesOneEmptyPageThatRefuses)
{
    BootWith(3);
    Start();
    ASSERT_TRUE(Page()->IsInitialised());
    EXPECT_EQ(Page()->GetCount(), 0);
    EXPECT_STREQ(PlateText(1), "----");
    EXPECT_FALSE(LayoutFindSubElement("Layout_Culture_Shock", "Cultureshock_menu", "txt_01")->IsVisible());
    EXPECT_EQ(PressFlow(kDecide), kSeRefused);
    EXPECT_EQ(PressFlow(kTriangle), kSeRefused);
    // Cancel starts the closing; the flow need not be done in the same frame.
    PressFlow(kCancel);
    EXPECT_TRUE(m_flow->IsClosing());
}

TEST_F(CultureShockListPageTest, MetShocksAreListedByOrderWithTheirTextsAndNewMarks)
{
    BootWith(3);
    // Row 2 stays unmet. With the two below, four shocks are set, but row 6 has order -1 and is
    // dropped, which leaves three.
    for (int32_t id : {1, 3})
        Record().Set(0, id, true, false);
    Record().Set(1, 5, true, false);
    Record().Set(1, 6, true, false);
    Record().MarkViewed(0, 3);
    GameDataPlayer()->SetCoatId(4);
    Start();
    ASSERT_EQ(Page()->GetCount(), 3);
    // Orders 50 (table 1 row 5), 9997 (row 3), 9999 (row 1).
    EXPECT_STREQ(PlateText(1), "shock 5");
    EXPECT_STREQ(PlateText(2), "shock 3");
    EXPECT_STREQ(PlateText(3), "shock 1");
    EXPECT_STREQ(PlateText(4), "----");
    EXPECT_TRUE(MarkShown(1));
    EXPECT_FALSE(MarkShown(2));  // seen
    EXPECT_TRUE(MarkShown(3));
    CLayoutDialog* right = LayoutFindSubDialog("Layout_ShockList", "Cultureshock_R");
    // The cursor starts on row 5 of table 1, worth 5 * 10 = 50 points.
    EXPECT_STREQ(shoptest::TextOf(DialogFindItem(DialogFindSubDialog(right, "SP_plate_L"), "Shock_points")), "50");
    // Decide plays the shock's emotion on the preview and marks the entry
    // seen for good.
    CModelViewBase* preview = GetMenuModelRegistry()->GetView(Page()->GetPreview());
    ASSERT_NE(preview, nullptr);
    // The preview sits on its frame's screen rectangle, once: the top-level
    // frame's own rectangle.
    float frame[4];
    DialogFindItem(g_menuManager->FindLayout("Layout_ShockList"), "Kemi_Model")->GetRect(frame);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(preview->rect[i], frame[i]) << i;
    EXPECT_NE(preview->shown, 0);
    EXPECT_EQ(preview->GetFurPattern(), 4);  // the player's coat
    PressFlow(kDecide);
    // The shock's emotion is row 1, whose motion is 7.
    EXPECT_EQ(preview->GetMotionId(), 7);
    EXPECT_FALSE(MarkShown(1));
    Record().CommitViewed();
    // Moving away and back makes the page show the entry again after the commit; the mark must
    // stay off.
    PressFlow(menupad::kDown);
    PressFlow(menupad::kUp);
    EXPECT_FALSE(MarkShown(1));
}

TEST_F(CultureShockListPageTest, AFullSeenListKeepsFurtherMarks)
{
    BootWith(160);
    for (int32_t id = 1; id <= 160; ++id)
        Record().Set(0, id, true, false);
    // Ids 11 to 160 make 150 viewed marks. Ids 1 to 10 are still new, and one more mark no longer
    // fits.
    for (int32_t id = 11; id <= 160; ++id)
        Record().MarkViewed(0, id);
    Start();
    // Order 10000 - id: row 160 comes first; rows 1..10 are on the last page.
    while (Page()->GetCursor().GetPage() + 1 < Page()->GetCursor().GetPageCount())
        PressFlow(menupad::kR);
    EXPECT_STREQ(PlateText(5), "shock 1");
    EXPECT_TRUE(MarkShown(5));
    // Four moves take the cursor from the first plate to the fifth, shock 1; decide there cannot
    // record it, so its mark stays.
    for (int32_t i = 0; i < 4; ++i)
        PressFlow(menupad::kDown);
    PressFlow(kDecide);
    EXPECT_TRUE(MarkShown(5));
}

TEST_F(CultureShockListPageTest, SixHundredMetListTheFirstFiveHundredTwelveSortedByOrder)
{
    BootWith(600);
    for (int32_t id = 1; id <= 600; ++id)
        Record().Set(0, id, true, false);
    CCultureShockListPage::Entry entries[CCultureShockListPage::kMaxEntries];
    // The cut comes before the sort: ids 1 to 512 are taken in table order, then sorted, so 512
    // (order 9488) leads and 1 (order 9999) ends. Sorting first would have put 600 in front.
    ASSERT_EQ(CCultureShockListPage::BuildEntries(entries), 512);
    EXPECT_EQ(entries[0].id, 512);
    EXPECT_EQ(entries[511].id, 1);
}

TEST_F(CultureShockListPageTest, TheBannerIgnoresTriangleUntilItHasPlayedOut)
{
    BootWith(3);
    // Row 5 of table 1 carries the G flag, and as the single entry it is under the cursor when
    // triangle is pressed.
    Record().Set(1, 5, true, false);
    Start();
    ASSERT_EQ(Page()->GetCount(), 1);
    EXPECT_EQ(PressFlow(kTriangle), 23);
    EXPECT_EQ(Page()->GetBannerPhase(), 1);
    EXPECT_TRUE(LayoutFindSubDialog("Layout_Culture_Shock", "Cultureshock_G")->IsVisible());
    // Triangle again while the banner runs changes nothing.
    int32_t frames = 1;
    // The count starts at 1 for the press that began the banner, so these 19 presses and the wait
    // below add up to its whole length.
    for (; frames < 20; ++frames)
        EXPECT_NE(PressFlow(kTriangle), 23) << frames;
    while (Page()->GetBannerPhase() != 0 && frames < 200) {
        PressFlow(0);
        ++frames;
    }
    // 1.0 + 1.0 + 0.5 s at 30 frames a second, within a frame or two.
    EXPECT_NEAR(frames, 75, 3);
    EXPECT_TRUE(LayoutFindSubDialog("Layout_Culture_Shock", "Cultureshock_menu")->IsVisible());
    EXPECT_EQ(PressFlow(kTriangle), 23);
}

class CultureShockListWithoutLayoutTest : public CultureShockListPageTest
{
protected:
    // The outer dialog exists but has none of the sub-dialogs the page looks up.
    std::string VillageSource() override { return "dialog Layout_ShockList rect=0,0,10,10\n"; }
};

TEST_F(CultureShockListWithoutLayoutTest, AMissingListClosesTheFlow)
{
    BootWith(1);
    Start();
    // Start has already run two updates; two more are enough for the flow to end by itself.
    m_flow->Update(kDt);
    m_flow->Update(kDt);
    EXPECT_TRUE(m_flow->IsDone());
}

}  // namespace

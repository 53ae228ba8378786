/*
 * Steps the friendship gauge frame by frame over the sample disc's village layout and reads the
 * results back from the layout's own texts and rectangles. The fixture puts the start and end
 * counts in UI values 43 and 44, raises flag 40 and creates the menu, which then waits until value
 * 46 becomes 1. From there the count runs, holds its last number and lowers flag 40. Time passes
 * for the menu only when a test calls Update.
 */
#include "screens/village/FriendshipGaugeMenu.h"

#include "foundation/memory/HeapAlloc.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"

#include <fstream>
#include <sstream>

namespace {

constexpr float kDt = 1.0f / 30;

// A file that can't be opened gives an empty string and no error here, so a wrong path first shows
// in what is built from the text.
std::string ReadSource(const char* name)
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Falls back to "" at every missing link, so a lost part fails a comparison and atoi in the
// counting loop never gets a null pointer.
const char* TextOf(const CLayoutControl* item)
{
    const CLayoutShape* shape = item != nullptr ? item->GetShape() : nullptr;
    const char* text = shape != nullptr ? shape->GetDisplayText() : nullptr;
    return text != nullptr ? text : "";
}

// The sample disc's "Village_FE3" with the level names 900..909.
class FriendshipGaugeMenuTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        menutest::MenuTest::SetUp();
        RegisterLayout("Village", "Village.drb", 1, ReadSource("Village.drb.txt"));
        std::vector<fmg::Message> levels;
        for (int32_t i = 0; i < 10; ++i)
            levels.push_back({900 + i, "L" + std::to_string(i)});
        LoadMessages(0, levels);
    }
    void TearDown() override
    {
        // Open creates the menu by hand, so it is removed and deleted by hand, before the base
        // fixture goes.
        if (m_menu != nullptr) {
            m_menu->OnRemove();
            DeleteInHeap(m_menu);
        }
        menutest::MenuTest::TearDown();
    }
    CFriendshipGaugeMenu* Open(int32_t from, int32_t to)
    {
        UiValueSet(43, from);
        UiValueSet(44, to);
        // 7 is neither the 0 of waiting nor the 1 that starts the count, so a test can tell
        // whether the menu wrote the value.
        UiValueSet(46, 7);
        UiFlagSet(40, 1);
        m_menu = NewInHeap<CFriendshipGaugeMenu>(kHeapGameResource);
        m_menu->Update(kDt);
        return m_menu;
    }
    static CLayoutControl* Item(const char* name) { return LayoutFindSubElement("Village_FE3", "Friend", name); }
    static float BarWidth()
    {
        float rect[4] = {};
        Item("Friend_gage")->GetRect(rect);
        return rect[2] - rect[0];
    }

    CFriendshipGaugeMenu* m_menu = nullptr;
};

TEST_F(FriendshipGaugeMenuTest, CountsFortyToOneHundredTwentyInTwoSecondsThenHoldsAndCloses)
{
    CFriendshipGaugeMenu* gauge = Open(40, 120);
    ASSERT_NE(Item("Friend_gage"), nullptr);
    const float fullWidth = 168;
    EXPECT_STREQ(TextOf(Item("num2")), "40");
    EXPECT_STREQ(TextOf(Item("num")), "L0");
    EXPECT_EQ(UiValueGet(46), 0);
    // Waits for the field's start.
    for (int32_t i = 0; i < 30; ++i)
        gauge->Update(kDt);
    EXPECT_TRUE(gauge->IsWaiting());
    UiValueSet(46, 1);
    // 80 points in two seconds make 1.33 a frame. The first update takes the start signal, the
    // second counts: 41.33 shows as 41.
    gauge->Update(kDt);
    gauge->Update(kDt);
    EXPECT_STREQ(TextOf(Item("num2")), "41");

    // Starts at 1 for the step counted above; -1 means the level has not been seen yet.
    int32_t frames = 1, levelOneAt = -1, levelTwoAt = -1;
    while (gauge->IsCounting() && frames < 200) {
        gauge->Update(kDt);
        ++frames;
        const int32_t shown = std::atoi(TextOf(Item("num2")));
        if (gauge->GetLevel() == 1 && levelOneAt < 0)
            levelOneAt = shown;
        if (gauge->GetLevel() == 2 && levelTwoAt < 0)
            levelTwoAt = shown;
    }
    // Two seconds of frames, give or take the last one.
    EXPECT_NEAR(frames, 60, 1);
    // The level moves on the frame the count reaches its threshold.
    EXPECT_TRUE(levelOneAt >= 50 && levelOneAt <= 52) << levelOneAt;
    // A step of 1.33 can carry the count past the threshold, hence a range and not one number.
    EXPECT_TRUE(levelTwoAt >= 115 && levelTwoAt <= 117) << levelTwoAt;
    EXPECT_STREQ(TextOf(Item("num")), "L2");
    EXPECT_STREQ(TextOf(Item("num2")), "120");
    // 168 * 120 / 999 is about 20.18 pixels.
    EXPECT_NEAR(BarWidth(), fullWidth * 120 / 999, 0.01f);

    int32_t hold = 0;
    while (UiFlagGet(40) == 1 && hold < 100) {
        gauge->Update(kDt);
        ++hold;
    }
    // 0.8 seconds and one frame are 25 frames; the tolerance accepts 24 to 26.
    EXPECT_NEAR(hold * kDt, 0.8f + kDt, 1.5f * kDt);
    EXPECT_TRUE(gauge->IsFinished());
    EXPECT_EQ(g_menuManager->FindLayout("Village_FE3"), nullptr);
}

TEST_F(FriendshipGaugeMenuTest, EqualValuesCloseWithoutTheLayout)
{
    CFriendshipGaugeMenu* gauge = Open(300, 300);
    EXPECT_EQ(g_menuManager->FindLayout("Village_FE3"), nullptr);
    gauge->Update(kDt);
    EXPECT_TRUE(gauge->IsFinished());
    EXPECT_EQ(UiFlagGet(40), 0);
    EXPECT_EQ(UiValueGet(46), 7);
}

TEST_F(FriendshipGaugeMenuTest, TheBarFillsToNineNinetyNineAndTheStarsCountThousands)
{
    struct Case
    {
        int32_t shown;
        float ratio;
        int32_t stars;
    };
    // 9998 gives nine stars and a remainder of 998. 9999 is the exception: a full bar and already
    // ten stars. Beyond it the bar stays empty and the stars stop at ten.
    const Case cases[] = {{0, 0, 0},     {999, 1, 0},    {1000, 0, 1},  {9998, 998 / 999.0f, 9},
                          {9999, 1, 10}, {10000, 0, 10}, {25000, 0, 10}};
    for (const Case& c : cases) {
        EXPECT_NEAR(CFriendshipGaugeMenu::BarRatio(c.shown), c.ratio, 1e-6f) << c.shown;
        EXPECT_EQ(CFriendshipGaugeMenu::StarCount(c.shown), c.stars) << c.shown;
    }
    // The layout shows what the count ends on.
    CFriendshipGaugeMenu* gauge = Open(990, 1000);
    UiValueSet(46, 1);
    gauge->Update(kDt);
    for (int32_t i = 0; i < 80 && gauge->IsCounting(); ++i)
        gauge->Update(kDt);
    EXPECT_EQ(gauge->GetLevel(), 10);
    EXPECT_STREQ(TextOf(Item("num2")), "1000");
    EXPECT_NEAR(BarWidth(), 0, 0.01f);
    EXPECT_TRUE(Item("star_Icon_1")->IsVisible());
    EXPECT_FALSE(Item("star_Icon_2")->IsVisible());
}

}  // namespace

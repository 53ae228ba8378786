/*
 * Plays the culture shock popup frame by frame against the sample "System" layout, with small
 * parameter tables and messages made for the test. A test pushes a table number and row id into
 * the queue, and Step then updates the popup first and the UI second, noting sounds in between.
 * StepsUntilLeaving repeats this until the popup's step changes, which lets tests both walk
 * through the sequence and measure its timing. Frames last 1/30 s, so 30 of them make one second.
 */
#include "menu/CultureShockNotice.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameDataTestParams.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuTestSupport.h"
#include "menu/CultureShockQueue.h"
#include "sound/SePlayer.h"
#include "village/HoldMask.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

constexpr float kDt = 1.0f / 30;

// The path is relative to the test data directory. A file that cannot be opened gives an empty
// string and no error here.
std::string ReadSource(const char* name)
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample disc's "System" set; table 3 (items) holds row 7 (12 points,
// text 500) and row 8 (special, 30 points, text 501), table 4 row 9 without
// a message.
class CultureShockNoticeTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        menutest::MenuTest::SetUp();
        RegisterLayout("System", "System.drb", 0, ReadSource("System.drb.txt"));
        LoadMessages(14, {{500, "Cats sleep in boxes"}, {501, "Cats own the moon"}});
        m_params.Create();
        CParamWriter items;
        // Offset 0 holds the points, offset 4 the message id, and a 1 in the byte at offset 27
        // marks the row as special.
        items.AddRow(7, CParamRowBuilder(32).S32(0, 12).S32(4, 500).Bytes());
        items.AddRow(8, CParamRowBuilder(32).S32(0, 30).S32(4, 501).U8(27, 1).Bytes());
        m_params.Attach(14 + 3, items);
        // Tables are attached at 14 plus the number used in Push, so 3 becomes 17 and 4 becomes
        // 18.
        CParamWriter common;
        // Message 999 is left out of LoadMessages on purpose, so this row has points but no text.
        common.AddRow(9, CParamRowBuilder(32).S32(0, 5).S32(4, 999).Bytes());
        m_params.Attach(14 + 4, common);
        ASSERT_TRUE(CultureShockQueueCreate());
        m_notice = NewInHeap<CCultureShockNotice>(kHeapGameResource);
        ASSERT_NE(m_notice, nullptr);
    }
    void TearDown() override
    {
        m_notice->OnRemove();
        DeleteInHeap(m_notice);
        // One test has already destroyed the queue by the time it gets here, so this call must
        // cope with there being none.
        CultureShockQueueDestroy();
        m_params.Destroy();
        menutest::MenuTest::TearDown();
    }
    // One frame of the popup and the UI; the sounds it played are kept.
    void Step()
    {
        // The count tells whether Update played anything, since the last id alone would not show a
        // repeat of the same sound. Only the last id of an Update is kept, and sounds from Frame
        // are not noted.
        const int32_t before = GetSePlayCount();
        m_notice->Update(kDt);
        if (GetSePlayCount() != before)
            m_sounds.insert(GetLastSeId());
        Frame(kDt);
    }
    // Frames until the step changes (at most n).
    int32_t StepsUntilLeaving(int32_t step, int32_t n = 120)
    {
        int32_t frames = 0;
        while (m_notice->GetStep() == step && frames < n) {
            Step();
            ++frames;
        }
        return frames;
    }
    static CLayoutDialog* Layout() { return g_menuManager->FindLayout(CCultureShockNotice::kLayoutName); }
    // Gives null if the text item is missing; points and message text are both read from this one
    // item.
    static const char* ShownText()
    {
        CLayoutDialog* menu = LayoutFindSubDialog(CCultureShockNotice::kLayoutName, "Cultureshock_menu");
        CLayoutControl* text = DialogFindItem(menu, "txt_01");
        return text != nullptr ? text->GetShape()->GetDisplayText() : nullptr;
    }

    GameDataTestParams m_params;
    CCultureShockNotice* m_notice = nullptr;
    std::set<int32_t> m_sounds;
};

TEST_F(CultureShockNoticeTest, WaitsWithoutAQueueOrANoticeOrWhileNotAllowed)
{
    // Two frames are enough for a queued notice to reach the banner in the other tests, so staying
    // in the wait step here means that nothing was started.
    Step();
    Step();
    EXPECT_EQ(m_notice->GetStep(), CCultureShockNotice::kStepWait);
    EXPECT_EQ(Layout(), nullptr);
    GetCultureShockQueue()->Push(3, 7);
    m_notice->SetAllowed(0);
    Step();
    EXPECT_EQ(m_notice->GetStep(), CCultureShockNotice::kStepWait);
    CultureShockQueueDestroy();
    m_notice->SetAllowed(1);
    Step();
    EXPECT_EQ(m_notice->GetStep(), CCultureShockNotice::kStepWait);
}

TEST_F(CultureShockNoticeTest, PlaysBannerTextThenPointsAndReenablesTheQueue)
{
    CCultureShockQueue* queue = GetCultureShockQueue();
    queue->Push(3, 7);
    Step();
    Step();
    ASSERT_EQ(m_notice->GetStep(), CCultureShockNotice::kStepBanner);
    ASSERT_NE(Layout(), nullptr);
    // The queue is empty but still busy: the popup has taken the notice out and keeps the queue
    // disabled while it plays.
    EXPECT_TRUE(queue->IsBusy());
    EXPECT_EQ(queue->GetCount(), 0);
    EXPECT_TRUE(m_sounds.count(23));
    EXPECT_TRUE(LayoutFindSubDialog(CCultureShockNotice::kLayoutName, "Cultureshock_FE_set")->IsVisible());
    EXPECT_FALSE(LayoutFindSubDialog(CCultureShockNotice::kLayoutName, "Cultureshock_G")->IsVisible());

    // Banner 1 s, fade 1 s, then 0.5 s before the text.
    EXPECT_NEAR(StepsUntilLeaving(CCultureShockNotice::kStepBanner), 31, 1);
    StepsUntilLeaving(CCultureShockNotice::kStepBannerOut);
    StepsUntilLeaving(CCultureShockNotice::kStepText);
    EXPECT_STREQ(ShownText(), "Cats sleep in boxes");
    EXPECT_TRUE(LayoutFindSubDialog(CCultureShockNotice::kLayoutName, "Cultureshock_menu")->IsVisible());
    EXPECT_FALSE(LayoutFindSubDialog(CCultureShockNotice::kLayoutName, "Cultureshock_FE_set")->IsVisible());
    StepsUntilLeaving(CCultureShockNotice::kStepTextHold);
    StepsUntilLeaving(CCultureShockNotice::kStepPoints);
    // rfind with position 0 tests only the start of the string, so whatever the layout's text adds
    // after the 12 points does not matter.
    EXPECT_EQ(std::string(ShownText()).rfind("12", 0), 0u) << ShownText();
    EXPECT_TRUE(m_sounds.count(11));
    EXPECT_TRUE(m_sounds.count(13));
    StepsUntilLeaving(CCultureShockNotice::kStepPointsHold);
    StepsUntilLeaving(CCultureShockNotice::kStepNext);
    EXPECT_EQ(m_notice->GetStep(), CCultureShockNotice::kStepWait);
    // The popup is already waiting again, but the layout is only expected to be gone after one
    // more UI frame.
    Frame();
    EXPECT_EQ(Layout(), nullptr);
    EXPECT_FALSE(queue->IsBusy());
    // A rare-free row never sounds 1516.
    EXPECT_FALSE(m_sounds.count(1516));
    EXPECT_FALSE(m_notice->WasSoundPlayed());
}

TEST_F(CultureShockNoticeTest, ASpecialRowShowsItsBannerAndSoundsOnceAfterHalfASecond)
{
    GetCultureShockQueue()->Push(3, 8);
    Step();
    Step();
    EXPECT_TRUE(m_notice->IsSpecial());
    EXPECT_TRUE(LayoutFindSubDialog(CCultureShockNotice::kLayoutName, "Cultureshock_G")->IsVisible());
    // Half a second is 15 frames. After 14 more frames the sound must still be missing, and after
    // 17 it must have played, which brackets the moment without fixing the exact frame.
    for (int32_t i = 0; i < 14; ++i)
        Step();
    EXPECT_FALSE(m_sounds.count(1516));
    for (int32_t i = 0; i < 3; ++i)
        Step();
    EXPECT_TRUE(m_sounds.count(1516));
    EXPECT_TRUE(m_notice->WasSoundPlayed());
}

TEST_F(CultureShockNoticeTest, NoticesQueuedWhileOnePlaysFollowWithoutReopening)
{
    CCultureShockQueue* queue = GetCultureShockQueue();
    queue->Push(3, 7);
    Step();
    Step();
    CLayoutDialog* layout = Layout();
    // Queued during the banner: a missing row, a table past the nine, then a
    // row whose message is missing.
    queue->Push(3, 70);
    queue->Push(9, 7);
    queue->Push(4, 9);
    StepsUntilLeaving(CCultureShockNotice::kStepBanner);
    StepsUntilLeaving(CCultureShockNotice::kStepBannerOut);
    StepsUntilLeaving(CCultureShockNotice::kStepText);
    StepsUntilLeaving(CCultureShockNotice::kStepTextHold);
    StepsUntilLeaving(CCultureShockNotice::kStepPoints);
    StepsUntilLeaving(CCultureShockNotice::kStepPointsHold);
    // 0.5 s after the points: the next text, in the same layout.
    EXPECT_NEAR(StepsUntilLeaving(CCultureShockNotice::kStepNext), 16, 1);
    EXPECT_EQ(m_notice->GetStep(), CCultureShockNotice::kStepTextHold);
    // The same pointer as before shows that the layout stayed open between the two notices.
    EXPECT_EQ(Layout(), layout);
    EXPECT_EQ(queue->GetCount(), 0);
    ASSERT_NE(ShownText(), nullptr);
    // With no message for the row, the popup must show some other text and not keep the one from
    // the previous notice.
    EXPECT_STRNE(ShownText(), "Cats sleep in boxes");
    EXPECT_GT(std::string(ShownText()).size(), 0u);
    StepsUntilLeaving(CCultureShockNotice::kStepTextHold);
    StepsUntilLeaving(CCultureShockNotice::kStepPoints);
    EXPECT_EQ(std::string(ShownText()).rfind("5", 0), 0u) << ShownText();
    StepsUntilLeaving(CCultureShockNotice::kStepPointsHold);
    StepsUntilLeaving(CCultureShockNotice::kStepNext);
    EXPECT_EQ(m_notice->GetStep(), CCultureShockNotice::kStepWait);
    EXPECT_FALSE(queue->IsBusy());
}

TEST_F(CultureShockNoticeTest, TheHoldMaskFreezesThePopup)
{
    GetCultureShockQueue()->Push(3, 7);
    Step();
    Step();
    SeHoldAdd(kHoldPause);
    // The 90 frames last 3 s, three times the banner's length. The banner still needs its full
    // second afterwards, so held time is not counted.
    for (int32_t i = 0; i < 90; ++i)
        Step();
    EXPECT_EQ(m_notice->GetStep(), CCultureShockNotice::kStepBanner);
    SeHoldRemove(kHoldPause);
    EXPECT_NEAR(StepsUntilLeaving(CCultureShockNotice::kStepBanner), 31, 1);
}

TEST_F(CultureShockNoticeTest, ANoticeWithoutARowNeverOpensThePopup)
{
    GetCultureShockQueue()->Push(3, 70);
    GetCultureShockQueue()->Push(12, 7);
    Step();
    Step();
    EXPECT_EQ(m_notice->GetStep(), CCultureShockNotice::kStepWait);
    EXPECT_EQ(Layout(), nullptr);
    // Not busy means that both unusable notices were taken out and that the queue was not left
    // disabled.
    EXPECT_FALSE(GetCultureShockQueue()->IsBusy());
}

}  // namespace

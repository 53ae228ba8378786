#include "screens/front/TitleMenuTask.h"

#include "app/flow/GameFlowRequests.h"
#include "graphics/FadeSet.h"
#include "menu/MenuTestSupport.h"
#include "menu/FlagScreen.h"
#include "platform/host/ParentModule.h"
#include "screens/front/LogoScreen.h"

namespace {

using menutest::TestPad;

constexpr float kFrame = 1.0f / 30.0f;
bool s_stick = true;

// The title top-level screen made by the overlay manager for flag 4, its
// logo screen and the test screens in place of the title and new-game screens, with the
// notice queue answering through UI value 92 as the message box would.
class TitleFrontTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(CreateFadeSet(), nullptr);
        s_stick = true;
        CTitleMenuTask::SetMemoryStickQuery([] { return s_stick; });
        COverlayManager::SetScreenMaker(4, &MakeTitleMenuTask);
        plat::GetParentModuleShared().parentDownloadRequest = 0;
        g_gameFlowRequests = GameFlowRequests{};
    }
    void TearDown() override
    {
        UiFlagSet(4, 0);
        Frames(2);
        CTitleMenuTask::SetMemoryStickQuery(nullptr);
        plat::GetParentModuleShared().parentDownloadRequest = 0;
        DestroyFadeSet();
        MenuTest::TearDown();
    }
    void Step()
    {
        Frame(kFrame);
        GetFadeSet()->Update(kFrame);
    }
    void Steps(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            Step();
    }
    // The title as the title sequence begins it.
    CTitleMenuTask* Begin()
    {
        UiValueSet(92, -1);
        UiFlagSet(4, 1);
        UiFlagSet(76, 1);
        Step();
        return static_cast<CTitleMenuTask*>(g_overlayManager->GetScreen(4));
    }
    // The message id of the notice on show, -1 when none.
    static int32_t ShownNotice()
    {
        const int32_t current = g_noticeQueue->GetCurrent();
        return current >= 0 ? g_noticeQueue->EntryAt(current).messageId : -1;
    }
    // The box's answer for two frames, then no answer (as a new box starts).
    void Answer(int32_t answer)
    {
        UiValueSet(92, answer);
        Steps(2);
        UiValueSet(92, -1);
    }
};

TEST_F(TitleFrontTest, FirstStartShowsTheNoticesForTheStick)
{
    struct Case
    {
        bool stick;
        std::vector<int32_t> notices;
    };
    for (const Case& c : {Case{true, {1006}}, Case{false, {1006, 1000}}}) {
        s_stick = c.stick;
        CTitleMenuTask* title = Begin();
        ASSERT_NE(title, nullptr);
        Steps(2);
        EXPECT_EQ(UiFlagGet(82), 1);
        for (int32_t notice : c.notices) {
            EXPECT_EQ(ShownNotice(), notice);
            EXPECT_EQ(title->GetLogoScreen(), nullptr);  // no logo while a notice is up
            Answer(1);                                   // cancel keeps it waiting
            EXPECT_EQ(ShownNotice(), notice);
            Answer(0);
            Step();
        }
        EXPECT_EQ(UiFlagGet(82), 0);
        ASSERT_NE(title->GetLogoScreen(), nullptr);
        EXPECT_GT(TestPad::Get().enabled[menupad::kWindowLayer], 0);
        UiFlagSet(4, 0);
        UiFlagSet(76, 0);
        Steps(2);
        EXPECT_EQ(g_overlayManager->GetScreen(4), nullptr);
    }
}

TEST_F(TitleFrontTest, ADownloadRequestSkipsNoticesAndLogosWithAStickAndIsDroppedWithout)
{
    plat::GetParentModuleShared().parentDownloadRequest = 1;
    CTitleMenuTask* title = Begin();
    Step();
    EXPECT_EQ(ShownNotice(), -1);
    EXPECT_EQ(title->GetLogoScreen(), nullptr);
    ASSERT_NE(title->GetTitleScreen(), nullptr);
    EXPECT_EQ(UiFlagGet(76), 0);
    EXPECT_EQ(plat::GetParentModuleShared().parentDownloadRequest, 1);  // for the title screen
    UiFlagSet(4, 0);
    UiFlagSet(77, 0);
    Steps(2);

    s_stick = false;
    plat::GetParentModuleShared().parentDownloadRequest = 1;
    title = Begin();
    Steps(2);
    EXPECT_EQ(plat::GetParentModuleShared().parentDownloadRequest, 0);
    EXPECT_EQ(ShownNotice(), 1000);
    Answer(0);
    Step();
    EXPECT_NE(title->GetLogoScreen(), nullptr);
}

TEST_F(TitleFrontTest, BackFromAGameThereIsNoNotice)
{
    g_gameFlowRequests.returnedToTitle = 1;
    CTitleMenuTask* title = Begin();
    Step();
    EXPECT_EQ(ShownNotice(), -1);
    EXPECT_EQ(g_gameFlowRequests.returnedToTitle, 0);
    EXPECT_NE(title->GetLogoScreen(), nullptr);
}

TEST_F(TitleFrontTest, TheLogosRunTenSecondsThenTheTitleReplacesThem)
{
    g_gameFlowRequests.returnedToTitle = 1;
    CTitleMenuTask* title = Begin();
    Step();
    ASSERT_NE(title->GetLogoScreen(), nullptr);
    int32_t frames = 0;
    for (; frames < 600 && UiFlagGet(77) == 0; ++frames) {
        if (frames == 60)
            TestPad::Get().pressed[menupad::kWindowLayer] = CLogoScreen::kStart;  // first logo: ignored
        Step();
    }
    // 1 + 3 + 1 s a logo, and a frame or two at each wait.
    EXPECT_GE(frames, 300);
    EXPECT_LT(frames, 320);
    EXPECT_EQ(UiFlagGet(76), 0);
    EXPECT_EQ(UiFlagGet(78), 0);
    EXPECT_TRUE(IsFadeCovered(0));
    Step();
    EXPECT_EQ(title->GetLogoScreen(), nullptr);
    ASSERT_NE(title->GetTitleScreen(), nullptr);
}

TEST_F(TitleFrontTest, StartDuringTheSecondLogoEndsItInTheSameUpdate)
{
    g_gameFlowRequests.returnedToTitle = 1;
    CTitleMenuTask* title = Begin();
    Step();
    ASSERT_NE(title->GetLogoScreen(), nullptr);
    // Past the first logo (1 + 3 + 1 s) and into the second's fade-in.
    Steps(160);
    ASSERT_EQ(UiFlagGet(77), 0);
    ASSERT_GE(title->GetLogoScreen()->Step(), 4);
    TestPad::Get().pressed[menupad::kWindowLayer] = CLogoScreen::kStart;
    Step();
    EXPECT_EQ(UiFlagGet(77), 1);
    EXPECT_EQ(UiFlagGet(76), 0);
    EXPECT_TRUE(IsFadeCovered(0));
}

TEST_F(TitleFrontTest, ClearingFlagFourRemovesTheOpenScreens)
{
    g_gameFlowRequests.returnedToTitle = 1;
    CTitleMenuTask* title = Begin();
    UiFlagSet(36, 1);
    Step();
    ASSERT_NE(title->GetNewGameScreen(), nullptr);
    ASSERT_NE(title->GetLogoScreen(), nullptr);  // both at once
    UiFlagSet(4, 0);
    Steps(2);
    EXPECT_EQ(g_overlayManager->GetScreen(4), nullptr);
    EXPECT_EQ(g_overlayManager->Count(), 0u);
    UiFlagSet(36, 0);
}

}  // namespace

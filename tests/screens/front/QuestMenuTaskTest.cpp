/*
 * Runs a CQuestMenuTask and checks the child screens it starts and ends as UI flags change: the
 * HUD, the clear and failed screens and the notice banner. The fixture creates the gauge and
 * balloon managers and both notice queues before the task, and closes the task before destroying
 * them. Tests that need real layouts call CacheQuestLayouts() before Open(); the last one leaves
 * it out to see the task run without them.
 */
#include "screens/front/QuestMenuTask.h"

#include "ScreensTestSupport.h"
#include "foundation/memory/HeapAlloc.h"
#include "layout/LayoutDialog.h"
#include "menu/MenuManager.h"
#include "menu/OverlayManager.h"
#include "screens/front/BalloonManager.h"
#include "screens/front/CharacterGaugeManager.h"
#include "menu/PickupNoticeQueue.h"
#include "screens/front/QuestHud.h"
#include "menu/CultureShockQueue.h"
#include "sound/GameSound.h"
#include "sound/SePlayer.h"

#include <cstring>
#include <string>

namespace {

using menutest::TestPad;

class QuestMenuTaskTest : public screenstest::ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        if (HasFatalFailure())
            return;
        CCharacterGaugeManager::Create();
        CBalloonManager::Create();
        CPickupNoticeQueue::Create();
        ASSERT_TRUE(CultureShockQueueCreate());
    }
    void TearDown() override
    {
        // The task goes first, because closing it still reaches into the managers destroyed below.
        Close();
        CultureShockQueueDestroy();
        CPickupNoticeQueue::Destroy();
        // The managers may be missing if SetUp stopped early. Their layouts are closed before the
        // managers are destroyed and before the cached file is released.
        if (CBalloonManager::Get() != nullptr)
            CBalloonManager::Get()->CloseLayouts();
        CBalloonManager::Destroy();
        if (CCharacterGaugeManager::Get() != nullptr)
            CCharacterGaugeManager::Get()->CloseLayouts();
        CCharacterGaugeManager::Destroy();
        if (m_questLayouts != nullptr)
            g_layoutFileManager->Release(m_questLayouts);
        ScreensTest::TearDown();
    }
    // The sample disc's "Quest" layouts cached under the name the screen loads.
    void CacheQuestLayouts()
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(drbtool::WriteFromFile(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/Quest.drb.txt",
                                           &image, &error))
            << error;
        WriteHostFile("menu/Quest.drb", image);
        // The reference taken here is held until TearDown, so the file stays cached while the task
        // and the managers use its layouts.
        m_questLayouts = g_layoutFileManager->Acquire("host0:/menu/Quest.drb", "Quest.drb");
        ASSERT_NE(m_questLayouts, nullptr);
    }
    void Open()
    {
        UiFlagSet(CQuestMenuTask::kFlag, 1);
        m_task = NewInHeap<CQuestMenuTask>(kHeapGameResource);
        ASSERT_TRUE(g_overlayManager->Add(m_task));
        Frames(2);
    }
    // Does nothing without a task, so a test may close early and TearDown can still call this.
    void Close()
    {
        if (m_task == nullptr)
            return;
        g_overlayManager->RemoveNow(m_task);
        DeleteInHeap(m_task);
        m_task = nullptr;
    }
    static int32_t WindowLayer() { return TestPad::Get().enabled[menupad::kWindowLayer]; }
    // Adds the plays since the last call to count if the latest sound was id, and returns the new
    // total to pass as the next before. Only the last id is known, so it should be called often:
    // going from 4 plays to 5 with id 10 last adds one.
    static int32_t PlaysOf(int32_t id, int32_t before, int32_t* count)
    {
        *count += GetSePlayCount() > before && GetLastSeId() == id ? GetSePlayCount() - before : 0;
        return GetSePlayCount();
    }

    // Stays null in tests that run without layouts; TearDown then has nothing to release.
    CLayoutFileResource* m_questLayouts = nullptr;
    CQuestMenuTask* m_task = nullptr;
};

// Flag 21: the clear layout plays, sound 10 once after 0.2 s, the flag
// clears itself after 6.5 s; the window layer is on for the screen's life.
// Cleared by another before, the screen ends at once.
TEST_F(QuestMenuTaskTest, TheClearScreenFollowsItsFlag)
{
    CacheQuestLayouts();
    Open();
    // Starts from full volume so that the 32 checked later can only come from the clear screen.
    CGameSound::SetCharacterVolume(CGameSound::kFullCharacterVolume);
    UiFlagSet(CQuestMenuTask::kClearFlag, 1);
    Frame();
    ASSERT_NE(m_task->GetClearScreen(), nullptr);
    EXPECT_EQ(WindowLayer(), 1);
    int32_t sounds = 0, seen = GetSePlayCount();
    // With the frame above this makes four, or 0.13 s, still short of the sound's 0.2 s.
    Frames(3);
    ASSERT_NE(g_menuManager->FindLayout("quest_clear_layout"), nullptr);
    seen = PlaysOf(10, seen, &sounds);
    EXPECT_EQ(sounds, 0) << "not before 0.2 s";
    // The characters go quiet under the clear screen (the field scene's end
    // gives their volume back).
    EXPECT_EQ(CGameSound::GetCharacterVolume(), 32);
    // 180 more frames bring the total to 184, about 6.13 s, so the flag must still be up.
    for (int32_t f = 0; f < 30 * 6; ++f) {
        Frame();
        seen = PlaysOf(10, seen, &sounds);
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(UiFlagGet(CQuestMenuTask::kClearFlag), 1) << "6.1 s in";
    // Now 199 frames, about 6.63 s, past the 6.5 s limit.
    Frames(15);
    EXPECT_EQ(UiFlagGet(CQuestMenuTask::kClearFlag), 0);
    // The screen lowers its own flag first; the task drops it and its layout on the following
    // frame.
    Frame();
    EXPECT_EQ(m_task->GetClearScreen(), nullptr);
    EXPECT_EQ(g_menuManager->FindLayout("quest_clear_layout"), nullptr);
    EXPECT_EQ(WindowLayer(), 0);

    // The clear screen left the volume at 32, which would spoil the check on the failed screen.
    CGameSound::SetCharacterVolume(CGameSound::kFullCharacterVolume);
    UiFlagSet(CQuestMenuTask::kFailedFlag, 1);
    Frames(3);
    ASSERT_NE(m_task->GetFailedScreen(), nullptr);
    EXPECT_EQ(CGameSound::GetCharacterVolume(), 127) << "only the clear screen quiets them";
    // The flag is lowered from outside here, so the screen must go on the next frame without
    // playing to its end.
    UiFlagSet(CQuestMenuTask::kFailedFlag, 0);
    Frame();
    EXPECT_EQ(m_task->GetFailedScreen(), nullptr) << "ended at once";
    EXPECT_EQ(WindowLayer(), 0);
}

// A culture-shock notice queued while a banner shows waits for the banner's
// end, and no banner starts while a notice waits; a pickup takes a second.
TEST_F(QuestMenuTaskTest, BannersAndCultureShockNoticesTakeTurns)
{
    CacheQuestLayouts();
    Open();
    CPickupNoticeQueue* pickups = CPickupNoticeQueue::Get();
    pickups->Push(501);
    pickups->Push(502);
    // The banner takes the first pickup off the queue as it starts, which leaves one waiting.
    Frames(2);
    CQuestItemBanner* banner = m_task->GetNoticeHost()->GetBanner();
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(banner->GetStep(), CQuestItemBanner::kShow);
    EXPECT_EQ(pickups->GetCount(), 1);
    GetCultureShockQueue()->Push(3, 12);
    // Twenty frames are 0.67 s, less than the second a pickup is shown, so the notice must still
    // be queued.
    Frames(20);
    EXPECT_EQ(GetCultureShockQueue()->GetCount(), 1) << "waits for the banner";
    // Runs until the second pickup leaves the queue. A banner cannot start while a notice waits,
    // so by then the notice must have been taken.
    for (int32_t f = 0; f < 30 && pickups->GetCount() > 0; ++f)
        Frame();
    ASSERT_EQ(pickups->GetCount(), 0) << "the next banner started";
    EXPECT_EQ(GetCultureShockQueue()->GetCount(), 0) << "after the notice was taken";
    EXPECT_EQ(banner->GetStep(), CQuestItemBanner::kShow);
}

// The obtained line never overruns its 32 bytes nor splits a two-byte
// character.
TEST_F(QuestMenuTaskTest, TheBannerLineIsCutAtACharacter)
{
    char line[CQuestItemBanner::kLineSize];
    CQuestItemBanner::FormatLine("Berry", line);
    EXPECT_STREQ(line, "Berry obtained!");
    std::string name;
    // Twenty pairs and the two letters make 42 bytes, far more than the line can hold.
    for (int32_t i = 0; i < 20; ++i)
        name += "\x82\xa0";
    name = "AB" + name;
    CQuestItemBanner::FormatLine(name.c_str(), line);
    EXPECT_LT(std::strlen(line), sizeof(line));
    // The suffix takes 10 of the 32 bytes and the terminator one, which leaves 21. AB and nine
    // pairs fill 20; a tenth pair would need 22, so the odd byte stays unused instead of holding
    // half a character.
    EXPECT_EQ(std::strlen(line) - std::strlen(" obtained!"), 20u) << "AB and nine whole pairs of the 21 bytes";
    // A null name is treated as an empty one.
    CQuestItemBanner::FormatLine(nullptr, line);
    EXPECT_STREQ(line, " obtained!");
}

// Closing resets the HUD's UI values, clears flags 6 and 16 and leaves the
// managers without screens; without the layouts no gauge or balloon shows,
// and the HUD and the clear screen run on without theirs.
TEST_F(QuestMenuTaskTest, ClosingResetsTheQuestValuesAndMissingLayoutsShowNothing)
{
    // Set before Open() so that the HUD exists from the start; the target in value 14 is non-zero
    // for the same opening.
    UiFlagSet(CQuestHud::kFlag, 1);
    UiValueSet(14, 5);
    Open();
    ASSERT_NE(m_task->GetHud(), nullptr);
    const float at[3] = {0, 0, 0};
    EXPECT_EQ(CBalloonManager::Get()->Open(0, 1, at, 0, 0), -1) << "no layouts";
    EXPECT_EQ(CCharacterGaugeManager::Get()->ShowGauge(5), 0);
    UiFlagSet(CQuestMenuTask::kClearFlag, 1);
    Frames(10);
    // The screen object exists although its layout could not be found, as the two lookups below
    // show.
    ASSERT_NE(m_task->GetClearScreen(), nullptr);
    EXPECT_EQ(g_menuManager->FindLayout("layout"), nullptr);
    EXPECT_EQ(g_menuManager->FindLayout("quest_clear_layout"), nullptr);
    // Ends the clear screen first, so it is gone before the values and flags are filled in.
    UiFlagSet(CQuestMenuTask::kClearFlag, 0);
    Frame();
    // Fills the values with something other than zero right before closing, with no frame between,
    // so a zero found afterwards was written by the closing.
    for (int32_t v : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14})
        UiValueSet(v, 7);
    UiFlagSet(6, 1);
    UiFlagSet(16, 1);
    Close();
    for (int32_t v : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14})
        EXPECT_EQ(UiValueGet(v), 0) << v;
    EXPECT_EQ(UiFlagGet(6), 0);
    EXPECT_EQ(UiFlagGet(16), 0);
    // The managers outlive the task: they still answer, but hold no screens and refuse new
    // requests as they did without layouts.
    EXPECT_EQ(CBalloonManager::Get()->GetBalloon(0), nullptr);
    EXPECT_EQ(CCharacterGaugeManager::Get()->GetGauge(0), nullptr);
    EXPECT_EQ(CCharacterGaugeManager::Get()->ShowGauge(5), 0);
    EXPECT_EQ(CBalloonManager::Get()->Open(0, 1, at, 0, 0), -1);
    // Passes simply by returning: arranging with no balloons must not touch a missing screen.
    CBalloonManager::Get()->Arrange();
}

}  // namespace

/*
 * Runs the set result and the retry question through whole frames and checks what a player would
 * cause: the answer value, the last sound, the visible layout items and the end of the screen. The
 * tests talk to a screen through a flag that keeps it open, a value that carries its answer, and
 * the pad's window layer. Start opens a screen and records it in m_screen, Press and Frames move
 * time on, and Drop takes it away again. One screen is held at a time, so a test that opens
 * several has to call Drop between them.
 */
#include "minigame/race/screens/RaceResult.h"
#include "minigame/race/screens/RaceRetry.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"
#include "multiplayer/AdhocRequests.h"
#include "sound/SePlayer.h"

#include <string>

namespace {

using menutest::TestPad;

// The set result and the retry question over the sample disc's "Race" set,
// added to the overlay manager's list as the race menu task would.
class RaceResultRetryTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        AdhocLocal() = {};
        RegisterDiscLayout("Race", "Race.drb", 7);
    }
    void TearDown() override
    {
        // The screen leaves the overlay manager while the manager and the heap still stand, so
        // this comes before the base class takes them down.
        Drop();
        AdhocLocal() = {};
        MenuTest::TearDown();
    }
    template <typename T>
    T* Start(int32_t flag, int32_t value, int32_t preset)
    {
        UiFlagSet(flag, 1);
        // The preset goes in before the screen exists, so a test can tell whether opening
        // overwrites it: the result's 5 becomes 0, the retry's -1 stays.
        UiValueSet(value, preset);
        T* screen = NewInHeap<T>(kHeapGameResource);
        m_screen = screen;
        EXPECT_TRUE(g_overlayManager->Add(screen));
        // These two frames count towards each timer a test measures afterwards.
        Frames(2);
        return screen;
    }
    void Drop()
    {
        // A test may have dropped its screen already; the null check lets TearDown call this again
        // without freeing twice.
        if (m_screen == nullptr)
            return;
        g_overlayManager->RemoveNow(m_screen);
        DeleteInHeap(m_screen);
        m_screen = nullptr;
    }
    static void Press(uint32_t buttons)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = buttons;
        // Cursor moves are read from repeat and decide from pressed, so both are filled and one
        // helper serves every button.
        TestPad::Get().repeat[menupad::kWindowLayer] = buttons;
        Frame();
    }
    static CLayoutControl* Item(const char* layout, const char* dialog, const char* item)
    {
        return DialogFindItem(DialogFindSubDialog(g_menuManager->FindLayout(layout), dialog), item);
    }
    static bool Shown(const char* layout, const char* dialog, const char* item)
    {
        // A null dialog means that the item sits directly in the layout, as "time_plate" does.
        CLayoutControl* control =
            dialog != nullptr ? Item(layout, dialog, item) : DialogFindItem(g_menuManager->FindLayout(layout), item);
        // A missing control counts as hidden.
        return control != nullptr && control->IsVisible();
    }
    static std::string TimeText(const char* layout)
    {
        CLayoutControl* control = Item(layout, "time_plate", "txt_3");
        const char* text = control != nullptr ? control->GetShape()->GetDisplayText() : nullptr;
        return text != nullptr ? text : "?";
    }
    // Frames until the value is no longer what it was (-1 past the limit).
    static int32_t FramesUntilChanged(int32_t value, int32_t limit)
    {
        // Counts from 1: a change in the first frame run here returns 1.
        const int32_t before = UiValueGet(value);
        for (int32_t i = 1; i <= limit; ++i) {
            Frame();
            if (UiValueGet(value) != before)
                return i;
        }
        return -1;
    }

    CSequence* m_screen = nullptr;
};

TEST_F(RaceResultRetryTest, TheResultTakesDecideOnlyOnceItsKeyPromptShowsAfterASecond)
{
    UiFlagSet(23, 1);
    Start<CRaceResult>(CRaceResult::kFlag, CRaceResult::kDoneValue, 5);
    // Making it took the HUD down; opening it set "not yet".
    EXPECT_EQ(UiFlagGet(23), 0);
    EXPECT_EQ(UiValueGet(CRaceResult::kDoneValue), 0);
    EXPECT_FALSE(Shown("Race_Result", "key_Help_window", "key_txt"));
    EXPECT_FALSE(Shown("Race_Result", nullptr, "time_plate"));
    Frames(10);
    // Decide comes in frame 13 (2 from Start, 10 here, 1 in Press), well before the prompt, so
    // neither the value nor the sound count may move.
    const int32_t before = GetSePlayCount();
    Press(menupad::kDecide);
    EXPECT_EQ(UiValueGet(CRaceResult::kDoneValue), 0);
    EXPECT_EQ(GetSePlayCount(), before);
    // 1.0 s at 1/30 s a frame: the prompt is up by frame 31.
    Frames(20);
    EXPECT_TRUE(Shown("Race_Result", "key_Help_window", "key_txt"));
    Press(menupad::kDecide);
    EXPECT_EQ(UiValueGet(CRaceResult::kDoneValue), 1);
    EXPECT_EQ(GetLastSeId(), 3);
    // Once: the race progress resets the value, a second decide leaves it.
    UiValueSet(CRaceResult::kDoneValue, 0);
    Press(menupad::kDecide);
    EXPECT_EQ(UiValueGet(CRaceResult::kDoneValue), 0);
    UiFlagSet(CRaceResult::kFlag, 0);
    Frames(2);
    // The screen has ended itself but is still allocated until TearDown drops it, so m_screen can
    // be read here.
    EXPECT_TRUE(m_screen->IsDone());
    EXPECT_EQ(g_menuManager->FindLayout(CRaceResult::kLayoutName), nullptr);
    EXPECT_FALSE(TestPad::Get().on[menupad::kWindowLayer]);
}

TEST_F(RaceResultRetryTest, BothAnswerAloneAfterFiftySecondsOnlyInASession)
{
    struct Case
    {
        bool retry;
        bool session;
    };
    // Both screens run with and without a session, so the time limit is shown to hang on the
    // session and not on the screen.
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << (c.retry ? "retry" : "result") << (c.session ? " session" : " single"));
        AdhocLocal().multiplayerActive = c.session;
        const char* layout = c.retry ? CRaceRetry::kLayoutName : CRaceResult::kLayoutName;
        const int32_t value = c.retry ? CRaceRetry::kAnswerValue : CRaceResult::kDoneValue;
        if (c.retry)
            Start<CRaceRetry>(CRaceRetry::kFlag, value, -1);
        else
            Start<CRaceResult>(CRaceResult::kFlag, value, 0);
        EXPECT_EQ(Shown(layout, nullptr, "time_plate"), c.session);
        if (c.session) {
            // Two frames after opening about 49.93 s are left, shown as whole seconds padded to
            // three characters.
            EXPECT_EQ(TimeText(layout), " 49");
        }
        // The limit lies 100 frames beyond the 1500 of the countdown, so -1 means that no answer
        // came by itself.
        const int32_t frames = FramesUntilChanged(value, 1600);
        if (c.session) {
            // 50 s at 1/30 s, two frames already gone.
            EXPECT_GE(frames, 1495);
            EXPECT_LE(frames, 1502);
            // The retry times out as "no" (0), the result as "done" (1).
            EXPECT_EQ(UiValueGet(value), c.retry ? 0 : 1);
            EXPECT_EQ(TimeText(layout), "  0");
        } else {
            EXPECT_EQ(frames, -1);
        }
        Drop();
    }
}

TEST_F(RaceResultRetryTest, TheRetryIgnoresCancelAndAnswersItsChoice)
{
    struct Case
    {
        bool down;
        int32_t answer;
        int32_t sound;
    };
    // The cursor starts on "yes": decide at once answers 1 with sound 3, one step down first
    // answers 0 with sound 4.
    for (const Case c : {Case{false, 1, 3}, Case{true, 0, 4}}) {
        SCOPED_TRACE(c.answer);
        CRaceRetry* retry = Start<CRaceRetry>(CRaceRetry::kFlag, CRaceRetry::kAnswerValue, -1);
        EXPECT_TRUE(retry->IsAsking());
        Press(menupad::kCancel);
        EXPECT_EQ(UiValueGet(CRaceRetry::kAnswerValue), -1);
        if (c.down)
            Press(menupad::kDown);
        Press(menupad::kDecide);
        EXPECT_EQ(UiValueGet(CRaceRetry::kAnswerValue), c.answer);
        EXPECT_EQ(GetLastSeId(), c.sound);
        // The window stays up until the race progress drops the flag.
        EXPECT_TRUE(retry->IsAsking());
        UiFlagSet(CRaceRetry::kFlag, 0);
        Frames(2);
        EXPECT_TRUE(retry->IsDone());
        EXPECT_EQ(g_menuManager->FindLayout(CRaceRetry::kLayoutName), nullptr);
        // Start overwrites m_screen, so the first case's screen has to go before the second is
        // made.
        Drop();
    }
}

}  // namespace

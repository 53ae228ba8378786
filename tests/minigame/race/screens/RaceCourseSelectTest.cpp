/*
 * Drives the race course select screen with simulated pad presses and checks its row cursor,
 * texts, sounds and the answer it leaves in a UI value. The fixture builds layout, messages,
 * course table and game data; Start raises the flag and adds the screen, Press runs one frame of
 * input, and Choose walks the rows with Press. The answer stays -1 while nothing is decided,
 * becomes -2 for back, and otherwise is the id of the table row that matches course, distance and
 * sets. The adhoc state and the selection time outlive a screen, so TearDown resets both.
 */
#include "minigame/race/screens/RaceCourseSelect.h"

#include "gamedata/GameData.h"
#include "gamedata/GameDataTestParams.h"
#include "gamedata/VillageData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"
#include "minigame/race/RaceEntrySelection.h"
#include "multiplayer/AdhocRequests.h"
#include "sound/SePlayer.h"

#include <string>

namespace {

using menutest::TestPad;

constexpr int32_t kCourseKey = 59;

// The course select over the sample disc's "Race" set, a new game (course 0
// open) and a course table of course 0 at (distance 0, 1 set) = row 10,
// (1, 2) = row 11 and course 2 at (0, 1) = row 12.
class RaceCourseSelectTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        RegisterDiscLayout("Race", "Race.drb", 7);
        // The screen finds its texts by number: 50000 plus the course and 50100 plus the distance,
        // so distance 2 reads "Long". Course 1 has neither a text nor a table row here.
        LoadMessages(112, {{50000, "Meadow"},
                           {50002, "Forest"},
                           {50100, "Short"},
                           {50101, "Middle"},
                           {50102, "Long"},
                           {50200, "1 set"},
                           {50201, "2 sets"},
                           {22003, "Race with these"}});
        m_params.Create();
        CParamWriter courses;
        // Each row is its id, then the course, distance and sets that go into bytes 0 to 2. The id
        // is what the tests expect as the answer.
        const uint8_t rows[][4] = {{10, 0, 0, 1}, {11, 0, 1, 2}, {12, 2, 0, 1}};
        for (const auto& row : rows)
            courses.AddRow(row[0], CParamRowBuilder(20).U8(0, row[1]).U8(1, row[2]).U8(2, row[3]).Bytes());
        m_params.Attach(kCourseKey, courses);
        CGameData* data = CreateGameData();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->BootInit());
        AdhocLocal() = {};
    }
    void TearDown() override
    {
        // A test that deletes its screen itself must set m_screen to null, or it would be removed
        // and freed a second time here.
        if (m_screen != nullptr) {
            g_overlayManager->RemoveNow(m_screen);
            DeleteInHeap(m_screen);
        }
        ResetRaceSelectionTime();
        AdhocLocal() = {};
        // TearDown also runs when an ASSERT in SetUp has failed, so the game data may not exist.
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        m_params.Destroy();
        MenuTest::TearDown();
    }
    CRaceCourseRecord& Courses() { return GetGameData()->GetCurrentVillage()->GetRaceCourseRecord(); }
    // Raised as the race scene raises it; two frames take it to its choosing.
    void Start()
    {
        // The flag goes up before the screen is added, and the answer starts at -1 so that a later
        // value can only come from the screen.
        UiFlagSet(CRaceCourseSelect::kFlag, 1);
        UiValueSet(CRaceCourseSelect::kAnswerValue, -1);
        m_screen = NewInHeap<CRaceCourseSelect>(kHeapGameResource);
        ASSERT_TRUE(g_overlayManager->Add(m_screen));
        Frames(2);
    }
    // One frame with the buttons newly down (a new press also repeats); the
    // sounds it played.
    static int32_t Press(uint32_t buttons)
    {
        // The play count only grows as sounds are played, so the difference across the frame is
        // what this press caused.
        const int32_t before = GetSePlayCount();
        TestPad::Get().pressed[menupad::kWindowLayer] = buttons;
        TestPad::Get().repeat[menupad::kWindowLayer] = buttons;
        Frame();
        return GetSePlayCount() - before;
    }
    static CLayoutDialog* Screen() { return g_menuManager->FindLayout(CRaceCourseSelect::kLayoutName); }
    static bool Shown(CLayoutDialog* dialog, const char* item)
    {
        CLayoutControl* control = DialogFindItem(dialog, item);
        return control != nullptr && control->IsVisible();
    }
    static std::string TextIn(CLayoutDialog* dialog, const char* item)
    {
        CLayoutControl* control = DialogFindItem(dialog, item);
        const char* text =
            control != nullptr && control->GetShape() != nullptr ? control->GetShape()->GetDisplayText() : nullptr;
        // A missing item, shape or text gives "?", which fails a comparison with a readable value;
        // a std::string must not be built from null.
        return text != nullptr ? text : "?";
    }
    static std::string TextOf(const char* item) { return TextIn(Screen(), item); }
    // Distance and sets as the pad chooses them from the first of each.
    static void Choose(int32_t distance, int32_t sets)
    {
        // Expects the cursor on row 0 with the first distance and one set. Distances count from 0
        // but sets from 1, so Choose(2, 3) presses right twice on row 1 and twice on row 2, then
        // ends on the decision row 3.
        Press(menupad::kDown);
        for (int32_t i = 0; i < distance; ++i)
            Press(menupad::kRight);
        Press(menupad::kDown);
        for (int32_t i = 1; i < sets; ++i)
            Press(menupad::kRight);
        Press(menupad::kDown);
    }

    GameDataTestParams m_params;
    CRaceCourseSelect* m_screen = nullptr;
};

TEST_F(RaceCourseSelectTest, ACourseRowWithOneCourseShowsNoArrowsAndTurnsSilently)
{
    struct Case
    {
        bool courseTwoOpen;
        bool arrows;
        int32_t sounds;
        const char* after;  // the course text after right
    };
    for (const Case& c : {Case{false, false, 0, "Meadow"}, Case{true, true, 1, "Forest"}}) {
        SCOPED_TRACE(c.courseTwoOpen);
        // The record is set before Start, so that the screen finds course 2 open or closed when it
        // builds its options.
        Courses().SetCourse(2, c.courseTwoOpen ? 1 : 0);
        Start();
        ASSERT_NE(Screen(), nullptr);
        EXPECT_EQ(m_screen->GetOptionCount(CRaceCourseSelect::kRowCourse), c.courseTwoOpen ? 2u : 1u);
        CLayoutDialog* box = DialogFindSubDialog(Screen(), "select_set_course");
        EXPECT_EQ(Shown(box, "arrow_L"), c.arrows);
        EXPECT_EQ(Shown(box, "arrow_R"), c.arrows);
        EXPECT_EQ(TextOf("course_txt"), "Meadow");
        EXPECT_EQ(Press(menupad::kRight), c.sounds);
        // With two courses, left goes back to "Meadow" and right to "Forest" again, one sound
        // each; with a single course both presses stay silent.
        EXPECT_EQ(Press(menupad::kLeft) + Press(menupad::kRight), 2 * c.sounds);
        EXPECT_EQ(TextOf("course_txt"), c.after);
        g_overlayManager->RemoveNow(m_screen);
        DeleteInHeap(m_screen);
        // The next case raises a screen of its own, and TearDown must not see the deleted one.
        m_screen = nullptr;
    }
}

TEST_F(RaceCourseSelectTest, RowsAndValuesWrapAtBothEnds)
{
    Start();
    ASSERT_EQ(m_screen->GetRow(), 0);
    EXPECT_TRUE(Shown(DialogFindSubDialog(Screen(), "Course"), "paper_red"));
    // Up from row 0 wraps to row 3, the decision row; the red paper moves along and the course
    // row's selection box is hidden, while its text stays.
    EXPECT_EQ(Press(menupad::kUp), 1);
    EXPECT_EQ(m_screen->GetRow(), 3);
    EXPECT_TRUE(Shown(DialogFindSubDialog(Screen(), "Decision"), "paper_red"));
    EXPECT_FALSE(Shown(DialogFindSubDialog(Screen(), "Course"), "paper_red"));
    EXPECT_FALSE(Shown(Screen(), "select_set_course"));
    EXPECT_EQ(TextOf("course_txt"), "Meadow");
    // The decision row has no value: right is silent.
    EXPECT_EQ(Press(menupad::kRight), 0);
    Press(menupad::kDown);
    EXPECT_EQ(m_screen->GetRow(), 0);
    Press(menupad::kDown);
    ASSERT_EQ(m_screen->GetRow(), 1);
    EXPECT_TRUE(Shown(Screen(), "select_set_Distance"));
    // Left from the first distance is the last, and its arrow flashes.
    CLayoutDialog* box = DialogFindSubDialog(Screen(), "select_set_Distance");
    Frames(30);
    Press(menupad::kLeft);
    EXPECT_EQ(m_screen->GetSelected(1), 2);
    EXPECT_EQ(TextOf("Distance_txt"), "Long");
    Frame();
    EXPECT_TRUE(DialogFindSubDialog(box, "arrow_L")->IsAnimPlaying(-1));
    EXPECT_FALSE(DialogFindSubDialog(box, "arrow_R")->IsAnimPlaying(-1));
    // Lets the left arrow's flash run out; otherwise it could still be playing when only the right
    // one is expected.
    Frames(30);
    // Right from the last distance, 2, wraps to 0.
    Press(menupad::kRight);
    EXPECT_EQ(m_screen->GetSelected(1), 0);
    Frame();
    EXPECT_TRUE(DialogFindSubDialog(box, "arrow_R")->IsAnimPlaying(-1));
    EXPECT_FALSE(DialogFindSubDialog(box, "arrow_L")->IsAnimPlaying(-1));
}

TEST_F(RaceCourseSelectTest, ACombinationWithoutARaceIsRefusedAfterYes)
{
    Start();
    // Distance 2 with one set has no row.
    Choose(2, 1);
    ASSERT_EQ(m_screen->GetRow(), 3);
    // Rows 0 to 2 take no decide.
    EXPECT_EQ(Press(menupad::kDecide), 1);
    ASSERT_TRUE(m_screen->IsConfirming());
    // The cursor starts on "no"; up to "yes", decide.
    Press(menupad::kUp);
    Press(menupad::kDecide);
    EXPECT_FALSE(m_screen->IsConfirming());
    // The question was answered with "yes", but no row has course 0, distance 2 and one set, so
    // the answer stays -1 and the screen remains open for another choice.
    EXPECT_EQ(UiValueGet(CRaceCourseSelect::kAnswerValue), -1);
    EXPECT_FALSE(m_screen->IsDone());
    // "No" goes back to choosing as well, with the cancel sound.
    Press(menupad::kDecide);
    // The first decide opened the window again with its cursor on "no", so this one takes "no".
    Press(menupad::kDecide);
    EXPECT_FALSE(m_screen->IsConfirming());
    EXPECT_EQ(GetLastSeId(), 4);
    // Distance 1 with two sets is row 11.
    Press(menupad::kDown);
    // The first down wrapped from row 3 to row 0, and this one reaches the distance row. Left then
    // takes distance 2 to 1, and right on the sets row takes one set to two.
    Press(menupad::kDown);
    Press(menupad::kLeft);
    Press(menupad::kDown);
    Press(menupad::kRight);
    Press(menupad::kDown);
    ASSERT_EQ(m_screen->GetSelected(1), 1);
    // The selection is an index from 0, so 1 here means two sets.
    ASSERT_EQ(m_screen->GetSelected(2), 1);
    Press(menupad::kDecide);
    // Cancel inside the window is no answer.
    Press(menupad::kCancel);
    EXPECT_TRUE(m_screen->IsConfirming());
    Press(menupad::kUp);
    Press(menupad::kDecide);
    EXPECT_EQ(UiValueGet(CRaceCourseSelect::kAnswerValue), 11);
    EXPECT_EQ(GetLastSeId(), 3);
}

TEST_F(RaceCourseSelectTest, CancelAnswersBackUntilTheSceneTakesTheScreenDown)
{
    Start();
    EXPECT_EQ(Press(menupad::kCancel), 1);
    EXPECT_EQ(UiValueGet(CRaceCourseSelect::kAnswerValue), -2);
    EXPECT_FALSE(m_screen->IsDone());
    // Put back to -1 to show that a second cancel answers again: the screen keeps running after
    // its first answer.
    UiValueSet(CRaceCourseSelect::kAnswerValue, -1);
    Press(menupad::kCancel);
    EXPECT_EQ(UiValueGet(CRaceCourseSelect::kAnswerValue), -2);
    // The scene goes back to the food screen: flag 30 drops and the screen
    // ends with its layout and its pad layer.
    UiFlagSet(CRaceCourseSelect::kFlag, 0);
    Frames(2);
    EXPECT_TRUE(m_screen->IsDone());
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_FALSE(TestPad::Get().on[menupad::kWindowLayer]);
}

TEST_F(RaceCourseSelectTest, WhenTheSessionTimeRunsOutTheCurrentChoiceOrTheFirstRaceIsTaken)
{
    AdhocLocal().multiplayerActive = true;
    struct Case
    {
        int32_t distance, sets;
        bool confirming;
        int32_t answer;
    };
    // Distance 1 with two sets is row 11. Distance 2 with three sets has no row, so the first
    // race, row 10, is taken. Both hold with the confirmation window open as well.
    for (const Case& c : {Case{1, 2, false, 11}, Case{2, 3, false, 10}, Case{1, 2, true, 11}, Case{2, 3, true, 10}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.sets << " " << c.confirming);
        // The case before ran the time out, so each one needs it refilled before its screen
        // starts.
        ResetRaceSelectionTime();
        Start();
        EXPECT_EQ(TextIn(DialogFindSubDialog(Screen(), "time_plate"), "txt_3"), "110");
        Choose(c.distance, c.sets);
        if (c.confirming)
            Press(menupad::kDecide);
        // Counts one step past the full time. No frame runs in between, so the screen first meets
        // the expired time in the frames below.
        for (int32_t i = 0; i <= kRaceSelectionFrames; ++i)
            DecrementRaceSelectionTime();
        Frames(3);
        EXPECT_EQ(UiValueGet(CRaceCourseSelect::kAnswerValue), c.answer);
        // The screen ends by itself here, although its flag is still up.
        EXPECT_TRUE(m_screen->IsDone());
        g_overlayManager->RemoveNow(m_screen);
        DeleteInHeap(m_screen);
        m_screen = nullptr;
    }
}

}  // namespace

#include "minigame/race/screens/RaceMenuTask.h"

#include "menu/MenuTestSupport.h"
#include "minigame/race/screens/RaceCourseSelect.h"
#include "minigame/race/screens/RaceGoalBanner.h"
#include "minigame/race/screens/RaceHud.h"
#include "minigame/race/screens/RaceMultiBackdrop.h"
#include "minigame/race/screens/RacePigSelect.h"
#include "minigame/race/screens/RaceRacerSelect.h"
#include "minigame/race/screens/RaceResult.h"
#include "minigame/race/screens/RaceRetry.h"
#include "minigame/race/screens/RaceSignScreens.h"

#include <string>

namespace {

constexpr int32_t kRaceSlot = 3;

CSequence* MakeTask(int32_t) { return NewInHeap<CRaceMenuTask>(kHeapGameResource); }

class RaceMenuTaskTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        COverlayManager::SetScreenMaker(kRaceSlot, &MakeTask);
    }
    CRaceMenuTask* Task() const { return static_cast<CRaceMenuTask*>(g_overlayManager->GetScreen(kRaceSlot)); }
    // The race menu task made and past its load step.
    void Open()
    {
        UiFlagSet(CRaceMenuTask::kFlag, 1);
        Frames(3);
        ASSERT_NE(Task(), nullptr);
    }
};

TEST_F(RaceMenuTaskTest, AFlagSetAndClearedBeforeThePassMakesNoScreen)
{
    Open();
    const uint32_t before = g_overlayManager->Count();
    UiFlagSet(27, 1);
    UiFlagSet(27, 0);
    Frames(2);
    EXPECT_EQ(Task()->GetChild(27), nullptr);
    EXPECT_EQ(g_overlayManager->Count(), before);
}

TEST_F(RaceMenuTaskTest, AChildLivesWhileItsFlagIsSetAndGoesOnceItIsClear)
{
    Open();
    UiFlagSet(23, 1);
    Frames(2);
    CSequence* hud = Task()->GetChild(23);
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(g_overlayManager->Contains(hud));
    Frames(3);
    EXPECT_EQ(Task()->GetChild(23), hud);

    UiFlagSet(23, 0);
    Frames(2);
    EXPECT_EQ(Task()->GetChild(23), nullptr);
    EXPECT_EQ(g_overlayManager->Count(), 1u);
}

TEST_F(RaceMenuTaskTest, ClearingFlag3TakesDownTheLiveScreensAndTheirFlags)
{
    Open();
    UiFlagSet(23, 1);
    UiFlagSet(33, 1);
    Frames(2);
    ASSERT_NE(Task()->GetChild(23), nullptr);
    ASSERT_NE(Task()->GetChild(33), nullptr);
    EXPECT_TRUE(menutest::TestPad::Get().on[menupad::kWindowLayer]);
    for (int32_t flag : {35, 6, 16})
        UiFlagSet(flag, 1);

    UiFlagSet(CRaceMenuTask::kFlag, 0);
    Frames(3);
    EXPECT_EQ(Task(), nullptr);
    EXPECT_EQ(g_overlayManager->Count(), 0u);
    for (int32_t flag : {23, 33, 35, 6, 16})
        EXPECT_EQ(UiFlagGet(flag), 0) << flag;
    // The backdrop's OnRemove ran exactly once: the layer is off and its
    // enable count is back to zero.
    EXPECT_FALSE(menutest::TestPad::Get().on[menupad::kWindowLayer]);
    EXPECT_EQ(menutest::TestPad::Get().enabled[menupad::kWindowLayer], 0);
}

// The sample disc's race layouts, cached under "Race.drb" as the task's own
// load would cache them, so that its registration finds them.
TEST_F(RaceMenuTaskTest, RemovingTheTaskReleasesTheRaceSetAfterTheSignsRan)
{
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(drbtool::WriteFromFile(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/Race.drb.txt",
                                       &image, &error))
        << error;
    WriteHostFile("menu/Race.drb", image);
    ASSERT_EQ(g_menuManager->LoadDrbSlot(6, "host0:/menu/Race.drb"), 1);
    Open();
    ASSERT_NE(g_menuManager->GetSetEntry("Race"), nullptr);

    // The SET sign leaves the signs' places open behind it for the others.
    UiFlagSet(24, 1);
    for (int32_t frame = 0; frame < 300 && UiFlagGet(24) != 0; ++frame)
        Frame();
    Frames(2);
    ASSERT_EQ(UiFlagGet(24), 0);
    EXPECT_EQ(Task()->GetChild(24), nullptr);
    EXPECT_NE(g_menuManager->FindLayout("Race_Layout"), nullptr);

    UiFlagSet(CRaceMenuTask::kFlag, 0);
    Frames(3);
    EXPECT_EQ(Task(), nullptr);
    EXPECT_EQ(g_menuManager->FindLayout("Race_Layout"), nullptr);
    EXPECT_EQ(g_menuManager->GetSetEntry("Race"), nullptr);
}

template <typename T>
bool Is(const CSequence* screen)
{
    return dynamic_cast<const T*>(screen) != nullptr;
}

// Every flag makes the screen that answers it, and only that one: the scene
// and the race progress speak to the screens through these flags alone.
TEST_F(RaceMenuTaskTest, EachFlagMakesItsOwnScreen)
{
    struct Case
    {
        int32_t flag;
        bool (*is)(const CSequence*);
    };
    const Case cases[] = {
        {CRaceHud::kFlag, &Is<CRaceHud>},
        {CRaceSetSign::kFlag, &Is<CRaceSetSign>},
        {CRaceCountDown::kFlag, &Is<CRaceCountDown>},
        {CRaceStartSign::kFlag, &Is<CRaceStartSign>},
        {CRaceGoalBanner::kFlag, &Is<CRaceGoalBanner>},
        {CRaceRacerSelect::kFlag, &Is<CRaceRacerSelect>},
        {CRacePigSelect::kFlag, &Is<CRacePigSelect>},
        {CRaceCourseSelect::kFlag, &Is<CRaceCourseSelect>},
        {CRaceResult::kFlag, &Is<CRaceResult>},
        {CRaceRetry::kFlag, &Is<CRaceRetry>},
        {CRaceMultiBackdrop::kFlag, &Is<CRaceMultiBackdrop>},
    };
    Open();
    for (const Case& c : cases) {
        UiFlagSet(c.flag, 1);
        // One pass: a sign without its layout ends itself in its first frame.
        Frame();
        EXPECT_TRUE(c.is(Task()->GetChild(c.flag))) << c.flag;
        UiFlagSet(c.flag, 0);
        Frames(2);
        EXPECT_EQ(Task()->GetChild(c.flag), nullptr) << c.flag;
    }
}

// A screen that ends itself by clearing its flag is dropped; another, made
// beside it, takes the window layer's buttons.
TEST_F(RaceMenuTaskTest, AScreenThatEndsItselfIsDroppedAndAnotherTakesThePad)
{
    Open();
    UiFlagSet(24, 1);
    UiValueSet(25, -1);
    UiFlagSet(32, 1);
    Frames(4);
    EXPECT_EQ(UiFlagGet(24), 0);
    EXPECT_EQ(Task()->GetChild(24), nullptr);
    EXPECT_NE(Task()->GetChild(32), nullptr);
    // The retry question waits for its "no".
    EXPECT_EQ(UiValueGet(25), -1);
    menutest::TestPad::Get().repeat[menupad::kWindowLayer] = menupad::kDown;
    Frame();
    menutest::TestPad::Get().pressed[menupad::kWindowLayer] = menupad::kDecide;
    Frame();
    EXPECT_EQ(UiValueGet(25), 0);
}

}  // namespace

namespace {

TEST_F(RaceMenuTaskTest, TheBackdropFlagOutsideARaceMakesNothing)
{
    UiFlagSet(33, 1);
    Frames(3);
    EXPECT_EQ(Task(), nullptr);
    EXPECT_EQ(g_overlayManager->Count(), 0u);
    EXPECT_FALSE(menutest::TestPad::Get().on[menupad::kWindowLayer]);
}

}  // namespace

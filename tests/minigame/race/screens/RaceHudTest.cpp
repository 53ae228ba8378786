#include "minigame/race/screens/RaceHud.h"

#include "drb/DrbWriter.h"
#include "graphics/Camera.h"
#include "graphics/DrawSystem.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceCourseFixture.h"
#include "resource/LayoutFileManager.h"
#include "world/CameraManager.h"

#include <cmath>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 30;

// A camera that keeps the matrices it is given.
class FixedCamera : public CCamera
{
public:
    void UpdateProjection() override {}
};

// Three pigs (slots 0 to 2) with the goal at x 100, the sample disc's
// "Race" set, and a world seen with the identity view and w = z + 2, both
// by the active camera and by the frame's draw camera: a pig at world x
// stands at screen x (x / 2 × 0.5 + 0.5) × 480.
class RaceHudTest : public RaceCourseTest
{
protected:
    void SetUp() override
    {
        RaceCourseTest::SetUp();
        if (HasFatalFailure())
            return;
        g_raceProgress->SetGoalX(100);
        Matrix44 projection;
        projection(2, 3) = 1;
        projection(3, 3) = 2;
        CreateCameraManager();
        ASSERT_NE(g_cameraManager, nullptr);
        CGameCamera* camera = g_cameraManager->CreateSceneCamera(1, 100);
        ASSERT_NE(camera, nullptr);
        camera->view = Matrix44{};
        camera->projection = projection;
        m_drawCamera.projection = projection;
        g_drawSystem.SetCamera(&m_drawCamera);
        for (int32_t n = 0; n < 3; ++n)
            Place(n, 0, 0);
        // As the race progress does at the start of a set.
        g_raceItemEvents->Reset();

        CLayoutFileManager::Create();
        ASSERT_NE(g_layoutFileManager, nullptr);
        g_layoutFileManager->AllocateBuckets();
        CUiSystem::Create();
        CUiSystem::CreateMenuSystems();
        ASSERT_NE(g_menuManager, nullptr);
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(drbtool::WriteFromFile(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/Race.drb.txt",
                                           &image, &error))
            << error;
        WriteHostFile("menu/Race.drb", image);
        ASSERT_EQ(g_menuManager->LoadDrbSlot(7, "host0:/menu/Race.drb"), 1);
        ASSERT_EQ(g_menuManager->RegisterSet("Race", "Race.drb", nullptr), 1);
    }
    void TearDown() override
    {
        if (m_hud != nullptr) {
            g_overlayManager->RemoveNow(m_hud);
            DeleteInHeap(m_hud);
        }
        if (g_uiSystem != nullptr) {
            CUiSystem::DestroyMenuSystems();
            CUiSystem::Destroy();
        }
        if (g_layoutFileManager != nullptr) {
            g_layoutFileManager->FreeBuckets();
            CLayoutFileManager::Destroy();
        }
        DestroyCameraManager();
        g_drawSystem.SetCamera(&m_identityCamera);
        RaceCourseTest::TearDown();
    }

    // The HUD added to the overlay list as the race menu task would, run
    // to its every-frame step.
    void Start()
    {
        UiFlagSet(CRaceHud::kFlag, 1);
        m_hud = NewInHeap<CRaceHud>(kHeapGameResource);
        ASSERT_TRUE(g_overlayManager->Add(m_hud));
        Frames(3);
    }
    // A frame of the race: the item events, then the screens.
    static void Frame()
    {
        if (g_raceItemEvents != nullptr)
            g_raceItemEvents->Update(kFrame);
        g_uiSystem->Update(kFrame);
    }
    static void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            Frame();
    }
    // World x of a pig that stands at screen x, half a pixel away from 0 so
    // that the cut to a whole pixel gives x.
    static float WorldXAt(float screenX) { return ((screenX + (screenX < 0 ? -0.5f : 0.5f)) / 480.0f - 0.5f) * 4.0f; }

    static CLayoutDialog* Layout(const char* name) { return g_menuManager->FindLayout(name); }
    static bool Shown(CLayoutDialog* dialog, const std::string& item)
    {
        CLayoutControl* control = DialogFindItem(dialog, item.c_str());
        return control != nullptr && control->IsVisible();
    }
    // The one item of "<prefix>0".."<prefix>(count-1)" shown; -1 for none,
    // -2 for more than one.
    static int32_t ShownOf(CLayoutDialog* dialog, const std::string& prefix, int32_t first, int32_t count)
    {
        int32_t shown = -1;
        for (int32_t i = first; i < first + count; ++i)
            if (Shown(dialog, prefix + std::to_string(i)))
                shown = shown == -1 ? i : -2;
        return shown;
    }
    static CLayoutDialog* Panel(int32_t slot)
    {
        static const char* const kNames[] = {"RED_player_MENU", "BLUE_player_MENU", "GREEN_player_MENU",
                                             "YELLOW_player_MENU"};
        return Layout(kNames[slot]);
    }
    static int32_t Icon(int32_t slot)
    {
        return ShownOf(DialogFindSubDialog(Panel(slot), "FE_item_icon"), "Item_", 0, 24);
    }

    CSequence* m_hud = nullptr;
    FixedCamera m_drawCamera;
    FixedCamera m_identityCamera;
};

TEST_F(RaceHudTest, PanelsShowTheCounterDigitByDigitTheHeldItemAndThePlace)
{
    Start();
    CLayoutDialog* red = Panel(0);
    ASSERT_NE(red, nullptr);
    // Placed at the slot's rectangle of "Race_Layout", which stays hidden.
    float rect[4], set[4];
    red->GetRect(rect);
    DialogFindItem(Layout("Race_Layout"), "RED_player_set")->GetRect(set);
    EXPECT_EQ(rect[0], set[0]);
    EXPECT_EQ(rect[1], set[1]);
    EXPECT_FALSE(Layout("Race_Layout")->IsVisible());
    for (const char* prefix : {"s_num_1_", "s_num_2_", "s_num_3_"})
        EXPECT_EQ(ShownOf(red, prefix, 0, 10), 0) << prefix;

    struct Case
    {
        int16_t counter;
        int8_t type, uses;
        int32_t ones, tens, hundreds, icon;
    };
    const Case cases[] = {
        {305, 16, 3, 5, 0, 3, 20}, {999, 16, 2, 9, 9, 9, 10}, {40, 16, 1, 0, 4, 0, 0},
        {7, 19, 1, 7, 0, 0, 4},    {120, 15, 3, 0, 2, 1, 23}, {0, 0, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " " << int(c.type) << " " << int(c.uses));
        g_raceItemEvents->SetCounter(0, c.counter);
        g_raceItemEvents->SetItem(0, c.type, c.uses);
        Frame();
        EXPECT_EQ(ShownOf(red, "s_num_1_", 0, 10), c.ones);
        EXPECT_EQ(ShownOf(red, "s_num_2_", 0, 10), c.tens);
        EXPECT_EQ(ShownOf(red, "s_num_3_", 0, 10), c.hundreds);
        EXPECT_EQ(Icon(0), c.icon);
    }

    // Places by the racers ahead; the panels follow the shown byte.
    Place(0, -0.5f, 0);
    Place(2, 0.5f, 0);
    Frame();
    EXPECT_EQ(ShownOf(red, "s_num_", 1, 4), 3);
    EXPECT_EQ(ShownOf(Panel(1), "s_num_", 1, 4), 2);
    EXPECT_EQ(ShownOf(Panel(2), "s_num_", 1, 4), 1);
    EXPECT_TRUE(red->IsVisible());
    g_raceItemEvents->panelsShown = 0;
    Frame();
    for (int32_t slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(Panel(slot)->IsVisible()) << slot;
}

TEST_F(RaceHudTest, TheArrowPointsFromTheEdgeToARacerOutOfThePicture)
{
    Start();
    CLayoutDialog* arrow = Layout("sankaku_red_L");
    ASSERT_NE(arrow, nullptr);
    CLayoutControl* control = DialogFindItem(arrow, "sankaku_red_L");
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->GetShape(), nullptr);
    ASSERT_NE(control->GetChildDialog(), nullptr);
    float rect[4];
    arrow->GetRect(rect);
    const float width = rect[2] - rect[0], height = rect[3] - rect[1];
    // The pig stands at screen y 136; the arrow's top half its height and
    // 30 pixels above.
    const float top = std::trunc(136 - (height * 0.5f + 30));

    struct Case
    {
        float screenX;
        bool shown;
        float left;
        float rotation;
        int32_t alpha;
    };
    const Case cases[] = {
        {-50, true, 4, 4.712389f, 255},
        {495, true, 476 - width, 1.5707964f, 80},
        {520, true, 476 - width, 1.5707964f, 255},
        {-11, true, 4, 4.712389f, 255},
        {490, false, 0, 0, 0},
        {300, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenX);
        Place(0, WorldXAt(c.screenX), 0);
        Frame();
        EXPECT_EQ(arrow->IsVisible() != 0, c.shown);
        if (!c.shown)
            continue;
        arrow->GetRect(rect);
        EXPECT_EQ(rect[0], c.left);
        EXPECT_EQ(rect[1], top);
        EXPECT_EQ(rect[2] - rect[0], width);
        EXPECT_FLOAT_EQ(control->GetShape()->GetRotation(), c.rotation);
        EXPECT_EQ(control->GetChildDialog()->GetAlpha(), c.alpha);
    }
    // Behind the eye the division would mirror the racer: it counts as out
    // at the side it lies on.
    Place(0, -1, -3);
    Frame();
    EXPECT_TRUE(arrow->IsVisible());
    arrow->GetRect(rect);
    EXPECT_EQ(rect[0], 4);
    Place(0, 1, -3);
    Frame();
    EXPECT_TRUE(arrow->IsVisible());
    arrow->GetRect(rect);
    EXPECT_EQ(rect[0], 476 - width);
}

TEST_F(RaceHudTest, ARacerThroughTheGoalKeepsItsPlaceAndShowsNoArrow)
{
    Start();
    Place(0, 1, 0);
    Frame();
    CLayoutDialog* red = Panel(0);
    EXPECT_EQ(ShownOf(red, "s_num_", 1, 4), 1);
    EXPECT_FALSE(Shown(red, "flag_goal"));
    // Far off the right edge and through the goal; then overtaken.
    Place(0, 150, 0);
    Frame();
    Place(1, 200, 0);
    Place(2, 200, 0);
    Frames(2);
    EXPECT_EQ(ShownOf(red, "s_num_", 1, 4), 1);
    EXPECT_TRUE(Shown(red, "flag_goal"));
    EXPECT_FALSE(Layout("sankaku_red_L")->IsVisible());
}

TEST_F(RaceHudTest, ABubbleKeepsTheFirstPopUpsAmountAndFollowsTheOldest)
{
    Start();
    CLayoutDialog* bubble = Layout("BLUE_player_NUM");
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->IsVisible());
    ASSERT_TRUE(g_raceItemEvents->PushGain(1, 12));
    ASSERT_TRUE(g_raceItemEvents->PushGain(1, -5));
    Frame();
    EXPECT_TRUE(bubble->IsVisible());
    EXPECT_TRUE(Shown(bubble, "s_num_Plus"));
    EXPECT_FALSE(Shown(bubble, "s_num_Minus"));
    EXPECT_EQ(ShownOf(bubble, "s_num_1_", 0, 10), 2);
    EXPECT_EQ(ShownOf(bubble, "s_num_2_", 0, 10), 1);
    RaceItemEvent event;
    ASSERT_TRUE(g_raceItemEvents->Peek(1, &event));
    float rect[4];
    bubble->GetRect(rect);
    EXPECT_EQ(rect[0], event.screenX);
    EXPECT_EQ(rect[1], event.screenY);
    // The second follows without an empty frame: its place, the first's digits.
    while (g_raceItemEvents->Peek(1, &event) && event.amount == 12)
        Frame();
    ASSERT_TRUE(g_raceItemEvents->Peek(1, &event));
    Frame();
    ASSERT_TRUE(g_raceItemEvents->Peek(1, &event));
    bubble->GetRect(rect);
    EXPECT_EQ(rect[1], event.screenY);
    EXPECT_TRUE(Shown(bubble, "s_num_Plus"));
    EXPECT_EQ(ShownOf(bubble, "s_num_1_", 0, 10), 2);
    for (int32_t i = 0; i < 40 && g_raceItemEvents->GetQueuedCount(1) != 0; ++i)
        Frame();
    Frame();
    EXPECT_FALSE(bubble->IsVisible());
    // A fresh pop-up after the empty frame shows its own amount and sign.
    ASSERT_TRUE(g_raceItemEvents->PushGain(1, -7));
    Frame();
    EXPECT_TRUE(Shown(bubble, "s_num_Minus"));
    EXPECT_FALSE(Shown(bubble, "s_num_Plus"));
    EXPECT_EQ(ShownOf(bubble, "s_num_1_", 0, 10), 7);
    EXPECT_EQ(ShownOf(bubble, "s_num_2_", 0, 10), 0);
}

TEST_F(RaceHudTest, ClearingTheFlagClosesAllThirteenLayouts)
{
    // Another race screen opened the places first: the HUD closes them too.
    g_menuManager->SelectSet("Race");
    g_menuManager->OpenLayout("Race_Layout", "Race_Layout", 0);
    Start();
    const char* const names[] = {"Race_Layout",        "RED_player_MENU", "BLUE_player_MENU", "GREEN_player_MENU",
                                 "YELLOW_player_MENU", "RED_player_NUM",  "BLUE_player_NUM",  "GREEN_player_NUM",
                                 "YELLOW_player_NUM",  "sankaku_red_L",   "sankaku_blue_L",   "sankaku_green_L",
                                 "sankaku_yellow_L"};
    for (const char* name : names)
        EXPECT_NE(Layout(name), nullptr) << name;
    UiFlagSet(CRaceHud::kFlag, 0);
    Frames(2);
    EXPECT_TRUE(m_hud->IsDone());
    for (const char* name : names)
        EXPECT_EQ(Layout(name), nullptr) << name;
    DeleteInHeap(m_hud);
    m_hud = nullptr;
}

TEST_F(RaceHudTest, WithoutTheItemEventsTheHudWaitsInItsFirstStep)
{
    DestroyRaceItemEvents();
    Start();
    EXPECT_NE(Layout("Race_Layout"), nullptr);
    EXPECT_EQ(Layout("RED_player_MENU"), nullptr);
    CreateRaceItemEvents();
    Frames(2);
    EXPECT_NE(Layout("RED_player_MENU"), nullptr);
}

}  // namespace

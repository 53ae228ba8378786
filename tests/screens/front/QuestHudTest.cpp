/*
 * Runs a CQuestHud under the overlay manager and checks what it draws. Each test writes numbered
 * UI values, steps frames, then looks up controls by name in the loaded Quest layout and compares
 * their visibility, rectangles, colours and text. The HUD is driven through those values alone, so
 * a value that matters at opening must be set before Open(). Expected timings assume 30 frames a
 * second.
 */
#include "screens/front/QuestHud.h"

#include "ScreensTestSupport.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/OverlayManager.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"

#include <string>

namespace {

class QuestHudTest : public screenstest::ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        // An ASSERT in the base SetUp returns only from that function, so without this check the
        // rest would run on a half-built environment.
        if (HasFatalFailure())
            return;
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(drbtool::WriteFromFile(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/Quest.drb.txt",
                                           &image, &error))
            << error;
        WriteHostFile("menu/Quest.drb", image);
        // The slot number and set name must match the ones TearDown unloads and releases.
        ASSERT_EQ(g_menuManager->LoadDrbSlot(2, "host0:/menu/Quest.drb"), 1);
        ASSERT_EQ(g_menuManager->RegisterSet("Quest", "Quest.drb", nullptr), 1);
        // Clears the values the HUD works with, so that a test starts from zero for every one it
        // does not set itself.
        for (int32_t v : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14})
            UiValueSet(v, 0);
        CGameData* data = CreateGameData();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->BootInit());
    }
    void TearDown() override
    {
        // Null when Open() never ran or when the test already deleted its HUD. The HUD is removed
        // from the manager before it is deleted, so the manager is not left holding a freed
        // overlay.
        if (m_hud != nullptr) {
            g_overlayManager->RemoveNow(m_hud);
            DeleteInHeap(m_hud);
        }
        // TearDown also runs after a fatal failure in SetUp, when the game data may not have been
        // created.
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        g_menuManager->ReleaseSet("Quest", true);
        g_menuManager->UnloadDrbSlot(2);
        ScreensTest::TearDown();
    }
    // The flag goes up before the HUD is added, and two frames then run so the tests see it past
    // its first update. The fixture owns the HUD through m_hud, so a second call needs the
    // previous one deleted first.
    void Open()
    {
        UiFlagSet(CQuestHud::kFlag, 1);
        m_hud = NewInHeap<CQuestHud>(kHeapGameResource);
        ASSERT_TRUE(g_overlayManager->Add(m_hud));
        Frames(2);
    }
    static CLayoutDialog* Hud() { return g_menuManager->FindLayout("layout"); }
    // Looks two levels down: the sub-dialog held by dialogItem, then the item inside it. Deeper
    // items, such as the drop marks, need one more DialogFindSubDialog.
    static CLayoutControl* In(const char* dialogItem, const char* item)
    {
        return DialogFindItem(DialogFindSubDialog(Hud(), dialogItem), item);
    }
    // Rectangles come as left, top, right, bottom, so index 0 is the left edge and index 2 the
    // right.
    static float Left(CLayoutControl* c)
    {
        float r[4];
        c->GetRect(r);
        return r[0];
    }
    static float Width(CLayoutControl* c)
    {
        float r[4];
        c->GetRect(r);
        return r[2] - r[0];
    }
    // A control that was not found counts as hidden, so a false result does not prove that the
    // name exists.
    static bool Shown(CLayoutControl* c) { return c != nullptr && c->IsVisible(); }
    // Gives null for a missing control or shape, which EXPECT_STREQ reports as a mismatch instead
    // of crashing.
    static const char* Text(CLayoutControl* c)
    {
        return c != nullptr && c->GetShape() != nullptr ? c->GetShape()->GetDisplayText() : nullptr;
    }

    CQuestHud* m_hud = nullptr;
};

// With no route length the cat stays at the start; past 0.95 the goal
// frames take over for good.
TEST_F(QuestHudTest, TheMinimapCatWalksWithTheProgress)
{
    // Value 5, the route length, is still 0 from SetUp, so there is no ratio to place the marker
    // by.
    UiValueSet(4, 3);
    Open();
    ASSERT_NE(Hud(), nullptr);
    CLayoutControl* marker = DialogFindItem(Hud(), "minimap_Kemi_set");
    const float start = Left(DialogFindItem(Hud(), "minimap_Area"));
    Frames(5);
    EXPECT_FLOAT_EQ(Left(marker), start) << "value 5 = 0";
    // The walk alternates between two pictures, and which one is up depends on the frame, so
    // either is accepted.
    EXPECT_TRUE(Shown(In("minimap_Kemi_set", "wark_P1")) || Shown(In("minimap_Kemi_set", "wark_P2")));
    // 96 of 100 is 0.96, just past the 0.95 limit.
    UiValueSet(4, 96);
    UiValueSet(5, 100);
    Frames(2);
    EXPECT_FALSE(Shown(In("minimap_Kemi_set", "wark_P1")));
    EXPECT_FALSE(Shown(In("minimap_Kemi_set", "wark_P2")));
    EXPECT_TRUE(Shown(In("minimap_Kemi_set", "Goal_P1")) || Shown(In("minimap_Kemi_set", "Goal_P2")));
    // Progress falls back to 0.10, yet the walking frames must not return, because arrival is
    // latched.
    UiValueSet(4, 10);
    Frames(20);
    EXPECT_FALSE(Shown(In("minimap_Kemi_set", "wark_P1")) || Shown(In("minimap_Kemi_set", "wark_P2")))
        << "arrived for good";
    EXPECT_TRUE(m_hud->HasArrived());
}

// Horn 0 -> 1 -> 2 -> 0: note and animation, then grey, then white; a
// counter opened with value 14 = 0 ends and stays hidden.
TEST_F(QuestHudTest, TheHornFollowsItsStateAndNoTargetHidesTheCounter)
{
    Open();
    CLayoutControl* horn = DialogFindItem(Hud(), "tuno_hue");
    CLayoutControl* note = In("tuno_hue", "onpu");
    EXPECT_FALSE(Shown(note));
    UiValueSet(6, 1);
    Frame();
    EXPECT_TRUE(Shown(note));
    UiValueSet(6, 2);
    Frame();
    EXPECT_FALSE(Shown(note));
    uint32_t colour = 0;
    horn->GetShape()->GetColor(&colour);
    EXPECT_EQ(colour, CQuestHornIndicator::kUnavailable);
    UiValueSet(6, 0);
    Frame();
    horn->GetShape()->GetColor(&colour);
    EXPECT_EQ(colour, CQuestHornIndicator::kReady);
    EXPECT_FALSE(Shown(note));

    EXPECT_FALSE(Shown(DialogFindItem(Hud(), "info_2_posi")));
    // The HUD was opened with value 14 at 0, so its counter has already ended. A valid target of 5
    // set now must not bring it back.
    UiValueSet(13, 1);
    UiValueSet(14, 5);
    UiValueSet(10, 3);
    Frames(3);
    EXPECT_FALSE(Shown(DialogFindItem(Hud(), "info_2_posi"))) << "ended for good";
}

// Value 1 = 0 empties every bar; 100 -> 40 of 100: the red bar drops at
// once, the difference bar shrinks at 50 a second, the label switches to
// middle below two thirds and the colours cross-fade in 0.3 s; value 3 = 0
// shows no drop marks.
TEST_F(QuestHudTest, TheGaugeEasesDownAndCrossFadesItsColours)
{
    // Set before Open() so the gauge starts at 100 with nothing to ease.
    UiValueSet(0, 100);
    UiValueSet(1, 100);
    UiValueSet(2, 2);
    Open();
    CQuestGaugeDisplay* gauge = m_hud->GetGaugeDisplay();
    ASSERT_NE(gauge, nullptr);
    CLayoutControl* red = In("yaruki_set", "red_gage");
    CLayoutControl* diff = In("yaruki_set", "Difference_gage");
    const float full = Width(red);
    // Guards the ratio checks below: with a tiny or zero width they would pass without proving
    // anything.
    ASSERT_GT(full, 100.0f);
    EXPECT_TRUE(Shown(In("yaruki_set", "yaruki_high")));
    EXPECT_FALSE(Shown(
        DialogFindItem(DialogFindSubDialog(DialogFindSubDialog(Hud(), "yaruki_set"), "yaruki_high"), "high_Drop_1")));

    UiValueSet(0, 40);
    Frame();
    EXPECT_NEAR(Width(red), full * 0.4f, 0.01f) << "at once";
    // The difference bar has not moved yet: the frame that notices the new value only drops the
    // red bar, and easing starts on the next.
    EXPECT_NEAR(Width(diff), full, 0.01f);
    Frames(3);
    // Three frames at 50 a second take off 5, so the shown value is 95.
    EXPECT_NEAR(gauge->GetShownValue(), 100.0f - 50.0f * 3 / 30, 0.01f);
    EXPECT_NEAR(Width(diff), full * gauge->GetShownValue() / 100, 0.01f);
    // Each frame takes off about 1.67. From 95, seventeen frames land at about 66.67, right on the
    // two-thirds border, so the loop goes on below 66 to be clear of rounding. That takes eighteen
    // frames, and the limit of 30 stops a stuck gauge from hanging the test.
    for (int32_t f = 0; f < 30 && gauge->GetShownValue() >= 66.0f; ++f)
        Frame();
    // Value 2 is still the 2 set at the start, so the new level follows from the shown value.
    EXPECT_EQ(gauge->GetLevel(), 1);
    EXPECT_TRUE(Shown(In("yaruki_set", "yaruki_middle")));
    EXPECT_FALSE(Shown(In("yaruki_set", "yaruki_high")));
    // The fade time counts down from 0.3 s and has only just started.
    EXPECT_GT(gauge->GetFadeTime(), 0.2f);
    // Ten frames are 0.33 s, longer than the fade, so the remaining time must stop at exactly
    // zero.
    Frames(10);
    EXPECT_FLOAT_EQ(gauge->GetFadeTime(), 0.0f);
    uint32_t colour = 0;
    red->GetShape()->GetColor(&colour);
    EXPECT_EQ(colour, 0xFF40C040u) << "green";

    UiValueSet(1, 0);
    Frames(2);
    EXPECT_FLOAT_EQ(Width(red), 0.0f) << "no maximum, no bar";
}

// The level label rides centred on the bar's end; on a nearly empty bar
// (and with no maximum at all) it stops at the gauge's left edge, whole,
// where centring it would push half of it off the screen.
TEST_F(QuestHudTest, TheLevelLabelRidesTheBarsEndButStaysWholeAtTheLeft)
{
    UiValueSet(0, 100);
    UiValueSet(1, 100);
    UiValueSet(2, 2);
    Open();
    CLayoutControl* red = In("yaruki_set", "red_gage");
    CLayoutControl* high = In("yaruki_set", "yaruki_high");
    float bar[4];
    red->GetRect(bar);
    EXPECT_NEAR(Left(high) + Width(high) / 2, bar[2], 0.01f) << "centred on the full bar's end";

    // The last pair has no maximum, so the label must find its place without a usable ratio.
    for (const auto& [value, max] : {std::pair{1, 100}, std::pair{0, 100}, std::pair{0, 0}}) {
        UiValueSet(0, value);
        UiValueSet(1, max);
        // Easing from 100 to 1 takes 1.98 s, about 60 frames; 90 leave room for the label change
        // to settle.
        Frames(90);
        CLayoutControl* shown = nullptr;
        // The test does not assume which level is up; it takes whichever label is visible.
        for (const char* name : {"yaruki_low", "yaruki_middle", "yaruki_high"})
            if (Shown(In("yaruki_set", name)))
                shown = In("yaruki_set", name);
        ASSERT_NE(shown, nullptr) << value << " of " << max;
        // The label is 40 wide, so centring it on a bar ending at 0 would put its left edge at
        // -20. Checking the width as well shows that it was moved and not clipped.
        EXPECT_FLOAT_EQ(Left(shown), 0.0f) << value << " of " << max;
        EXPECT_FLOAT_EQ(Width(shown), 40.0f) << value << " of " << max;
    }
}

// 40 -> 100 of 100: the red and difference bars grow together at 50 a
// second; value 3 = 1 shows the drop marks of every label.
TEST_F(QuestHudTest, TheGaugeRisesWithBothBarsAndShowsDropMarksWhenAsked)
{
    UiValueSet(0, 40);
    UiValueSet(1, 100);
    UiValueSet(2, 1);
    UiValueSet(3, 1);
    Open();
    CQuestGaugeDisplay* gauge = m_hud->GetGaugeDisplay();
    ASSERT_NE(gauge, nullptr);
    CLayoutDialog* bars = DialogFindSubDialog(Hud(), "yaruki_set");
    for (const char* label : {"high", "middle", "low"})
        for (int32_t n = 1; n <= 3; ++n) {
            const std::string mark = std::string(label) + "_Drop_" + std::to_string(n);
            EXPECT_TRUE(Shown(
                DialogFindItem(DialogFindSubDialog(bars, (std::string("yaruki_") + label).c_str()), mark.c_str())))
                << mark;
        }
    CLayoutControl* red = In("yaruki_set", "red_gage");
    CLayoutControl* diff = In("yaruki_set", "Difference_gage");
    // The gauge opened at 40 of 100, so the full width is worked out from the bar's present one.
    const float full = Width(red) / 0.4f;
    UiValueSet(0, 100);
    // Seven frames add at most about 11.7, which leaves the value well between 40 and 100 for the
    // checks on the way.
    Frames(7);
    const float shown = gauge->GetShownValue();
    EXPECT_GT(shown, 40.0f);
    EXPECT_LT(shown, 100.0f);
    EXPECT_NEAR(Width(red), full * shown / 100, 0.01f) << "grows with the shown value";
    EXPECT_NEAR(Width(diff), Width(red), 0.01f);
    // The rest of the rise needs about 30 frames; the extra ones would expose an overshoot.
    Frames(40);
    EXPECT_FLOAT_EQ(gauge->GetShownValue(), 100.0f) << "not past the target";
    EXPECT_NEAR(Width(red), full, 0.01f);
    EXPECT_EQ(gauge->GetLevel(), 2);
}

// The counter names its target by the first value set (an item before a
// monster) and follows the current count.
TEST_F(QuestHudTest, TheTargetCounterNamesTheItemFirstAndFollowsTheCount)
{
    // One enemy row carries two name messages: 88 at offset 42 and 89 at offset 20. Values 11 and
    // 12 both point to row 30 below, so the name shown tells which field was read.
    CParamWriter items;
    items.AddRow(501, CParamRowBuilder(8).S32(0, 77).Bytes());
    CParamWriter enemies;
    enemies.AddRow(30, CParamRowBuilder(48).S16(20, 89).S16(42, 88).Bytes());
    const std::vector<uint8_t> itemImage = items.Build(), enemyImage = enemies.Build();
    ASSERT_TRUE(
        GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 7, itemImage.data(), uint32_t(itemImage.size())));
    ASSERT_TRUE(
        GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 3, enemyImage.data(), uint32_t(enemyImage.size())));
    LoadMessages(4, {{77, "Berry"}});
    LoadMessages(113, {{88, "Wolf"}, {89, "Pup"}});
    struct Case
    {
        int32_t item, enemy, otherEnemy;
        const char* name;
    };
    // Each case drops the value that won the one before: item over enemy, enemy over the other
    // enemy, then the other enemy alone.
    for (const Case& c : {Case{501, 30, 0, "Berry"}, Case{0, 30, 30, "Wolf"}, Case{0, 0, 30, "Pup"}}) {
        SCOPED_TRACE(c.name);
        UiValueSet(9, c.item);
        UiValueSet(11, c.enemy);
        UiValueSet(12, c.otherEnemy);
        UiValueSet(13, 3);
        UiValueSet(14, 5);
        Open();
        CLayoutDialog* info = DialogFindSubDialog(Hud(), "info_2_posi");
        EXPECT_TRUE(Shown(DialogFindItem(Hud(), "info_2_posi")));
        EXPECT_STREQ(Text(DialogFindItem(info, "txt")), c.name);
        EXPECT_STREQ(Text(DialogFindItem(info, "txt1")), "3/5");
        UiValueSet(13, 4);
        Frame();
        EXPECT_STREQ(Text(DialogFindItem(info, "txt1")), "4/5");
        // The next case needs a fresh HUD. Clearing the pointer keeps TearDown from deleting this
        // one again.
        g_overlayManager->RemoveNow(m_hud);
        DeleteInHeap(m_hud);
        m_hud = nullptr;
    }
}

}  // namespace

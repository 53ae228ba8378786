/*
 * Checks how the screen hands a material from the player to a facility: choosing a count,
 * confirming it, and the notice shown when there is nothing to give. The fixture builds two offer
 * rows and a part-filled facility, and each test picks an offer through a UI value before opening
 * the screen. Results are read from the panel, the notice queue, the held items, the facility's
 * store and the list of triggered events. The notice answers are fed in by hand, since no message
 * box runs here.
 */
#include "screens/village/ResourceProductionMenu.h"

#include "ShopTestSupport.h"

#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "menu/UiSystem.h"

#include <string>

namespace {

using shoptest::ColourOf;
using shoptest::TextOf;

constexpr uint32_t kLeft = menupad::kLeft, kRight = menupad::kRight, kUp = menupad::kUp, kDown = menupad::kDown;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20;

// Offer 0 is FarmEstablishment row 0: material 700 worth 2 production units
// into facility 0, which holds at most 2,000 of it; row 1 has no material.
class ResourceProductionMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        LoadMessages(5, {{100, "Yes"}, {101, "No"}, {6046, "Hand them over?"}});
        m_texts0.push_back({8620, "the field"});
        // Both rows fill unused material places with -1. Row 1 has -1 in the first place too,
        // which is what makes it an offer without a material.
        CParamWriter farms;
        farms.AddRow(0, CParamRowBuilder(68)
                            .S16(16, 700)
                            .S16(18, -1)
                            .S16(20, -1)
                            .S16(22, -1)
                            .S16(24, 2000)
                            .U8(36, 2)
                            .U8(65, 0)
                            .Bytes());
        farms.AddRow(1, CParamRowBuilder(68).S16(16, -1).S16(18, -1).S16(20, -1).S16(22, -1).U8(65, 1).Bytes());
        m_params.Attach(66, farms);
        AddItem(700);
        Boot();
        // 15 materials stored: 30 runs.
        Facility()->SetMaterial(0, 700, 15);
    }
    static CFacilityKind* Facility() { return GetGameData()->GetCurrentVillage()->GetFacility(0); }
    // The offer value is set before Open, because the screen picks its row from it while opening.
    CResourceProductionMenu* OpenOffer(int32_t offer)
    {
        UiValueSet(CResourceProductionMenu::kOfferValue, offer);
        return Open<CResourceProductionMenu>(CResourceProductionMenu::kFlag);
    }
    static CLayoutControl* PanelItem(const char* item)
    {
        return DialogFindItem(Find(CResourceProductionMenu::kLayoutName, {"Resources_production_Offer"}), item);
    }
    // True when a notice of message id is waiting in the queue.
    static bool NoticePosted(int32_t id)
    {
        // An entry counts only while it is neither free nor closed, so an answered notice stops
        // matching even if its id is still in the queue.
        for (int32_t i = 0; i < CNoticeQueue::kEntryCount; ++i) {
            const NoticeEntry& entry = g_noticeQueue->EntryAt(i);
            if (entry.free == 0 && entry.closed == 0 && entry.messageId == id && entry.slot == 5)
                return true;
        }
        return false;
    }
    // The message box shows the current notice and answers it (0 decide, 1
    // cancel), as the box's screen records the pad.
    static void Answer(int32_t answer)
    {
        g_noticeQueue->Update(false);
        UiValueSet(92, answer);
        g_noticeQueue->Update(false);
        UiValueSet(92, -1);
    }
    // Looks for the number anywhere in the text, so the wording around it doesn't matter; a
    // control without text gives false.
    static bool Shows(CLayoutControl* control, const char* number)
    {
        const char* text = TextOf(control);
        return text != nullptr && std::string(text).find(number) != std::string::npos;
    }
};

TEST_F(ResourceProductionMenuTest, OffersAtMost999AndShowsTheRunsWithTheCount)
{
    // More is owned than can be offered at once. The facility has room for 2000 - 15 = 1985, so
    // the limit of 999 decides.
    Give(700, 1234);
    CResourceProductionMenu* menu = OpenOffer(0);
    ASSERT_EQ(menu->GetStep(), CResourceProductionMenu::kStepCount);
    EXPECT_EQ(menu->GetMaximum(), 999);
    EXPECT_STREQ(TextOf(PanelItem("num_1")), "999");
    EXPECT_STREQ(TextOf(PanelItem("num_2")), "0");
    EXPECT_TRUE(Shows(PanelItem("txt_2"), "the field"));
    EXPECT_TRUE(Shows(PanelItem("txt_3"), "30"));
    for (int32_t i = 0; i < 5; ++i)
        Press(kRight);
    EXPECT_STREQ(TextOf(PanelItem("num_2")), "5");
    // The runs count stored and offered material together: (15 + 5) * 2 = 40.
    EXPECT_TRUE(Shows(PanelItem("txt_3"), "40"));
    uint32_t colour = 0;
    PanelItem("txt_3")->GetShape()->GetColor(&colour);
    EXPECT_EQ(colour, CResourceProductionMenu::kRunsColour);
    for (int32_t i = 0; i < 5; ++i)
        Press(kLeft);
    EXPECT_TRUE(Shows(PanelItem("txt_3"), "30"));
    // The special colour marks a chosen count; back at 0 the text returns to its plain colour.
    EXPECT_EQ(ColourOf(PanelItem("txt_3")), 0);
    // Down from 0 wraps to the maximum.
    Press(kDown);
    EXPECT_EQ(menu->GetCount(), 999);
}

TEST_F(ResourceProductionMenuTest, NoneOwnedHidesTheArrowsAndRefusesDecide)
{
    CResourceProductionMenu* menu = OpenOffer(0);
    ASSERT_EQ(menu->GetStep(), CResourceProductionMenu::kStepCount);
    EXPECT_TRUE(NoticePosted(CResourceProductionMenu::kNothingNotice));
    EXPECT_FALSE(PanelItem("arrow_L")->IsVisible());
    EXPECT_FALSE(PanelItem("arrow_R")->IsVisible());
    Answer(0);
    // The screen notices the closed notice in its next update, and only then does the pad act on
    // the count again.
    Press(0);
    EXPECT_FALSE(NoticePosted(CResourceProductionMenu::kNothingNotice));
    Press(kRight);
    // With a maximum of 0 there is nothing to step or wrap to.
    EXPECT_EQ(menu->GetCount(), 0);
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
    EXPECT_EQ(menu->GetStep(), CResourceProductionMenu::kStepCount);
}

TEST_F(ResourceProductionMenuTest, TheCountStopsAtTheRoomTheFacilityHasLeft)
{
    // Replaces the 15 from SetUp. The room is 2000 - 1995 = 5, less than the 50 owned, so the room
    // sets the maximum.
    Facility()->SetMaterial(0, 700, 1995);
    Give(700, 50);
    CResourceProductionMenu* menu = OpenOffer(0);
    EXPECT_EQ(menu->GetMaximum(), 5);
    Press(kUp);  // +10 wraps past the room
    // Checks the upper bound only, leaving open which value the wrap lands on.
    EXPECT_LE(menu->GetCount(), 5);
}

TEST_F(ResourceProductionMenuTest, ADeliveryMovesTheMaterialAndTriggersItsEventOnce)
{
    Give(700, 20);
    CResourceProductionMenu* menu = OpenOffer(0);
    Press(kRight);
    Press(kRight);
    Press(kRight);
    Press(kDecide);
    ASSERT_EQ(menu->GetStep(), CResourceProductionMenu::kStepConfirm);
    // The confirm step passes the chosen count on in UI value 33.
    EXPECT_EQ(UiValueGet(33), 3);
    // The question starts on the second choice, so Up moves to the one that delivers.
    Press(kUp);
    Press(kDecide);
    // Runs extra updates after the answer; the single event below shows that they don't repeat the
    // delivery.
    Press(0);
    Press(0);
    // Both sides change by the same 3: 20 - 3 = 17 held and 15 + 3 = 18 stored.
    EXPECT_EQ(Held(700), 17u);
    EXPECT_EQ(Facility()->GetMaterialCount(0), 18);
    EXPECT_EQ(UiFlagGet(CResourceProductionMenu::kFlag), 0);
    ASSERT_EQ(m_world.events.size(), 1u);
    EXPECT_EQ(m_world.events[0], 255001900);
}

TEST_F(ResourceProductionMenuTest, CancelAndASecondAnswerDeliverNothing)
{
    Give(700, 20);
    CResourceProductionMenu* menu = OpenOffer(0);
    Press(kRight);
    Press(kDecide);
    // A second press without moving takes the preselected choice, which returns to the count and
    // delivers nothing.
    Press(kDecide);  // the second choice
    EXPECT_EQ(menu->GetStep(), CResourceProductionMenu::kStepCount);
    Press(kCancel);
    Press(0);
    EXPECT_EQ(UiFlagGet(CResourceProductionMenu::kFlag), 0);
    EXPECT_EQ(Held(700), 20u);
    EXPECT_TRUE(m_world.events.empty());
}

TEST_F(ResourceProductionMenuTest, RunsAreCappedAt9999)
{
    Facility()->SetMaterial(0, 700, 1999);  // 3,998 runs
    Give(700, 999);
    CResourceProductionMenu* menu = OpenOffer(0);
    // (1999 + 1) * 2 = 4000 stays below the cap, while (1999 + 5000) * 2 = 13998 is cut to 9999.
    // RunsFor takes a count beyond the facility's room.
    EXPECT_EQ(menu->RunsFor(1), 4000);
    EXPECT_EQ(menu->RunsFor(5000), 9999);
}

// The nothing notice closes on cancel as on decide: an offer without a
// material closes the screen after it, one with none owned keeps the count.
class ResourceNothingNoticeTest : public ResourceProductionMenuTest, public testing::WithParamInterface<int32_t>
{};

TEST_P(ResourceNothingNoticeTest, EitherAnswerClosesIt)
{
    CResourceProductionMenu* menu = OpenOffer(1);
    // An offer without a material shows the notice alone; the panel is never opened for it.
    EXPECT_EQ(g_menuManager->FindLayout(CResourceProductionMenu::kLayoutName), nullptr);
    Press(0);
    EXPECT_TRUE(NoticePosted(CResourceProductionMenu::kNothingNotice));
    EXPECT_EQ(UiFlagGet(CResourceProductionMenu::kFlag), 1);  // waits for the answer
    Answer(GetParam());
    Press(0);
    EXPECT_FALSE(NoticePosted(CResourceProductionMenu::kNothingNotice));
    EXPECT_FALSE(menu->IsNoticeShown());
    EXPECT_EQ(UiFlagGet(CResourceProductionMenu::kFlag), 0);
    // The first menu is removed and deleted before the next one opens, and menu is then assigned
    // anew because the old pointer is dead.
    m_menu->OnRemove();
    DeleteInHeap(m_menu);

    // Nothing was given to the player, so offer 0 raises the same notice, but over an open panel.
    menu = OpenOffer(0);
    ASSERT_TRUE(menu->IsNoticeShown());
    Answer(GetParam());
    Press(0);
    EXPECT_FALSE(NoticePosted(CResourceProductionMenu::kNothingNotice));
    EXPECT_EQ(menu->GetStep(), CResourceProductionMenu::kStepCount);
    EXPECT_EQ(UiFlagGet(CResourceProductionMenu::kFlag), 1);
}

// The values are those Answer takes: 0 for decide, 1 for cancel.
INSTANTIATE_TEST_SUITE_P(DecideAndCancel, ResourceNothingNoticeTest, testing::Values(0, 1));

// Only a missing layout keeps the screen trying to open.
TEST_F(ResourceProductionMenuTest, AMissingLayoutKeepsTheScreenOpening)
{
    // Releases the layouts after Boot loaded them. Five materials are then given, so that the
    // nothing notice can't be the reason the screen doesn't reach the count step.
    g_menuManager->ReleaseSet("Village", true);
    Give(700, 5);
    CResourceProductionMenu* menu = OpenOffer(0);
    Press(0);
    EXPECT_EQ(menu->GetStep(), CResourceProductionMenu::kStepOpen);
    EXPECT_EQ(UiFlagGet(CResourceProductionMenu::kFlag), 1);
    EXPECT_EQ(Held(700), 5u);
}

}  // namespace

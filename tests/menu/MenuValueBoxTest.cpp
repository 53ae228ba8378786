/*
 * Sends pad bits to a number box through OnCommand and checks the value, sounds, decided state,
 * shown text and arrow animations that result. Each check starts from SetRange, which sets the
 * value and its limits and clears an earlier decision. The box comes from a small layout
 * registered in SetUp, so it is built by the same open path as a menu layout.
 */
#include "menu/MenuValueBox.h"

#include "MenuTestSupport.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "sound/SePlayer.h"

namespace {

using menutest::MenuTest;
using menutest::TestPad;

class MenuValueBoxTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Both arrow items use the one Arrow template but are separate sub-dialogs, so the pop
        // schedule can run on one without the other.
        RegisterLayout("Box", "Box.drb", 3, R"(dialog Arrow rect=0,0,10,10 schedules=pop,-,-,-,-
  item a
    shape MonoRect rect=0,0,10,10 colour=#FFFFFFFF
    control Static

dialog Item_Number rect=0,0,100,30
  item number
    shape Text rect=20,0,80,30 source=buffer capacity=16 font=0
    control Static
  item arrow_L
    shape Dialog rect=0,0,10,10 dialog=Arrow
    control Static
  item arrow_R
    shape Dialog rect=90,0,100,10 dialog=Arrow
    control Static

schedule pop length=4
)");
        g_menuManager->SelectSet("Box");
        g_menuManager->OpenLayout("Item_Number", "Item_Number", 0);
        // The cast gives null if the name Item_Number no longer produces the value box class, and
        // the assertion then stops the test before m_box is used.
        m_box = dynamic_cast<CMenuValueBox*>(g_menuManager->FindLayout("Item_Number"));
        ASSERT_NE(m_box, nullptr);
    }
    CMenuValueBox* m_box = nullptr;
};

TEST_F(MenuValueBoxTest, StepsClampOrWrapAtTheEndsOfTheRange)
{
    struct Case
    {
        int32_t value, minimum, maximum;
        bool wrap;
        uint32_t bits;
        int32_t result;
        bool sound;
    };
    // Bits 0x08 and 0x04 step up and down by one, 0x01 and 0x02 by a larger amount. With wrap, a
    // step crosses over only from the end itself: 95 plus the larger step stops at 99, and only 99
    // goes to 1. A range holding one value stays silent, and the rows near the int32_t limits must
    // clamp without overflowing.
    const Case cases[] = {
        {99, 1, 99, false, 0x08, 99, true},  // clamped, still sounds
        {95, 1, 99, false, 0x01, 99, true},
        {5, 1, 99, false, 0x02, 1, true},
        {99, 1, 99, true, 0x08, 1, true},
        {1, 1, 99, true, 0x04, 99, true},
        {95, 1, 99, true, 0x01, 99, true},  // below the maximum: clamped
        {99, 1, 99, true, 0x01, 1, true},
        {1, 1, 1, false, 0x08, 1, false},
        {1, 1, 1, true, 0x02, 1, false},
        {2147483640, 0, 2147483647, false, 0x01, 2147483647, true},
        {-2147483640, -2147483647, 0, false, 0x02, -2147483647, true},
        // Right wins over the others pressed with it.
        {50, 1, 99, false, 0x0F, 51, true},
    };
    for (const Case& c : cases) {
        m_box->SetRange(c.value, c.minimum, c.maximum, c.wrap);
        const int32_t sounds = GetSePlayCount();
        EXPECT_FALSE(m_box->OnCommand(0x180, static_cast<int32_t>(c.bits), 0));
        EXPECT_EQ(m_box->GetValue(), c.result) << c.value << " " << c.bits;
        EXPECT_EQ(GetSePlayCount(), sounds + (c.sound ? 1 : 0)) << c.value << " " << c.bits;
    }
    m_box->SetRange(7, 1, 99, false);
    // The cases above may have left either arrow animating, so both are stopped first. The left
    // step from 7 to 6 must then start only the left one.
    DialogFindSubDialog(m_box, "arrow_L")->StopSchedule(1);
    DialogFindSubDialog(m_box, "arrow_R")->StopSchedule(1);
    m_box->OnCommand(0x180, 0x04, 0);
    EXPECT_STREQ(DialogFindItem(m_box, "number")->GetShape()->GetDisplayText(), "6");
    EXPECT_TRUE(DialogFindSubDialog(m_box, "arrow_L")->IsAnimPlaying(1));
    EXPECT_FALSE(DialogFindSubDialog(m_box, "arrow_R")->IsAnimPlaying(1));
}

TEST_F(MenuValueBoxTest, OnlyANewDecidePressDecides)
{
    m_box->SetRange(3, 1, 5, false);
    EXPECT_FALSE(m_box->OnCommand(0x180, 0x10, 0));
    EXPECT_FALSE(m_box->IsDecided());
    // The bit in the command is not enough: the first call carries 0x10 and decides nothing. The
    // pad must also report it as newly pressed on layer 2, and only then does OnCommand return
    // true.
    TestPad::Get().pressed[2] = 0x10;
    EXPECT_TRUE(m_box->OnCommand(0x180, 0x10, 0));
    EXPECT_TRUE(m_box->IsDecided());
    EXPECT_EQ(GetLastSeId(), 3);
    m_box->SetRange(3, 1, 5, false);
    EXPECT_FALSE(m_box->IsDecided());
}

}  // namespace

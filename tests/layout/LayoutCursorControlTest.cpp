/*
 * Checks how a cursor item follows the focus inside its own group: when it jumps, when its child
 * dialog plays a move animation, and how a command makes the next move instant. Source writes the
 * layout text, Open registers and opens it and looks the cursor up, and the tests then shift the
 * focus and read the cursor's state and rectangle. The state left by one move decides how the next
 * is made, so the order of focus changes matters.
 */
#include "layout/LayoutControl.h"

#include "LayoutTestSupport.h"
#include "layout/LayoutMenuDialog.h"

namespace {

using namespace layouttest;

// Three buttons of group 1 and one of group 2, followed by a cursor whose
// dialog carries a move animation (variant 0 = schedule reference 2) unless
// the test asks for one without it.
std::string Source(bool withMove)
{
    // The group 1 buttons have tops 0, 20 and 40, so the cursor's top alone tells which one it is
    // over.
    return std::string(R"(dialog D rect=0,0,480,272
  item a
    shape Null rect=0,0,10,10
    control Button id=1 group=1
  item b
    shape Null rect=0,20,10,30
    control Button id=2 group=1
  item c
    shape Null rect=0,40,10,50
    control Button id=3 group=1
  item other
    shape Null rect=100,100,110,110
    control Button id=4 group=2
  item cursor
    shape Dialog rect=0,0,10,10 dialog=Cur
    control Cursor group=1
dialog Cur rect=0,0,10,10 schedules=)") +
           (withMove ? "-,-,move,-,-" : "-,-,-,-,-") + R"(
schedule move length=10
)";
}

class LayoutCursorControlTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        manager->plainSets = true;
    }
    CLayoutDialog* Open(bool withMove = true)
    {
        // The set has to be registered first, because the dialog is built from the current set.
        Register("Set", Source(withMove));
        manager->OpenLayout("D", "D", 0);
        CLayoutDialog* d = manager->FindLayout("D");
        if (d != nullptr)
            cursor = dynamic_cast<CLayoutCursorControl*>(d->FindItem("cursor"));
        return d;
    }
    float Top() const
    {
        float r[4];
        cursor->GetRect(r);
        return r[1];
    }
    // Borrowed from the open dialog and null until Open finds it, so tests assert it before they
    // use Top.
    CLayoutCursorControl* cursor = nullptr;
};

TEST_F(LayoutCursorControlTest, FirstMoveJumpsThenEveryOtherMoveAnimates)
{
    CLayoutDialog* d = Open();
    ASSERT_NE(cursor, nullptr);
    CLayoutDialog* cur = cursor->GetChildDialog();
    ASSERT_NE(cur, nullptr);
    // Opening focused "a": the first move, taken without animation.
    EXPECT_EQ(cursor->GetState(), CLayoutCursorControl::kIdle);
    EXPECT_FALSE(cur->IsAnimPlaying(-1));

    struct Step
    {
        const char* item;
        int32_t state;
        bool animating;
        float top;
    };
    const Step steps[] = {{"b", 0, true, 20}, {"c", 3, false, 40}, {"a", 0, true, 0}};
    for (const Step& s : steps) {
        // Plays out the previous move; its 10 frames fit in 30 updates, and the bound keeps an
        // endless animation from hanging the test.
        for (int32_t i = 0; i < 30 && cur->IsAnimPlaying(-1); ++i)
            d->Update(1.0f / 30);
        ASSERT_TRUE(d->SetFocus(d->FindItem(s.item))) << s.item;
        EXPECT_EQ(cursor->GetState(), s.state) << s.item;
        EXPECT_EQ(cur->IsAnimPlaying(-1), s.animating) << s.item;
        // The rectangle is on the new target at once, even when the animation has only just begun.
        EXPECT_FLOAT_EQ(Top(), s.top) << s.item;
    }
    // Once the move has played out the cursor stays over its target.
    for (int32_t i = 0; i < 30 && cur->IsAnimPlaying(-1); ++i)
        d->Update(1.0f / 30);
    EXPECT_FALSE(cur->IsAnimPlaying(-1));
    EXPECT_EQ(cursor->GetState(), 0);
    EXPECT_FLOAT_EQ(Top(), 0);
}

TEST_F(LayoutCursorControlTest, AnotherGroupsItemLeavesTheCursorAndInstantCommandSnaps)
{
    CLayoutDialog* d = Open();
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(d->SetFocus(d->FindItem("b")));
    ASSERT_TRUE(d->SetFocus(d->FindItem("other")));
    // Focus went to group 2, so the cursor keeps the top of "b".
    EXPECT_FLOAT_EQ(Top(), 20);
    EXPECT_EQ(cursor->GetState(), 0);
    ASSERT_TRUE(d->SetFocus(d->FindItem("a")));
    EXPECT_EQ(cursor->GetState(), 3);

    // 0x8001 in state 3: the next move is instant.
    cursor->HandleCommand(CLayoutCursorControl::kInstantCommand, 0);
    EXPECT_EQ(cursor->GetState(), CLayoutCursorControl::kSnap);
    // Without the command this move would animate and leave state 0, as the move from "a" to "b"
    // did.
    ASSERT_TRUE(d->SetFocus(d->FindItem("c")));
    EXPECT_EQ(cursor->GetState(), 3);
    EXPECT_FLOAT_EQ(Top(), 40);
}

TEST_F(LayoutCursorControlTest, WithoutAMoveAnimationTheCursorJumpsAndStaysIdle)
{
    CLayoutDialog* d = Open(false);
    ASSERT_NE(cursor, nullptr);
    for (const char* name : {"b", "c", "a"}) {
        ASSERT_TRUE(d->SetFocus(d->FindItem(name)));
        EXPECT_EQ(cursor->GetState(), 3) << name;
    }
    EXPECT_FLOAT_EQ(Top(), 0);
    EXPECT_FALSE(cursor->StartCursorAnimation(0));
}

}  // namespace

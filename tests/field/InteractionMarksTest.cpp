#include "field/InteractionMarks.h"

#include "field/TalkWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingWorld : public CTalkWorld
{
public:
    void ShowMark(int32_t id, int32_t kind) override { shown.push_back(id * 10 + kind); }
    void HideMark(int32_t id, int32_t kind) override { hidden.push_back(id * 10 + kind); }
    std::vector<int32_t> shown;
    std::vector<int32_t> hidden;
};

TEST(InteractionMarks, SwitchingAKindHoldsItsShowsAndHidesForATenthOfASecond)
{
    RecordingWorld world;
    SetTalkWorld(&world);
    CInteractionMarks marks;
    // Fresh: hides pass at once; shows need the kind switched on.
    marks.Hide(2, 7);
    marks.Show(2, 7);
    EXPECT_EQ(world.hidden, (std::vector<int32_t>{72}));
    EXPECT_TRUE(world.shown.empty());

    marks.SetEnabled(2, true);
    marks.Show(2, 7);
    marks.Hide(2, 7);
    marks.Show(0, 7);  // kind 0 is off: no show, no hold
    EXPECT_TRUE(world.shown.empty());
    EXPECT_EQ(world.hidden.size(), 1u);
    for (int32_t frame = 0; frame < 3; ++frame)
        marks.Tick(0.03f);
    marks.Show(2, 7);
    EXPECT_TRUE(world.shown.empty());  // 0.09 s: still held
    marks.Tick(0.03f);
    marks.Show(2, 7);
    EXPECT_EQ(world.shown, (std::vector<int32_t>{72}));

    // Switching to the same state again changes nothing.
    marks.SetEnabled(2, true);
    marks.Show(2, 8);
    EXPECT_EQ(world.shown.size(), 2u);
    SetTalkWorld(nullptr);
}

}  // namespace

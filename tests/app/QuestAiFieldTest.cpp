#include "app/QuestAiField.h"

#include "ai/AiCharacters.h"
#include "world/GameCameraControl.h"

#include <gtest/gtest.h>

namespace {

// A twelve-unit start window from x = 4: the camera stands at x = 10 and
// the view is [4, 16].
CGameCameraControl StartWindow()
{
    CGameCameraControl control;
    control.Init(false, 4.0f);
    return control;
}

TEST(QuestAiFieldTest, RangeTestZeroAndTwoAreTheViewAndOneWidensItBySix)
{
    const CGameCameraControl control = StartWindow();
    struct Case
    {
        float x;
        bool test0, test1, test2;
    };
    const Case cases[] = {
        {10.0f, true, true, true},    {4.05f, true, true, true},     {15.95f, true, true, true},
        {3.95f, false, true, false},  {16.05f, false, true, false},  {-1.95f, false, true, false},
        {21.95f, false, true, false}, {-2.05f, false, false, false}, {22.05f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(QuestRangeTest(control, 0, c.x), c.test0);
        EXPECT_EQ(QuestRangeTest(control, 1, c.x), c.test1);
        EXPECT_EQ(QuestRangeTest(control, 2, c.x), c.test2);
        EXPECT_FALSE(QuestRangeTest(control, 3, c.x));
        EXPECT_FALSE(QuestRangeTest(control, -1, c.x));
    }
}

TEST(QuestAiFieldTest, AnXOutsideThePlainViewIsMovedOntoItsNearerEdge)
{
    const CGameCameraControl control = StartWindow();
    EXPECT_FLOAT_EQ(QuestClampToView(control, 10.0f), 10.0f);
    EXPECT_FLOAT_EQ(QuestClampToView(control, 15.5f), 15.5f);
    EXPECT_NEAR(QuestClampToView(control, 19.0f), 16.0f, 1e-3f);
    EXPECT_NEAR(QuestClampToView(control, -30.0f), 4.0f, 1e-3f);
}

TEST(QuestAiFieldTest, WithoutAStageNothingIsInViewAndTheStageGoesOn)
{
    InstallQuestAiField();
    ASSERT_NE(GetAiQuestField(), nullptr);
    for (int32_t test = 0; test < 3; ++test)
        EXPECT_FALSE(GetAiQuestField()->IsInView(test, 10.0f));
    EXPECT_FALSE(GetAiQuestField()->IsStageCleared());
    EXPECT_FALSE(GetAiQuestField()->IsStageLost());
    RemoveQuestAiField();
    EXPECT_EQ(GetAiQuestField(), nullptr);
}

}  // namespace

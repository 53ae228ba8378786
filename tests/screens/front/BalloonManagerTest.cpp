#include "ai/AiMemberSuggestions.h"
#include "resource/ParamTestSupport.h"
#include "screens/front/BalloonManager.h"

#include <gtest/gtest.h>

namespace {

class BalloonManagerTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        CBalloonManager::Create();
        ASSERT_NE(CBalloonManager::Get(), nullptr);
    }
    void TearDown() override
    {
        CBalloonManager::Destroy();
        paramtest::ParamTest::TearDown();
    }
};

TEST_F(BalloonManagerTest, BalloonsShowAFrameAfterOpeningAndFreeAFrameAfterClosing)
{
    CBalloonManager& manager = *CBalloonManager::Get();
    EXPECT_EQ(GetAiBalloons(), &manager) << "the AI opens its balloons here";
    const float at[3] = {1.0f, 2.0f, 3.0f};
    const int32_t a = manager.Open(2, 7, at, 1, 1);
    const int32_t b = manager.Open(0, 8, at, 5, 0);
    const int32_t c = manager.Open(1, 9, at, 0, 0);
    ASSERT_NE(a, -1);
    ASSERT_NE(b, -1);
    ASSERT_NE(c, -1);
    EXPECT_EQ(manager.Open(0, 1, at, 0, 0), -1) << "a fourth";
    EXPECT_EQ(manager.Open(3, 1, at, 0, 0), -1);
    EXPECT_FALSE(manager.IsButtonShown(2));
    manager.Arrange();
    EXPECT_TRUE(manager.IsButtonShown(2));
    EXPECT_EQ(manager.GetBalloon(1).colour, 0) << "colours outside 0-2 show colour 0";

    manager.SetSize(a, 25);
    EXPECT_EQ(manager.GetBalloon(0).size, 25);
    manager.Close(a, 1);
    EXPECT_FALSE(manager.IsButtonShown(2));
    EXPECT_EQ(manager.GetBalloon(0).closeResult, 1);
    manager.Close(-1, 0);
    manager.Close(b, 0);
    manager.Close(c, 0);
    EXPECT_FALSE(manager.AllFree());
    manager.Arrange();
    EXPECT_TRUE(manager.AllFree());
    // The results stay readable by button once the balloons are free.
    EXPECT_EQ(manager.GetLastCloseResult(2), 1);
    EXPECT_EQ(manager.GetLastCloseResult(0), 0);
    EXPECT_EQ(manager.GetLastCloseResult(3), -1);
}

}  // namespace

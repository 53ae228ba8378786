#include "app/GameTalkWorld.h"

#include "event/EventTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Event 1 waits for player flag 0; event 2 starts at once.
constexpr const char* kEvents = R"(
event 1
step SetFlag wait args=0:u16:1,2:u16:1,4:u16:1
cond TestFlag args=0:u16:1,2:u16:0,4:u16:1
event 2
step SetFlag args=0:u16:1,2:u16:2,4:u16:1
)";

class GameTalkWorldTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        BootGameData();
        m_player = &Village();
        WriteVillageText(20, kEvents);
        ASSERT_TRUE(m_player->Load(0, 20));
    }

    CVillageEventPlayer* m_player = nullptr;
};

TEST_F(GameTalkWorldTest, ARefusedVillageEventKeepsItsTriggerOriginAndExecutor)
{
    CEventInstance* waiting = m_player->FindEvent(0, 20, 1);
    ASSERT_NE(waiting, nullptr);
    waiting->SetOrigin(3, 7, 9);
    waiting->SetLastExecutor(5);
    EXPECT_FALSE(GetGameTalkWorld().StartVillageEvent(20, 1, 45));
    EXPECT_FALSE(waiting->HasTrigger());
    EXPECT_EQ(waiting->GetOriginKind(), 3);
    EXPECT_EQ(waiting->GetOriginSource(), 7);
    EXPECT_EQ(waiting->GetOriginValue(), 9);
    EXPECT_EQ(waiting->GetLastExecutor(), 5);
    EXPECT_FALSE(m_player->GetPlayerFlags().Test(1));

    m_player->GetPlayerFlags().Set(0, 1);
    EXPECT_TRUE(GetGameTalkWorld().StartVillageEvent(20, 1, 45));
    EXPECT_EQ(waiting->GetOriginValue(), 45);
    EXPECT_EQ(waiting->GetLastExecutor(), 0);
    EXPECT_TRUE(m_player->GetPlayerFlags().Test(1));

    EXPECT_TRUE(GetGameTalkWorld().StartVillageEvent(20, 2, 12));
    EXPECT_TRUE(m_player->GetPlayerFlags().Test(2));
    EXPECT_FALSE(GetGameTalkWorld().StartVillageEvent(20, 3, 12));
}

}  // namespace

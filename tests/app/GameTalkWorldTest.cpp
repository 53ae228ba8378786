/*
 * Checks two services the world offers to talks: starting a village event by its number and
 * telling whether the field is busy. The fixture boots the game data, writes the two events above
 * the tests as village set 20 and loads them into the event player. One test compares a refused
 * start with accepted ones, and the other brings up each source of business in turn.
 */
#include "app/GameTalkWorld.h"

#include "event/EventTestSupport.h"
#include "menu/CultureShockQueue.h"
#include "world/SceneHolder.h"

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
        // Borrowed from the base fixture. The event text must be written before Load reads it.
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
    // Marks that differ from the 45 and 0 an accepted start leaves, so an overwrite by the refused
    // one would show.
    waiting->SetOrigin(3, 7, 9);
    waiting->SetLastExecutor(5);
    EXPECT_FALSE(GetGameTalkWorld().StartVillageEvent(20, 1, 45));
    EXPECT_FALSE(waiting->HasTrigger());
    EXPECT_EQ(waiting->GetOriginKind(), 3);
    EXPECT_EQ(waiting->GetOriginSource(), 7);
    EXPECT_EQ(waiting->GetOriginValue(), 9);
    EXPECT_EQ(waiting->GetLastExecutor(), 5);
    EXPECT_FALSE(m_player->GetPlayerFlags().Test(1));

    // Flag 0 meets event 1's condition. Flag 1 is then set without a frame update in between, so
    // the start runs the event's step at once.
    m_player->GetPlayerFlags().Set(0, 1);
    EXPECT_TRUE(GetGameTalkWorld().StartVillageEvent(20, 1, 45));
    EXPECT_EQ(waiting->GetOriginValue(), 45);
    EXPECT_EQ(waiting->GetLastExecutor(), 0);
    EXPECT_TRUE(m_player->GetPlayerFlags().Test(1));

    EXPECT_TRUE(GetGameTalkWorld().StartVillageEvent(20, 2, 12));
    EXPECT_TRUE(m_player->GetPlayerFlags().Test(2));
    // The set has no event 3, so there is nothing to start.
    EXPECT_FALSE(GetGameTalkWorld().StartVillageEvent(20, 3, 12));
}

// The interaction controller's gate: a culture-shock notice waiting or
// showing, or the scene holder with a scene asked for, keep the field busy.
TEST_F(GameTalkWorldTest, CultureShockNoticesAndAskedScenesKeepTheFieldBusy)
{
    const CGameTalkWorld& world = GetGameTalkWorld();
    EXPECT_FALSE(world.IsFieldBusy());
    ASSERT_TRUE(CultureShockQueueCreate());
    CCultureShockQueue& queue = *GetCultureShockQueue();
    EXPECT_FALSE(world.IsFieldBusy());
    queue.Push(2, 7);
    EXPECT_TRUE(world.IsFieldBusy());
    // The queue is empty from here on, so only its disabled state, which stands for a notice on
    // screen, can keep the field busy.
    queue.Pop();
    queue.SetEnabled(0);  // the popup shows it
    EXPECT_TRUE(world.IsFieldBusy());
    queue.SetEnabled(1);
    EXPECT_FALSE(world.IsFieldBusy());
    CultureShockQueueDestroy();

    ASSERT_TRUE(CreateSceneHolder());
    EXPECT_FALSE(world.IsFieldBusy());
    // The holder alone leaves the field free; the request makes it busy until the holder is
    // destroyed.
    GetSceneHolder()->RequestScene(211, 0.5f);
    EXPECT_TRUE(world.IsFieldBusy());
    DestroySceneHolder();
    EXPECT_FALSE(world.IsFieldBusy());
}

}  // namespace

/*
 * Runs the sample disc's village event scripts in the village event player and checks what they
 * leave behind: flags, saved variables, timers, flow requests and UI values. A test assembles a
 * script from its text source, loads it by number and then updates the player. Events that wait
 * for a start are given a trigger first, and their effects are checked after the updates that
 * follow.
 */
#include "EventTestSupport.h"
#include "app/flow/GameFlowRequests.h"
#include "menu/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class SampleEventsTest : public eventtest::EventTest
{
protected:
    // 1500 names m1500.evd.txt; the number is padded to four digits. The assembled image is stored
    // under the same number, so it must be written before Load asks for it.
    void WriteSample(int32_t number)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "m%04d.evd.txt", number);
        const std::filesystem::path source =
            std::filesystem::path(LUMITARA_TEST_DATA_DIR) / ".." / "data" / "disc" / "event" / "village" / name;
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(evdtool::WriteFromFile(source.string(), &image, &error)) << error;
        WriteEvd("village", number, image);
    }
};

TEST_F(SampleEventsTest, VillageEventsOfTheSampleDiscRun)
{
    WriteSample(1500);
    WriteSample(3000);
    CVillageEventPlayer& player = Village();
    ASSERT_TRUE(player.Load(0, 1500));
    ASSERT_TRUE(player.Load(0, 3000));
    // One frame is enough for events 1 to 3 to finish, the sub-event call included.
    player.Update(1.0f / 30.0f);

    const CEventFlagBank& flags = player.GetPlayerFlags();
    const CEventVariableBank& vars = player.GetPlayerVariables();
    EXPECT_TRUE(flags.Test(0));
    EXPECT_EQ(*vars.ValueAt(0), 42);
    EXPECT_EQ(*vars.ValueAt(1), 50);
    // Common event 3 ran as a sub-event with the parameters (5, 77).
    EXPECT_EQ(*vars.ValueAt(5), 77);
    EXPECT_TRUE(flags.Test(4));
    EXPECT_TRUE(flags.Test(3));
    EXPECT_EQ(*vars.ValueAt(2), 3);
    EXPECT_EQ(player.GetTimers()->Get(0)->GetState(), CEventSlot::kActive);
    for (int32_t number : {1, 2, 3})
        EXPECT_TRUE(player.FindEvent(0, 1500, number)->IsDone()) << number;
    // The common event's own instance sleeps: it runs only as a sub-event.
    EXPECT_TRUE(player.FindEvent(0, 3000, 3)->IsUntriggered());
    EXPECT_EQ(player.GetExecutorPool()->GetActiveCount(), 0u);

    player.Update(1.0f);
    // The timer stands at 1.0 after an update of 1.0, so the first frame did not count: its 1/30
    // would exceed the tolerance.
    EXPECT_NEAR(player.GetTimers()->Get(0)->GetValue(), 1.0f, 1e-5f);
}

TEST_F(SampleEventsTest, TheDayEndEventsAskForTheDayEndOnceWhenTriggered)
{
    WriteSample(2550);
    CVillageEventPlayer& player = Village();
    ASSERT_TRUE(player.Load(0, 2550));
    for (const int32_t number : {60, 61}) {
        // The requests are global; clearing them each round keeps event 60's request from passing
        // for event 61's.
        g_gameFlowRequests = GameFlowRequests{};
        player.Update(1.0f / 30.0f);
        EXPECT_EQ(g_gameFlowRequests.flowRequest, 0) << number;
        CEventInstance* event = player.FindEvent(0, 2550, number);
        ASSERT_NE(event, nullptr) << number;
        event->SetTrigger(5, 0, -1);
        player.Update(1.0f / 30.0f);
        EXPECT_EQ(g_gameFlowRequests.dayEndRequest, 0) << number;
        EXPECT_EQ(g_gameFlowRequests.flowRequest, 1) << number;
        g_gameFlowRequests = GameFlowRequests{};
        // The event is not triggered again, so a second update must ask for nothing.
        player.Update(1.0f / 30.0f);
        EXPECT_EQ(g_gameFlowRequests.flowRequest, 0) << number;
    }
    g_gameFlowRequests = GameFlowRequests{};
}

// The shop spots' events open their screen each time the player starts
// them, not only the first time.
TEST_F(SampleEventsTest, AShopSpotsEventOpensItsScreenEachTimeItIsStarted)
{
    CUiSystem::Create();
    WriteSample(1500);
    CVillageEventPlayer& player = Village();
    ASSERT_TRUE(player.Load(0, 1500));
    player.Update(1.0f / 30.0f);
    CEventInstance* event = player.FindEvent(0, 1500, 40);
    ASSERT_NE(event, nullptr);
    for (int32_t round = 0; round < 2; ++round) {
        // Both marks of an open screen are wiped, so the second round passes only if the event
        // writes them again.
        UiFlagSet(64, 0);
        UiValueSet(37, 0);
        event->SetTrigger(5, 0, -1);
        player.Update(1.0f / 30.0f);
        player.Update(1.0f / 30.0f);
        EXPECT_EQ(UiFlagGet(64), 1) << round;
        EXPECT_EQ(UiValueGet(37), 14) << round;
        EXPECT_EQ(UiValueGet(40), 10) << round;
    }
    CUiSystem::Destroy();
}

// The screens' village events each count one run per start in their saved
// village variable.
TEST_F(SampleEventsTest, TheShopsVillageEventsCountTheirRuns)
{
    CGameData& data = BootGameData();
    WriteSample(2550);
    CVillageEventPlayer& player = Village();
    ASSERT_TRUE(player.Load(0, 2550));
    player.Update(1.0f / 30.0f);
    // The position in this list picks the saved variable: 1100 counts in 610, 2300 in 617. The
    // loop's 8 is the length of the list.
    const int32_t numbers[] = {1100, 1300, 1800, 1900, 2000, 2100, 2200, 2300};
    for (int32_t i = 0; i < 8; ++i) {
        CEventInstance* event = player.FindEvent(0, 2550, numbers[i]);
        ASSERT_NE(event, nullptr) << numbers[i];
        EXPECT_EQ(*data.GetCurrentVillage()->GetProgress().GetFlags().ValueAt(610 + i), 0) << numbers[i];
        event->SetTrigger(5, 0, -1);
        player.Update(1.0f / 30.0f);
        player.Update(1.0f / 30.0f);
        EXPECT_EQ(*data.GetCurrentVillage()->GetProgress().GetFlags().ValueAt(610 + i), 1) << numbers[i];
    }
}

}  // namespace

/*
 * Checks the countdown of the race selection, which starts at 110 seconds and loses one thirtieth
 * per tick. The message layer hook and the ad-hoc state are the two inputs the tests switch; both
 * are global and so are put back around each test.
 */
#include "minigame/race/RaceSelectionTime.h"

#include "menu/MenuPad.h"
#include "multiplayer/AdhocRequests.h"

#include <gtest/gtest.h>

namespace {

bool s_messageLayer = false;

class RaceSelectionTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        menupad::LayerHooks hooks;
        hooks.isLayerSet = [](int32_t layer) { return layer == menupad::kMessageLayer && s_messageLayer; };
        menupad::SetLayerHooks(hooks);
        s_messageLayer = false;
        AdhocStandIn() = {};
        ResetRaceSelectionTime();
    }
    void TearDown() override
    {
        menupad::SetLayerHooks({});
        AdhocStandIn() = {};
    }
    static void Tick(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
            DecrementRaceSelectionTime();
    }
};

TEST_F(RaceSelectionTimeTest, SecondsRoundUpAndTheTimeRunsOutOnlyInASession)
{
    struct Case
    {
        int32_t frames;
        int32_t seconds;
    };
    // 110 s are 3300 ticks: after 29 of them 3271 are left, 109.03 s, shown as 110; after 3299 the
    // last one shows as 1.
    const Case cases[] = {{0, 110}, {29, 110}, {30, 109}, {3299, 1}, {3300, 0}};
    AdhocStandIn().multiplayerActive = true;
    for (const Case& c : cases) {
        ResetRaceSelectionTime();
        Tick(c.frames);
        EXPECT_EQ(GetRaceSelectionSeconds(), c.seconds) << c.frames;
    }
    // At 0 it is not over yet; the next frame makes it so.
    EXPECT_FALSE(IsRaceSelectionTimeOver());
    Tick(1);
    EXPECT_TRUE(IsRaceSelectionTimeOver());
    AdhocStandIn().multiplayerActive = false;
    EXPECT_FALSE(IsRaceSelectionTimeOver());
}

TEST_F(RaceSelectionTimeTest, AMessageBoxHoldsTheTime)
{
    Tick(30);
    s_messageLayer = true;
    // These 600 ticks would take 20 seconds off if no message box were up.
    Tick(600);
    EXPECT_EQ(GetRaceSelectionSeconds(), 109);
    s_messageLayer = false;
    Tick(30);
    EXPECT_EQ(GetRaceSelectionSeconds(), 108);
}

}  // namespace

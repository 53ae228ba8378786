/*
 * Checks that sound effects are muted while at least one hold reason is set, and that the mute
 * switches only when the mask leaves or returns to zero.
 */
#include "village/HoldMask.h"

#include "sound/SePlayer.h"

#include <gtest/gtest.h>

namespace {

TEST(HoldMaskTest, MutesOnTheFirstReasonAndUnmutesAfterTheLast)
{
    SeHoldClear();
    // The counter runs on across tests, so changes are measured from here.
    const int32_t before = GetMuteAllSeChangeCount();
    SeHoldAdd(0);     // nothing
    SeHoldRemove(8);  // not set, mask 0: nothing
    EXPECT_EQ(GetSeHoldMask(), 0u);
    EXPECT_EQ(GetMuteAllSeChangeCount(), before);

    SeHoldAdd(kHoldPause);
    SeHoldAdd(kHoldScene);
    EXPECT_TRUE(IsAllSeMuted());
    EXPECT_EQ(GetMuteAllSeChangeCount(), before + 1);  // one mute
    SeHoldRemove(kHoldPause);
    EXPECT_TRUE(IsAllSeMuted());
    SeHoldRemove(kHoldScene);
    EXPECT_FALSE(IsAllSeMuted());
    EXPECT_EQ(GetMuteAllSeChangeCount(), before + 2);

    // Clearing drops several reasons at once.
    SeHoldAdd(32 | 64);
    SeHoldClear();
    EXPECT_EQ(GetSeHoldMask(), 0u);
    EXPECT_FALSE(IsAllSeMuted());
}

}  // namespace

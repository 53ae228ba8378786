/*
 * Checks the time gauge's static helpers: capped figures, the hand's angle and the panel's layout
 * name.
 */
#include "screens/village/TimeGauge.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeGauge, FiguresAreCappedAndTheHandTurnsOncePerDay)
{
    EXPECT_EQ(CTimeGauge::DayShown(999), 999);
    EXPECT_EQ(CTimeGauge::DayShown(1000), 999);
    EXPECT_EQ(CTimeGauge::MoneyShown(999999), 999999);
    EXPECT_EQ(CTimeGauge::MoneyShown(1000000), 999999);
    EXPECT_FLOAT_EQ(CTimeGauge::HandAngle(0), 0.0f);
    // 900000 gives half a turn, so a steady hand is back at 1800000.
    EXPECT_FLOAT_EQ(CTimeGauge::HandAngle(900000), 3.14159275f);
    EXPECT_STREQ(CTimeGauge::PanelLayoutName(0), "FE_2");
    EXPECT_STREQ(CTimeGauge::PanelLayoutName(1), "FE_2G");
}

}  // namespace

#include "menu/UiSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(UiSystemTest, FreshTablesHoldTheirDefaults)
{
    CUiSystem ui;
    for (int32_t i = 0; i < CUiSystem::kValueCount; ++i) {
        int32_t expected = 0;
        switch (i) {
        case 8:
            expected = 1;
            break;
        case 15:
            expected = 8000;
            break;
        case 48:
        case 49:
            expected = 3;
            break;
        case 92:
            expected = -1;
            break;
        }
        EXPECT_EQ(ui.ValueAt(i), expected) << i;
    }
    for (int32_t f = 0; f < CUiSystem::kFlagCount; ++f)
        EXPECT_EQ(ui.FlagAt(f), 0) << f;
}

TEST(UiSystemTest, FlagsKeepTheLowByteAndIndicesOutsideTheTablesAreIgnored)
{
    CUiSystem ui;
    ui.SetFlagAt(5, 0x101);
    EXPECT_EQ(ui.FlagAt(5), 1);
    ui.SetFlagAt(5, 0x100);
    EXPECT_EQ(ui.FlagAt(5), 0);
    ui.SetFlagAt(39, 200);
    EXPECT_EQ(ui.FlagAt(39), 200);

    ui.SetFlagAt(93, 1);
    ui.SetFlagAt(-1, 1);
    ui.SetValueAt(114, 7);
    EXPECT_EQ(ui.FlagAt(93), 0);
    EXPECT_EQ(ui.FlagAt(-1), 0);
    EXPECT_EQ(ui.ValueAt(114), 0);
    EXPECT_EQ(ui.ValueAt(113), 0);

    // Without the singleton the free functions read 0 and write nothing.
    ASSERT_EQ(g_uiSystem, nullptr);
    UiFlagSet(0, 1);
    EXPECT_EQ(UiFlagGet(0), 0);
    EXPECT_EQ(UiValueGet(92), 0);
}

}  // namespace

#include "app/SceneKind.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneKindTest, RangeFollowsTheKindsLowByte)
{
    CSceneKind record;
    EXPECT_EQ(record.GetKind(), CSceneKind::kNone);
    struct Case
    {
        int32_t kind;
        float range;
    };
    for (Case c : {Case{3, 1000.0f}, Case{0, 11.0f}, Case{1, 1000.0f}, Case{2, 11.0f}, Case{0x100, 11.0f},
                   Case{0x102, 11.0f}, Case{-1, 1000.0f}, Case{7, 1000.0f}}) {
        record.SetKind(c.kind);
        EXPECT_EQ(record.GetRange(), c.range) << c.kind;
    }
    EXPECT_EQ(record.GetDefaultRange(), 1000.0f);
}

}  // namespace

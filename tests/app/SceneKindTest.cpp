/*
 * Checks that the scene record picks its sound range from the low byte of its kind, and that the
 * village rules read the record through CGameVillageServices. The rules depend on two globals, the
 * installed services and g_sceneKind; both point at locals here and are cleared before those go
 * out of scope.
 */
#include "app/SceneKind.h"

#include "app/GameVillageServices.h"
#include "village/VillageRules.h"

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
    // 0x102 has low byte 2 and gives 11; -1 has low byte 0xFF and gives 1000.
    for (Case c : {Case{3, 1000.0f}, Case{0, 11.0f}, Case{1, 1000.0f}, Case{2, 11.0f}, Case{0x100, 11.0f},
                   Case{0x102, 11.0f}, Case{-1, 1000.0f}, Case{7, 1000.0f}}) {
        record.SetKind(c.kind);
        EXPECT_EQ(record.GetRange(), c.range) << c.kind;
    }
    EXPECT_EQ(record.GetDefaultRange(), 1000.0f);
}

TEST(SceneKindTest, TheVillageRulesReadTheRecordThroughTheGameServices)
{
    CGameVillageServices services;
    SetVillageServices(&services);
    EXPECT_EQ(GetSceneKind(), CSceneKind::kNone);  // no record yet
    EXPECT_EQ(GetSceneSeRange(), 1000.0f);
    EXPECT_EQ(EventTargetCharacterId(0, 0), -1);  // no talk manager

    CSceneKind record;
    g_sceneKind = &record;
    record.SetKind(CSceneKind::kPigRace);
    EXPECT_EQ(GetSceneKind(), CSceneKind::kPigRace);
    EXPECT_EQ(GetSceneSeRange(), 11.0f);
    EXPECT_EQ(GetSceneSeRangeDefault(), 1000.0f);
    record.SetKind(CSceneKind::kQuestField);
    EXPECT_EQ(GetSceneSeRange(), 1000.0f);
    g_sceneKind = nullptr;
    SetVillageServices(nullptr);
}

}  // namespace

/*
 * Takes the AI manager through two set-up modes with a hand-built parameter file and checks which
 * banks are left after each. Map-area set-up leaves no logic bank; quest-field set-up turns the
 * affordance points into logic records and leaves no affordance bank. The test then shuts the
 * manager down and compares heap use with the start.
 */
#include "ai/AiManager.h"

#include "binder/BinderWriter.h"
#include "resource/AffordanceBank.h"
#include "resource/AiLogicBank.h"
#include "resource/ParamTestSupport.h"

namespace {

class AiManagerTest : public paramtest::ParamTest
{
protected:
    void TearDown() override
    {
        CAiManager::Destroy();
        CAiLogicBank::Destroy();
        paramtest::ParamTest::TearDown();
    }
};

TEST_F(AiManagerTest, QuestFieldSetUpBuildsTheLogicBankAndDropsTheAffordances)
{
    CParamWriter points;
    // A point is a pair of 16-bit values, four bytes wide: pair 3 sits at offsets 12 and 14, and
    // its 1 and 9 come back below as flag bit 3 and values[3].
    points.AddRow(1400, CParamRowBuilder(124).S16(4 * 3, 1).S16(4 * 3 + 2, 9).Bytes());
    CBinderWriter binder;
    binder.AddEntry(0, "Param/Affordance/Affordan_Point.param", points.Build());
    WriteFile("host/Param/Affordance/Affordan.bnd", binder.Build());

    ASSERT_TRUE(CAiManager::Create());
    CAiManager* manager = CAiManager::Get();
    // Measured after Create, so the manager's own memory counts on both sides of the final
    // comparison.
    const uint32_t usedBefore = GameHeap()->GetUsedSize();

    AiManagerSetup(manager, CAiManager::kModeMapArea);
    EXPECT_EQ(GetAiLogicBank(), nullptr);

    AiManagerSetup(manager, CAiManager::kModeQuestField);
    EXPECT_EQ(GetAffordanceBank(), nullptr);
    ASSERT_NE(GetAiLogicBank(), nullptr);
    const AiPointRecord& record = GetAiLogicBank()->GetPointRecords()[AiLogicKindIndex(1400)];
    EXPECT_EQ(record.flags, 1u << 3);
    EXPECT_EQ(record.values[3], 9);
    manager->BeginMode(CAiManager::kModeQuestField);
    EXPECT_EQ(manager->GetMode(), CAiManager::kModeQuestField);

    // Shutdown also drops an affordance bank a set-up left behind.
    ASSERT_TRUE(CAffordanceBank::Create());
    GetAffordanceBank()->Load();
    manager->Shutdown();
    EXPECT_EQ(GetAffordanceBank(), nullptr);
    EXPECT_EQ(GetAiLogicBank(), nullptr);
    EXPECT_EQ(GameHeap()->GetUsedSize(), usedBefore);
    AiManagerSetup(nullptr, CAiManager::kModeQuestField);
    EXPECT_EQ(GetAiLogicBank(), nullptr);
}

}  // namespace

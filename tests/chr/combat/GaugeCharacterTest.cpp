#include "chr/combat/CombatTestSupport.h"

#include "ai/AiCharacters.h"
#include "ai/AiTargetEvaluation.h"
#include "chr/combat/GaugeCharacter.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataRowServices.h"
#include "save/ImportedCat.h"
#include "save/PlayerProfile.h"

#include <vector>

namespace {

using combattest::CombatTest;

// A character's gauge immunities come from the imported cat its
// Character.param row links (byte 69: link 1..20), as the game's row
// services find it in the game data's table.
class GaugeCharacterTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        if (HasFatalFailure())
            return;
        CGameData* data = CreateGameData();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->BootInit());
        InstallGameDataRowServices();
    }
    void TearDown() override
    {
        UninstallGameDataRowServices();
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        CombatTest::TearDown();
    }
};

TEST_F(GaugeCharacterTest, ImmunitiesFollowTheLinkedImportedCat)
{
    CQuestPlayer* cat = Cat();
    ASSERT_NE(cat, nullptr);
    CCharacterStatus* status = cat->GetLoader()->GetStatus();
    ASSERT_NE(status, nullptr);
    const CGaugeCharacter gauges(cat->GetComponents(), cat->GetLoader(), int32_t(cat->GetHandle()));
    // The fixture's row links no imported cat.
    EXPECT_FALSE(gauges.IsImmuneToGauge(0));
    CPlayerProfile* player = GetGameData()->GetPlayerAt(0);
    ASSERT_NE(player, nullptr);
    // Cats 0 (first kind) and 3 (second kind), immune to both gauges.
    for (int32_t k : {0, 3}) {
        player->GetImportedCat(k)->SetGaugeImmunity(0, true);
        player->GetImportedCat(k)->SetGaugeImmunity(18, true);
    }
    const CParamRowView own = status->row;
    std::vector<uint8_t> row(164, 0);
    status->row = CParamRowView{row.data(), uint32_t(row.size())};
    struct Case
    {
        uint8_t link;
        bool gauge0, gauge18;
    };
    for (const Case& c : {Case{1, true, false}, Case{4, true, true}, Case{2, false, false}, Case{0, false, false}}) {
        row[69] = c.link;
        EXPECT_EQ(gauges.IsImmuneToGauge(0), c.gauge0) << int(c.link);
        EXPECT_EQ(gauges.IsImmuneToGauge(18), c.gauge18) << int(c.link);
        EXPECT_FALSE(gauges.IsImmuneToGauge(1)) << int(c.link);
    }
    status->row = own;
}

// The companions read an enemy's target state from its timed gauges: the
// first status bit of the set's word that names a state.
TEST_F(GaugeCharacterTest, ACompanionSeesAnEnemysTimedStatusAsItsTargetState)
{
    CEnemy* enemy = Enemy();
    ASSERT_NE(enemy, nullptr);
    CStatusGaugeSet& gauges = *enemy->GetComponents()->GetGaugeSet();
    const auto stateOf = [&] {
        CAiTargetRecord record;
        int32_t state = -1;
        EvaluateCharacterTarget(record, &state, enemy);
        return state;
    };
    EXPECT_EQ(stateOf(), 0);
    // A gauge turned on by its own rules: gauge 1 is status bit 0x2.
    ASSERT_NE(gauges.GetGauge(1), nullptr);
    gauges.ForceGauge(1);
    ASSERT_TRUE(gauges.TestOn(1));
    EXPECT_EQ(stateOf(), 1);
    const struct
    {
        uint32_t word;
        int32_t state;
    } cases[] = {
        {0x1, 0},       {0x4 | 0x8, 2},         {0x40, 5}, {0x800, 10}, {0x1000, 11}, {0x20000, 12}, {0x2000, 0},
        {0x1000000, 0}, {0x1000000 | 0x100, 7},
    };
    for (const auto& c : cases) {
        gauges.onWord = c.word;
        EXPECT_EQ(stateOf(), c.state) << std::hex << c.word;
    }
}

}  // namespace

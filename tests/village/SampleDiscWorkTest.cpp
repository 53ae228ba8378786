/*
 * Boots a new game on the sample disc's own parameter files and checks that the work assignment
 * puts its residents where their points and kind allow, then works out an attack stat from the
 * same tables.
 */
#include "village/WorkAssigner.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/CharacterRow.h"
#include "resource/JobRow.h"
#include "resource/ParamRowHelpers.h"
#include "village/rules/StatFormulas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The sample disc's village on a new game: its one ordinary resident has the
// points for workplace 1, whose cats work the field.
class SampleDiscWorkTest : public VillageTestFixture
{
protected:
    void AttachSample(int32_t key, const char* name)
    {
        // The path starts from a directory fixed at build time, so the test doesn't depend on
        // where it is run.
        const std::filesystem::path path =
            std::filesystem::path(LUMITARA_TEST_DATA_DIR) / "../data/disc/Param/Resident" / name;
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(BuildParamFromFile(path.string(), &image, &error)) << error;
        m_params.AttachImage(key, std::move(image));
    }

    void TearDown() override
    {
        // The hook is static on the roster class and would otherwise stay in place for later
        // tests.
        CCatRoster::SetAssignHook(nullptr);
        VillageTestFixture::TearDown();
    }
};

TEST_F(SampleDiscWorkTest, NewGamePlacesTheResidents)
{
    AttachSample(kCharacterKey, "Character.param.txt");
    AttachSample(kGameRuleKey, "GameRule.param.txt");
    AttachSample(kQuestPlayerParamKey, "QuestPlayerParam.param.txt");
    AttachSample(82, "JobParam.param.txt");
    // The hook must be in place before Boot, because the residents are placed while the new game
    // is set up.
    InstallWorkAssignmentHook();
    Boot();

    const CCatRecord& worker = *Roster().FindById(2140);
    EXPECT_EQ(worker.GetWorkplace(), 1);
    EXPECT_EQ(worker.GetWorkplaceOrder(), 0);
    EXPECT_EQ(Roster().FindById(2130)->GetWorkplace(), 12);  // kind 1: no candidate
    EXPECT_EQ(Roster().FindById(2130)->GetWorkplaceOrder(), -1);

    EXPECT_EQ(GetJobLevelOfPoints(450), 3);
    const CJobRow job(1);
    const CCharacterRow row(2140);
    const CParamRowView quest = LookUpParamRow(kQuestPlayerParamKey, static_cast<uint32_t>(row.GetRow().S16(34)));
    // 6 x 1.5 + min(20, 0.01 x (450 - 100)).
    EXPECT_EQ(ComputeAttackStat(1, job.GetRow(), quest, worker.GetLevel(), 450, false, -1), 12);
}

}  // namespace

#include "app/GameVillageServices.h"
#include "app/PlayerActCheck.h"
#include "chr/parts/PartsTestSupport.h"
#include "event/QuestGauge.h"
#include "minigame/race/RaceProgress.h"
#include "world/Stage.h"

#include <gtest/gtest.h>

namespace {

using chrtest::PartsTest;

struct PauseCase
{
    int32_t stageState;
    int32_t gauge;
    int32_t cameraPhase;
    bool allowed;
};

// The heaps and the character world that the services look into.
class ServicesTest : public PartsTest
{};

class StagePauseTest : public PartsTest, public testing::WithParamInterface<PauseCase>
{
protected:
    void SetUp() override
    {
        PartsTest::SetUp();
        if (HasFatalFailure())
            return;
        CStage::Create();
        CreateQuestGauge();
        ASSERT_NE(CStage::Get(), nullptr);
        ASSERT_NE(g_questGauge, nullptr);
    }
    void TearDown() override
    {
        DestroyQuestGauge();
        CStage::Destroy();
        PartsTest::TearDown();
    }
};

// SELECT opens no pause while the quest field opens or closes, while the
// party's gauge is empty or while the camera moves to the next section.
TEST_P(StagePauseTest, TheStageKeepsThePauseClosedOutsideItsRunningState)
{
    const PauseCase& c = GetParam();
    CStage& stage = *CStage::Get();
    stage.SetState(c.stageState);
    g_questGauge->AddMaximum(10);
    g_questGauge->Fill();
    g_questGauge->Subtract(10 - c.gauge, -1);
    stage.GetCameraControl().SetPhase(c.cameraPhase);
    const CGameVillageServices services;
    EXPECT_EQ(services.StageAllowsPause(), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StagePauseTest,
    testing::Values(PauseCase{CStage::kStateRunning, 10, CGameCameraControl::kPhaseScrolling, true},
                    PauseCase{CStage::kStateMade, 10, CGameCameraControl::kPhaseScrolling, false},
                    PauseCase{CStage::kStateFinished, 10, CGameCameraControl::kPhaseScrolling, false},
                    PauseCase{CStage::kStateRunning, 0, CGameCameraControl::kPhaseScrolling, false},
                    PauseCase{CStage::kStateRunning, 10, CGameCameraControl::kPhaseSectionEnd, true},
                    PauseCase{CStage::kStateRunning, 10, CGameCameraControl::kPhaseSectionCleared, false},
                    PauseCase{CStage::kStateRunning, 10, CGameCameraControl::kPhaseFadingIn, false},
                    PauseCase{CStage::kStateRunning, 10, CGameCameraControl::kPhaseLastSection, true}));

TEST_F(ServicesTest, WithoutAQuestFieldTheStageAllowsThePause)
{
    const CGameVillageServices services;
    EXPECT_TRUE(services.StageAllowsPause());
    CStage::Create();
    CStage::Get()->SetState(CStage::kStateMade);
    // A stage without the quest's gauge is not a quest in play.
    EXPECT_TRUE(services.StageAllowsPause());
    CStage::Destroy();
}

TEST_F(ServicesTest, TheRaceIsAskedForThePauseWhileItExists)
{
    const CGameVillageServices services;
    EXPECT_FALSE(services.HasPigRace());
    EXPECT_FALSE(services.PigRaceCanPause());
    CRaceProgress::Create();
    ASSERT_NE(g_raceProgress, nullptr);
    EXPECT_TRUE(services.HasPigRace());
    g_raceProgress->SetPhase(CRaceProgress::kStateRunning - 1);
    EXPECT_FALSE(services.PigRaceCanPause());
    g_raceProgress->SetPhase(CRaceProgress::kStateRunning);
    EXPECT_TRUE(services.PigRaceCanPause());
    CRaceProgress::Destroy();
}

// The day-end event holds the player: the flag the event sets keeps it
// from acting until the event gives it back.
TEST_F(ServicesTest, TheDayEndFlagReachesTheLocalPlayer)
{
    CVillagePlayer* player = Player();
    ASSERT_NE(player, nullptr);
    CGameVillageServices services;
    const uint16_t before = player->GetRef()->GetStatus()->flags;
    EXPECT_EQ(before & 0x100, 0);
    services.SetLocalPlayerStatusFlags(0x100);
    EXPECT_EQ(player->GetRef()->GetStatus()->flags, before | 0x100);
    EXPECT_FALSE(GamePlayerCanAct());
}

}  // namespace

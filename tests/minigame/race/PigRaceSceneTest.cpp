#include "minigame/race/PigRaceScene.h"

#include "app/flow/SceneRequests.h"
#include "gamedata/VillageTestFixture.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceNetEvents.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/race/RaceSelectionAnswers.h"
#include "minigame/race/RaceZones.h"
#include "param/ParamWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The scene over a booted game without a disc: its course map cannot load.
class PigRaceSceneTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter courses;
        // Course 0 at distance 1, one set: the course of challenge 3.
        courses.AddRow(0, CParamRowBuilder(20).U8(1, 1).U8(2, 1).S32(4, 700).S8(14, 2).S32(16, 100).Bytes());
        m_params.Attach(59, courses);
        Boot();
        CUiSystem::Create();
        g_sceneRequests = SceneRequests{};
    }
    void TearDown() override
    {
        CUiSystem::Destroy();
        VillageTestFixture::TearDown();
    }

    // Frames until the scene is finished, the selection screens answering
    // racer 2030, no food and course row 0; false after the limit.
    static bool Run(CPigRaceScene& scene, int32_t limit = 100)
    {
        for (int32_t i = 0; i < limit && !scene.IsFinished(); ++i) {
            racetest::AnswerSelections();
            scene.Update(1.0f / 30);
        }
        return scene.IsFinished();
    }

    static uint32_t Steps(std::initializer_list<int32_t> steps)
    {
        uint32_t bits = 0;
        for (int32_t step : steps)
            bits |= 1u << uint32_t(step);
        return bits;
    }
};

TEST_F(PigRaceSceneTest, ACourseMapThatDoesNotLoadEndsTheRaceAsLeftWithOneLine)
{
    *Village().GetProgress().GetFlags().ValueAt(897) = 3;
    {
        CPigRaceScene scene;
        scene.m_map = 100;
        EXPECT_EQ(scene.Priority(), 127);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Run(scene));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("course map 700 did not load"), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(scene.GetStepsRun(), Steps({0, 2, 3, 6, 9, 13}));
        EXPECT_EQ(g_sceneRequests.mapAreaRequest, 500);
        EXPECT_EQ(g_sceneRequests.entryPoint, 0);
        EXPECT_EQ(g_raceProgress, nullptr);
        EXPECT_EQ(g_raceCourseZones, nullptr);
        EXPECT_EQ(g_raceNetEvents, nullptr);
        // A challenge race left before its end.
        EXPECT_EQ(*Village().GetProgress().GetFlags().ValueAt(894), 1);
        EXPECT_EQ(UiFlagGet(3), 1);
    }
    EXPECT_EQ(UiFlagGet(3), 0);
    EXPECT_EQ(UiFlagGet(17), 0);
    // The tables the race loaded are gone again, and another race leaves the
    // heap as it found it.
    EXPECT_EQ(GetParamManager()->GetRowCount(59), 0);
    CHeap* heap = GetHeap(kHeapGameResource);
    const uint32_t used = heap->GetUsedSize();
    {
        CPigRaceScene again;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Run(again));
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(heap->GetUsedSize(), used);
}

TEST_F(PigRaceSceneTest, AnOrdinaryRaceLeftBeforeItsEndWritesNoChallengeResult)
{
    CPigRaceScene scene;
    ASSERT_TRUE(Run(scene));
    EXPECT_EQ(scene.GetStepsRun(), Steps({0, 2, 3, 4, 6, 9, 13}));
    EXPECT_EQ(*Village().GetProgress().GetFlags().ValueAt(894), 0);
}

}  // namespace

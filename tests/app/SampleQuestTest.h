#pragma once

#include "app/GameApp.h"
#include "app/GameSequence.h"
#include "app/QuestScene.h"
#include "app/TaskManager.h"
#include "platform/display/Display.h"
#include "platform/display/GeExecute.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"

#include <gtest/gtest.h>

#include <cstdint>

// The game booted on the sample disc straight into sample quest 1001, as
// the host's quest view starts it, and run until its field plays and has
// faded in: the quest over what the game installs. No test reads a
// picture, so the graphics engine runs the lists without drawing.
class SampleQuestTest : public ::testing::Test
{
protected:
    static constexpr int32_t kSampleQuest = 1001;

    void SetUp() override
    {
        plat::UseVirtualClock(1000000);
        plat::DisplayReset();
        plat::DisplaySetHeadless(true);
        plat::GeSetDrawing(false);
        ASSERT_TRUE(plat::UmdMountDisc(LUMITARA_SAMPLE_DISC));
        SetQuestViewStart(kSampleQuest);
        GameAppInitialize(g_gameApp);
        m_started = true;
        for (int32_t frame = 0; frame < 400 && !InPlay(); ++frame)
            GameAppUpdate(g_gameApp);
        ASSERT_TRUE(InPlay());
        for (int32_t frame = 0; frame < 30; ++frame)
            GameAppUpdate(g_gameApp);
    }
    void TearDown() override
    {
        if (m_started)
            GameAppFinalize(g_gameApp);
        SetQuestViewStart(-1);
        plat::UmdReset();
        plat::GeSetDrawing(true);
        plat::UseRealClock();
    }

    static bool InPlay()
    {
        for (uint32_t i = 0; g_taskManager != nullptr && i < g_taskManager->Count(); ++i) {
            const auto* scene = dynamic_cast<const CQuestScene*>(g_taskManager->TaskAt(i));
            if (scene != nullptr && scene->Step() == CQuestScene::kStepPlay)
                return true;
        }
        return false;
    }

private:
    bool m_started = false;
};

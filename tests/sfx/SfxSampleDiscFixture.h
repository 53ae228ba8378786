#pragma once

#include "app/GameApp.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game booted on the sample disc up to its resident data: the effect
// manager with the system effect set (textures, the model set sm0001 and
// the animation binder).
class SfxSampleDiscTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::UseVirtualClock(1000000);
        plat::DisplayReset();
        plat::DisplaySetHeadless(true);
        ASSERT_TRUE(plat::UmdMountDisc(LUMITARA_SAMPLE_DISC));
        GameAppInitialize(g_gameApp);
        m_started = true;
        for (int32_t frame = 0; frame < 60 && GetSfxManager() == nullptr; ++frame)
            GameAppUpdate(g_gameApp);
    }
    void TearDown() override
    {
        if (CSfxManager* sfx = GetSfxManager())
            sfx->GetPlayer(0)->KillAll();
        if (m_started)
            GameAppFinalize(g_gameApp);
        plat::UmdReset();
        plat::UseRealClock();
    }

    // An effect of that source under effect id (the sample's ids are left).
    void Load(int32_t id, const std::string& source)
    {
        std::string error;
        const std::vector<uint8_t> bytes = sfx::WriteSource(source, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        ASSERT_TRUE(GetSfxManager()->GetBinder()->AddImage(id, bytes.data(), uint32_t(bytes.size())));
    }
    CSfxPlayer* Player() const { return GetSfxManager()->GetPlayer(0); }
    void Step(int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i)
            Player()->Update(1.0f);
    }

    bool m_started = false;
};

/*
 * Runs the in-game scene on a village map with two sample event files and checks that both sets
 * load and run, and that a map change drops only the map's own set.
 */
#include "app/InGameScene.h"
#include "app/flow/SceneRequests.h"
#include "event/EventTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class InGameSceneEventsTest : public eventtest::EventTest
{
protected:
    // Builds the binary event file from its text sample, so 1500 reads m1500.evd.txt. It has to
    // run before the scene loads the set.
    void WriteSample(int32_t number)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "m%04d.evd.txt", number);
        const std::filesystem::path source =
            std::filesystem::path(LUMITARA_TEST_DATA_DIR) / ".." / "data" / "disc" / "event" / "village" / name;
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(evdtool::WriteFromFile(source.string(), &image, &error)) << error;
        WriteEvd("village", number, image);
    }
};

TEST_F(InGameSceneEventsTest, TheVillageMapRunsItsEventsAndTheCommonOnes)
{
    WriteSample(1500);
    WriteSample(3000);
    g_sceneRequests = SceneRequests{};
    {
        // The inner block ends the scene's life before the last check, because the event player
        // must go with it.
        CInGameScene scene;
        ASSERT_NE(g_villageEventPlayer, nullptr);
        g_sceneRequests.mapAreaRequest = 100;
        for (int frame = 0; frame < 3; ++frame)
            scene.Update(1.0f / 30.0f);
        ASSERT_NE(g_villageEventPlayer->FindEventSet(0, 1500), nullptr);
        ASSERT_NE(g_villageEventPlayer->FindEventSet(0, 3000), nullptr);
        // The variable and the flag show that the events ran, beyond being loaded.
        EXPECT_EQ(*g_villageEventPlayer->GetPlayerVariables().ValueAt(5), 77);
        EXPECT_TRUE(g_villageEventPlayer->GetPlayerFlags().Test(3));

        // A new map takes the old map's sets away.
        g_sceneRequests.mapAreaRequest = 110;
        scene.Update(1.0f / 30.0f);
        EXPECT_EQ(g_villageEventPlayer->FindEventSet(0, 1500), nullptr);
        EXPECT_NE(g_villageEventPlayer->FindEventSet(0, 3000), nullptr);
    }
    EXPECT_EQ(g_villageEventPlayer, nullptr);
    // The requests are global, so they are cleared for the next test.
    g_sceneRequests = SceneRequests{};
}

}  // namespace

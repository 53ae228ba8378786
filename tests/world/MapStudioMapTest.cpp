#include "world/MapStudioMap.h"

#include "graphics/GraphicsSystem.h"
#include "graphics/SceneLightSystem.h"
#include "msb/MsbWriter.h"
#include "resource/ResourceTestSupport.h"
#include "world/MapPartInstance.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> s_rows;

SceneLightRow FindRow(int32_t table, int32_t id)
{
    auto it = s_rows.find({table, id});
    if (it == s_rows.end())
        return {};
    return {it->second.data(), static_cast<uint32_t>(it->second.size())};
}

// Light rows 9996, 4 and 5 and fog row 2 (all zeros: only their presence
// counts), the scene light system, and maps written from text into host0:.
class MapStudioMapTest : public restest::ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        for (int32_t id : {9996, 4, 5})
            s_rows[{0, id}] = std::vector<uint8_t>(kLightRowSize, 0);
        s_rows[{1, 2}] = std::vector<uint8_t>(kFogRowSize, 0);
        SetSceneLightRowSource(FindRow);
        ASSERT_NE(CreateSceneLightSystem(8, 2), nullptr);
        g_graphicsSystem.ResetClearColour();
    }
    void TearDown() override
    {
        DestroySceneLightSystem();
        SetSceneLightRowSource(nullptr);
        s_rows.clear();
        ResourceTest::TearDown();
    }

    std::string Put(const char* name, const std::string& source)
    {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(msbtool::WriteFromText(source, &image, &error)) << error;
        WriteHostFile(std::string("MapStudio/") + name + ".msb", image);
        return std::string("host0:/MapStudio/") + name + ".msb";
    }

    static bool Loaded(int32_t slot) { return g_sceneLightSystem->GetLightSets().Get(slot) != nullptr; }
};

constexpr const char* kEventsOnly = "section MODEL_PARAM_ST\n"
                                    "model m type=0\n"
                                    "section EVENT_PARAM_ST\n"
                                    "event night type=0 layerA=1 data=u8:9,u8:9,u8:9,u8:9,u8:9,u8:9,u8:9,u8:9,"
                                    "u8:9,u8:9,u8:9,u8:9,f32:0.5,f32:0,f32:0\n"
                                    "event day type=0 data=u8:1,u8:2,u8:3,u8:4,u8:5,u8:6,u8:7,u8:8,"
                                    "u8:9,u8:10,u8:11,u8:12,f32:0.5,f32:0,f32:0\n"
                                    "event sun type=1 data=s32:4,u8:0\n"
                                    "event lamp type=1 data=s32:5,u8:3\n"
                                    "event fog type=2 data=s32:2\n"
                                    "event fog2 type=2 data=s32:7\n"
                                    "section PARTS_PARAM_ST\n"
                                    "part place type=6 model=m data=s32:1\n";

TEST_F(MapStudioMapTest, AMapWithoutStaticPartsBuildsNothingButSetsItsLights)
{
    const std::string path = Put("m0001", kEventsOnly);
    {
        CMapStudioMap map;
        ASSERT_TRUE(map.Load(path.c_str()));
        map.GetMsbMap()->SetLayerFilters(0, -1);
        EXPECT_FALSE(map.CreateParts());
        EXPECT_EQ(map.GetInstanceSlotCount(), 0);
        EXPECT_EQ(map.FindInstanceById(0), nullptr);
        EXPECT_EQ(map.FindInstanceById(-1), nullptr);
        map.Update(1.0f / 30);
        map.Draw();

        EXPECT_TRUE(Loaded(CMapStudioMap::kBaseLightSlot));
        EXPECT_TRUE(Loaded(0));
        EXPECT_TRUE(Loaded(3));
        EXPECT_FALSE(Loaded(1));
        EXPECT_NE(g_sceneLightSystem->GetColourTrack(0), nullptr);
        // The night keys are on another layer: the day's are taken.
        const uint8_t* keys = g_sceneLightSystem->GetBackground().keys;
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys[0], 1);

        map.ClearLights();
        EXPECT_TRUE(Loaded(CMapStudioMap::kBaseLightSlot));
        EXPECT_FALSE(Loaded(0));
        EXPECT_FALSE(Loaded(3));
        EXPECT_EQ(g_sceneLightSystem->GetColourTrack(0), nullptr);
        EXPECT_EQ(map.SetLight(2, 4), 1);
        EXPECT_EQ(map.SetLight(2, 99), 0);
        EXPECT_EQ(map.SetFogTrack(2), 1);
        g_graphicsSystem.SetClearColour(0xFF102030u);
    }
    // Gone: lights cleared, the clear colour back to its default.
    EXPECT_FALSE(Loaded(CMapStudioMap::kBaseLightSlot));
    EXPECT_EQ(g_graphicsSystem.GetClearColour(), 0x80000000u);
}

TEST_F(MapStudioMapTest, AMissingOrRefusedFileLoadsNoMap)
{
    CMapStudioMap map;
    EXPECT_FALSE(map.Load("host0:/MapStudio/none.msb"));
    EXPECT_EQ(map.GetMsbMap(), nullptr);
    EXPECT_FALSE(map.Load(nullptr));
    WriteHostFile("MapStudio/bad.msb", std::vector<uint8_t>(16, 0xEE));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(map.Load("host0:/MapStudio/bad.msb"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("msb: map refused"), std::string::npos);
    EXPECT_EQ(map.GetMsbMap(), nullptr);
    // No view: no parts, but the base light all the same.
    EXPECT_FALSE(map.CreateParts());
    EXPECT_TRUE(Loaded(CMapStudioMap::kBaseLightSlot));
}

}  // namespace

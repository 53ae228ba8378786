/*
 * Loads maps through the file manager and checks what they set up: part instances for static
 * parts, and light sets, fog tracks and the background from events. Load comes first, then the
 * layer filters on the loaded map, then CreateParts, which applies both the lights and the parts;
 * Update and Draw then run each frame. The first fixture has only light and fog rows and looks at
 * maps without static parts. The second adds a cached cube model and counts references, render
 * buckets and drawn instances.
 */
#include "world/MapStudioMap.h"

#include "fs/FileManager.h"
#include "graphics/GameModel.h"
#include "graphics/GameModelTestSupport.h"
#include "graphics/MapPartModel.h"
#include "graphics/ModelInstance.h"
#include "platform/io/FileIo.h"
#include "world/WorldServices.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SceneLightSystem.h"
#include "msb/MsbWriter.h"
#include "resource/ResourceTestSupport.h"

#include <filesystem>
#include <fstream>
#include "world/MapPartInstance.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Rows by table and id, where table 0 holds lights and table 1 fog. It is global because the row
// source is a plain function that carries no context.
std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> s_rows;

// An unknown id gives an empty row. The returned row points into the stored vector, so s_rows must
// not be changed while the light system may still read it.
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
        // Rows 4 and 5 are the ones that the events sun and lamp refer to; no event names 9996.
        for (int32_t id : {9996, 4, 5})
            s_rows[{0, id}] = std::vector<uint8_t>(kLightRowSize, 0);
        s_rows[{1, 2}] = std::vector<uint8_t>(kFogRowSize, 0);
        SetSceneLightRowSource(FindRow);
        ASSERT_NE(CSceneLightSystem::Create(8, 0, 2), nullptr);
        // The clear colour is global, and a later check compares it with its default.
        g_graphicsSystem.ResetClearColour();
    }
    // The light system goes before the rows it may still point into.
    void TearDown() override
    {
        CSceneLightSystem::Destroy();
        SetSceneLightRowSource(nullptr);
        s_rows.clear();
        ResourceTest::TearDown();
    }

    // Writes the map below MapStudio and returns the path under which the file manager finds it.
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

// A light event holds a row and a slot: sun puts row 4 into slot 0, lamp puts row 5 into slot 3.
// Of the two fog events only the first names a row that exists, 2 and not 7. The backgrounds night
// and day differ in layer and keys, and the only part is of type 6, which makes no instance.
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

// CreateParts returns false when it makes no instance, yet the lights, fog and background have to
// be set all the same. Update and Draw are called on the empty map as well, since a scene would do
// so.
TEST_F(MapStudioMapTest, AMapWithoutStaticPartsBuildsNothingButSetsItsLights)
{
    const std::string path = Put("m0001", kEventsOnly);
    {
        // The inner scope ends the map's life before the last checks, which look at what its
        // destructor leaves behind.
        CMapStudioMap map;
        ASSERT_TRUE(map.Load(path.c_str()));
        // The filters belong to the loaded map, so they are set after Load, and before CreateParts
        // reads them.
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

        // Drops the lights and fog that came from events but keeps the base light; only the
        // destructor removes that one.
        map.ClearLights();
        EXPECT_TRUE(Loaded(CMapStudioMap::kBaseLightSlot));
        EXPECT_FALSE(Loaded(0));
        EXPECT_FALSE(Loaded(3));
        EXPECT_EQ(g_sceneLightSystem->GetColourTrack(0), nullptr);
        // The arguments are slot and row: row 4 exists and gives 1, row 99 does not and gives 0.
        EXPECT_EQ(map.SetLight(2, 4), 1);
        EXPECT_EQ(map.SetLight(2, 99), 0);
        EXPECT_EQ(map.SetFogTrack(2), 1);
        // Any value other than the default would do: it lets the check after the scope see that
        // the destructor resets the colour.
        g_graphicsSystem.SetClearColour(0xFF102030u);
    }
    // Gone: lights cleared, the clear colour back to its default.
    EXPECT_FALSE(Loaded(CMapStudioMap::kBaseLightSlot));
    EXPECT_EQ(g_graphicsSystem.GetClearColour(), 0x80000000u);
}

// One map object goes through a missing file, a null path and 16 bytes that are no map. Each Load
// returns false, and only the file with bad content is reported on stderr as refused.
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

// Static parts over cached cube models: the graphics system and models of the
// game-model fixture, a file manager serving host0: for the map file, and
// the game-model services answering the cube by name.
class MapPartsTest : public GameModelFixture
{
protected:
    static constexpr int32_t kStagingSize = 0x20000;

    // The base fixture provides the heaps, so it comes first. The device is mapped before the file
    // manager starts, and the staging buffers are in place before any map is read.
    void SetUp() override
    {
        GameModelFixture::SetUp();
        plat::IoReset();
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/lumitara-map-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        plat::IoMapDevice("host0:", m_dir.string());
        ASSERT_TRUE(GetFileManager().Init(0));
        m_staging[0] = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
        m_staging[1] = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
        GetFileManager().SetStagingBuffers(m_staging[0], m_staging[1], kStagingSize);
        s_cube = AddModel(MakeFlverCube({}), "cube");
        SetGameModelServices({FindModel, nullptr, nullptr, nullptr});
    }
    // The services are global and would reach into the next test, so they are emptied first. The
    // file manager is shut down before its staging buffers are freed, and those go back before the
    // base fixture removes the heaps.
    void TearDown() override
    {
        SetGameModelServices({});
        SetWorldServices({});
        GetFileManager().Shutdown();
        GetFileManager().SetStagingBuffers(nullptr, nullptr, -1);
        FreeToOwnerHeap(m_staging[0]);
        FreeToOwnerHeap(m_staging[1]);
        plat::IoReset();
        std::filesystem::remove_all(m_dir);
        // The pointer is static and would otherwise outlive the model it refers to.
        s_cube = nullptr;
        // A test may leave a narrower mask behind; -1 draws every layer again.
        g_graphicsSystem.SetDrawLayerMask(-1);
        GameModelFixture::TearDown();
    }

    // Knows only the cube, so a part whose model has another name finds nothing.
    static CModelResource* FindModel(const char* name) { return std::string(name) == "cube" ? s_cube : nullptr; }

    // The map of parts, loaded with filter A 0 and its parts created.
    void Load(CMapStudioMap& map, const std::string& parts)
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText("section MODEL_PARAM_ST\nmodel cube type=0\nmodel none type=0\n"
                                           "section PARTS_PARAM_ST\n" +
                                               parts,
                                           &image, &error))
            << error;
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the map is loaded.
        std::ofstream(m_dir / "map.msb", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        ASSERT_TRUE(map.Load("host0:/map.msb"));
        map.GetMsbMap()->SetLayerFilters(0, -1);
        ASSERT_TRUE(map.CreateParts());
    }

    static inline TestModelResource* s_cube = nullptr;
    std::filesystem::path m_dir;
    void* m_staging[2] = {};
};

// Type 0 part data with every field zero. Part b below spells out its own data, with one byte set
// and a value of 0.5, and is the one that scrolls.
constexpr const char* kStatic = " data=f32:0,u8:0,u8:0,u8:0,u8:0,f32:0,f32:0\n";

TEST_F(MapPartsTest, StaticPartsBecomeInstancesPlacedLitAndBucketedByTheirPart)
{
    CMapStudioMap map;
    Load(map, std::string("part a type=0 model=cube pos=1,2,3 id=1 kind=1 light=3") + kStatic +
                  "part b type=0 model=cube id=2 kind=5 light=-2 data=f32:0,u8:0,u8:1,u8:0,u8:0,f32:0.5,f32:0\n"
                  "part c type=0 model=cube id=3 kind=4 drawmask=4" +
                  kStatic + "part gone type=0 model=none id=4" + kStatic +
                  "part other type=0 model=cube id=5 layerA=1" + kStatic + "part bare type=0 model=cube id=6 common=0" +
                  kStatic + "part t type=7 model=cube id=7 kind=0 data=f32:0\n");
    // Each of the seven parts has a slot, but only a, b, c and t get an instance. The model of
    // gone is unknown, other is on layer 1 while the filter is 0, and bare is written with
    // common=0.
    EXPECT_EQ(map.GetInstanceSlotCount(), 7);
    EXPECT_EQ(map.FindInstanceById(4), nullptr);
    EXPECT_EQ(map.FindInstanceById(5), nullptr);
    EXPECT_EQ(map.FindInstanceById(6), nullptr);

    const CMapPartInstance* a = map.FindInstanceById(1);
    ASSERT_NE(a, nullptr);
    CGameModel& modelA = *a->GetModel();
    EXPECT_EQ(modelA.GetWorldMatrix()(3, 0), 1.0f);
    EXPECT_EQ(modelA.GetWorldMatrix()(3, 2), 3.0f);
    // A part without a drawmask belongs to every layer; part c below has the mask 4 from its line.
    EXPECT_EQ(modelA.GetLayerMask(), -1);
    EXPECT_EQ(modelA.GetInstance()->GetLightSet(), 3);
    // The bucket is one above the part's kind: kind 1 gives 2, kind 4 gives 5 and kind 5 gives 6.
    // Kind 0 is the exception noted below.
    EXPECT_EQ(modelA.GetInstance()->GetRenderBucket(), 2);
    EXPECT_FALSE(a->Scrolls());

    const CMapPartInstance* b = map.FindInstanceById(2);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(dynamic_cast<CMapPartModel*>(b->GetModel()), nullptr);
    // The part asks for light -2, which falls back to set 0.
    EXPECT_EQ(b->GetModel()->GetInstance()->GetLightSet(), 0);
    EXPECT_EQ(b->GetModel()->GetInstance()->GetRenderBucket(), 6);
    EXPECT_EQ(b->GetModel()->GetFogIndex(), -1);
    EXPECT_TRUE(b->Scrolls());

    const CMapPartInstance* c = map.FindInstanceById(3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetModel()->GetLayerMask(), 4);
    EXPECT_EQ(c->GetModel()->GetInstance()->GetRenderBucket(), 5);
    // An opaque kind-0 part keeps the model's bucket.
    EXPECT_EQ(map.FindInstanceById(7)->GetModel()->GetInstance()->GetRenderBucket(), 2);
    // One reference for each instance made: a, b, c and t. The parts that were left out hold none.
    EXPECT_EQ(s_cube->refs, 4);
    // Parts made again replace the first ones.
    EXPECT_TRUE(map.CreateParts());
    // A second CreateParts releases the first instances; if it only added new ones, the count
    // would be 8.
    EXPECT_EQ(s_cube->refs, 4);
    // A failed Load has already dropped the previous map, so its instances and their model
    // references are gone too.
    EXPECT_FALSE(map.Load("host0:/none.msb"));
    EXPECT_EQ(s_cube->refs, 0);
    EXPECT_EQ(map.FindInstanceById(1), nullptr);
}

// Part all has mask -1 and is drawn under each of the three masks; part four is drawn only when
// bit 0x4 is set. So ~0x4 gives one instance in bucket 2, while 0x4 and 0x6 give two. Update
// clears NeedsUpdate and Draw sets it again, even for a part that the mask hides, so the two have
// to alternate.
TEST_F(MapPartsTest, WithoutAStageDrawLayerMasksChooseWhatIsDrawn)
{
    CMapStudioMap map;
    Load(map, std::string("part all type=0 model=cube id=1") + kStatic + "part four type=0 model=cube id=2 drawmask=4" +
                  kStatic);
    CRenderManager* manager = GetRenderManager();
    for (int32_t mask : {~0x4, 0x4, 0x6}) {
        g_graphicsSystem.SetDrawLayerMask(mask);
        OpenFrame(&m_camera);
        map.Update(1.0f / 30);
        EXPECT_FALSE(map.FindInstanceById(2)->NeedsUpdate());
        map.Draw();
        // Counted before CloseFrame, while the frame's entries are still queued.
        EXPECT_EQ(manager->GetCount(2), (mask & 0x4) != 0 ? 2 : 1) << mask;
        EXPECT_TRUE(map.FindInstanceById(2)->NeedsUpdate());
        CloseFrame();
    }
    // A disabled part is neither updated nor drawn.
    map.FindInstanceById(1)->SetDisabled(true);
    OpenFrame(&m_camera);
    // The mask is still 0x6 from the last pass, so a count of 1 comes from the disabled flag and
    // not from the layers.
    map.Draw();
    EXPECT_EQ(manager->GetCount(2), 1);
    CloseFrame();
}

// A stage visible from x 0 to 10.
bool StageRange(float* xMin, float* xMax)
{
    *xMin = 0;
    *xMax = 10;
    return true;
}

// NeedsUpdate staying true means that Update skipped the part. The range starts at 0: an extent
// ending at -11.9 is still updated and one ending at -12.5 is not, so the margin on that side lies
// between those two distances. Part flat keeps its unlimited extent and is updated regardless.
TEST_F(MapPartsTest, UnderAStageOnlyPartsNearTheCameraRangeAreUpdated)
{
    CMapStudioMap map;
    Load(map, std::string("part far type=0 model=cube id=1") + kStatic + "part near type=0 model=cube id=2" + kStatic +
                  "part flat type=0 model=cube id=3" + kStatic);
    CMapPartInstance* far = map.FindInstanceById(1);
    CMapPartInstance* near = map.FindInstanceById(2);
    CMapPartInstance* flat = map.FindInstanceById(3);
    // Without a stage no bounds are taken: every part is everywhere.
    map.UpdateAllBounds();
    EXPECT_EQ(far->GetMinX(), -CMapPartInstance::kNoBound);
    // From here on there is a stage, which both the culling in Update and the bounds below depend
    // on.
    SetWorldServices({.stageVisibleRange = StageRange});
    far->SetExtent(-20, -12.5f);
    near->SetExtent(-20, -11.9f);
    map.Update(1.0f / 30);
    EXPECT_TRUE(far->NeedsUpdate());
    EXPECT_FALSE(near->NeedsUpdate());
    EXPECT_FALSE(flat->NeedsUpdate());

    // The cube at the origin spans x -1..1; a model with no width keeps the
    // infinite extent.
    for (int32_t row = 0; row < 3; ++row)
        flat->GetModel()->GetWorldMatrix()(row, 0) = 0;
    // With column 0 zeroed in the first three rows, every vertex lands on the same x, so flat has
    // no width. The call also replaces the extents set by hand above.
    map.UpdateAllBounds();
    EXPECT_FLOAT_EQ(far->GetMinX(), -1.0f);
    EXPECT_FLOAT_EQ(far->GetMaxX(), 1.0f);
    EXPECT_EQ(flat->GetMinX(), -CMapPartInstance::kNoBound);
    EXPECT_EQ(flat->GetMaxX(), CMapPartInstance::kNoBound);
}

float FullDusk() { return 1.0f; }

// At full dusk a part that is already translucent and has no fade time goes to alpha 0, while an
// opaque one stays at 255. With a fade time of 4 the dusk fraction 1 takes away a quarter.
TEST_F(MapPartsTest, TheFadeWithoutAFadeTimeLeavesOpaquePartsAndHidesTranslucentOnes)
{
    CMapStudioMap map;
    Load(map, std::string("part a type=0 model=cube id=1") + kStatic + "part b type=0 model=cube id=2" + kStatic);
    SetWorldServices({.duskFraction = FullDusk});
    CGameModel& translucent = *map.FindInstanceById(2)->GetModel();
    translucent.SetAlpha(200);
    map.Update(1.0f / 30);
    EXPECT_EQ(map.FindInstanceById(1)->GetModel()->GetAlpha(), 255);
    EXPECT_EQ(translucent.GetAlpha(), 0);
    map.FindInstanceById(2)->SetFadeTime(4.0f);
    // The first Update left 0 here, so the part is made translucent again. The result is scaled
    // from 255, not from this 200, which would have given 150.
    translucent.SetAlpha(200);
    map.Update(1.0f / 30);
    EXPECT_EQ(translucent.GetAlpha(), 191);  // (1 - 1/4) x 255
}

}  // namespace

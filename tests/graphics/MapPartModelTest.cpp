/*
 * Checks the draw state and the texture replacement of map part models. The state tests start a
 * fresh command list, run presets or an instance's BeginDraw and EndDraw, then compare the state
 * cache with the words that reached the list. The texture tests build a model from a described
 * cube, swap its textures for ones looked up by key, and follow the reference counts to see that
 * each texture taken is also given back.
 */
#include "GameModelTestSupport.h"

#include "graphics/GeStateCache.h"
#include "graphics/MapPartModel.h"
#include "graphics/SceneLightSystem.h"
#include "graphics/Texture.h"
#include "platform/display/GeCommands.h"

#include <algorithm>

namespace {

// The top byte of a list word holds its command id, so shifting by 24 leaves the id to compare.
int CountOf(const ListRecorder& list, uint8_t id)
{
    return int(std::count_if(list.Words(), list.Words() + list.Count(),
                             [&](uint32_t word) { return uint8_t(word >> 24) == id; }));
}

class MapPartModelTest : public GameModelFixture
{
protected:
    // Clears the cached state as well as the list. A value left over from earlier drawing would
    // otherwise count as already set, and its word would be missing from the list.
    void StartList()
    {
        ResetGeState();
        m_list.Start();
    }
    // The cube with a second material whose texture is "lid".
    TestModelResource* TwoTextureModel()
    {
        // The second material starts as a copy of the first, so only its name and first texture
        // path differ. The tests register a cached texture named "lid" to go with that path, and
        // the model then has texture 0 for "cube" and texture 1 for "lid".
        FlverModelDesc desc = MakeFlverCube({});
        desc.materials.push_back(desc.materials[0]);
        desc.materials[1].name = "lid";
        desc.materials[1].textures[0].path = "N:\\model\\tex\\lid.tga";
        return AddModel(desc, "m0100_house");
    }

    ListRecorder m_list;
};

TEST_F(MapPartModelTest, BlendPresetsGoThroughTheStateCache)
{
    StartList();
    SetBlendPreset(4);
    SetBlendPreset(4);
    // Two calls but one word: the second finds the same values in the cache and sends nothing.
    EXPECT_EQ(CountOf(m_list, plat::kGeBlendMode), 1);
    int32_t blend[5];
    g_geStateCache->GetBlendFunc(blend);
    EXPECT_EQ(blend[0], 0);
    EXPECT_EQ(blend[1], 2);
    EXPECT_EQ(blend[2], 10);
    EXPECT_EQ(blend[4], 0xFFFFFF);
    EXPECT_TRUE(g_geStateCache->IsEnabled(plat::kGuBlend));

    SetBlendPreset(5);
    g_geStateCache->GetBlendFunc(blend);
    EXPECT_EQ(blend[0], 2);
    SetBlendPreset(1);
    EXPECT_FALSE(g_geStateCache->IsEnabled(plat::kGuBlend));
    // Blending is already off here, so preset 1 has nothing to change. The numbers 6 and -1 must
    // leave the list untouched too.
    m_list.Mark();
    SetBlendPreset(1);
    SetBlendPreset(6);
    SetBlendPreset(-1);
    EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(MapPartModelTest, BucketSixInstanceSetsAndRestoresItsState)
{
    CMapPartModelInstance instance(1);
    instance.SetRenderBucket(kMapPartStateBucket);
    // A reference of 0 makes BeginDraw switch the alpha test off, as checked below. The last part
    // of the test uses 64 to see the reference reach the alpha function.
    instance.SetAlphaReference(0);
    instance.SetBlendMode(3);
    instance.SetDepthTestOff(1);
    instance.SetDepthOffset(20);
    instance.SetModelColour(0x80112233);
    StartList();
    // Any set other than -1 would do: it shows that BeginDraw itself drops the current light set.
    g_sceneLightSystem->SetCurrentLightSet(5);
    instance.BeginDraw();
    CGeStateCache& cache = *g_geStateCache;
    EXPECT_FALSE(cache.IsEnabled(plat::kGuAlphaTest));
    EXPECT_FALSE(cache.IsEnabled(plat::kGuDepthTest));
    EXPECT_TRUE(cache.IsEnabled(plat::kGuLighting));
    EXPECT_TRUE(cache.IsEnabled(plat::kGuCullFace));
    EXPECT_TRUE(cache.IsEnabled(plat::kGuFog));
    EXPECT_EQ(cache.GetDepthMask(), 0);
    EXPECT_EQ(g_sceneLightSystem->GetCurrentLightSet(), -1);
    int32_t blend[5];
    cache.GetBlendFunc(blend);
    EXPECT_EQ(blend[2], 10);

    // An equal instance right after adds nothing.
    CMapPartModelInstance twin(1);
    twin.SetRenderBucket(kMapPartStateBucket);
    twin.SetAlphaReference(0);
    twin.SetBlendMode(3);
    twin.SetDepthTestOff(1);
    twin.SetDepthOffset(20);
    twin.SetModelColour(0x80112233);
    m_list.Mark();
    // Both instances carry equal settings, so each value BeginDraw asks for is already in the
    // cache and no word goes out.
    twin.BeginDraw();
    EXPECT_EQ(m_list.Count(), 0);

    // A marker value, so that the 0 found after EndDraw must have been written by it.
    g_meshLastBound[1] = 99;
    // EndDraw puts fixed values back rather than those found at BeginDraw: the fresh list had no
    // alpha reference of 1 set by this test, yet that is what is expected afterwards.
    instance.EndDraw();
    EXPECT_TRUE(cache.IsEnabled(plat::kGuAlphaTest));
    int32_t alpha[3];
    cache.GetAlphaFunc(alpha);
    EXPECT_EQ(alpha[0], plat::kGeGreaterEqual);
    EXPECT_EQ(alpha[1], 1);
    EXPECT_EQ(alpha[2], 255);
    EXPECT_FALSE(cache.IsEnabled(plat::kGuLighting));
    EXPECT_FALSE(cache.IsEnabled(plat::kGuCullFace));
    EXPECT_FALSE(cache.IsEnabled(plat::kGuFog));
    EXPECT_EQ(cache.GetDepthMask(), 1);
    EXPECT_EQ(cache.GetColourMaterial(), 3);
    cache.GetBlendFunc(blend);
    EXPECT_EQ(blend[2], 3);
    EXPECT_EQ(g_meshLastBound[1], 0u);

    // Outside bucket 6 the plain instance state applies: the depth test word
    // is not read.
    StartList();
    // The instance still has its depth test switched off from above, which makes the enabled test
    // below meaningful.
    instance.SetRenderBucket(2);
    instance.SetAlphaReference(64);
    instance.BeginDraw();
    EXPECT_TRUE(cache.IsEnabled(plat::kGuDepthTest));
    cache.GetAlphaFunc(alpha);
    EXPECT_EQ(alpha[1], 64);
}

TEST_F(MapPartModelTest, ModelMakesMapPartInstancesAndSetsTheirDepthTest)
{
    TestModelResource* resource = AddModel(MakeFlverCube({}), "m0100_ground");
    CMapPartModel model;
    ASSERT_EQ(model.SetupFromResource(resource, GetHeap(kHeapGameResource)), 1);
    ASSERT_NE(model.GetMapPartInstance(), nullptr);
    // Setup creates the instance with the depth test left on. The model's setter then has to reach
    // that same instance.
    EXPECT_EQ(model.GetMapPartInstance()->GetDepthTestOff(), 0);
    model.SetDepthTestOff(1);
    EXPECT_EQ(model.GetMapPartInstance()->GetDepthTestOff(), 1);
}

TEST_F(MapPartModelTest, KeyedReplacementsAreRecordedAndRestored)
{
    TestTextureCaches& caches = TestTextureCaches::Get();
    TestTextureCaches::Entry& cube = caches.AddNamed("cube", 0xFF0000FF);
    TestTextureCaches::Entry& lid = caches.AddNamed("lid", 0xFF00FF00);
    TestTextureCaches::Entry& first = caches.AddKeyed(100, 0xFFFF0000);
    TestTextureCaches::Entry& second = caches.AddKeyed(200, 0xFFFFFFFF);
    TestModelResource* resource = TwoTextureModel();
    CMapPartModel model;
    ASSERT_EQ(model.SetupFromResource(resource, GetHeap(kHeapGameResource)), 1);
    const CTextureSet& textures = model.GetModel()->GetTextures();
    // Setup has already taken references of its own, so later checks are relative to these counts.
    int cubeRefs = cube.refs, lidRefs = lid.refs;

    // Three ways to fail: a key with no texture, no name, and a name the model does not use. Each
    // returns 0 before anything changes, so no record is made and key 100 gains no reference.
    EXPECT_EQ(model.ReplaceTextureFromList("cube", 300), 0);
    EXPECT_EQ(model.ReplaceTextureFromList(nullptr, 100), 0);
    EXPECT_EQ(model.ReplaceTextureFromList("door", 100), 0);
    EXPECT_EQ(model.GetReplacedTextures().Count(), 0u);
    EXPECT_EQ(textures.Get(0)->GetImage(), cube.image);
    EXPECT_EQ(first.refs, 0);

    EXPECT_EQ(model.ReplaceTextureFromList("cube", 100), 1);
    EXPECT_EQ(model.ReplaceTextureFromList("lid", 200), 1);
    EXPECT_EQ(model.GetReplacedTextures().Count(), 2u);
    EXPECT_EQ(textures.Get(0)->GetImage(), first.image);
    EXPECT_EQ(textures.Get(1)->GetImage(), second.image);
    EXPECT_EQ(first.refs, 1);
    EXPECT_EQ(second.refs, 1);
    // A replacement takes one reference on the keyed texture and gives up the one held on the
    // texture it pushes out.
    EXPECT_EQ(cube.refs, cubeRefs - 1);
    EXPECT_EQ(lid.refs, lidRefs - 1);

    model.RestoreReplacedTextures();
    EXPECT_EQ(first.refs, 0);
    EXPECT_EQ(second.refs, 0);
    // Restoring gives the keyed textures back and leaves both slots without an image; the named
    // ones are not loaded again.
    EXPECT_EQ(textures.Get(0)->GetImage(), nullptr);
    EXPECT_EQ(textures.Get(1)->GetImage(), nullptr);
    EXPECT_EQ(model.GetReplacedTextures().Count(), 0u);
    // A second restore gives nothing back twice.
    model.RestoreReplacedTextures();
    EXPECT_EQ(first.refs, 0);
}

TEST_F(MapPartModelTest, SeventeenthReplacementIsFedButNotRecorded)
{
    TestTextureCaches& caches = TestTextureCaches::Get();
    caches.AddNamed("cube", 0xFF0000FF);
    TestTextureCaches::Entry& keyed = caches.AddKeyed(7, 0xFFFF0000);
    TestModelResource* resource = TwoTextureModel();
    {
        // The inner scope destroys the model before the last check, while the resource it was set
        // up from is still there.
        CMapPartModel model;
        ASSERT_EQ(model.SetupFromResource(resource, GetHeap(kHeapGameResource)), 1);
        // Even rounds feed "cube" and odd ones "lid", so the two slots are refilled again and
        // again with the same texture. Each refill returns the reference the slot held, which is
        // why 17 successful calls leave only 2 references. The last call still returns 1 although
        // the record is full.
        for (int i = 0; i < 17; ++i)
            EXPECT_EQ(model.ReplaceTextureFromList(i % 2 == 0 ? "cube" : "lid", 7), 1);
        EXPECT_EQ(model.GetReplacedTextures().Count(), CMapPartModel::kMaxReplacedTextures);
        EXPECT_EQ(keyed.refs, 2);
    }
    // Whatever was recorded, the model gives every reference back.
    EXPECT_EQ(keyed.refs, 0);
}

}  // namespace

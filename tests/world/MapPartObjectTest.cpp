/*
 * Turns parts written as text into collision objects and checks which of them reach the hit world.
 * The text becomes a map image, the part manager builds from that map, and a usable part of type 5
 * gets a shape that refers to a cached hit model. Two shared counts show that nothing leaks: the
 * static shapes in the world and the references on each model. The fixture holds one reference per
 * model itself, so 1 means that no part uses it.
 */
#include "world/MapPartObject.h"

#include "binder/BinderWriter.h"
#include "hmd/HmdSamples.h"
#include "hmd/HmdWriter.h"
#include "msb/MsbWriter.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/HmdModelManager.h"
#include "resource/ModelBinderResources.h"
#include "resource/ResourceTestSupport.h"
#include "world/HitModelShape.h"
#include "world/HitShape.h"
#include "world/HitWorld.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A hit-model cache holding "wall" and "ground", a collision world, and a
// map written from text.
class MapPartObjectTest : public restest::ResourceTest
{
protected:
    // The order follows the dependencies: file and model caches with their buckets, then the hit
    // world, then the binder file and the models taken from it, and last the part manager that
    // uses all of them.
    void SetUp() override
    {
        ResourceTest::SetUp();
        CFileDataManager::Create();
        CHmdModelManager::Create();
        ASSERT_TRUE(g_fileDataManager->AllocateBuckets());
        ASSERT_TRUE(g_hmdModelManager->AllocateBuckets());
        CMapHitWorld::Create();
        ASSERT_NE(g_mapHitWorld, nullptr);

        std::string error;
        hmdtool::Model wall;
        wall.materials.push_back({"60_wall", 0});
        // A single upright quad, 4 wide and 2 high, in the plane z = 0.
        wall.parts.push_back(hmdtool::MakeQuadPart(0, {-2, 0, 0}, {2, 0, 0}, {2, 2, 0}, {-2, 2, 0}, 0));
        CBinderWriter writer;
        writer.AddEntry(0, "wall.hmd", hmdtool::WriteHmd(wall, &error));
        writer.AddEntry(1, "ground.hmd", hmdtool::WriteHmd(hmdtool::MakeSampleGround(), &error));
        WriteHostFile("map.bnd", writer.Build());
        m_file = g_fileDataManager->Acquire("host0:/map.bnd", GetHeap(kHeapGameResource), false);
        ASSERT_NE(m_file, nullptr);
        // Only these two models enter the cache. The map text also declares one called missing,
        // which therefore cannot be found.
        for (const char* name : {"wall", "ground"}) {
            m_models.push_back(g_hmdModelManager->AcquireFrom(m_file, name, false));
            ASSERT_NE(m_models.back(), nullptr);
            ASSERT_NE(m_models.back()->GetModel(), nullptr);
        }
        CreateMapPartObjectManager();
        ASSERT_NE(g_mapPartObjectManager, nullptr);
    }

    // The part manager goes first, while the world and the model cache that its parts use still
    // exist. After that the fixture's own reference should be the last, which Release reports as
    // 1; models are released before the file they came from.
    void TearDown() override
    {
        DestroyMapPartObjectManager();
        CMapHitWorld::Destroy();
        for (CHmdModelResource* model : m_models)
            EXPECT_EQ(g_hmdModelManager->Release(model), 1) << "a hit part kept its model";
        g_fileDataManager->Release(m_file);
        g_hmdModelManager->FreeBuckets();
        g_fileDataManager->FreeBuckets();
        CHmdModelManager::Destroy();
        CFileDataManager::Destroy();
        ResourceTest::TearDown();
    }

    // Writes the given part lines behind a fixed model list and attaches the result. Image and map
    // are fixture members, so the returned pointer stays valid for the whole test, but a second
    // call overwrites the first map.
    const CMsbMap* Map(const char* parts)
    {
        const std::string source = std::string("section MODEL_PARAM_ST\n"
                                               "model wall type=0\nmodel ground type=0\nmodel missing type=0\n"
                                               "section PARTS_PARAM_ST\n") +
                                   parts;
        std::string error;
        EXPECT_TRUE(msbtool::WriteFromText(source, &m_image, &error)) << error;
        EXPECT_TRUE(m_map.Attach(m_image.data(), static_cast<uint32_t>(m_image.size())));
        return &m_map;
    }

    // GetCount counts table slots, and a slot whose part could not be built gives null, so the
    // live objects have to be picked out.
    std::vector<CMapPartObject*> Live() const
    {
        std::vector<CMapPartObject*> live;
        for (int32_t i = 0; i < g_mapPartObjectManager->GetCount(); ++i)
            if (CMapPartObject* object = g_mapPartObjectManager->GetAt(i))
                live.push_back(object);
        return live;
    }

    CFileDataResource* m_file = nullptr;
    std::vector<CHmdModelResource*> m_models;
    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

// The table gets a slot for each of the five type 5 parts, but only w and g end up live: gone
// names a model outside the cache, nomodel refers to an index beyond the three models, and
// filtered is on another layer. The type 0 part gets no slot at all.
TEST_F(MapPartObjectTest, EveryTypeFivePartWithAHitModelStandsInTheCollisionWorld)
{
    const CMsbMap* map = Map("part w type=5 model=wall pos=1,0,2 id=7 drawmask=4 second=3\n"
                             "part g type=5 model=ground id=8\n"
                             "part gone type=5 model=missing id=9\n"
                             "part nomodel type=5 model=#40 id=10\n"
                             "part filtered type=5 model=wall id=11 layerA=0\n"
                             "part drawn type=0 model=wall id=12 data=f32:0,s32:0,f32:0,f32:0\n");
    // Has to come before Build, which applies the filters. Filter 3 drops the part with layerA=0
    // and lets the parts that name no layer through.
    m_map.SetLayerFilters(3, -1);
    ASSERT_TRUE(g_mapPartObjectManager->Build(map));
    EXPECT_EQ(g_mapPartObjectManager->GetCount(), 5);
    const std::vector<CMapPartObject*> live = Live();
    ASSERT_EQ(live.size(), 2u);
    ASSERT_EQ(g_mapHitWorld->GetStaticShapes().Count(), 2u);

    CMapPartObject* wall = g_mapPartObjectManager->FindById(7);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetLayerValue(), 4);
    EXPECT_EQ(wall->GetSecondValue(), 3);
    const CHitModelShape& shape = *wall->GetShape();
    EXPECT_EQ(shape.group, CMapPartObject::kGroup);
    EXPECT_EQ(shape.collideMask, 0x1407);
    EXPECT_EQ(shape.ownerId, static_cast<int32_t>(wall->GetHandle()));
    // Row 3 of the transform holds the position, so pos=1,0,2 shows as 1 in column 0 and 2 in
    // column 2.
    EXPECT_EQ(shape.transform(3, 0), 1.0f);
    EXPECT_EQ(shape.transform(3, 2), 2.0f);

    CMapPartObject* ground = g_mapPartObjectManager->FindById(8);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetLayerValue(), -1);  // 0 in the file
    EXPECT_EQ(ground->GetSecondValue(), -1);
    EXPECT_EQ(g_mapPartObjectManager->FindById(9), nullptr);
    EXPECT_EQ(g_mapPartObjectManager->FindById(11), nullptr);
    EXPECT_EQ(g_mapPartObjectManager->FindById(-1), nullptr);
    // One reference is the fixture's and one belongs to part w. The filtered part and the type 0
    // part name the same model but take none.
    EXPECT_EQ(m_models[0]->GetRefCount(), 2);

    // TearDown calls this again, so it has to accept that the manager is already gone.
    DestroyMapPartObjectManager();
    EXPECT_EQ(g_mapHitWorld->GetStaticShapes().Count(), 0u);
    EXPECT_EQ(m_models[0]->GetRefCount(), 1);
}

// Both a null map and a map without type 5 parts count as successful builds; they just leave
// nothing to find.
TEST_F(MapPartObjectTest, AMapWithoutTypeFivePartsMakesAnEmptyTable)
{
    EXPECT_TRUE(g_mapPartObjectManager->Build(nullptr));
    ASSERT_TRUE(g_mapPartObjectManager->Build(Map("part drawn type=7 model=wall data=f32:0\n")));
    EXPECT_EQ(g_mapPartObjectManager->GetCount(), 0);
    EXPECT_EQ(g_mapPartObjectManager->FindById(0), nullptr);
    EXPECT_EQ(g_mapHitWorld->GetStaticShapes().Count(), 0u);
}

// Disabling works through the shape's enableMask: 0 makes the group test fail for a body that
// collided before, and -1 restores it. The body's own group and mask stay unchanged, so the wall
// alone decides the result.
TEST_F(MapPartObjectTest, AWallSwitchedOffAndOnCollidesAgain)
{
    ASSERT_TRUE(g_mapPartObjectManager->Build(Map("part w type=5 model=wall id=7\n")));
    CMapPartObject* wall = g_mapPartObjectManager->FindById(7);
    ASSERT_NE(wall, nullptr);
    CHitCapsule body;
    body.group = 1;
    body.collideMask = 0x1463;
    EXPECT_TRUE(HitGroupsCollide(body, *wall->GetShape()));
    wall->SetDisabled(true);
    EXPECT_EQ(wall->GetShape()->enableMask, 0);
    EXPECT_FALSE(HitGroupsCollide(body, *wall->GetShape()));
    wall->SetDisabled(false);
    EXPECT_EQ(wall->GetShape()->enableMask, -1);
    EXPECT_TRUE(HitGroupsCollide(body, *wall->GetShape()));
}

// Build still returns true when the world has no room. The failure shows in other ways: a line on
// stderr naming the part, no live object, and the model reference handed back.
TEST_F(MapPartObjectTest, AWallTheFullWorldRefusesIsAFailedBuild)
{
    // The world is given the addresses of these elements, so the vector gets its full size at once
    // and must not grow afterwards.
    std::vector<CHitCapsule> others(kHitWorldListSize);
    for (CHitCapsule& other : others)
        ASSERT_TRUE(g_mapHitWorld->AddStatic(&other, 5, -1, -1));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(g_mapPartObjectManager->Build(Map("part w type=5 model=wall id=7\n")));
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    EXPECT_NE(diagnostic.find("map hit part w"), std::string::npos) << diagnostic;
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(m_models[0]->GetRefCount(), 1);
    // The vector dies at the end of this body, before TearDown destroys the world, so the shapes
    // have to leave the world first.
    for (CHitCapsule& other : others)
        g_mapHitWorld->Remove(&other);
}

}  // namespace

/*
 * Boots the game headless, loads one map from the mounted disc and spawns its objects through the
 * global object manager. SetUp steps the app until its parameter rows resolve, then leaves a
 * loaded map for the tests. A test creates the manager, spawns from the map plus a village
 * snapshot, and looks objects up by id or slot. Spawning again goes through a destroy and a fresh
 * create.
 */
#include "app/GameApp.h"
#include "gamedata/VillageSnapshot.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"
#include "resource/HmdModelManager.h"
#include "resource/ObjModelManager.h"
#include "resource/ParamRowView.h"
#include "sound/SePlayer.h"
#include "world/MapObject.h"
#include "world/MapObjectAction.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The game booted on the sample disc up to its resident tables, and the
// village map loaded from it.
class ObjectSampleMapTest : public ::testing::Test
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
        // The app is stepped until row 200 resolves. The cap of 120 frames keeps a failed load
        // from looping forever, and the lookup after the loop turns it into a test failure.
        for (int32_t frame = 0; frame < 120 && !LookUpObjectRow(200); ++frame)
            GameAppUpdate(g_gameApp);
        ASSERT_TRUE(LookUpObjectRow(200));
        ASSERT_NE(g_objModelManager, nullptr);
        // Made once the heaps exist: its file buffer takes the game-resource heap.
        m_map = std::make_unique<CMapStudioMap>();
        ASSERT_TRUE(m_map->Load("game:/MapStudio/m0100.msb"));
        m_map->GetMsbMap()->SetLayerFilters(0, -1);
        ResetSeVoices();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the manager may not
        // exist here, or the test may have destroyed it already. The map goes before
        // GameAppFinalize because it was built on the app's heaps.
        DestroyObjectManager();
        m_map.reset();
        if (m_started)
            GameAppFinalize(g_gameApp);
        plat::UmdReset();
        plat::UseRealClock();
    }
    // Stays false when the disc does not mount, so TearDown does not finalize an app that was not
    // initialized.
    bool m_started = false;
    std::unique_ptr<CMapStudioMap> m_map;
    CVillageSnapshot m_snapshot;
};

TEST_F(ObjectSampleMapTest, TheVillageObjectsSpawnAndGoTenTimesWithoutLeavingReferences)
{
    CreateObjectManager();
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(m_map->GetMsbMap(), m_snapshot, nullptr));
    // The mill, the sprout, the marker, the gate and the warehouse chest; the
    // stored block is skipped.
    EXPECT_EQ(g_objectManager->GetLiveCount(), 5);
    EXPECT_EQ(g_objectManager->FindById(32), nullptr);
    CMapObject* sprout = g_objectManager->FindById(31);
    ASSERT_NE(sprout, nullptr);
    EXPECT_EQ(sprout->GetGrowthStage(), 2);
    CMapObject* gate = g_objectManager->FindById(34);
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(gate->GetCapsule(), nullptr);
    ASSERT_NE(gate->GetAction()->GetDoor(), nullptr);
    EXPECT_NE(g_objectManager->FindById(33)->GetFlags() & CMapObject::kFromType11, 0);
    // The mill's loop keeps its creak.
    for (int32_t i = 0; i < 40; ++i)
        g_objectManager->Update(1.0f / 30);
    CMapObject* mill = g_objectManager->FindById(30);
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(GetPlayingSeId(mill->GetAction()->GetAttachments()->GetSoundHandle(0)), 300);
    DestroyObjectManager();

    // Gives 0 both for a null manager and for a name that is not loaded, so a model that was
    // unloaded before and after compares equal.
    const auto refs = [](CResourceManager* manager, const char* name) {
        CResource* entry = manager != nullptr ? manager->Find(name) : nullptr;
        return entry != nullptr ? entry->GetRefCount() : 0;
    };
    // The baseline is read after one full spawn and destroy, so whatever the first load keeps
    // resident is already counted. One reference lost per round would then show as ten extra.
    const int32_t a = refs(g_objModelManager, "o000100");
    const int32_t b = refs(g_objModelManager, "o000200");
    const int32_t hits = refs(g_hmdModelManager, "o000100_h");
    for (int32_t i = 0; i < 10; ++i) {
        CreateObjectManager();
        ASSERT_TRUE(g_objectManager->SpawnMapObjects(m_map->GetMsbMap(), m_snapshot, nullptr));
        g_objectManager->Update(1.0f / 30);
        DestroyObjectManager();
    }
    EXPECT_EQ(refs(g_objModelManager, "o000100"), a);
    EXPECT_EQ(refs(g_objModelManager, "o000200"), b);
    EXPECT_EQ(refs(g_hmdModelManager, "o000100_h"), hits);
}

TEST_F(ObjectSampleMapTest, TheVillagesHouseStandsAtTheMapsSlotPartWithItsHitModel)
{
    // A cleared village's house slot 100 holds object 9.
    m_snapshot.SetGroupA(0, 9);
    CreateObjectManager();
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(m_map->GetMsbMap(), m_snapshot, nullptr));
    // Five objects come from the map alone, as in the test above; the snapshot's house is the
    // sixth.
    EXPECT_EQ(g_objectManager->GetLiveCount(), 6);
    // The house is found by row id, walking the slots, where GetAt may give null for an empty one.
    const CMapObject* house = nullptr;
    for (int32_t i = 0; i < g_objectManager->GetSlotCount(); ++i)
        if (const CMapObject* object = g_objectManager->GetAt(i); object != nullptr && object->GetRowId() == 9)
            house = object;
    ASSERT_NE(house, nullptr);
    ASSERT_NE(house->GetModel(), nullptr);
    EXPECT_NE(house->GetHitShape(), nullptr);
    EXPECT_FLOAT_EQ(house->GetPosition()[0], -9.5f);
    EXPECT_FLOAT_EQ(house->GetPosition()[2], -0.5f);
}

}  // namespace

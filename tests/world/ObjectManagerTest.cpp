/*
 * Builds small models, motions, parameter rows and maps in memory, spawns objects from them
 * through g_objectManager and checks what the objects then do. The fixture writes three object
 * binders to the host folder and attaches the object rows as table 13; a test describes its map as
 * text and passes the built map to SpawnMapObjects. Time moves only when a test calls Update,
 * mostly in steps of 1/30 second, which is one motion frame, so loop counts below read as frames.
 * The managers are globals shared by the tests, so whatever a test installs or destroys itself
 * must be put back before TearDown runs.
 */
#include "resource/ModelResourceTestSupport.h"

#include "ani/AniWriter.h"
#include "binder/BinderWriter.h"
#include "flver/FlverSeeds.h"
#include "fs/IoDevice.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/VillageSnapshot.h"
#include "gamedata/records/VillageDecorationRecord.h"
#include "graphics/GameModel.h"
#include "graphics/AnimatedObject.h"
#include "graphics/ModelInstance.h"
#include "graphics/MotionController.h"
#include "graphics/MotionLibrary.h"
#include "graphics/MotionSet.h"
#include "graphics/TextureImageHolder.h"
#include "hmd/HmdSamples.h"
#include "hmd/HmdWriter.h"
#include "msb/MsbWriter.h"
#include "multiplayer/NetSession.h"
#include "param/ParamWriter.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/FileDataManager.h"
#include "resource/FlverModelManager.h"
#include "resource/HmdModelManager.h"
#include "resource/ModelBinderResources.h"
#include "resource/ObjModelManager.h"
#include "resource/ParamManager.h"
#include "chr/items/CollectBehaviours.h"
#include "chr/items/ItemObjectManager.h"
#include "chr/parts/HeldItemPart.h"
#include "event/EventCommands.h"
#include "event/EventFile.h"
#include "world/CollectSpotManager.h"
#include "world/HitAreaManager.h"
#include "resource/TextureListManager.h"
#include "resource/TextureManager.h"
#include "sound/SePlayer.h"
#include "tae/TaeWriter.h"
#include "village/rules/SharedRules.h"
#include "world/HitBody.h"
#include "world/HitModelShape.h"
#include "world/HitShape.h"
#include "world/MapObject.h"
#include "world/MapObjectAction.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"
#include "world/WorldServices.h"

#include <cmath>
#include <cstring>

namespace {

// The village's growth stages as the tests set them: every stage alike.
float s_growth = 0.0f;
// The stage argument is ignored. The hook is a plain function pointer with no room for state,
// which is why the fraction sits in a file static.
float TestGrowth(int32_t) { return s_growth; }
void SetGrowth(float fraction)
{
    // Value and hook are set together, so a test can change the fraction in mid-run and the next
    // object update sees it. TearDown takes the hook out again.
    s_growth = fraction;
    SetGrowthFractionSource(&TestGrowth);
}

constexpr int32_t kLoopMotion = 7451;

// Makes a motion of one node keyed at frame 0 and at the last frame, so its length is exactly the
// given count. With 0 frames both keys fall on frame 0. The write is checked with EXPECT because
// ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> Motion(int32_t frames)
{
    ani::Motion motion;
    motion.frameCount = frames;
    ani::Node node;
    node.name = "root";
    node.format = 3;
    ani::Key first, last;
    first.frame = 0;
    last.frame = frames;
    last.value[ani::kTranslation] = {0, 0, 0};
    node.keys = {first, last};
    motion.nodes.push_back(node);
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(ani::Write(motion, &image, &error)) << error;
    return image;
}

// Lays the words out low byte first, whatever the host's byte order: 300 (0x12C) becomes 2C 01 00
// 00.
std::vector<uint8_t> Words(std::initializer_list<int32_t> words)
{
    std::vector<uint8_t> bytes;
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
    return bytes;
}

// Object binders, rows and maps written by the tools into the host folder,
// read through "game:" by the object cache the game uses.
class ObjectManagerTest : public restest::ModelResourceTest
{
protected:
    ObjectManagerTest()
        : ModelResourceTest({restest::Kind<g_fileDataManager>(), restest::Kind<g_textureManager>(),
                             restest::Kind<g_textureListManager>(), restest::Kind<g_flverModelManager>(),
                             restest::Kind<g_chrAnimBinderManager>(), restest::Kind<g_hmdModelManager>(),
                             restest::Kind<g_objModelManager>()})
    {
    }

    // The order matters: the base fixture comes first, the parameter manager before the table
    // attached to it, and the object manager last, once rows and binders exist for it to read.
    void SetUp() override
    {
        ModelResourceTest::SetUp();
        // A failed ASSERT leaves only the function it stands in, so a failure in the base SetUp
        // has to be asked for here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0));
        ASSERT_TRUE(CParamManager::Create());
        ResetSeVoices();
        ASSERT_TRUE(CreateHitAreaManager());
        SetGrowth(0.0f);

        CParamWriter rows;
        // Each row is 20 bytes. Offset 0 names the binder, so 1200 leads to o001200.bnd; offset 4
        // holds -1 or a motion id; the float at 12 is the capsule radius, which only row 2 sets.
        rows.AddRow(1, CParamRowBuilder(20).S32(0, 1200).S16(4, -1).Bytes());
        rows.AddRow(2, CParamRowBuilder(20).S32(0, 1300).S16(4, -1).F32(12, 0.5f).U8(16, 1).Bytes());
        // No binder 4242 is ever written, so an object of this row cannot be made.
        rows.AddRow(3, CParamRowBuilder(20).S32(0, 4242).S16(4, -1).Bytes());
        rows.AddRow(4, CParamRowBuilder(20).S32(0, 1400).S16(4, 7451).Bytes());
        // The built bytes go into a member and not a local, so they are still there when the test
        // body runs after SetUp has returned.
        m_rows = rows.Build();
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 13, m_rows.data(),
                                                   static_cast<uint32_t>(m_rows.size())));

        WriteBinders();
        CreateObjectManager();
        ASSERT_NE(g_objectManager, nullptr);
    }

    void TearDown() override
    {
        // Drops a stage range a test may have installed, so it cannot reach the objects of the
        // next test.
        SetWorldServices({});
        // Objects go first, while the map they were spawned from, the rows and the hit area
        // manager still exist: deleting an object releases the hit areas it holds, so that manager
        // has to outlast them.
        DestroyObjectManager();
        m_map.reset();
        CParamManager::Destroy();
        SetGrowthFractionSource(nullptr);
        ResetSeVoices();
        DestroyHitAreaManager();
        ModelResourceTest::TearDown();
    }

    void WriteBinders()
    {
        // 1200: a looping motion whose sound event spans the loop, a
        // motion without events, and a hit model.
        tae::File events;
        events.sections.resize(1);
        tae::Animation loop;
        loop.id = kLoopMotion;
        // The event runs from 0 to 1 second, the whole length of the 30-frame motion at 30 frames
        // a second. The third parameter word, 300, is the sound id that the voice tests look for.
        loop.events = {{0.0f, 1.0f, true, 128, Words({0, 0, 300})}};
        events.sections[0].animations = {loop};
        std::vector<uint8_t> taeImage;
        std::string error;
        ASSERT_TRUE(tae::Write(events, &taeImage, &error)) << error;
        std::string hmdError;
        const std::vector<uint8_t> hmd = hmdtool::WriteHmd(hmdtool::MakeSampleGround(), &hmdError);
        ASSERT_FALSE(hmd.empty()) << hmdError;

        // Only motion 7451 has an entry in the event file, so motion 0 of the same binder plays
        // without events. The hit model gives collision to objects that have no capsule.
        CBinderWriter a;
        a.AddEntry(0, "o001200.flver", WriteFlver(MakeFlverCube({})));
        a.AddEntry(1, "a0000.ani", Motion(30));
        a.AddEntry(2, "a7451.ani", Motion(30));
        a.AddEntry(3, "o001200.tae", taeImage);
        a.AddEntry(4, "o001200_h.hmd", hmd);
        WriteHostFile("model/obj/o001200.bnd", a.Build());

        // 1300: a door's three motions.
        CBinderWriter door;
        // The door gets neither events nor a hit model. Its collision comes from the radius in row
        // 2, and motions of 10 frames are over well within the 20 updates the door tests run.
        door.AddEntry(0, "o001300.flver", WriteFlver(MakeFlverCube({})));
        door.AddEntry(1, "a7450.ani", Motion(10));
        door.AddEntry(2, "a7451.ani", Motion(30));
        door.AddEntry(3, "a7452.ani", Motion(10));
        WriteHostFile("model/obj/o001300.bnd", door.Build());

        // 1400: motions of 0 frames only.
        CBinderWriter husk;
        husk.AddEntry(0, "o001400.flver", WriteFlver(MakeFlverCube({})));
        husk.AddEntry(1, "a0000.ani", Motion(0));
        husk.AddEntry(2, "a7451.ani", Motion(0));
        WriteHostFile("model/obj/o001400.bnd", husk.Build());
    }

    // The map from its parts; filter A 0.
    CMsbMap* Map(const std::string& parts)
    {
        // Image and map are members, so the returned pointer holds until the next call of Map or
        // until TearDown. A second call replaces the image under the former map, so objects
        // spawned from that one should be gone by then.
        std::string error;
        m_image.clear();
        // The fixed prefix declares three models: o1200, which has a binder, o999, which has none,
        // and plain for parts that get their object from a row or table instead of their model.
        EXPECT_TRUE(msbtool::WriteFromText("section MODEL_PARAM_ST\nmodel o1200 type=1\nmodel o999 type=1\n"
                                           "model plain type=0\nsection PARTS_PARAM_ST\n" +
                                               parts,
                                           &m_image, &error))
            << error;
        m_map = std::make_unique<CMsbMap>();
        EXPECT_TRUE(m_map->Attach(m_image.data(), static_cast<uint32_t>(m_image.size())));
        m_map->SetLayerFilters(0, -1);
        return m_map.get();
    }

    // Gives 0 both for a missing manager and for a name that is not cached, so a caller cannot
    // tell an absent entry from one without references. Names are given without an extension.
    static int32_t RefsOf(CResourceManager* manager, const char* name)
    {
        CResource* entry = manager != nullptr ? manager->Find(name) : nullptr;
        return entry != nullptr ? entry->GetRefCount() : 0;
    }

    std::vector<uint8_t> m_rows;
    std::vector<uint8_t> m_image;
    std::unique_ptr<CMsbMap> m_map;
    // Starts out empty; tests about placed objects fill it before they spawn, since the spawn
    // reads the snapshot it is handed.
    CVillageSnapshot m_snapshot;
};

// Type-1 data: draw parameter, skip byte, growth stage, two pad bytes, scroll u and v.
std::string Type1(const char* name, int skip, int stage, int id, const char* extra = "")
{
    // Type1("crop", 0, 2, 10) gives "part crop type=1 model=o1200 id=10 motion=7451" followed by
    // data with skip 0 and stage 2. The extra text is appended as it stands, so it has to begin
    // with a space.
    return std::string("part ") + name + " type=1 model=o1200 id=" + std::to_string(id) +
           " motion=7451 data=f32:0,u8:" + std::to_string(skip) + ",u8:" + std::to_string(stage) +
           ",u8:0,u8:0,f32:0,f32:0" + extra + "\n";
}

TEST_F(ObjectManagerTest, SpawnsThePartKindsAndLoadsEachBinderOnce)
{
    // Seven parts, three objects: tree, well and gate. The others fall out one by one: hidden by
    // its skip byte, nobinder because o999 has no binder, norow because row 77 does not exist, and
    // bare because it lacks the common data.
    CMsbMap* map = Map(Type1("tree", 0, 0, 10) + Type1("hidden", 1, 0, 11) +
                       "part well type=11 model=o1200 id=12 data=f32:0,f32:0,f32:0\n"
                       "part gate type=12 model=plain id=13 data=s32:1,f32:0,f32:0,f32:0\n"
                       "part nobinder type=1 model=o999 id=14 data=f32:0,u8:0,u8:0,u8:0,u8:0,f32:0,f32:0\n"
                       "part norow type=12 model=plain id=15 data=s32:77,f32:0,f32:0,f32:0\n"
                       "part bare type=1 model=o1200 common=0 data=f32:0,u8:0,u8:0,u8:0,u8:0,f32:0,f32:0\n");
    // The keep list works on storage its caller provides, here room for 8 binders. The array is
    // zeroed so that the release loop at the end can tell used entries from free ones.
    CObjModelResource* keepStorage[8] = {};
    CFixedVector<CObjModelResource*> keep;
    keep.Attach(keepStorage, 8);
    // Parts that yield no object do not make the spawn fail; it still returns true.
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(map, m_snapshot, &keep));

    // Binder 001200 named by the model "o1200" and by row 1: loaded once.
    ASSERT_EQ(keep.Count(), 1u);
    EXPECT_STREQ(keep[0]->GetName(), "o001200");
    EXPECT_EQ(g_objectManager->GetLiveCount(), 3);
    // Each object holds the binder and its model holds it again; the keep list once.
    EXPECT_EQ(RefsOf(g_objModelManager, "o001200"), 3 * 2 + 1);

    ASSERT_NE(g_objectManager->FindById(10), nullptr);
    EXPECT_EQ(g_objectManager->FindById(11), nullptr);  // skip byte 1
    CMapObject* well = g_objectManager->FindById(12);
    ASSERT_NE(well, nullptr);
    EXPECT_NE(well->GetFlags() & CMapObject::kFromType11, 0);
    CMapObject* gate = g_objectManager->FindById(13);
    ASSERT_NE(gate, nullptr);
    // A type-12 part names its row in its first data word, here 1, whatever its model is.
    EXPECT_EQ(gate->GetRowId(), 1);
    EXPECT_EQ(g_objectManager->FindById(14), nullptr);
    EXPECT_EQ(g_objectManager->FindById(15), nullptr);
    EXPECT_EQ(g_objectManager->FindById(-1), nullptr);
    // Without a row the hit model gives collision.
    EXPECT_NE(g_objectManager->FindById(10)->GetHitShape(), nullptr);
    EXPECT_EQ(g_objectManager->FindById(10)->GetCapsule(), nullptr);

    // The handle is read before the deletion, as the gate pointer must not be used afterwards. The
    // handle itself may still be passed in: a stale one and kNoHandle both leave the count at 2.
    const uint32_t handle = gate->GetHandle();
    g_objectManager->DeleteObject(handle);
    EXPECT_EQ(g_objectManager->GetLiveCount(), 2);
    g_objectManager->DeleteObject(handle);  // stale
    g_objectManager->DeleteObject(kNoHandle);
    EXPECT_EQ(g_objectManager->GetLiveCount(), 2);
    // Runs the manager over a table with a freed slot, to show that updating copes with the gap.
    for (int i = 0; i < 3; ++i)
        g_objectManager->Update(1.0f / 30);

    // The keep list's references belong to the test; without these releases the binder would stay
    // at one reference after its objects are gone.
    for (CObjModelResource* binder : keepStorage)
        if (binder != nullptr)
            g_objModelManager->Release(binder);
}

TEST_F(ObjectManagerTest, TheArrangementTablesCollectionPointsGetTheirObjects)
{
    // Row 0: kind 3 at placement 5 through collection point 7; row 1: kind 2
    // at placement 9 through enemy 4's collection point 8; row 2: kind 7, skipped.
    CParamWriter arrange;
    // In these rows byte 1 is the kind, the word at 4 the placement and the word at 8 the source:
    // a collection point for kind 3, but an enemy for kind 2, whose own row then names the point
    // at offset 46.
    arrange.AddRow(0, CParamRowBuilder(12).U8(1, 3).S32(4, 5).S32(8, 7).Bytes());
    arrange.AddRow(1, CParamRowBuilder(12).U8(1, 2).S32(4, 9).S32(8, 4).Bytes());
    arrange.AddRow(2, CParamRowBuilder(12).U8(1, 7).S32(4, 5).S32(8, 7).Bytes());
    CParamWriter points;
    points.AddRow(7, CParamRowBuilder(40).S32(0, 1).U8(35, 1).S16(36, 0).Bytes());
    points.AddRow(8, CParamRowBuilder(40).S32(0, 1).S16(36, 0).Bytes());
    CParamWriter enemies;
    enemies.AddRow(4, CParamRowBuilder(48).S16(46, 8).Bytes());
    const std::vector<uint8_t> a = arrange.Build(), p = points.Build(), e = enemies.Build();
    CParamManager& params = *GetParamManager();
    // Table 33 is the arrangement, 29 the collection points and 3 the enemies. They have to be
    // attached before the spawn, which looks them up.
    ASSERT_TRUE(params.AttachTable(GetHeap(kHeapGameResource), 33, a.data(), uint32_t(a.size())));
    ASSERT_TRUE(params.AttachTable(GetHeap(kHeapGameResource), 29, p.data(), uint32_t(p.size())));
    ASSERT_TRUE(params.AttachTable(GetHeap(kHeapGameResource), 3, e.data(), uint32_t(e.size())));

    // The placement is matched against the part's data and not its id: the type-10 part carries 5
    // in its second word, the type-9 part 9 in its first. That is why the object is later found
    // under 5 and not under 40.
    ASSERT_TRUE(
        g_objectManager->SpawnMapObjects(Map("part spot type=10 model=plain id=40 data=f32:0,s32:5,f32:0,f32:0\n"
                                             "part den type=9 model=plain id=41 data=s32:9,f32:0,f32:0,f32:0\n"),
                                         m_snapshot, nullptr));
    // The table is sized by the objects the map yields, plus headroom for later requests. Row 2
    // repeats placement 5, so had its kind not been skipped there would be a third object here.
    EXPECT_EQ(g_objectManager->GetSlotCount(), 2 + CObjectManager::kRequestHeadroom);
    EXPECT_EQ(g_objectManager->GetLiveCount(), 2);
    CMapObject* spot = g_objectManager->FindById(5);  // the placement id
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetRowId(), 1);
    EXPECT_EQ(spot->GetModel()->GetInstance()->GetRenderBucket(), 3);
}

// Follows the same tables one step further: the objects made from them must also appear as spots,
// with the behaviour their kind and point row ask for, and placement records must receive the
// handle of the object made for them.
TEST_F(ObjectManagerTest, CollectionObjectsAreRegisteredWithTheSpotManager)
{
    // Row 0: kind 3 through point 7 (parent byte set); row 1: kind 3 through
    // point 8 (plain); row 2: kind 2 through enemy 4's point 8; row 3: kind 4,
    // made but not registered.
    CParamWriter arrange;
    arrange.AddRow(0, CParamRowBuilder(12).U8(1, 3).S32(4, 5).S32(8, 7).Bytes());
    arrange.AddRow(1, CParamRowBuilder(12).U8(1, 3).S32(4, 6).S32(8, 8).Bytes());
    arrange.AddRow(2, CParamRowBuilder(12).U8(1, 2).S32(4, 9).S32(8, 4).Bytes());
    arrange.AddRow(3, CParamRowBuilder(12).U8(1, 4).S32(4, 3).S32(8, 8).Bytes());
    CParamWriter points;
    points.AddRow(7, CParamRowBuilder(40).S32(0, 1).U8(34, 1).Bytes());
    points.AddRow(8, CParamRowBuilder(40).S32(0, 1).Bytes());
    CParamWriter enemies;
    enemies.AddRow(4, CParamRowBuilder(48).S16(46, 8).Bytes());
    const std::vector<uint8_t> a = arrange.Build(), p = points.Build(), e = enemies.Build();
    CParamManager& params = *GetParamManager();
    ASSERT_TRUE(params.AttachTable(GetHeap(kHeapGameResource), 33, a.data(), uint32_t(a.size())));
    ASSERT_TRUE(params.AttachTable(GetHeap(kHeapGameResource), 29, p.data(), uint32_t(p.size())));
    ASSERT_TRUE(params.AttachTable(GetHeap(kHeapGameResource), 3, e.data(), uint32_t(e.size())));
    // A placement record: row 1 at type-8 part 0 for record (3, 21).
    m_snapshot.AddCollectionPoint({1, 0, 3, 21});

    // Both the behaviour maker and the spot manager have to stand before the spawn, because spots
    // are registered while the objects are made.
    SetCollectBehaviourMaker(&GetCollectPointMaker());
    CCollectSpotManager::Create();
    ASSERT_NE(g_collectSpotManager, nullptr);
    // The type-8 parts are numbered slots. Slot 0 is taken by the placement record at load, slot 1
    // is left for the creation further down.
    ASSERT_TRUE(
        g_objectManager->SpawnMapObjects(Map("part slot0 type=8 model=plain id=30 data=s32:0,f32:0,f32:0,f32:0\n"
                                             "part slot1 type=8 model=plain id=31 data=s32:1,f32:0,f32:0,f32:0\n"
                                             "part a type=10 model=plain id=40 data=f32:0,s32:5,f32:0,f32:0 pos=1,2,3\n"
                                             "part b type=10 model=plain id=41 data=f32:0,s32:6,f32:0,f32:0\n"
                                             "part c type=10 model=plain id=42 data=f32:0,s32:3,f32:0,f32:0\n"
                                             "part den type=9 model=plain id=43 data=s32:9,f32:0,f32:0,f32:0\n"),
                                         m_snapshot, nullptr));
    CCollectSpotManager& spots = *g_collectSpotManager;
    EXPECT_EQ(spots.GetCount(), 3);

    // The lambda dereferences what FindById returns, and as it returns a value it cannot ASSERT.
    // The three checks below must therefore pass before it is called.
    const auto handleOf = [](int32_t id) { return static_cast<int32_t>(g_objectManager->FindById(id)->GetHandle()); };
    ASSERT_NE(g_objectManager->FindById(5), nullptr);
    ASSERT_NE(g_objectManager->FindById(6), nullptr);
    ASSERT_NE(g_objectManager->FindById(3), nullptr);
    const CCollectSpotManager::Spot* parent = spots.GetSpot(spots.FindByObject(handleOf(5)));
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetParentFlag(), 1);
    EXPECT_NE(dynamic_cast<CParentCollectPoint*>(parent->GetBehaviour()), nullptr);
    EXPECT_EQ(parent->GetParameterId(), 7);
    // The spot takes over the position of its part, here pos=1,2,3.
    EXPECT_FLOAT_EQ(parent->position.x, 1.0f);
    EXPECT_FLOAT_EQ(parent->position.z, 3.0f);
    const CCollectSpotManager::Spot* plain = spots.GetSpot(spots.FindByObject(handleOf(6)));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetParentFlag(), 0);
    EXPECT_TRUE(plain->IsActive());
    EXPECT_EQ(plain->GetParameterId(), 8);
    EXPECT_EQ(spots.FindByObject(handleOf(3)), -1);
    // The enemy's spot is borne by a character, keyed by the placement.
    const CCollectSpotManager::Spot* borne = spots.GetSpotAt(2);
    // Reached by index: arrangement rows 0 and 1 registered spots 0 and 1, so the enemy's spot is
    // number 2.
    ASSERT_NE(borne, nullptr);
    const auto* carried = dynamic_cast<const CCharacterCollectPoint*>(borne->GetBehaviour());
    ASSERT_NE(carried, nullptr);
    EXPECT_FALSE(borne->IsActive());
    EXPECT_EQ(borne->GetParameterId(), 8);
    EXPECT_EQ(carried->GetKey(), 9);
    // Although its spot is not active, the object for it has already been made and can be found.
    EXPECT_NE(g_objectManager->Find(static_cast<uint32_t>(borne->GetObjectHandle())), nullptr);

    // The placement record and a later creation fill their records.
    const CollectSpotRecord* placed = spots.FindRecord(3, 21);
    ASSERT_NE(placed, nullptr);
    CMapObject* placedObject = g_objectManager->Find(static_cast<uint32_t>(placed->objectHandle));
    ASSERT_NE(placedObject, nullptr);
    EXPECT_EQ(placedObject->GetRowId(), 1);
    // The last two arguments are the record's type and id. The call returns the new handle or -1,
    // and the record must hold that same handle.
    const int32_t later = g_objectManager->CreateAtSlotForCollectPoint(1, 1, 4, 22);
    ASSERT_NE(later, -1);
    EXPECT_EQ(spots.FindRecord(4, 22)->objectHandle, later);
    // Records of other types do not exist: the object is made all the same.
    EXPECT_NE(g_objectManager->CreateAtSlotForCollectPoint(1, 1, 7, 22), -1);
    EXPECT_EQ(spots.FindRecord(7, 22), nullptr);
    // Spot manager and maker are globals the fixture knows nothing about, so the test removes them
    // itself.
    CCollectSpotManager::Destroy();
    SetCollectBehaviourMaker(nullptr);
    EXPECT_EQ(g_collectSpotManager, nullptr);
}

bool StageRangeTenToTwenty(float* xMin, float* xMax)
{
    *xMin = 10;
    *xMax = 20;
    // True reports that a range was given; the caller then uses 10 and 20.
    return true;
}

// Under a stage the objects take their models' x extents once the scene
// asks (the cube spans 1 each side of its place); until then each keeps
// [0, 0]. The stage's range, widened by 5, then updates the near object
// and passes over the far one.
TEST_F(ObjectManagerTest, UnderAStageObjectsCullAgainstTheirModelsExtents)
{
    // The range 10 to 20 widened by 5 is 5 to 25. Near stands at 24 and covers 23 to 25, which
    // overlaps; far stands at -4 and covers -5 to -3, which ends short of 5.
    CMsbMap* map = Map("part near type=1 model=o1200 id=20 pos=24,0,0 data=f32:0,u8:0,u8:0,u8:0,u8:0,f32:0,f32:0\n"
                       "part far type=1 model=o1200 id=21 pos=-4,0,0 data=f32:0,u8:0,u8:0,u8:0,u8:0,f32:0,f32:0\n");
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(map, m_snapshot, nullptr));
    CMapObject* near = g_objectManager->FindById(20);
    CMapObject* far = g_objectManager->FindById(21);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    SetWorldServices({.stageVisibleRange = StageRangeTenToTwenty});
    EXPECT_EQ(near->GetMaxX(), 0.0f);
    g_objectManager->UpdateAllBounds();
    EXPECT_FLOAT_EQ(near->GetMinX(), 23.0f);
    EXPECT_FLOAT_EQ(near->GetMaxX(), 25.0f);
    EXPECT_FLOAT_EQ(far->GetMinX(), -5.0f);
    EXPECT_FLOAT_EQ(far->GetMaxX(), -3.0f);
    // A motion played once serves as the probe: it can finish only if its object is updated.
    // Motion 0 has 30 frames, so 40 updates are more than enough for near, while far must still be
    // unfinished.
    near->PlayMotion(0, false);
    far->PlayMotion(0, false);
    ASSERT_FALSE(near->IsMotionFinished());
    ASSERT_FALSE(far->IsMotionFinished());
    for (int32_t i = 0; i < 40; ++i)
        g_objectManager->Update(1.0f / 30);
    EXPECT_TRUE(near->IsMotionFinished());
    EXPECT_FALSE(far->IsMotionFinished());
}

TEST_F(ObjectManagerTest, AFullHandleTableRefusesFurtherObjects)
{
    CMsbMap* map = Map(Type1("tree", 0, 0, 10));
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(map, m_snapshot, nullptr));
    // The one part on the map and the headroom give the number of slots.
    const int32_t slots = g_objectManager->GetSlotCount();
    EXPECT_EQ(slots, 1 + CObjectManager::kRequestHeadroom);
    // Creates until the table refuses. The second condition only ends the loop, after slots + 1
    // successes, should it never refuse.
    int32_t made = 0;
    while (g_objectManager->CreateWithMatrix(1, 0, 0, 0) != -1 && made <= slots)
        ++made;
    // The tree from the map already holds one slot, so one object fewer than the table has slots
    // can be added.
    EXPECT_EQ(made, slots - 1);
    EXPECT_EQ(g_objectManager->GetLiveCount(), slots);
    EXPECT_EQ(g_objectManager->CreateWithMatrix(3, 0, 0, 0), -1);  // no binder 4242
    EXPECT_EQ(g_objectManager->CreateWithMatrix(-1, 0, 0, 0), -1);
    g_objectManager->Update(1.0f / 30);
}

TEST_F(ObjectManagerTest, ALoopingSoundEventKeepsOneVoiceAcrossTheLoop)
{
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(Map(Type1("mill", 0, 0, 10)), m_snapshot, nullptr));
    CMapObject* mill = g_objectManager->FindById(10);
    ASSERT_NE(mill, nullptr);
    ASSERT_NE(mill->GetController(), nullptr);
    // One loop and a bit: the event begins at the wrap at the latest.
    for (int i = 0; i < 35; ++i)
        g_objectManager->Update(1.0f / 30);
    ASSERT_EQ(GetPlayingSeCount(), 1);
    // Remembers the handle and not just the sound id: a sound stopped and started again at the
    // wrap would show the same id, 300, under another handle.
    const int32_t voice = mill->GetAction()->GetAttachments()->GetSoundHandle(0);
    EXPECT_EQ(GetPlayingSeId(voice), 300);
    // 40 updates are longer than the 30-frame loop, so at least one more wrap lies in between.
    for (int i = 0; i < 40; ++i)
        g_objectManager->Update(1.0f / 30);
    EXPECT_EQ(mill->GetAction()->GetAttachments()->GetSoundHandle(0), voice);
    EXPECT_EQ(GetPlayingSeCount(), 1);

    // A motion without the event: stopped at the next update but one.
    EXPECT_FALSE(mill->PlayMotion(0, true));
    g_objectManager->Update(1.0f / 30);
    g_objectManager->Update(1.0f / 30);
    EXPECT_FALSE(IsSePlaying(voice));
}

// Records every firing of the events it watches.
class Recorder final : public CAnimatedObject
{
public:
    using CAnimatedObject::CAnimatedObject;
    // Keeps a copy of each firing in the order it came, which the wrap test relies on to tell the
    // end from the start.
    void OnEvent(const AnimEventInfo& info) override { fired.push_back(info); }
    std::vector<AnimEventInfo> fired;
};

// When a looping motion wraps, the interval just played falls into two pieces, the tail of the old
// round and the head of the new. An event that covers the whole loop has to be reported once for
// each.
TEST_F(ObjectManagerTest, AWrapFiresTheEndAndTheStartWithTheirOwnIntervals)
{
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(Map(Type1("mill", 0, 0, 10)), m_snapshot, nullptr));
    CMapObject* mill = g_objectManager->FindById(10);
    ASSERT_NE(mill, nullptr);
    CMotionController* controller = mill->GetController();
    ASSERT_NE(controller, nullptr);
    // The recorder listens to the mill's own controller but has its own event list. The object
    // manager is not updated here, so the single controller step below is the only movement.
    Recorder recorder(controller);
    recorder.SetEventList(mill->GetBinder()->GetMotionSet()->GetLibrary()->FindTaeEntry(kLoopMotion));
    ASSERT_TRUE(recorder.GetEventList().IsValid());
    // One step of 1/30 second adds one frame: 29.5 + 1 = 30.5, which in a 30-frame loop comes out
    // at 0.5.
    ASSERT_TRUE(controller->Play(kLoopMotion, true, 0, 29.5f, 1));
    controller->Update(1.0f / 30);  // 29.5 -> 0.5: wrapped
    ASSERT_LT(controller->GetTime(), controller->GetPrevTime());
    recorder.UpdateEvents();
    ASSERT_EQ(recorder.fired.size(), 2u);
    EXPECT_FLOAT_EQ(recorder.fired[0].to, controller->GetDuration());
    EXPECT_EQ(recorder.fired[0].ended, 1);
    // The event was already running at frame 29.5, so the first piece ends it without beginning
    // it; the second begins it without ending it, as it runs on past frame 0.5.
    EXPECT_EQ(recorder.fired[0].began, 0);
    EXPECT_FLOAT_EQ(recorder.fired[1].from, controller->GetStartTime());
    EXPECT_EQ(recorder.fired[1].began, 1);
    EXPECT_EQ(recorder.fired[1].ended, 0);
}

TEST_F(ObjectManagerTest, DisplayFlagsAndTheHitStateTable)
{
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(
        Map(Type1("mill", 0, 0, 10) + "part door type=12 model=plain id=13 data=s32:2,f32:0,f32:0,f32:0\n"), m_snapshot,
        nullptr));
    CMapObject* mill = g_objectManager->FindById(10);
    CMapObject* door = g_objectManager->FindById(13);
    ASSERT_NE(mill, nullptr);
    ASSERT_NE(door, nullptr);
    // Radius 0.5: a capsule and no hit-model lookup.
    ASSERT_NE(door->GetCapsule(), nullptr);
    EXPECT_EQ(door->GetHitShape(), nullptr);
    ASSERT_NE(door->GetCapsule()->shape, nullptr);

    struct Case
    {
        bool collidable, solid, disabled, on;
    };
    // The eight rows are the full table of three switches. Collision is on in the first row alone:
    // collidable, solid and not disabled.
    const Case cases[] = {{true, true, false, true},  {false, true, false, false}, {true, false, false, false},
                          {true, true, true, false},  {false, false, true, false}, {false, false, false, false},
                          {true, false, true, false}, {false, true, true, false}};
    for (const Case& c : cases) {
        for (CMapObject* object : {mill, door}) {
            // Bit 4 of the argument makes the object collidable, so 7 and 3 differ in that alone;
            // bit 1 stands for drawn, bit 2 for updated.
            object->SetDisplayFlags(c.collidable ? 7 : 3);
            object->SetSolid(c.solid);
            object->SetDisabled(c.disabled);
            // The mill collides through its hit model and the door through its capsule, so the
            // mask is read from whichever of the two the object has.
            const int32_t mask = object->GetHitShape() != nullptr ? object->GetHitShape()->enableMask
                                                                  : object->GetCapsule()->shape->enableMask;
            EXPECT_EQ(mask != 0, c.on) << c.collidable << c.solid << c.disabled;
        }
    }
    // The last table row left the mill disabled and not collidable. It is switched fully on again
    // so that its motion runs and the sound starts.
    mill->SetDisabled(false);
    mill->SetSolid(true);
    mill->SetDisplayFlags(7);
    for (int i = 0; i < 35; ++i)
        g_objectManager->Update(1.0f / 30);
    ASSERT_EQ(GetPlayingSeCount(), 1);
    // Drawn only: the running sound stops, no collision.
    mill->SetDisplayFlags(1);
    // No update lies between, so the sound is stopped by SetDisplayFlags itself. An object that is
    // no longer updated would have no later chance to stop it.
    EXPECT_EQ(GetPlayingSeCount(), 0);
    EXPECT_NE(mill->GetFlags() & CMapObject::kDrawn, 0);
    EXPECT_EQ(mill->GetFlags() & (CMapObject::kUpdated | CMapObject::kCollidable), 0);
    EXPECT_EQ(mill->GetHitShape()->enableMask, 0);
}

// A growing object does not play its motion but stands on the frame that fits its growth: fraction
// times frame count, here 0.5 * 30 = 15.
TEST_F(ObjectManagerTest, GrowthFrameIsAppliedOnceAndKept)
{
    SetGrowth(0.5f);
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(Map(Type1("crop", 0, 2, 10)), m_snapshot, nullptr));
    CMapObject* crop = g_objectManager->FindById(10);
    ASSERT_NE(crop, nullptr);
    ASSERT_EQ(crop->GetGrowthStage(), 2);
    CMotionController* controller = crop->GetController();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->GetFrameCount(), 30);
    // Puts the controller on frame 20, past the target of 15, so that the object has to go through
    // the wrap to get there: 20 + 55 = 75, less two rounds of 30 is 15.
    ASSERT_TRUE(controller->Play(kLoopMotion, true, 0, 20, 1));
    EXPECT_EQ(crop->GetGrowthFrame(), 15);
    crop->Update(1.0f / 30);
    EXPECT_FLOAT_EQ(controller->GetFrame(), 15.0f);  // 20 + 55 frames, wrapped
    // Two more updates must leave the frame at 15; a motion that ran on would show 17.
    crop->Update(1.0f / 30);
    crop->Update(1.0f / 30);
    EXPECT_FLOAT_EQ(controller->GetFrame(), 15.0f);

    // The frame-kept flag holds it when the target moves.
    crop->SetFlags(static_cast<uint16_t>(crop->GetFlags() | CMapObject::kFrameKept));
    // The new target is 0.2 * 30 = 6. It is ignored while the flag is set and taken at the first
    // update after the flag is cleared.
    SetGrowth(0.2f);
    crop->Update(1.0f / 30);
    EXPECT_FLOAT_EQ(controller->GetFrame(), 15.0f);
    // Without it the new target is taken.
    crop->SetFlags(static_cast<uint16_t>(crop->GetFlags() & ~CMapObject::kFrameKept));
    crop->Update(1.0f / 30);
    EXPECT_FLOAT_EQ(controller->GetFrame(), 6.0f);

    // Multiplayer play keeps the frame from the start.
    NetSessionCreate();
    ASSERT_NE(g_netSession, nullptr);
    g_netSession->SetPlayStarted(true);
    // The flag was cleared above, so finding it set now shows that SetGrowthStage put it there.
    // Play has to be marked as started before this call.
    crop->SetGrowthStage(3);
    EXPECT_NE(crop->GetFlags() & CMapObject::kFrameKept, 0);
    // The session is global; left in place it would make objects of later tests keep their frame
    // too.
    NetSessionDestroy();
}

TEST_F(ObjectManagerTest, GrowthOnAMotionWithoutFramesNeitherAdvancesNorGoesToFrameMinusOne)
{
    SetGrowth(0.5f);
    // Row 4 leads to binder 1400, whose motions have 0 frames. Any fraction of 0 frames is 0, and
    // a last frame counted as count minus one would be -1.
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(
        Map("part husk type=12 model=plain id=14 data=s32:4,f32:0,f32:0,f32:0\n"), m_snapshot, nullptr));
    CMapObject* husk = g_objectManager->FindById(14);
    ASSERT_NE(husk, nullptr);
    // Type-12 data has no growth stage, so it is set by hand.
    husk->SetGrowthStage(2);
    for (int i = 0; i < 3; ++i)
        husk->Update(1.0f / 30);
    // The motions are refused as they load; whatever controller is left
    // stays on frame 0.
    if (CMotionController* controller = husk->GetController()) {
        EXPECT_EQ(controller->GetFrameCount(), 0);
        EXPECT_FLOAT_EQ(controller->GetFrame(), 0.0f);
    }
}

// An area lives from update to update: attaching or touching marks it, and an update ends those
// not marked since the one before. Ended areas still take up room in the hit area manager until
// that is updated as well.
TEST_F(ObjectManagerTest, HitAreasLiveWhileTouchedAndGoWithTheirObject)
{
    CParamWriter damage;
    damage.AddRow(6, CParamRowBuilder(28).U8(3, 1).Bytes());
    const std::vector<uint8_t> rows = damage.Build();
    ASSERT_TRUE(
        GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 8, rows.data(), static_cast<uint32_t>(rows.size())));
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(Map(Type1("mill", 0, 0, 10)), m_snapshot, nullptr));
    CMapObject* mill = g_objectManager->FindById(10);
    ASSERT_NE(mill, nullptr);
    CMapObjectAttachments* attachments = mill->GetAction()->GetAttachments();

    // Slots 0 and 3 are the lowest and highest allowed. Both get the same row, yet each has an
    // area of its own.
    ASSERT_TRUE(attachments->AttachHitArea(0, 6, -1, 0));
    ASSERT_TRUE(attachments->AttachHitArea(3, 6, -1, 0));
    const int32_t area = attachments->GetHitAreaHandle(0);
    ASSERT_NE(CHitAreaManager::Find(area), nullptr);
    EXPECT_EQ(CHitAreaManager::Find(area)->ownerHandle, static_cast<int32_t>(mill->GetHandle()));
    EXPECT_EQ(CHitAreaManager::Find(area)->targetFlags, 0x02u);
    EXPECT_EQ(CHitAreaManager::Find(area)->hitKind, 2u);
    EXPECT_EQ(GetHitAreaManager()->CountAlive(), 2u);
    // Slots outside 0-3 are refused.
    EXPECT_FALSE(attachments->AttachHitArea(-1, 6, -1, 0));
    EXPECT_FALSE(attachments->AttachHitArea(4, 6, -1, 0));
    EXPECT_EQ(GetHitAreaManager()->GetActiveCount(), 2u);

    // The same row and dummy keep the area; one update without a touch ends it.
    attachments->Update();
    // Attaching the same row again makes no new area but counts as a touch, so only slot 3 goes
    // untouched into the next update and ends there.
    ASSERT_TRUE(attachments->AttachHitArea(0, 6, -1, 0));
    EXPECT_EQ(attachments->GetHitAreaHandle(0), area);
    attachments->Update();
    EXPECT_EQ(GetHitAreaManager()->GetActiveCount(), 2u);
    // One alive against two active: the ended area is still in the manager's list, which has not
    // been updated yet.
    EXPECT_EQ(GetHitAreaManager()->CountAlive(), 1u);
    attachments->TouchHitArea(0);
    attachments->Update();
    EXPECT_EQ(GetHitAreaManager()->CountAlive(), 1u);

    // Deleting the object releases the area it still holds.
    g_objectManager->DeleteObject(mill->GetHandle());
    EXPECT_EQ(GetHitAreaManager()->CountAlive(), 0u);
    // The released area can still be found by its handle until the manager's own update removes
    // it. A step of 0 seconds is enough for that.
    ASSERT_NE(CHitAreaManager::Find(area), nullptr);
    GetHitAreaManager()->Update(0.0f);
    EXPECT_EQ(CHitAreaManager::Find(area), nullptr);
}

// The quest event script's object motion: any loop value but 0 loops, an
// object the field lacks is passed over.
TEST_F(ObjectManagerTest, TheQuestScriptPlaysAnObjectsMotionLoopedByAnyNonZeroLoop)
{
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(
        Map("part door type=12 model=plain id=13 data=s32:2,f32:0,f32:0,f32:0\n"), m_snapshot, nullptr));
    CMapObject* object = g_objectManager->FindById(13);
    ASSERT_TRUE(object != nullptr && object->GetController() != nullptr);
    // The handler is fetched from a table as the script would reach it, so the test covers both
    // its registration as command 1 and its reading of the arguments.
    CEventCommandTable table;
    FillQuestObjectCommands(table);
    const EventActionHandler play = table.Get(1);
    ASSERT_NE(play, nullptr);
    const auto run = [&](int32_t id, int32_t motion, int16_t loop) {
        // The argument block is packed: object id at 0, motion at 4, a 16-bit loop value at 8, ten
        // bytes in all. It lives on the stack, so it is valid only during the call below.
        uint8_t block[10];
        std::memcpy(block, &id, 4);
        std::memcpy(block + 4, &motion, 4);
        std::memcpy(block + 8, &loop, 2);
        EvdArgs args;
        args.data = block;
        args.size = sizeof(block);
        play(nullptr, args, nullptr);
    };
    // The loop value 2 shows that the argument is tested against 0 and not compared with 1.
    run(13, CMapObjectDoor::kOpenMotion, 2);
    EXPECT_EQ(object->GetController()->GetMotionId(), CMapObjectDoor::kOpenMotion);
    EXPECT_TRUE(object->GetController()->IsLooping());
    run(13, CMapObjectDoor::kOpenLoopMotion, 0);
    EXPECT_EQ(object->GetController()->GetMotionId(), CMapObjectDoor::kOpenLoopMotion);
    EXPECT_FALSE(object->GetController()->IsLooping());
    // No object has id 99, so the door must still be on the motion of the run before.
    run(99, CMapObjectDoor::kOpenMotion, 1);
    EXPECT_EQ(object->GetController()->GetMotionId(), CMapObjectDoor::kOpenLoopMotion);
}

// Takes the door round its states: 0 at rest, 1 open, 2 being passed, 3 falling back, then 0
// again. Closing is tracked apart from these, as a phase.
TEST_F(ObjectManagerTest, DoorOpensLetsThroughAndLandsLevelled)
{
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(
        Map("part door type=12 model=plain id=13 data=s32:2,f32:0,f32:0,f32:0\n"), m_snapshot, nullptr));
    CMapObject* object = g_objectManager->FindById(13);
    ASSERT_NE(object, nullptr);
    CMapObjectDoor* door = object->GetAction()->GetDoor();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetState(), 0);

    door->Open();
    EXPECT_EQ(door->GetState(), 1);
    EXPECT_EQ(object->GetController()->GetMotionId(), CMapObjectDoor::kOpenMotion);
    EXPECT_FALSE(object->GetController()->IsLooping());
    // 20 updates outlast the opening motion, after which the door goes over to the open loop by
    // itself.
    for (int i = 0; i < 20; ++i)
        object->Update(1.0f / 30);
    EXPECT_EQ(object->GetController()->GetMotionId(), CMapObjectDoor::kOpenLoopMotion);
    EXPECT_TRUE(object->GetController()->IsLooping());

    door->BeginPass();
    EXPECT_EQ(door->GetState(), 2);
    EXPECT_EQ(object->GetFlags() & CMapObject::kSolid, 0);
    // Losing the solid flag also clears the capsule's mask, and that is what really lets a
    // character through.
    EXPECT_EQ(object->GetCapsule()->shape->enableMask, 0);
    EXPECT_TRUE(object->IsActionActive());

    // Tilted by 30 degrees about x, heading a quarter turn.
    const float t = 0.5235988f;
    // Rows are the axes and row 3 the place. With sin 0.5 and cos 0.866 the up axis is (0.5,
    // 0.866, 0) and the forward axis (0.866, -0.5, 0).
    Matrix44 tilted;
    tilted(0, 0) = 0, tilted(0, 1) = 0, tilted(0, 2) = -1;
    tilted(1, 0) = std::sin(t), tilted(1, 1) = std::cos(t), tilted(1, 2) = 0;
    tilted(2, 0) = std::cos(t), tilted(2, 1) = -std::sin(t), tilted(2, 2) = 0;
    tilted(3, 0) = 4, tilted(3, 1) = 0, tilted(3, 2) = 2;
    object->SetMatrix(&tilted);
    // The door is solid again at once, while it is still in state 3 and not yet levelled.
    door->EndPass();
    EXPECT_EQ(door->GetState(), 3);
    EXPECT_NE(object->GetFlags() & CMapObject::kSolid, 0);
    door->BeginPass();  // not from state 3
    EXPECT_EQ(door->GetState(), 3);

    // No map world: the capsule never falls, so the door lands at once.
    object->Update(1.0f / 30);
    EXPECT_EQ(door->GetState(), 0);
    // Levelling makes up vertical and keeps the heading: forward (0.866, -0.5, 0) loses its height
    // and is scaled back to length 1, which gives (1, 0, 0). The place stays at x = 4.
    const Matrix44& m = object->GetModel()->GetWorldMatrix();
    EXPECT_NEAR(m(1, 0), 0, 1e-5f);
    EXPECT_NEAR(m(1, 1), 1, 1e-5f);
    EXPECT_NEAR(m(1, 2), 0, 1e-5f);
    EXPECT_NEAR(m(2, 0), 1, 1e-5f);  // heading kept
    EXPECT_NEAR(m(2, 2), 0, 1e-5f);
    EXPECT_FLOAT_EQ(m(3, 0), 4);

    // Close answers the event binding: the door's binder has no events.
    EXPECT_FALSE(door->Close());
    // Phase 2 lasts while the closing motion plays; the 20 updates below outlast it and bring the
    // phase back to 0.
    EXPECT_EQ(door->GetPhase(), 2);
    EXPECT_EQ(object->GetController()->GetMotionId(), CMapObjectDoor::kCloseMotion);
    for (int i = 0; i < 20; ++i)
        object->Update(1.0f / 30);
    EXPECT_EQ(door->GetPhase(), 0);
}

// A holder's lift drives the door's pickup states: taken (1), held (2, not
// solid), released (3, solid again). The holder is a bare held-item part:
// a map-object target needs nothing of the holder's character.
TEST_F(ObjectManagerTest, ALiftedObjectIsTakenHeldAndReleasedThroughItsPickup)
{
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(
        Map("part door type=12 model=plain id=13 data=s32:2,f32:0,f32:0,f32:0\n"), m_snapshot, nullptr));
    CMapObject* object = g_objectManager->FindById(13);
    ASSERT_NE(object, nullptr);
    const CMapObjectDoor& pickup = *object->GetAction()->GetDoor();
    const auto handle = static_cast<int32_t>(object->GetHandle());
    // The held-item part takes an item object from this pool when it grabs, so the pool has to
    // exist before the first Grab.
    ASSERT_TRUE(CItemObjectManager::Create());
    ASSERT_TRUE(GetItemObjectManager()->Init());
    CHeldItemPart holder(nullptr, nullptr, nullptr);
    CHeldItemPart other(nullptr, nullptr, nullptr);

    // Lift only takes the object; Grab is the step that holds it and makes it not solid.
    ASSERT_TRUE(holder.Lift(handle));
    EXPECT_EQ(pickup.GetState(), 1);
    holder.Grab();
    EXPECT_EQ(pickup.GetState(), 2);
    EXPECT_EQ(object->GetFlags() & CMapObject::kSolid, 0);
    EXPECT_FALSE(other.CanLift(handle)) << "a held object is busy";
    EXPECT_TRUE(holder.Release());
    EXPECT_EQ(pickup.GetPhase(), 2) << "setting down plays the close motion";
    // Release merely starts the setting down. The object becomes solid and moves to state 3 here,
    // and the item object is back in the pool afterwards.
    holder.FinishRelease();
    EXPECT_EQ(pickup.GetState(), 3);
    EXPECT_NE(object->GetFlags() & CMapObject::kSolid, 0);
    EXPECT_EQ(GetItemObjectManager()->GetLiveCount(), 0u);
    // With no map world to fall through, one update is enough to land, as in the door test.
    object->Update(1.0f / 30);
    EXPECT_EQ(pickup.GetState(), 0) << "landed, free again";

    // Without a free item object the object is given up at once, solid.
    for (uint32_t i = 0; i < CItemObjectManager::kItemObjectCount; ++i)
        ASSERT_NE(GetItemObjectManager()->Acquire(), -1);
    // Lift still succeeds with the pool used up. It is Grab that finds no item object, and it
    // moves the door from 1 straight to 3, passing over the held state.
    ASSERT_TRUE(holder.Lift(handle));
    holder.Grab();
    EXPECT_EQ(pickup.GetState(), 3);
    EXPECT_NE(object->GetFlags() & CMapObject::kSolid, 0);
    GetItemObjectManager()->Shutdown();
    CItemObjectManager::Destroy();
}

TEST_F(ObjectManagerTest, SpawningAndDestroyingLeavesTheCachesAsTheyWere)
{
    const std::string parts =
        Type1("mill", 0, 2, 10) + "part door type=12 model=plain id=13 data=s32:2,f32:0,f32:0,f32:0\n";
    // The keep list holds on to both binders for the whole test, so they are not loaded again in
    // each round.
    CObjModelResource* keepStorage[8] = {};
    CFixedVector<CObjModelResource*> keep;
    keep.Attach(keepStorage, 8);
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(Map(parts), m_snapshot, &keep));
    ASSERT_EQ(keep.Count(), 2u);
    // The first round is only a warm-up. The figures to compare with are taken after it, when the
    // binders are cached and no object is left.
    DestroyObjectManager();
    const int32_t binderRefs = RefsOf(g_objModelManager, "o001200");
    const int32_t hitRefs = RefsOf(g_hmdModelManager, "o001200_h");
    const size_t freeBefore = GetHeap(kHeapGameResource)->GetFreeSize();
    for (int i = 0; i < 10; ++i) {
        CreateObjectManager();
        // The same map is spawned again and again, so spawning must not use it up or change what
        // it yields.
        ASSERT_TRUE(g_objectManager->SpawnMapObjects(m_map.get(), m_snapshot, nullptr));
        EXPECT_EQ(g_objectManager->GetLiveCount(), 2);
        g_objectManager->Update(1.0f / 30);
        DestroyObjectManager();
    }
    EXPECT_EQ(RefsOf(g_objModelManager, "o001200"), binderRefs);
    EXPECT_EQ(RefsOf(g_hmdModelManager, "o001200_h"), hitRefs);
    // Ten rounds of making, updating and destroying must not cost a single byte of the heap.
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), freeBefore);
    for (CObjModelResource* binder : keepStorage)
        if (binder != nullptr)
            g_objModelManager->Release(binder);
    // Leaves a manager for TearDown to destroy, as after the other tests.
    CreateObjectManager();
}

// The village's placed objects through the hooks the game installs: the map
// load spawns them and the village keeps their handles, so placing another
// object in a slot replaces the one the load made.
TEST_F(ObjectManagerTest, PlacedDecorationsSpawnAndReplaceTheObjectsTheMapLoadMade)
{
    ASSERT_NE(CreateGameData(), nullptr);
    GetGameData()->BootInit();
    ASSERT_NE(GetGameData()->GetCurrentVillage(), nullptr);
    CVillageDecorationRecord& record = GetGameData()->GetCurrentVillage()->GetDecorationRecord();
    // The arguments are the object's row and the slot, so this puts row 1 in slot 1.
    record.PlaceObject(1, 1);  // no hooks yet: stored only
    const std::string slots = "part slot0 type=8 model=plain id=30 data=s32:0,f32:0,f32:0,f32:0\n"
                              "part slot1 type=8 model=plain id=31 data=s32:1,f32:0,f32:0,f32:0 pos=4,0,0\n";
    CMsbMap* area = Map(slots);
    area->SetMapNumber(110);
    // The snapshot is captured after the object was placed and before the spawn, because the spawn
    // works from the snapshot and not from the record.
    m_snapshot.CaptureForMap(110);
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(area, m_snapshot, nullptr));
    const int32_t live = g_objectManager->GetLiveCount();
    const int32_t loaded = record.GetDecorationObject(1);
    ASSERT_NE(g_objectManager->Find(static_cast<uint32_t>(loaded)), nullptr);

    // From here on PlaceObject acts on the live objects at once instead of waiting for the next
    // map load.
    SetDecorationObjectHooks(&ObjectManagerDecorationHooks());
    EXPECT_TRUE(record.PlaceObject(2, 1));
    const CMapObject* placed = g_objectManager->Find(static_cast<uint32_t>(record.GetDecorationObject(1)));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetRowId(), 2);
    // The old handle is dead and the live count unchanged: the object was replaced, not joined by
    // a second one.
    EXPECT_EQ(g_objectManager->Find(static_cast<uint32_t>(loaded)), nullptr);
    EXPECT_EQ(g_objectManager->GetLiveCount(), live);
    EXPECT_TRUE(record.PlaceObject(1, 0));
    // Slot 0 was empty until now, so this time there is nothing to delete and the count goes up by
    // one.
    EXPECT_EQ(g_objectManager->GetLiveCount(), live + 1);
    EXPECT_FALSE(record.RespawnHouseSlot(0));  // not the house's map

    // The house's map: slot 103 goes on the house's attach point, which the
    // cube's model does not give. The area's handles went with its objects.
    DestroyObjectManager();
    // Destroying the objects also resets the handles stored in the record, so it cannot point into
    // the next manager's table.
    EXPECT_EQ(record.GetDecorationObject(1), -1);
    CreateObjectManager();
    // Slot index first, then the object's row. Both are set before the capture for map 100 so that
    // the load below includes them.
    record.SetHouseSlot(0, 1);
    record.SetHouseSlot(3, 2);
    CVillageSnapshot house;
    CMsbMap* main = Map(slots);
    main->SetMapNumber(100);
    house.CaptureForMap(100);
    EXPECT_EQ(house.GroupB(1), -1);
    ASSERT_TRUE(g_objectManager->SpawnMapObjects(main, house, nullptr));
    const int32_t loadedHouse = record.GetHouseObject(0);
    ASSERT_NE(g_objectManager->Find(static_cast<uint32_t>(loadedHouse)), nullptr);
    // The load gives slot 3 a handle, although the respawn below will be refused for want of the
    // attach point.
    ASSERT_GE(record.GetHouseObject(3), 0);
    EXPECT_TRUE(record.RespawnHouseSlot(0));
    EXPECT_EQ(g_objectManager->Find(static_cast<uint32_t>(loadedHouse)), nullptr);
    EXPECT_NE(g_objectManager->Find(static_cast<uint32_t>(record.GetHouseObject(0))), nullptr);
    EXPECT_FALSE(record.RespawnHouseSlot(3));
    // A refused respawn leaves no old handle behind: the slot reads -1 and not the object from the
    // load.
    EXPECT_EQ(record.GetHouseObject(3), -1);

    DestroyObjectManager();
    EXPECT_FALSE(record.RespawnDecorationSlot(1));  // no object manager
    // The hooks come out before the game data goes, so that nothing on its way down calls into an
    // object manager that is already gone.
    SetDecorationObjectHooks(nullptr);
    GetGameData()->Shutdown();
    DestroyGameData();
    CreateObjectManager();
}

}  // namespace

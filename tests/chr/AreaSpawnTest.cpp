// The area spawn on real files: a small map, the village's roster and
// activity list, character binders with a real model, the shadow model and
// the players' tools. The fixture holds one reference to each file (as the
// scene's cast does), so the counts show what the spawn took and gave back.
#include "resource/ResourceTestSupport.h"

#include "binder/BinderWriter.h"
#include "chr/AttachmentModel.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/manager/MapPlacement.h"
#include "chr/manager/SceneCharacterFiles.h"
#include "chract/ActionFileWriter.h"
#include "flver/FlverSeeds.h"
#include "hmd/HmdSamples.h"
#include "hmd/HmdWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/RootHeap.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/CharacterModel.h"
#include "graphics/GameModel.h"
#include "graphics/GraphicsAllocators.h"
#include "graphics/ModelInstance.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/MaterialManager.h"
#include "graphics/GroundModel.h"
#include "graphics/ModelInstance.h"
#include "msb/MsbWriter.h"
#include "multiplayer/AdhocRequests.h"
#include "param/ParamWriter.h"
#include "platform/display/GeMemory.h"
#include "platform/io/FileIo.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FaceDataManager.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/FlverModelManager.h"
#include "resource/GameModelServices.h"
#include "resource/HmdModelManager.h"
#include "resource/ModelBinderResources.h"
#include "resource/ObjModelManager.h"
#include "resource/ParamManager.h"
#include "resource/TextureManager.h"
#include "resource/WeaponModelManager.h"
#include "village/ResidentActivityList.h"
#include "world/HitBody.h"
#include "world/HitShape.h"
#include "world/HitWorld.h"
#include "world/MapPartObject.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Entry() gives a cast entry this map id unless told otherwise, and Spawn() builds the area for
// the same id. An entry with another id, such as 120 in the skipping test, belongs to a different
// area and makes no character here.
constexpr int32_t kMapId = 100;
// No part in kMap carries this number, so an entry with it names no post. Such a cat goes by its
// saved place and the free spots instead.
constexpr int32_t kAnywhere = 999999;

// Two posts (the first is every free cat's creation place), the player's
// part, an entry point of key 7 and three free spots along x.
const char* const kMap = R"(section MODEL_PARAM_ST
model c0000 type=4
model post type=6
model rock type=3
section POINT_PARAM_ST
point entry_0 type=2 pos=-1,0,-1 rot=0,0,0 data=s32:0
point entry_7 type=2 pos=5,0,5 rot=0,90,0 data=s32:7
point spot_a type=20 pos=1,0,0
point spot_b type=20 pos=3,0,0
point spot_c type=20 pos=-9,0,0
section PARTS_PARAM_ST
part item type=3 model=rock pos=0,0,0 id=1 data=s32:5
part player type=4 model=c0000 pos=0,0,0 id=2 data=s32:0
part post_a type=6 model=post pos=20,0,20 id=3 data=s32:100010,s32:0,s32:0
part start type=6 model=post pos=1,2,3 rot=0,180,0 id=4 data=s32:100076,s32:0,s32:0
)";

// SetUp builds managers, files, map, game data and character manager in that order, and TearDown
// starts at the other end. Tests fill g_residentActivityList->m_castList, call Spawn() and look
// characters up by id. Because the fixture owns one reference per file, a count of 1 means no
// character holds the file and a larger one means something still does.
class AreaSpawnTest : public restest::ResourceTest
{
protected:
    // 24u << 20 is 25,165,824 bytes. The block source below returns null for a larger request.
    static constexpr uint32_t kRootBytes = 24u << 20;

    void SetUp() override
    {
        CRootHeap::SetBlockSource(
            [](uint32_t size) -> void* {
                // The static is initialised on the first call only, so one arena block serves
                // every test of the process. That is why the matching free callback does nothing:
                // the block has to stay valid for the next fixture.
                static void* block = plat::GeMainArenaAlloc(kRootBytes, 64);
                return size <= kRootBytes ? block : nullptr;
            },
            [](void*) {});
        ResourceTest::SetUp();
        SetTextureHeapId(kHeapGameResource);
        SetGraphicsAllocators(GraphicsAllocTexture, GraphicsFree);
        SetGraphicsAllocator1(GraphicsAllocPreferDevice, GraphicsFree);
        CreateMaterialManager(kHeapGameResource);
        CFileDataManager::Create();
        CTextureManager::Create();
        CFlverModelManager::Create();
        CFaceDataManager::Create();
        CChrModelManager::Create();
        CChrAnimBinderManager::Create();
        CChrActionManager::Create();
        CObjModelManager::Create();
        CWeaponModelManager::Create();
        for (CResourceManager* m : Managers())
            ASSERT_TRUE(m->AllocateBuckets());
        InstallGameModelServices();
        InstallAttachmentModels();
        ASSERT_TRUE(CParamManager::Create());
        AttachCharacters();

        for (const char* name : {"c0000", "c0100"}) {
            // c0000 is the player's model and c0100 the one the cat and pair rows use through
            // their 100.
            WriteModel(std::string("model/chr/") + name + ".bnd", name);
            Hold(g_chrModelManager,
                 g_chrModelManager->Acquire((std::string("host0:/model/chr/") + name + ".bnd").c_str(), name, true));
        }
        std::vector<int32_t> tools(std::begin(kAreaToolIds), std::end(kAreaToolIds));
        // 300 is the tool in the player's own row. It is kept apart from kAreaToolIds so the first
        // test can show that the spawn loads it but does not leave a reference on it.
        tools.push_back(300);
        for (int32_t tool : tools) {
            const std::string name = "wp" + Number(tool);
            WriteModel("model/weapon/" + name + ".bnd", name);
            Hold(g_weaponModelManager,
                 g_weaponModelManager->Acquire(("host0:/model/weapon/" + name + ".bnd").c_str(), name.c_str(), false));
        }
        // Script 1001 is the one the cat and pair rows name at offset 16. The player's row has -1
        // there, and script 0 is what the preload fetches even for an area without characters.
        WriteAction(0);
        WriteAction(1001);
        // The animation binders are bare (no motions): the characters stand.
        Hold(g_chrAnimBinderManager, g_chrAnimBinderManager->InsertAndAddRef(
                                         NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "c0000_00"));
        Hold(g_chrAnimBinderManager, g_chrAnimBinderManager->InsertAndAddRef(
                                         NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "c0100_00"));
        // The scene keeps the shadow loaded while it makes characters.
        WriteModel("model/obj/m2000.bnd", "m2000");
        Hold(g_objModelManager, g_objModelManager->Acquire("host0:/model/obj/m2000.bnd", "m2000", false));

        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(kMap, &m_mapImage, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_mapImage.data(), uint32_t(m_mapImage.size())));

        CGameData* game = CreateGameData();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->BootInit());
        // The activity list and the character manager come after the game data because a spawn
        // reads all of them: cast entries from the list, saved places and marks from the roster.
        CreateResidentActivityList();
        ASSERT_NE(g_residentActivityList, nullptr);
        CCharacterManager::Create();
        ASSERT_NE(CCharacterManager::Get(), nullptr);
        m_freeBefore = GetHeap(kHeapGameResource)->GetFreeSize();
    }

    void TearDown() override
    {
        // Characters go first, since they hold references to models, scripts and tools. Those must
        // be given back before the fixture drops its own and the caches are destroyed.
        CCharacterManager::Destroy();
        DestroyResidentActivityList();
        // The session state outlives the fixture. Resetting it here keeps a multiplayer test that
        // stops at a failed assertion from turning the next test into a multiplayer one.
        AdhocLocal() = {};
        // TearDown also runs when an assertion ended SetUp early, so the game data may not have
        // been created.
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        for (auto& [cache, r] : m_owned)
            cache->Release(r);
        GetParamManager()->UnloadTable(2);
        CParamManager::Destroy();
        SetGameModelServices({});
        RunLoader();
        for (CResourceManager* m : Managers())
            m->FreeBuckets();
        // The caches are destroyed in the reverse order of their creation in SetUp, the file cache
        // last, after the buckets of all of them have been freed.
        CWeaponModelManager::Destroy();
        CObjModelManager::Destroy();
        CChrActionManager::Destroy();
        CChrAnimBinderManager::Destroy();
        CChrModelManager::Destroy();
        CFaceDataManager::Destroy();
        CFlverModelManager::Destroy();
        CTextureManager::Destroy();
        CFileDataManager::Destroy();
        DestroyMaterialManager();
        SetGraphicsAllocators(nullptr, nullptr);
        // The mask is global and some tests narrow it: the draw test sets 0x1, and the ground test
        // ends with 4. With -1 every layer bit is set again for the next test.
        g_graphicsSystem.SetDrawLayerMask(-1);
        ResourceTest::TearDown();
    }

    static std::vector<CResourceManager*> Managers()
    {
        // The globals are read at each call, so this list is right only between the Create and
        // Destroy calls. A manager added to the fixture needs an entry here, or its buckets are
        // neither allocated nor freed.
        return {g_fileDataManager,      g_textureManager,   g_flverModelManager, g_faceDataManager,   g_chrModelManager,
                g_chrAnimBinderManager, g_chrActionManager, g_objModelManager,   g_weaponModelManager};
    }

    static std::string Number(int32_t n)
    {
        char text[8];
        // Pads to four digits, so 300 becomes "0300" and the tool file "wp0300". The buffer has
        // room for seven characters and the terminator.
        std::snprintf(text, sizeof text, "%04d", n);
        return text;
    }

    // Character.param: the player (row 0, model 0, tool 300), three cats of
    // model 100, a pair cat without a partner and one whose partner is 2130.
    void AttachCharacters()
    {
        CParamWriter rows;
        CParamRowBuilder player(164);
        // The -1 at offset 16 means the player's row names no action script. The float at 124
        // sizes the shadow: the cats' 0.6 below comes back as the scale in the shadow test.
        player.U8(0, 0).S16(4, 0).S16(16, -1).S16(26, 300).S16(44, 0).F32(20, 0.3f).F32(124, 0.7f).F32(128, 1.0f);
        rows.AddRow(0, player.Bytes());
        // The three cats differ in nothing but their id, so differences between them in a test
        // come from the entry, the record or the order in the cast list.
        for (uint32_t id : {2130u, 2131u, 2132u}) {
            CParamRowBuilder cat(164);
            cat.U8(0, 1)
                .S16(4, 100)
                .S16(16, 1001)
                .S16(44, 100)
                .F32(20, 0.3f)
                .F32(124, 0.6f)
                .F32(128, 1.0f)
                .S16(28, -1)
                .S16(30, -1);
            rows.AddRow(id, cat.Bytes());
        }
        // Offset 160 holds the partner's id, and 0 stands for none. The spawn therefore skips 5800
        // and makes 5801, whose partner is 2130.
        for (auto [id, partner] : {std::pair{5800u, 0}, std::pair{5801u, 2130}}) {
            CParamRowBuilder pair(164);
            pair.U8(0, 2).S16(4, 100).S16(16, 1001).S16(44, 100).F32(20, 0.3f).F32(128, 1.0f).S32(160, partner);
            rows.AddRow(id, pair.Bytes());
        }
        // The built table is kept in a member so its bytes last until TearDown has unloaded table
        // 2.
        m_table = rows.Build();
        ASSERT_TRUE(
            GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 2, m_table.data(), uint32_t(m_table.size())));
    }

    // A binder holding one cube model named <name>.flver.
    void WriteModel(const std::string& path, const std::string& name)
    {
        FlverCubeOptions options;
        options.half = 0.25f;
        CBinderWriter binder;
        // The entry inside the binder has the same name as the model, so "c0100" is found as
        // c0100.flver and "wp0300" as wp0300.flver.
        binder.AddEntry(0, (name + ".flver").c_str(), WriteFlver(MakeFlverCube(options)));
        WriteHostFile(path, binder.Build());
    }

    void WriteAction(int32_t id)
    {
        chract::ActionFile script;
        // This is a script with a single state, which named entry 0 points to. The characters get
        // something to run that has no further states to move on to.
        script.named[0] = 0;
        script.states.resize(1);
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(chract::Write(script, &image, &error)) << error;
        char name[16];
        // Script names have seven digits: 1001 becomes "0001001", which is also the cache key that
        // the reference checks use.
        std::snprintf(name, sizeof name, "%07d", id);
        WriteHostFile(std::string("ChrAct2/") + name + ".ca2", image);
        Hold(g_chrActionManager,
             g_chrActionManager->Acquire((std::string("host0:/ChrAct2/") + name + ".ca2").c_str(), name, true));
    }

    static int32_t References(CResourceManager* cache, const std::string& name)
    {
        // Find takes no reference, so looking does not change the count. A file that was never
        // loaded and one that has been dropped both give 0.
        const CResource* resource = cache->Find(name.c_str());
        return resource != nullptr ? resource->GetRefCount() : 0;
    }

    void Hold(CResourceManager* cache, CResource* resource)
    {
        // A fatal assertion leaves only this function and the caller goes on. A null resource is
        // thus reported but not stored, and TearDown has no null to release.
        ASSERT_NE(resource, nullptr);
        m_owned.push_back({cache, resource});
    }

    CCatRecord& Record(int32_t id)
    {
        // The id must be one the roster knows, which requires BootInit to have run. The reference
        // points into the live roster, so changes made through it are what the next Spawn() reads.
        CCatRecord* record = GameDataVillage()->GetRoster().FindById(id);
        EXPECT_NE(record, nullptr) << id;
        return *record;
    }

    static CResidentEntry Entry(int16_t catId, int32_t spot, int16_t mapId = kMapId, int8_t mark = 0)
    {
        CResidentEntry entry;
        entry.catId = catId;
        entry.mapId = mapId;
        entry.spot = spot;
        entry.mood = 200;
        // The mark decides how the entry is counted in a multiplayer session: 1 makes it a
        // traveller, as in the table size test. All other entries keep the default 0.
        entry.castByte58 = mark;
        return entry;
    }

    void Spawn(int32_t entryKey = 0, int32_t startPlace = -1)
    {
        // Each call rebuilds the whole area, so actor pointers from before it must be looked up
        // again. The defaults mean entry point 0 and no start place.
        CCharacterManager::Get()->Spawn(&m_map, kMapId, kSceneModeArea, entryKey, startPlace);
    }

    static CActor* Character(int32_t id)
    {
        CCharacterManager* manager = CCharacterManager::Get();
        // An id without a character resolves to null, and the tests use that to see that an entry
        // was skipped. Id 0 is the local player.
        return manager->Resolve(EntityHandle(manager->FindHandleByCharacterId(id)));
    }

    static CCharacterStatus* StatusOf(const CActor* actor)
    {
        // Null is passed through at each step, so a missing character shows up as a failed check
        // instead of a crash.
        return actor != nullptr && actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
    }

    static Vector4 PositionOf(int32_t id)
    {
        const CCharacterStatus* status = StatusOf(Character(id));
        // The value for a missing character, -100 on each axis, is a place no test expects, so the
        // comparison fails visibly.
        return status != nullptr ? Vector4{status->position[0], status->position[1], status->position[2], 1.0f}
                                 : Vector4{-100, -100, -100, 0};
    }

    std::vector<uint8_t> m_table;
    std::vector<uint8_t> m_mapImage;
    // The map is attached to the bytes of m_mapImage. Members are destroyed in reverse order, so
    // declaring the image first keeps it alive longer than the map.
    CMsbMap m_map;
    std::vector<std::pair<CResourceManager*, CResource*>> m_owned;
    uint32_t m_freeBefore = 0;
};

TEST_F(AreaSpawnTest, TheLocalPlayerStartsAtTheStartPlaceWithAShadowAndItsTools)
{
    // 100076 is the id of part "start" at 1,2,3. Entry point 0 lies at -1,0,-1, so the position
    // checks below tell which of the two was used.
    Spawn(0, 100076);
    CCharacterManager* manager = CCharacterManager::Get();
    CActor* player = manager->Resolve(manager->GetLocalPlayerHandle());
    ASSERT_NE(player, nullptr);
    EXPECT_NE(dynamic_cast<CVillagePlayer*>(player), nullptr);
    const CCharacterStatus* status = StatusOf(player);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->HasFlags(kStatusLocalPlayer));
    EXPECT_FLOAT_EQ(status->position[0], 1.0f);
    EXPECT_FLOAT_EQ(status->position[2], 3.0f);
    EXPECT_NEAR(std::fabs(status->rotation[1]), 0.0f, 1e-5f);  // 180 in the file is heading 0
    EXPECT_TRUE(player->GetComponents()->HasPart(kSlotShadow));
    // The preload's references are gone again; the player holds its own.
    EXPECT_EQ(References(g_chrModelManager, "c0100"), 1);
    // c0100 and script 1001 are back at the fixture's single reference because the cast list is
    // empty and no cat was made. The player is still using c0000.
    EXPECT_GT(References(g_chrModelManager, "c0000"), 1);
    EXPECT_EQ(References(g_chrActionManager, "0001001"), 1);

    // Seven tools at positions 1 to 7; the row's own tool is loaded for the
    // batch only.
    auto* model = dynamic_cast<CCharacterModel*>(player->GetBodyModel());
    ASSERT_NE(model, nullptr);
    // Lit by the map's light, not by whatever the model drawn before left on.
    ASSERT_NE(model->GetInstance(), nullptr);
    EXPECT_EQ(model->GetInstance()->GetLightSet(), 0);
    // Position 0 stays empty, and the area tools start at position 1.
    EXPECT_EQ(model->GetAttachment(0), nullptr);
    for (int32_t position = 1; position <= 7; ++position)
        EXPECT_NE(model->GetAttachment(position), nullptr) << position;
    for (int32_t tool : kAreaToolIds)
        EXPECT_GT(References(g_weaponModelManager, "wp" + Number(tool)), 1) << tool;
    EXPECT_EQ(References(g_weaponModelManager, "wp0300"), 1);
}

TEST_F(AreaSpawnTest, WithoutAStartPlaceThePlayerEntersAtTheEntryPointOfItsKey)
{
    // No start place (-1) and one the map lacks (555) must give the same result, the entry point.
    // Key 3 has no entry point in kMap, and the player is then at x 0, z 0, where the map also
    // puts its player part.
    for (int32_t startPlace : {-1, 555})
        for (auto [key, x, z] : {std::tuple{7, 5.0f, 5.0f}, std::tuple{0, -1.0f, -1.0f}, std::tuple{3, 0.0f, 0.0f}}) {
            Spawn(key, startPlace);
            const Vector4 p = PositionOf(0);
            EXPECT_FLOAT_EQ(p.x, x) << key << " " << startPlace;
            EXPECT_FLOAT_EQ(p.z, z) << key << " " << startPlace;
        }
}

TEST_F(AreaSpawnTest, FreeCatsTakeTheNearestFreeSpotsAndKeepTheirPlaceWhenNoneIsLeft)
{
    // Three cats saved at the same place near x 0; spots at x 1, 3 and -9.
    for (int16_t id : {int16_t(2130), int16_t(2131), int16_t(2132), int16_t(5801)}) {
        // From x 0.5 the spots are 0.5, 2.5 and 9.5 away. The cats are handled in list order, so
        // 2130 takes x 1, 2131 the next nearest at 3, and 2132 is left with -9.
        Record(id).SetPosition(0.5f, 0.0f, 0.0f);
        g_residentActivityList->m_castList.Push(Entry(id, kAnywhere));
    }
    Spawn();
    EXPECT_FLOAT_EQ(PositionOf(2130).x, 1.0f);
    EXPECT_FLOAT_EQ(PositionOf(2131).x, 3.0f);
    EXPECT_FLOAT_EQ(PositionOf(2132).x, -9.0f);
    // No spot left: the saved place.
    EXPECT_FLOAT_EQ(PositionOf(5801).x, 0.5f);
    // The roster keeps the new places.
    EXPECT_FLOAT_EQ(Record(2131).GetPosition(0), 3.0f);
}

TEST_F(AreaSpawnTest, TheAccompanyingCatStandsAtTheEntryPointWhereverItWasSaved)
{
    Record(2130).SetPosition(-30.0f, 0.0f, 40.0f);
    // A carried cat skips the search for a free spot: it gets 5,5 from entry point 7 and not the
    // spot nearest to its saved -30,40.
    g_residentActivityList->m_carriedCharacter = 2130;
    g_residentActivityList->m_castList.Push(Entry(2130, kAnywhere));
    Spawn(7);
    EXPECT_FLOAT_EQ(PositionOf(2130).x, 5.0f);
    EXPECT_FLOAT_EQ(PositionOf(2130).z, 5.0f);
}

TEST_F(AreaSpawnTest, AThrownCatLiesThrownAgainAfterTheAreaIsRebuilt)
{
    // 2130 anywhere in the area, 2131 at its post, 5801 a pair kind whose
    // spawn forgets the mark unless an event script holds the cat.
    struct Case
    {
        int16_t id;
        int32_t spot;
        // held is the hold flag put on the record between the two spawns. thrownAfter is expected
        // both of the new hit body and of the record once the area has been rebuilt.
        bool held, thrownAfter;
    };
    const Case cases[] = {
        {2130, kAnywhere, false, true},
        {2131, 100010, false, false},
        {5801, kAnywhere, true, true},
    };
    for (const Case& c : cases)
        g_residentActivityList->m_castList.Push(Entry(c.id, c.spot));
    Spawn();
    for (const Case& c : cases) {
        CActor* cat = Character(c.id);
        ASSERT_NE(cat, nullptr) << c.id;
        // Setting the mark on the live character also writes the record's thrown byte. That byte
        // carries the state over, since the second Spawn() replaces the characters themselves.
        cat->GetRef()->SetThrownMark(true);
        EXPECT_EQ(Record(c.id).GetThrownByte(), 1) << c.id;
        // The flag is set after the first spawn, so only the rebuild sees it. It makes the
        // difference for 5801, which would otherwise lose its mark.
        Record(c.id).SetHoldFlag(0, c.held);
    }
    Spawn();
    for (const Case& c : cases) {
        const CHitBody* body = Character(c.id)->GetComponents()->GetHitBody();
        EXPECT_EQ(body->IsThrown(), c.thrownAfter) << c.id;
        EXPECT_EQ(Record(c.id).GetThrownByte(), c.thrownAfter ? 1 : 0) << c.id;
    }
    // Set upright, the record forgets the mark; put back at its place, the
    // cat takes the record's mark again.
    Character(2130)->GetRef()->SetThrownMark(false);
    EXPECT_EQ(Record(2130).GetThrownByte(), 0);
    Record(2130).SetThrownByte(1);
    // The byte is set on the record alone while the live cat is upright, so a thrown hit body
    // after PlaceCatAtPost must come from the record. The call also reports the cat's map through
    // area.
    Record(2130).SetLocation(kMapId, kAnywhere, false);
    int32_t area = 0;
    EXPECT_TRUE(CCharacterManager::Get()->PlaceCatAtPost(2130, &area));
    EXPECT_EQ(area, kMapId);
    EXPECT_TRUE(Character(2130)->GetComponents()->GetHitBody()->IsThrown());
}

TEST_F(AreaSpawnTest, EntriesWhoseDataDoesNotHoldAreSkippedAndTheSpawnGoesOn)
{
    struct Case
    {
        const char* what;
        CResidentEntry entry;
        bool spawned;
    };
    // Each case has its own cat id, so looking up the id afterwards says exactly whether that
    // entry was spawned. The two good entries come last to show that the bad ones before them do
    // not end the spawn.
    const Case cases[] = {
        {"no Character.param row", Entry(4444, kAnywhere), false},
        {"a post the map lacks", Entry(2131, 100099), false},
        {"another area", Entry(2132, kAnywhere, 120), false},
        {"pair kind without partner", Entry(5800, kAnywhere), false},
        {"at its post", Entry(2130, 100010), true},
        {"pair kind with partner", Entry(5801, kAnywhere), true},
    };
    for (const Case& c : cases)
        g_residentActivityList->m_castList.Push(c.entry);
    Spawn();
    for (const Case& c : cases)
        EXPECT_EQ(Character(c.entry.catId) != nullptr, c.spawned) << c.what;
    EXPECT_FLOAT_EQ(PositionOf(2130).x, 20.0f);
    // The local player, made last, is there too.
    CCharacterManager* manager = CCharacterManager::Get();
    EXPECT_NE(manager->Resolve(manager->GetLocalPlayerHandle()), nullptr);
}

TEST_F(AreaSpawnTest, TheTableFitsPlacementsTravellersAndPlayers)
{
    // 5 placements, 2 travellers (interaction mark 1) in a three-player game.
    AdhocLocal().multiplayerActive = true;
    ASSERT_TRUE(GetGameData()->EnterSharedPlay());
    GetGameData()->SetSessionMemberCount(3);
    for (int16_t id : {int16_t(2130), int16_t(2131), int16_t(2132), int16_t(5800), int16_t(5801)})
        g_residentActivityList->m_castList.Push(Entry(id, kAnywhere));
    g_residentActivityList->m_castList.Push(Entry(2130, kAnywhere, kMapId, 1));
    g_residentActivityList->m_castList.Push(Entry(2131, kAnywhere, kMapId, 1));
    Spawn();
    // 5 placements, 2 travellers and 3 members make 10. The table is sized from the list entries,
    // not from the characters made: 5800 counts although it has no partner and is skipped, and
    // 2130 and 2131 count twice.
    EXPECT_EQ(CCharacterManager::Get()->GetSlotCount(), 10u);

    // A session whose members are not counted yet still seats the local
    // player.
    GetGameData()->LeaveSharedPlay();
    Spawn();
    // Without a member count one seat remains for the local player: 5 + 2 + 1 = 8.
    EXPECT_EQ(CCharacterManager::Get()->GetSlotCount(), 8u);
    EXPECT_NE(CCharacterManager::Get()->Resolve(CCharacterManager::Get()->GetLocalPlayerHandle()), nullptr);

    AdhocLocal().multiplayerActive = false;
    Spawn();
    EXPECT_EQ(CCharacterManager::Get()->GetSlotCount(), 8u);  // travellers are placements outside one
}

TEST_F(AreaSpawnTest, RepeatedSpawnsLeaveTheHeapAsTheFirstDid)
{
    g_residentActivityList->m_castList.Push(Entry(2130, 100010));
    g_residentActivityList->m_castList.Push(Entry(2131, kAnywhere));
    Spawn(0, 100076);
    // The baseline is taken after the first spawn, so anything set up once and kept does not
    // count. Each later round must give back exactly as much as it takes, or the sizes differ.
    const uint32_t afterFirst = GetHeap(kHeapGameResource)->GetFreeSize();
    for (int round = 0; round < 3; ++round)
        Spawn(0, 100076);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), afterFirst);
    CCharacterManager::Get()->RemoveAllButLocalPlayer();
    EXPECT_EQ(Character(2130), nullptr);
}

TEST_F(AreaSpawnTest, FilesAreCollectedOncePairedAndReleasedAfterOneBeyondCapacity)
{
    CCharacterManager* manager = CCharacterManager::Get();
    CInlineFixedVector<int32_t, 100> ids;
    // 2130, 2131 and 5800 share model 100 and script 1001, and 0 adds the player's model. -1 and
    // 4444 have no row and add nothing, which leaves two models and one script.
    for (int32_t id : {2130, 2131, 5800, 0, -1, 4444})
        ids.PushBack(id);
    CCharacterFileIds files;
    manager->CollectCharacterFileIds(ids, files);
    ASSERT_EQ(files.models.Count(), 2u);  // 100 once, 0
    EXPECT_EQ(files.actions.Count(), 1u);

    // A model without animation set and an animation set without model
    // both come, each with -1.
    CInlineFixedVector<int32_t, 8> models, sets;
    for (int32_t m : {1, 3, 5})
        models.PushBack(m);
    for (int32_t s : {3, 4})
        sets.PushBack(s);
    CFilePair pairs[8];
    // Both lists must be ascending, because they are merged from the front. 1 is below 3 and goes
    // alone, 3 meets 3, 4 is below 5 and goes alone, and 5 is left over: four pairs.
    ASSERT_EQ(PairSorted(models, sets, pairs, 8), 4u);
    const int32_t expected[4][2] = {{1, -1}, {3, 3}, {-1, 4}, {5, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pairs[i].first, expected[i][0]) << i;
        EXPECT_EQ(pairs[i].second, expected[i][1]) << i;
    }

    // An area without characters still loads the player's binders and the
    // action files 0 (9000 is absent here).
    CSceneFileBatch batch;
    EXPECT_TRUE(manager->PreloadPlayerFiles(batch));
    CInlineFixedVector<int32_t, 100> none;
    EXPECT_TRUE(manager->PreloadCharacterFiles(batch, none));
    EXPECT_EQ(batch.modelBinders.Count(), 2u);  // the player's, and character 0's (the same binder)
    EXPECT_EQ(batch.actionFiles.Count(), 1u);
    // One reference is the fixture's and one the batch's. Releasing the batch must bring the count
    // back to 1.
    EXPECT_EQ(References(g_chrActionManager, "0000000"), 2);
    ReleaseSceneFiles(batch);
    EXPECT_EQ(References(g_chrActionManager, "0000000"), 1);
    // The batch lists this binder twice, so a count of 1 shows that both entries gave their
    // reference back.
    EXPECT_EQ(References(g_chrModelManager, "c0000"), 1);

    // A full list: the one beyond it is given back at once.
    for (uint32_t i = 0; i < CSceneFileBatch::kBinderCapacity; ++i)
        batch.actionFiles.PushBack(nullptr);
    CCharacterFileIds one;
    one.actions.PushBack(1001);
    // A full list is not an error: the call still succeeds, and the script it acquired is released
    // again, leaving the fixture's reference.
    EXPECT_TRUE(manager->LoadCollectedFiles(batch, one));
    EXPECT_EQ(References(g_chrActionManager, "0001001"), 1);
    // The entries are null fillers that hold no reference, so the list is emptied directly and not
    // passed to ReleaseSceneFiles.
    batch.actionFiles.Clear();
}

}  // namespace

namespace {

// One villager is made straight through the factory, without an area spawn, so a test can set its
// status and call its parts one at a time. It takes slot 0 of a table of four.
class ActorPlacementTest : public AreaSpawnTest
{
protected:
    void SetUp() override
    {
        AreaSpawnTest::SetUp();
        ASSERT_TRUE(CCharacterManager::Get()->PrepareSpawn(4, GetHeap(kHeapGameResource)));
        // 6 is the type of the post parts in kMap, so the villager is made as if it had come from
        // a post.
        m_place.partType = 6;
        m_villager = CCharacterManager::Get()->CreateResident(100, &m_place, &m_map, 2130, 200);
        ASSERT_NE(m_villager, nullptr);
        m_status = StatusOf(m_villager);
        m_parts = m_villager->GetComponents();
    }

    CCharacterPlacement m_place;
    // These point into the character in the table and are not owned. They end with it, for example
    // when PrepareSpawn sets up a new table.
    CActor* m_villager = nullptr;
    CCharacterStatus* m_status = nullptr;
    CActorComponents* m_parts = nullptr;
};

TEST_F(ActorPlacementTest, TheWorldMatrixTurnsThenMoves)
{
    m_status->rotation[0] = m_status->rotation[2] = 0.0f;
    // A quarter turn about y takes 0,0,1 to 1,0,0, and adding 1,2,3 gives the expected 2,2,3.
    // Moving first and turning afterwards would give 4,2,-1, so the checks below pin down the
    // order.
    m_status->rotation[1] = std::numbers::pi_v<float> / 2.0f;
    for (float& s : m_status->scale)
        s = 1.0f;
    m_status->position[0] = 1.0f;
    m_status->position[1] = 2.0f;
    m_status->position[2] = 3.0f;
    m_parts->ComposeWorldMatrix();
    const Matrix44& m = m_villager->GetBodyModel()->GetWorldMatrix();
    // (0, 0, 1) as a row vector through the matrix.
    EXPECT_NEAR(m(2, 0) + m(3, 0), 2.0f, 1e-5f);
    EXPECT_NEAR(m(2, 1) + m(3, 1), 2.0f, 1e-5f);
    EXPECT_NEAR(m(2, 2) + m(3, 2), 3.0f, 1e-5f);
}

TEST_F(ActorPlacementTest, ActivationSwitchesCollisionAndTheScriptsFirstEntryOnlyOnAChange)
{
    CActionScriptPlayer* script = m_parts->GetActionScriptPlayer();
    ASSERT_NE(script, nullptr);
    // One update uses up the script's first entry, so the flag seen at the end can only come from
    // the reactivation.
    m_villager->Update(1.0f / 30.0f);
    ASSERT_FALSE(script->IsFirstEntry());
    CHitCapsule* shape = m_parts->GetHitBody()->GetPrimary();
    ASSERT_NE(shape, nullptr);

    EXPECT_EQ(m_parts->SetActive(true, m_villager->GetLoader()), 0);  // already active: nothing
    EXPECT_FALSE(script->IsFirstEntry());
    m_villager->GetRef()->SetActive(false);
    EXPECT_FALSE(m_villager->GetRef()->IsActive());
    EXPECT_EQ(shape->enableMask, 0);
    // The character is already inactive, so this reports 0, as activating an active one did.
    EXPECT_EQ(m_parts->Deactivate(m_villager->GetLoader()), 0);
    m_villager->GetRef()->SetActive(true);
    // Deactivating cleared the whole mask, and reactivating sets all its bits. The script starts
    // over at its first entry together with the collision.
    EXPECT_EQ(shape->enableMask, -1);
    EXPECT_TRUE(script->IsFirstEntry());
}

TEST_F(ActorPlacementTest, DrawSetsTheShownAndDrawnFlagsByTheRules)
{
    struct Case
    {
        const char* what;
        int32_t layerMask;
        uint16_t flags2;
        uint16_t busy;
        uint8_t loaderFlags;
        uint16_t expected;  // of 0x10 | 0x20
    };
    constexpr uint8_t kActive = kLoaderActive;
    const Case cases[] = {
        {"drawn without the view test", 0x1, kStatus2AlternateDraw, 0, kActive, kStatusDrawn | kStatusShown},
        {"on another layer", 0x2, 0, 0, kActive, 0},
        {"on another layer but busy", 0x2, 0, kStatusBusyA, kActive, kStatusShown},
        {"not drawn this frame", 0x1, kStatus2AlternateDraw, 0, kActive | kLoaderNoDraw,
         kStatusDrawn | kStatusShown},  // the last frame's flags stay
    };
    // Only layer bit 0 is drawn. Layer mask 0x1 shares it, while 0x2 & 0x1 is 0 and counts as
    // another layer.
    g_graphicsSystem.SetDrawLayerMask(0x1);
    for (const Case& c : cases) {
        m_villager->GetBodyModel()->SetLayerMask(c.layerMask);
        m_status->flags2 = c.flags2;
        // Both result flags are set before each draw. A case that expects 0 thus proves that Draw
        // clears them, and the no-draw case proves that it leaves them alone.
        m_status->flags = uint16_t((m_status->flags & ~(kStatusBusyA | 0x30)) | c.busy | kStatusDrawn | kStatusShown);
        m_villager->GetLoader()->flags = c.loaderFlags;
        m_villager->Draw();
        EXPECT_EQ(m_status->flags & (kStatusDrawn | kStatusShown), c.expected) << c.what;
        const bool onScreen = (m_parts->GetHitBody()->GetPrimary()->flags & 0x80) != 0;
        // A skipped draw does not refresh the capsule's 0x80 bit, so it is compared with the shown
        // flag only when Draw really ran.
        if ((c.loaderFlags & kLoaderNoDraw) == 0) {
            EXPECT_EQ(onScreen, (c.expected & kStatusShown) != 0) << c.what;
        }
    }
}

TEST_F(ActorPlacementTest, TheShadowLiesFlatJustAboveTheCharacter)
{
    ASSERT_TRUE(m_parts->HasPart(kSlotShadow));
    m_status->position[0] = 4.0f;
    m_status->position[1] = 1.5f;
    m_status->position[2] = -2.0f;
    m_villager->Update(1.0f / 30.0f);
    const Matrix44& m = *m_parts->GetShadow()->GetDrawState()->GetBoneMatrices()[0];
    // A zero y scale flattens the model. The translation is in row 3 and is compared with the
    // status as it is after Update, so the check holds wherever the update left the character.
    EXPECT_FLOAT_EQ(m(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(m(3, 0), m_status->position[0]);
    EXPECT_FLOAT_EQ(m(3, 1), m_status->position[1] + CGroundModel::kLift);
    EXPECT_FLOAT_EQ(m(0, 0), 0.6f);  // the row's float at 124
    EXPECT_FLOAT_EQ(m(2, 2), 0.6f);
}

TEST_F(ActorPlacementTest, FactoriesMakeACompleteCharacterOrNothing)
{
    CCharacterManager* manager = CCharacterManager::Get();
    const uint32_t free = GetHeap(kHeapGameResource)->GetFreeSize();
    // A type-3 part, a missing model and a missing enemy row make nothing.
    EXPECT_FALSE(manager->CreateFromMapPart(m_map.GetPartOfType(3, 0), &m_map, false, 0, -1, 200));
    EXPECT_EQ(manager->CreateEnemy(1, 77, &m_place, 0, 0, 0.0f, 0.0f), nullptr);
    // Slot 0 holds the fixture's villager, so the next creation uses slot 1. Its handle is noted
    // to show that the failed attempt took the slot and changed its generation, which keeps old
    // handles from matching.
    const EntityHandle before = manager->GetSlotHandle(1);
    EXPECT_EQ(manager->CreateResident(999, &m_place, &m_map, 2131, 200), nullptr);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), free);
    // The failed one's slot is free again under a new generation.
    EXPECT_EQ(manager->GetSlot(1), nullptr);
    EXPECT_NE(manager->GetSlotHandle(1), before);
    EXPECT_EQ(manager->GetParty().Count(), 1u);

    // Area characters carry the party flag: the party list. A negative
    // start place keeps the entry point's position.
    EXPECT_TRUE(manager->CreateFromMapPart(m_map.GetPartOfType(4, 0), &m_map, true, 7, -1, 200));
    CActor* player = manager->Resolve(manager->GetLocalPlayerHandle());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(manager->GetParty().Count(), 2u);
    EXPECT_EQ(manager->GetOthers().Count(), 0u);
    // The player part itself is at x 0, so 5 shows that entry point 7 set the position and that
    // the start place -1 did not override it.
    EXPECT_FLOAT_EQ(StatusOf(player)->position[0], 5.0f);

    // A full table refuses the character like a failed creation: nothing
    // with handle -1 in a list.
    ASSERT_TRUE(manager->PrepareSpawn(1, GetHeap(kHeapGameResource)));
    const uint32_t emptyFree = GetHeap(kHeapGameResource)->GetFreeSize();
    ASSERT_NE(manager->CreateResident(100, &m_place, &m_map, 2130, 200), nullptr);
    const uint32_t oneFree = GetHeap(kHeapGameResource)->GetFreeSize();
    EXPECT_EQ(manager->CreateResident(100, &m_place, &m_map, 2131, 200), nullptr);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), oneFree);
    EXPECT_EQ(manager->GetParty().Count(), 1u);
    // The first creation did take memory, so the equal sizes around the refused one mean
    // something.
    EXPECT_LT(oneFree, emptyFree);
}

// A character on a hit part of the map: it falls under gravity, lands and
// takes the layer of the ground it stands on.
class GroundLayerTest : public AreaSpawnTest
{
protected:
    void SetUp() override
    {
        AreaSpawnTest::SetUp();
        CHmdModelManager::Create();
        // This cache is not in Managers(), so the fixture allocates its buckets here and frees
        // them in its own TearDown.
        ASSERT_TRUE(g_hmdModelManager->AllocateBuckets());
        CMapHitWorld::Create();
        ASSERT_NE(g_mapHitWorld, nullptr);
        std::string error;
        CBinderWriter writer;
        writer.AddEntry(0, "ground.hmd", hmdtool::WriteHmd(hmdtool::MakeSampleGround(), &error));
        WriteHostFile("ground.bnd", writer.Build());
        m_file = g_fileDataManager->Acquire("host0:/ground.bnd", GetHeap(kHeapGameResource), false);
        ASSERT_NE(m_file, nullptr);
        // "ground" is both the entry in the binder and the model that the small map's hit part
        // names, so the part can find its shape in the cache.
        m_ground = g_hmdModelManager->AcquireFrom(m_file, "ground", false);
        ASSERT_NE(m_ground, nullptr);
        CreateMapPartObjectManager();
        // drawmask=4 is the layer the test expects to find on the player and in the graphics
        // system after landing.
        const char* source = "section MODEL_PARAM_ST\nmodel ground type=0\nsection PARTS_PARAM_ST\n"
                             "part ground_hit type=5 model=ground pos=0,0,0 id=10 drawmask=4\n";
        ASSERT_TRUE(msbtool::WriteFromText(source, &m_groundImage, &error)) << error;
        ASSERT_TRUE(m_groundMap.Attach(m_groundImage.data(), uint32_t(m_groundImage.size())));
        ASSERT_TRUE(g_mapPartObjectManager->Build(&m_groundMap));
        ASSERT_TRUE(g_mapHitWorld->Build(8, 8));
        ASSERT_TRUE(CCharacterManager::Get()->PrepareSpawn(4, GetHeap(kHeapGameResource)));
    }

    void TearDown() override
    {
        // The characters go before the hit world their bodies collide with.
        // AreaSpawnTest::TearDown calls Destroy again, so it has to accept that there is no
        // manager left.
        CCharacterManager::Destroy();
        DestroyMapPartObjectManager();
        CMapHitWorld::Destroy();
        // The model is released before the file it was acquired from, the reverse of SetUp.
        g_hmdModelManager->Release(m_ground);
        g_fileDataManager->Release(m_file);
        g_hmdModelManager->FreeBuckets();
        CHmdModelManager::Destroy();
        AreaSpawnTest::TearDown();
    }

    CFileDataResource* m_file = nullptr;
    CHmdModelResource* m_ground = nullptr;
    std::vector<uint8_t> m_groundImage;
    CMsbMap m_groundMap;
};

TEST_F(GroundLayerTest, AWalkingPlayerFallsOntoTheGroundAndTakesItsLayer)
{
    // Starting with all layers on means that a mask of 4 at the end must come from the ground the
    // player landed on.
    g_graphicsSystem.SetDrawLayerMask(-1);
    CCharacterManager* manager = CCharacterManager::Get();
    ASSERT_TRUE(manager->CreateFromMapPart(m_map.GetPartOfType(4, 0), &m_map, true, 7, -1, 200));
    CActor* player = manager->Resolve(manager->GetLocalPlayerHandle());
    ASSERT_NE(player, nullptr);
    CCharacterStatus* status = StatusOf(player);
    status->position[1] = 1.0f;
    // The collision layer lets a body fall while it moves: walk it along x.
    float lowest = status->position[1];
    for (int frame = 0; frame < 60; ++frame) {
        // 60 frames at 1/30 are two seconds, in which the player goes from x 5 to 7.4 and falls
        // from height 1.
        status->position[0] += 0.04f;
        manager->Update(1.0f / 30.0f);
        // The lowest height is kept for the whole run, so a body that sinks through the floor and
        // is pushed up again still fails, even if it ends at 0.
        lowest = std::min(lowest, status->position[1]);
    }
    EXPECT_NEAR(status->position[1], 0.0f, 0.05f);
    EXPECT_GE(lowest, -0.05f);  // never below the floor
    EXPECT_EQ(player->GetBodyModel()->GetLayerMask(), 4);
    // The local player's ground also sets the map's layers.
    EXPECT_EQ(g_graphicsSystem.GetDrawLayerMask(), 4);
}

}  // namespace

// A villager made by the character manager's factory and walked by its actor
// brain: the AI writes its codes into the villager's controller, the sample
// villager file turns them into the walk, and the walk motion's root moves it
// along the route over the map's route graph.
#include "ai/AiActorBrain.h"
#include "ai/AiFacade.h"
#include "ai/AiManager.h"
#include "ai/AiSteering.h"
#include "ai/AiVillageMap.h"
#include "ai/AiWalkRoute.h"
#include "ani/AniWriter.h"
#include "binder/BinderWriter.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chract/ActionFileWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "msb/MsbWriter.h"
#include "param/ParamWriter.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FileDataManager.h"
#include "resource/ParamFileBank.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowView.h"
#include "resource/ResourceTestSupport.h"
#include "world/CurrentMsbMap.h"
#include "world/MsbMap.h"
#include "world/RouteGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int32_t kCatId = 100;

// Three route nodes of id 7 up the z axis, joined in a line, the two places
// of the cat's route on them and a region naming area action 1 between.
const char* const kMap = R"(section MODEL_PARAM_ST
model post type=6
section POINT_PARAM_ST
point node_a type=7 shape=1 pos=0,0,0 shapedata=2 data=s32:7
point node_b type=7 shape=1 pos=0,0,10 shapedata=2 data=s32:7
point node_c type=7 shape=1 pos=0,0,20 shapedata=2 data=s32:7
point stop type=14 shape=1 pos=0,0,5 shapedata=1 data=s32:1
section PARTS_PARAM_ST
part place_2 type=6 model=post pos=0,0,10 id=1 data=s32:2,s32:0,s32:0
part place_3 type=6 model=post pos=0,0,20 id=2 data=s32:3,s32:0,s32:0
section ROUTE_PARAM_ST
route ab from=node_a to=node_b
route bc from=node_b to=node_c
)";

// One root node moving from z0 to z1 over frames frames.
ani::Motion RootMotion(int32_t frames, float z0, float z1)
{
    ani::Motion motion;
    motion.frameCount = frames;
    ani::Node node;
    node.name = "Master";
    ani::Key a, b;
    a.frame = 0;
    a.value[ani::kTranslation] = {0, 0, z0};
    b.frame = frames;
    b.value[ani::kTranslation] = {0, 0, z1};
    node.keys = {a, b};
    motion.nodes.push_back(node);
    return motion;
}

class AiVillagerWalkTest : public restest::ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        CFileDataManager::Create();
        CChrModelManager::Create();
        CChrAnimBinderManager::Create();
        CChrActionManager::Create();
        for (CResourceManager* m :
             {static_cast<CResourceManager*>(g_fileDataManager), static_cast<CResourceManager*>(g_chrModelManager),
              static_cast<CResourceManager*>(g_chrAnimBinderManager),
              static_cast<CResourceManager*>(g_chrActionManager)})
            ASSERT_TRUE(m->AllocateBuckets());
        ASSERT_TRUE(CParamManager::Create());
        CParamWriter rows;
        CParamRowBuilder cat(164);
        cat.U8(0, 1).S16(16, 1001).S16(44, 100).F32(20, 0.3f).F32(128, 1.0f);
        rows.AddRow(kCatId, cat.Bytes());
        m_rows = rows.Build();
        ASSERT_TRUE(
            GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 2, m_rows.data(), uint32_t(m_rows.size())));

        // Motion 0 stands, motion 1 walks 1.2 forward a second.
        CBinderWriter binder;
        std::string error;
        std::vector<uint8_t> idle, walk;
        ASSERT_TRUE(ani::Write(RootMotion(60, 0, 0), &idle, &error)) << error;
        ASSERT_TRUE(ani::Write(RootMotion(30, 0, 1.2f), &walk, &error)) << error;
        binder.AddEntry(0, "a0000.ani", idle);
        binder.AddEntry(1, "a0001.ani", walk);
        WriteHostFile("model/chr/c0100_00.anibnd", binder.Build());
        Hold(g_chrAnimBinderManager,
             g_chrAnimBinderManager->Acquire("host0:/model/chr/c0100_00.anibnd", "c0100_00", false));
        for (const char* name : {"c0100", "c0000"})
            Hold(g_chrModelManager,
                 g_chrModelManager->InsertAndAddRef(NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), name));
        // The sample disc's villager file.
        std::vector<uint8_t> image;
        const std::string path = std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/ChrAct2/0001001.ca2.txt";
        ASSERT_TRUE(chract::BuildFromSourceFile(path, &image, &error)) << error;
        WriteHostFile("ChrAct2/0001001.ca2", image);
        Hold(g_chrActionManager, g_chrActionManager->Acquire("host0:/ChrAct2/0001001.ca2", "0001001", true));

        ASSERT_TRUE(msbtool::WriteFromText(kMap, &m_mapImage, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_mapImage.data(), uint32_t(m_mapImage.size())));
        CCharacterManager::Create();
        ASSERT_TRUE(CAiManager::Create());
    }

    void TearDown() override
    {
        AiVillageMapEnd();
        CAiManager::Destroy();
        CCharacterManager::Destroy();
        for (auto& [cache, r] : m_owned)
            cache->Release(r);
        GetParamManager()->UnloadTable(2);
        CParamManager::Destroy();
        CChrActionManager::Destroy();
        CChrAnimBinderManager::Destroy();
        CChrModelManager::Destroy();
        CFileDataManager::Destroy();
        ResourceTest::TearDown();
    }

    void Hold(CResourceManager* cache, CResource* resource)
    {
        ASSERT_NE(resource, nullptr);
        m_owned.push_back({cache, resource});
    }

    // A frame of the map area: the characters, then the AI.
    static void Frame()
    {
        CCharacterManager::Get()->Update(kFrame);
        AiVillageMapUpdate(kFrame);
    }

    // The cat's activity row naming places 2 and 3, no route id, no loop.
    static std::vector<uint8_t> ActivityRow()
    {
        std::vector<uint8_t> row(120, 0);
        StoreLe32(row.data() + 116, uint32_t(-1));
        const int32_t ids[4] = {2, 3, -1, -1};
        for (uint32_t i = 0; i < 4; ++i)
            StoreLe32(row.data() + 96 + 4 * i, uint32_t(ids[i]));
        return row;
    }

    std::vector<uint8_t> m_rows;
    std::vector<uint8_t> m_mapImage;
    CMsbMap m_map;
    std::vector<std::pair<CResourceManager*, CResource*>> m_owned;
};

TEST_F(AiVillagerWalkTest, AVillagerWalksItsRoutePlaceByPlaceOnceTheGraphIsBuilt)
{
    CCharacterManager* characters = CCharacterManager::Get();
    ASSERT_TRUE(characters->PrepareSpawn(8, GetHeap(kHeapGameResource)));
    CCharacterPlacement placement;
    CActor* cat = characters->CreateResident(100, &placement, &m_map, kCatId, -1);
    ASSERT_NE(cat, nullptr);
    CCharacterStatus& status = *cat->GetRef()->GetStatus();

    AiVillageMapBegin(&m_map);
    ASSERT_NE(g_routeGraph, nullptr);
    EXPECT_FALSE(g_routeGraph->IsBuilt());
    CAiManager* ai = CAiManager::Get();
    CAiAgent* agent = ai->ResolveAgent(ai->FindAgentByKey(int32_t(cat->GetHandle())));
    ASSERT_NE(agent, nullptr);
    CAiActorBrain* brain = agent->GetActorBrain();
    ASSERT_NE(brain, nullptr);
    const std::vector<uint8_t> row = ActivityRow();
    SetUpWalkRoute(*brain, CParamRowView{row.data(), uint32_t(row.size())});

    // No route ids enabled: the cat stands where it was made.
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    EXPECT_EQ(status.position[2], 0.0f);

    CAiFacade* facade = CAiFacade::Get();
    ASSERT_NE(facade, nullptr);
    facade->ClearAreaFilter();
    facade->AddAreaFilterKey(7);
    facade->RebuildAreaGrid();
    ASSERT_TRUE(g_routeGraph->IsBuilt());

    // The code written after the characters' update survives the villager
    // controller's next update (its keep byte), so the walk state sees it.
    Frame();
    auto* controller = dynamic_cast<CVillagerController*>(cat->GetRef()->GetKindData());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->command, uint32_t(kAiActionWalk));
    EXPECT_EQ(controller->keep, 1);

    // 1.2 a second: place 2 is about 8 s away, place 3 as far again.
    int frames = 0;
    float widest = 0.0f;
    while (status.position[2] < 19.0f && frames < 900) {
        Frame();
        widest = std::fmax(widest, std::fabs(status.position[0]));
        ++frames;
        if (status.position[2] > 11.0f && status.position[2] < 18.0f) {
            ASSERT_NE(brain->GetRoute().GetCurrent(), nullptr);
            EXPECT_EQ(brain->GetRoute().GetCurrent()->pointId, 3) << frames;
        }
    }
    EXPECT_GE(status.position[2], 19.0f);
    EXPECT_GT(frames, 400);  // walked, not put there
    EXPECT_LT(widest, 0.5f);

    // The brain's end: agents gone with the manager's shutdown, the graph too.
    const CAiHandle handle = ai->FindAgentByKey(int32_t(cat->GetHandle()));
    AiVillageMapEnd();
    EXPECT_EQ(ai->ResolveAgent(handle), nullptr);
    EXPECT_EQ(g_routeGraph, nullptr);
}

// In the region of area action 1 (face +x for a second, every time) the
// walking villager turns on the spot with the sample file's turn, stands,
// turns back and walks on.
TEST_F(AiVillagerWalkTest, AWalkingVillagerTurnsWaitsAndWalksOnInAnAreaActionRegion)
{
    CParamWriter actions;
    CParamRowBuilder action(12);
    action.S32(0, 12).F32(4, 1.0f).F32(8, 100.0f);
    actions.AddRow(1, action.Bytes());
    const std::vector<uint8_t> table = actions.Build();
    ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 69, table.data(), uint32_t(table.size())));
    CreateCurrentMsbMap();
    GetCurrentMsbMap()->Set(&m_map);

    CCharacterManager* characters = CCharacterManager::Get();
    ASSERT_TRUE(characters->PrepareSpawn(8, GetHeap(kHeapGameResource)));
    CCharacterPlacement placement;
    CActor* cat = characters->CreateResident(100, &placement, &m_map, kCatId, -1);
    ASSERT_NE(cat, nullptr);
    const CCharacterStatus& status = *cat->GetRef()->GetStatus();
    AiVillageMapBegin(&m_map);
    CAiManager* ai = CAiManager::Get();
    CAiAgent* agent = ai->ResolveAgent(ai->FindAgentByKey(int32_t(cat->GetHandle())));
    ASSERT_NE(agent, nullptr);
    const std::vector<uint8_t> row = ActivityRow();
    SetUpWalkRoute(*agent->GetActorBrain(), CParamRowView{row.data(), uint32_t(row.size())});
    CAiFacade::Get()->ClearAreaFilter();
    CAiFacade::Get()->AddAreaFilterKey(7);
    CAiFacade::Get()->RebuildAreaGrid();

    // Walk into the region, then the turn: facing +x without moving on.
    int frames = 0;
    constexpr float kFacingX = std::numbers::pi_v<float> / 2;
    while (std::fabs(status.rotation[1] - kFacingX) > 0.03f && frames < 300) {
        Frame();
        ++frames;
    }
    ASSERT_LT(frames, 300) << "never turned";
    EXPECT_GT(status.position[2], 3.5f);
    EXPECT_LT(status.position[2], 5.0f);
    const float stoppedAt = status.position[2];
    for (int frame = 0; frame < 15; ++frame)
        Frame();
    EXPECT_NEAR(status.position[2], stoppedAt, 0.05f);
    // A second later it has turned back and walks on to place 2.
    for (int frame = 0; frame < 240; ++frame)
        Frame();
    EXPECT_GT(status.position[2], 7.0f);
    EXPECT_LT(std::fabs(status.position[0]), 0.5f);

    AiVillageMapEnd();
    DestroyCurrentMsbMap();
    GetParamManager()->UnloadTable(69);
}

// At the map's start the cat's cast row names walk route 1, a there-and-back
// route of table 54, with the loop byte: the brain takes it from there.
TEST_F(AiVillagerWalkTest, ACatsCastRowGivesItsBrainTheWalkRouteItNames)
{
    CGameData* game = CreateGameData();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->BootInit());
    CCatRecord* record = GameDataVillage()->GetRoster().FindById(kCatId);
    ASSERT_NE(record, nullptr);
    record->SetCastFileSlot(2);
    record->SetCastRowId(5);
    CParamWriter cast;
    CParamRowBuilder castRow(120);
    castRow.U8(94, 1).S32(116, 1);
    cast.AddRow(5, castRow.Bytes());
    WriteHostFile("Param/Cast/Cast120.param", cast.Build());
    ASSERT_TRUE(CParamFileBank::Create());
    ASSERT_TRUE(GetParamFileBank()->LoadTable(GetHeap(kHeapGameResource), 2, "host0:/Param/Cast/Cast120.param"));
    CParamWriter routes;
    CParamRowBuilder route(96);
    route.S16(0, 1).S32(16, 2).S32(20, 3).S32(24, -1);
    routes.AddRow(1, route.Bytes());
    const std::vector<uint8_t> table = routes.Build();
    ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 54, table.data(), uint32_t(table.size())));

    CCharacterManager* characters = CCharacterManager::Get();
    ASSERT_TRUE(characters->PrepareSpawn(8, GetHeap(kHeapGameResource)));
    CCharacterPlacement placement;
    CActor* cat = characters->CreateResident(100, &placement, &m_map, kCatId, -1);
    ASSERT_NE(cat, nullptr);
    AiVillageMapBegin(&m_map);
    CAiManager* ai = CAiManager::Get();
    CAiAgent* agent = ai->ResolveAgent(ai->FindAgentByKey(int32_t(cat->GetHandle())));
    ASSERT_NE(agent, nullptr);
    const CAiWalkRoute& walk = agent->GetActorBrain()->GetRoute();
    std::vector<int32_t> ids;
    for (auto* node = walk.GetPoints().First(); node != walk.GetPoints().End(); node = node->next)
        ids.push_back(node->value.pointId);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 2}));
    EXPECT_EQ(walk.loop, 1);

    // Without its cast file the cat has no route.
    AiVillageMapEnd();
    GetParamFileBank()->UnloadTable(2);
    AiVillageMapBegin(&m_map);
    agent = ai->ResolveAgent(ai->FindAgentByKey(int32_t(cat->GetHandle())));
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->GetActorBrain()->GetRoute().GetPoints().IsEmpty());

    AiVillageMapEnd();
    CParamFileBank::Destroy();
    GetParamManager()->UnloadTable(54);
    game->Shutdown();
    DestroyGameData();
}

}  // namespace

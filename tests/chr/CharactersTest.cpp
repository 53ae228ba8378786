#include "chr/actor/ActionDispatch.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/BodyModel.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chract/ActionFileWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "param/ParamWriter.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FileDataManager.h"
#include "resource/ParamManager.h"
#include "resource/ResourceTestSupport.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string g_log;

void LogBegin(const CActionBlock&, CCharacterLoaderBase*, CActorComponents*, CKindDataHolder*) { g_log += "B"; }
void LogEnd(const CActionBlock&, CCharacterLoaderBase*, CActorComponents*, CKindDataHolder*) { g_log += "E"; }

class CharactersTest : public restest::ResourceTest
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
        // Row 100: kind 3, villager action 1001, binder 100, radius 0.3;
        // row 101 the same without an action file. 164 bytes each, so that
        // every field read lies in the row itself.
        for (int16_t action : {int16_t(1001), int16_t(-1)}) {
            CParamRowBuilder row(164);
            row.U8(0, 3).S16(16, action).S16(44, 100).F32(20, 0.3f).F32(128, 1.0f);
            rows.AddRow(action == 1001 ? 100 : 101, row.Bytes());
        }
        m_characterTable = rows.Build();
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 2, m_characterTable.data(),
                                                   uint32_t(m_characterTable.size())));
        Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "c0100");
        Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "c0000");
        Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "c0100_00");
        Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "e0200_01");
        CCharacterManager::Create();
        m_placement.position[0] = 1.0f;
        m_params.characterId = 100;
        m_params.rowId = 100;
        m_params.placePart = &m_placement;
        for (auto& row : ActionEventTable)
            row = ActionEventRow{LogBegin, nullptr, LogEnd};
        g_log.clear();
        m_freeBefore = GetHeap(kHeapGameResource)->GetFreeSize();
    }

    void TearDown() override
    {
        for (auto& row : ActionEventTable)
            row = ActionEventRow{};
        CCharacterManager::Destroy();
        for (auto& [cache, r] : m_owned)
            cache->Release(r);
        m_owned.clear();
        GetParamManager()->UnloadTable(2);
        CParamManager::Destroy();
        CChrActionManager::Destroy();
        CChrAnimBinderManager::Destroy();
        CChrModelManager::Destroy();
        CFileDataManager::Destroy();
        ResourceTest::TearDown();
    }

    void Cache(CResourceManager* cache, CResource* resource, const char* name)
    {
        ASSERT_NE(resource, nullptr);
        m_owned.push_back({cache, cache->InsertAndAddRef(resource, name)});
    }

    // Writes the action file of id and caches it as the scene's preload
    // would.
    void CacheActionFile(int32_t id, const chract::ActionFile& file)
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(chract::Write(file, &image, &error));
        char name[16];
        std::snprintf(name, sizeof name, "%07d", id);
        WriteHostFile(std::string("ChrAct2/") + name + ".ca2", image);
        CChrActionResource* action =
            g_chrActionManager->Acquire((std::string("host0:/ChrAct2/") + name + ".ca2").c_str(), name, true);
        ASSERT_NE(action, nullptr);
        m_owned.push_back({g_chrActionManager, action});
    }

    static chract::ActionFile FourStates(int16_t startState)
    {
        chract::ActionFile file;
        file.named[0] = startState;
        file.named[1] = 1;
        file.named[6] = 2;
        for (int16_t kind : {int16_t(10), int16_t(11), int16_t(12), int16_t(13)}) {
            chract::State s;
            s.actionKind = kind;
            s.motionId = kind;
            s.attributes = chract::Attributes{};
            s.attributes->actionNumber = int16_t(kind - 10);
            file.states.push_back(s);
        }
        return file;
    }

    template <typename Kind>
    Kind* Make(const CCharacterSpawnParams& params, const char* name = "c0100")
    {
        Kind* actor = NewInHeap<Kind>(GetHeap(kHeapGameResource));
        if (actor != nullptr && !actor->Create(name, GetHeap(kHeapGameResource), params)) {
            DeleteInHeap(actor);
            return nullptr;
        }
        return actor;
    }

    std::vector<uint8_t> m_characterTable;
    std::vector<std::pair<CResourceManager*, CResource*>> m_owned;
    CCharacterPlacement m_placement;
    CCharacterSpawnParams m_params;
    uint32_t m_freeBefore = 0;
};

TEST_F(CharactersTest, AVillagerIsMadeFromCachedFilesAndRunsItsScript)
{
    CacheActionFile(1001, FourStates(3));
    const uint32_t freeBefore = GetHeap(kHeapGameResource)->GetFreeSize();
    CVillager* villager = Make<CVillager>(m_params);
    ASSERT_NE(villager, nullptr);
    CActorComponents* parts = villager->GetComponents();
    for (int32_t slot : {0, 3, 4, 32})
        EXPECT_TRUE(parts->HasPart(slot)) << slot;
    for (int32_t slot : {1, 2, 5, 7, 11, 35})
        EXPECT_FALSE(parts->HasPart(slot)) << slot;
    EXPECT_EQ(parts->frameEventValueB, -1);
    EXPECT_EQ(parts->frameEventValueA, 0);
    const CCharacterStatus& status = *villager->GetRef()->GetStatus();
    EXPECT_EQ(status.flags, kStatusMatrixFromRecord | kStatusFriendly | kStatusShown);
    EXPECT_FLOAT_EQ(status.position[0], 1.0f);
    EXPECT_EQ(g_chrActionManager->Find("0001001")->GetRefCount(), 2);

    // Variant 0 with named state 0 = 3: state 0 is left, state 3 entered.
    CActionScriptPlayer* player = parts->GetActionScriptPlayer();
    EXPECT_EQ(player->GetChangeCounter(), 0);
    villager->Update(1.0f / 30);
    EXPECT_EQ(g_log, "EB");
    EXPECT_EQ(player->GetCurrentState(), 3);
    EXPECT_EQ(player->GetCurrentActionId(), 13);
    EXPECT_EQ(player->GetChangeCounter(), 1);
    EXPECT_EQ(villager->GetRef()->GetActionState(), 3);

    // The emotion state re-enters itself; recovery from recovery does nothing.
    player->SetRequestedState(2);
    villager->Update(0.0f);
    g_log.clear();
    EXPECT_TRUE(player->RequestEmotionState());
    villager->Update(0.0f);
    EXPECT_EQ(g_log, "EB");
    EXPECT_EQ(player->GetCurrentState(), 2);
    player->SetRequestedState(1);
    villager->Update(0.0f);
    EXPECT_FALSE(player->RequestRecoveryState());

    DeleteInHeap(villager);
    EXPECT_EQ(g_chrActionManager->Find("0001001")->GetRefCount(), 1);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), freeBefore);
}

TEST_F(CharactersTest, AFailedCreateDeletesOnlyWhatItMade)
{
    // No action file 1001 in the cache: the loader fails at its last step.
    EXPECT_EQ(Make<CVillager>(m_params), nullptr);
    EXPECT_EQ(g_chrModelManager->Find("c0100")->GetRefCount(), 1);
    EXPECT_EQ(g_chrAnimBinderManager->Find("c0100_00")->GetRefCount(), 1);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), m_freeBefore);
    // No placement: setup fails after the loader took its references.
    CacheActionFile(1001, FourStates(3));
    const uint32_t freeBefore = GetHeap(kHeapGameResource)->GetFreeSize();
    CCharacterSpawnParams unplaced = m_params;
    unplaced.placePart = nullptr;
    EXPECT_EQ(Make<CVillager>(unplaced), nullptr);
    EXPECT_EQ(g_chrActionManager->Find("0001001")->GetRefCount(), 1);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), freeBefore);
}

TEST_F(CharactersTest, LoaderKeys)
{
    // Action id -1 loads nothing; the villager has no action-script player.
    CCharacterSpawnParams noScript = m_params;
    noScript.characterId = noScript.rowId = 101;
    CVillager* villager = Make<CVillager>(noScript);
    ASSERT_NE(villager, nullptr);
    EXPECT_EQ(villager->GetLoader()->GetAction(), nullptr);
    EXPECT_FALSE(villager->GetComponents()->HasPart(kSlotActionScript));
    EXPECT_FALSE(villager->GetComponents()->IsBusy());
    EXPECT_EQ(villager->GetRef()->GetActionState(), 0);
    DeleteInHeap(villager);

    // An enemy's binder ends in 01; without its EnemyParam row it has no
    // action file and is still made.
    CCharacterSpawnParams enemy;
    enemy.characterId = 200;
    enemy.placePart = &m_placement;
    Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "e0200");
    CEnemy* made = Make<CEnemy>(enemy, "e0200");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetLoader()->GetAnimBinder(), g_chrAnimBinderManager->Find("e0200_01"));
    EXPECT_EQ(made->GetLoader()->GetAction(), nullptr);
    DeleteInHeap(made);

    // A name that does not fit a key is refused, not cut.
    EXPECT_EQ(Make<CEnemy>(enemy, "e0200_and_a_long_tail"), nullptr);
    char key[16];
    EXPECT_FALSE(FormatCharacterKey(key, "%s", "0123456789abcdef"));
    EXPECT_TRUE(FormatCharacterKey(key, "%s", "0123456789abcde"));
}

TEST_F(CharactersTest, PinsReleaseOnlyWhatTheyTook)
{
    CCharacterFilePins pins;
    pins.Pin(g_chrModelManager, "c0999");  // not cached: nothing
    Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "c0999");
    pins.Unpin(g_chrModelManager, "c0999");
    EXPECT_EQ(g_chrModelManager->Find("c0999")->GetRefCount(), 1);
    pins.Pin(g_chrModelManager, "c0999");
    EXPECT_EQ(g_chrModelManager->Find("c0999")->GetRefCount(), 2);
    pins.Unpin(g_chrModelManager, "c0999");
    EXPECT_EQ(g_chrModelManager->Find("c0999")->GetRefCount(), 1);
}

struct ShapeCase
{
    const char* name;
    uint16_t flags;
    bool hasShape;
    int32_t kind;
    int32_t mask;
    int32_t kind2;
    int32_t mask2;
};

class HitShapeTest : public ::testing::TestWithParam<ShapeCase>
{};

TEST_P(HitShapeTest, ByStatusFlags)
{
    CVillagerStatus status;
    status.flags = GetParam().flags;
    const CHitShapeChoice c = SelectHitShape(status);
    EXPECT_EQ(c.hasShape, GetParam().hasShape);
    if (!c.hasShape)
        return;
    EXPECT_EQ(c.kind, GetParam().kind);
    EXPECT_EQ(c.mask, GetParam().mask);
    EXPECT_EQ(c.kind2, GetParam().kind2);
    EXPECT_EQ(c.mask2, GetParam().mask2);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitShapeTest,
                         ::testing::Values(ShapeCase{"villager", 0x25, true, 1, 0x1463, 0, 0},
                                           ShapeCase{"village_player", 0x27, true, 0, 0x467, 11, 0x1000},
                                           ShapeCase{"enemy_without_sensor", 0x41, true, 3, 0x80, 0, 0},
                                           ShapeCase{"quest_player", 0x47, true, 0, 0x180, 0, 0},
                                           ShapeCase{"network_copy", 0x2D, true, 2, 0x461, 0, 0},
                                           ShapeCase{"pig", 0xA01, true, 0, 0x14EB, 0, 0},
                                           ShapeCase{"rider", 0x601, false, 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(CharactersTest, ControllerCases)
{
    CActorRef ref(0, nullptr, nullptr, nullptr, nullptr);
    CVillagePlayerController player;
    player.SetTarget(5);
    player.Update(ref, 0.1f);
    EXPECT_EQ(player.command, 0x4001000u);

    CVillagerController villager;
    villager.SetRequestA();
    villager.SetTarget(3);
    villager.Update(ref, 0.1f);
    EXPECT_EQ(villager.command, 0x4001000u);
    villager.ClearTarget();
    villager.ClearRequestA();
    villager.command = 0x40;
    villager.keep = 1;
    villager.Update(ref, 0.1f);
    EXPECT_EQ(villager.command, 0x40u);
    villager.Update(ref, 0.1f);
    EXPECT_EQ(villager.command, 0u);

    CRemoteVillagePlayerController remote;
    remote.command = 7;
    remote.Update(ref, 0.1f);
    EXPECT_EQ(remote.command, 0u);

    CQuestPlayerController quest;
    quest.command = 0x1F;
    quest.PostUpdate();
    EXPECT_EQ(quest.command, 0x13u);
}

TEST_F(CharactersTest, KindsSetTheirHeadingAndScale)
{
    CacheActionFile(1001, FourStates(3));
    m_placement.rotation[1] = 0.5f;
    m_placement.scale[0] = 3.0f;
    CVillager* villager = Make<CVillager>(m_params);
    ASSERT_NE(villager, nullptr);
    EXPECT_FLOAT_EQ(villager->GetRef()->GetStatus()->spawnHeading, 0.5f);
    EXPECT_FLOAT_EQ(villager->GetRef()->GetStatus()->scale[0], 1.0f);  // the row's scale
    auto* box = static_cast<CVillagerStatus*>(villager->GetRef()->GetStatus());
    EXPECT_EQ(box->boxMax[0], 0.0f);  // no bounds data: a zero box
    DeleteInHeap(villager);
}

TEST(ActorRefTest, WithoutPartsEveryOperationAnswersItsDefault)
{
    CActorRef ref(0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(ref.IsActive());
    EXPECT_FALSE(ref.IsActionNumber(0));
    EXPECT_EQ(ref.GetActionState(), 0);
    EXPECT_EQ(ref.GetActionStateId(), 0);
    EXPECT_FALSE(ref.SetActionMode(3));
    EXPECT_FALSE(ref.RequestFaintState());
    EXPECT_FALSE(ref.RequestHoldState());
    EXPECT_TRUE(ref.IsMotionFinished());
    EXPECT_EQ(ref.GetMotionId(), 0);
    EXPECT_FALSE(ref.SetEmotion(1108));
    EXPECT_EQ(ref.GetEmotionId(), -1);
    EXPECT_EQ(ref.GetMoodId(), -1);
    EXPECT_EQ(ref.GetLiftState(), 0);
    EXPECT_EQ(ref.GetHeldItemHandle(), -1);
    EXPECT_EQ(ref.GetLinkHandle(), -1);
    EXPECT_FALSE(ref.IsActionState11To13());
    EXPECT_FALSE(ref.Revive());
    EXPECT_FALSE(ref.ApplyRemoteStamina(-1));
    EXPECT_EQ(ref.FindDropTriggerSlot(4), -1);
    EXPECT_EQ(ref.GetFrameEventValueB(), -1);
    EXPECT_EQ(ref.GetFrameEventValueA(), 0);
    EXPECT_EQ(ref.GetKindData(), nullptr);
    EXPECT_FALSE(ref.HasKindValue());
    Vector4 head;
    EXPECT_FALSE(ref.GetHeadPosition(&head));
    EXPECT_EQ(head.y, 0.0f);
    ref.SetRequestedState(2);
    ref.PlaySpawnEffect();
    ref.StopLoopingSounds();
}

TEST_F(CharactersTest, ManagerDistanceClassesAndCounter)
{
    CreateCameraManager();
    CGameCamera* camera = g_cameraManager->CreateSceneCamera(0.1f, 100.0f);
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(g_cameraManager->GetActiveCamera(), camera);
    camera->eye = Vector4{0, 0, 0, 1};
    CCharacterManager* manager = CCharacterManager::Get();
    ASSERT_TRUE(manager->PrepareSpawn(8, GetHeap(kHeapGameResource)));
    CacheActionFile(1001, FourStates(3));
    struct Case
    {
        float distance;
        uint8_t updateClass;
        uint8_t far;
    };
    const Case cases[] = {{8.0f, 0, 0}, {8.001f, 1, 0}, {15.001f, 1, 1}, {20.0f, 1, 1}, {20.001f, 3, 1}};
    std::vector<CActor*> actors;
    for (const Case& c : cases) {
        m_placement.position[0] = c.distance;
        CVillager* v = Make<CVillager>(m_params);
        ASSERT_NE(v, nullptr);
        ASSERT_NE(manager->AddCharacter(v), kNoHandle);
        actors.push_back(v);
    }
    EXPECT_EQ(manager->GetParty().Count(), 5u);
    manager->Update(0.0f);
    for (size_t i = 0; i < actors.size(); ++i) {
        EXPECT_EQ(actors[i]->GetRef()->GetStatus()->updateClass, cases[i].updateClass) << i;
        EXPECT_EQ(actors[i]->GetRef()->GetStatus()->farFlag, cases[i].far) << i;
    }
    // Forced: everyone updated and every class 0.
    manager->SetForceUpdateThisFrame(true);
    manager->Update(0.0f);
    for (CActor* a : actors)
        EXPECT_EQ(a->GetRef()->GetStatus()->updateClass, 0);
    EXPECT_EQ(manager->GetFrameCounter(), 2);
    for (int i = 2; i < 255; ++i)
        manager->Update(0.0f);
    EXPECT_EQ(manager->GetFrameCounter(), 0);

    // Lookups in slot order; removal leaves neither list holding it.
    EXPECT_EQ(manager->FindHandleByCharacterId(100), int32_t(actors[0]->GetHandle()));
    manager->RemoveCharacter(actors[0]);
    EXPECT_EQ(manager->GetParty().IndexOf(actors[0]), -1);
    EXPECT_EQ(manager->FindHandleByCharacterId(100), int32_t(actors[1]->GetHandle()));
    CCharacterManager::Destroy();
    DestroyCameraManager();
}

TEST_F(CharactersTest, QuestFieldUpdatesThe89thOnlyOnce)
{
    CCharacterManager* manager = CCharacterManager::Get();
    ASSERT_TRUE(manager->PrepareSpawn(90, GetHeap(kHeapGameResource)));
    CCharacterSpawnParams enemy;
    enemy.characterId = 200;
    enemy.placePart = &m_placement;
    Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "e0200");
    std::vector<CActor*> actors;
    for (int i = 0; i < 89; ++i) {
        CEnemy* e = Make<CEnemy>(enemy, "e0200");
        ASSERT_NE(e, nullptr);
        e->GetRef()->GetStatus()->flags |= kStatusShown;
        manager->AddCharacter(e);
        actors.push_back(e);
    }
    static int s_mode = 0;
    CCharacterManager::SetModeSpawn(kSceneModeQuestField, [](CCharacterManager&, int32_t, int32_t) { ++s_mode; });
    int dummyMap = 0;
    manager->Spawn(reinterpret_cast<const CMsbMap*>(&dummyMap), 7, kSceneModeQuestField, -1, -1);
    CCharacterManager::SetModeSpawn(kSceneModeQuestField, nullptr);
    EXPECT_EQ(s_mode, 1);
    EXPECT_EQ(manager->GetSpawnEffectPasses(), 0);  // no spawn-effect pass in the quest field
    EXPECT_EQ(manager->GetAreaId(), 7);
    manager->Update(0.1f);
    EXPECT_EQ(actors[87]->GetBodyModel() != nullptr, true);
    // The first 88 were updated through the component pass, the 89th not.
    EXPECT_GT(actors[87]->GetBodyModel()->updateCount, 1);
    EXPECT_EQ(actors[88]->GetBodyModel()->updateCount, 1);  // setup's only
}

}  // namespace

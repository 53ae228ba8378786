// Characters built on real cached models: the body is a character model
// over the FLVER of the character's binder.
#include "chr/CharacterTestSupport.h"

#include "app/MapAreaScene.h"

#include "binder/BinderWriter.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/SmallActionParts.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/CharacterEventListener.h"
#include "chract/ActionFileWriter.h"
#include "flver/FlverSeeds.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/CharacterModel.h"
#include "graphics/GameModel.h"
#include "graphics/ModelInstance.h"
#include "graphics/PartModel.h"
#include "param/ParamWriter.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FaceDataManager.h"
#include "resource/FileDataManager.h"
#include "resource/FlverModelManager.h"
#include "resource/FlverModelResource.h"
#include "resource/GameModelServices.h"
#include "resource/ParamManager.h"
#include "resource/TextureManager.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Test fixture that makes a whole character out of small files written during the test. SetUp
// fills the parameter rows, CachePart puts head and body parts in the part-model cache, and
// MakeCubeVillager builds the binders and the script and spawns a villager from them. What the
// helpers acquire goes into m_owned beside its manager, while the villager itself belongs to the
// test that asked for it. Tests that need parts install the model services and cache the parts
// before they make the villager.
class CharacterModelTest : public chrtest::CharacterTest
{
protected:
    CharacterModelTest()
        : CharacterTest({restest::Kind<g_fileDataManager>(), restest::Kind<g_textureManager>(),
                         restest::Kind<g_flverModelManager>(), restest::Kind<g_faceDataManager>(),
                         restest::Kind<g_chrModelManager>(), restest::Kind<g_chrAnimBinderManager>(),
                         restest::Kind<g_chrActionManager>()},
                        true)
    {
    }

    void SetUp() override
    {
        CharacterTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the rows would be attached to a half-built environment.
        if (HasFatalFailure())
            return;
        CParamWriter rows;
        // The plain villager: row 100 shares script number 1001 with row 101 but gives no head or
        // body part, so it shows the model alone.
        rows.AddRow(100, chrtest::VillagerRow(1001));
        // Row 101 wears head part 3 and body part 4 and speaks with voice
        // type 0 (group A: costume body 5800).
        CParamRowBuilder dressed(164);
        dressed.U8(0, 3).S16(16, 1001).S16(44, 100).F32(20, 0.3f).F32(128, 1.0f).S16(30, 3).S16(28, 4);
        rows.AddRow(101, dressed.Bytes());
        AttachTable(2, rows);
    }
    void TearDown() override
    {
        // Runs after each test, also after those that never installed the services, so removing
        // them must be harmless when there is nothing to remove.
        RemoveGameModelServices();
        CharacterTest::TearDown();
    }

    // A cube part "name" in the part-model cache.
    CFlverModelResource* CachePart(const char* folder, const char* name)
    {
        CBinderWriter binder;
        // The entry carries the part's own name: "hp0003" in folder "head" becomes entry
        // hp0003.flver inside model/head/hp0003.bnd, and Acquire is then given the same name.
        binder.AddEntry(0, (std::string(name) + ".flver").c_str(), WriteFlver(MakeFlverCube({})));
        const std::string file = std::string("model/") + folder + "/" + name + ".bnd";
        WriteHostFile(file, binder.Build());
        CFlverModelResource* part = g_flverModelManager->Acquire(("host0:/" + file).c_str(), name, false, false);
        // EXPECT and not ASSERT, because ASSERT macros return void and cannot be used in a
        // function that returns a value. The caller gets null and has to check it.
        EXPECT_NE(part, nullptr) << name;
        if (part != nullptr)
            m_owned.push_back({g_flverModelManager, part});
        return part;
    }

    // A villager 3 along x on a cube of half edge 0.5 whose bone box reaches
    // y 1.5, with dummies 26 (the head's foot) at y 0.5 and 50 (its top) at
    // y 1.25.
    CVillager* MakeCubeVillager(int32_t rowId = 100)
    {
        FlverCubeOptions options;
        options.half = 0.5f;
        FlverModelDesc cube = MakeFlverCube(options);
        // The bone box is deliberately unlike the mesh: the cube ends at y 0.5 but this box ends
        // at 1.5, so a test can tell which of the two a height was taken from.
        cube.bones[0].boxMin = {-0.5f, 0.0f, -0.5f};
        cube.bones[0].boxMax = {0.5f, 1.5f, 0.5f};
        FlverDummy head;
        head.reference = 26;
        head.position = {0.0f, 0.5f, 0.0f};
        // Copied from the first dummy, so the two differ only in reference and position. Their
        // heights give the model height: 1.25 - 0.5 = 0.75.
        FlverDummy top = head;
        top.reference = 50;
        top.position = {0.0f, 1.25f, 0.0f};
        cube.dummies = {head, top};
        CBinderWriter model;
        model.AddEntry(0, "c0100.flver", WriteFlver(cube));
        WriteHostFile("model/chr/c0100.bnd", model.Build());
        CChrModelBinder* binder = g_chrModelManager->Acquire("host0:/model/chr/c0100.bnd", "c0100", true);
        EXPECT_NE(binder, nullptr);
        if (binder == nullptr)
            return nullptr;
        m_owned.push_back({g_chrModelManager, binder});
        // This binder and the animation binder below are empty objects registered directly under
        // their names; no host file is written for either.
        m_owned.push_back({g_chrModelManager, g_chrModelManager->InsertAndAddRef(
                                                  NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "c0000")});
        m_owned.push_back(
            {g_chrAnimBinderManager, g_chrAnimBinderManager->InsertAndAddRef(
                                         NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "c0100_00")});
        chract::ActionFile script;
        // Entry 0 points at state 0, the single state made by the resize below. The script is
        // otherwise left at its defaults.
        script.named[0] = 0;
        script.states.resize(1);
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(chract::Write(script, &image, &error));
        // The file name is the rows' script number 1001 padded to seven digits, so both row 100
        // and row 101 are served by this one script.
        WriteHostFile("ChrAct2/0001001.ca2", image);
        m_owned.push_back(
            {g_chrActionManager, g_chrActionManager->Acquire("host0:/ChrAct2/0001001.ca2", "0001001", true)});

        CCharacterPlacement placement;
        placement.position[0] = 3.0f;
        CCharacterSpawnParams params;
        // One number serves as character id and as parameter row, which is why the cat test can
        // look up id 101 and mean the villager of row 101.
        params.characterId = params.rowId = rowId;
        // The placement is a local, so this pointer is good only until the function returns;
        // Create has to take what it needs from it before then.
        params.placePart = &placement;
        CVillager* villager = NewInHeap<CVillager>(GetHeap(kHeapGameResource));
        // On failure the villager is freed here and null is returned, so callers must check. On
        // success the caller has to delete it or add it to the character manager.
        if (!villager->Create("c0100", GetHeap(kHeapGameResource), params)) {
            ADD_FAILURE() << "the villager was not made";
            DeleteInHeap(villager);
            return nullptr;
        }
        return villager;
    }
};

TEST_F(CharacterModelTest, AVillagerStandsOnItsCachedModel)
{
    CVillager* villager = MakeCubeVillager();
    ASSERT_NE(villager, nullptr);
    // The checked cast proves the body's real type. The later tests use static_cast on the same
    // kind of villager and lean on this result.
    auto* body = dynamic_cast<CCharacterModel*>(villager->GetBodyModel());
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->GetModel(), nullptr);
    const auto* status = static_cast<const CVillagerStatus*>(villager->GetRef()->GetStatus());
    EXPECT_FLOAT_EQ(status->modelHeight, 0.75f);
    EXPECT_FLOAT_EQ(status->boxMax[1], 1.5f);
    // The bone box itself starts at x -0.5; the expected -1.5 is its largest extreme, the height
    // 1.5, mirrored to the negative side.
    EXPECT_FLOAT_EQ(status->boxMin[0], -1.5f);
    EXPECT_FLOAT_EQ(body->GetWorldMatrix()(3, 0), 3.0f);
    Vector4 position;
    // The dummy's local (0, 1.25, 0) moved by the placement's x 3 gives (3, 1.25, 0), so the node
    // position is in world space.
    ASSERT_TRUE(villager->GetRef()->GetNodePosition(50, &position));
    EXPECT_FLOAT_EQ(position.x, 3.0f);
    EXPECT_FLOAT_EQ(position.y, 1.25f);
    // One frame at 30 per second. Nothing is compared afterwards; the test only asks that update
    // and draw run through on this model.
    villager->Update(1.0f / 30);
    villager->Draw();
    DeleteInHeap(villager);
}

// The costume replaces the body part by the costume body and gives the kept
// head and body back when it comes off; the body row is the one shown.
TEST_F(CharacterModelTest, TheCostumeGoesOnAndComesOffAgain)
{
    InstallGameModelServices();
    const CModelResource* head = CachePart("head", "hp0003");
    const CModelResource* body = CachePart("body", "bp0004");
    const CModelResource* costume = CachePart("body", "bp5800");
    ASSERT_TRUE(head != nullptr && body != nullptr && costume != nullptr);
    CVillager* villager = MakeCubeVillager(101);
    ASSERT_NE(villager, nullptr);
    auto* model = static_cast<CCharacterModel*>(villager->GetBodyModel());
    using Parts = std::pair<const CModelResource*, const CModelResource*>;
    // Asks the model again at each call, so every comparison sees the parts shown at that moment.
    // The two outputs not needed here are passed as null.
    auto parts = [&] {
        CModelResource *h = nullptr, *b = nullptr;
        model->GetResources(&h, &b, nullptr, nullptr);
        return Parts{h, b};
    };
    ASSERT_EQ(parts(), (Parts{head, body}));
    // A reference to the live status, not a copy, so the flag check after the second toggle reads
    // the current value.
    const CCharacterStatus& status = *villager->GetRef()->GetStatus();

    ASSERT_TRUE(villager->ToggleCostume());
    EXPECT_EQ(parts(), (Parts{head, costume}));
    EXPECT_TRUE(villager->GetRef()->IsInAlternateForm());
    ASSERT_TRUE(villager->ToggleCostume());
    EXPECT_EQ(parts(), (Parts{head, body}));
    EXPECT_EQ(status.flags2 & kStatus2Costume, 0);

    // Motion event 36 switches a friendly character that is no network copy.
    CCharacterEventListener listener(villager->GetHandle(), nullptr, villager->GetComponents(), villager->GetLoader());
    AnimEventInfo event;
    event.type = 36;
    event.began = 1;
    listener.OnEvent(event);
    EXPECT_EQ(parts(), (Parts{head, costume}));
    // The costume is on at this point. If the repeated event were obeyed it would come off, so
    // still being in the alternate form shows that a network copy ignores it.
    villager->GetRef()->GetStatus()->flags |= kStatusNetworkCopy;
    listener.OnEvent(event);
    EXPECT_TRUE(villager->GetRef()->IsInAlternateForm());
    DeleteInHeap(villager);
}

// A map build dresses the cats whose job is that map and whose outfit flag
// an event set; a cat of another map or without the flag keeps its parts.
TEST_F(CharacterModelTest, TheMapOfACatsJobPutsItsOutfitOn)
{
    InstallGameModelServices();
    ASSERT_NE(CachePart("head", "hp0003"), nullptr);
    ASSERT_NE(CachePart("body", "bp0004"), nullptr);
    ASSERT_NE(CachePart("body", "bp5800"), nullptr);
    CGameData* data = CreateGameData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->BootInit());
    CCatRecord* record = data->GetCurrentVillage()->GetRoster().FindById(101);
    ASSERT_NE(record, nullptr);
    // Static, because the finder lambda below captures nothing and could not name an ordinary
    // local. The separate assignment gives it a new villager on each run, as a static's
    // initialiser runs only once.
    static CVillager* s_villager = nullptr;
    s_villager = MakeCubeVillager(101);
    ASSERT_NE(s_villager, nullptr);
    const CatCharacterFinder find = [](int32_t id) -> CCharacterActor* { return id == 101 ? s_villager : nullptr; };
    const CCharacterStatus& status = *s_villager->GetRef()->GetStatus();

    record->SetLocation(310, 310001, false);
    SwitchWorkCostumes(310, find);
    // The two refusals come before the success, each with just one condition missing: here the map
    // matches but the flag is unset, next the flag is set but map 320 is not the job's map 310.
    EXPECT_EQ(status.flags2 & kStatus2Costume, 0) << "no outfit flag";
    record->SetOutfitFlag(1);
    SwitchWorkCostumes(320, find);
    EXPECT_EQ(status.flags2 & kStatus2Costume, 0) << "another map";
    SwitchWorkCostumes(310, find);
    EXPECT_NE(status.flags2 & kStatus2Costume, 0);

    DeleteInHeap(s_villager);
    data->Shutdown();
    DestroyGameData();
}

// What the view asks of the body model: its box in the world, the files it
// shows, its colours, and its sub-model switch (refused in head/body mode).
TEST_F(CharacterModelTest, TheViewReachesTheBodyModel)
{
    InstallGameModelServices();
    const CModelResource* head = CachePart("head", "hp0003");
    const CModelResource* body = CachePart("body", "bp0004");
    CVillager* villager = MakeCubeVillager(101);
    ASSERT_NE(villager, nullptr);
    CActorRef& ref = *villager->GetRef();
    auto* model = static_cast<CCharacterModel*>(villager->GetBodyModel());

    CChrModelBinder* binder = nullptr;
    CModelResource *shownHead = nullptr, *shownBody = nullptr, *own = nullptr, *weapon = nullptr;
    ref.GetModelPartIds(&binder, &shownHead, &shownBody, &own, &weapon);
    EXPECT_EQ(binder, villager->GetLoader()->GetModel());
    EXPECT_EQ(shownHead, head);
    EXPECT_EQ(shownBody, body);
    EXPECT_EQ(own, model->GetResource());
    EXPECT_EQ(weapon, nullptr);
    // Each output is optional; with all of them null the call must simply do nothing harmful.
    ref.GetModelPartIds(nullptr, nullptr, nullptr, nullptr, nullptr);

    ref.ModelBroadcastA(0xFFFF3232);
    ref.ModelBroadcastB(0xFF808080);
    // Checks the model itself and its part 1, so a colour that reached only one of them would
    // fail. The mask drops the top byte and compares 0xFF3232; for the ambient colour only
    // non-zero is required.
    for (const CGameModel* shown :
         {static_cast<const CGameModel*>(model), static_cast<const CGameModel*>(model->GetPart(1))}) {
        ASSERT_NE(shown->GetInstance(), nullptr);
        EXPECT_EQ(shown->GetInstance()->GetDiffuseColour() & 0xFFFFFF, 0xFF3232u);
        EXPECT_NE(shown->GetInstance()->GetAmbientColour(), 0u);
    }
    EXPECT_FALSE(ref.SelectModelVariant(1));
    DeleteInHeap(villager);

    // Without parts: the model's box as a cube of its extremes (e above,
    // -0.5 below), x and z exchanged for heading 0, at x 3.
    CVillager* plain = MakeCubeVillager(100);
    ASSERT_NE(plain, nullptr);
    Vector4 low, high;
    plain->GetBodyModel()->GetBounds(&low, &high);
    // Taken from the model's own box, so the expected world corners follow the model and not a
    // number fixed here.
    const float e = std::max({high.x, high.y, high.z});
    Vector4 a, b;
    plain->GetRef()->GetWorldBounds(&a, &b);
    EXPECT_FLOAT_EQ(a.x, 3.0f + e);
    EXPECT_FLOAT_EQ(a.y, e);
    EXPECT_FLOAT_EQ(b.x, 3.0f - e);
    EXPECT_FLOAT_EQ(b.y, -0.5f);
    EXPECT_FLOAT_EQ(a.z, 0.5f);
    DeleteInHeap(plain);
}

// The character manager's distance pass fades an interactive character out
// while the camera is nearer than 1.2 to the top of its model (node 50), keeps
// it fading until the camera is 1.8 away, and then lets it come back.
TEST_F(CharacterModelTest, TheCameraCloseToACharacterFadesItOut)
{
    CreateCameraManager();
    CGameCamera* camera = g_cameraManager->CreateSceneCamera(0.1f, 100.0f);
    ASSERT_NE(camera, nullptr);
    CCharacterManager::Create();
    CCharacterManager* manager = CCharacterManager::Get();
    // Must come before AddCharacter, and the camera must exist before the first manager update
    // below, as the fade depends on the camera's distance.
    ASSERT_TRUE(manager->PrepareSpawn(4, GetHeap(kHeapGameResource)));
    CVillager* villager = MakeCubeVillager();
    ASSERT_NE(villager, nullptr);
    ASSERT_NE(manager->AddCharacter(villager), kNoHandle);
    const CFadePart* fade = villager->GetComponents()->GetFadePart();
    ASSERT_NE(fade, nullptr);
    CCharacterStatus* status = villager->GetRef()->GetStatus();
    // The camera this far from node 50 (3, 1.25, 0), along z.
    auto frameAt = [&](float distance) {
        // The eye shares x and y with node 50, so the distance to it is exactly the z given. Each
        // call also advances the fade by 0.1 seconds, which makes the order of the checks below
        // matter.
        camera->eye = Vector4{3.0f, 1.25f, distance, 1.0f};
        manager->Update(0.1f);
        return fade->GetAlpha();
    };
    status->flags &= uint16_t(~kStatusDrawn);
    EXPECT_FLOAT_EQ(frameAt(1.0f), 255.0f) << "not interactive: never faded";
    status->flags |= kStatusDrawn;
    // One step is 102.4 in 0.1 seconds, so alpha goes 255, 152.6, 50.2 while fading, then back to
    // 152.6 and 255.
    EXPECT_NEAR(frameAt(1.0f), 255.0f - 102.4f, 0.01f);
    // Still fading only because the frame before was at 1.0; a distance of 1.5 is too far to start
    // a fade.
    EXPECT_NEAR(frameAt(1.5f), 255.0f - 204.8f, 0.01f) << "between 1.2 and 1.8 it keeps fading";
    EXPECT_NEAR(frameAt(1.8f), 255.0f - 102.4f, 0.01f) << "from 1.8 on it comes back";
    EXPECT_FLOAT_EQ(frameAt(1.8f), 255.0f);
    // The managers go in reverse order of creation. The villager is not deleted here, since it was
    // handed to the character manager.
    CCharacterManager::Destroy();
    DestroyCameraManager();
}

}  // namespace

// The player commands that let go of a lifted or carried cat, on the
// characters, the talk world and the characters' field services the game
// installs: the released cat is offered to the field interaction, which
// writes its new place into the cat's record once it is down.
#include "app/GameTalkWorld.h"
#include "binder/BinderWriter.h"
#include "hmd/HmdSamples.h"
#include "hmd/HmdWriter.h"
#include "msb/MsbWriter.h"
#include "resource/FileDataResource.h"
#include "resource/HmdModelManager.h"
#include "resource/ModelBinderResources.h"
#include "world/HitModelShape.h"
#include "world/HitWorld.h"
#include "world/MapPartObject.h"
#include "world/MsbMap.h"
#include "chr/parts/CharacterLink.h"
#include "chr/parts/HoldablePart.h"
#include "chr/parts/PartsTestSupport.h"
#include "event/EventCommands.h"
#include "event/EventRegistry.h"
#include "field/FieldCharacterServices.h"
#include "field/FieldInteraction.h"
#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"

#include <gtest/gtest.h>

namespace {

class EventReleaseTest : public chrtest::PartsTest
{
protected:
    void SetUp() override
    {
        PartsTest::SetUp();
        if (HasFatalFailure())
            return;
        SetTalkWorld(&GetGameTalkWorld());
        SetCharacterFieldServices(&GetFieldCharacterServices());
        CFieldInteraction::Create();
        ASSERT_NE(g_fieldInteraction, nullptr);
        m_table.Clear();
        FillPlayerActions(m_table);
    }

    void TearDown() override
    {
        CFieldInteraction::Destroy();
        SetCharacterFieldServices(nullptr);
        SetTalkWorld(nullptr);
        PartsTest::TearDown();
    }

    void Act(uint32_t id)
    {
        const EventActionHandler handler = m_table.Get(id);
        ASSERT_NE(handler, nullptr) << id;
        handler(nullptr, EvdArgs{}, nullptr);
    }

    CEventCommandTable m_table;
};

TEST_F(EventReleaseTest, DroppingTheLiftedCatOffersItToTheFieldInteraction)
{
    CVillagePlayer* player = Player();
    CVillager* cat = Villager();
    ASSERT_TRUE(player && cat);
    CActorRef& ref = *player->GetRef();
    Act(20);  // nothing held: nothing offered
    EXPECT_EQ(g_fieldInteraction->GetReleasedHandle(), -1);

    ASSERT_TRUE(ref.LiftTarget(Handle(cat)));
    Enter(player, kLifting);
    ref.GrabLiftTarget();
    ASSERT_NE(ref.GetHeldItemHandle(), -1);
    Act(20);
    EXPECT_EQ(g_fieldInteraction->GetReleasedHandle(), Handle(cat));
    EXPECT_EQ(cat->GetComponents()->GetHoldable()->GetEvent(), 2);  // the release is under way
}

TEST_F(EventReleaseTest, PuttingDownTheCarriedCatWritesItsNewPlaceIntoItsRecord)
{
    CGameData* data = CreateGameData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->BootInit());
    CVillagePlayer* player = Player();
    CVillager* cat = Villager();
    ASSERT_TRUE(player && cat);
    CCatRecord* record = data->GetCurrentVillage()->GetRoster().FindById(100);
    ASSERT_NE(record, nullptr);
    record->SetPosition(0.0f, 0.0f, 0.0f);

    CActorRef& ref = *player->GetRef();
    ASSERT_TRUE(ref.PickUpCharacter(Handle(cat)));
    ref.GrabCharacter();
    Enter(player, kCarrying);
    cat->GetRef()->GetStatus()->position[0] = 4.0f;
    cat->GetRef()->GetStatus()->position[2] = 2.5f;
    Act(21);
    Enter(player, kSettingDown);
    Enter(player, kIdle);  // the cat is down: the interaction hears of it
    EXPECT_FLOAT_EQ(record->GetPosition(0), cat->GetRef()->GetStatus()->position[0]);
    EXPECT_FLOAT_EQ(record->GetPosition(2), cat->GetRef()->GetStatus()->position[2]);
    EXPECT_EQ(record->GetSpot(), CCatRecord::kFreeSpot);

    data->Shutdown();
    DestroyGameData();
}

// The cat command that makes a carrier put its cat down (group 11, id 46)
// offers the carried cat, like the player's own put-down, so the cat's
// record takes the place it is set down at.
TEST_F(EventReleaseTest, ACarrierPutDownByTheCatCommandWritesItsCatsNewPlace)
{
    CGameData* data = CreateGameData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->BootInit());
    CVillagePlayer* carrier = Player();
    CVillager* cat = Villager();
    ASSERT_TRUE(carrier && cat);
    CCatRecord* record = data->GetCurrentVillage()->GetRoster().FindById(100);
    ASSERT_NE(record, nullptr);
    record->SetPosition(0.0f, 0.0f, 0.0f);
    CEventCommandTable catTable;
    FillCatActions(catTable);
    const EventActionHandler putDown = catTable.Get(46);
    ASSERT_NE(putDown, nullptr);

    CActorRef& ref = *carrier->GetRef();
    ASSERT_TRUE(ref.PickUpCharacter(Handle(cat)));
    ref.GrabCharacter();
    Enter(carrier, kCarrying);
    cat->GetRef()->GetStatus()->position[0] = 3.0f;
    cat->GetRef()->GetStatus()->position[2] = -1.5f;
    const uint8_t carrierId[2] = {0, 0};  // the carrier's cat id, 16 bits
    EvdArgs args;
    args.data = carrierId;
    args.size = sizeof(carrierId);
    putDown(nullptr, args, nullptr);
    EXPECT_EQ(g_fieldInteraction->GetReleasedHandle(), Handle(cat));
    Enter(carrier, kSettingDown);
    Enter(carrier, kIdle);
    EXPECT_FLOAT_EQ(record->GetPosition(0), cat->GetRef()->GetStatus()->position[0]);
    EXPECT_FLOAT_EQ(record->GetPosition(2), cat->GetRef()->GetStatus()->position[2]);

    data->Shutdown();
    DestroyGameData();
}

// A player standing still gets no gravity until its body is marked moved:
// switching a floor part off under the player marks it.
TEST_F(EventReleaseTest, SwitchingAFloorPartMarksThePlayersBodyMoved)
{
    CHmdModelManager::Create();
    ASSERT_TRUE(g_hmdModelManager->AllocateBuckets());
    CMapHitWorld::Create();
    std::string error;
    CBinderWriter binder;
    binder.AddEntry(0, "ground.hmd", hmdtool::WriteHmd(hmdtool::MakeSampleGround(), &error));
    WriteHostFile("map.bnd", binder.Build());
    CFileDataResource* file = g_fileDataManager->Acquire("host0:/map.bnd", GetHeap(kHeapGameResource), false);
    ASSERT_NE(file, nullptr);
    CHmdModelResource* model = g_hmdModelManager->AcquireFrom(file, "ground", false);
    ASSERT_NE(model, nullptr);
    std::vector<uint8_t> image;
    ASSERT_TRUE(msbtool::WriteFromText("section MODEL_PARAM_ST\nmodel ground type=0\n"
                                       "section PARTS_PARAM_ST\npart g type=5 model=ground id=8\n",
                                       &image, &error))
        << error;
    CMsbMap map;
    ASSERT_TRUE(map.Attach(image.data(), uint32_t(image.size())));
    CreateMapPartObjectManager();
    ASSERT_TRUE(g_mapPartObjectManager->Build(&map));
    ASSERT_NE(g_mapPartObjectManager->FindById(8), nullptr);

    CVillagePlayer* player = Player();
    ASSERT_NE(player, nullptr);
    CHitBody& body = *player->GetComponents()->GetHitBody();
    body.pending = 0;
    const auto view = [](const std::vector<uint8_t>& bytes) {
        EvdArgs args;
        args.data = bytes.data();
        args.size = uint32_t(bytes.size());
        return args;
    };
    CEventCommandTable parts;
    parts.Clear();
    FillMapPartObjectActions(parts);
    std::vector<uint8_t> args = {9, 0, 0, 0, 0};  // no such part: nothing
    parts.Get(1)(nullptr, view(args), nullptr);
    EXPECT_EQ(body.pending, 0);
    args[0] = 8;
    parts.Get(1)(nullptr, view(args), nullptr);
    EXPECT_EQ(g_mapPartObjectManager->FindById(8)->GetShape()->enableMask, 0);
    EXPECT_EQ(body.pending, 1);

    DestroyMapPartObjectManager();
    CMapHitWorld::Destroy();
    g_hmdModelManager->Release(model);
    g_fileDataManager->Release(file);
    g_hmdModelManager->FreeBuckets();
    CHmdModelManager::Destroy();
}

}  // namespace

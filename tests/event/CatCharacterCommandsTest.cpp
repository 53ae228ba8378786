// Cat commands and the place-cat task on real characters: a villager made by
// the character manager's factory over the sample villager file, and a second
// one standing in for the local player whose busy flag the task holds.
#include "EventTestSupport.h"
#include "resource/ParamManager.h"
#include "ani/AniWriter.h"
#include "binder/BinderWriter.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chract/ActionFileWriter.h"
#include "event/EventRegistry.h"
#include "event/EventScriptTasks.h"
#include "event/EventInstance.h"
#include "field/FieldAreaState.h"
#include "graphics/CharacterModel.h"
#include "field/RequestQueue.h"
#include "foundation/memory/HeapAlloc.h"
#include "msb/MsbWriter.h"
#include "param/ParamWriter.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "world/HitBody.h"
#include "world/HitShape.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int32_t kCatId = 100;
constexpr int32_t kPlayerId = 101;
// Tests write this update class into the cat's status to put it out of reach without moving it.
constexpr int32_t kFarUpdateClass = 3;
// Stored at byte 32 of both rows; the coat test expects to read it back from the model.
constexpr int16_t kCoat = 7;

// The map has a single place. The placement id the tests ask for, 999998, is not in it.
const char* const kMap = R"(section MODEL_PARAM_ST
model post type=6
section PARTS_PARAM_ST
part place type=6 model=post pos=0,0,10 id=1 data=s32:2,s32:0,s32:0
)";

// A motion with one node and two keys that differ only in their frame: enough to give it a length,
// with nothing actually moving.
ani::Motion StandingMotion(int32_t frames)
{
    ani::Motion motion;
    motion.frameCount = frames;
    ani::Node node;
    node.name = "Master";
    ani::Key a, b;
    a.frame = 0;
    b.frame = frames;
    node.keys = {a, b};
    motion.nodes.push_back(node);
    return motion;
}

// Sets up what a villager needs to be created from data: resource managers, parameter rows, an
// animation, a model entry, an action file and a map. Two villagers are spawned from it, one as
// the cat and one as the local player. The request queue comes last, so the warm-up frames run
// without it.
class CatCharacterCommandsTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        CChrModelManager::Create();
        CChrAnimBinderManager::Create();
        CChrActionManager::Create();
        // Each manager gets its buckets before the first resource is acquired or inserted below.
        for (CResourceManager* m :
             {static_cast<CResourceManager*>(g_chrModelManager), static_cast<CResourceManager*>(g_chrAnimBinderManager),
              static_cast<CResourceManager*>(g_chrActionManager)})
            ASSERT_TRUE(m->AllocateBuckets());
        CParamWriter cats;
        // Both characters share one set of values, including action file 1001, so they differ only
        // by id.
        for (int32_t id : {kCatId, kPlayerId}) {
            CParamRowBuilder row(164);
            row.U8(0, 1).S16(16, 1001).S16(32, kCoat).S16(44, 100).F32(20, 0.3f).F32(128, 1.0f);
            cats.AddRow(uint32_t(id), row.Bytes());
        }
        m_params.Attach(2, cats);
        m_data = &BootGameData();
        m_village = &Village();
        // The counter is shared between tests. Starting from 0 lets a test that ends at 0 prove
        // that its requests were all freed.
        LiveRequestCount() = 0;

        CBinderWriter binder;
        std::string error;
        std::vector<uint8_t> idle;
        // A real 60-frame motion goes through the writer and binder and is then loaded by path, so
        // the cat has a motion whose end can be asked for.
        ASSERT_TRUE(ani::Write(StandingMotion(60), &idle, &error)) << error;
        binder.AddEntry(0, "a0000.ani", idle);
        WriteHostFile("model/chr/c0100_00.anibnd", binder.Build());
        Hold(g_chrAnimBinderManager,
             g_chrAnimBinderManager->Acquire("host0:/model/chr/c0100_00.anibnd", "c0100_00", false));
        for (const char* name : {"c0100", "c0000"})
            Hold(g_chrModelManager,
                 g_chrModelManager->InsertAndAddRef(NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), name));
        std::vector<uint8_t> image;
        // The action file is built from its text source at test time, so these tests depend on
        // that file's content as well as on the code.
        const std::string path = std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/ChrAct2/0001001.ca2.txt";
        ASSERT_TRUE(chract::BuildFromSourceFile(path, &image, &error)) << error;
        WriteHostFile("ChrAct2/0001001.ca2", image);
        Hold(g_chrActionManager, g_chrActionManager->Acquire("host0:/ChrAct2/0001001.ca2", "0001001", true));
        ASSERT_TRUE(msbtool::WriteFromText(kMap, &m_mapImage, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_mapImage.data(), uint32_t(m_mapImage.size())));

        CCharacterManager::Create();
        CCharacterManager* characters = CCharacterManager::Get();
        ASSERT_NE(characters, nullptr);
        ASSERT_TRUE(characters->PrepareSpawn(8, GetHeap(kHeapGameResource)));
        CCharacterPlacement placement;
        // Both are made by the manager's own factory call with the same placement, which puts cat
        // and player in the same spot.
        m_cat = characters->CreateResident(100, &placement, &m_map, kCatId, -1);
        CActor* player = characters->CreateResident(100, &placement, &m_map, kPlayerId, -1);
        ASSERT_NE(m_cat, nullptr);
        ASSERT_NE(player, nullptr);
        characters->SetLocalPlayerHandle(player->GetHandle());
        // Only the player's status is kept, as the held flag is all the tests need from it.
        m_player = player->GetRef()->GetStatus();
        // The cat stands in its looping idle: its motion never finishes.
        for (int frame = 0; frame < 5; ++frame)
            characters->Update(kFrame);
        ASSERT_NE(CRequestQueue::Create(), nullptr);
    }

    void TearDown() override
    {
        // The queue goes first, so no task outlives the characters it works on. Characters go
        // before the resources are released, and the resources before the managers that hold them.
        CRequestQueue::Destroy();
        CCharacterManager::Destroy();
        for (auto& [cache, r] : m_owned)
            cache->Release(r);
        CChrActionManager::Destroy();
        CChrAnimBinderManager::Destroy();
        CChrModelManager::Destroy();
        EventTest::TearDown();
    }

    // Remembers which manager a resource came from, so TearDown can release it there. A null
    // resource fails the test but returns only from this helper, not from SetUp.
    void Hold(CResourceManager* cache, CResource* resource)
    {
        ASSERT_NE(resource, nullptr);
        m_owned.push_back({cache, resource});
    }

    void WithArrivalEmotion()
    {
        CParamWriter emotions;
        // The row is all zeros: what the task needs is that a row with this id exists.
        emotions.AddRow(uint32_t(CPlaceCatTask::kArrivalEmotion), CParamRowBuilder(16).Bytes());
        m_params.Attach(4, emotions);
    }

    void Frame()
    {
        // Characters move first, so a task sees the motion state of the same frame.
        CCharacterManager::Get()->Update(kFrame);
        GetRequestQueue()->Update(kFrame);
    }

    // Looks up an action by group and id and calls it directly, with no script around it. An empty
    // argument list is passed as a null pointer with size 0, and the event may be null for
    // commands that do not need a subject.
    void Act(uint32_t group, uint32_t id, const std::vector<uint8_t>& args, CEventInstance* event = nullptr)
    {
        const CEventCommandTable* table = m_village->GetActionRegistry()->GetTable(group);
        ASSERT_NE(table, nullptr);
        const EventActionHandler handler = table->Get(id);
        ASSERT_NE(handler, nullptr) << group << "." << id;
        EvdArgs view;
        view.data = args.empty() ? nullptr : args.data();
        view.size = uint32_t(args.size());
        handler(nullptr, view, event);
    }

    bool PlayerHeld() const { return (m_player->flags & kStatusHeldByScript) != 0; }

    CGameData* m_data = nullptr;
    CVillageEventPlayer* m_village = nullptr;
    CActor* m_cat = nullptr;
    CCharacterStatus* m_player = nullptr;
    std::vector<uint8_t> m_mapImage;
    CMsbMap m_map;
    std::vector<std::pair<CResourceManager*, CResource*>> m_owned;
};

// With the emote to wait for and the cat in reach the task holds the player
// until the motion ends; a cat the manager stops updating (beyond its update
// distance) ends the wait at once, as does an emote that never started.
TEST_F(CatCharacterCommandsTest, TheArrivalEmoteHoldsThePlayerOnlyWhileTheCatsMotionCanFinish)
{
    // Precondition for the whole test: were the idle motion already finished, the task would have
    // nothing to wait for.
    ASSERT_FALSE(m_cat->GetRef()->IsMotionFinished());
    WithArrivalEmotion();
    ASSERT_TRUE(QueuePlaceCatTask(kCatId, 999998, true, true));
    // Ten full frames pass with the emote still playing, so the one request stays queued and the
    // cat stays visible.
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    EXPECT_TRUE(PlayerHeld());
    EXPECT_EQ(GetRequestQueue()->GetCount(), 1u);
    EXPECT_TRUE(m_cat->GetRef()->IsActive());

    // From here only the queue is updated, so the character manager gets no turn to change the
    // class just written.
    m_cat->GetRef()->GetStatus()->updateClass = kFarUpdateClass;
    GetRequestQueue()->Update(kFrame);
    GetRequestQueue()->Update(kFrame);
    EXPECT_FALSE(PlayerHeld());
    EXPECT_FALSE(m_cat->GetRef()->IsActive());  // placed, then hidden
    EXPECT_EQ(GetRequestQueue()->GetCount(), 0u);
    EXPECT_EQ(LiveRequestCount(), 0);
}

TEST_F(CatCharacterCommandsTest, ACatThatCannotEmoteOrIsOutOfReachIsPlacedWithoutHoldingThePlayer)
{
    struct Case
    {
        const char* name;
        bool emotionRow;
        bool far;
    };
    // Each case removes one condition. The first has the emotion row but a distant cat; the second
    // has a cat in reach but no row to play.
    for (const Case& c : {Case{"far", true, true}, Case{"no emote row", false, false}}) {
        SCOPED_TRACE(c.name);
        if (c.emotionRow)
            WithArrivalEmotion();
        // The previous case ends with the cat hidden, so it has to be shown again for the final
        // check to mean anything.
        m_cat->GetRef()->SetActive(true);
        m_cat->GetRef()->GetStatus()->updateClass = c.far ? kFarUpdateClass : 0;
        ASSERT_TRUE(QueuePlaceCatTask(kCatId, 999998, true, true));
        for (int frame = 0; frame < 3; ++frame) {
            GetRequestQueue()->Update(kFrame);
            // Checked after each step rather than once at the end, so a hold of a single update
            // would also be caught.
            EXPECT_FALSE(PlayerHeld());
        }
        EXPECT_FALSE(m_cat->GetRef()->IsActive());
        EXPECT_EQ(GetRequestQueue()->GetCount(), 0u);
        EXPECT_EQ(LiveRequestCount(), 0);
        // Drops the row attached by the first case; if it stayed, the second would find an emote
        // to play.
        GetParamManager()->UnloadTable(4);
    }
}

// The placed cat takes the place's radius as its interaction radius, 0 for
// a placement the map does not hold.
TEST_F(CatCharacterCommandsTest, APlacedCatTakesThePlacesInteractionRadius)
{
    CCharacterStatus* cat = m_cat->GetRef()->GetStatus();
    // Starts from a value other than 0, so the 0 read later can only come from the task. With both
    // flags false the cat also stays visible after being placed.
    cat->interactionRadius = 2.5f;
    ASSERT_TRUE(QueuePlaceCatTask(kCatId, 999998, false, false));
    GetRequestQueue()->Update(kFrame);
    GetRequestQueue()->Update(kFrame);
    EXPECT_EQ(GetRequestQueue()->GetCount(), 0u);
    EXPECT_EQ(cat->interactionRadius, 0.0f);
    EXPECT_TRUE(m_cat->GetRef()->IsActive());
}

// Flag 0 takes the cat out of the player's and the characters' collision
// groups and leaves the rest; any other flag restores every group.
TEST_F(CatCharacterCommandsTest, TheMaskCommandClearsTheCollisionGroupsAndAFlagRestoresThemAll)
{
    const CHitBody* body = m_cat->GetComponents()->GetHitBody();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->GetPrimary(), nullptr);
    CHitShape& shape = *body->GetPrimary();
    // The start value mixes bits the command clears with bits it must keep. 0x1463 becomes 0x0460,
    // so exactly 0x1003 is removed.
    shape.collideMask = 0x1463;
    // The argument block is two 16-bit words: the cat id at byte 0 and the flag at byte 2.
    const auto mask = [](int16_t cat, int16_t flag) {
        std::vector<uint8_t> args;
        eventtest::PutU16(args, 0, uint16_t(cat));
        eventtest::PutU16(args, 2, uint16_t(flag));
        return args;
    };
    Act(11, 14, mask(kCatId, 0));
    EXPECT_EQ(shape.collideMask, 0x0460);
    Act(11, 14, {});  // a short block does nothing
    EXPECT_EQ(shape.collideMask, 0x0460);
    // Uses 2 to show that the flag need not be 1. The result is all bits set, not the 0x1463 from
    // before the mask was cleared.
    Act(11, 14, mask(kCatId, 2));
    EXPECT_EQ(shape.collideMask, -1);
}

TEST_F(CatCharacterCommandsTest, TheSubjectCatTakesItsRowsCoatAgain)
{
    auto* model = dynamic_cast<CCharacterModel*>(m_cat->GetComponents()->GetBodyModel());
    ASSERT_NE(model, nullptr);
    // Pattern 3 differs from the row's 7, so it is visible whether the command has written
    // anything.
    model->SetFurPattern(3);
    CEventInstance event(m_village, nullptr, nullptr, 1);
    Act(11, 94, {}, &event);  // no subject: nothing
    EXPECT_EQ(model->GetFurPattern(), 3);
    // The third argument is the origin value, and it names the cat the command applies to.
    event.SetOrigin(1, 0, kCatId);
    Act(11, 94, {}, &event);
    EXPECT_EQ(model->GetFurPattern(), kCoat);
}

}  // namespace

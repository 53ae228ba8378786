/*
 * Takes the menu's model views through their life: adding, waiting, loading, drawing, following
 * another view and removal. The fixture builds the character and object tables and a binder with
 * one model, then creates the registry. Adding a view returns a handle, or -1 when refused, and
 * GetView turns the handle into the view. Update moves the views' states on and RunLoader finishes
 * the file reads they started, so an object needs both in turn before it is ready.
 */
#include "menu/MenuModelRegistry.h"

#include "binder/BinderWriter.h"
#include "flver/FlverSeeds.h"
#include "flver/FlverWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "fs/FileManager.h"
#include "fs/IoDevice.h"
#include "graphics/CharacterModel.h"
#include "param/ParamWriter.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelManager.h"
#include "resource/FileDataManager.h"
#include "resource/FlverModelManager.h"
#include "resource/ModelResourceTestSupport.h"
#include "resource/ObjModelManager.h"
#include "resource/ParamManager.h"
#include "resource/TextureListManager.h"
#include "resource/TextureManager.h"
#include "world/OrbitCamera.h"

#include <list>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 30;

// Character row 1 names no model, head or body, so it loads at once once
// its delay is over; object row 5 is the two-bone bar of binder o001200,
// row 6 a binder that is not on the disc.
class MenuModelRegistryTest : public restest::ModelResourceTest
{
protected:
    MenuModelRegistryTest()
        : ModelResourceTest({restest::Kind<g_fileDataManager>(), restest::Kind<g_textureManager>(),
                             restest::Kind<g_textureListManager>(), restest::Kind<g_flverModelManager>(),
                             restest::Kind<g_chrAnimBinderManager>(), restest::Kind<g_chrModelManager>(),
                             restest::Kind<g_objModelManager>()})
    {
    }

    void SetUp() override
    {
        ModelResourceTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. It has to be asked
        // for here before anything below uses what the base should have made.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0));
        ASSERT_TRUE(CParamManager::Create());
        CParamWriter characters;
        characters.AddRow(1, CParamRowBuilder(164).U8(0, 3).S16(4, -1).S16(28, -1).S16(30, -1).Bytes());
        Attach(2, characters);
        CParamWriter objects;
        // The number in the row picks the binder: 1200 is padded to six digits and gives o001200,
        // which is written below. No binder is written for 4242.
        objects.AddRow(5, CParamRowBuilder(20).S32(0, 1200).Bytes());
        objects.AddRow(6, CParamRowBuilder(20).S32(0, 4242).Bytes());
        Attach(13, objects);
        CBinderWriter bar;
        bar.AddEntry(0, "o001200.flver", WriteFlver(MakeFlverSkinnedBar(FlverKindDefinition(0))));
        WriteHostFile("model/obj/o001200.bnd", bar.Build());
        m_registry = NewInHeap<CMenuModelRegistry>(kHeapGameResource);
        ASSERT_NE(m_registry, nullptr);
    }
    void TearDown() override
    {
        // Teardown runs against the order of SetUp: the registry with its views first, then the
        // parameter tables, and last the managers the base class made.
        DeleteInHeap(m_registry);
        CParamManager::Destroy();
        ModelResourceTest::TearDown();
    }
    void Attach(int32_t key, const CParamWriter& writer)
    {
        // The bytes are stored before they are attached, because AttachTable gets a pointer into
        // them. A list never moves its elements when it grows, and the member outlives TearDown,
        // so that pointer holds until the parameter manager is gone.
        m_tables.push_back(writer.Build());
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), key, m_tables.back().data(),
                                                   static_cast<uint32_t>(m_tables.back().size())));
    }
    // A shown object view, updated until its model is made.
    CModelViewBase* ReadyObject()
    {
        const int32_t handle = m_registry->AddObject(5);
        CModelViewBase* view = m_registry->GetView(handle);
        if (view == nullptr)
            return nullptr;
        view->shown = 1;
        // Ten rounds limit the wait, so a model that never loads cannot hang the test. The view is
        // returned even if it is still not ready; callers that depend on the model check its
        // state.
        for (int32_t i = 0; i < 10 && view->GetLoadState() != CModelViewBase::kReady; ++i) {
            m_registry->Update(kFrame);
            RunLoader();
        }
        return view;
    }

    CMenuModelRegistry* m_registry = nullptr;
    std::list<std::vector<uint8_t>> m_tables;
};

TEST_F(MenuModelRegistryTest, ACharacterWaitsATenthOfASecondAndAnObjectOnlyForItsBinder)
{
    CModelViewBase* character = m_registry->GetView(m_registry->AddCharacter(1));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetMotionId(), 5000);
    // The delay adds up over updates: 0.05 s is short of a tenth, and 0.05 + 0.06 = 0.11 s is past
    // it. The next update finds the character ready without RunLoader, as its row names no file to
    // read.
    m_registry->Update(0.05f);
    EXPECT_EQ(character->GetLoadState(), CModelViewBase::kWaiting);
    m_registry->Update(0.06f);
    EXPECT_EQ(character->GetLoadState(), CModelViewBase::kLoading);
    m_registry->Update(kFrame);
    EXPECT_EQ(character->GetLoadState(), CModelViewBase::kReady);

    CModelViewBase* object = m_registry->GetView(m_registry->AddObject(5));
    ASSERT_NE(object, nullptr);
    // An object has no delay and is loading after its first update. The finished read is only
    // noticed by the update after RunLoader, so ready comes with the second one.
    m_registry->Update(kFrame);
    EXPECT_EQ(object->GetLoadState(), CModelViewBase::kLoading);
    EXPECT_EQ(object->GetModel(), nullptr);
    RunLoader();
    m_registry->Update(kFrame);
    EXPECT_EQ(object->GetLoadState(), CModelViewBase::kReady);
    EXPECT_NE(object->GetModel(), nullptr);

    // A binder missing from the disc keeps its view loading.
    CModelViewBase* missing = m_registry->GetView(m_registry->AddObject(6));
    ASSERT_NE(missing, nullptr);
    // Four rounds are twice what the binder on the disc needed above, so a view that could load
    // would be ready by now.
    for (int32_t i = 0; i < 4; ++i) {
        m_registry->Update(kFrame);
        RunLoader();
    }
    EXPECT_NE(missing->GetLoadState(), CModelViewBase::kReady);
}

TEST_F(MenuModelRegistryTest, ViewsDrawInSortKeyOrderWithTheDepthClearedUnderTheFirstOnly)
{
    // The view with the larger key is added first, so drawing in the order of adding would fail
    // the checks below.
    const int32_t later = m_registry->AddCharacter(1);
    const int32_t sooner = m_registry->AddCharacter(1);
    m_registry->GetView(later)->sortKey = 2.0f;
    m_registry->GetView(sooner)->sortKey = 1.0f;
    m_registry->Draw();
    ASSERT_EQ(m_registry->GetDrawnCount(), 2);
    EXPECT_EQ(m_registry->GetDrawn(0), sooner);
    EXPECT_EQ(m_registry->GetDrawn(1), later);
    EXPECT_EQ(m_registry->GetDepthClearedView(), sooner);
}

TEST_F(MenuModelRegistryTest, TheAspectOfTheLastShownViewReachesTheCamera)
{
    CModelViewBase* flat = m_registry->GetView(m_registry->AddCharacter(1));
    ASSERT_NE(flat, nullptr);
    // A new view starts with the screen's own ratio, 480 / 272 = 1.7647059, which is also what the
    // camera holds while no view is shown.
    EXPECT_FLOAT_EQ(flat->GetAspect(), 1.7647059f);
    CModelViewBase* wide = m_registry->GetView(m_registry->AddCharacter(1));
    // Elements 2 and 3 of the rectangle are its width and height: 200 / 100 gives the aspect 2. It
    // reaches the camera only with an update after the view is shown.
    wide->rect[2] = 200.0f;
    wide->rect[3] = 100.0f;
    EXPECT_FLOAT_EQ(wide->GetAspect(), 2.0f);
    m_registry->Update(kFrame);
    EXPECT_FLOAT_EQ(m_registry->GetCamera()->aspect, 480.0f / 272.0f);  // none shown yet
    wide->shown = 1;
    m_registry->Update(kFrame);
    EXPECT_FLOAT_EQ(m_registry->GetCamera()->aspect, 2.0f);
}

TEST_F(MenuModelRegistryTest, AnAttachedViewFollowsItsNodeAndKeepsItsMatrixWhileTheTargetIsNotReady)
{
    CModelViewBase* target = ReadyObject();
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->GetLoadState(), CModelViewBase::kReady);
    CModelViewBase* rider = ReadyObject();
    ASSERT_NE(rider, nullptr);
    rider->attachTarget = static_cast<int32_t>(target->GetHandle());
    rider->attachNode = 1;
    // The target is moved before the update, so the rider has to take over a position that differs
    // from its starting one. Row 3 of the matrix holds the translation.
    target->world(3, 0) = 4.0f;
    m_registry->Update(kFrame);
    Matrix44 node;
    ASSERT_NE(target->GetNodeMatrix(1, &node), 0);
    EXPECT_FLOAT_EQ(rider->world(3, 0), node(3, 0));
    EXPECT_FLOAT_EQ(rider->world(3, 1), node(3, 1));
    // Hidden, the target is not ready: the rider stays where it was.
    const float kept = rider->world(3, 0);
    target->shown = 0;
    // The hidden target is moved from 4 to 9 so that a rider still following it would give itself
    // away.
    target->world(3, 0) = 9.0f;
    m_registry->Update(kFrame);
    EXPECT_FLOAT_EQ(rider->world(3, 0), kept);
}

TEST_F(MenuModelRegistryTest, BadRequestsLeaveNoView)
{
    // Without a controller there is nothing to follow.
    CModelViewBase* object = ReadyObject();
    ASSERT_NE(object, nullptr);
    const int32_t other = m_registry->AddCharacter(1);
    EXPECT_EQ(object->SyncMotion(other), 0);
    EXPECT_EQ(object->SyncMotion(-1), 0);
    // An object has no motion, so its id is -1 where a character starts with 5000. Having none
    // counts as finished.
    EXPECT_EQ(object->GetMotionId(), -1);
    EXPECT_TRUE(object->IsMotionFinished());

    EXPECT_EQ(m_registry->AddCharacter(7), -1);
    EXPECT_EQ(m_registry->AddCharacter(-1), -1);
    EXPECT_EQ(m_registry->AddObject(7), -1);
    // The three refused requests took no place: only the object and the first character are
    // counted.
    EXPECT_EQ(m_registry->CountViews(), 2);
    // Ten more characters bring the count from 2 to 12, which is the limit, and the next one is
    // refused. Removing works once per handle and frees its place, leaving 11.
    for (int32_t i = 2; i < 12; ++i)
        EXPECT_NE(m_registry->AddCharacter(1), -1);
    EXPECT_EQ(m_registry->AddCharacter(1), -1);
    EXPECT_EQ(m_registry->CountViews(), 12);
    EXPECT_EQ(m_registry->Remove(other), 1);
    EXPECT_EQ(m_registry->Remove(other), 0);
    EXPECT_EQ(m_registry->CountViews(), 11);
}

}  // namespace

#include "chr/parts/PartsTestSupport.h"

#include "chr/parts/HoldablePart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using chrtest::PartsTest;

class ItemObjectManagerTest : public PartsTest
{
protected:
    static CItemObjectManager& Items() { return *GetItemObjectManager(); }
};

TEST_F(ItemObjectManagerTest, HandsOutObjectsInIndexOrderAndReleasedOnesLast)
{
    int32_t handles[4];
    for (int32_t i = 0; i < 4; ++i) {
        handles[i] = Items().Acquire();
        EXPECT_EQ(HandleKind(uint32_t(handles[i])), kHandleKindItemObject) << i;
        EXPECT_EQ(HandleGeneration(uint32_t(handles[i])), 0u) << i;
        EXPECT_EQ(HandleIndex(uint32_t(handles[i])), uint32_t(i)) << i;
    }
    // Object 1 goes to the front of the free list: object 4 comes next.
    const CItemObject* one = Items().Find(handles[1]);
    EXPECT_EQ(Items().Release(handles[1]), 1);
    const int32_t next = Items().Acquire();
    EXPECT_NE(Items().Find(next), one);
    EXPECT_EQ(HandleIndex(uint32_t(next)), 4u);
    // A second release of a stale handle changes nothing.
    const uint32_t liveBefore = Items().GetLiveCount();
    EXPECT_EQ(Items().Release(handles[1]), 1);
    EXPECT_EQ(Items().GetLiveCount(), liveBefore);
    EXPECT_EQ(Items().Find(handles[1]), nullptr);
    // Every object out: the 65th is refused; slot 1's next handle has moved
    // on a generation.
    int32_t slotOne = -1;
    while (Items().GetFreeCount() > 0) {
        const int32_t h = Items().Acquire();
        if (HandleIndex(uint32_t(h)) == 1)
            slotOne = h;
    }
    EXPECT_EQ(Items().Acquire(), -1);
    ASSERT_NE(slotOne, -1);
    EXPECT_EQ(HandleGeneration(uint32_t(slotOne)), 1u);
    // Shutdown gives every object back.
    Items().Shutdown();
    EXPECT_EQ(Items().Find(handles[0]), nullptr);
    ASSERT_TRUE(Items().Init());
    EXPECT_EQ(Items().GetFreeCount(), CItemObjectManager::kItemObjectCount);
}

TEST_F(ItemObjectManagerTest, BindsOnlyFreeTargetsAndPlacesWhatItHolds)
{
    CVillager* cat = Villager();
    ASSERT_NE(cat, nullptr);
    const int32_t target = Handle(cat);
    CItemObject* first = Items().Find(Items().Acquire());
    CItemObject* second = Items().Find(Items().Acquire());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->AttachCarried(0x01000003, kHeldKindMapObject), 0);
    EXPECT_EQ(first->AttachHeld(target, kHeldKindCharacter), 1);
    EXPECT_EQ(cat->GetComponents()->GetHoldable()->GetState(), CHoldablePart::kLifted);
    EXPECT_FALSE(IsHandleTargetFree(target, kHeldKindCharacter));
    // Another holder cannot take what one lifts.
    EXPECT_EQ(second->AttachHeld(target, kHeldKindCharacter), 0);
    EXPECT_EQ(second->AttachCarried(target, kHeldKindCharacter), 0);
    EXPECT_EQ(second->GetHeldHandle(), -1);

    // The update moves the held cat to the transform and its heading.
    Matrix44 at;
    const float heading = std::numbers::pi_v<float> / 2.0f;
    at(0, 0) = std::cos(heading);
    at(0, 2) = -std::sin(heading);
    at(2, 0) = std::sin(heading);
    at(2, 2) = std::cos(heading);
    at(3, 0) = 4.0f;
    at(3, 1) = 2.0f;
    at(3, 2) = -1.0f;
    first->SetTransform(at);
    Items().Update(0.0f);
    const CCharacterStatus& status = *cat->GetRef()->GetStatus();
    EXPECT_FLOAT_EQ(status.position[0], 4.0f);
    EXPECT_FLOAT_EQ(status.position[1], 2.0f);
    EXPECT_FLOAT_EQ(status.position[2], -1.0f);
    EXPECT_NEAR(status.rotation[1], heading, 1e-5f);
    // Detached, or its target gone, an object moves nothing.
    EXPECT_EQ(first->Detach(), target);
    at(3, 0) = 9.0f;
    first->SetTransform(at);
    Items().Update(0.0f);
    EXPECT_FLOAT_EQ(status.position[0], 4.0f);
    // Things that do not exist and other kinds are free.
    EXPECT_TRUE(IsHandleTargetFree(target + 0x10000, kHeldKindCharacter));
    EXPECT_TRUE(IsHandleTargetFree(0x01000003, kHeldKindMapObject));
    EXPECT_TRUE(IsHandleTargetFree(0x05000003, 5));
}

}  // namespace

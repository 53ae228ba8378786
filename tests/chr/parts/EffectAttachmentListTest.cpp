/*
 * Runs a villager's own attachment list against live effect and item object managers and checks
 * which entries survive, and in what order. The fixture registers effect 20 as a lasting one, so a
 * spawned effect ends only when a test stops it. One test steps the managers and the list by hand;
 * the other uses made-up handles and never updates the list, so only adding and removing are at
 * work.
 */
#include "chr/parts/PartsTestSupport.h"

#include "chr/parts/EffectAttachmentList.h"
#include "graphics/GameModel.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxTestEffects.h"

#include <gtest/gtest.h>

namespace {

using chrtest::PartsTest;

class EffectAttachmentListTest : public PartsTest
{
protected:
    void SetUp() override
    {
        PartsTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop itself.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CreateSfxManager());
        AddLastingEffect(GetSfxManager()->GetBinder(), 20);
        m_cat = Villager();
        ASSERT_NE(m_cat, nullptr);
        m_list = m_cat->GetComponents()->GetAttachmentList();
    }
    void TearDown() override
    {
        // Characters go while the effect manager still exists, because they may stop effects they
        // hold.
        CCharacterManager::Destroy();
        DestroySfxManager();
        PartsTest::TearDown();
    }
    int32_t Spawn() { return int32_t(GetSfxManager()->SpawnAtMatrixFlagged(20, Matrix44{})); }

    CVillager* m_cat = nullptr;
    CEffectAttachmentList* m_list = nullptr;
};

TEST_F(EffectAttachmentListTest, EndedThingsLeaveAndTheOthersKeepTheirOrderAndPlace)
{
    const int32_t ending = Spawn();
    const int32_t staying = Spawn();
    const int32_t item = GetItemObjectManager()->Acquire();
    ASSERT_EQ(m_list->Add({-1, kAttachedEffect, ending}), 1);
    m_list->Add({-1, 0, 77});
    m_list->Add({-1, kAttachedEffect, staying});
    m_list->Add({-1, kAttachedItemObject, item});
    m_list->Add({-1, 3, 78});
    GetSfxManager()->Stop(SfxHandle(ending));
    // Stop alone does not end the effect; this update does, and the list then finds it gone.
    GetSfxManager()->Update(1.0f / 30);
    // The model moves: what follows it is moved there; kinds 0 and 3 stay.
    m_cat->GetComponents()->GetBodyModel()->GetWorldMatrix()(3, 0) = 6.0f;
    m_list->Update(0.0f);
    ASSERT_EQ(m_list->GetCount(), 4u);
    // The first of five entries left, so the rest each moved down one index.
    EXPECT_EQ(m_list->GetEntry(0).handle, 77);
    EXPECT_EQ(m_list->GetEntry(1).handle, staying);
    EXPECT_EQ(m_list->GetEntry(2).handle, item);
    EXPECT_EQ(m_list->GetEntry(3).handle, 78);
    EXPECT_FLOAT_EQ(GetItemObjectManager()->Find(item)->GetTransform()(3, 0), 6.0f);
    const CSfxInstance* effect = GetSfxManager()->GetPlayer(0)->Find(SfxHandle(staying));
    ASSERT_NE(effect, nullptr);
    // A released item object leaves too.
    GetItemObjectManager()->Release(item);
    m_list->Update(0.0f);
    EXPECT_EQ(m_list->GetCount(), 3u);
}

TEST_F(EffectAttachmentListTest, RemoveMatchesTheNodeRemoveByHandleDoesNot)
{
    m_list->Add({26, kAttachedEffect, 5});
    m_list->Add({30, kAttachedEffect, 5});
    // Handle and kind match both entries, but node 27 matches neither.
    m_list->Remove(27, 5, kAttachedEffect);
    EXPECT_EQ(m_list->GetCount(), 2u);
    m_list->Remove(26, 5, kAttachedEffect);
    ASSERT_EQ(m_list->GetCount(), 1u);
    EXPECT_EQ(m_list->GetEntry(0).node, 30);
    m_list->Add({26, kAttachedItemObject, 5});
    // Node 30 goes without being named; the item object with the same handle 5 stays because its
    // kind differs.
    m_list->RemoveByHandle(5, kAttachedEffect);
    ASSERT_EQ(m_list->GetCount(), 1u);
    EXPECT_EQ(m_list->GetEntry(0).kind, kAttachedItemObject);
    // A 33rd entry is not kept, and says so.
    for (uint32_t i = 1; i < CEffectAttachmentList::kCapacity; ++i)
        ASSERT_EQ(m_list->Add({-1, 0, int32_t(i)}), 1);
    // One entry was left and the loop added 31, which fills all 32.
    EXPECT_EQ(m_list->Add({-1, 0, 99}), 0);
    EXPECT_EQ(m_list->GetCount(), CEffectAttachmentList::kCapacity);
}

}  // namespace

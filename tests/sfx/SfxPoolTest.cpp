/*
 * Exercises the particle pool, the list inside one particle block, and the functions that turn
 * fall and drag curves into motion. The pool tests reach blocks through handles, because a handle
 * must stop working once its block is freed, even when the same memory is handed out again. They
 * run on the fixture's heaps and share the one pool behind GetSfxPool, so each ends by destroying
 * it. The curve tests need no heap: they write a tiny effect source and read its tracks.
 */
#include "SfxTestHeaps.h"

#include "foundation/memory/Heap.h"

#include "sfx/SfxElement.h"
#include "sfx/SfxMotionCurves.h"
#include "sfx/SfxParamFixup.h"
#include "sfx/SfxPool.h"
#include "sfx/SfxWriter.h"

#include <cmath>
#include <vector>

namespace {

using SfxPoolTest = SfxTestHeaps;

// Takes all 32 blocks first, so that a block freed later is the sole one the pool can hand out
// next; that is what lets the test expect the same pointer under a new handle.
TEST_F(SfxPoolTest, TheVillagePoolHandsOutThirtyTwoBlocks)
{
    CSfxPool& pool = GetSfxPool();
    ASSERT_TRUE(pool.Create(32));
    std::vector<SfxPoolHandle> handles;
    for (int32_t i = 0; i < 32; ++i) {
        handles.push_back(pool.AllocBlock());
        ASSERT_NE(pool.ResolveBlock(handles.back()), nullptr) << i;
    }
    EXPECT_EQ(pool.AllocBlock(), 0u);  // the 33rd system goes without
    // A block given back and handed on is not reached through the old handle.
    const SfxPoolHandle old = handles[5];
    CSfxParticleBlock* block = pool.ResolveBlock(old);
    // A particle is left in the block so that the later IsEmpty check shows the pool clears a
    // reused block.
    block->Add();
    pool.FreeBlock(old);
    EXPECT_EQ(pool.ResolveBlock(old), nullptr);
    const SfxPoolHandle next = pool.AllocBlock();
    EXPECT_EQ(pool.ResolveBlock(next), block);
    EXPECT_TRUE(block->IsEmpty());
    EXPECT_EQ(pool.ResolveBlock(old), nullptr);
    // The block now belongs to next; freeing through the old handle must not take it away from
    // there.
    pool.FreeBlock(old);  // ignored
    EXPECT_EQ(pool.ResolveBlock(next), block);
    pool.Destroy();
    EXPECT_EQ(pool.ResolveBlock(next), nullptr);
}

TEST_F(SfxPoolTest, ANewPoolStartsEmptyFromFreshSlots)
{
    CSfxPool& pool = GetSfxPool();
    ASSERT_TRUE(pool.Create(4));
    // Every block gets a particle, so leftovers would show if the next pool took over old
    // contents.
    for (int32_t i = 0; i < 4; ++i)
        pool.ResolveBlock(pool.AllocBlock())->Add();
    // Measured while the pool of 4 still exists: the pool of 8 must use more even after the
    // smaller one has been given back.
    const uint32_t used = GetHeap(kHeapGameResource)->GetUsedSize();
    ASSERT_TRUE(pool.Create(8));  // the pool of 4 goes first
    EXPECT_EQ(pool.GetBlockCount(), 8);
    EXPECT_GT(GetHeap(kHeapGameResource)->GetUsedSize(), used);
    const SfxPoolHandle first = pool.AllocBlock();
    // The low 16 bits are 0 for the first block. As a whole handle of 0 means no block, the upper
    // bits have to tell the two apart.
    EXPECT_EQ(first & 0xFFFFu, 0u);
    for (int32_t i = 1; i < 8; ++i)
        EXPECT_TRUE(pool.ResolveBlock(pool.AllocBlock())->IsEmpty());
    EXPECT_TRUE(pool.ResolveBlock(first)->IsEmpty());
    pool.Destroy();
    EXPECT_EQ(pool.AllocBlock(), 0u);  // no pool: no block
    pool.Destroy();
}

TEST_F(SfxPoolTest, ABlockListsItsParticlesOldestFirstUpToThirtyTwo)
{
    CSfxParticleBlock block;
    std::vector<SfxParticle*> added;
    for (int32_t i = 0; i < CSfxParticleBlock::kCapacity; ++i) {
        added.push_back(block.Add());
        ASSERT_NE(added.back(), nullptr);
        added.back()->age = float(i);
    }
    EXPECT_EQ(block.Add(), nullptr);
    // Remove returns the node after the removed one, so a caller can drop particles while walking
    // the list.
    EXPECT_EQ(block.Remove(added[0]), added[1]);
    SfxParticle* last = block.Add();  // the freed node, at the end
    ASSERT_NE(last, nullptr);
    last->age = 99;
    std::vector<float> ages;
    for (SfxParticle* p = block.GetFirst(); p != nullptr; p = p->next)
        ages.push_back(p->age);
    // Age 0 was removed, so the list runs from 1 to kCapacity - 1 and ends with 99: the reused
    // node goes by when it was added, not by its place in memory.
    std::vector<float> expected;
    for (int32_t i = 1; i < CSfxParticleBlock::kCapacity; ++i)
        expected.push_back(float(i));
    expected.push_back(99);
    EXPECT_EQ(ages, expected);
    EXPECT_EQ(block.GetCount(), CSfxParticleBlock::kCapacity);
    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
}

// The fall (116) and drag (132) tracks of a sprite record, constant.
struct Curves
{
    // Keeps the written bytes alive as long as the tracks read from them.
    std::vector<uint8_t> file;
    SfxKeyTrack fall, drag;
};

// Writes one key for each track, which makes the curve the same at any age. The sprite is record
// 1, since the root before it is record 0.
Curves Constant(float fall, float drag)
{
    Curves c;
    std::string error;
    c.file = sfx::WriteSource("record root\nrecord sprite\ntrack fall 0 0 " + std::to_string(fall) +
                                  "\ntrack drag 0 0 " + std::to_string(drag) + "\n",
                              &error);
    EXPECT_TRUE(SfxParamFixup(c.file.data(), uint32_t(c.file.size())));
    const SfxRecord r = SfxParamRecord(c.file.data(), uint32_t(c.file.size()), 1);
    c.fall = r.Track(116);
    c.drag = r.Track(132);
    return c;
}

TEST(SfxMotionCurvesTest, ElementDragShortensTheSpeedBySumsThatGrow)
{
    SfxEffectContext effect;
    const float g = 1.0f / 30;
    // Zero or negative drag must leave both speed and sum alone; a negative value may not speed
    // the element up.
    for (float none : {0.0f, -2.0f}) {
        const Curves c = Constant(0, none);
        SfxMotionState m;
        m.velocityA = Vector4{3, 0, 4, 0};
        SfxApplyDrag(m, c.drag, effect, g, 0);
        EXPECT_EQ(m.velocityA.x, 3.0f);
        EXPECT_EQ(m.dragSum, 0.0f);
    }
    const Curves c = Constant(0, 6);
    SfxMotionState m;
    m.velocityA = Vector4{3, 0, 4, 0};
    for (int32_t k = 1; k <= 8; ++k) {
        SfxApplyDrag(m, c.drag, effect, g, 0);
        // Each step adds 6/30 = 0.2 to the sum and then takes the whole sum off the speed: 5, 4.8,
        // 4.4, 3.8 and so on. After k steps the loss is 0.2 * k(k+1)/2, which passes 5 at k = 7.
        const float expected = std::max(0.0f, 5.0f - 6.0f / 30 * float(k * (k + 1) / 2));
        EXPECT_NEAR(SfxLength3(m.velocityA), expected, 1e-4f) << k;
    }
    EXPECT_EQ(SfxLength3(m.velocityA), 0.0f);  // stopped dead, not reversed
    // The drag track serves here as a fall curve of 6, giving -6/30 = -0.2 in one step.
    SfxApplyFall(m, c.drag, effect, g, 0);
    EXPECT_NEAR(m.velocityB.y, -0.2f, 1e-6f);
}

TEST(SfxMotionCurvesTest, ParticleFallPlainAndScaledByTheStep)
{
    SfxEffectContext effect;
    const Curves c = Constant(2, 0);
    SfxParticle plain{}, scaled{};
    // The plain form takes the curve value off the fall speed whole, the scaled one takes a
    // thirtieth of it.
    SfxParticleFallDrag(plain, c.fall, c.drag, effect, 1.0f, 0);
    SfxParticleFallDragScaled(scaled, c.fall, c.drag, effect, 1.0f, 0);
    EXPECT_EQ(plain.fallSpeed, -2.0f);
    EXPECT_NEAR(scaled.fallSpeed, -2.0f / 30, 1e-6f);
    SfxParticle still{};
    still.velocity[0] = 3;
    // Three frames at a thirtieth of a second each: 3 * 3/30 = 0.3.
    SfxMoveParticle(still, 3.0f);
    EXPECT_NEAR(still.position[0], 0.3f, 1e-6f);
    EXPECT_EQ(still.position[1], 0.0f);  // no fall speed, no fall
}

}  // namespace

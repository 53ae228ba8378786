/*
 * Exercises a table that names objects with 32-bit handles, over a heap built anew for each test.
 * A handle packs the table's kind into the top 8 bits, a generation into the next 8 and the slot
 * index into the low 16. An added item carries its own handle, so Remove can start from the item
 * while Lookup and RemoveByHandle start from the number. The resolver test goes one level up,
 * where a handle's kind selects a registered table and the function that writes an item's
 * position.
 */
#include "app/handle/HandleTable.h"

#include <gtest/gtest.h>

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/FixedVector.h"

namespace {

struct Entity : CHandleItem
{
    float position[3] = {1.0f, 2.0f, 3.0f};
};

// A heap manager with one heap under the root.
class HandleTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CFixedVector<HeapConfigEntry> entries(m_entries, 4);
        HeapConfig config(kHeapTypeStandard);
        config.AttachEntries(&entries);
        config.AddTypedHeap(0, kHeapTypeRoot, 1u << 20, 16, "Root", 0);
        // This is 512 KiB out of the 1 MiB root. The exhausted table below relies on it being too
        // small for a table of kMaxCount slots.
        config.AddHeap(kHeapSystem, 512u << 10, 16, "System", 0);
        CHeapManager* manager = CreateHeapManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->Build(config)) << manager->GetBuildError();
        heap = GetHeap(kHeapSystem);
        ASSERT_NE(heap, nullptr);
        // Taken after the build, so the heap's own bookkeeping is not counted when a test checks
        // that its memory came back.
        usedBefore = heap->GetUsedSize();
    }
    // The tables are locals of the test bodies, so their destructors have run before the heap they
    // used goes away here.
    void TearDown() override { DestroyHeapManager(); }

    HeapConfigEntry m_entries[4] = {};
    CHeap* heap = nullptr;
    uint32_t usedBefore = 0;
};

TEST_F(HandleTableTest, FullTableRefusesAndNullIsRefused)
{
    CHandleTable table;
    ASSERT_TRUE(table.Create(3, heap, 4));
    Entity entities[4];
    for (uint32_t i = 0; i < 3; ++i) {
        const EntityHandle handle = table.Add(&entities[i]);
        // The shift binds tighter than the or: kind 4, generation 0 and index i give 0x04000000,
        // 0x04000001 and 0x04000002.
        EXPECT_EQ(handle, 4u << 24 | i);
        EXPECT_EQ(entities[i].GetHandle(), handle);
        EXPECT_EQ(table.Lookup(handle), &entities[i]);
    }
    EXPECT_EQ(table.FindFreeSlot(), -1);
    EXPECT_EQ(table.Add(&entities[3]), kNoHandle);
    // The refused item still holds kNoHandle, so Remove has no slot to go by.
    EXPECT_EQ(entities[3].GetHandle(), kNoHandle);
    EXPECT_FALSE(table.Remove(&entities[3]));
    EXPECT_EQ(table.Add(nullptr), kNoHandle);
    EXPECT_FALSE(table.Remove(nullptr));
}

TEST_F(HandleTableTest, ReuseGivesTheNextGenerationAndTheOldHandleFindsNothing)
{
    CHandleTable table;
    ASSERT_TRUE(table.Create(1, heap, 7));
    Entity first;
    Entity second;
    const EntityHandle old = table.Add(&first);
    EXPECT_EQ(HandleKind(old), 7u);
    EXPECT_EQ(HandleGeneration(old), 0u);
    EXPECT_EQ(HandleIndex(old), 0u);
    ASSERT_TRUE(table.Remove(&first));
    EXPECT_EQ(table.Lookup(old), nullptr);
    EXPECT_FALSE(table.Remove(&first));  // already gone

    const EntityHandle next = table.Add(&second);
    // Slot 0 again, but one generation on: 0x07010000 against the old 0x07000000. That difference
    // is what makes the old handle find nothing.
    EXPECT_EQ(next, 7u << 24 | 1u << 16);
    EXPECT_EQ(table.Lookup(old), nullptr);
    EXPECT_EQ(table.Lookup(next), &second);
    EXPECT_FALSE(table.Remove(&first));  // its handle names the slot but the slot holds another
    EXPECT_EQ(table.Lookup(next), &second);
}

TEST_F(HandleTableTest, GenerationWrapsAfter256Reuses)
{
    CHandleTable table;
    ASSERT_TRUE(table.Create(1, heap, 2));
    Entity entity;
    const EntityHandle original = table.Add(&entity);
    // The generation has 8 bits: reuse 255 gives 255 and reuse 256 gives 0, which repeats the
    // first handle exactly.
    for (int reuse = 1; reuse <= 256; ++reuse) {
        ASSERT_TRUE(table.Remove(&entity));
        const EntityHandle handle = table.Add(&entity);
        ASSERT_EQ(HandleGeneration(handle), static_cast<uint32_t>(reuse % 256));
        ASSERT_EQ(HandleKind(handle), 2u);
    }
    EXPECT_EQ(entity.GetHandle(), original);
    EXPECT_EQ(table.Lookup(original), &entity);  // the old name is alive again
}

TEST_F(HandleTableTest, FreedSlotsAreReusedAsLateAsPossible)
{
    CHandleTable table;
    ASSERT_TRUE(table.Create(3, heap, 1));
    Entity a, b, c, d;
    table.Add(&a);
    table.Add(&b);
    ASSERT_TRUE(table.Remove(&a));
    // Slot 0 is free again, yet the unused slot 2 is taken first. This puts off the moment when a
    // freed index comes back.
    EXPECT_EQ(HandleIndex(table.Add(&c)), 2u);
    EXPECT_EQ(table.Add(&d), 1u << 24 | 1u << 16 | 0u);  // wrapped round to slot 0
}

TEST_F(HandleTableTest, RemoveByHandleFreesWhateverTheSlotHolds)
{
    CHandleTable table;
    ASSERT_TRUE(table.Create(2, heap, 9));
    Entity first, second;
    const EntityHandle stale = table.Add(&first);
    table.Add(&second);
    table.Remove(&first);
    Entity third;
    const EntityHandle current = table.Add(&third);
    ASSERT_EQ(HandleIndex(current), 0u);
    ASSERT_EQ(HandleGeneration(current), 1u);

    // Kind and index are checked here but the generation is not, so 0x09000000 frees the slot that
    // now holds 0x09010000. The slot's next generation comes from the handle passed in: 0 + 1 = 1.
    EXPECT_TRUE(table.RemoveByHandle(stale));
    EXPECT_EQ(table.Lookup(current), nullptr);
    EXPECT_EQ(HandleGeneration(table.GetSlotHandle(0)), 1u);  // taken from the stale handle

    EXPECT_FALSE(table.RemoveByHandle(9u << 24 | 2u));  // index == count
    EXPECT_FALSE(table.RemoveByHandle(kNoHandle));
    EXPECT_FALSE(table.RemoveByHandle(5u << 24 | 1u));  // another table's handle
    EXPECT_EQ(table.Lookup(second.GetHandle()), &second);
}

TEST_F(HandleTableTest, LookupRefusesOutOfRangeAndFreeSlots)
{
    CHandleTable table;
    ASSERT_TRUE(table.Create(2, heap, 3));
    Entity entity;
    table.Add(&entity);
    EXPECT_EQ(table.Lookup(3u << 24 | 2u), nullptr);
    // Generation 0 is what slot 1 would give on its first Add, so nothing but the empty slot can
    // refuse this handle.
    EXPECT_EQ(table.Lookup(3u << 24 | 1u), nullptr);
    EXPECT_EQ(table.Lookup(kNoHandle), nullptr);
    EXPECT_EQ(table.Lookup(4u << 24), nullptr);  // right slot, wrong kind
    EXPECT_EQ(table.LookupAs<Entity>(entity.GetHandle()), &entity);
}

TEST_F(HandleTableTest, EmptyAndRefusedTables)
{
    CHandleTable unmade;
    Entity entity;
    EXPECT_EQ(unmade.Add(&entity), kNoHandle);
    EXPECT_EQ(unmade.Lookup(0), nullptr);
    EXPECT_FALSE(unmade.RemoveByHandle(0));

    CHandleTable empty;
    EXPECT_TRUE(empty.Create(0, heap, 1));
    EXPECT_EQ(empty.Add(&entity), kNoHandle);

    CHandleTable tooLarge;
    EXPECT_FALSE(tooLarge.Create(CHandleTable::kMaxCount + 1, heap, 1));
    EXPECT_FALSE(tooLarge.Create(4, nullptr, 1));
    // A refused Create leaves a table of no slots, not one of the size asked for.
    EXPECT_EQ(tooLarge.GetCount(), 0u);

    CHandleTable exhausted;
    EXPECT_FALSE(exhausted.Create(CHandleTable::kMaxCount, heap, 1));  // 768 KiB does not fit in 512
    EXPECT_EQ(exhausted.GetCount(), 0u);
    EXPECT_EQ(heap->GetUsedSize(), usedBefore);
}

TEST_F(HandleTableTest, DestructionGivesTheArraysBack)
{
    {
        // The inner block ends the table's life before the final size check.
        CHandleTable table;
        ASSERT_TRUE(table.Create(64, heap, 1));
        EXPECT_GT(heap->GetUsedSize(), usedBefore);
        ASSERT_TRUE(table.Create(96, heap, 1));  // the first arrays go back before the new ones
    }
    EXPECT_EQ(heap->GetUsedSize(), usedBefore);
}

// The cast is unchecked, so a table registered with this function must hold nothing but Entity
// items.
void WritePosition(const CHandleItem* item, float* out)
{
    const Entity* entity = static_cast<const Entity*>(item);
    for (int i = 0; i < 3; ++i)
        out[i] = entity->position[i];
}

TEST_F(HandleTableTest, ResolversGoThroughTheRegisteredOwners)
{
    CHandleTable characters;
    ASSERT_TRUE(characters.Create(4, heap, kHandleKindCharacter));
    Entity cat;
    const EntityHandle handle = characters.Add(&cat);
    float position[3] = {0, 0, 0};
    EXPECT_EQ(ResolveHandle(handle), nullptr);  // no owner yet
    EXPECT_FALSE(GetHandlePosition(position, handle));

    RegisterHandleOwner(kHandleKindCharacter, &characters, WritePosition);
    EXPECT_EQ(ResolveHandle(handle), &cat);
    EXPECT_TRUE(IsHandleValid(handle));
    ASSERT_TRUE(GetHandlePosition(position, handle));
    EXPECT_EQ(position[2], 3.0f);

    characters.Remove(&cat);
    EXPECT_FALSE(IsHandleValid(handle));
    // A marker: a failed call must leave the caller's array as it was.
    position[0] = -1;
    EXPECT_FALSE(GetHandlePosition(position, handle));
    EXPECT_EQ(position[0], -1);

    // Kind 3 has no owner the resolvers know, and 0 and 8+ are never looked at.
    CHandleTable parts;
    ASSERT_TRUE(parts.Create(1, heap, 3));
    Entity part;
    const EntityHandle partHandle = parts.Add(&part);
    RegisterHandleOwner(3, &parts, WritePosition);
    EXPECT_EQ(ResolveHandle(partHandle), nullptr);
    EXPECT_EQ(ResolveHandle(0x00FFFFFFu), nullptr);
    EXPECT_EQ(ResolveHandle(0x08000000u), nullptr);

    UnregisterHandleOwner(kHandleKindCharacter);
    // The cat is live in its table again, so the resolver's null comes from the missing owner
    // alone.
    const EntityHandle again = characters.Add(&cat);
    EXPECT_EQ(ResolveHandle(again), nullptr);
}

}  // namespace

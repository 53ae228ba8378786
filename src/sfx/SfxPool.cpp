/*
 * Provides particle blocks from one heap allocation and names them by generation-checked handles.
 * Each block keeps its particles in a linked list over its own storage. Create must succeed before
 * AllocBlock can give a usable handle; users then go through ResolveBlock, and FreeBlock or
 * Destroy makes the handle stop resolving.
 */
#include "sfx/SfxPool.h"

#include "foundation/memory/HeapAlloc.h"

#include <cstring>
#include <new>

namespace {

CSfxPool s_pool;

}  // namespace

CSfxPool& GetSfxPool() { return s_pool; }

CSfxParticleBlock::CSfxParticleBlock() { m_nodes.Init(m_storage, sizeof m_storage, sizeof(SfxParticle)); }

SfxParticle* CSfxParticleBlock::Add()
{
    auto* particle = static_cast<SfxParticle*>(m_nodes.Alloc());
    if (particle == nullptr)
        return nullptr;
    // A reused node still holds its old particle. Zeroing also makes next null, which the new tail
    // needs.
    std::memset(particle, 0, sizeof *particle);
    particle->previous = m_tail;
    if (m_tail != nullptr)
        m_tail->next = particle;
    else
        m_head = particle;
    m_tail = particle;
    return particle;
}

SfxParticle* CSfxParticleBlock::Remove(SfxParticle* particle)
{
    if (particle == nullptr)
        return nullptr;
    // Taken before the node is freed, so a caller can remove particles while walking the list.
    SfxParticle* next = particle->next;
    if (particle->previous != nullptr)
        particle->previous->next = next;
    else
        m_head = next;
    if (next != nullptr)
        next->previous = particle->previous;
    else
        m_tail = particle->previous;
    m_nodes.Free(particle);
    return next;
}

void CSfxParticleBlock::Clear()
{
    while (m_head != nullptr)
        Remove(m_head);
}

bool CSfxPool::Create(int32_t blockCount)
{
    Destroy();
    if (blockCount <= 0)
        return false;
    void* block = AllocFromHeap(sizeof(CSfxParticleBlock) * static_cast<size_t>(blockCount), kHeapGameResource);
    if (block == nullptr)
        return false;
    auto* blocks = static_cast<CSfxParticleBlock*>(block);
    for (int32_t i = 0; i < blockCount; ++i)
        ::new (&blocks[i]) CSfxParticleBlock();
    m_blocks = blocks;
    m_blockCount = blockCount;
    m_slotCount = 0;
    m_freeCount = 0;
    return true;
}

void CSfxPool::Destroy()
{
    // Runs even without blocks, since a refused AllocBlock also uses up slots. m_generation keeps
    // counting, so handles of the old pool do not match the first ones of a new pool.
    for (int32_t i = 0; i < m_slotCount; ++i)
        m_generations[i] = 0;
    m_slotCount = 0;
    m_freeCount = 0;
    if (m_blocks == nullptr)
        return;
    // The array was built with placement new in raw heap memory, so each destructor is called by
    // hand before the memory goes back.
    for (int32_t i = 0; i < m_blockCount; ++i)
        m_blocks[i].~CSfxParticleBlock();
    FreeToOwnerHeap(m_blocks);
    m_blocks = nullptr;
    m_blockCount = 0;
}

SfxPoolHandle CSfxPool::AllocBlock()
{
    int32_t index;
    if (m_freeCount > 0) {
        index = m_freeIndices[--m_freeCount];
    } else {
        if (m_slotCount >= kSlotCount)
            return 0;
        index = m_slotCount++;
    }
    m_generation = m_generation >= 0x7FFF ? 1 : m_generation + 1;
    m_generations[index] = m_generation;
    // With 32 blocks all held, the next request takes slot 32 and gets 0. No handle names that
    // slot, so it never reaches the free list, and the following request takes slot 33.
    if (index >= m_blockCount)
        return 0;
    m_blocks[index].Clear();
    // Generation 7 and block 2 give 0x00070002. Generations start at 1, so a valid handle is never
    // 0.
    return static_cast<SfxPoolHandle>(m_generation) << 16 | static_cast<SfxPoolHandle>(index);
}

CSfxParticleBlock* CSfxPool::ResolveBlock(SfxPoolHandle handle) const
{
    if (handle == 0 || (handle & 0x80000000u) != 0)
        return nullptr;
    const int32_t index = static_cast<int32_t>(handle & 0xFFFFu);
    const int32_t generation = static_cast<int32_t>(handle >> 16 & 0x7FFFu);
    // Slot and block share one index, so it must lie inside both the used slots and the blocks.
    if (index >= m_slotCount || m_generations[index] != generation || index >= m_blockCount)
        return nullptr;
    return &m_blocks[index];
}

void CSfxPool::FreeBlock(SfxPoolHandle handle)
{
    CSfxParticleBlock* block = ResolveBlock(handle);
    if (block == nullptr)
        return;
    block->Clear();
    const int32_t index = static_cast<int32_t>(handle & 0xFFFFu);
    // Clearing the generation makes a second FreeBlock with this handle do nothing, so the index
    // is listed as free only once.
    m_generations[index] = 0;
    m_freeIndices[m_freeCount++] = index;
}

#pragma once

#include "foundation/memory/BlockPool.h"

#include <cstdint>

// One particle of a particle system's swarm, a node of its block's list.
struct SfxParticle
{
    float position[3];
    float velocity[3];
    float fallSpeed;
    float dragSum;
    float roll;
    float widthFactor;
    float heightFactor;
    float cellU, cellV, cellWidth, cellHeight;
    int32_t firstCell;
    float age;
    SfxParticle* previous;
    SfxParticle* next;
};

// Up to 32 particles in their own node pool, listed in the order they were
// added (oldest first).
class CSfxParticleBlock
{
public:
    static constexpr int32_t kCapacity = 32;

    CSfxParticleBlock();
    CSfxParticleBlock(const CSfxParticleBlock&) = delete;
    CSfxParticleBlock& operator=(const CSfxParticleBlock&) = delete;
    virtual ~CSfxParticleBlock() { Clear(); }

    // A zeroed particle appended at the end; null when the block is full.
    SfxParticle* Add();
    // Unlinks the particle and gives it back; answers the one after it.
    SfxParticle* Remove(SfxParticle* particle);
    void Clear();
    SfxParticle* GetFirst() const { return m_head; }
    int32_t GetCount() const { return static_cast<int32_t>(m_nodes.GetUsedCount()); }
    bool IsEmpty() const { return m_head == nullptr; }

private:
    CBlockPool m_nodes;
    SfxParticle m_storage[kCapacity];
    SfxParticle* m_head = nullptr;
    SfxParticle* m_tail = nullptr;
};

// Names a block: bits 0-15 its index, bits 16-30 a generation (1..32,767)
// from the pool's own counter; 0 names nothing.
using SfxPoolHandle = uint32_t;

// The particle systems' blocks: N of them while a scene holds a pool (32 in
// the village, 64 in quest fields and the race), each named by a handle
// that resolves only while its system holds the block, so a block given to
// another system is never reached through an old handle. Handles come from
// a table of 1,024 slots reused last-freed-first; a request past the N
// blocks takes a slot that finds no block (refused), not handed out again
// until the pool is destroyed.
class CSfxPool
{
public:
    static constexpr int32_t kSlotCount = 1024;

    CSfxPool() = default;
    CSfxPool(const CSfxPool&) = delete;
    CSfxPool& operator=(const CSfxPool&) = delete;
    // Gives nothing back: the blocks go with Destroy (the scenes' switches
    // and the effect manager's teardown), while their heap still exists.
    ~CSfxPool() = default;

    // N empty blocks from the game-resource heap (a pool already made is
    // destroyed first); false, no blocks, when they cannot be had.
    bool Create(int32_t blockCount);
    // Every block emptied and freed; nothing without blocks.
    void Destroy();
    // An emptied block; the empty handle without a free one.
    SfxPoolHandle AllocBlock();
    // Empties the block and frees its slot; an unresolved handle is ignored.
    void FreeBlock(SfxPoolHandle handle);
    CSfxParticleBlock* ResolveBlock(SfxPoolHandle handle) const;

    int32_t GetBlockCount() const { return m_blockCount; }

private:
    CSfxParticleBlock* m_blocks = nullptr;
    int32_t m_blockCount = 0;
    int32_t m_slotCount = 0;
    int32_t m_generations[kSlotCount] = {};
    int32_t m_freeIndices[kSlotCount] = {};
    int32_t m_freeCount = 0;
    int32_t m_generation = 0;
};

// The pool of the whole run (its blocks come and go with the scenes).
CSfxPool& GetSfxPool();

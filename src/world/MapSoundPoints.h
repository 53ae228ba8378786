#pragma once

#include "app/handle/HandleTable.h"
#include "foundation/memory/BlockPool.h"
#include "sfx/SfxHandle.h"

#include <cstdint>

class CMsbMap;

// The ambience of one map: a looping positional sound for every EVENT of
// type 4 and an effect for every EVENT of type 5, each at the point the
// event names. The records point into the map's event data: the map must
// outlive the set's last Build (Clear it before the map goes).
class CMapSoundPoints : public CHandleItem
{
public:
    // The voice handle of a sound that is not playing.
    static constexpr int32_t kNoVoice = 0xFFFFFF;

    // A record starts with no voice (not voice 0, which may be another's
    // sound), so clearing one that never played stops nothing.
    struct SoundRecord
    {
        const uint8_t* data = nullptr;
        int32_t voice = kNoVoice;
    };
    struct EffectRecord
    {
        const uint8_t* data = nullptr;
        SfxHandle effect = 0;
    };

    CMapSoundPoints() = default;
    // Frees the two lists without stopping anything (Clear comes first).
    ~CMapSoundPoints() override;
    CMapSoundPoints(const CMapSoundPoints&) = delete;
    CMapSoundPoints& operator=(const CMapSoundPoints&) = delete;

    // Clears, then starts the map's sounds and effects; an event without
    // type data or whose point is missing is listed and starts nothing. A
    // list the heap cannot hold stays empty. Nothing for a null map.
    void Build(const CMsbMap* map);
    // Stops every sound and effect and frees both lists.
    void Clear();
    void Update(float dt);

    int32_t GetSoundCount() const { return m_soundCount; }
    int32_t GetEffectCount() const { return m_effectCount; }
    // Null outside 0..count - 1.
    const SoundRecord* GetSound(int32_t i) const;
    const EffectRecord* GetEffect(int32_t i) const;

private:
    SoundRecord* m_sounds = nullptr;
    int32_t m_soundCount = 0;
    EffectRecord* m_effects = nullptr;
    int32_t m_effectCount = 0;
};

// Three sets behind handles (handle kind 11), so that a scene can start its
// map's ambience, keep the handle and stop everything again when it unloads.
// A singleton in the game-resource heap.
class CMapSoundPointPool
{
public:
    static constexpr uint32_t kSetCount = 3;
    static constexpr uint8_t kHandleKind = 11;

    CMapSoundPointPool();
    // Empties the free list; the sets and the handle table go with the pool.
    ~CMapSoundPointPool();
    CMapSoundPointPool(const CMapSoundPointPool&) = delete;
    CMapSoundPointPool& operator=(const CMapSoundPointPool&) = delete;

    // The three sets on the free list in order, and the handle table. False
    // when the table cannot be had (Acquire then hands out nothing).
    bool Init();
    // The first free set's handle, or -1 when none is free.
    int32_t Acquire();
    // Null for a handle that names no live set.
    CMapSoundPoints* Get(int32_t handle) const;
    // A live set is cleared and goes back to the free list; a handle that
    // names none changes nothing. Always true.
    bool Release(int32_t handle);
    void ReleaseAll();
    // ReleaseAll, then the free list is emptied: every sound and effect of
    // every set is stopped.
    void Clear();
    uint32_t GetFreeCount() const { return m_freeCount; }

private:
    struct FreeNode
    {
        CMapSoundPoints* item;
        FreeNode* next;
        FreeNode* previous;
    };

    void PushFree(CMapSoundPoints* set);
    CMapSoundPoints* PopFree();
    void EmptyFreeList();

    CHandleTable m_table;
    CMapSoundPoints m_sets[kSetCount];
    FreeNode m_sentinel{nullptr, &m_sentinel, &m_sentinel};
    uint32_t m_freeCount = 0;
    CBlockPool m_nodes;
    alignas(FreeNode) uint8_t m_nodeStorage[kSetCount * sizeof(FreeNode)];
};

// False when the heap has no room; an existing pool is kept.
bool CreateMapSoundPointPool();
void DestroyMapSoundPointPool();
// Null while no map area runs.
CMapSoundPointPool* GetMapSoundPointPool();

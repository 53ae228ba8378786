#pragma once

#include "app/handle/HandleTable.h"

#include <cstdint>

class CMsbMap;

// Stand-in for one map's set of ambient sounds and effects until the map
// sound points are built: Build notes the map and how many sound (type 4) and
// effect (type 5) events it has, but starts nothing; Clear forgets them.
// Calls are reported to the call trace.
class CMapSoundPoints : public CHandleItem
{
public:
    // Clears first; nothing for a null map.
    void Build(const CMsbMap* map);
    void Clear();
    void Update(float dt);

    const CMsbMap* GetMap() const { return m_map; }
    int32_t GetSoundCount() const { return m_soundCount; }
    int32_t GetEffectCount() const { return m_effectCount; }

private:
    const CMsbMap* m_map = nullptr;
    int32_t m_soundCount = 0;
    int32_t m_effectCount = 0;
};

// The pool of three sets behind handles (handle kind 11), a singleton in the
// game-resource heap. Stand-in like its sets, but with the real handing out:
// Init puts the three on the free list; Acquire takes the first free one.
class CMapSoundPointPool
{
public:
    static constexpr uint32_t kSetCount = 3;
    static constexpr uint8_t kHandleKind = 11;

    // False when the handle table cannot be had (the pool then hands out
    // nothing).
    bool Init();
    // The set's handle, or -1 when none is free.
    int32_t Acquire();
    // Null for a handle that names no live set.
    CMapSoundPoints* Get(int32_t handle) const;
    // Clears the set and puts it back on the free list; a handle that names no
    // live set changes nothing. Always true.
    bool Release(int32_t handle);
    void ReleaseAll();
    // ReleaseAll, then the free list is emptied.
    void Clear();
    uint32_t GetFreeCount() const { return m_freeCount; }

private:
    CHandleTable m_table;
    CMapSoundPoints m_sets[kSetCount];
    CMapSoundPoints* m_free[kSetCount] = {};
    uint32_t m_freeCount = 0;
};

// False when the heap has no room; an existing pool is kept.
bool CreateMapSoundPointPool();
void DestroyMapSoundPointPool();
// Null while no map area runs.
CMapSoundPointPool* GetMapSoundPointPool();

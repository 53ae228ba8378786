#pragma once

#include "graphics/MathTypes.h"
#include "sfx/SfxHandle.h"
#include "sfx/SfxRecord.h"

#include <cstdint>

class CSfxElement;
class CSfxInstance;
class CSfxParamBinder;

// What a spawn asks for. Position and rotation are read during the spawn
// only. A spawn value of -1 leaves the instance's value and colour alone.
struct SfxSpawnRecord
{
    const Vector4* position = nullptr;
    const Vector4* rotation = nullptr;
    float scale = 0;
    int32_t spawnValue = 0;
    uint32_t spawnColour = 0;
};

// Runs up to 1,024 effect instances: a slot table named by handles, with
// slot generations and a last-in-first-out list of freed slots, and a live
// list in spawn order that update and draw walk. Spawning allocates only the
// instance (from the effect heap); the tables are inline.
class CSfxPlayer
{
public:
    static constexpr int32_t kCapacity = 1024;

    CSfxPlayer();
    CSfxPlayer(const CSfxPlayer&) = delete;
    CSfxPlayer& operator=(const CSfxPlayer&) = delete;
    // Removes what is left.
    ~CSfxPlayer();

    void OpenTable();
    // Removes every instance and empties the table.
    void CloseTable();
    bool IsTableOpen() const { return m_tableOpen; }

    void SetPlayerIndex(int32_t index) { m_playerIndex = index; }
    int32_t GetPlayerIndex() const { return m_playerIndex; }
    void SetBinder(CSfxParamBinder* binder) { m_binder = binder; }
    CSfxParamBinder* GetBinder() const { return m_binder; }

    // The new instance's handle; empty when all 1,024 are live, the binder
    // does not hold the effect or the effect heap has no room.
    SfxHandle Spawn(int32_t effectId, const SfxSpawnRecord& record);
    // True when the handle named a live instance, which is then asked to
    // stop (softly while something holds it); an ended one gets no flag.
    bool StopByHandle(SfxHandle handle);
    bool IsAlive(SfxHandle handle) const;
    // The live instance named, or null.
    CSfxInstance* Find(SfxHandle handle) const;
    void Bind(CSfxHandle* object, SfxHandle handle);

    // One step of frames frames; ended instances nothing refers to are
    // deleted. The overlay form steps only instances that run in overlay.
    void Update(float frames);
    void UpdateOverlay(float frames);
    // Draws instances whose draw mask meets the current draw-layer mask.
    void Draw();
    void DrawOverlay();

    // Deletes one instance at once; nothing for a handle not live.
    void Remove(SfxHandle handle);
    // Deletes every instance, oldest first.
    void KillAll();
    void CloseAll() { KillAll(); }

    // Record recordIndex of the effect through the binder (invalid when none).
    SfxRecord GetRecord(int32_t effectId, int32_t recordIndex) const;
    // A new element of that record (SfxCreateElement), not yet attached;
    // null when none can be made.
    CSfxElement* CreateElement(int32_t effectId, int32_t recordIndex) const;

    int32_t GetLiveCount() const { return m_liveCount; }
    int32_t GetSlotCount() const { return m_slotCount; }
    float GetClock() const { return m_clock; }
    // The handle of the live list's first node, empty when the list is empty.
    SfxHandle GetFirstHandle() const;

private:
    static constexpr int32_t kNone = -1;

    struct Node
    {
        SfxHandle handle;
        int32_t prev;
        int32_t next;
    };

    void Walk(float frames, bool overlayOnly);
    void DrawWalk(bool overlayOnly);
    // A slot with the next generation; the handle without bit 31. Empty when full.
    SfxHandle AddSlot();
    void FreeSlot(uint32_t index);
    int32_t TakeNode();
    void Unlink(int32_t node);
    void ClearTables();
    static void DeleteInstance(CSfxInstance* instance);

    bool m_tableOpen = false;
    CSfxInstance* m_slots[kCapacity] = {};
    int32_t m_generations[kCapacity] = {};
    int32_t m_freeIndices[kCapacity] = {};
    int32_t m_slotCount = 0;
    int32_t m_freeCount = 0;
    CSfxParamBinder* m_binder = nullptr;
    float m_clock = 0;
    int32_t m_playerIndex = 0;
    Node m_nodes[kCapacity] = {};
    int32_t m_freeNodes[kCapacity] = {};
    int32_t m_freeNodeCount = 0;
    int32_t m_head = kNone;
    int32_t m_tail = kNone;
    int32_t m_liveCount = 0;
};

// The next generation of the counter both players share: 1 ... 32,767, then
// 1 again. A handle kept across 32,767 newer ones may name a new instance in
// its slot; the format leaves no room for more.
int32_t NextSfxGeneration();

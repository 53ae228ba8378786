#pragma once

#include "graphics/MathTypes.h"
#include "graphics/ViewFrustum.h"
#include "sfx/SfxHandle.h"

#include <cstdint>

class CHeap;
class CSfxParamBinder;
class CSfxPlayer;

// The one object through which the game plays effects. It owns player A
// (the normal game) and player B (effects of a scripted scene), the shared
// parameter binder and the per-scene effect sets. Mode 0 spawns into, steps
// and draws player A; mode 1 does so with player B while player A steps and
// draws only its overlay-run instances. Stop and BindHandle pick the player
// from the handle's top bit whatever the mode.
class CSfxManager
{
public:
    static constexpr int32_t kWarmUpSteps = 9;

    CSfxManager() = default;
    CSfxManager(const CSfxManager&) = delete;
    CSfxManager& operator=(const CSfxManager&) = delete;
    ~CSfxManager() { Teardown(); }

    // The shared sprite's light set (3), model-set cache, effect sets with
    // the system set, binder loaded from "game:/sfx/sfx_param.bnd", both
    // players; warm-up armed, mode 0.
    void Setup();
    // Undoes Setup (and gives the particle blocks back); a second call finds
    // nothing to do.
    void Teardown();

    // dt in seconds; the players step by dt x 30 frames. A freshly cleared
    // player takes nine extra steps in its first update.
    void Update(float dt);
    void Draw();

    // Only 0 and 1 are taken; any other value leaves the mode alone.
    void SetMode(int32_t mode);
    int32_t GetMode() const { return m_mode; }
    // Deletes every instance of the current player and arms its warm-up.
    void ClearCurrent();
    // 1 village, 0 quest field, -1 none.
    void SetCullMode(int32_t mode) { m_cullMode = mode; }
    int32_t GetCullMode() const { return m_cullMode; }

    // Each answers the new handle, or the empty handle when refused.
    SfxHandle SpawnAt(int32_t effectId, const Vector4* position, const Vector4* rotation);
    SfxHandle SpawnAtFlagged(int32_t effectId, const Vector4* position, const Vector4* rotation);
    // The matrix may carry scale: its rows are normalised for the rotation.
    SfxHandle SpawnAtMatrix(int32_t effectId, const Matrix44& matrix);
    SfxHandle SpawnAtMatrixFlagged(int32_t effectId, const Matrix44& matrix);
    // A spawn value of -1 keeps neither value nor colour.
    SfxHandle SpawnAtMatrixLinked(int32_t effectId, int32_t spawnValue, const uint32_t* colour, const Matrix44& matrix);

    bool Stop(SfxHandle handle);
    void BindHandle(CSfxHandle* object, SfxHandle handle);

    // The particle block pool (CSfxPool) for the scene kind: 0 -> 64 blocks,
    // 1 (village) -> 32, 2 (quest field) -> 64, 3 (race) -> 64; other kinds
    // make none. A pool made already is replaced.
    void CreateParticlePool(int32_t kind);
    void DestroyParticlePool();
    int32_t GetParticleBlockCount() const;

    CSfxPlayer* GetPlayer(int32_t index) const { return index == 0 ? m_playerA : index == 1 ? m_playerB : nullptr; }
    CSfxParamBinder* GetBinder() const { return m_binder; }
    const CViewFrustum& GetFrustum() const { return m_frustum; }
    bool IsWarmUpArmed(int32_t index) const { return index == 0 ? m_warmUpA : m_warmUpB; }

private:
    CSfxPlayer* CurrentPlayer() const { return m_mode == 1 ? m_playerB : m_playerA; }
    CSfxPlayer* PlayerOf(SfxHandle handle) const { return SfxHandleIsPlayerB(handle) ? m_playerB : m_playerA; }
    SfxHandle SpawnMatrix(int32_t effectId, int32_t spawnValue, uint32_t colour, const Matrix44& matrix);
    static CSfxPlayer* CreatePlayer(int32_t index, CSfxParamBinder* binder);

    bool m_warmUpA = false;
    bool m_warmUpB = false;
    CSfxPlayer* m_playerA = nullptr;
    CSfxPlayer* m_playerB = nullptr;
    int32_t m_mode = 0;
    int32_t m_cullMode = -1;
    CSfxParamBinder* m_binder = nullptr;
    CViewFrustum m_frustum;
};

// Allocates the manager from the game-resource heap and sets it up; an
// existing manager is kept. False without manager.
bool CreateSfxManager();
// Tears the manager down and destroys it; nothing without one.
void DestroySfxManager();
// The manager, null before CreateSfxManager and after DestroySfxManager.
CSfxManager* GetSfxManager();

// The heap effect instances come from: the game-resource heap, or the
// quest scene's sub-heap while one exists.
CHeap* GetSfxHeap();
// Makes a 262,144-byte sub-heap of the game-resource heap the effect heap;
// nothing unless the effect heap is the game-resource heap (a second call
// keeps the first sub-heap) or when the heap has no room.
void CreateSfxSubHeap();
// Deletes the current effects (they live in the sub-heap), then gives the
// sub-heap back; nothing without one. A sub-heap still in use is kept.
void DestroySfxSubHeap();
void CopySfxColor(uint32_t* destination, const uint32_t* source);

constexpr uint32_t kSfxSubHeapSize = 0x40000;

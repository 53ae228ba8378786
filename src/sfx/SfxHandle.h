#pragma once

#include "graphics/MathTypes.h"
#include "sfx/SfxMath.h"

#include <cstdint>

// Names one effect instance: bits 0-15 the slot index in its player's
// instance table, bits 16-30 the slot's generation (never 0), bit 31 set for
// the overlay player. Handles of that player read as negative when taken as
// int32: compare with kSfxHandleEmpty, never test the sign.
using SfxHandle = uint32_t;

constexpr SfxHandle kSfxHandleEmpty = 0;
constexpr SfxHandle kSfxHandlePlayerB = 0x80000000u;

constexpr uint32_t SfxHandleIndex(SfxHandle handle) { return handle & 0xFFFFu; }
constexpr int32_t SfxHandleGeneration(SfxHandle handle) { return static_cast<int32_t>((handle >> 16) & 0x7FFFu); }
constexpr bool SfxHandleIsPlayerB(SfxHandle handle) { return (handle & kSfxHandlePlayerB) != 0; }

class CSfxInstance;
class CSfxPlayer;

// The object game code binds for a stored handle to test, stop or move its
// effect. The setters change the locked instance's local transform (its
// elements follow at the player's next update) and do nothing while none is
// locked. The locked pointer is not counted: it holds for the current frame
// only.
class CSfxHandle
{
public:
    CSfxHandle(SfxHandle handle, CSfxPlayer* player) : m_handle(handle), m_player(player) {}
    virtual ~CSfxHandle() = default;

    bool IsAlive() const;
    // True when the effect was live (it has been asked to stop).
    bool Stop();
    // Keeps the instance the handle names; false (nothing kept) when not live.
    bool Lock();
    void Unlock() { m_locked = nullptr; }

    void SetPosition(float x, float y, float z);
    // The matrix may carry a part's scale: its rows are normalised before the
    // rotation is taken, so this is SetMatrixScaled with w of position 1.
    void SetMatrix(const Matrix44& matrix);
    void SetMatrixScaled(const Matrix44& matrix);
    void SetOverlayRun(uint8_t run);
    void SetDrawMask(uint32_t mask);
    // 255 gives exactly 1; no clamping.
    void SetAlpha(int32_t alpha);

    SfxHandle GetHandle() const { return m_handle; }
    CSfxPlayer* GetPlayer() const { return m_player; }
    CSfxInstance* GetLocked() const { return m_locked; }

private:
    SfxHandle m_handle;
    CSfxPlayer* m_player;
    CSfxInstance* m_locked = nullptr;
};
